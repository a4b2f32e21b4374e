// The path optimisation: the reachability grid of 200 moves x 51 turn angles
// with the closed-form inverse kinematics of a six-axis arm, with and
// without collision checks of the arm's wrist bodies and tool against a
// 20 000-triangle part; the same poses checked by FCL's collide on OBBRSS
// hierarchies as the reference; the turn curve planner on 1 000 x 101 cells;
// the validation of 200 turned targets; and the vertices of a 1 000 x 101
// grid drawn in full (606 000 vertices) beside a plain serial fill of the
// same vertices and QPainter filling the same rectangles. Four threads.
#include "AnswerCheck.h"
#include "SixAxisArm.h"
#include "TorusMesh.h"

#include "collision/FakeScene.h"
#include "task/PathTestSupport.h"
#include "task/TaskTestSupport.h"

#include "plugins/taskdata/model/GridRenderer.h"
#include "plugins/taskdata/model/GridVertices.h"
#include "plugins/taskdata/model/LinePlanner.h"
#include "plugins/taskdata/model/OptimizeAutoConfiguration.h"
#include "plugins/taskdata/model/OptimizeModel.h"

#include "motion/GeometricIK.h"
#include "rob/RobotConfig.h"
#include "rob/ScrewAxis.h"
#include "rob/Transform.h"
#include "visual/MeshManager.h"
#include "sdformat/SdfNode.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"

#include <benchmark/benchmark.h>
#include <fcl/fcl.h>
#include <omp.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

using vtl::rob::Dir;
using vtl::rob::Pos;
using Pose = vtl::rob::PoseTemplate<double>;

constexpr int kThreads = 4;
constexpr int kMoves = 200;

Pose poseOf(const vtl::rob::Transform& t)
{
    return {Pos(t.translation), vtl::rob::OrientTemplate<double>(t.rotation)};
}

// The arm's own kinematics; every call makes its own solver, so threads
// share nothing but the read-only model.
class ArmController : public tasktest::FakeController
{
public:
    using FakeController::FakeController;

    vtl::rob::TargetConfigurationA getTargetConfigurations(unsigned, const vtl::rob::RobTarget& target,
                                                           const vtl::rob::WObjData&, const vtl::rob::ToolData&,
                                                           bool multiTurn) override
    {
        vtl::motion::GeometricIK solver(model, multiTurn);
        solver.computeTargetConfigurations(target.getPose());
        return solver.targetConfigurations.toTargetConfigurationA(vtl::rob::RRRRRR);
    }
    bool isConfSingular(unsigned, const vtl::rob::RobJointA& joints, const vtl::rob::RobTarget&,
                        const vtl::rob::WObjData&, const vtl::rob::ToolData&) const override
    {
        return std::abs(joints.j5) < 1.0;
    }
    Pose getWristPoseInBase(unsigned, const vtl::rob::RobJointA& joints) override
    {
        return poseOf(model.getWristPoseInBase(joints.toRobJoint()));
    }

    vtl::rob::RobotConfig model = SixAxisArm();
};

// A station object the collision system mirrors: the part and the arm's
// base stand alone, the tool and the forearm ride on the wrist.
class Node : public sdf::SdfNode
{
public:
    Node(unsigned id, unsigned parent, const Pose& own)
        : SdfNode(std::make_shared<sdf::Element>()->setId(id), sdf::ObjectType::Part)
    {
        setVisualParent(parent);
        pose = own;
    }
    // Only the pose the checks read; the node has no document element.
    void place(const Pose& own) { pose = own; }
};

