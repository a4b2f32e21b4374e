// Exact geodesic distances from a vertex and from a loop of edges, with
// merge tolerance 0 and 1e-4, against CGAL's exact surface shortest paths
// (vertex source only) as the reference. Meshes: a flat grid and
// geodesic spheres of 81,920 triangles; with KORVELLE_GEODESIC_LARGE=1 in
// the environment also spheres of 327,680 and 1,310,720 triangles (there
// the reference takes many minutes and more than 16 GB; filter it out with
// --benchmark_filter=Ours/ to time ours alone).
//
// Each case runs from scratch: set-up, sources, propagation and vertex
// distances for ours; sequence tree and vertex distances for the
// reference. Counters: peak_windows (windows stored at once), max_error
// (against the analytic distance: Euclidean on the grid, great-circle arc
// on the unit sphere, which the faceted sphere approximates) and
// max_vs_cgal (largest difference of the vertex distances against the
// reference's: within 1e-8 exact, 1e-3 with merging, or the case fails).
#include "AnswerCheck.h"
#include "geodesic/GeodesicT.h"
#include "vtlcam_geodesic_cgal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Mesh = db::GeodesicMesh;
using Geodesic = db::GeodesicT<Mesh>;
using V3 = std::array<double, 3>;

V3 Sub(const V3& a, const V3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
double Dot(const V3& a, const V3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
V3 Cross(const V3& a, const V3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Norm(const V3& a)
{
    return std::sqrt(Dot(a, a));
}
V3 Unit(const V3& a)
{
    const double n = Norm(a);
    return {a[0] / n, a[1] / n, a[2] / n};
}

struct TestMesh
{
    bool sphere = false;
    std::vector<V3> points;
    std::vector<std::array<std::uint32_t, 3>> triangles;
    std::uint32_t source = 0;
    std::vector<bool> loopMask;
    // The loop as segments (grid) or great-circle arcs (sphere).
    std::vector<std::array<V3, 2>> loop;
};

// The icosahedron, each face split into four `levels` times, pushed onto
// the unit sphere: 20 * 4^levels triangles. Edges of the icosahedron stay
// on great circles, so the outline of its first face is the edge loop.
TestMesh Icosphere(int levels)
{
    const double g = (1 + std::sqrt(5.0)) / 2;
    TestMesh t;
    t.sphere = true;
    for (const V3& p : std::vector<V3>{{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0}, {0, -1, g}, {0, 1, g},
                                       {0, -1, -g}, {0, 1, -g}, {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}})
        t.points.push_back(Unit(p));
    t.triangles = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                   {11, 10, 2}, {10, 7, 6}, {7, 1, 8},   {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                   {3, 8, 9},  {4, 9, 5},  {2, 4, 11},  {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    // Which vertices lie on the outline of the first face (sides 0, 1, 2).
    std::vector<unsigned> sides = {1 | 4, 0, 0, 0, 0, 1 | 2, 0, 0, 0, 0, 0, 2 | 4};
    for (int level = 0; level < levels; ++level) {
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middle;
        const auto mid = [&](std::uint32_t a, std::uint32_t b) {
            const auto key = std::minmax(a, b);
            auto found = middle.find(key);
            if (found != middle.end())
                return found->second;
            const auto& p = t.points[a];
            const auto& q = t.points[b];
            t.points.push_back(Unit({p[0] + q[0], p[1] + q[1], p[2] + q[2]}));
            sides.push_back(sides[a] & sides[b]);
            const auto index = std::uint32_t(t.points.size() - 1);
            middle.emplace(key, index);
            return index;
        };
        std::vector<std::array<std::uint32_t, 3>> finer;
        finer.reserve(t.triangles.size() * 4);
        for (const auto& f : t.triangles) {
            const auto a = mid(f[0], f[1]), b = mid(f[1], f[2]), c = mid(f[2], f[0]);
            finer.push_back({f[0], a, c});
            finer.push_back({f[1], b, a});
            finer.push_back({f[2], c, b});
            finer.push_back({a, b, c});
        }
        t.triangles.swap(finer);
    }
    t.loopMask.resize(t.points.size());
    for (std::size_t i = 0; i < sides.size(); ++i)
        t.loopMask[i] = sides[i] != 0;
    const V3 corners[3] = {t.points[0], t.points[11], t.points[5]};
    for (int i = 0; i < 3; ++i)
        t.loop.push_back({corners[i], corners[(i + 1) % 3]});
    // Near each corner a face joins the first loop vertices of its two
    // sides; that edge is a source too.
    for (const auto& f : t.triangles)
        for (int i = 0; i < 3; ++i) {
            const auto a = f[i], b = f[(i + 1) % 3];
            if (t.loopMask[a] && t.loopMask[b] && (sides[a] & sides[b]) == 0)
                t.loop.push_back({t.points[a], t.points[b]});
        }
    t.source = 0;
    return t;
}

// A unit square of cells x cells squares, two triangles each; the source is
// the middle vertex and the loop the outline of the middle half.
TestMesh FlatGrid(int cells)
{
    TestMesh t;
    const int n = cells + 1;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            t.points.push_back({double(i) / cells, double(j) / cells, 0});
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const auto a = std::uint32_t(j * n + i);
            t.triangles.push_back({a, a + 1, a + std::uint32_t(n) + 1});
            t.triangles.push_back({a, a + std::uint32_t(n) + 1, a + std::uint32_t(n)});
        }
    t.source = std::uint32_t((cells / 2) * n + cells / 2);
    const int lo = cells / 4, hi = 3 * cells / 4;
    t.loopMask.assign(t.points.size(), false);
    for (int k = lo; k <= hi; ++k)
        for (int v : {lo * n + k, hi * n + k, k * n + lo, k * n + hi})
            t.loopMask[std::size_t(v)] = true;
    const auto at = [&](int i, int j) { return t.points[std::size_t(j * n + i)]; };
    t.loop = {{at(lo, lo), at(hi, lo)}, {at(hi, lo), at(hi, hi)}, {at(hi, hi), at(lo, hi)}, {at(lo, hi), at(lo, lo)},
              // The two face diagonals across the loop's corners.
              {at(hi - 1, lo), at(hi, lo + 1)}, {at(lo, hi - 1), at(lo + 1, hi)}};
    return t;
}

double SegmentDistance(const V3& p, const V3& a, const V3& b)
{
    const V3 ab = Sub(b, a);
    const double s = std::clamp(Dot(Sub(p, a), ab) / Dot(ab, ab), 0.0, 1.0);
    return Norm(Sub(p, {a[0] + ab[0] * s, a[1] + ab[1] * s, a[2] + ab[2] * s}));
}

double Angle(const V3& a, const V3& b)
{
    return std::atan2(Norm(Cross(a, b)), Dot(a, b));
}

// Great-circle distance from p to the shorter arc between a and b.
double ArcDistance(const V3& p, const V3& a, const V3& b)
{
    const V3 n = Unit(Cross(a, b));
    const double off = Dot(p, n);
    const V3 q = Sub(p, {n[0] * off, n[1] * off, n[2] * off});
    if (Dot(Cross(a, q), n) >= 0 && Dot(Cross(q, b), n) >= 0)
        return std::atan2(std::abs(off), Norm(q));
    return std::min(Angle(p, a), Angle(p, b));
}

std::vector<double> Analytic(const TestMesh& t, bool loop)
{
    std::vector<double> d(t.points.size());
    for (std::size_t i = 0; i < t.points.size(); ++i) {
        const V3& p = t.points[i];
        if (!loop) {
            d[i] = t.sphere ? Angle(p, t.points[t.source]) : Norm(Sub(p, t.points[t.source]));
            continue;
        }
        double m = 1e308;
        for (const auto& s : t.loop)
            m = std::min(m, t.sphere ? ArcDistance(p, s[0], s[1]) : SegmentDistance(p, s[0], s[1]));
        d[i] = m;
    }
    return d;
}

Mesh ToOpenMesh(const TestMesh& t)
{
    Mesh mesh;
    mesh.reserve(t.points.size(), t.triangles.size() * 3 / 2 + 16, t.triangles.size());
    for (const auto& p : t.points)
        mesh.add_vertex({p[0], p[1], p[2]});
    for (const auto& f : t.triangles)
        mesh.add_face(Mesh::VertexHandle(int(f[0])), Mesh::VertexHandle(int(f[1])), Mesh::VertexHandle(int(f[2])));
    return mesh;
}

double LargestDifference(const std::vector<double>& a, const std::vector<double>& b)
{
    double m = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        m = std::max(m, std::abs(a[i] - b[i]));
    return m;
}

struct Case
{
    std::string name;
    int levels;   // sphere subdivision, or 0 for the grid
    int gridCells;
};

struct Prepared
{
    TestMesh test;
    Mesh mesh;
    std::vector<double> analyticVertex;
    std::vector<double> analyticLoop;
    std::vector<double> reference;   // CGAL's distances from the source vertex
};

Prepared& Prepare(const Case& c)
{
    static std::map<std::string, std::unique_ptr<Prepared>> cache;
    auto& slot = cache[c.name];
    if (!slot) {
        slot = std::make_unique<Prepared>();
        slot->test = c.levels > 0 ? Icosphere(c.levels) : FlatGrid(c.gridCells);
        slot->mesh = ToOpenMesh(slot->test);
        slot->analyticVertex = Analytic(slot->test, false);
        slot->analyticLoop = Analytic(slot->test, true);
    }
    return *slot;
}

void Ours(benchmark::State& state, const Case& c, bool loop, double tolerance)
{
    Prepared& p = Prepare(c);
    std::vector<bool> mask(p.test.points.size(), false);
    if (loop)
        mask = p.test.loopMask;
    else
        mask[p.test.source] = true;
    std::vector<double> distances(p.test.points.size());
    std::size_t peak = 0;
    for (auto _ : state) {
        const double off = 0;
        Geodesic g(&p.mesh, 1.0, false, off, off);
        g.ResetPropagation();
        g.SetSourceVertices(mask);
        g.Propagate(tolerance);
        g.ComputeVertexDistances();
        peak = g.peakWindowCount_;
        for (auto v : p.mesh.vertices())
            distances[std::size_t(v.idx())] = p.mesh.property(g.vdata_, v).distance;
        benchmark::DoNotOptimize(distances.data());
    }
    state.counters["triangles"] = double(p.test.triangles.size());
    state.counters["peak_windows"] = double(peak);
    state.counters["max_error"] = LargestDifference(distances, loop ? p.analyticLoop : p.analyticVertex);
    // The reference's case runs first for each mesh; filtered out, there is
    // nothing to compare with.
    // Exact propagation agrees with the exact reference to rounding; merging
    // windows within 1e-4 moves distances by about that much.
    if (!loop && !p.reference.empty())
        benchcheck::WithinTolerance(state, "max_vs_cgal", LargestDifference(distances, p.reference),
                                    tolerance > 0 ? 1e-3 : 1e-8, "vertex distances");
}

#ifdef KORVELLE_WITH_CGAL
void Cgal(benchmark::State& state, const Case& c)
{
    Prepared& p = Prepare(c);
    const CgalGeodesic reference(p.test.points, p.test.triangles);
    std::vector<double> distances;
    for (auto _ : state) {
        distances = reference.Distances(p.test.source);
        benchmark::DoNotOptimize(distances.data());
    }
    state.counters["triangles"] = double(p.test.triangles.size());
    state.counters["max_error"] = LargestDifference(distances, p.analyticVertex);
    p.reference = distances;
}
#endif

int Register()
{
    std::vector<Case> cases = {{"grid80k", 0, 200}, {"sphere80k", 6, 0}};
    const char* large = std::getenv("KORVELLE_GEODESIC_LARGE");
    if (large && std::string(large) == "1") {
        cases.push_back({"sphere330k", 7, 0});
        cases.push_back({"sphere1.3M", 8, 0});
    }
    for (const auto& c : cases) {
        // Runs take seconds to minutes: one each keeps the default run short.
        const int iterations = 1;
        // The reference first: its distances are kept for the comparison.
#ifdef KORVELLE_WITH_CGAL
        benchmark::RegisterBenchmark((std::string("Cgal/") + c.name + "/vertex").c_str(),
                                     [=](benchmark::State& s) { Cgal(s, c); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations);
#endif
        for (const double tolerance : {0.0, 1e-4})
            for (const bool loop : {false, true})
                benchmark::RegisterBenchmark((std::string("Ours/") + c.name + (loop ? "/loop" : "/vertex") +
                                              (tolerance > 0 ? "/tol1e-4" : "/tol0"))
                                                 .c_str(),
                                             [=](benchmark::State& s) { Ours(s, c, loop, tolerance); })
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(iterations);
    }
    return 0;
}

const int registered = Register();

} // namespace
