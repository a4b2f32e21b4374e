// The additive operation models: the build body picked from the tree, the
// thin wall's enabling and its same-body rule, and the layered kind's
// validation, infill codes and stored record.
#include "ModelSupport.h"

#include "plugins/process/model/AdditiveMfgModels.h"
#include "plugins/process/model/LayeredAdditiveMfgModel.h"

#include "layout/Body.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "task/ProcessParams.h"

#include <QSignalSpy>

#include <BRepPrimAPI_MakeBox.hxx>

#include <cmath>
#include <limits>

namespace additivemodels {

using plugin::process::AdditiveShellMfgModel;
using plugin::process::AdditiveThinWallMfgModel;
using plugin::process::LayeredAdditiveMfgModel;

// Two boxes, each a body of the part "Plate".
class Additive : public processtest::ModelTest
{
protected:
    // The body runs after the members are built, so the part and its two bodies exist before the
    // scene is asked to show them.
    Additive()
    {
        scene.showSolid(bodyId);
        scene.showSolid(otherBodyId);
    }

    // The ids must stay declared above part: members are initialized in declaration order, and
    // part's initializer reads all three.
    const unsigned partId = next();
    const unsigned bodyId = next();
    const unsigned otherBodyId = next();
    geompick::TestPart part{partId,
                            "Plate",
                            {{bodyId, BRepPrimAPI_MakeBox(100, 60, 20).Shape()},
                             {otherBodyId, BRepPrimAPI_MakeBox(gp_Pnt(200, 0, 0), 10, 10, 10).Shape()}}};
};

// The two spies are never reset, so each count below is a running total since the model was made.
// That is how a pick that does nothing shows: both totals stay where they were.
TEST_F(Additive, TheBuildBodyIsTakenOnlyFromOneSelectedBody)
{
    LayeredAdditiveMfgModel model;
    EXPECT_FALSE(model.isGenerateEnabled());
    QSignalSpy name(&model, &LayeredAdditiveMfgModel::buildBodyNameChanged);
    QSignalSpy enabled(&model, &LayeredAdditiveMfgModel::generateEnabledChanged);

    model.pickFromTree({bodyId});
    EXPECT_EQ(model.getBuildBodyName(), QStringLiteral("Body_%1").arg(bodyId));
    EXPECT_TRUE(model.isGenerateEnabled());
    EXPECT_EQ(name.count(), 1);
    EXPECT_EQ(enabled.count(), 1);

    // A part is no body: the body stays, the page is told to look again.
    model.pickFromTree({partId});
    EXPECT_EQ(model.getBuildBodyId(), bodyId);
    EXPECT_EQ(name.count(), 1);
    EXPECT_EQ(enabled.count(), 2);

    // The same body again, and two items, do nothing.
    model.pickFromTree({bodyId});
    // The other body comes first in this list, so a model that took the first of several items
    // would show a changed id below.
    model.pickFromTree({otherBodyId, bodyId});
    EXPECT_EQ(name.count(), 1);
    EXPECT_EQ(enabled.count(), 2);
    EXPECT_EQ(model.getBuildBodyId(), bodyId);

    model.clearBuildBody();
    EXPECT_FALSE(model.isGenerateEnabled());
    EXPECT_TRUE(model.getBuildBodyName().isEmpty());
}

TEST_F(Additive, KindsWithoutPathsAndMeshBodiesKeepGenerateOffAndSayWhy)
{
    // The shell and the thin wall make no paths: Generate is off from the
    // start, with or without inputs.
    AdditiveShellMfgModel shell;
    EXPECT_FALSE(shell.generateHint().isEmpty());
    shell.pickFromTree({bodyId});
    EXPECT_FALSE(shell.isGenerateEnabled());
    // A kind without paths answers with an empty shape list and a null record, even with a body
    // picked, so callers have to expect null.
    EXPECT_TRUE(shell.createMfgShapes().empty());
    EXPECT_EQ(shell.createProcessParams(), nullptr);
    AdditiveThinWallMfgModel wall;
    EXPECT_FALSE(wall.generateHint().isEmpty());
    // One bottom and two sides are what the preview asks for. Preview turns on with them while
    // Generate stays off, which shows that the two are decided separately.
    wall.getGuideFaceModel()->addFace(bodyId, 1);
    wall.getSideGuideFaceModel()->addFace(bodyId, 3);
    wall.getSideGuideFaceModel()->addFace(bodyId, 4);
    EXPECT_TRUE(wall.isPreviewEnabled());
    EXPECT_FALSE(wall.isGenerateEnabled());

    // A body read from an STL file has triangles only.
    sdf::SdfManager::Get<vtl::layout::Body>(otherBodyId)
        ->getElement()
        ->touch("geometry")
        ->Set("file_type", std::string("stl"));
    // The part is built from a box for this body too; what changed is the file type recorded in
    // its element, and that alone makes the model treat the body as a mesh.
    LayeredAdditiveMfgModel layered;
    layered.pickFromTree({otherBodyId});
    EXPECT_EQ(layered.getBuildBodyId(), otherBodyId);
    EXPECT_FALSE(layered.isGenerateEnabled());
    // The sentence names the part, "Plate", and not the body that was picked. Only its beginning
    // is compared, so the text may go on.
    EXPECT_TRUE(layered.getBuildBodyProblem().startsWith(
        QStringLiteral("Plate is a mesh read from STL and has no CAD faces")))
        << layered.getBuildBodyProblem().toStdString();
    // The problem doubles as the reason shown for Generate being off, so the two texts have to
    // stay the same.
    EXPECT_EQ(layered.generateHint(), layered.getBuildBodyProblem());
    // Picking a CAD body afterwards must drop the problem as well as turn Generate on; a leftover
    // text would contradict the button.
    layered.pickFromTree({bodyId});
    EXPECT_TRUE(layered.isGenerateEnabled());
    EXPECT_TRUE(layered.getBuildBodyProblem().isEmpty());
}

TEST_F(Additive, LayerThicknessSignalsOnlyAChange)
{
    AdditiveShellMfgModel model;
    QSignalSpy changed(&model, &AdditiveShellMfgModel::layerThicknessChanged);
    // No signal comes because a new shell model already holds 1.0. A different starting value
    // would break this count.
    model.setLayerThickness(1.0);
    EXPECT_EQ(changed.count(), 0);
    model.setLayerThickness(std::nan(""));
    // NaN compares unequal even to itself, so the second identical write still counts as a change
    // and signals again.
    model.setLayerThickness(std::nan(""));
    EXPECT_EQ(changed.count(), 2) << "NaN differs from everything";
}

TEST_F(Additive, ThinWallNeedsOneBottomTwoSidesAndAFiniteThickness)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Row
    {
        unsigned bottoms, sides;
        double thickness;
        bool enabled;
    };
    // The first row is the only one that passes. Each row after it breaks a single condition: the
    // number of sides, the number of bottoms, or a thickness that is infinite, NaN or zero.
    const Row rows[] = {{1, 2, 1.0, true}, {1, 3, 1.0, false}, {2, 2, 1.0, false}, {0, 2, 1.0, false},
                        {1, 2, inf, false}, {1, 2, std::nan(""), false}, {1, 2, 0.0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.bottoms << " bottoms, " << row.sides << " sides, " << row.thickness);
        // A new model for each row keeps the faces of earlier rows from adding to the counts.
        AdditiveThinWallMfgModel model;
        // Bottoms take faces 1 and up, sides faces 3 and up. With at most two bottoms (1, 2) and
        // three sides (3, 4, 5) no face is used twice, and all lie within a box's six.
        for (unsigned k = 0; k < row.bottoms; ++k)
            model.getGuideFaceModel()->addFace(bodyId, 1 + k);
        for (unsigned k = 0; k < row.sides; ++k)
            model.getSideGuideFaceModel()->addFace(bodyId, 3 + k);
        model.setLayerThickness(row.thickness);
        EXPECT_EQ(model.isPreviewEnabled(), row.enabled);
    }
}

