/*
 * Runs the 2D polyline tools on small shapes whose results can be worked out by hand: signed area
 * and orientation, nesting of closed contours into groups, clipping to an even-odd region,
 * nearest-point lookup and point reduction. Square supplies counterclockwise loops to the nesting
 * and clipping tests, so a negative area or a changed second point there shows that a contour was
 * reversed. Expected failures are compared by message text through MessageOf, which yields "no
 * exception" when the call returns normally. The reduction tests can't fix every output vertex, so
 * they bound the point count and measure input points against the reduced line.
 */
#include "cadcam/ClipPolyLines.h"
#include "cadcam/ContourNesting.h"
#include "cadcam/DistCalcPolyLine.h"
#include "cadcam/MinSquaredDistance.h"
#include "cadcam/ReduceContour.h"

#include "CamTestSupport.h"
#include "CurveFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace contour_nesting_test {
using P2 = cadcam::TPoint2d<double>;
using PolyLine = cadcam::G2dPolyLine<double>;
using PolyLines = std::vector<PolyLine>;
using Numbers = cadcam::InclusionNumbers;

namespace {

// Counterclockwise.
PolyLine Square(double x0, double y0, double side)
{
    // The first corner is repeated as the last point, which makes the loop closed; the area and
    // orientation functions throw on an open one. Square(0, 0, 2) has five points and the area +4.
    return MakePolyLine2d({P2(x0, y0), P2(x0 + side, y0), P2(x0 + side, y0 + side), P2(x0, y0 + side), P2(x0, y0)});
}

// Calculate returns a squared distance, so the root is taken before it can be compared with a
// linear tolerance. The parameter and the witness point are outputs the call requires and are
// dropped here.
double DistanceToPolyLine(const P2& p, const PolyLine& polyline)
{
    double parameter;
    P2 witness;
    return std::sqrt(cadcam::MinSquaredDistance::Calculate(p, polyline, parameter, witness));
}

} // namespace

TEST(ContourNesting, SignedAreaAndOrientation)
{
    EXPECT_EQ(cadcam::GetSignedArea(Square(0, 0, 2)), 4);
    PolyLine square = Square(0, 0, 2);
    cadcam::OrientContour(square, true);
    EXPECT_EQ(cadcam::GetSignedArea(square), -4);
    // Both ends of a closed loop are the same point, so reversing it changes the direction but not
    // the start.
    EXPECT_EQ(square.GetStartPoint(), P2(0, 0));

    // Zero area counts as counterclockwise and is reversed for clockwise.
    PolyLine flat = MakePolyLine2d({P2(0, 0), P2(1, 0), P2(2, 0), P2(0, 0)});
    EXPECT_TRUE(cadcam::IsCounterClockwise(flat));
    cadcam::OrientContour(flat, true);
    // The area is zero in either direction, so only the point order can show the reversal: the
    // equal ends stay and the two middle points swap.
    EXPECT_EQ(flat.GetPoints(), (std::vector<P2>{P2(0, 0), P2(2, 0), P2(1, 0), P2(0, 0)}));

    PolyLine open = MakePolyLine2d({P2(0, 0), P2(1, 0), P2(1, 1)});
    EXPECT_EQ(MessageOf([&] { cadcam::OrientContour(open, true); }), "Can't orient open contour.");
    EXPECT_EQ(MessageOf([&] { cadcam::GetSignedArea(open); }), "CANNOT_FIND_AREA_OF_UNCLOSED_POLYLINE");
}

