/*
 * Holds the parts the teach pane is built from, each with its own piece of state: the hold status
 * and instruction type, the enable flags, the step arithmetic, the drag handle, and the ghost
 * visual. None of them calls another; the owner reads one and feeds the next. Setters that notify
 * stay silent when the value is unchanged. The handle keeps its own record of pose and visibility,
 * which answers without a scene. A drag has to run in the order stored pose, beginDrag,
 * beginRotation, then the angle or distance queries.
 */
#include "plugins/taskdata/model/TeachAssistants.h"

#include "physics/World.h"
#include "sdformat/SdfManager.h"
#include "selection/VisualSelection.h"
#include "task/DataItem.h"
#include "task/WObjDataItem.h"
#include "visual/Box.h"
#include "visual/Camera.h"
#include "visual/DragHandle.h"
#include "visual/GuiVisual.h"
#include "visual/Scene.h"

#include <cmath>
#include <stdexcept>

namespace plugin::taskdata {

namespace {

constexpr double kPi = 3.141592653589793;

// NaN differs from everything, itself included.
bool differs(double a, double b)
{
    return !(a == b);
}

template <typename Signal>
void storeAssistantFlag(bool& member, bool value, Signal emitChange)
{
    if (member == value)
        return;
    member = value;
    emitChange();
}

void setCompound(bool enabled)
{
    auto* scene = vtl::visual::Scene::Get();
    if (!scene)
        return;
    auto* drag = vtl::visual::DragHandle::Get();
    // The task may run after this function has returned, so the lambda holds copies of both values
    // rather than references to locals.
    scene->addRenderTask(
        [drag, enabled] { vtl::selection::VisualSelection::Get()->setCompoundObjectEnabled(drag, enabled); });
}

using Vec3f = vtl::rob::Vec3Template<float>;

// The unit axis of a drag mode's axis: 0 is X, 1 Y, 2 Z.
Vec3f unitAxis(int axis)
{
    return {float(axis == 0), float(axis == 1), float(axis == 2)};
}

Vec3f vec(const vtl::rob::PosTemplate<float>& p)
{
    return {p.x, p.y, p.z};
}

bool translating(int mode)
{
    return mode >= 1 && mode <= 3;
}

bool rotating(int mode)
{
    return mode >= 4 && mode <= 6;
}

}  // namespace

// ---- state ----

TeachStateManager::TeachStateManager(QObject* parent)
    : QObject(parent), m_type(QVariant::fromValue(int(sdf::ObjectType::MoveL)))
{
}

void TeachStateManager::setRobholdStatus(RobHoldStatus status)
{
    if (m_status == status)
        return;
    m_status = status;
    emit robholdStatusChanged();
}

void TeachStateManager::setInstructionType(const QVariant& type)
{
    if (m_type == type)
        return;
    m_type = type;
    emit instructionTypeChanged();
}

void TeachStateManager::setPathEmpty(bool empty)
{
    if (m_pathEmpty == empty)
        return;
    m_pathEmpty = empty;
    emit isPathEmptyChanged();
}

bool TeachStateManager::isValidRobhold() const
{
    return m_status == RobHoldStatus::TooldataHold || m_status == RobHoldStatus::WobjHold;
}

bool TeachStateManager::isMoveC() const
{
    return m_type.toInt() == int(sdf::ObjectType::MoveC);
}

void TeachStateManager::updateRobholdStatus(uint toolItemId, uint wobjItemId)
{
    if (toolItemId == 0 || wobjItemId == 0)
        return;
    auto* toolItem = sdf::SdfManager::ExistsAs<vtl::task::ToolDataItem>(toolItemId)
                         ? sdf::SdfManager::Get<vtl::task::ToolDataItem>(toolItemId)
                         : nullptr;
    auto* wobjItem = sdf::SdfManager::ExistsAs<vtl::task::WObjDataItem>(wobjItemId)
                         ? sdf::SdfManager::Get<vtl::task::WObjDataItem>(wobjItemId)
                         : nullptr;
    if (!toolItem || !wobjItem)
        return;
    // Exactly one held frame gives a status that isValidRobhold accepts. With robhold true on the
    // tool and false on the work object the result is TooldataHold; with both true it is BothHold,
    // which counts as invalid.
    const bool tool = toolItem->getToolDataAsIs().robhold;
    const bool wobj = wobjItem->isRobhold();
    setRobholdStatus(tool && wobj   ? RobHoldStatus::BothHold
                     : tool         ? RobHoldStatus::TooldataHold
                     : wobj         ? RobHoldStatus::WobjHold
                                    : RobHoldStatus::NeitherHold);
}

// ---- enable flags ----

TeachUIManager::TeachUIManager(QObject* parent) : QObject(parent) {}

void TeachUIManager::setStepEditing(bool value)
{
    storeAssistantFlag(m_stepEditing, value, [this] { emit isStepEditingChanged(); });
}
void TeachUIManager::setTransformEnabled(bool value)
{
    storeAssistantFlag(m_transform, value, [this] { emit transformEnabledChanged(); });
}
void TeachUIManager::setTeachEnabled(bool value)
{
    storeAssistantFlag(m_teach, value, [this] { emit teachEnabledChanged(); });
}
void TeachUIManager::setTeachAtLastEnabled(bool value)
{
    storeAssistantFlag(m_teachAtLast, value, [this] { emit teachAtLastEnabledChanged(); });
}
void TeachUIManager::setSwitchHandleEnabled(bool value)
{
    storeAssistantFlag(m_switchHandle, value, [this] { emit switchHandleEnabledChanged(); });
}
void TeachUIManager::setModifyInstructionEnabled(bool value)
{
    storeAssistantFlag(m_modify, value, [this] { emit modifyInstructionEnabledChanged(); });
}

void TeachUIManager::updateTeachEnabled(bool valid, bool empty, bool circular)
{
    // Appending needs no current instruction, so an empty path still allows teaching at the end
    // while teachEnabled goes off. For a valid, empty, non-circular state the two flags are true
    // and false.
    setTeachAtLastEnabled(valid && !circular);
    setTeachEnabled(valid && !circular && !empty);
}

void TeachUIManager::updateModifyEnabled(bool valid, bool empty)
{
    setModifyInstructionEnabled(valid && !empty);
}

void TeachUIManager::updateTransformEnabled(bool valid)
{
    setTransformEnabled(valid);
}

void TeachUIManager::updateSwitchHandleEnabled(bool empty, uint moveWobjId, uint chosenWobjId, bool wobjHeld,
                                               bool toolHeld)
{
    // Switching needs the work object chosen in the pane to be the one the move uses, and the
    // robot to carry it without also holding the tool.
    setSwitchHandleEnabled(!empty && moveWobjId == chosenWobjId && wobjHeld && !toolHeld);
}

// ---- steps ----

TeachMotionAssistant::TeachMotionAssistant(QObject* parent) : QObject(parent)
{
    resetValues();
}

double TeachMotionAssistant::Round2(double value)
{
    // For example 12.346 becomes 1234.6, rounds to 1235 and gives 12.35; -0.125 becomes -12.5 and
    // gives -0.13.
    return std::round(value * 100) / 100;
}

void TeachMotionAssistant::setTranslationStep(double value)
{
    if (!differs(m_translationStep, value))
        return;
    m_translationStep = value;
    emit translationStepChanged();
}

void TeachMotionAssistant::setRotationStep(double value)
{
    if (!differs(m_rotationStep, value))
        return;
    m_rotationStep = value;
    emit rotationStepChanged();
}

void TeachMotionAssistant::setTranslationValue(double value)
{
    if (!differs(m_translationValue, value))
        return;
    m_translationValue = Round2(value);
    emit translationValueChanged();
}

void TeachMotionAssistant::setRotationValue(double value)
{
    if (!differs(m_rotationValue, value))
        return;
    m_rotationValue = Round2(value);
    emit rotationValueChanged();
}

void TeachMotionAssistant::resetValues()
{
    setTranslationValue(0);
    setRotationValue(0);
}

TeachMotionAssistant::Pose TeachMotionAssistant::translatedPose(double distance, const Pose& base) const
{
    if (!isTranslationAxis())
        return base;
    vtl::rob::PosTemplate<double> offset(0, 0, 0);
    (m_axis == AxisKind::X ? offset.x : m_axis == AxisKind::Y ? offset.y : offset.z) = distance;
    // Multiplying on the right applies the offset in the base's own frame: with the base turned 90
    // degrees about Z, a distance of 20 on X moves the pose 20 along the world's Y.
    return base * Pose(offset);
}

TeachMotionAssistant::Pose TeachMotionAssistant::rotatedPose(double degrees, const Pose& base) const
{
    if (isTranslationAxis())
        return base;
    // A unit quaternion takes the half angle: 90 degrees about RZ gives c and s of about 0.7071
    // and the turn (0.7071, 0, 0, 0.7071).
    const double a = kPi * degrees / 180;
    const double c = std::cos(a / 2);
    const double s = std::sin(a / 2);
    const vtl::rob::OrientTemplate<double> turn(c, m_axis == AxisKind::RX ? s : 0, m_axis == AxisKind::RY ? s : 0,
                                                m_axis == AxisKind::RZ ? s : 0);
    return base * Pose(vtl::rob::PosTemplate<double>(0, 0, 0), turn);
}

// ---- drag handle ----

TeachHandleAssistant::TeachHandleAssistant(QObject* parent) : QObject(parent) {}

void TeachHandleAssistant::attachToScene()
{
    // Recorded before the scene is asked for, so isShown gives the same answer with and without a
    // scene.
    m_attached = true;
    m_visible = true;
    auto* scene = vtl::visual::Scene::Get();
    if (!scene)
        return;
    auto* drag = vtl::visual::DragHandle::Get();
    scene->attachGuiTo(drag, scene->GetWorldVisual(), vtl::rob::PoseTemplate<float>());
    setCompound(true);
    scene->showDragHandle();
}

void TeachHandleAssistant::detachFromScene()
{
    // A second detach does nothing, which lets the owner's destructor call this whether or not the
    // pane was ever opened.
    if (!m_attached)
        return;
    m_attached = false;
    auto* scene = vtl::visual::Scene::Get();
    if (!scene)
        return;
    auto* drag = vtl::visual::DragHandle::Get();
    scene->hideDragHandle();
    scene->detachGui(drag);
    setCompound(false);
}

void TeachHandleAssistant::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    auto* scene = vtl::visual::Scene::Get();
    if (!scene)
        return;
    if (visible)
        scene->showDragHandle();
    else
        scene->hideDragHandle();
    setCompound(visible);
}

