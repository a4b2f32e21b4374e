/*
 * Registers the actions that open a gallery or a plug-in's pane, and maps tool keys to action
 * names. Both kinds of action come from local tables and check, when triggered, that the plug-in
 * they need is present, throwing if it is not. A gallery is then requested through the receiver, a
 * pane through the signal assistant. Each action gets its own binding to the station-open state.
 */
#include "plugins/core/LibraryActions.h"

#include "esys/ActionManager.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/TreeItemType.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QUrl>

#include <stdexcept>
#include <utility>

namespace plugin::core {

void RegisterLibraryActions(QObject* receiver, QQmlEngine* engine, QBindable<bool> stationOpen)
{
    const QPointer<QQmlEngine> qml(engine);
    const struct {
        const char* action;
        const char* kind;
        const char* model;
    } galleries[] = {{"vtl.openRobotGallery", "robot", "uniquedFamilyRobotsModel"},
                     {"vtl.openToolGallery", "tool", "systemToolModels"},
                     {"vtl.openDeviceGallery", "device", "systemTrackModels"},
                     {"vtl.openUserLibraryDialog", "userLibrary", "homeMenuBarModel"}};
    for (const auto& gallery : galleries) {
        const QString kind = QString::fromLatin1(gallery.kind);
        const QString model = QString::fromLatin1(gallery.model);
        auto open = [receiver, qml, kind, model] {
            // The model serves only as a sign that the home plug-in has filled the root context;
            // what is passed on is the kind.
            if (!qml || !qml->rootContext()->contextProperty(model).value<QObject*>())
                throw std::runtime_error("the home plug-in is not loaded");
            // Called by name because the receiver is a plain QObject here. It must offer
            // galleryRequested taking a QString, as CorePlugin's signal does; a mismatch would
            // show only at run time.
            QMetaObject::invokeMethod(receiver, "galleryRequested", Q_ARG(QString, kind));
        };
        vtl::ActionManager::inst()->registerSlot(QString::fromLatin1(gallery.action), receiver, open,
                                                 stationOpen.makeBinding());
    }
    // Tools that open a plug-in's pane in the action dialog; a task pane
    // given task 0 takes the station's first task. The work-object pane opens
    // as the task-data tree's "Create Workobject" opens it.
    const QVariantList firstTask{0u};
    // The arguments keep the order the pane expects: the task first, as an unsigned 0, then the
    // tree item type as an int.
    const QVariantList newWorkObject{0u, int(vtl::gui::TreeItemType::WObjGroup)};
    const struct {
        const char* action;
        const char* pane;
        QVariantList args;
    } panes[] = {{"vtl.createTooldata", "qrc:/home/CreateTooldataPane.qml", firstTask},
                 {"vtl.createSpeeddata", "qrc:/home/CreateSpeeddataPane.qml", firstTask},
                 {"vtl.openWobjdataPane", "qrc:/taskdata/CreateWorkObjectPane.qml", newWorkObject},
                 {"vtl.importGeometry", "qrc:/home/ImportGeometryPane.qml", {}},
                 {"vtl.synchronizeTaskData", "qrc:/controller/SynchronizeToUlvarPane.qml", {}}};
    for (const auto& pane : panes) {
        // The lambda captures its own copies of the URL and arguments, since the table is gone by
        // the time the action runs.
        const QString url = QString::fromLatin1(pane.pane);
        const QVariantList args = pane.args;
        auto open = [url, args] {
            // QFileInfo knows resources by a leading colon, not by the qrc scheme:
            // "qrc:/home/ImportGeometryPane.qml" has the path "/home/ImportGeometryPane.qml" and
            // is tested as ":/home/ImportGeometryPane.qml".
            if (!QFileInfo::exists(QLatin1Char(':') + QUrl(url).path()))
                throw std::runtime_error("the plug-in of " + url.toStdString() + " is not loaded");
            emit vtl::gui::SignalAssistant::Get()->openActionDialog1(url, args);
        };
        vtl::ActionManager::inst()->registerSlot(QString::fromLatin1(pane.action), receiver, open,
                                                 stationOpen.makeBinding());
    }
}

QString ToolActionName(const QString& tool)
{
    // A tool key names the action of the same name, but for these.
    static const std::pair<const char*, const char*> renamed[] = {
        {"importRobot", "openRobotGallery"},
        {"importTool", "openToolGallery"},
        {"importDevice", "openDeviceGallery"},
        {"importUserLibrary", "openUserLibraryDialog"},
        // "vtl.createWobjdata" creates a work object from a filled-in pane.
        {"createWobjdata", "openWobjdataPane"},
        // The graphics plug-in's view-point actions spell "ViewPoint".
        {"createViewpoint", "createViewPoint"},
        {"movetoViewpoint", "movetoViewPoint"},
        {"updateViewpoint", "updateViewPoint"},
    };
    // The match is exact and case-sensitive. "importRobot" gives "openRobotGallery", while a key
    // not in the table, such as "createTooldata", comes back unchanged. Neither result gains the
    // "vtl." prefix that the actions above are registered with.
    for (const auto& [key, action] : renamed) {
        if (tool == QLatin1String(key))
            return QString::fromLatin1(action);
    }
    return tool;
}

} // namespace plugin::core
