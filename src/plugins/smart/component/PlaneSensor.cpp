/*
 * Senses objects on a parallelogram by testing it as two triangles. Property text is the source:
 * setPropertyValue and readPropertyValues parse it into the origin and axes, updateShape turns the
 * axes into local triangles, and detect places those in the world and asks the picking service
 * about them. Origin is not part of the triangles; it acts through the component's pose. While
 * shapeValid is false, detect reports nothing and the last valid triangles stay in place.
 */
#include "plugins/smart/component/PlaneSensor.h"

#include "plugins/smart/component/Declare.h"
#include "plugins/smart/component/SensorVisual.h"

#include "physics/World.h"
#include "rob/Transform.h"
#include "selection/VisualSelection.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"
#include "smartcomp/ValueText.h"

#include <stdexcept>

namespace plugin::smart {

namespace {

using PlaneVec3 = vtl::rob::Vec3Template<double>;
using Pos = vtl::rob::PosTemplate<double>;
using Pose = vtl::rob::PoseTemplate<double>;
using Posf = vtl::rob::PosTemplate<float>;

constexpr const char* kPlaneSensorContext = "QObject";

Posf planeSingle(const PlaneVec3& v)
{
    return Posf(float(v.x), float(v.y), float(v.z));
}

} // namespace

PlaneSensor::PlaneSensor(std::shared_ptr<sdf::Element> element)
    : SensingComponent(std::move(element), sdf::ObjectType::PlaneSensor)
{
    updateShape();
}

void PlaneSensor::Declare(vtl::smartcomp::SmartComponent* component)
{
    declareProperty(component, 1, "Origin", "Vector3", PlaneVec3(0, 0, 0), true, false)
        ->setDescription(Translated(kPlaneSensorContext, QT_TRANSLATE_NOOP("QObject", "Origin of plane")));
    declareProperty(component, 2, "Axis1", "Vector3", PlaneVec3(100, 0, 0), true, false)
        ->setDescription(Translated(kPlaneSensorContext, QT_TRANSLATE_NOOP("QObject", "First axis of plane")));
    declareProperty(component, 3, "Axis2", "Vector3", PlaneVec3(0, 100, 0), true, false)
        ->setDescription(Translated(kPlaneSensorContext, QT_TRANSLATE_NOOP("QObject", "Second axis of plane")));
    declareProperty(component, 4, "SensedPart", "ObjectId", 0u, true, true)
        ->setDescription(Translated(kPlaneSensorContext, QT_TRANSLATE_NOOP("QObject", "The object intersecting with the plane")));
    DeclareSignals(component, QT_TRANSLATE_NOOP("QObject", "Goes high (1) when an object intersects the plane"));
    // The properties must already be declared, since this reads all four back. The cast requires
    // component to be a PlaneSensor.
    static_cast<PlaneSensor*>(component)->readPropertyValues();
}

bool PlaneSensor::SpansPlane(const PlaneVec3& a, const PlaneVec3& b)
{
    // The cross product vanishes for parallel axes: (100, 0, 0) x (200, 0, 0) is zero, while (100,
    // 0, 0) x (0, 100, 0) gives (0, 0, 10000).
    return !a.isZero() && !b.isZero() && !a.cross(b).isZero();
}

void PlaneSensor::updateValidity()
{
    shapeValid = SpansPlane(axis1, axis2);
}

void PlaneSensor::updateShape()
{
    updateValidity();
    if (!shapeValid)
        return;
    // The default axes give (0, 0, 0), (100, 0, 0), (0, 100, 0) and, for the far half, (100, 100,
    // 0), (0, 100, 0), (100, 0, 0). The halves share the diagonal from a to b, so together they
    // cover the parallelogram.
    const Posf o(0, 0, 0), a(planeSingle(axis1)), b(planeSingle(axis2)), ab(planeSingle(axis1 + axis2));
    triangle1 = vtl::rob::TriangleTemplate<float>(o, a, b);
    triangle2 = vtl::rob::TriangleTemplate<float>(ab, b, a);
}

bool PlaneSensor::detect()
{
    if (!shapeValid)
        return false;
    const vtl::rob::PoseTemplate<float> world(vtl::physics::GetWorldPose(getId()));
    auto* picking = vtl::selection::VisualSelection::Get();
    unsigned sensed = 0;
    for (const auto* triangle : {&triangle1, &triangle2}) {
        const vtl::selection::Result hit =
            picking ? picking->sense(triangle->transformed(world)) : vtl::selection::Result{};
        // An answer that is not valid says nothing about the plane, so the previous result stands,
        // even when the first triangle was already found empty.
        if (!hit.valid)
            return keepLastResult();
        if (hit.hit) {
            sensed = SensedObjectOf(hit.visual);
            break;
        }
    }
    // With no hit on either triangle this stores 0, which clears SensedPart.
    detectedObjectId = sensed;
    writeResult(4, std::to_string(detectedObjectId));
    return detectedObjectId != 0;
}

vtl::rob::PosTemplate<double> PlaneSensor::getVisualPosition() const
{
    return Pos(origin.x, origin.y, origin.z);
}

void PlaneSensor::setPose(const Pose& pose)
{
    // Only the position is taken from the pose; its orientation is not used, and the axes stay as
    // they are.
    setPropertyValue(1, VectorText(pose.pos.toVec3()));
}

void PlaneSensor::transform(const vtl::rob::Transform& t)
{
    const PlaneVec3 newOrigin = origin + t.translation;
    const PlaneVec3 newAxis1 = t.transform(axis1);
    const PlaneVec3 newAxis2 = t.transform(axis2);
    // The values go in one at a time, so the shape can be invalid in between: a quarter turn
    // within the plane puts the new Axis1 along the old Axis2 until the last call stores the new
    // Axis2.
    setPropertyValue(1, VectorText(newOrigin));
    setPropertyValue(2, VectorText(newAxis1));
    setPropertyValue(3, VectorText(newAxis2));
}

std::any PlaneSensor::getPropertyValueImpl(unsigned id)
{
    switch (id) {
    case 1: return origin;
    case 2: return axis1;
    case 3: return axis2;
    default: throw std::logic_error("unknown property id");
    }
}

void PlaneSensor::setPropertyValue(unsigned id, const std::string& text)
{
    // SensedPart is a result that detect writes, so a value set from outside is ignored.
    if (id == 4 || !shouldSetProperty(id, text))
        return;
    SmartComponent::setPropertyValue(id, text);
    const vtl::smartcomp::SetRecordGuard record(propertiesBeingSet, id);
    // The members are parsed from the text the property now holds, not from the argument, so the
    // two agree.
    const std::string stored = getProperty(id)->value();
    switch (id) {
    case 1:
        origin = ParseVector(stored);
        setVisualPos();
        break;
    case 2:
    case 3:
        (id == 2 ? axis1 : axis2) = ParseVector(stored);
        updateShape();
        // An invalid plane keeps showing the last valid one.
        if (shapeValid)
            SensorVisual::UpdateVisual(getId());
        break;
    default: throw std::logic_error("unknown property id");
    }
}

bool PlaneSensor::validatePropertyValue(unsigned id, const std::string& text) const
{
    // Only a zero axis is refused. Parallel axes pass and are left to shapeValid, so the axes can
    // be edited one after the other through a parallel state.
    return (id != 2 && id != 3) || !ParseVector(text).isZero();
}

void PlaneSensor::readPropertyValues()
{
    origin = ParseVector(getProperty(1)->value());
    axis1 = ParseVector(getProperty(2)->value());
    axis2 = ParseVector(getProperty(3)->value());
    detectedObjectId = vtl::smartcomp::parseObjectId(getProperty(4)->value());
    updateShape();
}

PlaneVec3 PlaneSensor::getDisplayVec3(unsigned id, const std::unordered_map<unsigned, std::string>& values, float x,
                                 float y, float z)
{
    const PlaneVec3 picked(x, y, z);
    if (id != 1 && id != 2 && id != 3)
        return picked;
    const PlaneVec3 parent = vtl::physics::GetWorldPose(getVisParentId()).pos.toVec3();
    if (id == 1)
        return picked - parent;
    // An Origin still being edited takes precedence over the stored one. With the parent at (10,
    // 0, 0) and Origin (5, 0, 0), picking (115, 0, 0) gives the axis (100, 0, 0).
    const auto edited = values.find(1);
    const PlaneVec3 editedOrigin = edited == values.end() ? origin : ParseVector(edited->second);
    return picked - (editedOrigin + parent);
}

} // namespace plugin::smart
