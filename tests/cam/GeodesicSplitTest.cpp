/*
 * Checks how a mesh edge is split and how the distance windows stored on it move to the two
 * halves, then how whole meshes are refined and repaired on top of that. The fixture tests put
 * windows straight onto one edge, call SplitEdge and TransferWindowsToSplitEdges, and compare
 * distances at the same points before and after. The later tests build flat meshes, where the
 * exact distance is known, prepare sources and inside flags, and run either the refinement passes
 * or a single split followed by flips and repropagation. Flat geometry lets results be compared
 * with plain Euclidean distances.
 */
#include "GeodesicFixtures.h"

#include "geodesic/GeodesicProcessing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

using namespace geodesicfixtures;

namespace {

// SplitWith must run before ExpectSameField, because it records the windows, the edge frame and
// the face corners that the comparison reads. It appends to sideVertex without clearing it, so one
// call per test keeps the side check strict.
class GeodesicSplitTest : public GeodesicEdgeTest
{
protected:
    void SetUp() override { g.ResetPropagation(); }

    // The reference points into mesh property storage, which can be reallocated when a split adds
    // edges. Fetch it again after a split instead of holding on to it.
    Geodesic::WindowList& Own(OpenMesh::EdgeHandle e) { return mesh.property(g.ep_windows_, e); }

    // Splits the middle edge at its midpoint with the given windows on it
    // and checks that the field along the edge is unchanged.
    Geodesic::SplitHandles SplitWith(const std::vector<Window>& windows)
    {
        // Written straight to the list, not through AddWindow, so the windows stand exactly as
        // given, with no trimming against each other and no queueing.
        Own(edge).assign(windows.begin(), windows.end());
        original = windows;
        // Parameter 0 of the edge lies at the vertex h0 points to. The frame and the side vertices
        // are read before the split, since splitting changes what these halfedges point to and
        // what follows them.
        oldEnd = mesh.point(mesh.to_vertex_handle(h0));
        along = (mesh.point(mesh.to_vertex_handle(h1)) - oldEnd).normalized();
        for (const Window& w : windows)
            sideVertex.push_back(mesh.to_vertex_handle(mesh.next_halfedge_handle(w.halfedge)));
        Geodesic::SplitHandles split;
        Geodesic::Halfedges halfedges;
        // Taken before the split, so that edges with this index or higher are the ones the split
        // added.
        const std::size_t count = mesh.n_edges();
        g.SplitEdge(edge, Mesh::Point(1.5, 0, 0), split, halfedges);
        g.TransferWindowsToSplitEdges(edge, count, split, halfedges);
        return split;
    }

    // The original field at the old parameter agrees with the halves.
    void ExpectSameField(const Geodesic::SplitHandles& split)
    {
        // 1.49 and 1.51 bracket the split point closely, where a window cut at the wrong place or
        // handed to the wrong half would show first.
        for (double x : {0.1, 0.7, 1.2, 1.49, 1.51, 2.0, 2.9}) {
            const Mesh::Point p = oldEnd + along * x;
            const auto half = x < 1.5 ? split.e0 : split.e1;
            // Each half measures from the end of its own halfedge 0, which may be either end. For
            // x = 2.0 the point is 0.5 past the split, so xNew is 0.5 if the half starts at the
            // new vertex and 1.0 if it starts at the old one.
            const double xNew = (p - mesh.point(mesh.to_vertex_handle(mesh.halfedge_handle(half, 0)))).norm();
            double expected = -1;
            // Takes the first window that reaches x, so the windows passed to SplitWith must be in
            // ascending order along the edge.
            for (const Window& w : original)
                if (w.b1 >= x) {
                    expected = g.DistanceAtParameter(w, x);
                    break;
                }
            EXPECT_NEAR(g.GetDistanceOnEdge2(half, xNew), expected, 1e-9) << x;
        }
        for (auto half : {split.e0, split.e1}) {
            const auto& list = Own(half);
            EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                                       [](const Window& a, const Window& b) { return a.b0 < b.b0; }));
            for (const Window& w : list) {
                EXPECT_GE(w.b0, 0);
                EXPECT_LE(w.b1, g.EdgeLengthOf(half) + 1e-12);
                // The pseudo-source stays on the side it was on.
                const auto third = mesh.to_vertex_handle(mesh.next_halfedge_handle(w.halfedge));
                EXPECT_NE(std::find(sideVertex.begin(), sideVertex.end(), third), sideVertex.end());
            }
        }
    }

    // Copies of the windows before the split, still in the parameter of the whole edge.
    std::vector<Window> original;
    // Third corners of the faces the original windows refer to, one entry per window; these
    // vertices survive the split.
    std::vector<OpenMesh::VertexHandle> sideVertex;
    Mesh::Point oldEnd;
    Mesh::Point along;
};

} // namespace

