/*
 * Checks 2D polyline code against small figures whose answers are known: finding intersections,
 * thinning, turning contours into polylines and simplifying them. The intersection tests send the
 * same input through a pairwise and a sweep algorithm and demand equal answers, first on hand-made
 * cases, then on random sets and on long polylines. The contour tests build chains of lines with
 * ContourOf, polygonize them and compare the resulting points. No test shares state with another,
 * so they can run in any order.
 */
#include "cadcam/ContourPolygonizing.h"
#include "cadcam/G2dGeometryPolygonizer.h"
#include "cadcam/PolyLineIntersection.h"
#include "cadcam/PolyLineThinning.h"

#include "CamTestSupport.h"
#include "CurveFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace contour_check_test {
using P2 = cadcam::TPoint2d<double>;
using Line = cadcam::G2dLine<double>;
using PolyLine = cadcam::G2dPolyLine<double>;
using PolyLines = std::vector<PolyLine>;
using Contour = cadcam::G2dContour<double>;

namespace {

// A closed figure eight x = sin t, y = sin 2t / 2 whose vertices avoid the
// crossing at the origin.
PolyLine FigureEight(int segments)
{
    PolyLine polyline;
    for (int k = 0; k < segments; ++k) {
        // The quarter step keeps t away from 0 and pi, where the curve passes through the origin.
        // With 10 segments the nearest samples are at 333 and 9 degrees, and at 153 and 189, so
        // the crossing falls inside two edges and not on a vertex.
        const double t = 2 * M_PI * (k + 0.25) / segments;
        polyline.AddPoint(P2(std::sin(t), std::sin(2 * t) / 2));
    }
    polyline.Close();
    return polyline;
}

// Corners run counter-clockwise from (radius, 0). The outline is convex, so it serves as the
// closed figure without intersections.
PolyLine RegularPolygon(int corners, double radius = 1)
{
    PolyLine polyline;
    for (int k = 0; k < corners; ++k) {
        const double t = 2 * M_PI * k / corners;
        polyline.AddPoint(P2(radius * std::cos(t), radius * std::sin(t)));
    }
    polyline.Close();
    return polyline;
}

// Joins consecutive points by lines, so n points give n - 1 lines, and the contour is closed only
// if the caller repeats the first point at the end. A point given twice makes a line of zero
// length, which some tests need.
std::shared_ptr<Contour> ContourOf(std::initializer_list<P2> points)
{
    auto contour = std::make_shared<Contour>();
    const std::vector<P2> p(points);
    // Comparing i + 1 with the size, instead of i with size - 1, keeps the unsigned arithmetic
    // from wrapping round on an empty list.
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        contour->Add(std::make_shared<Line>(p[i], p[i + 1]));
    return contour;
}

} // namespace

