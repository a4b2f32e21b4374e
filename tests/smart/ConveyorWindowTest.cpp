// A small conveyor cell run from the real main window: a LinearMover whose
// Object is a Queue carries the two queued crates along x while the run
// goes, a RangedLinearMover lifts a third crate by exactly 300 mm when its
// Execute arrives, and a LogicGate passes its input on after 0.5 s.
#include "SmartSceneSupport.h"
#include "support/CameraFlight.h"
#include "support/MainWindowDriver.h"

#include "plugins/home/command/ImportGeometryCommands.h"
#include "plugins/smart/component/LinearMover.h"
#include "plugins/smart/component/LogicGate.h"
#include "plugins/smart/component/Queue.h"

#include "broker/SignalBroker.h"
#include "esys/CommandManager.h"
#include "physics/World.h"
#include "qmlgui/model/StationDataModel.h"
#include "rob/Pose.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationObject.h"
#include "smartcomp/SCSignal.h"
#include "smartcomp/SmartComponentApi.h"
#include "smartcomp/StationLogic.h"
#include "station/Manager.h"
#include "station/StationData.h"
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

namespace {

namespace fs = std::filesystem;
using korvelle::test::ClickItem;
using korvelle::test::FindByObjectName;
using korvelle::test::Screenshot;
using korvelle::test::Settle;
using vtl::simulation::Simulation;

unsigned crate(double x, double y)
{
    auto* stl = new plugin::home::ImportSTLCommand(
        nullptr, QString::fromStdString((fs::path(KORVELLE_TEST_DATA_DIR) / "geometry/crate.stl").string()),
        QVector3D(float(x), float(y), 0), QQuaternion());
    // The id is read before the command is handed to the manager; the command is not touched
    // afterwards.
    const unsigned id = stl->partId();
    vtl::CommandManager::inst()->pushInternal(stl);
    return id;
}

// Builds the component under the station logic, announces it to the broker, then registers it with
// the simulation. Gives null when the built object is not a T, which the test asserts against
// before using it.
template <typename T>
T* component(const std::string& type, const std::string& name)
{
    const unsigned id = sdf::SdfManager::GenerateNextId();
    auto* made = vtl::smartcomp::Build(type, id, name, vtl::smartcomp::StationLogic::inst()->getId());
    vtl::broker::SignalBroker::layoutObjectAdded(id, 0);
    // Every scenario simulates it.
    vtl::simulation::SmartComponent::Build(id);
    return dynamic_cast<T*>(made);
}

// False when the button is missing or disabled, so an assertion on it also checks that the action
// is on offer.
bool clickTool(const char* action)
{
    QQuickItem* button = FindByObjectName(QString::fromLatin1(action));
    return button && button->isEnabled() && ClickItem(button);
}

double x(unsigned id)
{
    return vtl::physics::GetWorldPose(id).pos.x;
}

class ConveyorWindowTest : public smartaddontest::WindowLeftAsShown {};

} // namespace

