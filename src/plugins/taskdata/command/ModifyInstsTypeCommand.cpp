#include "plugins/taskdata/command/ModifyInstsTypeCommand.h"

#include "plugins/taskdata/Lookup.h"
#include "plugins/taskdata/command/InsertInstruction.h"
#include "plugins/taskdata/command/SceneCalls.h"

#include "broker/SignalBroker.h"
#include "controller/ControllerInterface.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Path.h"
#include "task/Task.h"

#include <climits>
#include <map>
#include <set>
#include <stdexcept>

namespace plugin::taskdata {

namespace {

using Type = sdf::ObjectType;
using ModifiedPose = vtl::rob::PoseTemplate<double>;

const char* const kBadConvert = "Bad instruction convert operation";

vtl::ControllerInterface* modifiedTaskController(vtl::task::Task* task)
{
    vtl::ControllerInterface* controller = task->getController();
    if (!controller)
        throw std::runtime_error("task " + task->getName() + " has no controller");
    return controller;
}

// Speed, zone, tool and work object, in the kinds' argument order.
std::vector<unsigned> tail(const vtl::task::MoveInst& move)
{
    return {move.getSpeedItemId(), move.getZoneItemId(), move.getToolItemId(), move.getWObjItemId()};
}

std::vector<unsigned> argumentsOf(unsigned first, const std::vector<unsigned>& rest)
{
    std::vector<unsigned> all{first};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

bool rebuildsTarget(int code)
{
    return code >= 4 && code <= 7;
}

// The solution whose configuration is nearest to the target's; the first of
// equals. Every axis unset when there is none.
vtl::rob::JointTargetA nearestSolution(const vtl::rob::TargetConfigurationA& solutions,
                                       const vtl::rob::RobTarget& target)
{
    vtl::rob::JointTargetA joints;
    int best = INT_MAX;
    for (std::size_t i = 0; i < solutions.joints.size() && i < solutions.confs.size(); ++i) {
        const int difference = solutions.confs[i].diff146(target.confData);
        if (difference < best) {
            best = difference;
            joints.robJointA = solutions.joints[i];
            joints.extJoint = target.extJoint;
        }
    }
    return joints;
}

// The Cartesian target the joint target reaches with this tool in this work
// object: the inverse of the wrist pose the motion layer solves for. Taken
// from the instruction's own joints, not from where the robot happens to
// stand: the converted move keeps the place its target held instead of
// losing it.
vtl::rob::RobTarget targetOfJoints(vtl::ControllerInterface& controller, unsigned taskId,
                                   const vtl::rob::JointTargetA& joints, const vtl::rob::WObjData& wobj,
                                   const vtl::rob::ToolData& tool)
{
    const ModifiedPose wrist = controller.getJointTargetPose(taskId, joints);
    const ModifiedPose frame = controller.getWobjTaskPose(taskId, wobj, joints.extJoint);
    // A stationary tool holds the work object on the robot.
    const ModifiedPose pose = tool.robhold ? frame.inverse() * wrist * tool.tframe
                                   : frame.inverse() * wrist.inverse() * tool.tframe;
    vtl::rob::RobTarget target(pose, joints.extJoint);
    target.confData = controller.getConfDataFromRobJoint(taskId, joints.robJointA);
    return target;
}

void rebuildVisual(unsigned removedId, vtl::task::MoveInst* move)
{
    SceneCalls::Get().removeVisual(removedId);
    SceneCalls::Get().buildMoveInstruction(move);
}

}  // namespace

int ModifyInstsTypeCommand::Code(Type source, Type target)
{
    static const std::map<std::pair<Type, Type>, int> table = {
        {{Type::MoveL, Type::MoveJ}, 0},    {{Type::MoveJ, Type::MoveL}, 1},    {{Type::MoveC, Type::MoveL}, 2},
        {{Type::MoveC, Type::MoveJ}, 3},    {{Type::MoveL, Type::MoveAbsJ}, 4}, {{Type::MoveJ, Type::MoveAbsJ}, 5},
        {{Type::MoveAbsJ, Type::MoveL}, 6}, {{Type::MoveAbsJ, Type::MoveJ}, 7},
    };
    const auto found = table.find({source, target});
    return found == table.end() ? -1 : found->second;
}

ModifyInstsTypeCommand::ModifyInstsTypeCommand(const std::vector<unsigned>& instructionIds, Type target)
{
    std::set<unsigned> seen;
    for (const unsigned id : instructionIds) {
        if (!seen.insert(id).second)
            continue;
        auto* move = Require<vtl::task::MoveInst>(id, "move");
        const Type source = move->getType();
        if (source == target)
            continue;
        const int code = Code(source, target);
        if (code < 0)
            throw std::runtime_error(kBadConvert);
        if (rebuildsTarget(code))
            modifiedTaskController(move->getTask());
        Entry entry{id, 0, source, target, move->isUserTaught(), code};
        if (code == 2 || code == 3)
            entry.secondId = sdf::SdfManager::GenerateNextId();
        m_entries.push_back(entry);
    }
}

ModifyInstsTypeCommand::~ModifyInstsTypeCommand() = default;

void ModifyInstsTypeCommand::redo()
{
    m_kept.clear();
    try {
        for (const Entry& entry : m_entries) {
            m_kept.push_back(keep(entry));
            convert(entry);
        }
    } catch (...) {
        // The failed conversion may have gone half way: it is put back too.
        for (std::size_t i = m_kept.size(); i-- > 0;)
            restore(m_entries[i], m_kept[i]);
        m_kept.clear();
        throw;
    }
    for (const Entry& entry : m_entries) {
        SceneCalls::Get().updateInstruction(entry.id);
        if (entry.secondId != 0)
            SceneCalls::Get().updateInstruction(entry.secondId);
    }
}

void ModifyInstsTypeCommand::undo()
{
    // Undo puts back the moves and target items kept before the conversion,
    // values, names and comments included: recomputing them from the robot's
    // state at undo time would lose what they held.
    // Later conversions may have moved what earlier ones left: back to front.
    for (std::size_t i = m_kept.size(); i-- > 0;)
        restore(m_entries[i], m_kept[i]);
    for (const Entry& entry : m_entries)
        SceneCalls::Get().updateInstruction(entry.id);
}

ModifyInstsTypeCommand::Kept ModifyInstsTypeCommand::keep(const Entry& entry) const
{
    auto* move = Require<vtl::task::MoveInst>(entry.id, "move");
    Kept kept;
    kept.pathId = move->getPathId();
    kept.index = move->getPath()->instructionIndex(entry.id);
    kept.instruction = move->getElement()->clone();
    if (rebuildsTarget(entry.code))
        kept.targetItem = move->getTargetItem()->getElement()->clone();
    return kept;
}

void ModifyInstsTypeCommand::convert(const Entry& entry)
{
    auto* move = Require<vtl::task::MoveInst>(entry.id, "move");
    vtl::task::Path* path = move->getPath();
    const unsigned pathId = path->getId();
    const std::string comment = move->getComment();
    const std::vector<unsigned> rest = tail(*move);
    const unsigned targetId = move->getTargetItemId();
    auto finish = [&](vtl::task::MoveInst* made) {
        made->setComment(comment);
        return made;
    };

    switch (entry.code) {
    case 0:
    case 1: {
        const unsigned index = path->removeInstruction(move);
        finish(InsertMove(path, entry.target, index, entry.id, entry.userTaught, argumentsOf(targetId, rest)));
        vtl::broker::SignalBroker::instructionChanged(entry.id, pathId);
        return;
    }
    case 2:
    case 3: {
        const unsigned circleId = move->getCircleItemId();
        const unsigned index = path->removeInstruction(move);
        auto* first =
            finish(InsertMove(path, entry.target, index, entry.id, entry.userTaught, argumentsOf(circleId, rest)));
        auto* second = InsertMove(path, entry.target, index + 1, entry.secondId, entry.userTaught,
                                  argumentsOf(targetId, rest));
        vtl::broker::SignalBroker::instructionRemoved(entry.id, pathId);
        vtl::broker::SignalBroker::instructionAdded(first, path, index);
        vtl::broker::SignalBroker::instructionAdded(second, path, index + 1);
        SceneCalls::Get().removeVisual(entry.id);
        SceneCalls::Get().buildMoveInstruction(first);
        SceneCalls::Get().buildMoveInstruction(second);
        return;
    }
    case 4:
    case 5: {
        vtl::task::Task* task = move->getTask();
        const unsigned taskId = task->getId();
        vtl::ControllerInterface* controller = modifiedTaskController(task);
        const vtl::rob::RobTarget robTarget = move->getRobTarget();
        const vtl::rob::JointTargetA joints = nearestSolution(
            controller->getTargetConfigurations(taskId, robTarget, move->getWObjData(), move->getToolData(), false),
            robTarget);
        const std::string name = Names()->nextTaskDataName(QStringLiteral("JointTarget"), taskId).toStdString();
        const ModifiedPose pose = controller->getJointTargetPose(taskId, joints);
        const unsigned index = path->removeInstruction(move);
        vtl::task::DataItem::Remove(targetId);
        vtl::task::JointTargetDataItem::Build(task, targetId, joints, name, pose);
        auto* made = finish(
            InsertMove(path, Type::MoveAbsJ, index, entry.id, entry.userTaught, argumentsOf(targetId, rest)));
        rebuildVisual(entry.id, made);
        vtl::broker::SignalBroker::instructionChanged(entry.id, pathId);
        return;
    }
    case 6:
    case 7: {
        vtl::task::Task* task = move->getTask();
        const unsigned taskId = task->getId();
        vtl::ControllerInterface* controller = modifiedTaskController(task);
        const vtl::rob::RobTarget robTarget =
            targetOfJoints(*controller, taskId, move->getJointTargetA(), move->getWObjData(), move->getToolData());
        const std::string name = "Target_" + std::to_string(Names()->getNextTargetId(taskId));
        const unsigned index = path->removeInstruction(move);
        vtl::task::DataItem::Remove(targetId);
        vtl::task::RobTargetDataItem::Build(task, targetId, robTarget, name);
        auto* made =
            finish(InsertMove(path, entry.target, index, entry.id, entry.userTaught, argumentsOf(targetId, rest)));
        rebuildVisual(entry.id, made);
        vtl::broker::SignalBroker::instructionChanged(entry.id, pathId);
        return;
    }
    default:
        throw std::runtime_error(kBadConvert);
    }
}

// Puts back the kept move (and target item) whatever state the conversion
// left, so it also mends one that failed half way.
void ModifyInstsTypeCommand::restore(const Entry& entry, const Kept& kept)
{
    auto* path = Require<vtl::task::Path>(kept.pathId, "path");
    for (const unsigned id : {entry.id, entry.secondId}) {
        if (id == 0 || !sdf::SdfManager::ExistsAs<vtl::task::Instruction>(id))
            continue;
        path->removeInstruction(sdf::SdfManager::Get<vtl::task::Instruction>(id));
        SceneCalls::Get().removeVisual(id);
    }
    if (kept.targetItem) {
        const unsigned targetId = kept.targetItem->getId();
        vtl::task::Task* task = path->getTask();
        if (sdf::SdfManager::ExistsAs<vtl::task::DataItem>(targetId))
            vtl::task::DataItem::Remove(targetId);
        vtl::task::DataItem* item = vtl::task::DataItem::Create(kept.targetItem->clone(), task);
        // A joint target's pose lives with the object, not in its element.
        if (auto* joints = dynamic_cast<vtl::task::JointTargetDataItem*>(item))
            joints->setPose(modifiedTaskController(task)->getJointTargetPose(task->getId(), joints->getJointTargetA()));
    }
    auto* move = dynamic_cast<vtl::task::MoveInst*>(path->createInstruction(kept.index, kept.instruction->clone()));
    if (entry.secondId != 0) {
        vtl::broker::SignalBroker::instructionRemoved(entry.id, kept.pathId);
        vtl::broker::SignalBroker::instructionRemoved(entry.secondId, kept.pathId);
        vtl::broker::SignalBroker::instructionAdded(move, path, kept.index);
    } else {
        vtl::broker::SignalBroker::instructionChanged(entry.id, kept.pathId);
    }
    if (move)
        SceneCalls::Get().buildMoveInstruction(move);
}

}  // namespace plugin::taskdata
