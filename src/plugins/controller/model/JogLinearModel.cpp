/*
 * Turns typed coordinates and drags of the on-screen handle into wrist poses for the controller,
 * and shows the outcome in the pane's fields, the handle and, for some failures, a displaced copy
 * of the held object. Opening the pane picks the robot and lists the frames it holds; choosing one
 * places the handle there. Typed values go out as an action through requestPose, while drags call
 * the controller directly through jogTo and are recorded as one undo command on release. Answers
 * arrive later in the success and failure slots, so handlePose, dragging, copiedVisualShown and
 * typedJogsInFlight together decide who may move the fields and the handle meanwhile.
 */
#include "plugins/controller/model/JogLinearModel.h"

#include "plugins/controller/Guarded.h"
#include "plugins/controller/command/JointCommands.h"
#include "plugins/controller/model/PaneModelUtil.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "controller/ControllerInterface.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/AttachmentManager.h"
#include "layout/Attachment.h"
#include "layout/Manipulator.h"
#include "layout/Wrist.h"
#include "physics/World.h"
#include "qmlgui/MouseHandler.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/IdNameModel.h"
#include "rob/RobTarget.h"
#include "rob/ToolData.h"
#include "rob/WObjData.h"
#include "sdformat/SdfManager.h"
#include "selection/VisualSelection.h"
#include "task/DataItem.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"
#include "visual/Box.h"
#include "visual/Camera.h"
#include "visual/DragHandle.h"
#include "visual/GuiVisual.h"
#include "visual/Scene.h"

#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace plugin::controller {

namespace {

constexpr double kPi = 3.141592653589793;

using JogPose = JogLinearModel::Pose;
using Posef = JogLinearModel::Posef;
using Vec3f = JogLinearModel::Vec3f;

// The unit axis of an axis kind or drag mode: 0 is X, 1 Y, 2 Z.
template <typename T>
vtl::rob::Vec3Template<T> unitAxis(int axis)
{
    // Each comparison converts to 0 or 1, so axis 1 gives (0, 1, 0). An axis outside 0 to 2 gives
    // the zero vector, so callers check the range first.
    return {T(axis == 0), T(axis == 1), T(axis == 2)};
}

// Builds a rotation in place: the position stays zero and the orientation is a unit quaternion,
// scalar part first, taken from half the angle. A turn of 90 degrees about Z gives (0.7071, 0, 0,
// 0.7071). The angle is in radians.
template <typename T>
vtl::rob::PoseTemplate<T> turnAbout(int axis, T angle)
{
    const T c = std::cos(angle / 2);
    const T s = std::sin(angle / 2);
    const auto e = unitAxis<T>(axis);
    return {vtl::rob::PosTemplate<T>(), vtl::rob::OrientTemplate<T>(c, s * e.x, s * e.y, s * e.z)};
}

Vec3f vec(const vtl::rob::PosTemplate<float>& p)
{
    return {p.x, p.y, p.z};
}

} // namespace

std::string JointsFailureText(const vtl::rob::RobJointA& joints)
{
    std::string text;
    for (unsigned i = 1; i <= 6; ++i) {
        char value[64];
        std::snprintf(value, sizeof value, "%.1f", joints.getJointValue(i));
        // snprintf follows the C locale, which Qt may have changed.
        for (char* c = value; *c; ++c)
            if (*c == ',')
                *c = '.';
        text += (i > 1 ? " J" : "J") + std::to_string(i) + "=" + value;
    }
    return text;
}

std::string PoseFailureText(const JogPose& pose)
{
    return pose.toString();
}

