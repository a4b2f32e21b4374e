#pragma once

#include "additive/InfillParams.h"
#include "additiveutils/Offset.h"

#include <cstdint>

namespace additive {

// Fills the region inside an island's walls with concentric rings: the
// outline offset inward by half a spacing, then by one spacing more each
// time, until nothing is left. Each ring becomes an infill path with a link.
class OffsetInfill
{
public:
    explicit OffsetInfill(const InfillParams& params);

    // region: closed polylines, outers counter-clockwise and holes
    // clockwise. Throws std::logic_error for a spacing that is not a
    // positive number, before the layer is changed.
    void Fill(const Polylines& region, Layer& layer) const;

private:
    InfillParams params;
    additiveutils::OffsetParams offsetParams;
};

// How a region's outline is offset: kind 0 round, 1 mitred, 2 square
// corners. In chord mode the arc value is the length of the chords of
// round corners rather than their tolerance.
struct OffsetStrategy
{
    std::int32_t kind = 0;
    bool chordMode = true;
    double miterLimit = 2.0;
    double arcValue = 0.05;
};

// The arc tolerance of round corners at that offset distance: the arc
// value, or in chord mode the sagitta of a chord of that length on a circle
// of radius |distance| (the radius itself when the chord does not fit).
double StrategyArcTolerance(const OffsetStrategy& strategy, double distance);

// A negative distance offsets inward. Throws std::logic_error "Invalid
// offset strategy" for a kind outside 0 to 2.
Polylines OffsetWithStrategy(const Polylines& polylines, double distance, const OffsetStrategy& strategy);

} // namespace additive
