/*
 * Presents operations and their instructions as a Qt tree model, keeping ids in the rows and
 * reading cell values from the object registry on demand. Rows enter through addOperationById or
 * broker signals, in each case by way of build, and leave through forgetSubtree or clear; both
 * sides must keep liveItems, rowCounts, rowIndex and operationIds in step with the tree. User
 * edits do not touch the rows: they go out as commands, actions or plug-in calls, and the table
 * follows when the broker reports a change. The selection is taken over from the main window's
 * selection hub, with a local fallback.
 */
#include "plugins/process/model/PathTableModel.h"

#include "plugins/process/ReportFailure.h"
#include "plugins/process/command/ConvertToMoveCCommand.h"
#include "plugins/process/command/MoveCommands.h"
#include "plugins/process/model/PathColumnModels.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "qmlgui/model/InstTypesModel.h"
#include "qmlgui/model/SpeeddataModel.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeItemType.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/Instruction.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Task.h"
#include "visual/Scene.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <deque>
#include <stdexcept>

namespace plugin::process {


namespace {

// Null for an id the registry does not hold or an object of another kind.
template <typename T>
T* lookup(unsigned id)
{
    return sdf::SdfManager::ExistsAs<T>(id) ? sdf::SdfManager::Get<T>(id) : nullptr;
}

QString operationIcon(const vtl::task::Operation& operation)
{
    switch (operation.getType()) {
    case sdf::ObjectType::GenericOperation:
        return QStringLiteral("qrc:/images/genericoperation.svg");
    case sdf::ObjectType::ProcessSubOperation:
    case sdf::ObjectType::FeatureOperation:
        return QStringLiteral("qrc:/images/processsub_operation.svg");
    case sdf::ObjectType::ProcessOperation:
        return QStringLiteral("qrc:/images/process_operation.svg");
    case sdf::ObjectType::CompoundOperation:
        return QStringLiteral("qrc:/images/compound_operation.svg");
    default:
        throw std::logic_error("invalid operation type");
    }
}

QString instructionIcon(const vtl::task::Instruction& instruction)
{
    auto* move = dynamic_cast<const vtl::task::MoveInst*>(&instruction);
    if (!move || !instruction.isMoveInst())
        return QStringLiteral("qrc:/images/action_inst.svg");
    // The file name is built from the class name, so a lowered name of movel gives movel_user.svg
    // or movel_process.svg; a new move class needs both pictures under images.
    return QStringLiteral("qrc:/images/%0.svg")
        .arg(QString::fromStdString(vtl::task::Instruction::ToLower(instruction.className()))
             + (move->isUserTaught() ? QStringLiteral("_user") : QStringLiteral("_process")));
}

// Three target positions lie on one line; coincident positions count as one
// line too, since no circle passes through them.
bool collinear(const vtl::rob::PosTemplate<double>& p0, const vtl::rob::PosTemplate<double>& p1,
               const vtl::rob::PosTemplate<double>& p2)
{
    constexpr double coincident = 1e-7;
    const auto d01 = p1 - p0, d02 = p2 - p0, d12 = p2 - p1;
    if (d01.length() <= coincident || d02.length() <= coincident || d12.length() <= coincident)
        return true;
    // The cross product of two unit vectors is as long as the sine of their angle, so 1e-4 on the
    // square means a sine of 0.01, about 0.57 degrees. With p0 at (0,0,0), p1 at (100,0,0) and p2
    // at (200,1,0) the sine is about 0.005 and its square 2.5e-5, which counts as one line.
    const auto u = d01.normalized(), v = d02.normalized();
    if (u.cross(v).squaredLength() < 1e-4)
        return true;
    // Measures the angle at p1 as well, since the one at p0 says little when p2 is close to p0.
    // With p0 at (0,0,0), p1 at (100,0,0) and p2 at (0,0.5,0) the first test sees a right angle,
    // while this one gets about 2.5e-5 and reports a line.
    return u.cross(d12.normalized()).squaredLength() < 1e-4;
}

bool showsSelectedRow(vtl::gui::TreeItemType type)
{
    using vtl::gui::TreeItemType;
    switch (type) {
    case TreeItemType::Path:
    case TreeItemType::MoveL:
    case TreeItemType::MoveC:
    case TreeItemType::MoveJ:
    case TreeItemType::MoveAbsJ:
    case TreeItemType::ActionInst:
    case TreeItemType::ProcessOperation:
    case TreeItemType::ProcessSubOperation:
    case TreeItemType::GenericOperation:
    case TreeItemType::CompoundOperation:
        return true;
    default:
        return false;
    }
}

}  // namespace

// --- selection ---

PathTableSelectionModel::PathTableSelectionModel(PathTableModel* model) : QItemSelectionModel(model, model)
{
    // Relays Qt's signal, which carries the selected and deselected ranges, to the argument-free
    // one of this class, the same one that emitSelectionChanged sends. Listeners need to connect
    // to just that one.
    connect(this, &QItemSelectionModel::selectionChanged, this, &PathTableSelectionModel::selectionChanged);
}

bool PathTableSelectionModel::isSingle() const
{
    // selectedRows reports a row only when all its columns are selected, which is why the
    // selections made by the table add the Rows flag.
    return selectedRows().size() == 1;
}

bool PathTableSelectionModel::areAllTopLevel() const
{
    const QModelIndexList rows = selectedRows();
    return !rows.isEmpty()
        && std::all_of(rows.begin(), rows.end(), [](const QModelIndex& row) { return !row.parent().isValid(); });
}

bool PathTableSelectionModel::hasOnlyInstructions() const
{
    const QModelIndexList rows = selectedRows();
    return !rows.isEmpty() && std::all_of(rows.begin(), rows.end(), [](const QModelIndex& row) {
        return static_cast<PathTableItem*>(row.internalPointer())->kind() == PathTableItem::Instruction;
    });
}

bool PathTableSelectionModel::hasLastRow() const
{
    const QModelIndexList rows = selectedRows();
    return std::any_of(rows.begin(), rows.end(), [this](const QModelIndex& row) {
        return row.row() == model()->rowCount(row.parent()) - 1;
    });
}

bool PathTableSelectionModel::hasFirstRow() const
{
    const QModelIndexList rows = selectedRows();
    return std::any_of(rows.begin(), rows.end(), [](const QModelIndex& row) { return row.row() == 0; });
}

unsigned int PathTableSelectionModel::getSelectedId() const
{
    const QModelIndexList rows = selectedRows();
    return rows.size() == 1 ? rows.front().data(PathTableModel::IdRole).toUInt() : 0;
}

// --- table ---

const std::map<PathTableModel::ColumnCategory, QList<PathColumn::Type>>& PathTableModel::ColumnCategories()
{
    static const std::map<ColumnCategory, QList<ColumnType>> categories{
        {ColumnCategory::General, {ColumnType::Motion, ColumnType::Zone, ColumnType::Speed, ColumnType::Tool}}};
    return categories;
}

QString PathTableModel::CategoryText(ColumnCategory category)
{
    return category == ColumnCategory::General ? tr("General") : QString();
}

PathTableModel::PathTableModel(QObject* owner_) : QAbstractItemModel(owner_), owner(owner_)
{
    const QList<ColumnType> defaults{ColumnType::PathAndLocations, ColumnType::Motion, ColumnType::Zone,
                                     ColumnType::Speed};
    headerTypes = defaults;
    columnSets.append({QStringLiteral("Default"), defaults});
    selection = new PathTableSelectionModel(this);
    shownColumns = new ShownColumnsModel(this);
    availableColumns = new AvailableColumnsModel(this);
    // The root is never shown. Its text data makes id() zero, and itemOf returns it for an invalid
    // index, so it must exist before a view asks for rows.
    rootItem = std::make_unique<PathTableItem>(QStringLiteral("Root"), PathTableItem::Root, nullptr);

    using Broker = vtl::broker::SignalBrokerPrivate;
    auto* broker = Broker::inst();
    connect(broker, &Broker::instructionRemoved, this, [this](uint id, uint) { onInstructionRemoved(id); });
    connect(broker, &Broker::instructionAdded, this,
            [this](const vtl::task::Instruction* inst, const vtl::task::Path* path, uint index) {
                onInstructionAdded(inst, path, index);
            });
    connect(broker, &Broker::objectIndexChanged, this, &PathTableModel::onObjectIndexChanged);
    connect(broker, &Broker::instructionChanged, this, [this](uint id, uint) { onInstructionChanged(id); });
    connect(broker, &Broker::operationRemoved, this, &PathTableModel::onOperationRemoved);
    connect(broker, &Broker::operationAdded, this, &PathTableModel::onOperationAdded);
    connect(broker, &Broker::genericOperationMoved, this, &PathTableModel::onGenericOperationMoved);
    followTree();
    connect(this, &PathTableModel::operationsChanged, this, &PathTableModel::addableChanged);
}

void PathTableModel::followTree() const
{
    // The plug-in is made before the main window's selection hub exists: the
    // table starts following it on first use.
    auto* tree = vtl::gui::TreeSelectionModel::Get();
    // This runs again on each use, also from the const isAddable. Remembering the hub keeps the
    // signals from being connected twice, which would run each sync twice.
    if (!tree || followedTree == tree)
        return;
    followedTree = tree;
    auto* self = const_cast<PathTableModel*>(this);
    connect(tree, &vtl::gui::TreeSelectionModel::selectionChanged, self, &PathTableModel::syncSelectionFromTree);
    connect(tree, &vtl::gui::TreeSelectionModel::selectionChanged, self, &PathTableModel::addableChanged);
}

PathTableModel::~PathTableModel()
{
    // The selection model is a QObject child and would otherwise be destroyed in the QObject base,
    // after the members of this class are gone. Deleting it here also takes it off the parent's
    // child list, so it is not deleted twice.
    delete selection;
}

// Turns a view's index into an item: an invalid index means the root, and a pointer that is not in
// liveItems gives null. The set is searched by address without dereferencing, because the item
// behind a kept index may already be gone. Callers must therefore expect null for a valid index.
PathTableItem* PathTableModel::itemOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return rootItem.get();
    auto* item = static_cast<PathTableItem*>(index.internalPointer());
    return liveItems.contains(item) ? item : nullptr;
}