// The cases fix what counts as an intersection. Neighbouring segments of one polyline may share
// their joint, also where a closed one returns to its start, but running back over the previous
// segment counts. One square lying inside another does not.
TEST(PolyLineIntersection, PairwiseAndSweepAgree)
{
    const struct
    {
        const char* name;
        PolyLines polylines;
        bool expected;
    } cases[] = {
        {"crossing", {MakePolyLine2d({P2(0, 0), P2(2, 2)}), MakePolyLine2d({P2(0, 2), P2(2, 0)})}, true},
        {"collinear apart", {MakePolyLine2d({P2(0, 0), P2(1, 0)}), MakePolyLine2d({P2(2, 0), P2(3, 0)})}, false},
        {"open corner", {MakePolyLine2d({P2(0, 0), P2(1, 0), P2(1, 1)})}, false},
        {"fold", {MakePolyLine2d({P2(0, 0), P2(2, 0), P2(1, 0)})}, true},
        {"closed triangle", {MakePolyLine2d({P2(0, 0), P2(1, 0), P2(0, 1), P2(0, 0)})}, false},
        {"figure eight of 10", {FigureEight(10)}, true},
        {"figure eight of 60", {FigureEight(60)}, true},
        {"convex 60-gon", {RegularPolygon(60)}, false},
        {"three meet at a point",
         {MakePolyLine2d({P2(0, 0), P2(1, 1)}), MakePolyLine2d({P2(2, 0), P2(1, 1)}),
          MakePolyLine2d({P2(1, 2), P2(1, 1)})},
         true},
        // Two polylines that only share an end point still meet.
        {"chained end to start",
         {MakePolyLine2d({P2(0, 0), P2(1, 0.5)}), MakePolyLine2d({P2(1, 0.5), P2(2, 0)})},
         true},
        {"nested squares",
         {MakePolyLine2d({P2(0, 0), P2(4, 0), P2(4, 4), P2(0, 4), P2(0, 0)}),
          MakePolyLine2d({P2(1, 1), P2(3, 1), P2(3, 3), P2(1, 3), P2(1, 1)})},
         false},
    };
    // Each case goes to both algorithms directly and to HasIntersections, which chooses for
    // itself. That is why the figure eight comes in a short and a long version.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cadcam::HasIntersectionsPairwise(c.polylines), c.expected);
        EXPECT_EQ(cadcam::HasIntersectionsBySweep(c.polylines), c.expected);
        EXPECT_EQ(cadcam::HasIntersections(c.polylines), c.expected);
    }
    EXPECT_TRUE(cadcam::HasSelfIntersections(FigureEight(60)));
    EXPECT_FALSE(cadcam::HasSelfIntersections(MakePolyLine2d({P2(0, 0), P2(1, 0)})));
}

TEST(PolyLineIntersection, PairwiseAndSweepAgreeOnRandomSets)
{
    // The fixed seed makes runs repeatable with one standard library, but the distributions may
    // give other numbers with another. The counts at the end are therefore tested against loose
    // bounds, not exact values.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> where(0, 160), step(-8, 8);
    int intersecting = 0, clean = 0;
    for (int set = 0; set < 300; ++set) {
        PolyLines polylines;
        // 56 segments: HasIntersections itself takes the sweep.
        for (int i = 0; i < 28; ++i) {
            P2 p(where(random), where(random));
            PolyLine polyline;
            // Three points give two segments per polyline, hence 28 * 2 = 56. Steps of at most 8
            // per axis in a field 160 wide keep the segments short, so that some sets stay free of
            // intersections.
            for (int k = 0; k < 3; ++k) {
                polyline.AddPoint(p);
                p += P2(step(random), step(random));
            }
            polylines.push_back(polyline);
        }
        // The pairwise answer is the reference. The assertions stop at the first set that
        // disagrees and print its number, so it can be reproduced.
        const bool pairwise = cadcam::HasIntersectionsPairwise(polylines);
        ASSERT_EQ(cadcam::HasIntersectionsBySweep(polylines), pairwise) << "set " << set;
        ASSERT_EQ(cadcam::HasIntersections(polylines), pairwise) << "set " << set;
        ++(pairwise ? intersecting : clean);
    }
    // Both answers occur, so the agreement means something.
    EXPECT_GT(intersecting, 30) << clean;
    EXPECT_GT(clean, 30) << intersecting;
}

