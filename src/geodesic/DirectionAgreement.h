#pragma once

#include "cadcam/DistCalcPolyLineOpt.h"
#include "cadcam/G3dPolyLine.h"

#include <cstdint>
#include <memory>
#include <vector>

// Whether two curves run the same way, decided by a vote of tangents
// sampled along one of them, and guide curves turned to follow the
// reference curves nearest to them.
namespace geodesic {

// Samples where both tangents exist (n) and where they differ by more than
// the angle limit (m).
struct DirectionVote
{
    std::uint64_t n = 0;
    std::uint64_t m = 0;

    // With more than three samples a strict majority against; with fewer,
    // more against than for (so no sample at all is no disagreement).
    bool Disagrees() const { return n > 3 ? m > n / 2 : n - m < m; }
};

// A point of B where the vote compares tangents, and B's segment holding it.
struct DirectionSample
{
    cadcam::TPoint3d<double> point;
    std::uint64_t segment = 0;
};

// Midpoints of every step-th segment on a curve of 20 or more segments,
// else points a step of an eleventh of the length apart.
std::vector<DirectionSample> DirectionSamples(const cadcam::DistCalcPolyLineOpt& b);

// The tangent of the calculator's curve at a parameter of a segment; at a
// segment end the bisector with the neighbouring segment (not normalised).
void TangentAtSegmentParameter(const cadcam::DistCalcPolyLineOpt& d, std::uint64_t segment, double parameter,
                               bool& ok, cadcam::TPoint3d<double>& tangent);

DirectionVote VoteDirections(bool refine, double angleLimit, cadcam::DistCalcPolyLineOpt& a,
                             cadcam::DistCalcPolyLineOpt& b);

// Most samples of B run against A (by more than the angle limit).
bool DirectionsDisagree(bool refine, double angleLimit, cadcam::DistCalcPolyLineOpt& a,
                        cadcam::DistCalcPolyLineOpt& b);

// The same against a polyline; false when it has at most one point.
bool PolylineDirectionsDisagree(bool refine, double angleLimit, cadcam::DistCalcPolyLineOpt& a,
                                const std::shared_ptr<cadcam::G3dPolyLine<double>>& g);

// Reverses every guide that runs against (follow) or with (not follow) the
// reference nearest to it, and orders the guides by their nearest
// reference, keeping their order among equals. Nothing happens without
// guides or without a reference of two or more points.
void AlignGuideCurvesWithReferences(bool follow, const std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>& references,
                                    std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>& guides);

} // namespace geodesic
