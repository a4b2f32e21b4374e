/*
 * Turns one move instruction at a time into segments: the plan methods hand theirs to the runner,
 * while the preview methods return a single segment built as a fine point. Both paths derive the
 * start target from an earlier move, check the target by inverse kinematics or joint reach, and
 * yield an error segment instead of a motion when a check fails. The plan methods then meet in
 * place(), which limits the zones and either blends the move into the runner's last segment or
 * adds it on its own. Checks write joints, and for absolute joint moves the target too, back into
 * the move, so they have to run before a segment is built from it. Each segment goes to the runner
 * together with runnerEpoch.
 */
#include "motion/TrajectoryPlanner.h"

#include "motion/Manager.h"
#include "motion/MotionController.h"
#include "motion/MotionRunner.h"
#include "motion/SegmentBuilder.h"

#include "broker/SignalBroker.h"
#include "rob/Dir.h"
#include "rob/JointTarget.h"
#include "rob/RobotConfig.h"
#include "rob/TPCircle.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace vtl::motion {

namespace {

using Pose = rob::PoseTemplate<double>;
using Pos = rob::PosTemplate<double>;

// Sweeps beyond this (240 degrees) make no circular move.
constexpr double MaxSweep = 4.1887902047863905;
// Circle points closer than this to another point of a circle (mm).
constexpr double MinCirclePointDistance = 0.1;

std::unique_ptr<ErrorSegment> errorSegment(const rob::Move& move, const char* code, std::string text = {})
{
    return SegmentBuilder::makeErrorSegment(move, code, std::move(text));
}

Pose plannerPoseOf(const rob::Transform& transform)
{
    return Pose(Pos(transform.translation), rob::OrientTemplate<double>(transform.rotation));
}

// Whether A, B and C lie on one line; the points are at least 0.1 mm apart.
bool collinear(const Pos& a, const Pos& b, const Pos& c)
{
    const rob::DirTemplate<double> u(b - a);
    const rob::DirTemplate<double> v(c - a);
    // For unit directions the squared cross product is the squared sine of the angle between them,
    // so 1e-4 means a sine of 0.01, about 0.57 degrees.
    if (u.cross(v).squaredLength() < 1e-4)
        return true;
    // The second angle, at B, catches a C lying close to A. With A (0,0), B (100,0) and C (0,0.5)
    // the directions from A are perpendicular, yet the path from B runs almost straight back, and
    // the points count as a line.
    const rob::DirTemplate<double> w(c - b);
    return u.cross(w).squaredLength() < 1e-4;
}

// The MoveL a circle through three points on a line becomes.
rob::MoveL lineOf(const rob::MoveC& move)
{
    // The circle point is dropped and only the end target stays. The program pointer and source
    // file are carried along so that an error raised for the line still names the place of the
    // circular instruction.
    rob::MoveL line;
    line.instructionId = move.instructionId;
    line.target = move.target;
    line.robJoint = move.robJoint;
    line.speed = move.speed;
    line.zone = move.zone;
    line.tool = move.tool;
    line.wobj = move.wobj;
    line.programPointer = move.programPointer;
    line.sourceFile = move.sourceFile;
    return line;
}

} // namespace

// Everything place() needs about one checked move. The move is held by reference and place() may
// lower its zone, so it must outlive the placement. The kind must match the real type of the move,
// because place() casts to MoveL or MoveC on its word.
struct TrajectoryPlanner::Placement {
    enum Kind { Linear, Circular, Joint };

    Placement(Kind kind_, rob::Move& move_, rob::RobTarget start_) : kind(kind_), move(move_), start(std::move(start_))
    {
    }

    Kind kind;
    rob::Move& move;
    rob::RobTarget start;
    // Joint moves: the joints the segment runs between, and the target a
    // corner blends into.
    rob::RobJoint startJoints;
    // For an absolute joint move these are the joints after computeAbsJTarget() has adjusted them,
    // the same values that jointTarget holds.
    rob::RobJoint endJoints;
    rob::JointTarget jointTarget;
    // Read only when a circular segment is built.
    rob::CirPathMode mode{rob::PathFrame};
    // Circular moves are never turned into fine points.
    bool fineTolerance{true};
};

