// The signal tools' models over the engine tests' station: the I/O
// simulator's choice of system, the simulation events, the recording setup,
// the analyzer's runs and history, and the chart's paging.
#include "simulation/RunTestSupport.h"
#include "support/ControllerStub.h"

#include "plugins/simulation/model/IOSimulatorModel.h"
#include "plugins/simulation/model/SignalAnalyzerModel.h"
#include "plugins/simulation/model/SignalHistoryModel.h"
#include "plugins/simulation/model/SignalSetupModel.h"
#include "plugins/simulation/model/SimulationControlModel.h"
#include "plugins/simulation/model/SimulationEventPaneModel.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "layout/Joint.h"
#include "layout/Wrist.h"
#include "qmlgui/model/IdNameModel.h"
#include "qmlgui/model/LineChartModel.h"
#include "qmlgui/model/LineSeries.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeItemType.h"
#include "smartcomp/StationLogic.h"
#include "task/Task.h"

#include <QFile>
#include <QJSEngine>
#include <QSignalSpy>
#include <QStandardItem>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace plugin::simulation;
using vtl::gui::TreeItemType;

// A controller with a name and an id of its own.
class NamedController : public testsupport::ControllerStub {
public:
    // The name is a member of the base class and cannot stand in the initialiser list, so it is
    // set in the body.
    NamedController(unsigned id_, std::string name_) : id(id_) { name = std::move(name_); }
    unsigned getId() const override { return id; }

private:
    unsigned id;
};

// The engine tests' station with one six-axis robot and its task.
class SignalModelsTest : public simtest::SimStationTest {
protected:
    // The robot comes before the task, which is built on the robot and its wrist. The last
    // argument of Build() is the controller's id, and 0 leaves the task without one. The wrist is
    // then pointed back at the task.
    void SetUp() override
    {
        SimStationTest::SetUp();
        control = std::make_unique<SimulationControlModel>();
        arm = robot(kFirst);
        task = vtl::task::Task::Build(taskId(), "T_ROB1", arm, arm->getWrist(), 0);
        registered.push_back(task);
        arm->getWrist()->setTask(task);
    }

    void TearDown() override
    {
        // Tests attach controllers that are local variables and are already destroyed when this
        // runs. The robot's pointer is cleared first, before the teardown below could follow it.
        arm->setController(nullptr);
        arm->getWrist()->setTask(nullptr);
        // The analyzer was given plain pointers to the setup and the history, so it has to go
        // before both.
        analyzer.reset();
        history.reset();
        setup.reset();
        control.reset();
        SimStationTest::TearDown();
    }

    // The recording models as the plug-in makes them, the tree built.
    void makeRecorder()
    {
        // Call this after the tasks and joint limits are in place: the source tree is filled by
        // the rebuild at the end and takes its values from the robot as it is then.
        setup = std::make_unique<SignalSetupModel>();
        history = std::make_unique<SignalHistoryModel>();
        analyzer = std::make_unique<SignalAnalyzerModel>(setup.get(), history.get());
        setup->sourceTreeModel()->rebuild();
    }

    SourceTreeModel* tree() { return setup->sourceTreeModel(); }
    QString taskName() { return QString::fromStdString(task->getName()); }
    // The index counts from 0 and is not checked against the number of joints.
    QString jointName(int index) { return QString::fromStdString(arm->joints[index]->getName()); }

    // The index of the node reached from the root by names.
    QModelIndex node(const QStringList& path)
    {
        // Starts at the invisible root, so an empty path gives an invalid index. If two siblings
        // have the same name, the last one is taken, as the search does not stop at the first.
        QModelIndex at;
        for (const QString& name : path) {
            QModelIndex found;
            for (int row = 0; row < tree()->rowCount(at); ++row)
                if (tree()->index(row, 0, at).data().toString() == name)
                    found = tree()->index(row, 0, at);
            // Going on with an invalid index would search the top level again, because an invalid
            // parent means the root. A wrong path could then end at some other node.
            if (!found.isValid())
                return {};
            at = found;
        }
        return at;
    }

    // Does to the setup what a click on the tree node does. The ASSERT leaves just this helper, so
    // after a wrong path the test is marked as failed but its body goes on.
    void check(const QStringList& path, Qt::CheckState state = Qt::Checked)
    {
        const QModelIndex index = node(path);
        ASSERT_TRUE(index.isValid()) << path.join('/').toStdString();
        setup->updateSetupTable(index, state);
    }

