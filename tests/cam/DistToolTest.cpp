/*
 * Checks point-to-mesh distance at three levels: the point-triangle kernel, the split tree over a
 * triangle mesh, and the calculators that take a whole mesh. Expected distances come mostly from
 * NearestOnTriangle and BruteDistance, which look at triangles without a tree, so a wrongly
 * skipped branch shows up as a difference. TreeOver copies a fixture mesh into the tool's own mesh
 * type and builds the tree, and CollectLeaves lets a test look at how the faces were shared out.
 * Queries name a slot that carries state from one call to the next, so the order of calls within a
 * test matters.
 */
#include "CamTestSupport.h"
#include "DistTool/DistToolMeshPoint.h"
#include "DistanceFixtures.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

using namespace distfixtures;
using dist::Vec3d;
using Tree = dist::TriMeshBSPT<dist::TriMesh>;

namespace {

// V and P carry a point between the tool's vector type and the fixtures' point type, so the tool
// and the reference can be asked about the same location.
Vec3d V(const P3& p)
{
    return Vec3d(p.GetX(), p.GetY(), p.GetZ());
}

P3 P(const Vec3d& v)
{
    return P3(v.x, v.y, v.z);
}

// A distance-tool mesh and tree over the triangles of a mesh, one slot.
struct TreeOver
{
    explicit TreeOver(const Mesh& input, int leafSize = 4, int depth = 100) : tree(&mesh)
    {
        // Vertices go in first and in input order, because the faces below use the input's point
        // indices directly as vertex handles.
        for (std::size_t i = 0; i < input.GetPointCount(); ++i)
            mesh.add_vertex(V(input.GetPoint(i)));
        // Faces also keep their input order, so a face handle's index is the triangle's index in
        // the input mesh. The tests that look up a leaf's faces in the fixture mesh rely on this.
        for (std::size_t i = 0; i < input.GetTriangleCount(); ++i) {
            const auto& t = input.GetTriangle(i);
            tree.add_face_handle(mesh.add_face(dist::VertexHandle(std::int32_t(t.GetPointIndex(0))),
                                               dist::VertexHandle(std::int32_t(t.GetPointIndex(1))),
                                               dist::VertexHandle(std::int32_t(t.GetPointIndex(2)))));
        }
        // The build comes after all faces are registered. The last argument gives the tree a
        // single slot, so queries must pass slot 0.
        tree.build(leafSize, depth, 1);
    }
    // Declared before the tree because members are constructed in this order and the tree's
    // constructor is handed this mesh's address.
    dist::TriMesh mesh;
    Tree tree;
};

// Appends the leaves below the node, lower side first, without clearing the list. A node that is
// not a leaf must have both children. The pointers are borrowed, so the tree has to outlive the
// list.
void CollectLeaves(const Tree::Node* node, std::vector<const Tree::Node*>& leaves)
{
    if (node->is_leaf()) {
        leaves.push_back(node);
        return;
    }
    CollectLeaves(node->lower.get(), leaves);
    CollectLeaves(node->upper.get(), leaves);
}

// Needle-thin triangles side by side in the plane z = 0.5, each from
// (x, 0) to (x, 1) and only 1e-7 wide: a flat mesh of nearly degenerate faces.
Mesh Slivers(int count)
{
    std::vector<P3> points;
    std::vector<std::array<std::uint32_t, 3>> faces;
    for (int i = 0; i < count; ++i) {
        // For 300 slivers the left edges lie 1/300 apart, far more than the width of 1e-7, so
        // neighbours neither touch nor overlap.
        const double x = double(i) / count;
        const auto n = std::uint32_t(points.size());
        // Each sliver gets three corners of its own. Its area is 1e-7 * 1 / 2 = 5e-8: tiny, but
        // the calculators are expected to keep such a face.
        points.insert(points.end(), {P3(x, 0, 0.5), P3(x + 1e-7, 0, 0.5), P3(x, 1, 0.5)});
        faces.push_back({n, n + 1, n + 2});
    }
    return meshfixtures::MakeMesh(points, faces);
}

} // namespace

