// The exporter's tree and its three writers over one path of 10 000 and
// 100 000 moves, with the inverse kinematics faked (a fixed answer) and real
// (the closed-form solver of the motion library on a six-axis arm). The
// floor: the same number of lines with their numbers written by
// std::to_chars alone. Times grow linearly when the per-move time stays put
// from 10 000 to 100 000.
#include "exporter/ExportFixture.h"

#include "SixAxisArm.h"

#include "motion/GeometricIK.h"
#include "motion/TrajectoryPlanner.h"
#include "rob/RobotConfig.h"
#include "rob/ScrewAxis.h"
#include "rob/Transform.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <map>
#include <memory>
#include <numbers>
#include <random>

namespace {

using namespace exportertest;
using vtl::rob::Dir;
using vtl::rob::Pos;

// Solves each target as the flange pose in the base (identity tool and work object).
class RealSolver : public FakeSolver {
public:
    std::optional<rob::RobJointA> nominalJoints(vtl::task::Task&, const rob::RobTarget& target, const rob::WObjData&,
                                                const rob::ToolData&) override
    {
        vtl::motion::GeometricIK solver(model, false);
        solver.computeTargetConfigurations(target.getPose());
        const auto chosen = vtl::motion::TrajectoryPlanner::selectSolution(solver.targetConfigurations, target.confData);
        if (!chosen)
            return std::nullopt;
        return joints(chosen->j1, chosen->j2, chosen->j3, chosen->j4, chosen->j5, chosen->j6);
    }

    vtl::rob::RobotConfig model = SixAxisArm();
};

// One task per size: a path of moves to reachable targets, one in four a
// joint move, every other one user-taught.
struct BigTask {
    explicit BigTask(int moves)
    {
        vtl::rob::RobotConfig model = SixAxisArm();
        std::mt19937_64 random(20261218);
        std::vector<ExportTask::Move> list;
        for (int n = 0; n < moves; ++n) {
            std::array<double, 6> q{};
            const std::array<double, 6> lower{-150, -60, -150, -150, -100, -150};
            const std::array<double, 6> upper{150, 120, 50, 150, 100, 150};
            for (int i = 0; i < 6; ++i)
                q[i] = std::uniform_real_distribution<double>(lower[i], upper[i])(random);
            const vtl::rob::RobJoint joints(q[0], q[1], q[2], q[3], q[4], q[5]);
            const vtl::rob::Transform flange = model.getWristPoseInBase(joints);
            vtl::rob::RobTarget target;
            target.pos = Pos(flange.translation);
            target.orient = vtl::rob::OrientTemplate<double>(flange.rotation);
            target.confData = vtl::rob::ConfData::FromRobJoint(joints, model);
            list.push_back({n % 4 == 0 ? "movej" : "movel", "t" + std::to_string(n), target, n % 2 == 1});
        }
        task.generic("Path_1", list);
    }
    ExportTask task;
};

// Built once and kept to the end of the process: the registries the tasks
// live in are gone by the time static objects are destroyed.
BigTask& bigTask(int moves)
{
    static auto* tasks = new std::map<int, BigTask*>;
    BigTask*& slot = (*tasks)[moves];
    if (!slot)
        slot = new BigTask(moves);
    return *slot;
}

void Tree(benchmark::State& state)
{
    BigTask& big = bigTask(int(state.range(0)));
    Writer writer("RAPID");
    for (auto _ : state) {
        writer.model->setTaskId(0);
        writer.model->setTaskId(big.task.task->getId());
    }
    state.counters["s_per_move"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate
                                                                                | benchmark::Counter::kInvert);
}

void Export(benchmark::State& state, const char* language, bool realIK)
{
    BigTask& big = bigTask(int(state.range(0)));
    std::shared_ptr<FakeSolver> solver = realIK ? std::make_shared<RealSolver>() : std::make_shared<FakeSolver>();
    Writer writer(language, solver);
    writer.model->setTaskId(big.task.task->getId());
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = writer.model->generateCode();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = double(bytes);
    state.counters["s_per_move"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate
                                                                                | benchmark::Counter::kInvert);
}

// One line per move with its 17 numbers, written by std::to_chars: what
// writing the text costs at the least.
void Floor(benchmark::State& state)
{
    const int moves = int(state.range(0));
    for (auto _ : state) {
        std::string out;
        out.reserve(std::size_t(moves) * 200);
        char buffer[32];
        for (int n = 0; n < moves; ++n) {
            out += "    movel({";
            for (int k = 0; k < 17; ++k) {
                const double value = n * 0.37 + k * 11.5;
                const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
                out.append(buffer, end);
                out += ", ";
            }
            out += "}, speed1, z10, tool1, wobj:=wobj1);\n";
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["s_per_move"] = benchmark::Counter(double(moves), benchmark::Counter::kIsIterationInvariantRate
                                                                       | benchmark::Counter::kInvert);
}

void FakeIK(benchmark::State& state, const char* language) { Export(state, language, false); }
void RealIK(benchmark::State& state, const char* language) { Export(state, language, true); }

const std::vector<int64_t> kSizes{10000, 100000};

BENCHMARK(Tree)->ArgsProduct({kSizes})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(FakeIK, RAPID, "RAPID")->ArgsProduct({kSizes})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(FakeIK, Ulvar, "Ulvar")->ArgsProduct({kSizes})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(FakeIK, KRL, "KRL")->ArgsProduct({kSizes})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RealIK, RAPID, "RAPID")->ArgsProduct({kSizes})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RealIK, Ulvar, "Ulvar")->ArgsProduct({kSizes})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RealIK, KRL, "KRL")->ArgsProduct({kSizes})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Floor)->ArgsProduct({kSizes})->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
