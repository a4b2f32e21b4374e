#include "ulvar/lib/debug/Inspection.h"

#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/frontend/private/CompilerInput.h"
#include "ulvar/lib/frontend/ulvar/UlvarParser.h"
#include "ulvar/lib/vmcore/Executor.h"
#include "ulvar/lib/vmcore/private/ExecuteContext.h"
#include "ulvar/lib/vmcore/private/ExecutorPrivate.h"

#include <iostream>
#include <iterator>
#include <mutex>

namespace ulvar::inspect {

namespace {

bool isInspectedRoutineType(Type* type)
{
    Type* real = type ? type->realType() : nullptr;
    return real && real->isProto();
}

Frame* frameAt(ExecuteContext* context, unsigned index)
{
    if (!context)
        return nullptr;
    return context->frameAt(index);
}

std::int32_t inspectedLineOf(const Frame& frame, std::uint32_t index)
{
    return static_cast<std::int32_t>(frame.fn->d()->getLine(index));
}

} // namespace

CallStack callStack(ExecuteContext* context, std::int32_t stopLine)
{
    CallStack stack;
    if (!context)
        return stack;
    std::int32_t index = 0;
    for (const Frame& frame : context->frames()) {
        CallStackEntry entry;
        entry.name = std::string(frame.fn->name());
        entry.file = std::string(frame.fn->getPath());
        entry.index = index;
        entry.line = index == 0 && stopLine != 0 ? stopLine
                                                 : inspectedLineOf(frame, frame.pc == 0 ? 0 : frame.pc - 1);
        stack.push_back(std::move(entry));
        ++index;
    }
    return stack;
}

FrameVarView frameVarView(ExecuteContext* context, unsigned frameIndex)
{
    FrameVarView view;
    Frame* frame = frameAt(context, frameIndex);
    if (!frame)
        return view;
    const std::vector<Var*>& vars = frame->fn->vars();
    SlotStack& locals = context->locals();
    for (std::size_t i = 0; i < vars.size(); ++i) {
        Var* var = vars[i];
        const std::size_t slot = frame->localBase + i;
        if (isInspectedRoutineType(var->type()) || slot >= locals.size())
            continue;
        view.locals.emplace_back(var->name(), &locals[slot], var->scope());
    }
    Module* module = frame->fn->module();
    if (!module)
        return view;
    for (Var* var : module->vars()) {
        Var* real = var->realVar();
        if (isInspectedRoutineType(real->type()))
            continue;
        if (var->isExtern()) {
            auto& target = real->isShared() ? view.sharedModuleVars : view.globalVars;
            target.emplace_back(var->name(), real->value(), var->scope());
        } else if (var->scope() == SharedScope) {
            view.sharedModuleVars.emplace_back(var->name(), var->value(), var->scope());
        } else if (var->scope() == ModuleScope) {
            view.localVars.emplace_back(var->name(), var->value(), var->scope());
        } else {
            view.globalVars.emplace_back(var->name(), var->value(), var->scope());
        }
    }
    return view;
}

std::optional<Var*> findVar(ExecuteContext* context, std::string_view name)
{
    Frame* frame = frameAt(context, 0);
    if (!frame)
        return std::nullopt;
    for (Var* var : frame->fn->vars()) {
        if (var->name() == name && !isInspectedRoutineType(var->type()))
            return var;
    }
    if (Module* module = frame->fn->module()) {
        for (Var* var : module->vars()) {
            if (var->name() == name && !isInspectedRoutineType(var->realVar()->type()))
                return var->realVar();
        }
    }
    return std::nullopt;
}

std::optional<Value> evalExpr(ExecuteContext* context, std::string_view text)
{
    Frame* frame = frameAt(context, 0);
    if (!frame || !frame->fn->module())
        return std::nullopt;
    Module* module = frame->fn->module();
    try {
        // A parser of its own on this stack, never in the process-wide arena,
        // which would keep one per evaluation (each breakpoint condition
        // included) for the life of the process. It keeps the module's input
        // flag, which the parser would otherwise reset.
        CompilerInput options;
        options.inputFlag = module->d()->inputFlag;
        UlvarParser parser(context->task(), module, options);
        return parser.evaluateText(context, frame, text);
    } catch (const std::exception& error) {
        std::cout << "evaluation failed: " << error.what() << '\n';
        return std::nullopt;
    }
}

bool setValue(Executor* executor, ExecuteContext* context, std::string_view module,
              std::string_view target, std::string_view valueText)
{
    if (!context) {
        if (!executor)
            return false;
        std::lock_guard<std::mutex> lock(executorMutex());
        ExecutorPrivate* owner = executor->d();
        auto found = owner->sharedVars.find(std::string(target));
        if (found == owner->sharedVars.end() || !found->second)
            return false;
        Value* value = found->second;
        bool parsed = false;
        try {
            parsed = value->fromString(DefaultArena(), valueText, false);
        } catch (const std::exception& error) {
            std::cout << "setting " << target << " failed: " << error.what() << '\n';
            return false;
        }
        if (parsed && !isInspectedRoutineType(value->type())) {
            for (auto& [task, taskContext] : owner->contexts) {
                if (taskContext && taskContext->hasWpCallback())
                    taskContext->notifyValueChanged(value, nullptr);
            }
        }
        return parsed;
    }

    std::optional<Value> destination;
    if (module.empty()) {
        if (target.empty())
            return false;
        destination = evalExpr(context, target);
    } else {
        Module* found = context->task()->getModule(module);
        if (!found)
            return false;
        auto* var = dynamic_cast<Var*>(found->d()->findVar(target));
        if (!var)
            return false;
        destination = *var->value();
    }
    // a computed target (no storage of its own) would take the value and drop it
    if (!destination || !destination->isAllocated())
        return false;
    try {
        if (std::optional<Value> source = evalExpr(context, valueText)) {
            // a value of another type cannot be assigned: refused, not fatal
            Type* to = destination->type();
            if (!to || !source->type() || !to->isEquivalent(source->type()) ||
                to->size() != source->type()->size())
                return false;
            destination->assign(&*source);
        } else if (!destination->fromString(context->arena(), valueText, false)) {
            return false;
        }
    } catch (const std::exception& error) {
        std::cout << "setting " << target << " failed: " << error.what() << '\n';
        return false;
    }
    if (!isInspectedRoutineType(destination->type()) && context->hasWpCallback())
        context->notifyValueChanged(&*destination, nullptr);
    return true;
}

Module* currentModule(ExecuteContext* context)
{
    Frame* frame = frameAt(context, 0);
    return frame ? frame->fn->module() : nullptr;
}

std::string_view currentSourceFile(ExecuteContext* context)
{
    return context ? context->currentSourceFile() : std::string_view();
}

unsigned currentLineNum(ExecuteContext* context)
{
    Frame* frame = frameAt(context, 0);
    return frame ? frame->fn->d()->getLine(frame->pc) : 0;
}

std::optional<int> firstLine(Function* function)
{
    if (!function)
        return std::nullopt;
    return static_cast<int>(function->d()->getFirstLine());
}

} // namespace ulvar::inspect
