/*
 * Checks how a polyline is built, measured, walked by segment, closed and edited, and how lines,
 * geometry visitors and the extension wrapper behave around it. Most polylines come from
 * MakePolyLine, which feeds points through AddPoint, so the point tolerance already acts while a
 * test sets up its data. Failing calls are checked by message or exception type, and in places
 * also by the state they leave behind.
 */
#include "cadcam/G3dLine.h"
#include "cadcam/G3dPolyLine.h"
#include "misc/ExtendedObject.h"

#include "CamTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace poly_line_test {
using P3 = cadcam::TPoint3d<double>;
using Line = cadcam::G3dLine<double>;
using PolyLine = cadcam::G3dPolyLine<double>;

namespace {

// Since AddPoint drops a point that coincides with the last one, the result can hold fewer points
// than the list. Tests that depend on nearly equal points must keep neighbours more than 1e-12
// apart.
PolyLine MakePolyLine(std::initializer_list<P3> points)
{
    PolyLine polyline;
    for (const P3& p : points)
        polyline.AddPoint(p);
    return polyline;
}

} // namespace

TEST(G3dPolyLine, AddPointDropsOnlyPointsWithinThePointTolerance)
{
    PolyLine polyline = MakePolyLine({P3(1, 1, 1)});
    // The offset 1e-13 lies inside the tolerance of 1e-12 and 1e-11 outside it, so only the second
    // call adds a point.
    polyline.AddPoint(P3(1 + 1e-13, 1, 1));
    EXPECT_EQ(polyline.GetPointCount(), 1u);
    polyline.AddPoint(P3(1 + 1e-11, 1, 1));
    EXPECT_EQ(polyline.GetPointCount(), 2u);
}

TEST(G3dPolyLine, LengthAndBoxOfEmptyShortAndClosedPolylines)
{
    PolyLine empty;
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_FALSE(empty.GetBoundingBox().IsInitialized());
    EXPECT_TRUE(empty.SegmentsBegin() == empty.SegmentsEnd());
    EXPECT_THROW(empty.GetStartPoint(), std::logic_error);
    // Asking whether an empty polyline is closed is an error, not a plain false.
    EXPECT_EQ(MessageOf([&] { empty.IsClosed(); }), "empty");

    const PolyLine single = MakePolyLine({P3(1, 2, 3)});
    EXPECT_EQ(single.GetLength(), 0);
    EXPECT_EQ(single.GetBoundingBox().GetMin(), P3(1, 2, 3));
    EXPECT_EQ(single.GetBoundingBox().GetMax(), P3(1, 2, 3));

    PolyLine square = MakePolyLine({P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0)});
    // Close appends a copy of the start, so four corners become five points and the fourth side
    // counts towards the length.
    square.Close();
    EXPECT_EQ(square.GetPointCount(), 5u);
    EXPECT_TRUE(square.IsClosed());
    EXPECT_EQ(square.GetLength(), 4);
    EXPECT_EQ(square.GetBoundingBox().GetMax(), P3(1, 1, 0));
}

TEST(G3dPolyLine, SegmentIteratorYieldsLinesAndRefusesTheEnd)
{
    const PolyLine polyline = MakePolyLine({P3(0, 0, 0), P3(3, 0, 0), P3(3, 4, 0)});
    std::vector<double> lengths;
    for (auto s = polyline.SegmentsBegin(); s != polyline.SegmentsEnd(); ++s)
        lengths.push_back(s->GetLength());
    EXPECT_EQ(lengths, (std::vector<double>{3, 4}));

    EXPECT_EQ(MessageOf([&] { *polyline.SegmentsEnd(); }), "Dereference of bad pointer");
    auto last = polyline.SegmentsBegin();
    // Three points make two segments, so two increments from the first one reach the end, which
    // must refuse access just as SegmentsEnd() does.
    ++last;
    ++last;
    EXPECT_THROW(*last, std::logic_error);
}

TEST(G3dPolyLine, CloseRemovesEveryEndPointNearTheStart)
{
    // Both ends lie within 1e-12 of the start but 1.8e-12 from each other.
    PolyLine polyline = MakePolyLine({P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0.9e-12, 0, 0), P3(-0.9e-12, 0, 0)});
    // Guards the premise: had AddPoint merged the last two points, Close would have just one to
    // remove.
    ASSERT_EQ(polyline.GetPointCount(), 5u);
    polyline.Close();
    EXPECT_EQ(polyline.GetPoints(), (std::vector<P3>{P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 0, 0)}));

    polyline.Close(); // already exactly closed
    EXPECT_EQ(polyline.GetPointCount(), 4u);

    EXPECT_EQ(MessageOf([] { MakePolyLine({P3(0, 0, 0)}).Close(); }), "cannot close");
    PolyLine collapsing = MakePolyLine({P3(0, 0, 0), P3(1, 0, 0), P3(0.9e-12, 0, 0)});
    // Removing the middle point leaves two points 0.9e-12 apart, a pair that AddPoint would not
    // have built. Close erases the second and then has too few points left.
    collapsing.RemovePoint(1);
    EXPECT_EQ(MessageOf([&] { collapsing.Close(); }), "less than 2 points");
    // The trailing points already erased stay erased.
    EXPECT_EQ(collapsing.GetPoints(), std::vector<P3>{P3(0, 0, 0)});
}

