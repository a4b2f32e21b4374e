/*
 * Undoable edits of robot targets, joint targets and the values an operation generates its path
 * with. The commands keep ids and values rather than pointers and look the object up again on each
 * run, so an object rebuilt under the same id is still found. Where redo and undo differ only in
 * the values, both go through one apply, which also sends the same notifications both ways. The
 * path generation command has two separate directions instead, because undo may have to remove
 * entries that redo created.
 */
#include "plugins/taskdata/command/TargetCommands.h"

#include "plugins/taskdata/Lookup.h"
#include "plugins/taskdata/command/SceneCalls.h"

#include "broker/SignalBroker.h"
#include "controller/ControllerInterface.h"
#include "qmlgui/model/StationDataModel.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Task.h"

#include <stdexcept>

namespace plugin::taskdata {

namespace {

// The joint target's pose from its task's controller, set on the item and
// its visual; without a controller both stay.
void placeJointTarget(vtl::task::JointTargetDataItem& item)
{
    vtl::task::Task* task = item.getTask();
    vtl::ControllerInterface* controller = task->getController();
    if (!controller)
        return;
    // The joints are read back from the item, so callers store the new values first; called
    // earlier, this would yield the pose of the old ones.
    const auto pose = controller->getJointTargetPose(task->getId(), item.getJointTargetA());
    item.setPose(pose);
    SceneCalls::Get().setVisualPose(item.getId(), pose);
}

}  // namespace

ManipulateTargetCommand::ManipulateTargetCommand(uint targetId, const vtl::rob::PoseTemplate<double>& oldPose,
                                                 const vtl::rob::PoseTemplate<double>& newPose,
                                                 const vtl::rob::ConfData& oldConf, const vtl::rob::ConfData& newConf)
    : m_targetId(targetId), m_oldPose(oldPose), m_newPose(newPose), m_oldConf(oldConf), m_newConf(newConf)
{
    // Called only for its check; the pointer is not kept. The old pose and configuration are the
    // caller's and are not compared with the target, so undo restores exactly what was passed in.
    Require<vtl::task::RobTargetDataItem>(targetId, "robot target");
}

ManipulateTargetCommand::~ManipulateTargetCommand() = default;

void ManipulateTargetCommand::redo()
{
    apply(m_newPose, m_newConf);
}

void ManipulateTargetCommand::undo()
{
    apply(m_oldPose, m_oldConf);
}

// The event goes out before the configuration changes, as listeners expect.
void ManipulateTargetCommand::apply(const vtl::rob::PoseTemplate<double>& pose, const vtl::rob::ConfData& conf)
{
    // Looked up before anything is written, so a target that has gone throws with its pose
    // untouched.
    auto* target = Require<vtl::task::RobTargetDataItem>(m_targetId, "robot target");
    sdf::SetPose(m_targetId, pose);
    vtl::broker::SignalBroker::updateTarget(m_targetId);
    target->setConfData(conf);
}

// ---------------------------------------------------------------------------

ModifyExtJointCommand::ModifyExtJointCommand(uint itemId, const vtl::rob::ExtJoint& oldAxes,
                                             const vtl::rob::ExtJoint& newAxes)
    : m_itemId(itemId), m_new(newAxes), m_old(oldAxes)
{
    // Either kind will do, while Require tests for a single one, hence the two checks by hand.
    if (!sdf::SdfManager::ExistsAs<vtl::task::RobTargetDataItem>(itemId) &&
        !sdf::SdfManager::ExistsAs<vtl::task::JointTargetDataItem>(itemId))
        throw std::invalid_argument(std::to_string(itemId) + " names no robot or joint target");
}

ModifyExtJointCommand::~ModifyExtJointCommand() = default;

void ModifyExtJointCommand::redo()
{
    apply(m_new);
}

void ModifyExtJointCommand::undo()
{
    apply(m_old);
}

void ModifyExtJointCommand::apply(const vtl::rob::ExtJoint& axes)
{
    // The kind is decided anew on each run. For a robot target only the axes are written; a joint
    // target goes on to have its pose computed again.
    if (sdf::SdfManager::ExistsAs<vtl::task::RobTargetDataItem>(m_itemId)) {
        sdf::SdfManager::Get<vtl::task::RobTargetDataItem>(m_itemId)->setExtJoint(axes);
        return;
    }
    auto* item = Require<vtl::task::JointTargetDataItem>(m_itemId, "joint target");
    item->setExtJoint(axes);
    placeJointTarget(*item);
}

// ---------------------------------------------------------------------------

ModifyJointTargetCommand::ModifyJointTargetCommand(uint instructionId, QString name,
                                                   const vtl::rob::JointTargetA& joints)
    : m_instructionId(instructionId), m_newName(std::move(name)), m_new(joints)
{
    auto* move = Require<vtl::task::MoveInst>(instructionId, "move");
    if (!move->isJointTargetInst())
        throw std::invalid_argument("move " + std::to_string(instructionId) + " has no joint target");
    // From here on the edit goes to the data item under this id; the move's id serves only to
    // refresh its row.
    m_targetId = move->getTargetItemId();
    m_oldName = QString::fromStdString(move->getTargetItem()->getName());
    // The old name and joints are read from the item itself, so the command has to be made before
    // the new values are applied anywhere else.
    m_old = move->getJointTargetA();
}

ModifyJointTargetCommand::~ModifyJointTargetCommand() = default;

void ModifyJointTargetCommand::redo()
{
    apply(m_newName, m_new);
}

void ModifyJointTargetCommand::undo()
{
    apply(m_oldName, m_old);
}

void ModifyJointTargetCommand::apply(const QString& name, const vtl::rob::JointTargetA& joints)
{
    auto* item = Require<vtl::task::JointTargetDataItem>(m_targetId, "joint target");
    item->setName(name.toStdString());
    item->setJointTargetA(joints);
    // The move's row shows the target's name.
    if (auto* model = vtl::gui::StationDataModel::Get())
        model->updateInstruction(m_instructionId);
    // Comes after the joints are stored, since the pose is computed from them. Without a
    // controller the name and the joints still change and only the pose stays.
    placeJointTarget(*item);
}

// ---------------------------------------------------------------------------

SetRobTargetsCommand::SetRobTargetsCommand(std::vector<uint> targetIds, std::vector<vtl::rob::RobTarget> targets,
                                           std::set<uint> pathIds)
    : m_targetIds(std::move(targetIds)), m_new(std::move(targets)), m_pathIds(std::move(pathIds))
{
    // The two lists are paired by index, and apply walks the ids while indexing the values, so a
    // shorter value list would be read past its end. The members are compared because the
    // parameters have been moved from by now.
    if (m_targetIds.size() != m_new.size())
        throw std::invalid_argument(std::to_string(m_targetIds.size()) + " targets and " +
                                    std::to_string(m_new.size()) + " values");
    // Collected in the order of the ids, so m_old pairs with them just as m_new does. A repeated
    // id is harmless to undo: for ids 5, 5 with values A, B, redo ends at B, and undo writes the
    // original value twice.
    for (const uint id : m_targetIds)
        m_old.push_back(Require<vtl::task::RobTargetDataItem>(id, "robot target")->getValue<vtl::rob::RobTarget>());
}

SetRobTargetsCommand::~SetRobTargetsCommand() = default;

void SetRobTargetsCommand::redo()
{
    apply(m_new);
}

void SetRobTargetsCommand::undo()
{
    apply(m_old);
}

void SetRobTargetsCommand::apply(const std::vector<vtl::rob::RobTarget>& targets)
{
    // All targets get their values before the redraw, so a path that uses several of them is drawn
    // once, with the final values.
    for (std::size_t i = 0; i < m_targetIds.size(); ++i)
        Require<vtl::task::RobTargetDataItem>(m_targetIds[i], "robot target")->setValue(targets[i]);
    // The set gives each path once, in ascending order; the scene and the broker receive the same
    // list, which is empty when no path was given.
    const std::vector<uint> paths(m_pathIds.begin(), m_pathIds.end());
    SceneCalls::Get().updatePaths(std::vector<std::uint32_t>(paths.begin(), paths.end()));
    vtl::broker::SignalBroker::pathTargetPosesChanged(paths);
}

// ---------------------------------------------------------------------------

namespace {

constexpr const char* kPathGen = "path_gen";
// The order speed, zone, work object, tool is repeated by the arrays in the constructor, redo and
// undo, which are matched to these names by index. A change of order here has to be made there
// too.
constexpr const char* kNames[4] = {"speed", "zone", "workobject", "tooldata"};

}  // namespace

EditOperationPathGenParamsCommand::EditOperationPathGenParamsCommand(uint operationId, uint speedId, uint zoneId,
                                                                     uint wobjId, uint toolId)
    : m_operationId(operationId), m_new{speedId, zoneId, wobjId, toolId}
{
    const auto element = Require<vtl::task::Operation>(operationId, "operation")->getElement();
    const auto pathGen = element->get(kPathGen);
    // Undo depends on this flag: a group that is absent now is taken out whole, without looking at
    // the single values.
    m_hadPathGen = pathGen != nullptr;
    if (!pathGen)
        return;
    uint* old[4] = {&m_old.speed, &m_old.zone, &m_old.wobj, &m_old.tool};
    // An absent value is noted as 0, which undo reads as "remove it again". The pointer array lets
    // one loop fill the four named fields.
    for (int i = 0; i < 4; ++i)
        *old[i] = pathGen->exists(kNames[i]) ? pathGen->asUInt(kNames[i]) : 0;
}

EditOperationPathGenParamsCommand::~EditOperationPathGenParamsCommand() = default;

void EditOperationPathGenParamsCommand::redo()
{
    const auto pathGen = Require<vtl::task::Operation>(m_operationId, "operation")->getElement()->touch(kPathGen);
    const uint values[4] = {m_new.speed, m_new.zone, m_new.wobj, m_new.tool};
    for (int i = 0; i < 4; ++i) {
        // With speed 12 and zone 0, the speed is written and whatever zone is stored stays.
        if (values[i] != 0)
            pathGen->set(kNames[i], values[i]);
    }
}

// A value that was not there goes again, so undo leaves no trace of redo.
void EditOperationPathGenParamsCommand::undo()
{
    const auto element = Require<vtl::task::Operation>(m_operationId, "operation")->getElement();
    if (!m_hadPathGen) {
        element->remove(kPathGen);
        return;
    }
    const auto pathGen = element->touch(kPathGen);
    const uint written[4] = {m_new.speed, m_new.zone, m_new.wobj, m_new.tool};
    const uint old[4] = {m_old.speed, m_old.zone, m_old.wobj, m_old.tool};
    for (int i = 0; i < 4; ++i) {
        // What redo skipped, undo skips too, so both touch the same names. Take speed 7 changed to
        // 12, zone given as 0, and a work object 4 where none was: undo sets the speed to 7,
        // leaves the zone alone and removes the work object.
        if (written[i] == 0)
            continue;
        if (old[i] != 0)
            pathGen->set(kNames[i], old[i]);
        else
            pathGen->remove(kNames[i]);
    }
}

}  // namespace plugin::taskdata
