#pragma once

#include "motion/MechanicalUnit.h"
#include "rob/Pose.h"

#include <vector>

namespace vtl::task {
class DataItem;
}

namespace plugin::taskdata {

// The track under a robot: its one or two prismatic axes, the track's world
// pose and that of its mounting frame with the axes at zero. Writes into the
// robot targets of a list the track value that a calculation type chooses:
// each target's own distance along the axis, a fixed value, the first
// target's or the middle of all, each plus an offset and within the soft
// limits.
class TrackConfiguration {
public:
    enum class CalcType { Follow = 0, FixedPosition = 1, FixedStartPosition = 2, FixedMiddlePosition = 3 };
    using Joint = vtl::motion::MechanicalUnit::Joint;
    using Pose = vtl::rob::PoseTemplate<double>;

    // A null joint changes nothing.
    void configure(const Joint* joint, const Pose& deviceWorldPose, const Pose& mfWorldPose);
    void configureDual(const Joint* joint1, const Joint* joint2, const Pose& deviceWorldPose, const Pose& mfWorldPose);

    // Writes one axis into the robot targets that have a move; other items
    // stay as they are. An axis without a joint, or whose logical axis is
    // not 1 to 6, writes nothing.
    void calculate(std::vector<vtl::task::DataItem*>& targets, CalcType type, double offset, bool secondAxis) const;
    void calculateDual(std::vector<vtl::task::DataItem*>& targets, CalcType type1, CalcType type2, double offset1,
                       double offset2) const;

    const Joint* axisJoint(bool second) const { return second ? m_axisJoint2 : m_axisJoint1; }

private:
    Pose m_deviceWorldPose;
    Pose m_mfWorldPose;
    const Joint* m_axisJoint1 = nullptr;
    const Joint* m_axisJoint2 = nullptr;
};

}  // namespace plugin::taskdata
