#include "ShapeReferenceChecks.h"

#include "cam/prof/Fass.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/HohlWerkzeug.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Lage.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/VectorOps.h"

#include "ContactTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

using namespace prof;

// Named, so that a batch with the other shapes' tests keeps the helpers apart.
namespace fass_pruefung {

std::unique_ptr<AsyTonne> mache(bool hoch, double r_unten, double r_oben, double hoehe, double R, double z_unten)
{
    if (hoch)
        return std::make_unique<AsyTonne_hoch>(r_unten, r_oben, hoehe, R, z_unten);
    return std::make_unique<AsyTonne_flach>(r_unten, r_oben, hoehe, R, z_unten);
}

struct Punktergebnis
{
    bool urteil;
    double normale[3];
    double abstand;
    int S1 = 7, S2 = 7;
    double kontakt[3];
};

// Slot 1, and slot 4 with its contact point, which must agree with it.
Punktergebnis punkt(Werkzeug& w, double x, double y, double z, const double* N1 = nullptr,
                    const double* N2 = nullptr)
{
    Punktergebnis e;
    const double P[3] = {x, y, z};
    e.urteil = w.abstand_punkt(P, N1, &e.S1, N2, &e.S2, e.normale, e.abstand);
    Punktergebnis k;
    const bool urteil4 = w.abstand_punkt_kontakt(P, N1, &k.S1, N2, &k.S2, k.normale, k.abstand);
    EXPECT_EQ(urteil4, e.urteil);
    EXPECT_EQ(k.abstand, e.abstand);
    EXPECT_EQ(k.S1, e.S1);
    EXPECT_EQ(k.S2, e.S2);
    w.kontaktpunkt(e.kontakt);
    return e;
}

TEST(ContactBarrel, ConstructionFindsCentreMedialAxisAndBound)
{
    const AsyTonne_flach f(10, 10, 10, 20, 0);
    const FassFelder& a = f.felder();
    EXPECT_NEAR(a.mittelpunkt_z, 5, 1e-6);
    EXPECT_NEAR(a.mittelpunkt_r, -9.364917, 1e-6);
    EXPECT_NEAR(a.r_mitte, 5.635083, 1e-6);
    EXPECT_NEAR(f.umkreis(), std::sqrt(200.0), 1e-6);
    EXPECT_NEAR(a.trenn_oben[0], -0.968246, 1e-6);
    EXPECT_NEAR(a.trenn_oben[1], 0.25, 1e-6);
    EXPECT_NEAR(a.trenn_oben_d, 7.182458, 1e-6);
    EXPECT_NEAR(a.trenn_unten[0], 0.968246, 1e-6);
    EXPECT_NEAR(a.trenn_unten[1], 0.25, 1e-6);
    EXPECT_NEAR(a.trenn_unten_d, -2.5, 1e-6);
    EXPECT_NEAR(f.mittelachse_unten(a.z_mitte), f.mittelachse_oben(a.z_mitte), 1e-12);
    EXPECT_FALSE(f.hoch());

    const AsyTonne_hoch h(5, 5, 30, 20, 0);
    const FassFelder& b = h.felder();
    EXPECT_NEAR(b.mittelpunkt_z, 15, 1e-6);
    EXPECT_NEAR(b.mittelpunkt_r, -8.228757, 1e-6);
    EXPECT_NEAR(b.z_achse_unten, 10.728757, 1e-6);
    EXPECT_NEAR(b.z_achse_oben, 19.271243, 1e-6);
    EXPECT_NEAR(h.umkreis(), std::sqrt(925.0), 1e-6);
    EXPECT_NEAR(h.mittelachse_unten(b.z_achse_unten), 0, 1e-9);
    EXPECT_NEAR(h.mittelachse_oben(b.z_achse_oben), 0, 1e-9);
    EXPECT_TRUE(h.hoch());

    // Centre above the axis: the farthest point lies on the arc.
    const AsyTonne_flach ueber(10, 10, 10, 5.5, -4);
    EXPECT_NEAR(ueber.felder().mittelpunkt_z, 1, 1e-6);
    EXPECT_NEAR(ueber.felder().mittelpunkt_r, 7.708712, 1e-6);
    EXPECT_NEAR(ueber.radius(1), 13.208712, 1e-6);
    EXPECT_NEAR(ueber.umkreis(), 13.273303, 1e-6);
    // The direction of the centre misses the arc: the top rim bounds it.
    const AsyTonne_flach schief(8, 12, 10, 7, -2);
    EXPECT_NEAR(schief.felder().mittelpunkt_z, 4.660910, 1e-6);
    EXPECT_NEAR(schief.felder().mittelpunkt_r, 5.847726, 1e-6);
    EXPECT_NEAR(schief.umkreis(), 14.422205, 1e-6);
}

TEST(ContactBarrel, ConstructionRefusesOtherShapes)
{
    struct Fall
    {
        bool hoch;
        double r_unten, r_oben, hoehe, R;
    };
    const Fall faelle[] = {
        {false, 10, 10, 0, 20},   // no height: the first check
        {false, 10, 10, 10, 4},   // the chord is longer than the arc's diameter
        {false, 1, 20, 1, 100},   // the centre above the top disc
        {false, 1, 20, 30, 20},   // the centre farther out than the bottom rim
        {false, 5, 5, 30, 20},    // a high barrel
        {true, 10, 10, 10, 20},   // a low barrel
        {false, 0.5e-9, 1, 1, 5}, // no bottom disc
        {true, NAN, 5, 30, 20},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.hoch << " " << f.r_unten << " " << f.r_oben << " " << f.hoehe << " "
                                        << f.R);
        EXPECT_THROW(mache(f.hoch, f.r_unten, f.r_oben, f.hoehe, f.R, 0), WerkzeugFehler);
    }
}

