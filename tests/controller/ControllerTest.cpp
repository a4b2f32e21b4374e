/*
 * Runs a controller with a real arm, task and simulation engine: programs are written as source,
 * compiled, started and judged by the status reports, events and final pose. The fixture stands in
 * for the simulation plug-in by passing the broker's task reports on to the engine, and records
 * them for the tests. Most tests call cell first, which builds arm, controller, robot task and
 * motion task in that order. Those that run a program then call program and startRun, and wait for
 * a report, since the run goes on in other threads. The rest cover removal and undo, frames,
 * lookups by id and debug requests.
 */
#include "ControllerTestSupport.h"
#include "motion/ControllerCell.h"

#include "controller/Controller.h"
#include "controller/Manager.h"
#include "controller/MotionTask.h"
#include "controller/UlvarTaskManager.h"
#include "common/AppLogger.h"

#include "layout/Manipulator.h"
#include "motion/Manager.h"
#include "sdformat/SdfManager.h"
#include "sdformat/WristInterface.h"
#include "simulation/Manager.h"
#include "simulation/Simulation.h"
#include "motion/MechanicalUnitGroup.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <thread>

namespace controllertest {
namespace {

using vtl::controller::Controller;
using vtl::rob::RobJoint;
using Status = vtl::simulation::Simulation::MotionStatus;

// 17 significant digits bring a double back exactly when the text is read, so the compiled program
// gets the very target that the test computed.
std::string number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Ulvar assignments that give the record n the target.
std::string robtarget(const std::string& n, const vtl::rob::RobTarget& t)
{
    std::string text = "    " + n + ".trans.x := " + number(t.pos.x) + "; " + n + ".trans.y := " + number(t.pos.y) +
                       "; " + n + ".trans.z := " + number(t.pos.z) + ";\n";
    // The quaternion's q1 to q4 are w, x, y, z in the program, with the scalar part first.
    text += "    " + n + ".rot.w := " + number(t.orient.q1) + "; " + n + ".rot.x := " + number(t.orient.q2) + "; " +
            n + ".rot.y := " + number(t.orient.q3) + "; " + n + ".rot.z := " + number(t.orient.q4) + ";\n";
    text += "    " + n + ".robconf := " + t.confData.toUlvarString() + ";\n";
    for (const char* axis : {"a", "b", "c", "d", "e", "f"})
        text += "    " + n + ".extax.eax_" + axis + " := 9e9;";
    return text + "\n";
}

// Poses that went through the station's elements: a micrometre and a
// microradian of slack.
::testing::AssertionResult closePose(const vtl::rob::Pose& actual, const vtl::rob::Pose& expected)
{
    return physicstest::samePose(actual, expected, 1e-3, 1e-6);
}

// Compares whole lines, so the space at the end of "event 30001 " counts: that event comes with an
// empty text.
bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A station with the arm at a turned and shifted world pose and a
// controller built for it with one motion task, in an active scenario; the
// task status reports reach the engine as the simulation plug-in relays them.
class Controllers : public motiontest::ControllerCell {
protected:
    // The connections are made only after the base class and the simulation are set up. They run
    // directly in the thread that emits, which may be a controller's, so what the lambdas record
    // is guarded by statusMutex.
    void SetUp() override
    {
        ControllerCell::SetUp();
        vtl::simulation::Load();
        auto* broker = vtl::broker::SignalBrokerPrivate::inst();
        relay = QObject::connect(
            broker, &vtl::broker::SignalBrokerPrivate::taskStatusChanged, broker,
            [](uint id, int s) {
                auto* engine = vtl::simulation::Simulation::inst();
                {
                    // The inner block frees the mutex before the engine is called. It is not
                    // recursive, so a report raised within that call would otherwise block on it.
                    std::lock_guard lock(statusMutex());
                    statuses().emplace_back(id, s);
                }
                // 6 is what a task reports after a user stop and 5 after an error. Anything else,
                // such as the 0 of a program that ran to its end, reaches the engine as Stopped.
                if (s == 6)
                    engine->taskStopped(id);
                else
                    engine->stopByController(id, s == 5 ? Status::Error : Status::Stopped);
            },
            Qt::DirectConnection);
        outputs = QObject::connect(
            broker, &vtl::broker::SignalBrokerPrivate::appendOutputContent, broker,
            [](std::string text) {
                std::lock_guard lock(statusMutex());
                output() += text;
            },
            Qt::DirectConnection);
        // Both lists are static and outlive the fixture, so the reports of an earlier test have to
        // go.
        std::lock_guard lock(statusMutex());
        statuses().clear();
        output().clear();
    }

