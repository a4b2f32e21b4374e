// Filling a path with 10 000 MoveL through the SDK (its pose conversions and
// the call by name) beside the process plug-in's createInstructions given
// the same poses as robot records (the peer), in the real main window on the
// window fixture station. Goal: the SDK at most 1.2 times the peer. Run
// under a display (xvfb-run).
//
// Measured on two cores of a loaded 15-core machine, six interleaved
// repetitions: the SDK 3015 ms median (3042 mean), the peer 2788 ms (2840):
// 1.08 times (1.07). The plug-in's own work (targets, moves, their elements
// and visuals) is almost all of it; both spread by about 10 %.
//
// Point clouds, one run on the same machine: GetCloudPoints 4.81 ms for 1 M
// points beside the peer's 5.91 ms (0.81 times), 313 ms for 10 M beside
// 299 ms (1.05 times). CreatePointCloud 1413 ms for 1 M beside the peer's
// narrowing 4.18 ms (338 times), 13 077 ms for 10 M beside 46.4 ms (282
// times): the layout's cloud estimating normals and writing its data file
// is nearly all of it.
#include "support/MainWindowDriver.h"
#include "support/ViewTestEnvironment.h"
#include "support/WindowFixtureStation.h"

#include "sdk/SdkMetaTypes.h"
#include "sdk/vtlsdk.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/PluginManager.h"
#include "esys/IPlugin.h"
#include "esys/PluginSpec.h"
#include "sdformat/SdfManager.h"
#include "layout/PointCloud.h"
#include "task/DataItem.h"
#include "task/Task.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using Ids = korvelle::test::WindowFixtureIds;
constexpr int kMoves = 10'000;

struct Data {
    unsigned speed = 0, zone = 0, tool = 0;
};

Data data()
{
    auto* task = sdf::SdfManager::Get<vtl::task::Task>(Ids::task);
    Data d;
    d.speed = task->getSpeedId("v100");
    for (vtl::task::DataItem* item : task->getDataItems())
        if (item->getName() == "z10")
            d.zone = item->getId();
    d.tool = task->getTool0()->getId();
    return d;
}

std::vector<vtl::Pose> sdkPoses()
{
    std::vector<vtl::Pose> poses;
    for (int i = 0; i < kMoves; ++i)
        poses.emplace_back(vtl::Pos(900 + i * 0.02, 0, 60), vtl::Orient(0, 1, 0, 0));
    return poses;
}

std::vector<vtl::rob::Pose> robPoses()
{
    std::vector<vtl::rob::Pose> poses;
    for (int i = 0; i < kMoves; ++i)
        poses.emplace_back(vtl::rob::PosTemplate<double>(900 + i * 0.02, 0, 60), vtl::rob::OrientTemplate<double>(0, 1, 0, 0));
    return poses;
}

// A new empty generic operation; the state's timing is paused around it.
unsigned newOperation()
{
    return vtl::ActionManager::inst()
        ->invokeAction(QStringLiteral("vtl.createGenericOperation"), {Ids::task, QStringLiteral("Bench"), 0})
        .toUInt();
}

void dropOperation()
{
    vtl::CommandManager::inst()->undo();
    vtl::CommandManager::inst()->undo();
}

