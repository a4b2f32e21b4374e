/*
 * Takes the display settings from QML and hands them to the 3D scene and its camera, keeping a
 * copy of each for the properties to read. Both setters first refuse values outside the known set,
 * then pass the value on, and signal only when the kept copy changes.
 */
#include "plugins/graphics/model/GraphicsOptionModel.h"

#include "plugins/graphics/model/RenderAccess.h"

#include "common/AppLogger.h"
#include "visual/Camera.h"
#include "visual/Scene.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>

namespace plugin::graphics {

GraphicsOptionModel::GraphicsOptionModel(QObject* plugin) : m_plugin(plugin)
{
    qmlRegisterUncreatableType<GraphicsOptionModel>("plugin.graphics", 1, 0, "GraphicsOption",
                                                    QStringLiteral("The display options are the plug-in's own"));
    // The engine is found through an application property that has to be set before this
    // constructor runs; without it the cast gives null and QML gets no graphicsOptionModel.
    if (auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine"))))
        engine->rootContext()->setContextProperty(QStringLiteral("graphicsOptionModel"), this);
}

void GraphicsOptionModel::setDisplayMode(DisplayMode mode)
{
    if (mode < Shading || mode > Triangulation) {
        vtl::AppLogger::inst().warn("display mode " + std::to_string(int(mode)) + " is unknown: nothing changes");
        return;
    }
    // Without a scene the kept mode stays as it was, so displayMode does not report a mode that no
    // scene received.
    auto* scene = SceneOrSkip("the display mode");
    if (!scene)
        return;
    // The cast keeps the number, so both enums must number the modes alike. A repeated mode is
    // sent again but gives no signal.
    scene->setDisplayMode(static_cast<vtl::visual::Scene::DisplayMode>(mode));
    if (m_displayMode != mode) {
        m_displayMode = mode;
        emit displayModeChanged();
    }
}

void GraphicsOptionModel::setCameraProjection(QString projection)
{
    if (projection != QLatin1String("perspective") && projection != QLatin1String("orthographic")) {
        vtl::AppLogger::inst().warn("camera projection \"" + projection.toStdString() +
                                    "\" is not offered: the camera keeps its projection");
        return;
    }
    WriteScene("the camera projection", [name = projection.toStdString()](vtl::visual::Scene&) {
        if (auto* camera = vtl::visual::Camera::Get())
            camera->setCameraProjection(name);
    });
    if (m_projection != projection) {
        m_projection = projection;
        emit cameraProjectionChanged();
    }
}

} // namespace plugin::graphics

#include "moc_GraphicsOptionModel.cpp"
