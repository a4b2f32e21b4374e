/*
 * Checks the conversion of double polylines to Clipper's integer coordinates and what is built on
 * it: boolean operations, segment clipping and offsetting, followed by the nesting of closed
 * contours. The tests share no state, and each builds its input from small rectangles whose
 * results can be worked out by hand. Rect with a final true gives a clockwise contour, the form
 * used here for holes. Results are mostly compared by bounding box, point count or length within a
 * tolerance. Refused input is checked by exception type or, through MessageOf, by the exact text,
 * so rewording a checked condition in the library breaks these tests.
 */
#include "AdditiveFixtures.h"
#include "CamTestSupport.h"

#include "additive/Nesting.h"
#include "additiveutils/ClipperHelper.h"
#include "additiveutils/Offset.h"
#include "cadcam/ContourNesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace clipper_helper_test {
namespace {

using Polyline = cadcam::G2dPolyLine<double>;
using P2 = cadcam::TPoint2d<double>;
using additive_test::Rect;
using namespace clipperhelper;
using namespace additiveutils;

cadcam::G2dBoundingBox<double> Box(double x0, double y0, double x1, double y1)
{
    return cadcam::G2dBoundingBox<double>::FromPoints(P2(x0, y0), P2(x1, y1));
}

// Compares the extent only. Point count, orientation and cut corners go unnoticed, so callers that
// care about those check them separately.
void ExpectBox(const Polyline& p, double x0, double y0, double x1, double y1, double tolerance)
{
    const auto b = p.GetBoundingBox();
    EXPECT_NEAR(b.GetMin().GetX(), x0, tolerance);
    EXPECT_NEAR(b.GetMin().GetY(), y0, tolerance);
    EXPECT_NEAR(b.GetMax().GetX(), x1, tolerance);
    EXPECT_NEAR(b.GetMax().GetY(), y1, tolerance);
}

TEST(ClipperHelper, ScaleAndConversionKeepTheLowRange)
{
    struct Case
    {
        cadcam::G2dBoundingBox<double> box;
        // Each expected scale is the power of two that brings the largest absolute coordinate to
        // at least 2^29 but below 2^30. For 100 that is 2^23, giving 838860800, and doubling it
        // would pass 2^30. The last box shows that magnitude counts and not width: 3 * 2^28 fits,
        // though the box is 4 wide.
        double scale;
    } cases[] = {{Box(0, 0, 1, 1), 536870912.0},   {Box(0, 0, 100, 1), 8388608.0},
                 {Box(-1000, 0, 0, 1), 1048576.0}, {Box(0, 0, 0.5, 0.5), 1073741824.0},
                 {Box(-3, -2, 1, 1), 268435456.0}};
    for (const Case& c : cases)
        EXPECT_EQ(ComputeScale(c.box, true), c.scale);
    EXPECT_THROW(ComputeScale(cadcam::G2dBoundingBox<double>(), true), std::logic_error);

    // Halves round away from zero on both sides, so mirrored coordinates stay mirrored on the
    // integer grid.
    EXPECT_EQ(ToClipper(-0.5, 1), -1);
    EXPECT_EQ(ToClipper(0.5, 1), 1);
    EXPECT_EQ(ToClipper(-0.4, 1), 0);
    // 1e19 is beyond the signed 64-bit limit of about 9.22e18. The range has to be tested before
    // the cast, because converting an out-of-range double to an integer is undefined in C++.
    EXPECT_EQ(MessageOf([] { ToClipper(1e19, 1); }), "source <= max");
    EXPECT_EQ(MessageOf([] { ToClipper(-1e19, 1); }), "source >= min");

    // The closing point is left out and comes back.
    const Polyline square = Rect(0, 0, 1, 1);
    EXPECT_EQ(ToPath(square, 4).size(), 4u);
    Polylines out;
    // The clip square is disjoint, so the outline only travels to Clipper and back.
    Difference({square}, {Rect(5, 5, 6, 6)}, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].GetPointCount(), 5u);
    EXPECT_TRUE(out[0].IsClosed());
}

