#include "plugins/home/command/PoseCommands.h"

#include "controller/ControllerInterface.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/MethodAction.h"
#include "layout/Attachment.h"
#include "layout/AttachmentManager.h"
#include "layout/Device.h"
#include "layout/DeviceFrame.h"
#include "layout/Layout.h"
#include "layout/Manipulator.h"
#include "physics/World.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/SdfManager.h"
#include "sdformat/ValueCheck.h"
#include "sdk/SdkMetaTypes.h"
#include "task/Task.h"

#include <QVariant>
#include <cmath>

#include <stdexcept>
#include <string>
#include <utility>

namespace plugin::home {

namespace {

using PoseAttachmentManager = vtl::layout::AttachmentManager;

WorldPose poseArg(const QVariant& value)
{
    return value.value<WorldPose>();
}

void refreshTreeSelection()
{
    if (auto* selection = vtl::gui::TreeSelectionModel::Get())
        selection->updateTreeSelectionProperties();
}

// Tells the robot's controller where its task frame now is; the controller
// plug-in pushes the change inside the caller's macro.
void modifyTaskFrame(const vtl::ControllerInterface& controller, const WorldPose& taskFrame, bool moveData)
{
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.modifyTaskFrame"),
                                             {controller.getId(), QVariant::fromValue(taskFrame), moveData, false});
}

void moveRobot(unsigned robotId, const WorldPose& oldPose, const WorldPose& newPose, bool moveDataFollowing)
{
    MacroScope macro;
    auto* robot = sdf::SdfManager::Get<vtl::layout::Manipulator>(robotId);
    vtl::CommandManager::inst()->pushInternal(new SetManipulatorPoseCommand(robotId, oldPose, newPose));
    const vtl::ControllerInterface* controller = robot ? robot->getController() : nullptr;
    if (!controller)
        return;
    WorldPose taskFrame = newPose * oldPose.inverse() * controller->getTaskFramePose();
    auto* attachments = PoseAttachmentManager::inst();
    if (attachments->isAttached(robotId)) {
        const vtl::layout::Attachment* attachment = attachments->getAttachmentBySource(robotId);
        const auto* frame =
            attachment ? sdf::SdfManager::Get<vtl::layout::DeviceFrame>(attachment->getTargetId()) : nullptr;
        // On a track carriage or a positioner flange the task frame sits where
        // the robot base would be with the device at its home position.
        if (frame) {
            const WorldPose frameWorld = vtl::physics::GetWorldPose(frame->getId());
            const WorldPose deviceWorld = vtl::physics::GetWorldPose(frame->getDeviceId());
            taskFrame = deviceWorld * frame->getPose() * (frameWorld.inverse() * newPose);
        }
    }
    modifyTaskFrame(*controller, taskFrame, moveDataFollowing);
}

void moveDevice(unsigned deviceId, const WorldPose& oldPose, const WorldPose& newPose)
{
    MacroScope macro;
    vtl::CommandManager::inst()->pushInternal(new SetPoseCommand(deviceId, oldPose, newPose));
    auto* device = sdf::SdfManager::Get<vtl::layout::Device>(deviceId);
    if (!device)
        return;
    auto* attachments = PoseAttachmentManager::inst();
    const WorldPose displacement = newPose * oldPose.inverse();
    for (const vtl::layout::DeviceFrame* frame : device->getDeviceFrames()) {
        if (!attachments->isAttachedTo(frame->getId()))
            continue;
        for (const vtl::layout::Attachment* attachment : attachments->getAttachmentsByTarget(frame->getId())) {
            auto* robot = sdf::SdfManager::Get<vtl::layout::Manipulator>(attachment->getSourceId());
            if (robot && robot->getController())
                modifyTaskFrame(*robot->getController(), displacement * robot->getController()->getTaskFramePose(),
                                true);
        }
    }
}

} // namespace

MacroScope::MacroScope()
{
    vtl::CommandManager::inst()->beginMacro();
}

MacroScope::~MacroScope()
{
    vtl::CommandManager::inst()->endMacro();
}

