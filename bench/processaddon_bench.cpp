// Redo and undo of the process plug-in's curve-operation command and of the
// deletion of the operation it made, over one merged path of 10 000 poses
// (targets, moves, their elements and registrations). Goal: each under a
// second on two cores. The path editor's table following 5 000 rows removed
// and added again through the broker, beside a QStandardItemModel tree given
// the same updates (goal: at least as fast), and the editor planning 5 000
// moves beside the same records made in a plain loop over the path.
//
// Measured on 15 cores under light load: the table 2.1 ms for the 5 000 rows
// out and in again, the QStandardItemModel tree 4.7 ms; planning 2.4 ms, the
// plain loop 2.2 ms.
//
// The clone of an operation with 5 000 targets beside bare deep copies of
// its elements (goal: at most 3 times), on two cores: 92 ms against 68 ms.
#include "plugins/process/command/CloneOperationCommand.h"
#include "plugins/process/command/CreateCurveOperationCommand.h"
#include "plugins/process/command/OperationCommands.h"
#include "plugins/process/model/PathEditorModel.h"
#include "plugins/process/model/PathTableModel.h"

#include "task/OperationTestSupport.h"

#include "rob/Dir.h"
#include "rob/Orient.h"
#include "rob/Rotation.h"
#include "sdformat/Element.h"
#include "task/DataItem.h"
#include "task/EdgeMfgShape.h"
#include "task/Operation.h"
#include "task/WObjDataItem.h"

#include "broker/SignalBroker.h"
#include "rob/Move.h"
#include "sdformat/SdfManager.h"
#include "task/Instruction.h"
#include "task/MoveInst.h"
#include "task/Path.h"

#include <benchmark/benchmark.h>

#include <QHash>
#include <QStandardItemModel>

#include <memory>
#include <numbers>

namespace {

using vtl::process::TargetPose;
using Pose = vtl::rob::PoseTemplate<double>;

constexpr int kPoses = 10'000;

// A task with a work object and one curve operation command, not yet run.
struct Cell : tasktest::OperationFixture {
    explicit Cell(int poseCount = kPoses)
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
        for (int i = 0; i < poseCount; ++i)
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

// The path editor's table over one operation whose path holds 5 000 moves,
// shown in the table (and, for the peer, in a QStandardItemModel tree).
constexpr int kRows = 5'000;

struct EditorCell : tasktest::OperationFixture {
    EditorCell()
    {
        operation = dynamic_cast<vtl::task::PathOperation*>(create(task->getElement(), "Generic"));
        path = givePath(operation);
        for (int i = 0; i < kRows; ++i)
            addMove(path, "MoveL", "T" + std::to_string(i));
        instructions = path->getInstructions();
    }

