#pragma once

#include "cadcam/G2dGeometry.h"
#include "cadcam/G2dLine.h"
#include "cadcam/G2dPolyLine.h"
#include "cadcam/G3dLine.h"
#include "cadcam/G3dPolyLine.h"

namespace cadcam {

namespace GeometryEvaluator {

// The point at a normalised arc-length parameter: 0 is the start, 1 the
// end. Only lines and polylines can be evaluated.
TPoint2d<double> PointFromParameter(const G2dGeometry<double>& geometry, double parameter);
TPoint3d<double> PointFromParameter(const G3dGeometry<double>& geometry, double parameter);

// A line of non-zero length extrapolates outside [0, 1].
TPoint2d<double> EvaluateLine(const G2dLine<double>& line, double t);
TPoint3d<double> EvaluateLine(const G3dLine<double>& line, double t);

// Walks from the nearer end; the parameter must lie in [0, 1].
TPoint2d<double> EvaluatePolyLine(const G2dPolyLine<double>& polyline, double x);
TPoint3d<double> EvaluatePolyLine(const G3dPolyLine<double>& polyline, double x);

} // namespace GeometryEvaluator

// The parameter of p projected onto the line through a and b (0 at a, 1 at
// b, not clamped); 0 when a and b are equal.
double GetProjectionParameter(const TPoint2d<double>& a, const TPoint2d<double>& b, const TPoint2d<double>& p);
double GetProjectionParameter(const G2dLine<double>& line, const TPoint2d<double>& p);

} // namespace cadcam
