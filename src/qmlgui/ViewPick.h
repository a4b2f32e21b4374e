#pragma once

#include "qmlgui/model/TreeItemType.h"

#include "selection/Result.h"
#include "visual/VisualType.h"

#include <QItemSelectionModel>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

class TopoDS_Edge;

namespace vtl::visual {
class Visual;
}

namespace vtl::gui {

// A pick under the pointer together with what the mouse handler needs to know
// about the picked visual, read from the scene at once: the render thread may
// delete visuals at any time, so the decisions work on these values and the
// scene re-checks the visual before it highlights anything.
struct ViewPick
{
    // One visual of the chain from the picked visual up to the root.
    struct Link
    {
        visual::Visual* visual = nullptr; // identity only; the scene dereferences it under its lock
        std::uint32_t id = 0;
        VisualType type = VisualType::None;
        bool anchored = false;
        bool attached = false;
    };

    selection::Result result;
    // Empty when nothing was hit.
    std::vector<Link> chain;
    std::string name;
    bool solid = false;
    // The picked face's 1-based number in the solid's face map; 0 when the
    // visual is no solid or its map lacks the face.
    std::uint32_t faceIndex = 0;
    // A manufacturing vector band, with the path point it stands for.
    bool band = false;
    std::optional<int> bandEdgeIndex;
    double bandParam = 0;
    rob::PoseTemplate<float> worldPose;
    // Robot and joint targets: the instruction that uses the target; none
    // when no data item is registered under the id or no move adopted it.
    std::optional<std::uint32_t> instructionId;

    bool hit() const { return result.hit && !chain.empty(); }
    const Link& picked() const { return chain.front(); }
    std::uint32_t id() const { return chain.empty() ? 0 : chain.front().id; }
    bool isType(std::initializer_list<VisualType> kinds) const;
    // The nearest ancestor of one of the kinds, searched as FindParentVisual
    // does (an anchored or attached ancestor of another kind ends the search).
    const Link* ancestor(std::initializer_list<VisualType> kinds) const;
    bool underLink() const { return ancestor({VisualType::Link}) != nullptr; }
};

// Point indices per point-cloud visual id.
using CloudPoints = std::map<std::uint32_t, std::vector<std::uint64_t>>;

// Everything the mouse handler asks of the 3D view and of the object trees
// while it picks, hovers and selects points. The installed one serves the 3D
// view of the process; tests install a stand-in.
class ViewPicking
{
public:
    virtual ~ViewPicking() = default;

    static ViewPicking& Get();
    // Null restores the 3D view's.
    static void Install(ViewPicking* picking);

    // Positions are the mouse area's, in item pixels.
    virtual ViewPick pick(float x, float y) = 0;
    // The nearest face there, looking through what has none (a curve drawn
    // on the face); a stand-in without faces of its own picks as `pick`.
    virtual ViewPick pickFace(float x, float y) { return pick(x, y); }
    virtual ViewPick pickPointInCloud(float x, float y) = 0;
    virtual CloudPoints boxSelectPointCloud(float x0, float y0, float x1, float y1) = 0;
    virtual CloudPoints convexSelectPointCloud(const std::vector<rob::PosTemplate<float>>& outline) = 0;
    virtual CloudPoints lassoSelectPointCloud(const std::vector<rob::PosTemplate<float>>& outline) = 0;

    // Hover highlights. A visual of the pick's chain is named by its place
    // in the chain; one that is gone by now clears the highlight.
    virtual void clearHighlight() = 0;
    virtual void highlight(const ViewPick& pick, std::size_t link) = 0;
    virtual void highlightById(std::uint32_t id) = 0;
    virtual void highlightFace(const ViewPick& pick, std::uint32_t face) = 0;
    virtual void highlightEdge(const ViewPick& pick, const TopoDS_Edge& edge) = 0;
    // The scene shows these points selected and drops its other selections.
    virtual void showSelectedPoints(const CloudPoints& points) = 0;

    // The object trees: one object as a kind, with the click's flag; and the
    // point clouds alone in the layout tree (none clears it).
    virtual void selectInTree(std::uint32_t id, TreeItemType kind, QItemSelectionModel::SelectionFlag flag) = 0;
    virtual void selectCloudsInLayoutTree(const std::vector<std::uint32_t>& ids) = 0;
};

} // namespace vtl::gui
