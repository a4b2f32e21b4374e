#pragma once

#include "ulvar/lib/basic/ContextInterface.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/debug/Breakpoint.h"
#include "ulvar/lib/vmcore/PrintClient.h"
#include "ulvar/lib/vmcore/TaskStatus.h"
#include "ulvar/lib/vmcore/private/DecodedCode.h"
#include "ulvar/lib/vmcore/private/OpRunner.h"
#include "ulvar/lib/vmcore/private/SlotStack.h"
#include "ulvar/lib/vmcore/private/VirtualMachine.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

struct ulvar_opaque_function;

namespace ulvar {

class Arena;
struct DecodedInsn;
enum class FastOp : std::uint8_t;
struct DecodedRoutine;
class Executor;
class ExecutorPrivate;
class Function;
struct KindHandler;
struct OperatorEntry;
class Module;
class TimerQueue;
class PrintClient;
class Task;
class Var;

// One interrupt request of a task. Records keep their address while listed.
struct InterruptHandler {
    int kind = 0;
    // 0 repeating, anything else single (only the first raise counts)
    int mode = 0;
    double* var = nullptr;
    bool sleeping = false;
    bool fired = false;
    std::uint64_t data = 0;
    ExecuteContext* context = nullptr;
};

// Raised interrupts waiting for delivery, by interrupt variable. The count
// lets the run loop test for work without taking the lock.
class RequestQueue {
public:
    // Numbers the raise (never 0) and queues it. With store, the number goes
    // into the variable at once; only the task's own thread may do that, other
    // raisers leave it to the delivery.
    unsigned push(double* var, bool store = true);
    // The popped raise's variable. `number`, when given, gets the number
    // the delivery stores into the variable (the latest raise's), or 0 when
    // the raises stored it themselves.
    std::optional<double*> tryPop(std::uint32_t* number = nullptr);
    // the front entry only when its number is above the barrier (a raise
    // that came after the barrier was taken)
    std::optional<double*> tryPopAfter(std::uint32_t barrier, std::uint32_t* number = nullptr);
    std::uint32_t counter() const;
    bool empty() const { return m_count.load(std::memory_order_acquire) == 0; }
    void clear();
    // a word whose bit is set while raises wait (the context's attention word)
    void setAttention(std::atomic<std::uint32_t>* word, std::uint32_t bit)
    {
        m_attention = word;
        m_attentionBit = bit;
    }
    // the counter is process-visible only for tests of its wrap-around
    void setCounter(std::uint32_t value);

private:
    mutable std::mutex m_mutex;
    struct Raise {
        double* var;
        std::uint32_t number;
        bool stored;
    };
    std::deque<Raise> m_queue;
    std::atomic<std::size_t> m_count{0};
    std::uint32_t m_counter = 0;
    std::atomic<std::uint32_t>* m_attention = nullptr;
    std::uint32_t m_attentionBit = 0;
    // keeps the attention bit in step with the queue; under the queue's lock
    void updateAttention();
    // takes the front of a queue that is not empty; under the queue's lock
    double* popFront(std::uint32_t* number);
};

class ExtCallWrapperInterface;

// A hook that runs between instructions. While one is set its bit stays set
// in the context's attention word, so that the run loop sees it in the one
// word it looks at anyway.
template <typename Signature>
class AttentionHook {
public:
    AttentionHook(std::atomic<std::uint32_t>& word, std::uint32_t bit) : m_word(word), m_bit(bit) {}
    AttentionHook(const AttentionHook&) = delete;
    AttentionHook& operator=(const AttentionHook&) = delete;
    AttentionHook& operator=(std::function<Signature> function)
    {
        m_function = std::move(function);
        if (m_function)
            m_word.fetch_or(m_bit, std::memory_order_release);
        else
            m_word.fetch_and(~m_bit, std::memory_order_release);
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(m_function); }
    template <typename... Args>
    void operator()(Args&&... args) const
    {
        m_function(std::forward<Args>(args)...);
    }
    template <typename T>
    const T* target() const
    {
        return m_function.template target<T>();
    }

private:
    std::atomic<std::uint32_t>& m_word;
    const std::uint32_t m_bit;
    std::function<Signature> m_function;
};

// One active routine call. Its slot places (regBase and localBase always;
// the others as FrameSlots::cache finds them, kept for the frame's life since
// slots keep their addresses, valid while slotsFor is the frame's routine).
struct Frame : SlotPlaces {
    // where the routine called from this frame leaves its result
    Value retValue;
    // 1 for trap routines and everything they call
    std::int32_t kind = 0;
    std::int32_t savedStack = 0;
    std::uint32_t pc = 0;
    // the instruction whose error the handler is handling, or -1
    std::int32_t errPc = -1;
    Function* fn = nullptr;
    // the routine's decoded instructions, found at the frame's first instruction
    DecodedRoutine* code = nullptr;
    // the routine the slot places beyond regBase and localBase were found for
    const Function* slotsFor = nullptr;
    // the registers are in one block, and so are the locals when there are any
    bool flat = false;
};

// The active frames of a task, the current one first. Records live in
// blocks that are never given back while the stack lives, so a frame keeps its
// address while others are pushed and popped, and a call reuses the record
// that the last return left (no allocation, no list node).
class FrameStack {
public:
    static constexpr std::size_t BlockBits = 6;
    static constexpr std::size_t BlockSize = std::size_t(1) << BlockBits;

