#include "plugins/taskdata/model/TeachInstructionModel.h"

#include "plugins/taskdata/Lookup.h"
#include "plugins/taskdata/command/InstructionCommands.h"
#include "plugins/taskdata/command/ModifyInstsTypeCommand.h"
#include "plugins/taskdata/command/TargetCommands.h"
#include "plugins/taskdata/command/TeachInstructionCommand.h"
#include "plugins/taskdata/model/InstructionNavigatorModel.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "controller/ControllerInterface.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/Attachment.h"
#include "layout/AttachmentManager.h"
#include "layout/Manipulator.h"
#include "layout/Wrist.h"
#include "physics/World.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"

#include <stdexcept>

namespace plugin::taskdata {

namespace {

using Type = sdf::ObjectType;

uint firstNamed(const vtl::task::Task& task, Type kind, const std::string& name)
{
    for (const vtl::task::DataItem* item : task.getDataItems()) {
        if (item && item->getType() == kind && item->getName() == name)
            return item->getId();
    }
    return 0;
}

}  // namespace

// QML and the broker call in here: an error is logged and shown in the pane,
// never thrown into Qt's event loop.
template <typename Work>
void TeachInstructionModel::guarded(const char* what, Work work)
{
    try {
        work();
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string(what) + " failed: " + error.what());
        setErrorText(QString::fromStdString(error.what()));
    }
}

TeachInstructionModel::TeachInstructionModel(QObject* parent)
    : QObject(parent),
      m_instNav(new InstructionNavigatorModel(this)),
      m_state(new TeachStateManager(this)),
      m_ui(new TeachUIManager(this)),
      m_handle(new TeachHandleAssistant(this)),
      m_motion(new TeachMotionAssistant(this)),
      m_ghost(new TeachCopiedVisualAssistant(this))
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &TeachInstructionModel::onOpenPane,
                Qt::SingleShotConnection);
    connect(m_instNav, &InstructionNavigatorModel::instChanged, this, &TeachInstructionModel::onInstructionChanged);
    // The broker's jog answers come from the motion thread, queued.
    static const int poseType = [] {
        qRegisterMetaType<vtl::rob::Pose>("vtl::rob::Pose");
        return qRegisterMetaType<vtl::rob::Pose>("rob::Pose");
    }();
    Q_UNUSED(poseType);
    using B = vtl::broker::SignalBrokerPrivate;
    auto* broker = B::inst();
    connect(broker, &B::jogLinearSucceeded, this, &TeachInstructionModel::onJogLinearSucceeded);
    connect(broker, &B::jogLinearFailed, this, &TeachInstructionModel::onJogLinearFailed);
    connect(broker, &B::jumpToTargetSucceeded, this, &TeachInstructionModel::onJumpToTargetSucceeded);
    connect(broker, &B::jumpToTargetFailed, this, &TeachInstructionModel::onJumpToTargetFailed);

    connect(m_state, &TeachStateManager::isPathEmptyChanged, this, &TeachInstructionModel::isPathEmptyChanged);
    connect(m_state, &TeachStateManager::robholdStatusChanged, this, &TeachInstructionModel::robholdStatusChanged);
    connect(m_state, &TeachStateManager::instructionTypeChanged, this,
            &TeachInstructionModel::instructionTypeChanged);
    connect(m_ui, &TeachUIManager::isStepEditingChanged, this, &TeachInstructionModel::isStepEditingChanged);
    connect(m_ui, &TeachUIManager::transformEnabledChanged, this, &TeachInstructionModel::transformEnabledChanged);
    connect(m_ui, &TeachUIManager::teachEnabledChanged, this, &TeachInstructionModel::teachEnabledChanged);
    connect(m_ui, &TeachUIManager::teachAtLastEnabledChanged, this,
            &TeachInstructionModel::teachAtLastEnabledChanged);
    connect(m_ui, &TeachUIManager::switchHandleEnabledChanged, this,
            &TeachInstructionModel::switchHandleEnabledChanged);
    connect(m_ui, &TeachUIManager::modifyInstructionEnabledChanged, this,
            &TeachInstructionModel::modifyInstructionEnabledChanged);
    connect(m_motion, &TeachMotionAssistant::translationStepChanged, this,
            &TeachInstructionModel::translationStepChanged);
    connect(m_motion, &TeachMotionAssistant::rotationStepChanged, this, &TeachInstructionModel::rotationStepChanged);
    connect(m_motion, &TeachMotionAssistant::translationValueChanged, this,
            &TeachInstructionModel::translationValueChanged);
    connect(m_motion, &TeachMotionAssistant::rotationValueChanged, this,
            &TeachInstructionModel::rotationValueChanged);
}

