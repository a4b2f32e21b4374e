/*
 * Plays a queue of planned motion segments on a dedicated thread and drives the robot through the
 * owner's callbacks. Other threads append or replace segments under the mutex, while the playing
 * thread takes the front one and advances it by clock ticks. The state in instStatus picks the
 * tick handler: a fine move runs to its end, a zone move passes its trigger, waits for a corner,
 * plays it and hands over to the next move. Ticks run without the mutex, so the ticking flag and
 * the replacing count keep the queue from being replaced under them.
 */
#include "motion/MotionRunner.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "common/Format.h"
#include "simulation/Simulation.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace vtl::motion {

namespace {

using Status = MotionRunner::MotionStatus;

bool isFine(const Segment& segment)
{
    return segment.kind == Segment::FineJoint || segment.kind == Segment::FineLinear ||
           segment.kind == Segment::FineCircular;
}

bool isZone(const Segment& segment)
{
    return segment.kind == Segment::Joint || segment.kind == Segment::Linear || segment.kind == Segment::Circular;
}

void logInfo(const std::string& line)
{
    vtl::AppLogger::inst().info(line);
}

} // namespace

MotionRunnerOwner::~MotionRunnerOwner() = default;

// The reset comes before the thread starts: with no tick possible, waitForNoTick passes at once,
// and the new thread finds its status set.
MotionRunner::MotionRunner(MotionRunnerOwner& owner_) : owner(owner_)
{
    reset(vtl::MotionMode::Playback);
    thread = std::thread([this] { run(); });
}

// stop() frees callers of waitMotion, and quit then ends the loop. A tick under way is finished
// first, since run() looks at quit between ticks and join waits for that.
MotionRunner::~MotionRunner()
{
    stop();
    {
        std::lock_guard lock(mutex);
        quit = true;
    }
    notify();
    if (thread.joinable())
        thread.join();
}

bool MotionRunner::plays() const
{
    return motionStatus == Status::Running || motionStatus == Status::RunningToTarget ||
           motionStatus == Status::Stepping;
}

bool MotionRunner::releasesNow() const
{
    std::lock_guard lock(mutex);
    if (motionStatus == Status::Paused || motionStatus == Status::Stepping)
        return releasing;
    return motionStatus == Status::Running;
}

// The status comes in by value because it may change once the lock is dropped. The lock has to go
// first: the mutex is not recursive, so an owner calling back into the runner would block.
void MotionRunner::refuse(std::unique_lock<std::mutex>& lock, MotionStatus status)
{
    lock.unlock();
    // The instruction that planned the refused segment still waits for it.
    if (status == Status::Error)
        owner.cancelExec();
    else
        owner.releaseOnStop();
}

void MotionRunner::addSegment(Segment* segment, std::uint64_t planned)
{
    // Owned from the first line, so the early returns destroy the segment. Declared before the
    // lock, it is destroyed after the lock is released.
    std::unique_ptr<Segment> owned(segment);
    std::unique_lock lock(mutex);
    // A segment planned at reset count 3 is dropped without a word to the owner once the count is
    // 4; AnyReset skips the comparison.
    if (planned != AnyReset && planned != resets)
        return;
    if (motionStatus == Status::Stopped || motionStatus == Status::Error) {
        refuse(lock, motionStatus);
        return;
    }
    queue.push_back(std::move(owned));
    lock.unlock();
    notify();
}