QModelIndex PathTableModel::indexOf(PathTableItem* item) const
{
    if (!item || item == rootItem.get())
        return {};
    return createIndex(item->row(), 0, item);
}

QModelIndex PathTableModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    // itemOf cannot be null here: for a stale parent rowCount is 0, so hasIndex has already said
    // no.
    PathTableItem* child = itemOf(parent)->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex PathTableModel::parent(const QModelIndex& index) const
{
    const PathTableItem* item = index.isValid() ? itemOf(index) : nullptr;
    return item ? indexOf(item->parent()) : QModelIndex();
}

int PathTableModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's tree model convention only column 0 has children; the other columns of the same row
    // report none.
    const PathTableItem* item = parent.column() > 0 ? nullptr : itemOf(parent);
    return item ? item->childCount() : 0;
}

int PathTableModel::columnCount(const QModelIndex&) const
{
    return int(headerTypes.size());
}

QVariant PathTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= headerTypes.size())
        return {};
    const PathTableItem* item = itemOf(index);
    if (!item)
        return {};
    const ColumnType column = headerTypes[index.column()];
    const unsigned id = item->id();
    const bool isInstruction = item->kind() == PathTableItem::Instruction;
    switch (role) {
    // These two roles need no registry object, so they still answer for a row whose object is
    // already gone. getSelectedId and select read the id this way.
    case ColumnTypeRole:
        return QVariant::fromValue(column);
    case IdRole:
        return id;
    default:
        break;
    }
    if (!sdf::SdfManager::Exists(id))
        return {};
    if (!isInstruction) {
        auto* operation = sdf::SdfManager::Get<vtl::task::Operation>(id);
        if (!operation)
            return {};
        if (role == ReadonlyRole)
            return true;
        if (column != ColumnType::PathAndLocations)
            return {};
        if (role == Qt::DisplayRole)
            return QString::fromStdString(operation->getName());
        if (role == ImageSourceRole)
            return operationIcon(*operation);
        if (role == ValueRole)
            return id;
        return {};
    }
    auto* instruction = sdf::SdfManager::Get<vtl::task::Instruction>(id);
    if (!instruction)
        return {};
    auto* move = instruction->isMoveInst() ? dynamic_cast<vtl::task::MoveInst*>(instruction) : nullptr;
    // Editable means a move instruction in a column other than the first; for an action
    // instruction even the Motion cell is read-only.
    if (role == ReadonlyRole)
        return column == ColumnType::PathAndLocations || !move;
    switch (column) {
    case ColumnType::PathAndLocations:
        if (role == Qt::DisplayRole)
            return QString::fromStdString(instruction->getDisplayString());
        if (role == ImageSourceRole)
            return instructionIcon(*instruction);
        if (role == ValueRole)
            return id;
        return {};
    case ColumnType::Motion:
        if (role == Qt::DisplayRole)
            return vtl::gui::InstTypesModel::GetTypeName(instruction->getType());
        if (role == ValueRole)
            return int(instruction->getType());
        return {};
    case ColumnType::Zone:
        if (!move)
            return {};
        if (role == Qt::DisplayRole)
            return QString::fromStdString(move->getZoneName());
        if (role == ValueRole)
            return move->getZoneItemId();
        return {};
    case ColumnType::Speed:
        if (!move)
            return {};
        if (role == Qt::DisplayRole)
            return vtl::gui::SpeeddataModel::GetSpeedDisplay(move->getSpeedName());
        if (role == ValueRole)
            return move->getSpeedItemId();
        return {};
    case ColumnType::Tool:
        if (!move)
            return {};
        if (role == Qt::DisplayRole)
            return QString::fromStdString(move->getToolDataName());
        if (role == ValueRole)
            return move->getToolItemId();
        return {};
    }
    return {};
}