TeachInstructionModel::~TeachInstructionModel()
{
    m_handle->detachFromScene();
    m_ghost->remove();
}

// ---- properties ----

void TeachInstructionModel::setTargetId(uint id)
{
    if (m_targetId == id)
        return;
    m_targetId = id;
    emit targetIdChanged();
}

void TeachInstructionModel::setTaskId(uint id)
{
    if (m_taskId == id)
        return;
    m_taskId = id;
    emit taskIdChanged();
}

void TeachInstructionModel::setMechanismId(uint id)
{
    if (m_mechanismId == id)
        return;
    m_mechanismId = id;
    emit mechanismIdChanged();
}

void TeachInstructionModel::setAxis(int axis)
{
    if (axis < int(AxisKind::X) || axis > int(AxisKind::RZ) || axis == int(m_motion->axis()))
        return;
    m_motion->setAxis(AxisKind(axis));
    emit axisChanged();
    m_motion->resetValues();
}

void TeachInstructionModel::setTranslationValue(double value)
{
    m_motion->setTranslationValue(value);
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        assistant->stopEditingPrompt();
}

void TeachInstructionModel::setRotationValue(double value)
{
    m_motion->setRotationValue(value);
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        assistant->stopEditingPrompt();
}

void TeachInstructionModel::setInstructionType(const QVariant& type)
{
    m_state->setInstructionType(QVariant::fromValue(type.toInt()));
    updateTeachEnabled();
}

void TeachInstructionModel::setTooldataId(uint id)
{
    if (m_tooldataId == id)
        return;
    m_tooldataId = id;
    emit tooldataIdChanged();
    guarded("changing the tool", [this] { onFramesChanged(); });
}

void TeachInstructionModel::setWobjId(uint id)
{
    if (m_wobjId == id)
        return;
    m_wobjId = id;
    emit wobjIdChanged();
    guarded("changing the work object", [this] { onFramesChanged(); });
}

void TeachInstructionModel::setSpeedId(uint id)
{
    if (m_speedId == id)
        return;
    m_speedId = id;
    emit speedIdChanged();
}

void TeachInstructionModel::setZoneId(uint id)
{
    if (m_zoneId == id)
        return;
    m_zoneId = id;
    emit zoneIdChanged();
}

void TeachInstructionModel::setErrorText(const QString& text)
{
    if (m_errorText == text)
        return;
    m_errorText = text;
    emit errorTextChanged();
}

// ---- opening and the current instruction ----

void TeachInstructionModel::onOpenPane(const QVariantList& args)
{
    guarded("opening the teach pane", [&] {
        if (args.size() != 1)
            throw std::invalid_argument("the teach pane opens on exactly one operation or instruction");
        bool isId = false;
        const uint id = args.front().toUInt(&isId);
        if (!isId)
            throw std::invalid_argument("the teach pane opens on an operation or instruction id");
        initCurrentInstruction(id);
        updateMechanism();
        m_handle->attachToScene();
        setErrorText({});
        m_instNav->setInstruction(m_current, InstructionNavigatorModel::InstType::MoveInst);
    });
}

void TeachInstructionModel::initCurrentInstruction(uint id)
{
    vtl::task::Path* path = nullptr;
    vtl::task::Instruction* current = nullptr;
    if (auto* operation = Find<vtl::task::PathOperation>(id)) {
        path = operation->getPath();
        if (!path)
            throw std::invalid_argument(tr("The operation has no path to teach into.").toStdString());
        const auto last = path->getLastMoveInstruction();
        current = last ? *last : nullptr;
    } else if (auto* instruction = Find<vtl::task::Instruction>(id)) {
        current = instruction;
        path = instruction->getPath();
    }
    if (!path)
        throw std::invalid_argument(tr("Instructions are taught into a path operation or at an instruction.")
                                        .toStdString());
    vtl::task::Task* task = path->getTask();
    if (!task)
        throw std::invalid_argument("the path belongs to no task");
    m_path = path;
    m_current = current;
    m_task = task;
    setTaskId(task->getId());
}

