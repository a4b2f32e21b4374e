#pragma once

#include <list>
#include <tuple>
#include <vector>

namespace vtl::geometry {

// Polylines for the scene's preview curves, points (x, y, z) in model
// coordinates. Made on the heap and handed over, with ownership, through the
// broker's addIsoCurves.
class PointList : public std::vector<std::list<std::tuple<float, float, float>>>
{
public:
    using Polyline = std::list<std::tuple<float, float, float>>;
    using std::vector<Polyline>::vector;
};

} // namespace vtl::geometry
