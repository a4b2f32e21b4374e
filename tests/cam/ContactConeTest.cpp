/*
 * Checks the four cone segments, first against values worked by hand and then against a reference
 * profile with random queries. The fixed cases build a segment, put one kind of question to it
 * (point, ray, plane, line or edge) and compare distance, normal, verdict and contact point. The
 * contact point is state held by the shape: kontaktpunkt is read right after a query that records
 * it, before another one can replace it. The random cases share a fixture that builds the segment
 * and its checker from one set of parameters. Odd presets such as 7, 9, 77 and -99 in output
 * variables tell a value left untouched from a written one.
 */
#include "ShapeReferenceChecks.h"

#include "cam/prof/Dreieck.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/HohlWerkzeug.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Konus.h"
#include "cam/prof/Kugel.h"
#include "cam/prof/Kreisscheibe.h"
#include "cam/prof/Lage.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/VectorOps.h"
#include "cam/prof/Werkzeugscheibe.h"

#include "ContactTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>

using namespace prof;

namespace {

// The worked examples are given to 6 decimals.
void expect6(const double* v, double x, double y, double z)
{
    // A value given to 6 decimals is at most 0.5e-6 off by itself, so this bound leaves the
    // computed result about as much room again.
    expect_vector(v, x, y, z, 1e-6);
}

// klassenname indexes its names with these values, so both orders must agree. The links segments
// widen upwards and the rechts segments narrow. A segment is flach while its height is at most 2 *
// sqrt(r_unten * r_oben), and hoch above that.
enum class Art { links_flach, links_hoch, rechts_flach, rechts_hoch };

// The constructors throw WerkzeugFehler for dimensions that belong to another case, and that
// exception passes through to the caller. The nullptr after the switch can be reached only by a
// value outside the four enumerators.
std::unique_ptr<Konus> mache(Art art, double hoehe, double r_unten, double r_oben, double z_unten)
{
    switch (art) {
    case Art::links_flach:
        return std::make_unique<Konus_links_flach>(hoehe, r_unten, r_oben, z_unten);
    case Art::links_hoch:
        return std::make_unique<Konus_links_hoch>(hoehe, r_unten, r_oben, z_unten);
    case Art::rechts_flach:
        return std::make_unique<Konus_rechts_flach>(hoehe, r_unten, r_oben, z_unten);
    case Art::rechts_hoch:
        return std::make_unique<Konus_rechts_hoch>(hoehe, r_unten, r_oben, z_unten);
    }
    return nullptr;
}

// Turns a constructor's refusal into false so that a table can state it. WerkzeugFehler alone
// counts as a refusal; another exception would escape and fail the test.
bool nimmt_an(Art art, double hoehe, double r_unten, double r_oben)
{
    try {
        mache(art, hoehe, r_unten, r_oben, 0);
        return true;
    } catch (const WerkzeugFehler&) {
        return false;
    }
}

// Packs plain numbers into the arrays that the ray query takes, so that a throwing call fits into
// a single EXPECT_THROW.
int strahl(const Werkzeug& w, double px, double py, double pz, double dx, double dy, double dz, double t[2])
{
    const double p[3] = {px, py, pz};
    const double d[3] = {dx, dy, dz};
    return w.schnitt_gerade(Punkt(p), d, t);
}

} // namespace

TEST(ContactCone, DerivedFields)
{
    const Konus_links_flach lf(1, 1, 2, 0.5);
    const KonusFelder& f = lf.felder();
    // The slope is (2 - 1) / 1 = 1, so the mantle is r = z + 0.5. Its normal in (r, z) is (1, -1)
    // / sqrt(2), the rim (1, 0.5) gives the offset 0.5 / sqrt(2) = 0.353553, and the radius
    // reaches 0 at z = -0.5. The lower bisector r = 1.207107 - 0.414214 z starts at that rim and
    // meets the axis at 2.914214. Both bisectors have r = 0.792893 at mid height. The grenze
    // values are the rims' positions along the mantle direction, the lower one negated.
    const std::pair<double, double> werte[] = {
        {f.z_mitte, 1},
        {f.z_oben, 1.5},
        {f.steigung, 1},
        {f.mantel_normale[0], 0.707107},
        {f.mantel_normale[1], -0.707107},
        {f.mantel_abstand, 0.353553},
        {f.z_spitze, -0.5},
        {f.mantel_richtung[0], 0.707107},
        {f.mantel_richtung[1], 0.707107},
        {f.grenze_unten, -1.060660},
        {f.grenze_oben, 2.474874},
        {f.z_knick_unten, 2.914214},
        {f.z_knick_oben, 0.671573},
        {f.halbierende_unten[0], -0.414214},
        {f.halbierende_unten[1], 1.207107},
        {f.halbierende_oben[0], 2.414214},
        {f.halbierende_oben[1], -1.621320},
        {f.r_halbierende_mitte, 0.792893},
        {lf.umkreis(), 2.5},
    };
    for (const auto& [ist, soll] : werte)
        EXPECT_NEAR(ist, soll, 1e-6);

    // In a high segment the bisectors meet the axis in the opposite order, 1.28 below 2.44, with
    // mid height 2 between them. On the axis between these two bends the mantle is nearer than
    // either end disc.
    const Konus_links_hoch lh(4, 1, 2, 0);
    EXPECT_NEAR(lh.felder().z_knick_unten, 1.280776, 1e-6);
    EXPECT_NEAR(lh.felder().z_knick_oben, 2.438447, 1e-6);

    const Konus_rechts_flach rf(1, 2, 1, 0);
    // For a narrowing segment the normal has a negative radial part and points inwards, while the
    // offset stays positive: at the rim (2, 0) it is 2 * 0.707107 = 1.414214.
    const KonusFelder& g = rf.felder();
    EXPECT_NEAR(g.steigung, -1, 1e-12);
    EXPECT_NEAR(g.mantel_normale[0], -0.707107, 1e-6);
    EXPECT_NEAR(g.mantel_normale[1], -0.707107, 1e-6);
    EXPECT_NEAR(g.mantel_abstand, 1.414214, 1e-6);
    EXPECT_NEAR(g.z_spitze, 2, 1e-12);
    EXPECT_NEAR(g.z_knick_unten, 0.828427, 1e-6);
    EXPECT_NEAR(g.z_knick_oben, -1.414214, 1e-6);
    EXPECT_NEAR(g.r_halbierende_mitte, 0.792893, 1e-6);
    // The lower rim (2, 0) is the farther one from the origin here; the upper rim (1, 1) is
    // 1.414214 away.
    EXPECT_NEAR(rf.umkreis(), 2, 1e-12);

    // Below the origin the lower rim is the farther one.
    EXPECT_NEAR(Konus_links_flach(1, 1, 2, -3).umkreis(), 3.162278, 1e-6);
}

