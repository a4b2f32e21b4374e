// The set-parent component in a run in the real main window: a crate moves
// into a user component when Execute rises, and Executed pulses.
#include "SmartSceneSupport.h"
#include "support/CameraFlight.h"
#include "support/MainWindowDriver.h"

#include "plugins/home/command/ImportGeometryCommands.h"
#include "plugins/smart/component/SetParent.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/CommandManager.h"
#include "physics/World.h"
#include "qmlgui/model/StationDataModel.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "station/Manager.h"

#include <gtest/gtest.h>

#include <QQuaternion>
#include <QTemporaryDir>
#include <QTest>
#include <QVector3D>

#include <atomic>
#include <filesystem>

// Its own namespace: batched with the other window tests, its helpers keep their names.
namespace set_parent_window_test {

namespace {

namespace fs = std::filesystem;

class SetParentWindowTest : public smartaddontest::WindowLeftAsShown {};

} // namespace

TEST_F(SetParentWindowTest, InARunACrateMovesIntoAUserComponentAndExecutedPulses)
{
    if (!smartaddontest::OpenSmartWindow())
        GTEST_SKIP() << "no X display";
    // Static, so the folder is removed at process exit and not when the test body returns, while
    // the station made in it may still be open.
    static QTemporaryDir work;
    ASSERT_TRUE(smartaddontest::FreshStation(QStringLiteral("ParentCell"), work.path()));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::station::IsOpen(); }, 5000));

    auto* stl = new plugin::home::ImportSTLCommand(
        nullptr, QString::fromStdString((fs::path(KORVELLE_TEST_DATA_DIR) / "geometry/crate.stl").string()),
        QVector3D(300, 0, 0), QQuaternion());
    // Read before the push hands the command over; the part's id is known as soon as the command
    // is constructed.
    const unsigned crate = stl->partId();
    vtl::CommandManager::inst()->pushInternal(stl);
    const unsigned tray = smartaddontest::CreateComponent("UserComponent");
    const unsigned setParentId = smartaddontest::CreateComponent("SetParent");
    ASSERT_NE(tray, 0u);
    ASSERT_NE(setParentId, 0u);
    auto* setParent = sdf::SdfManager::Get<plugin::smart::SetParent>(setParentId);
    // Property 1 takes the object to move, 2 its new parent, both as decimal ids, and 3 the
    // KeepTransform flag.
    setParent->setPropertyValue(1, std::to_string(crate));
    setParent->setPropertyValue(2, std::to_string(tray));
    setParent->setPropertyValue(3, "1");
    // World pose, because a pose relative to the parent would change with the parent even if the
    // crate stood still.
    const auto world = vtl::physics::GetWorldPose(crate);
    // Atomic because the connection below has no receiver object, so the lambda runs directly on
    // whichever thread emits the signal.
    std::atomic<int> pulses{0};
    using B = vtl::broker::SignalBrokerPrivate;
    auto connection = QObject::connect(B::inst(), &B::scSignalValueChanged, [&](uint signal, uint component) {
        if (signal == 12 && component == setParentId)
            ++pulses;
    });
    vtl::gui::StationDataModel::Get()->viewAll();
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    korvelle::test::Settle(6);

    ASSERT_TRUE(smartaddontest::StartRun());
    // Signal 11 is Execute; 12, counted above, is Executed.
    vtl::simulation::Simulation::inst()->signalChange(setParentId, 11, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sdf::SdfManager::Get(crate)->getObjParentId() == tray; }, 10000));
    // The lambda counts each change of signal 12, whatever its value, so a pulse's rise and fall
    // may both count and only a lower bound is fixed.
    EXPECT_GE(pulses.load(), 1);
    EXPECT_NEAR(vtl::physics::GetWorldPose(crate).pos.distance(world.pos), 0, 1e-6) << "KeepTransform";
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    korvelle::test::Settle(10);
    korvelle::test::Screenshot(QStringLiteral("setparent_run"));
    ASSERT_TRUE(smartaddontest::StopRun());
    QObject::disconnect(connection);
}

} // namespace set_parent_window_test
