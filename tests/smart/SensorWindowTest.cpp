// Line and plane sensors in the real main window: made by the create action,
// sensing the crates of the 3D view through the picking service, drawn as a
// cylinder, a line or a face with their local frame while selected, and in a
// run losing a sensed crate that is deleted.
#include "SmartSceneSupport.h"
#include "support/CameraFlight.h"

#include "plugins/home/command/ImportGeometryCommands.h"
#include "plugins/smart/component/LineSensor.h"
#include "plugins/smart/component/Queue.h"
#include "plugins/smart/component/PlaneSensor.h"
#include "plugins/smart/component/SensorVisual.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "physics/World.h"
#include "qmlgui/model/StationDataModel.h"
#include "rob/Pose.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"
#include "smartcomp/StationLogic.h"
#include "visual/Scene.h"
#include "visual/VisualStateManager.h"
#include "visual/Visuals.h"

#include <gtest/gtest.h>

#include <OgreAxisAlignedBox.h>
#include <OgreEntity.h>
#include <OgreVector.h>

#include <QQuaternion>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QVector3D>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

// Its own namespace: batched with the other window tests, its helpers keep their names.
namespace sensor_window_test {

namespace {

namespace fs = std::filesystem;
using korvelle::test::Screenshot;
using korvelle::test::Settle;
using plugin::smart::LineSensor;
using plugin::smart::PlaneSensor;
using plugin::smart::SensorVisual;
using vtl::simulation::Simulation;
using vtl::visual::Scene;

unsigned crate(double x, double y, double z = 0)
{
    auto* stl = new plugin::home::ImportSTLCommand(
        nullptr, QString::fromStdString((fs::path(KORVELLE_TEST_DATA_DIR) / "geometry/crate.stl").string()),
        QVector3D(float(x), float(y), float(z)), QQuaternion());
    const unsigned id = stl->partId();
    vtl::CommandManager::inst()->pushInternal(stl);
    return id;
}

// Made as the component gallery makes it: one undo step, drawn at once.
template <typename T>
T* created(const char* type)
{
    return sdf::SdfManager::Get<T>(smartaddontest::CreateComponent(type));
}

bool shown(unsigned id)
{
    return QTest::qWaitFor([id] { return Scene::Get() && Scene::Get()->HasVisual(id); }, 10000);
}

// Runs f on the render thread and waits for it.
void onRenderThread(const std::function<void()>& f)
{
    std::atomic<bool> done{false};
    Scene::Get()->addRenderTask([&] {
        f();
        done = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000)) << "the render thread is stuck";
}

// The sensor's drawing once the render thread is through with the queued
// rebuilds: the kind of its shape child (None without one), whether the
// local frame shows and the shape's world box.
struct Drawn {
    vtl::VisualType shape = vtl::VisualType::None;
    bool frameShown = false;
    bool selectedLook = false;
    // The shape's extent in the sensor's frame and where the sensor sits.
    Ogre::Vector3 size{0, 0, 0};
    float x = 0;
};

Drawn drawn(unsigned sensorId)
{
    Drawn d;
    onRenderThread([&] {
        auto* visual = dynamic_cast<SensorVisual*>(Scene::Get()->GetVisual(sensorId));
        if (!visual)
            return;
        d.frameShown = visual->localFrame() && visual->localFrame()->isVisible();
        d.selectedLook =
            Scene::Get()->GetStateManager()->hasLayer(visual, vtl::visual::VisualStateLayer::Selected);
        d.x = visual->getPosition().x;
        if (auto* shape = visual->shapeVisual()) {
            d.shape = shape->getType();
            if (auto* solid = dynamic_cast<vtl::visual::SolidVisual*>(shape); solid && solid->getEntity())
                d.size = solid->getEntity()->getBoundingBox().getSize();
        }
    });
    return d;
}

std::string text(vtl::smartcomp::SmartComponent* component, unsigned id)
{
    return component->getProperty(id)->value();
}

int signalOf(vtl::smartcomp::SmartComponent* component, unsigned id)
{
    return component->getComponentSignal(id)->getDigitalValue();
}

// A new station for each test, so that no crate of an earlier one lies
// under a sensor.
class SensorWindowTest : public smartaddontest::SmartCellFixture {
protected:
    static void viewAll()
    {
        vtl::gui::StationDataModel::Get()->viewAll();
        EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
        Settle(10);
    }
};

} // namespace

TEST_F(SensorWindowTest, SensorsFindTheCratesOfTheViewButNeverTheirOwnShapes)
{
    // The crate spans x 0..300, y -100..100, z 0..150.
    const unsigned box = crate(0, -100);
    auto* line = created<LineSensor>("LineSensor");
    auto* plane = created<PlaneSensor>("PlaneSensor");
    auto* across = created<LineSensor>("LineSensor");
    ASSERT_TRUE(line && plane && across);
    line->setPropertyValue(1, "150 0 350");
    line->setPropertyValue(2, "150 0 -50");
    line->setPropertyValue(3, "5");
    plane->setPropertyValue(1, "200 -200 20");
    plane->setPropertyValue(2, "0 400 0");
    plane->setPropertyValue(3, "0 0 400");
    // Through the line's cylinder and the plane's face, over the crate.
    across->setPropertyValue(1, "-200 0 300");
    across->setPropertyValue(2, "600 0 300");
    ASSERT_TRUE(shown(box) && shown(line->getId()) && shown(plane->getId()));
    viewAll();

    // The view's picking trees follow the frames: wait for the first hit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return line->detect(); }, 10000));
    EXPECT_EQ(text(line, 4), std::to_string(box));
    EXPECT_EQ(text(line, 5), "150.000000 0.000000 150.000000") << "the top face, in world coordinates";
    EXPECT_TRUE(plane->detect());
    EXPECT_EQ(text(plane, 4), std::to_string(box));
    EXPECT_FALSE(across->detect()) << "sensor shapes are never sensed";
    EXPECT_EQ(text(across, 4), "0");
    EXPECT_EQ(text(across, 5), "0.000000 0.000000 0.000000");

    // Active outside a run: low lowers SensorOut, high senses once.
    line->setStaticSignalValue(11, 0);
    EXPECT_EQ(signalOf(line, 12), 0);
    line->setStaticSignalValue(11, 1);
    EXPECT_EQ(signalOf(line, 12), 1);
    EXPECT_TRUE(line->isObjectUsed(box));

    // Moved away, the crate is no longer there to sense.
    vtl::physics::SetWorldPose(box, vtl::rob::PoseTemplate<double>(vtl::rob::PosTemplate<double>(1000, -100, 0)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !line->detect(); }, 10000));
    EXPECT_EQ(text(line, 4), "0");
    EXPECT_EQ(text(line, 5), "0.000000 0.000000 0.000000");
    EXPECT_FALSE(plane->detect());
    vtl::physics::SetWorldPose(box, vtl::rob::PoseTemplate<double>(vtl::rob::PosTemplate<double>(0, -100, 0)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return line->detect(); }, 10000));
    Settle(6);
    Screenshot(QStringLiteral("sensors_on_crate"));
}

