#include "AdditiveFixtures.h"
#include "CamTestSupport.h"

#include "additive/OffsetNesting.h"
#include "cadcam/Containment.h"

#include <gtest/gtest.h>

namespace offset_nesting_test {
namespace {

using namespace additive;
using namespace additive_test;
using Id = OffsetNesting::PolylineId;

TEST(OffsetNesting, ParentsAcrossGroups)
{
    OffsetNesting nesting;
    nesting.Compute({{Square(0, 0, 10)}, {Square(0, 0, 8)}, {Square(0, 0, 6)}});
    EXPECT_EQ(nesting.GetParent(0, 0), OffsetNesting::none);
    EXPECT_EQ(nesting.GetParent(1, 0), Id(0, 0));
    EXPECT_EQ(nesting.GetParent(2, 0), Id(1, 0));
    EXPECT_EQ(nesting.GetChildren(0, 0), std::vector<Id>{Id(1, 0)});
    // Peeling leaves no container to a polyline whose parent it found; what
    // each polyline holds stays whole.
    EXPECT_TRUE(nesting.GetContainers(2, 0).empty());
    EXPECT_TRUE(nesting.GetContainers(1, 0).empty());
    EXPECT_EQ(nesting.GetContained(0, 0), (std::vector<Id>{Id(1, 0), Id(2, 0)}));

    // An outer and its hole, then the inward offsets of both: the hole's
    // ring lies inside the outer's ring, and the hole inside its own ring.
    nesting.Compute({{Rect(0, 0, 10, 10), Rect(4, 4, 6, 6, true)}, {Rect(1, 1, 9, 9), Rect(3, 3, 7, 7, true)}});
    EXPECT_EQ(nesting.GetGroupCount(), 2u);
    EXPECT_EQ(nesting.GetClockwiseCount(0), 1u);
    EXPECT_TRUE(nesting.IsClockwise(1, 1));
    EXPECT_TRUE(nesting.IsCounterClockwise(1, 0));
    EXPECT_EQ(nesting.GetParent(1, 0), Id(0, 0));
    EXPECT_EQ(nesting.GetParent(1, 1), Id(1, 0));
    EXPECT_EQ(nesting.GetParent(0, 1), Id(1, 1));
    EXPECT_EQ(nesting.GetParent(0, 0), OffsetNesting::none);

    // Separate squares: each offset belongs to its own square.
    nesting.Compute({{Square(0, 0, 4), Square(10, 0, 4)}, {Square(0, 0, 2), Square(10, 0, 2)}});
    EXPECT_EQ(nesting.GetParent(1, 0), Id(0, 0));
    EXPECT_EQ(nesting.GetParent(1, 1), Id(0, 1));

    // One group relates nothing.
    nesting.Compute({{Square(0, 0, 10), Square(0, 0, 4, true)}});
    EXPECT_EQ(nesting.GetParent(0, 1), OffsetNesting::none);
    EXPECT_TRUE(nesting.GetChildren(0, 0).empty());

    // An empty polyline has no orientation, in one group or several.
    for (const auto& groups : {std::vector<std::vector<Polyline>>{{Square(0, 0, 1)}, {Polyline()}},
                               std::vector<std::vector<Polyline>>{{Polyline()}}})
        EXPECT_EQ(MessageOf([&] { nesting.Compute(groups); }), "CANNOT_DEFINE_IF_EMPTY_CONTOUR_IS_CLOSED");
}

// The grid that narrows the point tests must give what testing every pair
// gives: many rings of different sizes, some crossing cell borders.
TEST(OffsetNesting, AgreesWithEveryPairTested)
{
    std::vector<std::vector<Polyline>> groups(3);
    groups[0].push_back(Square(50, 50, 100));
    for (int g = 0; g < 3; ++g) {
        if (g > 0)
            groups[g].push_back(Square(50, 50, 100 - g));
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j)
                groups[g].push_back(Square(5 + 10 * i, 5 + 10 * j, 1 + g + 0.5 * ((i + j) % 3), true));
    }
    OffsetNesting nesting;
    nesting.Compute(groups);
    for (std::size_t g = 0; g < 3; ++g)
        for (std::size_t i = 0; i < groups[g].size(); ++i) {
            std::vector<Id> expected;
            for (std::size_t h = 0; h < 3; ++h)
                for (std::size_t k = 0; k < groups[h].size(); ++k)
                    if ((h != g || k != i)
                        && cadcam::IsInsidePolyLine(groups[h][k].GetStartPoint(), groups[g][i], 1e-12)
                               == cadcam::Inside)
                        expected.emplace_back(h, k);
            ASSERT_EQ(nesting.GetContained(g, i), expected) << g << " " << i;
        }
    // The smallest hole of a cell lies in the next ring out.
    EXPECT_EQ(nesting.GetParent(0, 1), Id(1, 1));
    EXPECT_EQ(nesting.GetParent(1, 1), Id(2, 1));
    EXPECT_EQ(nesting.GetParent(2, 1), Id(2, 0));
    EXPECT_EQ(nesting.GetParent(2, 0), Id(1, 0));
}

} // namespace
} // namespace offset_nesting_test
