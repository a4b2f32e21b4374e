/*
 * Builds the visuals of a whole station, clears them again, and in between adds, removes, poses,
 * reparents, attaches and hides single visuals. A typical method takes ids, posts a render task
 * and finds the object or visual again when the task runs. The do... methods hold the work itself,
 * so that doLoadStation, already inside a render task, can call them without posting. Loading goes
 * in a fixed order: station objects, task visuals, camera, attachments, then the queued load
 * tasks. The visuals map is the common registry through which these steps find each other's
 * results.
 */
#include "visual/Camera.h"
#include "visual/EdgeHighlight.h"
#include "visual/FloatPose.h"
#include "visual/ProgramVisuals.h"
#include "visual/Scene.h"
#include "visual/Visual.h"
#include "visual/VisualStateManager.h"
#include "visual/Visuals.h"

#include "common/AppLogger.h"
#include "layout/Assembly.h"
#include "layout/Attachment.h"
#include "layout/Device.h"
#include "layout/Frame.h"
#include "layout/Layout.h"
#include "layout/Manipulator.h"
#include "layout/Part.h"
#include "layout/PointCloud.h"
#include "layout/Tool.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"
#include "selection/VisualSelection.h"
#include "smartcomp/SmartComponent.h"
#include "smartcomp/SmartComponentApi.h"
#include "controller/ControllerInterface.h"
#include "task/Manager.h"
#include "task/Task.h"

#include "geometry/GeometryUtils.h"

#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <exception>
#include <stdexcept>
#include <string>
#include <functional>
#include <vector>

