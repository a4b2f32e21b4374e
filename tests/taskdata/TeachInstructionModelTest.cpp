// The teach model: opening, the enable rules, waiting for the robot, where
// taught moves go, and the step arithmetic.
#include "InstructionFixture.h"

#include "plugins/taskdata/command/InsertInstruction.h"
#include "plugins/taskdata/model/InstructionNavigatorModel.h"
#include "plugins/taskdata/model/TeachInstructionModel.h"

#include "broker/SignalBroker.h"
#include "esys/CommandManager.h"
#include "physics/World.h"
#include "task/Operation.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>

namespace taskdatatest {
namespace {

using plugin::taskdata::TeachInstructionModel;
using plugin::taskdata::TeachMotionAssistant;
using plugin::taskdata::TeachUIManager;
using Type = sdf::ObjectType;
using Axis = TeachMotionAssistant::AxisKind;

TEST(TeachUIManagerRules, TheTeachModifyAndTransformFlagsFollowHoldEmptyAndKind)
{
    struct Case
    {
        bool valid, empty, circular;
        bool teach, teachAtLast, modify, transform;
    };
    const Case cases[] = {
        {true, false, false, true, true, true, true},
        {true, true, false, false, true, false, true},     // empty path: only "Teach at last"
        {true, false, true, false, false, true, true},     // MoveC chosen: no teach button
        {true, true, true, false, false, false, true},
        {false, false, false, false, false, false, false}, // both or neither held
    };
    for (const Case& c : cases) {
        TeachUIManager ui;
        ui.updateTeachEnabled(c.valid, c.empty, c.circular);
        ui.updateModifyEnabled(c.valid, c.empty);
        ui.updateTransformEnabled(c.valid);
        EXPECT_EQ(ui.teachEnabled(), c.teach) << c.valid << c.empty << c.circular;
        EXPECT_EQ(ui.teachAtLastEnabled(), c.teachAtLast) << c.valid << c.empty << c.circular;
        EXPECT_EQ(ui.modifyInstructionEnabled(), c.modify) << c.valid << c.empty << c.circular;
        EXPECT_EQ(ui.transformEnabled(), c.transform) << c.valid << c.empty << c.circular;
    }
}

TEST(TeachMotion, ValuesKeepTwoDecimalsOfTheDoubleProductAndRepeatsStaySilent)
{
    const std::pair<double, double> cases[] = {{2.675, 2.68}, {12.346, 12.35}, {1.005, 1.0}, {-2.675, -2.68}};
    for (const auto& [given, kept] : cases) {
        TeachMotionAssistant motion;
        motion.setTranslationValue(given);
        EXPECT_DOUBLE_EQ(motion.translationValue(), kept) << given;
    }
    TeachMotionAssistant motion;
    QSignalSpy changed(&motion, &TeachMotionAssistant::translationValueChanged);
    motion.setTranslationValue(3.5);
    motion.setTranslationValue(3.5);
    EXPECT_EQ(changed.count(), 1);
}

TEST(TeachMotion, OffsetsActInTheBasePosesOwnFrameAndIgnoreTheOtherKindOfAxis)
{
    TeachMotionAssistant motion;
    const Pose base = pose(10, 20, 30, 0.7071067811865476, 0, 0, 0.7071067811865476);  // X along world Y
    expectNear(motion.translatedPose(5, base), pose(10, 25, 30, 0.7071067811865476, 0, 0, 0.7071067811865476));
    expectNear(motion.rotatedPose(90, base), base);
    motion.setAxis(Axis::RZ);
    const Pose turned = motion.rotatedPose(90, pose(10, 20, 30));
    expectNear(turned, pose(10, 20, 30, 0.7071067811865476, 0, 0, 0.7071067811865476));
    expectNear(motion.translatedPose(5, base), base);
    motion.setAxis(Axis::RX);
    expectNear(motion.translatedPose(20, base), base);
}

class TeachModel : public InstructionTest
{
protected:
    TeachModel()
    {
        generic = operation("Generic");
        path = givePath(generic);
        // The robot's tool with its wrist standing at the task frame's origin.
        task->getTool0()->setVisualParent(s.controllerId);
    }
    void open(unsigned id) { model.onOpenPane({id}); }
    void answerJump() { vtl::broker::SignalBroker::jumpToTargetSucceeded(); }
    void answerJog() { vtl::broker::SignalBroker::jogLinearSucceeded({}); }

