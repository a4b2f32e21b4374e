/*
 * Moves one object by steps, typed values, a typed pose or mouse drags, and keeps the pose editor,
 * the drag handle and the title in line with it. Opening the pane stores the object id, and
 * showObject then derives the start, reference and handle poses that later moves build on. Object
 * poses are held in world coordinates; the editor sees them relative to the reference frame. A
 * drag runs from press through moves to release inside one command macro and measures from the
 * pose at the press.
 */
#include "plugins/home/model/ManipulateObjectModel.h"

#include "plugins/home/command/PoseCommands.h"
#include "plugins/home/model/MoveFailure.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/CommandManager.h"
#include "physics/World.h"
#include "qmlgui/MouseHandler.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/SdfManager.h"
#include "selection/VisualSelection.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "visual/DragHandle.h"
#include "visual/GuiVisual.h"
#include "visual/Scene.h"

#include <stdexcept>

namespace plugin::home {

namespace {

using ManipulatePose = ManipulateObjectModel::Pose;
using Posef = ManipulateObjectModel::Posef;
using ManipulateVec3f = ManipulateObjectModel::Vec3f;
using ReferenceFrame = vtl::gui::SelectReferenceFrameModel::ReferenceFrame;

// Gives 0 when there is no scene, no selection service or no visual under the mouse, which
// onHandlePressed takes as a press beside the handle. Otherwise it is the mode the handle reports
// for the visual hit; the drag code reads 1 to 3 as translations and 4 to 6 as rotations.
int scenePickMode(float x, float y)
{
    auto* selection = vtl::selection::VisualSelection::Get();
    if (!vtl::visual::Scene::Get() || !selection)
        return 0;
    const vtl::selection::Result hit = selection->select(x, y);
    if (!hit.hit || !hit.visual)
        return 0;
    auto* handle = vtl::visual::DragHandle::Get();
    handle->setMode(hit.visual);
    return int(handle->getMode());
}

ManipulateVec3f sceneDisplacement(float fromX, float fromY, float toX, float toY, const Posef& handle, const ManipulateVec3f& axis)
{
    return vtl::visual::GuiVisual::MouseDisplacement({fromX, fromY}, {toX, toY}, handle, axis);
}

QString manipulatedItemName(unsigned id)
{
    return QString::fromStdString(sdf::SdfManager::Get(id)->getName());
}

// Null for 0, for an unknown id and for an object that is not a move, so callers need to test just
// the pointer.
const vtl::task::MoveInst* moveOf(unsigned instructionId)
{
    if (instructionId == 0 || !sdf::SdfManager::Exists(instructionId))
        return nullptr;
    return dynamic_cast<const vtl::task::MoveInst*>(sdf::SdfManager::Get(instructionId));
}

} // namespace

// The drag code reaches picking and displacement through m_dragView, not by calling the two scene
// functions directly.
ManipulateObjectModel::ManipulateObjectModel(QObject* parent)
    : QObject(parent), m_dragView{scenePickMode, sceneDisplacement}
{
    // All four helpers are deleted in the destructor. HandleManager is created without a parent,
    // so that delete is what frees it.
    m_stateManager = new ObjectStateManager(this);
    m_uiManager = new UIManager(this);
    m_transformAssistant = new TransformAssistant(this);
    m_handleManager = new HandleManager();

    // The helpers' signals are passed on as this object's own, so listeners need not know the
    // helpers.
    connect(m_stateManager, &ObjectStateManager::objectStateChanged, this,
            &ManipulateObjectModel::objectStateChanged);
    connect(m_uiManager, &UIManager::uiModeChanged, this, &ManipulateObjectModel::uiModeChanged);
    connect(m_uiManager, &UIManager::objectTypeChanged, this, &ManipulateObjectModel::objectTypeChanged);
    connect(m_uiManager, &UIManager::objectDisplayChanged, this, &ManipulateObjectModel::objectDisplayChanged);
    connect(m_uiManager, &UIManager::isStepEditingChanged, this, &ManipulateObjectModel::isStepEditingChanged);

    // One pane opening belongs to one model: the connection ends after its first delivery.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &ManipulateObjectModel::onOpenPane,
                Qt::SingleShotConnection);
    if (auto* mouse = vtl::gui::MouseHandler::Get()) {
        connect(mouse, &vtl::gui::MouseHandler::handPressed, this, &ManipulateObjectModel::onHandlePressed);
        connect(mouse, &vtl::gui::MouseHandler::handMoving, this, &ManipulateObjectModel::onHandleMoving);
        connect(mouse, &vtl::gui::MouseHandler::handReleased, this, &ManipulateObjectModel::onHandleReleased);
    }
    connect(&m_referenceFrameModel, &vtl::gui::SelectReferenceFrameModel::referenceFrameChanged, this,
            &ManipulateObjectModel::onReferenceFrameChanged);
    if (auto* selection = vtl::gui::TreeSelectionModel::Get())
        connect(selection, &vtl::gui::TreeSelectionModel::selectionChanged, this, [this] {
            auto* tree = vtl::gui::TreeSelectionModel::Get();
            // A tree selection counts only while the user is picking a target, and only when it is
            // a single item.
            if (m_selectingTarget && tree && tree->hasSingleSelection())
                RunReported(tr("Select target"), [&] { selectTargetObject(tree->getSelectedId()); });
        });
    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    connect(broker, &vtl::broker::SignalBrokerPrivate::worldPoseChanged, this,
            &ManipulateObjectModel::onWorldPoseChanged);
    connect(broker, &vtl::broker::SignalBrokerPrivate::layoutObjectRemoved, this,
            &ManipulateObjectModel::onLayoutObjectRemoved);
    connect(broker, &vtl::broker::SignalBrokerPrivate::preRemoveSC, this, &ManipulateObjectModel::onPreRemoveSC);
}

