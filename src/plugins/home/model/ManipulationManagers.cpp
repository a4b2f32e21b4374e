/*
 * Stores what the pane displays, passes drag-handle requests to the scene and turns view positions
 * into rotation angles. The UI and state setters emit only on a real change, so repeated writes
 * stay silent. Handle calls go to the scene, some as render tasks that run later and therefore
 * capture what they need by value. For a rotation, beginDrag fixes the centre, axis, plane and
 * start direction; later rotationAngle calls measure against them, so a press has to come first.
 */
#include "plugins/home/model/ManipulationManagers.h"

#include "qmlgui/SignalAssistant.h"
#include "selection/VisualSelection.h"
#include "visual/Box.h"
#include "visual/Camera.h"
#include "visual/DragHandle.h"
#include "visual/Scene.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace plugin::home {

namespace {

using TransformVec3f = TransformAssistant::Vec3f;

// Compares each component with a small tolerance instead of exact zero, since float subtraction
// seldom cancels completely. It decides both whether a drag mode has a rotation axis and whether a
// hit is far enough from the centre to give a direction.
bool isZeroVector(const TransformVec3f& v)
{
    return std::abs(v.x) <= 1e-7f && std::abs(v.y) <= 1e-7f && std::abs(v.z) <= 1e-7f;
}

// The default PlaneHit, converting between the vector type used here and the position type the
// camera takes. Without a camera it leaves point untouched and returns false, which directionAt
// reports as no direction.
bool cameraPlaneHit(float x, float y, const TransformVec3f& normal, float d, TransformVec3f& point)
{
    auto* camera = vtl::visual::Camera::Get();
    if (!camera)
        return false;
    vtl::visual::Plane plane;
    plane.normal = vtl::rob::PosTemplate<float>(normal.x, normal.y, normal.z);
    plane.d = d;
    vtl::rob::PosTemplate<float> hit;
    camera->getWorldPointOnPlane(x, y, plane, hit);
    point = TransformVec3f(hit.x, hit.y, hit.z);
    return true;
}

} // namespace

// --- UIManager ---

UIManager::UIManager(QObject* parent) : QObject(parent) {}

void UIManager::setUiMode(UIMode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    emit uiModeChanged(mode);
}

void UIManager::setObjectType(vtl::gui::TreeItemType type)
{
    if (m_type == type)
        return;
    m_type = type;
    emit objectTypeChanged();
}

// Shares objectTypeChanged with setObjectType. Changing both therefore emits twice, and a listener
// to the first signal sees one new value beside one old one.
void UIManager::setObjectTypeName(const QString& name)
{
    if (m_typeName == name)
        return;
    m_typeName = name;
    emit objectTypeChanged();
}

void UIManager::setObjectDisplay(const QString& text)
{
    if (m_display == text)
        return;
    m_display = text;
    emit objectDisplayChanged();
}

void UIManager::setStepEditing(bool editing)
{
    if (m_stepEditing == editing)
        return;
    m_stepEditing = editing;
    emit isStepEditingChanged();
}

bool UIManager::IsElementVisible(UIElement elem, UIMode mode)
{
    // Has no default case, so compilers that check enum switches can warn when a new element isn't
    // handled.
    switch (elem) {
    case UIElement::MoveData:
        return mode == UIMode::Manipulator;
    case UIElement::SelectTarget:
        return mode == UIMode::MoveC;
    case UIElement::PoseEditor:
        return mode == UIMode::Default || mode == UIMode::Manipulator || mode == UIMode::MoveC;
    }
    // Reached when an int outside the enum was cast to UIElement. Q_ASSERT_X vanishes in release
    // builds, where the element is simply hidden.
    Q_ASSERT_X(false, "UIManager", "unknown element");
    return false;
}

// The setters don't call this, so the title stays as it was until a caller invokes it after
// changing the type name or display text. The trailing space in "Manipulate " belongs to the
// translated text; a translation has to keep it.
void UIManager::updateTitle() const
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr("Manipulate ") + m_typeName + QStringLiteral(" - ") + m_display);
}

