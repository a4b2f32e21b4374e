#pragma once

#include "geodesic/ExtendedPolyLine.h"

namespace geodesic {

// Smooths the gaps that skipped points leave in a curve. Only gaps of a
// single skipped point are supported; its passes leave such curves as they
// are.
class SkippedGapSmoother
{
public:
    SkippedGapSmoother(double distance_, double width_)
        : distance(distance_), width(width_), halfWidth(width_ / 2), doubleWidth(width_ * 2)
    {
    }

    // std::logic_error "todo..." for a stretch of two or more consecutive
    // skipped points that some point follows.
    void Apply(ExtendedPolyLine& e) const;

    double GetDistance() const { return distance; }
    double GetWidth() const { return width; }
    double GetHalfWidth() const { return halfWidth; }
    double GetDoubleWidth() const { return doubleWidth; }
    int GetPassCount() const { return passCount; }

private:
    double distance;
    double width;
    double halfWidth;
    double doubleWidth;
    int passCount = 5;
};

} // namespace geodesic