TEST_F(Additive, ThinWallFacesOfTwoBodiesAreRefusedInWords)
{
    AdditiveThinWallMfgModel model;
    model.getGuideFaceModel()->addFace(bodyId, 1);
    model.getSideGuideFaceModel()->addFace(bodyId, 3);
    model.getSideGuideFaceModel()->addFace(otherBodyId, 4);
    // Enabling looks at the number of faces and the thickness, not at the bodies, so this mix gets
    // through and the refusal comes from preview() itself.
    ASSERT_TRUE(model.isPreviewEnabled());
    model.preview();
    EXPECT_EQ(model.getWarningText(), QStringLiteral("Mid-surface preview failed: Bottom and side guide faces must "
                                                     "belong to the same body."));
    EXPECT_TRUE(model.createMfgShapes().empty());
    // The reason is the same as in the preview's warning; only the words before the colon differ.
    EXPECT_EQ(model.nothingGeneratedText(), QStringLiteral("The thin wall could not be generated: Bottom and side "
                                                           "guide faces must belong to the same body."))
        << "Generate tells the user why it made nothing";

    // Changing a side face tells the page first, then clears the warning.
    std::vector<std::string> order;
    QObject::connect(&model, &AdditiveThinWallMfgModel::generateEnabledChanged, [&] { order.push_back("enabled"); });
    QObject::connect(&model, &AdditiveThinWallMfgModel::warningTextChanged, [&] { order.push_back("warning"); });
    // The side faces are numbers 3 and 4, so the 1 is a place in the list and not a face number.
    model.getSideGuideFaceModel()->removeFace(1);
    // The order is part of the contract: a page reacting to "enabled" still finds the old warning
    // in place, which is cleared right after.
    EXPECT_EQ(order, (std::vector<std::string>{"enabled", "warning"}));
    EXPECT_TRUE(model.getWarningText().isEmpty());
}

