/*
 * Answers what lies under a point or outline of the 3D view and shows the result in the scene and
 * the trees. A pick scales item pixels to device pixels, asks VisualSelection, and then describe
 * copies the picked visual's data and its chain of ancestors into a ViewPick under the scene's
 * lock. Callers query that copy with isType and ancestor, and hand it back for highlighting, where
 * withLivePick first checks that the visual still exists. ViewPicking::Get returns the installed
 * replacement or else the view's own implementation.
 */
#include "qmlgui/ViewPick.h"

#include "qmlgui/FindParentVisual.h"
#include "qmlgui/OgreItem.h"
#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/SlotGuard.h"
#include "qmlgui/model/TreeSelectionModel.h"

#include "selection/VisualSelection.h"
#include "task/DataItem.h"
#include "visual/Scene.h"
#include "visual/VectorBand.h"
#include "visual/Visual.h"
#include "visual/Visuals.h"

#include <NCollection_IndexedMap.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <mutex>

namespace vtl::gui {

// Tests the picked visual alone, which is the front of the chain; ancestor is the one that looks
// further up. A pick of nothing is of no kind.
bool ViewPick::isType(std::initializer_list<VisualType> kinds) const
{
    if (chain.empty())
        return false;
    for (VisualType kind : kinds)
        if (chain.front().type == kind)
            return true;
    return false;
}

const ViewPick::Link* ViewPick::ancestor(std::initializer_list<VisualType> kinds) const
{
    if (chain.empty())
        return nullptr;
    // The chain as nodes for the one walk every ancestor search uses.
    struct Node
    {
        const Link* link = nullptr;
        Node* parent = nullptr;
        Node* getParent() const { return parent; }
        bool isType(std::initializer_list<VisualType> wanted) const
        {
            for (VisualType kind : wanted)
                if (link->type == kind)
                    return true;
            return false;
        }
        bool isAnchored() const { return link->anchored; }
        bool isAttached() const { return link->attached; }
    };
    // Sized once and never grown, because the nodes point at each other and a reallocation would
    // leave those pointers dangling.
    std::vector<Node> nodes(chain.size());
    for (std::size_t i = 0; i < chain.size(); ++i) {
        nodes[i].link = &chain[i];
        // The chain runs from the picked visual upwards, so the next entry is the parent and the
        // last one has none.
        nodes[i].parent = i + 1 < chain.size() ? &nodes[i + 1] : nullptr;
    }
    const std::optional<Node*> found = detail::FindParentOfKind(&nodes.front(), kinds);
    // The nodes die with this call, but the link returned lies in the pick's own chain and stays
    // valid as long as that chain is unchanged.
    return found ? (*found)->link : nullptr;
}

namespace {

using visual::Scene;
using visual::Visual;
using selection::VisualSelection;

// View positions come in item pixels; the camera projects in device pixels.
float pixelRatio()
{
    // Without a view item, or with a ratio that is not positive, positions are taken as device
    // pixels already.
    const double ratio = gOgreItem ? gOgreItem->devicePixelRatio() : 0;
    return float(ratio > 0 ? ratio : 1);
}

// Takes the outline by value and scales that copy. At a ratio of 1.5 the point (100, 40) becomes
// (150, 60); z is left alone.
std::vector<rob::PosTemplate<float>> toDevicePixels(std::vector<rob::PosTemplate<float>> outline)
{
    const float r = pixelRatio();
    for (auto& p : outline) {
        p.x *= r;
        p.y *= r;
    }
    return outline;
}

CloudPoints toCloudPoints(const VisualSelection::PointSelection& found)
{
    CloudPoints points;
    for (const auto& [id, indices] : found)
        points[id].assign(indices.begin(), indices.end());
    return points;
}

template <typename Item>
std::optional<std::uint32_t> instructionOf(std::uint32_t targetId)
{
    // A missing item and an instruction id of 0 both mean that the target belongs to no
    // instruction.
    const Item* item = LookupObject<Item>(targetId);
    if (!item || item->getInstructionId() == 0)
        return std::nullopt;
    return item->getInstructionId();
}

// The 3D view's scene, picking service and object trees. Without a scene
// (the view has not started) picks find nothing and changes are dropped.
class ViewScenePicking final : public ViewPicking
{
public:
    ViewPick pick(float x, float y) override { return describe(pickWith(&VisualSelection::select, x, y)); }
    ViewPick pickFace(float x, float y) override { return describe(pickWith(&VisualSelection::selectFace, x, y)); }
    ViewPick pickPointInCloud(float x, float y) override
    {
        return describe(pickWith(&VisualSelection::selectPointInCloud, x, y));
    }

