/*
 * Checks the station logic, the top-level composite that holds the station's components and
 * controllers. The tests reach it through logic(), change it or the station around it, and compare
 * the live object with the stored element and the broker's events. They cover its identity, the
 * removal of a controller, the search for used objects, the switch to a second station and the
 * pose of sensor visuals.
 */
#include "SmartTestSupport.h"

using namespace smarttest;
using namespace vtl::smartcomp;

namespace {

using StationLogicTest = SmartStationTest;

TEST_F(StationLogicTest, IsTheStationsLogicElementWithoutParent)
{
    StationLogic* stationLogic = logic();
    EXPECT_EQ(stationLogic->getElement(), vtl::GetStationLogicElem());
    EXPECT_EQ(stationLogic->getName(), "Station Logic");
    EXPECT_EQ(stationLogic->getElement()->get("name", ""), "station_logic") << "the stored name stays";
    EXPECT_EQ(stationLogic->getObjParentId(), 0u);
    EXPECT_TRUE(stationLogic->isStationLogic());
    EXPECT_TRUE(stationLogic->isUser());
    EXPECT_EQ(sdf::SdfManager::Get(stationLogic->getId()), stationLogic);
    // Repeated calls give the same object as long as the station stays open.
    EXPECT_EQ(logic(), stationLogic);
    Load();
    EXPECT_TRUE(GetAllSmartComponents().empty()) << "the logic is not loaded as a component";
}

TEST_F(StationLogicTest, RemoveControllerDeletesItsConnections)
{
    auto* controller = own(new FakeController(sdf::SdfManager::GenerateNextId()));
    auto* component = build("Gripper");
    const unsigned controllerId = controller->getId();
    StationLogic* stationLogic = logic();
    // The controller joins after the component was built, so it comes second in the stored child
    // list, although it was created first.
    stationLogic->addController(controllerId);
    stationLogic->setChildXY(controllerId, 3, 4);
    // Connection 1 starts at the controller and 3 ends there, so both must go; 2 links the
    // component to itself and must stay.
    Connection::Build(stationLogic, 1, controllerId, 5, component->getId(), 1, 0);
    Connection::Build(stationLogic, 2, component->getId(), 2, component->getId(), 1, 1);
    Connection::Build(stationLogic, 3, component->getId(), 2, controllerId, 6, 2);
    EXPECT_EQ(childEntries(stationLogic->getElement()), (std::vector<unsigned>{component->getId(), controllerId}));

    BrokerRecorder events;
    stationLogic->removeController(controllerId);
    ASSERT_EQ(events.deletedConnections.size(), 2u);
    for (const auto& [id, owner] : events.deletedConnections) {
        // Either order of the two deletions is accepted.
        EXPECT_TRUE(id == 1 || id == 3);
        EXPECT_EQ(owner, stationLogic->getId());
    }
    EXPECT_EQ(stationLogic->signalConnectionOrder(), std::vector<unsigned>{2});
    // The remaining connection moves up from index 1 to 0, so the order has no gap.
    EXPECT_EQ(stationLogic->getConnection(2)->getIndex(), 0u);
    std::vector<unsigned> stored;
    for (const auto& entry : stationLogic->getElement()->children("connection"))
        stored.push_back(entry->getId());
    EXPECT_EQ(stored, std::vector<unsigned>{2});
    EXPECT_EQ(childEntries(stationLogic->getElement()), std::vector<unsigned>{component->getId()});
    EXPECT_FALSE(stationLogic->getChildXY(controllerId));
}

TEST_F(StationLogicTest, FindsObjectsUsedByComponents)
{
    auto* assembly = own(new TestNode(station->appendObject("assembly", sdf::SdfManager::GenerateNextId(), "Cell"),
                                      sdf::ObjectType::Assembly));
    auto* part = own(new TestNode(station->appendObject("part", sdf::SdfManager::GenerateNextId(), "Plate"),
                                  sdf::ObjectType::Part));
    auto* other = own(new TestNode(station->appendObject("part", sdf::SdfManager::GenerateNextId(), "Loose"),
                                   sdf::ObjectType::Part));
    assembly->addObjChild(part->getId());
    auto* composite = user("Picker");
    Property::Create(composite, addProperty(composite->getElement(), 11, "Target", "ObjectId", part->getId()));

    // The property names the part, not the assembly. The assembly counts as used because the part
    // is its child; the loose part has no such link, and 0 is no object.
    EXPECT_TRUE(logic()->isObjectUsedByComponent(assembly->getId()));
    EXPECT_TRUE(logic()->isObjectUsedByComponent(part->getId()));
    EXPECT_FALSE(logic()->isObjectUsedByComponent(other->getId()));
    EXPECT_FALSE(logic()->isObjectUsedByComponent(0));
}

TEST_F(StationLogicTest, ASecondStationGetsItsOwnLogic)
{
    StationLogic* firstLogic = logic();
    build("Feeder");
    // Holding this pointer keeps the first element alive, so the second cannot be given the same
    // address and the comparison below means something. firstLogic itself is not used after
    // Close().
    const auto firstElement = firstLogic->getElement();
    vtl::station::Close();

    vtl::station::Create(dir / "Second.x");
    StationLogic* secondLogic = logic();
    EXPECT_EQ(secondLogic->getElement(), vtl::GetStationLogicElem());
    EXPECT_NE(secondLogic->getElement(), firstElement);
    EXPECT_TRUE(secondLogic->getObjChildren().empty());
    EXPECT_TRUE(GetAllSmartComponents().empty());
    // With no parent given, build() asks for the logic again and must get the one of the second
    // station.
    auto* component = build("Fresh");
    EXPECT_EQ(component->getObjParentId(), secondLogic->getId());
}

TEST_F(StationLogicTest, SensorVisualsAreAlwaysUnrotated)
{
    auto* sensor = build<TestSensor>("Eye", 0, "TestSensor");
    ASSERT_NE(sensor, nullptr);
    // The pose has a half turn about x and a position other than the visual one. The event must
    // carry 10, 20, 30 from getVisualPosition() and the identity rotation, whose scalar part q1 is
    // 1.
    sensor->setPose(vtl::rob::Pose(vtl::rob::Pos(1, 2, 3), vtl::rob::Orient(0, 1, 0, 0)));
    EXPECT_TRUE(sensor->isSensor());
    EXPECT_TRUE(sensor->hasVisual());
    BrokerRecorder events;
    sensor->setVisualPos();
    ASSERT_EQ(events.visualPoses.size(), 1u);
    EXPECT_EQ(events.visualPoses[0].first, sensor->getId());
    const vtl::rob::Pose& pose = events.visualPoses[0].second;
    EXPECT_EQ(pose.pos.x, 10);
    EXPECT_EQ(pose.pos.z, 30);
    EXPECT_EQ(pose.orient.q1, 1);
    EXPECT_EQ(pose.orient.q4, 0);
}

} // namespace