// Makes the MuJoCo system the process-wide collision service.
class Service : public vtl::collision::CollisionSystem
{
public:
    explicit Service(vtl::collision::CollisionSystem& system) : system(system) { SetInstance(this); }
    ~Service() override { SetInstance(nullptr); }
    void load() override {}
    void addCollisionSet(const vtl::collision::CollisionSet& set) override { system.addCollisionSet(set); }
    vtl::collision::CollisionSet getCollisionSet(std::uint32_t id) override { return system.getCollisionSet(id); }
    void removeCollisionSet(std::uint32_t id) override { system.removeCollisionSet(id); }
    void setCollisionSetActive(std::uint32_t id, bool on) override { system.setCollisionSetActive(id, on); }
    void setCollisionSetName(std::uint32_t id, const std::string& name) override { system.setCollisionSetName(id, name); }
    std::vector<vtl::collision::CollisionPair> detectCollisions() override { return system.detectCollisions(); }
    std::vector<vtl::collision::CollisionPair> detectCollisionsWithPoses(vtl::collision::IPoseProvider& poses) override
    {
        return system.detectCollisionsWithPoses(poses);
    }

private:
    vtl::collision::CollisionSystem& system;
};

using Bvh = fcl::BVHModel<fcl::OBBRSSd>;

// The collision system checks the coarser copy of each mesh it keeps for
// collisions; on the full meshes FCL finds a few poses more colliding, by
// up to 0.03 mm, within that copy's tolerance. So FCL checks the same copy.
std::shared_ptr<Bvh> bvhOf(const vtl::visual::Mesh& mesh)
{
    auto model = std::make_shared<Bvh>();
    std::vector<vtl::rob::PosTemplate<float>> vertices;
    std::vector<std::uint32_t> indices;
    if (!vtl::visual::MeshManager::simplifyMesh(mesh, vertices, indices)) {
        vertices = mesh.vertices;
        indices = mesh.indices;
    }
    std::vector<fcl::Vector3d> points;
    for (const auto& v : vertices)
        points.emplace_back(v.x, v.y, v.z);
    std::vector<fcl::Triangle> triangles;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        triangles.emplace_back(indices[i], indices[i + 1], indices[i + 2]);
    model->beginModel();
    model->addSubModel(points, triangles);
    model->endModel();
    return model;
}

fcl::Transform3d fclPose(const Pose& pose)
{
    fcl::Transform3d t = fcl::Transform3d::Identity();
    t.translate(fcl::Vector3d(pose.pos.x, pose.pos.y, pose.pos.z));
    t.rotate(fcl::Quaterniond(pose.orient.q1, pose.orient.q2, pose.orient.q3, pose.orient.q4));
    return t;
}

// Ids of the collision bodies, taken from the registry like every object's.
const unsigned kPart = sdf::SdfManager::GenerateNextId();
const unsigned kBase = sdf::SdfManager::GenerateNextId();
const unsigned kTool = sdf::SdfManager::GenerateNextId();
const unsigned kForearm = sdf::SdfManager::GenerateNextId();

// The cell: a task of 200 linear moves over the part, the collision bodies
// and their station nodes; built once and kept to the end of the process.
struct Cell {
    tasktest::Station s;
    ArmController* controller = nullptr;
    vtl::task::Task* task = nullptr;
    coltest::Rig rig;
    std::unique_ptr<Service> service;
    plugin::taskdata::OptimizeModel model;
    QObject noCurve;
    std::map<unsigned, std::shared_ptr<vtl::visual::Mesh>> meshes;
    std::map<unsigned, Pose> own;
    int partTriangles = 0;

