/*
 * Holds the attachments in two maps that must agree: one attachment for a source, a list of them
 * for a target. A new one comes through attach, Attachment::Build and Attachment::Create to
 * addAttachment, which fills both maps and hangs the source under its target. Detaching reverses
 * this, deletes the attachment and gives the source its own pose again, while discard and reset
 * leave the source nodes alone. AttachableNode::setPose consults the source map, so the order of
 * map changes and pose changes matters.
 */
#include "layout/AttachmentManager.h"

#include "layout/AttachableNode.h"
#include "layout/Attachment.h"
#include "layout/Layout.h"

#include "broker/SignalBroker.h"
#include "common/Format.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "sdformat/ValueCheck.h"
#include "station/StationData.h"

#include <algorithm>
#include <stdexcept>

namespace vtl::layout {

namespace {

bool hasLibraryAncestor(unsigned id)
{
    return sdf::SdfObject::AnyOfAncestor(
        id, [](const sdf::SdfObject* object) { return object->isConnectedToLibrary(); }, false);
}

unsigned objectParentOf(const sdf::SdfObject& object)
{
    return object.isObjParentSet() ? object.getObjParentId() : 0;
}

} // namespace

AttachmentManager::AttachmentManager() = default;
AttachmentManager::~AttachmentManager() = default;

AttachmentManager* AttachmentManager::inst()
{
    static AttachmentManager manager;
    return &manager;
}

void AttachmentManager::attach(unsigned sourceId, unsigned targetId, const vtl::rob::PoseTemplate<double>& pose)
{
    // Tested before Build, so a second attach of the same source adds no element to the document.
    if (sourceAttachments.contains(sourceId))
        throw std::logic_error(common::format("object {} is attached already", sourceId));
    const unsigned attachmentId = sdf::SdfManager::GenerateNextId();
    // Build has already entered the attachment in the maps through addAttachment, which owns it
    // from then on; the event goes out only after that has succeeded.
    const Attachment* attachment = Attachment::Build(GetStationElem(), attachmentId, sourceId, targetId, pose);
    broker::SignalBroker::addAttachment(sourceId, targetId, attachment->getPose());
}

void AttachmentManager::detachSource(unsigned sourceId, const vtl::rob::PoseTemplate<double>& pose)
{
    // Throws std::out_of_range when the source is not attached.
    detach(sourceAttachments.at(sourceId), pose);
}

void AttachmentManager::detachTarget(unsigned targetId)
{
    // Loops over a copy of the list, because detach erases entries from the stored one and drops
    // it with the last.
    for (Attachment* attachment : getAttachmentsByTarget(targetId))
        detach(attachment, vtl::rob::PoseTemplate<double>());
}

bool AttachmentManager::isAttached(unsigned id) const
{
    return sourceAttachments.contains(id);
}

bool AttachmentManager::isAttachedTo(unsigned id) const
{
    const auto found = targetAttachments.find(id);
    return found != targetAttachments.end() && !found->second.empty();
}

bool AttachmentManager::isInAttachment(unsigned id) const
{
    return isAttached(id) || isAttachedTo(id);
}

bool AttachmentManager::isTransInAttachment(unsigned id) const
{
    return isTransAttached(id) || isTransAttachedTo(id);
}

bool AttachmentManager::isTransAttached(unsigned id) const
{
    return sdf::SdfObject::AnyOfDescendant(
        id, [this](const sdf::SdfObject* object) { return isAttached(object->getId()); }, true);
}

bool AttachmentManager::isTransAttachedTo(unsigned id) const
{
    return sdf::SdfObject::AnyOfDescendant(
        id, [this](const sdf::SdfObject* object) { return isAttachedTo(object->getId()); }, true);
}

bool AttachmentManager::canSourceBeAttached(unsigned id) const
{
    if (isAttached(id))
        return false;
    const sdf::SdfObject* object = sdf::SdfManager::Get(id);
    // A null object fails the cast too, so the dereference below is reached only with an object.
    if (!dynamic_cast<const AttachableNode*>(object))
        return false;
    // Top-level objects and objects inside a user smart component or the
    // station logic may be attached; a part of an assembly may not.
    const unsigned parentId = objectParentOf(*object);
    if (parentId != 0 && !sdf::SdfManager::IsA(parentId, sdf::ObjectType::Aggregation))
        return false;
    return !hasLibraryAncestor(id);
}

bool AttachmentManager::canDetach(unsigned id) const
{
    // Only answers the question: detachSource does not consult it.
    return isAttached(id) && !hasLibraryAncestor(id);
}

Attachment* AttachmentManager::getAttachmentBySource(unsigned id) const
{
    return sourceAttachments.at(id);
}

std::vector<Attachment*> AttachmentManager::getAttachmentsByTarget(unsigned id)
{
    const auto found = targetAttachments.find(id);
    // A target without attachments gives an empty list, whereas the lookups by source throw
    // std::out_of_range.
    return found == targetAttachments.end() ? std::vector<Attachment*>() : found->second;
}

unsigned AttachmentManager::getAttachmentTarget(unsigned id)
{
    return sourceAttachments.at(id)->getTargetId();
}

void AttachmentManager::setAttachmentPose(unsigned id, const vtl::rob::PoseTemplate<double>& pose)
{
    sourceAttachments.at(id)->setPose(pose);
}

namespace {

// "part 'Block' (id 126)", or the bare id of an object that is not registered.
std::string describe(unsigned objectId)
{
    if (sdf::SdfManager::Exists(objectId))
        if (const sdf::SdfObject* object = sdf::SdfManager::Get(objectId); object && object->getElement())
            return sdf::DescribeElement(*object->getElement());
    return common::format("object {}", objectId);
}

} // namespace

// Called while Attachment::Create still owns the attachment. Ownership passes on a normal return
// only, so after an exception neither map may hold the pointer.
void AttachmentManager::addAttachment(Attachment* attachment)
{
    if (!attachment)
        throw std::invalid_argument("no attachment to add");
    const unsigned sourceId = attachment->getSourceId();
    const unsigned targetId = attachment->getTargetId();
    // Everything that can refuse is checked before any state changes.
    sdf::SdfNode* source = sdf::SdfManager::Get<sdf::SdfNode>(sourceId);
    if (!source)
        throw std::logic_error(common::format("object {} cannot be attached: it is no node", sourceId));
    // A second attachment of one source (a document may hold one) would hang
    // the source under its target while the manager names the first.
    if (const auto held = sourceAttachments.find(sourceId); held != sourceAttachments.end())
        throw std::invalid_argument(common::format("{} is attached to {} already", describe(sourceId),
                                                   describe(held->second->getTargetId())));
    // An attachment that closes a loop would make every walk up the visual
    // tree, and the scene's node graph, circle for ever.
    if (sourceId == targetId)
        throw std::invalid_argument(common::format("{} cannot be attached to itself", describe(sourceId)));
    // If 7 hangs on 4, attaching 4 to 7 would give 4, 7, 4 and so on. HangsBelow does not compare
    // its start node, hence the separate test for equal ids above.
    if (AttachableNode::HangsBelow(targetId, sourceId))
        throw std::invalid_argument(common::format("{} cannot be attached to {}: that hangs on it already, so the "
                                                   "attachment would close a loop",
                                                   describe(sourceId), describe(targetId)));

    const unsigned oldVisualParent = source->getVisParentId();
    // Must precede setPose: an attachable source then writes the pose to the attachment. Without
    // the entry it would overwrite its own "pose" child, which detach needs later.
    sourceAttachments.emplace(sourceId, attachment);
    targetAttachments[targetId].push_back(attachment);
    try {
        source->setVisualParent(targetId);
        source->setPose(attachment->getPose());
    } catch (...) {
        // A source that refuses poses (a body) leaves everything as it was.
        source->setVisualParent(oldVisualParent);
        // Create frees the attachment once the exception reaches it, so both maps have to let go
        // first.
        removeAttachment(attachment);
        throw;
    }
}

// Takes the attachment out of both maps but does not delete it; that stays with the caller.
void AttachmentManager::removeAttachment(Attachment* attachment)
{
    sourceAttachments.erase(attachment->getSourceId());
    const auto found = targetAttachments.find(attachment->getTargetId());
    if (found == targetAttachments.end())
        throw std::logic_error(common::format("attachment {} is not held for its target", attachment->getId()));
    auto& entries = found->second;
    const auto entry = std::find(entries.begin(), entries.end(), attachment);
    if (entry == entries.end())
        throw std::logic_error(common::format("attachment {} is not held for its target", attachment->getId()));
    entries.erase(entry);
    // With sources 5 and 6 on target 9, removing the first leaves a list of one; removing the
    // second drops the key 9 as well.
    if (entries.empty())
        targetAttachments.erase(found);
}

void AttachmentManager::detach(Attachment* attachment, const vtl::rob::PoseTemplate<double>& pose)
{
    const unsigned sourceId = attachment->getSourceId();
    const unsigned targetId = attachment->getTargetId();
    sdf::SdfNode* source = sdf::SdfManager::Get<sdf::SdfNode>(sourceId);
    if (!source)
        throw std::logic_error(common::format("attached object {} is no node", sourceId));

    // A pose within the identity tolerance asks for the pose the source had
    // before it was attached, kept in its own element.
    vtl::rob::PoseTemplate<double> newPose = pose;
    if (pose.isIdentity())
        newPose = source->getElement() ? source->getElement()->asPose("pose") : vtl::rob::PoseTemplate<double>();

    // The source returns to its object parent: one inside aggregation 12 goes back under 12, a
    // top-level one gets 0.
    const unsigned parentId = objectParentOf(*source);
    source->setVisualParent(parentId);
    // Subscribers still see the source attached while the event runs.
    broker::SignalBroker::deleteAttachment(sourceId, targetId, parentId, newPose);

    // Has to come before the final setPose, which would otherwise find the source still attached
    // and write to the attachment instead of the source's element.
    removeAttachment(attachment);
    if (attachment->getElement())
        attachment->getElement()->removeFromParent();
    Layout::forget(attachment);
    // The caller may have passed this attachment's own pose by reference, which ends here; newPose
    // is a copy and stays valid.
    delete attachment;
    source->setPose(newPose);
}

// Unlike detach, keeps the attachment's element, the source's pose and its visual parent, and
// sends no event. Null is accepted.
void AttachmentManager::discard(Attachment* attachment)
{
    if (!attachment)
        return;
    removeAttachment(attachment);
    Layout::forget(attachment);
    delete attachment;
}

void AttachmentManager::reset()
{
    // The source map names each attachment once, so collecting from it alone deletes none twice.
    // Both maps are emptied first and never hold a freed pointer.
    std::vector<Attachment*> all;
    for (const auto& entry : sourceAttachments)
        all.push_back(entry.second);
    sourceAttachments.clear();
    targetAttachments.clear();
    for (Attachment* attachment : all)
        delete attachment;
}

} // namespace vtl::layout