    QStringList setupNames()
    {
        QStringList names;
        for (int row = 0; row < setup->currentSetupTable()->rowCount(); ++row)
            names << setup->currentSetupTable()->item(row, 0)->text();
        return names;
    }

    // Column 0 holds the start time, column 1 the duration and column 2 the number of recorded
    // points over all signals. The cell must exist; it is dereferenced unchecked.
    QString historyCell(int row, int column) { return history->item(row, column)->text(); }

    // One tick of a run at `t` seconds with the given status.
    void tick(double t, SimulationControlModel::MotionStatus status = SimulationControlModel::InMotion)
    {
        // The status is set first, so the analyzer finds both the status and the time up to date
        // when it is called. It is called directly, which gives one call per tick with exactly the
        // time wanted.
        if (control->motionStatus() != status)
            control->setMotionStatus(status);
        control->setSimulationTime(t);
        analyzer->onSimulationTimeChanged(t);
    }
    // Ends or pauses a run without another tick, so the duration stays at the time of the last
    // one.
    void stop(SimulationControlModel::MotionStatus status)
    {
        control->setMotionStatus(status);
        analyzer->onMotionStatusChanged();
    }

    static constexpr unsigned kFirst = 880001;
    std::unique_ptr<SimulationControlModel> control;
    vtl::layout::Manipulator* arm = nullptr;
    vtl::task::Task* task = nullptr;
    std::unique_ptr<SignalSetupModel> setup;
    std::unique_ptr<SignalHistoryModel> history;
    std::unique_ptr<SignalAnalyzerModel> analyzer;
};

// ---- I/O simulator ----

TEST_F(SignalModelsTest, TheIOSimulatorTakesOneStationRobotOrComponentAndKeepsItOtherwise)
{
    NamedController controller(4711, "IRB_Controller");
    IOSimulatorModel model;
    QSignalSpy order(&model, &IOSimulatorModel::signalsChanged);
    // One list collects all three signals, because separate spies would give their counts but not
    // their order relative to each other.
    QStringList emitted;
    QObject::connect(&model, &IOSimulatorModel::signalsChanged, [&] { emitted << "signals"; });
    QObject::connect(&model, &IOSimulatorModel::selectedIdChanged, [&] { emitted << "id"; });
    QObject::connect(&model, &IOSimulatorModel::selectedNameChanged, [&] { emitted << "name"; });
    const unsigned logic = vtl::smartcomp::StationLogic::inst()->getId();
    const unsigned armId = arm->getId();
    auto* part = SimStationTest::part("Table");

    // The last three fields are what the model must show after the selection. A refused selection
    // leaves the earlier values, so the expected values of a row depend on the rows above it.
    struct Case {
        const char* what;
        std::vector<unsigned> ids;
        std::vector<TreeItemType> types;
        bool withController;
        unsigned id;
        const char* name;
        bool isController;
    };
    // Rows 1, 2 and 5 are accepted: the station, which stands for its logic, the robot with a
    // controller, and the station again. The part, the pair of components and the robot without a
    // controller are refused and repeat the values above them.
    const std::vector<Case> cases{
        {"station", {1}, {TreeItemType::Station}, false, logic, "Station Logic", false},
        {"robot", {armId}, {TreeItemType::Manipulator}, true, 4711, "IRB_Controller", true},
        {"a part after the robot", {part->getId()}, {TreeItemType::Part}, true, 4711, "IRB_Controller", true},
        {"two components", {logic, logic + 1}, {TreeItemType::SmartComponent, TreeItemType::SmartComponent}, true, 4711,
         "IRB_Controller", true},
        {"the station again", {1}, {TreeItemType::Station}, true, logic, "Station Logic", false},
        {"a robot without controller", {armId}, {TreeItemType::Manipulator}, false, logic, "Station Logic", false},
    };
    for (const Case& c : cases) {
        // The controller is attached or taken away before the selection, since selecting the robot
        // shows the controller's id, 4711, and not the robot's own.
        arm->setController(c.withController ? &controller : nullptr);
        model.select(c.ids, c.types);
        EXPECT_EQ(model.selectedId(), c.id) << c.what;
        EXPECT_EQ(model.selectedName(), QString::fromLatin1(c.name)) << c.what;
        EXPECT_EQ(model.isController(), c.isController) << c.what;
    }
    // Three accepted selections, each announced in this order.
    EXPECT_EQ(emitted, (QStringList{"signals", "id", "name", "signals", "id", "name", "signals", "id", "name"}));
}

