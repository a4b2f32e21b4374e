/*
 * Turns an object so that one of its axes points along a picked face's normal. The embedded face
 * model holds the pick and onOpenPane the object id; apply fetches both in world coordinates, lets
 * TurnedToNormal compute the new pose and pushes a command with the old and new poses. When no
 * normal is found, no command is pushed.
 */
#include "plugins/home/model/SetNormalToFaceModel.h"

#include "plugins/home/command/PoseCommands.h"

#include "common/AppLogger.h"
#include "esys/CommandManager.h"
#include "physics/World.h"
#include "qmlgui/SignalAssistant.h"
#include "rob/Rotation.h"
#include "visual/Scene.h"

#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLib.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt2d.hxx>

#include <iostream>

namespace plugin::home {

namespace {

using NormalFacePose = vtl::rob::PoseTemplate<double>;
using Vec3 = vtl::rob::Vec3Template<double>;

Vec3 axisOf(SetNormalToFaceModel::NormalAxis axis)
{
    switch (axis) {
    case SetNormalToFaceModel::NormalAxis::X: return {1, 0, 0};
    case SetNormalToFaceModel::NormalAxis::Y: return {0, 1, 0};
    case SetNormalToFaceModel::NormalAxis::Z: return {0, 0, 1};
    case SetNormalToFaceModel::NormalAxis::NX: return {-1, 0, 0};
    case SetNormalToFaceModel::NormalAxis::NY: return {0, -1, 0};
    case SetNormalToFaceModel::NormalAxis::NZ: return {0, 0, -1};
    }
    // Reached only by a value outside the enumeration, which is then treated as X.
    return {1, 0, 0};
}

} // namespace

SetNormalToFaceModel::SetNormalToFaceModel(QObject* parent) : QObject(parent)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &SetNormalToFaceModel::onOpenPane,
                Qt::SingleShotConnection);
}

SetNormalToFaceModel::~SetNormalToFaceModel() = default;

void SetNormalToFaceModel::onOpenPane(const QVariantList& args)
{
    if (args.size() != 1) {
        vtl::AppLogger::inst().error("The normal-to-face pane opens with one object id");
        return;
    }
    m_objId = args[0].toUInt();
    emit dummyChanged();
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr("Set Normal to Face"));
}

std::optional<NormalFacePose> SetNormalToFaceModel::TurnedToNormal(const TopoDS_Face& face, const NormalFacePose& world, NormalAxis axis)
{
    gp_Dir normal;
    try {
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        GeomAPI_ProjectPointOnSurf projection;
        // Projects onto the underlying surface, not the trimmed face, so the nearest point may lie
        // outside the face's edges.
        projection.Init(gp_Pnt(world.pos.x, world.pos.y, world.pos.z), surface);
        if (!projection.IsDone() || projection.NbPoints() == 0) {
            std::cerr << "Projection failed\n";
            return std::nullopt;
        }
        double u = 0, v = 0;
        // Of several solutions this takes the closest; it needs at least one, hence the NbPoints
        // check before it.
        projection.LowerDistanceParameters(u, v);
        if (GeomLib::NormEstim(surface, gp_Pnt2d(u, v), 1e-6, normal) >= 2) {
            std::cerr << "Surface normal calculation failed\n";
            return std::nullopt;
        }
    } catch (const Standard_Failure& failure) {
        vtl::AppLogger::inst().error(std::string("The face gives no normal: ") + failure.GetMessageString());
        return std::nullopt;
    }
    // The surface knows nothing of the face's orientation. On a reversed face a surface normal of
    // (0, 0, 1) therefore becomes (0, 0, -1).
    if (face.Orientation() == TopAbs_REVERSED)
        normal.Reverse();
    const Vec3 n(normal.X(), normal.Y(), normal.Z());
    // The chosen axis is brought into world coordinates, where the normal already is, so that the
    // two can be compared.
    const Vec3 a = world.rotation() * axisOf(axis);
    const auto turn = vtl::rob::RotationTemplate<double>::From2Vectors(a, n);
    // The turn is a world rotation and so multiplies from the left. With an unrotated object, axis
    // X and normal (0, 0, 1), it takes (1, 0, 0) to (0, 0, 1); the position is kept.
    return NormalFacePose(world.pos, vtl::rob::OrientTemplate<double>(turn * world.rotation()));
}

void SetNormalToFaceModel::apply(NormalAxis na)
{
    try {
        // The face must be in world coordinates, because TurnedToNormal projects the object's
        // world position onto it.
        const TopoDS_Face face =
            vtl::visual::Scene::GetBodyFaceInWorld(m_selectFaceModel.bodyId(), m_selectFaceModel.faceIndex());
        const NormalFacePose world = vtl::physics::GetWorldPose(m_objId);
        if (const auto turned = TurnedToNormal(face, world, na))
            vtl::CommandManager::inst()->pushInternal(new SetPoseCommand(m_objId, world, *turned));
    } catch (const std::exception& failure) {
        vtl::AppLogger::inst().error(std::string("The object is not turned to the face: ") + failure.what());
    }
}

} // namespace plugin::home

#include "moc_SetNormalToFaceModel.cpp"
