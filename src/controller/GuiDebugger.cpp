#include "controller/GuiDebugger.h"

#include "controller/TaskOwner.h"
#include "controller/UlvarTaskManager.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/vmcore/Executor.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vtl::controller {

using ulvar::DebugStatus;

GuiDebugger::GuiDebugger(TaskOwner& owner, UlvarTaskManager& manager, void* value)
    : ulvar::Debugger(ulvar::Executor::inst()), controller(owner), taskManager(manager), unused(value)
{
    queue.run();
}

GuiDebugger::~GuiDebugger()
{
    queue.terminate();
    try {
        stopDebugging();
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string("ending the debugger: ") + error.what());
    }
}

ulvar::Task* GuiDebugger::find(unsigned taskId) const
{
    std::lock_guard lock(mutex);
    const auto it = tasks.find(taskId);
    return it == tasks.end() ? nullptr : it->second;
}

ulvar::Task* GuiDebugger::require(unsigned taskId) const
{
    ulvar::Task* task = find(taskId);
    if (!task)
        throw std::logic_error("task " + std::to_string(taskId) + " is not being debugged");
    return task;
}

void GuiDebugger::prepareTasks()
{
    std::map<unsigned, ulvar::Task*> fresh;
    try {
        for (const auto& config : taskManager.taskConfigs()) {
            if (ulvar::Task* task = taskManager.prepareTask(config.taskId, config.name, config.entry)) {
                task->setSnapshotFile(taskManager.snapshotPath(config.taskId));
                fresh[config.taskId] = task;
            }
        }
    } catch (...) {
        for (const auto& [id, task] : fresh)
            getExecutor()->removeTask(task);
        throw;
    }
    std::map<unsigned, std::vector<Location>> places;
    {
        std::lock_guard lock(mutex);
        tasks = fresh;
        places = kept;
    }
    for (const auto& [taskId, list] : places) {
        const auto it = fresh.find(taskId);
        if (it == fresh.end())
            continue;
        for (const Location& place : list) {
            if (!ulvar::Debugger::addBreakpoint(it->second, place.file, place.line, true, 0, {}, {}))
                vtl::broker::SignalBroker::reportBreakpointInvalid(controller.controllerId(), place.file, place.line);
        }
    }
}

void GuiDebugger::debugRun(unsigned taskId)
{
    // A run that is still halted ends first: one run per reset.
    stopDebugging();
    prepareTasks();
    runCommand(&ulvar::Debugger::run, taskId);
}

void GuiDebugger::debugStepOver(unsigned taskId) { runCommand(&ulvar::Debugger::stepOver, taskId); }
void GuiDebugger::debugStepIn(unsigned taskId) { runCommand(&ulvar::Debugger::stepIn, taskId); }
void GuiDebugger::debugStepOut(unsigned taskId) { runCommand(&ulvar::Debugger::stepOut, taskId); }
void GuiDebugger::debugBackward(unsigned taskId) { runCommand(&ulvar::Debugger::debugBackward, taskId); }
void GuiDebugger::debugForward(unsigned taskId) { runCommand(&ulvar::Debugger::debugForward, taskId); }

void GuiDebugger::debugContinue(unsigned taskId)
{
    if (getStatus() != DebugStatus::Halted)
        return;
    queue.addTask([this, taskId] { runCommand(&ulvar::Debugger::debugContinue, taskId); });
}

void GuiDebugger::debugStop()
{
    queue.addTask([this] { stopDebugging(); });
}

void GuiDebugger::stopTasks()
{
    std::lock_guard lock(mutex);
    for (const auto& [id, task] : tasks)
        getExecutor()->stopTask(task);
}

void GuiDebugger::runCommand(Command command, unsigned taskId)
{
    ulvar::Task* task = require(taskId);
    handle((this->*command)(task), task);
}

void GuiDebugger::handle(DebugStatus status, ulvar::Task* task)
{
    switch (status) {
    case DebugStatus::Finished:
    case DebugStatus::Failed:
        stopDebugging();
        return;
    case DebugStatus::Halted:
        return;
    case DebugStatus::WatchHit:
        (void)getHitWatchpoint(task);
        return;
    // Stepping backward answers whether it could; the tasks stay halted either way.
    case DebugStatus::BackwardReady:
    case DebugStatus::BackwardBlocked:
        return;
    default:
        throw std::logic_error("the debugger answered a command with status " + std::to_string(int(status)));
    }
}

void GuiDebugger::stopDebugging()
{
    std::map<unsigned, ulvar::Task*> ended;
    {
        std::lock_guard lock(mutex);
        ended.swap(tasks);
    }
    // The debug threads end before their tasks go; only this bridge's tasks
    // leave the executor, which other controllers share.
    reset();
    for (const auto& [id, task] : ended)
        getExecutor()->removeTask(task);
}

bool GuiDebugger::isDebugging() const
{
    std::lock_guard lock(mutex);
    return !tasks.empty() && isInDebugging(nullptr);
}

bool GuiDebugger::setProgramPointer(unsigned taskId, const std::filesystem::path& file, unsigned line)
{
    bool prepared = false;
    {
        std::lock_guard lock(mutex);
        prepared = tasks.count(taskId) != 0;
    }
    if (!prepared) {
        stopDebugging();
        prepareTasks();
    }
    return ulvar::Debugger::setProgramPointer(require(taskId), file, line);
}