bool MotionRunner::appendBlended(const std::function<Blend(InstructionSegment& last)>& build,
                                 std::uint64_t planned)
{
    std::unique_lock lock(mutex);
    if (planned != AnyReset && planned != resets)
        return true;
    if (motionStatus == Status::Stopped || motionStatus == Status::Error) {
        refuse(lock, motionStatus);
        return true;
    }
    if (queue.empty() || !isZone(*queue.back()))
        return false;
    auto* last = static_cast<InstructionSegment*>(queue.back().get());
    // Its zone start passed without a successor: it ends as a stop point.
    if (last == currSeg && instStatus.load() == InstNoBlend)
        return false;
    // build runs with the mutex held, so it must not call runner methods that lock it; in return
    // the playing thread cannot pop this segment meanwhile.
    Blend blend = build(*last);
    // The corner goes in before the move it leads to, giving zone, corner, next: tickAwaitCorner
    // looks for the corner at index 1, and tickInCorner expects an instruction right behind it.
    if (blend.corner)
        queue.push_back(std::move(blend.corner));
    if (blend.next)
        queue.push_back(std::move(blend.next));
    lock.unlock();
    notify();
    return true;
}

std::uint64_t MotionRunner::getResetCount() const
{
    std::lock_guard lock(mutex);
    return resets;
}

bool MotionRunner::needCornerSegment() const
{
    std::lock_guard lock(mutex);
    return !queue.empty() && isZone(*queue.back());
}

InstructionSegment* MotionRunner::getLastSegment() const
{
    std::lock_guard lock(mutex);
    if (queue.empty() || !queue.back()->isInstruction())
        throw std::logic_error("the last segment is no instruction segment");
    return static_cast<InstructionSegment*>(queue.back().get());
}

bool MotionRunner::hasSegments() const
{
    std::lock_guard lock(mutex);
    return !queue.empty();
}

void MotionRunner::visitQueue(const std::function<void(const Segment&)>& visit) const
{
    std::lock_guard lock(mutex);
    for (const auto& segment : queue)
        visit(*segment);
}

bool MotionRunner::hasNewSegments() const
{
    std::lock_guard lock(mutex);
    return queue.size() >= 2;
}

// The wait gives up the mutex so that the tick under way can finish; on return the lock is held
// again and no tick can start before the caller releases it. The playing thread would wait for
// itself, hence the exception.
void MotionRunner::waitForNoTick(std::unique_lock<std::mutex>& lock)
{
    if (std::this_thread::get_id() == thread.get_id())
        throw std::logic_error("the motion runner's segments cannot be replaced from its own tick");
    // The thread takes no further tick while someone waits here.
    ++replacing;
    condition.wait(lock, [this] { return !ticking; });
    // run() sleeps while this is above zero, so a caller has to notify after it has released the
    // lock.
    --replacing;
}

void MotionRunner::clearQueue()
{
    // The current segments live in the queue.
    currSeg = nullptr;
    currCornerSeg = nullptr;
    queue.clear();
}

void MotionRunner::removeFrontSegment()
{
    {
        std::unique_lock lock(mutex);
        waitForNoTick(lock);
        if (!queue.empty()) {
            // Popping destroys the segment, so a pointer to it is cleared first. With both
            // pointers null, run() starts the new front from clock zero and sets instStatus
            // afresh.
            if (queue.front().get() == currSeg)
                currSeg = nullptr;
            if (queue.front().get() == currCornerSeg)
                currCornerSeg = nullptr;
            queue.pop_front();
        }
    }
    notify();
}

void MotionRunner::reset(vtl::MotionMode mode)
{
    {
        std::unique_lock lock(mutex);
        waitForNoTick(lock);
        clearQueue();
        // Marks what was planned earlier as outdated: addSegment and appendBlended drop a segment
        // that carries an older count.
        ++resets;
        switch (mode) {
        case vtl::MotionMode::Program:
        case vtl::MotionMode::Playback:
            motionStatus = Status::Running;
            releasing = true;
            break;
        case vtl::MotionMode::PlaybackToTarget:
            motionStatus = Status::RunningToTarget;
            releasing = false;
            break;
        default:
            throw std::logic_error("unhandled mode");
        }
        instStatus = InstIdle;
        cirPathMode = rob::PathFrame;
        quit = false;
    }
    // Callers of waitMotion see the empty queue.
    notify();
}

