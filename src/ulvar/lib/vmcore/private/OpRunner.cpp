/*
 * Executes one instruction word for one task: the base runner decodes the word and resolves up to
 * three fields to registers, locals, module variables or literals, and the derived runner then
 * works on the resolved values. Push places arguments on top of the locals stack, call turns the
 * topmost ones into a frame or hands them to a native routine, return writes into the caller's
 * frame, and pop takes that result out again. Errors a running program can cause go to the context
 * as a raised error or a status, while inconsistent instructions or state go to ThrowUnexpected.
 * An operator on shared storage and the store after it run under one process-wide lock.
 */
#include "ulvar/lib/vmcore/private/OpRunner.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/vmcore/Insn.h"
#include "ulvar/lib/vmcore/private/ExecuteContext.h"
#include "ulvar/lib/vmcore/private/ExecutorPrivate.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <thread>

namespace ulvar {

namespace {

constexpr std::string_view kOpRunnerSource = "src/ulvar/lib/vmcore/private/OpRunner";

bool opRunnerIsShared(Value* value)
{
    // The order matters: ptr() is consulted only for a value that exists and is allocated. Null
    // and unallocated values count as not shared.
    return value && value->isAllocated() && ExecutorPrivate::isSharedStorage(value->ptr());
}

bool nextIsStore(ExecuteContext& context, const Frame& frame)
{
    // Peeking leaves the instruction to be run by step(); the all-ones word is taken as having no
    // next instruction and must be ruled out before decoding.
    const std::uint32_t next = context.peekInsn(frame);
    return next != 0xFFFFFFFFu && DecodeOpcode(next) == OpcodeStore;
}

// whether the address lies in the storage of the value
bool contains(Value& slot, const void* address)
{
    if (!slot.isAllocated() || !slot.type())
        return false;
    // The range is half open, so a 16-byte variable at 0x1000 contains 0x1000 to 0x100F but not
    // 0x1010, which may already belong to its neighbour.
    const auto* begin = static_cast<const std::byte*>(slot.ptr());
    const auto* at = static_cast<const std::byte*>(address);
    return at >= begin && at < begin + slot.type()->size();
}

} // namespace

std::mutex& sharedOpMutex()
{
    // A function-local static is initialised once even when several threads arrive together. The
    // mutex is not recursive, so a thread holding it must not run another operator on shared
    // storage.
    static std::mutex mutex;
    return mutex;
}

// --- base: decoding ---------------------------------------------------------------

OpRunner::~OpRunner() = default;

void OpRunner::execute(ExecuteContext& context, Frame& frame, std::uint32_t insn)
{
    // Clears what an earlier instruction left behind, because a field that resolves to nothing
    // below keeps its operand reset and its value null.
    for (int i = 0; i < 3; ++i) {
        operands[i].resetReg();
        vals[i] = nullptr;
    }
    // fields were range-tested when the task was linked
    const int count = DecodeOperands(insn, decoded);
    Function* fn = frame.fn;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t index = field(i);
        switch (fieldKind(i)) {
        case FieldRegister:
            // Register numbers start at 1 and 0 means no register. With regBase 10, register 3 is
            // slot 12, whereas local 3 with localBase 10 is slot 13, as locals count from 0.
            if (index != 0) {
                operands[i].setReg(static_cast<unsigned char>(index), false);
                vals[i] = &context.registers()[frame.regBase + index - 1];
            }
            break;
        case FieldLocal:
            operands[i].setVar(fn->getVar(index));
            vals[i] = &context.locals()[frame.localBase + index];
            break;
        case FieldModuleVar: {
            Var* var = fn->module()->getVar(index);
            // Recording the variable as well as its value lets StoreRunner know which variable is
            // written without searching for it.
            operands[i].setVar(var);
            vals[i] = var->value();
            break;
        }
        case FieldLiteral:
            operands[i].setConst(index);
            // The cast only fits the literal into the non-const array; literals belong to the
            // module, so runners must not write through this pointer.
            vals[i] = const_cast<Value*>(fn->module()->getLiteral(index));
            break;
        default:
            break;
        }
    }
}

