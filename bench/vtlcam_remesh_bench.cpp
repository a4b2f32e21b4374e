// Remeshing to a maximum edge length: our subdivision against CGAL's
// split_long_edges on the same wavy grid of about 100k triangles, with the
// length a tenth of the mean edge.
#include "AnswerCheck.h"
#include "camcore/GeodesicMeshUtils.h"
#include "vtlcam_remesh_cgal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The triangles hold indices into points, and meanEdge sets the target length for both sides.
struct Grid
{
    std::vector<CgalEdgeSplitter::Point> points;
    std::vector<std::array<std::uint32_t, 3>> triangles;
    double meanEdge = 0;
};

const Grid& TheGrid()
{
    static const Grid grid = [] {
        Grid g;
        const int n = 224; // 2 * 224 * 224 = 100352 triangles
        // Pushes 225 rows of 225 points with i running fastest, the order the index formula below
        // depends on.
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                g.points.push_back({double(i), double(j), 2.0 * std::sin(i * 0.1) * std::cos(j * 0.13)});
        // A row has n + 1 = 225 points, so at(1, 2) is 2 * 225 + 1 = 451.
        auto at = [n](int i, int j) { return static_cast<std::uint32_t>(j * (n + 1) + i); };
        double sum = 0;
        std::size_t count = 0;
        auto length = [&](std::uint32_t a, std::uint32_t b) {
            const auto& p = g.points[a];
            const auto& q = g.points[b];
            return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
        };
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // Each cell is cut along the diagonal from (i, j) to (i + 1, j + 1). Both
                // triangles run counterclockwise seen from above, so they cross their shared edge
                // in opposite directions, as a consistently oriented mesh needs.
                g.triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
                g.triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
                for (const auto& t : {g.triangles[g.triangles.size() - 2], g.triangles.back()}) {
                    // The mean is taken over triangle sides: an inner edge counts twice, a border
                    // edge once.
                    sum += length(t[0], t[1]) + length(t[1], t[2]) + length(t[2], t[0]);
                    count += 3;
                }
            }
        g.meanEdge = sum / double(count);
        return g;
    }();
    return grid;
}

// Half the length of the cross product of two sides: legs of 3 and 4 at a right angle give 12 / 2
// = 6. A degenerate triangle gives 0.
double Area(const std::array<double, 3>& a, const std::array<double, 3>& b, const std::array<double, 3>& c)
{
    const std::array<double, 3> u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double x = u[1] * v[2] - u[2] * v[1], y = u[2] * v[0] - u[0] * v[2], z = u[0] * v[1] - u[1] * v[0];
    return 0.5 * std::sqrt(x * x + y * y + z * z);
}

double GridArea(const Grid& g)
{
    double area = 0;
    for (const auto& t : g.triangles)
        area += Area(g.points[t[0]], g.points[t[1]], g.points[t[2]]);
    return area;
}

// Both sides only split edges: the result keeps the grid's surface (its area
// to rounding) and has no edge longer than the length asked for. A side that
// does other work fails its case.
void CheckSplit(benchmark::State& state, double longest, double area, double maxLength, double gridArea)
{
    // Only an excess counts: a longest edge of 1.05 for a length of 1 gives 0.05, while a shorter
    // one is clamped to 0. The area is compared only if this check returns true.
    if (benchcheck::WithinTolerance(state, "longest_over_length", std::max(0.0, longest / maxLength - 1), 1e-9,
                                    "the longest edge beyond the length asked for"))
        benchcheck::WithinTolerance(state, "area_change", (area - gridArea) / gridArea, 1e-9,
                                    "the surface's area (relative)");
}

void Remesh_Korvelle(benchmark::State& state)
{
    const Grid& g = TheGrid();
    std::vector<cadcam::TPoint3d<double>> points;
    for (const auto& p : g.points)
        points.emplace_back(p[0], p[1], p[2]);
    std::vector<cadcam::TTriangle<double>> triangles;
    // Every triangle starts with the same normal; ComputeFaceNormals then runs on the assembled
    // mesh.
    for (const auto& t : g.triangles)
        triangles.emplace_back(t[0], t[1], t[2], cadcam::TPoint3d<double>(0, 0, 1));
    auto input = std::make_shared<cadcam::TMesh<double>>(points, triangles);
    input->ComputeFaceNormals();
    // An edge of mean length has to end up in at least ten pieces.
    const double L = g.meanEdge / 10;
    std::size_t faces = 0;
    std::shared_ptr<cadcam::TMesh<double>> result;
    for (auto _ : state) {
        // Each pass starts with an empty output and the same input.
        std::shared_ptr<cadcam::TMesh<double>> output;
        camcore::GeodesicMeshUtils::RemeshByEdgeLength(L, input, output);
        faces = output->GetTriangleCount();
        benchmark::DoNotOptimize(faces);
        // Keeps the last output alive for the checks after the loop, sharing the mesh instead of
        // copying it.
        result = output;
    }
    state.counters["faces"] = double(faces);
    double longest = 0, area = 0;
    // Reads through result, so it may only be called once the loop has set it.
    const auto point = [&](std::uint32_t i) {
        const auto& p = result->GetPoint(i);
        return std::array<double, 3>{p.GetX(), p.GetY(), p.GetZ()};
    };
    for (std::size_t i = 0; i < result->GetTriangleCount(); ++i) {
        const auto& t = result->GetTriangle(i);
        const std::array<std::array<double, 3>, 3> c{point(t.GetPointIndex(0)), point(t.GetPointIndex(1)),
                                                     point(t.GetPointIndex(2))};
        area += Area(c[0], c[1], c[2]);
        for (int k = 0; k < 3; ++k) {
            const auto& a = c[k];
            // The modulo closes the triangle: k = 2 pairs corner 2 with corner 0. Inner edges are
            // measured from both sides, which does not change a maximum.
            const auto& b = c[(k + 1) % 3];
            longest = std::max(longest, std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]));
        }
    }
    CheckSplit(state, longest, area, L, GridArea(g));
}

#ifdef KORVELLE_WITH_CGAL
void Remesh_CgalSplitLongEdges(benchmark::State& state)
{
    const Grid& g = TheGrid();
    CgalEdgeSplitter splitter(g.points, g.triangles);
    const double L = g.meanEdge / 10;
    std::size_t faces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Splitting alters the working mesh, so each pass needs a new copy. Without it, later
        // passes would find the edges already short enough and time almost nothing. The copying
        // itself is kept out of the measurement.
        splitter.PrepareCopy();
        state.ResumeTiming();
        faces = splitter.SplitLongEdges(L);
        benchmark::DoNotOptimize(faces);
    }
    state.counters["faces"] = double(faces);
    // Both values are read from the working mesh, which still holds the last pass's result because
    // no copy follows it.
    CheckSplit(state, splitter.LongestEdge(), splitter.Area(), L, GridArea(g));
}
#endif

} // namespace

// A fixed count replaces the library's own choice of iterations, and is the same for both sides.
BENCHMARK(Remesh_Korvelle)->Unit(benchmark::kMillisecond)->Iterations(3);
#ifdef KORVELLE_WITH_CGAL
BENCHMARK(Remesh_CgalSplitLongEdges)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif
