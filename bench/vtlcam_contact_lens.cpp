// Lens queries: a lens (height 2, diameter 4, so its caps are spheres of
// radius 2.5) slot by slot on the cone's inputs, each beside a ball of the
// caps' radius about the lens's centre answering the same inputs; slot 12
// alone on long edges through the lens's middle (goal: at most 1.5 us),
// and the edge sweep through the edge's ray query.
#include "ContactBench.h"

#include "cam/prof/Kugel.h"
#include "cam/prof/Linse.h"

#include <benchmark/benchmark.h>

namespace {

template <typename Query>
void LensQuery(benchmark::State& state, Query query, bool ball)
{
    prof::Linse lens(2, 4, 0);
    prof::Kugel sphere(2.5, -1.5);
    prof::Werkzeug& shape = ball ? static_cast<prof::Werkzeug&>(sphere) : lens;
    QueriesOn(state, shape, query);
}
void LensEdgeSection(benchmark::State& state, bool ball)
{
    const prof::Linse lens(2, 4, 0);
    const prof::Kugel sphere(2.5, -1.5);
    const double S[3] = {0, 0, 1};
    EdgeSectionOn(state, ball ? static_cast<const prof::Werkzeug&>(sphere) : lens, 10, S);
}

void LensEdgeSweep(benchmark::State& state)
{
    prof::Linse lens(2, 4, 0);
    EdgeSweepOn(state, lens);
}

} // namespace

BENCHMARK_CAPTURE(LensQuery, point, PointQuery, false)->Name("LensQueries/slot1_point/lens");
BENCHMARK_CAPTURE(LensQuery, point_ball, PointQuery, true)->Name("LensQueries/slot1_point/ball");
BENCHMARK_CAPTURE(LensQuery, line, LineQuery, false)->Name("LensQueries/slot2_line/lens");
BENCHMARK_CAPTURE(LensQuery, line_ball, LineQuery, true)->Name("LensQueries/slot2_line/ball");
BENCHMARK_CAPTURE(LensQuery, plane_distance, PlaneDistanceQuery, false)->Name("LensQueries/slot3_plane_distance/lens");
BENCHMARK_CAPTURE(LensQuery, plane_distance_ball, PlaneDistanceQuery, true)->Name("LensQueries/slot3_plane_distance/ball");
BENCHMARK_CAPTURE(LensQuery, radius, RadiusQuery, false)->Name("LensQueries/slot7_radius/lens");
BENCHMARK_CAPTURE(LensQuery, ray, RayQuery, false)->Name("LensQueries/slot8_ray/lens");
BENCHMARK_CAPTURE(LensQuery, ray_ball, RayQuery, true)->Name("LensQueries/slot8_ray/ball");
BENCHMARK_CAPTURE(LensQuery, plane, PlaneQuery, false)->Name("LensQueries/slot9_plane_section/lens");
BENCHMARK_CAPTURE(LensQuery, plane_ball, PlaneQuery, true)->Name("LensQueries/slot9_plane_section/ball");
BENCHMARK_CAPTURE(LensQuery, support, SupportQuery, false)->Name("LensQueries/slot10_support/lens");
BENCHMARK_CAPTURE(LensQuery, side, SideQuery, false)->Name("LensQueries/slot11_side/lens");
BENCHMARK_CAPTURE(LensEdgeSection, lens, false)->Name("LensQueries/slot12_edge_section/lens");
BENCHMARK_CAPTURE(LensEdgeSection, ball, true)->Name("LensQueries/slot12_edge_section/ball");
BENCHMARK(LensEdgeSweep)->Name("LensQueries/edge_sweep_through_kante/lens");
