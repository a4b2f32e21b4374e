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
    connect(m_instNavModel, &InstructionNavigatorModel::instChanged, this, &EditConfigurationModel::init);
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &EditConfigurationModel::onOpenPane,
                Qt::SingleShotConnection);
}

EditConfigurationModel::~EditConfigurationModel()
{
    qDeleteAll(m_configList);
}

QList<QObject*> EditConfigurationModel::configList() const
{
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

void EditConfigurationModel::setCurrIndex(int index)
{
    m_currIndex = index;
    if (validIndex())
        editedConf() = m_configs.confs[std::size_t(index)];
    emit currIndexChanged();
}

int EditConfigurationModel::instType() const
{
    return ItemTypeOf(m_instruction);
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
    return m_instruction ? m_instruction->getTargetItemId() : 0;
}

vtl::rob::ConfData EditConfigurationModel::getCurrConfData() const
{
    return validIndex() ? m_configs.confs[std::size_t(m_currIndex)] : vtl::rob::ConfData();
}

void EditConfigurationModel::init(uint instId)
{
    m_turns = false;
    emit turnsChanged();
    if (m_instruction && m_instruction->getId() == instId)
        return;
    auto* move = Find<vtl::task::MoveInst>(instId);
    if (!move || !move->isRobTargetInst() || !move->getTargetItem())
        return;
    m_instruction = move;
    m_targetItem = move->getTargetItem();
    m_targetConf = confOf(m_targetItem);
    m_circleItem = move->isType(sdf::ObjectType::MoveC) ? move->getCircleItem() : nullptr;
    if (m_circleItem)
        m_cirTargetConf = confOf(m_circleItem);
    fillTargetNameList();
    emit instTypeChanged();
    m_isEditCirTarget = false;
    reload();
}

void EditConfigurationModel::fillTargetNameList()
{
    m_targetNameList.clear();
    if (!m_circleItem)
        return;
    m_targetNameList << QStringLiteral("ToTarget: ") + QString::fromStdString(m_targetItem->getName())
                     << QStringLiteral("CirleTarget: ") + QString::fromStdString(m_circleItem->getName());
}

void EditConfigurationModel::reload()
{
    if (!m_instruction || !m_targetItem)
        return;
    const vtl::rob::ToolData tool = m_instruction->getToolData();
    vtl::task::Task* task = m_targetItem->getTask();
    if (!task)
        return;
    m_robot = task->getManipulator();
    const vtl::rob::WObjData wobj = m_instruction->getWObjData();
    // Both on the robot or both fixed: no relation between them to solve.
    if (wobj.robhold == tool.robhold) {
        vtl::broker::SignalBroker::reportEvent("10011", "", "", "");
        return;
    }
    const vtl::rob::RobTarget target = m_isEditCirTarget && m_circleItem
                                           ? m_circleItem->getValue<vtl::rob::RobTarget>()
                                           : m_instruction->getRobTarget();
    try {
        listConfigurations(task->getId(), target, wobj, tool);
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

void EditConfigurationModel::listConfigurations(unsigned taskId, const vtl::rob::RobTarget& target,
                                                const vtl::rob::WObjData& wobj, const vtl::rob::ToolData& tool)
{
    auto* controller = m_targetItem->getTask()->getController();
    if (!controller)
        throw std::logic_error("the task has no controller");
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
            m_currIndex = int(i);
            updateCurrValueText();
            setRobJoint();
            emit configListChanged();
            emit currIndexChanged();
            return;
        }
    }
    if (!m_turns) {
        m_turns = true;
        emit turnsChanged();
        listConfigurations(taskId, target, wobj, tool);
        return;
    }
    // Not a solution even with turns: listed last, marked and not applicable.
    m_configList.append(new ConfigString(
        false, QStringLiteral("Cfg%1 %2").arg(count + 1).arg(QString::fromStdString(wanted.toString()))));
    m_currIndex = int(count);
    vtl::broker::SignalBroker::reportEvent("10018", m_instruction->getTargetName(), "", "");
    emit configListChanged();
    emit currIndexChanged();
}

void EditConfigurationModel::setRobJoint()
{
    if (!validIndex() || !m_targetItem || !m_targetItem->getTask())
        return;
    auto* controller = m_targetItem->getTask()->getController();
    if (!controller)
        return;
    vtl::rob::JointTargetA joints;
    joints.robJointA = m_configs.joints[std::size_t(m_currIndex)];
    // The preview keeps the move's external axes, also for the circle point.
    joints.extJoint = m_instruction->getRobTarget().extJoint;
    controller->jumpToJointTarget(m_targetItem->getTask()->getId(), joints, m_instruction->getId());
}

void EditConfigurationModel::updateCurrValueText()
{
    if (!validIndex())
        return;
    vtl::rob::RobJointA joints = m_configs.joints[std::size_t(m_currIndex)];
    if (m_nominalConversion)
        m_nominalConversion(joints);
    else if (m_robot)
        m_robot->convertToNominalJoint(joints);
    QString text;
    for (unsigned axis = 1; axis <= 6; ++axis)
        text += QStringLiteral("J%1 : %2\n").arg(axis).arg(QString::number(joints.getJointValue(axis), 'g', 6));
    m_currValueText = text;
    emit currValueTextChanged();
}

void EditConfigurationModel::setEditingTarget(bool isEditCirTarget)
{
    m_isEditCirTarget = isEditCirTarget && m_circleItem;
    reload();
}

void EditConfigurationModel::setTargetConf()
{
    if (!m_targetItem)
        return;
    auto* commands = vtl::CommandManager::inst();
    commands->beginMacro();
    try {
        commands->pushInternal(new SetRobTargetConfCommand(m_targetItem->getId(), m_targetConf));
        if (m_circleItem)
            commands->pushInternal(new SetRobTargetConfCommand(m_circleItem->getId(), m_cirTargetConf));
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string("Setting the configuration failed: ") + error.what());
    }
    commands->endMacro();
}

}  // namespace plugin::taskdata
