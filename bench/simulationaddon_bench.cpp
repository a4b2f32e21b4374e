// The signal analyzer's sampling tick while a run is recorded with the live
// chart on: 4 robots x 17 signals (6 joints, the tool's quaternion, position
// and configuration) read from the station, recorded and appended to the
// chart's series, with the Y axis kept tidy. Beside it, the peer: a plain
// std::vector<QVector2D> append of the same 68 samples per tick, the least a
// recorder can do. The goal is a tick far below 1 ms.
//
// The robot targets come from a stand-in controller that answers at once:
// the controller's own kinematics belong to the motion benchmarks. The chart's
// canvases draw in QML and are not part of the tick. The counters give the
// memory per simulated hour (one tick per 20 ms) of both, from the capacity
// the runs hold.
#include "plugins/simulation/model/SignalAnalyzerModel.h"
#include "plugins/simulation/model/SignalHistoryModel.h"
#include "plugins/simulation/model/SignalSetupModel.h"
#include "plugins/simulation/model/SimulationControlModel.h"
#include "support/ControllerStub.h"

#include "common/AtomicFile.h"
#include "layout/Joint.h"
#include "layout/Manipulator.h"
#include "layout/Wrist.h"
#include "qmlgui/model/LineChartModel.h"
#include "qmlgui/model/LineSeries.h"
#include "sdformat/Element.h"
#include "sdformat/SDF.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "task/Task.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace plugin::simulation;

constexpr int kRobots = 4;
constexpr int kSignalsPerRobot = 17;
constexpr double kStep = 0.02;
constexpr double kTicksPerHour = 3600.0 / kStep;

// A six-axis arm: links first..first+6, joints first+10..first+15, wrist first+20.
std::string armXml(unsigned first, int number)
{
    std::string xml = "<manipulator id=\"" + std::to_string(first - 1) + "\"><name>Robot_" + std::to_string(number) +
                      "</name>";
    for (unsigned i = 0; i <= 6; ++i)
        xml += "<link id=\"" + std::to_string(first + i) + "\"><name>Link_" + std::to_string(i) +
               "</name><pose>0 0 " + std::to_string(100 * i) + " 1 0 0 0</pose></link>";
    for (unsigned i = 1; i <= 6; ++i)
        xml += "<joint id=\"" + std::to_string(first + 9 + i) + "\"><name>Joint_" + std::to_string(i) +
               "</name><index>" + std::to_string(i) + "</index><parent>" + std::to_string(first + i - 1) +
               "</parent><child>" + std::to_string(first + i) +
               "</child><axis><limit><lower>-170</lower><upper>170</upper></limit></axis></joint>";
    xml += "<wrist id=\"" + std::to_string(first + 20) + "\"><name>Wrist</name><parent>" + std::to_string(first + 6) +
           "</parent><pose>0 0 700 1 0 0 0</pose></wrist>";
    return xml + "</manipulator>";
}

// A controller whose robot target follows the clock of the benchmark.
class MovingController : public testsupport::ControllerStub {
public:
    vtl::rob::RobTarget getRobTarget(unsigned) override
    {
        vtl::rob::RobTarget target;
        target.pos.x = 800 + 100 * std::sin(*clock);
        target.pos.y = 100 * std::cos(*clock);
        target.pos.z = 600;
        target.confData.cf1 = int(*clock) % 4;
        return target;
    }
    const double* clock = nullptr;
};