    // The order matters: the relays go first so that stopping the controllers reaches neither the
    // engine nor the lists, then the controllers, then the robot task they can hand out, and the
    // base class last.
    void TearDown() override
    {
        QObject::disconnect(relay);
        QObject::disconnect(outputs);
        // The engine is shared by the whole process, so the factor set in startRun would carry
        // over into later tests.
        vtl::simulation::Simulation::inst()->setPathEditorSpeedFactor(1.0);
        vtl::controller::StopAll();
        // Stays null in a test that never calls cell. Otherwise the id is taken off the register
        // while the object still exists to give it.
        if (robotTask) {
            sdf::SdfManager::Remove(robotTask->getId());
            delete robotTask;
        }
        vtl::simulation::Clear();
        ControllerCell::TearDown();
    }

    static std::mutex& statusMutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    // Callers must hold statusMutex while they use the list; the same goes for output. reported
    // does this for them.
    static std::vector<std::pair<unsigned, int>>& statuses()
    {
        static std::vector<std::pair<unsigned, int>> list;
        return list;
    }
    static std::string& output()
    {
        static std::string text;
        return text;
    }

    // Builds the cell, the controller and its motion task at `start`.
    void cell(const RobJoint& start)
    {
        // Each call gets its own block of 200 ids: 80000 first, then 80200. The arm takes the base
        // itself, the controller base + 50 and the task base + 60; tests use offsets from 70 up
        // for what they add.
        static unsigned nextBase = 80000;
        base = nextBase;
        nextBase += 200;
        arm = manipulator(armXml(base));
        model(arm);
        // The controller is built with the arm's world pose as its task frame, so the robot's base
        // starts out at the origin of that frame.
        taskFrame = vtl::physics::GetWorldPose(base);
        ctrl = Controller::Build(base + 50, arm, taskFrame);
        taskId = base + 60;
        auto taskElement = station->appendObject("task", taskId, "T_ROB1");
        // Set before Task::Create gets the element, so the new task can find its controller from
        // the start.
        taskElement->Set("controller_id", ctrl->getId());
        wrist = std::make_unique<sdf::WristInterface>(std::make_shared<sdf::Element>(), nullptr, 0);
        robotTask = vtl::task::Task::Create(taskElement, nullptr, wrist.get());
        // The motion task has the same id as the robot task made just above, which ties the
        // program's side to the station's side.
        task = ctrl->createMotionTask(taskId);
        task->getMotionController().setRobJoint(start);
        simtest::drain();
        config = task->getMotionController().getConfig();
    }

    // Works backwards from joint values to a target, so the target is known to be reachable. The
    // configuration comes from the same joints and picks the same arm posture again. Needs cell,
    // which fills config.
    vtl::rob::RobTarget at(const RobJoint& q) const
    {
        vtl::rob::RobTarget t(motiontest::flange(config, q));
        t.confData = vtl::rob::ConfData::FromRobJoint(q, config);
        return t;
    }

    // Writes the program into the task's module and compiles it.
    bool program(const std::string& body)
    {
        // Declares and fills the names that the bodies use: v for speed, z for a fly-by zone, f
        // for an exact stop, t and w for tool and work object. Both frames get a unit rotation and
        // no shift, so targets from at can be used as flange poses unchanged. The body goes last,
        // just before END.
        const std::string source = "VOID main()\n"
                                   "    jointtarget j; speeddata v; zonedata z; zonedata f; tooldata t;\n"
                                   "    robtarget p1; robtarget p2; robtarget c; robtarget p3;\n"
                                   "    v.v_tcp := 1000; v.v_ori := 500; v.v_leax := 1000; v.v_reax := 500;\n"
                                   "    z.pzone_tcp := 10; z.pzone_ori := 15; z.pzone_eax := 15; z.zone_ori := 1.5;"
                                   " z.zone_leax := 15; z.zone_reax := 1.5;\n"
                                   "    f.finep := true;\n"
                                   "    t.robhold := true; t.tframe.rot.w := 1; t.tload.mass := 1; t.tload.aom.w := 1;\n"
                                   "    wobjdata w; w.ufprog := true; w.uframe.rot.w := 1; w.oframe.rot.w := 1;\n" +
                                   body + "END\n";
        const auto& modules = task->getModules();
        if (modules.empty())
            return false;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before the compiler reads it.
        std::ofstream(modules.front() / "program.u") << source;
        return vtl::controller::CompileTask(taskId);
    }

