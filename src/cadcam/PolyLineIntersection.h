#pragma once

#include "cadcam/G2dLine.h"
#include "cadcam/G2dPolyLine.h"

#include <vector>

namespace cadcam {

// Whether a set of planar polylines is free of crossings and contacts: no
// polyline may cross or touch itself except where consecutive segments
// share their common point, and no two polylines may meet at all. Sets of
// up to 54 segments are tested pairwise, larger ones by a plane sweep.
// Throws "There are too big and too small geometries together." for a
// zero-length segment or segment lengths twelve orders of magnitude apart.
bool HasIntersections(const std::vector<G2dPolyLine<double>>& polylines);

// False for fewer than two segments.
bool HasSelfIntersections(const G2dPolyLine<double>& polyline);

// Also true for a closed polyline of three points, which runs along one
// segment and straight back.
bool HasIntersectionsOrFolds(const std::vector<G2dPolyLine<double>>& polylines);

// The two ways of the test, without the length and kind checks.
bool HasIntersectionsPairwise(const std::vector<G2dPolyLine<double>>& polylines);
bool HasIntersectionsBySweep(const std::vector<G2dPolyLine<double>>& polylines);

// Whether two segments, which may share an end point, meet anywhere but at
// their ends.
bool TouchesInInterior(const G2dLine<double>& a, const G2dLine<double>& b);

} // namespace cadcam