    vtl::task::PathOperation* operation = nullptr;
    vtl::task::Path* path = nullptr;
    std::vector<vtl::task::Instruction*> instructions;
};

// Plans without moving anything: takes the records and frees them.
struct PlanningController : tasktest::FakeController {
    using tasktest::FakeController::FakeController;
    bool plan(unsigned, std::vector<vtl::rob::Move*>&& moves) override
    {
        for (vtl::rob::Move* move : moves)
            delete move;
        return !moves.empty();
    }
};

// Every row of the path removed and added again through the broker's events,
// as deleting and restoring the moves announces them.
void PathTableBrokerRemoveAndAdd(benchmark::State& state)
{
    EditorCell cell;
    plugin::process::PathTableModel table;
    table.addOperationById(cell.operation->getId());
    const unsigned pathId = cell.path->getId();
    for (auto _ : state) {
        for (const vtl::task::Instruction* instruction : cell.instructions)
            vtl::broker::SignalBroker::instructionRemoved(instruction->getId(), pathId);
        for (std::size_t i = 0; i < cell.instructions.size(); ++i)
            vtl::broker::SignalBroker::instructionAdded(cell.instructions[i], cell.path, unsigned(i));
    }
    if (table.rowCount(table.index(0, 0)) != kRows)
        state.SkipWithError("the rows did not come back");
}

// The peer: a QStandardItemModel tree given the same updates, its rows found
// through an id index of its own.
void StandardItemModelRemoveAndAdd(benchmark::State& state)
{
    EditorCell cell;
    QStandardItemModel model;
    auto* operationRow = new QStandardItem(QString::number(cell.operation->getId()));
    model.appendRow(operationRow);
    QHash<unsigned, QStandardItem*> rows;
    auto rowOf = [&](const vtl::task::Instruction* instruction) {
        auto* item = new QStandardItem(QString::fromStdString(instruction->getDisplayString()));
        item->setData(instruction->getId(), Qt::UserRole + 5);
        rows.insert(instruction->getId(), item);
        return item;
    };
    for (const vtl::task::Instruction* instruction : cell.instructions)
        operationRow->appendRow(rowOf(instruction));
    for (auto _ : state) {
        for (const vtl::task::Instruction* instruction : cell.instructions) {
            QStandardItem* item = rows.take(instruction->getId());
            item->parent()->removeRow(item->row());
        }
        for (std::size_t i = 0; i < cell.instructions.size(); ++i)
            operationRow->insertRow(int(i), rowOf(cell.instructions[i]));
    }
    if (operationRow->rowCount() != kRows)
        state.SkipWithError("the rows did not come back");
}

// Planning the 5 000 shown moves: records made from the task model.
void PathEditorCalculate(benchmark::State& state)
{
    EditorCell cell;
    sdf::SdfManager::Remove(cell.s.controllerId);
    PlanningController controller(cell.s.controllerId);
    sdf::SdfManager::Add(&controller);
    plugin::process::PathEditorModel editor;
    editor.tableModel()->addOperationById(cell.operation->getId());
    for (auto _ : state)
        editor.calculate();
    if (!editor.isPlanned())
        state.SkipWithError("not planned");
    sdf::SdfManager::Remove(cell.s.controllerId);
    sdf::SdfManager::Add(cell.s.controller);
}

// The peer: the same MoveL records made in a plain loop over the path and
// handed to the same controller, with no table or editor between.
void PlainLoopPlan(benchmark::State& state)
{
    EditorCell cell;
    PlanningController controller(cell.s.controllerId);
    const unsigned taskId = cell.task->getId();
    bool planned = false;
    for (auto _ : state) {
        std::vector<vtl::rob::Move*> moves;
        for (vtl::task::Instruction* instruction : cell.path->getInstructions()) {
            auto* move = dynamic_cast<vtl::task::MoveInst*>(instruction);
            if (!move || !move->isMoveInst())
                continue;
            auto* record = new vtl::rob::MoveL;
            record->target = move->getRobTarget();
            record->speed = move->getSpeedData();
            record->tool = move->getToolData();
            record->wobj = move->getWObjData();
            record->instructionId = move->getId();
            moves.push_back(record);
        }
        planned = controller.plan(taskId, std::move(moves));
    }
    if (!planned)
        state.SkipWithError("not planned");
}

// A merged operation of 5 000 moves: its clone's copies (built at
// construction) beside bare deep copies of the operation's, its path's and
// its targets' elements.
constexpr int kClonePoses = 5'000;

void CloneOperationBuild(benchmark::State& state)
{
    Cell cell(kClonePoses);
    cell.create->redo();
    const unsigned id = cell.create->operationId();
    for (auto _ : state) {
        plugin::process::CloneOperationCommand clone(id);
        benchmark::DoNotOptimize(clone.cloneId());
    }
}

void CloneOperationElementCopyPeer(benchmark::State& state)
{
    Cell cell(kClonePoses);
    cell.create->redo();
    auto* operation = sdf::SdfManager::Get<vtl::task::PathOperation>(cell.create->operationId());
    vtl::task::Path* path = operation->getPath();
    for (auto _ : state) {
        std::vector<std::shared_ptr<sdf::Element>> copies{operation->getElement()->clone(), path->getElement()->clone()};
        for (vtl::task::MoveInst* move : path->getMoveInstructions())
            copies.push_back(move->getTargetItem()->getElement()->clone());
        benchmark::DoNotOptimize(copies.data());
    }
}

BENCHMARK(CloneOperationBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(CloneOperationElementCopyPeer)->Unit(benchmark::kMillisecond);
BENCHMARK(PathTableBrokerRemoveAndAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(StandardItemModelRemoveAndAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(PathEditorCalculate)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainLoopPlan)->Unit(benchmark::kMillisecond);
BENCHMARK(CurveOperationRedo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CurveOperationUndo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DeleteOperationRedo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DeleteOperationUndo)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
