/*
 * Keeps kinematic models by mechanism id and works out or sets the world poses of station objects.
 * Load, CreateMechanism and RemoveMechanism change the shared map; the joint and link calls look a
 * model up there and forward to it. GetWorldPose climbs from an object through its parents by a
 * rule chosen from the object's type, and SetWorldPose stores a pose relative to the parent. A
 * mechanism's model must be registered before its links, wrist or device frames can be resolved.
 * One mutex guards the map, a per-thread id list the climb.
 */
#include "physics/World.h"

#include "broker/SignalBroker.h"
#include "controller/ControllerInterface.h"
#include "layout/Attachment.h"
#include "layout/AttachmentManager.h"
#include "layout/Device.h"
#include "layout/DeviceFrame.h"
#include "layout/Layout.h"
#include "layout/Link.h"
#include "layout/Manipulator.h"
#include "layout/Mechanism.h"
#include "layout/Tool.h"
#include "layout/Wrist.h"
#include "rob/ToolData.h"
#include "rob/WObjData.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace vtl::physics {

using Pose = vtl::rob::PoseTemplate<double>;

World::World()
    : mechanisms(std::make_unique<std::unordered_map<unsigned, Mechanism*>>())
{
}

// The map does not own the models: only RemoveMechanism deletes one.
World::~World() = default;

World* World::inst()
{
    static World world;
    return &world;
}

Mechanism* World::AddMechanism(unsigned id, Mechanism* mechanism)
{
    World* world = inst();
    const std::unique_lock lock(world->mutex);
    world->mechanisms->try_emplace(id, mechanism);
    return mechanism;
}

Mechanism* World::GetMechanism(unsigned id)
{
    World* world = inst();
    const std::shared_lock lock(world->mutex);
    const auto found = world->mechanisms->find(id);
    if (found == world->mechanisms->end())
        throw std::out_of_range("object " + std::to_string(id) +
                                " has no kinematic model: it is no mechanism, or its model could not be built");
    return found->second;
}

bool World::HasMechanism(unsigned id)
{
    World* world = inst();
    const std::shared_lock lock(world->mutex);
    return world->mechanisms->count(id) != 0;
}

// Stores a fully built model and announces it; a model for an id that has one
// already is not stored (the caller's pointer keeps and frees it).
bool RegisterMechanism(unsigned id, std::unique_ptr<Mechanism>& mechanism)
{
    World* world = World::inst();
    {
        const std::unique_lock lock(world->mutex);
        // The smart pointer still owns the model here, so an insertion that is refused or throws
        // leaks nothing; ownership is given up only after success.
        if (!world->mechanisms->try_emplace(id, mechanism.get()).second)
            return false;
    }
    Mechanism* stored = mechanism.release();
    // Runs after the lock's scope has ended: std::shared_mutex is not recursive, so a registry
    // lookup made from announce() on this thread must not meet a lock still held here.
    stored->announce();
    return true;
}

