#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace Ogre {
class Root;
class RenderSystem;
} // namespace Ogre

namespace vtl::visual {

class VantrelResourceArchiveFactory;
class FrameTimer;

// Owns the OGRE root, its scene manager "VTL_SceneManager", the OpenGL 3+
// render system and the resource locations of the resource package. Made
// once on the render thread; never shut down.
class RenderEngine
{
public:
    RenderEngine();
    ~RenderEngine();

    // Root, scene manager, render system and resource locations; the root is
    // initialised without a window. std::runtime_error when start-up cannot go on.
    void init();
    // After the render window exists: parses the resources, checks the driver
    // and starts the frame timer.
    void initialiseResources();
    Ogre::Root* getRoot() const { return root; }
    bool isInitialised() const { return initialised; }

    // Whether the driver's OpenGL version is new enough for our shaders (4.5 on).
    static bool DriverVersionSupported(int major, int minor);
    // Where OGRE writes its log: "Ogre.log" in the per-user temporary folder.
    static std::string LogPath();

private:
    void installRenderSystemPlugin();
    void selectRenderSystem();
    void setupResourceLocations();
    void checkCapabilities();

    bool initialised = false;
    Ogre::Root* root = nullptr;
    int capabilityLevel = 0;
    std::unique_ptr<VantrelResourceArchiveFactory> archiveFactory;
    std::unique_ptr<FrameTimer> frameTimer;
};

} // namespace vtl::visual
