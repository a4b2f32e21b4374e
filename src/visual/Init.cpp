#include "visual/Init.h"

#include "visual/DragHandle.h"
#include "visual/MeshManager.h"
#include "visual/PreviewVisualsHelper.h"
#include "visual/RenderEngine.h"
#include "visual/Scene.h"
#include "visual/VectorHandle.h"

#include "common/AppLogger.h"
#include "common/StartupStamp.h"
#include "selection/VisualSelection.h"

#include <Ogre.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

namespace vtl::visual {

namespace {

RenderEngine* renderEngine = nullptr;
bool started = false;
std::string failure;
std::mutex stepsMutex;
std::vector<std::string> steps;
std::function<bool()> starter;

// Runs one step of the start and records it.
template <typename F>
void initStep(const char* name, F&& work)
{
    work();
    // One word each: the start-up benchmark reads the stamps by words.
    std::string stamp = std::string("3d-") + name;
    std::replace(stamp.begin(), stamp.end(), ' ', '-');
    common::StartupStamp(stamp.c_str());
    std::lock_guard lock(stepsMutex);
    steps.emplace_back(name);
}

} // namespace

bool Init(int width, int height, const SceneSettings& settings, std::string* error)
{
    static std::once_flag once;
    static std::atomic<bool> ran{false};
    if (ran.exchange(true))
        AppLogger::inst().warn("The 3D scene is started already; the second start is ignored");
    std::call_once(once, [&] {
        try {
            // The picking service comes first: visuals register with it as
            // they are made. It is made here, not left to the host, so a
            // program that shows a view without the core plug-in (a
            // benchmark, a tool) does not crash at its first visual.
            selection::Init();
            initStep("engine", [] {
                renderEngine = new RenderEngine();
                renderEngine->init();
            });
            initStep("window", [&] {
                Ogre::NameValuePairList params;
                params["externalGLControl"] = "true";
                params["currentGLContext"] = "true";
                Ogre::RenderWindow* window = renderEngine->getRoot()->createRenderWindow(
                    "ogrewindow", unsigned(width), unsigned(height), false, &params);
                window->setAutoUpdated(false);
            });
            initStep("resources", [] { renderEngine->initialiseResources(); });
            initStep("mesh manager", [] { new MeshManager(); });
            initStep("scene", [&] { Scene::Init(settings); });
            initStep("preview helper", [] { PreviewVisualsHelper::Create(); });
            initStep("grid", [] { Scene::Get()->setGrid(true); });
            initStep("drag handle", [] { DragHandle::Build(); });
            initStep("vector handle", [] { VectorHandle::Create(); });
            initStep("path-ends handle", [] { PathEndsHandle::Init(); });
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

std::vector<std::string> StartSteps()
{
    std::lock_guard lock(stepsMutex);
    return steps;
}

void ReleaseResources() { PreviewVisualsHelper::Release(); }

bool EnsureStarted()
{
    if (Scene::Get())
        return true;
    return starter && starter() && Scene::Get();
}

void SetStarter(std::function<bool()> start) { starter = std::move(start); }

} // namespace vtl::visual
