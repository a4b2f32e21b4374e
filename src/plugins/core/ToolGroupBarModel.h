#pragma once

#include <QObject>

namespace plugin::core {

// The state of the tool-group bars that the plug-ins' bars read:
// `simpleMode` shows the tools by their icons alone.
class ToolGroupBarModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool simpleMode READ simpleMode WRITE setSimpleMode NOTIFY simpleModeChanged)
public:
    using QObject::QObject;

    bool simpleMode() const { return m_simpleMode; }
    void setSimpleMode(bool simple)
    {
        if (simple == m_simpleMode)
            return;
        m_simpleMode = simple;
        emit simpleModeChanged();
    }

signals:
    void simpleModeChanged();

private:
    bool m_simpleMode = false;
};

}  // namespace plugin::core
