/*
 * Gives QML a single object for reading and driving the pane, though much of what it reports is
 * stored elsewhere. Mode, type, name and step editing come from UIManager, the object state from
 * ObjectStateManager; the inline getters read them afresh on each call, so there is no second copy
 * to keep in step. The chosen axis, step sizes, target choice and drag state are held here. Object
 * poses use double and the handle pose uses float, so values narrow on their way to the 3D view.
 */
#pragma once

#include "plugins/home/model/ManipulationManagers.h"
#include "qmlgui/model/PoseEditorModel.h"
#include "qmlgui/model/SelectReferenceFrameModel.h"
#include "rob/Pose.h"

#include <QObject>
#include <QQuaternion>
#include <QVariantList>
#include <QVector3D>

#include <functional>

namespace plugin::home {

// The model of the manipulation pane: moves or turns one object (or one robot
// target) in steps, by a typed pose or with the 3D drag handle. Every change
// goes through changeObjectPose; a whole drag is one undo step.
class ManipulateObjectModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int objectState READ objectState NOTIFY objectStateChanged)
    Q_PROPERTY(int uiMode READ uiMode NOTIFY uiModeChanged)
    Q_PROPERTY(int objectType READ objectType NOTIFY objectTypeChanged)
    Q_PROPERTY(QString objectTypeName READ objectTypeName NOTIFY objectTypeChanged)
    Q_PROPERTY(QString objectDisplay READ objectDisplay NOTIFY objectDisplayChanged)
    Q_PROPERTY(vtl::gui::SelectReferenceFrameModel* referenceFrameModel READ referenceFrameModel NOTIFY
                   referenceFrameModelChanged)
    Q_PROPERTY(vtl::gui::PoseEditorModel* poseEditorModel READ poseEditorModel NOTIFY poseEditorModelChanged)
    Q_PROPERTY(AxisKind axis READ axis WRITE setAxis NOTIFY axisChanged)
    Q_PROPERTY(double translationValue MEMBER m_translationValue WRITE setTranslationValue NOTIFY
                   translationValueChanged)
    Q_PROPERTY(double translationStep MEMBER m_translationStep WRITE setTranslationStep NOTIFY translationStepChanged)
    Q_PROPERTY(double rotationValue MEMBER m_rotationValue WRITE setRotationValue NOTIFY rotationValueChanged)
    Q_PROPERTY(double rotationStep MEMBER m_rotationStep WRITE setRotationStep NOTIFY rotationStepChanged)
    Q_PROPERTY(bool isStepEditing READ isStepEditing WRITE setStepEditing NOTIFY isStepEditingChanged)
    Q_PROPERTY(bool handleAtReferenceFrame READ handleAtReferenceFrame NOTIFY handleAtReferenceFrameChanged)
    Q_PROPERTY(bool switchHandleEnabled READ switchHandleEnabled NOTIFY switchHandleEnabledChanged)
    Q_PROPERTY(bool isSelectingTarget MEMBER m_selectingTarget WRITE setSelectingTarget NOTIFY
                   isSelectingTargetChanged)
    Q_PROPERTY(TargetType currentTargetType MEMBER m_targetType WRITE setCurrentTargetType NOTIFY
                   currentTargetTypeChanged)

