#pragma once

#include "motion/Segment.h"

#include "rob/ExtJoint.h"
#include "rob/JointTarget.h"
#include "rob/Move.h"
#include "rob/Pose.h"
#include "rob/RobJoint.h"
#include "rob/RobTarget.h"
#include "rob/SpeedData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Geom_BSplineCurve;

namespace vtl::rob {
class RobotConfig;
}

namespace vtl::motion {

class MechanicalUnitGroup;

// Builds the segments the planner queues: instruction segments with their
// duration, zone start and trigger time, error segments, and the corners
// that blend a zone segment into the next move along a quadratic B-spline.
// Times are nanoseconds, lengths millimetres, angles degrees.
class SegmentBuilder {
public:
    // What the corner builders ask of the motion controller.
    class Frames {
    public:
        virtual ~Frames();
        // The robot base in world coordinates for these external axes.
        virtual rob::PoseTemplate<double> getRobotBaseFrame(const rob::ExtJoint& axes) = 0;
        // The present external-axis values.
        virtual rob::ExtJoint getExtJoint() = 0;
    };

    // prefetchTime in seconds: how long before its zone a zone segment
    // releases the next instruction. The unit group may be null (no external
    // axes are timed); the robot model is needed by corners of joint moves.
    SegmentBuilder(double prefetchTime, const MechanicalUnitGroup* unitGroup, const rob::RobotConfig* robotConfig);

    // The longest of the TCP, reorientation and external-axis times. A term
    // over no distance adds 0; a distance at a speed <= 0 throws
    // std::invalid_argument.
    std::int64_t computeDuration(const rob::RobTarget& start, const rob::RobTarget& end, double length,
                                 const rob::SpeedData& speed) const;

    std::unique_ptr<LinearSegment> makeLinearSegment(const rob::RobTarget& start, const rob::Move& move,
                                                     bool fine) const;
    // Throws rob::TPCircleFail when the three points make no arc.
    std::unique_ptr<CircularSegment> makeCircularSegment(const rob::RobTarget& start, const rob::MoveC& move,
                                                         bool fine, rob::CirPathMode mode) const;
    std::unique_ptr<JointSegment> makeJointSegment(const rob::RobTarget& start, const rob::RobJoint& startJoint,
                                                   const rob::RobJoint& endJoint, const rob::Move& move,
                                                   bool fine) const;
    std::unique_ptr<JointSegment> makeJointSegment(const rob::RobTarget& start, const rob::RobTarget& end,
                                                   const rob::RobJoint& startJoint, const rob::RobJoint& endJoint,
                                                   const rob::Move& move, bool fine) const;
    static std::unique_ptr<ErrorSegment> makeErrorSegment(std::uint32_t instId, std::string code,
                                                          std::string text);
    // The error of a move, with its place in the program that sent it.
    static std::unique_ptr<ErrorSegment> makeErrorSegment(const rob::Move& move, std::string code, std::string text);

    // Corners from a zone segment (its zone radius already lowered) into the
    // next move. nextLength is the joint move's chord, previousJoints the
    // joints the previous move ends at.
    std::unique_ptr<CornerSegment> makeCornerLinearLinear(const LinearSegment& previous, const rob::MoveL& next,
                                                          Frames& frames) const;
    std::unique_ptr<CornerSegment> makeCornerLinearCircular(const LinearSegment& previous, const rob::MoveC& next,
                                                            Frames& frames) const;
    std::unique_ptr<CornerSegment> makeCornerCircularLinear(const CircularSegment& previous, const rob::MoveL& next,
                                                            Frames& frames) const;
    std::unique_ptr<CornerSegment> makeCornerCircularCircular(const CircularSegment& previous,
                                                              const rob::MoveC& next, Frames& frames) const;
    std::unique_ptr<CornerSegment> makeCornerJointLinear(const JointSegment& previous, const rob::MoveL& next,
                                                         Frames& frames) const;
    std::unique_ptr<CornerSegment> makeCornerJointCircular(const JointSegment& previous, const rob::MoveC& next,
                                                           Frames& frames) const;
    std::unique_ptr<CornerSegment> makeCornerJointJoint(const JointSegment& previous, const rob::Move& next,
                                                        double nextLength, const rob::JointTarget& target,
                                                        Frames& frames) const;
    std::unique_ptr<CornerSegment> makeCornerLinearJoint(const LinearSegment& previous, const rob::Move& next,
                                                         double nextLength, const rob::RobJoint& previousJoints,
                                                         const rob::JointTarget& target, Frames& frames) const;
    std::unique_ptr<CornerSegment> makeCornerCircularJoint(const CircularSegment& previous, const rob::Move& next,
                                                           double nextLength, const rob::RobJoint& previousJoints,
                                                           const rob::JointTarget& target, Frames& frames) const;

    // The degree-2 B-spline a corner follows: three poles make a Bezier
    // curve, four join two at the parameter 0.5. The caller owns it.
    static Geom_BSplineCurve* makeCurve(const std::vector<rob::PosTemplate<double>>& poles);

private:
    struct NextMove;

    void fill(InstructionSegment& segment, const rob::RobTarget& start, const rob::RobTarget& end,
              const rob::Move& move, bool fine, double length) const;
    std::unique_ptr<CornerSegment> makeCorner(const InstructionSegment& previous, const NextMove& next,
                                              Frames& frames) const;
    rob::PoseTemplate<double> tcpOfJoints(const rob::RobJoint& joints, const rob::ExtJoint& axes, bool robhold,
                                          const rob::PoseTemplate<double>& tool, Frames& frames) const;

    double prefetchTime;
    const MechanicalUnitGroup* unitGroup;
    const rob::RobotConfig* robotConfig;
};

} // namespace vtl::motion
