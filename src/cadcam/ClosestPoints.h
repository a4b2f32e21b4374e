#pragma once

#include "cadcam/G2dPolyLine.h"
#include "cadcam/TPoint3d.h"

#include <vector>

namespace cadcam {

// Appends the unclamped parameter along a->b of every polyline point that
// lies on the segment, within a tolerance relative to the coordinates.
void CollectPointParametersOnSegment(const TPoint2d<double>& a, const TPoint2d<double>& b,
                                     const G2dPolyLine<double>& polyline, std::vector<double>& out);

// Parameters of the closest points p0 + s*(p1 - p0) and q0 + t*(q1 - q0) of
// two infinite lines; false, outputs untouched, for parallel or degenerate
// lines.
bool LineLineClosestParameters(const TPoint3d<double>& p0, const TPoint3d<double>& p1, const TPoint3d<double>& q0,
                               const TPoint3d<double>& q1, double& s, double& t);

// The same with each parameter clamped to [0, 1] on its own (not a true
// segment-to-segment minimum).
bool SegmentSegmentClosestPoints(const TPoint3d<double>& p0, const TPoint3d<double>& p1,
                                 const TPoint3d<double>& q0, const TPoint3d<double>& q1, TPoint3d<double>& onP,
                                 TPoint3d<double>& onQ);

} // namespace cadcam
