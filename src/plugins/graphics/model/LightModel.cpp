#include "plugins/graphics/model/LightModel.h"

#include "plugins/graphics/model/RenderAccess.h"

#include "common/AppLogger.h"
#include "qmlgui/SignalAssistant.h"
#include "visual/Scene.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <string>

namespace plugin::graphics {

namespace {

std::string LightName(int index) { return "light" + std::to_string(index); }

} // namespace

LightModel::LightModel(QObject* parent) : QObject(parent)
{
    ReadScene("reading the lights", [this](vtl::visual::Scene& scene) {
        Ogre::SceneManager* manager = scene.GetSceneManager();
        m_ambient = manager->getAmbientLight().r;
        for (int index = 1; index <= LightCount; ++index) {
            if (!manager->hasLight(LightName(index)))
                continue;
            const Ogre::Light* light = manager->getLight(LightName(index));
            Light& kept = m_lights[std::size_t(index - 1)];
            kept.enabled = light->getVisible();
            kept.diffuse = light->getDiffuseColour().r;
            kept.specular = light->getSpecularColour().r;
            if (const Ogre::SceneNode* node = light->getParentSceneNode()) {
                const Ogre::Vector3 along = node->getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
                kept.direction = QVector3D(along.x, along.y, along.z);
            }
        }
    });
    if (auto* hub = vtl::gui::SignalAssistant::Get())
        connect(hub, &vtl::gui::SignalAssistant::paneOpened, this, &LightModel::onOpenPane,
                Qt::SingleShotConnection);
}

void LightModel::setAmbient(float value)
{
    m_ambient = value;
    WriteScene("the ambient light", [value](vtl::visual::Scene& scene) { scene.setAmbientLight(value, value, value); });
    emit ambientChanged();
}

void LightModel::setLightIndex(int index)
{
    if (index < 1 || index > LightCount) {
        vtl::AppLogger::inst().warn("light " + std::to_string(index) + " does not exist: the scene has lights 1 to 4");
        return;
    }
    m_index = index;
    emit lightIndexChanged();
    emit enabledChanged();
    emit diffuseChanged();
    emit specularChanged();
    emit directionChanged();
}

void LightModel::setEnabled(bool value)
{
    current().enabled = value;
    WriteScene("switching a light", [index = m_index, value](vtl::visual::Scene& scene) {
        scene.setLightEnable(index, value);
    });
    emit enabledChanged();
}

void LightModel::setDiffuse(float value)
{
    current().diffuse = value;
    WriteScene("a light's diffuse colour", [index = m_index, value](vtl::visual::Scene& scene) {
        scene.setLightDiffuse(index, value, value, value);
    });
    emit diffuseChanged();
}

void LightModel::setSpecular(float value)
{
    current().specular = value;
    WriteScene("a light's specular colour", [index = m_index, value](vtl::visual::Scene& scene) {
        scene.setLightSpecular(index, value, value, value);
    });
    emit specularChanged();
}

void LightModel::setDirection(const QVector3D& value)
{
    if (value.isNull()) {
        vtl::AppLogger::inst().warn("a light needs a direction: the zero vector is refused");
        return;
    }
    current().direction = value;
    WriteScene("a light's direction", [index = m_index, value](vtl::visual::Scene& scene) {
        scene.setLightDir(index, value.x(), value.y(), value.z());
    });
    emit directionChanged();
}

void LightModel::onOpenPane(QVariantList)
{
    if (auto* hub = vtl::gui::SignalAssistant::Get())
        emit hub->setActionDialogTitle(tr("Light Setting"));
}

} // namespace plugin::graphics

#include "moc_LightModel.cpp"
