/*
 * Takes one task from its binary to the end of its run. link() loads and checks the binary, picks
 * the entry routine, gives module variables their storage and moves the status from Created to
 * Linked; run() pushes the entry frame and loops until no frame is left or the status stops the
 * loop. Frames draw on shared stacks for arguments, locals, registers and record storage, so
 * pushFrame and popFrame must pair up. Status changes go through setStatus, which also wakes the
 * waiting methods through one mutex, condition and notification counter. Results of native
 * routines are written to the calling frame under a separate recursive lock.
 */
#include "ulvar/lib/vmcore/private/ExecuteContext.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/NativeInterface.h"
#include "ulvar/lib/SocketRoutines.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/Field.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/basic/private/VarPrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/common/BinaryFileLoader.h"
#include "ulvar/lib/vmcore/DatabaseInstance.h"
#include "ulvar/lib/vmcore/Executor.h"
#include "ulvar/lib/vmcore/Insn.h"
#include "ulvar/lib/vmcore/OpaqueFunction.h"
#include "ulvar/lib/vmcore/Operand.h"
#include "ulvar/lib/vmcore/UlvarError.h"
#include "ulvar/lib/vmcore/private/ExecutorPrivate.h"
#include "ulvar/lib/vmcore/private/ExtCallWrapper.h"

#include <chrono>
#include <cstring>
#include <iostream>
#include <memory_resource>

