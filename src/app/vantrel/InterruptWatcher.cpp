#include "app/vantrel/InterruptWatcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vtl {

namespace {

int wakeFds[2] = {-1, -1};

void onInterrupt(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    // Non-blocking: a full pipe already holds a pending wake-up.
    [[maybe_unused]] ssize_t written = ::write(wakeFds[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

bool InterruptWatcher::install()
{
    if (wakeFds[0] >= 0)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, wakeFds) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = &onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // SIGTERM (a session ending, `kill`) ends the program as SIGINT does, so
    // that the shut-down still autosaves unsaved changes.
    return ::sigaction(SIGINT, &action, nullptr) == 0 && ::sigaction(SIGTERM, &action, nullptr) == 0;
}

void InterruptWatcher::attach()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (wakeFds[0] < 0 || !application)
        return;
    auto* notifier = new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, application);
    QObject::connect(notifier, &QSocketNotifier::activated, application, [] {
        char buffer[64];
        while (::read(wakeFds[0], buffer, sizeof buffer) > 0) {
        }
        QCoreApplication::exit(0);
    });
}

} // namespace vtl
