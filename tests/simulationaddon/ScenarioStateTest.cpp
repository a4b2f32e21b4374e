// Scenarios and saved states through the plug-in's actions and undo
// commands, over the real engine: the scenario list, the setup tree, and
// redo → undo → redo of every command.
#include "simulation/RunTestSupport.h"

#include "plugins/simulation/command/SimulationActions.h"
#include "plugins/simulation/model/ScenarioModel.h"
#include "plugins/simulation/model/ScenariosModel.h"
#include "plugins/simulation/model/SimulationControlModel.h"
#include "plugins/simulation/model/SimulationState.h"

#include "broker/SignalBroker.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/Joint.h"
#include "qmlgui/model/TreeItemType.h"
#include "smartcomp/Property.h"
#include "station/Manager.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace vtl::simulation;
using plugin::simulation::ScenarioModel;
using plugin::simulation::SimulationControlModel;
using plugin::simulation::SimulationState;
using vtl::gui::TreeItemType;
using vtl::gui::TreeModel;
using layouttest::makePose;
using physicstest::samePose;

// Returns the one stack that the plug-in's actions push to. It belongs to the CommandManager
// singleton and so outlives a single test, which is why SetUp and TearDown both clear it. The
// tests compare absolute counts such as 1 or 2 and need it to start empty.
QUndoStack* stack()
{
    return vtl::CommandManager::inst()->undoStack();
}

// The station of the engine tests, a run-control model as the plug-in makes
// it, and the plug-in's actions.
class ScenarioStateTest : public simtest::SimStationTest {
protected:
    // The model and the actions exist before stationLoaded() is sent, so whatever listens to that
    // signal is in place by then. The setup tree is not made here: a test makes it once its
    // controllers or components are there.
    void SetUp() override
    {
        SimStationTest::SetUp();
        stack()->clear();
        model = std::make_unique<SimulationControlModel>();
        receiver = std::make_unique<QObject>();
        plugin::simulation::RegisterSimulationActions(receiver.get());
        vtl::broker::SignalBroker::stationLoaded();
    }

    // Commands go first, while the model and the engine they may refer to still exist. The base
    // class closes last, after the plug-in's objects are gone.
    void TearDown() override
    {
        stack()->clear();
        tree.reset();
        receiver.reset();
        model.reset();
        // No event loop runs in a test, so objects handed to deleteLater() would stay alive.
        // Sending the deferred deletes by hand destroys them before the base class takes its part
        // down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SimStationTest::TearDown();
    }

    // Runs the action; false when it failed.
    static bool invoke(const char* action, const QVariantList& args)
    {
        // The spy lives for one call, so an earlier failure does not count here. It sees a failure
        // that is reported before invokeAction() returns; one reported later would still give
        // true.
        QSignalSpy failed(vtl::ActionManager::inst(), &vtl::ActionManager::actionFailed);
        vtl::ActionManager::inst()->invokeAction(QString::fromLatin1(action), args);
        return failed.isEmpty();
    }

    // Reads the names through the list model, not from the engine, so a test can compare the two.
    // Role 258 is Qt::UserRole + 2.
    QStringList listed() const
    {
        QStringList names;
        auto* list = model->scenarios();
        for (int row = 0; row < list->rowCount(); ++row)
            names << list->data(list->index(row), 258).toString();
        return names;
    }

    // Row texts of the setup tree, depth first, children indented.
    QStringList rows(const QModelIndex& parent = {}, const QString& indent = {}) const
    {
        QStringList texts;
        for (int row = 0; row < tree->rowCount(parent); ++row) {
            const QModelIndex index = tree->index(row, 0, parent);
            texts << indent + index.data().toString();
            // The children follow their parent directly, two spaces deeper: a controller "Arm"
            // with one task gives "Arm", "  Arm_Task1". A single list comparison thus checks order
            // and nesting together.
            texts << rows(index, indent + "  ");
        }
        return texts;
    }
    // An invalid index has no data, and toInt() then gives 0, which is Qt::Unchecked. An id that
    // has no row can therefore look like an unchecked one; check the rows first where that
    // matters.
    Qt::CheckState shown(uint id) const
    {
        return static_cast<Qt::CheckState>(tree->indexFromVisualId(id).data(TreeModel::CheckStateRole).toInt());
    }

