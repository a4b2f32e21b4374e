/*
 * A plain value record: the constructor sets each field once, the getters return them unchanged,
 * and afterwards only assignment replaces them.
 */
#pragma once

#include "cadcam/TPoint3d.h"

#include <cstdint>

namespace camcore {

// Where a tool path touches the part: the point on the surface and the point
// offset from it, with the parameters that located them.
class SurfIntPoint
{
public:
    using Point = cadcam::TPoint3d<double>;

    // The two parameters come before the two points here, although the points are stored first;
    // the arguments are the offset point and then the surface point, and swapping them compiles
    // without complaint.
    SurfIntPoint(double firstParameter_, double secondParameter_, const Point& offsetPoint_,
                 const Point& surfacePoint_, std::uint64_t reference_, bool flag_, double value_)
        : offsetPoint(offsetPoint_),
          surfacePoint(surfacePoint_),
          firstParameter(firstParameter_),
          secondParameter(secondParameter_),
          value(value_),
          reference(reference_),
          flag(flag_)
    {
    }
    SurfIntPoint(const SurfIntPoint&) = default;
    // With copying and the destructor declared, the class has no implicit move, so moving a point
    // copies it.
    SurfIntPoint& operator=(const SurfIntPoint&) = default;
    virtual ~SurfIntPoint() = default;

    const Point& GetOffsetPoint() const { return offsetPoint; }
    const Point& GetSurfacePoint() const { return surfacePoint; }
    double GetFirstParameter() const { return firstParameter; }
    double GetSecondParameter() const { return secondParameter; }
    double GetValue() const { return value; }
    std::uint64_t GetReference() const { return reference; }
    bool GetFlag() const { return flag; }

private:
    Point offsetPoint;
    Point surfacePoint;
    double firstParameter;
    double secondParameter;
    double value;
    std::uint64_t reference;
    bool flag;
};

} // namespace camcore