TEST_F(SensorWindowTest, TheVisualDrawsACylinderALineOrAFaceAndTheFrameOnlyForTheSelectedSensor)
{
    auto* line = created<LineSensor>("LineSensor");
    auto* plane = created<PlaneSensor>("PlaneSensor");
    ASSERT_TRUE(line && plane);
    ASSERT_TRUE(shown(line->getId()) && shown(plane->getId()));
    EXPECT_EQ(drawn(line->getId()).shape, vtl::VisualType::Curve) << "Radius 0: a line";
    struct Case {
        const char* radius;
        vtl::VisualType shape;
    };
    for (const Case& c : {Case{"0.5", vtl::VisualType::Solid}, Case{"0.49", vtl::VisualType::Curve},
                          Case{"20", vtl::VisualType::Solid}}) {
        line->setPropertyValue(3, c.radius);
        EXPECT_EQ(drawn(line->getId()).shape, c.shape) << "Radius " << c.radius;
    }
    line->setPropertyValue(2, "0 0 0");
    EXPECT_EQ(drawn(line->getId()).shape, vtl::VisualType::None) << "Start = End: only the frame";
    line->setPropertyValue(1, "-300 0 0");
    line->setPropertyValue(2, "-300 0 400");

    plane->setPropertyValue(1, "200 0 0");
    plane->setPropertyValue(3, "0 50 0");
    const Drawn face = drawn(plane->getId());
    EXPECT_EQ(face.shape, vtl::VisualType::Solid);
    EXPECT_NEAR(face.size.x, 100, 1e-3);
    EXPECT_NEAR(face.size.y, 50, 1e-3);
    EXPECT_NEAR(face.size.z, 0, 1e-3);
    EXPECT_EQ(face.x, 200) << "at the origin";
    // Parallel axes: the last valid face stays.
    plane->setPropertyValue(3, "300 0 0");
    EXPECT_NEAR(drawn(plane->getId()).size.y, 50, 1e-3);
    plane->setPropertyValue(3, "0 50 0");
    EXPECT_FALSE(drawn(line->getId()).frameShown);

    // Selected, the sensor shows its local frame, also after a rebuild.
    // The scene takes the selection as the object tree hands it over.
    viewAll();
    Scene::Get()->setVisualSelected(line->getId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawn(line->getId()).frameShown; }, 5000));
    line->setPropertyValue(3, "12");
    const Drawn rebuilt = drawn(line->getId());
    EXPECT_TRUE(rebuilt.frameShown);
    EXPECT_TRUE(rebuilt.selectedLook);
    EXPECT_EQ(rebuilt.shape, vtl::VisualType::Solid);
    Settle(8);
    Screenshot(QStringLiteral("sensor_selected_with_frame"));
    Scene::Get()->clearSelections();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !drawn(line->getId()).frameShown; }, 5000));
}

