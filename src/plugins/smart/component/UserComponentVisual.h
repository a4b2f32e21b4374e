#pragma once

namespace vtl::smartcomp {
class SmartComponent;
}
namespace vtl::visual {
class Visual;
}

namespace plugin::smart {

// The visual of a user component: a group at its pose holding the visuals
// of the parts, assemblies, tools and components it is made of. Runs on the
// render thread, as every visual builder does.
void BuildUserComponentVisual(vtl::visual::Visual* parent, vtl::smartcomp::SmartComponent* component);

} // namespace plugin::smart
