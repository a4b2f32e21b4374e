/*
 * Re-bases an object's frame without moving its contents in the world. Redo and undo both go
 * through apply, which takes the world pose the frame should land on and the shift that carries
 * child coordinates into that frame. The two shifts are inverses of each other, so undo cancels
 * redo. The old origin is read once at construction, so the command has to be built while the
 * object still stands there.
 */
#include "plugins/home/command/SetLocalOriginCommand.h"

#include "broker/SignalBroker.h"
#include "layout/Assembly.h"
#include "layout/Attachment.h"
#include "layout/AttachmentManager.h"
#include "physics/World.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"
#include "smartcomp/Aggregation.h"
#include "visual/Scene.h"

#include <stdexcept>
#include <string>

namespace plugin::home {

namespace {

using LocalOriginPose = vtl::rob::PoseTemplate<double>;

void shiftNode(unsigned id, const LocalOriginPose& shift)
{
    if (auto* node = sdf::SdfManager::Get<sdf::SdfNode>(id))
        node->setPose(shift * node->getPose());
}

} // namespace

SetLocalOriginCommand::SetLocalOriginCommand(unsigned objectId, const LocalOriginPose& newOrigin)
    : m_objectId(objectId), m_newOrigin(newOrigin)
{
    // apply relies on the id naming a node, so any other id is turned away here.
    if (!sdf::SdfManager::ExistsAs<sdf::SdfNode>(objectId))
        throw std::logic_error("object " + std::to_string(objectId) + " has no origin to move");
    m_oldOrigin = vtl::physics::GetWorldPose(objectId);
}

SetLocalOriginCommand::~SetLocalOriginCommand() = default;

void SetLocalOriginCommand::redo()
{
    // Without rotation, an old x of 1 and a new x of 3 give a shift of -2: a child at 5 goes to 3,
    // and its world x stays 1 + 5 = 3 + 3 = 6.
    apply(m_newOrigin, m_newOrigin.inverse() * m_oldOrigin);
}

void SetLocalOriginCommand::undo()
{
    apply(m_oldOrigin, m_oldOrigin.inverse() * m_newOrigin);
}

// Every child pose p becomes shift · p and the object's own pose P becomes
// P · shift⁻¹: the object lands on `origin`, each child where it was.
void SetLocalOriginCommand::apply(const LocalOriginPose& origin, const LocalOriginPose& shift)
{
    sdf::SdfObject* object = sdf::SdfManager::Get(m_objectId);
    auto* node = dynamic_cast<sdf::SdfNode*>(object);
    if (auto* aggregation = dynamic_cast<vtl::smartcomp::Aggregation*>(object)) {
        for (const unsigned child : aggregation->getObjChildren()) {
            // A component without a visual has no place in the world to keep.
            auto* component = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(child);
            if (!component || component->hasVisual())
                shiftNode(child, shift);
        }
        node->setPose(node->getPose() * shift.inverse());
    } else if (auto* assembly = dynamic_cast<vtl::layout::Assembly*>(object)) {
        for (const unsigned child : assembly->getObjChildren())
            shiftNode(child, shift);
        node->setPose(node->getPose() * shift.inverse());
    }
    // Attached objects are looked up apart from the children and take the same shift.
    auto* attachments = vtl::layout::AttachmentManager::inst();
    if (attachments->isAttachedTo(m_objectId))
        for (auto* attachment : attachments->getAttachmentsByTarget(m_objectId))
            shiftNode(attachment->getSourceId(), shift);
    if (auto* scene = vtl::visual::Scene::Get())
        scene->setLocalOrigin(m_objectId, vtl::rob::PoseTemplate<float>(origin), vtl::rob::PoseTemplate<float>(shift));
    // Sent last, so listeners read poses that are already final.
    vtl::broker::SignalBroker::worldPoseChanged(m_objectId);
}

} // namespace plugin::home