// The queue stays as it is and is simply no longer ticked. An Error is kept, so a later stop does
// not hide it.
void MotionRunner::stop()
{
    {
        std::lock_guard lock(mutex);
        if (motionStatus == Status::Stopped || motionStatus == Status::Error)
            return;
        motionStatus = Status::Stopped;
    }
    notify();
}

void MotionRunner::pause()
{
    std::lock_guard lock(mutex);
    if (motionStatus == Status::Running || motionStatus == Status::RunningToTarget)
        motionStatus = Status::Paused;
}

void MotionRunner::resume(bool toTarget)
{
    {
        std::lock_guard lock(mutex);
        if (motionStatus != Status::Paused)
            return;
        motionStatus = toTarget ? Status::RunningToTarget : Status::Running;
        releasing = !toTarget;
    }
    notify();
}

void MotionRunner::step()
{
    {
        std::lock_guard lock(mutex);
        if (motionStatus != Status::Paused)
            return;
        // With an empty queue the status stays Stepping until a segment arrives, which then gets
        // the one tick.
        motionStatus = Status::Stepping;
    }
    notify();
}

void MotionRunner::waitMotion()
{
    std::unique_lock lock(mutex);
    condition.wait(lock, [this] {
        return queue.empty() || motionStatus == Status::Stopped || motionStatus == Status::Error;
    });
}

MotionRunner::MotionStatus MotionRunner::getMotionStatus() const
{
    std::lock_guard lock(mutex);
    return motionStatus;
}

// Wakes nobody. Setting Paused or Stepping leaves releasing as the interrupted play had it.
void MotionRunner::setMotionStatus(MotionStatus status)
{
    std::lock_guard lock(mutex);
    motionStatus = status;
    if (status == Status::Running || status == Status::RunningToTarget)
        releasing = status == Status::Running;
}

// InstToEnd is set for a zone segment too, which skips its trigger and blend. Because currSeg is
// filled here, run() does not start the segment itself and leaves the given clock time and the
// segment's startTime alone.
void MotionRunner::setCurrentSegment(InstructionSegment* segment, std::int64_t elapsed)
{
    std::unique_ptr<Segment> owned(segment);
    {
        std::unique_lock lock(mutex);
        waitForNoTick(lock);
        clearQueue();
        instStatus = InstToEnd;
        currSeg = segment;
        timer.setElapsed(elapsed);
        queue.push_back(std::move(owned));
    }
    notify();
}

void MotionRunner::clearCurrentSegment()
{
    {
        std::unique_lock lock(mutex);
        waitForNoTick(lock);
        clearQueue();
        instStatus = InstIdle;
        timer.setElapsed(0);
    }
    notify();
}

void MotionRunner::notify()
{
    condition.notify_all();
}

rob::CirPathMode MotionRunner::getCirPathMode() const
{
    std::lock_guard lock(mutex);
    return cirPathMode;
}

void MotionRunner::setCirPathMode(rob::CirPathMode mode)
{
    std::lock_guard lock(mutex);
    cirPathMode = mode;
}

// With no current move, which includes the time inside a corner, the result is a default pose.
rob::PoseTemplate<double> MotionRunner::getWristPose(std::int64_t time)
{
    std::unique_lock lock(mutex);
    if (!currSeg)
        return {};
    if (currSeg->isJoint()) {
        const rob::RobJoint joints = static_cast<JointSegment*>(currSeg)->getRobJoint(time);
        lock.unlock();
        return owner.getWristPoseInBase(joints);
    }
    return currSeg->getPose(time);
}

void MotionRunner::setInstStatus(std::uint32_t status)
{
    instStatus = status;
    logInfo(vtl::common::format("instStatus => {}\n", status));
}

