// Teaching in the real main window, on the window fixture station whose
// Operation_1 has an empty path: the operation's "Teach Instruction" opens
// the pane with the handle on the TCP; steps jog the robot, "Teach at last"
// and "Teach after instruction" record where it stands, and undo and redo
// take the last taught move away and bring the same one back.
#include "InstructionWindowFixture.h"


#include "broker/SignalBrokerPrivate.h"
#include "esys/CommandManager.h"
#include "physics/World.h"
#include "task/MoveInst.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cmath>
#include <iostream>

namespace {

using korvelle::test::ClickItem;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;
using taskdatawindow::ActionDialog;
using taskdatawindow::Ids;

vtl::task::Task* fixtureTask()
{
    return sdf::SdfManager::ExistsAs<vtl::task::Task>(Ids::task) ? sdf::SdfManager::Get<vtl::task::Task>(Ids::task)
                                                                 : nullptr;
}

vtl::task::Path* fixturePath()
{
    return sdf::SdfManager::Get<vtl::task::Path>(Ids::genericPath);
}

// The pane's model, reached through its properties: the plug-in carries its
// own copy of the class.
struct Model
{
    QObject* object = nullptr;
    QVariant get(const char* name) const { return object->property(name); }
    bool pending() const { return get("motionPending").toBool(); }
};

double distance(const vtl::rob::Pose& a, const vtl::rob::Pose& b)
{
    return std::hypot(a.pos.x - b.pos.x, a.pos.y - b.pos.y, a.pos.z - b.pos.z);
}

class TeachInstructionWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        window = taskdatawindow::OpenWithStation("Teach.msln", [](vtl::task::Task*, vtl::task::Path*) {}, opened);
    }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(opened);
        ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
        ASSERT_NE(fixtureTask(), nullptr);
        // Away from the stretched-out home pose, where the wrist is singular.
        if (fixturePath()->size() == 0) {
            vtl::rob::RobJointA bent;
            bent.j2 = 10;
            bent.j3 = 10;
            bent.j5 = 40;
            vtl::physics::SetRobJoint(fixtureTask()->getManipulatorId(), bent);
        }
    }

    // Opens the pane from the operation's menu; its model, or null.
    Model openPane()
    {
        if (!taskdatawindow::MenuEntry(QStringLiteral("Operation_1"), QStringLiteral("Teach Instruction"))) {
            ADD_FAILURE() << "no \"Teach Instruction\" entry on Operation_1";
            return {};
        }
        QQuickWindow* dialog = ActionDialog();
        if (!dialog || !QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000)) {
            ADD_FAILURE() << "the action dialog did not open";
            return {};
        }
        QQuickItem* pane = FindByObjectName(QStringLiteral("teachInstructionPane"));
        if (!pane) {
            ADD_FAILURE() << "no teach pane in the dialog";
            return {};
        }
        return {pane->property("model").value<QObject*>()};
    }

    // Clicks the pane's button and waits for the robot's answer.
    bool click(const char* name, const Model& model)
    {
        return korvelle::test::ClickWhenEnabled(QString::fromLatin1(name)) &&
               QTest::qWaitFor([&model] { return !model.pending(); }, 5000);
    }

    vtl::rob::Pose tcp() { return vtl::physics::GetWorldPose(fixtureTask()->getTool0()->getId()); }

    static inline QQuickWindow* window = nullptr;
    static inline bool opened = false;
};

} // namespace

