#pragma once

#include "cadcam/G2dPolyLine.h"
#include "cadcam/G3dPolyLine.h"

#include <initializer_list>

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
