// Curve operations: vectors along a reference plane's normal, the plane face,
// storing and loading; and the seams of the arc-seam page.
#include "ModelSupport.h"

#include "plugins/process/model/CreateArcSeamMfgModel.h"
#include "plugins/process/model/CreateCurveMfgModel.h"

#include "rob/Rotation.h"
#include "task/EdgeMfgShape.h"

#include <QSignalSpy>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>

#include <numbers>

namespace {

using plugin::process::CreateCurveMfgModel;
using Dir = vtl::rob::DirTemplate<double>;

class CurveModel : public processtest::ModelTest
{
protected:
    CurveModel()
    {
        scene.showSolid(blockId);
        scene.showSolid(roundId);
        scene.showCurve(lineId, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(100, 0, 0)).Edge());
        // An L in the x-z plane: 50 along x, then 40 up z. Its two edges let tests check the order
        // and direction of travel, and y is at right angles to both.
        BRepBuilderAPI_MakeWire wire(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(50, 0, 0)).Edge(),
                                     BRepBuilderAPI_MakeEdge(gp_Pnt(50, 0, 0), gp_Pnt(50, 0, 40)).Edge());
        scene.showCurve(wireId, wire.Wire());
        blockTop = unsigned(geompick::FindFace(block, [](const gp_Pnt& p) { return std::abs(p.Z() - 10) < 1e-6; }));
        blockSide = unsigned(geompick::FindFace(block, [](const gp_Pnt& p) { return std::abs(p.X()) < 1e-6; }));
        // Height 15 is halfway up the cylinder, away from its flat ends at 0 and 30, so the round
        // side is found.
        roundSide = unsigned(geompick::FindFace(round, [](const gp_Pnt& p) { return std::abs(p.Z() - 15) < 1e-6; }));
    }

    // The world direction of each vector of each edge of the shape.
    std::vector<std::vector<Dir>> worldVectors(const vtl::task::MfgShape& shape, unsigned curveId)
    {
        // Directions get just the rotation of the pose; its offset must not enter them. The outer
        // vector has one entry per edge, the inner one an entry per vector on that edge. A shape
        // of another kind makes the reference cast throw.
        const vtl::rob::PoseTemplate<double> pose(scene.worldPose(curveId));
        std::vector<std::vector<Dir>> edges;
        for (const auto& chain : dynamic_cast<const vtl::task::EdgeMfgShape&>(shape).getMfgVectors()) {
            edges.emplace_back();
            for (const auto& vector : chain.vectors)
                edges.back().push_back(pose.rotation() * vector.originDir);
        }
        return edges;
    }

    const TopoDS_Shape block = BRepPrimAPI_MakeBox(100, 50, 10).Shape();
    const TopoDS_Shape round = BRepPrimAPI_MakeCylinder(10, 30).Shape();
    // The ids come before `part`, which reads them while being built; members are initialised in
    // declaration order. The line and the wire are listed with an empty shape, as their curves are
    // shown by the constructor.
    const unsigned partId = next();
    const unsigned blockId = next();
    const unsigned roundId = next();
    const unsigned lineId = next();
    const unsigned wireId = next();
    geompick::TestPart part{partId, "Fixture", {{blockId, block}, {roundId, round}, {lineId, {}}, {wireId, {}}}};
    unsigned blockTop = 0;
    unsigned blockSide = 0;
    unsigned roundSide = 0;
};

