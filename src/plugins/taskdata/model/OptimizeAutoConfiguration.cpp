/*
 * Finds robot configurations for a path under optimisation, in two independent ways. The first is
 * interactive: prepare sets the calculator's task and a reference cfx, updateConfigList then runs
 * the calculation, offers the complete paths and applies the longest, and setCurrentConf copies a
 * path from the calculator's result map into the model's records. The second is a plain check: the
 * validator gathers usable inverse-kinematics solutions per target and runs a shortest-path search
 * over them. Its collision test goes through a pose provider that computes object poses from
 * candidate joints, so the robot itself stays where it is.
 */
#include "plugins/taskdata/model/OptimizeAutoConfiguration.h"

#include "plugins/taskdata/Lookup.h"
#include "plugins/taskdata/model/OptimizeModel.h"

#include "common/AppLogger.h"
#include "controller/ControllerInterface.h"
#include "layout/Link.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Task.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace plugin::taskdata {

ConfigListItem::ConfigListItem(int confIdx, QString value) : m_confIdx(confIdx), m_value(std::move(value)) {}

void ConfigListItem::setConfIdx(int value)
{
    // An unchanged value emits nothing, which keeps a binding that writes back what it read from
    // triggering itself again.
    if (m_confIdx == value)
        return;
    m_confIdx = value;
    emit confIdxChanged();
}

void ConfigListItem::setValue(const QString& value)
{
    if (m_value == value)
        return;
    m_value = value;
    emit valueChanged();
}

// The model is also the QObject parent, so deleting the model deletes this object too.
OptimizeAutoConfiguration::OptimizeAutoConfiguration(OptimizeModel* model) : QObject(model), m_model(model) {}

OptimizeAutoConfiguration::~OptimizeAutoConfiguration()
{
    // The items are created without a parent, so this list is their only owner.
    qDeleteAll(m_configList);
}

QQmlListProperty<ConfigListItem> OptimizeAutoConfiguration::configList()
{
    // The property works on m_configList itself, not on a copy, so each refill has to be followed
    // by configListChanged.
    return {this, &m_configList};
}

void OptimizeAutoConfiguration::clearList()
{
    qDeleteAll(m_configList);
    m_configList.clear();
}

// Picks the cfx that the next updateConfigList starts from. The first target's recorded cfx is
// kept if its configuration is among the solutions or if there are none; otherwise the first
// solution's cfx replaces it. With a recorded cfx of 2 and no solution equal to the record, a
// first solution with cfx 5 makes the reference 5. The returns before the assignment leave the
// earlier reference in place, although the task is already set.
void OptimizeAutoConfiguration::prepare(unsigned taskId)
{
    m_calculator.setTask(taskId);
    const auto& instructions = m_model->instructions();
    if (m_model->recordCount() == 0 || instructions.empty())
        return;
    vtl::task::DataItem* item = instructions.front()->getTargetItem();
    if (!isRobTargetItem(item))
        return;
    const vtl::rob::ConfData optimized = m_model->record(item).target.confData;
    const auto solutions = m_calculator.getItemConfigurations(static_cast<vtl::task::RobTargetDataItem*>(item));
    m_referenceCfx = optimized.cfx;
    if (solutions.hasNoSolution())
        return;
    for (const auto& conf : solutions.confs) {
        if (conf == optimized)
            return;
    }
    m_referenceCfx = solutions.confs.front().cfx;
}

