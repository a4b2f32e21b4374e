// Minimum distances between kernel shapes and triangle meshes, against the
// kernel measuring every triangle of the mesh as a face of its own.
#include "qmlgui/model/MeshShapeDistance.h"

#include "visual/Mesh.h"

#include <array>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Quaternion.hxx>
#include <gp_Trsf.hxx>

#include <gtest/gtest.h>

#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace mesh_shape_distance_test {
namespace {

namespace md = vtl::gui::meshdistance;

// An n x n grid over [0, size]^2 at height z(x, y); every cell two triangles.
vtl::visual::Mesh Grid(int n, double size, const std::function<double(double, double)>& z)
{
    vtl::visual::Mesh m("grid");
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const double x = size * i / n, y = size * j / n;
            m.addVertex(float(x), float(y), float(z(x, y)));
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const auto a = std::uint32_t(j * (n + 1) + i);
            const auto row = std::uint32_t(n + 1);
            for (std::uint32_t index : {a, a + 1, a + row, a + 1, a + row + 1, a + row})
                m.addIndex(index);
        }
    return m;
}

// The same triangles stored in a scattered order: neighbours in storage no
// longer lie side by side.
vtl::visual::Mesh Scattered(const vtl::visual::Mesh& mesh)
{
    vtl::visual::Mesh m("scattered");
    for (std::size_t i = 0; i < mesh.getVertexCount(); ++i) {
        const auto& p = mesh.getVertex(unsigned(i));
        m.addVertex(p.x, p.y, p.z);
    }
    const std::size_t n = mesh.getTriangleCount();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t t = (k * 7919) % n; // 7919 is prime, so every triangle comes once
        for (unsigned c = 0; c < 3; ++c)
            m.addIndex(mesh.getIndex(unsigned(3 * t + c)));
    }
    return m;
}

// The reference: every triangle a face (an edge or a vertex where it has no
// area), placed, measured by the kernel.
double Reference(const TopoDS_Shape& shape, const vtl::visual::Mesh& mesh, const gp_Trsf& place)
{
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    const auto at = [&](unsigned k) {
        const auto& p = mesh.getVertex(mesh.getIndex(k));
        return gp_Pnt(p.x, p.y, p.z).Transformed(place);
    };
    for (std::size_t t = 0; t < mesh.getTriangleCount(); ++t) {
        const gp_Pnt a = at(unsigned(3 * t)), b = at(unsigned(3 * t + 1)), c = at(unsigned(3 * t + 2));
        BRepBuilderAPI_MakePolygon polygon(a, b, c, Standard_True);
        BRepBuilderAPI_MakeFace face(polygon.Wire(), Standard_True);
        builder.Add(all, face.IsDone() ? face.Shape() : polygon.Shape());
    }
    BRepExtrema_DistShapeShape extrema(shape, all);
    return extrema.Value();
}

gp_Trsf Placement(double angle, const gp_Vec& move)
{
    gp_Trsf t;
    t.SetTransformation(gp_Quaternion(gp_Vec(1, 2, 3).Normalized().XYZ(), angle), move);
    return t;
}

