// Redo and undo of the process plug-in's curve-operation command and of the
// deletion of the operation it made, over one merged path of 10 000 poses
// (targets, moves, their elements and registrations). Goal: each under a
// second on two cores.
#include "plugins/process/command/CreateCurveOperationCommand.h"
#include "plugins/process/command/OperationCommands.h"

#include "task/OperationTestSupport.h"

#include "rob/Dir.h"
#include "rob/Orient.h"
#include "rob/Rotation.h"
#include "task/EdgeMfgShape.h"
#include "task/WObjDataItem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <numbers>

namespace {

using vtl::process::TargetPose;
using Pose = vtl::rob::PoseTemplate<double>;

constexpr int kPoses = 10'000;

// A task with a work object and one curve operation command, not yet run.
struct Cell : tasktest::OperationFixture {
    Cell()
    {
        vtl::rob::WObjData data;
        data.uframe = Pose(vtl::rob::PosTemplate<double>(100, 50, 0),
                           vtl::rob::OrientTemplate<double>(vtl::rob::RotationTemplate<double>(
                               std::numbers::pi / 2, vtl::rob::DirTemplate<double>(0, 0, 1))));
        const unsigned wobj = vtl::task::WObjDataItem::Build(task, next(), data, "Workobject_1", 0)->getId();
        vtl::process::PathGenParams params;
        params.mergePaths = true;
        params.speed = speed;
        params.zone = zone;
        params.tooldata = tool0;
        params.workobject = wobj;
        const vtl::rob::OrientTemplate<double> down(
            vtl::rob::RotationTemplate<double>(std::numbers::pi, vtl::rob::DirTemplate<double>(1, 0, 0)));
        std::vector<TargetPose> poses;
        for (int i = 0; i < kPoses; ++i)
            poses.emplace_back(i % 50 == 0 ? 1 : 0, Pose(vtl::rob::PosTemplate<double>(i * 0.1, 0, 60), down));
        create = std::make_unique<plugin::process::CreateCurveOperationCommand>(
            0, task->getId(), std::vector<std::shared_ptr<vtl::task::MfgShape>>{std::make_shared<vtl::task::EdgeMfgShape>()},
            nullptr, std::vector<std::vector<TargetPose>>{std::move(poses)}, params, vtl::process::EntryAndExitParams(),
            vtl::process::ApproachRetractParams(), "Cut", 0, 0, false);
    }

    std::unique_ptr<plugin::process::CreateCurveOperationCommand> create;
};

void CurveOperationRedo(benchmark::State& state)
{
    Cell cell;
    for (auto _ : state) {
        cell.create->redo();
        state.PauseTiming();
        cell.create->undo();
        state.ResumeTiming();
    }
}

void CurveOperationUndo(benchmark::State& state)
{
    Cell cell;
    for (auto _ : state) {
        state.PauseTiming();
        cell.create->redo();
        state.ResumeTiming();
        cell.create->undo();
    }
}

void DeleteOperationRedo(benchmark::State& state)
{
    Cell cell;
    cell.create->redo();
    plugin::process::DeleteOperationCommand remove(cell.create->operationId());
    for (auto _ : state) {
        remove.redo();
        state.PauseTiming();
        remove.undo();
        state.ResumeTiming();
    }
    cell.create->undo();
}

void DeleteOperationUndo(benchmark::State& state)
{
    Cell cell;
    cell.create->redo();
    plugin::process::DeleteOperationCommand remove(cell.create->operationId());
    for (auto _ : state) {
        state.PauseTiming();
        remove.redo();
        state.ResumeTiming();
        remove.undo();
    }
    cell.create->undo();
}

BENCHMARK(CurveOperationRedo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CurveOperationUndo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DeleteOperationRedo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DeleteOperationUndo)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
