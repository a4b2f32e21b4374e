// Point-to-mesh distance against an AABB tree with accelerated distance
// queries as the reference: the build, then queries at random points of
// the enlarged bounding box and along a path of small steps, on one and two
// OpenMP threads. Meshes: geodesic spheres of about 10k, 100k and 1M
// triangles, and a flat grid of about 200k triangles.
#include "DistTool/DistToolMeshPoint.h"
#include "AnswerCheck.h"
#include "Icosahedron.h"
#include "cadcam/TMesh.h"
#include "cadcam/TMeshBuilder.h"
#include "vtlcam_distance_cgal.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using P3 = cadcam::TPoint3d<double>;
using Mesh = cadcam::TMesh<double>;

struct TestMesh
{
    std::shared_ptr<Mesh> mesh;
    std::vector<CgalDistance::Point> points;
    std::vector<std::array<std::uint32_t, 3>> triangles;
    P3 low, high;
};

TestMesh Finish(cadcam::TMeshBuilder<double>& builder)
{
    TestMesh t;
    t.mesh = std::make_shared<Mesh>();
    t.mesh->AssignFromBuilder(builder);
    for (std::size_t i = 0; i < t.mesh->GetPointCount(); ++i) {
        const P3& p = t.mesh->GetPoint(i);
        t.points.push_back({p.GetX(), p.GetY(), p.GetZ()});
    }
    for (std::size_t i = 0; i < t.mesh->GetTriangleCount(); ++i) {
        const auto& tri = t.mesh->GetTriangle(i);
        t.triangles.push_back({tri.GetPointIndex(0), tri.GetPointIndex(1), tri.GetPointIndex(2)});
    }
    const auto& box = t.mesh->GetBoundingBox();
    t.low = box.GetMin();
    t.high = box.GetMax();
    return t;
}

// The icosahedron's faces split into frequency^2 triangles each, pushed
// onto the unit sphere: 20 * frequency^2 triangles.
TestMesh GeodesicSphere(int frequency)
{
    const auto v = IcosahedronCorners<P3>();
    const auto& f = icosahedronFaces;
    cadcam::TMeshBuilder<double> builder;
    builder.ReservePoints(std::size_t(60) * frequency * frequency);
    const int n = frequency;
    for (const auto& face : f) {
        const P3 a = v[face[0]], b = v[face[1]], c = v[face[2]];
        const auto at = [&](int i, int j) {
            return (a + (b - a) * (double(i) / n) + (c - a) * (double(j) / n)).Normalized();
        };
        for (int i = 0; i < n; ++i)
            for (int j = 0; i + j < n; ++j) {
                builder.AddTriangle(at(i, j), at(i + 1, j), at(i, j + 1));
                if (i + j + 2 <= n)
                    builder.AddTriangle(at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
            }
    }
    return Finish(builder);
}

TestMesh FlatGrid(int cells)
{
    cadcam::TMeshBuilder<double> builder;
    builder.ReservePoints(std::size_t(6) * cells * cells);
    const auto at = [&](int i, int j) { return P3(double(i) / cells, double(j) / cells, 0); };
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            builder.AddTriangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            builder.AddTriangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    return Finish(builder);
}

enum MeshId { Sphere10k, Sphere100k, Sphere1M, Flat200k };
const char* const meshNames[] = {"sphere10k", "sphere100k", "sphere1M", "flat200k"};

const TestMesh& GetMesh(MeshId id)
{
    static std::map<MeshId, TestMesh> meshes;
    auto found = meshes.find(id);
    if (found == meshes.end()) {
        switch (id) {
        case Sphere10k: found = meshes.emplace(id, GeodesicSphere(22)).first; break;    // 9,680
        case Sphere100k: found = meshes.emplace(id, GeodesicSphere(71)).first; break;   // 100,820
        case Sphere1M: found = meshes.emplace(id, GeodesicSphere(224)).first; break;    // 1,003,520
        case Flat200k: found = meshes.emplace(id, FlatGrid(317)).first; break;          // 200,978
        }
    }
    return found->second;
}

// Random points of the bounding box enlarged by a fifth, or a closed
// Lissajous path through it whose steps are about 3e-5 of the box size.
std::vector<P3> Queries(const TestMesh& t, bool path, int count)
{
    const P3 centre = (t.low + t.high) * 0.5;
    P3 half = (t.high - t.low) * 0.6;
    half = P3(std::max(half.GetX(), 0.1), std::max(half.GetY(), 0.1), std::max(half.GetZ(), 0.1));
    std::vector<P3> queries(count);
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 0; i < count; ++i) {
        if (path) {
            const double s = 2 * 3.141592653589793 * i / count;
            queries[i] = centre + P3(half.GetX() * std::sin(3 * s), half.GetY() * std::sin(4 * s + 0.5),
                                     half.GetZ() * std::sin(5 * s + 1));
        } else {
            queries[i] = centre + P3(half.GetX() * u(random), half.GetY() * u(random), half.GetZ() * u(random));
        }
    }
    return queries;
}

// A million queries, except where that would take many minutes: random
// points inside the largest sphere are far from every face. The rate is
// what counts.
int QueryCount(MeshId id, bool path)
{
    return id == Sphere1M && !path ? 100000 : 1000000;
}

void BuildOurs(benchmark::State& state, MeshId id)
{
    const TestMesh& t = GetMesh(id);
    // Untimed first run: the process's first touch of that much memory is
    // not what a build costs.
    disttool::MakeDistCalcMesh(t.mesh.get(), false, 100, 100, true);
    for (auto _ : state) {
        auto calculator = disttool::MakeDistCalcMesh(t.mesh.get(), false, 100, 100, true);
        benchmark::DoNotOptimize(calculator.get());
    }
    state.counters["triangles"] = double(t.triangles.size());
}

