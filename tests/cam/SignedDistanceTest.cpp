#include "CamTestSupport.h"
#include "DistanceFixtures.h"
#include "MeshUtilsFixtures.h"

#include "OpenMeshUtils/IsoLines.h"
#include "meshtools/LookupTriMesh.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using meshfixtures::Mesh;
using meshfixtures::P3;
using meshtools::LookupTriMesh;
using OpenMeshUtils::IsoLineList;

std::shared_ptr<Mesh> Shared(Mesh mesh)
{
    return std::make_shared<Mesh>(std::move(mesh));
}

// The closed box [lo, hi] with outward faces.
std::shared_ptr<Mesh> BoxAt(const P3& lo, const P3& hi)
{
    return Shared(meshutilsfixtures::Translated(
        meshutilsfixtures::Box(hi.GetX() - lo.GetX(), hi.GetY() - lo.GetY(), hi.GetZ() - lo.GetZ()), lo));
}

// The polygon of the XZ plane (counter-clockwise, x right, z up) extruded
// over y in [0, 1], outward faces.
std::shared_ptr<Mesh> Prism(const std::vector<std::array<double, 2>>& outline)
{
    const auto n = static_cast<std::uint32_t>(outline.size());
    std::vector<P3> points;
    for (double y : {0.0, 1.0})
        for (const auto& p : outline)
            points.emplace_back(p[0], y, p[1]);
    std::vector<std::array<std::uint32_t, 3>> faces;
    for (std::uint32_t i = 1; i + 1 < n; ++i) {
        faces.push_back({0, i, i + 1});
        faces.push_back({n, n + i + 1, n + i});
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t j = (i + 1) % n;
        faces.push_back({i, n + j, j});
        faces.push_back({i, n + i, n + j});
    }
    return Shared(meshfixtures::MakeMesh(points, faces));
}

