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

#include <array>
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
    EXPECT_NEAR(l.umkreis(), std::sqrt(10.0), 1e-12);
    EXPECT_NEAR(Linse_flach(2, 6, 1, 5).umkreis(), std::sqrt(4.5 * 4.5 + 1) + 2.5, 1e-12);
    const Linse_flach halbkreis(2, 4, 1, 0);
    EXPECT_EQ(halbkreis.versatz(), 0);
    EXPECT_EQ(halbkreis.felder().bogenradius, 1);
    EXPECT_NEAR(halbkreis.umkreis(), std::sqrt(2.0) + 1, 1e-12);
    EXPECT_NEAR(Linse_flach(2, 2, 0, 0).umkreis(), 2, 1e-12);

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

// A nearly horizontal edge whose point nearest to the axis lies exactly on
// the band's bound is measured from its end by both line slots: the storing
// one answers as the other does, for the lens and the flat lens alike.
TEST(ContactFlatLens, StoringLineSlotTakesTheSameEndAtTheBandsBound)
{
    Linse linse(2, 4, 0);
    Linse_flach flach(2, 6, 1, 0);
    Werkzeug* formen[] = {&linse, &flach};
    // A power of two keeps the line parameter exactly at -1e-9 and 1 + 1e-9.
    const double L = 1048576;
    const double D[3] = {L, 0, 0};
    const double vorn[3] = {1e-9 * L, 3.5, 1.5}, hinten[3] = {-(1 + 1e-9) * L, 3.5, 1.5};
    const double ende_hinten[3] = {hinten[0] + L, 3.5, 1.5};
    struct Fall
    {
        const double *P, *ende;
    };
    for (Werkzeug* w : formen) {
        for (const Fall& fall : {Fall{vorn, vorn}, Fall{hinten, ende_hinten}}) {
            SCOPED_TRACE(fall.P[0]);
            double n[3], a2, a5, a1;
            w->abstand_gerade(fall.P, D, nullptr, nullptr, n, a2);
            w->abstand_gerade_kontakt(fall.P, D, nullptr, nullptr, n, a5);
            w->abstand_punkt(fall.ende, nullptr, nullptr, nullptr, nullptr, n, a1);
            EXPECT_EQ(a5, a2);
            EXPECT_NEAR(a2, a1, 1e-12);
        }
    }
}

// Oblique lines that cross the equator disc within the arcs: the distance is
// the mid region's depth at the crossing, whether a side normal asks for a
// verdict or not, and the contact is the crossing itself.
TEST(ContactFlatLens, ObliqueLinesThroughTheEquatorDisc)
{
    Linse_flach l(2, 6, 1, 0);
    struct Fall
    {
        double P[3], D[3];
    };
    const Fall faelle[] = {
        {{2, 0, 1}, {0, 0.2, 1}}, {{0, -1.5, 1.3}, {0.3, 0.1, 1}}, {{1.2, 1.2, 0.4}, {-0.1, 0.2, -1}}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.P[0] + 10 * fall.P[1]);
        double X[3];
        linkomb3(1, fall.P, (1 - fall.P[2]) / fall.D[2], fall.D, X);
        // The arcs' centre circle at 1.5 below the equator, radius 2.5.
        const double soll = std::min(std::hypot(betrag2(X) - 1, 1.5) - 2.5, 0.0);
        double n[3], a, K[3];
        EXPECT_TRUE(l.abstand_gerade_kontakt(fall.P, fall.D, nullptr, nullptr, n, a));
        EXPECT_NEAR(a, soll, 1e-12);
        expect_vector(n, 0, 0, 0);
        l.kontaktpunkt(K);
        expect_vector(K, X[0], X[1], X[2]);
        double weg[3] = {X[0], X[1], 0};
        normiere3(weg);
        const double F[3] = {0, 0, 1};
        double a_n;
        l.abstand_gerade(fall.P, fall.D, weg, F, n, a_n);
        EXPECT_NEAR(a_n, soll, 1e-12);
    }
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
    // Nearly parallel to the bottom disc and crossing it 1.5e-8 inside its
    // rim, the ray leaves through the lower arc within 4e-8, where arc and
    // disc meet tangentially: the two roots of the zone's quartic there lie
    // closer than its rounding can part, and none survives.
    const double pg[3] = {1 - 1.5e-8, 0, 0}, streifend[3] = {1, 0, 3e-9};
    const Punkt rand(pg);
    testing::internal::CaptureStderr();
    EXPECT_THROW(l.schnitt_gerade(rand, streifend, t), WerkzeugFehler);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "erforderliche Loesung anscheinend nicht vorhanden!");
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

