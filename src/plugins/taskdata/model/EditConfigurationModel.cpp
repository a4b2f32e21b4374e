/*
 * Lists the robot configurations that reach one move's target, shows the robot in the chosen one
 * and writes the choice back. A new instruction from the navigator runs init, which copies the
 * stored configurations into the model; reload then gathers the move's data and listConfigurations
 * asks the controller for solutions and rebuilds the rows. Choosing a row changes only the model's
 * copy, and setTargetConf alone pushes the copies as commands. The move and its targets are held
 * as ids and looked up on each use, so the methods must cope with a lookup that finds nothing.
 */
#include "plugins/taskdata/model/EditConfigurationModel.h"

#include "plugins/taskdata/Lookup.h"
#include "plugins/taskdata/command/InstructionCommands.h"
#include "plugins/taskdata/model/InstructionNavigatorModel.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "controller/ControllerInterface.h"
#include "esys/CommandManager.h"
#include "layout/Manipulator.h"
#include "qmlgui/SignalAssistant.h"
#include "rob/JointTargetA.h"
#include "rob/RobTarget.h"
#include "rob/ToolData.h"
#include "rob/WObjData.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Task.h"

namespace plugin::taskdata {

namespace {

// The item must not be null and must hold a RobTarget; callers check the pointer first.
vtl::rob::ConfData confOf(const vtl::task::DataItem* item)
{
    return item->getValue<vtl::rob::RobTarget>().confData;
}

}  // namespace

void ConfigString::setValid(bool valid)
{
    if (m_valid == valid)
        return;
    m_valid = valid;
    emit validChanged();
}

void ConfigString::setValue(const QString& value)
{
    if (m_value == value)
        return;
    m_value = value;
    emit valueChanged();
}

EditConfigurationModel::EditConfigurationModel(QObject* parent)
    : QObject(parent), m_instNavModel(new InstructionNavigatorModel(this))
{
    // Connected before the pane can open, since onOpenPane only hands the move to the navigator
    // and relies on this signal to fill the list.
    connect(m_instNavModel, &InstructionNavigatorModel::instChanged, this, &EditConfigurationModel::init);
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &EditConfigurationModel::onOpenPane,
                Qt::SingleShotConnection);
}

EditConfigurationModel::~EditConfigurationModel()
{
    // The rows are created without a parent, so the model owns them and no QObject tree would
    // delete them.
    qDeleteAll(m_configList);
}

QList<QObject*> EditConfigurationModel::configList() const
{
    // Built element by element, because a list of ConfigString pointers does not convert to a list
    // of QObject pointers.
    return {m_configList.begin(), m_configList.end()};
}

void EditConfigurationModel::setCurrValueText(const QString& text)
{
    if (m_currValueText == text)
        return;
    m_currValueText = text;
    emit currValueTextChanged();
}

void EditConfigurationModel::setTurns(bool turns)
{
    if (m_turns == turns)
        return;
    m_turns = turns;
    emit turnsChanged();
}

// Takes the chosen row's configuration into the copy being edited, the target's or the circle
// point's; nothing is written to the station yet. An index without a solution, such as -1 or the
// marked extra row, leaves that copy as it was. The signal is sent even for an unchanged index.
void EditConfigurationModel::setCurrIndex(int index)
{
    m_currIndex = index;
    if (validIndex())
        editedConf() = m_configs.confs[std::size_t(index)];
    emit currIndexChanged();
}

vtl::task::MoveInst* EditConfigurationModel::instruction() const
{
    return Find<vtl::task::MoveInst>(m_instructionId);
}

vtl::task::DataItem* EditConfigurationModel::targetItem() const
{
    return Find<vtl::task::DataItem>(m_targetId);
}

vtl::task::DataItem* EditConfigurationModel::circleItem() const
{
    return Find<vtl::task::DataItem>(m_circleId);
}

int EditConfigurationModel::instType() const
{
    return ItemTypeOf(instruction());
}

void EditConfigurationModel::onOpenPane(QVariantList args)
{
    if (args.size() != 1) {
        vtl::AppLogger::inst().error("The configuration pane needs one instruction id, got " +
                                     std::to_string(args.size()) + " arguments");
        return;
    }
    auto* move = Find<vtl::task::MoveInst>(args.front().toUInt());
    if (!move) {
        vtl::AppLogger::inst().error("The configuration pane was opened for " + args.front().toString().toStdString() +
                                     ", which is no move instruction");
        return;
    }
    m_instNavModel->setInstruction(move, InstructionNavigatorModel::InstType::MoveToRobTarget);
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr("Target Configuration"));
}

