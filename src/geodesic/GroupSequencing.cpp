/*
 * Orders polyline groups through the header's constrained nearest-next search and returns the
 * fitted copies by value, in cutting order; the explicit instantiation at the end covers the
 * calculator that takes groups as they are.
 */
#include "geodesic/GroupSequencing.h"

namespace geodesic {

std::vector<OrderingPolylineGroup> SequenceGroups(triax::OrderingMinDistanceFinder<OrderingPolylineGroup>& finder,
                                                  const triax::GroupGraph& graph,
                                                  const std::shared_ptr<OrderingPolylineGroup::Point>& startPoint)
{
    std::vector<OrderingPolylineGroup> result;
    for (const auto& group : triax::OrderGroups<OrderingPolylineGroup>(graph, finder, startPoint))
        result.push_back(*group);
    return result;
}

} // namespace geodesic

template class triax::GenericDistCalc<geodesic::OrderingPolylineGroup>;
