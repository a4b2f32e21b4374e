#pragma once

#include "ulvar/lib/vmcore/PrintClient.h"
#include "ulvar/lib/vmcore/private/TimerQueue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ulvar {

class DatabaseInstance;
class ExecuteContext;
class Executor;
class Module;
class Task;
class Value;
class Var;

// Guards the task table, the shared-variable table and the binding of native
// tables. Never held while a task thread is joined.
std::mutex& executorMutex();

class ExecutorPrivate {
public:
    static constexpr std::size_t SharedBufferSize = 0x20000;

    ExecutorPrivate();
    ~ExecutorPrivate();
    ExecutorPrivate(const ExecutorPrivate&) = delete;
    ExecutorPrivate& operator=(const ExecutorPrivate&) = delete;

    // the task's context, or null
    ExecuteContext* findContext(Task* task) const;
    // runs an already linked task on a thread of its own
    void startTask(Task* task);
    // binds a shared module variable to the process-wide storage of its name;
    // false for a type or initial-value conflict or when storage runs out
    bool registerSharedVar(Task* task, Module* module, Var* var, bool recovering);
    static bool isSharedStorage(const void* pointer);
    // with reset, everything allocated before is released first
    static std::pmr::memory_resource* sharedStorage(bool reset);

    // thread bodies
    enum class Body { Execute, Start, Resume };
    void startThread(ExecuteContext* context, Body body);
    void runBody(ExecuteContext* context, Body body);

    // the context of a task in the table; std::out_of_range when absent
    ExecuteContext* contextOf(Task* task) const;
    // stops every task but the failing one
    void stopOthers(ExecuteContext* failing);
    // destroys the context, the task and the task's arena; the thread must be joined
    static void destroyEntry(Task* task, ExecuteContext* context);
    // hands every persistent variable of the task to the database (at exit)
    void storePersistent(Task* task);
    void resetShared();

    std::vector<std::string> libDirs;
    // task table, in the order tasks were added
    std::vector<std::pair<Task*, ExecuteContext*>> contexts;
    std::unordered_map<std::string, Value*> sharedVars;
    StdoutPrintClient defaultPrintClient;
    std::shared_ptr<DatabaseInstance> database;
    std::function<void(ExecuteContext*)> taskErrorCallback;
    std::uint32_t stackSize = 0x100000;
    std::uint32_t maxCallDepth = 0;
    Executor* executor = nullptr;
    // the timers of every task; outlives the contexts, which cancel theirs
    TimerQueue timers;
};

} // namespace ulvar