void MotionRunner::run()
{
    std::unique_lock lock(mutex, std::defer_lock);
    for (;;) {
        lock.lock();
        // Sleeps while paused, stopped or without segments, and while someone waits to replace
        // them; quit overrides all of these.
        condition.wait(lock, [this] { return quit || (replacing == 0 && !queue.empty() && plays()); });
        if (quit)
            return;
        Segment* started = nullptr;
        if (currSeg || currCornerSeg) {
            // Changed before the tick, so the next wait already finds Paused and a step plays
            // exactly one tick.
            if (motionStatus == Status::Stepping)
                motionStatus = Status::Paused;
        } else {
            Segment* front = queue.front().get();
            if (front->isError()) {
                const auto* error = static_cast<ErrorSegment*>(front);
                // Copied while the lock is held, because a reset may destroy the segment once it
                // is released.
                const std::string code = error->code;
                const std::string text = error->text;
                const std::uint32_t instId = error->instId;
                Segment where;
                where.line = error->line;
                where.srcFile = error->srcFile;
                // It stays queued until the next reset.
                motionStatus = Status::Error;
                lock.unlock();
                report(code, instId, text, &where, false);
                logInfo("MotionRunner::run(): get error segment. cancel exec and report inst error");
                owner.cancelExec();
                notify();
                continue;
            }
            if (front->kind == Segment::Corner) {
                // A blend without the move it starts from.
                motionStatus = Status::Error;
                lock.unlock();
                vtl::broker::SignalBroker::reportEvent("50017", "", "", "");
                owner.cancelExec();
                notify();
                continue;
            }
            currSeg = static_cast<InstructionSegment*>(front);
            // A fine move has no trigger to watch; it releases the next instruction at its end.
            // Clock and start time both begin at zero, so clock time is time into this move.
            setInstStatus(isFine(*front) ? InstToEnd : InstBeforeTrigger);
            timer.setElapsed(0);
            timer.start();
            currSeg->setStartTime(0);
            if (motionStatus == Status::Stepping)
                motionStatus = Status::Paused;
            started = front;
        }
        // Set under the lock, before it is dropped: until it is cleared, the methods that replace
        // segments wait, which keeps the raw pointers from being pulled away by another thread
        // during the tick.
        ticking = true;
        lock.unlock();
        if (started)
            owner.setMotionPointer(started->line, started->srcFile);
        tick();
        lock.lock();
        ticking = false;
        lock.unlock();
        notify();
    }
}

void MotionRunner::tick()
{
    const Segment* at = currSeg ? static_cast<const Segment*>(currSeg) : currCornerSeg;
    std::uint32_t instId = at ? at->instId : 0;
    // An exception that left the thread's function would end the process, so failures of the
    // handlers become reported motion errors: a MotionError keeps its own code, others are
    // reported as 50023.
    try {
        timer.setSpeedFactor(vtl::simulation::Simulation::inst()->getPathEditorSpeedFactor());
        timer.tick();
        const std::int64_t t = timer.getElapsedNs();
        switch (instStatus.load()) {
        case InstToEnd:
        case InstNoBlend:
            tickToEnd(t);
            break;
        case InstBeforeTrigger:
            tickBeforeTrigger(t);
            break;
        case InstAwaitCorner:
            tickAwaitCorner(t);
            break;
        case InstInCorner:
            tickInCorner(t);
            break;
        default:
            throw std::logic_error(vtl::common::format("the motion runner ticked in state {}", instStatus.load()));
        }
    } catch (const MotionError& e) {
        fail(e.code, e.instId, "", at);
    } catch (const std::exception& e) {
        fail("50023", instId, e.what(), at);
    } catch (...) {
        fail("50023", instId, "unknown failure", at);
    }
}

