/*
 * Backs a pane in which the user enters a name and four speeds, either for a new speed data item
 * or for an existing one. Opening the pane fills the fields from defaults or from the stored item,
 * and each change is announced by its signal. On confirmation the texts passed in are parsed and
 * the name is checked before a command is pushed, so a refusal leaves the document untouched.
 * ParseSpeed is the one place that decides what a speed text means, shared by the button check and
 * by both commands.
 */
#include "plugins/home/model/CreateSpeeddataModel.h"

#include "plugins/home/command/TaskDataCommands.h"
#include "plugins/home/model/TaskDataPaneSupport.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/CommandManager.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/SlotGuard.h"
#include "qmlgui/model/TreeSelection.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "task/DataItem.h"

#include <cmath>
#include <exception>

namespace plugin::home {

namespace {

constexpr const char* kCreateSpeeddataWho = "CreateSpeeddataModel";

// Gives two decimals with a point whatever the system locale, the form ParseSpeed reads back:
// 123.456 becomes "123.46" and 5000 becomes "5000.00".
QString fixed2(double value)
{
    return QString::number(value, 'f', 2);
}

template <typename T>
void writeSpeeddata(CreateSpeeddataModel* model, T& member, const T& value, void (CreateSpeeddataModel::*notify)())
{
    // An unchanged value emits nothing, which keeps two-way QML bindings from calling each other
    // in a loop. The member is written before the signal, so handlers that read the property see
    // the new value.
    if (member == value)
        return;
    member = value;
    emit(model->*notify)();
}

const vtl::task::SpeedDataItem* itemOf(uint id)
{
    return vtl::gui::LookupObject<vtl::task::SpeedDataItem>(id);
}

} // namespace

SpeedDataObject::SpeedDataObject(const std::string& name, double v_tcp, double v_ori, double v_leax, double v_reax)
    : m_name(QString::fromStdString(name)), m_vTcp(v_tcp), m_vOri(v_ori), m_vLeax(v_leax), m_vReax(v_reax)
{
}

CreateSpeeddataModel::CreateSpeeddataModel(QObject* parent) : QObject(parent)
{
    // The connection ends after the first paneOpened, so a later opening of a pane does not
    // overwrite what the user has entered here.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &CreateSpeeddataModel::onOpenPane,
                Qt::SingleShotConnection);
    // Unlike the one above, this connection lasts as long as the model, since the item can be
    // renamed at any time while the pane is open.
    connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::itemRenamed, this,
            &CreateSpeeddataModel::onItemRenamed);
}

void CreateSpeeddataModel::onOpenPane(const QVariantList& args)
{
    vtl::gui::Guarded(kCreateSpeeddataWho, "opening the pane", [&] {
        // The number of arguments selects the mode: one (task id) creates, two (task id, speed
        // data id) modify. Any other number logs an error and leaves the fields as they are.
        if (args.size() == 1) {
            m_taskId = args[0].toUInt();
            // A task id of 0 means that the caller named no task, so the first one is proposed.
            // This has to happen before getNextName, which looks for a free name within the task.
            if (m_taskId == 0)
                m_taskId = FirstTaskId();
            emit taskIdChanged();
            m_paneType = Create;
            emit paneTypeChanged();
            m_name = getNextName(m_taskId);
            emit nameChanged();
            m_vTcp = QStringLiteral("100.00");
            emit vTcpChanged();
            m_vOri = QStringLiteral("500.00");
            emit vOriChanged();
            m_vLeax = QStringLiteral("5000.00");
            emit vLeaxChanged();
            m_vReax = QStringLiteral("1000.00");
            emit vReaxChanged();
            SetDialogTitle(tr("Create Speeddata"));
        } else if (args.size() == 2) {
            m_taskId = args[0].toUInt();
            emit taskIdChanged();
            m_speeddataId = args[1].toUInt();
            emit speeddataIdChanged();
            m_paneType = Modify;
            emit paneTypeChanged();
            // An id that names no speed data skips this block: the name and speeds keep their
            // previous contents, while the mode and ids are already set.
            if (const auto* item = itemOf(m_speeddataId)) {
                const auto data = item->getValue<vtl::rob::SpeedData>();
                m_name = QString::fromStdString(item->getName());
                emit nameChanged();
                m_vTcp = fixed2(data.v_tcp);
                emit vTcpChanged();
                m_vOri = fixed2(data.v_ori);
                emit vOriChanged();
                m_vLeax = fixed2(data.v_leax);
                emit vLeaxChanged();
                m_vReax = fixed2(data.v_reax);
                emit vReaxChanged();
            }
            // The title takes the display text of the tree's current entry, not m_name; without a
            // tree or a selection it ends after the dash.
            QString current;
            if (auto* tree = vtl::gui::TreeSelectionModel::Get())
                if (auto* selection = tree->property("selection").value<vtl::gui::TreeSelection*>())
                    current = selection->getCurrent()->getDisplay().toString();
            SetDialogTitle(tr("Modify Speeddata - ") + current);
        } else {
            vtl::AppLogger::inst().error("The speed data pane opens with a task id and optionally a speed data id");
        }
    });
}

