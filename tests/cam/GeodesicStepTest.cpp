#include "CamTestSupport.h"
#include "GeodesicFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace geodesic_step_test {
using namespace geodesicfixtures;

namespace {

class GeodesicStepTest : public GeodesicEdgeTest
{
protected:
    Geodesic::WindowList& ListOf(OpenMesh::EdgeHandle e) { return mesh.property(g.ep_windows_, e); }

    // Stores the windows on the middle edge; the stored copies.
    std::vector<Window*> Store(std::vector<Window> windows)
    {
        for (auto& w : windows)
            g.AddWindow(w);
        std::vector<Window*> stored;
        for (auto& w : ListOf(edge))
            stored.push_back(&w);
        return stored;
    }
};

} // namespace

TEST_F(GeodesicStepTest, WindowAtTheBoundaryProducesNothing)
{
    // The halfedge from 2 to 0 is inside; across it lies the boundary.
    const auto inside = mesh.find_halfedge(Mesh::VertexHandle(2), Mesh::VertexHandle(0));
    ASSERT_TRUE(mesh.is_boundary(mesh.opposite_halfedge_handle(inside)));
    Window w(g.windowCounter_++, 0, 0, 2.5, 2, 2, 0, inside);
    const int counter = g.windowCounter_;
    g.PropagateAcrossFace(w);
    EXPECT_EQ(counter, g.windowCounter_);
    for (auto e : mesh.edges())
        EXPECT_TRUE(ListOf(e).empty());
}

TEST_F(GeodesicStepTest, RaysStraddlingTheFarVertexGiveTwoWindowsMeetingThere)
{
    // A source 1 above the middle of the edge; the far vertex V lies 2
    // below it, so V is 3 away and the edge ends sqrt(1.5^2 + 1).
    auto stored = Store({FromSource(0, 3, 1.5, 1)});
    g.PropagateAcrossFace(*stored.front());
    const auto h = h0;
    const auto far = mesh.to_vertex_handle(mesh.next_halfedge_handle(h));
    for (auto side : {mesh.next_halfedge_handle(h), mesh.prev_halfedge_handle(h)}) {
        const auto e = mesh.edge_handle(side);
        ASSERT_EQ(1u, ListOf(e).size());
        const Window& w = ListOf(e).front();
        EXPECT_NEAR(0, w.b0, 1e-12);
        EXPECT_NEAR(2.5, w.b1, 1e-12);
        const double atV = ParameterOf(mesh, g, e, far);
        EXPECT_NEAR(3, g.DistanceAtParameter(w, atV), 1e-12);
        EXPECT_NEAR(std::hypot(1.5, 1.0), g.DistanceAtParameter(w, 2.5 - atV), 1e-12);
    }
}

