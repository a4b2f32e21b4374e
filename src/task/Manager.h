#pragma once

#include <list>
#include <memory>

namespace vtl::task {

class Task;

// Lists every live task in the order of creation. It owns no task: a task
// joins the list when it is created and leaves it when it is destroyed.
class Manager
{
public:
    static Manager* inst();

    const std::list<Task*>& getTasks() const { return *tasks; }

    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

private:
    friend class Task;

    Manager();
    ~Manager();

    void add(Task* task);
    void remove(Task* task);

    std::unique_ptr<std::list<Task*>> tasks;
};

const std::list<Task*>& GetAllTasks();

// Registers the instruction kinds MoveC, MoveAbsJ, MoveJ, MoveL and
// ActionInst, in that order. Later calls do nothing.
void Init();

// Creates the tasks of the open station, in document order, each with its
// data items and paths, and binds each wrist to its task; then the
// station-level operations and each task's operations, in document order. Run once per opened station,
// after the wrists are registered. A task element whose "wrist_id" names no
// wrist stops the load there; the tasks created before it stay.
void Load();

// Takes a task-model object out of the system: unregisters its id, detaches
// its element and deletes it. The lists that refer to it are the caller's.
// std::out_of_range, changing nothing, for an unregistered id.
void Remove(unsigned id);

} // namespace vtl::task
