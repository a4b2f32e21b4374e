/*
 * Drives the teach pane: it turns steps, drags and entered values into poses, sends them to the
 * controller, and writes the result to the path as undoable commands. Opening the pane sets path,
 * task and mechanism, and the navigator's instChanged signal then loads the current instruction.
 * Jogs go from m_newPose through getNewWristPose to jogLinear, and the answers return through the
 * broker to show or hide the ghost. Requests raise m_pendingMotions and answers lower it, and
 * teaching waits for zero. Station objects are kept as ids and looked up on use, since undo can
 * delete them.
 */
#include "plugins/taskdata/model/TeachInstructionModel.h"

#include "plugins/taskdata/Lookup.h"
#include "plugins/taskdata/command/InstructionCommands.h"
#include "plugins/taskdata/command/ModifyInstsTypeCommand.h"
#include "plugins/taskdata/command/TargetCommands.h"
#include "plugins/taskdata/command/TeachInstructionCommand.h"
#include "plugins/taskdata/model/InstructionNavigatorModel.h"
#include "plugins/taskdata/model/RobExtJointEditorModel.h"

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
#include "motion/MechanicalUnit.h"
#include "motion/MechanicalUnitGroup.h"
#include "physics/World.h"
#include "qmlgui/MouseHandler.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/Utils.h"
#include "qmlgui/model/IdNameModel.h"
#include "qmlgui/model/PoseEditorModel.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/SdfManager.h"
#include "selection/VisualSelection.h"
#include "simulation/Simulation.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"
#include "visual/DragHandle.h"
#include "visual/Scene.h"

#include <QCoreApplication>

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

namespace plugin::taskdata {

namespace {

using Type = sdf::ObjectType;

void RequireFinite(double value, const QString& what)
{
    // NaN and both infinities are refused. The thrown text is already translated, because guarded
    // shows it to the user as it stands.
    if (!std::isfinite(value))
        throw std::invalid_argument(
            QCoreApplication::translate("TeachInstructionModel", "%1 must be a number.").arg(what).toStdString());
}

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
    // Nothing done before the throw is rolled back, so inside the callers the order of steps
    // decides what state an error leaves.
    try {
        work();
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string(what) + " failed: " + error.what());
        setErrorText(QString::fromStdString(error.what()));
    }
}

