/*
 * Holds two models over a controller's signals: the fields of a pane that creates or edits one
 * signal, and a table of all signals of one controller. The pane model fills itself from the
 * arguments of the pane's opening. The table refills when its controller id changes and afterwards
 * follows created, removed, modified and value-changed notices row by row. Both look the
 * controller up by id each time and keep no pointer to it. The table's ids list must match its
 * rows one to one, as it is the only link from a row to its signal.
 */
#include "plugins/controller/model/SignalModels.h"

#include "plugins/controller/Guarded.h"
#include "plugins/controller/command/SignalCommands.h"
#include "plugins/controller/model/ControllerModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "controller/Controller.h"
#include "esys/CommandManager.h"
#include "qmlgui/SignalAssistant.h"
#include "sdformat/SdfManager.h"

#include <QStandardItem>

#include <stdexcept>
#include <string>

namespace plugin::controller {

namespace {

vtl::controller::Controller* signalModelControllerOf(uint id)
{
    // An id that names nothing, or an object of another type, ends here as null, so callers test
    // one pointer instead of the registry.
    if (!sdf::SdfManager::ExistsAs<vtl::controller::Controller>(id))
        return nullptr;
    return sdf::SdfManager::Get<vtl::controller::Controller>(id);
}

// Null for a signal the controller does not hold.
const vtl::SignalInterface* signalIn(const vtl::controller::Controller* ctl, uint signalId)
{
    if (!ctl)
        return nullptr;
    const auto& all = ctl->getSignals();
    const auto found = all.find(signalId);
    return found == all.end() ? nullptr : found->second;
}

// The order sets the columns: 0 name, 1 type, 2 value. updateRow writes by these numbers, so
// change both together. The items are handed to appendRow, which takes ownership of them.
QList<QStandardItem*> rowItems(const vtl::SignalInterface& signal)
{
    return {new QStandardItem(QString::fromStdString(signal.getName())),
            new QStandardItem(QString::fromStdString(signal.getTypeString())),
            new QStandardItem(SignalValueText(signal))};
}

} // namespace

ControllerSignalModel::ControllerSignalModel(QObject* parent) : QObject(parent)
{
    // The single-shot connection drops after the first paneOpened, so a model loads only the
    // opening that follows its construction and ignores panes opened later.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &ControllerSignalModel::onOpenPane,
                Qt::SingleShotConnection);
}

void ControllerSignalModel::setControllerId(uint id)
{
    if (id == controller)
        return;
    controller = id;
    emit controllerIdChanged();
}

void ControllerSignalModel::setSignalId(uint id)
{
    signal = id;
    emit signalChanged();
}

void ControllerSignalModel::setSignalName(const QString& text)
{
    if (text == name)
        return;
    name = text;
    emit signalChanged();
}

void ControllerSignalModel::setSignalType(const QVariant& kind)
{
    if (kind == type)
        return;
    type = kind;
    emit signalChanged();
}

void ControllerSignalModel::setSignalValue(const QString& text)
{
    if (text == value)
        return;
    value = text;
    emit signalChanged();
}

void ControllerSignalModel::setCreateMode(bool on)
{
    if (on == createMode)
        return;
    createMode = on;
    emit modeChanged();
}

void ControllerSignalModel::onOpenPane(QVariantList args)
{
    // In create mode load emits no signalChanged of its own, so the emission after this call
    // covers that path.
    Guarded("opening the signal pane", [&] { load(args); });
    emit signalChanged();
}

void ControllerSignalModel::load(const QVariantList& args)
{
    auto* assistant = vtl::gui::SignalAssistant::Get();
    // The argument count chooses the mode: [7] creates a signal on controller 7, [7, 3] edits
    // signal 3 of controller 7. With another count nothing is changed.
    if (args.size() == 1) {
        controller = args[0].toUInt();
        emit controllerIdChanged();
        createMode = true;
        emit modeChanged();
        if (assistant)
            emit assistant->setActionDialogTitle(tr("New Signal"));
        return;
    }
    if (args.size() != 2)
        return;
    // Both ids are stored and announced before they are checked. If a check below throws, name,
    // type, value and mode keep what they held before.
    controller = args[0].toUInt();
    emit controllerIdChanged();
    signal = args[1].toUInt();
    emit signalChanged();
    auto* ctl = signalModelControllerOf(controller);
    if (!ctl)
        throw std::invalid_argument("object " + std::to_string(controller) + " is no controller");
    const vtl::SignalInterface* found = signalIn(ctl, signal);
    if (!found)
        throw std::invalid_argument("controller " + std::to_string(controller) + " has no signal " +
                                    std::to_string(signal));
    name = QString::fromStdString(found->getName());
    // Only the two digital kinds have a matching ControllerModel value here; another kind leaves
    // the type an invalid variant.
    switch (found->getType()) {
    case vtl::SignalType::DigitalInput:
        type = QVariant::fromValue(ControllerModel::DigitalInput);
        break;
    case vtl::SignalType::DigitalOutput:
        type = QVariant::fromValue(ControllerModel::DigitalOutput);
        break;
    default:
        type = QVariant();
        break;
    }
    value = SignalValueText(*found);
    emit signalChanged();
    createMode = false;
    emit modeChanged();
    if (assistant)
        emit assistant->setActionDialogTitle(tr("Edit Signal: ") + name);
}

