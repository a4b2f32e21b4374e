#pragma once

#include "ulvar/lib/basic/OpKind.h"
#include "ulvar/lib/vmcore/Operand.h"

#include <cstdint>
#include <mutex>

namespace ulvar {

class ExecuteContext;
class Function;
class Value;
struct Frame;

// Executes the instruction words of one opcode for one context. The base
// decodes the word and resolves its fields to values; what it decoded is
// valid until the runner starts anything that runs further instructions.
class OpRunner {
public:
    virtual ~OpRunner();
    virtual void execute(ExecuteContext& context, Frame& frame, std::uint32_t insn);

protected:
    OpRunner() = default;
    // the callback operators report their failures through
    OpErrorCallback errorCallback(ExecuteContext& context) const;

    Operand operands[3];
    Value* vals[3] = {nullptr, nullptr, nullptr};
    // opcode, field values 1 to 3 (4 unused), kind codes of fields 1 to 3
    std::uint32_t decoded[9] = {};
    std::uint32_t opcode() const { return decoded[0]; }
    std::uint32_t field(int i) const { return decoded[1 + i]; }
    std::uint32_t fieldKind(int i) const { return decoded[5 + i]; }
};

// Operator instructions on shared storage and the store that follows them
// form one step against every other task.
std::mutex& sharedOpMutex();

// Decodes a call instruction without running it.
class CalleeGetter : public OpRunner {
public:
    CalleeGetter(ExecuteContext& context, Frame& frame, std::uint32_t insn);
    Function* callee() const;
};

class CallRunner : public OpRunner {
public:
    void execute(ExecuteContext& context, Frame& frame, std::uint32_t insn) override;

private:
    // runs the native routine on a thread of its own while another thread
    // delivers the task's interrupts
    static void callInterruptible(ExecuteContext& context, Frame& frame, const void* entry,
                                  unsigned argc);
};

class JmpRunner : public OpRunner {
public:
    void execute(ExecuteContext& context, Frame& frame, std::uint32_t insn) override;
};

class LoadRunner : public OpRunner {
public:
    void execute(ExecuteContext& context, Frame& frame, std::uint32_t insn) override;
};

class StoreRunner : public OpRunner {
public:
    void execute(ExecuteContext& context, Frame& frame, std::uint32_t insn) override;
};

class MoveRunner : public OpRunner {
public:
    void execute(ExecuteContext& context, Frame& frame, std::uint32_t insn) override;
};

class GetPtrRunner : public OpRunner {
public:
    void execute(ExecuteContext& context, Frame& frame, std::uint32_t insn) override;
};

class BinOpRunner : public OpRunner {
public:
    explicit BinOpRunner(OpKind kind) : m_kind(kind) {}
    void execute(ExecuteContext& context, Frame& frame, std::uint32_t insn) override;

private:
    OpKind m_kind;
};

class UnaryRunner : public OpRunner {
public:
    explicit UnaryRunner(OpKind kind) : m_kind(kind) {}
    void execute(ExecuteContext& context, Frame& frame, std::uint32_t insn) override;

private:
    OpKind m_kind;
};

class ReturnRunner : public OpRunner {
public:
    void execute(ExecuteContext& context, Frame& frame, std::uint32_t insn) override;
};

class PushRunner : public OpRunner {
public:
    void execute(ExecuteContext& context, Frame& frame, std::uint32_t insn) override;
};

class PopRunner : public OpRunner {
public:
    void execute(ExecuteContext& context, Frame& frame, std::uint32_t insn) override;
};

class IBreakRunner : public OpRunner {
public:
    void execute(ExecuteContext& context, Frame& frame, std::uint32_t insn) override;
};

class NopRunner : public OpRunner {
public:
    void execute(ExecuteContext& context, Frame& frame, std::uint32_t insn) override;
};

} // namespace ulvar
