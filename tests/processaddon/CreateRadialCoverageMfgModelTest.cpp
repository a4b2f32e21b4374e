// Radial coverage: picking the base face, what enables generation, the
// generator's two modes and the stored record.
#include "ModelSupport.h"

#include "plugins/process/model/CreateRadialCoverageMfgModel.h"

#include <QSignalSpy>

#include <BRepAdaptor_Curve.hxx>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using plugin::process::CreateRadialCoverageMfgModel;
using Guideline = CreateRadialCoverageMfgModel::GuidelineType;
using StepoverType = vtl::gui::DriveSettingsModel::StepoverType;

using RadialCoverage = processtest::HoledBlockTest;

// With the stepover type Number the stepover is a count of curves, so 8 gives eight edges. With
// the other types it is a spacing, and the test asks only that some edges result.
TEST_F(RadialCoverage, EightEdgesRunOutFromTheHoleByCountAndSpacingUsesTheOtherCall)
{
    // Face index 0 stands for a face that was not found, and the rest would mean nothing without
    // both faces.
    ASSERT_TRUE(top && front);
    CreateRadialCoverageMfgModel model;
    model.baseFaceClicked(bodyId, top);
    EXPECT_EQ(model.getBaseFaceName(), QStringLiteral("Plate - Face(%1)").arg(top));
    auto* drive = model.getDriveSettingsModel();
    EXPECT_EQ(drive->getStepoverType(), StepoverType::Adaptive);
    drive->setStepoverType(StepoverType::Number);
    drive->setStepover(8);
    const auto shapes = model.createMfgShapes();
    // Tells which mode the last generation took, so it is read after createMfgShapes() and,
    // further down, after preview().
    EXPECT_TRUE(model.usedCountMode());
    ASSERT_EQ(model.getRadialEdges().size(), 8u);
    EXPECT_EQ(shapes.size(), 8u);
    for (const TopoDS_Edge& edge : model.getRadialEdges()) {
        const BRepAdaptor_Curve curve(edge);
        const gp_Pnt a = curve.Value(curve.FirstParameter()), b = curve.Value(curve.LastParameter());
        // The direction of an edge is not fixed, so the distance from the hole's axis at (50, 30)
        // is taken at both ends and the smaller one counts. An end at (60, 30) gives hypot(10, 0)
        // = 10, the hole's radius.
        const double inner = std::min(std::hypot(a.X() - 50, a.Y() - 30), std::hypot(b.X() - 50, b.Y() - 30));
        EXPECT_NEAR(inner, 10.0, 1e-3) << "one end on the hole";
        EXPECT_NEAR(a.Z(), 20.0, 1e-6);
        EXPECT_NEAR(b.Z(), 20.0, 1e-6);
    }

    // In the second round the stepover is set to the 5 it already has, so only the type differs.
    // The edges held from the first preview must be gone all the same.
    for (const StepoverType type : {StepoverType::Constant, StepoverType::Adaptive}) {
        drive->setStepoverType(type);
        drive->setStepover(5);
        EXPECT_EQ(model.getRadialCurveCount(), 0u) << "a drive change clears the held edges";
        model.preview();
        EXPECT_FALSE(model.usedCountMode());
        EXPECT_GT(model.getRadialCurveCount(), 0u);
    }
}

