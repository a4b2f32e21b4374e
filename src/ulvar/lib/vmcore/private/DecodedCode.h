#pragma once

#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/vmcore/private/SlotStack.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ulvar {

class ExecuteContext;
class Field;
class Function;
class Type;
class Var;
struct OperatorEntry;
struct DecodedInsn;
struct Frame;

// One instruction word decoded once, with what does not change between its
// executions resolved: module variables and literals to their values, and the
// operator or element layout last used at this site (keyed by the operand
// types seen, found again when they differ).
struct DecodedInsn {
    std::uint32_t word = 0;
    std::uint8_t opcode = 0;
    std::uint8_t count = 0;
    // instructions from this one on that may run as one step: loads, moves,
    // stores, operators, element access, argument pushes and conditional
    // jumps (the run ends where one is taken), ended by at most one jump
    std::uint8_t run = 1;
    // The first of four instructions that may run as one when their operands
    // have the types last seen at each of them: two loads or literal moves
    // into registers, a NUM operator on those registers, and a store of its
    // result, a conditional jump on it or a push of it as an argument.
    enum : std::uint8_t { FuseNone, FuseStore, FuseBranch, FusePush };
    std::uint8_t fuse = FuseNone;
    // Set once the four ran as one with the operand types below: then only
    // those types, the storage and the store conditions are tested again.
    bool armed = false;
    std::uint8_t armedOp = 0;
    // the store's target may raise change interrupts (persistent, or not a
    // variable of its own)
    bool armedPers = false;
    Type* armedLeft = nullptr;
    Type* armedRight = nullptr;
    Type* armedResult = nullptr;
    // What the armed four need, gathered here so that running them reads
    // this instruction alone: where the two sources and the store's target
    // are (a fixed value's address, or a local's offset from the frame's
    // first local: see ArmedPlace), the three registers, whether a source is
    // a load (its variable must have storage), and the jump's sense and
    // displacement.
    struct ArmedPlace {
        std::uintptr_t offset = 0;
        std::uintptr_t localMask = 0;
        Value* at(Value* firstLocal) const
        {
            return reinterpret_cast<Value*>(offset + (localMask & reinterpret_cast<std::uintptr_t>(firstLocal)));
        }
    };
    ArmedPlace armedPlace[3];
    // Where each operand is in a frame whose registers and locals are each
    // in one block: an offset from the first register or local, or a fixed
    // address. Set for loads, moves, stores and element access whose
    // operands all name a value (quick).
    struct QuickPlace {
        std::uintptr_t offset = 0;
        std::uintptr_t registerMask = 0;
        std::uintptr_t localMask = 0;
        Value* at(Value* firstRegister, Value* firstLocal) const
        {
            return reinterpret_cast<Value*>(offset +
                                            (registerMask & reinterpret_cast<std::uintptr_t>(firstRegister)) +
                                            (localMask & reinterpret_cast<std::uintptr_t>(firstLocal)));
        }
    };
    QuickPlace quickPlace[2];
    bool quick = false;
    // an operator on three registers (none the void register 0)
    bool quickOperator = false;
    // none of the paths above (fusion, quick, a jump inside the routine,
    // quickOperator) applies: the run loop goes straight to the opcode
    bool plain = false;
    std::uint32_t armedRegister[3] = {};
    bool armedLoads[2] = {};
    bool armedIfTrue = false;
    std::int32_t armedDisplacement = 0;
    // a fused store or branch followed by an unconditional jump inside the
    // routine (a loop's step and its way back, the jump past an else): the
    // jump runs with it when the sequence goes on
    bool armedThenJump = false;
    // an unconditional jump back to a fused branch whose run reaches this
    // jump: a loop whose every turn is one run (see ExecuteContext::loopTurns)
    bool loopBack = false;
    // the sequence's shape (fusion, operator, kinds of sources), run by code
    // made for it; 0 for none
    std::uint8_t armedShape = 0;
    // what keeps the store from its typed path: a hook or watch (1), or
    // handlers of persistent variables when the target may raise them (2)
    enum : std::uint8_t { BlockedByHooks = 1, BlockedByPersHandlers = 2 };
    // a fused store sequence begins inside the run that begins here
    bool storeInRun = false;
    // Which of the fused sequence's three registers (the two sources, the
    // operator's result) the armed sequence writes: a register that the code
    // after the sequence writes before anything reads it is left alone.
    std::uint8_t armedWrites = 7;
    std::uint8_t armedBlockedBy = 0;
    std::uint8_t kind[3] = {};
    std::uint32_t field[3] = {};
    // module variables and literals; registers and locals depend on the frame
    Value* fixed[3] = {};
    // the variable an operand names (locals and module variables)
    Var* var[3] = {};
    // jmp: the offset field sign-extended
    std::int32_t displacement = 0;
    // unconditional jmp: the instruction it goes to, or -1 when outside the routine
    std::int32_t target = -1;
    // store: what the target variable is (a constant, a persistent variable)
    enum : std::uint8_t { ConstTarget = 1, PersTarget = 2 };
    std::uint8_t targetFlags = 0;

