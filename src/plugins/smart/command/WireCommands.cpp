/*
 * Makes, re-points, deletes and reorders the wires of an aggregation as undoable steps.
 * Constructors resolve ids and check that the wires and ends they need exist, throwing before
 * anything changes; redo and undo then look everything up again by id. Commands that create or
 * delete a wire hold its element by shared pointer, so the element outlives its removal from the
 * tree and the wire can be rebuilt from it. After a change to a wire, listeners are told through
 * EditSmartComponentModel or SignalBroker.
 */
#include "plugins/smart/command/WireCommands.h"

#include "plugins/smart/model/EditSmartComponentModel.h"

#include "broker/SignalBroker.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/Property.h"
#include "smartcomp/SmartComponent.h"

#include <QObject>

#include <charconv>
#include <stdexcept>

namespace plugin::smart {

namespace {


// Throws instead of returning null, so an id that is not an aggregation stops a constructor before
// the command exists.
vtl::smartcomp::Aggregation& wireOwnerOf(unsigned id)
{
    auto* aggregation = sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(id);
    if (!aggregation)
        throw std::invalid_argument("object " + std::to_string(id) + " holds no wires");
    return *aggregation;
}

vtl::smartcomp::SmartComponent& wiredComponentOf(unsigned id)
{
    auto* component = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(id);
    if (!component)
        throw std::invalid_argument("object " + std::to_string(id) + " is no smart component");
    return *component;
}

// Bindings and signal connections have separate lookups; the id must be known to getBinding, or
// this throws.
vtl::smartcomp::Connection& bindingOf(vtl::smartcomp::Aggregation& aggregation, unsigned id)
{
    vtl::smartcomp::Connection* binding = aggregation.getBinding(id);
    if (!binding)
        throw std::invalid_argument("wire " + std::to_string(id) + " is no property binding");
    return *binding;
}

vtl::smartcomp::Connection& connectionOf(vtl::smartcomp::Aggregation& aggregation, unsigned id)
{
    vtl::smartcomp::Connection* connection = aggregation.getConnection(id);
    if (!connection)
        throw std::invalid_argument("wire " + std::to_string(id) + " is no signal connection");
    return *connection;
}

// Copies the four ids, so a later modify() on the wire leaves the saved ends untouched.
WireEnds endsOf(const vtl::smartcomp::Connection& wire)
{
    return {wire.getSrcComponentId(), wire.getSrcSignalId(), wire.getDstComponentId(), wire.getDstSignalId()};
}

// Reads the four leading arguments that the create and modify commands have in common. For (5, 2,
// 9, 1, 40) the wire runs from object 5, item 2 to object 9, item 1, and the caller reads 40
// itself. An argument that does not convert becomes 0.
WireEnds endsFrom(const vtl::ActionCommand& command)
{
    return {command.args(0).toUInt(), command.args(1).toUInt(), command.args(2).toUInt(), command.args(3).toUInt()};
}

// Throws if the object is no smart component. Callers that need the text after a later write keep
// their own copy.
const std::string& propertyText(unsigned componentId, unsigned propertyId)
{
    return wiredComponentOf(componentId).getProperty(propertyId)->value();
}

void setPropertyText(unsigned componentId, unsigned propertyId, const std::string& text)
{
    wiredComponentOf(componentId).setPropertyValue(propertyId, text);
}

// A signal belongs to a smart component or else to a controller; looked up
// anew each time, so a component deleted and restored in between is found.
vtl::SignalInterface& wiredSignalOf(unsigned objectId, unsigned signalId)
{
    vtl::SignalInterface* signal = nullptr;
    if (sdf::SdfManager::ExistsAs<vtl::smartcomp::SmartComponent>(objectId))
        signal = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(objectId)->getSignal(signalId);
    else if (auto* controller = sdf::SdfManager::Get<vtl::ControllerInterface>(objectId))
        signal = controller->getSignal(signalId);
    // Both cases end here with null: an object of neither kind, and one of the right kind without
    // that signal.
    if (!signal)
        throw std::invalid_argument("object " + std::to_string(objectId) + " has no signal " +
                                    std::to_string(signalId));
    return *signal;
}

// Components and controllers take a new value through different calls, so the kind is settled
// first. An object that is neither throws.
void setSignal(unsigned objectId, unsigned signalId, std::variant<int, double> value)
{
    if (sdf::SdfManager::ExistsAs<vtl::smartcomp::SmartComponent>(objectId)) {
        sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(objectId)->setStaticSignalValue(signalId, value);
        return;
    }
    auto* controller = sdf::SdfManager::Get<vtl::ControllerInterface>(objectId);
    if (!controller)
        throw std::invalid_argument("object " + std::to_string(objectId) + " has no signals");
    controller->setSignalValue(signalId, value, false);
}

// The object a bound object-id text names: 0 stands for the station (id 1).
// Null for a text that is no number or names nothing registered.
sdf::SdfObject* boundObject(const std::string& text)
{
    unsigned id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text has to be one unsigned number: "12" passes, while "12abc" stops early, and
    // "-1", an empty text or a number too large for unsigned gives an error.
    if (error != std::errc() || end != text.data() + text.size())
        return nullptr;
    if (id == 0)
        id = 1;
    // The existence check comes first, so an unregistered id gives null without reaching Get.
    return sdf::SdfManager::ExistsAs(id) ? sdf::SdfManager::Get(id) : nullptr;
}

EditSmartComponentModel* wireEditModel()
{
    return EditSmartComponentModel::inst();
}

// Builds the undo text from the object names, falling back to the bare id for an object that is
// not registered. Passing both names to one arg() call keeps a "%2" inside the first name from
// being replaced.
QString wireText(const QString& format, const WireEnds& ends)
{
    const auto name = [](unsigned id) {
        return sdf::SdfManager::ExistsAs(id) ? QString::fromStdString(sdf::SdfManager::Get(id)->getName())
                                             : QString::number(id);
    };
    return format.arg(name(ends.srcObject), name(ends.dstObject));
}

} // namespace

CreateBindingCommand::CreateBindingCommand(const QVariantList& args) : vtl::ActionCommand(args)
{
    m_ends = endsFrom(*this);
    m_aggregationId = this->args(4).toUInt();
    const vtl::smartcomp::Aggregation& aggregation = wireOwnerOf(m_aggregationId);
    // Saved so that undo can put back the text that redo overwrites.
    m_oldValue = propertyText(m_ends.dstObject, m_ends.dstId);
    // The result is dropped on purpose: the call makes a source that is no smart component throw
    // now rather than in redo.
    propertyText(m_ends.srcObject, m_ends.srcId);
    // The aggregation keeps one wire per id: a registry id that one of its
    // signal connections already holds would overwrite it.
    do
        m_bindingId = sdf::SdfManager::GenerateNextId();
    while (aggregation.connectionTable().contains(m_bindingId));
    setText(wireText(QObject::tr("Bind %1 to %2"), m_ends));
}

CreateBindingCommand::~CreateBindingCommand() = default;

void CreateBindingCommand::redo()
{
    vtl::smartcomp::Aggregation& aggregation = wireOwnerOf(m_aggregationId);
    // The first redo builds the wire and keeps its element; a redo after an undo hangs that same
    // element back in and makes the connection from it, so the id stays the same.
    if (m_element) {
        aggregation.getElement()->append(m_element);
        vtl::smartcomp::Connection::Create(&aggregation, m_element);
    } else {
        // The -1 goes where CreateConnectionCommand passes a firing place.
        m_element = vtl::smartcomp::Connection::Build(&aggregation, m_bindingId, m_ends.srcObject, m_ends.srcId, m_ends.dstObject,
                                      m_ends.dstId, -1)
                        ->getElement();
    }
    // Read at each redo, so a source changed since the last undo hands over its current text.
    const std::string text = propertyText(m_ends.srcObject, m_ends.srcId);
    vtl::smartcomp::SmartComponent& destination = wiredComponentOf(m_ends.dstObject);
    const vtl::smartcomp::Property* property = destination.getProperty(m_ends.dstId);
    // An object-id property takes the text only if it names a registered object of a type the
    // destination accepts. Otherwise the destination keeps its text and event 10007 is reported;
    // the binding stays in both cases.
    if (property->isObjectId()) {
        sdf::SdfObject* object = boundObject(text);
        if (object && destination.checkPropertyObjectType(m_ends.dstId, object))
            destination.setPropertyValue(m_ends.dstId, text);
        else
            vtl::broker::SignalBroker::reportEvent("10007", destination.getName(), property->getName(), text);
    } else {
        destination.setPropertyValue(m_ends.dstId, text);
    }
    vtl::broker::SignalBroker::propertyConnectionCreated(m_bindingId, m_aggregationId);
}

void CreateBindingCommand::undo()
{
    vtl::smartcomp::Aggregation& aggregation = wireOwnerOf(m_aggregationId);
    // Taking the element out of the tree does not destroy it, because m_element still holds it for
    // the next redo.
    m_element->removeFromParent();
    aggregation.deleteBinding(m_bindingId);
    vtl::broker::SignalBroker::propertyConnectionDeleted(m_bindingId, m_aggregationId);
    // Comes last, so the binding is already deleted when the old text is written.
    setPropertyText(m_ends.dstObject, m_ends.dstId, m_oldValue);
}

ModifyBindingCommand::ModifyBindingCommand(const QVariantList& args) : vtl::ActionCommand(args)
{
    m_new = endsFrom(*this);
    m_bindingId = this->args(4).toUInt();
    m_aggregationId = this->args(5).toUInt();
    // Must be read before redo calls modify(), which replaces the ends of the wire in place.
    m_old = endsOf(bindingOf(wireOwnerOf(m_aggregationId), m_bindingId));
    // This is the text of the new destination, the one redo overwrites. When a wire from 5 to 9 is
    // re-pointed to 12, the text of 12 is saved; 9 is not written by redo or undo.
    m_oldValue = propertyText(m_new.dstObject, m_new.dstId);
    propertyText(m_new.srcObject, m_new.srcId);
    setText(wireText(QObject::tr("Modify binding %1 to %2"), m_new));
}

void ModifyBindingCommand::redo()
{
    bindingOf(wireOwnerOf(m_aggregationId), m_bindingId).modify(m_new.srcObject, m_new.srcId, m_new.dstObject,
                                                                   m_new.dstId);
    setPropertyText(m_new.dstObject, m_new.dstId, propertyText(m_new.srcObject, m_new.srcId));
    emit wireEditModel()->propertyConnectionModified(m_bindingId, m_aggregationId);
}

void ModifyBindingCommand::undo()
{
    // Undoes the steps of redo in reverse order: the value first, then the ends.
    setPropertyText(m_new.dstObject, m_new.dstId, m_oldValue);
    bindingOf(wireOwnerOf(m_aggregationId), m_bindingId).modify(m_old.srcObject, m_old.srcId, m_old.dstObject,
                                                                   m_old.dstId);
    emit wireEditModel()->propertyConnectionModified(m_bindingId, m_aggregationId);
}

DeleteBindingCommand::DeleteBindingCommand(const QVariantList& args) : vtl::ActionCommand(args)
{
    m_aggregationId = this->args(0).toUInt();
    m_bindingId = this->args(1).toUInt();
    const vtl::smartcomp::Connection& binding = bindingOf(wireOwnerOf(m_aggregationId), m_bindingId);
    // Shares ownership of the element, which is all that undo needs to rebuild the binding.
    m_element = binding.getElement();
    setText(wireText(QObject::tr("Delete binding %1 to %2"), endsOf(binding)));
}

void DeleteBindingCommand::redo()
{
    m_element->removeFromParent();
    wireOwnerOf(m_aggregationId).deleteBinding(m_bindingId);
    emit wireEditModel()->propertyConnectionDeleted(m_bindingId, m_aggregationId);
}

void DeleteBindingCommand::undo()
{
    vtl::smartcomp::Aggregation& aggregation = wireOwnerOf(m_aggregationId);
    aggregation.getElement()->append(m_element);
    // Neither ids nor ends are passed, so the kept element is the sole source for the restored
    // binding.
    vtl::smartcomp::Connection::Create(&aggregation, m_element);
    emit wireEditModel()->propertyConnectionCreated(m_bindingId, m_aggregationId);
}

CreateConnectionCommand::CreateConnectionCommand(const QVariantList& args) : vtl::ActionCommand(args)
{
    m_ends = endsFrom(*this);
    m_aggregationId = this->args(4).toUInt();
    // Comes from the aggregation, whereas a binding takes its id from SdfManager. It is fetched
    // once, so each redo uses the same one.
    m_connectionId = wireOwnerOf(m_aggregationId).getNextSgConnId();
    // These two calls only check: a missing signal at either end throws before the command exists.
    wiredSignalOf(m_ends.srcObject, m_ends.srcId);
    wiredSignalOf(m_ends.dstObject, m_ends.dstId);
    setText(wireText(QObject::tr("Connect %1 to %2"), m_ends));
}

CreateConnectionCommand::~CreateConnectionCommand() = default;

void CreateConnectionCommand::redo()
{
    vtl::smartcomp::Aggregation& aggregation = wireOwnerOf(m_aggregationId);
    if (m_element) {
        aggregation.getElement()->append(m_element);
        vtl::smartcomp::Connection::Create(&aggregation, m_element);
    } else {
        // Counted before the new wire is added, which gives the next free place: with connections
        // at 0, 1 and 2 the new one gets 3.
        const int last = int(aggregation.signalConnectionOrder().size());
        m_element = vtl::smartcomp::Connection::Build(&aggregation, m_connectionId, m_ends.srcObject, m_ends.srcId, m_ends.dstObject,
                                      m_ends.dstId, last)
                        ->getElement();
    }
    // Saved at each redo, not at construction, so undo returns to the value the signal had just
    // before this redo. It must precede the write below.
    m_oldValue = wiredSignalOf(m_ends.dstObject, m_ends.dstId).getValue();
    setSignal(m_ends.dstObject, m_ends.dstId, wiredSignalOf(m_ends.srcObject, m_ends.srcId).getValue());
    emit wireEditModel()->signalConnectionCreated(m_connectionId, m_aggregationId);
}

void CreateConnectionCommand::undo()
{
    m_element->removeFromParent();
    wireOwnerOf(m_aggregationId).deleteConnection(m_connectionId);
    emit wireEditModel()->signalConnectionDeleted(m_connectionId, m_aggregationId);
    // Written after the connection is deleted, as with a binding.
    setSignal(m_ends.dstObject, m_ends.dstId, m_oldValue);
}

ModifyConnectionCommand::ModifyConnectionCommand(const QVariantList& args) : vtl::ActionCommand(args)
{
    m_new = endsFrom(*this);
    m_connectionId = this->args(4).toUInt();
    m_aggregationId = this->args(5).toUInt();
    m_old = endsOf(connectionOf(wireOwnerOf(m_aggregationId), m_connectionId));
    // As with a binding, the saved value belongs to the new destination, because that is the
    // signal redo overwrites.
    m_oldValue = wiredSignalOf(m_new.dstObject, m_new.dstId).getValue();
    wiredSignalOf(m_new.srcObject, m_new.srcId);
    setText(wireText(QObject::tr("Modify connection %1 to %2"), m_new));
}

void ModifyConnectionCommand::redo()
{
    connectionOf(wireOwnerOf(m_aggregationId), m_connectionId)
        .modify(m_new.srcObject, m_new.srcId, m_new.dstObject, m_new.dstId);
    // The source is read again here, so a redo passes on its present value rather than the one at
    // construction.
    setSignal(m_new.dstObject, m_new.dstId, wiredSignalOf(m_new.srcObject, m_new.srcId).getValue());
    emit wireEditModel()->signalConnectionModified(m_connectionId, m_aggregationId);
}

void ModifyConnectionCommand::undo()
{
    setSignal(m_new.dstObject, m_new.dstId, m_oldValue);
    connectionOf(wireOwnerOf(m_aggregationId), m_connectionId)
        .modify(m_old.srcObject, m_old.srcId, m_old.dstObject, m_old.dstId);
    emit wireEditModel()->signalConnectionModified(m_connectionId, m_aggregationId);
}

DeleteConnectionCommand::DeleteConnectionCommand(const QVariantList& args) : vtl::ActionCommand(args)
{
    m_aggregationId = this->args(0).toUInt();
    m_connectionId = this->args(1).toUInt();
    const vtl::smartcomp::Connection& connection = connectionOf(wireOwnerOf(m_aggregationId), m_connectionId);
    // Keeps the element alive after redo takes it out of the tree; nothing is changed yet.
    m_element = connection.getElement();
    setText(wireText(QObject::tr("Delete connection %1 to %2"), endsOf(connection)));
}

void DeleteConnectionCommand::redo()
{
    m_element->removeFromParent();
    wireOwnerOf(m_aggregationId).deleteConnection(m_connectionId);
    emit wireEditModel()->signalConnectionDeleted(m_connectionId, m_aggregationId);
}

void DeleteConnectionCommand::undo()
{
    vtl::smartcomp::Aggregation& aggregation = wireOwnerOf(m_aggregationId);
    aggregation.getElement()->append(m_element);
    // Append and Create go together: the first puts the element back in the tree, the second makes
    // the connection object over it.
    vtl::smartcomp::Connection::Create(&aggregation, m_element);
    emit wireEditModel()->signalConnectionCreated(m_connectionId, m_aggregationId);
}

MoveSignalConnectionForwardCommand::MoveSignalConnectionForwardCommand(const QVariantList& args)
    : vtl::ActionCommand(args)
{
    m_aggregationId = this->args(0).toUInt();
    m_connectionId = this->args(1).toUInt();
    const vtl::smartcomp::Connection& connection = connectionOf(wireOwnerOf(m_aggregationId), m_connectionId);
    // Places count from 0 and the lowest fires first, so a connection at 0 has nothing to move
    // ahead of.
    if (connection.getIndex() == 0)
        throw std::out_of_range("signal connection " + std::to_string(m_connectionId) + " fires first already");
    setText(wireText(QObject::tr("Move connection %1 to %2 up"), endsOf(connection)));
}

void MoveSignalConnectionForwardCommand::redo()
{
    // No place is stored, because the two moves cancel out: a connection at 2 goes to 1, and undo
    // takes it back to 2. This holds as long as undo meets the order that redo left.
    wireOwnerOf(m_aggregationId).moveSgConnOrderForward(m_connectionId);
    emit wireEditModel()->signalConnectionMoved(m_connectionId, m_aggregationId);
}

void MoveSignalConnectionForwardCommand::undo()
{
    wireOwnerOf(m_aggregationId).moveSgConnOrderBackward(m_connectionId);
    emit wireEditModel()->signalConnectionMoved(m_connectionId, m_aggregationId);
}

} // namespace plugin::smart
