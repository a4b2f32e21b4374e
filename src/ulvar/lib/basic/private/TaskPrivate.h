#pragma once

#include <vector>

namespace ulvar {

class Arena;
class Module;
class SymbolTable;
class Task;

class TaskPrivate {
public:
    TaskPrivate(Task* owner, Arena* arena);
    ~TaskPrivate();
    TaskPrivate(const TaskPrivate&) = delete;
    TaskPrivate& operator=(const TaskPrivate&) = delete;

    Arena* arena = nullptr;
    SymbolTable* scope = nullptr; // parent of every module scope
    std::vector<Module*> modules; // owned, in load order
    Task* owner = nullptr;
};

} // namespace ulvar
