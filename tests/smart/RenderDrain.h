#pragma once

// A wait for the render thread of the main window's 3D view.

#include "visual/Scene.h"

#include <QTest>

#include <atomic>
#include <memory>

namespace smartaddontest {

// Waits until the render thread has run what was posted so far, twice over
// for tasks that post more.
inline bool RenderDrained()
{
    for (int round = 0; round < 2; ++round) {
        auto done = std::make_shared<std::atomic<bool>>(false);
        vtl::visual::Scene::Get()->addRenderTask([done] { *done = true; });
        if (!QTest::qWaitFor([done] { return done->load(); }, 10000))
            return false;
    }
    return true;
}

} // namespace smartaddontest
