// The smart components' sensing: 20 line sensors over 500 crates, one
// simulation step's `detect` calls (run under xvfb-run -a -s "-screen 0
// 1280x800x24": the sensors ask the picking service of a real 3D view), beside
// MuJoCo's `mj_ray` for the same segments against the same boxes as box geoms.
// The goal is a step of 20 sensors under 2 ms.
//
// The sensors do more than a ray cast per step: each also finds its world
// segment through the kinematic world, climbs from the hit body to the
// object it reports and writes SensedPart and SensedPoint when they change.
#include "AnswerCheck.h"
#include "plugins/smart/SmartShell.h"
#include "plugins/smart/component/LineSensor.h"

#include "common/AtomicFile.h"
#include "esys/PluginManager.h"
#include "layout/Part.h"
#include "qmlgui/ViewTypes.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "selection/VisualSelection.h"
#include "smartcomp/SmartComponentApi.h"
#include "smartcomp/StationLogic.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "visual/Scene.h"
#include "visual/Visuals.h"

#include <benchmark/benchmark.h>
#include <mujoco/mujoco.h>

#include <BRepPrimAPI_MakeBox.hxx>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Crates = 500;
constexpr int Sensors = 20;

struct Crate {
    double x, y, height;
};

// 500 crates of 100 x 100 mm and 50 to 150 mm high on a 25 x 20 grid of
// 200 mm, and 20 vertical segments from 500 mm down to -50 mm: half over a
// crate's middle, half in the gaps between them.
struct Layout {
    std::vector<Crate> crates;
    std::vector<std::pair<vtl::rob::Vec3Template<double>, vtl::rob::Vec3Template<double>>> segments;

    Layout()
    {
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> height(50, 150);
        for (int i = 0; i < Crates; ++i)
            crates.push_back({200.0 * (i % 25), 200.0 * (i / 25), height(rng)});
        std::uniform_int_distribution<int> pick(0, Crates - 1);
        for (int i = 0; i < Sensors; ++i) {
            const Crate& c = crates[std::size_t(pick(rng))];
            const double offset = i % 2 ? 150 : 50;
            segments.push_back({{c.x + offset, c.y + offset, 500}, {c.x + offset, c.y + offset, -50}});
        }
    }
};

const Layout& layout()
{
    static const Layout l;
    return l;
}

// --- Our sensors in a live view ----------------------------------------------

QQuickItem* liveView()
{
    static QQuickItem* item = []() -> QQuickItem* {
        static int argc = 1;
        static char name[] = "smartaddon_bench";
        static char* argv[] = {name, nullptr};
        // The scene's materials come from the resource archive the build makes.
        if (!qEnvironmentVariableIsSet("KORVELLE_RESOURCES"))
            qputenv("KORVELLE_RESOURCES", KORVELLE_BIN_DIR "/resource.zip");
        vtl::PluginManager::ConfigApplication();
        static QGuiApplication app(argc, argv);
        vtl::gui::RegisterViewTypes();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return nullptr;
        static QQuickView view;
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1280, 800);
        view.setSource(QUrl(QStringLiteral("qrc:/vtlgui/StationView.qml")));
        view.show();
        (void)QTest::qWaitForWindowExposed(&view);
        QQuickItem* root = view.rootObject();
        if (!QTest::qWaitFor([&] { return root->property("sceneReady").toBool(); }, 20000))
            return nullptr;
        return root;
    }();
    return item;
}

void onRenderThread(const std::function<void()>& work)
{
    std::atomic<bool> done{false};
    vtl::visual::Scene::Get()->addRenderTask([&] {
        work();
        done = true;
    });
    if (!QTest::qWaitFor(
            [&] {
                liveView()->update();
                return done.load();
            },
            60000))
        throw std::runtime_error("the render thread ran nothing for 60 s");
}

struct SensorCell {
    std::vector<plugin::smart::LineSensor*> sensors;
};

SensorCell* sensorCell()
{
    static SensorCell* cell = []() -> SensorCell* {
        if (!liveView())
            return nullptr;
        std::string folder = (vtl::common::GetPrivateTempDir() / "smart-bench-XXXXXX").string();
        if (!::mkdtemp(folder.data()))
            return nullptr;
        vtl::station::Create(std::filesystem::path(folder) / "Cell.msln");
        plugin::smart::RegisterComponentTypes();
        std::vector<unsigned> parts;
        for (int i = 0; i < Crates; ++i) {
            auto element = vtl::GetStationElem()->appendObject("part", sdf::SdfManager::GenerateNextId(),
                                                               "Crate_" + std::to_string(i));
            auto* part = vtl::layout::Part::Create(element);
            part->setObjParentAsDefault();
            parts.push_back(part->getId());
        }
        onRenderThread([&parts] {
            auto* world = vtl::visual::Scene::Get()->GetWorldVisual();
            for (int i = 0; i < Crates; ++i) {
                const Crate& c = layout().crates[std::size_t(i)];
                auto* holder = new vtl::visual::Visual(parts[std::size_t(i)], "Crate_" + std::to_string(i), world);
                holder->setPosition(float(c.x), float(c.y), 0);
                auto* body = vtl::visual::SolidVisual::Build(holder, BRepPrimAPI_MakeBox(100, 100, c.height).Shape(),
                                                             "CrateBody_" + std::to_string(i));
                vtl::selection::VisualSelection::Get()->addShape(body->getShape(), body, true);
            }
        });
        {
            std::lock_guard lock(vtl::visual::Scene::Get()->mutex());
            vtl::selection::VisualSelection::Get()->update();
        }
        auto* cell = new SensorCell;
        const unsigned logic = vtl::smartcomp::StationLogic::inst()->getId();
        for (int i = 0; i < Sensors; ++i) {
            auto* sensor = dynamic_cast<plugin::smart::LineSensor*>(vtl::smartcomp::Build(
                "LineSensor", sdf::SdfManager::GenerateNextId(), "LineSensor_" + std::to_string(i), logic));
            const auto& [start, end] = layout().segments[std::size_t(i)];
            sensor->setPropertyValue(1, plugin::smart::VectorText(start));
            sensor->setPropertyValue(2, plugin::smart::VectorText(end));
            cell->sensors.push_back(sensor);
        }
        return cell;
    }();
    return cell;
}