TEST(MeshShapeDistance, MatchesTheKernelOnEveryTriangle)
{
    const auto flat = [](double, double) { return 0.0; };
    const auto wavy = [](double x, double y) { return 8 * std::sin(x / 15) * std::cos(y / 20); };
    const struct
    {
        std::string name;
        TopoDS_Shape shape;
        vtl::visual::Mesh mesh;
        gp_Trsf place;
    } cases[] = {
        {"sphere over a wavy sheet", BRepPrimAPI_MakeSphere(gp_Pnt(40, 35, 30), 12).Shape(), Grid(12, 90, wavy), {}},
        {"sphere over the middle of one large flat cell", BRepPrimAPI_MakeSphere(gp_Pnt(45, 45, 20), 5).Shape(),
         Grid(1, 90, flat), {}},
        {"box beside a placed sheet", BRepPrimAPI_MakeBox(gp_Pnt(-40, 10, 5), 20, 30, 15).Shape(), Grid(10, 80, wavy),
         Placement(0.4, gp_Vec(5, -3, 2))},
        {"cylinder cutting through a sheet", BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(30, 30, -10), gp::DZ()), 6, 30).Shape(),
         Grid(8, 60, wavy), {}},
        {"small sphere low over one spot of a fine sheet", BRepPrimAPI_MakeSphere(gp_Pnt(61, 23, 11), 3).Shape(),
         Grid(30, 90, wavy), {}},
        {"sphere over a sheet stored in scattered order", BRepPrimAPI_MakeSphere(gp_Pnt(40, 35, 30), 12).Shape(),
         Scattered(Grid(16, 90, wavy)), Placement(0.3, gp_Vec(2, 0, -1))},
        {"free vertex", BRepBuilderAPI_MakeVertex(gp_Pnt(33, 21, 17)).Shape(), Grid(9, 70, wavy),
         Placement(-0.7, gp_Vec(0, 4, 0))},
        {"free edge", BRepBuilderAPI_MakeEdge(gp_Pnt(-5, 10, 12), gp_Pnt(60, 50, 9)).Shape(), Grid(6, 60, flat),
         Placement(0.2, gp_Vec(1, 1, 1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TopoDS_Shape mesh = md::MeshFace(c.mesh).Moved(TopLoc_Location(c.place));
        const auto closest = md::MinimumDistance(c.shape, mesh);
        ASSERT_TRUE(closest.has_value());
        const double expected = Reference(c.shape, c.mesh, c.place);
        EXPECT_NEAR(closest->distance, expected, 1e-6 * std::max(1.0, expected));
        const double between = std::sqrt(std::pow(closest->onFirst[0] - closest->onSecond[0], 2) +
                                          std::pow(closest->onFirst[1] - closest->onSecond[1], 2) +
                                          std::pow(closest->onFirst[2] - closest->onSecond[2], 2));
        EXPECT_NEAR(between, closest->distance, 1e-6);
        // The same with the shapes the other way round: the points swap.
        const auto swapped = md::MinimumDistance(mesh, c.shape);
        ASSERT_TRUE(swapped.has_value());
        EXPECT_NEAR(swapped->distance, closest->distance, 1e-9);
        EXPECT_NEAR(swapped->onSecond[2], closest->onFirst[2], 1e-9);
    }
}

// Sheets of tens of thousands of triangles, whose search tree is made cell
// by cell: free vertices are measured exactly, and the order the triangles
// are stored in changes nothing.
TEST(MeshShapeDistance, LargeSheetsMeasureExactly)
{
    const vtl::visual::Mesh flat = Grid(190, 190, [](double, double) { return 0.0; });
    ASSERT_GT(flat.getTriangleCount(), 70000u);
    const struct
    {
        const char* name;
        gp_Pnt vertex;
        double distance;
        std::array<double, 3> onMesh;
    } cases[] = {
        {"above the middle", gp_Pnt(77.25, 41.5, 5.5), 5.5, {77.25, 41.5, 0}},
        {"beyond a corner", gp_Pnt(-3, -4, 0), 5, {0, 0, 0}},
        {"below the far edge", gp_Pnt(100, 196, -8), 10, {100, 190, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto closest = md::MinimumDistance(BRepBuilderAPI_MakeVertex(c.vertex).Shape(), md::MeshFace(flat));
        ASSERT_TRUE(closest.has_value());
        EXPECT_NEAR(closest->distance, c.distance, 1e-9);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(closest->onFirst[a], c.vertex.Coord(a + 1), 1e-9);
            EXPECT_NEAR(closest->onSecond[a], c.onMesh[a], 1e-9);
        }
    }
    const auto wavy = [](double x, double y) { return 8 * std::sin(x / 15) * std::cos(y / 20); };
    const vtl::visual::Mesh sheet = Grid(160, 160, wavy);
    const TopoDS_Shape ball = BRepPrimAPI_MakeSphere(gp_Pnt(71, 64, 25), 9).Shape();
    const auto inOrder = md::MinimumDistance(ball, md::MeshFace(sheet));
    const auto scattered = md::MinimumDistance(ball, md::MeshFace(Scattered(sheet)));
    ASSERT_TRUE(inOrder.has_value() && scattered.has_value());
    EXPECT_EQ(inOrder->distance, scattered->distance);
}

// The squared distance from p to the triangle abc: to the foot of p on its
// plane where that falls inside, else to the nearest of its edges.
double SquaredToTriangle(const gp_Pnt& p, const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c)
{
    const gp_Pnt corners[] = {a, b, c};
    const gp_Vec normal = gp_Vec(a, b).Crossed(gp_Vec(a, c));
    if (normal.SquareMagnitude() > 0) {
        const gp_Pnt foot = p.Translated(normal * (-gp_Vec(a, p).Dot(normal) / normal.SquareMagnitude()));
        bool inside = true;
        for (int i = 0; i < 3; ++i)
            inside = inside && gp_Vec(corners[i], corners[(i + 1) % 3]).Crossed(gp_Vec(corners[i], foot)).Dot(normal) >= 0;
        if (inside)
            return p.SquareDistance(foot);
    }
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 3; ++i) {
        const gp_Pnt& u = corners[i];
        const gp_Vec edge(u, corners[(i + 1) % 3]);
        const double length = edge.SquareMagnitude();
        const double t = length > 0 ? std::clamp(gp_Vec(u, p).Dot(edge) / length, 0.0, 1.0) : 0.0;
        best = std::min(best, p.SquareDistance(u.Translated(edge * t)));
    }
    return best;
}

// The distance from p to the nearest triangle of the placed mesh, trying
// every one.
double BruteForce(const gp_Pnt& p, const vtl::visual::Mesh& mesh, const gp_Trsf& place)
{
    const auto at = [&](unsigned k) {
        const auto& v = mesh.getVertex(mesh.getIndex(k));
        return gp_Pnt(v.x, v.y, v.z).Transformed(place);
    };
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t t = 0; t < mesh.getTriangleCount(); ++t)
        best = std::min(best, SquaredToTriangle(p, at(unsigned(3 * t)), at(unsigned(3 * t + 1)), at(unsigned(3 * t + 2))));
    return std::sqrt(best);
}

