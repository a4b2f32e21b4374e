/*
 * Keeps the configuration by reference and its own copy of the joints for derived solvers.
 */
#include "motion/IKSolver.h"

namespace vtl::motion {

IKSolver::IKSolver(rob::RobotConfig& config_, const rob::RobJoint& joint_, bool multiTurn_)
    : config(config_)
    , joint(joint_)
    , multiTurn(multiTurn_)
{
}

IKSolver::~IKSolver() = default;

} // namespace vtl::motion
