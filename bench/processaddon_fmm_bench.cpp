// The face distance field at about 10^6 nodes on a 100 x 50 rectangle, a
// disc of radius 25, a quarter cylinder of radius 30 and height 50 and the
// rectangle again as a flat B-spline surface, whose metric is evaluated at
// every node (that of the plane once, of the cylinder once a column):
// nanoseconds per node for seeding, fast marching, fast sweeping and each
// contour level, and the largest error against the analytic distance from
// the boundary, which fails a case beyond three steps. bench/processaddon-fmm-vs-skfmm.sh runs scikit-fmm on the
// rectangle's grid beside it.
#include "AnswerCheck.h"
#include "plugins/process/model/ContourCurveBuilder.h"
#include "plugins/process/model/FaceDistanceField.h"
#include "processaddon/DistanceFieldFaces.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <type_traits>
#include <vector>

namespace {

using namespace plugin::process;

struct Face
{
    TopoDS_Face face;
    // The tolerance that gives about 10^6 nodes.
    double tolerance;
    std::function<double(double, double)> distance;
    double stretch;
};

Face makeFace(int which)
{
    using namespace korvelle::test::distancefield;
    switch (which) {
    case 0: return {Rectangle(100, 50), 0.707, RectangleDistance, 1};
    case 1: return {Disc(25), 0.5, [](double u, double v) { return 25 - std::hypot(u, v); }, 1};
    case 2: return {CylinderPatch(), 1.88, CylinderDistance, Radius};
    default: return {FlatBSpline(), 0.707, RectangleDistance, 1};
    }
}

const char* const Names[] = {"rectangle", "disc", "cylinder", "bspline"};

double largestError(const EikonalBase& field, const Face& face)
{
    const double h = field.getH();
    const Grid<double>& grid = field.getGrid();
    double worst = 0;
    for (std::int32_t j = grid.jmin; j <= grid.jmax; ++j)
        for (std::int32_t i = grid.imin; i <= grid.imax; ++i) {
            const double d = face.distance(i * h, j * h);
            if (d > 2 * h * face.stretch)
                worst = std::max(worst, std::abs(grid.at(i, j) - d));
        }
    return worst;
}

// The rectangle's marched field for bench/processaddon-fmm-vs-skfmm.sh to
// compare with scikit-fmm's, written where $KORVELLE_FMM_FIELD names: the
// bounds imin, imax, jmin, jmax (int32), the step h (double) and the values
// row by row (j outer), as doubles.
void writeField(const EikonalBase& field)
{
    const char* path = std::getenv("KORVELLE_FMM_FIELD");
    if (!path || !*path)
        return;
    const Grid<double>& grid = field.getGrid();
    std::FILE* out = std::fopen(path, "wb");
    if (!out)
        return;
    const std::int32_t bounds[4] = {grid.imin, grid.imax, grid.jmin, grid.jmax};
    const double h = field.getH();
    std::fwrite(bounds, sizeof bounds, 1, out);
    std::fwrite(&h, sizeof h, 1, out);
    for (std::int32_t j = grid.jmin; j <= grid.jmax; ++j)
        for (std::int32_t i = grid.imin; i <= grid.imax; ++i) {
            const double value = grid.at(i, j);
            std::fwrite(&value, sizeof value, 1, out);
        }
    std::fclose(out);
}

// FNV-1a over the bits of every value, row by row: a change in any last bit
// of the field shows, so that a faster solver can be held to the same result.
std::uint32_t fieldDigest(const EikonalBase& field)
{
    std::uint32_t digest = 2166136261u;
    for (const double value : field.getGrid().cells) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int k = 0; k < 8; ++k) {
            digest ^= std::uint32_t(bits >> (8 * k)) & 0xffu;
            digest *= 16777619u;
        }
    }
    return digest;
}

// The thread's processor time, so that a loaded machine that takes the core
// away now and then does not count against the phases.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double seconds(double since) { return cpuSeconds() - since; }

// One solve per iteration, timed in its phases by processor time; the
// counters are per node.
template <typename Solver>
void run(benchmark::State& state)
{
    const Face face = makeFace(int(state.range(0)));
    state.SetLabel(Names[state.range(0)]);
    double seeding = 0, solving = 0, contouring = 0, error = 0, nodes = 0, levels = 0, spatialH = 0;
    std::uint32_t digest = 0;
    for (auto _ : state) {
        Solver solver(face.tolerance, face.face);
        double start = cpuSeconds();
        solver.initAcceptedSet();
        seeding += seconds(start);
        start = cpuSeconds();
        if constexpr (std::is_same_v<Solver, FastMarching>) {
            solver.initTrialSet();
            solver.propagate();
        } else {
            solver.sweepFromSeeds();
        }
        solving += seconds(start);
        nodes = double(solver.getGrid().cells.size());
        error = largestError(solver, face);
        digest = fieldDigest(solver);
        if constexpr (std::is_same_v<Solver, FastMarching>)
            if (state.range(0) == 0)
                writeField(solver);
        spatialH = solver.getH() * face.stretch;
        ContourCurveBuilder contours(2.5, solver.getH(), solver.getGrid(), face.face, 0);
        start = cpuSeconds();
        contours.build();
        contouring += seconds(start);
        // The levels drawn and the last, empty one that ends the build.
        std::vector<double> drawn = contours.getCurveLevels();
        drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
        levels = double(drawn.size() + 1);
    }
    const double runs = double(state.iterations());
    state.counters["nodes"] = nodes;
    state.counters["seed_ns_per_node"] = seeding / runs / nodes * 1e9;
    state.counters["solve_ns_per_node"] = solving / runs / nodes * 1e9;
    state.counters["level_ns_per_node"] = contouring / runs / levels / nodes * 1e9;
    state.counters["spatial_h"] = spatialH;
    // Exact in a double; bench/processaddon-fmm-vs-skfmm.sh prints it in hex.
    state.counters["digest"] = double(digest);
    // A first-order scheme on a million nodes strays from the exact distance
    // by a few steps where the front curves (the disc, the cylinder); three
    // steps is the stated tolerance, more is another answer.
    benchcheck::WithinTolerance(state, "largest_error", error, 3 * spatialH, "Distances from the boundary");
}

void BM_FastMarching(benchmark::State& state) { run<FastMarching>(state); }
void BM_FastSweeping(benchmark::State& state) { run<FastSweeping>(state); }

BENCHMARK(BM_FastMarching)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FastSweeping)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