namespace ulvar {

namespace {

constexpr std::string_view kExecuteContextSource = "src/ulvar/lib/vmcore/private/ExecuteContext";

// Statuses that setStatus never replaces. Error is not one of them, so a task in error can still
// become Stopped.
bool isFinal(int status) { return status == Finished || status == Stopped; }

std::uint64_t nextContextNumber()
{
    // One counter serves all contexts and is atomic because contexts may be made on different
    // threads. The increment comes before the value is returned, so the first context gets 1.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

// Tells whether initValue has anything to do for a type; other types, and a null type, are left as
// their storage is.
bool needsInit(Type* type)
{
    Type* real = type ? type->realType() : nullptr;
    return real && (real->isEnum() || real->isArray() || real->isRecord());
}

} // namespace

// --- construction -------------------------------------------------------------

ExecuteContext::ExecuteContext(Executor* executor, Arena* arena, Task* task)
    : m_executor(executor), m_arena(arena), m_task(task),
      m_vm(executor ? executor->stackSize() : 0x100000), m_codeId(nextContextNumber())
{
    // Has to come before the task is made below, since that allocates from the arena.
    if (!arena)
        ThrowUnexpected(kExecuteContextSource, __LINE__);
    const std::vector<std::string> dirs =
        executor ? executor->d()->libDirs : std::vector<std::string>{};
    // A task passed in only gains the library directories; otherwise one is made in the arena, and
    // the destructor here does not delete it.
    if (m_task) {
        for (const std::string& dir : dirs)
            m_task->addLibDir(dir);
    } else {
        // the libraries every compiled task was compiled against; manifests
        // do not name them
        const std::vector<std::filesystem::path> paths(dirs.begin(), dirs.end());
        m_task = std::pmr::polymorphic_allocator<>(arena).new_object<Task>(
            arena, paths, ImportBuiltin | ImportVendorBuiltin);
    }
    // The callback captures the executor's private part, not this context. Without an executor it
    // stays empty and startLoadedTask does nothing.
    if (executor) {
        ExecutorPrivate* owner = executor->d();
        loadTaskCallback = [owner](Task* child) { owner->startTask(child); };
    }
    m_runners[OpcodeCall] = std::make_unique<CallRunner>();
    m_runners[OpcodeJmp] = std::make_unique<JmpRunner>();
    m_runners[OpcodeLoad] = std::make_unique<LoadRunner>();
    m_runners[OpcodeStore] = std::make_unique<StoreRunner>();
    m_runners[OpcodeMove] = std::make_unique<MoveRunner>();
    m_runners[OpcodeGetPtr] = std::make_unique<GetPtrRunner>();
    // The operator kind is the opcode's distance from OpcodeAdd, so OpcodeAdd gives kind 0.
    // Opcodes and kinds must therefore keep the same order; reordering one alone would run the
    // wrong operator.
    for (std::uint32_t op = OpcodeAdd; op <= OpcodeXor; ++op)
        m_runners[op] = std::make_unique<BinOpRunner>(static_cast<OpKind>(op - OpcodeAdd));
    // Unary kinds are also counted from OpcodeAdd, not from OpcodeUMinus, because they continue
    // the numbering of the binary ones.
    for (std::uint32_t op = OpcodeUMinus; op <= OpcodePostDec; ++op)
        m_runners[op] = std::make_unique<UnaryRunner>(static_cast<OpKind>(op - OpcodeAdd));
    m_runners[OpcodeReturn] = std::make_unique<ReturnRunner>();
    m_runners[OpcodePush] = std::make_unique<PushRunner>();
    m_runners[OpcodePop] = std::make_unique<PopRunner>();
    m_runners[OpcodeIBreak] = std::make_unique<IBreakRunner>();
    m_runners[OpcodeNop] = std::make_unique<NopRunner>();
    m_extCallWrappers = makeExtCallWrappers(std::make_index_sequence<MaxNativeSlots>{});
    m_ownRunner.fill(true);
    // The request queue shares the attention word with setStatus but has its own bit, so neither
    // clears what the other set.
    m_requests.setAttention(&m_attention, PendingBit);
    // The result tells the operator whether to go on: this context when there is no error, null
    // once the error has been reported.
    m_opCallback = [this](OpKind kind, OpError error) -> ContextInterface* {
        if (error == OpNoError)
            return this;
        reportOpError(kind, error, Location());
        return nullptr;
    };
    m_numType = numType();
    m_boolType = boolType();
}

ExecuteContext::~ExecuteContext()
{
    // The order matters: the task's thread is joined before handlers and sockets are released, so
    // it cannot be using them while they go.
    clearWatchPoints();
    if (m_thread && m_thread->joinable()) {
        // A thread cannot join itself, and destroying a std::thread that is still joinable ends
        // the program as well.
        if (m_thread->get_id() == std::this_thread::get_id())
            std::terminate(); // a context destroyed by its own thread cannot outlive it
        m_thread->join();
    }
    m_thread.reset();
    releaseInterruptHandlers();
    releaseContextSockets(this);
    forgetMotionPointer(this);
}

// --- status -------------------------------------------------------------------

void ExecuteContext::setStatus(int status)
{
    // compare-and-swap: a concurrent stop is never overwritten by a later store
    int current = m_status.load();
    // A failed exchange reloads current, so the final test is made again on the newest status. If
    // Running is to become Paused while another thread stores Stopped, the exchange fails, current
    // is now Stopped, and the method returns without a change.
    do {
        if (isFinal(current))
            return;
    } while (!m_status.compare_exchange_weak(current, status));
    {
        // under the lock, so that the last of two racing changes sets the bit
        std::lock_guard<std::mutex> lock(m_mutex);
        // Reads the stored status again instead of the argument, which another thread may have
        // replaced since the exchange.
        if (m_status.load() == Running)
            m_attention.fetch_and(~NotRunningBit, std::memory_order_release);
        else
            m_attention.fetch_or(NotRunningBit, std::memory_order_release);
    }
    // waits on the task's sockets end; the records stay for the task's thread
    if (status == Error || status == Stopped)
        shutdownContextSockets(this);
    // Must stay outside the block above: notifyAll locks m_mutex itself, and that mutex is not
    // recursive.
    notifyAll();
}

void ExecuteContext::notifyAll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counted under the lock, so a waiter cannot miss a notification between testing its condition
    // and going to sleep; a changed count also tells a real notification from a spurious wake-up.
    ++m_notifications;
    m_condition.notify_all();
}

void ExecuteContext::setPrintClient(PrintClient* client)
{
    // Accepted only before linking; a later call puts the context in Error instead of changing the
    // client.
    if (status() != Created) {
        setStatus(Error);
        return;
    }
    m_printClient = client;
}

void ExecuteContext::setMaxCallDepth(std::uint32_t depth)
{
    if (status() != Created) {
        setStatus(Error);
        return;
    }
    m_maxCallDepth = depth;
    // A depth of 0 means no limit, expressed here as the largest size so that a plain comparison
    // with the frame count works.
    m_frameLimit = depth ? depth : SIZE_MAX;
}

// --- frames -------------------------------------------------------------------

bool ExecuteContext::pushFrame(Function* fn, int kind, unsigned argc)
{
    // Expects the arguments to be on top of m_locals already; they become the new frame's first
    // locals without being moved. Returns false when the call cannot be made, with no new frame
    // left behind.
    if (!fn)
        ThrowUnexpected(kExecuteContextSource, __LINE__);
    // The frames already present are counted: with a limit of 3, the fourth push fails.
    if (m_maxCallDepth > 0 && m_frames.size() >= m_maxCallDepth) {
        raiseError("err_callstack_depth_exceeded");
        return false;
    }
    // An argc of 0 stands for the routine's own parameter count.
    const std::uint32_t n = argc ? argc : fn->paramsCount();
    if (n > m_locals.size())
        ThrowUnexpected(kExecuteContextSource, __LINE__);
    // With 10 locals on the stack and 3 arguments, the frame's locals begin at index 7.
    const std::size_t firstArg = m_locals.size() - n;
    const std::vector<Var*>& vars = fn->vars();

    // The entry routine has no caller, so nothing is saved and no result slot is prepared for it.
    if (Frame* caller = currentFrame()) {
        m_vm.saveTo(*caller);
        // by-value arguments were allocated one after another downwards: the
        // first one's top is where the call's storage begins
        for (std::uint32_t i = 0; i < n && i < vars.size(); ++i) {
            if (vars[i]->isByRef())
                continue;
            Value& arg = m_locals[firstArg + i];
            if (arg.isAllocated() && arg.type()) {
                // The offset just past the argument, measured from the stack's base: an 8-byte
                // argument at offset 960 gives 968. An argument stored outside this stack falls
                // out of the range tested next and leaves savedStack alone.
                const std::int64_t top =
                    static_cast<std::byte*>(arg.ptr()) + arg.type()->size() - m_vm.base();
                if (top >= 0 && top <= std::int64_t(m_vm.size()))
                    caller->savedStack = static_cast<std::int32_t>(top);
            }
            // Only the first by-value argument counts; those passed by reference before it were
            // skipped.
            break;
        }
        Type* returnType = fn->type();
        if (returnType && !returnType->isVoid()) {
            caller->retValue.setType(returnType);
            if (returnType->isRecord()) {
                const std::int32_t align = std::max(returnType->align(), 1);
                // A record result is placed directly below the saved position, rounded down to its
                // alignment: with savedStack 1000, size 20 and alignment 8, 980 becomes 976. The
                // mask works only for alignments that are powers of two. A negative offset means
                // the stack has no room.
                const std::int64_t off =
                    (std::int64_t(caller->savedStack) - returnType->size()) & -std::int64_t(align);
                if (off < 0) {
                    raiseError("err_nomem");
                    return false;
                }
                // The result slot now points into the stack; pushRecordRetValue later copies a
                // native routine's record there.
                caller->retValue.ptr() = m_vm.base() + off;
            }
        }
    }
    // An opaque routine gets no frame of its own: the caller stays the current frame, with its
    // result slot ready.
    if (fn->isOpaque())
        return true;

    Frame frame;
    frame.fn = fn;
    frame.kind = kind;
    frame.localBase = static_cast<std::uint32_t>(firstArg);
    // a frame's registers lie in one block of the stack
    frame.regBase = static_cast<std::uint32_t>(m_registers.blockStart(fn->regSize()));
    // Pushed before the locals are set up, because the failure paths below undo the call with
    // popFrame, which works on the current frame.
    m_frames.pushFront() = frame;
    // A call whose locals cannot be set up leaves no half-built frame: the
    // error belongs to the caller, at its call instruction.
    try {
        // Starts after the arguments, which already have their slots: with 5 variables and 2
        // arguments, j runs through 2, 3 and 4.
        for (std::size_t j = n; j < vars.size(); ++j) {
            m_locals.emplace_back(vars[j]->type(), nullptr);
            if (!allocLocal(m_locals.back(), vars[j])) {
                popFrame();
                return false;
            }
        }
    } catch (...) {
        popFrame();
        throw;
    }
    if (!watchLocals(m_frames.front())) {
        popFrame();
        return false;
    }
    // Registers are added last, so a call that failed above has not grown the register stack by
    // them.
    m_registers.resize(m_registers.size() + fn->regSize());
    return true;
}

void ExecuteContext::popFrame()
{
    Frame* f = currentFrame();
    if (!f)
        ThrowUnexpected(kExecuteContextSource, __LINE__);
    // Needs the frame's locals, so it comes before the frame is dropped.
    if (hasWpCallback())
        unwatchLocals(*f);
    dropFrame(*f);
}

// The pc moves on before the instruction runs. While one executes, pc names the next, which is why
// currentLine and the error report look at pc - 1.
std::uint32_t ExecuteContext::nextInsn(Frame& frame)
{
    const std::vector<std::uint32_t>& insns = frame.fn->d()->insns;
    if (frame.pc >= insns.size())
        ThrowUnexpected(kExecuteContextSource, __LINE__);
    return insns[frame.pc++];
}

// Unlike nextInsn it does not move the pc, and past the end it returns a word of all ones instead
// of throwing.
std::uint32_t ExecuteContext::peekInsn(const Frame& frame) const
{
    const std::vector<std::uint32_t>& insns = frame.fn->insns();
    return frame.pc < insns.size() ? insns[frame.pc] : 0xFFFFFFFFu;
}

void ExecuteContext::jumpTo(Frame& frame, unsigned pc)
{
    // One past the last instruction is accepted: in a routine of 10 instructions, 10 passes and 11
    // throws. Fetching from there with nextInsn throws.
    if (pc > frame.fn->insns().size())
        ThrowUnexpected(kExecuteContextSource, __LINE__);
    frame.pc = pc;
}

bool ExecuteContext::allocLocal(Value& slot, Var* var)
{
    if (var->isByRef())
        ThrowUnexpected(kExecuteContextSource, __LINE__);
    if (var->size() == 0)
        ThrowUnexpected(kExecuteContextSource, __LINE__);
    // A constant takes no space on the stack; its slot is simply assigned from the variable's
    // value.
    if (var->isConst()) {
        slot = *var->value();
        return true;
    }
    Type* type = var->type();
    // The alignment comes from the real type, while the slot keeps the declared one. Null means no
    // storage was obtained, and pushFrame then drops the frame.
    void* data = m_vm.alloc(*this, var->size(), static_cast<std::uint32_t>(type->realType()->align()));
    if (!data)
        return false;
    slot = Value(type, data);
    // The type's defaults go in first, so that a value held by the variable itself, assigned next,
    // replaces them.
    initValue(slot);
    if (var->isAllocated())
        slot.assign(var->value());
    return true;
}

// Gives each enum inside a value its first member, going down through arrays and records by
// recursion. Other scalars are not touched.
void ExecuteContext::initValue(Value& value)
{
    Type* type = value.realType();
    if (!type)
        return;
    const OpErrorCallback callback = [this](OpKind kind, OpError error) -> ContextInterface* {
        if (error == OpNoError)
            return this;
        reportOpError(kind, error, Location());
        return nullptr;
    };
    if (type->isEnum()) {
        const auto& members = type->d()->asEnum()->members;
        // An enum without members has no first value, so its storage stays as it is.
        if (!members.empty())
            value.set(static_cast<int>(members.front().value));
    } else if (type->isArray()) {
        const std::int32_t count = type->elementCount(callback);
        Operand aggregate(&value);
        for (std::int32_t i = 0; i < count; ++i) {
            std::optional<Value> element = TypePrivate::elementAt(aggregate, i, callback);
            if (!element)
                ThrowUnexpected(kExecuteContextSource, __LINE__);
            // Array elements share one type, so the first that needs nothing ends the loop: an
            // array of 1000 numbers stops at i = 0.
            if (!needsInit(element->type()))
                break;
            initValue(*element);
        }
    } else if (type->isRecord() && !type->isSignal()) {
        const std::vector<Field*>& fields = type->d()->asRecord()->fields;
        Operand aggregate(&value);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // Fields differ in type, so one that needs nothing is skipped and the rest are still
            // visited, unlike in the array case.
            if (!needsInit(fields[i]->type))
                continue;
            std::optional<Value> element =
                TypePrivate::elementAt(aggregate, static_cast<double>(i), callback);
            if (!element)
                ThrowUnexpected(kExecuteContextSource, __LINE__);
            initValue(*element);
        }
    }
}

