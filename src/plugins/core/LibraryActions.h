#pragma once

#include <QProperty>
#include <QString>

class QObject;
class QQmlEngine;

namespace plugin::core {

// "vtl.openRobotGallery", "vtl.openToolGallery" and "vtl.openDeviceGallery":
// each opens the main window's gallery of that part of the model library
// (robot families with their brand and payload filters; tools; tracks and
// positioners), whose entries open the home plug-in's import panes. The
// window answers `galleryRequested` of `receiver` ("robot", "tool" or
// "device"; "userLibrary" for "vtl.openUserLibraryDialog", the file dialog
// whose ".vtlib" file opens the home plug-in's user-library import pane). Enabled while `stationOpen` holds; without the home plug-in's
// galleries they fail. "vtl.createTooldata" and "vtl.createSpeeddata" open
// the home plug-in's tool data and speed data panes on the first task,
// "vtl.openWobjdataPane" the task-data plug-in's work-object pane on it;
// "vtl.synchronizeTaskData" the controller plug-in's synchronisation pane.
void RegisterLibraryActions(QObject* receiver, QQmlEngine* engine, QBindable<bool> stationOpen);

// The named action a tool of a tool group runs: the window's own opener for
// "importRobot", "importTool", "importDevice" and "importUserLibrary" (whose named actions of the
// same name import a model) and for "createWobjdata" (whose action creates a
// work object from given values), the action of the tool's name otherwise.
QString ToolActionName(const QString& tool);

} // namespace plugin::core