OpErrorCallback OpRunner::errorCallback(ExecuteContext& context) const
{
    // The callback keeps a plain pointer to the context and must not outlive it. It returns the
    // context when there is no error, and null once an error has been reported.
    ExecuteContext* c = &context;
    return [c](OpKind kind, OpError error) -> ContextInterface* {
        if (error == OpNoError)
            return c;
        c->reportOpError(kind, error, Location());
        return nullptr;
    };
}

// --- callee ------------------------------------------------------------------------

CalleeGetter::CalleeGetter(ExecuteContext& context, Frame& frame, std::uint32_t insn)
{
    OpRunner::execute(context, frame, insn);
}

// Returns null when the field resolved to no value. A value that is not of a procedure type is an
// internal error here, whereas the procedure value itself is converted by ValueToFunction.
Function* CalleeGetter::callee() const
{
    Value* value = vals[0];
    if (!value)
        return nullptr;
    Type* real = value->realType();
    if (real && real->isProto())
        return Value::ValueToFunction(value);
    ThrowUnexpected(kOpRunnerSource, __LINE__);
}

Function* ExecuteContext::calleeOf(Frame& frame, std::uint32_t insn)
{
    // The opcode is tested first because the meaning of field 0 as a callee holds only for call
    // instructions.
    if (DecodeOpcode(insn) != OpcodeCall)
        return nullptr;
    return CalleeGetter(*this, frame, insn).callee();
}

// --- simple runners ---------------------------------------------------------------------

void NopRunner::execute(ExecuteContext& context, Frame& frame, std::uint32_t insn)
{
    OpRunner::execute(context, frame, insn);
}

void LoadRunner::execute(ExecuteContext& context, Frame& frame, std::uint32_t insn)
{
    OpRunner::execute(context, frame, insn);
    if (!vals[1] || !vals[1]->isAllocated()) {
        context.printError("load from uninitialized pointer\n");
        context.setStatus(Error);
        return;
    }
    vals[0]->setType(vals[1]->type());
    // The register may still point at storage from an earlier instruction. Clearing the pointer
    // before assign keeps the loaded value from being written there, since assign on an allocated
    // target, as StoreRunner uses it, writes to its storage.
    vals[0]->ptr() = nullptr;
    vals[0]->assign(vals[1]);
}

void MoveRunner::execute(ExecuteContext& context, Frame& frame, std::uint32_t insn)
{
    OpRunner::execute(context, frame, insn);
    *vals[0] = *vals[1];
}

void GetPtrRunner::execute(ExecuteContext& context, Frame& frame, std::uint32_t insn)
{
    OpRunner::execute(context, frame, insn);
    // The first operand is both input and output: it holds the index on entry and is overwritten
    // with the element at the end. The index must therefore be checked and read before the result
    // is written.
    Type* indexType = vals[0]->realType();
    if (!indexType || !indexType->isNum()) {
        context.printError("wrong getptr field type");
        context.setStatus(Error);
        return;
    }
    if (!vals[1]->isAllocated()) {
        context.printError("getptr from unallocated object");
        context.setStatus(Error);
        return;
    }
    Operand aggregate(vals[1]);
    std::optional<Value> element =
        TypePrivate::elementAt(aggregate, vals[0]->getNum(), errorCallback(context));
    if (!element) {
        // the report already ended the task (an operand that is no aggregate)
        if (context.status() == Error)
            return;
        ThrowUnexpected(kOpRunnerSource, __LINE__);
    }
    *vals[0] = *element;
}

// --- operators ---------------------------------------------------------------------------