ManipulateObjectModel::~ManipulateObjectModel()
{
    // The press opened a macro. If the pane goes away in mid-drag no release will close it, so it
    // is closed here.
    if (m_dragging)
        vtl::CommandManager::inst()->endMacro();
    delete m_stateManager;
    delete m_uiManager;
    delete m_transformAssistant;
    delete m_handleManager;
}

// --- properties ---

void ManipulateObjectModel::setAxis(AxisKind axis)
{
    if (m_axis == axis)
        return;
    m_axis = axis;
    emit axisChanged();
    // The shown values count along the old axis and mean nothing on the new one. With 30 left over
    // from X, typing 10 for Y would move the object by -20.
    resetTransformValue();
}

// Stores the value without moving the object. It becomes the base from which translateByValue
// takes its difference.
void ManipulateObjectModel::setTranslationValue(double value)
{
    if (m_translationValue == value)
        return;
    m_translationValue = value;
    emit translationValueChanged();
}

void ManipulateObjectModel::setTranslationStep(double value)
{
    SetStep(this, m_translationStep, value, tr("The translation step"), &ManipulateObjectModel::translationStepChanged);
}

void ManipulateObjectModel::setRotationValue(double value)
{
    // As with the translation value, this moves nothing; rotateByValue measures from it.
    if (m_rotationValue == value)
        return;
    m_rotationValue = value;
    emit rotationValueChanged();
}

void ManipulateObjectModel::setRotationStep(double value)
{
    SetStep(this, m_rotationStep, value, tr("The rotation step"), &ManipulateObjectModel::rotationStepChanged);
}

bool ManipulateObjectModel::switchHandleEnabled() const
{
    // Under the Local frame the handle stays at the object: onReferenceFrameChanged puts it back
    // there and switchHandle does nothing.
    return m_referenceFrameModel.getReferenceFrame() != ReferenceFrame::Local;
}

void ManipulateObjectModel::setSelectingTarget(bool selecting)
{
    if (m_selectingTarget == selecting)
        return;
    m_selectingTarget = selecting;
    emit isSelectingTargetChanged();
}

