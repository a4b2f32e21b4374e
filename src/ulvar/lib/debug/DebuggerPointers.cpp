// Moving a halted task: the program pointer, the motion pointer, backward
// and forward stepping along motion calls, and reloading changed code.
#include "ulvar/lib/debug/DebuggerPrivate.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/NativeInterface.h"
#include "ulvar/lib/UlvarNative.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/debug/VarView.h"
#include "ulvar/lib/vmcore/PrintClient.h"
#include "ulvar/lib/vmcore/Executor.h"
#include "ulvar/lib/vmcore/Insn.h"
#include "ulvar/lib/vmcore/TaskStatus.h"
#include "ulvar/lib/vmcore/private/ExecuteContext.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <locale>
#include <sstream>

namespace ulvar {

namespace {

// Moves a halted task to another place: to a chosen line, back to an earlier motion call, or into
// a newly built copy of itself. After a move the frame's pc and the task's stop record must agree,
// because the record holds the instruction still to be run when the pc is already past it.
// Stepping back takes two calls: debugBackward leaves the line it found in hitBackward and sets
// BackwardReady, and stepOverBackward acts on both. A reload rebuilds the task from a snapshot and
// places it through setProgramPointer.
constexpr std::string_view kDebuggerPointersSource = "src/ulvar/lib/debug/DebuggerPointers";

// These are compared with the kind of the blocks that findBlock returns, so they must keep the
// values those blocks carry.
constexpr std::int32_t AssignmentBlockKind = 5;
constexpr std::int32_t CallStatementBlockKind = 6;
constexpr std::int32_t PlainBlockKind = 3;

} // namespace

bool DebuggerPrivate::setProgramPointer(Task* task, const std::filesystem::path& file, unsigned line)
{
    if (!loadTasks())
        return false;
    Breakpoint record;
    record.task = task;
    record.file = file;
    record.line = static_cast<std::int32_t>(line);
    // The line must have code of its own, since resolve does not move to a neighbouring line. A
    // refusal here leaves the task where it was.
    if (!task || !resolve(record))
        return false;
    if (record.savedInstruction == BreakWord()) {
        // a breakpoint is patched there: the line owes the word it saved
        auto it = std::find_if(breakpoints.begin(), breakpoints.end(), [&](const Breakpoint& b) {
            return b.task == task && b.file == file && b.line == record.line;
        });
        if (it == breakpoints.end())
            ThrowUnexpected(kDebuggerPointersSource, __LINE__);
        // Without this, copyOf below would throw, as it accepts no record whose saved word is the
        // break word.
        record.savedInstruction = it->savedInstruction;
    }
    ExecuteContext* context = contextOf(task);
    if (!context)
        return false;
    // The pc is set one past the target, just as after a real break: for an instruction at index 7
    // it becomes 8, and the word at 7 is owed through the stop record.
    const auto next = static_cast<unsigned>(record.instructionIndex + 1);
    Frame* frame = context->currentFrame();
    if (frame && frame->fn == record.function) {
        context->jumpTo(*frame, next);
    } else {
        // entered as a call without arguments, so only a routine without parameters
        if (record.function->paramsCount() != 0)
            return false;
        // The stop record that held this frame's own owed instruction is about to be replaced.
        // Moving the pc back, say from 13 to 12, lets the frame fetch that instruction again once
        // the new routine returns.
        if (frame && frame->pc > 0)
            --frame->pc;
        if (!context->pushFrame(record.function, 0, 0))
            return false;
        context->jumpTo(*context->currentFrame(), next);
    }
    {
        std::lock_guard<std::mutex> lock(statusMutex);
        auto it = stopRecords.find(task);
        if (it == stopRecords.end())
            return false;
        // The owed word is run from the record on resume; a breakpoint
        // patched on the line stays armed for later passes.
        it->second = copyOf(record);
        it->second.stoppedAtBreak = true;
    }
    // The old status has to be read before Suspended overwrites it. If the task was paused, the
    // other paused tasks are set to Running below; this one is no longer Paused by then, so the
    // loop passes it by.
    const bool wasPaused = context->status() == Paused;
    originLine = record.line;
    originDepth = static_cast<std::uint32_t>(context->frames().size());
    steppingTask = task;
    status = DebugStatus::Halted;
    context->setStatus(Suspended);
    hitTask = task;
    if (wasPaused) {
        for (Task* each : executor->tasks()) {
            ExecuteContext* other = contextOf(each);
            if (other && other->status() == Paused)
                other->setStatus(Running);
        }
    }
    return true;
}

void DebuggerPrivate::setMotionPointer(Task* task, const std::filesystem::path& file, unsigned line)
{
    // A task without a context throws here, while setProgramPointer returns false for it.
    ExecuteContext* context = contextOf(task);
    if (!context)
        ThrowUnexpected(kDebuggerPointersSource, __LINE__);
    ulvar_set_motion_pointer(context, file.c_str(), static_cast<int>(line));
}

DebugStatus DebuggerPrivate::debugBackward(Task* task)
{
    requireLoaded();
    ExecuteContext* context = contextOf(task);
    Frame* frame = context ? context->currentFrame() : nullptr;
    if (!frame)
        return DebugStatus::BackwardBlocked; // nothing to step back in
    const std::optional<MotionPointer> pointer = motionPointer(context);
    // The search runs inside the current routine only, so a motion pointer in another file blocks
    // it before hitBackward is changed.
    if (!pointer || pointer->line <= 0 ||
        std::filesystem::path(frame->fn->getPath()) != pointer->path)
        return DebugStatus::BackwardBlocked;

    FunctionPrivate* function = frame->fn->d();
    const std::vector<std::uint32_t>& insns = frame->fn->insns();
    hitBackward = static_cast<std::uint32_t>(pointer->line);
    // The line is lowered before it is examined, so the pointer's own line is not a candidate.
    // With the pointer on 20, no code on 19 and 18, and a suitable motion call on 17, the loop
    // ends with hitBackward at 17.
    while (hitBackward != 0) {
        --hitBackward;
        if (function->hasNoInsnOnLine(hitBackward))
            continue;
        const auto found = function->findInsnForLine(hitBackward);
        if (!found)
            break;
        const CodeBlock* block = function->findBlock(found->first);
        // Plain, assignment and return blocks cannot be undone by moving back. The walk goes on
        // over lines flagged as not starting a block and gives up at the first other one.
        if (block->kind == PlainBlockKind || block->kind == AssignmentBlockKind ||
            block->kind == ReturnBlockKind) {
            if (function->isNotBlockStartLine(hitBackward))
                continue;
            break;
        }
        if (block->kind == CallStatementBlockKind) {
            // The block's last instruction must be the call itself, as the callee is decoded from
            // it. Only a callee that can do motion makes the step possible; for another one the
            // name is printed and the search ends.
            if (function->isNotBlockStartLine(hitBackward) && block->last < insns.size() &&
                DecodeOpcode(insns[block->last]) == OpcodeCall) {
                Function* callee = context->calleeOf(*frame, insns[block->last]);
                if (callee && callee->canMotion()) {
                    status = DebugStatus::BackwardReady;
                    return DebugStatus::BackwardReady;
                }
                std::cout << "'" << (callee ? callee->name() : std::string_view())
                          << "' can not backward" << std::endl;
            }
            break;
        }
        std::cout << "current stmt can not backward" << std::endl;
        break;
    }
    status = DebugStatus::BackwardBlocked;
    return DebugStatus::BackwardBlocked;
}

DebugStatus DebuggerPrivate::stepOverBackward(Task* task)
{
    requireLoaded();
    // hitBackward is valid only together with BackwardReady, so without a successful debugBackward
    // first, nothing moves and only the search below runs.
    if (status == DebugStatus::BackwardReady) {
        ExecuteContext* context = contextOf(task);
        Frame* frame = context ? context->currentFrame() : nullptr;
        if (!frame)
            ThrowUnexpected(kDebuggerPointersSource, __LINE__);
        FunctionPrivate* function = frame->fn->d();
        const auto found = function->findInsnForLine(hitBackward);
        if (!found)
            ThrowUnexpected(kDebuggerPointersSource, __LINE__);
        const CodeBlock* block = function->findBlock(found->first);
        if (block->kind != CallStatementBlockKind)
            ThrowUnexpected(kDebuggerPointersSource, __LINE__);
        Function* callee = context->calleeOf(*frame, frame->fn->getInsn(block->last));
        if (callee && callee->isOpaque()) {
            {
                std::lock_guard<std::mutex> lock(statusMutex);
                Breakpoint& record = stopRecords[task];
                record.function = frame->fn;
                record.line = static_cast<std::int32_t>(hitBackward);
                record.stoppedAtBreak = false;
            }
            // The pc is put on the instruction itself and not one past it as in setProgramPointer.
            // Nothing is owed to the task, which is why the record says it did not stop at a
            // break.
            context->jumpTo(*frame, found->first);
            originLine = static_cast<std::int32_t>(hitBackward);
            originDepth = static_cast<std::uint32_t>(context->frames().size());
            if (mode == DebugMode::Threaded)
                stepThreaded(task, StepKind::Over, false);
        }
    }
    // The search is repeated from the new position, so the returned status tells whether another
    // step back is possible.
    debugBackward(task);
    return status;
}

DebugStatus DebuggerPrivate::debugForward(Task* task)
{
    requireLoaded();
    std::vector<bool> breakpointFlags;
    // Each flag is kept by position before the breakpoint is switched off, so that the single step
    // below cannot be cut short and a disabled breakpoint does not come back enabled.
    for (Breakpoint& breakpoint : breakpoints) {
        breakpointFlags.push_back(breakpoint.enabled);
        setEnabled(breakpoint, false);
    }
    std::vector<std::pair<StorageRange, bool>> watchFlags;
    for (auto& [key, watchpoint] : watchpoints) {
        watchFlags.emplace_back(key, watchpoint.enabled);
        watchpoint.enabled = false;
    }
    stepThreaded(task, StepKind::Into, true);
    // The breakpoint flags are put back by index, which works only if the list did not change
    // during the step; a different size throws.
    if (breakpoints.size() != breakpointFlags.size() || watchpoints.size() != watchFlags.size())
        ThrowUnexpected(kDebuggerPointersSource, __LINE__);
    for (std::size_t i = 0; i < breakpoints.size(); ++i)
        setEnabled(breakpoints[i], breakpointFlags[i]);
    for (const auto& [key, enabled] : watchFlags) {
        auto it = watchpoints.find(key);
        if (it != watchpoints.end())
            it->second.enabled = enabled;
    }
    return status;
}

ReloadResult DebuggerPrivate::debugReload(Task** task, const std::filesystem::path& compiledFile,
                                          const std::filesystem::path& snapshotFile,
                                          std::optional<unsigned> line)
{
    if (!task)
        ThrowUnexpected(kDebuggerPointersSource, __LINE__);
    Task* old = *task;
    ExecuteContext* oldContext = contextOf(old);
    if (!oldContext)
        ThrowUnexpected(kDebuggerPointersSource, __LINE__);
    PrintClient* client = oldContext->printClient();
    const std::function<void(VarView&&)> watchCallback = oldContext->wpCallback;
    const std::string entry(old->entry());
    // A task halted on a breakpoint has its pc past the break word: the line
    // it halted at is the stop record's.
    unsigned line0 = 0;
    if (Frame* frame = oldContext->currentFrame()) {
        // This line is only a first answer. With a break at index 12 the pc is 13, which may lie
        // on the next line, so the stop record's line wins when it belongs to the same function.
        line0 = frame->fn->d()->getLine(frame->pc);
        const std::int32_t halted = stopLine(old);
        std::lock_guard<std::mutex> lock(statusMutex);
        auto it = stopRecords.find(old);
        if (halted > 0 && it != stopRecords.end() && it->second.function == frame->fn)
            line0 = static_cast<unsigned>(halted);
    }

    std::string snapshot;
    if (snapshotFile.empty()) {
        std::ostringstream out;
        // The classic locale is used for writing and for reading, so numbers in the snapshot do
        // not depend on the global locale, which might group digits or use a decimal comma.
        out.imbue(std::locale::classic());
        oldContext->writeSnapshot(out);
        snapshot = out.str();
    } else {
        std::ifstream in(snapshotFile, std::ios::binary);
        // This return comes before the new task is added, so there is nothing to undo.
        if (!in)
            return ReloadResult::SnapshotUnreadable;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        snapshot = bytes.str();
    }

    // the snapshot gives the new task the old one's name when it is read;
    // the name it is added under must only be free
    const std::string newName = "recovering_task";
    const std::vector<Task*> tasks = executor->tasks();
    const bool nameInUse = std::any_of(tasks.begin(), tasks.end(),
                                       [&](Task* each) { return each->name() == newName; });
    Task* fresh = executor->addTask(nameInUse ? newName + "+1" : newName);
    if (!compiledFile.empty())
        fresh->setBin(compiledFile);
    fresh->setEntry(entry);
    ExecuteContext* freshContext = contextOf(fresh);
    // The client and the callback are set before recovery, so the new task already has them while
    // its state is being rebuilt.
    freshContext->setPrintClient(client);
    freshContext->wpCallback = watchCallback;
    {
        std::istringstream in(snapshot);
        in.imbue(std::locale::classic());
        bool recovered = false;
        try {
            recovered = executor->recover(fresh, in);
        } catch (const BaseError& error) {
            // the snapshot reader has said what it could not place
            const std::string text = "task '" + std::string(old->name())
                                     + "' is not reloaded: its state cannot be rebuilt in the new task ("
                                     + error.what() + " at " + error.file() + ":" + std::to_string(error.line())
                                     + "); it stays as it was\n";
            if (client)
                client->printError(text);
            else
                std::cerr << text;
        }
        // Up to this point the old task has only been read. Removing the new one is enough to go
        // back, and the caller's pointer still names the old task.
        if (!recovered) {
            executor->removeTask(fresh);
            return ReloadResult::RecoverFailed;
        }
    }

    *task = fresh;
    // The old task's breakpoints must go before removeTask, because disabling them writes into its
    // functions. They are not carried over to the new task, and neither are its watchpoints.
    removeBreakpoints(old);
    removeWatchpoints(old);
    {
        std::lock_guard<std::mutex> lock(statusMutex);
        stopRecords.erase(old);
        if (hitTask == old)
            hitTask = fresh;
    }
    if (steppingTask.load() == old)
        steppingTask = fresh;
    executor->removeTask(old);
    if (freshContext->hasWpCallback())
        freshContext->rewatchLocals();
    attach(freshContext);
    {
        std::lock_guard<std::mutex> lock(statusMutex);
        // setProgramPointer returns false for a task that has no stop record, so a blank one has
        // to exist before the call below.
        stopRecords.insert_or_assign(fresh, Breakpoint{});
    }

    // A line given by the caller wins over the one where the old task halted.
    const unsigned target = line ? *line : line0;
    const std::filesystem::path file(freshContext->currentSourceFile());
    if (setProgramPointer(fresh, file, target))
        return ReloadResult::Reloaded;
    // The reload itself has succeeded and the caller already holds the new task. As the line could
    // not be restored, the current routine is set to begin again at its first instruction.
    if (Frame* frame = freshContext->currentFrame())
        frame->pc = 0;
    return ReloadResult::PointerNotRestored;
}

} // namespace ulvar
