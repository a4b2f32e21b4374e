/*
 * Finds the object that a line segment meets and reports it through two result properties and the
 * SensorOut signal. SensingComponent holds the signal handling: a change of Active leads to
 * execute, which calls the derived detect and passes on a changed result. LineSensor's detect
 * moves a cached segment into the world, asks the picking code, climbs from the visual hit to the
 * object to report and writes the results. The segment depends on start and end, so updateShape
 * has to follow each change of either.
 */
#include "plugins/smart/component/LineSensor.h"

#include "plugins/smart/component/Declare.h"
#include "plugins/smart/component/SensorVisual.h"

#include "layout/Link.h"
#include "physics/World.h"
#include "rob/NumberText.h"
#include "rob/Transform.h"
#include "sdformat/SdfManager.h"
#include "selection/VisualSelection.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"
#include "smartcomp/ValueText.h"
#include "visual/Visual.h"

#include <stdexcept>

namespace plugin::smart {

namespace {

using LineVec3 = vtl::rob::Vec3Template<double>;
using Pos = vtl::rob::PosTemplate<double>;
using Pose = vtl::rob::PoseTemplate<double>;
using Posf = vtl::rob::PosTemplate<float>;

// Sensor texts are translated in this context, as the core's own are.
constexpr const char* kLineSensorContext = "QObject";

Posf lineSingle(const LineVec3& v)
{
    return Posf(float(v.x), float(v.y), float(v.z));
}

unsigned lineParentOf(const sdf::SdfObject* object)
{
    return object->isObjParentSet() ? object->getObjParentId() : 0;
}

} // namespace

// Missing numbers stay zero: "5" gives (5, 0, 0).
LineVec3 ParseVector(const std::string& text)
{
    LineVec3 vector(0, 0, 0);
    auto in = vtl::smartcomp::numberStream(text);
    in >> vector.x >> vector.y >> vector.z;
    return vector;
}

// Writes the blank-separated form that ParseVector reads.
std::string VectorText(const LineVec3& vector)
{
    using vtl::rob::text::shortest;
    return shortest(vector.x) + " " + shortest(vector.y) + " " + shortest(vector.z);
}

unsigned SensedObjectOf(const vtl::visual::Visual* hitVisual)
{
    if (!hitVisual || !hitVisual->isType({vtl::VisualType::Solid, vtl::VisualType::Mesh}))
        return 0;
    // The climb goes over object ids, so it starts at the holder of the visual; a visual without a
    // holder counts as no object.
    const vtl::visual::Visual* holder = hitVisual->getParent();
    return holder ? SensedObjectFrom(holder->getId()) : 0;
}

// Climbs the object parents to the one to report. It stops at an object that has no parent or
// whose parent is an Aggregation, and at a Link, which is itself the result. Take body 7 in part
// 5: the first pass moves to 5, and if 5 has no parent or sits in an Aggregation, the second
// returns 5. If the parent of 5 is Link 3, the second pass returns 3.
unsigned SensedObjectFrom(unsigned holderId)
{
    unsigned id = holderId;
    // Bounded by the registry: a parent loop is no reason to hang a run.
    for (int depth = 0; depth < 1024; ++depth) {
        // A body deleted since the picking trees were built is no hit.
        if (id == 0 || !sdf::SdfManager::Exists(id))
            return 0;
        const sdf::SdfObject* object = sdf::SdfManager::Get(id);
        const unsigned parent = lineParentOf(object);
        if (parent == 0 || sdf::SdfManager::ExistsAs<vtl::smartcomp::Aggregation>(parent))
            return id;
        id = parent;
        if (sdf::SdfManager::ExistsAs<vtl::layout::Link>(parent))
            return id;
    }
    // Reached only after 1024 steps without an end; the object arrived at is reported.
    return id;
}

// ---- SensingComponent ----

void SensingComponent::DeclareSignals(vtl::smartcomp::SmartComponent* component, const char* sensorOutDescription)
{
    // Active starts at 1 and does not reset itself, so a new sensor is switched on and stays so
    // until the input is set to 0.
    declareSignal(component, 11, "Active", "DigitalInput", 1, false, true)
        ->setDescription(Translated(kLineSensorContext, QT_TRANSLATE_NOOP("QObject", "Set to high (1) to activate the sensor")));
    declareSignal(component, 12, "SensorOut", "DigitalOutput", 0, false, true)
        ->setDescription(Translated(kLineSensorContext, sensorOutDescription));
}

void SensingComponent::handleInputSignal(unsigned id, int value, std::int64_t time)
{
    if (checkSignalIsSet(id, value))
        return;
    auto* signal = getComponentSignal(id);
    // A repeated level is dropped here, so only a real change starts a detection or clears the
    // output.
    if (signal->getDigitalValue() == value)
        return;
    // Stored before anything is detected, so that isActivated already answers with the new level
    // while the detection runs.
    signal->setValue(value);
    notifySignalValueChanged(id);
    beginSetSignalValue(id, value);
    const vtl::smartcomp::SetRecordGuard record(signalsBeingSet, id);
    // Switching off lowers SensorOut without detecting; the result properties keep their last
    // contents.
    if (value != 0)
        execute(time);
    else
        handleOutputSignal(12, 0, time);
}

void SensingComponent::execute(std::int64_t time)
{
    const int sensed = detect() ? 1 : 0;
    // The output is touched only when the result changes, so a part resting in the line does not
    // raise the signal again on each step.
    if (getComponentSignal(12)->getDigitalValue() != sensed)
        handleOutputSignal(12, sensed, time);
}

bool SensingComponent::isActivated() const
{
    return getComponentSignal(11)->getDigitalValue() == 1;
}

bool SensingComponent::isObjectUsed(unsigned objectId) const
{
    try {
        // Relies on property 4 being the sensed object in every derived sensor. A text that cannot
        // be read as an id means the object is not used.
        return objectId == vtl::smartcomp::parseObjectId(getProperty(4)->value());
    } catch (const std::exception&) {
        return false;
    }
}

// Stands in for a detection that got no usable answer: the last object still counts as sensed
// while it exists, which keeps SensorOut from flickering. An object deleted since then no longer
// counts.
bool SensingComponent::keepLastResult() const
{
    return detectedObjectId != 0 && sdf::SdfManager::Exists(detectedObjectId);
}

Pose SensingComponent::getPose() const
{
    return Pose(getVisualPosition());
}

void SensingComponent::setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value)
{
    if (checkSignalIsSet(id, value))
        return;
    SmartComponent::setStaticInputSignal(id, value);
    const vtl::smartcomp::SetRecordGuard record(signalsBeingSet, id);
    // With Active at 0 the condition stops before detect, so the output goes low and no result is
    // written.
    setStaticOutputSignal(12, IntOf(value) != 0 && detect() ? 1 : 0);
}

