#pragma once
// Test programs that draw use the X display when there is one and run
// offscreen otherwise.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace detail {
inline std::vector<char*> gArguments;
inline QtMessageHandler gPreviousHandler = nullptr;

// The X server here now and then resets a connection made just after
// another client's went away, and Qt then ends the program before any test
// ran. Such a start is simply made again, a few times at most.
inline void RestartWhenTheDisplayRefused(QtMsgType type, const QMessageLogContext& context,
                                         const QString& message)
{
    if (type == QtFatalMsg && message.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
        const int tries = qEnvironmentVariableIntValue("KORVELLE_TEST_DISPLAY_TRIES");
        if (tries < 5) {
            std::fprintf(stderr, "The display refused the connection; starting again\n");
            qputenv("KORVELLE_TEST_DISPLAY_TRIES", QByteArray::number(tries + 1));
            usleep(100000u * static_cast<unsigned>(tries + 1));
            execv("/proc/self/exe", gArguments.data());
        }
    }
    if (gPreviousHandler)
        gPreviousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}
inline pid_t gOwnServer = 0;

inline void StopOwnDisplay()
{
    if (gOwnServer > 0) {
        kill(gOwnServer, SIGTERM);
        waitpid(gOwnServer, nullptr, 0);
    }
}

// Starting an X server costs each program half a second, so a test run may
// start them once: KORVELLE_TEST_DISPLAY_POOL names a folder with one file
// per such server, named by its display number, and a program takes the
// first whose file no other program holds locked. The lock is kept open
// across a restart and ends with the program (also when it is killed), so a
// server serves one program at a time, as one of its own would.
inline bool TakeDisplayFromPool()
{
    const QByteArray pool = qgetenv("KORVELLE_TEST_DISPLAY_POOL");
    if (pool.isEmpty())
        return false;
    DIR* folder = opendir(pool.constData());
    if (!folder)
        return false;
    bool taken = false;
    while (const dirent* entry = readdir(folder)) {
        const std::string number = entry->d_name;
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A server that is gone has left its socket behind it no longer.
        struct stat socket{};
        if (stat(("/tmp/.X11-unix/X" + number).c_str(), &socket) != 0)
            continue;
        const int lock = open((pool.toStdString() + '/' + number).c_str(), O_RDONLY);
        if (lock < 0)
            continue;
        if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
            close(lock);
            continue;
        }
        qputenv("DISPLAY", QByteArray(":") + QByteArray::fromStdString(number));
        qputenv("KORVELLE_TEST_OWN_DISPLAY_PID", "0");
        qputenv("KORVELLE_TEST_OWN_DISPLAY_OWNER", QByteArray::number(static_cast<qint64>(getpid())));
        taken = true;
        break;
    }
    closedir(folder);
    return taken;
}

// Windows of test programs running side by side on one X server take the
// activation from each other, and key presses then go astray: asked for by
// KORVELLE_TEST_OWN_DISPLAY, each program gets an X server of its own (from
// the pool above when there is one free), which ends with it (also when it
// is killed). A program started again keeps it.
inline void UseOwnDisplay()
{
    if (qEnvironmentVariableIsEmpty("KORVELLE_TEST_OWN_DISPLAY"))
        return;
    // Started again, this program still owns its server; a program it
    // started shares it and leaves it alone.
    if (const QByteArray owner = qgetenv("KORVELLE_TEST_OWN_DISPLAY_OWNER"); !owner.isEmpty()) {
        if (owner.toLongLong() == getpid()) {
            gOwnServer = qEnvironmentVariableIntValue("KORVELLE_TEST_OWN_DISPLAY_PID");
            std::atexit(StopOwnDisplay);
        }
        return;
    }
    if (TakeDisplayFromPool())
        return;
    int fds[2];
    if (pipe(fds) != 0)
        return;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        close(fds[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty()) {
        std::fprintf(stderr, "No X server of its own for this test program; the shared one is used\n");
        return;
    }
    gOwnServer = pid;
    std::atexit(StopOwnDisplay);
    qputenv("DISPLAY", QByteArray(":") + QByteArray::fromStdString(number));
    qputenv("KORVELLE_TEST_OWN_DISPLAY_PID", QByteArray::number(pid));
    qputenv("KORVELLE_TEST_OWN_DISPLAY_OWNER", QByteArray::number(static_cast<qint64>(getpid())));
}
} // namespace detail

// What a Quick Test program returns when it ran offscreen and skipped tests
// that need a window system (hover, grabs, pop-up highlights): ctest counts
// it as skipped (the programs' SKIP_RETURN_CODE), as it counts the window
// tests of the GoogleTest programs that skip without a display. A failure
// keeps its own exit code.
inline constexpr int SkippedForDisplayExitCode = 77;

// Said when a test is skipped for want of a display, on standard error too:
// a Quick Test program run -silent does not print its skips.
inline const char* const NeedsDisplayReason = "drawing needs a display";

// Whether this program draws offscreen, that is without a display.
inline bool DrawsOffscreen()
{
    return qgetenv("QT_QPA_PLATFORM") == "offscreen";
}

// A Quick Test program's exit code: `result`, or SkippedForDisplayExitCode
// when every test that ran passed and some were skipped for want of a display.
inline int QuickTestExitCode(int result, bool skippedForDisplay)
{
    if (result != 0 || !skippedForDisplay)
        return result;
    std::fprintf(stderr, "Some tests were skipped: %s\n", NeedsDisplayReason);
    return SkippedForDisplayExitCode;
}

// Call before the Qt application object is made.
inline void UseDisplayOrOffscreen(int argc, char** argv)
{
    if (!qgetenv("DISPLAY").isEmpty())
        detail::UseOwnDisplay();
    const bool display = !qgetenv("DISPLAY").isEmpty();
    qputenv("QT_QPA_PLATFORM", display ? "xcb" : "offscreen");
    if (!display)
        return;
    detail::gArguments.assign(argv, argv + argc);
    detail::gArguments.push_back(nullptr);
    detail::gPreviousHandler = qInstallMessageHandler(detail::RestartWhenTheDisplayRefused);
}

} // namespace testsupport
