// Snapping and measuring on larger shapes.
//  - HoverSnap/<mode>: one hover snap on the top face of a plate with 200
//    holes (Center, Edge, End, MidPoint); the goal is well under a frame
//    (16 ms).
//  - FirstGravityCentre: the first gravity centre of a body of 5,004 faces
//    (the cache emptied before each); CachedGravityCentre: the hovers after.
//  - RobotToMeshMinimumDistance: the measure model's minimum distance from a
//    robot (six spherical links) to a 200,000-vertex mesh, the mesh's shape
//    asked for inside the loop as the measure model asks for it, beside
//    PlainTriangleLoop: the same robot against every triangle of the mesh in
//    a plain loop. /FirstQuery: the mesh changed before each query, so each
//    one makes the mesh's shape and search tree again (what the first
//    measurement after loading or editing a mesh costs); /RepeatedQuery: the
//    measurements after it, which find both kept with the mesh. Compare
//    each with the plain loop; the counters give the distances.
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/MeshShapeDistance.h"

#include "broker/SignalBrokerPrivate.h"
#include "selection/Result.h"
#include "visual/Mesh.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <Bnd_Box.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using vtl::gui::GeometryMeasureModel;
using vtl::gui::GeometrySnapModel;
using vtl::gui::GeometryToolsModel;
using Pos = vtl::rob::PosTemplate<float>;

QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "vtlgui_geometry_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

TopoDS_Face topFace(const TopoDS_Shape& shape, double height)
{
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        const TopoDS_Face face = TopoDS::Face(it.Current());
        const auto plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face));
        if (!plane.IsNull() && std::abs(plane->Location().Z() - height) < 1e-9 &&
            std::abs(plane->Axis().Direction().Z()) > 0.999)
            return face;
    }
    return {};
}

// A 2100 × 1100 × 10 plate with 20 × 10 holes of radius 20, 100 apart.
const TopoDS_Shape& perforatedPlate()
{
    static const TopoDS_Shape plate = [] {
        TopTools_ListOfShape args, tools;
        args.Append(BRepPrimAPI_MakeBox(2100, 1100, 10).Shape());
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 10; ++j)
                tools.Append(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(100 + 100 * i, 100 + 100 * j, -1), gp::DZ()), 20, 12)
                                 .Shape());
        BRepAlgoAPI_Cut cut;
        cut.SetArguments(args);
        cut.SetTools(tools);
        cut.Build();
        return cut.Shape();
    }();
    return plate;
}

vtl::selection::Result facePick(const TopoDS_Shape& shape, const TopoDS_Face& face, const Pos& local)
{
    vtl::selection::Result r;
    r.hit = true;
    r.face = vtl::selection::MakeFacePtr(face);
    r.shape = vtl::selection::MakeShapePtr(shape);
    r.localPoint = local;
    r.point = local;
    return r;
}

void HoverSnap(benchmark::State& state)
{
    application();
    const auto mode = GeometrySnapModel::GeometrySnapMode(state.range(0));
    GeometryToolsModel tools;
    tools.setSnapMode(mode);
    const TopoDS_Shape& plate = perforatedPlate();
    // Beside the rim of the hole at (1100, 600).
    const auto pick = facePick(plate, topFace(plate, 10), Pos(1123, 600, 10));
    for (auto _ : state) {
        tools.snap(pick);
        benchmark::DoNotOptimize(tools.hasSnappedPos());
    }
    state.SetLabel(tools.hasSnappedPos() ? "snapped" : "nothing");
}

// 834 boxes side by side: 5,004 faces.
const TopoDS_Shape& manyFaces()
{
    static const TopoDS_Shape body = [] {
        BRep_Builder builder;
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        for (int i = 0; i < 834; ++i)
            builder.Add(compound, BRepPrimAPI_MakeBox(gp_Pnt(12 * (i % 30), 12 * (i / 30), 0), 10, 10, 10).Shape());
        return TopoDS_Shape(compound);
    }();
    return body;
}

void GravityCentre(benchmark::State& state, bool first)
{
    application();
    GeometryToolsModel tools;
    tools.setSnapMode(GeometrySnapModel::GravityCenter);
    const TopoDS_Shape& body = manyFaces();
    TopExp_Explorer face(body, TopAbs_FACE);
    const auto pick = facePick(body, TopoDS::Face(face.Current()), Pos(1, 1, 0));
    tools.snap(pick);
    for (auto _ : state) {
        if (first)
            tools.snapModel()->clearCache();
        tools.snap(pick);
        benchmark::DoNotOptimize(tools.getSnappedPos());
    }
}

void FirstGravityCentre(benchmark::State& state) { GravityCentre(state, true); }
void CachedGravityCentre(benchmark::State& state) { GravityCentre(state, false); }

// The robot: six spheres of radius 60 up a bent arm above the mesh.
struct Sphere
{
    std::array<double, 3> c;
    double r;
};
const std::vector<Sphere>& robot()
{
    static const std::vector<Sphere> spheres = [] {
        std::vector<Sphere> s;
        for (int i = 0; i < 6; ++i)
            s.push_back({{200.0 * i, 100.0 * i, 500.0 + 120.0 * i - 25.0 * i * i}, 60});
        return s;
    }();
    return spheres;
}

