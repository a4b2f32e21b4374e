// Interrupt requests and their delivery, native calls, and the checks of
// compiled routines before they run.
#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/common/private/SymbolTable.h"
#include "ulvar/lib/vmcore/Executor.h"
#include "ulvar/lib/vmcore/Insn.h"
#include "ulvar/lib/vmcore/OpaqueFunction.h"
#include "ulvar/lib/vmcore/private/ExecuteContext.h"
#include "ulvar/lib/vmcore/private/ExecutorPrivate.h"
#include "ulvar/lib/vmcore/private/ExtCallWrapper.h"

#include <iostream>
#include <sstream>

namespace ulvar {

namespace {

constexpr std::string_view kExecuteContextInterruptsSource = "src/ulvar/lib/vmcore/private/ExecuteContextInterrupts";

// Being thread-local, this differs between a task's own thread and a timer's or another task's.
// That is how isExecutingThread tells the task's own raise from a foreign one.
thread_local ExecuteContext* t_context = nullptr;
thread_local Frame* t_returnFrame = nullptr;

// the number in an interrupt variable as the language's 32-bit integer
std::int32_t truncated(double number)
{
    // Casting a number beyond the 64-bit range is undefined, so such a number gives 0. The negated
    // test also catches NaN, which fails every comparison.
    if (!(number > -9.2e18 && number < 9.2e18))
        return 0;
    // The steps through 64 bits and unsigned 32 bits keep the low 32 bits: 4294967297 becomes 1,
    // and 4294967295 becomes -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(number)));
}

} // namespace

// --- request queue ---------------------------------------------------------------

unsigned RequestQueue::push(double* var, bool store)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Number 0 stays free, because popFront uses it for a variable that needs no store and
    // raiseConnected for a raise that was not queued. After 4294967295 comes 1.
    if (++m_counter == 0)
        m_counter = 1;
    // The number goes into the variable at once only when the caller asks for it; otherwise
    // processInterrupts writes it at delivery. The queue entry remembers which case holds.
    if (store)
        *var = static_cast<double>(m_counter);
    m_queue.push_back({var, m_counter, store});
    m_count.store(m_queue.size(), std::memory_order_release);
    updateAttention();
    return m_counter;
}

std::optional<double*> RequestQueue::tryPop(std::uint32_t* number)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_queue.empty())
        return std::nullopt;
    return popFront(number);
}

// Takes the front only if it was raised after the barrier. Raises are queued in the order of their
// numbers, so the front decides for the rest. With barrier 10, front 9 gives -1 and stays, while
// front 11 gives 1 and is taken. Barrier 4294967295 and front 1 give 2, so that one is taken too.
std::optional<double*> RequestQueue::tryPopAfter(std::uint32_t barrier, std::uint32_t* number)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // numbers are compared modulo 2^32, so the order survives the wrap-around
    if (m_queue.empty() || static_cast<std::int32_t>(m_queue.front().number - barrier) <= 0)
        return std::nullopt;
    return popFront(number);
}

// The caller holds m_mutex and has checked that the queue is not empty. Take two unstored raises
// of one variable, 5 and 7: the first pop reports 7 and marks the second raise as stored, so the
// second pop reports 0 and the variable is not written again.
double* RequestQueue::popFront(std::uint32_t* number)
{
    const Raise front = m_queue.front();
    m_queue.pop_front();
    // The variable is to hold the number of its latest raise, as if each
    // raise had stored its own: the number of the last raise of the same
    // variable still queued, unless that one stored it itself. The raises
    // behind count as stored from now on, so that a change the program makes
    // in between stays.
    std::uint32_t latest = front.stored ? 0 : front.number;
    for (Raise& later : m_queue) {
        if (later.var != front.var)
            continue;
        latest = later.stored ? 0 : later.number;
        later.stored = true;
    }
    if (number)
        *number = latest;
    m_count.store(m_queue.size(), std::memory_order_release);
    updateAttention();
    return front.var;
}

