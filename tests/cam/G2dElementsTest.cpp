/*
 * Pins down the 2D geometry elements: how polylines and contours treat empty, short and nearly
 * closed input, and which tolerance decides each case. A polyline stores points and derives its
 * segments from them, while a contour holds shared pointers to its elements, so a later change to
 * an element shows through the contour. The visitor tests then send these elements through Accept
 * and check what each visitor counts, copies, measures or refuses. Errors are compared by message
 * text, so rewording a message breaks these tests.
 */
#include "cadcam/G2dContour.h"
#include "cadcam/G2dLine.h"
#include "cadcam/G2dPoint.h"
#include "cadcam/G2dPolyLine.h"
#include "cadcam/GeometryCopy.h"
#include "cadcam/GeometryUtils.h"
#include "cadcam/ScaleCalculator.h"

#include "CamTestSupport.h"
#include "CurveFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace g2d_elements_test {
using P2 = cadcam::TPoint2d<double>;
using Line = cadcam::G2dLine<double>;
using PolyLine = cadcam::G2dPolyLine<double>;
using Contour = cadcam::G2dContour<double>;
using Point = cadcam::G2dPoint<double>;

namespace {

// Handles lines only; everything else reaches the default handler.
class LineOnlyVisitor : public cadcam::G2dGeometryConstVisitorParam<double>
{
public:
    // The callback captures this before the counters are initialised, since the base is
    // constructed first. It must therefore not run until construction has finished.
    LineOnlyVisitor() : G2dGeometryConstVisitorParam<double>([this] { ++defaults; }) {}
    using G2dGeometryConstVisitorParam<double>::Visit;
    // Overriding one overload would hide the other Visit overloads of the base; the using
    // declaration above keeps them visible.
    void Visit(const Line&) override { ++lines; }
    int lines = 0;
    int defaults = 0;
};

} // namespace

TEST(G2dPolyLine, EmptyAndShortPolylines)
{
    const PolyLine empty;
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_FALSE(empty.GetBoundingBox().IsInitialized());
    // Having no gaps is not enough: without elements the answer is false, even though nothing is
    // disconnected.
    EXPECT_FALSE(empty.IsConnected(0));
    EXPECT_TRUE(empty.SegmentsBegin() == empty.SegmentsEnd());
    EXPECT_EQ(MessageOf([&] { empty.GetStartPoint(); }), "EMPTY_POLYLINE_DOESNT_HAVE_STARTENDPOINTS");
    EXPECT_EQ(MessageOf([&] { empty.GetEndPoint(); }), "EMPTY_POLYLINE_DOESNT_HAVE_STARTENDPOINTS");
    EXPECT_EQ(MessageOf([&] { empty.IsClosed(); }), "CANNOT_DEFINE_IF_EMPTY_CONTOUR_IS_CLOSED");

    const PolyLine single = MakePolyLine2d({P2(1, 2)});
    EXPECT_EQ(single.GetSegmentCount(), 0u);
    EXPECT_TRUE(single.SegmentsBegin() == single.SegmentsEnd());
    EXPECT_EQ(single.GetLength(), 0);
    // One point gives no segment, so begin equals end, and dereferencing that iterator has to
    // throw rather than read past the points.
    EXPECT_EQ(MessageOf([&] { *single.SegmentsEnd(); }), "Dereference of bad pointer");

    const PolyLine two = MakePolyLine2d({P2(0, 0), P2(3, 4)});
    EXPECT_EQ(std::distance(two.SegmentsBegin(), two.SegmentsEnd()), 1);
    EXPECT_EQ(two.GetLength(), 5);
    // Segment iterators also step backwards: one step before the end is the segment that finishes
    // at the last point.
    auto last = two.SegmentsEnd();
    --last;
    EXPECT_EQ(last->GetEndPoint(), P2(3, 4));
}

TEST(G2dPolyLine, AddPointDropsOnlyPointsWithinThePointTolerance)
{
    PolyLine polyline = MakePolyLine2d({P2(1, 1)});
    // Doubles near 1 are about 2e-16 apart, so both offsets survive the addition. 1e-13 is dropped
    // and 1e-11 is kept, which places the tolerance between them.
    polyline.AddPoint(P2(1 + 1e-13, 1));
    EXPECT_EQ(polyline.GetPointCount(), 1u);
    polyline.AddPoint(P2(1 + 1e-11, 1));
    EXPECT_EQ(polyline.GetPointCount(), 2u);
}

