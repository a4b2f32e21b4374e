// A PoseMover turning the shipped turntable to its "Ready" pose during a run
// in the real main window, paused halfway and resumed; and a PulseGenerator
// whose pulses step a crate along with a RangedLinearMover.
#include "SmartSceneSupport.h"
#include "support/CameraFlight.h"

#include "plugins/home/command/ImportGeometryCommands.h"
#include "plugins/smart/component/LinearMover.h"
#include "plugins/smart/component/PoseMover.h"
#include "plugins/smart/component/PulseGenerator.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/Device.h"
#include "physics/World.h"
#include "qmlgui/model/StationDataModel.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"
#include "smartcomp/StationLogic.h"
#include "station/Manager.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <QQuaternion>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QVector3D>

#include <filesystem>
#include <string>

// Its own namespace: batched with the other window tests, its helpers keep their names.
namespace pose_mover_window_test {

namespace {

namespace fs = std::filesystem;
using korvelle::test::ClickItem;
using korvelle::test::FindByObjectName;
using korvelle::test::Screenshot;
using korvelle::test::Settle;
using vtl::simulation::Simulation;

bool clickTool(const char* action)
{
    QQuickItem* button = FindByObjectName(QString::fromLatin1(action));
    // A missing or disabled button gives false instead of a click without effect, so the calling
    // test fails at this point.
    return button && button->isEnabled() && ClickItem(button);
}

bool startRun()
{
    // The start button is looked up only after this click has opened its tab, and may take a
    // moment to appear.
    if (!korvelle::test::ClickText(QStringLiteral("Simulation")))
        return false;
    if (!QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("startSimulation")); }, 3000))
        return false;
    // Lets the new tab come to rest, so that the click lands where the button finally is.
    Settle(4);
    // True only once the engine itself reports the run, not merely because the button was clicked.
    return clickTool("startSimulation") &&
           QTest::qWaitFor([] { return Simulation::inst()->isInSimulation(); }, 10000);
}

bool stopRun()
{
    // Opens no tab, so the one that startRun opened must still be showing.
    return clickTool("stopSimulation") && QTest::qWaitFor([] { return !Simulation::inst()->isInSimulation(); }, 10000);
}

int signalOf(unsigned componentId, unsigned signalId)
{
    // The component is looked up by id at each call and must exist, as the result is used without
    // a check.
    return sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(componentId)
        ->getComponentSignal(signalId)
        ->getDigitalValue();
}

double jointOf(vtl::layout::Device* device)
{
    // The first joint's value. A device without joints makes at() throw.
    return device->getJointValues().at(0).second;
}

class SmartRunWindowTest : public smartaddontest::SmartWindowFixture {
protected:
    void SetUp() override
    {
        SmartWindowFixture::SetUp();
        // A skip in the base class leaves only the base's SetUp, not this one, so it has to be
        // asked for here before the window is used.
        if (IsSkipped())
            return;
        // Each test gets its own station name, RunCell1, RunCell2 and so on, since all of them
        // share one folder.
        static int count = 0;
        const QString name = QStringLiteral("RunCell%1").arg(++count);
        // The result is held back so that a picture of the failure can be taken before the
        // assertion leaves the function.
        const bool made = smartaddontest::FreshStation(name, work.path());
        if (!made)
            Screenshot(QStringLiteral("newstation_failed"));
        ASSERT_TRUE(made);
        ASSERT_TRUE(QTest::qWaitFor([] { return vtl::station::IsOpen(); }, 5000));
    }
    // One folder for all tests of the fixture, kept until the process ends.
    static inline QTemporaryDir work;
};

} // namespace

