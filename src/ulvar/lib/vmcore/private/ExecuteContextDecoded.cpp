// The decoded form of routines and the typed paths that run it. Every path
// here does exactly what the opcode's runner does for the cases it takes, and
// hands every other case (errors to report, hooks, shared storage, types
// without a typed path) to the runner before it changes anything.
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/Field.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/vmcore/Insn.h"
#include "ulvar/lib/vmcore/Operand.h"
#include "ulvar/lib/vmcore/UlvarError.h"
#include "ulvar/lib/vmcore/private/DecodedCode.h"
#include "ulvar/lib/vmcore/private/ExecuteContext.h"
#include "ulvar/lib/vmcore/private/ExecutorPrivate.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace ulvar {

namespace {

// the processor's conversion, as the bitwise operators use it
inline std::int32_t toInt32(double x)
{
    if (!(x > -2147483649.0 && x < 2147483648.0))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);
}

inline bool inSharedStorage(const Value& value)
{
    const void* data = ValueAccess::data(value);
    return data && ExecutorPrivate::isSharedStorage(data);
}

// any operator without a typed path: its implementation, without the search
void applySiteOperator(const OperatorEntry& entry, const DecodedInsn& d, Value& out, Value* left,
                       Value& right, const OpErrorCallback& callback)
{
    Operand result(&out);
    Operand first = left ? Operand(left) : Operand();
    Operand second(&right);
    TypePrivate::applyEntry(entry, static_cast<OpKind>(d.opcode - OpcodeAdd), result, first, second,
                            callback);
}

[[gnu::always_inline]] inline Value* decodedOperand(FrameSlots& slots, const DecodedInsn& d, int i)
{
    switch (d.kind[i]) {
    case FieldRegister:
        return slots.reg(d.field[i]);
    case FieldLocal:
        return slots.local(d.field[i]);
    case FieldModuleVar:
    case FieldLiteral:
        return d.fixed[i];
    default:
        return nullptr;
    }
}

// an opcode outside the table: never taken by the typed paths
constexpr std::uint8_t NoOpcode = 0xFF;

void decodeWord(const Function* fn, std::uint32_t word, DecodedInsn& d)
{
    d = DecodedInsn{};
    d.word = word;
    std::uint32_t out[9];
    const int count = DecodeOperands(word, out);
    if (out[0] >= OpcodeCount || count < 0 || count > 3) {
        d.opcode = NoOpcode;
        return;
    }
    d.opcode = static_cast<std::uint8_t>(out[0]);
    d.count = static_cast<std::uint8_t>(count);
    Module* module = fn->module();
    for (int i = 0; i < count; ++i) {
        const std::uint32_t index = out[1 + i];
        d.kind[i] = static_cast<std::uint8_t>(out[5 + i]);
        d.field[i] = index;
        switch (out[5 + i]) {
        case FieldRegister:
            if (index > fn->d()->regSize)
                d.opcode = NoOpcode;
            break;
        case FieldLocal:
            if (index >= fn->d()->vars.size())
                d.opcode = NoOpcode;
            else
                d.var[i] = fn->d()->vars[index];
            break;
        case FieldModuleVar:
            if (!module || index >= module->d()->vars.size()) {
                d.opcode = NoOpcode;
            } else {
                d.var[i] = module->getVar(index);
                d.fixed[i] = d.var[i]->value();
            }
            break;
        case FieldLiteral:
            if (!module || index >= module->d()->literals.size())
                d.opcode = NoOpcode;
            else
                d.fixed[i] = const_cast<Value*>(module->d()->getLiteral(index));
            break;
        default:
            break;
        }
    }
    if ((d.opcode == OpcodeLoad || d.opcode == OpcodeMove || d.opcode == OpcodeStore ||
         d.opcode == OpcodeGetPtr) &&
        count == 2) {
        d.quick = true;
        for (int i = 0; i < 2; ++i) {
            DecodedInsn::QuickPlace& place = d.quickPlace[i];
            switch (d.kind[i]) {
            case FieldRegister:
                // register r is the r-th after the one before the first
                place.offset = d.field[i] * sizeof(Value);
                place.registerMask = ~std::uintptr_t(0);
                d.quick = d.quick && d.field[i] != 0;
                break;
            case FieldLocal:
                place.offset = d.field[i] * sizeof(Value);
                place.localMask = ~std::uintptr_t(0);
                break;
            case FieldModuleVar:
            case FieldLiteral:
                place.offset = reinterpret_cast<std::uintptr_t>(d.fixed[i]);
                d.quick = d.quick && d.fixed[i] != nullptr;
                break;
            default:
                d.quick = false;
            }
        }
    }
    d.quickOperator = d.opcode >= OpcodeAdd && d.opcode <= OpcodeNe && count == 3 &&
                      d.kind[0] == FieldRegister && d.kind[1] == FieldRegister && d.kind[2] == FieldRegister &&
                      d.field[0] != 0 && d.field[1] != 0 && d.field[2] != 0;
    if (d.opcode == OpcodeJmp)
        d.displacement = JumpDisplacement(d.field[1]);
    if (d.opcode == OpcodeStore && d.var[0])
        d.targetFlags = static_cast<std::uint8_t>((d.var[0]->isConst() ? DecodedInsn::ConstTarget : 0) |
                                                  (d.var[0]->isPers() ? DecodedInsn::PersTarget : 0));
}

// copies of the scalar sizes, each one move (source and target never overlap
// in part: they are the same storage or apart)
inline void copyScalar(void* to, const void* from, std::uint32_t size)
{
    switch (size) {
    case 8:
        std::memmove(to, from, 8);
        return;
    case 4:
        std::memmove(to, from, 4);
        return;
    case 1:
        std::memmove(to, from, 1);
        return;
    default:
        std::memmove(to, from, size);
    }
}

// Instructions that change no frame, call nothing and wait for nothing: a
// sequence of them (and a jump at its end) runs as one step when nothing
// watches between its instructions.
// A result pop joins too: it takes the frame's result, which is there from
// the return that began the run.
bool joinsRun(const DecodedInsn& d)
{
    return d.opcode == OpcodeLoad || d.opcode == OpcodeMove || d.opcode == OpcodeStore ||
           d.opcode == OpcodeGetPtr || d.opcode == OpcodeNop || d.opcode == OpcodePush ||
           d.opcode == OpcodePop || (d.opcode >= OpcodeAdd && d.opcode <= OpcodePostDec);
}

// A conditional jump also joins a run: when it is not taken the run goes on
// after it. A jump taken ends the run, so that every loop meets the
// attention word at least once per turn.
bool continuesRun(const DecodedInsn& d)
{
    return joinsRun(d) || (d.opcode == OpcodeJmp && d.word != ExecuteContext::IdleInsn &&
                           (d.field[0] == JumpIfTrue || d.field[0] == JumpIfFalse));
}

void markRuns(DecodedRoutine& code)
{
    constexpr unsigned MaxRun = 32;
    unsigned next = 0; // run length of the instruction after k
    for (std::size_t k = code.insns.size(); k-- > 0;) {
        DecodedInsn& d = code.insns[k];
        unsigned run = 1;
        if (continuesRun(d))
            run = std::min(MaxRun, 1 + next);
        d.run = static_cast<std::uint8_t>(run);
        // a jump, a call or a return ends the run before it
        const bool ends = (d.opcode == OpcodeJmp && d.word != ExecuteContext::IdleInsn) ||
                          d.opcode == OpcodeCall || d.opcode == OpcodeReturn;
        next = continuesRun(d) || ends ? run : 0;
    }
}

// the NUM operators fused sequences take (add, subtract, multiply; the comparisons)
[[gnu::always_inline]] inline double fusedNumber(FastOp op, double u, double v)
{
    return op == FastOp::NumAdd ? u + v : op == FastOp::NumSub ? u - v : u * v;
}

[[gnu::always_inline]] inline bool fusedTruth(FastOp op, double u, double v)
{
    switch (op) {
    case FastOp::NumLt:
        return u < v;
    case FastOp::NumLe:
        return u <= v;
    case FastOp::NumGt:
        return u > v;
    case FastOp::NumGe:
        return u >= v;
    case FastOp::NumEq:
        return u == v;
    default:
        return !(u == v);
    }
}

// a load from a variable or a move of a literal into a register
bool fusableSource(const DecodedInsn& d)
{
    if (d.count != 2 || d.kind[0] != FieldRegister || d.field[0] == 0)
        return false;
    if (d.opcode == OpcodeLoad)
        return d.kind[1] == FieldLocal || d.kind[1] == FieldModuleVar;
    return d.opcode == OpcodeMove && d.kind[1] == FieldLiteral;
}

// Whether every path from instruction k on writes register r before anything
// reads it: through loads, moves, operators, stores, pushes, calls and pops
// (a call's routine has registers of its own), jumps inside the routine, and
// up to a return, after which the frame's registers are gone. Registers are
// seen by nothing but the instructions of their frame, so a value that no
// instruction reads need not be written. A path that meets anything else, or
// goes on too long, reads it.
bool overwrittenAfter(const DecodedRoutine& code, std::size_t k, std::uint32_t r, int steps = 24,
                      int forks = 2)
{
    const std::size_t size = code.insns.size();
    for (; steps > 0 && k < size; --steps) {
        const DecodedInsn& n = code.insns[k];
        if (n.opcode == OpcodeJmp) {
            if (n.target >= 0) {
                k = static_cast<std::size_t>(n.target);
                continue;
            }
            const std::int64_t target = std::int64_t(k + 1) + n.displacement;
            if (n.word == ExecuteContext::IdleInsn || n.count != 3 ||
                (n.field[0] != JumpIfTrue && n.field[0] != JumpIfFalse) || forks == 0 || target < 0 ||
                static_cast<std::uint64_t>(target) >= size ||
                (n.kind[2] == FieldRegister && n.field[2] == r))
                return false;
            return overwrittenAfter(code, k + 1, r, steps - 1, forks - 1) &&
                   overwrittenAfter(code, static_cast<std::size_t>(target), r, steps - 1, forks - 1);
        }
        // operand 0 of these is the register they write; the others they read
        const bool writes = n.opcode == OpcodeLoad || n.opcode == OpcodeMove || n.opcode == OpcodePop ||
                            (n.opcode >= OpcodeAdd && n.opcode <= OpcodeXor && n.count == 3);
        if (!writes && n.opcode != OpcodeStore && n.opcode != OpcodePush && n.opcode != OpcodeCall &&
            n.opcode != OpcodeReturn)
            return false;
        for (int i = writes ? 1 : 0; i < n.count; ++i) {
            if (n.kind[i] == FieldRegister && n.field[i] == r)
                return false;
        }
        if (n.opcode == OpcodeReturn || (writes && n.kind[0] == FieldRegister && n.field[0] == r))
            return true;
        ++k;
    }
    return false;
}

void markFusions(DecodedRoutine& code)
{
    const std::size_t size = code.insns.size();
    for (std::size_t k = 0; k < size; ++k) {
        DecodedInsn& d = code.insns[k];
        d.target = -1;
        if (d.opcode == OpcodeJmp && d.field[0] == JumpAlways && d.word != ExecuteContext::IdleInsn) {
            const std::int64_t target = std::int64_t(k + 1) + d.displacement;
            if (target >= 0 && static_cast<std::uint64_t>(target) <= size)
                d.target = static_cast<std::int32_t>(target);
        }
    }
    for (std::size_t k = 0; k + 4 <= size; ++k) {
        DecodedInsn& a = code.insns[k];
        const DecodedInsn& b = code.insns[k + 1];
        const DecodedInsn& op = code.insns[k + 2];
        const DecodedInsn& last = code.insns[k + 3];
        a.fuse = DecodedInsn::FuseNone;
        a.armed = false;
        a.armedThenJump = false;
        if (a.run < 4 || !fusableSource(a) || !fusableSource(b) || a.field[0] == b.field[0])
            continue;
        if (op.opcode < OpcodeAdd || op.opcode > OpcodeNe || op.count != 3 ||
            op.kind[0] != FieldRegister || op.kind[1] != FieldRegister ||
            op.kind[2] != FieldRegister || op.field[0] == 0 || op.field[1] != a.field[0] ||
            op.field[2] != b.field[0])
            continue;
        if (last.opcode == OpcodeStore && last.count == 2 &&
            (last.kind[0] == FieldLocal || last.kind[0] == FieldModuleVar) &&
            last.kind[1] == FieldRegister && last.field[1] == op.field[0]) {
            a.fuse = DecodedInsn::FuseStore;
            a.armedThenJump = k + 4 < size && code.insns[k + 4].target >= 0;
        } else if (last.opcode == OpcodePush && last.count == 2 && last.field[0] == 0 &&
                   last.kind[1] == FieldRegister && last.field[1] == op.field[0]) {
            a.fuse = DecodedInsn::FusePush;
        } else if (last.opcode == OpcodeJmp && last.word != ExecuteContext::IdleInsn &&
                   last.count == 3 && (last.field[0] == JumpIfTrue || last.field[0] == JumpIfFalse) &&
                   last.kind[2] == FieldRegister && last.field[2] == op.field[0]) {
            // only jumps that land inside the routine
            const std::int64_t target = std::int64_t(k + 4) + last.displacement;
            if (target >= 0 && static_cast<std::uint64_t>(target) <= size) {
                a.fuse = DecodedInsn::FuseBranch;
                // the jump over the other branch when this one is not taken
                a.armedThenJump = k + 4 < size && code.insns[k + 4].target >= 0;
            }
        }
    }
    for (std::size_t k = 0; k < size; ++k) {
        DecodedInsn& a = code.insns[k];
        a.armedWrites = 7;
        if (a.fuse == DecodedInsn::FuseNone)
            continue;
        // after a branch both ways, else the next instruction
        const std::size_t next = k + 4;
        const std::int64_t taken =
            a.fuse == DecodedInsn::FuseBranch ? std::int64_t(next) + code.insns[k + 3].displacement : -1;
        const std::uint32_t written[3] = {a.field[0], code.insns[k + 1].field[0], code.insns[k + 2].field[0]};
        for (int r = 0; r < 3; ++r) {
            if (overwrittenAfter(code, next, written[r]) &&
                (taken < 0 || overwrittenAfter(code, static_cast<std::size_t>(taken), written[r])))
                a.armedWrites &= static_cast<std::uint8_t>(~(1u << r));
        }
    }
    for (std::size_t k = 0; k < size; ++k) {
        DecodedInsn& j = code.insns[k];
        j.loopBack = false;
        if (j.target < 0 || static_cast<std::size_t>(j.target) >= k)
            continue;
        const DecodedInsn& head = code.insns[static_cast<std::size_t>(j.target)];
        j.loopBack = head.fuse == DecodedInsn::FuseBranch && k - static_cast<std::size_t>(j.target) < head.run;
    }
    for (DecodedInsn& d : code.insns) {
        d.storeInRun = false;
        d.plain = d.fuse == DecodedInsn::FuseNone && !d.quick && d.target < 0 && !d.quickOperator;
    }
    for (std::size_t k = 0; k < size; ++k) {
        if (code.insns[k].fuse != DecodedInsn::FuseStore)
            continue;
        for (std::size_t j = k - std::min<std::size_t>(k, 31); j <= k; ++j) {
            if (j + code.insns[j].run > k)
                code.insns[j].storeInRun = true;
        }
    }
}

