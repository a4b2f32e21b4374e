#include "geodesic/SpiralBlending.h"

#include "OrderingFixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ordering_fixtures;
using geodesic::OrderingPolyline;

namespace {

OrderingPolyline Ring(double cx, double radius, std::uint64_t level)
{
    return Ordering(Curve(Circle(cx, 0, radius, 16), static_cast<double>(level)), level);
}

std::size_t MarkedCount(const geodesic::ExtendedPolyLine& e)
{
    std::size_t count = 0;
    for (const auto& p : e.GetPoints())
        count += p.IsMarked() ? 1 : 0;
    return count;
}

void Blend(int mode, std::vector<OrderingPolyline>& list, bool keepFirst = true, bool keepLast = true)
{
    geodesic::BlendSpirals(1.0, 0.5, mode, keepFirst, keepLast, 1.0, list);
}

// On the sides of the 16-gon of that radius around the origin.
bool OnRing(const P3& p, double radius)
{
    const double r = p.GetLength();
    return r <= radius + 1e-9 && r >= radius * std::cos(3.141592653589793 / 16) - 1e-9;
}

} // namespace

TEST(SpiralBlending, TwoNestedRingsBecomeOneSpiral)
{
    std::vector<OrderingPolyline> list{Ring(0, 1, 0), Ring(0, 1.5, 1)};
    const auto inner = list[0].GetExtendedPolyLine()->GetPoints();
    const auto outer = list[1].GetExtendedPolyLine()->GetPoints();
    Blend(2, list);
    ASSERT_EQ(list.size(), 1u);
    const auto& s = *list[0].GetExtendedPolyLine();
    // Ring 0 once, the link of 10 steps (11 points), ring 1 once back to
    // the link end, and the link end again.
    EXPECT_EQ(MarkedCount(s), 4u);
    EXPECT_TRUE(s.Front().IsMarked());
    EXPECT_TRUE(s.Back().IsMarked());
    for (std::size_t i = 0; i + 1 < inner.size(); ++i)
        EXPECT_EQ(s[i].GetTipPoint(), inner[i].GetTipPoint());
    const std::size_t linkStart = inner.size() - 1;
    EXPECT_EQ(s[linkStart].GetTipPoint(), inner.front().GetTipPoint());
    EXPECT_TRUE(s[linkStart].IsMarked());
    EXPECT_TRUE(s[linkStart + 10].IsMarked());
    EXPECT_EQ(s.GetPointCount(), linkStart + 11 + (outer.size() - 1) + 1);
    EXPECT_EQ(s.Back().GetTipPoint(), s[linkStart + 10].GetTipPoint());
    // The link leaves ring 0 for ring 1 smoothly.
    EXPECT_TRUE(OnRing(s[linkStart + 10].GetTipPoint(), 1.5));
    EXPECT_EQ(list[0].GetLevel(), 0u);
}

TEST(SpiralBlending, DistanceRisesAlongTheSpiralInBothModes)
{
    for (int mode : {2, 3}) {
        SCOPED_TRACE(mode);
        std::vector<OrderingPolyline> list{Ring(0, 1, 0), Ring(0, 1.5, 1), Ring(0, 2, 2)};
        Blend(mode, list);
        ASSERT_EQ(list.size(), 1u);
        const auto& s = *list[0].GetExtendedPolyLine();
        for (std::size_t i = 1; i < s.GetPointCount(); ++i)
            ASSERT_GE(s[i].GetGeodesicDistance(), s[i - 1].GetGeodesicDistance() - 1e-12) << i;
        EXPECT_TRUE(OnRing(s.Back().GetTipPoint(), 2));
        for (const auto& p : s.GetPoints())
            EXPECT_NEAR(p.GetNormal().GetLength(), 1, 1e-9);
    }
}

TEST(SpiralBlending, StepsFollowLengthAndSampling)
{
    EXPECT_EQ(geodesic::SpiralBlendSteps(1.0, 0.5), 10u);
    EXPECT_EQ(geodesic::SpiralBlendSteps(1.0, 0.05), 21u);
    for (double sampling : {0.0, -1.0, std::nan("")})
        EXPECT_THROW(geodesic::SpiralBlendSteps(1.0, sampling), std::invalid_argument);
}

TEST(SpiralBlending, EqualLevelsAndOpenCurvesEndARun)
{
    std::vector<OrderingPolyline> split{Ring(0, 1, 0), Ring(0, 1.5, 1), Ring(0, 2, 1), Ring(0, 2.5, 2)};
    Blend(2, split);
    EXPECT_EQ(split.size(), 2u);

    const auto line = Ordering(LineX(10, 14, 0), 0);
    std::vector<OrderingPolyline> list{Ring(0, 1, 0), Ring(0, 1.5, 1), line, Ring(20, 1, 0), Ring(20, 1.5, 1)};
    Blend(2, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].GetExtendedPolyLine(), line.GetExtendedPolyLine());
    EXPECT_EQ(list[1].GetExtendedPolyLine()->GetPointCount(), 5u);

    // Too far apart: nothing to blend.
    std::vector<OrderingPolyline> far{Ring(0, 1, 0), Ring(0, 3, 1)};
    Blend(2, far);
    EXPECT_EQ(far.size(), 2u);
}

TEST(SpiralBlending, RingWithoutLengthIsNeverBlended)
{
    const std::vector<P3> still(5, P3(0, 0, 0));
    const auto collapsed = Ordering(Curve(still, 1), 1);
    std::vector<OrderingPolyline> list{Ring(0, 1, 0), collapsed, Ring(0, 1.5, 2)};
    Blend(2, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].GetExtendedPolyLine(), collapsed.GetExtendedPolyLine());
    EXPECT_FALSE(geodesic::IsBlendableRing(collapsed));

    // Stepping on such a curve fails instead of going round for ever.
    auto position = geodesic::StartBlendPosition(*collapsed.GetExtendedPolyLine());
    EXPECT_THROW(geodesic::AdvanceBlendPosition(*collapsed.GetExtendedPolyLine(), 0.1, position), std::logic_error);
}

TEST(SpiralBlending, BlendPositionWrapsAndRefusesShortCurves)
{
    const auto ring = Curve(Square(0, 0, 1)); // four sides of length 2
    auto position = geodesic::StartBlendPosition(*ring);
    geodesic::AdvanceBlendPosition(*ring, 9.0, position);
    EXPECT_EQ(position.segmentIndex, 0u);
    EXPECT_DOUBLE_EQ(position.offset, 1.0);
    EXPECT_EQ(geodesic::PointAtBlendPosition(*ring, position).GetTipPoint(), P3(0, -1, 0));

    const auto single = Curve({P3(0, 0, 0)});
    EXPECT_THROW(geodesic::StartBlendPosition(*single), std::logic_error);
}