JogLinearModel::JogLinearModel(QObject* parent) : QObject(parent)
{
    // The jog results cross from the motion thread under the broker's spelling.
    static const int poseType = [] {
        // Queued signals find their argument type by its registered name, so both spellings are
        // registered. The static initialiser runs once, at the first construction.
        qRegisterMetaType<vtl::rob::Pose>("vtl::rob::Pose");
        return qRegisterMetaType<vtl::rob::Pose>("rob::Pose");
    }();
    (void)poseType;
    // Single shot: the connection ends after the first pane opening, so a later opening does not
    // reset this model through it.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &JogLinearModel::onOpenPane,
                Qt::SingleShotConnection);
    if (auto* mouse = vtl::gui::MouseHandler::Get()) {
        connect(mouse, &vtl::gui::MouseHandler::handPressed, this, &JogLinearModel::onHandlePressed);
        connect(mouse, &vtl::gui::MouseHandler::handMoving, this, &JogLinearModel::onHandleMoving);
        connect(mouse, &vtl::gui::MouseHandler::handReleased, this, &JogLinearModel::onHandleReleased);
    }
    using B = vtl::broker::SignalBrokerPrivate;
    connect(B::inst(), &B::jogLinearSucceeded, this, &JogLinearModel::onJogLinearSucceeded);
    connect(B::inst(), &B::jogLinearFailed, this, &JogLinearModel::onJogLinearFailed);
    // An undo jumps the joints back without a jog result: the boxes and the
    // handle follow the robot.
    connect(B::inst(), &B::jointValueChanged, this, [this](uint id) {
        // The robot is not followed while something else owns the fields and the handle: a drag in
        // progress, a displaced copy that shows a refused pose, or a typed request still waiting
        // for its answer.
        if (id != manipulatorId || dragging || copiedVisualShown || typedJogsInFlight > 0 || !ready())
            return;
        Guarded("following the robot", [&] {
            const JogPose reached = referenceWorldPose();
            showPose(reached);
            placeHandle(reached);
        });
    });
}

JogLinearModel::~JogLinearModel()
{
    if (auto* scene = vtl::visual::Scene::Get()) {
        if (copiedVisualShown)
            scene->deleteCopiedVisual();
        if (handleAttached) {
            auto* drag = vtl::visual::DragHandle::Get();
            scene->detachGui(drag);
            scene->hideDragHandle();
            // The task captures the handle and not this model, so it can still run after the model
            // is gone.
            scene->addRenderTask([drag] { vtl::selection::VisualSelection::Get()->setCompoundObjectEnabled(drag, false); });
        }
    }
    // The rows are created without a parent, so they are deleted here.
    qDeleteAll(references);
}

void JogLinearModel::setJogX(double value)
{
    Assign(this, jogX, value, &JogLinearModel::jogXChanged);
}
void JogLinearModel::setJogY(double value)
{
    Assign(this, jogY, value, &JogLinearModel::jogYChanged);
}
void JogLinearModel::setJogZ(double value)
{
    Assign(this, jogZ, value, &JogLinearModel::jogZChanged);
}
void JogLinearModel::setJogRX(double value)
{
    Assign(this, jogRX, value, &JogLinearModel::jogRXChanged);
}
void JogLinearModel::setJogRY(double value)
{
    Assign(this, jogRY, value, &JogLinearModel::jogRYChanged);
}
void JogLinearModel::setJogRZ(double value)
{
    Assign(this, jogRZ, value, &JogLinearModel::jogRZChanged);
}
void JogLinearModel::setJogStep(double value)
{
    Assign(this, jogStep, value, &JogLinearModel::jogStepChanged);
}

// Joins the four configuration numbers with spaces; cf1 0, cf4 -1, cf6 0 and cfx 1 read "0 -1 0
// 1".
QString JogLinearModel::confString() const
{
    return QStringLiteral("%1 %2 %3 %4").arg(confData.cf1).arg(confData.cf4).arg(confData.cf6).arg(confData.cfx);
}

QQmlListProperty<vtl::gui::IdNameModel> JogLinearModel::robholdObjectList()
{
    return QQmlListProperty<vtl::gui::IdNameModel>(this, &references);
}

void JogLinearModel::setReferenceObjId(uint id)
{
    if (id == referenceObjId)
        return;
    // The id is stored before the signal and before switchReference, since ready() and
    // frameOffset() look the frame up through it.
    referenceObjId = id;
    emit referenceObjIdChanged();
    Guarded("switching the reference frame", [&] { switchReference(); });
}

// The precondition of nearly everything below. The tests run left to right, so a missing robot is
// never dereferenced, and the reference is looked up anew at each call, so this turns false once
// that object no longer exists as a tool or work object.
bool JogLinearModel::ready() const
{
    return manipulator && manipulator->getController() && manipulator->getTask() && referenceObjId &&
           (sdf::SdfManager::ExistsAs<vtl::task::ToolDataItem>(referenceObjId) ||
            sdf::SdfManager::ExistsAs<vtl::task::WObjDataItem>(referenceObjId));
}