// Both meshes' triangles in one, the second's moved by `offset`.
vtl::visual::Mesh Joined(const vtl::visual::Mesh& first, const vtl::visual::Mesh& second, float offset)
{
    vtl::visual::Mesh m("joined");
    for (const auto* part : {&first, &second}) {
        const auto base = std::uint32_t(m.getVertexCount());
        const float shift = part == &first ? 0.f : offset;
        for (std::size_t i = 0; i < part->getVertexCount(); ++i) {
            const auto& p = part->getVertex(unsigned(i));
            m.addVertex(p.x + shift, p.y, p.z);
        }
        for (std::size_t i = 0; i < 3 * part->getTriangleCount(); ++i)
            m.addIndex(base + part->getIndex(unsigned(i)));
    }
    return m;
}

// Spheres and free vertices over meshes large enough for their search
// trees to be made cell by cell (evenly filled, scattered in storage, and
// one fine patch beside a coarse sheet, most cells empty), against every
// triangle tried in turn from the centre: a sphere lies its radius nearer.
TEST(MeshShapeDistance, LargeMeshesMatchBruteForce)
{
    const auto wavy = [](double x, double y) { return 8 * std::sin(x / 15) * std::cos(y / 20); };
    const vtl::visual::Mesh sheet = Grid(260, 260, wavy);
    ASSERT_GT(sheet.getTriangleCount(), 131072u);
    const vtl::visual::Mesh scattered = Scattered(Grid(120, 120, wavy));
    const vtl::visual::Mesh uneven = Joined(Grid(150, 3, wavy), Grid(4, 400, wavy), 20);
    const struct
    {
        const char* name;
        const vtl::visual::Mesh& mesh;
        gp_Trsf place;
    } meshes[] = {
        {"even sheet", sheet, {}},
        {"scattered sheet, placed", scattered, Placement(0.5, gp_Vec(10, -20, 5))},
        {"fine patch beside a coarse sheet", uneven, {}},
    };
    const struct
    {
        gp_Pnt centre;
        double radius; // 0 for a free vertex
    } queries[] = {
        {gp_Pnt(40, 35, 30), 12}, {gp_Pnt(201, 77, -25), 4},  {gp_Pnt(130, 250, 14), 9},
        {gp_Pnt(1.5, 1.5, 6), 1}, {gp_Pnt(-30, 140, 3), 20},  {gp_Pnt(300, 300, 40), 25},
        {gp_Pnt(2.2, 1.1, 9), 0}, {gp_Pnt(95.5, 61.25, -7), 0}, {gp_Pnt(410, -5, 2), 0},
        {gp_Pnt(1.7, 2.9, -0.5), 0}, {gp_Pnt(130, 250, 14), 0}, {gp_Pnt(10, 1, 0.2), 0},
    };
    for (const auto& m : meshes) {
        const TopoDS_Shape mesh = md::MeshFace(m.mesh).Moved(TopLoc_Location(m.place));
        for (const auto& q : queries) {
            SCOPED_TRACE(std::string(m.name) + " at " + std::to_string(q.centre.X()) + ", " +
                         std::to_string(q.centre.Y()) + ", " + std::to_string(q.centre.Z()) + " radius " +
                         std::to_string(q.radius));
            const TopoDS_Shape shape = q.radius > 0 ? BRepPrimAPI_MakeSphere(q.centre, q.radius).Shape()
                                                    : BRepBuilderAPI_MakeVertex(q.centre).Shape();
            // A sheet that comes nearer the centre than the radius cuts the
            // sphere (none of these lies wholly inside one).
            const double fromCentre = BruteForce(q.centre, m.mesh, m.place);
            const bool cut = fromCentre < q.radius;
            const auto closest = md::MinimumDistance(shape, mesh);
            ASSERT_TRUE(closest.has_value());
            EXPECT_NEAR(closest->distance, cut ? 0.0 : fromCentre - q.radius, 1e-9);
            EXPECT_NEAR(gp_Pnt(closest->onFirst[0], closest->onFirst[1], closest->onFirst[2]).Distance(q.centre),
                        q.radius, 1e-9);
            EXPECT_NEAR(gp_Pnt(closest->onSecond[0], closest->onSecond[1], closest->onSecond[2]).Distance(q.centre),
                        cut ? q.radius : fromCentre, 1e-9);
        }
    }
}