TEST_F(GeodesicStepTest, GapClosingMovesTheNearEndToTheNeighbourAndTheFarEndLittle)
{
    struct Case
    {
        const char* name;
        std::vector<Window> windows;
        int index;   // of the window whose gaps are closed
        double b0, b1;
    } cases[] = {
        // The distance grows to the right: the right end moves 1e-5 at most.
        {"ends 4e-6 before the edge end", {FromSource(1, 3 - 4e-6, 0.5, 1)}, 0, 1, 3},
        {"gap of 0.5 on both sides, growing right",
         {FromSource(0, 1, 0.5, 1), FromSource(1.5, 2, 0.5, 1), FromSource(2.5, 3, 0.5, 1)},
         1,
         1,
         2 + 1e-5},
        {"gap of 0.5 on both sides, growing left",
         {FromSource(0, 1, 2.5, 1), FromSource(1.5, 2, 2.5, 1), FromSource(2.5, 3, 2.5, 1)},
         1,
         1.5 - 1e-5,
         2.5},
        // A sliver within the reach of an edge end held by a window that is
        // farther there goes back to the nearer window; a nearer one stays.
        {"farther sliver at the start", {FromSource(0, 6e-6, 0.5, 1, 0.01), FromSource(6e-6, 2, 0.5, 1)}, 1, 0, 2},
        {"farther sliver at the end", {FromSource(1, 3 - 6e-6, 2.5, 1), FromSource(3 - 6e-6, 3, 2.5, 1, 0.01)}, 0, 1,
         3},
        {"nearer sliver at the start", {FromSource(0, 6e-6, 0, 0.5), FromSource(6e-6, 2, 0.5, 1)}, 1, 6e-6, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListOf(edge).clear();
        g.queue_->clear();
        auto stored = Store(c.windows);
        Window& w = *stored[std::size_t(c.index)];
        const Window before = w;
        g.CloseGapsToNeighbours(w);
        EXPECT_DOUBLE_EQ(c.b0, w.b0);
        EXPECT_DOUBLE_EQ(c.b1, w.b1);
        // The end distances follow the window's own pseudo-source.
        EXPECT_NEAR(g.WindowDistance(before, c.b0), w.d0, 1e-12);
        EXPECT_NEAR(g.WindowDistance(before, c.b1), w.d1, 1e-12);
        // No other window is left over the range the window now holds.
        for (const auto& other : ListOf(edge))
            if (&other != &w)
                EXPECT_TRUE(other.b1 <= w.b0 || other.b0 >= w.b1);
    }
}

TEST_F(GeodesicStepTest, MergeStandsOnlyWithinItsLimits)
{
    struct Case
    {
        const char* name;
        Window left, right;
        bool repair;
        bool merges;
    } cases[] = {
        {"one pseudo-source", FromSource(0, 1, 1, 1), FromSource(1, 2.5, 1, 1), false, true},
        {"one pseudo-source, other halfedge", FromSource(0, 1, 1, 1),
         Make(0, 1, 2.5, std::hypot(0.0, 1.0), std::hypot(1.5, 1.0), 0, true), false, false},
        // Both outer ends 1.5 away from a source above the middle.
        {"equal outer distances", FromSource(0, 1.5, 1.5, 1), FromSource(1.5, 3, 1.5, 1), false, false},
        // A pseudo-source with sigma >= 0 cannot give these end distances.
        {"would need a negative sigma", FromSource(0, 1.5, 0.5, 1), FromSource(1.5, 3, 2.5, 1, 0.5), false, false},
        // Two nearby pseudo-sources: a merge 3.9e-3 off, within the relative
        // tolerance, but at least 1e-4 off, which repair mode refuses.
        {"nearby sources", FromSource(0, 1.5, 2.541, 1.978), FromSource(1.5, 3, 2.549, 1.971), false, true},
        {"nearby sources, repair mode", FromSource(0, 1.5, 2.541, 1.978), FromSource(1.5, 3, 2.549, 1.971), true,
         false},
    };
    g.mergeTolerance_ = 0.5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g.repairMode_ = false;
        ListOf(edge).clear();
        g.queue_->clear();
        auto stored = Store({c.left, c.right});
        ASSERT_EQ(2u, stored.size());
        g.repairMode_ = c.repair;
        // As in a step: the window has left the queue.
        g.Unqueue(*stored[0]);
        const Window left = *stored[0];
        g.MergeWithNeighbours(*stored[0]);
        const auto& list = ListOf(edge);
        ASSERT_EQ(c.merges ? 1u : 2u, list.size());
        if (c.merges) {
            EXPECT_EQ(c.left.b0, list.front().b0);
            EXPECT_EQ(c.right.b1, list.front().b1);
            EXPECT_TRUE(g.queue_->empty());
        } else {
            EXPECT_EQ(left.b1, list.front().b1);
            EXPECT_EQ(left.d0, list.front().d0);
            EXPECT_EQ(left.sigma, list.front().sigma);
            EXPECT_EQ(1u, g.queue_->size());
        }
    }
}

TEST_F(GeodesicStepTest, MergeErrorMustStayBelowATenthOfTheTolerance)
{
    // Two nearby pseudo-sources; a loose tolerance lets them merge and
    // tells the relative error of that merge.
    const Window left = FromSource(0, 1.5, 2.541, 1.978);
    const Window right = FromSource(1.5, 3, 2.549, 1.971);
    g.mergeTolerance_ = 0.5;
    Window probe = left;
    ASSERT_TRUE(g.MergeWindows(probe, right));
    const double relative = probe.mergeError / g.DistanceAtParameter(probe, 1.5);
    ASSERT_GT(relative, 0);
    // Below the tolerance but not below a tenth of it: refused.
    g.mergeTolerance_ = 3 * relative;
    Window refused = left;
    EXPECT_FALSE(g.MergeWindows(refused, right));
    EXPECT_EQ(left.b1, refused.b1);
    EXPECT_EQ(0, refused.mergeError);
    g.mergeTolerance_ = 30 * relative;
    Window merged = left;
    EXPECT_TRUE(g.MergeWindows(merged, right));
}

TEST_F(GeodesicStepTest, MergeOfOnePseudoSourceAddsNoError)
{
    g.mergeTolerance_ = 1e-6;
    Window w = FromSource(0, 1, 1, 1);
    EXPECT_TRUE(g.MergeWindows(w, FromSource(1, 2.5, 1, 1)));
    EXPECT_NEAR(0, w.mergeError, 1e-12);
    EXPECT_NEAR(0, w.sigma, 1e-12);
    // Without a tolerance nothing merges away from the sources.
    g.mergeTolerance_ = 0;
    Window again = FromSource(0, 1, 1, 1);
    EXPECT_FALSE(g.MergeWindows(again, FromSource(1, 2.5, 1, 1)));
}