public:
    using Pose = vtl::rob::PoseTemplate<double>;
    using Posef = vtl::rob::PoseTemplate<float>;
    using Vec3f = vtl::rob::Vec3Template<float>;

    // The transform assistant's axes, as QML reads them from this model.
    enum class AxisKind { X = 0, Y = 1, Z = 2, RX = 3, RY = 4, RZ = 5 };
    // Repeats the names and numbers of TransformAssistant::AxisKind, yet the two are separate C++
    // types. A cast between them goes by number alone, so a change to one list has to be made in
    // the other as well; otherwise RX (3) here could select a different axis there.
    Q_ENUM(AxisKind)
    enum class TargetType { ToTarget = 0, CircleTarget = 1 };
    Q_ENUM(TargetType)

    // What a drag needs of the 3D view: the handle mode under a press (0 for
    // none, 1 to 3 translate, 4 to 6 rotate) and the world displacement along
    // a handle axis between two view positions. The scene's by default.
    struct DragView {
        // The numbers 4, 5 and 6 are also what TransformAssistant::rotationAxis expects for the
        // handle's X, Y and Z axes. It gives a zero vector for other modes, so this numbering
        // can't change on one side only.
        std::function<int(float x, float y)> pickMode;
        std::function<Vec3f(float fromX, float fromY, float toX, float toY, const Posef& handle, const Vec3f& axis)>
            displacement;
    };

    explicit ManipulateObjectModel(QObject* parent = nullptr);
    // Closes a drag whose release never came, so no macro stays open.
    ~ManipulateObjectModel() override;

    // Goes to QML as a plain int, and its numbering differs from uiMode: here 1 is MoveC and 2 is
    // Manipulator, whereas in uiMode 1 is Manipulator and 2 is MoveC. The two numbers must not be
    // compared or swapped for each other.
    int objectState() const { return int(m_stateManager->objectState()); }
    int uiMode() const { return int(m_uiManager->uiMode()); }
    int objectType() const { return int(m_uiManager->objectType()); }
    QString objectTypeName() const { return m_uiManager->objectTypeName(); }
    QString objectDisplay() const { return m_uiManager->objectDisplay(); }
    // Points at a member held by value, so it is never null, stays the same for the model's whole
    // life and must not be deleted by the caller.
    vtl::gui::SelectReferenceFrameModel* referenceFrameModel() { return &m_referenceFrameModel; }
    vtl::gui::PoseEditorModel* poseEditorModel() { return &m_poseEditorModel; }
    AxisKind axis() const { return m_axis; }
    // One selection covers both kinds of motion: X, Y and Z are translations, RX, RY and RZ
    // rotations. TransformAssistant::translationAxis asserts on the last three and rotationPose on
    // the first three, so the axis has to suit the kind of step before either is called.
    void setAxis(AxisKind axis);
    // The property pairs MEMBER with WRITE: reads take the field directly, while writes come
    // through this setter. Qt emits the NOTIFY signal by itself only for a MEMBER property without
    // a WRITE function, so here the setter is responsible for it. The same holds for the other
    // step and value setters.
    void setTranslationValue(double value);
    void setTranslationStep(double value);
    void setRotationValue(double value);
    void setRotationStep(double value);
    bool isStepEditing() const { return m_uiManager->isStepEditing(); }
    bool handleAtReferenceFrame() const { return m_handleAtReferenceFrame; }
    bool switchHandleEnabled() const;
    void setSelectingTarget(bool selecting);
    void setCurrentTargetType(TargetType type);

    unsigned objectId() const { return m_objectId; }
    bool moveDataFollowing() const { return m_moveDataFollowing; }
    bool isDragging() const { return m_dragging; }
    const Posef& handlePose() const { return m_handlePose; }
    TransformAssistant* transformAssistant() const { return m_transformAssistant; }
    HandleManager* handleManager() const { return m_handleManager; }
    // Replaces both functions together, so a caller that wants to change one still has to supply
    // the other. A std::function left empty throws std::bad_function_call when it is called.
    void setDragView(DragView view) { m_dragView = std::move(view); }

    // Takes ints, so QML can pass numbers that match no enumerator; UIManager::IsElementVisible
    // asserts on an unknown element and otherwise answers false.
    Q_INVOKABLE bool getUIElementVisible(int elem, int mode) const;
    Q_INVOKABLE void setStepEditing(bool editing);
    Q_INVOKABLE void translateForward();
    Q_INVOKABLE void translateBackward();
    Q_INVOKABLE void translateByValue(double value);
    Q_INVOKABLE void rotateForward();
    Q_INVOKABLE void rotateBackward();
    Q_INVOKABLE void rotateByValue(double value);
    Q_INVOKABLE void setMoveUlvarObjectEnabled(bool enabled);
    Q_INVOKABLE void hideDragHandle();
    Q_INVOKABLE void cleanupDragHandle();
    Q_INVOKABLE void switchHandle();
    Q_INVOKABLE void onReferenceFrameChanged();
    // QVector3D and QQuaternion store floats while Pose stores doubles, so a pose arriving this
    // way carries only about seven significant digits: 1234.56789 comes in as roughly 1234.5679.
    Q_INVOKABLE void setObjectPose(QVector3D pos, QQuaternion rot);
    Q_INVOKABLE void resetTransformValue();
    Q_INVOKABLE void setTargetType(int type);
    Q_INVOKABLE bool selectTargetObject(uint targetId);

