// The teach model: opening, the enable rules, waiting for the robot, where
// taught moves go, and the step arithmetic.
#include "InstructionFixture.h"

#include "plugins/taskdata/command/InsertInstruction.h"
#include "plugins/taskdata/model/InstructionNavigatorModel.h"
#include "plugins/taskdata/model/TeachInstructionModel.h"

#include "broker/SignalBroker.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "physics/World.h"
#include "task/Operation.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

namespace taskdatatest {
namespace {

using plugin::taskdata::TeachInstructionModel;
using plugin::taskdata::TeachMotionAssistant;
using plugin::taskdata::TeachUIManager;
using Type = sdf::ObjectType;
using Axis = TeachMotionAssistant::AxisKind;

TEST(TeachUIManagerRules, TheTeachModifyAndTransformFlagsFollowHoldEmptyAndKind)
{
    // The rows amount to four rules: teach needs a valid hold, a path that is not empty and a kind
    // other than MoveC; teach at last drops the need for a move in the path; modify drops the
    // check on the kind; transform asks for the valid hold alone.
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
        // A new object for each row keeps a flag set by one case from hiding a missing update in
        // the next.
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
    // The value is multiplied by 100 as a double, rounded and divided again. 2.675 * 100 comes out
    // as 267.5 and rounds to 268, while 1.005 * 100 comes out just below 100.5 and rounds to 100.
    // Negative halves round away from zero, so -2.675 gives -2.68.
    const std::pair<double, double> cases[] = {{2.675, 2.68}, {12.346, 12.35}, {1.005, 1.0}, {-2.675, -2.68}};
    for (const auto& [given, kept] : cases) {
        TeachMotionAssistant motion;
        motion.setTranslationValue(given);
        EXPECT_DOUBLE_EQ(motion.translationValue(), kept) << given;
    }
    TeachMotionAssistant motion;
    // The spy is attached before the first change, so it counts that one and would also count a
    // signal sent for the repeated value.
    QSignalSpy changed(&motion, &TeachMotionAssistant::translationValueChanged);
    motion.setTranslationValue(3.5);
    motion.setTranslationValue(3.5);
    EXPECT_EQ(changed.count(), 1);
}

TEST(TeachMotion, OffsetsActInTheBasePosesOwnFrameAndIgnoreTheOtherKindOfAxis)
{
    TeachMotionAssistant motion;
    // The base is turned a quarter about Z, so a step of 5 along its own X raises the world Y from
    // 20 to 25.
    const Pose base = pose(10, 20, 30, 0.7071067811865476, 0, 0, 0.7071067811865476);  // X along world Y
    expectNear(motion.translatedPose(5, base), pose(10, 25, 30, 0.7071067811865476, 0, 0, 0.7071067811865476));
    // A new assistant starts on the X axis, which is a straight one, so the 90 degrees have no
    // effect.
    expectNear(motion.rotatedPose(90, base), base);
    motion.setAxis(Axis::RZ);
    // A turn changes the orientation and leaves the position at (10, 20, 30).
    const Pose turned = motion.rotatedPose(90, pose(10, 20, 30));
    expectNear(turned, pose(10, 20, 30, 0.7071067811865476, 0, 0, 0.7071067811865476));
    expectNear(motion.translatedPose(5, base), base);
    motion.setAxis(Axis::RX);
    expectNear(motion.translatedPose(20, base), base);
}

// Gives each test an operation with an empty path and a model that has not been opened. The
// controller here records requests but does not answer them, so a test has to call answerJump() or
// answerJog() after each step that sends the robot somewhere; until then the teach buttons stay
// off.
class TeachModel : public InstructionTest
{
protected:
    // The model member is built before this body runs, which does no harm as it looks nothing up
    // until open() is called.
    TeachModel()
    {
        generic = operation("Generic");
        path = givePath(generic);
        // The robot's tool with its wrist standing at the task frame's origin.
        task->getTool0()->setVisualParent(s.controllerId);
    }
    // Takes the id of an operation or of an instruction; the model finds the path from either.
    void open(unsigned id) { model.onOpenPane({id}); }
    // Emits the broker's signal directly, in place of the controller reporting that a jump has
    // ended.
    void answerJump() { vtl::broker::SignalBroker::jumpToTargetSucceeded(); }
    void answerJog() { vtl::broker::SignalBroker::jogLinearSucceeded({}); }