TEST_F(SignalModelsTest, APressGoesToTheControllerOrTheComponentListener)
{
    using B = vtl::broker::SignalBrokerPrivate;
    QSignalSpy toController(B::inst(), &B::setDSignalValue);
    QSignalSpy toComponent(B::inst(), &B::smartSetDSignalValue);
    NamedController controller(4711, "IRB_Controller");
    arm->setController(&controller);
    IOSimulatorModel model;
    model.select({arm->getId()}, {TreeItemType::Manipulator});
    // The model takes the value first and then the signal, while the broker sends owner, signal,
    // value. Value 1 for signal 77 therefore arrives as 4711, 77, 1.
    model.setDSignalValue(1, 77);
    ASSERT_EQ(toController.size(), 1);
    EXPECT_EQ(toController[0], (QVariantList{4711u, 77u, 1}));
    model.select({1}, {TreeItemType::Station});
    model.setDSignalValue(0, 78);
    // The same call now goes out through the other broker signal, with the station logic's id in
    // front. The target is thus chosen by the selection at the time of the press.
    ASSERT_EQ(toComponent.size(), 1);
    EXPECT_EQ(toComponent[0], (QVariantList{vtl::smartcomp::StationLogic::inst()->getId(), 78u, 0}));
}

// ---- Simulation events ----

TEST_F(SignalModelsTest, EventsWithoutInstructionOrKnownCodeStillGetTheirRow)
{
    SimulationEventPaneModel model;
    model.addEvent("50023", 0);
    // The same event again gets a row of its own; equal events are not merged.
    model.addEvent("50023", 0);
    model.addEvent("99999", 0);
    ASSERT_EQ(model.rowCount(), 3);
    const auto& events = model.records();
    EXPECT_EQ(events[0].id, QStringLiteral("50023"));
    // With 0 as the instruction there is nothing to put in, so the placeholder stays in the title
    // and the position stays at the origin.
    EXPECT_EQ(events[0].title, QStringLiteral("The move could not be planned: %1"));
    EXPECT_EQ(events[0].position, QVector3D(0, 0, 0));
    // Just the length can be checked, as the text comes from the clock.
    EXPECT_EQ(events[0].time.size(), 19) << events[0].time.toStdString();
    // An unknown code is not kept in the row; the title alone tells that the lookup failed.
    EXPECT_EQ(events[2].id, QString());
    EXPECT_EQ(events[2].title, QStringLiteral("Database Error"));
    // Roles by number; nothing under the display role or outside the list.
    EXPECT_EQ(model.index(0).data(257).toString(), QStringLiteral("50023"));
    // Roles count from Qt::UserRole, which is 256, so 257 is the first and 261 the fifth.
    EXPECT_EQ(model.index(0).data(261).toUInt(), 0u);
    EXPECT_FALSE(model.index(0).data(Qt::DisplayRole).isValid());
    // The list has three rows, so index(5) is an invalid index and data() must answer it with an
    // empty value.
    EXPECT_FALSE(model.data(model.index(5), 257).isValid());
    // A new plan empties the list.
    vtl::broker::SignalBroker::planInstructionsChanged();
    // Lets queued calls run before the rows are counted, in case the list is emptied through the
    // event queue.
    QCoreApplication::processEvents();
    EXPECT_EQ(model.rowCount(), 0);
}

// ---- Recording setup ----