namespace {

template <typename Model>
void build(vtl::layout::Mechanism* layoutMechanism)
{
    // Checked first: a model built for a registered id would never be stored.
    if (World::HasMechanism(layoutMechanism->getId()))
        return;
    std::unique_ptr<Mechanism> model = std::make_unique<Model>(layoutMechanism);
    // Another thread may register the same id between the check above and this call; the insertion
    // then fails and the local pointer deletes the surplus model.
    RegisterMechanism(layoutMechanism->getId(), model);
}

Mechanism* mechanismOf(unsigned id)
{
    return World::GetMechanism(id);
}

template <typename T>
T* requireObject(unsigned id, const char* what)
{
    T* object = sdf::SdfManager::Get<T>(id);
    if (!object)
        throw std::invalid_argument("object " + std::to_string(id) + " is no " + what);
    return object;
}

sdf::SdfNode* requireNode(unsigned id)
{
    sdf::SdfNode* node = sdf::SdfManager::Get<sdf::SdfNode>(id);
    if (!node)
        throw std::invalid_argument("object " + std::to_string(id) + " has no pose");
    return node;
}

// The ids whose world pose this thread is computing, innermost last. A
// repeated id is a loop of visual parents (possibly through wrists, device
// frames and links), which would otherwise recurse without end.
thread_local std::vector<unsigned> resolving;

// Keeps an id on the list for the length of one GetWorldPose call. If 7 hangs under 9 and 9 under
// 7, the list grows to 7, 9 and the second 7 throws before it is pushed; the destructor of a
// half-built guard does not run, so unwinding pops just 9 and 7. A copy would pop an id it never
// pushed, hence no copying.
class Resolving
{
public:
    explicit Resolving(unsigned id)
    {
        if (std::find(resolving.begin(), resolving.end(), id) != resolving.end())
            throw std::runtime_error("the visual parents of object " + std::to_string(id) + " form a loop");
        resolving.push_back(id);
    }
    ~Resolving() { resolving.pop_back(); }
    Resolving(const Resolving&) = delete;
    Resolving& operator=(const Resolving&) = delete;
};

vtl::task::MoveInst* moveOf(const vtl::task::RobTargetDataItem* target)
{
    auto* move = requireObject<vtl::task::MoveInst>(target->getInstructionId(), "move instruction");
    // The callers use the move's work object as the target's reference frame, so a move without
    // one is refused here.
    if (!move->getWObjItem())
        throw std::invalid_argument("move " + std::to_string(move->getId()) + " has no work object");
    return move;
}

// The world pose of the frame in which a visual parent places its children.
// Task data hang under the task's controller, whose frame is its task frame,
// also when the controller is no station node; data hung under the task itself
// sit in its controller's task frame too (the world without a controller).
Pose worldPoseOfParent(unsigned parentId)
{
    if (parentId == 0)
        return Pose();
    // A parent that is a node skips this block and is resolved under the loop guard. A non-node
    // that is neither controller nor task falls through too, and GetWorldPose throws out_of_range
    // if its id is not registered.
    if (!sdf::SdfManager::Get<sdf::SdfNode>(parentId)) {
        if (const auto* controller = sdf::SdfManager::Get<vtl::ControllerInterface>(parentId))
            return controller->getTaskFramePose();
        if (const auto* task = sdf::SdfManager::Get<vtl::task::Task>(parentId))
            return worldPoseOfParent(task->getControllerId());
    }
    return GetWorldPose(parentId);
}

Pose worldPoseOfParent(const sdf::SdfNode* node)
{
    return worldPoseOfParent(node->getVisParentId());
}

// Called only from GetWorldPose, which has put the id on the list. Steps to another node go back
// through GetWorldPose, never straight to this function, so that a loop is noticed.
Pose worldPoseOf(unsigned id)
{
    sdf::SdfObject* object = sdf::SdfManager::Get(id);
    if (!object)
        throw std::out_of_range("object " + std::to_string(id) + " is not registered");
    switch (object->getType()) {
    case sdf::ObjectType::Link: {
        auto* link = requireObject<vtl::layout::Link>(id, "link");
        // The link pose comes from the kinematic model, not from the node's own pose, and is
        // relative to the mechanism, hence the product below.
        const Mechanism* mechanism = mechanismOf(link->getVisParentId());
        return GetWorldPose(mechanism->id()) * mechanism->getLinkPose(id);
    }
    case sdf::ObjectType::WObjDataItem: {
        auto* item = requireObject<vtl::task::WObjDataItem>(id, "work object");
        const vtl::rob::WObjData data = item->getWobjDataAsIs();
        const Pose parent = worldPoseOfParent(item);
        // uframe counts only while ufprog is set; otherwise the work object coincides with its
        // parent's frame.
        return data.ufprog ? parent * data.uframe : parent;
    }
    case sdf::ObjectType::ToolDataItem: {
        sdf::SdfNode* item = requireNode(id);
        const auto data = item->getElement()->as<vtl::rob::ToolData>("value");
        return worldPoseOfParent(item) * data.tframe;
    }
    case sdf::ObjectType::RobTargetDataItem: {
        auto* target = requireObject<vtl::task::RobTargetDataItem>(id, "robot target");
        return GetWorldPose(moveOf(target)->getWObjItemId()) * target->getPose();
    }
    case sdf::ObjectType::DeviceFrame: {
        auto* frame = requireObject<vtl::layout::DeviceFrame>(id, "device frame");
        auto* device = dynamic_cast<Device*>(mechanismOf(frame->getDeviceId()));
        if (!device)
            throw std::invalid_argument("mechanism " + std::to_string(frame->getDeviceId()) + " is no device");
        return device->getDeviceFrameWorldPose(frame);
    }
    case sdf::ObjectType::Wrist: {
        auto* wrist = requireObject<vtl::layout::Wrist>(id, "wrist");
        if (!wrist->getManipulator())
            throw std::invalid_argument("wrist " + std::to_string(id) + " has no manipulator");
        return GetWristWorldPose(wrist->getManipulator()->getId());
    }
    default: {
        sdf::SdfNode* node = requireNode(id);
        // Parent on the left, own pose on the right: without rotation, a parent at x = 100 and a
        // node at x = 30 give x = 130. The order matters once the parent is turned.
        return node->getVisParentId() != 0 ? worldPoseOfParent(node) * node->getPose() : node->getPose();
    }
    }
}

Manipulator* requireManipulator(unsigned mechanismId)
{
    auto* manipulator = dynamic_cast<Manipulator*>(mechanismOf(mechanismId));
    if (!manipulator)
        throw std::invalid_argument("mechanism " + std::to_string(mechanismId) + " is no manipulator");
    return manipulator;
}

} // namespace