// An edge section in the plane through Y whose normal is n0 made
// perpendicular to the edge direction e0; u = e x n is the edge's in-plane
// normal. P1 and P2 are the section's extreme points along +u and -u, in
// either order.
struct Schnittfall
{
    const char* name;
    double e0[3], n0[3], Y[3];
    double P1[3], P2[3];
};

struct Schnittebene
{
    double e[3], n[3], u[3], a;
};

Schnittebene ebene(const Schnittfall& f)
{
    Schnittebene s;
    for (int i = 0; i < 3; ++i)
        s.e[i] = f.e0[i];
    normiere3(s.e);
    linkomb3(1, f.n0, -skalar3(f.n0, s.e), s.e, s.n);
    normiere3(s.n);
    kreuz3(s.e, s.n, s.u);
    s.a = -skalar3(s.n, f.Y);
    return s;
}

// A long edge of the plane, 10 beyond the solid along u; M its midpoint.
void lange_kante(const Schnittebene& s, double M[3], double A[3], double B[3])
{
    linkomb3(-s.a, s.n, 10, s.u, M);
    linkomb3(1, M, -10, s.e, A);
    linkomb3(1, M, 10, s.e, B);
}

// The long edge swept along u: each extreme point comes back as the edge
// point it reaches less the sweep.
void extreme_punkte(const Werkzeug& w, const Schnittfall& f, double P1[3], double P2[3])
{
    const Schnittebene s = ebene(f);
    double M[3], A[3], B[3], S[3];
    lange_kante(s, M, A, B);
    ASSERT_TRUE(w.schnitt_ebene(s.n, s.a, S));
    const Kantenantwort r = kante(w, A, B, s.u, s.n, s.a, s.u, S);
    for (int i = 0; i < 3; ++i) {
        P1[i] = A[i] + r.kante_ein * (B[i] - A[i]) - r.lambda_ein * s.u[i];
        P2[i] = A[i] + r.kante_aus * (B[i] - A[i]) - r.lambda_aus * s.u[i];
    }
}