void TeachHandleAssistant::showAt(const Pose& pose)
{
    setVisible(true);
    // The pose is kept here at double precision; the render task gets its own float copy, because
    // it may run after this call has returned. handleWorldPose therefore answers at once, before
    // the handle has been drawn there.
    m_shown = pose;
    auto* scene = vtl::visual::Scene::Get();
    if (!scene)
        return;
    auto* drag = vtl::visual::DragHandle::Get();
    const vtl::rob::PoseTemplate<float> shown(pose);
    scene->addRenderTask([drag, shown] { drag->setWorldPose(shown); });
}

void TeachHandleAssistant::attachTo(uint objectId)
{
    // Any new attachment drops the link to the target, so a caller that wants it must set the flag
    // again afterwards.
    m_attachedToTarget = false;
    if (objectId == 0) {
        setVisible(false);
        return;
    }
    setVisible(true);
    placeAt(objectId);
}

void TeachHandleAssistant::placeAt(uint objectId)
{
    showAt(vtl::physics::GetWorldPose(objectId));
}

void TeachHandleAssistant::resetDrag()
{
    if (auto* scene = vtl::visual::Scene::Get())
        scene->resetDragHandle();
}

void TeachHandleAssistant::setRotationCentre(const Pose& pose)
{
    m_rotationCentre = vtl::rob::PosTemplate<float>(float(pose.pos.x), float(pose.pos.y), float(pose.pos.z));
}