void MotionRunner::report(const std::string& code, std::uint32_t instId, std::string text, const Segment* at,
                          bool simulationFirst)
{
    // A program move carries no instruction of its own: reported as it is, its
    // failure would name no move, or another one once the module was edited by
    // hand. So it names the instruction its line still is, else its place.
    if (at && instId == 0) {
        instId = owner.reportedInstruction(instId, at->line, at->srcFile);
        // A move of a program written by hand: where it stands in it.
        if (instId == 0 && at->srcFile && at->line > 0) {
            const std::string place = vtl::common::format("line {} of {}", at->line,
                                                          std::filesystem::path(at->srcFile).filename().string());
            text = text.empty() ? place : place + ": " + text;
        }
    }
    if (simulationFirst)
        vtl::broker::SignalBroker::reportSimulationEvent(code, instId);
    vtl::broker::SignalBroker::reportMotionEvent(code, instId, text);
    if (!simulationFirst)
        vtl::broker::SignalBroker::reportSimulationEvent(code, instId);
}

// The status turns to Error before the reports, so whoever reacts to them already sees it. Takes
// the mutex itself, so the caller must not hold it.
void MotionRunner::fail(const std::string& code, std::uint32_t instId, const std::string& text, const Segment* at)
{
    {
        std::lock_guard lock(mutex);
        motionStatus = Status::Error;
    }
    instStatus = InstAborted;
    report(code, instId, text, at, true);
    vtl::broker::SignalBroker::pathError();
    owner.cancelExec();
    notify();
}

void MotionRunner::tickToEnd(std::int64_t t)
{
    InstructionSegment* segment = currSeg;
    const std::int64_t time = t - segment->startTime;
    if (!segment->isFinished(t)) {
        stepSegment(segment, t);
        owner.setCurrentTime(segment->backward, time);
        return;
    }
    // The planned end is commanded instead of a sample: if a move ends between ticks at 40 and 60
    // ms, the tick at 60 ms sends the end values.
    if (segment->isJoint()) {
        owner.setRobJoint(static_cast<JointSegment*>(segment)->getEndRobJoint());
        if (segment->hasExtJoint())
            owner.setExtJoint(segment->endTarget.extJoint);
    } else {
        confLMonitor(segment);
        owner.moveToPose(segment->getEndPose(), segment->endTarget.extJoint, segment->instId, true);
    }
    owner.targetReached();
    owner.setCurrentTime(segment->backward, time);
    // A zone move without blend released at its trigger already.
    if (instStatus.load() != InstNoBlend && releasesNow()) {
        logInfo("Trigger next inst\n");
        owner.triggerNextInst(segment->instId, segment->backward);
    }
    setInstStatus(InstIdle);
    bool empty = false;
    {
        std::lock_guard lock(mutex);
        currSeg = nullptr;
        queue.pop_front();
        empty = queue.empty();
    }
    if (empty)
        notify();
}

// Reaching the trigger frees the next instruction while this move still runs, so that it can plan
// a corner. The state moves on even when nothing is released, and the robot is still stepped in
// this tick.
void MotionRunner::tickBeforeTrigger(std::int64_t t)
{
    if (currSeg->isTriggerReached(t)) {
        setInstStatus(InstAwaitCorner);
        if (releasesNow()) {
            owner.triggerNextInst(currSeg->instId, currSeg->backward);
            logInfo("Trigger next inst\n");
            currCornerSeg = nullptr;
        }
    }
    stepSegment(currSeg, t);
}

