/*
 * Edits the shader constants and the emissive colour of one named material for QML. ReadValues
 * collects the parameters afresh from the material's first pass, and the setters compare a new
 * value with the current one before writing. Constants are written by ChangeConstant, through one
 * helper for each value type, while the emissive colour is a property of the pass itself. A setter
 * that goes ahead writes first, then signals, then asks for a redraw. Changing m_materialName
 * redirects all of this to another material, so the parameters are announced again.
 */
#include "plugins/graphics/model/MechanismMaterialModel.h"

#include "plugins/graphics/model/RenderAccess.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "qmlgui/SignalAssistant.h"
#include "visual/Scene.h"

#include <OgreGpuProgramParams.h>
#include <OgrePass.h>

#include <cmath>
#include <string>
#include <string_view>

namespace plugin::graphics {

namespace {

// These names must match the constants in the fragment program exactly. Their order here is also
// the order of the defined and drawn lists.
const char* const kConstants[] = {"materialBaseColor", "materialRoughness", "materialMetallic", "alpha",
                                  "phong2PbrLightRatio", "hdr", "exposure"};

// The named constant of the pass's fragment program, or null.
const Ogre::GpuConstantDefinition* FindConstant(const Ogre::Pass* pass, const char* name)
{
    // The pass may be null, which lets callers hand over the result of FirstPass directly. The
    // program is tested first, as there are no fragment parameters without one.
    if (!pass || !pass->hasFragmentProgram())
        return nullptr;
    // With false as the second argument an unknown name gives null instead of an exception.
    return pass->getFragmentProgramParameters()->_findNamedConstantDefinition(name, false);
}

// Floats unless they differ, any NaN counting as a difference.
bool SameFloat(float a, float b) { return !std::isnan(a) && !std::isnan(b) && a == b; }

MechanismMaterialModel::Values ReadValues(const std::string& material)
{
    // Starts from the defaults of Values and overwrites what the material really has, so an early
    // return or a missing constant leaves the default in place.
    MechanismMaterialModel::Values values;
    ReadScene("reading a mechanism material", [&](vtl::visual::Scene&) {
        const Ogre::Pass* pass = FirstPass(material);
        if (!pass)
            return;
        values.hasPass = true;
        // Read before the test for a fragment program, because the emissive colour belongs to the
        // pass and exists without any shader.
        const Ogre::ColourValue glow = pass->getSelfIllumination();
        values.emissive = QColor::fromRgbF(glow.r, glow.g, glow.b, 1.0f);
        if (!pass->hasFragmentProgram())
            return;
        const Ogre::GpuProgramParametersSharedPtr params = pass->getFragmentProgramParameters();
        for (const char* name : kConstants) {
            if (!FindConstant(pass, name))
                continue;
            // An opaque pass with the constants "alpha" and "hdr" lists both as defined but only
            // "hdr" as drawn. The string_view compares the characters; comparing the bare pointers
            // would compare addresses.
            values.defined.append(QLatin1String(name));
            // An alpha changes the drawing only where the pass blends.
            if (std::string_view(name) != "alpha" || pass->isTransparent())
                values.drawn.append(QLatin1String(name));
        }
        // The physical index is the constant's place in the parameter buffer. If the constant is
        // missing, value is not touched.
        const auto floatAt = [&](const char* name, float& value) {
            if (const Ogre::GpuConstantDefinition* constant = FindConstant(pass, name))
                value = *params->getFloatPointer(constant->physicalIndex);
        };
        if (const Ogre::GpuConstantDefinition* constant = FindConstant(pass, "materialBaseColor")) {
            // The colour takes three consecutive floats from the index onwards; there is no fourth
            // to read, so alpha is given as 1.
            const float* rgb = params->getFloatPointer(constant->physicalIndex);
            values.baseColor = QColor::fromRgbF(rgb[0], rgb[1], rgb[2], 1.0f);
        }
        floatAt("materialRoughness", values.roughness);
        floatAt("materialMetallic", values.metallic);
        floatAt("alpha", values.alpha);
        floatAt("phong2PbrLightRatio", values.phong2PbrLightRatio);
        floatAt("exposure", values.exposure);
        // The switch is an integer constant, read through the integer pointer to match
        // writeIntConstant. Any value but 0 means on.
        if (const Ogre::GpuConstantDefinition* constant = FindConstant(pass, "hdr"))
            values.hdrEnabled = *params->getIntPointer(constant->physicalIndex) != 0;
    });
    return values;
}

// Changes the named constant of the material's fragment program at once;
// false when the program has no such constant.
template <typename Write>
bool ChangeConstant(const QString& material, const char* name, Write write)
{
    bool written = false;
    ChangeScene("a mechanism material parameter", [&](vtl::visual::Scene&) {
        Ogre::Pass* pass = FirstPass(material.toStdString());
        // Looked up before writing because setNamedConstant can throw for a name the program does
        // not have. A null pass also ends here, leaving written false.
        if (FindConstant(pass, name)) {
            write(*pass->getFragmentProgramParameters());
            written = true;
        }
    });
    return written;
}

} // namespace

MechanismMaterialModel::MechanismMaterialModel(QObject* parent) : QObject(parent)
{
    // Connected for a single paneOpened: this model sets the dialog title once, and panes opened
    // later do not trigger it again.
    if (auto* hub = vtl::gui::SignalAssistant::Get())
        connect(hub, &vtl::gui::SignalAssistant::paneOpened, this, &MechanismMaterialModel::onOpenPane,
                Qt::SingleShotConnection);
}

// The names offered for choice. setMaterialName does not compare its argument with this list; a
// name without a material reads as the defaults.
QStringList MechanismMaterialModel::availableMaterials() const
{
    return {QStringLiteral("Mechanism"), QStringLiteral("ABB"), QStringLiteral("KUKA"), QStringLiteral("FANUC"),
            QStringLiteral("YASKAWA")};
}

// Nothing is cached: each call reads the whole parameter set again, so code that needs several
// values should keep the returned copy.
MechanismMaterialModel::Values MechanismMaterialModel::values() const { return ReadValues(m_materialName.toStdString()); }

void MechanismMaterialModel::notifyParametersChanged()
{
    emit baseColorChanged();
    emit roughnessChanged();
    emit metallicChanged();
    emit alphaChanged();
    emit emissiveChanged();
    emit phong2PbrLightRatioChanged();
    emit hdrEnabledChanged();
    emit exposureChanged();
}

void MechanismMaterialModel::setMaterialName(const QString& name)
{
    if (name == m_materialName)
        return;
    // The name is stored before the signals because values() looks the material up by it. No
    // redraw is requested, as choosing a material to edit changes nothing in the scene.
    m_materialName = name;
    emit materialNameChanged();
    notifyParametersChanged();
}

bool MechanismMaterialModel::writeFloatConstant(const char* name, float value)
{
    // The type of value picks the overload of setNamedConstant: a float here, an int in
    // writeIntConstant. It has to match the type declared in the shader.
    return ChangeConstant(m_materialName, name,
                        [name, value](Ogre::GpuProgramParameters& params) { params.setNamedConstant(name, value); });
}

bool MechanismMaterialModel::writeIntConstant(const char* name, int value)
{
    return ChangeConstant(m_materialName, name,
                        [name, value](Ogre::GpuProgramParameters& params) { params.setNamedConstant(name, value); });
}

bool MechanismMaterialModel::writeColourConstant(const char* name, const QColor& value)
{
    return ChangeConstant(m_materialName, name,
                        [name, r = float(value.redF()), g = float(value.greenF()), b = float(value.blueF())](
                            Ogre::GpuProgramParameters& params) {
                            const float colour[3] = {r, g, b};
                            // One element of three floats is written. The count of 3 must be
                            // given, as the default of 4 would read past the end of colour.
                            params.setNamedConstant(name, colour, 1, 3);
                        });
}

// The common path of the float setters; changed names the signal to emit. An equal value stops
// here without write, signal or redraw, which also ends the echo when a bound control sends back
// the value it has just read.
void MechanismMaterialModel::setFloat(float current, const char* name, float value,
                                      void (MechanismMaterialModel::*changed)())
{
    if (SameFloat(current, value))
        return;
    writeFloatConstant(name, value);
    emit(this->*changed)();
    vtl::broker::SignalBroker::updateScene();
}

void MechanismMaterialModel::setBaseColor(const QColor& value)
{
    // The program takes three channels: the colour is kept opaque.
    QColor opaque = value;
    opaque.setAlphaF(1.0f);
    // The current colour is read with alpha 1, so the new one must be opaque before the
    // comparison. Otherwise a half-transparent red would count as different from the same red
    // already in use.
    if (opaque == baseColor())
        return;
    writeColourConstant("materialBaseColor", opaque);
    emit baseColorChanged();
    vtl::broker::SignalBroker::updateScene();
}

void MechanismMaterialModel::setRoughness(float value)
{
    setFloat(roughness(), "materialRoughness", value, &MechanismMaterialModel::roughnessChanged);
}

void MechanismMaterialModel::setMetallic(float value)
{
    setFloat(metallic(), "materialMetallic", value, &MechanismMaterialModel::metallicChanged);
}

void MechanismMaterialModel::setAlpha(float value)
{
    setFloat(alpha(), "alpha", value, &MechanismMaterialModel::alphaChanged);
}

void MechanismMaterialModel::setPhong2PbrLightRatio(float value)
{
    setFloat(phong2PbrLightRatio(), "phong2PbrLightRatio", value,
             &MechanismMaterialModel::phong2PbrLightRatioChanged);
}

void MechanismMaterialModel::setExposure(float value)
{
    setFloat(exposure(), "exposure", value, &MechanismMaterialModel::exposureChanged);
}

void MechanismMaterialModel::setEmissive(const QColor& value)
{
    QColor opaque = value;
    opaque.setAlphaF(1.0f);
    // One read serves both tests. Without a pass there is nothing to write, so neither signal nor
    // redraw follows.
    const Values current = values();
    if (opaque == current.emissive || !current.hasPass)
        return;
    ChangeScene("a mechanism material's emissive colour", [this, &opaque](vtl::visual::Scene&) {
        // The pass is looked up again inside the change, since values() returned only copies and
        // no pointer to it.
        if (Ogre::Pass* pass = FirstPass(m_materialName.toStdString()))
            pass->setSelfIllumination(float(opaque.redF()), float(opaque.greenF()), float(opaque.blueF()));
    });
    emit emissiveChanged();
    vtl::broker::SignalBroker::updateScene();
}

void MechanismMaterialModel::setHdrEnabled(bool value)
{
    if (value == hdrEnabled())
        return;
    // The constant is an integer, so the bool is turned into 1 or 0 explicitly.
    writeIntConstant("hdr", value ? 1 : 0);
    emit hdrEnabledChanged();
    // Exposure is announced along with the switch, so its readers refresh although its own
    // constant was not written.
    emit exposureChanged();
    vtl::broker::SignalBroker::updateScene();
}

void MechanismMaterialModel::onOpenPane(QVariantList)
{
    // The hub is asked for again and may be null, in which case the title stays as it is.
    if (auto* hub = vtl::gui::SignalAssistant::Get())
        emit hub->setActionDialogTitle(tr("Mechanism Material"));
}

} // namespace plugin::graphics

#include "moc_MechanismMaterialModel.cpp"
