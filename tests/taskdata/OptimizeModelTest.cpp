/*
 * Drives the optimisation model against a fake controller whose inverse kinematics is a function
 * of a target's x position and its turn about z. A test scripts that function, builds a path of
 * moves and gives its operation to the model. From there it follows one of three ways: the grid of
 * reachable, colliding and singular cells, the records generated per target, or a candidate curve
 * that is validated and applied as a command. The collision system is a global instance, which a
 * fake replaces for the length of a test. The model works with three threads, so scripted
 * functions may only read what they capture.
 */
#include "TaskDataFixture.h"

#include "plugins/taskdata/model/OptimizeAutoConfiguration.h"
#include "plugins/taskdata/model/OptimizeModel.h"

#include "collision/CollisionSystem.h"
#include "esys/CommandManager.h"
#include "sdformat/Element.h"
#include "sdformat/SdfNode.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"

#include <QSignalSpy>

#include <array>
#include <cmath>
#include <functional>
#include <mutex>
#include <set>

namespace taskdatatest {
namespace optimize_model_test {
namespace {

using plugin::taskdata::OptimizationDirection;
using plugin::taskdata::OptimizeModel;
using plugin::taskdata::OptimizePoseProvider;
using vtl::rob::ConfData;
using vtl::rob::RobJointA;

// The arguments are not in axis order: the second one is axis 4, so joints(0, 190) turns the wrist
// and joints(x, 0, angle) puts the angle into axis 2.
RobJointA joints(double j1, double j4 = 0, double j2 = 0)
{
    RobJointA result;
    result.j1 = j1;
    result.j2 = j2;
    result.j3 = 0;
    result.j4 = j4;
    result.j5 = 30;
    result.j6 = 0;
    return result;
}

// One answer of the scripted inverse kinematics: the joints and the configuration that belongs to
// them.
struct Solution {
    RobJointA joints;
    ConfData conf;
};

// An array compares member by member with EXPECT_EQ and is printed when the check fails.
std::array<double, 3> xyz(const vtl::rob::Vec3Template<double>& v)
{
    return {v.x, v.y, v.z};
}

// The angle in degrees, in (-180, 180], by which a pose is turned about z.
double turnAboutZ(const Pose& pose)
{
    // The half angle lies between the scalar part q1 and the z part q4: with both at 0.7071 it is
    // 45, doubled to 90. Doubling can reach 360 either way, which the loops fold back.
    double angle = 2 * std::atan2(pose.orient.q4, pose.orient.q1) * 180 / M_PI;
    while (angle > 180)
        angle -= 360;
    while (angle <= -180)
        angle += 360;
    // Rounding to a thousandth removes the noise of the quaternion arithmetic, so that scripted
    // functions may compare with == 0 or == -90.
    return std::round(angle * 1000) / 1000;
}

// Inverse kinematics by the target's x position and its turn about z; it
// answers from several threads at once.
class OptController : public tasktest::FakeController
{
public:
    using FakeController::FakeController;

    vtl::rob::TargetConfigurationA getTargetConfigurations(unsigned, const vtl::rob::RobTarget& target,
                                                           const vtl::rob::WObjData&, const vtl::rob::ToolData&,
                                                           bool) override
    {
        const Pose p = target.getPose();
        const double angle = turnAboutZ(p);
        {
            // The lock covers just the set. The scripted function below runs outside it and may be
            // entered by several threads together.
            std::lock_guard lock(mutex);
            asked.insert(p.pos.x);
        }
        vtl::rob::TargetConfigurationA result;
        // Joints and configurations are parallel lists: entry i of one belongs to entry i of the
        // other. No solution leaves both empty, which stands for an unreachable target.
        for (const auto& solution : ik(p.pos.x, angle)) {
            result.joints.push_back(solution.joints);
            result.confs.push_back(solution.conf);
        }
        return result;
    }
    bool isConfSingular(unsigned, const RobJointA& j, const vtl::rob::RobTarget&, const vtl::rob::WObjData&,
                        const vtl::rob::ToolData&) const override
    {
        // A marker, not a computation: joints() sets axis 5 to 30, so a pose is singular only
        // where a test writes -1 itself.
        return j.j5 == -1;
    }

