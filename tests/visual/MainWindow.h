#pragma once

#include <QString>

#include <functional>

class QImage;
class QQuickItem;
class QQuickWindow;

namespace visualtest {

// The real main window with the core plug-in loaded, made once per process
// (the scene lives in the GL context of the first window that showed it);
// null without a display or when it did not come up.
QQuickWindow* MainWindow();

// The 3D view item of the main window, or null.
QQuickItem* ViewItem();

// Waits until the view has started its scene.
bool WaitForScene();

// Runs `work` on the render thread inside a render task and waits for it;
// an exception it throws is rethrown here.
void OnRenderThread(const std::function<void()>& work);

// Draws frames until everything posted so far has run; the last frame.
QImage Settle();

// Puts the camera where a new scene puts it. The scene outlives a suite, and
// the suites after one that moved the camera measure what they draw from
// that start.
void PutCameraAtStart();

// Clicks the first shown item of the window (menus and dialogs included)
// whose text is `text`, twice for a double click; false when none appears
// within a few seconds.
bool ClickText(const QString& text, bool twice = false);

// Writes the fixture station into the folder and opens it; false when it
// did not open.
bool OpenFixtureStation(const QString& folder);

// Opens the station file as a user does: File, "Open station", then the
// file in the dialog, which shows the file's folder.
bool OpenThroughFileMenu(const QString& file);

} // namespace visualtest
