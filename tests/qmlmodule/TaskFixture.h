#pragma once
// A robot task with its default speed and zone data for the instruction
// pickers' tests, or a station of several bare tasks for the task selector's,
// reached in QML as `tasks`.
#include "task/PathTestSupport.h"

#include "broker/SignalBrokerPrivate.h"
#include "task/Manager.h"
#include "task/Task.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

namespace moduletest {

class TaskFixture : public QObject {
    Q_OBJECT
public:
    // Replaces the task of the test before: {taskId, speeds, zones}, each list
    // of {id, name} in the task's order.
    Q_INVOKABLE QVariantMap build()
    {
        fixture.reset();
        station.reset();
        fixture = std::make_unique<tasktest::TaskWithItems>();
        const vtl::task::Task& task = *fixture->task;
        QVariantList speeds;
        QVariantList zones;
        for (const vtl::task::DataItem* item : task.getDataItems()) {
            const QVariantMap entry{{QStringLiteral("id"), item->getId()},
                                    {QStringLiteral("name"), QString::fromStdString(item->getName())}};
            if (dynamic_cast<const vtl::task::SpeedDataItem*>(item))
                speeds.append(entry);
            else if (dynamic_cast<const vtl::task::ZoneDataItem*>(item))
                zones.append(entry);
        }
        return {{QStringLiteral("taskId"), task.getId()},
                {QStringLiteral("speeds"), speeds},
                {QStringLiteral("zones"), zones}};
    }

    // Removes a data item from the task; a speed is announced as the editor
    // announces it, so speed lists rebuild by themselves.
    Q_INVOKABLE void removeItem(unsigned id)
    {
        const bool speed = sdf::SdfManager::Get<vtl::task::SpeedDataItem>(id) != nullptr;
        const unsigned taskId = fixture->task->getId();
        vtl::task::DataItem::Remove(id);
        if (speed)
            emit vtl::broker::SignalBrokerPrivate::inst()->speeddataRemoved(id, taskId);
    }

    // Replaces what the test before built with a station holding one task
    // per name, in id order; returns their ids.
    Q_INVOKABLE QVariantList buildStation(const QStringList& names)
    {
        fixture.reset();
        station.reset();
        station = std::make_unique<tasktest::Station>();
        QVariantList ids;
        for (const QString& name : names)
            ids.append(buildTask(name, sdf::SdfManager::GenerateNextId()));
        return ids;
    }

    // An id no object holds yet, lower than the ids drawn after it.
    Q_INVOKABLE unsigned reserveId() const { return sdf::SdfManager::GenerateNextId(); }

    // Adds a task to the station (under `id`, a new one for 0) and announces
    // it as the station does.
    Q_INVOKABLE unsigned addTask(const QString& name, unsigned id = 0)
    {
        const unsigned taskId = buildTask(name, id ? id : sdf::SdfManager::GenerateNextId());
        emit vtl::broker::SignalBrokerPrivate::inst()->taskAdded(taskId, 0);
        return taskId;
    }

    // Removes a task of the station and announces it as the station does.
    Q_INVOKABLE void removeTask(unsigned id)
    {
        vtl::task::Remove(id);
        emit vtl::broker::SignalBrokerPrivate::inst()->taskRemoved(id, 0);
    }

    // Ends the tasks while nothing of QML uses them any more.
    void release()
    {
        fixture.reset();
        station.reset();
    }

private:
    // A task without a robot object: the lists show its name and id only.
    unsigned buildTask(const QString& name, unsigned id)
    {
        station->own(id);
        return vtl::task::Task::Build(id, name.toStdString(), nullptr, station->wrist, station->controllerId)->getId();
    }

    std::unique_ptr<tasktest::TaskWithItems> fixture;
    std::unique_ptr<tasktest::Station> station;
};

} // namespace moduletest
