#pragma once

#include "cadcam/DistCalcPolyLineOpt.h"
#include "cadcam/G3dPolyLine.h"
#include "cadcam/TPoint3d.h"
#include "geodesic/GeodesicCurveParams.h"
#include "geodesic/OrderingPolyline.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace geodesic {

using GuideCurves = std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>;

// Orders cuts lane by lane beside a guide curve: each cut on the left or
// the right of the guide, the cuts of one level on one side a lane, the
// lanes swept from the outer edge of one side across the guide to the
// other. Inside a lane the cuts chain by nearest start. Made for one call.
class LaneSorter
{
public:
    using Point = cadcam::TPoint3d<double>;

    LaneSorter(bool reverseRuns, double closingTolerance, double stepover, bool startAtStartPoint,
               const Point& startPoint);

    // Replaces the list by its lane order; lists of fewer than two stay.
    // The caller's guides are never changed. std::logic_error when two or
    // more cuts come without a guide curve to order them along.
    void Sort(const GuideCurves& guides, std::vector<OrderingPolyline>& list);

    // Steps of Sort, on the guide copy that Sort makes.
    void OrientGuideCopy(std::size_t firstLevelZero, const std::vector<OrderingPolyline>& list);
    void AssignSides(std::uint64_t maxLevel, std::vector<OrderingPolyline>& list);
    double NearestLowerLevelDistance(const OrderingPolyline& p, const std::vector<OrderingPolyline>& list) const;
    void SortLanes(std::uint64_t maxLevel, std::vector<OrderingPolyline>& list);
    void AppendLane(std::int32_t signedLevel, const Point& laneStart, const std::vector<OrderingPolyline>& list,
                    std::vector<OrderingPolyline>& sorted) const;

    bool reverseRuns;
    bool startAtStartPoint;
    double stepover;
    double closingTolerance;
    Point startPoint;

private:
    std::shared_ptr<cadcam::G3dPolyLine<double>> guideCopy;
    std::shared_ptr<cadcam::DistCalcPolyLineOpt> guideCalculator;
};

// The level, negative on the right of the guide (side set).
std::int32_t SignedLevel(const OrderingPolyline& p);

// The lane branch of the ordering: sorts by lanes, then with cut order 3
// makes the run order follow the guide and with link modes 2 and 3 blends
// nested rings into spirals.
void OrderByLanes(const GeodesicCurveParams& params, bool reverseRuns, double stepover, const GuideCurves& guides,
                  std::vector<OrderingPolyline>& list);

} // namespace geodesic
