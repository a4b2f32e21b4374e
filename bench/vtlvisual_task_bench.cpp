// A robot task of 10 000 MoveL targets in the 3D view: the time the scene
// takes to build the task's visuals (markers, arrows, path line) on the render
// thread, and the frame time while the camera orbits, beside the frame time
// of the same view before the task was built and with the task's arrows off. Run under Xvfb
// (xvfb-run -a -s "-screen 0 1280x800x24") with KORVELLE_RESOURCES naming
// the build's resource.zip.
#include "qmlgui/ViewTypes.h"
#include "visual/Scene.h"

#include "esys/PluginManager.h"
#include "task/MoveInst.h"
#include "task/Path.h"
#include "task/PathTestSupport.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

namespace {

constexpr int MoveCount = 10000;

struct FrameTimes
{
    double median = 0;
    double p95 = 0;
};

// Frame-to-frame times (after glFinish) of 300 frames, one orbit step each.
FrameTimes orbitFrames(QQuickView& view, QQuickItem* item)
{
    QElapsedTimer clock;
    std::vector<double> stamps;
    const auto connection = QObject::connect(&view, &QQuickWindow::afterRendering, &view, [&] {
        QOpenGLContext::currentContext()->functions()->glFinish();
        stamps.push_back(double(clock.nsecsElapsed()) / 1e6);
    }, Qt::DirectConnection);
    clock.start();
    while (stamps.size() < 301) {
        const std::size_t seen = stamps.size();
        QMetaObject::invokeMethod(item, "rotateScene", Q_ARG(qreal, 3.0), Q_ARG(qreal, 0.0));
        QTest::qWaitFor([&] { return stamps.size() > seen; }, 5000);
    }
    QObject::disconnect(connection);
    std::vector<double> times;
    for (std::size_t i = 1; i < stamps.size(); ++i)
        times.push_back(stamps[i] - stamps[i - 1]);
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[std::min(times.size() - 1, times.size() * 95 / 100)]};
}

void BM_TaskOf10000MoveL(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "vtlvisual_task_bench";
    static char* argv[] = {name, nullptr};
    vtl::PluginManager::ConfigApplication();
    static QGuiApplication app(argc, argv);
    vtl::gui::RegisterViewTypes();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1280, 800);
    view.setSource(QUrl(QStringLiteral("qrc:/vtlgui/StationView.qml")));
    QQuickItem* item = view.rootObject();
    view.show();
    QTest::qWaitForWindowExposed(&view);
    if (!QTest::qWaitFor([&] { return item->property("sceneReady").toBool(); }, 20000)) {
        state.SkipWithError("the view did not start (KORVELLE_RESOURCES names the resource archive)");
        return;
    }
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();

    // The task: 10 000 MoveL on a 100 x 100 grid in wobj0.
    tasktest::TaskWithItems program;
    vtl::task::Task* task = program.task;
    vtl::task::Path* path = program.newPath();
    for (int i = 0; i < MoveCount; ++i) {
        auto* move = program.addMove(path, "MoveL", "p" + std::to_string(i));
        move->getTargetItem()->setPose(vtl::rob::PoseTemplate<double>(
            vtl::rob::PosTemplate<double>(-1000.0 + 20.0 * (i % 100), -1000.0 + 20.0 * (i / 100), 300)));
    }
    scene->addTaskFrame(program.s.controllerId, {});

    const FrameTimes empty = orbitFrames(view, item);
    double buildMs = 0;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        scene->addRenderTask([&] {
            const auto start = std::chrono::steady_clock::now();
            scene->buildTask(task->getId());
            buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            done = true;
        });
        QTest::qWaitFor([&] {
            item->update();
            return done.load();
        }, 120000);
    }
    const FrameTimes withTask = orbitFrames(view, item);
    // The same task without its 10 000 arrow cones.
    scene->setDrawPathArrow(false);
    const FrameTimes noArrows = orbitFrames(view, item);
    state.counters["buildTask_ms"] = buildMs;
    state.counters["frame_median_ms"] = withTask.median;
    state.counters["frame_p95_ms"] = withTask.p95;
    state.counters["empty_median_ms"] = empty.median;
    state.counters["median_ratio"] = withTask.median / empty.median;
    state.counters["no_arrows_median_ms"] = noArrows.median;
    scene->closeStation();
    QTest::qWaitFor([&] {
        item->update();
        return false;
    }, 500);
}
BENCHMARK(BM_TaskOf10000MoveL)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
