/*
 * Turns three two-way choices into a reference arm configuration, has the calculator search paths
 * for it and applies the path that is chosen. setTargets must run first: it gives the calculator
 * its task and takes the reference from the first target. calculate then fills the table with
 * complete paths and picks the one nearest the reference, while setCurrentConf picks another. Both
 * end in setCurrentConfNow, which moves the robot, reports the targets' statuses and pushes the
 * command. One number ties it all together: a path's key in the calculator's map is also the index
 * of the first target's solution.
 */
#include "plugins/taskdata/model/ConfDataConfigurationModel.h"

#include "plugins/taskdata/command/CalcTargetsConfigurationCommand.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "controller/ControllerInterface.h"
#include "esys/CommandManager.h"
#include "qmlgui/model/TTableModel.h"
#include "rob/JointTargetA.h"
#include "rob/RobTarget.h"
#include "task/DataItem.h"
#include "task/Task.h"

#include <climits>
#include <set>

namespace plugin::taskdata {

namespace {

// cfx is 4 for Base back, plus 2 for Elbow down, plus 1 for Wrist negative.
int cfxOf(bool baseFront, bool armUp, bool wristPositive)
{
    // Base back, elbow up and wrist negative give 4 + 0 + 1 = 5. setChoicesFrom reads the same
    // parts back, so the two must change together.
    return (baseFront ? 0 : 4) + (armUp ? 0 : 2) + (wristPositive ? 0 : 1);
}

struct StatusReport {
    const char* reachability;
    const char* event;  // null: nothing to report
};

// Singular and any value not listed share the default branch. Only Reachable has a null event,
// which setCurrentConfNow tests before it reports one.
StatusReport reportOf(int status)
{
    switch (status) {
    case Reachable:
        return {"Reachable", nullptr};
    case Unreachable:
        return {"Unreachable", "10002"};
    case NoSameCfx:
        return {"NoConf", "10001"};
    case AxisJump:
        return {"NoConf", "10019"};
    default:
        return {"NoConf", "10020"};
    }
}

template <typename Signal>
void storeConfFlag(ConfDataConfigurationModel* model, bool& member, bool value, Signal changed)
{
    // An unchanged value emits nothing, which lets a two-way QML binding come to rest. The member
    // is written before the signal, so a slot that reads the property sees the new value.
    if (member == value)
        return;
    member = value;
    emit(model->*changed)();
}

}  // namespace

ConfDataConfigurationModel::ConfDataConfigurationModel(QObject* parent)
    : QObject(parent), m_configTableModel(new vtl::gui::TTableModel(this))
{
    // refCfxChanged has no emitter of its own; it is relayed from the three choices. When
    // initFromFirstTarget emits all three, it therefore fires three times.
    connect(this, &ConfDataConfigurationModel::isBaseFrontChanged, this, &ConfDataConfigurationModel::refCfxChanged);
    connect(this, &ConfDataConfigurationModel::isArmUpChanged, this, &ConfDataConfigurationModel::refCfxChanged);
    connect(this, &ConfDataConfigurationModel::isWristPositiveChanged, this,
            &ConfDataConfigurationModel::refCfxChanged);
}

ConfDataConfigurationModel::~ConfDataConfigurationModel() = default;

void ConfDataConfigurationModel::setIsBaseFront(bool value)
{
    storeConfFlag(this, m_isBaseFront, value, &ConfDataConfigurationModel::isBaseFrontChanged);
}

void ConfDataConfigurationModel::setIsArmUp(bool value)
{
    storeConfFlag(this, m_isArmUp, value, &ConfDataConfigurationModel::isArmUpChanged);
}

void ConfDataConfigurationModel::setIsWristPositive(bool value)
{
    storeConfFlag(this, m_isWristPositive, value, &ConfDataConfigurationModel::isWristPositiveChanged);
}

void ConfDataConfigurationModel::setIsEditConfigurationEnabled(bool value)
{
    storeConfFlag(this, m_isEditConfigurationEnabled, value, &ConfDataConfigurationModel::isEditConfigurationEnabledChanged);
}

void ConfDataConfigurationModel::setFirstTargetConfIdx(uint value)
{
    if (m_firstTargetConfIdx == value)
        return;
    m_firstTargetConfIdx = value;
    emit firstTargetConfIdxChanged();
}

// QML calls the invokables: an error is logged, never thrown into Qt.
template <typename Work>
void ConfDataConfigurationModel::guarded(const char* what, Work work)
{
    // What the work changed before it threw stays changed; nothing is rolled back here.
    try {
        work();
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string(what) + " failed: " + error.what());
    }
}

void ConfDataConfigurationModel::setTargets(const std::vector<vtl::task::DataItem*>& targets, uint taskId, uint opId)
{
    m_targets = targets;
    m_opId = opId;
    // Must precede initFromFirstTarget, which takes the task and the controller from the
    // calculator. An unknown id throws std::invalid_argument, and as this method is not guarded,
    // that reaches the caller.
    m_calculator.setTask(taskId);
    initFromFirstTarget();
    emit calculationEnabledChanged();
}

