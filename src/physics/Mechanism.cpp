/*
 * Computes where the links and joints of a mechanism stand from its joint values. The constructor
 * mirrors the layout's links, then hangs the joints between them as a tree. A value change runs
 * through changeJointValues, which writes into the layout joints and follows the couplings under
 * `mutex`; recomputePoses then rebuilds the poses from the zero poses under `poseMutex`, and
 * announce tells the broker. Values live in the layout objects but poses live in the model, so a
 * new value shows in the poses after the next recomputation. Manipulator and Device extend these
 * mechanism-frame poses to world poses.
 */
#include "physics/Mechanism.h"

#include "physics/CouplingFormula.h"
#include "physics/World.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "layout/Device.h"
#include "layout/DeviceFrame.h"
#include "layout/Joint.h"
#include "layout/Link.h"
#include "layout/Manipulator.h"
#include "layout/Mechanism.h"
#include "layout/Wrist.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vtl::physics {

namespace {

// Joint values up to this magnitude, in degrees or length units, count as zero when poses are
// computed, so their transform is skipped.
constexpr double ZeroTolerance = 1e-6;

// Returns the exception instead of throwing it, so that the throw stands in getJoint and the
// compiler sees that its end is never reached without a value.
std::runtime_error noSuchJoint(unsigned index)
{
    return std::runtime_error("cannot find joint: " + std::to_string(index));
}

} // namespace

// ---------------------------------------------------------------------------

Base::Base(sdf::SdfNode* object_)
    : object(object_)
{
    // The accessors dereference the object without a check of their own, so null is refused here.
    if (!object)
        throw std::invalid_argument("a kinematic object needs its station object");
}

Base::~Base() = default;

unsigned Base::id() const
{
    return object->getId();
}

const std::string& Base::name() const
{
    return object->getName();
}

// ---------------------------------------------------------------------------

Joint::Joint(vtl::layout::Joint* layoutJoint, Mechanism* mechanism_)
    : Base(layoutJoint)
    , mechanism(mechanism_)
{
}

Joint::~Joint() = default;

// Ties a layout joint into the mechanism in two phases: every check comes first, then the links
// are changed. A refused joint therefore leaves no pointer to itself in a link. The mechanism's
// links must already be in place, since both ends are looked up there.
Joint* Joint::Create(vtl::layout::Joint* layoutJoint, Mechanism* mechanism)
{
    if (!layoutJoint || !mechanism)
        throw std::invalid_argument("a joint needs its layout joint and its mechanism");
    if (mechanism->hasJoint(layoutJoint->getId()))
        throw std::runtime_error("joint exists");
    std::unique_ptr<Joint> joint(new Joint(layoutJoint, mechanism));
    // Checked before anything is linked: a joint that hangs between foreign
    // or missing links would be dereferenced as null when the poses are
    // computed.
    Link* parent = joint->parentLink();
    if (!parent)
        throw std::out_of_range("joint " + std::to_string(joint->id()) + ": link " +
                                std::to_string(layoutJoint->getVisParentId()) + " is not part of mechanism " +
                                std::to_string(mechanism->id()));
    Link* child = nullptr;
    // A child link id of 0 means that the joint carries no link; childLink then stays null and
    // moveBelow has nothing to move.
    if (joint->childLinkId() != 0) {
        child = mechanism->getLink(joint->childLinkId());
        if (!child)
            throw std::out_of_range("joint " + std::to_string(joint->id()) + ": link " +
                                    std::to_string(joint->childLinkId()) + " is not part of mechanism " +
                                    std::to_string(mechanism->id()));
        // One parent joint per link keeps the walk towards the root unambiguous, and moveBelow
        // relies on it to reach a link just once per motion.
        if (child->parent)
            throw std::runtime_error("link " + std::to_string(child->id()) + " is driven by two joints");
    }
    parent->children.push_back(joint.get());
    if (child)
        child->parent = joint.get();
    joint->childLink = child;
    // The links hold raw pointers to the joint. They survive this move, later growth of the list
    // and the constructor's sort, because those move the unique_ptr and not the joint itself.
    mechanism->jointList.push_back(std::move(joint));
    return mechanism->jointList.back().get();
}