TEST(DistToolMesh, NearestPointOfATriangleByRegion)
{
    const Vec3d A(0, 0, 0), B(2, 0, 0), C(0, 2, 0);
    dist::FaceData data;
    // The prepared data belongs to this one triangle and is passed along with the same corners in
    // the same order. It is filled again below before the second triangle is queried.
    data.init(A, B, C);
    // The rows cover the inside, the three edges and the three corners. For example (2, 2, 1)
    // projects onto the line x + y = 2 at (1, 1, 0), so the squared distance is 1 + 1 + 1 = 3.
    const struct
    {
        const char* region;
        Vec3d p, expected;
    } cases[] = {
        {"above the inside", {0.5, 0.5, 3}, {0.5, 0.5, 0}},
        {"projection on edge AC", {0, 1, 1}, {0, 1, 0}},
        {"in the plane, inside", {0.5, 0.25, 0}, {0.5, 0.25, 0}},
        {"beyond BC", {2, 2, 1}, {1, 1, 0}},
        {"beyond C", {-0.5, 4, 0}, {0, 2, 0}},
        {"beyond A", {-1, -1, 0}, {0, 0, 0}},
        {"beyond B", {4, -0.5, 0}, {2, 0, 0}},
        {"beyond AB", {1, -3, 2}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        Vec3d nearest;
        const double d2 = dist::PointTriangleSqrDistance(c.p, A, B, C, data, nearest);
        EXPECT_NEAR(nearest.x, c.expected.x, 1e-15);
        EXPECT_NEAR(nearest.y, c.expected.y, 1e-15);
        EXPECT_NEAR(nearest.z, c.expected.z, 1e-15);
        // The kernel returns the squared distance, hence the comparison with sqrnorm and not with
        // a length.
        EXPECT_NEAR(d2, (c.expected - c.p).sqrnorm(), 1e-14);
    }
    // Against the reference over all regions of a skewed triangle.
    const Vec3d a(0.3, -0.2, 0.1), b(1.7, 0.4, -0.3), c(0.2, 1.1, 0.6);
    data.init(a, b, c);
    // A fixed seed repeats the same points on each run, so a failing index can be reproduced.
    std::mt19937 random(3);
    // The triangle's coordinates lie between -0.3 and 1.7. The wider range therefore also puts
    // points beyond its edges and corners.
    std::uniform_real_distribution<double> u(-2, 3);
    for (int i = 0; i < 2000; ++i) {
        const Vec3d p(u(random), u(random), u(random));
        Vec3d nearest;
        const double d2 = dist::PointTriangleSqrDistance(p, a, b, c, data, nearest);
        const P3 expected = NearestOnTriangle(P(p), P(a), P(b), P(c));
        ASSERT_NEAR((P(nearest) - expected).GetLength(), 0, 1e-12) << i;
        ASSERT_NEAR(d2, (expected - P(p)).Length2(), 1e-12);
    }
}

TEST(DistToolMesh, VertexOrderAndFaceHandles)
{
    // The order must be strict: equal vectors are not less than each other in either direction.
    // The pair that differs in z alone shows that the last coordinate decides once x and y tie.
    const Vec3d v(1, 2, 3);
    EXPECT_FALSE(v < Vec3d(1, 2, 3));
    EXPECT_FALSE(Vec3d(1, 2, 3) < v);
    EXPECT_TRUE(v < Vec3d(1, 2, 4));
    EXPECT_FALSE(Vec3d(1, 2, 4) < v);

    EXPECT_EQ(dist::FaceHandle(5, 0).value, 5);
    // The second argument is added in steps of 2^25, so this value is 5 + 33554432 = 33554437, and
    // index() takes that part off again to give 5. Code that needs the face number must use
    // index() and not value.
    EXPECT_EQ(dist::FaceHandle(5, 1).value, 5 + (1 << 25));
    EXPECT_EQ(dist::FaceHandle(5, 1).index(), 5);
    // A default handle has a negative index, which is how "no face" is told apart from face 0.
    EXPECT_LT(dist::FaceHandle().index(), 0);
    dist::TriMesh mesh;
    EXPECT_EQ(mesh.add_face(dist::VertexHandle(0), dist::VertexHandle(1), dist::VertexHandle(2)).index(), 0);
    // The handle has a 7 in its upper part and still counts as valid in a mesh with one face, so
    // validity goes by the index alone.
    EXPECT_TRUE(mesh.is_valid(dist::FaceHandle(0, 7)));
    EXPECT_FALSE(mesh.is_valid(dist::FaceHandle()));
}

TEST(TriMeshBSPT, FlatMeshSplitsInItsPlane)
{
    // Across the plane every face would go up; the split runs in the plane.
    TreeOver flat(Grid(10, true), 4);
    const Tree::Node* root = flat.tree.root_node();
    ASSERT_FALSE(root->is_leaf());
    // The 200 faces all lie at z = 0. A split on axis 2 would leave them on one side and divide
    // nothing.
    EXPECT_NE(root->splitAxis, 2);
    std::vector<const Tree::Node*> leaves;
    CollectLeaves(root, leaves);
    std::size_t largest = 0;
    for (const Tree::Node* leaf : leaves)
        largest = std::max(largest, leaf->faces.size());
    // A good first split is not enough: every leaf must end up far below the 200 faces of the
    // whole grid.
    EXPECT_LT(largest, 20u);

    // Faces that no axis divides (a fan around one corner) stay together.
    std::vector<P3> points{P3(0, 0, 0)};
    std::vector<std::array<std::uint32_t, 3>> fan;
    // Point 0 is the hub and point i + 1 lies on the rim at angle 0.5 * i. The first pass has no
    // earlier rim point to join, so 12 rim points give 11 triangles, the last being 0, 11, 12.
    for (std::uint32_t i = 0; i < 12; ++i) {
        const double a = 0.5 * i;
        points.emplace_back(std::cos(a), std::sin(a), 0);
        if (i > 0)
            fan.push_back({0, i, i + 1});
    }
    // The root stays a leaf with 11 faces although the leaf size is 1, so the leaf size is a
    // target and not a guarantee. The temporary tree lives until the end of this statement, and
    // the root pointer is not used after it.
    EXPECT_TRUE(TreeOver(meshfixtures::MakeMesh(points, fan), 1).tree.root_node()->is_leaf());
}

TEST(TriMeshBSPT, SplitsAtTheMedianRankAndKeepsEveryFace)
{
    // Four faces apart in x: sorted x-coordinates 0 1 2 10 11 12 20 21 22 30 31 32,
    // rank floor(12 / 2) = 6 is 20.
    std::vector<P3> points;
    std::vector<std::array<std::uint32_t, 3>> faces;
    // Face i covers x from 10 * i to 10 * i + 2. In y and z the faces all span 0 to 1, so x is the
    // one axis that separates them.
    for (std::uint32_t i = 0; i < 4; ++i) {
        points.insert(points.end(), {P3(10 * i, 0, 0), P3(10 * i + 1, 1, 0), P3(10 * i + 2, 0, 1)});
        faces.push_back({3 * i, 3 * i + 1, 3 * i + 2});
    }
    TreeOver four(meshfixtures::MakeMesh(points, faces), 1);
    const Tree::Node* root = four.tree.root_node();
    ASSERT_FALSE(root->is_leaf());
    EXPECT_EQ(root->splitAxis, 0);
    EXPECT_EQ(root->splitValue, 20);
    std::vector<const Tree::Node*> fourLeaves;
    CollectLeaves(root, fourLeaves);
    // By the same rank rule the lower half, with 0 1 2 10 11 12, splits at rank 3, which is 10.
    // Each face ends up alone in its leaf.
    EXPECT_EQ(fourLeaves.size(), 4u);

    // Depth 0, or few enough faces, gives a leaf whatever the geometry.
    EXPECT_TRUE(TreeOver(meshfixtures::MakeMesh(points, faces), 1, 0).tree.root_node()->is_leaf());
    // Four faces with a leaf size of 4 are not split, so the limit is inclusive.
    EXPECT_TRUE(TreeOver(meshfixtures::MakeMesh(points, faces), 4).tree.root_node()->is_leaf());

    // On a curved mesh every face is in some leaf, straddling ones in several.
    const Mesh sphere = Sphere(1, 12, 16);
    TreeOver split(sphere, 8);
    std::vector<const Tree::Node*> leaves;
    CollectLeaves(split.tree.root_node(), leaves);
    EXPECT_GT(leaves.size(), 4u);
    // One counter for each input triangle, indexed by the face handle, which works because
    // TreeOver keeps the input order.
    std::vector<int> seen(sphere.GetTriangleCount(), 0);
    for (const Tree::Node* leaf : leaves) {
        for (dist::FaceHandle f : leaf->faces)
            ++seen[std::size_t(f.index())];
    }
    // A face missing from the leaves could never be returned as the nearest one.
    for (int count : seen)
        EXPECT_GE(count, 1);
}

TEST(TriMeshBSPT, RepeatedQueryAnswersAlikeAndSkipsCachedFaces)
{
    const Mesh sphere = Sphere(1, 24, 32);
    TreeOver sphereTree(sphere, 40);
    Tree& tree = sphereTree.tree;
    const Vec3d p(0.3, 0.2, 0.5);
    const auto first = tree.nearest(p, 0);
    // Copied now because the counter covers one query at a time. After the next call it holds that
    // query's number.
    const auto firstTests = tree.face_tests(0);
    const auto second = tree.nearest(p, 0);
    EXPECT_EQ(second.face, first.face);
    // Exact equality is intended: starting from the earlier answer may save work but must not
    // change a single bit of the result.
    EXPECT_EQ(second.distance, first.distance);
    EXPECT_NEAR(first.distance, BruteDistance(sphere, P(p)), 1e-12);
    // Only faces within the warm-start bound are computed again (once per
    // leaf that holds them).
    std::vector<const Tree::Node*> leaves;
    CollectLeaves(tree.root_node(), leaves);
    std::uint64_t withinBound = 0;
    for (const Tree::Node* leaf : leaves)
        for (dist::FaceHandle f : leaf->faces) {
            const auto c = meshfixtures::Corners(sphere, std::size_t(f.index()));
            // Both sides are squared distances. The comparison adds 0 or 1 for each leaf entry, so
            // a face held by two leaves counts twice, as it may be tested twice.
            withinBound += (NearestOnTriangle(P(p), c[0], c[1], c[2]) - P(p)).Length2() <=
                           first.distance * first.distance + 1e-6 + 1e-12;
        }
    EXPECT_LE(tree.face_tests(0), withinBound);
    EXPECT_LT(tree.face_tests(0), firstTests);

    // A point on a face ends at once with distance 0.
    const auto hit = tree.nearest(first.nearest, 0);
    EXPECT_EQ(hit.face, first.face);
    EXPECT_NEAR(hit.distance, 0, 1e-15);

    // Nothing within the first bound: no face, the point itself, no normal.
    TreeOver fresh(sphere, 40);
    // The squared distance is about 1e40 and exceeds the first bound of about 3.4e38, so no face
    // can come below it.
    const Vec3d far(1e20, 0, 0);
    const auto none = fresh.tree.nearest(far, 0);
    EXPECT_LT(none.face.value, 0);
    // This is the root of the bound, about 1.8e19, and not the true distance to the sphere. A
    // caller has to recognise a miss by the negative face handle.
    EXPECT_EQ(none.distance, std::sqrt(3.4028234663852886e38));
    EXPECT_EQ(none.nearest.x, far.x);
    EXPECT_EQ(none.normal.sqrnorm(), 0);
    // The next query of that slot starts afresh and finds the sphere.
    const auto after = fresh.tree.nearest(Vec3d(2, 0, 0), 0);
    EXPECT_GE(after.face.value, 0);
    EXPECT_NEAR(after.distance, BruteDistance(sphere, P3(2, 0, 0)), 1e-12);
    // The tree was built for one slot, so slot 1 is refused with an exception.
    EXPECT_THROW(fresh.tree.nearest(far, 1), std::logic_error);
}

TEST(DistToolMeshPoint, MatchesBruteForceOnTwoOpenMpThreads)
{
    // The calculators get the address of these meshes, so the array has to outlive the calculator
    // made in each pass of the loop.
    const struct
    {
        const char* name;
        Mesh mesh;
    } meshes[] = {{"sphere", Sphere(1, 20, 28)},
                  {"grid", Grid(24, false)},
                  {"flat grid", Grid(24, true)},
                  {"flat slivers", Slivers(300)},
                  {"soup", Soup(600, 5)}};
    for (const auto& m : meshes) {
        SCOPED_TRACE(m.name);
        // The last argument makes the calculator usable from both threads. With false, as in the
        // single-thread test below, the second thread is refused.
        const auto calculator = disttool::MakeDistCalcMesh(&m.mesh, false, 100, 100, true);
        constexpr int count = 400;
        std::vector<P3> queries;
        std::mt19937 random(11);
        std::uniform_real_distribution<double> u(-1.5, 1.5), step(-0.02, 0.02);
        // Odd queries jump anywhere in the cube, while even ones move at most 0.02 per axis from
        // the query before. A slot's remembered answer is thus sometimes a close start and
        // sometimes a poor one.
        for (int i = 0; i < count; ++i)
            queries.push_back(i % 2 ? P3(u(random), u(random), u(random))
                                    : (i ? queries.back() : P3()) + P3(step(random), step(random), step(random)));
        std::vector<double> distances(count);
        std::vector<P3> nearest(count), normals(count);
        // An exception must not leave an OpenMP region, so its text is stored and checked after
        // the loop. Each iteration writes only to its own elements, which needs no lock. Chunks of
        // 7 keep neighbouring queries on one thread: 0 to 6 go to thread 0 and 7 to 13 to thread
        // 1.
        std::vector<std::string> errors(count);
#pragma omp parallel for num_threads(2) schedule(static, 7)
        for (int i = 0; i < count; ++i) {
            try {
                distances[i] = calculator->CalcDistance(queries[i], nearest[i], normals[i]);
            } catch (const std::exception& e) {
                errors[i] = e.what();
            }
        }
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(errors[i], "");
            const P3& p = queries[i];
            const double expected = BruteDistance(m.mesh, p);
            ASSERT_NEAR(distances[i], expected, 1e-12) << i;
            ASSERT_NEAR((nearest[i] - p).GetLength(), expected, 1e-12) << i;
            // The normal is the unnormalised one of a face at that distance.
            bool normalOfNearestFace = false;
            // Several faces can be equally near, for instance when the nearest point is a shared
            // corner. The normal of any of them is accepted, and the search stops at the first
            // match.
            for (std::size_t t = 0; t < m.mesh.GetTriangleCount() && !normalOfNearestFace; ++t) {
                const auto c = meshfixtures::Corners(m.mesh, t);
                if ((NearestOnTriangle(p, c[0], c[1], c[2]) - p).GetLength() <= expected + 1e-12)
                    normalOfNearestFace = (Cross(c[2] - c[1], c[0] - c[1]) - normals[i]).GetLength() < 1e-15;
            }
            ASSERT_TRUE(normalOfNearestFace) << i;
            EXPECT_NEAR(calculator->CalcSquaredDistance(p), expected * expected, 1e-12);
        }
    }
}