void BinOpRunner::execute(ExecuteContext& context, Frame& frame, std::uint32_t insn)
{
    OpRunner::execute(context, frame, insn);
    Operand result(vals[0]);
    Operand left(vals[1]);
    Operand right(vals[2]);
    // Without shared operands no lock is needed and the following store is left to the normal
    // instruction loop.
    if (!opRunnerIsShared(vals[1]) && !opRunnerIsShared(vals[2])) {
        TypePrivate::applyOperator(m_kind, result, left, right, errorCallback(context));
        return;
    }
    // Holding the lock through the store makes a read-modify-write indivisible. If two tasks add 1
    // to a shared 5, both could otherwise read 5 and store 6; here the second one reads 6 and
    // stores 7.
    std::lock_guard<std::mutex> lock(sharedOpMutex());
    TypePrivate::applyOperator(m_kind, result, left, right, errorCallback(context));
    if (nextIsStore(context, frame)) {
        // interrupts wait until the lock is released: a trap that operates
        // on shared storage would lock it again on this thread
        ++context.m_deferInterrupts;
        // The deferral is a count that must be balanced on both exits, or interrupts would stay
        // deferred after an exception. Nothing decoded is read after step(), since that runs
        // another instruction.
        try {
            context.step(frame);
        } catch (...) {
            --context.m_deferInterrupts;
            throw;
        }
        --context.m_deferInterrupts;
    }
}

void UnaryRunner::execute(ExecuteContext& context, Frame& frame, std::uint32_t insn)
{
    OpRunner::execute(context, frame, insn);
    Operand result(vals[0]);
    // A unary operator passes an empty left operand; its only input goes in the right-hand place.
    Operand none;
    Operand operand(vals[1]);
    if (!opRunnerIsShared(vals[1])) {
        TypePrivate::applyOperator(m_kind, result, none, operand, errorCallback(context));
        return;
    }
    std::lock_guard<std::mutex> lock(sharedOpMutex());
    TypePrivate::applyOperator(m_kind, result, none, operand, errorCallback(context));
    // The pairing with the next store follows the same rule as in BinOpRunner, including the
    // deferral count that is restored on both exits.
    if (nextIsStore(context, frame)) {
        ++context.m_deferInterrupts;
        try {
            context.step(frame);
        } catch (...) {
            --context.m_deferInterrupts;
            throw;
        }
        --context.m_deferInterrupts;
    }
}

// --- store -------------------------------------------------------------------------------

void StoreRunner::execute(ExecuteContext& context, Frame& frame, std::uint32_t insn)
{
    OpRunner::execute(context, frame, insn);
    Value* target = vals[0];
    Value* value = vals[1];
    if (!target || !target->isAllocated())
        ThrowUnexpected(kOpRunnerSource, __LINE__);
    if (!value || !target->type() || !target->type()->isEquivalent(value->type())) {
        // Arrays that differ only in length are an error the running program can cause, so they
        // raise err_arrsize; any other type mismatch is an internal error.
        if (value && ArrayType::differInLengthOnly(target->type(), value->type())) {
            context.raiseError("err_arrsize");
            return;
        }
        ThrowUnexpected(kOpRunnerSource, __LINE__);
    }
    // The hook runs before the write and so can still see the old contents of the target.
    if (context.storeHook)
        context.storeHook(&context, target, value);
    target->assign(value);

    // The containing variable matters only for constants and for persistent
    // variables with change interrupts; a store straight into a variable
    // names it, a store through a register is searched only when needed.
    // The fast paths store array elements inline; the search would add a
    // walk over every variable of every module to each of those stores.
    // Without change interrupts all it could find is an internal error after
    // the write, which compiled code does not reach: a register it stores
    // through points into a variable, and the compiler refuses writes to
    // constants.
    Var* var = operands[0].getVar();
    if (var) {
        if (var->isConst())
            ThrowUnexpected(kOpRunnerSource, __LINE__);
    } else if (context.hasPersHandlers()) {
        const void* address = target->ptr();
        const std::vector<Var*>& locals = frame.fn->vars();
        // The position of a variable in the function's list is also its offset from localBase,
        // which pairs each slot with its declaration.
        for (std::size_t i = 0; i < locals.size() && !var; ++i) {
            if (contains(context.locals()[frame.localBase + i], address))
                var = locals[i];
        }
        // Module variables are looked at only after the locals. Once a match is found, the inner
        // break ends each remaining module at its first candidate, so the first match is kept.
        for (Module* module : context.task()->modules()) {
            for (Var* candidate : module->vars()) {
                if (var)
                    break;
                if (contains(*candidate->value(), address))
                    var = candidate;
            }
        }
        if (!var)
            ThrowUnexpected(kOpRunnerSource, __LINE__);
        if (var->isConst())
            ThrowUnexpected(kOpRunnerSource, __LINE__);
    }
    // watch points are found by storage: a store into a component reports
    // the variable that contains it
    if (context.hasWpCallback() && !target->type()->realType()->isProto())
        context.notifyValueChanged(target, nullptr);
    // Handlers are looked up by the data address of the whole variable, not by the address
    // written, so a store into one array element still reaches the handlers of the array. They are
    // raised after the write, and old and new values are not compared here.
    if (var && var->isPers() && context.hasPersHandlers()) {
        const auto data = reinterpret_cast<std::uint64_t>(var->dataPtr(0));
        for (double* ino : context.activeHandlers(ExecuteContext::PersKind, data))
            context.raiseConnected(ino);
    }
}

