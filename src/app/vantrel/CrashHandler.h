#pragma once

#include <csignal>
#include <iterator>
#include <memory>

namespace vtl {

// Prints the fatal signal and a stack trace to stderr when the program
// crashes (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT), then lets the signal
// end the program as it would have (a core dump where the system keeps one).
//
// The handler runs on a stack of its own (a stack overflow still reports) and
// calls only what is safe in a signal handler: a crash inside malloc or with
// a lock held must not hang in the report. The stack is written as module
// and offset per frame; the trace is unwound by the C library, which is
// loaded when the handler is installed, not when it is needed.
//
// The own stack is the installing thread's (the main thread's); other threads
// report on their own stacks. One handler at a time; destroying it restores
// what was installed before.
class CrashHandler
{
public:
    CrashHandler();
    ~CrashHandler();

    CrashHandler(const CrashHandler&) = delete;
    CrashHandler& operator=(const CrashHandler&) = delete;

    static constexpr int Signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

private:
    struct sigaction previous[std::size(Signals)] {};
    stack_t previousStack{};
    std::unique_ptr<char[]> stack;
    bool installed = false;
};

} // namespace vtl