uint EditConfigurationModel::getTargetItemId() const
{
    vtl::task::MoveInst* move = instruction();
    return move ? move->getTargetItemId() : 0;
}

// Gives a default ConfData when the current row is no solution, so a caller cannot tell the marked
// row from no row by this value.
vtl::rob::ConfData EditConfigurationModel::getCurrConfData() const
{
    return validIndex() ? m_configs.confs[std::size_t(m_currIndex)] : vtl::rob::ConfData();
}

// Switches the pane to another move. An id that is no usable move leaves the present listing in
// place, except 0, which empties it. Choices made for the previous move but not applied are lost,
// as both copies are read anew from the items.
void EditConfigurationModel::init(uint instId)
{
    m_turns = false;
    emit turnsChanged();
    // The same move again keeps the choices made so far. The lookup is part of the test because
    // the id may outlive its instruction.
    if (instId != 0 && m_instructionId == instId && instruction())
        return;
    auto* move = Find<vtl::task::MoveInst>(instId);
    if (!move || !move->isRobTargetInst() || !move->getTargetItem()) {
        // The move went (an undo): nothing is left to list or apply.
        if (instId == 0 && m_instructionId != 0) {
            m_instructionId = m_targetId = m_circleId = 0;
            m_configs = {};
            clearConfigList();
            m_currIndex = -1;
            m_targetNameList.clear();
            setCurrValueText({});
            emit instTypeChanged();
            emit configListChanged();
            emit currIndexChanged();
        }
        return;
    }
    m_instructionId = move->getId();
    vtl::task::DataItem* target = move->getTargetItem();
    m_targetId = target->getId();
    m_targetConf = confOf(target);
    // Only a MoveC is asked for a circle point; for other moves the id stays 0, which is what
    // isMoveC reports.
    vtl::task::DataItem* circle = move->isType(sdf::ObjectType::MoveC) ? move->getCircleItem() : nullptr;
    m_circleId = circle ? circle->getId() : 0;
    if (circle)
        m_cirTargetConf = confOf(circle);
    fillTargetNameList();
    // This signal also announces isMoveC and targetNameList, so it comes after the circle id and
    // the names are set.
    emit instTypeChanged();
    // Must be reset before reload, which picks the target to solve and the configuration to look
    // for by this flag.
    m_isEditCirTarget = false;
    reload();
}

// Fills the names only when both points exist, so the list is either empty or has two entries,
// with the end target first and the circle point second.
void EditConfigurationModel::fillTargetNameList()
{
    m_targetNameList.clear();
    const vtl::task::DataItem* target = targetItem();
    const vtl::task::DataItem* circle = circleItem();
    if (!target || !circle)
        return;
    m_targetNameList << QStringLiteral("ToTarget: ") + QString::fromStdString(target->getName())
                     << QStringLiteral("CirleTarget: ") + QString::fromStdString(circle->getName());
}

// Solves again for the point being edited, with the move's current tool and work object. An
// exception from the listing is logged here and does not reach the caller.
void EditConfigurationModel::reload()
{
    vtl::task::MoveInst* move = instruction();
    const vtl::task::DataItem* target = targetItem();
    if (!move || !target)
        return;
    const vtl::rob::ToolData tool = move->getToolData();
    vtl::task::Task* task = target->getTask();
    if (!task)
        return;
    const vtl::rob::WObjData wobj = move->getWObjData();
    // Both on the robot or both fixed: no relation between them to solve.
    if (wobj.robhold == tool.robhold) {
        vtl::broker::SignalBroker::reportEvent("10011", "", "", "");
        return;
    }
    const vtl::task::DataItem* circle = circleItem();
    const vtl::rob::RobTarget edited = m_isEditCirTarget && circle ? circle->getValue<vtl::rob::RobTarget>()
                                                                   : move->getRobTarget();
    try {
        listConfigurations(task->getId(), edited, wobj, tool);
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string("Listing the configurations failed: ") + error.what());
    }
}

void EditConfigurationModel::clearConfigList()
{
    // The pane's rows may still look at the old entries until the list's
    // change reaches them.
    for (ConfigString* entry : std::as_const(m_configList))
        entry->deleteLater();
    m_configList.clear();
}

