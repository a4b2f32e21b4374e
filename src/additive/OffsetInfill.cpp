/*
 * Turns a region into ring paths by offsetting it inward again and again until an offset comes
 * back empty, and provides the offsetting by corner style as free functions. Fill keeps no state
 * between calls: it reads the stored parameters and appends to the layer, outer rings first.
 */
#include "additive/OffsetInfill.h"

#include "common/Format.h"

#include <cmath>
#include <stdexcept>

namespace additive {

OffsetInfill::OffsetInfill(const InfillParams& params_)
    : params(params_)
    , offsetParams(ToOffsetParams(OffsetCornerParams{}))
{
}

void OffsetInfill::Fill(const Polylines& region, Layer& layer) const
{
    // Rings never run out at a spacing that is not positive.
    if (!(std::isfinite(params.spacing) && params.spacing > 0))
        throw std::logic_error(vtl::common::format("Invalid infill spacing {}: it must be a positive number",
                                                   params.spacing));
    const PathCreator creator(params.infillPathCreationParams, params.pathFilterParams);
    const LinkCreator linkCreator(params.infillLinkParams);
    const PathAttributes attributes{4, params.spacing, -1};
    Polylines rings;
    for (std::uint64_t k = 0;; ++k) {
        // Each ring set is offset from the original region, not from the previous rings, so
        // offsetting errors do not add up. With spacing 0.4 the distances are -0.2, -0.6, -1.0 and
        // so on.
        additiveutils::Offset(region, -(double(k) + 0.5) * params.spacing, offsetParams, rings);
        if (rings.empty())
            return;
        for (const auto& ring : rings) {
            if (ring.IsEmpty())
                continue;
            Path path = creator.Create(attributes, ring, params.spacing, layer.Thickness());
            if (path.IsEmpty())
                continue;
            // The link is added only once the path is known not to be empty, so a dropped ring
            // leaves no link behind.
            linkCreator.AddLink(ring.GetStartPoint(), layer);
            layer.Paths().push_back(std::move(path));
        }
    }
}

double StrategyArcTolerance(const OffsetStrategy& strategy, double distance)
{
    if (!strategy.chordMode)
        return strategy.arcValue;
    // The sagitta belongs to the radius whichever side the offset goes.
    const double radius = std::fabs(distance);
    const double v = strategy.arcValue;
    // By Pythagoras this is four times the squared distance from centre to chord. Radius 0.5 and
    // chord 0.6 give 0.64, hence 0.09 / (0.5 + 0.4) = 0.1. It is negative when the chord exceeds
    // the diameter; the negated test below also catches NaN.
    const double root = 4 * radius * radius - v * v;
    if (!(root >= 0))
        return radius;
    // radius - sqrt(root) / 2, without the cancellation of two near values.
    return v * v / 4 / (radius + std::sqrt(root) / 2);
}

Polylines OffsetWithStrategy(const Polylines& polylines, double distance, const OffsetStrategy& strategy)
{
    Polylines out;
    switch (strategy.kind) {
    case 0:
        additiveutils::OffsetRound(polylines, distance, StrategyArcTolerance(strategy, distance), out);
        break;
    case 1: additiveutils::OffsetMiter(polylines, distance, strategy.miterLimit, out); break;
    case 2: additiveutils::OffsetSquare(polylines, distance, out); break;
    default: throw std::logic_error("Invalid offset strategy");
    }
    return out;
}

} // namespace additive
