// Remeshing to a maximum edge length: our subdivision against CGAL's
// split_long_edges on the same wavy grid of about 100k triangles, with the
// length a tenth of the mean edge.
#include "camcore/GeodesicMeshUtils.h"
#include "vtlcam_remesh_cgal.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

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
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                g.points.push_back({double(i), double(j), 2.0 * std::sin(i * 0.1) * std::cos(j * 0.13)});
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
                g.triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
                g.triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
                for (const auto& t : {g.triangles[g.triangles.size() - 2], g.triangles.back()}) {
                    sum += length(t[0], t[1]) + length(t[1], t[2]) + length(t[2], t[0]);
                    count += 3;
                }
            }
        g.meanEdge = sum / double(count);
        return g;
    }();
    return grid;
}

void Remesh_Korvelle(benchmark::State& state)
{
    const Grid& g = TheGrid();
    std::vector<cadcam::TPoint3d<double>> points;
    for (const auto& p : g.points)
        points.emplace_back(p[0], p[1], p[2]);
    std::vector<cadcam::TTriangle<double>> triangles;
    for (const auto& t : g.triangles)
        triangles.emplace_back(t[0], t[1], t[2], cadcam::TPoint3d<double>(0, 0, 1));
    auto input = std::make_shared<cadcam::TMesh<double>>(points, triangles);
    input->ComputeFaceNormals();
    const double L = g.meanEdge / 10;
    std::size_t faces = 0;
    for (auto _ : state) {
        std::shared_ptr<cadcam::TMesh<double>> output;
        camcore::GeodesicMeshUtils::RemeshByEdgeLength(L, input, output);
        faces = output->GetTriangleCount();
        benchmark::DoNotOptimize(faces);
    }
    state.counters["faces"] = double(faces);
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
        splitter.PrepareCopy();
        state.ResumeTiming();
        faces = splitter.SplitLongEdges(L);
        benchmark::DoNotOptimize(faces);
    }
    state.counters["faces"] = double(faces);
}
#endif

} // namespace

BENCHMARK(Remesh_Korvelle)->Unit(benchmark::kMillisecond)->Iterations(3);
#ifdef KORVELLE_WITH_CGAL
BENCHMARK(Remesh_CgalSplitLongEdges)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif
