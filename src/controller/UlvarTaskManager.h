#pragma once

#include "controller/GuiPrintClient.h"

#include "common/TaskQueue.h"

#include <cstdint>
#include <filesystem>
#include <list>
#include <mutex>
#include <string>
#include <vector>

namespace ulvar {
class Executor;
class Task;
} // namespace ulvar

namespace vtl::controller {

class TaskOwner;

// Runs one controller's language tasks for one run of the simulation, on
// its queue "UlvarTaskManager": each configured task's compiled file is
// loaded into the executor with the vendor routines, the tasks run (one
// thread each), the run waits for them and their motion, and reports how
// each ended with "taskStatusChanged" (0 finished, 5 error after "40005",
// 6 stopped). A configuration without task file ends as an error, so that
// the run always ends. The configurations belong to one run.
class UlvarTaskManager {
public:
    explicit UlvarTaskManager(TaskOwner& controller);
    ~UlvarTaskManager();
    UlvarTaskManager(const UlvarTaskManager&) = delete;
    UlvarTaskManager& operator=(const UlvarTaskManager&) = delete;

    // The most frames a task's calls may hold. Far above any real program's
    // depth: a recursion that never ends stops with
    // err_callstack_depth_exceeded long before its frames exhaust the
    // machine's memory.
    static constexpr unsigned CallDepthLimit = 100000;

    std::filesystem::path taskFilePath(unsigned taskId) const;
    // Where a task keeps its snapshot: beside its task file, one per task.
    std::filesystem::path snapshotPath(unsigned taskId) const;

    // A repeated id replaces the name and entry of its configuration.
    void addTaskConfig(unsigned taskId, const std::string& name, const std::string& entry);
    void clearTaskConfigs();
    bool hasTaskConfigs() const;
    std::size_t taskConfigCount() const;
    struct TaskConfig {
        unsigned taskId = 0;
        std::string name;
        std::string entry;
    };
    std::vector<TaskConfig> taskConfigs() const;
    // Posts one run of the present configurations and returns at once.
    void runTasks(bool continuous);
    // Stops the language task of that id when it runs.
    void stopTask(unsigned taskId);
    // Blocks until the queue has no run left (not from the queue).
    void waitIdle() { queue.waitIdle(); }

    // A language task for the configuration with the vendor routines, the
    // call-depth limit and the motion reset, or null when its task file is
    // missing. A name the executor already uses gets the task id appended.
    ulvar::Task* prepareTask(unsigned taskId, const std::string& name, const std::string& entry);

private:
    struct Config {
        unsigned taskId = 0;
        std::string name;
        std::string entry;
        ulvar::Task* task = nullptr;
        // A stop that came before the run job started the task.
        bool stopRequested = false;
    };

    void runJob();

    TaskOwner& controller;
    ulvar::Executor* executor;
    GuiPrintClient printClient;
    std::filesystem::path binDir;
    mutable std::mutex mutex;
    std::list<Config> configs;
    bool continuous = false;
    // last, so that it ends first
    vtl::common::TaskQueue queue{"UlvarTaskManager"};
};

} // namespace vtl::controller