    Cell()
    {
        vtl::task::Init();
        controller = s.addObject(new ArmController(sdf::SdfManager::GenerateNextId()));
        s.controllerId = controller->getId();
        task = s.buildTask();

        // The part: a flat torus of 100 x 100 quads whose ring the path crosses.
        meshes[kPart] = TorusMesh("part", 100, 100, 300, 60);
        meshes[kBase] = coltest::BoxMesh("base", {-200, -200, 0}, {200, 200, 400});
        meshes[kTool] = coltest::BoxMesh("tool", {-15, -15, 0}, {15, 15, 180});
        meshes[kForearm] = coltest::BoxMesh("forearm", {-60, -60, -650}, {60, 60, -80});
        partTriangles = int(meshes[kPart]->indices.size() / 3);
        own[kPart] = Pose(Pos(900, 300, 60));
        own[kBase] = Pose();
        // The tool points along the flange's z axis, the forearm behind it.
        own[kTool] = Pose();
        own[kForearm] = Pose();
        s.addObject(new Node(kPart, 0, own[kPart]));
        s.addObject(new Node(kBase, 0, own[kBase]));
        s.addObject(new Node(kTool, s.wristId, own[kTool]));
        s.addObject(new Node(kForearm, s.wristId, own[kForearm]));
        for (const auto& [id, mesh] : meshes)
            rig.scene().part(id, mesh);
        vtl::collision::CollisionSet set;
        set.id = 1;
        set.groups[0] = {kTool, kForearm};
        set.groups[1] = {kPart, kBase};
        rig.system->addCollisionSet(set);
        rig.settle();
        service = std::make_unique<Service>(*rig.system);

        // 200 moves from x 700 to 1100 at z 250, the tool pointing down and
        // dipping into the part's ring, each keeping the first move's
        // configuration.
        auto next = [] { return sdf::SdfManager::GenerateNextId(); };
        const unsigned id = next();
        auto element = task->getElement()->appendObject("operation", id, "Operation_1");
        element->set("type", std::string("Generic"));
        element->set("parent", 0u);
        auto* op = vtl::task::Operation::Create(element);
        auto pathElement = task->getElement()->appendObject("path", next(), "Path_1");
        pathElement->set("parent", op->getId());
        auto* path = dynamic_cast<vtl::task::PathOperation*>(op)->createPath(pathElement);
        const vtl::rob::OrientTemplate<double> down(0, 0, 1, 0);
        vtl::rob::ConfData conf;
        for (int i = 0; i < kMoves; ++i) {
            vtl::rob::RobTarget target(Pose(Pos(700 + 2.0 * i, 100 * std::sin(i * 0.05), 250), down));
            if (i == 0) {
                const auto solutions = controller->getTargetConfigurations(0, target, {}, {}, false);
                conf = solutions.confs.at(0);
            }
            target.confData = conf;
            const unsigned targetId =
                vtl::task::RobTargetDataItem::Build(task, next(), target, "T" + std::to_string(i))->getId();
            tasktest::ArgList args{{"topoint", targetId},
                                   {"speed", task->getSpeedId("v100")},
                                   {"zone", tasktest::itemNamed<vtl::task::DataItem>(*task, "z10")->getId()},
                                   {"tool", task->getTool0()->getId()},
                                   {"wobj", task->getWobj0()->getId()}};
            auto instruction = tasktest::appendInstruction(path->getElement(), next(), "MoveL", args);
            path->createInstruction(unsigned(i), tasktest::detached(instruction));
        }
        model.setThreadCount(kThreads);
        model.autoConfiguration()->calculator().setThreadCount(kThreads);
        // The task's stand-in manipulator has no joints: the solver's values are nominal.
        model.autoConfiguration()->calculator().setNominalConversion([](vtl::rob::RobJointA&) {});
        model.setOperationId(op->getId());
        model.generateOptimizedTargets(&noCurve);
    }

    int freeCells() const
    {
        int count = 0;
        for (const auto& column : model.grid())
            for (const auto& block : column)
                count += block.isFree() ? 1 : 0;
        return count;
    }
};

Cell& cell()
{
    static auto* made = new Cell;
    return *made;
}

void setCollisionChecks(bool on)
{
    cell().model.collision()->setProperty("checked", on);
}

void Grid(benchmark::State& state)
{
    Cell& c = cell();
    setCollisionChecks(state.range(0) != 0);
    for (auto _ : state)
        c.model.calculateGridBlocks();
    state.counters["columns"] = double(c.model.grid().size());
    state.counters["rows"] = c.model.grid().empty() ? 0 : double(c.model.grid().front().size());
    state.counters["free"] = c.freeCells();
    state.counters["part_triangles"] = c.partTriangles;
    setCollisionChecks(true);
}

