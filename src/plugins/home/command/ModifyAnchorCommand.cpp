/*
 * Changes which object another one is anchored to while its place in the world stays the same. The
 * constructor checks the new anchor and records an old and a new state; redo and undo both go
 * through apply, which writes one of them.
 */
#include "plugins/home/command/ModifyAnchorCommand.h"

#include "physics/World.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"
#include "visual/Scene.h"

#include <stdexcept>
#include <string>

namespace plugin::home {

namespace {

// Gives null for id 0 and for ids that are no station node, so callers need a single test.
sdf::SdfNode* nodeOf(unsigned id)
{
    return id != 0 && sdf::SdfManager::ExistsAs<sdf::SdfNode>(id) ? sdf::SdfManager::Get<sdf::SdfNode>(id) : nullptr;
}

} // namespace

ModifyAnchorCommand::ModifyAnchorCommand(unsigned objectId, unsigned newAnchorId) : m_objectId(objectId)
{
    const sdf::SdfNode* node = nodeOf(objectId);
    if (!node)
        throw std::logic_error("object " + std::to_string(objectId) + " is no station node");
    if (newAnchorId != 0) {
        if (!nodeOf(newAnchorId))
            throw std::logic_error("anchor " + std::to_string(newAnchorId) + " is no station node");
        // An anchor carried by the object would make it carry itself.
        for (unsigned id = newAnchorId; id != 0;) {
            // The walk begins at the new anchor itself and climbs the visual parents. If A carries
            // B, anchoring A to B visits B, then A, and is refused.
            if (id == objectId)
                throw std::logic_error("object " + std::to_string(objectId) + " cannot be anchored to itself or to "
                                       "what it carries");
            const sdf::SdfNode* parent = nodeOf(id);
            id = parent ? parent->getVisParentId() : 0;
        }
    }
    const vtl::rob::PoseTemplate<double> world = vtl::physics::GetWorldPose(objectId);
    // Anchor and visual parent are stored separately because they can differ, for instance when no
    // anchor is set. Both states share one world pose, which is what keeps the object in place.
    m_states[0] = {node->getElement()->valueOr<unsigned>("anchor", 0u), node->getVisParentId(), world};
    m_states[1] = {newAnchorId, newAnchorId, world};
}

void ModifyAnchorCommand::redo()
{
    apply(m_states[1]);
}

void ModifyAnchorCommand::undo()
{
    apply(m_states[0]);
}

void ModifyAnchorCommand::apply(const State& state)
{
    // Looked up by id on each run, as no node pointer is kept between undo and redo.
    sdf::SdfNode* node = nodeOf(m_objectId);
    if (!node)
        throw std::logic_error("object " + std::to_string(m_objectId) + " is gone");
    node->getElement()->set("anchor", state.anchor);
    node->setVisualParent(state.visualParent);
    // Must follow the change of visual parent, so that getPose below is relative to the new one.
    vtl::physics::SetWorldPose(m_objectId, state.worldPose);
    // The visual moves under its new parent with the pose relative to it.
    if (auto* scene = vtl::visual::Scene::Get())
        scene->deleteAttachment(m_objectId, 0, state.visualParent, node->getPose());
}

} // namespace plugin::home
