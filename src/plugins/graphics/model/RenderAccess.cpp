/*
 * Gives callers two ways to the 3D scene: run a function at once under the scene's mutex, or queue
 * it as a render task. Both start from the same lookup, and without a scene the function is
 * dropped uncalled. FirstPass takes no lock itself and relies on its caller for that.
 */
#include "plugins/graphics/model/RenderAccess.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "visual/Scene.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>

#include <mutex>
#include <string>

namespace plugin::graphics {

vtl::visual::Scene* SceneOrSkip(const char* what)
{
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    if (!scene)
        vtl::AppLogger::inst().info(std::string("The 3D view is not ready: ") + what + " is skipped");
    return scene;
}

bool ReadScene(const char* what, const std::function<void(vtl::visual::Scene&)>& read)
{
    vtl::visual::Scene* scene = SceneOrSkip(what);
    if (!scene)
        return false;
    // Held for the whole call of read, and released as well when read throws.
    const std::lock_guard lock(scene->mutex());
    read(*scene);
    return true;
}

bool ChangeScene(const char* what, const std::function<void(vtl::visual::Scene&)>& change)
{
    return ReadScene(what, change);
}

bool WriteScene(const char* what, std::function<void(vtl::visual::Scene&)> write)
{
    vtl::visual::Scene* scene = SceneOrSkip(what);
    if (!scene)
        return false;
    // The task runs after this function may have returned, so write is moved into it and must not
    // capture the caller's locals by reference. True means queued, not done.
    scene->addRenderTask([scene, write = std::move(write)] { write(*scene); });
    vtl::broker::SignalBroker::updateScene();
    return true;
}

Ogre::Pass* FirstPass(const std::string& material)
{
    const Ogre::MaterialPtr found = Ogre::MaterialManager::getSingleton().getByName(
        material, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    // The order matters: each index 0 is used only after its count is known not to be zero.
    if (!found || found->getNumTechniques() == 0 || found->getTechnique(0)->getNumPasses() == 0)
        return nullptr;
    return found->getTechnique(0)->getPass(0);
}

} // namespace plugin::graphics