    // walks from the current frame (Down) or from the entry frame (Up)
    template <typename F, bool Down>
    class Walk {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Frame;
        using difference_type = std::ptrdiff_t;
        using pointer = F*;
        using reference = F&;
        Walk() = default;
        Walk(const FrameStack* stack, std::size_t i) : m_stack(stack), m_i(i) {}
        F& operator*() const { return m_stack->slot(Down ? m_stack->m_size - 1 - m_i : m_i); }
        F* operator->() const { return &**this; }
        Walk& operator++()
        {
            ++m_i;
            return *this;
        }
        Walk operator++(int)
        {
            Walk before = *this;
            ++m_i;
            return before;
        }
        bool operator==(const Walk& other) const { return m_i == other.m_i; }

    private:
        const FrameStack* m_stack = nullptr;
        std::size_t m_i = 0;
    };
    using iterator = Walk<Frame, true>;
    using const_iterator = Walk<const Frame, true>;
    using reverse_iterator = Walk<Frame, false>;
    using const_reverse_iterator = Walk<const Frame, false>;

    FrameStack() = default;
    FrameStack(const FrameStack&) = delete;
    FrameStack& operator=(const FrameStack&) = delete;

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    Frame& front() { return *m_top; }
    const Frame& front() const { return *m_top; }
    Frame& back() { return slot(0); }
    const Frame& back() const { return slot(0); }
    // the frame i below the current one (0: the current one)
    Frame& fromTop(std::size_t i) const { return slot(m_size - 1 - i); }
    // the frame below the current one, or null; the record before the
    // current one unless the current one begins a block
    Frame* second() const
    {
        if (m_size < 2)
            return nullptr;
        return (m_size - 1) & (BlockSize - 1) ? m_top - 1 : &slot(m_size - 2);
    }

    // a new current frame, holding whatever its record held last (the caller sets it)
    [[gnu::always_inline]] Frame& pushFront()
    {
        if (m_size & (BlockSize - 1)) [[likely]] {
            // the record after the current one, in the same block
            ++m_size;
            return *++m_top;
        }
        if (m_size == m_blocks.size() * BlockSize)
            addBlock();
        m_top = &slot(m_size++);
        return *m_top;
    }
    void popFront()
    {
        --m_size;
        m_top = m_size ? &slot(m_size - 1) : nullptr;
    }
    // popFront when the frame below the current one is known (second())
    void popFrontTo(Frame* below)
    {
        --m_size;
        m_top = below;
    }
    void clear()
    {
        m_size = 0;
        m_top = nullptr;
    }

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, m_size); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_size); }
    reverse_iterator rbegin() { return reverse_iterator(this, 0); }
    reverse_iterator rend() { return reverse_iterator(this, m_size); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(this, 0); }
    const_reverse_iterator rend() const { return const_reverse_iterator(this, m_size); }