TEST(ClipperHelper, BooleanOperations)
{
    Polylines out;
    const Polyline a = Rect(0, 0, 2, 2), b = Rect(1, 1, 3, 3);
    Difference({a}, {}, out);
    ASSERT_EQ(out.size(), 1u);
    // Compared without tolerance: an empty clip must keep the start vertex, the order and the
    // exact coordinates.
    EXPECT_EQ(out[0].GetPoints(), a.GetPoints());
    Difference({}, {a}, out);
    // The vector still held the previous result, so this also requires that an operation replaces
    // its output and does not append to it.
    EXPECT_TRUE(out.empty());
    Intersection({a}, {b}, out);
    ASSERT_EQ(out.size(), 1u);
    ExpectBox(out[0], 1, 1, 2, 2, 1e-9);
    Intersection({a}, {}, out);
    EXPECT_TRUE(out.empty());

    // An open line through a square keeps its two outside pieces, open.
    const std::vector<P2> line{P2(-1, 1), P2(3, 1)};
    // The line runs from x = -1 to 3 and the square covers 0 to 2, which leaves -1 to 0 and 2 to
    // 3, each of length 1.
    Difference({Polyline(line.begin(), line.end())}, {a}, out);
    ASSERT_EQ(out.size(), 2u);
    for (const Polyline& piece : out) {
        EXPECT_FALSE(piece.IsClosed());
        EXPECT_NEAR(piece.GetLength(), 1, 1e-9);
    }
}

TEST(ClipperHelper, ClipSegmentsAroundAHole)
{
    const Polylines region{Rect(0, 0, 10, 10), Rect(4, 4, 6, 6, true)};
    Segments out;
    // At y = 5 the segment crosses both the outer square and the hole, leaving 0 to 4 and 6 to 10.
    // The one at y = 20 misses the region and must add nothing.
    ClipSegments({{P2(-1, 5), P2(11, 5)}, {P2(-1, 20), P2(11, 20)}}, region, out);
    ASSERT_EQ(out.size(), 2u);
    // Neither the order of the pieces nor their direction is part of the contract, hence the sort
    // by left end and the min and max below.
    std::sort(out.begin(), out.end(), [](const Segment2d& s, const Segment2d& t) {
        return std::min(s.start.GetX(), s.end.GetX()) < std::min(t.start.GetX(), t.end.GetX());
    });
    EXPECT_NEAR(std::min(out[0].start.GetX(), out[0].end.GetX()), 0, 1e-9);
    EXPECT_NEAR(std::max(out[0].start.GetX(), out[0].end.GetX()), 4, 1e-9);
    EXPECT_NEAR(std::min(out[1].start.GetX(), out[1].end.GetX()), 6, 1e-9);
    EXPECT_NEAR(std::max(out[1].start.GetX(), out[1].end.GetX()), 10, 1e-9);
    ClipSegments({}, region, out);
    EXPECT_TRUE(out.empty());
}

TEST(ClipperHelper, OrientationRotationAndDistance)
{
    EXPECT_TRUE(additiveutils::IsCounterClockwise(Rect(0, 0, 1, 1)));
    EXPECT_TRUE(additiveutils::IsClockwise(Rect(0, 0, 1, 1, true)));
    const std::vector<P2> open{P2(0, 0), P2(1, 0)};
    EXPECT_EQ(MessageOf([&] { additiveutils::IsCounterClockwise(Polyline(open.begin(), open.end())); }), "polygon.IsClosed()");

    P2 p(1, 0);
    // A positive angle turns clockwise here: (1, 0) goes to (0, -1).
    Rotate(p, std::numbers::pi / 2);
    EXPECT_NEAR(p.GetX(), 0, 1e-15);
    EXPECT_NEAR(p.GetY(), -1, 1e-15);
    const Polylines turned = Rotated({Rect(0, 0, 2, 1)}, 0.3);
    Polylines back = turned;
    Rotate(back, -0.3);
    EXPECT_NEAR(back[0][2].GetX(), 2, 1e-12);
    EXPECT_NEAR(back[0][2].GetY(), 1, 1e-12);

    P2 closest;
    std::uint64_t segment = 0;
    double position = 0;
    EXPECT_DOUBLE_EQ(DistanceToPolyline(Rect(0, 0, 2, 2), P2(1, -3), closest, segment, position), 3);
    EXPECT_EQ(closest, P2(1, 0));
    EXPECT_EQ(segment, 0u);
    // The position is a fraction of the segment, not a length: the foot point lies 1 along a side
    // of length 2.
    EXPECT_DOUBLE_EQ(position, 0.5);
}

