/*
 * Turns a path point, its travel direction and its manufacturing vector into a tool pose.
 * CalcTargetPose and CalcTargetPoseWithRefDir each find a movement direction perpendicular to the
 * vector, shift the position and hand the direction pair on to orientFromAxes. That writes the
 * pair into matrix columns by axis letter and sign, fills the rest with cross products and has
 * quaternionOfColumns convert the result. GetWobjAxisDir stands apart and reads a work object's
 * axis. The functions share no state.
 */
#include "process/TargetPose.h"

#include "physics/World.h"
#include "sdformat/SdfManager.h"
#include "task/WObjDataItem.h"

#include "geometry/GeometryUtils.h"

#include "rob/Orient.h"
#include "rob/Rotation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vtl::process {

namespace {

// Values 2 and 3 both give slot 1. The clamp puts values from 6 up in slot 2, so the result is a
// valid index into three columns.
unsigned slotOf(Axis axis)
{
    return std::min(static_cast<unsigned>(axis) / 2u, 2u);
}

// Odd values up to NegZ are negative directions; anything past NegZ counts as positive.
bool isNegative(Axis axis)
{
    return axis <= Axis::NegZ && (static_cast<unsigned>(axis) % 2u) == 1u;
}

} // namespace

namespace {

using Orient = vtl::rob::OrientTemplate<double>;

// The unit quaternion of the rotation whose matrix has c0, c1, c2 as its
// columns, taken from the largest of the diagonal's combinations so that no
// small number is divided by.
Orient quaternionOfColumns(const Vec3& c0, const Vec3& c1, const Vec3& c2)
{
    const double m[3][3] = {{c0.x, c1.x, c2.x}, {c0.y, c1.y, c2.y}, {c0.z, c1.z, c2.z}};
    double q[3]; // x, y, z
    double w;
    const double trace = m[0][0] + m[1][1] + m[2][2];
    // For a rotation, trace + 1 is four times w squared, so the root here is above 1. The identity
    // has trace 3: t is 2, w is 1 and the rest is 0.
    if (trace > 0.0) {
        double t = std::sqrt(trace + 1.0);
        w = 0.5 * t;
        t = 0.5 / t;
        q[0] = (m[2][1] - m[1][2]) * t;
        q[1] = (m[0][2] - m[2][0]) * t;
        q[2] = (m[1][0] - m[0][1]) * t;
    } else {
        // w may be 0 here, so the largest diagonal entry picks the divisor. Half a turn about x
        // has the diagonal 1, -1, -1: i is 0, t is 2, q[0] is 1 and w is 0.
        int i = 0;
        if (m[1][1] > m[0][0])
            i = 1;
        if (m[2][2] > m[i][i])
            i = 2;
        const int j = (i + 1) % 3, k = (j + 1) % 3;
        double t = std::sqrt(m[i][i] - m[j][j] - m[k][k] + 1.0);
        q[i] = 0.5 * t;
        t = 0.5 / t;
        w = (m[k][j] - m[j][k]) * t;
        q[j] = (m[j][i] + m[i][j]) * t;
        q[k] = (m[k][i] + m[i][k]) * t;
    }
    // Columns that are not exactly orthonormal give a quaternion of another length; this brings it
    // back to 1.
    const double scale = 1.0 / std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + w * w);
    Orient o;
    o.q1 = w * scale;
    o.q2 = q[0] * scale;
    o.q3 = q[1] * scale;
    o.q4 = q[2] * scale;
    return o;
}

