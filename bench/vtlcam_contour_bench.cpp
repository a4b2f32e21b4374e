// Planar contour processing at scale, each beside a peer in the same run:
// - the crossing check of one clean closed star of 100 000 segments (the
//   plane sweep) against Boost.Geometry's self-intersection test of the same
//   ring;
// - the nesting of an outer boundary with 500 holes, each holding an island
//   (1 001 contours), into groups of an outer contour with its holes, against
//   one even-odd union of the same paths into a Clipper 6 PolyTree.
#include "AnswerCheck.h"
#include "cadcam/ContourNesting.h"
#include "cadcam/PolyLineIntersection.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <clipper.hpp>

#include <cmath>
#include <vector>

namespace {

namespace bg = boost::geometry;

using P2 = cadcam::TPoint2d<double>;
using PolyLine = cadcam::G2dPolyLine<double>;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostLineString = bg::model::linestring<BoostPoint>;

constexpr int starSegments = 100000;
constexpr int holeColumns = 25, holeRows = 20;

// r = 10 + 3 sin(7 theta): star-shaped about the origin, so it never
// crosses itself.
const PolyLine& Star()
{
    static const PolyLine star = [] {
        PolyLine polyline;
        for (int k = 0; k < starSegments; ++k) {
            const double theta = 2 * M_PI * k / starSegments;
            const double r = 10 + 3 * std::sin(7 * theta);
            polyline.AddPoint(P2(r * std::cos(theta), r * std::sin(theta)));
        }
        polyline.Close();
        return polyline;
    }();
    return star;
}

void CrossingCheck_Sweep(benchmark::State& state)
{
    const std::vector<PolyLine> set{Star()};
    bool found = true;
    for (auto _ : state) {
        found = cadcam::HasIntersections(set);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * starSegments);
    // The star never crosses itself: either side that finds a crossing fails.
    benchcheck::WithinTolerance(state, "intersects", found ? 1 : 0, 0, "the crossings found");
}
BENCHMARK(CrossingCheck_Sweep)->Unit(benchmark::kMillisecond);

void CrossingCheck_BoostSelfIntersects(benchmark::State& state)
{
    BoostLineString ring;
    for (const P2& p : Star())
        ring.emplace_back(p.GetX(), p.GetY());
    bool found = true;
    for (auto _ : state) {
        found = bg::intersects(ring);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * starSegments);
    // The star never crosses itself: either side that finds a crossing fails.
    benchcheck::WithinTolerance(state, "intersects", found ? 1 : 0, 0, "the crossings found");
}
BENCHMARK(CrossingCheck_BoostSelfIntersects)->Unit(benchmark::kMillisecond);

PolyLine Square(double x0, double y0, double side)
{
    PolyLine square;
    for (const P2& p : {P2(x0, y0), P2(x0 + side, y0), P2(x0 + side, y0 + side), P2(x0, y0 + side), P2(x0, y0)})
        square.AddPoint(p);
    return square;
}

// The outer boundary, then per cell a hole of side 8 and an island of side
// 4 in it, in cells of 10.
const std::vector<PolyLine>& Islands()
{
    static const std::vector<PolyLine> contours = [] {
        std::vector<PolyLine> list{Square(-5, -5, 10 * holeColumns + 10)};
        for (int i = 0; i < holeColumns; ++i)
            for (int j = 0; j < holeRows; ++j) {
                list.push_back(Square(10 * i + 1, 10 * j + 1, 8));
                list.push_back(Square(10 * i + 3, 10 * j + 3, 4));
            }
        return list;
    }();
    return contours;
}

// The outer boundary's group and one per island: both sides nest the
// contours so, or the case fails.
void CheckGroups(benchmark::State& state, double groups)
{
    benchcheck::WithinTolerance(state, "groups", groups - (1 + holeColumns * holeRows), 0,
                                "the groups (against the outer boundary and its islands)");
    state.counters["groups"] = groups;
}

void Nesting_ContourGroups(benchmark::State& state)
{
    std::size_t groups = 0;
    for (auto _ : state) {
        const auto result = cadcam::BuildContourGroups(Islands(), 2, false);
        groups = result.size();
        benchmark::DoNotOptimize(groups);
    }
    CheckGroups(state, double(groups));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(Islands().size()));
}
BENCHMARK(Nesting_ContourGroups)->Unit(benchmark::kMillisecond);

int CountOuters(const ClipperLib::PolyNode& node)
{
    int count = 0;
    for (const ClipperLib::PolyNode* child : node.Childs)
        count += (child->IsHole() ? 0 : 1) + CountOuters(*child);
    return count;
}

void Nesting_ClipperPolyTree(benchmark::State& state)
{
    constexpr double scale = 1000;
    ClipperLib::Paths paths;
    for (const PolyLine& contour : Islands()) {
        ClipperLib::Path path;
        for (std::size_t i = 0; i + 1 < contour.GetPointCount(); ++i)
            path.emplace_back(static_cast<ClipperLib::cInt>(std::lround(contour[i].GetX() * scale)),
                              static_cast<ClipperLib::cInt>(std::lround(contour[i].GetY() * scale)));
        paths.push_back(std::move(path));
    }
    int outers = 0;
    for (auto _ : state) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(paths, ClipperLib::ptSubject, true);
        ClipperLib::PolyTree tree;
        clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        outers = CountOuters(tree);
        benchmark::DoNotOptimize(outers);
    }
    CheckGroups(state, outers);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(Islands().size()));
}
BENCHMARK(Nesting_ClipperPolyTree)->Unit(benchmark::kMillisecond);

} // namespace