// A sphere over one large, slightly tilted triangle, at several heights and
// with its poles turned several ways: its distance is its centre's less the
// radius, with the nearest points on the sphere and on the triangle.
// Without its lower half it is measured from the flat face left there; a
// sheet it cuts touches it; a sheet wholly inside it lies the gap to the
// sheet's farthest corner from it.
TEST(MeshShapeDistance, SpheresMeasureExactly)
{
    const auto wavy = [](double x, double y) { return 8 * std::sin(x / 15) * std::cos(y / 20); };
    const vtl::visual::Mesh tilted = Joined(vtl::visual::Mesh("none"), Grid(4, 400, wavy), 20);
    const TopoDS_Shape mesh = md::MeshFace(tilted);
    const auto point = [](const md::Point& p) { return gp_Pnt(p[0], p[1], p[2]); };
    for (const double height : {14.0, 40.0, 150.0})
        for (const gp_Dir& axis : {gp::DZ(), gp_Dir(1, 1, 1), gp_Dir(0, -1, 0)}) {
            SCOPED_TRACE("height " + std::to_string(height) + ", axis " + std::to_string(axis.X()) + ", " +
                         std::to_string(axis.Y()) + ", " + std::to_string(axis.Z()));
            const gp_Pnt centre(130, 250, height);
            const double expected = BruteForce(centre, tilted, {}) - 9;
            const auto closest = md::MinimumDistance(BRepPrimAPI_MakeSphere(gp_Ax2(centre, axis), 9).Shape(), mesh);
            ASSERT_TRUE(closest.has_value());
            EXPECT_NEAR(closest->distance, expected, 1e-9);
            EXPECT_NEAR(point(closest->onFirst).Distance(centre), 9, 1e-9);
            EXPECT_NEAR(point(closest->onSecond).Distance(centre), expected + 9, 1e-9);
            EXPECT_NEAR(point(closest->onFirst).Distance(point(closest->onSecond)), expected, 1e-9);
        }
    // The case first found measured 0.0021 too far.
    const TopoDS_Shape ball = BRepPrimAPI_MakeSphere(gp_Pnt(130, 250, 14), 9).Shape();
    EXPECT_NEAR(md::MinimumDistance(ball, mesh)->distance, 7.6035, 1e-4);

    const TopoDS_Shape upperHalf = BRepPrimAPI_MakeSphere(gp_Pnt(130, 250, 14), 9, 0, std::numbers::pi / 2).Shape();
    const auto half = md::MinimumDistance(upperHalf, mesh);
    ASSERT_TRUE(half.has_value());
    EXPECT_NEAR(half->distance, Reference(upperHalf, tilted, {}), 1e-6);

    const auto cut = md::MinimumDistance(BRepPrimAPI_MakeSphere(gp_Pnt(130, 250, 2), 9).Shape(), mesh);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->distance, 0);
    EXPECT_NEAR(point(cut->onFirst).Distance(gp_Pnt(130, 250, 2)), 9, 1e-9);

    const vtl::visual::Mesh small = Grid(2, 4, [](double, double) { return 0.0; });
    const auto within = md::MinimumDistance(BRepPrimAPI_MakeSphere(gp_Pnt(1, 1, 0), 20).Shape(), md::MeshFace(small));
    ASSERT_TRUE(within.has_value());
    EXPECT_NEAR(within->distance, 20 - std::sqrt(18.0), 1e-9);
    EXPECT_NEAR(point(within->onSecond).Distance(gp_Pnt(4, 4, 0)), 0, 1e-9);
}

