/*
 * Drives the configuration pane's model against the fixture's controller, whose solutions each
 * test sets by hand before it opens an instruction. Opening lists the solutions, selects the one
 * equal to the stored configuration and sends the robot there. Choosing another entry changes only
 * the model, until setTargetConf writes the choice to the data items as one undo step. The tests
 * judge this by the list's texts, the jumps the controller recorded, the messages sent through the
 * broker and the values stored in the task.
 */
#include "InstructionFixture.h"

#include "plugins/taskdata/model/EditConfigurationModel.h"
#include "plugins/taskdata/model/InstructionNavigatorModel.h"

#include "rob/WObjData.h"
#include "task/Operation.h"

#include "broker/SignalBroker.h"
#include "esys/CommandManager.h"

#include <QSignalSpy>
#include <QTest>

namespace taskdatatest {
namespace {

using plugin::taskdata::EditConfigurationModel;
using vtl::rob::ConfData;

// Solutions with these configurations; solution i has j1 = 10 (i + 1).
vtl::rob::TargetConfigurationA solutionsOf(const std::vector<ConfData>& confs)
{
    vtl::rob::TargetConfigurationA solutions;
    for (std::size_t i = 0; i < confs.size(); ++i) {
        vtl::rob::RobJointA joints;
        // Axes count from 1. Solution 1 gets 10 * 2 + 1 - 1 = 20 for axis 1 and 25 for axis 6, so
        // the j1 of a jump tells which solution it came from.
        for (unsigned axis = 1; axis <= 6; ++axis)
            joints.setJointValue(axis, 10.0 * double(i + 1) + axis - 1);
        // Joints and configurations are parallel lists: entry i of one belongs to entry i of the
        // other, so both grow together.
        solutions.joints.push_back(joints);
        solutions.confs.push_back(confs[i]);
    }
    return solutions;
}

// Gives each test a fresh path and model, and collects what the broker reports while the test
// runs.
class EditConfiguration : public InstructionTest
{
protected:
    EditConfiguration()
    {
        events = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                  &vtl::broker::SignalBrokerPrivate::reportEvent,
                                  [this](std::string code, std::string name, std::string, std::string) {
                                      // A message without a name is kept as its bare code, such as
                                      // "10011"; one with a name becomes "10018:" and the name.
                                      reported.push_back(name.empty() ? code : code + ":" + name);
                                  });
        path = givePath(operation("Generic"));
        // A conversion that changes nothing, so the joint values shown and jumped to are exactly
        // those from solutionsOf.
        model->setNominalConversion([](vtl::rob::RobJointA&) {});
    }
    // The lambda captures this fixture and the connection has no receiver to end it, so without
    // the disconnect a later report would call into a destroyed object.
    ~EditConfiguration() override { QObject::disconnect(events); }

    // Reads the whole target, changes the configuration and writes it back, so that the pose and
    // external axes stay as they were.
    static void store(vtl::task::DataItem* item, const ConfData& conf)
    {
        auto target = item->getValue<vtl::rob::RobTarget>();
        target.confData = conf;
        item->setValue(target);
    }
    static ConfData stored(vtl::task::DataItem* item) { return item->getValue<vtl::rob::RobTarget>().confData; }

    // A leading "!" marks an entry that is not valid, so one comparison checks order, text and
    // validity.
    QStringList texts()
    {
        QStringList list;
        for (const auto* entry : model->entries())
            list << (entry->valid() ? "" : "!") + entry->value();
        return list;
    }
    // std::to_string writes a double with six decimals, so j1 = 20 appears as "20.000000". The
    // text has to equal the controller's record character for character.
    std::string jumpTo(unsigned instId, double j1)
    {
        return "joints:" + std::to_string(task->getId()) + ":" + std::to_string(instId) + ":" + std::to_string(j1);
    }

