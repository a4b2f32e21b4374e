/*
 * Finds positioner joint values for a list of robot targets and writes them into the targets'
 * external axes. The joints, limits and logical axes must be stored first; each calculation then
 * rereads the axis geometry, decides which axes may be written and walks the targets that have a
 * move. One calculation solves for the turn that brings a target's normal onto a direction, the
 * other offsets later targets against the first. Solved turns are relative to where a joint stands
 * now, so joint values and world poses must describe the same moment.
 */
#include "plugins/taskdata/model/PositionerCalculator.h"

#include "common/AppLogger.h"
#include "layout/Joint.h"
#include "physics/World.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace plugin::taskdata {

namespace {

using PositionerVec3 = PositionerCalculator::Vec3;
constexpr double kDegrees = 180.0 / std::numbers::pi;
constexpr double kTurn = 2 * std::numbers::pi;

// The robot targets of the list that have their move, in list order.
std::vector<vtl::task::RobTargetDataItem*> processed(const std::vector<vtl::task::DataItem*>& targets)
{
    std::vector<vtl::task::RobTargetDataItem*> result;
    for (auto* item : targets) {
        // The cast gives null for a null entry as well as for another kind of item, so both are
        // skipped.
        auto* target = dynamic_cast<vtl::task::RobTargetDataItem*>(item);
        if (target && target->getInstructionId() != 0 &&
            sdf::SdfManager::ExistsAs<vtl::task::MoveInst>(target->getInstructionId()))
            result.push_back(target);
    }
    return result;
}

PositionerVec3 positionOf(unsigned id)
{
    return PositionerVec3(vtl::physics::GetWorldPose(id).pos);
}

// The target's own Z axis in world coordinates. Only the rotation is applied, because a direction
// has no position.
PositionerVec3 normalOf(unsigned id)
{
    return vtl::physics::GetWorldPose(id).rotation() * PositionerVec3(0, 0, 1);
}

// The part of v at right angles to a. It needs a unit vector a, since nothing divides by its
// length: v (3, 0, 4) with a (0, 0, 1) gives (3, 0, 0).
PositionerVec3 across(const PositionerVec3& v, const PositionerVec3& a)
{
    return v - a * a.dot(v);
}

}  // namespace

// The joints are kept as plain pointers and read again at each calculation, so they must outlive
// their use here. Axis directions are not set here; refreshGeometry() reads them later.
void PositionerCalculator::setup(int count, vtl::layout::Joint* first, vtl::layout::Joint* second, unsigned mechanism,
                                 unsigned axis1, unsigned axis2, double lower1, double upper1, double lower2,
                                 double upper2)
{
    jointCount = count;
    joint1 = first;
    joint2 = second;
    mechanismId = mechanism;
    logicalAxis1 = axis1;
    logicalAxis2 = axis2;
    joint1SoftLower = lower1;
    joint1SoftUpper = upper1;
    joint2SoftLower = lower2;
    joint2SoftUpper = upper2;
    joint1IsPrismatic = first && first->type == vtl::layout::Joint::Prismatic;
}

double PositionerCalculator::jointValue(int joint) const
{
    const vtl::layout::Joint* record = joint == 1 ? joint1 : joint2;
    return record ? record->value : 0.0;
}

void PositionerCalculator::refreshGeometry()
{
    // Without a mechanism the directions and points already stored stay in force.
    if (mechanismId == 0)
        return;
    const auto mechanism = vtl::physics::GetWorldPose(mechanismId);
    if (joint1) {
        const auto pose = mechanism * vtl::physics::GetJointPose(mechanismId, joint1->getIndex());
        // The joint gives its axis in its own frame; the pose turns it into a world direction for
        // the place where the mechanism stands now.
        axis1Dir = pose.rotation() * PositionerVec3(joint1->axis);
        axis1RefPos = PositionerVec3(pose.pos);
    }
    if (jointCount == 2 && joint2) {
        const auto pose = mechanism * vtl::physics::GetJointPose(mechanismId, joint2->getIndex());
        axis2Dir = pose.rotation() * PositionerVec3(joint2->axis);
        axis2RefPos = PositionerVec3(pose.pos);
    }
}

