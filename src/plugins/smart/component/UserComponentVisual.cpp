/*
 * Gathers the visuals of a user component's children under one container and clears their
 * highlight together. BuildUserComponentVisual registers the group, then walks the children and
 * picks a builder by object type; nested smart components go back through the general builder with
 * the group as their parent. Later, canApplyMaterial decides which children clearHighlightOrSelect
 * reaches.
 */
#include "plugins/smart/component/UserComponentVisual.h"

#include "sdformat/SdfContainer.h"
#include "smartcomp/SmartComponent.h"
#include "smartcomp/SmartComponentApi.h"
#include "visual/Scene.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace plugin::smart {

UserComponentVisual::UserComponentVisual(sdf::SdfNode* node, vtl::visual::Visual* parent)
    : vtl::visual::ContainerVisual(node, parent, vtl::VisualType::UserComponent)
{
}

void UserComponentVisual::clearHighlightOrSelect()
{
    // The selection is read once, before the loop. Only direct children are visited, and each one
    // clears whatever lies beneath it through its own override.
    const std::vector<std::uint32_t> selected = vtl::visual::Scene::Get()->getSelectedVisuals();
    for (vtl::visual::Visual* child : getChildren())
        if (canApplyMaterial(child) && std::find(selected.begin(), selected.end(), child->getId()) == selected.end())
            child->clearHighlightOrSelect();
    getLocalFrame()->setVisible(false, true);
}

bool UserComponentVisual::canApplyMaterial(const vtl::visual::Visual* child) const
{
    using enum vtl::VisualType;
    return child->isType({UserComponent, Assembly, Part, Tool, Device}) && !child->isAttached();
}

void BuildUserComponentVisual(vtl::visual::Visual* parent, vtl::smartcomp::SmartComponent* component)
{
    auto* group = new UserComponentVisual(component, parent);
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    scene->registerVisual(group);
    for (sdf::SdfObject* child : component->getChildren()) {
        // Children that are no SdfNode have nothing to place in the scene and are passed over.
        auto* node = dynamic_cast<sdf::SdfNode*>(child);
        if (!node)
            continue;
        // The first match wins. The cast to a smart component comes last, and a component whose
        // hasVisual() is false adds nothing.
        if (child->isType(sdf::ObjectType::Part))
            vtl::visual::PartVisual::Build(scene->buildChildVisual(node), node);
        else if (child->isType(sdf::ObjectType::Assembly))
            vtl::visual::AssemblyVisual::Build(scene->buildChildVisual(node), node);
        else if (child->isType(sdf::ObjectType::Tool))
            vtl::visual::ToolVisual::Build(scene->buildChildVisual(node), node, true);
        else if (child->isType(sdf::ObjectType::Device))
            vtl::visual::DeviceVisual::Build(scene->buildChildVisual(node), node, true);
        else if (auto* inner = dynamic_cast<vtl::smartcomp::SmartComponent*>(child); inner && inner->hasVisual())
            vtl::smartcomp::BuildVisual(inner, group);
    }
}

} // namespace plugin::smart