    // Needs a compiled program. The scenario must exist and be the active one before the engine
    // starts; the higher speed factor only shortens the run.
    void startRun()
    {
        vtl::simulation::Simulation* engine = vtl::simulation::Simulation::inst();
        engine->setPathEditorSpeedFactor(20.0);
        const unsigned scenarioId = sdf::SdfManager::GenerateNextId();
        vtl::simulation::BuildScenario(scenarioId, "Run");
        vtl::simulation::SetActiveScenarioId(scenarioId);
        engine->start(0);
    }

    // Returns a copy made under the lock, since another thread may add a report while the test
    // compares.
    std::vector<std::pair<unsigned, int>> reported()
    {
        std::lock_guard lock(statusMutex());
        return statuses();
    }

    vtl::layout::Manipulator* arm = nullptr;
    Controller* ctrl = nullptr;
    vtl::controller::MotionTask* task = nullptr;
    unsigned taskId = 0;
    // The robot task gets only a plain pointer to it. As a member it lives until the fixture is
    // destroyed, after TearDown has deleted the task.
    std::unique_ptr<sdf::WristInterface> wrist;
    vtl::task::Task* robotTask = nullptr;
    vtl::rob::RobotConfig config;
    QMetaObject::Connection relay;
    QMetaObject::Connection outputs;
};

// Runs one move of each of four kinds and follows the run from the compile event to the final
// flange pose, with the source lines passed on the way.
TEST_F(Controllers, AProgramMovesTheBuiltRobotToItsLastTargetAndTheRunEnds)
{
    BrokerEvents events;
    std::vector<std::string> motionEvents;
    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    // Recorded only to explain a failure: the texts are printed if the run does not end with
    // status 0.
    auto motionConnection = QObject::connect(
        broker, &vtl::broker::SignalBrokerPrivate::reportMotionEvent, broker,
        [&](std::string code, uint id, std::string text) {
            std::lock_guard lock(statusMutex());
            motionEvents.push_back(code + " " + std::to_string(id) + " " + text);
        },
        Qt::DirectConnection);
    // The moves' source lines as they start playing, repeats dropped.
    std::vector<std::string> pointers;
    auto pointerConnection = QObject::connect(
        broker, &vtl::broker::SignalBrokerPrivate::motionPointerChanged, broker,
        [&](uint c, uint t, std::filesystem::path file, uint line) {
            const std::string entry = std::to_string(c) + " " + std::to_string(t) + " " + file.filename().string() +
                                      " " + std::to_string(line);
            std::lock_guard lock(statusMutex());
            if (pointers.empty() || pointers.back() != entry)
                pointers.push_back(entry);
        },
        Qt::DirectConnection);
    const RobJoint start(5, 10, -5, 20, 40, 10);
    cell(start);
    // The frame must differ from the identity, or mixing up world and task coordinates would go
    // unnoticed.
    ASSERT_FALSE(physicstest::samePose(taskFrame, vtl::rob::Pose()));

    // the element and folders Build wrote
    auto element = ctrl->getElement();
    auto unit = element->get("mechanical_unit");
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->asString("name"), "robot1");
    // Counted from 1, as order and logical_axis are; the total is checked after the loop, since a
    // unit without joints would pass it.
    unsigned k = 0;
    for (const auto& joint : unit->children("joint")) {
        ++k;
        EXPECT_EQ(joint->asUInt("order"), k);
        EXPECT_EQ(joint->asUInt("logical_axis"), k);
        EXPECT_EQ(joint->asString("type"), "revolute");
    }
    EXPECT_EQ(k, 6u);
    EXPECT_EQ(element->get("mechanical_unit_group")->asString("name"), "mecha_unit_group_1");
    EXPECT_EQ(element->get("mechanical_unit_group")->asUInt("robot_unit"), unit->getId());
    const auto folder = vtl::GetSystemDir() / std::to_string(ctrl->getId());
    EXPECT_TRUE(std::filesystem::is_directory(folder / "program"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "bin"));
    EXPECT_EQ(arm->getController(), ctrl);
    EXPECT_TRUE(vtl::controller::GetAllControllers().empty());
    EXPECT_EQ(ctrl->getRobotTask(ctrl->getId()), robotTask);
    EXPECT_LT(ctrl->getPose().pos.distance(taskFrame.pos), 1e-6);

