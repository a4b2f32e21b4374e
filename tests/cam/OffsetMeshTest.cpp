#include "CamTestSupport.h"
#include "DistanceFixtures.h"
#include "MeshUtilsFixtures.h"

#include "DistTool/DistToolMeshPoint.h"
#include "additive/SdfOffsetter.h"
#include "cadcam/OpenMeshConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <limits>

namespace offset_mesh_test {
namespace {

using meshfixtures::Mesh;
using meshfixtures::P3;
using meshutilsfixtures::Box;
using meshutilsfixtures::Translated;

// Distance from p to the box [lo, hi].
double BoxDistance(const P3& p, const P3& lo, const P3& hi)
{
    double s = 0;
    for (std::size_t a = 0; a < 3; ++a) {
        const double d = std::max({lo[a] - p[a], 0.0, p[a] - hi[a]});
        s += d * d;
    }
    return std::sqrt(s);
}

// Six times the enclosed volume; positive for outward faces.
double SignedVolume6(const Mesh& mesh)
{
    double v = 0;
    for (std::size_t i = 0; i < mesh.GetTriangleCount(); ++i) {
        const P3 a = mesh.GetTrianglePoint0(i), b = mesh.GetTrianglePoint1(i), c = mesh.GetTrianglePoint2(i);
        v += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
    }
    return v;
}

Mesh Joined(std::initializer_list<Mesh> parts)
{
    Mesh all;
    for (const Mesh& part : parts)
        all.Append(part);
    return all;
}

TEST(OffsetMesh, UnitCubeGivesOneClosedOutwardShellAtTheOffset)
{
    Mesh out;
    OffsetMesh(1, Box(1, 1, 1), out);
    ASSERT_GT(out.GetTriangleCount(), 0u);
    EXPECT_TRUE(cadcam::IsMeshClosed(out));
    EXPECT_GT(SignedVolume6(out), 0);
    for (std::size_t i = 0; i < out.GetPointCount(); ++i)
        ASSERT_NEAR(BoxDistance(out.GetPoint(i), P3(0, 0, 0), P3(1, 1, 1)), 1.0, 0.05) << i;
}

TEST(OffsetMesh, ThickSolidKeepsItsOuterShell)
{
    // A 10-cube is thicker than twice the offset: the unsigned field has a
    // shell inside it too, which is dropped.
    Mesh out;
    OffsetMesh(1, Box(10, 10, 10), out);
    EXPECT_TRUE(cadcam::IsMeshClosed(out));
    EXPECT_GT(SignedVolume6(out), 0);
    const auto box = out.GetBoundingBox();
    EXPECT_NEAR(box.GetMinX(), -1, 0.05);
    EXPECT_NEAR(box.GetMaxZ(), 11, 0.05);
    for (std::size_t i = 0; i < out.GetPointCount(); ++i)
        ASSERT_NEAR(BoxDistance(out.GetPoint(i), P3(0, 0, 0), P3(10, 10, 10)), 1.0, 0.05) << i;
}

TEST(OffsetMesh, SeparateShellsAreRefusedAndLeaveOutUnchanged)
{
    // Two bodies whose shells do not nest: keeping either would lose the
    // other, so both counts are refused like three.
    const Mesh cube = Box(1, 1, 1);
    struct Case
    {
        Mesh mesh;
        const char* count;
    } cases[] = {{Joined({cube, Translated(cube, P3(5, 0, 0))}), "connComps.size(): 2\n"},
                 {Joined({cube, Translated(cube, P3(5, 0, 0)), Translated(cube, P3(0, 5, 0))}),
                  "connComps.size(): 3\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Mesh out = Box(2, 2, 2);
        testing::internal::CaptureStdout();
        EXPECT_EQ(MessageOf([&] { OffsetMesh(1, c.mesh, out); }), "not a single connected component");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.count);
        EXPECT_EQ(out.GetTriangleCount(), 12u);
    }
}

TEST(OffsetMesh, OffsetBelowTheSnapBandGivesNoShell)
{
    const Mesh cube = Box(0.1, 0.1, 0.1);
    SdfOffsetter offsetter(cube, 0.015);
    offsetter.doOffsetting();
    EXPECT_EQ(offsetter.getOffsetMesh()->GetTriangleCount(), 0u);
    Mesh out;
    testing::internal::CaptureStdout();
    EXPECT_EQ(MessageOf([&] { OffsetMesh(0.015, cube, out); }), "not a single connected component");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "connComps.size(): 0\n");
}

TEST(OffsetMesh, RefusesBadInputBeforeAllocating)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double offset;
        Mesh mesh;
    } cases[] = {{0, Box(1, 1, 1)},
                 {-1, Box(1, 1, 1)},
                 {std::nan(""), Box(1, 1, 1)},
                 {inf, Box(1, 1, 1)},
                 {1, Mesh()},
                 // 4e6 cells along each axis: the node count would overflow
                 // 64 bits.
                 {1, Box(1e6, 1e6, 1e6)},
                 // Just over 2^30 nodes.
                 {1, Box(256, 256, 256)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        Mesh out;
        EXPECT_THROW(OffsetMesh(c.offset, c.mesh, out), std::logic_error);
        EXPECT_THROW(SdfOffsetter(c.mesh, c.offset), std::logic_error);
    }
    EXPECT_LE(Grid::NodeCount(Box(250, 250, 250).GetBoundingBox(), 1), Grid::maxNodeCount);
}

