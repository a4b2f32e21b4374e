#pragma once

#include "sdformat/SdfObject.h"

#include "rob/Pose.h"

namespace sdf {

// A station object with a place in the 3D scene: a pose and a visual parent,
// which may differ from the object parent.
class SdfNode : public SdfObject
{
public:
    SdfNode(const SdfNode&) = default;
    SdfNode& operator=(const SdfNode&) = default;

    virtual vtl::rob::PoseTemplate<double> getPose() const;
    // Also writes the element's "pose" child.
    virtual void setPose(const vtl::rob::PoseTemplate<double>& pose);

    unsigned getVisParentId() const { return visParentId; }
    void setVisualParent(unsigned parentId) { visParentId = parentId; }
    // Null for no visual parent or one that is no node.
    SdfNode* visualParent() const;
    void setVisAndObjParent(unsigned parentId);
    void setVisAndObjParentWithSdf(unsigned parentId);
    bool isDescendantVisualOf(unsigned ancestorId) const;

protected:
    SdfNode(std::shared_ptr<Element> element, ObjectType type);
    ~SdfNode() override;

    unsigned visParentId = 0;
    vtl::rob::PoseTemplate<double> pose;
};

} // namespace sdf
