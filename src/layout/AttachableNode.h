#pragma once

#include "sdformat/SdfContainer.h"

namespace vtl::layout {

// A station object that can be attached rigidly to another one. While it is
// attached its pose is held relative to the target and lives in the
// attachment; its own "pose" child keeps the pose from before the attachment.
class AttachableNode : public sdf::SdfContainer
{
public:
    AttachableNode(const AttachableNode&) = default;
    AttachableNode(AttachableNode&&) = default;
    AttachableNode& operator=(const AttachableNode&) = default;
    AttachableNode& operator=(AttachableNode&&) = default;
    ~AttachableNode() override;

    void setPose(const vtl::rob::PoseTemplate<double>& pose) override;
    // Judged by the target's kind alone.
    virtual bool canAttachTo(const sdf::SdfNode* target) const;

    // The full test before attaching sourceId to targetId; never throws.
    static bool CheckAttachable(unsigned sourceId, unsigned targetId);
    // Whether nodeId hangs somewhere below ancestorId in the visual tree.
    // Never throws; the walk ends at an unregistered id and at a loop.
    static bool HangsBelow(unsigned nodeId, unsigned ancestorId);

protected:
    AttachableNode(std::shared_ptr<sdf::Element> element, sdf::ObjectType type);
};

} // namespace vtl::layout