private:
    [[gnu::always_inline]] Frame& slot(std::size_t i) const { return m_blocks[i >> BlockBits][i & (BlockSize - 1)]; }
    [[gnu::noinline]] void addBlock() { m_blocks.push_back(std::make_unique<Frame[]>(BlockSize)); }

    std::vector<std::unique_ptr<Frame[]>> m_blocks;
    std::size_t m_size = 0;
    Frame* m_top = nullptr;
};

inline void VirtualMachine::restoreFrom(const Frame* frame)
{
    m_offset = frame ? frame->savedStack : static_cast<std::int32_t>(m_size);
}

// Everything one run of one task needs beyond the compiled program: frames,
// value slots, the value stack, the status, the error state and the hooks.
// Frames, slots and the value stack belong to the thread that runs the task;
// the status and the notifications may be used from any thread.
class ExecuteContext : public ContextInterface {
public:
    static constexpr std::size_t RunnerCount = 33;
    static constexpr std::uint32_t IdleInsn = 0x4FFFFF00;
    // request kinds the virtual machine itself raises
    static constexpr int TimerKind = 6;
    static constexpr int PersKind = 7;
    static constexpr int SnapshotKind = 8;
    static constexpr int ErrorKind = 9;

    ExecuteContext(Executor* executor, Arena* arena, Task* task = nullptr);
    ~ExecuteContext() override;
    ExecuteContext(const ExecuteContext&) = delete;
    ExecuteContext& operator=(const ExecuteContext&) = delete;

    // ContextInterface
    Arena* arena() override { return m_arena; }
    void reportOpError(OpKind kind, OpError error, const Location& where) override;

    Executor* executor() const { return m_executor; }
    Task* task() const { return m_task; }
    ExecuteContext* parent() const { return m_parent; }
    // whether a thread was started for the task and not yet joined by waitTasks
    bool hasThread() const { return m_thread != nullptr; }
    void setParent(ExecuteContext* parent) { m_parent = parent; }
    Function* entry() const { return m_entry; }
    // the task's native callbacks for objects of that kind; null outside 0 to 9
    const KindHandler* kindEntry(int kind) const;

    // --- status -------------------------------------------------------------
    int status() const { return m_status.load(); }
    // Finished and Stopped are final: later changes are ignored
    void setStatus(int status);

    // --- configuration (only while Created; otherwise the task goes to Error)
    PrintClient* printClient() const { return m_printClient; }
    void setPrintClient(PrintClient* client);
    std::uint32_t maxCallDepth() const { return m_maxCallDepth; }
    void setMaxCallDepth(std::uint32_t depth);

    // run-time diagnostic through the print client, when one is set
    template <typename... Args>
    void printError(const char* format, Args... args) const;

    // --- frames and slots ---------------------------------------------------
    Frame* currentFrame() { return m_frames.empty() ? nullptr : &m_frames.front(); }
    // the frame below the current one
    Frame* callerFrame() { return m_frames.second(); }
    const FrameStack& frames() const { return m_frames; }
    // the frame i below the current one, or null
    Frame* frameAt(std::size_t i) { return i < m_frames.size() ? &m_frames.fromTop(i) : nullptr; }
    // argc 0 means all parameters of fn; false when no call is made
    bool pushFrame(Function* fn, int kind, unsigned argc);
    void popFrame();
    // what popFrame does once nothing watches the frame's variables: the
    // current frame's slots and record go, the value stack is the caller's again
    void dropFrame(const Frame& current)
    {
        if (current.regBase < m_registers.size())
            m_registers.resize(current.regBase);
        if (current.localBase < m_locals.size())
            m_locals.resize(current.localBase);
        m_frames.popFront();
        m_vm.restoreFrom(currentFrame());
    }
    std::uint32_t nextInsn(Frame& frame);
    // all bits set past the end
    std::uint32_t peekInsn(const Frame& frame) const;
    void jumpTo(Frame& frame, unsigned pc);
    bool allocLocal(Value& slot, Var* var);
    void initValue(Value& value);
    // Slots keep their addresses while others are added and removed, so
    // pointers into them stay valid for the life of the slot.
    SlotStack& locals() { return m_locals; }
    SlotStack& registers() { return m_registers; }
    VirtualMachine& vm() { return m_vm; }

