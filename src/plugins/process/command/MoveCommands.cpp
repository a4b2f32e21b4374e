/*
 * Moves an operation under another parent, or an object among its siblings, as undoable commands.
 * Both keep ids rather than pointers, so that a run works on the objects that exist at that time,
 * and both send a broker signal after the change.
 */
#include "plugins/process/command/MoveCommands.h"

#include "plugins/process/Lookup.h"

#include "broker/SignalBroker.h"
#include "sdformat/SdfContainer.h"
#include "sdformat/SdfManager.h"
#include "task/Operation.h"

#include <stdexcept>
#include <string>

namespace plugin::process {

namespace {

sdf::SdfContainer* parentOf(unsigned objectId)
{
    sdf::SdfContainer* parent = sdf::SdfManager::Get<sdf::SdfObject>(objectId)->objectParent();
    if (!parent)
        throw std::logic_error("object " + std::to_string(objectId) + " has no parent to move in");
    return parent;
}

}  // namespace

// The old parent is read here, so the command must be built before the operation moves.
MoveOperationCommand::MoveOperationCommand(unsigned operationId, unsigned newParentId)
    : operationId(operationId),
      oldParentId(Lookup<vtl::task::Operation>(operationId, "operation")->parentId()),
      newParentId(newParentId)
{
}

void MoveOperationCommand::redo()
{
    vtl::task::MoveOperation(operationId, newParentId);
    vtl::broker::SignalBroker::genericOperationMoved(operationId, newParentId);
}

void MoveOperationCommand::undo()
{
    // Moving appends: the operation comes back as its old parent's last child.
    vtl::task::MoveOperation(operationId, oldParentId);
    vtl::broker::SignalBroker::genericOperationMoved(operationId, oldParentId);
}

// Reads the old index before any move; an object without a parent throws here, before the command
// exists.
MoveObjectCommand::MoveObjectCommand(unsigned objectId, unsigned newIndex)
    : objectId(objectId), newIndex(newIndex), oldIndex(unsigned(parentOf(objectId)->getChildIndex(objectId)))
{
}

void MoveObjectCommand::redo()
{
    moveTo(newIndex);
}

void MoveObjectCommand::undo()
{
    moveTo(oldIndex);
}

void MoveObjectCommand::moveTo(unsigned index)
{
    sdf::SdfContainer* parent = parentOf(objectId);
    // Read before moveChild changes it: for an object going from 3 to 1, redo signals 3 to 1 and
    // undo 1 to 3.
    const auto from = unsigned(parent->getChildIndex(objectId));
    parent->moveChild(objectId, index);
    vtl::broker::SignalBroker::objectIndexChanged(objectId, from, index);
}

}  // namespace plugin::process