TEST(ContactBarrel, PointsOfTheLowBarrel)
{
    AsyTonne_flach f(10, 10, 10, 20, 0);
    const double N[3] = {-1, 0, 0};

    // The medial disc: depth hoehe/2, no normal, the signs left alone.
    const Punktergebnis mitte = punkt(f, 0, 0, 5, N, N);
    EXPECT_TRUE(mitte.urteil);
    EXPECT_EQ(mitte.abstand, -5);
    expect_vector(mitte.normale, 0, 0, 0);
    EXPECT_EQ(mitte.S1, 7);
    EXPECT_EQ(mitte.S2, 7);
    expect_vector(mitte.kontakt, 0, 0, 5);

    struct Fall
    {
        double P[3];
        double abstand;
        double normale[3];
        double kontakt[3];
    };
    const Fall faelle[] = {
        {{20, 0, 5}, 9.364917, {1, 0, 0}, {10.635083, 0, 5}},
        {{0, 0, 12}, 2, {0, 0, 1}, {0, 0, 10}},
        {{0, 12, 12}, 2.828427, {0, 0.707107, 0.707107}, {0, 10, 10}},
        {{0, 14, -3}, 5, {0, 0.8, -0.6}, {0, 10, 0}},
        {{3, 0, 1}, -1, {0, 0, -1}, {3, 0, 1}},
        {{0, 8, 9}, -1, {0, 0, 1}, {0, 8, 9}},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(testing::Message() << c.P[0] << " " << c.P[1] << " " << c.P[2]);
        const Punktergebnis e = punkt(f, c.P[0], c.P[1], c.P[2]);
        EXPECT_NEAR(e.abstand, c.abstand, 1e-6);
        expect_vector(e.normale, c.normale[0], c.normale[1], c.normale[2], 1e-6);
        expect_vector(e.kontakt, c.kontakt[0], c.kontakt[1], c.kontakt[2], 1e-6);
    }

    // On the lower branch the rim's wedge test decides with the branch slope.
    const double z = 2;
    const double r = f.mittelachse_unten(z);
    const double E1[3] = {0.3, -1, 0.2}, E2[3] = {-0.5, 0.4, 1};
    const Punktergebnis ast = punkt(f, 0, r, z, E1, E2);
    EXPECT_NEAR(ast.abstand, -2, 1e-12);
    expect_vector(ast.normale, 0, 0, 0);
    const FassFelder& a = f.felder();
    const double Pl[3] = {0, r, z};
    int s1 = 0, s2 = 0;
    const double m = (a.mittelpunkt_z - z) / (r - a.mittelpunkt_r);
    EXPECT_EQ(ast.urteil, Werkzeug_irreg::keiltest_unterer_rand(m, Pl, E1, &s1, E2, &s2));
    EXPECT_EQ(ast.S1, s1);
    EXPECT_EQ(ast.S2, s2);

    // A neighbour along the normal is not a valid nearest vertex.
    const double weg[3] = {0, 1, 0};
    const Punktergebnis nachbar = punkt(f, 0, 14, -3, weg);
    EXPECT_EQ(nachbar.S1, 1);
    EXPECT_FALSE(nachbar.urteil);

    EXPECT_NEAR(f.radius(5), 10.635083, 1e-6);
    EXPECT_NEAR(f.radius(0), 10, 1e-9);
    EXPECT_NEAR(f.radius(10), 10, 1e-9);
    EXPECT_EQ(f.radius(-0.001), 0);
}

TEST(ContactBarrel, PointsOnTheAxisOfTheHighBarrel)
{
    AsyTonne_hoch h(5, 5, 30, 20, 0);
    const double E1[3] = {0.3, -1, 0.2}, E2[3] = {-0.5, 0.4, 1};

    const Punktergebnis unten = punkt(h, 0, 0, 8, E1, E2);
    EXPECT_NEAR(unten.abstand, -8, 1e-12);
    expect_vector(unten.normale, 0, 0, -1);
    EXPECT_EQ(unten.S1, Werkzeug::vorzeichen(-E1[2]));
    EXPECT_EQ(unten.S2, Werkzeug::vorzeichen(-E2[2]));

    // Between the branches' axis points the whole arc circle is nearest.
    int s1 = 0, s2 = 0;
    const double P15[3] = {0, 0, 15};
    const Punktergebnis rechts = punkt(h, 0, 0, 15, E1, E2);
    EXPECT_NEAR(rechts.abstand, -11.771243, 1e-6);
    expect_vector(rechts.normale, 0, 0, 0);
    EXPECT_EQ(rechts.urteil, Werkzeug_irreg::keiltest_mantel_rechts(0, P15, E1, &s1, E2, &s2));
    EXPECT_EQ(rechts.S1, s1);
    EXPECT_EQ(rechts.S2, s2);
    expect_vector(rechts.kontakt, 0, 0, 15);

    const double P12[3] = {0, 0, 12};
    const Punktergebnis links = punkt(h, 0, 0, 12, E1, E2);
    EXPECT_EQ(links.urteil, Werkzeug_irreg::keiltest_mantel_links(0.364575, P12, E1, &s1, E2, &s2));
    EXPECT_EQ(links.urteil, Werkzeug_irreg::keiltest_mantel_links((15 - 12) / 8.228756555322953, P12, E1, &s1, E2,
                                                                   &s2));
    EXPECT_EQ(links.S1, s1);
    EXPECT_EQ(links.S2, s2);

    const Punktergebnis aussen = punkt(h, 4, 0, 15);
    EXPECT_NEAR(aussen.abstand, -7.771243, 1e-6);
    expect_vector(aussen.normale, 1, 0, 0, 1e-9);
}

TEST(ContactBarrel, SupportSetsAndSides)
{
    const AsyTonne_flach f(10, 10, 10, 20, 0);
    for (double dz : {1.0, -1.0}) {
        const double d[3] = {0, 0, dz};
        Extrempunkt a, b;
        f.extrempunkte(d, 0, a, b);
        EXPECT_EQ(a.art, 2);
        EXPECT_EQ(b.art, 2);
        expect_vector(a.punkt, 0, 0, 0);
        EXPECT_EQ(a.kreisradius, 10);
        expect_vector(b.punkt, 0, 0, 10);
        EXPECT_EQ(b.kreisradius, 10);
    }
    // Sideways: the arc's outermost points; steeply down: the bottom rim.
    Extrempunkt a, b;
    const double seitwaerts[3] = {0, 1, 0};
    f.extrempunkte(seitwaerts, 0, a, b);
    EXPECT_EQ(a.art, 0);
    expect_vector(a.punkt, 0, 10.635083, 5, 1e-6);
    expect_vector(b.punkt, 0, -10.635083, 5, 1e-6);
    const double s = std::sqrt(0.5);
    const double steil[3] = {s, 0, -s};
    f.extrempunkte(steil, 0, a, b);
    expect_vector(a.punkt, 10, 0, 0, 1e-12);
    expect_vector(b.punkt, -10, 0, 10, 1e-12);

    struct Fall
    {
        double X[3];
        double D[3];
        int seite;
    };
    const Fall faelle[] = {
        {{10, 0, 0}, {0, 0, 1}, -1}, {{10, 0, 0}, {1, 0, 0}, 1},     {{10, 0, 0}, {0, 1, 0}, 0},
        {{5, 0, 0}, {0, 0, -1}, 1},  {{10.635083, 0, 5}, {1, 0, 0}, 1}, {{0, 3, 10}, {0, 0, -1}, -1},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(testing::Message() << c.X[0] << " " << c.X[2] << " / " << c.D[0] << c.D[1] << c.D[2]);
        EXPECT_EQ(f.seite(c.X, c.D, c.D, 1), c.seite);
    }
}