    // operator site: operand types (as stored in the values) and what they found
    Type* leftType = nullptr;
    Type* rightType = nullptr;
    const OperatorEntry* entry = nullptr;

    // scalar site (load, store): the value type and its byte size (0: not a scalar)
    Type* scalarType = nullptr;
    std::uint32_t scalarSize = 0;

    // element site (getptr): aggregate type, element type, element size or
    // record, element count
    Type* aggregateType = nullptr;
    Type* elementType = nullptr;
    std::int64_t elementSize = 0;
    std::int64_t elementCount = 0;
    const std::vector<Field*>* fields = nullptr;
    bool isRecord = false;

    // call site: the routine and argument types whose checks passed last
    static constexpr unsigned CachedArguments = 4;
    Function* callee = nullptr;
    // the type of the routine value that named the callee
    Type* calleeType = nullptr;
    Type* argumentTypes[CachedArguments] = {};
    // The callee's frame needs nothing but its parameters (no further
    // locals, no vargs, no record result): the call builds it directly.
    bool leanCall = false;
    // the first by-value parameter and its argument's size (-1: none)
    std::int32_t leanArgument = -1;
    std::int32_t leanArgumentSize = 0;
    // the callee's result type (null for VOID) and register count
    Type* leanResult = nullptr;
    std::uint32_t leanRegisters = 0;
    // The site names its routine by a fixed value (a module variable or a
    // literal) that held, when the caller was decoded, a routine whose frame
    // is lean, with one to SlotStack::BlockSize registers: the cache above
    // was filled then, the argument types being the parameters' own. A call
    // then tests only the value, the argument types and what can change
    // while the task runs. Proved anew whenever the caller is decoded again;
    // dropped when the site caches another routine.
    bool provedCall = false;
    // the proved routine is the caller itself, which writes each register
    // before reading it (a new frame's registers may keep what they held)
    bool provedSelf = false;
};

// The decoded instructions of one routine, made from its instruction vector;
// remade when that vector is not the one it was made from, and read again
// when the routine's code version moved since (a word changed in place).
struct DecodedRoutine {
    const Function* fn = nullptr;
    const std::uint32_t* words = nullptr;
    std::size_t size = 0;
    std::uint32_t version = 0;
    std::vector<DecodedInsn> insns;
    // The threaded form: for each instruction what runs it there (see
    // ThreadedKind in the decoded paths), made with the runs and fusions;
    // and the addresses of the code that runs each one, filled from the
    // kinds when the threaded loop first enters the routine (empty until then).
    std::vector<std::uint8_t> threadedKinds;
    std::vector<const void*> handlers;
    // some instruction has a threaded kind other than leaving the loop
    bool threaded = false;
    // the register count when the routine writes each register before
    // reading it, from wherever its pc may be set (0: a call clears them)
    std::uint32_t registersWrittenFirst = 0;
};

// Holds two values in registers of their own at this point, so that the
// compiler does not load them with one wider load (see ValueAccess::copyParts).
template <typename A, typename B>
[[gnu::always_inline]] inline void keepApart(A& a, B& b)
{
    asm("" : "+r"(a), "+r"(b));
}

// Where a frame's value slots are: the stack positions of its first register
// and first local, and, when they lie in one block, the slot before the first
// register (register 1 is firstRegister[1]) and the first local, with how many
// of each are found from there (0: none).
struct SlotPlaces {
    std::uint32_t regBase = 0;
    std::uint32_t localBase = 0;
    Value* firstRegister = nullptr;
    Value* firstLocal = nullptr;
    std::uint32_t registers = 0;
    std::uint32_t locals = 0;
    // the places copied part by part (see ValueAccess::copyParts), for a
    // record written just before
    [[gnu::always_inline]] void copyParts(const SlotPlaces& from)
    {
        std::uint32_t regs = from.regBase;
        std::uint32_t locs = from.localBase;
        keepApart(regs, locs);
        Value* reg = from.firstRegister;
        Value* loc = from.firstLocal;
        keepApart(reg, loc);
        std::uint32_t regCount = from.registers;
        std::uint32_t locCount = from.locals;
        keepApart(regCount, locCount);
        regBase = regs;
        localBase = locs;
        firstRegister = reg;
        firstLocal = loc;
        registers = regCount;
        locals = locCount;
    }
};

