/*
 * Common ground of the instruction tests: a controller with predictable kinematics, recorders that
 * turn scene requests and broker signals into short texts, and a fixture that joins them to a new
 * station, task and add-on. A test builds paths with the fixture's helpers, runs a command, and
 * compares the recorded texts, which take() hands over and empties. The broker, the command
 * manager and the action manager are singletons, so whatever connects to them or fills them must
 * be undone before the next test.
 */
#pragma once

#include "TaskDataFixture.h"

#include "plugins/taskdata/command/SceneCalls.h"

#include "task/OperationTestSupport.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/CommandManager.h"
#include "rob/TargetConfigurationA.h"
#include "task/MoveInst.h"
#include "task/Path.h"

#include <QObject>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace taskdatatest {

// Equal positions and the same rotation (q and -q alike).
inline void expectNear(const Pose& a, const Pose& b)
{
    // The tolerance is absolute and applies to each axis on its own.
    EXPECT_NEAR(a.pos.x, b.pos.x, 1e-9);
    EXPECT_NEAR(a.pos.y, b.pos.y, 1e-9);
    EXPECT_NEAR(a.pos.z, b.pos.z, 1e-9);
    // For unit quaternions the dot product is the cosine of half the angle between them, and its
    // sign is lost in std::abs: (1,0,0,0) and (-1,0,0,0) give -1, hence 1. Near 1 the cosine is
    // flat, so 1e-9 still lets through about 0.00009 rad.
    EXPECT_NEAR(std::abs(a.orient.q1 * b.orient.q1 + a.orient.q2 * b.orient.q2 + a.orient.q3 * b.orient.q3 +
                         a.orient.q4 * b.orient.q4),
                1, 1e-9);
}

// A controller whose kinematics the test sets: the joint pose puts the wrist
// at (j1 + external axis 6 when in use, j2, j3) in the task frame; IK answers
// `solutions`.
class KinematicController : public tasktest::FakeController
{
public:
    using FakeController::FakeController;

    Pose getJointTargetPose(unsigned, const vtl::rob::JointTargetA& target) override
    {
        const auto& j = target.robJointA;
        // Unused is a marker, not a position, and must not enter the sum. With j1 = 10 and eax_f =
        // 5 the wrist is at x = 15; with eax_f unused it is at 10.
        const double shift = target.extJoint.eax_f == vtl::rob::ExtJoint::Unused ? 0 : target.extJoint.eax_f;
        return pose(j.j1 + shift, j.j2, j.j3, 0.7071067811865476, 0, 0, 0.7071067811865476);
    }
    vtl::rob::ConfData getConfDataFromRobJoint(unsigned, const vtl::rob::RobJointA& joints) override
    {
        // The cast comes first, then an integer division that rounds towards zero: j4 = 100 gives
        // 1, j4 = -100 gives -1, but j4 = -45 gives 0 and not -1.
        return {int(joints.j4) / 90, 0, 0, 1};
    }
    Pose getWobjTaskPose(unsigned, const vtl::rob::WObjData& wobj, const vtl::rob::ExtJoint&) override
    {
        // The object frame is expressed in the user frame, so the order of the product matters.
        // External axes have no influence here.
        return wobj.uframe * wobj.oframe;
    }
    vtl::rob::TargetConfigurationA getTargetConfigurations(unsigned, const vtl::rob::RobTarget&,
                                                           const vtl::rob::WObjData&, const vtl::rob::ToolData&,
                                                           bool multiTurn) override
    {
        // Counted before comparing, so failOnCall = 1 fails the first call, and the failing call
        // is counted too. The default of -1 is not reached by a counter that starts at 0 and
        // rises.
        if (++configurationCalls == failOnCall)
            throw std::runtime_error("the solver failed");
        // Without a separate multi-turn answer, both kinds of request get `solutions`.
        return multiTurn && multiTurnSolutions ? *multiTurnSolutions : solutions;
    }
    // Set by the test and left alone by the jumps below, which are merely recorded.
    vtl::rob::JointTargetA getJointTarget(unsigned) override { return standing; }
    void jumpToTarget(unsigned taskId, const vtl::rob::RobTarget& target, unsigned instructionId,
                      const vtl::rob::WObjData&, const vtl::rob::ToolData&) override
    {
        jumps.push_back("target:" + std::to_string(taskId) + ":" + std::to_string(instructionId) + ":" +
                        std::to_string(target.pos.x));
    }
    void jumpToJointTarget(unsigned taskId, const vtl::rob::JointTargetA& target, unsigned instructionId) override
    {
        // The text shows j1 alone; the whole target is kept for tests that need the other axes.
        lastJointJump = target;
        jumps.push_back("joints:" + std::to_string(taskId) + ":" + std::to_string(instructionId) + ":" +
                        std::to_string(target.robJointA.j1));
    }

    vtl::rob::TargetConfigurationA solutions;
    // Answered instead of `solutions` when multi-turn solutions are asked for.
    std::optional<vtl::rob::TargetConfigurationA> multiTurnSolutions;
    int configurationCalls = 0;
    int failOnCall = -1;
    vtl::rob::JointTargetA standing;
    std::vector<std::string> jumps;
    vtl::rob::JointTargetA lastJointJump;
};