// --- values seen from outside -----------------------------------------------------

// Native results go to the frame that called the native routine, also when
// trap routines run meanwhile on another thread.
void ExecuteContext::pushBoolRetValue(bool value)
{
    // Recursive, so a thread that already holds the lock may push a result. With no frame to
    // return to, the value is dropped.
    std::lock_guard<std::recursive_mutex> lock(m_vmMutex);
    if (Frame* f = returnFrame())
        f->retValue.set(value);
}

void ExecuteContext::pushNumRetValue(double value)
{
    std::lock_guard<std::recursive_mutex> lock(m_vmMutex);
    if (Frame* f = returnFrame())
        f->retValue.set(value);
}

void ExecuteContext::pushEnumRetValue(int value)
{
    std::lock_guard<std::recursive_mutex> lock(m_vmMutex);
    if (Frame* f = returnFrame())
        f->retValue.set(value);
}

void ExecuteContext::pushStringRetValue(const char* text)
{
    std::lock_guard<std::recursive_mutex> lock(m_vmMutex);
    // The text is copied into the arena, so the native routine may release its buffer once this
    // returns. Null counts as the empty string.
    if (Frame* f = returnFrame())
        f->retValue.set(m_arena->copyString(text ? text : ""));
}

void ExecuteContext::pushRecordRetValue(const void* data)
{
    std::lock_guard<std::recursive_mutex> lock(m_vmMutex);
    Frame* f = returnFrame();
    if (!f || !data)
        return;
    Value& slot = f->retValue;
    // The slot must already have storage, which pushFrame gives it for a routine that returns a
    // record. The number of bytes copied comes from the slot's type, so data must hold at least
    // that many.
    if (!slot.isAllocated() || !slot.type())
        ThrowUnexpected(kExecuteContextSource, __LINE__);
    std::memcpy(slot.ptr(), data, static_cast<std::size_t>(slot.type()->size()));
}

