// Drive curves of a planar guide face cut to a boundary polygon.
#include "plugins/process/model/GuideTrim.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

namespace {

using plugin::process::PiecesInsidePolygon;
using plugin::process::TrimIsoCurve;
using vtl::geometry::IsoCurve;

// The line v = `v` of the plane z = 0 over [0, 10]^2, run from `first` to `last`.
IsoCurve lineAtV(double v, double first, double last)
{
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 10, 0, 10).Face();
    const Handle(BRepAdaptor_Surface) surface = new BRepAdaptor_Surface(face);
    return IsoCurve({0, 0}, Adaptor3d_IsoCurve(surface, GeomAbs_IsoV, v), first, last);
}

const std::vector<gp_Pnt2d> Triangle{{2, 2}, {8, 2}, {5, 9}};
// At v = 5 the triangle's slanted sides are at u = 2 + 9/7 and 8 - 9/7.
constexpr double Left = 2 + 9.0 / 7, Right = 8 - 9.0 / 7;

TEST(GuideTrim, ATriangleKeepsThePieceBetweenItsCrossingsEitherWay)
{
    struct Case
    {
        double first, last, keptFirst, keptLast;
    };
    for (const Case& c : {Case{0, 10, Left, Right}, Case{10, 0, Right, Left}}) {
        const auto kept = TrimIsoCurve(lineAtV(5, c.first, c.last), Triangle);
        ASSERT_EQ(kept.size(), 1u) << c.first;
        EXPECT_NEAR(kept[0].first, c.keptFirst, 1e-9);
        EXPECT_NEAR(kept[0].last, c.keptLast, 1e-9);
        EXPECT_DOUBLE_EQ(kept[0].start, kept[0].first);
        EXPECT_DOUBLE_EQ(kept[0].end, kept[0].last);
    }
}

TEST(GuideTrim, CurvesOutsideOrWhollyInsideAreDroppedAndTwoPointsTrimNothing)
{
    EXPECT_TRUE(TrimIsoCurve(lineAtV(9.5, 0, 10), Triangle).empty()) << "above the apex";
    EXPECT_TRUE(TrimIsoCurve(lineAtV(5, 4.5, 5.5), Triangle).empty()) << "no crossing inside";
    const auto whole = TrimIsoCurve(lineAtV(5, 0, 10), {{0, 0}, {10, 10}});
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_DOUBLE_EQ(whole[0].first, 0);
    EXPECT_DOUBLE_EQ(whole[0].last, 10);
}

TEST(GuideTrim, ANonConvexBoundaryCrossedFourTimesKeepsBothPieces)
{
    // A U open at the top: the line y = 5 crosses both arms.
    const std::vector<gp_Pnt2d> u{{1, 1}, {9, 1}, {9, 8}, {6, 8}, {6, 3}, {4, 3}, {4, 8}, {1, 8}};
    const auto pieces = PiecesInsidePolygon({0, 5}, {10, 5}, u);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(pieces[0].first, 1, 1e-9);
    EXPECT_NEAR(pieces[0].second, 4, 1e-9);
    EXPECT_NEAR(pieces[1].first, 6, 1e-9);
    EXPECT_NEAR(pieces[1].second, 9, 1e-9);
}

} // namespace
