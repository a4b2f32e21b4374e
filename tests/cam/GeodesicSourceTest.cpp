#include "GeodesicFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

using namespace geodesicfixtures;

namespace {

std::set<std::pair<int, int>> EdgeSet(const Mesh& mesh, const std::vector<OpenMesh::EdgeHandle>& edges)
{
    std::set<std::pair<int, int>> s;
    for (auto e : edges) {
        const auto h = mesh.halfedge_handle(e, 0);
        s.insert(std::minmax(mesh.from_vertex_handle(h).idx(), mesh.to_vertex_handle(h).idx()));
    }
    return s;
}

} // namespace

// Grid(2): vertices 0..8 row by row, (i, j) = j * 3 + i; the diagonals run
// from (i, j) to (i + 1, j + 1).
TEST(GeodesicMask, SeedsEdgeSourcesOrOneVertexSource)
{
    struct Case
    {
        const char* name;
        std::vector<int> mask;
        std::set<std::pair<int, int>> edges;
        int vertex;
    } cases[] = {
        {"two adjacent vertices", {0, 1}, {{0, 1}}, -1},
        {"three isolated vertices", {8, 2, 6}, {}, 2},
        // The boundary loop, and the diagonals (1,0)-(2,1) and (0,1)-(1,2)
        // that join two loop vertices across a face.
        {"closed loop",
         {0, 1, 2, 5, 8, 7, 6, 3},
         {{0, 1}, {1, 2}, {2, 5}, {5, 8}, {7, 8}, {6, 7}, {3, 6}, {0, 3}, {1, 5}, {3, 7}},
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh = Grid(2);
        double zero = 0;
        Geodesic g(&mesh, 1.0, false, zero, zero);
        g.SetSourceVertices(MaskOf(mesh, c.mask));
        EXPECT_EQ(c.edges, EdgeSet(mesh, g.sourceEdges_));
        EXPECT_EQ(c.vertex, g.sourceVertex_.idx());
        // Exactly the seeded vertices are sources at distance 0.
        for (auto v : mesh.vertices()) {
            const bool onEdge = std::any_of(c.edges.begin(), c.edges.end(), [&](const auto& e) {
                return e.first == v.idx() || e.second == v.idx();
            });
            EXPECT_EQ(onEdge || v.idx() == c.vertex, bool(g.sourceVertexMarks_[std::size_t(v.idx())])) << v.idx();
        }
        EXPECT_FALSE(g.queue_->empty());
    }
}

TEST(GeodesicMask, EdgeBetweenExcludedVerticesIsBlockedAndPathsGoRoundIt)
{
    // Diamond: source vertex 2 at (1.5, 2); vertex 3 at (1.5, -2) lies
    // straight across the edge 0-1. Blocked, the way leads round vertex 0
    // or 1: 2.5 + 2.5 instead of 4.
    for (bool block : {false, true}) {
        SCOPED_TRACE(block);
        Mesh mesh = Diamond();
        double zero = 0;
        Geodesic g(&mesh, 1.0, false, zero, zero);
        for (int v : {0, 1})
            mesh.property(g.vdata_, Mesh::VertexHandle(v)).excluded = block;
        g.UpdateBlockedEdges();
        for (auto e : mesh.edges()) {
            const auto h = mesh.halfedge_handle(e, 0);
            const bool between = mesh.from_vertex_handle(h).idx() <= 1 && mesh.to_vertex_handle(h).idx() <= 1;
            EXPECT_EQ(block && between, mesh.property(g.ep_blocked_, e));
        }
        g.SetSourceVertices(MaskOf(mesh, {2}));
        g.Propagate(0);
        g.ComputeVertexDistances();
        EXPECT_NEAR(block ? 5.0 : 4.0, mesh.property(g.vdata_, Mesh::VertexHandle(3)).distance, 1e-6);
    }
}

TEST(GeodesicLimit, RunKeepsWindowsOnlyNearTheLimit)
{
    // Grid(6) from vertex (0, 0), limit 1.5 with a generous margin: every
    // window within 1.5 + 10 + the longest face edge is admitted, then
    // only edges of faces with a reached edge keep theirs.
    Mesh mesh = Grid(6);
    double limit = 1.5;
    double margin = 10;
    Geodesic g(&mesh, 1.0, false, limit, margin);
    g.SetSourceVertices(MaskOf(mesh, {0}));
    g.Propagate(0);
    const auto windowsOn = [&](int a, int b) { return mesh.property(g.ep_windows_, EdgeBetween(mesh, a, b)).size(); };
    // (2,0)-(2,1): all its windows lie beyond 1.5, but its face holds
    // (1,0)-(2,0), which starts at 1.
    EXPECT_GT(windowsOn(2, 9), 0u);
    EXPECT_GT(g.WindowMinDistance(mesh.property(g.ep_windows_, EdgeBetween(mesh, 2, 9)).front()), limit);
    // (3,0)-(3,1): no face of it has a reached edge.
    EXPECT_EQ(0u, windowsOn(3, 10));
    EXPECT_EQ(0u, windowsOn(40, 48));

    // A tight margin: nothing is admitted beyond limit + margin + the
    // longest face edge, so the far corner is never reached.
    Mesh tight = Grid(6);
    double small = 0.1;
    Geodesic h(&tight, 1.0, false, limit, small);
    h.SetSourceVertices(MaskOf(tight, {0}));
    h.Propagate(0);
    for (auto e : tight.edges())
        for (const auto& w : tight.property(h.ep_windows_, e))
            EXPECT_LE(h.WindowMinDistance(w), limit + small + tight.property(h.ep_max_face_edge_, e));
    h.ComputeVertexDistances();
    EXPECT_EQ(1e308, tight.property(h.vdata_, Mesh::VertexHandle(48)).distance);
}

class GeodesicVertexDistanceTest : public GeodesicEdgeTest
{
protected:
    // A plane-wave window on edge a-b over the part from a to b reaching
    // from `from` to `to` of its length, with the given distances at its
    // a-side and b-side ends.
    void AddPlane(int a, int b, double from, double to, double atA, double atB)
    {
        const auto e = EdgeBetween(mesh, a, b);
        const double pa = ParameterOf(mesh, g, e, Mesh::VertexHandle(a));
        const double length = g.EdgeLengthOf(e);
        double x0 = pa == 0 ? from : length - to;
        double x1 = pa == 0 ? to : length - from;
        const double d0 = pa == 0 ? atA : atB;
        const double d1 = pa == 0 ? atB : atA;
        Window w(g.windowCounter_++, 1, x0, x1, d0, d1, 0, mesh.halfedge_handle(e, 1));
        g.AddWindow(w);
    }
    double DistanceOf(int v) { return mesh.property(g.vdata_, Mesh::VertexHandle(v)).distance; }
};

TEST_F(GeodesicVertexDistanceTest, AnOfferReplacesAVertexWindowOnlyWhenLowerByMoreThanTheTolerance)
{
    const auto v = Mesh::VertexHandle(2);
    struct Case
    {
        double offer;
        bool taken;
    } cases[] = {{2.0, false}, {2.0 - 5e-9, false}, {2.0 - 2e-8, true}, {1.5, true}, {2.5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offer);
        g.queue_->clear();
        mesh.property(g.vp_source_window_, v).reset();
        g.SetVertexWindow(v, 2.0);
        const int id = mesh.property(g.vp_source_window_, v)->id;
        g.OfferVertexDistance(v, c.offer);
        const auto& window = mesh.property(g.vp_source_window_, v);
        EXPECT_EQ(c.taken ? c.offer : 2.0, window->sigma);
        EXPECT_EQ(c.taken, window->id != id);
        // The vertex window is queued once, by its current key.
        EXPECT_EQ(1u, g.queue_->size());
        EXPECT_TRUE(g.IsQueued(*window));
    }
}

TEST_F(GeodesicVertexDistanceTest, ShortWindowsAverageNeighboursAndUnreachedVerticesStayMissing)
{
    // Edge 0-1 (length 3) reaches both ends: 1 at vertex 0, 2 at vertex 1.
    AddPlane(0, 1, 0, 3, 1, 2);
    // Around vertex 3 the windows stop 1e-3 short of it.
    AddPlane(0, 3, 0, 2.5 - 1e-3, 1, 2);
    AddPlane(1, 3, 0, 2.5 - 1e-3, 2, 3);
    // Vertex 2 has no windows on its edges.
    g.VertexDistancesFromWindows();
    EXPECT_DOUBLE_EQ(1, DistanceOf(0));
    EXPECT_DOUBLE_EQ(2, DistanceOf(1));
    EXPECT_DOUBLE_EQ(1.5, DistanceOf(3));
    EXPECT_EQ(1e308, DistanceOf(2));

    // An excluded neighbour gives nothing to the mean.
    mesh.property(g.vdata_, Mesh::VertexHandle(1)).excluded = true;
    g.VertexDistancesFromWindows();
    EXPECT_DOUBLE_EQ(1, DistanceOf(3));
}

TEST_F(GeodesicVertexDistanceTest, OnlyNarrowBumpsAreRepaired)
{
    // Edge of length 3: bumps up to max(1e-4, 0.03) wide are repaired.
    for (double width : {0.02, 0.05}) {
        SCOPED_TRACE(width);
        auto& list = mesh.property(g.ep_windows_, edge);
        list.clear();
        g.queue_->clear();
        for (const auto& w : {Make(1, 0, 1, 2, 1), Make(1, 1, 1 + width, 1.5, 1.5), Make(1, 1 + width, 3, 1, 1.5)}) {
            Window copy = w;
            g.AddWindow(copy);
        }
        ASSERT_EQ(3u, list.size());
        g.RepairDistanceBumps();
        ASSERT_EQ(3u, list.size());
        const auto& middle = *std::next(list.begin());
        EXPECT_EQ(width < 0.03 ? 1.0 : 1.5, middle.d0 + middle.sigma);
    }
}