    CloudPoints boxSelectPointCloud(float x0, float y0, float x1, float y1) override
    {
        const auto* picking = VisualSelection::Get();
        const float r = pixelRatio();
        return picking ? toCloudPoints(picking->boxSelectPointCloud(x0 * r, y0 * r, x1 * r, y1 * r)) : CloudPoints{};
    }
    CloudPoints convexSelectPointCloud(const std::vector<rob::PosTemplate<float>>& outline) override
    {
        const auto* picking = VisualSelection::Get();
        return picking ? toCloudPoints(picking->convexSelectPointCloud(toDevicePixels(outline))) : CloudPoints{};
    }
    CloudPoints lassoSelectPointCloud(const std::vector<rob::PosTemplate<float>>& outline) override
    {
        const auto* picking = VisualSelection::Get();
        return picking ? toCloudPoints(picking->lassoSelectPointCloud(toDevicePixels(outline))) : CloudPoints{};
    }

    void clearHighlight() override
    {
        if (Scene* scene = Scene::Get()) {
            const std::lock_guard lock(scene->mutex());
            scene->clearHighlightedVisual();
        }
    }

    void highlight(const ViewPick& pick, std::size_t link) override
    {
        // The link counts from the picked visual, 0, up through its ancestors. at() throws
        // std::out_of_range for a link beyond the chain, but is reached only while the pick is
        // live.
        withLivePick(pick, [&](Scene* scene) { scene->setVisualHighlighted(pick.chain.at(link).visual); });
    }

    void highlightById(std::uint32_t id) override
    {
        Scene* scene = Scene::Get();
        if (!scene)
            return;
        const std::lock_guard lock(scene->mutex());
        // An id without a visual also takes the old highlight away, so it does not stay on an
        // object that is no longer meant.
        if (scene->HasVisual(id))
            scene->setVisualHighlighted(id);
        else
            scene->clearHighlightedVisual();
    }

    void highlightFace(const ViewPick& pick, std::uint32_t face) override
    {
        withLivePick(pick, [&](Scene* scene) {
            // Faces are highlighted on solids only; for another visual the old highlight is
            // cleared instead of being left standing.
            if (auto* solid = dynamic_cast<visual::SolidVisual*>(pick.picked().visual))
                scene->highlightFace(solid, face);
            else
                scene->clearHighlightedVisual();
        });
    }

    void highlightEdge(const ViewPick& pick, const TopoDS_Edge& edge) override
    {
        withLivePick(pick, [&](Scene* scene) { scene->highlightEdge(pick.picked().visual, edge); });
    }

    void showSelectedPoints(const CloudPoints& points) override
    {
        if (Scene* scene = Scene::Get())
            scene->selectPointCloud({points.begin(), points.end()});
    }

    void selectInTree(std::uint32_t id, TreeItemType kind, QItemSelectionModel::SelectionFlag flag) override
    {
        if (gTreeSelectionModel)
            gTreeSelectionModel->selectById(id, kind, flag);
    }

    void selectCloudsInLayoutTree(const std::vector<std::uint32_t>& ids) override
    {
        LayoutModel* layout = LayoutModel::Get();
        if (!gTreeSelectionModel || !layout)
            return;
        // A cloud the layout tree shows no row for is left out of the tree
        // selection only; it stays selected in the scene and for the broker.
        std::vector<unsigned> rows;
        for (const std::uint32_t id : ids)
            if (layout->indexFromVisualId(id).isValid())
                rows.push_back(id);
        // ClearAndSelect makes these rows replace the earlier selection rather than add to it.
        gTreeSelectionModel->setSelected(layout, rows, QItemSelectionModel::ClearAndSelect);
    }

private:
    using Picker = selection::Result (VisualSelection::*)(float, float) const;

