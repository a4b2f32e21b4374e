#pragma once

#include "rob/ExtJoint.h"
#include "rob/Pose.h"
#include "rob/RobJoint.h"
#include "rob/RobTarget.h"
#include "rob/SpeedData.h"
#include "rob/TPCircle.h"
#include "rob/ToolData.h"
#include "rob/ZoneData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

class Geom_BSplineCurve;

namespace vtl::motion {

// One piece of a planned path in time. Times are nanoseconds on the runner's
// clock; every pose a segment gives is the wrist (flange) pose the inverse
// kinematics expects, the tool already taken off. A segment never reads the
// robot or the simulation.
class Segment {
public:
    enum Kind : std::uint32_t {
        Error = 0,
        Joint = 1,
        FineJoint = 2,
        Linear = 3,
        FineLinear = 4,
        Circular = 5,
        FineCircular = 6,
        Corner = 7,
    };

    Segment() = default;
    Segment(const Segment&) = default;
    Segment& operator=(const Segment&) = default;
    virtual ~Segment();

    // The base answers these as programming errors: a log line and a neutral value.
    virtual rob::PoseTemplate<double> getPose(std::int64_t time) const;
    virtual rob::PoseTemplate<double> getEndPose() const;
    virtual rob::RobTarget getEndTarget() const;
    virtual void setStartTime(std::int64_t time);
    virtual std::int64_t getNextStartTime() const;
    virtual bool isFinished(std::int64_t time) const;
    virtual bool hasExtJoint() const;
    virtual rob::ExtJoint getExtJoint(std::int64_t time) const;
    virtual void dump() const;

    bool isInstruction() const { return kind >= Joint && kind <= FineCircular; }
    bool isJoint() const { return kind == Joint || kind == FineJoint; }
    bool isLinear() const { return kind == Linear || kind == FineLinear; }
    bool isCircular() const { return kind == Circular || kind == FineCircular; }
    bool isError() const { return kind == Error; }

    Kind kind{Error};
    // The task instruction that produced the move; 0 for a running program's move.
    std::uint32_t instId{0};
    // A reversed copy that plays the move backwards.
    bool backward{false};
    // Not owned; may be null.
    const char* srcFile{nullptr};
    std::uint32_t line{0};
};

class InstructionSegment : public Segment {
public:
    InstructionSegment() = default;
    InstructionSegment(const InstructionSegment&) = default;
    ~InstructionSegment() override;

    rob::RobTarget getEndTarget() const override;
    void setStartTime(std::int64_t time) override;
    std::int64_t getNextStartTime() const override;
    bool isFinished(std::int64_t time) const override;
    bool hasExtJoint() const override;
    rob::ExtJoint getExtJoint(std::int64_t time) const override;
    void dump() const override;
    // Start and end swapped and backward negated; the caller sets the start time.
    virtual std::unique_ptr<InstructionSegment> reversed() const = 0;
    virtual std::unique_ptr<InstructionSegment> clone() const = 0;
    // Millimetres per second along the path.
    virtual double getTcpSpeed() const;

    bool isTriggerReached(std::int64_t time) const { return time >= startTime + triggerOffset; }
    bool isZoneStartReached(std::int64_t time) const { return time >= startTime + zoneStartOffset; }
    void setZoneStartOffset(std::int64_t offset) { zoneStartOffset = offset; }

    // TCP poses in the robot's world frame, the work object folded in.
    rob::RobTarget startTarget;
    rob::RobTarget endTarget;
    rob::SpeedData speedData;
    rob::ZoneData zoneData;
    rob::ToolData toolData;
    std::int64_t startTime{0};
    std::int64_t duration{0};
    std::int64_t triggerOffset{0};
    std::int64_t zoneStartOffset{0};
    // False: a stationary tool, the robot carries the work piece.
    bool robhold{true};

protected:
    // (t - startTime) / duration; a segment without duration is at its end from its start on.
    double fraction(std::int64_t time) const;
    // The wrist pose for a TCP pose with this segment's tool.
    rob::PoseTemplate<double> withTool(const rob::PoseTemplate<double>& tcp) const;
    template <typename Derived>
    std::unique_ptr<InstructionSegment> reversedCopy(const Derived& source) const;
};

class JointSegment : public InstructionSegment {
public:
    JointSegment() { kind = Joint; }
    JointSegment(const JointSegment&) = default;
    ~JointSegment() override;

