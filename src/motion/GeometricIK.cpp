/*
 * Finds the joint angles of a six-axis arm for a target pose by geometry instead of iteration.
 * Joint 1 is turned towards the wrist centre or away from it, a triangle gives joints 2 and 3 with
 * two elbow positions, and the remaining orientation gives joints 4 to 6. Each stage writes its
 * angle into the shared joint member and calls the next, so the stages depend on this order.
 * Solutions that reach the end are appended to targetConfigurations. Angles are in radians until
 * they are stored or checked against limits.
 */
#include "motion/GeometricIK.h"

#include "rob/ConfData.h"

#include <algorithm>
#include <cmath>

namespace vtl::motion {

namespace {

using Rotation = rob::RotationTemplate<double>;
using Vec3 = rob::Vec3Template<double>;

constexpr double pi = 3.141592653589793;
constexpr double twoPi = 2 * pi;
constexpr double radToDeg = 57.29577951308232;
// Whole turns tried on each side of a multi-turn joint. Joints without
// limits in the document read ±1e16 degrees, which would never stop the search.
constexpr int maxTurns = 16;
// Below this (in millimetres) an arm length or the distance from joint 2 to
// the wrist centre counts as zero: the triangle of the elbow has no shape.
constexpr double degenerateLength = 1e-9;

Rotation about(double angle, double x, double y, double z)
{
    // A unit quaternion holds half the angle, and the axis must have length 1: half a turn about z
    // gives (0, 0, 0, 1).
    const double s = std::sin(angle / 2);
    Rotation r;
    r.set(std::cos(angle / 2), x * s, y * s, z * s);
    return r;
}

double withinHalfTurn(double angle)
{
    // Shifts by one turn at most: 270 degrees becomes -90, and exactly -180 becomes 180.
    if (angle > pi)
        return angle - twoPi;
    if (angle <= -pi)
        return angle + twoPi;
    return angle;
}

Rotation rotZ(double angle) { return about(angle, 0, 0, 1); }
Rotation rotY(double angle) { return about(angle, 0, 1, 0); }
Rotation rotX(double angle) { return about(angle, 1, 0, 0); }

const Vec3 unitX(1, 0, 0);
const Vec3 unitY(0, 1, 0);
const Vec3 unitZ(0, 0, 1);

} // namespace

GeometricIK::GeometricIK(rob::RobotConfig& config_, bool multiTurn_)
    : IKSolver(config_, rob::RobJoint(0, 0, 0, 0, 0, 0), multiTurn_)
{
}

GeometricIK::~GeometricIK() = default;

void GeometricIK::computeTargetConfigurations(const rob::PoseTemplate<double>& pose)
{
    computeTargetConfigurations(pose.pos, pose.orient);
}

void GeometricIK::computeTargetConfigurations(const rob::RobTarget& target)
{
    computeTargetConfigurations(target.pos, target.orient);
}

void GeometricIK::computeTargetConfigurations(const rob::PosTemplate<double>& pos,
                                              const rob::OrientTemplate<double>& orient)
{
    targetPos = pos;
    targetOrient = orient;
    const Rotation rotation = orient.toRotation();
    targetX = rotation * unitX;
    targetZ = rotation * unitZ;
    const double e = config.getElbowAngleRad();
    // Two shoulders, two elbows, two wrists.
    targetConfigurations.joints.reserve(targetConfigurations.joints.size() + 8);
    targetConfigurations.confs.reserve(targetConfigurations.confs.size() + 8);

    double theta = 0, beta = 0, gamma = 0;
    if (computeJ1(theta, beta, gamma, true)) {
        computeJ23456Forward(theta, beta, e, gamma);
        if (multiTurn)
            getMultiTurnSolutions(0, joint.j1, joint.j1, [&] { computeJ23456Forward(theta, beta, e, gamma); });
    }
    if (computeJ1(theta, beta, gamma, false)) {
        computeJ23456Backward(theta, beta, e, gamma);
        if (multiTurn)
            getMultiTurnSolutions(0, joint.j1, joint.j1, [&] { computeJ23456Backward(theta, beta, e, gamma); });
    }
}

bool GeometricIK::computeJ1(double& theta, double& beta, double& gamma, bool front)
{
    const rob::PosTemplate<double>& p1 = config.jointPoints[1];
    const rob::PosTemplate<double>& p2 = config.jointPoints[2];
    const rob::PosTemplate<double>& p4 = config.jointPoints[4];
    const double h = p1.z;
    const double a = p1.x;
    const double l2 = p2.z - p1.z;
    const double l3 = p4.distance(p2);
    const double w = config.getWcpZOffset();

    // Steps back from the target along its z axis to the wrist centre. For a target at (500, 0,
    // 800) with its axis pointing down and w = 100, this is (500, 0, 900).
    const Vec3 c = targetPos.toVec3() - targetZ * w;
    // Negating both arguments turns joint 1 by half a turn, so that the arm reaches backwards over
    // its base.
    joint.j1 = front ? std::atan2(c.y, c.x) : std::atan2(-c.y, -c.x);
    const double dx = c.x - a * std::cos(joint.j1);
    const double dy = c.y - a * std::sin(joint.j1);
    double r = std::sqrt(dx * dx + dy * dy);
    // The wrist centre is closer to axis 1 than joint 2 is, so it lies behind the shoulder: with a
    // = 150 and the centre at x = 100, r is -50.
    if (front && a * a > c.x * c.x + c.y * c.y)
        r = -r;
    const double z = c.z - h;
    theta = std::atan2(z, r);
    const double d = std::sqrt(r * r + z * z);
    // These lengths are divisors below, so a triangle without shape gives no solution.
    if (std::abs(l2) < degenerateLength || l3 < degenerateLength || d < degenerateLength)
        return false;
    // Law of cosines: beta is the angle at joint 2 and gamma the one at the elbow. Lengths 3 and 4
    // with d = 5 give about 53.13 and 90 degrees. The clamp also covers a wrist centre out of
    // reach: beyond l2 + l3 it yields beta = 0 and gamma = pi, a stretched arm, and the result is
    // still true.
    beta = std::acos(std::clamp((l2 * l2 + d * d - l3 * l3) / (2 * l2 * d), -1.0, 1.0));
    gamma = std::acos(std::clamp((l2 * l2 + l3 * l3 - d * d) / (2 * l2 * l3), -1.0, 1.0));
    return true;
}

void GeometricIK::computeJ23456Forward(double theta, double beta, double e, double gamma)
{
    // Joint 2 counts from the vertical, hence pi / 2 minus the elevation. With theta = 0 and beta
    // = 53.13 degrees the two elbows have joint 2 at 36.87 and 143.13 degrees. For a stretched arm
    // both branches meet at joint 3 = -e.
    computeElbowBranches(pi / 2 - (theta + beta), pi - e - gamma, pi / 2 - (theta - beta), gamma - e - pi);
}

void GeometricIK::computeJ23456Backward(double theta, double beta, double e, double gamma)
{
    // Facing backwards, the joint 2 angles are those of the forward case with their signs changed
    // and the branches swapped; the joint 3 angles stay the same.
    computeElbowBranches(theta - beta - pi / 2, pi - e - gamma, theta + beta - pi / 2, gamma - e - pi);
}

void GeometricIK::computeElbowBranches(double j2a, double j3a, double j2b, double j3b)
{
    if (!isJointAllowed(0, joint.j1, 0))
        return;
    const double branches[2][2] = {{j2a, j3a}, {j2b, j3b}};
    for (const auto& branch : branches) {
        joint.j2 = branch[0];
        joint.j3 = branch[1];
        if (armAllowed()) {
            computeJ4J5J6();
            continue;
        }
        // An arm leaning over past the base comes out of the formulas a whole
        // turn away from its in-limit angles; the same arm within ±180° is tried
        // before the branch is given up.
        joint.j2 = withinHalfTurn(branch[0]);
        joint.j3 = withinHalfTurn(branch[1]);
        // The second try runs only if wrapping changed an angle; otherwise it would repeat the
        // check that just failed.
        if ((joint.j2 != branch[0] || joint.j3 != branch[1]) && armAllowed())
            computeJ4J5J6();
    }
}

bool GeometricIK::armAllowed() const
{
    // Each of the two joints is checked together with the angle of the other, so both must be set
    // before the call.
    return isJointAllowed(1, joint.j2, joint.j3) && isJointAllowed(2, joint.j3, joint.j2);
}

void GeometricIK::computeJ4J5J6()
{
    const Rotation r3 = rotZ(joint.j1) * rotY(joint.j2) * rotY(joint.j3);
    const Vec3 x3 = r3 * unitX;
    const Vec3 y3 = r3 * unitY;
    const Vec3 z3 = r3 * unitZ;
    // Joint 5 has to turn about an axis perpendicular to both the forearm and the target's z axis;
    // joint 4 brings its y axis onto this one.
    const Vec3 n = x3.cross(targetZ);

    if (n.length() < 1e-6) {
        // Forearm along the flange axis: joints 4 and 6 turn about one line.
        joint.j4 = 0;
        joint.j5 = 0;
        computeJ6(r3);
        return;
    }
    if (config.isFixedJoint(3)) {
        joint.j4 = 0;
        computeJ5J6(true, r3);
        return;
    }
    const double j40 = std::atan2(n.dot(z3), n.dot(y3));
    joint.j4 = j40;
    if (isJointAllowed(3, joint.j4, 0))
        computeJ5J6(true, r3);
    if (multiTurn)
        getMultiTurnSolutions(3, joint.j4, j40, [&] { computeJ5J6(true, r3); });

    // Half a turn of joint 4 with joint 5 bent the other way reaches the same orientation.
    joint.j4 = j40 + pi;
    const bool flippedUsed = isJointAllowed(3, joint.j4, 0);
    if (flippedUsed)
        computeJ5J6(false, r3);
    if (multiTurn || !flippedUsed) {
        // Other turns of the flipped angle: for j40 = 30 degrees the first try is 210, and these
        // are -150, 570 and -510.
        for (const double value : {j40 - pi, j40 + 3 * pi, j40 - 3 * pi}) {
            joint.j4 = value;
            if (isJointAllowed(3, joint.j4, 0))
                computeJ5J6(false, r3);
        }
    }
}

void GeometricIK::computeJ5J6(bool nonFlipped, const Rotation& r3)
{
    const Rotation r4 = r3 * rotX(joint.j4);
    const Vec3 x4 = r4 * unitX;
    const Vec3 z4 = r4 * unitZ;
    joint.j5 = std::atan2(-targetZ.dot(z4), targetZ.dot(x4));
    // The unflipped wrist bends joint 5 to the positive side and the flipped one to the negative
    // side; zero passes for both.
    const bool sideMatches = nonFlipped ? joint.j5 >= 0 : joint.j5 <= 0;
    if (sideMatches && isJointAllowed(4, joint.j5, 0))
        computeJ6(r4 * rotY(joint.j5));
}

void GeometricIK::computeJ6(const Rotation& r5)
{
    if (config.isFixedJoint(5)) {
        // The target's turn about the flange axis cannot be matched.
        joint.j6 = 0;
        store();
        return;
    }
    const Rotation wrist = r5 * config.zeroTcpPose.rotation;
    const Vec3 x6 = wrist * unitX;
    const Vec3 y6 = wrist * unitY;
    // The angle from the flange's x axis before joint 6 turns to the target's x axis: a target
    // along y6 gives 90 degrees.
    const double j60 = std::atan2(targetX.dot(y6), targetX.dot(x6));
    joint.j6 = j60;
    if (isJointAllowed(5, joint.j6, 0))
        store();
    if (multiTurn)
        getMultiTurnSolutions(5, joint.j6, j60, [&] { store(); });
}

void GeometricIK::store()
{
    // The joint member itself stays in radians, because the callers go on working with it.
    const rob::RobJoint degrees(joint.j1 * radToDeg, joint.j2 * radToDeg, joint.j3 * radToDeg, joint.j4 * radToDeg,
                                joint.j5 * radToDeg, joint.j6 * radToDeg);
    targetConfigurations.add(degrees, rob::ConfData::FromRobJoint(degrees, config));
}

bool GeometricIK::isJointAllowed(int slot, double value, double other) const
{
    return config.isJointAllowed(slot, value * radToDeg, other * radToDeg);
}

// Runs the action for the whole-turn neighbours of base, first downwards, then upwards, and leaves
// each direction at the first angle outside the limits. The base angle itself is left to the
// caller. With base 30 degrees and limits of ±400, -330 and 390 are used, while -690 and 750 end
// the two searches. The base is passed by value because value may refer to the same joint and is
// overwritten here; afterwards it holds the last angle tried.
template <typename Action>
void GeometricIK::getMultiTurnSolutions(int slot, double& value, double base, Action&& action)
{
    for (int k = 1; k <= maxTurns; ++k) {
        value = base - twoPi * k;
        if (!isJointAllowed(slot, value, 0))
            break;
        action();
    }
    for (int k = 1; k <= maxTurns; ++k) {
        value = base + twoPi * k;
        if (!isJointAllowed(slot, value, 0))
            break;
        action();
    }
}

} // namespace vtl::motion
