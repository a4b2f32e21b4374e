/*
 * Converts poses to the float position and quaternion that the QML fields take and sends them out
 * by signal without storing them. The reference pose must be set before an alignment or a point
 * conversion, because both use the value held at that moment.
 */
#include "qmlgui/model/PoseEditorModel.h"

#include "qmlgui/model/SlotGuard.h"

#include "controller/ControllerInterface.h"
#include "physics/World.h"
#include "sdformat/ObjectType.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"

#include <QCoreApplication>

#include <initializer_list>

namespace vtl::gui {

namespace {

constexpr const char* kPoseEditorWho = "Pose editor";

// Objects whose own world pose is the alignment target.
bool alignsToItself(const sdf::SdfObject& object)
{
    using T = sdf::ObjectType;
    if (object.asType(T::Frame) || object.asType(T::Mechanism))
        return true;
    for (T exact : {T::WObjDataItem, T::ToolDataItem, T::Assembly, T::Link, T::Part, T::Body})
        if (object.isType(exact))
            return true;
    return false;
}

} // namespace

PoseEditorModel::PoseEditorModel(QObject* parent) : QObject(parent) {}

void PoseEditorModel::setReferencePose(const Pose& pose)
{
    // The pose on show is not sent again, so a listener that wants it in the new frame has to call
    // setPanePose.
    referencePose = pose;
    emit referenceChanged();
}

void PoseEditorModel::setPanePose(const Pose& pose)
{
    // QQuaternion takes its scalar part first, so q1 goes in as the scalar.
    emit poseChanged(QVector3D(float(pose.pos.x), float(pose.pos.y), float(pose.pos.z)),
                     QQuaternion(float(pose.orient.q1), float(pose.orient.q2), float(pose.orient.q3),
                                 float(pose.orient.q4)));
}

QVector3D PoseEditorModel::getRelativePos(float x, float y, float z)
{
    // With an unrotated reference at (100, 0, 0), the world point (150, 20, 0) comes back as (50,
    // 20, 0).
    const auto p = referencePose.inverseTransform(rob::PosTemplate<double>(x, y, z));
    return {float(p.x), float(p.y), float(p.z)};
}

void PoseEditorModel::setAlignmentObject(unsigned id)
{
    Guarded(kPoseEditorWho, "aligning to an object", [&] {
        const sdf::SdfObject* object = LookupObject(id);
        if (!object)
            return;
        unsigned poseId = 0;
        std::string name;
        if (alignsToItself(*object)) {
            poseId = id;
            name = object->getName();
        } else if (const auto* move = dynamic_cast<const task::MoveInst*>(object)) {
            // A move is aligned to through its target, whose pose and name are used; without a
            // target nothing changes.
            const task::DataItem* target = move->getTargetItem();
            if (!target)
                return;
            poseId = target->getId();
            name = target->getName();
        } else {
            return;
        }
        // Read before the label is written, so an exception here leaves the label and the shown
        // pose as they were.
        const Pose world = physics::GetWorldPose(poseId);
        alignmentLabelText = QCoreApplication::translate("vtl::gui::PoseEditorModel", "Align to %1").arg(QString::fromStdString(name));
        setPanePose(world.relativeTo(referencePose));
        emit alignmentLabelTextChanged();
    });
}

void PoseEditorModel::showTaskFramePose(unsigned controllerId)
{
    Guarded(kPoseEditorWho, "showing a task frame", [&] {
        if (const auto* controller = LookupObject<ControllerInterface>(controllerId))
            setPanePose(controller->getTaskFramePose());
    });
}

} // namespace vtl::gui

#include "moc_PoseEditorModel.cpp"
