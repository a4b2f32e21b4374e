#pragma once

#include <QColor>
#include <QObject>

namespace plugin::process {

class PathEditorModel;

// Draws the traced robot's tool centre point as a line of coloured points
// in the 3D view while the path editor plays.
class TcpTraceModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint robotId READ robotId WRITE setRobotId NOTIFY robotIdChanged)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QColor baseColor READ baseColor WRITE setBaseColor NOTIFY baseColorChanged)

public:
    TcpTraceModel(PathEditorModel* editor, QObject* parent = nullptr);

    uint robotId() const { return robot; }
    void setRobotId(uint id);
    bool isEnabled() const { return enabled; }
    void setEnabled(bool on);
    QColor baseColor() const { return color; }
    void setBaseColor(const QColor& value);
    unsigned toolId() const { return tool; }

    Q_INVOKABLE void clearTcpTrace();

signals:
    void robotIdChanged();
    void enabledChanged();
    void baseColorChanged();

private:
    void updateToolId();
    void onJointValueChanged(unsigned mechanismId);

    bool enabled = false;
    QColor color = Qt::white;
    unsigned robot = 0;
    unsigned tool = 0;
    PathEditorModel* editor = nullptr;
};

}  // namespace plugin::process
