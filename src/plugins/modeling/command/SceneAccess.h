#pragma once

#include "visual/Scene.h"

namespace plugin::modeling {

// The scene is absent without a 3D view (tests, scripts): the commands then
// change the station alone.
template <typename Call>
void WithScene(Call&& call)
{
    if (auto* scene = vtl::visual::Scene::Get())
        call(*scene);
}

}  // namespace plugin::modeling
