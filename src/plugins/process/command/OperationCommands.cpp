/*
 * Deletes and creates operations of a task as undoable commands. Deleting clones the elements of
 * the operation, its descendants and their paths at construction, and undo builds fresh objects
 * from those clones. Creating goes through OperationDraft, which prepares a detached element under
 * a reserved id; add attaches it and builds the operation, and remove takes both away again. Views
 * and listeners are told through the scene and the signal broker.
 */
#include "plugins/process/command/OperationCommands.h"

#include "plugins/process/Lookup.h"

#include "broker/SignalBroker.h"
#include "esys/MethodAction.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/StationElement.h"
#include "task/Task.h"
#include "visual/Scene.h"

#include <QString>
#include <QVariant>

#include <stdexcept>

namespace plugin::process {

namespace {


// Appends the element and builds the operation; on failure the element
// leaves again.
vtl::task::Operation* createOperationFrom(const std::shared_ptr<sdf::Element>& holder, const std::shared_ptr<sdf::Element>& element)
{
    holder->append(element);
    try {
        return vtl::task::Operation::Create(element);
    } catch (...) {
        element->removeFromParent();
        throw;
    }
}

// Only compound and process operations can hold others; another kind throws before the caller
// attaches anything to it.
vtl::task::Operation* requireParent(unsigned parentId)
{
    vtl::task::Operation* parent = Lookup<vtl::task::Operation>(parentId, "operation");
    if (!parent->isType(sdf::ObjectType::CompoundOperation) && !parent->isType(sdf::ObjectType::ProcessOperation))
        throw std::logic_error("operation " + std::to_string(parentId) + " cannot hold operations");
    return parent;
}

}  // namespace

DeleteOperationCommand::DeleteOperationCommand(QObject* receiver)
    : DeleteOperationCommand(vtl::MethodAction::GetArgs(receiver, 0).toUInt())
{
}

DeleteOperationCommand::DeleteOperationCommand(unsigned operationId) : m_operationId(operationId)
{
    // Everything undo needs is copied now, while the operation still exists. An operation without
    // a parent leaves m_index as it is, and undo then does not use it.
    vtl::task::Operation* operation = Lookup<vtl::task::Operation>(operationId, "operation");
    if (operation->hasParent())
        m_index = operation->getIndex();
    m_taskId = operation->taskId();
    m_element = operation->getElement()->clone();
    collect(*operation);
}

// Gathers the path of this operation, if it has one, and then descends into its children, so
// nested operations are covered at any depth.
void DeleteOperationCommand::collect(vtl::task::Operation& operation)
{
    if (auto* owner = dynamic_cast<vtl::task::PathOperation*>(&operation); owner && owner->hasPath()) {
        vtl::task::Path* path = owner->getPath();
        KeptPath kept;
        kept.ownerId = path->getOperationId();
        kept.taskId = path->getTaskId();
        // The targets are kept apart from the path's element, as undo has to create them as data
        // items of the task.
        for (vtl::task::MoveInst* move : path->getMoveInstructions()) {
            if (move->hasCircleTarget())
                kept.items.push_back(move->getCircleItem()->getElement()->clone());
            kept.items.push_back(move->getTargetItem()->getElement()->clone());
        }
        kept.element = path->getElement()->clone();
        m_paths.push_back(std::move(kept));
    }
    if (operation.isType(sdf::ObjectType::CompoundOperation) || operation.isType(sdf::ObjectType::ProcessOperation)) {
        for (const unsigned childId : operation.getObjChildren()) {
            vtl::task::Operation* child = Lookup<vtl::task::Operation>(childId, "operation");
            m_children.push_back(child->getElement()->clone());
            collect(*child);
        }
    }
}

void DeleteOperationCommand::redo()
{
    // Visuals are removed while the paths still exist. The ids come from the cloned elements,
    // which keep the ids of the originals.
    if (auto* scene = vtl::visual::Scene::Get()) {
        for (const KeptPath& path : m_paths)
            scene->removePathVisual(path.element->getId());
    }
    vtl::task::RemoveOperation(m_operationId);
    vtl::broker::SignalBroker::operationRemoved(m_operationId);
}

void DeleteOperationCommand::undo()
{
    // An operation that belongs to no task has its element under the station element instead.
    const auto holder =
        m_taskId != 0 ? Lookup<vtl::task::Task>(m_taskId, "task")->getElement() : vtl::task::StationElement();
    // Children first: the operation's own element lists them.
    for (const auto& child : m_children)
        createOperationFrom(holder, child->clone());
    // A clone is handed out and m_element stays untouched, so the command can be undone again
    // after another redo.
    vtl::task::Operation* operation = createOperationFrom(holder, m_element->clone());
    if (operation->hasParent())
        Lookup<vtl::task::Operation>(operation->parentId(), "operation")->addObjChildWithSdf(m_operationId, m_index);

    auto* scene = vtl::visual::Scene::Get();
    // Paths come after the operations, because the owner of each path is looked up by id and must
    // exist again.
    for (const KeptPath& kept : m_paths) {
        vtl::task::Task* task = Lookup<vtl::task::Task>(kept.taskId, "task");
        // Targets are created before the path, whose moves refer to them.
        for (const auto& item : kept.items)
            vtl::task::DataItem::Create(item->clone(), task);
        auto* owner = Lookup<vtl::task::PathOperation>(kept.ownerId, "path operation");
        const auto element = kept.element->clone();
        task->getElement()->append(element);
        vtl::task::Path* path = nullptr;
        // A path that cannot be built leaves no stray element in the task.
        try {
            path = owner->createPath(element);
        } catch (...) {
            element->removeFromParent();
            throw;
        }
        if (scene)
            scene->addPath(path);
    }
    // Sent once for the deleted operation itself, after its children and paths are back; the
    // children get no signal from here.
    vtl::broker::SignalBroker::operationAdded(operation);
}

void OperationDraft::build(unsigned task, const std::string& name, const char* type, unsigned parent)
{
    auto* owner = Lookup<vtl::task::Task>(task, "task");
    // Checked before an id is reserved or an element made, so an unsuitable parent leaves the task
    // unchanged.
    vtl::task::Operation* holder = parent != 0 ? requireParent(parent) : nullptr;
    taskId = task;
    parentId = parent;
    taskElement = owner->getElement();
    operationId = sdf::SdfManager::GenerateNextId();
    // appendObject attaches the element to the task at once, so it is detached again here and
    // stays out until add.
    element = taskElement->appendObject("operation", operationId, name);
    element->removeFromParent();
    element->set("type", std::string(type));
    if (holder) {
        element->set("parent", parent);
        // The new operation goes behind the existing children: with 2 children the index is 2. The
        // value is fixed now and reused by each redo.
        index = static_cast<unsigned>(holder->getObjChildren().size());
    }
}

// Attaches the drafted element itself, not a clone, so the same element goes in and out with redo
// and undo.
vtl::task::Operation* OperationDraft::add() const
{
    vtl::task::Operation* operation = createOperationFrom(taskElement, element);
    if (parentId != 0) {
        // If the parent no longer accepts the child, the operation just built is removed again and
        // the error passes on before any signal is sent.
        try {
            requireParent(parentId)->addObjChildWithSdf(operationId, index);
        } catch (...) {
            vtl::task::RemoveOperation(operationId);
            throw;
        }
    }
    vtl::broker::SignalBroker::operationAdded(operation);
    return operation;
}

// With announceFirst, listeners hear of the removal while the operation can still be looked up;
// without it, after it is gone.
void OperationDraft::remove(bool announceFirst) const
{
    if (announceFirst)
        vtl::broker::SignalBroker::operationRemoved(operationId);
    element->removeFromParent();
    vtl::task::RemoveOperation(operationId);
    if (!announceFirst)
        vtl::broker::SignalBroker::operationRemoved(operationId);
}

CreateGenericOperationCommand::CreateGenericOperationCommand(QObject* receiver) : vtl::ActionCommand(receiver)
{
    // The arguments are the task id, the name and the parent id, where 0 means the task's top
    // level.
    m_draft.build(args(0).toUInt(), args(1).toString().toStdString(), "Generic", args(2).toUInt());
    // The id is already reserved, so the caller gets it before redo has created the operation.
    vtl::MethodAction::InjectReturn(receiver, m_draft.operationId);
}

CreateGenericOperationCommand::CreateGenericOperationCommand(unsigned taskId, const std::string& name,
                                                             unsigned parentId)
{
    m_draft.build(taskId, name, "Generic", parentId);
}

void CreateGenericOperationCommand::redo() { m_draft.add(); }
void CreateGenericOperationCommand::undo() { m_draft.remove(); }

CreateCompoundOperationCommand::CreateCompoundOperationCommand(unsigned taskId, const QString& name,
                                                               unsigned parentId)
{
    // Anything but a compound operation of the same task leaves the new one
    // at the task's top level.
    if (parentId != 0) {
        auto* parent = sdf::SdfManager::Exists(parentId) ? sdf::SdfManager::Get<vtl::task::Operation>(parentId) : nullptr;
        // A process operation is turned down here too, although requireParent would accept it as a
        // parent.
        if (!parent || !parent->isType(sdf::ObjectType::CompoundOperation) || parent->taskId() != taskId)
            parentId = 0;
    }
    m_draft.build(taskId, name.toStdString(), "Compound", parentId);
}

void CreateCompoundOperationCommand::redo() { m_draft.add(); }
// Listeners are told after the operation has been removed.
void CreateCompoundOperationCommand::undo() { m_draft.remove(false); }

}  // namespace plugin::process
