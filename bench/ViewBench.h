// The station view in a window of its own, shared by the view's benchmarks.
#pragma once

#include "qmlgui/OgreItem.h"
#include "qmlgui/OgreNode.h"
#include "qmlgui/ViewTypes.h"

#include "esys/PluginManager.h"
#include "visual/Scene.h"
#include "support/StationXml.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace viewbench {

// A binary STL sphere of (rings - 1) x segments x 2 triangles: a fan at each
// pole, bands between. No triangle has zero area, which another reader may
// drop, so every viewer given the file draws the same triangles.
inline void WriteSphere(const std::filesystem::path& file, float radius, int rings, int segments)
{
    auto point = [&](int i, int j) {
        const float theta = float(M_PI) * float(i) / float(rings);
        const float phi = 2 * float(M_PI) * float(j) / float(segments);
        const float ring = i == 0 || i == rings ? 0.0f : radius * std::sin(theta);
        return std::array<float, 3>{ring * std::cos(phi), ring * std::sin(phi), radius * std::cos(theta)};
    };
    std::vector<korvelle::test::StlTriangle> triangles;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            if (i + 1 < rings)
                triangles.push_back({point(i, j), point(i + 1, j), point(i + 1, j + 1)});
            if (i > 0)
                triangles.push_back({point(i, j), point(i + 1, j + 1), point(i, j + 1)});
        }
    korvelle::test::WriteBinaryStl(file, triangles);
}

// Frame-to-frame intervals, and what the view's own drawing of a frame
// cost (its median): the gap between the two is time the view waited.
struct FrameTimes
{
    double median = 0;
    double p95 = 0;
    double costMedian = 0;
};

// Starts the application once; false (with the reason given to the benchmark) without a display.
inline bool StartApp(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "korvelle_bench";
    static char* argv[] = {name, nullptr};
    vtl::PluginManager::ConfigApplication();
    static QGuiApplication app(argc, argv);
    vtl::gui::RegisterViewTypes();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return false;
    }
    return true;
}

// Shows the station view at 1280 x 800; null (with the reason given to the benchmark) when the
// scene does not start.
inline QQuickItem* ShowView(benchmark::State& state, QQuickView& view)
{
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1280, 800);
    view.setSource(QUrl(QStringLiteral("qrc:/vtlgui/StationView.qml")));
    QQuickItem* item = view.rootObject();
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        state.SkipWithError("the window was never shown");
        return nullptr;
    }
    if (!QTest::qWaitFor([&] { return item->property("sceneReady").toBool(); }, 20000)) {
        state.SkipWithError(("the view did not start: " + item->property("startError").toString().toStdString() +
                             " (is KORVELLE_RESOURCES set?)")
                                .c_str());
        return nullptr;
    }
    return item;
}

// Frame-to-frame times (after glFinish) of `frames` frames while the camera orbits.
inline FrameTimes OrbitFrames(QQuickView& view, QQuickItem* item, int frames = 300)
{
    // Owned by the slot as well: a frame the render thread is finishing may
    // still stamp after the disconnect, when this function has returned.
    struct Stamps {
        std::mutex mutex;
        QElapsedTimer clock;
        std::vector<double> stamps;
        std::size_t size()
        {
            std::lock_guard lock(mutex);
            return stamps.size();
        }
    };
    auto shared = std::make_shared<Stamps>();
    auto* view3d = qobject_cast<vtl::gui::OgreItem*>(item);
    if (view3d)
        view3d->frameLog()->take();
    shared->clock.start();
    const auto connection = QObject::connect(&view, &QQuickWindow::afterRendering, &view, [shared] {
        QOpenGLContext::currentContext()->functions()->glFinish();
        std::lock_guard lock(shared->mutex);
        shared->stamps.push_back(double(shared->clock.nsecsElapsed()) / 1e6);
    }, Qt::DirectConnection);
    // The camera turns as under a dragging hand: a step at the display's
    // rate, whatever the frames take. The events are handled as they come
    // (QTest's waits sleep between polls, which would delay each frame).
    QEventLoop loop;
    QTimer stalled;  // the view stopped drawing: report what was measured
    stalled.setSingleShot(true);
    QObject::connect(&stalled, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto counted = QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, [&] {
        if (int(shared->size()) >= frames + 1)
            loop.quit();
        stalled.start(5000);
    }, Qt::QueuedConnection);
    QTimer drag;
    drag.setTimerType(Qt::PreciseTimer);
    QObject::connect(&drag, &QTimer::timeout, item,
                     [item] { QMetaObject::invokeMethod(item, "rotateScene", Q_ARG(qreal, 1.0), Q_ARG(qreal, 0.0)); });
    drag.start(16);
    stalled.start(5000);
    loop.exec();
    drag.stop();
    QObject::disconnect(counted);
    QObject::disconnect(connection);
    std::vector<double> stamps;
    {
        std::lock_guard lock(shared->mutex);
        stamps = shared->stamps;
    }
    std::vector<double> times;
    for (std::size_t i = 1; i < stamps.size(); ++i)
        times.push_back(stamps[i] - stamps[i - 1]);
    if (times.empty())
        return {};
    std::vector<double> costs;
    if (view3d)
        for (const auto& timing : view3d->frameLog()->take())
            costs.push_back(double(timing.frame) / 1e6);
    std::sort(times.begin(), times.end());
    std::sort(costs.begin(), costs.end());
    return {times[times.size() / 2], times[std::min(times.size() - 1, times.size() * 95 / 100)],
            costs.empty() ? 0 : costs[costs.size() / 2]};
}

// Runs work on the render thread of the view and waits for it.
inline void OnRenderThread(QQuickItem* item, const std::function<void()>& work, int timeoutMs = 600000)
{
    std::atomic<bool> done{false};
    vtl::visual::Scene::Get()->addRenderTask([&] {
        work();
        done = true;
    });
    (void)QTest::qWaitFor(
        [&] {
            item->update();
            return done.load();
        },
        timeoutMs);
}

} // namespace viewbench