vtl::layout::Joint* Joint::layout() const
{
    return static_cast<vtl::layout::Joint*>(object);
}

bool Joint::isRevolute() const
{
    // Type 0 turns about the axis; transformFor treats any other type as sliding along it.
    return layout()->type == 0;
}

unsigned Joint::index() const
{
    // The number by which getJoint and the couplings address a joint. It is not the object id that
    // hasJoint compares.
    return layout()->getIndex();
}

double Joint::value() const
{
    return layout()->value;
}

double Joint::radValue() const
{
    // Makes sense for a revolute joint alone: the conversion is applied without looking at the
    // type.
    return value() * std::numbers::pi / 180;
}

void Joint::setValue(double newValue)
{
    layout()->setValue(newValue);
}

double Joint::upper() const
{
    return layout()->upper;
}

double Joint::lower() const
{
    return layout()->lower;
}

bool Joint::isActive() const
{
    return layout()->active;
}

vtl::rob::DirTemplate<double> Joint::axis() const
{
    // The direction is given in the joint's own frame; transformFor turns it into the mechanism
    // frame.
    return layout()->axis;
}

vtl::rob::PoseTemplate<double> Joint::zeroPose() const
{
    return layout()->getZeroPose();
}

Link* Joint::parentLink() const
{
    // Looked up by id on each call, null when the mechanism has no such link. Create refuses that
    // case, so joints in the list have a parent link.
    return mechanism->getLink(layout()->getVisParentId());
}

unsigned Joint::childLinkId() const
{
    return layout()->getChildLinkId();
}

vtl::rob::PoseTemplate<double> Joint::getTransform() const
{
    return transformFor(value());
}

// The motion is expressed in the mechanism frame and depends on currentPose, so joints above this
// one that were already applied have shifted its axis and origin.
vtl::rob::PoseTemplate<double> Joint::transformFor(double jointValue) const
{
    using namespace vtl::rob;
    const RotationTemplate<double> rotation = currentPose.rotation();
    const DirTemplate<double> direction = rotation * axis();
    if (isRevolute()) {
        const RotationTemplate<double> turn(jointValue * std::numbers::pi / 180, direction);
        // A turn about the axis line through the joint origin.
        const PosTemplate<double>& origin = currentPose.pos;
        // The offset keeps the origin in place. With the origin at (1, 0, 0) and 90 degrees about
        // z, the turn takes it to (0, 1, 0); the offset (1, -1, 0) brings it back to (1, 0, 0).
        return PoseTemplate<double>(origin - (turn * origin).toVec3(), OrientTemplate<double>(turn));
    }
    return PoseTemplate<double>(PosTemplate<double>(direction.x * jointValue, direction.y * jointValue,
                                                    direction.z * jointValue));
}

// ---------------------------------------------------------------------------

Link::Link(vtl::layout::Link* layoutLink, Mechanism* mechanism_)
    : Base(layoutLink)
    , mechanism(mechanism_)
{
}

Link::~Link() = default;

vtl::rob::PoseTemplate<double> Link::zeroPose() const
{
    return static_cast<vtl::layout::Link*>(object)->getZeroPose();
}

// ---------------------------------------------------------------------------

Mechanism::Mechanism(vtl::layout::Mechanism* layoutMechanism)
    : Base(layoutMechanism)
    , layoutMech(layoutMechanism)
{
    // Links come before joints because Joint::Create resolves both ends through getLink.
    for (vtl::layout::Link* link : layoutMech->links) {
        if (!link)
            throw std::invalid_argument("mechanism " + std::to_string(id()) + " lists no link object");
        linkList.push_back(std::make_unique<Link>(link, this));
    }
    for (vtl::layout::Joint* joint : layoutMech->joints)
        Joint::Create(joint, this);
    // Orders the list by index, which getRobJoint needs for its positions; joints with equal
    // indices keep their layout order, and getJoint finds the first of them.
    std::stable_sort(jointList.begin(), jointList.end(),
                     [](const auto& a, const auto& b) { return a->index() < b->index(); });
    // Must pass before the first recomputePoses, whose walk down the tree would not end on a loop.
    checkTree();

    // Applying the active values again, although the layout joints hold them already, brings the
    // joints they drive in line with the couplings.
    JointValues active;
    for (const auto& joint : jointList) {
        if (joint->isActive())
            active.emplace_back(joint->index(), joint->value());
    }
    changeJointValues(active);
    recomputePoses();
}

