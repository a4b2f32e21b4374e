/*
 * Sorts pairs of length and input index in descending order and then copies the shared pointers
 * out, so that each length is computed once rather than in every comparison.
 */
#include "geodesic/SortPolyLinesByLength.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace geodesic {

std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>
SortPolyLinesByLength(const std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>& polylines)
{
    std::vector<std::pair<double, std::size_t>> keys;
    keys.reserve(polylines.size());
    // An empty entry counts as length 0 and stays in the result.
    for (std::size_t i = 0; i < polylines.size(); ++i)
        keys.emplace_back(polylines[i] ? polylines[i]->GetLength() : 0.0, i);
    std::sort(keys.begin(), keys.end(), std::greater<>());
    std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>> sorted;
    sorted.reserve(keys.size());
    for (const auto& key : keys)
        sorted.push_back(polylines[key.second]);
    return sorted;
}

} // namespace geodesic
