/*
 * Fastens layout objects to one another and releases them as undoable commands, with checks that
 * refuse unsuitable requests by throwing std::logic_error. The commands keep object ids rather
 * than object pointers; redo and undo look things up again, change the attachment manager first
 * and send the matching broker signal afterwards. The variant with tool data also prepares its
 * items in the constructor, so redo only has to build them. The push helper hands a command to the
 * command manager, directly on the context's thread or else through a queued call that repeats the
 * caller's check.
 */
#include "plugins/home/command/AttachCommands.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "esys/CommandManager.h"
#include "controller/ControllerInterface.h"
#include "layout/AttachableNode.h"
#include "layout/Attachment.h"
#include "layout/AttachmentManager.h"
#include "layout/Manipulator.h"
#include "layout/Tool.h"
#include "layout/ToolFrame.h"
#include "physics/World.h"
#include "sdformat/SdfManager.h"
#include "sdformat/WristInterface.h"
#include "sdk/SdkMetaTypes.h"
#include "smartcomp/Aggregation.h"
#include "task/DataItem.h"
#include "task/Task.h"

#include <QMetaObject>
#include <QThread>

#include <exception>
#include <stdexcept>
#include <string>

namespace plugin::home {

namespace {

using AttachPose = vtl::rob::PoseTemplate<double>;
using AttachSignalBroker = vtl::broker::SignalBroker;
using AttachCommandManager = vtl::layout::AttachmentManager;

std::string attachIdText(unsigned id)
{
    return std::to_string(id);
}

} // namespace

void RequireAttachable(unsigned sourceId, unsigned targetId)
{
    bool free = false;
    // The manager reports an unknown id as std::out_of_range; it is translated so that callers
    // meet std::logic_error here as they do for the refusals below.
    try {
        free = AttachCommandManager::inst()->canSourceBeAttached(sourceId);
    } catch (const std::out_of_range&) {
        throw std::logic_error("object " + attachIdText(sourceId) + " does not exist");
    }
    if (!free)
        throw std::logic_error("object " + attachIdText(sourceId) + " cannot be attached: it is attached already or "
                                                               "belongs to another object");
    // A free source is not enough: the pair is judged as well, because this target may not accept
    // this source.
    if (!vtl::layout::AttachableNode::CheckAttachable(sourceId, targetId))
        throw std::logic_error("object " + attachIdText(sourceId) + " cannot be attached to object " + attachIdText(targetId));
}

void RequireDetachable(unsigned sourceId)
{
    if (!AttachCommandManager::inst()->canDetach(sourceId))
        throw std::logic_error("object " + attachIdText(sourceId) + " is not attached or cannot be detached");
}

void PushOnGuiThread(QObject* context, std::function<void()> check, QUndoCommand* command)
{
    // On the context's own thread the check is not run again; this path relies on the one the
    // caller has just made.
    if (QThread::currentThread() == context->thread()) {
        vtl::CommandManager::inst()->pushInternal(command);
        return;
    }
    // The call returns before the lambda runs, so the caller must not touch the command
    // afterwards: the other thread may already have pushed or deleted it.
    QMetaObject::invokeMethod(
        context,
        [check = std::move(check), command] {
            // The layout may have changed while the call waited. If two detaches of the same
            // source are queued, the first one releases it, the check of the second then throws,
            // and the second is dropped instead of being pushed.
            try {
                check();
            } catch (const std::exception& refusal) {
                vtl::AppLogger::inst().error(std::string("A queued attach or detach is dropped: ") + refusal.what());
                // The command manager has not received the command, so it still belongs to this
                // lambda and has to be freed here.
                delete command;
                return;
            }
            vtl::CommandManager::inst()->pushInternal(command);
        },
        Qt::QueuedConnection);
}

// --- AttachCommand ---

AttachCommand::AttachCommand(QObject* sender) : vtl::ActionCommand(sender)
{
    m_sourceId = args(0).toUInt();
    m_targetId = args(1).toUInt();
    m_keepPos = args(2).toBool();
    // An argument that does not convert to a pose leaves m_offset at its default.
    if (args(4).canConvert<AttachPose>())
        m_offset = args(4).value<AttachPose>();
}

AttachCommand::AttachCommand(unsigned sourceId, unsigned targetId, bool keepPos, const AttachPose& offset)
    : m_sourceId(sourceId), m_targetId(targetId), m_keepPos(keepPos), m_offset(offset)
{
}

void AttachCommand::redo()
{
    AttachPose offset = m_offset;
    // Keeping the position replaces m_offset by the source's pose as seen from the target. With
    // unrotated objects, a target at x = 100 and a source at x = 130 give an offset of x = 30,
    // which puts the source back at 130. It is measured on each redo and before the attach, from
    // where both objects stand at that moment.
    if (m_keepPos)
        offset = vtl::physics::GetWorldPose(m_targetId).inverse() * vtl::physics::GetWorldPose(m_sourceId);
    AttachCommandManager::inst()->attach(m_sourceId, m_targetId, offset);
    AttachSignalBroker::attachmentAdded(m_sourceId, m_targetId);
}

void AttachCommand::undo()
{
    AttachCommandManager::inst()->detachSource(m_sourceId, AttachPose());
    AttachSignalBroker::attachmentDeleted(m_sourceId);
}

// --- DetachCommand ---

DetachCommand::DetachCommand(QObject* sender) : vtl::ActionCommand(sender)
{
    m_sourceId = args(0).toUInt();
    m_keepPos = args(1).toBool();
    if (args(2).canConvert<AttachPose>())
        m_keptPose = args(2).value<AttachPose>();
    // Comes last because it looks the attachment up by m_sourceId.
    capture();
}

DetachCommand::DetachCommand(unsigned sourceId, bool keepPos) : m_keepPos(keepPos), m_sourceId(sourceId)
{
    capture();
}

// Records target and offset while the attachment still exists: redo dissolves it, and undo has
// nowhere else to take them from. The source must be attached when the command is constructed.
void DetachCommand::capture()
{
    const vtl::layout::Attachment* attachment = AttachCommandManager::inst()->getAttachmentBySource(m_sourceId);
    m_targetId = attachment->getTargetId();
    m_offset = attachment->getPose();
}

void DetachCommand::redo()
{
    AttachPose pose;
    // A pose handed over with the action wins over one measured now, since the objects may have
    // moved since the detach was asked for. The measured pose has to be read before the detach
    // below.
    if (m_keepPos)
        pose = m_keptPose ? *m_keptPose : vtl::physics::GetDetachedWorldPose(m_sourceId);
    AttachCommandManager::inst()->detachSource(m_sourceId, pose);
    AttachSignalBroker::attachmentDeleted(m_sourceId);
}

void DetachCommand::undo()
{
    const AttachPose offset = vtl::physics::CalculateAttachPose(m_sourceId, m_targetId, false, m_offset);
    AttachCommandManager::inst()->attach(m_sourceId, m_targetId, offset);
    AttachSignalBroker::attachmentAdded(m_sourceId, m_targetId);
}

// --- AttachWithTooldataCommand ---

AttachWithTooldataCommand::AttachWithTooldataCommand(unsigned sourceId, unsigned targetId, bool keepPos)
    : m_sourceId(sourceId), m_targetId(targetId), m_keepPos(keepPos)
{
    // Existence is asked first, so an unknown id ends in the same refusal as an object of another
    // kind.
    const auto* wrist = sdf::SdfManager::Exists(targetId) ? sdf::SdfManager::Get<sdf::WristInterface>(targetId)
                                                          : nullptr;
    if (!wrist)
        throw std::logic_error("object " + attachIdText(targetId) + " is no robot wrist");
    const vtl::task::Task* task = wrist->getTask();
    if (!task)
        throw std::logic_error("the robot of wrist " + attachIdText(targetId) + " has no task");
    // Only the id is kept; redo looks the task up again, so no task pointer is held between undo
    // steps.
    m_taskId = task->getId();

    // The tool is the source itself or the role object of an aggregation. 0 stands for none and
    // leads to the refusal below. m_sourceId stays as given, so a component is attached as a whole
    // while the frames come from the tool inside it.
    unsigned toolId = sourceId;
    if (!sdf::SdfManager::IsA(sourceId, sdf::ObjectType::Tool)) {
        const auto* aggregation = sdf::SdfManager::Exists(sourceId)
                                      ? sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(sourceId)
                                      : nullptr;
        toolId = aggregation ? aggregation->getRoleObject() : 0;
    }
    const auto* tool = toolId ? sdf::SdfManager::Get<vtl::layout::Tool>(toolId) : nullptr;
    if (!tool)
        throw std::logic_error("object " + attachIdText(sourceId) + " is no tool and holds none");

    // The robot's current tool point in the world, for tool data that keep the
    // tool where it is.
    AttachPose toolPoint;
    if (keepPos) {
        vtl::ControllerInterface* controller = wrist->getManipulator() ? wrist->getManipulator()->getController()
                                                                        : nullptr;
        if (!controller)
            throw std::logic_error("the robot of wrist " + attachIdText(targetId) + " has no controller");
        const vtl::rob::RobTarget current = controller->getRobTarget(m_taskId);
        // The robot target is relative to the task frame, so that frame's pose lifts it into the
        // world: unrotated, a task frame at x = 1000 and a target at x = 200 give 1200.
        toolPoint = controller->getTaskFramePose() * AttachPose(current.pos, current.orient);
    }
    for (const vtl::layout::ToolFrame* frame : tool->getToolFrames()) {
        Entry entry;
        entry.id = sdf::SdfManager::GenerateNextId();
        entry.data = frame->getToolData();
        // The tool is about to sit on the wrist, so the data are marked as held by the robot
        // whatever the frame's own data say.
        entry.data.robhold = true;
        // The frame as seen from the current tool point: unrotated, a tool point at x = 1200 and a
        // frame at x = 1250 give a tframe of x = 50.
        if (keepPos)
            entry.data.tframe = toolPoint.inverse() * vtl::physics::GetWorldPose(frame->getId());
        // The id keeps names apart when frames share one: frame Tip with id 57 becomes Tip_57.
        entry.name = frame->getName() + "_" + std::to_string(entry.id);
        m_entries.push_back(std::move(entry));
    }
}

void AttachWithTooldataCommand::redo()
{
    // Worked out before the attach, from the poses that hold at this redo.
    const AttachPose offset = vtl::physics::CalculateAttachPose(m_sourceId, m_targetId, m_keepPos, AttachPose());
    AttachCommandManager::inst()->attach(m_sourceId, m_targetId, offset);
    auto* task = sdf::SdfManager::Get<vtl::task::Task>(m_taskId);
    for (const Entry& entry : m_entries) {
        vtl::task::ToolDataItem::Build(task, entry.id, entry.data, entry.name);
        AttachSignalBroker::tooldataAdded(entry.id);
    }
    AttachSignalBroker::attachmentAdded(m_sourceId, m_targetId);
}

void AttachWithTooldataCommand::undo()
{
    // The world pose has to be read while the source is still attached; afterwards the wrist no
    // longer determines it.
    const AttachPose pose = m_keepPos ? vtl::physics::GetDetachedWorldPose(m_sourceId) : AttachPose();
    AttachCommandManager::inst()->detachSource(m_sourceId, pose);
    for (const Entry& entry : m_entries) {
        vtl::task::DataItem::Remove(entry.id);
        // The signal carries the task id because the item is already gone when listeners hear of
        // it.
        AttachSignalBroker::tooldataRemoved(entry.id, m_taskId);
    }
    AttachSignalBroker::attachmentDeleted(m_sourceId);
}

} // namespace plugin::home