// --- calls and returns ---------------------------------------------------------------------

void PushRunner::execute(ExecuteContext& context, Frame& frame, std::uint32_t insn)
{
    OpRunner::execute(context, frame, insn);
    Value* argument = vals[1];
    // A first field of 1 pushes the value itself and allocates nothing; any other number gives the
    // argument storage of its own on the VM stack.
    if (field(0) == 1) {
        context.locals().push_back(*argument);
        return;
    }
    Type* type = argument->realType();
    const std::int32_t size = type ? type->size() : 0;
    const std::int32_t align = type ? type->align() : 0;
    // Rejecting non-positive numbers has to come before the casts to unsigned, where a size of -1
    // would become 4294967295.
    if (size <= 0 || align <= 0)
        ThrowUnexpected(kOpRunnerSource, __LINE__);
    void* data = context.vm().alloc(context, static_cast<std::uint32_t>(size),
                                    static_cast<std::uint32_t>(align));
    if (!data)
        ThrowUnexpected(kOpRunnerSource, __LINE__);
    // The slot gets its type and storage first, so that assign fills the new copy. It carries the
    // declared type, which CallRunner later compares with the parameter's type.
    context.locals().emplace_back(argument->type(), data);
    context.locals().back().assign(argument);
}

void PopRunner::execute(ExecuteContext& context, Frame& frame, std::uint32_t insn)
{
    OpRunner::execute(context, frame, insn);
    *vals[0] = frame.retValue;
    // The pointer is cleared only after the result has been taken; in the reverse order the target
    // would receive a null pointer.
    frame.retValue.ptr() = nullptr;
    // no interrupt may come between the result and the store that takes it
    if (nextIsStore(context, frame))
        context.step(frame);
}

void ReturnRunner::execute(ExecuteContext& context, Frame& frame, std::uint32_t insn)
{
    OpRunner::execute(context, frame, insn);
    // A return without a value has no valid first operand and just pops the frame.
    if (operands[0].isValid()) {
        Frame* caller = context.callerFrame();
        if (!caller)
            ThrowUnexpected(kOpRunnerSource, __LINE__);
        Type* type = caller->retValue.realType();
        // A record result needs storage in the caller's frame before the return, because it is not
        // allocated here.
        if (type && type->isRecord() && !caller->retValue.isAllocated())
            ThrowUnexpected(kOpRunnerSource, __LINE__);
        // The result must be copied before popFrame, since it may lie in the registers or locals
        // of the returning frame.
        caller->retValue.assign(vals[0]);
    }
    context.popFrame();
}

