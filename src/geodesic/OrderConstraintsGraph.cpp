/*
 * Builds a directed graph over the cuts and shrinks it to a graph of groups. Build sorts the
 * curves into layers by level, BuildFromLayers ties curves of different layers through the object
 * relation, refuses cycles, and copies the result into a graph with one group per curve.
 * ContractChains then merges neighbours until no unbranched pair that the merge relation accepts
 * is left. Vertices are plain indices in both graphs, which lets edges be copied over directly but
 * makes every removal shift the indices behind it.
 */
#include "geodesic/OrderConstraintsGraph.h"

#include "cadcam/MinSquaredDistance.h"
#include "geodesic/ClosedPolylineStarts.h"

#include <boost/graph/depth_first_search.hpp>

#include <algorithm>
#include <stdexcept>

namespace triax {

namespace {

// A back edge leads to a vertex still on the current search path and so closes a cycle. The
// exception ends the search at the first one.
struct CycleFinder : boost::default_dfs_visitor
{
    template <typename Edge, typename Graph>
    void back_edge(Edge, const Graph&) const
    {
        throw std::runtime_error("cycle");
    }
};

} // namespace

// As the default relation it lets ContractChains merge each unbranched pair; SetGroupMergeRelation
// replaces it.
bool AlwaysMerge(const geodesic::OrderingPolylineGroup&, const geodesic::OrderingPolylineGroup&)
{
    return true;
}

OrderConstraintsGraphBuilder::OrderConstraintsGraphBuilder(ObjectRelation objectRelation_)
    : objectRelation(std::move(objectRelation_)), groupMergeRelation(AlwaysMerge),
      graph(std::make_shared<GroupGraph>())
{
}

std::shared_ptr<GroupGraph> OrderConstraintsGraphBuilder::Build(const std::vector<geodesic::OrderingPolyline>& list)
{
    graph = std::make_shared<GroupGraph>();
    if (list.empty())
        return graph;
    std::uint64_t maxLevel = 0;
    for (const auto& p : list)
        maxLevel = std::max(maxLevel, p.GetLevel());
    // Levels nobody uses leave empty layers: with levels 0, 1 and 3, layer 0 holds level 3, layer
    // 1 is empty, layer 2 holds level 1 and layer 3 level 0. The memory grows with the highest
    // level, not with the number of curves.
    std::vector<std::vector<geodesic::OrderingPolyline>> layers(maxLevel + 1);
    for (const auto& p : list)
        layers[maxLevel - p.GetLevel()].push_back(p);
    return BuildFromLayers(layers, false);
}

std::shared_ptr<GroupGraph> OrderConstraintsGraphBuilder::BuildFromLayers(
    const std::vector<std::vector<geodesic::OrderingPolyline>>& layers, bool rawObjects)
{
    // Reset before the checks, so after an exception GetGraph returns an empty graph and not the
    // previous result.
    graph = std::make_shared<GroupGraph>();
    if (rawObjects && layers.size() > 1)
        throw std::logic_error("for raw objects only single layer is expected");

    PolylineGraph polylines;
    std::vector<std::vector<PolylineGraphDefinition::Vertex>> vertexLayers;
    for (const auto& layer : layers) {
        bool primary = true;
        // The first curve decides for its whole layer, so the curves of a layer are expected to
        // share one level.
        if (!layer.empty())
            primary = std::find(secondaryLevels.begin(), secondaryLevels.end(), layer.front().GetLevel())
                      == secondaryLevels.end();
        auto& vertices = vertexLayers.emplace_back();
        for (const auto& p : layer)
            vertices.push_back(boost::add_vertex(
                PolylineGraphDefinition::VertexProperties(std::make_shared<geodesic::OrderingPolyline>(p),
                                                          boost::property<vertex_rank_t, bool>(primary)),
                polylines));
    }
    if (!secondaryLevels.empty())
        throw std::logic_error("todo");

    const auto polylineOf = [&polylines](PolylineGraphDefinition::Vertex v) -> const geodesic::OrderingPolyline& {
        return *boost::get(vertex_data_t(), polylines, v);
    };
    // Offers the curves of the source layer that no earlier pair of layers
    // tied yet to every curve of the destination layer.
    const auto connect = [&](const std::vector<PolylineGraphDefinition::Vertex>& source,
                             const std::vector<PolylineGraphDefinition::Vertex>& destination) {
        // Collected before any edge is added, so a curve can be tied to several curves of this
        // destination layer but is passed over for later ones. The edge runs from destination to
        // source: the curve of the earlier layer gains the incoming edge, which is what the degree
        // test looks at.
        std::vector<PolylineGraphDefinition::Vertex> open;
        for (auto u : source)
            if (boost::in_degree(u, polylines) == 0)
                open.push_back(u);
        for (auto u : open)
            for (auto v : destination)
                if (u != v && objectRelation(polylineOf(u), polylineOf(v)))
                    boost::add_edge(v, u, polylines);
    };
    // Within a single layer the relation has to be one-way: if it held for a pair in both
    // directions, the two opposite edges would form a cycle and be refused below.
    if (rawObjects && vertexLayers.size() == 1) {
        connect(vertexLayers[0], vertexLayers[0]);
    } else if (vertexLayers.size() > 1) {
        for (std::size_t i = 0; i + 1 < vertexLayers.size(); ++i) {
            // Unless only adjacent layers are wanted, each layer is also compared with all later
            // ones, which matters only for curves that are still untied.
            const std::size_t lastDestination = adjacentLayersOnly ? i + 1 : vertexLayers.size() - 1;
            for (std::size_t j = i + 1; j <= lastDestination; ++j) {
                connect(vertexLayers[i], vertexLayers[j]);
                if (extraConstraints)
                    throw std::logic_error("todo");
            }
        }
    }

    // The contraction relies on this check: in a ring of two vertices, Merge would leave a vertex
    // with an edge to itself.
    boost::depth_first_search(polylines, boost::visitor(CycleFinder()));

    auto groups = std::make_shared<GroupGraph>();
    // Groups are added in the order of the curves, so vertex v means the same curve in both graphs
    // and the edges below need no translation.
    for (auto v : boost::make_iterator_range(boost::vertices(polylines))) {
        const auto& polyline = boost::get(vertex_data_t(), polylines, v);
        if (!polyline)
            throw std::logic_error("null object is not expected as vertex property");
        boost::add_vertex(GroupGraphDefinition::VertexProperties(
                              std::make_shared<geodesic::OrderingPolylineGroup>(*polyline),
                              boost::property<vertex_rank_t, bool>(boost::get(vertex_rank_t(), polylines, v))),
                          *groups);
    }
    for (auto v : boost::make_iterator_range(boost::vertices(polylines)))
        for (auto e : boost::make_iterator_range(boost::out_edges(v, polylines)))
            boost::add_edge(v, boost::target(e, polylines), *groups);

    ContractChains(*groups);
    graph = groups;
    return graph;
}

// Merges p and q where q is the only target of p and p the only source of q. In a -> b with b -> c
// and b -> d, a and b become one group with two outgoing edges, and the chain ends there. The scan
// restarts after a merge because the removal has shifted the vertex indices.
void OrderConstraintsGraphBuilder::ContractChains(GroupGraph& groups) const
{
    // Every merge removes a vertex, so the restarts are bounded.
    bool merged = true;
    while (merged) {
        merged = false;
        for (GroupGraphDefinition::Vertex v = 0; v < boost::num_vertices(groups) && !merged; ++v) {
            // Both tests below need a degree of one at v, so such a vertex cannot take part.
            if (boost::in_degree(v, groups) >= 2 && boost::out_degree(v, groups) >= 2)
                continue;
            if (boost::out_degree(v, groups) == 1) {
                const auto u = boost::target(*boost::out_edges(v, groups).first, groups);
                if (boost::in_degree(u, groups) == 1 && Merge(groups, v, u)) {
                    merged = true;
                    break;
                }
            }
            if (boost::in_degree(v, groups) == 1) {
                const auto t = boost::source(*boost::in_edges(v, groups).first, groups);
                if (boost::out_degree(t, groups) == 1 && Merge(groups, t, v))
                    merged = true;
            }
        }
    }
}

// Appends the curves of q to those of p and hands the outgoing edges of q to p. The incoming edges
// of q are not carried over: the caller has made sure that the only one comes from p. A refusal
// leaves the graph as it was.
bool OrderConstraintsGraphBuilder::Merge(GroupGraph& groups, GroupGraphDefinition::Vertex p,
                                         GroupGraphDefinition::Vertex q) const
{
    geodesic::OrderingPolylineGroup first = *boost::get(vertex_data_t(), groups, p);
    const geodesic::OrderingPolylineGroup second = *boost::get(vertex_data_t(), groups, q);
    if (!groupMergeRelation(first, second))
        return false;
    first.Append(second);
    boost::put(vertex_data_t(), groups, p, std::make_shared<geodesic::OrderingPolylineGroup>(first));
    // Gathered first, so that no edge is added during the walk over the edges of q.
    std::vector<GroupGraphDefinition::Vertex> targets;
    for (auto e : boost::make_iterator_range(boost::out_edges(q, groups)))
        targets.push_back(boost::target(e, groups));
    for (auto w : targets)
        boost::add_edge(p, w, groups);
    // The edges must go before the vertex. Afterwards indices above q are one lower, which can
    // include p.
    boost::clear_vertex(q, groups);
    boost::remove_vertex(q, groups);
    return true;
}

} // namespace triax