TEST_F(Additive, LayeredValidationTable)
{
    // validitySignals is the number of validityChanged signals expected from one checkInputs call,
    // not from the setters before it.
    struct Row
    {
        double wall, offset;
        bool wallValid, offsetValid;
        int validitySignals;
    };
    // The boundary both ways, with widths whose sum is not exact in doubles.
    const Row rows[] = {{0, 0.1, false, true, 1},      {0.5, 0.6, true, true, 0},  {0.5, 0.59, true, false, 1},
                        {0.2, 0.3, true, true, 0},     {0.2, 0.29, true, false, 1}, {0.7, 0.8, true, true, 0},
                        {0.1, 0.2, true, true, 0}};
    // The rule is an offset of at least the wall width plus 0.1, so 0.5 takes 0.6 and refuses
    // 0.59. In doubles 0.2 + 0.1 comes out slightly above 0.3, and a bare comparison would refuse
    // the row 0.2 and 0.3; the check therefore needs a small tolerance. A wall of 0 fails by
    // itself, while its offset of 0.1 counts as valid.
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "wall " << row.wall << ", offset " << row.offset);
        LayeredAdditiveMfgModel model;
        model.setWallWidth(row.wall);
        model.setContainmentOffset(row.offset);
        // The event recorder and both spies start after the widths are written, so what the
        // setters send is not counted.
        processtest::ReportedEvents events;
        QSignalSpy validity(&model, &LayeredAdditiveMfgModel::validityChanged);
        QSignalSpy warning(&model, &LayeredAdditiveMfgModel::warningTextChanged);
        const bool passes = row.wallValid && row.offsetValid;
        EXPECT_EQ(model.checkInputs(), passes);
        EXPECT_EQ(model.isWallWidthValid(), row.wallValid);
        EXPECT_EQ(model.isContainmentOffsetValid(), row.offsetValid);
        // Each failing row has one bad width, so one flag flips and one signal is sent; the
        // passing rows flip none.
        EXPECT_EQ(validity.count(), row.validitySignals);
        EXPECT_EQ(model.getWarningText().isEmpty(), passes);
        EXPECT_EQ(warning.count(), passes ? 0 : 1);
        EXPECT_EQ(events.ids, passes ? std::vector<std::string>{} : std::vector<std::string>{"11001"});
        // No build body is picked in any row, so the list is empty even where the widths pass.
        EXPECT_EQ(model.createMfgShapes().empty(), true);
    }
}

TEST_F(Additive, WritingAWidthClearsTheWarningAndResetsTheFlags)
{
    LayeredAdditiveMfgModel model;
    // The widths of a new model fail the check. This sets up the warning and the flags that the
    // first write below has to clear.
    ASSERT_FALSE(model.checkInputs());
    std::vector<std::string> order;
    QObject::connect(&model, &LayeredAdditiveMfgModel::warningTextChanged, [&] { order.push_back("warning"); });
    QObject::connect(&model, &LayeredAdditiveMfgModel::validityChanged, [&] { order.push_back("validity"); });
    QObject::connect(&model, &LayeredAdditiveMfgModel::wallWidthChanged, [&] { order.push_back("wall"); });
    model.setWallWidth(0.5);
    model.setWallWidth(0.5);
    // The first write sends all three signals. The second one writes the same value and finds no
    // warning or flag to clear, yet still sends wallWidthChanged: this setter does not hold back
    // equal values.
    EXPECT_EQ(order, (std::vector<std::string>{"warning", "validity", "wall", "wall"}));
    EXPECT_TRUE(model.isWallWidthValid());

    // A failing check repeated reports each time.
    processtest::ReportedEvents events;
    // With the wall at 0.5 the smallest offset allowed is 0.6, so 0.2 fails. The second check
    // finds the same state and still reports, hence two events.
    model.setContainmentOffset(0.2);
    EXPECT_FALSE(model.checkInputs());
    EXPECT_FALSE(model.checkInputs());
    EXPECT_EQ(events.ids.size(), 2u);
}

