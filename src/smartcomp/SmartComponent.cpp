/*
 * Builds a component's property and signal tables from the children of its element, then carries
 * value changes onward. A changed output is recorded as being set, stored, announced through the
 * broker and handed to the parent Aggregation; the dynamic path does the same with integers and a
 * time. A property change is stored, recorded, announced and passed along bindings, outward
 * through the parent and, for a user component, inward as well. The maps signalsBeingSet and
 * propertiesBeingSet are shared by these steps and the checks that recognise a set already in
 * progress.
 */
#include "smartcomp/SmartComponent.h"

#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"
#include "smartcomp/StationLogic.h"
#include "smartcomp/ValueText.h"

#include "broker/SignalBroker.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <stdexcept>

namespace vtl::smartcomp {

SmartComponent::SmartComponent(std::shared_ptr<sdf::Element> element, sdf::ObjectType type)
    : AttachableNode(std::move(element), type)
{
    // The parameter of the same name was given away with std::move and may be null, so each read
    // in this body needs this-> to reach the member.
    const auto parentEntry = this->element->touch("parent");
    setVisAndObjParent(parentEntry->Get<unsigned int>());
    // The place a component was given is kept in its element; a component
    // never placed has none and sits at its parent's origin.
    pose = this->element->Get<vtl::rob::PoseTemplate<double>>("pose", vtl::rob::PoseTemplate<double>());
    // Each Create enters its object in this component's table, and a repeated id throws. The
    // destructor does not run when this constructor throws, so the element then stays in the
    // document.
    for (const auto& child : this->element->children("property"))
        Property::Create(this, child);
    for (const auto& child : this->element->children("signal"))
        SCSignal::Create(this, child);
}

SmartComponent::~SmartComponent()
{
    // Cleared by hand so that properties and signals are gone before the element leaves the
    // document; left to member destruction, they would outlive this body.
    propertyTable.clear();
    signalTable.clear();
    // Deleting a component thus also edits the document, unless keepElement was set first.
    if (!keepElement && element)
        element->removeFromParent();
}

bool SmartComponent::canAttachTo(const sdf::SdfNode*) const
{
    return false;
}

bool SmartComponent::isUser() const
{
    return asType(sdf::ObjectType::UserComponent);
}

bool SmartComponent::hasVisual() const
{
    return false;
}

bool SmartComponent::isMovable() const
{
    return false;
}

std::any SmartComponent::getPropertyValueImpl(unsigned)
{
    throw std::logic_error("not implemented");
}

bool SmartComponent::isActivated() const
{
    return false;
}

void SmartComponent::start(std::int64_t) {}
void SmartComponent::initialize() {}
void SmartComponent::stop() {}
void SmartComponent::reset() {}

bool SmartComponent::isObjectUsed(unsigned) const
{
    return false;
}

bool SmartComponent::validatePropertyValue(unsigned, const std::string&) const
{
    return true;
}

// Refuses every object by default. A type with object id properties has to override this, or
// propagateProperty reports each id bound to them as "10007" and does not deliver it.
bool SmartComponent::checkPropertyObjectType(unsigned, sdf::SdfObject*) const
{
    return false;
}

std::vector<std::string> SmartComponent::getEnumPropertyList(unsigned, const std::string&)
{
    return {};
}

unsigned SmartComponent::getDependentPropId(unsigned) const
{
    return 0;
}

vtl::rob::Vec3Template<double> SmartComponent::getDisplayVec3(unsigned, const std::unordered_map<unsigned, std::string>&,
                                                              float a, float b, float c)
{
    return {a, b, c};
}

bool SmartComponent::isStationLogic() const
{
    return isType(sdf::ObjectType::StationLogic);
}

bool SmartComponent::isSensor() const
{
    return asType(sdf::ObjectType::Sensor);
}

bool SmartComponent::isTopLevel() const
{
    return getObjParentId() == StationLogic::inst()->getId();
}

Property* SmartComponent::getProperty(unsigned id) const
{
    return propertyTable.at(id).get();
}

vtl::SignalInterface* SmartComponent::getSignal(unsigned id) const
{
    return signalTable.at(id).get();
}

SCSignal* SmartComponent::getComponentSignal(unsigned id) const
{
    return signalTable.at(id).get();
}

void SmartComponent::deleteProperty(unsigned id)
{
    if (propertyTable.erase(id) == 0)
        throw std::out_of_range("'" + getName() + "' has no property " + std::to_string(id));
}

void SmartComponent::deleteSignal(unsigned id)
{
    const auto found = signalTable.find(id);
    if (found == signalTable.end())
        throw std::out_of_range("'" + getName() + "' has no signal " + std::to_string(id));
    // Detached before the erase, which destroys the signal and with it the reference that
    // getElement() returned.
    found->second->getElement()->removeFromParent();
    signalTable.erase(found);
}

void SmartComponent::getPropertyDouble(unsigned id, double& out) const
{
    const auto value = getProperty(id)->getElement()->get("value");
    // A property without a value entry is an error here and is not read as 0.
    if (!value)
        throw std::runtime_error("property " + std::to_string(id) + " of '" + getName() + "' has no value");
    out = readReal(*value, 0);
}

void SmartComponent::getPropertyXYZ(unsigned id, vtl::rob::XYZTemplate<double>& out) const
{
    // Read in the order x, y, z. With the text "1 2" the stream runs out after y, and z keeps what
    // the caller had put there.
    auto in = numberStream(getProperty(id)->value());
    in >> out.x >> out.y >> out.z;
}

void SmartComponent::notifyPropertyValueChanged(unsigned propertyId)
{
    broker::SignalBroker::scPropertyValueChanged(propertyId, getId());
}

void SmartComponent::notifySignalValueChanged(unsigned signalId)
{
    broker::SignalBroker::scSignalValueChanged(signalId, getId());
}

void SmartComponent::updateModel()
{
    broker::SignalBroker::smartComponentUpdated(getId());
}

std::string SmartComponent::GetTypeName(unsigned objectId)
{
    const auto& objectElement = sdf::SdfManager::Get(objectId)->getElement();
    return objectElement ? objectElement->get("type", "") : std::string();
}

bool SmartComponent::objectIsInvalid(unsigned objectId)
{
    return !sdf::SdfManager::ExistsAs(objectId);
}

void SmartComponent::addProperty(Property* property)
{
    std::unique_ptr<Property> owned(property);
    // On a taken id try_emplace leaves owned untouched, so the new property is destroyed as the
    // exception leaves, and the one in the table stays.
    if (!propertyTable.try_emplace(property->getId(), std::move(owned)).second)
        throw std::logic_error("object exists");
}

void SmartComponent::addSignal(SCSignal* signal)
{
    std::unique_ptr<SCSignal> owned(signal);
    if (!signalTable.try_emplace(signal->getId(), std::move(owned)).second)
        throw std::logic_error("object exists");
}

// ---- propagation ----

bool SmartComponent::beginSetSignalValue(unsigned id, SignalValue value)
{
    // The first record wins: a second call for the same id returns false and keeps the earlier
    // value, which tells the caller that the record belongs to an outer set.
    return signalsBeingSet.try_emplace(id, value).second;
}

bool SmartComponent::beginSetPropertyValue(unsigned id, const std::string& text)
{
    return propertiesBeingSet.try_emplace(id, text).second;
}

void SmartComponent::endSetSignalValue(unsigned id)
{
    signalsBeingSet.erase(id);
}

void SmartComponent::endSetPropertyValue(unsigned id)
{
    propertiesBeingSet.erase(id);
}

bool SmartComponent::checkSignalIsSet(unsigned id, SignalValue value)
{
    const auto found = signalsBeingSet.find(id);
    if (found == signalsBeingSet.end())
        return false;
    // With 1 being set, a loop that brings back 1 ends here quietly, while one that brings back 0
    // is reported. The variants are compared with their type, so the int 1 and the double 1.0
    // count as different.
    if (found->second == value)
        return true;
    broker::SignalBroker::reportEvent("10008", getName(), getSignal(id)->getName(), "");
    return true;
}

bool SmartComponent::shouldSetProperty(unsigned id, const std::string& text)
{
    Property* property = getProperty(id);
    // Tested before the record, so that a loop bringing back the text already stored ends without
    // a report; only a different text can reach the event below.
    if (property->value() == text)
        return false;
    if (!propertiesBeingSet.contains(id))
        return true;
    broker::SignalBroker::reportEvent("10007", getName(), property->getName(), text);
    return false;
}

void SmartComponent::setStaticSignalValue(unsigned id, SignalValue value)
{
    if (getSignal(id)->isInput())
        setStaticInputSignal(id, value);
    else
        setStaticOutputSignal(id, value);
}

void SmartComponent::handleSignalValue(unsigned id, int value, std::int64_t time)
{
    if (getSignal(id)->isInput())
        handleInputSignal(id, value, time);
    else
        handleOutputSignal(id, value, time);
}

void SmartComponent::setStaticInputSignal(unsigned id, SignalValue value)
{
    SCSignal* signal = getComponentSignal(id);
    signal->setValue(value);
    // An auto-reset input is back at 0 before the announcement, which carries only ids. The value
    // that was set survives in the record made below.
    if (signal->isAutoReset())
        signal->setValue(0);
    notifySignalValueChanged(id);
    // The entry stays until the type's override ends it.
    beginSetSignalValue(id, value);
}

void SmartComponent::setStaticOutputSignal(unsigned id, SignalValue value)
{
    // The stored value alone could not stop a loop: an auto-reset output that is being set to 1
    // already holds 0 again, so a returning 1 would look like a change.
    if (checkSignalIsSet(id, value))
        return;
    SCSignal* signal = getComponentSignal(id);
    // An unchanged output is neither announced nor passed on. An auto-reset output that rests at 0
    // therefore fires on each new 1.
    if (signal->getValue() == value)
        return;
    // Recorded before the change is announced: a listener that sets this
    // output again meanwhile meets the set in progress and is reported, rather
    // than passing its value on only to be overwritten in every destination
    // by this older one.
    beginSetSignalValue(id, value);
    // Lives until the function returns, so the record covers both the announcement and the
    // propagation, and is erased even if one of them throws.
    const SetRecordGuard record(signalsBeingSet, id);
    signal->setValue(value);
    if (signal->isAutoReset())
        signal->setValue(0);
    notifySignalValueChanged(id);
    // Passes the parameter, not the stored value, which for an auto-reset output is 0 by now.
    propagateStaticOutputSignal(id, value);
}

void SmartComponent::handleOutputSignal(unsigned id, int value, std::int64_t time)
{
    if (checkSignalIsSet(id, value))
        return;
    SCSignal* signal = getComponentSignal(id);
    // Throws std::logic_error if the signal holds a real number, so the dynamic path carries
    // integers only. This happens before anything is recorded or changed.
    const int old = signal->getDigitalValue();
    if (old == value)
        return;
    // Recorded before the announcement, as for the static path.
    beginSetSignalValue(id, value);
    const SetRecordGuard record(signalsBeingSet, id);
    signal->setValue(value);
    // Falls back to the former value, not to 0 as on the static path: with 1 stored, a set to 0
    // passes 0 on and leaves 1 in the signal.
    if (signal->isAutoReset())
        signal->setValue(old);
    notifySignalValueChanged(id);
    propagateDynamicOutputSignal(id, value, time);
}

namespace {

// The destination of a connection that is no smart component.
vtl::ControllerInterface* controllerAt(unsigned objectId)
{
    auto* controller = sdf::SdfManager::Get<vtl::ControllerInterface>(objectId);
    if (!controller)
        throw std::logic_error("object " + std::to_string(objectId) + " is neither a component nor a controller");
    return controller;
}

SmartComponent* componentAt(unsigned objectId)
{
    auto* component = sdf::SdfManager::Get<SmartComponent>(objectId);
    if (!component)
        throw std::logic_error("object " + std::to_string(objectId) + " is no smart component");
    return component;
}

} // namespace

void SmartComponent::setDstSignalValue(unsigned componentId, unsigned signalId, SignalValue value)
{
    if (auto* component = sdf::SdfManager::Get<SmartComponent>(componentId))
        component->setStaticSignalValue(signalId, value);
    else
        controllerAt(componentId)->setSignalValue(signalId, value, false);
}

// The component test comes first, and what fails it must be a controller. A controller is not
// given the time; the last argument, true here and false in setDstSignalValue, is what tells the
// two paths apart for it.
void SmartComponent::handleDstSignalValue(unsigned componentId, unsigned signalId, int value, std::int64_t time)
{
    if (auto* component = sdf::SdfManager::Get<SmartComponent>(componentId))
        component->handleSignalValue(signalId, value, time);
    else
        controllerAt(componentId)->setSignalValue(signalId, value, true);
}

Aggregation* SmartComponent::signalParent() const
{
    // The station logic has no parent and passes nothing on.
    if (getVisParentId() == 0)
        return nullptr;
    // Signals go up by the visual parent, properties by the object parent. The constructor sets
    // both to the same id, so code that changes one alone would split the two routes.
    return sdf::SdfManager::Get<Aggregation>(getVisParentId());
}

void SmartComponent::propagateStaticOutputSignal(unsigned id, SignalValue value)
{
    if (Aggregation* parent = signalParent())
        parent->fireStatic(getId(), id, value, getComponentSignal(id)->isAutoReset());
}

void SmartComponent::propagateDynamicOutputSignal(unsigned id, int value, std::int64_t time)
{
    if (Aggregation* parent = signalParent())
        parent->fireDynamic(getId(), id, value, getComponentSignal(id)->isAutoReset(), time);
}

void SmartComponent::setPropertyValue(unsigned id, const std::string& text)
{
    Property* property = getProperty(id);
    property->setValue(text);
    // On success the record is still there when this returns. Only a failure withdraws it here,
    // and only if this call made it, so that an outer set of the same property keeps its own.
    const bool recorded = beginSetPropertyValue(id, text);
    try {
        notifyPropertyValueChanged(id);
        propagateProperty(id, text);
    } catch (...) {
        if (recorded)
            endSetPropertyValue(id);
        throw;
    }
}

void SmartComponent::propagateProperty(unsigned id, const std::string& text)
{
    // The station logic stops here, before the inward part below as well.
    if (isStationLogic() || getObjParentId() == 0)
        return;
    if (auto* parent = sdf::SdfManager::Get<Aggregation>(getObjParentId())) {
        const bool objectId = getProperty(id)->isObjectId();
        for (Connection* binding : parent->bindingsFrom(getId(), id)) {
            SmartComponent* destination = componentAt(binding->getDstComponentId());
            const unsigned destinationProperty = binding->getDstPropertyId();
            if (objectId) {
                const unsigned objectIdValue = parseObjectId(text);
                // The id 0 is looked up as object 1, so the check is given that object in its
                // place. The text passed on is not altered.
                sdf::SdfObject* object = sdf::SdfManager::Get(objectIdValue == 0 ? 1 : objectIdValue);
                if (!destination->checkPropertyObjectType(destinationProperty, object)) {
                    broker::SignalBroker::reportEvent("10007", destination->getName(),
                                                      destination->getProperty(destinationProperty)->getName(), text);
                    // A refused object skips this binding only; the remaining destinations still
                    // get the value.
                    continue;
                }
            }
            // Runs the destination's whole chain before the next binding is tried. An exception
            // from it ends the loop and travels back through each setPropertyValue on the way.
            destination->setPropertyValue(destinationProperty, text);
        }
    }
    if (!isUser())
        return;
    // A user component carries its own property into the components inside it.
    auto* self = dynamic_cast<Aggregation*>(this);
    if (!self)
        return;
    for (Connection* binding : self->bindingsFrom(getId(), id))
        componentAt(binding->getDstComponentId())->setPropertyValue(binding->getDstPropertyId(), text);
}

} // namespace vtl::smartcomp
