/*
 * Runs small programs that order timers, watched persistent variables and error numbers to raise a
 * trap, then checks what they print; two further tests drive the timer queue directly. The table
 * tests paste a statement list into a program, run it to its end and compare the output. KindTexts
 * instead keeps a task asleep so that its interrupt handlers can be read from C++ meanwhile. The
 * queue tests need no task: a mutex and a condition variable shared with the callback fix the
 * order of events between the threads.
 */
#include "NativeSupport.h"

#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/vmcore/private/ExecuteContext.h"
#include "ulvar/lib/vmcore/private/ExecutorPrivate.h"
#include "ulvar/lib/vmcore/private/TimerQueue.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace ulvar::test {
namespace {

using Interrupts = ProgramTest;

// A trap routine that counts, and the program around it.
std::string counting(const std::string& body)
{
    // The body lands right behind a declaration in main, so it may open with declarations of its
    // own, as the error case does with NUM x, and may close with a CATCH part. Only the trap
    // changes count, so its value is the number of traps that ran.
    return "RECORD pt { NUM x; NUM y; }\n"
           "NUM ino; NUM other; NUM count; PERS NUM p := 1; PERS pt q; VOID tr() count++; END\n"
           "VOID main() NUM before; " +
           body + " END\n";
}

TEST_F(Interrupts, TimersRaiseTheirTrap)
{
    const struct {
        const char* name;
        const char* body;
        const char* output;
    } cases[] = {
        // a single timer fires once, however long the task waits afterwards
        {"single", "IConnect(ino, tr); ITimer(0.001, ino, SINGLEMODE::SINGLE); WaitUntil(count > 0, 0.001, 0);"
                   "WaitTime(0.05); Print(\"{}\", count);",
         "1"},
        // a repeating timer keeps raising; IDelete stops it and later ticks never arrive
        {"repeating", "IConnect(ino, tr); ITimer(0, ino, SINGLEMODE::REPEAT); WaitUntil(count >= 5, 0.001, 0);"
                      "IDelete(ino); before := count; WaitTime(0.05); Print(\"{}\", count == before);",
         "true"},
        // ticks while sleeping are lost; after IWatch they count again (a tick may land before
        // ISleep on a busy machine, so only what arrives after it is counted)
        {"sleep", "IConnect(ino, tr); ITimer(0.0002, ino, SINGLEMODE::REPEAT); ISleep(ino); other := count;"
                  "WaitTime(0.05); Print(\"{} \", count == other); IWatch(ino); WaitUntil(count > other, 0.001, 0);"
                  "IDelete(ino); Print(\"watched\");",
         "true watched"},
        // while disabled raises stay queued; IEnable delivers them
        {"disabled", "IConnect(ino, tr); IDisable(); IDisable(); ITimer(0.001, ino, SINGLEMODE::SINGLE); WaitTime(0.05);"
                     "Print(\"{} \", count); IEnable(); WaitUntil(count > 0, 0.001, 0); Print(\"{}\", count);",
         "0 1"},
        // a raise still queued when its request goes is dropped, not an error
        {"pending", "IConnect(ino, tr); IDisable(); ITimer(0.001, ino, SINGLEMODE::REPEAT);"
                    "WaitTime(0.05); IDelete(ino); IEnable(); WaitTime(0.01);"
                    "Print(\"{}\", count);",
         "0"},
        // two timers on two variables both run
        {"two", "IConnect(ino, tr); IConnect(other, tr); ITimer(0.001, ino, SINGLEMODE::SINGLE);"
                "ITimer(0.001, other, SINGLEMODE::SINGLE); WaitUntil(count >= 2, 0.001, 0); Print(\"{}\", count);",
         "2"},
        // a store into a watched persistent variable raises; a single watch only once
        {"pers", "IConnect(ino, tr); IPers(p, ino, SINGLEMODE::REPEAT); p := 2; p := 3; before := count;"
                 "IDelete(ino); IConnect(ino, tr); IPers(p, ino, SINGLEMODE::SINGLE); p := 4; p := 5;"
                 "Print(\"{} {}\", before, count);",
         "2 3"},
        // a store into a component of a watched persistent record raises too
        {"record", "IConnect(ino, tr); IPers(q, ino, SINGLEMODE::REPEAT); q.y := 2; Print(\"{}\", count);", "1"},
        // setting the error number raises the request of that number
        {"error", "NUM x; IConnect(ino, tr); IError(err_argvalerr, ino, SINGLEMODE::REPEAT);"
                  "x := ACOS(2); Print(\"no error\"); CATCH WaitUntil(count > 0, 0.001, 0);"
                  "Print(\"caught {}\", count); Exit(); ENDCATCH",
         "caught 1"},
    };
    for (const auto& c : cases) {
        // Status and output are checked apart: a program that prints the right text and then fails
        // is still caught.
        Run r = run(counting(c.body));
        EXPECT_EQ(r.status, Finished) << c.name << r.errors;
        EXPECT_EQ(r.output, c.output) << c.name;
    }
}

// A repeating timer's trap runs between the calls and returns of a
// recursion, which goes on with its results intact.
TEST_F(Interrupts, TrapsBetweenCallsOfARecursion)
{
    // The loop repeats fib(15), which is 610, until three traps have run, however fast the machine
    // is. More than three may have arrived by the time the timer is deleted, so the program prints
    // the comparison and not the count.
    Run r = run("NUM ino; NUM count; NUM r; VOID tr() count++; END\n"
                "NUM fib(NUM n) IF (n < 2) RETURN n; ENDIF RETURN fib(n - 1) + fib(n - 2); END\n"
                "VOID main() IConnect(ino, tr); ITimer(0, ino, SINGLEMODE::REPEAT); "
                "WHILE (count < 3) r := fib(15); ENDWHILE IDelete(ino); Print(\"{} {}\", r, count >= 3); END\n");
    EXPECT_EQ(r.status, Finished) << r.errors;
    EXPECT_EQ(r.output, "610 true");
}

TEST_F(Interrupts, RoutineErrors)
{
    const struct {
        // One or two statements without the last semicolon, which the loop adds. In a pair the
        // second is meant to fail: KindTexts also orders on variables that were never connected
        // and still reaches its print.
        const char* statement;
        // The name of an error constant, pasted into the program and compared with errno there.
        const char* error;
    } cases[] = {
        {"ITimer(1, ino, SINGLEMODE::REPEAT); ITimer(1, ino, SINGLEMODE::REPEAT)", "err_unkino"},
        {"IConnect(ino, tr); IConnect(ino, tr)", "err_alrdycnt"},
        {"ISleep(ino)", "err_unkino"},
        {"IWatch(ino)", "err_unkino"},
        // an absurd period is a long one, not an overflow; the request still counts
        {"ITimer(1e300, ino, SINGLEMODE::REPEAT); ITimer(1, ino, SINGLEMODE::SINGLE)", "err_unkino"},
        {"IPers(p, ino, SINGLEMODE::REPEAT); IPers(p, other, SINGLEMODE::REPEAT)", "err_unkino"},
        {"IError(42, ino, SINGLEMODE::REPEAT); IError(42.7, other, SINGLEMODE::SINGLE)", "err_unkino"},
    };
    for (const auto& c : cases) {
        // A statement that raises nothing prints "no error", and a wrong error prints "false", so
        // "true" alone proves the expected one. In the last case 42.7 has to collide with 42: the
        // fraction does not make it another error number.
        Run r = run(counting(std::string(c.statement) + "; Print(\"no error\"); CATCH Print(\"{}\", errno == " +
                             c.error + "); ENDCATCH"));
        EXPECT_EQ(r.output, "true") << c.statement << r.errors;
    }
}

TEST_F(Interrupts, DeleteRenumbersTheConnections)
{
    // The three connections hold 1, 2 and 3. Deleting b sets it to 0 and moves a later number
    // down, which leaves 1 and 2: sum 3, product 2. The sum and product together pin the pair
    // without saying which variable holds which. Deleting d, which was never connected, changes
    // nothing and raises no error.
    Run r = run("NUM a; NUM b; NUM c; NUM d; VOID tr() END\n"
                "VOID main() IConnect(a, tr); IConnect(b, tr); IConnect(c, tr); IDelete(b);\n"
                "Print(\"{} {} {} \", a + c, a * c, b); IDelete(d); Print(\"{}\", a + c); END\n");
    EXPECT_EQ(r.status, Finished) << r.errors;
    EXPECT_EQ(r.output, "3 2 0 3");
}

TEST_F(Interrupts, WaitTimeRunsTimerTraps)
{
    // The timer is due after a hundredth of the wait, so "trap" between the other two words shows
    // that the trap ran inside WaitTime and that the wait then went on to its end.
    Run r = run("NUM ino; VOID tr() Print(\"trap \"); END\n"
                "VOID main() IConnect(ino, tr); ITimer(0.01, ino, SINGLEMODE::SINGLE); Print(\"waiting \");\n"
                "WaitTime(1); Print(\"done\"); END\n");
    EXPECT_EQ(r.status, Finished) << r.errors;
    EXPECT_EQ(r.output, "waiting trap done");
}

TEST_F(Interrupts, ManyTimersComeAndGo)
{
    // Most rounds delete the timer right after ordering it; rounds 0, 100 and so on up to 900 wait
    // two milliseconds first, so that the one millisecond timer can fire before it goes. The 60
    // second timer is left armed on purpose when main ends.
    Run r = run("NUM ino; NUM count; VOID tr() count++; END\n"
                "VOID main() NUM i := 0; IConnect(ino, tr);\n"
                "WHILE (i < 1000) ITimer(0.001, ino, SINGLEMODE::REPEAT); IF (FMOD(i, 100) == 0) WaitTime(0.002); ENDIF\n"
                "IDelete(ino); IConnect(ino, tr); i++; ENDWHILE\n"
                "ITimer(60, ino, SINGLEMODE::REPEAT); Print(\"ok\"); END\n");
    EXPECT_EQ(r.status, Finished) << r.errors;
    EXPECT_EQ(r.output, "ok");
    // the last timer went with its task
    EXPECT_EQ(Executor::inst()->d()->timers.size(), 0u);
}

// An output client that lets the test thread sleep until a running task has printed a given text.
class SignallingClient : public OutputClient {
public:
    void print(std::string_view text) override
    {
        // The text is stored before the lock is taken and the waiter woken. A waiter therefore
        // either finds it in its check or is already waiting when the notification comes.
        OutputClient::print(text);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_condition.notify_all();
    }
    bool waitFor(const std::string& text)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The condition is tested before the first sleep, so text printed earlier returns at once.
        // After 20 seconds without it the result is false, and a stuck task fails the test instead
        // of hanging it.
        return m_condition.wait_for(lock, std::chrono::seconds(20),
                                    [&] { return output().find(text) != std::string::npos; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
};

TEST_F(Interrupts, KindTexts)
{
    SignallingClient out;
    // "ready" is printed after the three orders, so once it is seen the handlers exist. The long
    // wait then keeps the task and its context alive while they are read.
    Task* task = start("k",
                       "NUM t; NUM e; NUM w; PERS NUM watched := 1;\n"
                       "VOID main() ITimer(0.5, t, SINGLEMODE::REPEAT); IError(42, e, SINGLEMODE::REPEAT); IPers(watched, w, SINGLEMODE::SINGLE);\n"
                       "Print(\"ready\"); WaitTime(600); END\n",
                       out);
    ASSERT_TRUE(out.waitFor("ready")) << out.errors();
    ExecuteContext* ctx = contextOf(task);
    auto text = [&](const char* name) {
        auto* var = static_cast<double*>(task->getVar(name)->value()->ptr());
        // Handlers are found by the address of the interrupt variable's number, not by its name or
        // value.
        InterruptHandler* handler = ctx->findInterruptHandler(var);
        return std::string(ctx->kindEntry(handler->kind)->toText(handler));
    };
    EXPECT_EQ(text("t"), "0.500000");
    EXPECT_EQ(text("e"), "42");
    EXPECT_EQ(text("w"), "watched");
    // a restored number and a restored timer
    auto* e = static_cast<double*>(task->getVar("e")->value()->ptr());
    InterruptHandler* error = ctx->findInterruptHandler(e);
    // Text that merely starts with a digit is refused; the whole of it has to be a number. The
    // accepted "-7" then replaces the 42 in the same handler.
    EXPECT_FALSE(ctx->kindEntry(9)->fromText(error, "4x2"));
    ASSERT_TRUE(ctx->kindEntry(9)->fromText(error, "-7"));
    EXPECT_EQ(text("e"), "-7");
    // Stopping comes first, since main would otherwise sleep on. The program never deletes its
    // repeating timer, so the empty queue below shows that it went with the task.
    Executor::inst()->stopTask(task);
    Executor::inst()->waitTasks();
    Executor::inst()->removeTask(task);
    EXPECT_EQ(Executor::inst()->d()->timers.size(), 0u);
}

TEST(TimerQueue, CancelWaitsForARunningCallback)
{
    TimerQueue queue;
    std::mutex mutex;
    std::condition_variable condition;
    bool entered = false;
    bool release = false;
    std::atomic<bool> done{false};
    const std::uint64_t id = queue.add(std::chrono::milliseconds(1), std::chrono::milliseconds(1), [&] {
        std::unique_lock<std::mutex> lock(mutex);
        entered = true;
        condition.notify_all();
        // Holds the callback inside its first call until the test sets release. done is set last,
        // so it tells whether the callback got to its end.
        condition.wait(lock, [&] { return release; });
        done = true;
    });
    ASSERT_NE(id, 0u);
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Cancelling before the callback has begun would prove nothing, so the test goes on only
        // once it is known to be running.
        condition.wait(lock, [&] { return entered; });
    }
    bool doneAtReturn = false;
    // cancel() is expected to block until the callback ends, and the callback ends only after this
    // thread sets release. Calling it here directly would deadlock.
    std::thread canceller([&] {
        queue.cancel(id);
        doneAtReturn = done.load();
    });
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    condition.notify_all();
    // The join also makes the plain bool readable here without a lock.
    canceller.join();
    EXPECT_TRUE(doneAtReturn);
    EXPECT_EQ(queue.size(), 0u);
}

TEST(TimerQueue, CallbackMayCancelItself)
{
    TimerQueue queue;
    std::mutex mutex;
    std::condition_variable condition;
    int calls = 0;
    std::uint64_t id = 0;
    // Held across add(), because the callback reads id by reference. It blocks on the mutex until
    // the wait below releases it, and by then id has been assigned.
    std::unique_lock<std::mutex> lock(mutex);
    id = queue.add(std::chrono::milliseconds(1), std::chrono::milliseconds(1), [&] {
        std::lock_guard<std::mutex> inner(mutex);
        // Here cancel() runs on the callback's own thread and must return at once; waiting for the
        // running call, as in the test above, would mean waiting for itself.
        queue.cancel(id);
        ++calls;
        condition.notify_all();
    });
    condition.wait(lock, [&] { return calls > 0; });
    lock.unlock();
    EXPECT_EQ(queue.size(), 0u);
    // a single timer disarms once it has fired; exceptions stay in the thread
    std::atomic<int> single{0};
    lock.lock();
    // An empty period makes the timer fire once.
    queue.add(std::chrono::milliseconds(1), {}, [&] {
        std::lock_guard<std::mutex> inner(mutex);
        ++single;
        condition.notify_all();
        // Thrown after the notification, so the waiter is released either way. If the queue let it
        // leave its thread, the whole test process would end.
        throw std::runtime_error("callback failure");
    });
    condition.wait(lock, [&] { return single > 0; });
    lock.unlock();
    EXPECT_EQ(single.load(), 1);
}

} // namespace
} // namespace ulvar::test
