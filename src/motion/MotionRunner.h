#pragma once

#include "controller/ControllerInterface.h"
#include "motion/Segment.h"

#include "common/SleepTimer.h"
#include "rob/ExtJoint.h"
#include "rob/Pose.h"
#include "rob/RobJoint.h"
#include "rob/RobTarget.h"
#include "rob/TPCircle.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vtl::motion {

// A failure while a segment is played: the motion event code ("50006") and
// the instruction it belongs to (0 for a running program's move).
struct MotionError {
    std::uint32_t instId{0};
    std::string code;
};

// What the runner needs of the motion controller that owns it. The runner
// calls these on its own thread with no runner lock held; they must not call
// reset, setCurrentSegment, clearCurrentSegment or removeFrontSegment.
class MotionRunnerOwner {
public:
    virtual ~MotionRunnerOwner();

    // Commands the robot to a wrist pose; throws MotionError when it cannot.
    virtual void moveToPose(const rob::PoseTemplate<double>& wrist, const rob::ExtJoint& axes, std::uint32_t instId,
                            bool post) = 0;
    virtual void setRobJoint(const rob::RobJoint& joints) = 0;
    virtual void setExtJoint(const rob::ExtJoint& axes) = 0;
    virtual void targetReached() = 0;
    // Time since the start of the segment being played.
    virtual void setCurrentTime(bool backward, std::int64_t time) = 0;
    // The next instruction may go on.
    virtual void triggerNextInst(std::uint32_t instId, bool backward) = 0;
    // Aborts the instruction that waits for the motion.
    virtual void cancelExec() = 0;
    // Lets the waiting instruction go on as a stop does.
    virtual void releaseOnStop() = 0;
    virtual void setMotionPointer(std::uint32_t line, const char* srcFile) = 0;
    // The task instruction a report names for a segment: its own, or for a
    // running program's move (instId 0) the one its program line was
    // written from; 0 when none is known.
    virtual std::uint32_t reportedInstruction(std::uint32_t instId, std::uint32_t /*line*/, const char* /*srcFile*/)
    {
        return instId;
    }
    // The robot's present target in its base frame, from the simulation's joints.
    virtual rob::RobTarget getRobTargetInBase() = 0;
    virtual rob::PoseTemplate<double> getWristPoseInBase(const rob::RobJoint& joints) = 0;
};

// Plays planned segments on a thread of its own, one tick per 20 ms of its
// clock (scaled by the path editor's speed factor), sends the joint values
// through its owner, blends zone moves into the next move through their
// corners and tells the owner when the next instruction may go on.
class MotionRunner {
public:
    static constexpr std::int64_t StepTime = 20000000;

    enum class MotionStatus : std::uint32_t {
        // Plays; releases the next instruction at trigger points and fine ends.
        Running = 0,
        // Plays but never releases.
        RunningToTarget = 1,
        // No further tick; the one under way ends as the play it paused would.
        Paused = 2,
        // One tick, then Paused; it releases unless the play was to the target.
        Stepping = 3,
        // New segments are refused.
        Stopped = 4,
        Error = 5,
    };

    enum InstStatus : std::uint32_t {
        InstAborted = 0,
        InstIdle = 1,
        InstToEnd = 2,
        InstBeforeTrigger = 3,
        InstAwaitCorner = 4,
        InstInCorner = 5,
        InstNoBlend = 6,
    };

    // What the planner appends behind a zone segment: the corner (null when
    // it gives up the blend, e.g. with an error segment) and the next segment.
    struct Blend {
        std::unique_ptr<CornerSegment> corner;
        std::unique_ptr<Segment> next;
    };

    // For segments that belong to no particular reset.
    static constexpr std::uint64_t AnyReset = ~std::uint64_t{0};

    explicit MotionRunner(MotionRunnerOwner& owner);
    ~MotionRunner();

    MotionRunner(const MotionRunner&) = delete;
    MotionRunner& operator=(const MotionRunner&) = delete;

