#pragma once

#include <algorithm>

#include "cadcam/G2dGeometry.h"
#include "cadcam/G2dLine.h"
#include "cadcam/G2dPolyLine.h"

#include <vector>

namespace cadcam::IsIntersect {

using Point = TPoint2d<double>;

// One meeting of two segments, with its parameter on each (0 at the start,
// 1 at the end).
struct Intersection
{
    double firstParameter = 0;
    double secondParameter = 0;
    Point point;
};

using Intersections = std::vector<Intersection>;

// Only line against line is supported; other kinds throw "Not implemented".
// firstParameter refers to a.
Intersections Intersect(const G2dGeometry<double>& a, const G2dGeometry<double>& b);
Intersections Intersect(const G2dLine<double>& a, const G2dGeometry<double>& b);
Intersections Intersect(const G2dLine<double>& a, const G2dLine<double>& b);

// Appends the records of Intersect to out; true when there was one.
bool HasIntersection(const G2dGeometry<double>& a, const G2dGeometry<double>& b, Intersections& out);
bool HasIntersection(const G2dLine<double>& a, const G2dLine<double>& b, Intersections& out);

// The closed segments touch or cross.
bool SegmentsIntersect(const Point& a0, const Point& a1, const Point& b0, const Point& b1);
bool SegmentsIntersect(const G2dLine<double>& a, const G2dLine<double>& b);

// Records for the case that at least one line is degenerate.
Intersections IntersectDegenerate(const G2dLine<double>& p, const G2dLine<double>& q);

// Signed positions of a's end points against the line through b, snapped
// to 0 where end points coincide or lie on the other line.
void SideValues(const Point& a0, const Point& a1, const Point& b0, const Point& b1, double& det,
                double& whereIsSource, double& whereIsTarget);

// The parameter on a of its meeting with b; only for segments that meet.
double GetIntersectionParameter(const Point& a0, const Point& a1, const Point& b0, const Point& b1);
bool TryGetIntersectionParameter(const Point& a0, const Point& a1, const Point& b0, const Point& b1, double& t);

// Inline: the sweep asks it of every pair of neighbours.
inline bool SegmentBoxesOverlap(const Point& a0, const Point& a1, const Point& b0, const Point& b1)
{
    const auto disjoint = [](double a0, double a1, double b0, double b1) {
        return std::min(b0, b1) > std::max(a0, a1) || std::min(a0, a1) > std::max(b0, b1);
    };
    return !disjoint(a0.GetX(), a1.GetX(), b0.GetX(), b1.GetX())
           && !disjoint(a0.GetY(), a1.GetY(), b0.GetY(), b1.GetY());
}
// Segment b lies across, or touches, the line through a.
bool StraddlesLine(const Point& a0, const Point& a1, const Point& b0, const Point& b1);

bool IsPointOnSegment(const Point& p, const G2dLine<double>& line);
bool IsPointOnPolyLine(const Point& p, const G2dPolyLine<double>& polyline);

// 0 disjoint, 1 touching, 2 touching on one axis and overlapping on the
// other, 3 overlapping.
int BoxesOverlapKind(const G2dBoundingBox<double>& box1, const G2dBoundingBox<double>& box2);

bool PolyLinesIntersect(const G2dPolyLine<double>& a, const G2dPolyLine<double>& b);

// Appends the parameters on the segment where it meets the polyline.
bool CollectIntersectionParameters(const G2dLine<double>& segment, const G2dPolyLine<double>& polyline,
                                   std::vector<double>& out);

// Whether some piece of a, cut where it meets the closed polyline b, lies
// outside (inside) b.
bool HasPartOutside(const G2dPolyLine<double>& a, const G2dPolyLine<double>& b);
bool HasPartInside(const G2dPolyLine<double>& a, const G2dPolyLine<double>& b);
bool FindPiece(const G2dPolyLine<double>& a, const G2dPolyLine<double>& b, int position);
bool FirstPieceParameter(const Point& s0, const Point& s1, const G2dPolyLine<double>& b, int position, double& t);

// The crossing of p and q when the points computed on each disagree.
Intersection SnapOrRefineIntersection(const G2dLine<double>& p, const G2dLine<double>& q, const Point& p1,
                                      const Point& p2, double t1, double t2);
bool SnapIntersection(const G2dLine<double>& p, const G2dLine<double>& q, const Point& p1, const Point& p2,
                      double t1, double t2, Intersection& record);
Intersection RefineIntersection(const G2dLine<double>& p, const G2dLine<double>& q, const Point& p1,
                                const Point& p2, double t1, double t2);

} // namespace cadcam::IsIntersect