TEST(DistToolMeshPoint, SingleThreadCalculatorRefusesOtherThreads)
{
    const Mesh grid = Grid(4, false);
    const auto calculator = disttool::MakeDistCalcMesh(&grid, false, 100, 100, false);
    // One entry per thread, so the two threads do not write to the same string.
    std::string message[2];
#pragma omp parallel num_threads(2)
    {
        const int n = omp_get_thread_num();
        message[n] = MessageOf([&] { calculator->CalcDistance(P3(0.5, 0.5, 1)); });
    }
    // Thread 0 may use the calculator and thread 1 may not, whichever of them calls first.
    EXPECT_EQ(message[0], "no exception");
    EXPECT_EQ(message[1], "Initialized for smaller amount of threads.");
}

TEST(DistToolMeshPoint, RefusesNonFinitePoints)
{
    const Mesh grid = Grid(4, false);
    const auto calculator = disttool::MakeDistToolMeshPoint(&grid, 100, 100);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    P3 nearest, normal, c0, c1, c2;
    // Comparisons with NaN are false, so a search by comparing distances could not notice such a
    // point. It has to be rejected up front, and one bad coordinate is enough.
    EXPECT_THROW(calculator->CalcDistance(P3(nan, 0, 0)), std::invalid_argument);
    EXPECT_THROW(calculator->CalcDistanceWithTriangle(P3(0, inf, 0), nearest, normal, c0, c1, c2),
                 std::invalid_argument);
    // Still answers afterwards.
    EXPECT_NEAR(calculator->CalcDistance(P3(0.5, 0.5, 2)), BruteDistance(grid, P3(0.5, 0.5, 2)), 1e-12);
}