TEST_F(TeachInstructionWindowTest, StepsTeachAtLastAndAfterAndUndoRedoTheLastMove)
{
    vtl::task::Path* path = fixturePath();
    ASSERT_EQ(path->size(), 0u);
    const Model model = openPane();
    ASSERT_NE(model.object, nullptr);
    EXPECT_TRUE(korvelle::test::PaneAreaIsDark(ActionDialog()));
    EXPECT_TRUE(model.get("errorText").toString().isEmpty()) << model.get("errorText").toString().toStdString();
    EXPECT_TRUE(model.get("isPathEmpty").toBool());
    EXPECT_EQ(model.get("robholdStatus").toInt(), 1);  // the robot holds the tool
    EXPECT_FALSE(FindByObjectName(QStringLiteral("teachAfter"))->isEnabled());
    EXPECT_EQ(FindByObjectName(QStringLiteral("teachMotionType"))->property("displayText").toString(),
              QStringLiteral("MoveL"));

    const vtl::rob::Pose start = tcp();
    ASSERT_TRUE(click("teachAxisX", model));
    ASSERT_TRUE(click("teachForward", model));
    ASSERT_TRUE(QTest::qWaitFor([&] { return distance(tcp(), start) > 19; }, 5000));
    ASSERT_TRUE(click("teachForward", model));
    ASSERT_TRUE(QTest::qWaitFor([&] { return distance(tcp(), start) > 39; }, 5000));
    EXPECT_NEAR(distance(tcp(), start), 40, 1e-3);
    EXPECT_DOUBLE_EQ(model.get("translationValue").toDouble(), 40);

    ASSERT_TRUE(click("teachAtLast", model));
    ASSERT_EQ(path->size(), 1u);
    auto* first = dynamic_cast<vtl::task::MoveInst*>(path->getInstruction(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getType(), sdf::ObjectType::MoveL);
    EXPECT_EQ(first->getElement()->asString("source"), "user");
    const std::string firstName = first->getTargetItem()->getName();
    EXPECT_EQ(firstName.rfind("Target_", 0), 0u);
    EXPECT_NE(FindShown(QString::fromStdString("movel " + firstName)), nullptr);
    EXPECT_LT(distance(vtl::physics::GetWorldPose(first->getTargetItemId()), tcp()), 1e-3);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("teach_at_last"));

    ASSERT_TRUE(click("teachAxisZ", model));
    ASSERT_TRUE(click("teachForward", model));
    ASSERT_TRUE(click("teachAfter", model));
    ASSERT_TRUE(click("teachAxisY", model));
    ASSERT_TRUE(click("teachForward", model));
    ASSERT_TRUE(click("teachAfter", model));
    ASSERT_EQ(path->size(), 3u);
    auto* last = dynamic_cast<vtl::task::MoveInst*>(path->getInstruction(2));
    ASSERT_NE(last, nullptr);
    const unsigned lastId = last->getId();
    const unsigned lastTarget = last->getTargetItemId();
    const std::string lastName = last->getTargetItem()->getName();
    const vtl::rob::Pose lastPose = last->getTargetItem()->getPose();
    auto* middle = dynamic_cast<vtl::task::MoveInst*>(path->getInstruction(1));
    ASSERT_NE(middle, nullptr);
    EXPECT_NEAR(distance(vtl::physics::GetWorldPose(lastTarget), vtl::physics::GetWorldPose(middle->getTargetItemId())),
                20, 1e-3);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("teach_after"));
    Screenshot(QStringLiteral("teach_after_pane"), ActionDialog());

    ASSERT_TRUE(taskdatawindow::ClickUndo());
    ASSERT_TRUE(QTest::qWaitFor([&] { return path->size() == 2u; }, 3000));
    EXPECT_FALSE(sdf::SdfManager::Exists(lastTarget));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("redoButton"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return path->size() == 3u; }, 3000));
    auto* again = dynamic_cast<vtl::task::MoveInst*>(path->getInstruction(2));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getId(), lastId);
    EXPECT_EQ(again->getTargetItemId(), lastTarget);
    EXPECT_EQ(again->getTargetItem()->getName(), lastName);
    EXPECT_LT(distance(again->getTargetItem()->getPose(), lastPose), 1e-9);
}

TEST_F(TeachInstructionWindowTest, AnUnreachableJogReportsItsCodeAndLeavesTheRobotWhereItWas)
{
    Model model;
    if (QQuickItem* pane = FindByObjectName(QStringLiteral("teachInstructionPane")); pane && ActionDialog()->isVisible())
        model = {pane->property("model").value<QObject*>()};
    else
        model = openPane();
    ASSERT_NE(model.object, nullptr);
    auto* scene = vtl::visual::Scene::Get();
    ASSERT_NE(scene, nullptr);
    std::vector<std::string> events;
    auto connection = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                       &vtl::broker::SignalBrokerPrivate::reportEvent,
                                       [&](std::string id, std::string, std::string, std::string) { events.push_back(id); });
    const vtl::rob::Pose before = tcp();
    model.object->setProperty("axis", 0);
    model.object->setProperty("translationStep", 20000.0);
    ASSERT_TRUE(click("teachForward", model));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().rfind("5", 0), 0u) << events.back();
    EXPECT_LT(distance(tcp(), before), 1e-6);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("teach_unreachable"));

    QObject::disconnect(connection);
    // The answer came: teaching is offered again.
    EXPECT_TRUE(model.get("teachAtLastEnabled").toBool());
}
