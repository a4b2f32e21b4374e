// The controller tree model's debugger commands: they reach the language
// debugger of the task's controller, run on a worker so that the window
// stays responsive while a task runs, and show where the task halted in the
// open program editors.
#include "plugins/controller/model/ControllerModel.h"

#include "plugins/controller/Guarded.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "common/TaskQueue.h"
#include "controller/Controller.h"
#include "controller/GuiDebugger.h"
#include "controller/Manager.h"
#include "controller/UlvarTask.h"
#include "controller/UlvarTaskManager.h"
#include "editor/ScintillaItem.h"
#include "esys/PathText.h"
#include "sdformat/Element.h"

#include <QMetaObject>

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

namespace plugin::controller {

namespace {

using vtl::controller::GuiDebugger;
using DebugEditor = vtl::editor::ScintillaItem;

// The spelling is compared first, so "mod/./a.u" and "mod/a.u" match without asking the disk, even
// when no such file exists. Only paths that still differ go to the file system, which also sees
// through links.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    if (a.lexically_normal() == b.lexically_normal())
        return true;
    std::error_code error;
    // This overload reports through the error code instead of throwing and gives false on an
    // error, so a path that cannot be looked up counts as another file.
    return std::filesystem::equivalent(a, b, error);
}

// The editor paths of the task's open files: a pointer shows in the one
// that holds the file and leaves the others.
template <typename F>
void forTaskEditors(uint taskId, F&& apply)
{
    for (DebugEditor* editor : DebugEditor::GetEditors())
        if (editor->getTaskId() == taskId)
            apply(*editor);
}

} // namespace

void ControllerModel::setDebugTaskId(uint id)
{
    if (debugTask == id)
        return;
    debugTask = id;
    // Both signals go out, because the compiled state is worked out from the task that
    // resolveDebugTask picks, and that may now belong to another controller.
    emit debugTaskIdChanged();
    emit allTasksCompiledChanged();
}

uint ControllerModel::resolveDebugTask() const
{
    // Id 0 stands for no task: a task set by setDebugTaskId wins over the selected controller.
    if (debugTask != 0)
        return debugTask;
    // The loop returns in its first pass, so this takes the first task of the selected controller;
    // an empty list falls through to 0.
    for (vtl::controller::UlvarTask* task : vtl::controller::Manager::inst().getTasks(selectedId))
        return task->getId();
    return 0;
}

GuiDebugger* ControllerModel::debuggerOf(uint taskId) const
{
    if (taskId == 0)
        return nullptr;
    return &vtl::controller::GetControllerFromTask(taskId)->getDebugger();
}

// Looks up the debugger on the caller's thread, then hands the command to the worker. The text in
// what is kept as a bare pointer until the worker gets to it, so callers must pass something that
// lives on, such as a string literal.
void ControllerModel::postDebug(const char* what, uint taskId, std::function<void(GuiDebugger&)> command)
{
    GuiDebugger* debugger = nullptr;
    try {
        debugger = debuggerOf(taskId);
    } catch (const std::exception& error) {
        // A failed lookup is logged and then treated like a missing task, since debugger is still
        // null.
        vtl::AppLogger::inst().error(std::string(what) + ": " + error.what());
    }
    if (!debugger) {
        emit debugFailed(tr("There is no robot task to debug."));
        return;
    }
    // The queue is made with the first command, so endDebugging has to test for it before waiting
    // on it.
    if (!debugQueue) {
        debugQueue = std::make_unique<vtl::common::TaskQueue>("DebugCommands");
        debugQueue->run();
    }
    debuggedTask = taskId;
    // Announced before the command is queued, so that the BreakHit or Stopped which reportHalt
    // sends from the worker comes later and is the status that stands.
    vtl::broker::SignalBroker::debugStatusChanged(Running);
    debugQueue->addTask([this, what, taskId, debugger, command = std::move(command)] {
        QString failure;
        try {
            command(*debugger);
        } catch (const std::exception& error) {
            vtl::AppLogger::inst().error(std::string(what) + ": " + error.what());
            failure = tr("Debugging stopped: %1").arg(QString::fromStdString(error.what()));
            // After a failed command the debugger is stopped and waited for, so that reportHalt
            // reads a settled state. If the stop fails as well, that is only logged and the halt
            // is still reported.
            try {
                debugger->debugStop();
                debugger->waitIdle();
            } catch (const std::exception& stopError) {
                vtl::AppLogger::inst().error(std::string("stopping the debugger: ") + stopError.what());
            }
        }
        // Needed after success and failure alike: without it the status would stay at Running, and
        // the step, continue and run commands would all turn back at their first test.
        reportHalt(taskId, *debugger);
        if (!failure.isEmpty())
            QMetaObject::invokeMethod(this, [this, failure] { emit debugFailed(failure); }, Qt::QueuedConnection);
    });
}

