/*
 * Keeps the table that pairs tasks with their contexts, and drives the threads that run them. A
 * task is added, started through startThread(), steered by setting its context's status and
 * finally removed, which joins its thread and destroys the context. executorMutex() guards the
 * table and is not recursive: contextOf() is called here with it held, findContext() without it.
 * Threads are moved out of their contexts under the lock and joined after its release.
 */
#include "ulvar/lib/vmcore/Executor.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/vmcore/DatabaseInstance.h"
#include "ulvar/lib/vmcore/private/ExecuteContext.h"
#include "ulvar/lib/vmcore/private/ExecutorPrivate.h"

#include <algorithm>
#include <memory_resource>
#include <stdexcept>

namespace ulvar {

namespace {

constexpr std::string_view kExecutorSource = "src/ulvar/lib/vmcore/Executor";

// Joins the threads taken out of the table; the caller holds no lock.
void joinAll(std::vector<std::unique_ptr<std::thread>>& threads)
{
    for (auto& thread : threads) {
        // An entry may be null: clearTasks() also hands over the threads of tasks that were never
        // started or have been waited for.
        if (thread && thread->joinable())
            thread->join();
    }
    threads.clear();
}

// Destroying a context joins its thread, which the thread itself cannot do.
void requireOtherThread(const std::unique_ptr<std::thread>& thread)
{
    if (thread && thread->get_id() == std::this_thread::get_id())
        throw std::logic_error("a task cannot remove itself");
}

} // namespace

Executor* Executor::inst()
{
    // Built on the first call, and only once even if several threads make that call together. The
    // executor stays the owner; callers must not delete it.
    static Executor instance;
    return &instance;
}

Executor::Executor() : m_d(std::make_unique<ExecutorPrivate>())
{
    // Statics are destroyed in reverse order of construction: the mutex and
    // the default arena must outlive the executor, whose destruction uses them.
    executorMutex();
    DefaultArena();
    m_d->executor = this;
}

Executor::~Executor() = default;

// Creates an empty task under a name that no other task in the table has. The lock is held from
// the name check to the insertion, so two callers cannot both add the same name.
Task* Executor::addTask(std::string_view name)
{
    std::lock_guard<std::mutex> lock(executorMutex());
    if (name.empty() || name == "missing")
        throw std::logic_error("need specify a valid name for each task\n");
    for (const auto& [task, context] : m_d->contexts) {
        if (task->name() == name)
            throw std::logic_error("need specify a unique name for each task\n");
    }
    // The context is placed inside the arena it is given. The unique_ptr frees the arena if
    // building the context throws; its release() afterwards frees nothing and only gives up
    // ownership, as the context now lives there.
    auto arena = std::make_unique<Arena>();
    auto* context = std::pmr::polymorphic_allocator<>(arena.get())
                        .new_object<ExecuteContext>(this, arena.get(), nullptr);
    arena.release();
    // Has to come before the insertion, while an empty table still shows that no other task can be
    // using the shared state.
    if (m_d->contexts.empty())
        m_d->resetShared();
    Task* task = context->task();
    task->setName(name);
    m_d->contexts.emplace_back(task, context);
    context->setPrintClient(&m_d->defaultPrintClient);
    context->setMaxCallDepth(m_d->maxCallDepth);
    return task;
}

Task* Executor::addTask(Task* task, std::string_view)
{
    if (!task)
        throw std::invalid_argument("no task given");
    std::lock_guard<std::mutex> lock(executorMutex());
    // Here a duplicate is the same pointer; names are not compared.
    for (const auto& [t, context] : m_d->contexts) {
        if (t == task)
            throw std::logic_error("the task is already in the executor");
    }
    // The context goes into the task's own arena, so the two share their storage.
    auto* context = std::pmr::polymorphic_allocator<>(task->arena())
                        .new_object<ExecuteContext>(this, task->arena(), task);
    context->setPrintClient(&m_d->defaultPrintClient);
    context->setMaxCallDepth(m_d->maxCallDepth);
    m_d->contexts.emplace_back(task, context);
    return task;
}

// Takes the task out of the table, waits for its thread and only then destroys the context, which
// that thread may use to its end. No status is set here, so a running task is waited for, not told
// to stop; call stopTask() first for that.
void Executor::removeTask(Task* task)
{
    ExecuteContext* context = nullptr;
    std::unique_ptr<std::thread> thread;
    {
        std::lock_guard<std::mutex> lock(executorMutex());
        auto& table = m_d->contexts;
        auto it = std::find_if(table.begin(), table.end(),
                               [task](const auto& entry) { return entry.first == task; });
        if (it == table.end())
            ThrowUnexpected(kExecutorSource, __LINE__);
        context = it->second;
        // Checked before anything is changed, so a task that tries to remove itself gets the
        // exception and the table stays as it was.
        requireOtherThread(context->m_thread);
        thread = std::move(context->m_thread);
        // From here on no lookup finds the task, although its thread may still be running.
        table.erase(it);
        // the tasks it loaded keep a chain of loaders that does not point
        // at the context about to be freed
        for (const auto& [other, otherContext] : table) {
            // If A loaded B and B loaded C, removing B makes A the parent of C.
            if (otherContext->parent() == context)
                otherContext->setParent(context->parent());
        }
    }
    // joined outside the lock: the ending thread may still need it
    if (thread && thread->joinable())
        thread->join();
    ExecutorPrivate::destroyEntry(task, context);
}

void Executor::clearTasks()
{
    std::vector<std::pair<Task*, ExecuteContext*>> entries;
    std::vector<std::unique_ptr<std::thread>> threads;
    {
        std::lock_guard<std::mutex> lock(executorMutex());
        // All entries are checked before the first change, so a call from a task's thread throws
        // with the table intact.
        for (const auto& [task, context] : m_d->contexts)
            requireOtherThread(context->m_thread);
        // Empties the table in one step; the contexts stay alive in entries until their threads
        // are joined.
        entries.swap(m_d->contexts);
        for (const auto& [task, context] : entries)
            threads.push_back(std::move(context->m_thread));
    }
    joinAll(threads);
    // Starts only after all the threads have ended, since a context can point to another one as
    // its parent.
    for (const auto& [task, context] : entries)
        ExecutorPrivate::destroyEntry(task, context);
}

// Hands the context to startThread() and does not join; waitTask() does that.
void Executor::execute(Task* task)
{
    ExecuteContext* context = m_d->findContext(task);
    if (!context)
        throw std::out_of_range("task not in the executor's table");
    m_d->startThread(context, ExecutorPrivate::Body::Execute);
}

// Waits for the threads present when the lock is taken; one started later is not included. Moving
// a thread out leaves m_thread null, so a second wait finds nothing to join and returns.
void Executor::waitTasks()
{
    std::vector<std::unique_ptr<std::thread>> threads;
    {
        std::lock_guard<std::mutex> lock(executorMutex());
        for (const auto& [task, context] : m_d->contexts) {
            // a task thread that waits for the others cannot join itself
            if (context->m_thread && context->m_thread->get_id() != std::this_thread::get_id())
                threads.push_back(std::move(context->m_thread));
        }
    }
    joinAll(threads);
}

void Executor::waitTask(Task* task)
{
    std::unique_ptr<std::thread> thread;
    {
        std::lock_guard<std::mutex> lock(executorMutex());
        ExecuteContext* context = m_d->contextOf(task);
        // A task that waits for itself skips this and returns at once, as joining its own thread
        // could never succeed.
        if (context->m_thread && context->m_thread->get_id() != std::this_thread::get_id())
            thread = std::move(context->m_thread);
    }
    if (thread && thread->joinable())
        thread->join();
}

TaskStatus Executor::getTaskStatus(Task* task) const
{
    std::lock_guard<std::mutex> lock(executorMutex());
    // The context's status numbers have to match the TaskStatus enumerators, as the cast does no
    // translation.
    return static_cast<TaskStatus>(m_d->contextOf(task)->status());
}

// Each of these four takes the lock anew, so the status may change between two calls; to tell
// several states apart, call getTaskStatus() once.
bool Executor::isTaskFinished(Task* task) const { return getTaskStatus(task) == Finished; }
bool Executor::isTaskRunning(Task* task) const { return getTaskStatus(task) == Running; }
bool Executor::isTaskInError(Task* task) const { return getTaskStatus(task) == Error; }
bool Executor::isTaskPaused(Task* task) const { return getTaskStatus(task) == Paused; }

// Only sets the status and does not wait for the thread; follow it with waitTask() where the task
// must have ended.
void Executor::stopTask(Task* task)
{
    std::lock_guard<std::mutex> lock(executorMutex());
    m_d->contextOf(task)->setStatus(Stopped);
}

void Executor::stopTasks()
{
    std::lock_guard<std::mutex> lock(executorMutex());
    for (const auto& [task, context] : m_d->contexts)
        context->setStatus(Stopped);
}

void Executor::pauseTasks()
{
    std::lock_guard<std::mutex> lock(executorMutex());
    for (const auto& [task, context] : m_d->contexts)
        context->setStatus(Paused);
}

void Executor::resumeTasks(Task* except)
{
    std::lock_guard<std::mutex> lock(executorMutex());
    for (const auto& [task, context] : m_d->contexts) {
        // The excepted task keeps its status; for the others the present status is not looked at
        // here.
        if (task != except)
            context->setStatus(Running);
    }
}

// The signal given plays no part: every context is notified.
void Executor::ackSignal(double*)
{
    std::lock_guard<std::mutex> lock(executorMutex());
    for (const auto& [task, context] : m_d->contexts)
        context->notifyAll();
}

// Only places the request with each context while the lock is held.
void Executor::triggerSnapshot()
{
    std::lock_guard<std::mutex> lock(executorMutex());
    for (const auto& [task, context] : m_d->contexts)
        context->requestSnapshot();
}

// Restores the context on the calling thread and starts nothing; recoverExec() is the variant that
// goes on to run the task.
bool Executor::recover(Task* task, std::istream& in)
{
    ExecuteContext* context = m_d->findContext(task);
    if (!context)
        throw std::out_of_range("task not in the executor's table");
    return context->recover(in);
}

bool Executor::recoverExec(Task* task, std::istream& in)
{
    ExecuteContext* context = m_d->findContext(task);
    if (!context)
        throw std::out_of_range("task not in the executor's table");
    // A failed recovery returns before a thread is started. After a good one the thread gets the
    // Resume body, not the Execute one that execute() uses.
    if (!context->recover(in))
        return false;
    m_d->startThread(context, ExecutorPrivate::Body::Resume);
    return true;
}

std::optional<Task*> Executor::preloadTask(Task* parent, std::string_view name,
                                           std::filesystem::path& bin, bool breakOnEntry,
                                           const std::vector<std::string>& libs,
                                           PrintClient* client, int maxCallDepth)
{
    ExecuteContext* context = m_d->findContext(parent);
    if (!context)
        throw std::out_of_range("task not in the executor's table");
    // bin is the caller's own object, so the caller sees the change: with /work as the current
    // directory, lib/a.ubin becomes /work/lib/a.ubin. An unknown parent throws before this and
    // leaves it alone.
    bin = std::filesystem::absolute(bin);
    return context->loadTask(name, bin, breakOnEntry, libs, client, maxCallDepth);
}

void Executor::setStackSize(unsigned size) { m_d->stackSize = size; }
unsigned Executor::stackSize() const { return m_d->stackSize; }

void Executor::addLibDir(std::string_view dir)
{
    std::lock_guard<std::mutex> lock(executorMutex());
    if (dir.empty())
        return;
    for (const std::string& known : m_d->libDirs) {
        if (known == dir)
            return;
    }
    // Stored as an absolute path, so a later change of the current directory does not move it.
    m_d->libDirs.push_back(std::filesystem::absolute(std::filesystem::path(dir)).string());
}

// A null pointer detaches the database. A new one starts with the default print client, which a
// later setPrintClient() replaces.
void Executor::setDatabase(std::shared_ptr<DatabaseInstance> database)
{
    if (database)
        database->setPrintClient(&m_d->defaultPrintClient);
    m_d->database = std::move(database);
}

// The pointer is borrowed; setDatabase() may drop the executor's share of the object behind it.
DatabaseInstance* Executor::getDatabase() const { return m_d->database.get(); }

void Executor::setWpCallbackInNonDebug(Task* task,
                                       const std::function<void(VarView&&)>& callback)
{
    // An unknown task is passed over silently here, whereas execute() and recover() throw.
    if (ExecuteContext* context = m_d->findContext(task))
        context->wpCallback = callback;
}

void Executor::setPrintClient(Task* task, PrintClient* client)
{
    {
        std::lock_guard<std::mutex> lock(executorMutex());
        m_d->contextOf(task)->setPrintClient(client);
    }
    // The database is shared by all tasks and holds a single client, so the latest call decides
    // for it, whichever task was named.
    if (m_d->database)
        m_d->database->setPrintClient(client);
}

void Executor::setMaxCallDepth(Task* task, unsigned depth)
{
    std::lock_guard<std::mutex> lock(executorMutex());
    // Replaces, for this task alone, the default that addTask() put in.
    m_d->contextOf(task)->setMaxCallDepth(depth);
}

// Returns a copy in table order, which callers can walk without the lock. A pointer in it must not
// be used once its task has been removed.
std::vector<Task*> Executor::tasks() const
{
    std::lock_guard<std::mutex> lock(executorMutex());
    std::vector<Task*> result;
    for (const auto& [task, context] : m_d->contexts)
        result.push_back(task);
    return result;
}

} // namespace ulvar