void TeachInstructionModel::updateMechanism()
{
    m_manipulator = m_task->getManipulator();
    m_controller = m_task->getController();
    if (!m_controller)
        throw std::invalid_argument("the task " + m_task->getName() + " has no controller");
    setMechanismId(m_task->getManipulatorId());
    readControllerFrame();
}

vtl::task::MoveInst* TeachInstructionModel::currentMove() const
{
    return dynamic_cast<vtl::task::MoveInst*>(m_current);
}

void TeachInstructionModel::onInstructionChanged(uint id)
{
    guarded("showing the instruction", [&] {
        m_state->setPathEmpty(id == 0);
        if (id == 0) {
            m_current = nullptr;
            applyDefaultData();
        } else {
            m_current = Require<vtl::task::Instruction>(id, "instruction");
            if (auto* move = currentMove()) {
                setTargetId(move->getTargetItemId());
                jumpToInstructionTarget();
                loadInstructionData();
            } else {
                applyDefaultData();
            }
        }
        m_state->updateRobholdStatus(m_tooldataId, m_wobjId);
        updateUiStates();
        syncHandlePose();
        m_motion->resetValues();
    });
}

void TeachInstructionModel::applyDefaultData()
{
    if (!m_task)
        return;
    auto take = [this](Type kind, const std::string& name, void (TeachInstructionModel::*set)(uint)) {
        if (const uint id = firstNamed(*m_task, kind, name))
            (this->*set)(id);
    };
    take(Type::SpeedDataItem, "v100", &TeachInstructionModel::setSpeedId);
    take(Type::ToolDataItem, "tool0", &TeachInstructionModel::setTooldataId);
    take(Type::WObjDataItem, "wobj0", &TeachInstructionModel::setWobjId);
    take(Type::ZoneDataItem, vtl::task::Task::GetZoneUsePercent() ? "CNT10" : "z10",
         &TeachInstructionModel::setZoneId);
}

void TeachInstructionModel::loadInstructionData()
{
    auto* move = currentMove();
    m_state->setInstructionType(QVariant::fromValue(int(move->getType())));
    setSpeedId(move->getSpeedItemId());
    setZoneId(move->getZoneItemId());
    setTooldataId(move->getToolItemId());
    setWobjId(move->getWObjItemId());
}

void TeachInstructionModel::jumpToInstructionTarget()
{
    auto* move = currentMove();
    if (!m_controller || !move)
        return;
    if (move->isJointTargetInst()) {
        auto* joints = Require<vtl::task::JointTargetDataItem>(m_targetId, "joint target");
        beginMotion();
        m_controller->jumpToJointTarget(m_taskId, joints->getJointTargetA(), move->getId());
    } else {
        beginMotion();
        m_controller->jumpToTarget(m_taskId, move->getRobTarget(), move->getId(), move->getWObjData(),
                                   move->getToolData());
    }
}

void TeachInstructionModel::onFramesChanged()
{
    m_ghost->hide();
    m_state->updateRobholdStatus(m_tooldataId, m_wobjId);
    updateUiStates();
    m_handle->attachTo(m_state->isTooldataHold() ? m_tooldataId : m_state->isWobjHold() ? m_wobjId : 0);
    syncHandlePose();
    m_motion->resetValues();
}

void TeachInstructionModel::updateUiStates()
{
    const bool valid = m_state->isValidRobhold();
    const bool empty = m_state->isPathEmpty();
    updateTeachEnabled();
    m_ui->updateModifyEnabled(valid, empty);
    m_ui->updateTransformEnabled(valid);
    if (auto* move = currentMove()) {
        auto* wobj = move->getWObjItem();
        m_ui->updateSwitchHandleEnabled(empty, move->getWObjItemId(), m_wobjId, wobj && wobj->isRobhold(),
                                        move->getToolData().robhold);
    }
}

void TeachInstructionModel::updateTeachEnabled()
{
    m_ui->updateTeachEnabled(m_state->isValidRobhold(), m_state->isPathEmpty(), m_state->isMoveC());
}

// ---- pending motions ----

void TeachInstructionModel::beginMotion()
{
    if (m_pendingMotions++ != 0)
        return;
    emit motionPendingChanged();
    emit teachEnabledChanged();
    emit teachAtLastEnabledChanged();
}

