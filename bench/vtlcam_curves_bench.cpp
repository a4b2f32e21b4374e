// Nearest triangle to points near a surface, as the polyline mapper looks
// its curve points up: the triangle k-d tree (depth from the point count,
// as the tool-path creators choose it) against an AABB tree with
// accelerated distance queries as the reference. Meshes: geodesic spheres
// of about 10k and 100k triangles; 10,000 query points within 1 % of the
// surface. Also the whole mapping of one closed curve onto the sphere.
#include "AnswerCheck.h"
#include "Icosahedron.h"
#include "OpenMeshAdapters/MeshTraits.h"
#include "OpenMeshUtils/PolylineOnMeshMapper.h"
#include "OpenMeshUtils/TriangleTree.h"
#include "vtlcam_distance_cgal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

using Mesh = OpenMesh::TriMesh_ArrayKernelT<MyTraits>;
using P = OpenMesh::Vec3d;

struct Fixture
{
    Mesh mesh;
    std::vector<CgalDistance::Point> points;
    std::vector<std::array<std::uint32_t, 3>> triangles;
    std::vector<P> queries;
};

// The icosahedron's faces split into frequency^2 triangles each, on the
// unit sphere; shared corners welded through a map of their positions.
Fixture MakeSphere(int frequency)
{
    Fixture f;
    const auto v = IcosahedronCorners<P>();
    std::map<std::array<long long, 3>, Mesh::VertexHandle> welded;
    const auto vertex = [&](const P& p) {
        const P q = p.normalized();
        const std::array<long long, 3> key{std::llround(q[0] * 1e9), std::llround(q[1] * 1e9), std::llround(q[2] * 1e9)};
        auto found = welded.find(key);
        if (found == welded.end()) {
            found = welded.emplace(key, f.mesh.add_vertex(q)).first;
            f.points.push_back({q[0], q[1], q[2]});
        }
        return found->second;
    };
    const int n = frequency;
    for (const auto& face : icosahedronFaces) {
        const P a = v[face[0]], b = v[face[1]], c = v[face[2]];
        const auto at = [&](int i, int j) { return vertex(a + (b - a) * (double(i) / n) + (c - a) * (double(j) / n)); };
        const auto add = [&](Mesh::VertexHandle x, Mesh::VertexHandle y, Mesh::VertexHandle z) {
            f.mesh.add_face(x, y, z);
            f.triangles.push_back({std::uint32_t(x.idx()), std::uint32_t(y.idx()), std::uint32_t(z.idx())});
        };
        for (int i = 0; i < n; ++i)
            for (int j = 0; i + j < n; ++j) {
                add(at(i, j), at(i + 1, j), at(i, j + 1));
                if (i + j + 2 <= n)
                    add(at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
            }
    }
    std::mt19937 random(11);
    std::normal_distribution<double> direction(0, 1);
    std::uniform_real_distribution<double> radius(0.99, 1.01);
    for (int i = 0; i < 10000; ++i)
        f.queries.push_back(P(direction(random), direction(random), direction(random)).normalized() * radius(random));
    return f;
}

const Fixture& GetSphere(int frequency)
{
    static std::map<int, Fixture> spheres;
    auto found = spheres.find(frequency);
    if (found == spheres.end())
        found = spheres.emplace(frequency, MakeSphere(frequency)).first;
    return found->second;
}

// Frequencies 22 and 71: 9,680 and 100,820 triangles.
void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(22)->Arg(71)->Unit(benchmark::kMillisecond);
}

// The distance from each query point to the closest point found.
std::vector<double> KdTreeDistances(const Fixture& f, const mh::TriangleTree<Mesh>& tree)
{
    std::vector<double> distances;
    distances.reserve(f.queries.size());
    for (const P& q : f.queries) {
        mh::RegTriangle<Mesh> nearest(f.mesh, *f.mesh.faces_begin());
        tree.FindNearest(q, nearest);
        P closest;
        nearest.ClosestPoint(q, closest);
        distances.push_back((closest - q).norm());
    }
    return distances;
}