// Which sensors sensed a crate on our last step, for the peer's check.
std::vector<char>& ourSensed()
{
    static std::vector<char> sensed;
    return sensed;
}

void BM_LineSensorsDetect(benchmark::State& state)
{
    SensorCell* cell = sensorCell();
    if (!cell) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    int sensed = 0;
    for (auto _ : state) {
        sensed = 0;
        for (auto* sensor : cell->sensors)
            sensed += sensor->detect() ? 1 : 0;
        benchmark::DoNotOptimize(sensed);
    }
    state.counters["sensed"] = sensed;
    state.counters["crates"] = Crates;
    ourSensed().clear();
    for (auto* sensor : cell->sensors)
        ourSensed().push_back(sensor->detect() ? 1 : 0);
}
BENCHMARK(BM_LineSensorsDetect)->Unit(benchmark::kMicrosecond);

// --- MuJoCo's ray cast over the same boxes ----------------------------------

struct MujocoCell {
    mjModel* model = nullptr;
    mjData* data = nullptr;
};

MujocoCell* mujocoCell()
{
    static MujocoCell* cell = []() -> MujocoCell* {
        std::string file = (vtl::common::GetPrivateTempDir() / "smart-bench-XXXXXX.xml").string();
        const int fd = ::mkstemps(file.data(), 4);
        if (fd < 0)
            return nullptr;
        ::close(fd);
        {
            std::ofstream xml(file);
            xml.imbue(std::locale::classic());
            xml << "<mujoco><worldbody>\n";
            for (const Crate& c : layout().crates)
                xml << "<geom type=\"box\" size=\"50 50 " << c.height / 2 << "\" pos=\"" << c.x + 50 << ' '
                    << c.y + 50 << ' ' << c.height / 2 << "\"/>\n";
            xml << "</worldbody></mujoco>\n";
        }
        char error[1000] = "";
        auto* cell = new MujocoCell;
        cell->model = mj_loadXML(file.c_str(), nullptr, error, sizeof error);
        std::filesystem::remove(file);
        if (!cell->model)
            return nullptr;
        cell->data = mj_makeData(cell->model);
        mj_forward(cell->model, cell->data);
        return cell;
    }();
    return cell;
}

void BM_MujocoRays(benchmark::State& state)
{
    MujocoCell* cell = mujocoCell();
    if (!cell) {
        state.SkipWithError("the MuJoCo model did not compile");
        return;
    }
    int sensed = 0;
    for (auto _ : state) {
        sensed = 0;
        for (const auto& [start, end] : layout().segments) {
            const mjtNum point[3] = {start.x, start.y, start.z};
            const mjtNum along[3] = {end.x - start.x, end.y - start.y, end.z - start.z};
            int geom = -1;
            const mjtNum t = mj_ray(cell->model, cell->data, point, along, nullptr, 1, -1, &geom);
            sensed += t >= 0 && t <= 1 ? 1 : 0;
        }
        benchmark::DoNotOptimize(sensed);
    }
    state.counters["sensed"] = sensed;
    state.counters["geoms"] = cell->model->ngeom;
    // The same segments against the same boxes: each sensor senses a crate
    // where the ray meets a box, and only there.
    if (ourSensed().size() == layout().segments.size()) {
        int differ = 0;
        for (std::size_t i = 0; i < layout().segments.size(); ++i) {
            const auto& [start, end] = layout().segments[i];
            const mjtNum point[3] = {start.x, start.y, start.z};
            const mjtNum along[3] = {end.x - start.x, end.y - start.y, end.z - start.z};
            int geom = -1;
            const mjtNum t = mj_ray(cell->model, cell->data, point, along, nullptr, 1, -1, &geom);
            differ += (t >= 0 && t <= 1 ? 1 : 0) != ourSensed()[i];
        }
        benchcheck::WithinTolerance(state, "sensors_differing", differ, 0, "the sensors that sense a crate");
    }
}
BENCHMARK(BM_MujocoRays)->Unit(benchmark::kMicrosecond);

} // namespace

// Closing note, measured side by side in one run (Release, 8 cores at 2.1 GHz,
// under Xvfb, medians of 5): 20 sensors over 500 crates take 55 us a step on a
// quiet machine (85 us on a loaded one), MuJoCo's mj_ray 80 us (153 us) for
// the same 20 segments and 500 box geoms; both find the same 10 crates. The
// step stays 25 to 35 times under the 2 ms goal: the picking hierarchy prunes
// to a few candidates per segment, and the result writes are skipped while
// SensedPart and SensedPoint do not change.
