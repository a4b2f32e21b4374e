// Numbers typed as a user types them into the Create Frame pane of the real
// main window: formulas read as they are typed, clamped on Return, the step
// arrows, and the frame made where the fields say.
#include "support/MainWindowDriver.h"
#include "support/QuickItems.h"

#include "physics/World.h"
#include "rob/Pose.h"
#include "sdformat/SdfManager.h"
#include "station/StationData.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// Its own namespace: batched with the other window tests, its helpers keep their names.
namespace frame_entry_window_test {

namespace {

using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::ClickWhenEnabled;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;
using korvelle::test::TypeInto;

class FrameEntryWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                                {QStringLiteral(HOME_PLUGIN_FILE), QStringLiteral(CONTROLLER_PLUGIN_FILE)});
    }
    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitFor([] { return window->isActive(); }, 3000));
    }
    void TearDown() override
    {
        if (window)
            EXPECT_TRUE(korvelle::test::ResetWindow());
    }
    static inline QQuickWindow* window = nullptr;
};

// The Create Frame entry of the Home bar's frame tool, clicked.
bool openCreateFrame()
{
    if (!ClickText(QStringLiteral("Home")) || !ClickWhenEnabled(QStringLiteral("createFrame")))
        return false;
    QTest::qWait(300);
    if (!ClickItem(FindShown(QStringLiteral("Create Frame"), QStringLiteral("toolActionMenuItem"))))
        return false;
    return QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("createFramePane")) != nullptr; }, 5000);
}

QQuickItem* field(const char* group, const char* box)
{
    QQuickItem* holder = FindByObjectName(QString::fromLatin1(group));
    return holder ? holder->findChild<QQuickItem*>(QString::fromLatin1(box)) : nullptr;
}

double valueOf(QQuickItem* box)
{
    return box->property("value").toDouble();
}

} // namespace

TEST_F(FrameEntryWindowTest, FormulasTypedIntoThePositionAreReadClampedAndStepped)
{
    static QTemporaryDir work;
    ASSERT_TRUE(korvelle::test::NewStation(QStringLiteral("EntryCell"), work.path()));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::GetStationElem() != nullptr; }, 5000));
    ASSERT_TRUE(openCreateFrame());
    QQuickItem* x = field("framePositionInput", "xBox");
    QQuickItem* y = field("framePositionInput", "yBox");
    QQuickItem* z = field("framePositionInput", "zBox");
    QQuickItem* roll = field("frameOrientationInput", "roll");
    ASSERT_TRUE(x && y && z && roll);

    // Read while typed, committed on Return and shown in the field's format.
    ASSERT_TRUE(TypeInto(x, QStringLiteral("10+50%")));
    EXPECT_DOUBLE_EQ(x->property("editingValue").toDouble(), 10.5);
    EXPECT_DOUBLE_EQ(valueOf(x), 0.0) << "not committed before Return";
    QTest::keyClick(x->window(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(valueOf(x), 10.5);
    EXPECT_EQ(x->property("text").toString(), QStringLiteral("10.50"));
    ASSERT_TRUE(TypeInto(y, QStringLiteral("2*-3"), true));
    EXPECT_DOUBLE_EQ(valueOf(y), -6.0);
    ASSERT_TRUE(TypeInto(z, QStringLiteral("100/8"), true));
    EXPECT_DOUBLE_EQ(valueOf(z), 12.5);
    // Past the angle's range: the bound is taken.
    ASSERT_TRUE(TypeInto(roll, QStringLiteral("200"), true));
    EXPECT_DOUBLE_EQ(valueOf(roll), 180.0);

    // An unfinished formula is not confirmed, and leaving the field shows 0
    // while the value stays.
    ASSERT_TRUE(TypeInto(y, QStringLiteral("5+")));
    ASSERT_TRUE(ClickItem(x));
    EXPECT_DOUBLE_EQ(valueOf(y), -6.0);
    EXPECT_EQ(y->property("text").toString(), QStringLiteral("0"));

    // One click on Z's up arrow is one step.
    QQuickItem* up = z->findChild<QQuickItem*>(QStringLiteral("upBtn"));
    ASSERT_NE(up, nullptr);
    ASSERT_TRUE(ClickItem(up));
    EXPECT_DOUBLE_EQ(valueOf(z), 13.5);
    Screenshot(QStringLiteral("frame_entry_typed"), x->window());

    // An empty name is no clash: Create stays on, and makes the frame under
    // that name.
    QQuickItem* frameName = FindByObjectName(QStringLiteral("frameNameInput"));
    ASSERT_NE(frameName, nullptr);
    QQuickItem* create = FindByObjectName(QStringLiteral("createFrameButton"));
    ASSERT_TRUE(testsupport::EnabledWhileEmpty(frameName, create,
                                               [&] { Screenshot(QStringLiteral("frame_entry_unnamed"), create->window()); }));
    frameName->setProperty("text", QString());
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createFrameButton")));
    const auto frames = [] { return sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Frame); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames().size() == 1; }, 3000));
    EXPECT_EQ(frames().begin()->second->getName(), "");
    const vtl::rob::PoseTemplate<double> pose = vtl::physics::GetWorldPose(frames().begin()->first);
    EXPECT_NEAR(pose.pos.distance({10.5, -6, 13.5}), 0, 1e-6);
    // A roll of 180 degrees: a half turn about X, (0, 1, 0, 0) up to sign.
    EXPECT_NEAR(std::abs(pose.orient.q2), 1, 1e-6);

    // The pane opened again starts from nothing.
    ASSERT_TRUE(openCreateFrame());
    x = field("framePositionInput", "xBox");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->property("text").toString(), QStringLiteral("0.00"));
}

} // namespace frame_entry_window_test
