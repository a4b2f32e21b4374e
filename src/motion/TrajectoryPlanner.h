#pragma once

#include "motion/Segment.h"

#include "rob/Move.h"
#include "rob/Pose.h"
#include "rob/RobJoint.h"
#include "rob/RobTarget.h"
#include "rob/TargetConfiguration.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace vtl::rob {
class RobotConfig;
}

namespace vtl::motion {

class MechanicalUnitGroup;
class MotionController;
class MotionRunner;
class SegmentBuilder;

// Turns one move into timed segments. Execution planning (planMoveL, ...)
// appends to the runner an error segment, the move's own segment, or a
// corner that blends the previous zone move into it followed by the move's
// segment; preview planning returns one fine or error segment and touches
// neither the runner nor the broker. Planning failures are error segments
// with the motion event codes; nothing is thrown for them. Poses are world
// (task-frame) poses: the controller has folded the work object in.
class TrajectoryPlanner {
public:
    TrajectoryPlanner(MotionController& controller, rob::RobotConfig& robotConfig, MotionRunner& runner);

    void setUnitGroup(MechanicalUnitGroup* group) { unitGroup = group; }
    // The runner's reset count the next execution planning belongs to: its
    // segments are dropped once the runner was reset again.
    void setRunnerEpoch(std::uint64_t epoch) { runnerEpoch = epoch; }

    void planMoveL(rob::MoveL& move, bool fineOnly);
    void planMoveJ(rob::MoveJ& move, bool fineOnly);
    void planMoveC(rob::MoveC& move, bool fineOnly);
    void planMoveAbsJ(rob::MoveAbsJ& move, bool fineOnly);
    // index: the history entry the move starts from.
    std::unique_ptr<Segment> planMoveLPreview(unsigned index, rob::MoveL& move);
    std::unique_ptr<Segment> planMoveJPreview(unsigned index, rob::MoveJ& move);
    std::unique_ptr<Segment> planMoveCPreview(unsigned index, rob::MoveC& move);
    std::unique_ptr<Segment> planMoveAbsJPreview(unsigned index, rob::MoveAbsJ& move);

    double getFinePointTolerance() const { return finePointTolerance; }

    // The first solution in the reference configuration, else the first that
    // matches it where a joint stands on a quadrant border; none otherwise.
    static std::optional<rob::RobJoint> selectSolution(const rob::TargetConfiguration& solutions,
                                                       const rob::ConfData& reference);

private:
    // What the placement builds for the move: its segment from a start
    // target (and the joints a joint move starts from), and its corner
    // behind a zone segment.
    struct Placement;

    rob::RobTarget getStartTarget(const rob::Move& move) const;
    rob::RobTarget getStartTargetAt(unsigned index, const rob::Move& move) const;
    static rob::RobTarget convertTargetToTool(const rob::Move& previous, const rob::Move& move);
    rob::PoseTemplate<double> flangePose(const rob::RobTarget& target, const rob::ToolData& tool) const;
    std::unique_ptr<ErrorSegment> checkConfL(rob::Move& move, const rob::RobTarget& start,
                                             const rob::RobJoint& startJoints) const;
    std::unique_ptr<ErrorSegment> checkCircle(const rob::PosTemplate<double>& start, const rob::MoveC& move) const;
    // The joint solution of a MoveJ target or the error that stops it.
    std::unique_ptr<ErrorSegment> solveJoint(rob::MoveJ& move, bool withText, rob::RobJoint& chosen) const;
    // Turns the MoveAbsJ's joint target into its Cartesian target.
    void computeAbsJTarget(rob::MoveAbsJ& move) const;
    void place(const Placement& placement, bool fineOnly, bool toolFrameFirst);
    SegmentBuilder builder() const;

    double prefetchTime;
    rob::RobotConfig* robotConfig;
    MechanicalUnitGroup* unitGroup{nullptr};
    MotionController* controller;
    MotionRunner* runner;
    double finePointTolerance;
    std::uint64_t runnerEpoch;
};

} // namespace vtl::motion