Mechanism::~Mechanism() = default;

void Mechanism::checkTree() const
{
    // Each link has one parent joint at most (checked by Joint::Create); a
    // walk towards the root longer than the joint count means a loop, which
    // would make the breadth-first pose update run forever.
    for (const auto& link : linkList) {
        const Link* current = link.get();
        std::size_t steps = 0;
        while (current && current->parent) {
            // A chain in a tree of two joints takes two steps at most. If two joints drive each
            // other's parent links, the third step exceeds the count and throws.
            if (++steps > jointList.size())
                throw std::runtime_error("the joints of mechanism " + std::to_string(id()) + " form a loop");
            current = current->parent->parentLink();
        }
    }
}

Link* Mechanism::getLink(unsigned linkId) const
{
    for (const auto& link : linkList) {
        if (link->id() == linkId)
            return link.get();
    }
    return nullptr;
}

Joint* Mechanism::getJoint(unsigned index) const
{
    for (const auto& joint : jointList) {
        if (joint->index() == index)
            return joint.get();
    }
    throw noSuchJoint(index);
}

bool Mechanism::hasJoint(unsigned jointObjectId) const
{
    return std::any_of(jointList.begin(), jointList.end(),
                       [jointObjectId](const auto& joint) { return joint->id() == jointObjectId; });
}

vtl::rob::PoseTemplate<double> Mechanism::getLinkPose(unsigned linkId) const
{
    const Link* link = getLink(linkId);
    if (!link)
        throw std::out_of_range("link " + std::to_string(linkId) + " is not part of mechanism " +
                                std::to_string(id()));
    // The lock guards the pose and not the lookup; the pose is copied out while it is held.
    const std::shared_lock lock(poseMutex);
    return link->currentPose;
}

vtl::rob::PoseTemplate<double> Mechanism::getJointPose(unsigned index) const
{
    const Joint* joint = getJoint(index);
    const std::shared_lock lock(poseMutex);
    return joint->currentPose;
}

double Mechanism::getJointValue(unsigned index) const
{
    const std::lock_guard lock(mutex);
    return getJoint(index)->value();
}

void Mechanism::jogJoint(unsigned index, double value)
{
    setJointValues({{index, value}});
}

void Mechanism::setJointValues(const JointValues& values)
{
    // A failed propagation (a coupling that names a missing joint) leaves the
    // poses and the notifications as they were.
    changeJointValues(values);
    updateAllLinksPose();
}

void Mechanism::changeJointValues(const JointValues& values)
{
    std::vector<std::string> failures;
    {
        const std::lock_guard lock(mutex);
        // A first pass that looks up every index, so an unknown one throws before any value has
        // changed.
        for (const auto& pair : values)
            getJoint(pair.first);
        for (const auto& [index, value] : values) {
            // A fresh set for each pair lets a later pair set a joint that an earlier one already
            // drove; the last value wins.
            std::set<unsigned> visited;
            updateJointValue(index, value, visited, failures);
        }
    }
    // Runs after the lock is released: `mutex` is not recursive, so a receiver that read a joint
    // value on this thread would otherwise deadlock.
    for (const std::string& failure : failures) {
        const std::string mechanism = layoutMech->getName() + " (" + std::to_string(id()) + ")";
        vtl::AppLogger::inst().error("Coupling of mechanism " + mechanism + ": " + failure);
        vtl::broker::SignalBroker::reportEvent("30005", mechanism, failure);
    }
}

