#pragma once

#include "cadcam/G2dGeometry.h"
#include "cadcam/G2dLine.h"
#include "cadcam/G2dPolyLine.h"
#include "cadcam/G3dLine.h"
#include "cadcam/G3dPolyLine.h"

namespace cadcam {

// Squared distance from p to the segment a-b. The parameter is clamped to
// [0, 1] from a; a degenerate segment gives 0 and foot a.
double ProjectPointOnSegment(const TPoint2d<double>& p, const TPoint2d<double>& a, const TPoint2d<double>& b,
                             double& parameter, TPoint2d<double>& foot);
double ProjectPointOnSegment(const TPoint3d<double>& p, const TPoint3d<double>& a, const TPoint3d<double>& b,
                             double& parameter, TPoint3d<double>& foot);

// Squared distance from p to the infinite line through a and b (the
// parameter is not clamped). Refuses a degenerate line.
double DistancePointToLine(const TPoint2d<double>& p, const TPoint2d<double>& a, const TPoint2d<double>& b,
                           double& parameter, TPoint2d<double>& foot);
double DistancePointToLine(const TPoint3d<double>& p, const TPoint3d<double>& a, const TPoint3d<double>& b,
                           double& parameter, TPoint3d<double>& foot);

// The smallest squared distances of the kernel with their witnesses. On a
// polyline the witness parameter is local to the nearest segment; ties keep
// the earlier segment.
namespace MinSquaredDistance {

double Calculate(const TPoint2d<double>& p, const G2dGeometry<double>& geometry, double& parameter,
                 TPoint2d<double>& witness);
double Calculate(const TPoint2d<double>& p, const G2dGeometry<double>& geometry);
double Calculate(const TPoint2d<double>& p, const G2dLine<double>& line, double& parameter,
                 TPoint2d<double>& witness);
double Calculate(const TPoint2d<double>& p, const G2dLine<double>& line);
double Calculate(const TPoint2d<double>& p, const G2dPolyLine<double>& polyline, double& parameter,
                 TPoint2d<double>& witness);

double Calculate(const TPoint3d<double>& p, const G3dGeometry<double>& geometry, double& parameter,
                 TPoint3d<double>& witness);
double Calculate(const TPoint3d<double>& p, const G3dGeometry<double>& geometry);
double Calculate(const TPoint3d<double>& p, const G3dLine<double>& line, double& parameter,
                 TPoint3d<double>& witness);
double Calculate(const TPoint3d<double>& p, const G3dPolyLine<double>& polyline, double& parameter,
                 TPoint3d<double>& witness);

// Segment to segment and polyline to polyline, with the nearest point on
// each. Polylines without segments give 1e308 and leave the points alone.
double Calculate(const G3dLine<double>& p, const G3dLine<double>& q, TPoint3d<double>& nearestOnP,
                 TPoint3d<double>& nearestOnQ);
double Calculate(const G3dPolyLine<double>& p, const G3dPolyLine<double>& q, TPoint3d<double>& nearestOnP,
                 TPoint3d<double>& nearestOnQ);
double Calculate(const G3dPolyLine<double>& p, const G3dPolyLine<double>& q);

} // namespace MinSquaredDistance

} // namespace cadcam