// Measurements on several threads at once against one new mesh shape,
// whose cells are made by the first search that comes near them: each
// gives what it gives alone.
TEST(MeshShapeDistance, ThreadsMeasuringOneMeshAgree)
{
    const auto wave = [](double x, double y) { return 5 * std::sin(x / 9) * std::cos(y / 13); };
    std::vector<gp_Pnt> points;
    for (int i = 0; i < 16; ++i)
        points.emplace_back(13.0 * i, 200 - 11.0 * i, (i % 3 - 1) * 9.0);
    std::vector<double> alone;
    const TopoDS_Shape first = md::MeshFace(Grid(200, 200, wave));
    for (const gp_Pnt& p : points)
        alone.push_back(md::MinimumDistance(BRepBuilderAPI_MakeVertex(p).Shape(), first)->distance);
    // The same sheet made again: a shape of its own, no cell made yet.
    const vtl::visual::Mesh sheet = Grid(200, 200, wave);
    const TopoDS_Shape mesh = md::MeshFace(sheet);
    std::vector<double> together(points.size(), -1);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (std::size_t i = t; i < points.size(); i += 4)
                if (const auto c = md::MinimumDistance(BRepBuilderAPI_MakeVertex(points[i]).Shape(), mesh))
                    together[i] = c->distance;
        });
    for (std::thread& t : threads)
        t.join();
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(together[i], alone[i]) << "point " << i;
}

