// A controller's I/O signals through the plug-in: the create, delete and
// modify commands with their undo, the signal table and the signal pane
// model, and the routing of propagated values to wired inputs.
#include "ControllerFixture.h"

#include "smartcomp/SmartTestSupport.h"

#include "plugins/controller/command/SignalCommands.h"
#include "plugins/controller/model/SignalModels.h"
#include "plugins/controller/model/SignalRouter.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/ActionManager.h"
#include "qmlgui/SignalAssistant.h"
#include "smartcomp/Connection.h"
#include "smartcomp/Manager.h"
#include "smartcomp/SmartComponentApi.h"
#include "smartcomp/StationLogic.h"

#include <QSignalSpy>

#include <memory>
#include <tuple>
#include <variant>

namespace {

using plugin::controller::ControllerSignalModel;
using plugin::controller::ControllerSignalRouter;
using plugin::controller::ControllerSignalsTableModel;
using smarttest::deliveries;
using smarttest::Delivery;
using vtl::smartcomp::Connection;

// Adds to the controller fixture what signals need: test components that record what they receive,
// a signal assistant, and short helpers to create, wire and list signals. Commands, components and
// deliveries are shared by the whole process, so they are reset around each test.
class SignalTest : public RobotControllerTest {
protected:
    void SetUp() override
    {
        RobotControllerTest::SetUp();
        smarttest::registerTestTypes();
        // The list of deliveries outlives a test, so entries of an earlier one would spoil the
        // comparisons.
        deliveries().clear();
        // An assistant that already exists is used as it is and is not owned here; otherwise the
        // fixture makes one and destroys it with itself.
        if (!vtl::gui::SignalAssistant::Get())
            assistant = std::make_unique<vtl::gui::SignalAssistant>();
    }

    void TearDown() override
    {
        // The undo history goes before the components and the base fixture's objects, so that no
        // command is left that refers to something already taken down.
        vtl::CommandManager::inst()->clear();
        vtl::smartcomp::ResetSmartComponents();
        RobotControllerTest::TearDown();
    }

    // A new signal of the controller, through the tree model as the pane makes it.
    unsigned createSignal(const QString& name, ControllerModel::SignalType type, const QString& value,
                          unsigned on = 0)
    {
        // Zero for on means the fixture's own controller; another id puts the signal on that
        // controller.
        const unsigned owner = on ? on : ctrl;
        EXPECT_TRUE(model()->createSignal(owner, name, type, value));
        // The model tells just whether the creation worked, so the id is found by the exact name.
        // Zero stands for not found, which is why the callers compare with 0u.
        for (const auto& [id, signal] : controllerOf(owner)->getSignals())
            if (signal->getName() == name.toStdString())
                return id;
        return 0;
    }

    static vtl::controller::Controller* controllerOf(unsigned id)
    {
        return sdf::SdfManager::Get<vtl::controller::Controller>(id);
    }

    // Builds the component under the station logic with a new id. The result is null if the built
    // object is not a TestComponent, so the type has to be registered first, as SetUp does.
    smarttest::TestComponent* component(const std::string& name)
    {
        auto* logic = vtl::smartcomp::StationLogic::inst();
        return dynamic_cast<smarttest::TestComponent*>(
            vtl::smartcomp::Build("TestComponent", sdf::SdfManager::GenerateNextId(), name, logic->getId()));
    }

    // Connects a source to a destination and returns the new connection's id. The index is the
    // place in the order of signal connections, counted from 0; the deletion test passes -1 for a
    // connection it then looks up as a binding.
    static unsigned wire(unsigned fromComponent, unsigned fromSignal, unsigned toComponent, unsigned toSignal,
                         int index)
    {
        const unsigned id = sdf::SdfManager::GenerateNextId();
        Connection::Build(vtl::smartcomp::StationLogic::inst(), id, fromComponent, fromSignal, toComponent, toSignal,
                          index);
        return id;
    }

    // Takes the first three columns, which are name, type and value, as text, so a whole table can
    // be compared in one expectation.
    static std::vector<std::vector<QString>> rows(const ControllerSignalsTableModel& table)
    {
        std::vector<std::vector<QString>> all;
        for (int r = 0; r < table.rowCount(); ++r)
            all.push_back({table.index(r, 0).data().toString(), table.index(r, 1).data().toString(),
                           table.index(r, 2).data().toString()});
        return all;
    }

    static vtl::CommandManager& commands() { return *vtl::CommandManager::inst(); }

