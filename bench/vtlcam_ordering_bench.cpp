// Ordering of 2,000 closed geodesic cuts on 40 levels: 50 stacks of nested
// rings grouped around 3 islands. Each stage of the ordering is timed, and
// the whole ordering runs beside a greedy nearest-neighbour order of the
// same rings (each ring entered at its vertex nearest to the tool, the
// nearest ring next), the plain way to order such curves. Counters give the
// travel between cuts of both orders and the time and travel ratios.
#include "AnswerCheck.h"
#include "geodesic/CurveDirectionHarmoniser.h"
#include "geodesic/GroupSequencing.h"
#include "geodesic/OrderConstraintsGraph.h"
#include "geodesic/OrderCutPolylines.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using P3 = cadcam::TPoint3d<double>;
using Curves = std::vector<std::shared_ptr<geodesic::ExtendedPolyLine>>;

constexpr int levels = 40;
constexpr int stacks = 50;
constexpr int pointsPerRing = 32;
constexpr double stepover = 0.1;

// Stack centres on circles around the three islands (17, 17 and 16).
std::vector<P3> StackCentres()
{
    const P3 islands[3] = {P3(0, 0, 0), P3(80, 0, 0), P3(40, 70, 0)};
    std::vector<P3> centres;
    for (int s = 0; s < stacks; ++s) {
        const int island = s % 3;
        const int k = s / 3;
        const int count = island == 2 ? 16 : 17;
        const double a = 2 * M_PI * k / count;
        centres.push_back(islands[island] + P3(28 * std::cos(a), 28 * std::sin(a), 0));
    }
    return centres;
}

Curves Rings()
{
    Curves curves;
    curves.reserve(stacks * levels);
    std::uint64_t id = 0;
    // Listed level by level, as the field tracer gives them.
    const auto centres = StackCentres();
    for (int level = 0; level < levels; ++level)
        for (const P3& c : centres) {
            auto e = std::make_shared<geodesic::ExtendedPolyLine>(id++, false, false, false);
            const double r = 0.2 + stepover * level;
            // Alternate senses, so the harmonisation has work to do.
            const double sense = (level + static_cast<int>(id)) % 2 ? 1.0 : -1.0;
            for (int i = 0; i <= pointsPerRing; ++i) {
                const double a = sense * 2 * M_PI * (i % pointsPerRing) / pointsPerRing;
                e->PushBack(geodesic::ExtendedPoint(c + P3(r * std::cos(a), r * std::sin(a), 0), P3(0, 0, 1), level,
                                                    false, false, false, false, false));
            }
            curves.push_back(e);
        }
    return curves;
}

geodesic::GeodesicCurveParams Params()
{
    geodesic::GeodesicCurveParams p;
    p.useMaxStepover = true;
    p.maxStepoverDistance = stepover;
    p.keepSequenceDirection = true;
    p.closingTolerance = 1e-3;
    p.startPoint = P3(-40, -40, 0);
    return p;
}

// Travel from the start point through the cuts in order.
double Travel(const Curves& curves, const P3& start)
{
    double travel = 0;
    P3 at = start;
    for (const auto& c : curves) {
        travel += (c->Front().GetTipPoint() - at).GetLength();
        at = c->Back().GetTipPoint();
    }
    return travel;
}

// The peer: nearest ring next, entered at its nearest vertex.
double GreedyNearestNeighbour(const Curves& curves, const P3& start)
{
    std::vector<bool> taken(curves.size(), false);
    P3 at = start;
    double travel = 0;
    for (std::size_t n = 0; n < curves.size(); ++n) {
        std::size_t best = 0, entry = 0;
        double nearest = std::numeric_limits<double>::max();
        for (std::size_t i = 0; i < curves.size(); ++i) {
            if (taken[i])
                continue;
            const auto& points = curves[i]->GetPoints();
            for (std::size_t k = 0; k < points.size(); ++k) {
                const double d = (points[k].GetTipPoint() - at).Length2();
                if (d < nearest) {
                    nearest = d;
                    best = i;
                    entry = k;
                }
            }
        }
        taken[best] = true;
        travel += std::sqrt(nearest);
        at = curves[best]->GetPoints()[entry].GetTipPoint(); // a ring ends where it was entered
    }
    return travel;
}

