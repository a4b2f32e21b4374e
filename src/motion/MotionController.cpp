/*
 * Turns program moves, jogs, jumps and playback requests into segments for the runner or joint
 * values for the engine. Program moves enter the history on the caller's thread and are planned by
 * queued tasks; preview moves are planned at once, and planMoves keeps their segments as a path
 * that playback walks in both directions. History entry 0 is the pose at the last reset, and
 * segment i of a path leads from entry i to entry i + 1. One mutex guards this state; signals and
 * runner calls are made outside it. A group has to be added, and resetMotion called, before moves
 * are planned.
 */
#include "motion/MotionController.h"

#include "motion/GeometricIK.h"
#include "motion/LoadConfig.h"
#include "motion/Manager.h"
#include "motion/MechanicalUnit.h"
#include "motion/MechanicalUnitGroup.h"
#include "motion/NumericalIK.h"
#include "motion/TrajectoryPlanner.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "common/Format.h"
#include "layout/Manipulator.h"
#include "physics/World.h"
#include "rob/JointCommand.h"
#include "rob/JointTarget.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace vtl::motion {

namespace {

using Pose = rob::PoseTemplate<double>;
using Status = MotionRunner::MotionStatus;

constexpr double Pi = 3.141592653589793;

Pose controllerPoseOf(const rob::Transform& transform)
{
    return Pose(rob::PosTemplate<double>(transform.translation), rob::OrientTemplate<double>(transform.rotation));
}

vtl::simulation::Simulation& engine()
{
    return *vtl::simulation::Simulation::inst();
}

// A motion is answered from the engine's thread, once the engine has taken
// the joints it was handed: who hears the answer reads the robot's pose
// there (a pane teaches it, follows it, lets the next jog start from it).
void answerOnceTaken(std::function<void()> answer)
{
    engine().addJob(std::move(answer));
}

// Both limits are widened by jointLimitTol, so a value that rounding has pushed just past a limit
// still passes. The comparisons are negated: a NaN, for which both are false, counts as within.
bool withinLimits(double value, double lower, double upper)
{
    return !(value < lower - MotionController::jointLimitTol) && !(value > upper + MotionController::jointLimitTol);
}

const char* singularityCode(rob::SingularityType type)
{
    switch (type) {
    case rob::SingularityType::none:
        return nullptr;
    case rob::SingularityType::wrist:
        return "50020";
    case rob::SingularityType::elbow:
        return "50021";
    case rob::SingularityType::shoulder:
        return "50022";
    }
    return "50001";
}

} // namespace

MotionController::MotionController(InstructionManagerInterface* instSource_)
    : common::TaskQueue("MotionController")
    , instSource(instSource_)
    , singularityAngleTol(vtl::GetSingularityAngleDegreeTolerance())
    , singularityDistanceTol(vtl::GetSingularityDistanceTolerance())
{
    runner = std::make_unique<MotionRunner>(*this);
    planner = std::make_unique<TrajectoryPlanner>(*this, config, *runner);
    run();
}

MotionController::~MotionController()
{
    // No planning task may outlive the runner, nor a runner tick the lists.
    terminate();
    runner.reset();
    planner.reset();
}

// ---------------------------------------------------------------------------
// Set-up

MechanicalUnitGroup& MotionController::requireGroup() const
{
    if (!group)
        throw std::logic_error("the motion controller has no mechanical unit group");
    return *group;
}

// The checks and the loading of the kinematic model come before the assignments, so a null group,
// a group without a robot unit or an id that is no manipulator throws with the previous group
// still in place. The forward and inverse kinematics below read config, so it has to belong to
// this group's robot.
void MotionController::addMechanicalUnitGroup(MechanicalUnitGroup* unitGroup)
{
    if (!unitGroup)
        throw std::invalid_argument("a motion controller needs a mechanical unit group");
    const unsigned id = unitGroup->getManipulatorId();
    auto* manipulator = sdf::SdfManager::Get<vtl::layout::Manipulator>(id);
    if (!manipulator)
        throw std::runtime_error(vtl::common::format("object {} is no manipulator", id));
    LoadConfig(config, manipulator->getElement());
    group = unitGroup;
    planner->setUnitGroup(unitGroup);
}

unsigned MotionController::getManipulatorId() const
{
    return requireGroup().getManipulatorId();
}

// Calls visit for each device-unit joint whose logical axis lies in 1 to 6. With activatedOnly,
// units that are switched off are passed over: reading and setting axis values uses that, while
// isExtJointReachable looks at all of them.
template <typename Visit>
void MotionController::forEachUnit(bool activatedOnly, Visit&& visit) const
{
    const MechanicalUnitGroup& units = requireGroup();
    const auto visitUnit = [&](const MechanicalUnit* unit) {
        if (!unit || (activatedOnly && !unit->getActivated()))
            return;
        for (const MechanicalUnit::Joint& joint : unit->getJoints()) {
            // Only joints that drive an external axis have a slot in ExtJoint.
            if (joint.logicalAxis >= 1 && joint.logicalAxis <= 6)
                visit(*unit, joint);
        }
    };
    // The robot unit's logical axes 1 to 6 are the robot's own axes, not
    // external-axis slots: only device units drive those.
    for (const MechanicalUnit* unit : units.deviceUnits)
        visitUnit(unit);
}

// ---------------------------------------------------------------------------
// Program moves

void MotionController::foldWorkObject(rob::Move& move, rob::RobTarget* circlePoint) const
{
    // Evaluated once, at the move's own external axis values, so the target and the circle point
    // of a MoveC share one frame. Without rotation, a work object at x = 100 and a target at x =
    // 20 give x = 120.
    const Pose wobj = getWobjPose(move.wobj, move.target.extJoint);
    move.target.setPose(wobj * move.target.getPose());
    if (circlePoint)
        circlePoint->setPose(wobj * circlePoint->getPose());
    // The targets now contain the work object, so the move must not go on carrying it: applied
    // again, it would count twice.
    move.wobj = rob::WObjData();
}

std::optional<rob::RobTarget> MotionController::getTcpInActiveWobj() const
{
    // Set by the latest program move, so there is no answer before the first one, nor while the
    // tool is not on the robot. Wrist times tool frame gives the TCP; the inverse of the work
    // object's pose, taken at the present axis values, then expresses it in a work object that may
    // itself be moving.
    std::optional<std::pair<rob::ToolData, rob::WObjData>> frames;
    {
        std::lock_guard lock(mutex);
        frames = activeFrames;
    }
    if (!frames || !frames->first.robhold)
        return std::nullopt;
    rob::RobTarget tcp = getRobTarget();
    const Pose wobj = getWobjPose(frames->second, tcp.extJoint);
    tcp.setPose(wobj.inverse() * (tcp.getPose() * frames->first.tframe));
    return tcp;
}

