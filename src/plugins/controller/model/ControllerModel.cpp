/*
 * Keeps the controller tree and a parallel list of controller ids and names in step with the
 * station, and offers the user interface its actions and queries on controllers. Loading a station
 * empties both and rebuilds them through addController; later changes arrive as broker signals or
 * as calls that add and remove single items. Those calls find a controller by id, its folders by
 * their fixed position, and modules and files by their stored path text. So the folder order and
 * the path spelling set while building must hold for all later lookups.
 */
#include "plugins/controller/model/ControllerModel.h"

#include "esys/PathText.h"
#include "plugins/controller/Guarded.h"
#include "plugins/controller/command/SignalCommands.h"
#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "common/TaskQueue.h"
#include "controller/Controller.h"
#include "controller/Manager.h"
#include "controller/UlvarTask.h"
#include "editor/EditorDiagnostics.h"
#include "esys/CommandManager.h"
#include "layout/Manipulator.h"
#include "layout/Device.h"
#include "layout/DeviceFrame.h"
#include "motion/Manager.h"
#include "motion/MechanicalUnit.h"
#include "motion/MechanicalUnitGroup.h"
#include "qmlgui/model/IdNameModel.h"
#include "qmlgui/model/TreeController.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "qmlgui/model/TreeStorage.h"
#include "sdformat/ObjectType.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfObject.h"
#include "simulation/Simulation.h"

#include <QDir>

#include <algorithm>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace plugin::controller {

