#pragma once

#include "controller/ControllerInterface.h"
#include "esys/ActionCommand.h"

#include <QString>
#include <QUndoCommand>

#include <map>
#include <optional>
#include <memory>
#include <string>

namespace sdf {
class Element;
}

namespace plugin::controller {

// The value text of a signal as the panes show it: the integer of a digital
// signal, a real value in general form with six significant digits.
QString SignalValueText(const vtl::SignalInterface& signal);

// Adds an I/O signal to a controller under an id taken once, so that a redo
// after an undo brings it back under the same id.
class CreateControllerSignalCommand : public QUndoCommand {
public:
    CreateControllerSignalCommand(unsigned controllerId, const QString& name, vtl::SignalType type, int value);

    void redo() override;
    void undo() override;

    unsigned signalId() const { return id; }

private:
    unsigned id = 0;
    unsigned controllerId = 0;
    int value = 0;
    std::string name;
    vtl::SignalType type = vtl::SignalType::DigitalInput;
};

// Removes a signal together with the station-logic connections that start
// or end at it; undo restores the signal with the value it held and every
// connection under its old id and place. Bindings are left alone.
class DeleteControllerSignalCommand : public QUndoCommand {
public:
    DeleteControllerSignalCommand(unsigned controllerId, unsigned signalId);

    void redo() override;
    void undo() override;

private:
    unsigned controllerId = 0;
    unsigned signalId = 0;
    unsigned stationLogicId = 0;
    std::string name;
    // The value as the signal holds it: an analog signal read from a file
    // holds a real number.
    vtl::SignalInterface::Value value{0};
    vtl::SignalType type = vtl::SignalType::DigitalInput;
    std::map<unsigned, std::shared_ptr<sdf::Element>> removedConnections;
    // Each removed connection's firing index when the command was built.
    std::map<unsigned, unsigned> indices;
};

// Renames a signal and sets its value directly on the signal, so connected
// inputs are not told. Action arguments: controller id, signal id, new name,
// new value text.
class ModifyControllerSignalCommand : public vtl::ActionCommand {
public:
    explicit ModifyControllerSignalCommand(QObject* receiver);
    ModifyControllerSignalCommand(unsigned controllerId, unsigned signalId, const QString& name, const QString& value);

    void redo() override;
    void undo() override;

private:
    void init();
    void apply(const std::string& name, const vtl::SignalInterface::Value& value);

    unsigned controllerId = 0;
    unsigned signalId = 0;
    vtl::SignalInterface::Value newValue{0};
    vtl::SignalInterface::Value oldValue{0};
    std::string newName;
    std::string oldName;
    QString valueText;
};

// The integer a pane's value text stands for; text that is no base-10
// integer gives 0.
int SignalValueFromText(const QString& text);

// The controller's type for a pane's type number: 0 to 4 stand for themselves,
// anything else is a group output, so no signal is written without a type.
vtl::SignalType ControllerSignalType(int type);

} // namespace plugin::controller