    std::unique_ptr<vtl::gui::SignalAssistant> assistant;
};

using Rows = std::vector<std::vector<QString>>;

TEST_F(SignalTest, CreatingUndoingAndRedoingKeepTheIdAndTablesFollowTheirOwnController)
{
    auto* other = ControllerLifecycle::inst().create(robot());
    ControllerSignalsTableModel mine;
    ControllerSignalsTableModel theirs;
    mine.setControllerId(ctrl);
    theirs.setControllerId(other->getId());
    // The other table is compared with this snapshot and not with an empty one, so the test does
    // not depend on what a new controller holds.
    const Rows before = rows(theirs);

    // The position in the undo history shows whether a command was added: one creation moves it by
    // one, and the refused creation further down leaves it at index + 1.
    const int index = commands().index();
    const unsigned id = createSignal("di1", ControllerModel::DigitalInput, "1");
    ASSERT_NE(id, 0u);
    EXPECT_EQ(commands().index(), index + 1);
    EXPECT_EQ(rows(mine), (Rows{{"di1", "DigitalInput", "1"}}));
    EXPECT_EQ(mine.getIdByRow(0), id);
    EXPECT_EQ(rows(theirs), before) << "another controller's table does not change";

    commands().undo();
    EXPECT_TRUE(rows(mine).empty());
    EXPECT_TRUE(mine.rowIds().isEmpty());
    EXPECT_EQ(controller->getSignals().count(id), 0u);
    commands().redo();
    EXPECT_EQ(rows(mine), (Rows{{"di1", "DigitalInput", "1"}}));
    EXPECT_EQ(mine.getIdByRow(0), id) << "a redo brings the signal back under its id";
    EXPECT_EQ(controller->getSignal(id)->getDigitalValue(), 1);

    // A taken name: a warning and no command; another case is another name.
    QSignalSpy warnings(model(), &ControllerModel::createSignalWarning);
    EXPECT_FALSE(model()->createSignal(ctrl, "di1", ControllerModel::DigitalOutput, "0"));
    EXPECT_EQ(warnings.count(), 1);
    EXPECT_EQ(commands().index(), index + 1);
    EXPECT_TRUE(model()->isSignalNameInUse(ctrl, "di1"));
    // The last argument names a signal to leave out of the search, as is needed when a signal is
    // edited and keeps its name.
    EXPECT_FALSE(model()->isSignalNameInUse(ctrl, "di1", id)) << "a signal's own name is no clash";
    // The value text "x" is no number and is taken as 0, as the next expectation shows.
    EXPECT_NE(createSignal("DI1", ControllerModel::DigitalOutput, "x"), 0u);
    EXPECT_EQ(rows(mine).back(), (std::vector<QString>{"DI1", "DigitalOutput", "0"}));
    // A type outside the six reaches the controller as a group output, never as nothing.
    for (int type : {5, 6, -1}) {
        // The types 5, 6 and -1 give the names gt6, gt7 and gt0, so no name is taken twice and
        // createSignal finds the right signal.
        const QString name = QStringLiteral("gt%1").arg(type + 1);
        const unsigned made = createSignal(name, ControllerModel::SignalType(type), "0");
        ASSERT_NE(made, 0u) << type;
        EXPECT_EQ(controller->getSignal(made)->getType(), vtl::SignalType::GroupOutput) << type;
        EXPECT_EQ(rows(mine).back()[1], QStringLiteral("GroupOutput")) << type;
    }

    // A fresh table lists what the controller holds, in its order.
    ControllerSignalsTableModel late;
    // This table gets its controller after the signals were made, so it has to read them from the
    // controller instead of following changes.
    late.setControllerId(ctrl);
    EXPECT_EQ(rows(late), rows(mine));
    EXPECT_EQ(late.rowIds(), mine.rowIds());
}

TEST_F(SignalTest, DeletingRemovesTheSignalsConnectionsButNotItsBindingAndUndoRestoresThem)
{
    const unsigned signal = createSignal("do1", ControllerModel::DigitalOutput, "0");
    // The value now differs from the 0 the signal was created with, so the undo below can show
    // which of the two it brings back.
    controller->setSignalValue(signal, 1, false);
    auto* gripper = component("Gripper");
    auto* logic = vtl::smartcomp::StationLogic::inst();
    // Of the four connections, out leaves the signal, in enters it, and middle joins the gripper
    // to itself. Deleting the signal must take out and in, and leave middle and the binding. As
    // out and in stand on both sides of middle, a restore that merely added them at the end would
    // be noticed.
    const unsigned out = wire(ctrl, signal, gripper->getId(), 1, 0);
    const unsigned middle = wire(gripper->getId(), 2, gripper->getId(), 1, 1);
    const unsigned in = wire(gripper->getId(), 2, ctrl, signal, 2);
    const unsigned binding = wire(ctrl, signal, gripper->getId(), 11, -1);
    ControllerSignalsTableModel table;
    table.setControllerId(ctrl);
    ASSERT_EQ(table.getIdByRow(0), signal);

    using B = vtl::broker::SignalBrokerPrivate;
    // The spies start after the wiring, so they count just what the deletion and its undo
    // announce.
    QSignalSpy deleted(B::inst(), &B::signalConnectionDeleted);
    QSignalSpy created(B::inst(), &B::signalConnectionCreated);
    table.deleteSignal(0);
    EXPECT_TRUE(rows(table).empty());
    EXPECT_EQ(controller->getSignals().count(signal), 0u);
    EXPECT_EQ(logic->signalConnectionOrder(), std::vector<unsigned>{middle});
    EXPECT_EQ(deleted.count(), 2);
    EXPECT_NE(logic->getBinding(binding), nullptr) << "the binding stays";
    // The station logic's element is read as well, since a connection gone from the order could
    // still be stored there.
    std::vector<unsigned> stored;
    for (const auto& entry : logic->getElement()->children("connection"))
        stored.push_back(entry->getId());
    EXPECT_EQ(std::count(stored.begin(), stored.end(), out), 0);
    EXPECT_EQ(std::count(stored.begin(), stored.end(), in), 0);

    commands().undo();
    EXPECT_EQ(rows(table), (Rows{{"do1", "DigitalOutput", "1"}})) << "the value it had, not the one it was made with";
    EXPECT_EQ(controller->getSignal(signal)->getDigitalValue(), 1);
    EXPECT_EQ(logic->signalConnectionOrder(), (std::vector<unsigned>{out, middle, in})) << "old ids, old places";
    ASSERT_EQ(created.count(), 2);
    std::vector<unsigned> announced{created[0][0].toUInt(), created[1][0].toUInt()};
    // The order of the two announcements is left open. Sorting puts out first because its id was
    // generated before that of in.
    std::sort(announced.begin(), announced.end());
    EXPECT_EQ(announced, (std::vector<unsigned>{out, in}));
    EXPECT_EQ(created[0][1].toUInt(), logic->getId());
    EXPECT_TRUE(logic->getConnection(out)->matchSrc(ctrl, signal));
    EXPECT_TRUE(logic->getConnection(in)->matchDst(ctrl, signal));

    // A second round shows that the command can be repeated: the undo has to find the restored
    // connections again and put them back in the same places.
    commands().redo();
    EXPECT_EQ(logic->signalConnectionOrder(), std::vector<unsigned>{middle});
    commands().undo();
    EXPECT_EQ(logic->signalConnectionOrder(), (std::vector<unsigned>{out, middle, in}));
}

TEST_F(SignalTest, ModifyingSetsNameAndValueAndUndoRestoresBothWithoutTellingInputs)
{
    const unsigned signal = createSignal("do1", ControllerModel::DigitalOutput, "0");
    createSignal("taken", ControllerModel::DigitalInput, "0");
    auto* gripper = component("Gripper");
    wire(ctrl, signal, gripper->getId(), 1, 0);
    ControllerSignalsTableModel table;
    table.setControllerId(ctrl);
    deliveries().clear();

    auto* actions = vtl::ActionManager::inst();
    // The arguments are the controller, the signal, the new name and the new value as text. Name
    // and value belong to one command, so the single undo below brings back both.
    actions->invokeAction("vtl.modifyControllerSignal", {ctrl, signal, "gate", "1"});
    EXPECT_EQ(rows(table)[0], (std::vector<QString>{"gate", "DigitalOutput", "1"}));
    EXPECT_EQ(controller->getSignal(signal)->getDigitalValue(), 1) << "a value set to 1 returns as 1";
    EXPECT_TRUE(deliveries().empty()) << "a modification is not passed on";
    commands().undo();
    EXPECT_EQ(rows(table)[0], (std::vector<QString>{"do1", "DigitalOutput", "0"}));
    EXPECT_EQ(controller->getSignal(signal)->getName(), "do1");
    commands().redo();
    EXPECT_EQ(rows(table)[0], (std::vector<QString>{"gate", "DigitalOutput", "1"}));

    // A name another signal holds is refused; a value text that is no number gives 0.
    const int index = commands().index();
    // The clash stops the whole change before a command is made, so the history, the name and the
    // value stay as they were.
    actions->invokeAction("vtl.modifyControllerSignal", {ctrl, signal, "taken", "0"});
    EXPECT_EQ(commands().index(), index);
    EXPECT_EQ(controller->getSignal(signal)->getName(), "gate");
    // Passing the signal's present name is no clash. The value was 1, so the 0 that follows comes
    // from the text "on".
    actions->invokeAction("vtl.modifyControllerSignal", {ctrl, signal, "gate", "on"});
    EXPECT_EQ(controller->getSignal(signal)->getDigitalValue(), 0);
}

TEST_F(SignalTest, ThePaneModelOpensToCreateOrToEditASignal)
{
    auto* hub = vtl::gui::SignalAssistant::Get();
    QSignalSpy titles(hub, &vtl::gui::SignalAssistant::setActionDialogTitle);
    {
        // The inner scope ends this pane's life before the next opening is announced, so the
        // second half is answered by the second pane alone.
        ControllerSignalModel pane;
        // The test emits the opening itself. A list with just the controller's id means a new
        // signal; a signal's id after it means that signal is edited.
        emit hub->paneOpened({ctrl});
        EXPECT_EQ(pane.controllerId(), ctrl);
        EXPECT_TRUE(pane.isCreateMode());
        EXPECT_TRUE(pane.signalName().isEmpty());
        ASSERT_EQ(titles.count(), 1);
        // takeFirst also removes the entry from the spy, so the count can be 1 again for the
        // second pane.
        EXPECT_EQ(titles.takeFirst()[0].toString(), "New Signal");
    }
    const unsigned signal = createSignal("do1", ControllerModel::DigitalOutput, "1");
    ControllerSignalModel pane;
    QSignalSpy changed(&pane, &ControllerSignalModel::signalChanged);
    emit hub->paneOpened({ctrl, signal});
    // This opening would turn the pane back to create mode and send a second title; the mode and
    // the single title below show that it is ignored.
    emit hub->paneOpened({ctrl});
    EXPECT_FALSE(pane.isCreateMode()) << "only the first opening counts";
    EXPECT_EQ(pane.signalId(), signal);
    EXPECT_EQ(pane.signalName(), "do1");
    EXPECT_EQ(pane.signalType(), QVariant::fromValue(ControllerModel::DigitalOutput));
    EXPECT_EQ(pane.signalValue(), "1");
    EXPECT_GE(changed.count(), 2);
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles.takeFirst()[0].toString(), "Edit Signal: do1");
}

