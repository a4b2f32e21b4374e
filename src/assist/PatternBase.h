#pragma once

#include "assist/StatusCode.h"

#include <QList>
#include <QString>
#include <QVariant>

// Automation patterns: act on the running Qt Quick interface as a user would
// (window activation, clicks at an item's centre, typed text), finding their
// targets by QML id through the scene manager. GUI thread only; clicks and
// waits run the event loop.
namespace vtl::assist {

StatusCode SelectWindow(const QString& id);
StatusCode ClickItem(bool is_left, const QString& id, const QString& text = QString());
StatusCode RenameItem(const QString& newName, const QString& id, const QString& text);
StatusCode ClickGridItem(const QString& gridId, const QString& text);
StatusCode ClickMenuItem(const QString& menuId, QList<QVariant>&& path);
StatusCode ClickTreeItem(bool is_left, const QString& treeId, QList<QVariant>&& path);
StatusCode EnterText(const QString& text, const QString& id);
// Closes the main window as its Close button ("closeWindowButton") does: by
// a click on the button, or, while a dialog of the window's own lies over
// it, by the window's own close, which asks about unsaved work as the button
// does and takes the dialog along.
StatusCode CloseMainWindow();
// Maps a well-known name onto the install folder of $VANTREL_INSTALL_PATH;
// the name itself when that is unset.
QString TestGetPath(const QString& name);

// Whole user tasks, each a verified sequence of the patterns above.
StatusCode CreateStation(const QString& name);
StatusCode ImportManipulator(const QString& family, const QString& manipulator);
StatusCode ImportTool(const QString& tool);
StatusCode CreateAssembly(const QString& name);

// The workspace folder CreateStation starts from: $HOME/.local/share/korvelle/temp.
QString DefaultWorkspaceFolder();

// Saves the current window's picture as "<pictures>/Screenshots/<time>.png"
// (the folder made when missing, "_1", "_2", ... added when the name is
// taken) and gives the file. NoWindow without a shown current window,
// Failed when nothing could be written.
StatusCode GrabCurrentWindow(QString& file);

} // namespace vtl::assist