bool PositionerCalculator::usable(int joint) const
{
    const unsigned axis = joint == 1 ? logicalAxis1 : logicalAxis2;
    const double lower = joint == 1 ? joint1SoftLower : joint2SoftLower;
    const double upper = joint == 1 ? joint1SoftUpper : joint2SoftUpper;
    if (axis >= 1 && axis <= 6 && std::isfinite(lower) && std::isfinite(upper) && lower <= upper)
        return true;
    // An unusable axis does not stop the calculation: the solvers still run with its limits, and
    // only its write is dropped.
    vtl::AppLogger::inst().warn("Positioner axis " + std::to_string(joint) + " is left as it is: logical axis " +
                                std::to_string(axis) + ", soft limits " + std::to_string(lower) + " to " +
                                std::to_string(upper));
    return false;
}

double PositionerCalculator::signedAngleAboutAxis(const PositionerVec3& s, const PositionerVec3& t, const PositionerVec3& a)
{
    const PositionerVec3 startPerp = across(s, a);
    const PositionerVec3 targetPerp = across(t, a);
    const double lengths = startPerp.length() * targetPerp.length();
    // A vector along the axis has no part across it, so no turn can move it. The test must come
    // before the divisions by lengths below.
    if (startPerp.length() <= 1e-6 || targetPerp.length() <= 1e-6)
        return 0;
    const double cosine = std::clamp(startPerp.dot(targetPerp) / lengths, -1.0, 1.0);
    // The axis gives the turn its sign: s (1, 0, 0) and t (0, 1, 0) about (0, 0, 1) give sine 1
    // and cosine 0, so +90 degrees; swapping s and t gives -90.
    const double sine = a.dot(startPerp.cross(targetPerp)) / lengths;
    return std::atan2(sine, cosine);
}

// The result is a turn to add to the current value, not a joint value. With theta at -90 degrees,
// current 0, ref 300 and limits -400 to 400, the candidate -90 is 390 from the reference and does
// not count, 270 is 30 away and is kept, and 630 ends the upward search; the answer is 270 degrees
// in radians.
double PositionerCalculator::selectAngleNearReference(double theta, double ref, double current, double lower,
                                                      double upper)
{
    // With NaN every comparison in the search is false and its loop would not end. A turn of 0
    // leaves the joint where it stands.
    if (!std::isfinite(theta) || !std::isfinite(ref) || !std::isfinite(current))
        return 0;
    double best = std::numeric_limits<double>::max();
    double result = 0;
    // Values further than a turn from the reference never qualify: each
    // direction stops there, so limits too wide to reach still end.
    const auto search = [&](int step, int first) {
        for (int k = first;; ++k) {
            const double candidate = theta + step * kTurn * k;
            const double value = current + candidate * kDegrees;
            if (value > upper + 1e-6 || value < lower - 1e-6)
                return;
            if ((step > 0 && value > ref + 360) || (step < 0 && value < ref - 360))
                return;
            const double distance = std::abs(value - ref);
            if (distance <= 360 && distance < best) {
                best = distance;
                result = candidate;
            }
        }
    };
    // Upward starts at theta itself and downward one turn below it, so no candidate is tried
    // twice. On a tie the upward one stays, as a later candidate must be strictly nearer: 180 and
    // -180 around a reference of 0 give 180.
    search(1, 0);
    search(-1, 1);
    return result;
}

