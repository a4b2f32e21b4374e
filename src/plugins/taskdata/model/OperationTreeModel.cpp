/*
 * Presents an operation and the targets below it as a Qt item tree with a reachability status per
 * item. setRootOperation collects the target lists and registers ids in the status map; the item
 * methods read both, and reachability reports update the map. Choosing a target asks the
 * controller to jump there, and a failed jump shows a copy of the tool at the target instead.
 * Model indexes and target lists hold raw object pointers, so the objects must stay alive until
 * the root is set again.
 */
#include "plugins/taskdata/model/OperationTreeModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "controller/ControllerInterface.h"
#include "layout/Attachment.h"
#include "layout/AttachmentManager.h"
#include "physics/World.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Task.h"
#include "visual/Scene.h"

namespace plugin::taskdata {

namespace {

constexpr int kOperationIdRole = Qt::UserRole + 1;
constexpr int StatusRole = Qt::UserRole + 2;

sdf::SdfObject* lookup(uint id)
{
    // Id 0 stands for no object, and the existence test comes before the access, so callers can
    // chain lookups and test the result for null.
    return id != 0 && sdf::SdfManager::Exists(id) ? sdf::SdfManager::Get<sdf::SdfObject>(id) : nullptr;
}

// The move of a robot or joint target; 0 for other objects.
uint instructionIdOf(const sdf::SdfObject* object)
{
    if (auto* target = dynamic_cast<const vtl::task::RobTargetDataItem*>(object))
        return target->getInstructionId();
    if (auto* target = dynamic_cast<const vtl::task::JointTargetDataItem*>(object))
        return target->getInstructionId();
    return 0;
}

// The operation whose path holds the target's move.
vtl::task::Operation* operationOfTarget(const sdf::SdfObject* target)
{
    // Climbs from target to move to path to operation; a missing link anywhere gives null.
    auto* instruction = lookup(instructionIdOf(target));
    auto* path = instruction ? lookup(instruction->getObjParentId()) : nullptr;
    return path ? dynamic_cast<vtl::task::Operation*>(lookup(path->getObjParentId())) : nullptr;
}

// Keeps the order of the object's children, on which rows and flatRow depend, and skips children
// that are not operations.
std::vector<vtl::task::Operation*> childOperations(const vtl::task::Operation& operation)
{
    std::vector<vtl::task::Operation*> children;
    for (const unsigned id : operation.getObjChildren()) {
        if (auto* child = dynamic_cast<vtl::task::Operation*>(lookup(id)))
            children.push_back(child);
    }
    return children;
}

// A process operation with its own path lists that path's targets; one
// without lists its sub-operations.
bool listsTargets(vtl::task::Operation* operation)
{
    // The cast without a check relies on ProcessOperation being derived from PathOperation.
    if (dynamic_cast<vtl::task::ProcessOperation*>(operation))
        return static_cast<vtl::task::PathOperation*>(operation)->hasPath();
    // A plain path operation lists targets even when it has no path yet; its list is then empty.
    return dynamic_cast<vtl::task::PathOperation*>(operation) != nullptr;
}

void selectInStationTree(uint id)
{
    auto* selection = vtl::gui::TreeSelectionModel::Get();
    auto* tree = vtl::gui::StationDataModel::Get();
    if (selection && tree)
        selection->selectById(id, tree, QItemSelectionModel::ClearAndSelect);
}

}  // namespace

OperationTreeModel::OperationTreeModel(QObject* parent)
    : QAbstractItemModel(parent), m_roles{{Qt::DisplayRole, "display"}, {kOperationIdRole, "id"}, {StatusRole, "status"}}
{
    connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::reachabilityChanged, this,
            [this](uint id, std::string status) { onReachabilityChanged(id, status); });
    // Jumps are answered from the motion thread: queued to this thread.
    connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::jumpToTargetSucceeded, this,
            [] {
                // With this model as the context object, Qt drops the connection when the model is
                // destroyed.
                if (auto* scene = vtl::visual::Scene::Get())
                    scene->hideCopiedVisual();
            });
    connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::jumpToTargetFailed, this,
            &OperationTreeModel::showToolGhost);
}

