/*
 * Repeats a redraw request on a timer until one frame has been shown. Attach() ties the exposure
 * test and the request to a window and queues its frameSwapped to frameShown(), which stops the
 * timer.
 */
#include "plugins/core/FirstFrameKeeper.h"

#include "common/AppLogger.h"

#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

#include <utility>

namespace plugin::core {

FirstFrameKeeper::FirstFrameKeeper(QObject* parent, std::function<bool()> isExposed, std::function<void()> ask,
                                   std::chrono::milliseconds interval)
    : QObject(parent), exposed(std::move(isExposed)), request(std::move(ask)), timer(new QTimer(this))
{
    connect(timer, &QTimer::timeout, this, &FirstFrameKeeper::ask);
    timer->start(interval);
}

FirstFrameKeeper* FirstFrameKeeper::Attach(QQuickWindow* window, std::chrono::milliseconds interval)
{
    // The keeper is the window's child, yet its callbacks hold a guarded pointer: once the window
    // is gone they report it as not exposed and request nothing.
    QPointer<QQuickWindow> guarded(window);
    auto* keeper = new FirstFrameKeeper(
        window, [guarded] { return guarded && guarded->isExposed(); },
        [guarded] {
            if (guarded)
                guarded->update();
        },
        interval);
    // Emitted on the render thread: the stop is handed to the keeper's thread.
    connect(window, &QQuickWindow::frameSwapped, keeper, &FirstFrameKeeper::frameShown, Qt::QueuedConnection);
    return keeper;
}

void FirstFrameKeeper::frameShown()
{
    shown = true;
    timer->stop();
}

void FirstFrameKeeper::ask()
{
    // A hidden or covered window draws nothing anyway; its expose asks again.
    if (shown || !exposed())
        return;
    // Every request is counted but only the first is logged, so a window that stays blank does not
    // fill the log at each interval.
    if (asked++ == 0)
        vtl::AppLogger::inst().info("The main window has shown no frame yet; asking it to draw again");
    request();
}

} // namespace plugin::core