template <typename Base>
void WorldPoseCommand<Base>::redo()
{
    vtl::physics::SetWorldPose(m_id, m_new);
}

template <typename Base>
void WorldPoseCommand<Base>::undo()
{
    vtl::physics::SetWorldPose(m_id, m_old);
}

template class WorldPoseCommand<vtl::ActionCommand>;
template class WorldPoseCommand<QUndoCommand>;

// --- SetPoseCommand ---

SetPoseCommand::SetPoseCommand(QObject* sender) : WorldPoseCommand(sender)
{
    m_id = args(0).toUInt();
    m_old = poseArg(args(1));
    m_new = poseArg(args(2));
}

SetPoseCommand::SetPoseCommand(unsigned objectId, const WorldPose& oldPose, const WorldPose& newPose)
{
    m_id = objectId;
    m_old = oldPose;
    m_new = newPose;
}

SetPoseCommand::~SetPoseCommand() = default;

// --- SetManipulatorPoseCommand ---

SetManipulatorPoseCommand::SetManipulatorPoseCommand(unsigned manipulatorId, const WorldPose& oldPose,
                                                     const WorldPose& newPose)
{
    m_id = manipulatorId;
    m_old = oldPose;
    m_new = newPose;
}

SetManipulatorPoseCommand::~SetManipulatorPoseCommand() = default;

// --- SetWristPoseCommand ---

SetWristPoseCommand::SetWristPoseCommand(QObject* sender) : vtl::ActionCommand(sender)
{
    m_id = args(0).toUInt();
    m_old = poseArg(args(1));
    m_new = poseArg(args(2));
}

SetWristPoseCommand::SetWristPoseCommand(unsigned manipulatorId, const WorldPose& oldPose, const WorldPose& newPose)
    : m_id(manipulatorId), m_old(oldPose), m_new(newPose)
{
}

SetWristPoseCommand::~SetWristPoseCommand() = default;

void SetWristPoseCommand::jog(const WorldPose& pose) const
{
    auto* robot = sdf::SdfManager::Get<vtl::layout::Manipulator>(m_id);
    if (!robot || !robot->getController() || !robot->getTask())
        throw std::logic_error("object " + std::to_string(m_id) + " is no robot with a controller and a task");
    robot->getController()->jogLinear(robot->getTask()->getId(), pose);
}

void SetWristPoseCommand::redo()
{
    jog(m_new);
}

void SetWristPoseCommand::undo()
{
    jog(m_old);
}

// --- SetObjectVisibleCommand ---

namespace {

bool isObjectVisible(unsigned id)
{
    for (unsigned hidden : vtl::layout::Layout::inst()->visibilities())
        if (hidden == id)
            return false;
    return true;
}

} // namespace

SetObjectVisibleCommand::SetObjectVisibleCommand(QObject* sender) : vtl::ActionCommand(sender)
{
    m_id = args(0).toUInt();
    m_visible = args(1).toBool();
    m_wasVisible = isObjectVisible(m_id);
}

SetObjectVisibleCommand::SetObjectVisibleCommand(unsigned objectId, bool visible)
    : m_id(objectId), m_visible(visible), m_wasVisible(isObjectVisible(objectId))
{
}

SetObjectVisibleCommand::~SetObjectVisibleCommand() = default;

void SetObjectVisibleCommand::apply(bool visible) const
{
    vtl::layout::UpdateVisibility(m_id, visible);
    refreshTreeSelection();
}

void SetObjectVisibleCommand::redo()
{
    apply(m_visible);
}

void SetObjectVisibleCommand::undo()
{
    apply(m_wasVisible);
}

// --- MoveMultiTargetsCommand ---

MoveMultiTargetsCommand::MoveMultiTargetsCommand(std::vector<unsigned> ids, std::vector<WorldPose> oldPoses,
                                                 std::vector<WorldPose> newPoses)
    : m_ids(std::move(ids)), m_old(std::move(oldPoses)), m_new(std::move(newPoses))
{
    if (m_old.size() != m_ids.size() || m_new.size() != m_ids.size())
        throw std::invalid_argument("every moved target needs an old and a new pose");
    for (const WorldPose& pose : m_new)
        RequireFinitePose(pose);
}

