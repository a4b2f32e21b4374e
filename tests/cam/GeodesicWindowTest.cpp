/*
 * Checks the window arithmetic of the Geodesic solver against hand-computed numbers. The tests
 * build windows from a kind, an interval on an edge, a distance at either end and an optional
 * sigma, then pass them to solver methods. Kind 0 acts as a point source and kind 1 as a plane
 * wave. The equal-distance tests build on the distance tests: a search brackets a sign change of
 * the distance difference, then refines it. The queue test relies on the stored minimum distance.
 */
#include "CamTestSupport.h"
#include "GeodesicFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace geodesicfixtures;

using GeodesicWindowTest = GeodesicEdgeTest;

TEST_F(GeodesicWindowTest, PointSourcePositionAndDistance)
{
    // The end distances fix the source: x = (4 - 4 + 4) / (2 * 2) = 1 and y = sqrt(4 - 1). The
    // last argument of Make puts it at negative y instead.
    const Window upper = Make(0, 0, 2, 2, 2);
    const Window lower = Make(0, 0, 2, 2, 2, 0, true);
    EXPECT_NEAR(1, g.PseudoSourcePosition(upper).x, 1e-15);
    EXPECT_NEAR(std::sqrt(3.0), g.PseudoSourcePosition(upper).y, 1e-15);
    EXPECT_NEAR(1, g.PseudoSourcePosition(lower).x, 1e-15);
    EXPECT_NEAR(-std::sqrt(3.0), g.PseudoSourcePosition(lower).y, 1e-15);
    EXPECT_NEAR(2, g.WindowDistance(upper, 0), 1e-15);
    EXPECT_NEAR(5, g.DistanceAtParameter(Make(0, 0, 2, 2, 2, 3), 0), 1e-15);

    // Windows breaking the triangle inequality, or too short to place a
    // source, have their source far away.
    for (const Window& bad : {Make(0, 0, 1, 0, 1.1), Make(0, 1, 1 + 1e-8, 1, 1)}) {
        EXPECT_EQ(-1e20, g.PseudoSourcePosition(bad).x);
        EXPECT_EQ(-1e20, g.PseudoSourcePosition(bad).y);
        EXPECT_NEAR(std::sqrt(2.0) * 1e20, g.WindowDistance(bad, 0), 1e6);
    }
}

TEST_F(GeodesicWindowTest, PlaneWaveNormalAndDistance)
{
    const Window level = Make(1, 0, 1, 1, 1);
    EXPECT_EQ(0, g.local_plane_normal(level).x);
    EXPECT_EQ(-1, g.local_plane_normal(level).y);
    EXPECT_EQ(1, g.local_plane_normal(Make(1, 0, 1, 1, 1, 0, true)).y);

    const Window rising = Make(1, 0, 1, 0, 1);
    EXPECT_NEAR(1, g.local_plane_normal(rising).x, 1e-15);
    EXPECT_NEAR(0, g.local_plane_normal(rising).y, 1e-15);
    EXPECT_NEAR(0.5, g.WindowDistance(rising, 0.5), 1e-15);
    // The line through the end distances would give -0.5 here, but a distance can't be negative,
    // so the result stops at 0.
    EXPECT_EQ(0, g.WindowDistance(rising, -0.5));

    // A slanted front: the normal's x is the slope of the distance.
    const Window slanted = Make(1, 1, 3, 1, 2);
    // The slope is (2 - 1) / (3 - 1) = 0.5, and unit length then gives y. Past the interval the
    // line goes on: 1 + 0.5 * (4 - 1) = 2.5.
    EXPECT_NEAR(0.5, g.local_plane_normal(slanted).x, 1e-15);
    EXPECT_NEAR(-std::sqrt(0.75), g.local_plane_normal(slanted).y, 1e-15);
    EXPECT_NEAR(-0.5, g.local_plane_normal(Make(1, 1, 3, 2, 1)).x, 1e-15);
    EXPECT_NEAR(2.5, g.WindowDistance(slanted, 4), 1e-15);
}

TEST_F(GeodesicWindowTest, OtherKindsEvaluateButOnlyVertexWindowsAreValid)
{
    const Window linear = Make(3, 1, 3, 1, 2);
    EXPECT_NEAR(1.5, g.WindowDistance(linear, 2), 1e-15);
    EXPECT_FALSE(g.IsValidWindow(linear));
    // Kind 2 passes although its interval has length 0, and its distance comes back as the huge
    // 1e308, not as its sigma of 4.
    const Window vertex = Make(2, 0, 0, 0, 0, 4);
    EXPECT_TRUE(g.IsValidWindow(vertex));
    EXPECT_EQ(1e308, g.WindowDistance(vertex, 0));
    EXPECT_FALSE(g.IsValidWindow(Make(7, 0, 1, 1, 1)));
}