// What runs an instruction in the threaded loop: the typed path of its
// opcode, or leaving the loop for the general path (anything the typed paths
// do not take, and the jump back of a loop whose turns run as one, which the
// general path runs faster).
enum ThreadedKind : std::uint8_t {
    ThreadedLeave,
    ThreadedNop,
    ThreadedQuick,
    ThreadedOperator,
    ThreadedJump,
    ThreadedBranch,
    ThreadedPush,
    ThreadedCall,
    ThreadedPop,
    ThreadedReturn,
    ThreadedKindCount
};

ThreadedKind threadedKind(const DecodedInsn& d)
{
    switch (d.opcode) {
    case OpcodeNop:
        return ThreadedNop;
    case OpcodeLoad:
    case OpcodeStore:
    case OpcodeMove:
    case OpcodeGetPtr:
        return d.quick ? ThreadedQuick : ThreadedLeave;
    case OpcodeJmp:
        if (d.word == ExecuteContext::IdleInsn)
            return ThreadedLeave;
        if (d.field[0] == JumpIfTrue || d.field[0] == JumpIfFalse)
            return ThreadedBranch;
        return d.field[0] == JumpAlways && d.target >= 0 && !d.loopBack ? ThreadedJump : ThreadedLeave;
    case OpcodePush:
        return ThreadedPush;
    case OpcodeCall:
        return ThreadedCall;
    case OpcodePop:
        // into a register (not the void one), as the general path takes it at once
        return d.kind[0] == FieldRegister && d.field[0] != 0 ? ThreadedPop : ThreadedLeave;
    case OpcodeReturn:
        return ThreadedReturn;
    default:
        return d.quickOperator ? ThreadedOperator : ThreadedLeave;
    }
}

// whether the threaded loop would run instruction k rather than leave at once
bool runsThreaded(const DecodedRoutine& code, std::size_t k)
{
    return code.threaded && k < code.threadedKinds.size() &&
           (code.threadedKinds[k] != ThreadedLeave || code.insns[k].fuse != DecodedInsn::FuseNone);
}

// the threaded kinds after the runs and fusions were marked; the handler
// addresses are made again from them
// The routine's register count when, from every place its pc can be set to
// (its start, and the first instruction of each statement and each line,
// where the debugger may move it), every path writes each register before
// anything reads it: then what a new frame's registers held before is read
// by nothing, and a call need not clear them. 0 otherwise, and for routines
// with an error handler (entered from wherever an error arises).
std::uint32_t findRegistersWrittenFirst(const DecodedRoutine& code, const FunctionPrivate& f)
{
    const std::uint32_t count = f.regSize;
    const std::size_t size = code.insns.size();
    if (count == 0 || count > SlotStack::BlockSize || size == 0 || size != f.insns.size() ||
        (f.handlerStart >= 0 && static_cast<std::size_t>(f.handlerStart) < size))
        return 0;
    for (const DecodedInsn& n : code.insns) {
        for (int i = 0; i < n.count && i < 3; ++i) {
            if (n.kind[i] == FieldRegister && n.field[i] > count)
                return 0;
        }
    }
    std::vector<bool> entry(size, false);
    entry[0] = true;
    for (const CodeBlock* block : f.blocks) {
        if (block && block->first < size)
            entry[block->first] = true;
    }
    for (std::size_t k = 1; k < std::min(size, f.lines.size()); ++k)
        entry[k] = entry[k] || f.lines[k] != f.lines[k - 1];
    for (std::size_t k = 0; k < size; ++k) {
        if (!entry[k])
            continue;
        for (std::uint32_t r = 1; r <= count; ++r) {
            if (!overwrittenAfter(code, k, r))
                return 0;
        }
    }
    return count;
}

// A call site's cache of the routine it calls, found with the value's type
// and the argument types given (argc of them, at most CachedArguments); not
// proved until proveCalls says so.
void cacheCallee(DecodedInsn& d, Function* fn, Type* calleeType, Type* const* types, unsigned argc)
{
    d.provedCall = false;
    d.provedSelf = false;
    d.callee = fn;
    d.calleeType = calleeType;
    std::copy(types, types + argc, d.argumentTypes);
    FunctionPrivate* f = fn->d();
    Type* result = fn->type();
    d.leanCall = f->vars.size() == argc && !(result && result->isRecord());
    d.leanResult = result && !result->isVoid() ? result : nullptr;
    d.leanRegisters = f->regSize;
    d.leanArgument = -1;
    for (unsigned i = 0; i < argc; ++i) {
        if (f->vars[i]->isByRef())
            continue;
        d.leanArgument = static_cast<std::int32_t>(i);
        d.leanArgumentSize = types[i] ? types[i]->size() : 0;
        break;
    }
}

// Proves each call site whose routine value is fixed, from the routine the
// value holds now: when that routine takes the site's arguments as its only
// locals, without vargs or a record result, and its registers fit one block,
// the site's cache is what its first checked call would leave (the argument
// types being the parameters' own, which pass those checks), so every call
// through it tests only what can change while the task runs.
void proveCalls(DecodedRoutine& code)
{
    for (DecodedInsn& d : code.insns) {
        d.provedCall = false;
        d.provedSelf = false;
        if (d.opcode != OpcodeCall || d.count < 2 || (d.kind[0] != FieldModuleVar && d.kind[0] != FieldLiteral) ||
            !d.fixed[0])
            continue;
        const Value& value = *d.fixed[0];
        Type* type = ValueAccess::type(value);
        Type* real = type ? type->realType() : nullptr;
        Function* fn = real && real->kind() == ProtoKind ? ValueAccess::function(value) : nullptr;
        const unsigned argc = d.field[1];
        if (!fn || argc > DecodedInsn::CachedArguments)
            continue;
        FunctionPrivate* f = fn->d();
        Type* result = fn->type();
        if (f->opaque || f->vargs || argc != fn->paramsCount() || f->vars.size() != argc ||
            (result && result->isRecord()) || f->regSize == 0 || f->regSize > SlotStack::BlockSize)
            continue;
        Type* parameters[DecodedInsn::CachedArguments] = {};
        bool passes = true;
        for (unsigned i = 0; i < argc && passes; ++i) {
            Type* parameter = f->vars[i]->type();
            parameters[i] = parameter;
            passes = parameter && (parameter->isVoid() || parameter->isEquivalent(parameter));
        }
        if (!passes)
            continue;
        cacheCallee(d, fn, type, parameters, argc);
        d.provedCall = true;
        d.provedSelf = fn == code.fn && code.registersWrittenFirst == f->regSize;
    }
}

void markThreaded(DecodedRoutine& code)
{
    code.threadedKinds.resize(code.insns.size());
    code.handlers.clear();
    code.threaded = false;
    for (std::size_t k = 0; k < code.insns.size(); ++k) {
        const ThreadedKind kind = threadedKind(code.insns[k]);
        code.threadedKinds[k] = kind;
        code.threaded = code.threaded || kind != ThreadedLeave;
    }
    code.registersWrittenFirst = code.fn ? findRegistersWrittenFirst(code, *code.fn->d()) : 0;
    proveCalls(code);
}

// the byte size of a scalar that a register holds in its immediate word
// (bool, num, string, enumeration); 0 for anything else
std::uint32_t findScalarSize(DecodedInsn& d, Type* type);

[[gnu::always_inline]] inline std::uint32_t scalarSize(DecodedInsn& d, Type* type)
{
    if (type == d.scalarType && type)
        return d.scalarSize;
    return findScalarSize(d, type);
}

std::uint32_t findScalarSize(DecodedInsn& d, Type* type)
{
    Type* real = type ? type->realType() : nullptr;
    std::uint32_t size = 0;
    if (real) {
        switch (real->kind()) {
        case BoolKind:
        case NumKind:
        case StringKind:
        case EnumKind:
            size = static_cast<std::uint32_t>(real->size());
            break;
        default:
            break;
        }
    }
    d.scalarType = type;
    d.scalarSize = size;
    return size;
}

// the element layout of an aggregate type for getptr; false when the type
// has no typed path (open arrays, routine elements, no elements)
bool elementSite(DecodedInsn& d, Type* type)
{
    d.aggregateType = nullptr;
    Type* real = type ? type->realType() : nullptr;
    if (!real)
        return false;
    if (real->kind() == ArrayKind) {
        const ArrayType* array = real->d()->asArray();
        if (array->isUnbounded() || !array->element || array->dimension <= 0 ||
            array->element->isProto())
            return false;
        d.isRecord = false;
        d.fields = nullptr;
        d.elementType = array->element;
        d.elementSize = array->element->size();
        d.elementCount = array->dimension;
    } else if (real->kind() == RecordKind) {
        const std::vector<Field*>& fields = real->d()->asRecord()->fields;
        if (fields.empty())
            return false;
        real->size(); // the layout sets the field offsets
        d.isRecord = true;
        d.fields = &fields;
        d.elementType = nullptr;
        d.elementSize = 0;
        d.elementCount = static_cast<std::int64_t>(fields.size());
    } else {
        return false;
    }
    d.aggregateType = type;
    return true;
}

} // namespace

// --- decoded routines -----------------------------------------------------------------

namespace {

// Decodes again the words that differ from their decoded form and marks runs
// and fusions anew, so that no run or fused sequence spans a changed word.
void redecode(Function* fn, DecodedRoutine& code)
{
    const std::vector<std::uint32_t>& words = fn->d()->insns;
    code.version = fn->d()->codeVersion.load(std::memory_order_acquire);
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (code.insns[k].word != words[k])
            decodeWord(fn, words[k], code.insns[k]);
    }
    markRuns(code);
    markFusions(code);
    markThreaded(code);
}

} // namespace

DecodedRoutine* ExecuteContext::decodedRoutine(Function* fn)
{
    FunctionPrivate* f = fn->d();
    const std::vector<std::uint32_t>& words = f->insns;
    const std::uint32_t version = f->codeVersion.load(std::memory_order_acquire);
    if (f->decodedBy == m_codeId && f->decoded->words == words.data() && f->decoded->size == words.size() &&
        f->decoded->version == version)
        return f->decoded;
    std::unique_ptr<DecodedRoutine>& code = m_decoded[fn];
    f->decodedBy = m_codeId;
    if (code && code->words == words.data() && code->size == words.size()) {
        if (code->version != version)
            redecode(fn, *code);
        f->decoded = code.get();
        return code.get();
    }
    if (!code)
        code = std::make_unique<DecodedRoutine>();
    code->fn = fn;
    code->words = words.data();
    code->size = words.size();
    code->version = version;
    code->insns.resize(words.size());
    for (std::size_t k = 0; k < words.size(); ++k)
        decodeWord(fn, words[k], code->insns[k]);
    markRuns(*code);
    markFusions(*code);
    markThreaded(*code);
    f->decoded = code.get();
    return code.get();
}

void ExecuteContext::decodeRoutines()
{
    for (Module* module : m_task->modules()) {
        for (Function* fn : module->functions()) {
            if (fn && fn->module() == module && !fn->d()->insns.empty())
                decodedRoutine(fn);
        }
    }
}

