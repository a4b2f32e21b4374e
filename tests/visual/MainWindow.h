#pragma once

class QQuickItem;
class QQuickWindow;

namespace visualtest {

// The real main window with the core plug-in loaded, made once per process
// (the scene lives in the GL context of the first window that showed it);
// null without a display or when it did not come up.
QQuickWindow* MainWindow();

// The 3D view item of the main window, or null.
QQuickItem* ViewItem();

} // namespace visualtest