void GuiDebugger::setMotionPointer(unsigned taskId, const std::filesystem::path& file, unsigned line)
{
    ulvar::Debugger::setMotionPointer(require(taskId), file, line);
    vtl::broker::SignalBroker::motionPointerChanged(controller.controllerId(), taskId, file, line);
}

bool GuiDebugger::addBreakpoint(unsigned taskId, const std::filesystem::path& file, unsigned line)
{
    ulvar::Task* task = nullptr;
    {
        std::lock_guard lock(mutex);
        auto& list = kept[taskId];
        if (std::find(list.begin(), list.end(), Location{file, line}) != list.end())
            return true;
        const auto it = tasks.find(taskId);
        task = it == tasks.end() ? nullptr : it->second;
    }
    if (task && !ulvar::Debugger::addBreakpoint(task, file, line, true, 0, {}, {})) {
        vtl::broker::SignalBroker::reportBreakpointInvalid(controller.controllerId(), file, line);
        return false;
    }
    std::lock_guard lock(mutex);
    kept[taskId].push_back(Location{file, line});
    return true;
}

void GuiDebugger::deleteBreakpoint(unsigned taskId, const std::filesystem::path& file, unsigned line)
{
    ulvar::Task* task = nullptr;
    {
        std::lock_guard lock(mutex);
        auto& list = kept[taskId];
        list.erase(std::remove(list.begin(), list.end(), Location{file, line}), list.end());
        const auto it = tasks.find(taskId);
        task = it == tasks.end() ? nullptr : it->second;
    }
    if (task && isInDebugging(nullptr))
        ulvar::Debugger::deleteBreakpoint(task, file, line);
}

void GuiDebugger::deleteWatchpoint(unsigned taskId, const std::filesystem::path& file, unsigned line,
                                   std::string_view expression)
{
    ulvar::Task* task = find(taskId);
    if (task && isInDebugging(nullptr))
        ulvar::Debugger::deleteWatchpoint(task, file, line, expression);
}

void GuiDebugger::removeBreakpoints(unsigned taskId)
{
    ulvar::Task* task = nullptr;
    {
        std::lock_guard lock(mutex);
        kept.erase(taskId);
        const auto it = tasks.find(taskId);
        task = it == tasks.end() ? nullptr : it->second;
    }
    if (task && isInDebugging(nullptr))
        ulvar::Debugger::removeBreakpoints(task);
}

void GuiDebugger::clearBreakpoints()
{
    {
        std::lock_guard lock(mutex);
        kept.clear();
    }
    if (isInDebugging(nullptr))
        ulvar::Debugger::clearBreakpoints();
}

void GuiDebugger::clearWatchpoints()
{
    if (isInDebugging(nullptr))
        ulvar::Debugger::clearWatchpoints();
}

std::vector<GuiDebugger::Location> GuiDebugger::breakpoints(unsigned taskId) const
{
    std::lock_guard lock(mutex);
    const auto it = kept.find(taskId);
    return it == kept.end() ? std::vector<Location>{} : it->second;
}

std::optional<ulvar::BreakpointHit> GuiDebugger::getHitBreakpoint(unsigned taskId) const
{
    ulvar::Task* task = find(taskId);
    if (!task)
        return std::nullopt;
    return ulvar::Debugger::getHitBreakpoint(task);
}

ulvar::CallStack GuiDebugger::getCallStack(unsigned taskId) const
{
    ulvar::Task* task = find(taskId);
    if (!task)
        return {};
    return ulvar::Debugger::getCallStack(task);
}

ulvar::FrameVarView GuiDebugger::getFrameVarView(unsigned taskId, unsigned frame) const
{
    return ulvar::Debugger::getFrameVarView(require(taskId), frame);
}

bool GuiDebugger::hasDebuggee(unsigned taskId) const
{
    require(taskId);
    return true;
}

std::optional<GuiDebugger::Location> GuiDebugger::haltedAt(unsigned taskId) const
{
    ulvar::Task* task = find(taskId);
    if (!task)
        return std::nullopt;
    if (getStatus() != DebugStatus::Halted && getStatus() != DebugStatus::WatchHit &&
        getStatus() != DebugStatus::BackwardReady && getStatus() != DebugStatus::BackwardBlocked)
        return std::nullopt;
    const unsigned line = getCurrentLineNum(task);
    if (line == 0)
        return std::nullopt;
    return Location{std::filesystem::path(std::string(getCurrentSourceFile(task))), line};
}

bool GuiDebugger::reloadTask(unsigned taskId, const std::function<bool()>& then)
{
    ulvar::Task* task = require(taskId);
    ulvar::Task* reloaded = task;
    if (debugReload(&reloaded, {}, {}, false, std::nullopt) != ulvar::ReloadResult::Reloaded) {
        stopDebugging();
    } else if (reloaded != task) {
        std::lock_guard lock(mutex);
        tasks[taskId] = reloaded;
    }
    return then ? then() : false;
}

} // namespace vtl::controller