TEST(G2dPolyLine, CloseReplacesEndsNearTheStart)
{
    PolyLine closed = MakePolyLine2d({P2(0, 0), P2(1, 0), P2(1, 1), P2(0, 0)});
    closed.Close();
    // The last point already equals the first, so Close must not append another copy.
    EXPECT_EQ(closed.GetPointCount(), 4u);

    PolyLine nearlyClosed = MakePolyLine2d({P2(0, 0), P2(1, 0), P2(1e-13, 0)});
    nearlyClosed.Close();
    // The end lies 1e-13 from the start, so it is overwritten with the exact start point instead
    // of a fourth point being added.
    ASSERT_EQ(nearlyClosed.GetPointCount(), 3u);
    EXPECT_EQ(nearlyClosed[2], P2(0, 0));
    EXPECT_TRUE(nearlyClosed.IsClosed());

    // Two points that coincide within the tolerance cannot form a loop.
    PolyLine collapsing = MakePolyLine2d({P2(0, 0), P2(1, 0), P2(1e-13, 0)});
    // AddPoint would drop a point this close to its predecessor, so the far point separates the
    // two until it is removed here.
    collapsing.RemovePoint(1);
    EXPECT_EQ(MessageOf([&] { collapsing.Close(); }), "CANNOT_CLOSE_POLY_LINE");

    PolyLine single = MakePolyLine2d({P2(0, 0)});
    // A single point fails with a different message from the one for two coinciding points.
    EXPECT_EQ(MessageOf([&] { single.Close(); }), "Cannot close polyline");
}

TEST(G2dPolyLine, RemovingPoints)
{
    PolyLine polyline = MakePolyLine2d({P2(0, 0), P2(1, 0), P2(2, 0)});
    // The returned index is where the follower of the removed point now sits: (2, 0) has moved
    // from index 2 to 1.
    EXPECT_EQ(polyline.RemovePoint(1), 1u);
    EXPECT_EQ(polyline[1], P2(2, 0));
    // Two points are left, so index 2 is the first one out of range.
    EXPECT_EQ(MessageOf([&] { polyline.RemovePoint(2); }), "Index of point to remove is out of range");
    EXPECT_EQ(MessageOf([&] { polyline.Erase(polyline.end()); }), "End point can't be removed");
}

TEST(G2dLine, BoxFollowsSet)
{
    Line line(P2(0, 0), P2(1, 1));
    EXPECT_EQ(line.GetBoundingBox().GetMax(), P2(1, 1));
    line.Set(P2(-2, 5), P2(3, -1));
    // Each box corner mixes coordinates of both ends: x runs from -2 to 3 and y from -1 to 5,
    // although neither corner is an end of the line.
    EXPECT_EQ(line.GetBoundingBox().GetMin(), P2(-2, -1));
    EXPECT_EQ(line.GetBoundingBox().GetMax(), P2(3, 5));
}

TEST(G2dContour, ConnectionAndClosureFollowTheTolerance)
{
    Contour contour;
    EXPECT_FALSE(contour.IsConnected(0));
    EXPECT_EQ(MessageOf([&] { contour.IsClosed(1e-6); }), "Can't define if empty contour is closed.");
    EXPECT_EQ(MessageOf([&] { contour.GetStartPoint(); }), "empty contour");

    contour.Add(std::make_shared<Line>(P2(0, 0), P2(1, 0)));
    auto second = std::make_shared<Line>(P2(1, 0), P2(1, 1));
    contour.Add(second);
    EXPECT_TRUE(contour.IsConnected(0));
    EXPECT_EQ(contour.GetLength(), 2);
    EXPECT_EQ(contour.GetBoundingBox().GetMax(), P2(1, 1));

    // The contour shares this line, so moving its start opens a gap of 1e-9 in the contour too:
    // too wide for tolerance 0, but within 1e-6.
    second->Set(P2(1, 1e-9), P2(1, 1));
    EXPECT_FALSE(contour.IsConnected(0));
    EXPECT_TRUE(contour.IsConnected(1e-6));

    // Start and end coincide, but the chain is broken in the middle.
    Contour broken;
    broken.Add(std::make_shared<Line>(P2(0, 0), P2(1, 0)));
    // The gap runs from (1, 0) to (2, 0), so closure needs a connected chain as well as matching
    // ends.
    broken.Add(std::make_shared<Line>(P2(2, 0), P2(0, 0)));
    EXPECT_FALSE(broken.IsClosed(1e-6));
}

