/*
 * Turns two points into a signed rotation about an axis and projects a world point to view pixels,
 * by plain arithmetic without access to the scene.
 */
#include "plugins/process/model/PathHandleMath.h"

#include <cmath>

namespace plugin::process {

namespace {

using Pos = vtl::rob::PosTemplate<float>;

Pos handleCross(const Pos& a, const Pos& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The vector from the origin to `point`, laid into the plane and made unit;
// false when nothing is left of it.
bool inPlane(const Pos& origin, const Pos& normal, const Pos& point, Pos& out)
{
    Pos v(point - origin);
    // Takes away the part along the normal, which must have unit length for this to be exact.
    v = v + (normal * -v.dot(normal)).toVec3();
    const float length = v.length();
    // The negated test refuses NaN as well as zero.
    if (!(length > 0.0f))
        return false;
    out = v * (1.0f / length);
    return true;
}

}  // namespace

float HandleDragAngle(const Pos& origin, const Pos& normal, const Pos& from, const Pos& to)
{
    Pos a, b;
    if (!inPlane(origin, normal, from, a) || !inPlane(origin, normal, to, b))
        return 0.0f;
    // About (0,0,1), from (1,0,0) to (0,1,0) gives atan2(1, 0), a quarter turn.
    return std::atan2(normal.dot(handleCross(a, b)), a.dot(b));
}

QPointF ViewPixelOf(const std::array<double, 16>& m, const Pos& p, int width, int height)
{
    const double in[4] = {p.x, p.y, p.z, 1.0};
    double q[4] = {0, 0, 0, 0};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            q[row] += m[std::size_t(row * 4 + column)] * in[column];
    const double w = q[3] != 0.0 ? q[3] : 1.0;
    return {(q[0] / w + 1.0) / 2.0 * width, (1.0 - q[1] / w) / 2.0 * height};
}

}  // namespace plugin::process
