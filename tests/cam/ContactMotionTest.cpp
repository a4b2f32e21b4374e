#include "cam/prof/AbstandInLage.h"
#include "cam/prof/Bewegung.h"
#include "cam/prof/Dreieck.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/Kugel.h"
#include "cam/prof/Lage.h"
#include "cam/prof/VectorOps.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

using namespace prof;

namespace {

using V3 = std::array<double, 3>;

Bewegung Move(V3 p0, V3 a0, V3 p1, V3 a1)
{
    return Bewegung(p0.data(), a0.data(), p1.data(), a1.data());
}

V3 Unit(V3 v)
{
    normiere3(v.data());
    return v;
}

// Counts the distance queries that reach the triangle.
class Zaehler : public Dreieck
{
public:
    using Dreieck::Dreieck;
    double abstand(const Lage& lage, Werkzeug& werkzeug, double richtung[3]) override
    {
        ++anfragen;
        return Dreieck::abstand(lage, werkzeug, richtung);
    }
    int anfragen = 0;
};

Dreieck Tri(V3 a, V3 b, V3 c)
{
    return Dreieck(a.data(), b.data(), c.data());
}

double DistanceAt(const Motion& m, Werkzeug& w, Simplex& s, double t)
{
    Lage pose;
    m.lage(t, pose);
    double r[3];
    return s.abstand(pose, w, r);
}

} // namespace

TEST(ContactMotion, FrameMapsTheAxes)
{
    struct Row
    {
        V3 a0, a1;
    };
    const double s = std::sqrt(0.5);
    const std::vector<Row> rows = {
        {{0, 0, 1}, {0, 0, 1}},
        {{0, 0, -1}, {0, 0, -1}},
        {{0, 0, 1}, {0, s, s}}, // A a1 has x 0 and y > 0: turned half about z
        {{0, 0, 1}, {1, 0, 0}},
        {Unit({1, 2, 3}), Unit({-2, 0.5, 1})},
        {Unit({0.3, -0.2, -0.9}), Unit({0.3, -0.2, -0.9})},
    };
    for (const Row& row : rows) {
        const Bewegung m = Move({1, 2, 3}, row.a0, {4, 5, 6}, row.a1);
        const double* R = m.rotation();
        double ra0[3], ra1[3];
        matvec3(R, row.a0.data(), ra0);
        matvec3(R, row.a1.data(), ra1);
        const double th = m.winkel();
        EXPECT_NEAR(ra0[0], 0, 1e-12);
        EXPECT_NEAR(ra0[1], 0, 1e-12);
        EXPECT_NEAR(ra0[2], 1, 1e-12);
        EXPECT_NEAR(ra1[0], 0, 1e-12);
        EXPECT_NEAR(ra1[1], -std::sin(th), 1e-12);
        EXPECT_NEAR(ra1[2], std::cos(th), 1e-12);
    }
    const double flipped[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
    const Bewegung down = Move({0, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, 0, -1});
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(down.rotation()[i], flipped[i]);
    // A dot product a hair above 1 is clamped: no turn, not NaN.
    const Bewegung straight = Move({0, 0, 0}, {0, 0, 1.0000000000000002}, {1, 0, 0}, {0, 0, 1.0000000000000002});
    EXPECT_EQ(straight.winkel(), 0);
}

TEST(ContactMotion, PoseRoundTripAndEnds)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int k = 0; k < 50; ++k) {
        const V3 p0{u(random), u(random), u(random)}, p1{u(random), u(random), u(random)};
        const V3 a0 = Unit({u(random), u(random), u(random)}), a1 = Unit({u(random), u(random), u(random)});
        const Bewegung m = Move(p0, a0, p1, a1);
        for (double t : {0.0, 0.3, 1.0, 1.7}) {
            Lage pose;
            m.lage(t, pose);
            ASSERT_TRUE(pose.gueltig);
            const double x[3] = {u(random), u(random), u(random)};
            double y[3], back[3];
            pose.nach_werkzeug(x, y);
            pose.nach_welt(y, back);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(back[i], x[i], 1e-12);
            // The tip moves linearly; the axis starts at a0 and ends at a1.
            const double origin[3] = {0, 0, 0}, z[3] = {0, 0, 1};
            double tip[3], axis[3];
            pose.nach_welt(origin, tip);
            pose.richtung_nach_welt(z, axis);
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(tip[i], p0[i] + t * (p1[i] - p0[i]), 1e-12);
                if (t == 0)
                    EXPECT_NEAR(axis[i], a0[i], 1e-12);
                if (t == 1)
                    EXPECT_NEAR(axis[i], a1[i], 1e-9);
            }
        }
    }
    Lage unset;
    const double x[3] = {0, 0, 0};
    double y[3];
    EXPECT_THROW(unset.nach_werkzeug(x, y), TippunktFehler);
}

