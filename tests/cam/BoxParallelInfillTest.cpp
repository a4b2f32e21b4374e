#include "AdditiveFixtures.h"

#include "additive/BoxParallelInfill.h"
#include "additive/ContourParallelConnections.h"
#include "additive/PolylineSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace box_parallel_infill_test {
using namespace additive;
using namespace additive_test;

namespace {

BoxParallelInfillParams Params(double spacing = 0.12)
{
    BoxParallelInfillParams p;
    p.m_spacing = spacing;
    return p;
}

} // namespace

TEST(BoxParallelInfillTest, UnitSquareGivesCentredSerpentineLines)
{
    const Segments s = CreateBoxParallelInfill({Rect(0, 0, 1, 1)}, Params());
    ASSERT_EQ(s.size(), 8u);
    for (std::size_t k = 0; k < s.size(); ++k) {
        const double y = 0.0800005 + 0.12 * double(k);
        EXPECT_NEAR(s[k].start.GetY(), y, 1e-8) << k;
        EXPECT_NEAR(s[k].end.GetY(), y, 1e-8) << k;
        const bool back = k % 2 == 1;
        EXPECT_NEAR(s[k].start.GetX(), back ? 1 : 0, 1e-8) << k;
        EXPECT_NEAR(s[k].end.GetX(), back ? 0 : 1, 1e-8) << k;
    }
    EXPECT_NEAR(s.back().start.GetY(), 0.9200005, 1e-8);
}

TEST(BoxParallelInfillTest, RefusesBadAlignmentAndSpacing)
{
    BoxParallelInfillParams p = Params();
    p.m_alignment = 5;
    EXPECT_THROW(
        {
            try {
                CreateBoxParallelInfill({Rect(0, 0, 1, 1)}, p);
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "Invalid parallel infill alignment");
                throw;
            }
        },
        std::logic_error);
    for (double spacing : {0.0, -0.1, std::nan("")})
        EXPECT_THROW(CreateBoxParallelInfill({Rect(0, 0, 1, 1)}, Params(spacing)), std::logic_error) << spacing;
}

TEST(BoxParallelInfillTest, InsetHoleAndShortPieces)
{
    // An inset larger than half the square leaves nothing.
    BoxParallelInfillParams eaten = Params();
    eaten.m_inset = 0.6;
    EXPECT_TRUE(CreateBoxParallelInfill({Rect(0, 0, 1, 1)}, eaten).empty());

    // A hole splits the middle scanlines, left piece first in ascending
    // scanlines; the serpentine turns the second scanline round.
    const Polylines holed{Rect(0, 0, 3, 3), Rect(1, 1, 2, 2, true)};
    const Segments s = CreateBoxParallelInfill(holed, Params(0.5));
    ASSERT_EQ(s.size(), 6u + 2u);
    std::size_t split = 0;
    for (std::size_t k = 0; k + 1 < s.size(); ++k)
        if (s[k].start.GetY() == s[k + 1].start.GetY()) {
            ++split;
            const bool ascending = s[k].start.GetX() < s[k].end.GetX();
            EXPECT_EQ(ascending, s[k].start.GetX() < s[k + 1].start.GetX());
        }
    EXPECT_EQ(split, 2u);

    // A sliver 0.005 wide beside the square gives pieces under the minimum
    // length on every scanline, which go.
    const Segments withSliver = CreateBoxParallelInfill({Rect(0, 0, 1, 1), Rect(2, 0, 2.005, 1)}, Params(0.1));
    EXPECT_EQ(withSliver.size(), CreateBoxParallelInfill({Rect(0, 0, 1, 1)}, Params(0.1)).size());
    for (const Segment2d& seg : withSliver)
        EXPECT_LT(std::max(seg.start.GetX(), seg.end.GetX()), 1.5);
    BoxParallelInfillParams keepAll = Params(0.1);
    keepAll.m_minSegmentLength = 0.001;
    EXPECT_EQ(CreateBoxParallelInfill({Rect(0, 0, 1, 1), Rect(2, 0, 2.005, 1)}, keepAll).size(), 2 * withSliver.size());
}

TEST(BoxParallelInfillTest, AngleAndReferenceAlignment)
{
    BoxParallelInfillParams p = Params(0.25);
    const Segments turned = CreateBoxParallelLines({Rect(0, 0, 1, 1)}, p, 0, 90);
    ASSERT_FALSE(turned.empty());
    for (const Segment2d& s : turned)
        EXPECT_NEAR(s.start.GetX(), s.end.GetX(), 1e-9);

    // The reference below the box: the first line is the lowest admissible
    // position a whole number of spacings from it.
    p.m_alignment = 3;
    p.m_referencePoint = cadcam::TPoint2d<double>(0, -1.0);
    const auto box = cadcam::G2dBoundingBox<double>::FromPoints({0, 0}, {1, 1});
    EXPECT_NEAR(FirstLinePosition(box, p), 0.25, 1e-12);
    p.m_referencePoint = cadcam::TPoint2d<double>(0, -0.9);
    EXPECT_NEAR(FirstLinePosition(box, p), 0.35, 1e-12);
}