std::string_view ExecuteContext::currentSourceFile() const
{
    return m_frames.empty() ? std::string_view() : m_frames.front().fn->getPath();
}

unsigned ExecuteContext::currentLine() const
{
    if (m_frames.empty())
        return 0;
    const Frame& f = m_frames.front();
    // With pc 5 the running instruction is number 4. At pc 0 nothing has been fetched yet, and
    // subtracting would wrap round.
    return f.fn->d()->getLine(f.pc == 0 ? 0 : f.pc - 1);
}

// --- waiting -----------------------------------------------------------------------

void ExecuteContext::waitForNotify()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The count is taken under the lock, so only notifications after this point end the wait;
    // earlier ones are not remembered. A status other than Running ends it too, or prevents it
    // from starting.
    const std::uint64_t seen = m_notifications;
    m_condition.wait(lock, [&] { return m_notifications != seen || status() != Running; });
}

std::uint64_t ExecuteContext::timedWait(std::uint64_t ns)
{
    // The steady clock keeps the measured time right when the system time is changed.
    const auto start = std::chrono::steady_clock::now();
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const std::uint64_t seen = m_notifications;
        // Ends early on any notification, status changes included, so callers must use the
        // returned time and not assume that ns has passed.
        m_condition.wait_for(lock, std::chrono::nanoseconds(ns),
                             [&] { return m_notifications != seen; });
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
}

