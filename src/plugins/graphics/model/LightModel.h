#pragma once

#include <QObject>
#include <QVariantList>
#include <QVector3D>

#include <array>

namespace plugin::graphics {

// The scene's ambient light and its four directional lights "light1" to
// "light4", one of them current. The values are read from the render objects
// when the model is made and kept here; a write changes the kept value at
// once and the render object with the next frame.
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

    float ambient() const { return m_ambient; }
    void setAmbient(float value);
    int lightIndex() const { return m_index; }
    // 1 to 4; any other index is refused with a log line.
    void setLightIndex(int index);
    bool enabled() const { return current().enabled; }
    void setEnabled(bool value);
    float diffuse() const { return current().diffuse; }
    void setDiffuse(float value);
    float specular() const { return current().specular; }
    void setSpecular(float value);
    QVector3D direction() const { return current().direction; }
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
    struct Light {
        bool enabled = true;
        float diffuse = 0;
        float specular = 0;
        QVector3D direction{0, 0, -1};
    };
    const Light& current() const { return m_lights[std::size_t(m_index - 1)]; }
    Light& current() { return m_lights[std::size_t(m_index - 1)]; }

    int m_index = 1;
    float m_ambient = 0;
    std::array<Light, LightCount> m_lights;
};

} // namespace plugin::graphics
