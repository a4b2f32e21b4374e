#pragma once

#include "cadcam/G2dPolyLine.h"
#include "cadcam/G3dPolyLine.h"

#include <cmath>
#include <initializer_list>
#include <vector>

// Polylines from point lists, with the usual duplicate-point rule.
inline cadcam::G2dPolyLine<double> MakePolyLine2d(std::initializer_list<cadcam::TPoint2d<double>> points)
{
    return cadcam::G2dPolyLine<double>(points.begin(), points.end());
}

inline cadcam::G3dPolyLine<double> MakePolyLine3d(std::initializer_list<cadcam::TPoint3d<double>> points)
{
    cadcam::G3dPolyLine<double> polyline;
    for (const auto& p : points)
        polyline.AddPoint(p);
    return polyline;
}

// Points from a to b (both included) every step; a is left out when the
// list is not empty, so that straight pieces chain.
inline void AddStraight(std::vector<cadcam::TPoint3d<double>>& points, cadcam::TPoint3d<double> a,
                        cadcam::TPoint3d<double> b, double step)
{
    const auto count = static_cast<int>(std::lround((b - a).GetLength() / step));
    for (int k = points.empty() ? 0 : 1; k <= count; ++k)
        points.push_back(a + (b - a) * (k / static_cast<double>(count)));
}

// A closed 10 x 6 rectangle of points 0.1 apart whose first (and last)
// point is a tip 0.2 off its bottom side, next to the seam.
inline std::vector<cadcam::TPoint3d<double>> SeamSpikeRectangle()
{
    using P3 = cadcam::TPoint3d<double>;
    std::vector<P3> points{P3(5, 0.2, 0)};
    AddStraight(points, P3(5, 0, 0), P3(10, 0, 0), 0.1);
    AddStraight(points, P3(10, 0, 0), P3(10, 6, 0), 0.1);
    AddStraight(points, P3(10, 6, 0), P3(0, 6, 0), 0.1);
    AddStraight(points, P3(0, 6, 0), P3(0, 0, 0), 0.1);
    AddStraight(points, P3(0, 0, 0), P3(4.9, 0, 0), 0.1);
    points.push_back(points.front());
    return points;
}