TEST(PolylineSectionTest, ShorterWayTiesAndTolerance)
{
    const Polyline square = Rect(0, 0, 10, 10);
    PolylineSection section(square);
    Polyline path;
    bool clockwise = true;
    double length = 0;
    // Opposite mid-sides: a tie goes counter-clockwise.
    ASSERT_TRUE(section.Connect({5, 0}, {5, 10}, path, clockwise, length));
    EXPECT_FALSE(clockwise);
    EXPECT_NEAR(length, 20, 1e-12);
    EXPECT_EQ(path.GetPointCount(), 4u);
    EXPECT_EQ(path[1], cadcam::TPoint2d<double>(10, 0));
    // Moved by 1, the shorter way wins.
    ASSERT_TRUE(section.Connect({4, 0}, {5, 10}, path, clockwise, length));
    EXPECT_TRUE(clockwise);
    EXPECT_NEAR(length, 19, 1e-12);

    // Same segment, reverse order: still runs from the first point.
    ASSERT_TRUE(section.Connect({7, 0}, {3, 0}, path, clockwise, length));
    ASSERT_EQ(path.GetPointCount(), 2u);
    EXPECT_EQ(path.GetStartPoint(), cadcam::TPoint2d<double>(7, 0));

    EXPECT_TRUE(section.Connect({5, 0.0009}, {5, 10}, path, length));
    const Polyline untouched = path;
    EXPECT_FALSE(section.Connect({5, 0.0011}, {5, 10}, path, length));
    EXPECT_EQ(path.GetPoints(), untouched.GetPoints());
}

TEST(PolylineSectionTest, SeamOnceAndOrientationIndependent)
{
    // (0, 0) is the seam of both storage orders.
    const Polyline ccw = Rect(0, 0, 10, 10);
    const Polyline cw = Rect(0, 0, 10, 10, true);
    for (const Polyline* contour : {&ccw, &cw}) {
        PolylineSection section(*contour);
        Polyline path;
        bool clockwise = false;
        double length = 0;
        ASSERT_TRUE(section.Connect({2, 0}, {0, 2}, path, clockwise, length));
        EXPECT_TRUE(clockwise);
        EXPECT_NEAR(length, 4, 1e-12);
        ASSERT_EQ(path.GetPointCount(), 3u);
        EXPECT_EQ(path[1], cadcam::TPoint2d<double>(0, 0));
        // A vertex query is not repeated.
        ASSERT_TRUE(section.Connect({10, 0}, {10, 5}, path, clockwise, length));
        EXPECT_EQ(path.GetPointCount(), 2u);
    }
}

TEST(PolylineSectionTest, FindPicksTheWayWhoseBuiltPathIsShorter)
{
    // A regular 96-gon (long enough for the segment grid), points at
    // vertices, on mid-edges and opposite each other, where both ways are
    // equal or nearly so: the way and length Find gives without building
    // both paths are those of comparing both built paths.
    Polyline contour;
    const int n = 96;
    const auto corner = [&](double k) {
        const double a = 2 * std::numbers::pi * k / n;
        return cadcam::TPoint2d<double>(5 * std::cos(a), 5 * std::sin(a));
    };
    for (int k = 0; k < n; ++k)
        contour.AddPoint(corner(k));
    contour.AddPoint(contour.GetStartPoint());
    PolylineSection section(contour), reference(contour);
    const auto along = [&](double k) {
        const int i = int(std::floor(k)) % n;
        const double t = k - std::floor(k);
        return corner(i) * (1 - t) + corner(i + 1) * t;
    };
    int ties = 0;
    for (double from : {0.0, 0.5, 3.25, 47.0, 95.5})
        for (double step : {1.0, 0.5, 48.0, 47.5, 48.5, 30.0, 66.0}) {
            const auto a = along(from), b = along(from + step);
            PolylineSection::LocationPair located;
            ASSERT_TRUE(reference.Locate(a, true, located.first));
            ASSERT_TRUE(reference.Locate(b, true, located.second));
            Polyline cw, ccw;
            reference.Extract(located, true, cw);
            PolylineSection::LocationPair again;
            ASSERT_TRUE(reference.Locate(a, false, again.first));
            ASSERT_TRUE(reference.Locate(b, false, again.second));
            reference.Extract(again, false, ccw);
            const bool clockwise = ccw.GetLength() > cw.GetLength();
            ties += ccw.GetLength() == cw.GetLength();

            PolylineSection::Way way;
            double length = 0;
            ASSERT_TRUE(section.Find(a, b, std::numeric_limits<double>::infinity(), way, length));
            EXPECT_EQ(way.clockwise, clockwise) << from << " " << step;
            EXPECT_EQ(length, (clockwise ? cw : ccw).GetLength()) << from << " " << step;
            std::vector<cadcam::TPoint2d<double>> points;
            section.Points(way, points);
            EXPECT_EQ(points, (clockwise ? cw : ccw).GetPoints());
            // Not below the bound: measured only where the ways tie.
            const double bound = length * (1 - 1e-6);
            ASSERT_TRUE(section.Find(a, b, bound, way, length));
            EXPECT_FALSE(length < bound);
        }
    EXPECT_GT(ties, 0);
}