TEST(ClipperHelper, LibraryErrorsBecomeRuntimeErrors)
{
    // Inside 64 bits but beyond Clipper's coordinate range.
    OffsetParams params = SquareOffsetParams();
    // 10 * 5e17 = 5e18 lies between 2^62 (about 4.61e18) and 2^63 (about 9.22e18). It passes the
    // 64-bit check in ToClipper, and the error comes from Clipper itself.
    params.useFixedScale = 1;
    params.fixedScale = 5e17;
    Polylines out;
    EXPECT_THROW(Offset({Rect(0, 0, 10, 10)}, 1, params, out), std::runtime_error);
}

TEST(PolygonOffset, SquareShrinksAndVanishes)
{
    Polylines out;
    Offset({Rect(0, 0, 10, 10)}, -1, SquareOffsetParams(), out);
    ASSERT_EQ(out.size(), 1u);
    ExpectBox(out[0], 1, 1, 9, 9, 1e-9);
    EXPECT_TRUE(out[0].IsClosed());
    // Moving each side in by 6 exceeds half the width of 5, so nothing is left.
    Offset({Rect(0, 0, 10, 10)}, -6, SquareOffsetParams(), out);
    EXPECT_TRUE(out.empty());
    OffsetSquare({Rect(0, 0, 10, 10)}, -1, out);
    ASSERT_EQ(out.size(), 1u);
    ExpectBox(out[0], 1, 1, 9, 9, 1e-9);
    Offset({}, 1, SquareOffsetParams(), out);
    EXPECT_TRUE(out.empty());
}

TEST(PolygonOffset, PointsAndOpenLinesGrowIntoStrokes)
{
    Polylines out;
    const std::vector<P2> point{P2(3, 4)};
    OffsetRound({Polyline(point.begin(), point.end())}, 1, 0.05, out);
    ASSERT_EQ(out.size(), 1u);
    for (const P2& q : out[0])
        EXPECT_NEAR(std::hypot(q.GetX() - 3, q.GetY() - 4), 1, 0.05);

    const std::vector<P2> line{P2(0, 0), P2(10, 0)};
    const Polyline open(line.begin(), line.end());
    // The end type is left at its default first, which extends the stroke by the offset beyond
    // both ends. The butt ends set below stop at the line's own end points.
    OffsetParams square = MiterOffsetParams(2);
    Offset({open}, 1, square, out);
    ASSERT_EQ(out.size(), 1u);
    ExpectBox(out[0], -1, -1, 11, 1, 1e-9);
    square.openEndType = END_BUTT;
    Offset({open}, 1, square, out);
    ASSERT_EQ(out.size(), 1u);
    ExpectBox(out[0], 0, -1, 10, 1, 1e-9);
    square.openEndType = 7;
    EXPECT_THROW(Offset({open}, 1, square, out), std::logic_error);
}