bool JogLinearModel::referenceIsTool() const
{
    return sdf::SdfManager::ExistsAs<vtl::task::ToolDataItem>(referenceObjId);
}

bool JogLinearModel::referenceIsTool0() const
{
    return referenceIsTool() && sdf::SdfManager::Get<vtl::task::ToolDataItem>(referenceObjId)->isTool0();
}

// Needs ready() to hold: a reference that is not a tool is taken for a work object without a
// further check. `resolved` makes no difference for a tool.
JogPose JogLinearModel::frameOffset(bool resolved) const
{
    if (referenceIsTool())
        return sdf::SdfManager::Get<vtl::task::ToolDataItem>(referenceObjId)->getToolDataAsIs().tframe;
    const auto* wobj = sdf::SdfManager::Get<vtl::task::WObjDataItem>(referenceObjId);
    return (resolved ? wobj->getWobjData() : wobj->getWobjDataAsIs()).uframe;
}

const JogPose& JogLinearModel::taskFrame() const
{
    return manipulator->getController()->getTaskFramePose();
}

// Chains world to wrist to frame. With an unrotated wrist at (500, 0, 800) and a tool offset of
// 100 along Z, the frame lies at (500, 0, 900).
JogPose JogLinearModel::referenceWorldPose() const
{
    return vtl::physics::GetWristWorldPose(manipulatorId) * frameOffset();
}

// Fills the six fields only, with the rotation as Euler angles in degrees; the handle is moved
// separately by placeHandle.
void JogLinearModel::showPose(const JogPose& pose)
{
    setJogX(pose.pos.x);
    setJogY(pose.pos.y);
    setJogZ(pose.pos.z);
    const auto euler = pose.rotation().toEulerDegree();
    setJogRX(euler.x);
    setJogRY(euler.y);
    setJogRZ(euler.z);
}

// Reads the configuration through the controller and task, so callers test ready() first.
void JogLinearModel::refreshConf()
{
    confData = manipulator->getController()->getRobTarget(manipulator->getTask()->getId()).confData;
    emit confStringChanged();
}

void JogLinearModel::onOpenPane(QVariantList args)
{
    Guarded("opening the linear jog pane", [&] {
        if (args.isEmpty())
            throw std::invalid_argument("the linear jog pane needs a robot id");
        // A value that does not convert to a number becomes 0, which leaves the pane without a
        // robot; ready() then stays false.
        manipulatorId = args[0].toUInt();
        manipulator = manipulatorId && sdf::SdfManager::ExistsAs<vtl::layout::Manipulator>(manipulatorId)
                          ? sdf::SdfManager::Get<vtl::layout::Manipulator>(manipulatorId)
                          : nullptr;
        if (auto* assistant = vtl::gui::SignalAssistant::Get())
            emit assistant->setActionDialogTitle(
                tr("Linear Jog - ") + (manipulator ? QString::fromStdString(manipulator->getName()) : QString()));
        qDeleteAll(references);
        references.clear();
        if (manipulator && manipulator->getTask())
            for (vtl::task::DataItem* item : manipulator->getTask()->getDataItems()) {
                // Data items that are neither tools nor work objects stay at false and are left
                // out of the list.
                bool held = false;
                if (auto* tool = dynamic_cast<vtl::task::ToolDataItem*>(item))
                    held = tool->getToolDataAsIs().robhold;
                else if (auto* wobj = dynamic_cast<vtl::task::WObjDataItem*>(item))
                    held = wobj->getWobjDataAsIs().robhold;
                if (held)
                    references.append(new vtl::gui::IdNameModel(item->getId(), item->getName()));
            }
        emit robholdObjectsChanged();
        // Without a held frame there is nothing to jog: no handle, no values.
        setReferenceObjId(references.isEmpty() ? 0u : references.front()->property("id").toUInt());
        if (!ready())
            return;
        // setReferenceObjId returns early when the id is unchanged, so the fields are filled here
        // too instead of relying on switchReference.
        showPose(referenceWorldPose());
        refreshConf();
    });
}

