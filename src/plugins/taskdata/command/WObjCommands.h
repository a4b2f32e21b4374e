#pragma once

#include "rob/WObjData.h"

#include <QString>
#include <QUndoCommand>

#include <string>

namespace plugin::taskdata {

// Creates a work object of a task. The id is reserved at construction, so a
// redo after an undo brings the object back under the same id.
class AddWObjCommand : public QUndoCommand {
public:
    AddWObjCommand(uint taskId, QString name, vtl::rob::WObjData value, uint anchorId);
    ~AddWObjCommand() override;

    void undo() override;
    void redo() override;

    uint wobjId() const { return m_wobjId; }

private:
    uint m_taskId;
    uint m_wobjId;
    uint m_anchorId;
    std::string m_name;
    vtl::rob::WObjData m_value;
};

// Deletes a work object; undo rebuilds it from what it held.
class DeleteWObjCommand : public QUndoCommand {
public:
    explicit DeleteWObjCommand(uint wobjId);
    ~DeleteWObjCommand() override;

    void undo() override;
    void redo() override;

private:
    uint m_wobjId;
    uint m_taskId;
    uint m_anchorId;
    std::string m_name;
    vtl::rob::WObjData m_value;
};

// Changes the name, value and anchor of a work object.
class ModifyWObjCommand : public QUndoCommand {
public:
    ModifyWObjCommand(uint id, QString name, vtl::rob::WObjData value, uint anchorId);
    ~ModifyWObjCommand() override;

    void undo() override;
    void redo() override;

private:
    struct State {
        std::string name;
        vtl::rob::WObjData value;
        uint anchorId = 0;
    };
    void apply(const State& state);

    uint m_wobjId;
    State m_new;
    State m_old;
};

// Work-object lifecycle steps shared by the add and delete commands.
void BuildWObj(uint taskId, uint wobjId, const vtl::rob::WObjData& value, const std::string& name, uint anchorId);
void RemoveWObj(uint wobjId);

// The visual parent of a work object: its anchor, the wrist (robot-held)
// or the controller; for a user frame moved by a unit, that unit's mounting
// frame.
uint WObjVisualParent(uint taskId, const vtl::rob::WObjData& value, uint anchorId);

}  // namespace plugin::taskdata
