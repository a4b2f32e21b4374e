#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace vtl::visual {

class Visual;

enum class VisualStateLayer : std::uint32_t {
    None = 0,
    BodyMaterial = 1,
    EmphasizeCollisionGroupA = 2,
    EmphasizeCollisionGroupB = 4,
    CollisionNearMiss = 8,
    CollisionContact = 16,
    Highlighted = 32,
    Selected = 64,
};

// The appearance requests on each visual; the one of highest priority is
// shown. Appearances change only in refresh and clearLayer. Render thread.
class VisualStateManager
{
public:
    void setLayer(Visual* visual, VisualStateLayer layer, bool on, const std::string& material = {});
    bool hasLayer(const Visual* visual, VisualStateLayer layer) const;
    void refresh(Visual* visual);
    void remove(Visual* visual) { states.erase(visual); }
    void clearLayer(VisualStateLayer layer);

    static VisualStateLayer pickTopLayer(std::uint32_t layers);

private:
    struct VisualLayerState
    {
        std::uint32_t layers = 0;
        std::unordered_map<VisualStateLayer, std::string> materials;
    };
    std::unordered_map<const Visual*, VisualLayerState> states;
};

} // namespace vtl::visual