TEST(OffsetGrid, SizesAndOriginFollowTheBox)
{
    Grid grid;
    grid.Init(Box(10, 4, 2).GetBoundingBox(), 1);
    EXPECT_EQ(grid.cellSize, 0.25);
    EXPECT_EQ(grid.sizeX, 50u);
    EXPECT_EQ(grid.sizeY, 26u);
    EXPECT_EQ(grid.sizeZ, 18u);
    EXPECT_EQ(grid.minX, -1.25);
    EXPECT_EQ(grid.minZ, -1.25);
    EXPECT_EQ(grid.GetNodePosition(50, 26, 18), P3(11.25, 5.25, 3.25));
    grid.SetValue(50, 26, 18, 7);
    EXPECT_EQ(grid.GetValue(50, 26, 18), 7);
    EXPECT_THROW(grid.GetNodePosition(51, 0, 0), std::logic_error);
    EXPECT_THROW(grid.GetValue(50, 26, 19), std::logic_error);
    const Grid copy = grid;
    EXPECT_EQ(copy.GetValue(50, 26, 18), 7);
}

TEST(OffsetGrid, PrunedFieldMatchesTheExhaustiveOneWhereTheSurfaceIs)
{
    // Nodes far from the level get bounds; they must fall on the same side,
    // and every node next to the level must carry its exact distance. Large
    // faces, faces far smaller than a cell, and a soup of both, where a
    // node's nearest face may lie in any of several groups.
    struct Case
    {
        Mesh mesh;
        double offset;
    } cases[] = {{meshfixtures::Tetrahedron(true), 0.3},
                 {Box(3, 2, 2), 0.5},
                 {distfixtures::Sphere(1, 40, 80), 0.5},
                 {distfixtures::Soup(300, 7), 0.1}};
    for (const Case& c : cases) {
        SdfOffsetter pruned(c.mesh, c.offset), exhaustive(c.mesh, c.offset);
        pruned.doOffsetting();
        exhaustive.computeDistanceFieldExhaustive();
        const Grid& a = pruned.getGrid();
        const Grid& b = exhaustive.getGrid();
        ASSERT_EQ(a.GetNodeCount(), b.GetNodeCount());
        for (std::uint64_t n = 0; n < a.GetNodeCount(); ++n) {
            ASSERT_EQ(a.values[n] < c.offset, b.values[n] < c.offset) << n;
            if (std::fabs(b.values[n] - c.offset) <= a.cellSize)
                ASSERT_NEAR(a.values[n], b.values[n], 1e-12) << n;
        }
    }
}

TEST(OffsetGrid, BoundedDistanceIsExactOnlyWithinItsInterval)
{
    const Mesh cube = Box(1, 1, 1);
    const auto calculator = disttool::MakeDistToolMeshPoint(&cube, 100, 100);
    struct Case
    {
        P3 point;
        double lower, upper, expected; // expected < 0: below lower
    } cases[] = {{P3(3, 0.5, 0.5), 1, 2.5, 2}, {P3(3, 0.5, 0.5), 0.5, 1.5, 1.5}, {P3(3, 0.5, 0.5), 2.5, 4, -1},
                 {P3(0.5, 0.5, 0.5), 0.6, 1, -1}, {P3(0.5, 0.5, 0.5), 0.1, 1, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lower);
        // Warm and cold starts alike.
        for (int pass = 0; pass < 2; ++pass) {
            const double d = calculator->CalcDistanceWithin(c.point, c.lower, c.upper);
            if (c.expected < 0)
                EXPECT_LT(d, c.lower);
            else
                EXPECT_DOUBLE_EQ(d, c.expected);
        }
        EXPECT_DOUBLE_EQ(calculator->CalcDistance(c.point), c.point[0] == 3 ? 2 : 0.5);
    }
}

TEST(OffsetGrid, MarchingCubesTablesFollowTheCornerNumbering)
{
    const auto& edges = additive::MarchingCubesEdgeTable();
    const auto& triangles = additive::MarchingCubesTriangleTable();
    EXPECT_EQ(edges[1], 0x109);
    EXPECT_EQ(edges[255], 0);
    EXPECT_EQ((std::array<int, 4>{triangles[1][0], triangles[1][1], triangles[1][2], triangles[1][3]}),
              (std::array<int, 4>{0, 8, 3, -1}));
    EXPECT_EQ(triangles[0][0], -1);
    EXPECT_EQ(triangles[255][0], -1);
    // Every cut edge of a case is used, and only those. An edge inside a
    // cell never joins two vertices of one cube face: the cell across that
    // face could join them as well, and four triangles would meet there.
    const int corner[12][2] = {{0, 1}, {1, 2}, {2, 3}, {0, 3}, {4, 5}, {5, 6},
                               {6, 7}, {4, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    const int position[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1},
                                {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}};
    auto shareFace = [&](int e, int f) {
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side) {
                auto on = [&](int x) {
                    return position[corner[x][0]][axis] == side && position[corner[x][1]][axis] == side;
                };
                if (on(e) && on(f))
                    return true;
            }
        return false;
    };
    for (int c = 0; c < 256; ++c) {
        int used = 0;
        std::map<std::pair<int, int>, int> uses;
        for (int n = 0; n < 16 && triangles[c][n] != -1; ++n) {
            used |= 1 << triangles[c][n];
            const int a = triangles[c][n], b = triangles[c][n % 3 == 2 ? n - 2 : n + 1];
            ++uses[{std::min(a, b), std::max(a, b)}];
        }
        ASSERT_EQ(used, edges[c]) << c;
        for (const auto& [edge, count] : uses)
            if (count == 2)
                ASSERT_FALSE(shareFace(edge.first, edge.second)) << c;
    }
}

} // namespace
} // namespace offset_mesh_test