TEST_F(CurveModel, VectorsFollowTheWorldNormalInTheCurvesOwnFrame)
{
    // The wire's object is turned a quarter about x: its own y is the world's z.
    scene.poses[wireId] = vtl::rob::PoseTemplate<float>(
        vtl::rob::PosTemplate<float>(10, 20, 30),
        vtl::rob::OrientTemplate<float>(vtl::rob::RotationTemplate<float>(float(std::numbers::pi / 2),
                                                                          vtl::rob::DirTemplate<float>(1, 0, 0))));
    // No plane is set, so the default applies, whose normal is the world's z. In the turned wire's
    // frame that is (0, 1, 0), and the quarter turn about x takes it back to (0, 0, 1); a vector
    // left in world terms would come out as (0, -1, 0).
    CreateCurveMfgModel model;
    model.getCurveListModel()->addCurves(wireId, false);
    model.getCurveListModel()->addCurves(lineId, true);
    ASSERT_TRUE(model.isGenerateEnabled());
    const auto shapes = model.createMfgShapes();
    ASSERT_EQ(shapes.size(), 2u);
    // The shapes keep the order in which the curves were added, and the wire's shape is anchored
    // to the curve object itself.
    EXPECT_EQ(shapes[0]->getAnchorId(), wireId);

    const auto wire = worldVectors(*shapes[0], wireId);
    ASSERT_EQ(wire.size(), 2u) << "one vector set per edge of the wire";
    for (const auto& edge : wire) {
        ASSERT_EQ(edge.size(), 4u);
        for (const Dir& d : edge) {
            // The pose is single precision.
            EXPECT_NEAR(d.x, 0, 1e-6);
            EXPECT_NEAR(d.y, 0, 1e-6);
            EXPECT_NEAR(d.z, 1, 1e-6);
        }
    }

    // The reversed line is travelled backwards.
    const auto& line = dynamic_cast<const vtl::task::EdgeMfgShape&>(*shapes[1]).getMfgVectors();
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].getEdge().Orientation(), TopAbs_REVERSED);
    EXPECT_EQ(line[0].vectors.size(), 4u);

    // The ZX plane's normal is y.
    model.setReferencePlane(CreateCurveMfgModel::ZX);
    // The temporary list of shapes lives to the end of this statement, which is long enough, as
    // worldVectors returns copies.
    const auto zx = worldVectors(*model.createMfgShapes()[1], lineId);
    EXPECT_NEAR(zx[0][0].y, 1, 1e-9);
}

TEST_F(CurveModel, AReversedWireIsTravelledBackwardsEdgeAfterEdge)
{
    CreateCurveMfgModel model;
    model.getCurveListModel()->addCurves(wireId, true);
    const auto shapes = model.createMfgShapes();
    ASSERT_EQ(shapes.size(), 1u);
    const auto& sets = dynamic_cast<const vtl::task::EdgeMfgShape&>(*shapes[0]).getMfgVectors();
    ASSERT_EQ(sets.size(), 2u);
    // `true` makes TopExp respect the edge's orientation, so on a reversed edge the first vertex
    // is where the travel starts.
    const auto point = [](const TopoDS_Edge& edge, bool last) {
        return BRep_Tool::Pnt(last ? TopExp::LastVertex(edge, true) : TopExp::FirstVertex(edge, true));
    };
    // Both the order of the edges and the direction of each turn round: first (50, 0, 40) to (50,
    // 0, 0), then on to the origin.
    EXPECT_TRUE(point(sets[0].getEdge(), false).IsEqual(gp_Pnt(50, 0, 40), 1e-9)) << "starts at the wire's end";
    EXPECT_TRUE(point(sets[0].getEdge(), true).IsEqual(point(sets[1].getEdge(), false), 1e-9))
        << "each edge starts where the one before it ends";
    EXPECT_TRUE(point(sets[1].getEdge(), true).IsEqual(gp_Pnt(0, 0, 0), 1e-9));
}

TEST_F(CurveModel, UserPlaneNeedsAPlanarFace)
{
    CreateCurveMfgModel model;
    // With a curve in the list, the missing plane is the one thing left that can keep the
    // calculation disabled.
    model.getCurveListModel()->addCurves(lineId, false);
    QSignalSpy plane(&model, &CreateCurveMfgModel::referencePlaneChanged);
    model.setReferencePlane(CreateCurveMfgModel::UserSelected);
    EXPECT_EQ(plane.count(), 0) << "the write is not announced";
    EXPECT_FALSE(model.isGenerateEnabled());

    QSignalSpy selected(&model, &CreateCurveMfgModel::selectedPlaneChanged);
    model.faceClicked(roundId, roundSide);
    EXPECT_EQ(selected.count(), 0) << "a cylinder is no plane";
    EXPECT_FALSE(model.isGenerateEnabled());

    model.faceClicked(blockId, blockSide);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_TRUE(model.isGenerateEnabled());
    EXPECT_EQ(model.getSelectedPlaneName(), QStringLiteral("Fixture - Face(%1)").arg(blockSide));
    // A repeated click on the chosen face emits no second signal.
    model.faceClicked(blockId, blockSide);
    EXPECT_EQ(selected.count(), 1);

    // The side face at x = 0 gives x as the normal.
    const auto vectors = worldVectors(*model.createMfgShapes()[0], lineId);
    // The face's normal x is parallel to the line and so cannot stand at a right angle to it; z
    // takes its place.
    EXPECT_NEAR(std::abs(vectors[0][0].z), 1, 1e-9) << "x lies along the line: +z instead";

    model.clearSelectedPlane();
    EXPECT_TRUE(model.getSelectedPlaneName().isEmpty());
    EXPECT_FALSE(model.isGenerateEnabled());
}

