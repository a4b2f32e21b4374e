#include "cadcam/PolyLineSmoother.h"
#include "camcore/CreatorGeometryUtils.h"
#include "geodesic/CornerSmoother.h"
#include "geodesic/PolylineReduction.h"

#include "CamTestSupport.h"
#include "CurveFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

using cadcam::PolyLineSmoother;
using geodesic::ExtendedPoint;
using geodesic::ExtendedPolyLine;
using P3 = cadcam::TPoint3d<double>;
using Points = PolyLineSmoother::ExtendedPoints;

namespace {

constexpr double degree = 0.017453292519943295;

struct Flags
{
    bool marked = false;
    bool skipped = false;
};

ExtendedPoint At(const P3& tip, Flags flags = {}, const P3& normal = P3(0, 0, 2))
{
    return ExtendedPoint(tip, normal, 0, flags.marked, false, flags.skipped, false, false);
}

// The points as plain drive-curve points.
Points Extended(const std::vector<P3>& tips)
{
    Points points;
    for (const P3& tip : tips)
        points.push_back(At(tip));
    return points;
}

// Points from a to b every step, a left out when the list already ends there.
void AddStraight(Points& points, P3 a, P3 b, double step)
{
    std::vector<P3> tips;
    ::AddStraight(tips, a, b, step);
    for (std::size_t k = points.empty() ? 0 : 1; k < tips.size(); ++k)
        points.push_back(At(tips[k]));
}

std::vector<double> Xs(const Points& points)
{
    std::vector<double> xs;
    for (const ExtendedPoint& p : points)
        xs.push_back(p.GetTipPoint().GetX());
    return xs;
}

void ExpectXs(const Points& points, const std::vector<double>& expected)
{
    const std::vector<double> xs = Xs(points);
    ASSERT_EQ(xs.size(), expected.size());
    for (std::size_t k = 0; k < xs.size(); ++k)
        EXPECT_NEAR(xs[k], expected[k], 1e-12) << k;
}

const ExtendedPoint* Find(const Points& points, const P3& tip)
{
    for (const ExtendedPoint& p : points)
        if ((p.GetTipPoint() - tip).GetLength() < 1e-12)
            return &p;
    return nullptr;
}

} // namespace

TEST(DriveCurveSmoothing, DuplicatesGoButTheirCornerFlagsStay)
{
    // A dropped point hands its first or skip flag to the point kept before
    // it; distances count from the previous input point, not the kept one.
    Points points{At(P3(0, 0, 0)),      At(P3(0.0005, 0, 0), {false, true}), At(P3(0.0012, 0, 0)),
                  At(P3(1, 0, 0)),      At(P3(1.0009, 0, 0), {true, false}), At(P3(2, 0, 0))};
    const PolyLineSmoother smoother(true, 1, 0, 1);
    smoother.noDuplicates(points);
    EXPECT_EQ(Xs(points), (std::vector<double>{0, 1, 2}));
    EXPECT_TRUE(points[0].IsMarked());
    EXPECT_TRUE(points[1].IsMarked());
    EXPECT_FALSE(points[1].IsSkipped());
    EXPECT_FALSE(points[2].IsMarked());

    // Of repeated curves the last entry stays; null entries go.
    auto a = std::make_shared<ExtendedPolyLine>();
    auto b = std::make_shared<ExtendedPolyLine>();
    PolyLineSmoother::ExtendedPolyLineList list{a, nullptr, b, a, nullptr};
    PolyLineSmoother::RemoveDuplicatePolylines(list);
    EXPECT_EQ(list, (PolyLineSmoother::ExtendedPolyLineList{b, a}));
}