TEST_F(GeodesicSplitTest, WindowEndingAtSplitPointIsNotDuplicated)
{
    // The two windows disagree at 1.5: this one gives hypot(1, 1) = 1.414, the right one
    // hypot(0.5, 1.2) = 1.3.
    const Window left = FromSource(0, 1.5, 0.5, 1);
    const Window right = FromSource(1.5, 3, 2, 1.2);
    const auto split = SplitWith({left, right});
    ASSERT_EQ(Own(split.e0).size(), 1u);
    ASSERT_EQ(Own(split.e1).size(), 1u);
    EXPECT_EQ(Own(split.e0).front().id, left.id);
    EXPECT_EQ(Own(split.e1).front().id, right.id);
    ExpectSameField(split);
    // The new vertex is reached with the distance at the split point.
    const auto& vertexWindow = mesh.property(g.vp_source_window_, split.newVertex);
    ASSERT_TRUE(vertexWindow);
    // Expects 1.414 from the left window although the right one is nearer at that point, so this
    // pins down which window supplies the new vertex.
    EXPECT_NEAR(vertexWindow->sigma, g.DistanceAtParameter(left, 1.5), 1e-12);
    EXPECT_EQ(mesh.to_vertex_handle(vertexWindow->halfedge), split.newVertex);
}

TEST_F(GeodesicSplitTest, StraddlingWindowLandsInBothListsWithNewId)
{
    const Window a = FromSource(0, 1, 0.5, 1);
    // Equal end distances over 1 to 3 put the source above x = 2 at height 1.5. The last argument
    // puts the window on the other halfedge, so both sides of the edge are covered by the side
    // check.
    const Window b = Make(0, 1, 3, std::hypot(1, 1.5), std::hypot(1, 1.5), 0, true);
    // The id the next created window will get. The part of b cut off into the first half must draw
    // it before anything else does, while the part in the second half keeps the id of b.
    const int counter = g.windowCounter_;
    const auto split = SplitWith({a, b});
    ASSERT_EQ(Own(split.e0).size(), 2u);
    ASSERT_EQ(Own(split.e1).size(), 1u);
    EXPECT_EQ(Own(split.e0).back().id, counter);
    EXPECT_EQ(Own(split.e1).front().id, b.id);
    ExpectSameField(split);
}

// The window stops exactly at the split, so the second half must stay empty instead of receiving a
// piece of zero length.
TEST_F(GeodesicSplitTest, LastWindowEndingAtSplitLeavesSecondListEmpty)
{
    const auto split = SplitWith({FromSource(0, 1.5, 0.5, 1)});
    EXPECT_EQ(Own(split.e0).size(), 1u);
    EXPECT_TRUE(Own(split.e1).empty());
}

TEST_F(GeodesicSplitTest, NoWindowAtSplitPointOrNoHalfedgeFails)
{
    // The window stops at 1, short of the split at 1.5, so there is nothing to cut or to take the
    // new vertex's distance from.
    Own(edge).assign({FromSource(0, 1, 0.5, 1)});
    Geodesic::SplitHandles split;
    Geodesic::Halfedges halfedges;
    const std::size_t count = mesh.n_edges();
    g.SplitEdge(edge, Mesh::Point(1.5, 0, 0), split, halfedges);
    try {
        g.TransferWindowsToSplitEdges(edge, count, split, halfedges);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "!foundSplitWindow");
    }

    g.SetVertexWindow(split.startVertex, 2.0);
    // Picks the halfedge of the edge that does not end at the start vertex; the two run in
    // opposite directions, so at most one can. With no replacement offered, repointing has to
    // throw.
    mesh.property(g.vp_source_window_, split.startVertex)->halfedge = h0;
    if (mesh.to_vertex_handle(h0) == split.startVertex)
        mesh.property(g.vp_source_window_, split.startVertex)->halfedge = h1;
    try {
        g.RepointVertexWindow({}, split.startVertex);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "!foundNewHalfedge");
    }
}