void ExecuteContext::sleepFor(std::uint64_t ns, std::uint64_t minSlice)
{
    // A sleep shorter than the smallest slice returns at once, without handling interrupts.
    if (ns < minSlice)
        return;
    do {
        const std::uint64_t elapsed = timedWait(ns);
        processInterrupts();
        // A notification may cut a wait short: of 1000 ns, woken after 400, 600 remain. Time spent
        // in interrupt handling or in a pause is not subtracted, because elapsed covers the wait
        // alone.
        ns = elapsed < ns ? ns - elapsed : 100;
        if (ns < minSlice)
            return;
        waitWhilePaused();
    } while (status() == Running);
}

void ExecuteContext::waitWhilePaused()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Returns for any status but Paused, Stopped and Error included, so callers test the status
    // again afterwards.
    m_condition.wait(lock, [&] { return status() != Paused; });
}

// --- child tasks ---------------------------------------------------------------------

std::optional<Task*> ExecuteContext::loadTask(std::string_view name, const std::filesystem::path& bin,
                                              bool breakOnEntry,
                                              const std::vector<std::string>& libs,
                                              PrintClient* client, int maxCallDepth)
{
    std::error_code error;
    if (!std::filesystem::exists(bin, error))
        return std::nullopt;
    // A task of that name is returned as it stands; the binary, libraries, client and depth passed
    // in are not applied to it.
    for (Task* existing : m_executor->tasks()) {
        if (existing->name() == name)
            return existing;
    }
    const std::string binText = std::filesystem::absolute(bin, error).string();
    // Refuses a binary that this task or one of its ancestors was made from, so a chain of tasks
    // cannot load itself again without end.
    for (ExecuteContext* ctx = this; ctx; ctx = ctx->m_parent) {
        if (ctx->m_task->bin() == binText)
            return std::nullopt;
    }
    Task* child = m_executor->addTask(name);
    ExecuteContext* childContext = m_executor->d()->findContext(child);
    if (!childContext)
        ThrowUnexpected(kExecuteContextSource, __LINE__);
    childContext->m_parent = this;
    child->setBin(bin);
    child->setBreakpointOnEntry(breakOnEntry);
    const std::vector<std::string>& dirs = m_task->libDirs();
    for (auto it = dirs.rbegin(); it != dirs.rend(); ++it)
        child->addLibDir(*it);
    for (const std::string& lib : m_task->d()->imported)
        child->importLib(lib);
    for (const std::string& lib : libs)
        child->importLib(lib);
    // Client and depth must be set before link, since both setters accept only a context that is
    // still Created.
    childContext->setPrintClient(client ? client : m_printClient);
    // A negative depth takes over this context's limit, while 0 removes it.
    childContext->setMaxCallDepth(maxCallDepth < 0 ? m_maxCallDepth
                                                   : static_cast<std::uint32_t>(maxCallDepth));
    childContext->link(false);
    if (childContext->status() == Linked) {
        // The child is ready but not running; startLoadedTask sets it going.
        childContext->setStatus(Loaded);
        return child;
    }
    // A child that fails to link puts the loading context in Error as well.
    setStatus(Error);
    return std::nullopt;
}

