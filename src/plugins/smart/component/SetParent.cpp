/*
 * Moves one object under another by invoking an application action when its Execute input goes
 * high. Property changes are kept as parsed members, and both signal handlers check those through
 * namesObjects before they act. During a run the move is posted to the GUI thread, whereas
 * setStaticInputSignal invokes it directly; either way output 12 is then raised.
 */
#include "plugins/smart/component/SetParent.h"

#include "plugins/smart/component/Declare.h"
#include "plugins/smart/component/GuiQueue.h"

#include "common/AppLogger.h"
#include "esys/ActionManager.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/ValueText.h"

#include <QVariant>

#include <stdexcept>

namespace plugin::smart {

namespace {

const char* const kSetParentContext = SetParent::ClassName;

// Id 0 names nothing, so it is refused without a lookup.
bool namesObject(unsigned id)
{
    return id != 0 && sdf::SdfManager::ExistsAs(id);
}

// The action takes its arguments by position: child, parent, then whether the transform is kept. A
// parent of 0 is passed on as it is.
void invokeMove(unsigned child, unsigned parent, bool keep)
{
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.moveObjectToParent"), {child, parent, keep});
}

} // namespace

SetParent::SetParent(std::shared_ptr<sdf::Element> element)
    : SmartComponent(std::move(element), sdf::ObjectType::SetParent)
{
}

// These ids are used as plain numbers in the rest of the class: 1 to 3 for the properties, 11 for
// the input and 12 for the output.
void SetParent::Declare(vtl::smartcomp::SmartComponent* component)
{
    declareProperty(component, 1, "Child", "ObjectId", 0u, true, false)
        ->setDescription(Translated(kSetParentContext, QT_TRANSLATE_NOOP("plugin::smart::SetParent", "Child object")));
    declareProperty(component, 2, "Parent", "ObjectId", 0u, true, false)
        ->setDescription(Translated(kSetParentContext, QT_TRANSLATE_NOOP("plugin::smart::SetParent", "New parent")));
    declareProperty(component, 3, "KeepTransform", "Bool", false, true, false)
        ->setDescription(Translated(
            kSetParentContext, QT_TRANSLATE_NOOP("plugin::smart::SetParent",
                                       "To keep the position and orientation of the child object")));
    declareSignal(component, 11, "Execute", "DigitalInput", 0, true, true)
        ->setDescription(Translated(
            kSetParentContext, QT_TRANSLATE_NOOP("plugin::smart::SetParent",
                                       "Set to high (1) to move the child object to the new parent")));
    declareSignal(component, 12, "Executed", "DigitalOutput", 0, true, false)
        ->setDescription(Translated(
            kSetParentContext, QT_TRANSLATE_NOOP("plugin::smart::SetParent", "Output an impulse when the operation is completed")));
}

std::any SetParent::getPropertyValueImpl(unsigned id)
{
    switch (id) {
    case 1: return childId;
    case 2: return parentId;
    case 3: return keepTransform;
    default: throw std::logic_error("unknown property id");
    }
}

void SetParent::setPropertyValue(unsigned id, const std::string& text)
{
    if (!shouldSetProperty(id, text))
        return;
    // The base class stores the text before the members are set, because KeepTransform is read
    // back from the stored property.
    SmartComponent::setPropertyValue(id, text);
    const vtl::smartcomp::SetRecordGuard record(propertiesBeingSet, id);
    if (id == 1)
        childId = vtl::smartcomp::parseObjectId(text);
    else if (id == 2)
        parentId = vtl::smartcomp::parseObjectId(text);
    else if (id == 3)
        keepTransform = StoredBool(*this, 3);
}

// Takes the typed values straight from the elements, without going through setPropertyValue.
void SetParent::readPropertyValues()
{
    childId = getProperty(1)->getElement()->asUInt("value");
    parentId = getProperty(2)->getElement()->asUInt("value");
    keepTransform = getProperty(3)->getElement()->asBool("value");
}

// The child must exist, but a parent of 0 is valid. With object 7 present, child 7 and parent 0
// pass; child 0 fails, and so does a parent id whose object has been deleted.
bool SetParent::namesObjects() const
{
    return namesObject(childId) && (parentId == 0 || namesObject(parentId));
}

void SetParent::handleInputSignal(unsigned id, int value, std::int64_t time)
{
    // All tests come before beginSetSignalValue, so a refused signal is neither recorded as being
    // set nor answered with Executed.
    if (value == 0 || checkSignalIsSet(id, value) || !namesObjects())
        return;
    beginSetSignalValue(id, value);
    const vtl::smartcomp::SetRecordGuard record(signalsBeingSet, id);
    // The values are copied now because the job runs later: it moves what the properties named at
    // the signal, even if they change meanwhile, and it does not need this component to exist.
    const unsigned child = childId;
    const unsigned parent = parentId;
    const bool keep = keepTransform;
    // Queued moves run in the order posted, so a second move of the same
    // child simply follows the first.
    PostToGuiThread("Moving object " + std::to_string(child),
                    [child, parent, keep] { invokeMove(child, parent, keep); });
    // Raised without waiting for the posted move, so a component driven by Executed may still find
    // the child under its old parent.
    handleOutputSignal(12, 1, time);
}

void SetParent::setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value)
{
    if (IntOf(value) == 0 || checkSignalIsSet(id, value) || !namesObjects())
        return;
    beginSetSignalValue(id, value);
    const vtl::smartcomp::SetRecordGuard record(signalsBeingSet, id);
    // Nothing is posted here, so the action has been invoked before the output is raised.
    invokeMove(childId, parentId, keepTransform);
    setStaticOutputSignal(12, 1);
}

// Never activated: the move happens on the input signal.
void SetParent::execute(std::int64_t)
{
    throw std::logic_error("SetParent is never stepped");
}

// Id 0 is excluded because an unset child or a top-level parent is stored as 0 and would otherwise
// match.
bool SetParent::isObjectUsed(unsigned objectId) const
{
    return objectId != 0 && (objectId == childId || objectId == parentId);
}

// Parts and assemblies can take either role. Bodies and tools can only be the child, and a user
// component can only be the parent; other types and null are refused.
bool SetParent::checkPropertyObjectType(unsigned propertyId, sdf::SdfObject* object) const
{
    if (!object)
        return false;
    switch (object->getType()) {
    case sdf::ObjectType::Body:
    case sdf::ObjectType::Tool: return propertyId == 1;
    case sdf::ObjectType::Part:
    case sdf::ObjectType::Assembly: return propertyId == 1 || propertyId == 2;
    case sdf::ObjectType::UserComponent: return propertyId == 2;
    default: return false;
    }
}

} // namespace plugin::smart
