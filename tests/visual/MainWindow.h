#pragma once

#include <functional>

class QImage;
class QQuickItem;
class QQuickWindow;

namespace visualtest {

// The real main window (the core plug-in's), made once per process and
// shown; null without a display or when it did not come up.
QQuickWindow* MainWindow();

// Its 3D view item.
QQuickItem* OgreView();

// Waits until the view has started its scene.
bool WaitForScene();

// Runs `work` on the render thread inside a render task and waits for it;
// an exception it throws is rethrown here.
void OnRenderThread(const std::function<void()>& work);

// Draws frames until everything posted so far has run; the last frame.
QImage Settle();

} // namespace visualtest