// Follows the couplings breadth first from one joint. A value out of range ends the walk: joints
// set before it keep their new values, while that joint and those still queued keep their old
// ones.
void Mechanism::updateJointValue(unsigned index, double value, std::set<unsigned>& visited,
                                 std::vector<std::string>& failures)
{
    // First in, first out: the front is at `next`.
    std::vector<std::pair<unsigned, double>> queue;
    queue.emplace_back(index, value);
    visited.insert(index);
    const auto& dependencies = layoutMech->dependencies;
    for (std::size_t next = 0; next < queue.size(); ++next) {
        // A copy, not a reference: the emplace_back below may reallocate the queue, and v may be
        // snapped.
        auto [j, v] = queue[next];
        Joint* joint = getJoint(j);
        // A formula's degree-radian round trip lands a hair outside a limit
        // the lead meant exactly; only driven values get this slack.
        if (next > 0 && std::isfinite(v))
            v = snapToLimit(v, joint->lower(), joint->upper());
        // NaN passes both comparisons; a non-finite value is out of range.
        if (!std::isfinite(v) || v > joint->upper() || v < joint->lower())
            return;
        joint->setValue(v);
        if (dependencies.empty())
            return;
        for (const vtl::layout::JointDependency* dependency : dependencies) {
            // Joints are marked when queued, so each is set at most once per walk. Couplings that
            // run in a circle, 1 driving 2 and 2 driving 1, stop here, and the first coupling to
            // reach a joint decides its value.
            if (!dependency || visited.count(dependency->joint))
                continue;
            const auto& leads = dependency->leadJoints;
            if (std::find(leads.begin(), leads.end(), j) == leads.end())
                continue;
            double driven = 0;
            if (dependency->useFactor) {
                // The factor works on the stored values without unit conversion: factor -0.5 with
                // a revolute lead at 30 degrees gives -15.
                driven = dependency->factor * joint->value();
            } else {
                // Arguments follow the order of leadJoints, the first being a1. Leads other than j
                // enter with the value they hold at this moment.
                std::vector<double> arguments;
                arguments.reserve(leads.size());
                for (const unsigned lead : leads) {
                    const Joint* leadJoint = getJoint(lead);
                    arguments.push_back(leadJoint->isRevolute() ? leadJoint->value() * std::numbers::pi / 180
                                                                : leadJoint->value());
                }
                try {
                    driven = CalculateFormula(dependency->formula, arguments);
                } catch (const std::runtime_error& error) {
                    // The driven joint keeps its value, and nothing it
                    // drives moves either.
                    failures.push_back("joint " + std::to_string(dependency->joint) + ": " + error.what());
                    continue;
                }
                // Formulas work in radians for revolute joints, values are kept in degrees: a lead
                // at 90 enters as pi/2, the formula 2*a1 gives pi, and the driven joint gets 180.
                if (getJoint(dependency->joint)->isRevolute())
                    driven = driven * 180 / std::numbers::pi;
            }
            queue.emplace_back(dependency->joint, driven);
            visited.insert(dependency->joint);
        }
    }
}

double Mechanism::snapToLimit(double value, double lower, double upper)
{
    // The tolerance grows with the limit but is never below 1e-9. At a limit of 180 it is 1.8e-7,
    // so 180.0000001 becomes 180, while 180.001 is returned unchanged and fails the range check.
    const auto near = [](double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); };
    if (value > upper && near(value, upper))
        return upper;
    if (value < lower && near(value, lower))
        return lower;
    return value;
}

double Mechanism::CalculateFormula(const std::string& formula, const std::vector<double>& values)
{
    return EvaluateCouplingFormula(formula, values);
}

void Mechanism::updateAllLinksPose()
{
    recomputePoses();
    announce();
}

void Mechanism::announce() const
{
    vtl::broker::SignalBroker::updateMechanismPose(id());
    vtl::broker::SignalBroker::jointValueChanged(id());
}

