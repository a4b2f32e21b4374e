#pragma once

#include "rob/Color.h"

#include <QColor>
#include <QObject>

#include <functional>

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
    // One point as a joint change asks for it: the tool and the colour as they
    // were when the change arrived.
    struct Point
    {
        unsigned toolId = 0;
        vtl::rob::ColorTemplate<float> color;
    };
    using PointSink = std::function<void(const Point&)>;

    TcpTraceModel(PathEditorModel* editor, QObject* parent = nullptr);

    uint robotId() const { return robot; }
    void setRobotId(uint id);
    bool isEnabled() const { return enabled; }
    void setEnabled(bool on);
    QColor baseColor() const { return color; }
    void setBaseColor(const QColor& value);
    unsigned toolId() const { return tool; }

    Q_INVOKABLE void clearTcpTrace();
    // Replaces the scene's render task as the points' destination (tests
    // record); null restores it.
    void setPointSink(PointSink sink) { pointSink = std::move(sink); }
    // Queues the point on the scene's render thread; the task holds only the
    // point's values.
    static void QueuePoint(const Point& point);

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
    PointSink pointSink;
};

}  // namespace plugin::process
