/*
 * Changes how existing visuals look: hover highlights, body colours, materials and collision
 * marks. The calling thread keeps the record of what is hovered, while the drawing happens in
 * render tasks that capture ids, not visual pointers, and look the visual up again through
 * withVisual. Body highlights, materials and collision marks are layers in stateManager, while
 * faces, edges and colours are changed on the visuals themselves.
 */
#include "visual/CurveVisuals.h"
#include "visual/EdgeHighlight.h"
#include "visual/Scene.h"
#include "visual/Visual.h"
#include "visual/VisualStateManager.h"
#include "visual/Visuals.h"

#include "sdformat/SdfManager.h"

#include <TopoDS_Edge.hxx>

#include <Ogre.h>

#include <mutex>

namespace vtl::visual {

namespace {

bool isBody(const Visual* visual) { return visual->isType({VisualType::Solid, VisualType::Mesh}); }

// The visual itself when it is a body, else its direct body children.
template <typename F>
void forBodies(Visual* visual, F&& f)
{
    // A part holding two solids and a frame gives two calls to f; a solid one level deeper is not
    // reached.
    if (isBody(visual)) {
        f(visual);
        return;
    }
    for (Visual* child : visual->getChildren())
        if (isBody(child))
            f(child);
}

void paintBody(Visual* body, const rob::ColorTemplate<float>& colour)
{
    if (auto* facets = dynamic_cast<FacetVisual*>(body))
        facets->setBodyColor(colour, 1.0f);
}

void resetBodyColor(Visual* body)
{
    if (auto* facets = dynamic_cast<FacetVisual*>(body))
        facets->resetColor();
}

} // namespace

// ---------------------------------------------------------------- hover highlights

void Scene::setVisualHighlighted(std::uint32_t id)
{
    Visual* visual = nullptr;
    {
        // The lock covers the lookup alone and is released before the overload runs. An unknown id
        // makes at() throw std::out_of_range to the caller.
        std::lock_guard lock(sceneMutex);
        visual = visuals.at(id);
    }
    setVisualHighlighted(visual);
}

void Scene::setVisualHighlighted(Visual* visual)
{
    const std::uint32_t id = visual->getId();
    // The id is compared too because the address of a deleted visual can be reused: the same
    // pointer with id 12 instead of 7 counts as a new hover.
    if (highlightedBody == visual && highlightedBodyId == id)
        return;
    clearHighlightedVisual();
    // Tested after the clearing, so moving onto a selected body still removes the previous
    // highlight but adds none.
    if (isSelected(visual))
        return;
    highlightedBody = visual;
    highlightedBodyId = id;
    addRenderTask([this, id] {
        withVisual(id, [&](Visual* v) {
            stateManager->setLayer(v, VisualStateLayer::Highlighted, true);
            stateManager->refresh(v);
        });
    });
}

void Scene::clearHighlightedVisual()
{
    clearHighlightedFace();
    clearHighlightedEdge();
    clearHighlightedBody();
}

void Scene::clearHighlightedBody()
{
    if (!highlightedBody)
        return;
    // Copied before the fields are reset, because the task runs later and would otherwise look up
    // id 0.
    const std::uint32_t id = highlightedBodyId;
    highlightedBody = nullptr;
    highlightedBodyId = 0;
    addRenderTask([this, id] {
        withVisual(id, [&](Visual* v) {
            stateManager->setLayer(v, VisualStateLayer::Highlighted, false);
            stateManager->refresh(v);
        });
    });
}

void Scene::highlightFace(SolidVisual* solid, std::uint32_t face)
{
    // The caller holds the scene's lock, so the visual is alive here.
    const std::uint32_t id = solid->getId();
    if (SolidFace{id, face} == highlightedFace)
        return;
    clearHighlightedVisual();
    if (faceIsSelected(id, face))
        return;
    highlightedFace = {id, face};
    addRenderTask([this, id, face] {
        withVisual(id, [&](Visual* v) {
            if (auto* target = dynamic_cast<SolidVisual*>(v))
                target->highLightFace(face);
        });
    });
}

void Scene::clearHighlightedFace()
{
    if (highlightedFace.empty())
        return;
    const std::uint32_t id = highlightedFace.solid;
    const std::uint32_t face = highlightedFace.face;
    highlightedFace = {};
    addRenderTask([this, id, face] {
        withVisual(id, [&](Visual* v) {
            if (auto* target = dynamic_cast<SolidVisual*>(v))
                target->clearHighLightFace(face);
        });
    });
}

void Scene::highlightEdge(Visual* visual, const TopoDS_Edge& edge)
{
    // IsEqual also compares location and orientation, so the same edge reversed counts as a
    // different one and is drawn anew.
    if (highlightedEdge && highlightedEdge->visual == visual && highlightedEdge->edge.IsEqual(edge))
        return;
    // Only the previous edge goes, so an edge highlight can stand beside a body or face highlight.
    // setVisualHighlighted and highlightFace clear all three kinds.
    clearHighlightedEdge();
    const std::uint32_t id = visual->getId();
    highlightedEdge = std::make_unique<EdgeHighlight>(EdgeHighlight{visual, id, edge});
    addRenderTask([this, id, edge] {
        withVisual(id, [&](Visual* parent) {
            const std::optional<EdgeVisual*> made =
                CreateEdgeVisual(parent, "highlighted_edge", edge, "BodyCurveHighlighted", "BodyCurveHighlighted",
                                 "BodyCurveSelected", false);
            highlightedEdgeVisual = made ? *made : nullptr;
        });
    });
}

void Scene::clearHighlightedEdge()
{
    if (!highlightedEdge)
        return;
    // The edge visual is read inside the task, not captured, because the task that creates it may
    // not have run yet when the clearing is requested. The member is emptied before the deletion,
    // so a second clearing task finds nothing to delete.
    addRenderTask([this] {
        if (!highlightedEdgeVisual)
            return;
        Visual* edgeVisual = highlightedEdgeVisual;
        highlightedEdgeVisual = nullptr;
        deleteVisual(edgeVisual);
    });
    highlightedEdge.reset();
}

// ---------------------------------------------------------------- colours and materials

void Scene::setVisualColor(std::uint32_t id, float red, float green, float blue)
{
    addRenderTask([this, id, red, green, blue] { doSetColor(id, red, green, blue); });
}

void Scene::doSetColor(std::uint32_t id, float red, float green, float blue)
{
    withVisual(id, [&](Visual* visual) {
        // Colours are painted on the facets directly and bypass the state layers; doResetColor
        // walks the same bodies to undo them.
        forBodies(visual, [&](Visual* body) { paintBody(body, {red, green, blue}); });
    });
}

void Scene::resetColor(Visual* visual) { resetColor(visual->getId()); }

void Scene::resetColor(std::uint32_t id)
{
    addRenderTask([this, id] { withVisual(id, [&](Visual* visual) { doResetColor(visual); }); });
}

void Scene::doResetColor(Visual* visual)
{
    forBodies(visual, [](Visual* body) { resetBodyColor(body); });
}

void Scene::bodyVisualUseMaterial(std::uint32_t id, const std::string& material)
{
    bool body = false;
    {
        std::lock_guard lock(sceneMutex);
        // The type is checked here, in the caller, so a group such as a part is ignored without
        // posting a task, and an unknown id throws from at().
        body = isBody(visuals.at(id));
    }
    if (!body)
        return;
    addRenderTask([this, id, material] {
        withVisual(id, [&](Visual* visual) {
            stateManager->setLayer(visual, VisualStateLayer::BodyMaterial, true, material);
            stateManager->refresh(visual);
        });
    });
}

void Scene::bodyVisualUseDefaultMaterial(std::uint32_t id)
{
    bool body = false;
    {
        std::lock_guard lock(sceneMutex);
        body = isBody(visuals.at(id));
    }
    if (!body)
        return;
    addRenderTask([this, id] {
        withVisual(id, [&](Visual* visual) {
            // Switching the layer off is the counterpart of bodyVisualUseMaterial; other layers on
            // the visual stay as they are.
            stateManager->setLayer(visual, VisualStateLayer::BodyMaterial, false);
            stateManager->refresh(visual);
        });
    });
}

// ---------------------------------------------------------------- collision marks

void Scene::setVisualCollisionEmphasizeState(std::uint32_t id, VisualCollisionState state)
{
    if (!HasVisual(id))
        return;
    addRenderTask([this, id, state] {
        withVisual(id, [&](Visual* visual) {
            // Both layers are written each time, so going from GroupA to GroupB also switches A
            // off, and a state that is neither switches both off.
            stateManager->setLayer(visual, VisualStateLayer::EmphasizeCollisionGroupA,
                                   state == VisualCollisionState::GroupA);
            stateManager->setLayer(visual, VisualStateLayer::EmphasizeCollisionGroupB,
                                   state == VisualCollisionState::GroupB);
            stateManager->refresh(visual);
        });
    });
}

void Scene::collectContactBodies(Visual* visual, std::vector<std::uint32_t>& bodies) const
{
    // A body whose scene node has no attached objects is left out, but its children are still
    // visited.
    if (isBody(visual) && visual->getSceneNode()->numAttachedObjects() > 0)
        bodies.push_back(visual->getId());
    for (Visual* child : visual->getChildren())
        collectContactBodies(child, bodies);
}

void Scene::postCollision(std::vector<std::uint32_t> bodies, bool inContact)
{
    if (bodies.empty())
        return;
    addRenderTask([this, bodies = std::move(bodies), inContact] {
        for (std::uint32_t id : bodies) {
            withVisual(id, [&](Visual* visual) {
                stateManager->setLayer(visual, VisualStateLayer::CollisionContact, inContact);
                stateManager->refresh(visual);
            });
        }
    });
}

void Scene::setCollision(std::uint32_t id, bool inContact) { setCollisionHighlights({id}, inContact); }

void Scene::setCollisionHighlights(const std::vector<std::uint32_t>& ids, bool inContact)
{
    // Ids are expanded to bodies under the lock and posted after it is released. One part id with
    // three drawn solids below it becomes three ids in a single render task; ids without a visual
    // are skipped, and if no body is left nothing is posted.
    std::vector<std::uint32_t> bodies;
    {
        std::lock_guard lock(sceneMutex);
        for (std::uint32_t id : ids)
            if (auto it = visuals.find(id); it != visuals.end())
                collectContactBodies(it->second, bodies);
    }
    postCollision(std::move(bodies), inContact);
}

void Scene::clearAllCollisionContacts()
{
    // Works on the whole layer, so the caller need not know which bodies are marked.
    addRenderTask([this] { stateManager->clearLayer(VisualStateLayer::CollisionContact); });
}

} // namespace vtl::visual
