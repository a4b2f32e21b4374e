#pragma once

#include "motion/IKSolver.h"
#include "rob/Orient.h"
#include "rob/Pos.h"
#include "rob/RobTarget.h"
#include "rob/Rotation.h"
#include "rob/Vec3.h"

namespace vtl::motion {

// Closed-form inverse kinematics of a six-axis arm with a spherical wrist in
// the standard layout at zero (joint 1 about base z, joints 2, 3 and 5 about
// y, joints 4 and 6 about x, the flange's z along base x). Every shoulder,
// elbow and wrist branch within the limits is stored, front shoulder first;
// with multiTurn also the whole-revolution variants of joints 1, 4 and 6.
// The working vector holds radians while it computes.
class GeometricIK : public IKSolver {
public:
    GeometricIK(rob::RobotConfig& config, bool multiTurn);
    GeometricIK(const GeometricIK&) = default;
    GeometricIK(GeometricIK&&) = default;
    ~GeometricIK() override;

    void computeTargetConfigurations(const rob::PoseTemplate<double>& pose) override;
    void computeTargetConfigurations(const rob::PosTemplate<double>& pos, const rob::OrientTemplate<double>& orient);
    void computeTargetConfigurations(const rob::RobTarget& target);

    rob::PosTemplate<double> targetPos;
    rob::OrientTemplate<double> targetOrient;
    rob::Vec3Template<double> targetX;
    rob::Vec3Template<double> targetZ;

private:
    // False for a degenerate arm or a wrist centre on joint 2: no solution.
    bool computeJ1(double& theta, double& beta, double& gamma, bool front);
    void computeJ23456Forward(double theta, double beta, double e, double gamma);
    void computeJ23456Backward(double theta, double beta, double e, double gamma);
    void computeElbowBranches(double j2a, double j3a, double j2b, double j3b);
    // Joints 2 and 3 of the working vector within their (coupled) limits.
    bool armAllowed() const;
    void computeJ4J5J6();
    void computeJ5J6(bool nonFlipped, const rob::RotationTemplate<double>& r3);
    void computeJ6(const rob::RotationTemplate<double>& r5);
    void store();
    bool isJointAllowed(int slot, double value, double other) const;
    template <typename Action>
    void getMultiTurnSolutions(int slot, double& value, double base, Action&& action);
};

} // namespace vtl::motion