TeachInstructionModel::TeachInstructionModel(QObject* parent)
    : TeachEnums(parent),
      m_instNav(new InstructionNavigatorModel(this)),
      m_state(new TeachStateManager(this)),
      m_ui(new TeachUIManager(this)),
      m_handle(new TeachHandleAssistant(this)),
      m_motion(new TeachMotionAssistant(this)),
      m_ghost(new TeachCopiedVisualAssistant(this)),
      m_poseEditor(new vtl::gui::PoseEditorModel(this))
{
    using S = vtl::gui::SignalAssistant;
    // A model serves one opening of the pane: the single-shot connection drops itself after the
    // first paneOpened, so later openings do not reload this model.
    if (auto* assistant = S::Get()) {
        connect(assistant, &S::paneOpened, this, &TeachInstructionModel::onOpenPane, Qt::SingleShotConnection);
        connect(assistant, &S::jogJointSliderHolded, this, &TeachInstructionModel::onJogJointSliderHolded);
        connect(assistant, &S::jogJointSliderReleased, this, &TeachInstructionModel::onJogJointSliderReleased);
        connect(assistant, &S::jogJointSliderInputValueChanged, this,
                &TeachInstructionModel::onJogJointSliderInputValueChanged);
    }
    if (auto* mouse = vtl::gui::MouseHandler::Get()) {
        connect(mouse, &vtl::gui::MouseHandler::handPressed, this, &TeachInstructionModel::onHandlePressed);
        connect(mouse, &vtl::gui::MouseHandler::handMoving, this, &TeachInstructionModel::onHandleMoving);
        connect(mouse, &vtl::gui::MouseHandler::handReleased, this, &TeachInstructionModel::onHandleReleased);
    }
    connect(m_instNav, &InstructionNavigatorModel::instChanged, this, &TeachInstructionModel::onInstructionChanged);
    // The broker's jog answers come from the motion thread, queued.
    static const int poseType = [] {
        // A queued connection can only carry a type the meta-object system knows. The static local
        // runs this lambda once per process, and the type is registered under both spellings of
        // its name.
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
    connect(broker, &B::jointValueChanged, this, &TeachInstructionModel::onJointValueChanged);

    // The assistants' change signals are chained to the model's own, so a change made directly on
    // an assistant still reaches whoever watches the model.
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
    // The handle and the ghost are shown in the scene, which outlives this object, so they have to
    // be taken out explicitly. The assistants are child objects and are still alive here; QObject
    // deletes them after this body. The entries of m_extAxes were created without being given a
    // parent and are deleted by hand.
    m_handle->detachFromScene();
    m_ghost->remove();
    qDeleteAll(m_extAxes);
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

// A step or value that is no number would jog the robot to a pose of NaNs.
void TeachInstructionModel::setTranslationStep(double value)
{
    guarded("setting the translation step", [&] {
        RequireFinite(value, tr("The translation step"));
        m_motion->setTranslationStep(value);
    });
}

void TeachInstructionModel::setRotationStep(double value)
{
    guarded("setting the rotation step", [&] {
        RequireFinite(value, tr("The rotation step"));
        m_motion->setRotationStep(value);
    });
}

void TeachInstructionModel::setAxis(AxisKind axis)
{
    // QML may write any number into an enumeration property.
    if (int(axis) < int(AxisKind::X) || int(axis) > int(AxisKind::RZ) || axis == m_motion->axis())
        return;
    // The accumulated values belong to the old axis, so a real change of axis starts them at zero
    // again. Setting the same axis returns above and keeps them.
    m_motion->setAxis(axis);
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

void TeachInstructionModel::setMechanismPoses(const QStringList& poses)
{
    if (m_mechanismPoses == poses)
        return;
    m_mechanismPoses = poses;
    emit mechanismPosesChanged();
}

QQmlListProperty<vtl::gui::IdNameModel> TeachInstructionModel::extAxisList()
{
    // The list property works on m_extAxes itself, not on a copy, so rebuildExtAxisList has to
    // emit the change signal after it refills the list.
    return QQmlListProperty<vtl::gui::IdNameModel>(this, &m_extAxes);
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
        // The dialog keeps the title of the pane it showed before.
        if (auto* assistant = vtl::gui::SignalAssistant::Get())
            emit assistant->setActionDialogTitle(tr("Teach Instruction"));
        // The steps depend on each other in this order. The handle is in the scene before anything
        // places it, the task id must be set before updateMechanism looks the task up, and the
        // navigator comes last because its signal makes onInstructionChanged use the path and the
        // controller.
        m_handle->attachToScene();
        initCurrentInstruction(id);
        updateMechanism();
        // Cleared before the navigator is set, so that an error from showing the instruction is
        // not wiped.
        setErrorText({});
        m_instNav->setInstruction(currentInstruction(), InstructionNavigatorModel::InstType::MoveInst);
    });
}

void TeachInstructionModel::initCurrentInstruction(uint id)
{
    vtl::task::Path* path = nullptr;
    vtl::task::Instruction* current = nullptr;
    // An operation opens at its last move, or with no current instruction when its path has none.
    // An instruction opens at itself, whatever its type.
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
    // Members are written only after all checks have passed, so a refused id leaves the path, the
    // instruction and the task as they were.
    m_pathId = path->getId();
    m_currentId = current ? current->getId() : 0;
    setTaskId(task->getId());
}

void TeachInstructionModel::updateMechanism()
{
    vtl::task::Task* owner = Require<vtl::task::Task>(m_taskId, "task");
    if (!owner->getController())
        throw std::invalid_argument("the task " + owner->getName() + " has no controller");
    if (owner->getManipulatorId() == 0)
        throw std::invalid_argument("the task " + owner->getName() + " has no robot");
    // The mechanism id comes first: the frame reading and the list of poses both look the robot up
    // by it. The frame also needs the controller checked above.
    setMechanismId(owner->getManipulatorId());
    readControllerFrame();
    rebuildExtAxisList();
    updateMechanismPoses();
}

// One entry for each external unit of the task's motion group, in its order.
void TeachInstructionModel::rebuildExtAxisList()
{
    qDeleteAll(m_extAxes);
    m_extAxes.clear();
    if (vtl::motion::MechanicalUnitGroup* group = MotionGroupOf(m_taskId)) {
        for (const vtl::motion::MechanicalUnit* unit : group->deviceUnits) {
            // A null unit or one without a mechanism id stops the rebuild with an error. One whose
            // id finds no mechanism is still listed, under the unit's own name.
            if (!unit || unit->mechanismId == 0)
                throw std::runtime_error("an external unit of the task has no mechanism");
            const auto* mechanism = Find<vtl::layout::Mechanism>(unit->mechanismId);
            m_extAxes.append(
                new vtl::gui::IdNameModel(unit->mechanismId, mechanism ? mechanism->getName() : unit->getName()));
        }
    }
    emit extAxisListChanged();
}

// The home pose first, then the stored common poses: a name's place is its pose index.
void TeachInstructionModel::updateMechanismPoses()
{
    m_mechanismPoses.clear();
    if (vtl::layout::Manipulator* arm = manipulator()) {
        m_mechanismPoses.append(QStringLiteral("Home_pose"));
        const std::vector<std::string> names = arm->getMechanismPoseNameList();
        // Entry 0 of the robot's list gives way to the fixed label, so the loop starts at 1. Names
        // a, b, c become Home_pose, b, c, and c keeps index 2, the one jumpToPose expects.
        for (std::size_t i = 1; i < names.size(); ++i)
            m_mechanismPoses.append(QString::fromStdString(names[i]));
    }
    emit mechanismPosesChanged();
}

vtl::task::Instruction* TeachInstructionModel::currentInstruction() const
{
    return Find<vtl::task::Instruction>(m_currentId);
}

vtl::task::MoveInst* TeachInstructionModel::currentMove() const
{
    // Null as well for an instruction that is not a move, which callers use to tell the two apart.
    return Find<vtl::task::MoveInst>(m_currentId);
}

vtl::task::Path* TeachInstructionModel::path() const
{
    return Find<vtl::task::Path>(m_pathId);
}

vtl::task::Path* TeachInstructionModel::requirePath() const
{
    vtl::task::Path* into = path();
    if (!into)
        throw std::logic_error(tr("The path of the teach pane no longer exists.").toStdString());
    return into;
}

vtl::task::Task* TeachInstructionModel::task() const
{
    return Find<vtl::task::Task>(m_taskId);
}

// Looked up, not taken from the task: a task may stand for a robot that has
// no model in the layout, and then offers no mechanism poses.
vtl::layout::Manipulator* TeachInstructionModel::manipulator() const
{
    return Find<vtl::layout::Manipulator>(m_mechanismId);
}

vtl::ControllerInterface* TeachInstructionModel::controller() const
{
    const vtl::task::Task* owner = task();
    return owner ? owner->getController() : nullptr;
}

void TeachInstructionModel::onInstructionChanged(uint id)
{
    guarded("showing the instruction", [&] {
        // None also when the current instruction was deleted from a path
        // that still holds moves: the choices made in the pane stay then.
        const vtl::task::Path* taughtInto = path();
        const bool empty = id == 0 && (!taughtInto || taughtInto->moveInstructionCount() == 0);
        m_state->setPathEmpty(empty);
        if (id == 0) {
            m_currentId = 0;
            if (empty)
                applyDefaultData();
        } else {
            m_currentId = Require<vtl::task::Instruction>(id, "instruction")->getId();
            if (auto* move = currentMove()) {
                // The target id goes first, since the jump looks a joint target up by it. The jump
                // takes its tool and work object from the move itself and so does not wait for
                // loadInstructionData.
                setTargetId(move->getTargetItemId());
                jumpToInstructionTarget();
                loadInstructionData();
            } else {
                applyDefaultData();
            }
        }
        // Repeated here because setTooldataId and setWobjId skip onFramesChanged when the id is
        // the same.
        m_state->updateRobholdStatus(m_tooldataId, m_wobjId);
        // Nothing to jump to: the handle goes on what the robot holds, also
        // when the data kept their ids and no frame change placed it.
        if (id == 0 && empty) {
            if (m_state->isTooldataHold())
                m_handle->placeAt(m_tooldataId);
            else if (m_state->isWobjHold())
                m_handle->placeAt(m_wobjId);
        }
        updateUiStates();
        // Runs after the handle has been placed, because it copies the handle's pose into the
        // poses that steps and drags start from.
        syncHandlePose();
        m_motion->resetValues();
    });
}

void TeachInstructionModel::applyDefaultData()
{
    const vtl::task::Task* owner = task();
    if (!owner)
        return;
    // A name the task does not have leaves the pane's present choice alone, since 0 is not passed
    // on to the setter.
    auto take = [this, owner](Type kind, const std::string& name, void (TeachInstructionModel::*set)(uint)) {
        if (const uint id = firstNamed(*owner, kind, name))
            (this->*set)(id);
    };
    take(Type::SpeedDataItem, "v100", &TeachInstructionModel::setSpeedId);
    take(Type::ToolDataItem, "tool0", &TeachInstructionModel::setTooldataId);
    take(Type::WObjDataItem, "wobj0", &TeachInstructionModel::setWobjId);
    // The default zone's name follows the task setting: CNT10 when zones are given in percent, z10
    // otherwise.
    take(Type::ZoneDataItem, vtl::task::Task::GetZoneUsePercent() ? "CNT10" : "z10",
         &TeachInstructionModel::setZoneId);
}

void TeachInstructionModel::loadInstructionData()
{
    auto* move = currentMove();
    m_state->setInstructionType(QVariant::fromValue(int(move->getType())));
    setSpeedId(move->getSpeedItemId());
    setZoneId(move->getZoneItemId());
    // Each of these two setters runs onFramesChanged on a change, so the first may see the new
    // tool beside the old work object. The second then settles the hold status and the handle.
    setTooldataId(move->getToolItemId());
    setWobjId(move->getWObjItemId());
}

void TeachInstructionModel::jumpToInstructionTarget()
{
    auto* move = currentMove();
    vtl::ControllerInterface* robot = controller();
    if (!robot || !move)
        return;
    if (move->isJointTargetInst()) {
        // Looked up before beginMotion: a throw after it would leave the pending count raised with
        // no answer to lower it.
        auto* joints = Require<vtl::task::JointTargetDataItem>(m_targetId, "joint target");
        beginMotion();
        robot->jumpToJointTarget(m_taskId, joints->getJointTargetA(), move->getId());
    } else {
        beginMotion();
        robot->jumpToTarget(m_taskId, move->getRobTarget(), move->getId(), move->getWObjData(),
                                   move->getToolData());
    }
}

void TeachInstructionModel::onFramesChanged()
{
    m_ghost->hide();
    m_state->updateRobholdStatus(m_tooldataId, m_wobjId);
    updateUiStates();
    // BothHold and NeitherHold pass 0, which hides the handle. attachTo also drops a link to the
    // target, so after a frame change a visible handle stands on the tool or work object again.
    m_handle->attachTo(m_state->isTooldataHold() ? m_tooldataId : m_state->isWobjHold() ? m_wobjId : 0);
    syncHandlePose();
    m_motion->resetValues();
}

void TeachInstructionModel::updateUiStates()
{
    const bool valid = m_state->isValidRobhold();
    const bool empty = m_state->isPathEmpty();
    updateTeachEnabled();
    updateModifyEnabled();
    m_ui->updateTransformEnabled(valid);
    if (auto* move = currentMove()) {
        auto* wobj = move->getWObjItem();
        m_ui->updateSwitchHandleEnabled(empty, move->getWObjItemId(), m_wobjId, wobj && wobj->isRobhold(),
                                        move->getToolData().robhold);
    }
}

// On an action instruction too: modifying it then says that only moves can
// be modified and changes nothing.
void TeachInstructionModel::updateModifyEnabled()
{
    m_ui->updateModifyEnabled(m_state->isValidRobhold(), m_state->isPathEmpty());
}

// Before and after need the current instruction, which an undo may have taken.
void TeachInstructionModel::updateTeachEnabled()
{
    m_ui->updateTeachEnabled(m_state->isValidRobhold(), m_state->isPathEmpty() || !currentInstruction(),
                             m_state->isMoveC());
}

// ---- pending motions ----

void TeachInstructionModel::beginMotion()
{
    // Only the step from 0 to 1 is announced. The teach flags are announced with it, since
    // teaching is refused while a motion is pending.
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
    // Reached only when the last answer arrives: after two quick jogs the count is 2, the first
    // answer lowers it to 1 silently and the second to 0 with these signals.
    emit motionPendingChanged();
    emit teachEnabledChanged();
    emit teachAtLastEnabledChanged();
}

// ---- teaching ----

void TeachInstructionModel::teachBefore()
{
    guarded("teaching before the instruction", [this] {
        const vtl::task::Instruction* current = currentInstruction();
        if (!current)
            throw std::logic_error(tr("There is no current instruction to teach before.").toStdString());
        // With the current instruction at index 2 this teaches at 2; teachAfter uses 3.
        teachAt(requirePath()->instructionIndex(current->getId()));
    });
}

void TeachInstructionModel::teachAfter()
{
    guarded("teaching after the instruction", [this] {
        const vtl::task::Instruction* current = currentInstruction();
        if (!current)
            throw std::logic_error(tr("There is no current instruction to teach after.").toStdString());
        teachAt(requirePath()->instructionIndex(current->getId()) + 1);
    });
}

void TeachInstructionModel::teachAtLast()
{
    guarded("teaching at the end of the path", [this] {
        teachAt(uint(requirePath()->size()));
    });
}

void TeachInstructionModel::teachAt(uint index)
{
    // The robot has not yet reached what was asked of it.
    if (motionPending())
        throw std::logic_error(tr("Wait until the robot has reached its position.").toStdString());
    const auto kind = Type(m_state->instructionType().toInt());
    vtl::task::Path* into = requirePath();
    auto* command =
        new TeachInstructionCommand(m_taskId, m_wobjId, m_tooldataId, into->getId(), kind, m_speedId, m_zoneId, index);
    // Read before the push, after which the command belongs to the command manager.
    const uint id = command->instructionId();
    vtl::CommandManager::inst()->pushInternal(command);
    if (into->moveInstructionCount() == 1)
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
        // The flag still holds the old state here: a handle on the target goes to the work object,
        // and the other way round. It flips only afterwards, so a throw while the pose is read
        // leaves handle and flag in agreement.
        m_handle->showAt(vtl::physics::GetWorldPose(m_handle->attachedToTarget() ? m_wobjId : m_targetId));
        m_handle->setAttachedToTarget(!m_handle->attachedToTarget());
    });
}