std::uint32_t RequestQueue::counter() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_counter;
}

// The counter is not reset, so raises that follow still count as newer than a delivery barrier
// taken before.
void RequestQueue::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.clear();
    m_count.store(0, std::memory_order_release);
    updateAttention();
}

// Callers hold m_mutex; without it a push and a pop at the same time could leave the bit
// contradicting the queue. The other bits of the attention word are left as they are.
void RequestQueue::updateAttention()
{
    if (!m_attention)
        return;
    if (m_queue.empty())
        m_attention->fetch_and(~m_attentionBit, std::memory_order_release);
    else
        m_attention->fetch_or(m_attentionBit, std::memory_order_release);
}

void RequestQueue::setCounter(std::uint32_t value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_counter = value;
}

// --- executing thread -----------------------------------------------------------------

ExecutingScope::ExecutingScope(ExecuteContext* context, Frame* returnFrame)
    : m_previousContext(t_context), m_previousFrame(t_returnFrame)
{
    // The destructor puts the earlier pair back, so scopes can nest on one thread as long as they
    // end in reverse order.
    t_context = context;
    t_returnFrame = returnFrame;
}

ExecutingScope::~ExecutingScope()
{
    t_context = m_previousContext;
    t_returnFrame = m_previousFrame;
}

// Inside a scope of this context the frame given to the scope counts, even if the top of the frame
// stack is another one by then.
Frame* ExecuteContext::returnFrame()
{
    if (t_context == this && t_returnFrame)
        return t_returnFrame;
    return currentFrame();
}

bool ExecuteContext::isExecutingThread() const { return t_context == this; }

Frame* ExecuteContext::nativeCallFrame() const { return t_context == this ? t_returnFrame : nullptr; }

// --- requests ------------------------------------------------------------------------------

InterruptHandler* ExecuteContext::addInterruptHandler(int kind, int mode, double* var, std::uint64_t data)
{
    const KindHandler* entry = kindEntry(kind);
    // a kind beyond the table has no entry that a record could name
    if (!entry) {
        raiseError("err_unkino");
        return nullptr;
    }
    // While the task runs a refusal throws into the asking routine. Outside a
    // run (linking, recovering) the raise only records the error, and the
    // record is appended all the same.
    if (!entry->enabled)
        raiseError("err_unkino");
    bool conflict = false;
    {
        std::lock_guard<std::mutex> lock(m_handlerMutex);
        for (InterruptHandler& handler : m_handlers) {
            conflict = conflict || handler.var == var ||
                       (handler.kind == kind && entry->conflict && entry->conflict(&handler, data));
        }
    }
    if (conflict)
        raiseError("err_unkino");
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    InterruptHandler& handler = m_handlers.emplace_back();
    handler.kind = kind;
    handler.mode = mode;
    handler.var = var;
    handler.data = data;
    handler.context = this;
    // The count of PersKind records has to follow the list, so the functions that erase records
    // lower it and releaseInterruptHandlers sets it to 0.
    if (kind == PersKind)
        ++m_persHandlers;
    return &handler;
}

InterruptHandler* ExecuteContext::findInterruptHandler(double* var)
{
    {
        std::lock_guard<std::mutex> lock(m_handlerMutex);
        for (InterruptHandler& handler : m_handlers) {
            if (handler.var == var)
                return &handler;
        }
    }
    raiseError("err_unkino");
    return nullptr;
}

// A sleeping request keeps its record, but raiseConnected drops its raises and activeHandlers
// leaves it out. Raises dropped this way are not made up for after wakeInterrupt.
void ExecuteContext::sleepInterrupt(double* var)
{
    if (InterruptHandler* handler = findInterruptHandler(var)) {
        std::lock_guard<std::mutex> lock(m_handlerMutex);
        handler->sleeping = true;
    }
}

void ExecuteContext::wakeInterrupt(double* var)
{
    if (InterruptHandler* handler = findInterruptHandler(var)) {
        std::lock_guard<std::mutex> lock(m_handlerMutex);
        handler->sleeping = false;
    }
}

