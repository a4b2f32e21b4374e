#include "cadcam/DistCalcPolyLineOpt.h"
#include "cadcam/MinSquaredDistance.h"

#include "CamTestSupport.h"
#include "CurveFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

namespace dist_calc_poly_line_opt_test {
using P3 = cadcam::TPoint3d<double>;
using Line = cadcam::G3dLine<double>;
using PolyLine = cadcam::G3dPolyLine<double>;
using Calculator = cadcam::DistCalcPolyLineOpt;

namespace {

// A helix of n segments with a radius that grows, so that segments of
// neighbouring turns come close.
PolyLine Helix(int n)
{
    PolyLine polyline;
    for (int i = 0; i <= n; ++i) {
        const double a = 0.3 * i, r = 1 + 0.002 * i;
        polyline.AddPoint(P3(r * std::cos(a), r * std::sin(a), 0.01 * i));
    }
    return polyline;
}

struct Nearest
{
    double distance;
    std::uint64_t index;
};

// The first segment of smallest squared distance, skipping ignored ones.
Nearest BruteForce(const Calculator& calculator, const P3& q, const std::set<std::uint64_t>& ignored = {})
{
    Nearest best{-1, 0};
    double best2 = 0;
    for (std::uint64_t s = 0; s < calculator.GetLineCount(); ++s) {
        if (ignored.count(s))
            continue;
        double t;
        P3 foot;
        const double d2 = cadcam::MinSquaredDistance::Calculate(q, calculator.GetLine(s), t, foot);
        if (best.distance < 0 || d2 < best2) {
            best2 = d2;
            best = {std::sqrt(d2), s};
        }
    }
    return best;
}

std::vector<P3> RandomPoints(int n, double low, double high, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(low, high);
    std::vector<P3> points;
    for (int i = 0; i < n; ++i)
        points.emplace_back(coordinate(random), coordinate(random), coordinate(random));
    return points;
}

// The answer has the brute-force distance, and its segment and foot agree
// with it. Segments that meet at the nearest vertex tie; the walk may find
// either first.
void ExpectNearest(const Calculator& calculator, const P3& q, double d, const P3& foot, double t,
                   std::uint64_t index, const Nearest& expected)
{
    EXPECT_EQ(d, expected.distance);
    const Line& line = calculator.GetLine(index);
    double expectedT;
    P3 expectedFoot;
    EXPECT_EQ(std::sqrt(cadcam::ProjectPointOnSegment(q, line.GetStartPoint(), line.GetEndPoint(), expectedT,
                                                      expectedFoot)),
              d);
    EXPECT_EQ(t, expectedT);
    EXPECT_EQ(foot, expectedFoot);
}

} // namespace

TEST(DistCalcPolyLineOpt, AgreesWithBruteForceInsideAndFarOutsideTheGrid)
{
    Calculator calculator(Helix(600));
    EXPECT_LE(calculator.GetGridSizeX(), 3);
    EXPECT_LE(calculator.GetGridSizeZ(), 3);
    std::vector<P3> queries = RandomPoints(300, -3, 8, 1);
    for (const P3& far : RandomPoints(50, -1000, 1000, 2))
        queries.push_back(far);
    for (const P3& q : queries) {
        SCOPED_TRACE(testing::Message() << q.GetX() << "," << q.GetY() << "," << q.GetZ());
        P3 foot;
        double t;
        std::uint64_t index;
        const double d = calculator.CalcMinDistance(q, foot, t, index);
        ExpectNearest(calculator, q, d, foot, t, index, BruteForce(calculator, q));
    }
}

TEST(DistCalcPolyLineOpt, DistanceLimit)
{
    Calculator calculator(Helix(300));
    calculator.SetMaxDistance(0.2);
    for (const P3& q : RandomPoints(200, -3, 5, 3)) {
        P3 foot;
        double t = 5;
        std::uint64_t index = 7;
        const double d = calculator.CalcMinDistance(q, foot, t, index);
        const Nearest expected = BruteForce(calculator, q);
        if (expected.distance < 0.2) {
            ExpectNearest(calculator, q, d, foot, t, index, expected);
        } else {
            EXPECT_EQ(d, 0.2);
            EXPECT_EQ(foot, q);
            EXPECT_EQ(t, 0);
            EXPECT_EQ(index, 0u);
        }
    }
}

TEST(DistCalcPolyLineOpt, IgnoredSegmentsAreSkippedUntilUnignored)
{
    Calculator calculator(Helix(300));
    std::set<std::uint64_t> ignored;
    for (std::uint64_t s = 0; s < 300; s += 3)
        ignored.insert(s);
    for (std::uint64_t s : ignored)
        calculator.IgnoreLine(s);
    EXPECT_TRUE(calculator.IsLineIgnored(0));
    EXPECT_FALSE(calculator.IsLineIgnored(1));
    EXPECT_EQ(calculator.GetActiveLineCount(), 300 - ignored.size());
    for (const P3& q : RandomPoints(200, -3, 5, 4)) {
        P3 foot;
        double t;
        std::uint64_t index;
        const double d = calculator.CalcMinDistance(q, foot, t, index);
        ExpectNearest(calculator, q, d, foot, t, index, BruteForce(calculator, q, ignored));
        EXPECT_FALSE(ignored.count(index));
    }
    calculator.UnignoreLine(0);
    EXPECT_FALSE(calculator.IsLineIgnored(0));
    EXPECT_EQ(calculator.GetDistance(calculator.GetLine(0).GetStartPoint()), 0);

    Calculator single(MakePolyLine3d({P3(0, 0, 0), P3(1, 0, 0)}));
    single.IgnoreLine(0);
    P3 foot;
    double t;
    std::uint64_t index = 9;
    EXPECT_EQ(single.CalcMinDistance(P3(5, 5, 5), foot, t, index), 0);
    EXPECT_EQ(foot, P3(5, 5, 5));
    EXPECT_EQ(index, 0u);
}

TEST(DistCalcPolyLineOpt, TiesKeepTheSegmentFoundFirst)
{
    Calculator parallel;
    parallel.AddLine(Line(P3(0, -1, 0), P3(2, -1, 0)));
    parallel.AddLine(Line(P3(0, 1, 0), P3(2, 1, 0)));
    parallel.Init();
    struct
    {
        const char* name;
        Calculator calculator;
        P3 q;
        double distance;
        std::uint64_t index;
        double t;
        P3 foot;
    } cases[] = {
        {"two parallel segments, a point between them", parallel, P3(1, 0, 0), 1, 0, 0.5, P3(1, -1, 0)},
        // The walk meets the second segment first: a search that went
        // nearest bounds first would name the first.
        {"two segments meeting at the nearest vertex", Calculator(MakePolyLine3d({P3(0, 0, 0), P3(0, 2, 3), P3(2, 4, 3)})),
         P3(-1, 3, 3), std::sqrt(2.0), 1, 0, P3(0, 2, 3)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        P3 foot;
        double t;
        std::uint64_t index;
        EXPECT_EQ(c.calculator.CalcMinDistance(c.q, foot, t, index), c.distance);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(t, c.t);
        EXPECT_EQ(foot, c.foot);
    }
}

TEST(DistCalcPolyLineOpt, PolylinesWithoutSegments)
{
    Calculator calculator(MakePolyLine3d({P3(1, 2, 3)}));
    EXPECT_EQ(calculator.GetLineCount(), 0u);
    P3 foot;
    double t = 4;
    std::uint64_t index = 4;
    EXPECT_EQ(calculator.CalcMinDistance(P3(7, 7, 7), foot, t, index), 0);
    EXPECT_EQ(foot, P3(7, 7, 7));
    EXPECT_EQ(t, 0);
    EXPECT_EQ(index, 0u);

    const PolyLine segment = MakePolyLine3d({P3(0, 0, 0), P3(1, 0, 0)});
    EXPECT_EQ(cadcam::PolyLineDistance(MakePolyLine3d({P3(1, 2, 3)}), segment), 0);
    EXPECT_EQ(MessageOf([&] { cadcam::PolyLineDistance(PolyLine(), PolyLine()); }), "polyline1 must not be empty!");
    EXPECT_EQ(MessageOf([&] { cadcam::PolyLineDistance(segment, PolyLine()); }), "polyline2 must not be empty!");
    EXPECT_EQ(MessageOf([] { Calculator().Init(); }), "trying to inflate uninitialized bounding box");
}

TEST(DistCalcPolyLineOpt, LifecycleAndIndexChecksHoldInEveryBuild)
{
    Calculator collecting;
    collecting.AddLine(Line(P3(0, 0, 0), P3(1, 0, 0)));
    EXPECT_EQ(MessageOf([&] { collecting.GetDistance(P3(0, 0, 0)); }), "initDone");
    EXPECT_EQ(MessageOf([&] { collecting.IgnoreLine(0); }), "initDone");
    EXPECT_EQ(MessageOf([&] { collecting.IsLineIgnored(0); }), "initDone");
    collecting.Init();
    EXPECT_EQ(MessageOf([&] { collecting.AddLine(Line()); }), "!initDone");
    EXPECT_EQ(MessageOf([&] { collecting.AddPolyLine(PolyLine()); }), "!initDone");
    EXPECT_THROW(collecting.GetLine(1), std::out_of_range);
    EXPECT_THROW(collecting.IgnoreLine(1), std::out_of_range);
    EXPECT_THROW(collecting.UnignoreLine(5), std::out_of_range);
    EXPECT_FALSE(collecting.IsClosed());

    Calculator degenerate;
    degenerate.AddLine(Line(P3(1, 1, 1), P3(1, 1, 1)));
    degenerate.Init();
    EXPECT_FALSE(degenerate.IsClosed());
    EXPECT_TRUE(Calculator(MakePolyLine3d({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(0, 0, 0)})).IsClosed());
}

TEST(DistCalcPolyLineOpt, PolylineAndSetDistancesMeasureVerticesOnly)
{
    const PolyLine a = MakePolyLine3d({P3(0, 0, 0), P3(2, 0, 0)});
    const PolyLine b = MakePolyLine3d({P3(1, 3, 0), P3(1, 1, 0)});
    EXPECT_EQ(cadcam::PolyLineDistance(a, b), 1);
    // Crossing segments without a vertex near the other polyline.
    const PolyLine crossing = MakePolyLine3d({P3(1, -1, 0), P3(1, 1, 0)});
    EXPECT_EQ(cadcam::PolyLineDistance(a, crossing), 1);

    const PolyLine c = MakePolyLine3d({P3(0, 5, 0), P3(2, 5, 0)});
    // For each of {a, c} the nearest of {b}; the farthest of those.
    EXPECT_EQ(cadcam::PolyLineSetDistance({a, c}, {b}), 2);
    EXPECT_EQ(cadcam::PolyLineSetDistance({}, {b}), -1e308);
}

// Three short segments in the corners of a 3 x 3 x 3 grid with empty cells
// between them: the walk must look past empty cells that are nearer than
// the best segment found so far.
TEST(DistCalcPolyLineOpt, FindsNearerSegmentsBehindEmptyCells)
{
    const auto build = [] {
        Calculator calculator;
        calculator.AddLine(Line(P3(0, 0, 0), P3(0.1, 0, 0)));
        calculator.AddLine(Line(P3(6.05, 2.9, 2.9), P3(6.1, 2.9, 2.9)));
        calculator.AddLine(Line(P3(8.9, 8.9, 8.9), P3(9, 9, 9)));
        calculator.Init();
        return calculator;
    };
    Calculator calculator = build();
    ASSERT_EQ(calculator.GetGridSizeX() * calculator.GetGridSizeY() * calculator.GetGridSizeZ(), 27);
    const struct
    {
        const char* name;
        P3 q;
        double limit; // 0 for none
        double distance;
        std::uint64_t index;
    } cases[] = {
        // In the corner cell, whose own segment is farther than the one two
        // cells on, past an empty neighbour.
        {"corner cell", P3(2.9, 2.9, 2.9), 0, 3.15, 1},
        // In an empty cell with a limit: the neighbour's segment is within it.
        {"empty cell with a limit", P3(5.9, 2.9, 2.9), 4, 0.15, 1},
        {"nothing within the limit", P3(3, 6, 6), 1, 1, 0},
        {"far outside", P3(-50, 3, 3), 0, std::sqrt(50.0 * 50.0 + 18), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Calculator calc = build();
        if (c.limit > 0)
            calc.SetMaxDistance(c.limit);
        P3 foot;
        double t;
        std::uint64_t index = 7;
        EXPECT_NEAR(calc.CalcMinDistance(c.q, foot, t, index), c.distance, 1e-12);
        EXPECT_EQ(index, c.index);
        if (c.limit == 0)
            EXPECT_EQ(calc.GetDistance(c.q), BruteForce(calc, c.q).distance);
    }
}

// Chosen queries against brute force, with a third of the segments ignored
// and with a limit: on vertices (where neighbouring segments tie), inside
// segments, on cell and octant borders, in empty space and far away.
TEST(DistCalcPolyLineOpt, ChosenQueriesAgreeWithBruteForce)
{
    PolyLine polyline;
    // Clusters in opposite corners joined by one long segment, so that most
    // cells are empty.
    for (int i = 0; i < 40; ++i)
        polyline.AddPoint(P3(0.3 * std::cos(0.4 * i), 0.3 * std::sin(0.4 * i), 0.01 * i));
    for (int i = 0; i < 40; ++i)
        polyline.AddPoint(P3(9 + 0.3 * std::cos(0.4 * i), 9 + 0.3 * std::sin(0.4 * i), 9 + 0.01 * i));
    for (int variant = 0; variant < 3; ++variant) {
        Calculator calculator(polyline);
        std::set<std::uint64_t> ignored;
        if (variant == 1)
            for (std::uint64_t s = 0; s < calculator.GetLineCount(); s += 3) {
                calculator.IgnoreLine(s);
                ignored.insert(s);
            }
        const double limit = variant == 2 ? 2.5 : 0;
        if (limit > 0)
            calculator.SetMaxDistance(limit);
        const double third = calculator.GetCellSize(), x0 = calculator.GetBoundingBox().GetMinX();
        std::vector<P3> queries{polyline.GetPoints()[5], polyline.GetPoints()[60], polyline.GetPoints()[39],
                                (polyline.GetPoints()[10] + polyline.GetPoints()[11]) * 0.5,
                                P3(x0 + third, x0 + third, x0 + third), P3(x0 + 2 * third, 4.5, 4.5),
                                P3(4.5, 4.5, 4.5), P3(1.5, 7.5, 1.5), P3(9, 9, 30), P3(-1e6, 2, 3), P3(1e9, 1e9, -1e9)};
        for (const P3& q : queries) {
            SCOPED_TRACE(testing::Message() << "variant " << variant << " at " << q.GetX() << "," << q.GetY() << ","
                                            << q.GetZ());
            P3 foot;
            double t;
            std::uint64_t index;
            const double d = calculator.CalcMinDistance(q, foot, t, index);
            const Nearest expected = BruteForce(calculator, q, ignored);
            if (limit > 0 && !(expected.distance < limit)) {
                EXPECT_EQ(d, limit);
                EXPECT_EQ(foot, q);
                continue;
            }
            ExpectNearest(calculator, q, d, foot, t, index, expected);
            EXPECT_FALSE(ignored.count(index));
        }
    }
}

// A segment whose ends lie beyond opposite faces on an axis can enter the box
// through either face of that axis.
TEST(DistCalcPolyLineOpt, SegmentMeetsABoxThroughTheFarFacesOfItsAxes)
{
    const auto unit = cadcam::G3dBoundingBox<double>::FromPoints(P3(0, 0, 0), P3(1, 1, 1));
    const struct
    {
        const char* name;
        P3 p, q;
        bool meets;
    } cases[] = {
        // In by the upper x face, out by the upper z face; its middle
        // (0.55, 0.5, 0.55) is inside.
        {"through the upper faces", P3(1.2, 0.5, -0.1), P3(-0.1, 0.5, 1.2), true},
        {"through the lower faces", P3(-0.1, 0.5, 1.2), P3(1.2, 0.5, -0.1), true},
        {"past the upper corner", P3(2, 0.5, 0.5), P3(-1, 0.5, 3.5), false},
        {"past the lower corner", P3(-0.5, 0.2, 0.5), P3(0.2, -0.5, 0.5), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cadcam::SegmentIntersectsBox(c.p, c.q, unit), c.meets);
    }
}

// Two segments through the query point's nearest spot run through their grid
// cell between far faces; the tie between them must not hand the answer to a
// farther segment.
TEST(DistCalcPolyLineOpt, TiedSegmentsCrossingTheirCellKeepTheNearestDistance)
{
    Calculator calculator;
    for (const auto& [a, b] : std::vector<std::pair<P3, P3>>{{P3(2, 4, 0), P3(5, 1, 0)},
                                                             {P3(4, 0, 0), P3(1, 5, 0)},
                                                             {P3(4, 3, 0), P3(5, 4, 0)},
                                                             {P3(0, 6, 0), P3(5, 1, 0)},
                                                             {P3(6, 4, 0), P3(1, 0, 0)},
                                                             {P3(4, 4, 0), P3(1, 0, 0)},
                                                             {P3(3, 2, 0), P3(5, 5, 0)}})
        calculator.AddLine(Line(a, b));
    calculator.Init();
    const P3 q(3.5, 2.5, -0.5);
    P3 foot;
    double t;
    std::uint64_t index = 99;
    EXPECT_EQ(calculator.CalcMinDistance(q, foot, t, index), 0.5);
    EXPECT_TRUE(index == 0 || index == 3) << index;
    EXPECT_EQ(foot, P3(3.5, 2.5, 0));
}
} // namespace dist_calc_poly_line_opt_test