// ---- jogging ----

// The frame the controller takes and gives wrist poses in, read off the
// robot at rest; the stated task frame where the robot has no model.
void TeachInstructionModel::readControllerFrame()
{
    vtl::ControllerInterface* robot = controller();
    // The stated frame is the fallback. It stays in force while a motion is pending, because the
    // two wrist readings below would then be taken from a moving robot, and also when either of
    // them throws.
    m_controllerFrame = robot ? robot->getTaskFramePose() : Pose();
    if (!robot || motionPending())
        return;
    try {
        const Pose wrist = robot->getRobTarget(m_taskId).getPose();
        // The frame is solved from frame * wrist = wrist in the world. If the scene has the wrist
        // at x = 1.5 and the controller reports 1.0, with no turns, the frame lies at x = 0.5.
        m_controllerFrame = vtl::physics::GetWristWorldPose(m_mechanismId) * wrist.inverse();
    } catch (const std::exception&) {
    }
}

TeachInstructionModel::Pose TeachInstructionModel::getNewWristPose() const
{
    if (!controller())
        throw std::logic_error("the teach pane has no controller");
    // Undoes the chain frame * wrist * held frame = m_newPose from both ends. Along one axis, with
    // the frame at 0.5, a tframe of 0.2 and m_newPose at 1.7, the wrist comes out at 1.0.
    // tcpPoseFromWrist and wobjPoseFromWrist compute the same chain forwards.
    const Pose frame = m_controllerFrame;
    if (m_state->isTooldataHold()) {
        const auto tframe = Require<vtl::task::ToolDataItem>(m_tooldataId, "tool data")->getToolDataAsIs().tframe;
        return frame.inverse() * m_newPose * tframe.inverse();
    }
    if (m_state->isWobjHold()) {
        // With the handle on the target, m_newPose is where the target should go, so the target's
        // place relative to the wrist is taken off, not the uframe alone.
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
    // Both or neither held: no single frame hangs on the wrist, so a handle pose has no wrist pose
    // to go with it.
    throw std::logic_error("Invalid robhold configuration in getNewWristPose");
}

void TeachInstructionModel::captureReferencePose()
{
    if (m_state->isValidRobhold())
        m_referencePose = m_handle->handleWorldPose();
    // The configuration from before the jog is kept because modifyInstruction hands it to its
    // target command as the old value.
    if (auto* target = Find<vtl::task::RobTargetDataItem>(m_targetId))
        m_oldConf = target->getConfData();
}

void TeachInstructionModel::syncHandlePose()
{
    // Brings the poses that a later step or drag starts from to where the handle stands; without a
    // valid hold they all become the default pose. commitHandlePose goes the other way and takes
    // m_newPose as given.
    const Pose pose = m_state->isValidRobhold() ? m_handle->handleWorldPose() : Pose();
    m_handle->setStoredPose(pose);
    m_referencePose = m_newPose = pose;
    updatePanePose(pose);
    m_handle->setRotationCentre(pose);
}

void TeachInstructionModel::commitHandlePose()
{
    m_handle->setStoredPose(m_newPose);
    updatePanePose(m_newPose);
    m_handle->setRotationCentre(m_newPose);
}

// The pose editor shows the TCP only while the robot holds the tool.
void TeachInstructionModel::updatePanePose(const Pose& pose)
{
    if (m_state->isTooldataHold()) {
        // The comparison is exact, so any real change reaches the editor, while repeated reports
        // of the same pose do not disturb it.
        if (pose.pos.x == m_panePose.pos.x && pose.pos.y == m_panePose.pos.y && pose.pos.z == m_panePose.pos.z &&
            pose.orient.q1 == m_panePose.orient.q1 && pose.orient.q2 == m_panePose.orient.q2 &&
            pose.orient.q3 == m_panePose.orient.q3 && pose.orient.q4 == m_panePose.orient.q4)
            return;
        m_panePose = pose;
    } else {
        m_panePose = Pose();
    }
    m_poseEditor->setPanePose(m_panePose);
}

void TeachInstructionModel::jogToNewPose()
{
    // The handle moves at once, ahead of the controller's answer, so when steps follow quickly the
    // next one starts from this pose and not from where the robot is.
    m_handle->showAt(m_newPose);
    // A drag measures from the pose it was pressed at; steps start from the last one.
    if (!m_handle->dragging())
        m_handle->setStoredPose(m_newPose);
    const Pose wrist = getNewWristPose();
    vtl::ControllerInterface* robot = controller();
    if (!robot)
        throw std::logic_error("the teach pane has no controller");
    // Counted only after everything above that can throw, so the count has a request behind it.
    beginMotion();
    robot->jogLinear(m_taskId, wrist);
}

void TeachInstructionModel::translateStep(double distance)
{
    captureReferencePose();
    // The reference is the handle's pose, so steps add up: two steps of 20 on X put the handle 40
    // along its own X.
    m_newPose = m_motion->translatedPose(distance, m_referencePose);
    jogToNewPose();
}

void TeachInstructionModel::rotateStep(double degrees)
{
    captureReferencePose();
    m_newPose = m_motion->rotatedPose(degrees, m_referencePose);
    jogToNewPose();
}

// ---- dragging the handle ----

void TeachInstructionModel::onHandlePressed(float x, float y)
{
    if (!controller() || !m_handle->isShown() || !m_state->isValidRobhold())
        return;
    guarded("pressing the drag handle", [&] {
        auto* selection = vtl::selection::VisualSelection::Get();
        if (!selection)
            return;
        const vtl::selection::Result hit = selection->select(x, y);
        if (!hit.hit || !hit.visual)
            return;
        auto* drag = vtl::visual::DragHandle::Get();
        drag->setMode(hit.visual);
        beginHandleDrag(x, y, int(drag->getMode()));
    });
}

void TeachInstructionModel::beginHandleDrag(float x, float y, int mode)
{
    const double start = m_motion->isTranslationAxis() ? translationValue() : rotationValue();
    // Measured from where the handle stands now, in its own frame.
    syncHandlePose();
    // beginDrag takes the press pose from the stored pose that syncHandlePose has just set.
    // beginRotation comes last, since it needs the mode and press pose from beginDrag and the
    // rotation centre from syncHandlePose.
    m_handle->beginDrag(x, y, mode, start);
    setAxisFromHandleMode(mode);
    captureReferencePose();
    m_handle->beginRotation(x, y);
}

void TeachInstructionModel::setAxisFromHandleMode(int mode)
{
    // Modes count from 1 and AxisKind from 0, in the same order: mode 5 gives AxisKind 4, RY.
    if (mode >= 1 && mode <= 6)
        setAxis(AxisKind(mode - 1));
}

void TeachInstructionModel::onHandleMoving(float x, float y)
{
    if (!m_handle->dragging() || !controller())
        return;
    guarded("dragging the drag handle", [&] {
        // Each move is worked out from the reference taken at the press, not from the pose of the
        // previous move, so rounding does not build up during a long drag.
        const int mode = m_handle->mode();
        if (mode >= 1 && mode <= 3)
            dragTranslate(x, y, mode - 1);
        else if (mode >= 4 && mode <= 6)
            dragRotate(m_referencePose, m_handle->rotationAngle(x, y));
    });
}

void TeachInstructionModel::dragTranslate(float x, float y, int axis)
{
    const vtl::rob::Vec3Template<float> unit(float(axis == 0), float(axis == 1), float(axis == 2));
    const auto d = m_handle->mouseDisplacement(x, y, unit);
    // The orientation stays that of the reference and only the position shifts, by a displacement
    // already in world axes.
    m_newPose = m_referencePose;
    m_newPose.pos = vtl::rob::PosTemplate<double>(m_referencePose.pos.x + d.x, m_referencePose.pos.y + d.y,
                                                  m_referencePose.pos.z + d.z);
    jogToNewPose();
    // A start value of 10 and a displacement of length 4 against the axis show 6.
    setTranslationValue(m_handle->startValue() + m_handle->signedDistance(d));
}

void TeachInstructionModel::dragRotate(const Pose& reference, double angle)
{
    const Pose turn = m_handle->rotationFor(angle);
    const auto euler = vtl::rob::PoseTemplate<float>(turn).rotation().toEulerDegree();
    const int mode = m_handle->mode();
    setRotationValue(m_handle->startValue() + (mode == 4 ? euler.x : mode == 5 ? euler.y : euler.z));
    // The stored pose does not change with the jogs of a drag, so held is the pose at the press.
    // held * turn * held.inverse() is the same turn expressed in the world about the handle's
    // origin; when reference equals held, the product is simply held * turn.
    const Pose held = m_handle->storedPose();
    m_newPose = held * turn * held.inverse() * reference;
    jogToNewPose();
}

void TeachInstructionModel::onHandleReleased()
{
    if (!m_handle->dragging())
        return;
    // Done outside guarded, so the drag ends even if committing the pose fails.
    m_handle->setStartValue(0);
    m_handle->endDrag();
    guarded("releasing the drag handle", [this] {
        commitHandlePose();
        m_handle->resetDrag();
    });
}

// ---- joints and mechanism poses ----

void TeachInstructionModel::jumpToPose(uint index)
{
    guarded("jumping to a mechanism pose", [&] {
        vtl::layout::Manipulator* arm = manipulator();
        vtl::ControllerInterface* robot = controller();
        if (!arm || !robot)
            throw std::logic_error("the teach pane has no robot");
        const auto joints = arm->getMechanismPose(index);
        if (joints.empty())
            throw std::invalid_argument("the robot has no mechanism pose " + std::to_string(index));
        if (auto* simulation = vtl::simulation::Simulation::inst())
            simulation->setJointValues(m_mechanismId, joints);
        m_ghost->hide();
        vtl::rob::RobJointA robJoints;
        // Only joints 1 to 6 enter the wrist calculation; values of further joints go to the
        // simulation alone.
        for (const auto& [joint, value] : joints) {
            if (joint >= 1 && joint <= 6)
                robJoints.setJointValue(joint, value);
        }
        // The wrist is calculated from the joint values and the robot's base, not read from the
        // scene, and the held frame is then added on its right as in tcpPoseFromWrist.
        const Pose wrist =
            vtl::physics::GetWorldPose(m_mechanismId) * robot->getWristPoseInBase(m_taskId, robJoints);
        if (m_state->isTooldataHold())
            m_newPose = wrist * Require<vtl::task::ToolDataItem>(m_tooldataId, "tool data")->getToolDataAsIs().tframe;
        else if (m_state->isWobjHold())
            m_newPose = m_handle->attachedToTarget()
                            ? vtl::physics::GetWorldPose(m_targetId)
                            : wrist * Require<vtl::task::WObjDataItem>(m_wobjId, "work object")->getWobjDataAsIs().uframe;
        m_handle->showAt(m_newPose);
    });
}

bool TeachInstructionModel::heldFrameWorldPose(Pose& pose) const
{
    // Returns false, with pose untouched, when both or neither frame is held or when the held
    // one's id is 0.
    if (m_state->isTooldataHold() && m_tooldataId)
        pose = vtl::physics::GetWorldPose(m_tooldataId);
    else if (m_state->isWobjHold() && m_wobjId)
        pose = vtl::physics::GetWorldPose(m_handle->attachedToTarget() ? m_targetId : m_wobjId);
    else
        return false;
    return true;
}

void TeachInstructionModel::onJointValueChanged(uint)
{
    if (!task() || !m_state->isValidRobhold())
        return;
    guarded("following the joints", [this] {
        Pose pose;
        if (!heldFrameWorldPose(pose))
            return;
        m_newPose = pose;
        // A held slider moves the handle on every change, while a changed input value does so once
        // and clears its flag. After a jog the handle already stands at the pose asked for and is
        // left there; only m_newPose and the pane's pose follow the joints.
        if (m_sliderHeld)
            m_handle->showAt(m_newPose);
        if (m_sliderInputChanged) {
            m_handle->showAt(m_newPose);
            m_sliderInputChanged = false;
        }
        updatePanePose(m_newPose);
        // During a drag the ghost is left to the jog answers, which show and hide it.
        if (!m_handle->dragging())
            m_ghost->hide();
    });
}

void TeachInstructionModel::onJogJointSliderHolded()
{
    // Moving single joints makes the distances added up so far meaningless, so they start at zero.
    m_motion->resetValues();
    m_sliderHeld = true;
}

void TeachInstructionModel::onJogJointSliderReleased()
{
    m_sliderHeld = false;
}

void TeachInstructionModel::onJogJointSliderInputValueChanged()
{
    m_sliderInputChanged = true;
}

// What the robot carries, shown where it would be with the wrist at T · wrist.
void TeachInstructionModel::showGhostAtWrist(const Pose& wrist, const Pose& taskFrame)
{
    const Pose wristWorld = taskFrame * wrist;
    const vtl::layout::Manipulator* arm = manipulator();
    const vtl::layout::Wrist* carrier = arm ? arm->getWrist() : nullptr;
    if (!carrier)
        return;
    const auto attached = vtl::layout::AttachmentManager::inst()->getAttachmentsByTarget(carrier->getId());
    if (attached.empty())
        return;
    // The attachment keeps the object's pose on the wrist, however the
    // object's own parent was left.
    const vtl::layout::Attachment* first = attached.front();
    m_ghost->show(first->getSourceId(), wristWorld * first->getPose());
}

void TeachInstructionModel::translateForward()
{
    guarded("jogging", [this] {
        // The jog goes first, so a step that throws leaves the shown value as it was.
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
        RequireFinite(value, tr("The translation"));
        // The entered value is a total, so only the difference is jogged: with 30 shown and 50
        // entered the robot is asked to move 20 and the value becomes 50.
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
        RequireFinite(value, tr("The rotation"));
        rotateStep(value - rotationValue());
        setRotationValue(value);
    });
}

void TeachInstructionModel::setPoseByValue(const QVariant& pose)
{
    guarded("setting the TCP pose", [&] {
        // The pane's pose editor hands its pose over as seven numbers.
        const std::optional<Pose> given = vtl::gui::Utils::PoseFromVariant(pose);
        if (!given)
            throw std::invalid_argument("no pose was given");
        // The reference is not used for the new pose itself; the call is needed for the old
        // configuration that modifyInstruction passes on.
        captureReferencePose();
        m_newPose = *given;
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
    updateModifyEnabled();
}

TeachInstructionModel::Pose TeachInstructionModel::tcpPoseFromWrist(const Pose& wrist, const Pose& taskFrame) const
{
    // The factors chain from the world outwards: frame 0.5, wrist 1.0 and tframe 0.2 along one
    // axis give 1.7.
    return taskFrame * wrist * Require<vtl::task::ToolDataItem>(m_tooldataId, "tool data")->getToolDataAsIs().tframe;
}

TeachInstructionModel::Pose TeachInstructionModel::wobjPoseFromWrist(const Pose& wrist, const Pose& taskFrame) const
{
    return taskFrame * wrist * Require<vtl::task::WObjDataItem>(m_wobjId, "work object")->getWobjDataAsIs().uframe;
}

void TeachInstructionModel::onJogLinearFailed(int eventId, const Pose& wristPoseTF)
{
    // Outside guarded, so that an error while reporting cannot keep the pending count raised.
    endMotion();
    guarded("reporting a failed jog", [&] {
        if (!controller())
            return;
        // The wrist comes back in the controller's frame, so the same m_controllerFrame that
        // getNewWristPose removed is put in front again. The ghost and the pane's pose are for a
        // held tool; with a held work object the pose goes into the report only.
        const Pose frame = m_controllerFrame;
        Pose asked;
        if (m_state->isTooldataHold()) {
            asked = tcpPoseFromWrist(wristPoseTF, frame);
            showGhostAtWrist(wristPoseTF, frame);
            updatePanePose(asked);
        } else if (m_state->isWobjHold()) {
            asked = wobjPoseFromWrist(wristPoseTF, frame);
        }
        vtl::broker::SignalBroker::reportEvent(std::to_string(eventId), asked.toString(), "", "");
    });
}

void TeachInstructionModel::onJumpToTargetSucceeded()
{
    // endMotion has to come first, since readControllerFrame measures the frame only when no
    // motion is pending.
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
    });
}

void TeachInstructionModel::onJumpToTargetFailed()
{
    endMotion();
    guarded("showing an unreachable target", [this] {
        auto* move = currentMove();
        if (!move || !m_state->isTooldataHold() || move->isJointTargetInst())
            return;
        // The TCP should be at the target, so taking the tframe off its right gives the wrist in
        // the world. That pose needs no further frame, hence the default one passed with it.
        const Pose at = vtl::physics::GetWorldPose(move->getTargetItemId());
        showGhostAtWrist(at * move->getToolData().tframe.inverse(), Pose());
        m_handle->showAt(at);
        updatePanePose(at);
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
        vtl::ControllerInterface* robot = controller();
        if (!robot)
            throw std::logic_error("the teach pane has no controller");
        const uint id = move->getId();
        const std::string display = move->getDisplayString();
        // Turning another kind of move into MoveC is refused with an event, and nothing is
        // changed.
        if (m_state->isMoveC() && move->getType() != Type::MoveC) {
            vtl::broker::SignalBroker::reportEvent("10022", display, "", "");
            return;
        }
        // A conversion the type command refuses throws here, before anything is pushed.
        const auto kind = Type(m_state->instructionType().toInt());
        std::unique_ptr<ModifyInstsTypeCommand> conversion;
        if (kind != move->getType())
            conversion = std::make_unique<ModifyInstsTypeCommand>(std::vector<unsigned>{id}, kind);
        {
            // The braces bound the macro: the pushes inside form one undo step, and it is closed
            // before the event is reported and the navigator reads the result.
            MacroGuard macro;
            auto* commands = vtl::CommandManager::inst();
            // The unique_ptr owns the command until release hands it to the command manager.
            if (conversion)
                commands->pushInternal(conversion.release());
            // Looked up again by id, since the conversion may have replaced the object behind the
            // old pointer.
            move = Require<vtl::task::MoveInst>(id, "move instruction");
            const std::pair<const char*, std::pair<uint, uint>> arguments[] = {
                {"zone", {m_zoneId, move->getZoneItemId()}},
                {"speed", {m_speedId, move->getSpeedItemId()}},
                {"tool", {m_tooldataId, move->getToolItemId()}},
                {"wobj", {m_wobjId, move->getWObjItemId()}},
            };
            for (const auto& [name, ids] : arguments) {
                // 0 means nothing was chosen, and an equal id nothing to change; neither gets a
                // command, so the undo step holds only real changes.
                if (ids.first != 0 && ids.first != ids.second)
                    commands->pushInternal(new SetInstructionArgumentValueCommand(id, name, QString::number(ids.first)));
            }
            move = Require<vtl::task::MoveInst>(id, "move instruction");
            // The target is read after the pushes, because they may have given the move another
            // one.
            setTargetId(move->getTargetItemId());
            if (move->isJointTargetInst()) {
                commands->pushInternal(new ModifyJointTargetCommand(
                    id, QString::fromStdString(move->getTargetItem()->getName()), robot->getJointTarget(m_taskId)));
            } else if (m_state->isValidRobhold()) {
                // With the tool held the handle marks the TCP. With the work object held the
                // handle is on that side instead, so the TCP is read from the scene.
                const Pose tcp = m_state->isTooldataHold() ? m_handle->handleWorldPose()
                                                           : vtl::physics::GetWorldPose(m_tooldataId);
                const auto newConf = robot->getConfData(m_taskId);
                auto* wobj = Require<vtl::task::WObjDataItem>(m_wobjId, "work object");
                // The target's new pose is relative to the work object's object frame: with that
                // frame at x = 2.0 and the TCP at 2.3, no turns, it is 0.3. The old pose and
                // m_oldConf go along as the values from before the change.
                const Pose frame = vtl::physics::GetWorldPose(m_wobjId) * wobj->getWobjDataAsIs().oframe;
                commands->pushInternal(new ManipulateTargetCommand(m_targetId, sdf::GetPose(m_targetId),
                                                                   frame.inverse() * tcp, m_oldConf, newConf));
            }
        }
        vtl::task::Instruction* modified = Require<vtl::task::Instruction>(id, "instruction");
        m_currentId = id;
        vtl::broker::SignalBroker::reportEvent("10021", modified->getDisplayString(), "", "");
        m_instNav->setInstruction(modified, InstructionNavigatorModel::InstType::MoveInst);
    });
}

void TeachInstructionModel::deleteInstruction()
{
    guarded("deleting the instruction", [this] {
        const vtl::task::Instruction* current = currentInstruction();
        vtl::task::Path* from = path();
        if (!current || !from)
            return;
        // The type and id are read out before the call deletes the object. Afterwards current is
        // not used again.
        vtl::ActionManager::inst()->invokeDeleteObjectCommand(int(current->getType()), current->getId());
        // The first move of the path takes over, not the neighbour of the deleted one.
        if (const auto first = from->getFirstMoveInstruction(); first && *first) {
            m_instNav->setInstruction(*first, InstructionNavigatorModel::InstType::MoveInst);
        } else {
            m_instNav->clearInstruction();
            m_state->setPathEmpty(true);
            m_currentId = 0;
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

#include "moc_TeachInstructionModel.cpp"
