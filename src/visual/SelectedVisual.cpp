/*
 * Posts the render tasks that switch a visual's selected and highlighted layers.
 */
#include "visual/SelectedVisual.h"

#include "visual/Scene.h"
#include "visual/Visual.h"
#include "visual/VisualStateManager.h"

namespace vtl::visual {

namespace {

void postLayer(std::uint32_t id, VisualStateLayer layer, bool on)
{
    Scene* scene = Scene::Get();
    scene->addRenderTask([scene, id, layer, on] {
        if (!scene->HasVisual(id))
            return;
        Visual* visual = scene->GetVisual(id);
        // The layer is set first, so that the refresh already works from the new state.
        scene->GetStateManager()->setLayer(visual, layer, on);
        scene->GetStateManager()->refresh(visual);
    });
}

} // namespace

SelectedVisual::SelectedVisual(Visual* v) : visual(v), id(v->getId()) { postLayer(id, VisualStateLayer::Selected, true); }

// Uses the stored id, never the pointer, because the visual may be deleted before its record is.
SelectedVisual::~SelectedVisual() { postLayer(id, VisualStateLayer::Selected, false); }

HighlightedVisual::HighlightedVisual(Visual* v) : visual(v), id(v->getId())
{
    postLayer(id, VisualStateLayer::Highlighted, true);
}

HighlightedVisual::~HighlightedVisual() { postLayer(id, VisualStateLayer::Highlighted, false); }

} // namespace vtl::visual
