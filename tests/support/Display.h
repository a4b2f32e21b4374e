#pragma once
// Test programs that draw use the X display when there is one and run
// offscreen otherwise.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <vector>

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
} // namespace detail

// Call before the Qt application object is made.
inline void UseDisplayOrOffscreen(int argc, char** argv)
{
    const bool display = !qgetenv("DISPLAY").isEmpty();
    qputenv("QT_QPA_PLATFORM", display ? "xcb" : "offscreen");
    if (!display)
        return;
    detail::gArguments.assign(argv, argv + argc);
    detail::gArguments.push_back(nullptr);
    detail::gPreviousHandler = qInstallMessageHandler(detail::RestartWhenTheDisplayRefused);
}

} // namespace testsupport
