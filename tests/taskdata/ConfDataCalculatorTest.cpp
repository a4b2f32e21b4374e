/*
 * Tests the search for a path of robot configurations through a list of targets, and the model
 * that writes the chosen path to the targets as an undo step. A fake controller answers from a
 * table keyed by a target's x position, so a test creates a target and its solutions in one call,
 * calculates, and reads the statuses. Results are kept in a map whose key is the index of the
 * first target's solution that starts the path. The command manager is shared by the whole
 * process, so the fixture clears it before and after each test.
 */
#include "TaskDataFixture.h"

#include "plugins/taskdata/model/ConfDataCalculator.h"
#include "plugins/taskdata/model/ConfDataConfigurationModel.h"

#include "task/MoveInst.h"

#include <map>
#include <set>

namespace taskdatatest {
namespace {

using plugin::taskdata::ConfDataCalculator;
using plugin::taskdata::ConfDataConfigurationModel;
using plugin::taskdata::TargetConfResults;
using vtl::rob::ConfData;
using vtl::rob::RobJointA;

// The arguments are not in axis order: axes 1, 4 and 6, which the search compares, come first.
// Axis 2 serves as a marker that the fake controller reads: 90 means singular, and -1 an
// unreachable joint target.
RobJointA joints(double j1, double j4, double j6, double j2 = 0)
{
    RobJointA result;
    result.j1 = j1;
    result.j2 = j2;
    result.j3 = 0;
    result.j4 = j4;
    result.j5 = 30;
    result.j6 = j6;
    return result;
}

// cf1 comes last with a default, so {1, joints(0, 0, 0)} is a solution with cfx 1 and cf1 0.
struct Solution {
    int cfx;
    RobJointA joints;
    int cf1 = 0;
};

// A controller whose inverse kinematics is a table keyed by the target's x
// position; a solution is singular when its joint 2 is 90.
class ConfController : public tasktest::FakeController
{
public:
    using FakeController::FakeController;

    vtl::rob::TargetConfigurationA getTargetConfigurations(unsigned, const vtl::rob::RobTarget& target,
                                                           const vtl::rob::WObjData&, const vtl::rob::ToolData&,
                                                           bool multiTurn) override
    {
        EXPECT_TRUE(multiTurn);
        vtl::rob::TargetConfigurationA result;
        // The lookup needs the exact x value, which the whole-number keys of the tests give.
        // find() does not insert, so a lookup leaves the table unchanged, also when a calculation
        // uses several threads. An unknown x returns empty lists, meaning no solution.
        const auto it = solutions.find(target.getPose().pos.x);
        if (it == solutions.end())
            return result;
        for (const auto& solution : it->second) {
            // Both lists grow together, so a solution's joints and its configuration share one
            // index.
            result.joints.push_back(solution.joints);
            result.confs.emplace_back(solution.cf1, 0, 0, solution.cfx);
        }
        return result;
    }
    bool isConfSingular(unsigned, const RobJointA& j, const vtl::rob::RobTarget&, const vtl::rob::WObjData&,
                        const vtl::rob::ToolData&) const override
    {
        return j.j2 == 90;
    }
    bool isJointTargetReachable(unsigned, const vtl::rob::JointTargetA& target) const override
    {
        return target.robJointA.j2 != -1;
    }
    // Axis 5 carries the cfx of a joint target: a value from 0 to 7 comes back as itself, while
    // the 30 set by joints() would give 30 % 8 = 6.
    ConfData getConfDataFromRobJoint(unsigned, const RobJointA& j) override { return {0, 0, 0, int(j.j5) % 8}; }
    // The model takes its starting choices and reference from this, so a test sets current before
    // it calls setTargets().
    ConfData getConfData(unsigned) override { return current; }
    void jumpToJointTarget(unsigned, const vtl::rob::JointTargetA& target, unsigned) override
    {
        // Only axis 1 is recorded, so tests give solutions different axis 1 values to tell which
        // one the robot was sent to.
        jumps.push_back(target.robJointA.j1);
    }