OperationTreeModel::~OperationTreeModel()
{
    // The copied visual lives in the scene and would otherwise remain visible after the model is
    // gone.
    if (auto* scene = vtl::visual::Scene::Get())
        scene->deleteCopiedVisual();
}

// Works out where the attached tool would stand if the robot were at the target of the move. It
// finds the wrist pose from the target and then appends the tool's own pose relative to the wrist.
// Nothing is returned when the move, its task or an attachment is missing.
std::optional<OperationTreeModel::Ghost> OperationTreeModel::toolGhost(uint instructionId)
{
    auto* move = dynamic_cast<vtl::task::MoveInst*>(lookup(instructionId));
    auto* task = move ? dynamic_cast<vtl::task::Task*>(lookup(move->getTaskId())) : nullptr;
    if (!task)
        return std::nullopt;
    const auto attachments = vtl::layout::AttachmentManager::inst()->getAttachmentsByTarget(task->getWristId());
    if (attachments.empty())
        return std::nullopt;
    // With several attachments, the first one is shown.
    const uint source = attachments.front()->getSourceId();
    const auto attached = sdf::GetPose(source);
    const auto target = vtl::physics::GetWorldPose(move->getTargetItemId());
    // The world pose of a joint target is taken as the wrist pose itself, so no tool frame is
    // removed.
    if (dynamic_cast<vtl::task::JointTargetDataItem*>(move->getTargetItem()))
        return Ghost{source, target * attached};
    const vtl::rob::ToolData tool = move->getToolData();
    // The target is where the tool tip stands, so the tool frame is undone to get back to the
    // wrist. Without rotation, a tip at z 500 and a tool frame of z 100 put the wrist at z 400.
    if (tool.robhold)
        return Ghost{source, target * tool.tframe.inverse() * attached};
    // A stationary tool: the robot holds the work object, so the wrist
    // stands where the work object's frames meet the tool.
    const vtl::rob::WObjData wobj = move->getWObjData();
    // If the robot holds neither the tool nor the work object, no wrist pose follows from the
    // target.
    if (!wobj.robhold)
        return std::nullopt;
    const auto toolWorld = vtl::physics::GetWorldPose(move->getToolItemId());
    const auto inWobj = wobj.uframe * sdf::GetPose(move->getTargetItemId());
    // The target on the held work object must meet the tool: wrist * inWobj = toolWorld, hence
    // wrist = toolWorld * inWobj.inverse().
    return Ghost{source, toolWorld * inWobj.inverse() * attached};
}

void OperationTreeModel::showToolGhost()
{
    // The failure handler works from the instruction that selectedItem stored last; without one
    // there is nothing to show.
    if (m_selectedInstructionId == 0)
        return;
    try {
        auto* scene = vtl::visual::Scene::Get();
        if (const auto ghost = toolGhost(m_selectedInstructionId); ghost && scene)
            scene->showCopiedVisual(ghost->sourceId, vtl::rob::PoseTemplate<float>(ghost->pose));
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string("Showing the tool at the target failed: ") + error.what());
    }
}

// Null means that the object does not list targets and its children must come from childrenOf; an
// empty list means that it does but none were collected.
const std::vector<vtl::task::DataItem*>* OperationTreeModel::targetListOf(sdf::SdfObject* object) const
{
    auto* operation = dynamic_cast<vtl::task::Operation*>(object);
    if (!operation || !listsTargets(operation))
        return nullptr;
    // Static, so that the returned address stays valid after the call.
    static const std::vector<vtl::task::DataItem*> none;
    const auto it = m_targetLists.find(operation->getId());
    return it != m_targetLists.end() ? &it->second : &none;
}