namespace vtl::visual {

namespace {

bool isIdentityPose(const rob::PoseTemplate<double>& pose)
{
    const rob::PoseTemplate<double> identity;
    // The limit applies to the squared distance, so it is about 0.0032 in length: an offset of
    // 0.003 gives 0.000009 and counts as identity, while 0.004 gives 0.000016 and does not.
    return pose.pos.squaredDistance(identity.pos) < 1e-5 && pose.rotation().isApprox(identity.rotation());
}

// The tasks' builds of the load the render thread runs, read from the tasks
// when the load was posted. Render thread only.
const std::vector<std::function<void()>>* loadingTaskBuilds = nullptr;

// One object's visual; a failure is logged and the load goes on.
template <typename F>
void buildOne(const sdf::SdfObject* object, F&& build)
{
    try {
        build();
    } catch (const std::exception& error) {
        AppLogger::inst().error("cannot draw " + object->getName() + ": " + error.what());
    }
}

} // namespace

void Scene::withNode(std::uint32_t id, const std::function<void(sdf::SdfNode*)>& f)
{
    // The object may have been deleted between posting and running, in which case f is not called.
    if (!sdf::SdfManager::Exists(id))
        return;
    if (auto* node = sdf::SdfManager::Get<sdf::SdfNode>(id))
        f(node);
}

void Scene::LoadStation()
{
    // The tasks are read here, on the thread that changes them.
    std::vector<std::function<void()>> taskBuilds;
    // PrepareTaskVisuals runs here, in the caller, and only the function it returns goes to the
    // render thread. The name is copied along so that an error can be reported without touching
    // the task object.
    for (task::Task* task : task::GetAllTasks())
        taskBuilds.push_back([name = task->getName(), build = PrepareTaskVisuals(*this, task->getId())] {
            // Each build catches its own errors, so one task that cannot be drawn does not stop
            // the next ones.
            try {
                build();
            } catch (const std::exception& error) {
                AppLogger::inst().error("cannot draw " + name + ": " + error.what());
            }
        });
    addRenderTask([this, taskBuilds = std::move(taskBuilds)] {
        // The list belongs to this render task, so the pointer is set just for the call that reads
        // it.
        loadingTaskBuilds = &taskBuilds;
        doLoadStation();
        loadingTaskBuilds = nullptr;
    });
    std::vector<std::uint32_t> hidden;
    // The ids in visibilities() are the ones to hide. They are copied first, so that the layout's
    // container is not being walked while setVisualVisible is called.
    for (unsigned id : layout::Layout::inst()->visibilities())
        hidden.push_back(id);
    for (std::uint32_t id : hidden)
        setVisualVisible(id, false);
}

void Scene::doLoadStation()
{
    layout::Layout* layout = layout::Layout::inst();
    for (layout::Manipulator* robot : layout->manipulators()) {
        buildOne(robot, [&] { CreateManipulatorVisual(buildChildVisual(robot), robot, true); });
        ControllerInterface* controller = robot->getController();
        // The robot is already drawn at this point; without a controller, or with controller id 0,
        // only its task frame is left out.
        if (!controller || controller->getId() == 0) {
            AppLogger::inst().warn("robot " + robot->getName() + " has no controller: no task frame drawn");
            continue;
        }
        // The task frame hangs on the world, not on the robot, and is built under the controller's
        // id. Its own buildOne lets it appear even if drawing the robot failed.
        buildOne(robot, [&] {
            FrameVisual::Build(worldVisual, controller->getId(), toFloatPose(controller->getTaskFramePose()));
        });
    }
    // From here to the devices, only standalone objects are built; the others get no visual from
    // these loops.
    for (layout::Assembly* assembly : layout->assemblies())
        if (assembly->isStandalone())
            buildOne(assembly, [&] { AssemblyVisual::Build(buildChildVisual(assembly), assembly); });
    for (layout::Part* part : layout->parts())
        if (part->isStandalone())
            buildOne(part, [&] { PartVisual::Build(buildChildVisual(part), part); });
    for (layout::PointCloud* cloud : layout->pointclouds())
        if (cloud->isStandalone())
            buildOne(cloud, [&] { PointCloudVisual::Build(buildChildVisual(cloud), cloud); });
    for (layout::Tool* tool : layout->tools())
        if (tool->isStandalone())
            buildOne(tool, [&] { ToolVisual::Build(buildChildVisual(tool), tool, true); });
    for (layout::Device* device : layout->devices())
        if (device->isStandalone())
            buildOne(device, [&] { DeviceVisual::Build(buildChildVisual(device), device, true); });
    for (layout::Frame* frame : layout->frames())
        buildOne(frame, [&] { FrameVisual::Build(buildChildVisual(frame), frame); });
    for (smartcomp::SmartComponent* component : smartcomp::GetAllSmartComponents())
        if (component->isTopLevel())
            buildOne(component, [&] { doBuildVisual(component); });
    // Null unless the load came through LoadStation. The builds run after the station's objects
    // have got their visuals.
    if (loadingTaskBuilds)
        for (const auto& build : *loadingTaskBuilds)
            build();

    // An identity view point is taken as none stored, and the camera stays where it is.
    if (!isIdentityPose(layout->lastViewPointPose()))
        Camera::Get()->setWorldPose(toFloatPose(layout->lastViewPointPose()));
    // Attachments wait until the objects are built, because doAddAttachment looks up the visuals
    // of both ends. One that fails is logged and the rest still go on.
    for (layout::Attachment* attachment : layout->attachments()) {
        try {
            doAddAttachment(attachment->getSourceId(), attachment->getTargetId(), attachment->getPose());
        } catch (const std::exception& error) {
            AppLogger::inst().error(std::string("cannot show an attachment: ") + error.what());
        }
    }
    // Until the queue is empty, so that what a load task queues runs with
    // this load too; each task runs without the lock, as it may queue more.
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(loadTaskMutex);
            if (loadTasks.empty())
                break;
            // Taken off the queue before it runs, so a task that throws is logged once and not
            // tried again.
            task = std::move(loadTasks.front());
            loadTasks.pop_front();
        }
        try {
            task();
        } catch (const std::exception& error) {
            AppLogger::inst().error(std::string("load task failed: ") + error.what());
        }
    }
}

void Scene::closeStation()
{
    // The bookkeeping of the calling thread names visuals that go now.
    selectedFaces.clear();
    highlightedBody = nullptr;
    highlightedBodyId = 0;
    highlightedFace = {};
    highlightedEdge.reset();
    addRenderTask([this] {
        doDeleteCopiedVisual();
        // Every registered top-level visual but the origin frame stands for
        // an object of the station (task frames included).
        std::vector<Visual*> stationVisuals;
        // Collected first and deleted in a second loop, so that the list of children is not
        // changed while it is being walked. A child that is not registered under its own id is
        // left alone.
        for (Visual* child : worldVisual->getChildren()) {
            auto it = visuals.find(child->getId());
            if (it != visuals.end() && it->second == child && child->getId() != originFrameId)
                stationVisuals.push_back(child);
        }
        for (Visual* visual : stationVisuals) {
            // The state manager must drop its entry while the visual still exists; doRemoveVisual
            // keeps the same order.
            stateManager->remove(visual);
            deleteVisual(visual);
        }
        selectedVisuals.clear();
        setBorderHighlightEnabled(false);
    });
}