// Drops the record and its connection without calling the kind's release and without the
// renumbering that deleteInterrupt does. For an unknown variable it returns false, raises no error
// and leaves any connection in place.
bool ExecuteContext::removeInterruptHandler(double* var)
{
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it) {
        if (it->var == var) {
            if (it->kind == PersKind)
                --m_persHandlers;
            m_handlers.erase(it);
            m_connections.erase(var);
            return true;
        }
    }
    return false;
}

// Releases the request through its kind, then erases the record and the connection. A variable
// without a record still loses its connection and still causes the renumbering at the end.
void ExecuteContext::deleteInterrupt(double* var)
{
    InterruptHandler* found = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_handlerMutex);
        for (InterruptHandler& handler : m_handlers) {
            if (handler.var == var) {
                found = &handler;
                break;
            }
        }
    }
    // only this task changes the list, so the record stays while it is released
    if (found) {
        const KindHandler* entry = kindEntry(found->kind);
        if (!entry || !entry->enabled)
            ThrowUnexpected(kExecuteContextInterruptsSource, __LINE__);
        // Called with m_handlerMutex free: the mutex is not recursive, so a callback that came
        // back to the handler list would block itself.
        if (entry->release)
            entry->release(found);
    }
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    if (found) {
        for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it) {
            if (&*it == found) {
                if (it->kind == PersKind)
                    --m_persHandlers;
                m_handlers.erase(it);
                break;
            }
        }
    }
    m_connections.erase(var);
    // The variables still connected are numbered afresh from 1 in the map's order: three of them
    // then hold 1, 2 and 3, whatever raise numbers they held before.
    double number = 0;
    for (const auto& [connected, routine] : m_connections)
        *connected = ++number;
}

void ExecuteContext::releaseInterruptHandlers()
{
    std::list<InterruptHandler> handlers;
    {
        std::lock_guard<std::mutex> lock(m_handlerMutex);
        // Swapping the whole list out empties m_handlers in one step, so a raise from another
        // thread finds no request while the callbacks below run without the lock.
        handlers.swap(m_handlers);
        m_persHandlers = 0;
    }
    for (InterruptHandler& handler : handlers) {
        const KindHandler* entry = kindEntry(handler.kind);
        if (entry && entry->release) {
            try {
                entry->release(&handler);
            } catch (const std::exception& error) {
                std::cerr << "releasing an interrupt request failed: " << error.what() << '\n';
            }
        }
    }
}

TimerQueue* ExecuteContext::timers() const
{
    return m_executor ? &m_executor->d()->timers : nullptr;
}

// Queues a raise and returns its number, or 0 when nothing was queued; push does not hand out 0,
// so the two cases cannot be confused.
unsigned ExecuteContext::raiseConnected(double* var)
{
    {
        std::lock_guard<std::mutex> lock(m_handlerMutex);
        InterruptHandler* found = nullptr;
        for (InterruptHandler& handler : m_handlers) {
            if (handler.var == var) {
                found = &handler;
                break;
            }
        }
        if (found) {
            // A sleeping request drops the raise. With a nonzero mode the fired flag lets one
            // raise through: the first sets it, and a second finds it set and returns 0.
            if (found->sleeping || (found->mode != 0 && found->fired))
                return 0;
            found->fired = true;
        } else {
            // a raise from a timer or another task for a request that is
            // gone is dropped; only the task's own raise is its error
            if (!isExecutingThread())
                return 0;
            // The null carries the missing request out of the locked block, so that raiseError
            // runs with the mutex released.
            var = nullptr;
        }
    }
    if (!var) {
        raiseError("err_unkino");
        return 0;
    }
    // the variable belongs to the task: a raise from a timer or another
    // thread leaves its number for the delivery to store
    const unsigned number = m_requests.push(var, isExecutingThread());
    notifyAll();
    return number;
}