std::vector<sdf::SdfObject*> OperationTreeModel::childrenOf(sdf::SdfObject* object) const
{
    std::vector<sdf::SdfObject*> children;
    auto* operation = dynamic_cast<vtl::task::Operation*>(object);
    if (!operation)
        return children;
    // Uses the same test as targetListOf, so both agree on whether an operation shows targets or
    // sub-operations.
    if (listsTargets(operation)) {
        const auto it = m_targetLists.find(operation->getId());
        if (it != m_targetLists.end())
            children.assign(it->second.begin(), it->second.end());
    } else if (dynamic_cast<vtl::task::ProcessOperation*>(operation) ||
               dynamic_cast<vtl::task::CompoundOperation*>(operation)) {
        for (auto* child : childOperations(*operation))
            children.push_back(child);
    }
    return children;
}

QModelIndex OperationTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // Checks row and column against rowCount and columnCount, which also rejects everything while
    // there is no root.
    if (!hasIndex(row, column, parent))
        return {};
    // The index stores an untyped pointer that is read back as SdfObject. The cast to that base
    // must come first, because a derived pointer may hold a different address.
    if (!parent.isValid())
        return createIndex(row, column, static_cast<sdf::SdfObject*>(m_root));
    auto* object = static_cast<sdf::SdfObject*>(parent.internalPointer());
    // A target list is read in place: views ask for its rows one by one.
    if (const auto* list = targetListOf(object))
        return row < int(list->size()) ? createIndex(row, column, static_cast<sdf::SdfObject*>((*list)[row]))
                                       : QModelIndex();
    const auto children = childrenOf(object);
    return row < int(children.size()) ? createIndex(row, column, children[row]) : QModelIndex();
}

QModelIndex OperationTreeModel::parent(const QModelIndex& child) const
{
    auto* object = child.isValid() ? static_cast<sdf::SdfObject*>(child.internalPointer()) : nullptr;
    // The root operation is the top item, even if it has a parent operation in the station.
    if (!object || object == m_root)
        return {};
    vtl::task::Operation* parentOperation = nullptr;
    // A target hangs below the operation that owns its move's path, not below its own object
    // parent.
    if (instructionIdOf(object) != 0)
        parentOperation = operationOfTarget(object);
    else if (dynamic_cast<vtl::task::Operation*>(object))
        parentOperation = dynamic_cast<vtl::task::Operation*>(lookup(object->getObjParentId()));
    if (!parentOperation)
        return {};
    // The row has to equal the parent's position in childrenOf, or a view would see two different
    // indexes for one item.
    const int row = parentOperation == m_root ? 0 : int(parentOperation->getIndex());
    return createIndex(row, 0, static_cast<sdf::SdfObject*>(parentOperation));
}

int OperationTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!m_root)
        return 0;
    // The invisible top level has one row, the root operation.
    if (!parent.isValid())
        return 1;
    auto* object = static_cast<sdf::SdfObject*>(parent.internalPointer());
    if (const auto* list = targetListOf(object))
        return int(list->size());
    return int(childrenOf(object).size());
}

int OperationTreeModel::columnCount(const QModelIndex&) const
{
    return m_root ? 1 : 0;
}

QVariant OperationTreeModel::data(const QModelIndex& index, int role) const
{
    auto* object = index.isValid() ? static_cast<sdf::SdfObject*>(index.internalPointer()) : nullptr;
    if (!object)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(object->getDisplayString());
    case kOperationIdRole:
        return object->getId();
    case StatusRole: {
        const auto it = m_reachabilityMap.find(object->getId());
        // Objects that were never registered read as Unknown.
        return QVariant::fromValue(it == m_reachabilityMap.end() ? Reachability::Unknown : it->second);
    }
    default:
        return {};
    }
}

void OperationTreeModel::setSelectedRow(int row)
{
    // An unchanged row sends no signal, so a view that writes the value back does not start a
    // loop.
    if (m_selectedRow == row)
        return;
    m_selectedRow = row;
    emit selectedRowChanged();
}

