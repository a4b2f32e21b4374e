/*
 * Checks how a polyline becomes an extrusion path and how the travel links between paths are
 * classed. Line builds the input, and PathCreator::Create walks its segments and gives each end
 * point a feed rate and a bead volume, with the mode deciding which of the two follows from the
 * bead's cross section. Input that is too short gives an empty path, while parameters out of range
 * fail with a text that MessageOf returns. LinkCreator stores its links in a Layer and measures
 * them from the layer's end point, which comes from the last path.
 */
#include "CamTestSupport.h"

#include "additive/Layer.h"
#include "additive/PathCreator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace path_creator_test {
namespace {

using Polyline = cadcam::G2dPolyLine<double>;
using P2 = cadcam::TPoint2d<double>;
using namespace additive;

// Points go in exactly as given, repeats included, so a ring is made by repeating the first point
// at the end.
Polyline Line(std::initializer_list<P2> points)
{
    Polyline line;
    for (const P2& p : points)
        line.AppendPoint(p);
    return line;
}

TEST(PathCreator, BeadVolumes)
{
    // The cross section is a rectangle of width minus height with a half circle at each side: for
    // 0.6 x 0.2 that is 0.4 * 0.2 + pi * 0.01 = 0.11142, or 1.1142 over a length of 10. With width
    // equal to height only the circle is left. Overlap adds its share of the corners outside the
    // half circles, 10 * (0.04 - 0.0314) = 0.0858 at overlap 1, which fills the whole 0.6 x 0.2
    // rectangle.
    struct Case
    {
        double width, height, length, overlap, volume;
    } cases[] = {
        {0.4, 0.4, 10, 0, 1.2566},
        {0.6, 0.2, 10, 0, 1.1142},
        {0.6, 0.2, 10, 1, 1.1142 + 0.0858},
        {0.6, 0.2, 10, 0.5, 1.1142 + 0.0429},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overlap);
        EXPECT_NEAR(BeadVolume(c.width, c.height, c.length, c.overlap), c.volume, 1e-4);
    }
    EXPECT_NEAR(BeadCrossSection(0.6, 0.2), 0.4 * 0.2 + M_PI * 0.01, 1e-15);

    // Each point carries the segment ending there; mode 1 turns the
    // extrusion rate into a feed rate and gives no volume.
    const Polyline segment = Line({P2(0, 0), P2(10, 0)});
    PathCreatorParams params;
    params.overlap = 0;
    Path path = PathCreator(params, {}).Create({4, 0.6, -1}, segment, 0.6, 0.2);
    ASSERT_EQ(path.points.size(), 1u);
    EXPECT_EQ(path.points[0], P2(10, 0));
    EXPECT_EQ(path.pointData[0].feedrate, 1.0);
    EXPECT_NEAR(path.pointData[0].volume, 1.1142, 1e-4);
    EXPECT_EQ(path.attributes.type, 4);
    EXPECT_EQ(path.attributes.wallIndex, -1);

    params.mode = 1;
    params.extrusionrate = 2;
    path = PathCreator(params, {}).Create({}, segment, 0.6, 0.2);
    ASSERT_EQ(path.points.size(), 1u);
    // The rate divided by the cross section: 2 / 0.11142 = 17.95.
    EXPECT_NEAR(path.pointData[0].feedrate, 17.95, 0.005);
    EXPECT_EQ(path.pointData[0].volume, 0.0);

    // An unknown mode gives an empty path rather than a failure.
    params.mode = 7;
    EXPECT_TRUE(PathCreator(params, {}).Create({}, segment, 0.6, 0.2).IsEmpty());
}

TEST(PathCreator, PointsAfterTheFirstAndTheLengthFilter)
{
    Polyline square = Line({P2(0, 0), P2(1, 0), P2(1, 1), P2(0, 1), P2(0, 0)});
    const PathCreator creator({}, {});
    const Path path = creator.Create({}, square, 0.4, 0.2);
    // Five points make four segments, so the start corner appears once, as the end of the closing
    // segment.
    ASSERT_EQ(path.points.size(), 4u);
    EXPECT_EQ(path.pointData.size(), 4u);
    EXPECT_EQ(path.points.front(), P2(1, 0));
    EXPECT_EQ(path.points.back(), P2(0, 0));

    // The default minimum length is 0.1.
    EXPECT_TRUE(creator.Create({}, Line({P2(0, 0), P2(0.05, 0)}), 0.4, 0.2).IsEmpty());
    PathFilterParams noFilter;
    noFilter.minimumLength = 0;
    const Path tiny = PathCreator({}, noFilter).Create({}, Line({P2(0, 0), P2(1e-13, 0)}), 0.4, 0.2);
    ASSERT_EQ(tiny.points.size(), 1u);
    EXPECT_NEAR(tiny.pointData[0].volume, 0.0, 1e-12);
    // Two equal points are a segment of length 0, not a ring: one point.
    // A lone point (a hatch segment of length 0) yields no path.
    const Path still0 = PathCreator({}, noFilter).Create({}, Line({P2(1, 1), P2(1, 1)}), 0.4, 0.2);
    ASSERT_EQ(still0.points.size(), 1u);
    EXPECT_EQ(still0.points[0], P2(1, 1));
    EXPECT_EQ(still0.pointData[0].volume, 0.0);
    EXPECT_TRUE(PathCreator({}, noFilter).Create({}, Line({P2(1, 1)}), 0.4, 0.2).IsEmpty());
    // Mode 1 on a zero-length segment: the feed rate of any length, not 0 / 0.
    PathCreatorParams extrusion;
    extrusion.mode = 1;
    const Path still =
        PathCreator(extrusion, noFilter).Create({}, Line({P2(0, 0), P2(1, 0), P2(1, 0), P2(0, 0)}), 0.4, 0.2);
    // The repeated (1, 0) keeps its own entry, so pointData[1] belongs to the zero-length segment.
    ASSERT_EQ(still.points.size(), 3u);
    EXPECT_NEAR(still.pointData[1].feedrate, still.pointData[0].feedrate, 1e-12);
}