    vtl::task::Operation* generic = nullptr;
    vtl::task::Path* path = nullptr;
    TeachInstructionModel model;
};

TEST_F(TeachModel, AnEmptyPathTakesTheDefaultsOffersOnlyTeachAtLastAndIsNoLongerEmptyAfterIt)
{
    open(generic->getId());
    EXPECT_TRUE(model.errorText().isEmpty()) << model.errorText().toStdString();
    EXPECT_TRUE(model.isPathEmpty());
    EXPECT_EQ(model.speedId(), speed);
    EXPECT_EQ(model.tooldataId(), tool0);
    EXPECT_EQ(model.wobjId(), wobj0);
    EXPECT_EQ(model.zoneId(), zone);
    EXPECT_EQ(model.robholdStatus(), int(TeachInstructionModel::RobHoldStatus::TooldataHold));
    EXPECT_TRUE(model.teachAtLastEnabled());
    EXPECT_FALSE(model.teachEnabled());
    EXPECT_FALSE(model.modifyInstructionEnabled());

    model.teachAtLast();
    ASSERT_EQ(path->getInstructions().size(), 1u);
    auto* taught = dynamic_cast<vtl::task::MoveInst*>(path->getInstructions().front());
    ASSERT_NE(taught, nullptr);
    EXPECT_EQ(taught->getType(), Type::MoveL);
    EXPECT_FALSE(model.isPathEmpty());
    EXPECT_EQ(model.currentInstruction(), taught);
    EXPECT_EQ(model.targetId(), taught->getTargetItemId());
    // The robot is sent to the new target: the teach buttons wait for it.
    EXPECT_FALSE(model.teachAtLastEnabled());
    answerJump();
    EXPECT_TRUE(model.teachEnabled());
    EXPECT_TRUE(model.modifyInstructionEnabled());
}

TEST_F(TeachModel, TeachingWaitsForTheControllersAnswerToAJumpOrJog)
{
    const unsigned first = addMove(path, "MoveL", pose(1, 0, 0))->getId();
    open(first);
    ASSERT_EQ(controller->jumps.size(), 1u);
    EXPECT_TRUE(model.motionPending());
    EXPECT_FALSE(model.teachEnabled());
    EXPECT_FALSE(model.teachAtLastEnabled());
    model.teachAtLast();
    EXPECT_EQ(path->getInstructions().size(), 1u);
    EXPECT_FALSE(model.errorText().isEmpty());

    answerJump();
    EXPECT_TRUE(model.teachEnabled());
    model.translateForward();
    EXPECT_FALSE(model.teachEnabled());
    answerJog();
    EXPECT_TRUE(model.teachEnabled());
    // An answer to someone else's request never unlocks early or goes below zero.
    answerJog();
    EXPECT_FALSE(model.motionPending());
}

TEST_F(TeachModel, TeachBeforeAfterAndAtLastPlaceTheMoveByIndex)
{
    const unsigned first = addMove(path, "MoveL", pose(1, 0, 0))->getId();
    const unsigned second = addMove(path, "MoveL", pose(2, 0, 0))->getId();
    const unsigned action =
        plugin::taskdata::InsertAction(path, unsigned(path->size()), next(), "WaitTime 1", "WaitTime 1;")->getId();
    open(first);
    answerJump();
    model.teachBefore();
    const unsigned before = model.currentInstruction()->getId();
    answerJump();
    EXPECT_EQ(ids(path), (std::vector<unsigned>{before, first, second, action}));

    model.instNavModel()->setInstruction(get<vtl::task::Instruction>(second),
                                         plugin::taskdata::InstructionNavigatorModel::InstType::MoveInst);
    answerJump();
    model.teachAfter();
    const unsigned after = model.currentInstruction()->getId();
    answerJump();
    model.teachAtLast();
    const unsigned last = model.currentInstruction()->getId();
    answerJump();
    EXPECT_EQ(ids(path), (std::vector<unsigned>{before, first, second, after, action, last}));

    // Undo takes the last taught move away; redo brings the same one back.
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(ids(path).back(), action);
    vtl::CommandManager::inst()->redo();
    EXPECT_EQ(ids(path).back(), last);
}

TEST_F(TeachModel, ChoosingMoveCDisablesEveryTeachButton)
{
    addMove(path, "MoveL");
    open(generic->getId());
    answerJump();
    ASSERT_TRUE(model.teachEnabled());
    model.setInstructionType(int(Type::MoveC));
    EXPECT_FALSE(model.teachEnabled());
    EXPECT_FALSE(model.teachAtLastEnabled());
    model.setInstructionType(int(Type::MoveJ));
    EXPECT_TRUE(model.teachEnabled());
}

TEST_F(TeachModel, AStationaryToolAndAFixedWorkObjectOfferNoJoggingNorTeaching)
{
    const unsigned fixed =
        vtl::task::ToolDataItem::Build(task, next(), vtl::rob::ToolData(false, pose(0, 0, 0), {}), "Fixed")->getId();
    open(generic->getId());
    model.setTooldataId(fixed);
    EXPECT_EQ(model.robholdStatus(), int(TeachInstructionModel::RobHoldStatus::NeitherHold));
    EXPECT_FALSE(model.transformEnabled());
    EXPECT_FALSE(model.teachAtLastEnabled());
}

TEST_F(TeachModel, OpeningOnAnOperationWithoutPathOrAnotherKindOfIdIsRefusedWithAMessage)
{
    for (const unsigned id : {operation("Generic")->getId(), tool0, 987654u}) {
        TeachInstructionModel refused;
        refused.onOpenPane({id});
        EXPECT_FALSE(refused.errorText().isEmpty()) << id;
        EXPECT_EQ(refused.taskId(), 0u) << id;
    }
    TeachInstructionModel none;
    none.onOpenPane({});
    EXPECT_FALSE(none.errorText().isEmpty());
}

TEST_F(TeachModel, StepsMoveTheHandleInItsOwnFrameAndTheWristFollowsThroughTheTaskFrame)
{
    open(generic->getId());
    const Pose start = model.newPose();
    const auto tframe = task->getTool0()->getValue<vtl::rob::ToolData>().tframe;

    model.translateForward();
    answerJog();
    model.translateForward();
    answerJog();
    EXPECT_DOUBLE_EQ(model.translationValue(), 40);
    expectNear(model.newPose(), start * Pose(vtl::rob::PosTemplate<double>(40, 0, 0)));
    expectNear(model.getNewWristPose(), controller->taskFrame.inverse() * model.newPose() * tframe.inverse());

    model.setTranslationValue(10);
    const Pose ten = model.newPose();
    model.translateByValue(12.346);
    answerJog();
    EXPECT_DOUBLE_EQ(model.translationValue(), 12.35);
    expectNear(model.newPose(), ten * Pose(vtl::rob::PosTemplate<double>(2.346, 0, 0)));

    model.setAxis(int(Axis::RX));
    EXPECT_DOUBLE_EQ(model.translationValue(), 0);
    const Pose before = model.newPose();
    model.translateForward();
    answerJog();
    expectNear(model.newPose(), before);
    EXPECT_DOUBLE_EQ(model.translationValue(), 20);
}

} // namespace
} // namespace taskdatatest

