#pragma once

#include "CompiledFileSupport.h"

#include "ulvar/lib/frontend/Compiler.h"
#include "ulvar/lib/vmcore/Executor.h"
#include "ulvar/lib/vmcore/PrintClient.h"
#include "ulvar/lib/vmcore/private/ExecuteContext.h"
#include "ulvar/lib/vmcore/private/ExecutorPrivate.h"
#include "ulvar/lib/vmcore/private/OpRunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ulvar::test {

// Keeps every diagnostic a task prints; tasks print from their own threads.
class RecordingPrintClient : public PrintClient {
public:
    void print(const char* format, ...) override
    {
        va_list args;
        va_start(args, format);
        add(output, format, args);
        va_end(args);
    }
    void print(std::string_view text) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        output.emplace_back(text);
    }
    void printError(const char* format, ...) override
    {
        va_list args;
        va_start(args, format);
        add(errors, format, args);
        va_end(args);
    }
    void printError(std::string_view text) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        errors.emplace_back(text);
    }
    void flush() override {}

    std::vector<std::string> errorTexts() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return errors;
    }

private:
    void add(std::vector<std::string>& to, const char* format, va_list args)
    {
        char buffer[1024];
        std::vsnprintf(buffer, sizeof buffer, format, args);
        std::lock_guard<std::mutex> lock(mutex);
        to.emplace_back(buffer);
    }

    mutable std::mutex mutex;
    std::vector<std::string> output;
    std::vector<std::string> errors;
};

// Set once, awaited by the test thread (no sleeping).
class Latch {
public:
    void set()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set = true;
        m_condition.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait(lock, [&] { return m_set; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_set = false;
};

// A runner made of a function: what a test needs of one opcode.
class LambdaRunner : public OpRunner {
public:
    using Body = std::function<void(ExecuteContext&, Frame&, std::uint32_t)>;
    explicit LambdaRunner(Body body) : m_body(std::move(body)) {}
    void execute(ExecuteContext& context, Frame& frame, std::uint32_t insn) override
    {
        m_body(context, frame, insn);
    }

private:
    Body m_body;
};

// Stand-ins for the return and jump instructions: enough to run an entry
// routine to its end or to idle in a jump to itself.
inline void installStandInRunners(ExecuteContext* context, Latch* idle = nullptr)
{
    context->setRunner(OpcodeReturn, std::make_unique<LambdaRunner>(
                                         [](ExecuteContext& c, Frame&, std::uint32_t) { c.popFrame(); }));
    context->setRunner(OpcodeJmp, std::make_unique<LambdaRunner>(
                                      [idle](ExecuteContext& c, Frame& f, std::uint32_t insn) {
                                          if (insn == ExecuteContext::IdleInsn) {
                                              if (idle)
                                                  idle->set();
                                              c.waitForNotify();
                                          }
                                          const std::int32_t offset = JumpDisplacement((insn >> 8) & 0xFFFFF);
                                          c.jumpTo(f, static_cast<unsigned>(std::int64_t(f.pc) + offset));
                                      }));
}

// Compiles one module of source into a compiled task file.
inline void compileTask(const std::filesystem::path& folder, const std::string& source,
                        const std::filesystem::path& output)
{
    std::filesystem::create_directories(folder / "m");
    std::ofstream(folder / "m" / "main.u") << source;
    Compiler compiler;
    compiler.addInput(folder / "m", true);
    compiler.setOutput(output);
    ASSERT_EQ(compiler.execute(), 0) << source;
}

inline ExecuteContext* contextOf(Task* task) { return Executor::inst()->d()->findContext(task); }

// Whether poke wakes a thread that waits on the context: the thread waits up
// to 20 s and is poked until its wait returns, so a poke that wakes nobody
// leaves it waiting the whole time (and the answer is false).
inline bool pokeEndsWait(ExecuteContext* context, const std::function<void()>& poke)
{
    constexpr std::chrono::seconds limit(20);
    std::atomic<bool> done{false};
    const auto start = std::chrono::steady_clock::now();
    std::thread waiter([&] {
        context->timedWait(std::chrono::nanoseconds(limit).count());
        done = true;
    });
    while (!done) {
        poke();
        std::this_thread::yield();
    }
    waiter.join();
    return std::chrono::steady_clock::now() - start < limit;
}

// Every test leaves the process-wide executor empty.
class ExecutorTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Executor::inst()->stopTasks();
        Executor::inst()->waitTasks();
        Executor::inst()->clearTasks();
    }

    // a task of that name with the recording client
    Task* addTask(const std::string& name, const std::filesystem::path& bin = {})
    {
        Task* task = Executor::inst()->addTask(name);
        if (!bin.empty())
            task->setBin(bin);
        Executor::inst()->setPrintClient(task, &client);
        return task;
    }

    TempDir dir;
    RecordingPrintClient client;
};

} // namespace ulvar::test
