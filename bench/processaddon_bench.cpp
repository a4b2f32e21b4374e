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
//
// A drag of the tilt ring over a path of 2 000 vectors in the 3D view: each
// mouse move turns the whole path and queues one scene update that the next
// frame draws, beside the peer, a redraw of the whole band on every move
// (goal: a move at most a fifth of the redraw). Run under Xvfb with
// KORVELLE_RESOURCES naming the build's resource.zip. Measured under Xvfb on
// a loaded 15-core machine: a move 43 us (40 us of CPU), the redraw 111 ms
// until the render thread has drawn it (0.4 ms of the GUI thread's CPU).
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

#include "ViewBench.h"
#include "geometry/MfgVectors.h"
#include "plugins/process/model/PathListModel.h"
#include "visual/VectorBand.h"

#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <TopoDS_Edge.hxx>

#include <QHash>
#include <QStandardItemModel>

#include <cstdlib>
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

// Section curves and face contours as the operation pages make them, beside
// the bare OpenCASCADE calls on the same shapes (goal: the pages at most
// 1.3 times the bare calls). The sections: 100 planes across a shell of 100
// B-spline faces, every plane cut with every face and the edges joined into
// one wire, as the page does. The contours: the boundary wires of a plate
// face with 500 holes and the area each encloses.
//
// Measured side by side in one run on the shared 15-core machine (load
// average above 40): the sections 17.6 s a generation, the bare calls
// 21.1 s (0.84x; the page skips the faces whose box misses a plane); the
// contours 71.1 ms, the bare calls 71.0 ms (1.00x).
#include "plugins/process/model/FaceContouringMfgModel.h"
#include "plugins/process/model/MultipleFacesSectionCurveMfgModel.h"
#include "plugins/process/model/PreviewScene.h"
#include "qmlgui/GeometryPickSupport.h"

#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <GC_MakePlane.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Plane.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <ShapeExtend_Status.hxx>
#include <ShapeFix_Wire.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Circ.hxx>

#include <cmath>
#include <list>

namespace {

// A preview scene that drops every call.
struct SilentPreviews : plugin::process::PreviewScene {
    SilentPreviews() { Install(this); }
    ~SilentPreviews() override { Install(nullptr); }
    void clearSelections() override {}
    void removePreviewCurves() override {}
    void addPreviewCurvesWithDirection(std::uint32_t, std::unique_ptr<vtl::geometry::PointList>,
                                       const vtl::rob::Vec3Template<float>&) override
    {
    }
    void previewCurves(const std::vector<TopoDS_Wire>&, const vtl::rob::PoseTemplate<float>&) override {}
    void previewEdges(const std::vector<TopoDS_Edge>&, const vtl::rob::PoseTemplate<float>&) override {}
    void drawPolylines(const std::vector<std::vector<vtl::rob::PosTemplate<float>>>&, std::uint32_t) override {}
    void removePolylines() override {}
    void addTempPoint(std::uint32_t, std::uint32_t, const vtl::rob::PosTemplate<float>&) override {}
    void removeTempVisual(std::uint32_t) override {}
    void previewFace(const TopoDS_Face&, std::uint32_t) override {}
    void removePreviewFaces() override {}
};

// A wavy 100 x 100 B-spline surface cut into 10 x 10 faces, sewn into one shell.
TopoDS_Shape bsplineShell()
{
    TColgp_Array2OfPnt points(1, 21, 1, 21);
    for (int i = 1; i <= 21; ++i)
        for (int j = 1; j <= 21; ++j) {
            const double x = (i - 1) * 5.0, y = (j - 1) * 5.0;
            points(i, j) = gp_Pnt(x, y, 4 * std::sin(x / 15) * std::cos(y / 20));
        }
    const opencascade::handle<Geom_BSplineSurface> surface = GeomAPI_PointsToBSplineSurface(points).Surface();
    double u0, u1, v0, v1;
    surface->Bounds(u0, u1, v0, v1);
    BRepBuilderAPI_Sewing sewing(1e-6);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            sewing.Add(BRepBuilderAPI_MakeFace(surface, u0 + (u1 - u0) * i / 10, u0 + (u1 - u0) * (i + 1) / 10,
                                               v0 + (v1 - v0) * j / 10, v0 + (v1 - v0) * (j + 1) / 10, 1e-6)
                           .Face());
    sewing.Perform();
    return sewing.SewedShape();
}

// A 1000 x 600 plate face with 500 holes of radius 8 on a 25 x 20 grid.
TopoDS_Shape holedPlate()
{
    const opencascade::handle<Geom_Plane> plane = new Geom_Plane(gp_Pln());
    BRepBuilderAPI_MakeFace face(plane, 0, 1000, 0, 600, 1e-6);
    for (int i = 0; i < 25; ++i)
        for (int j = 0; j < 20; ++j) {
            const gp_Circ circle(gp_Ax2(gp_Pnt(20 + 40 * i, 15 + 30 * j, 0), gp_Dir(0, 0, -1)), 8);
            face.Add(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle).Edge()).Wire());
        }
    TopoDS_Face made = face.Face();
    BRepLib::BuildCurves3d(made);
    return made;
}

