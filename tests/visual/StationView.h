#pragma once

#include "MainWindow.h"
#include "StationTest.h"

#include "visual/Camera.h"

#include "rob/Pose.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QWheelEvent>

namespace visualtest {

// A station test whose camera is put back after each test.
class StationView : public StationTest
{
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        OnRenderThread([&] { startPose = vtl::visual::Camera::Get()->getWorldPose(); });
        Settle();
    }

    void TearDown() override
    {
        StationTest::TearDown();
        if (!window)
            return;
        OnRenderThread([&] { vtl::visual::Camera::Get()->setWorldPose(startPose); });
        Settle();
    }

    // One notch of the mouse wheel towards the scene at a window point.
    void wheelAt(QPointF at)
    {
        QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &wheel);
    }

    vtl::rob::PoseTemplate<float> startPose;
};

} // namespace visualtest