TEST(G2dVisitors, ParamVisitorRunsItsDefaultForUnhandledKinds)
{
    LineOnlyVisitor visitor;
    // The polyline counts as one unhandled element; its segment is not passed on as a line.
    MakePolyLine2d({P2(0, 0), P2(1, 0)}).Accept(visitor);
    Line().Accept(visitor);
    Point(P2(0, 0)).Accept(visitor);
    EXPECT_EQ(visitor.lines, 1);
    EXPECT_EQ(visitor.defaults, 2);
}

TEST(G2dVisitors, CopyOfAContourIsDeepAtEveryLevel)
{
    auto inner = std::make_shared<Contour>();
    inner->Add(std::make_shared<Line>(P2(1, 0), P2(1, 1)));
    Contour source;
    source.Add(std::make_shared<Line>(P2(0, 0), P2(1, 0)));
    source.Add(inner);

    // Copy hands back a base pointer, so the cast also checks that the copy kept its kind.
    const auto copy = std::dynamic_pointer_cast<Contour>(cadcam::GeometryCopy::Copy(source));
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->GetElementCount(), 2u);
    const auto copiedInner = std::dynamic_pointer_cast<Contour>(*std::next(copy->begin()));
    ASSERT_TRUE(copiedInner);
    EXPECT_NE(copiedInner.get(), inner.get());
    EXPECT_NE(copy->begin()->get(), source.begin()->get());
    EXPECT_EQ(copiedInner->GetEndPoint(), P2(1, 1));

    // Moving the copied line must leave the source's nested line alone, which would fail if only
    // the outer contour had been duplicated.
    std::static_pointer_cast<Line>(*copiedInner->begin())->Set(P2(5, 5), P2(6, 6));
    EXPECT_EQ(inner->GetEndPoint(), P2(1, 1));

    // This is copy construction, which has to duplicate the elements as GeometryCopy does and not
    // just their pointers.
    const Contour assigned = source;
    EXPECT_NE(assigned.begin()->get(), source.begin()->get());
}

TEST(G2dVisitors, ScaleIsTheLargestAbsoluteCoordinate)
{
    using cadcam::ScaleCalculator::GetScale;
    // The candidates are 3, 1, 2 and 5 after dropping signs, so the -5 decides.
    EXPECT_EQ(GetScale(Line(P2(-3, 1), P2(2, -5))), 5);
    EXPECT_EQ(GetScale(MakePolyLine2d({P2(0.5, -0.25)})), 0.5);
    EXPECT_EQ(GetScale(PolyLine()), 0);
    EXPECT_EQ(MessageOf([] { GetScale(Point(P2(1, 1))); }), "Not implemented");
    EXPECT_EQ(MessageOf([] { GetScale(Contour()); }), "Not implemented");
}

TEST(G2dVisitors, KindCensusAndArcTestSeeOnlyLines)
{
    const PolyLine polyline = MakePolyLine2d({P2(0, 0), P2(1, 0), P2(1, 1)});
    cadcam::G2dContourCheckGeometriesTypeVisitor census;
    for (auto s = polyline.SegmentsBegin(); s != polyline.SegmentsEnd(); ++s)
        s->Accept(census);
    Point(P2(0, 0)).Accept(census);
    EXPECT_EQ(census.GetLineCount(), 2u);
    // The point is left out of the total as well, so it does not spoil the answers of AreAllLines
    // and AreAllArcsOrLines below.
    EXPECT_EQ(census.GetTotalCount(), 2u);
    EXPECT_TRUE(census.AreAllLines());
    EXPECT_TRUE(census.AreAllArcsOrLines());

    Contour contour;
    EXPECT_FALSE(cadcam::GeometryUtils::ContainsArc(contour));
    contour.Add(std::make_shared<Line>(P2(0, 0), P2(1, 0)));
    contour.Add(std::make_shared<PolyLine>(polyline));
    // An empty nested contour has to pass through the search without an error and without counting
    // as an arc.
    contour.Add(std::make_shared<Contour>());
    EXPECT_FALSE(cadcam::GeometryUtils::ContainsArc(contour));
}
} // namespace g2d_elements_test
