#pragma once

#include "esys/ActionCommand.h"

#include <QUndoCommand>

#include <memory>
#include <string>
#include <vector>

class QObject;
class QString;

namespace sdf {
class Element;
}
namespace vtl::task {
class Operation;
}

namespace plugin::process {

// Deletes an operation with everything below it: child operations, paths,
// instructions and the targets they use. Copies taken at construction let
// undo rebuild all of it under the same ids, as often as it is asked.
class DeleteOperationCommand : public QUndoCommand {
public:
    // The action's first argument: the operation id.
    explicit DeleteOperationCommand(QObject* receiver);
    // std::out_of_range for an unknown id, std::logic_error for an object
    // that is no operation.
    explicit DeleteOperationCommand(unsigned operationId);

    void undo() override;
    void redo() override;

private:
    // One path of the subtree with the targets its moves use.
    struct KeptPath {
        unsigned ownerId = 0;
        unsigned taskId = 0;
        std::vector<std::shared_ptr<sdf::Element>> items;  // circle point before target
        std::shared_ptr<sdf::Element> element;
    };

    void collect(vtl::task::Operation& operation);

    unsigned m_operationId;
    std::shared_ptr<sdf::Element> m_element;
    unsigned m_index = 0;
    std::vector<std::shared_ptr<sdf::Element>> m_children;
    unsigned m_taskId = 0;
    std::vector<KeptPath> m_paths;
};

// A new operation's element, built under a reserved id before it joins the
// station, so that undo and redo keep the id and the element object.
struct OperationDraft {
    // parentId 0: the task's top level; else the parent must be registered
    // and able to hold operations.
    void build(unsigned taskId, const std::string& name, const char* type, unsigned parentId);
    // Appends the element last under the task and registers the operation.
    vtl::task::Operation* add() const;
    // announceFirst: listeners hear of the removal while the operation is
    // still registered; otherwise once it is gone.
    void remove(bool announceFirst = true) const;

    unsigned taskId = 0;
    unsigned operationId = 0;
    unsigned parentId = 0;
    unsigned index = 0;
    std::shared_ptr<sdf::Element> taskElement;
    std::shared_ptr<sdf::Element> element;
};

// Adds an empty generic operation to a task, last under an optional parent.
// The id is reserved at construction and handed back to the action's caller.
class CreateGenericOperationCommand : public vtl::ActionCommand {
public:
    // The action's arguments: task id, name, parent operation id (0: none).
    // std::out_of_range or std::logic_error for a task or parent of the wrong
    // kind, before anything changes.
    explicit CreateGenericOperationCommand(QObject* receiver);
    CreateGenericOperationCommand(unsigned taskId, const std::string& name, unsigned parentId);

    unsigned operationId() const { return m_draft.operationId; }

    void undo() override;
    void redo() override;

private:
    OperationDraft m_draft;
};

// Adds a compound operation, last at the top level of a task, or last under
// parentId when that is a compound operation of the same task.
class CreateCompoundOperationCommand : public QUndoCommand {
public:
    // std::out_of_range for an unknown task id, std::logic_error for an
    // object that is no task, before anything changes.
    CreateCompoundOperationCommand(unsigned taskId, const QString& name, unsigned parentId = 0);

    // Known before the push.
    unsigned getOperationId() const { return m_draft.operationId; }

    void undo() override;
    void redo() override;

private:
    OperationDraft m_draft;
};

}  // namespace plugin::process