// The variables are collected under the lock and returned, so that a caller can raise them
// afterwards; raiseConnected takes the same mutex and could not be called while it is held.
std::vector<double*> ExecuteContext::activeHandlers(int kind, std::uint64_t data)
{
    std::vector<double*> vars;
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    for (const InterruptHandler& handler : m_handlers) {
        if (handler.kind == kind && handler.data == data && !handler.sleeping)
            vars.push_back(handler.var);
    }
    return vars;
}

void ExecuteContext::requestSnapshot()
{
    Var* snapint = m_task->d()->findVar("snapint");
    Value* value = snapint ? snapint->value() : nullptr;
    if (!value || !value->isAllocated() || !value->realType() || !value->realType()->isNum())
        return;
    // Raises still pending are dropped, so the snapshot request stands alone in the queue. The
    // push goes past raiseConnected, so sleeping and fired are not looked at, but
    // processInterrupts still needs a record for the variable to learn its kind.
    m_requests.clear();
    m_requests.push(static_cast<double*>(value->ptr()), isExecutingThread());
    notifyAll();
}

void ExecuteContext::connectRoutine(double* var, Function* fn)
{
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    m_connections[var] = fn;
}

Function* ExecuteContext::connectedRoutine(double* var) const
{
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    const auto it = m_connections.find(var);
    return it == m_connections.end() ? nullptr : it->second;
}

// Kind 1 is what processInterrupts passes to pushFrame for a trap routine. Only the top frame is
// looked at, not the frames below it.
bool ExecuteContext::isInTrap()
{
    Frame* f = currentFrame();
    return f && f->kind == 1;
}

void ExecuteContext::setInterruptsDisabled(bool disabled)
{
    m_interruptsDisabled.store(disabled);
    if (!disabled)
        notifyAll();
}

// Delivers queued raises one by one on the calling thread, running each trap routine to its end
// before taking the next raise. A call made while a trap runs is nested and takes only raises
// newer than the barrier.
void ExecuteContext::processInterrupts()
{
    // the common case: two atomic loads, no lock
    if (m_interruptsDisabled.load(std::memory_order_relaxed) || m_requests.empty() ||
        status() != Running)
        return;
    const bool nested = m_deliveryDepth > 0;
    // The barrier is the last number handed out when the outermost delivery begins. Raises up to
    // that number are left to the outer loop, so a trap can be interrupted only by raises that
    // came later.
    if (!nested)
        m_deliveryBarrier = m_requests.counter();
    // The destructor lowers the depth on each early return and on an exception too; a depth left
    // too high would make later deliveries count as nested.
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(m_deliveryDepth);
    while (!m_requests.empty() && !m_interruptsDisabled.load(std::memory_order_relaxed)) {
        std::uint32_t number = 0;
        const std::optional<double*> var =
            nested ? m_requests.tryPopAfter(m_deliveryBarrier, &number) : m_requests.tryPop(&number);
        if (!var)
            return;
        int kind = -1;
        {
            std::lock_guard<std::mutex> lock(m_handlerMutex);
            for (const InterruptHandler& handler : m_handlers) {
                if (handler.var == *var) {
                    kind = handler.kind;
                    break;
                }
            }
        }
        if (kind < 0)
            continue; // the request was deleted after its raise
        // A 0 means that the variable was already given its number, so a change the program made
        // since then is kept.
        if (number != 0)
            **var = static_cast<double>(number);
        if (kind == SnapshotKind) {
            if (takeRequestedSnapshot())
                return;
            // When the snapshot was not taken, the queue is cut down to this one request and
            // delivery ends, so a later call tries again.
            m_requests.clear();
            m_requests.push(*var);
            return;
        }
        Function* trap = connectedRoutine(*var);
        if (!trap)
            continue; // nothing connected: the raise has no effect
        if (Var* intno = m_task->getIntnoVar()) {
            Value* value = intno->value();
            if (value->realType() && value->realType()->isNum())
                value->set(static_cast<double>(truncated(**var)));
        }
        // The state of the interrupted routine has to go into its frame before pushFrame, while
        // currentFrame is still that routine and not the trap.
        if (Frame* f = currentFrame())
            m_vm.saveTo(*f);
        const std::size_t frames = m_frames.size();
        if (!pushFrame(trap, 1, 0)) {
            setStatus(Error);
            return;
        }
        // The frame count from before the push marks the end of the trap: with 3 frames before, it
        // runs at 4 or more, and the loop ends once 3 are left or the status is no longer Running.
        while (m_frames.size() > frames && status() == Running)
            step(*currentFrame());
    }
}

