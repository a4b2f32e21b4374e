#include "plugins/controller/model/SynchronizationModel.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "controller/Manager.h"
#include "controller/Synchronizer.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/TreeController.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeStorage.h"
#include "rob/SpeedData.h"
#include "rob/ToolData.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/Instruction.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Task.h"
#include "task/UlvarText.h"
#include "task/WObjDataItem.h"

#include <iostream>
#include <stdexcept>

namespace plugin::controller {

using SyncTreeItem = vtl::gui::TreeItem;
using SyncItemType = vtl::gui::TreeItemType;
using SyncOperation = vtl::task::Operation;

namespace {

constexpr int kCheckState = vtl::gui::TreeModel::CheckStateRole;
constexpr int kTargetVar = vtl::gui::TreeModel::TargetVarRole;
constexpr int kTaskId = vtl::gui::TreeModel::TaskIdRole;
constexpr int kListIndex = vtl::gui::TreeModel::ListIndexRole;

// The rows that name the module they are written into: tool data, speed
// data, work objects and paths. The others give no list index.
bool hasListIndex(const SyncTreeItem* item)
{
    switch (static_cast<SyncItemType>(item->getItemType())) {
    case SyncItemType::ToolData:
    case SyncItemType::SpeedData:
    case SyncItemType::WObjData:
    case SyncItemType::Path:
        return true;
    default:
        return false;
    }
}

template <typename T>
T* syncObject(unsigned id)
{
    return id != 0 && sdf::SdfManager::ExistsAs<T>(id) ? sdf::SdfManager::Get<T>(id) : nullptr;
}

bool hasPath(const SyncOperation* operation)
{
    const sdf::ObjectType type = operation->getType();
    return (type == sdf::ObjectType::GenericOperation || type == sdf::ObjectType::ProcessSubOperation ||
            type == sdf::ObjectType::ProcessOperation) &&
           static_cast<const vtl::task::PathOperation*>(operation)->hasPath();
}

// A compound operation, or a process operation without a path: its
// procedure calls its children's.
bool isContainer(const SyncOperation* operation)
{
    return operation->getType() == sdf::ObjectType::CompoundOperation ||
           (operation->getType() == sdf::ObjectType::ProcessOperation && !hasPath(operation));
}

// Views ask a check box through Qt's role or the tree's own.
bool isCheckRole(int role)
{
    return role == Qt::CheckStateRole || role == kCheckState;
}

bool isChecked(const SyncTreeItem* item)
{
    return item->getCheckState() != Qt::Unchecked;
}

// The task's Ulvar modules; none when the task has no Ulvar task.
std::vector<std::filesystem::path> modulesOf(unsigned taskId)
{
    try {
        const auto& modules = vtl::controller::GetModules(taskId);
        return {modules.begin(), modules.end()};
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

std::string PathProcedureText(SyncOperation& operation)
{
    namespace text = vtl::task::ulvartext;
    std::string out;
    text::AppendProcedureStart(out, operation.getName());
    auto* path = static_cast<vtl::task::PathOperation&>(operation).getPath();
    if (path)
        for (vtl::task::Instruction* instruction : path->getInstructions()) {
            auto* move = dynamic_cast<vtl::task::MoveInst*>(instruction);
            if (!move) {
                std::cout << "Process other types of instructions" << std::endl;
                continue;
            }
            out += "    ";
            // The routine the instruction names, in the letters it is stored with.
            text::AppendMove(out, move->getName(), *move, false);
        }
    text::AppendProcedureEnd(out);
    return out;
}

SynchronizationModel::SynchronizationModel(QObject* parent) : vtl::gui::TreeModel(parent), modules(modulesOf)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr("Synchronize to Ulvar"));
}

SynchronizationModel::~SynchronizationModel() = default;

int SynchronizationModel::columnCount(const QModelIndex&) const
{
    return 4;
}

QVariant SynchronizationModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const SyncTreeItem* item = itemFromIndex(index);
    if (isCheckRole(role) && index.column() == 1)
        return QVariant::fromValue(item->getCheckState());
    if (isCheckRole(role) && index.column() == 2)
        return item->data(kTargetVar);
    if (index.column() == 3) {
        if (role == Qt::DisplayRole || role == kListIndex)
            return hasListIndex(item) ? QVariant(item->getListIndex()) : QVariant();
        if (role == kTaskId)
            return item->data(kTaskId);
        return {};
    }
    return vtl::gui::TreeModel::data(index, role);
}

bool SynchronizationModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    if (isCheckRole(role) && index.column() == 1)
        return vtl::gui::TreeModel::setData(index, value, kCheckState);
    if (isCheckRole(role) && index.column() == 2) {
        itemFromIndex(index)->setData(value.toInt(), kTargetVar);
        emit dataChanged(index, index, {role});
        return true;
    }
    return vtl::gui::TreeModel::setData(index, value, role);
}