QVariant PathTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= headerTypes.size())
        return {};
    return PathColumn::HeaderText(headerTypes[section]);
}

QHash<int, QByteArray> PathTableModel::roleNames() const
{
    QHash<int, QByteArray> roles = QAbstractItemModel::roleNames();
    roles.insert(ColumnTypeRole, "columnType");
    roles.insert(ReadonlyRole, "readonly");
    roles.insert(ImageSourceRole, "imageSource");
    roles.insert(ValueRole, "value");
    roles.insert(IdRole, "id");
    return roles;
}

QStringList PathTableModel::headerList() const
{
    QStringList texts;
    for (qsizetype i = 1; i < headerTypes.size(); ++i)
        texts.append(PathColumn::HeaderText(headerTypes[i]));
    return texts;
}

QVariantList PathTableModel::columnSetNames() const
{
    QVariantList names;
    for (const auto& set : columnSets)
        names.append(set.first);
    return names;
}

unsigned int PathTableModel::getTaskId() const
{
    if (operationIds.isEmpty())
        return 0;
    // The first operation speaks for the whole table: isAddable compares new ones against its
    // task. Zero comes back for an empty table and for an operation that is gone.
    auto* operation = lookup<vtl::task::Operation>(operationIds.front());
    return operation ? operation->taskId() : 0;
}

