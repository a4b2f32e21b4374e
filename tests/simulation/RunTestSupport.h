/*
 * Records what a simulation run does as text entries in one ordered log, and supplies the station,
 * controllers and components for such runs. Broker events reach the log through direct
 * connections, while the fakes write through note(), which finds the current log by a shared
 * pointer. The fixture sets that pointer in SetUp and clears it in TearDown; without it a note is
 * dropped. Tests compare the entries as plain strings, so a changed separator or word in a fake
 * breaks them. Everything built through the fixture is remembered there and taken down in a fixed
 * order after the engine was stopped.
 */
#pragma once

#include "SimTestSupport.h"

#include "physics/PhysicsTestSupport.h"
#include "smartcomp/SmartTestSupport.h"

#include "simulation/Manager.h"
#include "simulation/Scenario.h"
#include "simulation/State.h"

#include "layout/AttachmentManager.h"
#include "layout/Device.h"
#include "layout/Manipulator.h"
#include "layout/Part.h"
#include "sdformat/WristInterface.h"
#include "task/Task.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace simtest {

using Strings = std::vector<std::string>;

// Everything of a run in the order it happened, from any thread: the
// broker's run events ("startSimulation", "reportEvent:30001", ...) and the
// notes the fakes add ("run:7", "start:12@0", ...).
class RunLog
{
public:
    // Each event is connected directly, so its entry is written while the signal is being emitted.
    // A queued connection would add it later and lose its order relative to the notes of the
    // fakes.
    RunLog()
    {
        using B = vtl::broker::SignalBrokerPrivate;
        auto* broker = B::inst();
        plain(broker, &B::startSimulation, "startSimulation");
        plain(broker, &B::endSimulation, "endSimulation");
        plain(broker, &B::pauseSimulation, "pauseSimulation");
        plain(broker, &B::resumeSimulation, "resumeSimulation");
        plain(broker, &B::setMotionFinished, "setMotionFinished");
        plain(broker, &B::setMotionPaused, "setMotionPaused");
        plain(broker, &B::setMotionError, "setMotionError");
        plain(broker, &B::savedStatesChanged, "savedStatesChanged");
        connections.push_back(QObject::connect(
            broker, &B::setRestorable, broker, [this](bool b) { add(b ? "setRestorable:1" : "setRestorable:0"); },
            Qt::DirectConnection));
        connections.push_back(QObject::connect(
            broker, &B::setUndoStackCurrentIndex, broker,
            [this](int index) { add("setUndoStackCurrentIndex:" + std::to_string(index)); }, Qt::DirectConnection));
        // Only the code and the first text are kept, and an empty text leaves no trailing colon:
        // "30001" gives "reportEvent:30001", while "30004" with "cannot initialise Second" gives
        // "reportEvent:30004:cannot initialise Second".
        connections.push_back(QObject::connect(
            broker, &B::reportEvent, broker,
            [this](std::string code, std::string a, std::string, std::string) {
                add("reportEvent:" + code + (a.empty() ? "" : ":" + a));
            },
            Qt::DirectConnection));
    }
    // The lambdas hold a pointer to this log while the broker lives on, so every connection has to
    // be cut here.
    ~RunLog()
    {
        for (const auto& connection : connections)
            QObject::disconnect(connection);
    }
    // A copy would receive no events, as the lambdas point to the first object, and its destructor
    // would cut that object's connections.
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    void add(const std::string& entry)
    {
        std::lock_guard lock(mutex);
        log.push_back(entry);
    }
    Strings entries() const
    {
        // The caller gets a copy, so only() and contains() can search it without holding the lock.
        std::lock_guard lock(mutex);
        return log;
    }
    // The entries that start with one of the prefixes, in order.
    Strings only(const Strings& prefixes) const
    {
        Strings kept;
        for (const auto& entry : entries()) {
            // rfind with position 0 matches only at the start of the entry, so "set" keeps
            // setMotionPaused and setRestorable:1 but not "reset:7".
            if (std::any_of(prefixes.begin(), prefixes.end(),
                            [&](const std::string& p) { return entry.rfind(p, 0) == 0; }))
                kept.push_back(entry);
        }
        return kept;
    }
    // Compares whole entries, so "stop:1" is not found in "stop:12".
    bool contains(const std::string& entry) const
    {
        const auto all = entries();
        return std::find(all.begin(), all.end(), entry) != all.end();
    }
    void clear()
    {
        std::lock_guard lock(mutex);
        log.clear();
    }

private:
    template <typename Signal>
    void plain(vtl::broker::SignalBrokerPrivate* broker, Signal signal, const char* name)
    {
        // Only the pointer to the name is captured, so the name has to outlive the connection, as
        // a string literal does.
        connections.push_back(QObject::connect(broker, signal, broker, [this, name] { add(name); },
                                               Qt::DirectConnection));
    }

    mutable std::mutex mutex;
    Strings log;
    std::vector<QMetaObject::Connection> connections;
};

