#pragma once

#include "geometry/PointList.h"
#include "rob/Vec3.h"

#include "rob/Pose.h"
#include "rob/Pos.h"

#include <cstdint>
#include <memory>
#include <vector>

class TopoDS_Edge;
class TopoDS_Face;
class TopoDS_Wire;

namespace plugin::process {

// The 3D view calls of the operation models beyond the geometry pick
// models' scene (vtl::gui::GeometryScene): preview curves and the clearing
// of selections. Calls are posted to the render thread and never waited for;
// what they read is handed over, so later changes of a model's own lists
// cannot reach a task still queued. Tests install a recorder.
class PreviewScene
{
public:
    virtual ~PreviewScene() = default;

    // The installed scene, else the one over the 3D view (which ignores the
    // calls before the view started).
    static PreviewScene& Get();
    static void Install(PreviewScene* scene);

    virtual void clearSelections() = 0;
    virtual void removePreviewCurves() = 0;
    // Polylines in the frame of the object's visual (the world for 0), with
    // a direction mark.
    virtual void addPreviewCurvesWithDirection(std::uint32_t objectId, std::unique_ptr<vtl::geometry::PointList> points,
                                               const vtl::rob::Vec3Template<float>& direction) = 0;
    // Replaces the previews by the wires' edges placed at the pose, each
    // wire with a start arrow. The wires are copied into the call.
    virtual void previewCurves(const std::vector<TopoDS_Wire>& wires, const vtl::rob::PoseTemplate<float>& pose) = 0;
    // Replaces the previews by the edges placed at the pose, without
    // direction arrows. The edges are copied into the call.
    virtual void previewEdges(const std::vector<TopoDS_Edge>& edges, const vtl::rob::PoseTemplate<float>& pose) = 0;
    // Polylines under the object's visual without direction arrows, and
    // their removal; the lists are copied into the call.
    virtual void drawPolylines(const std::vector<std::vector<vtl::rob::PosTemplate<float>>>& lists,
                               std::uint32_t parentId) = 0;
    virtual void removePolylines() = 0;
    // A temporary point given the id, below the visual of parentId (0: the
    // world), in that visual's frame; never stored with the station.
    virtual void addTempPoint(std::uint32_t id, std::uint32_t parentId,
                              const vtl::rob::PosTemplate<float>& position) = 0;
    virtual void removeTempVisual(std::uint32_t id) = 0;
    // A face shown under the object's visual (its frame), and the removal of
    // every face so shown; the face is copied into the call.
    virtual void previewFace(const TopoDS_Face& face, std::uint32_t parentId) = 0;
    virtual void removePreviewFaces() = 0;
};

} // namespace plugin::process
