#include "motion/SegmentBuilder.h"

#include "motion/MechanicalUnitGroup.h"

#include "common/Format.h"
#include "rob/Dir.h"
#include "rob/RobotConfig.h"
#include "rob/Rotation.h"
#include "rob/TPCircle.h"

#include <Geom_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vtl::motion {

namespace {

using rob::Pos;
using Pose = rob::PoseTemplate<double>;

constexpr double Pi = 3.14159265358979323846;
// Distances (mm, degrees) below this are no movement: they take no time.
constexpr double NoDistance = 1e-9;

// Seconds-scale products truncated to nanoseconds; what is not a number
// (a division by a zero length) counts as no time.
std::int64_t truncated(double ns)
{
    return std::isfinite(ns) ? static_cast<std::int64_t>(ns) : 0;
}

std::int64_t termTime(double distance, double speed, const char* what)
{
    if (!(distance > NoDistance))
        return 0;
    if (!(speed > 0))
        throw std::invalid_argument(
            vtl::common::format("a {} of {} cannot be timed at the speed {}", what, distance, speed));
    return truncated(distance * 1e9 / speed);
}

} // namespace

Geom_BSplineCurve* SegmentBuilder::makeCurve(const std::vector<Pos>& points)
{
    if (points.size() != 3 && points.size() != 4)
        throw std::invalid_argument("a corner curve has three or four poles");
    try {
        TColgp_Array1OfPnt poles(1, static_cast<int>(points.size()));
        for (std::size_t i = 0; i < points.size(); ++i)
            poles.SetValue(static_cast<int>(i) + 1, gp_Pnt(points[i].x, points[i].y, points[i].z));
        TColStd_Array1OfReal weights(1, static_cast<int>(points.size()));
        weights.Init(1.0);
        const bool three = points.size() == 3;
        TColStd_Array1OfReal knots(1, three ? 2 : 3);
        TColStd_Array1OfInteger multiplicities(1, three ? 2 : 3);
        if (three) {
            knots.SetValue(1, 0);
            knots.SetValue(2, 1);
            multiplicities.SetValue(1, 3);
            multiplicities.SetValue(2, 3);
        } else {
            knots.SetValue(1, 0);
            knots.SetValue(2, 0.5);
            knots.SetValue(3, 1);
            multiplicities.SetValue(1, 3);
            multiplicities.SetValue(2, 1);
            multiplicities.SetValue(3, 3);
        }
        return new Geom_BSplineCurve(poles, weights, knots, multiplicities, 2, false, true);
    } catch (const Standard_Failure& failure) {
        throw std::runtime_error(std::string("corner curve: ") + failure.GetMessageString());
    }
}

namespace {

Pos lerp(const Pos& a, const Pos& b, double t)
{
    return a * (1 - t) + b * t;
}

Pose fromTransform(const rob::Transform& transform)
{
    return Pose(Pos(transform.translation), rob::OrientTemplate<double>(transform.rotation));
}

} // namespace

// The move a corner blends into.
struct SegmentBuilder::NextMove {
    enum Kind { Linear, Circular, Joint } kind;
    const rob::Move& move;
    // The arc from the previous segment's end through the circle point.
    std::optional<rob::TPCircle> arc;
    double jointLength{0};
    // For a joint move: the joints the corner starts its share from, and the target.
    rob::RobJoint fromJoints;
    const rob::JointTarget* target{nullptr};

    const rob::ExtJoint& axes() const { return target ? target->extJoint : move.target.extJoint; }

    static NextMove line(const rob::MoveL& move) { return {Linear, move, {}, 0, {}, nullptr}; }
    static NextMove circle(const InstructionSegment& previous, const rob::MoveC& move)
    {
        return {Circular, move, rob::TPCircle(previous.endTarget.pos, move.circlePoint.pos, move.target.pos), 0, {},
                nullptr};
    }
    static NextMove joint(const rob::Move& move, double length, const rob::RobJoint& from,
                          const rob::JointTarget& target)
    {
        return {Joint, move, {}, length, from, &target};
    }
};

SegmentBuilder::Frames::~Frames() = default;

SegmentBuilder::SegmentBuilder(double prefetchTime_, const MechanicalUnitGroup* unitGroup_,
                               const rob::RobotConfig* robotConfig_)
    : prefetchTime(prefetchTime_), unitGroup(unitGroup_), robotConfig(robotConfig_)
{
}