void MotionController::addHistory(const MovePtr& move)
{
    // Callers hold the mutex. A size of 2 means this is the first move after a reset, the one time
    // the start entry is rewritten; a second rewrite would put a tool frame onto a pose that
    // already has one.
    history.push_back(move);
    if (history.size() != 2)
        return;
    // The start entry holds the wrist pose: it becomes the TCP pose of the
    // first move's tool.
    rob::Move& start = *history.front();
    start.tool = move->tool;
    const Pose pose = start.target.getPose();
    // With the tool on the robot the TCP is wrist * tframe. With a fixed tool the robot carries
    // the work object, and wrist = tframe * target^-1 as in computeRobholdWristPose; solved for
    // the target, that is wrist^-1 * tframe.
    start.target.setPose(move->tool.robhold ? pose * move->tool.tframe : pose.inverse() * move->tool.tframe);
}

template <typename MoveType>
void MotionController::addProgramMove(MoveType* raw, void (TrajectoryPlanner::*plan)(MoveType&, bool))
{
    // Takes ownership of raw, which the history and the planning task then share. If folding
    // throws, for instance on an unknown ufmec, the move is freed and neither the history nor the
    // queue has changed.
    const std::shared_ptr<MoveType> move(raw);
    // Taken before the work object is folded into the targets.
    auto frames = std::make_pair(move->tool, move->wobj);
    if constexpr (std::is_same_v<MoveType, rob::MoveC>)
        foldWorkObject(*move, &move->circlePoint);
    else if constexpr (!std::is_same_v<MoveType, rob::MoveAbsJ>)
        foldWorkObject(*move, nullptr);
    bool onlyFine = false;
    std::uint32_t index = 0;
    // Read before the move enters the history. Were it read afterwards, a reset in between would
    // discard the entry while the task carried the new count, and the move would still be planned.
    const std::uint64_t epoch = runner->getResetCount();
    {
        std::lock_guard lock(mutex);
        activeFrames = std::move(frames);
        addHistory(move);
        // For the first move after a reset the history is {start, move} and the index is 1. The
        // task keeps its own copy, as curMoveIndex goes on with later moves.
        curMoveIndex = static_cast<std::uint32_t>(history.size() - 1);
        index = curMoveIndex;
        onlyFine = fineOnly;
    }
    addTask([this, move, plan, onlyFine, index, epoch] {
        // A reset since took the move; one during planning drops its segments.
        if (runner->getResetCount() != epoch)
            return;
        planner->setRunnerEpoch(epoch);
        {
            // Planned from the entry before its own, however many moves
            // were added since.
            std::lock_guard lock(mutex);
            planningIndex = index;
        }
        std::string failure;
        try {
            (planner.get()->*plan)(*move, onlyFine);
            return;
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "unknown failure";
        }
        // The instruction waits for this move: the runner aborts it when it
        // reaches the error.
        vtl::AppLogger::inst().info(vtl::common::format("planning move {} failed: {}", move->instructionId, failure));
        runner->addSegment(SegmentBuilder::makeErrorSegment(*move, "50023", failure).release(), epoch);
    });
}

void MotionController::addMovel(rob::MoveL* move)
{
    addProgramMove(move, &TrajectoryPlanner::planMoveL);
}

void MotionController::addMovej(rob::MoveJ* move)
{
    addProgramMove(move, &TrajectoryPlanner::planMoveJ);
}

void MotionController::addMovec(rob::MoveC* move)
{
    addProgramMove(move, &TrajectoryPlanner::planMoveC);
}

void MotionController::addMoveabsj(rob::MoveAbsJ* move)
{
    addProgramMove(move, &TrajectoryPlanner::planMoveAbsJ);
}

void MotionController::setCirPathMode(rob::CirPathMode mode)
{
    addTask([this, mode] { runner->setCirPathMode(mode); });
}

std::shared_ptr<rob::Move> MotionController::getLastMove() const
{
    // On the worker thread the question comes from planning, and the answer is the entry before
    // the move being planned. With history {start, A, B} and A in planning, planningIndex is 1 and
    // gives the start entry, although curMoveIndex is already 2.
    const bool planning = isWorkerThread();
    std::lock_guard lock(mutex);
    const std::uint32_t index = planning ? planningIndex : curMoveIndex;
    // Entry 0 has no predecessor. An index beyond the history can occur when a reset has shrunk it
    // since: 5 against a single entry gives null instead of a read past the end.
    if (index == 0 || index > history.size())
        return nullptr;
    return history[index - 1];
}

std::shared_ptr<rob::Move> MotionController::getMove(unsigned index) const
{
    std::lock_guard lock(mutex);
    // Index 0 is the start entry; an index past the end throws std::out_of_range.
    return history.at(index);
}

std::size_t MotionController::historySize() const
{
    std::lock_guard lock(mutex);
    return history.size();
}

rob::RobJoint MotionController::robJointOf(const rob::Move& move) const
{
    // Kind 3 is a MoveAbsJ, whose joints are its own target. For the other kinds robJoint has to
    // be filled in already, or the call throws.
    if (move.kind == 3)
        return static_cast<const rob::MoveAbsJ&>(move).jointTarget.robJoint;
    if (move.robJoint.isValid())
        return move.robJoint;
    throw std::logic_error("MotionController::getLastRobJoint() robconf not found");
}

rob::RobJoint MotionController::getLastRobJoint() const
{
    const MovePtr last = getLastMove();
    // At the start of the history the robot stands where it is.
    return last ? robJointOf(*last) : getRobJoint();
}

rob::RobJoint MotionController::getMoveRobJoint(unsigned index) const
{
    return robJointOf(*getMove(index));
}

// ---------------------------------------------------------------------------
// Release of instructions

void MotionController::triggerNextInst(std::uint32_t instId, bool backward)
{
    if (backward)
        planBackward();
    else if (instId != 0)
        planForward();
    else if (instSource)
        instSource->notifyNextInst();
}

void MotionController::cancelExec()
{
    if (instSource)
        instSource->notifyCancelExec();
}

void MotionController::releaseOnStop()
{
    if (instSource)
        instSource->notifyStop();
}

void MotionController::stopMotion()
{
    runner->stop();
    releaseOnStop();
}