// Skips an unchanged text, so that bindings are not served again for nothing. The base class
// setter is named explicitly because LineSensor's own one refuses id 4.
void SensingComponent::writeResult(unsigned id, const std::string& text)
{
    if (getProperty(id)->value() == text)
        return;
    SmartComponent::setPropertyValue(id, text);
    endSetPropertyValue(id);
}

// ---- LineSensor ----

LineSensor::LineSensor(std::shared_ptr<sdf::Element> element)
    : SensingComponent(std::move(element), sdf::ObjectType::LineSensor)
{
    updateShape();
}

void LineSensor::Declare(vtl::smartcomp::SmartComponent* component)
{
    declareProperty(component, 1, "Start", "Vector3", LineVec3(0, 0, 0), true, false)
        ->setDescription(Translated(kLineSensorContext, QT_TRANSLATE_NOOP("QObject", "Start point")));
    declareProperty(component, 2, "End", "Vector3", LineVec3(0, 0, 100), true, false)
        ->setDescription(Translated(kLineSensorContext, QT_TRANSLATE_NOOP("QObject", "End point")));
    WithUnit(declareProperty(component, 3, "Radius", "Double", 0.0, true, false), "mm")
        .setDescription(Translated(kLineSensorContext, QT_TRANSLATE_NOOP("QObject", "Sensor radius")));
    declareProperty(component, 4, "SensedPart", "ObjectId", 0u, true, true)
        ->setDescription(Translated(kLineSensorContext, QT_TRANSLATE_NOOP("QObject", "The object intersecting with the line")));
    // Kept as text, so that the point reads with the six decimals it is
    // written with.
    declareProperty(component, 5, "SensedPoint", "Vector3", "0 0 0", true, true)
        ->setDescription(Translated(
            kLineSensorContext, QT_TRANSLATE_NOOP("QObject", "The closest point where the line intersects the object")));
    DeclareSignals(component, QT_TRANSLATE_NOOP("QObject", "Goes high (1) when an object intersects the line"));
    // Brings the members in line with the defaults just declared, which gives a segment 100 long.
    // The cast requires that the component passed in really is a LineSensor.
    static_cast<LineSensor*>(component)->readPropertyValues();
}

void LineSensor::updateShape()
{
    // The segment starts at the origin because the sensor's pose supplies the place: start (10, 0,
    // 0) and end (10, 0, 100) give (0, 0, 0) to (0, 0, 100). The difference is formed in double
    // before narrowing to float, which loses less for points far out.
    segment = vtl::rob::LineTemplate<float>(Posf(0, 0, 0), lineSingle(end - start));
    shapeValid = !segment.isEmpty();
}