SyncTreeItem* SynchronizationModel::addRow(SyncTreeItem* parent, const std::string& name, SyncItemType type, unsigned id)
{
    SyncTreeItem* item = controller().appendItem(parent, QString::fromStdString(name), type, id, {});
    item->setCheckState(Qt::Checked);
    item->setData(taskId, kTaskId);
    return item;
}

void SynchronizationModel::addPath(SyncTreeItem* row, SyncOperation* operation)
{
    vtl::task::Path* path = static_cast<vtl::task::PathOperation*>(operation)->getPath();
    if (!path)
        return;
    SyncTreeItem* pathRow = addRow(row, path->getName(), SyncItemType::Path, path->getId());
    pathRow->setListIndex(0);
    for (vtl::task::Instruction* instruction : path->getInstructions()) {
        if (!instruction)
            continue;
        SyncTreeItem* step = addRow(pathRow, instruction->getDisplayString(),
                                vtl::gui::instructionTypeToItemType(instruction->getType()), instruction->getId());
        if (auto* move = dynamic_cast<vtl::task::MoveInst*>(instruction)) {
            step->setData(move->isUserTaught() ? Qt::Checked : Qt::Unchecked, kTargetVar);
            step->setStatus(move->isUserTaught() ? QStringLiteral("user") : QStringLiteral("process"));
        }
    }
}

// Top-level operations always get a row; inside a container, one that writes
// nothing (no path, no children) gets none.
void SynchronizationModel::addOperation(SyncTreeItem* parent, SyncOperation* operation, bool topLevel)
{
    const sdf::ObjectType kind = operation->getType();
    if (isContainer(operation)) {
        const bool compound = kind == sdf::ObjectType::CompoundOperation || !topLevel;
        SyncTreeItem* row = addRow(parent, operation->getName(),
                               compound ? SyncItemType::CompoundOperation : SyncItemType::ProcessOperation,
                               operation->getId());
        for (const unsigned childId : operation->getObjChildren())
            if (SyncOperation* child = syncObject<SyncOperation>(childId))
                addOperation(row, child, false);
        return;
    }
    if (!topLevel && !hasPath(operation))
        return;
    const auto type = kind == sdf::ObjectType::GenericOperation      ? SyncItemType::GenericOperation
                      : kind == sdf::ObjectType::ProcessSubOperation ? SyncItemType::ProcessSubOperation
                                                                     : SyncItemType::ProcessOperation;
    SyncTreeItem* row = addRow(parent, operation->getName(), type, operation->getId());
    if (hasPath(operation))
        addPath(row, operation);
}

void SynchronizationModel::loadTask(int id)
{
    beginResetModel();
    taskId = id;
    clearModel();
    taskItem = toolDataGroup = speedDataGroup = workObjectGroup = operationsGroup = nullptr;
    moduleNames.clear();
    try {
        if (auto* task = syncObject<vtl::task::Task>(static_cast<unsigned>(id))) {
            taskItem = addRow(rootItem(), task->getName(), SyncItemType::Task, task->getId());
            workObjectGroup = addRow(taskItem, tr("Workobject").toStdString(), SyncItemType::WObjGroup, 0);
            toolDataGroup = addRow(taskItem, tr("Tooldata").toStdString(), SyncItemType::ToolDataGroup, 0);
            speedDataGroup = addRow(taskItem, tr("Speeddata").toStdString(), SyncItemType::SpeedDataGroup, 0);
            operationsGroup = addRow(taskItem, tr("Operations").toStdString(), SyncItemType::OperationGroup, 0);
            for (vtl::task::DataItem* item : task->getDataItems()) {
                if (!item || item->isBuiltin())
                    continue;
                SyncTreeItem* group = nullptr;
                SyncItemType type{};
                if (dynamic_cast<vtl::task::WObjDataItem*>(item)) {
                    group = workObjectGroup;
                    type = SyncItemType::WObjData;
                } else if (dynamic_cast<vtl::task::ToolDataItem*>(item)) {
                    group = toolDataGroup;
                    type = SyncItemType::ToolData;
                } else if (dynamic_cast<vtl::task::SpeedDataItem*>(item)) {
                    group = speedDataGroup;
                    type = SyncItemType::SpeedData;
                }
                if (group)
                    addRow(group, item->getName(), type, item->getId())->setListIndex(0);
            }
            for (SyncOperation* operation : task->getOperations())
                if (operation && operation->isTopLevel())
                    addOperation(operationsGroup, operation, true);
            for (const auto& module : modules(task->getId()))
                moduleNames << QString::fromStdString(module.filename().string());
        }
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string("The synchronisation tree of the task could not be built: ") +
                                     error.what());
        clearModel();
        taskItem = toolDataGroup = speedDataGroup = workObjectGroup = operationsGroup = nullptr;
    }
    if (taskItem)
        watch(taskItem);
    endResetModel();
    emit moduleNamesChanged();
}