TEST_F(SensorWindowTest, DuringARunTheSensorLetsGoOfACrateThatIsDeleted)
{
    const unsigned box = crate(0, -100);
    auto* line = created<LineSensor>("LineSensor");
    ASSERT_TRUE(line);
    line->setPropertyValue(1, "150 0 350");
    line->setPropertyValue(2, "150 0 -50");
    ASSERT_TRUE(shown(box) && shown(line->getId()));
    viewAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return line->detect(); }, 10000));
    line->setStaticSignalValue(12, 0);

    ASSERT_TRUE(smartaddontest::StartRun());
    ASSERT_TRUE(QTest::qWaitFor([&] { return signalOf(line, 12) == 1; }, 10000)) << "sensed in the first steps";
    EXPECT_EQ(text(line, 4), std::to_string(box));

    // Deleted as the tree's Delete does it, while the steps go on.
    ASSERT_TRUE(vtl::ActionManager::inst()->invokeDeleteObjectCommand(int(sdf::ObjectType::Part), box));
    ASSERT_FALSE(sdf::SdfManager::ExistsAs(box));
    ASSERT_TRUE(QTest::qWaitFor([&] { return signalOf(line, 12) == 0; }, 10000));
    // The sensed part's name follows the signal on the GUI thread's next turns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(line, 4) == "0"; }, 5000)) << text(line, 4);
    EXPECT_TRUE(Simulation::inst()->isInSimulation()) << "the run goes on";
    Settle(4);
    Screenshot(QStringLiteral("sensor_after_delete_in_run"));
    ASSERT_TRUE(smartaddontest::StopRun());
}

TEST_F(SensorWindowTest, ABeltCarriesACrateIntoAPlaneSensorThatStopsItThroughAGate)
{
    const unsigned box = crate(0, -100);
    // A crate waiting past the gate, clear of it, so that the view takes in
    // the whole belt.
    const unsigned waiting = crate(1400, -100);
    auto* plane = created<PlaneSensor>("PlaneSensor");
    ASSERT_TRUE(plane);
    auto* logic = vtl::smartcomp::StationLogic::inst();
    auto* belt = created<vtl::smartcomp::SmartComponent>("LinearMover");
    auto* gate = created<vtl::smartcomp::SmartComponent>("LogicGate");
    ASSERT_TRUE(belt && gate);
    belt->setPropertyValue(1, std::to_string(box));
    belt->setPropertyValue(3, "400");
    // A gate across the belt's end at x = 1000.
    plane->setPropertyValue(1, "1000 -200 20");
    plane->setPropertyValue(2, "0 400 0");
    plane->setPropertyValue(3, "0 0 100");
    // SensorOut -> NOT -> Execute: the belt runs until the sensor sees the crate.
    vtl::smartcomp::Connection::Build(logic, sdf::SdfManager::GenerateNextId(), plane->getId(), 12, gate->getId(), 11,
                                      0);
    vtl::smartcomp::Connection::Build(logic, sdf::SdfManager::GenerateNextId(), gate->getId(), 13, belt->getId(), 11,
                                      1);
    gate->setPropertyValue(1, "NOT");
    EXPECT_EQ(signalOf(belt, 11), 1);
    ASSERT_TRUE(shown(box) && shown(waiting) && shown(plane->getId()));
    viewAll();
    Screenshot(QStringLiteral("cell_before_run"));

    ASSERT_TRUE(smartaddontest::StartRun());
    ASSERT_TRUE(QTest::qWaitFor([&] { return signalOf(plane, 12) == 1; }, 15000)) << vtl::physics::GetWorldPose(box).pos.x;
    ASSERT_TRUE(QTest::qWaitFor([&] { return signalOf(belt, 11) == 0; }, 3000));
    EXPECT_EQ(text(plane, 4), std::to_string(box));
    QTest::qWait(300);
    const double front = vtl::physics::GetWorldPose(box).pos.x + 300;
    EXPECT_GE(front, 1000);
    EXPECT_LT(front, 1080) << "stopped within a few steps of the plane";
    QTest::qWait(300);
    EXPECT_EQ(vtl::physics::GetWorldPose(box).pos.x + 300, front) << "and stays stopped";
    Settle(6);
    Screenshot(QStringLiteral("cell_stopped_at_sensor"));
    ASSERT_TRUE(smartaddontest::StopRun());
}