vtl::task::Task* PathTableModel::getTask() const
{
    if (operationIds.isEmpty())
        return nullptr;
    auto* operation = lookup<vtl::task::Operation>(operationIds.front());
    return operation ? operation->task() : nullptr;
}

// Walks the rows in pre-order. An operation with a path contributes that path's id and is not
// entered; one without a path is searched for nested operations.
std::vector<unsigned> PathTableModel::getPathIds() const
{
    std::vector<unsigned> ids;
    std::function<void(const PathTableItem*)> walk = [&](const PathTableItem* item) {
        for (int i = 0; i < item->childCount(); ++i) {
            const PathTableItem* child = item->child(i);
            if (child->kind() == PathTableItem::Operation) {
                auto* pathOperation = lookup<vtl::task::PathOperation>(child->id());
                if (pathOperation && pathOperation->hasPath()) {
                    ids.push_back(pathOperation->getPathId());
                    continue;
                }
            }
            walk(child);
        }
    };
    walk(rootItem.get());
    return ids;
}

// --- building and finding rows ---

void PathTableModel::build(unsigned id, PathTableItem* parent, int kind, std::optional<int> position)
{
    // Builds the row for id with everything below it, depth first, and attaches it last. No model
    // signals are sent here, so the caller must have begun the insertion. It must also have
    // checked position, because insertChild destroys an item it refuses while built is still used
    // afterwards.
    auto item = std::make_unique<PathTableItem>(id, kind, parent);
    if (kind == PathTableItem::Operation) {
        auto* operation = sdf::SdfManager::Get<vtl::task::Operation>(id);
        if (!operation)
            throw std::logic_error("object " + std::to_string(id) + " is no operation");
        // Appended once per operation row, nested ones included, and ahead of its children;
        // forgetRow takes out one entry per row in return. Membership in this list is how other
        // methods tell that an operation is shown, at whatever depth.
        operationIds.append(id);
        auto* pathOperation = dynamic_cast<vtl::task::PathOperation*>(operation);
        if (pathOperation && pathOperation->hasPath()) {
            for (vtl::task::Instruction* instruction : pathOperation->getPath()->getInstructions())
                build(instruction->getId(), item.get(), PathTableItem::Instruction);
        }
        if (operation->isType(sdf::ObjectType::ProcessOperation) || operation->isType(sdf::ObjectType::CompoundOperation)) {
            for (const unsigned child : operation->getObjChildren())
                build(child, item.get(), PathTableItem::Operation);
        }
    }
    PathTableItem* built = item.get();
    if (position)
        parent->insertChild(*position, std::move(item));
    else
        parent->appendChild(std::move(item));
    // Children were indexed as they were built; the item itself only now.
    const unsigned builtId = built->id();
    liveItems.insert(built);
    // The same id can have several rows, so they are counted; rowIndex keeps just the first one
    // built.
    rowCounts[builtId] += 1;
    if (!rowIndex.contains(builtId))
        rowIndex.insert(builtId, built);
}

// Undoes the bookkeeping of build for one row. Say id 7 has rows A and B, with A indexed:
// forgetting A lowers the count to 1 and drops the index entry, so find has to walk the tree for
// B. Forgetting B as well then removes the count.
void PathTableModel::forgetRow(PathTableItem* item)
{
    const unsigned id = item->id();
    liveItems.remove(item);
    if (item->kind() == PathTableItem::Operation)
        operationIds.removeOne(id);
    int& count = rowCounts[id];
    if (--count <= 0) {
        rowCounts.remove(id);
        rowIndex.remove(id);
    } else if (rowIndex.value(id) == item) {
        rowIndex.remove(id);
    }
}