void SynchronizationModel::watch(SyncTreeItem* item)
{
    item->setUIStateCallback(
        [this](SyncTreeItem* changed, SyncTreeItem::UIStateChange change) { notifyRow(changed, CheckStateRole + change); });
    item->setDataChangeCallback([this](SyncTreeItem* changed, int role) { notifyRow(changed, role); });
    for (int row = 0; row < item->childCount(); ++row)
        watch(item->child(row));
}

void SynchronizationModel::notifyRow(SyncTreeItem* item, int role)
{
    const QModelIndex index = indexFromItem(item);
    if (index.isValid())
        emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(3), {role});
}

void SynchronizationModel::syncOperation(vtl::controller::Synchronizer& synchronizer, const SyncTreeItem* row,
                                         std::vector<std::string>& written)
{
    SyncOperation* operation = syncObject<SyncOperation>(row->getId());
    if (!operation)
        return;
    if (hasPath(operation)) {
        offer(synchronizer, Piece::Routine, operation->getName(), [&] { return PathProcedureText(*operation); },
              written);
        return;
    }
    if (!isContainer(operation))
        return;
    std::vector<std::string> calls;
    for (int i = 0; i < row->childCount(); ++i) {
        const SyncTreeItem* child = row->child(i);
        if (child->getItemType() == int(SyncItemType::Path) || !isChecked(child))
            continue;
        calls.push_back(child->getText().toStdString());
        syncOperation(synchronizer, child, written);
    }
    offer(
        synchronizer, Piece::Routine, operation->getName(),
        [&] {
            namespace text = vtl::task::ulvartext;
            std::string out;
            text::AppendProcedureStart(out, row->getText().toStdString());
            for (const std::string& call : calls)
                text::AppendCall(out, "    ", call);
            text::AppendProcedureEnd(out);
            return out;
        },
        written);
}

void SynchronizationModel::offer(vtl::controller::Synchronizer& synchronizer, Piece piece, const std::string& name,
                                 const std::function<std::string()>& text, std::vector<std::string>& written)
{
    QString why;
    try {
        if (piece == Piece::Routine ? synchronizer.syncRoutine(name, text()) : synchronizer.syncCode(name, text())) {
            written.push_back(name);
            return;
        }
        why = tr("the module file does not parse");
    } catch (const std::exception& error) {
        why = QString::fromStdString(error.what());
    }
    if (!message.isEmpty())
        message += QLatin1Char('\n');
    message += tr("Not written: %1 (%2)").arg(QString::fromStdString(name), why);
}

bool SynchronizationModel::syncToUlvar()
{
    message.clear();
    if (!taskItem)
        return false;
    const auto found = modules(taskItem->getId());
    if (found.empty()) {
        message = tr("The task has no module to synchronize into.");
        return false;
    }
    const std::filesystem::path program = found.front() / "program.u";
    if (!std::filesystem::is_regular_file(program)) {
        message = tr("The module holds no program.u to synchronize into.");
        return false;
    }
    std::vector<std::string> written;
    try {
        namespace text = vtl::task::ulvartext;
        vtl::controller::Synchronizer synchronizer(program);
        auto declare = [&](const SyncTreeItem* group, const char* type, auto literal) {
            for (int i = 0; i < group->childCount(); ++i) {
                const SyncTreeItem* row = group->child(i);
                auto* item = syncObject<vtl::task::DataItem>(row->getId());
                if (!isChecked(row) || !item)
                    continue;
                offer(
                    synchronizer, Piece::Declaration, item->getName(),
                    [&] {
                        std::string out;
                        text::AppendDeclaration(out, type, item->getName(), literal(*item));
                        return out;
                    },
                    written);
            }
        };
        declare(toolDataGroup, "tooldata",
                [](vtl::task::DataItem& item) { return item.getValue<vtl::rob::ToolData>().toString(); });
        declare(speedDataGroup, "speeddata",
                [](vtl::task::DataItem& item) { return item.getValue<vtl::rob::SpeedData>().toString(); });
        declare(workObjectGroup, "wobjdata", [](vtl::task::DataItem& item) {
            return static_cast<vtl::task::WObjDataItem&>(item).getWobjData().toString();
        });
        for (int i = 0; i < operationsGroup->childCount(); ++i) {
            const SyncTreeItem* row = operationsGroup->child(i);
            if (isChecked(row))
                syncOperation(synchronizer, row, written);
        }
        vtl::broker::SignalBroker::cleanChanged(false);
        // Written back and announced also when no piece was taken.
        synchronizer.write();
    } catch (const std::exception& error) {
        // Nothing reached the file.
        written.clear();
        message += (message.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdString(error.what());
        vtl::AppLogger::inst().error(std::string("synchronising the task: ") + error.what());
    }
    return !written.empty();
}

} // namespace plugin::controller

#include "moc_SynchronizationModel.cpp"
