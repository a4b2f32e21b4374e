// The path editor plans the shown moves on the task's controller and plays
// them back; the seek bar and the TCP trace follow its plan.
#include "PathEditorFixture.h"

#include "plugins/process/model/SeekBarModel.h"
#include "plugins/process/model/TcpTraceModel.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "simulation/Simulation.h"

#include <QCoreApplication>
#include <QSignalSpy>

namespace {

using plugin::process::PathEditorModel;
using plugin::process::SeekBarModel;
using Status = PathEditorModel::Status;
using processtest::PathEditorTest;

// Each test gets its own editor over the recording controller, but the broker and the simulation
// object are shared by the whole program. Tests that change the speed factor or the playback state
// therefore put them back at their end.
class PathEditorModelTest : public PathEditorTest
{
protected:
    // Puts operations into the editor and plans them.
    void show(const std::vector<unsigned>& operations)
    {
        // addOperation() takes no ids: it works from the tree selection, so the selection has to
        // be made first. calculate() then plans what the table holds.
        selectInTree(operations);
        editor.tableModel()->addOperation();
        editor.calculate();
    }
    // Builds the text the recording controller writes for a call with the task id alone, such as
    // "plan:7"; callers append further arguments.
    std::string taskCall(const char* name) const { return std::string(name) + ":" + std::to_string(task->getId()); }
    // Runs the event loop once, for changes the editor takes over only when queued events are
    // handled.
    static void deliverQueued() { QCoreApplication::processEvents(); }