// Must run while the subtree is still attached, before removeChild frees the items it reads.
void PathTableModel::forgetSubtree(PathTableItem* item)
{
    // An instruction row, the common case, needs no walk.
    if (item->childCount() == 0) {
        forgetRow(item);
        return;
    }
    std::deque<PathTableItem*> queue{item};
    while (!queue.empty()) {
        PathTableItem* next = queue.front();
        queue.pop_front();
        forgetRow(next);
        for (int i = 0; i < next->childCount(); ++i)
            queue.push_back(next->child(i));
    }
}

// Uses the hash only for an id with a single row. A count of 1 without an index entry occurs after
// the indexed one of two rows was removed, and then the walk decides too.
PathTableItem* PathTableModel::find(unsigned id) const
{
    const auto count = rowCounts.constFind(id);
    if (count == rowCounts.constEnd())
        return nullptr;
    if (*count == 1) {
        if (PathTableItem* item = rowIndex.value(id))
            return item;
    }
    // Shown more than once: the first in depth-first pre-order.
    std::function<PathTableItem*(PathTableItem*)> walk = [&](PathTableItem* item) -> PathTableItem* {
        for (int i = 0; i < item->childCount(); ++i) {
            PathTableItem* child = item->child(i);
            if (child->id() == id)
                return child;
            if (PathTableItem* found = walk(child))
                return found;
        }
        return nullptr;
    };
    return walk(rootItem.get());
}

QModelIndex PathTableModel::findIndex(unsigned id) const
{
    return indexOf(find(id));
}

// Called after rows were inserted, moved or removed, because hasFirstRow and hasLastRow can then
// change although the same rows stay selected, for example when a row is added behind the selected
// last one.
void PathTableModel::emitSelectionChanged()
{
    emit selection->selectionChanged();
}

void PathTableModel::removeTopLevelRow(int row)
{
    PathTableItem* item = rootItem->child(row);
    if (!item)
        return;
    beginRemoveRows({}, row, row);
    forgetSubtree(item);
    rootItem->removeChild(row);
    endRemoveRows();
    emit operationsChanged();
}

void PathTableModel::removeRowOf(unsigned id)
{
    PathTableItem* item = find(id);
    if (!item)
        return;
    // Parent and row are taken now because item is gone once removeChild has run. An id without a
    // row was ignored above, so the broker may report objects that this table does not show.
    PathTableItem* parentItem = item->parent();
    const int row = item->row();
    beginRemoveRows(indexOf(parentItem), row, row);
    forgetSubtree(item);
    parentItem->removeChild(row);
    endRemoveRows();
    emitSelectionChanged();
}

// --- editor content ---

void PathTableModel::addOperation()
{
    followTree();
    auto* tree = vtl::gui::TreeSelectionModel::Get();
    if (!tree)
        return;
    for (const unsigned id : tree->getSelectedIds())
        addOperationById(id);
    // The hub's selection has not changed here, so no signal from it will follow; this call
    // selects the rows that were just made for it.
    syncSelectionFromTree();
}

bool PathTableModel::addOperationById(unsigned id)
{
    if (operationIds.contains(id))
        return false;
    auto* operation = lookup<vtl::task::Operation>(id);
    if (!operation)
        return false;
    if (operation->isType(sdf::ObjectType::CompoundOperation) || operation->isType(sdf::ObjectType::ProcessOperation)) {
        // Children shown as rows of their own give way to the parent that will contain them. With
        // top-level rows 7 and 9, adding 5 with child 7 removes row 7; rowCount is then 1 and 5
        // goes in at row 1, behind 9. The count must therefore be taken after this loop.
        for (const unsigned child : operation->getObjChildren()) {
            if (PathTableItem* row = rootItem->findChild(child))
                removeTopLevelRow(row->row());
        }
    }
    const int row = rowCount();
    beginInsertRows({}, row, row);
    build(id, rootItem.get(), PathTableItem::Operation);
    endInsertRows();
    emit operationsChanged();
    return true;
}

void PathTableModel::removeOperation()
{
    QModelIndexList rows = selection->selectedRows();
    // Highest row first, so that the top-level rows still to be removed keep their numbers: with 1
    // and 3 selected, removing 1 first would turn 3 into 2.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() > b.row(); });
    for (const QModelIndex& row : rows) {
        if (!row.parent().isValid())
            removeTopLevelRow(row.row());
    }
}

void PathTableModel::clear()
{
    if (rootItem->childCount() == 0)
        return;
    beginRemoveRows({}, 0, rootItem->childCount() - 1);
    rootItem->clearChildren();
    // Clears the lookups in one go instead of calling forgetSubtree for each row. It happens
    // before endRemoveRows, so that itemOf no longer accepts the freed items when views react.
    rowIndex.clear();
    rowCounts.clear();
    liveItems.clear();
    endRemoveRows();
    operationIds.clear();
    emit operationsChanged();
}

