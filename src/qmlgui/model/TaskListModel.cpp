#include "qmlgui/model/TaskListModel.h"

#include "qmlgui/model/SlotGuard.h"

#include "broker/SignalBrokerPrivate.h"
#include "layout/Manipulator.h"
#include "sdformat/SdfManager.h"
#include "task/Task.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace vtl::gui {

TaskListModel::TaskListModel(QObject* parent) : QAbstractListModel(parent)
{
    std::vector<unsigned> found;
    sdf::SdfManager::ForEach<task::Task>([&](unsigned id, task::Task*) { found.push_back(id); });
    // The registry is a hash: its order changes from one load to the next,
    // and a list in that order would show the robots' tasks shuffled and
    // preselect a different one each time. Id order is the order the tasks
    // were made in, and the one later tasks are sorted into.
    std::sort(found.begin(), found.end());
    taskIds = QList<unsigned int>(found.begin(), found.end());
    using Broker = broker::SignalBrokerPrivate;
    connect(Broker::inst(), &Broker::taskAdded, this, [this](uint taskId, uint) { onTaskAdded(taskId); });
    connect(Broker::inst(), &Broker::taskRemoved, this, [this](uint taskId, uint) { onTaskRemoved(taskId); });
}

int TaskListModel::rowCount(const QModelIndex&) const
{
    return int(taskIds.size());
}

QVariant TaskListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= taskIds.size())
        return {};
    const unsigned id = taskIds.at(index.row());
    // A task already gone, or one without a robot, shows what is left.
    const auto* task = sdf::SdfManager::ExistsAs<task::Task>(id) ? sdf::SdfManager::Get<task::Task>(id) : nullptr;
    const layout::Manipulator* robot = task ? task->getManipulator() : nullptr;
    switch (role) {
    case Qt::DisplayRole:
        return task ? QString::fromStdString(task->getName()) : QString();
    case IdRole:
        return id;
    case ManipulatorIdRole:
        return robot ? task->getManipulatorId() : 0u;
    case ManipulatorNameRole:
        return robot ? QString::fromStdString(robot->getName()) : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> TaskListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(IdRole, "id");
    names.insert(ManipulatorIdRole, "manipulatorId");
    names.insert(ManipulatorNameRole, "manipulatorName");
    return names;
}

int TaskListModel::getTaskIndex(unsigned int taskId) const
{
    if (taskId == 0)
        return 0;
    // QML calls this: an unknown id is logged and answered with no row.
    return Guarded("Task list", "finding a task's row", -1, [&] {
        const qsizetype row = taskIds.indexOf(taskId);
        if (row < 0)
            throw std::logic_error("Unknown task id");
        return int(row);
    });
}

void TaskListModel::onTaskAdded(uint taskId)
{
    const auto at = std::find_if(taskIds.begin(), taskIds.end(), [taskId](unsigned id) { return id > taskId; });
    const int row = int(at - taskIds.begin());
    beginInsertRows(QModelIndex(), row, row);
    taskIds.insert(row, taskId);
    endInsertRows();
}

void TaskListModel::onTaskRemoved(uint taskId)
{
    const int row = int(taskIds.indexOf(taskId));
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    taskIds.removeAt(row);
    endRemoveRows();
}

} // namespace vtl::gui

#include "moc_TaskListModel.cpp"
