#pragma once

#include "rob/Pose.h"

#include <QUndoCommand>

namespace plugin::home {

// Puts an object with an "anchor" (a frame) under another anchor object, or
// under none, without moving it in the world; undo puts it back the same way.
class ModifyAnchorCommand : public QUndoCommand {
public:
    // std::logic_error when the object is no station node, or the new anchor
    // is no node, the object itself or carried by it.
    ModifyAnchorCommand(unsigned objectId, unsigned newAnchorId);

    void redo() override;
    void undo() override;

private:
    struct State {
        unsigned anchor = 0;
        unsigned visualParent = 0;
        vtl::rob::PoseTemplate<double> worldPose;
    };
    void apply(const State& state);

    unsigned m_objectId;
    State m_states[2];
};

} // namespace plugin::home
