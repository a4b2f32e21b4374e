#pragma once

#include "motion/InstructionManagerInterface.h"
#include "motion/MotionRunner.h"
#include "motion/Segment.h"
#include "motion/SegmentBuilder.h"

#include "common/TaskQueue.h"
#include "controller/ControllerInterface.h"
#include "rob/ConfData.h"
#include "rob/ExtJoint.h"
#include "rob/JointTargetA.h"
#include "rob/Move.h"
#include "rob/Pose.h"
#include "rob/Reachability.h"
#include "rob/RobJoint.h"
#include "rob/RobJointA.h"
#include "rob/RobTarget.h"
#include "rob/RobotConfig.h"
#include "rob/TPCircle.h"
#include "rob/TargetConfiguration.h"
#include "rob/TargetConfigurationA.h"
#include "rob/ToolData.h"
#include "rob/WObjData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace vtl::motion {

class MechanicalUnit;
class MechanicalUnitGroup;
class TrajectoryPlanner;

// The motion front end of one robot (one mechanical-unit group). Program
// moves arrive one at a time from a waiting language thread and are planned
// on this task queue ("MotionController"); a whole path arrives at once for
// playback. The runner plays what is planned; the waiting instruction is
// released or aborted through the instruction source. Kinematic queries,
// jumps and jogging answer from the simulation engine's joint values.
//
// "World" poses here are poses in the controller's task frame.
//
// Locking: one mutex guards the move history, the planned path and the
// playback indexes. Lock order is instruction gate, then this controller,
// then the runner. While the mutex is held nothing calls the instruction
// source, emits a broker event or makes a runner call that waits (reset,
// setCurrentSegment, addSegment, which may release a refused instruction).
class MotionController : public common::TaskQueue, public MotionRunnerOwner, public SegmentBuilder::Frames {
public:
    using Pose = rob::PoseTemplate<double>;

    static constexpr std::int64_t TimeStep = 20000000;
    static constexpr double jointLimitTol = 1e-6;

    // instSource is not owned and may be null (no program moves then).
    explicit MotionController(InstructionManagerInterface* instSource);
    ~MotionController() override;

    MotionController(const MotionController&) = delete;
    MotionController& operator=(const MotionController&) = delete;

    // Stores the group and loads the arm model from its manipulator in the
    // station; std::logic_error for a group without a robot unit.
    void addMechanicalUnitGroup(MechanicalUnitGroup* group);
    unsigned getManipulatorId() const;
    rob::RobotConfig& getConfig() { return config; }
    MotionRunner& getRunner() { return *runner; }

    // Program moves: the controller takes ownership, folds the work object
    // into the targets and queues the planning.
    void addMovel(rob::MoveL* move);
    void addMovej(rob::MoveJ* move);
    void addMovec(rob::MoveC* move);
    void addMoveabsj(rob::MoveAbsJ* move);
    // Applies to the circular moves queued after it.
    void setCirPathMode(rob::CirPathMode mode);

    // The entry before the one the robot is at or moving to (on the task
    // queue: before the move being planned); null at the start of the history.
    std::shared_ptr<rob::Move> getLastMove() const;
    // std::out_of_range outside the history.
    std::shared_ptr<rob::Move> getMove(unsigned index) const;
    // std::logic_error "MotionController::getLastRobJoint() robconf not found"
    // when the entry has no joint values.
    rob::RobJoint getLastRobJoint() const;
    rob::RobJoint getMoveRobJoint(unsigned index) const;
    std::size_t historySize() const;

    void stopMotion();
    void pauseMotion();
    void resumeMotion();
    void stepMotion();
    void waitMotion();
    std::int64_t getTimeStep() const { return TimeStep; }

    // Clears the runner and the history and starts again from the robot's
    // present position; std::logic_error "unhandled mode" for another mode.
    void resetMotion(vtl::MotionMode mode);
    // Plans a whole path for playback (the controller takes the moves). False
    // for an empty path or a move that cannot be planned (its event reported).
    bool planMoves(std::vector<rob::Move*> moves);
    // One move previewed onto the history: an instruction or error segment.
    // std::logic_error "Invalid move type" for another kind.
    std::unique_ptr<Segment> planMove(rob::Move* move);
    std::unique_ptr<Segment> planMoveL(rob::MoveL* move);
    std::unique_ptr<Segment> planMoveJ(rob::MoveJ* move);
    std::unique_ptr<Segment> planMoveC(rob::MoveC* move);
    std::unique_ptr<Segment> planMoveAbsJ(rob::MoveAbsJ* move);
    std::vector<std::int64_t> getPlannedTime() const;