// An analog signal from a station file holds a real number: the table, the
// pane, deleting and modifying keep it instead of failing on it.
TEST_F(SignalTest, AnAnalogSignalKeepsAndShowsItsRealValue)
{
    const unsigned signal = sdf::SdfManager::GenerateNextId();
    // The signal is made on the controller directly and not by a command, so the undo steps below
    // concern just the modification and the deletion. It starts with the whole number 0 and gets
    // its real value in the next step.
    controller->createSignal(signal, "ai1", vtl::SignalType::AnalogInput, 0);
    controller->getSignal(signal)->setValue(std::variant<int, double>(2.5));
    ControllerSignalsTableModel table;
    table.setControllerId(ctrl);
    EXPECT_EQ(rows(table), (Rows{{"ai1", "AnalogInput", "2.5"}}));

    ControllerSignalModel pane;
    emit vtl::gui::SignalAssistant::Get()->paneOpened({ctrl, signal});
    EXPECT_EQ(pane.signalValue(), "2.5");
    EXPECT_FALSE(pane.signalType().isValid()) << "the pane makes digital signals only";

    // The whole number 1 replaces 2.5, so the undo must bring back the fraction too; a value kept
    // as an int would return as 2.
    vtl::ActionManager::inst()->invokeAction("vtl.modifyControllerSignal", {ctrl, signal, "ai2", "1"});
    EXPECT_EQ(rows(table), (Rows{{"ai2", "AnalogInput", "1"}}));
    commands().undo();
    EXPECT_EQ(rows(table), (Rows{{"ai1", "AnalogInput", "2.5"}}));

    table.deleteSignal(0);
    EXPECT_TRUE(rows(table).empty());
    commands().undo();
    EXPECT_EQ(rows(table), (Rows{{"ai1", "AnalogInput", "2.5"}}));
    // std::get throws if the variant holds an int, so this checks the kind of the restored value
    // as well as the number.
    EXPECT_EQ(std::get<double>(controller->getSignal(signal)->getValue()), 2.5);
}