TEST_F(CurveModel, StoredOperationLoadsTheSameCurvesAndPlane)
{
    CreateCurveMfgModel saved;
    saved.getCurveListModel()->addCurves(lineId, true);
    saved.getCurveListModel()->addCurves(wireId, false);
    saved.setReferencePlane(CreateCurveMfgModel::UserSelected);
    saved.faceClicked(blockId, blockTop);
    const auto params = saved.createProcessParams();
    const unsigned id = store(params.get());

    CreateCurveMfgModel loaded;
    // Attached before loading, so that the change from disabled to enabled is caught.
    QSignalSpy enabled(&loaded, &CreateCurveMfgModel::generateEnabledChanged);
    loaded.setOperationId(id, true);
    EXPECT_EQ(loaded.getReferencePlane(), CreateCurveMfgModel::UserSelected);
    EXPECT_EQ(loaded.getSelectedPlaneFace(), vtl::geometry::BodyFace(blockId, blockTop));
    const auto& curves = loaded.getCurveListModel()->getCurves();
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].bodyId, lineId);
    EXPECT_TRUE(curves[0].reversed);
    EXPECT_EQ(curves[1].bodyId, wireId);
    EXPECT_TRUE(loaded.isGenerateEnabled());
    EXPECT_GT(enabled.count(), 0);
    // Index 1 is the wire, the curve with two edges. The size checks below come ahead of the loops
    // because these index both results alike.
    const auto again = worldVectors(*loaded.createMfgShapes()[1], wireId);
    const auto before = worldVectors(*saved.createMfgShapes()[1], wireId);
    ASSERT_EQ(again.size(), before.size());
    for (std::size_t e = 0; e < again.size(); ++e) {
        ASSERT_EQ(again[e].size(), before[e].size());
        for (std::size_t v = 0; v < again[e].size(); ++v)
            EXPECT_NEAR(again[e][v].z, before[e][v].z, 1e-12);
    }

    // An unknown plane name fails the load.
    vtl::task::CurveOperationParams odd;
    odd.referencePlane = "xy";
    CreateCurveMfgModel refused;
    // The exception leaves setOperationId, and the curve list is still empty afterwards.
    EXPECT_THROW(refused.setOperationId(store(&odd), true), std::runtime_error);
    EXPECT_EQ(refused.getCurveListModel()->curveCount(), 0u);
}

TEST_F(CurveModel, ArcSeamsAreWhereSideFacesMeetBaseFaces)
{
    plugin::process::CreateArcSeamMfgModel model;
    // The top at z = 10 and the side at x = 0 share one edge, running along y from 0 to 50. Its
    // middle is (0, 25, 10); x and z are the same all along it, so the seam's direction does not
    // matter to the checks.
    model.getBaseFaceSelectionModel()->addFace(blockId, blockTop);
    model.getSideFaceSelectionModel()->addFace(blockId, blockSide);
    model.create(task->getId());
    ASSERT_EQ(model.getSeams().size(), 1u);
    double first = 0, last = 0;
    const auto curve = BRep_Tool::Curve(model.getSeams()[0], first, last);
    const gp_Pnt middle = curve->Value((first + last) / 2);
    EXPECT_NEAR(middle.X(), 0, 1e-6);
    EXPECT_NEAR(middle.Z(), 10, 1e-6);
}

} // namespace