namespace {

using ControllerTreeItem = vtl::gui::TreeItem;
using ControllerItemType = vtl::gui::TreeItemType;

// Paths are kept in the tree with forward slashes, because modules and files are found again by
// plain text comparison: "D:\st\mod\a.u" is stored as "D:/st/mod/a.u".
QString genericModelPath(const std::filesystem::path& path)
{
    return vtl::ToQString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Treats the file as a directory and goes one step up: "D:/st/mod/a.u" gives "D:/st/mod", in the
// slash form the tree stores. QDir takes the step only when the parent folder exists on disk;
// otherwise the file's own path comes back.
QString parentFolder(const QString& file)
{
    QDir dir(file);
    dir.cdUp();
    return dir.absolutePath();
}

// Gives null both for an unknown id and for an object of another kind, so callers must test the
// result before using it.
vtl::controller::Controller* modelControllerOf(uint id)
{
    if (!sdf::SdfManager::ExistsAs<sdf::SdfObject>(id))
        return nullptr;
    return dynamic_cast<vtl::controller::Controller*>(sdf::SdfManager::Get<sdf::SdfObject>(id));
}

} // namespace

ControllerModel* ControllerModel::inst()
{
    // Made at the first call and held by a plain pointer, so its destructor does not run at
    // program exit.
    static ControllerModel* model = new ControllerModel();
    return model;
}

// Wires the broker to the model. Passing this as the context ends the connections with the model
// and lets Qt deliver signals from other threads, such as the debug worker's status, in the
// model's thread.
ControllerModel::ControllerModel()
{
    using B = vtl::broker::SignalBrokerPrivate;
    auto* broker = B::inst();
    connect(broker, &B::stationLoaded, this, [this] { Guarded("loading the controllers", [this] { loadControllers(); }); });
    // Creation, removal and change all pass on just the controller id, so listeners read that
    // controller's signals anew; a mere value change below keeps the signal id too.
    connect(broker, &B::signalCreated, this, [this](uint c, uint) { emit signalsUpdated(c); });
    connect(broker, &B::signalRemoved, this, [this](uint c, uint) { emit signalsUpdated(c); });
    connect(broker, &B::signalModified, this, [this](uint c, uint) { emit signalsUpdated(c); });
    connect(broker, &B::signalValueChanged, this, [this](uint c, uint s) { emit signalValueChanged(c, s); });
    connect(broker, &B::setDSignalValue, this, [this](uint c, uint s, int v) {
        Guarded("setting a digital signal", [&] { setDigitalValue(c, s, v); });
    });
    // The debug status is stored here and not where a command announces it, so the commands'
    // status tests see what has come through the broker.
    connect(broker, &B::debugStatusChanged, this, [this](uint value) {
        status = static_cast<DebugStatus>(value);
        emit debugStatusChanged();
    });
    connect(broker, &B::motionPointerChanged, this, [this](uint, uint taskId, std::filesystem::path file, uint line) {
        Guarded("showing the motion pointer", [&] { showMotionPointer(taskId, vtl::ToQString(file), int(line)); });
    });
    // The file and line are dropped: listeners learn which controller's breakpoints to read again.
    connect(broker, &B::reportBreakpointInvalid, this, [this](uint c, std::filesystem::path, uint) {
        emit breakpointsChanged(c);
        vtl::broker::SignalBroker::cleanChanged(false);
    });
    connect(broker, &B::reportWatchpointInvalid, this, [this](uint c, std::filesystem::path, uint, std::string) {
        emit breakpointsChanged(c);
        vtl::broker::SignalBroker::cleanChanged(false);
    });
    connect(broker, &B::taskNeedCompile, this, [this](uint c, uint t) {
        Guarded("compiling a task", [&] { compileTask(c, t); });
    });
    connect(broker, &B::itemRenamed, this, [this](uint id, const QString& name) {
        // The signal covers renamed objects in general, so ids without an item in this tree are
        // passed over.
        if (!storage().contains(id))
            return;
        controller().setItemName(*this, id, name);
        if (auto* selection = vtl::gui::TreeSelectionModel::Get())
            selection->updateCurrentDisplay(id, name);
    });
}

ControllerModel::~ControllerModel()
{
    qDeleteAll(list);
}

QQmlListProperty<vtl::gui::IdNameModel> ControllerModel::controllers()
{
    // The property points at the list itself, so QML learns of a change only through
    // controllersChanged; code that changes the list must emit it.
    return QQmlListProperty<vtl::gui::IdNameModel>(this, &list);
}

void ControllerModel::setSelectedControllerId(uint id)
{
    if (id == selectedId)
        return;
    selectedId = id;
    emit selectedControllerIdChanged();
    // With no debug task set, the compiled state is that of the selected controller, so it may
    // change along with the selection.
    emit allTasksCompiledChanged();
}

// The controller the debugger would run, as debugRun finds it: the one of the
// editor's task, else the selected one.
bool ControllerModel::allTasksCompiled() const
{
    try {
        const uint taskId = resolveDebugTask();
        // Without a task there is nothing to run, so a controller with no tasks reads as not
        // compiled. A lookup that throws gives the same answer.
        if (taskId == 0)
            return false;
        auto* controller = vtl::controller::GetControllerFromTask(taskId);
        return controller && vtl::controller::IsAllTasksCompiled(controller->getId());
    } catch (const std::exception&) {
        return false;
    }
}

void ControllerModel::addUserTask(uint, const QString&) {}

// Returns true only once the command has been pushed. A name already taken raises
// createSignalWarning and leaves the controller unchanged.
bool ControllerModel::createSignal(uint ctlId, const QString& name, SignalType type, const QString& value)
{
    bool created = false;
    Guarded("creating a signal", [&] {
        auto* ctl = modelControllerOf(ctlId);
        if (!ctl)
            throw std::invalid_argument("object " + std::to_string(ctlId) + " is no controller");
        if (ctl->signalExists(name.toStdString())) {
            emit createSignalWarning();
            return;
        }
        // Goes through an undo command instead of changing the controller directly. The two signal
        // type enums are converted by number, so both must number their kinds alike.
        vtl::CommandManager::inst()->pushInternal(new CreateControllerSignalCommand(
            ctlId, name, ControllerSignalType(int(type)), SignalValueFromText(value)));
        created = true;
    });
    return created;
}

// The signal given as exceptSignalId is left out, so that a signal being edited does not clash
// with its own name. The comparison is exact, including case, and an unknown controller has no
// names in use.
bool ControllerModel::isSignalNameInUse(uint ctlId, const QString& name, uint exceptSignalId)
{
    auto* ctl = modelControllerOf(ctlId);
    if (!ctl)
        return false;
    const std::string wanted = name.toStdString();
    for (const auto& [id, signal] : ctl->getSignals())
        if (id != exceptSignalId && signal->getName() == wanted)
            return true;
    return false;
}

void ControllerModel::createUlvarModule(uint ctlId, uint taskId, const QString& name)
{
    Guarded("creating a module", [&] {
        // The module is created first; if the tree has no item for the task, only the item is left
        // out and the module stays.
        const std::filesystem::path file = vtl::controller::CreateModule(taskId, name.toStdString());
        // The module's item stands for its folder, like those built from the task.
        if (ControllerTreeItem* task = languageTask(ctlId, taskId))
            appendModule(task, ctlId, taskId, file.parent_path());
    });
}

void ControllerModel::addBreakpoint(uint taskId, const QString& path, int line, bool enabled, uint hitCount,
                                    const QString& msg, const QString& expr)
{
    Guarded("adding a breakpoint", [&] {
        vtl::controller::AddBreakpoint(taskId, vtl::ToPath(path), line, enabled, hitCount, msg.toStdString(),
                                       expr.toStdString());
    });
}

void ControllerModel::removeBreakpoint(uint taskId, const QString& path, int line)
{
    Guarded("removing a breakpoint", [&] { vtl::controller::RemoveBreakpoint(taskId, vtl::ToPath(path), line); });
}

void ControllerModel::removeBreakpoints(uint taskId)
{
    Guarded("removing breakpoints", [&] { vtl::controller::RemoveBreakpoints(taskId); });
}

// Takes a controller id, while removeBreakpoints takes a task id; both are plain numbers, so a
// mix-up would compile.
void ControllerModel::clearBreakpoints(uint ctlId)
{
    Guarded("clearing breakpoints", [&] { vtl::controller::ClearBreakpoints(ctlId); });
}

void ControllerModel::addWatchpoint(uint ctlTaskId, const QString& path, int line, const QString& var)
{
    Guarded("adding a watchpoint", [&] {
        vtl::controller::AddWatchpoint(ctlTaskId, vtl::ToPath(path), static_cast<unsigned>(line), var.toStdString());
    });
}

void ControllerModel::removeWatchpoint(uint ctlTaskId, const QString& path, int line, const QString& var)
{
    Guarded("removing a watchpoint", [&] {
        vtl::controller::RemoveWatchpoint(ctlTaskId, vtl::ToPath(path), static_cast<unsigned>(line), var.toStdString());
    });
}

// Goes by controller id, whereas adding and removing a single watchpoint go by task id.
void ControllerModel::clearWatchpoints(uint ctlId)
{
    Guarded("clearing watchpoints", [&] { vtl::controller::ClearWatchpoints(ctlId); });
}

QString ControllerModel::getControllerName(uint id)
{
    // Tests for an object of whatever kind, so the id of something other than a controller gives
    // that object's name; an unknown id gives an empty text.
    if (!sdf::SdfManager::ExistsAs<sdf::SdfObject>(id))
        return {};
    return QString::fromStdString(sdf::SdfManager::Get<sdf::SdfObject>(id)->getName());
}

// Finds one number that is above those used with this base by the controller, its signals, groups
// and units, and by the tasks. If the highest index found is 4, the result ends in _5; gaps below
// are not filled.
QString ControllerModel::nextControllerObjName(const QString& base, uint controllerId)
{
    unsigned maxIndex = 0;
    auto offer = [&](const std::string& name) { vtl::gui::NameManager::updateMaxIndex(base, name, maxIndex); };
    if (auto* controller = modelControllerOf(controllerId)) {
        offer(controller->getName());
        for (const auto& [id, signal] : controller->getSignals())
            offer(signal->getName());
    }
    // Tasks are taken from the whole station and not just from this controller, so a task
    // elsewhere can raise the number.
    sdf::SdfManager::ForEach(sdf::ObjectType::Task,
                             [&](unsigned, sdf::SdfObject* object) { offer(object->getName()); });
    for (const auto& [id, group] : vtl::motion::GetMechanicalUnitGroups(controllerId))
        offer(group->getName());
    for (const auto& [id, unit] : vtl::motion::GetMechanicalUnits(controllerId))
        offer(unit->getName());
    return base + QLatin1Char('_') + QString::number(maxIndex + 1);
}

// The id is a manipulator's, not a controller's: the controller is reached through it. One without
// a controller leaves the selection as it is.
void ControllerModel::setControllerSelected(uint manipId)
{
    Guarded("selecting a controller", [&] {
        if (!sdf::SdfManager::ExistsAs<vtl::layout::Manipulator>(manipId))
            return;
        auto* controller = sdf::SdfManager::Get<vtl::layout::Manipulator>(manipId)->getController();
        auto* selection = vtl::gui::TreeSelectionModel::Get();
        if (controller && selection)
            selection->selectById(controller->getId(), ControllerItemType::ControllerSystem,
                                  QItemSelectionModel::ClearAndSelect);
    });
}

bool ControllerModel::isMechanicalUnitInUse(uint ctlId, uint muId)
{
    try {
        auto* unit = vtl::motion::GetMechanicalUnit(ctlId, muId);
        if (!unit)
            return false;
        // A unit with a manipulator counts as in use without looking at the groups; an
        // external-axis unit does so when some group holds it.
        if (unit->useManipulator())
            return true;
        for (const auto& [id, group] : vtl::motion::GetMechanicalUnitGroups(ctlId))
            if (group->hasExtAxisUnit(muId))
                return true;
    } catch (const std::exception& error) {
        // A failed check is logged and then answers false, the same as a unit that is free.
        vtl::AppLogger::inst().error(std::string("checking a mechanical unit: ") + error.what());
    }
    return false;
}

bool ControllerModel::isDeviceInUse(uint deviceId)
{
    bool inUse = false;
    sdf::SdfManager::ForEach(sdf::ObjectType::Controller, [&](unsigned id, sdf::SdfObject*) {
        // The walk over the controllers is not cut short, so once one uses the device the flag
        // skips the check for the rest.
        if (!inUse)
            inUse = vtl::motion::IsDeviceInUse(id, deviceId);
    });
    return inUse;
}

bool ControllerModel::hasMountingFrame(uint deviceId)
{
    if (!sdf::SdfManager::ExistsAs<vtl::layout::Device>(deviceId))
        return false;
    const auto& frames = sdf::SdfManager::Get<vtl::layout::Device>(deviceId)->getDeviceFrames();
    return std::any_of(frames.begin(), frames.end(),
                       [](const vtl::layout::DeviceFrame* frame) { return frame->isMountingFrame(); });
}

// Just the task id decides where to look; the controller id is not used. An error while checking
// counts as no duplicate.
bool ControllerModel::isNameDuplicate(const QString& name, uint32_t, uint32_t taskId)
{
    try {
        return vtl::controller::IsModuleNameInUse(taskId, name.toStdString());
    } catch (const std::exception&) {
        return false;
    }
}

// Builds the whole branch of one controller. The folders are appended in a fixed order, Task,
// Mechanical Unit Group, Mechanical Unit, Signal, Source, at rows 0 to 4, and UnitFolder and
// SourceFolder must match that order, so a new folder in between means changing them too.
void ControllerModel::addController(vtl::controller::Controller* ctl)
{
    const uint id = ctl->getId();
    const QVariant controllerId(id);
    // Folders have no id of their own, so they carry the controller's id as data to tell which
    // branch they belong to.
    auto folder = [&](ControllerTreeItem* parent, const QString& text, ControllerItemType type) {
        ControllerTreeItem* item = appendItem(parent, text, type, std::nullopt);
        item->setData(controllerId, ControllerIdRole);
        return item;
    };
    // Stored under the controller's id, which is how addMechanicalUnitItem and languageTask find
    // the branch again.
    ControllerTreeItem* top = appendItem(rootItem(), QString::fromStdString(ctl->getName()), ControllerItemType::ControllerSystem, id);

    ControllerTreeItem* tasks = appendItem(top, tr("Task"), ControllerItemType::ControllerTaskGroup, std::nullopt);
    const auto languageTasks = ctl->getTasks();
    for (auto* task : languageTasks) {
        ControllerTreeItem* item = appendItem(tasks, QString::fromStdString(task->getName()), ControllerItemType::ControllerTask,
                                    task->getId());
        item->setData(controllerId, ControllerIdRole);
    }
    ControllerTreeItem* groups = folder(top, tr("Mechanical Unit Group"), ControllerItemType::MechanicalUnitGroupParent);
    for (const auto& [groupId, group] : vtl::motion::GetMechanicalUnitGroups(id)) {
        ControllerTreeItem* item = appendItem(groups, QString::fromStdString(group->getName()), ControllerItemType::MechanicalUnitGroup,
                                    groupId);
        item->setData(controllerId, ControllerIdRole);
    }
    // The folder has to exist before the loop, because addMechanicalUnitItem looks it up by
    // position and does nothing when it is not there.
    folder(top, tr("Mechanical Unit"), ControllerItemType::MechanicalUnitParent);
    for (const auto& [unitId, unit] : vtl::motion::GetMechanicalUnits(id))
        addMechanicalUnitItem(id, unitId);
    folder(top, tr("Signal"), ControllerItemType::ControllerSignal);
    ControllerTreeItem* sources = folder(top, tr("Source"), ControllerItemType::UlvarSource);
    for (auto* task : languageTasks) {
        // The task already has an item under its id in the Task folder, so this second item is
        // made without one and carries the id as data, where languageTask looks for it.
        ControllerTreeItem* item = folder(sources, QString::fromStdString(task->getName()), ControllerItemType::UlvarTask);
        item->setData(QVariant(task->getId()), IDRole);
        for (const std::filesystem::path& module : vtl::controller::GetModules(task->getId()))
            appendModule(item, id, task->getId(), module);
    }
    // The list owns its entries: they are deleted in removeController, in clearControllers and in
    // the destructor.
    list.append(new vtl::gui::IdNameModel(id, ctl->getName()));
    emit controllersChanged();
}

void ControllerModel::removeController(uint controllerId)
{
    controller().removeItem(*this, controllerId);
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i]->property("id").toUInt() == controllerId) {
            // Taken out before it is deleted, so the list does not hold a dangling pointer. Ids
            // are unique, so the search ends here.
            delete list.takeAt(i);
            break;
        }
    }
    // Done after the entry has left the list, or the last entry could be the controller just
    // removed. With none left the selection becomes 0.
    if (selectedId == controllerId)
        setSelectedControllerId(list.isEmpty() ? 0 : list.last()->property("id").toUInt());
    emit controllersChanged();
}