void ExecuteContext::startLoadedTask(Task* task)
{
    if (loadTaskCallback)
        loadTaskCallback(task);
}

bool ExecuteContext::unloadTask(Task* task)
{
    if (!m_executor->d()->findContext(task))
        return false;
    m_executor->removeTask(task);
    return true;
}

// --- linking -------------------------------------------------------------------------

void ExecuteContext::link(bool recovering)
{
    if (status() != Created) {
        setStatus(Error);
        return;
    }
    // A task without a binary skips loading and the checks that go with it, and its modules are
    // used as they are.
    if (!m_task->bin().empty()) {
        bool loaded = false;
        std::string reason;
        try {
            BinaryFileLoader loader;
            loaded = loader.load(m_task, std::filesystem::path(m_task->bin()));
            reason = loaded ? std::string() : loader.errorText();
            // Each check runs only when the one before passed, so reason keeps the first cause.
            // Exceptions are turned into the same kind of failure below.
            if (loaded && !m_task->d()->resolveSymbols(false)) {
                loaded = false;
                reason = m_task->d()->unresolvedSymbolsText();
            }
            if (loaded && !verifyRoutines()) {
                loaded = false;
                reason = "invalid instruction";
            }
        } catch (const std::exception& error) {
            loaded = false;
            reason = error.what();
        }
        if (!loaded) {
            // the task's client gets the fixed text; the cause goes to the log
            std::cerr << m_task->bin() << ": " << reason << '\n';
            printError("failed to load task binary\n");
            setStatus(Error);
            return;
        }
    }
    findEntry();
    // findEntry has already printed the cause and set Error.
    if (!m_entry)
        return;
    decodeRoutines();

    ExecutorPrivate* owner = m_executor ? m_executor->d() : nullptr;
    DatabaseInstance* database = m_executor ? m_executor->getDatabase() : nullptr;
    for (Module* module : m_task->modules()) {
        for (Var* var : module->vars()) {
            // Three ways to get storage: the database for persistent variables that are not
            // shared, the executor for shared ones defined here, and local allocation for the
            // rest. Without a database, a persistent variable is allocated locally too.
            if (var->isPers() && !var->isShared() && database) {
                database->load(m_task, module, var);
            } else if (var->isShared() && !var->isExtern()) {
                if (!owner || !owner->registerSharedVar(m_task, module, var, recovering)) {
                    printError("conflict in the definition of shared var '%s'\n", var->cStrName());
                    setStatus(Error);
                    return;
                }
            } else {
                // An extern variable stands for the one it resolves to. Several modules may name
                // the same one; the isAllocated test lets only the first allocate and initialise
                // it.
                Var* real = var->isExtern() ? var->realVar() : var;
                Type* type = real ? real->type() : nullptr;
                // routine holders keep their routine in the value itself
                if (real && !real->isAllocated() && type && !type->realType()->isProto() &&
                    real->size() != 0) {
                    real->d()->allocate();
                    initValue(*real->value());
                }
            }
            if (!watchGlobal(module, var))
                return;
        }
    }
    // Another thread may have changed the status meanwhile. If the task was stopped, setStatus
    // keeps Stopped and ignores the Error.
    if (status() != Created) {
        setStatus(Error);
        return;
    }
    // the snapshot request, once the builtin module provides its kind
    if (const KindHandler* snapshot = kindEntry(SnapshotKind); snapshot && snapshot->enabled) {
        Var* snapint = m_task->d()->findVar("snapint");
        Value* value = snapint ? snapint->value() : nullptr;
        // The handler receives the address of the variable's own storage, so this has to follow
        // the loop that allocates it.
        if (value && value->isAllocated())
            addInterruptHandler(SnapshotKind, 0, static_cast<double*>(value->ptr()), 0);
    }
    {
        std::lock_guard<std::mutex> lock(executorMutex());
        for (const auto& [moduleName, table] : m_task->extFuncs())
            bindExtFunctions(moduleName, static_cast<const ulvar_opaque_function*>(table));
    }
    if (status() == Created)
        setStatus(Linked);
    else
        setStatus(Error);
}

