/*
 * Finds configurations that carry a robot through a list of targets without a change of cfx or a
 * large axis jump between robot targets. All robot targets are solved in parallel first; then a
 * path is grown from each usable solution of the first target, choosing at each step the solution
 * nearest to the previous joints. A path ends at its first failure, whose status is its last
 * entry. setTask must come before calculate, which clears the results of the run before.
 */
#include "plugins/taskdata/model/ConfDataCalculator.h"

#include "plugins/taskdata/Lookup.h"

#include "controller/ControllerInterface.h"
#include "layout/Manipulator.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Task.h"

#include <cmath>
#include <exception>
#include <limits>
#include <omp.h>
#include <stdexcept>

namespace plugin::taskdata {

bool isRobTargetItem(const vtl::task::DataItem* item)
{
    return item && item->isType(sdf::ObjectType::RobTargetDataItem);
}

bool isJointTargetItem(const vtl::task::DataItem* item)
{
    return item && item->isType(sdf::ObjectType::JointTargetDataItem);
}

namespace {

// Leaves joints and configuration at their defaults; only the target and the reason are set.
TargetConfResult failed(vtl::task::DataItem* item, TargetConfStatus status)
{
    TargetConfResult result;
    result.target = item;
    result.status = status;
    return result;
}

vtl::task::MoveInst* instructionOf(const vtl::task::RobTargetDataItem& item)
{
    return Require<vtl::task::MoveInst>(item.getInstructionId(), "move instruction");
}

}  // namespace

vtl::rob::RobJointA TargetConfResult::ZeroJoints()
{
    vtl::rob::RobJointA joints;
    for (unsigned axis = 1; axis <= 6; ++axis)
        joints.setJointValue(axis, 0.0);
    return joints;
}

// A task without a controller is accepted here; requireController throws once a calculation needs
// it.
void ConfDataCalculator::setTask(unsigned taskId)
{
    task = Require<vtl::task::Task>(taskId, "task");
    controller = task->getController();
}

vtl::ControllerInterface& ConfDataCalculator::requireController() const
{
    if (!task || !controller)
        throw std::logic_error("the configuration calculation has no task with a controller");
    return *controller;
}

vtl::rob::TargetConfigurationA ConfDataCalculator::getItemConfigurations(vtl::task::RobTargetDataItem* item) const
{
    auto& control = requireController();
    auto* move = instructionOf(*item);
    return control.getTargetConfigurations(task->getId(), item->getValue<vtl::rob::RobTarget>(), move->getWObjData(),
                                           move->getToolData(), true);
}

bool ConfDataCalculator::isItemConfSingular(const vtl::rob::RobJointA& joints,
                                            vtl::task::RobTargetDataItem* item) const
{
    auto& control = requireController();
    auto* move = instructionOf(*item);
    return control.isConfSingular(task->getId(), joints, item->getValue<vtl::rob::RobTarget>(), move->getWObjData(),
                                  move->getToolData());
}

// Prefers the inputs kept by calculate, and reads them from the item and its move only when the
// target has none stored.
bool ConfDataCalculator::singularAt(const vtl::rob::RobJointA& joints, vtl::task::RobTargetDataItem* item) const
{
    const auto it = itemInputs.find(item->getId());
    if (it == itemInputs.end())
        return isItemConfSingular(joints, item);
    const ItemInputs& in = it->second;
    return requireController().isConfSingular(task->getId(), joints, in.target, in.wobj, in.tool);
}

const vtl::rob::TargetConfigurationA* ConfDataCalculator::findConfigurations(std::uint32_t targetId) const
{
    const auto it = configurationMap.find(targetId);
    return it == configurationMap.end() ? nullptr : &it->second;
}

void ConfDataCalculator::insertConfigurations(std::uint32_t targetId, vtl::rob::TargetConfigurationA solutions)
{
    // The first entry for an id stays, so a target that occurs twice in the list is stored once.
    configurationMap.try_emplace(targetId, std::move(solutions));
}

// Looking at the last entry is enough, since a path stops growing at its first failure.
bool ConfDataCalculator::isComplete(const TargetConfResults& results)
{
    return !results.empty() && results.back().status == Reachable;
}

// A conversion set on the calculator takes precedence over the manipulator's; with neither, the
// joints come back unchanged. Works on a copy, so the caller's values stay as solved.
vtl::rob::RobJointA ConfDataCalculator::nominal(vtl::rob::RobJointA joints) const
{
    if (nominalConversion)
        nominalConversion(joints);
    else if (task && task->getManipulator())
        task->getManipulator()->convertToNominalJoint(joints);
    return joints;
}

void ConfDataCalculator::calculate(int refCfx, const std::vector<vtl::task::DataItem*>& targets)
{
    feasibleConfsMap.clear();
    configurationMap.clear();
    itemInputs.clear();
    // Checked after the clearing, so an empty list gives empty results, and before the controller
    // is required.
    if (targets.empty())
        return;
    auto& control = requireController();

    // Each iteration writes its own slot, so the map is filled in list order
    // whatever the threads' order; a failure is rethrown after the loop.
    const auto count = static_cast<std::int64_t>(targets.size());
    // Slots stay empty for items that are no robot targets, which tells the filling loop below to
    // skip them.
    std::vector<std::optional<vtl::rob::TargetConfigurationA>> solved(targets.size());
    std::vector<std::optional<ItemInputs>> inputs(targets.size());
    std::vector<std::exception_ptr> errors(targets.size());
    const int threads = threadCount > 0 ? threadCount : omp_get_max_threads();
    // The inputs are read here, in parallel, and kept for the path search's
    // singularity checks, which would otherwise read them again one by one.
#pragma omp parallel for schedule(dynamic) num_threads(threads)
    for (std::int64_t i = 0; i < count; ++i) {
        // An exception may not leave an OpenMP loop body, so it is kept in the slot of its
        // iteration.
        try {
            if (!isRobTargetItem(targets[i]))
                continue;
            auto* item = static_cast<vtl::task::RobTargetDataItem*>(targets[i]);
            auto* move = instructionOf(*item);
            inputs[i] = ItemInputs{item->getValue<vtl::rob::RobTarget>(), move->getWObjData(), move->getToolData()};
            solved[i] = control.getTargetConfigurations(task->getId(), inputs[i]->target, inputs[i]->wobj,
                                                        inputs[i]->tool, true);
        } catch (...) {
            errors[i] = std::current_exception();
        }
    }
    // The failure earliest in the list is the one reported, whichever thread failed first. The
    // maps are still empty at this point.
    for (const auto& error : errors) {
        if (error)
            std::rethrow_exception(error);
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (solved[i])
            insertConfigurations(targets[i]->getId(), std::move(*solved[i]));
        if (inputs[i])
            itemInputs.try_emplace(targets[i]->getId(), std::move(*inputs[i]));
    }

    vtl::task::DataItem* first = targets.front();
    if (isRobTargetItem(first)) {
        auto* item = static_cast<vtl::task::RobTargetDataItem*>(first);
        const auto& solutions = configurationMap.at(first->getId());
        std::vector<int> feasible;
        bool refCfxFound = false;
        for (std::uint64_t i = 0; i < solutions.size(); ++i) {
            if (solutions.confs[i].cfx != refCfx)
                continue;
            // Separates the two reasons for having no start: the wanted cfx does not occur at all,
            // or it occurs only in singular solutions.
            refCfxFound = true;
            if (!singularAt(solutions.joints[i], item))
                feasible.push_back(static_cast<int>(i));
        }
        if (feasible.empty()) {
            // With no usable start the map holds one path of one failed entry, under key 0.
            feasibleConfsMap[0] = {failed(first, refCfxFound ? Singular : Unreachable)};
            return;
        }
        // One path per start, keyed by the solution's index. If solutions 1, 2 and 3 have the
        // wanted cfx and 2 is singular, the map gets keys 1 and 3.
        for (const int i : feasible)
            calculatePath(first, i, solutions.confs[i], solutions.joints[i], targets);
    } else if (isJointTargetItem(first)) {
        const auto jointTarget = static_cast<vtl::task::JointTargetDataItem*>(first)->getJointTargetA();
        // A joint target fixes its own joints, so there is a single start under key 0 and refCfx
        // plays no part.
        if (control.isJointTargetReachable(task->getId(), jointTarget)) {
            const auto conf = control.getConfDataFromRobJoint(task->getId(), jointTarget.robJointA);
            calculatePath(first, 0, conf, jointTarget.robJointA, targets);
        } else {
            feasibleConfsMap[0] = {failed(first, Unreachable)};
        }
    }
}

void ConfDataCalculator::calculatePath(vtl::task::DataItem* first, int key, const vtl::rob::ConfData& firstConf,
                                       const vtl::rob::RobJointA& firstRobJoint,
                                       const std::vector<vtl::task::DataItem*>& targets)
{
    auto& control = requireController();
    // Results hold nominal joints, while prevRobJoint keeps the unconverted ones, so that the
    // distances below compare values of the same kind.
    TargetConfResults path{{first, nominal(firstRobJoint), firstConf, Reachable}};
    vtl::rob::ConfData prevConf = firstConf;
    vtl::rob::RobJointA prevRobJoint = firstRobJoint;

    for (std::size_t k = 1; k < targets.size(); ++k) {
        vtl::task::DataItem* item = targets[k];
        if (isRobTargetItem(item)) {
            const auto& solutions = configurationMap.at(item->getId());
            if (solutions.hasNoSolution()) {
                path.push_back(failed(item, Unreachable));
                break;
            }
            int best = -1;
            double smallest = std::numeric_limits<double>::max();
            bool sameCfx = false;
            for (std::uint64_t i = 0; i < solutions.size(); ++i) {
                // Robot targets must keep the cfx of the step before, even if another one would
                // lie nearer.
                if (solutions.confs[i].cfx != prevConf.cfx)
                    continue;
                sameCfx = true;
                const auto& joints = solutions.joints[i];
                const double d1 = std::abs(joints.j1 - prevRobJoint.j1);
                const double d4 = std::abs(joints.j4 - prevRobJoint.j4);
                const double d6 = std::abs(joints.j6 - prevRobJoint.j6);
                // Plain differences with no wrap at 360: from 170 to -170 degrees counts as 340
                // and is refused, although the pose is only 20 degrees away.
                if (d1 > 180.0 || d4 > 180.0 || d6 > 180.0)
                    continue;
                // Not above: on equal cost the later solution wins.
                const double cost = d1 + d4 + d6;
                // Only axes 1, 4 and 6 count. Differences of 10, 20 and 5 cost 35 and beat 15, 15
                // and 10, which cost 40.
                if (cost <= smallest) {
                    smallest = cost;
                    best = static_cast<int>(i);
                }
            }
            // AxisJump means that the cfx was there but each such solution turned an axis too far;
            // NoSameCfx means that no solution had it.
            if (best < 0) {
                path.push_back(failed(item, sameCfx ? AxisJump : NoSameCfx));
                break;
            }
            const auto& joints = solutions.joints[best];
            // Only the chosen solution is tested. If it is singular the path ends here, without
            // trying the next nearest one.
            if (singularAt(joints, static_cast<vtl::task::RobTargetDataItem*>(item))) {
                path.push_back(failed(item, Singular));
                break;
            }
            prevConf = solutions.confs[best];
            prevRobJoint = joints;
            path.push_back({item, nominal(joints), prevConf, Reachable});
        } else if (isJointTargetItem(item)) {
            const auto jointTarget = static_cast<vtl::task::JointTargetDataItem*>(item)->getJointTargetA();
            // A joint target is tested only for reach: neither the cfx rule nor the 180 degree
            // limit applies to it.
            if (!control.isJointTargetReachable(task->getId(), jointTarget)) {
                path.push_back(failed(item, Unreachable));
                break;
            }
            // A joint target may change the configuration; the next target
            // follows the joint target's.
            prevConf = control.getConfDataFromRobJoint(task->getId(), jointTarget.robJointA);
            prevRobJoint = jointTarget.robJointA;
            path.push_back({item, nominal(prevRobJoint), prevConf, Reachable});
        }
    }
    // Stored whether complete or cut short; isComplete tells the two apart.
    feasibleConfsMap.try_emplace(key, std::move(path));
}

}  // namespace plugin::taskdata
