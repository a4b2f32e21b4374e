#pragma once

#include "layout/AttachableNode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vtl::layout {

class Joint;
class Link;

// A coupling that drives one joint from others: factor × the lead joint's
// value, or a formula over the lead joints' values.
struct JointDependency
{
    std::uint32_t joint = 0;
    std::vector<std::uint32_t> leadJoints;
    bool useFactor = true;
    double factor = 0;
    std::string formula;
};

// A kinematic chain: links joined by joints, couplings between joints and
// stored joint poses. It owns its links, joints and dependency records; the
// kinematic world reads the three lists directly. Joints are addressed by
// their index (the logical axis number, from 1), not by their object id.
class Mechanism : public AttachableNode
{
public:
    using JointValues = std::vector<std::pair<unsigned, double>>;

    // Creates and registers a link and a joint object per element. On failure
    // the ones made so far are unregistered and deleted.
    Mechanism(std::shared_ptr<sdf::Element> element, sdf::ObjectType type);
    Mechanism(const Mechanism&) = delete;
    Mechanism& operator=(const Mechanism&) = delete;
    ~Mechanism() override;

    unsigned numOfJoints() const { return static_cast<unsigned>(joints.size()); }
    // std::runtime_error "cannot find joint: <index>".
    Joint* getJoint(unsigned index);
    // (lower, upper) in the standard convention.
    std::pair<double, double> getJointLimits(unsigned index);
    JointValues getJointValues() const;
    std::vector<double> getActiveJointNominalValues();

    // Reading poses adds an empty "mechanism_poses" (with "home_pose") to an
    // element that has none.
    // In document order.
    JointValues getHomePose() const;
    // 0 is the home pose, k the k-th common pose; sorted by joint index;
    // empty past the last common pose.
    JointValues getMechanismPose(unsigned poseId) const;
    // "home_pose", then the common poses' names: a name's position is its
    // pose id.
    std::vector<std::string> getMechanismPoseNameList() const;

    std::vector<Link*> links;
    std::vector<Joint*> joints;
    std::vector<JointDependency*> dependencies;

private:
    void release();
};

} // namespace vtl::layout
