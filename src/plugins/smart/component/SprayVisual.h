#pragma once

namespace vtl::smartcomp {
class SmartComponent;
}
namespace vtl::visual {
class Visual;
}

namespace plugin::smart {

// The spray's preview cone: a red solid under the parent visual, registered
// under the spray's id, hidden while Preview is off. A cone that cannot be
// made is logged and left out. Render thread, as every visual builder.
void BuildSprayVisual(vtl::visual::Visual* parent, vtl::smartcomp::SmartComponent* component);

} // namespace plugin::smart
