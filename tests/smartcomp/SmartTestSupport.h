/*
 * Supplies the fixture, the test component types and the recorders that the smart component tests
 * share. SmartStationTest opens a fresh station per test and creates components through the type
 * registry, using the factories that registerTestTypes() installs. Input signals that reach a
 * TestComponent or a FakeController are appended to the one log behind deliveries(), while a
 * BrokerRecorder collects what the broker announces during its lifetime. The log is shared by the
 * whole process and is cleared in SetUp, so a test sees only its own entries unless it clears them
 * earlier.
 */
#pragma once

#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/Manager.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"
#include "smartcomp/Sensor.h"
#include "smartcomp/SmartComponentApi.h"
#include "smartcomp/StationLogic.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AtomicFile.h"
#include "rob/Pose.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "support/ControllerStub.h"
#include "support/OwnedObjects.h"

#include <QObject>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace smarttest {

using ElementPtr = std::shared_ptr<sdf::Element>;
using vtl::smartcomp::SignalValue;

// Every value that reached a signal, in order: (component, signal, value, path).
struct Delivery {
    unsigned component;
    unsigned signal;
    SignalValue value;
    bool dynamic;
    // Compares member by member. The value is a variant, so an int 1 and a double 1.0 count as
    // different deliveries.
    bool operator==(const Delivery&) const = default;
};

// The static in an inline function is a single object for the whole program, so all test files
// write to the same log. Access is not locked; callers get the log itself and may clear it.
inline std::vector<Delivery>& deliveries()
{
    static std::vector<Delivery> log;
    return log;
}

inline ElementPtr addSignal(const ElementPtr& component, unsigned id, const std::string& name,
                            const std::string& type, SignalValue value = 0, bool autoReset = false)
{
    auto signal = component->append("signal");
    signal->setId(id);
    signal->Set("name", name);
    signal->Set("type", type);
    // The number is written in the type it has in the variant: 1 gives an int entry, 2.5 a double
    // entry. The type text is stored separately and has no influence on this.
    std::visit([&](auto number) { signal->Set("value", number); }, value);
    signal->Set("auto_reset", autoReset);
    return signal;
}

// The value keeps its C++ type in the entry, whatever the type text says, which lets a test store
// a string under the type Double. Without a unit no unit entry is written, as opposed to an empty
// one.
template <typename T>
ElementPtr addProperty(const ElementPtr& component, unsigned id, const std::string& name, const std::string& type,
                       const T& value, const std::string& unit = "")
{
    auto property = component->append("property");
    property->setId(id);
    property->Set("name", name);
    property->Set("type", type);
    property->Set("value", value);
    if (!unit.empty())
        property->Set("unit", unit);
    return property;
}

// Signals 1 "In" (input) and 2 "Out" (output), property 11 "Length" and
// property 12 "Echo". A static input is passed on to the output with the
// offset added (the relay of a cycle); a dynamic input likewise. Setting
// "Length" writes "Echo" with a 0 appended.
class TestComponent : public vtl::smartcomp::SmartComponent
{
public:
    TestComponent(ElementPtr element, sdf::ObjectType type = sdf::ObjectType::Counter)
        : SmartComponent(std::move(element), type)
    {
    }

    // The dynamic path writes the signal and opens the record itself, where the static override
    // below leaves the writing to the base class. The relay runs last, after the value is stored
    // and logged.
    void handleInputSignal(unsigned id, int value, std::int64_t time) override
    {
        // A true result means that this value must not be taken now, so it is neither stored,
        // logged nor relayed.
        if (checkSignalIsSet(id, value))
            return;
        getComponentSignal(id)->setValue(value);
        beginSetSignalValue(id, value);
        // The guard lives to the end of the method and so spans the relay. It closes the record on
        // a normal return and also when something further down the chain throws.
        const vtl::smartcomp::SetRecordGuard record(signalsBeingSet, id);
        deliveries().push_back({getId(), id, value, true});
        handleTime = time;
        if (relay && hasSignal(2))
            handleSignalValue(2, value + offset, time);
    }
    void execute(std::int64_t) override {}
    void readPropertyValues() override { ++readCount; }
    void setPropertyValue(unsigned id, const std::string& text) override
    {
        // This check comes before the base call, so a refused text changes neither the property
        // nor Echo.
        if (!shouldSetProperty(id, text))
            return;
        SmartComponent::setPropertyValue(id, text);
        const vtl::smartcomp::SetRecordGuard record(propertiesBeingSet, id);
        // This calls the same override again with id 12, which does not match 11, so the recursion
        // ends after one step. Length "6" gives Echo "60". The record of Length is still open
        // meanwhile, so a binding from Echo back to Length meets it.
        if (id == 11 && hasProperty(12))
            setPropertyValue(12, text + "0");
    }

    bool relay = false;
    int offset = 0;
    // Affects static inputs only; handleInputSignal() does not look at it.
    bool failInput = false;
    int readCount = 0;
    // Time of the last dynamic input that was accepted, or -1 as long as there was none.
    std::int64_t handleTime = -1;

