// Nearest-segment queries against a 3D spiral of 100 000 segments: one
// million random points in the spiral's box, answered by the grid of octrees
// and, side by side, by a Boost.Geometry R-tree of the same segments.
#include "AnswerCheck.h"
#include "cadcam/DistCalcPolyLineOpt.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using P3 = cadcam::TPoint3d<double>;
using BoostPoint = bg::model::point<double, 3, bg::cs::cartesian>;
using BoostSegment = bg::model::segment<BoostPoint>;
using BoostValue = std::pair<BoostSegment, std::size_t>;
using BoostTree = bgi::rtree<BoostValue, bgi::rstar<16>>;

constexpr int segmentCount = 100000;
constexpr int queryCount = 1000000;

// A conical spiral: 100 turns climbing 10 units while the radius grows from
// 1 to 11.
const cadcam::G3dPolyLine<double>& Spiral()
{
    // Built on the first call and then shared, so both sides work on the same curve.
    static const cadcam::G3dPolyLine<double> spiral = [] {
        cadcam::G3dPolyLine<double> polyline;
        // The end is included: 100 001 points bound 100 000 segments.
        for (int i = 0; i <= segmentCount; ++i) {
            const double u = double(i) / segmentCount;
            // Halfway, at i = 50 000, u is 0.5: the angle is 50 full turns, the radius 6 and the
            // height 5. Each turn takes 1000 segments.
            const double angle = 2 * M_PI * 100 * u, radius = 1 + 10 * u;
            polyline.AddPoint(P3(radius * std::cos(angle), radius * std::sin(angle), 10 * u));
        }
        return polyline;
    }();
    return spiral;
}

const std::vector<P3>& Queries()
{
    static const std::vector<P3> queries = [] {
        // The fixed seed repeats the same sequence, so runs of one build can be compared.
        std::mt19937 random(7);
        // The spiral reaches radius 11 and heights 0 to 10, so the box leaves a margin of one unit
        // on each side.
        std::uniform_real_distribution<double> xy(-12, 12), z(-1, 11);
        std::vector<P3> points;
        points.reserve(queryCount);
        for (int i = 0; i < queryCount; ++i)
            points.emplace_back(xy(random), xy(random), z(random));
        return points;
    }();
    return queries;
}

BoostTree BuildBoostTree()
{
    const auto& points = Spiral().GetPoints();
    std::vector<BoostValue> values;
    values.reserve(points.size());
    // The last point starts no segment. Writing i + 1 on the left also keeps an empty list from
    // wrapping the unsigned size.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const P3 &a = points[i], &b = points[i + 1];
        values.emplace_back(BoostSegment(BoostPoint(a.GetX(), a.GetY(), a.GetZ()), BoostPoint(b.GetX(), b.GetY(), b.GetZ())),
                            i);
    }
    // The range constructor bulk-loads the tree by packing, instead of inserting the segments one
    // by one.
    return BoostTree(values.begin(), values.end());
}

// The R-tree's nearest segment for every query, as the reference both sides'
// answers are checked against.
const std::vector<double>& BoostDistances()
{
    // Computed at the first check, which the query benchmarks make after their timed loops, and
    // reused by the second.
    static const std::vector<double> distances = [] {
        const BoostTree tree = BuildBoostTree();
        std::vector<double> result;
        result.reserve(queryCount);
        std::vector<BoostValue> nearest;
        for (const P3& q : Queries()) {
            const BoostPoint p(q.GetX(), q.GetY(), q.GetZ());
            nearest.clear();
            // The query appends to the vector, hence the clear before it. front() below relies on
            // the tree holding at least one segment.
            tree.query(bgi::nearest(p, 1), std::back_inserter(nearest));
            result.push_back(bg::distance(p, nearest.front().first));
        }
        return result;
    }();
    return distances;
}

// Both sides find the exact nearest segment, so the distances may differ only
// by the rounding of the point-to-segment formulas: 1e-12 relative to the
// distance (at least 1e-12 absolute, for points on the spiral).
bool CheckDistances(benchmark::State& state, const std::vector<double>& distances)
{
    const std::vector<double>& reference = BoostDistances();
    double worst = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        // Below a distance of 1 the divisor stays 1, so the error is absolute there. At a
        // reference of 5, a difference of 5e-12 counts as 1e-12.
        const double difference = std::abs(distances[i] - reference[i]) / std::max(1.0, reference[i]);
        // std::max(worst, NaN) would return worst and hide the NaN, so a difference that is not
        // finite is stored directly and ends the loop.
        worst = std::isfinite(difference) ? std::max(worst, difference) : difference;
        if (!std::isfinite(worst))
            break;
    }
    return benchcheck::WithinTolerance(state, "largest_relative_difference", worst, 1e-12, "Nearest distances");
}

void GridOfOctrees_Build(benchmark::State& state)
{
    for (auto _ : state) {
        cadcam::DistCalcPolyLineOpt calculator(Spiral());
        benchmark::DoNotOptimize(calculator.GetLineCount());
    }
}
BENCHMARK(GridOfOctrees_Build)->Unit(benchmark::kMillisecond);

// The time covers turning the polyline into Boost segments as well as packing them, since
// BuildBoostTree does both.
void BoostRtree_Build(benchmark::State& state)
{
    for (auto _ : state) {
        BoostTree tree = BuildBoostTree();
        benchmark::DoNotOptimize(tree.size());
    }
}
BENCHMARK(BoostRtree_Build)->Unit(benchmark::kMillisecond);

void GridOfOctrees_Query(benchmark::State& state)
{
    // Built before the loop, so construction stays out of the query time.
    cadcam::DistCalcPolyLineOpt calculator(Spiral());
    std::vector<double> distances(queryCount);
    double sum = 0;
    for (auto _ : state) {
        // Reset on every pass, so that the mean below divides one pass's sum by one pass's count.
        sum = 0;
        for (int i = 0; i < queryCount; ++i)
            sum += distances[i] = calculator.GetDistance(Queries()[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["mean_distance"] = sum / queryCount;
    CheckDistances(state, distances);
    // Counts single queries rather than passes, so the reported rate is queries per second.
    state.SetItemsProcessed(state.iterations() * queryCount);
}
BENCHMARK(GridOfOctrees_Query)->Unit(benchmark::kMillisecond)->Iterations(1);

void BoostRtree_Query(benchmark::State& state)
{
    const BoostTree tree = BuildBoostTree();
    double sum = 0;
    std::vector<BoostValue> nearest;
    std::vector<double> distances(queryCount);
    for (auto _ : state) {
        sum = 0;
        for (int i = 0; i < queryCount; ++i) {
            const P3& q = Queries()[i];
            // Converting the query point is part of the time measured for this side.
            const BoostPoint p(q.GetX(), q.GetY(), q.GetZ());
            nearest.clear();
            tree.query(bgi::nearest(p, 1), std::back_inserter(nearest));
            sum += distances[i] = bg::distance(p, nearest.front().first);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["mean_distance"] = sum / queryCount;
    CheckDistances(state, distances);
    state.SetItemsProcessed(state.iterations() * queryCount);
}
BENCHMARK(BoostRtree_Query)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
