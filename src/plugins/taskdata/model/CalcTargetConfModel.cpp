/*
 * Drives the calculation of robot configurations for one operation and shows the outcome. Opening
 * the pane leads to init, which collects the targets and hands them to the sub-models; calculate
 * then lets track and positioner set external axes before the configurations are solved. The
 * configurationCalculated signal refreshes the tree and the selected target's texts. Opening,
 * calculating and showing results run inside a guard that logs exceptions instead of letting them
 * out.
 */
#include "plugins/taskdata/model/CalcTargetConfModel.h"

#include "plugins/taskdata/Lookup.h"
#include "plugins/taskdata/model/ConfDataConfigurationModel.h"
#include "plugins/taskdata/model/ExternalAxesUndo.h"
#include "plugins/taskdata/model/OperationTreeModel.h"
#include "plugins/taskdata/model/PositionerConfigurationModel.h"
#include "plugins/taskdata/model/TrackConfigurationModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "esys/CommandManager.h"
#include "sdformat/Element.h"
#include "qmlgui/SignalAssistant.h"
#include "rob/ExtJoint.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"

namespace plugin::taskdata {

namespace {

// Placeholders with the same lines as the real results, so the text keeps its layout when values
// arrive.
const QString kNoConf = QStringLiteral("cf1: --\ncf4: --\ncf6: --\ncfx: --");
const QString kNoJoints = QStringLiteral("J1: --\nJ2: --\nJ3: --\nJ4: --\nJ5: --\nJ6: --");

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

// Compares exactly and in order, with no tolerance: an axis going from 100.0 to 100.001 counts as
// changed.
bool sameAxes(const ExternalAxes& a, const ExternalAxes& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (unsigned axis = 1; axis <= 6; ++axis) {
            if (a[i].first != b[i].first || a[i].second[axis] != b[i].second[axis])
                return false;
        }
    }
    return true;
}

// Keeps standard exceptions from leaving slots and invokable methods, where Qt does not handle
// them. The text in what opens the log line.
template <typename Work>
void guardedConfCalculation(const char* what, Work work)
{
    try {
        work();
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string(what) + " failed: " + error.what());
    }
}

}  // namespace

CalcTargetConfModel::CalcTargetConfModel(QObject* parent)
    : QObject(parent),
      m_opTreeModel(new OperationTreeModel(this)),
      m_confDataConfigurationModel(new ConfDataConfigurationModel(this)),
      m_trackConfig(new TrackConfigurationModel(this)),
      m_positionerConfig(new PositionerConfigurationModel(this))
{
    // Results belong to the reference cfx they were calculated for, so a new choice clears them.
    connect(m_confDataConfigurationModel, &ConfDataConfigurationModel::refCfxChanged, this,
            &CalcTargetConfModel::resetResults);
    // The connection ends after its first signal, so a pane opened later does not initialise this
    // model again.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &CalcTargetConfModel::onOpenPane,
                Qt::SingleShotConnection);
    connect(m_opTreeModel, &OperationTreeModel::selectedTargetChanged, this,
            &CalcTargetConfModel::setCurrValueByTargetId);
    connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::configurationCalculated,
            this, &CalcTargetConfModel::onConfigurationCalculated);
}

CalcTargetConfModel::~CalcTargetConfModel() = default;

void CalcTargetConfModel::setJointValueText(const QString& value)
{
    if (m_jointValueText == value)
        return;
    m_jointValueText = value;
    emit jointValueTextChanged();
}

void CalcTargetConfModel::setConfDataText(const QString& value)
{
    if (m_confDataText == value)
        return;
    m_confDataText = value;
    emit confDataTextChanged();
}

void CalcTargetConfModel::onOpenPane(QVariantList args)
{
    // The pane is always opened with [operation id]; anything else is
    // logged and leaves the pane empty.
    if (args.size() != 1) {
        vtl::AppLogger::inst().error("The target configuration pane needs one operation id, got "
                                     + std::to_string(args.size()) + " arguments");
        return;
    }
    init(args.front().toUInt());
}

std::vector<vtl::task::DataItem*> CalcTargetConfModel::collectTargets(vtl::task::Operation* operation)
{
    std::vector<vtl::task::DataItem*> targets;
    std::vector<vtl::task::Path*> paths;
    operation->collectPaths(paths);
    for (vtl::task::Path* path : paths) {
        for (vtl::task::Instruction* instruction : path->getInstructions()) {
            auto* move = dynamic_cast<vtl::task::MoveInst*>(instruction);
            if (!move)
                continue;
            if (instruction->isRobTargetInst()) {
                // The circle point goes first because the robot passes it first: a MoveL to p10
                // and a MoveC through p20 to p30 give p10, p20, p30. Items that are not set are
                // left out.
                if (instruction->isType(sdf::ObjectType::MoveC) && move->getCircleItem())
                    targets.push_back(move->getCircleItem());
                if (move->getTargetItem())
                    targets.push_back(move->getTargetItem());
            } else if (instruction->isJointTargetInst() && move->getTargetItem()) {
                targets.push_back(move->getTargetItem());
            }
        }
    }
    return targets;
}

void CalcTargetConfModel::init(uint opId)
{
    guardedConfCalculation("Opening the target configurations", [&] {
        auto* operation = Require<vtl::task::Operation>(opId, "operation");
        const unsigned taskId = operation->taskId();
        // Collected first, since the configuration model and the work object lookup below both
        // take this list.
        m_targets = collectTargets(operation);
        m_opTreeModel->setRootOperation(operation);
        m_confDataConfigurationModel->setTargets(m_targets, taskId, opId);
        m_trackConfig->init(taskId);
        m_positionerConfig->init(taskId, workObjectOf(operation, m_targets));
    });
}