    // The three single-point picks differ only in the member function passed here, so the scaling
    // and the checks for a scene and a picking service are shared.
    static selection::Result pickWith(Picker picker, float x, float y)
    {
        const VisualSelection* picking = VisualSelection::Get();
        if (!Scene::Get() || !picking)
            return {};
        const float r = pixelRatio();
        return (picking->*picker)(x * r, y * r);
    }

    // Reads the picked visual and its ancestors under the scene's lock. A
    // visual that went between the pick and now makes it a pick of nothing.
    static ViewPick describe(selection::Result result)
    {
        ViewPick pick;
        pick.result = std::move(result);
        Scene* scene = Scene::Get();
        Visual* picked = pick.result.visual;
        // Reads pick.result, since result has been moved from. A hit without a visual counts as no
        // hit, and the chain stays empty.
        if (!pick.result.hit || !picked || !scene) {
            pick.result.hit = false;
            return pick;
        }
        // The pick itself ran before this lock was taken, so the visual may be gone by now. Its
        // members are read only after hasVisual has confirmed it, and the lock is held until the
        // copy is complete.
        const std::lock_guard lock(scene->mutex());
        if (!VisualSelection::Get()->hasVisual(picked)) {
            pick.result.hit = false;
            pick.result.visual = nullptr;
            return pick;
        }
        // Fills the chain from the picked visual to its topmost ancestor: a body in a part in an
        // assembly gives body, part, assembly. Id, type and flags are copied so that later queries
        // need neither the lock nor the visuals.
        for (Visual* v = picked; v; v = v->getParent())
            pick.chain.push_back({v, v->getId(), v->getType(), v->isAnchored(), v->isAttached()});
        pick.name = picked->getName();
        pick.worldPose = picked->getWorldPose();
        if (const auto* solid = dynamic_cast<const visual::SolidVisual*>(picked)) {
            pick.solid = true;
            // FindIndex counts from 1 and returns 0 for a face that is not in the map.
            if (pick.result.face)
                pick.faceIndex = std::uint32_t(solid->getFaceMap().FindIndex(*pick.result.face));
        }
        if (const auto* band = dynamic_cast<const visual::BandVectorVisual*>(picked)) {
            pick.band = true;
            // A band may have no path point, in which case the edge index and parameter keep their
            // defaults.
            if (const auto point = band->getPathPoint()) {
                pick.bandEdgeIndex = point->edgeIndex;
                pick.bandParam = point->param;
            }
        }
        // Only the two target kinds lead to an instruction; for other visuals instructionId stays
        // as it was initialised.
        if (picked->isType(VisualType::RobTarget))
            pick.instructionId = instructionOf<task::RobTargetDataItem>(picked->getId());
        else if (picked->isType(VisualType::JointTarget))
            pick.instructionId = instructionOf<task::JointTargetDataItem>(picked->getId());
        return pick;
    }

    // Runs `change` under the scene's lock while the picked visual (and so
    // its ancestors) still exists; otherwise the highlight is cleared.
    template <typename Change>
    static void withLivePick(const ViewPick& pick, Change&& change)
    {
        Scene* scene = Scene::Get();
        if (!scene)
            return;
        const std::lock_guard lock(scene->mutex());
        // The pointer kept in the pick may be stale, so it is checked under the same lock that the
        // change runs under. hit() comes first, so picked() is not asked on a pick of nothing.
        if (pick.hit() && VisualSelection::Get()->hasVisual(pick.picked().visual))
            change(scene);
        else
            scene->clearHighlightedVisual();
    }
};

// Null means the view's own picking is used.
ViewPicking* gInstalled = nullptr;

} // namespace

ViewPicking& ViewPicking::Get()
{
    static ViewScenePicking view;
    return gInstalled ? *gInstalled : view;
}

// Stores the pointer without taking ownership: the object must outlive its use through Get(), and
// Install with null brings the view's own picking back.
void ViewPicking::Install(ViewPicking* picking) { gInstalled = picking; }

} // namespace vtl::gui