// The prefetch time and the fine point tolerance are fetched during construction, so the settings
// behind them have to be in place before a planner is created.
TrajectoryPlanner::TrajectoryPlanner(MotionController& controller_, rob::RobotConfig& robotConfig_,
                                     MotionRunner& runner_)
    : prefetchTime(GetControllerPrefetchTime())
    , robotConfig(&robotConfig_)
    , controller(&controller_)
    , runner(&runner_)
    , finePointTolerance(GetFinePointTolerance())
    , runnerEpoch(MotionRunner::AnyReset)
{
}

SegmentBuilder TrajectoryPlanner::builder() const
{
    // Made anew on each call, so it works with the unit group and robot model the planner holds at
    // that moment.
    return SegmentBuilder(prefetchTime, unitGroup, robotConfig);
}

// Re-expresses the end of the previous move for the tool of the next one, with the flange staying
// where it is. Only the pose changes; configuration and external axes are kept from the previous
// target, and checkConfL() relies on that configuration.
rob::RobTarget TrajectoryPlanner::convertTargetToTool(const rob::Move& previous, const rob::Move& move)
{
    rob::RobTarget target = previous.target;
    if (previous.tool == move.tool)
        return target;
    const Pose pose = target.getPose();
    const Pose& frame = previous.tool.tframe;
    // A held tool gives pose = flange * frame, a stationary one pose = inverse(flange) * frame.
    // The value here is therefore the flange or its inverse, whichever the new tool's hold calls
    // for. Along one axis, a held tool of 100 at pose 500 puts the flange at 400; a held tool of
    // 150 then gives 550, a stationary one -400 + 150 = -250.
    const Pose flange = previous.tool.robhold == move.tool.robhold ? pose * frame.inverse() : frame * pose.inverse();
    target.setPose(flange * move.tool.tframe);
    return target;
}

rob::RobTarget TrajectoryPlanner::getStartTarget(const rob::Move& move) const
{
    // The programmed end of the last move is preferred to the controller's own target, so a new
    // move joins on to the move before it.
    if (const auto last = controller->getLastMove())
        return convertTargetToTool(*last, move);
    rob::RobTarget target = controller->getRobTarget();
    const Pose pose = target.getPose();
    // With no last move the controller's pose is taken as that of the flange, and the tool frame
    // of the new move is applied to it.
    target.setPose(move.tool.robhold ? pose * move.tool.tframe : pose.inverse() * move.tool.tframe);
    return target;
}

rob::RobTarget TrajectoryPlanner::getStartTargetAt(unsigned index, const rob::Move& move) const
{
    // The index must name a move the controller holds, since the result is dereferenced directly.
    // That move is the one the preview starts from.
    return convertTargetToTool(*controller->getMove(index), move);
}

// Undoes the tool and expresses the flange in the robot base, the form the inverse kinematics
// gets. The base is taken at the target's own external axes, so a base carried by them is placed
// where the move will end. Along one axis, base 1000, pose 1500 and a held tool of 100 give -1000
// + 1500 - 100 = 400.
Pose TrajectoryPlanner::flangePose(const rob::RobTarget& target, const rob::ToolData& tool) const
{
    const Pose base = controller->getRobotBaseFrame(target.extJoint).inverse();
    const Pose pose = target.getPose();
    return tool.robhold ? base * pose * tool.tframe.inverse() : base * tool.tframe * pose.inverse();
}

std::optional<rob::RobJoint> TrajectoryPlanner::selectSolution(const rob::TargetConfiguration& solutions,
                                                               const rob::ConfData& reference)
{
    // Two passes let an exact configuration match win even when a merely critically equal solution
    // comes earlier in the list. Joints and confs are parallel: one index describes one solution.
    for (std::size_t i = 0; i < solutions.joints.size(); ++i) {
        if (solutions.confs[i] == reference)
            return solutions.joints[i];
    }
    for (std::size_t i = 0; i < solutions.joints.size(); ++i) {
        if (solutions.confs[i].isCriticalEqual(solutions.joints[i], reference))
            return solutions.joints[i];
    }
    return std::nullopt;
}