    // --- values seen from outside --------------------------------------------
    void pushBoolRetValue(bool value);
    void pushNumRetValue(double value);
    void pushEnumRetValue(int value);
    void pushStringRetValue(const char* text);
    void pushRecordRetValue(const void* data);
    std::string_view currentSourceFile() const;
    unsigned currentLine() const;

    // --- value watching (only while wpCallback is set) ------------------------------
    // Orders values by the storage they designate; overlapping storage is
    // equivalent, so a field or element finds the variable that contains it.
    struct StorageOrder {
        bool operator()(const Value* a, const Value* b) const;
    };
    using WatchPoints = std::multimap<Value*, Watchpoint, StorageOrder>;
    bool hasWpCallback() const { return static_cast<bool>(wpCallback); }
    // reports every watched variable whose storage holds the slot's; leaving
    // names the variable that goes out of scope (reported without a value)
    void notifyValueChanged(Value* slot, Var* leaving);
    // runs updater on the slot and reports the change when it returns true
    bool updateValue(Value* slot, const std::function<bool(Value*)>& updater);
    // watches the variables of every frame again (after a reload)
    void rewatchLocals();
    // adds a watch point keyed by the slot
    void watch(Value* slot, Var* var);
    bool isWatched(Value* slot, Var* var) const;
    // the watch points of a frame's variables (after pushFrame, before popFrame);
    // false when a variable has no storage (the task is then in Error)
    bool watchLocals(const Frame& frame);
    void unwatchLocals(const Frame& frame);
    // a module variable at link time, unless its module was given with the input flag
    bool watchGlobal(Module* module, Var* var);
    void clearWatchPoints();
    const WatchPoints& watchPoints() const { return m_watchPoints; }
    // A durable copy of a text made outside the run (a debugger expression's
    // string literal): equal texts share one copy in the context's arena, so
    // repeated evaluations do not grow it.
    char* internText(std::string_view text);

    // --- waiting (task thread) --------------------------------------------------
    // sleeps until the next notification or a status other than Running
    void waitForNotify();
    std::uint64_t timedWait(std::uint64_t ns);
    void sleepFor(std::uint64_t ns, std::uint64_t minSlice);
    // blocks while the status is Paused
    void waitWhilePaused();
    // wakes every waiter (status changes, interrupts, signal acknowledgements)
    void notifyAll();
    // the mutex of those waits and wake-ups
    std::mutex& waitMutex() const { return m_mutex; }

    // --- child tasks ------------------------------------------------------------
    std::optional<Task*> loadTask(std::string_view name, const std::filesystem::path& bin,
                                  bool breakOnEntry, const std::vector<std::string>& libs,
                                  PrintClient* client, int maxCallDepth);
    void startLoadedTask(Task* task);
    bool unloadTask(Task* task);

    // --- linking and running -----------------------------------------------------
    void link(bool recovering);
    void findEntry();
    void run();
    void callEntry();
    void runLoop();
    void step(Frame& frame);
    void dispatch(Frame& frame, std::uint32_t insn);
    OpRunner* runner(std::uint32_t opcode) const;
    // the routine a call instruction of the frame would call, without calling
    // it; null for another instruction or an empty routine value
    Function* calleeOf(Frame& frame, std::uint32_t insn);
    void setRunner(std::uint32_t opcode, std::unique_ptr<OpRunner> runner);
    // The decoded form of a routine's instructions, made on first use (or at
    // link time) and made again when its instruction vector changed.
    DecodedRoutine* decodedRoutine(Function* fn);
    // decodes every routine of the task's modules
    void decodeRoutines();