void ExecuteContext::findEntry()
{
    Function* found = nullptr;
    // A name other than "main" is looked up through the task; "main" is searched for module by
    // module, so that a second definition is noticed.
    if (m_task->entry() != "main") {
        found = m_task->getFunction(m_task->entry());
    } else {
        int count = 0;
        for (Module* module : m_task->modules()) {
            Function* fn = module->findFunction("main", false);
            // Counts a routine only in the module that owns it, so one found through another
            // module is not taken for a duplicate.
            if (fn && fn->module() == module) {
                found = fn;
                ++count;
            }
        }
        if (count > 1) {
            printError("multiple 'main' functions found\n");
            setStatus(Error);
            return;
        }
    }
    if (!found || found->insns().empty()) {
        printError("no valid entry function found\n");
        setStatus(Error);
        return;
    }
    // The entry frame is pushed with no arguments and no caller to take a result, hence the void
    // type and the empty parameter list.
    if (found->type() && found->type()->isVoid() && found->paramsCount() == 0) {
        m_entry = found;
        return;
    }
    printError("entry function should have void type and should not have params\n");
    setStatus(Error);
}

// --- running -------------------------------------------------------------------------

void ExecuteContext::run()
{
    if (status() != Linked) {
        setStatus(Error);
        return;
    }
    // When this fails the status is Error, and runLoop returns at its first test.
    callEntry();
    runLoop();
}

void ExecuteContext::callEntry()
{
    if (m_entry) {
        if (pushFrame(m_entry, 0, 0))
            return;
        printError("failed to load entry function, errno: %d\n", currentErrno());
    } else {
        printError("failed to load entry function\n");
    }
    setStatus(Error);
}

