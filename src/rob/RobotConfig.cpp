#include "rob/RobotConfig.h"

#include "rob/ArmConfiguration.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <ostream>
#include <stdexcept>
#include <string>

namespace vtl::rob {

namespace {

constexpr double degToRad = std::numbers::pi / 180.0;
constexpr double limitTolerance = 1e-6;

std::array<double, 6> jointValues(const RobJoint& q)
{
    return {q.j1, q.j2, q.j3, q.j4, q.j5, q.j6};
}

void checkIndex(long long i, long long size, const char* what)
{
    if (i < 0 || i >= size)
        throw std::out_of_range(std::string(what) + ": index " + std::to_string(i) + " out of range");
}

// The axis is base axis k times t (t is 1 or -1); i and j are the other two
// in cyclic order. Most arms turn about such axes at zero joint values: they
// take a fraction of the general turn's work and give the same numbers.
inline void turnAboutBaseAxis(double ch, double sh, double cosine, double sine, double t, double& qw, double& qk,
                              double& qi, double& qj, double& di, double& dj)
{
    const double b = sh * t;
    const double w = qw;
    qw = ch * w - b * qk;
    qk = ch * qk + b * w;
    const double ri = ch * qi - b * qj;
    qj = ch * qj + b * qi;
    qi = ri;
    const double st = sine * t;
    const double rd = cosine * di - st * dj;
    dj = st * di + cosine * dj;
    di = rd;
}

// The quaternion multiplied from the left by (ch, sh·a), the point turned
// about the axis through the origin by Rodrigues' formula.
inline void turnAboutAxis(const Vec3Template<double>& a, double ch, double sh, double cosine, double sine, double& qw,
                          double& qx, double& qy, double& qz, double& dx, double& dy, double& dz)
{
    const double w = qw;
    const double bx = sh * a.x;
    const double by = sh * a.y;
    const double bz = sh * a.z;
    const double x = (ch * qx + bx * w) + (by * qz - bz * qy);
    const double y = (ch * qy + by * w) + (bz * qx - bx * qz);
    const double z = (ch * qz + bz * w) + (bx * qy - by * qx);
    qw = (ch * w - bx * qx) - (by * qy + bz * qz);
    qx = x;
    qy = y;
    qz = z;
    const double k = (1 - cosine) * (a.x * dx + a.y * dy + a.z * dz);
    const double rx = cosine * dx + sine * (a.y * dz - a.z * dy) + k * a.x;
    const double ry = cosine * dy + sine * (a.z * dx - a.x * dz) + k * a.y;
    dz = cosine * dz + sine * (a.x * dy - a.y * dx) + k * a.z;
    dx = rx;
    dy = ry;
}

// The same out of line, where the general turn is the rare case: six copies
// inline would crowd the common one.
[[gnu::noinline]] void turnAboutAxisApart(const Vec3Template<double>& a, double ch, double sh, double cosine,
                                          double sine, double& qw, double& qx, double& qy, double& qz, double& dx,
                                          double& dy, double& dz)
{
    turnAboutAxis(a, ch, sh, cosine, sine, qw, qx, qy, qz, dx, dy, dz);
}

// Two 64-bit words in one register.
using Words = std::uint64_t __attribute__((vector_size(16)));

// Gathers the bits in which two objects differ, sixteen bytes at a time: a
// few vector instructions, where memcmp would be a call.
template <std::size_t bytes>
inline void gatherDifference(Words& difference, const void* a, const void* b)
{
    static_assert(bytes % 8 == 0);
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    std::size_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        Words u;
        Words v;
        std::memcpy(&u, x + i, 16);
        std::memcpy(&v, y + i, 16);
        difference |= u ^ v;
    }
    if constexpr (bytes % 16 != 0) {
        std::uint64_t u;
        std::uint64_t v;
        std::memcpy(&u, x + i, 8);
        std::memcpy(&v, y + i, 8);
        difference[0] |= u ^ v;
    }
}

// Two doubles in one register. The prepared product turns the quaternion as
// the pairs (w, x) and (y, z): each lane does the scalar product's multiply
// and add, so the numbers are the same, in half the instructions.
using Pair = double __attribute__((vector_size(16)));

inline Pair swapped(Pair p)
{
    return __builtin_shufflevector(p, p, 1, 0);
}

} // namespace

