#pragma once

#include "esys/ActionCommand.h"

#include <QUndoCommand>

#include <memory>
#include <string>

namespace sdf {
class Element;
}

namespace plugin::smart {

// Design-time edits of a queue's object list. Each finds its queue by id when
// it runs, as the queue may have been deleted and made again meanwhile.
class EnqueueObjectCommand : public QUndoCommand
{
public:
    EnqueueObjectCommand(unsigned objectId, unsigned queueId);
    ~EnqueueObjectCommand() override;

    void redo() override;
    void undo() override;

private:
    unsigned m_objectId = 0;
    unsigned m_queueId = 0;
};

class DequeueObjectCommand : public QUndoCommand
{
public:
    DequeueObjectCommand(unsigned objectId, unsigned queueId);
    ~DequeueObjectCommand() override;

    void redo() override;
    void undo() override;

private:
    unsigned m_objectId = 0;
    unsigned m_queueId = 0;
};

// Undo restores the list from its text taken at construction.
class ClearQueueCommand : public QUndoCommand
{
public:
    explicit ClearQueueCommand(unsigned queueId);
    ~ClearQueueCommand() override;

    void redo() override;
    void undo() override;

private:
    std::string m_queueText;
    unsigned m_queueId = 0;
};

// Raises a counter by one from the count it had when the command was made;
// undo gives back that count, whatever happened in between.
class IncreaseCounterCommand : public QUndoCommand
{
public:
    explicit IncreaseCounterCommand(unsigned counterId);
    ~IncreaseCounterCommand() override;

    void redo() override;
    void undo() override;

private:
    unsigned m_counterId = 0;
    int m_previousCount = 0;
};

// Removes a saved station state; the action's argument is the state's id.
// Undo puts its element back where it was in the document.
class RemoveStateCommand : public vtl::ActionCommand
{
public:
    explicit RemoveStateCommand(const QVariantList& args);
    ~RemoveStateCommand() override;

    void redo() override;
    void undo() override;

private:
    unsigned m_stateId = 0;
    std::shared_ptr<sdf::Element> m_stateElement;
    std::weak_ptr<sdf::Element> m_parent;
    int m_position = 0;
};

} // namespace plugin::smart