    // --- interrupts (raising on any thread, delivery on the executing thread)
    InterruptHandler* addInterruptHandler(int kind, int mode, double* var, std::uint64_t data);
    // raises "err_unkino" when the variable has no request
    InterruptHandler* findInterruptHandler(double* var);
    void sleepInterrupt(double* var);
    void wakeInterrupt(double* var);
    // erases the request of the variable (and its connection); false when none
    bool removeInterruptHandler(double* var);
    // Ends the variable's request (its kind's release runs first, outside the
    // lock, so a timer callback can finish), drops its connection and numbers
    // the remaining connected variables 1, 2, 3 ...
    void deleteInterrupt(double* var);
    // the release of every request's kind, at the end of the context
    void releaseInterruptHandlers();
    // the raise's sequence number, or 0 when it does not count
    unsigned raiseConnected(double* var);
    void requestSnapshot();
    void connectRoutine(double* var, Function* fn);
    Function* connectedRoutine(double* var) const;
    // the executor's timers; null for a context without executor
    TimerQueue* timers() const;
    bool isInTrap();
    bool interruptsDisabled() const { return m_interruptsDisabled.load(std::memory_order_relaxed); }
    void setInterruptsDisabled(bool disabled);
    RequestQueue& requests() { return m_requests; }
    [[gnu::always_inline]] bool hasPersHandlers() const { return m_persHandlers.load(std::memory_order_relaxed) != 0; }
    // runs the trap routines of pending interrupts; between instructions only
    void processInterrupts();
    // handlers of one kind whose data matches, not sleeping (a copy of the variables)
    std::vector<double*> activeHandlers(int kind, std::uint64_t data);
    // the frame whose native call is in progress on this thread, or null
    Frame* nativeCallFrame() const;

    // --- snapshots -------------------------------------------------------------------
    // Writes the task's state (handlers, connections, globals, frames). False,
    // with the output incomplete, when an entry cannot be written; the status
    // does not change.
    bool writeSnapshot(std::ostream& out);
    // Restores a task that was added and not linked (links it, recovering);
    // false, with the task in Error, when the snapshot does not fit the task.
    bool recover(std::istream& in);
    // the reading after the compiled file path and the task name
    void readSnapshot(std::istream& in);
    // one variable entry (type name and value line); false sets Error
    bool readValue(std::istream& in, Var* var, Value& value, Module* module);
    // one variable entry (header and value line); false when it cannot be written
    bool writeValue(std::ostream& out, Var* var, const Value& value);
    // the first module-level variable whose storage starts at p, or null
    Var* findGlobalByAddress(const void* p) const;
    // the first variable of the frame's routine whose slot has data pointer p, or null
    Var* findLocalByAddress(std::uint64_t p, const Frame& frame);

    // --- native calls -------------------------------------------------------------------
    // One native call with the last argc locals as arguments; entry points at
    // a native table entry (name, function, data).
    void callNative(const void* entry, unsigned argc);
    // binds one registered native table to the opaque routines of its module
    void bindExtFunctions(std::string_view moduleName, const ulvar_opaque_function* table);
    // Held by whichever thread runs instructions of this task while an
    // interruptible native call is in progress, and by native code that
    // touches the context's frames or arena from the call thread.
    std::recursive_mutex& vmMutex() { return m_vmMutex; }
    // the frame that receives native results on this thread (the calling
    // frame of the native call in progress), else the current frame
    Frame* returnFrame();
    // true while this thread executes instructions or native code of the task
    bool isExecutingThread() const;

    // --- verification ---------------------------------------------------------------------
    // every instruction of every routine decodes to fields in range; prints
    // and returns false otherwise
    bool verifyRoutines();

