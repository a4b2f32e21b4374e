// Snapping on small B-rep shapes: each rule on the picked face or edge, the
// gravity-centre cache, the marker and the tools model's modes.
#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/ScreenProjection.h"

#include "broker/SignalBrokerPrivate.h"
#include "selection/Result.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Plane.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using vtl::gui::GeometrySelectModel;
using vtl::gui::GeometrySnapModel;
using vtl::gui::GeometryToolsModel;
using vtl::selection::Result;
using Pos = vtl::rob::PosTemplate<float>;

// The face of the shape whose surface is the plane z = height.
TopoDS_Face faceAtHeight(const TopoDS_Shape& shape, double height)
{
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        const TopoDS_Face face = TopoDS::Face(it.Current());
        // The cast gives a null handle for any surface that isn't a plane, so curved faces are
        // passed over.
        const auto plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face));
        // For a horizontal plane the height of its location is the height of every point on it.
        // The axis may point up or down, so the inner abs accepts both.
        if (!plane.IsNull() && std::abs(plane->Location().Z() - height) < 1e-9 &&
            std::abs(std::abs(plane->Axis().Direction().Z()) - 1) < 1e-9)
            return face;
    }
    // A null face tells the caller that nothing matched.
    return {};
}

// A pick of a face at a local point, the visual placed at `at`.
Result facePick(const TopoDS_Shape& shape, const TopoDS_Face& face, const Pos& local, const Pos& at = {})
{
    Result r;
    r.hit = true;
    r.face = vtl::selection::MakeFacePtr(face);
    r.shape = vtl::selection::MakeShapePtr(shape);
    r.localPoint = local;
    r.pose = vtl::rob::PoseTemplate<float>(at);
    // The local point stays in the shape's own coordinates, and the world point is derived through
    // the pose. With local (41, 30, 10) and `at` (1000, 0, 0) the world point is (1041, 30, 10).
    r.point = r.pose * local;
    return r;
}

Result edgePick(const TopoDS_Edge& edge, const Pos& local)
{
    // No face and no pose are set, so local and world coordinates coincide. The edge stands as the
    // whole shape too.
    Result r;
    r.hit = true;
    r.edge = vtl::selection::MakeEdgePtr(edge);
    r.shape = vtl::selection::MakeShapePtr(edge);
    r.localPoint = local;
    r.point = local;
    return r;
}

void expectNear(const Pos& p, float x, float y, float z, const char* what)
{
    // The positions are floats, so a thousandth is allowed on each axis.
    EXPECT_NEAR(p.x, x, 1e-3) << what;
    EXPECT_NEAR(p.y, y, 1e-3) << what;
    EXPECT_NEAR(p.z, z, 1e-3) << what;
}

struct Snap
{
    // Each test has its own tools model, not the one the process publishes, and starts with
    // snapping off.
    Snap() { tools.setSnapMode(GeometrySnapModel::None); }
    GeometrySnapModel& model() { return *tools.snapModel(); }
    // The point of a snap in `mode`, or none when nothing was shown.
    std::optional<Pos> run(GeometrySnapModel::GeometrySnapMode mode, const Result& pick)
    {
        // The order matters: the mode is chosen first, then the marker of an earlier run is
        // hidden, and only then does the pick snap. Without the hiding, an old position would pass
        // for a result of this pick.
        tools.setSnapMode(mode);
        model().hideMarker();
        QSignalSpy snapped(&model(), &GeometrySnapModel::pointSnapped);
        tools.snap(pick);
        if (!tools.hasSnappedPos())
            return std::nullopt;
        return tools.getSnappedPos();
    }
    GeometryToolsModel tools;
};

// A 100 × 100 × 10 plate with a hole of radius 10 at (30, 30).
TopoDS_Shape plateWithHole()
{
    const TopoDS_Shape plate = BRepPrimAPI_MakeBox(100, 100, 10).Shape();
    // The cylinder runs from z = -1 to z = 11 and so sticks out on both sides of the plate. The
    // cut then has no faces lying in the plate's top or bottom plane.
    const TopoDS_Shape hole = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(30, 30, -1), gp::DZ()), 10, 12).Shape();
    return BRepAlgoAPI_Cut(plate, hole).Shape();
}

