// The camera commands of the station data model: standard views, focusing an
// object and the orbit pivot.
#include "qmlgui/CameraAnimator.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeSelectionModel.h"

#include "common/AppLogger.h"
#include "rob/Rotation.h"
#include "selection/Result.h"
#include "selection/VisualSelection.h"
#include "visual/Camera.h"
#include "visual/Scene.h"
#include "visual/Visual.h"

#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLib.hxx>
#include <Geom_Surface.hxx>
#include <gp_Pnt2d.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Face.hxx>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace vtl::gui {

namespace {

using Pose = StationDataModel::CameraPose;
using Dir = StationDataModel::CameraDir;
using Vec = rob::Vec3Template<float>;
using Rotation = rob::RotationTemplate<float>;

constexpr int ViewMs = 800;
constexpr int AimMs = 350;
constexpr int DollyMs = 250;
constexpr int HomeMs = 500;

// With a camera's rotation, (0, 0, -1) gives its viewing direction and (0, 1, 0) its up axis, both
// in the world's frame.
Vec axisOf(const Rotation& r, float x, float y, float z) { return r * Vec(x, y, z); }

// The unit normal of a picked solid face at the hit, in the shape's frame.
std::optional<Vec> faceNormal(const selection::Result& hit)
{
    // The caller must have checked that hit.face is set and not null; SurfaceFrameOfHit does so
    // before it calls here.
    const TopoDS_Face& face = *hit.face;
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (surface.IsNull())
        return std::nullopt;
    // The normal is evaluated at surface parameters, which a hit does not carry, so the hit point
    // is projected onto the surface to find its u and v.
    GeomAPI_ProjectPointOnSurf project(gp_Pnt(hit.localPoint.x, hit.localPoint.y, hit.localPoint.z), surface);
    if (!project.IsDone() || project.NbPoints() < 1)
        return std::nullopt;
    double u = 0;
    double v = 0;
    project.LowerDistanceParameters(u, v);
    gp_Dir n;
    if (GeomLib::NormEstim(surface, gp_Pnt2d(u, v), 1e-6, n) >= 2)
        return std::nullopt;
    // The surface knows nothing of the face's orientation. Without the flip, the normal of a
    // reversed face would point into the solid.
    if (face.Orientation() == TopAbs_REVERSED)
        n.Reverse();
    return Vec(float(n.X()), float(n.Y()), float(n.Z()));
}

// The surface frame under the cursor. It lives beside the station data model,
// which holds the one rule for a hit's frame; the visual library cannot reach it.
bool PickSurfaceFrame(float x, float y, Pose& frame)
{
    const auto* picking = selection::VisualSelection::Get();
    if (!picking)
        return false;
    const selection::Result hit = picking->select(x, y);
    if (!hit.hit || !hit.visual)
        return false;
    return StationDataModel::SurfaceFrameOfHit(hit, hit.visual->getType(), frame);
}

} // namespace

// Writes the frame only when it returns true. A hit without a face counts on solids and meshes
// alone, and only a solid's face gives the frame an orientation of its own.
bool StationDataModel::SurfaceFrameOfHit(const selection::Result& hit, VisualType kind, CameraPose& frame)
{
    const bool faceHit = hit.face && !hit.face->IsNull();
    if (!faceHit && kind != VisualType::Solid && kind != VisualType::Mesh)
        return false;
    // Position first, with default axes: whatever goes wrong with the normal below, the caller
    // still gets a usable frame at the hit point.
    frame = Pose(hit.point);
    if (faceHit && kind == VisualType::Solid) {
        try {
            // The normal comes in the shape's frame, so the shape's rotation brings it into the
            // world before the axes are built.
            if (const auto n = faceNormal(hit))
                frame.orient = rob::OrientTemplate<float>(NormalFrame(hit.pose.rotation() * *n));
        } catch (const Standard_Failure&) {
            // A face without a usable normal keeps the world's axes.
        }
    }
    return true;
}

// z along the normal, x the world x axis made normal to it (the y axis where
// the normal is x), so a frame on a face keeps a fixed turn about its normal.
rob::RotationTemplate<float> StationDataModel::NormalFrame(const rob::Vec3Template<float>& normal)
{
    const Vec z = normal.normalized();
    Vec x = Vec(1, 0, 0) - z * z.x;
    // For the normal (1, 0, 0) the projected x axis is (0, 0, 0) and cannot be normalized; y takes
    // its place and the frame becomes x = (0, 1, 0), y = (0, 0, 1), z = (1, 0, 0). For (0, 0, 1)
    // the first choice holds and the world's axes result.
    if (x.length() < 0.001f)
        x = Vec(0, 1, 0) - z * z.y;
    x = x.normalized();
    const Vec y = z.cross(x).normalized();
    return Rotation::FromAxes(rob::DirTemplate<float>(x), rob::DirTemplate<float>(y), rob::DirTemplate<float>(z));
}

