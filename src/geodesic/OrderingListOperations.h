#pragma once

#include "cadcam/DistCalcPolyLineOpt.h"
#include "cadcam/G3dPolyLine.h"
#include "geodesic/OrderingPolyline.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Operations of the cut ordering on a list of ordering polylines. A run is
// a maximal block of consecutive entries with equal level and side.
namespace geodesic {

// The smallest distance from the calculator to the tip points of p that are
// not skipped; 1e308 when there is none.
double MinDistanceToDistCalc(const OrderingPolyline& p, cadcam::DistCalcPolyLineOpt& calculator);
// The smaller of the two directed distances.
double MinDistanceBetweenPolylines(const OrderingPolyline& a, const OrderingPolyline& b);

// The entry of the given level nearest to the probe (the first of equal
// distances); true when one exists closer than 1.5 stepovers. The index is
// the list size when the level has no entry, and is written even when the
// result is false.
bool FindNearestPolylineOfLevel(double stepover, std::uint64_t level, const std::vector<OrderingPolyline>& list,
                                const OrderingPolyline& probe, std::size_t& index);

// The same answer for callers that use only a success: entries whose boxes
// (one per list entry, and the probe's) lie 1.5 stepovers or more apart
// are not measured, so on failure the index names only the nearest of the
// entries measured.
bool FindNearPolylineOfLevel(double stepover, std::uint64_t level, const std::vector<OrderingPolyline>& list,
                             const OrderingPolyline& probe, const std::vector<cadcam::G3dBoundingBox<double>>& boxes,
                             const cadcam::G3dBoundingBox<double>& probeBox, std::size_t& index);

// The runs in reverse order, each keeping its inner order.
void ReverseRunOrder(std::vector<OrderingPolyline>& list);

// Zigzag: every second run is reversed, in order and in direction, and its
// curves are marked reversed. A closed curve (within one stepover) always
// starts a run of its own.
void AlternateRunDirections(double stepover, std::vector<OrderingPolyline>& list);

// Links joining the start points of consecutive nested closed curves of
// neighbouring levels, appended to out as ordering polylines; their points
// are marked.
void BuildStartLinkPolylines(double stepover, const std::vector<OrderingPolyline>& list,
                             std::vector<OrderingPolyline>& out);

// The smaller of the distances from each curve's middle sample to the other
// curve. std::logic_error for an empty curve.
double MidSampleDistanceBetweenPolylines(const OrderingPolyline& a, const OrderingPolyline& b);

// Reverses the run order when the neighbour of the first level-0 curve lies
// on the wrong side of the first guide (or, inverted, the right side).
// std::logic_error when the list has two or more entries and there is no
// guide.
void ReverseRunsToFollowGuide(bool invert, const std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>& guides,
                              std::vector<OrderingPolyline>& list);

// Debug dump of a list of curves to standard output.
void PrintPolylineList(const std::string& title, const std::vector<std::shared_ptr<ExtendedPolyLine>>& list);

} // namespace geodesic