TEST(ContactBarrel, PlaneDistances)
{
    AsyTonne_flach f(10, 10, 10, 20, 0);
    AsyTonne_hoch h(5, 5, 30, 20, 0);
    double r[3];
    double c[3];
    const auto ebene = [&](AsyTonne& w, double x, double y, double z, double nx, double ny, double nz) {
        const double Q[3] = {x, y, z};
        const double n[3] = {nx, ny, nz};
        const double d = w.abstand_ebene_kontakt(Q, n, r);
        double r3[3];
        EXPECT_EQ(w.abstand_ebene(Q, n, r3), d);
        w.kontaktpunkt(c);
        return d;
    };

    // Horizontal: above with a downward normal points the direction up.
    EXPECT_EQ(ebene(f, 3, 4, 12, 0, 0, -1), 2);
    expect_vector(r, 0, 0, 1);
    expect_vector(c, 0, 0, 10);
    EXPECT_EQ(ebene(f, 0, 0, 5, 0, 0, 1), -5);
    expect_vector(r, 0, 0, 1);
    EXPECT_NEAR(ebene(f, 0, 0, 1, 0, 0, -1), -1, 1e-12);
    expect_vector(r, 0, 0, -1);
    expect_vector(c, 0, 0, 1);
    // A high barrel between the branches' axis points: the arc circle's
    // depth on the axis, not a disc's.
    EXPECT_NEAR(ebene(h, 0, 0, 15, 0, 0, 1), -11.771243, 1e-6);
    EXPECT_NEAR(ebene(h, 0, 0, 12, 0, 0, 1), std::hypot(3, 8.228756555322953) - 20, 1e-9);
    EXPECT_NEAR(ebene(h, 0, 0, 8, 0, 0, 1), -8, 1e-12);

    // Vertical beyond the bulge: the arc's gap, either orientation.
    for (double s : {1.0, -1.0}) {
        EXPECT_NEAR(ebene(f, 12, 0, 0, s, 0, 0), 12 - 10.635083, 1e-6);
        expect_vector(r, 1, 0, 0, 1e-12);
        expect_vector(c, 10.635083, 0, 5, 1e-6);
    }
    // A tilted plane through the flat core.
    EXPECT_EQ(ebene(f, 1, 0, 5, 0.6, 0, 0.8), -5);
    const double kern[3] = {1, 0, 5};
    EXPECT_NEAR(skalar3(c, kern), skalar3(kern, kern), 1e-9);
    EXPECT_NEAR(c[2], 5, 1e-12);

    // A steep plane cutting the bottom disc inside the rim, its foot from
    // the centre on the disc's side: the deepest point is on the lower branch.
    const double w = std::sqrt(5.0);
    const double d = ebene(f, 8, 0, 5, 1 / w, 0, -2 / w);
    double z_s[2];
    const int anzahl = f.mittelachse_unten_schnitt(2, 8, z_s);
    ASSERT_GE(anzahl, 1);
    EXPECT_LT(d, 0);
    EXPECT_NEAR(d, f.felder().z_unten - z_s[anzahl - 1], 1e-12);
    expect_vector(c, f.mittelachse_unten(z_s[anzahl - 1]), 0, z_s[anzahl - 1], 1e-12);
    const double n_ref[3] = {1 / w, 0, -2 / w};
    EXPECT_NEAR(d, rotref::fass(10, 10, 10, 20, 0).ebene_min(n_ref, -8 / w + 10 / w), 1e-9);

    // Crossings with the branches: parallel to the axis one height; a line
    // that misses the parabola none.
    EXPECT_EQ(f.mittelachse_unten_schnitt(0, 7, z_s), 1);
    EXPECT_NEAR(f.mittelachse_unten(z_s[0]), 7, 1e-9);
    EXPECT_EQ(f.mittelachse_oben_schnitt(0, 7, z_s), 1);
    EXPECT_NEAR(f.mittelachse_oben(z_s[0]), 7, 1e-9);
    EXPECT_EQ(f.mittelachse_unten_schnitt(-1, 100, z_s), 0);
}

// A plane tilted a little off horizontal: its trace in the meridian plane is
// steep and meets the medial branch where the branch's two halves cross it
// within 1e-8 of each other. The distance is the horizontal plane's, give or
// take the tilt times the barrel's size.
TEST(ContactBarrel, NearlyHorizontalPlanesCuttingTheBarrel)
{
    AsyTonne_flach f(10, 10, 10, 20, 0);
    AsyTonne_flach schief(8, 12, 10, 7, -2);
    AsyTonne_hoch h(5, 5, 30, 20, 0);
    struct Fall
    {
        AsyTonne* fass;
        double z;
    };
    const Fall faelle[] = {{&f, 8}, {&f, 2}, {&schief, 5}, {&h, 25}, {&h, 3}};
    for (const Fall& c : faelle) {
        const double Q[3] = {0, 0, c.z};
        for (const double s : {1.0, -1.0}) {
            const double waagrecht[3] = {0, 0, s};
            double r[3];
            const double soll = c.fass->abstand_ebene(Q, waagrecht, r);
            for (const double neigung : {1e-9, 2e-9, 5e-9, 1e-8}) {
                for (int i = 0; i < 200; ++i) {
                    SCOPED_TRACE(testing::Message() << c.fass->hoch() << " " << c.z << " " << s << " " << neigung
                                                    << " " << i);
                    const double a = 2 * M_PI * i / 200;
                    double n[3] = {neigung * std::cos(a), neigung * std::sin(a), s};
                    normiere3(n);
                    double d = 99;
                    ASSERT_NO_THROW(d = c.fass->abstand_ebene(Q, n, r));
                    EXPECT_NEAR(d, soll, 1e-6);
                }
            }
        }
    }
}