namespace taskdatatest {
namespace {

// The broker's reported events, by id.
class ReportedEvents
{
public:
    ReportedEvents()
    {
        connection = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                      &vtl::broker::SignalBrokerPrivate::reportEvent,
                                      [this](std::string id, std::string, std::string, std::string) { ids.push_back(id); });
    }
    ~ReportedEvents() { QObject::disconnect(connection); }
    std::vector<std::string> ids;

private:
    QMetaObject::Connection connection;
};

TEST_F(TeachModel, ModifyingIsOneUndoStepAndMoveCOnALinearMoveIsRefusedWithItsEvent)
{
    const unsigned z1 = tasktest::itemNamed<vtl::task::DataItem>(*task, "z1")->getId();
    const unsigned id = addMove(path, "MoveL", pose(1, 0, 0))->getId();
    open(id);
    answerJump();
    ReportedEvents events;
    auto* commands = vtl::CommandManager::inst();

    model.setInstructionType(int(Type::MoveC));
    const int before = commands->index();
    model.modifyInstruction();
    EXPECT_EQ(events.ids, std::vector<std::string>{"10022"});
    EXPECT_EQ(commands->index(), before);
    EXPECT_EQ(get<vtl::task::MoveInst>(id)->getType(), Type::MoveL);

    model.setInstructionType(int(Type::MoveJ));
    model.setZoneId(z1);
    model.modifyInstruction();
    EXPECT_EQ(events.ids.back(), "10021");
    EXPECT_EQ(commands->index(), before + 1);
    EXPECT_EQ(get<vtl::task::MoveInst>(id)->getType(), Type::MoveJ);
    EXPECT_EQ(get<vtl::task::MoveInst>(id)->getZoneItemId(), z1);
    commands->undo();
    EXPECT_EQ(get<vtl::task::MoveInst>(id)->getType(), Type::MoveL);
    EXPECT_EQ(get<vtl::task::MoveInst>(id)->getZoneItemId(), zone);
}

} // namespace
} // namespace taskdatatest