TEST_F(SmartRunWindowTest, APoseMoverTurnsTheTurntableToReadyWithAPauseAndAResume)
{
    const QString file = QString::fromStdString(
        (fs::path(KORVELLE_BIN_DIR) / "library/devices/positioners/Turntable-500.vtlib").string());
    // A failed import yields a value that toUInt turns into 0, which the next check catches.
    const unsigned tableId = vtl::ActionManager::inst()
                                 ->invokeAction(QStringLiteral("importPositioner"),
                                                {QStringLiteral("Turntable"), file, QVector3D(), QQuaternion()})
                                 .toUInt();
    ASSERT_NE(tableId, 0u);
    auto* table = sdf::SdfManager::Get<vtl::layout::Device>(tableId);
    // A crate on the plate shows the turn.
    auto* stl = new plugin::home::ImportSTLCommand(
        nullptr, QString::fromStdString((fs::path(KORVELLE_TEST_DATA_DIR) / "geometry/crate.stl").string()),
        QVector3D(150, -100, 700), QQuaternion());
    // The part's id is read from the command before the command is handed over to the command
    // manager.
    const unsigned crate = stl->partId();
    vtl::CommandManager::inst()->pushInternal(stl);

    const unsigned moverId = smartaddontest::CreateComponent("PoseMover");
    ASSERT_NE(moverId, 0u);
    auto* mover = sdf::SdfManager::Get<plugin::smart::PoseMover>(moverId);
    // The device comes first, because the poses to choose from are those of this device.
    mover->setPropertyValue(1, std::to_string(tableId));
    const auto poses = mover->getEnumPropertyList(plugin::smart::PoseMover::PosePId, std::to_string(tableId));
    const auto ready = std::find(poses.begin(), poses.end(), "Ready");
    ASSERT_NE(ready, poses.end());
    // The pose is set by its index in the list, not by its name: if "Ready" were second, the text
    // would be "1".
    mover->setPropertyValue(2, std::to_string(ready - poses.begin()));
    mover->setPropertyValue(3, "3");
    // The crate turns with the plate.
    unsigned plate = 0;
    // Another device could have a link of the same name, so the link must also belong to this
    // table.
    for (const auto& [id, link] : sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Link))
        if (link->getName() == "Plate" && link->isChildOf(tableId))
            plate = id;
    ASSERT_NE(plate, 0u);
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("attach"), {crate, plate, true, false, QVariant()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return vtl::visual::Scene::Get()->HasVisual(crate); }, 10000));
    vtl::gui::StationDataModel::Get()->viewAll();
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    Settle(10);
    Screenshot(QStringLiteral("posemover_home"));
    // The turn has to start from 0 for the thresholds of 30 and 90 below to mean anything.
    EXPECT_NEAR(jointOf(table), 0, 1e-9);

    ASSERT_TRUE(startRun());
    // During a run signals go through the simulation, not straight to the component.
    Simulation::inst()->signalChange(moverId, 11, 1);
    // Past 30 of the 90 degrees the turn is surely under way and not yet finished, so the pause
    // falls inside it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return jointOf(table) > 30; }, 10000));
    Simulation::inst()->signalChange(moverId, 12, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return signalOf(moverId, 16) == 1; }, 5000));
    // The paused signal can be seen before the last joint value has arrived; the short wait keeps
    // held from being read too early.
    QTest::qWait(200);
    const double held = jointOf(table);
    // Below 90 the table really stands partway; at 90 the unchanged value that follows would prove
    // nothing.
    EXPECT_LT(held, 90);
    QTest::qWait(800);
    EXPECT_DOUBLE_EQ(jointOf(table), held) << "paused";
    // A paused movement still counts as executing: signal 15 stays high next to the paused signal
    // 16.
    EXPECT_EQ(signalOf(moverId, 15), 1);
    Settle(6);
    Screenshot(QStringLiteral("posemover_paused"));

    // The same Execute signal that started the turn resumes it while it is paused.
    Simulation::inst()->signalChange(moverId, 11, 1);
    // Signal 16 has to fall first, as the turn goes on, and signal 15 only once the pose is
    // reached.
    ASSERT_TRUE(QTest::qWaitFor([&] { return signalOf(moverId, 16) == 0; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return signalOf(moverId, 15) == 0; }, 10000));
    // The last joint values reach the kinematic world on the simulation thread.
    EXPECT_TRUE(QTest::qWaitFor([&] { return jointOf(table) == 90; }, 3000)) << jointOf(table);
    Settle(6);
    Screenshot(QStringLiteral("posemover_ready"));
    ASSERT_TRUE(stopRun());
}

