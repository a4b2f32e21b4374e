#pragma once

#include "cadcam/TPoint3d.h"

namespace geodesic {

class ExtendedPoint;

// The point handed to the Z-level staircase builder. The two auxiliary
// vectors and flags 1 and 5 belong to the builder; points made here carry
// them zero and false.
class StaircasePoint
{
public:
    using Point = cadcam::TPoint3d<double>;

    StaircasePoint() = default;
    StaircasePoint(const StaircasePoint&) = default;
    StaircasePoint& operator=(const StaircasePoint&) = default;
    explicit StaircasePoint(const ExtendedPoint& p);

    const Point& GetPosition() const { return position; }
    const Point& GetNormal() const { return normal; }
    const Point& GetAuxVector1() const { return auxVector1; }
    const Point& GetAuxVector2() const { return auxVector2; }
    double GetGeodesicDistance() const { return geodesicDistance; }
    double GetRelativeHeight() const { return relativeHeight; }
    bool GetFlag1() const { return flag1; }
    // Flag 2 is the skip flag.
    bool GetFlag2() const { return skipped; }
    bool IsSkipped() const { return skipped; }
    bool GetFlag3() const { return flag3; }
    bool GetFlag4() const { return flag4; }
    bool GetFlag5() const { return flag5; }

private:
    Point position;
    Point normal;
    Point auxVector1;
    Point auxVector2;
    double geodesicDistance = 0;
    bool flag1 = false;
    bool skipped = false;
    bool flag3 = false;
    double relativeHeight = 0;
    bool flag4 = false;
    bool flag5 = false;
};

// The contour point of the Z-level code is the same record.
using ExtendedPointAdapter = StaircasePoint;

} // namespace geodesic
