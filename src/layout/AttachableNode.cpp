/*
 * Decides what may be attached to what, and routes a new pose to the place that currently holds
 * it. CheckAttachable combines the registry, the visual tree and the virtual canAttachTo; setPose
 * asks the attachment manager whether the object is attached at that moment.
 */
#include "layout/AttachableNode.h"

#include "layout/AttachmentManager.h"

#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "sdformat/ValueCheck.h"

#include <stdexcept>
#include <unordered_set>

namespace vtl::layout {

// Walks ids through the registry without throwing: a visual parent that is
// no longer registered ends the chain, and so does a loop in a damaged
// document.
bool AttachableNode::HangsBelow(unsigned nodeId, unsigned ancestorId)
{
    std::unordered_set<unsigned> seen;
    // If 7 has visual parent 4 and 4 has 2, HangsBelow(7, 2) compares 4, then 2, and answers true.
    // The start node itself is not compared, so callers test for equal ids themselves.
    unsigned current = nodeId;
    while (current != 0 && seen.insert(current).second) {
        if (!sdf::SdfManager::ExistsAs<sdf::SdfNode>(current))
            return false;
        const unsigned parent = sdf::SdfManager::Get<sdf::SdfNode>(current)->getVisParentId();
        if (parent == ancestorId)
            return true;
        current = parent;
    }
    return false;
}

AttachableNode::AttachableNode(std::shared_ptr<sdf::Element> element, sdf::ObjectType type)
    : SdfContainer(std::move(element), type)
{
}

AttachableNode::~AttachableNode() = default;

void AttachableNode::setPose(const vtl::rob::PoseTemplate<double>& newPose)
{
    // Comes before the assignment, so a pose refused here by an exception changes nothing.
    requireDrawablePose(*this, newPose);
    pose = newPose;
    AttachmentManager* manager = AttachmentManager::inst();
    // The manager's entry decides, so order matters to its callers: addAttachment enters the
    // source before calling setPose, and detach removes it before doing so. Otherwise the relative
    // pose would overwrite the one kept in the element.
    if (manager->isAttached(id))
        manager->setAttachmentPose(id, newPose);
    else if (element)
        element->Set("pose", newPose);
}

bool AttachableNode::canAttachTo(const sdf::SdfNode* target) const
{
    if (!target)
        return false;
    // One matching kind is enough. Equal ids and loops are left to CheckAttachable.
    for (const sdf::ObjectType kind : {sdf::ObjectType::Part, sdf::ObjectType::Assembly, sdf::ObjectType::Aggregation,
                                       sdf::ObjectType::Wrist, sdf::ObjectType::ToolFrame, sdf::ObjectType::DeviceFrame,
                                       sdf::ObjectType::Link, sdf::ObjectType::Mechanism}) {
        if (target->asType(kind))
            return true;
    }
    return false;
}

bool AttachableNode::CheckAttachable(unsigned sourceId, unsigned targetId)
{
    if (sourceId == 0 || targetId == 0)
        return false;
    try {
        if (!sdf::SdfManager::ExistsAs<AttachableNode>(sourceId) || !sdf::SdfManager::ExistsAs<sdf::SdfNode>(targetId))
            return false;
        if (sourceId == targetId)
            return false;
        const AttachableNode* source = sdf::SdfManager::Get<AttachableNode>(sourceId);
        const sdf::SdfNode* target = sdf::SdfManager::Get<sdf::SdfNode>(targetId);
        if (!source || !target)
            return false;
        // An object directly under the target already, by attachment or otherwise, is refused.
        if (source->getVisParentId() == targetId)
            return false;
        // Keeps the visual tree free of cycles.
        if (HangsBelow(targetId, sourceId))
            return false;
        return source->canAttachTo(target);
    } catch (const std::out_of_range&) {
        // Removed by another thread between the existence test and the lookup.
        return false;
    }
}

} // namespace vtl::layout