TEST(ContourNesting, GroupsByModulus)
{
    // A square with a square hole and an island in the hole.
    const PolyLines contours{Square(0, 0, 10), Square(2, 2, 6), Square(4, 4, 2)};
    // Entry i is the index of the contour directly around contour i: the hole lies in 0 and the
    // island in 1. The outermost contour has its own index, 0.
    EXPECT_EQ(cadcam::ComputeNestedTree(contours, true), (cadcam::NestedTree{0, 0, 1}));

    std::vector<Numbers> numbers;
    // The depths 0, 1, 2 taken modulo 2 give 0, 1, 0. A contour with the number 0 is an outer one
    // and starts a group, so the island leaves the square and its hole and stands alone.
    const auto evenOdd = cadcam::DivideContours(contours, 2, numbers, true);
    ASSERT_EQ(evenOdd.size(), 2u);
    EXPECT_EQ(numbers, (std::vector<Numbers>{{0, 1}, {0}}));
    EXPECT_EQ(evenOdd[0][1].GetPoints(), contours[1].GetPoints());
    EXPECT_EQ(evenOdd[1][0].GetPoints(), contours[2].GetPoints());
    // Groups follow the contour order, not the areas.
    const PolyLines islandFirst{contours[2], contours[0], contours[1]};
    cadcam::DivideContours(islandFirst, 2, numbers, false);
    EXPECT_EQ(numbers, (std::vector<Numbers>{{0}, {0, 1}}));

    // With modulus 0 the depths are not wrapped, so all three contours stay in one group under the
    // single outer square.
    const auto byDepth = cadcam::BuildContourGroups(contours, 0, false);
    ASSERT_EQ(byDepth.size(), 1u);
    EXPECT_EQ(byDepth[0].GetInclusionNumbers(), (Numbers{0, 1, 2}));
    // Counterclockwise, the second point would be (10, 0); (0, 10) shows that the outer square now
    // runs clockwise from the same start.
    EXPECT_EQ(byDepth[0].GetOuterContour().GetPoints()[1], P2(0, 10));
    // Even depths clockwise, the hole counterclockwise.
    const auto& oriented = byDepth[0].GetContours();
    EXPECT_LT(cadcam::GetSignedArea(oriented[0]), 0);
    EXPECT_GT(cadcam::GetSignedArea(oriented[1]), 0);
    EXPECT_LT(cadcam::GetSignedArea(oriented[2]), 0);
    EXPECT_EQ(byDepth[0].GetBoundingBox().GetMax(), P2(10, 10));
    EXPECT_EQ(cadcam::FlattenContourGroups(byDepth).size(), 3u);
}

TEST(ContourNesting, DisjointContoursBecomeClockwiseGroups)
{
    // Neither square contains the other, so both have depth 0 and each becomes the outer contour
    // of its own group.
    const auto groups = cadcam::BuildContourGroups({Square(0, 0, 1), Square(3, 0, 1)}, 2, false);
    ASSERT_EQ(groups.size(), 2u);
    for (const auto& group : groups) {
        EXPECT_EQ(group.GetInclusionNumbers(), Numbers{0});
        EXPECT_TRUE(group.IsOriented());
        EXPECT_TRUE(cadcam::IsClockwise(group.GetOuterContour()));
    }
    EXPECT_TRUE(cadcam::BuildContourGroups({}, 2, true).empty());
}

