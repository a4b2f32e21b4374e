#pragma once

namespace cadcam {

// A point of a tool path with its extra data: the position, then the tool
// direction there. Plain data, so that holders of tool paths need not link
// the CAM kernel.
struct ExtPoint
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double i = 0.0;
    double j = 0.0;
    double k = 0.0;

    bool operator==(const ExtPoint&) const = default;
};

} // namespace cadcam