std::vector<geodesic::OrderingPolyline> Orderings(const Curves& curves)
{
    std::vector<geodesic::OrderingPolyline> list;
    geodesic::CreateOrderingPolylines(curves, list);
    return list;
}

std::shared_ptr<triax::GroupGraph> ConstraintGraph(const std::vector<geodesic::OrderingPolyline>& list)
{
    triax::OrderConstraintsGraphBuilder builder(
        [](const auto& a, const auto& b) { return geodesic::AreAdjacentOffsets(a, b, stepover, 1e-3); });
    return builder.Build(list);
}

void Ordering_Harmonise(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const Curves curves = Rings();
        auto list = Orderings(curves);
        state.ResumeTiming();
        geodesic::CurveDirectionHarmoniser(0, 1e-3, stepover, false, Params().startPoint).Run({}, list);
    }
}
BENCHMARK(Ordering_Harmonise)->Unit(benchmark::kMillisecond);

void Ordering_ConstraintGraph(benchmark::State& state)
{
    const Curves curves = Rings();
    const auto list = Orderings(curves);
    for (auto _ : state)
        benchmark::DoNotOptimize(ConstraintGraph(list));
}
BENCHMARK(Ordering_ConstraintGraph)->Unit(benchmark::kMillisecond);

void Ordering_SequenceGroups(benchmark::State& state)
{
    const Curves curves = Rings();
    const auto graph = ConstraintGraph(Orderings(curves));
    triax::GenericDistCalc<geodesic::OrderingPolylineGroup> finder;
    for (auto _ : state)
        benchmark::DoNotOptimize(geodesic::SequenceGroups(finder, *graph, nullptr));
    state.counters["groups"] = static_cast<double>(boost::num_vertices(*graph));
}
BENCHMARK(Ordering_SequenceGroups)->Unit(benchmark::kMillisecond);

void Ordering_LinkGroups(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const Curves curves = Rings();
        const auto graph = ConstraintGraph(Orderings(curves));
        triax::GenericDistCalc<geodesic::OrderingPolylineGroup> finder;
        auto groups = geodesic::SequenceGroups(finder, *graph, nullptr);
        std::vector<geodesic::OrderingPolyline> out;
        state.ResumeTiming();
        geodesic::LinkOrderedGroups(std::move(groups), Params(), stepover, levels - 1, false, {}, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(Ordering_LinkGroups)->Unit(benchmark::kMillisecond);

void Ordering_Whole(benchmark::State& state)
{
    double travel = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Curves curves = Rings();
        state.ResumeTiming();
        geodesic::OrderCutPolylines(Params(), {}, curves);
        state.PauseTiming();
        travel = Travel(curves, Params().startPoint);
        state.ResumeTiming();
    }
    state.counters["travel"] = travel;
}
BENCHMARK(Ordering_Whole)->Unit(benchmark::kMillisecond);

void Peer_GreedyNearestNeighbour(benchmark::State& state)
{
    const Curves curves = Rings();
    double travel = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(travel = GreedyNearestNeighbour(curves, Params().startPoint));
    state.counters["travel"] = travel;
}
BENCHMARK(Peer_GreedyNearestNeighbour)->Unit(benchmark::kMillisecond);

// Both side by side in one loop: time and travel of the ordering over the
// peer's.
void Ratio_OrderingOverPeer(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    double ours = 0, peer = 0, oursTravel = 0, peerTravel = 0;
    std::size_t ordered = 0;
    for (auto _ : state) {
        Curves curves = Rings();
        const Curves same = Rings();
        const auto t0 = Clock::now();
        geodesic::OrderCutPolylines(Params(), {}, curves);
        const auto t1 = Clock::now();
        peerTravel = GreedyNearestNeighbour(same, Params().startPoint);
        const auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        peer += std::chrono::duration<double>(t2 - t1).count();
        oursTravel = Travel(curves, Params().startPoint);
        ordered = curves.size();
    }
    state.counters["time_ratio"] = ours / peer;
    state.counters["travel"] = oursTravel;
    state.counters["peer_travel"] = peerTravel;
    state.counters["travel_ratio"] = oursTravel / peerTravel;
    // The orders differ by design (ours keeps nested rings inside out); both
    // visit every ring once: ours keeps them all.
    benchcheck::WithinTolerance(state, "rings_vs_input", double(ordered) - double(Rings().size()), 0,
                                "the rings ordered");
}
BENCHMARK(Ratio_OrderingOverPeer)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
