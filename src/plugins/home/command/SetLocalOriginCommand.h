#pragma once

#include "rob/Pose.h"

#include <QUndoCommand>

namespace plugin::home {

// Moves the local origin (reference frame) of an assembly or a smart
// component to a new world pose while its children and the objects attached
// to it stay where they are in the world.
class SetLocalOriginCommand : public QUndoCommand {
public:
    SetLocalOriginCommand(unsigned objectId, const vtl::rob::PoseTemplate<double>& newOrigin);
    ~SetLocalOriginCommand() override;

    void redo() override;
    void undo() override;

private:
    void apply(const vtl::rob::PoseTemplate<double>& origin, const vtl::rob::PoseTemplate<double>& shift);

    unsigned m_objectId = 0;
    vtl::rob::PoseTemplate<double> m_oldOrigin;
    vtl::rob::PoseTemplate<double> m_newOrigin;
};

} // namespace plugin::home
