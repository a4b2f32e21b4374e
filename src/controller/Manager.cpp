/*
 * Keeps the language tasks of all controllers in one map and offers free functions that find a
 * task by id and forward the request to it. The mutex guards the map alone: task pointers are used
 * after it is released and stay good until removeTasks drops them. Breakpoint changes go first to
 * the registered task and then to the debugger of its controller, which is found through the
 * station task of the same id in SdfManager. Watchpoint changes reach the registered task only.
 */
#include "controller/Manager.h"

#include "controller/Controller.h"
#include "controller/GuiDebugger.h"
#include "controller/MotionTask.h"
#include "controller/UlvarTask.h"

#include "motion/MechanicalUnitGroup.h"
#include "sdformat/SdfManager.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vtl::controller {

Manager& Manager::inst()
{
    // Built on the first call, which the language makes safe against concurrent first callers, and
    // destroyed at process exit.
    static Manager manager;
    return manager;
}

// Defined here because the map's unique_ptr needs the complete UlvarTask to destroy it, and the
// header only declares that class.
Manager::~Manager() = default;

UlvarTask* Manager::addUlvarTask(UlvarTask* task)
{
    if (!task)
        throw std::invalid_argument("cannot enter a null task");
    // Owned before anything can throw. Being declared ahead of the lock, a rejected duplicate is
    // also destroyed after the mutex is released.
    std::unique_ptr<UlvarTask> given(task);
    std::lock_guard<std::mutex> lock(mutex);
    // The empty slot shows whether the id was free. With id 7 already held, entered is false, the
    // slot keeps its task and that one is returned, so callers must go on with the result and not
    // with their argument.
    const auto [at, entered] = tasks.try_emplace(given->getId(), nullptr);
    if (entered)
        at->second = std::move(given);
    return at->second.get();
}

UlvarTask* Manager::getTask(unsigned taskId) const
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = tasks.find(taskId);
    if (found == tasks.end())
        throw std::out_of_range("no task with the id " + std::to_string(taskId));
    return found->second.get();
}

bool Manager::filterTasks(const TaskMap::value_type& entry, unsigned controllerId)
{
    return entry.second->getControllerId() == controllerId;
}

std::vector<UlvarTask*> Manager::getTasks(unsigned controllerId) const
{
    std::vector<UlvarTask*> result;
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& entry : tasks) {
        if (filterTasks(entry, controllerId))
            result.push_back(entry.second.get());
    }
    // The hash map has no useful order of its own; sorting makes the result repeatable.
    std::sort(result.begin(), result.end(), [](UlvarTask* a, UlvarTask* b) { return a->getId() < b->getId(); });
    return result;
}

void Manager::removeTasks(unsigned controllerId)
{
    std::vector<std::unique_ptr<UlvarTask>> released;
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto it = tasks.begin(); it != tasks.end();) {
            if (filterTasks(*it, controllerId)) {
                // Moved out before the erase, which would otherwise run the task's destructor
                // while the mutex is held.
                released.push_back(std::move(it->second));
                it = tasks.erase(it);
            } else {
                ++it;
            }
        }
    }
    // destroyed outside the lock: a motion task ends its threads
}

UlvarTask* GetUlvarTask(unsigned taskId) { return Manager::inst().getTask(taskId); }

MotionTask* GetMotionTask(unsigned taskId) { return dynamic_cast<MotionTask*>(Manager::inst().getTask(taskId)); }

Controller* GetControllerFromTask(unsigned taskId)
{
    // This id is looked up among the station objects, not in the task registry above, so a
    // registered language task alone is not enough.
    const auto* task = sdf::SdfManager::Get<vtl::task::Task>(taskId);
    if (!task)
        throw std::logic_error("object " + std::to_string(taskId) + " is no task");
    return sdf::SdfManager::Get<Controller>(task->getControllerId());
}

bool CompileTask(unsigned taskId) { return GetUlvarTask(taskId)->compile(); }

bool IsModuleNameInUse(unsigned taskId, const std::string& name)
{
    return GetUlvarTask(taskId)->isModuleNameInUse(name);
}

const std::list<std::filesystem::path>& GetModules(unsigned taskId) { return GetUlvarTask(taskId)->getModules(); }

std::filesystem::path CreateModule(unsigned taskId, const std::string& name)
{
    return GetUlvarTask(taskId)->createModule(name);
}

void AddModule(unsigned taskId, const std::filesystem::path& moduleDir) { GetUlvarTask(taskId)->addModule(moduleDir); }

void RemoveModule(unsigned taskId, const std::filesystem::path& moduleDir)
{
    GetUlvarTask(taskId)->removeModule(moduleDir);
}