TEST_F(SignalModelsTest, TheSourceTreeListsJointsAndTheToolValuesPerTask)
{
    makeRecorder();
    ASSERT_EQ(tree()->rowCount(), 1);
    const QModelIndex taskIndex = tree()->index(0, 0);
    EXPECT_EQ(taskIndex.data().toString(), taskName());
    // Checking a task takes in the leaves below it, here 6 joints and 11 tool values, 17 rows in
    // all. Rows 0 to 5 are the joints, 6 to 9 the Q values, 10 to 12 X, Y and Z, and 13 to 16 the
    // cf values. The row numbers below rely on this.
    check({taskName()});
    QStringList expected;
    for (const auto* joint : arm->joints)
        expected << QString::fromStdString(joint->getName());
    EXPECT_EQ(setupNames(), expected + (QStringList{"Q1 In Current Wobj", "Q2 In Current Wobj", "Q3 In Current Wobj",
                                         "Q4 In Current Wobj", "X In Current Wobj", "Y In Current Wobj",
                                         "Z In Current Wobj", "cf1", "cf4", "cf6", "cfx"}))
        << setupNames().join('|').toStdString();
    auto* table = setup->currentSetupTable();
    EXPECT_EQ(table->item(10, 1)->text(), taskName() + QStringLiteral("\\Robot\\TCP\\Position\\X In Current Wobj"));
    // A joint's path text has two separators although its node lies three levels below the task;
    // the texts of the tool values show the full path.
    EXPECT_EQ(table->item(0, 1)->text().count('\\'), 2);
    EXPECT_EQ(table->item(13, 1)->text(), taskName() + QStringLiteral("\\Robot\\TCP\\Robot Configuration\\cf1"));
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("JointSignal"));
    EXPECT_EQ(table->item(10, 2)->text(), QStringLiteral("MotioinSignal"));
    EXPECT_EQ(table->item(10, 6)->text(), QStringLiteral("mm"));
    // The tree's second column carries the check state under the standard role.
    EXPECT_EQ(taskIndex.siblingAtColumn(1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // Checking a leaf already there adds nothing; unchecking "Position" drops its three leaves.
    check({taskName(), "Robot", "TCP", "Position", "X In Current Wobj"});
    EXPECT_EQ(table->rowCount(), 17);
    check({taskName(), "Robot", "TCP", "Position"}, Qt::Unchecked);
    // X, Y and Z are gone, 17 - 3 = 14, and the rows behind them move up by three.
    EXPECT_EQ(table->rowCount(), 14);
    EXPECT_FALSE(setupNames().contains(QStringLiteral("Y In Current Wobj")));
    // Role 356, Qt::UserRole + 100, gives the check state on the first column. The change goes
    // down to the leaves and up to the task, which is now partly checked.
    EXPECT_EQ(node({taskName(), "Robot", "TCP", "Position", "Z In Current Wobj"}).data(356).toInt(), int(Qt::Unchecked));
    EXPECT_EQ(node({taskName()}).data(356).toInt(), int(Qt::PartiallyChecked));

    // "Remove" in the table unchecks the leaf.
    const uint cf1 = table->getId(10);
    // cf1 was row 13 and is row 10 since the three position rows left.
    EXPECT_EQ(table->item(10, 0)->text(), QStringLiteral("cf1"));
    setup->removeSignal(cf1);
    EXPECT_EQ(table->rowCount(), 13);
    // The other direction: a row taken out of the table has to clear the check mark in the tree.
    EXPECT_EQ(tree()->findItem(cf1)->getCheckState(), Qt::Unchecked);
}

TEST_F(SignalModelsTest, LimitsAreWrittenWithSixSignificantDigits)
{
    // Set before makeRecorder(), so the tree is built with these limits. Six significant digits
    // keep 0.0000001 as 1e-07, where a fixed number of decimals could show it as zero, and 170
    // gets no trailing zeros.
    arm->joints[0]->lower = 0.0000001;
    arm->joints[0]->upper = 170;
    makeRecorder();
    check({taskName(), "Robot", "Joint", jointName(0)});
    auto* table = setup->currentSetupTable();
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 4)->text(), QStringLiteral("1e-07"));
    EXPECT_EQ(table->item(0, 5)->text(), QStringLiteral("170"));
    EXPECT_EQ(table->item(0, 6)->text(), QStringLiteral("deg"));
}

TEST_F(SignalModelsTest, ARemovedControllerTakesItsTasksAndAClosedStationItsSetupButNotTheRuns)
{
    // This task and the next belong to controller 555, the fixture's own task to none. Removing
    // 555 must therefore take two of the three tree rows.
    vtl::task::Task* second = vtl::task::Task::Build(taskId(), "T_ROB2", arm, wrist.get(), 555);
    registered.push_back(second);
    vtl::task::Task* third = vtl::task::Task::Build(taskId(), "T_ROB3", arm, wrist.get(), 555);
    registered.push_back(third);
    makeRecorder();
    ASSERT_EQ(tree()->rowCount(), 3);
    check({QString::fromStdString(second->getName()), "Robot", "Joint"});
    vtl::broker::SignalBroker::removeController(555);
    // Every task of the controller goes; the setup keeps what it had.
    ASSERT_EQ(tree()->rowCount(), 1);
    EXPECT_EQ(tree()->index(0, 0).data().toString(), taskName());
    // The six joints of T_ROB2 stay set up although their task has left the tree: the setup is not
    // tied to the tree's rows.
    EXPECT_EQ(setup->setup().size(), 6u);

    // A recorded run, then the station closes: nothing stays set up or listed,
    // but the recorded runs stay for the life of the program.
    tick(0.02);
    stop(SimulationControlModel::Finished);
    ASSERT_EQ(history->rowCount(), 1);
    // The two handlers are called directly, the setup first and the analyzer after it, with the
    // history left out, as it has to keep its rows.
    setup->onStationClosed();
    analyzer->onStationClosed();
    EXPECT_EQ(tree()->rowCount(), 0);
    EXPECT_TRUE(setup->setup().empty());
    EXPECT_EQ(setup->currentSetupTable()->rowCount(), 0);
    EXPECT_EQ(history->rowCount(), 1);
    EXPECT_EQ(analyzer->historyEntries().size(), 1);
    EXPECT_NE(history->record(1), nullptr);
}