TEST_F(RadialCoverage, TheBaseFaceIsDroppedByASecondClickAndNeverASideFace)
{
    CreateRadialCoverageMfgModel model;
    QSignalSpy name(&model, &CreateRadialCoverageMfgModel::baseFaceNameChanged);
    model.baseFaceClicked(bodyId, top);
    EXPECT_TRUE(model.isGenerateEnabled());
    model.preview();
    EXPECT_GT(model.getRadialCurveCount(), 0u);
    // Clicking the chosen face again takes the choice back, and the previewed edges go with it
    // because they belonged to that face.
    model.baseFaceClicked(bodyId, top);
    EXPECT_TRUE(model.getBaseFaceName().isEmpty());
    EXPECT_EQ(model.getRadialCurveCount(), 0u);
    EXPECT_FALSE(model.isGenerateEnabled());
    EXPECT_GT(name.count(), 0);

    model.baseFaceClicked(bodyId, top);
    model.getSideFaceSelectionModel()->addFace(bodyId, front);
    // Empties the record, so the checks below see only the scene calls made by the next click.
    scene.calls.clear();
    model.baseFaceClicked(bodyId, front);
    // A body id of 0 means no base face. The click does not take the side face as the new base,
    // and it also drops the top face chosen before.
    EXPECT_EQ(model.getBaseFace().bodyId, 0u) << "a side face drops the base face";
    EXPECT_TRUE(model.getBaseFaceName().isEmpty());
    // Only the base face loses its highlight; the side face keeps its own.
    EXPECT_NE(std::find(scene.calls.begin(), scene.calls.end(),
                        "clear " + std::to_string(bodyId) + ":" + std::to_string(top)),
              scene.calls.end());
    EXPECT_EQ(std::find(scene.calls.begin(), scene.calls.end(), "clear faces"), scene.calls.end());
}

// Changing the guideline type neither clears the edges nor announces generateEnabledChanged. A
// caller that changes it has to call clearRadialEdges() itself.
TEST_F(RadialCoverage, IntersectionEdgesNeedSideFacesAndTheGuidelineChangeKeepsHeldEdges)
{
    CreateRadialCoverageMfgModel model;
    model.baseFaceClicked(bodyId, top);
    model.preview();
    const unsigned held = model.getRadialCurveCount();
    ASSERT_GT(held, 0u);
    // The page reads the choice from its own list and clears the edges
    // itself, which tells Generate to look again.
    QSignalSpy enabled(&model, &CreateRadialCoverageMfgModel::generateEnabledChanged);
    model.setGuidelineType(Guideline::IntersectionEdges);
    EXPECT_EQ(enabled.count(), 0);
    EXPECT_EQ(model.getRadialCurveCount(), held) << "the page clears them itself";
    // The guideline type is missing from this list, so the page cannot bind to it as a property.
    // The lists are compared whole, so adding, removing or reordering a property or signal fails
    // here.
    EXPECT_EQ(processtest::OwnProperties(model),
              (std::vector<std::string>{"baseFaceName", "radialCurveCount", "sideFaceSelectionModel",
                                        "machiningRangeModel", "driveSettingsModel", "reverseDir", "reverseOrder"}));
    EXPECT_EQ(processtest::OwnSignals(model),
              (std::vector<std::string>{"baseFaceNameChanged()", "radialEdgeCountChanged()",
                                        "sideFaceSelectionModelChanged()", "machiningRangeModelChanged()",
                                        "driveSettingsModelChanged()", "reverseDirectionChanged()",
                                        "reverseOrderChanged()"}));
    model.clearRadialEdges();
    // Intersection edges come from side faces, and none is chosen yet.
    EXPECT_FALSE(model.isGenerateEnabled());
    model.getSideFaceSelectionModel()->addFace(bodyId, front);
    // Adding a side face enables generation but builds no edges by itself.
    EXPECT_EQ(model.getRadialCurveCount(), 0u);
    EXPECT_TRUE(model.isGenerateEnabled());
}

// The front face is accepted as base and gets its name, but the default guideline needs a hole to
// start from. Generation stays off, and the hint names the face and the reason.
TEST_F(RadialCoverage, AFaceWithoutAHoleGivesNoInnerBoundaryAndSaysSo)
{
    CreateRadialCoverageMfgModel model;
    model.baseFaceClicked(bodyId, front);
    ASSERT_FALSE(model.getBaseFaceName().isEmpty());
    EXPECT_FALSE(model.isGenerateEnabled());
    EXPECT_TRUE(model.generateHint().contains(QStringLiteral("no inner boundary")))
        << model.generateHint().toStdString();
    EXPECT_TRUE(model.generateHint().contains(model.getBaseFaceName()));

    // Round the hole of the top face, and along side faces of the front
    // one, the choice can make curves.
    model.setGuidelineType(Guideline::IntersectionEdges);
    model.getSideFaceSelectionModel()->addFace(bodyId, top);
    EXPECT_TRUE(model.isGenerateEnabled());
    EXPECT_TRUE(model.generateHint().isEmpty());
    model.setGuidelineType(Guideline::InnerBoundary);
    // The top face is still a side face here. Without this clear the next click would drop the
    // base face instead of choosing the top.
    model.getSideFaceSelectionModel()->clear();
    model.baseFaceClicked(bodyId, top);
    EXPECT_TRUE(model.isGenerateEnabled());
}