QString OperationTreeModel::getStatusColor(Reachability status) const
{
    switch (status) {
    case Reachability::Reachable:
        return QStringLiteral("springgreen");
    case Reachability::Unreachable:
        return QStringLiteral("red");
    case Reachability::NoConf:
        return QStringLiteral("yellow");
    default:
        return QStringLiteral("white");
    }
}

void OperationTreeModel::add(uint id)
{
    // try_emplace leaves an existing entry alone, so a status survives when the tree is rebuilt
    // with the same objects.
    m_reachabilityMap.try_emplace(id, Reachability::Unknown);
}

// Registers an operation and its targets and stores the target list in path order, which becomes
// the row order.
void OperationTreeModel::collect(vtl::task::Operation* operation)
{
    add(operation->getId());
    std::vector<vtl::task::DataItem*> targets;
    auto* pathOperation = dynamic_cast<vtl::task::PathOperation*>(operation);
    if (pathOperation && pathOperation->hasPath()) {
        // Action instructions have no target; a circular move lists its
        // circle point before its target.
        for (auto* instruction : pathOperation->getPath()->getInstructions()) {
            auto* move = dynamic_cast<vtl::task::MoveInst*>(instruction);
            if (!move)
                continue;
            if (move->hasCircleTarget())
                targets.push_back(move->getCircleItem());
            targets.push_back(move->getTargetItem());
        }
    }
    // Must run before the list is moved into the map, which leaves it without its contents.
    for (auto* target : targets)
        add(target->getId());
    // Stored even when empty, so a collected operation always has an entry.
    m_targetLists[operation->getId()] = std::move(targets);
}

void OperationTreeModel::setRootOperation(vtl::task::Operation* root)
{
    // The old indexes carry pointers into the previous tree, so views must drop them; the reset
    // has to enclose every change to the root and the lists.
    beginResetModel();
    m_root = root;
    // The lists are rebuilt, while the status map is kept with its earlier results.
    m_targetLists.clear();
    if (auto* compound = dynamic_cast<vtl::task::CompoundOperation*>(root)) {
        add(compound->getId());
        for (auto* child : childOperations(*compound)) {
            if (dynamic_cast<vtl::task::ProcessOperation*>(child)) {
                add(child->getId());
                // A process operation inside a compound has its own sub-operations, so the targets
                // are collected one level deeper.
                for (auto* grandChild : childOperations(*child))
                    collect(grandChild);
            } else {
                collect(child);
            }
        }
    } else if (dynamic_cast<vtl::task::ProcessOperation*>(root)) {
        add(root->getId());
        // Covers a process operation with its own path; without one this stores an empty list, and
        // the targets come from the children below.
        collect(root);
        for (auto* child : childOperations(*root))
            collect(child);
    } else if (root) {
        collect(root);
    }
    endResetModel();
}

void OperationTreeModel::resetStatuses()
{
    for (auto& [id, status] : m_reachabilityMap)
        status = Reachability::Unknown;
    // -1 means no selected row. The signal follows even if the row was -1 already, unlike in
    // setSelectedRow.
    m_selectedRow = -1;
    emit selectedRowChanged();
    refreshStatuses();
}

void OperationTreeModel::refreshStatuses()
{
    if (m_root)
        refresh({});
}

void OperationTreeModel::refresh(const QModelIndex& parent)
{
    for (int row = 0; row < rowCount(parent); ++row) {
        const QModelIndex child = index(row, 0, parent);
        if (!child.isValid())
            continue;
        // Announces the status role alone, item by item; a model reset would make views forget
        // which branches are open.
        emit dataChanged(child, child, {StatusRole});
        refresh(child);
    }
}