// --- ObjectStateManager ---

ObjectStateManager::ObjectStateManager(QObject* parent) : QObject(parent) {}

void ObjectStateManager::setObjectState(ObjectState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit objectStateChanged(state);
}

// --- HandleManager ---

HandleManager::HandleManager() : QObject(nullptr) {}

vtl::visual::DragHandle* HandleManager::handle() const
{
    // The handle is made at scene start; without a scene there is none.
    return vtl::visual::Scene::Get() ? vtl::visual::DragHandle::Get() : nullptr;
}

void HandleManager::attachHandle(const vtl::rob::PoseTemplate<float>& pose)
{
    auto* scene = vtl::visual::Scene::Get();
    if (!scene)
        return;
    auto* drag = handle();
    scene->attachGuiTo(drag, scene->GetWorldVisual(), pose);
    // The task holds a raw pointer and runs later, so the handle must live until then.
    scene->addRenderTask([drag] { vtl::selection::VisualSelection::Get()->setCompoundObjectEnabled(drag, true); });
}

void HandleManager::detachHandle()
{
    auto* scene = vtl::visual::Scene::Get();
    if (!scene)
        return;
    auto* drag = handle();
    scene->detachGui(drag);
    scene->addRenderTask([drag] { vtl::selection::VisualSelection::Get()->setCompoundObjectEnabled(drag, false); });
}

void HandleManager::showHandle()
{
    // Set before the scene check, so isShown() tells what was last requested, even with no 3D
    // view.
    m_shown = true;
    if (auto* scene = vtl::visual::Scene::Get())
        scene->showDragHandle();
}

void HandleManager::hideHandle()
{
    m_shown = false;
    if (auto* scene = vtl::visual::Scene::Get())
        scene->hideDragHandle();
}

void HandleManager::resetHandle()
{
    if (auto* scene = vtl::visual::Scene::Get())
        scene->resetDragHandle();
}

void HandleManager::setHandlePose(const vtl::rob::PoseTemplate<double>& pose)
{
    // Setting a pose also brings back a handle that hideHandle had hidden, so a caller that wants
    // it to stay hidden must not send poses.
    if (!m_shown)
        showHandle();
    auto* scene = vtl::visual::Scene::Get();
    if (!scene)
        return;
    auto* drag = handle();
    // Converted to a local copy because the task may run after the caller's pose is gone.
    const vtl::rob::PoseTemplate<float> world(pose);
    scene->addRenderTask([drag, world] { drag->setWorldPose(world); });
}

// --- TransformAssistant ---

TransformAssistant::TransformAssistant(QObject* parent) : QObject(parent), m_planeHit(cameraPlaneHit) {}

vtl::rob::PoseTemplate<double> TransformAssistant::translationAxis(AxisKind kind)
{
    using Pos = vtl::rob::PosTemplate<double>;
    switch (kind) {
    case AxisKind::X:
        return vtl::rob::PoseTemplate<double>(Pos(1, 0, 0));
    case AxisKind::Y:
        return vtl::rob::PoseTemplate<double>(Pos(0, 1, 0));
    case AxisKind::Z:
        return vtl::rob::PoseTemplate<double>(Pos(0, 0, 1));
    default:
        break;
    }
    Q_ASSERT_X(false, "TransformAssistant", "no translation axis");
    return {};
}

