// One step of the robot programmer's road, in the second station the road
// has open: Process → Manual Operation → Generic Operation makes an empty
// path, and its "Teach Instruction" opens the teach pane with tool0, whose
// drag handle stands on the flange, where tool0 is, not on the robot's base.
#include "support/MainWindowDriver.h"

#include "layout/Manipulator.h"
#include "layout/Wrist.h"
#include "physics/World.h"
#include "task/DataItem.h"
#include "task/Task.h"
#include "visual/DragHandle.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

void MainRoadTeachToolZeroStep(vtl::layout::Manipulator* robot)
{
    using namespace korvelle::test;
    ASSERT_NE(robot, nullptr);
    ASSERT_TRUE(ClickText(QStringLiteral("Process")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createManualOperation")));
    ASSERT_TRUE(ClickText(QStringLiteral("Generic Operation")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("createButton")) != nullptr; }, 5000));
    Settle(4);
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createButton")));
    Settle(6);

    // The operation's menu in the task tree.
    ASSERT_TRUE(ShowActivity(QStringLiteral("TaskData")));
    Settle(4);
    if (!FindShownNow(QStringLiteral("GenericOperation_1"))) {
        for (QQuickItem* item = FindShown(QStringLiteral("Operations")); item; item = item->parentItem())
            if (auto* expander = item->findChild<QQuickItem*>(QStringLiteral("expander"))) {
                ASSERT_TRUE(ClickItem(expander));
                break;
            }
    }
    ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("GenericOperation_1")), Qt::RightButton));
    Settle(4);
    ASSERT_TRUE(ClickText(QStringLiteral("Teach Instruction")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("teachInstructionPane")) != nullptr; }, 5000));
    QObject* model = FindByObjectName(QStringLiteral("teachInstructionPane"))->property("model").value<QObject*>();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->property("isPathEmpty").toBool());
    auto* task = robot->getWrist()->getTask();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(model->property("tooldataId").toUInt(), task->getTool0()->getId());

    const vtl::rob::Pose flange = vtl::physics::GetWorldPose(task->getTool0()->getId());
    ASSERT_GT(flange.pos.distance(vtl::physics::GetWorldPose(robot->getId()).pos), 500) << "the flange is off the base";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return vtl::rob::Pose(vtl::visual::DragHandle::Get()->getWorldPose()).pos.distance(flange.pos) < 1; },
        5000))
        << vtl::rob::Pose(vtl::visual::DragHandle::Get()->getWorldPose()).toString() << " vs " << flange.toString();
    Settle(6);
    Screenshot(QStringLiteral("mainroad_14_teach_tool0"));
    QMetaObject::invokeMethod(ActionDialog(), "close");
    Settle(4);
}