DecodedInsn* ExecuteContext::decodedAt(Frame& frame, std::uint32_t insn)
{
    DecodedRoutine* code = frame.code;
    const std::vector<std::uint32_t>& words = frame.fn->d()->insns;
    if (!code || code->fn != frame.fn || code->words != words.data() || code->size != words.size() ||
        code->version != frame.fn->d()->codeVersion.load(std::memory_order_acquire))
        code = frame.code = decodedRoutine(frame.fn);
    const std::uint32_t k = frame.pc - 1; // pc already points past the word
    if (k >= code->size)
        return nullptr;
    DecodedInsn& d = code->insns[k];
    if (d.word != insn) {
        // another word (a breakpoint's saved one) runs on its runner
        if (words[k] != insn)
            return nullptr;
        // the routine's word changed in place without its version moving:
        // read the routine again
        redecode(frame.fn, *code);
    }
    if (d.opcode >= RunnerCount || !m_ownRunner[d.opcode])
        return nullptr;
    return &d;
}

// a fused load's register takes the number; a literal move copies the value
template <bool Load>
[[gnu::always_inline]] inline void armedLoad(Value& reg, const Value& from, Type* type, double x)
{
    if constexpr (Load)
        ValueAccess::setNumResult(reg, type, x);
    else
        reg = from;
}

// the source registers of an armed sequence that the code after it reads
template <bool LoadX, bool LoadY>
[[gnu::always_inline]] inline void armedSources(Value* registers, const DecodedInsn& a, const Value& x,
                                                const Value& y, double u, double v)
{
    if (a.armedWrites & 1)
        armedLoad<LoadX>(registers[a.armedRegister[0]], x, ValueAccess::type(x), u);
    if (a.armedWrites & 2)
        armedLoad<LoadY>(registers[a.armedRegister[1]], y, ValueAccess::type(y), v);
}

// The checks of an armed sequence that depend on its sources and target
// alone: the types it was armed with, storage for loads and for the store,
// and nothing that keeps the store from its typed path.
[[gnu::always_inline]] inline bool armedPlacesHold(bool store, bool loadX, bool loadY, const Value* x,
                                                   const Value* y, const Value* target, const DecodedInsn& a,
                                                   unsigned blocked)
{
    if (ValueAccess::type(*x) != a.armedLeft || ValueAccess::type(*y) != a.armedRight ||
        (loadX && !ValueAccess::data(*x)) || (loadY && !ValueAccess::data(*y)))
        return false;
    return !store || (ValueAccess::data(*target) && ValueAccess::type(*target) == a.armedResult &&
                      !(blocked & a.armedBlockedBy));
}

// An armed sequence of one shape: the checks that can fail for the operand
// types it was armed with, then the effects of its four instructions.
template <std::uint8_t Fuse, std::uint8_t Op, bool LoadX, bool LoadY, bool Checked>
[[gnu::always_inline]] inline int ExecuteContext::placedStep(ExecuteContext& context, Value* registers, Value* x,
                                                              Value* y, Value* target, const DecodedInsn& a,
                                                              unsigned blocked)
{
    constexpr auto op = static_cast<FastOp>(Op);
    // a load needs its variable's storage
    if (Checked && !armedPlacesHold(Fuse == DecodedInsn::FuseStore, LoadX, LoadY, x, y, target, a, blocked))
        return ArmedFailed;
    // a loaded source has storage of its own (checked above, or before the turns)
    const double u = LoadX ? ValueAccess::numAt(*x) : ValueAccess::num(*x);
    const double v = LoadY ? ValueAccess::numAt(*y) : ValueAccess::num(*y);
    Type* resultType = a.armedResult;
    if constexpr (Fuse == DecodedInsn::FuseBranch) {
        const bool truth = fusedTruth(op, u, v);
        // most often the code after the sequence reads none of its registers
        if (a.armedWrites != 0) {
            armedSources<LoadX, LoadY>(registers, a, *x, *y, u, v);
            if (a.armedWrites & 4)
                ValueAccess::setBoolResult(registers[a.armedRegister[2]], resultType, truth);
        }
        return truth == a.armedIfTrue ? ArmedJumped : ArmedWentOn;
    } else {
        void* data;
        if constexpr (Fuse == DecodedInsn::FuseStore) {
            data = ValueAccess::data(*target);
        } else {
            data = context.m_vm.allocScalar(8);
            if (!data)
                return ArmedFailed;
        }
        const double number = fusedNumber(op, u, v);
        if (a.armedWrites != 0) {
            armedSources<LoadX, LoadY>(registers, a, *x, *y, u, v);
            if (a.armedWrites & 4)
                ValueAccess::setNumResult(registers[a.armedRegister[2]], resultType, number);
        }
        std::memcpy(data, &number, sizeof number);
        if constexpr (Fuse == DecodedInsn::FusePush)
            ValueAccess::view(context.m_locals.pushSlot(), resultType, data);
        return ArmedWentOn;
    }
}

template <std::uint8_t Fuse, std::uint8_t Op, bool LoadX, bool LoadY>
[[gnu::always_inline]] inline int ExecuteContext::armedStep(ExecuteContext& context, Value* registers, Value* firstLocal,
                               const DecodedInsn& a, unsigned blocked)
{
    return placedStep<Fuse, Op, LoadX, LoadY>(
        context, registers, a.armedPlace[0].at(firstLocal), a.armedPlace[1].at(firstLocal),
        Fuse == DecodedInsn::FuseStore ? a.armedPlace[2].at(firstLocal) : nullptr, a, blocked);
}

namespace {

// Armed shapes, numbered from 1: stores and pushes of add, subtract and
// multiply, then branches on the six comparisons, each with the four kinds
// of sources (literal or load, for each of the two).
constexpr std::uint8_t StoreShapes = 1;
constexpr std::uint8_t PushShapes = 13;
constexpr std::uint8_t BranchShapes = 25;

constexpr std::uint8_t opCode(FastOp op) { return static_cast<std::uint8_t>(op); }

} // namespace

// the shape of a fusion, operator and kinds of sources; 0 for any other
std::uint8_t ExecuteContext::armedShapeFor(std::uint8_t fuse, FastOp op, bool loadX, bool loadY)
{
    const unsigned sources = (loadX ? 2u : 0u) + (loadY ? 1u : 0u);
    const bool number = op == FastOp::NumAdd || op == FastOp::NumSub || op == FastOp::NumMul;
    const bool comparison = op >= FastOp::NumLt && op <= FastOp::NumNe;
    unsigned shape = 0;
    if (fuse == DecodedInsn::FuseStore && number)
        shape = StoreShapes + 4u * (unsigned(op) - unsigned(FastOp::NumAdd)) + sources;
    else if (fuse == DecodedInsn::FusePush && number)
        shape = PushShapes + 4u * (unsigned(op) - unsigned(FastOp::NumAdd)) + sources;
    else if (fuse == DecodedInsn::FuseBranch && comparison)
        shape = BranchShapes + 4u * (unsigned(op) - unsigned(FastOp::NumLt)) + sources;
    return static_cast<std::uint8_t>(shape);
}

// Every armed shape: the case for each kind of sources of one fusion and
// operator, each running step(fuse, op, loadX, loadY).
#define ULVAR_ARMED_SHAPES(step)                                                                              \
    ULVAR_ARMED_SOURCES(StoreShapes, DecodedInsn::FuseStore, FastOp::NumAdd, step)                          \
    ULVAR_ARMED_SOURCES(StoreShapes + 4, DecodedInsn::FuseStore, FastOp::NumSub, step)                      \
    ULVAR_ARMED_SOURCES(StoreShapes + 8, DecodedInsn::FuseStore, FastOp::NumMul, step)                      \
    ULVAR_ARMED_SOURCES(PushShapes, DecodedInsn::FusePush, FastOp::NumAdd, step)                            \
    ULVAR_ARMED_SOURCES(PushShapes + 4, DecodedInsn::FusePush, FastOp::NumSub, step)                        \
    ULVAR_ARMED_SOURCES(PushShapes + 8, DecodedInsn::FusePush, FastOp::NumMul, step)                        \
    ULVAR_ARMED_SOURCES(BranchShapes, DecodedInsn::FuseBranch, FastOp::NumLt, step)                         \
    ULVAR_ARMED_SOURCES(BranchShapes + 4, DecodedInsn::FuseBranch, FastOp::NumLe, step)                     \
    ULVAR_ARMED_SOURCES(BranchShapes + 8, DecodedInsn::FuseBranch, FastOp::NumGt, step)                     \
    ULVAR_ARMED_SOURCES(BranchShapes + 12, DecodedInsn::FuseBranch, FastOp::NumGe, step)                    \
    ULVAR_ARMED_SOURCES(BranchShapes + 16, DecodedInsn::FuseBranch, FastOp::NumEq, step)                    \
    ULVAR_ARMED_SOURCES(BranchShapes + 20, DecodedInsn::FuseBranch, FastOp::NumNe, step)
#define ULVAR_ARMED_SOURCES(shape, fuse, op, step)                                                          \
    case shape:                                                                                               \
        step(fuse, opCode(op), false, false)                                                                  \
    case shape + 1:                                                                                           \
        step(fuse, opCode(op), false, true)                                                                   \
    case shape + 2:                                                                                           \
        step(fuse, opCode(op), true, false)                                                                   \
    case shape + 3:                                                                                           \
        step(fuse, opCode(op), true, true)

// One armed sequence by its shape, inlined into the run loop (a jump table,
// no call).
[[gnu::always_inline]] inline int ExecuteContext::runArmed(Value* registers, Value* firstLocal,
                                                            const DecodedInsn& a, unsigned blocked)
{
#define ULVAR_ARMED_STEP(fuse, op, loadX, loadY)                                                             \
    return armedStep<fuse, op, loadX, loadY>(*this, registers, firstLocal, a, blocked);
    switch (a.armedShape) {
        ULVAR_ARMED_SHAPES(ULVAR_ARMED_STEP)
    default:
        return ArmedFailed;
    }
#undef ULVAR_ARMED_STEP
}

// A load, store, move or element access with its two operands found.
[[gnu::always_inline]] inline bool ExecuteContext::quickStep(DecodedInsn& d, Value* first, Value* second)
{
    switch (d.opcode) {
    case OpcodeLoad: {
        Value* to = first;
        Value* from = second;
        if (!to || !from || !ValueAccess::data(*from))
            return false;
        const std::uint32_t size = scalarSize(d, ValueAccess::type(*from));
        if (size == 0)
            return false;
        ValueAccess::loadScalar(*to, *from, size);
        return true;
    }
    case OpcodeStore: {
        Value* target = first;
        Value* value = second;
        if (!target || !value || !ValueAccess::data(*target) || storeHook || hasWpCallback())
            return false;
        Type* type = ValueAccess::type(*target);
        if (type != ValueAccess::type(*value))
            return false;
        const std::uint32_t size = scalarSize(d, type);
        if (size == 0)
            return false;
        if (storeTargetBlocked(d))
            return false;
        copyScalar(ValueAccess::data(*target), ValueAccess::storage(*value), size);
        return true;
    }
    case OpcodeMove:
        if (!first || !second)
            return false;
        *first = *second;
        return true;
    case OpcodeGetPtr:
        return elementPointer(d, first, second);
    default:
        return false;
    }
}

namespace {

// An arithmetic or comparison operator of numbers held in registers, with the
// operand types its site found last: what binaryOperator does for them.
// Values with storage of their own (shared storage among them) take the
// longer path.
[[gnu::always_inline]] inline bool quickOperator(const DecodedInsn& d, Value& out, const Value& a, const Value& b)
{
    const OperatorEntry* entry = d.entry;
    if (!entry || ValueAccess::type(a) != d.leftType || ValueAccess::type(b) != d.rightType ||
        ValueAccess::data(a) || ValueAccess::data(b))
        return false;
    const double u = ValueAccess::num(a);
    const double v = ValueAccess::num(b);
    Type* type = entry->resultType;
    switch (entry->fast) {
    case FastOp::NumAdd:
    case FastOp::NumSub:
    case FastOp::NumMul:
        ValueAccess::setNumResult(out, type, fusedNumber(entry->fast, u, v));
        return true;
    case FastOp::NumLt:
    case FastOp::NumLe:
    case FastOp::NumGt:
    case FastOp::NumGe:
    case FastOp::NumEq:
    case FastOp::NumNe:
        ValueAccess::setBoolResult(out, type, fusedTruth(entry->fast, u, v));
        return true;
    default:
        return false;
    }
}

} // namespace

