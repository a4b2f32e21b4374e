// The TCP trace in a real 3D view (run under xvfb-run -a -s "-screen 0
// 1280x800x24"): 30 000 points appended one by one on the render thread, as
// the trace follows a long run, beside a plain manual object that holds the
// same points in a vector and is written whole again on every append.
//
// Measured on a loaded machine (load average 14 to 18, llvmpipe under Xvfb):
// the trace 106 ms for the 30 000 points (sections of 256 points), the plain
// object 10 to 25 s; with sections of 1024 points the trace took 1.6 s.
#include "ViewBench.h"

#include "visual/ProgramVisuals.h"
#include "visual/Scene.h"

#include <benchmark/benchmark.h>

#include <OgreManualObject.h>
#include <OgreSceneManager.h>

#include <QQuickItem>
#include <QQuickView>

#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int TracePoints = 30'000;

using Point = std::pair<vtl::rob::PosTemplate<double>, vtl::rob::ColorTemplate<float>>;

// A helix of the trace's points, coloured along the way.
const std::vector<Point>& tracePoints()
{
    static const std::vector<Point> points = [] {
        std::vector<Point> made;
        for (int i = 0; i < TracePoints; ++i) {
            const double t = i * 0.01;
            made.emplace_back(vtl::rob::PosTemplate<double>(500 * std::cos(t), 500 * std::sin(t), i * 0.05),
                              vtl::rob::ColorTemplate<float>(float(i % 256) / 255.f, 0.5f, 1.f));
        }
        return made;
    }();
    return points;
}

// The view, shown once for both benchmarks; null without a display.
QQuickItem* liveView(benchmark::State& state)
{
    static bool tried = false;
    static QQuickItem* item = nullptr;
    if (!tried) {
        tried = true;
        // The trace's material comes from the resource archive the build makes.
        if (!qEnvironmentVariableIsSet("KORVELLE_RESOURCES"))
            qputenv("KORVELLE_RESOURCES", KORVELLE_BIN_DIR "/resource.zip");
        if (viewbench::StartApp(state)) {
            static QQuickView view;
            item = viewbench::ShowView(state, view);
        }
        return item;
    }
    if (!item)
        state.SkipWithError("the view did not start");
    return item;
}

// Times the appends on the render thread; the visual is made before and
// dropped after, both untimed.
template <typename Make, typename Append, typename Drop>
void timeAppends(benchmark::State& state, Make make, Append append, Drop drop)
{
    QQuickItem* view = liveView(state);
    if (!view)
        return;
    const std::vector<Point>& points = tracePoints();
    for (auto _ : state) {
        double seconds = 0;
        viewbench::OnRenderThread(view, [&] {
            auto trace = make();
            const auto start = std::chrono::steady_clock::now();
            for (const auto& [position, colour] : points)
                append(trace, position, colour);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            drop(trace);
        });
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(points.size()));
}

void TcpTraceAppend(benchmark::State& state)
{
    using vtl::visual::Scene;
    using vtl::visual::TcpTraceVisual;
    timeAppends(
        state, [] { return new TcpTraceVisual(Scene::Get()->GetWorldVisual()); },
        [](TcpTraceVisual* trace, const auto& position, const auto& colour) { trace->addColorPoint(position, colour); },
        [](TcpTraceVisual* trace) { Scene::Get()->deleteVisual(trace); });
}

// The plain way: every append writes the whole strip again.
struct PlainLine
{
    Ogre::ManualObject* manual = nullptr;
    std::vector<Point> points;
};

void PlainManualObjectAppend(benchmark::State& state)
{
    using vtl::visual::Scene;
    timeAppends(
        state,
        [] {
            auto* line = new PlainLine;
            line->manual = Scene::Get()->GetSceneManager()->createManualObject("PlainTrace");
            line->manual->setDynamic(true);
            Scene::Get()->GetSceneManager()->getRootSceneNode()->attachObject(line->manual);
            return line;
        },
        [](PlainLine* line, const auto& position, const auto& colour) {
            line->points.emplace_back(position, colour);
            if (!line->manual->getSections().empty())
                line->manual->beginUpdate(0);
            else
                line->manual->begin("TcpTrace", Ogre::RenderOperation::OT_LINE_STRIP, Ogre::RGN_DEFAULT);
            for (const auto& [p, c] : line->points) {
                line->manual->position(float(p.x), float(p.y), float(p.z));
                line->manual->colour(c[0], c[1], c[2], 1.0f);
            }
            line->manual->end();
        },
        [](PlainLine* line) {
            line->manual->detachFromParent();
            Scene::Get()->GetSceneManager()->destroyManualObject(line->manual);
            delete line;
        });
}

} // namespace

BENCHMARK(TcpTraceAppend)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlainManualObjectAppend)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