void CreateSpeeddataModel::onItemRenamed(uint objectId, const QString& itemName)
{
    // 0 stands for no item. Without the first test, a signal with id 0 would match a pane in
    // create mode, whose m_speeddataId is still 0, and turn its title into a modify title.
    if (objectId == 0 || objectId != m_speeddataId)
        return;
    SetDialogTitle(tr("Modify Speeddata - ") + itemName);
    m_name = itemName;
    emit nameChanged();
}

void CreateSpeeddataModel::setTaskId(uint id)
{
    if (id == m_taskId)
        return;
    m_taskId = id;
    emit taskIdChanged();
    m_name = getNextName(id);
    emit nameChanged();
}

QObject* CreateSpeeddataModel::getSpeeddata(uint speeddataId)
{
    const auto* item = itemOf(speeddataId);
    if (!item)
        return nullptr;
    const auto data = item->getValue<vtl::rob::SpeedData>();
    // The object has no parent, so when QML makes the call its engine takes ownership and collects
    // it. The values are copied and do not follow later changes of the item.
    return new SpeedDataObject(item->getName(), data.v_tcp, data.v_ori, data.v_leax, data.v_reax);
}

QString CreateSpeeddataModel::getNextName(uint taskId)
{
    return NextTaskDataName(QStringLiteral("Speeddata"), taskId);
}