void ControllerModel::clearControllers()
{
    // An empty tree and list return early, so no needless change signals go out.
    if (list.isEmpty() && rowCount() == 0)
        return;
    clearModel();
    qDeleteAll(list);
    list.clear();
    // The list is already empty at this point, so whoever reacts to the selection signal finds no
    // deleted entries.
    setSelectedControllerId(0);
    emit controllersChanged();
}

bool ControllerModel::compileTask(uint, uint taskId)
{
    // The open program files show where the compiler found problems.
    const bool compiled = vtl::editor::CompileIntoEditors([taskId] { return vtl::controller::CompileTask(taskId); });
    // Sent after a failed compile as well, since a task that compiled before may have just lost
    // that state.
    emit allTasksCompiledChanged();
    return compiled;
}

// Also used for a unit created after loading, so it finds the branch by id instead of being handed
// the folder.
void ControllerModel::addMechanicalUnitItem(uint controllerId, uint unitId)
{
    ControllerTreeItem* top = storage().findById(controllerId);
    auto* unit = vtl::motion::GetMechanicalUnit(controllerId, unitId);
    // The folder can be taken only when there are more children than its index; a missing
    // controller item or unit likewise leaves the tree unchanged.
    if (!top || !unit || top->childCount() <= UnitFolder)
        return;
    ControllerTreeItem* item = appendItem(top->child(UnitFolder), QString::fromStdString(unit->getName()),
                                unit->useManipulator() ? ControllerItemType::MechanicalUnitManipulator
                                                       : ControllerItemType::MechanicalUnitExternalAxis,
                                unitId);
    item->setData(QVariant(controllerId), ControllerIdRole);
}

