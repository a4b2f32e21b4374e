/*
 * Carries out a controller's program run on a background queue, from the configured tasks to their
 * reported ends. Configurations are added first; runTasks() then posts runJob(), which works on a
 * copy of them: it starts the tasks, waits for them and their motion, reports each end and empties
 * the list. The mutex guards the shared list, and the task pointer published in an entry is what
 * lets stopTask() reach a running task from another thread.
 */
#include "controller/UlvarTaskManager.h"

#include "controller/Manager.h"
#include "controller/MotionTask.h"
#include "controller/SignalManager.h"
#include "controller/TaskOwner.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "station/Manager.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/vmcore/Executor.h"
#include "ulvar/lib/vmcore/TaskStatus.h"

#include <stdexcept>
#include <vector>

namespace vtl::controller {

namespace {

// Compared with the executor's task status cast to int and sent on unchanged, so these numbers
// have to agree with the language library's.
constexpr int StatusFinished = 0;
constexpr int StatusError = 5;
constexpr int StatusStopped = 6;

// The language's error line gives the error by its number only; the depth
// limit's is said in words beside it, with the limit.
void explainError(ulvar::Task& task, ulvar::PrintClient& output)
{
    // Variable, value and type may each be missing, and only a numeric error value can be compared
    // below.
    const ulvar::Var* var = task.getErrnoVar();
    const ulvar::Value* value = var ? var->value() : nullptr;
    const ulvar::Type* type = value ? value->realType() : nullptr;
    if (!type || !type->isNum())
        return;
    // 0 is not accepted as a match, so an error value of 0 does not bring up the depth message.
    const int depth = task.getErrno("err_callstack_depth_exceeded");
    if (depth != 0 && value->getNum() == depth)
        output.printError("err_callstack_depth_exceeded: the calls went deeper than %u frames, the most a "
                          "task may hold\n",
                          UlvarTaskManager::CallDepthLimit);
}

} // namespace

// The owner's controllerId() is called here, so it must already give its final answer when this
// object is built. The queue is started in the body, once the members a job uses exist.
UlvarTaskManager::UlvarTaskManager(TaskOwner& owner)
    : controller(owner), executor(ulvar::Executor::inst()),
      binDir(vtl::GetSystemDir() / std::to_string(owner.controllerId()) / "bin")
{
    queue.run();
}

UlvarTaskManager::~UlvarTaskManager()
{
    // A run still going on is stopped, so that the queue can end.
    {
        std::lock_guard lock(mutex);
        for (const Config& config : configs) {
            if (config.task)
                executor->stopTask(config.task);
        }
    }
    // Called with the mutex released: a running job needs it to finish, and holding it here could
    // leave the two waiting for each other.
    queue.terminate();
}

std::filesystem::path UlvarTaskManager::taskFilePath(unsigned taskId) const
{
    return binDir / ("task_" + std::to_string(taskId) + ".ubin");
}

std::filesystem::path UlvarTaskManager::snapshotPath(unsigned taskId) const
{
    return binDir / ("task_" + std::to_string(taskId) + ".snapshot");
}

void UlvarTaskManager::addTaskConfig(unsigned taskId, const std::string& name, const std::string& entry)
{
    std::lock_guard lock(mutex);
    for (Config& config : configs) {
        if (config.taskId == taskId) {
            // The entry's task pointer and stop request stay as they are. A job that has already
            // taken its copy keeps the old name and entry.
            config.name = name;
            config.entry = entry;
            return;
        }
    }
    configs.push_back(Config{taskId, name, entry, nullptr});
}

void UlvarTaskManager::clearTaskConfigs()
{
    std::lock_guard lock(mutex);
    configs.clear();
}

bool UlvarTaskManager::hasTaskConfigs() const
{
    std::lock_guard lock(mutex);
    return !configs.empty();
}

std::size_t UlvarTaskManager::taskConfigCount() const
{
    std::lock_guard lock(mutex);
    return configs.size();
}

std::vector<UlvarTaskManager::TaskConfig> UlvarTaskManager::taskConfigs() const
{
    std::lock_guard lock(mutex);
    std::vector<TaskConfig> list;
    for (const Config& config : configs)
        list.push_back(TaskConfig{config.taskId, config.name, config.entry});
    return list;
}

void UlvarTaskManager::runTasks(bool continuousMode)
{
    continuous = continuousMode;
    {
        std::lock_guard lock(mutex);
        // Done before the job is posted: a stop left over from earlier does not hit the new run,
        // while one arriving after the posting is kept.
        for (Config& config : configs)
            config.stopRequested = false;
    }
    queue.addTask([this] { runJob(); });
}

void UlvarTaskManager::stopTask(unsigned taskId)
{
    // Held across executor->stopTask(): the job clears the entry's pointer under this mutex before
    // it removes the task, so a pointer seen here still belongs to a task the executor holds. An
    // unknown id changes nothing.
    std::lock_guard lock(mutex);
    for (Config& config : configs) {
        if (config.taskId != taskId)
            continue;
        // Before the queued job has started the task there is nothing to
        // stop yet; the job stops it as soon as it runs.
        if (config.task)
            executor->stopTask(config.task);
        else
            config.stopRequested = true;
    }
}

ulvar::Task* UlvarTaskManager::prepareTask(unsigned taskId, const std::string& name, const std::string& entry)
{
    const std::filesystem::path file = taskFilePath(taskId);
    std::error_code error;
    // With the error_code form, a path that cannot be examined counts as a missing file instead of
    // throwing.
    if (!std::filesystem::exists(file, error))
        return nullptr;
    MotionTask* motionTask = nullptr;
    try {
        motionTask = GetMotionTask(taskId);
    } catch (const std::out_of_range&) {
        // a program without motion task runs without the vendor routines
    }
    ulvar::Task* task = nullptr;
    try {
        // For a taken name "main" and id 3 the second attempt uses "main_3"; if that fails as
        // well, the exception goes to the caller.
        task = executor->addTask(name);
    } catch (const std::logic_error&) {
        // another controller's task runs under this name
        task = executor->addTask(name + "_" + std::to_string(taskId));
    }
    try {
        // From here the executor holds the task. The caller gets no pointer when this throws, so
        // the task has to be removed here.
        task->setBin(file);
        if (!entry.empty())
            task->setEntry(entry);
        executor->setPrintClient(task, &printClient);
        executor->setMaxCallDepth(task, CallDepthLimit);
        if (motionTask) {
            motionTask->initVendorBuiltin(task);
            motionTask->initMotion(vtl::MotionMode::Program);
        }
    } catch (...) {
        executor->removeTask(task);
        throw;
    }
    return task;
}

void UlvarTaskManager::runJob()
{
    std::vector<Config> run;
    {
        // Copied so that the mutex is free during the long start and wait, when stopTask() needs
        // it. The copy's task pointers are the job's own; those in configs serve the stops.
        std::lock_guard lock(mutex);
        run.assign(configs.begin(), configs.end());
    }
    // Error is the starting value, so a task without a file or one that fails to start is still
    // reported by the last loop: for id 2 as "40005", then status 5.
    std::vector<int> statuses(run.size(), StatusError);
    std::vector<bool> started(run.size(), false);

    for (std::size_t i = 0; i < run.size(); ++i) {
        Config& config = run[i];
        try {
            config.task = prepareTask(config.taskId, config.name, config.entry);
            if (!config.task) {
                vtl::AppLogger::inst().warn("controller " + std::to_string(controller.controllerId()) +
                                            ": no task file for task " + std::to_string(config.taskId));
                continue;
            }
            config.task->setSnapshotFile(snapshotPath(config.taskId));
            executor->execute(config.task);
            started[i] = true;
            // Published only now: starting the task resets its status, so a
            // stop before this point is kept as a request and applied here.
            bool stopNow = false;
            {
                std::lock_guard lock(mutex);
                // Looked up by id, as clearTaskConfigs() may have emptied the list since the copy
                // was taken.
                for (Config& entry : configs) {
                    if (entry.taskId == config.taskId) {
                        entry.task = config.task;
                        stopNow = stopNow || entry.stopRequested;
                        entry.stopRequested = false;
                    }
                }
            }
            // Needs no lock: only this job removes the task.
            if (stopNow)
                executor->stopTask(config.task);
        } catch (const std::exception& error) {
            vtl::AppLogger::inst().error("controller " + std::to_string(controller.controllerId()) + ": task " +
                                         config.name + " could not start: " + error.what());
            // Null when prepareTask() threw, as it has then removed the task itself; set when a
            // later step failed.
            if (config.task) {
                std::lock_guard lock(mutex);
                for (Config& entry : configs) {
                    if (entry.taskId == config.taskId)
                        entry.task = nullptr;
                }
                executor->removeTask(config.task);
                config.task = nullptr;
            }
        }
    }

    // Only this controller's tasks: another controller's looping program
    // must not hide how these ended.
    for (std::size_t i = 0; i < run.size(); ++i) {
        // With three tasks and no file for the second, only the first and third are waited for.
        // Waiting in turn takes no longer than the longest program.
        if (started[i])
            executor->waitTask(run[i].task);
    }

    // The programs' bindings and interrupts go before their tasks do.
    controller.signalManager().clear();

    for (std::size_t i = 0; i < run.size(); ++i) {
        Config& config = run[i];
        if (config.task) {
            try {
                // Motion may outlast the program that commanded it, so it is awaited before the
                // end is reported. No motion task means nothing to wait for, and another failure
                // is logged without holding back the report.
                if (MotionTask* motionTask = GetMotionTask(config.taskId))
                    motionTask->waitMotion();
            } catch (const std::out_of_range&) {
            } catch (const std::exception& error) {
                vtl::AppLogger::inst().error(std::string("controller: waiting for motion failed: ") + error.what());
            }
            // Status and error value are read while the task exists; removeTask() below ends that.
            statuses[i] = static_cast<int>(executor->getTaskStatus(config.task));
            if (statuses[i] == StatusError)
                explainError(*config.task, printClient);
            {
                std::lock_guard lock(mutex);
                for (Config& entry : configs) {
                    if (entry.taskId == config.taskId)
                        entry.task = nullptr;
                }
            }
            executor->removeTask(config.task);
            config.task = nullptr;
        }
        const int status = statuses[i];
        if (status == StatusError)
            vtl::broker::SignalBroker::reportEvent("40005", config.name, "", "");
        // Other status values are not announced.
        if (status == StatusFinished || status == StatusError || status == StatusStopped)
            vtl::broker::SignalBroker::taskStatusChanged(config.taskId, status);
    }

    // The next run needs its configurations added anew.
    std::lock_guard lock(mutex);
    configs.clear();
}

} // namespace vtl::controller
