// The target configuration pane in the real main window, on the window
// fixture station with a real controller and three linear moves in
// Operation_1's path: Calculate fills the table and colours the targets,
// and each calculation and each table pick is one undo step.
#include <gtest/gtest.h>

#include "InstructionWindowFixture.h"

#include "plugins/taskdata/command/InsertInstruction.h"
#include "plugins/taskdata/command/TargetCommands.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Task.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <array>

namespace {

using Ids = korvelle::test::WindowFixtureIds;
using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;

// Joint values of the moves, away from the axis limits and singularities.
const std::array<std::array<double, 6>, 3> kJoints = {
    {{0, 10, 10, 20, 40, 10}, {20, 15, 5, 25, 45, 20}, {35, 20, 0, 30, 50, 30}}};

// Three joint moves in Operation_1's path; the test makes them linear.
void addMoves(vtl::task::Task* task, vtl::task::Path* path)
{
    unsigned zone = 0;
    for (vtl::task::DataItem* item : task->getDataItems())
        zone = item->getName() == "fine" ? item->getId() : zone;
    for (unsigned i = 0; i < kJoints.size(); ++i) {
        vtl::rob::JointTargetA joints;
        for (unsigned axis = 1; axis <= 6; ++axis)
            joints.robJointA.setJointValue(axis, kJoints[i][axis - 1]);
        const unsigned target = sdf::SdfManager::GenerateNextId();
        vtl::task::JointTargetDataItem::Build(task, target, joints, "Conf_" + std::to_string(i + 1), {});
        plugin::taskdata::InsertMove(path, sdf::ObjectType::MoveAbsJ, i, sdf::SdfManager::GenerateNextId(), true,
                                     {target, task->getSpeedId("v100"), zone, task->getTool0()->getId(),
                                      task->getWobj0()->getId()});
    }
}

vtl::task::Path* fixturePath()
{
    return sdf::SdfManager::ExistsAs<vtl::task::Path>(Ids::genericPath)
               ? sdf::SdfManager::Get<vtl::task::Path>(Ids::genericPath)
               : nullptr;
}

vtl::task::RobTargetDataItem* target(unsigned index)
{
    auto* move = dynamic_cast<vtl::task::MoveInst*>(fixturePath()->getInstruction(index));
    return move ? dynamic_cast<vtl::task::RobTargetDataItem*>(move->getTargetItem()) : nullptr;
}

// The status dots' colours of the result tree, in row order: the operation
// first, then its targets.
QStringList dotColours()
{
    QStringList colours;
    QQuickItem* tree = FindByObjectName(QStringLiteral("resultTree"));
    if (!tree)
        return colours;
    // The view's rows are visual children only.
    QList<QQuickItem*> dots;
    QList<QQuickItem*> pending{tree};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeLast();
        if (item->objectName() == QStringLiteral("statusDot") && item->isVisible())
            dots.append(item);
        pending.append(item->childItems());
    }
    std::sort(dots.begin(), dots.end(), [tree](QQuickItem* a, QQuickItem* b) {
        return a->mapToItem(tree, QPointF()).y() < b->mapToItem(tree, QPointF()).y();
    });
    for (QQuickItem* dot : dots)
        colours.append(dot->property("color").value<QColor>().name());
    return colours;
}

// The names of the result tree's selected rows.
QStringList selectedRows()
{
    QStringList names;
    QQuickItem* tree = FindByObjectName(QStringLiteral("resultTree"));
    QList<QQuickItem*> pending{tree};
    while (tree && !pending.isEmpty()) {
        QQuickItem* item = pending.takeLast();
        if (item->objectName() == QStringLiteral("opTreeRow") && item->isVisible() && item->property("selected").toBool())
            names.append(item->property("display").toString());
        pending.append(item->childItems());
    }
    return names;
}

// The table's fold; the driver finds only shown items. Asked `now`, it does
// not wait for the fold to show.
bool tableShown(bool now = false)
{
    const QString name = QStringLiteral("firstTargetFold");
    QQuickItem* fold = now ? korvelle::test::FindByObjectNameNow(name) : FindByObjectName(name);
    return fold && fold->isVisible();
}