void BM_Sdk_CreateInstructions(benchmark::State& state)
{
    const Data d = data();
    const std::vector<vtl::Pose> poses = sdkPoses();
    for (auto _ : state) {
        state.PauseTiming();
        const unsigned op = newOperation();
        state.ResumeTiming();
        vtl::CreateInstructions(vtl::MotionType::MoveL, poses, op, d.speed, d.zone, Ids::wobj1, d.tool);
        state.PauseTiming();
        dropOperation();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Sdk_CreateInstructions)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Peer_ProcessCreateInstructions(benchmark::State& state)
{
    const Data d = data();
    const std::vector<vtl::rob::Pose> poses = robPoses();
    QObject* process = vtl::PluginManager::Spec(QStringLiteral("Process"))->plugin();
    for (auto _ : state) {
        state.PauseTiming();
        const unsigned op = newOperation();
        state.ResumeTiming();
        QMetaObject::invokeMethod(process, "createInstructions", Q_ARG(int, 32),
                                  Q_ARG(std::vector<vtl::rob::Pose>, poses), Q_ARG(uint, op), Q_ARG(uint, d.speed),
                                  Q_ARG(uint, d.zone), Q_ARG(uint, Ids::wobj1), Q_ARG(uint, d.tool));
        state.PauseTiming();
        dropOperation();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Peer_ProcessCreateInstructions)->Unit(benchmark::kMillisecond)->UseRealTime();

// Point clouds of 1 M and 10 M points: the SDK's CreatePointCloud (its
// narrowing to single precision, the action and the layout's cloud with its
// data file) and GetCloudPoints (widening the cloud's points) beside a plain
// std::transform of the same conversion into a new vector (the peer). Goal:
// GetCloudPoints at most 2 times the peer; CreatePointCloud's ratio is
// reported.
std::vector<vtl::Pos> cloudPoints(std::int64_t count)
{
    std::vector<vtl::Pos> points(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = vtl::Pos(900 + (i % 1000) * 0.1, -50 + (i / 1000 % 1000) * 0.1, 100 + (i / 1'000'000) * 0.1);
    return points;
}

void BM_Sdk_CreatePointCloud(benchmark::State& state)
{
    const std::vector<vtl::Pos> points = cloudPoints(state.range(0));
    for (auto _ : state) {
        const unsigned id = vtl::CreatePointCloud(points, vtl::Pose());
        state.PauseTiming();
        benchmark::DoNotOptimize(id);
        vtl::CommandManager::inst()->undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Sdk_CreatePointCloud)->Arg(1'000'000)->Arg(10'000'000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Peer_NarrowPoints(benchmark::State& state)
{
    const std::vector<vtl::Pos> points = cloudPoints(state.range(0));
    for (auto _ : state) {
        std::vector<vtl::rob::PosTemplate<float>> narrowed(points.size());
        std::transform(points.begin(), points.end(), narrowed.begin(), [](const vtl::Pos& p) {
            return vtl::rob::PosTemplate<float>{static_cast<float>(p.x), static_cast<float>(p.y),
                                                static_cast<float>(p.z)};
        });
        benchmark::DoNotOptimize(narrowed.data());
    }
}
BENCHMARK(BM_Peer_NarrowPoints)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One cloud of `count` points for the reads, made once per size.
unsigned readCloud(std::int64_t count)
{
    static std::map<std::int64_t, unsigned> clouds;
    auto found = clouds.find(count);
    if (found == clouds.end())
        found = clouds.emplace(count, vtl::CreatePointCloud(cloudPoints(count), vtl::Pose())).first;
    return found->second;
}

void BM_Sdk_GetCloudPoints(benchmark::State& state)
{
    const unsigned id = readCloud(state.range(0));
    for (auto _ : state) {
        std::vector<vtl::Pos> points = vtl::GetCloudPoints(id);
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(BM_Sdk_GetCloudPoints)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Peer_WidenPoints(benchmark::State& state)
{
    const auto& cloud = sdf::SdfManager::Get<vtl::layout::PointCloud>(readCloud(state.range(0)))->points();
    for (auto _ : state) {
        std::vector<vtl::Pos> points(cloud.size());
        std::transform(cloud.begin(), cloud.end(), points.begin(),
                       [](const vtl::rob::PosTemplate<float>& p) { return vtl::Pos(p.x, p.y, p.z); });
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(BM_Peer_WidenPoints)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    korvelle::test::PrepareViewTests(argc, argv, home, RESOURCE_ZIP);
    qputenv("KORVELLE_LIBRARY", QDir(home.path()).filePath(QStringLiteral("library")).toUtf8());
    QGuiApplication app(argc, argv);
    if (!korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                        {QStringLiteral(TASKDATA_PLUGIN_FILE), QStringLiteral(PROCESS_PLUGIN_FILE)})) {
        fprintf(stderr, "no main window: run under a display\n");
        return 1;
    }
    auto* owner = new QObject(&app);
    korvelle::test::RegisterWindowFixtureController(owner);
    if (!korvelle::test::OpenWindowFixtureStation()) {
        fprintf(stderr, "the fixture station did not open\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    korvelle::test::CloseMainWindow();
    return 0;
}
