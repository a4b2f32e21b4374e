#pragma once

#include "cadcam/G3dPolyLine.h"

#include <memory>
#include <vector>

namespace geodesic {

// The same shared polylines, longest first; of equal lengths the later one
// in the input first. The input list is not changed.
std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>
SortPolyLinesByLength(const std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>& polylines);

} // namespace geodesic