TEST(ContactFlatLens, EdgeSectionExtremes)
{
    const Linse_flach l(2, 6, 1, 0);
    // Worked apart from this code: for a horizontal plane the circle of
    // radius 1 + sqrt(2.5^2 - (z - zc)^2); for a horizontal edge the ends
    // of the fall line x = p + m z inside the profile, the roots of its
    // meets with the arc circles about (+-1, -0.5) and (+-1, 2.5), or its
    // disc crossings (the chords' midpoints); otherwise the section's
    // farthest points along +-u from a separate constrained maximisation.
    // phi is atan2(u.z, n.z); kappa 0.657 below 1 for e0 (1, 2, 1).
    const double w = std::sqrt(2.875), u2 = (5.6 + std::sqrt(30.96)) / 20, u4 = (4.6 - std::sqrt(20.96)) / 10;
    const double q4 = (4.5 - std::sqrt(19.0)) / 2.5, p4 = (std::sqrt(31.0) - 1.5) / 2.5;
    const double r5 = (9 - std::sqrt(61.0)) / 10, l5 = (12.5 - std::sqrt(99.0)) / 114.5,
                 o5 = (42.5 + std::sqrt(375.0)) / 114.5;
    const Schnittfall faelle[] = {
        {"A z 1.5", {-0.8, 0.6, 0}, {0, 0, 1}, {0, 0, 1.5}, {1.5, 2, 1.5}, {-1.5, -2, 1.5}},
        {"A z 0.5", {0, 1, 0}, {0, 0, 1}, {0, 0, 0.5}, {2.5, 0, 0.5}, {-2.5, 0, 0.5}},
        {"A top disc", {1, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, -1, 2}, {0, 1, 2}},
        {"B1.1 both discs", {0, 1, 0}, {1, 0, -0.3}, {0.2, 0, 0}, {0.2, 0, 0}, {0.8, 0, 2}},
        {"B1.2 bottom disc, upper arc", {0, 1, 0}, {1, 0, -1}, {0.5, 0, 0}, {0.5, 0, 0}, {0.5 + w, 0, w}},
        {"B1.2 bottom disc, lower arc", {0, 1, 0}, {1, 0, -3}, {0.9, 0, 0}, {0.9, 0, 0}, {0.9 + 3 * u2, 0, u2}},
        {"B1.3 lower arc, top disc", {0, 1, 0}, {1, 0, 1}, {2.5, 0, 0}, {0.5 + w, 0, 2 - w}, {0.5, 0, 2}},
        {"B1.3 upper arc, top disc, far side", {0, 1, 0}, {1, 0, -3}, {-6.9, 0, 0}, {-0.9 - 3 * u2, 0, 2 - u2},
         {-0.9, 0, 2}},
        {"B1.4 lower and upper arc", {0, 1, 0}, {1, 0, -0.5}, {1.5, 0, 0}, {1.5 + 0.5 * q4, 0, q4},
         {1.5 + 0.5 * p4, 0, p4}},
        {"B1.4 lower arc alone", {0, 1, 0}, {1, 0, -2}, {1.1, 0, 0}, {1.1 + 2 * u4, 0, u4},
         {1.1 + 2 * (0.92 - u4), 0, 0.92 - u4}},
        {"B1.4 upper arc alone, far side", {0, 1, 0}, {1, 0, -2}, {-5.1, 0, 0}, {-1.1 - 2 * (0.92 - u4), 0, 1.08 + u4},
         {-1.1 - 2 * u4, 0, 2 - u4}},
        {"B1.4 touching the equator", {0, 1, 0}, {1, 0, 0}, {3, 0, 0}, {3, 0, 1}, {3, 0, 1}},
        {"B1.5 across the axis", {0, 1, 0}, {1, 0, -2}, {-2, 0, 0}, {-2 + 2 * r5, 0, r5}, {2 - 2 * r5, 0, 2 - r5}},
        {"B1.5 both lower arcs", {0, 1, 0}, {1, 0, -7.5}, {-1.5, 0, 0}, {-1.5 + 7.5 * l5, 0, l5},
         {-1.5 + 7.5 * o5, 0, o5}},
        {"B1.5 both upper arcs", {0, 1, 0}, {1, 0, 7.5}, {13.5, 0, 0}, {-1.5 + 7.5 * o5, 0, 2 - o5},
         {-1.5 + 7.5 * l5, 0, 2 - l5}},
        // B2, phi in each quadrant.
        {"B2 I", {1, 2, 1}, {-1, 1, 1}, {0.3, -0.2, 1.3}, {0.034842, -2.125243, 1.732305}, {0.326931, 2.035005, 0.236359}},
        {"B2 II", {1, 2, 1}, {-1, 0, -2}, {-0.5, 0.2, 0.9}, {-2.653640, -0.171747, 1.370049}, {2.193628, 0.765190, 0.378917}},
        {"B2 III", {1, 2, 1}, {1, -1, -1}, {0.6, 0.1, 0.7}, {0.798636, 1.857633, 0.218455}, {0.507068, -2.196694, 1.662483}},
        {"B2 IV", {1, 2, 1}, {1, 0, 2}, {-0.4, 0.4, 0.8}, {2.049153, 0.925732, 0.334104}, {-2.744389, -0.036285, 1.290606}},
        {"B2 equator, kappa below 1", {1, 2, 1}, {0, 0, 1}, {0.5, 0.5, 1}, {2.915339, -0.707670, 1}, {-2.315339, 1.907670, 1}},
        // kappa >= 1: the extremes are where the plane meets the equator.
        {"B2 vertical edge", {0, 0, 1}, {0, 1, 0}, {0, 1, 0}, {-std::sqrt(8.0), 1, 1}, {std::sqrt(8.0), 1, 1}},
        {"B2 steep edge", {0.3, 0, 1}, {0, 1, 0}, {0, 0.5, 0}, {-std::sqrt(8.75), 0.5, 1}, {std::sqrt(8.75), 0.5, 1}},
        {"B2 steep edge, oblique plane", {1, -1, 4}, {1, 1, 0}, {0.4, 0.2, 0.3}, {-1.8, 2.4, 1}, {2.4, -1.8, 1}},
        // Planes that touch, and ones the section test admits 1e-9 off:
        // the touching point on both sides.
        {"B1 touching the upper arc", {0, 1, 0}, {0.6, 0, 0.8}, {2.5, 0, 1.5}, {2.5, 0, 1.5}, {2.5, 0, 1.5}},
        {"B1 1e-9 off the upper arc", {0, 1, 0}, {0.6, 0, 0.8}, {2.5 + 6e-10, 0, 1.5 + 8e-10}, {2.5, 0, 1.5},
         {2.5, 0, 1.5}},
        {"B1 3e-9 off the equator", {0, 1, 0}, {1, 0, 0}, {3 + 3e-9, 0, 0}, {3, 0, 1}, {3, 0, 1}},
        {"B1 3e-9 off the equator along the upper arc", {0, 1, 0}, {4, 0, 3}, {3 + 2.4e-9, 0, 1 + 1.8e-9}, {3, 0, 1},
         {3, 0, 1}},
        {"B2 touching the upper arc", {-0.8, 0.5, 0.6}, {0.6, 0, 0.8}, {2.5, 0, 1.5}, {2.5, 0, 1.5}, {2.5, 0, 1.5}},
        {"B2 3e-9 off the equator", {0, 0, 1}, {0, 1, 0}, {0, 3 + 3e-9, 0}, {0, 3, 1}, {0, 3, 1}},
    };
    for (const Schnittfall& f : faelle) {
        SCOPED_TRACE(f.name);
        double P1[3], P2[3];
        try {
            extreme_punkte(l, f, P1, P2);
        } catch (const WerkzeugFehler&) {
            ADD_FAILURE() << "no section";
            continue;
        }
        // Which of the two the sweep meets first is the code's choice.
        const Schnittebene s = ebene(f);
        const bool tausch = skalar3(f.P1, s.u) < skalar3(f.P2, s.u);
        if ((skalar3(P1, s.u) < skalar3(P2, s.u)) != tausch)
            std::swap(P1, P2);
        expect_vector(P1, f.P1[0], f.P1[1], f.P1[2], 1e-6);
        expect_vector(P2, f.P2[0], f.P2[1], f.P2[2], 1e-6);
    }

    // Planes that miss the solid, by far or beyond the section test's band:
    // no section, as the section test says.
    const Schnittfall daneben[] = {
        {"B1", {0, 1, 0}, {1, 0, -0.2}, {3.5, 0, 0}, {}, {}},
        {"B1 2e-8 off the equator", {0, 1, 0}, {4, 0, 3}, {3 + 1.6e-8, 0, 1 + 1.2e-8}, {}, {}},
        {"B2 kappa >= 1", {0, 0, 1}, {0, 1, 0}, {0, 3.5, 0}, {}, {}},
        {"B2 kappa >= 1, 1e-8 off the equator", {0, 0, 1}, {0, 1, 0}, {0, 3 + 1e-8, 0}, {}, {}},
        {"B2 kappa below 1", {1, 2, 1}, {-1, 1, 1}, {-5, 1, 3}, {}, {}},
    };
    for (const Schnittfall& f : daneben) {
        SCOPED_TRACE(f.name);
        const Schnittebene s = ebene(f);
        double M[3], A[3], B[3];
        lange_kante(s, M, A, B);
        double S[3];
        EXPECT_FALSE(l.schnitt_ebene(s.n, s.a, S));
        EXPECT_THROW(kante(l, A, B, s.u, s.n, s.a, s.u, M), WerkzeugFehler);
    }
}