std::unique_ptr<ErrorSegment> TrajectoryPlanner::checkConfL(rob::Move& move, const rob::RobTarget& start,
                                                            const rob::RobJoint& startJoints) const
{
    // Compared before solving, because it needs only the two configurations. The start's value
    // comes from the earlier move's target.
    if (move.target.confData.cfx != start.confData.cfx)
        return errorSegment(move, "50011");
    const Pose flange = flangePose(move.target, move.tool);
    const rob::TargetConfiguration solutions = controller->solve(flange, true);
    if (solutions.hasNoSolution())
        return errorSegment(move, "50002");
    const auto chosen = selectSolution(solutions, move.target.confData);
    if (!chosen)
        return errorSegment(move, "50006");
    // Stored ahead of the last two checks, so a move rejected with 50008 or 50001 carries these
    // joints as well.
    move.robJoint = *chosen;
    // Each of these axes may turn by at most 180 degrees between start and end. From 170 to -20 is
    // 190 and fails, while exactly 180 passes.
    for (const unsigned axis : {1u, 4u, 6u}) {
        if (std::abs(chosen->getJointValue(axis) - startJoints.getJointValue(axis)) > 180)
            return errorSegment(move, "50008");
    }
    if (controller->isConfSingular(*chosen, flange) != rob::SingularityType::none)
        return errorSegment(move, "50001");
    return nullptr;
}

std::unique_ptr<ErrorSegment> TrajectoryPlanner::checkCircle(const Pos& start, const rob::MoveC& move) const
{
    const Pos& via = move.circlePoint.pos;
    const Pos& end = move.target.pos;
    // The distance checks come first because collinear() needs directions between separate points.
    if (start.distance(end) < MinCirclePointDistance)
        return errorSegment(move, "50013", "reason 1");
    if (start.distance(via) < MinCirclePointDistance)
        return errorSegment(move, "50013", "reason 2");
    if (via.distance(end) < MinCirclePointDistance)
        return errorSegment(move, "50013", "reason 3");
    // Points on a line pass here, before a circle is attempted; the callers repeat this test and
    // plan a line instead.
    if (collinear(start, via, end))
        return nullptr;
    std::optional<rob::TPCircle> circle;
    try {
        circle.emplace(start, via, end);
    } catch (const rob::TPCircleFail&) {
        return errorSegment(move, "50013", "circle building failure");
    }
    if (circle->arcRad > MaxSweep)
        return errorSegment(move, "50013", "reason 4");
    const double angle = circle->getCirPointAngle();
    // The circle point has to lie in the middle half of the arc, limits included: on an arc of 2
    // rad, from 0.5 to 1.5 rad.
    if (angle < 0.25 * circle->arcRad || angle > 0.75 * circle->arcRad)
        return errorSegment(move, "50013", "reason 5");
    return nullptr;
}

// Joint moves are checked without the start position, so neither the cfx comparison nor the 180
// degree limit of checkConfL() applies. On failure both chosen and the move's joints stay as they
// were.
std::unique_ptr<ErrorSegment> TrajectoryPlanner::solveJoint(rob::MoveJ& move, bool withText,
                                                            rob::RobJoint& chosen) const
{
    const Pose flange = flangePose(move.target, move.tool);
    const rob::TargetConfiguration solutions = controller->solve(flange, true);
    if (solutions.hasNoSolution())
        return errorSegment(move, "50002", withText ? move.target.toString() : std::string());
    const auto selected = selectSolution(solutions, move.target.confData);
    if (!selected)
        return errorSegment(move, "50006");
    if (controller->isConfSingular(*selected, flange) != rob::SingularityType::none)
        return errorSegment(move, "50001");
    chosen = *selected;
    move.robJoint = chosen;
    return nullptr;
}

