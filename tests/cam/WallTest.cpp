/*
 * Checks the wall rings laid inside an island's outline: their distances, widths, order and start
 * points, and the region left over inside them. Most cases fill WallParams, let Wall write into a
 * fresh Layer and then read back its paths and links. Others cover narrow strips, holes, a slice
 * read from a data file, log lines and refused parameters.
 */
#include "AdditiveFixtures.h"
#include "CamTestSupport.h"

#include "additive/Wall.h"
#include "common/AppLogger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace additive;
using namespace additive_test;

struct Extent
{
    // The bounds start inside out, so the first point replaces all four; an empty list leaves x0
    // greater than x1.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
};

Extent ExtentOf(const std::vector<P2>& points)
{
    Extent e;
    for (const P2& p : points) {
        e.x0 = std::min(e.x0, p.GetX()), e.x1 = std::max(e.x1, p.GetX());
        e.y0 = std::min(e.y0, p.GetY()), e.y1 = std::max(e.y1, p.GetY());
    }
    return e;
}

TEST(Wall, CentreLinesAtTheirDistancesAndTheRegionInside)
{
    WallParams params;
    params.wallCount = 3;
    params.outerWallWidth = 0.6;
    params.wallWidth = 0.4;
    const Wall wall(params);
    // Distances run to the outer edge of a wall, not its centre: 0.6 + 0.4 = 1.0 for wall 2.
    EXPECT_DOUBLE_EQ(wall.WallDistance(2), 1.0);
    EXPECT_DOUBLE_EQ(wall.WallWidth(0), 0.6);

    Layer layer(0, 0.2, 0.1);
    layer.SetStartPoint(P2(-1, 5));
    Wall(params).CreateWalls({Square(5, 5, 10)}, layer);
    ASSERT_EQ(layer.Paths().size(), 3u);
    ASSERT_EQ(layer.Links().size(), 3u);
    // A centre line lies half its own width beyond that edge: 0.6 / 2 = 0.3, 0.6 + 0.2 = 0.8 and
    // 1.0 + 0.2 = 1.2.
    const double inset[] = {0.3, 0.8, 1.2};
    const double widths[] = {0.6, 0.4, 0.4};
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const Path& path = layer.Paths()[k];
        EXPECT_EQ(path.attributes.type, 0);
        EXPECT_EQ(path.attributes.width, widths[k]);
        EXPECT_EQ(path.attributes.wallIndex, std::int64_t(k));
        const Extent e = ExtentOf(path.points);
        EXPECT_NEAR(e.x0, inset[k], 1e-6);
        EXPECT_NEAR(e.y1, 10 - inset[k], 1e-6);
        // Each wall starts where the nozzle came in from the left.
        EXPECT_NEAR(layer.Links()[k].target.GetX(), inset[k], 1e-6);
        EXPECT_NEAR(layer.Links()[k].target.GetY(), 5, 1e-6);
    }
    Polylines inner;
    wall.InnerContour({Square(5, 5, 10)}, inner);
    ASSERT_EQ(inner.size(), 1u);
    const Extent e = ExtentOf(inner[0].GetPoints());
    // All three widths add up to 0.6 + 0.4 + 0.4 = 1.4, leaving 1.4 to 8.6 of the square.
    EXPECT_NEAR(e.x0, 1.4, 1e-6);
    EXPECT_NEAR(e.x1, 8.6, 1e-6);
}

TEST(Wall, SelfOverlapLimitAndVanishingWalls)
{
    const Island strip{Rect(0, 0, 20, 1.5)};
    WallParams params;
    // The parameters are captured by reference, so the changes below apply to the next call. The
    // lambda returns by value, which lets the paths outlive the local layer.
    auto wallsOf = [&](const Island& island) {
        Layer layer(0, 0.2, 0.1);
        Wall(params).CreateWalls(island, layer);
        return layer.Paths();
    };
    const auto single = wallsOf(strip);
    ASSERT_EQ(single.size(), 1u);
    params.limitSelfOverlap = true;
    params.overlapFactor = 0;
    // Factor 0 tolerates no self overlap and costs the strip its only wall, while factor 1 gives
    // the same points as having no limit.
    EXPECT_TRUE(wallsOf(strip).empty());
    params.overlapFactor = 1;
    const auto full = wallsOf(strip);
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].points, single[0].points);

    // Wall 1 finds no room: the island keeps wall 0 only.
    params = {};
    // The centre of wall 1 would lie 0.6 + 0.25 = 0.85 from either long side, but the strip is
    // only 0.75 deep to its middle. Wall 0 needs just 0.3.
    params.wallCount = 3;
    params.outerWallWidth = 0.6;
    params.wallWidth = 0.5;
    const auto thin = wallsOf(strip);
    ASSERT_EQ(thin.size(), 1u);
    EXPECT_EQ(thin[0].attributes.wallIndex, 0);
    EXPECT_EQ(thin[0].attributes.width, 0.6);
}

