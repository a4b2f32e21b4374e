/*
 * Checks how offset curves are grouped, constrained and put into cutting order. Tagged curves in
 * the XY plane go through a builder whose relation is the adjacency of offsets, and the resulting
 * graph is read back as curve tags per vertex plus the edges between vertices. An edge runs from a
 * group to one that has to be cut before it. The sequencing tests take such a graph, built or
 * assembled by hand, and read the chosen travel order as one flat list of tags. The tests share
 * constants and helpers but no mutable state.
 */
#include "geodesic/ClosedPolylineStarts.h"
#include "geodesic/GroupSequencing.h"
#include "geodesic/OrderConstraintsGraph.h"

#include "CamTestSupport.h"
#include "OrderingFixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ordering_fixtures;
using geodesic::OrderingPolyline;
using geodesic::OrderingPolylineGroup;
using triax::GroupGraph;

namespace {

// With this stepover the adjacency limit of 1.2 stepovers is 1.2 units, so the coordinates below
// can be read directly as multiples of it.
constexpr double stepover = 1.0;
constexpr double closingTolerance = 1e-3;

// Supplies the relation that decides which curves of neighbouring levels touch. The builder knows
// no distances itself, so stepover and tolerance enter the graph only through this lambda.
triax::OrderConstraintsGraphBuilder Builder()
{
    return triax::OrderConstraintsGraphBuilder([](const OrderingPolyline& a, const OrderingPolyline& b) {
        return geodesic::AreAdjacentOffsets(a, b, stepover, closingTolerance);
    });
}

// The level is also written as the distance value of the points, so the two agree. The tag travels
// as the user value, which lets a test recognise a curve after grouping has moved it.
OrderingPolyline Tagged(const std::vector<P3>& points, std::uint64_t level, std::uint64_t tag)
{
    return Ordering(Curve(points, static_cast<double>(level), {}, tag), level);
}

// The vertex stores a pointer to its group, so the reference is good only while the graph still
// holds that group.
const OrderingPolylineGroup& GroupOf(const GroupGraph& g, triax::GroupGraphDefinition::Vertex v)
{
    return *boost::get(triax::vertex_data_t(), g, v);
}

// The curve tags of every group, in vertex order.
std::vector<std::vector<std::uint64_t>> Tags(const GroupGraph& g)
{
    std::vector<std::vector<std::uint64_t>> tags;
    for (auto v : boost::make_iterator_range(boost::vertices(g))) {
        auto& group = tags.emplace_back();
        for (const auto& p : GroupOf(g, v).Polylines())
            group.push_back(p.GetExtendedPolyLine()->GetUserValue());
    }
    return tags;
}

using Tagss = std::vector<std::vector<std::uint64_t>>;

} // namespace