TEST(G3dPolyLine, EditingOperationsAndTheirErrors)
{
    PolyLine polyline = MakePolyLine({P3(0, 0, 0), P3(1, 0, 0), P3(5, 0, 0), P3(6, 0, 0)});
    // The segments are 1, 4 and 1 long, so index 1 is the longest and its middle lies at (1 + 5) /
    // 2 = 3.
    EXPECT_EQ(polyline.GetLongestSegmentIndex(), 1u);
    EXPECT_EQ(polyline.GetLongestSegmentMidPoint(), P3(3, 0, 0));
    EXPECT_EQ(MakePolyLine({P3(2, 2, 2)}).GetLongestSegmentMidPoint(), P3(2, 2, 2));
    EXPECT_EQ(MessageOf([] { PolyLine().GetLongestSegmentIndex(); }), "Empty polyline");

    EXPECT_EQ(polyline.RemovePoint(1), 1u);
    // Three points remain after the removal above, so index 3 is the first one out of range.
    EXPECT_EQ(MessageOf([&] { polyline.RemovePoint(3); }), "3d polyline point to remove index is out of bounds");
    EXPECT_EQ(MessageOf([&] { polyline.Erase(polyline.end()); }), "bad argument");
    EXPECT_EQ(*polyline.Erase(polyline.begin()), P3(5, 0, 0));

    // Coinciding neighbours on both sides of the insertion are not doubled.
    PolyLine target = MakePolyLine({P3(0, 0, 0), P3(10, 0, 0)});
    const std::vector<P3> inserted{P3(0, 0, 0), P3(3, 0, 0), P3(3, 0, 0), P3(7, 0, 0), P3(10, 0, 0)};
    // Of the five points, the first equals its left neighbour, the last its right one, and 3
    // occurs twice: 2 + 5 - 3 = 4 points remain.
    target.InsertPoints(inserted.begin(), inserted.end(), target.begin() + 1);
    EXPECT_EQ(target.GetPoints(), (std::vector<P3>{P3(0, 0, 0), P3(3, 0, 0), P3(7, 0, 0), P3(10, 0, 0)}));
}

TEST(G3dLine, BoxIsComputedLazilyAndACopyStaysStale)
{
    Line line(P3(1, 5, 0), P3(0, 2, 3));
    const Line copy(line);
    EXPECT_TRUE(copy.IsBoxStale());
    // The minimum mixes both ends: X and Y come from the second point, Z from the first. The call
    // fills the cache even though the line is const.
    EXPECT_EQ(copy.GetBoundingBox().GetMin(), P3(0, 2, 0));
    EXPECT_FALSE(copy.IsBoxStale());
    line.SetPoints(P3(0, 0, 0), P3(1, 1, 1));
    EXPECT_EQ(line.GetBoundingBox().GetMax(), P3(1, 1, 1));
}

TEST(G3dGeometryVisitors, EachCurveCallsItsOwnEntryAndTheParamVisitorFallsBack)
{
    struct PolyLineOnly : cadcam::G3dGeometryConstVisitorParam<double>
    {
        int polylines = 0;
        int defaults = 0;
        // The callback captures this, so it counts on this very object; a copied visitor would
        // still count on the original.
        PolyLineOnly() : cadcam::G3dGeometryConstVisitorParam<double>([this] { ++defaults; }) {}
        using cadcam::G3dGeometryConstVisitorParam<double>::Visit;
        // Declaring Visit here would hide the inherited overloads, which is why the using
        // declaration is needed.
        void Visit(const PolyLine&) override { ++polylines; }
    } visitor;

    const Line line(P3(0, 0, 0), P3(1, 0, 0));
    const PolyLine polyline = MakePolyLine({P3(0, 0, 0)});
    const cadcam::G3dGeometry<double>& asLine = line;
    const cadcam::G3dGeometry<double>& asPolyLine = polyline;
    // The calls go through the base type, so the virtual Accept has to find the right entry: the
    // line ends in the callback, the polyline in the override.
    asLine.Accept(visitor);
    asPolyLine.Accept(static_cast<cadcam::G3dGeometryConstVisitor<double>&>(visitor));
    EXPECT_EQ(visitor.polylines, 1);
    EXPECT_EQ(visitor.defaults, 1);
}

TEST(ExtendedObject, CopiesThePolylineWithAZeroExtension)
{
    const PolyLine polyline = MakePolyLine({P3(0, 0, 0), P3(1, 2, 3)});
    misc::ExtendedObject<PolyLine, std::uint64_t> tagged(polyline);
    EXPECT_EQ(tagged.GetExtension(), 0u);
    EXPECT_EQ(tagged.GetPoints(), polyline.GetPoints());
    EXPECT_EQ(tagged.GetBoundingBox().GetMax(), P3(1, 2, 3));
    // GetExtension returns a reference, so the value can be assigned in place.
    tagged.GetExtension() = 42;
    EXPECT_EQ(tagged.GetExtension(), 42u);
}
} // namespace poly_line_test
