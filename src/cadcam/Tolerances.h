#pragma once

#include <cmath>

namespace cadcam {

// The fixed absolute tolerances of the CAM geometry. Two points coincide
// within t when their squared distance is at most t*t.

inline bool IsZeroValue(double x)
{
    return std::fabs(x) <= 1e-16;
}

inline bool AreValuesEqual(double a, double b)
{
    return std::fabs(a - b) <= 1e-12;
}

inline bool IsValueGreater(double a, double b)
{
    return a > b + 1e-12;
}

inline bool IsValueLess(double a, double b)
{
    return a < b - 1e-12;
}

inline bool IsWithin(double x, double limit)
{
    return std::fabs(x) <= limit;
}

constexpr double DefaultPointTolerance()
{
    return 1e-12;
}

} // namespace cadcam
