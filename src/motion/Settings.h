#pragma once

namespace vtl::motion {

// The four motion settings the controller plug-in hands over once it has read
// its application settings; until then the plug-in's own defaults hold.
struct Settings {
    double finePointTolerance{0.5};
    double singularityAngleDegreeTolerance{5.0};
    double singularityDistanceTolerance{1.0};
    double controllerPrefetchTime{0.5};
};

} // namespace vtl::motion
