#pragma once

#include "cadcam/TPoint3d.h"

namespace cadcam {

// A right-handed frame: origin and the three axes; the default is the
// world frame.
struct CoordinateSystem
{
    TPoint3d<double> origin{0, 0, 0};
    TPoint3d<double> xAxis{1, 0, 0};
    TPoint3d<double> yAxis{0, 1, 0};
    TPoint3d<double> zAxis{0, 0, 1};
};

} // namespace cadcam
