#pragma once

#include "rob/Pose.h"
#include "rob/Vec2.h"

#include <QObject>
#include <QVariant>

namespace vtl::visual {
class Visual;
}

namespace plugin::taskdata {

// The two enumerations of the teach pane. The teach model derives from this
// class so that QML names them through the model's type
// (TeachInstructionModel.AxisKind.X); the assistants use the same types.
class TeachEnums : public QObject {
    Q_OBJECT
public:
    enum class AxisKind { X = 0, Y = 1, Z = 2, RX = 3, RY = 4, RZ = 5 };
    Q_ENUM(AxisKind)
    enum class RobHoldStatus { BothHold = 0, TooldataHold = 1, WobjHold = 2, NeitherHold = 3 };
    Q_ENUM(RobHoldStatus)

    explicit TeachEnums(QObject* parent = nullptr) : QObject(parent) {}
};

// What the teach pane knows about the path and the frames: an empty path,
// who holds the tool and the work object, and the kind of move to teach.
class TeachStateManager : public QObject {
    Q_OBJECT
public:
    using RobHoldStatus = TeachEnums::RobHoldStatus;

    explicit TeachStateManager(QObject* parent = nullptr);

    RobHoldStatus robholdStatus() const { return m_status; }
    void setRobholdStatus(RobHoldStatus status);
    QVariant instructionType() const { return m_type; }
    void setInstructionType(const QVariant& type);
    bool isPathEmpty() const { return m_pathEmpty; }
    void setPathEmpty(bool empty);

    bool isValidRobhold() const;
    bool isTooldataHold() const { return m_status == RobHoldStatus::TooldataHold; }
    bool isWobjHold() const { return m_status == RobHoldStatus::WobjHold; }
    bool isMoveC() const;
    // Unchanged while either id is 0.
    void updateRobholdStatus(uint toolItemId, uint wobjItemId);

signals:
    void isPathEmptyChanged();
    void robholdStatusChanged();
    void instructionTypeChanged();

private:
    RobHoldStatus m_status = RobHoldStatus::NeitherHold;
    QVariant m_type;
    bool m_pathEmpty = false;
};

// The enable flags of the teach pane and the rules that set them.
class TeachUIManager : public QObject {
    Q_OBJECT
public:
    explicit TeachUIManager(QObject* parent = nullptr);

    bool isStepEditing() const { return m_stepEditing; }
    bool transformEnabled() const { return m_transform; }
    bool teachEnabled() const { return m_teach; }
    bool teachAtLastEnabled() const { return m_teachAtLast; }
    bool switchHandleEnabled() const { return m_switchHandle; }
    bool modifyInstructionEnabled() const { return m_modify; }
    void setStepEditing(bool value);
    void setTransformEnabled(bool value);
    void setTeachEnabled(bool value);
    void setTeachAtLastEnabled(bool value);
    void setSwitchHandleEnabled(bool value);
    void setModifyInstructionEnabled(bool value);

    void updateTeachEnabled(bool valid, bool empty, bool circular);
    void updateModifyEnabled(bool valid, bool empty);
    void updateTransformEnabled(bool valid);
    void updateSwitchHandleEnabled(bool empty, uint moveWobjId, uint chosenWobjId, bool wobjHeld, bool toolHeld);

signals:
    void isStepEditingChanged();
    void transformEnabledChanged();
    void teachEnabledChanged();
    void teachAtLastEnabledChanged();
    void switchHandleEnabledChanged();
    void modifyInstructionEnabledChanged();

private:
    bool m_stepEditing = false;
    bool m_transform = true;
    bool m_teach = true;
    bool m_teachAtLast = true;
    bool m_switchHandle = false;
    bool m_modify = false;
};

// Step sizes, the values the steps added up to, and the jog axis.
class TeachMotionAssistant : public QObject {
    Q_OBJECT
public:
    using AxisKind = TeachEnums::AxisKind;
    using Pose = vtl::rob::PoseTemplate<double>;

    explicit TeachMotionAssistant(QObject* parent = nullptr);

    double translationStep() const { return m_translationStep; }
    double rotationStep() const { return m_rotationStep; }
    double translationValue() const { return m_translationValue; }
    double rotationValue() const { return m_rotationValue; }
    void setTranslationStep(double value);
    void setRotationStep(double value);
    // Kept to two decimals, halves away from zero.
    void setTranslationValue(double value);
    void setRotationValue(double value);
    void resetValues();