// Edges swept nearly horizontally: the swept plane is nearly horizontal, its
// fall line crosses the discs' planes far out, and the section's extreme
// points must still come out right.
TEST(ContactFlatLens, EdgeSweptInANearlyHorizontalPlane)
{
    Linse_flach l(2, 6, 1, 0);
    rotref::Pruefung pruefung(l, rotref::linse_flach(2, 6, 1, 0), 0, 2, 3, 0);
    // A horizontal edge through the upper half, moved a little upwards.
    for (const double vz : {2e-9, 1e-8, 1e-7, 1e-6}) {
        const double A[3] = {-10, -1, 1.5}, B[3] = {10, -1, 1.5}, v[3] = {0.3, 1, vz};
        EXPECT_EQ(pruefung.kantenstrahl(A, B, v), "") << vz;
    }
    // A lens whose arcs meet its discs tangentially (a torus): edges rising
    // to the top disc's height, swept horizontally, cut just under the disc,
    // where the arcs' normals are nearly vertical, and do not only touch.
    Linse_flach torus(2, 8, 3, 0);
    rotref::Pruefung torus_pruefung(torus, rotref::linse_flach(2, 8, 3, 0), 0, 2, 4, 0);
    for (const std::array<double, 2> tiefe_anstieg :
         {std::array<double, 2>{1e-7, 1e-7}, {3e-8, 3e-8}, {1e-6, 3e-6}}) {
        const double A[3] = {-10, -1, 2 - tiefe_anstieg[0]}, B[3] = {10, -1, A[2] + tiefe_anstieg[1]};
        const double v[3] = {0.3, 1, 0};
        EXPECT_EQ(torus_pruefung.kantenstrahl(A, B, v), "") << tiefe_anstieg[0];
    }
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
// wedge), a pointed lens, a ball, a thin wide one, and a torus (arcs that
// meet the discs tangentially, where the edge section's normals near a rim
// are nearly vertical).
INSTANTIATE_TEST_SUITE_P(Shapes, LinseFlachRandom,
                         ::testing::Values(Zufall{2, 6, 1, 0, 51}, Zufall{2, 6, 1, 5, 52}, Zufall{2, 4, 1, -1, 53},
                                           Zufall{0.8, 3, 0, -0.4, 54}, Zufall{2, 2, 0, 0.5, 55},
                                           Zufall{0.3, 5, 1.5, 0, 56}, Zufall{2, 8, 3, 0, 31}));

} // namespace linse_flach_pruefung
