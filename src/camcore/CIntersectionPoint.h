#pragma once

#include "cadcam/TPoint2d.h"
#include "camcore/SurfIntPoint.h"

#include <cstdint>

namespace camcore {

// A tool-path point: where the tool touches, the unit tool axis ("up") and
// a lateral side direction, which can be kept as an angle about the axis
// while the axis changes.
class CIntersectionPoint : public SurfIntPoint
{
public:
    using FloatPoint = cadcam::TPoint3d<float>;

    // The tool point starts at the surface point and the axis runs from the
    // surface point to the offset point (zero, with length 0, when they
    // coincide). copiedValue is read once.
    CIntersectionPoint(double firstParameter_, double secondParameter_, const Point& offsetPoint_,
                       const Point& surfacePoint_, std::uint64_t reference_, bool flag_, double value_,
                       const double* copiedValue_);

    const Point& GetToolPoint() const { return toolPoint; }
    const Point& GetAxis() const { return axis; }
    double GetAxisLength() const { return axisLength; }
    const FloatPoint& GetSide() const { return side; }
    double GetSideAngle() const { return sideAngle; }
    void SetSideAngle(double angle) { sideAngle = angle; }
    bool GetSideFlag() const { return (flags & 1u) != 0; }
    bool IsSideAngleKept() const { return (flags & keepSideAngleBit) != 0; }
    void SetSideAngleKept(bool keep);

    // Coordinates too small for a normal float are stored as 0.
    void SetSide(const Point& vector, bool flagBit);
    // Stores the axis and its length, then normalises it; a zero vector
    // throws std::logic_error "CANNOT_NORMALIZE_NULL_VEC" with the vector
    // already stored. With the side angle kept, the angle is carried over
    // onto the new axis.
    void SetAxis(const Point& vector);
    void SetToolPointAndTarget(const Point& point, const Point& target);

private:
    static constexpr std::uint16_t keepSideAngleBit = 1u << 9;

    Point toolPoint;
    double axisLength = 0;
    Point axis;
    FloatPoint side{0, 0, 1};
    FloatPoint secondVector{0, 0, 0};
    cadcam::TPoint2d<double> planarValue{0, 0};
    float firstScalar = 0;
    double secondScalar = 0;
    float thirdScalar = 0;
    std::uint16_t flags = 1;
    double copiedValue = 0;
    double sideAngle = 0;
    double lastValue = 0;
};

} // namespace camcore
