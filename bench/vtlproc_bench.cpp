// Target generation along edges beside OpenCASCADE's own samplers on the same
// edges: Linear against GCPnts_TangentialDeflection, Circular against the
// same, Constant against GCPnts_UniformAbscissa. Also a 100k-point polyline.
//
// Plane layers of a station body of about 200k triangles (a sphere of 50
// standing at z = 250; layers of 2, wall 1, offset 1.2, lines at 1):
// LayeredPlane/body200k runs the layered additive creator's whole
// generation, Kernel/body200k the kernel creator's own create() on the mesh
// that generation hands it (the peer). The difference is what the face
// conversion, the transforms and the shape conversion add.

#include "AnswerCheck.h"
#include "cadcam/ToolPath.h"
#include "camcore/GeoSet.h"
#include "camcore/TPCreator.h"
#include "camcore/TPCreatorFactory.h"

#include "common/AtomicFile.h"
#include "layout/Body.h"
#include "layout/Part.h"
#include "process/CurveMfgTargetPoseGenerator.h"
#include "process/LayeredAdditiveMfgCreator.h"
#include "sdformat/Element.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "task/EdgeMfgShape.h"
#include "task/MfgShape.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GCPnts_UniformAbscissa.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <map>
#include <vector>

namespace {

using namespace vtl::process;

vtl::geometry::MfgVectors chainOf(const TopoDS_Edge& edge)
{
    vtl::geometry::MfgVectors c;
    c.setEdge(edge);
    BRepAdaptor_Curve curve(edge);
    c.vectors = {vtl::geometry::MfgVector(curve.FirstParameter(), Dir(0, 0, 1), 0, 0),
                 vtl::geometry::MfgVector(curve.LastParameter(), Dir(0, 0, 1), 0, 0)};
    return c;
}

// About 2 m: a wavy B-spline of about 1.1 m and four circles of radius 40 mm.
std::vector<TopoDS_Edge> makeEdges()
{
    std::vector<TopoDS_Edge> edges;
    TColgp_Array1OfPnt points(1, 41);
    for (int i = 1; i <= 41; ++i) {
        const double x = (i - 1) * 25.0;
        points.SetValue(i, gp_Pnt(x, 30.0 * std::sin(x / 60.0), 10.0 * std::cos(x / 90.0)));
    }
    edges.push_back(BRepBuilderAPI_MakeEdge(GeomAPI_PointsToBSpline(points).Curve()).Edge());
    for (int k = 0; k < 4; ++k)
        edges.push_back(
            BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(k * 100.0, 200, 0), gp_Dir(0, 0, 1)), 40.0)).Edge());
    return edges;
}

const std::vector<TopoDS_Edge>& edges()
{
    static const std::vector<TopoDS_Edge> e = makeEdges();
    return e;
}

std::vector<std::shared_ptr<vtl::task::MfgShape>> shapes()
{
    std::vector<std::shared_ptr<vtl::task::MfgShape>> out;
    for (const auto& e : edges())
        out.push_back(std::make_shared<vtl::task::EdgeMfgShape>(chainOf(e), 0u));
    return out;
}

PathGenParams params(ApproximationType type)
{
    PathGenParams p;
    p.approximationType = type;
    p.tolerance = 0.01;
    p.minDistance = 0.01;
    p.targetSpacing = 0.5;
    p.maxDistance = 0;
    p.maxAngle = 0;
    return p;
}

// The targets our projection made per approximation (without the moves
// around), for the samplers' check.
std::map<ApproximationType, std::size_t>& ourTargets()
{
    static std::map<ApproximationType, std::size_t> targets;
    return targets;
}

void runProject(benchmark::State& state, ApproximationType type, bool movesAround = false)
{
    const auto input = shapes();
    ApproachRetractParams approach;
    approach.enabled = movesAround;
    EntryAndExitParams entryExit;
    entryExit.enabled = entryExit.entryEnabled = entryExit.exitEnabled = movesAround;
    std::size_t targets = 0;
    for (auto _ : state) {
        CurveMfgTargetPoseGenerator gen(params(type), entryExit, approach);
        const auto paths = gen.project(input, false);
        targets = 0;
        for (const auto& p : paths)
            targets += p.size();
        benchmark::DoNotOptimize(paths.data());
    }
    state.counters["targets"] = double(targets);
    state.counters["us_per_10k"] =
        benchmark::Counter(double(targets) * double(state.iterations()) / 1e4, benchmark::Counter::kIsRate |
                                                                                  benchmark::Counter::kInvert);
    if (!movesAround)
        ourTargets()[type] = targets;
}

void BM_Project_Linear(benchmark::State& state) { runProject(state, ApproximationType::Linear); }
// With tangent entry and exit lines and the default approach and retract
// moves around every path, as operations usually have them.
void BM_Project_Linear_MovesAround(benchmark::State& state) { runProject(state, ApproximationType::Linear, true); }
void BM_Project_Circular(benchmark::State& state) { runProject(state, ApproximationType::Circular); }
void BM_Project_Constant(benchmark::State& state) { runProject(state, ApproximationType::Constant); }

