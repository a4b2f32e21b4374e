/*
 * Moves an object under another parent in the station tree, and back. Both constructors end in
 * setUp, which checks the move and records the old parent and the world pose. For a smart
 * component it also records the diagram position and the connections and bindings that touch it.
 * Plain nodes and bodies go through moveNode in both directions. Smart components go through
 * moveComponent, with redo cutting their wires before the move and undo restoring them after it.
 */
#include "plugins/home/command/MoveObjectToParentCommand.h"

#include "plugins/home/model/MovementModel.h"

#include "broker/SignalBroker.h"
#include "layout/Body.h"
#include "layout/Part.h"
#include "physics/World.h"
#include "sdformat/Element.h"
#include "sdformat/SdfContainer.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/SmartComponent.h"
#include "smartcomp/StationLogic.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace plugin::home {

namespace {

// Gives 0 when there is no station logic.
unsigned parentStationLogicId()
{
    auto* logic = vtl::smartcomp::StationLogic::inst();
    return logic ? logic->getId() : 0;
}

vtl::smartcomp::Aggregation& aggregationById(unsigned id)
{
    auto* found = sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(id);
    if (!found)
        throw std::logic_error("object " + std::to_string(id) + " aggregates no components");
    return *found;
}

} // namespace

void MoveObjectToParentCommand::RequireMove(unsigned sourceId, unsigned targetId)
{
    // Comes first, because the messages and checks below dereference the object.
    if (!sdf::SdfManager::Exists(sourceId))
        throw std::logic_error("There is no object " + std::to_string(sourceId) + " to move");
    if (!MovementModel::isSourceMovable(sourceId))
        throw std::logic_error(sdf::SdfManager::Get(sourceId)->getName() +
                               " cannot move: it is attached or part of a library-connected object");
    if (targetId == 0) {
        const auto& element = sdf::SdfManager::Get(sourceId)->getElement();
        // An object without a parent entry counts as having parent 0. Parent 0 and the station
        // logic both mean the top level, so a move to target 0 is refused in either case.
        const unsigned parent = element && element->exists("parent") ? element->asUInt("parent") : 0;
        if (parent == 0 || parent == parentStationLogicId())
            throw std::logic_error(sdf::SdfManager::Get(sourceId)->getName() + " is at the top level already");
        return;
    }
    // The target may not exist at all, in which case the message names it by number, such as
    // "object 12".
    if (!MovementModel::isTargetAddable(sourceId, targetId))
        throw std::logic_error(sdf::SdfManager::Get(sourceId)->getName() + " cannot go under " +
                               (sdf::SdfManager::Exists(targetId) ? sdf::SdfManager::Get(targetId)->getName()
                                                                  : "object " + std::to_string(targetId)));
}

MoveObjectToParentCommand::MoveObjectToParentCommand(QObject* sender) : vtl::ActionCommand(sender)
{
    m_sourceId = args(0).toUInt();
    m_targetId = args(1).toUInt();
    m_keepPosition = args(2).toBool();
    setUp();
}

MoveObjectToParentCommand::MoveObjectToParentCommand(unsigned sourceId, unsigned targetId, bool keepPosition)
    : m_sourceId(sourceId), m_targetId(targetId), m_keepPosition(keepPosition)
{
    setUp();
}

MoveObjectToParentCommand::~MoveObjectToParentCommand() = default;

void MoveObjectToParentCommand::setUp()
{
    // Every check in this method runs before anything is changed, so a refused move leaves the
    // station untouched.
    RequireMove(m_sourceId, m_targetId);
    sdf::SdfObject* source = sdf::SdfManager::Get(m_sourceId);
    m_oldParentId = source->getObjParentId();
    // Has to be taken now, while the object still sits under its old parent.
    m_worldPose = vtl::physics::GetWorldPose(m_sourceId);
    if (!dynamic_cast<vtl::smartcomp::SmartComponent*>(source)) {
        // moveNode fetches the object as an SdfNode, so anything else is refused here.
        if (!dynamic_cast<sdf::SdfNode*>(source))
            throw std::logic_error(source->getName() + " has no place in the tree to move");
        return;
    }
    m_smartComponent = true;
    // The top level of a smart component is the station logic, because moveComponent needs a real
    // aggregation to add it to. The id is replaced here, so the signals carry it too.
    if (m_targetId == 0)
        m_targetId = parentStationLogicId();
    vtl::smartcomp::Aggregation& parent = aggregationById(m_oldParentId);
    // The result is not used: the call is made for its exception, when the target cannot take
    // components.
    aggregationById(m_targetId);
    m_diagramPosition = parent.getChildXY(m_sourceId);
    std::vector<vtl::smartcomp::Connection*> wires;
    // Connections of the old parent count if either end is the moved component.
    for (auto* connection : parent.connections())
        if (connection->matchSrc(m_sourceId) || connection->matchDst(m_sourceId))
            wires.push_back(connection);
    // Sorted by index, so undo creates them again in their former order.
    std::sort(wires.begin(), wires.end(), [](auto* a, auto* b) { return a->getIndex() < b->getIndex(); });
    // Id and element are kept rather than the connection object, since redo deletes that and undo
    // makes a new one from the element.
    for (auto* connection : wires)
        m_connections.emplace_back(connection->getId(), connection->getElement());
    for (auto* binding : parent.bindings())
        if (binding->matchSrc(m_sourceId) || binding->matchDst(m_sourceId))
            m_bindings.emplace_back(binding->getId(), binding->getElement());
}