void ManipulateObjectModel::setCurrentTargetType(TargetType type)
{
    if (m_targetType == type)
        return;
    m_targetType = type;
    emit currentTargetTypeChanged();
}

void ManipulateObjectModel::setHandleAtReferenceFrame(bool atReference)
{
    if (m_handleAtReferenceFrame == atReference)
        return;
    m_handleAtReferenceFrame = atReference;
    emit handleAtReferenceFrameChanged();
}

bool ManipulateObjectModel::getUIElementVisible(int elem, int mode) const
{
    return UIManager::IsElementVisible(UIManager::UIElement(elem), UIManager::UIMode(mode));
}

void ManipulateObjectModel::setStepEditing(bool editing)
{
    m_uiManager->setStepEditing(editing);
}

// --- opening ---

void ManipulateObjectModel::onOpenPane(QVariantList args)
{
    RunReported(tr("Manipulate"), [&] {
        // Both checks come before any change, so a bad opening leaves the present object and its
        // handle alone.
        if (args.size() != 1)
            throw std::logic_error("the manipulation pane takes exactly the object id");
        const unsigned id = args.front().toUInt();
        if (id == 0 || !sdf::SdfManager::Exists(id))
            throw std::logic_error("object " + std::to_string(id) + " does not exist");
        m_handleManager->detachHandle();
        // The default has to come first, because the two calls below may replace it with the
        // Manipulator or MoveC mode.
        m_uiManager->setUiMode(UIManager::UIMode::Default);
        // Must run before initObject, which reads the type name and the manipulator state set
        // here.
        updateObjectInfo(id);
        initObject(id);
        m_uiManager->updateTitle();
    });
}

// Looks the object up in the layout tree, then in the station data tree, and last by its kind in
// the document. A robot found in the layout, or by kind without the trees, also switches state and
// mode to Manipulator, which makes initObject keep the handle hidden.
void ManipulateObjectModel::updateObjectInfo(unsigned id)
{
    auto describe = [this, id](vtl::gui::TreeModel* tree) {
        const vtl::gui::TreeItemType type = tree->getType(id);
        m_uiManager->setObjectType(type);
        QString name;
        // A type without a display name leaves the name empty and does not stop the pane from
        // opening.
        try {
            name = vtl::gui::typeDisplayName(type);
        } catch (const std::logic_error&) {
        }
        m_uiManager->setObjectTypeName(name);
        auto* layout = vtl::gui::LayoutModel::Get();
        m_uiManager->setObjectDisplay(layout ? layout->getObjectFullName(id) : manipulatedItemName(id));
        return type;
    };
    auto* layout = vtl::gui::LayoutModel::Get();
    auto* data = vtl::gui::StationDataModel::Get();
    if (layout && layout->containsItem(id)) {
        if (describe(layout) == vtl::gui::TreeItemType::Manipulator) {
            m_stateManager->setObjectState(ObjectStateManager::ObjectState::Manipulator);
            m_uiManager->setUiMode(UIManager::UIMode::Manipulator);
        }
    } else if (data && data->containsItem(id)) {
        describe(data);
    } else if (sdf::SdfManager::IsA(id, sdf::ObjectType::RobTargetDataItem)) {
        // More than a label: initObject compares the type name with this text to decide whether to
        // look for the move that uses the target.
        m_uiManager->setObjectTypeName(QStringLiteral("Target"));
        m_uiManager->setObjectDisplay(manipulatedItemName(id));
    } else {
        m_uiManager->setObjectDisplay(manipulatedItemName(id));
        // Without the object trees (no window) a robot is still known by its kind.
        if (sdf::SdfManager::IsA(id, sdf::ObjectType::Manipulator)) {
            m_uiManager->setObjectType(vtl::gui::TreeItemType::Manipulator);
            m_stateManager->setObjectState(ObjectStateManager::ObjectState::Manipulator);
            m_uiManager->setUiMode(UIManager::UIMode::Manipulator);
        }
    }
}

