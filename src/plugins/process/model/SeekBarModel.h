#pragma once

#include <QList>
#include <QObject>

#include <cstdint>

namespace vtl {
class ControllerInterface;
}

namespace plugin::process {

class PathEditorModel;

// The path editor's time line: the planned segments' start times, the time
// played so far and the segment being played.
class SeekBarModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint64 totalTime READ totalTime NOTIFY planChanged)
    Q_PROPERTY(QList<qint64> timePoints READ timePoints NOTIFY planChanged)
    Q_PROPERTY(qint64 timeStep READ timeStep NOTIFY planChanged)
    Q_PROPERTY(bool atEnd READ atEnd NOTIFY currentTimeChanged)
    Q_PROPERTY(bool atBeginning READ atBeginning NOTIFY currentTimeChanged)
    Q_PROPERTY(uint currentTarget READ currentTarget NOTIFY currentTargetChanged)

public:
    // The parent must be the path editor model.
    explicit SeekBarModel(QObject* parent = nullptr);

    qint64 totalTime() const { return points.isEmpty() ? 0 : points.back(); }
    QList<qint64> timePoints() const { return points; }
    qint64 timeStep() const;
    bool atEnd() const { return !points.isEmpty() && currentTime == points.back(); }
    bool atBeginning() const { return !points.isEmpty() && currentTime == 0; }
    uint currentTarget() const { return target; }
    qint64 getCurrentTime() const { return currentTime; }

    // Moves the robot to that moment of the plan, clamped to the plan.
    Q_INVOKABLE bool seekToTime(qint64 time);

signals:
    void planChanged();
    void currentTimeChanged(qint64 currTime);
    void currentTargetChanged();

private:
    void onPlannedChanged(bool planned);
    void onMotionTimeChanged(unsigned index, qint64 time);
    void setTarget(unsigned value);
    // The table's task's controller; null without one.
    vtl::ControllerInterface* controller(unsigned& taskId) const;

    QList<qint64> points;
    qint64 currentTime = 0;
    unsigned target = 0;
    PathEditorModel* editor = nullptr;
};

}  // namespace plugin::process