// Every armed shape by its number (as armedShapeFor numbers them), each as
// X(number, fusion, operator, source x loaded, source y loaded).
#define ULVAR_TURN_SHAPES(X) \
    X(1, DecodedInsn::FuseStore, FastOp::NumAdd, false, false) \
    X(2, DecodedInsn::FuseStore, FastOp::NumAdd, false, true) \
    X(3, DecodedInsn::FuseStore, FastOp::NumAdd, true, false) \
    X(4, DecodedInsn::FuseStore, FastOp::NumAdd, true, true) \
    X(5, DecodedInsn::FuseStore, FastOp::NumSub, false, false) \
    X(6, DecodedInsn::FuseStore, FastOp::NumSub, false, true) \
    X(7, DecodedInsn::FuseStore, FastOp::NumSub, true, false) \
    X(8, DecodedInsn::FuseStore, FastOp::NumSub, true, true) \
    X(9, DecodedInsn::FuseStore, FastOp::NumMul, false, false) \
    X(10, DecodedInsn::FuseStore, FastOp::NumMul, false, true) \
    X(11, DecodedInsn::FuseStore, FastOp::NumMul, true, false) \
    X(12, DecodedInsn::FuseStore, FastOp::NumMul, true, true) \
    X(13, DecodedInsn::FusePush, FastOp::NumAdd, false, false) \
    X(14, DecodedInsn::FusePush, FastOp::NumAdd, false, true) \
    X(15, DecodedInsn::FusePush, FastOp::NumAdd, true, false) \
    X(16, DecodedInsn::FusePush, FastOp::NumAdd, true, true) \
    X(17, DecodedInsn::FusePush, FastOp::NumSub, false, false) \
    X(18, DecodedInsn::FusePush, FastOp::NumSub, false, true) \
    X(19, DecodedInsn::FusePush, FastOp::NumSub, true, false) \
    X(20, DecodedInsn::FusePush, FastOp::NumSub, true, true) \
    X(21, DecodedInsn::FusePush, FastOp::NumMul, false, false) \
    X(22, DecodedInsn::FusePush, FastOp::NumMul, false, true) \
    X(23, DecodedInsn::FusePush, FastOp::NumMul, true, false) \
    X(24, DecodedInsn::FusePush, FastOp::NumMul, true, true) \
    X(25, DecodedInsn::FuseBranch, FastOp::NumLt, false, false) \
    X(26, DecodedInsn::FuseBranch, FastOp::NumLt, false, true) \
    X(27, DecodedInsn::FuseBranch, FastOp::NumLt, true, false) \
    X(28, DecodedInsn::FuseBranch, FastOp::NumLt, true, true) \
    X(29, DecodedInsn::FuseBranch, FastOp::NumLe, false, false) \
    X(30, DecodedInsn::FuseBranch, FastOp::NumLe, false, true) \
    X(31, DecodedInsn::FuseBranch, FastOp::NumLe, true, false) \
    X(32, DecodedInsn::FuseBranch, FastOp::NumLe, true, true) \
    X(33, DecodedInsn::FuseBranch, FastOp::NumGt, false, false) \
    X(34, DecodedInsn::FuseBranch, FastOp::NumGt, false, true) \
    X(35, DecodedInsn::FuseBranch, FastOp::NumGt, true, false) \
    X(36, DecodedInsn::FuseBranch, FastOp::NumGt, true, true) \
    X(37, DecodedInsn::FuseBranch, FastOp::NumGe, false, false) \
    X(38, DecodedInsn::FuseBranch, FastOp::NumGe, false, true) \
    X(39, DecodedInsn::FuseBranch, FastOp::NumGe, true, false) \
    X(40, DecodedInsn::FuseBranch, FastOp::NumGe, true, true) \
    X(41, DecodedInsn::FuseBranch, FastOp::NumEq, false, false) \
    X(42, DecodedInsn::FuseBranch, FastOp::NumEq, false, true) \
    X(43, DecodedInsn::FuseBranch, FastOp::NumEq, true, false) \
    X(44, DecodedInsn::FuseBranch, FastOp::NumEq, true, true) \
    X(45, DecodedInsn::FuseBranch, FastOp::NumNe, false, false) \
    X(46, DecodedInsn::FuseBranch, FastOp::NumNe, false, true) \
    X(47, DecodedInsn::FuseBranch, FastOp::NumNe, true, false) \
    X(48, DecodedInsn::FuseBranch, FastOp::NumNe, true, true)

namespace {

// One step of a loop's turn with its operands found in the frame: an armed
// sequence (four instructions), or a load, move, store, element access or
// operator on registers (one).
struct TurnStep {
    // an armed sequence's kind is its shape (1 to 48); loads, moves, stores
    // and element access have kinds of their own, with their most frequent
    // case inline (8-byte scalars, array elements) and the rest on quickStep
    enum : std::uint8_t { Quick = 64, Operator, Load, Move, Store, Element, Kinds };
    // where the turn's code for the kind begins
    const void* code;
    DecodedInsn* d;
    Value* place[3];
    std::uint32_t at;
    std::uint8_t kind;
};

} // namespace

// Every turn is one run (nothing watches between its instructions) and meets
// the attention word, the words' version and what blocks stores at its jump
// back, as the run loop would. The frame stays the same for all turns, so
// each step's operands are found once; a step the turns do not take (or
// whose checks fail) is left to the run loop at that instruction.
[[gnu::noinline]] ExecuteContext::LoopExit ExecuteContext::loopTurns(Frame& frame, FrameSlots& slots,
                                                                     DecodedRoutine& code,
                                                                     std::uint32_t head,
                                                                     std::uint32_t back)
{
    const FunctionPrivate* f = frame.fn->d();
    Value* const registers = slots.firstRegister;
    Value* const firstLocal = slots.firstLocal;
    // a run is at most 32 instructions; one more step ends the turn
    TurnStep steps[33];
    unsigned count = 0;
    std::uint32_t k = head;
    while (k < back && count < 32) {
        DecodedInsn& d = code.insns[k];
        TurnStep& step = steps[count];
        step.d = &d;
        step.at = k;
        if (d.armed && d.armedShape != 0) {
            step.kind = d.armedShape;
            step.place[0] = d.armedPlace[0].at(firstLocal);
            step.place[1] = d.armedPlace[1].at(firstLocal);
            step.place[2] = d.fuse == DecodedInsn::FuseStore ? d.armedPlace[2].at(firstLocal) : nullptr;
            k += 4;
        } else if (d.fuse == DecodedInsn::FuseNone && d.quick) {
            switch (d.opcode) {
            case OpcodeLoad:
                step.kind = TurnStep::Load;
                break;
            case OpcodeMove:
                step.kind = TurnStep::Move;
                break;
            case OpcodeStore:
                // hooks keep every check (they end the turns when they come)
                step.kind = storeHook || hasWpCallback() ? TurnStep::Quick : TurnStep::Store;
                break;
            case OpcodeGetPtr:
                step.kind = TurnStep::Element;
                break;
            default:
                step.kind = TurnStep::Quick;
            }
            step.place[0] = d.quickPlace[0].at(registers, firstLocal);
            step.place[1] = d.quickPlace[1].at(registers, firstLocal);
            ++k;
        } else if (d.fuse == DecodedInsn::FuseNone && d.quickOperator) {
            step.kind = TurnStep::Operator;
            for (int i = 0; i < 3; ++i)
                step.place[i] = registers + d.field[i];
            ++k;
        } else {
            // a sequence not armed yet, or an instruction of another kind:
            // the run loop runs it
            break;
        }
        ++count;
    }
    // k is where each turn leaves the steps: the jump back when they reach it
    const std::uint32_t end = k;
    const DecodedInsn& h = code.insns[head];
    // what blocks stores, found once: a hook set or a handler of persistent
    // variables added meanwhile ends the turns
    const bool persHandlers = hasPersHandlers();
    const unsigned blocked = h.storeInRun ? blockedStores() : 0u;
    // Each step goes straight on to the code of the next one's kind; armed
    // sequences whose places were found good below go to code without those
    // checks.
#define ULVAR_TURN_LABEL(n, fuse, op, loadX, loadY) &&shape##n,
#define ULVAR_PLACED_LABEL(n, fuse, op, loadX, loadY) &&placed##n,
#define ULVAR_TURN_KINDS(label)                                                                              \
    {                                                                                                         \
        &&unknown, ULVAR_TURN_SHAPES(label)                                                                   \
        /* 49 to 63: no kind */                                                                               \
        &&unknown, &&unknown, &&unknown, &&unknown, &&unknown, &&unknown, &&unknown, &&unknown, &&unknown,    \
        &&unknown, &&unknown, &&unknown, &&unknown, &&unknown, &&unknown, &&quick, &&binary, &&load, &&move,   \
        &&store, &&element,                                                                                   \
    }
    static const void* const kinds[TurnStep::Kinds] = ULVAR_TURN_KINDS(ULVAR_TURN_LABEL);
    static const void* const placedKinds[TurnStep::Kinds] = ULVAR_TURN_KINDS(ULVAR_PLACED_LABEL);
#undef ULVAR_TURN_KINDS
#undef ULVAR_PLACED_LABEL
#undef ULVAR_TURN_LABEL
    // numbered as armedShapeFor numbers them
    static_assert(BranchShapes + 24 == 49 && TurnStep::Quick > 49);
    // Nothing but the turns runs while they last, and they change no value's
    // type or storage except through what the steps write: registers, and
    // the data of the stores' targets. When no step writes anything else, the
    // armed sequences' sources and targets keep what they have now.
    bool placesHold = true;
    for (unsigned i = 0; i < count && placesHold; ++i) {
        const TurnStep& s = steps[i];
        const DecodedInsn& d = *s.d;
        if (s.kind < TurnStep::Quick)
            placesHold = armedPlacesHold(d.fuse == DecodedInsn::FuseStore, d.armedLoads[0], d.armedLoads[1],
                                         s.place[0], s.place[1], s.place[2], d, blocked);
        else if (d.opcode != OpcodeStore)
            placesHold = d.kind[0] == FieldRegister;
    }
    const void* const* const table = placesHold ? placedKinds : kinds;
    for (unsigned i = 0; i < count; ++i)
        steps[i].code = table[steps[i].kind];
    // the turns leave the steps before the jump back when they stop short of it
    steps[count].code = end == back ? &&turned : &&stopped;
    const std::uint32_t version = code.version;
    const TurnStep* step;
    int done;
#define ULVAR_NEXT_STEP()                                                                                      \
    do {                                                                                                      \
        ++step;                                                                                               \
        goto* step->code;                                                                                     \
    } while (0)
    for (;;) {
        step = steps;
        goto* step->code;
#define ULVAR_TURN_SHAPE(n, fuse, op, loadX, loadY)                                                           \
    shape##n : done = placedStep<fuse, opCode(op), loadX, loadY>(*this, registers, step->place[0],        \
                                                                      step->place[1], step->place[2], *step->d, \
                                                                      blocked);                               \
    goto armed;                                                                                               \
    placed##n : done = placedStep<fuse, opCode(op), loadX, loadY, false>(                                     \
        *this, registers, step->place[0], step->place[1], step->place[2], *step->d, blocked);                 \
    goto armed;
    ULVAR_TURN_SHAPES(ULVAR_TURN_SHAPE)
#undef ULVAR_TURN_SHAPE
    armed:
        if (done == ArmedWentOn)
            ULVAR_NEXT_STEP();
        if (done == ArmedJumped)
            return {static_cast<std::uint32_t>(std::int64_t(step->at + 4) + step->d->armedDisplacement), false};
        return {step->at, false};
    load: {
        // an 8-byte scalar with the type this site saw last
        const DecodedInsn& d = *step->d;
        const Value& from = *step->place[1];
        Type* type = ValueAccess::type(from);
        if (ValueAccess::data(from) && type == d.scalarType && type && d.scalarSize == 8)
            ValueAccess::loadScalar(*step->place[0], from, 8);
        else if (!quickStep(*step->d, step->place[0], step->place[1]))
            return {step->at, false};
        ULVAR_NEXT_STEP();
    }
    move:
        *step->place[0] = *step->place[1];
        ULVAR_NEXT_STEP();
    store: {
        // hooks and handlers end the turns when they come
        const DecodedInsn& d = *step->d;
        Value& target = *step->place[0];
        const Value& value = *step->place[1];
        Type* type = ValueAccess::type(target);
        void* data = ValueAccess::data(target);
        if (data && type == ValueAccess::type(value) && type == d.scalarType && type && d.scalarSize == 8 &&
            !storeTargetBlocked(d))
            std::memcpy(data, ValueAccess::storage(value), 8);
        else if (!quickStep(*step->d, step->place[0], step->place[1]))
            return {step->at, false};
        ULVAR_NEXT_STEP();
    }
    element: {
        // an element of the array this site saw last
        const DecodedInsn& d = *step->d;
        Value& reg = *step->place[0];
        const Value& aggregate = *step->place[1];
        auto* base = static_cast<std::byte*>(ValueAccess::data(aggregate));
        if (base && ValueAccess::type(reg) == m_numType && ValueAccess::type(aggregate) == d.aggregateType &&
            d.aggregateType && !d.isRecord) {
            const double at = ValueAccess::num(reg);
            if (!isIntegral(at))
                return {step->at, false};
            const auto n = static_cast<std::int64_t>(at);
            if (n < 0 || n >= d.elementCount)
                return {step->at, false};
            ValueAccess::view(reg, d.elementType, base + n * d.elementSize);
        } else if (!quickStep(*step->d, step->place[0], step->place[1])) {
            return {step->at, false};
        }
        ULVAR_NEXT_STEP();
    }
    quick:
        if (!quickStep(*step->d, step->place[0], step->place[1]))
            return {step->at, false};
        ULVAR_NEXT_STEP();
    binary:
        if (!quickOperator(*step->d, *step->place[0], *step->place[1], *step->place[2]))
            return {step->at, false};
        ULVAR_NEXT_STEP();
    unknown:
        return {step->at, false};
    stopped:
        return {end, false};
    turned:
        // the jump back, where the run loop looks at what may have changed
        // (a debugger sets its store hook with its instruction hooks)
        if (m_attention.load(std::memory_order_acquire) != 0)
            return {head, true};
        if (version != f->codeVersion.load(std::memory_order_acquire) || hasPersHandlers() != persHandlers ||
            hasWpCallback())
            return {head, false};
    }