// Gives a joint target the Cartesian target the other moves already have, so that place() can
// measure distances and the next move can start from it.
void TrajectoryPlanner::computeAbsJTarget(rob::MoveAbsJ& move) const
{
    rob::JointTarget& target = move.jointTarget;
    // The parallel link counts joint 3 from joint 2; the model does not.
    if (robotConfig->kinematicConfig == rob::RRRRRR_P)
        target.robJoint.j3 -= target.robJoint.j2;
    const Pose flange = controller->getRobotBaseFrame(target.extJoint) *
                        plannerPoseOf(robotConfig->getWristPoseInBase(target.robJoint));
    const Pose& frame = move.tool.tframe;
    move.target = rob::RobTarget(move.tool.robhold ? flange * frame : flange.inverse() * frame, target.extJoint);
    // A later linear or circular move compares its cfx with the one set here.
    move.target.confData = rob::ConfData::FromRobJoint(target.robJoint, *robotConfig);
}

void TrajectoryPlanner::place(const Placement& placement, bool fineOnly, bool toolFrameFirst)
{
    rob::Move& move = placement.move;
    const rob::RobTarget& end = move.target;
    // This is the straight distance, for a circular move the chord rather than the arc.
    const double distance = placement.start.pos.distance(end.pos);
    const SegmentBuilder segments = builder();
    const bool fineZone = move.zone.finep;

    // Reads the move at the time of the call, so the zone has to be limited before it is used. The
    // joints passed in matter only to joint moves.
    const auto build = [&](const rob::RobTarget& from, const rob::RobJoint& fromJoints,
                           bool fine) -> std::unique_ptr<Segment> {
        switch (placement.kind) {
        case Placement::Linear:
            return segments.makeLinearSegment(from, move, fine);
        case Placement::Circular:
            return segments.makeCircularSegment(from, static_cast<rob::MoveC&>(move), fine, placement.mode);
        case Placement::Joint:
            break;
        }
        return segments.makeJointSegment(from, fromJoints, placement.endJoints, move, fine);
    };

    // A move this short is added whole as a fine point, without a corner. The event is reported
    // only if the program had asked for a zone.
    if (placement.fineTolerance && distance < finePointTolerance) {
        runner->addSegment(build(placement.start, placement.startJoints, true).release(), runnerEpoch);
        if (!fineZone)
            vtl::broker::SignalBroker::reportMotionEvent("50010", move.instructionId, "");
        return;
    }
    // The zone may take up at most a third of the move: over 30 mm a zone of 15 mm becomes 10. The
    // lower value is written into the move.
    if (!fineZone && distance / 3 < move.zone.pzoneTcp)
        move.zone.pzoneTcp = distance / 3;

    if (!fineOnly) {
        // Runs under the runner's lock: it may touch the last segment but
        // must call neither the runner nor anything that locks the controller.
        const auto blend = [&](InstructionSegment& last) {
            MotionRunner::Blend result;
            const bool sameFrame = last.toolData.tframe.isApprox(move.tool.tframe);
            const bool sameHold = last.robhold == move.tool.robhold;
            // Decides which error is given when both the tool frame and the hold differ: linear
            // moves report 50015, the others 50018.
            if (toolFrameFirst && !sameFrame) {
                result.next = errorSegment(move, "50015");
                return result;
            }
            if (!sameHold) {
                result.next = errorSegment(move, "50018");
                return result;
            }
            if (!sameFrame) {
                result.next = errorSegment(move, "50015");
                return result;
            }
            // The previous zone is limited by the length of the new move too: 20 mm before a 45 mm
            // move becomes 15. This has to precede the corner, whose builders expect the zone
            // already lowered.
            const double lastZone = last.endTarget.pos.distance(end.pos) / 3;
            if (lastZone < last.zoneData.pzoneTcp)
                last.zoneData.pzoneTcp = lastZone;

            std::unique_ptr<CornerSegment> corner;
            const rob::Move& next = move;
            if (last.isLinear()) {
                const auto& previous = static_cast<const LinearSegment&>(last);
                if (placement.kind == Placement::Linear)
                    corner = segments.makeCornerLinearLinear(previous, static_cast<const rob::MoveL&>(next), *controller);
                else if (placement.kind == Placement::Circular)
                    corner = segments.makeCornerLinearCircular(previous, static_cast<const rob::MoveC&>(next),
                                                               *controller);
                else
                    corner = segments.makeCornerLinearJoint(previous, next, distance, placement.startJoints,
                                                            placement.jointTarget, *controller);
            } else if (last.isCircular()) {
                const auto& previous = static_cast<const CircularSegment&>(last);
                if (placement.kind == Placement::Linear)
                    corner = segments.makeCornerCircularLinear(previous, static_cast<const rob::MoveL&>(next),
                                                               *controller);
                else if (placement.kind == Placement::Circular)
                    corner = segments.makeCornerCircularCircular(previous, static_cast<const rob::MoveC&>(next),
                                                                 *controller);
                else
                    corner = segments.makeCornerCircularJoint(previous, next, distance, placement.startJoints,
                                                              placement.jointTarget, *controller);
            } else if (last.isJoint()) {
                const auto& previous = static_cast<const JointSegment&>(last);
                if (placement.kind == Placement::Linear)
                    corner = segments.makeCornerJointLinear(previous, static_cast<const rob::MoveL&>(next), *controller);
                else if (placement.kind == Placement::Circular)
                    corner = segments.makeCornerJointCircular(previous, static_cast<const rob::MoveC&>(next),
                                                              *controller);
                else
                    corner = segments.makeCornerJointJoint(previous, next, distance, placement.jointTarget,
                                                           *controller);
            } else {
                // Corner builders exist for linear, circular and joint segments only. The
                // exception leaves from inside the runner's call.
                throw std::logic_error("a corner follows a segment of kind " + std::to_string(last.kind));
            }

            // After a corner the new segment starts where the corner ends, not at the programmed
            // point. The configuration is copied from the previous end target because pose and
            // external axes do not supply it.
            rob::RobTarget cornerEnd(Pose(corner->endPos, corner->endOrient), corner->endExtJoint);
            cornerEnd.confData = last.endTarget.confData;
            // Built before the corner is moved into the result, as its end joints are still read
            // here.
            result.next = build(cornerEnd, corner->endJoint, fineZone);
            result.corner = std::move(corner);
            return result;
        };
        // The lambda captures locals by reference, so it may be called only while this call lasts.
        // A false result means nothing was blended, and the whole move is added below.
        if (runner->appendBlended(blend, runnerEpoch))
            return;
    }
    runner->addSegment(build(placement.start, placement.startJoints, fineZone || fineOnly).release(),
                       runnerEpoch);
}

