#pragma once

#include <QObject>

namespace plugin::graphics {

// The shared material "Body" with which bodies are drawn, and the culling of
// its selected and highlighted variants. Values are read when the model is
// made and kept; writes reach the material with the next frame.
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

    float ambient() const { return m_ambient; }
    void setAmbient(float value);
    float diffuse() const { return m_diffuse; }
    void setDiffuse(float value);
    float specular() const { return m_specular; }
    void setSpecular(float value);
    float shininess() const { return m_shininess; }
    void setShininess(float value);
    float emissive() const { return m_emissive; }
    void setEmissive(float value);
    // OGRE's culling: 1 none, 2 clockwise, 3 anticlockwise; others are refused.
    int cullingMode() const { return m_cullingMode; }
    void setCullingMode(int mode);

signals:
    void ambientValueChanged();
    void diffuseValueChanged();
    void specularValueChanged();
    void shininessValueChanged();
    void emissiveValueChanged();
    void cullingModeChanged();

private:
    float m_ambient = 1;
    float m_diffuse = 1;
    float m_specular = 0;
    float m_shininess = 0;
    float m_emissive = 0;
    int m_cullingMode = 1;
};

} // namespace plugin::graphics
