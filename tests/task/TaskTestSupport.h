/*
 * Gives the task tests a small world to run in: a station document, a registered wrist and
 * controller, and a recorder for broker events. Station puts its objects into the global id
 * registry and becomes the source of the station element; its destructor reverses both, tasks
 * first. FakeController answers from fields that a test fills in beforehand, so expected values
 * can be worked out by hand. The free functions at the end look up a task's items and its place in
 * the global list.
 */
#pragma once

#include "support/ControllerStub.h"
#include "task/DataItem.h"
#include "task/Manager.h"
#include "task/StationElement.h"
#include "task/Task.h"

#include "broker/SignalBrokerPrivate.h"
#include "sdformat/Element.h"
#include "sdformat/ElementTemplate.h"
#include "sdformat/SdfManager.h"
#include "sdformat/WristInterface.h"

#include <QMetaObject>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tasktest {

using ElementPtr = std::shared_ptr<sdf::Element>;

// The controller as the task model sees it: a registered station object.
class FakeController : public sdf::SdfObject, public testsupport::ControllerStub
{
public:
    // The id is written to a fresh element that belongs to no document, and the object takes its
    // id from there.
    explicit FakeController(unsigned id)
        : SdfObject(std::make_shared<sdf::Element>()->setId(id), sdf::ObjectType::Controller)
    {
    }

    // Both bases name them; the controller's are its object's.
    unsigned getId() const override { return SdfObject::getId(); }
    const std::string& getName() const override { return SdfObject::getName(); }

    unsigned getMountingFrameId(unsigned taskId, std::string_view ufmec) const override
    {
        // Keeps the question as well as answering it, so a test can see whether, and with what,
        // the controller was asked.
        mountingAsked.emplace_back(taskId, std::string(ufmec));
        return mountingFrameId;
    }
    vtl::rob::WObjData getAnchoredWobjdata(unsigned anchorId, const vtl::rob::WObjData& wobj) override
    {
        vtl::rob::WObjData resolved = wobj;
        // Puts the anchor's pose in front of the user frame: an anchor at (0, 0, 500) and a frame
        // at (10, 0, 0) give (10, 0, 500). An anchor without an entry makes at() throw
        // out_of_range.
        resolved.uframe = anchorPoses.at(anchorId) * wobj.uframe;
        return resolved;
    }
    vtl::rob::PoseTemplate<double> getWobjWorldPose(unsigned, const vtl::rob::WObjData& wobj,
                                                    const vtl::rob::ExtJoint&) override
    {
        return wobj.getPose();
    }

    unsigned mountingFrameId = 0;
    // Keyed by anchor id; fill it before resolving an anchored work object.
    std::map<unsigned, vtl::rob::PoseTemplate<double>> anchorPoses;
    // Mutable because getMountingFrameId is const. It grows until a test clears it.
    mutable std::vector<std::pair<unsigned, std::string>> mountingAsked;
};

// A registered object that is neither a wrist nor a controller.
class PlainObject : public sdf::SdfObject
{
public:
    explicit PlainObject(unsigned id)
        : SdfObject(std::make_shared<sdf::Element>()->setId(id), sdf::ObjectType::Part)
    {
    }
};

inline vtl::layout::Manipulator* fakeManipulator()
{
    // Only the address matters. It is the same on every call, so tests can compare it, but it must
    // never be followed as a real manipulator.
    static char tag;
    return reinterpret_cast<vtl::layout::Manipulator*>(&tag);
}

// The broker events the task model sends, in order, as "event:id[:id]".
class EventLog
{
public:
    EventLog()
    {
        // The lambdas are connected without a receiver object, so Qt runs them directly inside the
        // emit, and an event is in the list when the call that sent it returns.
        auto* broker = vtl::broker::SignalBrokerPrivate::inst();
        using B = vtl::broker::SignalBrokerPrivate;
        connections.push_back(QObject::connect(broker, &B::updateWObj, [this](uint id) { add("updateWObj", id); }));
        connections.push_back(
            QObject::connect(broker, &B::worldPoseChanged, [this](uint id) { add("worldPoseChanged", id); }));
        connections.push_back(
            QObject::connect(broker, &B::updateToolData, [this](uint id) { add("updateToolData", id); }));
        // The one event with two ids: item 5 of task 3 is logged as "updateSpeedData:5:3".
        connections.push_back(QObject::connect(broker, &B::updateSpeedData, [this](uint id, uint taskId) {
            events.push_back("updateSpeedData:" + std::to_string(id) + ":" + std::to_string(taskId));
        }));
    }
    ~EventLog()
    {
        // The lambdas hold this object's address, and without a receiver object Qt would not drop
        // them by itself. A later event would then write into a dead log.
        for (const auto& connection : connections)
            QObject::disconnect(connection);
    }
    // A copy would receive no events, as the lambdas point to the original, and its destructor
    // would cut the original's connections.
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    static std::string of(const std::string& event, unsigned id) { return event + ":" + std::to_string(id); }