void MotionController::pauseMotion()
{
    runner->pause();
}

void MotionController::resumeMotion()
{
    runner->resume(false);
}

void MotionController::stepMotion()
{
    runner->step();
}

void MotionController::waitMotion()
{
    runner->waitMotion();
}

void MotionController::setMotionPointer(std::uint32_t line, const char* srcFile)
{
    // Without this the editors could not show which move of a running program
    // the robot is making.
    MotionPointerListener listener;
    {
        std::lock_guard lock(mutex);
        listener = motionPointerListener;
    }
    if (listener && line > 0 && srcFile)
        listener(line, srcFile);
}

void MotionController::setMotionPointerListener(MotionPointerListener listener)
{
    std::lock_guard lock(mutex);
    motionPointerListener = std::move(listener);
}

void MotionController::setProgramInstructionLookup(ProgramInstructionLookup lookup)
{
    std::lock_guard lock(mutex);
    programInstruction = std::move(lookup);
}

// A nonzero id is returned as it is. An id of 0 is looked up by line and file when there is a file
// name; without a lookup, or when it throws a std::exception, the result stays 0, so a failed
// search costs a log entry and not the motion.
std::uint32_t MotionController::reportedInstruction(std::uint32_t instId, std::uint32_t line, const char* srcFile)
{
    if (instId != 0 || !srcFile)
        return instId;
    ProgramInstructionLookup lookup;
    {
        std::lock_guard lock(mutex);
        lookup = programInstruction;
    }
    try {
        return lookup ? lookup(line, srcFile) : 0;
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().warn(std::string("finding the instruction of a program line: ") + error.what());
        return 0;
    }
}

// ---------------------------------------------------------------------------
// Reset and path planning

void MotionController::resetMotion(vtl::MotionMode mode)
{
    // The runner is reset before the history is replaced: planning tasks queued earlier then find
    // a changed reset count and drop out instead of planning against the new entries.
    runner->reset(mode);
    auto start = std::make_shared<rob::MoveAbsJ>();
    start->target = getRobTarget();
    start->jointTarget = rob::JointTarget(getRobJoint(), getExtJoint());
    // Declared outside the locked block, so the old moves and segments are destroyed after the
    // mutex is released.
    std::vector<MovePtr> oldHistory;
    std::vector<std::unique_ptr<InstructionSegment>> oldSegments;
    {
        std::lock_guard lock(mutex);
        oldHistory.swap(history);
        oldSegments.swap(plannedSegments);
        history.push_back(std::move(start));
        curMoveIndex = 0;
        curSegIdx = 0;
        fineOnly = mode != vtl::MotionMode::Program;
    }
}

// Folds, records and plans one move on the calling thread; the caller owns the segment. Kinds 0 to
// 3 are MoveL, MoveC, MoveJ and MoveAbsJ, and since kind alone picks the cast, it has to agree
// with the object's real type. Any other kind throws before the history changes.
std::unique_ptr<Segment> MotionController::previewMove(const MovePtr& move)
{
    switch (move->kind) {
    case 0:
    case 2:
        foldWorkObject(*move, nullptr);
        break;
    case 1:
        foldWorkObject(*move, &static_cast<rob::MoveC&>(*move).circlePoint);
        break;
    case 3:
        break;
    default:
        throw std::logic_error("Invalid move type");
    }
    unsigned previous = 0;
    {
        std::lock_guard lock(mutex);
        if (history.empty())
            throw std::logic_error("a move is planned onto a motion that was never reset");
        // The entry this move starts from, taken before the move is added: 0 when only the start
        // entry is there. Planning runs after the lock ends, as getMove and other getters take the
        // same mutex.
        previous = static_cast<unsigned>(history.size() - 1);
        addHistory(move);
    }
    switch (move->kind) {
    case 0:
        return planner->planMoveLPreview(previous, static_cast<rob::MoveL&>(*move));
    case 1:
        return planner->planMoveCPreview(previous, static_cast<rob::MoveC&>(*move));
    case 2:
        return planner->planMoveJPreview(previous, static_cast<rob::MoveJ&>(*move));
    default:
        return planner->planMoveAbsJPreview(previous, static_cast<rob::MoveAbsJ&>(*move));
    }
}

std::unique_ptr<Segment> MotionController::planMove(rob::Move* move)
{
    return previewMove(MovePtr(move));
}

std::unique_ptr<Segment> MotionController::planMoveL(rob::MoveL* move)
{
    return previewMove(MovePtr(move));
}

std::unique_ptr<Segment> MotionController::planMoveJ(rob::MoveJ* move)
{
    return previewMove(MovePtr(move));
}

std::unique_ptr<Segment> MotionController::planMoveC(rob::MoveC* move)
{
    return previewMove(MovePtr(move));
}

std::unique_ptr<Segment> MotionController::planMoveAbsJ(rob::MoveAbsJ* move)
{
    return previewMove(MovePtr(move));
}

bool MotionController::planMoves(std::vector<rob::Move*> moves)
{
    // Owned at once, so that moves after a failure are freed too.
    std::vector<MovePtr> owned(moves.begin(), moves.end());
    resetMotion(vtl::MotionMode::Playback);
    if (owned.empty())
        return false;
    for (const MovePtr& move : owned) {
        std::unique_ptr<Segment> segment = previewMove(move);
        // One failed move discards the whole path. The event is reported while the segment still
        // exists, because failure refers into it; the second reset then drops the history and the
        // segments of the moves before it.
        if (segment->isError()) {
            const auto& failure = static_cast<const ErrorSegment&>(*segment);
            vtl::broker::SignalBroker::reportMotionEvent(failure.code, failure.instId, failure.text);
            segment.reset();
            resetMotion(vtl::MotionMode::Playback);
            return false;
        }
        segment->setStartTime(0);
        std::lock_guard lock(mutex);
        // Appended in the order of the moves, which keeps segment i paired with history entry i +
        // 1.
        plannedSegments.emplace_back(static_cast<InstructionSegment*>(segment.release()));
    }
    return true;
}

std::vector<std::int64_t> MotionController::getPlannedTime() const
{
    std::lock_guard lock(mutex);
    std::vector<std::int64_t> durations;
    durations.reserve(plannedSegments.size());
    for (const auto& segment : plannedSegments)
        durations.push_back(segment->duration);
    return durations;
}

// ---------------------------------------------------------------------------
// Playback

const InstructionSegment* MotionController::currentSegmentLocked() const
{
    return curSegIdx < plannedSegments.size() ? plannedSegments[curSegIdx].get() : nullptr;
}

