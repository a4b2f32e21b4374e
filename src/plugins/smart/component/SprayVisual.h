#pragma once

#include "visual/Visuals.h"

namespace vtl::smartcomp {
class SmartComponent;
}

namespace plugin::smart {

// The spray's preview cone, a solid registered under the spray's id, so that
// a click on the cone selects the spray. Render thread only.
class SprayVisual : public vtl::visual::SolidVisual
{
public:
    SprayVisual(vtl::visual::Visual* parent, unsigned sprayId, const TopoDS_Shape& cone);
    ~SprayVisual() override;

    // The cone's mesh, pickable but never sensed, in the body materials.
    void attachCone();
};

// Builds the cone under the parent visual, hidden while Preview is off. A
// cone that cannot be made is logged and left out.
void BuildSprayVisual(vtl::visual::Visual* parent, vtl::smartcomp::SmartComponent* component);

} // namespace plugin::smart
