/*
 * Turns the planned segments' durations into running start times and keeps the play position on
 * that line. A plan change rebuilds the points and resets the position; motion reports, counted
 * from a segment's start, are then added to that segment's point. Seeking goes the other way, from
 * a plan time to a segment and an offset, and leaves the position to the next motion report. The
 * controller is looked up for each call, not kept.
 */
#include "plugins/process/model/SeekBarModel.h"

#include "plugins/process/ReportFailure.h"
#include "plugins/process/model/PathEditorModel.h"
#include "plugins/process/model/PathTableModel.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "controller/ControllerInterface.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "task/Task.h"

#include <algorithm>
#include <exception>

namespace plugin::process {

SeekBarModel::SeekBarModel(QObject* parent) : QObject(parent), editor(qobject_cast<PathEditorModel*>(parent))
{
    // With any other parent the cast gives null, the task id stays 0 and no plan signal arrives.
    if (editor)
        connect(editor, &PathEditorModel::plannedChanged, this, &SeekBarModel::onPlannedChanged);
    connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::motionTimeChanged, this,
            &SeekBarModel::onMotionTimeChanged);
}

vtl::ControllerInterface* SeekBarModel::controller(unsigned& taskId) const
{
    taskId = editor ? editor->tableModel()->getTaskId() : 0;
    return PathEditorModel::ControllerOf(taskId);
}

qint64 SeekBarModel::timeStep() const
{
    unsigned taskId = 0;
    vtl::ControllerInterface* control = controller(taskId);
    return control ? control->getTimeStep(taskId) : 0;
}

void SeekBarModel::setTarget(unsigned value)
{
    if (target == value)
        return;
    target = value;
    emit currentTargetChanged();
}

// Durations of 2 and 3 give the points 0, 2, 5: one more point than segments, the last being the
// total. Without a plan or a controller the list stays empty, which is how the other methods
// recognise that there is nothing to play.
void SeekBarModel::onPlannedChanged(bool planned)
{
    points.clear();
    unsigned taskId = 0;
    vtl::ControllerInterface* control = planned ? controller(taskId) : nullptr;
    if (control) {
        try {
            qint64 sum = 0;
            points.append(0);
            for (const std::int64_t duration : control->getPlannedTime(taskId)) {
                sum += duration;
                points.append(sum);
            }
        } catch (const std::exception& error) {
            // Drops the points summed before the failure, so that a partial plan never shows.
            points.clear();
            ReportFailure(QStringLiteral("getPlannedTime: %1").arg(QString::fromUtf8(error.what())));
        }
    }
    currentTime = 0;
    setTarget(planned ? 1 : 0);
    emit planChanged();
    // atBeginning and atEnd notify with the time: the buttons bound to them
    // must see the new plan's start, not where the last playback ended.
    emit currentTimeChanged(currentTime);
}

void SeekBarModel::onMotionTimeChanged(unsigned index, qint64 time)
{
    // A report that arrives after the plan was dropped has no time point.
    if (index >= unsigned(points.size()))
        return;
    currentTime = points[index] + time;
    setTarget(index + 1);
    emit currentTimeChanged(currentTime);
    vtl::broker::SignalBroker::simulationTimeChanged(double(currentTime) / 1e9);
}

// With the points 0, 2, 5 a time of 3 finds the 5 and becomes segment 1, offset 1. A time of
// exactly 2 finds the 2 itself and becomes the end of segment 0, offset 2, not the start of
// segment 1. Only time 0 finds the first point, which has no predecessor and needs its own call.
bool SeekBarModel::seekToTime(qint64 time)
{
    if (points.isEmpty())
        return false;
    time = std::clamp<qint64>(time, 0, totalTime());
    unsigned taskId = 0;
    vtl::ControllerInterface* control = controller(taskId);
    if (!control)
        return false;
    const auto found = std::lower_bound(points.begin(), points.end(), time);
    vtl::simulation::Simulation::inst()->setSteppingStatus();
    try {
        if (found == points.begin())
            return control->jumpToPathBegin(taskId);
        const auto before = found - 1;
        return control->jumpTo(taskId, unsigned(before - points.begin()), time - *before);
    } catch (const std::exception& error) {
        ReportFailure(QStringLiteral("seekToTime: %1").arg(QString::fromUtf8(error.what())));
        return false;
    }
}

}  // namespace plugin::process

#include "moc_SeekBarModel.cpp"