std::int64_t SegmentBuilder::computeDuration(const rob::RobTarget& start, const rob::RobTarget& end, double length,
                                             const rob::SpeedData& speed) const
{
    const double degrees = rob::RotationTemplate<double>::AngularDistance(start.orient, end.orient) * 180 / Pi;
    std::int64_t duration = std::max(termTime(length, speed.v_tcp, "path length in mm"),
                                     termTime(degrees, speed.v_ori, "reorientation in degrees"));
    if (!unitGroup || unitGroup->extJointCount() == 0 || !start.extJoint.valid() || !end.extJoint.valid())
        return duration;
    // The robot unit's logical axes are the robot's own axes, timed above.
    std::int64_t axes = 0;
    for (const auto* unit : unitGroup->deviceUnits) {
        for (const auto& joint : unit->getJoints()) {
            const unsigned axis = joint.logicalAxis;
            if (axis < 1 || axis > 6 || !start.extJoint.isValid(axis) || !end.extJoint.isValid(axis))
                continue;
            const double moved = std::abs(end.extJoint.getJointValue(axis) - start.extJoint.getJointValue(axis));
            const bool linear = joint.type == JointType::Prismatic;
            axes = std::max(axes, termTime(moved, linear ? speed.v_leax : speed.v_reax,
                                           linear ? "linear axis travel in mm" : "rotary axis travel in degrees"));
        }
    }
    return std::max(duration, axes);
}

void SegmentBuilder::fill(InstructionSegment& segment, const rob::RobTarget& start, const rob::RobTarget& end,
                          const rob::Move& move, bool fine, double length) const
{
    segment.instId = move.instructionId;
    segment.line = move.programPointer < 0 ? 0u : static_cast<std::uint32_t>(move.programPointer);
    segment.srcFile = move.sourceFile;
    segment.startTarget = start;
    segment.endTarget = end;
    segment.speedData = move.speed;
    segment.zoneData = move.zone;
    segment.toolData = move.tool;
    segment.robhold = move.tool.robhold;
    segment.duration = computeDuration(start, end, length, move.speed);
    if (!fine && length > NoDistance) {
        const double zoneStart = (length - move.zone.pzoneTcp) / length * static_cast<double>(segment.duration);
        segment.zoneStartOffset = std::clamp<std::int64_t>(truncated(zoneStart), 0, segment.duration);
        segment.triggerOffset =
            std::max<std::int64_t>(0, segment.zoneStartOffset - truncated(prefetchTime * 1e9));
    }
    segment.dump();
}

std::unique_ptr<LinearSegment> SegmentBuilder::makeLinearSegment(const rob::RobTarget& start, const rob::Move& move,
                                                                 bool fine) const
{
    auto segment = std::make_unique<LinearSegment>();
    segment->kind = fine ? Segment::FineLinear : Segment::Linear;
    fill(*segment, start, move.target, move, fine, move.target.pos.distance(start.pos));
    return segment;
}

std::unique_ptr<CircularSegment> SegmentBuilder::makeCircularSegment(const rob::RobTarget& start,
                                                                     const rob::MoveC& move, bool fine,
                                                                     rob::CirPathMode mode) const
{
    auto segment = std::make_unique<CircularSegment>(start.pos, move.circlePoint.pos, move.target.pos, mode);
    segment->kind = fine ? Segment::FineCircular : Segment::Circular;
    segment->cirPoint = move.circlePoint;
    fill(*segment, start, move.target, move, fine, segment->circle.arcLen);
    return segment;
}

std::unique_ptr<JointSegment> SegmentBuilder::makeJointSegment(const rob::RobTarget& start,
                                                               const rob::RobJoint& startJoint,
                                                               const rob::RobJoint& endJoint, const rob::Move& move,
                                                               bool fine) const
{
    return makeJointSegment(start, move.target, startJoint, endJoint, move, fine);
}

std::unique_ptr<JointSegment> SegmentBuilder::makeJointSegment(const rob::RobTarget& start, const rob::RobTarget& end,
                                                               const rob::RobJoint& startJoint,
                                                               const rob::RobJoint& endJoint, const rob::Move& move,
                                                               bool fine) const
{
    auto segment = std::make_unique<JointSegment>();
    segment->kind = fine ? Segment::FineJoint : Segment::Joint;
    segment->startJoint = startJoint;
    segment->endJoint = endJoint;
    segment->tcpDistance = end.pos.distance(start.pos);
    fill(*segment, start, end, move, fine, segment->tcpDistance);
    return segment;
}

std::unique_ptr<ErrorSegment> SegmentBuilder::makeErrorSegment(std::uint32_t instId, std::string code,
                                                               std::string text)
{
    auto segment = std::make_unique<ErrorSegment>(std::move(code), std::move(text));
    segment->instId = instId;
    return segment;
}