namespace geodesic {

// The cheap tests run first and the distance between the segments is measured last.
bool AreAdjacentOffsets(const OrderingPolyline& a, const OrderingPolyline& b, double stepover,
                        double closingTolerance)
{
    if (IsExtendedPolyLineClosed(a, closingTolerance) != IsExtendedPolyLineClosed(b, closingTolerance))
        return false;
    // The levels are unsigned, so one is added on either side instead of subtracting, which would
    // wrap below zero.
    const std::uint64_t la = a.GetLevel();
    const std::uint64_t lb = b.GetLevel();
    if (la + 1 != lb && lb + 1 != la)
        return false;
    if (a.GetExtendedPolyLine()->GetPointCount() <= 1)
        return false;
    // With a stepover of 2 the reach is 2.4: curves 2 apart pass (4 < 5.76), curves 4 apart do not
    // (16). Comparing squares avoids the root.
    const double reach = 1.2 * stepover;
    // Boxes at least the reach apart hold no nearer segments: the costly
    // segment pairs need not be measured.
    if (cadcam::SquaredGapBetween(a.GetPolyLine()->GetBoundingBox(), b.GetPolyLine()->GetBoundingBox()) >= reach * reach)
        return false;
    const double d2 = cadcam::MinSquaredDistance::Calculate(*a.GetPolyLine(), *b.GetPolyLine());
    return reach * reach > d2;
}

} // namespace geodesic