void JogLinearModel::switchReference()
{
    dropCopiedVisual();
    // Answers to requests made for the previous frame may still come. The result slots clamp the
    // count at 0, so they can't drive it negative.
    typedJogsInFlight = 0;
    if (!ready())
        return;
    const JogPose reference = referenceWorldPose();
    referencePose = reference;
    rotationCentre = vec(Posef(referencePose).pos);
    showPose(reference);
    placeHandle(reference);
}

void JogLinearModel::placeHandle(const JogPose& pose)
{
    // Stored before the scene is looked up, so typed jogs have a starting pose even when there is
    // no scene to draw in.
    handlePose = pose;
    const Posef shown(pose);
    auto* scene = vtl::visual::Scene::Get();
    if (!scene)
        return;
    auto* drag = vtl::visual::DragHandle::Get();
    // The first call moves the handle under the world visual with an identity offset, which is why
    // the pose set below is a world pose. Later calls only move it.
    if (!handleAttached) {
        scene->detachGui(drag);
        scene->attachGuiTo(drag, scene->GetWorldVisual(), Posef());
        scene->addRenderTask([drag] { vtl::selection::VisualSelection::Get()->setCompoundObjectEnabled(drag, true); });
        scene->showDragHandle();
        handleAttached = true;
    }
    // The pose is captured by value because the task may run after this call has returned.
    scene->addRenderTask([drag, shown] { drag->setWorldPose(shown); });
}

// Deletes the copy, whereas a successful jog only hides it. The flag is cleared even without a
// scene, so following the robot can resume.
void JogLinearModel::dropCopiedVisual()
{
    if (!copiedVisualShown)
        return;
    if (auto* scene = vtl::visual::Scene::Get())
        scene->deleteCopiedVisual();
    copiedVisualShown = false;
}

// Takes a world pose of the held frame and asks for the wrist pose that brings it there, in the
// task frame. With the task frame at the world origin, a wanted Z of 900 and a tool offset of 100
// along Z, the wrist is asked to go to Z 800.
void JogLinearModel::requestPose(const JogPose& pose)
{
    // The handle moves before the controller answers, so handlePose already holds this request
    // when the next value is typed. While a copy is shown the handle stays with it.
    if (!copiedVisualShown)
        placeHandle(pose);
    const JogPose frame = taskFrame();
    const JogPose current = frame.inverse() * vtl::physics::GetWristWorldPose(manipulatorId);
    const JogPose wanted = (frame.inverse() * pose) * frameOffset().inverse();
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.setWristPose"),
                                             {manipulatorId, QVariant::fromValue(current), QVariant::fromValue(wanted)});
    // Until a result slot counts this down again, joint changes leave the fields and the handle
    // alone.
    ++typedJogsInFlight;
}


// The value is an absolute world coordinate that replaces one of three: a handle at (100, 200,
// 300) with 250 typed for Y asks for (100, 250, 300). Rotation kinds are ignored here.
void JogLinearModel::translateToNewPose(AxisKind axis, double value)
{
    if (!ready() || int(axis) > int(AxisKind::Z))
        return;
    Guarded("jogging linearly", [&] {
        // Starts from handlePose and not from the fields, so the other coordinates keep their full
        // precision and the orientation needs no trip through Euler angles.
        JogPose pose = handlePose;
        (axis == AxisKind::X ? pose.pos.x : axis == AxisKind::Y ? pose.pos.y : pose.pos.z) = value;
        requestPose(pose);
    });
}

// Turns the frame about its own axis by the difference between the typed and the shown angle: RZ
// showing 30 with 45 typed gives 15 degrees, or 0.2618 radians, about the frame's Z. The Euler
// angles shown afterwards can differ in the other two fields as well.
void JogLinearModel::rotateAroundAxis(AxisKind axis, double value)
{
    if (!ready() || int(axis) < int(AxisKind::RX))
        return;
    Guarded("jogging linearly", [&] {
        const double shown = axis == AxisKind::RX ? jogRX : axis == AxisKind::RY ? jogRY : jogRZ;
        const double delta = (value - shown) * kPi / 180;
        requestPose(handlePose * turnAbout<double>(int(axis) - int(AxisKind::RX), delta));
    });
}

