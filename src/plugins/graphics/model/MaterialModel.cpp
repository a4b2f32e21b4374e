/*
 * Lets QML read and set the look of the shared material "Body" through pass 0. Getters go through
 * ReadBody, which supplies a fallback when the material cannot be reached, and no values are kept
 * here. The colour and shininess setters go through ChangeBody, while culling is written to three
 * materials at once. Each accepted write is followed by the property's signal and then a redraw
 * request, in that order, so that bindings read the changed material.
 */
#include "plugins/graphics/model/MaterialModel.h"

#include "plugins/graphics/model/RenderAccess.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "visual/Scene.h"

#include <OgrePass.h>

#include <string>

namespace plugin::graphics {

namespace {

const char* const kBody = "Body";

// What read gives for pass 0 of "Body", or the fallback without it.
template <typename Value, typename Read>
Value ReadBody(Value fallback, Read read)
{
    // The lambda writes to the by-value parameter, so the caller's fallback comes back unchanged
    // if there is no scene or no pass.
    ReadScene("reading the body material", [&](vtl::visual::Scene&) {
        if (const Ogre::Pass* pass = FirstPass(kBody))
            fallback = read(*pass);
    });
    return fallback;
}

// Changes pass 0 of "Body" at once, then asks for the redraw.
template <typename Change>
void ChangeBody(const char* what, Change change)
{
    // A missing material is logged here, while ReadBody falls back silently: a lost change is
    // worth a line, a repeated read is not.
    ChangeScene(what, [&](vtl::visual::Scene&) {
        if (Ogre::Pass* pass = FirstPass(kBody))
            change(*pass);
        else
            vtl::AppLogger::inst().warn(std::string("the material \"Body\" is missing: ") + what + " is lost");
    });
}

} // namespace

MaterialModel::MaterialModel(QObject* parent) : QObject(parent) {}

float MaterialModel::ambient() const
{
    // Red stands for the whole colour, because setAmbient writes one value to all three channels.
    return ReadBody(1.0f, [](const Ogre::Pass& pass) { return pass.getAmbient().r; });
}

void MaterialModel::setAmbient(float value)
{
    ChangeBody("the body ambient colour", [value](Ogre::Pass& pass) { pass.setAmbient(value, value, value); });
    // Emitted even when the write was lost, so that a bound control returns to the value that
    // ambient() really reads.
    emit ambientValueChanged();
    vtl::broker::SignalBroker::updateScene();
}

float MaterialModel::diffuse() const
{
    return ReadBody(1.0f, [](const Ogre::Pass& pass) { return pass.getDiffuse().r; });
}

void MaterialModel::setDiffuse(float value)
{
    // Alpha is fixed at 1 and only the grey level varies: 0.8 gives (0.8, 0.8, 0.8, 1).
    ChangeBody("the body diffuse colour", [value](Ogre::Pass& pass) { pass.setDiffuse(value, value, value, 1); });
    emit diffuseValueChanged();
    vtl::broker::SignalBroker::updateScene();
}

float MaterialModel::specular() const
{
    return ReadBody(0.0f, [](const Ogre::Pass& pass) { return pass.getSpecular().r; });
}

void MaterialModel::setSpecular(float value)
{
    ChangeBody("the body specular colour", [value](Ogre::Pass& pass) { pass.setSpecular(value, value, value, 1); });
    emit specularValueChanged();
    vtl::broker::SignalBroker::updateScene();
}

float MaterialModel::shininess() const
{
    // Shininess is a single number, the exponent of the specular highlight, and not a colour:
    // larger values make the highlight smaller and sharper.
    return ReadBody(0.0f, [](const Ogre::Pass& pass) { return pass.getShininess(); });
}

void MaterialModel::setShininess(float value)
{
    ChangeBody("the body shininess", [value](Ogre::Pass& pass) { pass.setShininess(value); });
    emit shininessValueChanged();
    vtl::broker::SignalBroker::updateScene();
}

float MaterialModel::emissive() const
{
    return ReadBody(0.0f, [](const Ogre::Pass& pass) { return pass.getSelfIllumination().r; });
}

void MaterialModel::setEmissive(float value)
{
    // OGRE calls the emissive colour self-illumination; it is added whatever the scene's lights
    // do.
    ChangeBody("the body emissive colour", [value](Ogre::Pass& pass) { pass.setSelfIllumination(value, value, value); });
    emit emissiveValueChanged();
    vtl::broker::SignalBroker::updateScene();
}

int MaterialModel::cullingMode() const
{
    // Answers for "Body" alone; setCullingMode keeps the other two materials in step with it.
    return ReadBody(int(Ogre::CULL_NONE), [](const Ogre::Pass& pass) { return int(pass.getCullingMode()); });
}

// The range is tested first because the cast to Ogre::CullingMode would accept any number. 0 and 4
// are refused with a log line, without a signal or redraw.
void MaterialModel::setCullingMode(int mode)
{
    // OGRE has these three culling modes and no others.
    if (mode < int(Ogre::CULL_NONE) || mode > int(Ogre::CULL_ANTICLOCKWISE)) {
        vtl::AppLogger::inst().warn("culling mode " + std::to_string(mode) + " is unknown: 1, 2 or 3 is taken");
        return;
    }
    ChangeScene("the body culling", [mode](vtl::visual::Scene&) {
        // All three variants get the same mode, or a body would show different faces once selected
        // or highlighted. A missing variant is skipped and the others are still set.
        for (const char* material : {"Body", "BodySelected", "BodyHighlighted"}) {
            if (Ogre::Pass* pass = FirstPass(material))
                pass->setCullingMode(Ogre::CullingMode(mode));
        }
    });
    emit cullingModeChanged();
    vtl::broker::SignalBroker::updateScene();
}

} // namespace plugin::graphics

#include "moc_MaterialModel.cpp"