// One unsuitable object rejects the whole selection, while ids already shown or no longer
// registered are passed over; at least one new operation must remain. With taskId 0, as for an
// empty table, no task is compared.
bool PathTableModel::isAddable() const
{
    followTree();
    auto* tree = vtl::gui::TreeSelectionModel::Get();
    if (!tree)
        return false;
    const std::vector<unsigned> ids = tree->getSelectedIds();
    if (ids.empty())
        return false;
    const unsigned taskId = getTaskId();
    bool found = false;
    for (const unsigned id : ids) {
        if (operationIds.contains(id) || !sdf::SdfManager::Exists(id))
            continue;
        auto* operation = sdf::SdfManager::Get<vtl::task::Operation>(id);
        if (!operation)
            return false;
        if (taskId != 0 && operation->taskId() != taskId)
            return false;
        found = true;
    }
    return found;
}

// --- broker reactions ---

void PathTableModel::onInstructionRemoved(unsigned instructionId)
{
    removeRowOf(instructionId);
}

void PathTableModel::onInstructionAdded(const vtl::task::Instruction* instruction, const vtl::task::Path* path,
                                        unsigned index)
{
    if (!instruction || !path)
        return;
    PathTableItem* operationRow = find(path->getOperationId());
    // index may equal the child count, which appends: with 3 rows, 3 is accepted and 4 is ignored.
    // The row of the path's operation serves as parent, as paths have no row of their own.
    if (!operationRow || int(index) > operationRow->childCount())
        return;
    beginInsertRows(indexOf(operationRow), int(index), int(index));
    build(instruction->getId(), operationRow, PathTableItem::Instruction, int(index));
    endInsertRows();
    emitSelectionChanged();
}

void PathTableModel::onObjectIndexChanged(unsigned objectId, unsigned oldIndex, unsigned dstIndex)
{
    PathTableItem* item = find(objectId);
    // Top-level rows keep the order they were added in: the broker's
    // positions are those of the object parent, not of the table.
    if (!item || item->parent() == rootItem.get() || oldIndex == dstIndex)
        return;
    PathTableItem* parentItem = item->parent();
    const int count = parentItem->childCount();
    if (int(oldIndex) >= count || int(dstIndex) >= count)
        return;
    const QModelIndex parentIndex = indexOf(parentItem);
    // Qt counts the destination before the row is taken out, moveChild after it. Moving row 1 to 3
    // in A B C D gives Qt 4, the gap behind D, and moveChild 3; both end in A C D B. Upwards the
    // two numbers agree.
    const int destination = oldIndex < dstIndex ? int(dstIndex) + 1 : int(dstIndex);
    if (!beginMoveRows(parentIndex, int(oldIndex), int(oldIndex), parentIndex, destination))
        return;
    parentItem->moveChild(int(oldIndex), int(dstIndex));
    endMoveRows();
    emitSelectionChanged();
    if (auto* instruction = lookup<vtl::task::Instruction>(objectId)) {
        if (auto* scene = vtl::visual::Scene::Get())
            scene->updatePath(instruction->getPathId());
    }
}

void PathTableModel::onInstructionChanged(unsigned instructionId)
{
    const QModelIndex first = findIndex(instructionId);
    if (!first.isValid())
        return;
    emit dataChanged(first, first.siblingAtColumn(columnCount() - 1), {});
}

void PathTableModel::onOperationRemoved(unsigned operationId)
{
    removeRowOf(operationId);
    emit operationsChanged();
}

void PathTableModel::insertOperationUnderParent(vtl::task::Operation* operation)
{
    PathTableItem* parentRow = find(operation->parentId());
    if (!parentRow)
        return;
    const int position = int(operation->getIndex());
    if (position < 0 || position > parentRow->childCount())
        return;
    beginInsertRows(indexOf(parentRow), position, position);
    build(operation->getId(), parentRow, PathTableItem::Operation, position);
    endInsertRows();
}

// An operation without a parent gets no row here; it enters the table through addOperationById.
// One whose parent is not shown is dropped by insertOperationUnderParent.
void PathTableModel::onOperationAdded(vtl::task::Operation* operation)
{
    if (operation && operation->hasParent())
        insertOperationUnderParent(operation);
}

// A move is handled as removal plus insertion, since the two parents need not both be shown. If
// the new parent has no row, the operation leaves the table; if it was not shown before, it
// appears under the new one.
void PathTableModel::onGenericOperationMoved(unsigned operationId, unsigned currentParentId)
{
    if (operationIds.contains(operationId))
        removeRowOf(operationId);
    if (operationIds.contains(currentParentId)) {
        if (auto* operation = lookup<vtl::task::Operation>(operationId))
            insertOperationUnderParent(operation);
    }
}

// --- selection ---

