#include "rob/RobotConfig.h"

#include "rob/ArmConfiguration.h"

#include <cmath>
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
    return getLinkPose(q, dof);
}

Transform RobotConfig::getLinkPose(const RobJoint& q, unsigned int n) const
{
    if (n > dof)
        n = dof;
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
        // Most arms turn about axes along the base axes at zero: those take
        // a fraction of the work and give the same numbers. For base axis k
        // (sign t) and the other two i, j in cyclic order:
        auto turnAboutBaseAxis = [&](double t, double& qk, double& qi, double& qj, double& di, double& dj) {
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
        };
        if (a.y == 0 && a.z == 0 && std::abs(a.x) == 1) {
            turnAboutBaseAxis(a.x, qx, qy, qz, dy, dz);
        } else if (a.x == 0 && a.z == 0 && std::abs(a.y) == 1) {
            turnAboutBaseAxis(a.y, qy, qz, qx, dz, dx);
        } else if (a.x == 0 && a.y == 0 && std::abs(a.z) == 1) {
            turnAboutBaseAxis(a.z, qz, qx, qy, dx, dy);
        } else {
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
            // Rodrigues' formula
            const double k = (1 - cosine) * (a.x * dx + a.y * dy + a.z * dz);
            const double rx = cosine * dx + sine * (a.y * dz - a.z * dy) + k * a.x;
            const double ry = cosine * dy + sine * (a.z * dx - a.x * dz) + k * a.y;
            dz = cosine * dz + sine * (a.x * dy - a.y * dx) + k * a.z;
            dx = rx;
            dy = ry;
        }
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