    std::vector<std::string> events;

private:
    void add(const char* event, unsigned id) { events.push_back(of(event, id)); }

    std::vector<QMetaObject::Connection> connections;
};

// A fresh station document with one wrist and one controller registered, and
// a built task on demand. Everything registered here is taken out again.
class Station
{
public:
    Station()
        : root(sdf::SpawnRootElement())
        , station(root->append("station"))
    {
        use(station);
        // A throwing constructor runs no destructor: what was registered
        // would stay in the registry after its object is freed.
        try {
            wristId = sdf::SdfManager::GenerateNextId();
            wrist = addObject(new sdf::WristInterface(std::make_shared<sdf::Element>()->setId(wristId),
                                                      fakeManipulator(), 4242));
            controllerId = sdf::SdfManager::GenerateNextId();
            controller = addObject(new FakeController(controllerId));
        } catch (...) {
            // Undoes whichever steps were reached; the lists hold only what was noted so far.
            release();
            throw;
        }
    }
    ~Station() { release(); }
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    static void use(const ElementPtr& stationElement)
    {
        // The lambda holds its own shared pointer, so the element lives until the source is
        // replaced or cleared.
        vtl::task::SetStationElementSource([stationElement] { return stationElement; });
    }

    template <typename T>
    T* addObject(T* object)
    {
        // Ownership is taken before registering. If Add throws because the id is taken, the object
        // is still freed, and release leaves the other object's entry alone.
        objects.emplace_back(object);
        sdf::SdfManager::Add(object);
        return object;
    }

    vtl::task::Task* buildTask(const std::string& robotName = "R1")
    {
        const unsigned id = sdf::SdfManager::GenerateNextId();
        // Noted before Build, so a task is cleaned up even if a later step fails.
        taskIds.push_back(id);
        vtl::task::Task* task = vtl::task::Task::Build(id, robotName, fakeManipulator(), wrist, controllerId);
        // Build does not bind the wrist, so it is done here.
        wrist->setTask(task);
        return task;
    }
    // Tasks made another way (Load, Create) are removed at the end too.
    void own(unsigned taskId) { taskIds.push_back(taskId); }

    ElementPtr root;
    ElementPtr station;
    unsigned wristId = 0;
    unsigned controllerId = 0;
    sdf::WristInterface* wrist = nullptr;
    FakeController* controller = nullptr;

private:
    void release()
    {
        // Tasks go before the wrist and controller they refer to. A task the test has already
        // removed is skipped.
        for (const unsigned taskId : taskIds) {
            if (sdf::Contains<vtl::task::Task>(taskId))
                vtl::task::Remove(taskId);
        }
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            // An id can be held by another object when Add failed, so the entry is removed only if
            // it is this very object.
            if (sdf::Contains((*it)->id) && sdf::Get((*it)->id) == it->get())
                sdf::SdfManager::Remove((*it)->id);
        }
        vtl::task::SetStationElementSource({});
    }

    // Owns the registered objects. They are freed after release has run, so the registry does not
    // point to freed memory.
    std::vector<std::unique_ptr<sdf::SdfObject>> objects;
    std::vector<unsigned> taskIds;
};

template <typename T>
T* itemNamed(const vtl::task::Task& task, const std::string& name)
{
    // Stops at the first item with the name. If that one is of another kind the result is null,
    // the same as for an unknown name.
    for (vtl::task::DataItem* item : task.getDataItems()) {
        if (item->getName() == name)
            return dynamic_cast<T*>(item);
    }
    return nullptr;
}

inline std::vector<std::string> itemNames(const vtl::task::Task& task)
{
    std::vector<std::string> names;
    for (const vtl::task::DataItem* item : task.getDataItems())
        names.push_back(item->getName());
    return names;
}

inline bool listed(const vtl::task::Task* task)
{
    const auto& tasks = vtl::task::GetAllTasks();
    // Compares addresses only, so it can be asked about a task that has been removed.
    return std::find(tasks.begin(), tasks.end(), task) != tasks.end();
}

} // namespace tasktest