void OptimizeAutoConfiguration::updateConfigList()
{
    const std::size_t count = m_model->recordCount();
    if (count == 0)
        return;
    const auto& instructions = m_model->instructions();
    std::vector<vtl::task::DataItem*> targets;
    // The shorter of the two lengths wins: 5 records and 3 instructions give 3 targets.
    for (std::size_t i = 0; i < count && i < instructions.size(); ++i)
        targets.push_back(instructions[i]->getTargetItem());
    m_calculator.calculate(m_referenceCfx, targets);

    clearList();
    const auto& map = m_calculator.getFeasibleConfsMap();
    for (const auto& [key, results] : map) {
        if (!ConfDataCalculator::isComplete(results))
            continue;
        // The label counts from 1 while the item keeps the raw key, so key 0 reads "Cfg1-"
        // followed by the first target's configuration.
        const QString label = QStringLiteral("Cfg%1-%2")
                                  .arg(key + 1)
                                  .arg(QString::fromStdString(results.front().confData.toString()));
        m_configList.append(new ConfigListItem(key, label));
    }
    // Emitted even when no path is complete, because the old items are already deleted and the
    // view must let go of them.
    emit configListChanged();

    if (map.empty())
        return;
    // The longest path, even an incomplete one; the first of equal ones.
    int longestKey = map.begin()->first;
    std::size_t longest = map.begin()->second.size();
    for (const auto& [key, results] : map) {
        if (results.size() > longest) {
            longest = results.size();
            longestKey = key;
        }
    }
    // The path applied here may be missing from the offered list, since incomplete paths take part
    // in the search for the longest but are not listed.
    setCurrentConf(unsigned(longestKey));
}

void OptimizeAutoConfiguration::setCurrentConf(unsigned int confIdx)
{
    // The try block spans the whole loop, so an exception at one target is logged and leaves the
    // targets before it already written to the model.
    try {
        const auto& map = m_calculator.getFeasibleConfsMap();
        const auto it = map.find(int(confIdx));
        if (it == map.end())
            return;
        for (const auto& result : it->second) {
            if (isRobTargetItem(result.target))
                m_model->setTargetConf(result.target, result.robJoint, result.confData, result.status);
        }
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string("Choosing the optimisation's configuration failed: ") + error.what());
    }
}

// ---------------------------------------------------------------------------

OptimizeValidator::OptimizeValidator(std::vector<vtl::task::MoveInst*> instructions, unsigned taskId)
    : m_taskId(taskId), m_instructions(std::move(instructions))
{
}

// Joint values are compared as they are, without wrapping: axis 6 going from 170 to -170 counts as
// 340 degrees and is refused, while 0 to 180 is still accepted.
bool OptimizeValidator::canConnect(const vtl::rob::ConfData& ca, const vtl::rob::RobJointA& ja,
                                   const vtl::rob::ConfData& cb, const vtl::rob::RobJointA& jb)
{
    return ca.cfx == cb.cfx && std::abs(ja.j1 - jb.j1) <= 180.0 && std::abs(ja.j4 - jb.j4) <= 180.0
        && std::abs(ja.j6 - jb.j6) <= 180.0;
}

// Adds up the absolute travel of axes 1 to 6 with equal weight: 10 degrees on axis 1 and -20 on
// axis 5 give 30.
double OptimizeValidator::jointDistance(const vtl::rob::RobJointA& a, const vtl::rob::RobJointA& b)
{
    double sum = 0;
    for (unsigned axis = 1; axis <= 6; ++axis)
        sum += std::abs(a.getJointValue(axis) - b.getJointValue(axis));
    return sum;
}

