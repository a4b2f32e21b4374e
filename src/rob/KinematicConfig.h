#pragma once

namespace vtl::rob {

// The arm's kinematic arrangement; the two differ only in how joint 3 is
// counted ("RRRRRR" and "RRRRRR_P" in station documents).
enum KinematicConfig : int {
    RRRRRR = 0,
    // Joint 3 driven through a parallel link: the controller counts it
    // relative to joint 2.
    RRRRRR_P = 1,
};

} // namespace vtl::rob
