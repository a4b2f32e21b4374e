/*
 * Plans the table's move instructions on the task's controller and then drives playback, stepping
 * and jumps over that plan. calculate turns the instructions into motion records and remembers
 * their ids in plannedIds, in the same order, so a segment index from the controller and an
 * instruction id translate into each other. Edits of the table go through invalidate, which resets
 * the controller's motion and drops the plan. The play status is guarded by statusLock, mirrored
 * into the simulation's pathEditorRunning flag and announced over the broker after the lock is
 * released. Controller calls run inside guarded, which turns exceptions into reported failures.
 */
#include "plugins/process/model/PathEditorModel.h"

#include "plugins/process/ReportFailure.h"
#include "plugins/process/model/PathTableModel.h"
#include "plugins/process/model/SeekBarModel.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "controller/ControllerInterface.h"
#include "rob/Move.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "task/DataItem.h"
#include "task/Instruction.h"
#include "task/MoveInst.h"
#include "task/Path.h"
#include "task/Task.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>

namespace plugin::process {

namespace {

vtl::simulation::Simulation* editorSimulation()
{
    return vtl::simulation::Simulation::inst();
}

// The test of withTarget is an ordinary if, so every Record type needs a target member even when
// the flag is false, as for MoveAbsJ.
template <typename Record>
std::unique_ptr<Record> makeRecord(vtl::task::MoveInst& move, bool withTarget)
{
    auto record = std::make_unique<Record>();
    if (withTarget)
        record->target = move.getRobTarget();
    record->speed = move.getSpeedData();
    record->tool = move.getToolData();
    record->wobj = move.getWObjData();
    record->instructionId = move.getId();
    return record;
}

}  // namespace

PathEditorModel::PathEditorModel(QObject* parent) : QObject(parent)
{
    // Both are children of this object and go with it.
    table = new PathTableModel(this);
    seekBarModel = new SeekBarModel(this);

    using Broker = vtl::broker::SignalBrokerPrivate;
    auto* broker = Broker::inst();
    connect(broker, &Broker::pathEndReached, this, [this] {
        // A path end counts while the current task still leads to a controller; once the station
        // is forgotten it is ignored.
        if (controller())
            setStatus(Status::Paused);
    });
    connect(broker, &Broker::pathBeginningReached, this, [this] { setStatus(Status::Paused); });
    // The check and the change share one lock, so no other status can slip in between. During
    // continuous play the status is InMotion, and reaching a target does not pause it.
    connect(broker, &Broker::targetReached, this, [this] {
        {
            std::lock_guard lock(statusLock);
            if (status != Status::InMotionToTarget)
                return;
            setStatusLocked(Status::Paused);
        }
        announceStatus(Status::Paused);
    });
    connect(broker, &Broker::pathError, this, [this] { setStatus(Status::Paused); });
    connect(broker, &Broker::pauseSimulationOnCollision, this, &PathEditorModel::pause);
    connect(broker, &Broker::pathTargetPosesChanged, this, &PathEditorModel::replanIfShown);
    // A target moved one by one (manipulated, dragged, taught) changes what
    // the plan would play as much as an edit of its row does.
    connect(broker, &Broker::updateTarget, this, [this](uint targetId) {
        if (planned && isPlannedTarget(targetId))
            invalidate();
    });
    // Queued, so the report is handled from the event loop after the sender has gone on; the plan
    // may have changed by then.
    connect(broker, &Broker::motionTimeChanged, this, [this](uint index, qint64) { onMotionTimeChanged(index); },
            Qt::QueuedConnection);
    // A run sets the robots' motion up for its programs: the plan is gone
    // from the controller, so the seek bar must not offer it any more.
    connect(broker, &Broker::startSimulation, this, [this] {
        replan = false;
        if (planned)
            dropPlan();
    });
    // The signals sent before the change are used for rows, so the plan is dropped while the table
    // still holds the rows it was made from.
    connect(table, &QAbstractItemModel::rowsAboutToBeInserted, this, &PathEditorModel::invalidate);
    connect(table, &QAbstractItemModel::rowsAboutToBeMoved, this, &PathEditorModel::invalidate);
    connect(table, &QAbstractItemModel::rowsAboutToBeRemoved, this, &PathEditorModel::invalidate);
    connect(table, &QAbstractItemModel::dataChanged, this, &PathEditorModel::invalidate);
    // Fires for a new plan as well as for a dropped one, so both leave the status at Paused.
    connect(this, &PathEditorModel::plannedChanged, this, [this] {
        setStatus(Status::Paused);
        vtl::broker::SignalBroker::planInstructionsChanged();
    });
}

PathEditorModel::~PathEditorModel() = default;

QObject* PathEditorModel::seekBarObject() const
{
    return seekBarModel;
}

PathEditorModel::Status PathEditorModel::getStatus() const
{
    std::lock_guard lock(statusLock);
    return status;
}

bool PathEditorModel::inMotion() const
{
    const Status now = getStatus();
    return now == Status::InMotion || now == Status::InMotionToTarget;
}

// Announces even when the value stays the same; writeStatus is the variant that keeps quiet then.
void PathEditorModel::setStatus(Status value)
{
    {
        std::lock_guard lock(statusLock);
        setStatusLocked(value);
    }
    announceStatus(value);
}

// Changes the status alone: neither the simulation's flag nor the broker hears of it.
void PathEditorModel::writeStatus(Status value)
{
    {
        std::lock_guard lock(statusLock);
        if (status == value)
            return;
        status = value;
    }
    emit statusChanged();
}

// The caller must hold statusLock, which keeps the status and the simulation's flag changing
// together.
void PathEditorModel::setStatusLocked(Status value)
{
    status = value;
    editorSimulation()->pathEditorRunning.store(value == Status::InMotion || value == Status::InMotionToTarget);
}

// Receivers read the status back, so the signals go out after the lock.
void PathEditorModel::announceStatus(Status value)
{
    if (value == Status::InMotion || value == Status::InMotionToTarget)
        vtl::broker::SignalBroker::startPESimulation();
    else
        vtl::broker::SignalBroker::endPESimulation();
    emit statusChanged();
}

// Both ids are checked in the registry before the objects are fetched, so a deleted task or
// controller gives null here.
vtl::ControllerInterface* PathEditorModel::ControllerOf(unsigned taskId)
{
    if (taskId == 0 || !sdf::SdfManager::ExistsAs<vtl::task::Task>(taskId))
        return nullptr;
    auto* task = sdf::SdfManager::Get<vtl::task::Task>(taskId);
    const unsigned id = task->getControllerId();
    return id != 0 && sdf::SdfManager::ExistsAs<vtl::ControllerInterface>(id) ? task->getController() : nullptr;
}

// Looked up anew at each call because the controller can disappear between two commands; callers
// have to test for null.
vtl::ControllerInterface* PathEditorModel::controller() const
{
    return ControllerOf(currentTask);
}

unsigned PathEditorModel::currentTaskId() const
{
    return currentTask;
}

// Nothing derived from std::exception gets past this point, so the work must leave the model
// consistent itself before it throws. A failure in play reads "play: " followed by the reason.
void PathEditorModel::guarded(const char* what, const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& error) {
        ReportFailure(QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(error.what())));
    }
}

