#pragma once

#include "cadcam/TPoint3d.h"

#include <array>
#include <cstddef>

namespace cadcam {

// A 3x3 matrix of doubles, row-major, created as the identity.
class TMatrix3x3
{
public:
    using Row = std::array<double, 3>;

    TMatrix3x3();

    Row& operator[](std::size_t row) { return rows[row]; }
    const Row& operator[](std::size_t row) const { return rows[row]; }
    double& operator()(std::size_t row, std::size_t column) { return rows[row][column]; }
    double operator()(std::size_t row, std::size_t column) const { return rows[row][column]; }

    bool IsSquare() const { return true; }
    void SetIdentity();

    // Rotation about the axis through the origin by the angle in degrees,
    // counter-clockwise looking against the axis. The axis is used as given
    // (not normalised); quarter turns give exact zeros.
    static TMatrix3x3 FromAxisAngle(const TPoint3d<double>& axis, double angleDegrees);

private:
    std::array<Row, 3> rows;
};

} // namespace cadcam