// An L: a concave edge along x = z = 1, a convex one along x = 2, z = 1.
std::shared_ptr<Mesh> LPrism()
{
    return Prism({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
}

// A flat square sheet [x0, x0 + size] x [y0, y0 + size] at height z,
// facing +z.
std::shared_ptr<Mesh> Sheet(double x0, double y0, double size, int cells, double z)
{
    return Shared(meshutilsfixtures::Translated(meshutilsfixtures::Grid(cells + 1, size / cells), P3(x0, y0, z)));
}

TEST(LookupTriMesh, CubeSignsFollowFacesEdgesAndCorners)
{
    LookupTriMesh lookup;
    lookup.SetMesh(BoxAt(P3(0, 0, 0), P3(2, 2, 2)), true, 0);
    const struct
    {
        P3 point;
        double expected;
    } cases[] = {
        {P3(3, 1, 1), 1},                          // face
        {P3(3, 3, 1), std::sqrt(2.0)},             // edge
        {P3(-1, 1, -1), std::sqrt(2.0)},           // edge
        {P3(3, 3, 3), std::sqrt(3.0)},             // corner
        {P3(-0.5, -0.5, 2.5), std::sqrt(0.75)},    // corner
        {P3(1, 1, 3), 1},                          // on a face diagonal
        {P3(1, 1, 0.5), -0.5},                     // inside
        {P3(1.9, 1.9, 1), -0.1},                   // inside by an edge
        {P3(0.05, 1.9, 1.95), -0.05},              // inside by a corner
        {P3(2, 1, 1), 0},                          // on the surface
        {P3(2, 2, 2), 0},                          // on a corner
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.GetX() << " " << c.point.GetY() << " " << c.point.GetZ());
        P3 nearest, normal;
        EXPECT_NEAR(lookup.CalcSignedDistance(c.point, nearest, normal), c.expected, 1e-9);
        EXPECT_NEAR(lookup.CalcSignedDistance(c.point), c.expected, 1e-9);
    }
}

TEST(LookupTriMesh, OffsetAndUnsignedForm)
{
    LookupTriMesh lookup;
    const auto cube = BoxAt(P3(0, 0, 0), P3(2, 2, 2));
    lookup.SetMesh(cube, true, 0.25);
    EXPECT_NEAR(lookup.CalcSignedDistance(P3(1, 1, 0.5)), -0.75, 1e-12);
    EXPECT_NEAR(lookup.CalcSignedDistance(P3(1, 1, 2)), -0.25, 1e-12);
    // Without the halfedge copy there is no sign, also inside.
    lookup.SetMesh(cube, false, 0.25);
    EXPECT_EQ(lookup.n_vertices(), 0u);
    EXPECT_NEAR(lookup.CalcSignedDistance(P3(1, 1, 0.5)), 0.25, 1e-12);
    EXPECT_NEAR(lookup.CalcSignedDistance(P3(3, 1, 1)), 0.75, 1e-12);
}

TEST(LookupTriMesh, EdgeConvexityDecidesTheSide)
{
    LookupTriMesh lookup;
    lookup.SetMesh(LPrism(), true, 0);
    // Corners of a triangle on each edge: the edge's ends and a third one.
    const P3 concaveA(1, 0, 1), concaveB(1, 1, 1), concaveThird(1, 1, 2);
    const P3 convexA(2, 0, 1), convexB(2, 1, 1), convexThird(2, 0, 0);
    const P3 concave(1, 0.5, 1), convex(2, 0.5, 1), unused(0, 0, 0);
    const struct
    {
        const char* name;
        P3 nearest, a, b, c, offset;
        bool outside;
    } cases[] = {
        {"concave, before both faces", concave, concaveA, concaveB, concaveThird, P3(0.3, 0, 0.3), true},
        {"concave, before the upper face only", concave, concaveA, concaveB, concaveThird, P3(0.3, 0, -0.1), false},
        {"concave, before the side face only", concave, concaveA, concaveB, concaveThird, P3(-0.1, 0, 0.3), false},
        {"concave, behind both", concave, concaveA, concaveB, concaveThird, P3(-0.3, 0, -0.3), false},
        {"convex, before the side face only", convex, convexA, convexB, convexThird, P3(0.3, 0, -0.1), true},
        {"convex, before the top face only", convex, convexA, convexB, convexThird, P3(-0.1, 0, 0.3), true},
        {"convex, behind both", convex, convexA, convexB, convexThird, P3(-0.3, 0, -0.3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lookup.IsOutside(c.nearest + c.offset, c.nearest, unused, c.a, c.b, c.c), c.outside);
    }
    // Points whose nearest point is on an edge, through the whole query.
    EXPECT_GT(lookup.CalcSignedDistance(P3(2.3, 0.5, 1.3)), 0);
    EXPECT_LT(lookup.CalcSignedDistance(P3(0.8, 0.5, 0.8)), 0);

    // Just inside a sharp edge (11 degrees) the nearest point lies inside a
    // face but within 0.001 of the edge line: still inside.
    lookup.SetMesh(Prism({{0, 0}, {0.2, 0}, {0.1, 1}}), true, 0);
    const double d = lookup.CalcSignedDistance(P3(0.09998, 0.5, 0.9995));
    EXPECT_LT(d, 0);
    EXPECT_GT(d, -1e-4);
    EXPECT_GT(lookup.CalcSignedDistance(P3(0.09998, 0.5, 1.0005)), 0);
}

TEST(LookupTriMesh, CornersUseTheVertexAndPointsNearThemTheirOwnFeature)
{
    LookupTriMesh lookup;
    lookup.SetMesh(BoxAt(P3(0, 0, 0), P3(2, 2, 2)), true, 0);
    // A top triangle of the cube and a misleading face normal: only the
    // fan of edges at the corner can give the right side.
    const P3 c0(0, 0, 2), c1(2, 0, 2), c2(2, 2, 2);
    const P3 down(0, 0, -1), up(0, 0, 1);
    EXPECT_TRUE(lookup.IsOutside(c1 + P3(1, -1, 1), c1, down, c0, c1, c2));
    EXPECT_FALSE(lookup.IsOutside(c1 + P3(-0.1, 0.1, -0.05), c1, down, c0, c1, c2));
    // Inside the face, 4e-4 from two edge lines, the face decides.
    const P3 nearCorner(2 - 4e-4, 4e-4, 2);
    EXPECT_TRUE(lookup.IsOutside(nearCorner + P3(0, 0, 0.5), nearCorner, up, c0, c1, c2));
    EXPECT_FALSE(lookup.IsOutside(nearCorner + P3(0, 0, -0.5), nearCorner, up, c0, c1, c2));
    // On one edge line, 4e-4 from the other: an edge point.
    const P3 onEdge(2 - 4e-4, 0, 2);
    EXPECT_TRUE(lookup.IsOutside(onEdge + P3(0, -1, 0.5), onEdge, down, c0, c1, c2));
    EXPECT_FALSE(lookup.IsOutside(onEdge + P3(0, 0.1, -0.1), onEdge, down, c0, c1, c2));
}

// The fan of one vertex of a Loop-subdivided screw (triangles 0.013 to
// 0.05 long), and a point 3.3e-4 outside it whose nearest point lies on
// the edge v0 v5, 7.8e-4 from v0 and as close to the edge line v0 v4: the
// fan of v0 would put that point inside.
TEST(LookupTriMesh, PointNearTheEndOfAShortEdgeTakesTheEdgesSide)
{
    const std::vector<P3> points = {
        {-1.2047693636268377, 0.87105685751885176, 3.0118114277720451},
        {-1.2325285468250513, 0.82891526538878679, 3.0135749652981758},
        {-1.2092403303831816, 0.87212226260453463, 3.0201635435223579},
        {-1.2407177565619349, 0.83548114635050297, 3.0075157955288887},
        {-1.1754084695130587, 0.91271269228309393, 3.0100225880742073},
        {-1.2130423933267593, 0.87891879118978977, 3.0062222257256508},
        {-1.1795683242380619, 0.91309900395572186, 3.0179905742406845},
    };
    const std::vector<std::array<std::uint32_t, 3>> faces = {
        {0, 1, 2}, {4, 5, 0}, {1, 0, 3}, {0, 2, 6}, {0, 5, 3}, {4, 0, 6},
    };
    LookupTriMesh lookup;
    lookup.SetMesh(Shared(meshfixtures::MakeMesh(points, faces)), true, 0);
    const P3 query(-1.2053920157340408, 0.871629361458234, 3.0117672289901458);
    P3 nearest, normal;
    EXPECT_NEAR(lookup.CalcSignedDistance(query, nearest, normal), 3.3256629392899151e-4, 1e-12);
    EXPECT_TRUE(meshtools::IsOnLineOf(nearest, points[0], points[5], 1e-12));
}

TEST(LookupTriMesh, OpenBorderIsRefused)
{
    LookupTriMesh lookup;
    lookup.SetMesh(Sheet(0, 0, 2, 4, 0), true, 0);
    EXPECT_GT(lookup.CalcSignedDistance(P3(1, 1, 0.5)), 0);
    EXPECT_LT(lookup.CalcSignedDistance(P3(1, 1, -0.5)), 0);
    EXPECT_EQ(MessageOf([&] { lookup.CalcSignedDistance(P3(-1, 1.1, 0.5)); }), "mesh not watertight!");
}

std::vector<P3> Points(const cadcam::G3dPolyLine<double>& polyline)
{
    return polyline.GetPoints();
}

TEST(IsoLines, OpenSheetThroughAPlaneGivesOneOpenCurve)
{
    // The box face x = 1 crosses the sheet; x < 1 is outside (positive).
    const auto box = BoxAt(P3(1, -5, -5), P3(3, 5, 5));
    for (int cells : {7, 8}) { // 8 cells put a column of vertices on the level
        SCOPED_TRACE(cells);
        IsoLineList lines;
        OpenMeshUtils::GetIsoLines(Sheet(0, 0, 2, cells, 0), box, true, 1e-9, 0, lines);
        ASSERT_EQ(lines.size(), 1u);
        const auto points = Points(*lines.front());
        ASSERT_GE(points.size(), 2u);
        EXPECT_FALSE(lines.front()->IsClosed());
        for (const P3& p : points) {
            EXPECT_NEAR(p.GetX(), 1, 1e-8);
            EXPECT_EQ(p.GetZ(), 0);
        }
        // The positive side lies to the right, seen from above.
        EXPECT_NEAR(points.front().GetY(), 2, 1e-12);
        EXPECT_NEAR(points.back().GetY(), 0, 1e-12);
    }
}

TEST(IsoLines, ClosedMeshLevelsAndEmptyLevels)
{
    // The cube passes through the slab's top face z = 1.
    const auto cube = BoxAt(P3(0, 0, 0), P3(2, 2, 2));
    const auto slab = BoxAt(P3(-1, -1, -1), P3(3, 3, 1));
    const OpenMeshUtils::TriMesh converted = OpenMeshUtils::ToOpenMesh(*cube);
    std::vector<IsoLineList> perLevel;
    OpenMeshUtils::GetIsoLines(converted, slab, {0.0, 0.5, 100.0, -100.0}, true, 1e-9, perLevel);
    ASSERT_EQ(perLevel.size(), 4u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(perLevel[i].size(), 1u);
        const auto& loop = *perLevel[i].front();
        EXPECT_TRUE(loop.IsClosed());
        EXPECT_GE(loop.GetPointCount(), 5u);
        for (const P3& p : loop.GetPoints())
            EXPECT_NEAR(p.GetZ(), i == 0 ? 1.0 : 1.5, 1e-8);
        EXPECT_NEAR(loop.GetLength(), 8, 1e-7);
    }
    EXPECT_TRUE(perLevel[2].empty());
    EXPECT_TRUE(perLevel[3].empty());

    // Unsigned distances never fall below level 0.
    IsoLineList unsignedLines;
    OpenMeshUtils::GetIsoLines(cube, slab, false, 1e-9, 0, unsignedLines);
    EXPECT_TRUE(unsignedLines.empty());
}

TEST(IsoLines, ParallelTracesEqualTheSerialOnes)
{
    const int previousThreads = omp_get_max_threads();
    omp_set_num_threads(8);
    LookupTriMesh lookup;
    lookup.SetMesh(Shared(distfixtures::Sphere(1, 24, 32)), true, 0);
    std::vector<std::shared_ptr<Mesh>> sheets;
    for (int i = 0; i < 16; ++i)
        sheets.push_back(Sheet(-1.5 + 0.01 * i, -1.5, 3, 12 + i % 3, -0.75 + 0.1 * i));

    std::vector<IsoLineList> serial(sheets.size()), parallel(sheets.size());
    for (std::size_t i = 0; i < sheets.size(); ++i)
        OpenMeshUtils::GetIsoLines(sheets[i], lookup, 1e-9, 0, serial[i]);
    std::vector<std::string> errors(sheets.size());
#pragma omp parallel for num_threads(8) schedule(dynamic, 1)
    for (int i = 0; i < int(sheets.size()); ++i) {
        try {
            OpenMeshUtils::GetIsoLines(sheets[std::size_t(i)], lookup, 1e-9, 0, parallel[std::size_t(i)]);
        } catch (const std::exception& e) {
            errors[std::size_t(i)] = e.what();
        }
    }
    omp_set_num_threads(previousThreads);

    for (std::size_t i = 0; i < sheets.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(errors[i], "");
        ASSERT_EQ(serial[i].size(), 1u);
        ASSERT_EQ(parallel[i].size(), serial[i].size());
        EXPECT_TRUE(serial[i].front()->IsClosed());
        EXPECT_EQ(Points(*parallel[i].front()), Points(*serial[i].front()));
    }
}

} // namespace
