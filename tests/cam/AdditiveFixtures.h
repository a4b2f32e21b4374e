/*
 * Builds closed polylines for the additive tests: Square turns a centre and a side length into
 * corner coordinates and passes them to Rect, which sets the winding.
 */
#pragma once

#include "cadcam/G2dPolyLine.h"

#include <algorithm>
#include <vector>

namespace additive_test {

using Polyline = cadcam::G2dPolyLine<double>;
using P2 = cadcam::TPoint2d<double>;

// A closed axis-aligned rectangle from (x0, y0), counter-clockwise unless
// asked otherwise.
inline Polyline Rect(double x0, double y0, double x1, double y1, bool clockwise = false)
{
    std::vector<P2> p{P2(x0, y0), P2(x1, y0), P2(x1, y1), P2(x0, y1)};
    // Reversing also moves the start: a clockwise rectangle begins at (x0, y1).
    if (clockwise)
        std::reverse(p.begin(), p.end());
    Polyline r(p.begin(), p.end());
    r.Close();
    return r;
}

inline Polyline Square(double cx, double cy, double side, bool clockwise = false)
{
    return Rect(cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2, clockwise);
}

} // namespace additive_test