// Turning about axis 2 keeps the angle between that axis and the normal, so axis 1 must first
// bring axis 2 to the same angle from d. That gives A cos(t) + B sin(t) = C, with solutions phi ±
// alpha. With axis 1 (1, 0, 0), axis 2 (0, 0, 1), n (0, 1, 0) and d (0, 0, 1), A is 1, B and C are
// 0, and the candidates are +90 and -90 degrees.
double PositionerCalculator::solveFirstAxisAngle(const PositionerVec3& n, const PositionerVec3& d, double ref1) const
{
    const PositionerVec3& a1 = axis1Dir;
    const PositionerVec3& a2 = axis2Dir;
    const double A = a2.dot(d) - a1.dot(d) * a1.dot(a2);
    const double B = a1.cross(a2).dot(d);
    const double C = a2.dot(n) - a1.dot(d) * a1.dot(a2);
    const double R = std::sqrt(A * A + B * B);
    // Axis 1 then cannot change the angle between axis 2 and d, so there is nothing to solve and
    // joint 1 stays.
    if (R <= 1e-6)
        return 0;
    const double phi = std::atan2(B, A);
    // When C / R is outside -1 to 1 the direction cannot be reached; the clamp keeps acos defined
    // and gives the nearest approach.
    const double alpha = std::acos(std::clamp(C / R, -1.0, 1.0));
    std::vector<double> candidates{phi + alpha};
    // With alpha near 0 both solutions are the same angle.
    if (std::abs(alpha) > 1e-6)
        candidates.push_back(phi - alpha);
    double result = 0;
    double best = std::numeric_limits<double>::max();
    for (const double candidate : candidates) {
        const double turn = selectAngleNearReference(candidate, ref1, jointValue(1), joint1SoftLower, joint1SoftUpper);
        const double distance = std::abs(jointValue(1) + turn * kDegrees - ref1);
        if (distance < best) {
            best = distance;
            result = turn;
        }
    }
    return result;
}

// theta1 is the turn of axis 1 in radians from its current value, not the joint value itself.
double PositionerCalculator::solveSecondAxisAngle(double theta1, const PositionerVec3& n, const PositionerVec3& d, double ref2) const
{
    const PositionerVec3& a1 = axis1Dir;
    const PositionerVec3& a2 = axis2Dir;
    const double c = std::cos(theta1);
    const double s = std::sin(theta1);
    // Axis 2 and the normal both ride on axis 1, so both are turned about it by theta1 (Rodrigues'
    // formula) before the remaining turn is measured.
    const PositionerVec3 rotatedB = a2 * c + a1.cross(a2) * s + a1 * (a1.dot(a2) * (1 - c));
    const PositionerVec3 rotatedNormal = n * c + a1.cross(n) * s + a1 * (a1.dot(n) * (1 - c));
    const PositionerVec3 normalPerp = rotatedNormal - rotatedB * rotatedB.dot(rotatedNormal);
    const PositionerVec3 worldZPerp = d - rotatedB * rotatedB.dot(d);
    // The normal lies along axis 2, where turning has no effect. The limit is on the squared
    // length, so it means a length of 0.001.
    if (normalPerp.squaredLength() < 1e-6)
        return 0;
    // Both arguments carry the same length factor, which atan2 ignores, so nothing is normalised
    // here.
    const double theta2 = std::atan2(worldZPerp.dot(rotatedB.cross(rotatedNormal)), worldZPerp.dot(normalPerp));
    return selectAngleNearReference(theta2, ref2, jointValue(2), joint2SoftLower, joint2SoftUpper);
}

// The angle from p0 to p about the axis, positive when p is ahead; callers subtract it to turn p
// back. With r at the origin and a (0, 0, 1), p0 (1, 0, 0) and p (0, 1, 0) give +90. A point on
// the axis has no angle and gives 0.
double PositionerCalculator::syncAngle(const PositionerVec3& p0, const PositionerVec3& p, const PositionerVec3& a, const PositionerVec3& r)
{
    const PositionerVec3 vRef = p0 - r;
    const PositionerVec3 vCur = p - r;
    if (vRef.length() < 1e-6 || vCur.length() < 1e-6)
        return 0;
    const PositionerVec3 vRefPerp = across(vRef, a);
    const PositionerVec3 vCurPerp = across(vCur, a);
    if (vRefPerp.length() <= 1e-6 || vCurPerp.length() <= 1e-6)
        return 0;
    const double lengths = vRefPerp.length() * vCurPerp.length();
    return std::atan2(a.dot(vRefPerp.cross(vCurPerp)) / lengths, vRefPerp.dot(vCurPerp) / lengths) * kDegrees;
}

