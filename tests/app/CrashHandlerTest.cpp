#include "app/vantrel/CrashHandler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Crash
{
    int status = 0;
    std::string err;
    bool finished = false;
};

// Runs the probe with stderr in a pipe; a probe that has not ended after
// 30 s is killed and counts as hanging.
Crash runProbe(const char* how)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execl(KORVELLE_CRASH_PROBE, KORVELLE_CRASH_PROBE, how, static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(pipeFds[1]);
    Crash crash;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    char buffer[4096];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd fd{pipeFds[0], POLLIN, 0};
        if (::poll(&fd, 1, 200) > 0) {
            const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            crash.err.append(buffer, std::size_t(got));
        }
    }
    ::close(pipeFds[0]);
    // The pipe closes while the child is still on its way out.
    while (!crash.finished && std::chrono::steady_clock::now() < deadline) {
        crash.finished = ::waitpid(child, &crash.status, WNOHANG) == child;
        if (!crash.finished)
            ::usleep(10000);
    }
    if (!crash.finished) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &crash.status, 0);
    }
    return crash;
}

} // namespace

// The report is written without allocating, and the signal then ends the
// program as it would have without the handler.
TEST(CrashHandler, ReportsTheSignalAndAStackThenDiesOfIt)
{
    struct Case
    {
        const char* how;
        int signal;
        const char* name;
    };
    for (const Case& c : {Case{"segv", SIGSEGV, "SIGSEGV"}, Case{"abort", SIGABRT, "SIGABRT"},
                          Case{"overflow", SIGSEGV, "SIGSEGV"}}) {
        const Crash crash = runProbe(c.how);
        ASSERT_TRUE(crash.finished) << c.how << ": the handler hangs\n" << crash.err;
        ASSERT_FALSE(WIFEXITED(crash.status) && WEXITSTATUS(crash.status) == 42)
            << c.how << ": the handler allocates\n" << crash.err;
        ASSERT_TRUE(WIFSIGNALED(crash.status)) << c.how << "\n" << crash.err;
        EXPECT_EQ(WTERMSIG(crash.status), c.signal) << c.how;
        EXPECT_NE(crash.err.find(std::string("Korvelle crashed: ") + c.name), std::string::npos) << crash.err;
        const auto trace = crash.err.find("Stack trace");
        ASSERT_NE(trace, std::string::npos) << crash.err;
        EXPECT_NE(crash.err.find("CrashProbe", trace), std::string::npos) << "frames name their module\n" << crash.err;
        EXPECT_NE(crash.err.find("End of stack trace"), std::string::npos) << crash.err;
    }
}

TEST(CrashHandler, OneAtATimeAndRestoresThePreviousHandler)
{
    struct sigaction before {};
    ::sigaction(SIGSEGV, nullptr, &before);
    {
        const vtl::CrashHandler handler;
        EXPECT_THROW(vtl::CrashHandler(), std::logic_error);
        struct sigaction during {};
        ::sigaction(SIGSEGV, nullptr, &during);
        EXPECT_NE(during.sa_sigaction, before.sa_sigaction);
    }
    struct sigaction after {};
    ::sigaction(SIGSEGV, nullptr, &after);
    EXPECT_EQ(after.sa_sigaction, before.sa_sigaction);
    const vtl::CrashHandler again;
}
