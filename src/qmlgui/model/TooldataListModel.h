#pragma once

#include "qmlgui/model/TaskDataListModel.h"

namespace vtl::gui {

// The tool data items of one task for QML pickers: name and id. Follows the
// broker's tool data notices for that task while it is set.
class TooldataListModel : public TaskDataListModel
{
    Q_OBJECT
    Q_PROPERTY(unsigned int taskId READ getTaskId WRITE setTaskId NOTIFY taskIdChanged)
public:
    explicit TooldataListModel(QObject* parent = nullptr);

    unsigned int getTaskId() const { return taskId; }
    // The same id again changes nothing.
    void setTaskId(unsigned int id);

    Q_INVOKABLE int indexOf(unsigned int tooldataId) const { return int(ids.indexOf(tooldataId)); }

signals:
    void taskIdChanged();

private:
    void onToolDataAdded(unsigned int tooldataId);
    void onToolDataRemoved(unsigned int tooldataId, unsigned int itemTaskId);
};

} // namespace vtl::gui
