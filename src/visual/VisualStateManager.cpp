/*
 * Keeps a bit set of appearance requests for each visual, with optional material names, and shows
 * the one that ranks highest. setLayer only records a request; refresh then returns the visual to
 * its normal look and applies the top layer, so a caller needs both. clearLayer withdraws one
 * layer everywhere and refreshes the visuals that had it.
 */
#include "visual/VisualStateManager.h"

#include "visual/Visual.h"

namespace vtl::visual {

namespace {
const char* CollisionMaterial(VisualStateLayer layer)
{
    switch (layer) {
    case VisualStateLayer::CollisionContact:
        return "CollisionContact";
    case VisualStateLayer::CollisionNearMiss:
        return "CollisionNearMiss";
    case VisualStateLayer::EmphasizeCollisionGroupA:
        return "EmphasizeCollisionGroupA";
    default:
        return "EmphasizeCollisionGroupB";
    }
}
} // namespace

// The order of this list is the priority, not the bit values: layers 6, both emphasis groups,
// gives group A although its bit is the lower one.
VisualStateLayer VisualStateManager::pickTopLayer(std::uint32_t layers)
{
    using enum VisualStateLayer;
    for (VisualStateLayer layer : {Selected, Highlighted, CollisionContact, CollisionNearMiss,
                                   EmphasizeCollisionGroupA, EmphasizeCollisionGroupB, BodyMaterial})
        if (layers & std::uint32_t(layer))
            return layer;
    return None;
}

void VisualStateManager::setLayer(Visual* visual, VisualStateLayer layer, bool on, const std::string& material)
{
    if (on) {
        auto& state = states[visual];
        state.layers |= std::uint32_t(layer);
        // Switching a layer on again without a material keeps the name stored before.
        if (!material.empty())
            state.materials[layer] = material;
        return;
    }
    auto it = states.find(visual);
    if (it == states.end())
        return;
    it->second.layers &= ~std::uint32_t(layer);
    it->second.materials.erase(layer);
    // An entry with nothing left to show is dropped.
    if (it->second.layers == 0 && it->second.materials.empty())
        states.erase(it);
}

bool VisualStateManager::hasLayer(const Visual* visual, VisualStateLayer layer) const
{
    auto it = states.find(visual);
    return it != states.end() && (it->second.layers & std::uint32_t(layer));
}

void VisualStateManager::refresh(Visual* visual)
{
    // Reset first, so that effects which the next look does not overwrite, such as a render queue
    // group, do not linger.
    visual->clearHighlightOrSelect();
    auto it = states.find(visual);
    if (it == states.end())
        return;
    switch (const VisualStateLayer top = pickTopLayer(it->second.layers)) {
    case VisualStateLayer::Selected:
        visual->setSelected();
        break;
    case VisualStateLayer::Highlighted:
        visual->setHighlighted();
        break;
    case VisualStateLayer::CollisionContact:
    case VisualStateLayer::CollisionNearMiss:
    case VisualStateLayer::EmphasizeCollisionGroupA:
    case VisualStateLayer::EmphasizeCollisionGroupB:
        visual->useMaterial(CollisionMaterial(top));
        break;
    case VisualStateLayer::BodyMaterial:
        if (auto m = it->second.materials.find(top); m != it->second.materials.end())
            visual->useMaterial(m->second);
        else
            visual->resetAppearance();
        break;
    case VisualStateLayer::None:
        visual->resetAppearance();
        break;
    }
}

void VisualStateManager::clearLayer(VisualStateLayer layer)
{
    for (auto it = states.begin(); it != states.end();) {
        if (it->second.layers & std::uint32_t(layer)) {
            it->second.layers &= ~std::uint32_t(layer);
            it->second.materials.erase(layer);
            // refresh looks the visual up in the map, so it runs before the entry may be erased.
            refresh(const_cast<Visual*>(it->first));
        }
        if (it->second.layers == 0 && it->second.materials.empty())
            it = states.erase(it);
        else
            ++it;
    }
}

} // namespace vtl::visual
