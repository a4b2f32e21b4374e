/*
 * Runs tasks on threads of their own, ends them, and keeps the variables that tasks share by name.
 * startTask looks up the context, startThread joins any earlier thread, and runBody then runs the
 * chosen body on the new one. A body that ends in status Error triggers the error callback, which
 * by default stops the other tasks. executorMutex is not recursive, and threads are joined without
 * holding it, because a failing task's thread takes it in stopOthers. The destructor stops all
 * tasks before it joins, stores and destroys them one at a time.
 */
#include "ulvar/lib/vmcore/private/ExecutorPrivate.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/vmcore/DatabaseInstance.h"
#include "ulvar/lib/vmcore/Executor.h"
#include "ulvar/lib/vmcore/private/ExecuteContext.h"

#include <cstring>
#include <iostream>
#include <optional>
#include <stdexcept>

namespace ulvar {

namespace {

alignas(16) std::byte sharedBuffer[ExecutorPrivate::SharedBufferSize];
// Serves allocations from the buffer and turns to the heap when that is full. A monotonic resource
// takes no single block back, so space returns only when sharedStorage builds it anew.
std::optional<std::pmr::monotonic_buffer_resource> sharedResource;

// Joins a thread that is not the caller's own.
void joinThread(std::unique_ptr<std::thread>& thread)
{
    // Destroying a thread object that is still joinable ends the process, so the join has to come
    // before the reset.
    if (thread && thread->joinable())
        thread->join();
    thread.reset();
}

// Reports an exception that ended a task's thread body.
void reportInternal(ExecuteContext* context, const char* what, std::string_view file, int line)
{
    const std::string where(file);
    if (PrintClient* client = context->printClient()) {
        if (where.empty())
            client->printError("internal error: %s\n", what);
        else
            client->printError("internal error, in %s:%d: %s\n", where.c_str(), line, what);
    } else {
        std::cerr << "internal error: " << what << '\n';
    }
}

} // namespace

std::mutex& executorMutex()
{
    static std::mutex mutex;
    return mutex;
}

ExecutorPrivate::ExecutorPrivate()
{
    taskErrorCallback = [this](ExecuteContext* failing) { stopOthers(failing); };
}

ExecutorPrivate::~ExecutorPrivate()
{
    // At process exit. A task that still runs would be joined for ever, so
    // every task is stopped first; then each is joined and ends, storing its
    // persistent variables when a database is attached.
    std::vector<std::pair<Task*, ExecuteContext*>> entries;
    {
        std::lock_guard<std::mutex> lock(executorMutex());
        // With the table swapped out, the joins below run without the mutex, and a task that fails
        // meanwhile finds no others to stop.
        entries.swap(contexts);
    }
    for (auto& [task, context] : entries)
        context->setStatus(Stopped);
    for (auto& [task, context] : entries) {
        context->notifyAll();
        joinThread(context->m_thread);
        // The arena is read while the task still exists and deleted last. The task itself must
        // outlive storePersistent, which walks its modules.
        Arena* arena = task->arena();
        std::destroy_at(context);
        if (database)
            storePersistent(task);
        std::destroy_at(task);
        if (arena != DefaultArena())
            delete arena;
    }
    for (auto& [name, value] : sharedVars)
        delete value;
    sharedVars.clear();
}

void ExecutorPrivate::storePersistent(Task* task)
{
    for (Module* module : task->modules()) {
        for (Var* var : module->vars()) {
            if (!var->isPers())
                continue;
            try {
                if (!var->isShared()) {
                    database->store(task, module, var);
                    continue;
                }
                // each shared one once, by the first task that declares it
                Value* shared = nullptr;
                {
                    std::lock_guard<std::mutex> lock(executorMutex());
                    auto found = sharedVars.find(std::string(var->realVar()->name()));
                    if (found != sharedVars.end())
                        shared = found->second;
                }
                if (shared && shared->ptr()) {
                    database->store(task, module, var);
                    // The null pointer marks the variable as stored: if two tasks declare the same
                    // one, the first stores it and the second skips it. When the store throws,
                    // this line is not reached, so the next task tries again.
                    shared->ptr() = nullptr;
                }
            } catch (const std::exception& error) {
                // the host's store fails alone: the others are still stored
                std::cerr << "storing persistent variable '" << var->name() << "' failed: " << error.what()
                          << '\n';
            }
        }
    }
}

ExecuteContext* ExecutorPrivate::findContext(Task* task) const
{
    std::lock_guard<std::mutex> lock(executorMutex());
    for (const auto& [t, context] : contexts) {
        if (t == task)
            return context;
    }
    return nullptr;
}

// Takes no lock itself, so unlike findContext it can be called with executorMutex held. A missing
// task throws instead of giving null.
ExecuteContext* ExecutorPrivate::contextOf(Task* task) const
{
    for (const auto& [t, context] : contexts) {
        if (t == task)
            return context;
    }
    throw std::out_of_range("task not in the executor's table");
}

void ExecutorPrivate::startTask(Task* task)
{
    ExecuteContext* context = findContext(task);
    if (!context)
        throw std::out_of_range("task not in the executor's table");
    startThread(context, Body::Start);
}

void ExecutorPrivate::startThread(ExecuteContext* context, Body body)
{
    std::unique_ptr<std::thread> previous;
    {
        std::lock_guard<std::mutex> lock(executorMutex());
        // Joining the calling thread from itself could not succeed, so this case is refused before
        // the handle is moved.
        if (context->m_thread && context->m_thread->get_id() == std::this_thread::get_id())
            throw std::logic_error("a task cannot restart itself on a new thread");
        previous = std::move(context->m_thread);
    }
    // a thread of an earlier run that nobody waited for is joined first
    joinThread(previous);
    std::lock_guard<std::mutex> lock(executorMutex());
    context->m_thread = std::make_unique<std::thread>([this, context, body] { runBody(context, body); });
}

void ExecutorPrivate::runBody(ExecuteContext* context, Body body)
{
    // An exception that left a thread's function would end the whole process, so each kind is
    // caught here and turned into status Error. BaseError has its own branch because it carries a
    // file and a line.
    try {
        switch (body) {
        case Body::Execute:
            context->link(false);
            context->run();
            break;
        case Body::Start:
            context->run();
            break;
        case Body::Resume:
            context->runLoop();
            break;
        }
    } catch (const BaseError& error) {
        // Reporting can throw as well; swallowing that makes sure the status is still set.
        try {
            reportInternal(context, error.what(), error.file(), error.line());
        } catch (...) {
        }
        context->setStatus(Error);
    } catch (const std::exception& error) {
        try {
            reportInternal(context, error.what(), {}, 0);
        } catch (...) {
        }
        context->setStatus(Error);
    } catch (...) {
        try {
            reportInternal(context, "unknown exception", {}, 0);
        } catch (...) {
        }
        context->setStatus(Error);
    }
    try {
        // Testing the status also covers a run that set Error itself and returned without an
        // exception.
        if (context->m_status.load(std::memory_order_seq_cst) == Error && taskErrorCallback)
            taskErrorCallback(context);
    } catch (const std::exception& error) {
        std::cerr << "task error callback failed: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "task error callback failed\n";
    }
}

void ExecutorPrivate::stopOthers(ExecuteContext* failing)
{
    std::lock_guard<std::mutex> lock(executorMutex());
    for (const auto& [task, context] : contexts) {
        if (context != failing)
            context->setStatus(Stopped);
    }
}

// The task's thread must have been joined before, since this neither waits nor stores anything.
// The context goes first because it refers to the task, and the default arena is left alone.
void ExecutorPrivate::destroyEntry(Task* task, ExecuteContext* context)
{
    Arena* arena = task->arena();
    std::destroy_at(context);
    std::destroy_at(task);
    if (arena != DefaultArena())
        delete arena;
}

// Variables that were pointed at this storage lose it here, so no task may use its shared
// variables afterwards without registering them again.
void ExecutorPrivate::resetShared()
{
    for (auto& [name, value] : sharedVars)
        delete value;
    sharedVars.clear();
    sharedStorage(true);
}

std::pmr::memory_resource* ExecutorPrivate::sharedStorage(bool reset)
{
    if (reset || !sharedResource) {
        sharedResource.reset();
        sharedResource.emplace(sharedBuffer, sizeof sharedBuffer, std::pmr::new_delete_resource());
    }
    return &*sharedResource;
}

bool ExecutorPrivate::isSharedStorage(const void* pointer)
{
    const auto* p = static_cast<const std::byte*>(pointer);
    return p >= sharedBuffer && p <= sharedBuffer + SharedBufferSize;
}

// The first task to register a name creates the shared value from its own initial one; later ones
// are pointed at that storage if their type is equivalent. False means refused.
bool ExecutorPrivate::registerSharedVar(Task* task, Module* module, Var* var, bool recovering)
{
    std::lock_guard<std::mutex> lock(executorMutex());
    Var* real = var->realVar();
    Type* type = real->type();
    const std::string name(real->name());
    auto found = sharedVars.find(name);
    if (found == sharedVars.end()) {
        auto shared = std::make_unique<Value>();
        shared->setType(type);
        try {
            std::pmr::memory_resource* storage = sharedStorage(false);
            // A missing type counts as size 0 and ends in the catch below, so nothing is
            // registered and the unique_ptr frees the value.
            const std::int32_t size = type ? type->size() : 0;
            if (size <= 0)
                throw std::runtime_error("shared variable '" + name + "' has no size");
            const std::size_t align = static_cast<std::size_t>(std::max(type->align(), 1));
            void* data = storage->allocate(static_cast<std::size_t>(size), align);
            std::memset(data, 0, static_cast<std::size_t>(size));
            if (real->isAllocated()) {
                Type* realType = type->realType();
                if (realType && realType->kind() == StringKind) {
                    // a string's storage holds the address of its characters
                    if (const char* text = real->value()->getString()) {
                        const std::size_t length = std::strlen(text) + 1;
                        // The characters are copied along with their ending zero, 4 bytes for
                        // "abc", so the shared string does not depend on the storage of the task
                        // that brought it.
                        auto* copy = static_cast<char*>(storage->allocate(length, 1));
                        std::memcpy(copy, text, length);
                        std::memcpy(data, &copy, sizeof copy);
                    }
                } else {
                    std::memcpy(data, real->dataPtr(0), static_cast<std::size_t>(size));
                }
            }
            shared->ptr() = data;
        } catch (const std::exception& error) {
            std::cerr << error.what() << '\n';
            return false;
        }
        real->value()->ptr() = shared->ptr();
        sharedVars.emplace(name, shared.release());
        if (real->isPers() && database)
            database->load(task, module, var);
        return true;
    }
    Value* shared = found->second;
    if (!shared->type() || !type || !shared->type()->isEquivalent(type))
        return false;
    // A task that brings its own initial value must agree with the shared one. While recovering
    // this test is skipped and the shared value wins.
    if (!recovering && real->isAllocated()) {
        const Value current(type, shared->ptr());
        if (*real->value() != current)
            return false;
    }
    real->value()->ptr() = shared->ptr();
    return true;
}

} // namespace ulvar