std::ostream& operator<<(std::ostream& os, SingularityType type)
{
    switch (type) {
    case SingularityType::none:
        return os << "none";
    case SingularityType::wrist:
        return os << "wrist";
    case SingularityType::elbow:
        return os << "elbow";
    case SingularityType::shoulder:
        return os << "shoulder";
    }
    os.setstate(std::ios_base::failbit);
    return os;
}

ScrewAxis RobotConfig::getScrewAxis(int i) const
{
    checkIndex(i, dof, "RobotConfig::getScrewAxis");
    return spaceScrewAxes[static_cast<std::size_t>(i)];
}

void RobotConfig::setScrewAxis(unsigned int i, const ScrewAxis& axis)
{
    checkIndex(i, dof, "RobotConfig::setScrewAxis");
    spaceScrewAxes[i] = axis;
}

void RobotConfig::computeScrewAxisInTcp()
{
    const Transform baseToZeroTcp = zeroTcpPose.inverse();
    for (unsigned i = 0; i < dof; ++i)
        tcpScrewAxes[i] = baseToZeroTcp.adjoint(spaceScrewAxes[i]);
    prepareWristPose();
}

void RobotConfig::prepareWristPose()
{
    bool unitFactors = true;
    for (unsigned i = 0; i < dof; ++i) {
        const Vec3Template<double>& a = jointAxes[i];
        PreparedWristPose::Joint& joint = prepared.joints[i];
        if (a.y == 0 && a.z == 0 && std::abs(a.x) == 1) {
            joint.kind = 0;
            joint.sign = a.x;
        } else if (a.x == 0 && a.z == 0 && std::abs(a.y) == 1) {
            joint.kind = 1;
            joint.sign = a.y;
        } else if (a.x == 0 && a.y == 0 && std::abs(a.z) == 1) {
            joint.kind = 2;
            joint.sign = a.z;
        } else {
            joint.kind = 3;
            joint.sign = 1;
            // the turn's quaternion is unit as far as its axis is
            unitFactors = unitFactors && std::abs(a.x * a.x + a.y * a.y + a.z * a.z - 1.0) < 1e-9;
        }
        const PosTemplate<double>& point = jointPoints[i];
        const PosTemplate<double> before = i > 0 ? jointPoints[i - 1] : PosTemplate<double>();
        joint.step = Vec3Template<double>(point.x - before.x, point.y - before.y, point.z - before.z);
    }
    const PosTemplate<double>& last = jointPoints[dof - 1];
    const Vec3Template<double>& flange = zeroTcpPose.translation;
    prepared.start = Vec3Template<double>(-last.x + flange.x, -last.y + flange.y, -last.z + flange.z);
    // The normalising constructor leaves a quaternion as it is while its
    // squared norm is within 1e-6 of 1. Unit turns move the squared norm by
    // rounding, some 1e-15, and the six turns about axes within 1e-9 of unit
    // by at most 6e-9 more, so from a flange rotation this close to unit the
    // product stays well inside: normalising it would leave it unchanged.
    const RotationTemplate<double>& r = zeroTcpPose.rotation;
    const double norm2 = r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w;
    prepared.unit = unitFactors && std::abs(norm2 - 1.0) < 1e-7;
    prepared.jointPoints = jointPoints;
    prepared.jointAxes = jointAxes;
    prepared.zeroTcpPose = zeroTcpPose;
    prepared.made = true;
}

inline bool RobotConfig::preparedWristPoseHolds() const
{
    static_assert(sizeof(jointPoints) == 18 * sizeof(double) && sizeof(jointAxes) == 18 * sizeof(double)
                      && sizeof(Transform) == 7 * sizeof(double),
                  "the comparison reads every byte: the members must have no padding");
    Words difference{};
    gatherDifference<sizeof(jointPoints)>(difference, jointPoints.data(), prepared.jointPoints.data());
    gatherDifference<sizeof(jointAxes)>(difference, jointAxes.data(), prepared.jointAxes.data());
    gatherDifference<sizeof(Transform)>(difference, &zeroTcpPose, &prepared.zeroTcpPose);
    return prepared.made && (difference[0] | difference[1]) == 0;
}