    using SmartComponent::setStaticOutputSignal;

protected:
    void setStaticInputSignal(unsigned id, SignalValue value) override
    {
        // Throws before the value is stored or logged, so a failed delivery leaves no entry in the
        // log.
        if (failInput)
            throw std::runtime_error("input refused");
        if (checkSignalIsSet(id, value))
            return;
        SmartComponent::setStaticInputSignal(id, value);
        const vtl::smartcomp::SetRecordGuard record(signalsBeingSet, id);
        deliveries().push_back({getId(), id, value, false});
        // Adding the int offset keeps the kind of number: an int stays an int and a double stays a
        // double. The stated return type is needed because std::visit wants the same result type
        // for both alternatives.
        if (relay && hasSignal(2))
            setStaticSignalValue(2, std::visit([this](auto number) -> SignalValue { return number + offset; }, value));
    }
};

class TestUser : public vtl::smartcomp::Aggregation
{
public:
    explicit TestUser(ElementPtr element) : Aggregation(std::move(element), sdf::ObjectType::UserComponent) {}
    void execute(std::int64_t) override {}
};

// Gives the abstract sensor the least it needs. The visual position is fixed and does not depend
// on the sensor's pose, so a test can tell the two apart.
class TestSensor : public vtl::smartcomp::Sensor
{
public:
    explicit TestSensor(ElementPtr element) : Sensor(std::move(element), sdf::ObjectType::LineSensor) {}
    void execute(std::int64_t) override {}
    void readPropertyValues() override {}
    bool detect() override { return false; }
    vtl::rob::PosTemplate<double> getVisualPosition() const override { return {10, 20, 30}; }
    void updateShape() override {}
    using Sensor::setVisualPos;
};

// Tests use the ids 1, 2, 11 and 12 as plain numbers, so changing them here breaks those tests.
inline void addTestDefaults(const ElementPtr& element)
{
    addSignal(element, 1, "In", "DigitalInput");
    addSignal(element, 2, "Out", "DigitalOutput");
    addProperty(element, 11, "Length", "Double", 0.0, "mm");
    addProperty(element, 12, "Echo", "String", std::string());
}

// The test types, registered once per process as the plug-in would.
inline void registerTestTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        auto* manager = vtl::smartcomp::Manager::inst();
        // A type is registered with two factories. The first wraps an element as it stands; the
        // second writes the default entries before it constructs the component.
        manager->registerType(
            "TestComponent", [](ElementPtr e) { return new TestComponent(std::move(e)); },
            [](ElementPtr e) {
                // The entries must be added before the pointer is moved into the component,
                // because e is empty afterwards.
                addTestDefaults(e);
                return new TestComponent(std::move(e));
            },
            [] { return QString("A component for tests"); });
        manager->registerType(
            "TestUser", [](ElementPtr e) { return new TestUser(std::move(e)); },
            [](ElementPtr e) {
                // A TestUser gets the two signals but no properties, so a test that needs a
                // property on a composite adds it itself.
                addSignal(e, 1, "In", "DigitalInput");
                addSignal(e, 2, "Out", "DigitalOutput");
                return new TestUser(std::move(e));
            },
            [] { return QString("A user component"); });
        manager->registerType(
            "TestSensor", [](ElementPtr e) { return new TestSensor(std::move(e)); },
            [](ElementPtr e) { return new TestSensor(std::move(e)); }, [] { return QString("A sensor"); });
        // A type whose build always fails, after it has written to the element.
        manager->registerType(
            "Broken", [](ElementPtr) -> vtl::smartcomp::SmartComponent* { throw std::runtime_error("broken"); },
            [](ElementPtr e) -> vtl::smartcomp::SmartComponent* {
                addTestDefaults(e);
                throw std::runtime_error("broken");
            },
            [] { return QString(); });
    });
}

// A controller as the station sees it: a registered object with signals.
class FakeController : public sdf::SdfObject, public testsupport::ControllerStub
{
public:
    // The element is made on its own and is not part of the station's tree, so the controller
    // exists only as an object. It still has to go through own() to be registered.
    explicit FakeController(unsigned id)
        : SdfObject(std::make_shared<sdf::Element>()->setId(id), sdf::ObjectType::Controller)
    {
    }
    // Both bases name them; the controller's are its object's.
    unsigned getId() const override { return SdfObject::getId(); }
    const std::string& getName() const override { return SdfObject::getName(); }
    // Only logs the call. No value is kept and the signal number is not checked, so a test can
    // wire a signal that was never declared.
    void setSignalValue(unsigned signalId, std::variant<int, double> value, bool dynamic) override
    {
        deliveries().push_back({getId(), signalId, value, dynamic});
    }
};

// A registered container of any kind (assemblies and parts in these tests).
class TestNode : public sdf::SdfContainer
{
public:
    TestNode(ElementPtr element, sdf::ObjectType type) : SdfContainer(std::move(element), type)
    {
        // Parent id 0 stands for no parent; a test that needs a hierarchy links the nodes
        // afterwards.
        setVisAndObjParent(0);
    }
};