// The caller owns the returned record. A move type whose object is no MoveInst ends in the
// exception below, like a type that is no move.
vtl::rob::Move* PathEditorModel::MakeMove(vtl::task::Instruction& instruction)
{
    auto* move = dynamic_cast<vtl::task::MoveInst*>(&instruction);
    switch (instruction.getType()) {
    case sdf::ObjectType::MoveL:
        if (move)
            return makeRecord<vtl::rob::MoveL>(*move, true).release();
        break;
    case sdf::ObjectType::MoveJ:
        if (move)
            return makeRecord<vtl::rob::MoveJ>(*move, true).release();
        break;
    case sdf::ObjectType::MoveC:
        if (move) {
            auto record = makeRecord<vtl::rob::MoveC>(*move, true);
            // The circle point is filled in only from a robot target item; with another item the
            // record keeps its initial one.
            if (auto* circle = dynamic_cast<vtl::task::RobTargetDataItem*>(move->getCircleItem()))
                record->circlePoint = circle->getValue<vtl::rob::RobTarget>();
            return record.release();
        }
        break;
    case sdf::ObjectType::MoveAbsJ:
        if (move) {
            // An absolute joint move is given by joint values, so the Cartesian target is not
            // asked for.
            auto record = makeRecord<vtl::rob::MoveAbsJ>(*move, false);
            record->jointTarget = move->getJointTargetA().toJointTarget();
            return record.release();
        }
        break;
    default:
        break;
    }
    throw std::logic_error("invalid instruction type");
}