// Meets the view ray through a screen point with the plane through rotationCentre across
// rotationAxis, and returns the unit direction from the centre to that point. Both fields must be
// set first, as onHandlePressed does. On false, `direction` may hold a leftover vector too short
// to use.
bool JogLinearModel::pointOnRotationPlane(float x, float y, Vec3f& direction) const
{
    auto* camera = vtl::visual::Camera::Get();
    if (!camera)
        return false;
    vtl::visual::Plane plane;
    plane.normal = vtl::rob::PosTemplate<float>(rotationAxis.x, rotationAxis.y, rotationAxis.z);
    // The plane's distance is the centre projected on the normal: centre (0, 0, 5) with axis Z
    // gives 5.
    plane.d = rotationCentre.dot(rotationAxis);
    vtl::rob::PosTemplate<float> hit;
    if (!camera->getWorldPointOnPlane(x, y, plane, hit))
        return false;
    direction = vec(hit) - rotationCentre;
    // A point on the centre itself has no direction, and normalising it would divide by almost
    // zero.
    if (direction.length() < 1e-6f)
        return false;
    direction.normalize();
    return true;
}

void JogLinearModel::onHandlePressed(float x, float y)
{
    if (!ready() || !handleAttached)
        return;
    Guarded("pressing the drag handle", [&] {
        auto* selection = vtl::selection::VisualSelection::Get();
        if (!selection || !vtl::visual::Scene::Get())
            return;
        const vtl::selection::Result hit = selection->select(x, y);
        if (!hit.hit || !hit.visual)
            return;
        pressX = x;
        pressY = y;
        auto* drag = vtl::visual::DragHandle::Get();
        // The visual under the pointer sets the mode: 1 to 3 move along X, Y or Z, and 4 to 6 turn
        // about them. In other modes the moves below do nothing.
        drag->setMode(hit.visual);
        dragMode = int(drag->getMode());
        // Freezes the start of the drag: pose, centre and joints. Moves are measured from the pose
        // and centre, and the undo command needs the joints.
        referencePose = handlePose;
        rotationCentre = vec(Posef(referencePose).pos);
        showPose(handlePose);
        robJointAtPress = vtl::physics::GetRobJoint(manipulatorId);
        dragging = true;
        if (dragMode >= 4 && dragMode <= 6) {
            // Turns the handle's own axis into world coordinates; mode 5 is axis 1, the handle's
            // Y.
            rotationAxis = Posef(referencePose).rotation() * unitAxis<float>(dragMode - 4);
            // A zero vector marks the start direction as unknown, and the first move that meets
            // the plane then supplies it.
            if (!pointOnRotationPlane(x, y, startDirection))
                startDirection = {};
        }
    });
}

void JogLinearModel::onHandleMoving(float x, float y)
{
    if (!dragging || !ready())
        return;
    Guarded("dragging the drag handle", [&] {
        if (dragMode >= 1 && dragMode <= 3) {
            const Posef handle(handlePose);
            const Vec3f d = vtl::visual::GuiVisual::MouseDisplacement({pressX, pressY}, {x, y}, handle,
                                                                     unitAxis<float>(dragMode - 1));
            // The displacement counts from the press point, so it is added to the pose at the
            // press and not to the last one. From X 100, displacements of 12 and then 15 give 112
            // and then 115, not 127.
            JogPose pose(referencePose.pos, handlePose.orient);
            pose.pos = vtl::rob::PosTemplate<double>(referencePose.pos.x + d.x, referencePose.pos.y + d.y,
                                                     referencePose.pos.z + d.z);
            jogTo(pose);
        } else if (dragMode >= 4 && dragMode <= 6) {
            Vec3f v;
            if (!pointOnRotationPlane(x, y, v))
                return;
            // The start direction is either a unit vector or zero, so any threshold between the
            // two tells them apart. This move only sets the start; turning begins with the next.
            if (startDirection.length() < 0.5f) {
                startDirection = v;
                return;
            }
            const float c = startDirection.dot(v);
            // Rounding can push the dot product of two unit vectors just past 1 or -1, where acos
            // returns NaN.
            float angle = c >= 1 ? 0.0f : c <= -1 ? float(kPi) : std::acos(c);
            // acos gives 0 to pi without a sense of turn; the cross product supplies it. From (1,
            // 0, 0) to (0, -1, 0) about Z, the cross product points along -Z, so the angle becomes
            // -90 degrees.
            if (startDirection.cross(v).dot(rotationAxis) < 0)
                angle = -angle;
            jogTo(referencePose * turnAbout<double>(dragMode - 4, angle));
        }
    });
}