// Works for items stored under an id. Modules and files have none, so they are removed by path
// through removeModuleItem and removeFileItem.
void ControllerModel::removeItem(uint id)
{
    controller().removeItem(*this, id);
}

// Searches the Source folder row by row, because looking the task id up in the storage would lead
// to the item in the Task folder, which has no modules under it. Gives null when the branch or the
// task is missing.
ControllerTreeItem* ControllerModel::languageTask(uint controllerId, uint taskId) const
{
    ControllerTreeItem* top = storage().findById(controllerId);
    if (!top || top->childCount() <= SourceFolder)
        return nullptr;
    ControllerTreeItem* sources = top->child(SourceFolder);
    for (int row = 0; row < sources->childCount(); ++row)
        if (sources->child(row)->data(IDRole).toUInt() == taskId)
            return sources->child(row);
    return nullptr;
}

// Adds an item for the module's folder and below it one for each source file directly inside;
// subfolders are not searched.
void ControllerModel::appendModule(ControllerTreeItem* taskItem, uint controllerId, uint taskId, const std::filesystem::path& folder)
{
    ControllerTreeItem* module = appendItem(taskItem, vtl::ToQString(folder.filename()),
                                  ControllerItemType::UlvarModule, std::nullopt);
    module->setData(QVariant(controllerId), ControllerIdRole);
    module->setData(QVariant(taskId), TaskIdRole);
    module->setData(genericModelPath(folder), FilePathRole);
    // Sorted, so the tree does not depend on the file system's listing order.
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The error code forms keep an unreadable folder from throwing: the loop ends, and the module
    // stays in the tree with the files found so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // Kept apart from the listing error, so one entry whose type cannot be read is skipped
        // without ending the listing.
        std::error_code typeError;
        if (it->is_regular_file(typeError) && it->path().extension() == ".u")
            files.push_back(it->path());
    }
    if (error)
        vtl::AppLogger::inst().warn("cannot list the module folder " + folder.string() + ": " + error.message());
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files)
        appendFile(module, controllerId, taskId, file);
}

