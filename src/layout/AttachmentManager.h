#pragma once

#include "rob/Pose.h"

#include <unordered_map>
#include <vector>

namespace vtl::layout {

class Attachment;

// Every attachment of the process, by source and by target. Takes no lock:
// callers use it from one thread at a time.
class AttachmentManager
{
public:
    using SourceMap = std::unordered_map<unsigned, Attachment*>;

    static AttachmentManager* inst();

    // Creates the attachment element at the end of the station element and
    // announces it. std::logic_error when the source is attached already.
    void attach(unsigned sourceId, unsigned targetId, const vtl::rob::PoseTemplate<double>& pose);
    // pose is the source's pose afterwards, relative to its object parent; a
    // pose within the identity tolerance restores the source's stored pose.
    // std::out_of_range when sourceId is no source.
    void detachSource(unsigned sourceId, const vtl::rob::PoseTemplate<double>& pose);
    // Every source of targetId returns to its stored pose.
    void detachTarget(unsigned targetId);

    bool isAttached(unsigned id) const;
    bool isAttachedTo(unsigned id) const;
    bool isInAttachment(unsigned id) const;
    // The object or any of its object descendants is in an attachment.
    bool isTransInAttachment(unsigned id) const;

    // std::out_of_range for an unregistered id.
    bool canSourceBeAttached(unsigned id) const;
    bool canDetach(unsigned id) const;

    // std::out_of_range when id is no source.
    Attachment* getAttachmentBySource(unsigned id) const;
    // In the order in which they were added; empty when id is no target.
    std::vector<Attachment*> getAttachmentsByTarget(unsigned id);
    const SourceMap& getSourceAttachments() const { return sourceAttachments; }
    unsigned getAttachmentTarget(unsigned id);
    void setAttachmentPose(unsigned id, const vtl::rob::PoseTemplate<double>& pose);

    // Enters the attachment and hangs its source under its target. Checks
    // first: a source that is not a registered node (std::out_of_range) or is
    // attached already (std::invalid_argument) changes nothing, and neither does a
    // source that refuses the pose.
    void addAttachment(Attachment* attachment);
    // Takes the attachment out and deletes it; its source and element are
    // left as they are (for a half-built layout that is abandoned).
    void discard(Attachment* attachment);
    // Deletes every attachment without touching sources or elements: the
    // station they belong to is closed.
    void reset();

    AttachmentManager(const AttachmentManager&) = delete;
    AttachmentManager& operator=(const AttachmentManager&) = delete;

private:
    AttachmentManager();
    ~AttachmentManager();

    bool isTransAttached(unsigned id) const;
    bool isTransAttachedTo(unsigned id) const;
    void removeAttachment(Attachment* attachment);
    void detach(Attachment* attachment, const vtl::rob::PoseTemplate<double>& pose);

    SourceMap sourceAttachments;
    // A target's attachments in the order in which they were added.
    std::unordered_map<unsigned, std::vector<Attachment*>> targetAttachments;
};

} // namespace vtl::layout