// Expects updateObjectInfo to have run for the same id. For the target of a circular move it also
// records both of the move's points, so that setTargetType can switch between them.
void ManipulateObjectModel::initObject(unsigned id)
{
    m_objectId = id;
    if (m_uiManager->objectTypeName() == QLatin1String("Target")) {
        const auto* target = sdf::SdfManager::Get<vtl::task::RobTargetDataItem>(id);
        // A target need not belong to a move; a null move leaves it an ordinary object to be
        // moved.
        const vtl::task::MoveInst* move = target ? moveOf(target->getInstructionId()) : nullptr;
        if (move && move->getType() == sdf::ObjectType::MoveC) {
            m_stateManager->setObjectState(ObjectStateManager::ObjectState::MoveC);
            m_uiManager->setUiMode(UIManager::UIMode::MoveC);
            m_targetItemId = move->getTargetItemId();
            m_circleItemId = move->getCircleItemId();
        }
    }
    // Computes m_handlePose, which the attach below needs.
    showObject(id);
    m_handleManager->attachHandle(m_handlePose);
    if (m_stateManager->isManipulatorState())
        m_handleManager->hideHandle(); // until the user answers whether data follow the robot
    else
        m_handleManager->showHandle();
}

// Poses, pose editor, reference frame and handle for the object now moved.
void ManipulateObjectModel::showObject(unsigned id)
{
    m_objectId = id;
    // Start and current pose are equal until something moves the object.
    m_startPose = m_currentPose = vtl::physics::GetWorldPose(id);
    // Needs m_objectId, set above, and has to precede the pane and handle poses, which are both
    // computed from the reference pose.
    readReferencePose();
    showPanePose(m_startPose);
    // Cleared before the handle pose is computed, since computeHandlePose reads the flag: each
    // newly shown object starts with the handle at itself.
    setHandleAtReferenceFrame(false);
    m_handlePose = computeHandlePose(m_currentPose);
}

// --- poses ---

Posef ManipulateObjectModel::computeHandlePose(const ManipulatePose& objectPose) const
{
    // The orientation comes from the reference frame in both cases; the flag chooses the position
    // alone. With the object at x = 5 and the reference at x = 1, the handle sits at 5, or at 1
    // when the flag is set.
    const auto& position = m_handleAtReferenceFrame ? m_referencePose.pos : objectPose.pos;
    return Posef(ManipulatePose(position, m_referencePose.orient));
}

void ManipulateObjectModel::readReferencePose()
{
    m_referencePose = m_referenceFrameModel.getReferenceFramePose(m_objectId);
}

void ManipulateObjectModel::showPanePose(const ManipulatePose& pose)
{
    // The editor gets the pose relative to the reference frame: with unrotated frames, a reference
    // at x = 100 and an object at x = 130 show 30. setObjectPose does the reverse.
    m_poseEditorModel.setReferencePose(m_referencePose);
    m_poseEditorModel.setPanePose(m_referencePose.inverse() * pose);
}

void ManipulateObjectModel::refreshPane(const ManipulatePose& pose, bool keepStart)
{
    // A drag keeps the start so that its next move still measures from the press. After a step the
    // current pose becomes the new start.
    if (!keepStart)
        m_startPose = m_currentPose;
    readReferencePose();
    showPanePose(pose);
}

// --- steps ---

