#pragma once

#include <QAbstractListModel>
#include <QList>

namespace vtl::gui {

// The station's robot tasks as a flat list for QML: name, id and the robot
// each belongs to. Fills itself from the object registry and follows the
// broker's task events.
class TaskListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { IdRole = 257, ManipulatorIdRole = 258, ManipulatorNameRole = 259 };

    explicit TaskListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // 0 for task id 0; "Unknown task id" (logged, -1) for an id the list
    // does not hold.
    Q_INVOKABLE int getTaskIndex(unsigned int taskId) const;

private:
    void onTaskAdded(uint taskId);
    void onTaskRemoved(uint taskId);

    QList<unsigned int> taskIds;
};

} // namespace vtl::gui
