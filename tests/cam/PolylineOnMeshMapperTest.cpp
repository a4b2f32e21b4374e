#include "CamTestSupport.h"
#include "CurvesOnMeshFixtures.h"

#include "OpenMeshUtils/PolylineOnMeshMapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace curvesfixtures;
using OpenMeshUtils::VertexPath;
using Mapper = OpenMeshUtils::PolylineOnMeshMapper<Mesh>;
using Polyline = Mapper::Polyline;

namespace {

// A circle of radius r around (cx, cy) at height z, closed by repeating
// its first point.
Polyline Circle(double cx, double cy, double r, double z, int points)
{
    Polyline circle;
    for (int i = 0; i < points; ++i) {
        const double a = 2 * 3.141592653589793 * i / points;
        circle.push_back({cx + r * std::cos(a), cy + r * std::sin(a), z});
    }
    circle.push_back(circle.front());
    return circle;
}

// A grid whose heights vary, so that normals differ from vertex to vertex.
Mesh Wavy(int n)
{
    Mesh mesh = Grid(n);
    for (auto v : mesh.vertices()) {
        const P p = mesh.point(v);
        mesh.set_point(v, {p[0], p[1], 0.2 * std::sin(0.8 * p[0]) * std::cos(0.6 * p[1])});
    }
    return mesh;
}

} // namespace

TEST(PolylineOnMeshMapper, ClosedPolylineMapsToAClosedPathTwiceAlike)
{
    const Mesh mesh = Wavy(8);
    for (const bool byPlane : {true, false}) {
        SCOPED_TRACE(byPlane ? "plane paths" : "edge paths only");
        const Mapper mapper(OpenMeshUtils::CalcLevelForPointCount(mesh, 41), mesh, 1e-3, byPlane, false);
        Mesh target;
        const Polyline circle = Circle(4, 4, 2.5, 0, 40);
        const std::vector<VertexPath> paths = mapper.MapPolylines(true, true, {circle}, target, 0.01);
        ASSERT_EQ(paths.size(), 1u);
        const VertexPath& path = paths[0];
        ASSERT_GT(path.size(), 40u);
        EXPECT_EQ(path.front(), path.back());
        EXPECT_TRUE(OpenMeshUtils::IsConnectedVertexPath(target, path));
        if (byPlane) {
            // Plane sections between neighbouring points stay near the circle
            // (the nearest points on the slopes move a little inwards or out).
            for (V v : path) {
                const P p = target.point(v);
                EXPECT_NEAR(std::hypot(p[0] - 4, p[1] - 4), 2.5, 0.08);
            }
        } else {
            // Edge paths add no vertices besides the 40 mapped points.
            EXPECT_EQ(target.n_vertices(), mesh.n_vertices() + 40);
        }

        Mesh again;
        EXPECT_EQ(mapper.MapPolylines(true, true, {circle}, again, 0.01), paths);
        EXPECT_EQ(again.n_vertices(), target.n_vertices());
        EXPECT_EQ(again.n_faces(), target.n_faces());
    }
}

TEST(PolylineOnMeshMapper, APlanePathNotMuchLongerThanTheChordIsTakenAtOnce)
{
    // The first plane path (with the normal at the start) is close to the
    // chord, so neither the plane of the end's normal nor an edge path is
    // tried: every vertex the mapping added lies on the path.
    const Mesh mesh = Wavy(8);
    const Mapper mapper(10, mesh, 1e-6, true, false);
    Mesh target;
    const std::vector<VertexPath> paths =
        mapper.MapPolylines(true, false, {Polyline{{1.3, 2.2, 0}, {5.6, 4.7, 0}}}, target, 0.01);
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_GT(target.n_vertices(), mesh.n_vertices() + 2);
    for (std::size_t i = mesh.n_vertices(); i < target.n_vertices(); ++i)
        EXPECT_NE(std::find(paths[0].begin(), paths[0].end(), V(int(i))), paths[0].end()) << i;
}