    AxisKind axis() const { return m_axis; }
    void setAxis(AxisKind axis) { m_axis = axis; }
    bool isTranslationAxis() const { return int(m_axis) <= int(AxisKind::Z); }

    // Offsets along or about the base pose's own axes; a pose of the other
    // kind of axis is returned unchanged.
    Pose translatedPose(double distance, const Pose& base) const;
    Pose rotatedPose(double degrees, const Pose& base) const;

    static double Round2(double value);

signals:
    void translationStepChanged();
    void rotationStepChanged();
    void translationValueChanged();
    void rotationValueChanged();

private:
    double m_translationStep = 20.0;
    double m_rotationStep = 90.0;
    double m_translationValue = 0;
    double m_rotationValue = 0;
    AxisKind m_axis = AxisKind::X;
};

// The scene's one drag handle while the teach pane uses it. The pose it was
// last put at is kept here, since the handle itself lives on the render thread.
class TeachHandleAssistant : public QObject {
    Q_OBJECT
public:
    using Pose = vtl::rob::PoseTemplate<double>;
    explicit TeachHandleAssistant(QObject* parent = nullptr);

    void attachToScene();
    void detachFromScene();
    void showAt(const Pose& pose);
    Pose handleWorldPose() const { return m_shown; }
    // Hidden for 0; otherwise shown on that object's world pose.
    void attachTo(uint objectId);
    void placeAt(uint objectId);
    void resetDrag();
    bool isShown() const { return m_visible; }

    bool attachedToTarget() const { return m_attachedToTarget; }
    void setAttachedToTarget(bool value) { m_attachedToTarget = value; }
    Pose storedPose() const { return m_stored; }
    void setStoredPose(const Pose& pose) { m_stored = pose; }
    void setRotationCentre(const Pose& pose);

    // A drag of the handle: the picked part sets the mode (1 to 3 translate
    // along, 4 to 6 rotate about the handle's X, Y, Z); returns the mode.
    int beginDrag(float x, float y, vtl::visual::Visual* picked, double value);
    // Modes and the press pose as a drag would take them, for callers that
    // know the mode already.
    int beginDrag(float x, float y, int mode, double value);
    void endDrag() { m_dragging = false; }
    bool dragging() const { return m_dragging; }
    int mode() const { return m_mode; }
    double startValue() const { return m_startValue; }
    void setStartValue(double value) { m_startValue = value; }
    // World displacement along the handle axis for the mouse moved since the press.
    vtl::rob::Vec3Template<float> mouseDisplacement(float x, float y, const vtl::rob::Vec3Template<float>& axis) const;
    // The length of d, negative when it points against the pressed axis.
    double signedDistance(const vtl::rob::Vec3Template<float>& d) const;
    void beginRotation(float x, float y);
    // Radians turned about the rotation axis since the press, -pi to pi.
    double rotationAngle(float x, float y) const;
    // The turn by that angle about the mode's own axis.
    Pose rotationFor(double angle) const;
    // The angle between two directions on the rotation plane, signed by the
    // right-hand rule about the axis.
    static double SignedAngle(const vtl::rob::Vec3Template<float>& from, const vtl::rob::Vec3Template<float>& to,
                              const vtl::rob::Vec3Template<float>& axis);

private:
    void setVisible(bool visible);
    bool pointOnRotationPlane(float x, float y, vtl::rob::Vec3Template<float>& direction) const;

    bool m_attached = false;
    bool m_visible = false;
    bool m_attachedToTarget = false;
    Pose m_shown;
    Pose m_stored;
    vtl::rob::Vec2Template<float> m_pressPoint{0, 0};
    vtl::rob::PosTemplate<float> m_rotationCentre{0, 0, 0};
    vtl::rob::Vec3Template<float> m_rotationAxis{0, 0, 1};
    vtl::rob::Vec3Template<float> m_startDirection{0, 0, 0};
    bool m_dragging = false;
    vtl::rob::PoseTemplate<float> m_pressPose;
    int m_mode = 0;
    double m_startValue = 0;
};

// The scene's copied visual: where an attached object would be at a pose the
// robot cannot reach.
class TeachCopiedVisualAssistant : public QObject {
    Q_OBJECT
public:
    explicit TeachCopiedVisualAssistant(QObject* parent = nullptr);

    void show(uint objectId, const vtl::rob::PoseTemplate<double>& pose);
    void hide();
    bool isVisible() const { return m_visible; }
    void remove();

private:
    bool m_visible = false;
};

}  // namespace plugin::taskdata