// The item gets no id, so its stored path is the key by which removeFileItem finds it, and the
// roles tell its controller and task.
void ControllerModel::appendFile(ControllerTreeItem* moduleItem, uint controllerId, uint taskId, const std::filesystem::path& file)
{
    ControllerTreeItem* item = appendItem(moduleItem, vtl::ToQString(file.filename()),
                                ControllerItemType::UlvarFile, std::nullopt);
    item->setData(QVariant(controllerId), ControllerIdRole);
    item->setData(QVariant(taskId), TaskIdRole);
    item->setData(genericModelPath(file), FilePathRole);
}

void ControllerModel::removeRow(ControllerTreeItem* parent, int row)
{
    // Qt requires the announcement before the rows change and endRemoveRows after it, or attached
    // views keep stale indexes. The erase comes before removeChild because it still needs the
    // child and all that hangs below it.
    beginRemoveRows(indexFromItem(parent), row, row);
    controller().eraseChildrenRecursively(parent->child(row));
    parent->removeChild(row);
    endRemoveRows();
}

// Expects the module's folder, not a file in it; when the tree has no such task nothing is added.
void ControllerModel::addModuleItem(uint controllerId, uint taskId, const std::filesystem::path& folder)
{
    if (ControllerTreeItem* task = languageTask(controllerId, taskId))
        appendModule(task, controllerId, taskId, folder);
}

