/*
 * Builds cut points, replaces their normals and interpolates between two of them. Blend mixes
 * position, distance and height linearly and takes its direction from RotateNormalTowards. Its
 * result passes through the checking constructor, so a degenerate normal ends in std::logic_error
 * there too.
 */
#include "geodesic/ExtendedPoint.h"

#include "misc/FastTrig.h"

#include <cmath>
#include <stdexcept>

namespace geodesic {

namespace {
const char* const badNormal = "ExtendendPoint: Given normal is out of tolerance!";
}

ExtendedPoint::ExtendedPoint(const Point& tipPoint_, const Point& normal_, double geodesicDistance_, bool marked_,
                             bool flag2_, bool skipped_, bool flag5_, bool flag4_)
    : tipPoint(tipPoint_), normal(normal_), geodesicDistance(geodesicDistance_), marked(marked_), flag2(flag2_),
      skipped(skipped_), flag4(flag4_), flag5(flag5_), relativeHeight(0)
{
    if (normal.Length2() <= 1e-16)
        throw std::logic_error(badNormal);
}

void ExtendedPoint::SetNormal(const Point& n)
{
    // The limit applies to the squared length, so it stands for a length of 0.01: (0, 0, 0.005)
    // gives 2.5e-5 and throws.
    if (n.Length2() < 1e-4)
        throw std::logic_error(badNormal);
    normal = n.Normalized();
}

void ExtendedPoint::Blend(const ExtendedPoint& a, const ExtendedPoint& b, double t, ExtendedPoint& out)
{
    const double s = 1.0 - t;
    const Point tip = a.tipPoint * s + b.tipPoint * t;
    Point n = RotateNormalTowards(a.normal, b.normal, t);
    const double distance = s * a.geodesicDistance + t * b.geodesicDistance;
    const double height = s * a.relativeHeight + t * b.relativeHeight;
    const double length = n.GetLength();
    if (length > 1e-16)
        n = n / length;
    else
        n = a.normal;
    // The constructor takes flag5 before flag4, so the two arguments must stay in this order.
    ExtendedPoint blended(tip, n, distance, false, false, a.skipped && b.skipped, a.flag5 && b.flag5,
                          a.flag4 && b.flag4);
    blended.relativeHeight = height;
    // Assigned only once everything is computed, so out may be the same object as a or b.
    out = blended;
}

cadcam::TPoint3d<double> RotateNormalTowards(const cadcam::TPoint3d<double>& a, const cadcam::TPoint3d<double>& b,
                                             double t)
{
    cadcam::TPoint3d<double> c = Cross(a, b);
    if (c.Length2() <= 1e-16)
        return a;
    c.Normalize();
    const cadcam::TPoint3d<double> r = Cross(c, a).Normalized();
    // r is the unit vector perpendicular to a on b's side. For a = (1, 0, 0), b = (0, 1, 0) and t
    // = 0.5 the angle is 90 degrees and the result about (0.707, 0.707, 0).
    const double angle = std::atan2(Dot(b, r), Dot(b, a));
    return a * misc::Cos(angle * t) + r * misc::Sin(angle * t);
}

} // namespace geodesic