const InstructionSegment* MotionController::getCurSegment() const
{
    // The segment stays owned by plannedSegments. resetMotion, and with it planMoves, ends its
    // life, so the pointer must not be kept across them.
    std::lock_guard lock(mutex);
    return currentSegmentLocked();
}

unsigned MotionController::getCurrentSegmentIndex() const
{
    std::lock_guard lock(mutex);
    return curSegIdx;
}

unsigned MotionController::getCurrentMoveIndex() const
{
    std::lock_guard lock(mutex);
    return curMoveIndex;
}

std::int64_t MotionController::getCurrentTime() const
{
    std::lock_guard lock(mutex);
    return currentTime;
}

// Plays the segment that leads from entry curMoveIndex to the next one. Two moves make three
// entries and two segments: calls at index 0 and 1 play segments 0 and 1, and at index 2 the test
// 3 < 3 fails and the path end is signalled. The runner gets a clone, as the original serves later
// runs.
void MotionController::planForward()
{
    Handoff next;
    {
        std::lock_guard lock(mutex);
        if (curMoveIndex + 1 < history.size() && curMoveIndex < plannedSegments.size()) {
            curSegIdx = curMoveIndex;
            ++curMoveIndex;
            next = plannedSegments[curSegIdx]->clone();
        }
    }
    if (next)
        runner->addSegment(next.release());
    else
        vtl::broker::SignalBroker::pathEndReached();
}

// The mirror of planForward, except that the index drops before it is used: from 2 it goes to 1
// and segment 1 is played reversed, then to 0 with segment 0. At 0 the path beginning is
// signalled.
void MotionController::planBackward()
{
    Handoff previous;
    {
        std::lock_guard lock(mutex);
        if (curMoveIndex != 0 && curMoveIndex <= plannedSegments.size()) {
            --curMoveIndex;
            curSegIdx = curMoveIndex;
            previous = plannedSegments[curSegIdx]->reversed();
        }
    }
    if (previous)
        runner->addSegment(previous.release());
    else
        vtl::broker::SignalBroker::pathBeginningReached();
}

// Goes on from within the current segment if that is unfinished and the direction allows it;
// otherwise the runner is reset and the next segment in that direction is handed over.
void MotionController::replay(bool forward, bool toTarget)
{
    Handoff resumed;
    std::int64_t elapsed = 0;
    bool empty = false;
    {
        std::lock_guard lock(mutex);
        empty = plannedSegments.empty();
        const InstructionSegment* current = currentSegmentLocked();
        if (current && !current->isFinished(currentTime)) {
            // To the target forward starts the segment again after a backward run.
            const bool moved = toTarget ? curMoveIndex != 0 : (curMoveIndex != 0 || currentTime != 0);
            // Take a backward run stopped at 300 in segment 0, which leaves curMoveIndex at 0.
            // playForward resumes at 300, because currentTime is not 0; playForwardToTarget does
            // not, and planForward starts segment 0 from its beginning.
            if (forward && moved) {
                curMoveIndex = curSegIdx + 1;
                resumed = current->clone();
                elapsed = currentTime;
            } else if (!forward && !(toTarget && currentTime == 0)) {
                curMoveIndex = curSegIdx;
                resumed = current->reversed();
                resumed->setStartTime(0);
                // Time in the reversed copy counts from the segment's end: 300 into a segment of
                // 1000 is 700 into its reverse. setCurrentTime converts the other way.
                elapsed = current->duration - currentTime;
            }
        }
    }
    if (empty) {
        if (forward)
            vtl::broker::SignalBroker::pathEndReached();
        else
            vtl::broker::SignalBroker::pathBeginningReached();
        return;
    }
    if (resumed) {
        // The segment and its elapsed time are put in place before the status says running; in the
        // other order the runner could go on with the segment it had.
        runner->setCurrentSegment(resumed.release(), elapsed);
        runner->setMotionStatus(toTarget ? Status::RunningToTarget : Status::Running);
        runner->notify();
        return;
    }
    runner->reset(toTarget ? vtl::MotionMode::PlaybackToTarget : vtl::MotionMode::Playback);
    if (forward)
        planForward();
    else
        planBackward();
}

void MotionController::playForward()
{
    replay(true, false);
}

void MotionController::playForwardToTarget()
{
    replay(true, true);
}

void MotionController::playBackward()
{
    replay(false, false);
}

void MotionController::playBackwardToTarget()
{
    replay(false, true);
}

// Stores the time as seen forward along the segment, whichever way it is played: with a duration
// of 1000, 700 into a backward run is stored as 300. The bounds catch a time past the end, so 1010
// is stored as 1000 forward and as 0 backward.
void MotionController::setCurrentTime(bool backward, std::int64_t time)
{
    unsigned index = 0;
    std::int64_t now = 0;
    {
        std::lock_guard lock(mutex);
        const InstructionSegment* current = currentSegmentLocked();
        if (!current)
            return;
        currentTime = backward ? std::max<std::int64_t>(0, current->duration - time)
                               : std::min(time, current->duration);
        index = curSegIdx;
        now = currentTime;
    }
    vtl::broker::SignalBroker::motionTimeChanged(index, now);
}

void MotionController::targetReached()
{
    bool atStart = false;
    {
        std::lock_guard lock(mutex);
        atStart = curMoveIndex == 0;
    }
    if (atStart)
        vtl::broker::SignalBroker::pathBeginningReached();
    else
        vtl::broker::SignalBroker::targetReached();
}