TEST_F(GeodesicWindowTest, ValidityTable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The end distances may differ by the interval length plus some slack. In the short rows the
    // slack is a ratio: 5.004e-6 / 5e-6 = 1.0008 passes and 1.0012 fails. At length 1 it is far
    // tighter, since a difference of 1.00000002 already fails. The sum counts too: 0.5 + 1.4 = 1.9
    // can't span a length of 2.
    struct Case
    {
        const char* name;
        int kind;
        double b0, b1, d0, d1;
        bool valid;
    } cases[] = {
        {"short window, ratio below 1.001", 0, 1, 1 + 5e-6, 1, 1 + 5.004e-6, true},
        {"short window, ratio above 1.001", 0, 1, 1 + 5e-6, 1, 1 + 5.006e-6, false},
        {"long window, difference above length", 0, 0, 1, 1, 2.00000002, false},
        {"long window, difference at length", 0, 0, 1, 1, 2, true},
        {"length at 1e-8", 0, 1, 1 + 1e-8, 1, 1, false},
        {"distances too small for the length", 0, 0, 2, 0.5, 1.4, false},
        {"negative start", 0, -0.5, 1, 1, 1, false},
        {"negative distance", 0, 0, 1, -0.1, 0.5, false},
        {"not a number", 0, 0, 1, nan, 1, false},
        {"infinite end", 0, 0, inf, 1, 1, false},
        {"plane wave", 1, 0, 1, 0, 1, true},
        {"plane wave, difference above length", 1, 0, 1, 0, 1.00000002, false},
        {"plane wave, reversed interval", 1, 1, 0, 1, 1, false},
        {"plane wave, not a number", 1, 0, 1, 0, nan, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.valid, g.IsValidWindow(Make(c.kind, c.b0, c.b1, c.d0, c.d1)));
    }
}

TEST_F(GeodesicWindowTest, MinDistanceIsSigmaPlusNearerEnd)
{
    Window w = Make(0, 0, 2, 2, 1, 3);
    EXPECT_EQ(4, w.minDistance);
    // Writing an end distance leaves the stored minimum at 4 until UpdateMinDistance runs, which
    // gives 3 + 0.5.
    w.d1 = 0.5;
    w.UpdateMinDistance();
    EXPECT_EQ(3.5, w.minDistance);
    // Over the interval a foot inside it counts too.
    EXPECT_NEAR(std::sqrt(3.0), g.WindowMinDistance(Make(0, 0, 2, 2, 2)), 1e-15);
    EXPECT_EQ(2, g.WindowMinDistance(Make(1, 0, 2, 2, 2)));
}

TEST_F(GeodesicWindowTest, UnfoldFaceAndReverse)
{
    for (auto h : {h0, h1}) {
        SCOPED_TRACE(h.idx());
        // The edge runs along the x axis from 0 to 3 with the apex level with its middle, so both
        // sides are sqrt(1.5 * 1.5 + 2 * 2) = 2.5. The first halfedge has its apex below the axis.
        const auto f = g.UnfoldFace(h);
        EXPECT_EQ(3, f.x1);
        EXPECT_NEAR(1.5, f.x2, 1e-15);
        EXPECT_NEAR(g.IsFirstHalfedge(h) ? -2 : 2, f.y2, 1e-15);
        EXPECT_NEAR(2.5, f.e1, 1e-15);
        EXPECT_NEAR(2.5, f.e2, 1e-15);
    }

    // A flat face lies on its edge instead of giving no number.
    Mesh flat = MakeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}});
    Geodesic onFlat(&flat, 1.0, false, zero, zero);
    for (auto h : flat.halfedges()) {
        if (flat.is_boundary(h))
            continue;
        const auto f = onFlat.UnfoldFace(h);
        EXPECT_TRUE(std::isfinite(f.y2));
        EXPECT_EQ(0, f.y2);
    }

    // Positions are then measured from the other end of the edge of length 3: 0.5 to 1 becomes 2
    // to 2.5, and the end distances trade places.
    Window w = Make(0, 0.5, 1, 1, 2);
    g.ReverseWindow(w);
    EXPECT_EQ(2, w.b0);
    EXPECT_EQ(2.5, w.b1);
    EXPECT_EQ(2, w.d0);
    EXPECT_EQ(1, w.d1);
    EXPECT_EQ(h1, w.halfedge);
}