    Pose getBasePose(unsigned, const vtl::rob::ExtJoint& axes) override
    {
        // External axis 1 carries the base along x; without a valid value the base stands at (0,
        // 0, 500).
        return pose(axes.isValid(1) ? axes[1] : 0, 0, 500);
    }
    // The wrist stands j1 millimetres along the base's x axis, turned 90
    // degrees about z.
    Pose getWristPoseInBase(unsigned, const RobJointA& j) override
    {
        return pose(j.j1, 0, 0, 0.7071067811865476, 0, 0, 0.7071067811865476);
    }

    // Unless a test replaces it, each target has exactly one solution, with x in axis 1 and the
    // angle in axis 2. A collision predicate sees only joints and can tell the grid cell from
    // these two.
    std::function<std::vector<Solution>(double x, double angle)> ik = [](double x, double angle) {
        return std::vector<Solution>{{joints(x, 0, angle), ConfData(0, 0, 0, 0)}};
    };
    std::mutex mutex;
    // The x positions asked for, each kept once however many angles were tried. A test reads the
    // set without the lock, which is right only after the calculation has returned.
    std::set<double> asked;
};

// Collides where the test says, from the candidate joints the optimisation
// poses the robot at.
class FakeCollisions : public vtl::collision::CollisionSystem
{
public:
    // The former instance has to be fetched before SetInstance replaces it, or the destructor
    // would have nothing to restore.
    explicit FakeCollisions(std::function<bool(const RobJointA&)> collides)
        : previous(Get()), collides(std::move(collides))
    {
        SetInstance(this);
    }
    // Puts the former instance back, so two fakes alive together must end in the reverse order of
    // their creation.
    ~FakeCollisions() override { SetInstance(previous); }

    void load() override {}
    void addCollisionSet(const vtl::collision::CollisionSet&) override {}
    vtl::collision::CollisionSet getCollisionSet(std::uint32_t) override { return {}; }
    void removeCollisionSet(std::uint32_t) override {}
    void setCollisionSetActive(std::uint32_t, bool) override {}
    void setCollisionSetName(std::uint32_t, const std::string&) override {}
    std::vector<vtl::collision::CollisionPair> detectCollisions() override { return {}; }
    std::vector<vtl::collision::CollisionPair> detectCollisionsWithPoses(vtl::collision::IPoseProvider& poses) override
    {
        // A cast to a reference throws std::bad_cast when the provider is of another type, so a
        // changed caller shows up as an exception instead of a silent "no collision".
        auto& provider = dynamic_cast<OptimizePoseProvider&>(poses);
        // One pair is enough to mean a collision; its two ids are arbitrary.
        if (collides(provider.joints()))
            return {vtl::collision::CollisionPair(1, 2)};
        return {};
    }

private:
    CollisionSystem* previous;
    std::function<bool(const RobJointA&)> collides;
};

// A body of the station at its own pose relative to its visual parent.
class Body : public sdf::SdfNode
{
public:
    Body(unsigned id, unsigned parent, const Pose& own)
        : SdfNode(std::make_shared<sdf::Element>()->setId(id), sdf::ObjectType::Part)
    {
        // The pose is assigned after the parent, so the node ends up with `own` whatever setting
        // the parent does to it.
        setVisualParent(parent);
        pose = own;
    }
};

class OptimizeTest : public ::testing::Test
{
protected:
    OptimizeTest()
    {
        vtl::task::Init();
        // The command manager is shared by the whole process and the tests compare its count with
        // absolute numbers, so it is emptied before and after each one.
        vtl::CommandManager::inst()->clear();
        controller = s.addObject(new OptController(next()));
        s.controllerId = controller->getId();
        task = s.buildTask();
        model.setThreadCount(3);
        // The conversion is replaced by one that changes nothing, so the calculator works on the
        // joint values exactly as scripted, 250 or 500 degrees included.
        model.autoConfiguration()->calculator().setNominalConversion([](RobJointA&) {});
    }
    ~OptimizeTest() override { vtl::CommandManager::inst()->clear(); }

    static unsigned next() { return sdf::SdfManager::GenerateNextId(); }