// Puts the robot at a time within a planned segment without playing the path. The playback
// position is changed only after the robot has been set, so a pose that moveToPose refuses returns
// false with the old position kept.
bool MotionController::jumpTo(unsigned index, std::int64_t offset)
{
    if (offset < 0)
        throw std::invalid_argument("offset >= 0");
    Handoff segment;
    bool last = false;
    {
        std::lock_guard lock(mutex);
        if (plannedSegments.empty())
            return false;
        // An index past the end means the end of the path, whatever the offset: 7 with three
        // segments becomes segment 2 at its full duration.
        if (index >= plannedSegments.size()) {
            index = static_cast<unsigned>(plannedSegments.size() - 1);
            offset = plannedSegments[index]->duration;
        }
        segment = plannedSegments[index]->clone();
        last = index + 1 == plannedSegments.size();
    }
    const bool finished = segment->isFinished(offset);
    const rob::ExtJoint axes = finished ? segment->endTarget.extJoint : segment->getExtJoint(offset);
    // Joint segments give joint values directly; others give a wrist pose that still needs inverse
    // kinematics. The fresh solver is asked for there, since a jump may land far from the present
    // joints, from which the numerical solver would otherwise start.
    if (segment->isJoint()) {
        const auto& joint = static_cast<const JointSegment&>(*segment);
        setRobJoint(finished ? joint.getEndRobJoint() : joint.getRobJoint(offset));
        if (segment->hasExtJoint())
            setExtJoint(axes);
    } else {
        const Pose pose = finished ? segment->getEndPose() : segment->getPose(offset);
        try {
            moveToPose(pose, axes, segment->instId, true);
        } catch (const MotionError& e) {
            vtl::broker::SignalBroker::reportMotionEvent(e.code, e.instId, "");
            vtl::broker::SignalBroker::pathError();
            return false;
        }
    }
    {
        std::lock_guard lock(mutex);
        // The position is now as if this segment had been played forward: planForward continues
        // with segment index + 1, and planBackward plays this one reversed.
        curMoveIndex = index + 1;
        curSegIdx = index;
        currentTime = offset;
    }
    vtl::broker::SignalBroker::motionTimeChanged(index, offset);
    if (finished && last)
        vtl::broker::SignalBroker::pathEndReached();
    else if (index == 0 && offset == 0)
        vtl::broker::SignalBroker::pathBeginningReached();
    return true;
}

bool MotionController::jumpToPathBegin()
{
    return jumpTo(0, 0);
}

bool MotionController::jumpToPathEnd()
{
    // An index past the path jumps to its end.
    return jumpTo(std::numeric_limits<unsigned>::max(), 0);
}

bool MotionController::jumpToSegmentEnd(unsigned index)
{
    std::int64_t duration = 0;
    {
        std::lock_guard lock(mutex);
        if (index < plannedSegments.size())
            duration = plannedSegments[index]->duration;
    }
    return jumpTo(index, duration);
}

bool MotionController::stepForward()
{
    return step(true);
}

bool MotionController::stepBackward()
{
    return step(false);
}

bool MotionController::step(bool forward)
{
    unsigned index = 0;
    std::int64_t time = 0;
    {
        std::lock_guard lock(mutex);
        if (plannedSegments.empty())
            return false;
        const unsigned current = std::min<std::size_t>(curSegIdx, plannedSegments.size() - 1);
        const InstructionSegment& segment = *plannedSegments[current];
        // The stored time belongs to curSegIdx, so it does not count when the index had to be
        // pulled back to the last segment.
        const std::int64_t now = current == curSegIdx ? currentTime : 0;
        index = current;
        if (forward) {
            time = now + TimeStep;
            if (segment.isFinished(time)) {
                // Into the next segment by what is left of the step; held at
                // the end of the path.
                if (current + 1 < plannedSegments.size()) {
                    index = current + 1;
                    // Suppose a step of 20: from 95 in a segment of 100 the time is 115, which
                    // becomes 15 in the next segment. The minimum holds it inside a next segment
                    // that is shorter than that.
                    time = std::min(time - segment.duration, plannedSegments[index]->duration);
                } else {
                    time = segment.duration;
                }
            }
        } else if (now != 0 || current == 0) {
            // Held at the beginning of the path.
            time = std::max<std::int64_t>(0, now - TimeStep);
        } else {
            // Reached only from the very start of a later segment; the jump then goes one step
            // short of the previous segment's end. From 10, a step of 20 back stops at 0 and does
            // not carry over.
            index = current - 1;
            time = std::max<std::int64_t>(0, plannedSegments[index]->duration - TimeStep);
        }
    }
    return jumpTo(index, time);
}

// ---------------------------------------------------------------------------
// Present state

rob::RobJoint MotionController::getRobJoint() const
{
    // The engine takes and gives RobJointA while the kinematics in config work on RobJoint, so
    // values have to be converted by kinematicConfig whenever they cross. setRobJoint does the
    // reverse.
    return engine().getRobJoint(getManipulatorId()).toRobJoint(config.kinematicConfig);
}

void MotionController::setRobJoint(const rob::RobJoint& joints)
{
    engine().setRobJoint(getManipulatorId(), joints.toRobJointA(config.kinematicConfig));
}

rob::ExtJoint MotionController::getExtJoint() const
{
    rob::ExtJoint axes;
    forEachUnit(true, [&](const MechanicalUnit& unit, const MechanicalUnit::Joint& joint) {
        axes.setJointValue(joint.logicalAxis, engine().getJointValue(unit.mechanismId, joint.index));
    });
    return axes;
}

rob::ExtJoint MotionController::getExtJoint()
{
    // as_const picks the const overload; without it this method would call itself without end.
    return std::as_const(*this).getExtJoint();
}

void MotionController::setExtJoint(const rob::ExtJoint& axes)
{
    forEachUnit(true, [&](const MechanicalUnit& unit, const MechanicalUnit::Joint& joint) {
        const double value = axes.getJointValue(joint.logicalAxis);
        // Axes without a valid value stay where they are, so a target may name only some of them.
        if (rob::ExtJoint::valid(value))
            engine().jogJoint(unit.mechanismId, joint.index, value);
    });
}

rob::RobTarget MotionController::getRobTargetInBase()
{
    return targetInBase();
}

rob::RobTarget MotionController::targetInBase() const
{
    const rob::RobJoint joints = getRobJoint();
    rob::RobTarget target(controllerPoseOf(config.getWristPoseInBase(joints)), getExtJoint());
    target.confData = rob::ConfData::FromRobJoint(joints, config);
    return target;
}

rob::RobTarget MotionController::getRobTarget() const
{
    rob::RobTarget target = targetInBase();
    // Uses the axis values already in the target instead of reading them again, so the base frame
    // and the target's extJoint agree even while a track is moving.
    target.setPose(getRobotBaseFrame(target.extJoint) * target.getPose());
    return target;
}

rob::JointTargetA MotionController::getJointTarget() const
{
    rob::JointTargetA target;
    target.robJointA = getRobJoint().toRobJointA(config.kinematicConfig);
    target.extJoint = getExtJoint();
    return target;
}

Pose MotionController::getJointTargetPose(const rob::JointTargetA& target) const
{
    return getRobotBaseFrame(target.extJoint) * getWristPoseInBase(target.robJointA);
}

Pose MotionController::getWristPoseInBase(const rob::RobJoint& joints)
{
    return controllerPoseOf(config.getWristPoseInBase(joints));
}

