/*
 * Controls which visuals are shown and selected, along with the translucent copy of a visual, the
 * coloured faces of solids and the generated edges. Selected visuals are kept by id in
 * selectedVisuals, which changes mostly inside render tasks, while selectedFaces changes at once
 * in the calling code and just the colouring is queued. Tasks look visuals up again by id, so one
 * removed in the meantime is skipped. Selecting visuals first queues the clearing of the old
 * selection and then the new one, so it depends on tasks running in queue order.
 */
#include "visual/Camera.h"
#include "visual/CurveVisuals.h"
#include "visual/Scene.h"
#include "visual/Visual.h"
#include "visual/VisualStateManager.h"
#include "visual/Visuals.h"

#include "common/AppLogger.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"

#include <TopoDS_Edge.hxx>

#include <Ogre.h>

#include <algorithm>
#include <mutex>

namespace vtl::visual {

namespace {

// True for any of the five operation kinds below. Such an id is handled through its paths, so a
// new operation kind must be added here for setVisualVisible to reach its paths.
bool isOperation(std::uint32_t id)
{
    using enum sdf::ObjectType;
    for (sdf::ObjectType kind :
         {GenericOperation, ProcessSubOperation, FeatureOperation, ProcessOperation, CompoundOperation})
        if (sdf::SdfManager::IsA(id, kind))
            return true;
    return false;
}

std::vector<task::Path*> pathsOf(task::Operation* operation)
{
    std::vector<task::Path*> paths;
    operation->collectPaths(paths);
    return paths;
}

} // namespace

// Runs f if the id is registered and does nothing otherwise. Tasks use it because a visual may
// disappear between queuing and running.
void Scene::withVisual(std::uint32_t id, const std::function<void(Visual*)>& f)
{
    if (auto it = visuals.find(id); it != visuals.end())
        f(it->second);
}

// ---------------------------------------------------------------- visibility

void Scene::setVisualVisible(std::uint32_t id, bool visible)
{
    if (!sdf::SdfManager::Exists(id))
        return;
    // The visibility of an operation is passed on to its paths, one call per path. The current
    // selection is dropped as well, whether the paths are shown or hidden.
    if (isOperation(id)) {
        clearSelections();
        if (auto* operation = sdf::SdfManager::Get<task::Operation>(id))
            for (task::Path* path : pathsOf(operation))
                setVisualVisible(path->getId(), visible);
        return;
    }
    addRenderTask([this, id, visible] { doSetVisualVisible(id, visible); });
}

void Scene::setTargetVisualVisible(bool visible) { setVisibleOfType(VisualType::RobTarget, visible, false); }

// ---------------------------------------------------------------- copied visual

void Scene::showCopiedVisual(std::uint32_t id, const rob::PoseTemplate<float>& pose)
{
    addRenderTask([this, id, pose] { doShowCopiedVisual(id, pose); });
}

void Scene::doShowCopiedVisual(std::uint32_t id, const rob::PoseTemplate<float>& pose)
{
    // A copy with the same id is reused, so repeated calls just move it. A different id discards
    // the old copy first, even if the new source then turns out not to exist.
    if (copiedVisual && copiedVisual->getId() != id)
        doDeleteCopiedVisual();
    if (!copiedVisual) {
        auto source = visuals.find(id);
        if (source == visuals.end())
            return;
        // The copy hangs under the world visual, outside the registry.
        const std::optional<Visual*> copy = source->second->copy(worldVisual);
        // Either an empty optional or a null pointer means that no copy was made; copiedVisual
        // then stays null and a later call tries again.
        if (!copy || !*copy)
            return;
        copiedVisual = *copy;
        copiedVisual->setMaterial("TransBody", "", "");
    }
    copiedVisual->setVisible(true, true);
    copiedVisual->setWorldPose(pose);
}

void Scene::hideCopiedVisual()
{
    addRenderTask([this] {
        if (copiedVisual)
            copiedVisual->setVisible(false, true);
    });
}

void Scene::deleteCopiedVisual()
{
    addRenderTask([this] { doDeleteCopiedVisual(); });
}

void Scene::doDeleteCopiedVisual()
{
    if (!copiedVisual)
        return;
    // The copied children must be cleared while the copy still exists. It is then deleted directly
    // and not through deleteVisual, because it is not in the registry.
    copiedVisual->clearCopiedChildren();
    delete copiedVisual;
    copiedVisual = nullptr;
}

bool Scene::isCopiedVisualVisible() const
{
    // Called outside the render tasks, so the pointer is tested and used under one lock.
    std::lock_guard lock(sceneMutex);
    return copiedVisual && copiedVisual->isVisible();
}

// ---------------------------------------------------------------- selection of visuals

void Scene::setVisualSelected(Visual* visual) { setVisualSelected(visual->getId()); }

void Scene::setVisualSelected(std::uint32_t id) { setVisualsSelected({id}); }

// Replaces the whole selection, faces included. The border highlight is switched on in the last
// task because the clearing task queued before it switches it off.
void Scene::setVisualsSelected(const std::vector<std::uint32_t>& ids)
{
    clearHighlightedVisual();
    clearSelections();
    addRenderTask([this, ids] {
        for (std::uint32_t id : ids)
            doSelectVisual(id);
        setBorderHighlightEnabled(true);
    });
}

// Adds to the selection without clearing it. An id with a visual is selected directly; a task or
// operation without one is resolved to its parts, which come back through this method. For a task
// these are its paths, its tool, work object and joint target items, and its manipulator.
void Scene::doSelectVisual(std::uint32_t id)
{
    if (auto it = visuals.find(id); it != visuals.end()) {
        selectedVisuals.push_back(id);
        stateManager->setLayer(it->second, VisualStateLayer::Selected, true);
        stateManager->refresh(it->second);
        return;
    }
    if (!sdf::SdfManager::Exists(id))
        return;
    if (auto* task = sdf::SdfManager::Get<task::Task>(id)) {
        for (task::Path* path : task->getPaths())
            doSelectVisual(path->getId());
        const auto& items = task->getDataItems();
        // The pointer argument serves just to pick Item and is not dereferenced, hence the typed
        // nulls below. The items are scanned once per kind, so ids are added grouped by kind and
        // not in list order.
        auto selectItems = [&]<typename Item>(Item*) {
            for (task::DataItem* item : items)
                if (dynamic_cast<Item*>(item))
                    doSelectVisual(item->getId());
        };
        selectItems(static_cast<task::ToolDataItem*>(nullptr));
        selectItems(static_cast<task::WObjDataItem*>(nullptr));
        selectItems(static_cast<task::JointTargetDataItem*>(nullptr));
        // Zero means the task has no manipulator.
        if (const unsigned manipulator = task->getManipulatorId(); manipulator != 0)
            doSelectVisual(manipulator);
    } else if (auto* operation = sdf::SdfManager::Get<task::Operation>(id)) {
        for (task::Path* path : pathsOf(operation))
            doSelectVisual(path->getId());
    }
}

void Scene::clearSelections()
{
    clearSelectedFaces();
    clearSelectedVisuals();
}

void Scene::clearSelectedVisuals()
{
    addRenderTask([this] {
        doClearSelectedVisuals();
        setBorderHighlightEnabled(false);
    });
}

void Scene::doClearSelectedVisuals()
{
    // Ids whose visual is gone are skipped here, and the clear below drops them from the list.
    for (std::uint32_t id : selectedVisuals) {
        withVisual(id, [&](Visual* visual) {
            stateManager->setLayer(visual, VisualStateLayer::Selected, false);
            stateManager->refresh(visual);
        });
    }
    selectedVisuals.clear();
}

void Scene::selectPointCloud(const std::unordered_map<std::uint32_t, std::vector<std::uint64_t>>& selection)
{
    {
        std::lock_guard lock(sceneMutex);
        // Taking these ids out early keeps the queued clearing from resetting their state. With 4
        // and 9 selected and a new selection for 4, the list shrinks to 9, the clearing task
        // resets 9, and the last task adds 4 back. The border highlight stays off afterwards.
        std::erase_if(selectedVisuals, [&](std::uint32_t id) { return selection.contains(id); });
    }
    clearHighlightedVisual();
    clearSelections();
    addRenderTask([this, selection] {
        for (const auto& [id, indices] : selection) {
            withVisual(id, [&](Visual* visual) {
                // Ids that do not belong to a point cloud are ignored and do not enter the
                // selection.
                if (auto* cloud = dynamic_cast<PointCloudVisual*>(visual)) {
                    cloud->setSelectedIndices(indices);
                    selectedVisuals.push_back(id);
                }
            });
        }
    });
}

// A visual counts as selected if it or an ancestor is in the list. The walk stops after testing
// the first top-level visual, so a selection above that does not count. Null gives false.
bool Scene::isSelected(const Visual* visual) const
{
    std::lock_guard lock(sceneMutex);
    for (const Visual* current = visual; current; current = current->getParent()) {
        if (std::find(selectedVisuals.begin(), selectedVisuals.end(), current->getId()) != selectedVisuals.end())
            return true;
        if (current->isTopLevel())
            return false;
    }
    return false;
}

std::vector<std::uint32_t> Scene::getSelectedVisuals() const
{
    // Returns a copy made under the lock. A selection that is queued but has not run yet is not in
    // it.
    std::lock_guard lock(sceneMutex);
    return selectedVisuals;
}

void Scene::setBorderHighlightEnabled(bool enabled)
{
    // The wish is stored even when there is no camera or viewport to apply it to.
    borderHighlight = enabled;
    Camera* camera = Camera::Get();
    Ogre::Viewport* viewport = camera ? camera->ogreCamera()->getViewport() : nullptr;
    if (!viewport)
        return;
    auto& compositors = Ogre::CompositorManager::getSingleton();
    // The compositor is added the first time a viewport has no chain, and later calls just switch
    // it. Position -1 appends it to the chain.
    if (!compositors.hasCompositorChain(viewport)) {
        AppLogger::inst().trace("addCompositor: BorderHighlight");
        if (!compositors.addCompositor(viewport, "BorderHighlight", -1))
            return;
    }
    compositors.setCompositorEnabled(viewport, "BorderHighlight", enabled);
}

// ---------------------------------------------------------------- faces of solids

void Scene::selectBaseFace(std::uint32_t id, std::uint32_t face) { selectFace(id, face, "#10C279"); }

void Scene::selectSideFace(std::uint32_t id, std::uint32_t face) { selectFace(id, face, "#0D8DDF"); }

// Adds a face to the selection without clearing the others. Base and side faces share one list, so
// a face already in it keeps its first colour. The colour pointer is captured as it is and must
// outlive the task, which the string literals passed above do.
void Scene::selectFace(std::uint32_t id, std::uint32_t face, const char* colour)
{
    SolidVisual* solid = nullptr;
    {
        std::lock_guard lock(sceneMutex);
        // An id without a visual makes at() throw std::out_of_range; a visual that is not a solid
        // gives null and the call ends below.
        solid = dynamic_cast<SolidVisual*>(visuals.at(id));
    }
    if (!solid || faceIsSelected(id, face))
        return;
    clearHighlightedVisual();
    selectedFaces.push_back({id, face});
    addRenderTask([this, id, face, colour] {
        withVisual(id, [&](Visual* visual) {
            if (auto* target = dynamic_cast<SolidVisual*>(visual))
                target->setFaceColor(face, colour);
        });
    });
}

void Scene::clearSelectedFace(std::uint32_t id, std::uint32_t face)
{
    clearHighlightedVisual();
    SolidVisual* solid = nullptr;
    {
        std::lock_guard lock(sceneMutex);
        solid = dynamic_cast<SolidVisual*>(visuals.at(id));
    }
    // The match needs both the solid and the face number, since different solids can use the same
    // face numbers.
    auto it = std::find(selectedFaces.begin(), selectedFaces.end(), SolidFace{id, face});
    if (!solid || it == selectedFaces.end())
        return;
    selectedFaces.erase(it);
    addRenderTask([this, id, face] {
        withVisual(id, [&](Visual* visual) {
            if (auto* target = dynamic_cast<SolidVisual*>(visual))
                target->clearSelectedFace(face);
        });
    });
}

void Scene::clearSelectedFaces()
{
    for (const SolidFace& selected : selectedFaces) {
        // Copied out because the list is cleared below, possibly before the tasks run.
        const std::uint32_t id = selected.solid;
        const std::uint32_t face = selected.face;
        addRenderTask([this, id, face] {
            withVisual(id, [&](Visual* visual) {
                if (auto* target = dynamic_cast<SolidVisual*>(visual))
                    target->clearSelectedFace(face);
            });
        });
    }
    selectedFaces.clear();
}

bool Scene::faceIsSelected(std::uint32_t solidId, std::uint32_t face) const
{
    return std::find(selectedFaces.begin(), selectedFaces.end(), SolidFace{solidId, face}) != selectedFaces.end();
}

// ---------------------------------------------------------------- generated edges

Visual* Scene::findGeneratedEdge(std::uint32_t id, const TopoDS_Edge& edge) const
{
    auto it = visuals.find(id);
    if (it == visuals.end())
        return nullptr;
    for (Visual* child : it->second->getChildren()) {
        auto* candidate = dynamic_cast<EdgeVisual*>(child);
        if (candidate && candidate->isType(VisualType::GeneratedEdge) && candidate->getEdge().IsEqual(edge))
            return candidate;
    }
    return nullptr;
}

void Scene::addGeneratedEdge(std::uint32_t id, const TopoDS_Edge& edge)
{
    addRenderTask([this, id, edge] {
        withVisual(id, [&](Visual* parent) {
            const std::optional<EdgeVisual*> made = CreateEdgeVisual(
                parent, "genedge_", edge, "GeneratedEdge", "BodyCurveHighlighted", "BodyCurveSelected", true);
            // Registration puts the edge into the lookup by id, which selectGeneratedEdge needs to
            // select it.
            if (made)
                registerVisual(*made);
        });
    });
}

void Scene::removeGeneratedEdge(std::uint32_t id, const TopoDS_Edge& edge)
{
    addRenderTask([this, id, edge] {
        if (Visual* found = findGeneratedEdge(id, edge))
            deleteVisual(found);
    });
}

void Scene::selectGeneratedEdge(std::uint32_t id, const TopoDS_Edge& edge)
{
    clearHighlightedVisual();
    clearSelections();
    addRenderTask([this, id, edge] {
        // The lookup happens inside the task, so an edge added by a task queued earlier is found.
        if (Visual* found = findGeneratedEdge(id, edge))
            doSelectVisual(found->getId());
    });
}

} // namespace vtl::visual