TEST(DriveCurveSmoothing, ResamplingSpacesASectionEvenly)
{
    // A 10-unit section at segment length 3: three blended points 2.5 apart.
    Points points{At(P3(0, 0, 0)), At(P3(0.7, 0, 0)), At(P3(2.1, 0, 0)), At(P3(5, 0, 0), {}, P3(0, 1, 0)),
                  At(P3(10, 0, 0))};
    const PolyLineSmoother smoother(true, 3, 0, 3);
    const std::vector<bool> corners = smoother.isPointCorner(points);
    EXPECT_EQ(corners, (std::vector<bool>{true, false, false, false, true}));
    auto runs = smoother.sectionsToSample(points, corners);
    ASSERT_EQ(runs.size(), 1u);
    smoother.sampledPoints(points, runs);
    ExpectXs(points, {0, 2.5, 5, 7.5, 10});
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].first, 1u);
    EXPECT_EQ(runs[0].last, 3u);
    // The sample at 7.5 lies half way from the normal (0, 1, 0) to (0, 0, 2).
    EXPECT_NEAR(points[3].GetNormal().GetY(), std::sqrt(0.5), 1e-12);

    // A section shorter than the segment length gets no sample: only its
    // corners stay, and the midpoint pass gets no record of it.
    Points hairpin{At(P3(0, 0, 0)), At(P3(4, 0, 0)), At(P3(8, 0, 0)), At(P3(8, 0.5, 0)),
                   At(P3(8, 1, 0)), At(P3(4, 1, 0)), At(P3(0, 1, 0))};
    const auto hairpinCorners = smoother.isPointCorner(hairpin);
    EXPECT_TRUE(hairpinCorners[2] && hairpinCorners[4]);
    runs = smoother.sectionsToSample(hairpin, hairpinCorners);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].first, 2u);
    EXPECT_EQ(runs[1].last, 4u);
    smoother.sampledPoints(hairpin, runs);
    ExpectXs(hairpin, {0, 8.0 / 3, 16.0 / 3, 8, 8, 16.0 / 3, 8.0 / 3, 0});
    EXPECT_EQ(hairpin[4].GetTipPoint(), P3(8, 1, 0));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].first, 1u);
    EXPECT_EQ(runs[0].last, 2u);
    EXPECT_EQ(runs[1].first, 5u);
    EXPECT_EQ(runs[1].last, 6u);
}

TEST(DriveCurveSmoothing, ShortZigZagIsFlattenedByAtMostMaxShift)
{
    // A tip 0.04 off a line spaced 0.05 turns by 77 degrees; its neighbours
    // turn by 39 and are no corner candidates.
    for (const double maxShift : {1.0, 0.01}) {
        SCOPED_TRACE(maxShift);
        Points points;
        AddStraight(points, P3(0, 0, 0), P3(1, 0, 0), 0.05);
        const std::size_t tip = 10;
        points[tip] = At(P3(0.5, 0.04, 0), {}, P3(0, 1, 0));
        const PolyLineSmoother smoother(true, 0.2, 0, maxShift);
        const std::vector<bool> corners = smoother.isPointCorner(points);
        EXPECT_FALSE(corners[tip]);
        EXPECT_EQ(std::count(corners.begin(), corners.end(), true), 2);
        EXPECT_NEAR(points[tip].GetTipPoint().GetY(), std::max(0.0, 0.04 - maxShift), 1e-15);
        EXPECT_NEAR(points[tip].GetTipPoint().GetX(), 0.5, 1e-15);
    }
}

TEST(DriveCurveSmoothing, ClosedCurveLooksAcrossItsSeam)
{
    // The tip at index 0 is only seen through its wrapped neighbour n - 2.
    Points points = Extended(SeamSpikeRectangle());
    const PolyLineSmoother smoother(true, 0.4, 0, 0.4);
    Points open(points.begin(), points.end() - 1);

    smoother.isPointCorner(points);
    EXPECT_NEAR(points.front().GetTipPoint().GetX(), 5, 1e-12);
    EXPECT_EQ(points.front().GetTipPoint().GetY(), 0);
    // Opened, the same tip has no neighbour before it and stays.
    smoother.isPointCorner(open);
    EXPECT_EQ(open.front().GetTipPoint(), P3(5, 0.2, 0));
}