    std::map<double, std::vector<Solution>> solutions;
    ConfData current;
    std::vector<double> jumps;
};

// Broker reports of the calculation, in order, as "id:text" and "code:name".
class Reports
{
public:
    Reports()
    {
        using B = vtl::broker::SignalBrokerPrivate;
        auto* broker = B::inst();
        connections = {
            QObject::connect(broker, &B::reachabilityChanged,
                             [this](uint id, std::string text) {
                                 reachability.push_back(std::to_string(id) + ":" + text);
                             }),
            QObject::connect(broker, &B::reportEvent,
                             [this](std::string code, std::string name, std::string, std::string) {
                                 // An event without a name is stored as its bare code, such as
                                 // "10017"; with a name it becomes "10020:T3".
                                 events.push_back(name.empty() ? code : code + ":" + name);
                             }),
        };
    }
    // The lambdas hold this and the broker outlives the object, so a connection left open would
    // write into a destroyed Reports.
    ~Reports()
    {
        for (const auto& connection : connections)
            QObject::disconnect(connection);
    }
    // A copy would share the connections, and its destructor would cut off the original.
    Reports(const Reports&) = delete;
    Reports& operator=(const Reports&) = delete;

    std::vector<std::string> reachability;
    std::vector<std::string> events;

private:
    std::vector<QMetaObject::Connection> connections;
};

class ConfDataCalculatorTest : public ::testing::Test
{
protected:
    ConfDataCalculatorTest()
    {
        vtl::task::Init();
        vtl::CommandManager::inst()->clear();
        const unsigned id = sdf::SdfManager::GenerateNextId();
        controller = s.addObject(new ConfController(id));
        s.controllerId = id;
        task = s.buildTask();
        calculator.setTask(task->getId());
        calculator.setNominalConversion(identity);
    }
    // This body runs before the members are destroyed, so the shared stack holds no command by the
    // time the station goes.
    ~ConfDataCalculatorTest() override { vtl::CommandManager::inst()->clear(); }

    // Leaves the joints as they are, so tests can compare results exactly with the numbers in the
    // table.
    static void identity(RobJointA&) {}

    // A robot target at x = key in a MoveL of its own, with these solutions.
    vtl::task::RobTargetDataItem* robTarget(double key, std::vector<Solution> solutions, ConfData stored = {})
    {
        auto next = [] { return sdf::SdfManager::GenerateNextId(); };
        auto* path = vtl::task::Path::Build(task, next(), 0);
        auto* item = vtl::task::RobTargetDataItem::Build(task, next(), {}, "T" + std::to_string(int(key)));
        item->setPose(pose(key, 0, 0));
        item->setConfData(stored);
        tasktest::ArgList args{{"topoint", item->getId()},
                               {"speed", task->getSpeedId("v100")},
                               {"zone", tasktest::itemNamed<vtl::task::DataItem>(*task, "z10")->getId()},
                               {"tool", task->getTool0()->getId()},
                               {"wobj", task->getWobj0()->getId()}};
        auto element = tasktest::detached(tasktest::appendInstruction(path->getElement(), next(), "MoveL", args));
        path->createInstruction(0, element);
        controller->solutions[key] = std::move(solutions);
        return item;
    }

    // j5 gives the cfx that the controller reads from its joints; j2 = -1
    // makes it unreachable.
    vtl::task::JointTargetDataItem* jointTarget(double j1, int cfx, bool reachable = true)
    {
        vtl::rob::JointTargetA value;
        value.robJointA = joints(j1, 0, 0, reachable ? 0 : -1);
        value.robJointA.j5 = cfx;
        return vtl::task::JointTargetDataItem::Build(task, sdf::SdfManager::GenerateNextId(), value,
                                                     "J" + std::to_string(int(j1)), {});
    }

    std::vector<int> statuses(int key) const
    {
        // at() throws when no path has this key, so a missing path fails the test instead of
        // reading as an empty one.
        std::vector<int> result;
        for (const auto& entry : calculator.getFeasibleConfsMap().at(key))
            result.push_back(entry.status);
        return result;
    }