// productOfJoints() for all six joints, with the axis tests, the steps
// between axis points and the flange offset taken from the preparation, the
// six joints written out, and no normalising where every factor is unit.
// The numbers are the general product's, bit for bit.
[[gnu::always_inline]] inline Transform RobotConfig::preparedWristPoseInBase(const RobJoint& q) const
{
    double c[dof];
    double s[dof];
    // glibc's sincos, which std::sin and std::cos of one value become anyway,
    // here writing straight into the tables; each joint value is read when
    // it is needed, not kept across the calls
    sincos(0.5 * (q.j1 * degToRad), &s[0], &c[0]);
    sincos(0.5 * (q.j2 * degToRad), &s[1], &c[1]);
    sincos(0.5 * (q.j3 * degToRad), &s[2], &c[2]);
    sincos(0.5 * (q.j4 * degToRad), &s[3], &c[3]);
    sincos(0.5 * (q.j5 * degToRad), &s[4], &c[4]);
    sincos(0.5 * (q.j6 * degToRad), &s[5], &c[5]);
    Pair wx{zeroTcpPose.rotation.w, zeroTcpPose.rotation.x};
    Pair yz{zeroTcpPose.rotation.y, zeroTcpPose.rotation.z};
    double dx = prepared.start.x;
    double dy = prepared.start.y;
    double dz = prepared.start.z;
    auto turn = [&](unsigned i) __attribute__((always_inline))
    {
        const PreparedWristPose::Joint& joint = prepared.joints[i];
        const double ch = c[i];
        // the sign is 1 or -1: it moves through the products exactly
        const double b = s[i] * joint.sign;
        const double cosine = ch * ch - b * b;
        const double sine = 2 * b * ch;
        const Pair chch{ch, ch};
        switch (joint.kind) {
        case 0: { // qw - b qx, qx + b qw; qy - b qz, qz + b qy
            const Pair minusPlus{-b, b};
            wx = chch * wx + minusPlus * swapped(wx);
            yz = chch * yz + minusPlus * swapped(yz);
            const double r = cosine * dy - sine * dz;
            dz = sine * dy + cosine * dz;
            dy = r;
            break;
        }
        case 1: { // qw - b qy, qx + b qz; qy + b qw, qz - b qx
            const Pair minusPlus{-b, b};
            const Pair before = wx;
            wx = chch * wx + minusPlus * yz;
            yz = chch * yz + swapped(minusPlus) * before;
            const double r = cosine * dz - sine * dx;
            dx = sine * dz + cosine * dx;
            dz = r;
            break;
        }
        case 2: { // qw - b qz, qx - b qy; qy + b qx, qz + b qw
            const Pair bb{b, b};
            const Pair before = wx;
            wx = chch * wx - bb * swapped(yz);
            yz = chch * yz + bb * swapped(before);
            const double r = cosine * dx - sine * dy;
            dy = sine * dx + cosine * dy;
            dx = r;
            break;
        }
        default: { // the sign is 1 here, so b is the sine of the half angle
            double qw = wx[0], qx = wx[1], qy = yz[0], qz = yz[1];
            turnAboutAxisApart(jointAxes[i], ch, b, cosine, sine, qw, qx, qy, qz, dx, dy, dz);
            wx = Pair{qw, qx};
            yz = Pair{qy, qz};
        }
        }
        dx += joint.step.x;
        dy += joint.step.y;
        dz += joint.step.z;
    };
    turn(5);
    turn(4);
    turn(3);
    turn(2);
    turn(1);
    turn(0);
    if (!prepared.unit)
        return Transform(RotationTemplate<double>(wx[0], wx[1], yz[0], yz[1]), dx, dy, dz);
    RotationTemplate<double> rotation;
    rotation.set(wx[0], wx[1], yz[0], yz[1]);
    return Transform(rotation, dx, dy, dz);
}

void RobotConfig::computeElbowAngle()
{
    const PosTemplate<double>& p3 = jointPoints[2];
    const PosTemplate<double>& p5 = jointPoints[4];
    elbowAngle = std::atan2(p5.x - p3.x, p5.z - p3.z);
}

