#pragma once

// The real main window for tests that drive it as a user does: the core
// plug-in and the given plug-ins loaded from a plug-in folder of the test's
// own. Compile MainWindowDriver.cpp into the test program; the widget module
// and the style are expected in "qml" beside the core plug-in's folder, as
// the build puts them.

#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

class QQuickItem;
class QQuickWindow;
class QWindow;

namespace korvelle::test {

// Made once per process; null without an X display or when it did not come
// up. `plugins` are the files of the plug-ins besides the core's.
//
// The window, its scene and the plug-ins' objects live as long as the
// process, and a test suite shares them with the suites after it: where the
// process runs tests of other suites too, the calling suite's tests run in a
// process of their own instead (see SuiteRunsAlone), and null is returned.
QQuickWindow* OpenMainWindow(const QString& corePlugin, const QStringList& plugins);
// For a suite whose tests leave the process unfit for the suites after them
// (a window they open, plug-ins they load and shut down): true when the
// process runs the tests of this suite only. Otherwise, at its first call in
// the suite, the suite's tests that this process was to run are run in a new
// process of this program (one for each test, for a suite that ctest runs a
// process a test: korvelle_tests' SUITES_BY_TEST), its output is written
// here and a failure there fails the calling test or suite set-up; false
// then and at every further call in the suite: the caller skips what it was
// to do, and the suite's tests are marked skipped here.
//
// After each suite of a process that runs more, the suite fails if it left
// behind what the next would meet: a main window, a 3D view's scene, an open
// station or registered objects.
bool SuiteRunsAlone();
// Ends what OpenMainWindow made as the program ends: the plug-ins are shut
// down, then the window's engine is deleted (with the window and every QML
// singleton), so that the leak checker sees what the window leaves behind.
// Call it once the tests have run; nothing happens when no window was made.
void CloseMainWindow();
// The window OpenMainWindow made, or null.
QQuickWindow* MainWindow();
// The main window's action dialog of that name ("actionDialog" or
// "childActionDialog"), made as the first pane asked for makes it; null
// without a main window.
QQuickWindow* ActionDialog(const char* name = "actionDialog");
// The QML warnings (script errors, failed bindings, missing images, ...) of
// the main window's engine since it was made or since the last call. Every
// one is a fault: the window tests fail on them.
QStringList TakeQmlWarnings();

// The first shown item of the shown windows (menus and dialogs included) whose "text" is `text`
// and, when given, whose object name is `objectName`; waits a few seconds.
QQuickItem* FindShown(const QString& text, const QString& objectName = {});
QQuickItem* FindByObjectName(const QString& objectName);
// As FindShown, for a "text" that begins with `text` (a tool tip with a line
// of its own after the tool's description, say).
QQuickItem* FindShownStartingWith(const QString& text);
// As FindShown and FindByObjectName, without waiting: null when no such item
// shows now. For asking whether something shows already, where the waiting
// forms would spend their whole wait on every "no".
QQuickItem* FindShownNow(const QString& text, const QString& objectName = {});
QQuickItem* FindByObjectNameNow(const QString& objectName);
QQuickItem* FindShownStartingWithNow(const QString& text);
// As FindShown, for an item outside the item named `outside` (a view that
// keeps delegates of rows gone, culled but not hidden, for reuse; or one
// that shows the same text as the object tree).
QQuickItem* FindShownOutside(const QString& text, const QString& outside);
// As FindShown, for a tool tip's text: an item of that text outside a tip
// (a warning saying the same) does not count.
QQuickItem* FindShownTip(const QString& text);
// The shown item's centre in window coordinates, scrolled into view first
// when it lies in a pane taller than the screen.
QPoint Centre(QQuickItem* item);
// Brings the pointer onto `point` of `window` from outside, as a hand does,
// so that the item there sees the pointer enter and shows its tool tip.
void HoverAt(QWindow* window, const QPoint& point);
// Clicks the first shown item with that text once it has come to rest (the
// same item in the same place over a drawn frame); false when none appears.
bool ClickText(const QString& text, Qt::MouseButton button = Qt::LeftButton, bool twice = false);
bool ClickItem(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
// The texts of the entries that the open menu holding the shown entry `entry`
// shows, top to bottom (entries hidden or zero high left out); empty when no
// such entry shows.
QStringList ShownMenuEntries(const QString& entry);
// The width the table or tree view `view` gives its column `column` (for a
// framed table, its inner table's); -1 when the view has none.
double ColumnWidth(QQuickItem* view, int column);
// Presses the right edge of column `column` of the table header `header`,
// drags it `dx` pixels in small steps as a hand does and lets go; then the
// column is `dx` wider in the header and in the view paired with it, `view`.
testing::AssertionResult HeaderDragWidensColumn(QQuickItem* header, QQuickItem* view, int column, int dx);
// The colour the theme object `ui` gives under `name` ("paneBgColor", ...).
QColor ThemeColour(const QString& name);
// The colour of the tree row that shows `text`: its background's; invalid
// without such a row.
QColor TreeRowColour(const QString& text);
// Opens the activity pane of that title in the main window's side bar.
bool ShowActivity(const QString& title);
// Puts the main window back as it first showed, for the next test of a
// suite: the action dialogs closed (as their close button does), the side
// pane's activity closed (as its button does) and the open station closed
// unsaved; false when any of them stays.
bool ResetWindow();
// Closes the open editors (a program, a signal table, ...) as a click on
// each one's tab close mark does; false when one stays, as an editor with
// unsaved changes that asks first does.
bool CloseEditors();
// Opens the layout tree's pane unless it shows already; false when the
// layout activity's button does not show.
bool ShowLayoutTree();
// Shows the children of the tree row that shows `text`; false without the row.
bool ExpandTreeRow(const QString& text);
// Saves a picture of the window (the main window by default) as
// <build>/screenshots/<name>.png; returns the file, empty when it could not
// be written.
QString Screenshot(const QString& name, QQuickWindow* window = nullptr);
// Has every shown window (dialogs included) that has something left to draw
// draw `frames` frames, two at the most, each one swapped to the screen
// before the next is asked for; the events meanwhile are processed. The
// first frame shows all that was pending, the second what the first set
// off; a window with nothing pending draws none, so this takes no time as
// a wait: an animation, a run or another thread's work is waited for by its
// own condition, never by frames. A frame that does not come within a few
// seconds fails the test.
void Settle(int frames = 4);
// Makes `window` the focus window, which takes the keys; false when it does
// not become it within a few seconds. (A dialog counts as active while its
// main window has the focus, so its being active is not enough.)
bool FocusWindow(QWindow* window);
// Types `text` into the field as a user does: its window given the focus, a
// click into it, select all, the keys, then Return when `enter`. False (and
// a test failure) when the field did not take the focus or does not hold the
// text before Return.
bool TypeInto(QQuickItem* field, const QString& text, bool enter = false);
// Clicks the shown item of that object name once it is enabled and at rest;
// false when it does not appear or stays disabled.
bool ClickWhenEnabled(const QString& objectName);
// Turns the wheel over the tool bar until the tool lies wholly inside the
// window; false when it never does.
bool ScrollToolIntoView(const QString& tool);
// The window's message box once it shows; null when none shows in time.
QQuickWindow* WaitForMessageBox(int timeoutMs = 5000);
// A new station through the File menu's dialog, named as typed, in `folder`.
bool NewStation(const QString& name, const QString& folder);
// Fills the shown new-station form and creates the station.
bool FillNewStationForm(const QString& name, const QString& folder);
// A new folder below `root` at each call, for a test's stations: a folder
// holds one station of a name, and a test run again makes its own again.
QString FreshFolder(const QString& root);
// Closes the open station through the File menu, its unsaved changes (and
// an editor's) thrown away with "Don't save"; true once no station is open,
// at once when none was.
bool CloseStationUnsaved();
// True when the action dialog's pane area, just inside its frame and below
// the title bar, is drawn dark: the panes write light text, and the frame
// under a pane that draws no background is white.
bool PaneAreaIsDark(QQuickWindow* dialog);
// The lines that the window's QML writes to the log while one lives,
// meant for its developers ("qrc:/..."), from any thread: none is to be
// printed along a user's road.
class QrcLines {
public:
    QrcLines();
    ~QrcLines();
    QrcLines(const QrcLines&) = delete;
    QrcLines& operator=(const QrcLines&) = delete;
    QStringList take();
};
// The titles of the event log's entries ("Simulation ended", ...), oldest
// first; empty without the home plug-in's log.
QStringList EventTitles();

} // namespace korvelle::test
