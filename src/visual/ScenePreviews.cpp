/*
 * Builds and removes the temporary visuals that preview joints, frames, edges, points, targets and
 * faces, and applies a few display settings. Calls queue a task with copies of their arguments,
 * and the task does the work through the methods prefixed with do. Curves, points and faces each
 * have a list that deleteVisuals empties, while previewed frames sit in a map by id. Some calls
 * replace what their list holds and others add to it, so check which before reusing one. Replacing
 * faces relies on tasks running in the order they were queued.
 */
#include "visual/CurveVisuals.h"
#include "visual/Grid.h"
#include "visual/Camera.h"
#include "visual/PreviewVisualsHelper.h"
#include "visual/Scene.h"
#include "visual/TargetVisuals.h"
#include "visual/Visual.h"
#include "visual/Visuals.h"

#include "common/Format.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"

#include <BRepTools_WireExplorer.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>

#include <stdexcept>

namespace vtl::visual {

namespace {

constexpr std::uint8_t OverlayQueue = 80;  // drawn over the scene (depth cleared first)

// For calls where the frame must already exist: an unknown id throws from inside the render task.
// getPreviewedFrameVisual does the same lookup but returns nullptr.
FrameVisual* frameEntry(const std::unordered_map<std::uint32_t, FrameVisual*>& frames, std::uint32_t id)
{
    auto it = frames.find(id);
    if (it == frames.end())
        throw std::logic_error("no previewed frame with id " + std::to_string(id));
    return it->second;
}

// The first generated edge directly below the visual that holds the same
// edge (same shape, location and orientation).
EdgeVisual* generatedEdgeOf(const Visual* visual, const TopoDS_Edge& edge)
{
    for (Visual* child : visual->getChildren())
        if (child->isType(VisualType::GeneratedEdge))
            if (auto* edgeVisual = dynamic_cast<EdgeVisual*>(child); edgeVisual && edgeVisual->getEdge().IsEqual(edge))
                return edgeVisual;
    return nullptr;
}

} // namespace

// Joint and frame previews.

void Scene::createPreviewedJointVisual()
{
    addRenderTask([this] {
        previewedJointVisual = new PreviewedJointVisual(worldVisual);
        // Starts hidden because it has no axis yet; setPreviewedJointVisible supplies one and
        // shows it.
        previewedJointVisual->setVisible(false, true);
    });
}

void Scene::removePreviewedJointVisual()
{
    addRenderTask([this] {
        if (!previewedJointVisual)
            return;
        deleteVisual(previewedJointVisual);
        previewedJointVisual = nullptr;
    });
}

void Scene::setPreviewedJointVisible(const rob::PosTemplate<double>& start, const rob::PosTemplate<double>& end)
{
    addRenderTask([this, start, end] {
        if (!previewedJointVisual)
            return;
        // The axis is set before the visual is shown, so it does not appear at its previous place.
        previewedJointVisual->setAxis(start, end);
        previewedJointVisual->setVisible(true, true);
    });
}

void Scene::setPreviewedJointInvisible()
{
    addRenderTask([this] {
        if (previewedJointVisual)
            previewedJointVisual->setVisible(false, true);
    });
}

void Scene::createPreviewedFrameVisual(std::uint32_t id, bool solid)
{
    addRenderTask([this, id, solid] {
        FrameVisual* frame = FrameVisual::Build(worldVisual, solid ? 1u : 3u);
        // An earlier frame under the same id is replaced, not deleted: its
        // owner may still remove it through the visual tree.
        previewedFrameVisuals[id] = frame;
    });
}

void Scene::removePreviewedFrameVisual(std::uint32_t id)
{
    addRenderTask([this, id] { doRemovePreviewedFrameVisual(id); });
}

void Scene::doRemovePreviewedFrameVisual(std::uint32_t id)
{
    // An unknown id throws here, before anything is deleted. The map entry goes right after the
    // visual, so no lookup can return the deleted frame.
    deleteVisual(frameEntry(previewedFrameVisuals, id));
    previewedFrameVisuals.erase(id);
}

void Scene::setPreviewedFrameVisible(std::uint32_t id, const rob::PoseTemplate<double>& pose)
{
    addRenderTask([this, id, pose] {
        FrameVisual* frame = frameEntry(previewedFrameVisuals, id);
        // Move first, then show, so the frame does not appear at its old pose.
        frame->setWorldPose(rob::PoseTemplate<float>(pose));
        frame->setVisible(true, false);
    });
}

void Scene::setPreviewedFrameInvisible(std::uint32_t id)
{
    addRenderTask([this, id] { frameEntry(previewedFrameVisuals, id)->setVisible(false, false); });
}

FrameVisual* Scene::getPreviewedFrameVisual(std::uint32_t id) const
{
    auto it = previewedFrameVisuals.find(id);
    return it == previewedFrameVisuals.end() ? nullptr : it->second;
}

// Edge and wire previews: they share the curve previews' list.

EdgeVisual* Scene::doAddEdgePreview(const TopoDS_Edge& edge, const rob::PoseTemplate<float>& pose,
                                    const std::string& prefix)
{
    const std::optional<EdgeVisual*> made =
        CreateEdgeVisual(worldVisual, prefix, edge, "PreviewCurve", "PreviewCurve", "PreviewCurve", false);
    // No visual could be made for this edge: nothing is added to the list, and callers must expect
    // nullptr.
    if (!made)
        return nullptr;
    EdgeVisual* visual = *made;
    visual->setPose(pose);
    visual->setRenderQueueGroup(OverlayQueue);
    previewCurveVisuals.push_back(visual);
    return visual;
}

// Shared by the curve, point, face and dimension lists. Clearing at the end keeps deleted pointers
// from being deleted again by the next call.
void Scene::deleteVisuals(std::vector<Visual*>& list)
{
    // Through deleteVisual, so no child or picking entry outlives a preview.
    for (Visual* visual : list)
        deleteVisual(visual);
    list.clear();
}

void Scene::doRemovePreviewCurves() { deleteVisuals(previewCurveVisuals); }

// Replaces the current curve previews with one visual per wire edge. Numbers run on across wires:
// with firstNumber 0, a wire of three edges takes 0 to 2 and the next wire starts at 3. A number
// is used up even if its edge yields no visual.
void Scene::doPreviewWires(const std::vector<TopoDS_Wire>& wires, const rob::PoseTemplate<float>& pose,
                           std::uint32_t firstNumber, bool arrows)
{
    doRemovePreviewCurves();
    std::uint32_t number = firstNumber;
    for (const TopoDS_Wire& wire : wires) {
        // Starting as true when arrows are off disables the placement below. Otherwise the flag is
        // reset for each wire, so every wire gets its own arrow.
        bool arrowPlaced = !arrows;
        // BRepTools_WireExplorer walks the edges in connection order, so the arrow lands near the
        // start of the wire and not on an arbitrary edge.
        for (BRepTools_WireExplorer it(wire); it.More(); it.Next()) {
            EdgeVisual* visual = doAddEdgePreview(it.Current(), pose, common::format("previewed_edge_{}", number++));
            // If the first edge produced no visual, the arrow moves on to the next one that did.
            if (visual && !arrowPlaced) {
                visual->addArrow(false);
                arrowPlaced = true;
            }
        }
    }
}

// All edges get the same prefix, unlike the numbered names of doPreviewWires. With replace false
// the new edges join the previews already shown.
void Scene::doPreviewEdges(const std::vector<TopoDS_Edge>& edges, const rob::PoseTemplate<float>& pose,
                           const std::string& prefix, bool replace)
{
    if (replace)
        doRemovePreviewCurves();
    for (const TopoDS_Edge& edge : edges)
        doAddEdgePreview(edge, pose, prefix);
}

void Scene::previewCurves(const std::vector<TopoDS_Wire>& wires, const rob::PoseTemplate<float>& pose)
{
    addRenderTask([this, wires, pose] { doPreviewWires(wires, pose, 0, true); });
}

void Scene::previewWire(const TopoDS_Wire& wire, const rob::PoseTemplate<float>& pose)
{
    addRenderTask([this, wire, pose] { doPreviewWires({wire}, pose, 1, false); });
}

void Scene::previewEdges(const std::vector<TopoDS_Edge>& edges, const rob::PoseTemplate<float>& pose)
{
    addRenderTask([this, edges, pose] { doPreviewEdges(edges, pose, "_previewed_edge_", true); });
}

void Scene::previewEdge(const TopoDS_Edge& edge, const rob::PoseTemplate<float>& pose)
{
    // Adds to the current previews, so repeated calls build up a set; previewEdges starts afresh.
    addRenderTask([this, edge, pose] { doPreviewEdges({edge}, pose, "_previewed_edge_", false); });
}

void Scene::addEdgeArrow(std::uint32_t id, const TopoDS_Edge& edge, bool atEnd)
{
    addRenderTask([this, id, edge, atEnd] {
        // The edge must match in orientation too. Without a matching generated edge the call has
        // no effect.
        if (EdgeVisual* visual = generatedEdgeOf(GetVisual(id), edge))
            visual->addArrow(atEnd);
    });
}

void Scene::clearEdgeArrow(std::uint32_t id, const TopoDS_Edge& edge)
{
    addRenderTask([this, id, edge] {
        if (EdgeVisual* visual = generatedEdgeOf(GetVisual(id), edge))
            visual->clearArrow();
    });
}

// Point and target previews.

void Scene::previewPoints(const std::vector<gp_Pnt>& points, std::uint32_t parentId,
                          const rob::ColorTemplate<float>& color)
{
    std::vector<rob::PosTemplate<float>> positions;
    positions.reserve(points.size());
    for (const gp_Pnt& p : points)
        positions.emplace_back(float(p.X()), float(p.Y()), float(p.Z()));
    // The closure is mutable because the positions are moved out when it runs. That makes the task
    // good for a single run: a second one would find the vector emptied.
    addRenderTask([this, positions = std::move(positions), parentId, color]() mutable {
        doPreviewPoints(std::move(positions), parentId, color);
    });
}

void Scene::doPreviewPoints(std::vector<rob::PosTemplate<float>> positions, std::uint32_t parentId,
                            const rob::ColorTemplate<float>& color)
{
    // The points hang under the parent's visual and add to earlier ones. They share
    // previewPointVisuals with the targets, so previewTargets removes them as well.
    auto* visual = new PointsVisual(GetVisual(parentId), positions);
    visual->setColor(color, 1.0f);
    previewPointVisuals.push_back(visual);
}

void Scene::previewTargets(const std::vector<rob::PoseTemplate<float>>& poses)
{
    addRenderTask([this, poses] { doPreviewTargets(poses); });
}

void Scene::doPreviewTargets(const std::vector<rob::PoseTemplate<float>>& poses)
{
    // Clears previewed points along with earlier targets; an empty pose list therefore just
    // removes both.
    doRemovePreviewedPoints();
    for (const auto& pose : poses) {
        auto* target = new RobtargetVisual(worldVisual, sdf::SdfManager::GenerateTransientId());
        target->setPose(pose);
        target->preview();
        previewPointVisuals.push_back(target);
    }
}

void Scene::doRemovePreviewedPoints() { deleteVisuals(previewPointVisuals); }

void Scene::removePreviewedPoints()
{
    addRenderTask([this] { doRemovePreviewedPoints(); });
}

// Face previews: a new call replaces the earlier faces.

void Scene::doRemovePreviewFaces() { deleteVisuals(previewFaceVisuals); }

void Scene::removePreviewFaces()
{
    addRenderTask([this] { doRemovePreviewFaces(); });
}

void Scene::doPreviewFaces(const std::vector<TopoDS_Face>& faces, std::uint32_t parentId)
{
    Visual* parent = GetVisual(parentId);
    for (const TopoDS_Face& face : faces)
        previewFaceVisuals.push_back(SolidVisual::BuildWithMaterial(parent, face, "PreviewFace"));
}

void Scene::previewFaces(std::vector<TopoDS_Face> faces, std::uint32_t parentId)
{
    // Removal is queued as a task of its own, ahead of the one that builds the new faces. Swapping
    // the two would delete the faces just made.
    removePreviewFaces();
    addRenderTask([this, faces = std::move(faces), parentId] { doPreviewFaces(faces, parentId); });
}

void Scene::previewFace(const TopoDS_Face& face, std::uint32_t parentId)
{
    removePreviewFaces();
    addRenderTask([this, face, parentId] { doPreviewFaces({face}, parentId); });
}

// Display settings and body rebuilds.

void Scene::setHandleScale(float scale)
{
    {
        // Written at once under the lock, so the new value is in place before the task runs. The
        // inner block releases the mutex before addRenderTask is called.
        std::lock_guard lock(sceneMutex);
        settings.handleScale = scale;
    }
    addRenderTask([] {});  // the handles pick the scale up on the redraw
}

void Scene::setGridNormalDir(int dir)
{
    {
        std::lock_guard lock(sceneMutex);
        settings.gridNormalDir = dir;
    }
    addRenderTask([this, dir] {
        // The grid and the camera may each be absent; the stored setting is kept either way.
        if (grid)
            grid->setNormalDir(dir);
        if (Camera* camera = Camera::Get())
            camera->setVerticleDir(dir);
    });
}

// Rebuilds the visual of a solid from a new shape. It replaces an existing SolidVisual and does
// not create a first one: an id with no visual, or with one of another type, is left alone. The
// node must be valid during the call, since its id is read here.
void Scene::updateSolidVisual(const sdf::SdfNode* node, const TopoDS_Shape& shape)
{
    // By id: the node may be gone by the time the task runs.
    const std::uint32_t id = node->getId();
    addRenderTask([this, id, shape] {
        withNode(id, [&](sdf::SdfNode* n) {
            auto it = visuals.find(id);
            if (it == visuals.end() || !dynamic_cast<SolidVisual*>(it->second))
                return;
            // Fetch the parent before the removal, which leaves neither the iterator nor the old
            // visual usable. The new solid then takes the old one's place in the tree.
            Visual* parent = it->second->getParent();
            doRemoveVisual(id);
            SolidVisual::Build(parent, n, shape);
        });
    });
}

} // namespace vtl::visual
