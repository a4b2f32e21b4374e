/*
 * Turns a mechanism element into live link, joint and coupling objects, and answers queries about
 * its joints and stored poses. The constructor fills three lists of raw pointers that the
 * mechanism owns; release() frees them, both after a failed construction and in the destructor.
 * Joint queries read the Joint objects, while pose queries read the element anew on each call and
 * keep no copy of the poses.
 */
#include "layout/Mechanism.h"

#include "layout/Joint.h"
#include "layout/Link.h"
#include "layout/MechanismElem.h"
#include "layout/Ownership.h"

#include "common/Format.h"
#include "sdformat/Element.h"

#include <algorithm>
#include <stdexcept>

namespace vtl::layout {

namespace {

Mechanism::JointValues readJointStates(const std::shared_ptr<sdf::Element>& poseElement)
{
    Mechanism::JointValues values;
    for (const auto& state : poseElement->children("joint_state"))
        values.emplace_back(state->asUInt("joint_index"), state->asDouble("value"));
    return values;
}

} // namespace

Mechanism::Mechanism(std::shared_ptr<sdf::Element> element_, sdf::ObjectType type_)
    : AttachableNode(std::move(element_), type_)
{
    if (!element)
        throw std::invalid_argument("no mechanism element");
    try {
        pose = element->asPose("pose");
        // Runs before the first link or joint is created, so a looped element is refused with
        // nothing to unregister.
        CheckJointTree(*element);
        // Links first: each joint finds its child link registered.
        for (const auto& child : element->children("link"))
            links.push_back(Link::Create(child, this));
        for (const auto& child : element->children("joint"))
            joints.push_back(Joint::Create(child));
        // The document may list joints in any order. getJointValues() and
        // getActiveJointNominalValues() hand out values in the order set here.
        std::sort(joints.begin(), joints.end(),
                  [](const Joint* a, const Joint* b) { return a->getIndex() < b->getIndex(); });
        for (const auto& child : element->children("dependency")) {
            // Held by the unique_ptr until it enters the list, so a value that fails to read does
            // not leak the half-filled record.
            auto dependency = std::make_unique<JointDependency>();
            dependency->joint = child->asUInt("joint");
            dependency->useFactor = child->asBool("use_factor");
            // A factor coupling reads a single lead joint; a formula coupling collects every
            // "lead_joint" child, in document order.
            if (dependency->useFactor) {
                dependency->leadJoints.push_back(child->asUInt("lead_joint"));
                dependency->factor = child->asDouble("factor");
            } else {
                dependency->formula = child->asString("formula");
                for (const auto& lead : child->children("lead_joint"))
                    dependency->leadJoints.push_back(lead->asUInt());
            }
            dependencies.push_back(dependency.release());
        }
    } catch (...) {
        // The destructor does not run when a constructor throws, so the objects already in the
        // lists have to be freed here.
        release();
        throw;
    }
}

Mechanism::~Mechanism()
{
    release();
}

void Mechanism::release()
{
    for (Joint* joint : joints)
        releaseOwned(joint);
    for (Link* link : links)
        releaseOwned(link);
    for (JointDependency* dependency : dependencies)
        delete dependency;
    joints.clear();
    links.clear();
    dependencies.clear();
}

Joint* Mechanism::getJoint(unsigned index)
{
    for (Joint* joint : joints) {
        if (joint->getIndex() == index)
            return joint;
    }
    throw std::runtime_error(common::format("cannot find joint: {}", index));
}

std::pair<double, double> Mechanism::getJointLimits(unsigned index)
{
    const Joint* joint = getJoint(index);
    return {joint->lower, joint->upper};
}

Mechanism::JointValues Mechanism::getJointValues() const
{
    JointValues values;
    values.reserve(joints.size());
    for (const Joint* joint : joints)
        values.emplace_back(joint->getIndex(), joint->value);
    return values;
}

// The values carry no index, so inactive joints shift the positions: with joints 1 to 3 and joint
// 2 inactive, position 0 is joint 1 and position 1 is joint 3.
std::vector<double> Mechanism::getActiveJointNominalValues()
{
    std::vector<double> values;
    for (const Joint* joint : joints) {
        if (joint->active)
            values.push_back(joint->getNominalValue());
    }
    return values;
}

Mechanism::JointValues Mechanism::getHomePose() const
{
    return readJointStates(element->touch("mechanism_poses/home_pose"));
}

Mechanism::JointValues Mechanism::getMechanismPose(unsigned poseId) const
{
    const auto poses = element->touch("mechanism_poses");
    std::shared_ptr<sdf::Element> chosen;
    if (poseId == 0) {
        chosen = poses->touch("home_pose");
    } else {
        // Common poses count from 1. For poseId 2 the loop steps position to 1, then 2, and takes
        // the second one; if only one exists, chosen stays null.
        unsigned position = 0;
        for (const auto& common : poses->children("common_pose")) {
            if (++position == poseId) {
                chosen = common;
                break;
            }
        }
    }
    if (!chosen)
        return {};
    JointValues values = readJointStates(chosen);
    std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return values;
}

std::vector<std::string> Mechanism::getMechanismPoseNameList() const
{
    const auto poses = element->touch("mechanism_poses");
    poses->touch("home_pose");
    std::vector<std::string> names{"home_pose"};
    for (const auto& common : poses->children("common_pose"))
        names.push_back(common->asString("name"));
    return names;
}

} // namespace vtl::layout