#undef ULVAR_NEXT_STEP
}

#undef ULVAR_ARMED_SOURCES
#undef ULVAR_ARMED_SHAPES

void ExecuteContext::runDecoded(Frame& first)
{
    Frame* frame = &first;
    // where the threaded loop last left for this path without running
    // anything, which this path then runs first
    const Frame* leftFrame = nullptr;
    std::uint32_t leftPc = 0;
    for (;;) {
        FunctionPrivate* f = frame->fn->d();
        const std::vector<std::uint32_t>& words = f->insns;
        DecodedRoutine* code = frame->code;
        if (!code || code->fn != frame->fn || code->words != words.data() || code->size != words.size() ||
            code->version != f->codeVersion.load(std::memory_order_acquire)) {
            code = frame->code = decodedRoutine(frame->fn);
            frame->slotsFor = nullptr;
        }
        FrameSlots slots(m_registers, m_locals, frame->regBase, frame->localBase);
        if (frame->slotsFor == frame->fn) {
            static_cast<SlotPlaces&>(slots) = *frame;
        } else {
            slots.cache(f->regSize, f->vars.size());
            frame->slotsFor = frame->fn;
            static_cast<SlotPlaces&>(*frame) = slots;
            frame->flat = slots.firstRegister && (slots.firstLocal || f->vars.empty());
        }
        // armed sequences find registers and locals from the first of each
        bool flat = frame->flat && m_allOwnRunners;
        for (;;) {
            // A word changed (a breakpoint came or went): decode it again,
            // and mark runs and fused sequences anew, so that none spans it.
            // Between two such looks the words are the decoded ones: every
            // writer of a routine's words moves its version.
            if (code->version != f->codeVersion.load(std::memory_order_acquire))
                code = frame->code = decodedRoutine(frame->fn);
            std::uint32_t start = frame->pc;
            // anything unusual goes through the step, which fails or runs it as before
            if (start >= code->size) {
                step(*frame);
                return;
            }
            DecodedInsn* d = &code->insns[start];
            if (d->opcode >= RunnerCount || (!m_allOwnRunners && !m_ownRunner[d->opcode])) {
                step(*frame);
                return;
            }
            // A run of simple instructions is one step: nothing can watch
            // between them. While anything asks for attention (an interrupt
            // waits, a pause, a stop) every instruction is a step of its own.
            unsigned run = m_attention.load(std::memory_order_relaxed) == 0 ? d->run : 1u;
            // a routine with a threaded form runs there while nothing asks
            // for attention
            if (flat && m_allOwnRunners && runsThreaded(*code, start) &&
                m_attention.load(std::memory_order_relaxed) == 0 &&
                !(frame == leftFrame && start == leftPc)) {
                const ThreadedExit left = runThreaded(*frame);
                if (left == ThreadedExit::Nothing) {
                    leftFrame = frame;
                    leftPc = start;
                } else {
                    // what the end of a run does, at a jump, call or return
                    if (left == ThreadedExit::Boundary && m_attention.load(std::memory_order_acquire) != 0) {
                        finishInstruction();
                        return;
                    }
                    const Frame* now = currentFrame();
                    leftFrame = left == ThreadedExit::Bailed ? now : nullptr;
                    leftPc = now ? now->pc : 0;
                    break;
                }
            }
            // After a jump taken inside the routine, the run at its target
            // begins at once when this turn would end with nothing to do:
            // nothing asks for attention, no hook runs between instructions
            // and the words are still the decoded ones.
            const auto goOnAt = [&](std::uint32_t to) {
                if (m_attention.load(std::memory_order_acquire) != 0 || to >= code->size ||
                    code->version != f->codeVersion.load(std::memory_order_acquire) || !m_allOwnRunners ||
                    code->insns[to].opcode >= RunnerCount)
                    return false;
                start = to;
                d = &code->insns[to];
                run = d->run;
                return true;
            };
            // the frame now current, its slots and decoded form known good
            const auto become = [&](Frame* next, FunctionPrivate* nf, DecodedRoutine* nc)
                                    __attribute__((always_inline)) {
                frame = next;
                f = nf;
                code = nc;
                slots.copyParts(*next);
                flat = next->flat;
                start = next->pc;
                d = &code->insns[start];
                run = d->run;
            };
            // Whether the decoded form a frame holds is its routine's present
            // one. The form this run goes through was made from the routine's
            // words and is still theirs while its version stays (a recursive
            // call, or the return from one).
            const auto current = [&](const DecodedRoutine* nc, const FunctionPrivate* nf, std::uint32_t pc)
                                     __attribute__((always_inline)) {
                return nc && (nc == code || (nc->words == nf->insns.data() && nc->size == nf->insns.size())) &&
                       nc->version == nf->codeVersion.load(std::memory_order_acquire) && pc < nc->size &&
                       nc->insns[pc].opcode < RunnerCount;
            };
            // After a call or a return, the run of the frame now current
            // begins at once when the frame's slots and decoded form are the
            // ones it keeps and nothing would happen between the two runs
            // (what the end of this turn and the next one's start look at).
            // After a call or a return, the run of the frame now current
            // begins at once when the frame's slots and decoded form are the
            // ones it keeps and nothing would happen between the two runs
            // (what the end of this turn and the next one's start look at).
            const auto enter = [&](Frame* next) __attribute__((always_inline)) {
                if (!next || m_attention.load(std::memory_order_acquire) != 0 || !m_allOwnRunners ||
                    next->slotsFor != next->fn)
                    return false;
                FunctionPrivate* nf = next->fn->d();
                DecodedRoutine* nc = next->code;
                if (!current(nc, nf, next->pc) || nc->fn != next->fn)
                    return false;
                become(next, nf, nc);
                return true;
            };
            unsigned i = 0;
            // A result pop into a register, with the run going on after it
            // (the frame's pc is past the pop); false for any other case.
            const auto popIntoRegister = [&]() __attribute__((always_inline)) {
                if (!(i + 1 < run && flat && d->kind[0] == FieldRegister && d->field[0] != 0))
                    return false;
                Value& result = frame->retValue;
                slots.firstRegister[d->field[0]] = result;
                ValueAccess::setData(result, nullptr);
                return true;
            };
            for (i = 0;;) {
                if (d->plain)
                    goto plain;
                // only fused sequences are armed
                // (the frame's pc is set where the run leaves them)
                if (d->armed && flat && run - i >= 4) {
                    // what blocks a store as it comes (nothing runs between
                    // the instructions of a run)
                    const int done = runArmed(slots.firstRegister, slots.firstLocal, *d,
                                              d->fuse == DecodedInsn::FuseStore ? blockedStores() : 0u);
                    if (done == ArmedJumped) {
                        frame->pc = static_cast<std::uint32_t>(std::int64_t(start + i + 4) + d->armedDisplacement);
                        if (!goOnAt(frame->pc))
                            break;
                        i = 0;
                        continue;
                    }
                    if (done == ArmedWentOn) {
                        i += 4;
                        if (i == run) {
                            frame->pc = start + i;
                            break;
                        }
                        d += 4;
                        // the jump after a step, which is in the run
                        if (d[-4].armedThenJump)
                            goto jump;
                        continue;
                    }
                }
                if (d->fuse != DecodedInsn::FuseNone && run - i >= 4 && m_allOwnRunners) {
                    frame->pc = start + i + 4;
                    if (executeFused(*frame, slots, d)) {
                        i += 4;
                        if (i == run || frame->pc != start + i)
                            break;
                        d += 4;
                        continue;
                    }
                }
                if (d->quick && flat) {
                    // the operands straight from the frame's blocks
                    frame->pc = start + i + 1;
                    if (quickStep(*d, d->quickPlace[0].at(slots.firstRegister, slots.firstLocal),
                                  d->quickPlace[1].at(slots.firstRegister, slots.firstLocal)))
                        goto next;
                }
            jump:
                if (d->target >= 0) {
                    // an unconditional jump inside the routine
                    frame->pc = static_cast<std::uint32_t>(d->target);
                    const bool loop = d->loopBack && flat;
                    const auto back = static_cast<std::uint32_t>(d - code->insns.data());
                    if (!goOnAt(frame->pc))
                        break;
                    i = 0;
                    if (loop && d->armed) {
                        const LoopExit left = loopTurns(*frame, slots, *code, start, back);
                        frame->pc = left.pc;
                        if (left.attention || !goOnAt(left.pc))
                            break;
                    }
                    continue;
                } else {
                    bool done;
                plain:
                    frame->pc = start + i + 1;
                    if (d->quickOperator && flat) {
                        Value* registers = slots.firstRegister;
                        if (quickOperator(*d, registers[d->field[0]], registers[d->field[1]],
                                          registers[d->field[2]]))
                            goto next;
                    }
                    try {
                        // a store after the pop that runs next in this run
                        // needs no step of its own
                        switch (d->opcode) {
                        case OpcodePop:
                            if (popIntoRegister())
                                goto next;
                            done = popResult(*frame, slots, *d, !(i + 1 < run && m_allOwnRunners));
                            break;
                        case OpcodeCall:
                            // a lean frame (its slots found as it is made,
                            // its decoded form this context's) begins its
                            // first run at once
                            if (flat) {
                                if (Frame* callee = leanCall(*frame, slots, *d)) {
                                    FunctionPrivate* nf = callee->fn->d();
                                    if (m_attention.load(std::memory_order_acquire) == 0 &&
                                        current(callee->code, nf, 0)) {
                                        // the next turn runs it on its threaded form
                                        if (runsThreaded(*callee->code, 0))
                                            goto next;
                                        become(callee, nf, callee->code);
                                        i = 0;
                                        continue;
                                    }
                                    goto next;
                                }
                            }
                            done = callRoutine(*frame, slots, *d);
                            break;
                        case OpcodeReturn:
                            done = returnValue(*frame, slots, *d);
                            break;
                        case OpcodePush:
                            // the arguments of every call
                            done = pushArgument(slots, *d);
                            break;
                        default:
                            done = executeDecoded(*frame, slots, *d);
                        }
                    } catch (const UlvarError&) {
                        if (!enterErrorHandler())
                            setStatus(Error);
                        // the handler may go on in another frame
                        finishInstruction();
                        return;
                    }
                    if (!done) {
                        dispatch(*frame, d->word);
                        return;
                    }
                    if (d->opcode == OpcodeCall || d->opcode == OpcodeReturn) {
                        // a call that made no frame stays for the end of the turn
                        Frame* next = currentFrame();
                        if (next != frame && enter(next)) {
                            i = 0;
                            // most often the caller takes the result at once
                            if (d->opcode == OpcodePop && popIntoRegister()) {
                                frame->pc = start + 1;
                                i = 1;
                                ++d;
                            }
                            continue;
                        }
                    }
                }
            next:
                // the run ends early at a jump taken
                if (++i == run || frame->pc != start + i)
                    break;
                ++d;
                if (!m_allOwnRunners && !m_ownRunner[d->opcode])
                    break;
            }
            // what dispatch does after an instruction, once anything asks for it
            if (m_attention.load(std::memory_order_acquire) != 0) {
                finishInstruction();
                return;
            }
            // calls and returns leave another frame current, and so may the
            // store a pop runs (through its step)
            if (d->opcode == OpcodeCall || d->opcode == OpcodeReturn ||
                (d->opcode == OpcodePop && currentFrame() != frame))
                break;
        }
        frame = currentFrame();
        if (!frame)
            return;
    }
}

// --- typed paths ------------------------------------------------------------------------

const OperatorEntry* ExecuteContext::siteOperator(DecodedInsn& d, Value* left, Value& right)
{
    Type* leftType = left ? ValueAccess::type(*left) : nullptr;
    Type* rightType = ValueAccess::type(right);
    if (d.entry && leftType == d.leftType && rightType == d.rightType)
        return d.entry;
    if (!rightType || (left && !leftType))
        return nullptr;
    const auto kind = static_cast<OpKind>(d.opcode - OpcodeAdd);
    const OperatorEntry* entry =
        TypePrivate::findOperator(kind, leftType ? leftType->realType() : nullptr, rightType->realType());
    if (!entry)
        return nullptr; // the runner reports it
    d.leftType = leftType;
    d.rightType = rightType;
    d.entry = entry;
    return entry;
}