    // Playback of the planned path.
    void planForward();
    void planBackward();
    void playForward();
    void playForwardToTarget();
    void playBackward();
    void playBackwardToTarget();
    // False (and nothing moved) when the path is empty or the robot cannot
    // take the pose; an index past the path goes to its end.
    bool jumpTo(unsigned index, std::int64_t offset);
    bool jumpToPathBegin();
    bool jumpToPathEnd();
    bool jumpToSegmentEnd(unsigned index);
    // By one time step, held at the ends of the path.
    bool stepForward();
    bool stepBackward();
    // The planned segment at the current segment index; null outside the plan.
    const InstructionSegment* getCurSegment() const;
    unsigned getCurrentSegmentIndex() const;
    unsigned getCurrentMoveIndex() const;
    std::int64_t getCurrentTime() const;

    // What the runner calls.
    void moveToPose(const Pose& wrist, const rob::ExtJoint& axes, std::uint32_t instId, bool freshSolver) override;
    void setRobJoint(const rob::RobJoint& joints) override;
    void setExtJoint(const rob::ExtJoint& axes) override;
    void targetReached() override;
    void setCurrentTime(bool backward, std::int64_t time) override;
    void triggerNextInst(std::uint32_t instId, bool backward) override;
    void cancelExec() override;
    void releaseOnStop() override;
    void setMotionPointer(std::uint32_t line, const char* srcFile) override;
    std::uint32_t reportedInstruction(std::uint32_t instId, std::uint32_t line, const char* srcFile) override;
    // Finds the task instruction a program line was written from, for the
    // reports of a running program's moves; called on the runner's thread.
    using ProgramInstructionLookup = std::function<std::uint32_t(std::uint32_t line, const char* srcFile)>;
    void setProgramInstructionLookup(ProgramInstructionLookup lookup);
    // Told where each program move stands in its source as it starts playing,
    // so that the editors' motion pointer follows a run; called on the
    // runner's thread.
    using MotionPointerListener = std::function<void(std::uint32_t line, const char* srcFile)>;
    void setMotionPointerListener(MotionPointerListener listener);
    rob::RobTarget getRobTargetInBase() override;
    Pose getWristPoseInBase(const rob::RobJoint& joints) override;

    // Present state, from the simulation engine.
    rob::RobJoint getRobJoint() const;
    rob::ExtJoint getExtJoint() override;
    rob::ExtJoint getExtJoint() const;
    rob::RobTarget getRobTarget() const;
    // The TCP of the tool the program's latest move took, in that move's
    // work object: the frame the program works in. Empty before a program
    // move and with a stationary tool.
    std::optional<rob::RobTarget> getTcpInActiveWobj() const;
    rob::JointTargetA getJointTarget() const;
    Pose getJointTargetPose(const rob::JointTargetA& target) const;
    Pose getWristPoseInBase(const rob::RobJointA& joints) const;
    Pose getWristWorldPose() const;
    Pose getLinkPose(const rob::RobJointA& joints, unsigned link) const;
    rob::ConfData getConfData() const;
    rob::ConfData getConfDataFromRobJoint(const rob::RobJointA& joints) const;

    // Frames.
    Pose getRobotBaseFrame(const rob::ExtJoint& axes) override;
    Pose getRobotBaseFrame(const rob::ExtJoint& axes) const;
    Pose getExtAxisTransform(const MechanicalUnit* unit, const rob::ExtJoint& axes) const;
    Pose getWobjPose(const rob::WObjData& wobj, const rob::ExtJoint& axes) const;
    Pose computeWristPose(const rob::RobTarget& target, const rob::WObjData& wobj, const rob::ToolData& tool) const;
    Pose computeRobholdWristPose(const rob::RobTarget& target, const rob::WObjData& wobj,
                                 const rob::ToolData& tool) const;
    Pose computeTargetInTF(const rob::RobTarget& target, const rob::WObjData& wobj) const;