// --- native calls ---------------------------------------------------------------------------

void ExecuteContext::callNative(const void* entryAddress, unsigned argc)
{
    const auto* entry = static_cast<const ulvar_opaque_function*>(entryAddress);
    const int s = status();
    if (s != Running && s != Paused) {
        setStatus(Error);
        return;
    }
    // the slots of this call, kept in the call's own storage: trap routines
    // on the delivery thread make native calls of their own meanwhile
    std::vector<std::uint64_t> extCallArgs;
    {
        // trap routines on another thread may add locals meanwhile
        std::lock_guard<std::recursive_mutex> lock(m_vmMutex);
        if (argc > m_locals.size())
            ThrowUnexpected(kExecuteContextInterruptsSource, __LINE__);
        extCallArgs.reserve(argc + 2);
        if (entry->data)
            extCallArgs.push_back(reinterpret_cast<std::uint64_t>(entry->data));
        extCallArgs.push_back(reinterpret_cast<std::uint64_t>(this));
        // The arguments are the topmost locals: with 10 locals and argc 3 they are slots 7, 8 and
        // 9, in that order. Their addresses are passed, so the native routine works on the slots
        // themselves.
        const std::size_t first = m_locals.size() - argc;
        for (unsigned i = 0; i < argc; ++i)
            extCallArgs.push_back(reinterpret_cast<std::uint64_t>(&m_locals[first + i]));
    }
    if (extCallArgs.size() > MaxNativeSlots) {
        printError("native routine \"%s\" called with too many arguments\n", entry->name);
        setStatus(Error);
        return;
    }
    // The context is in the list in any case, so the index cannot fall below 0. Entry data,
    // context and two arguments make 4 slots and use wrapper 3.
    m_extCallWrappers[extCallArgs.size() - 1]->call(entry->fn, extCallArgs);
}

// The table ends at the entry with a null name. An entry without an address sets Error and stops
// the loop, with the entries before it already bound; an unknown module ends it without an error.
void ExecuteContext::bindExtFunctions(std::string_view moduleName, const ulvar_opaque_function* table)
{
    const auto bind = [](Var* var, const ulvar_opaque_function* entry) {
        Function* fn = var ? Value::ValueToFunction(var->value()) : nullptr;
        if (fn)
            fn->d()->nativeEntry = const_cast<ulvar_opaque_function*>(entry);
    };
    for (const ulvar_opaque_function* entry = table; entry && entry->name; ++entry) {
        if (!entry->fn) {
            printError("c extension \"%s\" doesn't have valid address\n", entry->name);
            setStatus(Error);
            return;
        }
        Module* module = m_task->getModule(moduleName);
        if (!module)
            return;
        if (Var* plain = dynamic_cast<Var*>(module->d()->findVar(entry->name))) {
            bind(plain, entry);
            continue;
        }
        // overloads are held under their signatures: every one calls the same entry
        for (Symbol* symbol : module->d()->symbolTable()->findAll(entry->name, false)) {
            Var* var = dynamic_cast<Var*>(symbol);
            if (!var)
                ThrowUnexpected(kExecuteContextInterruptsSource, __LINE__);
            Var* real = var->realVar();
            if (real && real->type() && real->type()->isProto())
                bind(real, entry);
        }
    }
}

// --- verification -----------------------------------------------------------------------------

