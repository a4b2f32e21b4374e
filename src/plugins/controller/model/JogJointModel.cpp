/*
 * Drives joint jogging from two sides: one model feeds the pane with the TCP, the arm
 * configuration and the external axes, the other feeds a slider group and carries out its jogs.
 * Both keep only a mechanism id and look the object up again on each use, and both reread their
 * data when the broker reports a joint change. A slider drag runs initJogging at the press,
 * setJointValue while moving and setJointValueWithCmd at the release. Sliders work in nominal
 * values, which are converted to standard ones before they go to the simulation, the controller or
 * a command.
 */
#include "plugins/controller/model/JogJointModel.h"

#include "plugins/controller/Guarded.h"
#include "plugins/controller/command/JointCommands.h"
#include "plugins/controller/model/PaneModelUtil.h"

#include "broker/SignalBrokerPrivate.h"
#include "controller/ControllerInterface.h"
#include "controller/Manager.h"
#include "controller/MotionTask.h"
#include "esys/CommandManager.h"
#include "layout/Joint.h"
#include "layout/Manipulator.h"
#include "motion/Manager.h"
#include "motion/MechanicalUnit.h"
#include "motion/MechanicalUnitGroup.h"
#include "physics/World.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/IdNameModel.h"
#include "rob/ExtJoint.h"
#include "rob/RobTarget.h"
#include "rob/ToolData.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "task/DataItem.h"
#include "task/Task.h"

#include <cmath>
#include <stdexcept>
#include <tuple>

namespace plugin::controller {

namespace {

// Id 0, an unknown id and an object of another type all give null, so callers need just one test.
// Existence is checked before Get is called.
vtl::layout::Mechanism* findMechanism(uint id)
{
    return id && sdf::SdfManager::ExistsAs<vtl::layout::Mechanism>(id) ? sdf::SdfManager::Get<vtl::layout::Mechanism>(id)
                                                                          : nullptr;
}

vtl::layout::Manipulator* findManipulator(uint id)
{
    return id && sdf::SdfManager::ExistsAs<vtl::layout::Manipulator>(id)
               ? sdf::SdfManager::Get<vtl::layout::Manipulator>(id)
               : nullptr;
}

// Returns 0 both for no manipulator and for a manipulator without a task; moveKeepingTcp relies on
// 0 meaning "no task".
unsigned taskOf(const vtl::layout::Manipulator* manipulator)
{
    const vtl::task::Task* task = manipulator ? manipulator->getTask() : nullptr;
    return task ? task->getId() : 0u;
}

} // namespace

// ---- JogJointModel ----

JogJointModel::JogJointModel(QObject* parent) : QObject(parent)
{
    // The slot ignores which mechanism changed, so a moving external axis refreshes the TCP as
    // well as the robot's own joints do.
    connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::jointValueChanged, this,
            &JogJointModel::updateTcpPose);
    // A pane whose mechanism is deleted has nothing left to jog: it closes.
    connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::layoutObjectRemoved, this,
            [this](uint id, uint) {
                // Before the pane is opened mechanismId is 0; the first test keeps a signal with
                // id 0 from matching it.
                if (id != 0 && id == mechanismId)
                    if (auto* assistant = vtl::gui::SignalAssistant::Get())
                        emit assistant->closeActionDialog();
            });
    // Single shot: this model takes the first pane opening after its construction and no later
    // one, so another pane's arguments cannot replace its mechanism.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &JogJointModel::onOpenPane,
                Qt::SingleShotConnection);
}

JogJointModel::~JogJointModel()
{
    // The entries are created without a parent, so Qt does not delete them along with the model.
    qDeleteAll(extAxes);
}

void JogJointModel::setTooldataId(uint value)
{
    // Nothing in this setter recomputes the TCP; that happens in updateTcpPose, at the next joint
    // change or when QML calls it.
    Assign(this, tooldataId, value, &JogJointModel::tooldataChanged);
}
void JogJointModel::setTaskId(uint value)
{
    Assign(this, taskId, value, &JogJointModel::taskIdChanged);
}
void JogJointModel::setTcpX(double value)
{
    Assign(this, tcpX, value, &JogJointModel::tcpXChanged);
}
void JogJointModel::setTcpY(double value)
{
    Assign(this, tcpY, value, &JogJointModel::tcpYChanged);
}
void JogJointModel::setTcpZ(double value)
{
    Assign(this, tcpZ, value, &JogJointModel::tcpZChanged);
}
void JogJointModel::setJogStep(double value)
{
    Assign(this, jogStep, value, &JogJointModel::jogStepChanged);
}
void JogJointModel::setIsManip(bool value)
{
    Assign(this, isManip, value, &JogJointModel::isManipChanged);
}