void AddFile(unsigned taskId, const std::filesystem::path& file, const std::vector<char>& bytes, unsigned count)
{
    GetUlvarTask(taskId)->addFile(file, bytes, count);
}

void DeleteFile(unsigned taskId, const std::filesystem::path& file) { GetUlvarTask(taskId)->deleteFile(file); }

bool IsAllTasksCompiled(unsigned controllerId)
{
    for (UlvarTask* task : Manager::inst().getTasks(controllerId)) {
        if (!task->isCompiled())
            return false;
    }
    return true;
}

bool IsMechanicalUnitInUse(unsigned controllerId, vtl::motion::MechanicalUnitGroup* group, unsigned unitId)
{
    // The robot's own base is checked first; the work objects matter only when this unit does not
    // carry it.
    if (group->hasManipulatorUnit() && group->getManipulatorUnit()->baseFrameMovedBy == unitId)
        return true;
    for (UlvarTask* languageTask : Manager::inst().getTasks(controllerId)) {
        // a language task without a station task has no work objects
        if (!sdf::SdfManager::ExistsAs<vtl::task::Task>(languageTask->getId()))
            continue;
        const auto* task = sdf::SdfManager::Get<vtl::task::Task>(languageTask->getId());
        for (const vtl::task::DataItem* item : task->getDataItems()) {
            const auto* wobjItem = dynamic_cast<const vtl::task::WObjDataItem*>(item);
            if (!wobjItem)
                continue;
            const vtl::rob::WObjData wobj = wobjItem->getWobjDataAsIs();
            // A work object with a fixed user frame is skipped before its ufmec is looked up, so a
            // name that fits no unit does no harm there.
            if (!wobj.ufprog && group->getMechanicalUnit(wobj.ufmec)->getId() == unitId)
                return true;
        }
    }
    return false;
}

// Breakpoints live in the controller's debugger, which places them in the
// tasks of every debugging run.
void AddBreakpoint(unsigned taskId, const std::filesystem::path& file, int line, bool enabled, unsigned hitCount,
                   std::string_view condition, std::string_view text)
{
    // The task comes first: an unknown id throws here, before the debugger is touched.
    GetUlvarTask(taskId)->addBreakpoint(file, line, enabled, hitCount, condition, text);
    // The debugger has no notion of a disabled breakpoint, so only enabled ones reach it. The sign
    // test protects the conversion, as -1 would become a huge line number.
    if (enabled && line > 0)
        GetControllerFromTask(taskId)->getDebugger().addBreakpoint(taskId, file, unsigned(line));
}

void RemoveBreakpoint(unsigned taskId, const std::filesystem::path& file, int line)
{
    GetUlvarTask(taskId)->deleteBreakpoint(file, line);
    if (line > 0)
        GetControllerFromTask(taskId)->getDebugger().deleteBreakpoint(taskId, file, unsigned(line));
}

void RemoveBreakpoints(unsigned taskId)
{
    GetUlvarTask(taskId)->removeBreakpoints();
    GetControllerFromTask(taskId)->getDebugger().removeBreakpoints(taskId);
}

void RemoveBreakpoints(unsigned taskId, const std::filesystem::path& file)
{
    GetUlvarTask(taskId)->removeBreakpoints(file);
    auto& debugger = GetControllerFromTask(taskId)->getDebugger();
    // The debugger returns its list by value, so deleting inside the loop does not disturb the
    // iteration. Paths are compared as written: "a/../b" and "b" count as different files.
    for (const auto& place : debugger.breakpoints(taskId))
        if (place.file == file)
            debugger.deleteBreakpoint(taskId, file, place.line);
}

void ClearBreakpoints(unsigned controllerId)
{
    for (UlvarTask* task : Manager::inst().getTasks(controllerId))
        task->removeBreakpoints();
    // The tasks are cleared even when no controller object is registered under the id; only the
    // debugger's part is then left out.
    if (sdf::SdfManager::ExistsAs<Controller>(controllerId))
        sdf::SdfManager::Get<Controller>(controllerId)->getDebugger().clearBreakpoints();
}

void AddWatchpoint(unsigned taskId, const std::filesystem::path& file, unsigned line, std::string_view expression)
{
    GetUlvarTask(taskId)->addWatchpoint(file, line, expression);
}

void RemoveWatchpoint(unsigned taskId, const std::filesystem::path& file, unsigned line, std::string_view expression)
{
    GetUlvarTask(taskId)->deleteWatchpoint(file, line, expression);
}

void RemoveWatchpoints(unsigned taskId) { GetUlvarTask(taskId)->removeWatchpoints(); }

void ClearWatchpoints(unsigned controllerId)
{
    for (UlvarTask* task : Manager::inst().getTasks(controllerId))
        task->removeWatchpoints();
}

} // namespace vtl::controller
