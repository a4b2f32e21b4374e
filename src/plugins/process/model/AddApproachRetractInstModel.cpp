/*
 * Collects approach and retract settings from dialog edits and from a stored operation, and hands
 * them out through params() as one plain record. Motion types pass through normalised() when a
 * setter writes them and through recordType() on the way out, while speed ids are resolved against
 * m_taskId. setTaskId() therefore has to come before loadOperation() and the speed setters, and
 * calling it again later replaces loaded speeds with the task's named ones. Change signals go out
 * after the fields are assigned, so a slot reads the new state.
 */
#include "plugins/process/model/AddApproachRetractInstModel.h"

#include "plugins/process/model/StoredSettings.h"
#include "plugins/process/model/TaskDataIds.h"

#include "sdformat/Element.h"
#include "sdformat/ObjectType.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfObject.h"

#include <memory>

namespace plugin::process {

namespace {

using vtl::process::ApproachMotionType;

// Names looked up in the task's speed data, both when a task is taken and as the default passed
// along with a written or loaded id.
constexpr const char* InitialSpeedName = "v150";
constexpr const char* ClearanceSpeedName = "v100";
constexpr const char* ApproachSpeedName = "v50";

QVariant motionTypeOf(sdf::ObjectType type)
{
    return QVariant::fromValue(type);
}

// The pane's lists write plain numbers; they are kept as the object type
// they name, so that comparisons and presets see one type.
QVariant normalised(const QVariant& type)
{
    // An invalid QVariant, or one that cannot become an ObjectType, passes through unchanged;
    // recordType() later reads such a value as MoveJ.
    if (type.isValid() && type.metaType() != QMetaType::fromType<sdf::ObjectType>() &&
        type.canConvert(QMetaType::fromType<sdf::ObjectType>()))
        return motionTypeOf(type.value<sdf::ObjectType>());
    return type;
}

// Maps whatever the QVariant holds to one of the two record values. MoveL must be matched exactly;
// an empty variant, a failed conversion or any other object type gives MoveJ, so params() always
// has a usable type.
ApproachMotionType recordType(const QVariant& type)
{
    const QMetaType objectType = QMetaType::fromType<sdf::ObjectType>();
    if (type.isValid() && type.canConvert(objectType)) {
        // convert() changes the variant in place, so it works on a copy of the const argument.
        QVariant converted = type;
        if (converted.convert(objectType) && converted.value<sdf::ObjectType>() == sdf::ObjectType::MoveL)
            return ApproachMotionType::MoveL;
    }
    return ApproachMotionType::MoveJ;
}

// Shared body of the motion-type setters. An equal value returns early without a signal, which
// keeps a two-way binding from writing back and forth; the signal comes in as a member pointer so
// that one template serves all three fields.
template <typename T>
void assignApproachSetting(T& field, const T& value, AddApproachRetractInstModel* model, void (AddApproachRetractInstModel::*changed)())
{
    if (field == value)
        return;
    field = value;
    emit(model->*changed)();
}

}  // namespace

// The motion types need a start value here because a default QVariant is invalid and would match
// no entry of allowedMotionTypes().
AddApproachRetractInstModel::AddApproachRetractInstModel(QObject* parent)
    : QObject(parent),
      m_initialMotionType(motionTypeOf(sdf::ObjectType::MoveJ)),
      m_clearanceMotionType(motionTypeOf(sdf::ObjectType::MoveL)),
      m_approachMotionType(motionTypeOf(sdf::ObjectType::MoveL))
{
}

QVariantList AddApproachRetractInstModel::allowedMotionTypes() const
{
    return {motionTypeOf(sdf::ObjectType::MoveJ), motionTypeOf(sdf::ObjectType::MoveL)};
}

void AddApproachRetractInstModel::setInitialMotionType(const QVariant& type)
{
    assignApproachSetting(m_initialMotionType, normalised(type), this, &AddApproachRetractInstModel::initialMotionTypeChanged);
}

void AddApproachRetractInstModel::setClearanceMotionType(const QVariant& type)
{
    assignApproachSetting(m_clearanceMotionType, normalised(type), this, &AddApproachRetractInstModel::clearanceMotionTypeChanged);
}

void AddApproachRetractInstModel::setApproachMotionType(const QVariant& type)
{
    assignApproachSetting(m_approachMotionType, normalised(type), this, &AddApproachRetractInstModel::approachMotionTypeChanged);
}

// The id kept is the one DataIdOrDefault() returns, which need not be the id passed in. The signal
// is therefore sent without comparing, so that a view showing the written id reads the kept one
// back.
void AddApproachRetractInstModel::setInitialSpeed(uint id)
{
    m_initialSpeed = DataIdOrDefault(m_taskId, DataKind::Speed, id, InitialSpeedName);
    emit initialSpeedChanged();
}

void AddApproachRetractInstModel::setClearanceSpeed(uint id)
{
    m_clearanceSpeed = DataIdOrDefault(m_taskId, DataKind::Speed, id, ClearanceSpeedName);
    emit clearanceSpeedChanged();
}

void AddApproachRetractInstModel::setApproachSpeed(uint id)
{
    m_approachSpeed = DataIdOrDefault(m_taskId, DataKind::Speed, id, ApproachSpeedName);
    emit approachSpeedChanged();
}

void AddApproachRetractInstModel::setTaskId(uint id)
{
    if (!IsTask(id))
        return;
    // The task id and all three speeds are set before the first signal; a slot on taskIdChanged
    // would otherwise read speed ids belonging to the previous task.
    m_taskId = id;
    m_initialSpeed = DataIdNamed(id, DataKind::Speed, InitialSpeedName);
    m_clearanceSpeed = DataIdNamed(id, DataKind::Speed, ClearanceSpeedName);
    m_approachSpeed = DataIdNamed(id, DataKind::Speed, ApproachSpeedName);
    emit taskIdChanged();
    emit initialSpeedChanged();
    emit clearanceSpeedChanged();
    emit approachSpeedChanged();
}

// Works in one direction: kind 8 clears the flag, and no other kind sets it again. A later
// loadOperation() can still overwrite it from "begin_end_only".
void AddApproachRetractInstModel::setOperationType(int kind)
{
    constexpr int FaceContouring = 8;
    if (kind == FaceContouring && m_rootOperationOnly) {
        m_rootOperationOnly = false;
        emit rootOperationOnlyChanged();
    }
}

void AddApproachRetractInstModel::loadOperation(std::uint32_t id)
{
    const std::shared_ptr<sdf::Element> e =
        sdf::SdfManager::Get<sdf::SdfObject>(id)->getElement()->get("approach_retract");
    if (!e)
        return;
    // Stored motion types are names, not numbers. "MoveL" and "MoveJ" match exactly, including
    // case; "movel" would leave the field as it was.
    const auto readType = [&](const char* key, QVariant& field) {
        if (!e->exists(key))
            return;
        const std::string name = e->asString(key);
        if (name == "MoveL")
            field = motionTypeOf(sdf::ObjectType::MoveL);
        else if (name == "MoveJ")
            field = motionTypeOf(sdf::ObjectType::MoveJ);
    };
    // A stored id is checked against the current task before it is kept, so m_taskId must already
    // be set. A missing key skips the lookup and leaves the present speed alone.
    const auto readSpeed = [&](const char* key, uint& field, const char* defaultName) {
        if (e->exists(key))
            field = DataIdOrDefault(m_taskId, DataKind::Speed, e->asUInt(key), defaultName);
    };
    ReadIfPresent(e, "enabled", m_enabled);
    if (e->exists("axis"))
        m_axis = e->asUInt("axis");
    readType("initial_motion_type", m_initialMotionType);
    readSpeed("initial_speed", m_initialSpeed, InitialSpeedName);
    ReadIfPresent(e, "clearance_enabled", m_clearanceEnabled);
    readType("clearance_motion_type", m_clearanceMotionType);
    ReadIfPresent(e, "clearance_distance", m_clearanceDistance);
    readSpeed("clearance_speed", m_clearanceSpeed, ClearanceSpeedName);
    ReadIfPresent(e, "begin_end_only", m_rootOperationOnly);
    ReadIfPresent(e, "approach_enabled", m_approachEnabled);
    readType("approach_motion_type", m_approachMotionType);
    ReadIfPresent(e, "approach_distance", m_approachDistance);
    readSpeed("approach_speed", m_approachSpeed, ApproachSpeedName);
    ReadIfPresent(e, "feed_enabled", m_feedEnabled);
    ReadIfPresent(e, "feed_height", m_feedHeight);

    // Sent for every setting, whether or not its key was stored, and only once all fields are
    // read, so that a slot combining several of them never sees a half-loaded state.
    emit enabledChanged();
    emit axisChanged();
    emit initialMotionTypeChanged();
    emit initialSpeedChanged();
    emit clearanceEnabledChanged();
    emit clearanceMotionTypeChanged();
    emit clearanceDistanceChanged();
    emit clearanceSpeedChanged();
    emit rootOperationOnlyChanged();
    emit approachRetrachEnabledChanged();
    emit approachMotionTypeChanged();
    emit approachDistanceChanged();
    emit approachSpeedChanged();
    emit feedEnabledChanged();
    emit feedHeightChanged();
}

vtl::process::ApproachRetractParams AddApproachRetractInstModel::params() const
{
    vtl::process::ApproachRetractParams p;
    p.initialMotionType = recordType(m_initialMotionType);
    p.clearanceMotionType = recordType(m_clearanceMotionType);
    p.approachMotionType = recordType(m_approachMotionType);
    p.enabled = m_enabled;
    // The axis property and loadOperation() write m_axis without a range check, so it is made
    // here: 0 to 5 pass as they are, while a stored 9 stays in the model but leaves as Z.
    p.axis = m_axis <= 5 ? m_axis : unsigned(vtl::process::Axis::Z);
    p.initialSpeed = m_initialSpeed;
    p.clearanceEnabled = m_clearanceEnabled;
    p.clearanceDistance = m_clearanceDistance;
    p.clearanceSpeed = m_clearanceSpeed;
    p.beginEndOnly = m_rootOperationOnly;
    p.approachEnabled = m_approachEnabled;
    p.approachDistance = m_approachDistance;
    p.approachSpeed = m_approachSpeed;
    p.feedEnabled = m_feedEnabled;
    p.feedHeight = m_feedHeight;
    return p;
}

}  // namespace plugin::process

#include "moc_AddApproachRetractInstModel.cpp"
