#pragma once

#include "common/TaskQueue.h"

#include "ulvar/lib/debug/Debugger.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace vtl::controller {

class TaskOwner;
class UlvarTaskManager;

// The language debugger for one controller's tasks, addressed by task id.
// A run prepares a language task for every configuration of the controller's
// run manager and keeps them, by id, until debugging stops. Commands block
// their caller until the tasks halt or end, except continue and stop, which
// run on the bridge's own queue "GuiDebugger".
//
// Breakpoints are kept here by task, file and line, so that they can be set
// before any task exists: each run places them in its fresh tasks.
class GuiDebugger : public ulvar::Debugger {
public:
    struct Location {
        std::filesystem::path file;
        unsigned line = 0;
        bool operator==(const Location&) const = default;
    };

    GuiDebugger(TaskOwner& controller, UlvarTaskManager& taskManager, void* unused = nullptr);
    ~GuiDebugger() override;

    // The tasks named by the commands must be among the debugged tasks; a
    // std::logic_error says so otherwise.
    void debugRun(unsigned taskId);
    void debugStepOver(unsigned taskId);
    void debugStepIn(unsigned taskId);
    void debugStepOut(unsigned taskId);
    void debugBackward(unsigned taskId);
    void debugForward(unsigned taskId);
    // Posted, and only while the debugger is halted.
    void debugContinue(unsigned taskId);
    void debugStop();
    // Asks the debugged tasks to stop; a command that runs them then returns.
    void stopTasks();
    // Blocks until the queued continue and stop jobs are done (not from the queue).
    void waitIdle() { queue.waitIdle(); }

    bool setProgramPointer(unsigned taskId, const std::filesystem::path& file, unsigned line);
    void setMotionPointer(unsigned taskId, const std::filesystem::path& file, unsigned line);

    // False when a debugged task has no statement on the line; the
    // breakpoint is then not kept.
    bool addBreakpoint(unsigned taskId, const std::filesystem::path& file, unsigned line);
    void deleteBreakpoint(unsigned taskId, const std::filesystem::path& file, unsigned line);
    void deleteWatchpoint(unsigned taskId, const std::filesystem::path& file, unsigned line,
                          std::string_view expression);
    void removeBreakpoints(unsigned taskId);
    void clearBreakpoints();
    void clearWatchpoints();
    std::vector<Location> breakpoints(unsigned taskId) const;

    std::optional<ulvar::BreakpointHit> getHitBreakpoint(unsigned taskId) const;
    ulvar::CallStack getCallStack(unsigned taskId) const;
    ulvar::FrameVarView getFrameVarView(unsigned taskId, unsigned frame) const;
    bool hasDebuggee(unsigned taskId) const;
    // Where the task stands while it is halted.
    std::optional<Location> haltedAt(unsigned taskId) const;
    bool isDebugging() const;
    bool reloadTask(unsigned taskId, const std::function<bool()>& then);

private:
    using Command = ulvar::DebugStatus (ulvar::Debugger::*)(ulvar::Task*);

    ulvar::Task* find(unsigned taskId) const;
    ulvar::Task* require(unsigned taskId) const;
    // Fresh language tasks for every configuration, entered under their ids,
    // with the kept breakpoints placed in them.
    void prepareTasks();
    void runCommand(Command command, unsigned taskId);
    void handle(ulvar::DebugStatus status, ulvar::Task* task);
    void stopDebugging();

    TaskOwner& controller;
    UlvarTaskManager& taskManager;
    void* unused;
    mutable std::mutex mutex;
    std::map<unsigned, ulvar::Task*> tasks;
    std::map<unsigned, std::vector<Location>> kept;
    // last, so that it ends first
    vtl::common::TaskQueue queue{"GuiDebugger"};
};

} // namespace vtl::controller