TEST_F(GeodesicSplitTest, ListEndsSnapOnlyWithinTolerance)
{
    // A start of 1e-17 counts as the edge end and becomes 0, while 1e-10 is a real offset and
    // stays. The far end, 1e-13 short, snaps to 3 in both cases.
    for (double start : {1e-17, 1e-10}) {
        Geodesic::WindowList list{FromSource(start, 3 - 1e-13, 1, 1)};
        g.SnapListEnds(3, list);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list.front().b0, start == 1e-17 ? 0 : start);
        EXPECT_EQ(list.front().b1, 3);
        // The end distance must move with the end: with the source at (1, 1), a start snapped to 0
        // gives hypot(1, 1) = 1.414.
        EXPECT_NEAR(list.front().d0, std::hypot(1 - list.front().b0, 1), 1e-12);
    }
}

TEST_F(GeodesicSplitTest, QueuedWindowsSurvivePropertyGrowth)
{
    Window w = FromSource(0, 3, 1, 1);
    g.AddWindow(w);
    // The queue holds pointers to stored windows, so a window must keep its address even when the
    // list that owns it is relocated.
    const Window* stored = &Own(edge).front();
    ASSERT_EQ(*g.queue_->begin(), stored);
    // Many splits grow every edge property several times over.
    for (int i = 0; i < 200; ++i) {
        // No windows are transferred in this loop, so mesh growth is what the address check
        // exercises.
        const auto e = mesh.edge_handle(int(mesh.n_edges()) - 1);
        Geodesic::SplitHandles split;
        Geodesic::Halfedges halfedges;
        g.SplitEdge(e, mesh.calc_edge_midpoint(e), split, halfedges);
    }
    EXPECT_EQ(*g.queue_->begin(), stored);
    EXPECT_EQ(g.queue_->size(), 1u);
    EXPECT_EQ(stored->b1, 3);
}

namespace {

// A flat strip of long triangles (4 by 1) around the source segment from
// (0, 0) to (8, 0); the strip runs on to x = 16, where the field turns
// round the segment's end.
struct Strip
{
    Mesh mesh;
    std::vector<int> sources;
    // Five columns at x = 0, 4, ..., 16 and nine rows at y = -4 to 4 give 45 vertices.
    int columns = 5;
    int rows = 9;

    Strip()
    {
        std::vector<Mesh::Point> points;
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i)
                points.push_back({4.0 * i, j - 4.0, 0});
        std::vector<std::array<int, 3>> faces;
        for (int j = 0; j + 1 < rows; ++j)
            for (int i = 0; i + 1 < columns; ++i) {
                const int a = j * columns + i;
                // Both triangles are wound counterclockwise and share the diagonal in opposite
                // directions, as a halfedge mesh requires. The first cell gives {0, 1, 6} and {0,
                // 6, 5}.
                faces.push_back({a, a + 1, a + columns + 1});
                faces.push_back({a, a + columns + 1, a + columns});
            }
        mesh = MakeMesh(points, faces);
        // Row 4 is y = 0, so the sources are vertices 20, 21 and 22 at x = 0, 4 and 8.
        for (int i = 0; i <= 2; ++i)
            sources.push_back(4 * columns + i);
    }

    static double Exact(const Mesh::Point& p)
    {
        // Clamping gives the nearest point of the segment. For (12, 3) that is x = 8, so the
        // distance is hypot(4, 3) = 5.
        const double x = std::clamp(p[0], 0.0, 8.0);
        return std::hypot(p[0] - x, p[1]);
    }
};

// Largest error of the field interpolated linearly from the vertex
// distances, over a lattice of points of the strip.
double InterpolationError(const Mesh& mesh, const Geodesic& g)
{
    double worst = 0;
    for (double x = 0.25; x < 16; x += 0.5)
        for (double y = -3.75; y < 4; y += 0.5) {
            for (auto f : mesh.faces()) {
                std::vector<Mesh::Point> p;
                std::vector<double> d;
                for (auto v : mesh.fv_range(f)) {
                    p.push_back(mesh.point(v));
                    d.push_back(mesh.property(g.vdata_, v).distance);
                }
                // Barycentric weights: l1 belongs to p[1], l2 to p[2] and the rest to p[0].
                // Dividing by the signed determinant makes them independent of the winding.
                const double det = (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[2][0] - p[0][0]) * (p[1][1] - p[0][1]);
                const double l1 = ((x - p[0][0]) * (p[2][1] - p[0][1]) - (p[2][0] - p[0][0]) * (y - p[0][1])) / det;
                const double l2 = ((p[1][0] - p[0][0]) * (y - p[0][1]) - (x - p[0][0]) * (p[1][1] - p[0][1])) / det;
                // The slack accepts points lying on a shared edge despite rounding, and the break
                // below then counts such a point once.
                if (l1 < -1e-12 || l2 < -1e-12 || l1 + l2 > 1 + 1e-12)
                    continue;
                const double value = d[0] * (1 - l1 - l2) + d[1] * l1 + d[2] * l2;
                worst = std::max(worst, std::abs(value - Strip::Exact(Mesh::Point(x, y, 0))));
                break;
            }
        }
    return worst;
}

