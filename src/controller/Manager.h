#pragma once

#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace vtl::controller {

class MotionTask;
class UlvarTask;

// The process-wide registry of the controllers' language tasks by task id;
// it owns them.
class Manager {
public:
    static Manager& inst();

    // Takes the task. When its id is taken the task already held stays, the
    // given one is destroyed, and the held one is returned.
    UlvarTask* addUlvarTask(UlvarTask* task);
    // std::out_of_range for an unknown id.
    UlvarTask* getTask(unsigned taskId) const;
    // The tasks of one controller, in the order of their ids.
    std::vector<UlvarTask*> getTasks(unsigned controllerId) const;
    // Releases the tasks of a controller that goes away.
    void removeTasks(unsigned controllerId);

private:
    Manager() = default;
    ~Manager();

    mutable std::mutex mutex;
    std::unordered_map<unsigned, std::unique_ptr<UlvarTask>> tasks;
};

// std::out_of_range for an unknown id.
UlvarTask* GetUlvarTask(unsigned taskId);
// Null when the task is no motion task; std::out_of_range for an unknown id.
MotionTask* GetMotionTask(unsigned taskId);

// Forwards to the task of that id (std::out_of_range for an unknown id).
bool CompileTask(unsigned taskId);
bool IsModuleNameInUse(unsigned taskId, const std::string& name);
const std::list<std::filesystem::path>& GetModules(unsigned taskId);
std::filesystem::path CreateModule(unsigned taskId, const std::string& name);
void AddModule(unsigned taskId, const std::filesystem::path& moduleDir);
void RemoveModule(unsigned taskId, const std::filesystem::path& moduleDir);
void AddFile(unsigned taskId, const std::filesystem::path& file, const std::vector<char>& bytes, unsigned count);
void DeleteFile(unsigned taskId, const std::filesystem::path& file);
// True when every task of the controller compiled (also with none).
bool IsAllTasksCompiled(unsigned controllerId);

} // namespace vtl::controller