TEST(PolygonOffset, OpeningRemovesNarrowPartsPerJoinType)
{
    struct Case
    {
        const char* name;
        OffsetParams params;
        // Zero means that the count is not fixed, only that it exceeds the nine points of the
        // square join, which puts two points at each corner.
        std::size_t points; // of the 10 x 2 result, with the closing point
    } cases[] = {{"miter", MiterOffsetParams(2), 5}, {"square", SquareOffsetParams(), 9},
                 {"round", RoundOffsetParams(0.01), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Polylines out;
        // The strip is 1 high and loses 0.6 from both sides, so the first offset leaves nothing
        // for the second to grow back. The strip of height 2 keeps a core of 8.8 x 0.8 and regains
        // its full extent.
        OffsetTwice({Rect(0, 0, 10, 1)}, -0.6, 0.6, c.params, out);
        EXPECT_TRUE(out.empty());
        OffsetTwice({Rect(0, 0, 10, 2)}, -0.6, 0.6, c.params, out);
        ASSERT_EQ(out.size(), 1u);
        ExpectBox(out[0], 0, 0, 10, 2, 1e-6);
        const double area = cadcam::GetArea(out[0]);
        if (c.points == 5) {
            EXPECT_EQ(out[0].GetPointCount(), 5u);
            EXPECT_NEAR(area, 20, 1e-6);
        } else {
            // Corners that are not mitred stay cut. Rounding four of them at radius 0.6 costs
            // about 4 * (1 - pi / 4) * 0.36 = 0.31 of the area.
            EXPECT_LT(area, 20 - 0.1);
            if (c.points)
                EXPECT_EQ(out[0].GetPointCount(), c.points);
            else
                EXPECT_GT(out[0].GetPointCount(), 9u);
        }
    }
}

TEST(PolygonOffset, HoleGrowsWhenTheOuterShrinks)
{
    Polylines out;
    // The offset acts on the material, so a negative one moves the hole's sides outwards, from
    // 4..6 to 3..7.
    OffsetMiter({Rect(0, 0, 10, 10), Rect(4, 4, 6, 6, true)}, -1, 2, out);
    ASSERT_EQ(out.size(), 2u);
    ExpectBox(out[0], 1, 1, 9, 9, 1e-9);
    ExpectBox(out[1], 3, 3, 7, 7, 1e-9);
    EXPECT_TRUE(additiveutils::IsClockwise(out[1]));
}

TEST(PolygonOffset, CornerParamsPickTheForm)
{
    additive::OffsetCornerParams corner;
    EXPECT_EQ(additive::ToOffsetParams(corner).joinType, JOIN_ROUND);
    EXPECT_EQ(additive::ToOffsetParams(corner).arcTolerance, 0.05);
    corner.cornerType = 1;
    EXPECT_EQ(additive::ToOffsetParams(corner).joinType, JOIN_MITER);
    corner.cornerType = 5;
    EXPECT_EQ(additive::ToOffsetParams(corner).joinType, JOIN_SQUARE);
}

TEST(Nesting, ParentsAndChildrenFromAFlatList)
{
    // C inside B inside A, given as C, A, B.
    const Polyline a = Rect(0, 0, 10, 10), b = Rect(1, 1, 9, 9, true), c = Rect(2, 2, 8, 8);
    additive::Nesting nesting;
    nesting.Compute({c, a, b});
    // Parents are indices into the given list, and the innermost container wins: C (0) lies in
    // both A (1) and B (2) and gets 2.
    EXPECT_EQ(nesting.GetParent(0), 2u);
    EXPECT_EQ(nesting.GetParent(2), 1u);
    EXPECT_EQ(nesting.GetParent(1), additive::Nesting::none);
    // Only direct children are listed, so C does not appear under A.
    EXPECT_EQ(nesting.GetChildren(1), std::vector<std::uint64_t>{2});
    EXPECT_EQ(nesting.GetChildren(2), std::vector<std::uint64_t>{0});
    EXPECT_EQ(nesting.GetCounterClockwiseCount(), 2u);
    EXPECT_EQ(nesting.GetClockwiseCount(), 1u);
    EXPECT_TRUE(nesting.IsClockwise(2));

    // Two holes of one outer, in index order; a square whose start point
    // lies on the outer's boundary is not inside it.
    const Polyline onBoundary = Rect(10, 0, 12, 2);
    // The same object is computed again, and nothing of the earlier nesting may survive.
    nesting.Compute({Rect(6, 6, 7, 7, true), a, Rect(2, 2, 3, 3, true), onBoundary});
    EXPECT_EQ(nesting.GetCount(), 4u);
    EXPECT_EQ(nesting.GetChildren(1), (std::vector<std::uint64_t>{0, 2}));
    EXPECT_EQ(nesting.GetParent(3), additive::Nesting::none);
    EXPECT_TRUE(nesting.GetContainers(3).empty());

    nesting.Compute({});
    EXPECT_EQ(nesting.GetCount(), 0u);
    const std::vector<P2> open{P2(0, 0), P2(1, 0)};
    EXPECT_EQ(MessageOf([&] { nesting.Compute({Polyline(open.begin(), open.end())}); }),
              "!clipperhelper::HasOpenPolylines(polylines)");
}

} // namespace
} // namespace clipper_helper_test
