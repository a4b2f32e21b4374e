// The configuration pane in the real main window, on the window fixture
// station with a real controller: a linear move and a circular move in
// Operation_1's path at poses the robot reaches. The pane lists the
// solutions, shows the stored one, and "Apply" is one undo step, for a
// circular move with both its points.
#include "InstructionWindowFixture.h"

#include "plugins/taskdata/command/InsertInstruction.h"

#include "controller/ControllerInterface.h"
#include "esys/CommandManager.h"
#include "rob/ToolData.h"
#include "rob/WObjData.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Path.h"
#include "task/Task.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <array>

// Its own namespace: batched with the other window tests, its helpers keep their names.
namespace edit_configuration_window_test {

namespace {

using taskdatawindow::ActionDialog;
using taskdatawindow::Ids;
using taskdatawindow::MenuEntry;
using korvelle::test::ClickItem;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;

// Joint values of T1, T2_via and T2, away from the limits and singularities.
const std::array<std::array<double, 6>, 3> kJoints = {
    {{0, 10, 10, 20, 40, 10}, {20, 15, 5, 25, 45, 20}, {35, 20, 0, 30, 50, 30}}};

// "movel T1" and "movec T2" (circle point "T2_via").
void addMoves(vtl::task::Task* task, vtl::task::Path* path)
{
    const char* names[] = {"T1", "T2_via", "T2"};
    unsigned ids[3] = {};
    for (unsigned i = 0; i < 3; ++i) {
        ids[i] = sdf::SdfManager::GenerateNextId();
        vtl::task::RobTargetDataItem::Build(task, ids[i], taskdatawindow::ReachedTarget(task, kJoints[i]), names[i]);
    }
    const unsigned speed = task->getSpeedId("v100");
    const unsigned zone = taskdatawindow::DataItemNamed(task, "fine");
    const unsigned tool = task->getTool0()->getId();
    const unsigned wobj = task->getWobj0()->getId();
    plugin::taskdata::InsertMove(path, sdf::ObjectType::MoveL, 0, sdf::SdfManager::GenerateNextId(), true,
                                 {ids[0], speed, zone, tool, wobj});
    plugin::taskdata::InsertMove(path, sdf::ObjectType::MoveC, 1, sdf::SdfManager::GenerateNextId(), true,
                                 {ids[1], ids[2], speed, zone, tool, wobj});
}

vtl::task::MoveInst* move(unsigned index)
{
    auto* path = sdf::SdfManager::Get<vtl::task::Path>(Ids::genericPath);
    return dynamic_cast<vtl::task::MoveInst*>(path->getInstruction(index));
}

vtl::rob::ConfData stored(vtl::task::DataItem* item)
{
    return item->getValue<vtl::rob::RobTarget>().confData;
}

// The pane's model as the pane sees it: the plug-in's own copy of the class,
// reached through its properties.
struct PaneModel {
    QObject* object = nullptr;

    int currIndex() const { return object->property("currIndex").toInt(); }
    bool turns() const { return object->property("turns").toBool(); }
    bool isMoveC() const { return object->property("isMoveC").toBool(); }
    QString currValueText() const { return object->property("currValueText").toString(); }
    QList<QObject*> entries() const { return object->property("configList").value<QList<QObject*>>(); }
    bool valid(int index) const { return entries().value(index) && entries()[index]->property("valid").toBool(); }
    QString value(int index) const { return entries().value(index) ? entries()[index]->property("value").toString() : QString(); }
    // The current entry's configuration as the list shows it, "{cf1, cf4, cf6, cfx}".
    QString currConf() const
    {
        const QString text = value(currIndex());
        return text.mid(text.indexOf('{'));
    }
};

QString text(const vtl::rob::ConfData& conf)
{
    return QString::fromStdString(conf.toString());
}

PaneModel paneModel()
{
    QQuickItem* pane = FindByObjectName(QStringLiteral("editConfigurationPane"));
    return {pane ? pane->property("model").value<QObject*>() : nullptr};
}

// Clicks the list row of that index.
bool clickEntry(const PaneModel& model, int index)
{
    QQuickItem* row = FindShown(model.value(index));
    return row && ClickItem(row) && QTest::qWaitFor([&] { return model.currIndex() == index; }, 3000);
}

class EditConfigurationWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { window = taskdatawindow::OpenWithStation("Configurations.msln", addMoves, opened); }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(opened);
        ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
        ASSERT_TRUE(taskdatawindow::OpenOperation(QStringLiteral("movel T1")));
    }

    static inline QQuickWindow* window = nullptr;
    static inline bool opened = false;
};

} // namespace