#ifdef KORVELLE_WITH_CGAL
void BuildCgal(benchmark::State& state, MeshId id)
{
    const TestMesh& t = GetMesh(id);
    { CgalDistance warmUp(t.points, t.triangles); }
    for (auto _ : state) {
        CgalDistance reference(t.points, t.triangles);
        benchmark::DoNotOptimize(&reference);
    }
    state.counters["triangles"] = double(t.triangles.size());
}
#endif

// Each thread walks its own contiguous share of the queries, so a path
// stays a path per thread; each answer is kept in `answers` for the check.
template <typename Query>
void RunQueries(const std::vector<P3>& queries, int threads, std::vector<double>& answers, Query&& query)
{
    answers.assign(queries.size(), 0);
#pragma omp parallel num_threads(threads)
    {
        const int n = int(queries.size()), t = omp_get_thread_num(), count = omp_get_num_threads();
        const int begin = n * t / count, end = n * (t + 1) / count;
        P3 previous = queries[begin];
        for (int i = begin; i < end; ++i)
            answers[i] = query(queries[i], previous, i == begin);
    }
}

#ifdef KORVELLE_WITH_CGAL
// The exact distances (the reference's unhinted queries), once per mesh and
// query set.
const std::vector<double>& ExactDistances(MeshId id, bool path, const std::vector<P3>& queries)
{
    static std::map<std::pair<MeshId, bool>, std::vector<double>> exact;
    auto found = exact.find({id, path});
    if (found == exact.end()) {
        const TestMesh& t = GetMesh(id);
        const CgalDistance reference(t.points, t.triangles);
        std::vector<double> distances(queries.size());
#pragma omp parallel for
        for (std::size_t i = 0; i < queries.size(); ++i) {
            const P3& p = queries[i];
            const CgalDistance::Point c = reference.Closest({p.GetX(), p.GetY(), p.GetZ()});
            distances[i] = (P3(c[0], c[1], c[2]) - p).GetLength();
        }
        found = exact.emplace(std::pair{id, path}, std::move(distances)).first;
    }
    return found->second;
}

// Both sides answer every query as the exact distance does, within 1e-9 of
// the unit-sized meshes.
bool AnswersMatch(benchmark::State& state, const std::vector<double>& answers, const std::vector<double>& exact)
{
    double largest = 0;
    for (std::size_t i = 0; i < answers.size(); ++i)
        largest = std::max(largest, std::abs(answers[i] - exact[i]));
    return benchcheck::WithinTolerance(state, "max_error", largest, 1e-9, "distances");
}
#endif

void QueryOurs(benchmark::State& state, MeshId id, bool path, int threads)
{
    const TestMesh& t = GetMesh(id);
    const auto calculator = disttool::MakeDistCalcMesh(t.mesh.get(), false, 100, 100, true);
    const auto queries = Queries(t, path, QueryCount(id, path));
    std::vector<double> answers;
    for (auto _ : state) {
        RunQueries(queries, threads, answers, [&](const P3& p, P3& previous, bool) {
            return calculator->CalcDistance(p, previous);
        });
        benchmark::DoNotOptimize(answers.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(queries.size()));
#ifdef KORVELLE_WITH_CGAL
    AnswersMatch(state, answers, ExactDistances(id, path, queries));
#endif
}

#ifdef KORVELLE_WITH_CGAL
void QueryCgal(benchmark::State& state, MeshId id, bool path, int threads)
{
    const TestMesh& t = GetMesh(id);
    const CgalDistance reference(t.points, t.triangles);
    const auto queries = Queries(t, path, QueryCount(id, path));
    std::vector<double> answers;
    for (auto _ : state) {
        RunQueries(queries, threads, answers, [&](const P3& p, P3& previous, bool first) {
            const CgalDistance::Point q{p.GetX(), p.GetY(), p.GetZ()};
            // Along a path the previous answer is the natural hint; the hint
            // must lie on the mesh, so a thread's first query takes none.
            const CgalDistance::Point c = path && !first
                                              ? reference.Closest(q, {previous.GetX(), previous.GetY(), previous.GetZ()})
                                              : reference.Closest(q);
            previous = P3(c[0], c[1], c[2]);
            return (previous - p).GetLength();
        });
        benchmark::DoNotOptimize(answers.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(queries.size()));
    AnswersMatch(state, answers, ExactDistances(id, path, queries));
}
#endif

int RegisterAll()
{
    for (MeshId id : {Sphere10k, Sphere100k, Sphere1M, Flat200k}) {
        const std::string mesh = meshNames[id];
        benchmark::RegisterBenchmark(("Build/ours/" + mesh).c_str(), BuildOurs, id)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
#ifdef KORVELLE_WITH_CGAL
        benchmark::RegisterBenchmark(("Build/cgal/" + mesh).c_str(), BuildCgal, id)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
#endif
        for (bool path : {false, true})
            for (int threads : {1, 2})
                for (bool ours : {true, false}) {
                    const std::string name = std::string("Query/") + (ours ? "ours/" : "cgal/") + mesh +
                                             (path ? "/path/" : "/random/") + std::to_string(threads) + "t";
#ifdef KORVELLE_WITH_CGAL
                    auto* b = ours ? benchmark::RegisterBenchmark(name.c_str(), QueryOurs, id, path, threads)
                                   : benchmark::RegisterBenchmark(name.c_str(), QueryCgal, id, path, threads);
#else
                    if (!ours)
                        continue;
                    auto* b = benchmark::RegisterBenchmark(name.c_str(), QueryOurs, id, path, threads);
#endif
                    b->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
                }
    }
    return 0;
}

const int registered = RegisterAll();

} // namespace
