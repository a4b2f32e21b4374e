#pragma once

#include "controller/TaskOwner.h"

#include "sdformat/SdfObject.h"

#include <cstddef>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sdf {
class Element;
}

namespace vtl::controller {

// One program of a controller, a view over a "task" element of the
// controller's element: its module folders, its compiled task file, its
// entry function and whether it compiled. Its files live in the controller's
// folder in the station's system folder:
//   <controller>/program/task_<id>/<module>/program.u
//   <controller>/bin/task_<id>.ubin
// Paths from the element and from callers are outside input: every file
// operation stays inside the controller's folder, and module names are plain
// folder names.
class UlvarTask : public sdf::SdfObject {
public:
    // A new task with its element, folders and default program.
    static UlvarTask* Build(TaskOwner* controller, unsigned taskId);
    // Over an existing element; registered with the manager, which returns
    // the task it holds under the id.
    static UlvarTask* Create(TaskOwner* controller, std::shared_ptr<sdf::Element> element);

    ~UlvarTask() override;

    // The name of the registered object of the task id (the task it runs);
    // std::logic_error when none is registered.
    std::string getName() const;
    TaskOwner* getController() const { return controller; }
    unsigned getControllerId() const { return controllerId; }
    const std::list<std::filesystem::path>& getModules() const { return modules; }
    bool isCompiled() const { return compiled; }
    const std::filesystem::path& getTaskFile() const { return taskFile; }
    const std::filesystem::path& getProgramDir() const { return programDir; }

    // std::invalid_argument for a name that is no plain folder name.
    bool isModuleNameInUse(const std::string& name) const;
    // Writes <program folder>/<name>/program.u with the empty module text and
    // returns its path; the module is added by addModule.
    std::filesystem::path createModule(const std::string& name);
    void addModule(const std::filesystem::path& moduleDir);
    void removeModule(const std::filesystem::path& moduleDir);
    // Writes the first count bytes, replacing the file atomically;
    // std::invalid_argument when count exceeds the buffer, std::runtime_error
    // "write file failed" when it cannot be written.
    void addFile(const std::filesystem::path& file, const std::vector<char>& bytes, std::size_t count);
    // Removes the file if it is there; the file system's error otherwise.
    void deleteFile(const std::filesystem::path& file);

    // Compiles the modules into the task file; "40003" on success, "40004"
    // on failure. Without modules: false and nothing reported.
    bool compile();

    // Breakpoints and watchpoints are kept by the debugger, not the task.
    void addBreakpoint(const std::filesystem::path&, int, bool, unsigned, std::string_view, std::string_view) {}
    void deleteBreakpoint(const std::filesystem::path&, int) {}
    void removeBreakpoints() {}
    void removeBreakpoints(const std::filesystem::path&) {}
    void addWatchpoint(const std::filesystem::path&, unsigned, std::string_view) {}
    void deleteWatchpoint(const std::filesystem::path&, unsigned, std::string_view) {}
    void removeWatchpoints() {}

    // The text of a new module and the five pieces of a new task's program.
    static constexpr const char* ModuleText = "// TO DO: add your code here\n\n";

protected:
    UlvarTask(TaskOwner* controller, std::shared_ptr<sdf::Element> element);

    // Folders, default module and the appended "task" element of a new task.
    static std::shared_ptr<sdf::Element> BuildElement(TaskOwner* controller, unsigned taskId);
    static std::filesystem::path MakeTaskDir(const std::string& controllerIdText, const std::string& taskDirName);

private:
    // The path, made absolute; std::runtime_error outside the controller's folder.
    std::filesystem::path confined(const std::filesystem::path& path) const;

    TaskOwner* controller;
    unsigned controllerId;
    std::filesystem::path taskFile;
    std::filesystem::path programDir;
    std::list<std::filesystem::path> modules;
    bool compiled = false;
};

// A module name must be a plain folder name: not empty, no "/" or "\",
// neither "." nor "..". std::invalid_argument otherwise.
void RequirePlainModuleName(std::string_view name);

} // namespace vtl::controller