// Dynamic programming over the targets: costs[j][k] is the cheapest way to reach solution k of
// target j, and predecessors[j][k] the solution of target j-1 it came from. If the two solutions
// of the first target cost 0 and 2 and lie 50 and 10 from the only solution of the second, the
// totals are 50 and 12, and the result is {1, 0}.
std::vector<std::size_t> OptimizeValidator::findSequence(const std::vector<Candidates>& candidates,
                                                         const vtl::rob::ConfData& initial)
{
    if (candidates.empty())
        return {};
    for (const auto& set : candidates) {
        // Joints and configurations are read with the same index below, and one target without
        // solutions already breaks the path.
        if (set.confs.empty() || set.joints.size() != set.confs.size())
            return {};
    }
    constexpr double infinity = std::numeric_limits<double>::infinity();
    constexpr std::size_t invalidIndex = std::numeric_limits<std::size_t>::max();
    std::vector<std::vector<double>> costs;
    std::vector<std::vector<std::size_t>> predecessors;
    for (const auto& set : candidates) {
        costs.emplace_back(set.confs.size(), infinity);
        predecessors.emplace_back(set.confs.size(), invalidIndex);
    }
    for (std::size_t k = 0; k < candidates[0].confs.size(); ++k) {
        const auto& conf = candidates[0].confs[k];
        // Solutions with another cfx keep an infinite cost and so can never start a path. The
        // others start with their difference from the initial configuration, which favours staying
        // close to it.
        if (conf.cfx == initial.cfx)
            costs[0][k] = conf.diff146(initial);
    }
    for (std::size_t j = 1; j < candidates.size(); ++j) {
        const auto& previous = candidates[j - 1];
        const auto& current = candidates[j];
        for (std::size_t k = 0; k < current.confs.size(); ++k) {
            for (std::size_t l = 0; l < previous.confs.size(); ++l) {
                if (!std::isfinite(costs[j - 1][l]))
                    continue;
                if (!canConnect(previous.confs[l], previous.joints[l], current.confs[k], current.joints[k]))
                    continue;
                const double cost = costs[j - 1][l] + jointDistance(previous.joints[l], current.joints[k]);
                // The strict comparison keeps the earlier predecessor when two cost the same, so
                // the result is repeatable.
                if (cost < costs[j][k]) {
                    costs[j][k] = cost;
                    predecessors[j][k] = l;
                }
            }
        }
    }
    const auto& last = costs.back();
    std::size_t end = invalidIndex;
    for (std::size_t k = 0; k < last.size(); ++k) {
        if (std::isfinite(last[k]) && (end == invalidIndex || last[k] < last[end]))
            end = k;
    }
    if (end == invalidIndex)
        return {};
    std::vector<std::size_t> sequence(candidates.size());
    sequence.back() = end;
    // Walks back from the cheapest end, since each solution knows only the one before it.
    for (std::size_t j = candidates.size() - 1; j > 0; --j) {
        const std::size_t previous = predecessors[j][sequence[j]];
        if (previous == invalidIndex)
            return {};
        sequence[j - 1] = previous;
    }
    return sequence;
}

// The targets are rebuilt before anything is tested, so after a false return they hold the new
// poses with their old configurations. Only a true return makes targets() usable as a result.
bool OptimizeValidator::validate(const std::vector<vtl::rob::PoseTemplate<double>>& poses)
{
    if (m_instructions.empty() || poses.size() != m_instructions.size())
        return false;
    m_targets.clear();
    for (std::size_t i = 0; i < m_instructions.size(); ++i) {
        vtl::rob::RobTarget target = m_instructions[i]->getRobTarget();
        target.setPose(poses[i]);
        m_targets.push_back(target);
    }
    const vtl::rob::ConfData initialConfData = m_targets.front().confData;
    m_checkTargets = m_targets;
    m_checkIndex.resize(m_targets.size());
    // The index maps each target to the tested entry it takes its configuration from; here it is
    // one to one.
    for (std::size_t i = 0; i < m_checkIndex.size(); ++i)
        m_checkIndex[i] = i;

    auto* controller = Require<vtl::task::Task>(m_taskId, "task")->getController();
    if (!controller)
        throw std::logic_error("the task has no controller to validate the turned path with");
    // The first instruction's work object and tool are used for all targets, so the check assumes
    // a path that shares both.
    const auto wobj = m_instructions.front()->getWObjData();
    const auto tool = m_instructions.front()->getToolData();

    std::vector<Candidates> allCandidateConfs;
    for (const auto& target : m_checkTargets) {
        const auto solutions = controller->getTargetConfigurations(m_taskId, target, wobj, tool, true);
        if (solutions.hasNoSolution() || solutions.joints.size() != solutions.confs.size())
            return false;
        Candidates valid;
        for (std::size_t s = 0; s < solutions.size(); ++s) {
            const auto& joints = solutions.joints[s];
            // The plain comparison comes first, so singularity and collision tests run only for
            // solutions that could be part of a sequence.
            if (solutions.confs[s].cfx != initialConfData.cfx)
                continue;
            if (controller->isConfSingular(m_taskId, joints, target, wobj, tool))
                continue;
            if (collidesAt(m_taskId, joints, target.extJoint))
                continue;
            valid.joints.push_back(joints);
            valid.confs.push_back(solutions.confs[s]);
        }
        // One target without a usable solution settles the whole path, and the remaining targets
        // are not solved.
        if (valid.confs.empty())
            return false;
        allCandidateConfs.push_back(std::move(valid));
    }
    const auto sequence = findSequence(allCandidateConfs, initialConfData);
    if (sequence.empty())
        return false;
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        const std::size_t tested = m_checkIndex[i];
        m_targets[i].confData = allCandidateConfs[tested].confs[sequence[tested]];
    }
    return true;
}