public slots:
    void onOpenPane(QVariantList args);
    void onWorldPoseChanged(uint id);
    void onLayoutObjectRemoved(uint id, uint parentId);
    void onPreRemoveSC(uint scId, uint parentId);
    void onHandlePressed(float x, float y);
    void onHandleMoving(float x, float y);
    void onHandleReleased();

signals:
    void objectTypeChanged();
    void objectDisplayChanged();
    void referenceFrameModelChanged();
    void poseEditorModelChanged();
    void axisChanged();
    void translationValueChanged();
    void translationStepChanged();
    void rotationValueChanged();
    void rotationStepChanged();
    // Carries no value, unlike the signal of the same name in ObjectStateManager. Qt lets a signal
    // be connected to one with fewer arguments, and QML reads the property again on notification.
    void objectStateChanged();
    void uiModeChanged();
    void isStepEditingChanged();
    void handleAtReferenceFrameChanged();
    void switchHandleEnabledChanged();
    void isSelectingTargetChanged();
    void currentTargetTypeChanged();

private:
    void updateObjectInfo(unsigned id);
    void initObject(unsigned id);
    void showObject(unsigned id);
    Posef computeHandlePose(const Pose& objectPose) const;
    void readReferencePose();
    void applyTranslation(double distance);
    // Works in degrees, while TransformAssistant::rotationPose expects radians. The value has to
    // pass through degreeToRadian exactly once: 90 becomes about 1.5708.
    void applyRotation(double degrees);
    void applyDeltaPose(const Pose& delta);
    void refreshPane(const Pose& pose, bool keepStart);
    void showPanePose(const Pose& pose);
    void setHandleAtReferenceFrame(bool atReference);
    void dragTranslate(float x, float y);
    // False while the rotation has no start direction yet.
    bool dragRotate(float x, float y);
    void endDrag();

    // These pointers start null and the inline getters follow them without a check, so they must
    // be set before any property is read.
    ObjectStateManager* m_stateManager = nullptr;
    UIManager* m_uiManager = nullptr;
    TransformAssistant* m_transformAssistant = nullptr;
    HandleManager* m_handleManager = nullptr;
    unsigned m_objectId = 0;
    unsigned m_targetItemId = 0;
    unsigned m_circleItemId = 0;
    Pose m_startPose;
    Pose m_currentPose;
    // Being members, this model and the pose editor are still alive while the destructor body
    // runs, so closing an open drag there can still reach them.
    vtl::gui::SelectReferenceFrameModel m_referenceFrameModel;
    vtl::gui::PoseEditorModel m_poseEditorModel;
    AxisKind m_axis = AxisKind::X;
    double m_translationValue = 0;
    double m_translationStep = 100.0;
    double m_rotationValue = 0;
    double m_rotationStep = 90.0;
    bool m_moveDataFollowing = true;
    Pose m_referencePose;
    // Uses the numbering of DragView::pickMode, where 0 means that no part of the handle was hit.
    int m_dragMode = 0;
    Posef m_handlePose{vtl::rob::PosTemplate<float>(), vtl::rob::OrientTemplate<float>()};
    bool m_handleAtReferenceFrame = false;
    bool m_selectingTarget = false;
    TargetType m_targetType = TargetType::ToTarget;
    bool m_dragging = false;
    DragView m_dragView;
};

} // namespace plugin::home