TEST(PolylineOnMeshMapper, LoopsAreDeletedOnlyWhenAsked)
{
    // Along the bottom row to its end and back: the path turns on itself.
    const Mesh mesh = Grid(4);
    const Mapper mapper(10, mesh, 1e-3, false, false);
    const Polyline back{{0, 0, 0}, {3, 0, 0}, {1, 0, 0}};
    Mesh target;
    const std::vector<VertexPath> kept = mapper.MapPolylines(true, false, {back}, target, 0.01);
    ASSERT_EQ(kept.size(), 1u);
    const VertexPath turning{GridVertex(4, 0, 0), GridVertex(4, 1, 0), GridVertex(4, 2, 0),
                             GridVertex(4, 3, 0), GridVertex(4, 2, 0), GridVertex(4, 1, 0)};
    EXPECT_EQ(kept[0], turning);
    VertexPath withoutLoops = turning;
    OpenMeshUtils::DeleteLoops(target, withoutLoops);
    ASSERT_NE(withoutLoops, turning);
    EXPECT_EQ(mapper.MapPolylines(true, true, {back}, target, 0.01), std::vector<VertexPath>{withoutLoops});
}

TEST(PolylineOnMeshMapper, StrictOrNotAcrossComponents)
{
    const Mesh mesh = TwoGrids(4, 2);
    const Mapper mapper(10, mesh, 1e-3, false, false);
    const std::vector<Polyline> polylines{
        {{0.5, 0.5, 0}, {3.5, 1.5, 0}},
        {{1.5, 2.5, 0}, {7.5, 2.5, 0}}, // jumps to the other grid
        {{6.5, 0.5, 0}, {9.5, 3.5, 0}},
    };
    Mesh target;
    EXPECT_EQ(MessageOf([&] { mapper.MapPolylines(true, false, polylines, target, 0.01); }),
              "Something went wrong during mapping curve onto the mesh");

    const std::vector<VertexPath> paths = mapper.MapPolylines(false, false, polylines, target, 0.01);
    ASSERT_EQ(paths.size(), 2u);
    // The third polyline's path now comes second.
    EXPECT_EQ(target.point(paths[1].front()), P(6.5, 0.5, 0));
    EXPECT_EQ(target.point(paths[1].back()), P(9.5, 3.5, 0));
    EXPECT_EQ(target.point(paths[0].front()), P(0.5, 0.5, 0));
    for (const VertexPath& path : paths)
        EXPECT_TRUE(OpenMeshUtils::IsConnectedVertexPath(target, path));
}

TEST(PolylineOnMeshMapper, PointsWithinTheMappingToleranceCollapse)
{
    const Mesh mesh = Grid(4);
    const Mapper mapper(10, mesh, 1e-3, true, false);
    struct Case
    {
        const char* name;
        Polyline polyline;
        std::size_t vertices;
    } cases[] = {
        {"near neighbours", {{1.5, 1.5, 0}, {1.505, 1.5, 0}, {2.5, 1.5, 0}}, 2},
        {"all near the first", {{1.5, 1.5, 0}, {1.505, 1.5, 0}, {1.5, 1.505, 0}}, 1},
        // Closed, but only its first point is kept.
        {"closed and collapsed", {{1.5, 1.5, 0}, {1.505, 1.5, 0}, {1.5, 1.505, 0}, {1.5, 1.5, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh target;
        const auto paths = mapper.MapPolylines(true, false, {c.polyline}, target, 0.01);
        ASSERT_EQ(paths.size(), 1u);
        // The mapped points are inserted first, from vertex 25 on.
        EXPECT_EQ(paths[0].front(), V(25));
        if (c.vertices == 1) {
            EXPECT_EQ(paths[0], VertexPath{V(25)});
            EXPECT_EQ(target.n_vertices(), 26u);
        } else {
            EXPECT_EQ(paths[0].back(), V(26));
        }
    }
}

TEST(PolylineOnMeshMapper, Failures)
{
    EXPECT_EQ(MessageOf([] { Mapper(10, Mesh(), 1e-3, true, false); }), "Mesh must not be empty");
    const Mesh mesh = Grid(4);
    Mesh target;
    const Mapper mapper(10, mesh, 1e-3, true, false);
    EXPECT_EQ(MessageOf([&] { mapper.MapPolylines(false, false, {{{1, 1, 0}}, {}}, target, 0.01); }),
              "Polyline must not be empty");
    const Mapper toBoundary(10, mesh, 1e-3, true, true);
    EXPECT_EQ(MessageOf([&] { toBoundary.MapPolylines(true, false, {{{1.5, 1.5, 0}, {2.5, 2.5, 0}}}, target, 0.01); }),
              "Connecting open ends to boundary is not implemented yet");
}
