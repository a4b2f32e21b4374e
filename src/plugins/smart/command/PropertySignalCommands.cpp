/*
 * Undoable edits of the dynamic properties and signals of a smart component: adding, changing and
 * deleting them. Constructors read the arguments and capture what undo needs, as plain values or
 * as the document elements themselves; redo and undo look the owner up by id each time instead of
 * keeping a pointer to it. An edit touches both the document element and the live object made from
 * it, then announces the change through the signal broker or the edit model. Deleting also takes
 * away the bindings or connections attached to the item, before the item itself, and undo restores
 * them after it.
 */
#include "plugins/smart/command/PropertySignalCommands.h"

#include "plugins/smart/model/EditSmartComponentModel.h"

#include "broker/SignalBroker.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"
#include "smartcomp/SmartComponent.h"

#include <QVariantMap>

#include <stdexcept>

namespace plugin::smart {

namespace {


// Never returns null: an id without such an object throws, so callers use the result unchecked.
vtl::smartcomp::Aggregation* propertyOwnerOf(unsigned id)
{
    auto* aggregation = sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(id);
    if (!aggregation)
        throw std::invalid_argument("object " + std::to_string(id) + " holds no dynamic properties or signals");
    return aggregation;
}

// The modify commands go through this narrower lookup, and setting a signal's value is done on the
// component it returns. It throws like propertyOwnerOf.
vtl::smartcomp::SmartComponent* propertyComponentOf(unsigned id)
{
    auto* component = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(id);
    if (!component)
        throw std::invalid_argument("object " + std::to_string(id) + " is no smart component");
    return component;
}

// A key the map lacks gives an empty string, not an error.
std::string mapText(const QVariantMap& map, const char* key)
{
    return map.value(QLatin1String(key)).toString().toStdString();
}

// A key the map lacks reads as false, so an omitted "isHidden" means a visible property.
bool flagOf(const QVariantMap& map, const char* key)
{
    return map.value(QLatin1String(key)).toBool();
}

EditSmartComponentModel* propertyEditModel()
{
    return EditSmartComponentModel::inst();
}

} // namespace

// The arguments are the map of values and the component's id. The property's id is drawn once here
// and reused by each redo, so commands later in the history can go on naming it.
AddPropertyCommand::AddPropertyCommand(const QVariantList& args) : vtl::ActionCommand(args)
{
    const QVariantMap map = this->args(0).toMap();
    m_componentId = this->args(1).toUInt();
    m_name = mapText(map, "name");
    m_description = mapText(map, "description");
    m_type = mapText(map, "type");
    m_value = mapText(map, "value");
    m_readOnly = flagOf(map, "isReadOnly");
    m_hidden = flagOf(map, "isHidden");
    m_propertyId = propertyOwnerOf(m_componentId)->getNextPropertyId();
}

// The element is built anew from the stored values each time, unlike in the delete commands, which
// put back the element they kept.
void AddPropertyCommand::redo()
{
    vtl::smartcomp::Aggregation* component = propertyOwnerOf(m_componentId);
    const auto element = component->getElement()->appendObject("property", m_propertyId, m_name);
    // The element is already in the document at this point. If a value is refused or the property
    // cannot be created, it is taken out again, so the document does not keep an element without a
    // property, and the error goes on to the caller.
    try {
        element->touch("type")->Set(m_type);
        // The document stores visibility, the arguments the opposite: hidden true is written as
        // uivisible false.
        element->touch("uivisible")->Set(!m_hidden);
        element->touch("read_only")->Set(m_readOnly);
        element->touch("value")->Set(m_value);
        vtl::smartcomp::Property::Create(component, element)->setDescription(m_description);
    } catch (...) {
        element->removeFromParent();
        throw;
    }
    vtl::broker::SignalBroker::componentPropertyCreated(m_propertyId, m_componentId);
}

void AddPropertyCommand::undo()
{
    vtl::smartcomp::Aggregation* component = propertyOwnerOf(m_componentId);
    // The element is fetched through the property, so this has to happen before the property is
    // deleted.
    const auto element = component->getProperty(m_propertyId)->getElement();
    element->removeFromParent();
    component->deleteProperty(m_propertyId);
    vtl::broker::SignalBroker::componentPropertyDeleted(m_propertyId, m_componentId);
}

// The arguments are the map of new values, the component's id and the property's id. The old
// values are read from the live property now, before redo changes them.
ModifyPropertyCommand::ModifyPropertyCommand(const QVariantList& args) : vtl::ActionCommand(args)
{
    const QVariantMap map = this->args(0).toMap();
    m_componentId = this->args(1).toUInt();
    m_propertyId = this->args(2).toUInt();
    const vtl::smartcomp::Property* property = propertyComponentOf(m_componentId)->getProperty(m_propertyId);
    // The values are listed in the order of Record's fields: name, description, type, value,
    // read-only, hidden. The last is the inverse of isVisible().
    m_old = {property->getName(), property->description(), property->type(), property->value(),
             property->isReadOnly(), !property->isVisible()};
    m_new = {mapText(map, "name"), mapText(map, "description"), mapText(map, "type"), mapText(map, "value"),
             flagOf(map, "isReadOnly"), flagOf(map, "isHidden")};
    // Applies to the new record only; undo gives back the old description just as it was, even if
    // empty.
    if (m_new.description.empty())
        m_new.description = "no description";
}

// redo and undo both run through here and differ only in the record. The type is set before the
// value, so the value meets a property that already has the matching type.
void ModifyPropertyCommand::apply(const Record& record)
{
    vtl::smartcomp::Property* property = propertyComponentOf(m_componentId)->getProperty(m_propertyId);
    property->setName(record.name);
    property->setDescription(record.description);
    property->setType(record.type);
    property->setVisible(!record.hidden);
    property->setReadOnly(record.readOnly);
    property->setValue(record.value);
    emit propertyEditModel()->componentPropertyModified(m_propertyId, m_componentId);
}

void ModifyPropertyCommand::redo()
{
    apply(m_new);
}

void ModifyPropertyCommand::undo()
{
    apply(m_old);
}

// The property's id comes first and the component's second, the reverse of the modify command.
DeletePropertyCommand::DeletePropertyCommand(const QVariantList& args) : vtl::ActionCommand(args)
{
    m_propertyId = this->args(0).toUInt();
    m_componentId = this->args(1).toUInt();
    vtl::smartcomp::Aggregation* component = propertyOwnerOf(m_componentId);
    m_element = component->getProperty(m_propertyId)->getElement();
    // A binding counts whichever end names the property. Keyed by id, one with both ends on it is
    // still held once.
    for (const auto* binding : component->bindings())
        if (binding->matchSrc(m_componentId, m_propertyId) || binding->matchDst(m_componentId, m_propertyId))
            m_bindings.emplace(binding->getId(), binding->getElement());
}

// The bindings go first, while the property they refer to still exists. The elements stay alive
// through the pointers held here, which is what undo puts back.
void DeletePropertyCommand::redo()
{
    vtl::smartcomp::Aggregation* component = propertyOwnerOf(m_componentId);
    for (const auto& [id, element] : m_bindings) {
        element->removeFromParent();
        component->deleteBinding(id);
        emit propertyEditModel()->propertyConnectionDeleted(id, m_componentId);
    }
    component->deleteProperty(m_propertyId);
    m_element->removeFromParent();
    emit propertyEditModel()->componentPropertyDeleted(m_propertyId, m_componentId);
}

// The reverse of redo: the property has to exist again before the bindings that name it are
// created.
void DeletePropertyCommand::undo()
{
    vtl::smartcomp::Aggregation* component = propertyOwnerOf(m_componentId);
    component->getElement()->append(m_element);
    vtl::smartcomp::Property::Create(component, m_element);
    emit propertyEditModel()->componentPropertyCreated(m_propertyId, m_componentId);
    for (const auto& [id, element] : m_bindings) {
        component->getElement()->append(element);
        vtl::smartcomp::Connection::Create(component, element);
        emit propertyEditModel()->propertyConnectionCreated(id, m_componentId);
    }
}

// Makes one or several signals from a single map. The elements are prepared here and kept, so redo
// only has to attach them, with the same ids each time.
AddSignalCommand::AddSignalCommand(const QVariantList& args) : vtl::ActionCommand(args)
{
    const QVariantMap map = this->args(0).toMap();
    m_componentId = this->args(1).toUInt();
    vtl::smartcomp::Aggregation* component = propertyOwnerOf(m_componentId);
    const unsigned firstId = component->getNextSignalId();
    const unsigned number = map.value(QStringLiteral("number")).toUInt();
    const int startIndex = map.value(QStringLiteral("startIndex")).toInt();
    const int step = map.value(QStringLiteral("step")).toInt();
    const std::string baseName = mapText(map, "baseName");
    const std::string type = vtl::SignalTypeToString(vtl::SignalType(map.value(QStringLiteral("type")).toInt()));
    // A number of 0 makes no elements, and redo and undo then do nothing.
    for (unsigned i = 0; i < number; ++i) {
        const unsigned id = firstId + i;
        // With base "DI", start 0, step 2 and number 3 the names are DI0, DI2 and DI4; a single
        // signal gets the base name without an index. The unsigned arithmetic also counts down:
        // start 10 and step -2 give 10, 8, 6.
        const std::string name =
            number == 1 ? baseName : baseName + std::to_string(unsigned(startIndex) + i * unsigned(step));
        const auto element = component->getElement()->appendObject("signal", id, name);
        element->touch("type")->Set(type);
        element->touch("description")->Set(mapText(map, "description"));
        element->touch("auto_reset")->Set(flagOf(map, "autoReset"));
        element->touch("uivisible")->Set(flagOf(map, "uiVisible"));
        element->touch("value")->Set(map.value(QStringLiteral("value")).toInt());
        // The element was appended only to have it made by its owner; it is detached again so that
        // the document stays unchanged until redo.
        element->removeFromParent();
        m_signals.emplace(id, element);
    }
}

void AddSignalCommand::redo()
{
    vtl::smartcomp::Aggregation* component = propertyOwnerOf(m_componentId);
    for (const auto& [id, element] : m_signals) {
        // The element goes into the document first, then the signal is created from it.
        component->getElement()->append(element);
        vtl::smartcomp::SCSignal::Create(component, element);
        emit propertyEditModel()->componentSignalCreated(id, m_componentId);
    }
}

void AddSignalCommand::undo()
{
    vtl::smartcomp::Aggregation* component = propertyOwnerOf(m_componentId);
    for (const auto& [id, element] : m_signals) {
        component->deleteSignal(id);
        emit propertyEditModel()->componentSignalDeleted(id, m_componentId);
    }
}

// The arguments are the map of new values, the component's id and the signal's id. Both records
// list name, description, auto-reset, visible and value in that order.
ModifySignalCommand::ModifySignalCommand(const QVariantList& args) : vtl::ActionCommand(args)
{
    const QVariantMap map = this->args(0).toMap();
    m_componentId = this->args(1).toUInt();
    m_signalId = this->args(2).toUInt();
    const vtl::smartcomp::SCSignal* signal = propertyComponentOf(m_componentId)->getComponentSignal(m_signalId);
    m_old = {signal->getName(), signal->description(), signal->isAutoReset(), signal->isVisible(),
             signal->getDigitalValue()};
    m_new = {mapText(map, "name"), mapText(map, "description"), flagOf(map, "autoReset"), flagOf(map, "uiVisible"),
             int(map.value(QStringLiteral("value")).toUInt())};
}

// An auto-reset signal falls back to 0 as soon as it is set, so a change
// of both flag and value turns auto-reset off before the value is set and
// on only after it.
void ModifySignalCommand::apply(const Record& to, const Record& from)
{
    vtl::smartcomp::SmartComponent* component = propertyComponentOf(m_componentId);
    vtl::smartcomp::SCSignal* signal = component->getComponentSignal(m_signalId);
    // The value is set through the component and not on the signal object, unlike the other
    // attributes.
    const auto setValue = [&](int value) { component->setStaticSignalValue(m_signalId, value); };
    signal->setName(to.name);
    signal->setDescription(to.description);
    // The direction is told by address, not by content: undo must pass m_old itself, as a copy
    // with equal values would be taken for a redo.
    const bool undoing = &to == &m_old;
    if (!undoing)
        setValue(to.value);
    // Going from auto-reset off and value 0 to on and 1, the 1 is set first and the flag after it.
    // The other way round, the flag is cleared before the value is written.
    if (to.autoReset != from.autoReset && to.value != from.value) {
        if (!to.autoReset)
            signal->setAutoReset(false);
        setValue(to.value);
        if (to.autoReset)
            signal->setAutoReset(true);
    } else if (to.autoReset == from.autoReset) {
        setValue(to.value);
    } else {
        signal->setAutoReset(to.autoReset);
    }
    if (undoing) {
        setValue(to.value);
        signal->setAutoReset(to.autoReset);
    }
    signal->setVisible(to.visible);
    emit propertyEditModel()->componentSignalModified(m_signalId, m_componentId);
}

void ModifySignalCommand::redo()
{
    apply(m_new, m_old);
}

void ModifySignalCommand::undo()
{
    apply(m_old, m_new);
}

// The signal's id comes first and the component's second. The connection elements are captured
// along with the signal's own, since redo deletes the objects that lead to them.
DeleteSignalCommand::DeleteSignalCommand(const QVariantList& args) : vtl::ActionCommand(args)
{
    m_signalId = this->args(0).toUInt();
    m_componentId = this->args(1).toUInt();
    vtl::smartcomp::Aggregation* component = propertyOwnerOf(m_componentId);
    m_element = component->getComponentSignal(m_signalId)->getElement();
    // In firing order: undo puts them back lowest index first, each at the
    // index its element keeps.
    for (const unsigned id : component->signalConnectionOrder()) {
        const auto* connection = component->getConnection(id);
        if (connection->matchSrc(m_componentId, m_signalId) || connection->matchDst(m_componentId, m_signalId))
            m_connections.emplace_back(id, connection->getElement());
    }
}

void DeleteSignalCommand::redo()
{
    vtl::smartcomp::Aggregation* component = propertyOwnerOf(m_componentId);
    // Runs from the last in firing order to the first, the mirror image of undo, so each step back
    // finds the connections as they were when that one was taken out.
    for (auto it = m_connections.rbegin(); it != m_connections.rend(); ++it) {
        it->second->removeFromParent();
        component->deleteConnection(it->first);
        emit propertyEditModel()->signalConnectionDeleted(it->first, m_componentId);
    }
    // The signal goes only after the connections that name it; its element is held by m_element
    // and outlives the removal from the document.
    component->deleteSignal(m_signalId);
    m_element->removeFromParent();
    emit propertyEditModel()->componentSignalDeleted(m_signalId, m_componentId);
}

void DeleteSignalCommand::undo()
{
    vtl::smartcomp::Aggregation* component = propertyOwnerOf(m_componentId);
    // The signal must be back before its connections, which refer to it by id.
    component->getElement()->append(m_element);
    vtl::smartcomp::SCSignal::Create(component, m_element);
    emit propertyEditModel()->componentSignalCreated(m_signalId, m_componentId);
    for (const auto& [id, element] : m_connections) {
        component->getElement()->append(element);
        vtl::smartcomp::Connection::Create(component, element);
        emit propertyEditModel()->signalConnectionCreated(id, m_componentId);
    }
}

} // namespace plugin::smart
