// Signed distance to a closed mesh against CGAL's AABB tree (distance) with
// its ray-casting side test (sign): PrusaSlicer's M3x10 screw, Loop-
// subdivided twice to about 248k triangles; a million random points
// of the enlarged bounding box and 100k points within 1e-3 of mesh edges
// and vertices, where the sign needs the edge and corner rules; one and
// eight OpenMP threads. Reports throughput and, once per point set, checks
// that the distances and the signs off the surface agree. The PrusaSlicer folder is
// /usr/share/PrusaSlicer or $KORVELLE_PRUSA_DATA; without the file the
// benchmarks skip with a message. Built without CGAL, only ours runs.
#include <OpenMesh/Core/IO/MeshIO.hh>
#include "OpenMeshUtils/OpenMeshUtils.h"
#include "cadcam/OpenMeshConversion.h"
#include "cadcam/TMesh.h"
#include "meshtools/LookupTriMesh.h"

#include <OpenMesh/Tools/Subdivider/Uniform/LoopT.hh>
#include <benchmark/benchmark.h>
#include <omp.h>
#ifdef KORVELLE_WITH_CGAL
#include "AnswerCheck.h"
#include "vtlcam_sdf_cgal.h"
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using P3 = cadcam::TPoint3d<double>;
using Mesh = cadcam::TMesh<double>;
using OpenMeshUtils::TriMesh;

constexpr int maxThreads = 8;

std::string PrusaFolder()
{
    const char* folder = std::getenv("KORVELLE_PRUSA_DATA");
    return folder && *folder ? folder : "/usr/share/PrusaSlicer";
}

struct Scene
{
    std::shared_ptr<Mesh> mesh; // empty when the file is missing
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<std::uint32_t, 3>> triangles;
    std::vector<P3> random, nearFeatures;
    std::unique_ptr<meshtools::LookupTriMesh> ours;
#ifdef KORVELLE_WITH_CGAL
    std::unique_ptr<CgalSignedDistance> cgal;
#endif
};

// A point within radius of centre, uniform in the ball.
P3 InBall(const P3& centre, double radius, std::mt19937_64& random)
{
    std::uniform_real_distribution<double> u(-1, 1);
    for (;;) {
        const P3 v(u(random), u(random), u(random));
        if (v.Length2() <= 1)
            return centre + v * radius;
    }
}

const Scene& GetScene()
{
    static Scene scene = [] {
        Scene s;
        TriMesh read;
        if (!OpenMesh::IO::read_mesh(read, PrusaFolder() + "/shapes/M3x10_screw.stl"))
            return s;
        OpenMesh::Subdivider::Uniform::LoopT<TriMesh> loop;
        loop.attach(read);
        loop(2);
        loop.detach();
        s.mesh = std::make_shared<Mesh>();
        cadcam::ConvertOpenMeshToTMesh(read, *s.mesh);
        for (const auto& p : *s.mesh->GetPoints())
            s.points.push_back({p.GetX(), p.GetY(), p.GetZ()});
        for (const auto& t : *s.mesh->GetTriangles())
            s.triangles.push_back({t.GetPointIndex(0), t.GetPointIndex(1), t.GetPointIndex(2)});

        std::mt19937_64 random(7);
        const auto& box = s.mesh->GetBoundingBox();
        const P3 centre = (box.GetMin() + box.GetMax()) * 0.5;
        const P3 half = (box.GetMax() - box.GetMin()) * 0.6;
        std::uniform_real_distribution<double> u(-1, 1);
        for (int i = 0; i < 1000000; ++i)
            s.random.push_back(
                centre + P3(half.GetX() * u(random), half.GetY() * u(random), half.GetZ() * u(random)));
        // Half of them about points of edges, half about vertices.
        std::uniform_int_distribution<std::size_t> pick(0, s.triangles.size() - 1);
        std::uniform_int_distribution<int> corner(0, 2);
        std::uniform_real_distribution<double> along(0, 1);
        for (int i = 0; i < 100000; ++i) {
            const auto& t = s.triangles[pick(random)];
            const int c = corner(random);
            const P3 a = s.mesh->GetPoint(t[std::size_t(c)]);
            const P3 b = s.mesh->GetPoint(t[std::size_t((c + 1) % 3)]);
            const P3 onFeature = i % 2 ? a + (b - a) * along(random) : a;
            s.nearFeatures.push_back(InBall(onFeature, 1e-3, random));
        }

        // Enough per-thread slots for the eight-thread runs.
        const int previous = omp_get_max_threads();
        omp_set_num_threads(maxThreads);
        s.ours = std::make_unique<meshtools::LookupTriMesh>();
        s.ours->SetMesh(s.mesh, true, 0);
        omp_set_num_threads(previous);
#ifdef KORVELLE_WITH_CGAL
        s.cgal = std::make_unique<CgalSignedDistance>(s.points, s.triangles);
#endif
        return s;
    }();
    return scene;
}

