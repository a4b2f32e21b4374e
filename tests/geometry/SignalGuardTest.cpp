#include "geometry/SignalGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <thread>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVELLE_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KORVELLE_LEAK_CHECKED 1
#endif
#if defined(KORVELLE_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using vtl::geometry::detail::SignalFault;
using vtl::geometry::detail::signalGuarded;

volatile int* volatile nowhere = nullptr;
volatile int zero = 0;
volatile int seven = 7;

// The faults below are meant to reach the guard: the sanitizers would report
// them first and end the program, so these functions are left unchecked.
#define KORVELLE_UNCHECKED __attribute__((no_sanitize("address", "undefined")))

KORVELLE_UNCHECKED void writeNowhere()
{
    *nowhere = 1;
}

KORVELLE_UNCHECKED void divideByZero()
{
    zero = seven / zero;
}

// Deep enough to overflow any thread's stack; the buffer keeps each frame
// real.
int recurse(int depth)
{
    volatile char frame[512];
    frame[0] = char(depth);
    return depth == 0 ? frame[0] : recurse(depth - 1) + frame[0];
}

void runOn(bool ownThread, const std::function<void()>& body)
{
    if (!ownThread) {
        body();
        return;
    }
    std::thread worker(body);
    worker.join();
}

// A fault inside the call ends it and is reported, on the calling thread or a
// worker; the thread goes on and the next guarded call is clean.
TEST(SignalGuard, FaultsInsideTheCallAreReturnedAndTheThreadGoesOn)
{
    struct Case
    {
        const char* name;
        std::function<void()> fault;
        int signal;
    };
    const Case cases[] = {
        {"null write", writeNowhere, SIGSEGV},
        {"integer division by zero", divideByZero, SIGFPE},
        {"stack overflow", [] { zero = recurse(1 << 30); }, SIGSEGV},
    };
    for (const bool ownThread : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (ownThread ? " on a worker" : " on this thread"));
            runOn(ownThread, [&] {
                bool after = false;
                const SignalFault fault = signalGuarded([&] {
                    c.fault();
                    after = true;
                });
                EXPECT_EQ(fault.count, 1u);
                EXPECT_EQ(fault.signal, c.signal);
                EXPECT_FALSE(after);
                EXPECT_FALSE(signalGuarded([] {}));
                // The same fault again: the signal was not left blocked.
                EXPECT_EQ(signalGuarded(c.fault).count, 1u);
            });
        }
    }
    EXPECT_EQ(signalGuarded(writeNowhere).describe(), "invalid memory access (SIGSEGV) at 0x0");
    // Without a fault, exceptions are the call's own.
    EXPECT_THROW(signalGuarded([] { throw std::invalid_argument("x"); }), std::invalid_argument);
}

// Stands in for the program's crash report: runs once, with the default
// action put back, then ends the process with the signal.
void earlierHandler(int signal)
{
    const char text[] = "earlier handler ran\n";
    (void)!::write(STDERR_FILENO, text, sizeof text - 1);
    ::raise(signal);
}

void installEarlierHandler()
{
    struct sigaction action {};
    action.sa_handler = &earlierHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigaction(SIGSEGV, &action, nullptr);
}

// The guard covers only the threads inside a guarded call: every other fault
// still reaches the handler that was there before it.
TEST(SignalGuardDeathTest, OtherFaultsReachTheEarlierHandler)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            installEarlierHandler();
            (void)signalGuarded(writeNowhere);
            writeNowhere();
        },
        ::testing::KilledBySignal(SIGSEGV), "earlier handler ran");
    // A worker faults while this thread is inside a guarded call.
    EXPECT_EXIT(
        {
            installEarlierHandler();
            (void)signalGuarded([] {
                std::thread worker(writeNowhere);
                worker.join();
            });
        },
        ::testing::KilledBySignal(SIGSEGV), "earlier handler ran");
    // A SIGSEGV sent to a guarded thread is not a fault of its call.
    EXPECT_EXIT(
        {
            installEarlierHandler();
            (void)signalGuarded([] { ::raise(SIGSEGV); });
        },
        ::testing::KilledBySignal(SIGSEGV), "earlier handler ran");
}

// The leak check forgives the memory a fault made a guarded call lose, and
// only that: a block lost by a call that ends as it should is still reported.
// Each case runs in a process of its own, whose exit code says whether the
// check found a leak.
TEST(SignalGuardLeakDeathTest, OnlyWhatAFaultedCallLostIsKeptOutOfTheLeakReport)
{
#if defined(KORVELLE_LEAK_CHECKED)
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // On a worker, whose stack is gone when the check runs: no stale copy of
    // the pointer keeps the block reachable.
    const auto onAWorker = [](bool fault) {
        std::thread worker([fault] {
            (void)signalGuarded([fault] {
                char* lost = new char[4321];
                lost[0] = 1;
                asm volatile("" : : "r"(lost) : "memory");
                if (fault)
                    writeNowhere();
            });
        });
        worker.join();
        std::_Exit(__lsan_do_recoverable_leak_check());
    };
    EXPECT_EXIT(onAWorker(true), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(onAWorker(false), ::testing::ExitedWithCode(1), "Direct leak of 4321 byte");
#else
    GTEST_SKIP() << "the leak check is part of the sanitizer build only";
#endif
}

} // namespace
