#include "controller/Manager.h"

#include "controller/MotionTask.h"
#include "controller/UlvarTask.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vtl::controller {

Manager& Manager::inst()
{
    static Manager manager;
    return manager;
}

Manager::~Manager() = default;

UlvarTask* Manager::addUlvarTask(UlvarTask* task)
{
    if (!task)
        throw std::invalid_argument("cannot enter a null task");
    std::unique_ptr<UlvarTask> given(task);
    std::lock_guard<std::mutex> lock(mutex);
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

std::vector<UlvarTask*> Manager::getTasks(unsigned controllerId) const
{
    std::vector<UlvarTask*> result;
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& [id, task] : tasks) {
        if (task->getControllerId() == controllerId)
            result.push_back(task.get());
    }
    std::sort(result.begin(), result.end(), [](UlvarTask* a, UlvarTask* b) { return a->getId() < b->getId(); });
    return result;
}

void Manager::removeTasks(unsigned controllerId)
{
    std::vector<std::unique_ptr<UlvarTask>> released;
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto it = tasks.begin(); it != tasks.end();) {
            if (it->second->getControllerId() == controllerId) {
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

} // namespace vtl::controller
