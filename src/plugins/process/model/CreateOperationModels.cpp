/*
 * Backs two pages that create operations: one makes a generic operation and then an empty path for
 * it, the other makes a compound operation. Both hold a task id and a proposed name, and their
 * setters announce a value when it differs from the stored one. The proposal comes from nextName
 * for the current task, so the task id has to be set before the name is asked for. The create
 * methods take the final name as an argument and turn a std::exception into a reported failure.
 */
#include "plugins/process/model/CreateOperationModels.h"

#include "plugins/process/Lookup.h"
#include "plugins/process/command/MacroScope.h"
#include "plugins/process/command/MoveInstructionCommands.h"
#include "plugins/process/command/OperationCommands.h"
#include "plugins/process/ReportFailure.h"
#include "plugins/process/model/PaneSignals.h"

#include "common/AppLogger.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "qmlgui/model/NameManager.h"
#include "qmlgui/model/TreeItemType.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfObject.h"

#include <exception>
#include <stdexcept>

namespace plugin::process {

namespace {

// The task's next free name of that base; the bare base and "_" when the
// name manager cannot tell.
QString nextName(const char* base, uint taskId)
{
    const QString prefix = QString::fromLatin1(base);
    try {
        return Names()->nextTaskDataName(prefix, taskId);
    } catch (const std::exception& error) {
        // The failure ends here because setTaskId and updateOpName still have to emit
        // opNameChanged after the call. For the base "Compound" the page then proposes
        // "Compound_".
        vtl::AppLogger::inst().warn(std::string("No free name for a new operation: ") + error.what());
        return prefix + QLatin1Char('_');
    }
}

// Tells the setters whether to emit. With 3 stored, writing 3 returns false and stays silent,
// while writing 4 stores it and returns true. Silence on an equal value keeps two-way bindings
// from triggering each other without end.
template <typename T>
bool storeOperationSetting(T& member, const T& value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace

GenericOperationModel::GenericOperationModel(QObject* parent) : QObject(parent)
{
    // With this as the context, Qt drops the connection when the page is destroyed. The current
    // selection is not read here, so the parent id stays 0 until the next selectionChanged.
    if (auto* selection = vtl::gui::TreeSelectionModel::Get())
        connect(selection, &vtl::gui::TreeSelectionModel::selectionChanged, this,
                &GenericOperationModel::followSelection);
    FollowPaneOpened(this);
}

void GenericOperationModel::setTaskId(uint value)
{
    if (!storeOperationSetting(m_taskId, value))
        return;
    emit taskIdChanged();
    // getNextName reads m_taskId, so the new id must already be stored. Directly connected slots
    // of taskIdChanged have run by now and saw the previous name.
    m_opName = getNextName();
    emit opNameChanged();
}

void GenericOperationModel::setOpName(const QString& value)
{
    if (storeOperationSetting(m_opName, value))
        emit opNameChanged();
}

// Changes the shown text alone. The parent handed to the action is m_parentId, which
// followSelection sets.
void GenericOperationModel::setParentOperationName(const QString& value)
{
    if (storeOperationSetting(m_parentName, value))
        emit parentOperationNameChanged();
}

QString GenericOperationModel::getNextName() const { return nextName("GenericOperation", m_taskId); }

void GenericOperationModel::onOpenPane(QVariantList)
{
    SetActionDialogTitle(tr("Create a Generic Operation"));
}

void GenericOperationModel::followSelection()
{
    auto* selection = vtl::gui::TreeSelectionModel::Get();
    if (selection && selection->hasSelection()) {
        const auto type = selection->getSelectedType();
        const unsigned id = selection->getSelectedId();
        // Exists is asked before Get fetches the object for its name. A selected item of another
        // type leaves the previous parent in place, whereas an empty selection resets it to 0.
        if ((type == vtl::gui::TreeItemType::ProcessOperation || type == vtl::gui::TreeItemType::CompoundOperation) &&
            sdf::SdfManager::Exists(id)) {
            m_parentId = id;
            m_parentName = QString::fromStdString(sdf::SdfManager::Get(id)->getName());
        }
    } else {
        m_parentId = 0;
        m_parentName.clear();
    }
    emit parentOperationNameChanged();
}

void GenericOperationModel::createGenericOperation(QString name)
{
    try {
        // The scope ends with the try block, so the action and the path command both run inside
        // it. On an exception it is destroyed before the handler reports the failure.
        MacroScope macro;
        const QVariant id = vtl::ActionManager::inst()->invokeAction(
            QStringLiteral("vtl.createGenericOperation"), {m_taskId, name, m_parentId});
        // The action reports its own failure; no path without its operation.
        if (!id.isValid() || id.toUInt() == 0)
            return;
        vtl::CommandManager::inst()->pushInternal(new CreateEmptyPathCommand(id.toUInt()));
    } catch (const std::exception& error) {
        ReportFailure(tr("The generic operation could not be created: %1").arg(QString::fromUtf8(error.what())));
    }
}

CreateCompoundOperationModel::CreateCompoundOperationModel(QObject* parent) : QObject(parent)
{
    FollowPaneOpened(this);
}

// Unlike the generic page, a new task does not rename the operation here. updateOpName does that,
// and onOpenPane calls it.
void CreateCompoundOperationModel::setTaskId(uint value)
{
    if (storeOperationSetting(m_taskId, value))
        emit taskIdChanged();
}

void CreateCompoundOperationModel::setOpName(const QString& value)
{
    if (storeOperationSetting(m_opName, value))
        emit opNameChanged();
}

QString CreateCompoundOperationModel::getNextName() const { return nextName("Compound", m_taskId); }

// Replaces a name that was typed in, and emits even when the proposal comes out the same.
void CreateCompoundOperationModel::updateOpName()
{
    m_opName = getNextName();
    emit opNameChanged();
}

void CreateCompoundOperationModel::onOpenPane(QVariantList)
{
    SetActionDialogTitle(tr("Create a Compound Operation"));
    updateOpName();
}

void CreateCompoundOperationModel::createOperation(QString name)
{
    if (m_taskId == 0)
        return;
    try {
        vtl::CommandManager::inst()->pushInternal(new CreateCompoundOperationCommand(m_taskId, name));
    } catch (const std::exception& error) {
        ReportFailure(tr("The compound operation could not be created: %1").arg(QString::fromUtf8(error.what())));
    }
}

} // namespace plugin::process

#include "moc_CreateOperationModels.cpp"
