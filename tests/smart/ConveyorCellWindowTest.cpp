// The whole conveyor cell run from the real main window: a transient Source
// makes a crate on each Execute, its Executed enqueues the copy and counts
// it, a LinearMover carries the queue along x, and a PlaneSensor across the
// belt's end lets a LogicGate dequeue the front crate half a second after it
// is seen. The copies go when the run stops.
#include "SmartSceneSupport.h"
#include "support/CameraFlight.h"

#include "plugins/home/command/ImportGeometryCommands.h"
#include "plugins/smart/component/Counter.h"
#include "plugins/smart/component/PlaneSensor.h"
#include "plugins/smart/component/Queue.h"
#include "plugins/smart/component/SensorVisual.h"
#include "plugins/smart/component/Source.h"

#include "esys/CommandManager.h"
#include "physics/World.h"
#include "qmlgui/model/StationDataModel.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"
#include "smartcomp/StationLogic.h"
#include "visual/Scene.h"
#include "visual/Visuals.h"

#include <gtest/gtest.h>

#include <QQuaternion>
#include <QQuickItem>
#include <QTest>
#include <QVector3D>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Its own namespace: batched with the other window tests, its helpers keep their names.
namespace conveyor_cell_window_test {

namespace {

namespace fs = std::filesystem;
using korvelle::test::Screenshot;
using korvelle::test::Settle;
using vtl::simulation::Simulation;
using vtl::visual::Scene;

template <typename T>
T* created(const char* type)
{
    return sdf::SdfManager::Get<T>(smartaddontest::CreateComponent(type));
}

void wire(unsigned from, unsigned signal, unsigned to, unsigned input, int index)
{
    vtl::smartcomp::Connection::Build(vtl::smartcomp::StationLogic::inst(), sdf::SdfManager::GenerateNextId(), from,
                                      signal, to, input, index);
}

int signalOf(vtl::smartcomp::SmartComponent* component, unsigned id)
{
    return component->getComponentSignal(id)->getDigitalValue();
}

double x(unsigned id)
{
    return vtl::physics::GetWorldPose(id).pos.x;
}

// A rising Execute on the source, as a wired output would raise it.
void execute(unsigned sourceId)
{
    Simulation::inst()->signalChange(sourceId, 11, 1);
    Simulation::inst()->signalChange(sourceId, 11, 0);
}

bool frameShown(unsigned sensorId)
{
    bool shown = false;
    const std::lock_guard lock(Scene::Get()->mutex());
    if (auto* visual = dynamic_cast<plugin::smart::SensorVisual*>(Scene::Get()->GetVisual(sensorId)))
        shown = visual->localFrame() && visual->localFrame()->isVisible();
    return shown;
}

// The cell as it stood at the simulated moments the checks are about, taken
// on the simulation thread between its steps. On a busy machine the window
// comes to look long after such a moment (by then the second crate may have
// passed the first), while what the cell did at that moment stays the same.
struct Moments {
    std::mutex mutex;
    // The first step with the sensor's output high: when, the first crate's
    // x and how many the gate had released.
    std::int64_t sensedAt = -1;
    double firstWhenSensed = 0;
    int releasedWhenSensed = -1;
    // The first step after the gate's release was counted, and the crates'
    // x (first, second) 100 and 500 ms on.
    std::int64_t releasedAt = -1;
    std::vector<std::pair<double, double>> afterRelease;
    bool done = false;
};

bool exists(unsigned id)
{
    return sdf::SdfManager::ExistsAs(id);
}

// Looks once per step until both crates were taken 500 ms after the release,
// the run ends or the test is over.
void watch(const std::shared_ptr<Moments>& moments, unsigned planeId, unsigned releasedId, unsigned first,
           unsigned second)
{
    auto* simulation = Simulation::inst();
    simulation->addJob([=] {
        const std::lock_guard lock(moments->mutex);
        if (moments->done || !simulation->isInSimulation() || !exists(planeId) || !exists(releasedId) ||
            !exists(first) || !exists(second)) {
            moments->done = true;
            return;
        }
        const std::int64_t now = simulation->getElapsedMs();
        const int releasedCount = sdf::SdfManager::Get<plugin::smart::Counter>(releasedId)->count();
        if (moments->sensedAt < 0 && signalOf(sdf::SdfManager::Get<plugin::smart::PlaneSensor>(planeId), 12) == 1) {
            moments->sensedAt = now;
            moments->firstWhenSensed = x(first);
            moments->releasedWhenSensed = releasedCount;
        }
        if (moments->releasedAt < 0 && releasedCount >= 1)
            moments->releasedAt = now;
        if (moments->releasedAt >= 0 &&
            now >= moments->releasedAt + (moments->afterRelease.empty() ? 100 : 500))
            moments->afterRelease.emplace_back(x(first), x(second));
        if (moments->afterRelease.size() == 2) {
            moments->done = true;
            return;
        }
        watch(moments, planeId, releasedId, first, second);
    });
}

// Ends the watch when the test ends, however it ends.
struct Watching {
    ~Watching()
    {
        const std::lock_guard lock(moments->mutex);
        moments->done = true;
    }
    std::shared_ptr<Moments> moments = std::make_shared<Moments>();
};

class ConveyorCellWindowTest : public smartaddontest::SmartCellFixture {};

} // namespace

TEST_F(ConveyorCellWindowTest, CopiesRideTheBeltToTheSensorWhereTheGateDequeuesTheFrontOneAndGoAtStop)
{
    // The crate spans 300 × 200 × 150 mm from where it is placed in x and z.
    auto* stl = new plugin::home::ImportSTLCommand(
        nullptr, QString::fromStdString((fs::path(KORVELLE_TEST_DATA_DIR) / "geometry/crate.stl").string()),
        QVector3D(-800, 600, 0), QQuaternion());
    const unsigned crate = stl->partId();
    vtl::CommandManager::inst()->pushInternal(stl);

    auto* feeder = created<plugin::smart::Source>("Source");
    auto* queue = created<plugin::smart::Queue>("Queue");
    auto* belt = created<vtl::smartcomp::SmartComponent>("LinearMover");
    auto* plane = created<plugin::smart::PlaneSensor>("PlaneSensor");
    auto* gate = created<vtl::smartcomp::SmartComponent>("LogicGate");
    auto* made = created<plugin::smart::Counter>("Counter");
    auto* released = created<plugin::smart::Counter>("Counter");
    ASSERT_TRUE(feeder && queue && belt && plane && gate && made && released);
    feeder->setPropertyValue(1, std::to_string(crate));
    feeder->setPropertyValue(4, "-800 -100 0");
    feeder->setPropertyValue(6, "true");
    belt->setPropertyValue(1, std::to_string(queue->getId()));
    belt->setPropertyValue(3, "400");
    belt->setStaticSignalValue(11, 1);
    // Across the belt at x = 600.
    plane->setPropertyValue(1, "600 -200 20");
    plane->setPropertyValue(2, "0 400 0");
    plane->setPropertyValue(3, "0 0 100");
    gate->setPropertyValue(1, "NOP");
    gate->setPropertyValue(2, "0.5");
    // Copy -> Back; Executed -> Enqueue and counted.
    wire(feeder->getId(), 2, queue->getId(), 1, -1);
    wire(feeder->getId(), 12, queue->getId(), 11, 0);
    wire(feeder->getId(), 12, made->getId(), 11, 1);
    // SensorOut -> gate (0.5 s) -> Dequeue, counted.
    wire(plane->getId(), 12, gate->getId(), 11, 2);
    wire(gate->getId(), 13, queue->getId(), 12, 3);
    wire(gate->getId(), 13, released->getId(), 11, 4);

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Scene::Get() && Scene::Get()->HasVisual(crate) && Scene::Get()->HasVisual(plane->getId()); },
        10000));
    // Once more when the sensor's face is drawn, to take in the whole cell.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(smartaddontest::RenderDrained());
        vtl::gui::StationDataModel::Get()->viewAll();
        EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    }
    Settle(10);
    Screenshot(QStringLiteral("conveyor_cell_before_run"));

    ASSERT_TRUE(smartaddontest::StartRun());

    execute(feeder->getId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return made->count() == 1; }, 10000)) << made->count();
    // The second crate 1.5 s, 600 mm, behind the first.
    const std::int64_t firstMade = Simulation::inst()->getElapsedMs();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Simulation::inst()->getElapsedMs() >= firstMade + 1500; }, 10000));
    execute(feeder->getId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return made->count() == 2; }, 10000)) << made->count();
    const std::vector<unsigned> copies = feeder->transientCopies();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(queue->queuedObjects(), copies);
    EXPECT_EQ(feeder->getProperty(2)->value(), std::to_string(copies[1])) << "Copy names the latest";

    const Watching watching;
    Moments& moments = *watching.moments;
    watch(watching.moments, plane->getId(), released->getId(), copies[0], copies[1]);

    // The first crate's front (300 mm on from its origin) reaches the plane.
    ASSERT_TRUE(QTest::qWaitFor([&] { return signalOf(plane, 12) == 1; }, 15000)) << x(copies[0]);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::lock_guard lock(moments.mutex);
            return moments.sensedAt >= 0;
        },
        3000));
    EXPECT_EQ(plane->getProperty(4)->value(), std::to_string(copies[0])) << "SensedPart";
    {
        const std::lock_guard lock(moments.mutex);
        EXPECT_GE(moments.firstWhenSensed + 300, 600);
        EXPECT_LT(moments.firstWhenSensed + 300, 760) << "seen before the gate's half second is up";
        EXPECT_EQ(moments.releasedWhenSensed, 0);
    }
    // The sensor selected during the run shows its local frame.
    Scene::Get()->setVisualSelected(plane->getId());
    EXPECT_TRUE(QTest::qWaitFor([&] { return frameShown(plane->getId()); }, 3000));
    vtl::gui::StationDataModel::Get()->viewAll();
    QTest::qWait(300);
    Settle(4);
    Screenshot(QStringLiteral("conveyor_cell_sensed"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return released->count() == 1; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue->queuedObjects() == std::vector<unsigned>{copies[1]}; }, 3000));
    EXPECT_EQ(queue->getProperty(4)->value(), "1") << "Number";
    // Off the belt, the first crate stays half a second's ride past the
    // plane, which shows the gate's delay whatever the window's pace; the
    // second rides on. Both are taken 100 and 500 simulated ms after the
    // release.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::lock_guard lock(moments.mutex);
            return moments.done;
        },
        10000));
    {
        const std::lock_guard lock(moments.mutex);
        EXPECT_GT(moments.releasedAt, moments.sensedAt);
        ASSERT_EQ(moments.afterRelease.size(), 2u) << "the run went on past the release";
        const auto [firstAt, secondAt] = moments.afterRelease[0];
        const auto [firstLater, secondLater] = moments.afterRelease[1];
        EXPECT_NEAR(firstAt + 300, 600 + 0.5 * 400, 60);
        EXPECT_EQ(firstLater, firstAt);
        EXPECT_GT(secondLater, secondAt + 100);
        EXPECT_LT(secondLater, firstAt) << "the second is still behind the first";
    }
    EXPECT_EQ(made->count(), 2);
    EXPECT_EQ(released->count(), 1);

    Settle(4);
    Screenshot(QStringLiteral("conveyor_cell_dequeued"));
    // Framed on the selected sensor: its local frame at the plane's origin.
    vtl::gui::StationDataModel::Get()->focusObject(plane->getId());
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    Settle(4);
    Screenshot(QStringLiteral("conveyor_cell_sensor_frame"));
    Scene::Get()->clearSelections();
    vtl::gui::StationDataModel::Get()->viewAll();

    ASSERT_TRUE(smartaddontest::StopRun());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !sdf::SdfManager::ExistsAs(copies[0]) && !sdf::SdfManager::ExistsAs(copies[1]); }, 10000));
    EXPECT_EQ(feeder->getProperty(2)->value(), "0") << "Copy";
    EXPECT_TRUE(feeder->transientCopies().empty());
    EXPECT_TRUE(sdf::SdfManager::ExistsAs(crate));
    EXPECT_NEAR(x(crate), -800, 1e-6) << "the source crate stays";
    QTest::qWait(300);
    Settle(8);
    Screenshot(QStringLiteral("conveyor_cell_after_stop"));
}

} // namespace conveyor_cell_window_test
