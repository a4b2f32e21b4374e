#pragma once

#include "sdformat/ObjectType.h"
#include "task/PathGenParams.h"

#include <QDataStream>
#include <QObject>
#include <QVariant>
#include <QVariantList>

#include <cstdint>

namespace sdf {
// Motion types travel in QVariants; Qt's stream operators for enumerations
// do not take this one's 64-bit base, so the meta-type gets these.
inline QDataStream& operator<<(QDataStream& stream, ObjectType type)
{
    return stream << quint64(type);
}
inline QDataStream& operator>>(QDataStream& stream, ObjectType& type)
{
    quint64 value = 0;
    stream >> value;
    type = ObjectType(value);
    return stream;
}
}  // namespace sdf

namespace plugin::process {

// The approach, retract, clearance and feed moves of the operation dialog.
// Motion types are QVariants holding an sdf::ObjectType (MoveL or MoveJ);
// speeds are ids of speed data of the task, checked against it on every
// write.
class AddApproachRetractInstModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint taskId READ taskId NOTIFY taskIdChanged)
    Q_PROPERTY(bool enabled MEMBER m_enabled NOTIFY enabledChanged)
    Q_PROPERTY(uint axis MEMBER m_axis NOTIFY axisChanged)
    Q_PROPERTY(QVariantList allowedMotionTypes READ allowedMotionTypes CONSTANT)
    Q_PROPERTY(QVariant initialMotionType READ initialMotionType WRITE setInitialMotionType NOTIFY initialMotionTypeChanged)
    Q_PROPERTY(uint initialSpeed READ initialSpeed WRITE setInitialSpeed NOTIFY initialSpeedChanged)
    Q_PROPERTY(bool clearanceEnabled MEMBER m_clearanceEnabled NOTIFY clearanceEnabledChanged)
    Q_PROPERTY(QVariant clearanceMotionType READ clearanceMotionType WRITE setClearanceMotionType NOTIFY clearanceMotionTypeChanged)
    Q_PROPERTY(double clearanceDistance MEMBER m_clearanceDistance NOTIFY clearanceDistanceChanged)
    Q_PROPERTY(uint clearanceSpeed READ clearanceSpeed WRITE setClearanceSpeed NOTIFY clearanceSpeedChanged)
    Q_PROPERTY(bool rootOperationOnly MEMBER m_rootOperationOnly NOTIFY rootOperationOnlyChanged)
    Q_PROPERTY(bool approachRetrachEnabled MEMBER m_approachEnabled NOTIFY approachRetrachEnabledChanged)
    Q_PROPERTY(QVariant approachMotionType READ approachMotionType WRITE setApproachMotionType NOTIFY approachMotionTypeChanged)
    Q_PROPERTY(double approachDistance MEMBER m_approachDistance NOTIFY approachDistanceChanged)
    Q_PROPERTY(uint approachSpeed READ approachSpeed WRITE setApproachSpeed NOTIFY approachSpeedChanged)
    Q_PROPERTY(bool feedEnabled MEMBER m_feedEnabled NOTIFY feedEnabledChanged)
    Q_PROPERTY(double feedHeight MEMBER m_feedHeight NOTIFY feedHeightChanged)

public:
    explicit AddApproachRetractInstModel(QObject* parent = nullptr);

    uint taskId() const { return m_taskId; }
    QVariantList allowedMotionTypes() const;
    QVariant initialMotionType() const { return m_initialMotionType; }
    QVariant clearanceMotionType() const { return m_clearanceMotionType; }
    QVariant approachMotionType() const { return m_approachMotionType; }
    uint initialSpeed() const { return m_initialSpeed; }
    uint clearanceSpeed() const { return m_clearanceSpeed; }
    uint approachSpeed() const { return m_approachSpeed; }

    void setInitialMotionType(const QVariant& type);
    void setClearanceMotionType(const QVariant& type);
    void setApproachMotionType(const QVariant& type);
    void setInitialSpeed(uint id);
    void setClearanceSpeed(uint id);
    void setApproachSpeed(uint id);

    // Takes the task and its "v150", "v100" and "v50" speeds; 0 and ids that
    // are no task change nothing.
    void setTaskId(uint id);
    // Face contouring (8) approaches only around the whole set of paths.
    void setOperationType(int kind);
    // The stored "approach_retract" settings of the operation, read without
    // adding to the document; a missing setting or an unknown motion-type
    // name keeps the current value. No such element changes nothing.
    void loadOperation(std::uint32_t id);
    vtl::process::ApproachRetractParams params() const;

signals:
    void taskIdChanged();
    void enabledChanged();
    void axisChanged();
    void initialMotionTypeChanged();
    void initialSpeedChanged();
    void clearanceEnabledChanged();
    void clearanceMotionTypeChanged();
    void clearanceDistanceChanged();
    void clearanceSpeedChanged();
    void rootOperationOnlyChanged();
    void approachRetrachEnabledChanged();
    void approachMotionTypeChanged();
    void approachDistanceChanged();
    void approachSpeedChanged();
    void feedEnabledChanged();
    void feedHeightChanged();

private:
    uint m_taskId = 0;
    bool m_enabled = true;
    // Against the tool axis, which points into the part (the path settings'
    // normal axis): the stand-off points lie outside it.
    uint m_axis = vtl::process::Axis::NegZ;
    QVariant m_initialMotionType;
    uint m_initialSpeed = 0;
    bool m_clearanceEnabled = true;
    QVariant m_clearanceMotionType;
    double m_clearanceDistance = 100.0;
    uint m_clearanceSpeed = 0;
    bool m_rootOperationOnly = true;
    bool m_approachEnabled = true;
    QVariant m_approachMotionType;
    double m_approachDistance = 50.0;
    uint m_approachSpeed = 0;
    bool m_feedEnabled = true;
    double m_feedHeight = 5.0;
};

}  // namespace plugin::process