    // The id is part of the name, which keeps the names of several operations of one type apart. A
    // parent of 0 means none.
    vtl::task::Operation* operation(const std::string& type, unsigned parent = 0)
    {
        const unsigned id = next();
        auto element = task->getElement()->appendObject("operation", id, type + "_" + std::to_string(id));
        element->set("type", type);
        element->set("parent", parent);
        return vtl::task::Operation::Create(element);
    }
    vtl::task::Path* givePath(vtl::task::Operation* owner)
    {
        auto element = task->getElement()->appendObject("path", next(), "Path");
        element->set("parent", owner->getId());
        // The owner must be a PathOperation, as the result of the cast is used at once.
        return dynamic_cast<vtl::task::PathOperation*>(owner)->createPath(element);
    }
    // A move to a new target at (x, 0, 0) stored with `conf`, or to `shared`.
    vtl::task::MoveInst* addMove(vtl::task::Path* path, const std::string& kind, double x,
                                 ConfData conf = {0, 0, 0, 0}, unsigned shared = 0)
    {
        unsigned target = shared;
        // A MoveAbsJ goes to a joint target, so x, conf and shared have no effect on it.
        if (kind == "MoveAbsJ") {
            target = vtl::task::JointTargetDataItem::Build(task, next(), {}, "J" + std::to_string(next()), {})->getId();
        } else if (!target) {
            vtl::rob::RobTarget value(pose(x, 0, 0));
            value.confData = conf;
            target = vtl::task::RobTargetDataItem::Build(task, next(), value, "T" + std::to_string(next()))->getId();
        }
        tasktest::ArgList args;
        // The circle point gets a default target; its position plays no part in these tests.
        if (kind == "MoveC")
            args.emplace_back("cirpoint",
                              vtl::task::RobTargetDataItem::Build(task, next(), {}, "C" + std::to_string(next()))->getId());
        args.insert(args.end(), {{"topoint", target},
                                 {"speed", task->getSpeedId("v100")},
                                 {"zone", tasktest::itemNamed<vtl::task::DataItem>(*task, "z10")->getId()},
                                 {"tool", task->getTool0()->getId()},
                                 {"wobj", task->getWobj0()->getId()}});
        // The index is the present size of the path, so moves stand in the order in which they
        // were added.
        auto element = tasktest::appendInstruction(path->getElement(), next(), kind, args);
        return dynamic_cast<vtl::task::MoveInst*>(
            path->createInstruction(static_cast<unsigned>(path->size()), tasktest::detached(element)));
    }
    // An operation whose path holds MoveL moves at x = 1 .. count (0 .. count - 1 with `fromZero`).
    std::vector<vtl::task::MoveInst*> linearPath(int count, ConfData conf = {0, 0, 0, 0}, bool fromZero = false)
    {
        auto* op = operation("Generic");
        auto* path = givePath(op);
        std::vector<vtl::task::MoveInst*> moves;
        // Counting from 1 makes x equal to the number by which the model's one-argument queries
        // name an instruction; counting from 0 makes it equal to the grid column at a block step
        // of 1.
        for (int i = 0; i < count; ++i)
            moves.push_back(addMove(path, "MoveL", fromZero ? i : i + 1, conf));
        // The operation is set after the last move exists, so the model reads the complete path.
        model.setOperationId(op->getId());
        return moves;
    }
    const plugin::taskdata::OptimizedTargetRecord& record(vtl::task::MoveInst* move) const
    {
        // Records are found by target, not by move: two moves to one target read the same record.
        return model.record(move->getTargetItem());
    }
    std::vector<QString> labels()
    {
        std::vector<QString> result;
        for (auto* item : model.autoConfiguration()->items())
            result.push_back(item->value());
        return result;
    }

