// Frame times of the 3D view drawing a station of about one million
// triangles (a robot and 100 STL parts), the camera orbiting one step a
// frame. Run under Xvfb (xvfb-run -a -s "-screen 0 1280x800x24"); reports the
// median and 95th percentile of the time from one finished frame to the next.
#include "ViewBench.h"

#include "support/StationXml.h"

#include "esys/PluginManager.h"
#include "station/Manager.h"
#include "station/StationData.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A station with a robot carrying a sphere on each link and 100 spheres of
// 10 000 triangles each on a 10 × 10 grid. With KORVELLE_BENCH_EXPORT set to
// a folder, the STL files and a list of where each one is placed ("file x y
// z" per line) are written there too, for measuring another viewer on the
// same triangles.
void writeStation(const std::filesystem::path& file)
{
    using korvelle::test::PoseXml;
    vtl::station::Create(file);
    const auto data = vtl::GetDataDir();
    std::filesystem::create_directories(data);
    viewbench::WriteSphere(data / "part.stl", 120, 50, 100);
    viewbench::WriteSphere(data / "link.stl", 80, 20, 40);
    std::string placements;
    std::string xml = "<manipulator id=\"100\"><name>Robot</name>";
    for (unsigned i = 0; i <= 6; ++i)
        xml += "<link id=\"" + std::to_string(101 + i) + "\"><name>L" + std::to_string(i) + "</name>" +
               PoseXml(0, 0, 150.0 * i) + "<child>" + std::to_string(201 + i) + "</child></link>";
    for (unsigned i = 1; i <= 6; ++i)
        xml += "<joint id=\"" + std::to_string(110 + i) + "\"><name>J" + std::to_string(i) + "</name><index>" +
               std::to_string(i) + "</index><parent>" + std::to_string(100 + i) + "</parent><child>" +
               std::to_string(101 + i) + "</child></joint>";
    xml += "<wrist id=\"120\"><name>Wrist</name><parent>107</parent>" + PoseXml(0, 0, 1000) + "</wrist></manipulator>";
    auto part = [&](unsigned id, unsigned parent, double x, double y, double z, const std::string& stl) {
        xml += "<part id=\"" + std::to_string(id) + "\"><name>P" + std::to_string(id) + "</name><parent>" +
               std::to_string(parent) + "</parent>" + PoseXml(x, y, z) + "<body id=\"" + std::to_string(id + 1000) +
               "\"><name>B</name><geometry><file_type>stl</file_type><uri>station://data/" + stl +
               "</uri></geometry></body></part>";
    };
    for (unsigned i = 0; i <= 6; ++i) {
        part(201 + i, 101 + i, 0, 0, 0, "link.stl");
        placements += "link.stl 0 0 " + std::to_string(150.0 * i) + "\n";
    }
    for (unsigned i = 0; i < 100; ++i) {
        const double x = -2250.0 + 500.0 * (i % 10), y = -2250.0 + 500.0 * (i / 10);
        part(3000 + i, 0, x, y, 120, "part.stl");
        placements += "part.stl " + std::to_string(x) + " " + std::to_string(y) + " 120\n";
    }
    korvelle::test::AppendToStation(xml);
    if (const char* folder = std::getenv("KORVELLE_BENCH_EXPORT")) {
        const std::filesystem::path out(folder);
        std::filesystem::create_directories(out);
        for (const char* stl : {"part.stl", "link.stl"})
            std::filesystem::copy_file(data / stl, out / stl, std::filesystem::copy_options::overwrite_existing);
        std::ofstream(out / "placements.txt") << placements;
    }
}

void BM_OrbitFrames(benchmark::State& state)
{
    if (!viewbench::StartApp(state))
        return;
    QQuickView view;
    QQuickItem* item = viewbench::ShowView(state, view);
    if (!item)
        return;
    QTemporaryDir dir;
    writeStation(std::filesystem::path(dir.path().toStdString()) / "Bench.msln");
    QMetaObject::invokeMethod(item, "loadStation");
    QTest::qWait(3000);  // the station's meshes upload
    viewbench::FrameTimes times;
    for (auto _ : state)
        times = viewbench::OrbitFrames(view, item);
    state.counters["median_ms"] = times.median;
    state.counters["p95_ms"] = times.p95;
}
BENCHMARK(BM_OrbitFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