// Sets up sources and inside flags but does not propagate; the caller does that or leaves it to
// Run. With allInside false, the strip's row at y = 4 is marked as outside.
void Prepare(Mesh& mesh, Geodesic& g, const std::vector<int>& sources, bool allInside = true)
{
    g.ResetPropagation();
    g.SetSourceVertices(MaskOf(mesh, sources));
    for (auto v : mesh.vertices())
        mesh.property(g.vdata_, v).inside = allInside || mesh.point(v)[1] < 3.5;
}

// Compares coordinates exactly, which works for vertices that refinement leaves in place. Visiting
// every halfedge finds the edge in either direction.
bool Connected(const Mesh& mesh, const Mesh::Point& a, const Mesh::Point& b)
{
    for (auto h : mesh.halfedges())
        if (mesh.point(mesh.from_vertex_handle(h)) == a && mesh.point(mesh.to_vertex_handle(h)) == b)
            return true;
    return false;
}

} // namespace

TEST(GeodesicProcessingTest, RefinementSplitsInsideEdgesAndImprovesTheField)
{
    double zero = 0;
    Strip coarse;
    Geodesic plain(&coarse.mesh, 1.0, false, zero, zero);
    Prepare(coarse.mesh, plain, coarse.sources);
    plain.Propagate(0);
    plain.ComputeVertexDistances();
    // Up to x = 8 the exact distance is |y|, which is linear in each triangle, so with exact
    // vertex distances the error comes from beyond the segment's end.
    const double before = InterpolationError(coarse.mesh, plain);

    Strip strip;
    // Copied before refinement; handles taken from it below index this copy, and the refined mesh
    // is matched by position.
    const Mesh original = strip.mesh;
    Geodesic g(&strip.mesh, 1.0, false, zero, zero);
    Prepare(strip.mesh, g, strip.sources, false);
    geodesic::GeodesicProcessing processing(false, 0, g);
    processing.Run();
    // Threshold 2.0616 + 1e-12 halves while above 0.5: 3 passes.
    EXPECT_EQ(processing.Passes(), 3);
    EXPECT_GT(strip.mesh.n_vertices(), original.n_vertices());
    for (auto v : strip.mesh.vertices())
        EXPECT_LT(strip.mesh.property(g.vdata_, v).distance, 1e300) << v.idx();

    // Edges between two sources and edges to the outside row stay whole.
    for (auto h : original.halfedges()) {
        const auto a = original.from_vertex_handle(h);
        const auto b = original.to_vertex_handle(h);
        const bool bothSources = std::count(strip.sources.begin(), strip.sources.end(), a.idx()) &&
                                 std::count(strip.sources.begin(), strip.sources.end(), b.idx());
        const bool outside = original.point(a)[1] > 3.5 || original.point(b)[1] > 3.5;
        if (bothSources || outside)
            EXPECT_TRUE(Connected(strip.mesh, original.point(a), original.point(b))) << a.idx() << "-" << b.idx();
    }
    const double after = InterpolationError(strip.mesh, g);
    EXPECT_LT(after, before);
}

TEST(GeodesicProcessingTest, ShortMeshNeedsNoPassAndSeveralFieldsDoNothing)
{
    double zero = 0;
    Mesh mesh = Grid(2);
    Geodesic g(&mesh, 2.0, false, zero, zero);
    Prepare(mesh, g, {0});
    geodesic::GeodesicProcessing processing(false, 0, g);
    processing.Run();
    // The longest edge, 1.414, is already shorter than the target of 2. Run must still compute the
    // distances, as the check at vertex 8, point (2, 2), shows.
    EXPECT_EQ(processing.Passes(), 0);
    EXPECT_EQ(mesh.n_vertices(), 9u);
    EXPECT_NEAR(mesh.property(g.vdata_, mesh.vertex_handle(8)).distance, std::sqrt(8.0), 1e-9);

    Mesh other = Grid(3);
    Geodesic g2(&other, 0.1, false, zero, zero);
    Prepare(other, g2, {0});
    // The first argument makes Run return without work: even with a target of 0.1 no vertex is
    // added, and the distances keep the unreached value 1e308.
    geodesic::GeodesicProcessing several(true, 0, g2);
    several.Run();
    EXPECT_EQ(other.n_vertices(), 16u);
    for (auto v : other.vertices())
        EXPECT_EQ(other.property(g2.vdata_, v).distance, 1e308);
    EXPECT_THROW(several.CollectSplitEdges({&g2, nullptr}, {}, 1.0), std::runtime_error);
}