TEST_F(RadialCoverage, ReloadingKeepsTheGuidelineTypeAndSideFaces)
{
    // Declared outside the block so that it outlives the source model. Whatever the second model
    // shows must then have come from the record.
    std::unique_ptr<vtl::task::ProcessParams> record;
    {
        CreateRadialCoverageMfgModel source;
        source.getSideFaceSelectionModel()->addFace(bodyId, front);
        source.setGuidelineType(Guideline::IntersectionEdges);
        source.baseFaceClicked(bodyId, top);
        source.writeReverseOrder(true);
        source.getDriveSettingsModel()->setStepoverType(StepoverType::Number);
        source.getDriveSettingsModel()->setStepover(6);
        record = source.createProcessParams();
    }
    const unsigned id = store(record.get());
    CreateRadialCoverageMfgModel model;
    model.setOperationId(id, true);
    EXPECT_EQ(model.getGuidelineType(), Guideline::IntersectionEdges);
    ASSERT_EQ(model.getSideFaceSelectionModel()->getFaces().size(), 1u);
    EXPECT_EQ(model.getSideFaceSelectionModel()->getFaces()[0].faceIndex, front);
    EXPECT_EQ(model.getBaseFace().faceIndex, top);
    EXPECT_TRUE(model.getReverseOrder());
    // Only the order was reversed before saving, so a load that mixed up the two flags would show
    // here.
    EXPECT_FALSE(model.getReverseDirection());
    EXPECT_EQ(model.getDriveSettingsModel()->getStepoverType(), StepoverType::Number);
    EXPECT_DOUBLE_EQ(model.getDriveSettingsModel()->getStepover(), 6);
    // The load alone restores enough to generate, without a further click.
    EXPECT_TRUE(model.isGenerateEnabled());
}

// A stored drive name that names no enumerator fails the load at its own
// step: what the load set before it stays set.
TEST_F(RadialCoverage, AnUnknownStoredDriveNameFailsAtItsStepAfterTheEarlierOnes)
{
    struct Case
    {
        const char* stepoverType;
        const char* motionPattern;
        StepoverType typeLoaded;
        double stepoverLoaded;
    };
    // In the first case the type fails, so it stays Adaptive and the stepover keeps 10 instead of
    // the record's 6. In the second, Number and 6 are loaded before the motion pattern fails. This
    // fixes the order: type, stepover, motion pattern.
    for (const Case& c : {Case{"Bogus", "Zig", StepoverType::Adaptive, 10.0}, Case{"Number", "Bogus", StepoverType::Number, 6}}) {
        SCOPED_TRACE(std::string(c.stepoverType) + " / " + c.motionPattern);
        vtl::task::RadialCoverageParams record;
        record.face = {bodyId, top};
        record.guidelineType = "InnerBoundary";
        record.reverseOrder = true;
        record.startCut = 2;
        record.stepoverType = c.stepoverType;
        record.stepover = 6;
        record.motionPattern = c.motionPattern;
        const unsigned id = store(&record);
        // A new model for each case, since a failed load leaves its earlier values behind.
        CreateRadialCoverageMfgModel model;
        EXPECT_ANY_THROW(model.setOperationId(id, true));
        // Face, reverse order and start cut are read before the drive settings, so they hold the
        // record's values in both cases.
        EXPECT_EQ(model.getBaseFace().faceIndex, top);
        EXPECT_TRUE(model.getReverseOrder());
        EXPECT_DOUBLE_EQ(model.getMachiningRangeModel()->startCut(), 2);
        EXPECT_EQ(model.getDriveSettingsModel()->getStepoverType(), c.typeLoaded);
        EXPECT_DOUBLE_EQ(model.getDriveSettingsModel()->getStepover(), c.stepoverLoaded);
    }
}

} // namespace