void PathTableModel::syncSelectionFromTree()
{
    // Rebuilds the selection from nothing, so rows selected only locally are lost. Ids and types
    // are read pairwise, hence the loop stops at the shorter list.
    selection->clear();
    auto* tree = vtl::gui::TreeSelectionModel::Get();
    if (!tree)
        return;
    const std::vector<unsigned> ids = tree->getSelectedIds();
    const std::vector<vtl::gui::TreeItemType> types = tree->getSelectedTypes();
    for (std::size_t i = 0; i < types.size() && i < ids.size(); ++i) {
        if (!showsSelectedRow(types[i]))
            continue;
        const QModelIndex row = findIndex(ids[i]);
        if (row.isValid())
            selection->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// While the station tree is the active one, the request goes to the hub alone and the rows are
// left to syncSelectionFromTree, so the two selections do not drift apart. In other cases the
// table selects for itself, whole rows at a time.
void PathTableModel::select(const QModelIndex& index, QItemSelectionModel::SelectionFlags flag)
{
    if (!index.isValid())
        return;
    auto* tree = vtl::gui::TreeSelectionModel::Get();
    if (tree && vtl::gui::gStationDataModel
        && tree->getActiveTreeModel() == static_cast<vtl::gui::TreeModel*>(vtl::gui::gStationDataModel)) {
        tree->selectById(index.data(IdRole).toUInt(), vtl::gui::gStationDataModel,
                        QItemSelectionModel::SelectionFlag(int(flag)));
        return;
    }
    selection->select(index, flag | QItemSelectionModel::Rows);
}

// Chooses between hub and local selection by the same condition as select, so the two must be
// changed together.
void PathTableModel::clearSelection()
{
    auto* tree = vtl::gui::TreeSelectionModel::Get();
    if (tree && vtl::gui::gStationDataModel
        && tree->getActiveTreeModel() == static_cast<vtl::gui::TreeModel*>(vtl::gui::gStationDataModel)) {
        tree->clearSelection();
        return;
    }
    selection->clear();
}

// --- edits ---

void PathTableModel::setCellListIndex(const QModelIndex& cellIndex, const QVariant& value)
{
    if (!cellIndex.isValid() || !itemOf(cellIndex) || itemOf(cellIndex)->kind() != PathTableItem::Instruction)
        return;
    const unsigned id = itemOf(cellIndex)->id();
    const ColumnType column = headerTypes.value(cellIndex.column(), ColumnType::PathAndLocations);
    const char* argument = column == ColumnType::Zone    ? "zone"
                         : column == ColumnType::Speed   ? "speed"
                         : column == ColumnType::Tool    ? "tool"
                                                         : nullptr;
    if (argument) {
        vtl::PluginSpec* spec = vtl::PluginManager::Spec(QStringLiteral("TaskData"));
        QObject* taskData = spec ? spec->plugin() : nullptr;
        if (!taskData)
            throw std::logic_error("the TaskData plug-in is not loaded");
        // The method is found by name at run time: the name and the spelled-out argument types
        // must match what the plug-in declares, and the compiler checks neither.
        QMetaObject::invokeMethod(taskData, "setInstructionArgumentValue", Qt::AutoConnection, Q_ARG(uint, id),
                                  Q_ARG(std::string, std::string(argument)), Q_ARG(QString, value.toString()));
        return;
    }
    if (column == ColumnType::Motion) {
        auto* instruction = lookup<vtl::task::Instruction>(id);
        if (instruction && sdf::ObjectType(value.toInt()) != instruction->getType())
            vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.modifyInstType"), {id, value.toUInt()});
    }
}

// Handles the first selected cell only. newIndex works out the target position, and an empty
// result means there is nothing to do. The rows stay put here; they move in onObjectIndexChanged.
void PathTableModel::moveSelectedTo(
    const std::function<std::optional<unsigned>(unsigned id, PathTableItem* item)>& newIndex)
{
    const QModelIndexList cells = selection->selectedIndexes();
    if (cells.isEmpty() || !cells.front().isValid())
        return;
    PathTableItem* item = itemOf(cells.front());
    if (!item)
        return;
    const unsigned id = item->id();
    if (!sdf::SdfManager::Exists(id))
        return;
    if (const auto index = newIndex(id, item))
        vtl::CommandManager::inst()->pushInternal(new MoveObjectCommand(id, *index));
}

namespace {

// Asks the object's container and not the table: top-level rows stand in the order they were
// added, so their row number says nothing about that position.
std::optional<unsigned> currentIndexOf(unsigned id)
{
    sdf::SdfObject* object = sdf::SdfManager::Get(id);
    sdf::SdfContainer* parent = object ? object->objectParent() : nullptr;
    if (!parent)
        return std::nullopt;
    return unsigned(parent->getChildIndex(id));
}

}  // namespace

void PathTableModel::moveUp()
{
    moveSelectedTo([](unsigned id, PathTableItem*) -> std::optional<unsigned> {
        const auto index = currentIndexOf(id);
        // Index 0 is tested first because subtracting from an unsigned zero would wrap around to
        // the largest value.
        return index && *index > 0 ? std::optional<unsigned>(*index - 1) : std::nullopt;
    });
}

void PathTableModel::moveDown()
{
    moveSelectedTo([](unsigned id, PathTableItem* item) -> std::optional<unsigned> {
        const auto index = currentIndexOf(id);
        // With 4 siblings, index 2 becomes 3, while 3 has no place below it and gives no move.
        return index && int(*index) + 1 < item->parent()->childCount() ? std::optional<unsigned>(*index + 1)
                                                                       : std::nullopt;
    });
}

void PathTableModel::moveToTop()
{
    moveSelectedTo([](unsigned, PathTableItem*) -> std::optional<unsigned> { return 0u; });
}

void PathTableModel::moveToBottom()
{
    moveSelectedTo([](unsigned, PathTableItem* item) -> std::optional<unsigned> {
        const int count = item->parent()->childCount();
        return count > 0 ? std::optional<unsigned>(unsigned(count - 1)) : std::nullopt;
    });
}

bool PathTableModel::canSelectedConvertToMoveC() const
{
    const QModelIndexList rows = selection->selectedRows();
    if (rows.size() != 2 || std::abs(rows[0].row() - rows[1].row()) != 1)
        return false;
    // The conversion takes neighbours in one path.
    if (rows[0].parent() != rows[1].parent())
        return false;
    if (!itemOf(rows[0]) || !itemOf(rows[1]))
        return false;
    auto* first = lookup<vtl::task::MoveInst>(itemOf(rows[0])->id());
    auto* second = lookup<vtl::task::MoveInst>(itemOf(rows[1])->id());
    if (!first || !second || !second->isMoveInst())
        return false;
    if (!first->isType(sdf::ObjectType::MoveL) && !first->isType(sdf::ObjectType::MoveJ))
        return false;
    if (first->getWObjItemId() != second->getWObjItemId() || first->getToolItemId() != second->getToolItemId())
        return false;
    // A circle is set by three points, and the first of them is the target of the preceding move.
    // An empty optional and a null pointer both mean there is no such move; the pair is then
    // accepted without the geometry test.
    const std::optional<vtl::task::MoveInst*> previous = first->getPrevMoveInstruction();
    if (!previous || !*previous)
        return true;
    vtl::task::DataItem* targets[] = {(*previous)->getTargetItem(), first->getTargetItem(), second->getTargetItem()};
    if (!targets[0] || !targets[1] || !targets[2])
        return false;
    return !collinear(targets[0]->getPose().pos, targets[1]->getPose().pos, targets[2]->getPose().pos);
}

void PathTableModel::convertSelectedToMoveC()
{
    std::vector<std::uint32_t> ids;
    for (const QModelIndex& row : selection->selectedRows())
        if (const PathTableItem* item = itemOf(row))
            ids.push_back(item->id());
    try {
        // Refusal gets however many ids are selected and returns the text for the user, or an
        // empty one if the conversion may go ahead. The reads of ids[0] and ids[1] below depend on
        // it to turn away a selection of fewer than two.
        if (const QString refusal = ConvertToMoveCCommand::Refusal(ids); !refusal.isEmpty()) {
            ReportFailure(refusal);
            return;
        }
        vtl::CommandManager::inst()->pushInternal(new ConvertToMoveCCommand(ids[0], ids[1]));
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string("Path table: converting to a circular move failed: ") + error.what());
        ReportFailure(tr("The moves could not be converted to a circular move."));
    }
}

void PathTableModel::updateHeader()
{
    // A changed column list makes existing indexes meaningless, hence the full reset, although the
    // rows themselves stay. The reset also empties the selection model, so it is filled again
    // afterwards.
    beginResetModel();
    headerTypes = QList<ColumnType>{ColumnType::PathAndLocations} + shownColumns->columns();
    endResetModel();
    syncSelectionFromTree();
}

// The texts are looked up in the translation context of PathTableModel, although the function
// belongs to PathColumn. A type without a case gets an empty header.
QString PathColumn::HeaderText(Type type)
{
    switch (type) {
    case Type::PathAndLocations:
        return PathTableModel::tr("Operations");
    case Type::Motion:
        return PathTableModel::tr("Motion Type");
    case Type::Zone:
        return PathTableModel::tr("Zone");
    case Type::Speed:
        return PathTableModel::tr("Speed");
    case Type::Tool:
        return PathTableModel::tr("Tool");
    }
    return {};
}

}  // namespace plugin::process

#include "moc_PathTableModel.cpp"
