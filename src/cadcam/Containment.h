#pragma once

#include "cadcam/G2dGeometry.h"
#include "cadcam/G2dPolyLine.h"

namespace cadcam {

// Position of a point relative to a closed polyline.
enum PolygonPosition : int { Outside = 0, Inside = 1, OnBoundary = 2 };

// A ray cast towards +x with a boundary band of the given width.
int IsInsidePolyLine(const TPoint2d<double>& point, const G2dPolyLine<double>& polygon, double tolerance);

bool IsPolygonInsidePolygon(const G2dPolyLine<double>& outer, const G2dPolyLine<double>& inner);

// The tolerance grows with the point's coordinates beyond 1.
bool IsPointOnGeometry(const G2dGeometry<double>& geometry, const TPoint2d<double>& point, double tolerance);

} // namespace cadcam
