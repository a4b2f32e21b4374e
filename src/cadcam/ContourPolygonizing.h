#pragma once

#include "cadcam/G2dContour.h"
#include "cadcam/G2dPolyLine.h"

#include <memory>
#include <vector>

namespace cadcam {

using G2dContours = std::vector<std::shared_ptr<G2dContour<double>>>;

// Polylines of the contours with chord tolerance x/2, thinned to x/1000
// and, with simplify, reduced by chords of x/1000. Points and closed
// polylines that only run there and back are left out.
std::vector<G2dPolyLine<double>> PolygonizeContours(const G2dContours& contours, double x, bool simplify);

// PolygonizeContours, then repairs at x/128 up to x/4 while the set
// intersects itself. Throws "Unable to produce non-self-intersecting
// polyline" when none comes out clean.
std::vector<G2dPolyLine<double>> PolygonizeWithoutSelfIntersection(const G2dContours& contours, double x,
                                                                   bool simplify);

// No repair method exists: always empty, which means nothing was repaired.
std::vector<G2dPolyLine<double>> RepairSelfIntersections(const std::vector<G2dPolyLine<double>>& polylines,
                                                         double tolerance);

// Keeps the points from which the next chord would leave a band of width t
// around the points it spans. Without keepSeam, a closed result whose seam
// lies on a straight run is closed at its second point instead.
G2dPolyLine<double> SimplifyByChord(const G2dPolyLine<double>& polyline, double t, bool keepSeam);
void SimplifyByChordInPlace(G2dPolyLine<double>& polyline, double t, bool keepSeam);

} // namespace cadcam
