#pragma once

#include <QUndoCommand>

namespace plugin::process {

// Re-parents an operation inside its task (0: top level). Undo puts it back
// under its old parent at the place it had there.
class MoveOperationCommand : public QUndoCommand
{
public:
    // std::out_of_range or std::logic_error for an id that is no operation.
    MoveOperationCommand(unsigned operationId, unsigned newParentId);

    void redo() override;
    void undo() override;

private:
    unsigned operationId;
    unsigned oldParentId;
    unsigned newParentId;
};

// Moves an object to another place among its parent's children.
class MoveObjectCommand : public QUndoCommand
{
public:
    MoveObjectCommand(unsigned objectId, unsigned newIndex);

    void redo() override;
    void undo() override;

private:
    void moveTo(unsigned index);

    unsigned objectId;
    unsigned newIndex;
    unsigned oldIndex;
};

}  // namespace plugin::process