TEST(OrderConstraints, AdjacentOffsets)
{
    const OrderingPolyline line0 = Ordering(LineX(0, 4, 0), 0);
    struct Case
    {
        const char* what;
        OrderingPolyline other;
        bool adjacent;
    };
    // Each row differs from a plain neighbouring offset in one respect. The square spans y 0.5 to
    // 1.5, so it is near enough and one level away, and only its being closed rules it out.
    const Case cases[] = {
        {"within 1.2 stepovers", Ordering(LineX(0, 4, 1.1), 1), true},
        {"exactly 1.2 stepovers", Ordering(LineX(0, 4, 1.2), 1), false},
        {"two levels apart", Ordering(LineX(0, 4, 0.5), 2), false},
        {"same level", Ordering(LineX(0, 4, 0.5), 0), false},
        {"closed next to open", Ordering(Square(2, 1, 0.5), 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(geodesic::AreAdjacentOffsets(line0, c.other, stepover, closingTolerance), c.adjacent);
        // The relation has to give the same answer with its arguments swapped, since the rows put
        // the lower level first and the builder may ask either way round.
        EXPECT_EQ(geodesic::AreAdjacentOffsets(c.other, line0, stepover, closingTolerance), c.adjacent);
    }
    // A one-point curve constrains nothing from its own side.
    const OrderingPolyline dot = Ordering({P3(0, 0.5, 0)}, 1);
    EXPECT_FALSE(geodesic::AreAdjacentOffsets(dot, line0, stepover, closingTolerance));
}

TEST(OrderConstraints, CurvesOfOneLevelStayApart)
{
    auto builder = Builder();
    EXPECT_EQ(boost::num_vertices(*builder.Build({})), 0u);
    // The lines are 0.5 apart, well under 1.2, so it is the equal level alone that keeps them
    // unmerged and unconstrained.
    const auto graph = builder.Build({Tagged(LineX(0, 4, 0), 0, 0), Tagged(LineX(0, 4, 0.5), 0, 1)});
    EXPECT_EQ(Tags(*graph), (Tagss{{0}, {1}}));
    EXPECT_EQ(boost::num_edges(*graph), 0u);
    EXPECT_EQ(builder.GetGraph(), graph);
    EXPECT_TRUE(boost::get(triax::vertex_rank_t(), *graph, 0));
}

TEST(OrderConstraints, UnbranchedChainsBecomeOneGroup)
{
    auto builder = Builder();
    // Listed out of order; the group runs from the lowest level up.
    const auto graph = builder.Build({Tagged(Square(0, 0, 3), 2, 2), Tagged(Square(0, 0, 1), 0, 0),
                                      Tagged(Square(0, 0, 2), 1, 1)});
    EXPECT_EQ(Tags(*graph), (Tagss{{0, 1, 2}}));
    EXPECT_EQ(boost::num_edges(*graph), 0u);
}

TEST(OrderConstraints, RingTouchingTwoIslandsBranches)
{
    auto builder = Builder();
    // The ring's sides lie at x -5 and 5 and the islands begin at -6 and 6, so each gap is 1 and
    // both islands are adjacent to the ring. With two neighbours on level 1 the ring cannot
    // continue a single chain and stays a group of its own.
    const auto graph = builder.Build(
        {Tagged(Square(0, 0, 5), 0, 0), Tagged(Square(-7, 0, 1), 1, 1), Tagged(Square(7, 0, 1), 1, 2)});
    // Layers run from the highest level down: the islands come first.
    EXPECT_EQ(Tags(*graph), (Tagss{{1}, {2}, {0}}));
    ASSERT_EQ(boost::num_edges(*graph), 2u);
    // Vertex 2 is the ring. Its two edges lead to the islands at vertices 0 and 1.
    EXPECT_EQ(boost::out_degree(2, *graph), 2u);
    EXPECT_TRUE(boost::edge(2, 0, *graph).second);
    EXPECT_TRUE(boost::edge(2, 1, *graph).second);
}

TEST(OrderConstraints, OpenCurvesNeverJoinClosedOnes)
{
    auto builder = Builder();
    // The line passes 0.5 above the square's top side, so distance and level would allow a link.
    // The result has neither a merged group nor an edge.
    const auto graph = builder.Build({Tagged(Square(0, 0, 2), 0, 0), Tagged(LineX(-2, 2, 2.5), 1, 1)});
    EXPECT_EQ(Tags(*graph), (Tagss{{1}, {0}}));
    EXPECT_EQ(boost::num_edges(*graph), 0u);
}

TEST(OrderConstraints, MergeRelationCanKeepChainsApart)
{
    auto builder = Builder();
    // These two squares would otherwise form one chain. Refusing the merge must not lose the
    // constraint, so the adjacency shows up as an edge instead.
    builder.SetGroupMergeRelation([](const OrderingPolylineGroup&, const OrderingPolylineGroup&) { return false; });
    const auto graph = builder.Build({Tagged(Square(0, 0, 1), 0, 0), Tagged(Square(0, 0, 2), 1, 1)});
    EXPECT_EQ(Tags(*graph), (Tagss{{1}, {0}}));
    // Vertex 1 holds the level-0 square and vertex 0 the level-1 square, because layers are added
    // from the highest level down.
    EXPECT_TRUE(boost::edge(1, 0, *graph).second);
}

TEST(OrderConstraints, RefusedBuilds)
{
    const std::vector<OrderingPolyline> rings{Tagged(Square(0, 0, 1), 0, 0), Tagged(Square(0, 0, 2), 1, 1)};
    {
        auto builder = Builder();
        builder.SecondaryLevels().push_back(1);
        EXPECT_EQ(MessageOf([&] { builder.Build(rings); }), "todo");
        EXPECT_THROW(builder.Build(rings), std::logic_error);
    }
    {
        auto builder = Builder();
        builder.SetExtraConstraints(true);
        EXPECT_EQ(MessageOf([&] { builder.Build(rings); }), "todo");
        EXPECT_EQ(boost::num_vertices(*builder.GetGraph()), 0u); // nothing partial is kept
        // The same builder is used again after its failure and accepts one curve.
        EXPECT_NO_THROW(builder.Build({rings[0]}));             // a single layer has no pair
    }
    {
        // Raw objects: edges inside the one layer, where a relation that
        // holds both ways makes a cycle.
        triax::OrderConstraintsGraphBuilder builder([](const OrderingPolyline&, const OrderingPolyline&) { return true; });
        // Both rings sit in one layer and the relation is true for either order, which gives edges
        // 0 to 1 and 1 to 0.
        EXPECT_THROW(builder.BuildFromLayers({rings}, true), std::runtime_error);
        EXPECT_EQ(MessageOf([&] { builder.BuildFromLayers({rings}, true); }), "cycle");
        EXPECT_EQ(MessageOf([&] { builder.BuildFromLayers({{rings[0]}, {rings[1]}}, true); }),
                  "for raw objects only single layer is expected");
    }
}

namespace {

using Finder = triax::GenericDistCalc<OrderingPolylineGroup>;

// A graph of one-curve groups, with edges by index.
GroupGraph Groups(const std::vector<OrderingPolyline>& curves,
                  const std::vector<std::pair<std::size_t, std::size_t>>& edges = {})
{
    // Vertex numbers follow the order of the curves, so the index pairs in edges refer to
    // positions in that list.
    GroupGraph g;
    for (const auto& c : curves)
        boost::add_vertex(triax::GroupGraphDefinition::VertexProperties(std::make_shared<OrderingPolylineGroup>(c),
                                                                        boost::property<triax::vertex_rank_t, bool>(true)),
                          g);
    for (const auto& [from, to] : edges)
        boost::add_edge(from, to, g);
    return g;
}

std::vector<std::uint64_t> Sequence(const GroupGraph& g, std::shared_ptr<P3> start = nullptr)
{
    // A null start means that no position is given and the first group is chosen by comparing
    // whole trials.
    Finder finder;
    std::vector<std::uint64_t> tags;
    for (const auto& group : geodesic::SequenceGroups(finder, g, start))
        for (const auto& p : group.Polylines())
            tags.push_back(p.GetExtendedPolyLine()->GetUserValue());
    return tags;
}

} // namespace

TEST(GroupSequencing, ShortestTravelWins)
{
    EXPECT_TRUE(Sequence(GroupGraph()).empty());
    EXPECT_TRUE(Sequence(GroupGraph(), std::make_shared<P3>(1, 2, 3)).empty());

    const OrderingPolyline a = Tagged(LineX(0, 10, 0), 0, 0);
    const OrderingPolyline b = Tagged(LineX(11, 20, 0), 0, 1);
    // From A: 1 to B; from B: 20 back to A.
    EXPECT_EQ(Sequence(Groups({a, b})), (std::vector<std::uint64_t>{0, 1}));
    EXPECT_EQ(Sequence(Groups({b, a})), (std::vector<std::uint64_t>{0, 1}));

    // A start point picks the nearest free group first.
    EXPECT_EQ(Sequence(Groups({a, b}), std::make_shared<P3>(21, 0, 0)), (std::vector<std::uint64_t>{1, 0}));
}

TEST(GroupSequencing, EqualTotalsKeepTheEarlierTrial)
{
    const OrderingPolyline a = Tagged(LineX(0, 10, 0), 0, 0);
    const OrderingPolyline b = Tagged(LineX(20, 10, 0), 0, 1);
    // A then B and B then A both travel 10.
    EXPECT_EQ(Sequence(Groups({a, b})), (std::vector<std::uint64_t>{0, 1}));
    EXPECT_EQ(Sequence(Groups({b, a})), (std::vector<std::uint64_t>{1, 0}));
}

TEST(GroupSequencing, ConstraintsComeFirst)
{
    const OrderingPolyline near = Tagged(LineX(0, 1, 0), 0, 0);
    const OrderingPolyline next = Tagged(LineX(2, 3, 0), 0, 1);
    const OrderingPolyline far = Tagged(LineX(100, 101, 0), 0, 2);
    // near -> far: far is cut before near, however long the way.
    EXPECT_EQ(Sequence(Groups({near, next, far}, {{0, 2}})), (std::vector<std::uint64_t>{2, 1, 0}));

    // A built constraint graph: the islands before the ring around them.
    auto builder = Builder();
    const auto graph = builder.Build(
        {Tagged(Square(0, 0, 5), 0, 0), Tagged(Square(-7, 0, 1), 1, 1), Tagged(Square(7, 0, 1), 1, 2)});
    const auto order = Sequence(*graph);
    ASSERT_EQ(order.size(), 3u);
    // The order of the two islands is left open; only the ring's place at the end is required.
    EXPECT_EQ(order.back(), 0u);
}

namespace {

// Approached from anywhere, cuts its curves in reverse order.
struct ReversingFinder : triax::OrderingMinDistanceFinder<OrderingPolylineGroup>
{
    // Changes the group it is given, so it reveals whether a caller passes a copy or the original.
    void Fit(OrderingPolylineGroup& g, const P3&) override { g.ReverseOrder(); }
};

} // namespace

TEST(GroupSequencing, FindersFitCopies)
{
    OrderingPolylineGroup group(Tagged(LineX(0, 1, 0), 0, 0));
    group.Append(OrderingPolylineGroup(Tagged(LineX(10, 11, 0), 0, 1)));
    ReversingFinder finder;
    // Reversed, the group runs from x 10 to 11 and then from 0 to 1. It is therefore entered 10
    // away from the origin and left at x 1, as each curve keeps its own direction.
    EXPECT_DOUBLE_EQ(finder.Distance(P3(0, 0, 0), group), 10.0);
    EXPECT_EQ(finder.EndPoint(P3(0, 0, 0), group), P3(1, 0, 0));
    EXPECT_EQ(group.GetStartPoint(), P3(0, 0, 0)); // the group given stays

    GroupGraph g;
    boost::add_vertex(triax::GroupGraphDefinition::VertexProperties(std::make_shared<OrderingPolylineGroup>(group),
                                                                    boost::property<triax::vertex_rank_t, bool>(true)),
                      g);
    const auto ordered = triax::OrderGroups<OrderingPolylineGroup>(g, finder, nullptr);
    ASSERT_EQ(ordered.size(), 1u);
    // The ordered result carries the fitted group, while the group in the graph keeps its order.
    EXPECT_EQ(ordered[0]->GetStartPoint(), P3(10, 0, 0));
    EXPECT_EQ(GroupOf(g, 0).GetStartPoint(), P3(0, 0, 0));
}
