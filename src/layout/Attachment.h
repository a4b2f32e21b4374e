#pragma once

#include "sdformat/SdfObject.h"

#include "rob/Pose.h"

#include <memory>

namespace vtl::layout {

// One source object attached to one target, stored as an "attachment" element
// of the station. Not registered as an object: the attachment manager owns it
// from Create until it is detached.
class Attachment : public sdf::SdfObject
{
public:
    Attachment(const Attachment&) = default;
    Attachment& operator=(const Attachment&) = default;
    ~Attachment() override;

    // Appends the element under parent, then Create. On failure the element
    // is taken out again.
    static Attachment* Build(std::shared_ptr<sdf::Element> parent, unsigned id, unsigned sourceId, unsigned targetId,
                             const vtl::rob::PoseTemplate<double>& pose);
    // For an "attachment" element already in the document; the new attachment
    // is entered in the manager. On failure nothing is kept.
    static Attachment* Create(std::shared_ptr<sdf::Element> element);

    unsigned getSourceId() const { return sourceId; }
    unsigned getTargetId() const { return targetId; }
    const vtl::rob::PoseTemplate<double>& getPose() const { return pose; }
    // Also writes the element's "pose" child.
    void setPose(const vtl::rob::PoseTemplate<double>& newPose);

private:
    explicit Attachment(std::shared_ptr<sdf::Element> element);

    unsigned sourceId = 0;
    unsigned targetId = 0;
    vtl::rob::PoseTemplate<double> pose;
};

} // namespace vtl::layout
