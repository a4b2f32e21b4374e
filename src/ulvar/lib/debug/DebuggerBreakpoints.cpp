// Breakpoints (patched break instructions) and watchpoints (address ranges
// checked by the store instruction) of the debugger.
#include "ulvar/lib/debug/DebuggerPrivate.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/debug/Inspection.h"
#include "ulvar/lib/debug/VarView.h"
#include "ulvar/lib/vmcore/Executor.h"
#include "ulvar/lib/vmcore/TaskStatus.h"
#include "ulvar/lib/vmcore/private/ExecuteContext.h"

#include <algorithm>

namespace ulvar {

namespace {

// Stops a task by writing a break word over an instruction, and catches changes of a variable by
// comparing each store with watched address ranges. A command turns a source line or a name into
// an instruction or a piece of storage and records it. Later onBreak and onStore, given a running
// task's context, look that record up and publish the stop through status and hitTask under
// statusMutex. The lists themselves are searched without that lock, so they may change only while
// no task runs. A break word and its enabled record belong together: onBreak throws when it finds
// one without the other.
constexpr std::string_view kDebuggerBreakpointsSource = "src/ulvar/lib/debug/DebuggerBreakpoints";

bool samePlace(const Breakpoint& breakpoint, Task* task, const std::filesystem::path& file,
               unsigned line)
{
    // Task, file and line together identify a record, so two tasks can each hold a breakpoint on
    // the same line, while a second one for the same task updates the first.
    return breakpoint.task == task && breakpoint.file == file &&
           breakpoint.line == static_cast<std::int32_t>(line);
}

bool isDirectory(std::string_view path)
{
    // With the error_code overload, a path that cannot be examined counts as no directory instead
    // of throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(std::filesystem::path(path), error);
}

} // namespace

// --- breakpoint records ----------------------------------------------------------------

bool DebuggerPrivate::resolve(Breakpoint& breakpoint)
{
    // The function, index and saved word are filled in only on success. After false the record
    // must not go to setEnabled, which throws when there is no function.
    if (!breakpoint.task)
        ThrowUnexpected(kDebuggerBreakpointsSource, __LINE__);
    const std::string fileText = breakpoint.file.generic_string();
    for (Module* module : breakpoint.task->modules()) {
        const std::string_view modulePath = module->path();
        // Only a module whose path is a folder can match, and the file's text must begin with that
        // path. This plain prefix test skips a module before its routines are searched.
        if (!isDirectory(modulePath) || fileText.rfind(modulePath, 0) != 0)
            continue;
        for (Function* function : module->functions()) {
            if (function->isExtern() || function->getPath() != fileText)
                continue;
            const auto found =
                function->d()->findInsnForLine(static_cast<std::uint32_t>(breakpoint.line));
            // The lookup can answer with a different line, so the lines are compared: if 40 is
            // asked for and the answer is 42, the routine is passed over and the breakpoint does
            // not move to 42.
            if (!found || found->second != static_cast<std::uint32_t>(breakpoint.line))
                continue;
            breakpoint.function = function;
            breakpoint.instructionIndex = static_cast<std::int32_t>(found->first);
            breakpoint.line = static_cast<std::int32_t>(found->second);
            // The word is read as it stands in the code now. Where a breakpoint is already patched
            // in, this is the break word itself, a case setProgramPointer checks for.
            breakpoint.savedInstruction = function->getInsn(found->first);
            return true;
        }
    }
    return false;
}

void DebuggerPrivate::setEnabled(Breakpoint& breakpoint, bool on)
{
    if (!breakpoint.function)
        ThrowUnexpected(kDebuggerBreakpointsSource, __LINE__);
    // The code is written only when the state changes, so enabling twice patches once. Disabling
    // puts back the word that resolve saved, which is why the two must run in that order.
    const auto index = static_cast<std::size_t>(breakpoint.instructionIndex);
    if (breakpoint.enabled && !on)
        breakpoint.function->setInsn(index, breakpoint.savedInstruction);
    else if (!breakpoint.enabled && on)
        breakpoint.function->setInsn(index, BreakWord());
    breakpoint.enabled = on;
}

Breakpoint DebuggerPrivate::copyOf(const Breakpoint& breakpoint)
{
    // A stop record carries the instruction the task still has to run. The break word in that
    // place would lose the real instruction, so it throws.
    if (breakpoint.savedInstruction == BreakWord())
        ThrowUnexpected(kDebuggerBreakpointsSource, __LINE__);
    Breakpoint copy = breakpoint;
    copy.enabled = true;
    return copy;
}

// --- the break hook ----------------------------------------------------------------------

void DebuggerPrivate::onBreak(ExecuteContext* context)
{
    Frame* frame = context->currentFrame();
    // The pc has already moved past the break word when the hook runs: a word at index 12 is
    // matched by pc 13. A pc of 0 therefore cannot come from a break.
    if (!frame || frame->pc == 0)
        ThrowUnexpected(kDebuggerBreakpointsSource, __LINE__);
    auto it = std::find_if(breakpoints.begin(), breakpoints.end(), [frame](const Breakpoint& b) {
        return b.enabled && b.function == frame->fn &&
               static_cast<std::uint32_t>(b.instructionIndex + 1) == frame->pc;
    });
    if (it == breakpoints.end())
        ThrowUnexpected(kDebuggerBreakpointsSource, __LINE__);
    Breakpoint& breakpoint = *it;
    // The count falls by one on each pass and stays at 0. A count of 3 becomes 2, 1, 0, so the
    // third pass is the first that may stop, and later ones may too. Counts of 0 and 1 both let
    // the first pass stop.
    if (breakpoint.hitCount > 0)
        --breakpoint.hitCount;
    Task* task = context->task();
    {
        std::lock_guard<std::mutex> lock(statusMutex);
        // The record is stored before the decision to stop, so getHitBreakpoint can also report a
        // breakpoint that was only passed.
        stopRecords[task] = copyOf(breakpoint);
    }

    bool stop = false;
    // A breakpoint with a message never stops the task, and its condition is not evaluated.
    // Without a print client the message is dropped and the task still goes on.
    if (!breakpoint.logMessage.empty()) {
        if (PrintClient* client = context->printClient()) {
            client->print(std::string_view(breakpoint.logMessage));
            client->print(std::string_view("\n"));
            client->flush();
        }
    } else if (breakpoint.hitCount == 0) {
        if (breakpoint.condition.empty()) {
            stop = true;
        } else {
            const std::optional<Value> result = inspect::evalExpr(context, breakpoint.condition);
            // A condition that gives no value, or a value that is not a bool, does not stop the
            // task.
            stop = result && result->realType() && result->realType()->isBool() && result->getBool();
        }
    }
    if (!stop) {
        // The replaced instruction runs straight from the record, and the break word stays in the
        // code, so the next pass hits it again. statusMutex is not held here: the instruction may
        // be a store that reaches onStore, which takes the same lock.
        context->dispatch(*frame, breakpoint.savedInstruction);
        return;
    }

    std::lock_guard<std::mutex> lock(statusMutex);
    status = DebugStatus::Halted;
    context->setStatus(Suspended);
    stopRecords[task].stoppedAtBreak = true;
    hitTask = task;
    // Depth and line note where the task halted. The line is taken from the break's own index,
    // because the pc is already at the next instruction, which may belong to another line.
    originDepth = static_cast<std::uint32_t>(context->frames().size());
    originLine = static_cast<std::int32_t>(
        frame->fn->d()->getLine(static_cast<std::size_t>(breakpoint.instructionIndex)));
}

// --- breakpoint commands ---------------------------------------------------------------

bool DebuggerPrivate::addBreakpoint(Task* task, const std::filesystem::path& file, unsigned line,
                                    bool enabled, unsigned hitCount, std::string_view logMessage,
                                    std::string_view condition)
{
    if (!loadTasks())
        return false;
    // An existing record is changed in place and keeps its saved word. Resolving it again while it
    // is armed would read back the break word as if it were the instruction.
    for (Breakpoint& existing : breakpoints) {
        if (samePlace(existing, task, file, line)) {
            setEnabled(existing, enabled);
            existing.hitCount = hitCount;
            existing.logMessage = logMessage;
            existing.condition = condition;
            return true;
        }
    }
    if (!task)
        ThrowUnexpected(kDebuggerBreakpointsSource, __LINE__);
    Breakpoint breakpoint;
    breakpoint.task = task;
    breakpoint.file = file;
    breakpoint.line = static_cast<std::int32_t>(line);
    breakpoint.hitCount = hitCount;
    breakpoint.logMessage = logMessage;
    breakpoint.condition = condition;
    if (!resolve(breakpoint))
        return false;
    setEnabled(breakpoint, enabled);
    breakpoints.push_back(std::move(breakpoint));
    return true;
}

void DebuggerPrivate::deleteBreakpoint(Task* task, const std::filesystem::path& file, unsigned line)
{
    requireLoaded();
    auto it = std::find_if(breakpoints.begin(), breakpoints.end(),
                           [&](const Breakpoint& b) { return samePlace(b, task, file, line); });
    if (it == breakpoints.end())
        return;
    // The real instruction must go back before the record is dropped. Otherwise the break word
    // would stay in the code and the next pass would make onBreak throw.
    setEnabled(*it, false);
    breakpoints.erase(it);
}

void DebuggerPrivate::removeBreakpoints(Task* task)
{
    // debugReload calls this for the old task while its functions still exist, since setEnabled
    // writes into them.
    for (auto it = breakpoints.begin(); it != breakpoints.end();) {
        if (it->task == task) {
            setEnabled(*it, false);
            it = breakpoints.erase(it);
        } else {
            ++it;
        }
    }
}

void DebuggerPrivate::disableBreakpoints()
{
    requireLoaded();
    for (Breakpoint& breakpoint : breakpoints)
        setEnabled(breakpoint, false);
}

void DebuggerPrivate::enableBreakpoints()
{
    requireLoaded();
    // Every record is armed, also one that was added as disabled; the earlier flags are not
    // remembered here, as they are in debugForward.
    for (Breakpoint& breakpoint : breakpoints)
        setEnabled(breakpoint, true);
}

void DebuggerPrivate::clearBreakpoints()
{
    requireLoaded();
    for (Breakpoint& breakpoint : breakpoints)
        setEnabled(breakpoint, false);
    breakpoints.clear();
}

std::vector<Breakpoint> DebuggerPrivate::getBreakpoints(Task* task) const
{
    std::vector<Breakpoint> result;
    for (const Breakpoint& breakpoint : breakpoints) {
        if (breakpoint.task == task)
            result.push_back(breakpoint);
    }
    return result;
}

std::optional<BreakpointHit> DebuggerPrivate::getHitBreakpoint(Task* task) const
{
    std::lock_guard<std::mutex> lock(statusMutex);
    auto it = stopRecords.find(task);
    // A record without a function marks a task that has no breakpoint to report.
    if (it == stopRecords.end() || !it->second.function)
        return std::nullopt;
    const Breakpoint& record = it->second;
    return BreakpointHit{std::filesystem::path(record.function->getPath()),
                         std::string(record.function->name()), record.line, record.stoppedAtBreak};
}

// --- watchpoints ---------------------------------------------------------------------------

std::optional<StorageRange> DebuggerPrivate::storageKey(Task* task, Var* var) const
{
    if (!var)
        return std::nullopt;
    Value* value = nullptr;
    // A variable outside function scope is found without a frame, and an extern one through the
    // variable it stands for. A function variable has storage only in a frame.
    if (var->scope() != FunctionScope) {
        Var* real = var->isExtern() ? var->realVar() : var;
        value = real ? real->value() : nullptr;
    } else {
        ExecuteContext* context = contextOf(task);
        Frame* frame = context ? context->currentFrame() : nullptr;
        if (!frame)
            return std::nullopt;
        const std::vector<Var*>& vars = frame->fn->vars();
        auto it = std::find(vars.begin(), vars.end(), var);
        if (it == vars.end())
            return std::nullopt;
        // The slot is the frame's base plus the variable's position in the routine's list: base 10
        // and the third variable give slot 12. Only the current frame is searched, so a caller's
        // variable yields nothing.
        const std::size_t slot = frame->localBase + static_cast<std::size_t>(it - vars.begin());
        if (slot >= context->locals().size())
            return std::nullopt;
        value = &context->locals()[slot];
    }
    if (!value || !value->isAllocated())
        return std::nullopt;
    // The size is at least 1, so even an empty value covers an address. onStore builds its range
    // the same way, and the lookup relies on both agreeing.
    return StorageRange{static_cast<const std::byte*>(value->storageData()),
                        std::max<std::size_t>(value->getSize(), 1)};
}

bool DebuggerPrivate::addWatchpoint(Task* task, Var* var)
{
    if (!loadTasks())
        return false;
    // Asking again for the same pair succeeds and leaves the recorded hit and views alone.
    for (const auto& [key, watchpoint] : watchpoints) {
        if (watchpoint.task == task && watchpoint.var == var)
            return true;
    }
    // a routine variable outside the current routine has no storage yet
    const std::optional<StorageRange> key = storageKey(task, var);
    if (!key)
        return false;
    watchpoints.try_emplace(*key, Watchpoint(task, var));
    return true;
}

Var* DebuggerPrivate::findWatchVar(Task* task, const std::filesystem::path& file, unsigned line,
                                   std::string_view name) const
{
    if (!task)
        return nullptr;
    const std::string fileText = file.generic_string();
    for (Module* module : task->modules()) {
        // a module is its own file, or a folder whose routines name their files
        const bool wholeModule = std::filesystem::path(module->path()) == file;
        bool routineFile = false;
        Function* found = nullptr;
        for (Function* function : module->functions()) {
            if (function->getPath() == fileText)
                routineFile = true;
            if (found || function->isOpaque() || function->isExtern())
                continue;
            if (!wholeModule && function->getPath() != fileText)
                continue;
            // An answer for any line is enough here, unlike in resolve, and the first routine that
            // gives one is kept.
            if (function->d()->findInsnForLine(line))
                found = function;
        }
        if (!wholeModule && !routineFile)
            continue;
        // The first module that owns the file decides. Its answer is returned as it is, and later
        // modules are not tried.
        if (found)
            return found->d()->findVar(name, true);
        return module->findVar(name, false);
    }
    return nullptr;
}

bool DebuggerPrivate::addWatchpoint(Task* task, const std::filesystem::path& file, unsigned line,
                                    std::string_view name)
{
    if (!loadTasks())
        return false;
    Var* var = findWatchVar(task, file, line, name);
    if (!var)
        return false;
    return addWatchpoint(task, var);
}

void DebuggerPrivate::deleteWatchpoint(Task* task, Var* var)
{
    requireLoaded();
    for (auto it = watchpoints.begin(); it != watchpoints.end(); ++it) {
        // The match is by variable and not by address, because storageKey can no longer find a
        // local once its routine is not the current one.
        if (it->second.task == task && it->second.var == var) {
            watchpoints.erase(it);
            return;
        }
    }
}

void DebuggerPrivate::deleteWatchpoint(Task* task, const std::filesystem::path& file, unsigned line,
                                       std::string_view name)
{
    requireLoaded();
    if (Var* var = findWatchVar(task, file, line, name))
        deleteWatchpoint(task, var);
}

void DebuggerPrivate::clearWatchpoints()
{
    requireLoaded();
    watchpoints.clear();
}

void DebuggerPrivate::removeWatchpoints(Task* task)
{
    for (auto it = watchpoints.begin(); it != watchpoints.end();) {
        if (it->second.task == task)
            it = watchpoints.erase(it);
        else
            ++it;
    }
}

std::vector<Watchpoint> DebuggerPrivate::getWatchpoints(Task* task) const
{
    std::vector<Watchpoint> result;
    for (const auto& [key, watchpoint] : watchpoints) {
        if (watchpoint.task == task)
            result.push_back(watchpoint);
    }
    return result;
}

std::optional<WatchpointHit> DebuggerPrivate::getHitWatchpoint(Task* task) const
{
    for (const auto& [key, watchpoint] : watchpoints) {
        // The first hit in key order is reported. The returned pointers refer to the watchpoint's
        // views, so use them only until a later hit replaces the views or the watchpoint is
        // removed.
        if (watchpoint.hit && watchpoint.task == task)
            return WatchpointHit{watchpoint.oldView.get(), watchpoint.newView.get()};
    }
    return std::nullopt;
}

void DebuggerPrivate::onStore(ExecuteContext* context, Value* target, Value* value)
{
    // the map changes only between commands, while no task runs
    if (watchpoints.empty() || !target || !target->isAllocated())
        return;
    const StorageRange written{static_cast<const std::byte*>(target->storageData()),
                               std::max<std::size_t>(target->getSize(), 1)};
    auto it = watchpoints.find(written);
    if (it == watchpoints.end() || !it->second.enabled)
        return;
    Watchpoint& watchpoint = it->second;
    Var* var = watchpoint.var;
    std::string name(var->name());
    Type* varType = var->type() ? var->type()->realType() : nullptr;
    if (varType && (varType->isArray() || varType->isRecord()) && target->type() != var->type()) {
        // A store to part of an array or record shows its byte offset: a write 8 bytes into pose
        // is reported as pose(+8). A store of the whole variable has the same type and keeps the
        // plain name.
        const std::ptrdiff_t offset = written.begin - it->first.begin;
        name += "(+" + std::to_string(offset) + ")";
    }
    std::lock_guard<std::mutex> lock(statusMutex);
    status = DebugStatus::WatchHit;
    hitTask = context->task();
    watchpoint.hit = true;
    // The old view is built from the target itself, so this hook has to run before the new value
    // is written there.
    watchpoint.oldView = std::make_unique<VarView>(name, target, var->scope());
    watchpoint.newView = std::make_unique<VarView>(name, value, var->scope());
}

} // namespace ulvar