// An exception from a model's constructor ends the call at once; the models registered before it
// stay, and a repeated call skips them.
void Load()
{
    vtl::layout::Layout* layout = vtl::layout::Layout::inst();
    for (vtl::layout::Manipulator* manipulator : layout->manipulators())
        build<Manipulator>(manipulator);
    for (vtl::layout::Tool* tool : layout->tools())
        build<Tool>(tool);
    for (vtl::layout::Device* device : layout->devices())
        build<Device>(device);
}

void CreateMechanism(vtl::layout::Mechanism* mechanism)
{
    if (!mechanism)
        throw std::invalid_argument("no mechanism");
    if (mechanism->isType(sdf::ObjectType::Manipulator))
        build<Manipulator>(mechanism);
    else if (mechanism->isType(sdf::ObjectType::Tool))
        build<Tool>(mechanism);
    else if (mechanism->isType(sdf::ObjectType::Device))
        build<Device>(mechanism);
}

void RemoveMechanism(unsigned id)
{
    World* world = World::inst();
    Mechanism* mechanism = nullptr;
    {
        const std::unique_lock lock(world->mutex);
        const auto found = world->mechanisms->find(id);
        if (found == world->mechanisms->end())
            throw std::out_of_range("no mechanism model " + std::to_string(id));
        mechanism = found->second;
        world->mechanisms->erase(found);
    }
    // The entry is gone before the model is destroyed, so no new lookup can return it, and the
    // destructor runs without the lock held.
    delete mechanism;
}

Pose GetLinkPose(unsigned mechanismId, unsigned linkId)
{
    return mechanismOf(mechanismId)->getLinkPose(linkId);
}

Pose GetJointPose(unsigned mechanismId, unsigned jointIndex)
{
    return mechanismOf(mechanismId)->getJointPose(jointIndex);
}

Pose GetWristWorldPose(unsigned mechanismId)
{
    if (auto* manipulator = dynamic_cast<Manipulator*>(mechanismOf(mechanismId)))
        return manipulator->getWristWorldPose();
    return Pose();
}

Pose GetWorldPose(unsigned id)
{
    if (id == 0)
        return Pose();
    const Resolving guard(id);
    return worldPoseOf(id);
}