void ManipulateObjectModel::applyDeltaPose(const ManipulatePose& delta)
{
    if (m_objectId == 0)
        throw std::logic_error("no object to move");
    // Read afresh, not taken from m_currentPose, so the step builds on where the object now
    // stands.
    const ManipulatePose world = vtl::physics::GetWorldPose(m_objectId);
    readReferencePose();
    m_handlePose = computeHandlePose(world);
    // The handle frame in double precision, so steps do not drift.
    const ManipulatePose handle(m_handleAtReferenceFrame ? m_referencePose.pos : world.pos, m_referencePose.orient);
    // Applies the delta in the handle's frame: the world pose is taken into that frame, changed
    // and brought back. With the handle turned 90 degrees about Z, a delta of 10 along X moves the
    // object 10 along world Y. A rotation turns the object about the handle's position, so with
    // the handle at the reference frame the object swings around it.
    const ManipulatePose moved = handle * delta * handle.inverse() * world;
    m_startPose = world;
    m_currentPose = moved;
    changeObjectPose(m_objectId, m_startPose, moved, m_moveDataFollowing);
    // Makes the moved pose the start for the next change and shows it in the editor.
    refreshPane(moved, false);
    readReferencePose();
    m_handlePose = computeHandlePose(moved);
    m_handleManager->setHandlePose(ManipulatePose(m_handlePose));
}

void ManipulateObjectModel::applyTranslation(double distance)
{
    // The axis pose carries a unit translation, so a negative distance moves backwards along the
    // same axis.
    const ManipulatePose unit = TransformAssistant::translationAxis(TransformAssistant::AxisKind(int(m_axis)));
    applyDeltaPose(ManipulatePose(unit.pos * distance));
}

void ManipulateObjectModel::applyRotation(double degrees)
{
    applyDeltaPose(TransformAssistant::rotationPose(TransformAssistant::AxisKind(int(m_axis)),
                                                    TransformAssistant::degreeToRadian(degrees)));
}

void ManipulateObjectModel::translateForward()
{
    RunReported(tr("Move"), [&] {
        // The object moves first and the shown value follows, so a step that throws is not
        // counted. The other step methods keep the same order.
        applyTranslation(m_translationStep);
        m_translationValue += m_translationStep;
        emit translationValueChanged();
    });
}

void ManipulateObjectModel::translateBackward()
{
    RunReported(tr("Move"), [&] {
        applyTranslation(-m_translationStep);
        m_translationValue -= m_translationStep;
        emit translationValueChanged();
    });
}

void ManipulateObjectModel::translateByValue(double value)
{
    RunReported(tr("Move"), [&] {
        RequireNumber(value, tr("The translation"));
        // The typed value is a total since the last reset, not a further step: with 30 shown,
        // typing 50 moves the object by 20, and typing 50 again moves it by 0.
        applyTranslation(value - m_translationValue);
        m_translationValue = value;
        emit translationValueChanged();
    });
}

void ManipulateObjectModel::rotateForward()
{
    RunReported(tr("Rotate"), [&] {
        applyRotation(m_rotationStep);
        m_rotationValue += m_rotationStep;
        emit rotationValueChanged();
    });
}

void ManipulateObjectModel::rotateBackward()
{
    RunReported(tr("Rotate"), [&] {
        applyRotation(-m_rotationStep);
        m_rotationValue -= m_rotationStep;
        emit rotationValueChanged();
    });
}

void ManipulateObjectModel::rotateByValue(double value)
{
    RunReported(tr("Rotate"), [&] {
        RequireNumber(value, tr("The rotation"));
        // Again a total: with 90 shown, typing 45 turns the object back by 45 degrees.
        applyRotation(value - m_rotationValue);
        m_rotationValue = value;
        emit rotationValueChanged();
    });
}

void ManipulateObjectModel::resetTransformValue()
{
    m_translationValue = 0;
    emit translationValueChanged();
    m_rotationValue = 0;
    emit rotationValueChanged();
}

void ManipulateObjectModel::setMoveUlvarObjectEnabled(bool enabled)
{
    // The user's answer for a robot, passed along with each later pose change. initObject left the
    // handle hidden until now, and it is shown for either answer.
    m_moveDataFollowing = enabled;
    m_handleManager->showHandle();
}

void ManipulateObjectModel::hideDragHandle()
{
    m_handleManager->hideHandle();
}

void ManipulateObjectModel::cleanupDragHandle()
{
    m_handleManager->detachHandle();
    m_handleManager->hideHandle();
}

