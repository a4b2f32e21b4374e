// Feature operations edited through their shape: the path is regenerated
// under ids reserved once, and undo gives back the old instructions.
#include "ProcessFixture.h"

#include "plugins/process/command/CreateCurveOperationCommand.h"
#include "plugins/process/command/EditFeatureOperationCommand.h"
#include "plugins/process/model/FeatureOperationModel.h"
#include "qmlgui/SignalAssistant.h"

#include "task/ActionInst.h"
#include "task/DataItem.h"
#include "task/EdgeMfgShape.h"
#include "task/FeatureOperation.h"
#include "task/FeatureShape.h"
#include "task/MoveInst.h"

#include <QSignalSpy>

#include <algorithm>

namespace processtest {
namespace {

using plugin::process::EditFeatureOperationCommand;
using vtl::process::TargetPose;
using vtl::task::FeatureOperation;

// Builds a circle feature through the create command, then changes it in two ways: by the edit
// command itself and by the page model. Both ways are judged by the path they leave, above all by
// the ids of its instructions. The tests share one command manager, so the constructor clears its
// history once the feature stands, and the first undo in a test then takes back an edit and not
// the creation.
class FeatureOperations : public ProcessTest
{
protected:
    FeatureOperations()
    {
        // The page test sends its signal through this global object, so one is made when none
        // exists yet. The pointer stays null when another owner already made one.
        if (!vtl::gui::SignalAssistant::Get())
            assistant = std::make_unique<vtl::gui::SignalAssistant>();
        // The circle has diameter 10, so the point 5 along x from the centre lies on it. The two
        // poses below, at x = 905 and 895, are opposite points of the same circle around x = 900.
        auto circle = std::make_shared<vtl::task::Circle>(10.0);
        circle->setCommonInfo(center, center.pos + Pos(5, 0, 0), Dir(0, 1, 0), true);
        auto edge = std::make_shared<vtl::task::EdgeMfgShape>();
        edge->setFeatureShape(circle);
        auto* command = new plugin::process::CreateCurveOperationCommand(
            0, task->getId(), {edge}, nullptr, {{TargetPose(0, turned(905, 0, 300, 180, Dir(1, 0, 0))),
                                                 TargetPose(0, turned(895, 0, 300, 180, Dir(1, 0, 0)))}},
            pathGen(), {}, {}, "", 0, 0, true);
        vtl::CommandManager::inst()->pushInternal(command);
        // The command is asked for the new operation while the history still holds it; the feature
        // is that operation's first child. The pointer stays in use across undo and redo, so an
        // edit must change this object and not put another in its place.
        feature = sdf::Get<FeatureOperation>(sdf::Get<vtl::task::Operation>(command->operationId())->getObjChildren()[0]);
        vtl::CommandManager::inst()->clear();
    }

    vtl::process::PathGenParams pathGen() const
    {
        vtl::process::PathGenParams p;
        p.speed = speed;
        p.zone = zone;
        p.tooldata = tool0;
        p.workobject = wobj1;
        return p;
    }
    std::vector<unsigned> instructionIds() const { return feature->getPath()->getObjChildren(); }
    // A circle move gives two names, the circle point before the end target, so the list can be
    // longer than the number of moves.
    std::vector<std::string> targetNames() const
    {
        std::vector<std::string> names;
        for (vtl::task::MoveInst* move : feature->getPath()->getMoveInstructions()) {
            if (move->hasCircleTarget())
                names.push_back(move->getCircleName());
            names.push_back(move->getTargetName());
        }
        return names;
    }

    const Pose center = turned(900, 0, 300, 180, Dir(1, 0, 0));
    std::unique_ptr<vtl::gui::SignalAssistant> assistant;
    FeatureOperation* feature = nullptr;
};

TEST_F(FeatureOperations, EditReservesInPathOrderAndUndoGivesBackTheOldInstructions)
{
    ASSERT_NE(feature, nullptr);
    const auto oldIds = instructionIds();
    const auto oldNames = targetNames();
    const auto oldElement = feature->getPath()->getInstruction(0)->getElement();
    const auto oldShape = feature->getFeatureShape();
    auto newShape = std::make_shared<vtl::task::Circle>(20.0);
    newShape->setCommonInfo(center, center.pos + Pos(10, 0, 0), Dir(0, 1, 0), true);
    const Pose end = turned(910, 0, 300, 180, Dir(1, 0, 0));
    const Pose via = turned(900, 10, 300, 180, Dir(1, 0, 0));
    // The ids are read before the push, which shows that building the command already reserves
    // them; redo can then use the same ones again.
    auto* command = new EditFeatureOperationCommand(feature->getId(), newShape,
                                                    {TargetPose(0, end, 2, 1), TargetPose(2, end, via)}, pathGen());
    // Action before, target, move, action after; then target, circle point, move.
    const auto& made = command->newInstructionIds();
    const auto& targets = command->newTargetIds();
    ASSERT_EQ(made.size(), 4u);
    ASSERT_EQ(targets.size(), 3u);
    // Merges both id lists in the order of the path. Drawn from 100 without gaps, the ids would be
    // made = 100, 102, 103, 106 and targets = 101, 104, 105, which merge to a rising run;
    // reserving all targets first would break it.
    const std::vector<unsigned> drawn{made[0], targets[0], made[1], made[2], targets[1], targets[2], made[3]};
    EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end()));