// Index 0 is the playing move and index 1 its successor. An error there fails the motion at once,
// a corner is adopted, another segment rules out the blend, and with no successor the move waits
// until its zone start.
void MotionRunner::tickAwaitCorner(std::int64_t t)
{
    bool late = false;
    if (!currCornerSeg) {
        std::unique_lock lock(mutex);
        if (queue.size() >= 2) {
            Segment* next = queue[1].get();
            if (next->isError()) {
                // Handled as a motion error, but at the failed move's place:
                // a program move is known by its line, and the playing
                // segment's line names the move before it.
                const std::string code = static_cast<ErrorSegment*>(next)->code;
                const std::uint32_t instId = next->instId;
                Segment where;
                where.line = next->line;
                where.srcFile = next->srcFile;
                lock.unlock();
                fail(code, instId, "", &where);
                return;
            }
            if (next->kind == Segment::Corner) {
                currCornerSeg = static_cast<CornerSegment*>(next);
                // Set before the zone start is tested below, because the corner decides where the
                // blend begins.
                currSeg->setZoneStartOffset(currCornerSeg->blendStartOffset);
            } else {
                lock.unlock();
                // Without a corner the move plays to its end; this state also stops tickToEnd from
                // releasing the next instruction a second time.
                setInstStatus(InstNoBlend);
            }
        } else if (currSeg->isZoneStartReached(t)) {
            // Decided under the lock, so that no corner can be handed in after.
            instStatus = InstNoBlend;
            late = true;
        }
    }
    if (late) {
        logInfo(vtl::common::format("instStatus => {}\n", InstNoBlend));
        // The next move did not come before the blend should start: this
        // move ends as a stop point.
        // Named as the motion's errors are: a move of a program written by
        // hand has no instruction id, only its place in the program.
        report("50009", currSeg->instId, "", currSeg, true);
    }
    if (currCornerSeg && currSeg->isZoneStartReached(t)) {
        confLMonitor(currSeg);
        CornerSegment* corner = currCornerSeg;
        // The clock is not restarted for the blend; the corner gets a start time on the running
        // clock instead. It is read from the move before the pop destroys that move.
        corner->setStartTime(currSeg->getNextStartTime());
        setInstStatus(InstInCorner);
        {
            std::lock_guard lock(mutex);
            currSeg = nullptr;
            queue.pop_front();
        }
        owner.moveToPose(corner->getStartPose(), corner->startExtJoint, corner->instId, true);
        return;
    }
    if (currSeg)
        stepSegment(currSeg, t);
}

// Index 0 is the corner and index 1 the move it leads to; a queue without that move throws, which
// tick() reports as a failure.
void MotionRunner::tickInCorner(std::int64_t t)
{
    CornerSegment* corner = currCornerSeg;
    if (!corner->isFinished(t)) {
        stepSegment(corner, t);
        return;
    }
    owner.moveToPose(corner->getEndPose(), corner->endExtJoint, corner->instId, true);
    InstructionSegment* next = nullptr;
    {
        std::lock_guard lock(mutex);
        if (queue.size() < 2 || !queue[1]->isInstruction())
            throw std::logic_error("a corner is not followed by an instruction segment");
        next = static_cast<InstructionSegment*>(queue[1].get());
        // Start times chain on the running clock: with a start of 1240 ms, a tick at 1260 ms is 20
        // ms into this move. The corner is read here because the pop below destroys it.
        next->setStartTime(corner->getNextStartTime());
        currSeg = next;
        currCornerSeg = nullptr;
        queue.pop_front();
    }
    setInstStatus(isFine(*next) ? InstToEnd : InstBeforeTrigger);
    owner.setMotionPointer(next->line, next->srcFile);
}

// Joint moves send joint values directly, with external axes only if the segment has them. Other
// moves send a wrist pose, and a MotionError from the owner travels up to tick().
void MotionRunner::stepSegment(Segment* segment, std::int64_t t)
{
    if (segment->isJoint()) {
        auto* joint = static_cast<JointSegment*>(segment);
        owner.setRobJoint(joint->getRobJoint(t));
        if (joint->hasExtJoint())
            owner.setExtJoint(joint->getExtJoint(t));
        return;
    }
    owner.moveToPose(segment->getPose(t), segment->getExtJoint(t), segment->instId, true);
}

// Compares the confData of the robot's present target with that of the segment's end target,
// before the caller commands the next pose. If they are not adjacent, the exception keeps that
// pose from being sent.
void MotionRunner::confLMonitor(InstructionSegment* segment)
{
    const rob::RobTarget present = owner.getRobTargetInBase();
    if (!present.confData.isAdjacent(segment->getEndTarget().confData))
        throw MotionError{segment->instId, "50006"};
}

} // namespace vtl::motion
