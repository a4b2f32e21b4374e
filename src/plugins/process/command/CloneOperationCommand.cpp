/*
 * Clones an operation with its path, targets and nested operations. The constructor reads the
 * source and builds a tree of detached elements with new ids, without touching the station; redo()
 * then walks that tree and creates the objects, and undo() removes them again. Because elements
 * and ids are kept in the command, a repeated redo restores the same ids, and commands later in
 * the undo history can go on referring to them.
 */
#include "plugins/process/command/CloneOperationCommand.h"

#include "plugins/process/Lookup.h"

#include "broker/SignalBroker.h"
#include "esys/MethodAction.h"
#include "qmlgui/model/NameManager.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Task.h"
#include "visual/Scene.h"

#include <QString>
#include <QVariant>

#include <stdexcept>
#include <string>

namespace plugin::process {

namespace {


// The object of that id as T; an object of another kind fails with the
// command's own text.
template <typename T>
T* Find(unsigned id, const char* message)
{
    T* object = sdf::SdfManager::Get<T>(id);
    if (!object)
        throw std::logic_error(message);
    return object;
}

// Only these two kinds have their children copied along with them.
bool holdsOperations(const vtl::task::Operation& operation)
{
    return operation.isType(sdf::ObjectType::CompoundOperation) || operation.isType(sdf::ObjectType::ProcessOperation);
}

// The target's element under a new id and the task's next free name for it.
std::shared_ptr<sdf::Element> copyTarget(unsigned oldId, unsigned newId, unsigned taskId)
{
    auto* item = Find<vtl::task::DataItem>(oldId, "Invalid target id");
    auto copy = item->getElement()->clone();
    copy->setId(newId);
    const QString base = QString::fromStdString(item->getName());
    const QString name = Names()->nextTaskDataName(base, taskId);
    copy->Set("name", name.toStdString());
    return copy;
}

} // namespace

// Takes the operation's id from the first argument of the action call; a value that is no number
// converts to 0.
CloneOperationCommand::CloneOperationCommand(QObject* receiver)
    : CloneOperationCommand(vtl::MethodAction::GetArgs(receiver, 0).toUInt())
{
}

CloneOperationCommand::CloneOperationCommand(unsigned operationId)
{
    vtl::task::Operation* source = Find<vtl::task::Operation>(operationId, "Invalid operation id");
    const unsigned parentId = source->parentId();
    const unsigned newId = sdf::SdfManager::GenerateNextId();
    // The copy follows its source among the parent's children.
    const unsigned index = source->hasParent() ? source->getIndex() + 1 : 0;
    top = copyOf(*source, newId, parentId, index);
}

CloneOperationCommand::OperationCopy CloneOperationCommand::copyOf(vtl::task::Operation& source, unsigned newId,
                                                                   unsigned parentId, unsigned index)
{
    OperationCopy copy;
    copy.newId = newId;
    copy.parentId = parentId;
    copy.index = index;
    // The copy is later appended to the same element that holds the source, so a source outside
    // any element tree cannot be cloned.
    copy.holder = source.getElement()->parent();
    if (!copy.holder)
        throw std::logic_error("operation " + std::to_string(source.getId()) + " is not in the station");
    copy.element = source.getElement()->clone();
    copy.element->setId(newId);
    copy.element->Set("name", source.getName() + "_clone");
    copy.element->Set("parent", parentId);
    // The cloned element would still name the source's path. It is cleared here, and apply() gives
    // the copy a path of its own through createPath().
    if (copy.element->exists("pathid"))
        copy.element->Set("pathid", 0u);
    // The copied children enter the list again as they are made.
    copy.element->remove("child");
    if (auto* owner = dynamic_cast<vtl::task::PathOperation*>(&source); owner && owner->hasPath())
        copy.path = copyPath(owner->getPathId(), newId);
    // Children are copied recursively with the new id as their parent and are numbered from 0 in
    // source order, so three children get the indexes 0, 1 and 2.
    if (holdsOperations(source)) {
        unsigned childIndex = 0;
        for (const unsigned childId : source.getObjChildren()) {
            vtl::task::Operation* child = Find<vtl::task::Operation>(childId, "Invalid operation id");
            copy.children.push_back(copyOf(*child, sdf::SdfManager::GenerateNextId(), newId, childIndex++));
        }
    }
    return copy;
}

CloneOperationCommand::PathCopy CloneOperationCommand::copyPath(unsigned pathId, unsigned ownerId)
{
    auto* path = Find<vtl::task::Path>(pathId, "Invalid path id");
    PathCopy copy;
    copy.ownerId = ownerId;
    copy.taskId = path->getTaskId();
    copy.element = path->getElement()->clone();
    copy.element->setId(sdf::SdfManager::GenerateNextId());
    copy.element->Set("parent", ownerId);
    // Instructions and their arguments are elements with ids too, so each gets a new one, like the
    // path itself.
    for (const auto& instruction : copy.element->children("instruction")) {
        instruction->setId(sdf::SdfManager::GenerateNextId());
        for (const auto& argument : instruction->children("argument")) {
            argument->setId(sdf::SdfManager::GenerateNextId());
            const std::string name = argument->asString("name");
            // Only these two arguments get copied targets. The others keep their values, so the
            // clone goes on using the same data items as the source for them.
            if (name != "topoint" && name != "cirpoint")
                continue;
            const unsigned oldTarget = argument->asUInt("value");
            const unsigned newTarget = sdf::SdfManager::GenerateNextId();
            // Pointing the argument at the new target keeps the clone independent: moving its
            // target leaves the source's where it is. A move with both a "topoint" and a
            // "cirpoint" adds two targets.
            argument->Set("value", newTarget);
            copy.targets.push_back(copyTarget(oldTarget, newTarget, copy.taskId));
        }
    }
    return copy;
}

// Each redo appends the kept elements themselves: undo's removal takes the
// children's references back out of them, so they stay as the first push left them.
void CloneOperationCommand::apply(const OperationCopy& copy)
{
    // Creates one operation and then its children, in an order that follows the references:
    // element, object, entry in the parent, targets, path, nested operations.
    const auto& element = copy.element;
    copy.holder->append(element);
    vtl::task::Operation* operation = nullptr;
    try {
        operation = vtl::task::Operation::Create(element);
    } catch (...) {
        // The element was appended before the object was created, so a failure has to take it out
        // again or the station would keep an element without an object.
        element->removeFromParent();
        throw;
    }
    if (!operation) {
        element->removeFromParent();
        throw std::logic_error("Operation creation failed");
    }
    // A parent id of 0 means there is no list of children to enter, and the index is ignored.
    if (copy.parentId != 0)
        Lookup<vtl::task::Operation>(copy.parentId, "operation")->addObjChildWithSdf(copy.newId, copy.index);
    if (copy.path) {
        auto* task = Find<vtl::task::Task>(copy.path->taskId, "Invalid task id");
        // The targets come before the path because its instructions refer to them by id.
        for (const auto& target : copy.path->targets)
            vtl::task::DataItem::Create(target, task);
        auto* owner = Find<vtl::task::PathOperation>(copy.path->ownerId, "Invalid path operation id");
        const auto& pathElement = copy.path->element;
        task->getElement()->append(pathElement);
        vtl::task::Path* path = nullptr;
        try {
            path = owner->createPath(pathElement);
        } catch (...) {
            pathElement->removeFromParent();
            throw;
        }
        // There may be no scene, in which case the path simply gets no visual.
        if (auto* scene = vtl::visual::Scene::Get())
            scene->addPath(path);
    }
    // Children come last because each looks up its parent by the new id, which has to be
    // registered by then.
    for (const OperationCopy& child : copy.children)
        apply(child);
}

// Walks the kept tree and not the station, so the path ids are at hand from the command's own
// elements.
void CloneOperationCommand::removeVisuals(const OperationCopy& copy)
{
    for (const OperationCopy& child : copy.children)
        removeVisuals(child);
    if (copy.path)
        if (auto* scene = vtl::visual::Scene::Get())
            scene->removePathVisual(copy.path->element->getId());
}

void CloneOperationCommand::redo()
{
    apply(top);
    // The object is looked up afresh because each redo creates a new one. The signal is sent once,
    // for the top operation, after the whole tree exists.
    vtl::broker::SignalBroker::operationAdded(Lookup<vtl::task::Operation>(top.newId, "operation"));
}

void CloneOperationCommand::undo()
{
    // The visuals go first, while the paths they show still exist. The signal comes after the
    // removal and therefore carries the id instead of the object.
    removeVisuals(top);
    vtl::task::RemoveOperation(top.newId);
    vtl::broker::SignalBroker::operationRemoved(top.newId);
}

} // namespace plugin::process