Pose MotionController::getWristPoseInBase(const rob::RobJointA& joints) const
{
    return controllerPoseOf(config.getWristPoseInBase(joints.toRobJoint(config.kinematicConfig)));
}

Pose MotionController::getWristWorldPose() const
{
    return vtl::physics::GetWristWorldPose(getManipulatorId());
}

Pose MotionController::getLinkPose(const rob::RobJointA& joints, unsigned link) const
{
    return controllerPoseOf(config.getLinkPose(joints.toRobJoint(config.kinematicConfig), link));
}

rob::ConfData MotionController::getConfData() const
{
    return rob::ConfData::FromRobJoint(getRobJoint(), config);
}

rob::ConfData MotionController::getConfDataFromRobJoint(const rob::RobJointA& joints) const
{
    return rob::ConfData::FromRobJoint(joints.toRobJoint(config.kinematicConfig), config);
}

// ---------------------------------------------------------------------------
// Frames

Pose MotionController::getRobotBaseFrame(const rob::ExtJoint& axes) const
{
    MechanicalUnitGroup& units = requireGroup();
    const MechanicalUnit* robot = units.getManipulatorUnit();
    if (!robot)
        throw std::logic_error("the motion controller's group has no robot unit");
    // baseFrame is where the robot stands with its carrier's joints at zero, and the carrier's
    // displacement goes in front of it. A track at 500 along x takes a base at x = 100 to x = 600.
    // A carrier that is not in the group throws.
    if (robot->baseFrameMovedBy != 0)
        return getExtAxisTransform(units.getMovingRobotMU(), axes) * robot->baseFrame;
    return robot->baseFrame;
}

Pose MotionController::getRobotBaseFrame(const rob::ExtJoint& axes)
{
    return std::as_const(*this).getRobotBaseFrame(axes);
}

// Gives the displacement, in the task frame, of what the unit carries against its place at zero
// joint values. It is not a frame in itself, so callers multiply it in front of one. If a joint
// has no slot from 1 to 6 or no valid value, the whole result is the identity, not a partial
// product.
Pose MotionController::getExtAxisTransform(const MechanicalUnit* unit, const rob::ExtJoint& axes) const
{
    if (!unit || !axes.valid())
        return Pose();
    Pose product;
    // The order of the joints matters: each motion is multiplied on the right, so a joint is
    // carried along by those before it in the list.
    for (const MechanicalUnit::Joint& joint : unit->getJoints()) {
        const unsigned axis = joint.logicalAxis;
        if (axis < 1 || axis > 6 || !axes.isValid(axis))
            return Pose();
        const double value = axes.getJointValue(axis);
        if (joint.type == JointType::Prismatic) {
            const rob::Vec3Template<double> direction = joint.pose.rotation() * joint.axis;
            product = product * Pose(rob::PosTemplate<double>(direction * value));
        } else {
            const rob::RotationTemplate<double> turn(value * Pi / 180, rob::DirTemplate<double>(joint.axis));
            const rob::PosTemplate<double>& centre = joint.pose.pos;
            // A turn about an axis through centre, not through the origin: p goes to turn * p +
            // centre - turn * centre, which leaves the centre fixed. For 180 degrees about z and a
            // centre of (1, 0, 0) the offset is (2, 0, 0), and the origin lands there.
            product = product * Pose(centre - (turn * centre).toVec3(), rob::OrientTemplate<double>(turn));
        }
    }
    // The product is built in the unit's base frame; enclosing it in baseFrame and its inverse
    // expresses the same motion in the task frame.
    return unit->baseFrame * product * unit->baseFrame.inverse();
}

Pose MotionController::getWobjPose(const rob::WObjData& wobj, const rob::ExtJoint& axes) const
{
    // A fixed user frame comes from the work object itself. Otherwise ufmec names the unit that
    // moves it, and that unit's mounting frame, displaced by its joints, takes the place of
    // uframe. An unknown name throws, and so does a unit that is no device.
    if (wobj.ufprog)
        return wobj.uframe * wobj.oframe;
    const MechanicalUnit* unit = requireGroup().getMechanicalUnit(wobj.ufmec);
    if (!unit->useExternalAxis())
        throw std::logic_error("mechaUnit->useExternalAxis()");
    return getExtAxisTransform(unit, axes) * unit->getMountingFrame() * wobj.oframe;
}

Pose MotionController::computeWristPose(const rob::RobTarget& target, const rob::WObjData& wobj,
                                        const rob::ToolData& tool) const
{
    // The target is where the TCP should be, so the tool frame is taken off on the right. With
    // base and work object at the origin and no rotations, a target at z = 500 and a tool 100 long
    // in z put the wrist at z = 400.
    return getRobotBaseFrame(target.extJoint).inverse() * getWobjPose(wobj, target.extJoint) * target.getPose() *
           tool.tframe.inverse();
}

Pose MotionController::computeRobholdWristPose(const rob::RobTarget& target, const rob::WObjData& wobj,
                                               const rob::ToolData& tool) const
{
    // Here the robot holds the work object and tframe stands still. The target on the work object
    // has to meet the tool, so wrist * wobj * target = tframe, solved for the wrist and then
    // brought into the robot's base frame.
    return getRobotBaseFrame(target.extJoint).inverse() * tool.tframe * (wobj.getPose() * target.getPose()).inverse();
}

Pose MotionController::computeTargetInTF(const rob::RobTarget& target, const rob::WObjData& wobj) const
{
    return wobj.getPose() * target.getPose();
}

Pose MotionController::wristPoseFor(bool robholdWobj, const rob::RobTarget& target, const rob::WObjData& wobj,
                                     const rob::ToolData& tool) const
{
    return robholdWobj ? computeRobholdWristPose(target, wobj, tool) : computeWristPose(target, wobj, tool);
}

// ---------------------------------------------------------------------------
// Reachability and configurations

namespace {

// The same position to a micrometre-ish and the same rotation to ten
// microradians, whatever the sign of the quaternion that forward kinematics
// happens to produce (q and -q turn alike); a program's target literal holds
// its orientation to six digits, which an exact comparison never meets.
bool reachesPose(const Pose& reached, const Pose& wanted)
{
    constexpr double angleTolerance = 1e-5; // radians
    // The position bound applies to the squared distance, so points up to about 0.0032 apart pass.
    return reached.pos.squaredDistance(wanted.pos) < 1e-5
        && reached.orient.angularDistance(wanted.orient) < angleTolerance;
}

} // namespace

