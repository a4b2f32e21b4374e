#pragma once

#include "ulvar/lib/vmcore/TaskStatus.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ulvar {

class DatabaseInstance;
class ExecutorPrivate;
class PrintClient;
class VarView;
class Task;

// Process-wide owner of the running robot-language tasks: one execution
// context and one thread per task, plus what the tasks share (library
// directories, shared variables, the persistent-variable database).
class Executor {
public:
    static Executor* inst();

    Executor(const Executor&) = delete;
    Executor& operator=(const Executor&) = delete;

    // std::logic_error for an empty name, "missing" or a name in use
    Task* addTask(std::string_view name);
    Task* addTask(Task* task, std::string_view name);
    // joins the task's thread first; BaseError "unexpected" for a task not in the table
    void removeTask(Task* task);
    void clearTasks();

    // links and runs the task on a thread of its own
    void execute(Task* task);
    // joins every started thread
    void waitTasks();
    // Waits for one task's thread only (a no-op when it has none).
    void waitTask(Task* task);

    // std::out_of_range for a task not in the table
    TaskStatus getTaskStatus(Task* task) const;
    bool isTaskFinished(Task* task) const;
    bool isTaskRunning(Task* task) const;
    bool isTaskInError(Task* task) const;
    bool isTaskPaused(Task* task) const;

    void stopTask(Task* task);
    void stopTasks();
    void pauseTasks();
    // every task but except (all when null)
    void resumeTasks(Task* except);
    // wakes every waiting task; the argument is not used
    void ackSignal(double* signal);
    // every task writes its snapshot file at its next line start and ends
    void triggerSnapshot();
    // Restores a task that was added and not linked from a snapshot, on the
    // calling thread; false (the task in Error, no thread) when it does not fit.
    // BaseError when a parameter of a saved frame cannot be placed (a type
    // without size or alignment, or no room left on the value stack, which
    // records err_nomem first); std::out_of_range for a task not in the table.
    bool recover(Task* task, std::istream& in);
    // recover, then runs the task on from the restored frames on a thread of its own
    bool recoverExec(Task* task, std::istream& in);

    // a child task of the parent's context, linked and waiting to be started
    std::optional<Task*> preloadTask(Task* parent, std::string_view name, std::filesystem::path& bin,
                                     bool breakOnEntry, const std::vector<std::string>& libs,
                                     PrintClient* client, int maxCallDepth);

    void setStackSize(unsigned size);
    unsigned stackSize() const;
    void addLibDir(std::string_view dir);
    void setDatabase(std::shared_ptr<DatabaseInstance> database);
    DatabaseInstance* getDatabase() const;
    // only before the task is linked; later the task goes to Error
    void setPrintClient(Task* task, PrintClient* client);
    // The most frames the task may hold (0: no limit); a call beyond it
    // fails with err_callstack_depth_exceeded. Only before the task is
    // linked, as the print client.
    void setMaxCallDepth(Task* task, unsigned depth);
    // The value-watch callback of a task that runs without the debugger: it
    // gets a view of every watched variable that changes or leaves its scope,
    // on the thread that changed it. Set it before the task is executed.
    void setWpCallbackInNonDebug(Task* task, const std::function<void(VarView&&)>& callback);
    std::vector<Task*> tasks() const;

    ExecutorPrivate* d() const { return m_d.get(); }

private:
    Executor();
    ~Executor();

    std::unique_ptr<ExecutorPrivate> m_d;
};

} // namespace ulvar