void ManipulateObjectModel::setObjectPose(QVector3D pos, QQuaternion rot)
{
    // The typed pose is relative to the reference frame last shown in the pane, so it is
    // multiplied by that frame to get the world pose. With an unrotated reference at x = 100,
    // typing 30 puts the object at 130.
    RunReported(tr("Set pose"), [&] {
        if (m_objectId == 0)
            throw std::logic_error("no object to move");
        const ManipulatePose typed(vtl::rob::PosTemplate<double>(pos.x(), pos.y(), pos.z()),
                         vtl::rob::OrientTemplate<double>(rot.scalar(), rot.x(), rot.y(), rot.z()));
        const ManipulatePose moved = m_referencePose * typed;
        m_currentPose = moved;
        // The start pose is passed as the old pose, so m_startPose has to be kept up to date by
        // whatever moves the object; the line below does so for this move.
        changeObjectPose(m_objectId, m_startPose, moved, m_moveDataFollowing);
        m_startPose = moved;
        readReferencePose();
        m_handlePose = computeHandlePose(moved);
        m_handleManager->setHandlePose(ManipulatePose(m_handlePose));
        // The shown step totals no longer describe how the object reached its place, so they begin
        // again at 0.
        resetTransformValue();
    });
}

// --- reference frame and handle position ---

void ManipulateObjectModel::onReferenceFrameChanged()
{
    // Emitted even without an object, because the answer depends on the chosen frame alone.
    emit switchHandleEnabledChanged();
    if (m_objectId == 0)
        return;
    RunReported(tr("Reference frame"), [&] {
        m_referencePose = m_referenceFrameModel.getReferenceFramePose(m_objectId);
        // Has to precede computeHandlePose, which reads the flag.
        if (m_referenceFrameModel.getReferenceFrame() == ReferenceFrame::Local)
            setHandleAtReferenceFrame(false);
        m_handlePose = computeHandlePose(m_currentPose);
        m_handleManager->attachHandle(m_handlePose);
        // The object has not moved; its numbers change because they are now relative to another
        // frame.
        showPanePose(m_startPose);
    });
}

void ManipulateObjectModel::switchHandle()
{
    if (m_objectId == 0 || !switchHandleEnabled())
        return;
    RunReported(tr("Switch handle"), [&] {
        // Moves the handle between object and reference frame, never the object. Later rotations
        // then turn about the new handle position.
        setHandleAtReferenceFrame(!m_handleAtReferenceFrame);
        m_currentPose = vtl::physics::GetWorldPose(m_objectId);
        readReferencePose();
        m_handlePose = computeHandlePose(m_currentPose);
        m_handleManager->setHandlePose(ManipulatePose(m_handlePose));
    });
}

// --- robot targets of circular moves ---

void ManipulateObjectModel::setTargetType(int value)
{
    RunReported(tr("Select target"), [&] {
        if (m_objectId == 0)
            throw std::logic_error("no object to move");
        const auto type = TargetType(value);
        setCurrentTargetType(type);
        // Any value other than CircleTarget selects the move's end point. Both ids are 0 after
        // selecting a move that is not circular, which ends in the error below.
        const unsigned id = type == TargetType::CircleTarget ? m_circleItemId : m_targetItemId;
        if (id == 0 || !sdf::SdfManager::Exists(id))
            throw std::logic_error("the circular move has no such point");
        // From here on the chosen point is the object that steps and drags move.
        showObject(id);
        m_handleManager->setHandlePose(ManipulatePose(m_handlePose));
        m_uiManager->setObjectDisplay(manipulatedItemName(id));
        m_uiManager->updateTitle();
    });
}

