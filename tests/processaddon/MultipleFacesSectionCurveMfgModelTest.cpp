// Section curves across picked faces: plane positions, joining, travel
// direction, trims, zig-zag, failures, storing and loading.
#include "ModelSupport.h"

#include "plugins/process/model/MultipleFacesSectionCurveMfgModel.h"

#include "geometry/EdgeTools.h"
#include "sdformat/Element.h"
#include "task/EdgeMfgShape.h"

#include <QSignalSpy>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <GCE2d_MakeSegment.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom_Plane.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <limits>

namespace {

using plugin::process::MultipleFacesSectionCurveMfgModel;
using Drive = vtl::gui::DriveSettingsModel;
using Axis = MultipleFacesSectionCurveMfgModel::SectionDirection;

// Cuts section curves through a 100 x 60 x 20 block with a hole and checks them by length,
// orientation and tangent rather than by exact geometry. The tests on the block pick faces, set
// the drive settings and machining range, then call generate(), preview() or createMfgShapes() and
// read back positions, wires, warnings or recorded preview calls. Settings stay on a model between
// generations, so later steps of a test build on earlier ones. The last test passes the settings
// through a stored operation into a second model.
double wireLength(const TopoDS_Wire& wire)
{
    double length = 0;
    for (BRepTools_WireExplorer it(wire); it.More(); it.Next())
        length += GCPnts_AbscissaPoint::Length(BRepAdaptor_Curve(it.Current()));
    return length;
}

gp_Dir firstTangent(const TopoDS_Wire& wire)
{
    BRepTools_WireExplorer it(wire);
    return vtl::geometry::GetEdgeTangent(it.Current());
}

class Sections : public processtest::HoledBlockTest
{
protected:
    void pick(MultipleFacesSectionCurveMfgModel& model, std::initializer_list<unsigned> faces)
    {
        // Adds to the faces already picked, so picking front and later top leaves both selected.
        for (const unsigned face : faces)
            model.getFacesModel()->addFace(bodyId, face);
    }
};

// The page's inputs and what failed, and no count of the curves.
TEST_F(Sections, TheModelOffersThePagesInputsAlone)
{
    // Both lists must match in full and in declaration order, so a new property or signal fails
    // here until it is listed. Inherited ones are left out, which is why generateEnabledChanged is
    // absent.
    MultipleFacesSectionCurveMfgModel model;
    EXPECT_EQ(processtest::OwnProperties(model),
              (std::vector<std::string>{"facesModel", "machiningRangeModel", "driveSettingsModel",
                                        "sectionDirection", "warningText"}));
    EXPECT_EQ(processtest::OwnSignals(model),
              (std::vector<std::string>{"facesModelChanged()", "machiningRangeModelChanged()",
                                        "driveSettingsModelChanged()", "sectionDirectionChanged()",
                                        "warningTextChanged()"}));
}

TEST_F(Sections, PlanesStepAcrossTheFacesBoundingBox)
{
    ASSERT_TRUE(top && front);
    MultipleFacesSectionCurveMfgModel model;
    pick(model, {front});
    auto* drive = model.getDriveSettingsModel();
    auto* range = model.getMachiningRangeModel();
    // With Number the stepover is a count of planes, both ends included. The front face spans X
    // from 0 to 100, so 5 planes stand 100 / 4 = 25 apart.
    drive->setStepoverType(Drive::StepoverType::Number);
    drive->setStepover(5);
    ASSERT_TRUE(model.generate());
    const auto& at = model.getSectionPositions();
    ASSERT_EQ(at.size(), 5u);
    EXPECT_NEAR(at.front(), 0, 1e-5);
    EXPECT_NEAR(at[2], 50, 1e-5);
    EXPECT_NEAR(at.back(), 100, 1e-5);

    // A single plane has no interval to divide, so it lands on the start of the range.
    drive->setStepover(1);
    range->setStartStep(12);
    ASSERT_TRUE(model.generate());
    ASSERT_EQ(model.getSectionPositions().size(), 1u);
    EXPECT_NEAR(model.getSectionPositions().front(), 12, 1e-5);

    // With Constant the stepover is a distance: planes at 0, 30, 60 and 90 fit into 0 to 100. In
    // percentage mode the start step of 12 set before no longer counts.
    drive->setStepoverType(Drive::StepoverType::Constant);
    drive->setStepover(30);
    range->setUsePercentageMode(true);
    range->setStartStepPer(0);
    range->setEndStepPer(1);
    ASSERT_TRUE(model.generate());
    ASSERT_EQ(model.getSectionPositions().size(), 4u);
    EXPECT_NEAR(model.getSectionPositions().front(), 0, 1e-5) << "from the box's minimum";

    // Top and front meet at their common edge: each plane before the hole
    // gives one wire.
    pick(model, {top});
    // The fractions make the range 5 to 30, with planes at 5, 15 and 25, since 35 is past the end.
    // The hole begins at X = 40, so the top is crossed in one piece: 60 over the top plus 20 down
    // the front make 80.
    range->setStartStepPer(0.05);
    range->setEndStepPer(0.3);
    drive->setStepover(10);
    ASSERT_TRUE(model.generate());
    ASSERT_EQ(model.curveCount(), 3);
    for (const TopoDS_Wire& curve : model.getSectionCurves())
        EXPECT_NEAR(wireLength(curve), 80, 1e-4);
    const auto shapes = model.createMfgShapes();
    ASSERT_EQ(shapes.size(), 3u);
    const auto* edges = dynamic_cast<const vtl::task::EdgeMfgShape*>(shapes.front().get());
    ASSERT_NE(edges, nullptr);
    EXPECT_EQ(edges->getMfgVectors().size(), 2u) << "one vector set per section edge";
}

TEST_F(Sections, CurvesAreTrimmedAndAlternateForZigZag)
{
    MultipleFacesSectionCurveMfgModel model;
    pick(model, {top, front});
    model.getDriveSettingsModel()->setStepover(10);
    // Outside percentage mode the end step is measured back from the far side: 100 - 75 = 25, so
    // planes stand at 5, 15 and 25. The cuts shorten a curve at its two ends: 80 - 10 - 5 = 65.
    model.getMachiningRangeModel()->setStartStep(5);
    model.getMachiningRangeModel()->setEndStep(75);
    model.getMachiningRangeModel()->setStartCut(10);
    model.getMachiningRangeModel()->setEndCut(5);
    ASSERT_TRUE(model.generate());
    ASSERT_EQ(model.curveCount(), 3);
    for (const TopoDS_Wire& curve : model.getSectionCurves())
        EXPECT_NEAR(wireLength(curve), 65, 1e-4);
    std::vector<gp_Dir> zig;
    for (const TopoDS_Wire& curve : model.getSectionCurves())
        zig.push_back(firstTangent(curve));
    EXPECT_TRUE(zig[0].IsEqual(zig[1], 1e-6) && zig[1].IsEqual(zig[2], 1e-6)) << "one travel direction";

    // Cuts of 60 + 30 = 90 exceed the length of 80, so neither is applied.
    model.getMachiningRangeModel()->setStartCut(60);
    model.getMachiningRangeModel()->setEndCut(30);
    ASSERT_TRUE(model.generate());
    EXPECT_NEAR(wireLength(model.getSectionCurves().front()), 80, 1e-4) << "a trim past the end leaves it whole";

    // Zig-zag turns the second curve through the wire's orientation flag, which code that follows
    // these wires has to respect.
    model.getDriveSettingsModel()->setMotionPattern(Drive::MotionPattern::ZigZag);
    EXPECT_TRUE(model.getIsZigZag());
    ASSERT_TRUE(model.generate());
    const auto& curves = model.getSectionCurves();
    EXPECT_EQ(curves[0].Orientation(), TopAbs_FORWARD);
    EXPECT_EQ(curves[1].Orientation(), TopAbs_REVERSED);
    EXPECT_EQ(curves[2].Orientation(), TopAbs_FORWARD);
}

TEST_F(Sections, OppositeCurvesOnOneSurfaceAreTurnedToTheFirstOnesWay)
{
    const opencascade::handle<Geom_Plane> plane = new Geom_Plane(gp_Pln());
    const opencascade::handle<Geom_Plane> other = new Geom_Plane(gp_Pln(gp_Pnt(0, 0, 5), gp_Dir(0, 0, 1)));
    // An edge made from a 2D line on a surface has no 3D curve until BuildCurves3d adds one;
    // afterwards it carries both.
    auto segment = [](const opencascade::handle<Geom_Plane>& on, double x0, double y0, double x1, double y1) {
        const auto line = GCE2d_MakeSegment(gp_Pnt2d(x0, y0), gp_Pnt2d(x1, y1)).Value();
        const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(line, on).Edge();
        BRepLib::BuildCurves3d(edge);
        return BRepBuilderAPI_MakeWire(edge).Wire();
    };
    // The lines run +X, -X, +X on the first plane and -X on the second. The third is the telling
    // one: judged against the second as built, it would be reversed too.
    std::vector<TopoDS_Wire> curves = {segment(plane, 0, 0, 10, 0), segment(plane, 10, 5, 0, 5),
                                       segment(plane, 0, 10, 10, 10), segment(other, 10, 15, 0, 15)};
    MultipleFacesSectionCurveMfgModel::AlignDirections(curves);
    EXPECT_EQ(curves[0].Orientation(), TopAbs_FORWARD);
    EXPECT_EQ(curves[1].Orientation(), TopAbs_REVERSED) << "pointed back";
    EXPECT_EQ(curves[2].Orientation(), TopAbs_FORWARD) << "already the way of the turned one before";
    EXPECT_EQ(curves[3].Orientation(), TopAbs_FORWARD) << "another surface: left as it is";
    EXPECT_TRUE(firstTangent(curves[1]).IsEqual(gp_Dir(1, 0, 0), 1e-9));
}

TEST_F(Sections, TwoLoopsInOnePlaneReportOnceAndGiveNothing)
{
    processtest::ReportedEvents events;
    MultipleFacesSectionCurveMfgModel model;
    pick(model, {top});
    model.setSectionDirection(Axis::Y);
    // Y runs from 0 to 60, so the three planes lie at 5, 30 and 55. The hole covers Y 20 to 40, so
    // the plane at 30 leaves two separate pieces, X 0 to 40 and 60 to 100.
    model.getDriveSettingsModel()->setStepoverType(Drive::StepoverType::Number);
    model.getDriveSettingsModel()->setStepover(3);
    model.getMachiningRangeModel()->setStartStep(5);
    model.getMachiningRangeModel()->setEndStep(5);
    QSignalSpy warning(&model, &MultipleFacesSectionCurveMfgModel::warningTextChanged);
    // Generates on its own, without a generate() call. The one bad plane empties the whole result,
    // although those at 5 and 55 miss the hole.
    EXPECT_TRUE(model.createMfgShapes().empty());
    EXPECT_EQ(events.ids, (std::vector<std::string>{"60001"}));
    EXPECT_TRUE(model.getSectionCurves().empty());
    EXPECT_FALSE(model.getWarningText().isEmpty());
    EXPECT_EQ(warning.count(), 1);

    previews.calls.clear();
    model.preview();
    EXPECT_EQ(previews.calls, (std::vector<std::string>{"remove previews"})) << "no preview";

    // The one plane now lies at 5 and misses the hole; preview() generates anew from the changed
    // setting.
    model.getDriveSettingsModel()->setStepover(1);
    model.preview();
    EXPECT_EQ(previews.calls.back(), "preview 1 wires");
    EXPECT_TRUE(model.getWarningText().isEmpty()) << "cleared by a generation that works";
}

TEST_F(Sections, StepoversThatDoNotAdvanceAreRefused)
{
    // Zero or a negative distance makes no way towards the end of the range. Infinity would pass a
    // test for being positive, and NaN makes ordered comparisons false, so a check has to ask for
    // a finite value too.
    const std::pair<Drive::StepoverType, double> cases[] = {
        {Drive::StepoverType::Constant, 0.0},
        {Drive::StepoverType::Adaptive, -3.0},
        {Drive::StepoverType::Constant, std::numeric_limits<double>::infinity()},
        {Drive::StepoverType::Number, std::numeric_limits<double>::quiet_NaN()},
    };
    MultipleFacesSectionCurveMfgModel model;
    pick(model, {top});
    for (const auto& [type, stepover] : cases) {
        SCOPED_TRACE(stepover);
        model.getDriveSettingsModel()->setStepoverType(type);
        model.getDriveSettingsModel()->setStepover(stepover);
        EXPECT_FALSE(model.generate());
        EXPECT_TRUE(model.createMfgShapes().empty());
        EXPECT_FALSE(model.getWarningText().isEmpty());
    }
}

TEST_F(Sections, SwitchingTheAxisWaitsForPreviewAndLoadingRestoresTheSettings)
{
    MultipleFacesSectionCurveMfgModel saved;
    QSignalSpy enabled(&saved, &MultipleFacesSectionCurveMfgModel::generateEnabledChanged);
    EXPECT_FALSE(saved.isGenerateEnabled());
    pick(saved, {top, front});
    EXPECT_TRUE(saved.isGenerateEnabled());
    // Going from false to true, a signal sent only on change would give an odd count. Two signals
    // for two added faces mean that listeners can hear it with the value unchanged.
    EXPECT_EQ(enabled.count(), 2);
    previews.calls.clear();
    saved.setSectionDirection(Axis::Z);
    EXPECT_TRUE(previews.calls.empty());
    EXPECT_EQ(saved.curveCount(), 0);

    auto* range = saved.getMachiningRangeModel();
    range->setUsePercentageMode(true);
    range->setStartCutPer(0.1);
    range->setEndCutPer(0.9);
    range->setStartStepPer(0.2);
    range->setEndStepPer(0.7);
    saved.getDriveSettingsModel()->setMotionPattern(Drive::MotionPattern::ZigZag);
    const auto params = saved.createProcessParams();
    const unsigned id = store(params.get());
    const auto stored = sdf::SdfManager::Get<sdf::SdfObject>(id)->getElement()->get("process_multifacessection");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->asString("section_direction"), "Z");