TEST(DriveCurveSmoothing, WithoutResamplingLongSegmentsAndFlagsMakeCorners)
{
    Points points;
    AddStraight(points, P3(0, 0, 0), P3(1.5, 0, 0), 0.5);
    AddStraight(points, P3(1.5, 0, 0), P3(5, 0, 0), 3.5);
    AddStraight(points, P3(5, 0, 0), P3(7, 0, 0), 0.5);
    points[6] = At(points[6].GetTipPoint(), {false, true});
    const PolyLineSmoother smoother(false, 1, 0, 1);
    const std::vector<bool> corners = smoother.isPointCorner(points);
    // 0, 0.5, 1, 1.5 | 5, 5.5, 6 (skipped), 6.5, 7
    EXPECT_EQ(corners, (std::vector<bool>{true, false, false, true, true, false, true, false, true}));

    // Between the pinned ends the point count stays and the spacing evens out.
    auto runs = smoother.sectionsToSample(points, corners);
    smoother.sampledPoints(points, runs);
    ExpectXs(points, {0, 0.5, 1, 1.5, 5, 5.5, 6, 6.5, 7});
}

TEST(DriveCurveSmoothing, JaggedCurveIsCleanedResampledAndReduced)
{
    // An L of dense points with a duplicate, a short spike, a skipped point
    // and a dropped duplicate carrying the skip flag.
    Points points;
    AddStraight(points, P3(0, 0, 0), P3(10, 0, 0), 0.05);
    AddStraight(points, P3(10, 0, 0), P3(10, 10, 0), 0.05);
    points[60] = At(P3(3, 0.04, 0));
    points[140] = At(P3(7, 0, 0), {false, true});
    points.insert(points.begin() + 161, At(P3(8.0003, 0, 0), {false, true}));
    points.insert(points.begin() + 101, At(P3(5.0004, 0, 0)));
    auto curve = std::make_shared<ExtendedPolyLine>(7, true, false, true);
    curve->SetPoints(points);

    const double segmentLength = 0.5;
    // On the L, spaced evenly (the first and last midpoint gaps are half a
    // sample spacing), normals normalised.
    auto expectClean = [&](const std::vector<P3>& tips) {
        for (std::size_t k = 1; k < tips.size(); ++k) {
            const double gap = (tips[k] - tips[k - 1]).GetLength();
            EXPECT_GT(gap, segmentLength / 4) << k;
            EXPECT_LE(gap, segmentLength * (1 + 1e-9)) << k;
            EXPECT_TRUE(tips[k].GetY() == 0 || std::fabs(tips[k].GetX() - 10) < 1e-12) << k;
        }
        for (const P3& kept : {P3(0, 0, 0), P3(10, 0, 0), P3(10, 10, 0)})
            EXPECT_NE(std::find(tips.begin(), tips.end(), kept), tips.end()) << kept.GetX() << " " << kept.GetY();
    };
    auto tipsOf = [](const Points& list) {
        std::vector<P3> tips;
        for (const ExtendedPoint& p : list)
            tips.push_back(p.GetTipPoint());
        return tips;
    };

    PolyLineSmoother(true, segmentLength, 0, segmentLength).Smooth({curve, nullptr, curve});
    const Points& smoothed = curve->GetPoints();
    expectClean(tipsOf(smoothed));
    for (const ExtendedPoint& p : smoothed)
        EXPECT_NEAR(p.GetNormal().GetLength(), 1, 1e-15);
    ASSERT_NE(Find(smoothed, P3(7, 0, 0)), nullptr);
    EXPECT_TRUE(Find(smoothed, P3(7, 0, 0))->IsSkipped());
    ASSERT_NE(Find(smoothed, P3(8, 0, 0)), nullptr);
    EXPECT_TRUE(Find(smoothed, P3(8, 0, 0))->IsMarked());

    // Reduced to its ends, its corner, its skipped point and the point before
    // that (a skipped point restarts the chord without closing the last
    // one); the header stays.
    geodesic::ReducePolyline(0.01, 0, 5 * degree, 0, *curve);
    const std::vector<P3> reduced = tipsOf(curve->GetPoints());
    ASSERT_EQ(reduced.size(), 5u);
    EXPECT_EQ(reduced[0], P3(0, 0, 0));
    EXPECT_TRUE(reduced[1].GetX() > 6.5 && reduced[1].GetX() < 7 && reduced[1].GetY() == 0);
    EXPECT_EQ(reduced[2], P3(7, 0, 0));
    EXPECT_EQ(reduced[3], P3(10, 0, 0));
    EXPECT_EQ(reduced[4], P3(10, 10, 0));
    EXPECT_EQ(curve->GetUserValue(), 7u);
    EXPECT_TRUE(curve->HoldsSkippedPoints() && curve->IsStartLink() && !curve->IsReversed());

    // A plain polyline (no flags) gets the same smoothing.
    cadcam::G3dPolyLine<double> plain;
    for (const ExtendedPoint& p : points)
        plain.AddPoint(p.GetTipPoint());
    camcore::SmoothPolyLine(plain, segmentLength, 0, segmentLength, plain);
    expectClean(plain.GetPoints());
    EXPECT_LT(plain.GetPointCount(), 60u);
}