// The scene requests, in order, as "call:id".
class SceneRecorder : public plugin::taskdata::SceneCalls
{
public:
    // Registers itself for its lifetime. The destructor sets null rather than an earlier receiver,
    // so the lifetimes of two recorders must not overlap.
    SceneRecorder() { Set(this); }
    ~SceneRecorder() override { Set(nullptr); }

    // One entry per request, not per path: ids 3 and 4 in one call give "updatePaths:3,4,", in two
    // calls two entries. That is how a test tells a joint redraw from repeated ones.
    void updatePaths(std::vector<std::uint32_t> pathIds) override
    {
        std::string text = "updatePaths:";
        for (const auto id : pathIds)
            text += std::to_string(id) + ",";
        calls.push_back(text);
    }
    void updateInstruction(std::uint32_t id) override { add("updateInstruction", id); }
    void removeVisual(std::uint32_t id) override { add("removeVisual", id); }
    // Logged as "build", shorter than the method's name.
    void buildMoveInstruction(vtl::task::MoveInst* move) override { add("build", move->getId()); }
    void updateInstructionParent(std::uint32_t id, std::uint32_t parent) override
    {
        calls.push_back("parent:" + std::to_string(id) + ":" + std::to_string(parent));
    }
    // The pose itself is not logged, just that one was set.
    void setVisualPose(std::uint32_t id, const Pose&) override { add("setVisualPose", id); }

    std::vector<std::string> take() { return std::exchange(calls, {}); }
    std::vector<std::string> calls;

private:
    void add(const char* call, unsigned id) { calls.push_back(std::string(call) + ":" + std::to_string(id)); }
};

// The broker's instruction events, in order: "added:id:path:index",
// "removed:id:path", "changed:id:path", "updateTarget:id".
class InstructionEvents
{
public:
    // Listens from here on; what happened earlier is not recorded, so tests create it after
    // building their path.
    InstructionEvents()
    {
        using B = vtl::broker::SignalBrokerPrivate;
        auto* broker = B::inst();
        connections = {
            QObject::connect(broker, &B::instructionAdded,
                             [this](const vtl::task::Instruction* inst, const vtl::task::Path* path, uint index) {
                                 events.push_back("added:" + std::to_string(inst->getId()) + ":" +
                                                  std::to_string(path->getId()) + ":" + std::to_string(index));
                             }),
            QObject::connect(broker, &B::instructionRemoved,
                             [this](uint id, uint path) {
                                 events.push_back("removed:" + std::to_string(id) + ":" + std::to_string(path));
                             }),
            QObject::connect(broker, &B::instructionChanged,
                             [this](uint id, uint path) {
                                 events.push_back("changed:" + std::to_string(id) + ":" + std::to_string(path));
                             }),
        };
    }
    // The lambdas hold `this` and are connected without a context object, so Qt would not drop
    // them by itself. The broker lives on, and a later signal would write into a destroyed
    // recorder.
    ~InstructionEvents()
    {
        for (const auto& connection : connections)
            QObject::disconnect(connection);
    }
    // A copy would hold the same connections, while their lambdas still wrote to the original.
    InstructionEvents(const InstructionEvents&) = delete;
    InstructionEvents& operator=(const InstructionEvents&) = delete;

    std::vector<std::string> take() { return std::exchange(events, {}); }
    std::vector<std::string> events;

private:
    std::vector<QMetaObject::Connection> connections;
};

// A task on a controller with a turned and shifted task frame, with paths of
// moves built as stored stations hold them; the plug-in's actions are
// registered and scene requests recorded.
class InstructionTest : public ::testing::Test
{
protected:
    // The order counts: the controller and its id are in place before buildTask(), the default ids
    // are read from the finished task, and the add-on starts last.
    InstructionTest()
    {
        vtl::task::Init();
        vtl::CommandManager::inst()->clear();
        controller = s.addObject(new KinematicController(sdf::SdfManager::GenerateNextId()));
        // Turned 45 degrees about z as well as shifted, so task and world coordinates differ and
        // mixing them up shows in the numbers.
        controller->taskFrame = pose(100, -50, 20, 0.9238795325112867, 0, 0, 0.3826834323650898);
        s.controllerId = controller->getId();
        task = s.buildTask();
        tool0 = task->getTool0()->getId();
        wobj0 = task->getWobj0()->getId();
        speed = task->getSpeedId("v100");
        zone = tasktest::itemNamed<vtl::task::DataItem>(*task, "z10")->getId();
        addon = std::make_unique<plugin::taskdata::TaskDataAddon>();
        // The start-up hook is called by hand here, so that the named actions can be reached
        // through invoke().
        addon->extensionsInitialized();
    }
    // This body runs before the members are destroyed, so the undo steps go while the station and
    // its items still exist.
    ~InstructionTest() override { vtl::CommandManager::inst()->clear(); }