// Returns a copy, empty when no path has the current index, for example before the first
// calculation.
TargetConfResults ConfDataConfigurationModel::currentFeasibleConfs()
{
    const auto& map = m_calculator.getFeasibleConfsMap();
    const auto it = map.find(int(m_firstTargetConfIdx));
    return it == map.end() ? TargetConfResults{} : it->second;
}

void ConfDataConfigurationModel::setChoicesFrom(int cfx)
{
    if (cfx < 0 || cfx > 7)
        return;
    // For cfx 6, which is 4 + 2, this gives base back, elbow down and wrist positive. The members
    // are written without signals, so that the caller can emit them once all three agree.
    m_isBaseFront = cfx < 4;
    m_isArmUp = (cfx & 2) == 0;
    m_isWristPositive = (cfx & 1) == 0;
}

void ConfDataConfigurationModel::initFromFirstTarget()
{
    // Without targets only editing is switched off; the choices and the reference keep their last
    // values.
    if (m_targets.empty()) {
        m_isEditConfigurationEnabled = false;
        emit isEditConfigurationEnabledChanged();
        return;
    }
    auto* controller = m_calculator.getController();
    const unsigned taskId = m_calculator.getTask()->getId();
    // The controller's configuration for the task is the starting reference. A robot target keeps
    // it, while a joint target replaces it below.
    m_refConf = controller->getConfData(taskId);
    vtl::task::DataItem* first = m_targets.front();
    if (isRobTargetItem(first)) {
        // With no solution the robot is not moved, yet the choices still open for editing.
        const auto solutions = m_calculator.getItemConfigurations(static_cast<vtl::task::RobTargetDataItem*>(first));
        if (!solutions.hasNoSolution())
            jumpToFirstTargetCandidate(solutions);
        m_isEditConfigurationEnabled = true;
    } else if (isJointTargetItem(first)) {
        auto* item = static_cast<vtl::task::JointTargetDataItem*>(first);
        const auto jointTarget = item->getJointTargetA();
        controller->jumpToJointTarget(taskId, jointTarget, item->getInstructionId());
        // A joint target fixes the arm by its own joint values, so these give the reference and
        // the choices are locked.
        m_refConf = controller->getConfDataFromRobJoint(taskId, jointTarget.robJointA);
        m_isEditConfigurationEnabled = false;
    }
    setChoicesFrom(m_refConf.cfx);
    // Emitted without a comparison, because setChoicesFrom bypassed the setters that would have
    // noticed a change.
    emit isBaseFrontChanged();
    emit isArmUpChanged();
    emit isWristPositiveChanged();
    emit isEditConfigurationEnabledChanged();
}

// Moves the robot to the solution with the reference cfx that has the smallest diff146 to the
// reference. The first target must exist and be a robot target, since the cast below does not
// check it; both callers do.
void ConfDataConfigurationModel::jumpToFirstTargetCandidate(const vtl::rob::TargetConfigurationA& solutions)
{
    int best = -1;
    int smallest = INT_MAX;
    for (std::uint64_t i = 0; i < solutions.size(); ++i) {
        if (solutions.confs[i].cfx != m_refConf.cfx)
            continue;
        const int distance = solutions.confs[i].diff146(m_refConf);
        // The strict comparison keeps the earlier solution on a tie: distances 3, 1, 1 select the
        // second.
        if (distance < smallest) {
            smallest = distance;
            best = int(i);
        }
    }
    // No solution has the reference cfx, so the robot stays where it is.
    if (best < 0)
        return;
    auto* item = static_cast<vtl::task::RobTargetDataItem*>(m_targets.front());
    vtl::rob::JointTargetA jointTarget;
    jointTarget.robJointA = solutions.joints[best];
    jointTarget.extJoint = item->getExtJoint();
    m_calculator.getController()->jumpToJointTarget(m_calculator.getTask()->getId(), jointTarget,
                                                    item->getInstructionId());
}

void ConfDataConfigurationModel::updateCfx()
{
    guarded("Configuration choice", [this] {
        // The rows belong to the previous cfx, so they go before the new one is set. The
        // calculator's own paths stay until the next calculation.
        m_configTableModel->clearData();
        emit configTableModelChanged();
        // Only cfx is replaced; the other fields of the reference keep their values.
        m_refConf.cfx = cfxOf(m_isBaseFront, m_isArmUp, m_isWristPositive);
        if (m_targets.empty() || !isRobTargetItem(m_targets.front()))
            return;
        // Null when the calculator holds no solutions for this target. The reference has changed
        // by then, but the robot does not move.
        if (const auto* solutions = m_calculator.findConfigurations(m_targets.front()->getId()))
            jumpToFirstTargetCandidate(*solutions);
    });
}

