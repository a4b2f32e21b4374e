/*
 * Loads the external axes of a move's target and circle point into two editors and writes the
 * edited values back through undoable commands. Opening the pane hands the move to the navigator,
 * and its instChanged signal leads through setInstruction to load; stepping to another move takes
 * the same way. Between load and setExtJoint the model keeps ids and the values it read, not item
 * pointers, and looks the ids up again.
 */
#include "plugins/taskdata/model/ModifyExtJointModel.h"

#include "plugins/taskdata/Lookup.h"
#include "plugins/taskdata/command/TargetCommands.h"
#include "plugins/taskdata/model/InstructionNavigatorModel.h"
#include "plugins/taskdata/model/RobExtJointEditorModel.h"

#include "common/AppLogger.h"
#include "esys/CommandManager.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/IdNameModel.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Path.h"

#include <cassert>

namespace plugin::taskdata {

namespace {

// A null item or one of another kind yields default axes.
vtl::rob::ExtJoint axesOf(const vtl::task::DataItem* item)
{
    if (auto* target = dynamic_cast<const vtl::task::RobTargetDataItem*>(item))
        return target->getExtJoint();
    if (auto* joints = dynamic_cast<const vtl::task::JointTargetDataItem*>(item))
        return joints->getExtJoint();
    return {};
}

vtl::rob::ExtJoint axesFrom(const QList<double>& values)
{
    vtl::rob::ExtJoint axes;
    // Joints are numbered from 1, list entries from 0. Values beyond the sixth are ignored, and a
    // short list leaves the remaining joints at their defaults.
    for (unsigned k = 1; k <= 6 && int(k) <= values.size(); ++k)
        axes.setJointValue(k, values[int(k) - 1]);
    return axes;
}

}  // namespace

ModifyExtJointModel::ModifyExtJointModel(QObject* parent)
    : QObject(parent),
      m_instType(ItemTypeOf(nullptr)),
      m_extEditor(new RobExtJointEditorModel(this)),
      m_cirEditor(new RobExtJointEditorModel(this)),
      m_instNavModel(new InstructionNavigatorModel(this))
{
    // This connection is the one way into load, so it must exist before initData hands over a
    // move.
    connect(m_instNavModel, &InstructionNavigatorModel::instChanged, this, &ModifyExtJointModel::setInstruction);
    // The single-shot connection ends after the first paneOpened, so panes opened later do not
    // reload this model.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &ModifyExtJointModel::onOpenPane,
                Qt::SingleShotConnection);
}

ModifyExtJointModel::~ModifyExtJointModel()
{
    // The entries are created without a parent, so the model deletes them here and before every
    // refill.
    qDeleteAll(m_targets);
}

QQmlListProperty<vtl::gui::IdNameModel> ModifyExtJointModel::targets()
{
    return QQmlListProperty<vtl::gui::IdNameModel>(this, &m_targets);
}

void ModifyExtJointModel::onOpenPane(QVariantList args)
{
    assert(args.size() == 1);
    // The assert vanishes in release builds; this check remains.
    if (args.size() != 1)
        return;
    initData(args.front().toUInt());
    auto* move = Find<vtl::task::MoveInst>(args.front().toUInt());
    if (auto* assistant = vtl::gui::SignalAssistant::Get(); assistant && move)
        emit assistant->setActionDialogTitle(tr("Modify External Axes - ") +
                                             QString::fromStdString(move->getDisplayString()));
}

void ModifyExtJointModel::initData(uint instId)
{
    if (auto* move = Find<vtl::task::MoveInst>(instId))
        m_instNavModel->setInstruction(move, InstructionNavigatorModel::InstType::MoveInst);
}

void ModifyExtJointModel::setInstruction(uint instId)
{
    // A repeated announcement must not reload, as that would set up the editors anew over values
    // still being edited.
    if (instId == m_instId)
        return;
    m_instId = instId;
    // Runs as a slot, and Qt does not support exceptions passing through signal delivery.
    try {
        load();
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string("Loading the external axes failed: ") + error.what());
    }
}

bool ModifyExtJointModel::hasTarget() const
{
    // The id may outlast its item, so it is looked up on every call.
    return m_targetId != 0 && Find<vtl::task::DataItem>(m_targetId) != nullptr;
}

void ModifyExtJointModel::load()
{
    auto* move = Find<vtl::task::MoveInst>(m_instId);
    if (!move || !move->getTargetItem()) {
        // Signals go out only if something was shown before, so repeated empty loads stay quiet.
        // The instruction type keeps its last value.
        if (m_targetId != 0 || m_circleId != 0) {
            m_targetId = m_circleId = 0;
            qDeleteAll(m_targets);
            m_targets.clear();
            emit instTypeChanged();
            emit targetsChanged();
        }
        return;
    }
    m_instType = ItemTypeOf(move);
    const vtl::task::Path* path = move->getPath();
    // The task of the path comes first; a move without a path answers for itself.
    const unsigned taskId = path ? path->getTaskId() : move->getTaskId();
    vtl::task::DataItem* target = move->getTargetItem();
    m_targetId = target->getId();
    m_targetValue = axesOf(target);
    m_extEditor->setupAxes(taskId, m_targetId, true);

    vtl::task::DataItem* circle = move->isType(sdf::ObjectType::MoveC) ? move->getCircleItem() : nullptr;
    // Id 0 tells isMoveC and setExtJoint that there is no circle point, so the circle value left
    // from an earlier move goes unused.
    m_circleId = circle ? circle->getId() : 0;
    if (circle) {
        m_circleValue = axesOf(circle);
        m_cirEditor->setupAxes(taskId, m_circleId, true);
    }

    qDeleteAll(m_targets);
    m_targets.clear();
    // The list stays empty for moves without a circle point.
    if (circle) {
        m_targets.append(new vtl::gui::IdNameModel(m_targetId, "ToTarget: " + target->getName()));
        m_targets.append(new vtl::gui::IdNameModel(m_circleId, "CirleTarget: " + circle->getName()));
    }
    // Signalled last, when ids, values and list belong to the same move.
    emit instTypeChanged();
    emit targetsChanged();
}

void ModifyExtJointModel::setExtJoint()
{
    if (!hasTarget())
        return;
    auto* commands = vtl::CommandManager::inst();
    // The macro joins both commands into one undo step.
    commands->beginMacro();
    try {
        commands->pushInternal(new ModifyExtJointCommand(m_targetId, m_targetValue, axesFrom(m_extEditor->extJoint())));
        if (m_circleId != 0)
            commands->pushInternal(
                new ModifyExtJointCommand(m_circleId, m_circleValue, axesFrom(m_cirEditor->extJoint())));
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string("Setting the external axes failed: ") + error.what());
    }
    // Stands behind the catch so that the macro is closed even when a push throws.
    commands->endMacro();
}

}  // namespace plugin::taskdata

#include "moc_ModifyExtJointModel.cpp"
