/*
 * Runs the tasks of an executor under debugger control, by hooks that each attached context calls
 * as it executes. A command stores the step kind and the origin it counts from, then resumes
 * contexts either on debug threads or on the caller's thread. The hooks compare the current line
 * and depth with that origin, suspend contexts and set the debug status, which the command adjusts
 * for errors and finished tasks before returning it. Stop records and the origin are shared with
 * the hooks under statusMutex, the thread tables under threadsMutex. Tasks must be loaded before a
 * step or continue; run() does that itself, and reset() makes it necessary again.
 */
#include "ulvar/lib/debug/DebuggerPrivate.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/vmcore/Executor.h"
#include "ulvar/lib/vmcore/Insn.h"
#include "ulvar/lib/vmcore/TaskStatus.h"
#include "ulvar/lib/vmcore/private/ExecuteContext.h"
#include "ulvar/lib/vmcore/private/ExecutorPrivate.h"

#include <algorithm>
#include <iostream>

namespace ulvar {

namespace {

constexpr std::string_view kDebuggerPrivateSource = "src/ulvar/lib/debug/DebuggerPrivate";

// Error is deliberately not an end state here: the commands test for it separately, because an
// error may be retried.
bool isEnded(int status) { return status == Finished || status == Stopped; }

// Either value makes preInstruction suspend whichever attached task reaches its next instruction,
// not just the stepping one.
bool isHalt(DebugStatus status) { return status == DebugStatus::Halted || status == DebugStatus::WatchHit; }

Breakpoint freshRecord() { return Breakpoint{}; }

// a debug thread never lets an exception end the process
void runGuarded(ExecuteContext* context, const std::function<void()>& body)
{
    try {
        body();
    } catch (const BaseError& error) {
        std::cerr << "debugged task failed: " << error.what() << " (" << error.file() << ':'
                  << error.line() << ")\n";
        // The failure travels as the context's status: stepThreaded finds Error there after
        // joining the thread and decides between a retry and Failed.
        context->setStatus(Error);
    } catch (const std::exception& error) {
        std::cerr << "debugged task failed: " << error.what() << '\n';
        context->setStatus(Error);
    } catch (...) {
        std::cerr << "debugged task failed\n";
        context->setStatus(Error);
    }
}

} // namespace

std::uint32_t BreakWord() { return EncodeOpcode(OpcodeIBreak); }

DebuggerPrivate::DebuggerPrivate(Executor* executor) : executor(executor)
{
    // Rejected once here, so the other methods use executor without a check.
    if (!executor)
        ThrowUnexpected(kDebuggerPrivateSource, __LINE__);
}

DebuggerPrivate::~DebuggerPrivate()
{
    // An exception leaving a destructor would terminate the process. Threads are joined before the
    // hooks are taken away, since a running task may be inside a hook that uses this object.
    try {
        stopAndJoinDebugThreads();
        // tasks that outlive the debugger must not call into it
        detachAll();
    } catch (const std::exception& error) {
        std::cerr << "debugger shutdown: " << error.what() << '\n';
    }
}

ExecuteContext* DebuggerPrivate::contextOf(Task* task) const
{
    // A null task and a task without a context both come out as null, so callers need only one
    // check.
    return task ? executor->d()->findContext(task) : nullptr;
}

void DebuggerPrivate::requireLoaded() const
{
    if (!tasksLoaded)
        ThrowUnexpected(kDebuggerPrivateSource, __LINE__);
}

Task* DebuggerPrivate::getHitTask() const
{
    // Each command that resumes a task clears hitTask first, so this throws when the last one
    // ended without a task being recorded as hit.
    if (!hitTask)
        ThrowUnexpected(kDebuggerPrivateSource, __LINE__);
    return hitTask;
}

// --- attaching ----------------------------------------------------------------------

namespace {

// The pre-instruction hook as a named type: the debugger recognises the
// contexts it attached when it goes.
struct PreInstructionHook {
    // detachAll compares this pointer with itself, which tells its own contexts from those of
    // another debugger on the same executor.
    DebuggerPrivate* debugger;
    void operator()(ExecuteContext* context) const { debugger->preInstruction(context); }
};

} // namespace

void DebuggerPrivate::attach(ExecuteContext* context)
{
    context->preInstructionHook = PreInstructionHook{this};
    context->postInstructionHook = [this](ExecuteContext* c) { postInstruction(c); };
    context->breakHook = [this](ExecuteContext* c) { onBreak(c); };
    context->storeHook = [this](ExecuteContext* c, Value* target, Value* value) {
        onStore(c, target, value);
    };
    // The owner is copied when the hooks are installed, so it has to be set before attaching; a
    // later change is not seen by this context. A null owner raises an error only once a task is
    // actually loaded.
    Debugger* publicSide = owner;
    context->loadTaskCallback = [publicSide](Task* task) {
        if (!publicSide)
            ThrowUnexpected(kDebuggerPrivateSource, __LINE__);
        publicSide->loadTaskCallback(task);
    };
}

void DebuggerPrivate::detachAll()
{
    ExecutorPrivate* executorSide = executor->d();
    for (Task* task : executor->tasks()) {
        ExecuteContext* context = contextOf(task);
        // target() yields null for an empty hook or one of another type, so foreign contexts are
        // left as they are.
        const auto* hook = context ? context->preInstructionHook.target<PreInstructionHook>() : nullptr;
        if (!hook || hook->debugger != this)
            continue;
        context->preInstructionHook = nullptr;
        context->postInstructionHook = nullptr;
        context->breakHook = nullptr;
        context->storeHook = nullptr;
        // This callback is replaced rather than emptied, so child tasks still get started. It
        // captures the executor's side and not this object, and so stays usable after the debugger
        // is gone.
        context->loadTaskCallback = [executorSide](Task* child) { executorSide->startTask(child); };
    }
}

bool DebuggerPrivate::loadTasks()
{
    // Repeated calls do nothing until reset() clears the flag.
    if (tasksLoaded)
        return true;
    const std::vector<Task*> tasks = executor->tasks();
    // An executor without tasks counts as a failed load, and the flag stays false so that a later
    // call tries again.
    if (tasks.empty())
        return false;
    for (Task* task : tasks) {
        ExecuteContext* context = contextOf(task);
        if (!context || task->isNonDebugTask())
            continue;
        // Leaving here keeps tasksLoaded false although earlier tasks in the list are already
        // attached; the next call attaches them again, which merely replaces their hooks.
        if (context->status() == Error)
            return false;
        if (context->status() == Created)
            context->link(false);
        // A context in state Loaded gets neither hooks nor a stop record here. Commands ignore a
        // task without a record.
        if (context->status() != Loaded) {
            attach(context);
            std::lock_guard<std::mutex> lock(statusMutex);
            // An existing record is kept, because it may say that the task still owes the
            // instruction under a breakpoint.
            stopRecords.try_emplace(task, freshRecord());
        }
    }
    tasksLoaded = true;
    return true;
}

void DebuggerPrivate::loadTaskCallback(Task* task)
{
    ExecuteContext* context = contextOf(task);
    if (!context || !owner)
        ThrowUnexpected(kDebuggerPrivateSource, __LINE__);
    // The hooks go in before the entry is called, so nothing the task executes escapes them.
    attach(context);
    context->callEntry();
    // Held to the end, also while startDebugThread takes threadsMutex. The order is therefore
    // statusMutex first, then threadsMutex; code taking them the other way round could deadlock.
    // The new thread's instruction hooks wait until this method returns.
    std::lock_guard<std::mutex> lock(statusMutex);
    if (context->status() == Error) {
        status = DebugStatus::Failed;
        return;
    }
    // Overwrites a record left under the same key, unlike loadTasks, since this task is only
    // starting.
    Breakpoint& record = stopRecords.insert_or_assign(task, freshRecord()).first->second;
    Function* entry = context->entry() ? context->entry() : task->getFunction(task->entry());
    if (!entry) {
        status = DebugStatus::Failed;
        return;
    }
    record.function = entry;
    // Gives stopLine an answer before any instruction has run.
    record.line = static_cast<std::int32_t>(entry->d()->getFirstLine());
    record.stoppedAtBreak = false;
    // No thread is started in this case. The Halted status makes the other attached tasks suspend
    // at their next instruction, and the new task waits until a later command resumes it through
    // its stop record.
    if (task->isBreakpointOnEntry() && breakOnEntryEnabled) {
        status = DebugStatus::Halted;
        context->setStatus(Suspended);
        hitTask = task;
    } else if (context->status() == Linked) {
        startDebugThread(task, [context] { context->runLoop(); }, true);
    }
}

void DebuggerPrivate::setLoadTaskCallback(Task* task)
{
    ExecuteContext* context = contextOf(task);
    if (!context)
        ThrowUnexpected(kDebuggerPrivateSource, __LINE__);
    // The context is only marked Linked; nothing is linked or started here. With its record in
    // place, a later command reaches resumeBody, which calls run() for a Linked context that has
    // no frame.
    context->setStatus(Linked);
    attach(context);
    std::lock_guard<std::mutex> lock(statusMutex);
    stopRecords.insert_or_assign(task, freshRecord());
}

// --- hooks -----------------------------------------------------------------------------

void DebuggerPrivate::preInstruction(ExecuteContext* context)
{
    std::lock_guard<std::mutex> lock(statusMutex);
    Frame* frame = context->currentFrame();
    // The hook runs after pc has moved past the fetched instruction, so pc 0 means there is none
    // to judge.
    if (!frame || frame->pc == 0)
        return;
    const std::vector<std::uint32_t>& insns = frame->fn->insns();
    const std::uint32_t index = frame->pc - 1;
    // A break word is left alone here, because breakHook deals with breakpoints separately.
    if (index >= insns.size() || insns[index] == BreakWord())
        return;
    const auto line = static_cast<std::int32_t>(frame->fn->d()->getLine(index));
    const auto depth = static_cast<std::uint32_t>(context->frames().size());
    Task* task = context->task();
    Task* stepping = steppingTask.load();

    // Once some task has halted, the step rules no longer matter and the code below suspends this
    // task too. Otherwise only the stepping task is tested, and other tasks run on.
    if (!isHalt(status.load())) {
        if (task != stepping)
            return;
        bool stop = false;
        switch (stepKind.load()) {
        case StepKind::Continue:
            break;
        case StepKind::Over:
            stop = (depth == originDepth && line != originLine) || depth + 1 == originDepth;
            break;
        case StepKind::Into:
            stop = !frame->fn->noStepIn() && (line != originLine || depth != originDepth);
            break;
        case StepKind::Out:
            // Just one level up counts: from depth 3 the stop comes at depth 2. From depth 1 no
            // frame can match, so the task runs until something else stops it.
            stop = depth + 1 == originDepth;
            break;
        case StepKind::MotionInto:
            // The rule of Into, narrowed to call instructions whose callee can do motion, so the
            // task halts before the call is made.
            stop = !frame->fn->noStepIn() && isMotionCall(context, *frame, insns[index]) &&
                   (line != originLine || depth != originDepth);
            break;
        case StepKind::MotionOver:
            // Calls made in deeper frames are passed over. Any shallower depth will do, not just
            // the direct caller as with Over, since the next motion call may come several returns
            // later.
            stop = isMotionCall(context, *frame, insns[index]) &&
                   ((depth == originDepth && line != originLine) || depth < originDepth);
            break;
        }
        if (!stop)
            return;
        status = DebugStatus::Halted;
        hitTask = stepping;
    }

    // Only a running context is suspended; overwriting another state could lose an error, a pause
    // or a stop.
    if (context->status() != Running)
        return;
    context->setStatus(Suspended);
    if (auto it = stopRecords.find(task); it != stopRecords.end()) {
        it->second.function = frame->fn;
        it->second.line = line;
    }
    // The instruction has been fetched but not executed. With index 5, pc is 6 here and goes back
    // to 5, so resuming fetches it again instead of skipping it.
    --frame->pc;
    // The next step of the same task counts from this place; setOrigin keeps these values as long
    // as the task does not change.
    if (task == stepping) {
        originDepth = depth;
        originLine = line;
    }
}

void DebuggerPrivate::postInstruction(ExecuteContext* context)
{
    std::lock_guard<std::mutex> lock(statusMutex);
    // An error in one task halts the others at their next instruction. The command later turns
    // this into Failed unless the error handler recovers the task.
    if (context->status() == Error)
        status = DebugStatus::Halted;
}

bool DebuggerPrivate::isMotionCall(ExecuteContext* context, Frame& frame, std::uint32_t insn)
{
    // The callee is looked up only for a call instruction, and an unresolved callee counts as no
    // motion.
    if (DecodeOpcode(insn) != OpcodeCall)
        return false;
    Function* callee = context->calleeOf(frame, insn);
    return callee && callee->canMotion();
}

// --- commands --------------------------------------------------------------------------

DebugStatus DebuggerPrivate::run(Task* task)
{
    if (!loadTasks())
        return DebugStatus::Failed;
    // A stepping task means a command has already run since construction or the last reset();
    // continuing is then the job of debugContinue.
    if (steppingTask.load())
        ThrowUnexpected(kDebuggerPrivateSource, __LINE__);
    return command(task, StepKind::Continue);
}

DebugStatus DebuggerPrivate::debugContinue(Task* task)
{
    requireLoaded();
    return command(task, StepKind::Continue);
}

DebugStatus DebuggerPrivate::stepOver(Task* task)
{
    requireLoaded();
    return command(task, StepKind::Over);
}

DebugStatus DebuggerPrivate::stepIn(Task* task)
{
    requireLoaded();
    return command(task, StepKind::Into);
}

DebugStatus DebuggerPrivate::stepOut(Task* task)
{
    requireLoaded();
    return command(task, StepKind::Out);
}

DebugStatus DebuggerPrivate::motionIn(Task* task)
{
    requireLoaded();
    return command(task, StepKind::MotionInto);
}

DebugStatus DebuggerPrivate::motionOver(Task* task)
{
    requireLoaded();
    if (mode != DebugMode::Threaded)
        return status; // not offered on the caller's thread
    return command(task, StepKind::MotionOver);
}

DebugStatus DebuggerPrivate::command(Task* task, StepKind kind)
{
    // In threaded mode all tasks with a stop record are resumed, not just the one named. On the
    // caller's thread only the named task is, though tasks it loads still get threads of their
    // own.
    if (mode == DebugMode::Threaded)
        stepThreaded(task, kind, false);
    else
        stepOnCallerThread(task, kind);
    return status;
}

// Tasks loaded during a command on the caller's thread may still run and
// read the origin in their hooks, so it changes under the lock.
void DebuggerPrivate::setOrigin(Task* task)
{
    ExecuteContext* context = contextOf(task);
    if (!context)
        ThrowUnexpected(kDebuggerPrivateSource, __LINE__);
    std::lock_guard<std::mutex> lock(statusMutex);
    Task* stepping = steppingTask.load();
    if (stepping && stepping != task) {
        auto it = stopRecords.find(task);
        originLine = it == stopRecords.end() ? 0 : it->second.line;
        originDepth = static_cast<std::uint32_t>(context->frames().size());
    }
    steppingTask = task;
    // Zero stands for no known line, as after reset(). The frame's pc is used as it is, because
    // between commands it names the next instruction to fetch, while in the hook it is already one
    // past. Without a frame the line stays 0.
    if (originLine == 0) {
        if (Frame* frame = context->currentFrame()) {
            originLine = static_cast<std::int32_t>(frame->fn->d()->getLine(frame->pc));
            originDepth = static_cast<std::uint32_t>(context->frames().size());
        }
    }
}

bool DebuggerPrivate::hasStopRecord(Task* task) const
{
    std::lock_guard<std::mutex> lock(statusMutex);
    return stopRecords.count(task) != 0;
}

void DebuggerPrivate::dropRemovedStopRecords()
{
    const std::vector<Task*> tasks = executor->tasks();
    std::lock_guard<std::mutex> lock(statusMutex);
    for (auto it = stopRecords.begin(); it != stopRecords.end();) {
        // The keys are compared only as pointers and not followed, because a removed task may no
        // longer exist.
        if (std::find(tasks.begin(), tasks.end(), it->first) == tasks.end())
            it = stopRecords.erase(it);
        else
            ++it;
    }
}

void DebuggerPrivate::stepThreaded(Task* task, StepKind kind, bool onlyThisTask)
{
    if (!task)
        ThrowUnexpected(kDebuggerPrivateSource, __LINE__);
    // A task without a record is not under control here; the command leaves the previous status
    // standing.
    if (!hasStopRecord(task))
        return;
    // This must precede the start of the threads: with a leftover Halted, preInstruction would
    // suspend each task at its first instruction and no command would get anywhere.
    status = DebugStatus::Running;
    hitTask = nullptr;
    stepKind = kind;
    setOrigin(task);
    // Hits belong to one command, so those of the previous one are cleared before anything runs.
    for (auto& [key, watchpoint] : watchpoints)
        watchpoint.hit = false;
    dropRemovedStopRecords();

    // the list is taken first: tasks loaded while the others run add records
    std::vector<Task*> toRun;
    {
        std::lock_guard<std::mutex> lock(statusMutex);
        if (onlyThisTask) {
            toRun.push_back(task);
        } else {
            for (const auto& [recordTask, record] : stopRecords)
                toRun.push_back(recordTask);
        }
    }
    for (Task* each : toRun) {
        ExecuteContext* context = contextOf(each);
        if (context)
            startDebugThread(
                each, [this, context, each] { resumeBody(context, each, true); }, false);
    }
    // Returns once no debug thread is left, including those of tasks loaded meanwhile. From here
    // on the contexts can be examined without racing those threads.
    joinDebugThreads();

    dropRemovedStopRecords();
    bool allEnded = true;
    std::vector<Task*> records;
    {
        // Taken afresh, since tasks may have been loaded or removed during the run.
        std::lock_guard<std::mutex> lock(statusMutex);
        for (const auto& [recordTask, record] : stopRecords) {
            if (!onlyThisTask || recordTask == task)
                records.push_back(recordTask);
        }
    }
    for (Task* each : records) {
        ExecuteContext* context = contextOf(each);
        if (!context)
            continue;
        // Cleared for each command, so that the flag tells only of an error handled in this one.
        context->handleErrorExecuted = false;
        if (context->status() == Error) {
            if (!handleErrorEnabled) {
                // The first unhandled error decides the result; the remaining tasks are not
                // examined.
                status = DebugStatus::Failed;
                return;
            }
            // A handler that is already set is kept; this default is installed only when an error
            // first needs one.
            if (!handleErrorStep) {
                handleErrorStep = [this](Task* failing) {
                    ExecuteContext* c = contextOf(failing);
                    c->setErrno(0);
                    if (Frame* frame = c->currentFrame()) {
                        // pc is one past the failing instruction: with pc 8, errPc becomes 7. It
                        // is set before retry() is called, and the context then waits as Suspended
                        // for the next command.
                        frame->errPc = static_cast<std::int32_t>(frame->pc) - 1;
                        c->retry();
                        c->setStatus(Suspended);
                        status = DebugStatus::Halted;
                        c->handleErrorExecuted = true;
                    } else {
                        status = DebugStatus::Failed;
                    }
                };
            }
            handleErrorStep(each);
            // The handler returns nothing, so its success is read from the context: still being in
            // Error means it did not recover.
            if (context->status() == Error) {
                status = DebugStatus::Failed;
                return;
            }
            allEnded = false;
        }
        if (!isEnded(context->status()))
            allEnded = false;
    }
    // A single suspended task is enough to keep the status the hooks set. With no records left at
    // all, the result is Finished.
    if (allEnded)
        status = DebugStatus::Finished;
}

void DebuggerPrivate::stepOnCallerThread(Task* task, StepKind kind)
{
    if (!task)
        ThrowUnexpected(kDebuggerPrivateSource, __LINE__);
    if (!hasStopRecord(task))
        return;
    status = DebugStatus::Running;
    hitTask = nullptr;
    stepKind = kind;
    ExecuteContext* context = contextOf(task);
    if (!context)
        ThrowUnexpected(kDebuggerPrivateSource, __LINE__);
    setOrigin(task);
    for (auto& [key, watchpoint] : watchpoints)
        watchpoint.hit = false;
    dropRemovedStopRecords();

    // Debug threads wait out a pause, but here the wait would block the caller, who may be the one
    // to resume the task.
    if (context->status() == Paused)
        ThrowUnexpected(kDebuggerPrivateSource, __LINE__);
    if (isEnded(context->status()))
        return;
    resumeBody(context, task, false);
    dropRemovedStopRecords();
    context->handleErrorExecuted = false;
    if (context->status() == Error) {
        if (handleErrorEnabled) {
            if (!handleErrorStep) {
                // Both modes share this member, so whichever default is installed first also
                // serves the other mode. Without a frame this one leaves the context in Error,
                // which leads to Failed below.
                handleErrorStep = [this](Task* failing) {
                    ExecuteContext* c = contextOf(failing);
                    if (Frame* frame = c->currentFrame()) {
                        frame->errPc = static_cast<std::int32_t>(frame->pc) - 1;
                        c->retry();
                        c->setStatus(Suspended);
                        status = DebugStatus::Halted;
                    }
                    c->handleErrorExecuted = true;
                };
            }
            handleErrorStep(task);
            if (context->status() != Error)
                return;
        }
        status = DebugStatus::Failed;
        return;
    }
    // Only the named task decides; tasks it loaded may still be running on their threads.
    if (isEnded(context->status()))
        status = DebugStatus::Finished;
}

void DebuggerPrivate::resumeBody(ExecuteContext* context, Task* task, bool wait)
{
    if (wait) {
        if (context->status() == Paused)
            context->waitWhilePaused();
        // Checked after the wait, because a paused task may have been stopped instead of resumed.
        if (isEnded(context->status()))
            return;
    }
    // A breakpoint replaces an instruction with the break word, so a task stopped there has yet to
    // execute the original. It is run from the saved copy, which leaves the breakpoint patched in
    // for the next pass.
    bool owesInstruction = false;
    Breakpoint record;
    {
        std::lock_guard<std::mutex> lock(statusMutex);
        auto it = stopRecords.find(task);
        if (it != stopRecords.end() && it->second.stoppedAtBreak) {
            // Cleared under the lock before use, so the instruction is executed once. The record
            // is copied because the map may change after the lock is released.
            it->second.stoppedAtBreak = false;
            owesInstruction = true;
            record = it->second;
        }
    }
    if (owesInstruction) {
        Frame* frame = context->currentFrame();
        // A break at index 6 leaves pc at 7. Any other value means the frame is not where the
        // record says, and the saved instruction would run in the wrong place.
        if (!frame || frame->pc != static_cast<std::uint32_t>(record.instructionIndex + 1))
            ThrowUnexpected(kDebuggerPrivateSource, __LINE__);
        context->setStatus(Running);
        // Dispatching the break word itself would only hit the breakpoint again.
        if (record.savedInstruction == BreakWord())
            ThrowUnexpected(kDebuggerPrivateSource, __LINE__);
        {
            ExecutingScope scope(context, nullptr);
            context->dispatch(*frame, record.savedInstruction);
        }
        // The single instruction may have paused or ended the task, so its state is checked again
        // before the loop goes on.
        if (context->status() == Paused)
            context->waitWhilePaused();
        if (isEnded(context->status()))
            return;
    }
    // A frame means execution was under way and continues. Without one, only a Linked context is
    // started from its entry; in other states there is nothing to run.
    if (context->currentFrame())
        context->runLoop();
    else if (context->status() == Linked)
        context->run();
}

// --- debug threads ---------------------------------------------------------------------

void DebuggerPrivate::startDebugThread(Task* task, std::function<void()> body, bool newTask)
{
    ExecuteContext* context = contextOf(task);
    std::lock_guard<std::mutex> lock(threadsMutex);
    const std::string name(task->name());
    auto it = debugThreads.find(name);
    // the task's thread of an earlier command still runs it
    if (it != debugThreads.end() && !newTask)
        return;
    // The thread starts while threadsMutex is held, so a join cannot look at the table between its
    // start and its entry there.
    auto thread = std::make_unique<std::thread>([context, body = std::move(body)] {
        runGuarded(context, body);
    });
    if (it == debugThreads.end()) {
        it = debugThreads.emplace(name, nullptr).first;
    } else {
        // An earlier task of that name (since removed) left its thread
        // unjoined; it is joined with the others, never dropped.
        retiredThreads.push_back(std::move(it->second));
    }
    it->second = std::move(thread);
}

void DebuggerPrivate::joinDebugThreads()
{
    // Joined outside the lock, each taken out of the table first: a task
    // loaded meanwhile enters its thread, also under a name just joined.
    std::unique_lock<std::mutex> lock(threadsMutex);
    // Tested again after each join, since the joined task may have loaded others whose threads
    // were added meanwhile.
    while (!debugThreads.empty() || !retiredThreads.empty()) {
        std::unique_ptr<std::thread> thread;
        if (!retiredThreads.empty()) {
            thread = std::move(retiredThreads.back());
            retiredThreads.pop_back();
        } else {
            auto it = debugThreads.begin();
            thread = std::move(it->second);
            debugThreads.erase(it);
        }
        // The thread being joined may itself need this mutex to start a task it loads; keeping it
        // locked would leave both waiting for ever.
        lock.unlock();
        if (thread && thread->joinable())
            thread->join();
        thread.reset();
        lock.lock();
    }
}

void DebuggerPrivate::stopAndJoinDebugThreads()
{
    {
        std::lock_guard<std::mutex> lock(threadsMutex);
        // Without threads no context is touched, so a task suspended between commands is not
        // turned into a stopped one.
        if (debugThreads.empty() && retiredThreads.empty())
            return;
        for (Task* task : executor->tasks()) {
            // Only tasks whose name has a thread are told to stop; otherwise the join below could
            // wait for a task that runs on.
            if (!debugThreads.count(std::string(task->name())))
                continue;
            if (ExecuteContext* context = contextOf(task))
                context->setStatus(Stopped);
        }
    }
    // Called after the lock's scope has ended, because joining takes the same non-recursive mutex.
    joinDebugThreads();
}

void DebuggerPrivate::reset()
{
    // Leftover threads (tasks loaded during a command on the caller's
    // thread) are stopped and joined first: a joinable thread cannot be
    // dropped, and their hooks read the lists cleared below.
    stopAndJoinDebugThreads();
    // The hooks stay installed; loading again replaces them and creates new stop records.
    tasksLoaded = false;
    breakpoints.clear();
    watchpoints.clear();
    {
        std::lock_guard<std::mutex> lock(statusMutex);
        stopRecords.clear();
    }
    status = DebugStatus::Idle;
    // Lets run() be used again, which refuses while a stepping task is set.
    steppingTask = nullptr;
    stepKind = StepKind::Continue;
    // Zero makes the next setOrigin take its origin from the task's current frame.
    originLine = 0;
    originDepth = 0;
}

bool DebuggerPrivate::isInDebugging(Task* task) const
{
    if (!tasksLoaded)
        return false;
    // A given task is judged by its own frames alone. Null asks whether any task has frames,
    // leaving out the non-debug ones.
    if (task) {
        ExecuteContext* context = contextOf(task);
        return context && !context->frames().empty();
    }
    for (Task* each : executor->tasks()) {
        if (each->isNonDebugTask())
            continue;
        ExecuteContext* context = contextOf(each);
        if (context && !context->frames().empty())
            return true;
    }
    return false;
}

bool DebuggerPrivate::isHandleErrorExecuted(Task* task) const
{
    ExecuteContext* context = contextOf(task);
    if (!context)
        ThrowUnexpected(kDebuggerPrivateSource, __LINE__);
    return context->handleErrorExecuted;
}

std::int32_t DebuggerPrivate::stopLine(Task* task) const
{
    ExecuteContext* context = contextOf(task);
    // The record's line is where the task last stopped, so it means nothing while the task runs.
    if (!context || context->status() != Suspended)
        return 0;
    std::lock_guard<std::mutex> lock(statusMutex);
    auto it = stopRecords.find(task);
    return it == stopRecords.end() ? 0 : it->second.line;
}

// --- non-debug tasks -----------------------------------------------------------------

void DebuggerPrivate::pushEntry(Task* task)
{
    ExecuteContext* context = contextOf(task);
    if (!context)
        ThrowUnexpected(kDebuggerPrivateSource, __LINE__);
    // Nothing runs the task here: no hooks, stop record or thread are set up.
    context->callEntry();
}

namespace {

void mustBeNonDebug(Task* task)
{
    // Only reports the misuse; the callers then return without touching the task.
    std::cout << "task '" << task->name() << "' must be nondebug task" << std::endl;
}

} // namespace

void DebuggerPrivate::doNonDebugWork(Task* task)
{
    if (!task->isNonDebugTask()) {
        mustBeNonDebug(task);
        return;
    }
    std::error_code error;
    // The error_code form does not throw on a file system error; such a path counts as missing.
    if (!std::filesystem::exists(std::filesystem::path(task->bin()), error)) {
        std::cout << "task bin '" << task->bin() << "' does not exist" << std::endl;
        return;
    }
    // the task links on its own thread: until then it still looks Created
    ExecuteContext* context = contextOf(task);
    // A second call before the thread has linked would still see Created, so the list is searched
    // too and keeps the task from being executed twice.
    if (!context || context->status() != Created ||
        std::find(nonDebugTasks.begin(), nonDebugTasks.end(), task) != nonDebugTasks.end())
        return;
    executor->execute(task);
    nonDebugTasks.push_back(task);
}

void DebuggerPrivate::stopNonDebugWork(Task* task)
{
    if (!task->isNonDebugTask()) {
        mustBeNonDebug(task);
        return;
    }
    // Taken off the list before removal, so that no pointer to a removed task stays behind. A task
    // not listed is still stopped and removed.
    if (auto it = std::find(nonDebugTasks.begin(), nonDebugTasks.end(), task); it != nonDebugTasks.end())
        nonDebugTasks.erase(it);
    // removal joins the task's thread outside the executor's lock
    executor->stopTask(task);
    executor->removeTask(task);
}

void DebuggerPrivate::pauseNonDebugWork(Task* task)
{
    if (!task->isNonDebugTask()) {
        mustBeNonDebug(task);
        return;
    }
    ExecuteContext* context = contextOf(task);
    // Only a running task is paused; a finished or failed one must not be given a state from which
    // it could be resumed.
    if (context && context->status() == Running)
        context->setStatus(Paused);
}

void DebuggerPrivate::resumeNonDebugWork(Task* task)
{
    if (!task->isNonDebugTask()) {
        mustBeNonDebug(task);
        return;
    }
    ExecuteContext* context = contextOf(task);
    // The counterpart of pausing: only Paused goes back to Running, so a stopped task is not
    // revived.
    if (context && context->status() == Paused)
        context->setStatus(Running);
}

void DebuggerPrivate::stopNonDebugWorks()
{
    for (Task* task : nonDebugTasks) {
        // A listed task may already have left the executor; without a context there is nothing to
        // stop.
        if (!contextOf(task))
            continue;
        executor->stopTask(task);
        executor->removeTask(task);
    }
    // Cleared after the loop, because erasing entries one by one would invalidate the iteration.
    nonDebugTasks.clear();
}

void DebuggerPrivate::pauseNonDebugWorks()
{
    for (Task* task : nonDebugTasks) {
        ExecuteContext* context = contextOf(task);
        // The list is kept, so resumeNonDebugWorks finds the same tasks again.
        if (context && context->status() == Running)
            context->setStatus(Paused);
    }
}

void DebuggerPrivate::resumeNonDebugWorks()
{
    for (Task* task : nonDebugTasks) {
        ExecuteContext* context = contextOf(task);
        if (context && context->status() == Paused)
            context->setStatus(Running);
    }
}

} // namespace ulvar