// On the worker: the status goes through the broker, the pointer to the editors.
void ControllerModel::reportHalt(uint taskId, GuiDebugger& debugger)
{
    // The place and state are read now and copied into plain values, because the debugger may have
    // moved on by the time the posted call runs.
    const auto where = debugger.haltedAt(taskId);
    const bool debugging = debugger.isDebugging();
    vtl::broker::SignalBroker::debugStatusChanged(debugging ? BreakHit : Stopped);
    const QString file = where ? vtl::ToQString(where->file) : QString();
    const int line = where ? int(where->line) : 0;
    // Posted to the model's own thread, since the editors, runToCursor and ownConfigs must not be
    // touched from the worker.
    QMetaObject::invokeMethod(
        this,
        [this, taskId, file, line, debugging] {
            Guarded("showing the program pointer", [&] {
                showProgramPointer(taskId, file, line);
                if (runToCursor && (!debugging || (sameFile(vtl::ToPath(file), vtl::ToPath(runToCursor->first)) &&
                                                   line == runToCursor->second))) {
                    // The stop at the cursor was only for this run.
                    const auto [path, at] = *runToCursor;
                    // The path and line were copied above, so they outlive the reset. Clearing
                    // first also means a removal that throws is not tried again at the next halt.
                    runToCursor.reset();
                    vtl::controller::RemoveBreakpoint(taskId, vtl::ToPath(path), at);
                }
                // Clears just the task configs that debugRun added itself; those it found already
                // present leave ownConfigs false and stay.
                if (!debugging && ownConfigs) {
                    ownConfigs = false;
                    if (auto* controller = vtl::controller::GetControllerFromTask(taskId))
                        controller->getTaskManager().clearTaskConfigs();
                }
            });
        },
        Qt::QueuedConnection);
}

void ControllerModel::showProgramPointer(uint taskId, const QString& file, int line)
{
    forTaskEditors(taskId, [&](DebugEditor& editor) {
        const bool here = line > 0 && sameFile(editor.getPath(), vtl::ToPath(file));
        // Editors on other files get 0, so when a halt moves from one file to another the old
        // pointer disappears.
        editor.setProgramPointer(here ? line : 0);
        if (here)
            editor.gotoLine(line);
    });
}

// Marks the line as showProgramPointer does, but leaves the editor's scroll position and cursor
// alone.
void ControllerModel::showMotionPointer(uint taskId, const QString& file, int line)
{
    forTaskEditors(taskId, [&](DebugEditor& editor) {
        const bool here = line > 0 && sameFile(editor.getPath(), vtl::ToPath(file));
        editor.setMotionPointer(here ? line : 0);
    });
}