// ---- Analyzer and history ----

TEST_F(SignalModelsTest, ARunWithAnEmptySetupStillGetsItsRow)
{
    makeRecorder();
    // Under load the reset's tick at 0 can arrive after the status turned to
    // motion: it and the first step still open one run.
    tick(0);
    tick(0.02);
    tick(0.04);
    // The row is there while the run still goes on, so its duration cell holds dashes until the
    // run stops.
    ASSERT_EQ(history->rowCount(), 1);
    EXPECT_EQ(historyCell(0, 0).size(), 19);
    EXPECT_EQ(historyCell(0, 1), QStringLiteral("---"));
    stop(SimulationControlModel::Paused);
    // A pause fills in the row too. The duration is the time of the last tick, 0.04, and with
    // nothing set up the number of points is 0.
    EXPECT_EQ(historyCell(0, 1), QStringLiteral("0.04"));
    EXPECT_EQ(historyCell(0, 2), QStringLiteral("0"));
    ASSERT_EQ(analyzer->historyEntries().size(), 1);
    EXPECT_EQ(analyzer->currHistoryListIdx(), 0u);
    // Ids start at 1, while the index into the list starts at 0, so the first run has id 1 at
    // index 0.
    EXPECT_EQ(analyzer->historyEntries()[0]->property("id").toUInt(), 1u);
}

TEST_F(SignalModelsTest, ARunThatFailsIsStoredAsOneThatFinishes)
{
    makeRecorder();
    // The reader replaces the lookup of the real value, so the test decides what is recorded. It
    // is asked once per signal and tick: three ticks of one signal give the 3 points checked
    // below.
    analyzer->setReader([](const RecordedSignal&) { return 3.0; });
    check({taskName(), "Robot", "Joint", jointName(2)});
    tick(0.02);
    tick(0.04);
    tick(0.06);
    stop(SimulationControlModel::Error);
    ASSERT_NE(history->record(1), nullptr);
    EXPECT_EQ(historyCell(0, 1), QStringLiteral("0.06"));
    EXPECT_EQ(historyCell(0, 2), QStringLiteral("3"));
    // The next run's first tick in motion opens it, even one that came late.
    tick(0.08);
    // An error ends the run, so the next tick opens a second row. After a pause the same tick
    // would have continued the first one.
    ASSERT_EQ(history->rowCount(), 2);
    // The new run starts with no points from the old one and holds just this tick's.
    EXPECT_EQ(analyzer->recorded().begin()->second.points.size(), 1);
}

TEST_F(SignalModelsTest, AConstantGrowsTheYAxisToATidyRangeAndAPausedTickRecordsNothing)
{
    makeRecorder();
    analyzer->setReader([](const RecordedSignal&) { return 5.0; });
    check({taskName(), "Robot", "Joint", jointName(0)});
    tick(0.02);
    tick(0.04);
    const auto* axis = analyzer->chartModel()->axisY;
    // The smallest and largest value are both 5, which alone would give an axis of no height. The
    // range is widened down to 0, and a step of 0.5 divides it into ten.
    EXPECT_DOUBLE_EQ(axis->getLower(), 0);
    EXPECT_DOUBLE_EQ(axis->getUpper(), 5);
    EXPECT_DOUBLE_EQ(axis->getStep(), 0.5);
    // The lines below take the first entry of the map, which must exist.
    ASSERT_EQ(analyzer->recorded().size(), 1u);
    const RecordedSignal& signal = analyzer->recorded().begin()->second;
    EXPECT_EQ(signal.min, 5);
    EXPECT_EQ(signal.max, 5);
    EXPECT_EQ(signal.points.size(), 2);
    // Live: the chart's series has the points as they come.
    EXPECT_EQ(analyzer->chartModel()->lineSeries.value(analyzer->recorded().begin()->first)->points.size(), 2);

    // A single step while paused records nothing.
    tick(0.06, SimulationControlModel::Paused);
    EXPECT_EQ(analyzer->recorded().begin()->second.points.size(), 2);
    stop(SimulationControlModel::Finished);
    // Two points, not three: the tick at 0.06 came while the run was paused.
    EXPECT_EQ(historyCell(0, 2), QStringLiteral("2"));
    EXPECT_EQ(analyzer->infoTableModel()->item(0, 4)->text(), QStringLiteral("5.00"));
    EXPECT_EQ(analyzer->infoTableModel()->item(0, 5)->text(), QStringLiteral("5.00"));
}

