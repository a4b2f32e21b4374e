#pragma once

#include <QObject>

#include <chrono>
#include <functional>

class QQuickWindow;
class QTimer;

namespace plugin::core {

// Keeps asking a window for a frame until its first one is on screen. Qt
// drops an update request made while its render thread is not running yet,
// and an expose can end without a frame (the surface not ready); with nothing
// else changing afterwards, the window would stay undrawn for good.
class FirstFrameKeeper : public QObject
{
public:
    // Every `interval` while `exposed()` holds and no frame was shown, calls
    // `request()`.
    FirstFrameKeeper(QObject* parent, std::function<bool()> exposed, std::function<void()> request,
                     std::chrono::milliseconds interval);

    // For the window: asks with update() until its first frameSwapped.
    static FirstFrameKeeper* Attach(QQuickWindow* window,
                                    std::chrono::milliseconds interval = std::chrono::milliseconds(500));

    // The first frame is on screen: no more requests. GUI thread.
    void frameShown();
    bool done() const { return shown; }
    // Requests made so far.
    int requests() const { return asked; }

private:
    void ask();

    std::function<bool()> exposed;
    std::function<void()> request;
    QTimer* timer;
    bool shown = false;
    int asked = 0;
};

} // namespace plugin::core
