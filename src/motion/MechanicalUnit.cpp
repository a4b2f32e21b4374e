/*
 * Holds one mechanical unit in memory and mirrors its changes to its element. The constructor
 * reads the settings from the element; after that the setters update member and element together.
 * Joints sit in the vector by their order number, while their index ties a joint config back to
 * the element. The mounting frame is kept as an id, and its pose is worked out on request.
 */
#include "motion/MechanicalUnit.h"

#include "layout/DeviceFrame.h"
#include "physics/World.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <stdexcept>
#include <string>

namespace vtl::motion {

namespace {

std::string describe(const sdf::SdfObject& object)
{
    return "mechanical unit " + std::to_string(object.getId()) + " \"" + object.getName() + "\"";
}

} // namespace

MechanicalUnit::MechanicalUnit(std::shared_ptr<sdf::Element> element_, unsigned controllerId_,
                               const rob::PoseTemplate<double>& taskFrame_)
    : sdf::SdfObject(std::move(element_), sdf::ObjectType::None)
    , taskFrame(taskFrame_)
    , controllerId(controllerId_)
{
    mechanismId = element->Get<unsigned>("use_mechanism");
    device = element->Get<std::string>("type") == "Device";
    baseFrame = element->Get<rob::PoseTemplate<double>>("base_frame");
    // Only the id that suits the unit's type is read; the other member keeps its initial value.
    if (device)
        mountingFrame = element->Get<unsigned>("mounting_frame");
    else
        baseFrameMovedBy = element->Get<unsigned>("base_frame_moved_by");

    std::vector<std::shared_ptr<sdf::Element>> children;
    for (const auto& child : element->children("joint"))
        children.push_back(child);
    // Sized before filling because the children may come in any order: three joints with orders 2,
    // 3 and 1 land in slots 1, 2 and 0.
    joints.assign(children.size(), Joint{});
    for (const auto& child : children) {
        const unsigned order = child->Get<unsigned>("order");
        // The order indexes the joint vector; a document can carry any number.
        if (order < 1 || order > children.size())
            throw std::runtime_error(describe(*this) + ": joint order " + std::to_string(order) + " outside 1.."
                                     + std::to_string(children.size()));
        Joint& joint = joints[order - 1];
        joint.order = order;
        joint.index = child->Get<unsigned>("index");
        joint.logicalAxis = child->Get<unsigned>("logical_axis");
        // A zero axis makes normalized throw std::overflow_error.
        joint.axis = child->Get<rob::Vec3Template<double>>("xyz").normalized();
        joint.pose = child->Get<rob::PoseTemplate<double>>("pose");
        // Any type text other than "revolute" makes a prismatic joint.
        joint.type = child->Get<std::string>("type") == "revolute" ? JointType::Revolute : JointType::Prismatic;
        joint.softUpper = child->Get<double>("soft_upper");
        joint.softLower = child->Get<double>("soft_lower");
    }
    activated = element->Get<bool>("activated");
}

MechanicalUnit::~MechanicalUnit() = default;

bool MechanicalUnit::isLogicalAxisInUse(unsigned axis) const
{
    for (const Joint& joint : joints) {
        if (joint.logicalAxis == axis)
            return true;
    }
    return false;
}

std::vector<JointConfig> MechanicalUnit::getJointConfig() const
{
    std::vector<JointConfig> configs;
    configs.reserve(joints.size());
    for (const Joint& joint : joints)
        configs.push_back({joint.index, joint.logicalAxis, joint.softUpper, joint.softLower});
    return configs;
}

void MechanicalUnit::setJointConfig(const std::vector<JointConfig>& configs)
{
    // Checked before anything changes, so a refused call leaves unit and element as they were.
    // Fewer configs than joints are accepted, and the remaining joints keep their values.
    if (configs.size() > joints.size())
        throw std::invalid_argument(describe(*this) + ": " + std::to_string(configs.size()) + " joint configs for "
                                    + std::to_string(joints.size()) + " joints");
    for (std::size_t i = 0; i < configs.size(); ++i) {
        joints[i].index = configs[i].index;
        joints[i].logicalAxis = configs[i].logicalAxis;
        joints[i].softUpper = configs[i].softUpper;
        joints[i].softLower = configs[i].softLower;
    }
    // The vector is matched by position, the element's joints by index. The first config with the
    // child's index wins, and a child without one is left alone.
    for (const auto& child : element->children("joint")) {
        const unsigned index = child->Get<unsigned>("index");
        for (const JointConfig& config : configs) {
            if (config.index != index)
                continue;
            child->Set("logical_axis", config.logicalAxis);
            child->Set("soft_upper", config.softUpper);
            child->Set("soft_lower", config.softLower);
            break;
        }
    }
}

rob::PoseTemplate<double> MechanicalUnit::getMountingFrame() const
{
    if (mountingFrame == 0)
        throw std::logic_error(describe(*this) + " has no mounting frame");
    const auto* frame = sdf::SdfManager::Get<layout::DeviceFrame>(mountingFrame);
    if (!frame)
        throw std::logic_error(describe(*this) + ": object " + std::to_string(mountingFrame)
                               + " is no device frame");
    // The zero pose is carried from the mechanism's frame to the world, then expressed in the task
    // frame. Without rotations, a mechanism at x = 2, a frame at 0.5 and a task frame at 1 give x
    // = 1.5.
    const rob::PoseTemplate<double> world = physics::GetWorldPose(mechanismId) * frame->getZeroPose();
    return world.relativeTo(taskFrame);
}

void MechanicalUnit::setMechanismId(unsigned id)
{
    if (id == mechanismId)
        return;
    mechanismId = id;
    element->Set("use_mechanism", id);
}

void MechanicalUnit::setBaseFrame(const rob::PoseTemplate<double>& pose)
{
    // A pose within isApprox's tolerance changes neither member nor element.
    if (pose.isApprox(baseFrame))
        return;
    baseFrame = pose;
    element->Set("base_frame", pose);
}

void MechanicalUnit::setBaseFrameMovedBy(unsigned id)
{
    if (id == baseFrameMovedBy)
        return;
    baseFrameMovedBy = id;
    element->Set("base_frame_moved_by", id);
}

void MechanicalUnit::setActivated(bool value)
{
    if (value == activated)
        return;
    activated = value;
    element->Set("activated", value);
}

void MechanicalUnit::updateBaseFrame(const rob::PoseTemplate<double>& delta)
{
    // Multiplying from the left applies delta in the frame the base frame is given in. There is no
    // isApprox test here, so small steps add up instead of being dropped.
    baseFrame = delta * baseFrame;
    element->Set("base_frame", baseFrame);
}

} // namespace vtl::motion
