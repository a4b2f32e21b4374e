#pragma once
// A robot task with its default speed and zone data for the instruction
// pickers' tests, reached in QML as `tasks`.
#include "task/PathTestSupport.h"

#include "broker/SignalBrokerPrivate.h"

#include <QObject>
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

    // Ends the task while nothing of QML uses it any more.
    void release() { fixture.reset(); }

private:
    std::unique_ptr<tasktest::TaskWithItems> fixture;
};

} // namespace moduletest
