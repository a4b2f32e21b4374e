/*
 * Attaches a child object to a parent object when the Execute input receives a non-zero value,
 * then raises Executed. Property texts are parsed into typed members, one at a time in
 * setPropertyValue or all together in readPropertyValues, and the signal handlers work from those
 * members. handleInputSignal computes the pose and posts the attach to the GUI thread, while
 * setStaticInputSignal invokes the attach action and looks at the outcome directly. Queued
 * children are recorded in one Pending() set shared by all attachers.
 */
#include "plugins/smart/component/Attacher.h"

#include "plugins/smart/component/Declare.h"
#include "plugins/smart/component/GuiQueue.h"

#include "common/AppLogger.h"
#include "esys/ActionManager.h"
#include "layout/AttachableNode.h"
#include "layout/AttachmentManager.h"
#include "physics/World.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"
#include "sdk/SdkMetaTypes.h"
#include "smartcomp/ValueText.h"

#include <QVariant>

#include <stdexcept>

namespace plugin::smart {

namespace {

using Pose = vtl::rob::PoseTemplate<double>;
using vtl::layout::AttachmentManager;

// Qt finds a translation by context and text, so this has to equal the context spelled out in each
// QT_TRANSLATE_NOOP below.
const char* const kAttacherContext = Attacher::ClassName;

// Answers false for ids that are not registered or not attachable, so callers need no handling of
// their own for out_of_range from the source check.
bool attachable(unsigned childId, unsigned parentId)
{
    if (!sdf::SdfManager::ExistsAs(childId) || !sdf::SdfManager::ExistsAs(parentId))
        return false;
    try {
        if (!AttachmentManager::inst()->canSourceBeAttached(childId))
            return false;
    } catch (const std::out_of_range&) {
        return false;
    }
    return vtl::layout::AttachableNode::CheckAttachable(childId, parentId);
}

} // namespace

Attacher::Attacher(std::shared_ptr<sdf::Element> element)
    : SmartComponent(std::move(element), sdf::ObjectType::Attacher)
{
}

// A single set for the whole class, created on first use, so two attachers cannot both queue the
// same child.
PendingObjects& Attacher::Pending()
{
    static PendingObjects pending;
    return pending;
}

// The numbers given here are the ones the switches, readPropertyValues and the signal handlers
// use; changing one means changing it there too.
void Attacher::Declare(vtl::smartcomp::SmartComponent* component)
{
    using vtl::rob::OrientTemplate;
    using vtl::rob::Vec3Template;
    declareProperty(component, 1, "Parent", "ObjectId", 0u, true, false)
        ->setDescription(Translated(kAttacherContext, QT_TRANSLATE_NOOP("plugin::smart::Attacher", "Attachment parent")));
    declareProperty(component, 2, "Child", "ObjectId", 0u, true, false)
        ->setDescription(Translated(kAttacherContext, QT_TRANSLATE_NOOP("plugin::smart::Attacher", "Attachment child")));
    declareProperty(component, 3, "Mount", "Bool", true, true, false)
        ->setDescription(Translated(kAttacherContext, QT_TRANSLATE_NOOP("plugin::smart::Attacher",
                                                               "Set to true to move the child to the parent's frame")));
    declareProperty(component, 4, "Offset", "Vector3", Vec3Template<double>(0, 0, 0), true, false)
        ->setDescription(Translated(
            kAttacherContext, QT_TRANSLATE_NOOP("plugin::smart::Attacher",
                                       "If mount is true, specify the mount position in the parent's frame")));
    declareProperty(component, 5, "Orientation", "Orient", OrientTemplate<double>(1, 0, 0, 0), true, false)
        ->setDescription(Translated(
            kAttacherContext, QT_TRANSLATE_NOOP("plugin::smart::Attacher",
                                       "If mount is true, specify the mount orientation in the parent's frame")));
    declareSignal(component, 11, "Execute", "DigitalInput", 0, true, true)
        ->setDescription(
            Translated(kAttacherContext, QT_TRANSLATE_NOOP("plugin::smart::Attacher", "Set to high (1) to create the attachment")));
    declareSignal(component, 12, "Executed", "DigitalOutput", 0, true, false)
        ->setDescription(Translated(
            kAttacherContext, QT_TRANSLATE_NOOP("plugin::smart::Attacher", "Output an impulse when the operation is completed")));
}

// The std::any holds exactly the type of the member, so a reader has to cast to that type.
std::any Attacher::getPropertyValueImpl(unsigned id)
{
    switch (id) {
    case 1: return parentId;
    case 2: return childId;
    case 3: return mount;
    case 4: return offset;
    case 5: return orientation;
    default: throw std::logic_error("unknown property id");
    }
}

void Attacher::setPropertyValue(unsigned id, const std::string& text)
{
    if (!shouldSetProperty(id, text))
        return;
    // The base class stores the text first; the member is then parsed from the stored text rather
    // than from the argument, so the two agree.
    SmartComponent::setPropertyValue(id, text);
    // Marks this property as being set until the function returns, on every path out.
    const vtl::smartcomp::SetRecordGuard record(propertiesBeingSet, id);
    const std::string& stored = getProperty(id)->value();
    switch (id) {
    case 1: parentId = vtl::smartcomp::parseObjectId(stored); break;
    case 2: childId = vtl::smartcomp::parseObjectId(stored); break;
    case 3: mount = StoredBool(*this, 3); break;
    case 4: getPropertyXYZ(4, offset); break;
    case 5: orientation = ParseOrientText(stored); break;
    default: break;
    }
}

// Refreshes all five members from the stored texts without going through setPropertyValue, so
// nothing is stored again.
void Attacher::readPropertyValues()
{
    parentId = vtl::smartcomp::parseObjectId(getProperty(1)->value());
    childId = vtl::smartcomp::parseObjectId(getProperty(2)->value());
    mount = ParseBoolText(getProperty(3)->value());
    getPropertyXYZ(4, offset);
    orientation = ParseOrientText(getProperty(5)->value());
}

// Joins Offset and Orientation into one pose, expressed in the parent's frame.
Pose Attacher::mountPose() const
{
    return Pose(vtl::rob::PosTemplate<double>(offset.x, offset.y, offset.z), orientation);
}

// Pending edits are keyed by child, so a child already in the queue is refused whichever parent it
// is meant for.
bool Attacher::canAttach() const
{
    return !Pending().contains(childId) && attachable(childId, parentId);
}

void Attacher::handleInputSignal(unsigned id, int value, std::int64_t time)
{
    // Going back to 0 does nothing. A request that cannot be met leaves before
    // beginSetSignalValue, so neither the input nor Executed is set.
    if (value == 0 || checkSignalIsSet(id, value) || !canAttach())
        return;
    beginSetSignalValue(id, value);
    const vtl::smartcomp::SetRecordGuard record(signalsBeingSet, id);
    // The pose is taken now, where the kinematic world lives; the station
    // objects change on the GUI thread, which checks again first.
    const Pose pose = vtl::physics::CalculateAttachPose(childId, parentId, !mount, mountPose());
    // The posted function runs later, so it captures copies instead of this: property changes made
    // meanwhile do not alter the queued attach, and it does not depend on this component still
    // existing.
    const unsigned child = childId;
    const unsigned parent = parentId;
    const std::string name = getName();
    const bool posted = PostPendingEdit(Pending(), child, "Attaching object " + std::to_string(child), [child, parent, pose, name] {
        if (!attachable(child, parent)) {
            vtl::AppLogger::inst().warn("Attacher '" + name + "': object " + std::to_string(child) +
                                        " can no longer be attached to object " + std::to_string(parent) +
                                        "; skipped");
            return;
        }
        AttachmentManager::inst()->attach(child, parent, pose);
    });
    // Executed is raised once the edit has been queued, without waiting for the GUI thread to run
    // it; if posting is refused it stays as it was.
    if (posted)
        handleOutputSignal(12, 1, time);
}

void Attacher::setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value)
{
    if (IntOf(value) == 0 || checkSignalIsSet(id, value) || !canAttach())
        return;
    beginSetSignalValue(id, value);
    const vtl::smartcomp::SetRecordGuard record(signalsBeingSet, id);
    // Mount is passed inverted here, as in the pose calculation above: a true Mount gives false.
    // The outcome is checked right after the call, so the action has to finish before it returns.
    vtl::ActionManager::inst()->invokeAction(
        QStringLiteral("vtl.attach"),
        {childId, parentId, !mount, false, QVariant::fromValue<vtl::rob::Pose>(mountPose())});
    // A refused or failed attach is no completed operation.
    if (!AttachmentManager::inst()->isAttached(childId)) {
        vtl::AppLogger::inst().warn("Attacher '" + getName() + "': object " + std::to_string(childId) +
                                    " was not attached");
        return;
    }
    setStaticOutputSignal(12, 1);
}