TEST_F(ConveyorWindowTest, ARunCarriesTheQueuedCratesAndLiftsTheThirdExactly)
{
    QQuickWindow* window = korvelle::test::OpenMainWindow(
        QStringLiteral(CORE_PLUGIN_FILE),
        {QStringLiteral(HOME_PLUGIN_FILE), QStringLiteral(SMART_PLUGIN_FILE), QStringLiteral(SIMULATION_PLUGIN_FILE)});
    if (!window)
        GTEST_SKIP() << "no X display";
    // Static, so the station's folder outlives the test body and lasts until the program exits.
    static QTemporaryDir work;
    if (!vtl::station::IsOpen())
        ASSERT_TRUE(korvelle::test::NewStation(QStringLiteral("ConveyorCell"), work.path()));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::station::IsOpen(); }, 5000));

    // The first two crates share y = -1200 and stand 400 mm apart in x; the third is off to the
    // side at y = -600.
    const unsigned a = crate(0, -1200);
    const unsigned b = crate(-400, -1200);
    const unsigned c = crate(400, -600);
    auto* queue = component<plugin::smart::Queue>("Queue", "Queue_1");
    auto* belt = component<plugin::smart::LinearMover>("LinearMover", "Belt");
    auto* lift = component<plugin::smart::RangedLinearMover>("RangedLinearMover", "Lift");
    auto* gate = component<plugin::smart::LogicGate>("LogicGate", "Delay");
    ASSERT_TRUE(queue && belt && lift && gate);
    // The crate id has to be in property 1 before signal 11 enqueues it, so each pass sets them in
    // this order. The check below pins that both got in, in order.
    for (const unsigned crateId : {a, b}) {
        queue->setPropertyValue(1, std::to_string(crateId));
        queue->setStaticSignalValue(11, 1);
    }
    ASSERT_EQ(queue->queuedObjects(), (std::vector<unsigned>{a, b}));
    // The belt is given the queue's id rather than a crate's, so it moves whatever is queued. Its
    // signal is already high before the start, and it needs no trigger during the run.
    belt->setPropertyValue(1, std::to_string(queue->getId()));
    belt->setPropertyValue(3, "400");
    belt->setStaticSignalValue(11, 1);
    lift->setPropertyValue(1, std::to_string(c));
    lift->setPropertyValue(2, "0 0 1");
    lift->setPropertyValue(3, "300");
    lift->setPropertyValue(4, "1");
    gate->setPropertyValue(1, "NOP");
    gate->setPropertyValue(2, "0.5");

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return vtl::visual::Scene::Get() && vtl::visual::Scene::Get()->HasVisual(c); }, 10000));
    vtl::gui::StationDataModel::Get()->viewAll();
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    Settle(10);
    Screenshot(QStringLiteral("conveyor_before_run"));
    // Taken before the start, as the checks below measure travel from here and not from the import
    // coordinates.
    const double ax = x(a);
    const double bx = x(b);
    const double cz = vtl::physics::GetWorldPose(c).pos.z;

    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Simulation")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("startSimulation")); }, 3000));
    Settle(4);
    ASSERT_TRUE(clickTool("startSimulation"));
    // Only a lower bound, because the belt keeps going while the window polls: at 400 mm/s the 300
    // mm take about 0.75 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return x(a) > ax + 300; }, 20000)) << x(a);
    // Carried together, each from where it stood.
    EXPECT_NEAR(x(a) - ax, x(b) - bx, 8.01);
    Simulation::inst()->signalChange(lift->getId(), 11, 1);
    Simulation::inst()->signalChange(gate->getId(), 11, 1);
    // Signal 13 must be seen high before the later wait for low; otherwise that wait could pass
    // before the lift had begun and the height would be read too early.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lift->getComponentSignal(13)->getDigitalValue() == 1; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->getComponentSignal(13)->getDigitalValue() == 1; }, 5000));
    Settle(4);
    Screenshot(QStringLiteral("conveyor_running"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lift->getComponentSignal(13)->getDigitalValue() == 0; }, 10000));
    // The lift has finished and the third crate is not in the queue, so it stands still and the
    // tolerance can be far tighter than for the riding crates.
    EXPECT_NEAR(vtl::physics::GetWorldPose(c).pos.z, cz + 300, 1e-6);
    Settle(6);
    Screenshot(QStringLiteral("conveyor_lifted"));

    ASSERT_TRUE(clickTool("stopSimulation"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !Simulation::inst()->isInSimulation(); }, 10000));
    // Read only once the simulation reports that it has ended. A belt still running would carry
    // the crate about 120 mm in the 300 ms wait, so exact equality is a fair check.
    const double stoppedAt = x(a);
    QTest::qWait(300);
    EXPECT_EQ(x(a), stoppedAt) << "nothing moves after the stop";
}