// Collects the broker's events while it exists.
class BrokerRecorder
{
public:
    using Event = std::vector<std::string>;

    // The handlers have no receiver object, so Qt calls them directly inside the emit, and the
    // vectors hold the events in the order they were raised. Events from before the construction
    // are missing, which lets a test prepare its objects first and record later.
    BrokerRecorder()
    {
        using Broker = vtl::broker::SignalBrokerPrivate;
        auto* broker = Broker::inst();
        connections.push_back(QObject::connect(broker, &Broker::reportEvent,
                                               [this](std::string id, std::string a, std::string b, std::string c) {
                                                   reports.push_back({id, a, b, c});
                                               }));
        connections.push_back(QObject::connect(broker, &Broker::scSignalValueChanged, [this](uint signal, uint sc) {
            // The broker passes the signal first and the component second; the pair is stored the
            // other way round, as is the one for properties.
            signalChanges.emplace_back(sc, signal);
        }));
        connections.push_back(QObject::connect(broker, &Broker::scPropertyValueChanged, [this](uint property, uint sc) {
            propertyChanges.emplace_back(sc, property);
        }));
        connections.push_back(QObject::connect(broker, &Broker::signalConnectionDeleted, [this](uint id, uint owner) {
            deletedConnections.emplace_back(id, owner);
        }));
        connections.push_back(QObject::connect(broker, &Broker::smartComponentUpdated,
                                               [this](uint id) { updated.push_back(id); }));
        connections.push_back(QObject::connect(broker, &Broker::setVisualPose,
                                               [this](uint id, const vtl::rob::Pose& pose) {
                                                   visualPoses.emplace_back(id, pose);
                                               }));
    }
    // The handlers hold a pointer to this recorder and Qt does not drop them by itself. They are
    // disconnected here, before the vectors they write to are destroyed.
    ~BrokerRecorder()
    {
        for (const auto& connection : connections)
            QObject::disconnect(connection);
    }

    std::vector<Event> reports;
    std::vector<std::pair<unsigned, unsigned>> signalChanges;   // (component, signal)
    std::vector<std::pair<unsigned, unsigned>> propertyChanges; // (component, property)
    std::vector<std::pair<unsigned, unsigned>> deletedConnections;
    std::vector<unsigned> updated;
    std::vector<std::pair<unsigned, vtl::rob::Pose>> visualPoses;

private:
    std::vector<QMetaObject::Connection> connections;
};

// A fresh station in a private temporary folder, with the test types
// registered. Objects handed to own() are unregistered and deleted afterwards.
class SmartStationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestTypes();
        deliveries().clear();
        // mkdtemp replaces the six X in place, so it needs a writable buffer, and pattern holds
        // the real folder name afterwards.
        std::string pattern = (vtl::common::GetPrivateTempDir() / "smart-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        vtl::station::Create(dir / "Cell.x");
        station = vtl::GetStationElem();
    }

    // Components go first, since their properties and connections may refer to the owned objects.
    // The station is closed before its folder is removed, and the error_code form keeps a failed
    // removal from throwing.
    void TearDown() override
    {
        vtl::smartcomp::ResetSmartComponents();
        korvelle::test::DeleteOwnedObjects(owned);
        vtl::station::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Takes ownership: the test must not delete the object itself. The pointer is noted before it
    // is registered, so it is already on the list for TearDown if registering throws.
    template <typename T>
    T* own(T* object)
    {
        owned.push_back(object);
        sdf::SdfManager::Add(object);
        return object;
    }

    vtl::smartcomp::StationLogic* logic() { return vtl::smartcomp::StationLogic::inst(); }

    // A new component of a test type under parent (the station logic by default).
    template <typename T = TestComponent>
    T* build(const std::string& name, unsigned parent = 0, const std::string& type = "TestComponent")
    {
        const unsigned id = sdf::SdfManager::GenerateNextId();
        auto* component = vtl::smartcomp::Build(type, id, name, parent ? parent : logic()->getId());
        // The type text and T have to agree. If they do not, the cast gives null although the
        // component has been built; a sensor therefore needs both TestSensor as T and "TestSensor"
        // as type.
        return dynamic_cast<T*>(component);
    }

    TestUser* user(const std::string& name) { return build<TestUser>(name, 0, "TestUser"); }

    // Only the station member is renewed. Other element or component pointers that a test keeps
    // across this call are not updated.
    void reopen()
    {
        vtl::station::Save();
        vtl::station::Close();
        vtl::station::Load(dir / "Cell.x");
        station = vtl::GetStationElem();
    }

    // Returns the child ids as stored in the element, in stored order, so tests can check the
    // file's side and not just the objects.
    std::vector<unsigned> childEntries(const ElementPtr& element)
    {
        std::vector<unsigned> ids;
        for (const auto& child : element->children("child"))
            ids.push_back(child->Get<unsigned int>());
        return ids;
    }

    std::filesystem::path dir;
    ElementPtr station;
    std::vector<sdf::SdfObject*> owned;
};

} // namespace smarttest