void PathEditorModel::calculate()
{
    guarded("calculate", [this] {
        // Set before anything can fail: later pose changes of the shown paths then try again even
        // when this attempt gives no plan.
        replan = true;
        plannedIds.clear();
        vtl::task::Task* task = table->getTask();
        currentTask = task ? task->getId() : 0;
        vtl::ControllerInterface* control = controller();
        // Having no task is an ordinary empty state and goes unreported; a task without a
        // controller is worth an event.
        if (task && !control)
            vtl::broker::SignalBroker::reportEvent("80002", task->getName(), "", "");
        if (!control) {
            planned = false;
            emit plannedChanged(false);
            setRunningInstruction(0);
            return;
        }
        std::vector<vtl::rob::Move*> moves;
        try {
            for (const unsigned pathId : table->getPathIds()) {
                auto* path = sdf::SdfManager::Get<vtl::task::Path>(pathId);
                if (!path)
                    continue;
                for (vtl::task::Instruction* instruction : path->getInstructions()) {
                    // Other instructions get no record and no id, so positions count moves only.
                    // With move 4, action 5, move 6, plannedIds becomes 4, 6 and instruction 6 is
                    // segment 1.
                    if (!instruction->isMoveInst())
                        continue;
                    moves.push_back(MakeMove(*instruction));
                    plannedIds.append(instruction->getId());
                }
            }
        } catch (...) {
            // The records are raw pointers and still belong to this function until plan is called,
            // so a failure while collecting has to delete them.
            for (vtl::rob::Move* move : moves)
                delete move;
            plannedIds.clear();
            throw;
        }
        try {
            // The records are handed over with this call and are not deleted here afterwards,
            // whatever its outcome.
            planned = control->plan(currentTask, std::move(moves));
        } catch (...) {
            // A planning error reaches us as it is: the plan of before is gone with it.
            dropPlan();
            throw;
        }
        if (!planned)
            plannedIds.clear();
        // Announced before the running instruction moves to the first planned move, so listeners
        // of that second signal already find the new plan in force.
        emit plannedChanged(planned);
        setRunningInstruction(planned && !plannedIds.isEmpty() ? plannedIds.front() : 0);
    });
}

// Also switches automatic replanning off until calculate is called again, even if there was no
// plan to drop.
void PathEditorModel::invalidate()
{
    replan = false;
    if (!planned)
        return;
    // The controller is reset first, while currentTask still names the task the plan belongs to.
    if (vtl::ControllerInterface* control = controller())
        guarded("initMotion", [&] { control->initMotion(currentTask, vtl::MotionMode::Playback); });
    dropPlan();
}

// Clears the model's side only and leaves the controller untouched. The flag falls before the
// signal, so a listener that reads it sees no plan.
void PathEditorModel::dropPlan()
{
    planned = false;
    emit plannedChanged(false);
    plannedIds.clear();
    setRunningInstruction(0);
}

void PathEditorModel::forgetStation()
{
    // Dropped first, so that the rows' removal asks nothing of the closing
    // station's controller.
    replan = false;
    if (planned)
        dropPlan();
    // Removing rows calls invalidate, which returns early because planned is already false. The
    // task id is cleared last.
    table->clear();
    currentTask = 0;
}

bool PathEditorModel::isPlannedTarget(unsigned targetId) const
{
    return std::any_of(plannedIds.begin(), plannedIds.end(), [targetId](unsigned id) {
        // An instruction can have been deleted since planning; it is skipped instead of fetched.
        if (!sdf::SdfManager::ExistsAs<vtl::task::MoveInst>(id))
            return false;
        const auto* move = sdf::SdfManager::Get<vtl::task::MoveInst>(id);
        // A circular move depends on two targets, its end and its circle point, so either one
        // counts.
        return move->getTargetItemId() == targetId || (move->hasCircleTarget() && move->getCircleItemId() == targetId);
    });
}

// A running motion is not replanned under way. With paths 3 and 7 shown, a change of 7 and 9
// replans, a change of 9 alone does not.
void PathEditorModel::replanIfShown(const std::vector<unsigned>& pathIds)
{
    if (!replan || inMotion())
        return;
    const std::vector<unsigned> shown = table->getPathIds();
    const bool any = std::any_of(pathIds.begin(), pathIds.end(), [&](unsigned id) {
        return std::find(shown.begin(), shown.end(), id) != shown.end();
    });
    if (any)
        calculate();
}