void TrajectoryPlanner::planMoveJ(rob::MoveJ& move, bool fineOnly)
{
    rob::RobJoint chosen;
    // The failure is queued like a motion, so it takes its place in the sequence of segments.
    if (auto failure = solveJoint(move, true, chosen)) {
        runner->addSegment(failure.release(), runnerEpoch);
        return;
    }
    Placement placement{Placement::Joint, move, getStartTarget(move)};
    placement.startJoints = controller->getLastRobJoint();
    placement.endJoints = chosen;
    placement.jointTarget = rob::JointTarget(chosen, move.target.extJoint);
    place(placement, fineOnly, false);
}

std::unique_ptr<Segment> TrajectoryPlanner::planMoveJPreview(unsigned index, rob::MoveJ& move)
{
    rob::RobJoint chosen;
    if (auto failure = solveJoint(move, false, chosen))
        return failure;
    const rob::RobTarget start = getStartTargetAt(index, move);
    return builder().makeJointSegment(start, controller->getMoveRobJoint(index), chosen, move, true);
}

void TrajectoryPlanner::planMoveAbsJ(rob::MoveAbsJ& move, bool fineOnly)
{
    // The reach test sees the joints as programmed, before computeAbsJTarget() adjusts joint 3.
    if (!controller->isJointTargetReachable(move.jointTarget.toJointTargetA())) {
        runner->addSegment(errorSegment(move, "50019").release(), runnerEpoch);
        return;
    }
    // Must run before the placement is filled: it sets the target place() measures to and the end
    // joints read below.
    computeAbsJTarget(move);
    Placement placement{Placement::Joint, move, getStartTarget(move)};
    placement.startJoints = controller->getLastRobJoint();
    placement.endJoints = move.jointTarget.robJoint;
    placement.jointTarget = move.jointTarget;
    place(placement, fineOnly, false);
}