// The value slots of one frame: its registers and its locals by number.
struct FrameSlots : SlotPlaces {
    FrameSlots(SlotStack& registers, SlotStack& locals, std::uint32_t regBase, std::uint32_t localBase)
        : registerStack(registers), localStack(locals)
    {
        this->regBase = regBase;
        this->localBase = localBase;
    }
    // The frame's registers, and its locals, are often in one block: then
    // they are found from their first one.
    void cache(std::uint32_t registerCount, std::size_t localCount)
    {
        constexpr std::size_t Mask = ~(SlotStack::BlockSize - 1);
        firstRegister = registerCount > 0 && regBase + registerCount <= registerStack.size() &&
                                (regBase & Mask) == ((regBase + registerCount - 1) & Mask)
                            ? &registerStack[regBase] - 1
                            : nullptr;
        firstLocal = localCount > 0 && localBase + localCount <= localStack.size() &&
                             (localBase & Mask) == ((localBase + localCount - 1) & Mask)
                         ? &localStack[localBase]
                         : nullptr;
        registers = firstRegister ? registerCount : 0;
        locals = firstLocal ? static_cast<std::uint32_t>(localCount) : 0;
    }
    Value* reg(std::uint32_t r)
    {
        if (r == 0)
            return nullptr;
        return r <= registers ? firstRegister + r : &registerStack[regBase + r - 1];
    }
    Value* local(std::uint32_t i) { return i < locals ? firstLocal + i : &localStack[localBase + i]; }

    SlotStack& registerStack;
    SlotStack& localStack;
};

// Unchecked access to a value's parts for the typed paths of the virtual
// machine; every caller has tested the type first.
struct ValueAccess {
    [[gnu::always_inline]] static Type* type(const Value& v) { return v.m_type; }
    [[gnu::always_inline]] static void* data(const Value& v) { return v.m_data; }
    [[gnu::always_inline]] static const void* storage(const Value& v)
    {
        return v.m_data ? v.m_data : static_cast<const void*>(&v.m_immediate);
    }
    [[gnu::always_inline]] static void* storage(Value& v) { return v.m_data ? v.m_data : static_cast<void*>(&v.m_immediate); }
    [[gnu::always_inline]] static double num(const Value& v)
    {
        double x;
        std::memcpy(&x, storage(v), sizeof x);
        return x;
    }
    // the number in a value's own storage (its data is not null)
    [[gnu::always_inline]] static double numAt(const Value& v)
    {
        double x;
        std::memcpy(&x, v.m_data, sizeof x);
        return x;
    }
    [[gnu::always_inline]] static bool truth(const Value& v)
    {
        bool b;
        std::memcpy(&b, storage(v), sizeof b);
        return b;
    }
    // a fresh result of that type holding the number (as the operators leave it)
    [[gnu::always_inline]] static void setNumResult(Value& v, Type* type, double x)
    {
        v.m_type = type;
        v.m_data = nullptr;
        v.m_immediate.num = x;
    }
    [[gnu::always_inline]] static void setBoolResult(Value& v, Type* type, bool b)
    {
        v.m_type = type;
        v.m_data = nullptr;
        v.m_immediate.bits = 0;
        v.m_immediate.truth = b;
    }
    // a register loaded with a copy of a scalar of size bytes
    [[gnu::always_inline]] static void loadScalar(Value& to, const Value& from, std::uint32_t size)
    {
        to.m_type = from.m_type;
        to.m_data = nullptr;
        if (size == 8)
            std::memcpy(&to.m_immediate, storage(from), 8);
        else
            std::memmove(&to.m_immediate, storage(from), size);
    }
    static void setData(Value& v, void* data) { v.m_data = data; }
    // a copy made part by part: each load then reads what one earlier store
    // wrote, so it takes that store's value before the store is done (a
    // whole-value load over several recent stores waits for them all)
    [[gnu::always_inline]] static void copyParts(Value& to, const Value& from)
    {
        Type* type = from.m_type;
        void* data = from.m_data;
        keepApart(type, data);
        to.m_type = type;
        to.m_data = data;
        to.m_immediate.bits = from.m_immediate.bits;
    }
    // the routine a routine value holds in its immediate word
    static Function* function(const Value& v) { return v.m_immediate.function; }
    // a view of the storage at data
    [[gnu::always_inline]] static void view(Value& v, Type* type, void* data)
    {
        // a store of each part (see copyParts): the callee reads them soon
        keepApart(type, data);
        v.m_type = type;
        v.m_data = data;
        v.m_immediate.bits = 0;
    }
};

} // namespace ulvar
