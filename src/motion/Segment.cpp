#include "motion/Segment.h"

#include "common/AppLogger.h"
#include "common/Format.h"

#include <Geom_BSplineCurve.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <sstream>
#include <utility>

namespace vtl::motion {

namespace {

using Pose = rob::PoseTemplate<double>;

// A base-class answer is a programming error of the caller.
void misuse(const char* operation)
{
    AppLogger::inst().warn(common::format("motion/Segment.h: {} asked of a segment that has none", operation));
}

Pose composeTool(const Pose& tcp, const Pose& tool, bool robhold)
{
    // A carried tool: P × T⁻¹. A stationary tool, the work piece carried: T × P⁻¹.
    return robhold ? tcp.rightInverseProduct(tool) : tool.rightInverseProduct(tcp);
}

double fractionOf(std::int64_t time, std::int64_t startTime, std::int64_t duration)
{
    if (duration <= 0)
        return time >= startTime ? 1.0 : 0.0;
    return static_cast<double>(time - startTime) / static_cast<double>(duration);
}

rob::ExtJoint interpolate(const rob::ExtJoint& start, const rob::ExtJoint& end, double s)
{
    if (!start.valid() || !end.valid())
        return rob::ExtJoint();
    return start * (1 - s) + end * s;
}

std::string braces(const rob::PosTemplate<double>& p)
{
    return common::format("{{}, {}, {}}", p.x, p.y, p.z);
}

std::string braces(const rob::OrientTemplate<double>& q)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << '{' << q.q1 << ", " << q.q2 << ", " << q.q3 << ", " << q.q4 << '}';
    return out.str();
}

} // namespace

// --- Segment ---

Segment::~Segment() = default;

Pose Segment::getPose(std::int64_t) const
{
    misuse("getPose");
    return Pose();
}

Pose Segment::getEndPose() const
{
    misuse("getEndPose");
    return Pose();
}

rob::RobTarget Segment::getEndTarget() const
{
    misuse("getEndTarget");
    return rob::RobTarget();
}

void Segment::setStartTime(std::int64_t)
{
    misuse("setStartTime");
}

std::int64_t Segment::getNextStartTime() const
{
    misuse("getNextStartTime");
    return 0;
}

bool Segment::isFinished(std::int64_t) const
{
    misuse("isFinished");
    return false;
}

bool Segment::hasExtJoint() const
{
    misuse("hasExtJoint");
    return false;
}

rob::ExtJoint Segment::getExtJoint(std::int64_t) const
{
    misuse("getExtJoint");
    return rob::ExtJoint();
}

void Segment::dump() const {}

// --- InstructionSegment ---

InstructionSegment::~InstructionSegment() = default;

rob::RobTarget InstructionSegment::getEndTarget() const
{
    return endTarget;
}

void InstructionSegment::setStartTime(std::int64_t time)
{
    startTime = time;
}

std::int64_t InstructionSegment::getNextStartTime() const
{
    return startTime + zoneStartOffset;
}

bool InstructionSegment::isFinished(std::int64_t time) const
{
    return time >= startTime + duration;
}

bool InstructionSegment::hasExtJoint() const
{
    return startTarget.extJoint.valid() && endTarget.extJoint.valid();
}

rob::ExtJoint InstructionSegment::getExtJoint(std::int64_t time) const
{
    return interpolate(startTarget.extJoint, endTarget.extJoint, fraction(time));
}

void InstructionSegment::dump() const
{
    AppLogger& log = AppLogger::inst();
    if (!log.isEnabled(LogLevel::info))
        return;
    log.info(common::format("==== Segment ==== \n\nkind: {}\nduration: {}\n", static_cast<std::uint32_t>(kind),
                            duration));
    log.info(common::format("{}\n{}\n\n", startTarget.toUIString(), endTarget.toUIString()));
}

double InstructionSegment::getTcpSpeed() const
{
    return startTarget.pos.distance(endTarget.pos) * 1e9 / static_cast<double>(duration);
}

double InstructionSegment::fraction(std::int64_t time) const
{
    return fractionOf(time, startTime, duration);
}

Pose InstructionSegment::withTool(const Pose& tcp) const
{
    return composeTool(tcp, toolData.tframe, robhold);
}

template <typename Derived>
std::unique_ptr<InstructionSegment> InstructionSegment::reversedCopy(const Derived& source) const
{
    auto copy = std::make_unique<Derived>(source);
    std::swap(copy->startTarget, copy->endTarget);
    copy->backward = !copy->backward;
    return copy;
}

// --- JointSegment ---

JointSegment::~JointSegment() = default;

std::unique_ptr<InstructionSegment> JointSegment::reversed() const
{
    auto copy = reversedCopy(*this);
    auto& joint = static_cast<JointSegment&>(*copy);
    std::swap(joint.startJoint, joint.endJoint);
    return copy;
}

std::unique_ptr<InstructionSegment> JointSegment::clone() const
{
    return std::make_unique<JointSegment>(*this);
}

rob::RobJoint JointSegment::getRobJoint(std::int64_t time) const
{
    return rob::RobJoint::Intermediate(startJoint, endJoint, fraction(time));
}

// --- LinearSegment ---

LinearSegment::~LinearSegment() = default;

