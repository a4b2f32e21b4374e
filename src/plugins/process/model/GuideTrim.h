#pragma once

#include "geometry/IsoCurve.h"

#include <gp_Pnt2d.hxx>

#include <utility>
#include <vector>

namespace plugin::process {

// The pieces of the segment a -> b inside a closed polygon, as distances
// from a: the crossings with the polygon's open sides, sorted, taken in
// pairs. A non-convex polygon may give several pieces; a segment that
// crosses no side (wholly inside or outside) gives none.
std::vector<std::pair<double, double>> PiecesInsidePolygon(const gp_Pnt2d& a, const gp_Pnt2d& b,
                                                           const std::vector<gp_Pnt2d>& polygon);

// A drive curve on a planar guide face, whose parameters are lengths, cut to
// the polygon (in the face's parameters): one curve per inside piece, each
// running the way the curve runs, also when its first parameter is above
// its last. Fewer than three polygon points bound nothing: the curve stays
// whole.
std::vector<vtl::geometry::IsoCurve> TrimIsoCurve(const vtl::geometry::IsoCurve& curve,
                                                  const std::vector<gp_Pnt2d>& polygon);

} // namespace plugin::process
