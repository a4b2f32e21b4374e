#include "cam/prof/AbstandInLage.h"
#include "cam/prof/Bewegung.h"
#include "cam/prof/Dreieck.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/HohlKontakt.h"
#include "cam/prof/HohlWerkzeug.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Kreisscheibe.h"
#include "cam/prof/Kugel.h"
#include "cam/prof/Lage.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/Translation.h"
#include "cam/prof/VectorOps.h"
#include "cam/prof/Werkzeugscheibe.h"
#include "cam/prof/Zylinder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

namespace contact_triangle_sweep_test {
using namespace prof;

namespace {

using V3 = std::array<double, 3>;

Dreieck Tri(V3 a, V3 b, V3 c)
{
    return Dreieck(a.data(), b.data(), c.data());
}

Lage Pose(V3 origin, V3 axis)
{
    Lage pose;
    pose.aus_achse(origin.data(), axis.data());
    return pose;
}

// First and last parameter of [t0, t1] at which the sampled distance is
// at most 1e-9; first < 0 when none.
std::pair<double, double> Sampled(Motion& m, Werkzeug& w, Simplex& s, int n, double t0 = 0, double t1 = 1)
{
    double first = -1, last = -1;
    for (int i = 0; i <= n; ++i) {
        const double t = t0 + (t1 - t0) * i / n;
        if (abstand_in_lage(m, t, w, s) <= 1e-9) {
            if (first < 0)
                first = t;
            last = t;
        }
    }
    return {first, last};
}

// A sphere that denies every plane section: the sweep's picture of the
// exit no longer holds together.
class OhneSchnitt : public Kugel
{
public:
    using Kugel::Kugel;
    bool schnitt_ebene(const double*, double, double*) const override { return false; }
};

// A cylinder that answers no vertex ray and no edge sweep: what it finds,
// its support features alone decided.
class NurMerkmale : public Zylinder_flach
{
public:
    using Zylinder_flach::Zylinder_flach;
    int schnitt_gerade(const Punkt&, const double*, double*) const override
    {
        throw std::logic_error("vertex ray asked");
    }
    void schnitt_kante(const Kante&, const double*, const double*, double, const double*, double, double&, int,
                       double&, double&, int, double&, int, const double*, int, const double*,
                       const double*) const override
    {
        throw std::logic_error("edge sweep asked");
    }
};

} // namespace

TEST(ContactTriangleSweep, SpherePassingThroughALargeTriangle)
{
    // The sphere of radius 1 (centre 1 above the tip) falls through the
    // plane z = 0 inside a large triangle: the plane passes its lowest point
    // at t = 0.4 and its highest at 0.6.
    Dreieck big = Tri({-50, -50, 0}, {50, -50, 0}, {0, 50, 0});
    Kugel sphere(1, 0);
    const Lage pose = Pose({0, 0, 4}, {0, 0, 1});
    const double D[3] = {0, 0, -10};
    double out[2] = {0, 1};
    ASSERT_EQ(big.schnitt_strahl(pose, sphere, D, out), 2);
    EXPECT_NEAR(out[0], 0.4, 1e-12);
    EXPECT_NEAR(out[1], 0.6, 1e-12);
    // A window that ends before the plane reaches the tool: 0, window kept.
    double early[2] = {0, 0.3};
    EXPECT_EQ(big.schnitt_strahl(pose, sphere, D, early), 0);
    EXPECT_EQ(early[1], 0.3);
    // |n.D| just below 1e-8 goes in plane, where the window is not read.
    const double flat[3] = {10, 0, -0.99e-8};
    double window[2] = {0.9, 1};
    const Lage touching = Pose({-100, 0, -0.5}, {0, 0, 1});
    ASSERT_EQ(big.schnitt_strahl(touching, sphere, flat, window), 2);
    // The section of radius sqrt(0.75) reaches the triangle's edge x = -25 +
    // y / 2 far beyond the window.
    EXPECT_NEAR(window[0], (100 - 25 - std::sqrt(0.75) * std::sqrt(5.0) / 2) / 10, 1e-6);
    // A pose that was never filled.
    EXPECT_THROW(big.schnitt_strahl(Lage(), sphere, D, out), TippunktFehler);
}

TEST(ContactTriangleSweep, SupportFeaturesDecideWhereTheyTouch)
{
    // A unit disc moving straight down through horizontal triangles: its
    // support features are circles; touching one gives the plane passage.
    Kreisscheibe disc(1, 0);
    const Lage pose = Pose({0, 0, 2}, {0, 0, 1});
    const double down[3] = {0, 0, -4};
    struct Row
    {
        const char* name;
        V3 a, b, c;
    };
    const std::vector<Row> rows = {
        {"a vertex within the radius", {0.5, 0, 0}, {5, -1, 0}, {5, 1, 0}},
        {"an edge within the radius", {-3, 0.5, 0}, {3, 0.5, 0}, {0, 5, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Dreieck d = Tri(row.a, row.b, row.c);
        double out[2] = {0, 1};
        ASSERT_EQ(d.schnitt_strahl(pose, disc, down, out), 2);
        EXPECT_EQ(out[0], 0.5);
        EXPECT_EQ(out[1], 0.5);
    }
    // A cylinder moving sideways: its support features are the segments of
    // the mantle facing the motion and facing away. Both ends of each lie
    // beyond the triangle, the lower one beyond the two edges at the lowest
    // corner, but the segment crosses an edge into the triangle: the plane
    // passages, with no vertex or edge asked.
    NurMerkmale cylinder(2, 1, 0);
    const Lage at_origin = Pose({0, 0, 0}, {0, 0, 1});
    const double sideways[3] = {4, 0, 0};
    Dreieck upright = Tri({3, 0.1, 0.5}, {3, 0.6, 1.5}, {3, -0.6, 1.2});
    double through[2] = {0, 1};
    ASSERT_EQ(upright.schnitt_strahl(at_origin, cylinder, sideways, through), 2);
    EXPECT_EQ(through[0], 0.5);
    EXPECT_EQ(through[1], 1);

    // A sphere crossing the plane diagonally: its lowest point passes the
    // plane inside the triangle (the entry is that passage), its highest
    // point beyond the edge x = -2 (the exit comes from the edge).
    Kugel sphere(1, 0);
    Dreieck half = Tri({-2, -50, 0}, {50, -50, 0}, {-2, 50, 0});
    Translation diagonal(V3{2, 0, 3}.data(), V3{0, 0, 1}.data(), V3{-2, 0, -1}.data());
    double iv[2];
    ASSERT_EQ(diagonal.erster_kontakt(sphere, half, iv, 0, 2), 2);
    EXPECT_NEAR(iv[0], 0.75, 1e-12);
    const auto sampled = Sampled(diagonal, sphere, half, 20000, 0, 2);
    EXPECT_NEAR(iv[1], sampled.second, 2.0 / 20000);
    EXPECT_LT(iv[1], 1.25);
    // The exit edge's sweep plane must cut the tool.
    OhneSchnitt denying(1, 0);
    EXPECT_THROW(diagonal.erster_kontakt(denying, half, iv, 0, 2), TranslationsFehler);
}

TEST(ContactTriangleSweep, InPlaneMissAndParallelEdge)
{
    Kugel sphere(1, 0);
    // The plane z = 5 misses the sphere: 0 before anything else.
    Dreieck high = Tri({0, 0, 5}, {1, 0, 5}, {0, 1, 5});
    const Lage pose = Pose({0, 0, 0}, {0, 0, 1});
    const double along[3] = {1, 0, 0};
    double out[2] = {3, 4};
    EXPECT_EQ(high.schnitt_strahl(pose, sphere, along, out), 0);
    EXPECT_EQ(out[0], 3);
    // All corners within 1e-9 of one lateral distance (a sliver along V
    // collapses to one line): still answered from the pair (0, 1).
    Dreieck sliver = Tri({5, 0.5, 1}, {7, 0.5 + 4e-10, 1}, {6, 0.5 + 2e-10, 1.0000001});
    Translation slide(V3{0, 0, 0}.data(), V3{0, 0, 1}.data(), V3{10, 0, 0}.data());
    double iv[2];
    ASSERT_EQ(slide.erster_kontakt(sphere, sliver, iv, 0, 1), 2);
    const double half = std::sqrt(1 - 0.25) / 10;
    EXPECT_NEAR(iv[0], 0.5 - half, 1e-7);
    EXPECT_NEAR(iv[1], 0.7 + half, 1e-7);
}

TEST(ContactTriangleSweep, TheTwoCasesAndTheFeatureTestAnswerByName)
{
    // A tool-frame triangle in the plane z = 0.
    const Dreieck flat = Tri({-2, -2, 0}, {4, -2, 0}, {-2, 4, 0});
    Extrempunkt punkt{0, {1, 1, 0}, {0, 0, 0}, 0};
    EXPECT_TRUE(merkmal_im_dreieck(flat, punkt));
    punkt.punkt[0] = 9;
    EXPECT_FALSE(merkmal_im_dreieck(flat, punkt));
    // A segment from beyond the triangle into it touches it.
    const Extrempunkt segment{1, {-5, 0, 0}, {0, 0, 0}, 0};
    EXPECT_TRUE(merkmal_im_dreieck(flat, segment));
    // A disc beyond a vertex, but within its radius of it.
    const Extrempunkt disc{2, {-3, -3, 0}, {0, 0, 0}, 1.5};
    EXPECT_TRUE(merkmal_im_dreieck(flat, disc));

    // The crossing case reads the window: the plane 4 below the tip, brought
    // up by 10, passes the unit sphere on [0.4, 0.6].
    Kugel sphere(1, 0);
    const Dreieck below = Tri({-50, -50, -4}, {50, -50, -4}, {0, 50, -4});
    const double down[3] = {0, 0, -10};
    double window[2] = {0, 1};
    ASSERT_EQ(schnitt_strahl_quer(below, sphere, down, window), 2);
    EXPECT_NEAR(window[0], 0.4, 1e-12);
    EXPECT_NEAR(window[1], 0.6, 1e-12);
    double late[2] = {0.7, 1};
    EXPECT_EQ(schnitt_strahl_quer(below, sphere, down, late), 0);
    EXPECT_EQ(late[0], 0.7);
    // The in-plane case does not: sliding along x in the plane z = 0.5, the
    // section of radius sqrt(0.75) meets the triangle whatever the window.
    const Dreieck level = Tri({5, -1, 0.5}, {6, 1, 0.5}, {5, 1, 0.5});
    const double along[3] = {10, 0, 0};
    double ignored[2] = {0.9, 0.95};
    ASSERT_EQ(schnitt_strahl_parallel(level, sphere, along, ignored), 2);
    EXPECT_LT(ignored[0], 0.9);
}

TEST(ContactTriangleSweep, TranslationsAgainstSampledDistances)
{
    std::mt19937 random(29);
    std::uniform_real_distribution<double> u(-1, 1);
    Kugel sphere(0.7, 0);
    Kreisscheibe disc(0.8, 0.3);
    int contacts = 0, inPlane = 0;
    for (int k = 0; k < 1500; ++k) {
        SCOPED_TRACE(k);
        const bool flat = k % 3 == 0;
        V3 axis{0.4 * u(random), 0.4 * u(random), 1};
        normiere3(axis.data());
        V3 c[3];
        for (auto& p : c)
            p = {1.5 * u(random), 1.5 * u(random), 1.5 * u(random)};
        V3 start{-3 + 0.3 * u(random), 0.5 * u(random), 0.5 * u(random)};
        V3 end{3 + 0.3 * u(random), 0.5 * u(random), 0.5 * u(random)};
        if (flat) {
            // The motion in the triangle's plane.
            double e0[3], e1[3], n[3];
            linkomb3(1, c[1].data(), -1, c[0].data(), e0);
            linkomb3(1, c[2].data(), -1, c[0].data(), e1);
            kreuz3(e0, e1, n);
            normiere3(n);
            double v[3];
            linkomb3(1, end.data(), -1, start.data(), v);
            const double h = skalar3(v, n);
            for (int i = 0; i < 3; ++i)
                end[i] -= h * n[i];
        }
        double e0[3], e1[3], n[3];
        linkomb3(1, c[1].data(), -1, c[0].data(), e0);
        linkomb3(1, c[2].data(), -1, c[0].data(), e1);
        kreuz3(e0, e1, n);
        if (betrag3(n) < 0.05)
            continue;
        Dreieck triangle(c[0].data(), c[1].data(), c[2].data());
        Translation motion(start.data(), axis.data(), end.data());
        for (Werkzeug* tool : {static_cast<Werkzeug*>(&sphere), static_cast<Werkzeug*>(&disc)}) {
            double iv[2] = {-5, -5};
            const int r = motion.erster_kontakt(*tool, triangle, iv, 0, 1);
            const auto [first, last] = Sampled(motion, *tool, triangle, 4000);
            if (r == 0) {
                EXPECT_LT(first, 0) << (tool == &disc ? "disc" : "sphere");
                continue;
            }
            ++contacts;
            inPlane += flat;
            ASSERT_GE(first, 0) << (tool == &disc ? "disc" : "sphere");
            EXPECT_NEAR(iv[0], first, 3.0 / 4000) << (tool == &disc ? "disc" : "sphere");
            EXPECT_NEAR(iv[1], last, 3.0 / 4000) << (tool == &disc ? "disc" : "sphere");
        }
    }
    EXPECT_GT(contacts, 300);
    EXPECT_GT(inPlane, 50);
}

TEST(ContactTriangleSweep, FlatApproachCrossesATriangle)
{
    // A disc whose plane is tilted against the triangle passes through it:
    // the distance stays non-negative, the contact direction turns over.
    Kreisscheibe disc(1, 0);
    Dreieck wall = Tri({0, -10, -10}, {0, 10, -10}, {0, 0, 10});
    const double s = std::sqrt(0.5);
    const double a0[3] = {s, 0, s}, p0[3] = {-3, 0, 0}, p1[3] = {3, 0, 0};
    const Bewegung move(p0, a0, p1, a0);
    double iv[2];
    ASSERT_EQ(move.erster_kontakt_scheibe(disc, wall, iv, 0, 1), 2);
    // The disc reaches the plane x = 0 with its rim (x = +s) at tip x = -s.
    EXPECT_NEAR(iv[0], (3 - s) / 6, 1e-6);
    EXPECT_NEAR(iv[1], (3 + s) / 6, 1e-6);

    // A level disc dropping through a small level triangle, its axis
    // turning by 2e-7: the speed bound's slack brings the approach within
    // 1e-8, minimal steps then jump through the triangle in one step, and
    // the contact direction turns over: a crossing, found by the crossing
    // search at t = 0.5.
    Dreieck small = Tri({-0.05, -0.05, 0}, {0.05, -0.05, 0}, {0, 0.05, 0});
    const double top[3] = {0, 0, 1}, bottom[3] = {0, 0, -1}, z[3] = {0, 0, 1};
    const double tilted[3] = {std::sin(2e-7), 0, std::cos(2e-7)};
    const Bewegung drop(top, z, bottom, tilted);
    Bewegung::Stelle start = drop.auswerten(disc, small, 0), trial{};
    EXPECT_EQ(drop.annaehern_scheibe(disc, small, start, 1, 1, trial), Bewegung::eindringen);
    ASSERT_EQ(drop.erster_kontakt_scheibe(disc, small, iv, 0, 1), 2);
    EXPECT_NEAR(iv[0], 0.5, 1e-6);
    EXPECT_NEAR(iv[1], 0.5, 1e-6);
}

TEST(ContactHollowTool, ConstructionChecksInOrder)
{
    Kugel big(2, -2), small(1, -1);
    Werkzeugscheibe outerSlice(&big, -0.5, 0.5), innerSlice(&small, -0.5, 0.5);
    EXPECT_NO_THROW(HohlWerkzeug(&outerSlice, &innerSlice));
    Werkzeugscheibe same(&big, -0.5, 0.5);
    EXPECT_NO_THROW(HohlWerkzeug(&outerSlice, &same));
    const HohlWerkzeug tool(&outerSlice, &innerSlice);
    EXPECT_EQ(tool.z_unten(), -0.5);
    EXPECT_NEAR(tool.radius_innen_oben(), std::sqrt(0.75), 1e-15);
    // Bottoms apart by any amount.
    Werkzeugscheibe shifted(&small, -0.5 + 1e-15, 0.5);
    EXPECT_THROW(HohlWerkzeug(&outerSlice, &shifted), HohlWerkzeugFehler);
    // The cavity wider than the outer shape.
    EXPECT_THROW(HohlWerkzeug(&innerSlice, &outerSlice), HohlWerkzeugFehler);
    // A slice ending where the sphere has no radius.
    Werkzeugscheibe tip(&small, -1, 0.5);
    EXPECT_THROW(HohlWerkzeug(&outerSlice, &tip), HohlWerkzeugTeilFehler);
    // Shapes that cannot be parts.
    Kreisscheibe disc(1, 0);
    EXPECT_THROW(HohlWerkzeug(&big, &innerSlice), NichtAlsHohlWerkzeugTeilMoeglichFehler);
    EXPECT_THROW(HohlWerkzeug(&outerSlice, &disc), NichtAlsHohlWerkzeugTeilMoeglichFehler);

    // The slice parts answer through the slice: a point through the middle
    // of the band meets the material before and after the cavity.
    Translation pass(V3{-5, 0, 0}.data(), V3{0, 0, 1}.data(), V3{5, 0, 0}.data());
    Punkt centre(V3{0, 0, 0}.data());
    double starts[2], ends[2];
    ASSERT_EQ(hohl_kontaktintervalle(pass, tool.aussen(), tool.innen(), centre, 2, starts, ends, 0, 1), 2);
    EXPECT_NEAR(starts[0], 0.3, 1e-9);
    EXPECT_NEAR(ends[0], 0.4, 1e-9);
    EXPECT_NEAR(starts[1], 0.6, 1e-9);
    EXPECT_NEAR(ends[1], 0.7, 1e-9);
}

// A corner's stretches over [w0, 1] while the tool sinks by 10: the corner
// rises through the band [2, 5] between t = 0.2 and t = 0.5. A stretch
// that starts at w0 (within 1e-12) has no piece below the band before it.
TEST(ContactHollowTool, CornerBandBoundaries)
{
    Kugel ball(10, -5);
    HohlWerkzeugTeil_wz band(&ball, 2, std::sqrt(91.0), 5, 10);
    Translation sink(V3{0, 0, 0}.data(), V3{0, 0, 1}.data(), V3{0, 0, -10}.data());
    const double corner[3] = {0, 0, 0};
    struct Row
    {
        double w0;
        bool leading;
    };
    for (const Row row : {Row{0, true}, Row{0.2 - 5e-12, true}, Row{0.2 - 5e-13, false}, Row{0.2, false}}) {
        SCOPED_TRACE(row.w0);
        const Bandgrenzen g = band_grenzen(sink, band, corner, row.w0, 1);
        std::vector<double> t = {0.2, 0.5, 1};
        std::vector<int> where = {1, 2, 1};
        if (row.leading) {
            t.insert(t.begin(), row.w0);
            where.insert(where.begin(), 0);
        }
        ASSERT_EQ(g.t.size(), t.size());
        for (std::size_t i = 0; i < t.size(); ++i)
            EXPECT_NEAR(g.t[i], t[i], 1e-12) << i;
        EXPECT_EQ(g.ort, where);
    }

    // A corner that comes down into a band 1e-9 thick enters at its upper
    // face, exactly 1e-9 from the lower one: before that it is above.
    HohlWerkzeugTeil_wz thin(&ball, 0, std::sqrt(100.0 - 25), 1e-9, std::sqrt(100.0 - 25));
    Translation rise(V3{0, 0, -5}.data(), V3{0, 0, 1}.data(), V3{0, 0, 5}.data());
    const Bandgrenzen g = band_grenzen(rise, thin, corner, 0, 1);
    ASSERT_EQ(g.t.size(), 4u);
    EXPECT_EQ(g.ort.front(), 2);
}

namespace {

// A turn about x by one radian per unit of t, seen over many turns: the
// height of (0, 0, 5) is 5 cos t, and this profile reports every extremum
// k pi in the range, which a motion over [0, 1] never has.
class Wendel : public Bewegung
{
public:
    Wendel()
        : Bewegung(V3{0, 0, 0}.data(), V3{0, 0, 1}.data(), V3{0, 0, 0}.data(),
                   V3{0, -std::sin(1.0), std::cos(1.0)}.data())
    {
    }
    int hoehe(const double punkt[3], double t0, double t1, double ts[], double hs[]) const override
    {
        int n = 0;
        ts[n] = t0;
        hs[n++] = hoehe_bei(punkt, t0);
        for (int k = static_cast<int>(std::ceil(t0 / M_PI)); k * M_PI < t1; ++k) {
            ts[n] = k * M_PI;
            hs[n++] = hoehe_bei(punkt, k * M_PI);
        }
        ts[n] = t1;
        hs[n] = hoehe_bei(punkt, t1);
        return n;
    }
};

} // namespace

// Six extrema of a corner's height, all the room a profile has: the band
// [-1, 1] is crossed on each of the seven pieces, which takes seven band
// stretches and sixteen boundaries.
TEST(ContactHollowTool, CornerBandBoundariesOfAWavingHeight)
{
    Wendel wendel;
    Kugel ball(10, -5);
    HohlWerkzeugTeil_wz band(&ball, -1, std::sqrt(64.0), 1, std::sqrt(84.0));
    const double corner[3] = {0, 0, 5};
    const double t0 = -2.5 * M_PI - 0.3, t1 = 3.5 * M_PI + 0.3;
    double ts[Motion::max_stuetzstellen], hs[Motion::max_stuetzstellen];
    ASSERT_EQ(wendel.hoehe(corner, t0, t1, ts, hs), Motion::max_stuetzstellen - 1);
    EXPECT_NEAR(hs[0], 5 * std::cos(t0), 1e-9);
    const Bandgrenzen g = band_grenzen(wendel, band, corner, t0, t1);
    ASSERT_EQ(g.t.size(), 16u);
    EXPECT_EQ(g.t.front(), t0);
    EXPECT_EQ(g.ort.front(), 0);
    EXPECT_EQ(g.t.back(), t1);
    const double a = std::asin(0.2);
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        // Rising through the band on the even pieces, falling on the odd.
        const double mitte = (k - 2.5) * M_PI;
        EXPECT_NEAR(g.t[1 + 2 * k], mitte - a, 1e-8);
        EXPECT_EQ(g.ort[1 + 2 * k], 1);
        EXPECT_NEAR(g.t[2 + 2 * k], mitte + a, 1e-8);
        EXPECT_EQ(g.ort[2 + 2 * k], k % 2 == 0 ? 2 : 0);
    }
}

TEST(ContactHollowTool, TriangleSideAndIntervals)
{
    // Parts over whole spheres (outer radius 2, cavity radius 1) on the band
    // [-0.5, 0.5].
    Kugel big(2, -2), small(1, -1);
    HohlWerkzeugTeil_wz outer(&big, -0.5, std::sqrt(3.75), 0.5, std::sqrt(3.75));
    HohlWerkzeugTeil_wz inner(&small, -0.5, std::sqrt(0.75), 0.5, std::sqrt(0.75));
    Translation pass(V3{-5, 0, 0}.data(), V3{0, 0, 1}.data(), V3{5, 0, 0}.data());

    struct SideRow
    {
        const char* name;
        V3 a, b, c;
        int side;
    };
    // At t = 0.5 the tool stands at the origin.
    const std::vector<SideRow> sides = {
        {"all corners in the cavity", {0.2, 0, 0}, {0, 0.2, 0}, {-0.2, 0, 0.1}, 1},
        {"one corner beyond the cavity", {0.2, 0, 0}, {0, 0.2, 0}, {1.2, 0, 0.1}, 0},
        {"through the bottom opening", {0, 0, 0}, {0.3, 0, -2}, {-0.3, 0, -2}, 1},
        {"bottom opening missed", {0, 0, 0}, {0.3, 0, -2}, {-6, 0, -2}, 0},
        {"far away", {10, 0, 0}, {11, 0, 0}, {10, 1, 0}, -1},
    };
    for (const SideRow& row : sides) {
        SCOPED_TRACE(row.name);
        Dreieck d = Tri(row.a, row.b, row.c);
        EXPECT_EQ(d.seite(inner, pass, 0.5), row.side);
    }
    // Touching the outer sphere with every corner above the band.
    Dreieck above = Tri({0, 0, 1.5}, {0.1, 0, 1.5}, {0, 0.1, 1.5});
    EXPECT_THROW(above.seite(outer, pass, 0.5), HohlWerkzeugTeilFehler);

    double starts[2], ends[2];
    // Never reaching the cavity: the outer contact itself.
    Dreieck aside = Tri({0, 1.5, 0}, {0.1, 1.5, 0}, {0, 1.6, 0});
    ASSERT_EQ(hohl_kontaktintervalle(pass, outer, inner, aside, 2, starts, ends, 0, 1), 1);
    double iv[2];
    ASSERT_EQ(pass.erster_kontakt(big, aside, iv, 0, 1), 2);
    EXPECT_EQ(starts[0], iv[0]);
    EXPECT_EQ(ends[0], iv[1]);
    // A small triangle inside the band passes through the cavity: cut out
    // while it is wholly inside, contact before and after. The tool's centre
    // stands at x = 10 t - 5: the outer sphere first reaches the corner at
    // the origin (x = -2), the cavity holds the triangle from when it holds
    // (0.1, 0, 0) (x = -0.9) until (0, 0.1, 0.1) leaves it (x = sqrt(0.98)),
    // and (0.1, 0, 0) is the last to leave the outer sphere (x = 2.1).
    Dreieck small_ = Tri({0, 0, 0}, {0.1, 0, 0}, {0, 0.1, 0.1});
    EXPECT_EQ(hohl_kontaktintervalle(pass, outer, inner, small_, 1, starts, ends, 0, 1), -1);
    EXPECT_NEAR(starts[0], 0.3, 1e-9);
    ASSERT_EQ(hohl_kontaktintervalle(pass, outer, inner, small_, 2, starts, ends, 0, 1), 2);
    EXPECT_NEAR(starts[0], 0.3, 1e-9);
    EXPECT_NEAR(ends[0], 0.41, 1e-9);
    EXPECT_NEAR(starts[1], 0.5 + std::sqrt(0.98) / 10, 1e-9);
    EXPECT_NEAR(ends[1], 0.71, 1e-9);
    // Reaching through the bottom opening counts as inside the cavity
    // while both edges pass through the bottom disc.
    Dreieck hanging = Tri({0, 0, 0}, {0.3, 0, -2}, {-0.3, 0, -2});
    const int n = hohl_kontaktintervalle(pass, outer, inner, hanging, 2, starts, ends, 0, 1);
    ASSERT_EQ(n, 2);
    EXPECT_LT(ends[0], starts[1]);
    EXPECT_THROW(small_.kontaktintervalle(outer, inner, pass, 0, starts, ends, 0, 1), std::invalid_argument);
}
} // namespace contact_triangle_sweep_test