// Each function looks the scene up when it is called, not when the set is built, so the set may be
// made before a scene exists. Without a scene the view functions give a default pose, the lookups
// by id give nothing, and the limits fall back to fixed numbers.
StationDataModel::CameraScene StationDataModel::DefaultCameraScene()
{
    CameraScene s;
    s.viewForDir = [](const Dir& d, const Dir& up) {
        visual::Scene* scene = visual::Scene::Get();
        return scene ? scene->getViewPoseForDir(d, up) : Pose();
    };
    s.viewAll = [] {
        visual::Scene* scene = visual::Scene::Get();
        return scene ? scene->getViewAllPose() : Pose();
    };
    s.viewCenter = [] {
        visual::Scene* scene = visual::Scene::Get();
        return scene ? scene->getViewCenterPose() : Pose();
    };
    s.focusPose = [](uint id) -> std::optional<Pose> {
        visual::Scene* scene = visual::Scene::Get();
        if (!scene || !scene->HasVisual(id))
            return std::nullopt;
        return scene->getVisualFocusPose(id);
    };
    s.visualWorldPose = [](uint id) -> std::optional<Pose> {
        visual::Scene* scene = visual::Scene::Get();
        if (!scene)
            return std::nullopt;
        // Held over both the check and the read, so that the visual found by the first is still
        // there for the second.
        std::lock_guard lock(scene->mutex());
        if (!scene->HasVisual(id))
            return std::nullopt;
        return scene->GetVisual(id)->getWorldPose();
    };
    s.pickSurfaceFrame = PickSurfaceFrame;
    // Keeps the camera's pivot and the scene's marker in step. An empty pivot clears one and hides
    // the other; the default pose passed along then is only a filler.
    s.showPivot = [](const std::optional<Pose>& pivot) {
        if (visual::Camera* camera = visual::Camera::Get()) {
            if (pivot)
                camera->setOrbitPivot(*pivot);
            else
                camera->clearOrbitPivot();
        }
        if (visual::Scene* scene = visual::Scene::Get())
            scene->setOrbitPivotVisible(pivot.has_value(), pivot.value_or(Pose()));
    };
    s.distanceLimits = [] {
        const visual::Scene* scene = visual::Scene::Get();
        if (!scene)
            return std::pair<float, float>(10.f, 100000.f);
        const auto& settings = scene->getSettings();
        return std::pair<float, float>(settings.cameraMinDistance, settings.cameraClipDist[1]);
    };
    return s;
}

// Takes ownership of the animator and deletes the previous one. Null is ignored, because the
// camera commands use the animator without checking it.
void StationDataModel::setCameraAnimator(CameraAnimator* next)
{
    // Passing the current animator again must stop here, or the delete below would destroy the one
    // about to be kept.
    if (!next || next == animator)
        return;
    next->setParent(this);
    delete animator;
    animator = next;
}

void StationDataModel::animateCameraTo(const CameraPose& pose) { animator->animateTo(pose, ViewMs); }

void StationDataModel::focusObject(uint instId)
{
    // An object without a visual has nothing to frame.
    if (const auto pose = cameraScene.focusPose(instId))
        animator->animateTo(*pose, ViewMs);
}

void StationDataModel::viewAlong(const CameraDir& direction, const CameraDir& up)
{
    animator->animateTo(cameraScene.viewForDir(direction, up), ViewMs);
}

void StationDataModel::viewCenter() { animator->animateTo(cameraScene.viewCenter(), ViewMs); }
void StationDataModel::viewAll() { animator->animateTo(cameraScene.viewAll(), ViewMs); }
void StationDataModel::viewLeft() { viewAlong(Dir(0, 1, 0), Dir(0, 0, 1)); }
void StationDataModel::viewRight() { viewAlong(Dir(0, -1, 0), Dir(0, 0, 1)); }
void StationDataModel::viewFront() { viewAlong(Dir(-1, 0, 0), Dir(0, 0, 1)); }
void StationDataModel::viewBack() { viewAlong(Dir(1, 0, 0), Dir(0, 0, 1)); }
void StationDataModel::viewIsometric() { viewAlong(Dir(-1, -1, -1), Dir(0, 0, 1)); }
// The top and bottom views look along z, so z cannot be their up direction as in the other views;
// an x axis is used instead.
void StationDataModel::viewTop() { viewAlong(Dir(0, 0, -1), Dir(-1, 0, 0)); }
void StationDataModel::viewBottom() { viewAlong(Dir(0, 0, 1), Dir(1, 0, 0)); }

