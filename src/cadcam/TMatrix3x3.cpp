/*
 * Fills a 3x3 matrix with the identity or an axis-angle rotation; the rotation overwrites all nine
 * entries of a default-constructed matrix.
 */
#include "cadcam/TMatrix3x3.h"

#include "misc/FastTrig.h"

#include <stdexcept>

namespace cadcam {

TMatrix3x3::TMatrix3x3()
{
    if (IsSquare())
        SetIdentity();
}

void TMatrix3x3::SetIdentity()
{
    if (!IsSquare())
        throw std::logic_error("Cannot set identity matrix");
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            rows[i][j] = i == j ? 1.0 : 0.0;
}

TMatrix3x3 TMatrix3x3::FromAxisAngle(const TPoint3d<double>& axis, double angleDegrees)
{
    const double x = axis.GetX(), y = axis.GetY(), z = axis.GetZ();
    const double c = misc::CosDeg(angleDegrees);
    const double s = misc::SinDeg(angleDegrees);
    const double m = 1 - c;
    TMatrix3x3 r;
    // Rodrigues' formula for column vectors, a pure rotation only for a unit axis: (0, 0, 1) at 90
    // degrees has c = 0, s = m = 1, so the rows are (0, -1, 0), (1, 0, 0), (0, 0, 1) and +x turns
    // to +y.
    r.rows[0] = {x * x * m + c, y * x * m - z * s, z * x * m + y * s};
    r.rows[1] = {x * y * m + z * s, y * y * m + c, z * y * m - x * s};
    r.rows[2] = {x * z * m - y * s, y * z * m + x * s, z * z * m + c};
    return r;
}

} // namespace cadcam
