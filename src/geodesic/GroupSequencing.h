#pragma once

#include "geodesic/OrderConstraintsGraph.h"
#include "geodesic/OrderingPolylineGroup.h"

#include <boost/graph/adjacency_list.hpp>

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

namespace triax {

// How far a group is from the tool and where the tool ends after cutting
// it; a finder may adapt the group to where it is approached from (Fit).
template <typename Group>
class OrderingMinDistanceFinder
{
public:
    using Point = typename Group::Point;

    virtual ~OrderingMinDistanceFinder() = default;

    // Both work on a fitted copy; the group given stays as it is.
    virtual double Distance(const Point& p, const Group& g)
    {
        Group copy(g);
        Fit(copy, p);
        return (copy.GetStartPoint() - p).GetLength();
    }
    virtual Point EndPoint(const Point& p, const Group& g)
    {
        Group copy(g);
        Fit(copy, p);
        return copy.GetEndPoint();
    }
    virtual void Fit(Group& g, const Point& p) = 0;
};

// Groups taken as they are: distance to the start point, the end point.
template <typename Group>
class GenericDistCalc : public OrderingMinDistanceFinder<Group>
{
public:
    using Point = typename Group::Point;

    double Distance(const Point& p, const Group& g) override { return (g.GetStartPoint() - p).GetLength(); }
    Point EndPoint(const Point&, const Group& g) override { return g.GetEndPoint(); }
    void Fit(Group&, const Point&) override {}
};

// The constrained sequence with the least travel between groups: a greedy
// nearest-next walk from every group that may come first (or from the
// start point when given), the first of equal totals kept. A group comes
// only after every group its out-edges point to.
template <typename Group>
std::vector<typename OrderConstraintsGraphDefinition<Group>::Vertex>
FindBestGroupPath(const typename OrderConstraintsGraphDefinition<Group>::Graph& graph,
                  OrderingMinDistanceFinder<Group>& finder,
                  const std::shared_ptr<typename Group::Point>& startPoint)
{
    using Graph = typename OrderConstraintsGraphDefinition<Group>::Graph;
    using Vertex = typename OrderConstraintsGraphDefinition<Group>::Vertex;
    using Point = typename Group::Point;

    const std::size_t count = boost::num_vertices(graph);
    if (count == 0)
        return {};
    const auto groupOf = [](const Graph& g, Vertex v) -> const Group& { return *boost::get(vertex_data_t(), g, v); };

    std::vector<Vertex> firsts;
    for (Vertex v = 0; v < count; ++v)
        if (boost::out_degree(v, graph) == 0)
            firsts.push_back(v);
    const std::size_t trials = startPoint ? 1 : firsts.size();

    double bestTotal = 1e308;
    std::vector<Vertex> bestPath;
    for (std::size_t trial = 0; trial < trials; ++trial) {
        Graph work(graph);
        std::vector<bool> taken(count, false);
        std::vector<Vertex> path;
        double total = 0;
        Point end;
        const auto take = [&](Vertex v) {
            boost::clear_vertex(v, work);
            taken[v] = true;
            path.push_back(v);
        };
        const auto eligible = [&](Vertex v) { return !taken[v] && boost::out_degree(v, work) == 0; };

        if (startPoint) {
            Vertex first = firsts.front();
            double nearest = finder.Distance(*startPoint, groupOf(work, first));
            for (std::size_t i = 1; i < firsts.size(); ++i) {
                const double d = finder.Distance(*startPoint, groupOf(work, firsts[i]));
                if (d < nearest - 1e-12) {
                    nearest = d;
                    first = firsts[i];
                }
            }
            take(first);
            end = finder.EndPoint(*startPoint, groupOf(work, first));
        }
        while (path.size() < count) {
            bool found = false;
            Vertex next = 0;
            double distance = 0;
            if (path.empty()) {
                std::size_t seen = 0;
                for (Vertex v = 0; v < count && !found; ++v)
                    if (eligible(v) && seen++ == trial) {
                        next = v;
                        found = true;
                    }
            } else {
                for (Vertex v = 0; v < count; ++v) {
                    if (!eligible(v))
                        continue;
                    const double d = finder.Distance(end, groupOf(work, v));
                    if (!found || d < distance) {
                        next = v;
                        distance = d;
                        found = true;
                    }
                }
            }
            // Only a cyclic graph, which the builder refuses, leaves no
            // group to take.
            if (!found)
                throw std::logic_error("the order constraints leave no group to cut next");
            const Group& group = groupOf(work, next);
            end = path.empty() ? finder.EndPoint(group.GetStartPoint(), group) : finder.EndPoint(end, group);
            total += distance;
            take(next);
        }
        if (bestTotal > total + 1e-12) {
            bestTotal = total;
            bestPath = path;
        }
    }
    return bestPath;
}

// The best sequence as new copies of the groups, each fitted to where the
// tool comes from: the start point (else its own start) for the first, the
// end of the group before for the others.
template <typename Group>
std::vector<std::shared_ptr<Group>> OrderGroups(const typename OrderConstraintsGraphDefinition<Group>::Graph& graph,
                                                OrderingMinDistanceFinder<Group>& finder,
                                                const std::shared_ptr<typename Group::Point>& startPoint)
{
    std::vector<std::shared_ptr<Group>> result;
    for (auto v : FindBestGroupPath<Group>(graph, finder, startPoint)) {
        auto copy = std::make_shared<Group>(*boost::get(vertex_data_t(), graph, v));
        typename Group::Point from;
        if (!result.empty())
            from = result.back()->GetEndPoint();
        else if (startPoint)
            from = *startPoint;
        else
            from = copy->GetStartPoint();
        finder.Fit(*copy, from);
        result.push_back(copy);
    }
    return result;
}

} // namespace triax

namespace geodesic {

// The groups of the constraint graph in machining order, as copies.
std::vector<OrderingPolylineGroup> SequenceGroups(triax::OrderingMinDistanceFinder<OrderingPolylineGroup>& finder,
                                                  const triax::GroupGraph& graph,
                                                  const std::shared_ptr<OrderingPolylineGroup::Point>& startPoint);

} // namespace geodesic