TEST(GeodesicRun, EqualDistancesAreTakenInTheOrderTheyWereMade)
{
    // Vertex windows at 2 and 3 with the same distance: the one made first
    // becomes a point source first, so its windows get the smaller ids.
    for (bool twoFirst : {false, true}) {
        SCOPED_TRACE(twoFirst);
        Mesh mesh = Diamond();
        double zero = 0;
        Geodesic g(&mesh, 1.0, false, zero, zero);
        g.SetVertexWindow(Mesh::VertexHandle(twoFirst ? 2 : 3), 5);
        g.SetVertexWindow(Mesh::VertexHandle(twoFirst ? 3 : 2), 5);
        g.Propagate(0);
        const auto smallestId = [&](int apex) {
            int id = 1 << 30;
            for (int other : {0, 1})
                for (const auto& w : mesh.property(g.ep_windows_, EdgeBetween(mesh, apex, other)))
                    id = std::min(id, w.id);
            return id;
        };
        EXPECT_EQ(twoFirst, smallestId(2) < smallestId(3));
    }
}

TEST(GeodesicRun, LoopGivesUpWithAClearErrorPastItsBound)
{
    Mesh mesh = Grid(3);
    double zero = 0;
    Geodesic g(&mesh, 1.0, false, zero, zero);
    g.stepLimitPerEdge_ = 0;
    g.SetSourceVertices(std::vector<bool>{true});
    EXPECT_THROW(g.Propagate(0), std::runtime_error);
    EXPECT_NE(std::string::npos,
              MessageOf([&] { g.RunPropagationLoop(); }).find("PROPAGATION_STEP_LIMIT_EXCEEDED"));
}

TEST_F(GeodesicStepTest, TouchingWindowsWithSpreadingRaysLeaveAGapThatIsFilled)
{
    // Two windows meeting at the middle of the edge at the same distance
    // sqrt(1.25); the left one's source lies right of the junction and the
    // right one's left of it, so their rays there spread apart.
    struct Case
    {
        const char* name;
        double leftSourceX, rightSourceX;
        bool gap;
    } cases[] = {{"spreading rays", 2, 1, true}, {"one source", 1, 1, false}};
    const double junctionDistance = std::hypot(0.5, 1.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto e : mesh.edges())
            ListOf(e).clear();
        g.queue_->clear();
        auto stored = Store({FromSource(0, 1.5, c.leftSourceX, 1), FromSource(1.5, 3, c.rightSourceX, 1)});
        ASSERT_EQ(2u, stored.size());
        Window& w = *stored[1];
        g.Unqueue(w);
        const auto face = g.UnfoldFace(h0);
        const auto rays = g.WindowRays(w, face.x2, face.y2);
        Geodesic::Gap gap;
        ASSERT_EQ(c.gap, g.GapCheck(w, rays.c0.dir.x, rays.c1.dir.x, face.x2, face.y2, gap));
        if (!c.gap)
            continue;
        EXPECT_EQ(1.5, gap.leftB1);
        EXPECT_EQ(1.5, gap.rightB0);
        const int before = g.windowCounter_;
        g.PropagateAcrossFace(w);
        // The gap windows spread from the junction (1.5, 0, 0) with sigma
        // the distance there; both their ends keep to it.
        int gapWindows = 0;
        for (auto side : {mesh.next_halfedge_handle(h0), mesh.prev_halfedge_handle(h0)}) {
            const auto e = mesh.edge_handle(side);
            const auto p0 = mesh.point(mesh.to_vertex_handle(mesh.halfedge_handle(e, 0)));
            const auto p1 = mesh.point(mesh.to_vertex_handle(mesh.halfedge_handle(e, 1)));
            for (const auto& x : ListOf(e)) {
                if (x.id < before || std::abs(x.sigma - junctionDistance) > 1e-12)
                    continue;
                ++gapWindows;
                for (double t : {x.b0, x.b1}) {
                    const auto at = p0 + (p1 - p0) * (t / g.EdgeLengthOf(e));
                    EXPECT_NEAR(junctionDistance + (at - Mesh::Point(1.5, 0, 0)).norm(), g.DistanceAtParameter(x, t),
                                1e-9);
                }
            }
        }
        EXPECT_EQ(2, gapWindows);
    }
}
TEST_F(GeodesicStepTest, TouchingWindowsNeedRaysSpreadByMoreThanTheTolerance)
{
    const auto face = g.UnfoldFace(h0);
    struct Case
    {
        double leftEnd;  // the right window starts at 1.5
        double spread;   // rightDirX - leftDirX
        bool gap;
    } cases[] = {{1.5, 0, false}, {1.5, 5e-5, false}, {1.5, 1e-4, false}, {1.5, 2e-4, true}, {1.4, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "left end " << c.leftEnd << ", spread " << c.spread);
        const Window left = FromSource(0, c.leftEnd, 2, 1);
        const Window right = FromSource(1.5, 3, 1, 1);
        // Both directions given, so neither window needs to be queued.
        const double rightDirX = 0.3;
        const double leftDirX = rightDirX - c.spread;
        Geodesic::Gap gap;
        EXPECT_EQ(c.gap, g.GapTest(left, right, &leftDirX, &rightDirX, face.x2, face.y2, gap));
    }
}
} // namespace geodesic_step_test