void TeachInstructionModel::endMotion()
{
    // Answers to other panes' requests come here too: never below zero.
    if (m_pendingMotions == 0 || --m_pendingMotions != 0)
        return;
    emit motionPendingChanged();
    emit teachEnabledChanged();
    emit teachAtLastEnabledChanged();
}

// ---- teaching ----

void TeachInstructionModel::teachBefore()
{
    guarded("teaching before the instruction", [this] {
        if (!m_current)
            throw std::logic_error("there is no instruction to teach before");
        teachAt(m_path->instructionIndex(m_current->getId()));
    });
}

void TeachInstructionModel::teachAfter()
{
    guarded("teaching after the instruction", [this] {
        if (!m_current)
            throw std::logic_error("there is no instruction to teach after");
        teachAt(m_path->instructionIndex(m_current->getId()) + 1);
    });
}

void TeachInstructionModel::teachAtLast()
{
    guarded("teaching at the end of the path", [this] {
        if (!m_path)
            throw std::logic_error("the teach pane has no path");
        teachAt(uint(m_path->size()));
    });
}

void TeachInstructionModel::teachAt(uint index)
{
    // The robot has not yet reached what was asked of it.
    if (motionPending())
        throw std::logic_error(tr("Wait until the robot has reached its position.").toStdString());
    const auto kind = Type(m_state->instructionType().toInt());
    auto* command =
        new TeachInstructionCommand(m_taskId, m_wobjId, m_tooldataId, m_path->getId(), kind, m_speedId, m_zoneId, index);
    const uint id = command->instructionId();
    vtl::CommandManager::inst()->pushInternal(command);
    if (m_path->moveInstructionCount() == 1)
        m_state->setPathEmpty(false);
    m_instNav->setInstruction(Require<vtl::task::Instruction>(id, "instruction"),
                              InstructionNavigatorModel::InstType::MoveInst);
    auto* selection = vtl::gui::TreeSelectionModel::Get();
    auto* tree = vtl::gui::StationDataModel::Get();
    if (selection && tree)
        selection->selectById(id, tree->getType(id), QItemSelectionModel::ClearAndSelect);
}

void TeachInstructionModel::switchHandle()
{
    guarded("switching the handle", [this] {
        m_handle->showAt(vtl::physics::GetWorldPose(m_handle->attachedToTarget() ? m_wobjId : m_targetId));
        m_handle->setAttachedToTarget(!m_handle->attachedToTarget());
    });
}

// ---- jogging ----

// The frame the controller takes and gives wrist poses in, read off the
// robot at rest; the stated task frame where the robot has no model.
void TeachInstructionModel::readControllerFrame()
{
    m_controllerFrame = m_controller ? m_controller->getTaskFramePose() : Pose();
    if (!m_controller || motionPending())
        return;
    try {
        const Pose wrist = m_controller->getRobTarget(m_taskId).getPose();
        m_controllerFrame = vtl::physics::GetWristWorldPose(m_mechanismId) * wrist.inverse();
    } catch (const std::exception&) {
    }
}

TeachInstructionModel::Pose TeachInstructionModel::getNewWristPose() const
{
    if (!m_controller)
        throw std::logic_error("the teach pane has no controller");
    const Pose frame = m_controllerFrame;
    if (m_state->isTooldataHold()) {
        const auto tframe = Require<vtl::task::ToolDataItem>(m_tooldataId, "tool data")->getToolDataAsIs().tframe;
        return frame.inverse() * m_newPose * tframe.inverse();
    }
    if (m_state->isWobjHold()) {
        if (m_handle->attachedToTarget()) {
            auto* move = currentMove();
            if (!move)
                throw std::logic_error("the handle follows no target");
            const Pose target = Require<vtl::task::DataItem>(m_targetId, "target")->getPose();
            return frame.inverse() * m_newPose * (move->getWObjData().uframe * target).inverse();
        }
        const auto uframe = Require<vtl::task::WObjDataItem>(m_wobjId, "work object")->getWobjDataAsIs().uframe;
        return frame.inverse() * m_newPose * uframe.inverse();
    }
    throw std::logic_error("Invalid robhold configuration in getNewWristPose");
}

void TeachInstructionModel::captureReferencePose()
{
    if (m_state->isValidRobhold())
        m_referencePose = m_handle->handleWorldPose();
    if (auto* target = Find<vtl::task::RobTargetDataItem>(m_targetId))
        m_oldConf = target->getConfData();
}

