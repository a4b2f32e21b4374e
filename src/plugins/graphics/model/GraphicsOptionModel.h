#pragma once

#include <QObject>
#include <QString>

namespace plugin::graphics {

// How the 3D view draws the station: the display mode and the camera's
// projection. One instance, kept by the plug-in and published to QML.
class GraphicsOptionModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString cameraProjection READ cameraProjection NOTIFY cameraProjectionChanged)
    // The mode last given to the scene, as the display style pane shows it.
    Q_PROPERTY(int displayMode READ displayMode NOTIFY displayModeChanged)

public:
    enum DisplayMode { Shading = 0, ShadingWithWireFrame = 1, WireFrame = 2, Triangulation = 3 };
    Q_ENUM(DisplayMode)

    explicit GraphicsOptionModel(QObject* plugin);

    Q_INVOKABLE void setDisplayMode(plugin::graphics::GraphicsOptionModel::DisplayMode mode);
    // "perspective" or "orthographic"; any other name is refused with a log
    // line, the camera keeps its projection.
    Q_INVOKABLE void setCameraProjection(QString projection);
    QString cameraProjection() const { return m_projection; }
    int displayMode() const { return m_displayMode; }

signals:
    void cameraProjectionChanged();
    void displayModeChanged();

private:
    QObject* m_plugin;
    QString m_projection = QStringLiteral("perspective");
    int m_displayMode = Shading;
};

} // namespace plugin::graphics