    // Takes a new id without creating an item; a test can also use it as an id that belongs to
    // nothing.
    unsigned next() const { return sdf::SdfManager::GenerateNextId(); }
    vtl::task::Path* newPath() { return vtl::task::Path::Build(task, next(), 0); }

    // A move of that kind to a new target (MoveAbsJ: a joint target; MoveC:
    // also a circle point) at the end of the path.
    vtl::task::MoveInst* addMove(vtl::task::Path* path, const std::string& kind, const Pose& at = {},
                                 unsigned wobj = 0, const std::string& source = "process")
    {
        // Gives each target its own name within the test: T1, T2, and for a circle point T1_via.
        const std::string name = "T" + std::to_string(++made);
        unsigned target = 0;
        if (kind == "MoveAbsJ") {
            vtl::rob::JointTargetA joints;
            // For MoveAbsJ the position is read as the first three axis values and the orientation
            // is dropped: pose(45, 0, 0) means j1 = 45.
            joints.robJointA.j1 = at.pos.x;
            joints.robJointA.j2 = at.pos.y;
            joints.robJointA.j3 = at.pos.z;
            target = vtl::task::JointTargetDataItem::Build(task, next(), joints, name, {})->getId();
        } else {
            target = vtl::task::RobTargetDataItem::Build(task, next(), vtl::rob::RobTarget(at), name)->getId();
        }
        tasktest::ArgList args;
        // The circle point is listed ahead of the end point and gets a default pose, whatever `at`
        // says.
        if (kind == "MoveC")
            args.emplace_back("cirpoint", vtl::task::RobTargetDataItem::Build(task, next(), vtl::rob::RobTarget(),
                                                                               name + "_via")->getId());
        // A wobj of 0 stands for the task's wobj0.
        args.insert(args.end(), {{"topoint", target}, {"speed", speed}, {"zone", zone}, {"tool", tool0},
                                 {"wobj", wobj ? wobj : wobj0}});
        auto element = tasktest::appendInstruction(path->getElement(), next(), kind, args);
        // Set before createInstruction(), so the instruction is made from an element that already
        // carries it.
        element->set("source", source);
        return dynamic_cast<vtl::task::MoveInst*>(
            path->createInstruction(static_cast<unsigned>(path->size()), tasktest::detached(element)));
    }

    // A top-level operation of that type in the task ("Generic", "Process",
    // "ProcessSub", "Compound") under parent.
    vtl::task::Operation* operation(const std::string& type, unsigned parent = 0)
    {
        // The id is part of the name, so two operations of one type do not share it: id 12 gives
        // "Generic_12".
        const unsigned id = next();
        auto element = task->getElement()->appendObject("operation", id, type + "_" + std::to_string(id));
        element->set("type", type);
        // Writes the parent into the element and no more; a caller that needs the operation in a
        // compound's child list adds it there too.
        element->set("parent", parent);
        return vtl::task::Operation::Create(element);
    }
    // The path the path operation owns, made here.
    vtl::task::Path* givePath(vtl::task::Operation* owner)
    {
        auto element = task->getElement()->appendObject("path", next(), "Path");
        element->set("parent", owner->getId());
        // The owner must be a PathOperation, since createPath() is called on the result of the
        // cast.
        return dynamic_cast<vtl::task::PathOperation*>(owner)->createPath(element);
    }

    std::vector<unsigned> ids(vtl::task::Path* path)
    {
        // Ids in path order, so comparing two lists also checks the sequence.
        std::vector<unsigned> list;
        for (auto* instruction : path->getInstructions())
            list.push_back(instruction->getId());
        return list;
    }

    template <typename T>
    T* get(unsigned id)
    {
        // Asks first, so an id that is gone or belongs to another type gives null, which lets
        // tests check for removed items.
        return sdf::SdfManager::ExistsAs<T>(id) ? sdf::SdfManager::Get<T>(id) : nullptr;
    }

    // What "vtl.<name>" returned; invalid when it failed (failure has the text).
    QVariant invoke(const QString& name, const QVariantList& args)
    {
        // Emptied on each call: a text found afterwards belongs to this action and not to an
        // earlier one.
        failure.clear();
        auto connection = QObject::connect(vtl::ActionManager::inst(), &vtl::ActionManager::actionFailed,
                                           [this](const QString&, const QString& text) { failure = text; });
        QVariant result = vtl::ActionManager::inst()->invokeAction(name, args);
        // Connected for this one call, so repeated calls do not pile up handlers on the singleton.
        QObject::disconnect(connection);
        return result;
    }

    // Declared first and therefore destroyed last, after the add-on and the recorder that work on
    // its content.
    tasktest::Station s;
    KinematicController* controller = nullptr;
    vtl::task::Task* task = nullptr;
    unsigned tool0 = 0;
    unsigned wobj0 = 0;
    unsigned speed = 0;
    unsigned zone = 0;
    std::unique_ptr<plugin::taskdata::TaskDataAddon> addon;
    // Exists before the constructor body runs, so it also records what the set-up asks of the
    // scene; tests empty it with take() before the edit they check.
    SceneRecorder scene;
    QString failure;
    int made = 0;
};

} // namespace taskdatatest