int tableRows()
{
    QQuickItem* table = FindByObjectName(QStringLiteral("configTable"));
    return table ? table->property("rows").toInt() : -1;
}

class CalcTargetConfWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        window = taskdatawindow::OpenWithStation("ConfCell.msln", addMoves, opened);
        if (!window)
            return;
        if (!opened || !fixturePath())
            return;
        // Linear moves to the targets the joint moves reach.
        for (unsigned i = 0; i < fixturePath()->size(); ++i)
            vtl::ActionManager::inst()->invokeAction(
                QStringLiteral("modifyInstType"),
                {fixturePath()->getInstruction(i)->getId(), uint(sdf::ObjectType::MoveL)});
    }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(opened);
        ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
        ASSERT_NE(fixturePath(), nullptr);
        for (unsigned i = 0; i < 3; ++i)
            ASSERT_NE(target(i), nullptr) << i;
    }

    static inline QQuickWindow* window = nullptr;
    static inline bool opened = false;
};

} // namespace

TEST_F(CalcTargetConfWindowTest, CalculateFillsTheTableAndColoursTheTargetsInOneUndoStepEach)
{
    auto* commands = vtl::CommandManager::inst();
    QQuickItem* row = FindShown(QStringLiteral("Operation_1"));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(ClickItem(row, Qt::RightButton));
    ASSERT_TRUE(ClickText(QStringLiteral("Calculate Target Configurations")));
    QQuickWindow* dialog = taskdatawindow::ActionDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000));
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Calculate Target Configurations"));
    ASSERT_NE(FindShown(QStringLiteral("Please click the Calculate button")), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([] { return dotColours().size() == 4; }, 5000)) << dotColours().join(",").toStdString();
    EXPECT_EQ(dotColours(), (QStringList{"#ffffff", "#ffffff", "#ffffff", "#ffffff"}));
    korvelle::test::Settle();
    Screenshot(QStringLiteral("calc_conf_opened"), dialog);

    // Calculate: one undo step; every target reachable, the table filled.
    const vtl::rob::ConfData stored = target(1)->getConfData();
    const int before = commands->index();
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("calculateButton"))));
    ASSERT_TRUE(QTest::qWaitFor([] { return tableRows() > 0; }, 5000));
    EXPECT_EQ(commands->index(), before + 1);
    EXPECT_TRUE(QTest::qWaitFor([] { return dotColours() == QStringList{"#00ff7f", "#00ff7f", "#00ff7f", "#00ff7f"}; }, 5000))
        << dotColours().join(",").toStdString();
    EXPECT_TRUE(tableShown());
    EXPECT_NE(FindShown(QStringLiteral("(Configured) Operation_1")), nullptr);

    // A target's row shows its values.
    ASSERT_TRUE(ClickText(QString::fromStdString(target(1)->getName())));
    EXPECT_TRUE(QTest::qWaitFor([] { return selectedRows() == QStringList{QString::fromStdString(target(1)->getName())}; }, 5000))
        << selectedRows().join(",").toStdString();
    QQuickItem* confText = FindByObjectName(QStringLiteral("confDataText"));
    ASSERT_NE(confText, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return confText->property("text").toString().startsWith("cf1: "); }, 5000));
    EXPECT_FALSE(confText->property("text").toString().contains("--"));
    EXPECT_TRUE(FindByObjectName(QStringLiteral("jointValueText"))->property("text").toString().startsWith("J1: "));
    korvelle::test::Settle(6);
    Screenshot(QStringLiteral("calc_conf_calculated"), dialog);

    // The table's header decides its two columns: a drag widens the first.
    EXPECT_TRUE(korvelle::test::HeaderDragWidensColumn(FindByObjectName(QStringLiteral("configTableHeader")),
                                                       FindByObjectName(QStringLiteral("configTable")), 0, 40));
    // A pick in the table is one more step, and its row is the current one.
    QQuickItem* cell = FindByObjectName(QStringLiteral("configCell"));
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(ClickItem(cell));
    EXPECT_TRUE(QTest::qWaitFor([&] { return commands->index() == before + 2; }, 5000)) << commands->index();
    EXPECT_EQ(FindByObjectName(QStringLiteral("configTable"))->property("currentRow").toInt(),
              cell->parentItem()->property("row").toInt());

    // Undo goes back step by step to the stored configuration and name.
    commands->undo();
    commands->undo();
    EXPECT_EQ(commands->index(), before);
    EXPECT_EQ(target(1)->getConfData(), stored);
    EXPECT_TRUE(QTest::qWaitFor([] { return FindShown(QStringLiteral("Operation_1")) != nullptr; }, 5000));

    // Another elbow hides the table until Calculate.
    QQuickItem* elbow = FindByObjectName(QStringLiteral("elbowChoice"));
    ASSERT_NE(elbow, nullptr);
    QQuickItem* box = elbow->property("box").value<QQuickItem*>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(ClickItem(box));
    ASSERT_TRUE(ClickText(QStringLiteral("Down")));
    EXPECT_TRUE(QTest::qWaitFor([] { return !tableShown(true); }, 5000));
    EXPECT_NE(FindShown(QStringLiteral("Please click the Calculate button")), nullptr);
    EXPECT_EQ(confText->property("text").toString(), QStringLiteral("cf1: --\ncf4: --\ncf6: --\ncfx: --"));
    korvelle::test::Settle(4);
    Screenshot(QStringLiteral("calc_conf_elbow_down"), dialog);

    // The stored elbow again, with a target moved out of reach: red, and no
    // complete path for the table.
    ASSERT_TRUE(ClickItem(box));
    ASSERT_TRUE(ClickText(QStringLiteral("Up")));
    auto pose = target(2)->getPose();
    pose.pos.x += 5000;
    target(2)->setPose(pose);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("calculateButton"))));
    EXPECT_TRUE(QTest::qWaitFor([] { return dotColours() == QStringList{"#ff0000", "#00ff7f", "#00ff7f", "#ff0000"}; }, 5000))
        << dotColours().join(",").toStdString();
    EXPECT_NE(FindShown(QStringLiteral("No feasible path found")), nullptr);
    korvelle::test::Settle(6);
    Screenshot(QStringLiteral("calc_conf_unreachable"), dialog);
    pose.pos.x -= 5000;
    target(2)->setPose(pose);
    QMetaObject::invokeMethod(dialog, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));

    // The second target moved to a wrist singularity (axis 5 at 0) through a
    // joint move: yellow, and the path stops there, so the third stays white.
    const int mark = commands->index();
    const unsigned second = fixturePath()->getInstruction(1)->getId();
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("modifyInstType"), {second, uint(sdf::ObjectType::MoveAbsJ)});
    vtl::rob::JointTargetA singular = sdf::SdfManager::Get<vtl::task::MoveInst>(second)->getJointTargetA();
    singular.robJointA.j5 = 0;
    commands->pushInternal(new plugin::taskdata::ModifyJointTargetCommand(second, QStringLiteral("Conf_2"), singular));
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("modifyInstType"), {second, uint(sdf::ObjectType::MoveL)});
    ASSERT_NE(target(1), nullptr);
    ASSERT_TRUE(taskdatawindow::MenuEntry(QStringLiteral("Operation_1"), QStringLiteral("Calculate Target Configurations")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("calculateButton"))));
    EXPECT_TRUE(QTest::qWaitFor([] { return dotColours() == QStringList{"#ffff00", "#00ff7f", "#ffff00", "#ffffff"}; }, 5000))
        << dotColours().join(",").toStdString();
    korvelle::test::Settle(6);
    Screenshot(QStringLiteral("calc_conf_singular"), dialog);
    QMetaObject::invokeMethod(dialog, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
    while (commands->index() > mark)
        commands->undo();
}