void TeachInstructionModel::syncHandlePose()
{
    const Pose pose = m_state->isValidRobhold() ? m_handle->handleWorldPose() : Pose();
    m_handle->setStoredPose(pose);
    m_referencePose = m_newPose = m_panePose = pose;
}

void TeachInstructionModel::jogToNewPose()
{
    m_handle->showAt(m_newPose);
    m_handle->setStoredPose(m_newPose);
    const Pose wrist = getNewWristPose();
    beginMotion();
    m_controller->jogLinear(m_taskId, wrist);
}

void TeachInstructionModel::translateStep(double distance)
{
    captureReferencePose();
    m_newPose = m_motion->translatedPose(distance, m_referencePose);
    jogToNewPose();
}

void TeachInstructionModel::rotateStep(double degrees)
{
    captureReferencePose();
    m_newPose = m_motion->rotatedPose(degrees, m_referencePose);
    jogToNewPose();
}

void TeachInstructionModel::translateForward()
{
    guarded("jogging", [this] {
        translateStep(translationStep());
        setTranslationValue(translationValue() + translationStep());
    });
}

void TeachInstructionModel::translateBackward()
{
    guarded("jogging", [this] {
        translateStep(-translationStep());
        setTranslationValue(translationValue() - translationStep());
    });
}

void TeachInstructionModel::translateByValue(double value)
{
    guarded("jogging", [&] {
        translateStep(value - translationValue());
        setTranslationValue(value);
    });
}

void TeachInstructionModel::rotateForward()
{
    guarded("jogging", [this] {
        rotateStep(rotationStep());
        setRotationValue(rotationValue() + rotationStep());
    });
}

void TeachInstructionModel::rotateBackward()
{
    guarded("jogging", [this] {
        rotateStep(-rotationStep());
        setRotationValue(rotationValue() - rotationStep());
    });
}

void TeachInstructionModel::rotateByValue(double value)
{
    guarded("jogging", [&] {
        rotateStep(value - rotationValue());
        setRotationValue(value);
    });
}

void TeachInstructionModel::setPoseByValue(const QVariant& pose)
{
    guarded("setting the TCP pose", [&] {
        if (!pose.canConvert<Pose>())
            throw std::invalid_argument("no pose was given");
        captureReferencePose();
        m_newPose = pose.value<Pose>();
        jogToNewPose();
        m_motion->resetValues();
    });
}

// ---- the controller's answers ----

void TeachInstructionModel::onJogLinearSucceeded(const Pose&)
{
    endMotion();
    if (!m_ghost->isVisible())
        return;
    m_ghost->hide();
    updateTeachEnabled();
    m_ui->updateModifyEnabled(m_state->isValidRobhold(), m_state->isPathEmpty());
}

void TeachInstructionModel::onJogLinearFailed(int eventId, const Pose& wristPoseTF)
{
    endMotion();
    guarded("reporting a failed jog", [&] {
        if (!m_controller)
            return;
        const Pose frame = m_controllerFrame;
        Pose asked;
        if (m_state->isTooldataHold()) {
            const auto tframe =
                Require<vtl::task::ToolDataItem>(m_tooldataId, "tool data")->getToolDataAsIs().tframe;
            asked = frame * wristPoseTF * tframe;
            // What the robot carries, shown where it would be.
            if (const vtl::layout::Wrist* wrist = m_manipulator ? m_manipulator->getWrist() : nullptr) {
                const auto attached = vtl::layout::AttachmentManager::inst()->getAttachmentsByTarget(wrist->getId());
                if (!attached.empty()) {
                    const unsigned object = attached.front()->getSourceId();
                    m_ghost->show(object, (frame * wristPoseTF) * sdf::GetPose(object));
                }
            }
            m_panePose = asked;
        } else if (m_state->isWobjHold()) {
            asked = frame * wristPoseTF *
                    Require<vtl::task::WObjDataItem>(m_wobjId, "work object")->getWobjDataAsIs().uframe;
        }
        vtl::broker::SignalBroker::reportEvent(std::to_string(eventId), asked.toString(), "", "");
    });
}

void TeachInstructionModel::onJumpToTargetSucceeded()
{
    endMotion();
    readControllerFrame();
    guarded("following the robot", [this] {
        m_ghost->hide();
        if (m_state->isTooldataHold())
            m_newPose = vtl::physics::GetWorldPose(m_tooldataId);
        else if (m_state->isWobjHold())
            m_newPose = vtl::physics::GetWorldPose(m_handle->attachedToTarget() ? m_targetId : m_wobjId);
        else
            return;
        m_handle->showAt(m_newPose);
        syncHandlePose();
    });
}