std::optional<double> CreateSpeeddataModel::ParseSpeed(const QString& text)
{
    // Examples: " 12.5 " gives 12.5 and "abc" gives 0, while "-5", "inf" and "1e999" give none.
    // The last one overflows, so ok is false but the value is infinite, which tells it apart from
    // "abc".
    bool ok = false;
    // QString::toDouble reads the C locale whatever the environment says.
    const double value = text.trimmed().toDouble(&ok);
    // A text that is no number is 0; a number too large for a double is not.
    if (!ok)
        return std::isinf(value) ? std::nullopt : std::optional<double>(0.0);
    // A negative or endless speed would reach motion planning as a time of
    // motion that runs backwards or never ends.
    if (!std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

bool CreateSpeeddataModel::isSpeedValid(const QString& text) const
{
    return ParseSpeed(text).has_value();
}

bool CreateSpeeddataModel::isNameAccepted(const QString& name) const
{
    // When modifying, the item's present name is accepted at once, because TaskDataNameFree would
    // find it in use by the very item being edited.
    if (m_paneType == Modify)
        if (const auto* item = itemOf(m_speeddataId); item && item->getName() == name.toStdString())
            return true;
    return TaskDataNameFree(name, m_taskId);
}

std::optional<vtl::rob::SpeedData> CreateSpeeddataModel::speeds(const QString (&texts)[4], QString& refusal) const
{
    // Stops at the first text refused, so the message names that one even if later texts are bad
    // too. The order is v_tcp, v_ori, v_leax, v_reax, and callers must pass the texts in it.
    double values[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> value = ParseSpeed(texts[i]);
        if (!value) {
            refusal = tr("The speed \"%1\" is not a number of 0 or more.").arg(texts[i]);
            return std::nullopt;
        }
        values[i] = *value;
    }
    return vtl::rob::SpeedData(values[0], values[1], values[2], values[3]);
}

bool CreateSpeeddataModel::createSpeeddata(uint taskId, const QString& _name, const QString& vTcp,
                                           const QString& vOri, const QString& vLeax, const QString& vReax)
{
    const QString what = tr("Create Speeddata");
    QString refusal;
    const auto data = speeds({vTcp, vOri, vLeax, vReax}, refusal);
    // The name is checked only once the speeds have parsed; otherwise its message would replace
    // the one from speeds(). An empty refusal therefore also means that data holds a value, which
    // the dereference below relies on.
    if (data && !TaskDataNameFree(_name, taskId))
        refusal = tr("The name \"%1\" is invalid or in use.").arg(_name);
    if (!refusal.isEmpty()) {
        ReportFailure(what, refusal);
        return false;
    }
    try {
        vtl::CommandManager::inst()->pushInternal(
            new CreateSpeeddataCommand(taskId, _name, data->v_tcp, data->v_ori, data->v_leax, data->v_reax));
        return true;
    } catch (const std::exception& failure) {
        // A command that throws while being pushed is reported like a refused input, and the
        // caller sees false in both cases.
        ReportFailure(what, QString::fromUtf8(failure.what()));
        return false;
    }
}

bool CreateSpeeddataModel::modifySpeeddata(uint speedId, const QString& _name, const QString& vTcp,
                                           const QString& vOri, const QString& vLeax, const QString& vReax)
{
    const QString what = tr("Modify Speeddata");
    QString refusal;
    const auto data = speeds({vTcp, vOri, vLeax, vReax}, refusal);
    const auto* item = itemOf(speedId);
    // The missing item is tested before its name is read. A kept name skips the check for being
    // free, and a new name is checked in the item's own task, not in m_taskId. As in
    // createSpeeddata, an empty refusal guarantees that data is set.
    if (data && !item)
        refusal = tr("Object %1 is no speed data.").arg(speedId);
    else if (data && item->getName() != _name.toStdString() && !TaskDataNameFree(_name, item->getTaskId()))
        refusal = tr("The name \"%1\" is invalid or in use.").arg(_name);
    if (!refusal.isEmpty()) {
        ReportFailure(what, refusal);
        return false;
    }
    try {
        vtl::CommandManager::inst()->pushInternal(new ModifySpeeddataCommand(speedId, _name, *data));
        return true;
    } catch (const std::exception& failure) {
        ReportFailure(what, QString::fromUtf8(failure.what()));
        return false;
    }
}

// These setters store and notify without checking anything; a text such as "-5" can stand in a
// field while the user types and is refused only when the speeds are parsed.
void CreateSpeeddataModel::setSpeeddataId(uint id) { writeSpeeddata(this, m_speeddataId, id, &CreateSpeeddataModel::speeddataIdChanged); }
void CreateSpeeddataModel::setPaneType(PaneType type) { writeSpeeddata(this, m_paneType, type, &CreateSpeeddataModel::paneTypeChanged); }
void CreateSpeeddataModel::setName(const QString& name) { writeSpeeddata(this, m_name, name, &CreateSpeeddataModel::nameChanged); }
void CreateSpeeddataModel::setVTcp(const QString& text) { writeSpeeddata(this, m_vTcp, text, &CreateSpeeddataModel::vTcpChanged); }
void CreateSpeeddataModel::setVOri(const QString& text) { writeSpeeddata(this, m_vOri, text, &CreateSpeeddataModel::vOriChanged); }
void CreateSpeeddataModel::setVLeax(const QString& text) { writeSpeeddata(this, m_vLeax, text, &CreateSpeeddataModel::vLeaxChanged); }
void CreateSpeeddataModel::setVReax(const QString& text) { writeSpeeddata(this, m_vReax, text, &CreateSpeeddataModel::vReaxChanged); }

} // namespace plugin::home

#include "moc_CreateSpeeddataModel.cpp"