    // Built after the base fixture's constructor, so the test's hub and controller are already in
    // place when it starts.
    PathEditorModel editor;
};

TEST_F(PathEditorModelTest, PlansTheShownMovesInTableThenPathOrder)
{
    auto* first = operationWith({"MoveL", "", "MoveJ"});
    auto* second = operationWith({"MoveL"});
    // Both spies are set up before the plan is made, because each expects exactly one signal from
    // it.
    QSignalSpy planned(&editor, &PathEditorModel::plannedChanged);
    QSignalSpy planSignal(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::planInstructionsChanged);
    // The operation created second is put in first, so an order by creation or id would not pass
    // for table order.
    show({second->getId(), first->getId()});
    const auto firstIds = first->getPath()->getObjChildren();
    // The first path's child 1 is the action, which has no motion to plan; its children 0 and 2
    // are the moves.
    const std::vector<unsigned> expected{second->getPath()->getObjChildren()[0], firstIds[0], firstIds[2]};
    EXPECT_EQ(controller->planned, expected) << "moves only, in table order, then path order";
    EXPECT_EQ(std::vector<unsigned>(editor.plannedInstructionIds().begin(), editor.plannedInstructionIds().end()),
              expected);
    EXPECT_TRUE(editor.isPlanned());
    // A new plan points at its first move before anything is played.
    EXPECT_EQ(editor.runningInstruction(), expected[0]);
    EXPECT_EQ(editor.getStatus(), Status::Paused);
    EXPECT_EQ(planSignal.count(), 1);
    ASSERT_EQ(planned.count(), 1);
    EXPECT_TRUE(planned.front().at(0).toBool());

    // An empty table plans nothing.
    editor.tableModel()->clear();
    // The plan made above must not survive: with no moves to plan, the running instruction falls
    // back to 0.
    editor.calculate();
    EXPECT_FALSE(editor.isPlanned());
    EXPECT_EQ(editor.runningInstruction(), 0u);
}

TEST_F(PathEditorModelTest, StatusMachine)
{
    auto* operation = operationWith({"MoveL", "MoveL"});
    show({operation->getId()});
    // Drops the "plan" call, so that the cases see their own calls only.
    controller->take();
    auto* simulation = vtl::simulation::Simulation::inst();
    using Broker = vtl::broker::SignalBroker;
    // One step of the state machine: starting from a status, an event leads to another status and
    // to exactly these controller calls.
    struct Case
    {
        const char* what;
        Status from;
        std::function<void()> event;
        Status to;
        std::vector<std::string> calls;
    };
    const std::string id = std::to_string(task->getId());
    // Playing, a pause in motion, a step and a collision each ask something of the controller.
    // Reports that come from the motion itself, such as the path's end, only change the editor's
    // status, so their lists are empty. A reached target pauses only a playback that was started
    // to run to a target; in plain motion the robot passes it and plays on.
    const Case cases[] = {
        {"play forward", Status::Paused, [&] { editor.playForward(); }, Status::InMotion, {"playForward:" + id}},
        {"play backward", Status::Paused, [&] { editor.playBackward(); }, Status::InMotion, {"playBackward:" + id}},
        {"to target", Status::Paused, [&] { editor.playForwardToTarget(); }, Status::InMotionToTarget,
         {"playForwardToTarget:" + id}},
        {"pause", Status::InMotion, [&] { editor.pause(); }, Status::Paused, {"pauseMotion:" + id}},
        {"pause while paused", Status::Paused, [&] { editor.pause(); }, Status::Paused, {}},
        {"collision", Status::InMotionToTarget, [] { Broker::pauseSimulationOnCollision(); }, Status::Paused,
         {"pauseMotion:" + id}},
        {"target reached to target", Status::InMotionToTarget, [] { Broker::targetReached(); }, Status::Paused, {}},
        {"target reached in motion", Status::InMotion, [] { Broker::targetReached(); }, Status::InMotion, {}},
        {"path end", Status::InMotion, [] { Broker::pathEndReached(); }, Status::Paused, {}},
        {"path beginning", Status::InMotion, [] { Broker::pathBeginningReached(); }, Status::Paused, {}},
        {"path error", Status::InMotionToTarget, [] { Broker::pathError(); }, Status::Paused, {}},
        {"step", Status::Paused, [&] { editor.stepForward(); }, Status::Paused, {"stepForward:" + id}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the starting point directly. The calls are cleared and the spy created afterwards,
        // so this step is not counted as part of the event.
        editor.setStatus(c.from);
        controller->take();
        QSignalSpy status(&editor, &PathEditorModel::statusChanged);
        c.event();
        EXPECT_EQ(editor.getStatus(), c.to);
        EXPECT_EQ(controller->take(), c.calls);
        // The flag follows the status after each event: true for both kinds of motion, false when
        // paused. A step stays Paused throughout, so it does not set the flag.
        EXPECT_EQ(simulation->pathEditorRunning.load(), c.to != Status::Paused);
        if (std::string(c.what) == "pause while paused")
            EXPECT_EQ(status.count(), 0) << "no signal";
    }
    // Leaves the shared simulation object with its running flag cleared for the next test.
    editor.setStatus(Status::Paused);
}

// Writing the property from QML only stores and notifies: playing is the
// operations' business, which also call the controller.
TEST_F(PathEditorModelTest, WritingTheStatusPropertyOnlyStoresAValueThatDiffers)
{
    auto* operation = operationWith({"MoveL", "MoveL"});
    show({operation->getId()});
    // Fixes the starting value, so the first write below is an equal one and the second a
    // different one.
    editor.setStatus(Status::Paused);
    controller->take();
    auto* simulation = vtl::simulation::Simulation::inst();
    using Broker = vtl::broker::SignalBrokerPrivate;
    QSignalSpy status(&editor, &PathEditorModel::statusChanged);
    QSignalSpy started(Broker::inst(), &Broker::startPESimulation);
    QSignalSpy ended(Broker::inst(), &Broker::endPESimulation);

    // setProperty() takes the same way as a write from QML, which is not the same as calling
    // setStatus().
    ASSERT_TRUE(editor.setProperty("status", QVariant::fromValue(Status::Paused)));
    EXPECT_EQ(status.count(), 0) << "an equal value changes nothing";
    EXPECT_EQ(ended.count(), 0);

    ASSERT_TRUE(editor.setProperty("status", QVariant::fromValue(Status::InMotion)));
    EXPECT_EQ(editor.getStatus(), Status::InMotion);
    EXPECT_EQ(status.count(), 1);
    // The new value is stored and announced, but no simulation start is signalled.
    EXPECT_EQ(started.count(), 0);
    // setStatus(InMotion) in C++ would raise this flag, as the status cases rely on; the property
    // write leaves it down.
    EXPECT_FALSE(simulation->pathEditorRunning.load());
    EXPECT_TRUE(controller->take().empty());
    editor.setStatus(Status::Paused);
}

TEST_F(PathEditorModelTest, TableChangesDropThePlanAndTargetMovesReplanShownPaths)
{
    // Only the first operation goes into the table; the second exists in the task, but its path is
    // not shown.
    auto* shown = operationWith({"MoveL", "MoveL"});
    auto* hidden = operationWith({"MoveL"});
    show({shown->getId()});
    controller->take();

    // Poses of a path not shown, or while in motion: nothing.
    vtl::broker::SignalBroker::pathTargetPosesChanged({hidden->getPathId()});
    EXPECT_TRUE(controller->take().empty());
    // The path is shown this time, so it is the motion alone that holds the new plan back.
    editor.setStatus(Status::InMotion);
    vtl::broker::SignalBroker::pathTargetPosesChanged({shown->getPathId()});
    EXPECT_TRUE(controller->take().empty());
    editor.setStatus(Status::Paused);
    // Paused, planned and shown: the moves are planned again, with one "plan" call and no
    // initMotion before it.
    vtl::broker::SignalBroker::pathTargetPosesChanged({shown->getPathId()});
    EXPECT_EQ(controller->take(), std::vector<std::string>{taskCall("plan")});

    // An edit of a shown instruction while planned.
    vtl::broker::SignalBroker::instructionChanged(shown->getPath()->getInstruction(0)->getId(), shown->getPathId());
    // An edit, unlike new target poses, drops the plan. The controller is told once, with motion
    // mode 1, and nothing is planned in its place.
    EXPECT_EQ(controller->take(), std::vector<std::string>{taskCall("initMotion") + ",1"});
    EXPECT_FALSE(editor.isPlanned());
    EXPECT_EQ(editor.runningInstruction(), 0u);
    // Not planned: nothing more, and no re-plan after the invalidation.
    vtl::broker::SignalBroker::instructionChanged(shown->getPath()->getInstruction(0)->getId(), shown->getPathId());
    // These are the poses that caused a new plan above. With no plan left they cause none, so a
    // dropped plan comes back only through calculate().
    vtl::broker::SignalBroker::pathTargetPosesChanged({shown->getPathId()});
    EXPECT_TRUE(controller->take().empty());
}

// A run sets the robot's motion up for its program: the playback's plan is
// gone then, and the editor stops offering it.
TEST_F(PathEditorModelTest, ARunThatStartsEndsThePlayback)
{
    auto* operation = operationWith({"MoveL", "MoveL"});
    show({operation->getId()});
    // Starts from a playback in motion, so the run has a status and a flag to reset as well as a
    // plan to drop.
    editor.playForward();
    controller->take();
    vtl::broker::SignalBroker::startSimulation();
    EXPECT_FALSE(editor.isPlanned());
    EXPECT_EQ(editor.getStatus(), Status::Paused);
    EXPECT_FALSE(vtl::simulation::Simulation::inst()->pathEditorRunning.load());
    // The seek bar loses its time points together with the plan, without a further call from the
    // test.
    EXPECT_TRUE(static_cast<SeekBarModel*>(editor.seekBarObject())->timePoints().isEmpty());
    EXPECT_TRUE(controller->take().empty()) << "the run's controller is left to the run";
    // Nor is the dropped plan made again when the run moves targets.
    vtl::broker::SignalBroker::pathTargetPosesChanged({operation->getPathId()});
    EXPECT_TRUE(controller->take().empty());
}

// A closing station leaves nothing of it in the editor but the columns.
TEST_F(PathEditorModelTest, AClosingStationEmptiesTheEditorAndKeepsTheColumns)
{
    auto* operation = operationWith({"MoveL", "MoveL"});
    // Takes out the first default column, "Motion Type", so the columns kept later differ from
    // those of a new editor.
    editor.tableModel()->shownColumnsModel()->removeItem(0);
    editor.tableModel()->updateHeader();
    // Read after updateHeader(), since the table takes over the changed list only then.
    const QStringList columns = editor.tableModel()->headerList();
    show({operation->getId()});
    // Without a plan here, the checks after forgetStation() would pass without showing anything.
    ASSERT_TRUE(editor.isPlanned());
    controller->take();
    editor.forgetStation();
    EXPECT_FALSE(editor.isPlanned());
    EXPECT_EQ(editor.tableModel()->rowCount(), 0);
    // The table forgets its task too, so no id of the closed station is left in it.
    EXPECT_EQ(editor.tableModel()->getTaskId(), 0u);
    EXPECT_EQ(editor.runningInstruction(), 0u);
    EXPECT_TRUE(static_cast<SeekBarModel*>(editor.seekBarObject())->timePoints().isEmpty());
    EXPECT_TRUE(controller->take().empty()) << "the closing station's controller is not asked";
    EXPECT_EQ(editor.tableModel()->headerList(), columns);
}

// A target of a planned move that moves, by whatever command, takes the
// plan with it: playing it would drive the robot to the old pose.
TEST_F(PathEditorModelTest, AMovedTargetOfAPlannedMoveDropsThePlan)
{
    // A circular move has two targets, the point on the circle and the end point, and the plan
    // depends on both.
    auto* shown = operationWith({"MoveL", "MoveC"});
    auto* hidden = operationWith({"MoveL"});
    show({shown->getId()});
    controller->take();
    auto* circular = dynamic_cast<vtl::task::MoveInst*>(shown->getPath()->getInstruction(1));
    ASSERT_NE(circular, nullptr);
    ASSERT_TRUE(circular->hasCircleTarget());
    // Moves the target of a path that was never put into the editor, so the plan has to stay.
    vtl::broker::SignalBroker::updateTarget(
        dynamic_cast<vtl::task::MoveInst*>(hidden->getPath()->getInstruction(0))->getTargetItemId());
    EXPECT_TRUE(editor.isPlanned()) << "a target of a path not shown";
    EXPECT_TRUE(controller->take().empty());
    for (const unsigned target : {circular->getCircleItemId(), circular->getTargetItemId()}) {
        SCOPED_TRACE(target);
        // The plan is made anew in each round, because the round before has dropped it. Its "plan"
        // call is then cleared, leaving only what the moved target causes.
        editor.calculate();
        ASSERT_TRUE(editor.isPlanned());
        controller->take();
        vtl::broker::SignalBroker::updateTarget(target);
        EXPECT_FALSE(editor.isPlanned());
        EXPECT_EQ(controller->take(), std::vector<std::string>{taskCall("initMotion") + ",1"});
    }
}

TEST_F(PathEditorModelTest, RunningInstructionJumpsAndSpeed)
{
    auto* operation = operationWith({"MoveL", "MoveL", "MoveL"});
    show({operation->getId()});
    controller->take();
    const auto ids = operation->getPath()->getObjChildren();
    QSignalSpy running(&editor, &PathEditorModel::runningInstructionChanged);
    // The first number is the segment's index from 0 in the plan, so 2 means the third move; the
    // second is the time within that segment.
    vtl::broker::SignalBroker::motionTimeChanged(2, 5);
    // The running instruction changes only once queued events are handled, so the check has to
    // wait for them.
    deliverQueued();
    EXPECT_EQ(editor.runningInstruction(), ids[2]);
    vtl::broker::SignalBroker::motionTimeChanged(2, 7);
    // The plan has segments 0 to 2. An index past them is ignored and the last valid instruction
    // stays.
    vtl::broker::SignalBroker::motionTimeChanged(9, 7);  // beyond the plan
    deliverQueued();
    EXPECT_EQ(editor.runningInstruction(), ids[2]);
    // Three reports, one signal: the second names the same segment and the third none at all.
    EXPECT_EQ(running.count(), 1);

    // The editor turns the instruction id into its place in the plan: ids[1] becomes segment 1.
    // The operation's id has no such place, so only one call is recorded.
    editor.jumpToInstruction(ids[1]);
    editor.jumpToInstruction(operation->getId());  // not planned: ignored
    EXPECT_EQ(controller->take(), std::vector<std::string>{taskCall("jumpToSegmentEnd") + ",1"});

    QSignalSpy speed(&editor, &PathEditorModel::speedFactorChanged);
    // The factor starts at 1.0, and a difference as small as rounding leaves counts as no change.
    editor.setSpeedFactor(1.0 + 1e-13);
    EXPECT_EQ(speed.count(), 0);
    editor.setSpeedFactor(2.5);
    EXPECT_EQ(speed.count(), 1);
    EXPECT_EQ(vtl::simulation::Simulation::inst()->getPathEditorSpeedFactor(), 2.5);
    // The factor is kept in the shared simulation object, so the normal speed is put back for
    // later tests.
    editor.setSpeedFactor(1.0);
}

TEST_F(PathEditorModelTest, TaskWithoutControllerIsNotPlanned)
{
    auto* operation = operationWith({"MoveL"});
    // The controller has to be gone before show(), which looks for it when planning.
    sdf::SdfManager::Remove(s.controllerId);
    show({operation->getId()});
    // Registered again before the checks, so a failing check cannot leave the manager without it.
    sdf::SdfManager::Add(controller.get());
    EXPECT_FALSE(editor.isPlanned());
    EXPECT_TRUE(controller->take().empty());
}

TEST_F(PathEditorModelTest, SeekBarMapsTimesToSegments)
{
    auto* operation = operationWith({"MoveL", "MoveL", "MoveL"});
    // Set before show(), because the seek bar reads the durations when the plan is made. They are
    // 1 s, 2 s and 0.5 s in nanoseconds.
    controller->plannedTime = {1'000'000'000, 2'000'000'000, 500'000'000};
    show({operation->getId()});
    auto* seek = static_cast<SeekBarModel*>(editor.seekBarObject());
    // The points are running sums that begin at 0: 0, 1 s, 1 + 2 = 3 s and 3 + 0.5 = 3.5 s. Three
    // moves therefore give four points.
    EXPECT_EQ(seek->timePoints(), (QList<qint64>{0, 1'000'000'000, 3'000'000'000, 3'500'000'000}));
    EXPECT_EQ(seek->totalTime(), 3'500'000'000);
    // Targets count from 1, unlike segment indices, so at the start the robot heads for target 1.
    EXPECT_EQ(seek->currentTarget(), 1u);
    EXPECT_TRUE(seek->atBeginning());
    EXPECT_FALSE(seek->atEnd());
    controller->take();

    struct Case
    {
        qint64 time;
        std::string call;
    };
    // A time of 0 or less goes to the path's beginning. 1 s lies on the border of segments 0 and 1
    // and counts as the end of segment 0. 3.5 s is 0.5 s into segment 2, which starts at 3 s. 9 s
    // lies past the end and is cut to the same place.
    for (const Case& c : {Case{0, "jumpToPathBegin"}, Case{-5, "jumpToPathBegin"},
                          Case{1'000'000'000, "jumpTo,0,1000000000"}, Case{3'500'000'000, "jumpTo,2,500000000"},
                          Case{9'000'000'000, "jumpTo,2,500000000"}}) {
        SCOPED_TRACE(c.time);
        EXPECT_TRUE(seek->seekToTime(c.time));
        const std::vector<std::string> calls = controller->take();
        ASSERT_EQ(calls.size(), 1u);
        std::string expected = c.call;
        // The task id belongs between the name and the arguments: "jumpTo,2,500000000" becomes
        // "jumpTo:7,2,500000000" for task 7. A call without a comma only gets the id appended.
        const auto comma = expected.find(',');
        expected = comma == std::string::npos ? taskCall(expected.c_str())
                                              : taskCall(expected.substr(0, comma).c_str()) + expected.substr(comma);
        EXPECT_EQ(calls.front(), expected);
    }

    QSignalSpy seconds(vtl::broker::SignalBrokerPrivate::inst(),
                       &vtl::broker::SignalBrokerPrivate::simulationTimeChanged);
    // Segment 1 starts at 1 s, so 0.25 s into it is 1.25 s on the whole line, on the way to target
    // 2.
    vtl::broker::SignalBroker::motionTimeChanged(1, 250'000'000);
    EXPECT_EQ(seek->getCurrentTime(), 1'250'000'000);
    EXPECT_EQ(seek->currentTarget(), 2u);
    ASSERT_EQ(seconds.count(), 1);
    // The broker passes the time on in seconds, while the seek bar counts in nanoseconds.
    EXPECT_DOUBLE_EQ(seconds.front().at(0).toDouble(), 1.25);
    // 0.5 s into segment 2 is 3 + 0.5 = 3.5 s, the total time.
    vtl::broker::SignalBroker::motionTimeChanged(2, 500'000'000);
    EXPECT_TRUE(seek->atEnd());

    // A new plan starts at its beginning, and says so to what binds to it.
    QSignalSpy time(seek, &SeekBarModel::currentTimeChanged);
    // The bar stands at the end here, so going back to 0 is a real change and has to be signalled.
    editor.calculate();
    EXPECT_TRUE(seek->atBeginning());
    EXPECT_FALSE(seek->atEnd());
    ASSERT_EQ(time.count(), 1);
    EXPECT_EQ(time.front().at(0).toLongLong(), 0);

    // A dropped plan empties the line.
    editor.tableModel()->clear();
    // Clearing the table is enough to drop the plan; calculate() is not called. With no points the
    // bar is at neither end, and target 0 means none.
    EXPECT_TRUE(seek->timePoints().isEmpty());
    EXPECT_EQ(seek->totalTime(), 0);
    EXPECT_FALSE(seek->atBeginning());
    EXPECT_FALSE(seek->atEnd());
    EXPECT_EQ(seek->currentTarget(), 0u);
}

TEST_F(PathEditorModelTest, TraceTakesThePointsOfTheChosenRobotWhileEnabled)
{
    using plugin::process::TcpTraceModel;
    auto* operation = operationWith({"MoveL", "MoveL"});
    // A second tool for the second move only, so a point's tool id tells which instruction was
    // running when it was taken.
    const unsigned otherTool = vtl::task::ToolDataItem::Build(task, next(), vtl::rob::ToolData(), "tool1")->getId();
    operation->getPath()->getInstruction(1)->setArgValue("tool", std::to_string(otherTool));
    std::vector<TcpTraceModel::Point> points;
    // Collects into the vector above, which is declared before both trace models and so outlives
    // the sinks that refer to it.
    auto record = [&points](const TcpTraceModel::Point& point) { points.push_back(point); };

    // No running instruction yet: no tool to take a point from.
    TcpTraceModel idle(&editor);
    idle.setPointSink(record);
    idle.setRobotId(4242);
    idle.setEnabled(true);
    vtl::broker::SignalBroker::jointValueChanged(4242);
    EXPECT_TRUE(points.empty()) << "tool id 0";
    // Both trace models listen for robot 4242; left on, this one would add its points to those
    // counted below.
    idle.setEnabled(false);

    show({operation->getId()});
    // Created once the plan exists, so the first move is already the running instruction and
    // supplies the tool.
    TcpTraceModel trace(&editor);
    trace.setPointSink(record);
    const unsigned robot = 4242;
    trace.setRobotId(robot);
    vtl::broker::SignalBroker::jointValueChanged(robot);
    EXPECT_TRUE(points.empty()) << "disabled";
    // The joint change reported while the trace was off is not made up for: the vector stays empty
    // until the next one.
    trace.setEnabled(true);
    vtl::broker::SignalBroker::jointValueChanged(robot + 1);
    EXPECT_TRUE(points.empty()) << "another mechanism";
    vtl::broker::SignalBroker::jointValueChanged(robot);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].toolId, tool0) << "the running instruction's tool";
    // White is the colour used until one is set.
    EXPECT_EQ(points[0].color, (vtl::rob::ColorTemplate<float>(1, 1, 1)));

    // A new colour and the next instruction's tool reach only later points:
    // each point keeps the values of its own joint change.
    trace.setBaseColor(Qt::red);
    vtl::broker::SignalBroker::motionTimeChanged(1, 0);
    // The second move becomes the running instruction only when queued events are handled; without
    // this the next point would still carry the first tool.
    deliverQueued();
    vtl::broker::SignalBroker::jointValueChanged(robot);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].toolId, otherTool);
    EXPECT_EQ(points[1].color, (vtl::rob::ColorTemplate<float>(1, 0, 0)));
    EXPECT_EQ(points[0].toolId, tool0);
    EXPECT_EQ(points[0].color, (vtl::rob::ColorTemplate<float>(1, 1, 1)));

    trace.setEnabled(false);
    vtl::broker::SignalBroker::jointValueChanged(robot);
    EXPECT_EQ(points.size(), 2u) << "disabled again: the drawn points stay, no new ones";
}

} // namespace