QString JogJointModel::confString() const
{
    // For example, cf1 = 0, cf4 = -1, cf6 = 1 and cfx = 0 give "0 -1 1 0".
    return QStringLiteral("%1 %2 %3 %4").arg(confData.cf1).arg(confData.cf4).arg(confData.cf6).arg(confData.cfx);
}

QQmlListProperty<vtl::gui::IdNameModel> JogJointModel::extAxisList()
{
    // Wraps the live member list, so each rebuild must be followed by extAxisListChanged or QML
    // keeps using deleted entries.
    return QQmlListProperty<vtl::gui::IdNameModel>(this, &extAxes);
}

vtl::layout::Mechanism* JogJointModel::mechanism() const
{
    return findMechanism(mechanismId);
}

bool JogJointModel::isManipulator() const
{
    const vtl::layout::Mechanism* jogged = mechanism();
    return jogged && jogged->getType() == sdf::ObjectType::Manipulator;
}

bool JogJointModel::hasTcp() const
{
    return isManipulator() && tooldataId && sdf::SdfManager::ExistsAs<vtl::task::ToolDataItem>(tooldataId);
}

void JogJointModel::onOpenPane(QVariantList args)
{
    Guarded("opening the joint jog pane", [&] {
        if (args.isEmpty())
            throw std::invalid_argument("the joint jog pane needs a mechanism id");
        // An argument that is no number becomes 0, which the lookup treats as no mechanism: the
        // title then ends after the dash.
        mechanismId = args[0].toUInt();
        emit mechanismIdChanged();
        const vtl::layout::Mechanism* jogged = mechanism();
        if (auto* assistant = vtl::gui::SignalAssistant::Get())
            emit assistant->setActionDialogTitle(
                tr("Joint Jog - ") + (jogged ? QString::fromStdString(jogged->getName()) : QString()));
        // Other mechanisms stop here, so isManip stays false and no external axes are listed for
        // them.
        if (!isManipulator())
            return;
        isManip = true;
        emit isManipChanged();
        // Must come before the rebuild, which finds the group through taskId. Both signals wait
        // until the task and the list match, so a handler never sees the new task with the old
        // axes.
        taskId = taskOf(findManipulator(mechanismId));
        rebuildExtAxisList();
        emit taskIdChanged();
        emit extAxisListChanged();
    });
}

void JogJointModel::rebuildExtAxisList()
{
    qDeleteAll(extAxes);
    extAxes.clear();
    if (!isManipulator())
        return;
    // Every missing link from task to group ends with an empty list, not an error.
    auto* task = vtl::controller::GetMotionTask(taskId);
    vtl::motion::MechanicalUnitGroup* group = task ? task->getMechanicalUnitGroup() : nullptr;
    if (!group)
        return;
    for (const vtl::motion::MechanicalUnit* unit : group->deviceUnits) {
        if (!unit || !unit->mechanismId)
            continue;
        const vtl::layout::Mechanism* axis = findMechanism(unit->mechanismId);
        // The entry carries the mechanism's id, not the unit's. The unit's name steps in when the
        // mechanism itself can no longer be found.
        extAxes.append(new vtl::gui::IdNameModel(unit->mechanismId, axis ? axis->getName() : unit->getName()));
    }
}

void JogJointModel::updateTcpPose(uint)
{
    // No tool chosen, or one that is gone: no TCP to show.
    if (!hasTcp())
        return;
    Guarded("showing the TCP", [&] {
        vtl::layout::Manipulator* manipulator = findManipulator(mechanismId);
        vtl::ControllerInterface* controller = manipulator ? manipulator->getController() : nullptr;
        if (!controller || !vtl::controller::GetMotionTask(taskId))
            return;
        const auto tool = sdf::SdfManager::Get<vtl::task::ToolDataItem>(tooldataId)->getToolDataAsIs();
        const vtl::rob::RobTarget target = controller->getRobTarget(taskId);
        const auto& taskFrame = controller->getTaskFramePose();
        // The order of the products matters, as poses do not commute. A held tool moves with the
        // target pose; a stationary one depends on the task frame alone. With unrotated frames at
        // x = 100 for the task, 500 for the target and 50 for the tool, the result is 650 when
        // held and 150 when not.
        const auto tcp = tool.robhold ? taskFrame * target.getPose() * tool.tframe : taskFrame * tool.tframe;
        // All three coordinates are stored before the first signal, so a handler for one never
        // reads a mix of old and new.
        tcpX = tcp.pos.x;
        tcpY = tcp.pos.y;
        tcpZ = tcp.pos.z;
        emit tcpXChanged();
        emit tcpYChanged();
        emit tcpZChanged();
        confData = target.confData;
        emit confStringChanged();
    });
}

// ---- JogJointSliderModel ----