void ConfDataConfigurationModel::fillConfigTable()
{
    for (const auto& [key, results] : m_calculator.getFeasibleConfsMap()) {
        // Paths without a reachable last target get no row, although calculate can still select
        // one when no path is complete.
        if (!ConfDataCalculator::isComplete(results))
            continue;
        QList<QStandardItem*> row;
        const auto& first = results.front();
        using Table = vtl::gui::TTableModel;
        Table::createItem(row, QString::fromStdString(first.confData.toUIString()), Table::ItemType::Display);
        Table::createItem(row, QString::fromStdString(first.robJoint.toUIString(1)), Table::ItemType::Display);
        // The key is stored in the cells because skipped paths make row numbers and keys differ:
        // if keys 0 and 2 are complete and 1 is not, the second row carries key 2.
        for (auto* item : row)
            item->setData(key, Table::IDRole);
        m_configTableModel->addRow(row);
    }
}

void ConfDataConfigurationModel::calculate()
{
    guarded("Configuration calculation", [this] {
        if (m_targets.empty())
            return;
        m_configTableModel->clearData();
        m_calculator.calculate(m_refConf.cfx, m_targets);
        fillConfigTable();
        emit configTableModelChanged();

        const auto& map = m_calculator.getFeasibleConfsMap();
        // With no path at all the previous index stays, and no command is pushed.
        if (map.empty())
            return;
        std::set<int> successful;
        for (const auto& [key, results] : map) {
            if (ConfDataCalculator::isComplete(results))
                successful.insert(key);
        }
        int bestKey = 0;
        int smallest = INT_MAX;
        for (const auto& [key, results] : map) {
            // Complete paths compete among themselves when there is at least one. Otherwise every
            // path is considered, so that the statuses of the nearest one are still reported.
            if (!successful.empty() && !successful.count(key))
                continue;
            // Only the first target's configuration is compared with the reference. Keys come in
            // ascending order, so the lowest wins a tie: keys 0, 1 and 3 with distances 4, 2 and 2
            // select 1.
            const int distance = results.front().confData.diff146(m_refConf);
            if (distance < smallest) {
                smallest = distance;
                bestKey = key;
            }
        }
        setCurrentConfNow(uint(bestKey));
    });
}

void ConfDataConfigurationModel::setCurrentConf(uint confIdx)
{
    guarded("Configuration choice", [this, confIdx] { setCurrentConfNow(confIdx); });
}

void ConfDataConfigurationModel::setCurrentConfNow(uint confIdx)
{
    m_firstTargetConfIdx = confIdx;
    // Emitted even for the same index, unlike in setFirstTargetConfIdx, because a new calculation
    // can put another path under it.
    emit firstTargetConfIdxChanged();
    if (m_targets.empty())
        return;

    auto* controller = m_calculator.getController();
    const unsigned taskId = m_calculator.getTask()->getId();
    vtl::task::DataItem* first = m_targets.front();
    if (isRobTargetItem(first)) {
        const auto* solutions = m_calculator.findConfigurations(first->getId());
        // An index past the last solution moves nothing, but the reporting below still runs.
        if (solutions && confIdx < solutions->size()) {
            auto* item = static_cast<vtl::task::RobTargetDataItem*>(first);
            vtl::rob::JointTargetA jointTarget;
            jointTarget.robJointA = solutions->joints[confIdx];
            jointTarget.extJoint = item->getExtJoint();
            controller->jumpToJointTarget(taskId, jointTarget, item->getInstructionId());
        }
    } else if (isJointTargetItem(first)) {
        auto* item = static_cast<vtl::task::JointTargetDataItem*>(first);
        controller->jumpToJointTarget(taskId, item->getJointTargetA(), item->getInstructionId());
    }

    const auto& map = m_calculator.getFeasibleConfsMap();
    const auto it = map.find(int(confIdx));
    // A copy, so the list stays the same even if the map changes while the signals below are
    // handled.
    const TargetConfResults results = it == map.end() ? TargetConfResults{} : it->second;
    bool anyReachable = false;
    for (const auto& entry : results) {
        const auto report = reportOf(entry.status);
        vtl::broker::SignalBroker::reachabilityChanged(entry.target->getId(), report.reachability);
        if (report.event)
            vtl::broker::SignalBroker::reportEvent(report.event, entry.target->getName(), "", "");
        anyReachable = anyReachable || entry.status == Reachable;
    }
    // Sent before the command is pushed, and also when the index has no path.
    vtl::broker::SignalBroker::configurationCalculated();
    // One reachable target is enough to push the command, and it receives the whole list,
    // unreachable entries included. With none there is no undo step.
    if (anyReachable)
        vtl::CommandManager::inst()->pushInternal(new CalcTargetsConfigurationCommand(results, m_opId));
}

}  // namespace plugin::taskdata

#include "moc_ConfDataConfigurationModel.cpp"
