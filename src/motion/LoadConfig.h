#pragma once

#include <memory>

namespace sdf {
class Element;
}

namespace vtl::rob {
class RobotConfig;
}

namespace vtl::motion {

// Fills the arm model from a manipulator element and leaves the members it
// does not set as they were. Throws std::runtime_error naming the
// manipulator for a kinematic configuration other than "RRRRRR" and
// "RRRRRR_P", for a driven joint whose index names no joint slot and for a
// home value whose joint index names none; std::overflow_error for a zero
// joint axis.
void LoadConfig(rob::RobotConfig& config, std::shared_ptr<sdf::Element> manipulator);

} // namespace vtl::motion