std::unique_ptr<ErrorSegment> SegmentBuilder::makeErrorSegment(const rob::Move& move, std::string code,
                                                               std::string text)
{
    auto segment = makeErrorSegment(move.instructionId, std::move(code), std::move(text));
    segment->line = move.programPointer < 0 ? 0u : static_cast<std::uint32_t>(move.programPointer);
    segment->srcFile = move.sourceFile;
    return segment;
}

Pose SegmentBuilder::tcpOfJoints(const rob::RobJoint& joints, const rob::ExtJoint& axes, bool robhold,
                                 const Pose& tool, Frames& frames) const
{
    if (!robotConfig)
        throw std::logic_error("a corner of a joint move needs the robot model");
    const Pose flange = frames.getRobotBaseFrame(axes) * fromTransform(robotConfig->getWristPoseInBase(joints));
    return robhold ? flange * tool : flange.inverse() * tool;
}

std::unique_ptr<CornerSegment> SegmentBuilder::makeCorner(const InstructionSegment& previous, const NextMove& next,
                                                          Frames& frames) const
{
    const rob::Move& move = next.move;
    const double zone = previous.zoneData.pzoneTcp;
    const Pos shared = previous.endTarget.pos;
    const Pose& tool = move.tool.tframe;
    const auto* previousJoint = previous.isJoint() ? static_cast<const JointSegment*>(&previous) : nullptr;
    const auto* previousArc = previous.isCircular() ? static_cast<const CircularSegment*>(&previous) : nullptr;

    double previousLength = previous.endTarget.pos.distance(previous.startTarget.pos);
    if (previousJoint)
        previousLength = previousJoint->tcpDistance;
    else if (previousArc)
        previousLength = previousArc->circle.arcLen;
    const double previousSpeed = previousLength * 1e9 / static_cast<double>(previous.duration);
    double nextLength = move.target.pos.distance(shared);
    if (next.kind == NextMove::Circular)
        nextLength = next.arc->arcLen;
    else if (next.kind == NextMove::Joint)
        nextLength = next.jointLength;
    const double fPrevious = previousLength > NoDistance ? zone / previousLength : 1.0;
    const double fNext = nextLength > NoDistance ? zone / nextLength : 1.0;

    auto corner = std::make_unique<CornerSegment>();
    corner->instId = move.instructionId;
    corner->toolFrame = tool;
    corner->robhold = previous.robhold;
    corner->duration = previousSpeed > 0 ? truncated(2 * zone * 1e9 / previousSpeed) : 0;
    corner->blendStartOffset = truncated(static_cast<double>(previous.duration) * (1 - fPrevious));

    // External axes first: the joint poses below depend on them.
    const rob::ExtJoint& previousStart = previous.startTarget.extJoint;
    const rob::ExtJoint& previousEnd = previous.endTarget.extJoint;
    const bool previousHas = previousStart.valid() && previousEnd.valid();
    const bool nextHas = next.axes().valid();
    const auto previousAt = [&](double s) { return previousStart * (1 - s) + previousEnd * s; };
    if (previousHas && !nextHas) {
        corner->startExtJoint = previousAt(1 - fPrevious);
        corner->endExtJoint = previousEnd;
    } else if (!previousHas && nextHas) {
        corner->startExtJoint = frames.getExtJoint();
        corner->endExtJoint = corner->startExtJoint * (1 - fNext) + next.axes() * fNext;
    } else if (previousHas && nextHas) {
        corner->startExtJoint = previousAt(1 - fPrevious);
        corner->endExtJoint = previousEnd * (1 - fNext) + next.axes() * fNext;
    }

    if (previousJoint) {
        const rob::RobJoint joints =
            rob::RobJoint::Intermediate(previousJoint->startJoint, previousJoint->endJoint, 1 - fPrevious);
        const Pose tcp = tcpOfJoints(joints, corner->startExtJoint, previous.robhold, tool, frames);
        corner->startPos = tcp.pos;
        corner->startOrient = tcp.orient;
    } else if (previousArc) {
        const auto& arc = previousArc->circle;
        corner->startPos = Pos(arc.getPoint(1 - fPrevious));
        corner->startOrient = arc.getOriInPathFrame(1 - fPrevious, previous.startTarget.orient,
                                                    previousArc->cirPoint.orient, previous.endTarget.orient);
    } else {
        corner->startPos = lerp(shared, previous.startTarget.pos, std::clamp(fPrevious, 0.0, 1.0));
        corner->startOrient = rob::RotationTemplate<double>::Slerp(previous.startTarget.orient,
                                                                   previous.endTarget.orient, 1 - fPrevious);
    }

    switch (next.kind) {
    case NextMove::Linear:
        corner->endPos = lerp(shared, move.target.pos, std::clamp(fNext, 0.0, 1.0));
        corner->endOrient = rob::RotationTemplate<double>::Slerp(previous.endTarget.orient, move.target.orient, fNext);
        break;
    case NextMove::Circular: {
        const auto& circle = static_cast<const rob::MoveC&>(move);
        corner->endPos = Pos(next.arc->getPoint(fNext));
        corner->endOrient = next.arc->getOriInPathFrame(fNext, previous.endTarget.orient, circle.circlePoint.orient,
                                                        move.target.orient);
        break;
    }
    case NextMove::Joint: {
        const rob::RobJoint from = previousJoint ? previousJoint->endJoint : next.fromJoints;
        corner->endJoint = rob::RobJoint::Intermediate(from, next.target->robJoint, fNext);
        const Pose tcp = tcpOfJoints(corner->endJoint, corner->endExtJoint, previous.robhold, tool, frames);
        corner->endPos = tcp.pos;
        corner->endOrient = tcp.orient;
        break;
    }
    }

    if (!previousJoint && !previousArc && next.kind == NextMove::Linear) {
        corner->curve = makeCurve({corner->startPos, shared, corner->endPos});
    } else {
        const Pos& first = corner->startPos;
        const Pos& last = corner->endPos;
        Pos second = lerp(first, shared, 0.5);
        if (previousArc)
            second = first + previousArc->circle.getEndZoneVelocity(zone) * (0.5 * zone);
        else if (previousJoint)
            second = first + rob::DirTemplate<double>(shared - first) * (zone / 2);
        Pos third = lerp(shared, last, 0.5);
        if (next.kind == NextMove::Circular)
            third = last - next.arc->getStartZoneVelocity(zone) * (0.5 * zone);
        else if (next.kind == NextMove::Joint)
            third = last - rob::DirTemplate<double>(last - shared) * (zone / 2);
        corner->curve = makeCurve({first, second, third, last});
    }
    corner->dump();
    return corner;
}

