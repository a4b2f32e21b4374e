#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QQuickItem;
class QQuickWindow;

namespace visualtest {

// The real main window with the core plug-in loaded, made once per process
// (the scene lives in the GL context of the first window that showed it);
// null without a display or when it did not come up.
QQuickWindow* MainWindow();

// The 3D view item of the main window, or null.
QQuickItem* ViewItem();

QQuickItem* FindItem(QQuickItem* item, const QString& name);
// The 3D view of the main window, once its scene has started (waits).
QQuickItem* ReadyView(QQuickWindow* window);
// Draws frames until the scene has run everything posted so far.
QImage Settle(QQuickWindow* window);
// Runs `task` on the render thread as a render task and waits for it.
bool RunOnRenderThread(QQuickWindow* window, const std::function<void()>& task);

} // namespace visualtest
