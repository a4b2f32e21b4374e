/*
 * Mirrors the station's tasks, data items, operations and instructions as tree rows and answers
 * questions from QML about them. Broker signals drive it: a station load rebuilds the whole tree,
 * and later events add, change, move or remove single rows, found in the storage by object id. A
 * task's row must come first, because its group rows are the parents of data items and top-level
 * operations, and an operation's row must exist before its instructions can be added. Where a
 * handler runs under a guard, an exception is logged and ends only that guarded step.
 */
#include "qmlgui/model/StationDataModel.h"

#include "qmlgui/CameraAnimator.h"
#include "qmlgui/Init.h"
#include "qmlgui/model/SlotGuard.h"
#include "qmlgui/model/TreeController.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "qmlgui/model/TreeStorage.h"

#include "broker/SignalBrokerPrivate.h"
#include "layout/Layout.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/FeatureOperation.h"
#include "task/Instruction.h"
#include "task/Manager.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalBlocker>
#include <QThread>

#include <array>
#include <cmath>

namespace vtl::gui {

// The constructor does not set this; the destructor clears it if it points to the model being
// destroyed.
StationDataModel* gStationDataModel = nullptr;

namespace {

constexpr const char* kStationDataWho = "Station data tree";

// Puts this model's name in front of the log text of the shared guard and returns the fallback
// when the body throws.
template <typename Result, typename Body>
Result dataGuarded(const char* what, Result fallback, Body&& body)
{
    return Guarded(kStationDataWho, what, fallback, std::forward<Body>(body));
}

template <typename Body>
void dataGuarded(const char* what, Body&& body)
{
    Guarded(kStationDataWho, what, std::forward<Body>(body));
}

// Null for id 0, an unknown id or an object of another type, so callers test the result and not
// the id.
template <typename T = sdf::SdfObject>
T* dataLookup(unsigned id)
{
    return LookupObject<T>(id);
}

QString dataText(const std::string& value)
{
    return QString::fromStdString(value);
}

// The values are child positions under a task row and must match the order in which addTask
// appends the groups: group 2 is the third child, the work objects.
enum Group { SpeedGroup = 0, ToolGroup = 1, WObjGroupRow = 2, OperationGroupRow = 3 };

using DataVec = std::array<double, 3>;

// The item must not be null; canSelectedConvertToMoveC tests its three targets before calling.
DataVec position(const task::DataItem* item)
{
    const auto pose = item->getPose();
    return {pose.pos.x, pose.pos.y, pose.pos.z};
}

// Direction from a to b with length 1. Equal points give the zero vector instead of a division by
// zero.
DataVec unit(const DataVec& a, const DataVec& b)
{
    const DataVec d{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    return n > 0 ? DataVec{d[0] / n, d[1] / n, d[2] / n} : DataVec{0, 0, 0};
}

// For two unit vectors this is the sine of the angle between them, so the distance between the
// points does not influence the collinearity limit.
double crossNorm(const DataVec& u, const DataVec& v)
{
    const DataVec c{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

// Tells whether three points lie on one line and so define no circle. From (0, 0, 0) over (1, 0,
// 0) to (2, 0, 0) the first norm is 0 and the answer true. With (1, 1, 0) as the last point the
// norms are about 0.71 and 1, so the answer is false.
bool collinear(const DataVec& p0, const DataVec& p1, const DataVec& p2)
{
    const DataVec u = unit(p0, p1);
    // A sine below 1e-4 is an angle under about 0.006 degrees. It is also 0 when p1 or p2 equals
    // p0, so coinciding points count as collinear.
    if (crossNorm(u, unit(p0, p2)) < 1e-4)
        return true;
    // Needed when p2 lies very near p0, where the direction between those two says little. With p0
    // (0, 0, 0), p1 (1, 0, 0) and p2 (0.00001, 0.00001, 0) the first norm is about 0.71, but this
    // one is about 0.00001.
    return crossNorm(u, unit(p1, p2)) < 1e-4;
}

// Names of the child elements that make a process operation editable; canEditOperation asks for at
// least one of them.
constexpr std::array<const char*, 10> EditableProcesses = {
    "process_singleiso",     "process_multipleiso",    "process_multifacessection", "process_curveoffset",
    "process_edgeoperation", "process_radialcoverage", "process_curveoperation",    "process_facecontouring",
    "process_contouroffset", "process_layeredadditive"};

} // namespace

StationDataModel::StationDataModel(QObject* parent)
    : TreeModel(parent), animator(new CameraAnimator(this)), cameraScene(DefaultCameraScene())
{
    checkStateIsVisibility = true;
    // Only the library's own instance is published (Init sets it); an
    // instance QML makes must not take the name over and leave it dangling.
    using Broker = broker::SignalBrokerPrivate;
    auto* broker = Broker::inst();
    connect(broker, &Broker::tooldataAdded, this, &StationDataModel::addTooldata);
    // The task id in the signal is not needed, because addDataRow reads it from the item.
    connect(broker, &Broker::speeddataAdded, this, [this](uint id, uint) { addSpeeddata(id); });
    connect(broker, &Broker::dataObjectRemoved, this, &StationDataModel::removeItemSlot);
    // Pointer events are read on the emitting thread: by the time a queued
    // call ran, the object could be gone. The ids travel; the handler looks
    // them up again and skips what no longer exists.
    const auto onModelThread = [this](auto work) {
        // On the model's own thread the work runs at once, so the row is there when the emit
        // returns. From another thread it is queued, because rows may change only on the thread
        // the model lives in.
        if (QThread::currentThread() == thread())
            work();
        else
            QMetaObject::invokeMethod(this, work, Qt::QueuedConnection);
    };
    connect(
        broker, &Broker::operationAdded, this,
        [this, onModelThread](task::Operation* op) {
            if (!op)
                return;
            const unsigned id = op->getId();
            onModelThread([this, id] {
                if (auto* found = dataLookup<task::Operation>(id))
                    onOperationAdded(found);
            });
        },
        Qt::DirectConnection);
    // This signal carries a plain id, which stays valid in a queue, so the default connection type
    // is enough here.
    connect(broker, &Broker::operationRemoved, this, &StationDataModel::onOperationRemoved);
    connect(broker, &Broker::genericOperationMoved, this, &StationDataModel::onGenericOperationMoved);
    connect(
        broker, &Broker::instructionAdded, this,
        [this, onModelThread](const task::Instruction* inst, const task::Path* path, uint index) {
            if (!inst || !path)
                return;
            const unsigned instId = inst->getId();
            const unsigned pathId = path->getId();
            // The index is the position at the time of the emit. The row may have fewer children
            // when queued work runs, and addInstruction limits it then.
            onModelThread([this, instId, pathId, index] {
                const auto* found = dataLookup<task::Instruction>(instId);
                const auto* foundPath = dataLookup<task::Path>(pathId);
                if (found && foundPath)
                    addInstruction(found, foundPath, index);
            });
        },
        Qt::DirectConnection);
    connect(broker, &Broker::instructionChanged, this, [this](uint instId, uint) { updateInstruction(instId); });
    connect(broker, &Broker::updateWObj, this, &StationDataModel::modifyWObj);
    connect(broker, &Broker::stationLoaded, this, &StationDataModel::loadStationData);
    connect(broker, &Broker::visibilityChanged, this, &StationDataModel::updateItemVisibility);
}

StationDataModel::~StationDataModel()
{
    if (gStationDataModel == this)
        gStationDataModel = nullptr;
}

bool StationDataModel::hasTask() const
{
    // Looking at the root's direct children is enough, since addTask appends task rows there.
    const TreeItem* root = rootItem();
    for (int r = 0; r < root->childCount(); ++r) {
        if (root->child(r)->getItemType() == int(TreeItemType::Task))
            return true;
    }
    return false;
}

void StationDataModel::loadStationData()
{
    setOrbitPivotActive(false);
    dataGuarded("loading the station", [this] {
        const auto& all = task::GetAllTasks();
        resetTo(std::vector<task::Task*>(all.begin(), all.end()));
    });
    // A guard of its own, so that a failure while loading does not keep the hidden state from the
    // rows that were built. It runs after resetTo because visibility is set on rows, and ids
    // without a row are passed over.
    dataGuarded("showing hidden objects", [this] {
        for (const unsigned id : layout::Layout::inst()->visibilities()) {
            if (TreeItem* row = storage().findById(id))
                controller().setItemData(*this, row, false, VisibilityRole);
        }
    });
}

void StationDataModel::resetTo(const std::vector<task::Task*>& tasks)
{
    // A load onto rows of an earlier station would meet its ids again: the
    // tree starts empty. The rows are built unannounced inside the reset.
    beginResetModel();
    {
        // Inside a reset, views must not hear of single row insertions. The blocker's scope ends
        // before endResetModel, whose signal has to get through.
        const QSignalBlocker quiet(this);
        storage().clear();
        // addTask catches its own exceptions, so one failing task neither stops the others nor
        // leaves the reset open.
        for (task::Task* task : tasks)
            addTask(task);
    }
    endResetModel();
    // Once for the whole load, after the reset: the signal blocked inside it
    // would otherwise leave listeners with the cleared station's answer.
    emit hasTaskChanged();
}

void StationDataModel::updateItemVisibility(uint id, bool visible)
{
    // Events for objects without a row are ignored.
    if (TreeItem* row = storage().findById(id))
        controller().setItemData(*this, row, visible, VisibilityRole);
}

void StationDataModel::setTaskId(TreeItem* item, unsigned taskId)
{
    controller().setItemDataRole(*this, item, taskId, TaskIdRole);
}

// Builds the whole subtree of one task: its row, the four groups, then the data items and the
// top-level operations with everything below them.
void StationDataModel::addTask(task::Task* task)
{
    dataGuarded("adding a task", [&] {
        if (!task)
            return;
        const unsigned taskId = task->getId();
        TreeItem* row = appendItem(rootItem(), dataText(task->getName()), TreeItemType::Task, taskId);
        // This order fixes the positions that Group names. Moving an entry without changing Group
        // would put data under the wrong heading.
        const std::pair<QString, TreeItemType> groups[] = {
            {tr("Speeddata"), TreeItemType::SpeedDataGroup},
            {tr("Tooldata"), TreeItemType::ToolDataGroup},
            {tr("Workobjects"), TreeItemType::WObjGroup},
            {QCoreApplication::translate("vtl::gui::TreeModel", "Operations"), TreeItemType::OperationGroup}};
        // Group rows get no object id, so they cannot be found in the storage by id and are
        // reached by position through groupRow. They do carry the task id.
        for (const auto& [name, kind] : groups)
            setTaskId(appendItem(row, name, kind, std::nullopt), taskId);
        for (task::DataItem* item : task->getDataItems()) {
            if (const auto* wobj = dynamic_cast<const task::WObjDataItem*>(item))
                addWObj(wobj);
        }
        for (task::DataItem* item : task->getDataItems()) {
            if (dynamic_cast<task::ToolDataItem*>(item))
                addTooldata(item->getId());
        }
        for (task::DataItem* item : task->getDataItems()) {
            if (dynamic_cast<task::SpeedDataItem*>(item))
                addSpeeddata(item->getId());
        }
        TreeItem* operations = row->child(OperationGroupRow);
        for (task::Operation* op : task->getOperations()) {
            // Nested operations are left out here, because the process and compound operations add
            // their children themselves; taking them here as well would show them twice.
            if (op && op->isTopLevel())
                addOperation(op, operations, taskId);
        }
        emit hasTaskChanged();
    });
}

// Null for an unknown task and for one whose group is not built yet: with two children, group 2
// gives null because 2 > 2 is false.
TreeItem* StationDataModel::groupRow(unsigned taskId, int group) const
{
    TreeItem* task = storage().findById(taskId);
    return task && task->childCount() > group ? task->child(group) : nullptr;
}

void StationDataModel::addDataRow(uint id, int group, TreeItemType type)
{
    const auto* item = dataLookup<task::DataItem>(id);
    TreeItem* parent = item ? groupRow(item->getTaskId(), group) : nullptr;
    // An unknown id ends here too, since no parent is looked for without an item. Past this test
    // the item is not null and may be read.
    if (!parent) {
        AppLogger::inst().warn(std::string(kStationDataWho) + ": no row for the task of data item " + std::to_string(id));
        return;
    }
    setTaskId(appendItem(parent, dataText(item->getName()), type, id), item->getTaskId());
}

void StationDataModel::addTooldata(uint id)
{
    dataGuarded("adding a tool data", [&] { addDataRow(id, ToolGroup, TreeItemType::ToolData); });
}

void StationDataModel::addSpeeddata(uint id)
{
    dataGuarded("adding a speed data", [&] {
        const auto* item = dataLookup<task::DataItem>(id);
        // Built-in speed data gets no row, whether it comes from an event or from a load.
        if (item && !item->isBuiltin())
            addDataRow(id, SpeedGroup, TreeItemType::SpeedData);
    });
}

void StationDataModel::addWObj(const task::WObjDataItem* item)
{
    dataGuarded("adding a work object", [&] {
        TreeItem* parent = item ? groupRow(item->getTaskId(), WObjGroupRow) : nullptr;
        if (!parent)
            return;
        const QString name = dataText(item->getName());
        TreeItem* row = appendItem(parent, name, TreeItemType::WObjData, item->getId());
        setTaskId(row, item->getTaskId());
        // This row becomes child 0 of the work object's row, and modifyWObj and renameWObjOf find
        // it by that position. If the work object has no oframe, the row carries no id.
        appendItem(row, name + QStringLiteral("_of"), TreeItemType::WObj_OFrame,
                   item->oframe() ? std::optional<uint>(item->getOframeId()) : std::nullopt);
    });
}

void StationDataModel::modifyWObj(uint id)
{
    dataGuarded("renaming a work object", [&] {
        const auto* object = dataLookup(id);
        TreeItem* row = storage().findById(id);
        if (!object || !row)
            return;
        // The child's text is derived from the parent's, so both change together: after a rename
        // to wobj2 the child shows wobj2_of.
        const QString name = dataText(object->getName());
        controller().setItemData(*this, row, name, Qt::DisplayRole);
        if (row->childCount() > 0)
            controller().setItemData(*this, row->child(0), name + QStringLiteral("_of"), Qt::DisplayRole);
    });
}

// The id is that of the work object, not of the child row whose text is set; the work object's own
// row keeps its text.
void StationDataModel::renameWObjOf(uint id, const QString& name)
{
    TreeItem* row = storage().findById(id);
    if (row && row->childCount() > 0)
        controller().setItemData(*this, row->child(0), name, Qt::DisplayRole);
}

void StationDataModel::addOperationPath(task::Path* path)
{
    dataGuarded("adding a path", [&] {
        if (!path)
            return;
        uint i = 0;
        // i counts every entry of the path, including one that addInstruction skips.
        for (const task::Instruction* inst : path->getInstructions())
            addInstruction(inst, path, i++);
    });
}

void StationDataModel::addInstruction(const task::Instruction* inst, const task::Path* path, uint index)
{
    dataGuarded("adding an instruction", [&] {
        if (!inst || !path)
            return;
        // A path has no row of its own: its instructions hang directly under the operation that
        // owns it. If that operation has no row yet, nothing is added here, and building its row
        // later brings in the whole path.
        TreeItem* parent = storage().findById(path->getOperationId());
        if (!parent)
            return;
        // A position past the end becomes an append: index 5 under a row with 3 children inserts
        // at 3.
        const uint row = std::min<uint>(index, uint(parent->childCount()));
        TreeItem* item = insertItem(parent, dataText(inst->getDisplayString()),
                                    instructionTypeToItemType(inst->getType()), row, inst->getId());
        if (!item)
            return;
        setTaskId(item, inst->getTaskId());
        // Status is set for move instructions alone; rows of other instructions are left without
        // one.
        if (const auto* move = dynamic_cast<const task::MoveInst*>(inst))
            controller().setItemData(*this, item,
                                     move->isUserTaught() ? QStringLiteral("user") : QStringLiteral("process"),
                                     StatusRole);
    });
}

void StationDataModel::updateInstruction(uint instId)
{
    dataGuarded("updating an instruction", [&] {
        const auto* inst = dataLookup<task::Instruction>(instId);
        TreeItem* row = storage().findById(instId);
        if (!inst || !row)
            return;
        const TreeItemType kind = instructionTypeToItemType(inst->getType());
        // Compared first, so an update that changes only the text announces no change of type.
        if (row->getItemType() != int(kind))
            controller().setItemType(*this, instId, kind);
        controller().setItemData(*this, row, dataText(inst->getDisplayString()), Qt::DisplayRole);
    });
}

// The id alone finds the row; the second value the signal carries is not used.
void StationDataModel::removeItemSlot(uint id, uint)
{
    dataGuarded("removing a row", [&] { controller().removeItem(*this, id); });
}

void StationDataModel::onOperationRemoved(uint id)
{
    dataGuarded("removing an operation", [&] { controller().removeItem(*this, id); });
}

void StationDataModel::onOperationAdded(task::Operation* op)
{
    dataGuarded("adding an operation", [&] {
        if (!op)
            return;
        const unsigned taskId = op->taskId();
        // A child whose parent has no row is skipped. When a process or compound operation gets
        // its row, it adds its children itself.
        TreeItem* parent = op->hasParent() ? storage().findById(op->parentId()) : groupRow(taskId, OperationGroupRow);
        if (parent)
            addOperation(op, parent, taskId);
    });
}

void StationDataModel::addOperation(task::Operation* op, TreeItem* parent, unsigned taskId)
{
    // The exact type selects the method. Each of them creates the row first and then fills in what
    // hangs below it.
    switch (op->getType()) {
    case sdf::ObjectType::GenericOperation:
        addGenericOperation(op, parent, taskId);
        break;
    // A feature operation is shown as a process sub-operation and has no row type of its own here.
    case sdf::ObjectType::ProcessSubOperation:
    case sdf::ObjectType::FeatureOperation:
        addProcessSubOperation(op, parent, taskId);
        break;
    case sdf::ObjectType::ProcessOperation:
        addProcessOperation(op, parent, taskId);
        break;
    case sdf::ObjectType::CompoundOperation:
        addCompoundOperation(op, parent, taskId);
        break;
    // Other types get no row and no log entry.
    default:
        break;
    }
}

// Creates the row for all operation kinds. Callers pass hasParent() as insertAtIndex, so a child
// operation goes to its own index among the parent's rows and a top-level one to the end of its
// group.
TreeItem* StationDataModel::operationRow(task::Operation* op, TreeItem* parent, unsigned taskId, TreeItemType type,
                                         bool insertAtIndex)
{
    const QString name = dataText(op->getName());
    TreeItem* row = nullptr;
    if (insertAtIndex) {
        // Earlier siblings may not have rows yet, so the index is limited: index 4 under a parent
        // with 2 rows inserts at 2.
        const uint at = std::min<uint>(op->getIndex(), uint(parent->childCount()));
        row = insertItem(parent, name, type, at, op->getId());
    } else {
        row = appendItem(parent, name, type, op->getId());
    }
    if (row)
        setTaskId(row, taskId);
    return row;
}

void StationDataModel::addPathOf(task::Operation* op)
{
    // The cast gives null for an operation that cannot hold a path. Such an operation, or one
    // without a path so far, simply gets no instruction rows.
    if (auto* pathOp = dynamic_cast<task::PathOperation*>(op); pathOp && pathOp->hasPath())
        addOperationPath(pathOp->getPath());
}

TreeItem* StationDataModel::addGenericOperation(task::Operation* op, TreeItem* parent, unsigned taskId)
{
    TreeItem* row = operationRow(op, parent, taskId, TreeItemType::GenericOperation, op->hasParent());
    // The row must exist before the path is added, because addInstruction looks it up by the
    // operation's id.
    if (row)
        addPathOf(op);
    return row;
}

TreeItem* StationDataModel::addProcessSubOperation(task::Operation* op, TreeItem* parent, unsigned taskId)
{
    TreeItem* row = operationRow(op, parent, taskId, TreeItemType::ProcessSubOperation, op->hasParent());
    if (row)
        addPathOf(op);
    return row;
}

TreeItem* StationDataModel::addProcessOperation(task::Operation* op, TreeItem* parent, unsigned taskId)
{
    TreeItem* row = operationRow(op, parent, taskId, TreeItemType::ProcessOperation, op->hasParent());
    if (!row)
        return nullptr;
    addPathOf(op);
    for (const unsigned childId : op->getObjChildren()) {
        auto* child = dataLookup<task::Operation>(childId);
        // A listed child that is gone, or is no operation, is skipped without a log entry.
        if (!child)
            continue;
        // The type is tested here and not left to addOperation, which would also accept kinds that
        // may not stand below a process operation.
        if (child->isType(sdf::ObjectType::GenericOperation))
            addGenericOperation(child, row, taskId);
        else if (child->isType(sdf::ObjectType::ProcessSubOperation) ||
                 child->isType(sdf::ObjectType::FeatureOperation))
            addProcessSubOperation(child, row, taskId);
        else
            AppLogger::inst().warn(std::string(kStationDataWho) + ": operation " + std::to_string(childId) +
                                   " cannot be a child of a process operation");
    }
    return row;
}

TreeItem* StationDataModel::addCompoundOperation(task::Operation* op, TreeItem* parent, unsigned taskId)
{
    TreeItem* row = operationRow(op, parent, taskId, TreeItemType::CompoundOperation, op->hasParent());
    if (!row)
        return nullptr;
    for (const unsigned childId : op->getObjChildren()) {
        auto* child = dataLookup<task::Operation>(childId);
        if (!child)
            continue;
        if (child->isType(sdf::ObjectType::GenericOperation))
            addGenericOperation(child, row, taskId);
        else if (child->isType(sdf::ObjectType::ProcessOperation))
            addProcessOperation(child, row, taskId);
        else
            AppLogger::inst().warn(std::string(kStationDataWho) + ": operation " + std::to_string(childId) +
                                   " cannot be a child of a compound operation");
    }
    return row;
}

void StationDataModel::replacePath(task::Path* path)
{
    dataGuarded("rebuilding a path", [&] {
        if (!path)
            return;
        auto* op = dataLookup<task::Operation>(path->getOperationId());
        if (!op)
            return;
        // The old row has to go first; adding while it stands would give the same operation a
        // second row with the same id.
        controller().removeItem(*this, op->getId());
        onOperationAdded(op);
    });
}

void StationDataModel::onGenericOperationMoved(uint id, uint newParentId)
{
    dataGuarded("moving an operation", [&] {
        auto* op = dataLookup<task::Operation>(id);
        TreeItem* row = storage().findById(id);
        if (!op || !row || !row->parentItem())
            return;
        // A new parent id of 0 means the top level, so the row goes to the operations group of its
        // task.
        TreeItem* target = newParentId != 0 ? storage().findById(newParentId) : groupRow(op->taskId(), OperationGroupRow);
        if (!target)
            return;
        // Ids stay registered and the moved rows keep reporting changes.
        controller().moveItemUnder(*this, row, target);
    });
}

void StationDataModel::updateOperationDisplayText(uint id, const QString& name)
{
    // Changes the shown text only and does not write the name to the operation.
    if (TreeItem* row = storage().findById(id))
        controller().setItemData(*this, row, name, Qt::DisplayRole);
}

// Queries. Unknown ids and objects of another kind give false, 0 or "".

bool StationDataModel::isSpeeddataInUse(uint id)
{
    return dataGuarded("isSpeeddataInUse", false, [&] {
        const auto* item = dataLookup<task::DataItem>(id);
        // The task is tested as well, because the question is passed on to it and the pointer may
        // be null.
        return item && item->getTask() && item->getTask()->isSpeeddataInUse(id);
    });
}

bool StationDataModel::isTooldataInUse(uint id)
{
    return dataGuarded("isTooldataInUse", false, [&] {
        const auto* item = dataLookup<task::DataItem>(id);
        return item && item->getTask() && item->getTask()->isTooldataInUse(id);
    });
}

bool StationDataModel::isTool0(uint id)
{
    return dataGuarded("isTool0", false, [&] {
        const auto* item = dataLookup<task::ToolDataItem>(id);
        return item && item->isTool0();
    });
}

bool StationDataModel::isWobjdataInUse(uint wobjId)
{
    return dataGuarded("isWobjdataInUse", false, [&] {
        const auto* item = dataLookup<task::DataItem>(wobjId);
        return item && item->getTask() && item->getTask()->isWobjdataInUse(wobjId);
    });
}

bool StationDataModel::existsWObjName(uint taskId, QString wobjName)
{
    return dataGuarded("existsWObjName", false, [&] {
        const auto* task = dataLookup<task::Task>(taskId);
        if (!task)
            return false;
        for (const task::DataItem* item : task->getDataItems()) {
            // The comparison is exact, including case, and looks at work objects only: a tool data
            // of the same name does not count.
            if (dynamic_cast<const task::WObjDataItem*>(item) && dataText(item->getName()) == wobjName)
                return true;
        }
        return false;
    });
}

// Tells whether the two selected moves can become a circular move. They must be linear or joint
// moves, neighbors under one parent, and share work object and tool. Together with the target of
// the move before them, their targets must not lie on one line.
bool StationDataModel::canSelectedConvertToMoveC()
{
    return dataGuarded("canSelectedConvertToMoveC", false, [&] {
        const TreeSelectionModel* hub = TreeSelectionModel::Get();
        if (!hub)
            return false;
        const auto ids = hub->getSelectedIds();
        const auto types = hub->getSelectedTypes();
        if (ids.size() != 2 || types.size() != 2)
            return false;
        for (const TreeItemType t : types) {
            if (t != TreeItemType::MoveL && t != TreeItemType::MoveJ)
                return false;
        }
        const TreeItem* a = storage().findById(ids[0]);
        const TreeItem* b = storage().findById(ids[1]);
        // Rows 3 and 4 under the same parent pass in either order; rows 3 and 5 do not.
        if (!a || !b || a->parentItem() != b->parentItem() || std::abs(a->row() - b->row()) != 1)
            return false;
        auto* first = dataLookup<task::MoveInst>(ids[0]);
        auto* second = dataLookup<task::MoveInst>(ids[1]);
        if (!first || !second || first->getWObjItemId() != second->getWObjItemId() ||
            first->getToolItemId() != second->getToolItemId())
            return false;
        const auto previous = first->getPrevMoveInstruction();
        // The result may be empty or hold a null pointer, so both are tested. Without a previous
        // move there is no start point to check against, and the conversion is allowed.
        if (!previous || !*previous)
            return true;
        const task::DataItem* p0 = (*previous)->getTargetItem();
        const task::DataItem* p1 = first->getTargetItem();
        const task::DataItem* p2 = second->getTargetItem();
        // Without all three positions the line test cannot be made, so the answer is false.
        if (!p0 || !p1 || !p2)
            return false;
        return !collinear(position(p0), position(p1), position(p2));
    });
}

QString StationDataModel::getDisplayName(uint id)
{
    return dataGuarded("getDisplayName", QString(), [&] {
        const auto* object = dataLookup(id);
        return object ? dataText(object->getDisplayString()) : QString();
    });
}

uint StationDataModel::getTargetTaskId(uint id)
{
    // The lookup asks for a data item in general, so this answers for tool, speed and work object
    // data as well as for targets.
    const auto* item = dataLookup<task::DataItem>(id);
    return item ? item->getTaskId() : 0;
}

uint StationDataModel::getPathTaskId(uint id)
{
    const auto* path = dataLookup<task::Path>(id);
    return path ? path->getTaskId() : 0;
}

bool StationDataModel::isGroupChildItem(QModelIndex index)
{
    // Decided by the row type alone. Generic and compound operations give false, although they can
    // stand in the operations group too.
    switch (index.data(TypeRole).value<TreeItemType>()) {
    case TreeItemType::ToolData:
    case TreeItemType::SpeedData:
    case TreeItemType::WObjData:
    case TreeItemType::ProcessOperation:
    case TreeItemType::ProcessSubOperation:
        return true;
    default:
        return false;
    }
}

// One selected id gives true and an empty selection false. A single id without a row makes the
// whole answer false.
bool StationDataModel::haveSameParent()
{
    const TreeSelectionModel* hub = TreeSelectionModel::Get();
    const auto ids = hub ? hub->getSelectedIds() : std::vector<unsigned>{};
    if (ids.empty())
        return false;
    const TreeItem* first = storage().findById(ids.front());
    if (!first)
        return false;
    for (const unsigned id : ids) {
        const TreeItem* row = storage().findById(id);
        if (!row || row->parentItem() != first->parentItem())
            return false;
    }
    return true;
}

uint StationDataModel::getToTargetId(uint instId)
{
    const auto* move = dataLookup<task::MoveInst>(instId);
    return move ? move->getTargetItemId() : 0;
}

QString StationDataModel::getToTargetName(uint instId)
{
    const auto* move = dataLookup<task::MoveInst>(instId);
    return move ? dataText(move->getTargetName()) : QString();
}

uint StationDataModel::getCirTargetId(uint instId)
{
    const auto* move = dataLookup<task::MoveInst>(instId);
    return move ? move->getCircleItemId() : 0;
}

bool StationDataModel::hasDifferentRobhold(uint tooldataId, uint wobjId)
{
    return dataGuarded("hasDifferentRobhold", false, [&] {
        const auto* tool = dataLookup<task::ToolDataItem>(tooldataId);
        const auto* wobj = dataLookup<task::WObjDataItem>(wobjId);
        if (!tool || !wobj)
            return false;
        // True when one of the two is held by the robot and the other is not, going by their
        // robhold flags.
        return tool->getToolDataAsIs().robhold != wobj->getWobjDataAsIs().robhold;
    });
}

bool StationDataModel::isMoveInstruction(uint instId)
{
    const auto* object = dataLookup(instId);
    return object && object->asType(sdf::ObjectType::MoveInst);
}

bool StationDataModel::areMoveInstructions()
{
    const TreeSelectionModel* hub = TreeSelectionModel::Get();
    // No hub gives true, and so does an empty selection below. haveSameParent and belongToSameTask
    // give false in both cases, so a caller that needs a selection has to test for it separately.
    if (!hub)
        return true;
    for (const unsigned id : hub->getSelectedIds()) {
        if (!isMoveInstruction(id))
            return false;
    }
    return true;
}

// Only instructions qualify: a selected data item or operation makes the answer false. The others
// are compared with the first one's task id.
bool StationDataModel::belongToSameTask()
{
    const TreeSelectionModel* hub = TreeSelectionModel::Get();
    const auto ids = hub ? hub->getSelectedIds() : std::vector<unsigned>{};
    if (ids.empty())
        return false;
    const auto* first = dataLookup<task::Instruction>(ids.front());
    if (!first)
        return false;
    for (const unsigned id : ids) {
        const auto* inst = dataLookup<task::Instruction>(id);
        if (!inst || inst->getTaskId() != first->getTaskId())
            return false;
    }
    return true;
}

bool StationDataModel::hasPath(uint opId)
{
    // The lookup asks for an operation that can hold a path, so other kinds give false as well.
    const auto* op = dataLookup<task::PathOperation>(opId);
    return op && op->hasPath();
}

bool StationDataModel::canEditOperation(uint opId)
{
    return dataGuarded("canEditOperation", false, [&] {
        const auto* op = dataLookup<task::Operation>(opId);
        if (!op || !op->isType(sdf::ObjectType::ProcessOperation))
            return false;
        const auto element = op->getElement();
        for (const char* name : EditableProcesses) {
            // One match is enough. An operation without an element matches no name and ends at
            // false.
            if (element && element->exists(name))
                return true;
        }
        return false;
    });
}

bool StationDataModel::isFeatureOperation(uint opId)
{
    const auto* op = dataLookup<task::Operation>(opId);
    return op && op->getType() == task::FeatureOperation::GetObjectType();
}

bool StationDataModel::operationHasMoveInstruction(uint opId)
{
    return dataGuarded("operationHasMoveInstruction", false, [&] {
        auto* op = dataLookup<task::Operation>(opId);
        if (!op)
            return false;
        std::vector<task::Path*> paths;
        // The operation gathers its paths into the vector first; the first one with a move
        // instruction then ends the search, and null entries are passed over.
        op->collectPaths(paths);
        for (const task::Path* path : paths) {
            if (path && path->hasMoveInstruction())
                return true;
        }
        return false;
    });
}

} // namespace vtl::gui

#include "moc_StationDataModel.cpp"