    tasktest::Station s;
    ConfController* controller = nullptr;
    vtl::task::Task* task = nullptr;
    ConfDataCalculator calculator;
};

// Plain int constants, to compare directly with the vectors from statuses().
constexpr int R = plugin::taskdata::Reachable;
constexpr int U = plugin::taskdata::Unreachable;
constexpr int N = plugin::taskdata::NoSameCfx;
constexpr int J = plugin::taskdata::AxisJump;
constexpr int S = plugin::taskdata::Singular;

TEST_F(ConfDataCalculatorTest, PathSearchKeepsCfxAndTurnsAxes146Least)
{
    struct Case {
        const char* what;
        std::vector<Solution> second;
        std::vector<int> expected;
        double chosenJ1;  // of the second target, when reachable
    };
    // The second target is compared with a first one at zero on axes 1, 4 and 6. In the tie, 10
    // and -10 both turn 10 degrees and the later one wins. In the next case 5 + 5 = 10 beats 50,
    // and the solution that needs no turn is passed over because its cfx is 3. The limit of 180
    // degrees is inclusive and holds for each of the three axes by itself: turning all three by
    // 180 passes, while 180.001 on one fails.
    const std::vector<Case> cases{
        {"equal costs take the later index", {{1, joints(10, 0, 0)}, {1, joints(-10, 0, 0)}}, {R, R}, -10},
        {"cheapest of the same cfx; another cfx is ignored",
         {{3, joints(0, 0, 0)}, {1, joints(50, 0, 0)}, {1, joints(5, 5, 0)}},
         {R, R},
         5},
        {"180 on axes 1, 4 and 6 passes", {{1, joints(180, 180, -180)}}, {R, R}, 180},
        {"180.001 on axis 1 fails", {{1, joints(180.001, 0, 0)}}, {R, J}, 0},
        {"180.001 on axis 4 fails", {{1, joints(0, 180.001, 0)}}, {R, J}, 0},
        {"180.001 on axis 6 fails", {{1, joints(0, 0, -180.001)}}, {R, J}, 0},
        {"no solution with the previous cfx", {{2, joints(0, 0, 0)}}, {R, N}, 0},
        {"no solution at all", {}, {R, U}, 0},
        {"a singular best solution", {{1, joints(1, 0, 0, 90)}}, {R, S}, 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // Cases use x = 1000 to 1002, 2000 to 2002 and so on, so none finds the solutions of
        // another.
        const double base = 1000.0 * (i + 1);
        auto* first = robTarget(base, {{1, joints(0, 0, 0)}});
        auto* second = robTarget(base + 1, cases[i].second);
        auto* third = robTarget(base + 2, {{1, joints(0, 0, 0)}});
        calculator.calculate(1, {first, second, third});
        const auto& map = calculator.getFeasibleConfsMap();
        ASSERT_EQ(map.size(), 1u);
        std::vector<int> expected = cases[i].expected;
        // A path ends with its first failed target, so the third one has an entry only after a
        // reachable second. It lies at zero again, and even the way back from 180 is within the
        // limit.
        if (expected.back() == R)
            expected.push_back(R);  // the third target follows a reachable second one
        EXPECT_EQ(statuses(0), expected);
        const auto& entry = map.at(0)[1];
        EXPECT_EQ(entry.target, second);
        if (entry.status == R) {
            EXPECT_EQ(entry.robJoint.j1, cases[i].chosenJ1);
            EXPECT_EQ(entry.confData.cfx, 1);
        } else {
            // A failed entry still names its target but holds a default configuration and zero
            // joints.
            EXPECT_EQ(entry.confData, ConfData());
            EXPECT_EQ(entry.robJoint.j1, 0);
        }
    }
}

TEST_F(ConfDataCalculatorTest, FirstTargetStartsOnePathPerUsableSolution)
{
    // Solutions 0 and 2 have the reference cfx, 1 another, 3 is singular.
    auto* first = robTarget(1, {{5, joints(0, 0, 0)}, {4, joints(10, 0, 0)}, {5, joints(170, 0, 0)},
                                {5, joints(20, 0, 0, 90)}});
    auto* second = robTarget(2, {{5, joints(100, 0, 0)}});
    calculator.calculate(5, {first, second});
    const auto& map = calculator.getFeasibleConfsMap();
    // The keys are 0 and 2, not 0 and 1: a key is the solution's index in the controller's answer,
    // and skipped solutions leave gaps.
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(statuses(0), (std::vector<int>{R, R}));
    EXPECT_EQ(map.at(0)[1].robJoint.j1, 100);
    EXPECT_EQ(statuses(2), (std::vector<int>{R, R}));
    EXPECT_TRUE(ConfDataCalculator::isComplete(map.at(2)));

    // None with the reference cfx: one Unreachable entry; only singular
    // ones: one Singular entry.
    calculator.calculate(3, {first, second});
    // Without a usable start the map is not empty: key 0 holds one entry with the reason, and the
    // second target is not searched.
    EXPECT_EQ(statuses(0), std::vector<int>{U});
    EXPECT_FALSE(ConfDataCalculator::isComplete(calculator.getFeasibleConfsMap().at(0)));
    auto* singular = robTarget(3, {{5, joints(0, 0, 0, 90)}});
    calculator.calculate(5, {singular, second});
    EXPECT_EQ(statuses(0), std::vector<int>{S});
    EXPECT_EQ(calculator.getFeasibleConfsMap().size(), 1u);
}

TEST_F(ConfDataCalculatorTest, JointTargetsSetTheCfxThatFollows)
{
    auto* first = robTarget(1, {{1, joints(0, 0, 0)}});
    auto* middle = jointTarget(40, 6);
    // Only the cfx of the joint target fits the last target, and it is
    // compared with the joint target's joints.
    auto* last = robTarget(2, {{1, joints(0, 0, 0)}, {6, joints(-100, 0, 0)}, {6, joints(45, 0, 0)}});
    // The search starts with cfx 1, but the joint target's axis 5 gives 6, so the last target's
    // cfx 1 solution no longer counts. Of the two with cfx 6, 45 is 5 degrees from the joint
    // target's 40 and -100 is 140 away.
    calculator.calculate(1, {first, middle, last});
    EXPECT_EQ(statuses(0), (std::vector<int>{R, R, R}));
    const auto& path = calculator.getFeasibleConfsMap().at(0);
    EXPECT_EQ(path[1].confData.cfx, 6);
    EXPECT_EQ(path[2].robJoint.j1, 45);
    EXPECT_EQ(path[2].confData.cfx, 6);
    // A joint target has a place in the path but no list of configurations to look up.
    EXPECT_EQ(calculator.findConfigurations(middle->getId()), nullptr);

    // An unreachable joint target stops the path; one first starts key 0.
    calculator.calculate(1, {first, jointTarget(50, 1, false), last});
    EXPECT_EQ(statuses(0), (std::vector<int>{R, U}));
    // A joint target at the start is accepted although its cfx 6 differs from the reference 1.
    calculator.calculate(1, {jointTarget(60, 6), last});
    EXPECT_EQ(statuses(0), (std::vector<int>{R, R}));
    calculator.calculate(1, {jointTarget(60, 6, false), last});
    EXPECT_EQ(statuses(0), std::vector<int>{U});
}

TEST_F(ConfDataCalculatorTest, ParallelStageEqualsSerialOne)
{
    std::vector<vtl::task::DataItem*> targets;
    // Solutions alternate between cfx 0 and 1, so with reference 0 there are two starts, keys 0
    // and 2. Joint targets follow robot targets 7, 23, 39 and 55 and also have cfx 0, which lets
    // the paths run through all 68 targets.
    for (int i = 0; i < 64; ++i) {
        std::vector<Solution> solutions;
        for (int k = 0; k < 4; ++k)
            solutions.push_back({k % 2, joints(i + k * 30, -i, i * 2)});
        targets.push_back(robTarget(100 + i, solutions));
        if (i % 16 == 7)
            targets.push_back(jointTarget(i, 0));
    }
    calculator.setThreadCount(1);
    calculator.calculate(0, targets);
    // This has to be a copy, because the next calculate() replaces the calculator's results. The
    // list sizes are saved as numbers for the same reason.
    const auto serial = calculator.getFeasibleConfsMap();
    std::map<unsigned, std::size_t> serialSizes;
    for (auto* target : targets) {
        if (const auto* found = calculator.findConfigurations(target->getId()))
            serialSizes[target->getId()] = found->size();
    }
    calculator.setThreadCount(4);
    calculator.calculate(0, targets);
    const auto& parallel = calculator.getFeasibleConfsMap();
    ASSERT_EQ(parallel.size(), serial.size());
    for (const auto& [key, path] : serial) {
        // Stops the test on a length mismatch before the loop below can index past the shorter
        // path.
        ASSERT_EQ(parallel.at(key).size(), path.size());
        EXPECT_EQ(path.size(), targets.size());
        for (std::size_t k = 0; k < path.size(); ++k) {
            EXPECT_EQ(parallel.at(key)[k].target, path[k].target);
            EXPECT_EQ(parallel.at(key)[k].status, path[k].status);
            EXPECT_EQ(parallel.at(key)[k].robJoint.j1, path[k].robJoint.j1);
        }
    }
    for (const auto& [id, size] : serialSizes)
        EXPECT_EQ(calculator.findConfigurations(id)->size(), size);
}

// The model has a calculator of its own, separate from the base fixture's, so the identity
// conversion must be set on that one as well, before targets are handed over and a calculation
// starts.
class ConfDataConfigurationModelTest : public ConfDataCalculatorTest
{
protected:
    void setTargets(const std::vector<vtl::task::DataItem*>& targets, uint opId = 0)
    {
        model.calculator().setNominalConversion(identity);
        model.setTargets(targets, task->getId(), opId);
    }

    ConfDataConfigurationModel model;
};

TEST_F(ConfDataConfigurationModelTest, ChoicesGiveTheReferenceCfx)
{
    controller->current = {0, 0, 0, 6};
    // Axis 1 tells the two solutions apart: 11 belongs to the current cfx 6 and 22 to cfx 5. The
    // preview goes to 11, and a move after the switch to 5 would show up as a second jump.
    auto* first = robTarget(1, {{6, joints(11, 0, 0)}, {5, joints(22, 0, 0)}});
    setTargets({first});
    EXPECT_FALSE(model.isBaseFront());
    EXPECT_FALSE(model.isArmUp());
    EXPECT_TRUE(model.isWristPositive());
    EXPECT_TRUE(model.isEditConfigurationEnabled());
    EXPECT_TRUE(model.calculationEnabled());
    EXPECT_EQ(controller->jumps, std::vector<double>{11});  // the preview of the first target

    // Base back, Elbow up, Wrist negative: cfx 5. Before a calculation the
    // robot does not move.
    model.setIsArmUp(true);
    model.setIsWristPositive(false);
    model.updateCfx();
    EXPECT_EQ(model.refConf().cfx, 5);
    EXPECT_EQ(controller->jumps.size(), 1u);
}

TEST_F(ConfDataConfigurationModelTest, CalculationWritesOneUndoStep)
{
    Reports reports;
    // The stored nines and eights differ from any calculated value here, so the checks can tell a
    // write from an untouched target and undo has something to restore.
    auto* first = robTarget(1, {{1, joints(0, 0, 0)}}, {9, 9, 9, 9});
    auto* middle = jointTarget(5, 1);
    auto* last = robTarget(2, {{1, joints(20, 0, 0)}}, {8, 8, 8, 8});
    controller->current = {0, 0, 0, 1};
    setTargets({first, middle, last});
    model.calculate();

    EXPECT_EQ(model.configTableModel()->rowCount(), 1);
    EXPECT_EQ(model.configTableModel()->getItemName(0, 0), QStringLiteral("[0, 0, 0, 1]"));
    EXPECT_EQ(model.configTableModel()->getItemName(0, 1),
              QStringLiteral("[0.0, 0.0, 0.0, 0.0, 30.0, 0.0]"));
    EXPECT_EQ(first->getConfData(), ConfData(0, 0, 0, 1));
    EXPECT_EQ(last->getConfData(), ConfData(0, 0, 0, 1));
    EXPECT_EQ(reports.events, std::vector<std::string>{"10017"});
    // The joint target is reported too, so three targets give three reports, while two
    // configurations are written in one command.
    EXPECT_EQ(reports.reachability.size(), 3u);
    EXPECT_EQ(vtl::CommandManager::inst()->count(), 1);

    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(first->getConfData(), ConfData(9, 9, 9, 9));
    EXPECT_EQ(last->getConfData(), ConfData(8, 8, 8, 8));
}

// The failed robot target is written with its empty configuration, in the
// same undo step; the targets after it keep theirs.
TEST_F(ConfDataConfigurationModelTest, AFailedTargetGetsTheEmptyConfigurationAndTheLaterOnesKeepTheirs)
{
    Reports reports;
    auto* first = robTarget(1, {{1, joints(0, 0, 0)}}, {9, 9, 9, 9});
    auto* second = robTarget(2, {{1, joints(10, 0, 0)}});
    // Axis 2 at 90 makes the only solution singular. The path ends here, so the fourth target gets
    // no entry and keeps its sixes.
    auto* third = robTarget(3, {{1, joints(0, 0, 0, 90)}}, {7, 7, 7, 7});
    auto* fourth = robTarget(4, {{1, joints(0, 0, 0)}}, {6, 6, 6, 6});
    controller->current = {0, 0, 0, 1};
    setTargets({first, second, third, fourth});
    model.calculate();

    // Rows stand for complete paths only; a path that fails on the way is still written but not
    // offered in the table.
    EXPECT_EQ(model.configTableModel()->rowCount(), 0);
    EXPECT_EQ(first->getConfData(), ConfData(0, 0, 0, 1));
    EXPECT_EQ(second->getConfData(), ConfData(0, 0, 0, 1));
    EXPECT_EQ(third->getConfData(), ConfData(0, 0, 0, 0));
    EXPECT_EQ(fourth->getConfData(), ConfData(6, 6, 6, 6));
    EXPECT_EQ(reports.events, std::vector<std::string>{"10020:T3"});
    EXPECT_EQ(reports.reachability.back(), std::to_string(third->getId()) + ":NoConf");
    EXPECT_EQ(vtl::CommandManager::inst()->count(), 1);

    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(first->getConfData(), ConfData(9, 9, 9, 9));
    EXPECT_EQ(third->getConfData(), ConfData(7, 7, 7, 7));
    EXPECT_EQ(fourth->getConfData(), ConfData(6, 6, 6, 6));
}

TEST_F(ConfDataConfigurationModelTest, NoSolutionWithTheReferenceCfxPushesNothing)
{
    Reports reports;
    // The only solution has cfx 2 while the reference is 1, so the search fails at the first
    // target. Unlike a failure further along the path, this writes nothing, and the nines stay
    // without an undo.
    auto* first = robTarget(1, {{2, joints(0, 0, 0)}}, {9, 9, 9, 9});
    controller->current = {0, 0, 0, 1};
    setTargets({first, robTarget(2, {{1, joints(0, 0, 0)}})});
    model.calculate();
    EXPECT_EQ(model.configTableModel()->rowCount(), 0);
    EXPECT_EQ(reports.reachability, std::vector<std::string>{std::to_string(first->getId()) + ":Unreachable"});
    EXPECT_EQ(reports.events, std::vector<std::string>{"10002:T1"});
    EXPECT_EQ(vtl::CommandManager::inst()->count(), 0);
    EXPECT_EQ(first->getConfData(), ConfData(9, 9, 9, 9));
}

TEST_F(ConfDataConfigurationModelTest, TheClosestCompletePathIsChosen)
{
    controller->current = {2, 0, 0, 1};
    // Path 0 turns axis 1 by 184 degrees at the second target; of the
    // complete paths 1 and 2, path 2 starts closer to the reference's cf1.
    auto* first = robTarget(1, {{1, joints(-179, 0, 0), -2}, {1, joints(0, 0, 0), 0}, {1, joints(10, 0, 0), 2}});
    auto* second = robTarget(2, {{1, joints(5, 0, 0)}});
    setTargets({first, second});
    model.calculate();
    EXPECT_EQ(model.configTableModel()->rowCount(), 2);
    // Row 0 carries id 1, because a row's id is the path's key and not its position in the table.
    EXPECT_EQ(model.configTableModel()->getId(0), 1u);
    EXPECT_EQ(model.firstTargetConfIdx(), 2u);
    EXPECT_EQ(first->getConfData(), ConfData(2, 0, 0, 1));
    EXPECT_EQ(controller->jumps.back(), 10);

    // Picking another row writes that path as a further undo step.
    model.setCurrentConf(1);
    EXPECT_EQ(first->getConfData(), ConfData(0, 0, 0, 1));
    EXPECT_EQ(vtl::CommandManager::inst()->count(), 2);
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(first->getConfData(), ConfData(2, 0, 0, 1));
}

}  // namespace
}  // namespace taskdatatest
