#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>

#include "common/StartupStamp.h"

#include <chrono>
#include <cstdio>

namespace vtl::startup {

// For the start-up benchmark: once installed, the first frame any Qt Quick
// window shows prints "first-frame <nanoseconds since the epoch>" and quits
// the application. The wall clock, so a script can set it beside the moment
// it started the process.
class FirstFrameExit : public QObject
{
public:
    explicit FirstFrameExit(QCoreApplication* application) : QObject(application)
    {
        application->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QQuickWindow*>(watched);
        if (window && event->type() == QEvent::Expose && !window->property("_vtl_first_frame").isValid()) {
            window->setProperty("_vtl_first_frame", true);
            vtl::common::StartupStamp("exposed");
            // On the render thread, as soon as the frame is on screen.
            connect(window, &QQuickWindow::frameSwapped, window, &FirstFrameExit::stamp, Qt::DirectConnection);
        }
        return false;
    }

private:
    static void stamp()
    {
        static bool done = false;
        if (done)
            return;
        done = true;
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf("first-frame %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
        std::fflush(stdout);
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    }
};

} // namespace vtl::startup
