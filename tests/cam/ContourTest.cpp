/*
 * Checks how polylines become contours: which are kept, where the points of a contour lie, when it
 * counts as closed and which way its side vectors point. Most tests go through PolyLineToContour,
 * which delivers points with their sides already set. RawContour instead adds points one by one,
 * so repeated points survive and ComputeSides has to be called before the sides are read. Error
 * paths are compared by their exact message text.
 */
#include "camcore/CContour.h"
#include "camcore/ContourConversion.h"

#include "CamTestSupport.h"
#include "CurveFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using camcore::CContour;
using camcore::MakeContourPoint;
using camcore::PolyLineToContour;
using P3 = cadcam::TPoint3d<double>;
using F3 = cadcam::TPoint3d<float>;
using PolyLine = cadcam::G3dPolyLine<double>;

namespace {

// Gathers the sides in point order, so that one comparison covers a whole contour.
std::vector<F3> Sides(const CContour& contour)
{
    std::vector<F3> sides;
    for (const auto& point : contour.GetPoints())
        sides.push_back(point->GetSide());
    return sides;
}

// A contour made of the points as they are, repeats included.
CContour RawContour(std::initializer_list<P3> points)
{
    // Copying a contour throws, as the Failures test shows, so the result has to leave this
    // function by elision or move.
    CContour contour;
    for (const P3& p : points)
        contour.AddPoint(MakeContourPoint(p, 1, 0, 0, P3(), P3(0, 0, 1)));
    return contour;
}

} // namespace

TEST(Contours, PassesNestSlicesAndSkipShortPolylines)
{
    // The three polylines have 1, 2 and 3 points; the first is too short to give a contour.
    const camcore::PolyLineSlice slice = {MakePolyLine3d({P3(0, 0, 0)}), MakePolyLine3d({P3(0, 0, 0), P3(1, 0, 0)}),
                                          MakePolyLine3d({P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0)})};
    const std::vector<camcore::PolyLinePass> passes = {{slice, {}}, {slice}};
    std::list<camcore::ContourPass> output;
    camcore::PassesToContours(passes, 2, 0, 0, 0, output);
    ASSERT_EQ(output.size(), 2u);
    ASSERT_EQ(output.front().size(), 2u);
    // Three polylines went in and two contours come out. The empty slice after it still keeps its
    // place in the pass.
    EXPECT_EQ(output.front().front().size(), 2u);
    EXPECT_TRUE(output.front().back().empty());
    EXPECT_EQ(output.back().front().back()->GetPointCount(), 3u);
}

TEST(Contours, PointsLieBelowThePolylineByTheDepth)
{
    const P3 p(1, 2, 3);
    // With depth 2 the surface point drops from z = 3 to 1 and the offset point lies at 1.000005,
    // while the tool point stays on the polyline.
    for (double depth : {0.0, 2.0}) {
        SCOPED_TRACE(depth);
        const auto contour = PolyLineToContour(MakePolyLine3d({p, P3(4, 2, 3)}), 2.5, depth, 7);
        const auto& first = contour->GetFirstPoint();
        EXPECT_EQ(first->GetToolPoint(), p);
        EXPECT_EQ(first->GetSurfacePoint(), P3(1, 2, 3 - depth));
        EXPECT_EQ(first->GetOffsetPoint(), P3(1, 2, 3 - depth + 5e-6));
        EXPECT_EQ(first->GetAxis(), P3(0, 0, 1));
        EXPECT_EQ(first->GetAxisLength(), 2.5);
        EXPECT_EQ(first->GetValue(), 100.0);
        EXPECT_EQ(contour->GetFirstValue(), depth);
        EXPECT_EQ(contour->GetSecondValue(), 7);
        EXPECT_EQ(contour->GetReference(), 0u);
    }
}