    // From one position to the next no joint changes by more than 10, from start to q1 as well as
    // from via to last, so the straight and circular moves stay near known postures.
    const RobJoint q1(10, 15, -10, 15, 35, 20);
    const RobJoint q2(20, 15, -10, 10, 30, 30);
    const RobJoint q3(25, 20, -15, 10, 30, 40);
    const RobJoint via(30, 20, -10, 10, 30, 40);
    const RobJoint last(30, 25, -20, 15, 35, 40);
    // Only moveabsj takes joint values. The other moves get poses from at, with via as the point
    // on the circle and last as its end.
    std::string body = "    j.robax.rax_1 := " + number(q1.j1) + "; j.robax.rax_2 := " + number(q1.j2) +
                       "; j.robax.rax_3 := " + number(q1.j3) + "; j.robax.rax_4 := " + number(q1.j4) +
                       "; j.robax.rax_5 := " + number(q1.j5) + "; j.robax.rax_6 := " + number(q1.j6) + ";\n" +
                       "    j.extax.eax_a := 9e9; j.extax.eax_b := 9e9; j.extax.eax_c := 9e9;"
                       " j.extax.eax_d := 9e9; j.extax.eax_e := 9e9; j.extax.eax_f := 9e9;\n" +
                       robtarget("p1", at(q2)) + robtarget("p2", at(q3)) + robtarget("c", at(via)) +
                       robtarget("p3", at(last)) +
                       "    moveabsj(j, v, f, t);\n"
                       "    movej(p1, v, z, t, wobj := w);\n"
                       "    movel(p2, v, z, t, wobj := w);\n"
                       "    movec(c, p3, v, f, t, wobj := w);\n"
                       "    Print(\"arrived\");\n";
    ASSERT_TRUE(program(body));
    EXPECT_TRUE(contains(events.lines(), "event 40003 T_ROB1"));

    startRun();
    // The messages after << are built only on failure. This one returns a copy of the output, so
    // the lock may end with the lambda.
    ASSERT_TRUE(waitUntilTrue([&] { return contains(events.lines(), "event 30001 "); }))
        << [&] { std::lock_guard lock(statusMutex()); return output(); }();
    // Exactly one report, with status 0: neither a second report nor an error on the way.
    EXPECT_EQ(reported(), (std::vector<std::pair<unsigned, int>>{{taskId, 0}})) << [&] {
        std::string all;
        for (const auto& line : events.lines())
            all += line + "\n";
        std::lock_guard lock(statusMutex());
        for (const auto& line : motionEvents)
            all += line + "\n";
        return all;
    }();
    {
        std::lock_guard lock(statusMutex());
        EXPECT_NE(output().find("arrived"), std::string::npos) << output();
    }
    EXPECT_EQ(vtl::simulation::Simulation::inst()->getRunStatus(), Status::Stopped);
    EXPECT_FALSE(ctrl->hasRunningTask());
    simtest::drain();
    // Compares flange poses rather than joints, as the last move is given by its pose.
    const auto now = motiontest::flange(config, task->getMotionController().getRobJoint());
    const auto want = motiontest::flange(config, last);
    EXPECT_NEAR(now.pos.x, want.pos.x, 1e-6);
    EXPECT_NEAR(now.pos.y, want.pos.y, 1e-6);
    EXPECT_NEAR(now.pos.z, want.pos.z, 1e-6);
    // Both lambdas write into lists that are local to this test, so the connections have to end
    // before the lists do.
    QObject::disconnect(motionConnection);
    QObject::disconnect(pointerConnection);
    EXPECT_TRUE(std::filesystem::exists(folder / "bin" / ("task_" + std::to_string(taskId) + ".ubin")));

