/*
 * Checks the filling of a layer with concentric rings, and the polyline offset whose corner shape
 * is chosen by a strategy. Fill puts one path and one link into the layer for each ring, at
 * matching positions in the two lists.
 */
#include "AdditiveFixtures.h"
#include "CamTestSupport.h"

#include "additive/OffsetInfill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace additive;
using namespace additive_test;

TEST(OffsetInfill, ConcentricRingsEachAfterItsLink)
{
    InfillParams params;
    params.kind = 1;
    Layer layer(0, 0.2, 0.1);
    OffsetInfill(params).Fill({Rect(0, 0, 10, 10)}, layer);
    ASSERT_EQ(layer.Paths().size(), 5u);
    ASSERT_EQ(layer.Links().size(), 5u);
    // The first ring runs half a width inside the border, 10 - 2 * 0.5 = 9, and each further ring
    // lies one spacing deeper, which takes 2 off the side.
    const double sides[] = {9, 7, 5, 3, 1};
    for (std::size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const Path& path = layer.Paths()[k];
        EXPECT_EQ(path.attributes.type, 4);
        EXPECT_EQ(path.attributes.width, 1.0);
        EXPECT_EQ(path.attributes.wallIndex, -1);
        // Four points, not five: the start corner is the link's target and appears in the path
        // just once, as its last point.
        ASSERT_EQ(path.points.size(), 4u);
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (const P2& p : path.points) {
            x0 = std::min(x0, p.GetX()), x1 = std::max(x1, p.GetX());
            y0 = std::min(y0, p.GetY()), y1 = std::max(y1, p.GetY());
        }
        EXPECT_NEAR(x1 - x0, sides[k], 1e-6);
        EXPECT_NEAR(y1 - y0, sides[k], 1e-6);
        // A closed ring ends where its link led.
        EXPECT_EQ(path.points.back(), layer.Links()[k].target);
    }
}

TEST(OffsetInfill, NarrowRegionsShortRingsAndBadSpacing)
{
    InfillParams params;
    Layer layer(0, 0.2, 0.1);
    // Half a width from both long sides needs 1.0, more than the 0.8 there is, so no ring fits.
    OffsetInfill(params).Fill({Rect(0, 0, 10, 0.8)}, layer);
    EXPECT_TRUE(layer.Paths().empty());

    // A 1.1 square leaves a 0.1 ring, 0.4 long: below a minimum of 0.5.
    params.pathFilterParams.minimumLength = 0.5;
    OffsetInfill(params).Fill({Rect(0, 0, 1.1, 1.1)}, layer);
    EXPECT_TRUE(layer.Paths().empty());
    // A dropped ring must take its link with it, or the two lists would no longer match.
    EXPECT_TRUE(layer.Links().empty());

    for (double spacing : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        params.spacing = spacing;
        EXPECT_THROW(OffsetInfill(params).Fill({Rect(0, 0, 10, 10)}, layer), std::logic_error);
    }
}

TEST(OffsetWithStrategy, KindsAndChordTolerance)
{
    OffsetStrategy strategy;
    // The height of an arc of radius 1 over a chord of 0.05: 1 - sqrt(1 - 0.025^2), close to
    // 0.05^2 / 8 = 0.0003125.
    EXPECT_NEAR(StrategyArcTolerance(strategy, 1), 1 - std::sqrt(4 - 0.0025) / 2, 1e-15);
    EXPECT_NEAR(StrategyArcTolerance(strategy, 1), 0.0003125, 1e-6);
    EXPECT_EQ(StrategyArcTolerance(strategy, -1), StrategyArcTolerance(strategy, 1));
    // Half the chord, 0.025, is longer than this radius, so the root has no real value and the
    // radius itself is the tolerance.
    EXPECT_EQ(StrategyArcTolerance(strategy, 0.01), 0.01);
    strategy.chordMode = false;
    EXPECT_EQ(StrategyArcTolerance(strategy, 1), 0.05);

    const Polylines square{Rect(0, 0, 2, 2)};
    for (std::int32_t kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        strategy.kind = kind;
        const Polylines out = OffsetWithStrategy(square, 1, strategy);
        ASSERT_EQ(out.size(), 1u);
        // The three kinds differ at the corners alone, so the width is 2 + 2 * 1 = 4 for each. The
        // mitred square counts five points because its start is repeated at the end.
        const auto box = out[0].GetBoundingBox();
        EXPECT_NEAR(box.GetSizeX(), 4, 1e-6);
        // Mitred corners stay four, round and square ones add points.
        if (kind == 1)
            EXPECT_EQ(out[0].GetPointCount(), 5u);
        else
            EXPECT_GT(out[0].GetPointCount(), 5u);
    }
    strategy.kind = 3;
    EXPECT_EQ(MessageOf([&] { OffsetWithStrategy(square, 1, strategy); }), "Invalid offset strategy");
}

} // namespace