TEST(ContactBarrel, RaySections)
{
    AsyTonne_flach f(10, 10, 10, 20, 0);
    AsyTonne_hoch h(5, 5, 30, 20, 0);
    double t[2];
    const auto strahl = [&](const AsyTonne& w, double x, double y, double z, double dx, double dy, double dz) {
        const double X[3] = {x, y, z};
        const double d[3] = {dx, dy, dz};
        return w.schnitt_gerade(Punkt(X), d, t);
    };
    // Along the axis through both discs.
    ASSERT_EQ(strahl(f, 0, 0, 11, 0, 0, 1), 2);
    EXPECT_EQ(t[0], 1);
    EXPECT_EQ(t[1], 11);
    ASSERT_EQ(strahl(h, 0, 0, 31, 0, 0, 1), 2);
    EXPECT_EQ(t[0], 1);
    EXPECT_EQ(t[1], 31);
    // Parallel to the axis beyond the bulge; horizontal above the top.
    EXPECT_EQ(strahl(f, 10.7, 0, 3, 0, 0, 1), 0);
    EXPECT_EQ(strahl(f, 0, 0, 10.5, 1, 0, 0), 0);
    // Horizontal at mid height: the bulge.
    ASSERT_EQ(strahl(f, 20, 0, 5, 1, 0, 0), 2);
    EXPECT_NEAR(t[0], 20 - 10.635083, 1e-6);
    EXPECT_NEAR(t[1], 20 + 10.635083, 1e-6);
    // A slanted line through both discs inside the rims: exactly their parameters.
    ASSERT_EQ(strahl(f, 1, 0, 12, 0.1, 0.2, 1), 2);
    EXPECT_EQ(t[0], 2);
    EXPECT_EQ(t[1], 12);
    // A slanted line through the top rim and the bottom disc's centre.
    ASSERT_EQ(strahl(f, 12, 0, 12, 1, 0, 1), 2);
    EXPECT_NEAR(t[0], 2, 1e-12);
    EXPECT_NEAR(t[1], 12, 1e-12);
    // Through the bulge and the bottom disc.
    ASSERT_EQ(strahl(f, 16, 0, 14, 1, 0, 1), 2);
    EXPECT_EQ(t[1], 14);
    const double Y[3] = {16 - t[0], 0, 14 - t[0]};
    EXPECT_NEAR(rotref::fass(10, 10, 10, 20, 0).abstand(Y), 0, 1e-9);
    // No direction: a clear refusal, not a division by zero.
    EXPECT_THROW(strahl(f, 1, 0, 12, 0, 0, 0), WerkzeugFehler);

    // A spherical mantle: its interval clipped to the disc planes.
    AsyTonne_flach kugel(4, 4, 6, 5, 0);
    ASSERT_EQ(kugel.felder().mittelpunkt_r, 0);
    ASSERT_EQ(strahl(kugel, 0, 4.5, 9, 0, 0.5, 1), 2);
    const rotref::Profil ref = rotref::fass(4, 4, 6, 5, 0);
    for (double s : {t[0], t[1]}) {
        const double Y[3] = {0, 4.5 - s * 0.5, 9 - s};
        EXPECT_NEAR(ref.abstand(Y), 0, 1e-9);
    }
    // Touching the sphere below the bottom plane misses the barrel.
    EXPECT_EQ(strahl(kugel, 4.5, 0, -2, 0, 1, 1), 0);
}

// A ray tangent to the mantle at a rim, crossing the disc plane beside the
// rim by versatz: outside within the rim's band, exactly through it, or
// just inside. It touches the rim or cuts a sliver off the mantle.
TEST(ContactBarrel, RaysGrazingARim)
{
    struct Fass
    {
        bool hoch;
        double r_unten, r_oben, hoehe, R, z_unten;
    };
    const Fass faesser[] = {{false, 10, 10, 10, 5.5, -4}, {true, 5, 5, 30, 20, 0}, {false, 10, 10, 10, 20, 0}};
    for (const Fass& b : faesser) {
        const auto fass = mache(b.hoch, b.r_unten, b.r_oben, b.hoehe, b.R, b.z_unten);
        const FassFelder& a = fass->felder();
        const rotref::Profil ref = rotref::fass(b.r_unten, b.r_oben, b.hoehe, b.R, b.z_unten);
        for (const bool oben : {false, true}) {
            const double z = oben ? a.z_oben : a.z_unten;
            const double r = oben ? a.r_oben : a.r_unten;
            const double e = std::hypot(z - a.mittelpunkt_z, r - a.mittelpunkt_r);
            const double nr = (r - a.mittelpunkt_r) / e;
            const double nz = (z - a.mittelpunkt_z) / e;
            for (const double neigung : {0.2, 0.5, -1.0}) {
                for (const double versatz : {0.9e-9, 0.5e-9, 0.0, -1e-15, -1.5e-9}) {
                    SCOPED_TRACE(testing::Message() << b.hoch << " " << b.R << " " << oben << " " << neigung << " "
                                                    << versatz);
                    const double X[3] = {r + versatz, 0, z};
                    const double d[3] = {-neigung * nz, 1, neigung * nr};
                    double t[2] = {99, 99};
                    testing::internal::CaptureStderr();
                    const int anzahl = fass->schnitt_gerade(Punkt(X), d, t);
                    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
                    ASSERT_EQ(anzahl, 2);
                    EXPECT_TRUE(t[0] == 0 || t[1] == 0);
                    for (const double s : t) {
                        const double Y[3] = {X[0] - s * d[0], X[1] - s * d[1], X[2] - s * d[2]};
                        EXPECT_LE(std::fabs(ref.abstand(Y)), 1e-9);
                    }
                }
            }
        }
    }

    // Exactly along the tangent at the bottom rim, where the quartic's slope
    // vanishes at its double root: the root stands as solved.
    const double r_u = 0.50471025661188484, r_o = 0.7641465541683099, hoehe = 0.34161960192787627;
    const double R = 0.34772830617264638, z_u = -0.17080980096393814;
    const AsyTonne_flach eng(r_u, r_o, hoehe, R, z_u);
    const double X[3] = {-0.074578140297867523, -0.499169854978189, z_u};
    const double d[3] = {1.2656660290475203, 1.7038782550899805, -0.49123922343444187};
    double t[2];
    ASSERT_EQ(eng.schnitt_gerade(Punkt(X), d, t), 2);
    for (const double s : t) {
        const double Y[3] = {X[0] - s * d[0], X[1] - s * d[1], X[2] - s * d[2]};
        EXPECT_LE(std::fabs(rotref::fass(r_u, r_o, hoehe, R, z_u).abstand(Y)), 1e-9);
    }
}