    Events events;
    vtl::CommandManager::inst()->pushInternal(command);
    EXPECT_EQ(feature->getFeatureShape(), newShape);
    EXPECT_EQ(instructionIds(), made);
    EXPECT_EQ(instructionTexts(*feature->getPath())[0], "wireoff");
    EXPECT_EQ(instructionTexts(*feature->getPath())[2], "wireon");
    EXPECT_TRUE(feature->getPath()->getInstruction(1)->isType(sdf::ObjectType::MoveL));
    auto* arc = dynamic_cast<vtl::task::MoveC*>(feature->getPath()->getInstruction(3));
    ASSERT_NE(arc, nullptr);
    expectPose(arc->getCircleItem()->getPose(), objectFrame().inverse() * via);
    EXPECT_EQ(arc->getTargetItemId(), targets[1]);
    const auto newNames = targetNames();
    // The path table hears of every row that goes and comes.
    const auto heard = events.take();
    for (const unsigned id : oldIds)
        EXPECT_EQ(std::count(heard.begin(), heard.end(), Events::of("instructionRemoved", id)), 1) << id;
    for (unsigned i = 0; i < made.size(); ++i)
        EXPECT_EQ(std::count(heard.begin(), heard.end(), Events::of("instructionAdded", made[i], i)), 1) << i;

    // The second round catches state that the first undo or redo used up, such as a shape or
    // element handed back and no longer held.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        undo();
        EXPECT_EQ(feature->getFeatureShape(), oldShape);
        EXPECT_EQ(instructionIds(), oldIds);
        EXPECT_EQ(targetNames(), oldNames);
        EXPECT_EQ(feature->getPath()->getInstruction(0)->getElement(), oldElement);
        for (const unsigned id : targets)
            EXPECT_FALSE(sdf::SdfManager::Exists(id)) << id;
        redo();
        EXPECT_EQ(instructionIds(), made);
        EXPECT_EQ(targetNames(), newNames);
    }
}

TEST_F(FeatureOperations, PageShowsTheShapeAndModifyRegeneratesWithNewIds)
{
    plugin::process::FeatureOperationModel page;
    QSignalSpy shapeType(&page, &plugin::process::FeatureOperationModel::shapeTypeChanged);
    QSignalSpy shown(page.centerPoseModel(), &vtl::gui::PoseEditorModel::poseChanged);
    emit vtl::gui::SignalAssistant::Get()->paneOpened({feature->getId()});
    EXPECT_EQ(page.shapeType(), QStringLiteral("circle"));
    EXPECT_EQ(shapeType.count(), 1);
    EXPECT_DOUBLE_EQ(page.diameter(), 10.0);
    EXPECT_DOUBLE_EQ(page.longEdge(), 0.0);

    // The feature's own frame shows its centre as the identity; the centre stays.
    page.referenceFrameModel()->setProperty("referenceFrame", int(vtl::gui::SelectReferenceFrameModel::Local));
    ASSERT_FALSE(shown.isEmpty());
    const auto last = shown.takeLast();
    EXPECT_NEAR(last.at(0).value<QVector3D>().length(), 0.0, 1e-4);
    // A quaternion and its negative are the same rotation, so the scalar may be 1 or -1.
    EXPECT_NEAR(std::abs(last.at(1).value<QQuaternion>().scalar()), 1.0, 1e-6);
    expectPose(feature->getFeatureShape()->center(), center);

    // Unchanged values still regenerate the path, under new ids.
    const auto oldIds = instructionIds();
    // In the local frame chosen above, zero position and identity rotation mean the centre as it
    // is, so the shape stays while the path is made anew.
    page.apply(QVector3D(0, 0, 0), QQuaternion(1, 0, 0, 0));
    const auto newIds = instructionIds();
    ASSERT_FALSE(newIds.empty());
    for (const unsigned id : newIds)
        EXPECT_EQ(std::count(oldIds.begin(), oldIds.end(), id), 0) << id;
    expectPose(feature->getFeatureShape()->center(), center);
    EXPECT_DOUBLE_EQ(dynamic_cast<const vtl::task::Circle&>(*feature->getFeatureShape()).diameter(), 10.0);
    undo();
    EXPECT_EQ(instructionIds(), oldIds);

    // A page that no feature operation opened pushes nothing.
    plugin::process::FeatureOperationModel idle;
    idle.apply(QVector3D(), QQuaternion());
    EXPECT_EQ(instructionIds(), oldIds);
}

} // namespace
} // namespace processtest