TEST(Wall, HolesGetTheirWallsToo)
{
    WallParams params;
    params.wallCount = 2;
    params.outerWallWidth = params.wallWidth = 0.5;
    Layer layer(0, 0.2, 0.1);
    Wall(params).CreateWalls({Rect(0, 0, 20, 10), Rect(8, 3, 12, 7, true)}, layer);
    // Two walls around the outline and two around the hole. The sequence below is compared
    // unsorted, so the order of the rings counts as well.
    ASSERT_EQ(layer.Paths().size(), 4u);
    ASSERT_EQ(layer.Links().size(), 4u);
    std::vector<std::int64_t> indices;
    for (const Path& path : layer.Paths())
        indices.push_back(path.attributes.wallIndex);
    EXPECT_EQ(indices, (std::vector<std::int64_t>{0, 1, 1, 0}));
}

// The inner wall's mitred offset of this wiggly slice keeps a sliver
// outside the outer wall, which no island owns: it is dropped, and the
// layer gets its two rings per wall instead of failing.
TEST(Wall, AnInnerWallSliverOutsideTheOuterWallIsDropped)
{
    std::ifstream in(std::string(KORVELLE_TEST_DATA_DIR) + "/additive/torus-slice-8.txt");
    ASSERT_TRUE(in);
    Island island;
    for (std::string line; std::getline(in, line);) {
        std::size_t count = 0;
        // A ring starts with a header giving its point count, followed by that many coordinate
        // pairs. The stream reads stop before the line end, so the next getline returns a leftover
        // that fails this match and is skipped.
        if (std::sscanf(line.c_str(), "ring %zu", &count) != 1)
            continue;
        cadcam::G2dPolyLine<double> ring;
        // Reading stops at the announced count or at the first bad number, whichever comes first.
        for (double x = 0, y = 0; count-- && in >> x >> y;)
            ring.AddPoint(P2(x, y));
        island.push_back(ring);
    }
    ASSERT_EQ(island.size(), 2u);
    WallParams params;
    params.wallCount = 2;
    params.outerWallWidth = params.wallWidth = 0.4;
    Layer layer(0, 0.2, 0.1);
    ASSERT_NO_THROW(Wall(params).CreateWalls(island, layer));
    std::vector<std::int64_t> indices;
    for (const Path& path : layer.Paths())
        indices.push_back(path.attributes.wallIndex);
    // Sorted because only the number of rings per wall matters here, not their order.
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ(indices, (std::vector<std::int64_t>{0, 0, 1, 1}));
}

TEST(Wall, ProgressGoesToTheApplicationLog)
{
    auto& log = vtl::AppLogger::inst();
    // Without info lines in a file there is nothing to search, so the test is skipped and not
    // failed.
    if (!log.isEnabled(vtl::LogLevel::info) || log.file().empty())
        GTEST_SKIP() << "the application log does not keep info lines here";
    WallParams params;
    params.wallCount = 3;
    params.outerWallWidth = 0.6;
    params.wallWidth = 0.4;
    Layer layer(0, 0.2, 0.1);
    const Wall wall(params);
    Wall(params).CreateWalls({Square(5, 5, 10)}, layer);
    Polylines inner;
    wall.InnerContour({Square(5, 5, 10)}, inner);
    std::ifstream in(log.file());
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Inward offsets are logged as negative numbers. They match the first test: centre lines at
    // 0.3 and 0.8, and the inner region at 1.0 + 0.4 = 1.4.
    for (const char* line :
         {"PerimeterCreator::Create: inward offset: -0.3", "PerimeterCreator::Create: inward offset: -0.8",
          "Wall::CreatePath: outer wall width: 0.6, wall width: 0.4",
          "PerimeterCreator::CreateInner: width: 0.4, distance: 1", "PerimeterCreator::CreateInner: offset: -1.4"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(Wall, RefusedParameters)
{
    Layer layer(0, 0.2, 0.1);
    for (double factor : {-0.1, 1.2}) {
        WallParams params;
        params.overlapFactor = factor;
        // The constructor accepts a factor out of range; the refusal comes when walls or the inner
        // contour are requested.
        Wall wall(params);
        EXPECT_EQ(MessageOf([&] { wall.CreateWalls({Square(0, 0, 10)}, layer); }),
                  "Invalid acceptable self overlapping factor, 0 <= overlapFactor <= 1 is valid.");
        Polylines inner;
        EXPECT_THROW(wall.InnerContour({Square(0, 0, 10)}, inner), std::logic_error);
    }
    // The refused calls have added no path to the shared layer.
    EXPECT_TRUE(layer.Paths().empty());
    WallParams none;
    none.wallCount = 0;
    // A wall count of 0 is refused by the constructor already. The braces matter: as a statement,
    // Wall(none) would declare a variable called none.
    EXPECT_THROW(Wall{none}, std::logic_error);
}

} // namespace