TEST(ContactBarrel, PlaneSections)
{
    const AsyTonne_flach f(10, 10, 10, 20, 0);
    const double n[3] = {0, 0, 1};
    double S[3] = {7, 7, 7};
    EXPECT_TRUE(f.schnitt_ebene(n, -5, S));
    expect_vector(S, 0, 0, 5);
    EXPECT_TRUE(f.schnitt_ebene(n, -(10 + 0.5e-9 * 10), S));
    double T[3] = {7, 7, 7};
    EXPECT_FALSE(f.schnitt_ebene(n, -(10 + 2e-9 * 10), T));
    expect_vector(T, 7, 7, 7);
    const double seitlich[3] = {1, 0, 0};
    EXPECT_TRUE(f.schnitt_ebene(seitlich, -10.6, S));
    EXPECT_NEAR(S[0], 10.6, 1e-12);
    EXPECT_FALSE(f.schnitt_ebene(seitlich, -10.7, S));
}

TEST(ContactBarrel, LineDistances)
{
    AsyTonne_flach f(10, 10, 10, 20, 0);
    AsyTonne_hoch h(5, 5, 30, 20, 0);
    const double senkrecht[3] = {0, 0, 1};
    double normale[3], abstand, c[3];
    const auto linie = [&](AsyTonne& w, double x, double y, double z, const double D[3]) {
        const double P[3] = {x, y, z};
        const bool urteil = w.abstand_gerade(P, D, nullptr, nullptr, normale, abstand);
        double n5[3], d5;
        EXPECT_EQ(w.abstand_gerade_kontakt(P, D, nullptr, nullptr, n5, d5), urteil);
        EXPECT_EQ(d5, abstand);
        w.kontaktpunkt(c);
        return urteil;
    };
    // Vertical: outside the bulge, through the flat core, facing the arc.
    EXPECT_TRUE(linie(f, 12, 0, 0, senkrecht));
    EXPECT_NEAR(abstand, 12 - 10.635083, 1e-6);
    expect_vector(normale, 1, 0, 0);
    expect_vector(c, 10.635083, 0, 5, 1e-6);
    EXPECT_TRUE(linie(f, 3, 0, 0, senkrecht));
    EXPECT_EQ(abstand, -5);
    expect_vector(normale, 0, 0, 0);
    expect_vector(c, 3, 0, 5);
    EXPECT_TRUE(linie(f, 0, 8, 0, senkrecht));
    EXPECT_NEAR(abstand, 8 - 10.635083, 1e-6);
    expect_vector(normale, 0, 1, 0);
    expect_vector(c, 0, 8, 5);
    // The high barrel's axis: a whole circle is nearest, no normal.
    EXPECT_TRUE(linie(h, 0, 0, 0, senkrecht));
    EXPECT_NEAR(abstand, -11.771243, 1e-6);
    expect_vector(normale, 0, 0, 0);
    // A line through the axis at mid height, the centre at that height.
    const double schraeg[3] = {1, 0, 1};
    EXPECT_TRUE(linie(h, 0, 0, 15, schraeg));
    EXPECT_NEAR(abstand, -11.771243, 1e-6);
    expect_vector(normale, 0, 0, 0);
    expect_vector(c, 0, 0, 15);
    // In the low barrel the same line lies in the flat core.
    EXPECT_TRUE(linie(f, 0, 0, 5, schraeg));
    EXPECT_EQ(abstand, -5);
    // A general line against the sampled reference.
    const double D[3] = {0.3, 1, 0.7};
    linie(f, 14, 0, 2, D);
    const double P[3] = {14, 0, 2};
    double t;
    const rotref::Profil ref = rotref::fass(10, 10, 10, 20, 0);
    EXPECT_NEAR(abstand, ref.linie_min(P, D, -100, 100, t), 1e-8);
}

// Planes and lines through the axis of a high barrel, slightly tilted from
// vertical: the half beyond the axis meets the arc that reaches across it,
// and may lie deeper than the half the trace's formula describes. Nearly
// horizontal lines through the axis meet the mid plane far out.
TEST(ContactBarrel, PlanesAndLinesThroughTheAxis)
{
    AsyTonne_hoch h(0.8, 1, 4, 3, 0.2);
    const rotref::Profil ref_h = rotref::fass(0.8, 1, 4, 3, 0.2);
    const double c = std::cos(0.01), s = std::sin(0.01);
    double r[3], k[3];
    for (const double v : {1.0, -1.0}) {
        const double Q[3] = {0, 0, 2.2086};
        const double n[3] = {v * c, 0, -v * s};
        const double d = h.abstand_ebene_kontakt(Q, n, r);
        h.kontaktpunkt(k);
        EXPECT_LE(d, -1.667993) << v;
        EXPECT_NEAR(d, ref_h.ebene_min(n, -skalar3(n, Q)), 1e-9) << v;
        EXPECT_EQ(h.abstand_ebene(Q, n, r), d);
        expect_vector(r, n[0], n[1], n[2]);
        // The contact point is the plane's deepest point.
        EXPECT_NEAR(skalar3(n, k), skalar3(n, Q), 1e-12);
        EXPECT_NEAR(ref_h.abstand(k), d, 1e-9);
    }

    struct Fall
    {
        const char* name;
        bool hoch;
        double P[3], D[3];
        double soll; // NaN: the sampled reference's least distance on the line
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double flach_D[3] = {0.9106600903851565, -0.61618402236572911, 4.7456633129216996e-05};
    const Fall faelle[] = {
        {"tilted through the axis", true, {0, 0, 2.24}, {s, 0, c}, nan},
        {"tilted the other way", true, {0, 0, 2.24}, {-s, 0, c}, nan},
        {"low, nearly horizontal", false, {0, 0, 1.1003079170528496},
         {flach_D[0], flach_D[1], flach_D[2]}, -0.399733978},
        {"high, nearly horizontal", true, {0, 0, 2.7449234265266549},
         {flach_D[0], flach_D[1], flach_D[2]}, -1.455083127},
    };
    AsyTonne_flach f(2, 1, 1.5, 1.2, 0);
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        AsyTonne& w = fall.hoch ? static_cast<AsyTonne&>(h) : f;
        double normale[3], abstand, n5[3], d5;
        w.abstand_gerade(fall.P, fall.D, nullptr, nullptr, normale, abstand);
        w.abstand_gerade_kontakt(fall.P, fall.D, nullptr, nullptr, n5, d5);
        EXPECT_EQ(d5, abstand);
        double t;
        const double soll = std::isnan(fall.soll) ? ref_h.linie_min(fall.P, fall.D, -2, 2, t) : fall.soll;
        EXPECT_NEAR(abstand, soll, 1e-8);
    }
}