ControllerSignalsTableModel::ControllerSignalsTableModel(QObject* parent) : QStandardItemModel(parent)
{
    using B = vtl::broker::SignalBrokerPrivate;
    auto* broker = B::inst();
    // The table listens to its own signal, so setControllerId needs no direct call to refresh. As
    // it emits only for a different id, setting the same id again does not refill the table.
    connect(this, &ControllerSignalsTableModel::controllerIdChanged, this,
            [this] { Guarded("filling the signal table", [this] { refresh(); }); });
    // The broker and ControllerModel report signals of any controller; the row methods drop those
    // whose controller id is not the table's.
    connect(ControllerModel::inst(), &ControllerModel::signalValueChanged, this, [this](uint c, uint s) {
        Guarded("updating the signal table", [&] { updateRow(c, s); });
    });
    connect(broker, &B::signalCreated, this,
            [this](uint c, uint s) { Guarded("adding to the signal table", [&] { addRow(c, s); }); });
    connect(broker, &B::signalRemoved, this,
            [this](uint c, uint s) { Guarded("removing from the signal table", [&] { removeRow(c, s); }); });
    connect(broker, &B::signalModified, this,
            [this](uint c, uint s) { Guarded("updating the signal table", [&] { updateRow(c, s); }); });
}

void ControllerSignalsTableModel::setControllerId(uint id)
{
    if (id == controller)
        return;
    controller = id;
    emit controllerIdChanged(id);
}

void ControllerSignalsTableModel::deleteSignal(int row)
{
    Guarded("deleting a signal", [&] {
        if (row < 0 || row >= ids.size())
            throw std::out_of_range("no signal row " + std::to_string(row));
        // Leaves the rows alone. The row goes when the broker's signalRemoved reaches removeRow,
        // the same path as for a signal removed elsewhere.
        vtl::CommandManager::inst()->pushInternal(new DeleteControllerSignalCommand(controller, ids[row]));
    });
}

uint ControllerSignalsTableModel::getIdByRow(int row) const
{
    // Answers 0 for a row out of range, so callers must treat 0 as no signal.
    return row >= 0 && row < ids.size() ? ids[row] : 0u;
}

void ControllerSignalsTableModel::refresh()
{
    // Emptied before the lookup, so an id that is no controller leaves an empty table rather than
    // the previous controller's rows. Unlike clear(), removeRows keeps the header labels.
    removeRows(0, rowCount());
    ids.clear();
    auto* ctl = signalModelControllerOf(controller);
    if (!ctl)
        return;
    for (const auto& [id, signal] : ctl->getSignals()) {
        // The id goes in before the row, so code reacting to the insertion can already call
        // getIdByRow.
        ids.append(id);
        appendRow(rowItems(*signal));
    }
}

void ControllerSignalsTableModel::addRow(uint controllerId, uint signalId)
{
    // A signal already listed, for instance by refresh, is not added twice; indexOf would find
    // only the first of two rows.
    if (controllerId != controller || ids.contains(signalId))
        return;
    const vtl::SignalInterface* signal = signalIn(signalModelControllerOf(controller), signalId);
    if (!signal)
        return;
    ids.append(signalId);
    appendRow(rowItems(*signal));
}

void ControllerSignalsTableModel::removeRow(uint controllerId, uint signalId)
{
    if (controllerId != controller)
        return;
    const qsizetype row = ids.indexOf(signalId);
    if (row < 0)
        return;
    ids.removeAt(row);
    // Qualified because this class's own removeRow takes two ids and hides the inherited one that
    // takes a row. With ids 4, 9, 12, removing 9 finds row 1, leaves 4, 12 and drops that table
    // row.
    QStandardItemModel::removeRow(static_cast<int>(row));
}

void ControllerSignalsTableModel::updateRow(uint controllerId, uint signalId)
{
    if (controllerId != controller)
        return;
    const qsizetype row = ids.indexOf(signalId);
    const vtl::SignalInterface* signal = signalIn(signalModelControllerOf(controller), signalId);
    // The signal may be unlisted, or gone from the controller by the time the notice is handled;
    // both leave the table as it is.
    if (row < 0 || !signal)
        return;
    const int r = static_cast<int>(row);
    // Writes into the existing cells instead of replacing the row, so selection and row order
    // survive a value change.
    setData(index(r, 0), QString::fromStdString(signal->getName()), Qt::DisplayRole);
    setData(index(r, 1), QString::fromStdString(signal->getTypeString()), Qt::DisplayRole);
    setData(index(r, 2), SignalValueText(*signal), Qt::DisplayRole);
}

} // namespace plugin::controller

#include "moc_SignalModels.cpp"