// OpenCASCADE's own sampler on the same edges, with the tangent read at each
// point as ours reads it: the peer of the projections above.
template <class Sampler>
void runOccSampler(benchmark::State& state, ApproximationType same, Sampler sample)
{
    std::size_t points = 0;
    for (auto _ : state) {
        points = 0;
        for (const auto& e : edges()) {
            BRepAdaptor_Curve c(e);
            const auto sampled = sample(c);
            for (int i = 1; i <= sampled.NbPoints(); ++i) {
                gp_Pnt p;
                gp_Vec v;
                c.D1(sampled.Parameter(i), p, v);
                benchmark::DoNotOptimize(v);
            }
            points += sampled.NbPoints();
        }
    }
    state.counters["targets"] = double(points);
    // The sampler with the same rule and tolerance puts as many points on
    // the edges as our projection makes targets, or the case fails.
    if (const auto ours = ourTargets().find(same); ours != ourTargets().end())
        benchcheck::WithinTolerance(state, "targets_vs_ours", double(points) - double(ours->second), 0,
                                    "the points on the edges");
}

void BM_Occ_TangentialDeflection(benchmark::State& state)
{
    runOccSampler(state, ApproximationType::Linear, [](const BRepAdaptor_Curve& c) {
        return GCPnts_TangentialDeflection(c, c.FirstParameter(), c.LastParameter(), 1.0, 0.01, 1, 1e-6, 0.01);
    });
}

void BM_Occ_UniformAbscissa(benchmark::State& state)
{
    runOccSampler(state, ApproximationType::Constant, [](const BRepAdaptor_Curve& c) {
        return GCPnts_UniformAbscissa(c, 0.5, c.FirstParameter(), c.LastParameter());
    });
}

void BM_Project_Polyline100k(benchmark::State& state)
{
    std::vector<cadcam::ExtPoint> points;
    for (int i = 0; i < 100000; ++i)
        points.push_back({i * 0.02, 5.0 * std::sin(i * 0.001), 0, 0, 0, 1});
    const std::vector<std::shared_ptr<vtl::task::MfgShape>> input{
        std::make_shared<vtl::task::PolylineMfgShape>(vtl::task::MfgShape::Plain, points, 0u)};
    ApproachRetractParams noApproach;
    noApproach.enabled = false;
    for (auto _ : state) {
        CurveMfgTargetPoseGenerator gen(params(ApproximationType::Linear), EntryAndExitParams(), noApproach);
        benchmark::DoNotOptimize(gen.project(input, false));
    }
    state.counters["targets"] = 100000;
    state.counters["us_per_10k"] = benchmark::Counter(10.0 * double(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A station in a private folder with one part at z = 250 holding a sphere
// body of radius 25 meshed to about 200k triangles; made once.
unsigned BuildBody200k()
{
    static const unsigned id = [] {
        std::string pattern = (vtl::common::GetPrivateTempDir() / "proc-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return 0u;
        vtl::station::Create(std::filesystem::path(pattern) / "Cell.x");
        auto element = vtl::GetStationElem()->appendObject("part", 900001, "Part");
        element->appendObject("body", 900002, "Body");
        auto* part = vtl::layout::Part::Create(element);
        part->setPose(vtl::rob::Pose(vtl::rob::Pos(0, 0, 250)));
        const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 25), 25).Shape();
        BRepMesh_IncrementalMesh(sphere, 0.00125, false, 0.5);
        part->getBodies().front()->setShape(sphere);
        return 900002u;
    }();
    return id;
}

LayeredAdditiveMfgCreator PlaneLayerCreator(unsigned body)
{
    LayeredAdditiveMfgCreator creator;
    creator.setBuildBodyId(body);
    creator.setLayerThickness(2);
    creator.setWallWidth(1);
    creator.setContainmentOffset(1.2);
    creator.setPathStepover(1);
    creator.setInfillPattern(additive::UIso);
    return creator;
}

void BM_LayeredPlane(benchmark::State& state)
{
    const unsigned body = BuildBody200k();
    if (body == 0) {
        state.SkipWithError("no station folder");
        return;
    }
    std::size_t shapes = 0, triangles = 0;
    for (auto _ : state) {
        LayeredAdditiveMfgCreator creator = PlaneLayerCreator(body);
        shapes = creator.generateMfgShapes().size();
        triangles = creator.getGeoSet()->containmentMeshes.front()->GetTriangleCount();
        benchmark::DoNotOptimize(shapes);
    }
    state.counters["shapes"] = double(shapes);
    state.counters["triangles"] = double(triangles);
}

void BM_KernelPlane(benchmark::State& state)
{
    const unsigned body = BuildBody200k();
    if (body == 0) {
        state.SkipWithError("no station folder");
        return;
    }
    // The lowered body mesh exactly as the creator hands it to the kernel.
    LayeredAdditiveMfgCreator prepared = PlaneLayerCreator(body);
    prepared.generateMfgShapes();
    const auto mesh = prepared.getGeoSet()->containmentMeshes.front();
    const LayeredAdditiveParams params = prepared.prepareParams();
    std::size_t slices = 0;
    for (auto _ : state) {
        auto geoSet = std::make_shared<camcore::GeoSet>();
        geoSet->containmentMeshes.push_back(mesh);
        auto toolPath = std::make_shared<cadcam::ToolPath>();
        camcore::TPCreatorFactory::CreatePlaneLayer(params, geoSet, toolPath)->create();
        slices = toolPath->GetSlices().size();
        benchmark::DoNotOptimize(slices);
    }
    state.counters["slices"] = double(slices);
    state.counters["triangles"] = double(mesh->GetTriangleCount());
}

BENCHMARK(BM_LayeredPlane)->Name("LayeredPlane/body200k")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KernelPlane)->Name("Kernel/body200k")->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK(BM_Project_Linear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Project_Linear_MovesAround)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Occ_TangentialDeflection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Project_Circular)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Project_Constant)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Occ_UniformAbscissa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Project_Polyline100k)->Unit(benchmark::kMillisecond);