MoveMultiTargetsCommand::~MoveMultiTargetsCommand() = default;

void MoveMultiTargetsCommand::redo()
{
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        vtl::physics::SetWorldPose(m_ids[i], m_new[i]);
}

void MoveMultiTargetsCommand::undo()
{
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        vtl::physics::SetWorldPose(m_ids[i], m_old[i]);
}

// --- ApplyCopiedOrientCommand ---

ApplyCopiedOrientCommand::ApplyCopiedOrientCommand(unsigned objectId, unsigned sourceId, QUndoCommand* parent)
    : WorldPoseCommand(parent)
{
    m_id = objectId;
    m_old = vtl::physics::GetWorldPose(objectId);
    m_new = WorldPose(m_old.pos, vtl::physics::GetWorldPose(sourceId).orient);
}

ApplyCopiedOrientCommand::~ApplyCopiedOrientCommand() = default;

// --- the entry point ---

void RequireObject(unsigned objectId)
{
    if (objectId == 0 || !sdf::SdfManager::Exists(objectId))
        throw std::out_of_range("object " + std::to_string(objectId) + " does not exist");
}

void RequireFinitePose(const WorldPose& pose)
{
    // The bounds of a station document: a pose the scene cannot draw is not
    // taken from a pane or a request either.
    if (const std::string problem = sdf::PoseProblem(pose); !problem.empty())
        throw std::invalid_argument("the new pose " + pose.toString() + " cannot be drawn: " + problem);
}

void changeObjectPose(unsigned objectId, const WorldPose& oldPose, const WorldPose& newPose, bool moveDataFollowing)
{
    RequireFinitePose(newPose);
    RequireObject(objectId);
    if (sdf::SdfManager::IsA(objectId, sdf::ObjectType::Manipulator))
        moveRobot(objectId, oldPose, newPose, moveDataFollowing);
    else if (sdf::SdfManager::IsA(objectId, sdf::ObjectType::Device))
        moveDevice(objectId, oldPose, newPose);
    else
        vtl::CommandManager::inst()->pushInternal(new SetPoseCommand(objectId, oldPose, newPose));
}

void changeObjectPoses(const std::vector<unsigned>& ids, const std::vector<WorldPose>& oldPoses,
                       const std::vector<WorldPose>& newPoses, bool moveDataFollowing)
{
    if (oldPoses.size() != ids.size() || newPoses.size() != ids.size())
        throw std::invalid_argument("every moved object needs an old and a new pose");
    for (const WorldPose& pose : newPoses)
        RequireFinitePose(pose);
    MacroScope macro;
    for (std::size_t i = 0; i < ids.size(); ++i)
        changeObjectPose(ids[i], oldPoses[i], newPoses[i], moveDataFollowing);
}

std::function<void()> PoseActionBody(QObject* receiver, const QString& name)
{
    auto* commands = vtl::CommandManager::inst();
    if (name == QLatin1String("vtl.setPose"))
        return [receiver, commands] { commands->pushInternal(new SetPoseCommand(receiver)); };
    if (name == QLatin1String("vtl.setWristPose"))
        return [receiver, commands] { commands->pushInternal(new SetWristPoseCommand(receiver)); };
    if (name == QLatin1String("vtl.setObjectVisible"))
        return [receiver, commands] { commands->pushInternal(new SetObjectVisibleCommand(receiver)); };
    if (name == QLatin1String("vtl.copyOrientToSelection"))
        return [receiver, commands] {
            const unsigned sourceId = vtl::MethodAction::GetArgs(receiver, 0).toUInt();
            auto* selection = vtl::gui::TreeSelectionModel::Get();
            MacroScope macro;
            if (!selection)
                return;
            for (unsigned id : selection->getSelectedIds())
                commands->pushInternal(new ApplyCopiedOrientCommand(id, sourceId));
        };
    return {};
}

} // namespace plugin::home
