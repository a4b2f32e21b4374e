#pragma once

#include "plugins/taskdata/model/TeachAssistants.h"

#include "rob/ConfData.h"
#include "rob/Pose.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vtl {
class ControllerInterface;
}
namespace vtl::gui {
class IdNameModel;
class PoseEditorModel;
}  // namespace vtl::gui
namespace vtl::layout {
class Manipulator;
}
namespace vtl::task {
class Instruction;
class MoveInst;
class Path;
class Task;
}  // namespace vtl::task

namespace plugin::taskdata {

class InstructionNavigatorModel;

// The teach pane: the robot is jogged by steps, handle drags, joint sliders,
// stored mechanism poses or a pose entry, and where it stands is taught as a new move before or after the current instruction or
// at the end of the path. The teach buttons wait for the controller's answer
// to a jog or jump, so that a taught target is always a pose the robot took.
class TeachInstructionModel : public TeachEnums {
    Q_OBJECT
    Q_PROPERTY(uint targetId READ targetId WRITE setTargetId NOTIFY targetIdChanged)
    Q_PROPERTY(uint taskId READ taskId WRITE setTaskId NOTIFY taskIdChanged)
    Q_PROPERTY(uint mechanismId READ mechanismId WRITE setMechanismId NOTIFY mechanismIdChanged)
    Q_PROPERTY(double translationStep READ translationStep WRITE setTranslationStep NOTIFY translationStepChanged)
    Q_PROPERTY(double rotationStep READ rotationStep WRITE setRotationStep NOTIFY rotationStepChanged)
    Q_PROPERTY(AxisKind axis READ axis WRITE setAxis NOTIFY axisChanged)
    Q_PROPERTY(double translationValue READ translationValue WRITE setTranslationValue NOTIFY translationValueChanged)
    Q_PROPERTY(double rotationValue READ rotationValue WRITE setRotationValue NOTIFY rotationValueChanged)
    Q_PROPERTY(plugin::taskdata::InstructionNavigatorModel* instNavModel READ instNavModel CONSTANT)
    Q_PROPERTY(QVariant instructionType READ instructionType WRITE setInstructionType NOTIFY instructionTypeChanged)
    Q_PROPERTY(uint tooldataId READ tooldataId WRITE setTooldataId NOTIFY tooldataIdChanged)
    Q_PROPERTY(uint wobjId READ wobjId WRITE setWobjId NOTIFY wobjIdChanged)
    Q_PROPERTY(uint speedId READ speedId WRITE setSpeedId NOTIFY speedIdChanged)
    Q_PROPERTY(uint zoneId READ zoneId WRITE setZoneId NOTIFY zoneIdChanged)
    Q_PROPERTY(bool isPathEmpty READ isPathEmpty WRITE setIsPathEmpty NOTIFY isPathEmptyChanged)
    Q_PROPERTY(QQmlListProperty<vtl::gui::IdNameModel> extAxisList READ extAxisList NOTIFY extAxisListChanged)
    Q_PROPERTY(QStringList mechanismPoses READ mechanismPoses WRITE setMechanismPoses NOTIFY mechanismPosesChanged)
    Q_PROPERTY(RobHoldStatus robholdStatus READ robholdStatus WRITE setRobholdStatus NOTIFY robholdStatusChanged)
    Q_PROPERTY(bool transformEnabled READ transformEnabled WRITE setTransformEnabled NOTIFY transformEnabledChanged)
    Q_PROPERTY(bool teachEnabled READ teachEnabled WRITE setTeachEnabled NOTIFY teachEnabledChanged)
    Q_PROPERTY(bool teachAtLastEnabled READ teachAtLastEnabled WRITE setTeachAtLastEnabled NOTIFY
                   teachAtLastEnabledChanged)
    Q_PROPERTY(bool switchHandleEnabled READ switchHandleEnabled WRITE setSwitchHandleEnabled NOTIFY
                   switchHandleEnabledChanged)
    Q_PROPERTY(bool modifyInstructionEnabled READ modifyInstructionEnabled WRITE setModifyInstructionEnabled NOTIFY
                   modifyInstructionEnabledChanged)
    Q_PROPERTY(vtl::gui::PoseEditorModel* moveObjectPoseModel READ moveObjectPoseModel CONSTANT)
    Q_PROPERTY(bool isStepEditing READ isStepEditing WRITE setIsStepEditing NOTIFY isStepEditingChanged)
    Q_PROPERTY(bool motionPending READ motionPending NOTIFY motionPendingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    using Pose = vtl::rob::PoseTemplate<double>;

    explicit TeachInstructionModel(QObject* parent = nullptr);
    ~TeachInstructionModel() override;

    uint targetId() const { return m_targetId; }
    void setTargetId(uint id);
    uint taskId() const { return m_taskId; }
    void setTaskId(uint id);
    uint mechanismId() const { return m_mechanismId; }
    void setMechanismId(uint id);
    double translationStep() const { return m_motion->translationStep(); }
    void setTranslationStep(double value);
    double rotationStep() const { return m_motion->rotationStep(); }
    void setRotationStep(double value);
    AxisKind axis() const { return m_motion->axis(); }
    void setAxis(AxisKind axis);
    double translationValue() const { return m_motion->translationValue(); }
    void setTranslationValue(double value);
    double rotationValue() const { return m_motion->rotationValue(); }
    void setRotationValue(double value);
    InstructionNavigatorModel* instNavModel() const { return m_instNav; }
    QVariant instructionType() const { return m_state->instructionType(); }
    void setInstructionType(const QVariant& type);
    uint tooldataId() const { return m_tooldataId; }
    void setTooldataId(uint id);
    uint wobjId() const { return m_wobjId; }
    void setWobjId(uint id);
    uint speedId() const { return m_speedId; }
    void setSpeedId(uint id);
    uint zoneId() const { return m_zoneId; }
    void setZoneId(uint id);
    bool isPathEmpty() const { return m_state->isPathEmpty(); }
    void setIsPathEmpty(bool empty) { m_state->setPathEmpty(empty); }
    QQmlListProperty<vtl::gui::IdNameModel> extAxisList();
    const QList<vtl::gui::IdNameModel*>& extAxes() const { return m_extAxes; }
    QStringList mechanismPoses() const { return m_mechanismPoses; }
    void setMechanismPoses(const QStringList& poses);
    vtl::gui::PoseEditorModel* moveObjectPoseModel() const { return m_poseEditor; }
    RobHoldStatus robholdStatus() const { return m_state->robholdStatus(); }
    void setRobholdStatus(RobHoldStatus status) { m_state->setRobholdStatus(status); }
    bool transformEnabled() const { return m_ui->transformEnabled(); }
    void setTransformEnabled(bool value) { m_ui->setTransformEnabled(value); }
    bool teachEnabled() const { return m_ui->teachEnabled() && !motionPending(); }
    void setTeachEnabled(bool value) { m_ui->setTeachEnabled(value); }
    bool teachAtLastEnabled() const { return m_ui->teachAtLastEnabled() && !motionPending(); }
    void setTeachAtLastEnabled(bool value) { m_ui->setTeachAtLastEnabled(value); }
    bool switchHandleEnabled() const { return m_ui->switchHandleEnabled(); }
    void setSwitchHandleEnabled(bool value) { m_ui->setSwitchHandleEnabled(value); }
    bool modifyInstructionEnabled() const { return m_ui->modifyInstructionEnabled(); }
    void setModifyInstructionEnabled(bool value) { m_ui->setModifyInstructionEnabled(value); }
    bool isStepEditing() const { return m_ui->isStepEditing(); }
    void setIsStepEditing(bool value) { m_ui->setStepEditing(value); }
    bool motionPending() const { return m_pendingMotions > 0; }
    QString errorText() const { return m_errorText; }

    Q_INVOKABLE void translateForward();
    Q_INVOKABLE void translateBackward();
    Q_INVOKABLE void translateByValue(double value);
    Q_INVOKABLE void rotateForward();
    Q_INVOKABLE void rotateBackward();
    Q_INVOKABLE void rotateByValue(double value);
    Q_INVOKABLE void setPoseByValue(const QVariant& pose);
    Q_INVOKABLE void jumpToPose(uint index);

    Q_INVOKABLE void teachBefore();
    Q_INVOKABLE void teachAfter();
    Q_INVOKABLE void teachAtLast();
    Q_INVOKABLE void switchHandle();
    Q_INVOKABLE void modifyInstruction();
    Q_INVOKABLE void deleteInstruction();

    // The wrist pose in the task frame that puts the handle at `newPose`.
    Pose getNewWristPose() const;
    Pose newPose() const { return m_newPose; }
    Pose referencePose() const { return m_referencePose; }
    Pose panePose() const { return m_panePose; }
    TeachHandleAssistant* handle() const { return m_handle; }
    // Looked up on every use, as the path, the task and the robot are: an
    // undo may delete any of them while the pane stays open.
    vtl::task::Instruction* currentInstruction() const;
    TeachCopiedVisualAssistant* copiedVisual() const { return m_ghost; }

public slots:
    void onOpenPane(const QVariantList& args);
    void onInstructionChanged(uint id);
    void onJogLinearSucceeded(const vtl::rob::PoseTemplate<double>& wristPoseTF);
    void onJogLinearFailed(int eventId, const vtl::rob::PoseTemplate<double>& wristPoseTF);
    void onJumpToTargetSucceeded();
    void onJumpToTargetFailed();
    void onJointValueChanged(uint mechanismId);
    void onJogJointSliderHolded();
    void onJogJointSliderReleased();
    void onJogJointSliderInputValueChanged();
    void onHandlePressed(float x, float y);
    void onHandleMoving(float x, float y);
    void onHandleReleased();
    // A drag whose mode is known: what a press on that part of the handle starts.
    void beginHandleDrag(float x, float y, int mode);

signals:
    void targetIdChanged();
    void taskIdChanged();
    void mechanismIdChanged();
    void translationStepChanged();
    void rotationStepChanged();
    void axisChanged();
    void translationValueChanged();
    void rotationValueChanged();
    void instructionTypeChanged();
    void tooldataIdChanged();
    void wobjIdChanged();
    void speedIdChanged();
    void zoneIdChanged();
    void isPathEmptyChanged();
    void extAxisListChanged();
    void mechanismPosesChanged();
    void robholdStatusChanged();
    void transformEnabledChanged();
    void teachEnabledChanged();
    void teachAtLastEnabledChanged();
    void switchHandleEnabledChanged();
    void modifyInstructionEnabledChanged();
    void isStepEditingChanged();
    void motionPendingChanged();
    void errorTextChanged();

private:
    void initCurrentInstruction(uint id);
    void updateMechanism();
    void rebuildExtAxisList();
    void updateMechanismPoses();
    void updatePanePose(const Pose& pose);
    void commitHandlePose();
    void setAxisFromHandleMode(int mode);
    void dragTranslate(float x, float y, int axis);
    void dragRotate(const Pose& reference, double angle);
    // The world pose the handle stands for: the TCP, the work object or the target.
    bool heldFrameWorldPose(Pose& pose) const;
    void showGhostAtWrist(const Pose& wrist, const Pose& taskFrame);
    // The TCP and the user frame with the wrist at T · wrist.
    Pose tcpPoseFromWrist(const Pose& wrist, const Pose& taskFrame) const;
    Pose wobjPoseFromWrist(const Pose& wrist, const Pose& taskFrame) const;
    void readControllerFrame();
    void applyDefaultData();
    void loadInstructionData();
    void jumpToInstructionTarget();
    void onFramesChanged();
    void updateUiStates();
    void updateTeachEnabled();
    void updateModifyEnabled();
    void teachAt(uint index);
    void captureReferencePose();
    void syncHandlePose();
    void translateStep(double distance);
    void rotateStep(double degrees);
    void jogToNewPose();
    void beginMotion();
    void endMotion();
    void setErrorText(const QString& text);
    vtl::task::MoveInst* currentMove() const;
    vtl::task::Path* path() const;
    // The path, or a clear error when it is gone.
    vtl::task::Path* requirePath() const;
    vtl::task::Task* task() const;
    vtl::layout::Manipulator* manipulator() const;
    vtl::ControllerInterface* controller() const;
    template <typename Work>
    void guarded(const char* what, Work work);

    InstructionNavigatorModel* m_instNav;
    uint m_targetId = 0;
    uint m_taskId = 0;
    uint m_mechanismId = 0;
    uint m_pathId = 0;
    uint m_currentId = 0;
    TeachStateManager* m_state;
    TeachUIManager* m_ui;
    TeachHandleAssistant* m_handle;
    TeachMotionAssistant* m_motion;
    TeachCopiedVisualAssistant* m_ghost;
    Pose m_panePose;
    Pose m_referencePose;
    Pose m_newPose;
    Pose m_controllerFrame;
    vtl::rob::ConfData m_oldConf;
    vtl::gui::PoseEditorModel* m_poseEditor;
    QList<vtl::gui::IdNameModel*> m_extAxes;
    QStringList m_mechanismPoses;
    bool m_sliderHeld = false;
    bool m_sliderInputChanged = false;
    uint m_tooldataId = 0;
    uint m_wobjId = 0;
    uint m_speedId = 0;
    uint m_zoneId = 0;
    int m_pendingMotions = 0;
    QString m_errorText;
};

}  // namespace plugin::taskdata