const TopoDS_Shape& robotShape()
{
    static const TopoDS_Shape shape = [] {
        BRep_Builder builder;
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        for (const Sphere& s : robot())
            builder.Add(compound, BRepPrimAPI_MakeSphere(gp_Pnt(s.c[0], s.c[1], s.c[2]), s.r).Shape());
        // Meshed as the 3D view meshes every solid it shows (the view's
        // deflection, 0.2 % of the size).
        Bnd_Box box;
        BRepBndLib::Add(compound, box);
        BRepMesh_IncrementalMesh(compound, std::max(0.01, std::sqrt(box.SquareExtent()) * 0.002), false, 0.35, false);
        return TopoDS_Shape(compound);
    }();
    return shape;
}

// 447 × 447 = 199,809 vertices of a wavy sheet over [-2000, 2000]².
vtl::visual::Mesh& sheet()
{
    static vtl::visual::Mesh mesh = [] {
        vtl::visual::Mesh m("sheet");
        constexpr int n = 447;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const float x = -2000.f + 4000.f * float(i) / (n - 1);
                const float y = -2000.f + 4000.f * float(j) / (n - 1);
                m.addVertex(x, y, 150.f * std::sin(x / 300.f) * std::cos(y / 400.f));
            }
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i) {
                const auto a = std::uint32_t(j * n + i);
                for (std::uint32_t index : {a, a + 1, a + n, a + 1, a + n + 1, a + n})
                    m.addIndex(index);
            }
        return m;
    }();
    return mesh;
}

void RobotToMeshMinimumDistance(benchmark::State& state, bool first)
{
    const TopoDS_Shape& arm = robotShape();
    vtl::visual::Mesh& mesh = sheet();
    double distance = 0;
    for (auto _ : state) {
        if (first)
            mesh.markChanged();
        const auto closest = GeometryMeasureModel::MinimumDistance(arm, vtl::gui::meshdistance::MeshFace(mesh));
        distance = closest ? closest->distance : -1;
        benchmark::DoNotOptimize(distance);
    }
    state.counters["distance"] = distance;
}

void RobotToMeshMinimumDistance_FirstQuery(benchmark::State& state) { RobotToMeshMinimumDistance(state, true); }
void RobotToMeshMinimumDistance_RepeatedQuery(benchmark::State& state) { RobotToMeshMinimumDistance(state, false); }

// The part of the first query that turns the changed mesh into its shape.
void MeshShape(benchmark::State& state)
{
    vtl::visual::Mesh& mesh = sheet();
    for (auto _ : state) {
        mesh.markChanged();
        benchmark::DoNotOptimize(vtl::gui::meshdistance::MeshFace(mesh));
    }
}

using V = std::array<double, 3>;
V sub(const V& a, const V& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The squared distance from p to the triangle abc (closest-point regions).
double squaredDistance(const V& p, const V& a, const V& b, const V& c)
{
    const V ab = sub(b, a), ac = sub(c, a), ap = sub(p, a);
    const double d1 = dot(ab, ap), d2 = dot(ac, ap);
    const auto at = [&](double u, double v) {
        const V q{a[0] + u * ab[0] + v * ac[0], a[1] + u * ab[1] + v * ac[1], a[2] + u * ab[2] + v * ac[2]};
        const V d = sub(p, q);
        return dot(d, d);
    };
    if (d1 <= 0 && d2 <= 0)
        return at(0, 0);
    const V bp = sub(p, b);
    const double d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return at(1, 0);
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return at(d1 / (d1 - d3), 0);
    const V cp = sub(p, c);
    const double d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return at(0, 1);
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return at(0, d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        const double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return at(1 - w, w);
    }
    const double denom = 1 / (va + vb + vc);
    return at(vb * denom, vc * denom);
}

void PlainTriangleLoop(benchmark::State& state)
{
    const vtl::visual::Mesh& mesh = sheet();
    const auto vertex = [&](std::uint32_t i) {
        const auto& p = mesh.getVertex(i);
        return V{p.x, p.y, p.z};
    };
    double distance = 0;
    for (auto _ : state) {
        double best = std::numeric_limits<double>::max();
        for (std::size_t t = 0; t < mesh.getTriangleCount(); ++t) {
            const V a = vertex(mesh.getIndex(unsigned(3 * t)));
            const V b = vertex(mesh.getIndex(unsigned(3 * t + 1)));
            const V c = vertex(mesh.getIndex(unsigned(3 * t + 2)));
            for (const Sphere& s : robot())
                best = std::min(best, std::sqrt(squaredDistance(s.c, a, b, c)) - s.r);
        }
        distance = std::max(best, 0.0);
        benchmark::DoNotOptimize(distance);
    }
    state.counters["distance"] = distance;
}

BENCHMARK(HoverSnap)
    ->Arg(GeometrySnapModel::Center)
    ->Arg(GeometrySnapModel::Edge)
    ->Arg(GeometrySnapModel::End)
    ->Arg(GeometrySnapModel::MidPoint)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FirstGravityCentre)->Unit(benchmark::kMillisecond);
BENCHMARK(CachedGravityCentre)->Unit(benchmark::kMicrosecond);
BENCHMARK(RobotToMeshMinimumDistance_FirstQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(RobotToMeshMinimumDistance_RepeatedQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(MeshShape)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainTriangleLoop)->Unit(benchmark::kMillisecond);

} // namespace
