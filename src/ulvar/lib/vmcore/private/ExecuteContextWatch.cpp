// Value watching: which variable lives in which value slot, and the reports
// to the value-watch callback when one changes or goes out of scope.
#include "ulvar/lib/vmcore/private/ExecuteContext.h"

#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/debug/VarView.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <iostream>

namespace ulvar {

namespace {

bool isRoutineType(Type* type)
{
    Type* real = type ? type->realType() : nullptr;
    return real && real->isProto();
}

std::uintptr_t watchStorageBegin(const Value* value)
{
    return reinterpret_cast<std::uintptr_t>(const_cast<Value*>(value)->ptr());
}

// An empty value still occupies its address, so that a key is never
// ordered before itself.
std::uintptr_t watchStorageEnd(const Value* value)
{
    return watchStorageBegin(value) + std::max<std::uint32_t>(value->getSize(), 1);
}

} // namespace

bool ExecuteContext::StorageOrder::operator()(const Value* a, const Value* b) const
{
    return watchStorageEnd(a) <= watchStorageBegin(b);
}

void ExecuteContext::watch(Value* slot, Var* var)
{
    std::lock_guard<std::mutex> lock(m_watchMutex);
    m_watchPoints.emplace(slot, Watchpoint(m_task, var));
}

void ExecuteContext::notifyValueChanged(Value* slot, Var* leaving)
{
    if (!slot || !slot->isAllocated() || !wpCallback)
        return;
    std::vector<VarView> views;
    {
        std::lock_guard<std::mutex> lock(m_watchMutex);
        auto [first, last] = m_watchPoints.equal_range(slot);
        for (auto it = first; it != last; ++it) {
            Var* declared = it->second.var;
            if (!declared)
                continue;
            Var* var = declared->isExtern() ? declared->realVar() : declared;
            if (var->name().substr(0, 6) == "__var_")
                continue; // a compiler-made temporary
            // The whole watched variable, also when only a field or an
            // element of it was written: the report names the variable, so
            // it shows the variable's value, not the component's.
            Value* value = leaving == declared ? nullptr : it->first;
            VarView view(var->name(), value, var->scope());
            view.typeName = var->type() ? std::string(var->type()->name()) : std::string();
            view.flag = value ? 1 : 0;
            view.extra1 = std::string(m_task->name());
            view.extra2 = var->module() ? std::string(var->module()->name()) : std::string();
            // Only a routine's variables belong to frames; the outermost
            // frame of that routine names it. Module variables may be
            // reported from another thread, which must not walk the frames.
            if (var->scope() == FunctionScope) {
                for (const Frame& frame : m_frames) {
                    const std::vector<Var*>& vars = frame.fn->vars();
                    if (std::find(vars.begin(), vars.end(), declared) != vars.end())
                        view.extra3 = std::string(frame.fn->name());
                }
            }
            views.push_back(std::move(view));
        }
    }
    // Outside the lock: the callback may inspect or change values itself. Its
    // failure is the watcher's, not the task's: the run goes on.
    for (VarView& view : views) {
        try {
            if (wpCallback)
                wpCallback(std::move(view));
        } catch (const std::exception& error) {
            std::cerr << "value-watch callback failed: " << error.what() << '\n';
        }
    }
}

bool ExecuteContext::updateValue(Value* slot, const std::function<bool(Value*)>& updater)
{
    if (!updater || !updater(slot))
        return false;
    if (!isRoutineType(slot->type()) && hasWpCallback())
        notifyValueChanged(slot, nullptr);
    return true;
}

void ExecuteContext::rewatchLocals()
{
    if (!hasWpCallback())
        return;
    for (const Frame& frame : m_frames) {
        const std::vector<Var*>& vars = frame.fn->vars();
        for (std::size_t i = 0; i < vars.size(); ++i) {
            const std::size_t index = frame.localBase + i;
            if (isRoutineType(vars[i]->type()) || index >= m_locals.size())
                continue;
            Value* slot = &m_locals[index];
            if (!slot->isAllocated()) {
                printError("local var %s is not allocated\n", vars[i]->cStrName());
                setStatus(Error);
                return;
            }
            if (!isWatched(slot, vars[i]))
                watch(slot, vars[i]);
        }
    }
}

bool ExecuteContext::isWatched(Value* slot, Var* var) const
{
    std::lock_guard<std::mutex> lock(m_watchMutex);
    auto [first, last] = m_watchPoints.equal_range(slot);
    return std::any_of(first, last,
                       [&](const auto& entry) { return entry.first == slot && entry.second.var == var; });
}

bool ExecuteContext::watchLocals(const Frame& frame)
{
    if (!hasWpCallback())
        return true;
    const std::vector<Var*>& vars = frame.fn->vars();
    for (std::size_t j = 0; j < vars.size(); ++j) {
        const std::size_t index = frame.localBase + j;
        if (isRoutineType(vars[j]->type()) || index >= m_locals.size())
            continue;
        Value* slot = &m_locals[index];
        if (!slot->isAllocated()) {
            printError("local var %s is not allocated\n", vars[j]->cStrName());
            setStatus(Error);
            return false;
        }
        watch(slot, vars[j]);
        notifyValueChanged(slot, nullptr);
    }
    return true;
}

void ExecuteContext::unwatchLocals(const Frame& frame)
{
    if (!hasWpCallback())
        return;
    const std::vector<Var*>& vars = frame.fn->vars();
    for (std::size_t j = 0; j < vars.size(); ++j) {
        const std::size_t index = frame.localBase + j;
        if (index >= m_locals.size())
            break;
        Value* slot = &m_locals[index];
        if (isRoutineType(slot->type()) || !slot->isAllocated())
            continue;
        notifyValueChanged(slot, vars[j]);
        // Only this slot's own entry: a by-reference parameter shares its
        // storage with the caller's variable, whose entry stays.
        std::lock_guard<std::mutex> lock(m_watchMutex);
        auto [first, last] = m_watchPoints.equal_range(slot);
        for (auto it = first; it != last;) {
            if (it->first == slot && it->second.var == vars[j])
                it = m_watchPoints.erase(it);
            else
                ++it;
        }
    }
}

bool ExecuteContext::watchGlobal(Module* module, Var* var)
{
    if (!hasWpCallback() || module->d()->inputFlag)
        return true;
    if (isRoutineType(var->realVar()->type()))
        return true;
    Value* value = var->value();
    if (!value->isAllocated()) {
        printError("global var %s is not allocated\n", var->cStrName());
        setStatus(Error);
        return false;
    }
    watch(value, var);
    notifyValueChanged(value, nullptr);
    return true;
}

void ExecuteContext::clearWatchPoints()
{
    std::lock_guard<std::mutex> lock(m_watchMutex);
    m_watchPoints.clear();
}

char* ExecuteContext::internText(std::string_view text)
{
    std::lock_guard<std::mutex> lock(m_internMutex);
    auto found = m_internedTexts.find(text);
    if (found != m_internedTexts.end())
        return found->second;
    char* copy = m_arena->copyString(text);
    m_internedTexts.emplace(std::string_view(copy, text.size()), copy);
    return copy;
}

} // namespace ulvar
