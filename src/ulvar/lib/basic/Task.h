#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ulvar {

class Arena;
class Function;
class Module;
class TaskPrivate;
class Value;
class Var;

// Initialisation entry of an extension library ("ulvar_autorun_" + name).
using AutorunFunction = void (*)(class Task*);

// Library flags of the Task constructor.
enum TaskLibFlags : int {
    ImportBuiltin = 1,
    ImportVendorBuiltin = 2,
};

// A robot program: its modules, the task scope they share, the library
// directories and the run settings.
class Task {
public:
    explicit Task(Arena* arena, const std::vector<std::filesystem::path>& libDirs = {},
                  int libFlags = 0);
    ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    Arena* arena() const;
    std::string_view name() const;
    std::string_view bin() const;
    std::string_view entry() const;
    std::string_view snapshotFile() const;
    bool isBreakpointOnEntry() const;
    bool isNonDebugTask() const;
    const std::vector<Module*>& modules() const;
    // most recently added first, the default library folder last
    const std::vector<std::string>& libDirs() const;
    // native-function tables by library name
    const std::unordered_map<std::string, const void*>& extFuncs() const;

    void setName(std::string_view name);
    void setEntry(std::string_view entry);
    // stored made absolute against the current directory
    void setBin(const std::filesystem::path& path);
    void setSnapshotFile(const std::filesystem::path& path);
    void setBreakpointOnEntry(bool on);
    void setNonDebugTask(bool on);

    // absolute; a directory already listed keeps its place
    void addLibDir(const std::filesystem::path& path);
    // false when the library cannot be found or loaded
    bool importLib(std::string_view name);

    // null when a module of that name is already in the task
    Module* addModule(std::string_view name, std::string_view path);
    Module* getModule(std::string_view name) const;
    // the task-scope variable of that name, resolved to its real variable
    Var* getVar(std::string_view name) const;
    // the function held by the task-scope variable of that name
    Function* getFunction(std::string_view name) const;
    Var* getIntnoVar() const;
    Var* getErrnoVar() const;
    // the number held by the task-scope variable of that name; 0 when missing
    int getErrno(const char* name) const;

    TaskPrivate* d() const { return m_d.get(); }

private:
    std::unique_ptr<TaskPrivate> m_d;
};

// Native callbacks for the objects native code attaches to a running task,
// one record per kind number 0 to 9.
struct KindHandler {
    int enabled = 0;
    void* (*create)(std::size_t size) = nullptr;
    void (*release)(void* object) = nullptr;
    const char* (*toText)(void* object) = nullptr;
    bool (*fromText)(void* object, const char* text) = nullptr;
    // true when a new request with that data clashes with an existing one
    bool (*conflict)(void* object, std::uint64_t data) = nullptr;
};

// One entry of a native library's opaque-type table; the table ends with a
// null name.
struct OpaqueTypeEntry {
    const char* name = nullptr;
    const char* (*toText)(Value*) = nullptr;
    bool (*fromText)(Value*, const char*) = nullptr;
};

// The host's own initialisation entry for task files that name no extension
// library of its own: the one registered here (null removes it), else the
// function "ulvar_autorun_vendor_builtin" that the host program exports.
void RegisterVendorAutorun(AutorunFunction function);
AutorunFunction RegisteredVendorAutorun();
// Called once per task right after the "builtin" library was loaded for the
// first time: registers the built-in native table and kind handlers.
void RegisterBuiltinModuleHook(AutorunFunction function);

} // namespace ulvar
