/*
 * Exercises vertex paths on meshes: finding the shortest one, filling gaps, measuring length and
 * removing loops. Grid(3) has four vertices per row, so vertex i sits at column i % 4 and row i /
 * 4, and its cells have diagonals in one direction only. The loop and length tests use meshes
 * without faces, since they need positions but no edges.
 */
#include "CamTestSupport.h"
#include "GeodesicFixtures.h"

#include "OpenMeshUtils/VertexPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace geodesicfixtures;
using OpenMeshUtils::VertexPath;
using V = OpenMesh::VertexHandle;

namespace {

// Loose vertices for the loop tests, which read positions only.
Mesh Points(const std::vector<Mesh::Point>& points)
{
    return MakeMesh(points, {});
}

} // namespace

TEST(VertexPath, ShortestPathFollowsTheDiagonals)
{
    const Mesh mesh = Grid(3);
    const VertexPath path = OpenMeshUtils::ShortestVertexPath(mesh, V(0), V(10));
    // The vertices lie at (0,0), (1,1) and (2,2), two diagonal steps of sqrt(2).
    EXPECT_EQ(path, (VertexPath{V(0), V(5), V(10)}));
    EXPECT_NEAR(OpenMeshUtils::VertexPathLength(mesh, path), 2 * std::sqrt(2.0), 1e-15);
    EXPECT_EQ(OpenMeshUtils::ShortestVertexPath(mesh, V(6), V(6)), VertexPath{V(6)});

    // Several routes of length 6 exist between these corners, so only the ends, the connection and
    // the length are checked.
    const VertexPath across = OpenMeshUtils::ShortestVertexPath(mesh, V(3), V(12));
    ASSERT_FALSE(across.empty());
    EXPECT_EQ(across.front(), V(3));
    EXPECT_EQ(across.back(), V(12));
    EXPECT_TRUE(OpenMeshUtils::IsConnectedVertexPath(mesh, across));
    // No diagonal runs that way: three steps left and three up.
    EXPECT_NEAR(OpenMeshUtils::VertexPathLength(mesh, across), 6, 1e-12);
}

TEST(VertexPath, ConnectFillsGapsAndKeepsRepeats)
{
    const Mesh mesh = Grid(3);
    VertexPath path{V(0), V(0), V(10), V(11)};
    EXPECT_FALSE(OpenMeshUtils::IsConnectedVertexPath(mesh, path));
    OpenMeshUtils::ConnectVertexPath(mesh, path);
    EXPECT_EQ(path, (VertexPath{V(0), V(0), V(5), V(10), V(11)}));
    // A vertex is not adjacent to itself.
    EXPECT_FALSE(OpenMeshUtils::IsConnectedVertexPath(mesh, path));
    // Dropping one of the two leading V(0) entries removes the only step that was not along an
    // edge.
    path.erase(path.begin());
    EXPECT_TRUE(OpenMeshUtils::IsConnectedVertexPath(mesh, path));
    EXPECT_TRUE(OpenMeshUtils::IsConnectedVertexPath(mesh, {}));
    EXPECT_TRUE(OpenMeshUtils::AreAdjacent(mesh, V(5), V(0)));
    EXPECT_FALSE(OpenMeshUtils::AreAdjacent(mesh, V(1), V(4)));
}

TEST(VertexPath, ComponentsApartHaveNoPath)
{
    const Mesh mesh =
        MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}}, {{0, 1, 2}, {3, 4, 5}});
    // An empty path is how the search reports that there is no route; ConnectVertexPath turns the
    // same situation into an exception.
    EXPECT_TRUE(OpenMeshUtils::ShortestVertexPath(mesh, V(0), V(4)).empty());
    VertexPath path{V(1), V(4)};
    EXPECT_EQ(MessageOf([&] { OpenMeshUtils::ConnectVertexPath(mesh, path); }), "Finding shortest path failed");
    EXPECT_THROW(OpenMeshUtils::ConnectVertexPath(mesh, path), std::logic_error);
}

TEST(VertexPath, LengthOfARange)
{
    const Mesh mesh = Points({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
    const VertexPath path{V(0), V(1), V(2)};
    // The two numbers are positions in the path, both included: 1 to 2 covers just the leg of 4. A
    // reversed range measures 0, but index 3 is past the last vertex and throws.
    EXPECT_EQ(OpenMeshUtils::VertexPathLength(mesh, path, 1, 2), 4);
    EXPECT_EQ(OpenMeshUtils::VertexPathLength(mesh, path, 2, 1), 0);
    EXPECT_EQ(OpenMeshUtils::VertexPathLength(mesh, VertexPath{}), 0);
    EXPECT_EQ(MessageOf([&] { OpenMeshUtils::VertexPathLength(mesh, path, 0, 3); }), "Indexes are not within range");
}

TEST(VertexPath, DeleteLoops)
{
    // a, b, c, d, e, f, g: c is far out, so b-c-b is a long loop; h sits
    // beside b, so b-h-b is a short one.
    const Mesh mesh = Points(
        {{0, 0, 0}, {10, 0, 0}, {10, 50, 0}, {20, 0, 0}, {21, 0, 0}, {22, 0, 0}, {23, 0, 0}, {10, 1, 0}});
    const V a(0), b(1), c(2), d(3), e(4), f(5), g(6), h(7);
    struct Case
    {
        const char* name;
        VertexPath path;
        VertexPath expected;
    } cases[] = {
        {"short loop removed", {a, b, h, b, d}, {a, b, d}},
        {"long loop kept alone", {a, b, c, d, b, e}, {b, c, d, b}},
        {"exactly half kept", {a, b, c, b, d, e}, {b, c, b}},
        {"closed path", {a, b, d, a}, {a, b, d, a}},
        {"no repeats", {a, b, c}, {a, b, c}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        VertexPath path = k.path;
        OpenMeshUtils::DeleteLoops(mesh, path);
        EXPECT_EQ(path, k.expected);
    }

    // Again the loop b-c-b is what remains, but 3 of 8 vertices is less than half, so the result
    // is refused.
    VertexPath tooShort{a, b, c, b, d, e, f, g};
    EXPECT_EQ(MessageOf([&] { OpenMeshUtils::DeleteLoops(mesh, tooShort); }),
              "Path is too short after deleting loops");
    VertexPath empty;
    EXPECT_EQ(MessageOf([&] { OpenMeshUtils::DeleteLoops(mesh, empty); }), "Path must not be empty");
}
