/*
 * Connects the geometry pick models to the 3D view's scene and answers their questions about it.
 * The chain, curve and pose queries take the scene's lock, copy out what they found and give an
 * empty, false or identity answer when there is no scene or no visual. Changes go through one
 * shared helper that drops them without a scene and logs what the scene throws; temporary arrows
 * are built in a render task instead. Callers reach all this through GeometryScene::Get, which
 * prefers an installed replacement. Two free functions complete it: one checks a face index
 * against its body, the other walks a copied chain of visuals.
 */
#include "qmlgui/model/GeometryScene.h"

#include "qmlgui/FindParentVisual.h"

#include "qmlgui/model/SlotGuard.h"

#include "common/AppLogger.h"
#include "common/Format.h"
#include "geometry/GeometryUtils.h"
#include "layout/Body.h"
#include "visual/CurveVisuals.h"
#include "visual/Scene.h"
#include "visual/Visual.h"
#include "visual/Visuals.h"

#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <mutex>
#include <unordered_map>

namespace vtl::gui {

namespace {

using visual::Scene;

// The scene of the 3D view. Before the view started there is no scene: the
// queries find nothing and the changes are dropped.
class ViewScene final : public GeometryScene
{
public:
    std::vector<VisualLink> visualChain(std::uint32_t id) override
    {
        std::vector<VisualLink> chain;
        Scene* scene = Scene::Get();
        if (!scene)
            return chain;
        // One lock spans the existence test and the whole parent walk, so both see the same state
        // of the scene.
        const std::lock_guard lock(scene->mutex());
        if (!scene->HasVisual(id))
            return chain;
        // Each link is copied by value, so the caller can use the chain after the lock is gone.
        // The visual itself comes first and the root last, the order IsBelowRobotLink relies on.
        for (const visual::Visual* v = scene->GetVisual(id); v; v = v->getParent())
            chain.push_back({v->getType(), v->isAnchored(), v->isAttached()});
        return chain;
    }

    bool curveShape(std::uint32_t id, TopoDS_Shape& shape) override
    {
        Scene* scene = Scene::Get();
        if (!scene)
            return false;
        const std::lock_guard lock(scene->mutex());
        if (!scene->HasVisual(id))
            return false;
        // An id may belong to another kind of visual; the cast then gives null and the answer is
        // false. The caller's shape is left untouched on every false path.
        auto* curve = dynamic_cast<visual::CurveVisual*>(scene->GetVisual(id));
        if (!curve)
            return false;
        shape = curve->getShape();
        return true;
    }

    rob::PoseTemplate<float> worldPose(std::uint32_t id) override
    {
        Scene* scene = Scene::Get();
        if (!scene)
            return {};
        const std::lock_guard lock(scene->mutex());
        return scene->HasVisual(id) ? scene->GetVisual(id)->getWorldPose() : rob::PoseTemplate<float>();
    }

    TopoDS_Face bodyFaceInWorld(std::uint32_t bodyId, std::uint32_t faceIndex) override
    {
        Scene* scene = Scene::Get();
        // A running view that holds no visual for this body takes the fallback below as well.
        if (scene && scene->HasVisual(bodyId))
            return Scene::GetBodyFaceInWorld(bodyId, faceIndex);
        // Without a view the face stays where its body's shape has it.
        return layout::Body::GetBodyFace(bodyId, faceIndex);
    }

    void addGeneratedEdge(std::uint32_t bodyId, const TopoDS_Edge& edge) override
    {
        post([&](Scene& s) { s.addGeneratedEdge(bodyId, edge); });
    }
    void removeGeneratedEdge(std::uint32_t bodyId, const TopoDS_Edge& edge) override
    {
        post([&](Scene& s) { s.removeGeneratedEdge(bodyId, edge); });
    }
    void selectGeneratedEdge(std::uint32_t bodyId, const TopoDS_Edge& edge) override
    {
        post([&](Scene& s) { s.selectGeneratedEdge(bodyId, edge); });
    }
    // The scene puts the arrow at the edge's end when the edge runs backwards.
    void addEdgeArrow(std::uint32_t bodyId, const TopoDS_Edge& edge, bool reversed) override
    {
        post([&](Scene& s) { s.addEdgeArrow(bodyId, edge, reversed); });
    }
    void clearEdgeArrow(std::uint32_t bodyId, const TopoDS_Edge& edge) override
    {
        post([&](Scene& s) { s.clearEdgeArrow(bodyId, edge); });
    }
    void addCurveArrow(std::uint32_t bodyId, bool reversed) override
    {
        post([&](Scene& s) { s.addCurveArrow(bodyId, reversed); });
    }
    void clearCurveArrow(std::uint32_t bodyId) override
    {
        post([&](Scene& s) { s.clearCurveArrow(bodyId); });
    }
    void setVisualSelected(std::uint32_t id) override
    {
        post([&](Scene& s) { s.setVisualSelected(id); });
    }
    void clearSelectedVisuals() override
    {
        post([](Scene& s) { s.clearSelectedVisuals(); });
    }
    void selectBaseFace(std::uint32_t bodyId, std::uint32_t faceIndex) override
    {
        post([&](Scene& s) { s.selectBaseFace(bodyId, faceIndex); });
    }
    void selectSideFace(std::uint32_t bodyId, std::uint32_t faceIndex) override
    {
        post([&](Scene& s) { s.selectSideFace(bodyId, faceIndex); });
    }
    void clearSelectedFaces() override
    {
        post([](Scene& s) { s.clearSelectedFaces(); });
    }
    void clearSelectedFace(std::uint32_t bodyId, std::uint32_t faceIndex) override
    {
        post([&](Scene& s) { s.clearSelectedFace(bodyId, faceIndex); });
    }
    void showUVIndicator(const TopoDS_Face& worldFace) override
    {
        post([&](Scene& s) { s.showUVIndicatorVisual(worldFace); });
    }
    void hideUVIndicator() override
    {
        post([](Scene& s) { s.hideUVIndicatorVisual(); });
    }
    void deleteUVIndicator() override
    {
        post([](Scene& s) { s.deleteUVIndicatorVisual(); });
    }

