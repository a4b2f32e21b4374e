// Runs one compiled Ulvar task to its end on the process-wide executor, with
// the task's output on standard output:  ulvar_run task.ubin
// The run time (link and run, without process start) goes to standard error.
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/vmcore/Executor.h"
#include "ulvar/lib/vmcore/PrintClient.h"
#include "ulvar/lib/vmcore/TaskStatus.h"

#include <chrono>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ulvar_run task.ubin\n");
        return 2;
    }
    try {
        ulvar::Executor* executor = ulvar::Executor::inst();
        ulvar::Task* task = executor->addTask("main");
        task->setBin(argv[1]);
        ulvar::StdoutPrintClient client;
        executor->setPrintClient(task, &client);
        const auto start = std::chrono::steady_clock::now();
        executor->execute(task);
        executor->waitTasks();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        const int status = executor->getTaskStatus(task);
        std::fprintf(stderr, "ulvar_run: %.3f s\n", elapsed.count());
        return status == ulvar::Finished ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ulvar_run: %s\n", error.what());
        return 1;
    }
}