void ExecuteContext::runLoop()
{
    if (status() == Error) {
        setStatus(Error);
        return;
    }
    Frame* f = currentFrame();
    if (!f) {
        setStatus(Finished);
        return;
    }
    setStatus(Running);
    ExecutingScope scope(this, nullptr);
    while (f) {
        // Read once per turn, so that both tests below judge the same status.
        const int s = status();
        // a pause that arrives after the instruction's own pause wait holds here
        if (s == Paused) {
            waitWhilePaused();
            continue;
        }
        if (s != Running)
            break;
        // Hooks have to see each instruction, so with either one set they are stepped one at a
        // time; otherwise the decoded form runs. The choice is made anew each turn.
        if (preInstructionHook || postInstructionHook)
            step(*f);
        else
            runDecoded(*f);
        // Fetched again because a call or return changes the current frame.
        f = currentFrame();
    }
    if (!breakHook && status() == Error && f) {
        // The pc has already passed the failing instruction, so the one before it is reported.
        const std::size_t k = f->pc == 0 ? 0 : f->pc - 1;
        const std::string text = k < f->fn->insns().size() ? f->fn->insnToString(k) : std::string();
        const std::string_view path = currentSourceFile();
        const unsigned line = currentLine();
        if (!path.empty() && line != 0) {
            printError("instruction error, in %s:%d: %s, errno: %d\n", std::string(path).c_str(),
                       static_cast<int>(line), text.c_str(), currentErrno());
        } else {
            printError("instruction error, in %s:%s: %s, errno: %d\n",
                       std::string(f->fn->module() ? f->fn->module()->name() : "").c_str(),
                       std::string(f->fn->name()).c_str(), text.c_str(), currentErrno());
        }
    }
    if (status() == Running && !currentFrame())
        setStatus(Finished);
}

void ExecuteContext::step(Frame& frame) { dispatch(frame, nextInsn(frame)); }

void ExecuteContext::dispatch(Frame& frame, std::uint32_t insn)
{
    const int s = status();
    if (s != Running && s != Paused) {
        setStatus(Error);
        return;
    }
    if (preInstructionHook) {
        preInstructionHook(this);
        // The hook may have changed the status. Paused is let through: the instruction runs, and
        // finishInstruction waits afterwards.
        const int after = status();
        if (after == Error || after == Suspended)
            return;
    }
    DecodedInsn* decoded = decodedAt(frame, insn);
    // Without a decoded entry the opcode is taken from the word itself.
    OpRunner* op = decoded ? m_runners[decoded->opcode].get() : runner(DecodeOpcode(insn));
    if (!op)
        ThrowUnexpected(kExecuteContextSource, __LINE__); // no such opcode: the word is not an instruction
    try {
        FrameSlots slots(m_registers, m_locals, frame.regBase, frame.localBase);
        // When the decoded path declines, the runner executes the whole instruction from its word,
        // so executeDecoded must return false only before it has changed anything.
        if (!decoded || !executeDecoded(frame, slots, *decoded))
            op->execute(*this, frame, insn);
    } catch (const UlvarError&) {
        // An error the program handles lets the task go on in its handler; otherwise the status
        // becomes Error and runLoop ends.
        if (!enterErrorHandler())
            setStatus(Error);
    }
    // Takes no frame, since the instruction may have popped the one it ran in.
    finishInstruction();
}

void ExecuteContext::finishInstruction()
{
    // a fused store inside a shared operation neither pauses nor delivers:
    // the operation's own instruction does both once the lock is released
    if (m_deferInterrupts == 0) {
        // The pause comes first, so interrupts that arrive while paused are delivered after the
        // task resumes.
        if (status() == Paused)
            waitWhilePaused();
        if (!m_frames.empty())
            processInterrupts();
    }
    if (postInstructionHook)
        postInstructionHook(this);
}

OpRunner* ExecuteContext::runner(std::uint32_t opcode) const
{
    return opcode < RunnerCount ? m_runners[opcode].get() : nullptr;
}

void ExecuteContext::setRunner(std::uint32_t opcode, std::unique_ptr<OpRunner> runner)
{
    if (opcode >= RunnerCount)
        ThrowUnexpected(kExecuteContextSource, __LINE__);
    m_runners[opcode] = std::move(runner);
    // Records that this opcode no longer has its built-in runner. Nothing here sets either flag
    // back, even if a built-in runner is installed again.
    m_ownRunner[opcode] = false;
    m_allOwnRunners = false;
}

const KindHandler* ExecuteContext::kindEntry(int kind) const
{
    const auto& handlers = m_task->d()->kindHandlers;
    // Negative kinds are rejected before the cast, which would turn them into huge indexes. The
    // pointer returned refers into the task's table and lasts only while that table is not
    // resized.
    if (kind < 0 || static_cast<std::size_t>(kind) >= handlers.size())
        return nullptr;
    return &handlers[static_cast<std::size_t>(kind)];
}

} // namespace ulvar