TEST(Contours, ClosedOnlyWithCoincidentEndsAndThreePoints)
{
    const auto closed = PolyLineToContour(MakePolyLine3d({P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 0, 0)}), 1, 0, 0);
    EXPECT_TRUE(closed->GetClosed());
    const auto open = PolyLineToContour(MakePolyLine3d({P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0)}), 1, 0, 0);
    EXPECT_FALSE(open->GetClosed());
    // Coincident ends are not enough: with two points there is no loop to close.
    const CContour twoPoints = RawContour({P3(0, 0, 0), P3(0, 0, 0)});
    EXPECT_FALSE(twoPoints.IsClosed(1));
}

TEST(Contours, SidesLieLeftOfTheTravelDirection)
{
    struct Case
    {
        std::string name;
        PolyLine polyline;
        F3 side;
    };
    // Each side is the axis (0, 0, 1) crossed with the direction: z × x gives +y, z × y gives -x.
    const std::vector<Case> cases = {
        {"along x", MakePolyLine3d({P3(0, 0, 0), P3(1, 0, 0), P3(3, 0, 0)}), F3(0, 1, 0)},
        {"along y", MakePolyLine3d({P3(0, 0, 0), P3(0, 1, 0), P3(0, 3, 0)}), F3(-1, 0, 0)},
        // The vertical step runs along the axis: the last direction carries over.
        {"step along the axis", MakePolyLine3d({P3(0, 0, 0), P3(1, 0, 0), P3(1, 0, 1), P3(2, 0, 1)}), F3(0, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto contour = PolyLineToContour(c.polyline, 1, 0, 0);
        for (const F3& side : Sides(*contour))
            EXPECT_EQ(side, c.side);
    }
}

TEST(Contours, RepeatedAndCoincidentPointsGetUsableSides)
{
    // A repeated point has no direction of its own and takes that of the next distinct point, here
    // +y, hence (-1, 0, 0). The last point keeps the direction of the segment before it.
    CContour repeated = RawContour({P3(0, 0, 0), P3(1, 0, 0), P3(1, 0, 0), P3(1, 1, 0)});
    repeated.ComputeSides(false, P3(0, 0, 1));
    EXPECT_EQ(Sides(repeated), (std::vector<F3>{F3(0, 1, 0), F3(-1, 0, 0), F3(-1, 0, 0), F3(-1, 0, 0)}));

    // Passing true flips the side to the other hand of the same travel direction.
    CContour reversed = RawContour({P3(0, 0, 0), P3(1, 0, 0)});
    reversed.ComputeSides(true, P3(0, 0, 1));
    EXPECT_EQ(Sides(reversed), (std::vector<F3>{F3(0, -1, 0), F3(0, -1, 0)}));

    // With no direction anywhere, a fallback perpendicular to the axis is used: +y for the z axis,
    // +z for the x axis.
    CContour coincident = RawContour({P3(2, 2, 2), P3(2, 2, 2), P3(2, 2, 2)});
    coincident.ComputeSides(false, P3(0, 0, 1));
    EXPECT_EQ(Sides(coincident), (std::vector<F3>(3, F3(0, 1, 0))));
    coincident.ComputeSides(false, P3(1, 0, 0));
    EXPECT_EQ(Sides(coincident), (std::vector<F3>(3, F3(0, 0, 1))));
}

TEST(Contours, Failures)
{
    const CContour empty;
    EXPECT_EQ(MessageOf([&] { empty.GetFirstPoint(); }), "ERR_NO_POINT_AVAIL_IN_CONTOUR");
    EXPECT_EQ(MessageOf([&] { CContour copy(empty); }), "todo: make a deep copy of points");
    // The offset point is lifted off the surface point along the axis; a zero axis gives no lift,
    // so the two coincide and the point is refused.
    EXPECT_EQ(MessageOf([] { MakeContourPoint(P3(0, 0, 0), 1, 0, 0, P3(), P3(0, 0, 0)); }),
              "Convertion failed: unexpected equal virtual surface and offset points");
}