// Nothing to do per step, since the work is driven by the Execute signal.
void Attacher::execute(std::int64_t) {}

bool Attacher::isObjectUsed(unsigned objectId) const
{
    return objectId == parentId || objectId == childId;
}

// Movable kinds fit both Parent and Child. The kinds listed in the switch fit property 1 only, so
// a link can be a parent but not a child; null and other kinds are refused.
bool Attacher::checkPropertyObjectType(unsigned propertyId, sdf::SdfObject* object) const
{
    if (!object)
        return false;
    if (IsMovableKind(object->getType()))
        return true;
    switch (object->getType()) {
    case sdf::ObjectType::Link:
    case sdf::ObjectType::Manipulator:
    case sdf::ObjectType::ToolFrame:
    case sdf::ObjectType::DeviceFrame:
    case sdf::ObjectType::Wrist: return propertyId == 1;
    default: return false;
    }
}

// Converts a world point into the frame of the parent named in values, not the one in parentId.
// With an unrotated parent at (100, 0, 0), the point (150, 20, 0) becomes (50, 20, 0). Without a
// posed parent the point comes back unchanged.
vtl::rob::Vec3Template<double> Attacher::getDisplayVec3(unsigned, const std::unordered_map<unsigned, std::string>& values,
                                                        float x, float y, float z)
{
    const vtl::rob::Vec3Template<double> point(x, y, z);
    const auto parent = PosedObjectIn(values, 1);
    if (!parent)
        return point;
    const Pose local = vtl::physics::GetWorldPose(*parent).inverse() *
                       Pose(vtl::rob::PosTemplate<double>(point.x, point.y, point.z), vtl::rob::OrientTemplate<double>());
    return {local.pos.x, local.pos.y, local.pos.z};
}

} // namespace plugin::smart
