// A feeder cell run from the real main window: a Source copies a crate on
// each Execute, its Executed enqueues the copy (bound to the queue's Back)
// and counts it, a LinearMover carries the queue, and the copies go when the
// run stops while the crate keeps its mesh file.
#include "SmartSceneSupport.h"
#include "support/CameraFlight.h"
#include "support/MainWindowDriver.h"

#include "plugins/home/command/ImportGeometryCommands.h"
#include "plugins/smart/component/Counter.h"
#include "plugins/smart/component/LinearMover.h"
#include "plugins/smart/component/Queue.h"
#include "plugins/smart/component/Source.h"

#include "broker/SignalBroker.h"
#include "esys/CommandManager.h"
#include "physics/World.h"
#include "qmlgui/model/StationDataModel.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationObject.h"
#include "smartcomp/Connection.h"
#include "smartcomp/Property.h"
#include "smartcomp/SmartComponentApi.h"
#include "smartcomp/StationLogic.h"
#include "station/Manager.h"
#include "station/Uri.h"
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
namespace source_window_test {

namespace {

namespace fs = std::filesystem;
using korvelle::test::FindByObjectName;
using korvelle::test::Screenshot;
using korvelle::test::Settle;
using vtl::simulation::Simulation;

// Builds a small cell in the main window, runs it with the simulation buttons and follows two
// copies from their making to their removal. component() and wire() put the smart components and
// their connections under the station logic. In the run a pulse on the feeder's signal 11 makes a
// copy, whose id goes to the queue before signal 12 has it enqueued and counted, while the belt
// moves what the queue holds. Copying, drawing and stopping finish some time after the call that
// starts them, so the test waits on conditions with a time limit. The counter serves as the sign
// that a copy has come through.
template <typename T>
T* component(const std::string& type, const std::string& name)
{
    const unsigned id = sdf::SdfManager::GenerateNextId();
    auto* made = vtl::smartcomp::Build(type, id, name, vtl::smartcomp::StationLogic::inst()->getId());
    vtl::broker::SignalBroker::layoutObjectAdded(id, 0);
    // Gives the simulation its counterpart of the component under the same id, the one
    // signalChange names later.
    vtl::simulation::SmartComponent::Build(id);
    // Null when the type string and T do not match, so the caller checks the pointers before using
    // them.
    return dynamic_cast<T*>(made);
}

// Connects an output of one component to an input of another. The calls below pass index -1 to
// bind a property to a property, and 0 and 1 for the two connections that leave the same signal.
void wire(unsigned from, unsigned signal, unsigned to, unsigned input, int index)
{
    vtl::smartcomp::Connection::Build(vtl::smartcomp::StationLogic::inst(), sdf::SdfManager::GenerateNextId(), from,
                                      signal, to, input, index);
}

// False when the button is missing or disabled, so that a click without effect fails at once and
// not in a later wait.
bool clickTool(const char* action)
{
    QQuickItem* button = FindByObjectName(QString::fromLatin1(action));
    return button && button->isEnabled() && korvelle::test::ClickItem(button);
}

double x(unsigned id)
{
    return vtl::physics::GetWorldPose(id).pos.x;
}

class SourceWindowTest : public smartaddontest::WindowLeftAsShown {};

} // namespace

TEST_F(SourceWindowTest, ARunFeedsCopiesIntoTheQueueCountsThemAndRemovesThemAtStop)
{
    QQuickWindow* window = korvelle::test::OpenMainWindow(
        QStringLiteral(CORE_PLUGIN_FILE),
        {QStringLiteral(HOME_PLUGIN_FILE), QStringLiteral(SMART_PLUGIN_FILE), QStringLiteral(SIMULATION_PLUGIN_FILE)});
    if (!window)
        GTEST_SKIP() << "no X display";
    // Static, because the directory is deleted with its object and the station saved in it stays
    // open after the test returns.
    static QTemporaryDir work;
    // A station left open by an earlier test in the same process is used as it is.
    if (!vtl::station::IsOpen())
        ASSERT_TRUE(korvelle::test::NewStation(QStringLiteral("FeederCell"), work.path()));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::station::IsOpen(); }, 5000));

    auto* stl = new plugin::home::ImportSTLCommand(
        nullptr, QString::fromStdString((fs::path(KORVELLE_TEST_DATA_DIR) / "geometry/crate.stl").string()),
        QVector3D(-800, 600, 0), QQuaternion());
    // The command knows the part's id from its construction, before the push.
    const unsigned crate = stl->partId();
    vtl::CommandManager::inst()->pushInternal(stl);
    const fs::path crateMesh =
        vtl::UriToFilePath(sdf::SdfManager::Get(crate)->getElement()->get("body/geometry/uri", ""));
    ASSERT_TRUE(fs::exists(crateMesh));

    auto* feeder = component<plugin::smart::Source>("Source", "Feeder");
    auto* queue = component<plugin::smart::Queue>("Queue", "Queue_1");
    auto* belt = component<plugin::smart::LinearMover>("LinearMover", "Belt");
    auto* counter = component<plugin::smart::Counter>("Counter", "Counter_1");
    ASSERT_TRUE(feeder && queue && belt && counter);
    feeder->setPropertyValue(1, std::to_string(crate));
    // With no parent set this is a place in the world: the same x as the crate at (-800, 600, 0),
    // but 1000 away from it in y, so the copies do not start inside it.
    feeder->setPropertyValue(4, "-800 -400 0");
    feeder->setPropertyValue(6, "true");
    // The mover is given the queue and not a copy, so it carries whatever is enqueued later in the
    // run.
    belt->setPropertyValue(1, std::to_string(queue->getId()));
    belt->setPropertyValue(3, "300");
    // Switched on before the start, so the belt already runs when the first copy comes.
    belt->setStaticSignalValue(11, 1);
    // Executed enqueues the copy that "Copy" hands to "Back", and counts it.
    wire(feeder->getId(), 2, queue->getId(), 1, -1);
    // Executed may enqueue only after the binding above has brought the new id to the queue's
    // property 1, or the queue would take the wrong object.
    wire(feeder->getId(), 12, queue->getId(), 11, 0);
    wire(feeder->getId(), 12, counter->getId(), 11, 1);

    // The visual appears some time after the import, and the scene itself may still be null at
    // first. Fitting the view before that would leave the crate out.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return vtl::visual::Scene::Get() && vtl::visual::Scene::Get()->HasVisual(crate); }, 10000));
    vtl::gui::StationDataModel::Get()->viewAll();
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    Settle(10);
    Screenshot(QStringLiteral("feeder_before_run"));

    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Simulation")));
    // The start button can be found only once the Simulation tab is showing.
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("startSimulation")); }, 3000));
    Settle(4);
    ASSERT_TRUE(clickTool("startSimulation"));
    ASSERT_TRUE(QTest::qWaitFor([] { return Simulation::inst()->isInSimulation(); }, 5000));

    auto* simulation = Simulation::inst();
    simulation->signalChange(feeder->getId(), 11, 1);
    // Back to 0, so that the next 1 is a new rise.
    simulation->signalChange(feeder->getId(), 11, 0);
    // Waiting also lets the GUI thread handle its events, and that is where the copy is made. A
    // count of 1 means that the copy was made and that Executed has passed through the connection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter->count() == 1; }, 10000)) << counter->count();
    // The first copy rides a crate's length on before the second comes.
    QTest::qWait(1600);
    simulation->signalChange(feeder->getId(), 11, 1);
    simulation->signalChange(feeder->getId(), 11, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter->count() == 2; }, 10000)) << counter->count();
    const auto copies = feeder->transientCopies();
    ASSERT_EQ(copies.size(), 2u);
    // The same ids in the same order: each copy was enqueued once, and no stale id came in through
    // the binding.
    EXPECT_EQ(queue->queuedObjects(), copies);
    EXPECT_EQ(counter->getProperty(1)->value(), "2");
    // The first copy rides the belt from where it was made.
    ASSERT_TRUE(QTest::qWaitFor([&] { return x(copies[0]) > -800 + 250; }, 10000)) << x(copies[0]);
    // Both started at x -800, so the earlier copy has to be ahead.
    EXPECT_GT(x(copies[0]), x(copies[1]));
    // The crate was never enqueued, so the belt must leave it where it was imported.
    EXPECT_NEAR(x(crate), -800, 1e-6) << "the source stays";
    for (const unsigned id : copies) {
        const auto mesh = vtl::UriToFilePath(sdf::SdfManager::Get(id)->getElement()->get("body/geometry/uri", ""));
        EXPECT_NE(mesh, crateMesh);
        EXPECT_TRUE(fs::exists(mesh));
    }
    // Each copy is drawn like the crate it came from.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return vtl::visual::Scene::Get()->HasVisual(copies[0]) && vtl::visual::Scene::Get()->HasVisual(copies[1]); },
        10000));
    vtl::gui::StationDataModel::Get()->viewAll();
    QTest::qWait(600);
    Settle(6);
    Screenshot(QStringLiteral("feeder_running"));

    ASSERT_TRUE(clickTool("stopSimulation"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !Simulation::inst()->isInSimulation(); }, 10000));
    // The copies may go a little after the simulation reports its end, so this is a wait of its
    // own. The local list still holds their ids for the check.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !sdf::SdfManager::ExistsAs(copies[0]) && !sdf::SdfManager::ExistsAs(copies[1]); }, 10000));
    EXPECT_EQ(feeder->getProperty(2)->value(), "0");
    EXPECT_TRUE(sdf::SdfManager::ExistsAs(crate));
    EXPECT_TRUE(fs::exists(crateMesh)) << "deleting the copies keeps the crate's mesh";
    // Neither the stop nor the removal of the copies resets the count.
    EXPECT_EQ(counter->count(), 2);
    Settle(8);
    Screenshot(QStringLiteral("feeder_after_stop"));
}

} // namespace source_window_test
