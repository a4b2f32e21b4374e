#pragma once

#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace vtl::motion {
class MechanicalUnitGroup;
}

namespace vtl::controller {

class Controller;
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

    using TaskMap = std::unordered_map<unsigned, std::unique_ptr<UlvarTask>>;
    // Whether the entry's task belongs to that controller.
    static bool filterTasks(const TaskMap::value_type& entry, unsigned controllerId);

    mutable std::mutex mutex;
    TaskMap tasks;
};

// std::out_of_range for an unknown id.
UlvarTask* GetUlvarTask(unsigned taskId);
// Null when the task is no motion task; std::out_of_range for an unknown id.
MotionTask* GetMotionTask(unsigned taskId);
// The controller that runs the station task of that id: null when the object
// under the task's controller id is no controller; std::out_of_range when
// nothing is registered under either id, std::logic_error when the object
// under the task id is no task.
Controller* GetControllerFromTask(unsigned taskId);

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
// True when the unit carries the group's robot, or carries the user frame of
// a work object of one of the controller's tasks (ufprog false, ufmec naming
// it in the group). A ufmec naming no unit of the group: the group's
// std::logic_error "ufmec error".
bool IsMechanicalUnitInUse(unsigned controllerId, vtl::motion::MechanicalUnitGroup* group, unsigned unitId);

// Breakpoints and watchpoints go to the task of that id (std::out_of_range
// for an unknown id), the Clear ones to every task of the controller.
void AddBreakpoint(unsigned taskId, const std::filesystem::path& file, int line, bool enabled, unsigned hitCount,
                   std::string_view condition, std::string_view text);
void RemoveBreakpoint(unsigned taskId, const std::filesystem::path& file, int line);
void RemoveBreakpoints(unsigned taskId);
void RemoveBreakpoints(unsigned taskId, const std::filesystem::path& file);
void ClearBreakpoints(unsigned controllerId);
void AddWatchpoint(unsigned taskId, const std::filesystem::path& file, unsigned line, std::string_view expression);
void RemoveWatchpoint(unsigned taskId, const std::filesystem::path& file, unsigned line, std::string_view expression);
void RemoveWatchpoints(unsigned taskId);
void ClearWatchpoints(unsigned controllerId);

} // namespace vtl::controller