void Scene::addMechanism(sdf::SdfNode* node, bool withChildren)
{
    const std::uint32_t id = node->getId();
    addRenderTask([this, id, withChildren] {
        // The kind is read from the object when the task runs. A node that is none of the three
        // kinds builds nothing.
        withNode(id, [&](sdf::SdfNode* n) {
            if (n->isType(sdf::ObjectType::Manipulator))
                CreateManipulatorVisual(buildChildVisual(n), n, withChildren);
            else if (n->isType(sdf::ObjectType::Tool))
                ToolVisual::Build(buildChildVisual(n), n, withChildren);
            else if (n->isType(sdf::ObjectType::Device))
                DeviceVisual::Build(buildChildVisual(n), n, withChildren);
        });
    });
}

void Scene::addAssembly(sdf::SdfNode* node)
{
    const std::uint32_t id = node->getId();
    addRenderTask([this, id] { withNode(id, [&](sdf::SdfNode* n) { AssemblyVisual::Build(buildChildVisual(n), n); }); });
}

void Scene::addPart(sdf::SdfNode* node)
{
    const std::uint32_t id = node->getId();
    addRenderTask([this, id] { withNode(id, [&](sdf::SdfNode* n) { PartVisual::Build(buildChildVisual(n), n); }); });
}

void Scene::addBody(sdf::SdfNode* part, sdf::SdfNode* body)
{
    const std::uint32_t partId = part->getId();
    const std::uint32_t bodyId = body->getId();
    addRenderTask([this, partId, bodyId] {
        // The body is built below its part's visual, so the part has to be drawn first; without it
        // the body is skipped.
        auto it = visuals.find(partId);
        if (it == visuals.end())
            return;
        withNode(bodyId, [&](sdf::SdfNode* n) { PartVisual::BuildBody(it->second, n); });
    });
}

void Scene::addFrame(sdf::SdfNode* node)
{
    const std::uint32_t id = node->getId();
    addRenderTask([this, id] {
        withNode(id, [&](sdf::SdfNode* n) {
            // A visual parent id of 0 stands for the world.
            Visual* parent = n->getVisParentId() != 0 ? GetVisual(n->getVisParentId()) : worldVisual;
            FrameVisual::Build(parent, n);
        });
    });
}

void Scene::addPointCloud(sdf::SdfNode* node)
{
    const std::uint32_t id = node->getId();
    addRenderTask([this, id] { withNode(id, [&](sdf::SdfNode* n) { PointCloudVisual::Build(worldVisual, n); }); });
}

void Scene::buildVisual(smartcomp::SmartComponent* component)
{
    const std::uint32_t id = component->getId();
    addRenderTask([this, id] {
        if (!sdf::SdfManager::Exists(id))
            return;
        if (auto* component = sdf::SdfManager::Get<smartcomp::SmartComponent>(id))
            doBuildVisual(component);
    });
}

void Scene::doBuildVisual(smartcomp::SmartComponent* component)
{
    // Components without a visual are passed over here, so neither the load nor buildVisual has to
    // check.
    if (component->hasVisual())
        smartcomp::BuildVisual(component, buildChildVisual(component));
}

void Scene::addTaskFrame(std::uint32_t id, const rob::PoseTemplate<double>& pose)
{
    addRenderTask([this, id, pose] { FrameVisual::Build(worldVisual, id, toFloatPose(pose)); });
}

void Scene::removeVisual(std::uint32_t id) { addRenderTask([this, id] { doRemoveVisual(id); }); }

void Scene::doRemoveVisual(std::uint32_t id)
{
    auto it = visuals.find(id);
    // An unknown id is ignored, so removing the same visual twice does nothing the second time.
    // The world visual is refused because it is the root on which the others hang.
    if (it == visuals.end() || it->second == worldVisual)
        return;
    Visual* visual = it->second;
    stateManager->remove(visual);
    std::erase(selectedVisuals, id);
    deleteVisual(visual);
}

void Scene::setVisualPose(std::uint32_t id, const rob::PoseTemplate<float>& pose)
{
    addRenderTask([this, id, pose] {
        if (auto it = visuals.find(id); it != visuals.end())
            it->second->setPose(pose);
    });
}