// The joints of every reachable cell of the grid, as the grid chose them.
std::vector<vtl::rob::RobJointA> gridJoints()
{
    Cell& c = cell();
    std::vector<vtl::rob::RobJointA> joints;
    const int refCfx = c.model.autoConfiguration()->referenceCfx();
    const float yMin = c.model.yMin();
    const float step = c.model.yMax() * 2 / float(c.model.yResolution());
    for (std::size_t x = 0; x < c.model.instructions().size(); ++x) {
        auto* move = c.model.instructions()[x];
        const Pose stored = move->getTargetItem()->getPose();
        for (int y = 0; y <= c.model.yResolution(); ++y) {
            vtl::rob::RobTarget target = move->getRobTarget();
            target.setPose(c.model.rotatePose(stored, yMin + float(y) * step));
            const auto solutions = c.controller->getTargetConfigurations(0, target, {}, {}, false);
            for (std::size_t k = 0; k < solutions.size(); ++k) {
                if (solutions.confs[k].cfx == refCfx) {
                    joints.push_back(solutions.joints[k]);
                    break;
                }
            }
        }
    }
    return joints;
}

// Our answer per pose of the last run, for the peer's check.
std::vector<char>& ourCollisions()
{
    static std::vector<char> colliding;
    return colliding;
}

// Our collision checks on the poses of the grid's reachable cells.
void CollisionsOnGridPoses(benchmark::State& state)
{
    Cell& c = cell();
    static const auto joints = gridJoints();
    const auto count = std::int64_t(joints.size());
    std::int64_t hits = 0;
    for (auto _ : state) {
        hits = 0;
#pragma omp parallel for schedule(dynamic, 4) num_threads(kThreads) reduction(+ : hits)
        for (std::int64_t i = 0; i < count; ++i)
            hits += plugin::taskdata::collidesAt(c.task->getId(), joints[std::size_t(i)], {}) ? 1 : 0;
    }
    state.counters["poses"] = double(count);
    state.counters["colliding"] = double(hits);
    auto& ours = ourCollisions();
    ours.assign(joints.size(), 0);
#pragma omp parallel for schedule(dynamic, 4) num_threads(kThreads)
    for (std::int64_t i = 0; i < count; ++i)
        ours[std::size_t(i)] = plugin::taskdata::collidesAt(c.task->getId(), joints[std::size_t(i)], {}) ? 1 : 0;
}

// FCL's collide with OBBRSS hierarchies on the same poses and pairs.
void FclOnGridPoses(benchmark::State& state)
{
    Cell& c = cell();
    static const auto joints = gridJoints();
    std::map<unsigned, std::shared_ptr<Bvh>> models;
    for (const auto& [id, mesh] : c.meshes)
        models[id] = bvhOf(*mesh);
    const auto count = std::int64_t(joints.size());
    std::int64_t hits = 0;
    std::vector<char> theirs(joints.size(), 0);
    for (auto _ : state) {
        hits = 0;
#pragma omp parallel for schedule(dynamic, 4) num_threads(kThreads) reduction(+ : hits)
        for (std::int64_t i = 0; i < count; ++i) {
            const Pose wrist = poseOf(c.controller->model.getWristPoseInBase(joints[std::size_t(i)].toRobJoint()));
            fcl::CollisionObjectd part(models[kPart], fclPose(c.own[kPart]));
            fcl::CollisionObjectd base(models[kBase], fclPose(c.own[kBase]));
            fcl::CollisionObjectd tool(models[kTool], fclPose(wrist * c.own[kTool]));
            fcl::CollisionObjectd forearm(models[kForearm], fclPose(wrist * c.own[kForearm]));
            bool any = false;
            for (auto* a : {&tool, &forearm})
                for (auto* b : {&part, &base}) {
                    fcl::CollisionRequestd request;
                    fcl::CollisionResultd result;
                    any = fcl::collide(a, b, request, result) > 0 || any;
                }
            hits += any ? 1 : 0;
            theirs[std::size_t(i)] = any ? 1 : 0;
        }
    }
    state.counters["poses"] = double(count);
    state.counters["colliding"] = double(hits);
    // The same meshes at the same poses: both find the same poses colliding.
    const auto& ours = ourCollisions();
    if (ours.size() == theirs.size()) {
        std::int64_t differ = 0;
        for (std::size_t i = 0; i < ours.size(); ++i)
            differ += ours[i] != theirs[i];
        benchcheck::WithinTolerance(state, "poses_differing", double(differ), 0, "the colliding poses");
    }
}

