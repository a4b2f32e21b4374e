#include "visual/Init.h"

#include "visual/MeshManager.h"
#include "visual/PreviewVisualsHelper.h"
#include "visual/RenderEngine.h"
#include "visual/Scene.h"

#include "common/AppLogger.h"
#include "selection/VisualSelection.h"

#include <Ogre.h>

#include <exception>
#include <mutex>

namespace vtl::visual {

namespace {
RenderEngine* renderEngine = nullptr;
bool started = false;
std::string failure;
} // namespace

bool Init(int width, int height, const SceneSettings& settings, std::string* error)
{
    static std::once_flag once;
    std::call_once(once, [&] {
        try {
            selection::Init();
            renderEngine = new RenderEngine();
            renderEngine->init();
            Ogre::NameValuePairList params;
            params["externalGLControl"] = "true";
            params["currentGLContext"] = "true";
            Ogre::RenderWindow* window =
                renderEngine->getRoot()->createRenderWindow("ogrewindow", unsigned(width), unsigned(height), false,
                                                            &params);
            window->setAutoUpdated(false);
            renderEngine->initialiseResources();
            new MeshManager();
            Scene::Init(settings);
            PreviewVisualsHelper::Create();
            Scene::Get()->setGrid(true);
            started = true;
        } catch (const std::exception& e) {
            failure = e.what();
            AppLogger::inst().error(failure);
        }
    });
    if (!started && error)
        *error = failure;
    return started;
}

void ReleaseResources() { PreviewVisualsHelper::Release(); }

} // namespace vtl::visual
