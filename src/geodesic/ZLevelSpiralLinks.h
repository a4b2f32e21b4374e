#pragma once

#include "camcore/ZLSpiralizer.h"
#include "geodesic/ExtendedPolyLine.h"
#include "geodesic/OrderingPolyline.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

// Link mode 1: runs of consecutive closed cuts handed, pair by pair, to the
// Z-level spiralizer. A run takes the spiral's place only when every pair
// of it was spiralized; otherwise its closed cuts stay as they are, so no
// cut is lost.
namespace geodesic {

// One spiralizer call on a pair of contours; true with the pair's spiral.
using SpiralizePair =
    std::function<bool(triax::ZLSpiralizer& spiralizer, const std::vector<triax::ZLContour>& pair, triax::ZLContour& spiral)>;

// The spiralizer's own Spiralize with the start value 0.
SpiralizePair DefaultSpiralizePair();

// Closed here: first and last tips at most the closing tolerance + 1e-12
// apart, whatever the point count.
bool IsClosedForZLevelLink(const ExtendedPolyLine& e, double closingTolerance);

// Closes every closed cut exactly (its last point becomes a copy of its
// first) and replaces each run of them by its spiral; open cuts keep their
// places. std::invalid_argument unless the distance is positive and finite.
void LinkZLevelSpirals(double distance, double closingTolerance, double endFactor, std::vector<OrderingPolyline>& list,
                       const SpiralizePair& spiralize = DefaultSpiralizePair());

// The run [first, end) of list, appended to out as its spiral or as it is.
void SpiralizeClosedRun(double closingTolerance, double distance, double endFactor, std::size_t first, std::size_t end,
                        const std::vector<OrderingPolyline>& list, std::vector<OrderingPolyline>& out,
                        const SpiralizePair& spiralize = DefaultSpiralizePair());

// Before point j of a stretch of skipped points: extra points that cut the
// gap from point j - 1 into pieces no longer than the spacing.
void AddDensifiedStaircasePoints(std::size_t j, double spacing, const ExtendedPolyLine::Points& points,
                                 std::vector<triax::ZLContour>& contours);

// One spiralizer per consecutive pair of contours (the end factor only on
// the last pair, when it is not 1); out gets one curve holding the pairs'
// spirals joined. broken is set when a pair gave no spiral.
void BuildZLevelSpirals(double closingTolerance, double distance, double endFactor,
                        const std::vector<triax::ZLContour>& contours, bool& broken,
                        std::vector<std::shared_ptr<ExtendedPolyLine>>& out,
                        const SpiralizePair& spiralize = DefaultSpiralizePair());

// A staircase point back as a curve point.
ExtendedPoint ToExtendedPoint(const StaircasePoint& p);

} // namespace geodesic