JogJointSliderModel::JogJointSliderModel(QObject* parent) : QObject(parent) {}

vtl::layout::Mechanism* JogJointSliderModel::mechanism() const
{
    return findMechanism(mechanismId);
}

void JogJointSliderModel::initData(uint id)
{
    mechanismId = id;
    limits.clear();
    if (const vtl::layout::Mechanism* jogged = mechanism())
        for (const vtl::layout::Joint* joint : jogged->joints)
            if (joint->active) {
                // Limits lie flat in pairs: the n-th active joint has its lower limit at 2(n-1)
                // and its upper at 2(n-1)+1, so the third uses 4 and 5. Inactive joints are
                // skipped to keep the pairs in step with the values.
                const auto [lower, upper] = joint->getNominalLimits();
                limits << lower << upper;
            }
    emit limitsChanged();
    refreshValues();
    // Connects on the first call only. The lambda compares with the current mechanismId, so a
    // later call for another mechanism needs no new connection, and a second one would refresh
    // twice.
    if (!subscription)
        subscription = connect(vtl::broker::SignalBrokerPrivate::inst(),
                               &vtl::broker::SignalBrokerPrivate::jointValueChanged, this, [this](uint changed) {
                                   if (changed == mechanismId)
                                       refreshValues();
                               });
}

void JogJointSliderModel::refreshValues()
{
    values.clear();
    vtl::layout::Mechanism* jogged = mechanism();
    // A deleted mechanism has no joints left to show or jog.
    if (!jogged)
        limits.clear();
    else
        for (const double value : jogged->getActiveJointNominalValues())
            values << value;
    // Starts from the full limits each time, so a narrowing from an earlier pose does not stick.
    variableLimits = limits;
    // A parallel-link arm measures joint 3 against joint 2: joint 7's limits
    // bound their difference, so each narrows the other's range.
    if (jogged && jogged->getType() == sdf::ObjectType::Manipulator && jogged->joints.size() > 6 &&
        values.size() >= 3 && limits.size() >= 6 &&
        jogged->getElement()->Get<std::string>("kinematic_configuration", std::string()) == "RRRRRR_P") {
        // The size tests above cover each index used below: values up to 2 and limits up to 5. The
        // indexing also takes the first three active joints to be joints 1, 2 and 3.
        Guarded("narrowing the coupled joints' ranges", [&] {
            vtl::layout::Joint* j2 = jogged->getJoint(2);
            vtl::layout::Joint* j3 = jogged->getJoint(3);
            const auto [l7, u7] = jogged->getJointLimits(7);
            const double s3 = j3->convertToStdRobCfgValue(values[2]);
            // From l7 <= s3 - s2 <= u7 follows s3 - u7 <= s2 <= s3 - l7. With s3 = 10, l7 = -40
            // and u7 = 70, joint 2 may run from -60 to 50. The bounds are turned into nominal
            // values first, because the limits they are compared with are nominal.
            auto [a, b] = j2->convertToNominalLimits(s3 - u7, s3 - l7);
            // A bound replaces a limit only where it is tighter, so the coupling never widens a
            // joint's own range.
            if (a > limits[2])
                variableLimits[2] = a;
            if (limits[3] > b)
                variableLimits[3] = b;
            const double s2 = j2->convertToStdRobCfgValue(values[1]);
            // The same inequality solved for joint 3: with s2 = 20 and the limits above, it may
            // run from -20 to 90. If its own upper limit is 65, that one stays.
            std::tie(a, b) = j3->convertToNominalLimits(s2 + l7, s2 + u7);
            if (a > limits[4])
                variableLimits[4] = a;
            if (limits[5] > b)
                variableLimits[5] = b;
        });
    }
    // Ranges are announced before values; a slider that clamps to its range would otherwise cut a
    // new value to the old one.
    emit variableLimitsChanged();
    emit valuesChanged();
}

vtl::layout::Joint& JogJointSliderModel::activeJoint(uint jointIndex) const
{
    vtl::layout::Mechanism* jogged = mechanism();
    if (!jogged)
        throw std::invalid_argument("mechanism " + std::to_string(mechanismId) + " no longer exists");
    // Joint indices need not run 1, 2, 3 ...: a mechanism may skip numbers
    // or hold inactive joints between its active ones.
    uint place = 0;
    // Only active joints advance the count. With joints 1, 2 and 4 of which 2 is inactive, slider
    // 2 yields joint 4. Slider 0 matches nothing and ends in the exception, as does a number past
    // the last active joint.
    for (vtl::layout::Joint* joint : jogged->joints)
        if (joint->active && ++place == jointIndex)
            return *joint;
    throw std::out_of_range("mechanism " + std::to_string(mechanismId) + " has no active joint at slider " +
                            std::to_string(jointIndex) + " (" + std::to_string(place) + " active joints)");
}

