#pragma once

#include "qmlgui/model/TaskDataListModel.h"

namespace vtl::gui {

// The zone data items of one task for QML pickers: name and id. Read when the
// task is set; zone data have no change events to follow.
class ZonedataModel : public TaskDataListModel
{
    Q_OBJECT
    Q_PROPERTY(unsigned int taskId READ getTaskId WRITE setTaskId NOTIFY taskIdChanged)
public:
    explicit ZonedataModel(QObject* parent = nullptr) : TaskDataListModel(parent) {}

    unsigned int getTaskId() const { return taskId; }
    // Every write rebuilds, also of the same task.
    void setTaskId(unsigned int id);

    Q_INVOKABLE int indexOf(unsigned int zoneId) const { return int(ids.indexOf(zoneId)); }

signals:
    void taskIdChanged();
};

} // namespace vtl::gui