void Mechanism::recomputePoses()
{
    const std::unique_lock poseLock(poseMutex);
    std::vector<double> values;
    values.reserve(jointList.size());
    {
        // Takes `mutex` inside the pose lock, and just long enough to copy the values. Code that
        // took the two in the opposite order could deadlock with this.
        const std::lock_guard valueLock(mutex);
        for (const auto& joint : jointList)
            values.push_back(joint->value());
    }
    // Motions multiply onto the current poses, so each run starts from the zero poses; without the
    // reset, earlier motions would add up.
    for (const auto& link : linkList)
        link->currentPose = link->zeroPose();
    for (const auto& joint : jointList)
        joint->currentPose = joint->zeroPose();
    // Later joints are moved by the earlier ones before their own transform
    // is taken, so the order of a tree does not matter.
    for (std::size_t i = 0; i < jointList.size(); ++i) {
        if (std::abs(values[i]) > ZeroTolerance)
            moveBelow(*jointList[i], jointList[i]->transformFor(values[i]));
    }
}

void Mechanism::updateLinkPose(unsigned jointIndex, const vtl::rob::PoseTemplate<double>& motion)
{
    moveBelow(*getJoint(jointIndex), motion);
}

void Mechanism::moveBelow(const Joint& joint, const vtl::rob::PoseTemplate<double>& motion)
{
    if (!joint.childLink)
        return;
    // Breadth first; the front of the queue is at `next`.
    std::vector<Link*> queue{joint.childLink};
    for (std::size_t next = 0; next < queue.size(); ++next) {
        Link* link = queue[next];
        // Multiplied from the left because the motion is given in the mechanism frame, not in the
        // link's own.
        link->currentPose = motion * link->currentPose;
        for (Joint* child : link->children) {
            child->currentPose = motion * child->currentPose;
            if (child->childLink)
                queue.push_back(child->childLink);
        }
    }
}

// ---------------------------------------------------------------------------

Manipulator::Manipulator(vtl::layout::Mechanism* layoutMechanism)
    : Mechanism(layoutMechanism)
{
}

Manipulator::~Manipulator() = default;

vtl::rob::RobJointA Manipulator::getRobJoint() const
{
    vtl::rob::RobJointA result;
    // Held across the loop so that the six values belong to one state. getJointValue would lock
    // the same mutex again, hence the direct read.
    const std::lock_guard lock(mutex);
    for (unsigned position = 0; position < 6; ++position) {
        const double value = position < joints().size() ? joints()[position]->value() : 0.0;
        result.setJointValue(position + 1, value);
    }
    return result;
}

void Manipulator::setRobJoint(const vtl::rob::RobJointA& values)
{
    JointValues pairs;
    // A model without one of the indices 1 to 6 makes setJointValues throw before any axis moves.
    for (unsigned axis = 1; axis <= 6; ++axis)
        pairs.emplace_back(axis, values.getJointValue(axis));
    setJointValues(pairs);
}

vtl::rob::PoseTemplate<double> Manipulator::getWristWorldPose() const
{
    const auto* manipulator = dynamic_cast<const vtl::layout::Manipulator*>(layoutMechanism());
    if (!manipulator || !manipulator->getWrist())
        throw std::logic_error("mechanism " + std::to_string(id()) + " has no wrist");
    const vtl::layout::Wrist* wrist = manipulator->getWrist();
    const vtl::rob::PoseTemplate<double> world = GetWorldPose(id());
    // Read from right to left: the wrist's pose on its parent link, that link's current pose in
    // the mechanism, then the mechanism's place in the world.
    return world * getLinkPose(wrist->getParentLink()->getId()) * wrist->getPose();
}

Tool::Tool(vtl::layout::Mechanism* layoutMechanism)
    : Mechanism(layoutMechanism)
{
}

Tool::~Tool() = default;

Device::Device(vtl::layout::Mechanism* layoutMechanism)
    : Mechanism(layoutMechanism)
{
}

Device::~Device() = default;

vtl::rob::PoseTemplate<double> Device::getDeviceFrameWorldPose(const vtl::layout::DeviceFrame* frame) const
{
    if (!frame)
        throw std::invalid_argument("no device frame");
    const vtl::rob::PoseTemplate<double> world = GetWorldPose(id());
    // The same chain as for the wrist, so the frame follows its link as the device's joints move.
    return world * getLinkPose(frame->getParentLink()->getId()) * frame->getPose();
}

} // namespace vtl::physics