void TeachInstructionModel::onJumpToTargetFailed()
{
    endMotion();
    guarded("showing an unreachable target", [this] {
        auto* move = currentMove();
        if (!move || !m_state->isTooldataHold() || move->isJointTargetInst())
            return;
        const Pose at = vtl::physics::GetWorldPose(move->getTargetItemId());
        m_handle->showAt(at);
        syncHandlePose();
    });
}

// ---- modify and delete ----

void TeachInstructionModel::modifyInstruction()
{
    guarded("modifying the instruction", [this] {
        auto* move = currentMove();
        // Action instructions carry none of the data the pane sets.
        if (!move)
            throw std::logic_error(tr("Only move instructions can be modified.").toStdString());
        const uint id = move->getId();
        const std::string display = move->getDisplayString();
        if (m_state->isMoveC() && move->getType() != Type::MoveC) {
            vtl::broker::SignalBroker::reportEvent("10022", display, "", "");
            return;
        }
        {
            MacroGuard macro;
            auto* commands = vtl::CommandManager::inst();
            const auto kind = Type(m_state->instructionType().toInt());
            if (kind != move->getType())
                commands->pushInternal(new ModifyInstsTypeCommand({id}, kind));
            move = Require<vtl::task::MoveInst>(id, "move instruction");
            const std::pair<const char*, std::pair<uint, uint>> arguments[] = {
                {"zone", {m_zoneId, move->getZoneItemId()}},
                {"speed", {m_speedId, move->getSpeedItemId()}},
                {"tool", {m_tooldataId, move->getToolItemId()}},
                {"wobj", {m_wobjId, move->getWObjItemId()}},
            };
            for (const auto& [name, ids] : arguments) {
                if (ids.first != 0 && ids.first != ids.second)
                    commands->pushInternal(new SetInstructionArgumentValueCommand(id, name, QString::number(ids.first)));
            }
            move = Require<vtl::task::MoveInst>(id, "move instruction");
            setTargetId(move->getTargetItemId());
            if (move->isJointTargetInst()) {
                commands->pushInternal(new ModifyJointTargetCommand(
                    id, QString::fromStdString(move->getTargetItem()->getName()), m_controller->getJointTarget(m_taskId)));
            } else if (m_state->isValidRobhold()) {
                const Pose tcp = m_state->isTooldataHold() ? m_handle->handleWorldPose()
                                                           : vtl::physics::GetWorldPose(m_tooldataId);
                const auto newConf = m_controller->getConfData(m_taskId);
                auto* wobj = Require<vtl::task::WObjDataItem>(m_wobjId, "work object");
                const Pose frame = vtl::physics::GetWorldPose(m_wobjId) * wobj->getWobjDataAsIs().oframe;
                commands->pushInternal(new ManipulateTargetCommand(m_targetId, sdf::GetPose(m_targetId),
                                                                   frame.inverse() * tcp, m_oldConf, newConf));
            }
        }
        m_current = Require<vtl::task::Instruction>(id, "instruction");
        vtl::broker::SignalBroker::reportEvent("10021", m_current->getDisplayString(), "", "");
        m_instNav->setInstruction(m_current, InstructionNavigatorModel::InstType::MoveInst);
    });
}

void TeachInstructionModel::deleteInstruction()
{
    guarded("deleting the instruction", [this] {
        if (!m_current || !m_path)
            return;
        vtl::ActionManager::inst()->invokeDeleteObjectCommand(int(m_current->getType()), m_current->getId());
        if (const auto first = m_path->getFirstMoveInstruction(); first && *first) {
            m_instNav->setInstruction(*first, InstructionNavigatorModel::InstType::MoveInst);
        } else {
            m_instNav->clearInstruction();
            m_state->setPathEmpty(true);
            m_current = nullptr;
            setTargetId(0);
            m_ui->setModifyInstructionEnabled(false);
            m_ghost->hide();
            if (m_state->isTooldataHold())
                m_handle->placeAt(m_tooldataId);
            else if (m_state->isWobjHold())
                m_handle->placeAt(m_wobjId);
        }
        updateTeachEnabled();
    });
}

}  // namespace plugin::taskdata
