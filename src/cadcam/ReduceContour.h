#pragma once

#include "cadcam/G2dPolyLine.h"

#include <memory>
#include <vector>

namespace cadcam {

// Replaces a polyline of more than three points by one with fewer vertices
// that passes within the tolerance of every input point, keeps the ends of
// an open polyline and the tips of sharp spikes. Cones of admissible
// directions are grown over the polyline with its midpoints; a tolerance of
// 1e-9 or less, or a cone method that fails, falls back to greedy chords.
void ReduceContour(G2dPolyLine<double>& polyline, double tolerance);

// Null when the method fails.
std::shared_ptr<G2dPolyLine<double>> ReduceContourByCones(const G2dPolyLine<double>& polyline, double tolerance);
std::shared_ptr<G2dPolyLine<double>> ReduceContourGreedy(const G2dPolyLine<double>& polyline, double tolerance);

// The points that must stay vertices (sharp corners under 10 degrees, the
// points where the walks from them leave the band, the ends of an open
// polyline) and, per point, how far the result may pass from it.
std::vector<bool> ComputeBackbone(const G2dPolyLine<double>& polyline, std::vector<double>& safeDistances,
                                  double tolerance);

} // namespace cadcam