TEST(ContactMotion, SignedDistanceToAWorldPointInThePoseAtT)
{
    // A unit sphere standing on the tip, its centre 1 up the tool axis.
    Kugel sphere(1, 0);
    const V3 z{0, 0, 1};
    const double from[3] = {5, 0, 4}, centre[3] = {5, 0, 1};
    // Half-way along a straight move the tip is at (5, 0, 0).
    Bewegung straight = Move({0, 0, 0}, z, {10, 0, 0}, z);
    EXPECT_NEAR(abstand_punkt_in_lage(straight, 0.5, sphere, from), 2, 1e-12);
    // Inside the sphere the distance is negative.
    EXPECT_NEAR(abstand_punkt_in_lage(straight, 0.5, sphere, centre), -1, 1e-12);
    // At the end of a turning move the tool axis is the end axis.
    Bewegung turning = Move({0, 0, 0}, z, {2, 3, 4}, {1, 0, 0});
    const double along_end_axis[3] = {2 + 4, 3, 4};
    EXPECT_NEAR(abstand_punkt_in_lage(turning, 1, sphere, along_end_axis), 2, 1e-12);
}

TEST(ContactMotion, FirstContactAgainstSampledDistances)
{
    const V3 z{0, 0, 1};
    // A large triangle in z = 0 and one standing in x = 1.5.
    const Dreieck floor = Tri({-20, -20, 0}, {20, -20, 0}, {0, 20, 0});
    const Dreieck wall = Tri({1.5, -10, -10}, {1.5, 10, -10}, {1.5, 0, 10});
    const Dreieck across = Tri({0, -10, -10}, {0, 10, -10}, {0, 0, 10});
    struct Row
    {
        const char* name;
        Bewegung move;
        const Dreieck* obstacle;
        int expected;
    };
    const std::vector<Row> rows = {
        {"touching at both ends", Move({-1, 0, 0}, z, {1, 0, 0}, z), &floor, 2},
        {"free, then penetrating", Move({0, 0, 1}, z, {0, 0, -0.5}, z), &floor, 2},
        {"penetrating, then free", Move({0, 0, -0.5}, z, {0, 0, 1}, z), &floor, 2},
        {"touching, then free", Move({0, 0, 0}, z, {0, 0, 1}, z), &floor, 2},
        {"passing through", Move({-5, 0, 0}, z, {5, 0, 0}, z), &across, 2},
        {"passing beside", Move({-5, 0, 0.5}, z, {5, 0, 0.5}, z), &floor, 0},
        {"grazing from above", Move({-5, 3, 0.0}, Unit({0, 0.2, 1}), {5, 3, 0.0}, Unit({0, -0.2, 1})), &floor, 2},
        {"turning into a wall", Move({0, 0, 0}, z, {0, 0, 0}, {1, 0, 0}), &wall, 2},
        {"turning and moving through", Move({-4, 0, -1}, z, {3, 0, -1}, Unit({1, 0, 1})), &across, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Kugel sphere(1, 0);
        Dreieck obstacle = *row.obstacle;
        double iv[2] = {-7, -7};
        const int result = row.move.erster_kontakt(sphere, obstacle, iv, 0, 1);
        ASSERT_EQ(result, row.expected);
        // The sampled first and last contact (distance at most 1e-9).
        const int n = 20000;
        double first = -1, last = -1;
        for (int i = 0; i <= n; ++i) {
            const double t = double(i) / n;
            if (DistanceAt(row.move, sphere, obstacle, t) <= 1e-9) {
                if (first < 0)
                    first = t;
                last = t;
            }
        }
        if (result == 0) {
            EXPECT_LT(first, 0);
            EXPECT_EQ(iv[0], -7);
            continue;
        }
        ASSERT_GE(first, 0);
        EXPECT_NEAR(iv[0], first, 1.0 / n);
        EXPECT_NEAR(iv[1], last, 1.0 / n);
        EXPECT_LE(iv[0], iv[1]);
        // The ends found are contacts, not approximations from the free side.
        EXPECT_LE(DistanceAt(row.move, sphere, obstacle, iv[0]), 1e-6);
    }
}

TEST(ContactMotion, MovingAwayStopsAtTheSpeedTest)
{
    Kugel sphere(1, 0);
    const V3 z{0, 0, 1};
    Zaehler floor(V3{-20, -20, 0}.data(), V3{20, -20, 0}.data(), V3{0, 20, 0}.data());
    double iv[2] = {5, 5};
    EXPECT_EQ(Move({0, 0, 0.5}, z, {0, 0, 3}, z).erster_kontakt(sphere, floor, iv, 0, 1), 0);
    EXPECT_LE(floor.anfragen, 2);
    EXPECT_EQ(iv[0], 5);
    // A motion that does not move stops as quickly.
    floor.anfragen = 0;
    EXPECT_EQ(Move({0, 0, 0.5}, z, {0, 0, 0.5}, z).erster_kontakt(sphere, floor, iv, 0, 1), 0);
    EXPECT_LE(floor.anfragen, 2);
}

TEST(ContactTriangle, ConstructionAndEdgeNormals)
{
    EXPECT_THROW(Tri({0, 0, 0}, {1, 1, 1}, {2, 2, 2}), DreiecksFehler);
    // The normal follows the corner order; the edge normals point inward
    // either way.
    for (const bool clockwise : {false, true}) {
        const Dreieck d = clockwise ? Tri({0, 0, 0}, {0, 1, 0}, {1, 0, 0}) : Tri({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        EXPECT_EQ(d.normale[2], clockwise ? -1 : 1);
        const double inside[3] = {0.2, 0.2, 0};
        for (int i = 0; i < 3; ++i)
            EXPECT_GT(skalar3(d.kanten_normalen[i], inside) + d.kanten_abstaende[i], 0);
    }
}

TEST(ContactTriangle, PointDistanceByRegion)
{
    // Corners A (0,0,0), B (2,0,0), C (0,2,0); edge i runs from corner i.
    const Dreieck d = Tri({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    struct Row
    {
        const char* name;
        V3 point;
        double distance;
    };
    const std::vector<Row> rows = {
        {"above the inside", {0.5, 0.5, 3}, 3},
        {"foot on an edge line", {1, 0, -2}, 2},
        {"beyond edge AB", {1, -1, 0}, 1},
        {"beyond the hypotenuse", {2, 2, 0}, std::sqrt(2.0)},
        {"beyond corner A (two edge lines)", {-1, -1, 1}, std::sqrt(3.0)},
        {"beyond corner B", {3, -1, 0}, std::sqrt(2.0)},
        {"beyond corner C", {-1, 3, 0}, std::sqrt(2.0)},
        {"beside AC near C", {-1, 1.5, 0}, 1},
        // Foot 5e-10 past B along AB: still on the edge.
        {"lambda just above 1", {2 + 1e-9, -1, 0}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(d.abstand_punkt(row.point.data()), row.distance, 1e-12);
    }
}

TEST(ContactHeights, BreakpointsSplitIntoMonotonePieces)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> u(-1, 1);
    // How many cases had one and several interior extrema: the random
    // motions must reach the branch searches, not only the linear case.
    int single = 0, several = 0;
    for (int k = 0; k < 1000; ++k) {
        SCOPED_TRACE(k);
        const double reach = k % 2 ? 10 : 2;
        const V3 p0{u(random), u(random), u(random)}, p1{reach * u(random), reach * u(random), reach * u(random)};
        // Turns up to 1.4 rad: the extremum search covers a quarter turn.
        const V3 a0 = Unit({u(random), u(random), 2});
        const V3 a1 = Unit({a0[0] + 2 * u(random), a0[1] + 2 * u(random), a0[2] + 2 * u(random)});
        const Bewegung m = Move(p0, a0, p1, a1);
        if (m.winkel() > 1.4)
            continue;
        // Every other point lies near the travel line, where the height can
        // fall, rise and fall again.
        double x[3] = {3 * u(random), 3 * u(random), 3 * u(random)};
        if (k % 2) {
            const double s = u(random);
            for (int i = 0; i < 3; ++i)
                x[i] = p0[i] + s * (p1[i] - p0[i]) + 0.05 * u(random);
        }
        double ts[Motion::max_stuetzstellen], hs[Motion::max_stuetzstellen];
        const int n = m.hoehe(x, 0, 1, ts, hs);
        ASSERT_GE(n, 1);
        single += n == 2;
        several += n > 2;
        EXPECT_EQ(ts[0], 0);
        EXPECT_EQ(ts[n], 1);
        for (int i = 0; i < n; ++i) {
            ASSERT_LT(ts[i], ts[i + 1]);
            // Sampled heights stay within the piece's end heights.
            const double lo = std::min(hs[i], hs[i + 1]) - 1e-9, hi = std::max(hs[i], hs[i + 1]) + 1e-9;
            for (int j = 0; j <= 50; ++j) {
                const double t = ts[i] + (ts[i + 1] - ts[i]) * j / 50;
                const double h = m.hoehe_bei(x, t);
                ASSERT_GE(h, lo);
                ASSERT_LE(h, hi);
            }
        }
        // Each height is the tool-frame z of the point.
        Lage pose;
        m.lage(ts[n], pose);
        double y[3];
        pose.nach_werkzeug(x, y);
        EXPECT_NEAR(y[2], hs[n], 1e-12);
    }
    EXPECT_GT(single, 100);
    EXPECT_GT(several, 0);
}

TEST(ContactHeights, SpecialMotions)
{
    const V3 z{0, 0, 1};
    double ts[Motion::max_stuetzstellen], hs[Motion::max_stuetzstellen];
    // No turn: one linear piece.
    const Bewegung down = Move({0, 0, 0}, z, {0, 0, -10}, z);
    const double origin[3] = {0, 0, 0};
    ASSERT_EQ(down.hoehe(origin, 0, 1, ts, hs), 1);
    EXPECT_EQ(hs[1], 10);
    // A point on the turning axis (x in the motion frame) keeps its height.
    const double th = 0.8;
    const V3 tilted{0, -std::sin(th), std::cos(th)};
    const Bewegung turnAlongAxis = Move({0, 0, 0}, z, {2, 0, 0}, tilted);
    const double onAxis[3] = {3, 0, 0};
    ASSERT_EQ(turnAlongAxis.hoehe(onAxis, 0, 1, ts, hs), 1);
    EXPECT_NEAR(hs[0], 0, 1e-15);
    EXPECT_NEAR(hs[1], 0, 1e-15);
    // A pure turn: the height 5 cos(theta t) peaks at t = 0.
    const Bewegung turn = Move({0, 0, 0}, z, {0, 0, 0}, tilted);
    const double above[3] = {0, 0, 5};
    ASSERT_EQ(turn.hoehe(above, -1, 1, ts, hs), 2);
    EXPECT_NEAR(ts[1], 0, 1e-12);
    EXPECT_NEAR(hs[1], 5, 1e-12);
    // A double root of the derivative (h' = -t sin(t / 2) / 2 for theta 0.5,
    // travel (0, 0, -1) and the point (0, 2, 0)) is no extremum.
    const Bewegung flat = Move({0, 0, 0}, z, {0, 0, -1}, {0, -std::sin(0.5), std::cos(0.5)});
    const double level[3] = {0, 2, 0};
    EXPECT_EQ(flat.hoehe(level, -1, 1, ts, hs), 1);
}

TEST(ContactHeights, BandIntervals)
{
    const V3 z{0, 0, 1};
    double st[Motion::max_bandintervalle], sh[Motion::max_bandintervalle], et[Motion::max_bandintervalle],
        eh[Motion::max_bandintervalle];
    const double origin[3] = {0, 0, 0};
    // Height 10 t.
    const Bewegung down = Move({0, 0, 0}, z, {0, 0, -10}, z);
    ASSERT_EQ(down.hoehen_intervalle(origin, 0, 1, 2, 5, st, sh, et, eh), 1);
    EXPECT_NEAR(st[0], 0.2, 1e-10);
    EXPECT_NEAR(et[0], 0.5, 1e-10);
    EXPECT_EQ(sh[0], 2);
    EXPECT_EQ(eh[0], 5);
    // Inside at both ends: the interval runs end to end with the actual heights.
    ASSERT_EQ(down.hoehen_intervalle(origin, 0.1, 0.9, -1, 20, st, sh, et, eh), 1);
    EXPECT_EQ(st[0], 0.1);
    EXPECT_NEAR(sh[0], 1, 1e-12);
    EXPECT_EQ(et[0], 0.9);
    EXPECT_NEAR(eh[0], 9, 1e-12);
    // Below the band all along.
    EXPECT_EQ(down.hoehen_intervalle(origin, 0, 1, 11, 12, st, sh, et, eh), 0);

    // 5 cos(theta t) on [-1, 1] peaks at 5: a band starting 0.5e-9 above
    // the peak is grazed and records nothing; one below it is entered and
    // left again.
    const double th = 0.8;
    const Bewegung turn = Move({0, 0, 0}, z, {0, 0, 0}, {0, -std::sin(th), std::cos(th)});
    const double above[3] = {0, 0, 5};
    EXPECT_EQ(turn.hoehen_intervalle(above, -1, 1, 5 + 0.5e-9, 6, st, sh, et, eh), 0);
    ASSERT_EQ(turn.hoehen_intervalle(above, -1, 1, 4.9, 6, st, sh, et, eh), 1);
    // The crossing search stops within 1e-9 of the level height.
    EXPECT_NEAR(st[0], -std::acos(4.9 / 5) / th, 1e-8);
    EXPECT_NEAR(et[0], std::acos(4.9 / 5) / th, 1e-8);
    // A band from above: the upper edge is crossed going down.
    ASSERT_EQ(turn.hoehen_intervalle(above, 0, 1, 0, 4.9, st, sh, et, eh), 1);
    EXPECT_NEAR(st[0], std::acos(4.9 / 5) / th, 1e-8);
    EXPECT_EQ(sh[0], 4.9);
    EXPECT_EQ(et[0], 1);

    // A band thinner than 2e-9: a height coming from above that ends within
    // 1e-9 of its upper edge stays on that edge, as one coming from below
    // that ends within 1e-9 of its lower edge stays on that one; neither
    // records an interval.
    const Bewegung up = Move({0, 0, 0}, z, {0, 0, 5}, z);
    const double five[3] = {0, 0, 5 + 0.5e-9};
    EXPECT_EQ(up.hoehen_intervalle(five, 0, 1, 0, 1e-9, st, sh, et, eh), 0);
    const double below[3] = {0, 0, -5 + 0.5e-9};
    EXPECT_EQ(down.hoehen_intervalle(below, 0, 0.5, 0, 1e-9, st, sh, et, eh), 0);
}

TEST(ContactHeights, BandIntervalsMatchSampledHeights)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<double> u(-1, 1);
    double st[Motion::max_bandintervalle], sh[Motion::max_bandintervalle], et[Motion::max_bandintervalle],
        eh[Motion::max_bandintervalle];
    for (int k = 0; k < 300; ++k) {
        SCOPED_TRACE(k);
        const V3 p0{u(random), u(random), u(random)}, p1{2 * u(random), 2 * u(random), 2 * u(random)};
        const V3 a0 = Unit({u(random), u(random), 2});
        const V3 a1 = Unit({a0[0] + u(random), a0[1] + u(random), a0[2] + u(random)});
        const Bewegung m = Move(p0, a0, p1, a1);
        const double x[3] = {3 * u(random), 3 * u(random), 3 * u(random)};
        const double lo = 1.5 * u(random), hi = lo + 0.1 + std::fabs(u(random));
        const int n = m.hoehen_intervalle(x, 0, 1, lo, hi, st, sh, et, eh);
        for (int j = 0; j <= 400; ++j) {
            const double t = j / 400.0;
            const double h = m.hoehe_bei(x, t);
            bool inside = false;
            for (int i = 0; i < n; ++i)
                inside = inside || (st[i] <= t && t <= et[i]);
            if (h > lo + 1e-6 && h < hi - 1e-6)
                ASSERT_TRUE(inside) << t;
            if (h < lo - 1e-6 || h > hi + 1e-6)
                ASSERT_FALSE(inside) << t;
        }
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(m.hoehe_bei(x, st[i]), sh[i], 1e-8);
            EXPECT_NEAR(m.hoehe_bei(x, et[i]), eh[i], 1e-8);
        }
    }
}