int TeachHandleAssistant::beginDrag(float x, float y, vtl::visual::Visual* picked, double value)
{
    auto* drag = vtl::visual::DragHandle::Get();
    drag->setMode(picked);
    return beginDrag(x, y, int(drag->getMode()), value);
}

int TeachHandleAssistant::beginDrag(float x, float y, int mode, double value)
{
    m_dragging = true;
    // The press pose comes from the stored pose, not from the shown one, so setStoredPose has to
    // run before a drag begins. It stays fixed until the next press.
    m_pressPose = vtl::rob::PoseTemplate<float>(m_stored);
    m_pressPoint = {x, y};
    m_mode = mode;
    m_startValue = value;
    return m_mode;
}

Vec3f TeachHandleAssistant::mouseDisplacement(float x, float y, const Vec3f& axis) const
{
    return vtl::visual::GuiVisual::MouseDisplacement(m_pressPoint, {x, y}, vtl::rob::PoseTemplate<float>(m_shown),
                                                     axis);
}

double TeachHandleAssistant::signedDistance(const Vec3f& d) const
{
    if (!translating(m_mode))
        throw std::logic_error("a signed distance needs a translation drag");
    // Modes 1 to 3 map to axes 0 to 2. The result is the full length of d with the sign of its
    // projection: for the identity press pose and mode 1, (-3, 0, 0) gives -3.
    const Vec3f axis = m_pressPose.rotation() * unitAxis(m_mode - 1);
    const double length = d.length();
    return d.dot(axis) > 0 ? length : -length;
}