// However many signal panes exist, one router passes each value on once:
// as a static value outside a run, as a timed input during one.
TEST_F(SignalTest, RoutingReachesEachWiredInputOnceWithZeroOneOrTwoPanes)
{
    ControllerSignalRouter router;
    ASSERT_TRUE(router.isActive());
    // The second router lives as long as the first, so if it also passed values on, each input
    // would appear twice in the deliveries.
    ControllerSignalRouter second;
    EXPECT_FALSE(second.isActive()) << "a second router stays idle";
    auto* other = ControllerLifecycle::inst().create(robot());
    const unsigned signal = createSignal("do1", ControllerModel::DigitalOutput, "0");
    const unsigned input = createSignal("di1", ControllerModel::DigitalInput, "0", other->getId());
    auto* first = component("First");
    auto* last = component("Last");
    // One output feeds two components and an input of another controller. The places 0 and 1 fix
    // the order in which the two components are expected below.
    wire(ctrl, signal, first->getId(), 1, 0);
    wire(ctrl, signal, last->getId(), 1, 1);
    wire(ctrl, signal, other->getId(), input, 2);

    std::vector<std::unique_ptr<ControllerSignalModel>> panes;
    int value = 0;
    // A pane is added at the end of each round, so the rounds run with zero, one and two panes.
    for (int open = 0; open <= 2; ++open) {
        for (const bool inRun : {false, true}) {
            SCOPED_TRACE(std::to_string(open) + (inRun ? " panes, in a run" : " panes, static"));
            deliveries().clear();
            // The value alternates, 1 for the static step and 0 for the run in the first round,
            // then 1 and 0 again, so an input that missed a step still shows the old value.
            value = 1 - value;
            controller->setSignalValue(signal, value, inRun);
            // During a run the value travels as a timed event, so the events have to be worked off
            // before the inputs are looked at. Outside a run it must have arrived when
            // setSignalValue returns.
            if (inRun)
                simtest::drain();
            // Comparing the whole list checks the number and order of the deliveries, and whether
            // each came as static or timed. A value passed on twice would give four entries
            // instead of two.
            EXPECT_EQ(deliveries(), (std::vector<Delivery>{{first->getId(), 1, value, inRun},
                                                           {last->getId(), 1, value, inRun}}));
            EXPECT_EQ(other->getSignal(input)->getDigitalValue(), value) << "a wired controller input";
        }
        panes.push_back(std::make_unique<ControllerSignalModel>());
    }
}

