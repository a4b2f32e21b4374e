/*
 * Finds joint values for a wrist pose by damped least-squares iteration and adds the solutions to
 * targetConfigurations. The start is either one given joint set or, in turn, the solutions of the
 * geometric solver; joint holds the current estimate throughout.
 */
#include "motion/NumericalIK.h"

#include "common/AppLogger.h"
#include "common/Format.h"
#include "motion/GeometricIK.h"
#include "rob/ConfData.h"
#include "rob/Transform.h"

#include <Eigen/Dense>

namespace vtl::motion {

namespace {

constexpr double radToDeg = 180.0 / 3.141592653589793;
constexpr int maxIterations = 100;
constexpr double twistTolerance = 1e-6;
// Squared, it puts 0.0001 on the diagonal in compute(), which keeps the matrix invertible where
// the Jacobian loses rank.
constexpr double damping = 0.01;

} // namespace

NumericalIK::NumericalIK(rob::RobotConfig& config_, const rob::RobJoint& seed)
    : IKSolver(config_, seed, false)
    , seedFromGeometric(false)
{
}

// The zero joints are a placeholder: a geometric solution overwrites them before an iteration
// starts.
NumericalIK::NumericalIK(rob::RobotConfig& config_, bool multiTurn_)
    : IKSolver(config_, rob::RobJoint(0, 0, 0, 0, 0, 0), multiTurn_)
    , seedFromGeometric(true)
{
}

NumericalIK::~NumericalIK() = default;

void NumericalIK::computeTargetConfigurations(const rob::PoseTemplate<double>& pose)
{
    if (!seedFromGeometric) {
        compute(pose);
        return;
    }
    GeometricIK geometric(config, multiTurn);
    geometric.computeTargetConfigurations(pose);
    // If the geometric solver finds nothing, no iteration runs and no result is added.
    for (const rob::RobJoint& seed : geometric.targetConfigurations.joints) {
        joint = seed;
        compute(pose);
    }
}

void NumericalIK::compute(const rob::PoseTemplate<double>& pose)
{
    using Matrix = Eigen::Matrix<double, 6, 6>;
    using Vector = Eigen::Matrix<double, 6, 1>;
    const rob::Transform target(pose.orient, pose.pos.toVec3());
    double twistNorm = 0;
    for (int iteration = 0; iteration < maxIterations; ++iteration) {
        const rob::Transform current = config.getWristPoseInBase(joint);
        // The remaining motion as seen from the current wrist frame, which is the frame the body
        // Jacobian below works in.
        const rob::Vector6 twist = (current.inverse() * target).log();
        const Vector v = Eigen::Map<const Vector>(twist.values.data());
        twistNorm = v.norm();
        // A converged set of joints outside the limits is not accepted; the loop goes on.
        if (twistNorm < twistTolerance && isCurrRJAllowed()) {
            targetConfigurations.add(joint, rob::ConfData::FromRobJoint(joint, config));
            return;
        }
        const rob::GeometricJacobian jacobian = config.getBodyJacobian(joint);
        const Matrix j = Eigen::Map<const Matrix>(jacobian.values.data());
        const Matrix damped = j * j.transpose() + damping * damping * Matrix::Identity();
        // Half the damped step is taken, in radians, while joint is in degrees: a step of 0.02
        // adds about 1.146.
        const Vector step = 0.5 * (j.transpose() * damped.inverse() * v);
        joint.j1 += step(0) * radToDeg;
        joint.j2 += step(1) * radToDeg;
        joint.j3 += step(2) * radToDeg;
        joint.j4 += step(3) * radToDeg;
        joint.j5 += step(4) * radToDeg;
        joint.j6 += step(5) * radToDeg;
    }
    // Running out of iterations adds no configuration for this start and leaves at most a debug
    // log.
    AppLogger& log = AppLogger::inst();
    if (!log.isEnabled(LogLevel::debug))
        return;
    log.debug("Max loop exceeded\n");
    log.debug(common::format("Last time dTwist: {}\n", twistNorm));
    for (const double value : {joint.j1, joint.j2, joint.j3, joint.j4, joint.j5, joint.j6})
        log.debug(common::format("{}", value));
}

bool NumericalIK::isCurrRJAllowed() const
{
    const double values[6] = {joint.j1, joint.j2, joint.j3, joint.j4, joint.j5, joint.j6};
    for (int i = 0; i < 6; ++i) {
        if (!config.isJointAllowed(i, values[i], 0))
            return false;
    }
    return true;
}

} // namespace vtl::motion