// A non-uniform cubic B-spline in the plane z = 0.
Handle(Geom_BSplineCurve) unevenSpline()
{
    // Five poles of degree 3 need knot multiplicities that add up to 5 + 3 + 1 = 9, here 4 + 1 +
    // 4. The arrays count from 1.
    TColgp_Array1OfPnt poles(1, 5);
    poles(1) = gp_Pnt(0, 0, 0);
    poles(2) = gp_Pnt(10, 40, 0);
    poles(3) = gp_Pnt(30, 40, 0);
    poles(4) = gp_Pnt(60, -10, 0);
    poles(5) = gp_Pnt(100, 0, 0);
    TColStd_Array1OfReal knots(1, 3);
    knots(1) = 0;
    // The inner knot sits at 0.1 and not halfway, so equal steps in the parameter cover unequal
    // lengths of the curve. The midpoint test depends on that.
    knots(2) = 0.1;
    knots(3) = 1;
    TColStd_Array1OfInteger mults(1, 3);
    // A multiplicity of degree + 1 at both ends makes the curve start in the first pole and end in
    // the last one.
    mults(1) = 4;
    mults(2) = 1;
    mults(3) = 4;
    return new Geom_BSplineCurve(poles, knots, mults, 3);
}

TEST(GeometrySnap, CenterTakesTheNearestHoleOverThePlaneCentroid_NothingOnACurvedFaceWithoutCircles)
{
    Snap s;
    const TopoDS_Shape plate = plateWithHole();
    const TopoDS_Face top = faceAtHeight(plate, 10);
    ASSERT_FALSE(top.IsNull());
    const Pos at(1000, 0, 0);

    // This spy lives outside run(), so it sees the signal from the call below as well as the
    // position it carries.
    QSignalSpy snapped(&s.model(), &GeometrySnapModel::pointSnapped);
    // The hit is 11 from the hole's centre at (30, 30) and about 22 from the middle of the plate.
    // The offset of 1000 shows that the result is moved to the world: 30 + 1000 = 1030.
    auto p = s.run(GeometrySnapModel::Center, facePick(plate, top, Pos(41, 30, 10), at));
    ASSERT_TRUE(p);
    expectNear(*p, 1030, 30, 10, "the hole's centre, moved to the world");
    ASSERT_EQ(snapped.count(), 1);
    expectNear(snapped.at(0).at(0).value<Pos>(), 1030, 30, 10, "pointSnapped carries it");

    const TopoDS_Shape box = BRepPrimAPI_MakeBox(100, 60, 10).Shape();
    // The hit is well away from (50, 30), so the hit itself can't be mistaken for the centroid of
    // the 100 × 60 face.
    p = s.run(GeometrySnapModel::Center, facePick(box, faceAtHeight(box, 10), Pos(90, 50, 10)));
    ASSERT_TRUE(p);
    expectNear(*p, 50, 30, 10, "a plane without circles: its centroid");

    // Sweeping the spline along z gives a single curved face whose border holds no circle, so
    // neither of the two rules for a centre applies.
    const TopoDS_Shape wall =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeEdge(unevenSpline()).Edge(), gp_Vec(0, 0, 20)).Shape();
    TopExp_Explorer faces(wall, TopAbs_FACE);
    snapped.clear();
    EXPECT_FALSE(s.run(GeometrySnapModel::Center, facePick(wall, TopoDS::Face(faces.Current()), Pos(0, 0, 5))));
    EXPECT_EQ(snapped.count(), 0);

    // Even a full circle yields no centre when it is picked as an edge of its own; the rule works
    // on faces.
    const TopoDS_Edge curve = BRepBuilderAPI_MakeEdge(gp_Circ(gp::XOY(), 5)).Edge();
    EXPECT_FALSE(s.run(GeometrySnapModel::Center, edgePick(curve, Pos(5, 0, 0)))) << "a curve edge snaps to nothing";
}