void RobotConfig::initSphericalWrist()
{
    sphericalWrist = jointPoints[3].distance(jointPoints[4]) < 0.001 && jointPoints[4].distance(jointPoints[5]) < 0.001;
}

Transform RobotConfig::getJointTransform(double angle, unsigned int i) const
{
    checkIndex(i, dof, "RobotConfig::getJointTransform");
    const RotationTemplate<double> rotation(angle * degToRad, jointAxes[i]);
    const PosTemplate<double>& point = jointPoints[i];
    return Transform(rotation, point.toVec3() - rotation * point.toVec3());
}

Transform RobotConfig::getWristPoseInBase(const RobJoint& q) const
{
    if (preparedWristPoseHolds())
        return preparedWristPoseInBase(q);
    return productOfJoints(q, dof);
}

Transform RobotConfig::getLinkPose(const RobJoint& q, unsigned int n) const
{
    if (n >= dof)
        return getWristPoseInBase(q);
    return productOfJoints(q, n);
}

Transform RobotConfig::productOfJoints(const RobJoint& q, unsigned int n) const
{
    if (n == 0)
        return Transform();
    // The same product as composing getJointTransform(q_i, i) one by one,
    // taken from the flange inwards in plain numbers: the translation is the
    // flange's origin (for a link pose: the base origin) carried through each
    // joint's turn about its axis line, the rotation the joints' quaternions
    // multiplied in from the left. Per joint one sincos and no
    // renormalising: unit factors keep the product unit, so it is
    // normalised (if at all) once at the end.
    const std::array<double, 6> values = jointValues(q);
    double c[dof];
    double s[dof];
    for (unsigned i = 0; i < n; ++i) {
        const double half = 0.5 * (values[i] * degToRad);
        s[i] = std::sin(half);
        c[i] = std::cos(half);
    }
    double qw = 1, qx = 0, qy = 0, qz = 0;
    // the carried point, relative to the axis point of the joint at hand
    double dx = -jointPoints[n - 1].x;
    double dy = -jointPoints[n - 1].y;
    double dz = -jointPoints[n - 1].z;
    if (n == dof) {
        qw = zeroTcpPose.rotation.w;
        qx = zeroTcpPose.rotation.x;
        qy = zeroTcpPose.rotation.y;
        qz = zeroTcpPose.rotation.z;
        dx += zeroTcpPose.translation.x;
        dy += zeroTcpPose.translation.y;
        dz += zeroTcpPose.translation.z;
    }
    for (unsigned i = n; i-- > 0;) {
        const Vec3Template<double>& a = jointAxes[i];
        const double ch = c[i];
        const double sh = s[i];
        // the full angle's cosine and sine from the half angle's
        const double cosine = ch * ch - sh * sh;
        const double sine = 2 * sh * ch;
        if (a.y == 0 && a.z == 0 && std::abs(a.x) == 1)
            turnAboutBaseAxis(ch, sh, cosine, sine, a.x, qw, qx, qy, qz, dy, dz);
        else if (a.x == 0 && a.z == 0 && std::abs(a.y) == 1)
            turnAboutBaseAxis(ch, sh, cosine, sine, a.y, qw, qy, qz, qx, dz, dx);
        else if (a.x == 0 && a.y == 0 && std::abs(a.z) == 1)
            turnAboutBaseAxis(ch, sh, cosine, sine, a.z, qw, qz, qx, qy, dx, dy);
        else
            turnAboutAxis(a, ch, sh, cosine, sine, qw, qx, qy, qz, dx, dy, dz);
        // on to the axis point of the joint before (the base origin after the first)
        const PosTemplate<double>& point = jointPoints[i];
        const PosTemplate<double> before = i > 0 ? jointPoints[i - 1] : PosTemplate<double>();
        dx += point.x - before.x;
        dy += point.y - before.y;
        dz += point.z - before.z;
    }
    return Transform(RotationTemplate<double>(qw, qx, qy, qz), dx, dy, dz);
}

