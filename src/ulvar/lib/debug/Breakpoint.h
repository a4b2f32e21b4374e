#pragma once

#include "ulvar/lib/debug/VarView.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace ulvar {

class Function;
class Task;
class Var;

// A breakpoint patched into a routine's code; the same record is a task's stop
// record in the debugger (where it halted and which instruction it owes).
struct Breakpoint {
    Task* task = nullptr;
    std::filesystem::path file;
    std::int32_t line = 0;
    Function* function = nullptr;
    std::int32_t instructionIndex = -1;
    std::uint32_t savedInstruction = 0;
    bool enabled = false;
    bool stoppedAtBreak = false;
    std::uint32_t hitCount = 0;
    std::string logMessage;
    std::string condition;
};

// A watched variable. Copies carry no views.
struct Watchpoint {
    Watchpoint() = default;
    Watchpoint(Task* task, Var* var) : task(task), var(var) {}
    Watchpoint(const Watchpoint& other)
        : task(other.task), var(other.var), enabled(other.enabled), hit(other.hit)
    {
    }
    Watchpoint& operator=(const Watchpoint& other)
    {
        task = other.task;
        var = other.var;
        enabled = other.enabled;
        hit = other.hit;
        oldView.reset();
        newView.reset();
        return *this;
    }
    Watchpoint(Watchpoint&&) noexcept = default;
    Watchpoint& operator=(Watchpoint&&) noexcept = default;

    Task* task = nullptr;
    Var* var = nullptr;
    bool enabled = true;
    bool hit = false;
    std::unique_ptr<VarView> oldView;
    std::unique_ptr<VarView> newView;
};

struct BreakpointHit {
    std::filesystem::path file;
    std::string function;
    std::int32_t line = 0;
    bool stoppedAtBreak = false;
};

// Views owned by the watchpoint; valid until it is hit again, deleted or
// cleared, or the debugger is reset.
struct WatchpointHit {
    const VarView* oldView = nullptr;
    const VarView* newView = nullptr;
};

} // namespace ulvar
