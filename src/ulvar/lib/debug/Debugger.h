#pragma once

#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/debug/Breakpoint.h"
#include "ulvar/lib/debug/Inspection.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace ulvar {

class DebuggerPrivate;
class Executor;
class Function;
class Module;
class Task;
class Var;

// Outcome of the last debugger command.
enum class DebugStatus : std::int32_t {
    Idle = 0,
    Running = 1,
    Finished = 2,
    Halted = 3,
    WatchHit = 4,
    BackwardReady = 5,
    BackwardBlocked = 6,
    Failed = 7,
};

// Threaded: every command runs each attached task on a debug thread of its
// own. CallerThread: a command runs only the commanded task, on the caller's thread.
enum class DebugMode : std::int32_t {
    Threaded = 0,
    CallerThread = 1,
};

enum class ReloadResult : std::int32_t {
    Reloaded = 0,
    SnapshotUnreadable = 1,
    RecoverFailed = 2,
    PointerNotRestored = 3,
};

// Runs the tasks of one executor under control: breakpoints, watchpoints,
// steps, program and motion pointers, reload and inspection of halted tasks.
// Called from one thread at a time; each command returns when every task it
// ran has halted or ended.
class Debugger {
public:
    explicit Debugger(Executor* executor);
    virtual ~Debugger();
    Debugger(const Debugger&) = delete;
    Debugger& operator=(const Debugger&) = delete;

    // A task that a running task loaded (and linked) at run time; the
    // default attaches it and starts it on a debug thread, or halts it on entry.
    virtual void loadTaskCallback(Task* task);
    // attaches a task the host created and linked itself; starts nothing
    void setLoadTaskCallback(Task* task);

    Executor* getExecutor() const;
    void loadTasks();
    bool tasksLoaded() const;

    DebugStatus getStatus() const;
    void reset();
    bool isInDebugging(Task* task) const;
    Task* getHitTask() const;
    void setDebugMode(DebugMode mode);
    void setBreakpointOnEntry(bool on);
    bool isHandleErrorEnabled() const;
    void setHandleErrorEnabled(bool on);
    bool isHandleErrorExecuted(Task* task) const;

    DebugStatus run(Task* task);
    DebugStatus debugContinue(Task* task);
    DebugStatus stepOver(Task* task);
    DebugStatus stepIn(Task* task);
    DebugStatus stepOut(Task* task);
    DebugStatus motionIn(Task* task);
    DebugStatus motionOver(Task* task);

    // --- breakpoints and watchpoints ---
    bool addBreakpoint(Task* task, const std::filesystem::path& file, unsigned line, bool enabled,
                       unsigned hitCount, std::string_view logMessage, std::string_view condition);
    void deleteBreakpoint(Task* task, const std::filesystem::path& file, unsigned line);
    void removeBreakpoints(Task* task);
    void disableBreakpoints();
    void enableBreakpoints();
    void clearBreakpoints();
    std::vector<Breakpoint> getBreakpoints(Task* task) const;
    std::optional<BreakpointHit> getHitBreakpoint(Task* task) const;
    bool addWatchpoint(Task* task, Var* var);
    bool addWatchpoint(Task* task, const std::filesystem::path& file, unsigned line,
                       std::string_view name);
    void deleteWatchpoint(Task* task, Var* var);
    void deleteWatchpoint(Task* task, const std::filesystem::path& file, unsigned line,
                          std::string_view name);
    void clearWatchpoints();
    std::vector<Watchpoint> getWatchpoints(Task* task) const;
    std::optional<WatchpointHit> getHitWatchpoint(Task* task) const;

    // --- pointers, backward stepping, reload ---
    bool setProgramPointer(Task* task, const std::filesystem::path& file, unsigned line);
    void setMotionPointer(Task* task, const std::filesystem::path& file, unsigned line);
    DebugStatus debugBackward(Task* task);
    DebugStatus stepOverBackward(Task* task);
    unsigned getHitBackward() const;
    DebugStatus debugForward(Task* task);
    // the flag has no effect; *task becomes the new task on success
    ReloadResult debugReload(Task** task, const std::filesystem::path& compiledFile,
                             const std::filesystem::path& snapshotFile, bool unused,
                             std::optional<unsigned> line);

    // --- inspection of halted tasks ---
    CallStack getCallStack(Task* task) const;
    FrameVarView getFrameVarView(Task* task, unsigned frame) const;
    std::optional<Var*> getVar(Task* task, std::string_view name) const;
    std::optional<Value> evalExpr(Task* task, std::string_view text) const;
    // a null task changes a shared variable
    bool setValue(Task* task, std::string_view module, std::string_view target,
                  std::string_view valueText);
    Module* getCurrentModule(Task* task) const;
    std::string_view getCurrentSourceFile(Task* task) const;
    unsigned getCurrentLineNum(Task* task) const;
    std::optional<int> getFirstLine(Function* function) const;

    // --- tasks that run beside the debugged ones, never debugged ---
    // the entry frame is pushed without running it
    void pushEntry(Task* task);
    void doNonDebugWork(Task* task);
    void stopNonDebugWork(Task* task);
    void pauseNonDebugWork(Task* task);
    void resumeNonDebugWork(Task* task);
    void stopNonDebugWorks();
    void pauseNonDebugWorks();
    void resumeNonDebugWorks();

    DebuggerPrivate* d() const { return m_d.get(); }

private:
    std::unique_ptr<DebuggerPrivate> m_d;
};

} // namespace ulvar