std::unique_ptr<Segment> TrajectoryPlanner::planMoveAbsJPreview(unsigned index, rob::MoveAbsJ& move)
{
    // The same test as in planMoveAbsJ(), but a preview reports it as 50002 instead of 50019.
    if (!controller->isJointTargetReachable(move.jointTarget.toJointTargetA()))
        return errorSegment(move, "50002");
    computeAbsJTarget(move);
    const rob::RobTarget start = getStartTargetAt(index, move);
    return builder().makeJointSegment(start, controller->getMoveRobJoint(index), move.jointTarget.robJoint, move,
                                      true);
}

void TrajectoryPlanner::planMoveL(rob::MoveL& move, bool fineOnly)
{
    const rob::RobTarget start = getStartTarget(move);
    if (auto failure = checkConfL(move, start, controller->getLastRobJoint())) {
        runner->addSegment(failure.release(), runnerEpoch);
        return;
    }
    place(Placement{Placement::Linear, move, start}, fineOnly, true);
}

std::unique_ptr<Segment> TrajectoryPlanner::planMoveLPreview(unsigned index, rob::MoveL& move)
{
    const rob::RobTarget start = getStartTargetAt(index, move);
    if (auto failure = checkConfL(move, start, controller->getMoveRobJoint(index)))
        return failure;
    return builder().makeLinearSegment(start, move, true);
}

void TrajectoryPlanner::planMoveC(rob::MoveC& move, bool fineOnly)
{
    const rob::RobTarget start = getStartTarget(move);
    if (auto failure = checkConfL(move, start, controller->getLastRobJoint())) {
        runner->addSegment(failure.release(), runnerEpoch);
        return;
    }
    if (auto failure = checkCircle(start.pos, move)) {
        runner->addSegment(failure.release(), runnerEpoch);
        return;
    }
    if (collinear(start.pos, move.circlePoint.pos, move.target.pos)) {
        // The line goes through planMoveL() with its own checks, and there the fine point
        // tolerance does apply. A zone lowered on the way changes this local copy, not the
        // circular move.
        rob::MoveL line = lineOf(move);
        planMoveL(line, fineOnly);
        return;
    }
    Placement placement{Placement::Circular, move, start};
    placement.mode = runner->getCirPathMode();
    // The chord says little about the length of an arc: a 240 degree sweep of radius 10 mm has a
    // chord of about 17.3 mm and an arc of about 41.9 mm.
    placement.fineTolerance = false;
    place(placement, fineOnly, false);
}

std::unique_ptr<Segment> TrajectoryPlanner::planMoveCPreview(unsigned index, rob::MoveC& move)
{
    const rob::RobTarget start = getStartTargetAt(index, move);
    if (auto failure = checkConfL(move, start, controller->getMoveRobJoint(index)))
        return failure;
    if (auto failure = checkCircle(start.pos, move))
        return failure;
    if (collinear(start.pos, move.circlePoint.pos, move.target.pos)) {
        rob::MoveL line = lineOf(move);
        return planMoveLPreview(index, line);
    }
    // The path mode is the one thing a preview asks of the runner; nothing is queued.
    return builder().makeCircularSegment(start, move, true, runner->getCirPathMode());
}

} // namespace vtl::motion
