#pragma once

#include "rob/ExtJoint.h"
#include "rob/Orient.h"

#include <QUndoCommand>

#include <vector>

namespace plugin::process {

// Sets the external axes of robtargets and joint targets. A joint target's
// pose follows from its axes, so its controller gives it a new pose and its
// visual moves; a robtarget keeps its visual.
class SetExtJointCommand : public QUndoCommand {
public:
    // Throws std::out_of_range for an unknown id and std::logic_error for an
    // item of another kind, a joint target whose task has no controller or a
    // value list of another length, before anything changes.
    SetExtJointCommand(std::vector<unsigned> ids, std::vector<vtl::rob::ExtJoint> extJoints);

    void undo() override;
    void redo() override;

private:
    void write(const std::vector<vtl::rob::ExtJoint>& values) const;

    std::vector<unsigned> m_ids;
    std::vector<vtl::rob::ExtJoint> m_new;
    std::vector<vtl::rob::ExtJoint> m_old;
};

// Turns robtargets; position, configuration and external axes stay.
class SetTargetOrientCommand : public QUndoCommand {
public:
    // Same refusals as above, for anything that is no robtarget.
    SetTargetOrientCommand(std::vector<unsigned> ids, std::vector<vtl::rob::OrientTemplate<double>> orients);

    void undo() override;
    void redo() override;

private:
    void write(const std::vector<vtl::rob::OrientTemplate<double>>& values) const;

    std::vector<unsigned> m_ids;
    std::vector<vtl::rob::OrientTemplate<double>> m_new;
    std::vector<vtl::rob::OrientTemplate<double>> m_old;
};

}  // namespace plugin::process