    // Adds a scenario through its action; its id.
    uint addScenario(const QString& name)
    {
        // The id is read back from the engine, which works because adding also activates. If the
        // action fails, the id of the scenario that was active before comes back.
        EXPECT_TRUE(invoke("vtl.addScenario", {name}));
        return GetActiveScenarioId();
    }

    // Call it right after the command has run once, with that command on top of the stack. `done`
    // is checked twice, so a redo that gives another result than the first run is noticed. It ends
    // with the command applied. An ASSERT inside a callback leaves just that callback, not the
    // test.
    void roundTrip(const std::function<void()>& done, const std::function<void()>& before)
    {
        done();
        stack()->undo();
        before();
        stack()->redo();
        done();
    }

    std::unique_ptr<SimulationControlModel> model;
    std::unique_ptr<QObject> receiver;
    // Null until a test makes it; rows() and shown() dereference it without a check.
    std::unique_ptr<ScenarioModel> tree;
};

TEST_F(ScenarioStateTest, AddingActivatesTheScenario_UndoReactivatesTheOldOne_RedoKeepsTheId)
{
    auto* robot = controller("Arm", {taskId()});
    // Made while Scenario1 is active and kept for the whole test, so this same tree has to follow
    // each change of the active scenario. The controller came after Scenario1 but before S2, so it
    // appears under S2 alone.
    tree = std::make_unique<ScenarioModel>();
    EXPECT_EQ(listed(), QStringList{"Scenario1"});
    EXPECT_EQ(model->activeScenario(), 3u);
    EXPECT_TRUE(rows().isEmpty()) << "Scenario1 was made before the controller";

    const uint id = addScenario("S2");
    // Scenario1 has id 3 in this station. If adding had failed, addScenario() would have returned
    // that id and the checks below would compare Scenario1 with itself.
    ASSERT_NE(id, 3u);
    EXPECT_EQ(stack()->count(), 1);
    roundTrip(
        [&] {
            EXPECT_EQ(listed(), (QStringList{"Scenario1", "S2"}));
            EXPECT_EQ(model->activeScenario(), id);
            EXPECT_EQ(rows(), (QStringList{"Arm", "  Arm_Task1"}));
            EXPECT_EQ(shown(robot->getId()), Qt::Checked);
        },
        [&] {
            EXPECT_EQ(listed(), QStringList{"Scenario1"});
            EXPECT_EQ(model->activeScenario(), 3u);
            // The engine itself must have dropped the scenario; a list that merely hides the row
            // would pass the two checks above.
            EXPECT_FALSE(GetScenarios().contains(id));
            EXPECT_TRUE(rows().isEmpty());
        });
}

TEST_F(ScenarioStateTest, RemovingTheActiveScenarioActivatesTheFirst_UndoBringsItBackAsItWas)
{
    const unsigned task = taskId();
    auto* robot = controller("Arm", {task});
    const uint id = addScenario("S2");
    ASSERT_TRUE(invoke("vtl.setControllerRunMode", {robot->getId(), true}));
    // Together with the run mode this gives S2 two settings that a new scenario does not have. The
    // run mode goes through an action and adds an undo step; this write goes straight to the
    // engine and adds none.
    GetScenario(id)->getTask(task)->setSimulated(false);
    const int before = stack()->count();

    ASSERT_TRUE(invoke("vtl.removeScenario", {id}));
    EXPECT_EQ(stack()->count(), before + 1);
    roundTrip(
        [&] {
            EXPECT_EQ(listed(), QStringList{"Scenario1"});
            EXPECT_EQ(model->activeScenario(), 3u);
            EXPECT_FALSE(GetScenarios().contains(id));
        },
        [&] {
            EXPECT_EQ(listed(), (QStringList{"Scenario1", "S2"}));
            // The ASSERT leaves the callback before the lookups below, which dereference the
            // scenario without a check.
            ASSERT_EQ(model->activeScenario(), id);
            // Its settings, not those of a new scenario.
            EXPECT_TRUE(GetScenario(id)->getController(robot->getId())->isContinuousMode());
            EXPECT_FALSE(GetScenario(id)->getTask(task)->isSimulated());
            EXPECT_EQ(GetScenario(id)->getName(), "S2");
        });

    // A scenario that was not active comes back as the active one.
    stack()->undo();
    // S2 is back and active after the undo, so the other one has to be made active before S2 is
    // removed again. Undoing that removal then activates S2, although Scenario1 was active when it
    // was removed.
    model->setActiveScenario(3);
    ASSERT_TRUE(invoke("vtl.removeScenario", {id}));
    EXPECT_EQ(model->activeScenario(), 3u);
    stack()->undo();
    EXPECT_TRUE(GetScenarios().contains(id));
    EXPECT_EQ(model->activeScenario(), id);
}