// BuildPoseFromAxes on directions already of unit length.
Orient orientFromAxes(const Vec3& a, const Vec3& b, Axis axisA, Axis axisB)
{
    Vec3 columns[3];
    const unsigned ia = slotOf(axisA), ib = slotOf(axisB);
    // With a on NegZ the Z column holds -a, which makes the tool's negative Z point along a.
    columns[ia] = isNegative(axisA) ? -a : a;
    columns[ib] = isNegative(axisB) ? -b : b;
    if (ia != ib) {
        // The usual case: the third column completes the right-handed frame,
        // of unit length already as the cross product of two orthonormal axes.
        const unsigned ic = 3 - ia - ib;
        // The cyclic order sets the sign: with X and Z given, ic is 1 and Z cross X is Y.
        columns[ic] = columns[(ic + 1) % 3].cross(columns[(ic + 2) % 3]);
        return quaternionOfColumns(columns[0], columns[1], columns[2]);
    }
    bool given[3] = {false, false, false};
    given[ia] = true;
    auto at = [&](int i) { return given[i] ? columns[i] : Vec3(1, 0, 0); };
    if (!given[0])
        columns[0] = at(1).cross(at(2)).normalized();
    if (!given[1])
        columns[1] = at(2).cross(at(0)).normalized();
    if (!given[2])
        columns[2] = at(0).cross(at(1)).normalized();
    return quaternionOfColumns(columns[0], columns[1], columns[2]);
}

} // namespace

Pose BuildPoseFromAxes(const Pos& position, const Dir& a, const Dir& b, Axis axisA, Axis axisB)
{
    return Pose(position, orientFromAxes(a, b, axisA, axisB));
}

Pose CalcTargetPose(const Pos& position, const Dir& travel, bool flip, const Dir& mfgVector, double workAngle,
                    double travelAngle, double spinAngle, double sideOffset, double normalOffset, Axis movementAxis,
                    Axis normalAxis)
{
    const Vec3& n = mfgVector;
    // The sideways direction, so flip also reverses the side offset. With n (0, 0, 1) and travel
    // (1, 0, 0), t is (0, 1, 0); flipped it is (0, -1, 0).
    Vec3 t = n.cross(flip ? -static_cast<const Vec3&>(travel) : static_cast<const Vec3&>(travel));
    if (t.isZero())
        return Pose(position);
    // Travel need not be perpendicular to n, and then the product is shorter than 1.
    t.normalize();
    // Unit already: t and n are orthonormal.
    const Vec3 o = t.cross(n);
    // Uses t and n from before the angles are applied, so tilting the tool does not move the
    // point.
    const Pos moved = position + t * sideOffset + n * normalOffset;
    if (workAngle == 0.0 && travelAngle == 0.0 && spinAngle == 0.0)
        return Pose(moved, orientFromAxes(o, n, movementAxis, normalAxis));
    Dir od(o), nd(n);
    vtl::geometry::ApplyAngles(od, nd, workAngle, travelAngle, spinAngle);
    return Pose(moved, orientFromAxes(od, nd, movementAxis, normalAxis));
}

Pose CalcTargetPoseWithRefDir(const Pos& position, const Dir& travel, bool flip, const Dir& mfgVector,
                              const Dir& reference, double sideOffset, double normalOffset, Axis movementAxis,
                              Axis normalAxis)
{
    const Vec3 o = flip ? -static_cast<const Vec3&>(travel) : static_cast<const Vec3&>(travel);
    const Dir& n = mfgVector;
    // Serves the side offset alone, but is built even when that is 0, so travel along the vector
    // throws regardless.
    const Dir t(n.cross(o));
    const Pos moved = position + t * sideOffset + n * normalOffset;
    // m below is the reference without its part along n: n (0, 0, 1) and reference (1, 0, 1) give
    // aux (0, 1, 0) and m (1, 0, 0). A reference parallel to n leaves nothing to project, so a
    // world axis that is not parallel to n replaces aux.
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
    // Tested before the lookup; the axis argument has no effect in this case.
    if (workObjectId == 0)
        return Dir(1, 0, 0);
    auto* wobj = sdf::SdfManager::Get<vtl::task::WObjDataItem>(workObjectId);
    if (wobj == nullptr)
        throw std::invalid_argument("the work object id names no work object");
    // The pose is that of the getOframeId() object, and a direction needs just its rotation.
    const Pose world = vtl::physics::GetWorldPose(wobj->getOframeId());
    return world.rotation() * local;
}

} // namespace vtl::process