    vtl::task::Path* path = nullptr;
    // The initializer runs before the constructor's body, which already uses the model.
    std::unique_ptr<EditConfigurationModel> model = std::make_unique<EditConfigurationModel>();
    std::vector<std::string> reported;
    QMetaObject::Connection events;
};

TEST_F(EditConfiguration, ListsEverySolutionAndShowsTheStoredOne)
{
    controller->solutions = solutionsOf({{0, 0, 0, 0}, {0, -1, 2, 1}, {1, 0, 0, 4}, {-1, 0, 1, 5}});
    auto* move = addMove(path, "MoveL", pose(1, 2, 3));
    store(move->getTargetItem(), {0, -1, 2, 1});

    model->onOpenPane({move->getId()});
    EXPECT_EQ(texts(), QStringList({"Cfg1 {0, 0, 0, 0}", "Cfg2 {0, -1, 2, 1}", "Cfg3 {1, 0, 0, 4}",
                                    "Cfg4 {-1, 0, 1, 5}"}));
    // The stored {0, -1, 2, 1} is the second solution, hence index 1 and the jump to j1 = 20
    // below.
    EXPECT_EQ(model->currIndex(), 1);
    EXPECT_FALSE(model->turns());
    EXPECT_EQ(model->getTargetItemId(), move->getTargetItemId());
    EXPECT_EQ(model->instNavModel()->instruction(), move);
    EXPECT_EQ(controller->jumps, std::vector<std::string>{jumpTo(move->getId(), 20)});
    EXPECT_EQ(model->currValueText(), "J1 : 20\nJ2 : 21\nJ3 : 22\nJ4 : 23\nJ5 : 24\nJ6 : 25\n");
    EXPECT_TRUE(reported.empty());

    // Choosing moves only the model's choice; "Apply" writes it as one step.
    model->setCurrIndex(2);
    EXPECT_EQ(model->getCurrConfData(), ConfData(1, 0, 0, 4));
    EXPECT_EQ(stored(move->getTargetItem()), ConfData(0, -1, 2, 1));
    auto* commands = vtl::CommandManager::inst();
    const int before = commands->count();
    model->setTargetConf();
    EXPECT_EQ(commands->count(), before + 1);
    EXPECT_EQ(stored(move->getTargetItem()), ConfData(1, 0, 0, 4));
    commands->undo();
    EXPECT_EQ(stored(move->getTargetItem()), ConfData(0, -1, 2, 1));

    // Stepping to the instruction already shown only clears the turns.
    model->setTurns(true);
    controller->jumps.clear();
    model->init(move->getId());
    EXPECT_FALSE(model->turns());
    // The undo put the stored configuration back to the one at index 1, yet the choice stays at 2:
    // init on the same instruction neither selects again nor jumps.
    EXPECT_EQ(model->currIndex(), 2);
    EXPECT_TRUE(controller->jumps.empty());
}

// The stored {-1, 0, 0, 0} is missing from the two plain solutions and comes third among the
// multi-turn ones. The model therefore switches turns on by itself and selects index 2.
TEST_F(EditConfiguration, TurnsAreSwitchedOnToFindTheStoredConfiguration)
{
    controller->solutions = solutionsOf({{0, 0, 0, 0}, {1, 0, 0, 0}});
    controller->multiTurnSolutions = solutionsOf({{0, 0, 0, 0}, {1, 0, 0, 0}, {-1, 0, 0, 0}});
    auto* move = addMove(path, "MoveJ", pose(1, 2, 3));
    store(move->getTargetItem(), {-1, 0, 0, 0});

    QSignalSpy turns(model.get(), &EditConfigurationModel::turnsChanged);
    model->init(move->getId());
    EXPECT_TRUE(model->turns());
    EXPECT_EQ(model->currIndex(), 2);
    EXPECT_EQ(model->entries().size(), 3);
    // There is one jump only, to the third solution's j1 = 30: the plain list without a match
    // moved nothing.
    EXPECT_EQ(controller->jumps, std::vector<std::string>{jumpTo(move->getId(), 30)});

    // Unchecking lists again and checks the box again.
    model->setTurns(false);
    // With turns off, the reload again finds no match among the plain solutions, so it ends with
    // turns on as before.
    model->reload();
    EXPECT_TRUE(model->turns());
    EXPECT_EQ(model->currIndex(), 2);
    EXPECT_TRUE(reported.empty());
    EXPECT_GE(turns.count(), 4);
}

// The search with turns finds nothing either, as the test sets no multi-turn solutions, and turns
// stay on. The stored configuration is then added after the real solutions and made current. It
// has no joint values, so the value text is empty and the robot does not move; a message names the
// target.
TEST_F(EditConfiguration, AStoredConfigurationThatIsNoSolutionIsListedInvalidLast)
{
    controller->solutions = solutionsOf({{0, 0, 0, 0}, {1, 0, 0, 0}});
    auto* move = addMove(path, "MoveL", pose(1, 2, 3));
    store(move->getTargetItem(), {2, 0, 0, 3});
    model->init(move->getId());
    EXPECT_EQ(texts(), QStringList({"Cfg1 {0, 0, 0, 0}", "Cfg2 {1, 0, 0, 0}", "!Cfg3 {2, 0, 0, 3}"}));
    EXPECT_EQ(model->currIndex(), 2);
    EXPECT_TRUE(model->turns());
    EXPECT_TRUE(model->currValueText().isEmpty());
    EXPECT_TRUE(controller->jumps.empty());
    EXPECT_EQ(reported, std::vector<std::string>{"10018:" + move->getTargetName()});

    // No solution at all: only the invalid entry.
    controller->solutions = {};
    auto* other = addMove(path, "MoveL", pose(4, 5, 6));
    // Drops the first move's message, so that the check below sees only the second one's.
    reported.clear();
    model->init(other->getId());
    EXPECT_EQ(texts(), QStringList({"!Cfg1 {0, 0, 0, 0}"}));
    EXPECT_EQ(model->currIndex(), 0);
    EXPECT_EQ(reported, std::vector<std::string>{"10018:" + other->getTargetName()});
}

// With the work object held by the robot like the tool, the model reports 10011 and stops before
// it asks the controller, as the call count of 0 shows.
TEST_F(EditConfiguration, ToolAndWorkObjectHeldAlikeListNothing)
{
    controller->solutions = solutionsOf({{0, 0, 0, 0}});
    auto* wobjItem = get<vtl::task::DataItem>(wobj0);
    auto wobj = wobjItem->getValue<vtl::rob::WObjData>();
    wobj.robhold = true;
    wobjItem->setValue(wobj);
    auto* move = addMove(path, "MoveL", pose(1, 2, 3));
    model->init(move->getId());
    EXPECT_EQ(reported, std::vector<std::string>{"10011"});
    EXPECT_TRUE(model->entries().isEmpty());
    EXPECT_EQ(controller->configurationCalls, 0);
}

// The model keeps one choice for the target and one for the circle point, and the list's current
// index follows whichever is being edited.
TEST_F(EditConfiguration, ACircularMoveSetsTargetAndCirclePointInOneStep)
{
    controller->solutions = solutionsOf({{0, 0, 0, 0}, {1, 0, 0, 1}, {0, 1, 0, 2}});
    auto* move = addMove(path, "MoveC", pose(1, 2, 3));
    auto* circle = move->getCircleItem();
    auto* target = move->getTargetItem();
    vtl::rob::RobTarget withAxes = target->getValue<vtl::rob::RobTarget>();
    withAxes.extJoint[1] = 77;
    target->setValue(withAxes);
    store(circle, {0, 1, 0, 2});

    QSignalSpy kinds(model.get(), &EditConfigurationModel::instTypeChanged);
    model->init(move->getId());
    EXPECT_EQ(kinds.count(), 1);
    EXPECT_TRUE(model->isMoveC());
    EXPECT_EQ(model->targetNameList(),
              QStringList({"ToTarget: " + QString::fromStdString(target->getName()),
                           "CirleTarget: " + QString::fromStdString(circle->getName())}));
    EXPECT_EQ(model->currIndex(), 0);
    model->setCurrIndex(1);

    // True selects the circle point. Its stored {0, 1, 0, 2} is the third solution, so the index
    // moves from the target's 1 to 2.
    model->setEditingTarget(true);
    EXPECT_EQ(model->currIndex(), 2);
    model->setCurrIndex(0);
    // The target's choice has outlived the switch to the circle point, so the two can be applied
    // together.
    EXPECT_EQ(model->targetConf(), ConfData(1, 0, 0, 1));
    EXPECT_EQ(model->cirTargetConf(), ConfData(0, 0, 0, 0));

    auto* commands = vtl::CommandManager::inst();
    const int before = commands->count();
    model->setTargetConf();
    // Two data items change but only one command is added, and the single undo below restores
    // both.
    EXPECT_EQ(commands->count(), before + 1);
    EXPECT_EQ(stored(target), ConfData(1, 0, 0, 1));
    EXPECT_EQ(stored(circle), ConfData(0, 0, 0, 0));
    commands->undo();
    EXPECT_EQ(stored(target), ConfData(0, 0, 0, 0));
    EXPECT_EQ(stored(circle), ConfData(0, 1, 0, 2));
}

// The two points get different external axes, 77 and -5, so that the preview shows whose were
// used. Joints come from the circle point's solution, external axes from the move's target.
TEST_F(EditConfiguration, TheCirclePointPreviewKeepsTheMovesExternalAxes)
{
    controller->solutions = solutionsOf({{0, 0, 0, 0}});
    auto* move = addMove(path, "MoveC", pose(1, 2, 3));
    vtl::rob::RobTarget withAxes = move->getTargetItem()->getValue<vtl::rob::RobTarget>();
    withAxes.extJoint[1] = 77;
    move->getTargetItem()->setValue(withAxes);
    vtl::rob::RobTarget circleAxes = move->getCircleItem()->getValue<vtl::rob::RobTarget>();
    circleAxes.extJoint[1] = -5;
    move->getCircleItem()->setValue(circleAxes);

    model->init(move->getId());
    model->setEditingTarget(true);
    // The first jump comes from opening the move, the second from switching to the circle point.
    ASSERT_EQ(controller->jumps.size(), 2u);
    EXPECT_EQ(controller->lastJointJump.extJoint[1], 77);
    EXPECT_EQ(controller->lastJointJump.robJointA.j1, 10);
}

// The move the pane stands on is deleted while it is open (an undo): the
// list empties, and neither the preview nor "Apply" reaches the deleted move.
TEST_F(EditConfiguration, AMoveDeletedWhileThePaneIsOpenEmptiesTheListAndAppliesNothing)
{
    controller->solutions = solutionsOf({{0, 0, 0, 0}, {0, -1, 2, 1}});
    auto* move = addMove(path, "MoveL", pose(1, 2, 3));
    // Read now, because the move is gone by the time its target item is removed.
    const unsigned target = move->getTargetItemId();
    model->onOpenPane({move->getId()});
    ASSERT_EQ(texts().size(), 2);

    // Sent while the move still exists, since its id is read from it here. After removeInstruction
    // the pointer must not be used again.
    vtl::broker::SignalBroker::instructionRemoved(move->getId(), path->getId());
    path->removeInstruction(move);
    vtl::task::DataItem::Remove(target);
    // qWaitFor runs the event loop, so the list may empty after the signal has returned, within
    // two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return texts().isEmpty(); }, 2000));
    EXPECT_EQ(model->getTargetItemId(), 0u);
    // Taken once the list is empty, so the jump from opening the pane is already counted and any
    // increase comes from the calls below.
    const std::size_t jumps = controller->jumps.size();
    const int index = vtl::CommandManager::inst()->index();
    model->setCurrIndex(0);
    model->setRobJoint();
    model->reload();
    model->setTargetConf();
    EXPECT_EQ(controller->jumps.size(), jumps);
    EXPECT_EQ(vtl::CommandManager::inst()->index(), index);
}

}  // namespace
}  // namespace taskdatatest