// An edge tilted by less than the horizontal band is measured on its piece
// from P to P + D at its nearest point there, not at the point nearest to
// the axis, which the tilt leaves 5e-6 farther away.
TEST(ContactBarrel, NearlyHorizontalEdgeAtItsNearestPoint)
{
    AsyTonne_flach f(1, 1.6, 1.2, 1.1, 0.5);
    const rotref::Profil ref = rotref::fass(1, 1.6, 1.2, 1.1, 0.5);
    const double P[3] = {0.053819585418840132, 0.54197295049425998, 0.70228133948731875};
    const double B[3] = {-1.0391015833681745, 1.1662544863121522, 0.7022918015987788};
    const double D[3] = {B[0] - P[0], B[1] - P[1], B[2] - P[2]};
    double t;
    const double soll = ref.linie_min(P, D, 0, 1, t);
    double normale[3], abstand, n5[3], d5;
    f.abstand_gerade(P, D, nullptr, nullptr, normale, abstand);
    EXPECT_NEAR(abstand, soll, 1e-9);
    f.abstand_gerade_kontakt(P, D, nullptr, nullptr, n5, d5);
    EXPECT_EQ(d5, abstand);
}

// The line slots' search for a medial branch crossing, on the hyperbola
// r(z) = sqrt(a (z - b)^2 + c^2) of a line about the axis.
TEST(ContactBarrel, BranchSearchOfTheLineSlots)
{
    const AsyTonne_flach f(10, 10, 10, 20, 0);
    const AsyTonne_hoch h(5, 5, 30, 20, 0);
    struct Fall
    {
        const AsyTonne* fass;
        bool oben;
        double z1;
        double para[3];
    };
    const Fall kreuzend[] = {
        {&f, true, 9, {0.25, 5, 6}},    {&f, false, 1, {0.25, 5, 6}}, {&f, true, 10, {4, 7, 5.7}},
        {&h, true, 29, {0.01, 15, 0.3}}, {&h, false, 1, {0.01, 15, 0.3}},
    };
    for (const Fall& c : kreuzend) {
        SCOPED_TRACE(testing::Message() << c.fass->hoch() << " " << c.oben << " " << c.z1);
        const double z = c.fass->astsuche(c.para, c.oben, c.z1, 1e-10);
        const double ast = c.oben ? c.fass->mittelachse_oben(z) : c.fass->mittelachse_unten(z);
        EXPECT_LE(std::fabs(Werkzeug::profil_radius(c.para, z) - ast), 1e-10);
        EXPECT_TRUE(c.oben ? z > c.fass->felder().z_mitte && z <= c.z1 : z < c.fass->felder().z_mitte && z >= c.z1);
    }
    // Both ends beyond the branch, or both inside it: no crossing to find,
    // refused without a word.
    const Fall einseitig[] = {
        {&f, true, 9, {0.25, 5, 30}},
        {&f, false, 1, {0.25, 5, 30}},
        {&h, true, 17, {0.5, 15, 0.3}},
        {&f, true, 5 + 1e-12, {0.25, 5, 6}},
    };
    for (const Fall& c : einseitig) {
        SCOPED_TRACE(testing::Message() << c.fass->hoch() << " " << c.oben << " " << c.z1);
        testing::internal::CaptureStderr();
        EXPECT_THROW(c.fass->astsuche(c.para, c.oben, c.z1, 1e-10), WerkzeugFehler);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }

    // A line cutting a flat barrel whose deepest point lies on the upper
    // branch, found by the search from the mid plane to the foot of the arc
    // centre: the plain slot stops it at the residual 1e-10, the storing one
    // at 1e-9, and each measures the line's point at its own height.
    {
        AsyTonne_flach w(1.2, 1.2, 1.5, 2, -0.3);
        const double P[3] = {-0.6710860170894235, -1.7183361813497826, 1.6033717036409951};
        const double D[3] = {-0.50695105438561006, -0.4305127831788923, 0.20470550289686185};
        const double t0 = -skalar2(P, D) / skalar2(D, D);
        double Q[3];
        linkomb3(1, P, t0, D, Q);
        const double para[3] = {skalar2(D, D) / (D[2] * D[2]), Q[2], betrag2(Q)};
        const double M[2] = {w.felder().mittelpunkt_z, w.felder().mittelpunkt_r};
        double Fz;
        Werkzeug::profil_lotfusspunkt(M, para, Fz);
        ASSERT_GT(Fz, w.felder().z_mitte);
        const auto tiefe_bei = [&](double rest) {
            double X[3];
            linkomb3(1, P, (w.astsuche(para, true, Fz, rest) - P[2]) / D[2], D, X);
            double normale[3], abstand;
            w.abstand_geradenpunkt(X, D, nullptr, nullptr, normale, abstand);
            return abstand;
        };
        double normale[3], d2, d5;
        w.abstand_gerade(P, D, nullptr, nullptr, normale, d2);
        w.abstand_gerade_kontakt(P, D, nullptr, nullptr, normale, d5);
        EXPECT_NEAR(d2, tiefe_bei(1e-10), 1e-15);
        EXPECT_NEAR(d5, tiefe_bei(1e-9), 1e-15);
        EXPECT_GT(std::fabs(tiefe_bei(1e-9) - tiefe_bei(1e-10)), 1e-11);
    }

    // Far up the axis the doubles are coarser than the search's stopping
    // width: it gives up at its step bound with its message, and so does a
    // line slot that asks it, the normal zeroed and the distance untouched.
    AsyTonne_flach fern(10, 10, 10, 20, 1e8);
    const double zm = fern.felder().z_mitte;
    const char* meldung = "AsyTonne: the search for a line's deepest point does not converge\n";
    const double para[3] = {0.25, zm, 6};
    testing::internal::CaptureStderr();
    EXPECT_THROW(fern.astsuche(para, true, zm + 4, 1e-10), WerkzeugFehler);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), meldung);
    const double P[3] = {-5.0460927174136252, 4.7467860581756209, zm - 6.1417779475450516};
    const double D[3] = {0.15140405600530382, 0.61408064550397823, 0.83012122261075039};
    for (const bool kontakt : {false, true}) {
        double normale[3] = {7, 7, 7};
        double abstand = 7;
        testing::internal::CaptureStderr();
        EXPECT_THROW(kontakt ? fern.abstand_gerade_kontakt(P, D, nullptr, nullptr, normale, abstand)
                             : fern.abstand_gerade(P, D, nullptr, nullptr, normale, abstand),
                     WerkzeugFehler);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), meldung);
        expect_vector(normale, 0, 0, 0);
        EXPECT_EQ(abstand, 7);
    }
}