TEST(GeodesicProcessingTest, TargetLengthMustBePositiveAndFinite)
{
    double zero = 0;
    // NaN compares false with everything, so a plain test for "not above zero" written as target
    // <= 0 would let it through.
    for (double target : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        Mesh mesh = Grid(2);
        Geodesic g(&mesh, target, false, zero, zero);
        Prepare(mesh, g, {0});
        geodesic::GeodesicProcessing processing(false, 0, g);
        EXPECT_THROW(processing.Run(), std::invalid_argument) << target;
        // The bad target must be refused before the first split, leaving the mesh as it was.
        EXPECT_EQ(mesh.n_vertices(), 9u);
    }
}

TEST(GeodesicProcessingTest, RightAngleSourceTurnIsACorner)
{
    double zero = 0;
    Mesh mesh = Grid(4);
    Geodesic g(&mesh, 1.0, false, zero, zero);
    const auto at = [](int i, int j) { return j * 5 + i; };
    struct Case
    {
        // The turning path goes from (2, 2) down to (2, 1). Going up to (2, 3) would also select
        // the diagonal (1, 2)-(2, 3), because edges between two masked vertices become sources.
        std::vector<int> path;
        std::vector<int> corners;
    } cases[] = {{{at(0, 2), at(1, 2), at(2, 2), at(3, 2), at(4, 2)}, {}},
                 {{at(0, 2), at(1, 2), at(2, 2), at(2, 1), at(2, 0)}, {at(2, 2)}}};
    for (const Case& c : cases) {
        g.ResetPropagation();
        g.SetSourceVertices(MaskOf(mesh, c.path));
        std::set<OpenMesh::VertexHandle> corners;
        g.CornerVertices(corners);
        std::vector<int> got;
        for (auto v : corners)
            got.push_back(v.idx());
        EXPECT_EQ(got, c.corners);
    }
}

TEST(GeodesicRepairTest, RepropagationFillsTheNewEdgesAndKeepsTheRest)
{
    double zero = 0;
    Mesh mesh = Grid(4);
    Geodesic g(&mesh, 0.5, false, zero, zero);
    Prepare(mesh, g, {0});
    g.Propagate(0);
    const Mesh::Point source = mesh.point(mesh.vertex_handle(0));
    // A far edge, away from the split.
    const auto far = EdgeBetween(mesh, 23, 24).is_valid() ? EdgeBetween(mesh, 23, 24) : EdgeBetween(mesh, 24, 23);
    std::vector<std::pair<int, double>> farBefore;
    // The id is recorded along with the end, so a window that was rebuilt with the same extent
    // would still be noticed.
    for (const Window& w : mesh.property(g.ep_windows_, far))
        farBefore.emplace_back(w.id, w.b1);

    const auto diagonal = EdgeBetween(mesh, 6, 12).is_valid() ? EdgeBetween(mesh, 6, 12) : EdgeBetween(mesh, 12, 6);
    const std::size_t firstNew = mesh.n_edges();
    Geodesic::SplitHandles split;
    Geodesic::Halfedges halfedges;
    g.SplitEdge(diagonal, mesh.calc_edge_midpoint(diagonal), split, halfedges);
    g.TransferWindowsToSplitEdges(diagonal, firstNew, split, halfedges);
    // The two halves already carry transferred windows, so they are excluded from flipping and
    // from being refilled.
    const std::set<OpenMesh::EdgeHandle> kept{split.e0, split.e1};
    g.FlipNewEdges(firstNew, kept);
    g.RepropagateAfterSplits(firstNew, kept);

    EXPECT_FALSE(g.repairMode_);
    // Splitting an inner edge adds three edges. One is a half, which is kept, so the two cross
    // edges remain: 3 - 1 = 2.
    EXPECT_EQ(g.repairEdges_.size(), mesh.n_edges() - firstNew - 1);
    for (auto e : g.repairEdges_) {
        EXPECT_FALSE(kept.count(e));
        const auto h0 = mesh.halfedge_handle(e, 0);
        const auto origin = mesh.point(mesh.to_vertex_handle(h0));
        const auto dir = (mesh.point(mesh.from_vertex_handle(h0)) - origin).normalized();
        // From the midpoint (1.5, 1.5) to the corner (2, 1) is 0.707, so samples up to 0.6 stay on
        // the edge.
        for (double x : {0.1, 0.3, 0.6}) {
            const Mesh::Point p = origin + dir * x;
            EXPECT_NEAR(g.GetDistanceOnEdge2(e, x), (p - source).norm(), 1e-9) << e.idx();
        }
    }
    std::vector<std::pair<int, double>> farAfter;
    for (const Window& w : mesh.property(g.ep_windows_, far))
        farAfter.emplace_back(w.id, w.b1);
    EXPECT_EQ(farAfter, farBefore);
    g.ComputeVertexDistances();
    EXPECT_NEAR(mesh.property(g.vdata_, split.newVertex).distance, (mesh.point(split.newVertex) - source).norm(), 1e-9);
}