void Scene::setVisualWorldPose(std::uint32_t id, const rob::PoseTemplate<float>& pose)
{
    addRenderTask([this, id, pose] { GetVisual(id)->setWorldPose(pose); });
}

void Scene::setVisualWorldPose(Visual* visual, const rob::PoseTemplate<float>& pose)
{
    // The pointer is used only when the task runs, so the visual must stay alive until then.
    addRenderTask([visual, pose] { visual->setWorldPose(pose); });
}

void Scene::setVisualsOrientations(std::vector<std::uint32_t> ids,
                                   std::vector<rob::OrientTemplate<double>> orientations)
{
    // Checked before posting, so the mismatch is thrown to the caller: 3 ids with 2 orientations
    // change nothing. The loop in the task relies on equal lengths.
    if (ids.size() != orientations.size())
        throw std::invalid_argument("setVisualsOrientations: " + std::to_string(ids.size()) + " ids but " +
                                    std::to_string(orientations.size()) + " orientations");
    addRenderTask([this, ids = std::move(ids), orientations = std::move(orientations)] {
        for (std::size_t i = 0; i < ids.size(); ++i)
            GetVisual(ids[i])->setOrientation(orientations[i]);
    });
}

void Scene::setLocalOrigin(std::uint32_t id, const rob::PoseTemplate<float>& worldPose,
                           const rob::PoseTemplate<float>& childCorrection)
{
    addRenderTask([this, id, worldPose, childCorrection] { doSetLocalOrigin(id, worldPose, childCorrection); });
}

// Moves the origin of a visual, with a correction that can keep its content in place. With the
// origin at x = 0 and a child at x = 4, moving the origin to 10 with a correction of -10 puts the
// child at -6 locally, which is 4 in the world again.
void Scene::doSetLocalOrigin(std::uint32_t id, const rob::PoseTemplate<float>& worldPose,
                             const rob::PoseTemplate<float>& childCorrection)
{
    Visual* visual = GetVisual(id);
    // Handles and local frames belong to the origin, not to the content.
    for (Visual* child : visual->getChildren())
        if (!child->isType({VisualType::Gui, VisualType::Frame}))
            child->setPose(childCorrection * child->getPose());
    visual->setWorldPose(worldPose);
}

void Scene::moveVisualToParent(std::uint32_t id, std::uint32_t parentId, const rob::PoseTemplate<float>& worldPose)
{
    addRenderTask([this, id, parentId, worldPose] { doMoveVisualToParent(id, parentId, worldPose); });
}

void Scene::doMoveVisualToParent(std::uint32_t id, std::uint32_t parentId, const rob::PoseTemplate<float>& worldPose)
{
    Visual* visual = GetVisual(id);
    (parentId == 0 ? worldVisual : GetVisual(parentId))->attachVisual(visual);
    // Set after the attaching, so that the visual ends at this world pose whatever its new
    // parent's pose is.
    visual->setWorldPose(worldPose);
    selection::VisualSelection::Get()->markDirty(visual);
}

void Scene::reparentVisual(std::uint32_t id, std::uint32_t parentId)
{
    addRenderTask([this, id, parentId] {
        Visual* visual = GetVisual(id);
        Visual* parent = parentId == 0 ? worldVisual : GetVisual(parentId);
        // Hanging a visual on itself would make a loop in the tree, so that request is dropped.
        // Unlike doMoveVisualToParent, no pose is set here.
        if (visual != parent)
            parent->attachVisual(visual);
    });
}

void Scene::attachVisual(std::uint32_t parentId, Visual* visual)
{
    addRenderTask([this, parentId, visual] { GetVisual(parentId)->attachVisual(visual); });
}

void Scene::detachVisual(Visual* visual)
{
    // Detached means hung on the world, so the visual keeps a parent and stays in the scene.
    addRenderTask([this, visual] { worldVisual->attachVisual(visual); });
}

void Scene::addTempVisual(Visual* visual)
{
    // Temporary visuals have their own map, so lookups in visuals do not find them through this
    // entry.
    std::lock_guard lock(sceneMutex);
    tempVisuals[visual->getId()] = visual;
}

