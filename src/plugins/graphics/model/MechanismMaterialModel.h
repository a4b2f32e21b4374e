#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVariantList>

namespace plugin::graphics {

// The shading parameters of one mechanism material, held as named constants
// of its fragment program. Every read asks the material and every write
// changes it at once, so all panes show what mechanisms are drawn with. A
// material, technique or constant that is not there reads as the fallback
// and takes no writes; `parameters` names the constants that change the
// drawing (alpha only where the pass blends).
class MechanismMaterialModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString materialName READ materialName WRITE setMaterialName NOTIFY materialNameChanged)
    Q_PROPERTY(QColor baseColor READ baseColor WRITE setBaseColor NOTIFY baseColorChanged)
    Q_PROPERTY(float roughness READ roughness WRITE setRoughness NOTIFY roughnessChanged)
    Q_PROPERTY(float metallic READ metallic WRITE setMetallic NOTIFY metallicChanged)
    Q_PROPERTY(float alpha READ alpha WRITE setAlpha NOTIFY alphaChanged)
    Q_PROPERTY(QColor emissive READ emissive WRITE setEmissive NOTIFY emissiveChanged)
    Q_PROPERTY(float phong2PbrLightRatio READ phong2PbrLightRatio WRITE setPhong2PbrLightRatio NOTIFY phong2PbrLightRatioChanged)
    Q_PROPERTY(bool hdrEnabled READ hdrEnabled WRITE setHdrEnabled NOTIFY hdrEnabledChanged)
    Q_PROPERTY(float exposure READ exposure WRITE setExposure NOTIFY exposureChanged)
    Q_PROPERTY(QStringList parameters READ parameters NOTIFY materialNameChanged)

public:
    explicit MechanismMaterialModel(QObject* parent = nullptr);

    QString materialName() const { return m_materialName; }
    void setMaterialName(const QString& name);
    QColor baseColor() const { return values().baseColor; }
    void setBaseColor(const QColor& value);
    float roughness() const { return values().roughness; }
    void setRoughness(float value);
    float metallic() const { return values().metallic; }
    void setMetallic(float value);
    float alpha() const { return values().alpha; }
    void setAlpha(float value);
    QColor emissive() const { return values().emissive; }
    void setEmissive(const QColor& value);
    float phong2PbrLightRatio() const { return values().phong2PbrLightRatio; }
    void setPhong2PbrLightRatio(float value);
    bool hdrEnabled() const { return values().hdrEnabled; }
    void setHdrEnabled(bool value);
    float exposure() const { return values().exposure; }
    void setExposure(float value);
    // The named constants the material's program has and draws with.
    QStringList parameters() const { return values().drawn; }

    Q_INVOKABLE QStringList availableMaterials() const;

    // What the render objects hold for a material, or the fallbacks.
    struct Values {
        bool hasPass = false;
        QStringList defined;  // the named constants the fragment program has
        QStringList drawn;    // those of them that change the drawing
        QColor baseColor = QColor(200, 200, 200);
        float roughness = 0.5f;
        float metallic = 0.5f;
        float alpha = 1.0f;
        QColor emissive = QColor(0, 0, 0);
        float phong2PbrLightRatio = 1.5f;
        bool hdrEnabled = false;
        float exposure = 1.0f;
    };

signals:
    void materialNameChanged();
    void baseColorChanged();
    void roughnessChanged();
    void metallicChanged();
    void alphaChanged();
    void emissiveChanged();
    void phong2PbrLightRatioChanged();
    void hdrEnabledChanged();
    void exposureChanged();

private slots:
    void onOpenPane(QVariantList args);

private:
    void notifyParametersChanged();
    // Changes the constant at once when the program has it; true when it has.
    bool writeFloatConstant(const char* name, float value);
    bool writeIntConstant(const char* name, int value);
    bool writeColourConstant(const char* name, const QColor& value);
    void setFloat(float current, const char* name, float value, void (MechanismMaterialModel::*changed)());
    Values values() const;

    QString m_materialName = QStringLiteral("Mechanism");
};

} // namespace plugin::graphics
