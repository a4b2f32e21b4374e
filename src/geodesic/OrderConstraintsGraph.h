#pragma once

#include "geodesic/OrderingPolyline.h"
#include "geodesic/OrderingPolylineGroup.h"

#include <boost/graph/adjacency_list.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace triax {

// The vertex properties of an order-constraint graph: the object, and
// whether the vertex is primary (its level is not a secondary one).
struct vertex_data_t
{
    using kind = boost::vertex_property_tag;
};
struct vertex_rank_t
{
    using kind = boost::vertex_property_tag;
};

// The graph types over an object type T. An edge v -> u says that u is to
// be cut before v.
template <typename T>
struct OrderConstraintsGraphDefinition
{
    using Object = T;
    using VertexProperties =
        boost::property<vertex_data_t, std::shared_ptr<T>, boost::property<vertex_rank_t, bool>>;
    using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::bidirectionalS, VertexProperties,
                                        boost::no_property, boost::no_property, boost::listS>;
    using Vertex = typename boost::graph_traits<Graph>::vertex_descriptor;
};

using PolylineGraphDefinition = OrderConstraintsGraphDefinition<geodesic::OrderingPolyline>;
using GroupGraphDefinition = OrderConstraintsGraphDefinition<geodesic::OrderingPolylineGroup>;
using PolylineGraph = PolylineGraphDefinition::Graph;
using GroupGraph = GroupGraphDefinition::Graph;

// The merge relation the builder starts with.
bool AlwaysMerge(const geodesic::OrderingPolylineGroup& a, const geodesic::OrderingPolylineGroup& b);

// Turns ordering polylines into a graph of order constraints between
// touching curves of neighbouring levels and contracts every unbranched
// chain of curves into one group.
class OrderConstraintsGraphBuilder
{
public:
    using ObjectRelation = std::function<bool(const geodesic::OrderingPolyline&, const geodesic::OrderingPolyline&)>;
    using GroupMergeRelation =
        std::function<bool(const geodesic::OrderingPolylineGroup&, const geodesic::OrderingPolylineGroup&)>;

    explicit OrderConstraintsGraphBuilder(ObjectRelation objectRelation_);

    // Layers by level, the highest level first. Throws std::logic_error
    // "todo" for secondary levels or extra constraints, std::runtime_error
    // "cycle" for a cyclic constraint graph; nothing is kept then.
    std::shared_ptr<GroupGraph> Build(const std::vector<geodesic::OrderingPolyline>& list);

    // The layered build on given layers; with rawObjects the edges are
    // sought inside one layer, and more layers are refused.
    std::shared_ptr<GroupGraph> BuildFromLayers(const std::vector<std::vector<geodesic::OrderingPolyline>>& layers,
                                                bool rawObjects);

    void SetGroupMergeRelation(GroupMergeRelation relation) { groupMergeRelation = std::move(relation); }
    std::vector<std::uint64_t>& SecondaryLevels() { return secondaryLevels; }
    void SetAdjacentLayersOnly(bool value) { adjacentLayersOnly = value; }
    bool GetAdjacentLayersOnly() const { return adjacentLayersOnly; }
    void SetExtraConstraints(bool value) { extraConstraints = value; }
    bool GetExtraConstraints() const { return extraConstraints; }
    std::shared_ptr<GroupGraph> GetGraph() const { return graph; }

private:
    void ContractChains(GroupGraph& groups) const;
    bool Merge(GroupGraph& groups, GroupGraphDefinition::Vertex p, GroupGraphDefinition::Vertex q) const;

    ObjectRelation objectRelation;
    GroupMergeRelation groupMergeRelation;
    std::vector<std::uint64_t> secondaryLevels;
    bool adjacentLayersOnly = false;
    bool extraConstraints = false;
    std::shared_ptr<GroupGraph> graph;
};

} // namespace triax

namespace geodesic {

// Whether two curves constrain each other: both closed or both open (within
// the closing tolerance), levels one apart, and nearer than 1.2 stepovers.
bool AreAdjacentOffsets(const OrderingPolyline& a, const OrderingPolyline& b, double stepover,
                        double closingTolerance);

} // namespace geodesic
