/*
 * Undoable creation, deletion and editing of a controller's I/O signals, with the text conversions
 * their values need. The commands store ids and look up the controller, signal and station logic
 * on each run, throwing std::logic_error when one is gone. Deletion records the signal's state and
 * its connections while it is constructed; redo and undo then work from that record. A value holds
 * either an int or a double, and that alternative decides how it is printed, parsed and restored.
 * The signal broker is told after a change has been made, so listeners find the new state.
 */
#include "plugins/controller/command/SignalCommands.h"

#include "broker/SignalBroker.h"
#include "controller/Controller.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/Connection.h"
#include "smartcomp/StationLogic.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>
#include <vector>

namespace plugin::controller {

namespace {

using SignalValue = vtl::SignalInterface::Value;

// By id each time: commands outlive the objects they were built with.
vtl::controller::Controller* signalControllerOf(unsigned id)
{
    auto* found = sdf::SdfManager::Get<vtl::controller::Controller>(id);
    if (!found)
        throw std::logic_error("object " + std::to_string(id) + " is no controller");
    return found;
}

vtl::SignalInterface* signalOf(unsigned controllerId, unsigned signalId)
{
    vtl::SignalInterface* signal = signalControllerOf(controllerId)->getSignal(signalId);
    if (!signal)
        throw std::logic_error("controller " + std::to_string(controllerId) + " has no signal " +
                               std::to_string(signalId));
    return signal;
}

vtl::smartcomp::Aggregation* aggregationOf(unsigned id)
{
    auto* found = sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(id);
    if (!found)
        throw std::logic_error("object " + std::to_string(id) + " is no station logic");
    return found;
}

// Creates the signal and gives it the value it held, whichever alternative.
void restoreSignal(vtl::controller::Controller* controller, unsigned id, const std::string& name,
                   vtl::SignalType type, const SignalValue& value)
{
    // createSignal takes an int, so a real value cannot pass through it: the signal is created
    // with 0 and the double is set afterwards. Without that second step an analog 2.5 would come
    // back as 0.
    const int* digital = std::get_if<int>(&value);
    controller->createSignal(id, name, type, digital ? *digital : 0);
    if (!digital)
        controller->getSignal(id)->setValue(value);
}

// Locale-independent: Qt sets the C library's locale from the environment.
std::optional<double> realFromText(const QString& text)
{
    const std::string bytes = text.trimmed().toStdString();
    double number = 0;
    // The whole text has to be consumed: "2.5" gives 2.5, while "2.5mm", "2,5" and "+2.5" give
    // nothing, since from_chars stops at the first character it cannot use and accepts no leading
    // plus. A number out of double's range is refused through the error code.
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), number);
    if (bytes.empty() || error != std::errc() || end != bytes.data() + bytes.size())
        return std::nullopt;
    return number;
}

} // namespace

QString SignalValueText(const vtl::SignalInterface& signal)
{
    const SignalValue value = signal.getValue();
    if (const int* digital = std::get_if<int>(&value))
        return QString::number(*digital);
    // For example 0.125 stays "0.125" and 1234567.0 becomes "1.23457e+06".
    return QString::number(std::get<double>(value), 'g', 6);
}

int SignalValueFromText(const QString& text)
{
    bool ok = false;
    // Base 10 is fixed, so " 12 " gives 12, while "0x10" and "2.5" do not parse and give 0.
    const int number = text.trimmed().toInt(&ok, 10);
    return ok ? number : 0;
}

vtl::SignalType ControllerSignalType(int type)
{
    // The cast is reached just for 0 to 4; -1 and 5 both become GroupOutput.
    return type >= 0 && type <= 4 ? vtl::SignalType(type) : vtl::SignalType::GroupOutput;
}

CreateControllerSignalCommand::CreateControllerSignalCommand(unsigned controllerId_, const QString& name_,
                                                             vtl::SignalType type_, int value_)
    : id(sdf::SdfManager::GenerateNextId())
    , controllerId(controllerId_)
    , value(value_)
    , name(name_.toStdString())
    , type(type_)
{
}

void CreateControllerSignalCommand::redo()
{
    signalControllerOf(controllerId)->createSignal(id, name, type, value);
    vtl::broker::SignalBroker::signalCreated(controllerId, id);
}

void CreateControllerSignalCommand::undo()
{
    signalControllerOf(controllerId)->removeSignal(id);
    vtl::broker::SignalBroker::signalRemoved(controllerId, id);
}