void PathEditorModel::onMotionTimeChanged(unsigned index)
{
    // A report queued before the plan was dropped names no planned move.
    if (index < unsigned(plannedIds.size()))
        setRunningInstruction(plannedIds[index]);
}

// 0 means no instruction is running. The signal goes out on a real change only, so repeated time
// reports for one segment stay silent.
void PathEditorModel::setRunningInstruction(unsigned id)
{
    if (running == id)
        return;
    running = id;
    emit runningInstructionChanged();
}

// The status is set ahead of the call, so that an end of path reported during the call still
// leaves Paused as the last state.
void PathEditorModel::play(Status next, void (vtl::ControllerInterface::*call)(unsigned))
{
    setStatus(next);
    if (vtl::ControllerInterface* control = controller())
        guarded("play", [&] { (control->*call)(currentTask); });
}

void PathEditorModel::playForward()
{
    play(Status::InMotion, &vtl::ControllerInterface::playForward);
}

void PathEditorModel::playBackward()
{
    play(Status::InMotion, &vtl::ControllerInterface::playBackward);
}

// The separate status is what makes the targetReached handler pause at the next target.
void PathEditorModel::playForwardToTarget()
{
    play(Status::InMotionToTarget, &vtl::ControllerInterface::playForwardToTarget);
}

void PathEditorModel::playBackwardToTarget()
{
    play(Status::InMotionToTarget, &vtl::ControllerInterface::playBackwardToTarget);
}

void PathEditorModel::pause()
{
    {
        std::lock_guard lock(statusLock);
        // A second pause, or a collision while nothing plays, changes nothing and does not reach
        // the controller.
        if (status != Status::InMotion && status != Status::InMotionToTarget)
            return;
        setStatusLocked(Status::Paused);
    }
    announceStatus(Status::Paused);
    if (vtl::ControllerInterface* control = controller())
        guarded("pause", [&] { control->pauseMotion(currentTask); });
}

void PathEditorModel::stepForward()
{
    // The simulation is put into stepping before the controller moves; the three jumps and
    // stepBackward keep the same order.
    editorSimulation()->setSteppingStatus();
    if (vtl::ControllerInterface* control = controller())
        guarded("stepForward", [&] { control->stepForward(currentTask); });
}

void PathEditorModel::stepBackward()
{
    editorSimulation()->setSteppingStatus();
    if (vtl::ControllerInterface* control = controller())
        guarded("stepBackward", [&] { control->stepBackward(currentTask); });
}

void PathEditorModel::jumpToPathBeginning()
{
    editorSimulation()->setSteppingStatus();
    if (vtl::ControllerInterface* control = controller())
        guarded("jumpToPathBeginning", [&] { control->jumpToPathBegin(currentTask); });
}

void PathEditorModel::jumpToPathEnd()
{
    editorSimulation()->setSteppingStatus();
    if (vtl::ControllerInterface* control = controller())
        guarded("jumpToPathEnd", [&] { control->jumpToPathEnd(currentTask); });
}

void PathEditorModel::jumpToInstruction(unsigned int id)
{
    if (!planned)
        return;
    // The position in plannedIds is the controller's segment index. With ids 12, 15, 19 a jump to
    // 15 goes to the end of segment 1; an id outside the plan is ignored.
    const qsizetype index = plannedIds.indexOf(id);
    if (index < 0)
        return;
    editorSimulation()->setSteppingStatus();
    if (vtl::ControllerInterface* control = controller())
        guarded("jumpToInstruction", [&] { control->jumpToSegmentEnd(currentTask, unsigned(index)); });
}

void PathEditorModel::setSpeedFactor(double factor)
{
    // A relative comparison: going from 1.0 to 1.0 + 1e-13 gives 0.1 against 1 and is dropped as
    // no change. If one of the two is 0, only an exact match counts as equal, so a change from 1
    // to 0 goes through.
    const double smaller = std::min(std::abs(factor), std::abs(speed));
    if (std::abs(factor - speed) * 1e12 <= smaller)
        return;
    speed = factor;
    editorSimulation()->setPathEditorSpeedFactor(factor);
    emit speedFactorChanged();
}

}  // namespace plugin::process

#include "moc_PathEditorModel.cpp"
