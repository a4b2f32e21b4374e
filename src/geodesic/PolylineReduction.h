#pragma once

#include "geodesic/ExtendedPolyLine.h"

#include <vector>

namespace geodesic {

// One flag per point: whether the point must stay so that the curve keeps
// within the tolerance of the chords between the points that stay. Points
// where the curve turns by more than 10 degrees, skipped points and both
// ends are needed; coincident points never give a direction, so a curve of
// coincident points keeps them all.
std::vector<bool> MarkNeededPoints(double tolerance, const ExtendedPolyLine& polyline);

// Thins the curve in place to its needed points, keeping besides them every
// point whose normal turns by normalAngle (radians) or more against the last
// point kept. The second length is not used. The reserved value must be 0:
// any other throws std::runtime_error "todo" and leaves the curve as it was.
void ReducePolyline(double tolerance, double unusedLength, double normalAngle, double reserved,
                    ExtendedPolyLine& polyline);

} // namespace geodesic
