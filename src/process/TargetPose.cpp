#include "process/TargetPose.h"

#include "physics/World.h"
#include "sdformat/SdfManager.h"
#include "task/WObjDataItem.h"

#include "geometry/GeometryUtils.h"

#include "rob/Orient.h"
#include "rob/Rotation.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

namespace vtl::process {

namespace {

unsigned slotOf(Axis axis)
{
    return std::min(static_cast<unsigned>(axis) / 2u, 2u);
}

bool isNegative(Axis axis)
{
    return axis <= Axis::NegZ && (static_cast<unsigned>(axis) % 2u) == 1u;
}

} // namespace

Pose BuildPoseFromAxes(const Pos& position, const Dir& a, const Dir& b, Axis axisA, Axis axisB)
{
    std::array<std::optional<Vec3>, 3> slots;
    slots[slotOf(axisA)] = isNegative(axisA) ? -static_cast<const Vec3&>(a) : static_cast<const Vec3&>(a);
    slots[slotOf(axisB)] = isNegative(axisB) ? -static_cast<const Vec3&>(b) : static_cast<const Vec3&>(b);
    auto at = [&](int i) { return slots[i].value_or(Vec3(1, 0, 0)); };
    if (!slots[0])
        slots[0] = at(1).cross(at(2)).normalized();
    if (!slots[1])
        slots[1] = at(2).cross(at(0)).normalized();
    if (!slots[2])
        slots[2] = at(0).cross(at(1)).normalized();
    const auto rotation = vtl::rob::RotationTemplate<double>::FromAxes(Dir(*slots[0]), Dir(*slots[1]), Dir(*slots[2]));
    return Pose(position, vtl::rob::OrientTemplate<double>(rotation));
}

Pose CalcTargetPose(const Pos& position, const Dir& travel, bool flip, const Dir& mfgVector, double workAngle,
                    double travelAngle, double spinAngle, double sideOffset, double normalOffset, Axis movementAxis,
                    Axis normalAxis)
{
    Dir o = flip ? Dir(-static_cast<const Vec3&>(travel)) : travel;
    Dir n = mfgVector;
    if (o.isParallel(n))
        return Pose(position);
    const Dir t(n.cross(o));
    o = Dir(t.cross(n));
    const Pos moved = position + t * sideOffset + n * normalOffset;
    vtl::geometry::ApplyAngles(o, n, workAngle, travelAngle, spinAngle);
    return BuildPoseFromAxes(moved, o, n, movementAxis, normalAxis);
}

Pose CalcTargetPoseWithRefDir(const Pos& position, const Dir& travel, bool flip, const Dir& mfgVector,
                              const Dir& reference, double sideOffset, double normalOffset, Axis movementAxis,
                              Axis normalAxis)
{
    const Vec3 o = flip ? -static_cast<const Vec3&>(travel) : static_cast<const Vec3&>(travel);
    const Dir& n = mfgVector;
    const Dir t(n.cross(o));
    const Pos moved = position + t * sideOffset + n * normalOffset;
    Dir aux;
    if (!n.isParallel(reference))
        aux = Dir(n.cross(reference));
    else if (n.isParallel(Vec3(0, 1, 0)))
        aux = Dir(1, 0, 0);
    else
        aux = Dir(0, 1, 0);
    const Dir m(aux.cross(n));
    return BuildPoseFromAxes(moved, m, n, movementAxis, normalAxis);
}

Dir GetWobjAxisDir(std::uint32_t workObjectId, Axis axis)
{
    Dir local(1, 0, 0);
    if (axis == Axis::Y || axis == Axis::NegY)
        local = Dir(0, 1, 0);
    else if (axis == Axis::Z || axis == Axis::NegZ)
        local = Dir(0, 0, 1);
    if (workObjectId == 0)
        return Dir(1, 0, 0);
    auto* wobj = sdf::SdfManager::Get<vtl::task::WObjDataItem>(workObjectId);
    if (wobj == nullptr)
        throw std::invalid_argument("the work object id names no work object");
    const Pose world = vtl::physics::GetWorldPose(wobj->getOframeId());
    return world.rotation() * local;
}

} // namespace vtl::process