// Long polylines whose points come in many ordered runs both ways, with
// vertical segments, shared points and near misses, so that the sweep's
// queue merges runs and its status keeps many segments at once.
TEST(PolyLineIntersection, SweepAgreesWithPairsOnLongPolylines)
{
    // The turn is part of t, which also drives the wobble, so it slides the vertices along the
    // same curve and does not rotate the lobes. Rings with equal wobble thus keep their radial
    // distance, here about 1, while their vertices lie at different angles.
    const auto star = [](int n, double radius, double wobble, double turn) {
        PolyLine polyline;
        for (int k = 0; k < n; ++k) {
            const double t = 2 * M_PI * k / n + turn, r = radius + wobble * std::sin(7 * t);
            polyline.AddPoint(P2(r * std::cos(t), r * std::sin(t)));
        }
        polyline.Close();
        return polyline;
    };
    // Teeth of width 1 between heights y and y + 1: up a vertical flank,
    // down a slope.
    const auto saw = [](int teeth, double y) {
        PolyLine polyline;
        for (int i = 0; i < teeth; ++i) {
            polyline.AddPoint(P2(i, y));
            polyline.AddPoint(P2(i, y + 1));
        }
        polyline.AddPoint(P2(teeth, y));
        return polyline;
    };
    PolyLines nested;
    for (int ring = 0; ring < 12; ++ring)
        nested.push_back(star(90, 3 + ring, 0.4, 0.01 * ring));
    // The spoke starts inside the smallest ring, so it also cuts the eleven inner rings before it
    // ends on a vertex of the last one.
    PolyLines touching = nested;
    // A spoke from the centre to a point of the outermost ring.
    touching.push_back(MakePolyLine2d({P2(0, 0), nested.back()[30]}));
    PolyLines crossing = nested;
    // Ring 5 has radius 8, so a wobble of 1.5 takes its peaks to about 9.5, while ring 6 reaches
    // only 9 + 0.4 = 9.4 at the same angles. The overlap is slight, but enough to cross.
    crossing[5] = star(90, 3 + 5, 1.5, 0.05);
    const struct
    {
        const char* name;
        PolyLines polylines;
        bool expected;
    } cases[] = {
        {"nested stars", nested, false},
        {"spoke to a ring's point", touching, true},
        {"wobbling ring crosses its neighbours", crossing, true},
        {"saw rows apart", {saw(40, 0), saw(40, 1.5)}, false},
        {"saw rows meeting at tooth tips", {saw(40, 0), saw(40, 1)}, true},
        {"saw row running back down its last slope", {[&] {
             PolyLine p = saw(30, 0);
             p.AddPoint(P2(29.5, 0.5));
             return p;
         }()},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cadcam::HasIntersectionsPairwise(c.polylines), c.expected);
        EXPECT_EQ(cadcam::HasIntersectionsBySweep(c.polylines), c.expected);
    }
}

TEST(PolyLineIntersection, RefusesSegmentsOfTooDifferentLengthsAndFindsFolds)
{
    // The two segments measure 1e-10 and 1000, a ratio of 1e13, which HasIntersections must refuse
    // with an exception instead of giving an answer.
    const PolyLines mixed{MakePolyLine2d({P2(0, 0), P2(1e-10, 0), P2(1e-10, 1000)})};
    EXPECT_EQ(MessageOf([&] { cadcam::HasIntersections(mixed); }),
              "There are too big and too small geometries together.");
    EXPECT_TRUE(cadcam::HasIntersectionsOrFolds({MakePolyLine2d({P2(0, 0), P2(1, 0), P2(0, 0)})}));
    EXPECT_FALSE(cadcam::HasIntersectionsOrFolds({RegularPolygon(5)}));
}