// Switching on starts a pick unless a pivot is already set; switching off drops the pivot, the
// home view and a pick in progress.
void StationDataModel::setOrbitPivotActive(bool on)
{
    // Comes before the test for an unchanged state, since beginOrbitPivotPick can start a pick
    // while the orbit mode is off, and switching off must end that one too.
    if (!on && orbitPicking) {
        orbitPicking = false;
        emit orbitPivotPickingChanged();
    }
    if (on == orbitActive)
        return;
    orbitActive = on;
    if (!on)
        clearOrbitPivot();
    else if (!orbitPivot)
        beginOrbitPivotPick();
    emit orbitPivotActiveChanged();
}

void StationDataModel::beginOrbitPivotPick()
{
    if (orbitPicking)
        return;
    orbitPicking = true;
    emit orbitPivotPickingChanged();
}

void StationDataModel::cancelOrbitPivotPick()
{
    if (!orbitPicking)
        return;
    orbitPicking = false;
    emit orbitPivotPickingChanged();
}

// A miss or a caught exception leaves the picking mode on, so the next click can try again; only a
// hit ends it, through setOrbitPivot.
bool StationDataModel::pickOrbitPivot(float x, float y)
{
    CameraPose frame;
    bool hit = false;
    try {
        hit = cameraScene.pickSurfaceFrame(x, y, frame);
    } catch (const std::exception& error) {
        AppLogger::inst().error(std::string("Picking the orbit pivot failed: ") + error.what());
    }
    if (!hit) {
        emit orbitPickFailed();
        return false;
    }
    setOrbitPivot(frame);
    return true;
}

// Turns the camera towards the new pivot without moving it, and keeps that view as the one
// restoreOrbitView returns to.
void StationDataModel::setOrbitPivot(const CameraPose& frame)
{
    const CameraPose home = AimedAt(animator->targetPose(), frame.pos);
    orbitHomeView = home;
    animator->animateTo(home, AimMs);
    lockOrbitPivot(frame);
    orbitPicking = false;
    emit orbitPivotPickingChanged();
}

// Sets and shows the pivot only. The home view and the picking state are left to the callers.
void StationDataModel::lockOrbitPivot(const CameraPose& frame)
{
    orbitPivot = frame;
    cameraScene.showPivot(frame);
    emit orbitPivotChanged();
}

void StationDataModel::clearOrbitPivot()
{
    // With neither a pivot nor a pick there is nothing to undo, and no signal is sent.
    if (!orbitPivot && !orbitPicking)
        return;
    orbitPivot.reset();
    orbitHomeView.reset();
    orbitPicking = false;
    cameraScene.showPivot(std::nullopt);
    emit orbitPivotPickingChanged();
    emit orbitPivotChanged();
}

void StationDataModel::setOrbitStepDeg(int degrees)
{
    // Accepts 1 to 180 degrees; other values are ignored and the old step stays.
    if (degrees <= 0 || degrees > 180 || degrees == orbitStepDegrees)
        return;
    orbitStepDegrees = degrees;
    emit orbitStepDegChanged();
}

// One decimal for each coordinate: a pivot at (12.34, 0, -5) reads "(12.3, 0.0, -5.0)". Empty
// without a pivot.
QString StationDataModel::orbitPivotText() const
{
    if (!orbitPivot)
        return {};
    const auto& p = orbitPivot->pos;
    return QStringLiteral("(%1, %2, %3)")
        .arg(double(p.x), 0, 'f', 1)
        .arg(double(p.y), 0, 'f', 1)
        .arg(double(p.z), 0, 'f', 1);
}

// Turns the camera in place by the smallest rotation that brings its viewing direction onto the
// point. A camera at the origin with no rotation and a point at (10, 0, 0) give a = 0, so it turns
// 90 degrees about (0, -1, 0).
StationDataModel::CameraPose StationDataModel::AimedAt(const CameraPose& camera, const rob::PosTemplate<float>& point)
{
    const Vec d = point - camera.pos;
    const float length = d.length();
    // A camera sitting on the point has no direction to turn to, and dividing by the length would
    // fail.
    if (length < 1e-4f)
        return camera;
    const Rotation r = camera.rotation();
    const Vec toPoint = d * (1.f / length);
    const Vec forward = axisOf(r, 0, 0, -1);
    // Rounding can push the product of two unit vectors just past 1, where acos gives NaN.
    const float a = std::clamp(forward.dot(toPoint), -1.f, 1.f);
    if (a > 0.999999f)
        return camera;
    Rotation turn;
    // Looking straight away from the point, the cross product below vanishes and gives no axis.
    // Any perpendicular axis will do for a half turn; the camera's up axis keeps it upright.
    if (a < -0.999999f) {
        turn = Rotation(float(M_PI), axisOf(r, 0, 1, 0));
    } else {
        Vec axis = forward.cross(toPoint);
        axis = axis * (1.f / axis.length());
        turn = Rotation(std::acos(a), axis);
    }
    // The turn's axis is in world coordinates, so it multiplies from the left.
    return CameraPose(camera.pos, rob::OrientTemplate<float>(turn * r));
}

