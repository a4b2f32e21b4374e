#pragma once

#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/debug/VarView.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ulvar {

class ExecuteContext;
class Executor;
class Function;
class Module;
class Var;

struct CallStackEntry {
    std::string name;
    std::string file;
    std::int32_t index = 0;
    std::int32_t line = 0;
};
using CallStack = std::vector<CallStackEntry>;

struct FrameVarView {
    std::vector<VarView> locals;
    std::vector<VarView> localVars;
    std::vector<VarView> globalVars;
    std::vector<VarView> sharedModuleVars;
};

// Reading and changing a halted task, for the debugger. None of these take a
// lock: the task's thread must not be running.
namespace inspect {

// stopLine, when not 0, is the line of the current frame (a suspended task's
// stop record); the other frames give the line of their last instruction
CallStack callStack(ExecuteContext* context, std::int32_t stopLine);
// frame counts from the current one (0)
FrameVarView frameVarView(ExecuteContext* context, unsigned frame);
std::optional<Var*> findVar(ExecuteContext* context, std::string_view name);
// empty for any failure; never changes the task
std::optional<Value> evalExpr(ExecuteContext* context, std::string_view text);
// without a context the target is a shared variable of the executor
bool setValue(Executor* executor, ExecuteContext* context, std::string_view module,
              std::string_view target, std::string_view valueText);
Module* currentModule(ExecuteContext* context);
std::string_view currentSourceFile(ExecuteContext* context);
unsigned currentLineNum(ExecuteContext* context);
std::optional<int> firstLine(Function* function);

} // namespace inspect
} // namespace ulvar