DeleteControllerSignalCommand::DeleteControllerSignalCommand(unsigned controllerId_, unsigned signalId_)
    : controllerId(controllerId_), signalId(signalId_)
{
    // A missing controller or signal throws here, so no such command can reach an undo stack.
    const vtl::SignalInterface* signal = signalOf(controllerId, signalId);
    name = signal->getName();
    type = signal->getType();
    value = signal->getValue();
    auto* logic = vtl::smartcomp::StationLogic::inst();
    stationLogicId = logic->getId();
    for (vtl::smartcomp::Connection* connection : aggregationOf(stationLogicId)->connections()) {
        // A connection with both ends at this signal is still stored once, under its own id.
        if (connection->matchSrc(controllerId, signalId) || connection->matchDst(controllerId, signalId)) {
            // The shared pointer keeps the element alive once redo has taken it out of its parent,
            // so undo can append the same one.
            removedConnections.emplace(connection->getId(), connection->getElement());
            indices.emplace(connection->getId(), connection->getIndex());
        }
    }
}

void DeleteControllerSignalCommand::redo()
{
    auto* logic = aggregationOf(stationLogicId);
    // Connections go before the signal, so none is left naming a signal the controller no longer
    // has.
    for (const auto& [id, element] : removedConnections) {
        element->removeFromParent();
        logic->deleteConnection(id);
        vtl::broker::SignalBroker::signalConnectionDeleted(id, stationLogicId);
    }
    signalControllerOf(controllerId)->removeSignal(signalId);
    vtl::broker::SignalBroker::signalRemoved(controllerId, signalId);
}

void DeleteControllerSignalCommand::undo()
{
    // The signal has to exist again before the connections that name it as an end are created.
    restoreSignal(signalControllerOf(controllerId), signalId, name, type, value);
    auto* logic = aggregationOf(stationLogicId);
    // Lowest firing index first, each at the index it had: the connections
    // between them keep their places, and the order is the one before.
    std::vector<std::pair<unsigned, unsigned>> byIndex;
    for (const auto& [id, index] : indices)
        byIndex.emplace_back(index, id);
    // Pairs sort by index, then id. Counting from 0, take B and D out of A B C D E: B back at 1
    // gives A B C E, then D at 3 gives A B C D E. Starting with D would give A C E D and end as A
    // B C E D.
    std::sort(byIndex.begin(), byIndex.end());
    for (const auto& [index, id] : byIndex) {
        const auto& element = removedConnections.at(id);
        // Create gets no position argument, so the index has to be in the element before the call.
        element->Set("index", index);
        logic->getElement()->append(element);
        vtl::smartcomp::Connection::Create(logic, element);
        vtl::broker::SignalBroker::signalConnectionCreated(id, stationLogicId);
    }
    vtl::broker::SignalBroker::signalCreated(controllerId, signalId);
}

ModifyControllerSignalCommand::ModifyControllerSignalCommand(QObject* receiver) : vtl::ActionCommand(receiver)
{
    controllerId = args(0).toUInt();
    signalId = args(1).toUInt();
    newName = args(2).toString().toStdString();
    valueText = args(3).toString();
    init();
}

ModifyControllerSignalCommand::ModifyControllerSignalCommand(unsigned controllerId_, unsigned signalId_,
                                                             const QString& name, const QString& value)
    : vtl::ActionCommand(QVariantList{controllerId_, signalId_, name, value})
    , controllerId(controllerId_)
    , signalId(signalId_)
    , newName(name.toStdString())
    , valueText(value)
{
    init();
}

void ModifyControllerSignalCommand::init()
{
    const vtl::SignalInterface* signal = signalOf(controllerId, signalId);
    oldName = signal->getName();
    oldValue = signal->getValue();
    // A digital signal takes the integer; an analog one read from a file keeps
    // a real number when the text is one.
    if (std::holds_alternative<double>(oldValue)) {
        // "2.5" is kept as 2.5 here, whereas a digital signal would get 0 from the same text;
        // unreadable text gives 0.0.
        newValue = realFromText(valueText).value_or(0.0);
    } else {
        newValue = SignalValueFromText(valueText);
    }
}

// Shared by redo and undo. The signal is fetched anew because undoing a deletion creates it again,
// which would leave a stored pointer dangling.
void ModifyControllerSignalCommand::apply(const std::string& name, const SignalValue& value)
{
    vtl::SignalInterface* signal = signalOf(controllerId, signalId);
    signal->setName(name);
    signal->setValue(value);
    vtl::broker::SignalBroker::signalModified(controllerId, signalId);
}

void ModifyControllerSignalCommand::redo()
{
    apply(newName, newValue);
}

void ModifyControllerSignalCommand::undo()
{
    // oldValue is the value itself, not its text, so an analog signal gets back digits that
    // SignalValueText would round away.
    apply(oldName, oldValue);
}

} // namespace plugin::controller