// ---------------------------------------------------------------------------

bool collidesAt(unsigned taskId, const vtl::rob::RobJointA& joints, const vtl::rob::ExtJoint& axes)
{
    auto* collisions = vtl::collision::CollisionSystem::Get();
    if (!collisions)
        return false;
    // The provider copies the joints and axes and lives only for this query. Its constructor
    // throws if the task has no controller, so a failed setup is not reported as a collision-free
    // position.
    OptimizePoseProvider poseProvider(taskId, joints, axes);
    return !collisions->detectCollisionsWithPoses(poseProvider).empty();
}

OptimizePoseProvider::OptimizePoseProvider(unsigned taskId, const vtl::rob::RobJointA& joints,
                                           const vtl::rob::ExtJoint& axes)
    : m_taskId(taskId), m_joints(joints), m_axes(axes),
      m_controller(Require<vtl::task::Task>(taskId, "task")->getController())
{
    // The pose methods use the controller unchecked and rely on this test.
    if (!m_controller)
        throw std::logic_error("the task has no controller to pose its robot with");
}

OptimizePoseProvider::~OptimizePoseProvider() = default;

vtl::rob::PoseTemplate<double> OptimizePoseProvider::getObjectPose(std::uint32_t objectId)
{
    return poseOf(objectId, 0);
}

vtl::rob::PoseTemplate<double> OptimizePoseProvider::wristPose()
{
    // The external axes enter through the base pose and the robot joints through the wrist pose
    // relative to it, so the base has to be the left factor.
    return m_controller->getBasePose(m_taskId, m_axes) * m_controller->getWristPoseInBase(m_taskId, m_joints);
}

vtl::rob::PoseTemplate<double> OptimizePoseProvider::linkPose(unsigned linkId, int depth)
{
    auto* link = sdf::SdfManager::Get<vtl::layout::Link>(linkId);
    sdf::SdfNode* parent = link->visualParent();
    // Only a link directly below the manipulator is posed by the controller from the candidate
    // joints; other links go back to the walk through their visual parents.
    if (parent && parent->asType(sdf::ObjectType::Manipulator))
        return m_controller->getBasePose(m_taskId, m_axes)
            * m_controller->getLinkPose(m_taskId, m_joints, link->getIndex());
    return poseOf(linkId, depth + 1);
}

// Climbs the visual parents and multiplies each node's pose onto its parent's. The climb ends at a
// node without a parent, at the wrist or at a link the controller can pose. A tool on the wrist
// thus gets the candidate wrist pose times its own pose. A step through linkPose and back adds two
// to the depth.
vtl::rob::PoseTemplate<double> OptimizePoseProvider::poseOf(unsigned nodeId, int depth)
{
    // A document whose visual parents form a loop must not recurse forever.
    if (depth > 256)
        throw std::runtime_error("the visual parents of object " + std::to_string(nodeId) + " form a loop");
    auto* node = Require<sdf::SdfNode>(nodeId, "station node");
    sdf::SdfNode* parent = node->visualParent();
    if (!parent)
        return node->getPose();
    if (parent->asType(sdf::ObjectType::Wrist))
        return wristPose() * node->getPose();
    if (parent->asType(sdf::ObjectType::Link))
        return linkPose(parent->getId(), depth + 1) * node->getPose();
    const auto own = node->asType(sdf::ObjectType::Link) ? static_cast<vtl::layout::Link*>(node)->getZeroPose()
                                                         : node->getPose();
    return poseOf(parent->getId(), depth + 1) * own;
}

}  // namespace plugin::taskdata

#include "moc_OptimizeAutoConfiguration.cpp"