std::unique_ptr<CornerSegment> SegmentBuilder::makeCornerLinearLinear(const LinearSegment& previous,
                                                                      const rob::MoveL& next, Frames& frames) const
{
    return makeCorner(previous, NextMove::line(next), frames);
}

std::unique_ptr<CornerSegment> SegmentBuilder::makeCornerLinearCircular(const LinearSegment& previous,
                                                                        const rob::MoveC& next, Frames& frames) const
{
    return makeCorner(previous, NextMove::circle(previous, next), frames);
}

std::unique_ptr<CornerSegment> SegmentBuilder::makeCornerCircularLinear(const CircularSegment& previous,
                                                                        const rob::MoveL& next, Frames& frames) const
{
    return makeCorner(previous, NextMove::line(next), frames);
}

std::unique_ptr<CornerSegment> SegmentBuilder::makeCornerCircularCircular(const CircularSegment& previous,
                                                                          const rob::MoveC& next,
                                                                          Frames& frames) const
{
    return makeCorner(previous, NextMove::circle(previous, next), frames);
}

std::unique_ptr<CornerSegment> SegmentBuilder::makeCornerJointLinear(const JointSegment& previous,
                                                                     const rob::MoveL& next, Frames& frames) const
{
    return makeCorner(previous, NextMove::line(next), frames);
}

std::unique_ptr<CornerSegment> SegmentBuilder::makeCornerJointCircular(const JointSegment& previous,
                                                                       const rob::MoveC& next, Frames& frames) const
{
    return makeCorner(previous, NextMove::circle(previous, next), frames);
}

std::unique_ptr<CornerSegment> SegmentBuilder::makeCornerJointJoint(const JointSegment& previous,
                                                                    const rob::Move& next, double nextLength,
                                                                    const rob::JointTarget& target,
                                                                    Frames& frames) const
{
    return makeCorner(previous, NextMove::joint(next, nextLength, previous.endJoint, target), frames);
}

std::unique_ptr<CornerSegment> SegmentBuilder::makeCornerLinearJoint(const LinearSegment& previous,
                                                                     const rob::Move& next, double nextLength,
                                                                     const rob::RobJoint& previousJoints,
                                                                     const rob::JointTarget& target,
                                                                     Frames& frames) const
{
    return makeCorner(previous, NextMove::joint(next, nextLength, previousJoints, target), frames);
}

std::unique_ptr<CornerSegment> SegmentBuilder::makeCornerCircularJoint(const CircularSegment& previous,
                                                                       const rob::Move& next, double nextLength,
                                                                       const rob::RobJoint& previousJoints,
                                                                       const rob::JointTarget& target,
                                                                       Frames& frames) const
{
    return makeCorner(previous, NextMove::joint(next, nextLength, previousJoints, target), frames);
}

} // namespace vtl::motion
