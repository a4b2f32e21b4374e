#pragma once

#include "geodesic/ExtendedPolyLine.h"

namespace geodesic {

// The contour tracer's normal smoother. Only gaps of a single skipped
// point are supported. No rule is settled yet for what its passes do to the
// normals, so they leave the blended normals as they are.
class SkippedGapSmoother
{
public:
    SkippedGapSmoother(double distance_, double width_)
        : distance(distance_), width(width_), halfWidth(width_ / 2), doubleWidth(width_ * 2)
    {
    }

    // std::logic_error "todo..." for a stretch of two or more consecutive
    // skipped points that some point follows. The tracer runs it in mode 2.
    void Apply(int mode, ExtendedPolyLine& e) const;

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