    // --- language errors -------------------------------------------------------------
    int currentErrno() const;
    void setErrno(int number);
    // throws UlvarError while Running; otherwise sets Error and returns
    void raiseErrno(int number);
    void raiseError(const char* name);
    // the Raise routine: 0 passes the current error on to the nearest caller
    // with an error handler
    void raise(int number);
    bool enterErrorHandler();
    void raiseToCaller();
    void retry();
    void tryNext();
    void errorHandlerEnd();

private:
    // Everything that must be looked at between two instructions, in one
    // word: the status is not Running, raised interrupts wait, or a hook
    // runs before or after each instruction.
    static constexpr std::uint32_t NotRunningBit = 1;
    static constexpr std::uint32_t PendingBit = 2;
    static constexpr std::uint32_t PreHookBit = 4;
    static constexpr std::uint32_t PostHookBit = 8;
    std::atomic<std::uint32_t> m_attention{NotRunningBit};

public:
    // debugger hooks, called on the task's thread
    AttentionHook<void(ExecuteContext*)> preInstructionHook{m_attention, PreHookBit};
    AttentionHook<void(ExecuteContext*)> postInstructionHook{m_attention, PostHookBit};
    std::function<void(ExecuteContext*)> breakHook;
    std::function<void(ExecuteContext*, Value* target, Value* value)> storeHook;
    // the value-watch callback; runs on the thread that changed the value
    std::function<void(VarView&&)> wpCallback;
    // starts a child task that loadTask loaded
    std::function<void(Task*)> loadTaskCallback;
    bool errorHandled = false;
    // set when the debugger turned this task's unhandled error into a halt
    bool handleErrorExecuted = false;

private:
    friend class Executor;
    friend class ExecutorPrivate;