// A point closer than d to the last kept one is dropped: with d = 0.5, 0.1 goes because of 0 and
// 1.05 because of 1. The end point must survive, so 1.2 displaces 1, and a polyline of two points
// stays whole even when shorter than d.
TEST(PolyLineThinning, KeepsEndsAndDropsCollapsedClosedPolylines)
{
    const struct
    {
        const char* name;
        PolyLine input;
        double d;
        PolyLine expected;
    } cases[] = {
        {"clusters", MakePolyLine2d({P2(0, 0), P2(0.1, 0), P2(1, 0), P2(1.05, 0), P2(2, 0)}), 0.5,
         MakePolyLine2d({P2(0, 0), P2(1, 0), P2(2, 0)})},
        {"end replaces near point", MakePolyLine2d({P2(0, 0), P2(1, 0), P2(1.2, 0)}), 0.5,
         MakePolyLine2d({P2(0, 0), P2(1.2, 0)})},
        {"two points", MakePolyLine2d({P2(0, 0), P2(0.1, 0)}), 0.5, MakePolyLine2d({P2(0, 0), P2(0.1, 0)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy shows that ThinPolyLine leaves its argument alone, unlike ThinPolyLineInPlace
        // below.
        const PolyLine input = c.input;
        EXPECT_EQ(cadcam::ThinPolyLine(c.input, c.d).GetPoints(), c.expected.GetPoints());
        EXPECT_EQ(c.input.GetPoints(), input.GetPoints());
    }

    // Ends within d: treated as closed, thinned and closed again.
    PolyLine nearlyClosed = MakePolyLine2d({P2(0, 0), P2(1, 0), P2(1, 1), P2(0, 0.01)});
    // The last point is 0.01 from the start, under the 0.05 limit, so it gives way to an exact
    // copy of the start.
    cadcam::ThinPolyLineInPlace(nearlyClosed, 0.05);
    EXPECT_EQ(nearlyClosed.GetPoints(), (std::vector<P2>{P2(0, 0), P2(1, 0), P2(1, 1), P2(0, 0)}));

    // All points of the small closed triangle lie within 0.5 of its start, so it collapses and
    // leaves the list. The open polyline then moves to index 0.
    PolyLines list{MakePolyLine2d({P2(0, 0), P2(0.01, 0), P2(0, 0.01), P2(0, 0)}),
                   MakePolyLine2d({P2(5, 0), P2(6, 0)})};
    cadcam::ThinPolyLines(list, 0.5);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].GetStartPoint(), P2(5, 0));
}

TEST(Polygonizer, ChainsElementsAndClosesClosedContours)
{
    PolyLine target;
    cadcam::Polygonize(*ContourOf({P2(0, 0), P2(1, 0), P2(1, 1)}), target, 0.1);
    EXPECT_EQ(target.GetPoints(), (std::vector<P2>{P2(0, 0), P2(1, 0), P2(1, 1)}));
    // The target still holds the three points of the previous call. A count of 4, three corners
    // and the repeated start, shows that Polygonize replaces old content.
    cadcam::Polygonize(*ContourOf({P2(0, 0), P2(1, 0), P2(1, 1), P2(0, 0)}), target, 0.1);
    EXPECT_EQ(target.GetPointCount(), 4u);
    EXPECT_TRUE(target.IsClosed());

    cadcam::Polygonize(*ContourOf({P2(2, 3), P2(2, 3)}), target, 0.1);
    EXPECT_EQ(target.GetPoints(), (std::vector<P2>{P2(2, 3)}));

    // Only the joint is merged; a repeated point inside the polyline stays.
    PolyLine repeated;
    repeated.AppendPoint(P2(1, 0));
    repeated.AppendPoint(P2(2, 0));
    repeated.AppendPoint(P2(2, 0));
    PolyLine chain = MakePolyLine2d({P2(0, 0), P2(1, 0)});
    // The polygonizer writes into chain, which already ends at (1, 0), where the visited polyline
    // begins. That point is stored once, giving 2 + 3 - 1 = 4 points.
    cadcam::G2dGeometryPolygonizer<double> polygonizer(chain, 0.1);
    repeated.Accept(polygonizer);
    EXPECT_EQ(chain.GetPoints(), (std::vector<P2>{P2(0, 0), P2(1, 0), P2(2, 0), P2(2, 0)}));
}

TEST(Polygonizer, SimplifyMovesASeamOffAStraightRun)
{
    // The seam (1, 0) is halfway along the bottom edge. It is no real corner, so the result starts
    // and ends at (2, 0) instead.
    const PolyLine seamMidEdge =
        MakePolyLine2d({P2(1, 0), P2(2, 0), P2(2, 2), P2(0, 2), P2(0, 0), P2(1, 0)});
    EXPECT_EQ(cadcam::SimplifyPolyLine(seamMidEdge, 1e-6).GetPoints(),
              (std::vector<P2>{P2(2, 0), P2(2, 2), P2(0, 2), P2(0, 0), P2(2, 0)}));
    // This seam lies on the same straight edge but a quarter of the way along, and the expected
    // result keeps it.
    const PolyLine seamOffMiddle =
        MakePolyLine2d({P2(0.5, 0), P2(2, 0), P2(2, 2), P2(0, 2), P2(0, 0), P2(0.5, 0)});
    EXPECT_EQ(cadcam::SimplifyPolyLine(seamOffMiddle, 1e-6).GetPoints(), seamOffMiddle.GetPoints());
    // Douglas-Peucker drops the point close to the chord.
    EXPECT_EQ(cadcam::SimplifyPolyLine(MakePolyLine2d({P2(0, 0), P2(1, 0.01), P2(2, 0), P2(2, 1)}), 0.1)
                  .GetPoints(),
              (std::vector<P2>{P2(0, 0), P2(2, 0), P2(2, 1)}));
}

TEST(ContourPolygonizing, CleanSetsPassAndCrossingSetsThrow)
{
    const auto square = ContourOf({P2(0, 0), P2(1, 0), P2(1, 1), P2(0, 1), P2(0, 0)});
    // The second contour is a single line of zero length. It yields no polyline and no error, so
    // only the square comes back, as four corners and the repeated start.
    const PolyLines result = cadcam::PolygonizeWithoutSelfIntersection({square, ContourOf({P2(5, 5), P2(5, 5)})},
                                                                       0.01, true);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].GetPointCount(), 5u);
    EXPECT_TRUE(result[0].IsClosed());

    const auto crossing = ContourOf({P2(0.5, -1), P2(0.5, 2)});
    EXPECT_EQ(MessageOf([&] { cadcam::PolygonizeWithoutSelfIntersection({square, crossing}, 0.01, false); }),
              "Unable to produce non-self-intersecting polyline");
}