TEST_F(GeodesicSplitTest, SplitNeedFollowsCornersAndTurningField)
{
    const std::set<OpenMesh::VertexHandle> none;
    const std::set<OpenMesh::VertexHandle> corner{mesh.to_vertex_handle(h0)};
    // No windows: only a corner asks for a split, and only above the threshold.
    EXPECT_FALSE(g.IsSplitNeeded(edge, 1.0, none));
    EXPECT_TRUE(g.IsSplitNeeded(edge, 1.0, corner));
    // The edge is exactly 3 long, so a threshold of 3 refuses it: the length must exceed the
    // threshold, not just match it.
    EXPECT_FALSE(g.IsSplitNeeded(edge, 3.0, corner));

    // One source seen along the whole edge: the field hardly turns.
    Own(edge).assign({FromSource(0, 3, 1.5, 20)});
    EXPECT_FALSE(g.IsSplitNeeded(edge, 1.0, none));
    // Two sources meeting in the middle: the field turns by 74 degrees.
    Own(edge).assign({FromSource(0, 1.5, 0.75, 1), FromSource(1.5, 3, 2.25, 1)});
    // The sources stand 0.75 in from each end at height 1, so the direction leans atan(0.75) =
    // 36.9 degrees outward at either end, 73.7 in total. A wide turn still does not override the
    // length threshold, as the next check shows.
    EXPECT_TRUE(g.IsSplitNeeded(edge, 1.0, none));
    EXPECT_FALSE(g.IsSplitNeeded(edge, 3.0, none));
}

TEST(GeodesicFlipTest, FlipChecksRefuseBoundaryAndDegenerateEdges)
{
    double zero = 0;
    // Apex height 1: the cross edge (2) is shorter than the middle one (3);
    // height 2: it is longer (4).
    for (double height : {1.0, 2.0}) {
        Mesh diamond = MakeMesh({{0, 0, 0}, {3, 0, 0}, {1.5, height, 0}, {1.5, -height, 0}}, {{0, 1, 2}, {0, 3, 1}});
        Geodesic g(&diamond, 1.0, false, zero, zero);
        g.ComputeEdgeLengths();
        const auto middle = EdgeBetween(diamond, 0, 1);
        EXPECT_EQ(g.IsFlipShorter(middle), height == 1.0);
        // Both opposite corners project inside the edge.
        EXPECT_TRUE(g.AreBaseAnglesAcute(middle));
        const auto side = EdgeBetween(diamond, 1, 2).is_valid() ? EdgeBetween(diamond, 1, 2) : EdgeBetween(diamond, 2, 1);
        // A boundary edge has one face, so there is no opposite corner to flip to and both checks
        // must answer false.
        EXPECT_FALSE(g.IsFlipShorter(side));
        EXPECT_FALSE(g.AreBaseAnglesAcute(side));
    }

    // Vertices 0 and 1 coincide, so the edge between them has no direction to project the corners
    // on; the check must throw instead of returning an answer.
    Mesh collapsed = MakeMesh({{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {1, -1, 0}}, {{0, 1, 2}, {0, 3, 1}});
    Geodesic c(&collapsed, 1.0, false, zero, zero);
    try {
        c.AreBaseAnglesAcute(EdgeBetween(collapsed, 0, 1));
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Produced degenerate edge.");
    }
}
