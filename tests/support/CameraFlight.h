#pragma once

// The camera of the 3D view glides to a new view (View All, Focus, a view
// direction) on the clock: tests wait for the flight to end rather than for
// a guess at how long it takes.

#include "qmlgui/CameraAnimator.h"
#include "qmlgui/model/StationDataModel.h"

#include <QTest>

namespace korvelle::test {

// True once the camera has stopped moving (at once without a station model).
inline bool WaitForCameraAtRest(int timeoutMs = 5000)
{
    return QTest::qWaitFor(
        [] {
            const auto* model = vtl::gui::StationDataModel::Get();
            return !model || !model->cameraAnimator() || !model->cameraAnimator()->isAnimating();
        },
        timeoutMs);
}

} // namespace korvelle::test
