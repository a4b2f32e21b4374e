// The face distance field at about 10^6 nodes on a 100 x 50 rectangle, a
// disc of radius 25, a quarter cylinder of radius 30 and height 50 and the
// rectangle again as a flat B-spline surface, whose metric is evaluated at
// every node (that of the plane once, of the cylinder once a column):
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
#include <Geom_BSplineSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <ctime>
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
    case 2:
        return {BRepBuilderAPI_MakeFace(new Geom_CylindricalSurface(gp::XOY(), Radius), 0, Pi / 2, 0, 50, 1e-7), 1.88,
                [](double u, double v) { return std::min({Radius * u, Radius * (Pi / 2 - u), v, 50 - v}); }, Radius};
    default: {
        // Bilinear over [0, 100] x [0, 50]: the point at (u, v) is (u, v, 0).
        TColgp_Array2OfPnt poles(1, 2, 1, 2);
        poles(1, 1) = gp_Pnt(0, 0, 0);
        poles(2, 1) = gp_Pnt(100, 0, 0);
        poles(1, 2) = gp_Pnt(0, 50, 0);
        poles(2, 2) = gp_Pnt(100, 50, 0);
        TColStd_Array1OfReal uKnots(1, 2), vKnots(1, 2);
        uKnots(1) = 0;
        uKnots(2) = 100;
        vKnots(1) = 0;
        vKnots(2) = 50;
        TColStd_Array1OfInteger multiplicities(1, 2);
        multiplicities.Init(2);
        const Handle(Geom_BSplineSurface) flat =
            new Geom_BSplineSurface(poles, uKnots, vKnots, multiplicities, multiplicities, 1, 1);
        return {BRepBuilderAPI_MakeFace(flat, 0, 100, 0, 50, 1e-7), 0.707,
                [](double u, double v) { return std::min({u, 100 - u, v, 50 - v}); }, 1};
    }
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
    state.counters["largest_error"] = error;
    state.counters["spatial_h"] = spatialH;
}

void BM_FastMarching(benchmark::State& state) { run<FastMarching>(state); }
void BM_FastSweeping(benchmark::State& state) { run<FastSweeping>(state); }

BENCHMARK(BM_FastMarching)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FastSweeping)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
