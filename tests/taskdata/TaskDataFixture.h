/*
 * Gives the task-data tests a station with one built task and runs the plug-in's work through the
 * action manager, the way the application asks for it. The fixture sets up the singletons, the
 * task and the add-on in that order, and its helpers create, use and delete data items in that
 * task. A refused action comes back as 0 or false, with its text kept in the fixture. A separate
 * recorder turns the broker's signals into strings, so that a test can compare their order and ids
 * in one go.
 */
#pragma once

#include "plugins/taskdata/TaskDataAddon.h"

#include "task/PathTestSupport.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "task/WObjDataItem.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QVariant>

#include <memory>
#include <string>
#include <vector>

namespace taskdatatest {

using Pose = vtl::rob::PoseTemplate<double>;

// The default orientation is the identity quaternion, q1 being the scalar part. Values are passed
// on as given, so a caller who wants a rotation gives a unit quaternion.
inline Pose pose(double x, double y, double z, double q1 = 1, double q2 = 0, double q3 = 0, double q4 = 0)
{
    return {vtl::rob::PosTemplate<double>(x, y, z), vtl::rob::OrientTemplate<double>(q1, q2, q3, q4)};
}

// The broker's data-item events, in order, as "event:id[:taskId]".
class DataEvents
{
public:
    DataEvents()
    {
        using B = vtl::broker::SignalBrokerPrivate;
        auto* broker = B::inst();
        // Makes a handler for signals carrying an item id and a task id. It keeps the name as a
        // bare pointer, which holds because the names passed in are string literals.
        auto two = [this](const char* name) {
            return [this, name](uint id, uint task) {
                events.push_back(std::string(name) + ":" + std::to_string(id) + ":" + std::to_string(task));
            };
        };
        connections = {
            QObject::connect(broker, &B::wobjAdded, two("wobjAdded")),
            QObject::connect(broker, &B::wobjRemoved, two("wobjRemoved")),
            QObject::connect(broker, &B::tooldataRemoved, two("tooldataRemoved")),
            QObject::connect(broker, &B::speeddataAdded, two("speeddataAdded")),
            QObject::connect(broker, &B::speeddataRemoved, two("speeddataRemoved")),
            QObject::connect(broker, &B::tooldataAdded,
                             [this](uint id) { events.push_back("tooldataAdded:" + std::to_string(id)); }),
        };
    }
    // The handlers hold a pointer to this object and the broker outlives it, so a connection left
    // open would write into a destroyed vector.
    ~DataEvents()
    {
        for (const auto& connection : connections)
            QObject::disconnect(connection);
    }
    // A copy would share the connections while the handlers went on writing into the first object,
    // and destroying either would cut off both.
    DataEvents(const DataEvents&) = delete;
    DataEvents& operator=(const DataEvents&) = delete;

    // Returns what came since the last call and leaves the list empty, so a test can drop the
    // setup's events first. An entry reads, for example, "wobjAdded:12:3" for item 12 in task 3.
    std::vector<std::string> take() { return std::exchange(events, {}); }

    std::vector<std::string> events;

private:
    std::vector<QMetaObject::Connection> connections;
};

// A station with one built task (its default data) and the plug-in's
// actions and delete handlers registered; the undo stack starts empty.
class TaskDataTest : public ::testing::Test
{
protected:
    // The undo stack is one for the whole process, so steps of an earlier test are cleared before
    // the new task is built. The add-on comes last, when there is a task for its actions to work
    // on.
    TaskDataTest()
    {
        vtl::task::Init();
        vtl::CommandManager::inst()->clear();
        task = s.buildTask();
        addon = std::make_unique<plugin::taskdata::TaskDataAddon>();
        addon->extensionsInitialized();
    }
    // Runs before the members are destroyed, so the commands on the stack go while the station and
    // the add-on still exist.
    ~TaskDataTest() override { vtl::CommandManager::inst()->clear(); }

    // The action's new work-object id; 0 when it failed (failure has the text).
    unsigned createWobj(const std::string& name, const vtl::rob::WObjData& value, unsigned anchor = 0)
    {
        failure.clear();
        // Connected for this one call, so that failures of other actions don't overwrite the text.
        auto connection = QObject::connect(vtl::ActionManager::inst(), &vtl::ActionManager::actionFailed,
                                           [this](const QString&, const QString& text) { failure = text; });
        // The action reads its arguments by position: task, anchor, name, value.
        const QVariant id = vtl::ActionManager::inst()->invokeAction(
            QStringLiteral("createWobjdata"),
            {task->getId(), anchor, QString::fromStdString(name), QVariant::fromValue(value)});
        QObject::disconnect(connection);
        return id.isValid() ? id.toUInt() : 0;
    }

    // False when the handler refused; failure has the text.
    bool deleteObject(sdf::ObjectType type, unsigned id)
    {
        failure.clear();
        auto connection = QObject::connect(vtl::ActionManager::inst(), &vtl::ActionManager::actionFailed,
                                           [this](const QString&, const QString& text) { failure = text; });
        // The handler is picked by the object type, so the type has to match the id.
        const bool done = vtl::ActionManager::inst()->invokeDeleteObjectCommand(int(type), id);
        QObject::disconnect(connection);
        return done;
    }

    // A MoveL to a new target in a new path, with these items (0: the
    // task's built-in ones), so that they are in use.
    vtl::task::MoveInst* addMove(unsigned wobj = 0, unsigned tool = 0, unsigned speed = 0)
    {
        // Each call uses up an id. The number in the target's name therefore differs from the
        // target's own id, but the name is still unique.
        auto next = [] { return sdf::SdfManager::GenerateNextId(); };
        auto* path = vtl::task::Path::Build(task, next(), 0);
        const unsigned target = vtl::task::RobTargetDataItem::Build(task, next(), {}, "Target_" + std::to_string(next()))->getId();
        tasktest::ArgList args{{"topoint", target},
                               {"speed", speed ? speed : task->getSpeedId("v100")},
                               {"zone", tasktest::itemNamed<vtl::task::DataItem>(*task, "z10")->getId()},
                               {"tool", tool ? tool : task->getTool0()->getId()},
                               {"wobj", wobj ? wobj : task->getWobj0()->getId()}};
        auto element = tasktest::detached(tasktest::appendInstruction(path->getElement(), next(), "MoveL", args));
        return dynamic_cast<vtl::task::MoveInst*>(path->createInstruction(0, element));
    }

    // Gives null for an id that is gone, for example after a delete or an undone creation, so
    // tests can check for absence.
    vtl::task::WObjDataItem* wobj(unsigned id) const
    {
        return sdf::SdfManager::Exists(id) ? sdf::SdfManager::Get<vtl::task::WObjDataItem>(id) : nullptr;
    }

    // Declared before the add-on, so it is destroyed after it.
    tasktest::Station s;
    vtl::task::Task* task = nullptr;
    std::unique_ptr<plugin::taskdata::TaskDataAddon> addon;
    QString failure;
};

} // namespace taskdatatest
