#pragma once

#include "geodesic/ExtendedPoint.h"
#include "geodesic/ExtendedPolyLine.h"
#include "geodesic/OrderingPolyline.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Runs of nested closed cuts, one level apart and near enough, turned into
// one spiral: around a ring, along a smooth blend to the next, around that
// ring, and so on.
namespace geodesic {

// A place on a closed curve: the segment (index of its first point), the
// distance from that point along it, and the segment's length.
struct BlendPosition
{
    std::uint64_t segmentIndex = 0;
    double offset = 0;
    double segmentLength = 0;
};

// (0, 0, |P1 - P0|); std::logic_error "INDEX_OUT_OF_RANGE_FOR_BLEND_POSITION"
// below two points.
BlendPosition StartBlendPosition(const ExtendedPolyLine& e);

// Moves the position forward along the curve, past its last point onto its
// first. std::logic_error "INDEX_OUT_OF_RANGE_FOR_BLEND_POSITION" when the
// position leaves a curve of fewer than two points or starts beyond its
// last segment; std::logic_error when the curve has no length to move on.
void AdvanceBlendPosition(const ExtendedPolyLine& e, double distance, BlendPosition& position);

// The interpolated point (normal not normalised; all flags false).
ExtendedPoint PointAtBlendPosition(const ExtendedPolyLine& e, const BlendPosition& position);

// The number of steps of one link: max(10, floor(blendLength / blendSampling
// + 1)). std::invalid_argument unless both are positive and finite.
std::size_t SpiralBlendSteps(double blendLength, double blendSampling);

// Closed for blending: more than two points, the ends coincide, and the
// curve has a length to travel (a curve of zero-length segments ends a run).
bool IsBlendableRing(const OrderingPolyline& p);

// Every run of consecutive blendable rings of different levels, each within
// maxLinkDistance of the next, becomes one spiral (link mode 2 starts every
// link at the rings' starts, mode 3 carries the position from ring to ring).
// A list without such a run stays as it is.
void BlendSpirals(double blendLength, double blendSampling, std::int32_t linkMode, bool keepFirst, bool keepLast,
                  double maxLinkDistance, std::vector<OrderingPolyline>& list);

} // namespace geodesic