std::pair<double, double> PositionerCalculator::solveSingleAxis(const PositionerVec3& n, const PositionerVec3& d,
                                                                 double ref1) const
{
    const double theta = signedAngleAboutAxis(n, d, axis1Dir);
    return {jointValue(1) + selectAngleNearReference(theta, ref1, jointValue(1), joint1SoftLower, joint1SoftUpper) *
                                kDegrees,
            jointValue(2)};
}

// The prismatic axis stands at the reference.
std::pair<double, double> PositionerCalculator::solvePrismaticRotary(const PositionerVec3& n, const PositionerVec3& d,
                                                                      double ref1, double ref2) const
{
    // Sliding along the first axis does not turn the normal, so axis 2 alone has to do it.
    const double theta = signedAngleAboutAxis(n, d, axis2Dir);
    return {ref1, jointValue(2) + selectAngleNearReference(theta, ref2, jointValue(2), joint2SoftLower,
                                                           joint2SoftUpper) *
                                      kDegrees};
}

std::pair<double, double> PositionerCalculator::solveTwoRotary(const PositionerVec3& n, const PositionerVec3& d,
                                                                double ref1, double ref2) const
{
    const double theta1 = solveFirstAxisAngle(n, d, ref1);
    // The second turn depends on the first, so both must use the same theta1.
    return {jointValue(1) + theta1 * kDegrees, jointValue(2) + solveSecondAxisAngle(theta1, n, d, ref2) * kDegrees};
}

void PositionerCalculator::calculateTargetNormal(std::vector<vtl::task::DataItem*>& targets, double ref1, double ref2,
                                                 const PositionerVec3& d)
{
    refreshGeometry();
    const bool write1 = usable(1);
    // The joint count is tested first, so a one-axis positioner gives no warning about a second
    // axis.
    const bool write2 = jointCount == 2 && usable(2);
    for (auto* target : processed(targets)) {
        const PositionerVec3 startNormal = normalOf(target->getId());
        const auto [value1, value2] = jointCount == 1 ? solveSingleAxis(startNormal, d, ref1)
                                      : joint1IsPrismatic ? solvePrismaticRotary(startNormal, d, ref1, ref2)
                                                          : solveTwoRotary(startNormal, d, ref1, ref2);
        // The target's axis values are changed in a local copy and set back, so axes that are not
        // written keep what they had.
        auto axes = target->getExtJoint();
        if (write1)
            axes.setJointValue(logicalAxis1, value1);
        if (write2)
            axes.setJointValue(logicalAxis2, value2);
        target->setExtJoint(axes);
    }
}

// For a synchronised axis, the given value belongs to the first target and later ones are offset
// from it; a fixed axis gives the same value to every target.
void PositionerCalculator::calculateExternalAxis(std::vector<vtl::task::DataItem*>& targets, double, double,
                                                 bool fixed1, double value1, bool fixed2, double value2)
{
    refreshGeometry();
    const bool write1 = usable(1);
    const bool write2 = jointCount == 2 && usable(2);
    PositionerVec3 firstTargetPos;
    bool first = true;
    for (auto* target : processed(targets)) {
        const PositionerVec3 targetPos = positionOf(target->getId());
        double axis1 = value1;
        double axis2 = value2;
        if (first) {
            firstTargetPos = targetPos;
        } else {
            if (!fixed1 && joint1IsPrismatic)
                axis1 = std::clamp(value1 + syncDistance(firstTargetPos, targetPos, axis1Dir),
                                   std::min(joint1SoftLower, joint1SoftUpper), joint1SoftUpper);
            else if (!fixed1)
                axis1 = value1 - syncAngle(firstTargetPos, targetPos, axis1Dir, axis1RefPos);
            // Each axis is worked out on its own from the same two positions; the turn of one does
            // not enter the other.
            if (!fixed2 && jointCount == 2)
                axis2 = value2 - syncAngle(firstTargetPos, targetPos, axis2Dir, axis2RefPos);
        }
        first = false;
        auto axes = target->getExtJoint();
        if (write1)
            axes.setJointValue(logicalAxis1, axis1);
        if (write2)
            axes.setJointValue(logicalAxis2, axis2);
        target->setExtJoint(axes);
    }
}

}  // namespace plugin::taskdata
