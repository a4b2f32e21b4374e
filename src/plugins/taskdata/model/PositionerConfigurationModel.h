/*
 * Holds positioner settings as Qt properties and connects them to the calculator that writes
 * external axes. Initialisation fills the read-only properties (joint count, type, limits, logical
 * axes) and the reference values from the station; the user then edits the writable ones, and the
 * calculation reads them all at once. Writing a reference value also jogs the real joint in the
 * station, which the other setters do not do.
 */
#pragma once

#include "plugins/taskdata/model/PositionerCalculator.h"

#include <QObject>

#include <vector>

namespace vtl::task {
class DataItem;
}

namespace plugin::taskdata {

// The positioner that carries a work object, when its unit moves the work
// object's user frame, and the user's settings for its axis values: turn
// each target's normal into a world direction near reference angles, or
// fixed or synchronised axis values. The target-configuration pane
// calculates the positioner axes with it before the robot configurations.
class PositionerConfigurationModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(double referenceAngle1 READ referenceAngle1 WRITE setReferenceAngle1 NOTIFY referenceAngle1Changed)
    Q_PROPERTY(double referenceAngle2 READ referenceAngle2 WRITE setReferenceAngle2 NOTIFY referenceAngle2Changed)
    Q_PROPERTY(double rotationWorldX READ rotationWorldX WRITE setRotationWorldX NOTIFY rotationWorldXChanged)
    Q_PROPERTY(double rotationWorldY READ rotationWorldY WRITE setRotationWorldY NOTIFY rotationWorldYChanged)
    Q_PROPERTY(bool hasPositioner READ hasPositioner NOTIFY hasPositionerChanged)
    Q_PROPERTY(PositionerCalcType positionerCalcType READ positionerCalcType WRITE setPositionerCalcType NOTIFY
                   positionerCalcTypeChanged)
    Q_PROPERTY(AxisCalcType axis1CalcType READ axis1CalcType WRITE setAxis1CalcType NOTIFY axis1CalcTypeChanged)
    Q_PROPERTY(AxisCalcType axis2CalcType READ axis2CalcType WRITE setAxis2CalcType NOTIFY axis2CalcTypeChanged)
    Q_PROPERTY(double axis1Value READ axis1Value WRITE setAxis1Value NOTIFY axis1ValueChanged)
    Q_PROPERTY(double axis2Value READ axis2Value WRITE setAxis2Value NOTIFY axis2ValueChanged)
    Q_PROPERTY(uint logicalAxis1 READ logicalAxis1 NOTIFY logicalAxis1Changed)
    Q_PROPERTY(uint logicalAxis2 READ logicalAxis2 NOTIFY logicalAxis2Changed)
    Q_PROPERTY(int jointCount READ jointCount NOTIFY jointCountChanged)
    Q_PROPERTY(bool joint1IsPrismatic READ joint1IsPrismatic NOTIFY joint1TypeChanged)
    Q_PROPERTY(bool onlyExternalAxisMode READ onlyExternalAxisMode NOTIFY joint1TypeChanged)
    Q_PROPERTY(double joint1SoftLower READ joint1SoftLower NOTIFY joint1SoftLimitsChanged)
    Q_PROPERTY(double joint1SoftUpper READ joint1SoftUpper NOTIFY joint1SoftLimitsChanged)
    Q_PROPERTY(double joint2SoftLower READ joint2SoftLower NOTIFY joint2SoftLimitsChanged)
    Q_PROPERTY(double joint2SoftUpper READ joint2SoftUpper NOTIFY joint2SoftLimitsChanged)

public:
    // TargetNormal works from the reference angles and the world rotations; ExternalAxis works
    // from the axis types and axis values.
    enum class PositionerCalcType { TargetNormal = 0, ExternalAxis = 1 };
    // Makes the names known to Qt's meta-object system, so that QML and property code can use
    // them.
    Q_ENUM(PositionerCalcType)
    enum class AxisCalcType { Fixed = 0, Sync = 1 };
    // AxisCalcType counts only in ExternalAxis mode. Fixed gives every target the axis value; Sync
    // gives it to the first target and shifts the later ones by their offset from it.
    Q_ENUM(AxisCalcType)

    explicit PositionerConfigurationModel(QObject* parent = nullptr);
    ~PositionerConfigurationModel() override;

