// Frame pacing of the 3D view: four robots jogged through the simulation
// every 20 ms in a cell of about one million triangles, their poses reaching
// the view as keyed render tasks. For each OGRE frame the view records the
// wait for the simulation's update (the render-status handshake), the scene's
// render tasks (processMsgs), OGRE drawing the texture, and the whole frame;
// the benchmark reports their 50th, 95th and 99th percentiles and the view's
// overhead beside OGRE rendering the texture alone (frame minus drawing), and
// the interval from one frame's start to the next's.
// Run under Xvfb, one case per process:
//   xvfb-run -a -s "-screen 0 1280x800x24" bench/vtlgui_view_bench --benchmark_filter=parts:100
#include "ViewBench.h"

#include "qmlgui/OgreItem.h"
#include "qmlgui/OgreNode.h"
#include "qmlgui/SceneProxy.h"

#include "layout/Mechanism.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "station/Manager.h"
#include "station/StationData.h"

#include <benchmark/benchmark.h>

#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr unsigned RobotCount = 4;

unsigned robotId(unsigned r) { return 10000 + 100 * r; }

// Four six-axis arms with a sphere on each link, and `parts` spheres of
// 9 800 triangles on a 10 x 10 grid (100 make about a million triangles).
void writeCell(const std::filesystem::path& file, unsigned parts)
{
    using korvelle::test::PoseXml;
    vtl::station::Create(file);
    const auto data = vtl::GetDataDir();
    std::filesystem::create_directories(data);
    viewbench::WriteSphere(data / "part.stl", 120, 50, 100);
    viewbench::WriteSphere(data / "link.stl", 80, 20, 40);
    std::string xml;
    auto part = [&](unsigned id, unsigned parent, double x, double y, double z, const std::string& stl) {
        xml += "<part id=\"" + std::to_string(id) + "\"><name>P" + std::to_string(id) + "</name><parent>" +
               std::to_string(parent) + "</parent>" + PoseXml(x, y, z) + "<body id=\"" + std::to_string(id + 1) +
               "\"><name>B</name><geometry><file_type>stl</file_type><uri>station://data/" + stl +
               "</uri></geometry></body></part>";
    };
    for (unsigned r = 0; r < RobotCount; ++r) {
        const unsigned m = robotId(r);
        const double x = r % 2 ? 1800 : -1800, y = r / 2 ? 1800 : -1800;
        xml += "<manipulator id=\"" + std::to_string(m) + "\"><name>Robot" + std::to_string(r) + "</name>";
        for (unsigned i = 0; i <= 6; ++i)
            xml += "<link id=\"" + std::to_string(m + 1 + i) + "\"><name>L" + std::to_string(i) + "</name>" +
                   PoseXml(x, y, 150.0 * i) + "<child>" + std::to_string(m + 40 + 2 * i) + "</child></link>";
        for (unsigned i = 1; i <= 6; ++i)
            xml += "<joint id=\"" + std::to_string(m + 10 + i) + "\"><name>J" + std::to_string(i) + "</name><index>" +
                   std::to_string(i) + "</index><parent>" + std::to_string(m + i) + "</parent><child>" +
                   std::to_string(m + 1 + i) + "</child><axis><xyz>0 " + std::to_string(i % 2) + " " +
                   std::to_string(1 - i % 2) + "</xyz><limit><lower>-170</lower><upper>170</upper></limit></axis></joint>";
        xml += "<wrist id=\"" + std::to_string(m + 30) + "\"><name>Wrist</name><parent>" + std::to_string(m + 7) +
               "</parent>" + PoseXml(x, y, 1000) + "</wrist></manipulator>";
        for (unsigned i = 0; i <= 6; ++i)
            part(m + 40 + 2 * i, m + 1 + i, 0, 0, 0, "link.stl");
    }
    for (unsigned i = 0; i < parts; ++i)
        part(30000 + 2 * i, 0, -2250.0 + 500.0 * (i % 10), -2250.0 + 500.0 * (i / 10), 120, "part.stl");
    korvelle::test::AppendToStation(xml);
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(std::ceil(p / 100 * double(values.size())) - 1))];
}

void BM_JoggedCellFrames(benchmark::State& state)
{
    if (!viewbench::StartApp(state))
        return;
    QQuickView view;
    QQuickItem* shown = viewbench::ShowView(state, view);
    if (!shown)
        return;
    auto* item = qobject_cast<vtl::gui::OgreItem*>(shown);
    vtl::gui::SceneProxy proxy;  // mechanism poses become render tasks
    QTemporaryDir dir;
    writeCell(std::filesystem::path(dir.path().toStdString()) / "Cell.msln", unsigned(state.range(1)));
    QMetaObject::invokeMethod(item, "loadStation");
    QTest::qWait(3000);  // the meshes upload
    auto* engine = vtl::simulation::Simulation::inst();
    for (unsigned r = 0; r < RobotCount; ++r) {
        auto* mechanism = sdf::SdfManager::Get<vtl::layout::Mechanism>(robotId(r));
        if (!mechanism) {
            state.SkipWithError("the cell's robots were not built");
            return;
        }
        engine->addMechanism(mechanism);
    }
    QTest::qWait(500);

    std::vector<vtl::gui::FrameTiming> timings;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        // A jogging hand on each robot, every 20 ms.
        std::thread jogger([&] {
            double angle = 0;
            while (!stop) {
                angle = std::fmod(angle + 1.5, 120);
                for (unsigned r = 0; r < RobotCount; ++r)
                    for (unsigned joint = 1; joint <= 3; ++joint)
                        engine->jogJoint(robotId(r), joint, angle - 60);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        item->frameLog()->take();
        QTest::qWait(int(state.range(0)));
        stop = true;
        jogger.join();
        timings = item->frameLog()->take();
    }
    // The interval between frames beside what one costs: a view that waits
    // between frames shows fewer than its cost allows.
    std::vector<double> frame, wait, tasks, render, overhead, interval;
    for (std::size_t i = 1; i < timings.size(); ++i)
        interval.push_back(double(timings[i].began - timings[i - 1].began) / 1e6);
    for (const auto& t : timings) {
        frame.push_back(double(t.frame) / 1e6);
        wait.push_back(double(t.wait) / 1e6);
        tasks.push_back(double(t.processMsgs) / 1e6);
        render.push_back(double(t.render) / 1e6);
        overhead.push_back(double(t.frame - t.render) / 1e6);
    }
    state.counters["frames"] = double(timings.size());
    for (const auto& [name, values] : {std::pair{"frame", &frame}, std::pair{"wait", &wait},
                                       std::pair{"processMsgs", &tasks}, std::pair{"ogre_render", &render},
                                       std::pair{"overhead", &overhead}, std::pair{"interval", &interval}}) {
        state.counters[std::string(name) + "_p50_ms"] = percentile(*values, 50);
        state.counters[std::string(name) + "_p95_ms"] = percentile(*values, 95);
        state.counters[std::string(name) + "_p99_ms"] = percentile(*values, 99);
    }
}
// Arguments: milliseconds measured, parts in the cell. The scene exists once
// per process: run one case per process (--benchmark_filter).
BENCHMARK(BM_JoggedCellFrames)
    ->ArgNames({"ms", "parts"})
    ->Args({8000, 100})
    ->Args({8000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