TEST(GeometrySnap, MidPointIsTheParameterMidpoint_EndTheNearestVertex)
{
    Snap s;
    const auto spline = unevenSpline();
    const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(spline).Edge();
    // The hit lies at the start of the curve, so a midpoint in the result can't come from the hit.
    const auto p = s.run(GeometrySnapModel::MidPoint, edgePick(edge, Pos(0, 0, 0)));
    ASSERT_TRUE(p);
    // The knots run from 0 to 1, which puts the parameter midpoint at 0.5.
    const gp_Pnt mid = spline->Value(0.5);
    expectNear(*p, float(mid.X()), float(mid.Y()), 0, "the parameter midpoint");
    BRepAdaptor_Curve adaptor(edge);
    const double half = GCPnts_AbscissaPoint::Length(adaptor) / 2;
    // Finds the point at half the arc length, measured from parameter 0. It must lie clearly apart
    // from the parameter midpoint, or the check above would hold for either rule.
    const gp_Pnt arcMid = adaptor.Value(GCPnts_AbscissaPoint(adaptor, half, 0).Parameter());
    EXPECT_GT(mid.Distance(arcMid), 1.0) << "the curve is uneven enough to tell the two apart";

    const TopoDS_Shape box = BRepPrimAPI_MakeBox(100, 60, 10).Shape();
    const TopoDS_Face top = faceAtHeight(box, 10);
    // The hit is 3 from the edge x = 100, 20 from y = 0 and 40 from y = 60. The nearest edge runs
    // from y = 0 to 60, so its midpoint is (100, 30, 10).
    const auto onFace = s.run(GeometrySnapModel::MidPoint, facePick(box, top, Pos(97, 20, 10)));
    ASSERT_TRUE(onFace);
    expectNear(*onFace, 100, 30, 10, "the midpoint of the face edge nearest the hit");

    // The corner (100, 60, 10) is about 11 away and the next one more than 50. The visual's offset
    // of 5 lifts the result to z = 15.
    const auto corner = s.run(GeometrySnapModel::End, facePick(box, top, Pos(90, 55, 10), Pos(0, 0, 5)));
    ASSERT_TRUE(corner);
    expectNear(*corner, 100, 60, 15, "the nearest corner, moved to the world");
}

TEST(GeometrySnap, EdgeTakesInteriorFeetOnly)
{
    Snap s;
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(100, 60, 10).Shape();
    const TopoDS_Face top = faceAtHeight(box, 10);
    QSignalSpy faceEdge(&s.model(), &GeometrySnapModel::faceEdgeSnapped);

    // The edge y = 60 is 3 away, and the perpendicular from (40, 57) meets it at (40, 60), well
    // between its ends.
    const auto foot = s.run(GeometrySnapModel::Edge, facePick(box, top, Pos(40, 57, 10)));
    ASSERT_TRUE(foot);
    expectNear(*foot, 40, 60, 10, "the foot on the nearest edge");
    EXPECT_EQ(faceEdge.count(), 1);
    EXPECT_FALSE(s.model().snappedEdge().IsNull());

    faceEdge.clear();
    // At a corner the feet on both adjoining edges fall on an end point, and an end point doesn't
    // count. The edge remembered from the snap before must be dropped too.
    EXPECT_FALSE(s.run(GeometrySnapModel::Edge, facePick(box, top, Pos(100, 60, 10)))) << "at a corner";
    EXPECT_EQ(faceEdge.count(), 0);
    EXPECT_TRUE(s.model().snappedEdge().IsNull());

    // A curve edge: the hit is kept and the marker flag stays as it was.
    QSignalSpy curveEdge(&s.model(), &GeometrySnapModel::curveEdgeSnapped);
    const TopoDS_Edge line = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Edge();
    // run() hides the marker before it snaps and this pick doesn't show it again, so the result is
    // empty although the signal is sent.
    EXPECT_FALSE(s.run(GeometrySnapModel::Edge, edgePick(line, Pos(3, 0, 0))));
    EXPECT_EQ(curveEdge.count(), 1);
}