TEST(ContourNesting, Failures)
{
    const cadcam::ContourGroup empty;
    EXPECT_EQ(MessageOf([&] { empty.GetOuterContour(); }), "Inclusion numbers must be calculated.");
    // Each row is paired with the same two squares: one number for two contours, then two zeros
    // and so two outer contours, then no zero and so none.
    const struct
    {
        Numbers numbers;
        const char* message;
    } groups[] = {
        {{0}, "Contour vector and inclusion number vector must have the same size."},
        {{0, 0}, "Only one outer contour is allowed."},
        {{1, 1}, "There must be one outer contour."},
    };
    for (const auto& g : groups)
        EXPECT_EQ(MessageOf([&] { cadcam::ContourGroup({Square(0, 0, 4), Square(1, 1, 1)}, g.numbers); }),
                  g.message);

    // The edges cross at (2, 1) and (1, 2), so neither square lies inside the other.
    const PolyLines overlapping{Square(0, 0, 2), Square(1, 1, 2)};
    EXPECT_EQ(MessageOf([&] { cadcam::ComputeNestedTree(overlapping, true); }),
              "Contours must not have intersection.");
    // Nesting checks each pair with the larger contour as the outer one; an
    // empty contour has nothing to check.
    const PolyLine openSquare = MakePolyLine2d({P2(0, 0), P2(4, 0), P2(4, 4), P2(0, 4)});
    EXPECT_EQ(MessageOf([&] { cadcam::CheckInnerContour(openSquare, Square(1, 1, 1)); }),
              "Outer contour must be closed.");
    EXPECT_EQ(MessageOf([&] { cadcam::CheckInnerContour(Square(0, 0, 5), openSquare); }),
              "Inner contour must be closed.");
    EXPECT_EQ(MessageOf([&] { cadcam::CheckInnerContour(PolyLine(), openSquare); }), "no exception");
    // The tree {0, 0, 0} makes both small squares direct children of the big one, yet they overlap
    // from (2, 2) to (4, 4). Writing the tree by hand reaches this check without computing the
    // nesting first.
    const PolyLines sharing{Square(0, 0, 10), Square(1, 1, 3), Square(2, 2, 3)};
    EXPECT_EQ(MessageOf([&] { cadcam::CheckCommonArea(sharing, {0, 0, 0}); }), "Contours must not have common area.");
    // The two diagonals cross at (0.5, 0.5).
    const PolyLines figureEight{MakePolyLine2d({P2(0, 0), P2(1, 1), P2(1, 0), P2(0, 1), P2(0, 0)})};
    EXPECT_EQ(MessageOf([&] { cadcam::ComputeNestedTree(figureEight, true); }),
              "Input polygon must not have selfintersections.");
    PolyLines open{MakePolyLine2d({P2(0, 0), P2(1, 0), P2(1, 1)})};
    EXPECT_EQ(MessageOf([&] { cadcam::OrientContours(open, true, {0}); }), "Can't orient open contour.");
}

TEST(ClipPolyLines, KeepsThePiecesInsideTheEvenOddRegion)
{
    const PolyLines nested{Square(0, 0, 10), Square(3, 3, 4)};
    // The line y = 5 meets the boundaries at x = 0, 3, 7 and 10. The stretch from 3 to 7 lies in
    // the hole and the ends beyond 0 and 10 lie outside, which leaves two pieces.
    auto pieces = cadcam::ClipPolyLinesByContainment(nested, {MakePolyLine2d({P2(-1, 5), P2(11, 5)})}, 0, -1);
    ASSERT_EQ(pieces.size(), 2u);
    // Sorting by start keeps the checks below independent of the order in which the pieces are
    // returned.
    std::sort(pieces.begin(), pieces.end(),
              [](const PolyLine& a, const PolyLine& b) { return a.GetStartPoint().GetX() < b.GetStartPoint().GetX(); });
    EXPECT_EQ(pieces[0].GetPoints(), (std::vector<P2>{P2(0, 5), P2(3, 5)}));
    EXPECT_EQ(pieces[1].GetPoints(), (std::vector<P2>{P2(7, 5), P2(10, 5)}));

    // Input vertices between the crossings are kept.
    const PolyLine bent = MakePolyLine2d({P2(-1, 1), P2(1, 1), P2(2, 2), P2(2, -1)});
    pieces = cadcam::ClipPolyLinesByContainment(nested, {bent}, 0, 0);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].GetPoints(), (std::vector<P2>{P2(0, 1), P2(1, 1), P2(2, 2), P2(2, 0)}));

    // Nothing crosses a boundary here, so the whole line is kept or dropped by where it lies. This
    // one is between the two squares and comes back unchanged; the one from (4, 4) to (5, 5) below
    // lies in the hole and vanishes.
    const PolyLine inside = MakePolyLine2d({P2(1, 1), P2(2, 1), P2(2, 2)});
    pieces = cadcam::ClipPolyLinesByContainment(nested, {inside}, 0, 0);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].GetPoints(), inside.GetPoints());

    // Touching the boundary at a reflex corner leaves one piece.
    const PolyLine notched = MakePolyLine2d({P2(0, 0), P2(10, 0), P2(10, 10), P2(5, 5), P2(0, 10), P2(0, 0)});
    pieces = cadcam::ClipPolyLinesByContainment({notched}, {MakePolyLine2d({P2(-1, 5), P2(11, 5)})}, 0, 0);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].GetPoints(), (std::vector<P2>{P2(0, 5), P2(10, 5)}));

    EXPECT_TRUE(cadcam::ClipPolyLinesByContainment({}, {inside}, 0, 0).empty());
    EXPECT_TRUE(cadcam::ClipPolyLinesByContainment(nested, {MakePolyLine2d({P2(4, 4), P2(5, 5)})}, 0, 0).empty());
    EXPECT_EQ(MessageOf([&] { cadcam::ClipPolyLinesByContainment(nested, {inside}, 1, 2); }), "todo");
    EXPECT_EQ(MessageOf([&] { cadcam::BuildInsideFragment(bent, {P2(0, 1)}); }),
              "cliped polyline must containe more then one point");
}