    // Reachability and configurations.
    std::optional<rob::RobJointA> computeNominalRobJoint(const rob::RobTarget& target, const rob::WObjData& wobj,
                                                         const rob::ToolData& tool) const;
    rob::TargetConfigurationA getTargetConfigurations(const rob::RobTarget& target, const rob::WObjData& wobj,
                                                      const rob::ToolData& tool, bool multiTurn) const;
    rob::Reachability getTargetReachability(const rob::RobTarget& target, const rob::WObjData& wobj,
                                            const rob::ToolData& tool) const;
    bool isTargetReachable(const rob::RobTarget& target, const rob::WObjData& wobj, const rob::ToolData& tool) const;
    bool isRobJointReachable(const rob::RobJointA& joints) const;
    bool isExtJointReachable(const rob::ExtJoint& axes) const;
    bool isJointTargetReachable(const rob::JointTargetA& target) const;
    rob::SingularityType isConfSingular(const rob::RobJoint& joints, const Pose& wrist) const;
    rob::SingularityType isConfSingularA(const rob::RobJointA& joints, const Pose& wrist) const;
    bool isConfSingular(const rob::RobJointA& joints, const rob::RobTarget& target, const rob::WObjData& wobj,
                        const rob::ToolData& tool) const;
    // The inverse-kinematics solutions of a wrist pose in the robot base that
    // reach it.
    rob::TargetConfiguration solve(const Pose& wristInBase, bool multiTurn) const;

    // Queued on the task queue; they return at once.
    void addJogLinear(const Pose& wrist);
    void addJumpToTarget(const rob::RobTarget& target, unsigned instId, const rob::WObjData& wobj,
                         const rob::ToolData& tool);
    void addJumpToJointTarget(const rob::JointTargetA& target, unsigned instId);
    void addJumpToRobJoint(const rob::RobJointA& joints, unsigned instId);
    void addJumpToExtJoint(const rob::ExtJoint& axes, unsigned instId);
    // What the queued tasks run.
    void jogLinear(const Pose& wrist);
    void jumpToTarget(const rob::RobTarget& target, unsigned instId, const rob::WObjData& wobj,
                      const rob::ToolData& tool);

private:
    using MovePtr = std::shared_ptr<rob::Move>;
    // A segment that goes to the runner once the mutex is released.
    using Handoff = std::unique_ptr<InstructionSegment>;

    void foldWorkObject(rob::Move& move, rob::RobTarget* circlePoint) const;
    rob::RobTarget targetInBase() const;
    // Appends (mutex held); the second entry gets the first move's tool.
    void addHistory(const MovePtr& move);
    // Appends a program move and queues its planning.
    template <typename MoveType>
    void addProgramMove(MoveType* move, void (TrajectoryPlanner::*plan)(MoveType&, bool));
    rob::RobJoint robJointOf(const rob::Move& move) const;
    rob::TargetConfiguration reaching(const rob::TargetConfiguration& solutions, const Pose& wristInBase) const;
    Pose wristPoseFor(bool robholdChoice, const rob::RobTarget& target, const rob::WObjData& wobj,
                      const rob::ToolData& tool) const;
    std::unique_ptr<Segment> previewMove(const MovePtr& move);
    void jumpJoints(const std::optional<rob::RobJointA>& joints, const rob::ExtJoint& axes, unsigned instId);
    // Null when the index is outside the planned path (mutex held).
    const InstructionSegment* currentSegmentLocked() const;
    // Resumes the current planned segment where it stands or starts the next.
    void replay(bool forward, bool toTarget);
    bool step(bool forward);
    MechanicalUnitGroup& requireGroup() const;
    template <typename Visit>
    void forEachUnit(bool activatedOnly, Visit&& visit) const;

    rob::RobotConfig config;
    std::unique_ptr<MotionRunner> runner;
    std::unique_ptr<TrajectoryPlanner> planner;
    InstructionManagerInterface* instSource;
    // Guarded by `mutex`.
    ProgramInstructionLookup programInstruction;
    MotionPointerListener motionPointerListener;
    MechanicalUnitGroup* group{nullptr};
    double singularityAngleTol;
    double singularityDistanceTol;

    mutable std::mutex mutex;
    // The tool and work object of the latest program move, as it gave them.
    std::optional<std::pair<rob::ToolData, rob::WObjData>> activeFrames;
    std::vector<MovePtr> history;
    std::vector<std::unique_ptr<InstructionSegment>> plannedSegments;
    std::int64_t currentTime{0};
    std::uint32_t curMoveIndex{0};
    std::uint32_t curSegIdx{4294967295u};
    // The history entry of the program move being planned on the task queue.
    std::uint32_t planningIndex{0};
    bool fineOnly{false};
};

} // namespace vtl::motion
