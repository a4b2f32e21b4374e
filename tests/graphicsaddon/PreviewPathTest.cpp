// Tool-path previews as polylines, and the geometry tools' mode names.
#include "plugins/graphics/model/PreviewPath.h"

#include "rob/TPCircle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using plugin::graphics::BuildPathPreview;
using plugin::graphics::Segment;

// For an arc, `s` is a point part-way along the curve, not where it begins. The arc begins where
// the previous segment ends.
Segment segment(int type, std::array<double, 3> s, std::array<double, 3> e)
{
    Segment result;
    result.type = type;
    std::copy(s.begin(), s.end(), result.start);
    std::copy(e.begin(), e.end(), result.end);
    return result;
}

// An arc on the circle of radius 100 about the origin, from angle 0 to
// `degrees`, after a line that ends at (100, 0, 0).
std::vector<Segment> lineThenArc(double degrees)
{
    // Three points fix the circle: the line's end at angle 0, the half-way point and the end. For
    // 90.5 degrees the half-way point lies at 45.25.
    const double mid = degrees / 2 * M_PI / 180, end = degrees * M_PI / 180;
    return {segment(Segment::Line, {0, 0, 0}, {100, 0, 0}),
            segment(Segment::Arc, {100 * std::cos(mid), 100 * std::sin(mid), 0},
                    {100 * std::cos(end), 100 * std::sin(end), 0})};
}

// One entry per polyline, so a single comparison checks both how many polylines there are and how
// many points each holds.
std::vector<std::size_t> sizes(const vtl::geometry::PointList& lines)
{
    std::vector<std::size_t> result;
    for (const auto& line : lines)
        result.push_back(line.size());
    return result;
}

TEST(PathPreview, LinesArcsAndDirectRuns)
{
    const auto line = BuildPathPreview({segment(Segment::Line, {0, 0, 0}, {100, 0, 0})});
    ASSERT_TRUE(line);
    EXPECT_EQ(sizes(line->polylines), (std::vector<std::size_t>{2}));
    // The direction keeps the length of the line and is not normalised, hence 100 and not 1.
    EXPECT_EQ(line->direction.x, 100.f);
    EXPECT_EQ(line->direction.y, 0.f);

    // About one point per degree, at least three. (Arcs under about 2.3
    // degrees are refused as collinear by the circle itself.)
    for (const auto& [degrees, points] : {std::pair{90.5, 91u}, std::pair{2.5, 3u}}) {
        const auto arc = BuildPathPreview(lineThenArc(degrees));
        ASSERT_TRUE(arc);
        // The arc continues the line's polyline. The line gives 2 points and the arc adds its own,
        // its first included, so 90.5 degrees gives 2 + 91 = 93.
        EXPECT_EQ(sizes(arc->polylines), (std::vector<std::size_t>{2 + points})) << degrees;
        const auto [x, y, z] = arc->polylines[0].back();
        EXPECT_NEAR(x, 100 * std::cos(degrees * M_PI / 180), 1e-3);
        EXPECT_NEAR(y, 100 * std::sin(degrees * M_PI / 180), 1e-3);
    }

    // Changing between lines and direct moves starts a new polyline, while neighbouring direct
    // moves share one. Each move adds both its ends, so two of them give 4 points, with (2, 0, 0)
    // in twice.
    const auto runs = BuildPathPreview({segment(Segment::Line, {0, 0, 0}, {1, 0, 0}),
                                        segment(Segment::Direct, {1, 0, 0}, {2, 0, 0}),
                                        segment(Segment::Direct, {2, 0, 0}, {3, 0, 0}),
                                        segment(Segment::Line, {3, 0, 0}, {4, 0, 0})});
    ASSERT_TRUE(runs);
    EXPECT_EQ(sizes(runs->polylines), (std::vector<std::size_t>{2, 4, 2}));

    // An unknown type draws nothing, but the arc after it starts at its end.
    auto unknown = lineThenArc(60.5);
    unknown.insert(unknown.begin() + 1, segment(7, {5, 5, 5}, {100, 0, 0}));
    // With the line now ending at x = 50, the two possible starts differ: the arc must begin at
    // 100, the end of the unknown segment.
    unknown[0].end[0] = 50;
    const auto skipped = BuildPathPreview(unknown);
    ASSERT_TRUE(skipped);
    EXPECT_EQ(sizes(skipped->polylines), (std::vector<std::size_t>{2 + 61}));
    // Index 2 is the arc's first point, after the two of the line.
    const auto [x, y, z] = *std::next(skipped->polylines[0].begin(), 2);
    EXPECT_NEAR(x, 100, 1e-3);
    EXPECT_NEAR(y, 0, 1e-3);
}

TEST(PathPreview, RefusedPaths)
{
    EXPECT_FALSE(BuildPathPreview({}));
    // A path of direct moves alone yields no preview, though direct moves are drawn when lines
    // surround them.
    EXPECT_FALSE(BuildPathPreview({segment(Segment::Direct, {0, 0, 0}, {1, 0, 0})}));
    // The arc would pass through (1, 0, 0), (2, 0, 0) and (3, 0, 0), which lie on one straight
    // line. The circle's exception reaches the caller instead of becoming an empty result.
    EXPECT_THROW(BuildPathPreview({segment(Segment::Line, {0, 0, 0}, {1, 0, 0}),
                                   segment(Segment::Arc, {2, 0, 0}, {3, 0, 0})}),
                 vtl::rob::TPCircleFail);
}

TEST(GeometryModes, ExactNamesOnly)
{
    // Matching is case-sensitive, and each tool has its own set of names: "Grid" is a snap mode
    // but not a select mode.
    EXPECT_EQ(plugin::graphics::GeometrySnapModeValue("MidPoint"), 3);
    EXPECT_EQ(plugin::graphics::GeometrySnapModeValue("Grid"), 8);
    EXPECT_EQ(plugin::graphics::GeometrySelectModeValue("Point"), 9);
    EXPECT_THROW(plugin::graphics::GeometrySnapModeValue("midpoint"), std::invalid_argument);
    EXPECT_THROW(plugin::graphics::GeometrySelectModeValue("Grid"), std::invalid_argument);
}

} // namespace
