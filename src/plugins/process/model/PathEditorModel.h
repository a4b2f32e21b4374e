#pragma once

#include "plugins/process/model/PathTableModel.h"

#include <QList>
#include <QObject>

#include <functional>
#include <mutex>
#include <vector>

namespace vtl {
class ControllerInterface;
}
namespace vtl::rob {
struct Move;
}
namespace vtl::task {
class Instruction;
class Task;
}

namespace plugin::process {

class SeekBarModel;

// The "Path Editor" panel's controller: plans the move instructions of the
// shown paths on the task's robot controller and plays the plan back. Its
// status is guarded by its own lock; the controller is always called after
// the lock is released.
class PathEditorModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Status status READ getStatus WRITE writeStatus NOTIFY statusChanged)
    Q_PROPERTY(bool inMotion READ inMotion NOTIFY statusChanged)
    Q_PROPERTY(bool planned READ isPlanned NOTIFY plannedChanged)
    Q_PROPERTY(plugin::process::PathTableModel* tableModel READ tableModel NOTIFY tableModelChanged)
    Q_PROPERTY(QObject* seekBarModel READ seekBarObject CONSTANT)
    Q_PROPERTY(uint runningInstruction READ runningInstruction NOTIFY runningInstructionChanged)
    Q_PROPERTY(double speedFactor READ speedFactor WRITE setSpeedFactor NOTIFY speedFactorChanged)

public:
    enum class Status { Error = 0, InMotion = 1, InMotionToTarget = 2, Paused = 3 };
    Q_ENUM(Status)

    explicit PathEditorModel(QObject* parent = nullptr);
    ~PathEditorModel() override;

    Status getStatus() const;
    // Sets the status under the lock, with the playback flag and the broker's
    // start or end of path-editor simulation.
    void setStatus(Status status);
    // The property's write: stores a different value and notifies, nothing
    // more; playing goes through the play operations.
    void writeStatus(Status status);
    bool inMotion() const;
    bool isPlanned() const { return planned; }
    PathTableModel* tableModel() const { return table; }
    SeekBarModel* seekBar() const { return seekBarModel; }
    QObject* seekBarObject() const;
    uint runningInstruction() const { return running; }
    double speedFactor() const { return speed; }
    void setSpeedFactor(double factor);
    const QList<unsigned>& plannedInstructionIds() const { return plannedIds; }
    // The task's controller; null for no task or a task without one.
    static vtl::ControllerInterface* ControllerOf(unsigned taskId);
    // The controller of the task of the last plan; null without one.
    vtl::ControllerInterface* controller() const;
    unsigned currentTaskId() const;

    // The station closes: nothing of it stays listed or planned; the chosen
    // columns and the speed stay.
    void forgetStation();

    Q_INVOKABLE void calculate();
    Q_INVOKABLE void playForward();
    Q_INVOKABLE void playBackward();
    Q_INVOKABLE void playForwardToTarget();
    Q_INVOKABLE void playBackwardToTarget();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void stepForward();
    Q_INVOKABLE void stepBackward();
    Q_INVOKABLE void jumpToPathBeginning();
    Q_INVOKABLE void jumpToPathEnd();
    Q_INVOKABLE void jumpToInstruction(unsigned int id);

    // The planner's record for one move instruction; std::logic_error
    // "invalid instruction type" for another kind.
    static vtl::rob::Move* MakeMove(vtl::task::Instruction& instruction);

signals:
    void statusChanged();
    void tableModelChanged();
    void plannedChanged(bool planned);
    void runningInstructionChanged();
    void speedFactorChanged();

private:
    void setStatusLocked(Status status);
    void announceStatus(Status status);
    void play(Status status, void (vtl::ControllerInterface::*call)(unsigned));
    void invalidate();
    // Forgets the plan without asking the controller to let go of it.
    void dropPlan();
    void replanIfShown(const std::vector<unsigned>& pathIds);
    // The target is the to-point or circle point of a planned move.
    bool isPlannedTarget(unsigned targetId) const;
    void onMotionTimeChanged(unsigned index);
    void setRunningInstruction(unsigned id);
    // Runs work; a failure is logged and shown, never passed on to Qt.
    void guarded(const char* what, const std::function<void()>& work);

    mutable std::mutex statusLock;
    Status status = Status::Paused;
    unsigned currentTask = 0;
    PathTableModel* table = nullptr;
    SeekBarModel* seekBarModel = nullptr;
    bool planned = false;
    bool replan = false;
    QList<unsigned> plannedIds;
    unsigned running = 0;
    double speed = 1.0;
};

}  // namespace plugin::process