struct ModelCell {
    explicit ModelCell(const TopoDS_Shape& shape) : shape(shape) {}
    SilentPreviews previews;
    geompick::RecordingScene scene;
    TopoDS_Shape shape;
    geompick::TestPart part{9001, "Work", {{9002, shape}}};
    std::vector<vtl::geometry::BodyFace> faces() const
    {
        std::vector<vtl::geometry::BodyFace> all;
        for (int i = 1; i <= geompick::FaceCount(shape); ++i)
            all.emplace_back(9002, unsigned(i));
        return all;
    }
};

constexpr int kSections = 100;

void SectionsAcrossBSplineShell(benchmark::State& state)
{
    ModelCell cell(bsplineShell());
    plugin::process::MultipleFacesSectionCurveMfgModel model;
    model.getFacesModel()->addFaces(cell.faces());
    model.getDriveSettingsModel()->setStepoverType(vtl::gui::DriveSettingsModel::StepoverType::Number);
    model.getDriveSettingsModel()->setStepover(kSections);
    model.getMachiningRangeModel()->setStartStep(0.5);
    model.getMachiningRangeModel()->setEndStep(0.5);
    for (auto _ : state)
        if (!model.generate())
            state.SkipWithError(model.getWarningText().toStdString().c_str());
    if (model.curveCount() != kSections)
        state.SkipWithError("not every plane gave a section curve");
}

// The peer: the same planes cut with the same faces, the edges joined and
// reordered, with OpenCASCADE alone.
void BareSectionsAcrossBSplineShell(benchmark::State& state)
{
    const TopoDS_Shape shell = bsplineShell();
    std::vector<TopoDS_Face> faces;
    for (int i = 1; i <= geompick::FaceCount(shell); ++i)
        faces.push_back(geompick::FaceOf(shell, i));
    int made = 0;
    for (auto _ : state) {
        made = 0;
        for (int k = 0; k < kSections; ++k) {
            const double x = 0.5 + k * 99.0 / (kSections - 1);
            const opencascade::handle<Geom_Plane> plane = GC_MakePlane(gp_Pnt(x, -10, -20), gp_Dir(-1, 0, 0)).Value();
            const TopoDS_Face cut = BRepBuilderAPI_MakeFace(plane, -200, 200, -200, 200, 1e-6).Face();
            std::list<TopoDS_Edge> edges;
            for (const TopoDS_Face& face : faces) {
                BRepAlgoAPI_Section section(cut, face, true);
                section.ComputePCurveOn1(false);
                section.ComputePCurveOn2(true);
                section.Build();
                for (TopoDS_Iterator it(section.Shape()); it.More(); it.Next())
                    if (it.Value().ShapeType() == TopAbs_EDGE)
                        edges.push_back(TopoDS::Edge(it.Value()));
            }
            BRepBuilderAPI_MakeWire wire;
            for (bool added = true; added && !edges.empty();) {
                added = false;
                for (auto it = edges.begin(); it != edges.end();) {
                    wire.Add(*it);
                    if (wire.Error() == BRepBuilderAPI_DisconnectedWire) {
                        ++it;
                    } else {
                        it = edges.erase(it);
                        added = true;
                    }
                }
            }
            ShapeFix_Wire fix;
            fix.Load(wire.Wire());
            fix.FixReorder();
            made += fix.StatusReorder(ShapeExtend_DONE) || fix.StatusReorder(ShapeExtend_OK) ? 1 : 0;
        }
    }
    if (made != kSections)
        state.SkipWithError("not every plane gave a section curve");
}

void FaceContoursOfHoledPlate(benchmark::State& state)
{
    ModelCell cell(holedPlate());
    for (auto _ : state) {
        plugin::process::FaceContouringMfgModel model;
        model.getFaceSelModel()->addFaces(cell.faces());
        if (model.getValidWireCount() != 501)
            state.SkipWithError("not every boundary wire was found");
    }
}