    MultipleFacesSectionCurveMfgModel loaded;
    previews.calls.clear();
    loaded.setOperationId(id, true);
    EXPECT_TRUE(previews.calls.empty()) << "loading draws nothing";
    EXPECT_EQ(loaded.getFacesModel()->getFaces(), saved.getFacesModel()->getFaces());
    EXPECT_EQ(loaded.getSectionDirection(), Axis::Z);
    EXPECT_TRUE(loaded.getMachiningRangeModel()->usePercentageMode());
    // The fractions are compared exactly: a detour through float would turn 0.1 into about
    // 0.1000000015 and fail.
    EXPECT_EQ(loaded.getMachiningRangeModel()->startCutPer(), 0.1);
    EXPECT_EQ(loaded.getMachiningRangeModel()->endCutPer(), 0.9);
    EXPECT_EQ(loaded.getMachiningRangeModel()->startStepPer(), 0.2);
    EXPECT_EQ(loaded.getMachiningRangeModel()->endStepPer(), 0.7);
    EXPECT_TRUE(loaded.getIsZigZag());

    auto wrong = saved.createProcessParams();
    dynamic_cast<vtl::task::MultiFacesSectionParams&>(*wrong).sectionDirection = "W";
    MultipleFacesSectionCurveMfgModel refused;
    // The record holds valid faces but a letter that names no axis. Picked faces would enable
    // generating, so the disabled state afterwards shows that a refused load leaves none in the
    // model.
    EXPECT_THROW(refused.setOperationId(store(wrong.get()), true), std::runtime_error);
    EXPECT_FALSE(refused.isGenerateEnabled());
}

} // namespace