TEST_F(SmartRunWindowTest, PulsesStepACrateAlongEachInterval)
{
    auto* stl = new plugin::home::ImportSTLCommand(
        nullptr, QString::fromStdString((fs::path(KORVELLE_TEST_DATA_DIR) / "geometry/crate.stl").string()),
        QVector3D(-600, 0, 0), QQuaternion());
    const unsigned crate = stl->partId();
    vtl::CommandManager::inst()->pushInternal(stl);
    // A crate that stays, to see the steps against.
    vtl::CommandManager::inst()->pushInternal(new plugin::home::ImportSTLCommand(
        nullptr, QString::fromStdString((fs::path(KORVELLE_TEST_DATA_DIR) / "geometry/crate.stl").string()),
        QVector3D(300, 400, 0), QQuaternion()));
    const unsigned pulseId = smartaddontest::CreateComponent("PulseGenerator");
    const unsigned stepperId = smartaddontest::CreateComponent("RangedLinearMover");
    ASSERT_TRUE(pulseId && stepperId);
    auto* pulse = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(pulseId);
    auto* stepper = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(stepperId);
    pulse->setPropertyValue(1, "1");
    pulse->setPropertyValue(2, "2");
    stepper->setPropertyValue(1, std::to_string(crate));
    stepper->setPropertyValue(3, "250");
    // Each step of 250 takes 0.5 s and is over well before the next pulse 2 s later. This matters
    // because a RangedLinearMover ignores Execute while it is moving.
    stepper->setPropertyValue(4, "0.5");
    // Output to Execute, in the station logic.
    auto* logic = vtl::smartcomp::StationLogic::inst();
    // Signal 13 of the generator drives signal 11 of the mover, so the test itself sends no signal
    // during the run.
    vtl::smartcomp::Connection::Build(logic, sdf::SdfManager::GenerateNextId(), pulseId, 13, stepperId, 11, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return vtl::visual::Scene::Get()->HasVisual(crate); }, 10000));
    vtl::gui::StationDataModel::Get()->viewAll();
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    Settle(10);
    // Taken before the run starts, so that both the wait and the final check measure from the
    // crate's resting place.
    const double x0 = vtl::physics::GetWorldPose(crate).pos.x;

    ASSERT_TRUE(startRun());
    // The first pulse at 3 s, the next at 5 s: two steps of 250 mm.
    ASSERT_TRUE(QTest::qWaitFor([&] { return vtl::physics::GetWorldPose(crate).pos.x > x0 + 499; }, 20000));
    // One step reaches only 250, so getting past 499 takes both, and the second starts at 5 s. The
    // time shown must therefore be at least 5.
    const std::string shown = pulse->getProperty(4)->value();
    EXPECT_GE(std::stod(shown), 5.0) << shown;
    // The wait above can end just short of the full distance, so the mover is left to finish
    // before the picture is taken.
    ASSERT_TRUE(QTest::qWaitFor([&] { return signalOf(stepperId, 13) == 0; }, 5000));
    Settle(6);
    Screenshot(QStringLiteral("pulse_steps"));
    ASSERT_TRUE(stopRun());
    // The tolerance is one whole step and a little more, because the run goes on until Stop takes
    // effect and a third pulse at 7 s may still move the crate, to 750 at most.
    EXPECT_NEAR(vtl::physics::GetWorldPose(crate).pos.x - x0, 500, 250.01);
}

} // namespace pose_mover_window_test