TEST(DistToolMeshPoint, MeshesWithoutUsableFacesAnswerFromTheReferencePoint)
{
    P3 nearest, normal, c0, c1, c2;
    // The length of p is sqrt(9 + 16 + 144) = 13, so a result of 13 means the distance was taken
    // from the origin.
    const P3 p(3, 4, 12);

    disttool::DistToolMeshPoint<double> none({}, 100, 100, true);
    // Without usable faces there is no tree, so users of GetTree must expect a null pointer.
    EXPECT_EQ(none.GetTree(), nullptr);
    EXPECT_EQ(none.CalcDistanceWithTriangle(p, nearest, normal, c0, c1, c2), 13);
    EXPECT_EQ(nearest, P3(0, 0, 0));
    EXPECT_EQ(normal, P3(0, 0, 0));
    EXPECT_EQ(c2, P3(0, 0, 0));

    const Mesh pointsOnly = meshfixtures::MakeMesh({P3(1, 1, 1)}, {});
    // The lone vertex is not used: its distance would be sqrt(4 + 9 + 121), about 11.6. Points
    // that belong to no triangle do not affect the answer.
    EXPECT_EQ(disttool::MakeDistCalcMesh(&pointsOnly, false, 100, 100, true)->CalcDistance(p), 13);

    // Two equal corners, an edge of 1e-13 and an area of 1e-13: all dropped.
    const Mesh degenerate = meshfixtures::MakeMesh(
        {P3(1, 0, 0), P3(2, 0, 0), P3(1, 1e-13, 0), P3(0, 0, 0), P3(1e-6, 0, 0), P3(0, 2e-7, 0)},
        {{0, 0, 1}, {0, 1, 2}, {3, 4, 5}});
    const auto fromDegenerate = disttool::MakeDistToolMeshPoint(&degenerate, 100, 100);
    EXPECT_EQ(fromDegenerate->GetTree(), nullptr);
    // Here the answer is taken from (1, 0, 0), the first corner of the first triangle, although
    // that face was dropped. The normal is that triangle's as well.
    EXPECT_EQ(fromDegenerate->CalcDistance(p, nearest, normal), (p - P3(1, 0, 0)).GetLength());
    EXPECT_EQ(nearest, P3(1, 0, 0));
    EXPECT_EQ(normal, degenerate.GetTriangleNormal(0));
}