TEST(DistCalcPolyLine, NearestSegmentWithItsParameter)
{
    const PolyLine polyline = MakePolyLine2d({P2(0, 0), P2(2, 0), P2(2, 2)});
    const cadcam::DistCalcPolyLine<PolyLine> calculator(&polyline);
    // The calculator returns the very address it was given, so the polyline has to outlive any use
    // of that pointer.
    EXPECT_EQ(calculator.GetPolyLine(), &polyline);
    // The parameter is the foot's fraction along its segment, held within 0 to 1. For (3, 1) the
    // foot (2, 1) is halfway up the segment from (2, 0) to (2, 2), hence 0.5; (-1, -1) lies before
    // the first segment and is held at 0.
    const struct
    {
        P2 query;
        double distance;
        P2 foot;
        double parameter;
        std::uint64_t segment;
    } cases[] = {
        {P2(2, 0), 0, P2(2, 0), 1, 0},        // at the inner vertex: the earlier segment
        {P2(-1, -1), std::sqrt(2.0), P2(0, 0), 0, 0},
        {P2(3, 1), 1, P2(2, 1), 0.5, 1},
    };
    for (const auto& c : cases) {
        P2 foot;
        // No case expects -1 or 99, so an output left unwritten fails the comparison.
        double parameter = -1;
        std::uint64_t segment = 99;
        EXPECT_DOUBLE_EQ(calculator.CalcMinDistance(c.query, foot, parameter, segment), c.distance);
        EXPECT_EQ(foot, c.foot);
        EXPECT_EQ(parameter, c.parameter);
        EXPECT_EQ(segment, c.segment);
    }
    // One point makes no segment, so there is nothing to measure to and the call throws.
    const PolyLine single = MakePolyLine2d({P2(0, 0)});
    const cadcam::DistCalcPolyLine<PolyLine> onePoint(&single);
    P2 foot;
    double parameter;
    std::uint64_t segment;
    EXPECT_EQ(MessageOf([&] { onePoint.CalcMinDistance(P2(1, 1), foot, parameter, segment); }),
              "Dereference of bad pointer");
}

namespace {

// A wavy open line along x with a downward spike whose tip lies at (5, -10);
// the spike's corner is under 10 degrees.
PolyLine WavyLineWithSpike()
{
    // The wave's height of 0.05 is below the tolerance 0.1 used with this line, so the wave may be
    // flattened while the spike may not. The indices 46 to 54 are left out to make room for the
    // tip; the line has 46 + 1 + 46 = 93 points.
    PolyLine polyline;
    for (int i = 0; i <= 45; ++i)
        polyline.AddPoint(P2(i * 0.1, 0.05 * std::sin(i * 0.7)));
    polyline.AddPoint(P2(5, -10));
    for (int i = 55; i <= 100; ++i)
        polyline.AddPoint(P2(i * 0.1, 0.05 * std::sin(i * 0.7)));
    return polyline;
}

// Measures from the input points to the reduced line, so a lost spike would show up as a large
// distance. The extra 1e-9 absorbs rounding.
void ExpectWithinBand(const PolyLine& input, const PolyLine& reduced, double t)
{
    for (const P2& p : input)
        EXPECT_LE(DistanceToPolyLine(p, reduced), t + 1e-9) << p.GetX() << ", " << p.GetY();
}

} // namespace