    static bool hasErrorHandler(const Function* fn);
    // Runs the frame's instructions on the typed paths while nothing needs
    // attention between two of them; returns after the first instruction
    // that needs more (a runner, another frame, a status change, a raise).
    void runDecoded(Frame& frame);
    // How the threaded loop left: before running anything (the frame's
    // instruction needs the general path), before an instruction that needs
    // it after running others, or at a jump, call or return after which
    // something asks for a look (attention, changed words, a frame without
    // a threaded form).
    enum class ThreadedExit { Nothing, Bailed, Boundary };
    // Runs the frame (and the frames its calls make and its returns reach)
    // from its pc on the routines' threaded forms; the frame's routine has
    // one, its slots are flat and its decoded form is current.
    ThreadedExit runThreaded(Frame& frame);
    // what follows every instruction: the pause wait, interrupt delivery and
    // the debugger's post-instruction hook
    void finishInstruction();
    // the decoded instruction the frame's last fetched word came from; null
    // when the word is another (a breakpoint's saved word) or its runner was
    // replaced
    DecodedInsn* decodedAt(Frame& frame, std::uint32_t insn);
    // Runs the instruction on the typed paths; false, with nothing changed,
    // when the case needs the opcode's runner (errors, hooks, shared storage,
    // types without a typed path).
    bool executeDecoded(Frame& frame, FrameSlots& slots, DecodedInsn& insn);
    // Runs four instructions marked for fusion as one, with the effects of
    // running them one by one; false, with nothing changed, when any of them
    // would not take its typed path with the types cached at it.
    bool executeFused(Frame& frame, FrameSlots& slots, DecodedInsn* insns);
    // the same once the first run armed them: only the types, the storage and
    // the store's conditions are tested
    template <std::uint8_t Fuse, std::uint8_t Op, bool LoadX, bool LoadY>
    static int armedStep(ExecuteContext& context, Value* registers, Value* firstLocal,
                          const DecodedInsn& first, unsigned blocked);
    // the same with the sources and the store's target found; without
    // Checked, the types and storage of the three were found good before
    template <std::uint8_t Fuse, std::uint8_t Op, bool LoadX, bool LoadY, bool Checked = true>
    static int placedStep(ExecuteContext& context, Value* registers, Value* x, Value* y, Value* target,
                          const DecodedInsn& first, unsigned blocked);
    int runPlaced(Value* registers, Value* x, Value* y, Value* target, const DecodedInsn& first,
                  unsigned blocked);
    static std::uint8_t armedShapeFor(std::uint8_t fuse, FastOp op, bool loadX, bool loadY);
    // A store's target that keeps it from its typed path: constants fail
    // after the write, persistent variables may raise their change
    // interrupts (both on the runner).
    [[gnu::always_inline]] bool storeTargetBlocked(const DecodedInsn& d) const
    {
        return d.var[0] ? (d.targetFlags & DecodedInsn::ConstTarget) ||
                              ((d.targetFlags & DecodedInsn::PersTarget) && hasPersHandlers())
                        : hasPersHandlers();
    }
    // what keeps the stores of armed sequences from their typed paths now
    [[gnu::always_inline]] unsigned blockedStores() const
    {
        return (storeHook || hasWpCallback() ? unsigned(DecodedInsn::BlockedByHooks) : 0u) |
               (hasPersHandlers() ? unsigned(DecodedInsn::BlockedByPersHandlers) : 0u);
    }
    // what an armed sequence did: nothing (its checks failed), went on after
    // its last instruction, or took its jump
    enum { ArmedFailed, ArmedWentOn, ArmedJumped };
    int runArmed(Value* registers, Value* firstLocal, const DecodedInsn& first, unsigned blocked);
    // Turns of a loop whose head is an armed branch and whose every turn is
    // one run ending in the jump back at back; the place where the turns
    // left off (the exit, or an instruction they do not take)
    struct LoopExit {
        std::uint32_t pc;
        // left at the head because something asks for attention
        bool attention;
    };
    LoopExit loopTurns(Frame& frame, FrameSlots& slots, DecodedRoutine& code, std::uint32_t head,
                       std::uint32_t back);
    void armPlaces(FrameSlots& slots, DecodedInsn* insns, Value* x, Value* y, Value* target);
    const OperatorEntry* siteOperator(DecodedInsn& insn, Value* left, Value& right);
    bool binaryOperator(FrameSlots& slots, DecodedInsn& insn);
    bool unaryOperator(FrameSlots& slots, DecodedInsn& insn);
    bool elementPointer(DecodedInsn& insn, Value* reg, Value* aggregate);
    bool quickStep(DecodedInsn& insn, Value* first, Value* second);
    bool pushArgument(FrameSlots& slots, DecodedInsn& insn);
    bool callRoutine(Frame& frame, FrameSlots& slots, DecodedInsn& insn);
    // the lean frame pushed when the site's last checks still hold, else
    // null; ownCode: the callee's decoded form in this context, whose code
    // writes each register before reading it (its registers are left as they are)
    Frame* leanCall(Frame& frame, FrameSlots& slots, DecodedInsn& insn, DecodedRoutine* ownCode = nullptr);
    // the lean frame of a call through a proved site (DecodedInsn::provedCall)
    // whose value and argument types are the proved ones and whose arguments
    // lie in one block, else null with nothing changed; running: the caller's
    // decoded form; places: the new frame's slot places
    Frame* provedCall(Frame& frame, const DecodedInsn& insn, DecodedRoutine* running, SlotPlaces& places);
    // empties the registers of a frame that a lean call made without emptying them
    void emptyRegisters(Frame& frame);
    // the call with every check of the call runner
    bool checkedCall(Frame& frame, FrameSlots& slots, DecodedInsn& insn);
    // args: the arguments when they lie in one block (argumentBlock), else null
    void pushLeanFrame(Frame& caller, Function* fn, const DecodedInsn& insn, std::size_t first, Value* args,
                       DecodedRoutine* ownCode = nullptr);
    Value* argumentBlock(std::size_t first);
    Frame& pushLeanRecord(const Frame& caller, Function* fn, DecodedRoutine* code, const SlotPlaces& places,
                          bool flat);
    // the caller's saved stack and result type for a lean call (firstByValue:
    // the first by-value argument, or null)
    void leaveCaller(Frame& caller, const DecodedInsn& insn, const Value* firstByValue);
    bool returnValue(Frame& frame, FrameSlots& slots, DecodedInsn& insn);
    // with stepStore, a store after the pop runs at once as a step of its own
    bool popResult(Frame& frame, FrameSlots& slots, DecodedInsn& insn, bool stepStore = true);
    // the snapshot request: true when the task ended (Finished after the
    // snapshot file was written, Error when it could not be); false when the
    // task is not at a line start yet
    bool takeRequestedSnapshot();
    bool writeSnapshotFile();

