#pragma once

#include "qmlgui/model/TaskDataListModel.h"

#include <QStringList>

#include <string>

namespace vtl::gui {

// The speed data items of one task for QML pickers: the name (or its display
// text from the standard speed table) and the id. Rebuilt whenever the task
// is set and when the broker reports speed data added to or removed from it.
class SpeeddataModel : public TaskDataListModel
{
    Q_OBJECT
    Q_PROPERTY(unsigned int taskId READ getTaskId WRITE setTaskId NOTIFY taskIdChanged)
public:
    explicit SpeeddataModel(QObject* parent = nullptr);
    ~SpeeddataModel() override = default;

    unsigned int getTaskId() const { return taskId; }
    // Every write rebuilds, also of the same task: pickers use it to refresh.
    void setTaskId(unsigned int id);

    Q_INVOKABLE int indexOf(unsigned int speedId) const { return int(ids.indexOf(speedId)); }

    // The 25 standard speed names, in the order SetSpeedDisplays takes texts.
    static const QStringList& StandardSpeedNames();
    // The display text given to a standard name; the name itself otherwise.
    static QString GetSpeedDisplay(const std::string& name);
    // Exactly 25 texts replace the table; any other count changes nothing.
    static void SetSpeedDisplays(QStringList displays);

signals:
    void taskIdChanged();

private slots:
    void onSpeedDataChanged(unsigned int itemId, unsigned int taskId);

protected:
    QString displayName(const std::string& name) const override { return GetSpeedDisplay(name); }

private:
    void resetModel() { resetTo<task::SpeedDataItem>("SpeeddataModel"); }
};

} // namespace vtl::gui
