#pragma once

#include "cadcam/G2dPolyLine.h"

#include <vector>

namespace cadcam {

// Drops every point closer than minDistance to the previously kept one. The
// first point stays; the last one too, replacing a kept point too close to
// it. Polylines of up to two points come back unchanged.
G2dPolyLine<double> ThinPolyLine(const G2dPolyLine<double>& polyline, double minDistance);

// Thins the polyline itself. One whose ends lie within minDistance counts
// as closed and is closed again afterwards, or cleared when fewer than two
// points are left.
void ThinPolyLineInPlace(G2dPolyLine<double>& polyline, double minDistance);

// Thins each polyline in place and drops the ones left empty.
void ThinPolyLines(std::vector<G2dPolyLine<double>>& polylines, double minDistance);

} // namespace cadcam
