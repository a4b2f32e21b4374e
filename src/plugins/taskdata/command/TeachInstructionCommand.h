#pragma once

#include "rob/JointTargetA.h"
#include "rob/RobTarget.h"
#include "sdformat/SdfObject.h"

#include <QUndoCommand>

#include <string>

namespace plugin::taskdata {

// Records where the robot stands as a new move of a path: a new target data
// item (a joint target for MoveAbsJ) and a move to it at `index`. The
// position, both ids and the target's name are fixed when the command is
// made, so every redo after an undo brings back the same objects.
class TeachInstructionCommand : public QUndoCommand {
public:
    TeachInstructionCommand(uint taskId, uint wobjId, uint tooldataId, uint pathId, sdf::ObjectType kind,
                            uint speedId, uint zoneId, uint index);
    ~TeachInstructionCommand() override;

    uint instructionId() const { return m_instructionId; }
    uint targetId() const { return m_targetId; }

    void undo() override;
    void redo() override;

private:
    uint m_taskId;
    uint m_wobjId;
    uint m_tooldataId;
    uint m_pathId;
    uint m_targetId;
    uint m_instructionId;
    uint m_speedId;
    uint m_zoneId;
    uint m_index;
    sdf::ObjectType m_kind;
    std::string m_targetName;
    vtl::rob::RobTarget m_robTarget;
    vtl::rob::JointTargetA m_jointTarget;
};

}  // namespace plugin::taskdata