TEST_F(SignalModelsTest, EveryTickIsRecordedAndMovesTheLiveChartOn)
{
    makeRecorder();
    // The reader holds a reference to this variable, so each tick records the value set just
    // before it.
    double value = 0;
    analyzer->setReader([&value](const RecordedSignal&) { return value; });
    check({taskName(), "Robot", "Joint", jointName(0)});
    auto* chart = analyzer->chartModel();
    value = 1;
    tick(0.02); // opens the run and shows it
    // The spies are made after the first tick, so they count the nine ticks of the loop and not
    // the opening of the run.
    QSignalSpy moved(chart, &vtl::gui::LineChartModel::timeLinePosChanged);
    QSignalSpy redrawn(chart, &vtl::gui::LineChartModel::lineSeriesListChanged);
    // Nine more ticks of 20 ms, two of them inside one shown tenth of a second.
    for (int i = 2; i <= 10; ++i) {
        value = i;
        tick(0.02 * i);
    }
    // An ASSERT, because the loop below reads nine entries by index. Entry 0 belongs to the second
    // tick: 0.02 * (0 + 2) = 0.04.
    ASSERT_EQ(moved.size(), 9);
    EXPECT_EQ(redrawn.size(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_DOUBLE_EQ(moved[i][0].toDouble(), 0.02 * (i + 2));
    // The chart's series and the record have every sample.
    EXPECT_EQ(chart->lineSeries.value(analyzer->recorded().begin()->first)->points.size(), 10);
    // Ten points: the one that opened the run and the nine of the loop.
    EXPECT_EQ(analyzer->recorded().begin()->second.points.size(), 10);
    // The axes still cover the last, unshown ticks once the run stops.
    stop(SimulationControlModel::Finished);
    EXPECT_DOUBLE_EQ(moved.last()[0].toDouble(), 0.2);
    // The largest value, 10, came with the last tick, so an axis that stopped growing earlier
    // would end below it.
    EXPECT_GE(chart->axisY->getUpper(), 10);
}

TEST_F(SignalModelsTest, ColoursRunThroughTheEightOfThePaletteAndStartOverAtTheNinth)
{
    // Without a controller the tool values are skipped and six signals remain, too few to reach
    // the ninth colour.
    NamedController controller(4711, "IRB_Controller");
    arm->setController(&controller);
    makeRecorder();
    analyzer->setReader([](const RecordedSignal& s) { return double(s.kind); });
    check({taskName()});
    tick(0.02);
    ASSERT_EQ(analyzer->recorded().size(), 17u);
    QList<QColor> colours;
    // The map is walked in the order of the signals' ids, and the colours must follow that order.
    for (const auto& [id, signal] : analyzer->recorded())
        colours << signal.color;
    const QList<QColor> palette{Qt::black, Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::white, Qt::magenta};
    EXPECT_EQ(colours.mid(0, 8), palette);
    // Index 8 is the ninth signal and takes the first colour again: 8 modulo 8 is 0.
    EXPECT_EQ(colours[8], QColor(Qt::black));
    EXPECT_EQ(analyzer->infoTableModel()->item(8, 7)->text(), QStringLiteral("#000000"));
    EXPECT_EQ(analyzer->infoTableModel()->item(1, 7)->text(), QStringLiteral("#ff0000"));
}

TEST_F(SignalModelsTest, SignalsWhoseSourceIsGoneAreSkipped)
{
    makeRecorder();
    check({taskName()});
    // The robot lost its controller: its tool values name nothing now.
    tick(0.02);
    tick(0.04);
    // 17 signals are set up but just the 6 joints have a source. The others get no entry at all,
    // not an empty one.
    EXPECT_EQ(analyzer->recorded().size(), 6u);
    for (const auto& [id, signal] : analyzer->recorded()) {
        EXPECT_EQ(signal.kind, JointSignal);
        EXPECT_EQ(signal.points.size(), 2);
    }
    stop(SimulationControlModel::Finished);
    // 6 joints over 2 ticks make 12; the skipped signals add nothing.
    EXPECT_EQ(historyCell(0, 2), QStringLiteral("12"));
}

TEST_F(SignalModelsTest, AResumedRunReplacesItsRecordAndADeletedRunLeavesTheList)
{
    makeRecorder();
    analyzer->setReader([](const RecordedSignal&) { return 1.0; });
    check({taskName(), "Robot", "Joint", jointName(0)});
    tick(0.02);
    tick(0.04);
    stop(SimulationControlModel::Paused);
    ASSERT_NE(history->record(1), nullptr);
    // A pause already stores the run. Each later stop of the same run puts its full points in
    // place of the stored ones, so the count goes 2, 4, 5 and is never added up to 2 + 4.
    EXPECT_EQ(history->record(1)->recorded.begin()->second.points.size(), 2);
    tick(0.06);
    tick(0.08);
    stop(SimulationControlModel::Paused);
    EXPECT_EQ(history->record(1)->recorded.begin()->second.points.size(), 4);
    tick(0.10);
    stop(SimulationControlModel::Finished);
    EXPECT_EQ(history->record(1)->recorded.begin()->second.points.size(), 5);
    // The time of the last tick, not the sum of the parts between the pauses.
    EXPECT_DOUBLE_EQ(history->record(1)->duration, 0.10);
    EXPECT_EQ(historyCell(0, 2), QStringLiteral("5"));

    // A second run of three points.
    tick(0.02);
    tick(0.04);
    tick(0.06);
    stop(SimulationControlModel::Finished);
    ASSERT_EQ(history->rowCount(), 2);
    ASSERT_EQ(analyzer->historyEntries().size(), 2);

    // Analysing an id without a record changes nothing.
    history->analyze(1);
    // Run 2, with its 3 points, was the latest. Five points show that the stored run 1 is on
    // display again, and its place in the list is index 0.
    EXPECT_EQ(analyzer->recorded().begin()->second.points.size(), 5);
    EXPECT_EQ(analyzer->currHistoryListIdx(), 0u);
    history->analyze(42);
    EXPECT_EQ(analyzer->recorded().begin()->second.points.size(), 5);
    EXPECT_EQ(history->record(42), nullptr);

    // Deleting the analysed run drops its entry and analyses the last row.
    history->deleteHistoryItem(1);
    EXPECT_EQ(history->rowCount(), 1);
    ASSERT_EQ(analyzer->historyEntries().size(), 1);
    EXPECT_EQ(analyzer->historyEntries()[0]->property("id").toUInt(), 2u);
    // Still index 0, but now that is run 2, which moved up when run 1 left the list. The three
    // points below confirm it.
    EXPECT_EQ(analyzer->currHistoryListIdx(), 0u);
    EXPECT_EQ(analyzer->recorded().begin()->second.points.size(), 3);
    // The id was valid until the deletion; now it must be treated like any unknown one and leave
    // run 2 on display.
    history->analyze(1);
    EXPECT_EQ(analyzer->recorded().begin()->second.points.size(), 3);

    // The last run deleted: nothing is listed or shown.
    history->deleteHistoryItem(2);
    EXPECT_EQ(history->rowCount(), 0);
    EXPECT_TRUE(analyzer->historyEntries().isEmpty());
    // The largest uint stands for no entry, since 0 would name the first one.
    EXPECT_EQ(analyzer->currHistoryListIdx(), uint(-1));
    EXPECT_TRUE(analyzer->recorded().empty());
    // Ids are never reused.
    tick(0.02);
    EXPECT_EQ(analyzer->historyEntries()[0]->property("id").toUInt(), 3u);
}

TEST_F(SignalModelsTest, WithoutLiveDataTheChartIsFilledWhenTheRunStops)
{
    makeRecorder();
    analyzer->setReader([](const RecordedSignal&) { return 2.0; });
    check({taskName(), "Robot", "Joint", jointName(1)});
    // Switched off before the first tick. The samples are still recorded but do not reach the
    // chart, so the stop has to bring both points over at once and set the axis from them.
    analyzer->chartModel()->setShowLiveData(false);
    tick(0.02);
    tick(0.04);
    EXPECT_TRUE(analyzer->chartModel()->lineSeries.isEmpty());
    stop(SimulationControlModel::Finished);
    ASSERT_EQ(analyzer->chartModel()->lineSeries.size(), 1);
    EXPECT_EQ(analyzer->chartModel()->lineSeries.begin().value()->points.size(), 2);
    EXPECT_DOUBLE_EQ(analyzer->chartModel()->axisY->getUpper(), 2);
}

// ---- Chart paging ----

TEST(SignalChartPaging, PagesAtOrPastTheBoundary)
{
    // The chart's own script file is loaded from the source folder and run as it is, so the test
    // follows each change made to it.
    QFile file(QStringLiteral(SIMULATION_QML_DIR "/ChartPaging.js"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJSEngine engine;
    // Evaluating the text as a plain script puts its functions on the global object, where they
    // are looked up by name below.
    const QJSValue loaded = engine.evaluate(QString::fromUtf8(file.readAll()));
    ASSERT_FALSE(loaded.isError()) << loaded.toString().toStdString();
    // A missing function or a script error turns into NaN here, which equals no expected number,
    // so it makes the check fail.
    auto call = [&](const char* name, const QJSValueList& args) {
        return engine.globalObject().property(QString::fromLatin1(name)).call(args).toNumber();
    };
    // `count` goes into both functions as their last argument; `live` and `shown` are the pages
    // expected from livePage and staticPage.
    struct Case {
        double time;
        int count;
        int live;
        int shown;
    };
    // Live paging follows the time; a tick that misses the boundary by
    // rounding pages all the same. Shown all at once, the page is computed.
    for (const Case& c : {Case{9.98, 0, 0, 0}, Case{19.98, 0, 0, 0}, Case{20, 0, 1, 1}, Case{20.0000001, 0, 1, 1},
                          Case{20.02, 0, 1, 1}, Case{30.01, 1, 2, 2}, Case{0.01, 0, 0, 0}, Case{45, 0, 3, 3}}) {
        // With pages 10 long, the expected values here equal floor(time / 10) - 1, but not below
        // 0: 19.98 gives 1 - 1 = 0, 20 gives 2 - 1 = 1 and 45 gives 4 - 1 = 3. The last row starts
        // from count 0 and must still reach page 3 in one call.
        EXPECT_EQ(call("livePage", {c.time, 10, c.count}), c.live) << c.time;
        EXPECT_EQ(call("staticPage", {c.time, 10, c.count}), c.shown) << c.time;
    }
    // The shift is how far the time lies past the end of the shown page. Page 1 ends at 20, so 25
    // gives 5; page 0 ends at 10, so 12 gives 2, and 8 gives 0, not -2.
    EXPECT_DOUBLE_EQ(call("shift", {25, 10, 1, 0}), 5);
    EXPECT_DOUBLE_EQ(call("shift", {8, 10, 0, 0}), 0);
    EXPECT_DOUBLE_EQ(call("shift", {12, 10, 0, 0}), 2);
}

// A Y tick closer than the gap to the last one drawn is skipped, the last
// tick too; the first is always drawn.
TEST(SignalChartPaging, YTicksCloserThanTheGapToTheLastDrawnAreSkipped)
{
    QFile file(QStringLiteral(SIMULATION_QML_DIR "/ChartPaging.js"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJSEngine engine;
    const QJSValue loaded = engine.evaluate(QString::fromUtf8(file.readAll()));
    ASSERT_FALSE(loaded.isError()) << loaded.toString().toStdString();
    // Returns the numbers of the ticks that are drawn for an axis with `steps` steps of `stepPx`
    // pixels, with a gap of 40 pixels between labels.
    const auto drawn = [&](int steps, double stepPx) {
        const QJSValue ticks =
            engine.globalObject().property(QStringLiteral("yTicks")).call({steps, stepPx, 40});
        std::vector<int> out;
        // Copies the script's array into a vector so that it can be compared in one go. If the
        // call failed, the length reads as 0 and the empty vector fails the comparison.
        for (int i = 0; i < ticks.property(QStringLiteral("length")).toInt(); ++i)
            out.push_back(ticks.property(quint32(i)).toInt());
        return out;
    };
    // Four steps have five ticks, 0 to 4. At 50 pixels each one is farther than 40 from the one
    // before, so none is skipped.
    EXPECT_EQ(drawn(4, 50), (std::vector<int>{0, 1, 2, 3, 4}));
    // Tick 1 is 25 pixels from tick 0 and is skipped; tick 2 is 50 from it and is drawn. The
    // distance then counts from tick 2, so 3 is skipped and 4 drawn.
    EXPECT_EQ(drawn(4, 25), (std::vector<int>{0, 2, 4}));
    // Tick 3 is the last one but just 25 pixels from tick 2, so it gets no exception.
    EXPECT_EQ(drawn(3, 25), (std::vector<int>{0, 2}));
    // The whole axis is 20 pixels high, less than the gap, and the first tick remains alone.
    EXPECT_EQ(drawn(2, 10), (std::vector<int>{0}));
}

} // namespace