// Takes the id of a move instruction, not of the target itself, and switches the pane to that
// move's target. The checks come before any change, so false means the pane still shows what it
// did.
bool ManipulateObjectModel::selectTargetObject(uint targetId)
{
    const vtl::task::MoveInst* move = moveOf(targetId);
    if (!move)
        return false;
    const unsigned target = move->getTargetItemId();
    if (target == 0 || !sdf::SdfManager::Exists(target))
        return false;
    m_uiManager->setObjectTypeName(QStringLiteral("Target"));
    m_uiManager->setObjectDisplay(manipulatedItemName(target));
    showObject(target);
    m_handleManager->setHandlePose(ManipulatePose(m_handlePose));
    if (move->getType() == sdf::ObjectType::MoveC) {
        m_stateManager->setObjectState(ObjectStateManager::ObjectState::MoveC);
        m_uiManager->setUiMode(UIManager::UIMode::MoveC);
        m_targetItemId = target;
        m_circleItemId = move->getCircleItemId();
    } else {
        // Clears a MoveC or Manipulator state left by the object shown before.
        m_stateManager->setObjectState(ObjectStateManager::ObjectState::Normal);
        m_uiManager->setUiMode(UIManager::UIMode::Default);
        m_targetItemId = m_circleItemId = 0;
    }
    // showObject above took the move's end point, so the selector has to agree with it.
    m_targetType = TargetType::ToTarget;
    emit currentTargetTypeChanged();
    resetTransformValue();
    m_uiManager->updateTitle();
    return true;
}

// --- broker ---

void ManipulateObjectModel::onWorldPoseChanged(uint id)
{
    // During a drag every move measures from the press: the start stays.
    if (id != m_objectId || m_objectId == 0 || m_dragging)
        return;
    RunReported(tr("Manipulate"), [&] {
        // A move made elsewhere has to become the new start, because setObjectPose hands the start
        // on as the old pose.
        m_startPose = vtl::physics::GetWorldPose(id);
        m_poseEditorModel.setPanePose(m_referencePose.inverse() * m_startPose);
    });
}

void ManipulateObjectModel::onLayoutObjectRemoved(uint id, uint)
{
    // The pane has nothing left to move once its object is removed. Id 0 stands for no object and
    // is ruled out first.
    if (id != 0 && id == m_objectId)
        if (auto* assistant = vtl::gui::SignalAssistant::Get())
            emit assistant->closeActionDialog();
}

void ManipulateObjectModel::onPreRemoveSC(uint scId, uint)
{
    auto* layout = vtl::gui::LayoutModel::Get();
    // The object may be removed as part of a component that contains it, so containment is
    // checked, not equal ids.
    if (m_objectId != 0 && layout && layout->scHasChild(scId, m_objectId))
        if (auto* assistant = vtl::gui::SignalAssistant::Get())
            emit assistant->closeActionDialog();
}

// --- the drag handle ---

void ManipulateObjectModel::onHandlePressed(float x, float y)
{
    auto* commands = vtl::CommandManager::inst();
    // A press whose release was lost closes the earlier drag first.
    if (m_dragging)
        commands->endMacro();
    // m_dragging is true exactly while a macro of this model is open. The macro opens on each
    // press, even one that misses the handle, and the release closes it.
    commands->beginMacro();
    m_dragging = true;
    RunReported(tr("Drag"), [&] {
        m_dragMode = m_dragView.pickMode ? m_dragView.pickMode(x, y) : 0;
        // A miss leaves the poses alone; with mode 0 the moves that follow are ignored.
        if (m_dragMode == 0 || m_objectId == 0)
            return;
        readReferencePose();
        // The start pose is the base of the whole drag, and the handle pose computed from it stays
        // fixed until the release.
        m_currentPose = m_startPose;
        m_handlePose = computeHandlePose(m_startPose);
        m_transformAssistant->beginDrag(x, y, m_dragMode, m_handlePose);
    });
}