void Scene::removeTempVisual(std::uint32_t id)
{
    addRenderTask([this, id] {
        Visual* visual = nullptr;
        {
            std::lock_guard lock(sceneMutex);
            auto it = tempVisuals.find(id);
            // The GUI cannot know whether the build it posted found its parent.
            if (it == tempVisuals.end())
                return;
            visual = it->second;
            // The entry goes before the visual does, so getTempVisual cannot hand out the pointer
            // once deletion has begun.
            tempVisuals.erase(it);
        }
        visual->clearChildren();
        delete visual;
    });
}

Visual* Scene::getTempVisual(std::uint32_t id) const
{
    std::lock_guard lock(sceneMutex);
    auto it = tempVisuals.find(id);
    return it == tempVisuals.end() ? nullptr : it->second;
}

const TopoDS_Face& Scene::GetBodyFace(std::uint32_t id, std::uint32_t index)
{
    auto* solid = dynamic_cast<SolidVisual*>(Get()->GetVisual(id));
    if (!solid)
        throw std::invalid_argument("visual " + std::to_string(id) + " is no solid body");
    // FindKey counts from 1, so valid indices run from 1 to the number of faces, and 0 names none.
    return TopoDS::Face(solid->getFaceMap().FindKey(int(index)));
}

TopoDS_Face Scene::GetBodyFaceInWorld(std::uint32_t id, std::uint32_t index)
{
    // The copy shares its geometry with the body's face but has its own location, so moving it
    // leaves the face map unchanged.
    TopoDS_Face face = GetBodyFace(id, index);
    rob::PoseTemplate<float> pose;
    {
        std::lock_guard lock(Get()->sceneMutex);
        pose = Get()->GetVisual(id)->getWorldPose();
    }
    // The false argument keeps Move from throwing when the transformation contains a scale or
    // mirroring.
    if (!pose.isIdentity())
        face.Move(TopLoc_Location(geometry::PoseToTrsf(rob::PoseTemplate<double>(pose))), false);
    return face;
}

void Scene::addAttachment(std::uint32_t sourceId, std::uint32_t targetId, const rob::PoseTemplate<double>& pose)
{
    addRenderTask([this, sourceId, targetId, pose] { doAddAttachment(sourceId, targetId, pose); });
}

void Scene::doAddAttachment(std::uint32_t sourceId, std::uint32_t targetId, const rob::PoseTemplate<double>& pose)
{
    Visual* source = GetVisual(sourceId);
    GetVisual(targetId)->attachVisual(source);
    // The pose is relative to the target, so it is set once the source hangs there.
    source->setPose(toFloatPose(pose));
    source->setAttachState(true);
}

// The old target's id is not needed, because the source is simply moved to its new parent.
void Scene::deleteAttachment(std::uint32_t sourceId, std::uint32_t, std::uint32_t newParentId,
                             const rob::PoseTemplate<double>& pose)
{
    addRenderTask([this, sourceId, newParentId, pose] { doDeleteAttachment(sourceId, newParentId, pose); });
}

void Scene::doDeleteAttachment(std::uint32_t sourceId, std::uint32_t newParentId, const rob::PoseTemplate<double>& pose)
{
    Visual* source = GetVisual(sourceId);
    // Id 0 puts the source back on the world; the pose is then relative to whichever parent was
    // chosen.
    Visual* parent = newParentId != 0 ? GetVisual(newParentId) : worldVisual;
    parent->attachVisual(source);
    source->setPose(toFloatPose(pose));
    source->setAttachState(false);
}

void Scene::doSetVisualVisible(std::uint32_t id, bool visible)
{
    // An id without a visual returns here and so never enters hiddenIds.
    auto it = visuals.find(id);
    if (it == visuals.end())
        return;
    Visual* visual = it->second;
    visual->setVisible(visible, true);
    // Shown again with all below it, as the display mode draws them.
    forgetHidden(visual);
    // The display mode is applied after setVisible, which has just shown the whole subtree. When
    // hiding, the id is inserted after forgetHidden, which would otherwise drop it again.
    if (visible)
        applyDisplayMode(visual);
    else
        hiddenIds.insert(id);
    using enum VisualType;
    // Types that group other visuals are switched as compound objects, the rest singly, so
    // selection follows visibility in both cases.
    if (visual->isType({Part, Assembly, Manipulator, Tool, Device, Link, WObj, Path, MoveInstruction}))
        selection::VisualSelection::Get()->setCompoundObjectEnabled(visual, visible);
    else
        selection::VisualSelection::Get()->setObjectEnabled(visual, visible);
}

} // namespace vtl::visual
