#pragma once

namespace vtl::motion {

// The four motion settings the controller plug-in hands over once it has read
// its application settings (it holds their defaults); unset, zero, until then.
struct Settings {
    double finePointTolerance{};
    double singularityAngleDegreeTolerance{};
    double singularityDistanceTolerance{};
    double controllerPrefetchTime{};
};

} // namespace vtl::motion