TEST(DriveCurveSmoothing, ShortCurvesAreOnlyDeduplicatedAndZeroNormalsFail)
{
    auto curve = std::make_shared<ExtendedPolyLine>();
    curve->SetPoints({At(P3(0, 0, 0)), At(P3(0.0001, 0, 0)), At(P3(0.3, 0.2, 0)), At(P3(0.3, 0.4, 0))});
    PolyLineSmoother(true, 1, 0, 1).SmoothPolyLine(0, {curve});
    EXPECT_EQ(Xs(curve->GetPoints()), (std::vector<double>{0, 0.3, 0.3}));
    EXPECT_EQ(curve->GetPoints()[1].GetNormal(), P3(0, 0, 2)); // not normalised

    // A blend over a zero normal throws; the curve keeps its last finished
    // step (here the removal of duplicates).
    ExtendedPoint zero;
    zero.SetTipPoint(P3(1, 0, 0));
    curve->SetPoints({At(P3(0, 0, 0)), zero, At(P3(2, 0, 0)), At(P3(2, 0, 0)), At(P3(3, 0, 0))});
    EXPECT_EQ(MessageOf([&] { PolyLineSmoother(true, 1, 0, 1).SmoothPolyLine(0, {curve}); }),
              "ExtendendPoint: Given normal is out of tolerance!");
    EXPECT_EQ(Xs(curve->GetPoints()), (std::vector<double>{0, 1, 2, 3}));
}

TEST(PolylineReduction, KeepsEndsTurnsAndNormalTurns)
{
    auto line = [](std::vector<P3> tips, std::vector<P3> normals = {}) {
        ExtendedPolyLine curve(3, false, true, false);
        for (std::size_t k = 0; k < tips.size(); ++k)
            curve.PushBack(At(tips[k], {}, k < normals.size() ? normals[k] : P3(0, 0, 1)));
        return curve;
    };
    auto tips = [](const ExtendedPolyLine& curve) {
        std::vector<P3> out;
        for (const ExtendedPoint& p : curve.GetPoints())
            out.push_back(p.GetTipPoint());
        return out;
    };

    // A straight run, wiggling within the tolerance, keeps its two ends.
    ExtendedPolyLine straight = line({P3(0, 0, 0), P3(1, 0.001, 0), P3(2, 0, 0), P3(3, -0.001, 0), P3(4, 0, 0)});
    geodesic::ReducePolyline(0.01, 0, 5 * degree, 0, straight);
    EXPECT_EQ(tips(straight), (std::vector<P3>{P3(0, 0, 0), P3(4, 0, 0)}));
    EXPECT_EQ(straight.GetUserValue(), 3u);
    EXPECT_TRUE(straight.IsReversed());

    // Beyond the tolerance the last point within it stays.
    ExtendedPolyLine bow = line({P3(0, 0, 0), P3(1, 0.05, 0), P3(2, 0.08, 0), P3(3, 0.09, 0)});
    EXPECT_EQ(geodesic::MarkNeededPoints(0.01, bow), (std::vector<bool>{true, false, true, true}));

    // Coincident points never give a direction: all stay.
    ExtendedPolyLine coincident = line({P3(1, 1, 1), P3(1, 1, 1), P3(1, 1, 1)});
    geodesic::ReducePolyline(0.01, 0, 5 * degree, 0, coincident);
    EXPECT_EQ(coincident.GetPointCount(), 3u);

    // A normal turning by 5 degrees against the last kept point survives
    // (a hair over 5, since the arc cosine of the cosine may round below).
    const double turn = 5 * degree + 1e-9;
    const P3 turned(std::sin(turn), 0, std::cos(turn));
    ExtendedPolyLine normals = line({P3(0, 0, 0), P3(1, 0, 0), P3(2, 0, 0), P3(3, 0, 0), P3(4, 0, 0)},
                                    {P3(0, 0, 1), P3(0, 0, 1), turned, turned, turned});
    geodesic::ReducePolyline(0.01, 0, 5 * degree, 0, normals);
    EXPECT_EQ(tips(normals), (std::vector<P3>{P3(0, 0, 0), P3(2, 0, 0), P3(4, 0, 0)}));

    // A reserved value other than 0 changes nothing.
    ExtendedPolyLine kept = line({P3(0, 0, 0), P3(1, 0, 0), P3(2, 0, 0)});
    EXPECT_EQ(MessageOf([&] { geodesic::ReducePolyline(0.01, 0, 5 * degree, 0.5, kept); }), "todo");
    EXPECT_THROW(geodesic::ReducePolyline(0.01, 0, 5 * degree, 0.5, kept), std::runtime_error);
    EXPECT_EQ(kept.GetPointCount(), 3u);
}

