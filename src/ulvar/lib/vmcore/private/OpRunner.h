#pragma once

#include <cstdint>

namespace ulvar {

class ExecuteContext;
struct Frame;

// Executes the instruction words of one opcode for one context.
class OpRunner {
public:
    virtual ~OpRunner();
    virtual void execute(ExecuteContext& context, Frame& frame, std::uint32_t insn) = 0;

protected:
    OpRunner() = default;
};

} // namespace ulvar