void MoveObjectToParentCommand::keepWorldPose()
{
    if (!m_keepPosition)
        return;
    // A component that is not movable gets no pose written, even when the position is to be kept.
    if (m_smartComponent && !sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(m_sourceId)->isMovable())
        return;
    vtl::physics::SetWorldPose(m_sourceId, m_worldPose);
}

// Serves redo with the target and undo with the old parent. It therefore asks the object for its
// current parent instead of using m_oldParentId.
void MoveObjectToParentCommand::moveNode(unsigned parentId)
{
    auto* source = sdf::SdfManager::Get<sdf::SdfNode>(m_sourceId);
    const unsigned oldParent = source->getObjParentId();
    // A body's element lives inside its part's element: it moves along.
    if (auto* body = dynamic_cast<vtl::layout::Body*>(source)) {
        auto* part = sdf::SdfManager::Get<vtl::layout::Part>(parentId);
        // Tested before the body leaves its part, so a refusal leaves it where it was.
        if (!part)
            throw std::logic_error("a body goes only into a part");
        body->removeFromParent();
        part->addBody(body);
        keepWorldPose();
        vtl::broker::SignalBroker::layoutObjectMoved(m_sourceId, oldParent, parentId);
        return;
    }
    // Parent 0, or a parent that is no container, gives null, and then there is no child list to
    // update. The same holds for the new parent below.
    if (auto* container = oldParent != 0 ? sdf::SdfManager::Get<sdf::SdfContainer>(oldParent) : nullptr)
        container->removeObjChildWithSdf(m_sourceId);
    source->setVisAndObjParentWithSdf(parentId);
    if (auto* container = parentId != 0 ? sdf::SdfManager::Get<sdf::SdfContainer>(parentId) : nullptr)
        container->addObjChildWithSdf(m_sourceId);
    // The world pose is written only after the new parent is set, as the pose relative to the
    // parent depends on it.
    keepWorldPose();
    vtl::broker::SignalBroker::layoutObjectMoved(m_sourceId, oldParent, parentId);
}

void MoveObjectToParentCommand::moveComponent(unsigned parentId, const std::optional<std::pair<int, int>>& position)
{
    auto* source = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(m_sourceId);
    // Must run before the parent is changed, because the old aggregation is found through the
    // object's current parent.
    aggregationById(source->getObjParentId()).removeChildComponent(m_sourceId);
    if (parentId == 0)
        parentId = parentStationLogicId();
    source->setVisAndObjParentWithSdf(parentId);
    // An empty position, as redo passes it, means there is no recorded place in this diagram; undo
    // passes the recorded one.
    aggregationById(parentId).addChildComponent(m_sourceId, position);
}

void MoveObjectToParentCommand::redo()
{
    if (!m_smartComponent) {
        moveNode(m_targetId);
        return;
    }
    // Connections and bindings are removed while the component is still a child of the old parent,
    // whose diagram they belong to.
    vtl::smartcomp::Aggregation& parent = aggregationById(m_oldParentId);
    for (const auto& [id, element] : m_connections) {
        // Only detached from the document: the command keeps the element, and undo appends it
        // again.
        element->removeFromParent();
        parent.deleteConnection(id);
        vtl::broker::SignalBroker::signalConnectionDeleted(id, m_oldParentId);
    }
    for (const auto& [id, element] : m_bindings) {
        element->removeFromParent();
        parent.deleteBinding(id);
        vtl::broker::SignalBroker::propertyConnectionDeleted(id, m_oldParentId);
    }
    moveComponent(m_targetId, std::nullopt);
    vtl::broker::SignalBroker::smartComponentMoved(m_sourceId, m_oldParentId, m_targetId);
    keepWorldPose();
}

void MoveObjectToParentCommand::undo()
{
    if (!m_smartComponent) {
        moveNode(m_oldParentId);
        return;
    }
    // The component returns first, so both ends of each connection are under the old parent again
    // when the connections are rebuilt.
    moveComponent(m_oldParentId, m_diagramPosition);
    vtl::smartcomp::Aggregation& parent = aggregationById(m_oldParentId);
    for (const auto& [id, element] : m_connections) {
        // The element is back in the parent's document before the connection object is created
        // from it.
        parent.getElement()->append(element);
        vtl::smartcomp::Connection::Create(&parent, element);
        vtl::broker::SignalBroker::signalConnectionCreated(id, m_oldParentId);
    }
    for (const auto& [id, element] : m_bindings) {
        parent.getElement()->append(element);
        vtl::smartcomp::Connection::Create(&parent, element);
        vtl::broker::SignalBroker::propertyConnectionCreated(id, m_oldParentId);
    }
    vtl::broker::SignalBroker::smartComponentMoved(m_sourceId, m_targetId, m_oldParentId);
    // Uses the same world pose as redo, recorded before the first move, so with the position kept
    // the component stands at one place throughout.
    keepWorldPose();
}

} // namespace plugin::home