bool ExecuteContext::binaryOperator(FrameSlots& slots, DecodedInsn& d)
{
    Value* out = decodedOperand(slots, d, 0);
    Value* a = decodedOperand(slots, d, 1);
    Value* b = decodedOperand(slots, d, 2);
    if (!out || !a || !b || inSharedStorage(*a) || inSharedStorage(*b))
        return false;
    // the site's last operand types: no call
    const OperatorEntry* entry =
        d.entry && ValueAccess::type(*a) == d.leftType && ValueAccess::type(*b) == d.rightType
            ? d.entry
            : siteOperator(d, a, *b);
    if (!entry)
        return false;
    Type* type = entry->resultType;
    switch (entry->fast) {
    case FastOp::NumAdd:
        ValueAccess::setNumResult(*out, type, ValueAccess::num(*a) + ValueAccess::num(*b));
        return true;
    case FastOp::NumSub:
        ValueAccess::setNumResult(*out, type, ValueAccess::num(*a) - ValueAccess::num(*b));
        return true;
    case FastOp::NumMul:
        ValueAccess::setNumResult(*out, type, ValueAccess::num(*a) * ValueAccess::num(*b));
        return true;
    case FastOp::NumDiv: {
        const double y = ValueAccess::num(*b);
        if (y == 0)
            return false;
        ValueAccess::setNumResult(*out, type, ValueAccess::num(*a) / y);
        return true;
    }
    case FastOp::NumIDiv:
    case FastOp::NumMod: {
        const double x = ValueAccess::num(*a);
        const double y = ValueAccess::num(*b);
        if (!isIntegral(x) || !isIntegral(y))
            return false;
        const auto i = static_cast<std::int64_t>(x);
        const auto j = static_cast<std::int64_t>(y);
        if (j == 0 || (i == std::numeric_limits<std::int64_t>::min() && j == -1))
            return false;
        ValueAccess::setNumResult(*out, type,
                                  static_cast<double>(entry->fast == FastOp::NumIDiv ? i / j : i % j));
        return true;
    }
    case FastOp::NumLt:
        ValueAccess::setBoolResult(*out, type, ValueAccess::num(*a) < ValueAccess::num(*b));
        return true;
    case FastOp::NumLe:
        ValueAccess::setBoolResult(*out, type, ValueAccess::num(*a) <= ValueAccess::num(*b));
        return true;
    case FastOp::NumGt:
        ValueAccess::setBoolResult(*out, type, ValueAccess::num(*a) > ValueAccess::num(*b));
        return true;
    case FastOp::NumGe:
        ValueAccess::setBoolResult(*out, type, ValueAccess::num(*a) >= ValueAccess::num(*b));
        return true;
    case FastOp::NumEq:
        ValueAccess::setBoolResult(*out, type, ValueAccess::num(*a) == ValueAccess::num(*b));
        return true;
    case FastOp::NumNe:
        ValueAccess::setBoolResult(*out, type, !(ValueAccess::num(*a) == ValueAccess::num(*b)));
        return true;
    case FastOp::NumBitAnd:
    case FastOp::NumBitOr:
    case FastOp::NumBitXor: {
        const double x = ValueAccess::num(*a);
        const double y = ValueAccess::num(*b);
        if (!isIntegral(x) || !isIntegral(y))
            return false;
        const std::int32_t i = toInt32(x);
        const std::int32_t j = toInt32(y);
        const std::int32_t r = entry->fast == FastOp::NumBitAnd  ? (i & j)
                               : entry->fast == FastOp::NumBitOr ? (i | j)
                                                                 : (i ^ j);
        ValueAccess::setNumResult(*out, type, static_cast<double>(r));
        return true;
    }
    case FastOp::BoolOr:
        ValueAccess::setBoolResult(*out, type, ValueAccess::truth(*a) || ValueAccess::truth(*b));
        return true;
    case FastOp::BoolAnd:
        ValueAccess::setBoolResult(*out, type, ValueAccess::truth(*a) && ValueAccess::truth(*b));
        return true;
    case FastOp::BoolEq:
        ValueAccess::setBoolResult(*out, type, ValueAccess::truth(*a) == ValueAccess::truth(*b));
        return true;
    case FastOp::BoolNe:
        ValueAccess::setBoolResult(*out, type, ValueAccess::truth(*a) != ValueAccess::truth(*b));
        return true;
    default:
        applySiteOperator(*entry, d, *out, a, *b, m_opCallback);
        return true;
    }
}

bool ExecuteContext::unaryOperator(FrameSlots& slots, DecodedInsn& d)
{
    Value* out = decodedOperand(slots, d, 0);
    Value* x = decodedOperand(slots, d, 1);
    if (!out || !x || out == x || inSharedStorage(*x))
        return false;
    const OperatorEntry* entry = siteOperator(d, nullptr, *x);
    if (!entry)
        return false;
    Type* type = entry->resultType;
    switch (entry->fast) {
    case FastOp::NumNeg:
        ValueAccess::setNumResult(*out, type, -1 * ValueAccess::num(*x));
        return true;
    case FastOp::BoolNot:
        ValueAccess::setBoolResult(*out, type, !ValueAccess::truth(*x));
        return true;
    case FastOp::NumCompl: {
        const double v = ValueAccess::num(*x);
        if (!isIntegral(v))
            return false;
        ValueAccess::setNumResult(*out, type, static_cast<double>(~toInt32(v)));
        return true;
    }
    case FastOp::NumPreInc:
    case FastOp::NumPreDec:
    case FastOp::NumPostInc:
    case FastOp::NumPostDec: {
        const double old = ValueAccess::num(*x);
        if (!isIntegral(old))
            return false;
        const bool up = entry->fast == FastOp::NumPreInc || entry->fast == FastOp::NumPostInc;
        const bool post = entry->fast == FastOp::NumPostInc || entry->fast == FastOp::NumPostDec;
        const double now = old + (up ? 1 : -1);
        std::memcpy(ValueAccess::storage(*x), &now, sizeof now);
        ValueAccess::setNumResult(*out, type, post ? old : now);
        return true;
    }
    default:
        applySiteOperator(*entry, d, *out, nullptr, *x, m_opCallback);
        return true;
    }
}

bool ExecuteContext::elementPointer(DecodedInsn& d, Value* reg, Value* aggregate)
{
    if (!reg || !aggregate || ValueAccess::type(*reg) != m_numType)
        return false;
    auto* base = static_cast<std::byte*>(ValueAccess::data(*aggregate));
    if (!base)
        return false;
    Type* type = ValueAccess::type(*aggregate);
    if (type != d.aggregateType && !elementSite(d, type))
        return false;
    const double at = ValueAccess::num(*reg);
    if (!isIntegral(at))
        return false;
    const auto n = static_cast<std::int64_t>(at);
    if (n < 0 || n >= d.elementCount)
        return false;
    if (d.isRecord) {
        const Field* field = (*d.fields)[static_cast<std::size_t>(n)];
        ValueAccess::view(*reg, field->type, base + field->offset);
    } else {
        ValueAccess::view(*reg, d.elementType, base + n * d.elementSize);
    }
    return true;
}

[[gnu::always_inline]] inline bool ExecuteContext::pushArgument(FrameSlots& slots, DecodedInsn& d)
{
    Value* argument = decodedOperand(slots, d, 1);
    if (!argument)
        return false;
    if (d.field[0] == 1) {
        m_locals.push_back(*argument);
        return true;
    }
    Type* type = ValueAccess::type(*argument);
    const std::uint32_t size = scalarSize(d, type);
    if (size == 0)
        return false;
    // a scalar's alignment is its size; the copy fills all of it
    void* data = m_vm.allocScalar(size);
    if (!data)
        return false; // the runner fails the same way
    copyScalar(data, ValueAccess::storage(*argument), size);
    ValueAccess::view(m_locals.pushSlot(), type, data);
    return true;
}

// The arguments from first to the top of the locals, which become the
// callee's locals, found from the first of them when they lie in one block;
// null when there are none or they cross into the next block.
[[gnu::always_inline]] inline Value* ExecuteContext::argumentBlock(std::size_t first)
{
    constexpr std::size_t Mask = ~(SlotStack::BlockSize - 1);
    const std::size_t top = m_locals.size();
    return first < top && (first & Mask) == ((top - 1) & Mask) ? &m_locals[first] : nullptr;
}

// What a lean call leaves in the caller: where its value stack goes on after
// the call, and the result's type. By-value arguments were allocated one
// after another downwards: the first one's top is where the call's storage
// begins.
[[gnu::always_inline]] inline void ExecuteContext::leaveCaller(Frame& caller, const DecodedInsn& d,
                                                               const Value* firstByValue)
{
    std::int32_t saved = m_vm.offset();
    if (firstByValue && ValueAccess::data(*firstByValue) && ValueAccess::type(*firstByValue)) {
        const std::int64_t top =
            static_cast<std::byte*>(ValueAccess::data(*firstByValue)) + d.leanArgumentSize - m_vm.base();
        if (top >= 0 && top <= std::int64_t(m_vm.size()))
            saved = static_cast<std::int32_t>(top);
    }
    caller.savedStack = saved;
    if (d.leanResult)
        caller.retValue.setType(d.leanResult);
}

// What pushFrame does for a routine whose locals are its parameters, with
// what depends only on the routine and the argument types taken from the site.
[[gnu::always_inline]] inline void ExecuteContext::pushLeanFrame(Frame& caller, Function* fn, const DecodedInsn& d,
                                                                  std::size_t first, Value* args, DecodedRoutine* ownCode)
{
    const auto locals = static_cast<std::uint32_t>(m_locals.size() - first);
    if (d.leanArgument >= 0) {
        const auto k = static_cast<std::size_t>(d.leanArgument);
        leaveCaller(caller, d, args ? &args[k] : &m_locals[first + k]);
    } else {
        leaveCaller(caller, d, nullptr);
    }
    const FunctionPrivate* f = fn->d();
    // the routine's decoded form when this context made it last
    DecodedRoutine* const code = ownCode ? ownCode : f->decodedBy == m_codeId ? f->decoded : nullptr;
    const std::uint32_t registers = d.leanRegisters;
    Value* firstRegister = nullptr;
    std::uint32_t regBase;
    // the registers in one block, where FrameSlots::cache finds them
    if (registers > 0 && registers <= SlotStack::BlockSize) [[likely]] {
        firstRegister =
            (ownCode ? m_registers.pushBlockAsIs(registers) : m_registers.pushBlock(registers)) - 1;
        regBase = static_cast<std::uint32_t>(m_registers.size() - registers);
    } else {
        regBase = static_cast<std::uint32_t>(m_registers.blockStart(registers));
        m_registers.pushEmpty(registers);
    }
    SlotPlaces places;
    places.regBase = regBase;
    places.localBase = static_cast<std::uint32_t>(first);
    places.firstRegister = firstRegister;
    places.firstLocal = args;
    places.registers = firstRegister ? registers : 0;
    places.locals = args ? locals : 0;
    // the routine's locals are its parameters
    pushLeanRecord(caller, fn, code, places, firstRegister && (args || locals == 0));
}

// The record of a lean frame: every field set as a fresh frame has it,
// without making one.
[[gnu::always_inline]] inline Frame& ExecuteContext::pushLeanRecord(const Frame& caller, Function* fn,
                                                                    DecodedRoutine* code, const SlotPlaces& places,
                                                                    bool flat)
{
    const std::int32_t kind = caller.kind;
    Frame& callee = m_frames.pushFront();
    // part by part: the result a call leaves there is read soon after
    ValueAccess::copyParts(callee.retValue, m_registers.emptyValue());
    callee.kind = kind;
    callee.savedStack = 0;
    static_cast<SlotPlaces&>(callee) = places;
    callee.pc = 0;
    callee.errPc = -1;
    callee.fn = fn;
    callee.code = code;
    callee.slotsFor = fn;
    callee.flat = flat;
    return callee;
}

// A call of a routine with code: the checks of the call runner, skipped when
// the same routine is called with arguments of the same types as last time.
[[gnu::always_inline]] inline bool ExecuteContext::callRoutine(Frame& frame, FrameSlots& slots, DecodedInsn& d)
{
    return leanCall(frame, slots, d) || checkedCall(frame, slots, d);
}

// the routine and argument types this site checked last, with a lean frame
[[gnu::always_inline]] inline Frame* ExecuteContext::leanCall(Frame& frame, FrameSlots& slots, DecodedInsn& d,
                                                              DecodedRoutine* ownCode)
{
    // A site is lean once checkedCall found what it names: not a register,
    // a routine value of a non-null type, a routine with code (that stays so
    // once loaded) and at most CachedArguments arguments.
    if (!d.leanCall)
        return nullptr;
    // a local, or a module variable or literal (their values fixed at decoding)
    const Value* callee = d.kind[0] == FieldLocal ? slots.local(d.field[0]) : d.fixed[0];
    const unsigned argc = d.field[1];
    if (!callee || ValueAccess::type(*callee) != d.calleeType || ValueAccess::function(*callee) != d.callee ||
        argc > m_locals.size() || hasWpCallback() || (m_maxCallDepth != 0 && m_frames.size() >= m_maxCallDepth))
        return nullptr;
    const std::size_t first = m_locals.size() - argc;
    Value* const args = argumentBlock(first);
    if (args) [[likely]] {
        for (unsigned i = 0; i < argc; ++i) {
            if (ValueAccess::type(args[i]) != d.argumentTypes[i])
                return nullptr;
        }
    } else {
        for (unsigned i = 0; i < argc; ++i) {
            if (ValueAccess::type(m_locals[first + i]) != d.argumentTypes[i])
                return nullptr;
        }
    }
    pushLeanFrame(frame, d.callee, d, first, args, ownCode);
    return &m_frames.front();
}