// Serves as both start and continue: a halted or paused run goes on, a running one is left alone,
// and only a stopped one reaches the checks below.
void ControllerModel::debugRun()
{
    if (status == BreakHit || status == Paused) {
        debugContinue();
        return;
    }
    if (status == Running)
        return;
    Guarded("starting the debugger", [&] {
        const uint taskId = resolveDebugTask();
        if (taskId == 0) {
            emit debugFailed(tr("There is no robot task to debug."));
            return;
        }
        auto* controller = vtl::controller::GetControllerFromTask(taskId);
        // The whole controller has to compile, not just the chosen task, because the run may take
        // in all of its tasks.
        if (!vtl::controller::IsAllTasksCompiled(controller->getId())) {
            emit debugFailed(tr("The controller's tasks do not compile: correct the marked errors first."));
            return;
        }
        // Outside a simulation the run debugs every task of the controller.
        auto& manager = controller->getTaskManager();
        if (!manager.hasTaskConfigs()) {
            // The name main is passed as the default for a task element that gives no entry.
            for (vtl::controller::UlvarTask* task : controller->getTasks())
                manager.addTaskConfig(task->getId(), task->getName(),
                                      task->getElement()->Get<std::string>("entry", std::string("main")));
            ownConfigs = true;
        }
        postDebug("debugging", taskId, [taskId](GuiDebugger& debugger) { debugger.debugRun(taskId); });
    });
}

void ControllerModel::debugContinue()
{
    if (status != BreakHit && status != Paused)
        return;
    // Goes on with debuggedTask, not with the task resolveDebugTask would pick now, so choosing
    // another editor during a halt does not redirect the run. The waitIdle holds the worker until
    // the debugger has come to rest, so that reportHalt reads the new halt.
    postDebug("continuing", debuggedTask, [taskId = debuggedTask](GuiDebugger& debugger) {
        debugger.debugContinue(taskId);
        debugger.waitIdle();
    });
}

void ControllerModel::debugStop()
{
    if (status == Stopped)
        return;
    Guarded("stopping the debugger", [&] { endDebugging(); });
}

// Ends the run from the calling thread and returns when the worker has nothing left to do.
void ControllerModel::endDebugging()
{
    if (debuggedTask == 0)
        return;
    GuiDebugger* debugger = nullptr;
    try {
        debugger = debuggerOf(debuggedTask);
    } catch (const std::exception&) {
        // the controller is gone, and its debugger with it
    }
    if (debugger) {
        // A running task ends at its next statement; a halted run ends at once.
        debugger->stopTasks();
        // The worker must be done with its command before debugStop, or two threads would drive
        // the debugger at once.
        if (debugQueue)
            debugQueue->waitIdle();
        debugger->debugStop();
        debugger->waitIdle();
        reportHalt(debuggedTask, *debugger);
    } else if (debugQueue) {
        debugQueue->waitIdle();
    }
}

void ControllerModel::debugStepOver()
{
    // Stepping needs a task that stands at a statement, so Paused is not enough here, unlike in
    // debugContinue. The other step commands keep the same rule, and each copies the task id so
    // that the worker does not read the member.
    if (status != BreakHit)
        return;
    postDebug("stepping over", debuggedTask, [t = debuggedTask](GuiDebugger& d) { d.debugStepOver(t); });
}

void ControllerModel::debugStepIn()
{
    if (status != BreakHit)
        return;
    postDebug("stepping in", debuggedTask, [t = debuggedTask](GuiDebugger& d) { d.debugStepIn(t); });
}

void ControllerModel::debugStepOut()
{
    if (status != BreakHit)
        return;
    postDebug("stepping out", debuggedTask, [t = debuggedTask](GuiDebugger& d) { d.debugStepOut(t); });
}

void ControllerModel::debugBackward()
{
    if (status != BreakHit)
        return;
    postDebug("stepping backward", debuggedTask, [t = debuggedTask](GuiDebugger& d) { d.debugBackward(t); });
}

void ControllerModel::debugForward()
{
    if (status != BreakHit)
        return;
    postDebug("stepping forward", debuggedTask, [t = debuggedTask](GuiDebugger& d) { d.debugForward(t); });
}