TEST(GeometrySnap, GravityCentreIsComputedOnceUntilThePickingDataChanges)
{
    Snap s;
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(100, 60, 10).Shape();
    // The box's centre is (50, 30, 5) in its own coordinates, and the visual stands at z = 100,
    // which gives 105.
    const Result pick = facePick(box, faceAtHeight(box, 10), Pos(1, 1, 10), Pos(0, 0, 100));
    QSignalSpy snapped(&s.model(), &GeometrySnapModel::pointSnapped);

    for (int hover = 0; hover < 3; ++hover) {
        // Every pass sets the mode and hides the marker again. Neither drops the stored centre, so
        // the count stays at one while the signal is still sent each time.
        const auto p = s.run(GeometrySnapModel::GravityCenter, pick);
        ASSERT_TRUE(p);
        expectNear(*p, 50, 30, 105, "the volume's centre in the world");
    }
    EXPECT_EQ(s.model().gravityCentreComputations(), 1);
    EXPECT_EQ(snapped.count(), 3);

    // The broker's signal makes the stored centre stale, and the next snap to the same shape
    // computes it anew.
    emit vtl::broker::SignalBrokerPrivate::inst()->snapResultInvalidated();
    ASSERT_TRUE(s.run(GeometrySnapModel::GravityCenter, pick));
    EXPECT_EQ(s.model().gravityCentreComputations(), 2);

    const TopoDS_Shape other = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    // The cache also belongs to one shape: a pick of another one is computed without any signal
    // from the broker.
    ASSERT_TRUE(s.run(GeometrySnapModel::GravityCenter, facePick(other, faceAtHeight(other, 10), Pos(1, 1, 10))));
    EXPECT_EQ(s.model().gravityCentreComputations(), 3) << "another shape";
}

TEST(GeometrySnap, OriginHidesTheMarkerWithoutAnOwner)
{
    Snap s;
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    // The pick carries only geometry and names no object it belongs to, so none of the modes below
    // finds an origin.
    const Result pick = facePick(box, faceAtHeight(box, 10), Pos(1, 1, 10));
    ASSERT_TRUE(s.run(GeometrySnapModel::End, pick)) << "a snap to hide";
    // Created after the first snap, so that snap's own signals aren't counted.
    QSignalSpy position(&s.model(), &GeometrySnapModel::positionChanged);
    for (auto mode : {GeometrySelectModel::Face, GeometrySelectModel::Body, GeometrySelectModel::Assembly}) {
        s.tools.setSelectMode(mode);
        EXPECT_FALSE(s.run(GeometrySnapModel::Origin, pick)) << mode;
    }
    EXPECT_EQ(position.count(), 0) << "no stale position is announced";
}

TEST(GeometrySnap, AKernelFailureSnapsToNothing)
{
    Snap s;
    BRep_Builder builder;
    TopoDS_Edge bare;
    // The edge exists topologically but has neither a curve nor vertices, so the geometry kernel
    // has nothing to compute with.
    builder.MakeEdge(bare); // no curve at all
    for (auto mode : {GeometrySnapModel::MidPoint, GeometrySnapModel::Edge, GeometrySnapModel::End,
                      GeometrySnapModel::GravityCenter}) {
        Result pick = edgePick(bare, Pos(0, 0, 0));
        EXPECT_NO_THROW(s.run(mode, pick)) << mode;
    }
    // Not throwing isn't enough: the snap must also show no point.
    EXPECT_FALSE(s.run(GeometrySnapModel::MidPoint, edgePick(bare, Pos(0, 0, 0))));
}

TEST(GeometrySnap, GridCrossings)
{
    struct Case
    {
        float x, y;
        std::optional<Pos> expected;
    };
    // The spacing is 3 with 5 cells, so the grid is 15 wide and half of it in whole numbers is 7.
    // A hit at 7.0 is still inside and goes to 7 / 3 = 2.33, rounded to 2, times 3 = 6. A hit at
    // -4.5 is -1.5 cells, rounded to -2, giving -6. Hits at 7.2 and -7.1 lie outside.
    const Case cases[] = {
        {7.2f, 0, std::nullopt},  // half is 7, not 7.5
        {7.0f, 1.2f, Pos(6, 0, 2.5f)},
        {-4.5f, -7.0f, Pos(-6, -6, 2.5f)},  // -1.5 cells rounds away from zero
        {0, -7.1f, std::nullopt},
    };
    for (const Case& c : cases) {
        // The third argument is the height, which is passed through to the crossing unchanged.
        const auto p = GeometrySnapModel::GridPoint(c.x, c.y, 2.5f, 3, 5);
        ASSERT_EQ(p.has_value(), c.expected.has_value()) << c.x << ", " << c.y;
        if (p)
            expectNear(*p, c.expected->x, c.expected->y, c.expected->z, "crossing");
    }
    // A spacing of 0 leaves a grid without extent, and even a hit at its centre has no crossing.
    EXPECT_FALSE(GeometrySnapModel::GridPoint(0, 0, 0, 0, 5)) << "no cells, no grid";
}

