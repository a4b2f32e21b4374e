/*
 * Tests the closest point on a single triangle and the tree that searches many of them. Triangle
 * results are checked against hand-picked regions and a second distance routine, then on
 * degenerate input and with an unusual floating-point state. The tree is inspected node by node
 * for its split rules, and its search is compared with a plain loop over the faces. Small
 * generated meshes keep face indices and coordinates predictable, so changing the numbering of a
 * fixture would break several expectations here.
 */
#include "CamTestSupport.h"
#include "CurvesOnMeshFixtures.h"

#include "OpenMeshUtils/TriangleDistance.h"
#include "OpenMeshUtils/TriangleTree.h"
#include "misc/FloatException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <limits>
#include <random>

namespace triangle_tree_test {
using namespace curvesfixtures;
using Triangle = mh::RegTriangle<Mesh>;

namespace {

Triangle OnlyTriangle(const Mesh& mesh)
{
    return Triangle(mesh, F(0));
}

} // namespace

TEST(TriangleTree, ClosestPointByRegion)
{
    // A right triangle with legs of 2 in the plane z = 0. Its slanted edge is x + y = 2, so the
    // query (2, 2, 0) drops onto (1, 1, 0).
    const Mesh mesh = MakeMesh({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0, 1, 2}});
    const Triangle triangle = OnlyTriangle(mesh);
    struct Case
    {
        const char* region;
        P query;
        P expected;
    } cases[] = {
        {"interior, above", {0.5, 0.5, 3}, {0.5, 0.5, 0}},
        {"corner 0", {-1, -1, 1}, {0, 0, 0}},
        {"corner 1", {3, -1, 0}, {2, 0, 0}},
        {"corner 2", {-1, 3, 0}, {0, 2, 0}},
        {"edge 0-1", {1, -1, 0}, {1, 0, 0}},
        {"edge 0-2", {-1, 1, 0}, {0, 1, 0}},
        {"edge 1-2", {2, 2, 0}, {1, 1, 0}},
        {"on an edge", {1, 0, 0}, {1, 0, 0}},
        {"on a corner", {0, 2, 0}, {0, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        P closest;
        ASSERT_TRUE(triangle.ClosestPoint(c.query, closest));
        EXPECT_NEAR((closest - c.expected).norm(), 0, 1e-15);
        // Starts as false so that the check below passes only if Distance really sets the flag.
        bool ok = false;
        EXPECT_NEAR(triangle.Distance(c.query, &ok), (c.expected - c.query).norm(), 1e-15);
        EXPECT_TRUE(ok);
    }
}

TEST(TriangleTree, ClosestPointAgreesWithTheRegionFreeDistance)
{
    // The triangle is tilted against all axes, so an error in one coordinate cannot hide as it
    // could in a flat one.
    const Mesh mesh = MakeMesh({{0.3, -0.2, 0.1}, {2.1, 0.4, -0.5}, {-0.4, 1.7, 0.8}}, {{0, 1, 2}});
    const Triangle triangle = OnlyTriangle(mesh);
    // A fixed seed makes the engine repeat its sequence on each run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-3, 3);
    for (int i = 0; i < 2000; ++i) {
        const P p(coordinate(random), coordinate(random), coordinate(random));
        P closest;
        ASSERT_TRUE(triangle.ClosestPoint(p, closest));
        const double expected = OpenMeshUtils::SquaredDistanceToTriangle(p, triangle.corners[0], triangle.corners[1],
                                                                         triangle.corners[2]);
        // The reference routine returns a squared distance, hence sqrnorm and not norm.
        EXPECT_NEAR((closest - p).sqrnorm(), expected, 1e-12);
    }
}

TEST(TriangleTree, DegenerateInteriorFailsAndTheTreeFindsNothing)
{
    // The three corners lie on one line, so the triangle has no area and no normal.
    const Mesh mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}});
    const Triangle triangle = OnlyTriangle(mesh);
    P closest(7, 7, 7);
    EXPECT_FALSE(triangle.ClosestPoint({1, 0, 0}, closest));
    // On failure the output point keeps its old value, so callers must look at the return value
    // before using it.
    EXPECT_EQ(closest, P(7, 7, 7));
    bool ok = true;
    // A failed Distance also returns 0, which looks like a direct hit; only the flag tells the two
    // apart.
    EXPECT_EQ(triangle.Distance({1, 0, 0}, &ok), 0);
    EXPECT_FALSE(ok);

    const auto tree = mh::MakeTriangleTree(mesh, 10);
    Triangle found = triangle;
    // The only triangle yields no distance, so the search ends without a candidate and throws
    // instead of returning the triangle passed in.
    EXPECT_EQ(MessageOf([&] { tree->FindNearest({1, 0, 0}, found); }), "itemPtr is not correctly set.");
    EXPECT_THROW(tree->FindNearest({1, 0, 0}, found), std::logic_error);
}

