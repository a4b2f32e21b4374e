#pragma once

#include "cadcam/TPoint3d.h"
#include "geodesic/ExtendedPolyLine.h"
#include "geodesic/GeodesicCurveParams.h"
#include "geodesic/OrderingPolyline.h"

#include <cstddef>
#include <vector>

// Where a closed cut is entered: its seam moved near the point the tool
// comes from, optionally kept away from stretches of skipped points. Every
// rebuilt curve keeps its value and flags.
namespace geodesic {

// More than two points, and the first and last within the tolerance.
bool IsExtendedPolyLineClosed(const OrderingPolyline& p, double tolerance);

// Re-seams a closed curve at the point nearest to the target. False, with
// the curve as it was, for a curve that is not closed or that has no
// segment to project onto.
bool MoveClosedStartNear(const cadcam::TPoint3d<double>& target, double shiftDistance, bool avoidSkipped,
                         double closingTolerance, ExtendedPolyLine& e);

// Re-seams a curve holding skipped points in the middle of its longest
// stretch without them.
void ReseamAtLongestUnskippedStretch(ExtendedPolyLine& e);

// Projects the target onto the nearest segment that has a length and is
// not skipped at both ends, inserting a blended point there unless the
// projection falls on a vertex. Gives the index of the point at the
// projection; false, with nothing changed, when no segment qualifies.
bool InsertNearestPoint(const cadcam::TPoint3d<double>& target, ExtendedPolyLine& e, std::size_t& startIndex,
                        cadcam::TPoint3d<double>& nearest);

// Moves the start found by the projection off a nearby skipped stretch,
// looking up to the shift distance either way.
void ShiftStartFromSkippedStretch(const cadcam::TPoint3d<double>& target, double shiftDistance,
                                  const ExtendedPolyLine& e, std::size_t& startIndex,
                                  cadcam::TPoint3d<double>& startPosition);

// Moves the start of every closed curve near the end of the curve before
// it (the first near the start point); with a callback, near the point it
// gives for the curve.
void ChainClosedPolylineStarts(std::vector<OrderingPolyline>& list, const cadcam::TPoint3d<double>& startPoint,
                               const GeodesicCurveParams::StartPointCallback& callback, double shiftDistance,
                               bool avoidSkipped, double closingTolerance);

// One walk of the start shift along a closed curve.
struct SeamWalk
{
    double length = 0;
    bool sawSkip = false;
    std::size_t stopIndex = 0;
    cadcam::TPoint3d<double> stopPoint;
};
SeamWalk WalkForward(const ExtendedPolyLine& e, double distance, std::size_t from);
SeamWalk WalkBackward(const ExtendedPolyLine& e, double distance, std::size_t from);

} // namespace geodesic
