/*
 * Brings OGRE up in two stages and times its frames. init() creates the log, the root, the scene
 * manager and the render system and registers where resources come from; initialiseResources()
 * then parses those resources, checks the driver and attaches the frame timer. The second stage
 * needs the first and also an existing render window, because the driver's capabilities are read
 * there.
 */
#include "visual/RenderEngine.h"

#include "common/AtomicFile.h"
#include "visual/VantrelResourceArchiveFactory.h"

#include "broker/SignalBroker.h"

#include <Ogre.h>

#include <iostream>
#include <stdexcept>

namespace vtl::visual {

// Reports the time from the start of each frame to its end.
class FrameTimer : public Ogre::FrameListener
{
public:
    bool frameStarted(const Ogre::FrameEvent&) override
    {
        // A steady clock does not jump when the system time is set, so a frame time cannot come
        // out negative.
        frameStart = std::chrono::steady_clock::now();
        // Returning false from a frame listener would tell OGRE to stop rendering.
        return true;
    }
    bool frameEnded(const Ogre::FrameEvent&) override
    {
        const auto elapsed = std::chrono::steady_clock::now() - frameStart;
        // Nanoseconds become fractional milliseconds: 16,700,000 ns is reported as 16.7.
        frameTime = double(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()) / 1000000.0;
        broker::SignalBroker::frameTicked(frameTime);
        return true;
    }

private:
    double frameTime = 0;
    std::chrono::steady_clock::time_point frameStart;
};

// Constructor and destructor are defined here because the header only forward-declares the types
// held by its unique_ptr members.
RenderEngine::RenderEngine() = default;
RenderEngine::~RenderEngine() = default;

bool RenderEngine::DriverVersionSupported(int major, int minor)
{
    // The minor version counts only for major 4: 4.5 and 5.0 pass, 4.4 does not.
    return major > 4 || (major == 4 && minor >= 5);
}

std::string RenderEngine::LogPath() { return (common::GetPrivateTempDir() / "Ogre.log").string(); }

void RenderEngine::init()
{
    const std::string log = LogPath();
    // A log manager of our own keeps OGRE's log off the standard output.
    if (!Ogre::LogManager::getSingletonPtr()) {
        // It has to exist before the root, which otherwise creates a log manager itself.
        auto* logs = new Ogre::LogManager();
        logs->createLog(log, true, false, false);
    }
    root = new Ogre::Root("", "", log);
    root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "VTL_SceneManager");
    // The plug-in registers its renderer with the root, the next call picks it by name, and
    // initialise() needs one picked.
    installRenderSystemPlugin();
    selectRenderSystem();
    root->initialise(false, "OGRE Render Window");
    setupResourceLocations();
}

// The plug-in exports only its entry points, so it is loaded from its folder.
void RenderEngine::installRenderSystemPlugin() { root->loadPlugin(KORVELLE_OGRE_PLUGIN_DIR "/RenderSystem_GL3Plus"); }

void RenderEngine::selectRenderSystem()
{
    for (Ogre::RenderSystem* system : root->getAvailableRenderers()) {
        if (system->getName() == "OpenGL 3+ Rendering Subsystem") {
            root->setRenderSystem(system);
            return;
        }
    }
    // Nothing is thrown here; OGRE's initialise() raises the error when no render system was
    // selected.
    std::cout << "Unable to find OpenGL rendering system.\n";
}

void RenderEngine::setupResourceLocations()
{
    // OGRE keeps only a raw pointer to the factory, so the member holds it. It is registered
    // before the locations that name its archive type.
    archiveFactory = std::make_unique<VantrelResourceArchiveFactory>();
    Ogre::ArchiveManager::getSingleton().addArchiveFactory(archiveFactory.get());
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation("resource://material", "VantrelResource", "General", false, true);
    groups.addResourceLocation("resource://program", "VantrelResource", "General", false, true);
}

void RenderEngine::initialiseResources()
{
    Ogre::TextureManager::getSingleton().setDefaultNumMipmaps(5);
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    checkCapabilities();
    // The render system has no fixed function: OGRE's fallback materials
    // draw through our flat-colour programs.
    auto& materials = Ogre::MaterialManager::getSingleton();
    // Visuals set these materials unchecked: without them (no resource
    // archive) the scene must not start at all.
    Ogre::MaterialPtr white = materials.getByName("WhiteFrameLine", Ogre::RGN_AUTODETECT);
    if (!white)
        throw std::runtime_error("The scene's materials are missing from the resource archive");
    for (const char* name : {"BaseWhite", "BaseWhiteNoLighting"})
        if (Ogre::MaterialPtr fallback = materials.getByName(name, Ogre::RGN_AUTODETECT)) {
            // Copying replaces the fallback's techniques but keeps its name, so OGRE still finds
            // it. A fallback that does not exist is skipped.
            white->copyDetailsTo(fallback);
            fallback->load();
        }
    // Reached only when the checks above passed; a throw leaves isInitialised() false.
    initialised = true;
    frameTimer = std::make_unique<FrameTimer>();
    root->addFrameListener(frameTimer.get());
}

void RenderEngine::checkCapabilities()
{
    const Ogre::RenderSystemCapabilities* caps = root->getRenderSystem()->getCapabilities();
    if (!caps->hasCapability(Ogre::RSC_VERTEX_PROGRAM) || !caps->hasCapability(Ogre::RSC_HWRENDER_TO_TEXTURE) ||
        !caps->isShaderProfileSupported("glsl"))
        throw std::runtime_error("bad capabilities");
    capabilityLevel = 2;
    const Ogre::DriverVersion version = caps->getDriverVersion();
    if (!DriverVersionSupported(version.major, version.minor)) {
        std::cout << "GL_VERSION = " << version.toString() << std::endl;
        throw std::runtime_error("GL_VERSION = " + version.toString());
    }
}

} // namespace vtl::visual
