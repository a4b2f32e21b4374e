#pragma once

#include "qmlgui/model/SlotGuard.h"

#include "task/DataItem.h"
#include "task/Task.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariant>

namespace vtl::gui {

// The ids of a task's data items of one kind, in the task's order; none for
// 0 or an id that names no task.
template <typename Item>
QList<unsigned int> TaskDataIds(unsigned taskId)
{
    QList<unsigned int> ids;
    if (const task::Task* task = LookupObject<task::Task>(taskId)) {
        for (const task::DataItem* item : task->getDataItems()) {
            if (dynamic_cast<const Item*>(item))
                ids.append(item->getId());
        }
    }
    return ids;
}

// Rows of the data items of one task for QML pickers: the name under
// "display" (null once the item is gone) and the id under "id". Subclasses
// give the task property and decide when the list is rebuilt.
class TaskDataListModel : public QAbstractListModel
{
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    explicit TaskDataListModel(QObject* parent) : QAbstractListModel(parent) {}

    // The shown text of a stored name.
    virtual QString displayName(const std::string& name) const { return QString::fromStdString(name); }
    // Replaces the rows in one reset with the task's items of that kind.
    template <typename Item>
    void resetTo(const char* who)
    {
        beginResetModel();
        ids = Guarded(who, "listing data items", QList<unsigned int>(), [&] { return TaskDataIds<Item>(taskId); });
        endResetModel();
    }

    unsigned int taskId = 0;
    QList<unsigned int> ids;
};

} // namespace vtl::gui
