/*
 * Turns a rise of Execute into a "vtl.detach" action on the child. During a run handleInputSignal
 * fixes the pose at once and queues the action with PostPendingEdit; at design time
 * setStaticInputSignal invokes it directly and then looks whether it worked. Both ask canDetach
 * first. The set returned by Pending is shared by the detachers, so two of them cannot queue the
 * same child at the same time.
 */
#include "plugins/smart/component/Detacher.h"

#include "plugins/smart/component/Declare.h"
#include "plugins/smart/component/GuiQueue.h"

#include "common/AppLogger.h"
#include "esys/ActionManager.h"
#include "layout/AttachmentManager.h"
#include "physics/World.h"
#include "sdformat/SdfManager.h"
#include "sdk/SdkMetaTypes.h"
#include "smartcomp/ValueText.h"

#include <QVariant>

#include <stdexcept>

namespace plugin::smart {

namespace {

using Pose = vtl::rob::PoseTemplate<double>;
using vtl::layout::AttachmentManager;

const char* const kDetacherContext = Detacher::ClassName;

// Leaves the pending set out on purpose: the queued edit calls this while its own child is still
// pending, and canDetach would refuse it there.
bool detachable(unsigned childId)
{
    return sdf::SdfManager::ExistsAs(childId) && AttachmentManager::inst()->canDetach(childId);
}

} // namespace

Detacher::Detacher(std::shared_ptr<sdf::Element> element)
    : SmartComponent(std::move(element), sdf::ObjectType::Detacher)
{
}

// One set for the whole class. As a function-local static it is created once even when threads
// race for it, and it outlives the queued edits that hold a reference to it.
PendingObjects& Detacher::Pending()
{
    static PendingObjects pending;
    return pending;
}

void Detacher::Declare(vtl::smartcomp::SmartComponent* component)
{
    declareProperty(component, 1, "Child", "ObjectId", 0u, true, false)
        ->setDescription(Translated(kDetacherContext, QT_TRANSLATE_NOOP("plugin::smart::Detacher", "The attached object")));
    declareProperty(component, 2, "KeepPosition", "Bool", false, true, false)
        ->setDescription(Translated(
            kDetacherContext, QT_TRANSLATE_NOOP("plugin::smart::Detacher",
                                       "If false, the attached object is returned to the original position")));
    declareSignal(component, 11, "Execute", "DigitalInput", 0, true, true)
        ->setDescription(
            Translated(kDetacherContext, QT_TRANSLATE_NOOP("plugin::smart::Detacher", "Set to high (1) to remove the attachment")));
    declareSignal(component, 12, "Executed", "DigitalOutput", 0, true, false)
        ->setDescription(Translated(
            kDetacherContext, QT_TRANSLATE_NOOP("plugin::smart::Detacher", "Output an impulse when the operation is completed")));
}

std::any Detacher::getPropertyValueImpl(unsigned id)
{
    switch (id) {
    case 1: return childId;
    case 2: return keepPosition;
    default: throw std::logic_error("unknown property id");
    }
}

void Detacher::setPropertyValue(unsigned id, const std::string& text)
{
    if (!shouldSetProperty(id, text))
        return;
    // The text must be stored before the flag is taken, because StoredBool reads it back from the
    // property's element.
    SmartComponent::setPropertyValue(id, text);
    const vtl::smartcomp::SetRecordGuard record(propertiesBeingSet, id);
    if (id == 1)
        childId = vtl::smartcomp::parseObjectId(text);
    else if (id == 2)
        keepPosition = StoredBool(*this, 2);
}

// Fills the members straight from the stored elements; nothing is written back and no signal is
// raised.
void Detacher::readPropertyValues()
{
    childId = getProperty(1)->getElement()->asUInt("value");
    keepPosition = getProperty(2)->getElement()->asBool("value");
}

bool Detacher::canDetach() const
{
    // A child whose detach is still queued counts as not detachable, so a second rise before the
    // edit has run neither posts again nor pulses "Executed".
    return !Pending().contains(childId) && detachable(childId);
}

void Detacher::handleInputSignal(unsigned id, int value, std::int64_t time)
{
    if (value == 0 || checkSignalIsSet(id, value) || !canDetach())
        return;
    beginSetSignalValue(id, value);
    const vtl::smartcomp::SetRecordGuard record(signalsBeingSet, id);
    // Where the child is now, expressed in its object parent's frame; the
    // identity puts it back at its stored pose.
    const Pose pose = keepPosition ? vtl::physics::GetDetachedWorldPose(childId) : Pose();
    // Copies for the queued edit, which must not reach back into this component: by the time it
    // runs, Child or KeepPosition may have changed or the component may be gone.
    const unsigned child = childId;
    const bool keep = keepPosition;
    const std::string name = getName();
    const bool posted = PostPendingEdit(Pending(), child, "Detaching object " + std::to_string(child), [child, keep, pose, name] {
        // Checked again because the child may have been deleted or detached while the edit was
        // waiting. Returning early still ends the pending state, which PostPendingEdit clears on
        // every way out.
        if (!detachable(child)) {
            vtl::AppLogger::inst().warn("Detacher '" + name + "': object " + std::to_string(child) +
                                        " is no longer attached; skipped");
            return;
        }
        vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.detach"),
                                                 {child, keep, QVariant::fromValue<vtl::rob::Pose>(pose)});
    });
    // Posting can fail even after canDetach agreed, when another thread reserves the child in
    // between; then the output does not pulse. The pulse reports that the detach is queued, not
    // that it is finished.
    if (posted)
        handleOutputSignal(12, 1, time);
}

void Detacher::setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value)
{
    if (IntOf(value) == 0 || checkSignalIsSet(id, value) || !canDetach())
        return;
    beginSetSignalValue(id, value);
    const vtl::smartcomp::SetRecordGuard record(signalsBeingSet, id);
    // Invoked directly rather than posted, so no pose is carried along and the result can be
    // examined right after.
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.detach"), {childId, keepPosition});
    // The attachment itself tells whether the action worked. If the child is still attached, a
    // warning is logged and "Executed" is not raised.
    if (AttachmentManager::inst()->isAttached(childId)) {
        vtl::AppLogger::inst().warn("Detacher '" + getName() + "': object " + std::to_string(childId) +
                                    " was not detached");
        return;
    }
    setStaticOutputSignal(12, 1);
}

// Nothing to do per step: a detach is started by the input signal alone.
void Detacher::execute(std::int64_t) {}

bool Detacher::isObjectUsed(unsigned objectId) const
{
    return objectId == childId;
}

// The property id is ignored because Child is the only property here that holds an object.
bool Detacher::checkPropertyObjectType(unsigned, sdf::SdfObject* object) const
{
    if (!object)
        return false;
    return IsMovableKind(object->getType());
}

} // namespace plugin::smart