TEST(PolylineSectionTest, AVertexIsFoundOnTheSegmentScannedFirst)
{
    // (10, 0) ends the bottom side and starts the right one: the scan from
    // the last success decides which.
    const Polyline square = Rect(0, 0, 10, 10);
    PolylineSection section(square);
    additive::SectionLocation at, vertex;
    ASSERT_TRUE(section.Locate({5, 0}, true, at));
    ASSERT_TRUE(section.Locate({10, 0}, true, vertex));
    EXPECT_EQ(vertex.segment, at.segment);
    EXPECT_EQ(vertex.parameter, 1);
    ASSERT_TRUE(section.Locate({10, 5}, true, at));
    ASSERT_TRUE(section.Locate({10, 0}, true, vertex));
    EXPECT_EQ(vertex.segment, at.segment);
    EXPECT_EQ(vertex.parameter, 0);
}

TEST(ContourConnectionsTest, ZigZagAlongTheRectangle)
{
    const Polylines region{Rect(0, 0, 10, 4)};
    ParallelInfillContourParallelConnections connections;
    // Given right-to-left and out of order: flipped and sorted first.
    Segments segments{{{10, 3}, {0, 3}}, {{0, 1}, {10, 1}}, {{10, 2}, {0, 2}}};
    Polylines out;
    connections.Connect(region, segments, {0, 0}, out);
    ASSERT_EQ(out.size(), 1u);
    const std::vector<cadcam::TPoint2d<double>> expected{{0, 1}, {10, 1}, {10, 2}, {0, 2}, {0, 3}, {10, 3}};
    EXPECT_EQ(out[0].GetPoints(), expected);
    EXPECT_EQ(segments[0].start, cadcam::TPoint2d<double>(0, 1));
    EXPECT_EQ(segments[2].start, cadcam::TPoint2d<double>(0, 3));

    segments.clear();
    connections.Connect(region, segments, {0, 0}, out);
    EXPECT_TRUE(out.empty());
}

TEST(ContourConnectionsTest, EqualHeightsAndNextChainNearest)
{
    // The inner ends lie off the contour, so nothing joins the two pieces.
    const Polylines region{Rect(0, 0, 4, 3)};
    Segments segments{{{3, 1}, {4, 1}}, {{0, 1 + 1e-13}, {1, 1 + 1e-13}}};
    ParallelInfillContourParallelConnections connections;
    Polylines out;
    connections.Connect(region, segments, {4, 3}, out);
    // Equal y within 1e-12: ordered by x.
    EXPECT_EQ(segments[0].start.GetX(), 0);
    ASSERT_EQ(out.size(), 2u);
    // The first chain starts nearest (4, 3), the second nearest its end.
    EXPECT_EQ(out[0].GetStartPoint(), cadcam::TPoint2d<double>(4, 1));
    EXPECT_EQ(out[0].GetEndPoint(), cadcam::TPoint2d<double>(3, 1));
    EXPECT_EQ(out[1].GetStartPoint(), cadcam::TPoint2d<double>(1, 1 + 1e-13));
}

TEST(ContourConnectionsTest, EqualWaysTakeTheFirstAndLaidPointsBlock)
{
    const Polylines region{Rect(0, 0, 10, 4)};
    Segments segments{{{0, 2}, {10, 2}}, {{0, 1}, {10, 1}}, {{0, 3}, {10, 3}}};
    ParallelInfillContourParallelConnections connections;
    Polylines out;
    connections.Connect(region, segments, {0, 2}, out);
    // From (10, 2) the lines at 1 and 3 are equally near: the lower comes
    // first. From (0, 1) every way to the line at 3 passes a laid point.
    ASSERT_EQ(out.size(), 2u);
    const std::vector<cadcam::TPoint2d<double>> first{{0, 2}, {10, 2}, {10, 1}, {0, 1}};
    EXPECT_EQ(out[0].GetPoints(), first);
    const std::vector<cadcam::TPoint2d<double>> second{{0, 3}, {10, 3}};
    EXPECT_EQ(out[1].GetPoints(), second);
}
} // namespace box_parallel_infill_test