TEST(DistToolMeshPoint, MergesExactlyEqualCornersAndDropsOnlyDegenerateFaces)
{
    // The next double above 1. It shows that corners are merged only when exactly equal, with no
    // tolerance.
    const double nextToOne = std::nextafter(1.0, 2.0);
    const Mesh shared = meshfixtures::MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(1, 0, 0), P3(1, 1, 0),
                                                P3(0, 1, 0), P3(nextToOne, 0, 0), P3(5, 5, 5)},
                                               {{0, 1, 2}, {3, 4, 5}, {6, 4, 5}, {0, 0, 7}});
    const auto calculator = disttool::MakeDistToolMeshPoint(&shared, 100, 100);
    // Corners 0, 1, 2, 4 and the one a bit beyond 1, 5 5 5: six vertices; the
    // face that repeats a corner is dropped.
    EXPECT_EQ(calculator->GetMesh().n_vertices(), 6u);
    // The fourth face is gone, yet its corner 5 5 5 was still counted above. The vertex count can
    // include points that no kept face uses.
    EXPECT_EQ(calculator->GetMesh().n_faces(), 3u);

    // The normal is not normalised, through the proxy as well.
    const Mesh right = meshfixtures::MakeMesh({P3(0, 0, 0), P3(2, 0, 0), P3(0, 2, 0)}, {{0, 1, 2}});
    const auto proxy = disttool::MakeDistCalcMesh(&right, true, 100, 100, true);
    P3 nearest, normal;
    EXPECT_EQ(proxy->CalcDistance(P3(0.5, 0.5, 3), nearest, normal), 3);
    // The length is twice the area: the triangle has area 2, and the cross product of its edges is
    // (0, 0, 4).
    EXPECT_EQ(normal, P3(0, 0, 4));
    EXPECT_EQ(proxy->CalcSquaredDistance(P3(0.5, 0.5, 3)), 9);
    EXPECT_EQ(MessageOf([&] { proxy->ReservedOperation1(nearest, nearest, normal); }), "todo...");
    EXPECT_EQ(MessageOf([&] { calculator->ReservedOperation2(nearest, nearest, normal); }), "todo...");
}