    std::unique_ptr<InstructionSegment> reversed() const override;
    std::unique_ptr<InstructionSegment> clone() const override;

    rob::RobJoint getRobJoint(std::int64_t time) const;
    rob::RobJoint getEndRobJoint() const { return endJoint; }

    rob::RobJoint startJoint;
    rob::RobJoint endJoint;
    // Straight-line distance between the start and end TCP positions.
    double tcpDistance{0};
};

class LinearSegment : public InstructionSegment {
public:
    LinearSegment() { kind = Linear; }
    LinearSegment(const LinearSegment&) = default;
    ~LinearSegment() override;

    // Positions clamped to the segment, the orientation fraction not.
    rob::PoseTemplate<double> getPose(std::int64_t time) const override;
    rob::PoseTemplate<double> getEndPose() const override;
    std::unique_ptr<InstructionSegment> reversed() const override;
    std::unique_ptr<InstructionSegment> clone() const override;
};

class CircularSegment : public InstructionSegment {
public:
    // The circle is a placeholder until the planner builds the segment.
    CircularSegment();
    // The circle through the three points; throws rob::TPCircleFail when they make no arc.
    CircularSegment(const rob::PosTemplate<double>& start, const rob::PosTemplate<double>& cirPoint,
                    const rob::PosTemplate<double>& end, rob::CirPathMode mode);
    CircularSegment(const CircularSegment&) = default;
    ~CircularSegment() override;

    rob::PoseTemplate<double> getPose(std::int64_t time) const override;
    rob::PoseTemplate<double> getEndPose() const override;
    void dump() const override;
    std::unique_ptr<InstructionSegment> reversed() const override;
    std::unique_ptr<InstructionSegment> clone() const override;
    double getTcpSpeed() const override;

    rob::TPCircle circle;
    rob::RobTarget cirPoint;
    rob::CirPathMode cirPathMode{rob::PathFrame};
};

// The blend from a zone move into the next move along a B-spline.
class CornerSegment : public Segment {
public:
    CornerSegment() { kind = Corner; }
    CornerSegment(const CornerSegment&) = delete;
    CornerSegment& operator=(const CornerSegment&) = delete;
    ~CornerSegment() override;

    rob::PoseTemplate<double> getPose(std::int64_t time) const override;
    rob::PoseTemplate<double> getEndPose() const override;
    void setStartTime(std::int64_t time) override;
    std::int64_t getNextStartTime() const override;
    bool isFinished(std::int64_t time) const override;
    bool hasExtJoint() const override;
    rob::ExtJoint getExtJoint(std::int64_t time) const override;
    void dump() const override;

    rob::PoseTemplate<double> getStartPose() const;

    std::int64_t startTime{0};
    rob::PosTemplate<double> startPos;
    rob::PosTemplate<double> endPos;
    rob::OrientTemplate<double> startOrient;
    rob::OrientTemplate<double> endOrient;
    rob::ExtJoint startExtJoint;
    rob::ExtJoint endExtJoint;
    // Owned; its parameter runs from 0 at startPos to 1 at endPos.
    Geom_BSplineCurve* curve{nullptr};
    rob::RobJoint endJoint;
    // After the preceding instruction segment's start time.
    std::int64_t blendStartOffset{0};
    std::int64_t duration{0};
    rob::PoseTemplate<double> toolFrame;
    bool robhold{true};

private:
    double fraction(std::int64_t time) const;
    rob::PoseTemplate<double> withTool(const rob::PoseTemplate<double>& tcp) const;
};

class ErrorSegment : public Segment {
public:
    ErrorSegment() { kind = Error; }
    ErrorSegment(std::string code_, std::string text_) : code(std::move(code_)), text(std::move(text_))
    {
        kind = Error;
    }
    ~ErrorSegment() override;

    void dump() const override {}

    // The motion event code, such as "50006", and its supplementary text.
    std::string code;
    std::string text;
};

} // namespace vtl::motion
