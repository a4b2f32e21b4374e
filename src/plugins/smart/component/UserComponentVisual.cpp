#include "plugins/smart/component/UserComponentVisual.h"

#include "sdformat/SdfContainer.h"
#include "smartcomp/SmartComponent.h"
#include "smartcomp/SmartComponentApi.h"
#include "visual/Scene.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace plugin::smart {

using namespace vtl::visual;

UserComponentVisual::UserComponentVisual(sdf::SdfNode* node, Visual* parent)
    : ContainerVisual(node, parent, vtl::VisualType::UserComponent)
{
}

void UserComponentVisual::clearHighlightOrSelect()
{
    const std::vector<std::uint32_t> selected = Scene::Get()->getSelectedVisuals();
    for (Visual* child : getChildren())
        if (canApplyMaterial(child) && std::find(selected.begin(), selected.end(), child->getId()) == selected.end())
            child->clearHighlightOrSelect();
    getLocalFrame()->setVisible(false, true);
}

bool UserComponentVisual::canApplyMaterial(const Visual* child) const
{
    using enum vtl::VisualType;
    return child->isType({UserComponent, Assembly, Part, Tool, Device}) && !child->isAttached();
}

void BuildUserComponentVisual(Visual* parent, vtl::smartcomp::SmartComponent* component)
{
    auto* group = new UserComponentVisual(component, parent);
    Scene* scene = Scene::Get();
    scene->registerVisual(group);
    for (sdf::SdfObject* child : component->getChildren()) {
        auto* node = dynamic_cast<sdf::SdfNode*>(child);
        if (!node)
            continue;
        if (child->isType(sdf::ObjectType::Part))
            PartVisual::Build(scene->buildChildVisual(node), node);
        else if (child->isType(sdf::ObjectType::Assembly))
            AssemblyVisual::Build(scene->buildChildVisual(node), node);
        else if (child->isType(sdf::ObjectType::Tool))
            ToolVisual::Build(scene->buildChildVisual(node), node, true);
        else if (child->isType(sdf::ObjectType::Device))
            DeviceVisual::Build(scene->buildChildVisual(node), node, true);
        else if (auto* inner = dynamic_cast<vtl::smartcomp::SmartComponent*>(child); inner && inner->hasVisual())
            vtl::smartcomp::BuildVisual(inner, group);
    }
}

} // namespace plugin::smart