TEST(ContourPolygonizing, SimplifyByChord)
{
    // The second point is 0.0001 off the chord from (0, 0) to (2, 0), so a tolerance of 0.001
    // drops it and one of 0.00001 keeps it.
    const PolyLine bump = MakePolyLine2d({P2(0, 0), P2(1, 0.0001), P2(2, 0), P2(2, 1)});
    EXPECT_EQ(cadcam::SimplifyByChord(bump, 0.001, false).GetPoints(),
              (std::vector<P2>{P2(0, 0), P2(2, 0), P2(2, 1)}));
    EXPECT_EQ(cadcam::SimplifyByChord(bump, 0.00001, false).GetPoints(), bump.GetPoints());

    const PolyLine seamMidEdge =
        MakePolyLine2d({P2(1, 0), P2(2, 0), P2(2, 2), P2(0, 2), P2(0, 0), P2(1, 0)});
    EXPECT_EQ(cadcam::SimplifyByChord(seamMidEdge, 0.001, false).GetPoints(),
              (std::vector<P2>{P2(2, 0), P2(2, 2), P2(0, 2), P2(0, 0), P2(2, 0)}));
    // With the last argument true the seam stays at (1, 0), although it lies on a straight run;
    // with false, as above, it moves to (2, 0).
    EXPECT_EQ(cadcam::SimplifyByChord(seamMidEdge, 0.001, true).GetPoints(), seamMidEdge.GetPoints());

    // Three points within 1e-12 of each other.
    PolyLine tiny;
    for (const P2& p : {P2(0, 0), P2(0.5e-12, 0), P2(2e-12, 0)})
        tiny.AppendPoint(p);
    EXPECT_EQ(cadcam::SimplifyByChord(tiny, 0.001, false).GetPoints(),
              (std::vector<P2>{P2(0, 0), P2(2e-12, 0)}));
    // An open polyline this small loses its middle point, but a closed one comes back unchanged,
    // although its whole extent is far below the tolerance.
    PolyLine tinyClosed;
    for (const P2& p : {P2(0, 0), P2(0.5e-12, 0), P2(0, 0.5e-12), P2(0, 0)})
        tinyClosed.AppendPoint(p);
    EXPECT_EQ(cadcam::SimplifyByChord(tinyClosed, 0.001, false).GetPoints(), tinyClosed.GetPoints());
}
} // namespace contour_check_test