// Builds a quaternion, scalar part first, from half the angle in radians. For RZ and 1.5708 (90
// degrees), c and s are both about 0.7071, giving (0.7071, 0, 0, 0.7071).
vtl::rob::PoseTemplate<double> TransformAssistant::rotationPose(AxisKind kind, double angle)
{
    const double c = std::cos(angle / 2);
    const double s = std::sin(angle / 2);
    vtl::rob::OrientTemplate<double> orient;
    switch (kind) {
    case AxisKind::RX:
        orient = vtl::rob::OrientTemplate<double>(c, s, 0, 0);
        break;
    case AxisKind::RY:
        orient = vtl::rob::OrientTemplate<double>(c, 0, s, 0);
        break;
    case AxisKind::RZ:
        orient = vtl::rob::OrientTemplate<double>(c, 0, 0, s);
        break;
    default:
        Q_ASSERT_X(false, "TransformAssistant", "no rotation axis");
        return {};
    }
    return {vtl::rob::PosTemplate<double>(), orient};
}

vtl::rob::PoseTemplate<double> TransformAssistant::translationPose(const TransformVec3f& v)
{
    return vtl::rob::PoseTemplate<double>(vtl::rob::PosTemplate<double>(v.x, v.y, v.z));
}

// Turns the handle's local axis into world space: with the handle rotated 90 degrees about Z, mode
// 4 gives (0, 1, 0) rather than (1, 0, 0).
TransformVec3f TransformAssistant::rotationAxis(int mode, const vtl::rob::PoseTemplate<float>& handlePose)
{
    const auto rotation = handlePose.rotation();
    switch (mode) {
    case 4:
        return rotation * TransformVec3f(1, 0, 0);
    case 5:
        return rotation * TransformVec3f(0, 1, 0);
    case 6:
        return rotation * TransformVec3f(0, 0, 1);
    default:
        return {0, 0, 0};
    }
}

// Changes the centre only. The plane offset m_d is derived from it in beginDrag, which is why this
// call comes first there.
void TransformAssistant::setHandlePosition(const vtl::rob::PoseTemplate<float>& pose)
{
    m_centre = TransformVec3f(pose.pos.x, pose.pos.y, pose.pos.z);
}

std::optional<TransformVec3f> TransformAssistant::directionAt(float x, float y) const
{
    TransformVec3f hit;
    // The first test matters because calling an empty std::function throws.
    if (!m_planeHit || !m_planeHit(x, y, m_axis, m_d, hit))
        return std::nullopt;
    TransformVec3f v = hit - m_centre;
    if (isZeroVector(v))
        return std::nullopt;
    v.normalize();
    return v;
}

void TransformAssistant::beginDrag(float x, float y, int mode, const vtl::rob::PoseTemplate<float>& handlePose)
{
    m_pressX = x;
    m_pressY = y;
    setHandlePosition(handlePose);
    m_axis = rotationAxis(mode, handlePose);
    if (isZeroVector(m_axis))
        return;
    // Places the drag plane through the handle centre, perpendicular to the axis. With the centre
    // at (10, 20, 30) and the axis (0, 0, 1), m_d is 30 and the plane is z = 30.
    m_d = m_centre.dot(m_axis);
    const auto start = directionAt(x, y);
    // Overwritten even when no direction was found; otherwise a press on the centre would measure
    // from the previous drag's start.
    m_hasStart = start.has_value();
    if (start)
        m_start = *start;
}

std::optional<float> TransformAssistant::rotationAngle(float x, float y)
{
    const auto v = directionAt(x, y);
    if (!v)
        return std::nullopt;
    if (!m_hasStart) {
        m_start = *v;
        m_hasStart = true;
        return std::nullopt;
    }
    // Rounding can push the dot product of two unit vectors slightly past 1, and acos would then
    // return NaN.
    const float c = std::clamp(m_start.dot(*v), -1.0f, 1.0f);
    const float angle = std::acos(c);
    // acos gives only the size; the cross product gives the side. From (1, 0, 0) to (0, 1, 0)
    // about Z the cross product is (0, 0, 1), so the angle is +1.5708; to (0, -1, 0) it is
    // -1.5708. The result counts from the start direction, not the last move, and stays within
    // half a turn, so dragging past pi flips the sign.
    return m_start.cross(*v).dot(m_axis) >= 0 ? angle : -angle;
}

} // namespace plugin::home

#include "moc_ManipulationManagers.cpp"