void JmpRunner::execute(ExecuteContext& context, Frame& frame, std::uint32_t insn)
{
    OpRunner::execute(context, frame, insn);
    // The idle instruction is a jump that first blocks until the context is notified.
    if (insn == ExecuteContext::IdleInsn)
        context.waitForNotify();
    // Displacements count from the instruction after the jump, as pc has already moved on. A jump
    // at 10 with displacement -3 gives 11 - 3 = 8. Signed 64-bit arithmetic lets a target below
    // zero be detected instead of wrapping.
    const std::int64_t target = std::int64_t(frame.pc) + JumpDisplacement(field(1));
    switch (field(0)) {
    case JumpAlways:
        break;
    case JumpIfTrue:
        if (!vals[2]->getBool())
            return;
        break;
    case JumpIfFalse:
        if (vals[2]->getBool())
            return;
        break;
    case JumpTable: {
        const auto& tables = frame.fn->d()->caseTables;
        // Tables are keyed by the position of the jump itself, which is pc - 1.
        const auto table = tables.find(frame.pc - 1);
        if (table == tables.end())
            ThrowUnexpected(kOpRunnerSource, __LINE__); // linking rejects such a routine
        // The selector is first turned into its literal index in the module, then looked up in the
        // table. If its literal has index 4 and the table maps 4 to 30, execution goes straight to
        // 30. A selector without a literal or without an entry takes the relative target as its
        // default.
        const std::optional<std::uint32_t> literal = frame.fn->module()->d()->findLiteral(*vals[2]);
        if (literal) {
            const auto entry = table->second.find(*literal);
            if (entry != table->second.end()) {
                context.jumpTo(frame, entry->second);
                return;
            }
        }
        break;
    }
    default:
        return;
    }
    if (target < 0)
        ThrowUnexpected(kOpRunnerSource, __LINE__);
    context.jumpTo(frame, static_cast<unsigned>(target));
}

void IBreakRunner::execute(ExecuteContext& context, Frame& frame, std::uint32_t insn)
{
    OpRunner::execute(context, frame, insn);
    // A break instruction is only valid while a hook is installed to receive it.
    if (!context.breakHook)
        ThrowUnexpected(kOpRunnerSource, __LINE__);
    context.breakHook(&context);
}

// --- call --------------------------------------------------------------------------------