rob::TargetConfiguration MotionController::reaching(const rob::TargetConfiguration& solutions,
                                                   const Pose& wristInBase) const
{
    // The closed-form solver completes a stretched arm for a pose out of
    // reach; such an answer does not reach the pose and is no solution. The
    // wrist joints are exact for any arm position, so one check per arm
    // position (joints 1 to 3) decides for all its wrist variants.
    struct Checked {
        double j1, j2, j3;
        bool reaches;
    };
    std::vector<Checked> checked;
    rob::TargetConfiguration kept;
    // If eight solutions share four arm positions, forward kinematics runs four times. joints and
    // confs are parallel lists, so a kept solution takes its configuration from the same index.
    for (std::size_t i = 0; i < solutions.joints.size(); ++i) {
        const rob::RobJoint& q = solutions.joints[i];
        const auto known = std::find_if(checked.begin(), checked.end(), [&](const Checked& c) {
            return c.j1 == q.j1 && c.j2 == q.j2 && c.j3 == q.j3;
        });
        bool reaches = false;
        if (known != checked.end()) {
            reaches = known->reaches;
        } else {
            reaches = reachesPose(controllerPoseOf(config.getWristPoseInBase(q)), wristInBase);
            checked.push_back({q.j1, q.j2, q.j3, reaches});
        }
        if (reaches)
            kept.add(q, solutions.confs[i]);
    }
    return kept;
}

rob::TargetConfiguration MotionController::solve(const Pose& wristInBase, bool multiTurn) const
{
    // The solvers read the model only.
    auto& model = const_cast<rob::RobotConfig&>(config);
    if (config.sphericalWrist) {
        GeometricIK solver(model, multiTurn);
        solver.computeTargetConfigurations(wristInBase);
        return reaching(solver.targetConfigurations, wristInBase);
    }
    // The numerical solver keeps only runs that reach the pose.
    NumericalIK solver(model, multiTurn);
    solver.computeTargetConfigurations(wristInBase);
    return std::move(solver.targetConfigurations);
}

std::optional<rob::RobJointA> MotionController::computeNominalRobJoint(const rob::RobTarget& target,
                                                                      const rob::WObjData& wobj,
                                                                      const rob::ToolData& tool) const
{
    // Without a pick by selectSolution for the target's configuration data the result is empty,
    // even if the pose has solutions. The soft limits play no part here.
    const auto chosen =
        TrajectoryPlanner::selectSolution(solve(wristPoseFor(wobj.robhold, target, wobj, tool), true), target.confData);
    if (!chosen)
        return std::nullopt;
    rob::RobJointA joints = chosen->toRobJointA(config.kinematicConfig);
    auto* manipulator = sdf::SdfManager::Get<vtl::layout::Manipulator>(getManipulatorId());
    if (!manipulator)
        throw std::runtime_error(vtl::common::format("object {} is no manipulator", getManipulatorId()));
    manipulator->convertToNominalJoint(joints);
    return joints;
}

rob::TargetConfigurationA MotionController::getTargetConfigurations(const rob::RobTarget& target,
                                                                    const rob::WObjData& wobj,
                                                                    const rob::ToolData& tool, bool multiTurn) const
{
    // Exactly one of the tool and the work object is on the robot.
    if (wobj.robhold == tool.robhold)
        return {};
    return solve(wristPoseFor(wobj.robhold, target, wobj, tool), multiTurn)
        .toTargetConfigurationA(config.kinematicConfig);
}

rob::Reachability MotionController::getTargetReachability(const rob::RobTarget& target, const rob::WObjData& wobj,
                                                          const rob::ToolData& tool) const
{
    const rob::TargetConfiguration solutions = solve(wristPoseFor(wobj.robhold, target, wobj, tool), true);
    if (solutions.hasNoSolution())
        return rob::Reachability::noSolution;
    for (const rob::ConfData& conf : solutions.confs) {
        if (conf == target.confData)
            return rob::Reachability::reachable;
    }
    return rob::Reachability::otherConfiguration;
}

bool MotionController::isTargetReachable(const rob::RobTarget& target, const rob::WObjData& wobj,
                                         const rob::ToolData& tool) const
{
    // A tool that is not on the robot is taken to mean that the work object is, so callers have to
    // pass a pair of which exactly one is held. isConfSingular and jumpToTarget choose the same
    // way.
    return !solve(wristPoseFor(!tool.robhold, target, wobj, tool), true).hasNoSolution();
}

bool MotionController::isRobJointReachable(const rob::RobJointA& joints) const
{
    const MechanicalUnit* robot = requireGroup().getManipulatorUnit();
    if (!robot)
        throw std::logic_error("the motion controller's group has no robot unit");
    const bool parallel = config.kinematicConfig == rob::RRRRRR_P;
    for (const MechanicalUnit::Joint& joint : robot->getJoints()) {
        const double value = joints.getJointValue(joint.index);
        if (!withinLimits(value, joint.softLower, joint.softUpper))
            return false;
        if (!parallel || (joint.index != 2 && joint.index != 3))
            continue;
        // The parallel link bounds the difference of joints 2 and 3.
        const double coupled = joint.index == 2 ? engine().getJointValue(robot->mechanismId, 3) - value
                                                : value - engine().getJointValue(robot->mechanismId, 2);
        if (!withinLimits(coupled, config.lowerLimits[2], config.upperLimits[2]))
            return false;
    }
    return true;
}

bool MotionController::isExtJointReachable(const rob::ExtJoint& axes) const
{
    // Axes without values ask for no movement, so nothing stands in their way. Units that are not
    // activated are checked as well, although setExtJoint would pass them over.
    if (!axes.valid())
        return true;
    bool reachable = true;
    forEachUnit(false, [&](const MechanicalUnit&, const MechanicalUnit::Joint& joint) {
        if (axes.isValid(joint.logicalAxis) &&
            !withinLimits(axes.getJointValue(joint.logicalAxis), joint.softLower, joint.softUpper))
            reachable = false;
    });
    return reachable;
}

bool MotionController::isJointTargetReachable(const rob::JointTargetA& target) const
{
    return isRobJointReachable(target.robJointA) && isExtJointReachable(target.extJoint);
}

rob::SingularityType MotionController::isConfSingular(const rob::RobJoint& joints, const Pose& wrist) const
{
    return config.isConfSingular(joints, wrist, singularityAngleTol, singularityDistanceTol);
}

rob::SingularityType MotionController::isConfSingularA(const rob::RobJointA& joints, const Pose& wrist) const
{
    return isConfSingular(joints.toRobJoint(config.kinematicConfig), wrist);
}