void ControllerModel::removeModuleItem(uint controllerId, uint taskId, const QString& folderPath)
{
    if (ControllerTreeItem* task = languageTask(controllerId, taskId)) {
        for (int row = 0; row < task->childCount(); ++row) {
            // Compared as plain text, so folderPath must be spelled as the tree stores it, with
            // forward slashes.
            if (task->child(row)->data(FilePathRole).toString() == folderPath) {
                removeRow(task, row);
                break;
            }
        }
    }
    // Emitted even when no item matched, so listeners hear of the deletion whatever the tree held.
    emit ulvarSourceFileDeleted(controllerId, folderPath);
}

void ControllerModel::addFileItem(uint controllerId, uint taskId, const std::filesystem::path& file)
{
    ControllerTreeItem* task = languageTask(controllerId, taskId);
    // The same test for the extension as in appendModule, so a file added later is shown only if a
    // reload would show it too.
    if (!task || file.extension() != ".u")
        return;
    const QString folder = parentFolder(genericModelPath(file));
    for (int row = 0; row < task->childCount(); ++row) {
        ControllerTreeItem* module = task->child(row);
        if (module->data(FilePathRole).toString() == folder) {
            // Appended after the existing files and not sorted in; the sorted order returns when
            // the branch is built again. A file whose module has no item is passed over.
            appendFile(module, controllerId, taskId, file);
            // A file brought back shows, even under a module that came back closed.
            emit expandTreeNode(indexFromItem(module->child(module->childCount() - 1)));
            return;
        }
    }
}