// Called with m_dragMode from 1 to 3 only; onHandleMoving checks this, and the array index relies
// on it.
void ManipulateObjectModel::dragTranslate(float x, float y)
{
    static const ManipulateVec3f axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const auto [pressX, pressY] = m_transformAssistant->pressPosition();
    // Measured from the press to the present mouse position, not from the last move, so rounding
    // does not add up over a long drag.
    const ManipulateVec3f s = m_dragView.displacement(pressX, pressY, x, y, m_handlePose, axes[m_dragMode - 1]);
    const vtl::rob::Vec3Template<double> shift(s.x, s.y, s.z);
    // A handle at the reference frame stays where it is and just the object shifts. Otherwise the
    // handle moves, and the object takes its new position and keeps its own orientation.
    if (m_handleAtReferenceFrame) {
        m_currentPose = ManipulatePose(m_startPose.pos + shift, m_startPose.orient);
    } else {
        // A copy: changing m_handlePose would add this shift again on the next mouse move.
        Posef moved = m_handlePose;
        moved.pos += s;
        m_handleManager->setHandlePose(ManipulatePose(moved));
        m_currentPose = ManipulatePose(vtl::rob::PosTemplate<double>(moved.pos), m_currentPose.orient);
    }
}

// False means the mouse position gives no angle; the object then keeps its pose for this move.
bool ManipulateObjectModel::dragRotate(float x, float y)
{
    const std::optional<float> angle = m_transformAssistant->rotationAngle(x, y);
    if (!angle)
        return false;
    // Modes 4, 5 and 6 become RX and the two kinds after it: mode 5 gives RX + 1.
    const auto kind = TransformAssistant::AxisKind(int(TransformAssistant::AxisKind::RX) + m_dragMode - 4);
    const Posef turn(TransformAssistant::rotationPose(kind, *angle));
    const Posef start(m_startPose);
    // Turns the start pose about the handle as it stood at the press. As the base is the start and
    // not the last pose, the angle has to be the whole turn so far.
    m_currentPose = ManipulatePose(m_handlePose * turn * m_handlePose.inverse() * start);
    if (!m_handleAtReferenceFrame) {
        // The reference frame is read again for the handle's orientation, while its position
        // follows the object.
        const ManipulatePose reference = m_referenceFrameModel.getReferenceFramePose(m_objectId);
        m_handleManager->setHandlePose(ManipulatePose(m_currentPose.pos, reference.orient));
    }
    return true;
}

void ManipulateObjectModel::onHandleMoving(float x, float y)
{
    // Keeps modes outside 1 to 6 away from the axis lookup and the axis kind computed in the two
    // drag methods.
    if (!m_dragging || m_objectId == 0 || m_dragMode < 1 || m_dragMode > 6)
        return;
    RunReported(tr("Drag"), [&] {
        if (m_dragMode <= 3)
            dragTranslate(x, y);
        else if (!dragRotate(x, y))
            return;
        // The old pose is where the object stands now, not at the press, so each mouse move is its
        // own change within the macro.
        changeObjectPose(m_objectId, vtl::physics::GetWorldPose(m_objectId), m_currentPose, m_moveDataFollowing);
        // Keeps the start pose, from which the next mouse move measures again.
        refreshPane(m_currentPose, true);
    });
}

void ManipulateObjectModel::onHandleReleased()
{
    // A release without a press opened no macro, so there is none to close.
    if (!m_dragging)
        return;
    RunReported(tr("Drag"), [&] {
        if (m_dragMode != 0 && m_objectId != 0) {
            // The dragged pose becomes the start for whatever comes next, and the handle is placed
            // anew from it.
            m_startPose = m_currentPose;
            readReferencePose();
            m_handlePose = computeHandlePose(m_currentPose);
            m_transformAssistant->setHandlePosition(m_handlePose);
            m_handleManager->setHandlePose(ManipulatePose(m_handlePose));
        }
    });
    // Runs for a press that missed the handle too, since that press also opened a macro.
    m_dragging = false;
    vtl::CommandManager::inst()->endMacro();
    m_handleManager->resetHandle();
}

} // namespace plugin::home

#include "moc_ManipulateObjectModel.cpp"