TEST_F(EditConfigurationWindowTest, ConfigurationsListTheSolutionsAndApplyIsOneUndoStep)
{
    auto* commands = vtl::CommandManager::inst();
    ASSERT_TRUE(MenuEntry(QStringLiteral("movel T1"), QStringLiteral("Configurations")));
    QQuickWindow* dialog = ActionDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return dialog->property("title").toString() == QStringLiteral("Target Configuration"); }, 5000));
    const PaneModel model = paneModel();
    ASSERT_NE(model.object, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.entries().isEmpty(); }, 5000));

    // The stored configuration is a solution and current; no turns needed.
    vtl::task::DataItem* t1 = move(0)->getTargetItem();
    const vtl::rob::ConfData before = stored(t1);
    ASSERT_GE(model.currIndex(), 0);
    EXPECT_TRUE(model.valid(model.currIndex()));
    EXPECT_EQ(model.currConf(), text(before));
    EXPECT_FALSE(model.turns());
    EXPECT_TRUE(model.currValueText().startsWith("J1 : "));
    // The driver finds only shown items: a linear move has no target list.
    korvelle::test::Settle(1);
    EXPECT_EQ(korvelle::test::FindByObjectNameNow(QStringLiteral("configurationTargetList")), nullptr);
    QQuickItem* apply = FindByObjectName(QStringLiteral("configurationApply"));
    ASSERT_NE(apply, nullptr);
    EXPECT_TRUE(apply->isEnabled());
    korvelle::test::Settle(6);
    Screenshot(QStringLiteral("edit_configuration_movel"), dialog);
    EXPECT_TRUE(korvelle::test::PaneAreaIsDark(dialog)) << "light labels on a white frame";
    ASSERT_GE(model.entries().size(), 2) << "the robot reaches T1 in one configuration only";

    // Another entry moves the robot only; "Apply" writes it as one step.
    const int other = model.currIndex() == 0 ? 1 : 0;
    const QString shownBefore = model.currValueText();
    ASSERT_TRUE(clickEntry(model, other));
    EXPECT_NE(model.currValueText(), shownBefore);
    EXPECT_EQ(stored(t1), before);
    const int mark = commands->index();
    ASSERT_TRUE(ClickItem(apply));
    EXPECT_TRUE(QTest::qWaitFor([&] { return commands->index() == mark + 1; }, 3000));
    const QString chosen = model.currConf();
    EXPECT_EQ(text(stored(t1)), chosen);
    EXPECT_NE(stored(t1), before);
    ASSERT_TRUE(taskdatawindow::ClickUndo());
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored(t1) == before; }, 3000));

    // "Include Turns" lists again with the multi-turn solutions (this robot's
    // wrist limits leave it none beyond the plain ones); the pane's choice,
    // not the restored one, stays current.
    const auto plain = model.entries().size();
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("includeTurns"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.turns(); }, 3000));
    EXPECT_GE(model.entries().size(), plain);
    EXPECT_EQ(model.currConf().toStdString(), chosen.toStdString());
    korvelle::test::Settle(6);
    Screenshot(QStringLiteral("edit_configuration_turns"), dialog);

    // The next move is the circular one: its target and circle point.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("nextInstBtn"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.isMoveC(); }, 3000));
    EXPECT_FALSE(model.turns());
    QQuickItem* targets = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (targets = FindByObjectName(QStringLiteral("configurationTargetList"))) != nullptr; }, 3000));
    EXPECT_EQ(targets->property("displayText").toString(), QStringLiteral("ToTarget: T2"));
    vtl::task::DataItem* t2 = move(1)->getTargetItem();
    vtl::task::DataItem* via = move(1)->getCircleItem();
    const vtl::rob::ConfData t2Before = stored(t2);
    const vtl::rob::ConfData viaBefore = stored(via);
    ASSERT_GE(model.entries().size(), 2);
    ASSERT_TRUE(clickEntry(model, model.currIndex() == 0 ? 1 : 0));
    const QString t2Chosen = model.currConf();

    ASSERT_TRUE(ClickItem(targets));
    ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("CirleTarget: T2_via"), QStringLiteral("listBox_Item"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.currConf() == text(viaBefore); }, 3000));
    ASSERT_GE(model.entries().size(), 2);
    ASSERT_TRUE(clickEntry(model, model.currIndex() == 0 ? 1 : 0));
    const QString viaChosen = model.currConf();
    korvelle::test::Settle(6);
    Screenshot(QStringLiteral("edit_configuration_movec"), dialog);

    const int beforeApply = commands->index();
    ASSERT_TRUE(ClickItem(apply));
    EXPECT_TRUE(QTest::qWaitFor([&] { return commands->index() == beforeApply + 1; }, 3000));
    EXPECT_EQ(text(stored(t2)), t2Chosen);
    EXPECT_EQ(text(stored(via)), viaChosen);
    ASSERT_TRUE(taskdatawindow::ClickUndo());
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored(t2) == t2Before && stored(via) == viaBefore; }, 3000));
    QMetaObject::invokeMethod(dialog, "close");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
}

} // namespace edit_configuration_window_test
