// The face distance field at about 10^6 nodes on a 100 x 50 rectangle, a
// disc of radius 25 and a quarter cylinder of radius 30 and height 50:
// nanoseconds per node for seeding, fast marching, fast sweeping and each
// contour level, and the largest error against the analytic distance from
// the boundary. bench/processaddon-fmm-vs-skfmm.sh runs scikit-fmm on the
// rectangle's grid beside it.
#include "plugins/process/model/ContourCurveBuilder.h"
#include "plugins/process/model/FaceDistanceField.h"

#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <type_traits>
#include <vector>

namespace {

using namespace plugin::process;

constexpr double Pi = 3.14159265358979323846;
constexpr double Radius = 30;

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
    switch (which) {
    case 0:
        return {BRepBuilderAPI_MakeFace(gp_Pln(), 0, 100, 0, 50), 0.707,
                [](double u, double v) { return std::min({u, 100 - u, v, 50 - v}); }, 1};
    case 1: {
        const TopoDS_Edge circle = BRepBuilderAPI_MakeEdge(gp_Circ(gp::XOY(), 25));
        return {BRepBuilderAPI_MakeFace(gp_Pln(), BRepBuilderAPI_MakeWire(circle)), 0.5,
                [](double u, double v) { return 25 - std::hypot(u, v); }, 1};
    }
    default:
        return {BRepBuilderAPI_MakeFace(new Geom_CylindricalSurface(gp::XOY(), Radius), 0, Pi / 2, 0, 50, 1e-7), 1.88,
                [](double u, double v) { return std::min({Radius * u, Radius * (Pi / 2 - u), v, 50 - v}); }, Radius};
    }
}

const char* const Names[] = {"rectangle", "disc", "cylinder"};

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

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// One solve per iteration, timed in its phases; the counters are per node.
template <typename Solver>
void run(benchmark::State& state)
{
    const Face face = makeFace(int(state.range(0)));
    state.SetLabel(Names[state.range(0)]);
    double seeding = 0, solving = 0, contouring = 0, error = 0, nodes = 0, levels = 0, spatialH = 0;
    for (auto _ : state) {
        Solver solver(face.tolerance, face.face);
        auto start = std::chrono::steady_clock::now();
        solver.initAcceptedSet();
        seeding += seconds(start);
        start = std::chrono::steady_clock::now();
        if constexpr (std::is_same_v<Solver, FastMarching>) {
            solver.initTrialSet();
            solver.propagate();
        } else {
            solver.sweepFromSeeds();
        }
        solving += seconds(start);
        nodes = double(solver.getGrid().cells.size());
        error = largestError(solver, face);
        spatialH = solver.getH() * face.stretch;
        ContourCurveBuilder contours(2.5, solver.getH(), solver.getGrid(), face.face, 0);
        start = std::chrono::steady_clock::now();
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
    state.counters["largest_error"] = error;
    state.counters["spatial_h"] = spatialH;
}

void BM_FastMarching(benchmark::State& state) { run<FastMarching>(state); }
void BM_FastSweeping(benchmark::State& state) { run<FastSweeping>(state); }

BENCHMARK(BM_FastMarching)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FastSweeping)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