TEST_F(Additive, NoFillIsStoredAsCodeFiveAndUnknownCodesKeepThePattern)
{
    LayeredAdditiveMfgModel source;
    source.pickFromTree({bodyId});
    source.getGuideFaceModel()->addFace(bodyId, 2);
    source.setWallWidth(0.5);
    source.setContainmentOffset(0.6);
    source.setLayerThickness(2);
    source.setPathStepover(0.75);
    source.setChainSegments(true);
    source.setInfillPattern(LayeredAdditiveMfgModel::NoFill);
    auto record = source.createProcessParams();
    // The cast pointer only borrows from record, which has to live until the end: the test changes
    // the same object further down and stores it a second time.
    auto* params = dynamic_cast<vtl::task::LayeredAdditiveParams*>(record.get());
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->infillPattern, 5);
    EXPECT_EQ(params->guideFace.faceIndex, 2u);

    LayeredAdditiveMfgModel model;
    QSignalSpy infill(&model, &LayeredAdditiveMfgModel::infillPatternChanged);
    // The second model is loaded from the stored record, and each value set on the source is then
    // compared with what arrived.
    model.setOperationId(store(params), true);
    EXPECT_EQ(model.getInfillPattern(), LayeredAdditiveMfgModel::NoFill);
    EXPECT_EQ(model.getBuildBodyName(), QStringLiteral("Body_%1").arg(bodyId));
    EXPECT_DOUBLE_EQ(model.getWallWidth(), 0.5);
    EXPECT_DOUBLE_EQ(model.getContainmentOffset(), 0.6);
    EXPECT_DOUBLE_EQ(model.getLayerThickness(), 2);
    EXPECT_DOUBLE_EQ(model.getPathStepover(), 0.75);
    EXPECT_TRUE(model.getChainSegments());
    EXPECT_EQ(model.getGuideFaceModel()->getFaceNumber(), 1u);

    // Code 4 names no pattern; a record without body or guide face
    // empties both.
    EXPECT_FALSE(LayeredAdditiveMfgModel::PatternOfCode(4).has_value());
    EXPECT_EQ(LayeredAdditiveMfgModel::InfillCode(LayeredAdditiveMfgModel::NoFill), 5);
    params->infillPattern = vtl::task::LayeredAdditiveParams::Alternating;
    params->buildBodyId = 0;
    params->guideFace = {};
    // Loading the first record may already have sent signals, so the spy is emptied to count the
    // second load alone.
    infill.clear();
    // The same model is loaded again, so the body and the guide face from the first record must be
    // removed, not merely left unset. The pattern goes from NoFill to Alternating, which is one
    // change and one signal.
    model.setOperationId(store(params), true);
    EXPECT_EQ(model.getInfillPattern(), LayeredAdditiveMfgModel::Alternating);
    EXPECT_EQ(infill.count(), 1);
    EXPECT_TRUE(model.getBuildBodyName().isEmpty());
    EXPECT_EQ(model.getGuideFaceModel()->getFaceNumber(), 0u);
}

TEST_F(Additive, LayeredRefusesANonPositiveLayerThicknessBeforeTheCreatorRuns)
{
    LayeredAdditiveMfgModel model;
    model.pickFromTree({bodyId});
    model.setWallWidth(0.5);
    model.setContainmentOffset(0.6);
    // The body and both widths are valid, so the thickness of 0 is the one thing left that can
    // stop the generation. The null creator shows that it stopped before one was made.
    model.setLayerThickness(0);
    EXPECT_TRUE(model.createMfgShapes().empty());
    EXPECT_EQ(model.getCreator(), nullptr);
}

} // namespace additivemodels
