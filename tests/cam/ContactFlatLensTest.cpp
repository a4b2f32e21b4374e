#include "ShapeReferenceChecks.h"

#include "cam/prof/Fehler.h"
#include "cam/prof/HohlWerkzeug.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Kugel.h"
#include "cam/prof/Linse.h"
#include "cam/prof/LinseFlach.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/Torus.h"
#include "cam/prof/VectorOps.h"

#include "ContactTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

using namespace prof;

// Named, so that a batch with the other shapes' tests keeps the helpers apart.
namespace linse_flach_pruefung {

struct Kantenantwort
{
    double lambda_ein = 99, kante_ein = 99, lambda_aus = 99, kante_aus = 99;
};

// The edge A-B swept along d in the plane (n, h), q the in-plane normal of
// the edge; S the plane's section point.
Kantenantwort kante(const Werkzeug& w, const double A[3], const double B[3], const double d[3], const double n[3],
                    double h, const double q[3], const double S[3], int fest_ein = 0, int fest_aus = 0)
{
    const Kante k(A, B);
    const double e = -skalar3(q, A);
    Kantenantwort r;
    w.schnitt_kante(k, d, n, h, q, e, r.lambda_ein, fest_ein, r.kante_ein, r.lambda_aus, fest_aus, r.kante_aus, 0,
                    nullptr, 0, nullptr, S);
    return r;
}

TEST(ContactFlatLens, ConstructionFieldsAndBounds)
{
    const Linse_flach l(2, 6, 1, 0);
    const LinseFlachFelder& f = l.felder();
    EXPECT_EQ(l.versatz(), 1.5);
    EXPECT_EQ(f.z_mitte, 1);
    EXPECT_EQ(f.z_oben, 2);
    EXPECT_EQ(f.mittelpunkt_oben, -0.5);
    EXPECT_EQ(f.mittelpunkt_unten, 2.5);
    EXPECT_EQ(f.bogenradius, 2.5);
    expect_vector(f.trenn_oben, -0.8, 0.6, -1);
    expect_vector(f.trenn_unten, 0.8, 0.6, -2.6);
    EXPECT_NEAR(l.huellradius(), std::sqrt(10.0), 1e-12);
    EXPECT_NEAR(Linse_flach(2, 6, 1, 5).huellradius(), std::sqrt(4.5 * 4.5 + 1) + 2.5, 1e-12);
    const Linse_flach halbkreis(2, 4, 1, 0);
    EXPECT_EQ(halbkreis.versatz(), 0);
    EXPECT_EQ(halbkreis.felder().bogenradius, 1);
    EXPECT_NEAR(halbkreis.huellradius(), std::sqrt(2.0) + 1, 1e-12);
    EXPECT_NEAR(Linse_flach(2, 2, 0, 0).huellradius(), 2, 1e-12);

    EXPECT_THROW(Linse_flach(1e-10, 6, 1, 0), WerkzeugFehler);
    EXPECT_THROW(Linse_flach(2, 6, -1e-8, 0), WerkzeugFehler);
    EXPECT_THROW(Linse_flach(2, 3.9, 1, 0), WerkzeugFehler);
    EXPECT_NO_THROW(Linse_flach(2, 4 - 5e-10, 1, 0));
    // No room between the disc's rim and the equator: the separating lines
    // would not be numbers.
    EXPECT_THROW(Linse_flach(1e-9, 2 + 1e-9, 1, 0), WerkzeugFehler);
    EXPECT_THROW(Linse_flach(std::nan(""), 6, 1, 0), WerkzeugFehler);
    EXPECT_THROW(Linse_flach(2, 6, 1, std::nan("")), WerkzeugFehler);

    EXPECT_EQ(l.radius(1), 3);
    EXPECT_NEAR(l.radius(1.5), 2.5, 1e-12);
    EXPECT_NEAR(l.radius(0.5), 2.5, 1e-12);
    EXPECT_NEAR(l.radius(2), 1, 1e-12);
    EXPECT_NEAR(l.radius(0), 1, 1e-12);
    EXPECT_EQ(l.radius(2.0001), 0);
}

TEST(ContactFlatLens, PointDistancesNormalsAndContacts)
{
    Linse_flach l(2, 6, 1, 0);
    struct Fall
    {
        double P[3];
        double abstand;
        double n[3];
    };
    const double w = std::sqrt(10.25);
    const Fall faelle[] = {
        {{0, 0, 3}, 1, {0, 0, 1}},                   // above the top disc
        {{5, 0, 1}, 2, {1, 0, 0}},                   // the equator region
        {{0, 3, 2}, w - 2.5, {0, 2 / w, 2.5 / w}},   // the upper arc
        {{2, 0, 1}, std::sqrt(3.25) - 2.5, {0, 0, 0}}, // the mid plane
        {{0.5, 0, 1}, -1, {0, 0, 0}},                // the centre
    };
    for (const Fall& fall : faelle) {
        double n[3], a;
        EXPECT_TRUE(l.abstand_punkt(fall.P, nullptr, nullptr, nullptr, nullptr, n, a));
        EXPECT_NEAR(a, fall.abstand, 1e-12) << fall.P[0] << " " << fall.P[1] << " " << fall.P[2];
        expect_vector(n, fall.n[0], fall.n[1], fall.n[2]);
    }
    // Inside an arc the contact is the point itself, the normal still unit.
    const double P[3] = {0, 2, 1.5};
    double n[3], a, K[3];
    l.abstand_punkt_kontakt(P, nullptr, nullptr, nullptr, nullptr, n, a);
    l.kontaktpunkt(K);
    expect_vector(K, 0, 2, 1.5);
    EXPECT_NEAR(betrag3(n), 1, 1e-12);
    // Outside: the equator point, the top disc's point, the arc's point.
    const double E[3] = {5, 0, 1}, O[3] = {0.5, 0, 3};
    l.abstand_punkt_kontakt(E, nullptr, nullptr, nullptr, nullptr, n, a);
    l.kontaktpunkt(K);
    expect_vector(K, 3, 0, 1);
    l.abstand_punkt_kontakt(O, nullptr, nullptr, nullptr, nullptr, n, a);
    l.kontaktpunkt(K);
    expect_vector(K, 0.5, 0, 2);

    // Where the arcs join into a half circle the rim's wedge is empty: a
    // point outside on the mid plane still gets its distance and normal.
    Linse_flach h(2, 4, 1, 0);
    const double M[3] = {0, 5, 1};
    EXPECT_TRUE(h.abstand_punkt(M, nullptr, nullptr, nullptr, nullptr, n, a));
    EXPECT_NEAR(a, 3, 1e-12);
    expect_vector(n, 0, 1, 0);
}

TEST(ContactFlatLens, MidPlaneWedgeSigns)
{
    // At (2, 0, 1) the arcs' normals fan out up to the slope k = 1.5.
    Linse_flach l(2, 6, 1, 0);
    const double P[3] = {2, 0, 1};
    double n[3], a;
    int s1 = 7, s2 = 7;
    // Horizontal outward and inward neighbours, and steep ones.
    const double aus[3] = {1, 0, 0}, ein[3] = {-1, 0, 0}, steil[3] = {1, 0, 0.5}, flach[3] = {0.1, 0, 1};
    EXPECT_FALSE(l.abstand_punkt(P, aus, &s1, nullptr, nullptr, n, a));
    EXPECT_EQ(s1, 1);
    EXPECT_TRUE(l.abstand_punkt(P, ein, &s1, nullptr, nullptr, n, a));
    EXPECT_EQ(s1, -1);
    EXPECT_FALSE(l.abstand_punkt(P, steil, &s1, nullptr, nullptr, n, a));
    EXPECT_EQ(s1, 1);
    EXPECT_TRUE(l.abstand_punkt(P, flach, &s1, nullptr, nullptr, n, a));
    EXPECT_EQ(s1, 0);
    EXPECT_TRUE(l.abstand_punkt(P, nullptr, nullptr, aus, &s2, n, a));
    EXPECT_EQ(s2, 1);
}

TEST(ContactFlatLens, PlaneDistancesSupportAndSide)
{
    Linse_flach l(2, 6, 1, 0);
    double r[3];
    const double x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    const double P4[3] = {4, 0, 0}, P2[3] = {2, 0, 0}, P1[3] = {0, 0, 1};
    EXPECT_NEAR(l.abstand_ebene(P4, x, r), 1, 1e-12);
    expect_vector(r, 1, 0, 0);
    EXPECT_NEAR(l.abstand_ebene(P2, x, r), std::sqrt(3.25) - 2.5, 1e-12);
    expect_vector(r, 1, 0, 0);
    EXPECT_NEAR(l.abstand_ebene(P1, z, r), -1, 1e-12);

    Extrempunkt e1, e2;
    const double unten[3] = {0, 0, -1};
    l.extrempunkte(unten, 0, e1, e2);
    EXPECT_EQ(e1.art, 2);
    EXPECT_EQ(e1.punkt[2], 0);
    EXPECT_EQ(e1.kreisradius, 1);
    EXPECT_EQ(e2.punkt[2], 2);
    l.extrempunkte(x, 0, e1, e2);
    EXPECT_EQ(e1.art, 0);
    expect_vector(e1.punkt, 3, 0, 1);
    expect_vector(e2.punkt, -3, 0, 1);

    // Slot 9: the extremes in +-z are the disc centres.
    double S[3];
    EXPECT_TRUE(l.schnitt_ebene(z, -0.5, S));
    expect_vector(S, 0, 0, 0.5);
    EXPECT_FALSE(l.schnitt_ebene(z, -2.5, S));
    EXPECT_TRUE(l.schnitt_ebene(x, -2, S));
    expect_vector(S, 2, 0, 1);

    // The side of a surface point's normal.
    const double Pa[3] = {0, 3, 2}, aussen[3] = {0, 1, 0};
    double Pb[3] = {0, 1 + 2.5 * 2 / std::sqrt(10.25), -0.5 + 2.5 * 2.5 / std::sqrt(10.25)};
    EXPECT_EQ(l.seite(Pb, aussen, nullptr, 1), 1);
    const double Pd[3] = {0.5, 0, 2};
    EXPECT_EQ(l.seite(Pd, z, nullptr, 1), 1);
    EXPECT_EQ(l.seite(Pd, aussen, nullptr, 1), 0);
    (void)Pa;
}

TEST(ContactFlatLens, LineDistancesAndTheLinePointChoice)
{
    Linse_flach l(2, 6, 1, 0);
    double n[3], a, K[3];
    const double zr[3] = {0, 0, 1};
    const double V5[3] = {5, 0, 0};
    EXPECT_TRUE(l.abstand_gerade_kontakt(V5, zr, nullptr, nullptr, n, a));
    EXPECT_NEAR(a, 2, 1e-12);
    expect_vector(n, 1, 0, 0);
    l.kontaktpunkt(K);
    expect_vector(K, 3, 0, 1);
    const double V05[3] = {0.5, 0, 0}, V2[3] = {2, 0, 0};
    EXPECT_TRUE(l.abstand_gerade(V05, zr, nullptr, nullptr, n, a));
    EXPECT_NEAR(a, -1, 1e-12);
    expect_vector(n, 0, 0, 0);
    EXPECT_TRUE(l.abstand_gerade(V2, zr, nullptr, nullptr, n, a));
    EXPECT_NEAR(a, std::sqrt(3.25) - 2.5, 1e-12);
    expect_vector(n, 0, 0, 0);

    const double H[3] = {-10, 4, 1.5}, Hd[3] = {20, 0, 0};
    l.abstand_gerade(H, Hd, nullptr, nullptr, n, a);
    EXPECT_NEAR(a, std::sqrt(1.25), 1e-12);
    const double H2[3] = {1, 4, 1.5}, H2d[3] = {5, 0, 0};
    l.abstand_gerade_kontakt(H2, H2d, nullptr, nullptr, n, a);
    double ref_n[3], ref_a;
    l.abstand_punkt(H2, nullptr, nullptr, nullptr, nullptr, ref_n, ref_a);
    EXPECT_NEAR(a, ref_a, 1e-12);

    const double A[3] = {-1, 0, 0}, Ad[3] = {1, 0, 1};
    EXPECT_TRUE(l.abstand_gerade(A, Ad, nullptr, nullptr, n, a));
    EXPECT_NEAR(a, -1, 1e-12);
    const double B[3] = {-5, 0, 1}, Bd[3] = {1, 0, 0};
    EXPECT_TRUE(l.abstand_gerade(B, Bd, nullptr, nullptr, n, a));
    EXPECT_NEAR(a, -1, 1e-12);

    // The mid-plane line point under a horizontal face: accepted when the
    // side normal points away from the axis.
    const double weg[3] = {1, 0, 0}, hin[3] = {-1, 0, 0}, F[3] = {0, 0, 1};
    EXPECT_TRUE(l.abstand_gerade(V2, zr, weg, F, n, a));
    EXPECT_FALSE(l.abstand_gerade(V2, zr, hin, F, n, a));
}

TEST(ContactFlatLens, RaysAndTheirFailures)
{
    const Linse_flach l(2, 6, 1, 0);
    double t[2];
    const double up[3] = {0, 0, 1};
    const double pa[3] = {0, 0, 5}, pr[3] = {2, 0, 5}, pq[3] = {-10, 0, 1}, ph[3] = {-10, 0, 2.5};
    const Punkt achse(pa), r2(pr), quer(pq), hoch(ph);
    ASSERT_EQ(l.schnitt_gerade(achse, up, t), 2);
    EXPECT_NEAR(t[0], 3, 1e-9);
    EXPECT_NEAR(t[1], 5, 1e-9);
    ASSERT_EQ(l.schnitt_gerade(r2, up, t), 2);
    EXPECT_NEAR(t[0], 5 - (-0.5 + std::sqrt(5.25)), 1e-9);
    EXPECT_NEAR(t[1], 5 - (2 - (-0.5 + std::sqrt(5.25))), 1e-9);
    EXPECT_NEAR(t[0], 3.20871, 1e-5);
    const double links[3] = {-1, 0, 0};
    ASSERT_EQ(l.schnitt_gerade(quer, links, t), 2);
    EXPECT_NEAR(t[0], 7, 1e-9);
    EXPECT_NEAR(t[1], 13, 1e-9);
    EXPECT_EQ(l.schnitt_gerade(hoch, links, t), 0);
    const double pf[3] = {0, 3.5, 0};
    const Punkt fern(pf);
    const double schraeg[3] = {1, 0, 1};
    EXPECT_EQ(l.schnitt_gerade(fern, schraeg, t), 0);
    const double null[3] = {0, 0, 0};
    EXPECT_THROW(l.schnitt_gerade(achse, null, t), WerkzeugFehler);
}

TEST(ContactFlatLens, EdgeSections)
{
    const Linse_flach l(2, 6, 1, 0);
    // Case A: the plane z = 1 cuts the equator circle of radius 3.
    const double d[3] = {0, -1, 0}, n[3] = {0, 0, 1}, q[3] = {0, -1, 0}, S[3] = {0, 0, 1};
    const double A[3] = {-5, 4, 1}, B[3] = {5, 4, 1};
    const Kantenantwort r = kante(l, A, B, d, n, -1, q, S);
    EXPECT_NEAR(r.lambda_ein, -7, 1e-12);
    EXPECT_NEAR(r.lambda_aus, -1, 1e-12);
    EXPECT_NEAR(r.kante_ein, 0.5, 1e-12);
    // Both sides fixed: nothing written.
    const Kantenantwort fest = kante(l, A, B, d, n, -1, q, S, 1, 1);
    EXPECT_EQ(fest.lambda_ein, 99);
    EXPECT_EQ(fest.kante_aus, 99);

    // B1, a horizontal edge in the vertical plane x = 0.5 moving along z:
    // the section's lowest and highest points are chords of the discs,
    // of half length sqrt(0.75), so an edge that ends within them fits.
    const double x[3] = {1, 0, 0}, zr[3] = {0, 0, 1}, Sb[3] = {0.5, 0, 1};
    const double Ab[3] = {0.5, 0.5, 5}, Bb[3] = {0.5, 3, 5};
    const Kantenantwort b1 = kante(l, Ab, Bb, zr, x, -0.5, zr, Sb);
    EXPECT_NEAR(b1.lambda_ein, 3, 1e-12);
    EXPECT_NEAR(b1.lambda_aus, 5, 1e-12);

    // B1 through the arcs: the plane x = 2 meets the lower and upper arc
    // at radius 2, heights 0.20871 and 1.79129.
    const double Sc[3] = {2, 0, 1}, Ac[3] = {2, -1, 5}, Bc[3] = {2, 1, 5};
    const Kantenantwort b2 = kante(l, Ac, Bc, zr, x, -2, zr, Sc);
    EXPECT_NEAR(b2.lambda_ein, 5 - (-0.5 + std::sqrt(5.25)), 1e-9);
    EXPECT_NEAR(b2.lambda_aus, 5 - (2 - (-0.5 + std::sqrt(5.25))), 1e-9);
    EXPECT_NEAR(b2.kante_ein, 0.5, 1e-12);

    // B2, a vertical edge in the plane y = 0 moving along x: the equator
    // points (+-3, 0, 1) are the extremes.
    const double Av[3] = {10, 0, 0}, Bv[3] = {10, 0, 2}, y[3] = {0, 1, 0}, Sv[3] = {0, 0, 1};
    const Kantenantwort v = kante(l, Av, Bv, x, y, 0, x, Sv);
    EXPECT_NEAR(v.lambda_ein, 7, 1e-9);
    EXPECT_NEAR(v.lambda_aus, 13, 1e-9);
    EXPECT_NEAR(v.kante_ein, 0.5, 1e-9);

    // The plane misses the solid far off: no equator point to fall back on.
    const double Am[3] = {10, 9, 0}, Bm[3] = {10, 9, 2}, Sm[3] = {0, 9, 1};
    EXPECT_THROW(kante(l, Am, Bm, x, y, -9, x, Sm), WerkzeugFehler);
}

TEST(ContactFlatLens, HollowToolPart)
{
    Linse_flach l(2, 6, 1, 0);
    const HohlWerkzeugTeilMacher macher;
    const auto teil = macher.aus_werkzeug(&l);
    EXPECT_EQ(teil->z_unten(), 0);
    EXPECT_EQ(teil->z_oben(), 2);
    EXPECT_EQ(teil->radius_unten(), 1);
    EXPECT_EQ(teil->radius_oben(), 1);
    Linse_flach spitz(2, 6, 0, 0);
    EXPECT_THROW(macher.aus_werkzeug(&spitz), NichtAlsHohlWerkzeugTeilMoeglichFehler);
}

struct Zufall
{
    double hoehe, durchmesser, scheibenradius, z_unten;
    unsigned saat;
};

void PrintTo(const Zufall& z, std::ostream* os)
{
    *os << z.hoehe << " " << z.durchmesser << " " << z.scheibenradius << " " << z.z_unten;
}

class LinseFlachRandom : public ::testing::TestWithParam<Zufall>
{
protected:
    void SetUp() override
    {
        const Zufall& z = GetParam();
        linse = std::make_unique<Linse_flach>(z.hoehe, z.durchmesser, z.scheibenradius, z.z_unten);
        pruefung = std::make_unique<rotref::Pruefung>(
            *linse, rotref::linse_flach(z.hoehe, z.durchmesser, z.scheibenradius, z.z_unten), z.z_unten,
            z.z_unten + z.hoehe, z.durchmesser / 2, z.saat);
    }
    std::unique_ptr<Linse_flach> linse;
    std::unique_ptr<rotref::Pruefung> pruefung;
    static constexpr int faelle = 10000;
};

TEST_P(LinseFlachRandom, PointDistanceAndContact)
{
    const rotref::Fehlschlaege f = pruefung->punkte(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(LinseFlachRandom, RayInterval)
{
    const rotref::Fehlschlaege f = pruefung->strahlen(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
    EXPECT_GT(pruefung->treffer, faelle / 20);
}

TEST_P(LinseFlachRandom, PlaneSectionAndSupport)
{
    const rotref::Fehlschlaege f = pruefung->ebenenschnitte(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(LinseFlachRandom, PlaneDistance)
{
    const rotref::Fehlschlaege f = pruefung->ebenenabstaende(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(LinseFlachRandom, LineDistance)
{
    const rotref::Fehlschlaege f = pruefung->linien(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(LinseFlachRandom, TriangleDistance)
{
    const rotref::Fehlschlaege f = pruefung->dreiecke(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(LinseFlachRandom, EdgeSweep)
{
    const rotref::Fehlschlaege f = pruefung->kantenstrahlen(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
    EXPECT_GT(pruefung->treffer, faelle / 100);
}

// The worked shape, one lifted above the origin, a half circle (no rim
// wedge), a pointed lens, a ball, and a thin wide one.
INSTANTIATE_TEST_SUITE_P(Shapes, LinseFlachRandom,
                         ::testing::Values(Zufall{2, 6, 1, 0, 51}, Zufall{2, 6, 1, 5, 52}, Zufall{2, 4, 1, -1, 53},
                                           Zufall{0.8, 3, 0, -0.4, 54}, Zufall{2, 2, 0, 0.5, 55},
                                           Zufall{0.3, 5, 1.5, 0, 56}));

} // namespace linse_flach_pruefung