struct Kantenantwort
{
    double lambda_ein = 99, kante_ein = 99, lambda_aus = 99, kante_aus = 99;
};

TEST(ContactBarrel, EdgeSweepContacts)
{
    const AsyTonne_flach f(10, 10, 10, 20, 0);
    // A horizontal plane: the section circle's points across the edge.
    const double n[3] = {0, 0, 1}, q[3] = {1, 0, 0}, d[3] = {1, 0, 0}, S[3] = {0, 0, 5};
    const auto waagrecht = [&](double y_b, int fest_ein) {
        const double A[3] = {20, -1, 5}, B[3] = {20, y_b, 5};
        const Kante k(A, B);
        Kantenantwort r;
        f.schnitt_kante(k, d, n, -5, q, -20, r.lambda_ein, fest_ein, r.kante_ein, r.lambda_aus, 0, r.kante_aus, 0,
                        nullptr, 0, nullptr, S);
        return r;
    };
    const Kantenantwort mitte = waagrecht(1, 0);
    EXPECT_NEAR(mitte.lambda_ein, 20 - 10.635083, 1e-6);
    EXPECT_NEAR(mitte.lambda_aus, 20 + 10.635083, 1e-6);
    EXPECT_NEAR(mitte.kante_ein, 0.5, 1e-12);
    EXPECT_NEAR(mitte.kante_aus, 0.5, 1e-12);
    // The exit's edge parameter just beyond 1: within the tolerance, then not.
    const Kantenantwort knapp = waagrecht(1 / 1.0000000005 - 1, 1);
    EXPECT_NEAR(knapp.lambda_aus, 20 + 10.635083, 1e-6);
    EXPECT_EQ(knapp.lambda_ein, 99);
    const double A[3] = {20, -1, 5}, B[3] = {20, 1 / 1.000000002 - 1, 5};
    const Kante k(A, B);
    Kantenantwort r;
    testing::internal::CaptureStderr();
    EXPECT_THROW(f.schnitt_kante(k, d, n, -5, q, -20, r.lambda_ein, 1, r.kante_ein, r.lambda_aus, 0, r.kante_aus, 0,
                                 nullptr, 0, nullptr, S),
                 WerkzeugFehler);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "lambda_aus passt nicht: 1.0000000020\n");
    EXPECT_NEAR(r.kante_aus, 1.000000002, 1e-12);
    EXPECT_EQ(r.lambda_aus, 99);

    // A horizontal edge in a vertical plane through both discs: it touches
    // a disc anywhere along the disc's chord, so its parameter may lie
    // beyond the edge by the half chord over the edge's length.
    const double nv[3] = {0, 1, 0}, qv[3] = {0, 0, 1}, dv[3] = {0, 0, 1};
    const double Sv[3] = {0, 0, 5};
    const auto quer = [&](double x_a) {
        const double A2[3] = {x_a, 0, 20}, B2[3] = {x_a + 4, 0, 20};
        const Kante k2(A2, B2);
        Kantenantwort r2;
        f.schnitt_kante(k2, dv, nv, 0, qv, -20, r2.lambda_ein, 0, r2.kante_ein, r2.lambda_aus, 0, r2.kante_aus, 0,
                        nullptr, 0, nullptr, Sv);
        return r2;
    };
    const Kantenantwort durch = quer(-2);
    EXPECT_NEAR(durch.lambda_ein, 10, 1e-12);
    EXPECT_NEAR(durch.lambda_aus, 20, 1e-12);
    EXPECT_NEAR(durch.kante_ein, 0.5, 1e-12);
    EXPECT_NEAR(quer(9.5).kante_ein, -2.375, 1e-12);
    testing::internal::CaptureStderr();
    EXPECT_THROW(quer(10.5), WerkzeugFehler); // beyond the chord's end
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "lambda_ein passt nicht: -2.6250000000\n");
}