TEST(ReduceContour, StaysInTheBandAndKeepsEndsAndSpikes)
{
    const PolyLine input = WavyLineWithSpike();
    PolyLine reduced = input;
    cadcam::ReduceContour(reduced, 0.1);
    EXPECT_LT(reduced.GetPointCount(), input.GetPointCount() / 3);
    EXPECT_EQ(reduced.GetStartPoint(), input.GetStartPoint());
    EXPECT_EQ(reduced.GetEndPoint(), input.GetEndPoint());
    // The comparison is exact: the tip has to survive as the input vertex itself, not as a point
    // close to it.
    EXPECT_NE(std::find(reduced.begin(), reduced.end(), P2(5, -10)), reduced.end());
    ExpectWithinBand(input, reduced, 0.1);
    // The cone method itself succeeds here.
    EXPECT_NE(cadcam::ReduceContourByCones(input, 0.1), nullptr);

    PolyLine ring;
    // A chord spanning 0.2 radians on radius 10 leaves the circle by 10 * (1 - cos 0.1), about
    // 0.05. Some 32 chords therefore meet the tolerance, far below the limit of half the points.
    for (int k = 0; k < 200; ++k)
        ring.AddPoint(P2(10 * std::cos(k * M_PI / 100), 10 * std::sin(k * M_PI / 100)));
    ring.Close();
    PolyLine reducedRing = ring;
    cadcam::ReduceContour(reducedRing, 0.05);
    EXPECT_TRUE(reducedRing.IsClosed());
    EXPECT_LT(reducedRing.GetPointCount(), ring.GetPointCount() / 2);
    ExpectWithinBand(ring, reducedRing, 0.05);

    PolyLine straight;
    for (int i = 0; i <= 20; ++i)
        straight.AddPoint(P2(i, 0));
    cadcam::ReduceContour(straight, 0.01);
    EXPECT_EQ(straight.GetPoints(), (std::vector<P2>{P2(0, 0), P2(20, 0)}));
}

TEST(ReduceContour, ShortPolylinesAndTinyTolerances)
{
    // The middle point is only 0.001 off the chord and the tolerance is 1, yet it stays: three
    // points are not reduced.
    PolyLine three = MakePolyLine2d({P2(0, 0), P2(1, 0.001), P2(2, 0)});
    cadcam::ReduceContour(three, 1);
    EXPECT_EQ(three.GetPointCount(), 3u);

    // At 1e-9 the greedy chords run on the input itself: their vertices are
    // input points, and a deviation above the tolerance stays.
    const PolyLine input = MakePolyLine2d({P2(0, 0), P2(1, 1e-13), P2(2, 0), P2(3, 1e-6), P2(4, 0)});
    PolyLine reduced = input;
    cadcam::ReduceContour(reduced, 1e-9);
    EXPECT_EQ(reduced.GetPoints(), (std::vector<P2>{P2(0, 0), P2(2, 0), P2(3, 1e-6), P2(4, 0)}));
    EXPECT_EQ(reduced.GetPoints(), cadcam::ReduceContourGreedy(input, 1e-9)->GetPoints());
}

TEST(ReduceContour, BackboneMarksSharpCornersOnly)
{
    // Clockwise turn of under 10 degrees at the tip: sharp; its mirror is not.
    const PolyLine spike = MakePolyLine2d({P2(0, 0), P2(4.5, 0), P2(5, -10), P2(5.5, 0), P2(10, 0)});
    std::vector<double> safe;
    const std::vector<bool> backbone = cadcam::ComputeBackbone(spike, safe, 0.1);
    EXPECT_TRUE(backbone[2]);
    EXPECT_EQ(safe[2], 0);
    const PolyLine mirrored = MakePolyLine2d({P2(0, 0), P2(4.5, 0), P2(5, 10), P2(5.5, 0), P2(10, 0)});
    const std::vector<bool> mirroredBackbone = cadcam::ComputeBackbone(mirrored, safe, 0.1);
    // The mirrored tip has the same angle and differs only in the direction of its turn, so the
    // angle alone does not decide the mark.
    EXPECT_FALSE(mirroredBackbone[2]);
    // The ends of the open line are marked although they have no corner.
    EXPECT_TRUE(mirroredBackbone[0] && mirroredBackbone[4]);
}
} // namespace contour_nesting_test