// Random blobs of bad cells over a third of the width's rows.
void Planner(benchmark::State& state)
{
    const int columns = 1000;
    const int rows = 101;
    plugin::taskdata::OptimizeGrid grid(columns, std::vector<plugin::taskdata::GridBlock>(rows));
    std::mt19937 random(20261218);
    for (int blob = 0; blob < 120; ++blob) {
        const int cx = std::uniform_int_distribution<int>(5, columns - 5)(random);
        const int cy = std::uniform_int_distribution<int>(0, rows - 1)(random);
        const int r = std::uniform_int_distribution<int>(2, 8)(random);
        for (int x = std::max(0, cx - r); x <= std::min(columns - 1, cx + r); ++x)
            for (int y = std::max(0, cy - r); y <= std::min(rows - 1, cy + r); ++y)
                grid[x][y].collision = true;
    }
    std::size_t corners = 0;
    for (auto _ : state) {
        const plugin::taskdata::LinePlanner planner(grid, {columns, 1, rows - 1}, 0.5);
        const auto path = planner.findPath(0, columns, rows - 1);
        corners = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["corners"] = double(corners);
}

// The part lowered out of the tool's reach, so that every target is checked.
void Validate(benchmark::State& state)
{
    Cell& c = cell();
    auto* part = static_cast<Node*>(sdf::SdfManager::Get<sdf::SdfNode>(kPart));
    part->place(Pose(Pos(900, 300, -400)));
    QList<float> turns;
    for (int i = 0; i < kMoves; ++i)
        turns.append(float(30 * std::sin(i * 0.03)));
    bool valid = false;
    for (auto _ : state)
        valid = c.model.setCandidateTargetPoses(turns);
    state.counters["valid"] = valid ? 1 : 0;
    state.counters["targets"] = double(c.model.candidateTargets().size());
    part->place(c.own[kPart]);
}

// A 1 000-instruction grid of 101 angles in which every cell is drawn, in
// all three colours, on a 1 000 x 600 px chart.
struct FullGrid {
    plugin::taskdata::OptimizeGrid grid;
    plugin::taskdata::GridPicture picture;

    FullGrid() : grid(1000, std::vector<plugin::taskdata::GridBlock>(101))
    {
        for (std::size_t x = 0; x < grid.size(); ++x)
            for (std::size_t y = 0; y < grid[x].size(); ++y)
                grid[x][y] = {(x + y) % 3 != 0, (x + y) % 3 == 1, (x + y) % 3 == 2};
        picture.grid = &grid;
        picture.xMax = 1000;
        picture.yResolution = 100;
        picture.width = 1000;
        picture.height = 600;
        picture.unreachable = plugin::taskdata::GridColor{199, 58, 58, 255};
        picture.collision = plugin::taskdata::GridColor{110, 188, 37, 255};
        picture.singularity = plugin::taskdata::GridColor{240, 24, 230, 255};
    }
};

const FullGrid& fullGrid()
{
    static const FullGrid made;
    return made;
}

// The vertices as the item makes them after a refresh: into lists it keeps.
void GridVertices(benchmark::State& state)
{
    plugin::taskdata::GridPicture picture = fullGrid().picture;
    picture.threadCount = int(state.range(0));
    std::vector<plugin::taskdata::GridVertex> vertices;
    plugin::taskdata::GridScratch scratch;
    for (auto _ : state) {
        vertices.clear();
        vertices.reserve(100000);
        plugin::taskdata::generateVertices(picture, vertices, scratch);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["vertices"] = double(vertices.size());
}

// The first frame's vertices, into fresh memory.
void GridVerticesFirstFrame(benchmark::State& state)
{
    plugin::taskdata::GridPicture picture = fullGrid().picture;
    picture.threadCount = kThreads;
    for (auto _ : state) {
        std::vector<plugin::taskdata::GridVertex> vertices;
        vertices.reserve(100000);
        plugin::taskdata::generateVertices(picture, vertices);
        benchmark::DoNotOptimize(vertices.data());
    }
}

// The vertices and the node's batches, as a frame after a refresh makes them.
void GridNodeRebuild(benchmark::State& state)
{
    plugin::taskdata::GridPicture picture = fullGrid().picture;
    picture.threadCount = kThreads;
    plugin::taskdata::GridNode node;
    std::vector<plugin::taskdata::GridVertex> vertices;
    plugin::taskdata::GridScratch scratch;
    for (auto _ : state) {
        vertices.clear();
        vertices.reserve(100000);
        plugin::taskdata::generateVertices(picture, vertices, scratch);
        node.clearBatches();
        node.buildBatches(vertices);
    }
    state.counters["batches"] = double(node.batches().size());
}

// The reference: the same 606 000 vertices written by one thread into an
// array sized up front, with no colour choice and no bookkeeping.
void PlainVertexFill(benchmark::State& state)
{
    const auto& g = fullGrid();
    for (auto _ : state) {
        std::vector<plugin::taskdata::GridVertex> vertices(g.grid.size() * 101 * 6);
        auto* out = vertices.data();
        for (std::size_t x = 0; x < g.grid.size(); ++x)
            for (int y = 0; y <= 100; ++y) {
                const float fx = float(x), fy = float(y) * 6;
                const plugin::taskdata::GridVertex a{fx, fy, 199, 58, 58, 255}, b{fx + 1, fy, 199, 58, 58, 255},
                    c{fx + 1, fy + 6, 199, 58, 58, 255}, d{fx, fy + 6, 199, 58, 58, 255};
                *out++ = a;
                *out++ = b;
                *out++ = c;
                *out++ = a;
                *out++ = c;
                *out++ = d;
            }
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["vertices"] = double(fullGrid().grid.size() * 101 * 6);
}

// The raster alternative: QPainter filling the same 101 000 cells.
void PainterFill(benchmark::State& state)
{
    const auto& g = fullGrid();
    QImage image(1000, 600, QImage::Format_ARGB32_Premultiplied);
    const QColor colors[] = {QColor(199, 58, 58), QColor(110, 188, 37), QColor(240, 24, 230)};
    for (auto _ : state) {
        QPainter painter(&image);
        for (std::size_t x = 0; x < g.grid.size(); ++x)
            for (int y = 0; y <= 100; ++y)
                painter.fillRect(QRectF(double(x), y * 6.0 - 3, 1, 6), colors[(x + std::size_t(y)) % 3]);
    }
    benchmark::DoNotOptimize(image.bits());
}

}  // namespace

BENCHMARK(GridVertices)->Arg(kThreads)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GridVerticesFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GridNodeRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainVertexFill)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PainterFill)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Grid)->Arg(1)->Arg(0)->ArgName("collisions")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CollisionsOnGridPoses)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FclOnGridPoses)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Planner)->Unit(benchmark::kMillisecond);
BENCHMARK(Validate)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // QPainter's reference needs a GUI application, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
