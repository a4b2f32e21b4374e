/*
 * Turns edge-hover signals from the mouse handler into three temporary arrows in the scene, and
 * takes them down when nothing is hovered or the model is switched off. Each arrow belongs to a
 * move-only handle, so assigning a new handle to a member also removes the arrow it replaces. The
 * body, face and edge of the last hover are remembered, which spares the work while the cursor
 * moves along one edge.
 */
#include "qmlgui/model/EdgeArrowModel.h"

#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/GeometryScene.h"
#include "qmlgui/model/SlotGuard.h"

#include "geometry/EdgeTools.h"
#include "layout/Body.h"
#include "sdformat/SdfManager.h"

#include <BRep_Tool.hxx>
#include <GeomLib.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

#include <utility>

namespace vtl::gui {

namespace {
constexpr const char* kEdgeArrowWho = "Edge arrows";
const std::string ArrowColour = "#3A73B5";
} // namespace

// The id is generated here and handed to the scene, so the handle can remove the arrow later
// without waiting for anything back.
TempArrow::TempArrow(std::uint32_t parentId, const rob::PosTemplate<float>& position,
                     const rob::Vec3Template<float>& direction, const std::string& colour)
    : arrowId(sdf::SdfManager::GenerateTransientId())
{
    GeometryScene::Get().addTempArrow(arrowId, parentId, position, direction, colour);
}

// The source is left with id 0, so its destructor removes nothing and the arrow keeps a single
// owner.
TempArrow::TempArrow(TempArrow&& other) noexcept : arrowId(std::exchange(other.arrowId, 0)) {}

TempArrow& TempArrow::operator=(TempArrow&& other) noexcept
{
    // Without this test a self-move would remove the very arrow it should keep.
    if (this != &other) {
        reset();
        arrowId = std::exchange(other.arrowId, 0);
    }
    return *this;
}

TempArrow::~TempArrow() { reset(); }

void TempArrow::reset()
{
    // The exchange zeroes the id before the removal is called, so a second reset, or the
    // destructor after a reset, does nothing.
    if (arrowId != 0)
        GeometryScene::Get().removeTempVisual(std::exchange(arrowId, 0));
}

EdgeArrowModel::EdgeArrowModel(QObject* parent) : QObject(parent)
{
    MouseHandler* mouse = MouseHandler::Get();
    connect(mouse, &MouseHandler::faceEdgeHovered, this,
            [this](uint bodyId, uint faceId, const TopoDS_Edge& edge, double edgeParam) {
                Guarded(kEdgeArrowWho, "a hovered edge", [&] { onFaceEdgeHovered(bodyId, faceId, edge, edgeParam); });
            });
    connect(mouse, &MouseHandler::nothingHovered, this, &EdgeArrowModel::clearArrows);
}

EdgeArrowModel::~EdgeArrowModel() = default;

void EdgeArrowModel::setEnabled(bool on)
{
    if (enabled == on)
        return;
    enabled = on;
    if (!on)
        clearArrows();
    emit enabledChanged();
}

void EdgeArrowModel::clearArrows()
{
    edgeDirection.reset();
    for (TempArrow& arrow : normals)
        arrow.reset();
    // The remembered hover has to go with the arrows: otherwise a return to the same edge would
    // count as a repeat and show nothing.
    lastBodyId = 0;
    lastFaceId = 0;
    lastEdge.Nullify();
}

void EdgeArrowModel::onFaceEdgeHovered(uint bodyId, uint faceId, const TopoDS_Edge& edge, double)
{
    if (!enabled)
        return;
    // IsSame ignores orientation, so the same edge handed over reversed is still a repeat.
    if (bodyId == lastBodyId && faceId == lastFaceId && edge.IsSame(lastEdge))
        return;
    // Stored ahead of the checks below, so an edge they refuse is not looked up again at every
    // mouse move.
    lastBodyId = bodyId;
    lastFaceId = faceId;
    lastEdge = edge;

    GeometryScene& scene = GeometryScene::Get();
    const std::vector<GeometryScene::VisualLink> chain = scene.visualChain(bodyId);
    // A hovered body the scene does not show has nothing to point at.
    if (chain.empty() || chain.front().type != VisualType::Solid || IsBelowRobotLink(chain))
        return;
    TopoDS_Face face;
    if (!LookupBodyFace(bodyId, faceId, face, kEdgeArrowWho))
        return;
    // The edge arrow is a child of the body and takes body coordinates. The normals have parent 0,
    // so this pose carries them into the world.
    const rob::PoseTemplate<float> pose = scene.worldPose(bodyId);

    rob::PosTemplate<double> start;
    rob::DirTemplate<double> direction;  // (1, 0, 0) until the edge says otherwise
    geometry::GetEdgeStartPointInfo(edge, start, direction);
    // The new arrow is made before the old one goes.
    edgeDirection = TempArrow(bodyId, rob::PosTemplate<float>(float(start.x), float(start.y), float(start.z)),
                              rob::Vec3Template<float>(float(direction.x), float(direction.y), float(direction.z)),
                              ArrowColour);

    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    gp_Pnt2d uv[2];
    // The two ends of the edge in the face's parameter space, where both the point and the normal
    // can be evaluated.
    BRep_Tool::UVPoints(edge, face, uv[0], uv[1]);
    for (int i = 0; i < 2; ++i) {
        const gp_Pnt point = surface->Value(uv[i].X(), uv[i].Y());
        gp_Dir normal;
        GeomLib::NormEstim(surface, uv[i], 1e-6, normal);
        // The surface knows nothing of the face's orientation, so on a reversed face its normal
        // has to be flipped to agree with the face.
        if (face.Orientation() == TopAbs_REVERSED)
            normal.Reverse();
        const rob::PosTemplate<float> at =
            pose * rob::PosTemplate<float>(float(point.X()), float(point.Y()), float(point.Z()));
        // A direction is only rotated; the whole pose would add the body's translation to it.
        const rob::Vec3Template<float> n =
            pose.rotation() * rob::Vec3Template<float>(float(normal.X()), float(normal.Y()), float(normal.Z()));
        normals[std::size_t(i)] = TempArrow(0, at, n, ArrowColour);
    }
}

} // namespace vtl::gui

#include "moc_EdgeArrowModel.cpp"
