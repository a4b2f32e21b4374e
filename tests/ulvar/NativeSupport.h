/*
 * Captures what a task prints and runs source text as a whole program. ProgramTest::start compiles
 * the source, adds a task, attaches the client and begins execution; run adds the wait, copies the
 * results and removes the task. The executor may print while a test reads, so OutputClient takes
 * its mutex for every access to the two texts.
 */
#pragma once

#include "ExecutorSupport.h"

#include "ulvar/lib/vmcore/Executor.h"
#include "ulvar/lib/vmcore/PrintClient.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace ulvar::test {

// Collects what a task prints, program output and diagnostics apart.
class OutputClient : public PrintClient {
public:
    void print(const char* format, ...) override
    {
        va_list args;
        va_start(args, format);
        add(m_output, format, args);
        va_end(args);
    }
    void print(std::string_view text) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_output += text;
    }
    void printError(const char* format, ...) override
    {
        va_list args;
        va_start(args, format);
        add(m_errors, format, args);
        va_end(args);
    }
    void printError(std::string_view text) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_errors += text;
    }
    void flush() override {}

    std::string output() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_output;
    }
    std::string errors() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_errors;
    }

private:
    // Formats into a local buffer before taking the lock, so the lock covers just the append.
    // vsnprintf stops at 1023 characters plus the terminator, so longer formatted text is cut; the
    // string_view overloads append text of any length.
    void add(std::string& to, const char* format, va_list args)
    {
        char buffer[1024];
        std::vsnprintf(buffer, sizeof buffer, format, args);
        std::lock_guard<std::mutex> lock(m_mutex);
        to += buffer;
    }

    // Mutable because the const readers have to lock it as well.
    mutable std::mutex m_mutex;
    std::string m_output;
    std::string m_errors;
};

// Runs whole programs on the process-wide executor.
class ProgramTest : public ExecutorTest {
protected:
    struct Run {
        TaskStatus status;
        std::string output;
        std::string errors;
    };

    // Returns while the task may still be running. The caller keeps out alive until the task has
    // finished, waits for it and removes it.
    Task* start(const std::string& name, const std::string& source, OutputClient& out,
                const std::vector<std::filesystem::path>& libDirs = {})
    {
        const std::filesystem::path bin = dir.path / (name + ".ubin");
        compileTask(dir.path / name, source, bin);
        Task* task = Executor::inst()->addTask(name);
        for (const auto& lib : libDirs)
            task->addLibDir(lib);
        task->setBin(bin);
        Executor::inst()->setPrintClient(task, &out);
        Executor::inst()->execute(task);
        return task;
    }

    Run run(const std::string& source)
    {
        OutputClient out;
        // The counter gives each run in a test its own task name, source folder and binary: t1, t2
        // and so on.
        Task* task = start("t" + std::to_string(++m_count), source, out);
        Executor::inst()->waitTasks();
        // The results are copied before removeTask, while the task can still be asked for its
        // status.
        Run result{Executor::inst()->getTaskStatus(task), out.output(), out.errors()};
        Executor::inst()->removeTask(task);
        return result;
    }

private:
    int m_count = 0;
};

} // namespace ulvar::test
