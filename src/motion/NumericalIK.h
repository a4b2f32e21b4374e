#pragma once

#include "motion/IKSolver.h"

namespace vtl::motion {

// Damped least-squares inverse kinematics on the body Jacobian, for arms
// whose wrist is not spherical. Seeded either from given joints or from every
// geometric solution; only runs that reach the pose within the limits store
// a result. The working vector holds degrees.
class NumericalIK : public IKSolver {
public:
    // One run from these joints.
    NumericalIK(rob::RobotConfig& config, const rob::RobJoint& seed);
    // One run from each geometric solution.
    NumericalIK(rob::RobotConfig& config, bool multiTurn);
    NumericalIK(const NumericalIK&) = default;
    NumericalIK(NumericalIK&&) = default;
    ~NumericalIK() override;

    void computeTargetConfigurations(const rob::PoseTemplate<double>& pose) override;

    bool seedFromGeometric;

private:
    void compute(const rob::PoseTemplate<double>& pose);
    bool isCurrRJAllowed() const;
};

} // namespace vtl::motion
