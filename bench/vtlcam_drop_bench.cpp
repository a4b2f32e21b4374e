// Dropping a ball of diameter 10 onto the PrusaSlicer bunny, Loop-subdivided
// five times to 299,008 triangles, at every point of a 1-spaced XY grid over
// its reach: the tool dropping machines on 1 and 8 threads beside FCL, which
// moves the same sphere down along -z against a BVHModel<OBBRSS> by
// conservative advancement on its exact distance. The first FCL run counts
// the samples whose heights differ from ours by more than 1e-6.
//
// Then the parallel-cuts creator over the same mesh (stepover 1) beside its
// drop alone: the same machines, scan dropper and parallel cuts.
//
// The PrusaSlicer folder is /usr/share/PrusaSlicer or $KORVELLE_PRUSA_DATA;
// without the file the benchmarks skip with a message.
#include "AnswerCheck.h"
#include "OpenMeshUtils/OpenMeshUtils.h"
#include "cadcam/OpenMeshConversion.h"
#include "cadcam/TMesh.h"
#include "cadcam/Tool.h"
#include "cadcam/ToolPath.h"
#include "camcore/GeoSet.h"
#include "camcore/TPCreatorTriangleMeshBased.h"
#include "camcore/ParallelCuts.h"
#include "camcore/ScanDropper.h"
#include "camcore/ToolDropping.h"

#include <OpenMesh/Core/IO/MeshIO.hh>
#include <OpenMesh/Tools/Subdivider/Uniform/LoopT.hh>
#include <benchmark/benchmark.h>
#include <fcl/fcl.h>
#include <omp.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using P3 = cadcam::TPoint3d<double>;
using Mesh = cadcam::TMesh<double>;

constexpr double radius = 5;

std::string PrusaFolder()
{
    const char* folder = std::getenv("KORVELLE_PRUSA_DATA");
    return folder && *folder ? folder : "/usr/share/PrusaSlicer";
}

struct Bunny
{
    std::shared_ptr<Mesh> mesh; // empty when the file is missing
    std::vector<std::pair<double, double>> samples;
    std::shared_ptr<fcl::BVHModel<fcl::OBBRSSd>> model;
};

const Bunny& GetBunny()
{
    static const Bunny bunny = [] {
        Bunny b;
        OpenMeshUtils::TriMesh read;
        if (!OpenMesh::IO::read_mesh(read, PrusaFolder() + "/shapes/bunny.stl"))
            return b;
        OpenMesh::Subdivider::Uniform::LoopT<OpenMeshUtils::TriMesh> loop;
        loop.attach(read);
        loop(5);
        loop.detach();
        b.mesh = std::make_shared<Mesh>();
        cadcam::ConvertOpenMeshToTMesh(read, *b.mesh);
        const auto& box = b.mesh->GetBoundingBox();
        for (double x = std::floor(box.GetMinX() - radius); x <= box.GetMaxX() + radius; x += 1)
            for (double y = std::floor(box.GetMinY() - radius); y <= box.GetMaxY() + radius; y += 1)
                b.samples.emplace_back(x, y);
        b.model = std::make_shared<fcl::BVHModel<fcl::OBBRSSd>>();
        std::vector<fcl::Vector3d> points;
        std::vector<fcl::Triangle> triangles;
        for (std::size_t i = 0; i < b.mesh->GetPointCount(); ++i) {
            const P3& p = b.mesh->GetPoint(i);
            points.emplace_back(p.GetX(), p.GetY(), p.GetZ());
        }
        for (std::size_t t = 0; t < b.mesh->GetTriangleCount(); ++t) {
            const auto& tri = b.mesh->GetTriangle(t);
            triangles.emplace_back(tri.GetPointIndex(0), tri.GetPointIndex(1), tri.GetPointIndex(2));
        }
        b.model->beginModel();
        b.model->addSubModel(points, triangles);
        b.model->endModel();
        return b;
    }();
    return bunny;
}

bool Skip(benchmark::State& state, const Bunny& bunny)
{
    if (bunny.mesh)
        return false;
    state.SkipWithError(("missing shapes/bunny.stl under " + PrusaFolder() +
                         " (Debian's prusa-slicer data; set KORVELLE_PRUSA_DATA to another copy)")
                            .c_str());
    return true;
}

const confspace::MachineList& Machines()
{
    static const confspace::MachineList machines = [] {
        const Bunny& bunny = GetBunny();
        camcore::MeshWithStockList set{{bunny.mesh, 0, 0}};
        auto ball = std::make_shared<cadcam::SphereMill>(2 * radius, cadcam::HolderDefinition<double>(nullptr), 50.0,
                                                         30.0, cadcam::ArborDefinition<double>(nullptr));
        confspace::MachineList list = confspace::CreateToolDroppingMachines(set, ball, 0.01, false, 0);
        list[0]->Drop(0, 0, false); // builds the shared grid before any parallel use
        return list;
    }();
    return machines;
}

// Tool-tip heights; -1e10 without contact.
std::vector<double> OurHeights(const std::vector<std::pair<double, double>>& samples, int threads)
{
    const confspace::MachineList& machines = Machines();
    std::vector<double> heights(samples.size());
#pragma omp parallel for schedule(dynamic, 64) num_threads(threads)
    for (std::int64_t i = 0; i < std::int64_t(samples.size()); ++i) {
        const auto& s = samples[std::size_t(i)];
        heights[std::size_t(i)] = machines[std::size_t(omp_get_thread_num())]->Drop(s.first, s.second, false).height;
    }
    return heights;
}