bool MotionController::isConfSingular(const rob::RobJointA& joints, const rob::RobTarget& target,
                                      const rob::WObjData& wobj, const rob::ToolData& tool) const
{
    return isConfSingularA(joints, wristPoseFor(!tool.robhold, target, wobj, tool)) != rob::SingularityType::none;
}

// ---------------------------------------------------------------------------
// Commands

void MotionController::moveToPose(const Pose& wrist, const rob::ExtJoint& axes, std::uint32_t instId,
                                  bool freshSolver)
{
    // The pose is brought into the base frame the robot will have at the requested axes, not the
    // present one. The checks that throw a MotionError all come before setExtJoint and
    // addJointCommand, so a refused pose moves neither the axes nor the robot.
    const Pose inBase = getRobotBaseFrame(axes).inverse() * wrist;
    const rob::RobJoint present = getRobJoint();
    const rob::ConfData presentConf = rob::ConfData::FromRobJoint(present, config);

    rob::TargetConfiguration solutions;
    // The closed-form solver needs no start value. The numerical one starts from the present
    // joints, which suits the small steps of a jog, unless freshSolver asks for the full search.
    if (config.sphericalWrist || freshSolver) {
        solutions = solve(inBase, true);
    } else {
        NumericalIK solver(config, present);
        solver.computeTargetConfigurations(inBase);
        solutions = std::move(solver.targetConfigurations);
    }
    if (solutions.hasNoSolution())
        throw MotionError{instId, "50002"};

    // The arm may not change its configuration number during a move.
    const rob::RobJoint* best = nullptr;
    double bestDiff = std::numeric_limits<double>::max();
    // The nearest solution with the present cfx wins. Given differences of 3, 12 and 40, where the
    // first has another cfx, the one with 12 is taken; a tie keeps the earlier. best points into
    // solutions, which must stay unchanged until the command is built.
    for (std::size_t i = 0; i < solutions.joints.size(); ++i) {
        if (solutions.confs[i].cfx != presentConf.cfx)
            continue;
        const double diff = solutions.joints[i].diff(present);
        if (diff < bestDiff) {
            bestDiff = diff;
            best = &solutions.joints[i];
        }
    }
    if (!best)
        throw MotionError{instId, "50011"};
    if (const char* code = singularityCode(isConfSingular(*best, inBase)))
        throw MotionError{instId, code};

    rob::JointCommand command;
    command.robJoint = best->toRobJointA(config.kinematicConfig);
    command.manipulatorId = getManipulatorId();
    if (!isRobJointReachable(command.robJoint))
        throw MotionError{instId, "50019"};
    if (axes.valid()) {
        if (!isExtJointReachable(axes))
            throw MotionError{instId, "50019"};
        setExtJoint(axes);
    }
    engine().addJointCommand(command);
}

void MotionController::jogLinear(const Pose& wrist)
{
    try {
        moveToPose(wrist, getExtJoint(), 0, false);
    } catch (const MotionError& e) {
        // The signal takes a number, so the codes that moveToPose throws have to be digits only:
        // "50019" becomes 50019.
        vtl::broker::SignalBroker::jogLinearFailed(std::stoi(e.code), wrist);
        return;
    }
    answerOnceTaken([wrist] { vtl::broker::SignalBroker::jogLinearSucceeded(wrist); });
}

void MotionController::jumpToTarget(const rob::RobTarget& target, unsigned instId, const rob::WObjData& wobj,
                                    const rob::ToolData& tool)
{
    const auto fail = [instId](const char* code) {
        vtl::broker::SignalBroker::reportMotionEvent(code, instId, "");
        vtl::broker::SignalBroker::jumpToTargetFailed();
    };
    // The checks run from no solution at all, through none for the wanted configuration, to the
    // limits, and the first failure ends the jump before anything moves. Unlike in moveToPose, cfx
    // may change here, since the joints are set outright.
    const rob::TargetConfiguration solutions = solve(wristPoseFor(!tool.robhold, target, wobj, tool), true);
    if (solutions.hasNoSolution())
        return fail("50002");
    const auto chosen = TrajectoryPlanner::selectSolution(solutions, target.confData);
    if (!chosen)
        return fail("50006");
    if (!isRobJointReachable(chosen->toRobJointA(config.kinematicConfig)) || !isExtJointReachable(target.extJoint))
        return fail("50019");
    setRobJoint(*chosen);
    setExtJoint(target.extJoint);
    answerOnceTaken([] { vtl::broker::SignalBroker::jumpToTargetSucceeded(); });
}

void MotionController::jumpJoints(const std::optional<rob::RobJointA>& joints, const rob::ExtJoint& axes,
                                  unsigned instId)
{
    // Robot and axes are both checked before either is set, so a joint target is taken whole or
    // refused whole. Empty joints mean a jump of the external axes alone.
    if ((joints && !isRobJointReachable(*joints)) || !isExtJointReachable(axes)) {
        vtl::broker::SignalBroker::reportMotionEvent("50019", instId, "");
        vtl::broker::SignalBroker::jumpToTargetFailed();
        return;
    }
    if (joints)
        setRobJoint(joints->toRobJoint(config.kinematicConfig));
    if (axes.valid())
        setExtJoint(axes);
    answerOnceTaken([] { vtl::broker::SignalBroker::jumpToTargetSucceeded(); });
}

void MotionController::addJogLinear(const Pose& wrist)
{
    // Captured by value, because the task may run after the caller has returned; the methods below
    // do the same.
    addTask([this, wrist] { jogLinear(wrist); });
}

void MotionController::addJumpToTarget(const rob::RobTarget& target, unsigned instId, const rob::WObjData& wobj,
                                       const rob::ToolData& tool)
{
    addTask([this, target, instId, wobj, tool] { jumpToTarget(target, instId, wobj, tool); });
}

void MotionController::addJumpToJointTarget(const rob::JointTargetA& target, unsigned instId)
{
    addTask([this, target, instId] { jumpJoints(target.robJointA, target.extJoint, instId); });
}

void MotionController::addJumpToRobJoint(const rob::RobJointA& joints, unsigned instId)
{
    addTask([this, joints, instId] { jumpJoints(joints, rob::ExtJoint(), instId); });
}

void MotionController::addJumpToExtJoint(const rob::ExtJoint& axes, unsigned instId)
{
    addTask([this, axes, instId] { jumpJoints(std::nullopt, axes, instId); });
}

} // namespace vtl::motion