bool ExecuteContext::verifyRoutines()
{
    for (Module* module : m_task->modules()) {
        const std::size_t moduleVars = module->vars().size();
        const std::size_t literals = module->d()->literals.size();
        for (Function* fn : module->functions()) {
            // A module may list a routine that belongs to another one. Its operands index the
            // tables of its own module, so they must not be measured against this one.
            if (!fn || fn->module() != module)
                continue;
            const std::vector<std::uint32_t>& insns = fn->insns();
            const auto& tables = fn->d()->caseTables;
            for (std::size_t k = 0; k < insns.size(); ++k) {
                const std::uint32_t word = insns[k];
                // After decoding, out[0] is the opcode, out[1] to out[4] are the field values and
                // out[5] to out[8] their kinds, so field i is out[1 + i] with kind out[5 + i].
                std::uint32_t out[9];
                const int count = DecodeOperands(word, out);
                std::string problem;
                if (out[0] >= OpcodeCount)
                    problem = "no such opcode";
                for (int i = 0; i < count && problem.empty(); ++i) {
                    const std::uint32_t value = out[1 + i];
                    const std::uint32_t kind = out[5 + i];
                    const bool operand = IsOperandField(out[0], i);
                    // Register 0 stands for none and real registers count from 1, so regSize
                    // itself is still valid. The other kinds count from 0 and must stay below
                    // their size.
                    if (kind == FieldRegister && value > fn->regSize())
                        problem = "register out of range";
                    else if (kind == FieldLocal && value >= fn->vars().size())
                        problem = "local variable out of range";
                    else if (kind == FieldModuleVar && value >= moduleVars)
                        problem = "module variable out of range";
                    else if (kind == FieldLiteral && value >= literals)
                        problem = "literal out of range";
                    else if (operand && kind > FieldLiteral)
                        problem = "bad operand kind";
                }
                if (problem.empty() && out[0] == OpcodeCall && out[5] == FieldRegister)
                    problem = "call through a register";
                // every field of these names a value: register 0 is none
                const bool needsValues = (out[0] >= OpcodeLoad && out[0] <= OpcodePostDec) ||
                                         out[0] == OpcodePush || out[0] == OpcodePop;
                for (int i = 0; i < count && problem.empty() && needsValues; ++i) {
                    if (out[5 + i] == FieldRegister && out[1 + i] == 0)
                        problem = "missing operand";
                }
                // literals are never written
                const bool writesField0 = out[0] == OpcodeStore || out[0] == OpcodePop;
                const bool writesField1 = out[0] >= OpcodePreInc && out[0] <= OpcodePostDec;
                if (problem.empty() && ((writesField0 && out[5] == FieldLiteral) ||
                                        (writesField1 && out[6] == FieldLiteral)))
                    problem = "write into a literal";
                if (problem.empty() && out[0] == OpcodeJmp &&
                    (out[1] == JumpIfTrue || out[1] == JumpIfFalse) && out[3] == 0)
                    problem = "conditional jump without register";
                if (problem.empty() && out[0] == OpcodeJmp) {
                    // The displacement counts from the next instruction: at k 4, -5 leads to 0 and
                    // passes, while -6 leads to -1 and is refused. Signed 64-bit arithmetic keeps
                    // a negative target from wrapping to a large index.
                    const std::int64_t target = std::int64_t(k) + 1 + JumpDisplacement(out[2]);
                    if (target < 0 || target >= std::int64_t(insns.size()))
                        problem = "jump outside the routine";
                    if (out[1] == JumpTable) {
                        // Switch tables are found by the index of their jump instruction. Their
                        // targets are absolute instruction indices, not displacements.
                        const auto table = tables.find(static_cast<std::uint32_t>(k));
                        if (table == tables.end()) {
                            problem = "switch jump without table";
                        } else {
                            for (const auto& [literal, to] : table->second) {
                                if (literal >= literals || to >= insns.size())
                                    problem = "switch table out of range";
                            }
                        }
                    }
                }
                if (!problem.empty()) {
                    std::cerr << m_task->bin() << ": " << module->name() << "::" << fn->name() << " at "
                              << k << ": " << problem << '\n';
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace ulvar
