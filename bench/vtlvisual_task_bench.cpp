// A robot task of 10 000 MoveL targets in the 3D view: the time the scene
// takes to build the task's visuals (markers, arrows, path line) on the render
// thread, and the frame time while the camera orbits, beside the frame time
// of the same view before the task was built and with the task's arrows off. Run under Xvfb
// (xvfb-run -a -s "-screen 0 1280x800x24") with KORVELLE_RESOURCES naming
// the build's resource.zip.
#include "ViewBench.h"
#include "visual/ProgramVisuals.h"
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
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int MoveCount = 10000;

void BM_TaskOf10000MoveL(benchmark::State& state)
{
    if (!viewbench::StartApp(state))
        return;
    QQuickView view;
    QQuickItem* item = viewbench::ShowView(state, view);
    if (!item)
        return;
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

    const viewbench::FrameTimes empty = viewbench::OrbitFrames(view, item);
    // Owned by the render task too, which may outlast a wait that gave up.
    auto buildMs = std::make_shared<std::atomic<double>>(0);
    for (auto _ : state) {
        auto done = std::make_shared<std::atomic<bool>>(false);
        scene->addRenderTask([build = vtl::visual::PrepareTaskVisuals(*scene, task->getId()), buildMs, done] {
            const auto start = std::chrono::steady_clock::now();
            build();
            *buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            *done = true;
        });
        if (!QTest::qWaitFor([&] {
                item->update();
                return done->load();
            }, 120000)) {
            state.SkipWithError("the task's visuals were not built in 120 s");
            return;
        }
    }
    const viewbench::FrameTimes withTask = viewbench::OrbitFrames(view, item);
    // The same task without its 10 000 arrow cones.
    scene->setDrawPathArrow(false);
    const viewbench::FrameTimes noArrows = viewbench::OrbitFrames(view, item);
    state.counters["buildTask_ms"] = buildMs->load();
    state.counters["frame_median_ms"] = withTask.median;
    state.counters["frame_p95_ms"] = withTask.p95;
    state.counters["frame_cost_median_ms"] = withTask.costMedian;
    state.counters["empty_median_ms"] = empty.median;
    state.counters["median_ratio"] = withTask.median / empty.median;
    state.counters["no_arrows_median_ms"] = noArrows.median;
    scene->closeStation();
    // Half a second of frames after the close.
    QElapsedTimer drawing;
    drawing.start();
    while (drawing.elapsed() < 500) {
        item->update();
        QTest::qWait(10);
    }
}
BENCHMARK(BM_TaskOf10000MoveL)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