// Runs for each drag move and calls the controller directly, without an action. These requests are
// not counted in typedJogsInFlight, and the clamp in the result slots allows for their answers. A
// work object is read through its anchor here, unlike in requestPose.
void JogLinearModel::jogTo(const JogPose& world)
{
    const JogPose wrist = (taskFrame().inverse() * world) * frameOffset(true).inverse();
    if (!copiedVisualShown || referenceIsTool0())
        placeHandle(world);
    manipulator->getController()->jogLinear(manipulator->getTask()->getId(), wrist);
}

void JogLinearModel::onHandleReleased()
{
    if (!dragging)
        return;
    // Cleared before the ready() test, so the drag ends even if the reference frame has
    // disappeared meanwhile.
    dragging = false;
    if (!ready())
        return;
    Guarded("recording the drag", [&] {
        // One command holds the joints now and the joints at the press, so the whole drag is a
        // single undo step, however many moves it had.
        vtl::CommandManager::inst()->pushInternal(
            new SetRobJointCommand(manipulatorId, vtl::physics::GetRobJoint(manipulatorId), robJointAtPress));
        referencePose = handlePose;
        rotationCentre = vec(Posef(referencePose).pos);
        showPose(handlePose);
        if (auto* scene = vtl::visual::Scene::Get())
            scene->resetDragHandle();
    });
}

void JogLinearModel::onJogLinearSucceeded(const JogPose& wristPoseTF)
{
    // Counted down before the ready() test, so an answer that arrives without a usable frame still
    // frees its place.
    typedJogsInFlight = std::max(0, typedJogsInFlight - 1);
    if (!ready())
        return;
    Guarded("showing the jogged pose", [&] {
        // The answer gives the wrist in the task frame; this is the reverse of the chain in
        // requestPose.
        const JogPose reached = taskFrame() * wristPoseTF * frameOffset();
        showPose(reached);
        refreshConf();
        if (copiedVisualShown) {
            if (auto* scene = vtl::visual::Scene::Get())
                scene->hideCopiedVisual();
            copiedVisualShown = false;
            // The handle stayed with the copy where the robot could not go:
            // it comes back to the frame.
            if (!dragging)
                placeHandle(reached);
        }
    });
}

// For a work object this reports the refused pose and leaves the fields as they are. For a tool it
// reports the robot's present joints, shows the refused pose in the fields and may place a copy of
// the attached object there.
void JogLinearModel::onJogLinearFailed(int eventId, const JogPose& wristPoseTF)
{
    typedJogsInFlight = std::max(0, typedJogsInFlight - 1);
    if (!ready())
        return;
    Guarded("reporting a failed jog", [&] {
        const std::string code = std::to_string(eventId);
        if (!referenceIsTool()) {
            // The task frame is not applied, so the reported pose is relative to it and not to the
            // world.
            const JogPose uframe = frameOffset();
            vtl::broker::SignalBroker::reportEvent(code, PoseFailureText(wristPoseTF * uframe), "", "");
            return;
        }
        const JogPose asked = taskFrame() * wristPoseTF * frameOffset();
        vtl::broker::SignalBroker::reportEvent(code, JointsFailureText(vtl::physics::GetRobJoint(manipulatorId)), "",
                                               "");
        showPose(asked);
        if (referenceIsTool0())
            return;
        const vtl::layout::Wrist* wrist = manipulator->getWrist();
        if (!wrist)
            return;
        // The copy stands for a single object; with none or several attached to the wrist, no copy
        // is shown.
        const auto attached = vtl::layout::AttachmentManager::inst()->getAttachmentsByTarget(wrist->getId());
        if (attached.size() != 1)
            return;
        const unsigned object = attached.front()->getSourceId();
        // The copy goes where the object would be had the wrist reached the asked pose: that wrist
        // pose in the world, times the object's own pose.
        if (auto* scene = vtl::visual::Scene::Get())
            scene->showCopiedVisual(object, Posef((taskFrame() * wristPoseTF) * sdf::GetPose(object)));
        // From here on joint changes no longer pull the fields and the handle back to the robot,
        // until a jog succeeds or the reference is switched.
        copiedVisualShown = true;
        placeHandle(asked);
    });
}

} // namespace plugin::controller

#include "moc_JogLinearModel.cpp"