// The product world.leftInverseProduct(parent) is the pose which, with the parent on its left,
// gives world again: for a parent at x = 100 and a wanted x = 130, without rotation, 30 is stored.
// The parent is resolved before anything is written, so an exception from there leaves the object
// unchanged.
void SetWorldPose(unsigned id, const Pose& world)
{
    sdf::SdfObject* object = sdf::SdfManager::Get(id);
    if (!object)
        throw std::out_of_range("object " + std::to_string(id) + " is not registered");
    switch (object->getType()) {
    case sdf::ObjectType::WObjDataItem: {
        auto* item = requireObject<vtl::task::WObjDataItem>(id, "work object");
        vtl::rob::WObjData data = item->getWobjDataAsIs();
        data.uframe = world.leftInverseProduct(worldPoseOfParent(item));
        item->updateData(data);
        break;
    }
    case sdf::ObjectType::ToolDataItem: {
        sdf::SdfNode* item = requireNode(id);
        const auto& element = item->getElement();
        auto data = element->as<vtl::rob::ToolData>("value");
        data.tframe = world.leftInverseProduct(worldPoseOfParent(item));
        // The value written back is a copy in which only tframe has changed, so the other fields
        // keep what was read. The signal comes after the write.
        element->set("value", data);
        vtl::broker::SignalBroker::updateToolData(id);
        break;
    }
    case sdf::ObjectType::RobTargetDataItem: {
        auto* target = requireObject<vtl::task::RobTargetDataItem>(id, "robot target");
        target->setPose(world.leftInverseProduct(GetWorldPose(moveOf(target)->getWObjItemId())));
        vtl::broker::SignalBroker::updateTarget(id);
        break;
    }
    default: {
        sdf::SdfNode* node = requireNode(id);
        const Pose relative = world.leftInverseProduct(worldPoseOfParent(node));
        node->setPose(relative);
        vtl::broker::SignalBroker::setVisualPose(id, relative);
        break;
    }
    }
    // This signal carries the world pose, whereas setVisualPose got the one relative to the
    // parent.
    if (object->isType(sdf::ObjectType::Device))
        vtl::broker::SignalBroker::updateExternalAxisBaseFrames(id, world);
}

Pose GetDetachedWorldPose(unsigned id)
{
    const vtl::layout::Attachment* attachment = vtl::layout::AttachmentManager::inst()->getAttachmentBySource(id);
    const unsigned sourceId = attachment->getSourceId();
    // The result is relative to the object parent, not to the visual parent that GetWorldPose
    // climbs: without rotation, a source at x = 500 and an object parent at x = 200 give 300.
    const unsigned parentId = sdf::SdfManager::Get(sourceId)->getObjParentId();
    if (parentId != 0)
        return GetWorldPose(sourceId).leftInverseProduct(GetWorldPose(parentId));
    return GetWorldPose(sourceId);
}

Pose CalculateAttachPose(unsigned sourceId, unsigned targetId, bool keep, const Pose& pose)
{
    // Both poses are resolved before keep is looked at, so an id that cannot be resolved throws
    // even when the given pose would be returned.
    const Pose target = GetWorldPose(targetId);
    const Pose source = GetWorldPose(sourceId);
    return keep ? source.leftInverseProduct(target) : pose;
}

void JogJoint(unsigned mechanismId, unsigned jointIndex, double value)
{
    mechanismOf(mechanismId)->jogJoint(jointIndex, value);
}

double GetJointValue(unsigned mechanismId, unsigned jointIndex)
{
    return mechanismOf(mechanismId)->getJointValue(jointIndex);
}

void SetJointValues(unsigned mechanismId, const Mechanism::JointValues& values)
{
    mechanismOf(mechanismId)->setJointValues(values);
}

void SetRobJoint(unsigned mechanismId, const vtl::rob::RobJointA& values)
{
    requireManipulator(mechanismId)->setRobJoint(values);
}

vtl::rob::RobJointA GetRobJoint(unsigned mechanismId)
{
    return requireManipulator(mechanismId)->getRobJoint();
}

void AddJointCommand(const vtl::rob::JointCommand& command)
{
    // The robot goes first: an id that names no manipulator throws before any external axis has
    // moved.
    SetRobJoint(command.manipulatorId, command.robJoint);
    // A count above MaxExternalAxes is cut to it, which bounds the index in the loop; a count of 0
    // moves the robot alone.
    const unsigned count = std::min(command.externalAxisCount, vtl::rob::JointCommand::MaxExternalAxes);
    for (unsigned i = 0; i < count; ++i) {
        const auto& axis = command.externalAxes[i];
        JogJoint(axis.mechanismId, axis.jointIndex, axis.value);
    }
}

} // namespace vtl::physics