void CallRunner::execute(ExecuteContext& context, Frame& frame, std::uint32_t insn)
{
    OpRunner::execute(context, frame, insn);
    if (fieldKind(0) == FieldRegister)
        ThrowUnexpected(kOpRunnerSource, __LINE__);
    // everything needed is read before anything can run other instructions
    const unsigned argc = field(1);
    Function* fn = Value::ValueToFunction(vals[0]);
    // An empty procedure value is a program error, raised before the arguments are looked at.
    if (!fn) {
        context.raiseError("err_call");
        return;
    }
    SlotStack& locals = context.locals();
    if (argc > locals.size())
        ThrowUnexpected(kOpRunnerSource, __LINE__);
    if (!fn->hasVargs()) {
        // every call passes all parameters (defaults included), whatever
        // names the callee
        if (argc != fn->paramsCount()) {
            context.raiseError("err_call");
            return;
        }
        // The arguments are the topmost slots in the order they were pushed: with 10 slots and 3
        // arguments they are slots 7 to 9.
        const std::size_t first = locals.size() - argc;
        for (unsigned i = 0; i < argc; ++i) {
            Type* param = fn->getVar(i)->type();
            Type* arg = locals[first + i].type();
            // An argument of void type fits any parameter, one without a type fits none, and
            // otherwise the types must be equivalent.
            if (!arg || !(arg->isVoid() || (param && param->isEquivalent(arg)))) {
                context.raiseError("err_call");
                return;
            }
        }
    }
    if (!context.pushFrame(fn, frame.kind, argc)) {
        context.setStatus(Error);
        return;
    }
    // For a routine made of instructions the work ends here, as the new frame is executed by later
    // steps.
    if (!fn->isOpaque())
        return;
    const void* entry = fn->d()->nativeEntry;
    if (!entry) {
        context.raiseError("err_ext_function_not_implemented");
        return;
    }
    // the arguments and their by-value copies go with the call, whether it
    // returns or raises
    auto cleanUp = [&context, &frame, argc] {
        // a routine that left the calling frame (Raise passing the error on)
        // took the arguments with it
        if (context.currentFrame() != &frame)
            return;
        SlotStack& slots = context.locals();
        if (!slots.empty() && argc <= slots.size())
            slots.resize(slots.size() - argc);
        // Gives back the VM stack space of the by-value copies, using the offset saved in the
        // calling frame.
        context.vm().restoreFrom(&frame);
    };
    try {
        // A routine that is not interruptible runs on the current thread, so requests wait until
        // it has returned.
        if (!fn->isInterruptible()) {
            ExecutingScope scope(&context, &frame);
            context.callNative(entry, argc);
        } else {
            callInterruptible(context, frame, entry, argc);
        }
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
}

// The native routine runs on one thread while a second one delivers interrupts, and the caller
// waits for both. The threads use this function's locals by reference, so both must be joined
// before it returns or throws.
void CallRunner::callInterruptible(ExecuteContext& context, Frame& frame, const void* entry, unsigned argc)
{
    std::atomic<bool> extFuncFinished{false};
    std::exception_ptr threadException;
    std::exception_ptr deliveryException;
    std::mutex finishMutex;
    std::condition_variable finishCondition;
    ExecuteContext* c = &context;
    Frame* f = &frame;
    // deliveries save the stack offset in the calling frame; the call's own
    // offset must come back so that the argument copies are released after it
    const std::int32_t savedStack = frame.savedStack;

    auto callThread = std::make_unique<std::thread>([&] {
        // An exception leaving a thread's function would terminate the process, so it is stored
        // and rethrown on the calling thread after the join.
        try {
            ExecutingScope scope(c, f);
            c->callNative(entry, argc);
        } catch (...) {
            threadException = std::current_exception();
        }
        {
            // Setting the flag under the mutex keeps the delivery thread from missing the wake-up
            // between testing the flag and going to sleep.
            std::lock_guard<std::mutex> lock(finishMutex);
            extFuncFinished.store(true);
        }
        finishCondition.notify_all();
    });
    // polls every 10 ms; the end of the call ends the wait at once
    auto deliveryThread = std::make_unique<std::thread>([&] {
        try {
            ExecutingScope scope(c, nullptr);
            std::unique_lock<std::mutex> lock(finishMutex);
            while (!extFuncFinished.load()) {
                // The lock is dropped during delivery so that the native call can record its end
                // while a handler is still running.
                lock.unlock();
                if (!c->requests().empty()) {
                    std::lock_guard<std::recursive_mutex> vm(c->vmMutex());
                    c->processInterrupts();
                }
                lock.lock();
                finishCondition.wait_for(lock, std::chrono::milliseconds(10),
                                         [&] { return extFuncFinished.load(); });
            }
        } catch (...) {
            deliveryException = std::current_exception();
        }
    });
    // After both joins the stored exceptions can be read without a lock, as no other thread writes
    // them any more.
    callThread->join();
    deliveryThread->join();
    callThread.reset();
    deliveryThread.reset();

    ExecutingScope scope(&context, nullptr);
    // Delivers requests that arrived too late for the polling loop. It stops when interrupts are
    // disabled or the task no longer runs, as the queue might then never empty.
    while (!context.requests().empty() && !context.interruptsDisabled() && context.status() == Running)
        context.processInterrupts();
    // The offset is put back only while the calling frame is still current. If it was 400 on entry
    // and a delivery left 464, then 400 is what the clean-up in execute works from.
    if (context.currentFrame() == &frame)
        frame.savedStack = savedStack;
    // If both threads failed, the error of the native routine is the one passed on.
    if (threadException)
        std::rethrow_exception(threadException);
    if (deliveryException)
        std::rethrow_exception(deliveryException);
}

} // namespace ulvar