    vtl::task::Operation* generic = nullptr;
    vtl::task::Path* path = nullptr;
    TeachInstructionModel model;
};

TEST_F(TeachModel, AnEmptyPathTakesTheDefaultsOffersOnlyTeachAtLastAndIsNoLongerEmptyAfterIt)
{
    // With no move in the path there is nothing to copy the speed, tool, work object and zone
    // from, so the fixture's defaults are expected.
    open(generic->getId());
    EXPECT_TRUE(model.errorText().isEmpty()) << model.errorText().toStdString();
    EXPECT_TRUE(model.isPathEmpty());
    EXPECT_EQ(model.speedId(), speed);
    EXPECT_EQ(model.tooldataId(), tool0);
    EXPECT_EQ(model.wobjId(), wobj0);
    EXPECT_EQ(model.zoneId(), zone);
    EXPECT_EQ(model.robholdStatus(), TeachInstructionModel::RobHoldStatus::TooldataHold);
    EXPECT_TRUE(model.teachAtLastEnabled());
    EXPECT_FALSE(model.teachEnabled());
    EXPECT_FALSE(model.modifyInstructionEnabled());

    // The kind was not chosen, so the taught move also shows that MoveL is the default.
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
    // Opening on a move sends the robot to its target at once, and that one request is what the
    // buttons wait for.
    ASSERT_EQ(controller->jumps.size(), 1u);
    EXPECT_TRUE(model.motionPending());
    EXPECT_FALSE(model.teachEnabled());
    EXPECT_FALSE(model.teachAtLastEnabled());
    // Called straight on the model, past the disabled button: the method checks for itself, adds
    // nothing and sets a message.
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
    // The current size as index appends the action, giving first, second, action.
    const unsigned action =
        plugin::taskdata::InsertAction(path, unsigned(path->size()), next(), "WaitTime 1", "WaitTime 1;")->getId();
    open(first);
    answerJump();
    model.teachBefore();
    // A taught move becomes the current one, so its id is read here before the next step changes
    // that.
    const unsigned before = model.currentInstruction()->getId();
    answerJump();
    EXPECT_EQ(ids(path), (std::vector<unsigned>{before, first, second, action}));

    // The pane now stands on the move just taught, so the navigator has to be set on the second
    // move before teachAfter() can go by it. That move is at index 2, so the new one lands at 3,
    // ahead of the action.
    model.instNavModel()->setInstruction(get<vtl::task::Instruction>(second),
                                         plugin::taskdata::InstructionNavigatorModel::InstType::MoveInst);
    answerJump();
    model.teachAfter();
    const unsigned after = model.currentInstruction()->getId();
    answerJump();
    // Goes to the end of the whole path, behind the action too, and not just behind the last move.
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

// The action dialog is not modal: an undo may delete the move the pane
// stands on. The pane holds ids, so it neither reads the deleted move nor
// teaches next to it, and the navigator, standing on nothing, steps nowhere;
// "Teach at last" still works and stands on the move it made.
TEST_F(TeachModel, AnUndoneCurrentMoveDisablesBeforeAndAfterUntilATeachAtLast)
{
    const unsigned first = addMove(path, "MoveL", pose(1, 0, 0))->getId();
    open(first);
    answerJump();
    // Makes the new move the current one, so the undo below deletes exactly the move the pane
    // stands on.
    model.teachAtLast();
    answerJump();
    ASSERT_EQ(path->size(), 2u);
    ASSERT_TRUE(model.teachEnabled());
    auto* navigator = model.instNavModel();

    vtl::CommandManager::inst()->undo();
    ASSERT_EQ(ids(path), (std::vector<unsigned>{first}));
    // The navigator hears of the removal once it is done.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.teachEnabled(); }, 2000));
    EXPECT_EQ(model.currentInstruction(), nullptr);
    EXPECT_TRUE(navigator->instName().isEmpty());
    // The first move is still there: standing on nothing and having an empty path are separate
    // states, and teach at last stays on in both.
    EXPECT_FALSE(model.isPathEmpty());
    EXPECT_TRUE(model.teachAtLastEnabled());
    // Modify follows the robot hold and the path's moves; standing on
    // nothing, it changes nothing.
    EXPECT_TRUE(model.modifyInstructionEnabled());
    // None of these calls may touch the remaining move, which a fallback to the nearest
    // instruction would do.
    model.modifyInstruction();
    model.teachAfter();
    model.teachBefore();
    model.deleteInstruction();
    navigator->navigateToNextInst();
    EXPECT_EQ(ids(path), (std::vector<unsigned>{first}));
    EXPECT_FALSE(model.errorText().isEmpty());

    // Going to either end does not pick up the remaining move; from nothing, both leave the pane
    // where it is.
    navigator->navigateToLastInst();
    navigator->navigateToFirstInst();
    EXPECT_EQ(model.currentInstruction(), nullptr);
    // The new move is placed by the path's end and not by the current move, so this works with
    // none and gives the pane a place to stand again.
    model.teachAtLast();
    answerJump();
    ASSERT_EQ(path->size(), 2u);
    EXPECT_EQ(path->getInstruction(0)->getId(), first);
    ASSERT_NE(model.currentInstruction(), nullptr);
    EXPECT_EQ(model.currentInstruction()->getId(), path->getInstruction(1)->getId());
    EXPECT_TRUE(model.teachEnabled());
}

TEST_F(TeachModel, ChoosingMoveCDisablesEveryTeachButton)
{
    addMove(path, "MoveL");
    // Opened by the operation's id, the model still stands on a move and sends the robot there,
    // hence the answer on the next line.
    open(generic->getId());
    answerJump();
    ASSERT_TRUE(model.teachEnabled());
    model.setInstructionType(int(Type::MoveC));
    EXPECT_FALSE(model.teachEnabled());
    EXPECT_FALSE(model.teachAtLastEnabled());
    // The flags follow the chosen kind at once, with no new robot motion in between.
    model.setInstructionType(int(Type::MoveJ));
    EXPECT_TRUE(model.teachEnabled());
}

TEST_F(TeachModel, AStationaryToolAndAFixedWorkObjectOfferNoJoggingNorTeaching)
{
    const unsigned fixed =
        vtl::task::ToolDataItem::Build(task, next(), vtl::rob::ToolData(false, pose(0, 0, 0), {}), "Fixed")->getId();
    open(generic->getId());
    // Changing the tool works out the hold status again. The path is empty, where teach at last
    // would otherwise be on, so its being off comes from the hold.
    model.setTooldataId(fixed);
    EXPECT_EQ(model.robholdStatus(), TeachInstructionModel::RobHoldStatus::NeitherHold);
    EXPECT_FALSE(model.transformEnabled());
    EXPECT_FALSE(model.teachAtLastEnabled());
}

TEST_F(TeachModel, OpeningOnAnOperationWithoutPathOrAnotherKindOfIdIsRefusedWithAMessage)
{
    // Three ways to fail: an operation that was given no path, an id of an item that is neither
    // operation nor instruction, and an id that names nothing.
    for (const unsigned id : {operation("Generic")->getId(), tool0, 987654u}) {
        // Each id gets a new model, so the message and the task id of 0 cannot be left over from
        // the one before.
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
    // The step is multiplied on the right, so it runs along the handle's own X. Two steps of the
    // default 20 add up to 40 from the starting pose.
    expectNear(model.newPose(), start * Pose(vtl::rob::PosTemplate<double>(40, 0, 0)));
    // The handle stands at task frame * wrist * tool frame in the world; taking the two outer
    // frames off again leaves the wrist.
    expectNear(model.getNewWristPose(), controller->taskFrame.inverse() * model.newPose() * tframe.inverse());

    // Setting the value moves the pose as well, to 10 along the axis, and this pose is the base
    // for the next comparison.
    model.setTranslationValue(10);
    const Pose ten = model.newPose();
    // The argument is the value to reach and not an increment: from 10 the pose moves on by 12.346
    // - 10 = 2.346. The value shown is rounded to 12.35, while the pose is compared with the
    // difference before rounding.
    model.translateByValue(12.346);
    answerJog();
    EXPECT_DOUBLE_EQ(model.translationValue(), 12.35);
    expectNear(model.newPose(), ten * Pose(vtl::rob::PosTemplate<double>(2.346, 0, 0)));

    // A new axis starts counting from zero, since the old millimetres mean nothing for a rotation.
    model.setAxis(Axis::RX);
    EXPECT_DOUBLE_EQ(model.translationValue(), 0);
    const Pose before = model.newPose();
    // With a rotation axis chosen, the straight step still raises the value to 20 but leaves the
    // pose alone.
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
    // Listens from construction to destruction, so a test creates it just before the step whose
    // events it wants.
    ReportedEvents()
    {
        // The lambda captures this and is connected without a context object, so Qt would not drop
        // the connection when this object dies; the destructor has to.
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
    // A zone other than the one the move was added with, so the change and its undo can both be
    // seen.
    const unsigned z1 = tasktest::itemNamed<vtl::task::DataItem>(*task, "z1")->getId();
    const unsigned id = addMove(path, "MoveL", pose(1, 0, 0))->getId();
    open(id);
    answerJump();
    ReportedEvents events;
    auto* commands = vtl::CommandManager::inst();

    model.setInstructionType(int(Type::MoveC));
    // The stack index tells whether a step was pushed: it stays the same for the refused change
    // and goes up by one for the accepted one.
    const int before = commands->index();
    model.modifyInstruction();
    EXPECT_EQ(events.ids, std::vector<std::string>{"10022"});
    EXPECT_EQ(commands->index(), before);
    EXPECT_EQ(get<vtl::task::MoveInst>(id)->getType(), Type::MoveL);

    // The robot is jogged away first: the target takes where the TCP now stands.
    model.translateForward();
    answerJog();
    // The work object's world pose followed by its object frame gives the frame that targets are
    // stored in.
    const Pose objectFrame = vtl::physics::GetWorldPose(wobj0) * get<vtl::task::WObjDataItem>(wobj0)->getWobjDataAsIs().oframe;
    // The handle marks the TCP, so its world pose brought into the object frame is what the target
    // must hold.
    const Pose expected = objectFrame.inverse() * model.handle()->handleWorldPose();
    model.setInstructionType(int(Type::MoveJ));
    model.setZoneId(z1);
    model.modifyInstruction();
    EXPECT_EQ(events.ids.back(), "10021");
    // Kind, zone and target pose changed together, yet the index went up by one; the single undo
    // below must therefore bring back all three.
    EXPECT_EQ(commands->index(), before + 1);
    auto* modified = get<vtl::task::MoveInst>(id);
    EXPECT_EQ(modified->getType(), Type::MoveJ);
    EXPECT_EQ(modified->getZoneItemId(), z1);
    expectNear(modified->getTargetItem()->getPose(), expected);
    commands->undo();
    EXPECT_EQ(get<vtl::task::MoveInst>(id)->getType(), Type::MoveL);
    EXPECT_EQ(get<vtl::task::MoveInst>(id)->getZoneItemId(), zone);
    expectNear(get<vtl::task::MoveInst>(id)->getTargetItem()->getPose(), pose(1, 0, 0));
}

TEST_F(TeachModel, AConversionTheTypeCommandRefusesChangesNothingAndIsShown)
{
    const unsigned id = addMove(path, "MoveC", pose(1, 0, 0))->getId();
    open(id);
    answerJump();
    auto* commands = vtl::CommandManager::inst();
    const int before = commands->index();
    // The refusal comes from the command for the kind, after the modify has begun, so the index
    // and the move's kind are both checked for traces of it.
    model.setInstructionType(int(Type::MoveAbsJ));
    model.modifyInstruction();
    EXPECT_FALSE(model.errorText().isEmpty());
    EXPECT_EQ(commands->index(), before);
    EXPECT_EQ(get<vtl::task::MoveInst>(id)->getType(), Type::MoveC);
    // The stack takes the next step as usual: no macro was left open.
    model.setInstructionType(int(Type::MoveC));
    model.setZoneId(tasktest::itemNamed<vtl::task::DataItem>(*task, "z1")->getId());
    model.modifyInstruction();
    EXPECT_EQ(commands->index(), before + 1);
}

// The handle joins the scene first, before the opened object is looked up.
// A target the robot could not reach: the handle and the pose editor show
// it; the poses a step starts from stay where the robot stands.
TEST_F(TeachModel, AFailedJumpShowsTheTargetAndKeepsTheStepPoses)
{
    auto* move = addMove(path, "MoveL", pose(900, 40, 50));
    open(move->getId());
    // Read while the jump is still unanswered, so these two poses are where the robot stands and
    // not where the target is.
    const Pose standing = model.newPose();
    const Pose reference = model.referencePose();
    // Emitted in place of the controller reporting that it cannot reach the target.
    vtl::broker::SignalBroker::jumpToTargetFailed();
    const Pose target = vtl::physics::GetWorldPose(move->getTargetItemId());
    // Without a clear distance between the two poses, the checks below could not tell which of
    // them the model shows.
    ASSERT_GT(std::abs(target.pos.x - standing.pos.x), 1.0);
    expectNear(model.handle()->handleWorldPose(), target);
    expectNear(model.panePose(), target);
    expectNear(model.newPose(), standing);
    expectNear(model.referencePose(), reference);
}

TEST_F(TeachModel, OpeningAttachesTheHandleBeforeItLooksTheObjectUp)
{
    ASSERT_FALSE(model.handle()->isShown());
    // A new id that nothing was built under, so the lookup fails; the handle must be shown all the
    // same.
    open(next());
    EXPECT_FALSE(model.errorText().isEmpty());
    EXPECT_TRUE(model.handle()->isShown());
}

TEST_F(TeachModel, AnActionInstructionTakesTheDefaultsAndModifyIsOnButChangesNothing)
{
    addMove(path, "MoveL", pose(1, 0, 0));
    const unsigned action =
        plugin::taskdata::InsertAction(path, unsigned(path->size()), next(), "WaitTime 1", "WaitTime 1;")->getId();
    open(action);
    answerJump();
    EXPECT_EQ(model.currentInstruction()->getId(), action);
    // An action has no tool of its own to show, so the default one is taken.
    EXPECT_EQ(model.tooldataId(), tool0);
    EXPECT_TRUE(model.teachEnabled());
    EXPECT_TRUE(model.modifyInstructionEnabled());
    auto* commands = vtl::CommandManager::inst();
    const int before = commands->index();
    // The button is on because the hold is valid and the path has a move, but the current
    // instruction is not a move, so nothing is pushed.
    model.modifyInstruction();
    EXPECT_EQ(commands->index(), before);
    EXPECT_EQ(model.currentInstruction()->getId(), action);
}

TEST_F(TeachModel, DeletingTheLastMoveEmptiesThePathAndPutsTheHandleBackOnTheTool)
{
    // The process plug-in's delete of a move, as the window has it.
    vtl::ActionManager::inst()->registerObjectDeleteCommand(int(Type::MoveL), [](unsigned id) {
        // The move is looked up when the delete runs and is taken out through its own path. The
        // command is registered for MoveL, the kind of both moves below.
        auto* move = sdf::SdfManager::Get<vtl::task::MoveInst>(id);
        move->getPath()->removeInstruction(move);
    });
    const unsigned first = addMove(path, "MoveL", pose(1, 0, 0))->getId();
    addMove(path, "MoveL", pose(2, 0, 0));
    open(path->getInstructions().back()->getId());
    answerJump();
    // Jogs the handle away from the target first, so its place at the end is not just where it
    // stood before.
    model.translateForward();
    answerJog();

    // With one move left, the pane steps to it and sends the robot there, so another answer is
    // due.
    model.deleteInstruction();
    answerJump();
    ASSERT_NE(model.currentInstruction(), nullptr);
    EXPECT_EQ(model.currentInstruction()->getId(), first);
    EXPECT_FALSE(model.isPathEmpty());

    model.deleteInstruction();
    EXPECT_TRUE(path->getInstructions().empty());
    EXPECT_TRUE(model.isPathEmpty());
    EXPECT_EQ(model.currentInstruction(), nullptr);
    EXPECT_EQ(model.targetId(), 0u);
    EXPECT_FALSE(model.modifyInstructionEnabled());
    EXPECT_FALSE(model.teachEnabled());
    // On without an answer: there is no target left to send the robot to, so nothing is pending.
    EXPECT_TRUE(model.teachAtLastEnabled());
    expectNear(model.handle()->handleWorldPose(), vtl::physics::GetWorldPose(tool0));
}

TEST_F(TeachModel, TheWristPoseFollowsTheHeldFrameThroughTheTaskFrameForEachHoldStatus)
{
    const unsigned fixedTool =
        vtl::task::ToolDataItem::Build(task, next(), vtl::rob::ToolData(false, pose(300, 0, 0), {}), "Fixed")->getId();
    const Pose uframe = pose(0, 0, 100, 0.7071067811865476, 0, 0, 0.7071067811865476);
    // Held by the robot and hung on the controller, with a turned user frame, so a product taken
    // in the wrong order would give another pose.
    auto* held = vtl::task::WObjDataItem::Build(task, next(), vtl::rob::WObjData(true, true, "", uframe, pose(0, 0, 10)),
                                                "Held", 0);
    held->setVisualParent(s.controllerId);
    auto* move = addMove(path, "MoveL", pose(5, 6, 7), held->getId());
    open(move->getId());
    answerJump();
    // A stationary tool with the robot carrying the work object past it.
    model.setTooldataId(fixedTool);
    // A stationary tool and a work object the robot holds: one of the two is held, which is what a
    // wrist pose needs.
    ASSERT_EQ(model.robholdStatus(), TeachInstructionModel::RobHoldStatus::WobjHold);
    const Pose frame = controller->taskFrame;

    // The handle on the work object's user frame.
    model.translateForward();
    answerJog();
    // The wrist carries the user frame here, so that frame takes the place the tool frame has when
    // the tool is held.
    expectNear(model.getNewWristPose(), frame.inverse() * model.newPose() * uframe.inverse());
    // The handle on the target: through the move's user frame and the target.
    model.switchHandle();
    // From the wrist to the target there are two links, the user frame and then the target's pose,
    // and the whole product is inverted.
    const Pose throughTarget = move->getWObjData().uframe * get<vtl::task::DataItem>(move->getTargetItemId())->getPose();
    expectNear(model.getNewWristPose(), frame.inverse() * model.newPose() * throughTarget.inverse());

    // The robot holds both, or neither: no wrist pose to ask for.
    model.setTooldataId(tool0);
    EXPECT_EQ(model.robholdStatus(), TeachInstructionModel::RobHoldStatus::BothHold);
    // With both held there is no single frame to solve for, so the call throws instead of
    // returning a pose; the same goes for neither.
    EXPECT_THROW(model.getNewWristPose(), std::logic_error);
    EXPECT_FALSE(model.transformEnabled());
    model.setTooldataId(fixedTool);
    // Two changes lead here from both held: the stationary tool leaves only the work object held,
    // and the fixed work object then leaves neither.
    model.setWobjId(wobj0);
    EXPECT_EQ(model.robholdStatus(), TeachInstructionModel::RobHoldStatus::NeitherHold);
    EXPECT_THROW(model.getNewWristPose(), std::logic_error);
}

TEST_F(TeachModel, PressingAnotherArrowOfTheHandleSwitchesTheAxisAndStartsFromTheValueBefore)
{
    open(generic->getId());
    model.translateForward();
    answerJog();
    ASSERT_DOUBLE_EQ(model.translationValue(), 20);
    // The Y arrow (drag mode 2) while the axis is X.
    model.beginHandleDrag(10, 10, 2);
    EXPECT_EQ(model.axis(), Axis::Y);
    // The shown value restarts at zero with the new axis, while the drag's start value keeps the
    // 20 that stood before the press.
    EXPECT_DOUBLE_EQ(model.translationValue(), 0);
    EXPECT_TRUE(model.handle()->dragging());
    EXPECT_DOUBLE_EQ(model.handle()->startValue(), 20);
    // Along the pressed axis is positive, against it negative.
    EXPECT_DOUBLE_EQ(model.handle()->signedDistance(vtl::rob::Vec3Template<float>(0, 3, 4)), 5);
    // The size is the length of the whole vector, sqrt(9 + 16) = 5, and the sign comes from its
    // part along Y, so the 4 across the axis still counts.
    EXPECT_DOUBLE_EQ(model.handle()->signedDistance(vtl::rob::Vec3Template<float>(0, -3, 4)), -5);
    // Ending the drag also clears its start value, so the next one does not begin from this 20.
    model.onHandleReleased();
    EXPECT_FALSE(model.handle()->dragging());
    EXPECT_DOUBLE_EQ(model.handle()->startValue(), 0);
}

TEST(TeachHandle, RotationDragsMeasureASignedAngleAboutTheAxisAndTurnAboutIt)
{
    using plugin::taskdata::TeachHandleAssistant;
    using V = vtl::rob::Vec3Template<float>;
    const double quarter = 3.141592653589793 / 2;
    // From X to Y is a positive quarter turn seen along Z; turning the axis round in the next
    // check flips the sign.
    EXPECT_NEAR(TeachHandleAssistant::SignedAngle(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1)), quarter, 1e-6);
    EXPECT_NEAR(TeachHandleAssistant::SignedAngle(V(1, 0, 0), V(0, 1, 0), V(0, 0, -1)), -quarter, 1e-6);
    // Opposite vectors have a zero cross product, which gives no sign, and the half turn is
    // expected as positive.
    EXPECT_NEAR(TeachHandleAssistant::SignedAngle(V(1, 0, 0), V(-1, 0, 0), V(0, 0, 1)), 2 * quarter, 1e-6);
    EXPECT_NEAR(TeachHandleAssistant::SignedAngle(V(1, 0, 0), V(1, 0, 0), V(0, 0, 1)), 0, 1e-9);

    TeachHandleAssistant handle;
    handle.beginDrag(0, 0, 6, 0);  // about Z
    expectNear(handle.rotationFor(quarter), pose(0, 0, 0, 0.7071067811865476, 0, 0, 0.7071067811865476));
    handle.beginDrag(0, 0, 1, 0);  // a translation: no turn
    expectNear(handle.rotationFor(quarter), Pose());
    // beginDrag() returns the mode, and && runs signedDistance() only if that is 4. The throw
    // therefore shows both that the mode was taken and that such a drag has no straight distance
    // to measure.
    EXPECT_THROW(handle.beginDrag(0, 0, 4, 0) == 4 && handle.signedDistance(V(1, 0, 0)), std::logic_error);
}

// QML names the jog axis and the hold status through the model's type, and
// the two properties carry those enumerations.
TEST(TeachInstructionModelQml, TheEnumerationsAreReachedThroughTheModelType)
{
    // The type has to be registered before the component is given its text, or the import in it
    // would not find the module.
    qmlRegisterType<TeachInstructionModel>("plugin.taskdata", 1, 0, "TeachInstructionModel");
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport plugin.taskdata\n"
                      "TeachInstructionModel {\n"
                      "  property int rz: TeachInstructionModel.AxisKind.RZ\n"
                      "  property int toolHold: TeachInstructionModel.RobHoldStatus.TooldataHold\n"
                      "  property bool heldByRobot: robholdStatus === TeachInstructionModel.RobHoldStatus.NeitherHold\n"
                      "  Component.onCompleted: axis = TeachInstructionModel.AxisKind.RY\n"
                      "}\n",
                      QUrl());
    // Declared after the engine and the component, so it is destroyed before them. A mistake in
    // the QML text gives null here, and the next line prints the component's own message.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("rz").toInt(), int(Axis::RZ));
    EXPECT_EQ(object->property("toolHold").toInt(), int(TeachInstructionModel::RobHoldStatus::TooldataHold));
    // A model that has not been opened starts with NeitherHold, and the strict comparison in QML
    // holds only if the property and the enumeration carry the same value.
    EXPECT_TRUE(object->property("heldByRobot").toBool());
    auto* model = qobject_cast<TeachInstructionModel*>(object.get());
    ASSERT_TRUE(model);
    // The axis was written by the QML handler on completion, so this checks the way from QML into
    // the model, where the lines above read the other way.
    EXPECT_EQ(int(model->axis()), int(Axis::RY));
}

} // namespace
} // namespace taskdatatest
