/*
 * Builds the one Scene object (camera, origin frame, four lights) on top of an OGRE scene manager
 * and keeps the registry that maps ids to visuals. Work such as a new display mode or camera pose
 * is queued with addRenderTask and runs when the render thread calls processMsgs, which holds
 * sceneMutex meanwhile. The light setters act at once and then notify the signal broker.
 * Visibility combines two inputs: the display mode picks kinds of visual, and hiddenIds keeps what
 * the user hid out of sight across mode changes.
 */
#include "visual/Scene.h"

#include "visual/Camera.h"
#include "visual/EdgeHighlight.h"
#include "visual/Grid.h"
#include "visual/GuiVisual.h"
#include "visual/RenderEngine.h"
#include "visual/Visual.h"
#include "visual/VisualStateManager.h"
#include "visual/Visuals.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "sdformat/SdfNode.h"
#include "selection/VisualSelection.h"
#include "smartcomp/StationLogic.h"

#include <Ogre.h>

#include <cassert>
#include <stdexcept>

namespace vtl::visual {


namespace {

Scene* theScene = nullptr;

// Clears the depth before the overlays' render-queue group, so they are drawn
// over the scene.
class DepthClearListener : public Ogre::RenderQueueListener
{
public:
    void renderQueueStarted(Ogre::uint8 queueGroupId, const Ogre::String&, bool&) override
    {
        // Other groups keep their depth values, so their objects still hide each other correctly.
        if (queueGroupId != 80)
            return;
        Ogre::RenderSystem* system = Ogre::Root::getSingleton().getRenderSystem();
        system->clearFrameBuffer(Ogre::FBT_DEPTH, Ogre::ColourValue::Black, 1.0f, 0);
    }
};

// Turns directions written for a Z-up world to the chosen up axis (0 X, 1 Y, otherwise Z). The
// components are w, x, y, z. Case 0 cycles X to Y to Z to X, so (0, 0, -1) becomes (-1, 0, 0);
// case 1 is the opposite cycle and gives (0, -1, 0).
Ogre::Quaternion lightRotation(int upAxis)
{
    switch (upAxis) {
    case 0:
        return {0.5f, 0.5f, 0.5f, 0.5f};
    case 1:
        return {-0.5f, 0.5f, 0.5f, 0.5f};
    default:
        return Ogre::Quaternion::IDENTITY;
    }
}

} // namespace

// Null until Init has assigned the finished object, so code reached from the constructor cannot
// use it.
Scene* Scene::Get() { return theScene; }

Scene::Scene(std::string sceneName)
    : name(std::move(sceneName)), stateManager(std::make_unique<VisualStateManager>()),
      renderTasks([] { broker::SignalBroker::updateScene(); })
{
    // The OGRE root and a manager of this name must exist before the scene is constructed; OGRE
    // throws for an unknown name.
    sceneManager = Ogre::Root::getSingleton().getSceneManager("VTL_SceneManager");
    sceneManager->addRenderQueueListener(new DepthClearListener());
    createInstanceManagers();
    // Comes last because the visual receives this scene, which by now has its scene manager and
    // instance managers.
    worldVisual = new Visual(this);
}

void Scene::Init(const SceneSettings& sceneSettings)
{
    selection::Init();
    theScene = new Scene("Korvelle Scene");
    Scene* scene = theScene;
    scene->settings = sceneSettings;
    scene->createCamera("camera0");
    auto* origin = new FrameVisual(scene->worldVisual, float(sceneSettings.frameSize));
    scene->registerVisual(origin);
    scene->originFrameId = origin->getId();
    scene->setAmbientLight(0.3f, 0.3f, 0.3f);
    const Ogre::Quaternion rotation = lightRotation(sceneSettings.gridNormalDir);
    struct LightSpec
    {
        const char* name;
        float diffuse;
        float specular;
        Ogre::Vector3 direction;
    };
    // Directions are for Z up and get rotated below. The names must stay "light" plus 1 to 4,
    // since the setters build them from an index.
    const LightSpec lights[4] = {{"light1", 0.3f, 0.3f, {-1.5f, 0, 0.3f}},
                                 {"light2", 0.4f, 0.3f, {0.5f, -1, 1}},
                                 {"light3", 0.3f, 0.25f, {2, 1, 1.75f}},
                                 {"light4", 0.1f, 0.0f, {0, 0, -1}}};
    for (const auto& spec : lights) {
        Ogre::Light* light = scene->sceneManager->createLight(spec.name);
        light->setType(Ogre::Light::LT_DIRECTIONAL);
        light->setDiffuseColour(Ogre::ColourValue(spec.diffuse, spec.diffuse, spec.diffuse, 1));
        light->setSpecularColour(Ogre::ColourValue(spec.specular, spec.specular, spec.specular, 1));
        Ogre::SceneNode* node = scene->sceneManager->getRootSceneNode()->createChildSceneNode();
        node->attachObject(light);
        node->setDirection(rotation * spec.direction, Ogre::Node::TS_WORLD);
    }
}

Camera* Scene::createCamera(const std::string& cameraName) { return new Camera(cameraName, this); }

// Throws std::out_of_range for an unknown id. The lock ends with the call, so another thread that
// goes on to use the pointer must hold mutex() around both; the mutex is recursive, which makes
// the nested lock harmless.
Visual* Scene::GetVisual(std::uint32_t id) const
{
    std::lock_guard lock(sceneMutex);
    return visuals.at(id);
}

bool Scene::HasVisual(std::uint32_t id) const
{
    std::lock_guard lock(sceneMutex);
    return visuals.contains(id);
}

void Scene::addRenderTask(std::function<void()> task, std::uint64_t key) { renderTasks.add(std::move(task), key); }

// Tasks run with sceneMutex already held and may call GetVisual or HasVisual, as the mutex is
// recursive.
void Scene::processMsgs()
{
    selection::VisualSelection::Get()->MarkRenderThread();
    std::lock_guard lock(sceneMutex);
    renderTasks.drain();
    // Tested after the drain, so instance changes made by this frame's tasks are announced in the
    // same call.
    if (instancesDirty) {
        instancesDirty = false;
        broker::SignalBroker::updateScene();
    }
}

void Scene::addLoadTask(std::function<void()> task)
{
    // A separate mutex keeps posting from waiting for a frame that is being drawn under
    // sceneMutex.
    std::lock_guard lock(loadTaskMutex);
    loadTasks.push_back(std::move(task));
}

void Scene::setGrid(bool on)
{
    // The grid is made once. Debug builds assert on a request to switch it off or make it again;
    // with NDEBUG such a request returns and leaves the grid as it is.
    assert(on && !grid);
    if (!on || grid)
        return;
    gridCellCount = 20;
    gridCellLength = 1000;
    grid = std::make_unique<Grid>(this, int(gridCellCount), int(gridCellLength));
}

void Scene::setAmbientLight(float r, float g, float b)
{
    sceneManager->setAmbientLight(Ogre::ColourValue(r, g, b, 1));
    broker::SignalBroker::updateScene();
}

void Scene::setLightEnable(int index, bool on)
{
    sceneManager->getLight("light" + std::to_string(index))->setVisible(on);
    broker::SignalBroker::updateScene();
}

void Scene::setLightDiffuse(int index, float r, float g, float b)
{
    sceneManager->getLight("light" + std::to_string(index))->setDiffuseColour(Ogre::ColourValue(r, g, b, 1));
    broker::SignalBroker::updateScene();
}

void Scene::setLightSpecular(int index, float r, float g, float b)
{
    sceneManager->getLight("light" + std::to_string(index))->setSpecularColour(Ogre::ColourValue(r, g, b, 1));
    broker::SignalBroker::updateScene();
}

void Scene::setLightDir(int index, float x, float y, float z)
{
    // Unlike in Init, the direction is used as given: lightRotation is not applied, so the caller
    // must allow for the up axis.
    Ogre::Light* light = sceneManager->getLight("light" + std::to_string(index));
    Ogre::SceneNode* node = light->getParentSceneNode();
    if (!node) {
        node = sceneManager->getRootSceneNode()->createChildSceneNode();
        node->attachObject(light);
    }
    node->setDirection(Ogre::Vector3(x, y, z), Ogre::Node::TS_PARENT);
    broker::SignalBroker::updateScene();
}

// Registering a second visual under a used id replaces the entry without deleting the first
// visual.
void Scene::registerVisual(Visual* visual)
{
    if (visual->getId() == 0)
        throw std::invalid_argument("the visual " + visual->getName() + " has the id 0, which names no object");
    visuals[visual->getId()] = visual;
}

void Scene::deleteVisual(Visual* visual)
{
    // Handles live on after what they were attached to.
    if (visual == attachedGui)
        attachedGui = nullptr;
    // Must precede clearChildren, so that handles below this visual are released and not taken
    // down with it.
    for (Visual* child : visual->getChildren())
        if (auto* gui = dynamic_cast<GuiVisual*>(child))
            releaseGui(gui);

    // The pointer is compared because the id may have passed to another visual: if A and then B
    // were registered under 7, deleting A leaves B's entry and its hidden mark alone.
    if (auto it = visuals.find(visual->getId()); it != visuals.end() && it->second == visual) {
        visuals.erase(it);
        // The next station may give its id to another object.
        hiddenIds.erase(visual->getId());
    }
    if (visual == highlightedEdgeVisual)
        highlightedEdgeVisual = nullptr;
    // A temporary visual goes with the parent it was hung below.
    if (auto it = tempVisuals.find(visual->getId()); it != tempVisuals.end() && it->second == visual)
        tempVisuals.erase(it);
    // So is a polyline: the next removal of the polylines must not meet it again.
    std::erase(polylineVisuals, visual);
    // Children go while their parent is still alive, and the selection and state manager drop the
    // visual before its memory is freed.
    visual->clearChildren();
    selection::VisualSelection::Get()->removeCompoundObject(visual);
    stateManager->remove(visual);
    delete visual;
}

Visual* Scene::buildChildVisual(const sdf::SdfNode* node) const
{
    const std::uint32_t parent = node->getVisParentId();
    // The station logic counts as no parent, so its children hang below the world visual, as do
    // nodes whose parent is not registered.
    if (parent != 0 && parent != stationLogicId()) {
        if (auto it = visuals.find(parent); it != visuals.end())
            return it->second;
    }
    return worldVisual;
}

std::uint32_t Scene::stationLogicId()
{
    try {
        return smartcomp::StationLogic::inst()->getId();
    } catch (const std::exception&) {
        // 0 is free for this meaning because registerVisual refuses it.
        return 0;  // a station without logic
    }
}

void Scene::setDisplayMode(DisplayMode mode)
{
    // displayMode is written inside the task, which keeps it on the render thread; an unknown mode
    // returns before anything changes.
    addRenderTask([this, mode] {
        Ogre::Camera* camera = Camera::Get()->ogreCamera();
        switch (mode) {
        case DisplayMode::Shading:
        case DisplayMode::ShadingWithWireFrame:
        case DisplayMode::WireFrame:
            // WireFrame also uses solid polygons: it hides the solids and shows the separate wire
            // visuals. Triangulation instead draws the solids' own triangles as lines.
            camera->setPolygonMode(Ogre::PM_SOLID);
            break;
        case DisplayMode::Triangulation:
            camera->setPolygonMode(Ogre::PM_WIREFRAME);
            break;
        default:
            return;
        }
        displayMode = mode;
        applyDisplayMode(worldVisual);
    });
}

// A mode changes how the shown objects are drawn, never which are shown:
// what the user hid stays hidden.
void Scene::applyDisplayMode(Visual* from)
{
    const auto solid = [this](Visual* v) { return v->isType(VisualType::Solid) && !hiddenByUser(v); };
    const auto wire = [this](Visual* v) { return v->isType(VisualType::WireFrame) && !hiddenByUser(v); };
    // Hiding needs no check of hiddenIds, as it cannot reveal anything; showing does, hence the
    // two pairs of predicates.
    const auto anySolid = [](Visual* v) { return v->isType(VisualType::Solid); };
    const auto anyWire = [](Visual* v) { return v->isType(VisualType::WireFrame); };
    switch (displayMode) {
    case DisplayMode::Shading:
    case DisplayMode::Triangulation:
        doSetVisible(solid, true, from);
        doSetVisible(anyWire, false, from);
        break;
    case DisplayMode::ShadingWithWireFrame:
        doSetVisible([&](Visual* v) { return solid(v) || wire(v); }, true, from);
        break;
    case DisplayMode::WireFrame:
        doSetVisible(anySolid, false, from);
        doSetVisible(wire, true, from);
        break;
    }
}

// Climbs towards the world visual until a hidden id is found. With part 5 hidden, its body 12
// counts as hidden if it follows its parent: 12 is not in the set, 5 is. The visual's own id is
// tested before followsParentVisibility, so an attached tool ignores a hidden parent but can still
// be hidden itself.
bool Scene::hiddenByUser(const Visual* visual) const
{
    for (const Visual* at = visual; at && at != worldVisual; at = at->getParent()) {
        if (at->getId() != 0 && hiddenIds.count(at->getId()) != 0)
            return true;
        // Hiding the parent leaves this one alone (an attached tool, say).
        if (!at->followsParentVisibility())
            return false;
    }
    return false;
}

// Mirrors the rule of hiddenByUser downwards: with 5 and its attached tool 9 both hidden,
// forgetting 5 keeps 9 if the tool does not follow its parent. The empty test also ends the
// recursion early once the last id is erased.
void Scene::forgetHidden(const Visual* visual)
{
    if (hiddenIds.empty())
        return;
    hiddenIds.erase(visual->getId());
    for (const Visual* child : visual->getChildren()) {
        if (child->followsParentVisibility())
            forgetHidden(child);
    }
}

void Scene::doSetVisible(const std::function<bool(Visual*)>& predicate, bool visible, Visual* from)
{
    for (VisualTreeWalker walk(from ? from : worldVisual); walk.next();)
        if (predicate(walk.current()))
            walk.current()->setVisible(visible, false);
}

void Scene::setCameraPose(const rob::PoseTemplate<float>& pose)
{
    // The pose is copied into the task, and the camera is looked up when the task runs.
    addRenderTask([pose] { Camera::Get()->setWorldPose(pose); });
}

} // namespace vtl::visual
