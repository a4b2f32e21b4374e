#pragma once

#include "rob/Pose.h"
#include "rob/Vec3.h"
#include "sdformat/SdfObject.h"

#include <memory>
#include <vector>

namespace sdf {
class Element;
}

namespace vtl::motion {

class MechanicalUnitGroup;

enum class JointType : unsigned {
    Revolute = 0,
    Prismatic = 1,
};

// The editable part of a unit's joint.
struct JointConfig {
    unsigned index{0};
    unsigned logicalAxis{0};
    double softUpper{0};
    double softLower{0};
};

// The motion layer's view of one mechanism a controller drives: the robot arm
// or one external axis (track, positioner, other device). It reads its element
// once and writes every change straight back into it.
class MechanicalUnit : public sdf::SdfObject {
public:
    struct Joint {
        // 1-based position in the chain from the mechanism base.
        unsigned order{0};
        unsigned index{0};
        // The external-axis slot (1 to 6) that drives the joint.
        unsigned logicalAxis{0};
        // Unit direction in the unit's base frame.
        rob::Vec3Template<double> axis{1, 0, 0};
        rob::PoseTemplate<double> pose;
        JointType type{JointType::Revolute};
        double softUpper{0};
        double softLower{0};
    };

    // Throws std::runtime_error naming the element when a joint's order lies
    // outside 1..number of joints, std::overflow_error for a zero axis.
    MechanicalUnit(std::shared_ptr<sdf::Element> element, unsigned controllerId,
                   const rob::PoseTemplate<double>& taskFrame);
    MechanicalUnit(const MechanicalUnit&) = default;
    MechanicalUnit(MechanicalUnit&&) = default;
    MechanicalUnit& operator=(const MechanicalUnit&) = default;
    MechanicalUnit& operator=(MechanicalUnit&&) = default;
    ~MechanicalUnit() override;

    const std::vector<Joint>& getJoints() const { return joints; }
    rob::PoseTemplate<double>& getBaseFrame() { return baseFrame; }
    bool getActivated() const { return activated; }
    bool useExternalAxis() const { return device; }
    bool useManipulator() const { return !device; }
    unsigned extJointCount() const { return device ? static_cast<unsigned>(joints.size()) : 0u; }
    bool isLogicalAxisInUse(unsigned axis) const;

    std::vector<JointConfig> getJointConfig() const;
    // In memory by position, in the element by matching joint index. More
    // configs than joints throw std::invalid_argument and change nothing.
    void setJointConfig(const std::vector<JointConfig>& configs);

    // The mounting frame at the mechanism's zero joint values, in the task
    // frame. A unit without a mounting frame throws std::logic_error; ids the
    // registry does not hold throw std::out_of_range.
    rob::PoseTemplate<double> getMountingFrame() const;

    void setMechanismId(unsigned id);
    void setBaseFrame(const rob::PoseTemplate<double>& pose);
    void setBaseFrameMovedBy(unsigned id);
    void setActivated(bool value);
    // baseFrame = delta ∘ baseFrame, always written.
    void updateBaseFrame(const rob::PoseTemplate<double>& delta);

    unsigned mechanismId{0};
    rob::PoseTemplate<double> taskFrame;
    rob::PoseTemplate<double> baseFrame;
    unsigned baseFrameMovedBy{0};
    unsigned mountingFrame{0};
    unsigned controllerId{0};
    bool activated{false};
    bool device{false};
    MechanicalUnitGroup* group{nullptr};
    std::vector<Joint> joints;
};

} // namespace vtl::motion
