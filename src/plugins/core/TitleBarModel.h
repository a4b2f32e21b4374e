#pragma once

#include <QObject>

namespace plugin::core {

// The title bar's state that panes set: `holdSaved` makes saving and
// autosaving wait (while a pane holds the station in a state not to be
// stored, such as a mechanism taken apart for editing).
class TitleBarModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool holdSaved READ holdSaved WRITE setHoldSaved NOTIFY holdSavedChanged)
public:
    using QObject::QObject;

    bool holdSaved() const { return m_holdSaved; }
    void setHoldSaved(bool hold)
    {
        if (hold == m_holdSaved)
            return;
        m_holdSaved = hold;
        emit holdSavedChanged(hold);
    }

signals:
    void holdSavedChanged(bool hold);

private:
    bool m_holdSaved = false;
};

}  // namespace plugin::core
