#include "plugins/graphics/model/MaterialModel.h"

#include "plugins/graphics/model/RenderAccess.h"

#include "common/AppLogger.h"
#include "visual/Scene.h"

#include <OgrePass.h>

#include <functional>
#include <string>

namespace plugin::graphics {

namespace {

const char* const kBody = "Body";

// Changes pass 0 of "Body" with the next frame.
void WriteBody(const char* what, std::function<void(Ogre::Pass&)> write)
{
    WriteScene(what, [what, write = std::move(write)](vtl::visual::Scene&) {
        if (Ogre::Pass* pass = FirstPass(kBody))
            write(*pass);
        else
            vtl::AppLogger::inst().warn(std::string("the material \"Body\" is missing: ") + what + " is lost");
    });
}

} // namespace

MaterialModel::MaterialModel(QObject* parent) : QObject(parent)
{
    ReadScene("reading the body material", [this](vtl::visual::Scene&) {
        const Ogre::Pass* pass = FirstPass(kBody);
        if (!pass) {
            vtl::AppLogger::inst().warn("the material \"Body\" is missing: the material pane shows defaults");
            return;
        }
        m_ambient = pass->getAmbient().r;
        m_diffuse = pass->getDiffuse().r;
        m_specular = pass->getSpecular().r;
        m_shininess = pass->getShininess();
        m_emissive = pass->getSelfIllumination().r;
        m_cullingMode = int(pass->getCullingMode());
    });
}

void MaterialModel::setAmbient(float value)
{
    m_ambient = value;
    WriteBody("the body ambient colour", [value](Ogre::Pass& pass) { pass.setAmbient(value, value, value); });
    emit ambientValueChanged();
}

void MaterialModel::setDiffuse(float value)
{
    m_diffuse = value;
    WriteBody("the body diffuse colour", [value](Ogre::Pass& pass) { pass.setDiffuse(value, value, value, 1); });
    emit diffuseValueChanged();
}

void MaterialModel::setSpecular(float value)
{
    m_specular = value;
    WriteBody("the body specular colour", [value](Ogre::Pass& pass) { pass.setSpecular(value, value, value, 1); });
    emit specularValueChanged();
}

void MaterialModel::setShininess(float value)
{
    m_shininess = value;
    WriteBody("the body shininess", [value](Ogre::Pass& pass) { pass.setShininess(value); });
    emit shininessValueChanged();
}

void MaterialModel::setEmissive(float value)
{
    m_emissive = value;
    WriteBody("the body emissive colour", [value](Ogre::Pass& pass) { pass.setSelfIllumination(value, value, value); });
    emit emissiveValueChanged();
}

void MaterialModel::setCullingMode(int mode)
{
    if (mode < int(Ogre::CULL_NONE) || mode > int(Ogre::CULL_ANTICLOCKWISE)) {
        vtl::AppLogger::inst().warn("culling mode " + std::to_string(mode) + " is unknown: 1, 2 or 3 is taken");
        return;
    }
    m_cullingMode = mode;
    WriteScene("the body culling", [mode](vtl::visual::Scene&) {
        for (const char* material : {"Body", "BodySelected", "BodyHighlighted"}) {
            if (Ogre::Pass* pass = FirstPass(material))
                pass->setCullingMode(Ogre::CullingMode(mode));
        }
    });
    emit cullingModeChanged();
}

} // namespace plugin::graphics

#include "moc_MaterialModel.cpp"