TEST(GeometrySnap, TheMarkerFollowsTheMouseAndTheCamera)
{
    Snap s;
    vtl::gui::SetScreenProjection([](float x, float y, float, int* px, int* py) {
        *px = int(x) * 2;
        *py = int(y) * 2;
        return true;
    });
    EXPECT_EQ(s.model().screenPos(), QPoint(0, 0)) << "hidden";
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    // The corner nearest to (9, 1) is (10, 0), which the projection puts at (20, 0).
    ASSERT_TRUE(s.run(GeometrySnapModel::End, facePick(box, faceAtHeight(box, 10), Pos(9, 1, 10))));
    EXPECT_EQ(s.model().screenPos(), QPoint(20, 0));

    auto* mouse = vtl::gui::MouseHandler::Get();
    emit mouse->mouseMovedNoButton();
    EXPECT_FALSE(s.tools.hasSnappedPos()) << "a move hides it until the next snap";
    EXPECT_EQ(s.model().screenPos(), QPoint(0, 0));
    // Asking for a position while none is shown throws, so callers have to check hasSnappedPos()
    // first.
    EXPECT_THROW(s.tools.getSnappedPos(), std::logic_error);

    s.tools.setSnapMode(GeometrySnapModel::None);
    ASSERT_TRUE(s.run(GeometrySnapModel::End, facePick(box, faceAtHeight(box, 10), Pos(9, 1, 10))));
    // The mode goes off after the snap, which leaves the marker up. The mouse then leaves the view
    // and must not hide it.
    s.tools.setSnapMode(GeometrySnapModel::None);
    emit mouse->mouseExited();
    EXPECT_TRUE(s.tools.hasSnappedPos()) << "without a snap mode the mouse no longer reaches the marker";
    vtl::gui::SetScreenProjection({});
}

TEST(GeometryToolsModel, NativeSettersAlwaysEmit_PropertyWritesOnlyOnChange)
{
    GeometryToolsModel tools;
    EXPECT_EQ(tools.getSelectMode(), GeometrySelectModel::Part);
    QSignalSpy select(&tools, &GeometryToolsModel::selectModeChanged);
    QSignalSpy zone(&tools, &GeometryToolsModel::zoneSelectModeChanged);
    QSignalSpy snap(&tools, &GeometryToolsModel::snapModeChanged);
    // Part is already the mode, so the one signal counted below comes from this native call and
    // the property write after it adds none.
    tools.setSelectMode(GeometrySelectModel::Part);
    EXPECT_TRUE(tools.setProperty("selectMode", int(GeometrySelectModel::Part)));
    EXPECT_EQ(select.count(), 1);
    EXPECT_TRUE(tools.setProperty("selectMode", int(GeometrySelectModel::Face)));
    EXPECT_EQ(select.count(), 2);
    // The native call sends the signal even when the mode was None before; the property write of
    // the same value is silent.
    tools.setSnapMode(GeometrySnapModel::None);
    EXPECT_TRUE(tools.setProperty("snapMode", int(GeometrySnapModel::None)));
    EXPECT_EQ(snap.count(), 1);
    tools.boxSelection();
    EXPECT_EQ(zone.count(), 1) << "already a box, still announced";
    tools.lassoSelection();
    EXPECT_EQ(tools.getZoneSelectMode(), GeometrySelectModel::LassoSelection);
    // The count stays at two, one for each native call, because this write changes nothing.
    EXPECT_TRUE(tools.setProperty("zoneSelectMode", int(GeometrySelectModel::LassoSelection)));
    EXPECT_EQ(zone.count(), 2);
}

} // namespace