TEST(TriangleTree, CornersThatAreNoNumbersLeaveNoAxisToSplit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<P> points;
    // Three faces are needed to get as far as choosing an axis, since two triangles stay together
    // in one leaf. Comparisons with NaN are false, so no extent can come out as the longest.
    for (int i = 0; i < 9; ++i)
        points.emplace_back(nan, nan, nan);
    const Mesh mesh = MakeMesh(points, {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}});
    EXPECT_EQ(MessageOf([&] { mh::MakeTriangleTree(mesh, 10); }), "Geodesic maxAxis undefined");
}

TEST(TriangleTree, ClosestPointKeepsTheCallersFloatingPointState)
{
    const Mesh good = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    const Mesh degenerate = MakeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}});
    // Sets up a state that differs from the default in three ways: overflow unmasked, rounding
    // upward and the inexact flag already raised. ClosestPoint must hand back all three, on
    // success and on failure.
    misc::SetFloatControl(misc::FloatMaskAll & ~misc::FloatMaskOverflow);
    std::fesetround(FE_UPWARD);
    std::feraiseexcept(FE_INEXACT);
    const std::uint32_t control = misc::GetFloatControl();
    P closest;
    EXPECT_TRUE(OnlyTriangle(good).ClosestPoint({0.2, 0.2, 1}, closest));
    EXPECT_FALSE(OnlyTriangle(degenerate).ClosestPoint({1, 0, 0}, closest));
    // The state is read into locals before the control word is changed below, so the comparisons
    // see what the two calls left behind.
    const std::uint32_t after = misc::GetFloatControl();
    const int rounding = std::fegetround();
    const int flags = std::fetestexcept(FE_ALL_EXCEPT);
    misc::SetFloatControl(misc::FloatMaskAll);
    EXPECT_EQ(after, control);
    EXPECT_EQ(rounding, FE_UPWARD);
    // Equality covers both directions: the caller's inexact flag survives, and the degenerate
    // triangle leaves no invalid or divide-by-zero flag.
    EXPECT_EQ(flags, FE_INEXACT);
}

