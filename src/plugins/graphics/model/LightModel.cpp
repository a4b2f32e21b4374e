/*
 * Lets QML read and set the scene's ambient light and one current light, chosen by m_index. No
 * light values are kept here: getters go through ReadLight or ReadScene and setters through
 * ChangeLight or ChangeScene to the OGRE objects. A setter therefore changes the scene first, then
 * emits its signal so that bindings read the new value, and last asks for a redraw. Colours are
 * treated as greys, one number standing for red, green and blue.
 */
#include "plugins/graphics/model/LightModel.h"

#include "plugins/graphics/model/RenderAccess.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "qmlgui/SignalAssistant.h"
#include "visual/Scene.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <string>

namespace plugin::graphics {

namespace {

// The index goes into the name unchanged, counting from 1: index 2 gives "light2".
std::string LightName(int index) { return "light" + std::to_string(index); }

// What read gives for the light, or the fallback without a scene or light.
template <typename Value, typename Read>
Value ReadLight(int index, Value fallback, Read read)
{
    ReadScene("reading a light", [&](vtl::visual::Scene& scene) {
        Ogre::SceneManager* manager = scene.GetSceneManager();
        // getLight throws for an unknown name, so hasLight is asked first. The fallback is
        // overwritten only when the light is found.
        if (manager->hasLight(LightName(index)))
            fallback = read(*manager->getLight(LightName(index)));
    });
    return fallback;
}

template <typename Change>
void ChangeLight(const char* what, int index, Change change)
{
    // The manager is passed along with the light because setDirection may have to create a scene
    // node.
    ChangeScene(what, [&](vtl::visual::Scene& scene) {
        Ogre::SceneManager* manager = scene.GetSceneManager();
        if (manager->hasLight(LightName(index)))
            change(*manager, *manager->getLight(LightName(index)));
    });
}

} // namespace

LightModel::LightModel(QObject* parent) : QObject(parent)
{
    // The single-shot connection serves the first paneOpened after construction and is then
    // removed, so panes opened later do not get this title again.
    if (auto* hub = vtl::gui::SignalAssistant::Get())
        connect(hub, &vtl::gui::SignalAssistant::paneOpened, this, &LightModel::onOpenPane,
                Qt::SingleShotConnection);
}

float LightModel::ambient() const
{
    float value = 0;
    // The red channel stands for the whole colour, as setAmbient writes the same value to all
    // three.
    ReadScene("reading the ambient light",
              [&value](vtl::visual::Scene& scene) { value = scene.GetSceneManager()->getAmbientLight().r; });
    return value;
}

void LightModel::setAmbient(float value)
{
    ChangeScene("the ambient light", [value](vtl::visual::Scene& scene) {
        scene.GetSceneManager()->setAmbientLight(Ogre::ColourValue(value, value, value, 1));
    });
    // Emitted even if there was no scene to change: a bound control then reads back what is really
    // in effect.
    emit ambientChanged();
    vtl::broker::SignalBroker::updateScene();
}

void LightModel::setLightIndex(int index)
{
    if (index < 1 || index > LightCount) {
        vtl::AppLogger::inst().warn("light " + std::to_string(index) + " does not exist: the scene has lights 1 to 4");
        return;
    }
    // Stored before the signals, since the getters they trigger look the light up by m_index. The
    // ambient light belongs to the whole scene and is not announced.
    m_index = index;
    emit lightIndexChanged();
    emit enabledChanged();
    emit diffuseChanged();
    emit specularChanged();
    emit directionChanged();
}

bool LightModel::enabled() const
{
    // Without the light the answer is true, the switched-on state that the class promises when
    // there is no scene.
    return ReadLight(m_index, true, [](const Ogre::Light& light) { return light.getVisible(); });
}

void LightModel::setEnabled(bool value)
{
    ChangeLight("switching a light", m_index, [value](Ogre::SceneManager&, Ogre::Light& light) { light.setVisible(value); });
    emit enabledChanged();
    vtl::broker::SignalBroker::updateScene();
}

float LightModel::diffuse() const
{
    return ReadLight(m_index, 0.0f, [](const Ogre::Light& light) { return light.getDiffuseColour().r; });
}

void LightModel::setDiffuse(float value)
{
    ChangeLight("a light's diffuse colour", m_index, [value](Ogre::SceneManager&, Ogre::Light& light) {
        // A value of 0.5 becomes the grey (0.5, 0.5, 0.5) with alpha 1, and diffuse() gets 0.5
        // back from red.
        light.setDiffuseColour(Ogre::ColourValue(value, value, value, 1));
    });
    emit diffuseChanged();
    vtl::broker::SignalBroker::updateScene();
}

float LightModel::specular() const
{
    return ReadLight(m_index, 0.0f, [](const Ogre::Light& light) { return light.getSpecularColour().r; });
}

void LightModel::setSpecular(float value)
{
    ChangeLight("a light's specular colour", m_index, [value](Ogre::SceneManager&, Ogre::Light& light) {
        light.setSpecularColour(Ogre::ColourValue(value, value, value, 1));
    });
    emit specularChanged();
    vtl::broker::SignalBroker::updateScene();
}

QVector3D LightModel::direction() const
{
    // A light shines along its node's -Z.
    return ReadLight(m_index, QVector3D(0, 0, -1), [](const Ogre::Light& light) {
        const Ogre::SceneNode* node = light.getParentSceneNode();
        if (!node)
            return QVector3D(0, 0, -1);
        // The orientation is relative to the parent node, matching TS_PARENT in setDirection. An
        // unrotated node gives (0, 0, -1).
        const Ogre::Vector3 along = node->getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
        return QVector3D(along.x, along.y, along.z);
    });
}

void LightModel::setDirection(const QVector3D& value)
{
    // OGRE turns a node towards the zero vector into NaNs, and the light
    // then draws nothing.
    if (value.isNull()) {
        vtl::AppLogger::inst().warn("a light needs a direction: the zero vector is refused");
        return;
    }
    ChangeLight("a light's direction", m_index, [value](Ogre::SceneManager& manager, Ogre::Light& light) {
        Ogre::SceneNode* node = light.getParentSceneNode();
        // A light takes its direction from its node here, so one without a node gets a new one
        // under the root before it is turned.
        if (!node) {
            node = manager.getRootSceneNode()->createChildSceneNode();
            node->attachObject(&light);
        }
        // Only the direction is kept, not the length: setting (0, 0, -5) reads back as (0, 0, -1).
        node->setDirection(Ogre::Vector3(value.x(), value.y(), value.z()), Ogre::Node::TS_PARENT);
    });
    emit directionChanged();
    vtl::broker::SignalBroker::updateScene();
}

void LightModel::onOpenPane(QVariantList)
{
    // The hub is fetched anew and may be null; the title is sent by emitting the hub's own signal.
    if (auto* hub = vtl::gui::SignalAssistant::Get())
        emit hub->setActionDialogTitle(tr("Light Setting"));
}

} // namespace plugin::graphics

#include "moc_LightModel.cpp"