// What leanCall and pushLeanFrame do for a proved site, with what the proof
// found taken as found: the value is a fixed one, the registers fit one
// block, the argument types are not null, and the arguments must lie in one
// block (leanCall takes them otherwise).
[[gnu::always_inline]] inline Frame* ExecuteContext::provedCall(Frame& caller, const DecodedInsn& d,
                                                                DecodedRoutine* running, SlotPlaces& places)
{
    const Value& value = *d.fixed[0];
    const unsigned argc = d.field[1];
    const std::size_t top = m_locals.size();
    if (ValueAccess::type(value) != d.calleeType || ValueAccess::function(value) != d.callee || argc > top ||
        hasWpCallback() || m_frames.size() >= m_frameLimit)
        return nullptr;
    const std::size_t first = top - argc;
    Value* args = nullptr;
    if (argc > 0) {
        constexpr std::size_t Mask = ~(SlotStack::BlockSize - 1);
        if ((first & Mask) != ((top - 1) & Mask))
            return nullptr;
        args = &m_locals[first];
        // most calls have one argument: its test without a loop
        if (ValueAccess::type(args[0]) != d.argumentTypes[0])
            return nullptr;
        for (unsigned i = 1; i < argc; ++i) {
            if (ValueAccess::type(args[i]) != d.argumentTypes[i])
                return nullptr;
        }
    }
    leaveCaller(caller, d, d.leanArgument >= 0 ? &args[d.leanArgument] : nullptr);
    const std::uint32_t registers = d.leanRegisters;
    const bool self = d.provedSelf;
    Value* const firstRegister =
        (self ? m_registers.pushBlockAsIs(registers) : m_registers.pushBlock(registers)) - 1;
    Function* const fn = d.callee;
    const FunctionPrivate* f = fn->d();
    DecodedRoutine* const code = self ? running : f->decodedBy == m_codeId ? f->decoded : nullptr;
    places.regBase = static_cast<std::uint32_t>(m_registers.size()) - registers;
    places.localBase = static_cast<std::uint32_t>(first);
    places.firstRegister = firstRegister;
    places.firstLocal = args;
    places.registers = registers;
    places.locals = argc;
    return &pushLeanRecord(caller, fn, code, places, true);
}

// out of line: only a callee that does not go on in the threaded loop needs it
[[gnu::noinline]] void ExecuteContext::emptyRegisters(Frame& frame)
{
    for (std::uint32_t r = 1; r <= frame.registers; ++r)
        frame.firstRegister[r] = m_registers.emptyValue();
}

bool ExecuteContext::checkedCall(Frame& frame, FrameSlots& slots, DecodedInsn& d)
{
    if (d.kind[0] == FieldRegister)
        return false;
    Value* callee = decodedOperand(slots, d, 0);
    Type* calleeType = callee ? ValueAccess::type(*callee) : nullptr;
    Function* fn;
    if (calleeType && calleeType == d.calleeType && ValueAccess::function(*callee) == d.callee) {
        // the routine value this site checked last
        fn = d.callee;
    } else {
        if (!calleeType || calleeType->realType()->kind() != ProtoKind)
            return false;
        fn = Value::ValueToFunction(callee);
    }
    const unsigned argc = d.field[1];
    if (!fn || fn->d()->opaque || argc > m_locals.size() || argc > DecodedInsn::CachedArguments)
        return false;
    const std::size_t first = m_locals.size() - argc;
    bool same = fn == d.callee;
    for (unsigned i = 0; i < argc && same; ++i)
        same = ValueAccess::type(m_locals[first + i]) == d.argumentTypes[i];
    if (!same) {
        if (fn->d()->vargs)
            return false;
        if (argc != fn->paramsCount())
            return false;
        for (unsigned i = 0; i < argc; ++i) {
            Type* param = fn->getVar(i)->type();
            Type* arg = ValueAccess::type(m_locals[first + i]);
            if (!arg || !(arg->isVoid() || (param && param->isEquivalent(arg))))
                return false;
        }
        Type* types[DecodedInsn::CachedArguments] = {};
        for (unsigned i = 0; i < argc; ++i)
            types[i] = ValueAccess::type(m_locals[first + i]);
        cacheCallee(d, fn, calleeType, types, argc);
    }
    if (d.leanCall && !hasWpCallback() && (m_maxCallDepth == 0 || m_frames.size() < m_maxCallDepth)) {
        pushLeanFrame(frame, fn, d, first, argumentBlock(first));
        return true;
    }
    if (!pushFrame(fn, frame.kind, argc))
        setStatus(Error);
    return true;
}

[[gnu::always_inline]] inline bool ExecuteContext::returnValue(Frame& frame, FrameSlots& slots, DecodedInsn& d)
{
    // most often a register (none for the void register 0)
    Value* value = d.kind[0] == FieldRegister ? slots.reg(d.field[0]) : decodedOperand(slots, d, 0);
    Frame* caller = callerFrame();
    if (value) {
        if (!caller)
            return false;
        Value& target = caller->retValue;
        Type* type = ValueAccess::type(target);
        if (type != ValueAccess::type(*value))
            return false;
        const std::uint32_t size = scalarSize(d, type);
        if (size == 0)
            return false;
        copyScalar(ValueAccess::storage(target), ValueAccess::storage(*value), size);
    }
    Frame* top = currentFrame();
    if (top != &frame || hasWpCallback()) {
        popFrame();
        return true;
    }
    // the frame's registers and locals are the tops of their stacks
    m_registers.shrink(frame.regBase);
    m_locals.shrink(frame.localBase);
    m_frames.popFrontTo(caller);
    m_vm.restoreFrom(caller);
    return true;
}

bool ExecuteContext::popResult(Frame& frame, FrameSlots& slots, DecodedInsn& d, bool stepStore)
{
    Value* target = decodedOperand(slots, d, 0);
    if (!target)
        return false;
    *target = frame.retValue;
    ValueAccess::setData(frame.retValue, nullptr);
    // no interrupt may come between the result and the store that takes it
    if (!stepStore)
        return true;
    const std::vector<std::uint32_t>& words = frame.fn->d()->insns;
    if (frame.pc < words.size() && DecodeOpcode(words[frame.pc]) == OpcodeStore)
        step(frame);
    return true;
}

namespace {

// Where an armed sequence finds a source or the store's target: a local by
// its offset from the frame's first local, anything else by its address.
DecodedInsn::ArmedPlace armedPlace(const DecodedInsn& d, int i)
{
    DecodedInsn::ArmedPlace place;
    if (d.kind[i] == FieldLocal) {
        place.offset = d.field[i] * sizeof(Value);
        place.localMask = ~std::uintptr_t(0);
    } else {
        place.offset = reinterpret_cast<std::uintptr_t>(d.fixed[i]);
    }
    return place;
}

} // namespace

// What the armed sequence reads in place of its four instructions.
void ExecuteContext::armPlaces(FrameSlots& slots, DecodedInsn* d, Value* x, Value* y, Value* target)
{
    DecodedInsn& a = d[0];
    const DecodedInsn& b = d[1];
    const DecodedInsn& last = d[3];
    a.armedLoads[0] = a.opcode == OpcodeLoad;
    a.armedLoads[1] = b.opcode == OpcodeLoad;
    a.armedPlace[0] = armedPlace(a, 1);
    a.armedPlace[1] = armedPlace(b, 1);
    if (target)
        a.armedPlace[2] = armedPlace(last, 0);
    a.armedRegister[0] = a.field[0];
    a.armedRegister[1] = b.field[0];
    a.armedRegister[2] = d[2].field[0];
    a.armedIfTrue = last.field[0] == JumpIfTrue;
    a.armedDisplacement = last.displacement;
    a.armedBlockedBy = DecodedInsn::BlockedByHooks | (a.armedPers ? DecodedInsn::BlockedByPersHandlers : 0);
    a.armedShape = armedShapeFor(a.fuse, static_cast<FastOp>(a.armedOp), a.armedLoads[0], a.armedLoads[1]);
    if (a.armedShape == 0)
        a.armed = false;
    // the places were found as the armed run finds them
    if (a.armed && (a.armedPlace[0].at(slots.firstLocal) != x || a.armedPlace[1].at(slots.firstLocal) != y ||
                    (target && a.armedPlace[2].at(slots.firstLocal) != target)))
        a.armed = false;
}

bool ExecuteContext::executeFused(Frame& frame, FrameSlots& slots, DecodedInsn* d)
{
    DecodedInsn& a = d[0];
    DecodedInsn& b = d[1];
    DecodedInsn& op = d[2];
    DecodedInsn& last = d[3];
    Value* x = decodedOperand(slots, a, 1);
    Value* y = decodedOperand(slots, b, 1);
    if (!x || !y)
        return false;
    Type* xType = ValueAccess::type(*x);
    Type* yType = ValueAccess::type(*y);
    // each load would take its typed path with the size cached at it
    if (a.opcode == OpcodeLoad && (!ValueAccess::data(*x) || xType != a.scalarType || a.scalarSize != 8))
        return false;
    if (b.opcode == OpcodeLoad && (!ValueAccess::data(*y) || yType != b.scalarType || b.scalarSize != 8))
        return false;
    // the operator would find its cached entry (registers loaded from
    // variables hold their number themselves; literals are never shared)
    const OperatorEntry* entry = op.entry;
    if (!entry || xType != op.leftType || yType != op.rightType)
        return false;
    if ((a.opcode == OpcodeMove && inSharedStorage(*x)) || (b.opcode == OpcodeMove && inSharedStorage(*y)))
        return false;
    const double u = ValueAccess::num(*x);
    const double v = ValueAccess::num(*y);
    const FastOp fast = entry->fast;
    const bool isNumber = fast == FastOp::NumAdd || fast == FastOp::NumSub || fast == FastOp::NumMul;
    if (!isNumber && !(fast >= FastOp::NumLt && fast <= FastOp::NumNe))
        return false;
    const double number = isNumber ? fusedNumber(fast, u, v) : 0;
    const bool truth = !isNumber && fusedTruth(fast, u, v);
    Type* resultType = entry->resultType;
    Value* target = nullptr;
    void* pushed = nullptr;
    if (a.fuse == DecodedInsn::FuseStore) {
        // the store's own conditions, with the result's type in place of the register's
        if (!isNumber || storeHook || hasWpCallback())
            return false;
        target = decodedOperand(slots, last, 0);
        if (!target || !ValueAccess::data(*target) || ValueAccess::type(*target) != resultType ||
            resultType != last.scalarType || last.scalarSize != 8)
            return false;
        if (storeTargetBlocked(last))
            return false;
    } else if (a.fuse == DecodedInsn::FusePush) {
        // the push's own conditions; its slot is taken first, so that nothing
        // changes when the value stack is full (the runner raises then)
        if (!isNumber || resultType != last.scalarType || last.scalarSize != 8)
            return false;
        pushed = m_vm.allocScalar(8);
        if (!pushed)
            return false;
    } else if (isNumber) {
        return false;
    }
    // the four instructions' effects in their order
    Value* first = slots.reg(a.field[0]);
    Value* second = slots.reg(b.field[0]);
    Value* result = slots.reg(op.field[0]);
    if (a.opcode == OpcodeLoad)
        ValueAccess::loadScalar(*first, *x, 8);
    else
        *first = *x;
    if (b.opcode == OpcodeLoad)
        ValueAccess::loadScalar(*second, *y, 8);
    else
        *second = *y;
    // Later runs test only what can differ for the same operand types: what
    // the operator finds, the loads' sizes and a literal's storage depend on
    // the types and the instructions alone.
    a.armed = true;
    a.armedOp = static_cast<std::uint8_t>(entry->fast);
    a.armedPers = !last.var[0] || (last.targetFlags & DecodedInsn::PersTarget);
    a.armedLeft = xType;
    a.armedRight = yType;
    a.armedResult = resultType;
    armPlaces(slots, d, x, y, target);
    if (target || pushed) {
        ValueAccess::setNumResult(*result, resultType, number);
        std::memcpy(target ? ValueAccess::data(*target) : pushed, &number, sizeof number);
        if (pushed)
            ValueAccess::view(m_locals.pushSlot(), resultType, pushed);
        return true;
    }
    ValueAccess::setBoolResult(*result, resultType, truth);
    if (truth == (last.field[0] == JumpIfTrue))
        frame.pc = static_cast<std::uint32_t>(std::int64_t(frame.pc) + last.displacement);
    return true;
}

bool ExecuteContext::executeDecoded(Frame& frame, FrameSlots& slots, DecodedInsn& d)
{
    switch (d.opcode) {
    case OpcodeNop:
        return true;
    case OpcodeLoad:
    case OpcodeStore:
    case OpcodeMove:
    case OpcodeGetPtr:
        return quickStep(d, decodedOperand(slots, d, 0), decodedOperand(slots, d, 1));
    case OpcodeJmp: {
        if (d.word == IdleInsn)
            return false;
        switch (d.field[0]) {
        case JumpAlways:
            break;
        case JumpIfTrue:
        case JumpIfFalse: {
            Value* test = decodedOperand(slots, d, 2);
            if (!test)
                return false;
            if (ValueAccess::truth(*test) != (d.field[0] == JumpIfTrue))
                return true;
            break;
        }
        default:
            return false;
        }
        const std::int64_t target = std::int64_t(frame.pc) + d.displacement;
        if (target < 0 || static_cast<std::uint64_t>(target) > frame.code->size)
            return false;
        frame.pc = static_cast<std::uint32_t>(target);
        return true;
    }
    case OpcodePush:
        return pushArgument(slots, d);
    case OpcodeCall:
        return callRoutine(frame, slots, d);
    case OpcodeReturn:
        return returnValue(frame, slots, d);
    case OpcodePop:
        return popResult(frame, slots, d);
    default:
        break;
    }
    if (d.opcode >= OpcodeAdd && d.opcode <= OpcodeXor)
        return binaryOperator(slots, d);
    if (d.opcode >= OpcodeUMinus && d.opcode <= OpcodePostDec)
        return unaryOperator(slots, d);
    return false;
}