bool TeachHandleAssistant::pointOnRotationPlane(float x, float y, Vec3f& direction) const
{
    auto* camera = vtl::visual::Camera::Get();
    if (!camera || m_rotationAxis.length() <= 1e-7f)
        return false;
    vtl::visual::Plane plane;
    const Vec3f normal = m_rotationAxis.normalized();
    plane.normal = vtl::rob::PosTemplate<float>(normal.x, normal.y, normal.z);
    // The plane offset is the centre projected on the normal, so the plane runs through the
    // centre: centre (0, 0, 5) with normal Z gives 5.
    plane.d = vec(m_rotationCentre).dot(normal);
    vtl::rob::PosTemplate<float> hit;
    if (!camera->getWorldPointOnPlane(x, y, plane, hit))
        return false;
    direction = vec(hit) - vec(m_rotationCentre);
    // A point on the centre gives no direction.
    if (direction.length() <= 1e-7f)
        return false;
    direction.normalize();
    return true;
}

void TeachHandleAssistant::beginRotation(float x, float y)
{
    if (!rotating(m_mode))
        return;
    m_rotationAxis = m_pressPose.rotation() * unitAxis(m_mode - 4);
    // A zero start direction marks a press that found no point on the plane; rotationAngle tests
    // for it.
    if (!pointOnRotationPlane(x, y, m_startDirection))
        m_startDirection = {0, 0, 0};
}

double TeachHandleAssistant::SignedAngle(const Vec3f& from, const Vec3f& to, const Vec3f& axis)
{
    // Both directions must have unit length. Rounding can push their dot product slightly past 1
    // or -1, where acos returns NaN, so those ends are answered directly. From X to Y about Z the
    // dot is 0, the angle pi/2 and the cross product points along Z, so the sign is plus; about -Z
    // it is minus.
    const float c = from.dot(to);
    double angle = c >= 1 ? 0.0 : c <= -1 ? kPi : std::acos(double(c));
    return from.cross(to).dot(axis) < 0 ? -angle : angle;
}

double TeachHandleAssistant::rotationAngle(float x, float y) const
{
    // The start direction is either zero or of unit length, so the limit of 0.5 separates the two
    // with room for rounding.
    Vec3f direction;
    // No start direction (the press hit the centre or ran parallel): no turn.
    if (m_startDirection.length() < 0.5f || !pointOnRotationPlane(x, y, direction))
        return 0;
    return SignedAngle(m_startDirection, direction, m_rotationAxis);
}

TeachHandleAssistant::Pose TeachHandleAssistant::rotationFor(double angle) const
{
    if (!rotating(m_mode))
        return {};
    // The half angle again, as in rotatedPose, but from radians. The axis is the local one, so the
    // result is a turn in the handle's frame, to be multiplied on the right of its pose.
    const Vec3f e = unitAxis(m_mode - 4);
    const double c = std::cos(angle / 2);
    const double s = std::sin(angle / 2);
    return {vtl::rob::PosTemplate<double>(0, 0, 0), vtl::rob::OrientTemplate<double>(c, s * e.x, s * e.y, s * e.z)};
}

// ---- ghost ----

TeachCopiedVisualAssistant::TeachCopiedVisualAssistant(QObject* parent) : QObject(parent) {}

void TeachCopiedVisualAssistant::show(uint objectId, const vtl::rob::PoseTemplate<double>& pose)
{
    m_visible = true;
    if (auto* scene = vtl::visual::Scene::Get())
        scene->showCopiedVisual(objectId, vtl::rob::PoseTemplate<float>(pose));
}

void TeachCopiedVisualAssistant::hide()
{
    if (!m_visible)
        return;
    m_visible = false;
    if (auto* scene = vtl::visual::Scene::Get())
        scene->hideCopiedVisual();
}

void TeachCopiedVisualAssistant::remove()
{
    // Unlike hide, this asks the scene to delete the visual even when the flag says none is shown.
    m_visible = false;
    if (auto* scene = vtl::visual::Scene::Get())
        scene->deleteCopiedVisual();
}

}  // namespace plugin::taskdata

#include "moc_TeachAssistants.cpp"
