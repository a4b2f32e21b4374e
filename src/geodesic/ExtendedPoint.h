#pragma once

#include "cadcam/TPoint3d.h"

namespace geodesic {

// A point of a geodesic cut: where the tool tip touches the surface, the
// surface normal there, the distance-field value of the cut and the flags
// that the ordering and the seam placement read.
class ExtendedPoint
{
public:
    using Point = cadcam::TPoint3d<double>;

    ExtendedPoint() = default;
    // Throws std::logic_error when the normal is (nearly) the zero vector; a
    // normal of any other length is kept as it is. The last two flags come
    // in this order: flag5, then flag4.
    ExtendedPoint(const Point& tipPoint, const Point& normal, double geodesicDistance, bool marked, bool flag2,
                  bool skipped, bool flag5, bool flag4);

    const Point& GetTipPoint() const { return tipPoint; }
    const Point& GetNormal() const { return normal; }
    double GetGeodesicDistance() const { return geodesicDistance; }
    bool IsMarked() const { return marked; }
    bool GetFlag2() const { return flag2; }
    bool IsSkipped() const { return skipped; }
    bool GetFlag4() const { return flag4; }
    bool GetFlag5() const { return flag5; }
    double GetRelativeHeight() const { return relativeHeight; }

    // Stores the normal normalised; throws std::logic_error, storing
    // nothing, when its squared length is below 1e-4.
    void SetNormal(const Point& n);
    void SetTipPoint(const Point& p) { tipPoint = p; }
    void SetMarked(bool value) { marked = value; }
    void SetSkipped(bool value) { skipped = value; }
    void SetRelativeHeight(double value) { relativeHeight = value; }

    // The point at t between a (t = 0) and b (t = 1), t not clamped: linear
    // position, distance and height; the normal turned on the great circle
    // from a's towards b's. It is skipped only when both ends are, and never
    // marked.
    static void Blend(const ExtendedPoint& a, const ExtendedPoint& b, double t, ExtendedPoint& out);

private:
    Point tipPoint;
    Point normal;
    double geodesicDistance = 0;
    bool marked = false;
    bool flag2 = false;
    bool skipped = false;
    bool flag4 = false;
    bool flag5 = false;
    double relativeHeight = 0;
};

// The same record where it is an element of an extended polyline.
using ExtendedPolyLinePoint = ExtendedPoint;

// a turned towards b by the fraction t of the angle between them, in their
// common plane; a itself when they are parallel or opposite.
cadcam::TPoint3d<double> RotateNormalTowards(const cadcam::TPoint3d<double>& a, const cadcam::TPoint3d<double>& b,
                                             double t);

} // namespace geodesic
