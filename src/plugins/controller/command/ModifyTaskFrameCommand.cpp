#include "plugins/controller/command/ModifyTaskFrameCommand.h"

#include "broker/SignalBroker.h"
#include "controller/Controller.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/Task.h"

#include <stdexcept>
#include <string>

namespace plugin::controller {

namespace {

// A pose as callers pass it: the value itself, or the panes' list of seven
// numbers (x, y, z, then the quaternion w, x, y, z).
ModifyTaskFrameCommand::Pose poseOf(const QVariant& value)
{
    if (value.canConvert<ModifyTaskFrameCommand::Pose>() && value.metaType() != QMetaType::fromType<QVariantList>())
        return qvariant_cast<ModifyTaskFrameCommand::Pose>(value);
    const QVariantList list = value.toList();
    if (list.size() != 7)
        throw std::invalid_argument("a task frame pose needs seven numbers");
    vtl::rob::OrientTemplate<double> orient(list[3].toDouble(), list[4].toDouble(), list[5].toDouble(),
                                            list[6].toDouble());
    return {vtl::rob::PosTemplate<double>(list[0].toDouble(), list[1].toDouble(), list[2].toDouble()), orient};
}

} // namespace

ModifyTaskFrameCommand::ModifyTaskFrameCommand(QObject* receiver) : vtl::ActionCommand(receiver)
{
    controllerId = args(0).toUInt();
    newPose = poseOf(args(1));
    moveData = args(2).toBool();
    moveRobotBase = args(3).toBool();
    init();
}

ModifyTaskFrameCommand::ModifyTaskFrameCommand(unsigned controllerId_, const Pose& pose, bool moveData_,
                                               bool moveRobotBase_)
    : vtl::ActionCommand(QVariantList{controllerId_, QVariant::fromValue(pose), moveData_, moveRobotBase_})
    , controllerId(controllerId_)
    , moveData(moveData_)
    , moveRobotBase(moveRobotBase_)
    , newPose(pose)
{
    init();
}

// By id each time: a controller removed and made again (an undone robot
// deletion) is a new object under the same id.
vtl::controller::Controller* ModifyTaskFrameCommand::controller() const
{
    auto* found = sdf::SdfManager::Get<vtl::controller::Controller>(controllerId);
    if (!found)
        throw std::logic_error("object " + std::to_string(controllerId) + " is no controller");
    return found;
}

void ModifyTaskFrameCommand::init()
{
    oldPose = controller()->getTaskFramePose();
    change = newPose.inverse() * oldPose;
    setText(QObject::tr("Modify Task Frame"));
}

void ModifyTaskFrameCommand::redo()
{
    apply(newPose, change);
}

void ModifyTaskFrameCommand::undo()
{
    apply(oldPose, change.inverse());
}

void ModifyTaskFrameCommand::apply(const Pose& pose, const Pose& delta)
{
    controller()->setTaskFrame(pose, moveRobotBase);
    vtl::broker::SignalBroker::setVisualPose(controllerId, pose);
    std::vector<vtl::task::Task*> tasks;
    sdf::SdfManager::ForEach<vtl::task::Task>([&](unsigned, vtl::task::Task* task) {
        if (task->getControllerId() == controllerId)
            tasks.push_back(task);
    });
    for (vtl::task::Task* task : tasks) {
        for (vtl::task::DataItem* item : task->getDataItems()) {
            auto* target = dynamic_cast<vtl::task::JointTargetDataItem*>(item);
            if (!target)
                continue;
            target->setPose(delta * target->getPose());
            if (moveData)
                vtl::broker::SignalBroker::setVisualPose(target->getId(), target->getPose());
        }
        if (!moveData) {
            // The data stay where they are in the world: their frames are
            // given in the task frame, so they take the opposite of its move.
            task->updateUlvarObjects(delta);
            for (const unsigned path : task->getPathIds())
                vtl::broker::SignalBroker::updatePath(path);
        }
    }
}

} // namespace plugin::controller
