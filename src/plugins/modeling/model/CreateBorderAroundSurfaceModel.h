#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <cstdint>

namespace plugin::modeling {

// The one model of the border-around-surface pane, made when the plug-in
// loads and published to QML as "createBorderAroundSurfaceModel". It only
// follows the pane's opening and closing; creating changes nothing.
class CreateBorderAroundSurfaceModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString selectedText READ getSelectedText NOTIFY selectedTextChanged)
public:
    static CreateBorderAroundSurfaceModel& Get();

    QString getSelectedText() const { return selectedText; }
    std::uint32_t getSelectedId() const { return selectedId; }
    // How many tree items were selected at the last selection change seen
    // while the pane was open.
    int getSeenSelectionCount() const { return seenSelectionCount; }

    Q_INVOKABLE void paneOpened();
    Q_INVOKABLE void paneClosed();
    Q_INVOKABLE void create();

signals:
    void selectedTextChanged();

private:
    CreateBorderAroundSurfaceModel();
    void onSelectionChanged();

    std::uint32_t selectedId = 0;
    QString selectedText;
    int seenSelectionCount = 0;
    QMetaObject::Connection selectionConnection;
};

}  // namespace plugin::modeling
