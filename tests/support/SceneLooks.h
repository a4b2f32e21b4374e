#pragma once

// What the 3D view draws, asked on the render thread between frames.
#include "visual/Scene.h"
#include "visual/VisualStateManager.h"

#include <QTest>

#include <atomic>
#include <memory>

namespace korvelle::test {

// Whether the scene draws the visual of that id in its collision look.
inline bool InContactLook(unsigned id)
{
    auto* scene = vtl::visual::Scene::Get();
    auto answered = std::make_shared<std::atomic<int>>(-1);
    scene->addRenderTask([scene, id, answered] {
        *answered = scene->HasVisual(id) && scene->GetStateManager()->hasLayer(
                                                scene->GetVisual(id), vtl::visual::VisualStateLayer::CollisionContact);
    });
    return QTest::qWaitFor([&] { return *answered >= 0; }, 5000) && *answered == 1;
}

} // namespace korvelle::test
