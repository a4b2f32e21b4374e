#pragma once

#include "rob/Pose.h"
#include "rob/RobJoint.h"
#include "rob/RobotConfig.h"
#include "rob/TargetConfiguration.h"

namespace vtl::motion {

// An inverse-kinematics question for one wrist-flange pose: a solver is made
// for the pose, asked once, and its solutions are read from
// targetConfigurations (degrees, with their configuration data).
class IKSolver {
public:
    IKSolver(rob::RobotConfig& config, const rob::RobJoint& joint, bool multiTurn);
    IKSolver(const IKSolver&) = default;
    virtual ~IKSolver();

    // The flange pose in the robot base frame; appends to targetConfigurations.
    virtual void computeTargetConfigurations(const rob::PoseTemplate<double>& pose) = 0;

    rob::TargetConfiguration targetConfigurations;
    // Not owned; it must outlive the solver.
    rob::RobotConfig& config;
    rob::RobJoint joint;
    bool multiTurn;
};

} // namespace vtl::motion