void ControllerModel::debugRunToCursor(const QString& path, int line)
{
    if (status == Running || line < 1)
        return;
    Guarded("running to the cursor", [&] {
        // A stopped debugger has no current task, so one is resolved as debugRun would; otherwise
        // the halted task is the one to go on.
        const uint taskId = status == Stopped ? resolveDebugTask() : debuggedTask;
        if (taskId == 0)
            return;
        // A breakpoint already on the line does the job and is not recorded in runToCursor, so it
        // survives the run.
        if (!breakpointLines(taskId, path).contains(line)) {
            vtl::controller::AddBreakpoint(taskId, vtl::ToPath(path), line, true, 0, {}, {});
            // The list is read back to learn whether the breakpoint was taken; if not, nothing is
            // started.
            if (!breakpointLines(taskId, path).contains(line)) {
                emit debugFailed(tr("Line %1 holds no statement to stop at.").arg(line));
                return;
            }
            runToCursor = std::make_pair(path, line);
        }
        if (status == Stopped)
            debugRun();
        else
            debugContinue();
    });
}

bool ControllerModel::setProgramPointerTo(const QString& path, int line)
{
    // The debugger is called here without the queue, which the BreakHit test allows: the worker is
    // not running the task then.
    if (status != BreakHit || line < 1)
        return false;
    bool moved = false;
    Guarded("setting the program pointer", [&] {
        GuiDebugger* debugger = debuggerOf(debuggedTask);
        if (!debugger)
            return;
        moved = debugger->setProgramPointer(debuggedTask, vtl::ToPath(path), unsigned(line));
        // The editors follow only after the debugger has accepted the line, so the shown pointer
        // does not run ahead of the real one.
        if (moved)
            showProgramPointer(debuggedTask, path, line);
        else
            emit debugFailed(tr("The program pointer cannot move to line %1.").arg(line));
    });
    return moved;
}

// Applies just the difference, so untouched breakpoints keep their settings. With 3 and 7 present
// and 7 and 12 wanted, 3 is removed, 12 is added enabled with hit count 0 and no texts, and 7 is
// left as it is.
void ControllerModel::setFileBreakpoints(uint taskId, const QString& path, const QVariantList& lines)
{
    Guarded("setting breakpoints", [&] {
        const std::filesystem::path file = vtl::ToPath(path);
        const QVariantList present = breakpointLines(taskId, path);
        for (const QVariant& line : present)
            if (!lines.contains(line))
                vtl::controller::RemoveBreakpoint(taskId, file, line.toInt());
        for (const QVariant& line : lines)
            if (!present.contains(line))
                vtl::controller::AddBreakpoint(taskId, file, line.toInt(), true, 0, {}, {});
    });
}

QVariantList ControllerModel::breakpointLines(uint taskId, const QString& path)
{
    QVariantList lines;
    Guarded("listing breakpoints", [&] {
        GuiDebugger* debugger = debuggerOf(taskId);
        if (!debugger)
            return;
        const std::filesystem::path file = vtl::ToPath(path);
        for (const auto& place : debugger->breakpoints(taskId))
            if (sameFile(place.file, file))
                lines.append(int(place.line));
    });
    return lines;
}

// Asks for each task of the given controller, whether or not a run is on. Each entry carries its
// task id, because the lines of all tasks end up in one flat list.
QVariantList ControllerModel::getBreakpoints(uint ctlId)
{
    QVariantList list;
    Guarded("listing breakpoints", [&] {
        for (vtl::controller::UlvarTask* task : vtl::controller::Manager::inst().getTasks(ctlId)) {
            for (const auto& place : vtl::controller::GetControllerFromTask(task->getId())
                                         ->getDebugger()
                                         .breakpoints(task->getId())) {
                list.append(QVariantMap{{QStringLiteral("taskid"), task->getId()},
                                        {QStringLiteral("path"), vtl::ToQString(place.file)},
                                        {QStringLiteral("line"), place.line}});
            }
        }
    });
    return list;
}

} // namespace plugin::controller