    tasktest::Station s;
    OptController* controller = nullptr;
    vtl::task::Task* task = nullptr;
    // Members are destroyed in reverse order, so the model goes before the station whose task it
    // refers to.
    OptimizeModel model;
    QObject noCurve;  // has no "getYOnCurve": every target is turned by 0
};

TEST_F(OptimizeTest, OnlyLinearAndJointMovesAreListedAndASharedTargetHasOneRecord)
{
    auto* op = operation("Generic");
    auto* path = givePath(op);
    auto* first = addMove(path, "MoveL", 1);
    addMove(path, "MoveC", 2);
    addMove(path, "MoveJ", 3);
    addMove(path, "MoveAbsJ", 0);
    // With a shared target the x of 0 is not used; this move goes to x = 1 like the first.
    auto* sharing = addMove(path, "MoveL", 0, {}, first->getTargetItemId());
    QSignalSpy changed(&model, &OptimizeModel::instructionsChanged);
    model.setOperationId(op->getId());
    EXPECT_EQ(changed.count(), 1);
    // The two MoveL and the MoveJ remain; MoveC and MoveAbsJ are left out.
    ASSERT_EQ(model.instructions().size(), 3u);
    EXPECT_EQ(model.instructions().front(), first);
    EXPECT_EQ(model.instructions().back(), sharing);
    EXPECT_EQ(model.xMax(), 3);
    EXPECT_FALSE(model.empty());

    model.generateOptimizedTargets(&noCurve);
    // Three moves but two targets, since the first and the last move share theirs.
    EXPECT_EQ(model.recordCount(), 2u);

    // One value too few: nothing is validated and apply pushes nothing.
    auto* commands = vtl::CommandManager::inst();
    EXPECT_FALSE(model.setCandidateTargetPoses({0, 0}));
    model.apply();
    EXPECT_EQ(commands->count(), 0);
    // A valid curve is one undo step over all three moves.
    ASSERT_TRUE(model.setCandidateTargetPoses({90, 0, 90}));
    // The curve has one value per move, and the shared target gets the same 90 from both of its
    // moves.
    model.apply();
    EXPECT_EQ(commands->count(), 1);
    EXPECT_NEAR(turnAboutZ(first->getTargetItem()->getPose()), 90, 1e-6);
    commands->undo();
    EXPECT_NEAR(turnAboutZ(first->getTargetItem()->getPose()), 0, 1e-6);

    auto* none = operation("Generic");
    givePath(none);
    model.setOperationId(none->getId());
    EXPECT_TRUE(model.empty());
    // Without instructions the upper end stays at 1, so the x range never collapses to nothing.
    EXPECT_EQ(model.xMax(), 1);
    // Choosing another operation also drops the records generated for the previous one.
    EXPECT_EQ(model.recordCount(), 0u);
}

TEST_F(OptimizeTest, PathGenerationAxesGiveTheTurnAxes)
{
    using V = vtl::rob::Vec3Template<double>;
    struct Case {
        unsigned normal;
        unsigned movement;
        V expectedNormal;
        V expectedMovement;
        V expectedTravel;
    };
    // The travel axis is the cross product of normal and movement: (0, 1, 0) x (-1, 0, 0) = (0, 0,
    // 1). Movement 1 gives -x beside normal 2 but +x beside normal 6, so the two numbers are
    // resolved as a pair and not one by one.
    const Case cases[] = {{2, 1, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
                          {4, 5, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                          {6, 1, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}}};
    // turnAxis() follows the current direction, so Travel must be chosen for it to return the
    // third axis of the table.
    model.setCurrentDirection(OptimizationDirection::Travel);
    for (const Case& c : cases) {
        auto* op = operation("Generic");
        auto pathGen = op->getElement()->touch("path_gen");
        pathGen->set("normal_axis", c.normal);
        pathGen->set("movement_axis", c.movement);
        model.setOperationId(op->getId());
        EXPECT_EQ(xyz(model.normalAxis()), xyz(c.expectedNormal)) << c.normal << " " << c.movement;
        EXPECT_EQ(xyz(model.movementAxis()), xyz(c.expectedMovement)) << c.normal << " " << c.movement;
        EXPECT_EQ(xyz(model.turnAxis()), xyz(c.expectedTravel)) << c.normal << " " << c.movement;
    }

    // Found on the parent when the operation has none.
    auto* compound = operation("Compound");
    auto pathGen = compound->getElement()->touch("path_gen");
    pathGen->set("normal_axis", 2u);
    pathGen->set("movement_axis", 1u);
    // The child has no path_gen of its own, so the axes expected below can come only from the
    // compound.
    auto* child = operation("Generic", compound->getId());
    model.setOperationId(child->getId());
    EXPECT_EQ(xyz(model.normalAxis()), xyz(V(0, 1, 0)));
    EXPECT_EQ(xyz(model.movementAxis()), xyz(V(-1, 0, 0)));
}

TEST_F(OptimizeTest, ATurnAboutTheNormalKeepsThePositionAndTurnsXIntoY)
{
    // The stored pose is turned 90 degrees about x, so its own y points along the world's z. A
    // turn about the pose's own z brings x to (0, 0, 1); one about the world's z would give (0, 1,
    // 0) and fail. No operation is set, so the default axes apply.
    const Pose stored = pose(10, 20, 30, 0.7071067811865476, 0.7071067811865476, 0, 0);
    const Pose turned = model.rotatePose(stored, 90);
    EXPECT_LT(turned.pos.squaredDistance(stored.pos), 1e-12);
    const auto oldY = stored * vtl::rob::DirTemplate<double>(0, 1, 0);
    const auto newX = turned * vtl::rob::DirTemplate<double>(1, 0, 0);
    EXPECT_NEAR(newX.x, oldY.x, 1e-9);
    EXPECT_NEAR(newX.y, oldY.y, 1e-9);
    EXPECT_NEAR(newX.z, oldY.z, 1e-9);
}

TEST_F(OptimizeTest, ChangingTheDirectionSetsTheTurnRange)
{
    QSignalSpy range(&model, &OptimizeModel::yMaxChanged);
    QSignalSpy direction(&model, &OptimizeModel::directionChanged);
    model.setCurrentDirection(OptimizationDirection::Travel);
    // The range starts at 180 and shrinks to 90 for Travel; the lower end mirrors the upper.
    EXPECT_EQ(model.yMax(), 90.0f);
    EXPECT_EQ(model.yMin(), -90.0f);
    EXPECT_EQ(range.count(), 1);
    EXPECT_EQ(direction.count(), 1);
    model.setCurrentDirection(OptimizationDirection::Lateral);
    // Lateral uses the same 90, so the direction is announced but the range is not. Setting the
    // same direction again announces nothing.
    EXPECT_EQ(range.count(), 1);
    EXPECT_EQ(direction.count(), 2);
    model.setCurrentDirection(OptimizationDirection::Lateral);
    EXPECT_EQ(direction.count(), 2);
}

TEST_F(OptimizeTest, TheGridHasAColumnPerBlockOfInstructionsAndARowPerAngle)
{
    // Instruction 6 and the angle -172.8 are unreachable.
    controller->ik = [](double x, double angle) {
        // The 50 steps from -180 to 180 are 7.2 degrees each, so -172.8 is row 1.
        if (x == 6 || std::abs(angle + 172.8) < 1e-3)
            return std::vector<Solution>{};
        return std::vector<Solution>{{joints(x), ConfData()}};
    };
    linearPath(10, {}, true);
    model.setXBlockStep(3);
    model.calculateGridBlocks();
    const auto& grid = model.grid();
    // Blocks of 3 over 10 instructions start at 0, 3, 6 and 9, which makes four columns; 50 steps
    // have 51 edges and so 51 rows.
    ASSERT_EQ(grid.size(), 4u);
    for (const auto& column : grid)
        ASSERT_EQ(column.size(), 51u);
    // Only the first instruction of a block is asked about and stands for the rest. Instruction 6
    // is therefore column 2.
    EXPECT_EQ(controller->asked, (std::set<double>{0, 3, 6, 9}));
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y <= 50; ++y)
            EXPECT_EQ(model.isReachable(x, y), x != 2 && y != 1) << x << "," << y;
    }
}

TEST_F(OptimizeTest, GapsOfUpToTenCellsAreFilled)
{
    // Rows -90, 0 and 90: unreachable at 2 and 13 in row 0 (10 between),
    // at 2 and 14 in row -90 (11 between); colliding at 0 and 3 in row 90.
    controller->ik = [](double x, double angle) {
        const bool gone = (angle == 0 && (x == 2 || x == 13)) || (angle == -90 && (x == 2 || x == 14));
        if (gone)
            return std::vector<Solution>{};
        return std::vector<Solution>{{joints(x, 0, angle), ConfData()}};
    };
    FakeCollisions collisions([](const RobJointA& j) { return j.j2 == 90 && (j.j1 == 0 || j.j1 == 3); });
    linearPath(16, {}, true);
    model.setYMax(90);
    // Two steps over -90 to 90 give the three rows: 0 is -90, 1 is 0 and 2 is 90 degrees.
    model.setYResolution(2);
    model.calculateGridBlocks();
    ASSERT_EQ(model.grid().size(), 16u);
    for (int x = 0; x < 16; ++x) {
        // Cells 3 to 12 are ten and take over the failure of both ends, so 2 to 13 are all
        // unreachable.
        EXPECT_EQ(model.isReachable(x, 1), x < 2 || x > 13) << x;
        // Cells 3 to 13 are eleven, one too many, and stay reachable between their failing ends.
        EXPECT_EQ(model.isReachable(x, 0), x != 2 && x != 14) << x;
        // Collisions are filled by the same rule: 1 and 2 lie between the hits at 0 and 3.
        EXPECT_EQ(model.detectCollision(x, 2), x <= 3) << x;
        EXPECT_FALSE(model.isSingular(x, 2)) << x;
    }
    // Unchecking "Collision" stops the checks of the next calculation.
    model.collision()->setProperty("checked", false);
    // The grid already calculated is not touched by the property, hence the second calculation
    // before the check.
    model.calculateGridBlocks();
    EXPECT_FALSE(model.detectCollision(0, 2));
}

TEST_F(OptimizeTest, BadRangesAndQueriesOutsideTheGridAreRefused)
{
    linearPath(3);
    QSignalSpy range(&model, &OptimizeModel::yMaxChanged);
    model.setYMax(0);
    // NaN compares false with everything, so a plain test for `<= 0` would let it through.
    model.setYMax(std::nanf(""));
    model.setYMax(-10);
    EXPECT_EQ(model.yMax(), 180.0f);
    EXPECT_EQ(range.count(), 0);
    model.setXBlockStep(0);
    model.setYResolution(-1);
    model.setParameter(0);
    EXPECT_EQ(model.xBlockStep(), 1);
    EXPECT_EQ(model.yResolution(), 50);

    // Before any grid or records: false, no failure.
    EXPECT_TRUE(model.planLine(0.5, 0.5).isEmpty());
    EXPECT_FALSE(model.isReachable(0, 0));
    EXPECT_FALSE(model.isWristFlip(2));
    model.calculateGridBlocks();
    // The last cell of the grid: three columns, and rows 0 to 50.
    EXPECT_TRUE(model.isReachable(2, 50));
    // One step beyond each of the four edges.
    for (const auto& [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 51}})
        EXPECT_FALSE(model.isReachable(x, y) || model.detectCollision(x, y) || model.isSingular(x, y)) << x << "," << y;
    model.generateOptimizedTargets(&noCurve);
    // These queries count instructions from 1, so with three of them 0 and 4 are the nearest
    // numbers outside.
    for (const int x : {0, 4, -3})
        EXPECT_FALSE(model.isWristFlip(x) || model.isJointLimited(x) || model.isSingular(x)) << x;
}

TEST_F(OptimizeTest, PlannedCurveEndsAtTheGoalColumnWithHandlesByTheSmoothness)
{
    linearPath(10);
    model.calculateGridBlocks();
    struct Case {
        int xBlockStep;
        double smoothness;
        double lastX;
        double handle;
    };
    // The curve ends at the last multiple of the block step within 10 instructions: 10 for step 1,
    // 9 for step 3. The handle is 5 percent of that length at smoothness 0 (0.5 and 0.45) and 30
    // percent at smoothness 1 (3).
    for (const Case c : {Case{1, 0, 10, 0.5}, Case{1, 1, 10, 3}, Case{3, 0, 9, 0.45}}) {
        model.setXBlockStep(c.xBlockStep);
        model.calculateGridBlocks();
        const QVariantList points = model.planLine(c.smoothness, 0);
        // Every cell is reachable here, so the start and the goal suffice and no point is needed
        // between them.
        ASSERT_EQ(points.size(), 2) << c.xBlockStep;
        const QVariantMap first = points.front().toMap();
        const QVariantMap last = points.back().toMap();
        EXPECT_DOUBLE_EQ(first["x"].toDouble(), 0);
        EXPECT_DOUBLE_EQ(first["y"].toDouble(), 0);
        EXPECT_DOUBLE_EQ(last["x"].toDouble(), c.lastX);
        // Handles are offsets from their point, not positions: the last point is at 10 while its
        // right handle reads 0.5.
        EXPECT_NEAR(last["rightHandle"].toMap()["x"].toDouble(), c.handle, 1e-9);
        EXPECT_NEAR(first["leftHandle"].toMap()["x"].toDouble(), -c.handle, 1e-9);
        EXPECT_NEAR(first["leftHandle"].toMap()["y"].toDouble(), 0, 1e-9);
    }
}

// First targets of three paths: key 0 and key 2 reach all five targets, key
// 1 stops at the third (axis 1 would turn by 190 degrees).
TEST_F(OptimizeTest, OnlyCompletePathsAreListedAndTheFirstLongestIsApplied)
{
    const ConfData c0(0, 0, 0, 1);
    const ConfData c1(-1, 0, 0, 1);
    const ConfData c2(2, 0, 0, 1);
    // From each first solution the path goes on with the nearest next one. Key 0 runs 0, 20, 30
    // and key 2 runs 10, 20, 30. Key 1 runs -170, -160 and would then need 190 degrees to reach
    // 30.
    controller->ik = [&](double x, double) {
        if (x == 1)
            return std::vector<Solution>{{joints(0), c0}, {joints(-170), c1}, {joints(10), c2}};
        if (x == 2)
            return std::vector<Solution>{{joints(20), c0}, {joints(-160), c1}};
        return std::vector<Solution>{{joints(30), c0}};
    };
    const auto moves = linearPath(5, c0);
    QSignalSpy listed(model.autoConfiguration(), &plugin::taskdata::OptimizeAutoConfiguration::configListChanged);
    model.generateOptimizedTargets(&noCurve);
    EXPECT_EQ(listed.count(), 1);
    EXPECT_EQ(model.autoConfiguration()->referenceCfx(), 1);
    // The label shows the key plus one, so the missing Cfg2 is the incomplete key 1.
    EXPECT_EQ(labels(), (std::vector<QString>{"Cfg1-{0, 0, 0, 1}", "Cfg3-{2, 0, 0, 1}"}));
    EXPECT_EQ(record(moves[1]).robJoint.j1, 20);
    EXPECT_EQ(record(moves[0]).confData, c0);
    EXPECT_EQ(record(moves[4]).status, plugin::taskdata::Reachable);

    // Another choice rewrites the records; an unknown key changes nothing.
    model.autoConfiguration()->setCurrentConf(1);
    // Key 1 is not in the list but can still be chosen by its number.
    EXPECT_EQ(record(moves[1]).robJoint.j1, -160);
    EXPECT_EQ(record(moves[2]).status, plugin::taskdata::AxisJump);
    // Instruction 3 is moves[2], counted from 1; the jump is in axis 1, so it is a joint limit and
    // no wrist flip.
    EXPECT_TRUE(model.isJointLimited(3));
    EXPECT_FALSE(model.isWristFlip(3));
    model.autoConfiguration()->setCurrentConf(7);
    EXPECT_EQ(record(moves[1]).robJoint.j1, -160);
}

TEST_F(OptimizeTest, WithoutACompletePathTheLongestIsStillApplied)
{
    const ConfData c(0, 0, 0, 1);
    // Key 0 starts at 0, takes -100 as nearer than 170, and then faces 350 degrees to 250. Key 1
    // runs 100, 170, 250 and fails only at 500, which is 250 degrees further.
    controller->ik = [&](double x, double) {
        if (x == 1)
            return std::vector<Solution>{{joints(0), c}, {joints(100), c}};
        if (x == 2)
            return std::vector<Solution>{{joints(170), c}, {joints(-100), c}};
        if (x == 3)
            return std::vector<Solution>{{joints(250), c}};
        return std::vector<Solution>{{joints(500), c}};
    };
    const auto moves = linearPath(5, c);
    model.generateOptimizedTargets(&noCurve);
    EXPECT_TRUE(labels().empty());
    // Key 1 reached the third target, key 0 failed there.
    EXPECT_EQ(record(moves[2]).robJoint.j1, 250);
    // Even the longest path ends here, so the fourth target records the jump.
    EXPECT_EQ(record(moves[3]).status, plugin::taskdata::AxisJump);
}

TEST_F(OptimizeTest, AFirstTargetWithoutTheStoredConfigurationTakesItsFirstSolutionsCfx)
{
    controller->ik = [](double, double) {
        return std::vector<Solution>{{joints(0), ConfData(0, 0, 0, 3)}, {joints(5), ConfData(1, 0, 0, 5)}};
    };
    // The stored cfx is 1, while the solutions offer 3 and 5; the first in the list decides, not
    // the closest number.
    linearPath(2, ConfData(0, 0, 0, 1));
    model.generateOptimizedTargets(&noCurve);
    EXPECT_EQ(model.autoConfiguration()->referenceCfx(), 3);
}

TEST_F(OptimizeTest, ValidationKeepsTheCfxAndRejectsFlipsAndCollisions)
{
    const ConfData c(0, 0, 0, 1);
    struct Case {
        const char* what;
        std::vector<Solution> second;
        bool valid;
        int chosenCf1;
    };
    // The first target is always at joints 0 with cfx 1, and each row scripts the solutions of the
    // second. Axis 1 at 7 collides and axis 5 at -1 is singular. In the last row 10 and -10 are
    // equally far from 0, so the order of the list decides.
    const Case cases[] = {
        {"axis 4 flips by more than 180", {{joints(0, 190), c}}, false, 0},
        {"another cfx only", {{joints(0), ConfData(0, 0, 0, 2)}}, false, 0},
        {"only solution collides", {{joints(7), c}}, false, 0},
        {"only solution singular", {{[] { auto j = joints(3); j.j5 = -1; return j; }(), c}}, false, 0},
        {"the free one of two", {{joints(7), c}, {joints(8), ConfData(4, 0, 0, 1)}}, true, 4},
        {"equal motion takes the first", {{joints(10), ConfData(5, 0, 0, 1)}, {joints(-10), ConfData(6, 0, 0, 1)}},
         true, 5},
    };
    FakeCollisions collisions([](const RobJointA& j) { return j.j1 == 7; });
    linearPath(2, c);
    for (const Case& k : cases) {
        controller->ik = [&](double x, double) {
            return x == 1 ? std::vector<Solution>{{joints(0), c}} : k.second;
        };
        // One angle per move: the first target stays as stored and the second is turned by 45
        // degrees.
        EXPECT_EQ(model.setCandidateTargetPoses({0, 45}), k.valid) << k.what;
        EXPECT_EQ(model.candidateValid(), k.valid) << k.what;
        // A rejected curve has no chosen solution, so the remaining checks apply only to valid
        // rows.
        if (!k.valid)
            continue;
        ASSERT_EQ(model.candidateTargets().size(), 2u);
        EXPECT_EQ(model.candidateTargets()[1].confData.cf1, k.chosenCf1) << k.what;
        EXPECT_NEAR(turnAboutZ(model.candidateTargets()[1].getPose()), 45, 1e-6) << k.what;
    }
}

TEST_F(OptimizeTest, PosesForCollisionChecksPutTheWristAtTheCandidateJoints)
{
    // A tool on the wrist, a part on its own and a fixture on the part.
    const unsigned tool = next();
    const unsigned part = next();
    const unsigned fixture = next();
    s.addObject(new Body(tool, s.wristId, pose(0, 0, 100)));
    s.addObject(new Body(part, 0, pose(1000, 0, 0)));
    s.addObject(new Body(fixture, part, pose(0, 50, 0)));
    vtl::rob::ExtJoint axes;
    // External axis 1 moves the base from x = 0 to x = 200.
    axes[1] = 200;
    OptimizePoseProvider poses(task->getId(), joints(300), axes);

    // Base (200, 0, 500), wrist 300 along x and turned: the tool's 100 along
    // the wrist's z stays vertical.
    const Pose atTool = poses.getObjectPose(tool);
    // 200 of the base plus 300 of the wrist; the height is 500 plus the tool's 100.
    EXPECT_NEAR(atTool.pos.x, 500, 1e-9);
    EXPECT_NEAR(atTool.pos.y, 0, 1e-9);
    EXPECT_NEAR(atTool.pos.z, 600, 1e-9);
    EXPECT_NEAR(turnAboutZ(atTool), 90, 1e-6);
    // The part does not hang on the robot, so neither the joints nor the external axis move it.
    EXPECT_NEAR(poses.getObjectPose(part).pos.x, 1000, 1e-9);
    const Pose atFixture = poses.getObjectPose(fixture);
    // The fixture's pose is relative to the part, so the chain of parents is followed: 1000 from
    // the part and 50 of its own.
    EXPECT_NEAR(atFixture.pos.x, 1000, 1e-9);
    EXPECT_NEAR(atFixture.pos.y, 50, 1e-9);
    // A fresh id belongs to no object, which is reported by an exception instead of a default
    // pose.
    EXPECT_THROW(poses.getObjectPose(next()), std::invalid_argument);
}

}  // namespace
} // namespace optimize_model_test
}  // namespace taskdatatest