void ControllerModel::removeFileItem(uint controllerId, uint taskId, const QString& filePath)
{
    const QString folder = parentFolder(filePath);
    if (ControllerTreeItem* task = languageTask(controllerId, taskId)) {
        for (int row = 0; row < task->childCount(); ++row) {
            ControllerTreeItem* module = task->child(row);
            if (module->data(FilePathRole).toString() != folder)
                continue;
            for (int file = 0; file < module->childCount(); ++file) {
                if (module->child(file)->data(FilePathRole).toString() == filePath) {
                    removeRow(module, file);
                    emit ulvarSourceFileDeleted(controllerId, filePath);
                    // Returning here keeps the signal to one emission: the one at the end is for
                    // files that were not found in the tree.
                    return;
                }
            }
        }
    }
    emit ulvarSourceFileDeleted(controllerId, filePath);
}

void ControllerModel::loadControllers()
{
    // A station opened after another starts from an empty tree.
    clearControllers();
    for (auto* ctl : vtl::controller::GetAllControllers()) {
        addController(ctl);
        // Each pass overwrites the last, so the controller loaded last ends up selected. The field
        // is set directly and the signals follow once after the loop, instead of once per
        // controller.
        selectedId = ctl->getId();
    }
    emit selectedControllerIdChanged();
    emit allTasksCompiledChanged();
}

void ControllerModel::setDigitalValue(uint controllerId, uint signalId, int value)
{
    auto* engine = vtl::simulation::Simulation::inst();
    // During a simulation the change is handed to the engine and the controller is not written to
    // here; outside one the value goes straight to the controller's signal, and an unknown
    // controller id is ignored.
    if (engine->isInSimulation()) {
        engine->signalChange(controllerId, signalId, value);
        return;
    }
    if (auto* ctl = modelControllerOf(controllerId))
        ctl->setSignalValue(signalId, value, false);
}

} // namespace plugin::controller

#include "moc_ControllerModel.cpp"
