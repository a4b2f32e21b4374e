/*
 * Runs the curve preview functions on small faces and checks the polylines they announce through
 * the signal broker's addIsoCurves signal. An IsoCurveLog has to exist before the preview call,
 * because it keeps what is emitted while it is connected; the assertions then read the ids and
 * point lists from it. Faces have simple dimensions, so expected coordinates can be worked out by
 * hand.
 */
#include "broker/SignalBrokerPrivate.h"
#include "geometry/PointList.h"
#include "geometry/ShowNormalSectionCurves.h"
#include "geometry/ShowParametricCurves.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <QObject>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using namespace vtl::geometry;

// The lists announced while it lives, owned from then on.
class IsoCurveLog
{
public:
    IsoCurveLog()
    {
        using B = vtl::broker::SignalBrokerPrivate;
        // The direct connection runs the lambda inside the emit, so the lists are there as soon as
        // the preview call returns, with no event loop. Using context as receiver ends the
        // connection when the log is destroyed, so the captured this is not called later.
        QObject::connect(
            B::inst(), &B::addIsoCurves, &context,
            [this](uint id, PointList* list) {
                ids.push_back(id);
                lists.emplace_back(list);
            },
            Qt::DirectConnection);
    }

    QObject context;
    std::vector<uint> ids;
    std::vector<std::unique_ptr<PointList>> lists;
};

gp_Pnt pointOf(const std::tuple<float, float, float>& p)
{
    return gp_Pnt(std::get<0>(p), std::get<1>(p), std::get<2>(p));
}

// 30 x 20 rectangle in the plane z = 2.
TopoDS_Face rectangle()
{
    return BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 2), gp::DZ()), 0.0, 30.0, 0.0, 20.0).Face();
}

TEST(CurvePreview, PlanarFaceShowsTwentyOneCurvesEachWay)
{
    IsoCurveLog log;
    ShowFaceParametricCurves(17, 3, rectangle());
    ASSERT_EQ(log.ids, std::vector<uint>{17});
    const PointList& list = *log.lists.front();
    ASSERT_EQ(list.size(), 42u);
    for (int i = 0; i < 42; ++i) {
        SCOPED_TRACE(i);
        const auto& polyline = list[i];
        ASSERT_GE(polyline.size(), 2u);
        const gp_Pnt a = pointOf(polyline.front());
        const gp_Pnt b = pointOf(polyline.back());
        EXPECT_NEAR(a.Z(), 2.0, 1e-6);
        // The list holds 21 constant-V lines first, then 21 constant-U lines. Both families
        // include the borders: 20 / 20 steps gives y = i, from 0 to 20.
        if (i < 21) {
            // Constant-V lines: across x, spaced by 1 in y.
            EXPECT_NEAR(a.Distance(gp_Pnt(0, i, 2)), 0.0, 1e-5);
            EXPECT_NEAR(b.Distance(gp_Pnt(30, i, 2)), 0.0, 1e-5);
        } else {
            // The step is 30 / 20 = 1.5, so i = 21 lies on x = 0 and i = 41 on x = 30.
            const double x = 1.5 * (i - 21);
            EXPECT_NEAR(a.Distance(gp_Pnt(x, 0, 2)), 0.0, 1e-5);
            EXPECT_NEAR(b.Distance(gp_Pnt(x, 20, 2)), 0.0, 1e-5);
        }
    }
}

TEST(CurvePreview, PeriodicFaceShowsItsOwnParameterRange)
{
    // Quarter of a cylinder's side: the curves stay on the quarter.
    const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(5.0, 10.0, std::numbers::pi / 2).Shape();
    TopoDS_Face side;
    // The wedge also has flat faces, so the curved one is picked by surface type.
    for (TopExp_Explorer it(cylinder, TopAbs_FACE); it.More(); it.Next()) {
        BRepAdaptor_Surface s(TopoDS::Face(it.Current()));
        if (s.GetType() == GeomAbs_Cylinder)
            side = TopoDS::Face(it.Current());
    }
    ASSERT_FALSE(side.IsNull());
    IsoCurveLog log;
    ShowFaceParametricCurves(1, 1, side);
    ASSERT_EQ(log.lists.size(), 1u);
    const PointList& list = *log.lists.front();
    EXPECT_EQ(list.size(), 42u);
    for (const auto& polyline : list) {
        for (const auto& p : polyline) {
            // Angles from 0 to pi/2 give x and y of at least 0; curves over the full circle would
            // reach -5.
            EXPECT_GE(std::get<0>(p), -1e-4f);
            EXPECT_GE(std::get<1>(p), -1e-4f);
        }
    }
}

TEST(CurvePreview, NormalSectionsOfAPlaneAreStraightCutsAcrossIt)
{
    IsoCurveLog log;
    ShowSectionPlane(5, 1, rectangle());
    ASSERT_EQ(log.ids, std::vector<uint>{5});
    const PointList& list = *log.lists.front();
    // One cut per row position below 1; a plane through a corner touches in a point only.
    EXPECT_GE(list.size(), 990u);
    EXPECT_LE(list.size(), 999u);
    // The cutting planes contain the diagonal from (30,0) to (0,20).
    const gp_Vec diagonal(-30, 20, 0);
    for (const auto& polyline : list) {
        ASSERT_EQ(polyline.size(), 11u);
        const gp_Vec along(pointOf(polyline.front()), pointOf(polyline.back()));
        // The quotient is the cut's sideways drift from the diagonal's direction, in model units.
        EXPECT_LT(along.Crossed(diagonal).Magnitude() / diagonal.Magnitude(), 1e-3);
        EXPECT_NEAR(pointOf(polyline.front()).Z(), 2.0, 1e-5);
    }
}

TEST(CurvePreview, DiagnosticVariantPrintsTwoPointsAndShowsNothing)
{
    IsoCurveLog log;
    testing::internal::CaptureStdout();
    ShowNormalSectionCurves(5, 1, rectangle()).perform2();
    // On the 30 x 20 face these are the fractions (0.1, 0.1) and (0.8, 0.5).
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "p1: 3 2 2\np2: 24 10 2\n");
    EXPECT_TRUE(log.lists.empty());
}

} // namespace