namespace {

// The addresses for each instruction from its threaded kind, fused sequences
// going to their own code first; one more past the end leaves the loop, so
// that running off the routine's end is the general path's case.
[[gnu::noinline]] void fillHandlers(DecodedRoutine& code, const void* const* labels)
{
    const void* const fused = labels[ThreadedKindCount];
    const std::size_t size = code.insns.size();
    code.handlers.resize(size + 1);
    for (std::size_t k = 0; k < size; ++k) {
        code.handlers[k] = code.insns[k].fuse != DecodedInsn::FuseNone ? fused : labels[code.threadedKinds[k]];
    }
    code.handlers[size] = labels[ThreadedLeave];
}

} // namespace

// Every instruction goes straight to the code of the next one. The code for
// each kind is the typed path the general loop takes for it, and leaves, with
// nothing changed, wherever that path would hand the case on: errors are then
// found and reported by the general path, at the same instruction. Jumps
// back, calls and returns look at what the general loop looks at between its
// runs (attention, the words' version).
ExecuteContext::ThreadedExit ExecuteContext::runThreaded(Frame& entry)
{
    // by kind, then the code of fused sequences
    static const void* const labels[ThreadedKindCount + 1] = {&&leave, &&nop,  &&quick, &&operate, &&jump, &&branch,
                                                              &&push,  &&call, &&pop,   &&ret,     &&fused};
    static_assert(ThreadedLeave == 0 && ThreadedNop == 1 && ThreadedQuick == 2 && ThreadedOperator == 3 &&
                  ThreadedJump == 4 && ThreadedBranch == 5 && ThreadedPush == 6 && ThreadedCall == 7 &&
                  ThreadedPop == 8 && ThreadedReturn == 9 && ThreadedKindCount == 10);
    // an armed sequence goes straight to the code of its shape
#define ULVAR_SHAPE_LABEL(number, fuse, op, loadX, loadY) &&shape##number,
    static const void* const shapes[] = {&&fused, ULVAR_TURN_SHAPES(ULVAR_SHAPE_LABEL)};
#undef ULVAR_SHAPE_LABEL
    Frame* frame = &entry;
    FunctionPrivate* f = frame->fn->d();
    DecodedRoutine* code = frame->code;
    FrameSlots slots(m_registers, m_locals, frame->regBase, frame->localBase);
    static_cast<SlotPlaces&>(slots) = *frame;
    if (code->handlers.size() != code->size + 1)
        fillHandlers(*code, labels);
    const void** handlers = code->handlers.data();
    DecodedInsn* insns = code->insns.data();
    std::uint32_t pc = frame->pc;
    const std::uint32_t entryPc = pc;
    DecodedInsn* d = nullptr;
    // How many of the frames below the current one this loop called from
    // without leaving: each holds its slots as they were at its call (flat,
    // found for its routine) and goes on right after that call, so a return
    // into one of the routine the loop runs looks only at what can change
    // while it runs (attention and the words' version).
    std::uint32_t calledHere = 0;
    // Whether the frame now current goes on here: nothing asks for
    // attention, its slots are the ones it keeps, and its routine's threaded
    // form is current (the one this loop runs, or made from the routine's
    // present words and version).
    // The runner table is the context's own throughout (the loop is entered
    // only then, and nothing it runs replaces a runner).
    const auto goesOn = [&](Frame* next, bool called) __attribute__((always_inline)) {
        // a frame a lean call just made has its slots found, flat or not,
        // begins at 0 and holds its routine's decoded form or none
        if (m_attention.load(std::memory_order_acquire) != 0 || !next->flat ||
            (!called && next->slotsFor != next->fn))
            return false;
        DecodedRoutine* nc = next->code;
        if (nc == code && (called || next->fn == code->fn)) [[likely]] {
            // a call of the routine itself, or a return into it
            if (code->version != f->codeVersion.load(std::memory_order_acquire) || (!called && next->pc > code->size))
                return false;
        } else {
            FunctionPrivate* nf = next->fn->d();
            if (!nc || !nc->threaded || nc->fn != next->fn || nc->words != nf->insns.data() ||
                nc->size != nf->insns.size() || nc->version != nf->codeVersion.load(std::memory_order_acquire) ||
                next->pc > nc->size)
                return false;
            if (nc->handlers.size() != nc->size + 1)
                fillHandlers(*nc, labels);
            f = nf;
            code = nc;
            handlers = nc->handlers.data();
            insns = nc->insns.data();
        }
        frame = next;
        // a record a call wrote just before: read part by part
        slots.copyParts(*next);
        pc = called ? 0 : next->pc;
        return true;
    };
#define ULVAR_THREADED_NEXT()                                                                                \
    do {                                                                                                     \
        d = insns + pc;                                                                                      \
        goto* handlers[pc];                                                                                  \
    } while (0)
    // the instruction after this one
#define ULVAR_THREADED_STEP()                                                                                \
    do {                                                                                                     \
        ++pc;                                                                                                \
        ++d;                                                                                                 \
        goto* handlers[pc];                                                                                  \
    } while (0)
    // A jump forward inside the routine goes on at once: only a jump back
    // (a loop's turn) looks at what may have changed, as calls and returns do.
#define ULVAR_THREADED_JUMP(to)                                                                              \
    do {                                                                                                     \
        const std::uint32_t destination = (to);                                                              \
        const bool forward = destination > pc && destination <= code->size;                                  \
        pc = destination;                                                                                    \
        if (!forward)                                                                                        \
            goto jumped;                                                                                     \
        ULVAR_THREADED_NEXT();                                                                               \
    } while (0)
    ULVAR_THREADED_NEXT();

leave:
    frame->pc = pc;
    return frame == &entry && pc == entryPc ? ThreadedExit::Nothing : ThreadedExit::Bailed;

nop:
    ULVAR_THREADED_STEP();

    // Four instructions as one, as the general loop runs them in a run: an
    // armed sequence by its shape, else the sequence checked and armed anew,
    // else its first instruction on its own.
fused:
    if (d->run >= 4) {
        if (d->armed) {
            handlers[pc] = shapes[d->armedShape];
            goto* handlers[pc];
        }
    arm:
        frame->pc = pc + 4;
        if (executeFused(*frame, slots, d)) {
            if (d->armed)
                handlers[pc] = shapes[d->armedShape];
            if (frame->pc != pc + 4)
                ULVAR_THREADED_JUMP(frame->pc);
            pc += 4;
            ULVAR_THREADED_NEXT();
        }
    }
    goto* labels[code->threadedKinds[pc]];
#define ULVAR_SHAPE_CODE(number, fusion, op, loadX, loadY)                                                    \
    shape##number : {                                                                                         \
        if (!d->armed || d->armedShape != (number))                                                           \
            goto fused;                                                                                       \
        const int done = armedStep<fusion, static_cast<std::uint8_t>(op), loadX, loadY>(                      \
            *this, slots.firstRegister, slots.firstLocal, *d,                                                 \
            (fusion) == DecodedInsn::FuseStore ? blockedStores() : 0u);                                       \
        if (done == ArmedJumped)                                                                              \
            ULVAR_THREADED_JUMP(static_cast<std::uint32_t>(std::int64_t(pc + 4) + d->armedDisplacement));     \
        if (done == ArmedFailed)                                                                              \
            goto arm;                                                                                         \
        /* the jump after it, run with it (the jump past an else; a loop's */                                 \
        /* jump back is the general path's, which runs the turns as one) */                                   \
        if (d->armedThenJump && !d[4].loopBack)                                                               \
            ULVAR_THREADED_JUMP(static_cast<std::uint32_t>(d[4].target));                                     \
        pc += 4;                                                                                              \
        ULVAR_THREADED_NEXT();                                                                                \
    }
    ULVAR_TURN_SHAPES(ULVAR_SHAPE_CODE)
#undef ULVAR_SHAPE_CODE

quick:
    if (!quickStep(*d, d->quickPlace[0].at(slots.firstRegister, slots.firstLocal),
                   d->quickPlace[1].at(slots.firstRegister, slots.firstLocal)))
        goto leave;
    ULVAR_THREADED_STEP();

operate: {
    Value* registers = slots.firstRegister;
    if (!quickOperator(*d, registers[d->field[0]], registers[d->field[1]], registers[d->field[2]]))
        goto leave;
    ULVAR_THREADED_STEP();
}

jump:
    ULVAR_THREADED_JUMP(static_cast<std::uint32_t>(d->target));

branch: {
    Value* test = decodedOperand(slots, *d, 2);
    if (!test)
        goto leave;
    if (ValueAccess::truth(*test) != (d->field[0] == JumpIfTrue)) {
        ULVAR_THREADED_STEP();
    }
    const std::int64_t target = std::int64_t(pc) + 1 + d->displacement;
    if (target < 0 || target > std::int64_t(code->size))
        goto leave;
    ULVAR_THREADED_JUMP(static_cast<std::uint32_t>(target));
}

push:
    if (!pushArgument(slots, *d))
        goto leave;
    ULVAR_THREADED_STEP();

call: {
    // the caller goes on after the call when the callee returns
    frame->pc = pc + 1;
    if (d->provedCall) [[likely]] {
        SlotPlaces places;
        if (Frame* callee = provedCall(*frame, *d, code, places)) [[likely]] {
            if (d->provedSelf) {
                // the routine itself, on this code: what goesOn looks at
                // for it (its registers are left as they are only when it
                // goes on here)
                if (m_attention.load(std::memory_order_acquire) != 0 ||
                    code->version != f->codeVersion.load(std::memory_order_acquire)) [[unlikely]] {
                    emptyRegisters(*callee);
                    return ThreadedExit::Boundary;
                }
                frame = callee;
                // as the record holds them, without reading it back
                slots.copyParts(places);
                pc = 0;
            } else if (!goesOn(callee, true)) [[unlikely]] {
                return ThreadedExit::Boundary;
            }
            ++calledHere;
            ULVAR_THREADED_NEXT();
        }
    }
    // A call of the routine this loop runs leaves the new registers as they
    // are when its code writes each before reading it, as long as the callee
    // goes on here on that code; else they are emptied before anything else
    // sees the frame.
    DecodedRoutine* const running = code;
    const bool keep = d->callee == frame->fn && running->registersWrittenFirst == d->leanRegisters;
    Frame* callee = keep ? leanCall(*frame, slots, *d, running) : leanCall(*frame, slots, *d);
    if (!callee)
        goto leave;
    if (!goesOn(callee, true)) [[unlikely]] {
        if (keep)
            emptyRegisters(*callee);
        return ThreadedExit::Boundary;
    }
    if (keep && code != running) [[unlikely]]
        emptyRegisters(*callee);
    ++calledHere;
    ULVAR_THREADED_NEXT();
}

pop:
    // the result the return before it left
    ValueAccess::copyParts(slots.firstRegister[d->field[0]], frame->retValue);
    ValueAccess::setData(frame->retValue, nullptr);
    ULVAR_THREADED_STEP();

ret: {
    Frame* next;
    // A register's 8-byte scalar back into a frame this loop called from,
    // with the type the site found last: what returnValue does then (the
    // frame is the current one, and the frame below it the caller).
    if (calledHere > 0 && d->kind[0] == FieldRegister && d->field[0] != 0 && d->field[0] <= slots.registers &&
        d->scalarSize == 8) [[likely]] {
        Frame* const caller = m_frames.second();
        const Value& value = slots.firstRegister[d->field[0]];
        Value& target = caller->retValue;
        Type* const type = ValueAccess::type(target);
        // both in their immediate words: the store's address is then known
        // at once, and the pop after the return reads it without waiting
        if (type == ValueAccess::type(value) && type == d->scalarType && !ValueAccess::data(target) &&
            !ValueAccess::data(value) && !hasWpCallback()) [[likely]] {
            std::memmove(ValueAccess::storage(target), ValueAccess::storage(value), 8);
            m_registers.shrink(frame->regBase);
            m_locals.shrink(frame->localBase);
            m_frames.popFrontTo(caller);
            m_vm.setOffset(caller->savedStack);
            next = caller;
            goto returned;
        }
    }
    if (!returnValue(*frame, slots, *d))
        goto leave;
    next = currentFrame();
    if (calledHere > 0) {
    returned:
        --calledHere;
        if (next->code == code) [[likely]] {
            if (m_attention.load(std::memory_order_acquire) != 0 ||
                code->version != f->codeVersion.load(std::memory_order_acquire))
                return ThreadedExit::Boundary;
            frame = next;
            slots.copyParts(*next);
            pc = next->pc;
            ULVAR_THREADED_NEXT();
        }
    }
    if (!next || !goesOn(next, false))
        return ThreadedExit::Boundary;
    ULVAR_THREADED_NEXT();
}

jumped:
    if (pc > code->size || m_attention.load(std::memory_order_acquire) != 0 ||
        code->version != f->codeVersion.load(std::memory_order_acquire)) {
        frame->pc = pc;
        return ThreadedExit::Boundary;
    }
    ULVAR_THREADED_NEXT();
#undef ULVAR_THREADED_JUMP
#undef ULVAR_THREADED_STEP
#undef ULVAR_THREADED_NEXT
}

#undef ULVAR_TURN_SHAPES

} // namespace ulvar
