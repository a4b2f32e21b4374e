#pragma once

#include "cadcam/G2dPolyLine.h"

#include <clipper.hpp>

#include <vector>

namespace OpenMeshUtils {

// Turns the integer outline loops (closed) and thin strokes (open) of a
// projected outline into the final outline in grid units: details below the
// detail size removed (detail > 0), strokes thickened and added, everything
// united by positive winding, gaps narrower than twice the tolerance closed
// (tolerance > 0).
void CleanOutlinePaths(ClipperLib::Paths& closed, const ClipperLib::Paths& open, double tolerance, double scale,
                       double detail);

// Removes points closer than 0.01 detail to a neighbour and narrow spikes
// (angle below 60 degrees, narrower than the detail size) from one closed
// path; a path left with fewer than two points becomes empty.
void SimplifyOutlinePath(ClipperLib::Path& path, double scale, double detail);

// One closed polyline in model units per path; out is replaced.
void OutlinePathsToPolyLines(const ClipperLib::Paths& closed, double scale,
                             std::vector<cadcam::G2dPolyLine<double>>& out);

} // namespace OpenMeshUtils