void OperationTreeModel::onReachabilityChanged(uint id, const std::string& text)
{
    const auto it = m_reachabilityMap.find(id);
    // Reports arrive for targets outside this tree too; those are ignored.
    if (it == m_reachabilityMap.end())
        return;
    const Reachability status = text == "Reachable"     ? Reachability::Reachable
                                : text == "Unreachable" ? Reachability::Unreachable
                                : text == "NoConf"      ? Reachability::NoConf
                                                        : Reachability::Unknown;
    // A repeated status ends here, so a target that keeps failing does not take the selection
    // again.
    if (it->second == status)
        return;
    // Changes the map alone; dataChanged for the new status is sent by refreshStatuses.
    it->second = status;
    if (status == Reachability::Unreachable || status == Reachability::NoConf)
        selectTargetRow(id);
    // Enclosing operations show the status reported last below them.
    vtl::task::Operation* operation = operationOfTarget(lookup(id));
    // Climbs at most three operations, enough for path, process and compound operation. For an id
    // that is not a target the start is null and nothing is climbed.
    for (int level = 0; operation && level < 3; ++level) {
        const auto entry = m_reachabilityMap.find(operation->getId());
        if (entry != m_reachabilityMap.end())
            entry->second = status;
        operation = dynamic_cast<vtl::task::Operation*>(lookup(operation->parentId()));
    }
}

// Counts rows from top to bottom as if every branch were open. The counter is shared through the
// recursion and starts at -1, so the root is row 0. If its first path operation is row 1 with
// targets in rows 2 and 3, the next operation is row 4 and its first target row 5. Operations are
// counted but never matched; -1 means not found.
int OperationTreeModel::flatRow(vtl::task::Operation* operation, uint id, int& counter) const
{
    ++counter;
    if (listsTargets(operation)) {
        const auto it = m_targetLists.find(operation->getId());
        if (it == m_targetLists.end())
            return -1;
        for (auto* target : it->second) {
            ++counter;
            if (target->getId() == id)
                return counter;
        }
        return -1;
    }
    if (!dynamic_cast<vtl::task::ProcessOperation*>(operation) && !dynamic_cast<vtl::task::CompoundOperation*>(operation))
        return -1;
    for (auto* child : childOperations(*operation)) {
        const int row = flatRow(child, id, counter);
        if (row >= 0)
            return row;
    }
    return -1;
}

void OperationTreeModel::selectTargetRow(uint id)
{
    if (!m_root)
        return;
    int counter = -1;
    // Written directly, so the signal also goes out for an unchanged row. A target that is not in
    // the tree leaves -1.
    m_selectedRow = flatRow(m_root, id, counter);
    emit selectedRowChanged();
    emit selectedTargetChanged(id);
    // The station tree selects the move that owns the target, not the target.
    selectInStationTree(instructionIdOf(lookup(id)));
}

void OperationTreeModel::selectedItem(uint id)
{
    try {
        auto* object = lookup(id);
        // Operations and other objects are just selected; only data items can lead to a jump.
        if (!dynamic_cast<vtl::task::DataItem*>(object)) {
            selectInStationTree(id);
            return;
        }
        const uint instructionId = instructionIdOf(object);
        if (instructionId != 0) {
            // Stored before the jump is requested, because a failed jump is answered later and
            // showToolGhost then reads this id.
            m_selectedInstructionId = instructionId;
            auto* move = dynamic_cast<vtl::task::MoveInst*>(lookup(instructionId));
            auto* task = move ? dynamic_cast<vtl::task::Task*>(lookup(move->getTaskId())) : nullptr;
            auto* controller = task ? task->getController() : nullptr;
            // Without a controller no jump is made, but the move is still selected below.
            if (controller) {
                if (auto* target = dynamic_cast<vtl::task::RobTargetDataItem*>(object))
                    controller->jumpToTarget(task->getId(), target->getValue<vtl::rob::RobTarget>(), instructionId,
                                             move->getWObjData(), move->getToolData());
                else if (auto* joint = dynamic_cast<vtl::task::JointTargetDataItem*>(object))
                    controller->jumpToJointTarget(task->getId(), joint->getJointTargetA(), instructionId);
            }
        }
        selectInStationTree(instructionId);
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string("Jump to target failed: ") + error.what());
    }
}

}  // namespace plugin::taskdata

#include "moc_OperationTreeModel.cpp"