    void addTempArrow(std::uint32_t id, std::uint32_t parentId, const rob::PosTemplate<float>& position,
                      const rob::Vec3Template<float>& direction, const std::string& colour) override
    {
        Scene* scene = Scene::Get();
        if (!scene)
            return;
        // The task runs later on, when the caller's references may be gone, so it captures copies
        // of the position, direction and colour.
        scene->addRenderTask([scene, id, parentId, position, direction, colour] {
            // The handler sits inside the task because a throw would surface where the task runs,
            // long after this method returned.
            try {
                // The parent is looked up when the task runs, not when the arrow was requested. Id
                // 0 means the world; an id without a visual gives null, and no arrow is built.
                visual::Visual* parent = parentId == 0 ? scene->GetWorldVisual()
                                         : scene->HasVisual(parentId) ? scene->GetVisual(parentId)
                                                                      : nullptr;
                if (!parent)
                    return;
                visual::ArrowVisual* arrow = visual::ArrowVisual::Build(parent, position, direction, colour);
                // The arrow gets the caller's id before it is handed over, since removeTempVisual
                // later names it by that id.
                arrow->setId(id);
                scene->addTempVisual(arrow);
            } catch (const std::exception& e) {
                AppLogger::inst().error(std::string("Temporary arrow: ") + e.what());
            }
        });
    }

    void removeTempVisual(std::uint32_t id) override
    {
        Scene* scene = Scene::Get();
        if (!scene)
            return;
        // Queued after the build, so it always finds what the build made.
        scene->removeTempVisual(id);
    }

private:

    // Runs the call at once on the calling thread and does not store it, which is why the callers
    // above may capture their arguments by reference. An exception derived from std::exception
    // ends here as a log entry, so a refused change does not interrupt the pick model that asked
    // for it.
    template <typename Call>
    static void post(Call&& call)
    {
        Scene* scene = Scene::Get();
        if (!scene)
            return;
        try {
            call(*scene);
        } catch (const std::exception& e) {
            AppLogger::inst().error(std::string("Geometry pick: the scene refused a change: ") + e.what());
        }
    }
};

// Not owned: whoever installs a scene keeps it alive until it is replaced or null is installed.
// Null selects the scene of the 3D view.
GeometryScene* installed = nullptr;

// A link of a visual chain seen as a visual, for the ancestor walk.
struct ChainNode
{
    // Points into the chain given to IsBelowRobotLink, so a node must not outlive that call.
    const GeometryScene::VisualLink* link = nullptr;
    ChainNode* parent = nullptr;

    ChainNode* getParent() const { return parent; }
    bool isType(std::initializer_list<VisualType> kinds) const
    {
        return std::find(kinds.begin(), kinds.end(), link->type) != kinds.end();
    }
    bool isAnchored() const { return link->anchored; }
    bool isAttached() const { return link->attached; }
};

} // namespace

// The view scene is built on the first call and then reused. A reference obtained before an
// Install still names the earlier object, so fetch it anew after installing.
GeometryScene& GeometryScene::Get()
{
    static ViewScene view;
    return installed ? *installed : view;
}

void GeometryScene::Install(GeometryScene* scene) { installed = scene; }

// Writes the face only on success; on false the caller's face keeps its former value.
bool LookupBodyFace(std::uint32_t bodyId, std::uint32_t faceIndex, TopoDS_Face& face, const char* who)
{
    auto* body = LookupObject<layout::Body>(bodyId);
    if (!body) {
        AppLogger::inst().warn(common::format("{}: object {} is no body", who, bodyId));
        return false;
    }
    try {
        // The shape is loaded before the faces are counted, as the range test below depends on
        // that count. Loading is inside the try because it may throw too.
        body->ensureShapeLoaded();
        const int count = body->getFaceMap().Extent();
        // Face indexes start at 1, as in the kernel's indexed maps. With 6 faces, 1 to 6 pass,
        // while 0 and 7 are logged and refused.
        if (faceIndex == 0 || faceIndex > std::uint32_t(count)) {
            AppLogger::inst().warn(
                common::format("{}: body {} has no face {} (it has {})", who, bodyId, faceIndex, count));
            return false;
        }
        face = body->getFace(int(faceIndex));
        return true;
    } catch (const std::exception& e) {
        AppLogger::inst().warn(common::format("{}: face {} of body {}: {}", who, faceIndex, bodyId, e.what()));
    } catch (...) {
        AppLogger::inst().warn(common::format("{}: face {} of body {} cannot be read", who, faceIndex, bodyId));
    }
    return false;
}

bool IsBelowRobotLink(const std::vector<GeometryScene::VisualLink>& chain)
{
    if (chain.empty())
        return false;
    // The vector gets its full size up front: the nodes point at each other, and growing it later
    // would move them.
    std::vector<ChainNode> nodes(chain.size());
    for (std::size_t i = 0; i < chain.size(); ++i) {
        nodes[i].link = &chain[i];
        // A chain of three links 0 to 1 and 1 to 2, and node 2, the root, gets null, which ends
        // the walk.
        nodes[i].parent = i + 1 < chain.size() ? &nodes[i + 1] : nullptr;
    }
    // The walk runs on the copied links and so needs neither the scene nor its lock.
    return detail::FindParentOfKind(&nodes.front(), {VisualType::Link}).has_value();
}

} // namespace vtl::gui