    // Takes ownership. Refused (destroyed) while Stopped or in Error: the
    // instruction waiting for it is then released as a stop does, or aborted.
    // A segment planned before the reset count moved past `planned` is
    // dropped: the reset took its instruction.
    void addSegment(Segment* segment, std::uint64_t planned = AnyReset);
    // The hand-off after a zone move, in one step under the runner's lock:
    // when the back of the queue is a zone segment whose blend is still open,
    // build gets it (it may lower its zone) and what it returns is appended;
    // true. False, without calling build, when there is no such segment: it
    // has been played past its zone start, or the queue ends otherwise. While
    // Stopped or in Error nothing is taken, the instruction is released or
    // aborted as by addSegment, and the answer is true.
    // A blend planned before a later reset is dropped (true).
    bool appendBlended(const std::function<Blend(InstructionSegment& last)>& build,
                       std::uint64_t planned = AnyReset);
    std::uint64_t getResetCount() const;
    bool needCornerSegment() const;
    // The back segment, an instruction segment. The pointer is only safe
    // while the runner cannot reach it; appendBlended is the safe hand-off.
    InstructionSegment* getLastSegment() const;
    bool hasSegments() const;
    bool hasNewSegments() const;
    // Shows each queued segment, front first, under the runner's lock.
    void visitQueue(const std::function<void(const Segment&)>& visit) const;
    void removeFrontSegment();

    // Clears the queue and sets the status by mode; std::logic_error
    // "unhandled mode" for another mode, the queue cleared all the same.
    void reset(vtl::MotionMode mode);
    void stop();
    void pause();
    void resume(bool toTarget);
    void step();
    // Until the queue is empty or the runner is Stopped or in Error.
    void waitMotion();
    MotionStatus getMotionStatus() const;
    void setMotionStatus(MotionStatus status);
    // The segment becomes the only one queued, played to its end from the
    // clock time elapsed. The caller sets the status and notifies.
    void setCurrentSegment(InstructionSegment* segment, std::int64_t elapsed);
    void clearCurrentSegment();
    void notify();
    rob::CirPathMode getCirPathMode() const;
    void setCirPathMode(rob::CirPathMode mode);
    rob::PoseTemplate<double> getWristPose(std::int64_t time);

    std::uint32_t getInstStatus() const { return instStatus.load(); }

private:
    using Queue = std::deque<std::unique_ptr<Segment>>;

    void run();
    void tick();
    void tickToEnd(std::int64_t t);
    void tickBeforeTrigger(std::int64_t t);
    void tickAwaitCorner(std::int64_t t);
    void tickInCorner(std::int64_t t);
    void stepSegment(Segment* segment, std::int64_t t);
    void confLMonitor(InstructionSegment* segment);
    // Reports the failure of the segment `at` (null when none plays) and
    // aborts the waiting instruction.
    void fail(const std::string& code, std::uint32_t instId, const std::string& text, const Segment* at);
    // Reports a motion error: the instruction it names and, for a program's
    // move that names none, where in the program it stands. A planning error
    // goes to the motion listeners first, a failure while playing to the
    // simulation's.
    void report(const std::string& code, std::uint32_t instId, std::string text, const Segment* at,
                bool simulationFirst);
    void setInstStatus(std::uint32_t status);
    void refuse(std::unique_lock<std::mutex>& lock, MotionStatus status);
    // Holds the caller until no tick is under way (lock held).
    void waitForNoTick(std::unique_lock<std::mutex>& lock);
    void clearQueue();
    bool plays() const;
    // Whether reaching a trigger or a fine end now releases the next
    // instruction (lock taken).
    bool releasesNow() const;

    InstructionSegment* currSeg = nullptr;
    CornerSegment* currCornerSeg = nullptr;
    MotionRunnerOwner& owner;
    std::condition_variable condition;
    Queue queue;
    mutable std::mutex mutex;
    MotionStatus motionStatus = MotionStatus::Running;
    // The play a pause or a step interrupts releases instructions (it was not
    // to the target). A tick under way when a pause arrives still releases,
    // and so does a step: a release they skipped would never come, and the
    // program would wait for its move for ever.
    bool releasing = true;
    std::atomic<std::uint32_t> instStatus{InstIdle};
    bool quit = false;
    bool ticking = false;
    std::uint64_t resets = 0;
    int replacing = 0;
    common::SleepTimer timer{StepTime};
    rob::CirPathMode cirPathMode{rob::PathFrame};
    std::thread thread;
};

} // namespace vtl::motion