// The station with its robots and tasks, and the recording models with every
// source of every task in the setup; made once, kept to the end.
struct Cell {
    Cell()
    {
        std::string pattern = (vtl::common::GetPrivateTempDir() / "signal-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        vtl::station::Create(std::filesystem::path(pattern) / "Cell.x");
        auto station = vtl::GetStationElem();
        for (int r = 0; r < kRobots; ++r) {
            const unsigned first = 910001 + 100 * unsigned(r);
            const auto document = sdf::SDF::ReadSdfFromString("<?xml version=\"1.0\"?><sdf version=\"1.0\"><station>" +
                                                              armXml(first, r + 1) + "</station></sdf>");
            auto element = document->Root()->get("station")->get("manipulator");
            element->removeFromParent();
            auto* arm = vtl::layout::Manipulator::Create(station->append(element));
            auto* task = vtl::task::Task::Build(first + 50, "T_ROB" + std::to_string(r + 1), arm, arm->getWrist(), 0);
            arm->getWrist()->setTask(task);
            controllers[r].clock = &time;
            arm->setController(&controllers[r]);
            arms.push_back(arm);
        }
        control = std::make_unique<SimulationControlModel>();
        setup = std::make_unique<SignalSetupModel>();
        history = std::make_unique<SignalHistoryModel>();
        analyzer = std::make_unique<SignalAnalyzerModel>(setup.get(), history.get());
        setup->sourceTreeModel()->rebuild();
        auto* tree = setup->sourceTreeModel();
        for (int row = 0; row < tree->rowCount(); ++row)
            setup->updateSetupTable(tree->index(row, 0), Qt::Checked);
        control->setMotionStatus(SimulationControlModel::InMotion);
    }

    // The simulation moving the joints between two ticks.
    void move()
    {
        time += kStep;
        for (vtl::layout::Manipulator* arm : arms)
            for (vtl::layout::Joint* joint : arm->joints)
                joint->value = 30 * std::sin(time + joint->index);
    }

    double time = 0;
    MovingController controllers[kRobots];
    std::vector<vtl::layout::Manipulator*> arms;
    std::unique_ptr<SimulationControlModel> control;
    std::unique_ptr<SignalSetupModel> setup;
    std::unique_ptr<SignalHistoryModel> history;
    std::unique_ptr<SignalAnalyzerModel> analyzer;
};

Cell& cell()
{
    static auto* made = new Cell;
    return *made;
}

void SampleTickLiveChart(benchmark::State& state)
{
    Cell& c = cell();
    if (c.setup->setup().size() != std::size_t(kRobots * kSignalsPerRobot)) {
        state.SkipWithError("the setup does not hold 4 x 17 signals");
        return;
    }
    // A new run: its first tick opens the record.
    c.time = 0;
    c.move();
    c.analyzer->onSimulationTimeChanged(c.time);
    std::int64_t ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.move();
        state.ResumeTiming();
        c.analyzer->onSimulationTimeChanged(c.time);
        ++ticks;
    }
    // What a recorded point holds: the run's own list and the live series.
    std::size_t bytes = 0;
    std::size_t points = 0;
    for (const auto& [id, signal] : c.analyzer->recorded()) {
        bytes += std::size_t(signal.points.capacity()) * sizeof(QVector2D);
        points += std::size_t(signal.points.size());
    }
    for (const vtl::gui::LineSeries* series : c.analyzer->chartModel()->lineSeries)
        bytes += std::size_t(series->points.capacity()) * sizeof(QVector2D);
    const double perTick = points ? double(bytes) / (double(points) / (kRobots * kSignalsPerRobot)) : 0;
    state.counters["signals"] = double(c.analyzer->recorded().size());
    state.counters["MB_per_sim_hour"] = perTick * kTicksPerHour / 1e6;
    state.SetItemsProcessed(ticks * kRobots * kSignalsPerRobot);
}

void PlainVectorAppend(benchmark::State& state)
{
    Cell& c = cell();
    std::vector<std::vector<QVector2D>> series(kRobots * kSignalsPerRobot);
    std::vector<float> values(series.size());
    std::int64_t ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.move();
        for (std::size_t k = 0; k < values.size(); ++k)
            values[k] = float(30 * std::sin(c.time + double(k)));
        state.ResumeTiming();
        for (std::size_t k = 0; k < series.size(); ++k)
            series[k].push_back(QVector2D(float(c.time), values[k]));
        benchmark::ClobberMemory();
        ++ticks;
    }
    std::size_t bytes = 0;
    for (const auto& points : series)
        bytes += points.capacity() * sizeof(QVector2D);
    const double perTick = ticks ? double(bytes) / double(ticks) : 0;
    state.counters["MB_per_sim_hour"] = perTick * kTicksPerHour / 1e6;
    state.SetItemsProcessed(ticks * kRobots * kSignalsPerRobot);
}

} // namespace

BENCHMARK(SampleTickLiveChart)->Unit(benchmark::kMicrosecond)->Iterations(180000);
BENCHMARK(PlainVectorAppend)->Unit(benchmark::kMicrosecond)->Iterations(180000);