// The sphere's centre walks down by its distance to the mesh until it
// touches (within 1e-10) or passes below the mesh.
double FclHeight(const std::shared_ptr<fcl::BVHModel<fcl::OBBRSSd>>& model, double x, double y, double top,
                 double bottom)
{
    auto sphere = std::make_shared<fcl::Sphered>(radius);
    fcl::CollisionObjectd meshObject(model);
    double z = top + radius + 1;
    for (int step = 0; step < 100000 && z > bottom - radius; ++step) {
        fcl::CollisionObjectd sphereObject(sphere, fcl::Transform3d(fcl::Translation3d(x, y, z)));
        fcl::DistanceRequestd request;
        request.enable_nearest_points = false;
        request.rel_err = 0;
        request.abs_err = 0;
        fcl::DistanceResultd result;
        fcl::distance(&sphereObject, &meshObject, request, result);
        if (result.min_distance <= 1e-10)
            return z - radius;
        z -= result.min_distance;
    }
    return -1e10;
}

std::vector<double> FclHeights(const Bunny& bunny, int threads)
{
    const auto& box = bunny.mesh->GetBoundingBox();
    std::vector<double> heights(bunny.samples.size());
#pragma omp parallel for schedule(dynamic, 64) num_threads(threads)
    for (std::int64_t i = 0; i < std::int64_t(bunny.samples.size()); ++i) {
        const auto& s = bunny.samples[std::size_t(i)];
        heights[std::size_t(i)] = FclHeight(bunny.model, s.first, s.second, box.GetMaxZ(), box.GetMinZ());
    }
    return heights;
}

void BM_Drop(benchmark::State& state)
{
    const Bunny& bunny = GetBunny();
    if (Skip(state, bunny))
        return;
    Machines();
    for (auto _ : state)
        benchmark::DoNotOptimize(OurHeights(bunny.samples, int(state.range(0))));
    state.counters["samples"] = double(bunny.samples.size());
    state.counters["triangles"] = double(bunny.mesh->GetTriangleCount());
}

void BM_Fcl(benchmark::State& state)
{
    const Bunny& bunny = GetBunny();
    if (Skip(state, bunny))
        return;
    std::vector<double> heights;
    for (auto _ : state)
        benchmark::DoNotOptimize(heights = FclHeights(bunny, int(state.range(0))));
    const std::vector<double> ours = OurHeights(bunny.samples, 8);
    double worst = 0;
    int disagree = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const double d = std::fabs(ours[i] - heights[i]);
        worst = std::max(worst, d);
        disagree += d > 1e-6 ? 1 : 0;
    }
    state.counters["disagree"] = disagree;
    // The walk stops within 1e-10 of the mesh and our drop is exact: both
    // give each sample's height to far below 1e-6 of the bunny's millimetres,
    // or the case fails (a miss shows as 1e10).
    benchcheck::WithinTolerance(state, "maxdiff", worst, 1e-6, "the drop heights");
}

// The creator's whole run.
void BM_Creator(benchmark::State& state)
{
    const Bunny& bunny = GetBunny();
    if (Skip(state, bunny))
        return;
    std::vector<std::pair<double, double>> produced;
    for (auto _ : state) {
        auto geoSet = std::make_shared<camcore::GeoSet>();
        geoSet->machiningMeshes.push_back(bunny.mesh);
        auto toolPath = std::make_shared<cadcam::ToolPath>();
        camcore::TPCreatorParallelCutsTriangleBased creator(
            std::make_shared<cadcam::SphereMill>(2 * radius, cadcam::HolderDefinition<double>(nullptr), 50.0, 30.0,
                                                 cadcam::ArborDefinition<double>(nullptr)),
            geoSet, toolPath);
        creator.EditParams().stepover = 1;
        creator.create();
        state.PauseTiming();
        produced.clear();
        for (const auto& slice : toolPath->GetSlices())
            for (const auto& path : slice->GetPaths())
                for (const auto& point : path->GetPoints())
                    produced.emplace_back(point.position.GetX(), point.position.GetY());
        state.ResumeTiming();
    }
    state.counters["points"] = double(produced.size());
}

// The creator's drop alone: its machines, scan dropper and parallel cuts
// over its containment with its values, without grouping, conversion and
// the tool path.
void BM_CreatorDropOnly(benchmark::State& state)
{
    const Bunny& bunny = GetBunny();
    if (Skip(state, bunny))
        return;
    std::size_t scans = 0;
    for (auto _ : state) {
        const camcore::MeshWithStockList set{{bunny.mesh, 0, 0}};
        const confspace::Containment2d containment(set, true);
        auto ball = std::make_shared<cadcam::SphereMill>(2 * radius, cadcam::HolderDefinition<double>(nullptr), 50.0,
                                                         30.0, cadcam::ArborDefinition<double>(nullptr));
        const auto& box = bunny.mesh->GetBoundingBox();
        auto dropper = std::make_shared<confspace::ScanDropper>(
            confspace::CreateToolDroppingMachines(set, ball, 0.01, false, 0), 2 * radius, 0.1, box.GetMinZ(), false,
            box.GetMaxZ(), 0.01, 5.0);
        confspace::ScanGroups out;
        triax::CreateParallelCuts2d(out, 0, 1, 0.01, containment.GetOffsetContainment(0, 0.01),
                                    containment.GetContainment(), false, dropper, nullptr);
        scans = out.empty() ? 0 : out[0].size();
    }
    state.counters["scans"] = double(scans);
}

} // namespace

BENCHMARK(BM_Drop)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Fcl)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Creator)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_CreatorDropOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