    double referenceAngle1() const { return m_referenceAngle1; }
    void setReferenceAngle1(double angle);
    double referenceAngle2() const { return m_referenceAngle2; }
    void setReferenceAngle2(double angle);
    double rotationWorldX() const { return m_rotationWorldX; }
    void setRotationWorldX(double degrees);
    double rotationWorldY() const { return m_rotationWorldY; }
    void setRotationWorldY(double degrees);
    // False until init() has found a positioner the calculator can handle; until then
    // calculatePositioner() returns without touching the targets.
    bool hasPositioner() const { return m_hasPositioner; }
    PositionerCalcType positionerCalcType() const { return m_positionerCalcType; }
    void setPositionerCalcType(PositionerCalcType type);
    AxisCalcType axis1CalcType() const { return m_axis1CalcType; }
    void setAxis1CalcType(AxisCalcType type);
    AxisCalcType axis2CalcType() const { return m_axis2CalcType; }
    void setAxis2CalcType(AxisCalcType type);
    double axis1Value() const { return m_axis1Value; }
    void setAxis1Value(double value);
    double axis2Value() const { return m_axis2Value; }
    void setAxis2Value(double value);
    uint logicalAxis1() const { return m_logicalAxis1; }
    uint logicalAxis2() const { return m_logicalAxis2; }
    int jointCount() const { return m_jointCount; }
    bool joint1IsPrismatic() const { return m_joint1IsPrismatic; }
    // A single sliding axis cannot turn a normal, so TargetNormal has nothing to offer there. The
    // result also depends on the joint count, so init() must set the count before it emits
    // joint1TypeChanged.
    bool onlyExternalAxisMode() const { return m_jointCount == 1 && m_joint1IsPrismatic; }
    double joint1SoftLower() const { return m_joint1SoftLower; }
    double joint1SoftUpper() const { return m_joint1SoftUpper; }
    double joint2SoftLower() const { return m_joint2SoftLower; }
    double joint2SoftUpper() const { return m_joint2SoftUpper; }

    // The positioner of the work object; std::logic_error "ufmec error" when
    // its unit is not in the task's group.
    Q_INVOKABLE void init(unsigned int taskId, unsigned int wobjId);
    // Writes the positioner axes into the robot targets of the list. Not an
    // undo step of its own: the calculation that calls it records the axes
    // (CaptureExternalAxes, PushExternalAxesChanges).
    Q_INVOKABLE void calculatePositioner(std::vector<vtl::task::DataItem*>& targets);
    // World Z turned by rotationWorldX about world X, then by
    // rotationWorldY about world Y.
    PositionerCalculator::Vec3 targetNormalDirection() const;

    // Refers to the model's own member, so it is valid only as long as the model. Changes made
    // through it act on the next calculation, and the next successful init() overwrites what
    // setup() stores.
    PositionerCalculator& calculator() { return m_positionerCalculator; }

signals:
    void referenceAngle1Changed();
    void referenceAngle2Changed();
    void rotationWorldXChanged();
    void rotationWorldYChanged();
    void hasPositionerChanged();
    void positionerCalcTypeChanged();
    void axis1CalcTypeChanged();
    void axis2CalcTypeChanged();
    void axis1ValueChanged();
    void axis2ValueChanged();
    void logicalAxis1Changed();
    void logicalAxis2Changed();
    void jointCountChanged();
    // Notifies two properties, joint1IsPrismatic and onlyExternalAxisMode.
    void joint1TypeChanged();
    // One signal for both limits, so init() stores the lower and the upper before emitting it.
    void joint1SoftLimitsChanged();
    void joint2SoftLimitsChanged();

private:
    // Const because it moves the joint in the simulation and leaves the model's own fields alone.
    void jog(unsigned jointIndex, double value) const;

    // In the joint's own unit: degrees for a rotary joint, millimetres for a prismatic one. init()
    // loads it from the current joint value.
    double m_referenceAngle1 = 0;
    double m_referenceAngle2 = 0;
    // Degrees, converted to radians only in targetNormalDirection(). Both at 0 mean that normals
    // are turned to point straight up along world Z.
    double m_rotationWorldX = 0;
    double m_rotationWorldY = 0;
    bool m_hasPositioner = false;
    PositionerCalcType m_positionerCalcType = PositionerCalcType::TargetNormal;
    AxisCalcType m_axis1CalcType = AxisCalcType::Fixed;
    AxisCalcType m_axis2CalcType = AxisCalcType::Fixed;
    // Not filled by init(): these stay as the user left them when the work object changes.
    double m_axis1Value = 0;
    double m_axis2Value = 0;
    uint m_logicalAxis1 = 0;
    uint m_logicalAxis2 = 0;
    int m_jointCount = 2;
    bool m_joint1IsPrismatic = false;
    // Copied from the unit's joint record; both are 0 when the unit has no record for the joint.
    // The calculator keeps separate copies, so a change here reaches it only through setup().
    double m_joint1SoftLower = 0;
    double m_joint1SoftUpper = 0;
    double m_joint2SoftLower = 0;
    double m_joint2SoftUpper = 0;
    uint m_wobjId = 0;
    // This id and the joint indices below are meant for use only while m_hasPositioner is true,
    // because init() can write some of them and still return early.
    uint m_mechanismId = 0;
    uint m_joint1Index = 0;
    uint m_joint2Index = 0;
    // Holds plain pointers to the device's joints after init(), so those joints must still exist
    // when a calculation runs.
    PositionerCalculator m_positionerCalculator;
};

}  // namespace plugin::taskdata
