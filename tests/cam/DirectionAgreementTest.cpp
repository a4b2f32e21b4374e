/*
 * Checks how two curves are judged to run the same way or against each other, from the parts up to
 * the whole. Samples are taken along one curve, tangents are found at segment parameters, and a
 * vote over the counted samples gives the verdict. Guide curves are then sorted by their nearest
 * reference and turned to follow it or oppose it. Curves without a segment have no direction, and
 * the cases pin down that they never lead to a disagreement or a turn.
 */
#include "geodesic/DirectionAgreement.h"

#include "OrderingFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace direction_agreement_test {
using namespace ordering_fixtures;
using PolyLine = cadcam::G3dPolyLine<double>;

namespace {

std::shared_ptr<PolyLine> Line(const std::vector<P3>& points)
{
    auto line = std::make_shared<PolyLine>();
    for (const P3& p : points)
        line->AddPoint(p);
    return line;
}

// Works on a copy, so the caller can compare a curve with its own reverse.
std::shared_ptr<PolyLine> Reversed(const std::shared_ptr<PolyLine>& line)
{
    auto copy = std::make_shared<PolyLine>(*line);
    std::reverse(copy->begin(), copy->end());
    return copy;
}

// A quarter of a circle of radius 5 in n segments, counter-clockwise.
std::shared_ptr<PolyLine> Arc(int n)
{
    std::vector<P3> points;
    for (int i = 0; i <= n; ++i) {
        // Evaluated from left to right in double, so i / n is never an integer division; i = n
        // lands on pi / 2.
        const double a = std::numbers::pi / 2 * i / n;
        points.emplace_back(5 * std::cos(a), 5 * std::sin(a), 0);
    }
    return Line(points);
}

} // namespace

TEST(DirectionAgreement, SamplingOfShortAndLongCurves)
{
    // Five segments: ten points a step of an eleventh of the length apart.
    cadcam::DistCalcPolyLineOpt five(*Line(LineX(0, 5, 0)));
    const auto byLength = geodesic::DirectionSamples(five);
    ASSERT_EQ(byLength.size(), 10u);
    for (std::size_t k = 0; k < byLength.size(); ++k) {
        // Using k + 1 keeps the samples off both ends: they run from 5/11 = 0.45 to 50/11 = 4.55.
        // Segments have unit length, so cutting off the fraction gives the segment index.
        const double a = 5.0 / 11 * double(k + 1);
        EXPECT_NEAR(byLength[k].point.GetX(), a, 1e-12);
        EXPECT_EQ(byLength[k].segment, static_cast<std::uint64_t>(a));
    }

    struct Case
    {
        double length;
        std::vector<std::uint64_t> segments;
    };
    std::vector<std::uint64_t> every(20), second;
    for (std::uint64_t i = 0; i < 20; ++i)
        every[i] = i;
    for (std::uint64_t i = 0; i < 24; i += 2)
        second.push_back(i);
    // With 20 segments each one gives a sample. With 24 only every second one does, which leaves
    // 12.
    for (const Case& c : {Case{20, every}, Case{24, second}}) {
        SCOPED_TRACE(c.length);
        cadcam::DistCalcPolyLineOpt calculator(*Line(LineX(0, c.length, 0)));
        const auto samples = geodesic::DirectionSamples(calculator);
        ASSERT_EQ(samples.size(), c.segments.size());
        for (std::size_t k = 0; k < samples.size(); ++k) {
            EXPECT_EQ(samples[k].segment, c.segments[k]);
            EXPECT_EQ(samples[k].point, P3(double(c.segments[k]) + 0.5, 0, 0)); // segment midpoints
        }
    }
}

TEST(DirectionAgreement, VoteNeedsAStrictMajority)
{
    struct Case
    {
        // n is the number of samples counted and m the number that ran against the curve.
        // Disagreement needs 2m > n: 2 of 4 is not enough, 3 of 4 is, and 0 of 0 is not.
        std::uint64_t n, m;
        bool disagrees;
    };
    for (const Case& c : {Case{0, 0, false}, Case{1, 1, true}, Case{2, 1, false}, Case{3, 2, true},
                          Case{3, 1, false}, Case{4, 2, false}, Case{4, 3, true}, Case{5, 3, true}}) {
        SCOPED_TRACE(testing::Message() << c.m << " of " << c.n);
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ((geodesic::DirectionVote{c.n, c.m}.Disagrees()), c.disagrees);
    }
}

TEST(DirectionAgreement, ReversedCurvesDisagree)
{
    // Five and 24 segments go through the two ways of sampling, by length and by segment midpoint.
    for (int segments : {5, 24}) {
        const auto arc = Arc(segments);
        cadcam::DistCalcPolyLineOpt a(*arc);
        cadcam::DistCalcPolyLineOpt same(*Line(arc->GetPoints()));
        cadcam::DistCalcPolyLineOpt reversed(*Reversed(arc));
        // Both partners cover the same points as the arc, so only the order of the points can
        // decide. The limits all lie below pi, the angle between opposite directions.
        for (bool refine : {false, true})
            for (double limit : {0.1, std::numbers::pi / 3, std::numbers::pi / 2, 3.0}) {
                SCOPED_TRACE(testing::Message() << segments << " segments, limit " << limit << ", refine " << refine);
                EXPECT_TRUE(geodesic::DirectionsDisagree(refine, limit, a, reversed));
                EXPECT_FALSE(geodesic::DirectionsDisagree(refine, limit, a, same));
            }
    }
    cadcam::DistCalcPolyLineOpt a(*Arc(8));
    // A single point has no segment and so no direction to disagree with.
    EXPECT_FALSE(geodesic::PolylineDirectionsDisagree(false, 0.1, a, Line({P3(5, 0, 0)})));
    // Against a curve of one point no sample counts.
    cadcam::DistCalcPolyLineOpt dot(*Line({P3(5, 0, 0)}));
    EXPECT_FALSE(geodesic::DirectionsDisagree(true, 0.1, dot, a));
    EXPECT_TRUE(geodesic::PolylineDirectionsDisagree(false, 0.1, a, Reversed(Arc(8))));
}

