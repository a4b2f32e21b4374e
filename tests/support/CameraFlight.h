#pragma once

// The camera of the 3D view glides to a new view (View All, Focus, a view
// direction) on the clock: tests wait for the flight to end rather than for
// a guess at how long it takes.

#include "qmlgui/CameraAnimator.h"
#include "qmlgui/model/StationDataModel.h"
#include "visual/Scene.h"

#include <QTest>

#include <atomic>
#include <memory>

namespace korvelle::test {

// True once the camera has stopped moving (at once without a station model)
// and stands where the flight's last step put it: each step is handed to the
// render thread, which takes it with the next frame the 3D view draws, and
// the view paces its frames, so a frame of the window may come and go
// before the last step is taken. A task posted after it runs after it.
inline bool WaitForCameraAtRest(int timeoutMs = 5000)
{
    const bool stopped = QTest::qWaitFor(
        [] {
            const auto* model = vtl::gui::StationDataModel::Get();
            return !model || !model->cameraAnimator() || !model->cameraAnimator()->isAnimating();
        },
        timeoutMs);
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    if (!stopped || !scene)
        return stopped;
    const auto taken = std::make_shared<std::atomic<bool>>(false);
    scene->addRenderTask([taken] { *taken = true; });
    return QTest::qWaitFor([&] { return taken->load(); }, timeoutMs);
}

} // namespace korvelle::test