#ifdef KORVELLE_WITH_CGAL
std::vector<double> CgalDistances(const Fixture& f, const CgalDistance& reference)
{
    std::vector<double> distances;
    distances.reserve(f.queries.size());
    for (const P& q : f.queries) {
        const CgalDistance::Point c = reference.Closest({q[0], q[1], q[2]});
        distances.push_back((P(c[0], c[1], c[2]) - q).norm());
    }
    return distances;
}

// The tree's nearest triangles are as near as the reference's (the closest
// points may differ where two triangles are equally near), within 1e-12 of
// the unit sphere; otherwise the case fails: its time is not for the same answer.
void CheckAgainstReference(benchmark::State& state, const Fixture& f, const std::vector<double>& distances)
{
    const std::vector<double> exact = CgalDistances(f, CgalDistance(f.points, f.triangles));
    double largest = 0;
    for (std::size_t i = 0; i < exact.size(); ++i)
        largest = std::max(largest, std::abs(distances[i] - exact[i]));
    benchcheck::WithinTolerance(state, "max_error", largest, 1e-12, "the distances to the nearest triangles");
}
#endif

void BM_NearestTriangle_KDTree(benchmark::State& state)
{
    const Fixture& f = GetSphere(int(state.range(0)));
    const auto tree = mh::MakeTriangleTree(f.mesh, OpenMeshUtils::CalcLevelForPointCount(f.mesh, f.queries.size()));
    std::vector<double> distances;
    for (auto _ : state) {
        distances = KdTreeDistances(f, *tree);
        benchmark::DoNotOptimize(distances.data());
    }
    state.counters["faces"] = double(f.mesh.n_faces());
#ifdef KORVELLE_WITH_CGAL
    CheckAgainstReference(state, f, distances);
#endif
}
BENCHMARK(BM_NearestTriangle_KDTree)->Apply(Sizes);

#ifdef KORVELLE_WITH_CGAL
void BM_NearestTriangle_CgalAabb(benchmark::State& state)
{
    const Fixture& f = GetSphere(int(state.range(0)));
    const CgalDistance reference(f.points, f.triangles);
    std::vector<double> distances;
    for (auto _ : state) {
        distances = CgalDistances(f, reference);
        benchmark::DoNotOptimize(distances.data());
    }
    state.counters["faces"] = double(f.mesh.n_faces());
}
BENCHMARK(BM_NearestTriangle_CgalAabb)->Apply(Sizes);
#endif

void BM_TreeBuild_KDTree(benchmark::State& state)
{
    const Fixture& f = GetSphere(int(state.range(0)));
    const int depth = OpenMeshUtils::CalcLevelForPointCount(f.mesh, f.queries.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(mh::MakeTriangleTree(f.mesh, depth));
}
BENCHMARK(BM_TreeBuild_KDTree)->Apply(Sizes);

#ifdef KORVELLE_WITH_CGAL
void BM_TreeBuild_CgalAabb(benchmark::State& state)
{
    const Fixture& f = GetSphere(int(state.range(0)));
    for (auto _ : state)
        CgalDistance reference(f.points, f.triangles);
}
BENCHMARK(BM_TreeBuild_CgalAabb)->Apply(Sizes);
#endif

// A closed curve of 200 points around the sphere's equator, tilted, mapped
// with plane paths (no peer: the figure is for the record).
void BM_MapClosedCurve(benchmark::State& state)
{
    const Fixture& f = GetSphere(int(state.range(0)));
    std::vector<P> curve;
    for (int i = 0; i < 200; ++i) {
        const double a = 2 * 3.141592653589793 * i / 200;
        curve.push_back(P(std::cos(a), std::sin(a), 0.3 * std::sin(a)).normalized());
    }
    curve.push_back(curve.front());
    const OpenMeshUtils::PolylineOnMeshMapper<Mesh> mapper(
        OpenMeshUtils::CalcLevelForPointCount(f.mesh, curve.size()), f.mesh, 1e-4, true, false);
    Mesh target;
    for (auto _ : state)
        benchmark::DoNotOptimize(mapper.MapPolylines(true, true, {curve}, target, 1e-3));
}
BENCHMARK(BM_MapClosedCurve)->Apply(Sizes);

} // namespace
