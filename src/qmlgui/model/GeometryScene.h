#pragma once

#include "rob/Pose.h"
#include "rob/Vec3.h"
#include "visual/VisualType.h"

#include <cstdint>
#include <string>
#include <vector>

class TopoDS_Edge;
class TopoDS_Face;
class TopoDS_Shape;

namespace vtl::gui {

// What the geometry pick models (edge, curve and face lists, edge arrows) ask
// of the 3D scene. The changes are posted to the render thread and never
// waited for; the queries read the scene under its lock. Tests install a
// recorder in place of the scene.
class GeometryScene
{
public:
    // One visual of a chain from a body's visual up to the root.
    struct VisualLink
    {
        VisualType type = VisualType::None;
        bool anchored = false;
        bool attached = false;
    };

    virtual ~GeometryScene() = default;

    // The installed scene, else the one over the 3D view.
    static GeometryScene& Get();
    // Tests: replaces the scene; null restores the 3D view's.
    static void Install(GeometryScene* scene);

    // The visual under id first, then its ancestors; empty when the scene
    // holds no visual for id.
    virtual std::vector<VisualLink> visualChain(std::uint32_t id) = 0;
    // The shape of the curve visual under id; false when id has none.
    virtual bool curveShape(std::uint32_t id, TopoDS_Shape& shape) = 0;
    // The visual's world pose (identity when there is none).
    virtual rob::PoseTemplate<float> worldPose(std::uint32_t id) = 0;
    // The body's face placed where the view shows it.
    virtual TopoDS_Face bodyFaceInWorld(std::uint32_t bodyId, std::uint32_t faceIndex) = 0;

    virtual void addGeneratedEdge(std::uint32_t bodyId, const TopoDS_Edge& edge) = 0;
    virtual void removeGeneratedEdge(std::uint32_t bodyId, const TopoDS_Edge& edge) = 0;
    virtual void selectGeneratedEdge(std::uint32_t bodyId, const TopoDS_Edge& edge) = 0;
    virtual void addEdgeArrow(std::uint32_t bodyId, const TopoDS_Edge& edge, bool reversed) = 0;
    virtual void clearEdgeArrow(std::uint32_t bodyId, const TopoDS_Edge& edge) = 0;
    virtual void addCurveArrow(std::uint32_t bodyId, bool reversed) = 0;
    virtual void clearCurveArrow(std::uint32_t bodyId) = 0;
    virtual void setVisualSelected(std::uint32_t id) = 0;
    virtual void clearSelectedVisuals() = 0;
    virtual void selectBaseFace(std::uint32_t bodyId, std::uint32_t faceIndex) = 0;
    virtual void selectSideFace(std::uint32_t bodyId, std::uint32_t faceIndex) = 0;
    virtual void clearSelectedFaces() = 0;
    // Takes the highlight off one face; the other highlighted faces keep theirs.
    virtual void clearSelectedFace(std::uint32_t bodyId, std::uint32_t faceIndex) = 0;
    virtual void showUVIndicator(const TopoDS_Face& worldFace) = 0;
    virtual void hideUVIndicator() = 0;
    virtual void deleteUVIndicator() = 0;
    // A temporary arrow visual given the id, below the visual of parentId (0:
    // the world); it is never stored with the station.
    virtual void addTempArrow(std::uint32_t id, std::uint32_t parentId, const rob::PosTemplate<float>& position,
                              const rob::Vec3Template<float>& direction, const std::string& colour) = 0;
    virtual void removeTempVisual(std::uint32_t id) = 0;
};

// Whether the first visual of the chain hangs below a robot link, with no
// anchored or attached visual between them: such geometry is never picked.
bool IsBelowRobotLink(const std::vector<GeometryScene::VisualLink>& chain);

// The face of a registered body by its 1-based index. Indexes come from
// clicks and from stored records: one that names no face of the body (or an
// id that names no body) is logged under `who` and gives false.
bool LookupBodyFace(std::uint32_t bodyId, std::uint32_t faceIndex, TopoDS_Face& face, const char* who);

} // namespace vtl::gui