// Moves the camera around one of the pivot's own axes: 0 is x, 1 is y, 2 is z. With an unrotated
// pivot at the origin, a 90 degree step about z takes a camera from (100, 0, 0) to (0, 100, 0).
void StationDataModel::orbitStep(int axis, int sign)
{
    if (!orbitPivot || axis < 0 || axis > 2 || sign == 0)
        return;
    const float theta = float(sign * orbitStepDegrees) * 0.017453292f;
    const CameraPose camera = animator->targetPose();
    const CameraPose& pivot = *orbitPivot;
    const Rotation rp = pivot.rotation();
    const Rotation rpInv = rp.inverse();
    // Position and rotation are both expressed in the pivot's frame, turned by the same rotation
    // and taken back. Turning them together keeps the pivot at the same spot in the view.
    const Vec relPos = rpInv * (camera.pos - pivot.pos);
    const Rotation relRot = rpInv * camera.rotation();
    const Rotation turn(theta, Vec(axis == 0 ? 1.f : 0.f, axis == 1 ? 1.f : 0.f, axis == 2 ? 1.f : 0.f));
    const Vec turnedPos = turn * relPos;
    const Rotation turnedRot = turn * relRot;
    const CameraPose result(pivot.pos + rp * turnedPos, rob::OrientTemplate<float>(rp * turnedRot));
    animator->animateTo(result, AimMs);
}

void StationDataModel::orbitDolly(int sign)
{
    if (!orbitPivot || sign == 0)
        return;
    // The factors are inverses, so a step out followed by a step in returns to the same distance
    // unless a limit cuts in.
    const float factor = sign > 0 ? 1.25f : 0.8f;
    CameraPose camera = animator->targetPose();
    const Vec d = orbitPivot->pos - camera.pos;
    const float length = d.length();
    if (length >= 1e-4f) {
        const auto [minDistance, farClip] = cameraScene.distanceLimits();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow.
        const float next = std::clamp(length * factor, minDistance, std::max(minDistance, 0.5f * farClip));
        // d points at the pivot, so a negative factor backs away: from 100 to 125 the factor is
        // -0.25, and the camera moves 25 outwards.
        camera.pos = camera.pos + d * (1.f - next / length);
    }
    animator->animateTo(camera, DollyMs);
}

void StationDataModel::restoreOrbitView()
{
    if (orbitHomeView)
        animator->animateTo(*orbitHomeView, HomeMs);
}

std::optional<StationDataModel::CameraPose> StationDataModel::selectedFramePose() const
{
    const TreeSelectionModel* hub = gTreeSelectionModel;
    if (!hub || !hub->hasSelection())
        return std::nullopt;
    return cameraScene.visualWorldPose(hub->getSelectedId());
}

// Looks straight down the z axis of the pivot or, without one, of the selected object's frame.
// Returns false when neither exists.
bool StationDataModel::viewNormalToSelectedFrame()
{
    const bool hadPivot = orbitPivot.has_value();
    const std::optional<CameraPose> frame = hadPivot ? orbitPivot : selectedFramePose();
    if (!frame)
        return false;
    const CameraPose camera = animator->targetPose();
    const float minDistance = cameraScene.distanceLimits().first;
    // The present distance is kept, but not below the minimum: for an unrotated frame at the
    // origin, a camera at (300, 0, 400) goes to (0, 0, 500). Taking the frame's orientation makes
    // it look back along -z at the frame.
    const float distance = std::max(frame->pos.distance(camera.pos), minDistance);
    const CameraPose view(frame->pos + axisOf(frame->rotation(), 0, 0, 1) * distance, frame->orient);
    animator->animateTo(view, AimMs);
    // In orbit mode without a pivot, the selected frame becomes the pivot and this view its home.
    if (!hadPivot && orbitActive) {
        lockOrbitPivot(*frame);
        orbitHomeView = view;
    }
    return true;
}

} // namespace vtl::gui
