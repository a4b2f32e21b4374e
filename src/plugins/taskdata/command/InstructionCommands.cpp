#include "plugins/taskdata/command/InstructionCommands.h"

#include "plugins/taskdata/Lookup.h"
#include "plugins/taskdata/command/SceneCalls.h"

#include "broker/SignalBroker.h"
#include "controller/ControllerInterface.h"
#include "physics/World.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"

#include <QVariantList>
#include <QVariantMap>

#include <stdexcept>

namespace plugin::taskdata {

namespace {

vtl::task::RobTargetDataItem* robTargetOf(const vtl::task::MoveInst& move)
{
    return dynamic_cast<vtl::task::RobTargetDataItem*>(move.getTargetItem());
}

vtl::ControllerInterface* taskControllerOf(uint taskId)
{
    vtl::ControllerInterface* controller = Require<vtl::task::Task>(taskId, "task")->getController();
    if (!controller)
        throw std::runtime_error("task " + std::to_string(taskId) + " has no controller");
    return controller;
}

}  // namespace

// ---------------------------------------------------------------------------

SetInstructionArgumentValueCommand::SetInstructionArgumentValueCommand(uint instructionId, std::string argName,
                                                                       QString value)
    : m_instructionId(instructionId), m_argName(std::move(argName)), m_newValue(value.toStdString())
{
    auto* instruction = Require<vtl::task::Instruction>(instructionId, "instruction");
    // The last argument of that name counts, as the kinds read them.
    const vtl::task::InstArg* found = nullptr;
    for (const vtl::task::InstArg* argument : instruction->getArgs()) {
        if (argument->getName() == m_argName)
            found = argument;
    }
    // The kinds refuse a name they do not take only when the value is
    // written; refused here, no undo step is left that could not be undone.
    if (!found)
        throw std::invalid_argument("instruction " + std::to_string(instructionId) + " has no argument \"" +
                                    m_argName + "\"");
    m_oldValue = found->asString();
    if (m_argName != "wobj")
        return;
    if (auto* move = dynamic_cast<vtl::task::MoveInst*>(instruction); move && robTargetOf(*move)) {
        m_targetPose = vtl::physics::GetWorldPose(move->getTargetItemId());
        if (move->hasCircleTarget())
            m_circlePose = vtl::physics::GetWorldPose(move->getCircleItemId());
    }
}

SetInstructionArgumentValueCommand::~SetInstructionArgumentValueCommand() = default;

void SetInstructionArgumentValueCommand::redo()
{
    apply(m_newValue);
}

void SetInstructionArgumentValueCommand::undo()
{
    apply(m_oldValue);
}

void SetInstructionArgumentValueCommand::apply(const std::string& value)
{
    auto* instruction = Require<vtl::task::Instruction>(m_instructionId, "instruction");
    instruction->setArgValue(m_argName, value);
    vtl::broker::SignalBroker::instructionChanged(m_instructionId, instruction->getPathId());
    if (m_argName != "wobj")
        return;
    auto* move = dynamic_cast<vtl::task::MoveInst*>(instruction);
    if (!move || !robTargetOf(*move))
        return;
    SceneCalls::Get().updateInstructionParent(m_instructionId, move->getWObjItem()->getOframeId());
    vtl::physics::SetWorldPose(move->getTargetItemId(), m_targetPose);
    if (move->hasCircleTarget())
        vtl::physics::SetWorldPose(move->getCircleItemId(), m_circlePose);
}

// ---------------------------------------------------------------------------

template <typename Object>
CommentCommand<Object>::CommentCommand(uint id, std::string comment) : m_id(id), m_new(std::move(comment))
{
    m_old = Require<Object>(id, "object with a comment")->getComment();
}

template <typename Object>
CommentCommand<Object>::~CommentCommand() = default;

template <typename Object>
void CommentCommand<Object>::redo()
{
    Require<Object>(m_id, "object with a comment")->setComment(m_new);
}

template <typename Object>
void CommentCommand<Object>::undo()
{
    Require<Object>(m_id, "object with a comment")->setComment(m_old);
}

template class CommentCommand<vtl::task::Instruction>;
template class CommentCommand<vtl::task::Operation>;

// ---------------------------------------------------------------------------

SetTargetsPoseCommand::SetTargetsPoseCommand(std::vector<uint> targetIds,
                                             std::vector<vtl::rob::PoseTemplate<double>> poses)
    : m_targetIds(std::move(targetIds)), m_newPoses(std::move(poses))
{
    if (m_targetIds.size() != m_newPoses.size())
        throw std::invalid_argument(std::to_string(m_targetIds.size()) + " targets and " +
                                    std::to_string(m_newPoses.size()) + " poses");
    for (const uint id : m_targetIds) {
        auto* target = Require<vtl::task::RobTargetDataItem>(id, "robot target");
        m_oldPoses.push_back(target->getPose());
        m_pathIds.insert(Require<vtl::task::MoveInst>(target->getInstructionId(), "move")->getPathId());
    }
}

SetTargetsPoseCommand::~SetTargetsPoseCommand() = default;

void SetTargetsPoseCommand::redo()
{
    apply(m_newPoses);
}

void SetTargetsPoseCommand::undo()
{
    apply(m_oldPoses);
}

void SetTargetsPoseCommand::apply(const std::vector<vtl::rob::PoseTemplate<double>>& poses)
{
    for (std::size_t i = 0; i < m_targetIds.size(); ++i)
        Require<vtl::task::RobTargetDataItem>(m_targetIds[i], "robot target")->setPose(poses[i]);
    const std::vector<uint> paths(m_pathIds.begin(), m_pathIds.end());
    SceneCalls::Get().updatePaths(std::vector<std::uint32_t>(paths.begin(), paths.end()));
    // Announced as the robot-target command does: a plan of these paths must
    // not play the old poses.
    vtl::broker::SignalBroker::pathTargetPosesChanged(paths);
}

// ---------------------------------------------------------------------------

SetRobTargetConfCommand::SetRobTargetConfCommand(QObject* receiver) : vtl::ActionCommand(receiver)
{
    bool ok = false;
    m_id = args(0).toUInt(&ok);
    if (!ok)
        throw std::invalid_argument("setRobTargetConf: the first argument is no target id");
    m_new = ConfFromVariant(args(1));
    init();
}

SetRobTargetConfCommand::SetRobTargetConfCommand(uint id, vtl::rob::ConfData conf) : m_id(id), m_new(conf)
{
    init();
}

SetRobTargetConfCommand::~SetRobTargetConfCommand() = default;

void SetRobTargetConfCommand::init()
{
    m_old = Require<vtl::task::RobTargetDataItem>(m_id, "robot target")->getConfData();
}

void SetRobTargetConfCommand::redo()
{
    apply(m_new);
}

void SetRobTargetConfCommand::undo()
{
    apply(m_old);
}

void SetRobTargetConfCommand::apply(const vtl::rob::ConfData& conf)
{
    auto* item = Require<vtl::task::RobTargetDataItem>(m_id, "robot target");
    auto value = item->getValue<vtl::rob::RobTarget>();
    value.confData = conf;
    item->setValue(value);
}

vtl::rob::ConfData ConfFromVariant(const QVariant& value)
{
    if (value.canConvert<vtl::rob::ConfData>() && value.metaType() == QMetaType::fromType<vtl::rob::ConfData>())
        return value.value<vtl::rob::ConfData>();
    const auto number = [](const QVariant& part) {
        bool ok = false;
        const int n = part.toInt(&ok);
        if (!ok)
            throw std::invalid_argument("a configuration holds four integers");
        return n;
    };
    if (value.metaType().id() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        for (const char* key : {"cf1", "cf4", "cf6", "cfx"}) {
            if (!map.contains(QLatin1String(key)))
                throw std::invalid_argument(std::string("a configuration needs ") + key);
        }
        return {number(map["cf1"]), number(map["cf4"]), number(map["cf6"]), number(map["cfx"])};
    }
    if (value.canConvert<QVariantList>()) {
        const QVariantList list = value.toList();
        if (list.size() == 4)
            return {number(list[0]), number(list[1]), number(list[2]), number(list[3])};
    }
    throw std::invalid_argument("no configuration");
}

// ---------------------------------------------------------------------------

JumpToInstructionCommand::JumpToInstructionCommand(QObject* receiver) : vtl::ActionCommand(receiver)
{
    m_instructionId = args(0).toUInt();
    m_taskId = args(1).toUInt();
    auto* move = Require<vtl::task::MoveInst>(m_instructionId, "move");
    if (move->getTaskId() != m_taskId)
        throw std::invalid_argument("move " + std::to_string(m_instructionId) + " is no move of task " +
                                    std::to_string(m_taskId));
    m_saved = taskControllerOf(m_taskId)->getJointTarget(m_taskId);
}

JumpToInstructionCommand::~JumpToInstructionCommand() = default;

void JumpToInstructionCommand::redo()
{
    auto* move = Require<vtl::task::MoveInst>(m_instructionId, "move");
    vtl::ControllerInterface* controller = taskControllerOf(m_taskId);
    if (move->isRobTargetInst())
        controller->jumpToTarget(m_taskId, move->getRobTarget(), m_instructionId, move->getWObjData(),
                                 move->getToolData());
    else
        controller->jumpToJointTarget(m_taskId, move->getJointTargetA(), m_instructionId);
}

void JumpToInstructionCommand::undo()
{
    taskControllerOf(m_taskId)->jumpToJointTarget(m_taskId, m_saved, m_instructionId);
}

}  // namespace plugin::taskdata
