#pragma once

#include "rob/Dir.h"
#include "rob/Pose.h"
#include "rob/RobJointA.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

namespace sdf {
class SdfNode;
}

namespace vtl::layout {
class DeviceFrame;
class Joint;
class Link;
class Mechanism;
} // namespace vtl::layout

namespace vtl::physics {

class Link;
class Mechanism;

// Mirrors one station object (not owned); a copy mirrors the same object.
class Base
{
public:
    explicit Base(sdf::SdfNode* object);
    Base(const Base&) = default;
    Base& operator=(const Base&) = default;
    virtual ~Base();

    unsigned id() const;
    const std::string& name() const;

protected:
    sdf::SdfNode* object = nullptr;
};

// A joint of a mechanism model. Everything but the current pose is read from
// the layout joint each time, so the model never holds a stale value.
class Joint : public Base
{
public:
    Joint(const Joint&) = default;
    Joint(Joint&&) = default;
    Joint& operator=(const Joint&) = default;
    Joint& operator=(Joint&&) = default;
    ~Joint() override;

    // "joint exists" when the mechanism mirrors the object already;
    // std::out_of_range when its parent or child link is not a link of the
    // mechanism; std::runtime_error when its child link has a parent joint.
    static Joint* Create(vtl::layout::Joint* layoutJoint, Mechanism* mechanism);

    bool isRevolute() const;
    unsigned index() const;
    // Degrees for a revolute joint, the length unit for a prismatic one.
    double value() const;
    double radValue() const;
    // No range check here.
    void setValue(double value);
    double upper() const;
    double lower() const;
    bool isActive() const;
    vtl::rob::DirTemplate<double> axis() const;
    vtl::rob::PoseTemplate<double> zeroPose() const;
    Link* parentLink() const;
    unsigned childLinkId() const;

    // The rigid motion the current value causes, in the mechanism frame.
    vtl::rob::PoseTemplate<double> getTransform() const;
    // Current pose in the mechanism frame; read it through the mechanism
    // (Mechanism::getJointPose) while another thread may move it.
    const vtl::rob::PoseTemplate<double>& pose() const { return currentPose; }

private:
    friend class Mechanism;

    Joint(vtl::layout::Joint* layoutJoint, Mechanism* mechanism);

    vtl::layout::Joint* layout() const;
    vtl::rob::PoseTemplate<double> transformFor(double value) const;

    Mechanism* mechanism = nullptr;
    vtl::rob::PoseTemplate<double> currentPose;
    Link* childLink = nullptr;
};

// A link of a mechanism model with its place in the joint tree.
class Link : public Base
{
public:
    Link(vtl::layout::Link* layoutLink, Mechanism* mechanism);
    ~Link() override;

    vtl::rob::PoseTemplate<double> zeroPose() const;
    Joint* parentJoint() const { return parent; }
    const std::vector<Joint*>& childJoints() const { return children; }
    // Current pose in the mechanism frame; read it through the mechanism
    // (Mechanism::getLinkPose) while another thread may move it.
    const vtl::rob::PoseTemplate<double>& pose() const { return currentPose; }

private:
    friend class Joint;
    friend class Mechanism;

    Mechanism* mechanism = nullptr;
    Joint* parent = nullptr;
    std::vector<Joint*> children;
    vtl::rob::PoseTemplate<double> currentPose;
};

// The kinematic model of one layout mechanism: joint values in, link and
// joint poses in the mechanism frame out.
//
// Two locks: `mutex` covers joint-value propagation and reads; `poseMutex`
// covers the link and joint poses (shared for readers, exclusive while a
// recomputation runs, which also serialises concurrent recomputations). The
// pose lock is never taken while `mutex` is held.
class Mechanism : public Base
{
public:
    using JointValues = std::vector<std::pair<unsigned, double>>;

    // Builds the model and applies the active joints' values; the poses are
    // computed but nothing is announced (the registry announces the model
    // once it holds it). Registers nothing.
    explicit Mechanism(vtl::layout::Mechanism* layoutMechanism);
    Mechanism(const Mechanism&) = delete;
    Mechanism& operator=(const Mechanism&) = delete;
    ~Mechanism() override;

    // Null when no link of the model has that object id.
    Link* getLink(unsigned linkId) const;
    // std::runtime_error "cannot find joint: <index>".
    Joint* getJoint(unsigned index) const;
    bool hasJoint(unsigned jointObjectId) const;
    const std::vector<std::unique_ptr<Link>>& links() const { return linkList; }
    const std::vector<std::unique_ptr<Joint>>& joints() const { return jointList; }
    vtl::layout::Mechanism* layoutMechanism() const { return layoutMech; }

    // Thread-safe pose reads. std::out_of_range for a link that is not part
    // of the model; "cannot find joint" for an unknown index.
    vtl::rob::PoseTemplate<double> getLinkPose(unsigned linkId) const;
    vtl::rob::PoseTemplate<double> getJointPose(unsigned index) const;

    double getJointValue(unsigned index) const;
    // An absolute value, propagated through the couplings.
    void jogJoint(unsigned index, double value);
    // Each pair with its own propagation, in order; poses recomputed once.
    // Every index is checked before anything changes.
    void setJointValues(const JointValues& values);

    // Sends updateMechanismPose, then jointValueChanged.
    void announce() const;

protected:
    void updateAllLinksPose();
    void updateLinkPose(unsigned jointIndex, const vtl::rob::PoseTemplate<double>& motion);
    // A coupling formula that fails leaves its driven joint as it was; the
    // failure is added to `failures` for the caller to report.
    void updateJointValue(unsigned index, double value, std::set<unsigned>& visited,
                          std::vector<std::string>& failures);
    static double snapToLimit(double value, double lower, double upper);

    // Joint-value propagation and reads.
    mutable std::mutex mutex;

private:
    friend class Joint;

    // std::runtime_error naming the formula and why it gave no finite value.
    static double CalculateFormula(const std::string& formula, const std::vector<double>& values);

    // Sets and propagates the values under the lock; poses are not touched.
    // Failed coupling formulas are logged and reported once the lock is
    // released.
    void changeJointValues(const JointValues& values);
    void recomputePoses();
    void moveBelow(const Joint& joint, const vtl::rob::PoseTemplate<double>& motion);
    void checkTree() const;

    std::vector<std::unique_ptr<Link>> linkList;
    std::vector<std::unique_ptr<Joint>> jointList;
    vtl::layout::Mechanism* layoutMech = nullptr;
    mutable std::shared_mutex poseMutex;
};

class Manipulator : public Mechanism
{
public:
    explicit Manipulator(vtl::layout::Mechanism* layoutMechanism);
    ~Manipulator() override;

    // The values at the first six positions of the joint list; positions the
    // model lacks read 0.
    vtl::rob::RobJointA getRobJoint() const;
    // Joints 1 to 6 by index.
    void setRobJoint(const vtl::rob::RobJointA& values);
    // std::logic_error when the layout object is no manipulator with a wrist.
    vtl::rob::PoseTemplate<double> getWristWorldPose() const;
};

class Tool : public Mechanism
{
public:
    explicit Tool(vtl::layout::Mechanism* layoutMechanism);
    ~Tool() override;
};

class Device : public Mechanism
{
public:
    explicit Device(vtl::layout::Mechanism* layoutMechanism);
    ~Device() override;

    // std::out_of_range when the frame's link is not a link of this device.
    vtl::rob::PoseTemplate<double> getDeviceFrameWorldPose(const vtl::layout::DeviceFrame* frame) const;
};

} // namespace vtl::physics