TEST(ContactCone, AcceptsOnlyItsOwnCase)
{
    // For radii 1 and 2 this is 2.828427. The bound itself still belongs to flach, and the height
    // 3 in the table to hoch.
    const double grenze = 2 * std::sqrt(2.0 * 1.0);
    struct Fall
    {
        double hoehe, r_unten, r_oben;
        bool lf, lh, rf, rh;
    };
    // The height and either radius are accepted from 1e-9 on and refused at 0.99e-9. Equal radii
    // are refused by all four classes, whether the height is 1 or 3, and so is a NaN height. With
    // radii 1e-9 and 1 the bound between low and high drops to about 6.3e-5, so a height of 1
    // counts as high.
    const Fall faelle[] = {
        {grenze, 1, 2, true, false, false, false},
        {grenze, 2, 1, false, false, true, false},
        {1, 1, 1, false, false, false, false},
        {3, 1, 1, false, false, false, false},
        {1, 2, 1, false, false, true, false},
        {3, 1, 2, false, true, false, false},
        {1e-9, 1, 2, true, false, false, false},
        {0.99e-9, 1, 2, false, false, false, false},
        {1, 1e-9, 1, false, true, false, false},
        {1, 0.99e-9, 1, false, false, false, false},
        {1, 1, 1e-9, false, false, false, true},
        {1, 1, 0.99e-9, false, false, false, false},
        {std::nan(""), 1, 2, false, false, false, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(::testing::Message() << f.hoehe << " " << f.r_unten << " " << f.r_oben);
        EXPECT_EQ(nimmt_an(Art::links_flach, f.hoehe, f.r_unten, f.r_oben), f.lf);
        EXPECT_EQ(nimmt_an(Art::links_hoch, f.hoehe, f.r_unten, f.r_oben), f.lh);
        EXPECT_EQ(nimmt_an(Art::rechts_flach, f.hoehe, f.r_unten, f.r_oben), f.rf);
        EXPECT_EQ(nimmt_an(Art::rechts_hoch, f.hoehe, f.r_unten, f.r_oben), f.rh);
    }
    // At the bound the inscribed sphere touches both discs and the mantle.
    const Konus_links_flach k(grenze, 1, 2, 0);
    // The two bisectors now cross on the axis itself, so both bends fall together with mid height.
    EXPECT_NEAR(k.felder().r_halbierende_mitte, 0, 1e-12);
    EXPECT_NEAR(k.felder().z_knick_unten, k.felder().z_mitte, 1e-12);
    EXPECT_NEAR(k.felder().z_knick_oben, k.felder().z_mitte, 1e-12);
}

TEST(ContactCone, PointDistanceExamples)
{
    Konus_links_flach k(2, 1, 2, 0);
    Werkzeug& w = k;
    struct Fall
    {
        double p[3];
        double abstand;
        double normale[3];
        double kontakt[3];
    };
    // At height 1 the mantle radius is 1.5, so the point (3, 0, 1) is (3 - 1.5) * 0.894427 =
    // 1.341641 away, and its foot lies at 3 - 1.341641 * 0.894427 = 1.8. For a point inside, the
    // distance is negative and the contact point is the point itself, not its foot on the surface.
    const Fall faelle[] = {
        {{3, 0, 1}, 1.341641, {0.894427, 0, -0.447214}, {1.8, 0, 1.6}},
        {{0, 2.5, 2.5}, 0.707107, {0, 0.707107, 0.707107}, {0, 2, 2}},
        {{0, 0, 3}, 1, {0, 0, 1}, {0, 0, 2}},
        {{0, 0, -1}, 1, {0, 0, -1}, {0, 0, 0}},
        {{1.2, 0, 0.5}, -0.044721, {0.894427, 0, -0.447214}, {1.2, 0, 0.5}},
        {{0.5, 0, 1.9}, -0.1, {0, 0, 1}, {0.5, 0, 1.9}},
        {{0.2, 0.3, 0.2}, -0.2, {0, 0, -1}, {0.2, 0.3, 0.2}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(::testing::Message() << f.p[0] << " " << f.p[1] << " " << f.p[2]);
        double n[3];
        double d;
        EXPECT_TRUE(w.abstand_punkt_kontakt(f.p, nullptr, nullptr, nullptr, nullptr, n, d));
        EXPECT_NEAR(d, f.abstand, 1e-6);
        expect6(n, f.normale[0], f.normale[1], f.normale[2]);
        double c[3];
        w.kontaktpunkt(c);
        expect6(c, f.kontakt[0], f.kontakt[1], f.kontakt[2]);
    }

    // Mid height on the axis: no normal, true whatever the neighbours, the
    // codes left as they were.
    const double mitte[3] = {0, 0, 1};
    const double q1[3] = {0, 0, 1};
    const double q2[3] = {0, 0, -1};
    int c1 = 7;
    int c2 = 7;
    double n[3];
    double d;
    EXPECT_TRUE(w.abstand_punkt_kontakt(mitte, q1, &c1, q2, &c2, n, d));
    // Both end discs are 1 away and the mantle 1.5 * 0.894427 = 1.34. The two disc normals are
    // opposite and equally good, so the normal is reported as zero.
    EXPECT_DOUBLE_EQ(d, -1);
    expect_vector(n, 0, 0, 0, 0);
    EXPECT_EQ(c1, 7);
    EXPECT_EQ(c2, 7);
    double c[3];
    w.kontaktpunkt(c);
    expect_vector(c, 0, 0, 1, 0);

    // Just outside the mantle within the band counts as touching it.
    const double m = 0.5;
    const double L = std::sqrt(1 + m * m);
    // Lies 0.5e-9 outwards along the normal from the mantle point (1.5, 0, 1). The distance must
    // come back as exactly 0, yet with the mantle's normal.
    const double aussen[3] = {1.5 + 0.5e-9 / L, 0, 1 - 0.5e-9 * m / L};
    w.abstand_punkt(aussen, nullptr, nullptr, nullptr, nullptr, n, d);
    EXPECT_EQ(d, 0);
    expect_vector(n, 1 / L, 0, -m / L, 1e-12);
}

TEST(ContactCone, PointVerdictsOnAxisBisectorAndNeighbours)
{
    // The axis of a high segment: every mantle normal is nearest, so the
    // mantle wedge test decides.
    Konus_links_hoch hoch(10, 1, 2, 0);
    const double achse[3] = {0, 0, 5};
    const double q1[3] = {0, 0.3, 1};
    const double q2[3] = {0, -0.2, 1};
    // Runs once without neighbours, where the verdict has to be true, and once with both. The
    // shared wedge test gets the same vectors, so the verdict and both codes can be compared
    // directly. The distance is the radius 1.5 at mid height over sqrt(1 + 0.1 * 0.1); the end
    // discs are 5 away.
    for (const bool mit : {false, true}) {
        int c1 = 7, c2 = 7, e1 = 7, e2 = 7;
        double n[3];
        double d;
        const bool ist = hoch.abstand_punkt(achse, mit ? q1 : nullptr, &c1, mit ? q2 : nullptr, &c2, n, d);
        const bool soll = Werkzeug_irreg::keiltest_mantel_links(hoch.felder().steigung, achse, mit ? q1 : nullptr,
                                                                &e1, mit ? q2 : nullptr, &e2);
        EXPECT_NEAR(d, -1.5 / std::sqrt(1.01), 1e-12);
        EXPECT_NEAR(d, -1.492556, 1e-6);
        expect_vector(n, 0, 0, 0, 0);
        EXPECT_EQ(ist, soll);
        EXPECT_EQ(c1, e1);
        EXPECT_EQ(c2, e2);
        if (!mit)
            EXPECT_TRUE(ist);
    }

    // On the lower bisector r = 1 - 0.618034 z the lower rim's wedge test
    // decides; the normals are passed in the meridian frame of (x, 0, z).
    Konus_links_flach flach(2, 1, 2, 0);
    const double z = 0.5;
    // This gives r = 0.690983, where the lower disc and the mantle are equally far: (1.25 -
    // 0.690983) * 0.894427 = 0.5.
    const double r = flach.felder().halbierende_unten[0] * z + flach.felder().halbierende_unten[1];
    const double p[3] = {r, 0, z};
    // The wedge test is given its point in the plane x = 0 with r as second coordinate. That is a
    // quarter turn about the axis, (x, y, z) to (-y, x, z), and the neighbour vectors must make
    // the same turn or the two verdicts would answer different questions.
    const double p_l[3] = {0, r, z};
    const double n1[3] = {1, 0, -0.1}; // meridian (0, 1, -0.1)
    const double n1_l[3] = {0, 1, -0.1};
    const double n2[3] = {0, 1, 0.5}; // meridian (-1, 0, 0.5)
    const double n2_l[3] = {-1, 0, 0.5};
    int c1 = 7, c2 = 7, e1 = 7, e2 = 7;
    double n[3];
    double d;
    const bool ist = flach.abstand_punkt(p, n1, &c1, n2, &c2, n, d);
    const bool soll = Werkzeug_irreg::keiltest_unterer_rand(0.5, p_l, n1_l, &e1, n2_l, &e2);
    EXPECT_NEAR(d, -0.5, 1e-12);
    expect_vector(n, 0, 0, 0, 0);
    EXPECT_EQ(ist, soll);
    EXPECT_EQ(c1, e1);
    EXPECT_EQ(c2, e2);

    // The neighbour verdict at (3, 0, 1), nearest the mantle: codes count
    // beyond 1e-8 only.
    const double m = 0.5;
    const double L = std::sqrt(1 + m * m);
    const double g[3] = {1 / L, 0, -m / L};
    const double aussen[3] = {3, 0, 1};
    struct Fall
    {
        double s1;
        bool mit1;
        double s2;
        bool mit2;
        int c1, c2;
        bool urteil;
    };
    // Each neighbour vector is s * g, so its product with the unit normal g is s itself. A code is
    // the sign of s with a dead band of 1e-8, and it stays 7 when there is no neighbour. The first
    // neighbour spoils the verdict with code 1 and the second with code -1, so the pair (-1, 1)
    // passes and (-1, -1) fails.
    const Fall faelle[] = {
        {1.5e-8, true, 0, false, 1, 7, false},   {0.5e-8, true, 0, false, 0, 7, true},
        {-1.5e-8, true, 0, false, -1, 7, true},  {0, false, -1.5e-8, true, 7, -1, false},
        {0, false, -0.5e-8, true, 7, 0, true},   {0, true, 0, true, 0, 0, true},
        {-1.5e-8, true, 1.5e-8, true, -1, 1, true}, {-1.5e-8, true, -1.5e-8, true, -1, -1, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(::testing::Message() << f.s1 << " " << f.s2);
        const double a[3] = {f.s1 * g[0], 0, f.s1 * g[2]};
        const double b[3] = {f.s2 * g[0], 0, f.s2 * g[2]};
        int k1 = 7, k2 = 7;
        EXPECT_EQ(flach.abstand_punkt(aussen, f.mit1 ? a : nullptr, &k1, f.mit2 ? b : nullptr, &k2, n, d),
                  f.urteil);
        EXPECT_EQ(k1, f.c1);
        EXPECT_EQ(k2, f.c2);
    }
}

TEST(ContactCone, RadiusAndRayExamples)
{
    const Konus_links_flach links(1, 1, 2, 0.5);
    const Konus_rechts_flach rechts(1, 2, 1, 0);
    // Both end heights belong to the segment; 0.01 beyond them the radius is given as 0 rather
    // than carried on along the mantle.
    const std::pair<double, double> radien_l[] = {{0.5, 1}, {1.0, 1.5}, {1.5, 2}, {0.49, 0}, {1.51, 0}};
    for (const auto& [z, r] : radien_l)
        EXPECT_NEAR(links.radius(z), r, 1e-12) << z;
    const std::pair<double, double> radien_r[] = {{0, 2}, {0.25, 1.75}, {1, 1}, {-0.01, 0}, {1.01, 0}};
    for (const auto& [z, r] : radien_r)
        EXPECT_NEAR(rechts.radius(z), r, 1e-12) << z;

    struct Fall
    {
        const Konus* k;
        double p[3], d[3];
        int n;
        double t0, t1;
    };
    // Parameters count against the direction, X = P - t * D: from (5, 0, 1) along x the radius 1.5
    // is met at t = 3.5 and 6.5. A line that grazes the mantle yields two equal values, not one.
    // From (-2.5, 0, -1) the line enters through the lower disc at (0.5, 0, 0.5) and leaves
    // through the mantle at (1.5, 0, 1). In rows with n = 0 the last two numbers are not compared.
    const Fall faelle[] = {
        {&links, {5, 0, 1}, {1, 0, 0}, 2, 3.5, 6.5},
        {&links, {1.5, 5, 1}, {0, 1, 0}, 2, 5, 5},
        {&links, {-2.5, 0, -1}, {-2, 0, -1}, 2, 1.5, 2},
        {&links, {5, 0, 0}, {1, 0, 0}, 0, 0, 0},
        {&links, {-10, 0, -2}, {1, 0, 0.1}, 0, 0, 0},
        {&links, {0, 0, 5}, {0, 0, 1}, 2, 3.5, 4.5}, // through the apex: a double root
        {&links, {1.2, 0, 5}, {0, 0, 1}, 2, 3.5, 4.3},
        {&links, {1.2, 0, -5}, {0, 0, -1}, 2, 5.7, 6.5},
        {&links, {3, 0, 5}, {0, 0, 1}, 0, 0, 0},
        {&links, {3, 0, 2.5}, {1, 0, 1}, 2, 1, 2}, // along a generator
        {&links, {0, 0, 1}, {-1, 0, -1}, 2, -0.5, 0.5}, // parallel to a generator, c > 0
        {&links, {0, 0, 1}, {1, 0, 1}, 2, -0.5, 0.5}, // the same line reversed, c < 0
        {&links, {3, 0, 1}, {-1, 0, -1}, 0, 0, 0}, // parallel outside, c < 0 at the entry
        {&links, {3, 0, 1}, {1, 0, 1}, 0, 0, 0}, // parallel outside, c > 0 at the exit
        {&links, {5, 0, 1}, {0, 0, 0}, 0, 0, 0},
        {&rechts, {1.2, 0, 5}, {0, 0, 1}, 2, 4.2, 5},
        {&rechts, {1.2, 0, -5}, {0, 0, -1}, 2, 5, 5.8},
        {&rechts, {0, 0, 5}, {0, 0, 1}, 2, 4, 5},
        {&rechts, {3, 0, 5}, {0, 0, 1}, 0, 0, 0},
        {&rechts, {3, 0, -1}, {1, 0, -1}, 2, 1, 2},
        {&rechts, {0, 0, 0.5}, {1, 0, 1}, 2, -0.5, 0.5}, // parallel inside, c > 0
        {&rechts, {0, 0, 0.5}, {-1, 0, -1}, 2, -0.5, 0.5}, // reversed, c < 0
        {&rechts, {3, 0, 0.5}, {-1, 0, 1}, 0, 0, 0}, // parallel outside, c < 0 at the entry
        {&rechts, {5, 0, 0.5}, {0, 0, 0}, 0, 0, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(::testing::Message() << (f.k == &links ? "links " : "rechts ") << f.p[0] << " " << f.p[1]
                                          << " " << f.p[2] << " / " << f.d[0] << " " << f.d[1] << " " << f.d[2]);
        double t[2] = {-99, -99};
        ASSERT_EQ(f.k->schnitt_gerade(Punkt(f.p), f.d, t), f.n);
        if (f.n == 2) {
            EXPECT_NEAR(t[0], f.t0, 1e-9);
            EXPECT_NEAR(t[1], f.t1, 1e-9);
        } else {
            // On a miss the caller's parameters have to stay as they were.
            EXPECT_EQ(t[0], -99);
        }
        // A short motion is classed as a long one: the same crossings, in
        // its own longer parameters.
        if (f.d[0] == 0 && f.d[1] == 0 && f.d[2] == 0)
            continue;
        // A direction shortened by 1e-4 stretches the parameters by 1e4: 3.5 becomes 35000 and is
        // scaled back before the comparison. A tolerance tied to the length of the direction would
        // change the count of crossings here.
        const double kurz[3] = {f.d[0] * 1e-4, f.d[1] * 1e-4, f.d[2] * 1e-4};
        ASSERT_EQ(f.k->schnitt_gerade(Punkt(f.p), kurz, t), f.n);
        if (f.n == 2) {
            EXPECT_NEAR(t[0] * 1e-4, f.t0, 1e-9);
            EXPECT_NEAR(t[1] * 1e-4, f.t1, 1e-9);
        }
    }
    // A zero direction from inside the mantle cone cannot be answered.
    double t[2] = {-99, -99};
    // The same zero direction from (5, 0, 1), outside the mantle, is in the table with 0
    // crossings. From the axis the call throws instead and leaves t alone.
    EXPECT_THROW(strahl(links, 0, 0, 1, 0, 0, 0, t), WerkzeugFehler);
    EXPECT_THROW(strahl(rechts, 0, 0, 0.5, 0, 0, 0, t), WerkzeugFehler);
    EXPECT_EQ(t[0], -99);
}

TEST(ContactCone, PlaneSectionSupportAndSide)
{
    const Konus_links_flach k(1, 1, 2, 0.5);
    struct Ebene
    {
        double n[3], h;
        bool trifft;
        double s[3];
    };
    // The plane is n * x + h = 0, so n = (0, 0, 1) with h = -1 means z = 1. An end face still
    // counts as hit slightly beyond it: 0.5e-9 above z = 1.5 hits, 2e-9 above misses. On a hit s
    // lies in the plane; on a miss it is not written.
    const Ebene ebenen[] = {
        {{0, 0, 1}, -1, true, {0, 0, 1}},
        {{0, 0, 1}, -2, false, {}},
        {{0, 0, 1}, -1.5000000005, true, {0, 0, 1.5000000005}},
        {{0, 0, 1}, -1.500000002, false, {}},
        {{1, 0, 0}, -1, true, {1, 0, 1.5}},
        {{1, 0, 0}, -2, true, {2, 0, 1.5}},
        {{1, 0, 0}, -2.1, false, {}},
        {{1, 0, -1}, 0, true, {1.0625, 0, 1.0625}},
    };
    for (const Ebene& e : ebenen) {
        SCOPED_TRACE(::testing::Message() << e.n[0] << " " << e.n[1] << " " << e.n[2] << " " << e.h);
        double s[3] = {-99, -99, -99};
        ASSERT_EQ(k.schnitt_ebene(e.n, e.h, s), e.trifft);
        if (e.trifft)
            expect_vector(s, e.s[0], e.s[1], e.s[2], 1e-9);
        else
            EXPECT_EQ(s[0], -99);
    }

    struct Stuetze
    {
        double n[3];
        int art1;
        double a1[3], b1[3], r1;
        int art2;
        double a2[3], b2[3], r2;
    };
    // The kind is 0 for a single point, 1 for a generator from punkt to punkt2 and 2 for an end
    // circle about punkt. With n = (1, 0, -1) both rims give 1 - 0.5 = 2 - 1.5 = 0.5, so the whole
    // generator is extreme. With (1, 0, -10) the lower rim wins, -4 against -13. For a vertical n,
    // plus is the lower circle whichever way n points.
    const Stuetze stuetzen[] = {
        {{0, 0, 1}, 2, {0, 0, 0.5}, {}, 1, 2, {0, 0, 1.5}, {}, 2},
        {{0, 0, -1}, 2, {0, 0, 0.5}, {}, 1, 2, {0, 0, 1.5}, {}, 2},
        {{1, 0, 0}, 0, {2, 0, 1.5}, {}, 0, 0, {-2, 0, 1.5}, {}, 0},
        {{1, 0, -10}, 0, {1, 0, 0.5}, {}, 0, 0, {-2, 0, 1.5}, {}, 0},
        {{1, 0, -1}, 1, {1, 0, 0.5}, {2, 0, 1.5}, 0, 0, {-2, 0, 1.5}, {}, 0},
        {{1, 0, 1}, 0, {2, 0, 1.5}, {}, 0, 1, {-1, 0, 0.5}, {-2, 0, 1.5}, 0},
    };
    // Compares punkt2 and kreisradius only for the kinds that use them, which is why b may be
    // nullptr for a single point. An ASSERT ends this lambda and not the test, so the next
    // direction is still tried.
    const auto pruefe = [](const Extrempunkt& e, int art, const double* a, const double* b, double r) {
        ASSERT_EQ(e.art, art);
        expect_vector(e.punkt, a[0], a[1], a[2], 1e-12);
        if (art == 1)
            expect_vector(e.punkt2, b[0], b[1], b[2], 1e-12);
        if (art == 2)
            EXPECT_EQ(e.kreisradius, r);
    };
    for (const Stuetze& s : stuetzen) {
        SCOPED_TRACE(::testing::Message() << s.n[0] << " " << s.n[1] << " " << s.n[2]);
        Extrempunkt plus{};
        Extrempunkt minus{};
        k.extrempunkte(s.n, 0, plus, minus);
        pruefe(plus, s.art1, s.a1, s.b1, s.r1);
        pruefe(minus, s.art2, s.a2, s.b2, s.r2);
    }
    const Konus_rechts_flach rechts(1, 2, 1, 0);
    const double n[3] = {1, 0, -1};
    Extrempunkt plus{};
    Extrempunkt minus{};
    rechts.extrempunkte(n, 0, plus, minus);
    // In direction (1, 0, -1) the lower rim gives 2 and the upper one 0, a single point. On the
    // opposite side (-2, 0, 0) and (-1, 0, 1) both give -2, so the extreme is a generator.
    const double a1[3] = {2, 0, 0}, a2[3] = {-2, 0, 0}, b2[3] = {-1, 0, 1};
    pruefe(plus, 0, a1, nullptr, 0);
    pruefe(minus, 1, a2, b2, 0);

    struct Seite
    {
        double x[3], d[3];
        int soll;
    };
    // The answer is 1 where d leaves the solid at x, -1 where it enters, and 0 where it runs along
    // the mantle. At the lower rim (1, 0, 0.5) straight up gives -1, because the segment widens
    // above that point.
    const Seite seiten[] = {
        {{1.5, 0, 1}, {1, 0, 0}, 1},     {{1.5, 0, 1}, {0, 0, 1}, -1},    {{1.5, 0, 1}, {1, 0, 1}, 0},
        {{1, 0, 0.5}, {0, 0, 1}, -1},    {{1, 0, 0.5}, {1, 0, 0}, 1},     {{1, 0, 0.5}, {-1, 0, -1}, 1},
        {{2, 0, 1.5}, {-1, 0, -1}, 0},   {{0.5, 0, 0.5}, {0, 0, -1}, 1},  {{0.5, 0, 1.5}, {0, 0, -1}, -1},
        {{0, 0, 1}, {1, 0, 0}, 0}, // on the axis between the end planes: no face
    };
    for (const Seite& s : seiten)
        EXPECT_EQ(k.seite(s.x, s.d, nullptr, 1), s.soll) << s.x[0] << " " << s.x[2] << " / " << s.d[0] << " " << s.d[2];
}

TEST(ContactCone, PlaneDistanceExamples)
{
    Konus_links_flach lf(1, 1, 2, 0.5);
    Konus_links_hoch lh(4, 1, 2, 0);
    Konus_rechts_hoch rh(4, 2, 1, 0);
    const double w = std::sqrt(0.5);
    struct Fall
    {
        Konus* k;
        double p[3], n[3];
        double abstand;
        double richtung[3]; // checked when the plane misses
        double kontakt[3];
    };
    // The plane passes through p with normal n. When it misses, the distance is positive and the
    // direction points from the cone to the plane, whichever sign n has. When it cuts, the value
    // is minus the depth of the deepest point in the section: the plane x = 1.8 has that point at
    // height 1.417157, which is 0.082843 below the upper disc and just as far from the mantle.
    const Fall faelle[] = {
        {&lf, {0, 0, 2}, {0, 0, 1}, 0.5, {0, 0, 1}, {0, 0, 1.5}},
        {&lf, {0, 0, 2}, {0, 0, -1}, 0.5, {0, 0, 1}, {0, 0, 1.5}},
        {&lf, {0, 0, 0.75}, {0, 0, 1}, -0.25, {}, {0, 0, 0.75}},
        {&lf, {0, 0, 1}, {0, 0, 1}, -0.5, {}, {0, 0, 1}},
        {&lf, {0, 0, 1.5}, {0, 0, 1}, 0, {}, {0, 0, 1.5}},
        {&lf, {3, 0, 0}, {1, 0, 0}, 1, {1, 0, 0}, {2, 0, 1.5}},
        {&lf, {3, 0, 0}, {-1, 0, 0}, 1, {1, 0, 0}, {2, 0, 1.5}},
        {&lf, {1.8, 0, 0}, {1, 0, 0}, -0.082843, {}, {1.8, 0, 1.417157}},
        {&lf, {0.5, 0, 0}, {1, 0, 0}, -0.5, {}, {0.5, 0, 1}},
        {&lf, {1.570711, 0, 0.929289}, {w, 0, -w}, 0.1, {w, 0, -w}, {1.5, 0, 1}},
        {&lf, {1.570711, 0, 0.929289}, {-w, 0, w}, 0.1, {w, 0, -w}, {1.5, 0, 1}},
        {&lf, {1.429289, 0, 1.070711}, {w, 0, -w}, -0.1, {}, {1.358579, 0, 1}},
        {&lh, {0, 0, 2}, {0, 0, 1}, -1.455214, {}, {0, 0, 2}},
        {&lh, {0, 0, 1}, {0, 0, 1}, -1, {}, {0, 0, 1}},
        {&lh, {0, 0, 3}, {0, 0, 1}, -1, {}, {0, 0, 3}},
        {&lh, {0.5, 0, 0}, {1, 0, 0}, -1.171165, {}, {0.5, 0, 2.828835}},
        {&rh, {0.5, 0, 0}, {1, 0, 0}, -1.171165, {}, {0.5, 0, 1.171165}},
        {&rh, {0.5, 0, 0}, {-1, 0, 0}, -1.171165, {}, {0.5, 0, 1.171165}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(::testing::Message() << f.p[0] << " " << f.p[2] << " / " << f.n[0] << " " << f.n[2]);
        double r[3];
        const double d = f.k->abstand_ebene_kontakt(f.p, f.n, r);
        EXPECT_NEAR(d, f.abstand, 1e-6);
        double c[3];
        f.k->kontaktpunkt(c);
        expect6(c, f.kontakt[0], f.kontakt[1], f.kontakt[2]);
        if (d > 0)
            expect6(r, f.richtung[0], f.richtung[1], f.richtung[2]);
        double r3[3];
        // Compared without tolerance: the variant that records the contact point and the plain one
        // have to return the same double.
        EXPECT_EQ(f.k->abstand_ebene(f.p, f.n, r3), d);
    }
    // Inside, the direction is the mantle normal pointing towards the plane.
    double r[3];
    const double innen[3] = {1.429289, 0, 1.070711};
    const double n[3] = {w, 0, -w};
    // The plane lies 0.1 inside the mantle. n goes in as the outward normal (w, 0, -w), and the
    // direction comes back reversed, from the mantle inwards to the plane.
    lf.abstand_ebene(innen, n, r);
    expect6(r, -w, 0, w);
}

TEST(ContactCone, LineExamples)
{
    Konus_links_flach lf(2, 1, 2, 0);
    Konus_links_hoch lh(10, 1, 2, 0);
    Konus_rechts_flach rf(2, 2, 1, 0);
    Konus_rechts_hoch rh(10, 2, 1, 0);
    // At this height on the axis the upper disc and the mantle are equally far, 10 - 8.190025 =
    // 1.809975. It is the deepest place in the segment, and the narrowing twin has it at height
    // 1.809975.
    const double knick = lh.felder().z_knick_oben;
    EXPECT_NEAR(knick, 8.190025, 1e-6);
    struct Fall
    {
        Konus* k;
        double p[3], d[3];
        double abstand;
        double normale[3];
        double kontakt[3];
        bool normale_pruefen;
    };
    // A vertical or sloping direction stands for the whole line: from z = 0.5 with direction (0,
    // 0, 1) the nearest rim is still found at z = 2. Inside, the contact is the deepest point of
    // the line; for x = 1 that is height 1.381966 on the upper bisector, 2 - 1.381966 = 0.618034
    // below the disc. A zero direction is measured as the point itself. The last field says
    // whether the normal is compared.
    const Fall faelle[] = {
        {&lf, {3, 0, 0.5}, {0, 0, 1}, 1, {1, 0, 0}, {2, 0, 2}, true},
        {&rf, {3, 0, 0.5}, {0, 0, 1}, 1, {1, 0, 0}, {2, 0, 0}, true},
        {&lf, {0.2, 0, 0}, {0, 0, 1}, -1, {0, 0, 0}, {0.2, 0, 1}, true},
        {&lf, {0, 0, 1}, {0, 0, 0}, -1, {0, 0, 0}, {0, 0, 1}, true},
        {&lf, {1, 0, 0}, {0, 0, 1}, -0.618034, {0, 0, 0}, {1, 0, 1.381966}, true},
        {&lh, {0, 0, 0}, {0, 0, 1}, -1.809975, {0, 0, 0}, {0, 0, knick}, false},
        {&rh, {0, 0, 0}, {0, 0, 1}, -1.809975, {0, 0, 0}, {0, 0, 1.809975}, false},
        {&lh, {0, 0, knick}, {1, 0, 1}, -1.809975, {0, 0, 0}, {0, 0, knick}, true},
        {&lh, {0, 0, 5}, {1, 0, 1}, -1.492556, {0, 0.995037, -0.099504}, {0, 0, 5}, true},
        {&lf, {0, 0, 1}, {1, 0, 1}, -1, {0, 0, 0}, {0, 0, 1}, true},
        {&lf, {-5, 3, 1}, {10, 0, 0}, 1.341641, {0, 0.894427, -0.447214}, {0, 1.8, 1.6}, true},
        {&lf, {3, 0, 1}, {0, 1, 0}, 1.341641, {0.894427, 0, -0.447214}, {1.8, 0, 1.6}, true},
        {&lf, {3, 0, 0}, {0, 1, 1}, 1.440921, {0.829123, 0.395319, -0.395319}, {1.805299, 0.860752, 2}, true},
        {&lf, {3, 0, 0}, {0.1, 0, 1}, 1.194045, {0.995037, 0, -0.099504}, {2, 0, 2}, true},
        {&lf, {0.5, -2, 0.3}, {0, 1, 0.3}, -0.854766, {0.884308, 0.134164, -0.447214}, {0.5, 0.075858, 0.922757}, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(::testing::Message() << f.p[0] << " " << f.p[1] << " " << f.p[2] << " / " << f.d[0] << " "
                                          << f.d[1] << " " << f.d[2]);
        double n[3];
        double d = 99;
        Werkzeug& w = *f.k;
        EXPECT_TRUE(w.abstand_gerade_kontakt(f.p, f.d, nullptr, nullptr, n, d));
        EXPECT_NEAR(d, f.abstand, 1e-6);
        if (f.normale_pruefen)
            expect6(n, f.normale[0], f.normale[1], f.normale[2]);
        double c[3];
        w.kontaktpunkt(c);
        expect6(c, f.kontakt[0], f.kontakt[1], f.kontakt[2]);
        double n2[3];
        double d2 = 99;
        w.abstand_gerade(f.p, f.d, nullptr, nullptr, n2, d2);
        EXPECT_EQ(d2, d);
    }

    // A parallel line's own verdict has no tolerance.
    double n[3];
    double d;
    // schief leans only 1e-9 against the normal (1, 0, 0) and already turns the verdict to false.
    // abstand_linienpunkt, by contrast, lets up to 1e-8 pass, as LineMemberVerdicts checks.
    const double p[3] = {3, 0, 0.5}, achse[3] = {0, 0, 1}, y[3] = {0, 1, 0}, schief[3] = {-1e-9, 1, 0};
    EXPECT_TRUE(lf.abstand_gerade(p, achse, y, y, n, d));
    EXPECT_FALSE(lf.abstand_gerade(p, achse, schief, y, n, d));
    // The deepest disc gives true whatever the test direction.
    const double innen[3] = {0.2, 0, 0}, gegen[3] = {1, 0, 0};
    EXPECT_TRUE(lf.abstand_gerade(innen, achse, gegen, y, n, d));
    // Horizontal lines keep to P..P + D.
    const double q[3] = {1, 3, 1}, vor[3] = {2, 0, 0}, zurueck[3] = {-2, 0, 0};
    lf.abstand_gerade(q, vor, nullptr, nullptr, n, d);
    EXPECT_NEAR(d, 1.486786, 1e-6);
    lf.abstand_gerade(q, zurueck, nullptr, nullptr, n, d);
    EXPECT_NEAR(d, 1.341641, 1e-6);
    const double h[3] = {3, 0, 1}, hd[3] = {0, 1, 0}, innen_n[3] = {-1, 0, 0}, aussen_n[3] = {1, 0, 0};
    EXPECT_FALSE(lf.abstand_gerade(h, hd, innen_n, y, n, d));
    EXPECT_TRUE(lf.abstand_gerade(h, hd, aussen_n, y, n, d));
}

// An edge tilted by less than the horizontal band is a horizontal line: both
// line slots measure it at its point nearest to the axis when that lies on
// the edge, and otherwise at its end there, its tilt ignored. The least
// distance along this edge lies about 2.5e-7 lower, within its rise.
TEST(ContactCone, NearlyHorizontalEdgeIsMeasuredAsAHorizontalOne)
{
    Konus_links_flach k(1.5, 1, 2, -0.3);
    const double P[3] = {0.61186041851440343, 0.58038638733809855, -0.42365036043051774};
    const double B[3] = {1.4890106476863045, -0.46231079548796095, -0.42364973298900122};
    const double D[3] = {B[0] - P[0], B[1] - P[1], B[2] - P[2]};
    // These assertions guard the premises of the case: the rise, about 6.3e-7, is within the band,
    // and the point nearest the axis, at t0 of about 0.037, lies strictly between the ends. With
    // other numbers the three rows below would no longer test what they name.
    ASSERT_LT(std::fabs(D[2]), 1e-6);
    const double t0 = -skalar2(P, D) / skalar2(D, D);
    ASSERT_GT(t0, 0);
    ASSERT_LT(t0, 1);
    const double Q0[3] = {P[0] + t0 * D[0], P[1] + t0 * D[1], P[2] + t0 * D[2]};
    const double R[3] = {-D[0], -D[1], -D[2]};
    // Going on from B leads away from the axis, so the start B is measured. Going back from Q0
    // starts at the nearest point already, so Q0 is measured.
    const struct {
        const char* was;
        const double* anfang;
        const double* richtung;
        const double* gemessen;
    } faelle[] = {{"the edge from P", P, D, Q0}, {"beyond its nearest point", B, D, B}, {"back from it", Q0, R, Q0}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.was);
        double n_soll[3], d_soll, n5_soll[3], d5_soll, c_soll[3];
        k.abstand_linienpunkt(fall.gemessen, fall.richtung, nullptr, nullptr, n_soll, d_soll);
        k.abstand_linienpunkt_kontakt(fall.gemessen, fall.richtung, nullptr, nullptr, n5_soll, d5_soll);
        // Copied out at once, because the line query further down records its own contact point in
        // the same shape.
        k.kontaktpunkt(c_soll);
        double normale[3], abstand, n5[3], d5, c[3];
        k.abstand_gerade(fall.anfang, fall.richtung, nullptr, nullptr, normale, abstand);
        // Expected and actual value come from a measurement at the same point, so they are
        // compared without tolerance.
        EXPECT_EQ(abstand, d_soll);
        expect_vector(normale, n_soll[0], n_soll[1], n_soll[2], 0);
        k.abstand_gerade_kontakt(fall.anfang, fall.richtung, nullptr, nullptr, n5, d5);
        EXPECT_EQ(d5, d5_soll);
        k.kontaktpunkt(c);
        expect_vector(c, c_soll[0], c_soll[1], c_soll[2], 0);
    }
}

TEST(ContactCone, LineFailuresLeaveTheNormalZeroAndTheContactPoint)
{
    // Segments far up the axis, where doubles grow coarse: 1e7 up, a line
    // passing just outside the upper rim leaves the foot search unable to
    // narrow its bracket below their spacing; 1e8 up, the profile's
    // crossing with the upper bisector loses its root to rounding.
    struct Fall
    {
        double z_unten;
        double P[3], D[3];
        const char* meldung;
    };
    const Fall faelle[] = {
        {1e7, {1.1075807820037509, 0, 10000004.697960962}, {0, 0.61724845194459643, 1},
         "profil_lotfusspunkt: keine Konvergenz, z0=10000002.0000000019  z1=10000002.0000000000\n"},
        {1e8, {0.84802791785578258, 0, 100000004.861261}, {0, 0.63304651584076732, 1}, ""},
    };
    for (const Fall& f : faelle) {
        Konus_links_flach fern(2, 1, 2, f.z_unten);
        Werkzeug& w = fern;
        // A query that succeeds first gives the shape a known contact point, which the failing
        // queries must then leave in place.
        const double vorher_p[3] = {5, 0, f.z_unten + 1}, vorher_d[3] = {0, 0, 1};
        double n[3];
        double d = 0;
        ASSERT_TRUE(w.abstand_gerade_kontakt(vorher_p, vorher_d, nullptr, nullptr, n, d));
        double vorher[3];
        w.kontaktpunkt(vorher);
        for (const bool kontakt : {false, true}) {
            SCOPED_TRACE(::testing::Message() << f.z_unten << (kontakt ? " slot 5" : " slot 2"));
            // Preset to 9 to show that the normal is cleared even though the call fails, while the
            // 77 in abstand shows that no distance is written. A caller that catches the exception
            // still holds its old distance.
            double normale[3] = {9, 9, 9};
            double abstand = 77;
            ::testing::internal::CaptureStderr();
            if (kontakt)
                EXPECT_THROW(w.abstand_gerade_kontakt(f.P, f.D, nullptr, nullptr, normale, abstand), WerkzeugFehler);
            else
                EXPECT_THROW(w.abstand_gerade(f.P, f.D, nullptr, nullptr, normale, abstand), WerkzeugFehler);
            // Fetching the text also ends the capture. GoogleTest allows one stderr capture at a
            // time, so each pass has to close its own before the next one starts.
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), f.meldung);
            expect_vector(normale, 0, 0, 0, 0);
            EXPECT_EQ(abstand, 77);
            double danach[3];
            w.kontaktpunkt(danach);
            expect_vector(danach, vorher[0], vorher[1], vorher[2], 0);
        }
    }
}

TEST(ContactCone, LineMemberVerdicts)
{
    Konus_links_flach lf(2, 1, 2, 0);
    Konus_links_hoch lh(10, 1, 2, 0);
    const double D[3] = {0, 1, 0};
    double n[3];
    double d;
    // Against the test direction only beyond 1e-8.
    const double p[3] = {3, 0, 1};
    const double m = 0.5, L = std::sqrt(1.25);
    // The normal at p is (1, 0, -0.5) / L, so the factor L cancels in the product: knapp gives
    // -0.9e-8, still within the band, and zu_weit gives -1.1e-8, beyond it.
    const double knapp[3] = {-0.9e-8 * L, 0, 0}, zu_weit[3] = {-1.1e-8 * L, 0, 0}, w[3] = {0, 0, 1};
    (void)m;
    EXPECT_TRUE(lf.abstand_linienpunkt(p, D, knapp, w, n, d));
    EXPECT_FALSE(lf.abstand_linienpunkt(p, D, zu_weit, w, n, d));
    const double gegen[3] = {-1, 0, 0};
    EXPECT_FALSE(lf.abstand_linienpunkt(p, D, gegen, w, n, d));
    EXPECT_NEAR(d, 1.341641, 1e-6);

    // On the lower bisector the cross test on the face normal decides.
    const double bis[3] = {(5 - std::sqrt(5.0)) / 4, 0, 0.5};
    // W1 and W2 are opposite directions with the same face normal, and reversing the one reverses
    // the verdict.
    const double N[3] = {0, 0, 1}, W1[3] = {0, 1, 0}, W2[3] = {0, -1, 0};
    EXPECT_FALSE(lf.abstand_linienpunkt_kontakt(bis, D, N, W1, n, d));
    EXPECT_NEAR(d, -0.5, 1e-12);
    expect_vector(n, 0, 0, 0, 0);
    EXPECT_TRUE(lf.abstand_linienpunkt(bis, D, N, W2, n, d));
    // Rounding to 6 decimals moves the point about 5.6e-9 towards the axis. That is enough to
    // break the tie: the lower disc is now nearest and its normal replaces the zero one.
    const double gerundet[3] = {0.690983, 0, 0.5};
    lf.abstand_linienpunkt(gerundet, D, nullptr, nullptr, n, d);
    expect_vector(n, 0, 0, -1, 1e-12);
    EXPECT_NEAR(d, -0.5, 1e-12);

    // The high segment's axis: the mantle normal, the meridian test decides.
    const double achse[3] = {0, 0, 3};
    // At height 3 the mantle is 1.3 / sqrt(1.01) = 1.293548 away and the lower disc 3. Around the
    // axis each meridian is equally near; the normal returned here lies in the one along D.
    EXPECT_TRUE(lh.abstand_linienpunkt_kontakt(achse, D, nullptr, nullptr, n, d));
    EXPECT_NEAR(d, -1.293548, 1e-6);
    expect6(n, 0, 0.995037, -0.099504);
    double c[3];
    lh.kontaktpunkt(c);
    expect_vector(c, 0, 0, 3, 0);
    const double Dq[3] = {1, 0, 0.2}, Nq[3] = {0, 0.3, 1}, Wq[3] = {1, 0, 0};
    double Pl[3] = {0, 0, 3};
    // The verdict is compared with the shared meridian test, fed with the same slope and vectors,
    // instead of with a fixed value.
    EXPECT_EQ(lh.abstand_linienpunkt(achse, Dq, Nq, Wq, n, d),
              Werkzeug_irreg::meridiantest_positiv(lh.felder().steigung, Pl, Dq, Nq, Wq));
    const double tief[3] = {0, 0, lh.felder().z_knick_oben};
    lh.abstand_linienpunkt(tief, D, nullptr, nullptr, n, d);
    EXPECT_NEAR(d, -1.809975, 1e-6);
    expect_vector(n, 0, 0, 0, 0);
    // This rounded height is about 1.2e-7 above the bend, so the upper disc is nearer than the
    // mantle and its normal comes back instead of zero.
    const double tief_gerundet[3] = {0, 0, 8.190025};
    lh.abstand_linienpunkt(tief_gerundet, D, nullptr, nullptr, n, d);
    expect_vector(n, 0, 0, 1, 1e-12);
}

namespace {

// Slot 12 asked as an edge's ray query asks it: the plane of the edge and
// the motion, the edge's line in it, and slot 9's point of the section.
struct Kantenfrage
{
    // Any of these still at -99 after a call was not written by schnitt_kante.
    double t_ein = -99, k_ein = -99, t_aus = -99, k_aus = -99;

    // seite_n and seite_q flip the signs of the two plane normals, which must not affect the
    // answer. A fest_ein of 1 declares the entry as already known.
    void stellen(const Konus& k, const double A[3], const double B[3], const double v[3], double seite_n = 1,
                 double seite_q = 1, int fest_ein = 0, int fest_aus = 0)
    {
        const Kante kante(A, B);
        double n[3];
        // The motion must not run parallel to the edge, or this product is zero and there is no
        // sweep plane to normalise.
        kreuz3(v, kante.D, n);
        normiere3(n);
        for (double& x : n)
            x *= seite_n;
        // Computed after the sign has been applied, so that n and a, and likewise q and b,
        // describe the same plane for either sign.
        const double a = -skalar3(n, A);
        // q lies in the sweep plane at right angles to the edge. Together with b it fixes the
        // edge's line there, taken through the middle of the edge.
        double q[3];
        kreuz3(kante.D, n, q);
        normiere3(q);
        for (double& x : q)
            x *= seite_q;
        const double M[3] = {(A[0] + B[0]) / 2, (A[1] + B[1]) / 2, (A[2] + B[2]) / 2};
        const double b = -skalar3(q, M);
        // If the sweep plane misses the cone, schnitt_ebene leaves S at zero and its result is not
        // looked at. The edge query still runs, so that its own failure can be observed.
        double S[3] = {0, 0, 0};
        k.schnitt_ebene(n, a, S);
        const double leer[2] = {0, 0};
        k.schnitt_kante(kante, v, n, a, q, b, t_ein, fest_ein, k_ein, t_aus, fest_aus, k_aus, 0, leer, 0, leer, S);
    }
};

} // namespace

TEST(ContactCone, EdgeEntryAndExit)
{
    const Konus_links_flach lf(1, 1, 2, 0);
    const Konus_rechts_flach rf(1, 2, 1, 0);
    const double v[3] = {1, 0, 0};
    struct Fall
    {
        const Konus* k;
        double A[3], B[3];
        double t_ein, k_ein, t_aus, k_aus;
    };
    // The edge moves against v: at t = 3 the steep edge stands at x = 2 and touches the rim (2, 0,
    // 1) at (1 + 1) / 4 = 0.5 of its length. In the fourth row the contact is at y = 0.5, z = 1,
    // hence x = sqrt(4 - 0.25) = 1.936492 and t = 5 - 1.936492 = 3.063508. The edge parallel to
    // the mantle touches it from 0 to 0.5 of its length at once and reports the middle, 0.25.
    const Fall faelle[] = {
        {&lf, {5, 0, -1}, {5, 0, 3}, 3, 0.5, 7, 0.5}, // steep: the wide rim's chord ends
        {&rf, {5, 0, -1}, {5, 0, 3}, 3, 0.25, 7, 0.25},
        {&lf, {5, -1, 0.5}, {5, 1, 0.5}, 3.5, 0.5, 6.5, 0.5}, // flat, crossing both mantle lines
        {&lf, {5, 0, 0.75}, {5, 2, 1.75}, 3.0635083, 0.25, 6.9364917, 0.25}, // both pieces on one side
        {&lf, {3, 0, 0}, {5, 0, 2}, 2, 0.25, 6, 0.5}, // parallel to the mantle through the apex
        {&lf, {5, -2, -1}, {5, -2, 3}, 5, 0.5, 5, 0.5}, // grazing the wide rim
        {&lf, {5, -2 - 5e-10, -1}, {5, -2 - 5e-10, 3}, 5, 0.5, 5, 0.5},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(::testing::Message() << f.A[0] << " " << f.A[1] << " " << f.A[2] << " .. " << f.B[0] << " "
                                          << f.B[1] << " " << f.B[2]);
        // The four sign choices for the two normals have to give the same interval and the same
        // edge parameters.
        for (const double sn : {1.0, -1.0})
            for (const double sq : {1.0, -1.0}) {
                Kantenfrage frage;
                frage.stellen(*f.k, f.A, f.B, v, sn, sq);
                EXPECT_NEAR(frage.t_ein, f.t_ein, 1e-6);
                EXPECT_NEAR(frage.k_ein, f.k_ein, 1e-6);
                EXPECT_NEAR(frage.t_aus, f.t_aus, 1e-6);
                EXPECT_NEAR(frage.k_aus, f.k_aus, 1e-6);
            }
    }

    // A known entry is left as passed.
    Kantenfrage bekannt;
    const double A[3] = {5, 0, -1}, B[3] = {5, 0, 3};
    bekannt.stellen(lf, A, B, v, 1, 1, 1, 0);
    EXPECT_EQ(bekannt.t_ein, -99);
    EXPECT_EQ(bekannt.k_ein, -99);
    EXPECT_NEAR(bekannt.t_aus, 7, 1e-9);
    EXPECT_NEAR(bekannt.k_aus, 0.5, 1e-9);

    // A plane beyond the rim throws without a message.
    const double C[3] = {5, -2 - 2e-9, -1}, E[3] = {5, -2 - 2e-9, 3};
    Kantenfrage daneben;
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(daneben.stellen(lf, C, E, v), WerkzeugFehler);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    // Touching beyond the edge: only the entry's edge parameter is written.
    const double F[3] = {5, 0, 2}, G[3] = {5, 0, 3};
    Kantenfrage jenseits;
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(jenseits.stellen(lf, F, G, v), WerkzeugFehler);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "lambda_ein passt nicht: -1.0000000000\n");
    EXPECT_NEAR(jenseits.k_ein, -1, 1e-9);
    EXPECT_EQ(jenseits.t_ein, -99);
    EXPECT_EQ(jenseits.t_aus, -99);
    EXPECT_EQ(jenseits.k_aus, -99);

    // A flat edge in the plane that touches the cone along the mantle line
    // from (1, 0, 0) to (2, 0, 1): the section is that piece, touched first
    // at its upper end and last at its lower end; also 3e-10 off the plane.
    const double v_schraeg[3] = {1, 0, 1};
    for (const double neben : {0.0, 3e-10}) {
        // The tangent plane is x - z = 1. Taking d from x and adding it to z shifts the edge by
        // neben along that plane's normal, towards the inside of the cone.
        const double d = neben / std::sqrt(2.0);
        const double K[3] = {5 - d, -1, 4 + d}, L[3] = {5 - d, 1, 4 + d};
        for (const double sn : {1.0, -1.0})
            for (const double sq : {1.0, -1.0}) {
                SCOPED_TRACE(::testing::Message() << "tangent plane " << neben << " " << sn << " " << sq);
                Kantenfrage beruehrt;
                beruehrt.stellen(lf, K, L, v_schraeg, sn, sq);
                EXPECT_NEAR(beruehrt.t_ein, 3, 1e-8);
                EXPECT_NEAR(beruehrt.k_ein, 0.5, 1e-8);
                EXPECT_NEAR(beruehrt.t_aus, 4, 1e-8);
                EXPECT_NEAR(beruehrt.k_aus, 0.5, 1e-8);
            }
    }

    // A horizontal edge moved along an end face: the disc's extreme points.
    const double H[3] = {5, -0.5, 1}, J[3] = {5, 0.5, 1};
    Kantenfrage scheibe;
    scheibe.stellen(lf, H, J, v);
    // The upper disc has radius 2, so the edge meets it at 5 - 2 and leaves it at 5 + 2. For the
    // edge parameters the test asks no more than that they are finite.
    EXPECT_NEAR(scheibe.t_ein, 3, 1e-9);
    EXPECT_NEAR(scheibe.t_aus, 7, 1e-9);
    EXPECT_TRUE(std::isfinite(scheibe.k_ein) && std::isfinite(scheibe.k_aus));
}

TEST(ContactCone, SliceCapsRayThroughPointAndHollowPart)
{
    Konus_links_flach k(2, 1, 2, 0);
    // Both cuts fall inside the segment, so each gets a cap with the cone's own radius there, 1.25
    // and 1.75.
    const Werkzeugscheibe band(&k, 0.5, 1.5);
    ASSERT_TRUE(band.scheibe_unten() && band.scheibe_oben());
    EXPECT_DOUBLE_EQ(band.scheibe_unten()->scheibenradius(), k.radius(0.5));
    EXPECT_DOUBLE_EQ(band.scheibe_oben()->scheibenradius(), k.radius(1.5));
    EXPECT_DOUBLE_EQ(band.scheibe_oben()->hoehe(), 1.5);
    // The lower cut at -1 is beneath the cone, where there is nothing to close, so that cap is
    // absent and its pointer null. The upper cut at 1 still gets one.
    const Werkzeugscheibe unterhalb(&k, -1, 1);
    EXPECT_EQ(unterhalb.scheibe_unten(), nullptr);
    ASSERT_TRUE(unterhalb.scheibe_oben());
    EXPECT_DOUBLE_EQ(unterhalb.scheibe_oben()->scheibenradius(), 1.5);

    Lage lage;
    const double ursprung[3] = {0, 0, 0}, achse[3] = {0, 0, 1};
    // With the origin and the z axis the placement leaves coordinates as they are, so the ray
    // query through the point must match the shape's own exactly. t1 and t2 start alike, which
    // keeps the comparison valid for a miss too.
    lage.aus_achse(ursprung, achse);
    // Each row holds three numbers for the start and three for the direction; s + 3 passes the
    // latter.
    const double strahlen[][6] = {{5, 0, 1, 1, 0, 0}, {1.2, 0.3, 5, 0.1, 0, 1}, {3, 3, 3, 1, 1, 1}};
    for (const auto& s : strahlen) {
        Punkt p(s);
        double t1[2] = {0, 0}, t2[2] = {0, 0};
        EXPECT_EQ(p.schnitt_strahl(lage, k, s + 3, t1), k.schnitt_gerade(p, s + 3, t2));
        EXPECT_EQ(t1[0], t2[0]);
        EXPECT_EQ(t1[1], t2[1]);
    }

    const HohlWerkzeugTeilMacher macher;
    for (const Art art : {Art::links_flach, Art::links_hoch, Art::rechts_flach, Art::rechts_hoch}) {
        const bool links = art == Art::links_flach || art == Art::links_hoch;
        const bool flach = art == Art::links_flach || art == Art::rechts_flach;
        // Heights 1 and 6 lie on either side of 2 * sqrt(2) = 2.83, so each class accepts its
        // dimensions. The bounds -0.5, 0.5 and 5.5 are exact in binary, which allows the plain
        // equality checks below.
        auto kegel = mache(art, flach ? 1 : 6, links ? 1 : 2, links ? 2 : 1, -0.5);
        const auto teil = macher.aus_werkzeug(kegel.get());
        EXPECT_EQ(teil->z_unten(), -0.5);
        EXPECT_EQ(teil->z_oben(), flach ? 0.5 : 5.5);
        EXPECT_EQ(teil->radius_unten(), links ? 1 : 2);
        EXPECT_EQ(teil->radius_oben(), links ? 2 : 1);
    }
    Konus_links_flach aussen(1, 1, 2, 0);
    Konus_links_flach innen(1, 0.5, 1.5, 0);
    // Its top radius 2.5 exceeds the outer 2, so no wall would remain there. innen stays 0.5
    // inside the outer cone at each height.
    Konus_links_flach zu_weit(1, 0.5, 2.5, 0);
    EXPECT_NO_THROW(HohlWerkzeug(&aussen, &innen));
    EXPECT_THROW(HohlWerkzeug(&aussen, &zu_weit), HohlWerkzeugFehler);
}

// The reference itself: its arcs against the sphere shape, and an edge
// sweep whose ends follow from the geometry.
TEST(ContactCone, ReferenceArcsAndEdgeSweep)
{
    rotref::Profil kugel;
    kugel.bogen(1.5, 0, 1, M_PI, -M_PI); // the sphere of radius 1 about (0, 0, 1.5)
    Kugel k(1, 0.5);
    // The fixed seed repeats the same points on each run. Coordinates from -2 to 3 reach well
    // beyond the sphere, which spans 0.5 to 2.5 in height, so points inside and outside both
    // occur.
    std::mt19937_64 gen(3);
    std::uniform_real_distribution<double> u(-2, 3);
    for (int i = 0; i < 1000; ++i) {
        const double p[3] = {u(gen), u(gen), u(gen)};
        double n[3];
        double d;
        k.abstand_punkt(p, nullptr, nullptr, nullptr, nullptr, n, d);
        ASSERT_NEAR(kugel.abstand(p), d, 1e-12) << p[0] << " " << p[1] << " " << p[2];
    }

    // Edges along x at height 1 moved towards -y through a cone of radius
    // 1.5 there: one across the axis touches with its middle, one beside it
    // with its end nearer the axis.
    const rotref::Profil konus = rotref::konus(1, 1, 2, 0.5);
    const double A[3] = {-0.5, 5, 1}, B[3] = {0.5, 5, 1}, D[3] = {0, 1, 0};
    double t[2];
    double tiefe;
    ASSERT_EQ(konus.kantenstrahl(A, B, D, t, tiefe), 2);
    EXPECT_NEAR(t[0], 3.5, 1e-9);
    EXPECT_NEAR(t[1], 6.5, 1e-9);
    // The end at x = 0.5 is nearest the axis, and the half chord there is sqrt(1.5 * 1.5 - 0.5 *
    // 0.5) = sqrt(2).
    const double F[3] = {0.5, 5, 1}, G[3] = {1, 5, 1};
    ASSERT_EQ(konus.kantenstrahl(F, G, D, t, tiefe), 2);
    EXPECT_NEAR(t[0], 5 - std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(t[1], 5 + std::sqrt(2.0), 1e-9);
    // Height 1.6 is above the cone's top at 1.5, so this edge passes over it.
    const double C[3] = {-0.5, 5, 1.6}, E[3] = {0.5, 5, 1.6};
    EXPECT_EQ(konus.kantenstrahl(C, E, D, t, tiefe), 0);
}

// The reference's line search on convex functions of known least value:
// a kink, a smooth bowl, the least at an end, a plateau, and a bowl so
// shallow that rounding hides it from points close together; each without
// a guess and with one far off, and against bounds just either side.
TEST(ContactCone, ReferenceMinimumOfConvexFunctions)
{
    struct Fall
    {
        const char* name;
        double (*f)(double);
        double least;
    };
    const Fall faelle[] = {
        {"kink", [](double x) { return std::fabs(x - 0.3) + 0.5; }, 0.5},
        {"bowl", [](double x) { return (x - 0.62) * (x - 0.62) - 0.25; }, -0.25},
        {"end", [](double x) { return 2 * x + 1; }, 1},
        {"plateau", [](double x) { return std::max(0.0, std::fabs(x - 0.5) - 0.2) - 0.1; }, -0.1},
        {"shallow", [](double x) { return 1 + 1e-8 * (x - 0.9) * (x - 0.9); }, 1},
    };
    for (const Fall& fall : faelle) {
        // NaN means that no guess is given. It is the one value unequal to itself, which is how
        // the trace text below tells the two passes apart.
        for (const double vermutung : {std::numeric_limits<double>::quiet_NaN(), 0.1}) {
            SCOPED_TRACE(std::string(fall.name) + (vermutung == vermutung ? " with a guess" : ""));
            double t;
            const double wert = rotref::Profil::minimum(fall.f, 0, 1, t, 64, -std::numeric_limits<double>::infinity(),
                                                        vermutung);
            EXPECT_NEAR(wert, fall.least, 1e-12);
            // The returned position has to reach the least value as well, so that t and wert
            // belong together.
            EXPECT_NEAR(fall.f(t), fall.least, 1e-12);
            // With a bound just above the least value, the search must get down to that bound.
            // With one just below it, the search must not claim to have reached it.
            EXPECT_LE(rotref::Profil::minimum(fall.f, 0, 1, t, 64, fall.least + 1e-9, vermutung), fall.least + 1e-9);
            EXPECT_GT(rotref::Profil::minimum(fall.f, 0, 1, t, 64, fall.least - 1e-9, vermutung), fall.least - 1e-9);
        }
    }
}

namespace {

// One segment for the random tests. saat seeds its random cases, so that a failing case can be met
// again by running the same instance.
struct Zufall
{
    Art art;
    double hoehe, r_unten, r_oben, z_unten;
    unsigned saat;
};

// GoogleTest finds this function by its signature and uses it to describe the parameter in
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const Zufall& z, std::ostream* os)
{
    *os << z.hoehe << " " << z.r_unten << " " << z.r_oben << " " << z.z_unten;
}

// GoogleTest builds a new fixture for each test, so each one starts with a freshly seeded checker
// and does not depend on which tests ran before it.
class ConeRandom : public ::testing::TestWithParam<Zufall>
{
protected:
    void SetUp() override
    {
        const Zufall& z = GetParam();
        konus = mache(z.art, z.hoehe, z.r_unten, z.r_oben, z.z_unten);
        // The reference profile takes the same four dimensions as the shape, and the two must stay
        // in step: a difference here would show up as a failure of the shape.
        pruefung = std::make_unique<rotref::Pruefung>(*konus, rotref::konus(z.hoehe, z.r_unten, z.r_oben, z.z_unten),
                                                      z.z_unten, z.z_unten + z.hoehe,
                                                      std::max(z.r_unten, z.r_oben), z.saat);
        // The meridian frame turns an inner contact point back by a
        // rounding; an oblique line is measured to 1e-9 and answered by
        // slot 5 always; plane normals of any length are taken as they
        // come; the straight generators' extremes lie on the sampled rims.
        // Triangles with nearly flat edges are left out: such an edge is
        // measured as a horizontal one, its tilt ignored.
        pruefung->innen_spiel = 1e-12;
        pruefung->stuetz_spiel = 1e-4;
        pruefung->linien_toleranz = 1e-9;
        pruefung->linie_kontakt_immer = true;
        pruefung->freie_normalen = true;
    }
    // Declared before the checker, which was handed this object, so that it is destroyed after it.
    std::unique_ptr<Konus> konus;
    std::unique_ptr<rotref::Pruefung> pruefung;
    // The base count of random cases; the slower tests below take a fraction of it.
    static constexpr int faelle = 100000;
};

} // namespace

TEST_P(ConeRandom, PointDistanceAndContact)
{
    const rotref::Fehlschlaege f = pruefung->punkte(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(ConeRandom, RayInterval)
{
    const rotref::Fehlschlaege f = pruefung->strahlen(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
    // More than 5000 of the 100000 rays have to count as hits. Otherwise the test could pass while
    // comparing little but misses.
    EXPECT_GT(pruefung->treffer, faelle / 20);
}

TEST_P(ConeRandom, PlaneSectionAndSupport)
{
    const rotref::Fehlschlaege f = pruefung->ebenenschnitte(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(ConeRandom, PlaneDistance)
{
    const rotref::Fehlschlaege f = pruefung->ebenenabstaende(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(ConeRandom, PlaneDistanceThroughTriangle)
{
    const rotref::Fehlschlaege f = pruefung->ebenen_dreiecke(faelle / 10);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(ConeRandom, LineDistance)
{
    const rotref::Fehlschlaege f = pruefung->linien(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

// The reference searches the triangle in two dimensions, and along the
// edge for each translation: fewer cases.
TEST_P(ConeRandom, TriangleDistance)
{
    const rotref::Fehlschlaege f = pruefung->dreiecke(rotref::faelle(faelle / 20, faelle));
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(ConeRandom, EdgeSweep)
{
    const int n = rotref::faelle(faelle / 100, faelle);
    const rotref::Fehlschlaege f = pruefung->kantenstrahlen(n);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
    // The limit follows n instead of the base count, because n comes out of rotref::faelle.
    EXPECT_GT(pruefung->treffer, n / 10);
}

namespace {

// Supplies the last part of each test's name. GoogleTest needs these to be unique within the suite
// and free of blanks and punctuation.
std::string klassenname(const ::testing::TestParamInfo<Zufall>& i)
{
    // The order must match the enumerators of Art, since the value is used as the index.
    const char* namen[] = {"links_flach", "links_hoch", "rechts_flach", "rechts_hoch"};
    return namen[static_cast<int>(i.param.art)];
}

} // namespace

// Eight tests over four segments make 32 runs. Each set must fit its class or SetUp throws: the
// heights 1.5, 4, 1.2 and 5 stand against bounds of about 2.83, 1.73, 2.53 and 1.2, so the first
// and third are low and the other two high.
INSTANTIATE_TEST_SUITE_P(Classes, ConeRandom,
                         ::testing::Values(Zufall{Art::links_flach, 1.5, 1, 2, -0.3, 11},
                                           Zufall{Art::links_hoch, 4, 0.5, 1.5, 0.2, 12},
                                           Zufall{Art::rechts_flach, 1.2, 2, 0.8, -0.5, 13},
                                           Zufall{Art::rechts_hoch, 5, 1.2, 0.3, 0.1, 14}),
                         klassenname);