GeometricJacobian RobotConfig::getSpaceJacobian(const RobJoint& q) const
{
    const std::array<double, 6> values = jointValues(q);
    GeometricJacobian jacobian;
    jacobian.setCol(0, spaceScrewAxes[0]);
    Transform t = spaceScrewAxes[0].T(values[0] * degToRad);
    for (unsigned i = 1; i < dof - 1; ++i) {
        jacobian.setCol(static_cast<int>(i), t.adjoint(spaceScrewAxes[i]));
        t = t * spaceScrewAxes[i].T(values[i] * degToRad);
    }
    jacobian.setCol(dof - 1, t.adjoint(spaceScrewAxes[dof - 1]));
    return jacobian;
}

GeometricJacobian RobotConfig::getBodyJacobian(const RobJoint& q) const
{
    const std::array<double, 6> values = jointValues(q);
    GeometricJacobian jacobian;
    Transform t;
    for (unsigned k = dof - 1; k >= 1; --k) {
        jacobian.setCol(static_cast<int>(k), t.adjoint(tcpScrewAxes[k]));
        t = t * tcpScrewAxes[k].T(-values[k] * degToRad);
    }
    jacobian.setCol(0, t.adjoint(tcpScrewAxes[0]));
    return jacobian;
}

Vec3Template<double> RobotConfig::getTcpVelocityInSpace(const Vec3Template<double>& p, const RobJoint& q,
                                                        const JointSpeed& qdot) const
{
    const Twist twist = getSpaceJacobian(q) * qdot;
    return twist.w.cross(p) + twist.v;
}

bool RobotConfig::isJointAllowed(int i, double value, double other) const
{
    checkIndex(i, 7, "RobotConfig::isJointAllowed");
    const auto index = static_cast<std::size_t>(i);
    if (kinematicConfig == RRRRRR_P && (i == 1 || i == 2)) {
        const std::size_t partner = i == 1 ? 2 : 1;
        const double sum = value + other;
        if (value < lowerLimits[index] - limitTolerance || value > upperLimits[index] + limitTolerance
            || sum < lowerLimits[6] - limitTolerance || sum > upperLimits[6] + limitTolerance
            || other < lowerLimits[partner] - limitTolerance || other > upperLimits[partner] + limitTolerance)
            return false;
    }
    return value > lowerLimits[index] - limitTolerance && value < upperLimits[index] + limitTolerance;
}

bool RobotConfig::isFixedJoint(unsigned int i) const
{
    checkIndex(i, 7, "RobotConfig::isFixedJoint");
    return std::abs(upperLimits[i] - lowerLimits[i]) < 1e-6;
}

double RobotConfig::getWcpZOffset() const
{
    // Assumes the wrist frame's z axis points along base x at zero joint values.
    return zeroTcpPose.translation.x - jointPoints[4].x;
}

Vec3Template<double> RobotConfig::tcpToWcp(const PoseTemplate<double>& wrist) const
{
    return wrist.pos.toVec3() - wrist.rotation() * Vec3Template<double>(0, 0, getWcpZOffset());
}

double RobotConfig::getElbowAngleDeg() const
{
    return elbowAngle * 180.0 / std::numbers::pi;
}

SingularityType RobotConfig::isConfSingular(const RobJoint& q, const PoseTemplate<double>& wrist,
                                            double angleTolerance, double distanceTolerance) const
{
    if (angleZero(q.j5, angleTolerance))
        return SingularityType::wrist;
    if (angleZero(q.j3 + getElbowAngleDeg(), angleTolerance))
        return SingularityType::elbow;
    const Vec3Template<double> centre = tcpToWcp(wrist);
    if (distanceZero(centre.x, distanceTolerance) && distanceZero(centre.y, distanceTolerance))
        return SingularityType::shoulder;
    return SingularityType::none;
}

RobJoint RobotConfig::getHomeJoint() const
{
    return RobJoint(homeJoint[0], homeJoint[1], homeJoint[2], homeJoint[3], homeJoint[4], homeJoint[5]);
}

RobTarget RobotConfig::getRobTarget(const RobJoint& q) const
{
    const Transform wristPose = getWristPoseInBase(q);
    RobTarget target;
    target.pos = PosTemplate<double>(wristPose.translation);
    target.orient = OrientTemplate<double>(wristPose.rotation);
    target.confData = detail::armConfiguration(q, *this);
    return target;
}

RobTarget RobotConfig::getHomeTarget() const
{
    return getRobTarget(getHomeJoint());
}

} // namespace vtl::rob