TEST_F(ScenarioStateTest, RenamingChangesTheListAndTheEngine)
{
    QSignalSpy changed(model->scenarios(), &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(invoke("vtl.renameScenario", {3u, QStringLiteral("Base")}));
    // Counted before the round trip, since undo and redo change the list again and would add to
    // it.
    EXPECT_EQ(changed.count(), 1);
    roundTrip(
        [&] {
            EXPECT_EQ(listed(), QStringList{"Base"});
            EXPECT_EQ(GetScenario(3)->getName(), "Base");
        },
        [&] {
            EXPECT_EQ(listed(), QStringList{"Scenario1"});
            EXPECT_EQ(GetScenario(3)->getName(), "Scenario1");
        });
}

TEST_F(ScenarioStateTest, RunModeAndEntryChangeTheScenarioTheyWereMadeFor)
{
    const unsigned task = taskId();
    auto* robot = controller("Arm", {task});
    const uint id = addScenario("S2");
    QSignalSpy settings(model.get(), &SimulationControlModel::scenarioSettingsChanged);
    // One action with its arguments and a test of its effect. `changed` asks the model without
    // naming a scenario, so the answer is that of the active one and S2 must be active whenever it
    // is called.
    struct Case {
        const char* action;
        QVariantList args;
        std::function<bool()> changed;
    };
    const std::vector<Case> cases{
        {"vtl.setControllerRunMode", {robot->getId(), true}, [&] { return model->isContinuousMode(robot->getId()); }},
        {"vtl.setTaskEntryPoint", {task, QStringLiteral("other")}, [&] { return model->getEntry(task) == "other"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        ASSERT_TRUE(invoke(c.action, c.args));
        roundTrip([&] { EXPECT_TRUE(c.changed()); }, [&] { EXPECT_FALSE(c.changed()); });
        // Undone after another scenario became active, it still changes S2.
        model->setActiveScenario(3);
        // Switching scenarios is not an undo step, so this takes back the action itself and not
        // the switch. S2 is activated again afterwards because `changed` could not see it
        // otherwise.
        stack()->undo();
        model->setActiveScenario(id);
        EXPECT_FALSE(c.changed());
    }
    // Two actions, each run, undone and redone with S2 active, make six. The undo made while
    // Scenario1 was active is left out of the bound, so the test does not depend on whether it is
    // announced.
    EXPECT_GE(settings.count(), 6);

    // An object the active scenario does not simulate: nothing is pushed.
    const int count = stack()->count();
    for (const auto& c : cases) {
        QVariantList args = c.args;
        // Just the id is replaced and the second argument stays valid, so the refusal is due to
        // the unknown object.
        args[0] = 999999u;
        EXPECT_FALSE(invoke(c.action, args));
    }
    EXPECT_EQ(stack()->count(), count);
}

// The setup pane lists the controllers as the station file lists them, and
// one added later comes last.
TEST_F(ScenarioStateTest, TheControllersComeInTheOrderTheScenarioListsThem)
{
    QList<uint> ids;
    for (int k = 0; k < 4; ++k)
        ids << sdf::SdfManager::GenerateNextId();
    // With ids numbered 0 to 3 in the order they were made, the order is 2, 0, 3, 1. It is neither
    // rising nor falling, so sorting by id in either direction would not reproduce it.
    const QList<uint> stored{ids[2], ids[0], ids[3], ids[1]};
    // The entries are written into the scenario's element directly, without building controllers,
    // so the test decides their order. They take effect once the station is opened again and
    // Load() has run.
    auto scenarioElement = GetScenario(3)->getElement();
    for (const uint id : stored) {
        auto entry = scenarioElement->append("controller");
        entry->Set("id", id);
        entry->Set("simulated", true);
        entry->Set("run_mode", std::string("SingleCycle"));
    }
    reopen();
    vtl::simulation::Load();
    vtl::broker::SignalBroker::stationLoaded();
    ASSERT_NE(GetActiveScenario(), nullptr);
    QList<uint> kept;
    // This walks the engine's own container. The test needs its order to differ from the stored
    // one, or a model that simply copied it would pass.
    for (const auto& [id, simulated] : GetActiveScenario()->controllers())
        kept << id;
    ASSERT_NE(kept, stored) << "the engine's own order would hide the fault";
    EXPECT_EQ(model->getControllers(3), stored);

    // One from the middle is taken out: 2, 0, 3, 1 becomes 2, 3, 1. The others must keep their
    // places, and the new controller is put behind them.
    RemoveController(ids[0]);
    const uint added = sdf::SdfManager::GenerateNextId();
    Controller::Build(added, taskId());
    EXPECT_EQ(model->getControllers(3), (QList<uint>{ids[2], ids[3], ids[1], added}));
}

TEST_F(ScenarioStateTest, AClickIsOneUndoStep_AClickWritesCheckedOrUncheckedAndUndoBringsBackWhatWasShown)
{
    const unsigned taskA = taskId();
    const unsigned taskB = taskId();
    auto* robot = controller("Arm", {taskA, taskB});
    const uint id = addScenario("S2");
    // Written before the tree is made, so the tree starts with one of the two tasks switched off
    // and shows the controller as partly checked.
    GetScenario(id)->getTask(taskB)->setSimulated(false);
    tree = std::make_unique<ScenarioModel>();
    const uint robotId = robot->getId();
    EXPECT_EQ(shown(robotId), Qt::PartiallyChecked);
    // Asks the engine, while shown() asks the tree. Both are checked because the tree has three
    // states and the engine's flag has two: a partly checked controller counts as simulated.
    auto simulated = [&](unsigned object) {
        return object == robotId ? GetScenario(id)->getController(object)->isSimulated()
                                 : GetScenario(id)->getTask(object)->isSimulated();
    };

    // Unchecking the controller unchecks its tasks.
    const int count = stack()->count();
    tree->setCheckStateRecursively(int(robotId), Qt::Unchecked);
    // Two flags change, the controller's and that of taskA, yet one click must be one step on the
    // stack.
    EXPECT_EQ(stack()->count(), count + 1);
    roundTrip(
        [&] {
            for (unsigned object : {robotId, taskA, taskB}) {
                EXPECT_EQ(shown(object), Qt::Unchecked) << object;
                EXPECT_FALSE(simulated(object)) << object;
            }
        },
        [&] {
            EXPECT_EQ(shown(robotId), Qt::PartiallyChecked);
            EXPECT_TRUE(simulated(robotId));
            EXPECT_EQ(shown(taskA), Qt::Checked);
            EXPECT_TRUE(simulated(taskA));
            // This task was off before the click as well, so undo may not simply switch on what
            // lies under the controller; it has to bring back each object's own state.
            EXPECT_EQ(shown(taskB), Qt::Unchecked);
            EXPECT_FALSE(simulated(taskB));
        });

    // Checking one task of an unchecked controller checks the controller,
    // written as checked though only one of its tasks is; unchecking it
    // again unchecks the controller.
    tree->setCheckStateRecursively(int(taskA), Qt::Checked);
    EXPECT_EQ(shown(robotId), Qt::Checked);
    EXPECT_TRUE(simulated(robotId));
    tree->setCheckStateRecursively(int(taskA), Qt::Unchecked);
    EXPECT_EQ(shown(robotId), Qt::Unchecked);
    EXPECT_FALSE(simulated(robotId));

    // Checking the last task of a partly checked controller, then undo: the
    // controller is simulated again, as it was.
    stack()->undo();
    // Three steps are taken back: unchecking taskA, checking taskA and unchecking the controller.
    // That leads back to the start, with taskA on and taskB off.
    stack()->undo();
    stack()->undo();
    ASSERT_EQ(shown(robotId), Qt::PartiallyChecked);
    tree->setCheckStateRecursively(int(taskB), Qt::Checked);
    EXPECT_EQ(shown(robotId), Qt::Checked);
    stack()->undo();
    EXPECT_EQ(shown(robotId), Qt::PartiallyChecked);
    EXPECT_TRUE(simulated(robotId));
}

TEST_F(ScenarioStateTest, ComponentsSitUnderTheirParentUnlessItComesLater)
{
    auto* late = build("Late");
    auto* cell = user("Cell");
    build("Gripper", cell->getId());
    // Moved under a component made after it.
    late->setObjParent(cell->getId());
    // Scenario1 was made before the components, so a scenario made after them is needed for the
    // tree to have rows.
    addScenario("S2");
    tree = std::make_unique<ScenarioModel>();
    // Late has Cell as its parent, but Cell comes after it, so Late stays at the top. Gripper was
    // made after Cell and sits under it.
    EXPECT_EQ(rows(), (QStringList{"Late", "Cell", "  Gripper"}));
    EXPECT_EQ(tree->getType(tree->indexFromVisualId(late->getId())), TreeItemType::SmartComponent);

    // Moving to the station logic puts it at the top, removing takes it out.
    vtl::broker::SignalBroker::smartComponentMoved(cell->getId(), logic()->getId(), logic()->getId());
    // Cell was at the top already, so the signal must neither give it a second row nor lose its
    // child.
    EXPECT_EQ(rows(), (QStringList{"Late", "Cell", "  Gripper"}));
    vtl::broker::SignalBroker::removeSmartComponent(cell->getId());
    // Gripper goes with its parent. An id without a row, as in the next call, must leave the tree
    // alone.
    EXPECT_EQ(rows(), QStringList{"Late"});
    vtl::broker::SignalBroker::removeSmartComponent(123456);
    EXPECT_EQ(rows(), QStringList{"Late"});
}

TEST_F(ScenarioStateTest, AClosedStationLeavesNoScenarioOrStateListed)
{
    // Built in the engine directly, not through the save action; the model must list it all the
    // same.
    State::Build(sdf::SdfManager::GenerateNextId(), "Before", "", StateOption());
    EXPECT_EQ(listed(), QStringList{"Scenario1"});
    // The list property's functions take its address, so it has to be kept in a variable.
    auto held = model->savedStates();
    EXPECT_EQ(held.count(&held), 1);
    // A run that was paused with its start restorable: none of it belongs to the next station.
    model->setSimulationTime(12.5);
    model->setMotionStatus(SimulationControlModel::Paused);
    vtl::broker::SignalBroker::setRestorable(true);
    // Without this the later check for false could pass on a flag that was never set.
    ASSERT_TRUE(model->restorable());
    vtl::station::Close();
    // Called by hand after the engine has closed the station, so the model has to clear itself
    // with no station left to ask.
    model->onStationClosed();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(model->simulationTime(), 0);
    EXPECT_FALSE(model->restorable());
    EXPECT_EQ(model->motionStatus(), SimulationControlModel::Finished);
    auto states = model->savedStates();
    EXPECT_EQ(states.count(&states), 0);
    // The next station's list is its own, not appended.
    vtl::station::Create(dir / "Other.x");
    vtl::simulation::Load();
    vtl::broker::SignalBroker::stationLoaded();
    EXPECT_EQ(listed(), QStringList{"Scenario1"});
}

// Copies the wrappers' addresses out of the list property; they are not the caller's to delete.
// After the saved states change, call it again, as the old wrappers are destroyed once deferred
// deletes run.
QList<SimulationState*> read(SimulationControlModel& model)
{
    auto list = model.savedStates();
    QList<SimulationState*> states;
    for (qsizetype i = 0; i < list.count(&list); ++i)
        states << list.at(&list, i);
    return states;
}

TEST_F(ScenarioStateTest, ASavedStateKeepsItsIdThroughUndoAndRedo_OldWrappersGoLater)
{
    ASSERT_TRUE(invoke("vtl.saveSimulationState",
                       {QStringLiteral("Before"), QStringLiteral("first"), true, false, true, false}));
    ASSERT_EQ(stack()->count(), 1);
    auto states = read(*model);
    ASSERT_EQ(states.size(), 1);
    const uint id = states[0]->stateId();
    EXPECT_EQ(states[0]->name(), "Before");
    EXPECT_EQ(states[0]->desc(), "first");
    EXPECT_TRUE(states[0]->timestamp().isValid());
    // Compares addresses, not contents.
    EXPECT_EQ(read(*model), states) << "the same wrappers until the states change";
    // Joint values were left out.
    EXPECT_FALSE(GetState(id)->getElement()->exists("mechanism"));

    QSignalSpy changed(model.get(), &SimulationControlModel::savedStatesChanged);
    // A QPointer turns null when its object is destroyed, so the test can ask whether the wrapper
    // is gone without touching it.
    QPointer<SimulationState> old = states[0];
    stack()->undo();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(GetStates().contains(id));
    EXPECT_TRUE(read(*model).isEmpty());
    EXPECT_FALSE(old.isNull()) << "QML may still hold it until the event loop turns";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());

    stack()->redo();
    states = read(*model);
    ASSERT_EQ(states.size(), 1);
    // The wrapper is a new one, but the id has to be the old one: loading names a state by its id,
    // so a new id would leave earlier references without a state.
    EXPECT_EQ(states[0]->stateId(), id);
    EXPECT_EQ(model->getSavedStateCount(), 1u);
}

TEST_F(ScenarioStateTest, LoadingThenUndoRestoresPoseJointPropertyAndSignal)
{
    auto* table = part("Table", makePose(0, 0, 500));
    auto* track = device(15000);
    auto* feeder = build("Feeder");
    track->joints.front()->setValue(10);
    feeder->setPropertyValue(12, "saved");
    feeder->setStaticSignalValue(1, 0);
    // With just the name given, the options take their defaults. The checks after loading show
    // that pose, joint, property and signal are then saved.
    ASSERT_TRUE(invoke("vtl.saveSimulationState", {QStringLiteral("Before")}));
    const uint id = read(*model).front()->stateId();

    table->setPose(makePose(0, 0, 900));
    track->joints.front()->setValue(35);
    feeder->setPropertyValue(12, "moved");
    feeder->getSignal(1)->setValue(vtl::SignalInterface::Value(1));
    auto joint = [&] {
        simtest::drain();
        return track->joints.front()->value;
    };
    auto saved = [&] {
        EXPECT_TRUE(samePose(table->getPose(), makePose(0, 0, 500)));
        EXPECT_DOUBLE_EQ(joint(), 10);
        EXPECT_EQ(feeder->getProperty(12)->value(), "saved");
        // std::get throws if the signal holds another type, so this checks the type along with the
        // value.
        EXPECT_EQ(std::get<int>(feeder->getSignal(1)->getValue()), 0);
    };
    auto moved = [&] {
        EXPECT_TRUE(samePose(table->getPose(), makePose(0, 0, 900)));
        EXPECT_DOUBLE_EQ(joint(), 35);
        EXPECT_EQ(feeder->getProperty(12)->value(), "moved");
        EXPECT_EQ(std::get<int>(feeder->getSignal(1)->getValue()), 1);
    };
    ASSERT_TRUE(invoke("vtl.loadSimulationState", {id}));
    // Saving and loading are the two steps; the changes made by hand in between are not on the
    // stack. Undoing the load must still bring back 900, 35, "moved" and 1, so the command has to
    // note the present state before it loads.
    EXPECT_EQ(stack()->count(), 2);
    roundTrip(saved, moved);

    // An id the engine does not hold pushes nothing.
    EXPECT_FALSE(invoke("vtl.loadSimulationState", {id + 1000}));
    EXPECT_EQ(stack()->count(), 2);
}

} // namespace
