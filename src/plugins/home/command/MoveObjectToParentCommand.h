#pragma once

#include "esys/ActionCommand.h"
#include "rob/Pose.h"

#include <memory>
#include <optional>
#include <vector>
#include <utility>

class QObject;

namespace sdf {
class Element;
}

namespace plugin::home {

// Gives a station object another object parent: a body another part, a part
// or an assembly an assembly, an object a user component, or any of them the
// top level (target 0). A smart component leaves its wires with its former
// siblings behind; undo brings them back under their ids, with the
// component's place in the old parent's diagram. A move that
// MovementModel::isTargetAddable refuses (a cycle, say) throws
// std::logic_error from the constructor, so nothing is pushed.
class MoveObjectToParentCommand : public vtl::ActionCommand {
public:
    // Reads the running action's arguments: source id, target id, keep position.
    explicit MoveObjectToParentCommand(QObject* sender);
    MoveObjectToParentCommand(unsigned sourceId, unsigned targetId, bool keepPosition);
    ~MoveObjectToParentCommand() override;

    void redo() override;
    void undo() override;

    // std::logic_error unless the source may go under the target (0: the top level).
    static void RequireMove(unsigned sourceId, unsigned targetId);

private:
    void setUp();
    void moveNode(unsigned parentId);
    void moveComponent(unsigned parentId, const std::optional<std::pair<int, int>>& position);
    void keepWorldPose();

    vtl::rob::PoseTemplate<double> m_worldPose;
    unsigned m_sourceId = 0;
    unsigned m_targetId = 0;
    unsigned m_oldParentId = 0;
    bool m_keepPosition = false;
    bool m_smartComponent = false;
    std::optional<std::pair<int, int>> m_diagramPosition;
    // Connection ids with their elements; signal connections in firing
    // order, so that undo puts each back at its own place.
    std::vector<std::pair<unsigned, std::shared_ptr<sdf::Element>>> m_connections;
    std::vector<std::pair<unsigned, std::shared_ptr<sdf::Element>>> m_bindings;
};

} // namespace plugin::home