TEST_F(GeodesicWindowTest, EqualDistancePointTable)
{
    struct Case
    {
        const char* name;
        Window w0, w1;
    } cases[] = {
        {"two point sources", FromSource(0, 2, 0.5, 1), FromSource(1, 3, 2.5, 1)},
        {"point sources with different sigma", FromSource(0, 3, 0, 1), FromSource(0, 3, 3, 1, 0.5)},
        {"point source and plane wave", FromSource(0, 3, 0, 1), Make(1, 0, 3, 3, 0)},
        {"plane wave and point source", Make(1, 0, 3, 3, 0), FromSource(0, 3, 0, 1)},
        {"two slanted plane waves", Make(1, 0, 3, 0, 1.5), Make(1, 0, 3, 2, 0.5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double x = g.find_equal_distance(c.w0, c.w1);
        EXPECT_GE(x, std::max(c.w0.b0, c.w1.b0));
        EXPECT_LE(x, std::min(c.w0.b1, c.w1.b1));
        // For the point source and the plane wave, sqrt(x * x + 1) = 3 - x gives x = 4 / 3, where
        // both distances are 5 / 3.
        EXPECT_NEAR(0, g.DistanceDifference(c.w0, c.w1, x), 1e-7);
    }
    EXPECT_NEAR(1.5, g.find_equal_distance(cases[0].w0, cases[0].w1), 1e-12);
}

TEST_F(GeodesicWindowTest, EqualDistanceSpecialCases)
{
    // One pseudo-source and sigma: every point or none, so none.
    EXPECT_EQ(-1, g.find_equal_distance(FromSource(0, 2, 1, 1), FromSource(1, 3, 1, 1)));
    // Windows of other kinds have no equal-distance point.
    EXPECT_EQ(-1, g.find_equal_distance(Make(2, 0, 0, 0, 0), FromSource(0, 2, 1, 1)));
    EXPECT_EQ(-1, g.find_equal_distance(Make(3, 0, 2, 1, 2), FromSource(0, 2, 1, 1)));
    // Parallel fronts at one distance meet in the middle of the overlap.
    EXPECT_EQ(1.5, g.find_equal_distance(Make(1, 0, 2, 1, 1), Make(1, 1, 3, 1, 1)));
}

TEST_F(GeodesicWindowTest, BracketWidensAndFallsBackToLines)
{
    // w1 is farther everywhere, so no bracket exists.
    const Window w0 = Make(0, 0, 1, 1, 2);
    const Window w1 = Make(0, 0, 1, 2, 1.5, 1);
    // The search starts from a parameter and the distance difference there. It leaves an output
    // alone when that side finds no sign change, so -1 marks a side not found.
    const db::EdgePoint2 start{0.5, g.DistanceDifference(w0, w1, 0.5)};
    db::EdgePoint2 lower{-1, -1};
    db::EdgePoint2 upper{-1, -1};
    g.BracketEqualDistance(w0, w1, start, lower, upper);
    EXPECT_EQ(-1, lower.x);
    EXPECT_EQ(-1, upper.x);

    // Two sources mirrored about x = 1 are equally far there: the search
    // steps out by 8.192e-5, four times farther each pass, and stops at the
    // first side that changes sign.
    const Window a = FromSource(0, 2, 0, 1);
    const Window b = FromSource(0, 2, 2, 1);
    const double root = 1;
    struct Case
    {
        double startX;
        bool fromBelow;
        double reach;
    };
    // The reach counts from the start, not from the previous step. From 1 - 1e-4, a step of
    // 8.192e-5 falls short of the root and 3.2768e-4 passes it. From 1 + 5e-4 a third pass is
    // needed: 4 * 3.2768e-4 = 1.31072e-3.
    for (const Case& c : {Case{root - 1e-4, true, 3.2768e-4}, Case{root + 5e-4, false, 1.31072e-3}}) {
        const db::EdgePoint2 from{c.startX, g.DistanceDifference(a, b, c.startX)};
        db::EdgePoint2 low{-1, -1};
        db::EdgePoint2 up{-1, -1};
        g.BracketEqualDistance(a, b, from, low, up);
        const db::EdgePoint2& found = c.fromBelow ? up : low;
        const db::EdgePoint2& untouched = c.fromBelow ? low : up;
        EXPECT_NEAR(c.startX + (c.fromBelow ? c.reach : -c.reach), found.x, 1e-15);
        EXPECT_EQ(-1, untouched.x);
    }

    // Lines 1 + x and 2 - 0.5 x meet at 2/3.
    EXPECT_NEAR(2.0 / 3, g.RefineEqualDistance(w0, w1, 0.5), 1e-15);
    EXPECT_NEAR(2.0 / 3, g.find_equal_distance(w0, w1), 1e-15);
}

TEST_F(GeodesicWindowTest, FalsePositionFindsTheRootOrReportsABadBracket)
{
    const Window w0 = FromSource(0, 3, 0, 1);
    const Window w1 = FromSource(0, 3, 3, 1, 0.5);
    const db::EdgePoint2 a{0, g.DistanceDifference(w0, w1, 0)};
    const db::EdgePoint2 b{3, g.DistanceDifference(w0, w1, 3)};
    const auto root = g.RegulaFalsiEqualDistance(w0, w1, a, b);
    EXPECT_NEAR(0, root.y, 2e-8);
    EXPECT_NEAR(0, g.DistanceDifference(w0, w1, root.x), 2e-8);

    // Heights 1 and 2 share a sign, so the line through them reaches zero at x = -1, outside the
    // bracket from 0 to 1.
    EXPECT_EQ("APPROXIMATION_ERROR_WRONG_CENTER_POINT_RATIO_CALCULATED",
              MessageOf([&] { g.RegulaFalsiEqualDistance(w0, w1, {0, 1}, {1, 2}); }));
}

TEST(GeodesicQuadratic, RootsTable)
{
    struct Case
    {
        double A, B, C;
        // Roots past this count are fillers and aren't compared. A double root counts once, as in
        // 1, 2, 1. With A = 0 the equation is linear, and a B of 1e-9 lies below the 1e-8 passed
        // in, so no root is reported instead of -1e9.
        int count;
        // The pair isn't sorted: 1, -3, 2 gives 1 then 2, but 1, 0, -4 gives 2 then -2.
        double r1, r2;
    } cases[] = {
        {1, -3, 2, 2, 1, 2},   {-1, 3, -2, 2, 1, 2}, {0, 2, -4, 1, 2, 0},
        {0, 1e-9, 1, 0, 0, 0}, {1, 0, -4, 2, 2, -2}, {1, 0, 4, 0, 0, 0},
        {1, 2, 1, 1, -1, 0},   {1, 1, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.A) + " " + std::to_string(c.B) + " " + std::to_string(c.C));
        double r1 = 0;
        double r2 = 0;
        ASSERT_EQ(c.count, Geodesic::SolveQuadratic(c.A, c.B, c.C, r1, r2, 1e-8));
        if (c.count > 0)
            EXPECT_NEAR(c.r1, r1, 1e-12);
        if (c.count > 1)
            EXPECT_NEAR(c.r2, r2, 1e-12);
    }
}

TEST_F(GeodesicWindowTest, BracketSearchOnCorruptWindowsEndsWithAnError)
{
    // A bound that is no number never closes a search direction.
    Window w0 = Make(0, 0, 1, 1, 2);
    // These windows have no crossing to find, so the interval bounds must end the search.
    // Comparisons with NaN are false, and without the error the loop would not end.
    w0.b0 = std::numeric_limits<double>::quiet_NaN();
    const Window w1 = Make(0, 0, 1, 2, 1.5, 1);
    db::EdgePoint2 lower{-1, -1};
    db::EdgePoint2 upper{-1, -1};
    EXPECT_EQ("APPROXIMATION_ERROR_BRACKET_SEARCH_DID_NOT_END",
              MessageOf([&] { g.BracketEqualDistance(w0, w1, {0.5, 1}, lower, upper); }));
}

TEST(GeodesicQueue, NearerFirstThenOlderFirst)
{
    using Handle = OpenMesh::HalfedgeHandle;
    Window a(0, 0, 0, 1, 2, 3, 0, Handle());
    Window b(1, 0, 0, 1, 2, 3, 0, Handle());
    Window c(2, 0, 0, 1, 1, 3, 0, Handle());
    // c has the least minimum distance, 1. a and b tie at 2, where the smaller id goes first
    // although b is listed before a.
    Geodesic::Queue queue{&b, &a, &c};
    std::vector<int> order;
    for (const Window* w : queue)
        order.push_back(w->id);
    EXPECT_EQ((std::vector<int>{2, 0, 1}), order);
}
