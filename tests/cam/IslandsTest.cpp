/*
 * Checks how closed outlines of a slice are grouped into islands, with the outer contour at index
 * 0 and its holes after it, and how islands are sorted by distance from a reference point.
 */
#include "AdditiveFixtures.h"
#include "CamTestSupport.h"

#include "additive/Islands.h"

#include <gtest/gtest.h>

namespace islands_test {
namespace {

using Polyline = cadcam::G2dPolyLine<double>;
using P2 = cadcam::TPoint2d<double>;
using additive_test::Rect;
using namespace additive;

TEST(Islands, HolesJoinTheirOuterInSliceOrder)
{
    // A hole listed before its outer, and a second square.
    const std::vector<Polyline> slice{Rect(2, 2, 4, 4, true), Rect(0, 0, 10, 10), Rect(20, 0, 30, 10)};
    const auto islands = CreateIslands(slice);
    ASSERT_EQ(islands.size(), 2u);
    ASSERT_EQ(islands[0].size(), 2u);
    EXPECT_EQ(islands[0][0].GetPoints(), slice[1].GetPoints());
    EXPECT_EQ(islands[0][1].GetPoints(), slice[0].GetPoints());
    EXPECT_EQ(islands[1].size(), 1u);
}

TEST(Islands, NearestFirstWithTiesInSliceOrder)
{
    {
        auto islands = CreateIslands({Rect(0, 0, 1, 1), Rect(5, 0, 6, 1)});
        // The reference is moved along by the sort: the square ending at x = 6 is nearest, and
        // from there the other is reached at (1, 0.5), where the reference ends up.
        P2 reference(7, 0.5);
        SortIslands(islands, reference);
        EXPECT_EQ(islands[0][0].GetStartPoint(), P2(5, 0));
        EXPECT_EQ(reference, P2(1, 0.5));
    }
    {
        // Both rectangles are 2 away from the reference.
        auto islands = CreateIslands({Rect(-3, -1, -2, 1), Rect(2, -1, 3, 1)});
        P2 reference(0, 0);
        SortIslands(islands, reference);
        EXPECT_EQ(islands[0][0].GetStartPoint(), P2(-3, -1));
    }
    std::vector<Island> withEmpty{Island{}};
    P2 reference(0, 0);
    EXPECT_EQ(MessageOf([&] { SortIslands(withEmpty, reference); }), "!islands[idx].empty()");
}

} // namespace
} // namespace islands_test
