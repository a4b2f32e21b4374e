#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace ulvar {

class Arena;
class Module;
class TaskPrivate;

// A robot program: its modules and the task scope they share.
class Task {
public:
    explicit Task(Arena* arena);
    ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    Arena* arena() const;
    const std::vector<Module*>& modules() const;
    // null when a module of that name is already in the task
    Module* addModule(std::string_view name, std::string_view path);
    Module* getModule(std::string_view name) const;

    TaskPrivate* d() const { return m_d.get(); }

private:
    std::unique_ptr<TaskPrivate> m_d;
};

} // namespace ulvar