Pose LinearSegment::getPose(std::int64_t time) const
{
    const double s = fraction(time);
    const double clamped = std::clamp(s, 0.0, 1.0);
    const rob::PosTemplate<double>& a = startTarget.pos;
    const rob::PosTemplate<double>& b = endTarget.pos;
    const rob::PosTemplate<double> position(a.x * (1 - clamped) + b.x * clamped, a.y * (1 - clamped) + b.y * clamped,
                                            a.z * (1 - clamped) + b.z * clamped);
    return withTool(Pose(position, startTarget.orient.slerp(s, endTarget.orient)));
}

Pose LinearSegment::getEndPose() const
{
    return withTool(endTarget.getPose());
}

std::unique_ptr<InstructionSegment> LinearSegment::reversed() const
{
    return reversedCopy(*this);
}

std::unique_ptr<InstructionSegment> LinearSegment::clone() const
{
    return std::make_unique<LinearSegment>(*this);
}

// --- CircularSegment ---

CircularSegment::CircularSegment()
    : circle(rob::Vec3Template<double>(1, 0, 0), rob::Vec3Template<double>(0, 1, 0), rob::Vec3Template<double>(-1, 0, 0))
{
    kind = Circular;
}

CircularSegment::CircularSegment(const rob::PosTemplate<double>& start, const rob::PosTemplate<double>& via,
                                 const rob::PosTemplate<double>& end, rob::CirPathMode mode)
    : circle(start, via, end)
    , cirPathMode(mode)
{
    kind = Circular;
}

CircularSegment::~CircularSegment() = default;

Pose CircularSegment::getPose(std::int64_t time) const
{
    const double s = fraction(time);
    rob::OrientTemplate<double> orient;
    switch (cirPathMode) {
    case rob::PathFrame:
        orient = circle.getOriInPathFrame(s, startTarget.orient, cirPoint.orient, endTarget.orient);
        break;
    case rob::ObjectFrame:
        orient = circle.getOriInObjectFrame(s, startTarget.orient, cirPoint.orient, endTarget.orient);
        break;
    case rob::CirPointOri:
        orient = circle.getOriInCirPointOriMode(s, startTarget.orient, cirPoint.orient, endTarget.orient);
        break;
    default:
        break;
    }
    return withTool(Pose(rob::PosTemplate<double>(circle.getPoint(s)), orient));
}

Pose CircularSegment::getEndPose() const
{
    return withTool(endTarget.getPose());
}

void CircularSegment::dump() const
{
    circle.dump();
    InstructionSegment::dump();
}

std::unique_ptr<InstructionSegment> CircularSegment::reversed() const
{
    auto copy = reversedCopy(*this);
    auto& circular = static_cast<CircularSegment&>(*copy);
    circular.circle = rob::TPCircle(circular.startTarget.pos, cirPoint.pos, circular.endTarget.pos);
    return copy;
}

std::unique_ptr<InstructionSegment> CircularSegment::clone() const
{
    return std::make_unique<CircularSegment>(*this);
}

double CircularSegment::getTcpSpeed() const
{
    return circle.arcLen * 1e9 / static_cast<double>(duration);
}

// --- CornerSegment ---

CornerSegment::~CornerSegment()
{
    delete curve;
}

double CornerSegment::fraction(std::int64_t time) const
{
    return fractionOf(time, startTime, duration);
}

Pose CornerSegment::withTool(const Pose& tcp) const
{
    return composeTool(tcp, toolFrame, robhold);
}

Pose CornerSegment::getPose(std::int64_t time) const
{
    const double s = fraction(time);
    rob::PosTemplate<double> position = startPos;
    if (curve) {
        const gp_Pnt point = curve->Value(s);
        position = rob::PosTemplate<double>(point.X(), point.Y(), point.Z());
    }
    return withTool(Pose(position, startOrient.slerp(s, endOrient)));
}

Pose CornerSegment::getEndPose() const
{
    return withTool(Pose(endPos, endOrient));
}

Pose CornerSegment::getStartPose() const
{
    return withTool(Pose(startPos, startOrient));
}

void CornerSegment::setStartTime(std::int64_t time)
{
    startTime = time;
}

std::int64_t CornerSegment::getNextStartTime() const
{
    return startTime + duration;
}

bool CornerSegment::isFinished(std::int64_t time) const
{
    return time >= startTime + duration;
}

bool CornerSegment::hasExtJoint() const
{
    return startExtJoint.valid() && endExtJoint.valid();
}

rob::ExtJoint CornerSegment::getExtJoint(std::int64_t time) const
{
    return interpolate(startExtJoint, endExtJoint, fraction(time));
}

void CornerSegment::dump() const
{
    AppLogger& log = AppLogger::inst();
    if (!log.isEnabled(LogLevel::info))
        return;
    log.info(common::format("==== Segment: ====\nkind: {}\nduration: {}\n", static_cast<std::uint32_t>(kind),
                            duration));
    log.info(common::format("{}\n{}\n", braces(startPos), braces(endPos)));
    log.info(common::format("{}\n{}\n", braces(startOrient), braces(endOrient)));
    log.info(common::format("{}\n{}\n", startExtJoint.toString(), endExtJoint.toString()));
}

// --- ErrorSegment ---

ErrorSegment::~ErrorSegment() = default;

} // namespace vtl::motion
