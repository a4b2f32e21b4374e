// A robot's work envelope in the real main window: opened from the robot's
// tree menu, drawn as a 2D outline, then also as a 3D volume.
#include "support/CameraFlight.h"
#include "support/MainWindowDriver.h"

#include "app/vantrel/LibrarySeed.h"
#include "layout/Manipulator.h"
#include "layout/Wrist.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/StationDataModel.h"
#include "sdformat/SdfManager.h"
#include "station/StationData.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QVector3D>

#include <filesystem>

// Its own namespace: batched with the other window tests, its helpers keep their names.
namespace envelope_window_test {

namespace {

namespace fs = std::filesystem;
using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::ClickWhenEnabled;
using korvelle::test::FindByObjectName;
using korvelle::test::Screenshot;
using korvelle::test::Settle;

// The main window is opened once for the suite and shared, so whatever a test leaves open or
// selected is still there for the next one.
class EnvelopeWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Both folders are static, so they stay on disk after this function returns, while the
        // window still works with them.
        static QTemporaryDir library;
        static QTemporaryDir work;
        // Has to be set before the window loads its plugins, so that they find the seeded library
        // and not one belonging to the user.
        qputenv("KORVELLE_LIBRARY", library.path().toUtf8());
        vtl::startup::SeedLibrary(fs::path(KORVELLE_BIN_DIR) / "library", library.path().toStdString());
        workFolder = work.path();
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                                {QStringLiteral(HOME_PLUGIN_FILE),
                                                 QStringLiteral(CONTROLLER_PLUGIN_FILE),
                                                 QStringLiteral(MODELING_PLUGIN_FILE),
                                                 QStringLiteral(TASKDATA_PLUGIN_FILE)});
    }
    void SetUp() override
    {
        // The window stays null where none can be opened. The tests are then skipped and do not
        // fail on a machine without a display.
        if (!window)
            GTEST_SKIP() << "no X display";
        window->requestActivate();
        // A window is not active at once after the request, so the wait keeps the event loop
        // running for up to three seconds.
        EXPECT_TRUE(QTest::qWaitFor([] { return window->isActive(); }, 3000));
    }

    static inline QQuickWindow* window = nullptr;
    static inline QString workFolder;
};

} // namespace

TEST_F(EnvelopeWindowTest, AnArmShowsItsOutlineAndThenItsVolume)
{
    ASSERT_TRUE(korvelle::test::NewStation(QStringLiteral("EnvelopeCell"), workFolder));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::GetStationElem() != nullptr; }, 5000));
    ASSERT_TRUE(ClickText(QStringLiteral("Home")));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importRobot")));
    QQuickItem* tile = FindByObjectName(QStringLiteral("galleryTile_Arm6"));
    ASSERT_NE(tile, nullptr);
    QTest::qWait(100);
    ASSERT_TRUE(ClickItem(tile));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importRobotButton")));
    // Asks the manager anew at each call, so the wait below sees the robot as soon as the import
    // has added it.
    auto robots = [] { return sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Manipulator); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return robots().size() == 1; }, 5000));
    auto* robot = dynamic_cast<vtl::layout::Manipulator*>(robots().front().second);
    ASSERT_NE(robot, nullptr);
    // The robot appears in the manager before its wrist has a task, so its existence alone does
    // not mean that the import is complete.
    ASSERT_TRUE(QTest::qWaitFor([&] { return robot->getWrist()->getTask() != nullptr; }, 5000));
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    vtl::gui::StationDataModel::Get()->viewAll();
    // The checks below compare whole pictures of the window. If the camera were still moving, two
    // pictures would differ even with no envelope drawn.
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    Settle(10);
    // The picture without an envelope, taken with the robot and the layout tree already showing,
    // so that neither counts as a change later.
    const QImage before = window->grabWindow();

    ASSERT_TRUE(ClickText(QString::fromStdString(robot->getName()), Qt::RightButton));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("layoutMenu_workEnvelope")));
    QQuickItem* pane = FindByObjectName(QStringLiteral("showWorkEnvelopePane"));
    ASSERT_NE(pane, nullptr);
    QTest::qWait(600);
    Settle(10);
    Screenshot(QStringLiteral("envelope_outline"));
    // Grabbed through the pane's own window, since the pane need not be part of the main window.
    Screenshot(QStringLiteral("envelope_pane"), pane->window());
    // Kept as the reference for the next step: the volume has to change the picture with the
    // outline, not just the empty one.
    const QImage outline = window->grabWindow();
    EXPECT_NE(outline, before) << "the outline is drawn";

    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("envelopeVolume")));
    QTest::qWait(600);
    Settle(10);
    Screenshot(QStringLiteral("envelope_volume"));
    EXPECT_NE(window->grabWindow(), outline) << "the volume is drawn";
    // The pane is closed so that it does not stay open in the shared window.
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("envelopeCloseButton")));
}

} // namespace envelope_window_test