unsigned CalcTargetConfModel::workObjectOf(vtl::task::Operation* operation,
                                           const std::vector<vtl::task::DataItem*>& targets)
{
    if (const auto pathGen = operation->getElement() ? operation->getElement()->get("path_gen") : nullptr)
        return pathGen->asUInt("workobject");
    if (targets.empty())
        return 0;
    // A target's move is its visual parent.
    const unsigned moveId = targets.front()->getVisParentId();
    // The parent id is checked for its type first; a parent that is no move gives 0, the same as
    // no targets.
    return sdf::SdfManager::ExistsAs<vtl::task::MoveInst>(moveId)
               ? sdf::SdfManager::Get<vtl::task::MoveInst>(moveId)->getWObjItemId()
               : 0;
}

void CalcTargetConfModel::calculate()
{
    guardedConfCalculation("Calculating the target configurations", [&] {
        // Cleared before any work, so a calculation that fails leaves placeholders and not the
        // previous results.
        resetResults();
        // Track and positioner write the targets' axes directly; when they
        // changed any, the calculation and those changes are one undo step.
        const ExternalAxes before = CaptureExternalAxes(m_targets);
        m_trackConfig->calculateTrack(m_targets);
        m_positionerConfig->calculatePositioner(m_targets);
        // No axis moved, so the calculation needs no macro around it.
        if (sameAxes(before, CaptureExternalAxes(m_targets))) {
            m_confDataConfigurationModel->calculate();
            return;
        }
        auto* commands = vtl::CommandManager::inst();
        commands->beginMacro();
        try {
            m_confDataConfigurationModel->calculate();
            // Uses the values captured before track and positioner ran, so that undo can return to
            // them.
            PushExternalAxesChanges(before);
        } catch (...) {
            // The macro must be closed on failure too, or later commands would land inside it. The
            // rethrown exception is logged by the guard.
            commands->endMacro();
            throw;
        }
        commands->endMacro();
    });
}

void CalcTargetConfModel::resetResults()
{
    m_opTreeModel->resetStatuses();
    resetTexts();
}

void CalcTargetConfModel::resetTexts()
{
    m_targetName = tr("No Target Selected");
    m_confDataText = kNoConf;
    m_jointValueText = kNoJoints;
    emit targetNameChanged();
    emit confDataTextChanged();
    emit jointValueTextChanged();
}

void CalcTargetConfModel::onConfigurationCalculated()
{
    guardedConfCalculation("Showing the configuration results", [&] {
        m_opTreeModel->refreshStatuses();
        // The selected id outlives resetTexts, so the target chosen before a calculation gets its
        // new values without another click.
        if (m_currentTargetId != 0)
            setCurrValueByTargetId(m_currentTargetId);
    });
}

// Starts from the placeholders, so each early exit and each target without a reachable result
// shows no values of the target selected before.
void CalcTargetConfModel::setCurrValueByTargetId(uint targetId)
{
    resetTexts();
    if (!sdf::SdfManager::Exists(targetId))
        return;
    auto* object = sdf::SdfManager::Get<sdf::SdfObject>(targetId);
    if (!object || !object->asType(sdf::ObjectType::DataItem))
        return;
    // Stored only for an existing data item; an unknown id leaves the earlier selection in place.
    m_currentTargetId = targetId;
    for (const auto& entry : m_confDataConfigurationModel->currentFeasibleConfs()) {
        if (!entry.target || entry.target->getId() != targetId)
            continue;
        // Leaves the loop, not the method: a target that failed keeps the placeholders but still
        // gets its name below.
        if (entry.status != Reachable)
            break;
        const auto& j = entry.robJoint;
        QString joints = QStringLiteral("J1: %1\nJ2: %2\nJ3: %3\nJ4: %4\nJ5: %5\nJ6: %6")
                             .arg(twoDecimals(j.j1), twoDecimals(j.j2), twoDecimals(j.j3), twoDecimals(j.j4), twoDecimals(j.j5), twoDecimals(j.j6));
        // The result entry supplies only the robot joints; the external axes are read from the
        // target item itself.
        vtl::rob::ExtJoint axes;
        if (isRobTargetItem(entry.target))
            axes = static_cast<vtl::task::RobTargetDataItem*>(entry.target)->getExtJoint();
        else if (isJointTargetItem(entry.target))
            axes = static_cast<vtl::task::JointTargetDataItem*>(entry.target)->getExtJoint();
        for (unsigned i = 1; i <= 6; ++i) {
            // Axes not in use get no line. With only axis 1 valid at 1200, the text gains the
            // single line "E1: 1200.00".
            if (axes.isValid(i))
                joints += QStringLiteral("\nE%1: %2").arg(i).arg(twoDecimals(axes[i]));
        }
        m_jointValueText = joints;
        const auto& c = entry.confData;
        m_confDataText = QStringLiteral("cf1: %1\ncf4: %2\ncf6: %3\ncfx: %4").arg(c.cf1).arg(c.cf4).arg(c.cf6).arg(c.cfx);
        emit jointValueTextChanged();
        emit confDataTextChanged();
        break;
    }
    m_targetName = QString::fromStdString(object->getName());
    emit targetNameChanged();
}

}  // namespace plugin::taskdata

#include "moc_CalcTargetConfModel.cpp"
