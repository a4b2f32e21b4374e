#pragma once

#include "visual/Visual.h"

namespace vtl::smartcomp {
class SmartComponent;
}

namespace plugin::smart {

// The spray's preview cone: a group at the spray's pose, registered under
// the spray's id, that holds the red cone solid; a click on the cone selects
// the spray. Render thread only.
class SprayVisual : public vtl::visual::Visual
{
public:
    SprayVisual(vtl::visual::Visual* parent, unsigned sprayId);
    ~SprayVisual() override;

    // The group draws nothing itself: selected or highlighted, the spray
    // shows it on its cone.
    void resetAppearance() override;
    void setSelected() override;
    void setHighlighted() override;
};

// Builds the cone under the parent visual, hidden while Preview is off. A
// cone that cannot be made is logged and left out; the group stays, so the
// spray still has a place in the view.
void BuildSprayVisual(vtl::visual::Visual* parent, vtl::smartcomp::SmartComponent* component);

} // namespace plugin::smart