// A horizontal edge swept nearly horizontally: the swept plane is nearly
// horizontal, and its trace in the meridian plane of its normal starts far
// out, so the section's points are taken from the arc centre's foot.
TEST(ContactBarrel, EdgeSweptInANearlyHorizontalPlane)
{
    AsyTonne_hoch h(0.5, 0.7, 5, 4, -1);
    const rotref::Profil ref = rotref::fass(0.5, 0.7, 5, 4, -1);
    const double A[3] = {0.30624678196720234, -0.88471098826887395, 2.29225924390758};
    const double B[3] = {-0.43402881576542895, -0.14701232125409947, 2.29225924390758};
    const double v[3] = {-0.6832244185862214, -0.72725781957129265, 0.00037779214335365019};
    Lage lage;
    const double ursprung[3] = {0, 0, 0}, achse[3] = {0, 0, 1};
    lage.aus_achse(ursprung, achse);
    double soll[2], tiefe, t[2];
    ASSERT_EQ(ref.kantenstrahl(A, B, v, soll, tiefe), 2);
    ASSERT_EQ(Kante(A, B).schnitt_strahl(lage, h, v, t), 2);
    const double E[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    for (int k = 0; k < 2; ++k) {
        const double Q[3] = {A[0] - t[k] * v[0], A[1] - t[k] * v[1], A[2] - t[k] * v[2]};
        double l;
        EXPECT_NEAR(ref.linie_min(Q, E, 0, 1, l), 0, 1e-9) << k;
        EXPECT_NEAR(t[k], soll[k], 1e-9) << k;
    }
    // A barrel whose arc meets its top disc tangentially: an edge rising to
    // the disc's height, swept horizontally, cuts just under the disc, where
    // the arc's normals are nearly vertical, and does not only touch.
    AsyTonne_flach rund(12, 2, 10, 10, 0);
    rotref::Pruefung pruefung(rund, rotref::fass(12, 2, 10, 10, 0), 0, 10, 12, 0);
    const double A2[3] = {-10, -1, 10 - 3e-8}, B2[3] = {10, -1, 10}, v2[3] = {0.3, 1, 0};
    EXPECT_EQ(pruefung.kantenstrahl(A2, B2, v2), "");
}

TEST(ContactBarrel, HollowToolPart)
{
    const HohlWerkzeugTeilMacher macher;
    AsyTonne_flach f(8, 12, 10, 7, -2);
    AsyTonne_hoch h(5, 5, 30, 20, 0);
    const auto tf = macher.aus_werkzeug(&f);
    EXPECT_EQ(tf->z_unten(), -2);
    EXPECT_EQ(tf->z_oben(), 8);
    EXPECT_EQ(tf->radius_unten(), 8);
    EXPECT_EQ(tf->radius_oben(), 12);
    const auto th = macher.aus_werkzeug(&h);
    EXPECT_EQ(th->z_oben(), 30);
    EXPECT_EQ(th->radius_unten(), 5);
    AsyTonne_flach innen(6, 10, 10, 7, -2);
    AsyTonne_flach zu_weit(8, 13, 10, 7, -2);
    EXPECT_NO_THROW(HohlWerkzeug(&f, &innen));
    EXPECT_THROW(HohlWerkzeug(&f, &zu_weit), HohlWerkzeugFehler);
}

struct Zufall
{
    bool hoch;
    double r_unten, r_oben, hoehe, R, z_unten;
    unsigned saat;
};

void PrintTo(const Zufall& z, std::ostream* os)
{
    *os << (z.hoch ? "hoch " : "flach ") << z.r_unten << " " << z.r_oben << " " << z.hoehe << " " << z.R << " "
        << z.z_unten;
}

class BarrelRandom : public ::testing::TestWithParam<Zufall>
{
protected:
    void SetUp() override
    {
        const Zufall& z = GetParam();
        fass = mache(z.hoch, z.r_unten, z.r_oben, z.hoehe, z.R, z.z_unten);
        pruefung = std::make_unique<rotref::Pruefung>(
            *fass, rotref::fass(z.r_unten, z.r_oben, z.hoehe, z.R, z.z_unten), z.z_unten, z.z_unten + z.hoehe,
            fass->radius(fass->felder().mittelpunkt_z), z.saat);
        // Triangles with nearly horizontal edges are held to the reference
        // as well: such an edge is measured between its ends.
        pruefung->flache_dreiecke = true;
        // The flat barrel's storing line slot ends some of its searches at a
        // coarser residual than the plain one: their distances differ by up
        // to about 1e-9 where the line crosses a branch at a shallow angle.
        if (!z.hoch)
            pruefung->linie_kontakt_spiel = pruefung->linien_toleranz;
    }
    std::unique_ptr<AsyTonne> fass;
    std::unique_ptr<rotref::Pruefung> pruefung;
    // Ten times as many with the long runs.
    const int faelle = rotref::faelle(10000, 100000);
};

TEST_P(BarrelRandom, PointDistanceAndContact)
{
    const rotref::Fehlschlaege f = pruefung->punkte(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(BarrelRandom, RayInterval)
{
    const rotref::Fehlschlaege f = pruefung->strahlen(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
    EXPECT_GT(pruefung->treffer, faelle / 20);
}

TEST_P(BarrelRandom, PlaneSectionAndSupport)
{
    const rotref::Fehlschlaege f = pruefung->ebenenschnitte(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(BarrelRandom, EdgeSweep)
{
    const rotref::Fehlschlaege f = pruefung->kantenstrahlen(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
    EXPECT_GT(pruefung->treffer, faelle / 100);
}

TEST_P(BarrelRandom, LineDistance)
{
    const rotref::Fehlschlaege f = pruefung->linien(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(BarrelRandom, TriangleDistance)
{
    const rotref::Fehlschlaege f = pruefung->dreiecke(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(BarrelRandom, PlaneDistance)
{
    const rotref::Fehlschlaege f = pruefung->ebenenabstaende(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(BarrelRandom, PlaneDistanceThroughTriangle)
{
    const rotref::Fehlschlaege f = pruefung->ebenen_dreiecke(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

std::string klassenname(const ::testing::TestParamInfo<Zufall>& i)
{
    return (i.param.hoch ? "hoch" : "flach") + std::to_string(i.index);
}

INSTANTIATE_TEST_SUITE_P(Classes, BarrelRandom,
                         ::testing::Values(Zufall{false, 1.2, 1.2, 1.5, 2, -0.3, 31},
                                           Zufall{true, 0.8, 1, 4, 3, 0.2, 32},
                                           Zufall{false, 1, 1.6, 1.2, 1.1, 0.5, 33},
                                           Zufall{false, 2, 2, 2, 1.1, -1, 34},
                                           Zufall{false, 1.2, 1.2, 1.8, 1.5, -0.5, 35},
                                           Zufall{true, 0.5, 0.7, 5, 4, -1, 36},
                                           Zufall{true, 0.3, 0.4, 6, 5, 0, 37}),
                         klassenname);

} // namespace fass_pruefung