// A wired analog input takes the analog output's value with its fraction,
// in a run as outside one; a digital input wired to it takes it rounded.
TEST_F(SignalTest, RoutedAnalogValuesKeepTheirFraction)
{
    ControllerSignalRouter router;
    auto* other = ControllerLifecycle::inst().create(robot());
    const unsigned output = sdf::SdfManager::GenerateNextId();
    controller->createSignal(output, "ao1", vtl::SignalType::AnalogOutput, 0);
    const unsigned analog = sdf::SdfManager::GenerateNextId();
    other->createSignal(analog, "ai1", vtl::SignalType::AnalogInput, 0);
    const unsigned digital = sdf::SdfManager::GenerateNextId();
    other->createSignal(digital, "di1", vtl::SignalType::DigitalInput, 0);
    // The same output goes to an analog and a digital input, so each value set below is checked in
    // both forms.
    wire(ctrl, output, other->getId(), analog, 0);
    wire(ctrl, output, other->getId(), digital, 1);

    // 2.25 becomes 2 and 4.75 becomes 5 at the digital input. The second pair tells rounding from
    // cutting off the fraction, which would give 4.
    for (const auto& [inRun, value, rounded] : {std::tuple{false, 2.25, 2}, std::tuple{true, 4.75, 5}}) {
        SCOPED_TRACE(inRun ? "in a run" : "static");
        controller->setSignalValue(output, value, inRun);
        if (inRun)
            simtest::drain();
        const auto received = other->getSignal(analog)->getValue();
        // The kind is asserted first, because std::get on a variant that holds an int would throw
        // instead of giving a readable failure.
        ASSERT_TRUE(std::holds_alternative<double>(received));
        // Exact comparison is fine here, as 2.25 and 4.75 have exact binary forms.
        EXPECT_EQ(std::get<double>(received), value);
        // Variants are equal just when they hold the same kind and the same value, so a digital
        // input that kept a double 2.0 would fail here.
        EXPECT_EQ(other->getSignal(digital)->getValue(), vtl::SignalInterface::Value(rounded));
    }
}

} // namespace
