#pragma once

#include "visual/Visuals.h"

namespace sdf {
class SdfNode;
}
namespace vtl::smartcomp {
class SmartComponent;
}

namespace plugin::smart {

// The visual of a user component: a group at its pose holding the visuals
// of the parts, assemblies, tools and components it is made of, with a local
// frame shown while it is the outermost selected container. Selection and
// highlight pass on to its members. Render thread only.
class UserComponentVisual : public vtl::visual::ContainerVisual
{
public:
    UserComponentVisual(sdf::SdfNode* node, vtl::visual::Visual* parent);

    // A member selected on its own keeps that look while the component's
    // highlight comes and goes.
    void clearHighlightOrSelect() override;

protected:
    // Members take the component's looks; an object attached to another
    // keeps its own, and the local frame, sprays and sensors are left alone.
    bool canApplyMaterial(const vtl::visual::Visual* child) const override;
};

// Builds the component's visual and its members' under the parent visual;
// the builder registered for user components.
void BuildUserComponentVisual(vtl::visual::Visual* parent, vtl::smartcomp::SmartComponent* component);

} // namespace plugin::smart
