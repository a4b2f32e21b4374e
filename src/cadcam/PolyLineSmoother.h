#pragma once

#include "cadcam/G3dPolyLine.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace cadcam {

// Cleans 3D polylines in place: drops duplicate points, pulls isolated
// spikes back towards their neighbours, resamples the runs between corners
// and replaces their interior by segment midpoints, while corners stay
// exactly where they are. Closed polylines (first point equal to the last)
// use wrap-around neighbours.
class PolyLineSmoother
{
public:
    using Point = TPoint3d<double>;
    using Points = std::vector<Point>;

    // A stretch between two corners, by point index; both ends are kept.
    struct Run
    {
        std::size_t first = 0;
        std::size_t last = 0;
    };

    // resample: give runs a new point count at spacing near baseLength
    // (else keep each run's point count); maxShift: the furthest a spike
    // vertex moves. Throws std::logic_error for a base length that is not
    // positive and finite.
    PolyLineSmoother(bool resample_, double baseLength_, double maxShift_);

    void SmoothPolyLines(const std::vector<std::shared_ptr<G3dPolyLine<double>>>& polylines) const;
    void SmoothPolyLine(G3dPolyLine<double>& polyline) const;

    // The steps of SmoothPolyLine, in order.
    void noDuplicates(Points& points) const;
    // One flag per point; moves the spike vertices it finds.
    std::vector<bool> isPointCorner(Points& points) const;
    // In resample mode a run shorter than baseLength gets no samples and is
    // left out; its points stay as they are.
    std::vector<Run> sectionsToSample(const Points& points, const std::vector<bool>& corners) const;
    // Rewrites the runs to the index ranges of their samples in resample mode.
    void sampledPoints(Points& points, std::vector<Run>& runs) const;
    void smoothSections(Points& points, const std::vector<Run>& runs) const;

    bool GetResample() const { return resample; }
    double GetBaseLength() const { return baseLength; }
    double GetSpikeArmLength() const { return spikeArmLength; }
    double GetCornerAngle() const { return cornerAngle; }
    double GetStraightAngle() const { return straightAngle; }
    double GetSpikeArmAngle() const { return spikeArmAngle; }
    double GetMaxShift() const { return maxShift; }
    double GetSearchLength() const { return searchLength; }
    double GetReserveAngle() const { return reserveAngle; }

private:
    Points SampleRun(const Points& points, const Run& run, std::size_t count) const;

    bool resample;
    double baseLength;
    double spikeArmLength;
    double cornerAngle;
    double straightAngle;
    double spikeArmAngle;
    double maxShift;
    double searchLength;
    double reserveAngle;
};

} // namespace cadcam
