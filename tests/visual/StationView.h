#pragma once

#include "MainWindow.h"

#include "visual/Camera.h"

#include "esys/ActionManager.h"
#include "rob/Pose.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QWheelEvent>

namespace visualtest {

// The main window over the freshly opened fixture station; the camera is
// put back and the station closed after each test.
class StationView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "drawing needs a display";
        window = MainWindow();
        ASSERT_NE(window, nullptr) << "the main window did not come up";
        ASSERT_TRUE(WaitForScene());
        ASSERT_TRUE(OpenFixtureStation(dir.path()));
        OnRenderThread([&] { startPose = vtl::visual::Camera::Get()->getWorldPose(); });
        Settle();
    }

    void TearDown() override
    {
        if (!window)
            return;
        vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.closeStation"), {});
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

    QQuickWindow* window = nullptr;
    QTemporaryDir dir;
    vtl::rob::PoseTemplate<float> startPose;
};

} // namespace visualtest
