#pragma once

#include "ulvar/lib/debug/Breakpoint.h"
#include "ulvar/lib/debug/Debugger.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace ulvar {

class ExecuteContext;
class Executor;
struct Frame;
class Function;
class Task;
class Value;
class Var;

enum class StepKind : std::int32_t {
    Continue = 0,
    Over = 1,
    Into = 2,
    Out = 3,
    MotionInto = 4,
    MotionOver = 5,
};

// The bytes a watched variable occupies. Ranges that overlap compare equal,
// so a write to any element or field finds the watchpoint of its variable.
// The range is taken when the watchpoint is added: a routine's slot may be
// gone by the time another key is compared with it.
struct StorageRange {
    const std::byte* begin = nullptr;
    std::size_t size = 1;
};

struct StorageRangeLess {
    bool operator()(const StorageRange& a, const StorageRange& b) const
    {
        return a.begin + a.size <= b.begin;
    }
};

class DebuggerPrivate {
public:
    explicit DebuggerPrivate(Executor* executor);
    ~DebuggerPrivate();
    DebuggerPrivate(const DebuggerPrivate&) = delete;
    DebuggerPrivate& operator=(const DebuggerPrivate&) = delete;

    // --- engine ---
    bool loadTasks();
    void loadTaskCallback(Task* task);
    void setLoadTaskCallback(Task* task);
    DebugStatus run(Task* task);
    DebugStatus debugContinue(Task* task);
    DebugStatus stepOver(Task* task);
    DebugStatus stepIn(Task* task);
    DebugStatus stepOut(Task* task);
    DebugStatus motionIn(Task* task);
    DebugStatus motionOver(Task* task);
    void reset();
    DebugStatus getStatus() const { return status.load(); }
    Task* getHitTask() const;
    bool isInDebugging(Task* task) const;
    bool isHandleErrorExecuted(Task* task) const;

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
    void removeWatchpoints(Task* task);
    std::vector<Watchpoint> getWatchpoints(Task* task) const;
    std::optional<WatchpointHit> getHitWatchpoint(Task* task) const;

    // finds the line's instruction in the task's code; false when no routine
    // has an instruction on exactly that line of that file
    static bool resolve(Breakpoint& breakpoint);
    // patches (on) or restores (off) the instruction
    static void setEnabled(Breakpoint& breakpoint, bool on);
    // a copy as stop records take it: enabled, and never owing the break word
    static Breakpoint copyOf(const Breakpoint& breakpoint);

    // --- pointers, backward stepping, reload ---
    bool setProgramPointer(Task* task, const std::filesystem::path& file, unsigned line);
    void setMotionPointer(Task* task, const std::filesystem::path& file, unsigned line);
    DebugStatus debugBackward(Task* task);
    DebugStatus stepOverBackward(Task* task);
    DebugStatus debugForward(Task* task);
    ReloadResult debugReload(Task** task, const std::filesystem::path& compiledFile,
                             const std::filesystem::path& snapshotFile, std::optional<unsigned> line);

    // --- non-debug tasks ---
    void pushEntry(Task* task);
    void doNonDebugWork(Task* task);
    void stopNonDebugWork(Task* task);
    void pauseNonDebugWork(Task* task);
    void resumeNonDebugWork(Task* task);
    void stopNonDebugWorks();
    void pauseNonDebugWorks();
    void resumeNonDebugWorks();

    // --- hooks, on the task's thread ---
    void preInstruction(ExecuteContext* context);
    void postInstruction(ExecuteContext* context);
    void onBreak(ExecuteContext* context);
    void onStore(ExecuteContext* context, Value* target, Value* value);

    ExecuteContext* contextOf(Task* task) const;
    // the stop record of the current frame's line for a suspended task, else 0
    std::int32_t stopLine(Task* task) const;

    Executor* executor = nullptr;
    std::vector<Breakpoint> breakpoints;
    std::map<StorageRange, Watchpoint, StorageRangeLess> watchpoints;
    // The hooks read these without the status mutex on their fast path, so a
    // task that is not stepping and sees no halt runs at nearly full speed.
    std::atomic<StepKind> stepKind{StepKind::Continue};
    std::atomic<Task*> steppingTask{nullptr};
    std::int32_t originLine = 0;
    std::uint32_t originDepth = 1;
    std::pmr::unsynchronized_pool_resource stopRecordPool;
    std::pmr::unordered_map<Task*, Breakpoint> stopRecords{&stopRecordPool};
    Task* hitTask = nullptr;
    std::vector<Task*> nonDebugTasks;
    std::uint32_t hitBackward = 0;
    std::atomic<DebugStatus> status{DebugStatus::Idle};
    DebugMode mode = DebugMode::Threaded;
    mutable std::mutex statusMutex;
    bool tasksLoaded = false;
    bool breakOnEntryEnabled = true;
    std::unordered_map<std::string, std::unique_ptr<std::thread>> debugThreads;
    // threads of removed tasks whose name a new task took over
    std::vector<std::unique_ptr<std::thread>> retiredThreads;
    std::mutex threadsMutex;
    std::function<void(Task*)> handleErrorStep;
    bool handleErrorEnabled = false;
    Debugger* owner = nullptr;

private:
    void requireLoaded() const;
    // installs the five hooks (again, replacing earlier ones)
    void attach(ExecuteContext* context);
    // gives the tasks this debugger attached their executor's behaviour back
    void detachAll();
    DebugStatus command(Task* task, StepKind kind);
    void stepThreaded(Task* task, StepKind kind, bool onlyThisTask);
    void stepOnCallerThread(Task* task, StepKind kind);
    // what a debug thread does for one task; also run on the caller's thread
    void resumeBody(ExecuteContext* context, Task* task, bool wait);
    // newTask: a task loaded at run time, whose name may still key the
    // unjoined thread of a removed task; otherwise a task whose thread still
    // runs is left to it
    void startDebugThread(Task* task, std::function<void()> body, bool newTask);
    void joinDebugThreads();
    // stops the tasks that leftover debug threads run, then joins them
    void stopAndJoinDebugThreads();
    void dropRemovedStopRecords();
    bool hasStopRecord(Task* task) const;
    // where a step of the task counts from; it becomes the stepping task
    void setOrigin(Task* task);
    bool isMotionCall(ExecuteContext* context, Frame& frame, std::uint32_t insn);
    std::optional<StorageRange> storageKey(Task* task, Var* var) const;
    Var* findWatchVar(Task* task, const std::filesystem::path& file, unsigned line,
                      std::string_view name) const;
};

// instruction word of the break instruction patched over breakpoints
std::uint32_t BreakWord();

} // namespace ulvar
