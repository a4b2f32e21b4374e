#pragma once

#include "cadcam/TMesh.h"

namespace camcore {

struct GeoSet;

// Checks the additive creators make before any work, so that a bad value
// from a document or a pane never sizes a grid or a loop.

// Throws std::logic_error naming what when value is not positive and finite.
void RequirePositive(double value, const char* what);

// The build body: the first containment mesh. Throws std::logic_error
// "no build body: the geometry set has no containment mesh" when there is
// none.
const cadcam::TMesh<double>& RequireBuildBody(const GeoSet& geoSet);

} // namespace camcore
