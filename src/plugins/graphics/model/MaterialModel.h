#pragma once

#include <QObject>

namespace plugin::graphics {

// The shared material "Body" with which bodies are drawn, and the culling of
// its selected and highlighted variants. Every read asks the material and
// every write changes it at once, so all panes show what bodies are drawn
// with. Without the material reads give white, unlit by its own light and
// not culled, and writes change nothing.
class MaterialModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(float ambient READ ambient WRITE setAmbient NOTIFY ambientValueChanged)
    Q_PROPERTY(float diffuse READ diffuse WRITE setDiffuse NOTIFY diffuseValueChanged)
    Q_PROPERTY(float specular READ specular WRITE setSpecular NOTIFY specularValueChanged)
    Q_PROPERTY(float shininess READ shininess WRITE setShininess NOTIFY shininessValueChanged)
    Q_PROPERTY(float emissive READ emissive WRITE setEmissive NOTIFY emissiveValueChanged)
    Q_PROPERTY(int cullingMode READ cullingMode WRITE setCullingMode NOTIFY cullingModeChanged)

public:
    explicit MaterialModel(QObject* parent = nullptr);

    float ambient() const;
    void setAmbient(float value);
    float diffuse() const;
    void setDiffuse(float value);
    float specular() const;
    void setSpecular(float value);
    float shininess() const;
    void setShininess(float value);
    float emissive() const;
    void setEmissive(float value);
    // OGRE's culling: 1 none, 2 clockwise, 3 anticlockwise; others are refused.
    int cullingMode() const;
    void setCullingMode(int mode);

signals:
    void ambientValueChanged();
    void diffuseValueChanged();
    void specularValueChanged();
    void shininessValueChanged();
    void emissiveValueChanged();
    void cullingModeChanged();
};

} // namespace plugin::graphics