// Null outside a test. It returns a reference so that the fixture can set the pointer through it.
inline RunLog*& currentLog()
{
    static RunLog* log = nullptr;
    return log;
}

inline void note(const std::string& entry)
{
    if (RunLog* log = currentLog())
        log->add(entry);
}

// A numeric I/O signal of a controller.
class TestSignal : public vtl::SignalInterface
{
public:
    TestSignal(std::string name_, double value_) : signalName(std::move(name_)), number(value_) {}
    void setName(std::string name) override { signalName = std::move(name); }
    const std::string& getName() const override { return signalName; }
    vtl::SignalType getType() const override { return vtl::SignalType::AnalogOutput; }
    void setValue(Value value) override
    {
        // Whichever type the value holds is stored as a double.
        number = std::visit([](auto v) { return static_cast<double>(v); }, value);
    }
    void setValue(const std::string& text) override
    {
        double parsed = 0;
        // The number has to fill the whole text: "12" is taken, while "12x" and an empty text
        // throw. The old value stays when it throws.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (error != std::errc() || end != text.data() + text.size())
            throw std::invalid_argument("not a number: " + text);
        number = parsed;
    }
    Value getValue() const override { return number; }
    // The cast cuts off the fraction, so 0.9 reads as 0.
    int getDigitalValue() const override { return static_cast<int>(number); }
    std::string getValueString() const override
    {
        char text[64];
        // to_chars writes no terminating zero, so the string is built up to the returned end. It
        // picks the shortest form: 0.0 becomes "0" and 1.5 becomes "1.5".
        const auto end = std::to_chars(text, text + sizeof text, number).ptr;
        return std::string(text, end);
    }

private:
    std::string signalName;
    double number = 0;
};

// A virtual controller over a "controller" element of the station, with
// "task" children naming its tasks, that notes every run-control call.
class TestController : public sdf::SdfObject, public testsupport::ControllerStub
{
public:
    TestController(std::shared_ptr<sdf::Element> element) : SdfObject(std::move(element), sdf::ObjectType::Controller)
    {
    }
    unsigned getId() const override { return SdfObject::getId(); }
    const std::string& getName() const override { return SdfObject::getName(); }
    void clearTaskConfigs() override { note("clearTaskConfigs:" + std::to_string(getId())); }
    void addTaskConfig(unsigned taskId, const std::string& taskName, const std::string& entry) override
    {
        note("addTaskConfig:" + std::to_string(taskId) + ":" + taskName + ":" + entry);
    }
    // The run-control calls only leave a note and report nothing back to the engine, so a test has
    // to end the tasks itself.
    void run(bool continuous) override { note("run:" + std::to_string(getId()) + (continuous ? ":continuous" : "")); }
    void stopMotion(unsigned taskId) override { note("stopMotion:" + std::to_string(taskId)); }
    void pauseMotion(unsigned taskId) override { note("pauseMotion:" + std::to_string(taskId)); }
    void resumeMotion(unsigned taskId) override { note("resumeMotion:" + std::to_string(taskId)); }
    void stepMotion(unsigned taskId) override { note("stepMotion:" + std::to_string(taskId)); }
    void notifyValueChanged(vtl::SignalInterface* signal) override { note("notifyValueChanged:" + signal->getName()); }

    // Signal id → signal, owned here.
    TestSignal* addSignal(unsigned id, const std::string& name, double value)
    {
        // The map holds plain pointers. They stay valid while the vector grows because each signal
        // is allocated on its own.
        owned.push_back(std::make_unique<TestSignal>(name, value));
        signalMap[id] = owned.back().get();
        return owned.back().get();
    }

private:
    std::vector<std::unique_ptr<TestSignal>> owned;
};

// A component that notes its run: "init:<id>", "start:<id>@<ms>", "stop:<id>",
// "reset:<id>", and counts its per-cycle updates.
class RunComponent : public smarttest::TestComponent
{
public:
    using TestComponent::TestComponent;
    void initialize() override
    {
        // Noted before the throw, so a component that fails still shows its init entry.
        note("init:" + std::to_string(getId()));
        if (failInitialize)
            throw std::runtime_error("cannot initialise " + getName());
    }
    void start(std::int64_t time) override { note("start:" + std::to_string(getId()) + "@" + std::to_string(time)); }
    void stop() override { note("stop:" + std::to_string(getId())); }
    void reset() override { note("reset:" + std::to_string(getId())); }
    bool isActivated() const override { return activated; }
    // Called by the engine while the test thread may be reading the counters, hence the lock here
    // and in the two readers.
    void execute(std::int64_t time) override
    {
        std::lock_guard lock(mutex);
        if (updates.empty())
            firstUpdate = time;
        updates.push_back(time);
    }
    std::size_t updateCount()
    {
        std::lock_guard lock(mutex);
        return updates.size();
    }
    std::int64_t firstUpdateTime()
    {
        std::lock_guard lock(mutex);
        return firstUpdate;
    }

