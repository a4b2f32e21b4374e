#pragma once

#include "cadcam/G3dPolyLine.h"
#include "geodesic/ExtendedPolyLine.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace cadcam {

// Cleans 3D polylines in place: drops duplicate points, pulls isolated
// spikes back towards their neighbours, resamples the runs between corners
// and replaces their interior by segment midpoints, while corners stay
// exactly where they are. Closed polylines (first point equal to the last)
// use wrap-around neighbours.
//
// It smooths plain 3D polylines and the drive curves of the geodesic code
// (extended polylines) alike. On drive curves, duplicates are points within
// 0.001 of their predecessor, points flagged first or skipped are corners,
// normals are normalised before sampling, and new points are blends of
// their neighbours, so they carry normals, values and common flags.
class PolyLineSmoother
{
public:
    using Point = TPoint3d<double>;
    using Points = std::vector<Point>;
    using ExtendedPoints = std::vector<geodesic::ExtendedPoint>;
    using ExtendedPolyLineList = std::vector<std::shared_ptr<geodesic::ExtendedPolyLine>>;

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
    // The drive-curve code's form; the third value is not used.
    PolyLineSmoother(bool resample_, double baseLength_, double unused, double maxShift_);

    void SmoothPolyLines(const std::vector<std::shared_ptr<G3dPolyLine<double>>>& polylines) const;
    void SmoothPolyLine(G3dPolyLine<double>& polyline) const;

    // Drive curves: drops null and repeated entries of the (copied) list,
    // then smooths every curve left in place; headers stay.
    void Smooth(ExtendedPolyLineList polylines) const;
    // Of repeated entries only the last stays; null entries go.
    static void RemoveDuplicatePolylines(ExtendedPolyLineList& polylines);
    // Smooths the curve at the index. A blend over a zero normal throws
    // std::logic_error; the curve keeps the points of its last finished step.
    void SmoothPolyLine(std::size_t index, const ExtendedPolyLineList& polylines) const;

    // The steps of SmoothPolyLine, in order.
    void noDuplicates(Points& points) const;
    // One flag per point; moves the spike vertices it finds.
    std::vector<bool> isPointCorner(Points& points) const;
    // Every stretch from a corner to the next with points between them.
    std::vector<Run> sectionsToSample(const Points& points, const std::vector<bool>& corners) const;
    // Rewrites the runs to the index ranges of their samples in resample
    // mode; a run shorter than baseLength gets none and keeps only its
    // corners, and runs of fewer than two samples are left out.
    void sampledPoints(Points& points, std::vector<Run>& runs) const;
    void smoothSections(Points& points, const std::vector<Run>& runs) const;

    // The same steps on the points of a drive curve; normalizeNormals runs
    // between isPointCorner and sectionsToSample.
    void noDuplicates(ExtendedPoints& points) const;
    std::vector<bool> isPointCorner(ExtendedPoints& points) const;
    static void normalizeNormals(ExtendedPoints& points);
    std::vector<Run> sectionsToSample(const ExtendedPoints& points, const std::vector<bool>& corners) const;
    void sampledPoints(ExtendedPoints& points, std::vector<Run>& runs) const;
    void smoothSections(ExtendedPoints& points, const std::vector<Run>& runs) const;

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
    template <typename Traits>
    friend class SmootherSteps;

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

namespace geodesic {
// The drive-curve code smooths with the kernel's one smoother.
using cadcam::PolyLineSmoother;
} // namespace geodesic