TEST(TriangleTree, LevelForPointCount)
{
    const Mesh mesh = Strip(500); // 1000 faces
    ASSERT_EQ(mesh.n_faces(), 1000u);
    // The expected levels fit 15 + ln(points / faces), cut toward zero and held between 10 and 20.
    // With 1000 faces, 100 points give ln 0.1 = -2.3 and so 13; 2718 lies just below e times 1000
    // and stays at 15; a million would give 21 and is capped at 20.
    struct Case
    {
        std::uint64_t points;
        int level;
    } cases[] = {{0, 10}, {1000, 15}, {1000000, 20}, {100, 13}, {1, 10}, {2718, 15}, {7389, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(OpenMeshUtils::CalcLevelForPointCount(mesh, c.points), c.level);
    }
    // A mesh without faces offers no ratio and gets the lowest level.
    EXPECT_EQ(OpenMeshUtils::CalcLevelForPointCount(Mesh(), 500), 10);
}

TEST(TriangleTree, Structure)
{
    const Mesh grid = Grid(4); // 4 x 4 unit cells in z = 0
    {
        SCOPED_TRACE("depth limit 0");
        const auto tree = mh::MakeTriangleTree(grid, 0);
        ASSERT_NE(tree->Root(), nullptr);
        // With no depth allowed the root itself is the leaf and holds the whole mesh.
        EXPECT_EQ(tree->Root()->items.size(), grid.n_faces());
        EXPECT_FALSE(tree->Root()->children[0] || tree->Root()->children[1]);
    }
    {
        SCOPED_TRACE("two triangles");
        const auto tree = mh::MakeTriangleTree(Grid(1), 10);
        // Ten levels are allowed, yet two triangles are too few to be split.
        EXPECT_EQ(tree->Root()->items.size(), 2u);
    }
    {
        SCOPED_TRACE("equal x and y extents split on x at the middle");
        const auto tree = mh::MakeTriangleTree(grid, 1);
        const auto* root = tree->Root();
        // An inner node holds no items itself; they have moved to its children.
        EXPECT_TRUE(root->items.empty());
        EXPECT_EQ(root->axis, 0);
        EXPECT_EQ(root->split, 2.0);
        const auto holds = [](const auto& node, int face) {
            return std::any_of(node->items.begin(), node->items.end(),
                               [face](const Triangle* t) { return t->face.idx() == face; });
        };
        // Face 3, (1,0) (2,1) (1,1), touches x = 2 with one corner: both sides.
        EXPECT_TRUE(holds(root->children[0], 3));
        EXPECT_TRUE(holds(root->children[1], 3));
        // Face 4, (2,0) (3,0) (3,1), touches it from the other side.
        EXPECT_TRUE(holds(root->children[0], 4));
        EXPECT_TRUE(holds(root->children[1], 4));
        // Face 0 lies left of the split only.
        EXPECT_TRUE(holds(root->children[0], 0));
        EXPECT_FALSE(holds(root->children[1], 0));
        // Child boxes are cut at the split plane, not fitted to their triangles: face 3 reaches
        // from x = 1 to 2 and is in this child, whose box still begins at 2.
        EXPECT_EQ(root->children[1]->boxMin[0], 2.0);
        EXPECT_EQ(root->children[0]->boxMax[0], 2.0);
    }
    {
        SCOPED_TRACE("deleted faces get records");
        Mesh mesh = Grid(3);
        // OpenMesh only marks deleted elements, and it needs these status properties to do so.
        // Face 8 keeps its slot until garbage collection, so the records still line up with face
        // indices.
        mesh.request_vertex_status();
        mesh.request_edge_status();
        mesh.request_halfedge_status();
        mesh.request_face_status();
        mesh.delete_face(F(8), false);
        const auto tree = mh::MakeTriangleTree(mesh, 10);
        ASSERT_EQ(tree->Items().size(), 18u);
        EXPECT_EQ(tree->Items()[8].face, F(8));
    }
}

TEST(TriangleTree, OfEquallyNearTrianglesTheFirstInTheLeafOrTheNearChildWins)
{
    // Above the middle vertex of a 2 x 2 grid the six faces around it are
    // all at distance 1; one leaf holds them in face order.
    const Mesh grid = Grid(2);
    const auto tree = mh::MakeTriangleTree(grid, 0);
    // F(7) also touches the middle vertex and is just as near, so ending at F(0) shows that the
    // triangle passed in does not win ties.
    Triangle found(grid, F(7));
    tree->FindNearest(P(1, 1, 1), found);
    EXPECT_EQ(found.face, F(0));
    EXPECT_DOUBLE_EQ(found.Distance(P(1, 1, 1)), 1.0);

    // Across children the near one's wins: a point on the root's split
    // x = 2 searches the lower child first, and lies 1 from face 1 there
    // and from face 2 in the upper one.
    Mesh apart;
    // New vertices for each triangle keep the four faces unconnected.
    const auto add = [&apart](P a, P b, P c) {
        apart.add_face(apart.add_vertex(a), apart.add_vertex(b), apart.add_vertex(c));
    };
    add(P(0, 0, 0), P(0.5, 0, 0), P(0, 1, 0));
    add(P(0.5, 0, 0), P(1, 0, 0), P(1, 1, 0));
    add(P(3, 0, 0), P(3.5, 0, 0), P(3, 1, 0));
    add(P(3.5, 0, 0), P(4, 0, 0), P(4, 1, 0));
    const auto split = mh::MakeTriangleTree(apart, 5);
    // The tie depends on this split, so a different tree must stop the test before the search is
    // judged.
    ASSERT_EQ(split->Root()->axis, 0);
    ASSERT_EQ(split->Root()->split, 2.0);
    Triangle across(apart, F(3));
    split->FindNearest(P(2, 0.5, 0), across);
    EXPECT_EQ(across.face, F(1));
}

TEST(TriangleTree, NearestMatchesAllFaces)
{
    const Mesh mesh = geodesicfixtures::LPlate(12, 7);
    Mesh bumpy = mesh;
    // Waves in z turn the flat plate into a surface whose triangles face different ways.
    for (auto v : bumpy.vertices()) {
        auto p = bumpy.point(v);
        bumpy.set_point(v, {p[0], p[1], 0.3 * std::sin(p[0]) * std::cos(0.7 * p[1])});
    }
    const auto tree = mh::MakeTriangleTree(bumpy, 8);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coordinate(-1, 13);
    for (int i = 0; i < 500; ++i) {
        const P p(coordinate(random), coordinate(random), coordinate(random) / 4);
        Triangle found(bumpy, F(0));
        tree->FindNearest(p, found);
        double best = 1e308;
        for (auto f : bumpy.faces())
            best = std::min(best, Triangle(bumpy, f).Distance(p));
        // Exact equality is fair here because both sides come from the same Distance method; a
        // tolerance could hide a wrongly pruned branch.
        ASSERT_EQ(found.Distance(p), best) << i;
    }
}
} // namespace triangle_tree_test