// The peer: the face's free boundary wires and the area each encloses.
void BareFaceContoursOfHoledPlate(benchmark::State& state)
{
    const TopoDS_Shape plate = holedPlate();
    for (auto _ : state) {
        ShapeAnalysis_FreeBounds bounds(plate, false, false, false);
        int wires = 0;
        for (TopExp_Explorer it(bounds.GetClosedWires(), TopAbs_WIRE); it.More(); it.Next()) {
            BRepBuilderAPI_MakeFace face(TopoDS::Wire(it.Current()), false);
            GProp_GProps props;
            BRepGProp::SurfaceProperties(face.Face(), props, false, false);
            benchmark::DoNotOptimize(props.Mass());
            ++wires;
        }
        if (wires != 501)
            state.SkipWithError("not every boundary wire was found");
    }
}

} // namespace

BENCHMARK(SectionsAcrossBSplineShell)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BareSectionsAcrossBSplineShell)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FaceContoursOfHoledPlate)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BareFaceContoursOfHoledPlate)->Unit(benchmark::kMillisecond)->Iterations(5);

namespace {

// One path of 2 000 vectors in a shown view, its row selected and the tilt
// ring of the whole path pressed; null (the reason given) without a view.
struct HandleDragView
{
    // Made once the application is there.
    std::unique_ptr<QQuickView> view;
    QQuickItem* item = nullptr;
    std::unique_ptr<plugin::process::PathListModel> paths;

    bool start(benchmark::State& state)
    {
        if (!viewbench::StartApp(state))
            return false;
        view = std::make_unique<QQuickView>();
        if (!(item = viewbench::ShowView(state, *view)))
            return false;
        const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(2000, 0, 0)).Edge();
        vtl::geometry::MfgVectors chain;
        chain.generate(edge, vtl::rob::DirTemplate<double>(0, 0, 1), 2000);
        paths = std::make_unique<plugin::process::PathListModel>();
        paths->setMfgShapes(std::vector<vtl::task::EdgeMfgShape>{vtl::task::EdgeMfgShape(chain, 0)});
        const unsigned id = paths->getVisualIds().front();
        if (!QTest::qWaitFor([&] { item->update(); return vtl::visual::Scene::Get()->HasVisual(id); }, 20000)) {
            state.SkipWithError("the band was never drawn");
            return false;
        }
        paths->onPathPointClicked(0, {0, 1000}, std::nullopt, Qt::LeftButton, 0);
        paths->tiltWholePath();
        paths->onHandleHovered(plugin::process::PathListModel::TiltHandle);
        paths->onHandlePressed(plugin::process::PathListModel::TiltHandle, {}, vtl::rob::PosTemplate<float>(1, 0, 0));
        if (!paths->isDragging()) {
            state.SkipWithError("the tilt ring did not take the press");
            return false;
        }
        return true;
    }
    // The ring's drag point turned by `step` tenths of a degree.
    static vtl::rob::PosTemplate<float> dragPoint(int step)
    {
        const double angle = step * std::numbers::pi / 1800;
        return {float(std::cos(angle)), 0.0f, float(-std::sin(angle))};
    }
    // Lets the render thread draw what is queued.
    void drain() { viewbench::OnRenderThread(item, [] {}); }
};

// One view serves both: the station view shows in one window only. It goes
// at exit, before the application it was made in.
HandleDragView* gHandleDragView = nullptr;

HandleDragView* handleDragView(benchmark::State& state)
{
    if (!gHandleDragView) {
        gHandleDragView = new HandleDragView;
        if (!gHandleDragView->start(state))
            return nullptr;
        std::atexit([] {
            delete gHandleDragView;
            gHandleDragView = nullptr;
        });
    }
    return gHandleDragView->item ? gHandleDragView : nullptr;
}

void HandleDragOverPathOf2000Vectors(benchmark::State& state)
{
    HandleDragView* shared = handleDragView(state);
    if (!shared)
        return;
    HandleDragView& bench = *shared;
    int step = 0;
    for (auto _ : state)
        bench.paths->onHandleDraggedTo(HandleDragView::dragPoint(++step));
    // Outside the timing: the frames that draw the queued updates.
    bench.drain();
}

void BandRedrawPerMovePeer(benchmark::State& state)
{
    HandleDragView* shared = handleDragView(state);
    if (!shared)
        return;
    HandleDragView& bench = *shared;
    auto* scene = vtl::visual::Scene::Get();
    const unsigned id = bench.paths->getVisualIds().front();
    vtl::task::EdgeMfgShape shape = bench.paths->getMfgShapes().front();
    for (auto _ : state) {
        shape.tiltWhole(std::numbers::pi / 1800);
        viewbench::OnRenderThread(bench.item, [&] {
            if (auto* band = dynamic_cast<vtl::visual::VectorBandVisual*>(scene->GetVisual(id)))
                band->updateBand(shape);
        });
    }
}

}  // namespace

BENCHMARK(HandleDragOverPathOf2000Vectors)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BandRedrawPerMovePeer)->Unit(benchmark::kMicrosecond)->Iterations(200);