bool JogJointSliderModel::setJointValue(uint jointIndex, double value)
{
    // A deleted mechanism is an ordinary "not done" here; without this test activeJoint would
    // throw.
    if (!mechanism())
        return false;
    bool done = false;
    Guarded("jogging a joint", [&] {
        if (lockTcp) {
            done = moveKeepingTcp(jointIndex, value);
            return;
        }
        const vtl::layout::Joint& joint = activeJoint(jointIndex);
        // The simulation gets the joint's own index, which can differ from the slider number.
        vtl::simulation::Simulation::inst()->jogJoint(mechanismId, joint.getIndex(),
                                                      joint.convertToStdRobCfgValue(value));
        // Set only once the jog call has returned, so an exception before it leaves the result
        // false.
        done = true;
    });
    return done;
}

// Here the jogged mechanism is an external axis and manipId names the robot. The robot's current
// target is read, one external value is changed, and the controller is asked to reach the same
// pose with it, so the robot's joints have to make up for the axis.
bool JogJointSliderModel::moveKeepingTcp(uint jointIndex, double value)
{
    auto* manipulator = findManipulator(manipId);
    vtl::ControllerInterface* controller = manipulator ? manipulator->getController() : nullptr;
    const unsigned task = taskOf(manipulator);
    if (!controller || !task)
        return false;
    const vtl::layout::Joint& jogged = activeJoint(jointIndex);
    // The logical axis that drives this joint; a joint no unit of the
    // controller drives cannot move with the robot.
    unsigned axis = 0;
    // Matches on both mechanism and joint index; should several units match, the last one visited
    // decides.
    for (const auto& [id, unit] : vtl::motion::GetMechanicalUnits(controller->getId()))
        if (unit->mechanismId == mechanismId)
            for (const auto& joint : unit->getJoints())
                if (joint.index == jogged.getIndex())
                    axis = joint.logicalAxis;
    // Also catches the starting 0, which means that no unit drives the joint.
    if (axis < 1 || axis > 6)
        return false;
    vtl::rob::RobTarget target = controller->getRobTarget(task);
    // Only this axis changes; the other external axes keep the values just read from the
    // controller.
    target.extJoint.setJointValue(axis, jogged.convertToStdRobCfgValue(value));
    return controller->moveToPose(task, target.getPose(), target.extJoint);
}

// Differences up to 1e-6 are skipped: going from 10, 20, 30 to 10, 25, 30 jogs slider 2 alone.
// Surplus values are ignored, and a joint that fails does not stop the ones after it.
void JogJointSliderModel::setJointValues(QList<double> newValues)
{
    // The k-th value is the k-th active joint's, as `values` lists them.
    for (qsizetype i = 0; i < newValues.size() && i < values.size(); ++i)
        if (std::abs(newValues[i] - values[i]) > 1e-6)
            setJointValue(static_cast<uint>(i + 1), newValues[i]);
}

// Call at the press, after setTcpLockStatus: the robot's joints are saved only if the lock is
// already on, and the release needs them as its starting state. The position is kept in nominal
// units.
void JogJointSliderModel::initJogging(double pos)
{
    jogStart = pos;
    if (lockTcp)
        Guarded("reading the robot's joints", [&] { robJointAtStart = vtl::physics::GetRobJoint(manipId); });
}

void JogJointSliderModel::setTcpLockStatus(bool lock, uint manipulatorId)
{
    lockTcp = lock;
    manipId = manipulatorId;
}

void JogJointSliderModel::setJointValueWithCmd(uint jointIndex, double value)
{
    if (!mechanism())
        return;
    Guarded("recording a joint jog", [&] {
        const vtl::layout::Joint& joint = activeJoint(jointIndex);
        const double newValue = joint.convertToStdRobCfgValue(value);
        // The start position is converted with the released joint, so press and release must
        // concern the same slider.
        const double oldValue = joint.convertToStdRobCfgValue(jogStart);
        auto* commands = vtl::CommandManager::inst();
        // With the TCP locked, two commands are pushed; the macro keeps the robot and the external
        // axis together in one step.
        commands->beginMacro(tr("Joint Jog"));
        // A failing push must not leave the macro open for every later step.
        try {
            if (lockTcp)
                commands->pushInternal(
                    new SetRobJointCommand(manipId, vtl::physics::GetRobJoint(manipId), robJointAtStart));
            commands->pushInternal(new SetJointValueCommand(mechanismId, joint.getIndex(), oldValue, newValue));
        } catch (...) {
            commands->endMacro();
            throw;
        }
        commands->endMacro();
    });
}

} // namespace plugin::controller

#include "moc_JogJointModel.cpp"
