#pragma once

#include "cadcam/G2dPolyLine.h"

#include <vector>

namespace cadcam {

// The pieces of the polylines inside the region enclosed by an odd number
// of the closed containment contours, with the input's own vertices between
// the boundary crossings. Pieces that meet are joined. Joining along the
// region boundary is not available: two positive extension values throw
// "todo"; negative values act as 0. Errors of the polygon overlay arrive as
// std::runtime_error.
std::vector<G2dPolyLine<double>> ClipPolyLinesByContainment(const std::vector<G2dPolyLine<double>>& containment,
                                                            const std::vector<G2dPolyLine<double>>& polylines,
                                                            double extension1, double extension2);

// The part of the polyline that one piece of the overlay covers: the
// piece's ends with the polyline's own vertices between them. Throws
// "cliped polyline must containe more then one point" for a piece of fewer
// than two points.
G2dPolyLine<double> BuildInsideFragment(const G2dPolyLine<double>& polyline,
                                        const std::vector<TPoint2d<double>>& piece);

} // namespace cadcam