    bool activated = true;
    bool failInitialize = false;

private:
    std::mutex mutex;
    std::vector<std::int64_t> updates;
    // -1 means not updated yet, which keeps it apart from a real first update at 0.
    std::int64_t firstUpdate = -1;
};

// A fresh station whose simulation settings are loaded, with helpers for
// controllers, tasks, parts and mechanisms. Everything made here goes at the
// end, the engine is stopped and the manager emptied.
class SimStationTest : public smarttest::SmartStationTest
{
protected:
    void SetUp() override
    {
        SmartStationTest::SetUp();
        static std::once_flag once;
        // SetUp runs for each test, but the component type is registered only once in the process.
        std::call_once(once, [] { registerComponentType<RunComponent>("Run", "notes its run"); });
        resetEngine();
        currentLog() = &log;
        wristElement = std::make_shared<sdf::Element>();
        wrist = std::make_unique<sdf::WristInterface>(wristElement, nullptr, 0);
        // Loaded last, once the engine has been reset and the log is in place.
        vtl::simulation::Load();
    }

    void TearDown() override
    {
        // The engine goes first, so that it no longer works on the objects that are removed below.
        resetEngine();
        currentLog() = nullptr;
        vtl::simulation::Clear();
        vtl::layout::AttachmentManager::inst()->reset();
        for (const unsigned id : models) {
            // A test may have removed the mechanism already, so it is looked up before it is
            // removed.
            if (vtl::physics::World::HasMechanism(id))
                vtl::physics::RemoveMechanism(id);
        }
        korvelle::test::DeleteOwnedObjects(registered);
        SmartStationTest::TearDown();
    }

    // A controller with the given tasks in its element; the tasks are
    // registered task-model tasks named "<name>_Task<k>".
    TestController* controller(const std::string& name, const std::vector<unsigned>& taskIds)
    {
        const unsigned id = sdf::SdfManager::GenerateNextId();
        auto element = station->appendObject("controller", id, name);
        // The task ids have to be in the element before the controller is made from it.
        for (const unsigned taskId : taskIds)
            element->append("task")->Set("task_id", taskId);
        auto* made = own(new TestController(element));
        for (std::size_t k = 0; k < taskIds.size(); ++k) {
            // Names count from 1: two ids for "IRB" give IRB_Task1 and IRB_Task2.
            auto taskElement = station->appendObject("task", taskIds[k], name + "_Task" + std::to_string(k + 1));
            taskElement->Set("controller_id", id);
            registered.push_back(vtl::task::Task::Create(taskElement, nullptr, wrist.get()));
        }
        return made;
    }

    vtl::layout::Part* part(const std::string& name, const vtl::rob::Pose& pose = {}, unsigned parent = 0)
    {
        auto element = station->appendObject("part", sdf::SdfManager::GenerateNextId(), name);
        // Pose and parent are set before the part is created from the element.
        element->Set("pose", pose);
        element->Set("parent", parent);
        auto* made = vtl::layout::Part::Create(element);
        registered.push_back(made);
        return made;
    }

    // A device with one revolute joint (index 1) and its kinematic model;
    // links id+1, id+2.
    vtl::layout::Device* device(unsigned id)
    {
        using namespace physicstest;
        auto parsed = layouttest::parseStation(mechanismXml("device", id, chainLinks(1), chain(id, 1)))->get("device");
        // The element still hangs in the tree it was parsed into and has to leave it before it
        // joins the test station.
        parsed->removeFromParent();
        auto* made = vtl::layout::Device::Create(station->append(parsed));
        registered.push_back(made);
        // Remembered so that TearDown can remove the mechanism, which is separate from the device
        // object.
        models.push_back(id);
        vtl::physics::CreateMechanism(made);
        return made;
    }

    // A six-axis arm; ids first-1 (the robot) to first+20 (its wrist).
    vtl::layout::Manipulator* robot(unsigned first)
    {
        // Unlike device(), this makes no kinematic model, so there is none to remove later.
        auto parsed = layouttest::parseStation(layouttest::robotXml(first))->get("manipulator");
        parsed->removeFromParent();
        auto* made = vtl::layout::Manipulator::Create(station->append(parsed));
        registered.push_back(made);
        return made;
    }

    unsigned taskId() { return sdf::SdfManager::GenerateNextId(); }

    // One engine serves all tests, which is why both SetUp and TearDown reset it.
    Simulation* engine = Simulation::inst();
    RunLog log;
    // The objects to delete in TearDown. A test that unregisters one has to add it back first.
    std::vector<sdf::SdfObject*> registered;
    std::vector<unsigned> models;
    // Declared before the wrist made from it, so it is destroyed after the wrist.
    std::shared_ptr<sdf::Element> wristElement;
    std::unique_ptr<sdf::WristInterface> wrist;
};

} // namespace simtest
