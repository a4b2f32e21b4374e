/*
 * Runs the extender on guides lying on a flat plate whose edges are met at x = 0 and x = 10. The
 * fixture loads the plate into the holder before each test, and Run passes a single guide with a
 * kind that selects extending, trimming or snapping. Guides are edited in place through their
 * shared pointers, so the tests inspect the same object they passed in, and the returned flag
 * tells whether something changed.
 */
#include "GuideExtensionFixtures.h"
#include "camcore/MeshDistCalcHolder.h"
#include "camcore/Polyline3dExtender.h"

#include <gtest/gtest.h>

#include <cmath>

namespace polyline3d_extender_test {
namespace {

using namespace guidefixtures;
using camcore::Polyline3dExtender;

constexpr double kTolerance = 0.1; // reach 1, chord 2, snap within 0.05

struct ExtenderTest : ::testing::Test
{
    ExtenderTest() { holder.SetMesh(Plate(10)); }

    bool Run(std::shared_ptr<Line> guide, int kind)
    {
        // The two angles, 70 and 45 degrees, are passed as cosines, so a larger value means a
        // smaller angle.
        Polyline3dExtender extender(kTolerance, std::cos(70 * 3.141592653589793 / 180),
                                    std::cos(45 * 3.141592653589793 / 180));
        Polyline3dExtender::CurveList guides{guide};
        return extender.Run(true, {}, holder, nullptr, guides, kind);
    }

    camcore::MeshDistCalcHolder holder;
};

TEST_F(ExtenderTest, ShortEndsAreExtendedAlongTheSurfaceToTheBoundary)
{
    auto guide = Curve({P3(3, 5, 0), P3(7, 5, 0)});
    EXPECT_TRUE(Run(guide, 2));
    EXPECT_EQ(guide->GetStartPoint(), P3(0, 5, 0));
    EXPECT_EQ(guide->GetEndPoint(), P3(10, 5, 0));
    // The ends are 10 apart, so a length of 10 also rules out detours and doubling back.
    EXPECT_NEAR(guide->GetLength(), 10, 1e-9);
    for (const auto& p : *guide)
        EXPECT_NEAR(p.GetY(), 5, 1e-9);

    // Kind 1 only trims: a guide inside the plate stays as it is (with the
    // midpoint a two-point guide always gets).
    auto inside = Curve({P3(3, 5, 0), P3(5, 5, 0), P3(7, 5, 0)});
    EXPECT_FALSE(Run(inside, 1));
    EXPECT_EQ(inside->GetPointCount(), 3u);
}

TEST_F(ExtenderTest, EndsNearTheBoundaryAreSnappedAndEndsOnItStay)
{
    // The start is 0.04 from the edge, inside the snap distance of 0.05. The count rises from 3 to
    // 4 because a boundary point is added.
    auto guide = Curve({P3(9.96, 5, 0), P3(5, 5.2, 0), P3(0, 5, 0)});
    EXPECT_TRUE(Run(guide, 0));
    EXPECT_EQ(guide->GetStartPoint(), P3(10, 5, 0));
    EXPECT_EQ(guide->GetEndPoint(), P3(0, 5, 0)); // already on the boundary
    EXPECT_EQ(guide->GetPointCount(), 4u);
}

TEST_F(ExtenderTest, OverhangingEndsAreCutBackAtTheBoundary)
{
    auto guide = Curve({P3(5, 5, 0), P3(7, 5, 0), P3(9, 5, 0), P3(11, 5, 0), P3(13, 5, 0)});
    EXPECT_TRUE(Run(guide, 1));
    // The cut falls in the piece from 9 to 11: X values 5, 7 and 9 stay, 10 is new, 11 and 13 go.
    ASSERT_EQ(guide->GetPointCount(), 4u);
    EXPECT_NEAR((guide->GetEndPoint() - P3(10, 5, 0)).GetLength(), 0, 1e-9);
    EXPECT_EQ(guide->GetStartPoint(), P3(5, 5, 0)); // the inner end is not trimmed
}

TEST_F(ExtenderTest, ClosedAndSinglePointGuidesStay)
{
    auto closed = Curve({P3(3, 3, 0), P3(6, 3, 0), P3(6, 6, 0), P3(3, 3, 0)});
    auto single = Curve({P3(5, 5, 0)});
    Polyline3dExtender extender(kTolerance, 0.342, 0.707);
    Polyline3dExtender::CurveList guides{closed, single};
    EXPECT_FALSE(extender.Run(true, {}, holder, nullptr, guides, 0));
    EXPECT_EQ(closed->GetPointCount(), 4u);
    EXPECT_EQ(single->GetPointCount(), 1u);
}

} // namespace
} // namespace polyline3d_extender_test