TEST(MeshShapeDistance, MeshesAgainstMeshesAndEmptyShapes)
{
    // Two flat sheets 7 apart, the upper one turned within its plane.
    const vtl::visual::Mesh sheet = Grid(5, 50, [](double, double) { return 0.0; });
    gp_Trsf up;
    up.SetTransformation(gp_Quaternion(gp::DZ().XYZ(), 0.3), gp_Vec(10, -5, 7));
    BRep_Builder builder;
    TopoDS_Compound two;
    builder.MakeCompound(two);
    builder.Add(two, md::MeshFace(sheet).Moved(TopLoc_Location(up)));
    builder.Add(two, BRepPrimAPI_MakeBox(gp_Pnt(200, 0, 0), 1, 1, 1).Shape());
    const auto closest = md::MinimumDistance(md::MeshFace(sheet), two);
    ASSERT_TRUE(closest.has_value());
    EXPECT_NEAR(closest->distance, 7, 1e-9);

    // A mesh without triangles has no shape, and nothing measures against nothing.
    EXPECT_TRUE(md::MeshFace(vtl::visual::Mesh("empty")).IsNull());
    TopoDS_Compound empty;
    builder.MakeCompound(empty);
    EXPECT_FALSE(md::MinimumDistance(empty, md::MeshFace(sheet)).has_value());
}

// The shape and search tree of a mesh are made once and kept while the mesh
// is unchanged: measuring again gives the same answer, and a change to the
// mesh (through its functions, or to its lists followed by markChanged, or
// one that moves or resizes its lists) gives the new geometry's.
TEST(MeshShapeDistance, KeepsTheMeshShapeUntilTheMeshChanges)
{
    const TopoDS_Shape ball = BRepPrimAPI_MakeSphere(gp_Pnt(40, 35, 30), 12).Shape();
    vtl::visual::Mesh sheet = Grid(12, 90, [](double, double) { return 0.0; });
    const TopoDS_Shape first = md::MeshFace(sheet);
    EXPECT_TRUE(first.IsSame(md::MeshFace(sheet)));
    const auto before = md::MinimumDistance(ball, first);
    ASSERT_TRUE(before.has_value());
    EXPECT_NEAR(before->distance, 18, 1e-6);
    const auto again = md::MinimumDistance(ball, md::MeshFace(sheet));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->distance, before->distance);

    // Raised by 5 in place: only markChanged tells.
    for (auto& p : sheet.vertices)
        p.z += 5;
    sheet.markChanged();
    const TopoDS_Shape raised = md::MeshFace(sheet);
    EXPECT_FALSE(raised.IsSame(first));
    const auto after = md::MinimumDistance(ball, raised);
    ASSERT_TRUE(after.has_value());
    EXPECT_NEAR(after->distance, 13, 1e-6);
    // The old shape still measures its own geometry.
    EXPECT_EQ(md::MinimumDistance(ball, first)->distance, before->distance);

    // A vertex added straight to the list, beneath the ball, and a triangle
    // of it: the lists' sizes tell.
    const auto below = std::uint32_t(sheet.vertices.size());
    sheet.vertices.push_back({40, 35, 15});
    sheet.vertices.push_back({41, 35, 15});
    sheet.vertices.push_back({40, 36, 15});
    sheet.indices.insert(sheet.indices.end(), {below, below + 1, below + 2});
    EXPECT_NEAR(md::MinimumDistance(ball, md::MeshFace(sheet))->distance, 3, 1e-6);

    // A copy starts without the original's shape; a shape outlives its mesh.
    TopoDS_Shape kept;
    {
        const auto copy = std::make_unique<vtl::visual::Mesh>(sheet);
        kept = md::MeshFace(*copy);
        EXPECT_FALSE(kept.IsSame(md::MeshFace(sheet)));
    }
    EXPECT_NEAR(md::MinimumDistance(ball, kept)->distance, 3, 1e-6);
}

} // namespace
} // namespace mesh_shape_distance_test