TEST(CornerSmoother, ZeroRadiusFallsBackToTheFineDistance)
{
    const geodesic::CornerSmoother given(2, 90, 0.1, P3(1, 2, 3), 0.5, 4);
    EXPECT_EQ(given.cornerRadius, 2);
    EXPECT_EQ(given.shortCurveLength, 4);
    EXPECT_DOUBLE_EQ(given.angleLimit, std::acos(0.0));
    EXPECT_EQ(given.halfStepover, 2);
    EXPECT_EQ(given.minSampleCount, 4u);
    const geodesic::CornerSmoother zero(1e-13, 90, 0.1, P3(), 0.5, 4);
    EXPECT_EQ(zero.cornerRadius, 1);
    EXPECT_EQ(zero.shortCurveLength, 2);
}

TEST(DriveCurveSmoothing, CornerAngleLimitDependsOnResampling)
{
    // Short segments and one bend in the middle of nine points.
    const auto bent = [](double turnDegrees) {
        Points points;
        AddStraight(points, P3(0, 0, 0), P3(0.8, 0, 0), 0.2);
        const P3 d(std::cos(turnDegrees * degree), std::sin(turnDegrees * degree), 0);
        AddStraight(points, P3(0.8, 0, 0), P3(0.8, 0, 0) + d * 0.8, 0.2);
        return points;
    };
    struct Case
    {
        bool resample;
        double turn;
        bool corner;
    };
    for (const Case& c : {Case{false, 40, true}, Case{false, 30, false}, Case{true, 40, false},
                          Case{true, 50, true}}) {
        SCOPED_TRACE(c.turn);
        SCOPED_TRACE(c.resample);
        Points points = bent(c.turn);
        ASSERT_EQ(points.size(), 9u);
        const std::vector<bool> corners = PolyLineSmoother(c.resample, 1, 0, 1).isPointCorner(points);
        EXPECT_EQ(corners[4], c.corner);
    }
}

TEST(DriveCurveSmoothing, CurveListedTwiceIsSmoothedOnce)
{
    Points points;
    AddStraight(points, P3(0, 0, 0), P3(2, 0, 0), 0.25);
    AddStraight(points, P3(2, 0, 0), P3(2, 2, 0), 0.25);
    auto once = std::make_shared<ExtendedPolyLine>();
    once->SetPoints(points);
    auto twice = std::make_shared<ExtendedPolyLine>();
    twice->SetPoints(points);
    const PolyLineSmoother smoother(false, 1, 0, 0.5);
    smoother.Smooth({once});
    smoother.Smooth({twice, twice});
    EXPECT_EQ(Xs(twice->GetPoints()), Xs(once->GetPoints()));
    EXPECT_NE(once->GetPointCount(), points.size());
}