bool Available(benchmark::State& state, const Scene& scene)
{
    if (scene.mesh)
        return true;
    state.SkipWithError(("missing shapes/M3x10_screw.stl under " + PrusaFolder()
                         + " (Debian's prusa-slicer data; set KORVELLE_PRUSA_DATA to another copy)")
                            .c_str());
    return false;
}

const std::vector<P3>& Points(const Scene& scene, bool nearFeatures)
{
    return nearFeatures ? scene.nearFeatures : scene.random;
}

// Signed distances of all points, each thread a contiguous share. An
// exception inside the team is kept and rethrown after it.
template <typename Query>
std::vector<double> Run(const std::vector<P3>& points, int threads, Query&& query)
{
    std::vector<double> out(points.size());
    std::vector<std::string> errors(static_cast<std::size_t>(threads));
#pragma omp parallel num_threads(threads)
    {
        const int n = int(points.size()), t = omp_get_thread_num(), count = omp_get_num_threads();
        try {
            for (int i = n * t / count; i < n * (t + 1) / count; ++i)
                out[std::size_t(i)] = query(points[std::size_t(i)]);
        } catch (const std::exception& e) {
            errors[std::size_t(t)] = e.what();
        }
    }
    for (const auto& e : errors)
        if (!e.empty())
            throw std::runtime_error(e);
    return out;
}

std::vector<double> RunOurs(const Scene& scene, const std::vector<P3>& points, int threads)
{
    return Run(points, threads, [&](const P3& p) { return scene.ours->CalcSignedDistance(p); });
}

void BM_Ours(benchmark::State& state, bool nearFeatures, int threads)
{
    const Scene& scene = GetScene();
    if (!Available(state, scene))
        return;
    const auto& points = Points(scene, nearFeatures);
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(RunOurs(scene, points, threads).data());
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(points.size()));
    state.counters["triangles"] = double(scene.triangles.size());
}

#ifdef KORVELLE_WITH_CGAL
std::vector<double> RunCgal(const Scene& scene, const std::vector<P3>& points, int threads)
{
    return Run(points, threads,
               [&](const P3& p) { return scene.cgal->SignedDistance({p.GetX(), p.GetY(), p.GetZ()}); });
}

void BM_Cgal(benchmark::State& state, bool nearFeatures, int threads)
{
    const Scene& scene = GetScene();
    if (!Available(state, scene))
        return;
    const auto& points = Points(scene, nearFeatures);
    for (auto _ : state)
        benchmark::DoNotOptimize(RunCgal(scene, points, threads).data());
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(points.size()));
    state.counters["closed"] = scene.cgal->IsClosed() ? 1 : 0;
}

// Both sides compute the exact nearest point in double precision, so the
// distances may differ only by rounding: 1e-9 mm on a part of about 10 mm.
// CGAL's side test uses exact predicates; ours must match it wherever the
// point is off the surface by more than that rounding (1e-9 mm), closer
// points being on it for either side.
constexpr double distanceTolerance = 1e-9;

void BM_Agreement(benchmark::State& state, bool nearFeatures)
{
    const Scene& scene = GetScene();
    if (!Available(state, scene))
        return;
    const auto& points = Points(scene, nearFeatures);
    std::vector<double> ours, cgal;
    for (auto _ : state) {
        ours = RunOurs(scene, points, maxThreads);
        cgal = RunCgal(scene, points, maxThreads);
    }
    double compared = 0, agreed = 0, worst = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double difference = std::fabs(std::fabs(ours[i]) - std::fabs(cgal[i]));
        worst = std::isfinite(difference) ? std::max(worst, difference) : difference;
        if (!std::isfinite(worst))
            break;
        if (std::fabs(ours[i]) <= distanceTolerance || std::fabs(cgal[i]) <= distanceTolerance)
            continue;
        ++compared;
        if ((ours[i] > 0) == (cgal[i] > 0))
            ++agreed;
    }
    state.counters["off_surface"] = compared;
    state.counters["sign_agreement"] = compared > 0 ? agreed / compared : 1;
    if (benchcheck::WithinTolerance(state, "max_distance_difference", worst, distanceTolerance, "Unsigned distances"))
        benchcheck::WithinTolerance(state, "sign_disagreements", compared - agreed, 0, "Signs off the surface");
}
#endif

int RegisterAll()
{
    for (bool nearFeatures : {false, true}) {
        const std::string set = nearFeatures ? "near_edges_vertices_100k" : "random_1M";
        for (int threads : {1, maxThreads}) {
            const std::string suffix = "/" + set + "/" + std::to_string(threads) + "t";
            benchmark::RegisterBenchmark(("SignedDistance/ours" + suffix).c_str(), BM_Ours, nearFeatures, threads)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->UseRealTime();
#ifdef KORVELLE_WITH_CGAL
            benchmark::RegisterBenchmark(("SignedDistance/cgal" + suffix).c_str(), BM_Cgal, nearFeatures, threads)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->UseRealTime();
#endif
        }
#ifdef KORVELLE_WITH_CGAL
        benchmark::RegisterBenchmark(("Agreement/" + set).c_str(), BM_Agreement, nearFeatures)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
#endif
    }
    return 0;
}

const int registered = RegisterAll();

} // namespace