    std::atomic<int> m_status{Created};
    Executor* m_executor = nullptr;
    Arena* m_arena = nullptr;
    Task* m_task = nullptr;
    ExecuteContext* m_parent = nullptr;
    Function* m_entry = nullptr;
    std::unique_ptr<std::thread> m_thread;
    PrintClient* m_printClient = nullptr;
    FrameStack m_frames;
    SlotStack m_registers;
    SlotStack m_locals;
    VirtualMachine m_vm;
    mutable std::mutex m_mutex;
    std::condition_variable m_condition;
    // counts notifications, so that a waiter never misses one given before it sleeps
    std::uint64_t m_notifications = 0;
    std::array<std::unique_ptr<OpRunner>, RunnerCount> m_runners;
    // the runner table still holds the runner the context was built with
    std::array<bool, RunnerCount> m_ownRunner{};
    // no runner was replaced (fused instructions need their own runners)
    bool m_allOwnRunners = true;
    std::unordered_map<const Function*, std::unique_ptr<DecodedRoutine>> m_decoded;
    // this context's number among all contexts of the process (never 0)
    const std::uint64_t m_codeId;
    // the operator error callback of the typed paths, made once
    OpErrorCallback m_opCallback;
    Type* m_numType = nullptr;
    Type* m_boolType = nullptr;
    std::uint32_t m_maxCallDepth = 0;
    // the frame count at which a call fails (the depth limit, or none)
    std::size_t m_frameLimit = SIZE_MAX;

    // value watching; the lock lets a shared variable be reported from
    // another thread while the task's own thread adds and removes its locals
    mutable std::mutex m_watchMutex;
    WatchPoints m_watchPoints;
    std::mutex m_internMutex;
    std::unordered_map<std::string_view, char*> m_internedTexts;

    // interrupts
    mutable std::mutex m_handlerMutex;
    std::list<InterruptHandler> m_handlers;
    std::unordered_map<double*, Function*> m_connections;
    RequestQueue m_requests;
    std::atomic<bool> m_interruptsDisabled{false};
    std::atomic<int> m_persHandlers{0};
    std::recursive_mutex m_vmMutex;
    std::array<std::unique_ptr<ExtCallWrapperInterface>, 128> m_extCallWrappers;

    friend class CallRunner;
    friend class BinOpRunner;
    friend class UnaryRunner;
    friend class PopRunner;
    // while set, the fused store of a shared operation delivers no interrupts
    int m_deferInterrupts = 0;
    // Nesting of deliveries. A nested one delivers only raises that came
    // after the outermost one began: the raises queued before it are taken
    // one after another by the outermost loop. Nesting each of them in the
    // trap before it would go one call deeper per queued raise, and a long
    // queue (a fast timer while interrupts were disabled) would exhaust the
    // task thread's stack.
    int m_deliveryDepth = 0;
    std::uint32_t m_deliveryBarrier = 0;
    // while a snapshot is written: the frame whose native call is cut short
    // and the start of its call's line, where the restored task goes on
    const Frame* m_snapshotCallFrame = nullptr;
    std::uint32_t m_snapshotCallPc = 0;
};

// Marks the current thread as executing a task (and which frame receives
// native results) for its lifetime.
class ExecutingScope {
public:
    ExecutingScope(ExecuteContext* context, Frame* returnFrame);
    ~ExecutingScope();
    ExecutingScope(const ExecutingScope&) = delete;
    ExecutingScope& operator=(const ExecutingScope&) = delete;

private:
    ExecuteContext* m_previousContext;
    Frame* m_previousFrame;
};

template <typename... Args>
void ExecuteContext::printError(const char* format, Args... args) const
{
    if (m_printClient)
        m_printClient->printError(format, args...);
}

} // namespace ulvar