TEST_F(SensorWindowTest, AQueueOnTheBeltLetsGoOfItsFirstCrateHalfASecondAfterThePlaneSeesIt)
{
    // Two crates queued one behind the other on a belt along x.
    const unsigned first = crate(0, -100);
    const unsigned second = crate(-400, -100);
    auto* logic = vtl::smartcomp::StationLogic::inst();
    auto* queue = created<plugin::smart::Queue>("Queue");
    auto* belt = created<vtl::smartcomp::SmartComponent>("LinearMover");
    auto* gate = created<vtl::smartcomp::SmartComponent>("LogicGate");
    auto* plane = created<PlaneSensor>("PlaneSensor");
    ASSERT_TRUE(queue && belt && gate && plane);
    for (const unsigned id : {first, second}) {
        queue->setPropertyValue(1, std::to_string(id));
        queue->setStaticSignalValue(11, 1);
    }
    belt->setPropertyValue(1, std::to_string(queue->getId()));
    belt->setPropertyValue(3, "400");
    belt->setStaticSignalValue(11, 1);
    plane->setPropertyValue(1, "1000 -200 20");
    plane->setPropertyValue(2, "0 400 0");
    plane->setPropertyValue(3, "0 0 100");
    gate->setPropertyValue(1, "NOP");
    gate->setPropertyValue(2, "0.5");
    // SensorOut -> gate (0.5 s) -> Dequeue.
    vtl::smartcomp::Connection::Build(logic, sdf::SdfManager::GenerateNextId(), plane->getId(), 12, gate->getId(), 11,
                                      0);
    vtl::smartcomp::Connection::Build(logic, sdf::SdfManager::GenerateNextId(), gate->getId(), 13, queue->getId(), 12,
                                      1);
    ASSERT_TRUE(shown(first) && shown(second) && shown(plane->getId()));
    viewAll();

    ASSERT_TRUE(smartaddontest::StartRun());
    ASSERT_TRUE(QTest::qWaitFor([&] { return signalOf(plane, 12) == 1; }, 15000));
    const std::int64_t seen = Simulation::inst()->getElapsedMs();
    EXPECT_EQ(text(plane, 4), std::to_string(first));
    ASSERT_TRUE(QTest::qWaitFor([&] { return signalOf(gate, 13) == 1; }, 3000));
    const std::int64_t released = Simulation::inst()->getElapsedMs();
    // Both times are read when the GUI polls (every 50 ms or so, longer under load), so the measured gap may fall
    // short of the 500 ms delay by up to one polling interval on each side.
    EXPECT_GE(released - seen, 400) << "the gate's delay";
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue->queuedObjects() == std::vector<unsigned>{second}; }, 3000));
    // The first crate stays where it left the belt; the second rides on.
    QTest::qWait(100);
    const double firstAt = vtl::physics::GetWorldPose(first).pos.x;
    const double secondAt = vtl::physics::GetWorldPose(second).pos.x;
    QTest::qWait(300);
    EXPECT_EQ(vtl::physics::GetWorldPose(first).pos.x, firstAt);
    EXPECT_GT(vtl::physics::GetWorldPose(second).pos.x, secondAt + 50);
    // SensorOut stayed high while the crates moved on: one release only.
    EXPECT_EQ(queue->queuedObjects(), std::vector<unsigned>{second});
    viewAll();
    Screenshot(QStringLiteral("cell_queue_dequeued"));
    ASSERT_TRUE(smartaddontest::StopRun());
}

} // namespace sensor_window_test