// Fills the rows and selects the one equal to the edited copy, not to the value stored in the
// item, so a choice survives switching between target and circle point. Without a match it tries
// once more with turns included. Throws if the task has no controller.
void EditConfigurationModel::listConfigurations(unsigned taskId, const vtl::rob::RobTarget& target,
                                                const vtl::rob::WObjData& wobj, const vtl::rob::ToolData& tool)
{
    const vtl::task::Task* task = Require<vtl::task::Task>(taskId, "task");
    auto* controller = task->getController();
    if (!controller)
        throw std::logic_error("the task has no controller");
    // Fetched before the old rows are cleared: if the controller throws, the previous solutions
    // and rows stay together.
    m_configs = controller->getTargetConfigurations(taskId, target, wobj, tool, m_turns);
    clearConfigList();
    const auto count = m_configs.confs.size();
    for (std::size_t i = 0; i < count; ++i)
        m_configList.append(new ConfigString(
            true, QStringLiteral("Cfg%1 %2").arg(i + 1).arg(QString::fromStdString(m_configs.confs[i].toString()))));

    m_currIndex = -1;
    const vtl::rob::ConfData wanted = editedConf();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_configs.confs[i] == wanted) {
            // Set before the two calls below, which read the solution at the current index. The
            // list is announced before the index, so that a view has the new rows when it selects
            // one.
            m_currIndex = int(i);
            updateCurrValueText();
            setRobJoint();
            emit configListChanged();
            emit currIndexChanged();
            return;
        }
    }
    // The second pass runs with the flag already set, so the recursion ends after one step. It
    // rebuilds the rows from scratch, and the flag stays on for later listings.
    if (!m_turns) {
        m_turns = true;
        emit turnsChanged();
        listConfigurations(taskId, target, wobj, tool);
        return;
    }
    // Not a solution even with turns: listed last, marked and not applicable.
    m_configList.append(new ConfigString(
        false, QStringLiteral("Cfg%1 %2").arg(count + 1).arg(QString::fromStdString(wanted.toString()))));
    // One past the last solution: with 8 solutions the marked row reads Cfg9 and has index 8,
    // which validIndex refuses because 8 is not below 8. Preview, joint text and choice therefore
    // ignore this row.
    m_currIndex = int(count);
    vtl::broker::SignalBroker::reportEvent("10018", Require<vtl::task::MoveInst>(m_instructionId, "move")->getTargetName(),
                                           "", "");
    emit configListChanged();
    emit currIndexChanged();
}

// Moves the robot to the current solution as a preview. Does nothing for the marked row or once
// the move, target, task or controller cannot be found.
void EditConfigurationModel::setRobJoint()
{
    vtl::task::MoveInst* move = instruction();
    const vtl::task::DataItem* target = targetItem();
    if (!validIndex() || !move || !target || !target->getTask())
        return;
    auto* controller = target->getTask()->getController();
    if (!controller)
        return;
    vtl::rob::JointTargetA joints;
    joints.robJointA = m_configs.joints[std::size_t(m_currIndex)];
    // The preview keeps the move's external axes, also for the circle point.
    joints.extJoint = move->getRobTarget().extJoint;
    controller->jumpToJointTarget(target->getTask()->getId(), joints, move->getId());
}

void EditConfigurationModel::updateCurrValueText()
{
    if (!validIndex())
        return;
    // A copy, since the conversion changes the joints in place and setRobJoint needs the
    // unconverted solution.
    vtl::rob::RobJointA joints = m_configs.joints[std::size_t(m_currIndex)];
    if (m_nominalConversion)
        m_nominalConversion(joints);
    else if (const vtl::task::DataItem* target = targetItem(); target && target->getTask())
        if (vtl::layout::Manipulator* robot = target->getTask()->getManipulator())
            robot->convertToNominalJoint(joints);
    QString text;
    // Axes count from 1. Six significant digits are shown, so 12.3456789 becomes 12.3457.
    for (unsigned axis = 1; axis <= 6; ++axis)
        text += QStringLiteral("J%1 : %2\n").arg(axis).arg(QString::number(joints.getJointValue(axis), 'g', 6));
    m_currValueText = text;
    emit currValueTextChanged();
}

void EditConfigurationModel::setEditingTarget(bool isEditCirTarget)
{
    // The circle point can be edited only if it exists; for other moves the request falls back to
    // the end target.
    m_isEditCirTarget = isEditCirTarget && circleItem();
    reload();
}

// Writes both copies in one macro, the circle point's too even if only the end target was edited;
// an untouched copy still holds the value read by init.
void EditConfigurationModel::setTargetConf()
{
    if (!targetItem())
        return;
    auto* commands = vtl::CommandManager::inst();
    commands->beginMacro();
    try {
        commands->pushInternal(new SetRobTargetConfCommand(m_targetId, m_targetConf));
        if (circleItem())
            commands->pushInternal(new SetRobTargetConfCommand(m_circleId, m_cirTargetConf));
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string("Setting the configuration failed: ") + error.what());
    }
    // Reached after a caught exception as well, so that the macro begun above is closed.
    commands->endMacro();
}

}  // namespace plugin::taskdata

#include "moc_EditConfigurationModel.cpp"
