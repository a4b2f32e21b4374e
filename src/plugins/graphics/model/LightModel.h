#pragma once

#include <QObject>
#include <QVariantList>
#include <QVector3D>

namespace plugin::graphics {

// The scene's ambient light and its four directional lights "light1" to
// "light4", one of them current. Every read asks the render objects and every
// write changes them at once, so all panes show what the scene draws with.
// Without a scene a light reads as switched on, unlit and shining down, and
// writes change nothing.
class LightModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(float ambient READ ambient WRITE setAmbient NOTIFY ambientChanged)
    Q_PROPERTY(int lightIndex READ lightIndex WRITE setLightIndex NOTIFY lightIndexChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(float diffuse READ diffuse WRITE setDiffuse NOTIFY diffuseChanged)
    Q_PROPERTY(float specular READ specular WRITE setSpecular NOTIFY specularChanged)
    Q_PROPERTY(QVector3D direction READ direction WRITE setDirection NOTIFY directionChanged)

public:
    static constexpr int LightCount = 4;

    explicit LightModel(QObject* parent = nullptr);

    float ambient() const;
    void setAmbient(float value);
    int lightIndex() const { return m_index; }
    // 1 to 4; any other index is refused with a log line.
    void setLightIndex(int index);
    bool enabled() const;
    void setEnabled(bool value);
    float diffuse() const;
    void setDiffuse(float value);
    float specular() const;
    void setSpecular(float value);
    QVector3D direction() const;
    void setDirection(const QVector3D& value);

signals:
    void ambientChanged();
    void lightIndexChanged();
    void enabledChanged();
    void diffuseChanged();
    void specularChanged();
    void directionChanged();

private slots:
    void onOpenPane(QVariantList args);

private:
    int m_index = 1;
};

} // namespace plugin::graphics