bool LineSensor::detect()
{
    // Start and end coincide, so there is no line to test; the result properties are left as they
    // are.
    if (!shapeValid)
        return false;
    const vtl::rob::PoseTemplate<float> world(vtl::physics::GetWorldPose(getId()));
    auto* picking = vtl::selection::VisualSelection::Get();
    const vtl::selection::Result hit = picking ? picking->sense(segment.transformed(world)) : vtl::selection::Result{};
    // An invalid answer is not a miss. It keeps the last result, while a valid answer without a
    // hit goes on and resets the point to zeros and the id to 0.
    if (!hit.valid)
        return keepLastResult();
    detectedObjectId = 0;
    Posf point(0, 0, 0);
    if (hit.hit) {
        point = hit.point;
        detectedObjectId = SensedObjectOf(hit.visual);
    }
    using vtl::smartcomp::formatFixed;
    // The point goes first, so that whoever reacts to a new SensedPart finds the point that
    // belongs to it.
    writeResult(5, formatFixed(point.x, 6) + " " + formatFixed(point.y, 6) + " " + formatFixed(point.z, 6));
    writeResult(4, std::to_string(detectedObjectId));
    return detectedObjectId != 0;
}

vtl::rob::PosTemplate<double> LineSensor::getVisualPosition() const
{
    return Pos(start.x, start.y, start.z);
}

void LineSensor::setPose(const Pose& pose)
{
    const LineVec3 p = pose.pos.toVec3();
    // Both ends are worked out before either is written, because writing property 1 changes start
    // and the shift would then come out as zero. With start (0, 0, 0), end (0, 0, 100) and a pose
    // at (50, 0, 0), the new end is (50, 0, 100).
    const LineVec3 newEnd = end + (p - start);
    setPropertyValue(1, VectorText(p));
    setPropertyValue(2, VectorText(newEnd));
}

void LineSensor::transform(const vtl::rob::Transform& t)
{
    const LineVec3 newStart = start + t.translation;
    // The end is rebuilt from the new start and the transformed start-to-end vector, again before
    // the first write alters start.
    const LineVec3 newEnd = newStart + t.transform(end - start);
    setPropertyValue(1, VectorText(newStart));
    setPropertyValue(2, VectorText(newEnd));
}

std::any LineSensor::getPropertyValueImpl(unsigned id)
{
    switch (id) {
    case 1: return start;
    case 2: return end;
    case 3: return radius;
    default: throw std::logic_error("unknown property id");
    }
}

void LineSensor::setPropertyValue(unsigned id, const std::string& text)
{
    // SensedPart is written by detect alone, through writeResult; a write from elsewhere ends
    // here.
    if (id == 4 || !shouldSetProperty(id, text))
        return;
    SmartComponent::setPropertyValue(id, text);
    const vtl::smartcomp::SetRecordGuard record(propertiesBeingSet, id);
    // The members are parsed from what the property holds after the write, not from the argument,
    // so the two cannot differ.
    const std::string stored = getProperty(id)->value();
    switch (id) {
    case 1:
        start = ParseVector(stored);
        // Must follow the new start, since getVisualPosition answers from it.
        setVisualPos();
        updateShape();
        break;
    case 2:
        end = ParseVector(stored);
        updateShape();
        break;
    // The radius is not part of the segment, so no updateShape is needed.
    case 3: radius = vtl::smartcomp::parseDouble(stored); break;
    default: break;
    }
    SensorVisual::UpdateVisual(getId());
}

bool LineSensor::validatePropertyValue(unsigned id, const std::string& text) const
{
    // Only the radius is restricted: "0" passes, "-1" is refused.
    return id != 3 || vtl::smartcomp::parseDouble(text) >= 0;
}

void LineSensor::readPropertyValues()
{
    start = ParseVector(getProperty(1)->value());
    end = ParseVector(getProperty(2)->value());
    radius = vtl::smartcomp::parseDouble(getProperty(3)->value());
    detectedObjectId = vtl::smartcomp::parseObjectId(getProperty(4)->value());
    // Last, because the segment is built from the start and end read above.
    updateShape();
}

LineVec3 LineSensor::getDisplayVec3(unsigned, const std::unordered_map<unsigned, std::string>&, float x, float y, float z)
{
    // Takes the parent's world position off the picked point: (110, 20, 5) with the parent at
    // (100, 0, 0) shows as (10, 20, 5).
    const Pos parent = vtl::physics::GetWorldPose(getVisParentId()).pos;
    return LineVec3(x - parent.x, y - parent.y, z - parent.z);
}

} // namespace plugin::smart