TEST(DirectionAgreement, TangentsAtSegmentEnds)
{
    cadcam::DistCalcPolyLineOpt open(*Line({P3(0, 0, 0), P3(1, 0, 0), P3(1, 2, 0)}));
    bool ok = false;
    P3 tangent;
    // Start of an open curve: the first two directions averaged.
    geodesic::TangentAtSegmentParameter(open, 0, 0.0, ok, tangent);
    EXPECT_TRUE(ok);
    // This is the sum of the unit directions (1, 0, 0) and (0, 1, 0), neither halved nor
    // normalised. Summing the raw segments would give (1, 2, 0), so the longer segment carries no
    // extra weight.
    EXPECT_EQ(tangent, P3(1, 1, 0));
    geodesic::TangentAtSegmentParameter(open, 1, 0.5, ok, tangent);
    EXPECT_EQ(tangent, P3(0, 2, 0)); // the segment itself, not normalised
    geodesic::TangentAtSegmentParameter(open, 1, 1.0, ok, tangent);
    EXPECT_EQ(tangent, P3(1, 1, 0)); // last segment's end: with the one before

    // Closed: the start pairs with the last segment.
    cadcam::DistCalcPolyLineOpt square(*Line(Square(0, 0, 1)));
    geodesic::TangentAtSegmentParameter(square, 0, 0.0, ok, tangent);
    // The first side runs along +x and the last comes back along -y, which adds up to (1, -1, 0).
    EXPECT_EQ(tangent, P3(1, -1, 0));

    // A reversal at a vertex cancels: no tangent.
    cadcam::DistCalcPolyLineOpt spike(*Line({P3(0, 0, 0), P3(1, 0, 0), P3(0, 0, 0)}));
    // The directions (1, 0, 0) and (-1, 0, 0) add up to zero, so the flag has to be read before
    // the tangent is used.
    geodesic::TangentAtSegmentParameter(spike, 0, 1.0, ok, tangent);
    EXPECT_FALSE(ok);
}

TEST(DirectionAgreement, GuidesFollowTheirNearestReference)
{
    const std::vector<std::shared_ptr<PolyLine>> references{Line(LineX(0, 10, 0)), Line(LineX(0, 10, 100))};
    // Guides are turned in place, so each round needs newly built polylines.
    const auto guides = [] {
        return std::vector<std::shared_ptr<PolyLine>>{Line(LineX(0, 10, 101)), Line(LineX(10, 0, 1)),
                                                      Line(LineX(0, 10, 2))};
    };

    auto follow = guides();
    // Copies only the pointers. They identify the guides after sorting, even those that have been
    // turned.
    const auto original = follow;
    geodesic::AlignGuideCurvesWithReferences(true, references, follow);
    // By nearest reference, then by their own order; only the one running
    // against its reference turned.
    ASSERT_EQ(follow.size(), 3u);
    // The guide at y = 101 is 1 away from the second reference and goes last. Those at y = 1 and y
    // = 2 belong to the first reference and keep their order.
    EXPECT_EQ(follow[0], original[1]);
    EXPECT_EQ(follow[1], original[2]);
    EXPECT_EQ(follow[2], original[0]);
    EXPECT_EQ(follow[0]->GetStartPoint(), P3(0, 1, 0));
    EXPECT_EQ(follow[1]->GetStartPoint(), P3(0, 2, 0));
    EXPECT_EQ(follow[2]->GetStartPoint(), P3(0, 101, 0));

    auto against = guides();
    // The order comes out the same, but now the guide at y = 1 already runs the wanted way and the
    // other two turn.
    geodesic::AlignGuideCurvesWithReferences(false, references, against);
    EXPECT_EQ(against[0]->GetStartPoint(), P3(10, 1, 0));
    EXPECT_EQ(against[1]->GetStartPoint(), P3(10, 2, 0));
    EXPECT_EQ(against[2]->GetStartPoint(), P3(10, 101, 0));

    // No reference with a segment: the guides stay as they are.
    auto unchanged = guides();
    const auto before = unchanged;
    geodesic::AlignGuideCurvesWithReferences(true, {Line({P3(0, 0, 0)})}, unchanged);
    EXPECT_EQ(unchanged, before);
    // The comparison above sees only pointers and would miss a guide turned in place, so the start
    // point is checked as well.
    EXPECT_EQ(unchanged[1]->GetStartPoint(), P3(10, 1, 0));
}
} // namespace direction_agreement_test
