#include "plugins/core/LibraryActions.h"

#include "esys/ActionManager.h"
#include "qmlgui/SignalAssistant.h"

#include <QFile>
#include <QMetaObject>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>

#include <stdexcept>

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
                     {"vtl.openDeviceGallery", "device", "systemTrackModels"}};
    for (const auto& gallery : galleries) {
        const QString kind = QString::fromLatin1(gallery.kind);
        const QString model = QString::fromLatin1(gallery.model);
        auto open = [receiver, qml, kind, model] {
            if (!qml || !qml->rootContext()->contextProperty(model).value<QObject*>())
                throw std::runtime_error("the home plug-in is not loaded");
            QMetaObject::invokeMethod(receiver, "galleryRequested", Q_ARG(QString, kind));
        };
        vtl::ActionManager::inst()->registerSlot(QString::fromLatin1(gallery.action), receiver, open,
                                                 stationOpen.makeBinding());
    }
    // Task 0: the pane takes the station's first task.
    const struct {
        const char* action;
        const char* pane;
    } panes[] = {{"vtl.createTooldata", "qrc:/home/CreateTooldataPane.qml"},
                 {"vtl.createSpeeddata", "qrc:/home/CreateSpeeddataPane.qml"}};
    for (const auto& pane : panes) {
        const QString url = QString::fromLatin1(pane.pane);
        auto open = [url] {
            if (!QFile::exists(url.mid(3)))
                throw std::runtime_error("the home plug-in is not loaded");
            emit vtl::gui::SignalAssistant::Get()->openActionDialog1(url, {0u});
        };
        vtl::ActionManager::inst()->registerSlot(QString::fromLatin1(pane.action), receiver, open,
                                                 stationOpen.makeBinding());
    }
}

QString ToolActionName(const QString& tool)
{
    if (tool == QLatin1String("importRobot"))
        return QStringLiteral("openRobotGallery");
    if (tool == QLatin1String("importTool"))
        return QStringLiteral("openToolGallery");
    if (tool == QLatin1String("importDevice"))
        return QStringLiteral("openDeviceGallery");
    return tool;
}

} // namespace plugin::core