TEST(PathCreator, UnfinishedOptionsAndBrokenRequirements)
{
    const Polyline square = Line({P2(0, 0), P2(1, 0), P2(1, 1), P2(0, 0)});
    const Polyline open = Line({P2(0, 0), P2(1, 0)});
    // secondOption matters only for closed polylines and firstOption is tried on an open one, so
    // the same closedOption fails on the ring and passes on the open line. With optionMode 2,
    // firstOption no longer fails there.
    PathFilterParams closedOption;
    closedOption.secondOption = 1;
    EXPECT_EQ(MessageOf([&] { PathCreator({}, closedOption).Create({}, square, 1, 1); }), "todo");
    EXPECT_FALSE(PathCreator({}, closedOption).Create({}, open, 1, 1).IsEmpty());
    PathFilterParams pathOption;
    pathOption.firstOption = 1;
    EXPECT_EQ(MessageOf([&] { PathCreator({}, pathOption).Create({}, open, 1, 1); }), "todo");
    pathOption.optionMode = 2;
    EXPECT_FALSE(PathCreator({}, pathOption).Create({}, open, 1, 1).IsEmpty());

    PathCreatorParams params;
    params.feedrate = 0;
    EXPECT_EQ(MessageOf([&] { PathCreator(params, {}).Create({}, open, 1, 1); }), "feedrate > 0.0");
    // Start again from the defaults, so that the feed rate of 0 cannot be the requirement that
    // fails here.
    params = {};
    params.overlap = 1.5;
    EXPECT_EQ(MessageOf([&] { PathCreator(params, {}).Create({}, open, 1, 1); }),
              "overlap >= 0.0 && overlap <= 1.0");
    params = {};
    params.mode = 1;
    params.extrusionrate = -1;
    EXPECT_EQ(MessageOf([&] { PathCreator(params, {}).Create({}, open, 1, 1); }), "extrusionrate > 0.0");
}

TEST(LinkCreator, ShortLongAndFarLinks)
{
    Layer layer(0, 0.2, 0.1);
    EXPECT_EQ(layer.EndPoint(), P2(0, 0));
    const LinkCreator links(LinkParams{});
    links.AddLink(P2(6, 8), layer); // exactly 10 away: short
    // Measured from the layer's end point, still (0, 0), this is 10.1 away and long. From the
    // previous link's target (6, 8) it would be only about 9 and therefore short, so adding a link
    // must not move the end point.
    links.AddLink(P2(10.1, 0), layer);
    ASSERT_EQ(layer.Links().size(), 2u);
    EXPECT_EQ(layer.Links()[0].target, P2(6, 8));
    EXPECT_FALSE(layer.Links()[0].longLink);
    EXPECT_EQ(layer.Links()[0].travelValue, 1.0);
    EXPECT_TRUE(layer.Links()[1].longLink);
    EXPECT_FALSE(layer.Links()[1].far);

    LinkParams params;
    params.farFlagEnabled = true;
    // A long-link distance of 0 makes this link of length 11 long, and it then carries
    // longLinkValue instead of the 1.0 seen on the short link.
    params.longLinkDistance = 0;
    params.longLinkValue = 3;
    Layer second(1, 0.2, 0.3);
    LinkCreator(params).AddLink(P2(0, 11), second);
    EXPECT_TRUE(second.Links()[0].longLink);
    EXPECT_EQ(second.Links()[0].travelValue, 3.0);
    EXPECT_TRUE(second.Links()[0].far);

    // The end point follows the last path.
    Path path;
    path.points = {P2(1, 2), P2(3, 4)};
    path.pointData.resize(2);
    second.Paths().push_back(path);
    // The link to (0, 11) added before has no say in this; the last point of the last path counts.
    EXPECT_EQ(second.EndPoint(), P2(3, 4));
}

} // namespace
} // namespace path_creator_test