    // The motion pointer followed the four moves, in the program's order.
    std::vector<std::string> expected;
    // The expected lines are read from the written source, so they stay right when the fixed head
    // of the program changes. Lines count from 1, and only those that start with four spaces and
    // "move" are taken.
    std::istringstream source(readFile(task->getModules().front() / "program.u"));
    std::string text;
    for (unsigned line = 1; std::getline(source, text); ++line)
        if (text.find("    move") == 0)
            expected.push_back(std::to_string(ctrl->getId()) + " " + std::to_string(taskId) + " program.u " +
                               std::to_string(line));
    ASSERT_EQ(expected.size(), 4u);
    std::lock_guard lock(statusMutex());
    EXPECT_EQ(pointers, expected);
}

TEST_F(Controllers, AnUnreachableMoveEndsTheRunWithAnError)
{
    BrokerEvents events;
    cell(RobJoint(5, 10, -5, 20, 40, 10));
    vtl::rob::RobTarget far = at(RobJoint(10, 10, -5, 20, 40, 10));
    // Position alone is put out of reach; orientation and configuration stay valid. The program
    // still compiles, so the error can only come at run time.
    far.pos.x += 5000;
    ASSERT_TRUE(program(robtarget("p1", far) + "    movel(p1, v, f, t, wobj := w);\n"));
    startRun();
    ASSERT_TRUE(waitUntilTrue([&] { return !reported().empty(); }));
    // 5 is the error status, which the fixture's relay turns into Status::Error for the engine.
    EXPECT_EQ(reported(), (std::vector<std::pair<unsigned, int>>{{taskId, 5}}));
    EXPECT_TRUE(contains(events.lines(), "event 40005 T_ROB1"));
    EXPECT_EQ(vtl::simulation::Simulation::inst()->getRunStatus(), Status::Error);
}

TEST_F(Controllers, AUserStopEndsTheTaskAsStopped)
{
    BrokerEvents events;
    cell(RobJoint(5, 10, -5, 20, 40, 10));
    // The loop has no end of its own, so the one report can come only from the stop.
    ASSERT_TRUE(program("    WHILE (1 > 0) WaitTime(0.01); ENDWHILE\n"));
    startRun();
    // Waits until the task is really running and then a little longer, so the stop meets a program
    // inside its loop. The next test covers a stop that comes earlier.
    ASSERT_TRUE(waitUntilTrue([&] { return ctrl->hasRunningTask(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    vtl::simulation::Simulation::inst()->stopByUser();
    ASSERT_TRUE(waitUntilTrue([&] { return !reported().empty(); }));
    // A stop by the user is reported as 6 and, unlike an error, without event 40005.
    EXPECT_EQ(reported(), (std::vector<std::pair<unsigned, int>>{{taskId, 6}}));
    EXPECT_FALSE(contains(events.lines(), "event 40005 T_ROB1"));
}

// The stop comes before the controller's queue has started the task: it is
// kept and applied once the task runs, not lost with the program looping on.
TEST_F(Controllers, AStopRightAfterTheStartIsNotLost)
{
    cell(RobJoint(5, 10, -5, 20, 40, 10));
    ASSERT_TRUE(program("    WHILE (1 > 0) WaitTime(0.01); ENDWHILE\n"));
    startRun();
    // No wait after the start, so the stop may overtake it. If it were lost, the endless loop
    // would never report and the wait below would run out.
    vtl::simulation::Simulation::inst()->stopByUser();
    ASSERT_TRUE(waitUntilTrue([&] { return !reported().empty(); }));
    EXPECT_EQ(reported(), (std::vector<std::pair<unsigned, int>>{{taskId, 6}}));
}

TEST_F(Controllers, RemoveAndItsUndoLeaveNothingStale)
{
    cell(RobJoint(5, 10, -5, 20, 40, 10));
    const unsigned id = ctrl->getId();
    // Holding the element keeps it alive after Remove has taken it out of the station, which is
    // what an undo relies on.
    auto element = ctrl->getElement();
    const auto unitCount = [id] {
        return std::distance(vtl::motion::GetMechanicalUnits(id).begin(), vtl::motion::GetMechanicalUnits(id).end());
    };
    EXPECT_EQ(unitCount(), 1);

    vtl::controller::Remove(id);
    EXPECT_FALSE(sdf::SdfManager::ExistsAs<sdf::SdfObject>(id));
    // The task goes with its controller: looking it up throws instead of returning a pointer to a
    // deleted object.
    EXPECT_THROW(vtl::controller::GetUlvarTask(taskId), std::out_of_range);
    EXPECT_EQ(unitCount(), 0);
    EXPECT_EQ(arm->getController(), nullptr);

    // undo: the kept element comes back
    station->append(element);
    // The element has to be back in the station first. Create then rebuilds motion task and
    // mechanical unit from it, and the link to the arm is set separately.
    ctrl = Controller::Create(element);
    arm->setController(ctrl);
    EXPECT_NE(vtl::controller::GetMotionTask(taskId), nullptr);
    EXPECT_EQ(unitCount(), 1);
    // The id is in use again, so a second controller from the same element is refused.
    EXPECT_THROW(Controller::Create(element), std::logic_error);

    vtl::controller::StopAll();
    // StopAll has deleted the controller, so the pointer must not be used again. TearDown calls
    // StopAll once more, with nothing left to stop.
    ctrl = nullptr;
    EXPECT_FALSE(sdf::SdfManager::ExistsAs<sdf::SdfObject>(id));
    EXPECT_THROW(vtl::controller::GetUlvarTask(taskId), std::out_of_range);
    EXPECT_EQ(unitCount(), 0);
}

// Does without cell, so there is no arm and no task: the controller has nothing but its element
// and two signals that share id 5.
TEST_F(Controllers, ABareControllerReportsItselfAndKeepsTheFirstOfTwoSignalsWithOneId)
{
    BrokerEvents events;
    auto element = station->appendObject("controller", 79001, "Bare");
    for (const char* name : {"first", "second"})
        element->appendObject("signal", 5, name)->Set("type", std::string("DigitalInput"));
    Controller* bare = Controller::Create(element);
    EXPECT_TRUE(contains(events.lines(), "event 40001 "));
    ASSERT_EQ(bare->getSignals().size(), 1u);
    EXPECT_EQ(bare->getSignal(5)->getName(), "first");
    EXPECT_TRUE(bare->getTasks().empty());
    // With no tasks there is none left to compile, so the answer is true.
    EXPECT_TRUE(vtl::controller::IsAllTasksCompiled(79001));
    // Asking a controller without a motion task for its robot task is a slip of
    // the caller: it gets null and the log says so.
    EXPECT_EQ(bare->getRobotTask(79001), nullptr);
    // The log is checked only if there is a log file.
    if (!vtl::AppLogger::inst().file().empty())
        EXPECT_NE(readFile(vtl::AppLogger::inst().file()).find("why no robot task"), std::string::npos);

    EXPECT_FALSE(bare->hasRunningTask());
    // A configured task alone makes the controller count as running; nothing has been started
    // here.
    bare->addTaskConfig(1, "T", "main");
    EXPECT_TRUE(bare->hasRunningTask());
    bare->clearTaskConfigs();
    EXPECT_FALSE(bare->hasRunningTask());
    vtl::controller::Remove(79001);
}

TEST_F(Controllers, TheTaskFrameMovesTheRobotOnlyWhenItIsNotKept)
{
    cell(RobJoint(5, 10, -5, 20, 40, 10));
    // The task frame in the world times the robot's base within that frame gives the base in the
    // world, which is what keeping the robot means.
    const auto robotInWorld = [&] { return ctrl->getTaskFramePose() * ctrl->getBasePose(taskId); };
    const vtl::rob::Pose before = robotInWorld();
    const vtl::rob::Pose frame = ctrl->getTaskFramePose();

    // A shift by 100 and 50 with a turn about z: the half angle is pi/8, so the turn is 45
    // degrees. Without it a mistake in the order of the factors could stay hidden.
    const vtl::rob::Pose shifted = frame * layouttest::makePose(100, 50, 0, std::cos(M_PI / 8), 0, 0, std::sin(M_PI / 8));
    // With true only the frame moves, and the base pose within it is recalculated so that the
    // robot stays where it is.
    ctrl->setTaskFrame(shifted, true);
    EXPECT_TRUE(closePose(robotInWorld(), before));
    EXPECT_LT(ctrl->getElement()->Get<vtl::rob::Pose>("task_frame").pos.distance(shifted.pos), 1e-6);

    ctrl->setTaskFrame(frame, true);
    EXPECT_TRUE(closePose(robotInWorld(), before));
    // With false the base keeps its pose within the frame, so the robot moves along:
    // frame.inverse() * before is that fixed part, and shifted carries it to the new place.
    ctrl->setTaskFrame(shifted, false);
    EXPECT_TRUE(closePose(robotInWorld(), shifted * (frame.inverse() * before)));
}

TEST_F(Controllers, WorkObjectsAndPoseMovesGoThroughTheTaskFrame)
{
    cell(RobJoint(5, 10, -5, 20, 40, 10));
    vtl::rob::WObjData wobj;
    // The object frame stays at its default, so the user frame alone decides the result: as it is
    // in task coordinates, multiplied by the task frame in world coordinates.
    wobj.uframe = layouttest::makePose(100, 0, 20);
    // invalid axes: the robot's own are used
    const vtl::rob::ExtJoint unset;
    EXPECT_TRUE(closePose(ctrl->getWobjWorldPose(taskId, wobj, unset),
                                      ctrl->getTaskFramePose() * wobj.uframe));
    EXPECT_TRUE(closePose(ctrl->getWobjTaskPose(taskId, wobj, unset), wobj.uframe));

    // A pose out of reach is an expected outcome and gives false; an unknown task id is the
    // caller's mistake and throws.
    EXPECT_FALSE(ctrl->moveToPose(taskId, layouttest::makePose(1e5, 0, 0), unset));
    EXPECT_THROW(ctrl->getBasePose(taskId + 1000), std::out_of_range);
}

TEST_F(Controllers, AFailedBuildLeavesNothingBehind)
{
    cell(RobJoint(5, 10, -5, 20, 40, 10));
    // Counts elements in the station and units in the motion manager, the two places where a
    // half-built controller would stay behind. The numbers before already include the controller
    // from cell.
    const auto controllersInStation = [&] {
        return std::distance(station->children("controller").begin(), station->children("controller").end());
    };
    const auto before = controllersInStation();
    const auto units = vtl::motion::Manager::inst()->getAllMechanicalUnits().size();
    // the id is taken by the robot's controller
    EXPECT_THROW(Controller::Build(ctrl->getId(), arm, taskFrame), std::logic_error);
    EXPECT_EQ(controllersInStation(), before);
    EXPECT_EQ(vtl::motion::Manager::inst()->getAllMechanicalUnits().size(), units);
    // The arm must still belong to its first controller, though the failed call was given the same
    // arm.
    EXPECT_EQ(arm->getController(), ctrl);
}

TEST_F(Controllers, TheManagerKeepsTheFirstTaskOfAnIdAndTellsMotionTasksApart)
{
    cell(RobJoint(5, 10, -5, 20, 40, 10));
    vtl::controller::UlvarTask* plain = vtl::controller::UlvarTask::Build(ctrl, base + 70);
    // Creating a task for an id that exists returns the one already there, so no second object
    // competes for the id.
    EXPECT_EQ(vtl::controller::UlvarTask::Create(ctrl, plain->getElement()), plain);
    EXPECT_EQ(vtl::controller::GetUlvarTask(base + 70), plain);
    // Three answers are told apart: a known task without motion gives null, a motion task gives
    // itself, and an unknown id throws.
    EXPECT_EQ(vtl::controller::GetMotionTask(base + 70), nullptr);
    EXPECT_EQ(vtl::controller::GetMotionTask(taskId), task);
    EXPECT_THROW(vtl::controller::GetMotionTask(base + 71), std::out_of_range);
    EXPECT_EQ(ctrl->getTasks().size(), 2u);
    EXPECT_FALSE(vtl::controller::IsAllTasksCompiled(ctrl->getId()));
}

TEST_F(Controllers, AUnitIsInUseWhenItCarriesTheRobotOrAWorkObject)
{
    cell(RobJoint(5, 10, -5, 20, 40, 10));
    const unsigned id = ctrl->getId();
    vtl::motion::MechanicalUnitGroup* group = (*vtl::motion::GetMechanicalUnitGroups(id).begin()).second;
    // A second unit that carries nothing yet. base + 90 never becomes a unit; it serves only as an
    // id that the manipulator's base can refer to.
    auto positionerElement = ctrl->getElement()->appendObject("mechanical_unit", base + 91, "STN1");
    positionerElement->Set("type", std::string("Device"));
    group->addMechanicalUnit(vtl::motion::AddMechanicalUnit(id, taskFrame, positionerElement));

    // only wobj0, whose user frame is fixed
    EXPECT_FALSE(vtl::controller::IsMechanicalUnitInUse(id, group, base + 90));
    EXPECT_FALSE(vtl::controller::IsMechanicalUnitInUse(id, group, base + 91));

    // The first way to be in use: the unit moves the robot's base. It is set back to 0 so that the
    // next checks depend on the work object alone.
    group->getManipulatorUnit()->baseFrameMovedBy = base + 90;
    EXPECT_TRUE(vtl::controller::IsMechanicalUnitInUse(id, group, base + 90));
    group->getManipulatorUnit()->baseFrameMovedBy = 0;

    vtl::rob::WObjData carried;
    // The second way: a user frame that is not fixed and names the unit that moves it. STN1 is the
    // name of base + 91, so base + 90 stays unused.
    carried.ufprog = false;
    carried.ufmec = "STN1";
    auto* wobj = vtl::task::WObjDataItem::Build(robotTask, base + 92, carried, "wobjStn", 0);
    EXPECT_TRUE(vtl::controller::IsMechanicalUnitInUse(id, group, base + 91));
    EXPECT_FALSE(vtl::controller::IsMechanicalUnitInUse(id, group, base + 90));

    carried.ufmec = "NOWHERE";
    wobj->updateData(carried);
    // Both type and text of the exception are checked, because logic_error is also thrown for
    // other mistakes.
    try {
        vtl::controller::IsMechanicalUnitInUse(id, group, base + 91);
        ADD_FAILURE() << "a ufmec naming no unit was accepted";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "ufmec error");
    }
    // Takes the added unit out of the group again before TearDown removes the controller.
    group->removeMechanicalUnit(base + 91);
}

TEST_F(Controllers, ATaskLeadsToItsControllerAndDebugRequestsNeedAKnownTask)
{
    cell(RobJoint(5, 10, -5, 20, 40, 10));
    EXPECT_EQ(vtl::controller::GetControllerFromTask(taskId), ctrl);
    EXPECT_THROW(vtl::controller::GetControllerFromTask(base + 99), std::out_of_range);
    // the controller's own id is registered, but as no task
    EXPECT_THROW(vtl::controller::GetControllerFromTask(ctrl->getId()), std::logic_error);

    // the debugger keeps breakpoints and watchpoints; the task accepts them
    const auto file = task->getModules().front() / "program.u";
    // The last two calls take the controller's id, all others the task's. Removing by file or for
    // the whole task must also work when nothing is left to remove.
    EXPECT_NO_THROW({
        vtl::controller::AddBreakpoint(taskId, file, 3, true, 0, "", "");
        vtl::controller::AddWatchpoint(taskId, file, 3, "x");
        vtl::controller::RemoveBreakpoint(taskId, file, 3);
        vtl::controller::RemoveWatchpoint(taskId, file, 3, "x");
        vtl::controller::RemoveBreakpoints(taskId, file);
        vtl::controller::RemoveBreakpoints(taskId);
        vtl::controller::RemoveWatchpoints(taskId);
        vtl::controller::ClearBreakpoints(ctrl->getId());
        vtl::controller::ClearWatchpoints(ctrl->getId());
    });
    const unsigned unknown = base + 99;
    // Kept as a list of calls so that each one is tried: a request for an unknown task must throw
    // out_of_range and not be dropped silently.
    const std::vector<std::function<void()>> requests = {
        [&] { vtl::controller::AddBreakpoint(unknown, file, 3, true, 0, "", ""); },
        [&] { vtl::controller::RemoveBreakpoint(unknown, file, 3); },
        [&] { vtl::controller::RemoveBreakpoints(unknown); },
        [&] { vtl::controller::RemoveBreakpoints(unknown, file); },
        [&] { vtl::controller::AddWatchpoint(unknown, file, 3, "x"); },
        [&] { vtl::controller::RemoveWatchpoint(unknown, file, 3, "x"); },
        [&] { vtl::controller::RemoveWatchpoints(unknown); },
    };
    for (const auto& request : requests)
        EXPECT_THROW(request(), std::out_of_range);
}

} // namespace
} // namespace controllertest
