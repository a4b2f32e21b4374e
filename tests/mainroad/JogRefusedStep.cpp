// One step of the robot programmer's road, with the torch on the wrist and
// the robot away from its home: the robot's Linear Jog with the torch's tool
// frame, a value the robot cannot reach typed into X, then X typed back and
// a small value into Z. The robot stays where it is after the first, the
// boxes show the pose that was asked for, and the last moves it from there,
// in Z only.
#include "support/MainWindowDriver.h"

#include "layout/Manipulator.h"
#include "physics/World.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cmath>

namespace {

// Types a value into a box of the jog pane as a user does, and presses Enter.
bool typeInto(QQuickWindow* dialog, const QString& box, const QString& text)
{
    QQuickItem* item = korvelle::test::FindByObjectName(box);
    if (!item || !korvelle::test::ClickItem(item))
        return false;
    QTest::keyClick(dialog, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text)
        QTest::keyClick(dialog, c.toLatin1());
    QTest::keyClick(dialog, Qt::Key_Return);
    return true;
}

} // namespace

void MainRoadJogRefusedStep(vtl::layout::Manipulator* robot, const QString& torchData)
{
    using namespace korvelle::test;
    ASSERT_NE(robot, nullptr);
    ASSERT_TRUE(ShowLayoutTree());
    Settle();
    ASSERT_TRUE(ClickText(QString::fromStdString(robot->getName()), Qt::RightButton));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("layoutMenu_jogLinear")));
    QQuickWindow* dialog = ActionDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible() && FindByObjectName(QStringLiteral("jogBox_X")); }, 5000));
    Settle(4);
    ASSERT_TRUE(FocusWindow(dialog));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("jogReferenceBox"))));
    ASSERT_TRUE(ClickText(torchData));
    Settle(4);

    const vtl::rob::Pose start = vtl::physics::GetWristWorldPose(robot->getId());
    const auto shownX = [] { return FindByObjectName(QStringLiteral("jogBox_X"))->property("value").toDouble(); };
    const double x = shownX();
    ASSERT_TRUE(typeInto(dialog, QStringLiteral("jogBox_X"), QStringLiteral("50000")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(shownX() - 50000) < 0.01; }, 5000))
        << "X shows the value that was asked for: " << shownX();
    Settle(4);
    Screenshot(QStringLiteral("mainroad_08_jog_refused"), dialog);
    EXPECT_NEAR(vtl::physics::GetWristWorldPose(robot->getId()).pos.x, start.pos.x, 0.01) << "the robot stays";
    ASSERT_TRUE(typeInto(dialog, QStringLiteral("jogBox_X"), QString::number(x, 'f', 2)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(shownX() - x) < 0.01; }, 5000)) << shownX();
    Settle(4);
    const double z = FindByObjectName(QStringLiteral("jogBox_Z"))->property("value").toDouble();
    ASSERT_TRUE(typeInto(dialog, QStringLiteral("jogBox_Z"), QString::number(z - 5, 'f', 2)));
    const auto moved = [&] {
        return std::abs(vtl::physics::GetWristWorldPose(robot->getId()).pos.z - start.pos.z) > 1;
    };
    EXPECT_TRUE(QTest::qWaitFor(moved, 5000))
        << "Z - 5 is reachable from where the robot stands";
    Settle(4);
    Screenshot(QStringLiteral("mainroad_08_jog_after_refused"), dialog);
    const vtl::rob::Pose reached = vtl::physics::GetWristWorldPose(robot->getId());
    EXPECT_NEAR(reached.pos.x, start.pos.x, 0.01) << "the refused X is not taken along";
    EXPECT_NEAR(reached.pos.y, start.pos.y, 0.01);
    EXPECT_NEAR(reached.pos.z, start.pos.z - 5, 0.05);
    QMetaObject::invokeMethod(dialog, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
    // Back to the task tree the road came from.
    ASSERT_TRUE(ShowActivity(QStringLiteral("TaskData")));
}
