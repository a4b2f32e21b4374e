#include "ShapeReferenceChecks.h"

#include "cam/prof/Fehler.h"
#include "cam/prof/HohlWerkzeug.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Linse.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/VectorOps.h"

#include "ContactTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace prof;

// Named, so that a batch with the other shapes' tests keeps the helpers apart.
namespace linse_pruefung {

struct Kantenantwort
{
    double lambda_ein = 99, kante_ein = 99, lambda_aus = 99, kante_aus = 99;
};

// The edge A-B swept along d in the plane (n, h), q the in-plane normal of
// the edge; S the plane's section point.
Kantenantwort kante(const Linse& l, const double A[3], const double B[3], const double d[3], const double n[3],
                    double h, const double q[3], const double S[3], int fest_ein = 0)
{
    const Kante k(A, B);
    const double e = -skalar3(q, A);
    Kantenantwort r;
    l.schnitt_kante(k, d, n, h, q, e, r.lambda_ein, fest_ein, r.kante_ein, r.lambda_aus, 0, r.kante_aus, 0, nullptr,
                    0, nullptr, S);
    return r;
}

// The least signed distance of the line P + t*D from the reference lens.
double linienminimum(const rotref::Profil& ref, const double P[3], const double D[3])
{
    double t;
    return ref.linie_min(P, D, -20, 20, t);
}

TEST(ContactLens, ConstructionFieldsAndBounds)
{
    const Linse l(2, 4, 0);
    const LinseFelder& f = l.felder();
    EXPECT_EQ(l.versatz(), 1.5);
    EXPECT_EQ(f.z_mitte, 1);
    EXPECT_EQ(f.z_oben, 2);
    EXPECT_EQ(f.mittelpunkt_oben, -0.5);
    EXPECT_EQ(f.mittelpunkt_unten, 2.5);
    EXPECT_EQ(f.bogenradius, 2.5);
    expect_vector(f.trenn_oben, -0.8, 0.6, -0.4);
    expect_vector(f.trenn_unten, 0.8, 0.6, -2);
    EXPECT_NEAR(l.umkreis(), std::sqrt(5.0), 1e-12);
    EXPECT_EQ(Linse(2, 4, 5).umkreis(), 7);
    EXPECT_EQ(Linse(2, 4, -10).umkreis(), 10);
    const Linse kugel(2, 2, 0);
    EXPECT_EQ(kugel.versatz(), 0);
    EXPECT_EQ(kugel.umkreis(), 2);

    // Taller than wide, flat, a hair too tall (no tolerance), not a number.
    EXPECT_THROW(Linse(3, 2, 0), WerkzeugFehler);
    EXPECT_THROW(Linse(1e-10, 1, 0), WerkzeugFehler);
    EXPECT_THROW(Linse(2, 2 - 1e-12, 0), WerkzeugFehler);
    EXPECT_THROW(Linse(std::nan(""), 2, 0), WerkzeugFehler);
    EXPECT_THROW(Linse(1, 2, std::nan("")), WerkzeugFehler);
    // The least height, however narrow the lens may then be.
    for (const double d : {1e-9, 1.5e-9, 1.999e-9}) {
        SCOPED_TRACE(d);
        std::unique_ptr<Linse> klein;
        ASSERT_NO_THROW(klein = std::make_unique<Linse>(1e-9, d, 0));
        const double P[3] = {0, 0, 1};
        double n[3], a;
        klein->abstand_punkt(P, nullptr, nullptr, nullptr, nullptr, n, a);
        EXPECT_NEAR(a, 1 - 1e-9, 1e-15);
        expect_vector(n, 0, 0, 1);
    }

    EXPECT_EQ(l.radius(1), 2);
    EXPECT_NEAR(l.radius(1.5), 1.5, 1e-12);
    EXPECT_NEAR(l.radius(0.5), 1.5, 1e-12);
    EXPECT_EQ(l.radius(2), 0);
    EXPECT_EQ(l.radius(0), 0);
    EXPECT_EQ(l.radius(2.0001), 0);

    // A pointed lens has no end discs to bound a hollow tool's part.
    Linse teil(2, 4, 0);
    const HohlWerkzeugTeilMacher macher;
    EXPECT_THROW(macher.aus_werkzeug(&teil), NichtAlsHohlWerkzeugTeilMoeglichFehler);
}

TEST(ContactLens, PointDistancesNormalsAndContacts)
{
    Linse l(2, 4, 0);
    struct Fall
    {
        double P[3], abstand, n[3];
    };
    const double w = std::sqrt(15.25);
    const Fall faelle[] = {
        {{0, 0, 3}, 1, {0, 0, 1}},                        // above the top apex
        {{5, 0, 1}, 3, {1, 0, 0}},                        // beyond the rim
        {{0, 3, 2}, w - 2.5, {0, 3 / w, 2.5 / w}},        // upper cap region
        {{1, 0, 1}, std::sqrt(3.25) - 2.5, {0, 0, 0}},    // mid plane inside
        {{0, 0, 1}, -1, {0, 0, 0}},                       // the centre
    };
    for (const Fall& fall : faelle) {
        double n[3], d;
        EXPECT_TRUE(l.abstand_punkt(fall.P, nullptr, nullptr, nullptr, nullptr, n, d));
        EXPECT_NEAR(d, fall.abstand, 1e-12) << fall.P[0] << " " << fall.P[1] << " " << fall.P[2];
        expect_vector(n, fall.n[0], fall.n[1], fall.n[2]);
    }

    // The centre writes no signs.
    double n[3], d, c[3];
    int S1 = 7, S2 = 7;
    const double oben[3] = {0, 0, 1}, mitte[3] = {0, 0, 1};
    EXPECT_TRUE(l.abstand_punkt(mitte, oben, &S1, oben, &S2, n, d));
    EXPECT_EQ(S1, 7);
    EXPECT_EQ(S2, 7);

    // On the mid plane the fan of normals between the arcs (radial 1, axial
    // up to 1.5) decides over both neighbours: here the neighbours are
    // radial-and-axial pairs in the meridian of (1, 0, 1).
    const double P[3] = {1, 0, 1};
    const double N1a[3] = {-1, 0, 1}, N2a[3] = {-1, 0, 2};
    EXPECT_TRUE(l.abstand_punkt(P, N1a, &S1, N2a, &S2, n, d));
    EXPECT_EQ(S1, 0);
    EXPECT_EQ(S2, 0);
    const double N1b[3] = {1, 0, 1}, N2b[3] = {1, 0, 2};
    EXPECT_FALSE(l.abstand_punkt(P, N1b, &S1, N2b, &S2, n, d));
    const double N1c[3] = {2, 0, 1};
    EXPECT_FALSE(l.abstand_punkt(P, N1c, &S1, N2a, &S2, n, d));
    EXPECT_EQ(S1, 1);

    // Contact: the point itself inside, the unit normal still set.
    const double innen[3] = {0, 1, 1.5};
    l.abstand_punkt_kontakt(innen, nullptr, nullptr, nullptr, nullptr, n, d);
    l.kontaktpunkt(c);
    EXPECT_NEAR(d, std::sqrt(5.0) - 2.5, 1e-12);
    expect_vector(c, 0, 1, 1.5);
    expect_vector(n, 0, 1 / std::sqrt(5.0), 2 / std::sqrt(5.0));
    l.abstand_punkt_kontakt(faelle[1].P, nullptr, nullptr, nullptr, nullptr, n, d);
    l.kontaktpunkt(c);
    expect_vector(c, 2, 0, 1);

    // A ball has no rim wedge: a point outside on its mid plane still
    // measures to the rim.
    Linse kugel(2, 2, 0);
    EXPECT_TRUE(kugel.abstand_punkt_kontakt(faelle[1].P, nullptr, nullptr, nullptr, nullptr, n, d));
    EXPECT_EQ(d, 4);
    expect_vector(n, 1, 0, 0);
    kugel.kontaktpunkt(c);
    expect_vector(c, 1, 0, 1);
}

TEST(ContactLens, MidPlaneWedgeSigns)
{
    // Meridian vectors (x, radial, axial) against the fan of slope 1.5.
    struct Fall
    {
        double n[3];
        int zeichen;
    };
    const Fall faelle[] = {
        {{0, 1, 0}, 1},  {{0, -1, 0}, -1}, {{0, 0, 0}, 0},  {{0, 0, 1}, 0},  {{0, 2, 1}, 1},
        {{0, -2, 1}, -1}, {{0, 2, -1}, 1}, {{0, -2, -1}, -1}, {{0, 1.5, 1}, 0},
    };
    for (const Fall& f : faelle) {
        int S1 = 7, S2 = 7;
        EXPECT_EQ(Linse::keiltest_mitte(-1.5, f.n, &S1, nullptr, nullptr), f.zeichen != 1);
        EXPECT_EQ(S1, f.zeichen) << f.n[1] << " " << f.n[2];
        EXPECT_EQ(Linse::keiltest_mitte(1.5, nullptr, nullptr, f.n, &S2), f.zeichen != -1);
        EXPECT_EQ(S2, f.zeichen);
    }
    int S1, S2;
    const double a[3] = {0, -1, 1}, b[3] = {0, -1, -1};
    EXPECT_TRUE(Linse::keiltest_mitte(1.5, a, &S1, b, &S2));
    EXPECT_TRUE(Linse::keiltest_mitte(1.5, nullptr, nullptr, nullptr, nullptr));
}

TEST(ContactLens, PlaneDistancesSupportAndSide)
{
    Linse l(2, 4, 0);
    double r[3], c[3];
    const double Q3[3] = {0, 0, 3};
    for (const double nz : {1.0, -1.0}) {
        const double n[3] = {0, 0, nz};
        EXPECT_EQ(l.abstand_ebene(Q3, n, r), 1);
        expect_vector(r, 0, 0, 1);
    }
    const double Q15[3] = {0, 0, 1.5}, z[3] = {0, 0, 1};
    EXPECT_EQ(l.abstand_ebene_kontakt(Q15, z, r), -0.5);
    expect_vector(r, 0, 0, 1);
    l.kontaktpunkt(c);
    expect_vector(c, 0, 0, 1.5);
    const double Qx3[3] = {3, 0, 0}, x[3] = {1, 0, 0};
    EXPECT_EQ(l.abstand_ebene_kontakt(Qx3, x, r), 1);
    expect_vector(r, 1, 0, 0);
    l.kontaktpunkt(c);
    expect_vector(c, 2, 0, 1);
    const double Qx1[3] = {1, 0, 0};
    EXPECT_NEAR(l.abstand_ebene(Qx1, x, r), std::sqrt(3.25) - 2.5, 1e-12);
    expect_vector(r, 1, 0, 0);
    const double mitte[3] = {0, 0, 1}, schraeg[3] = {0.6, 0, 0.8};
    EXPECT_EQ(l.abstand_ebene_kontakt(mitte, schraeg, r), -1);
    l.kontaktpunkt(c);
    expect_vector(c, 0, 0, 1);
    EXPECT_EQ(l.abstand_ebene(mitte, x, r), -1);

    Extrempunkt a{}, b{};
    struct Stuetze
    {
        double d[3], plus[3], minus[3];
    };
    const Stuetze stuetzen[] = {
        {{1, 0, 0}, {2, 0, 1}, {-2, 0, 1}},
        {{0, 0, 1}, {0, 0, 2}, {0, 0, 0}},
        {{0, 0, -1}, {0, 0, 0}, {0, 0, 2}},
        {{0.96, 0, 0.28}, {2, 0, 1}, {-2, 0, 1}},
    };
    for (const Stuetze& s : stuetzen) {
        l.extrempunkte(s.d, 0, a, b);
        EXPECT_EQ(a.art, 0);
        EXPECT_EQ(b.art, 0);
        expect_vector(a.punkt, s.plus[0], s.plus[1], s.plus[2]);
        expect_vector(b.punkt, s.minus[0], s.minus[1], s.minus[2]);
    }

    const double E[3] = {2, 0, 1};
    const double seiten[][3] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0.6, 0, -0.8}};
    const int erwartet[] = {1, 1, -1, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(l.seite(E, seiten[i], seiten[i], 1), erwartet[i]) << i;
}

TEST(ContactLens, LineDistancesAndTheLinePointChoice)
{
    Linse l(2, 4, 0);
    const rotref::Profil ref = rotref::linse(2, 4, 0);
    struct Fall
    {
        const char* name;
        double P[3], D[3], abstand, n[3];
    };
    const double w = std::sqrt(1.25);
    const Fall faelle[] = {
        {"vertical outside", {5, 0, 0}, {0, 0, 1}, 3, {1, 0, 0}},
        {"the axis", {0, 0, 0}, {0, 0, 1}, -1, {0, 0, 0}},
        {"vertical through the equator disc", {1, 0, 0}, {0, 0, 1}, std::sqrt(3.25) - 2.5, {0, 0, 0}},
        {"horizontal segment beside the rim", {-10, 3, 1.5}, {20, 0, 0}, w, {0, 1 / w, 0.5 / w}},
        {"horizontal segment from its start", {1, 3, 1.5}, {5, 0, 0}, std::hypot(std::sqrt(10.0) - 2, 0.5), {}},
        {"oblique through the centre", {-1, 0, 0}, {1, 0, 1}, -1, {0, 0, 0}},
        {"horizontal through the axis", {-5, 0, 1}, {1, 0, 0}, -1, {0, 0, 0}},
        {"oblique level with the rim", {3, -1, 0}, {0, 1, 1}, 1, {1, 0, 0}},
    };
    for (const Fall& f : faelle) {
        double n[3], d;
        EXPECT_TRUE(l.abstand_gerade(f.P, f.D, nullptr, nullptr, n, d)) << f.name;
        EXPECT_NEAR(d, f.abstand, 1e-12) << f.name;
        if (f.n[0] != 0 || f.n[1] != 0 || f.n[2] != 0 || f.abstand < 0)
            expect_vector(n, f.n[0], f.n[1], f.n[2]);
    }
    double n[3], d, c[3];
    l.abstand_gerade_kontakt(faelle[0].P, faelle[0].D, nullptr, nullptr, n, d);
    l.kontaktpunkt(c);
    expect_vector(c, 2, 0, 1);
    l.abstand_gerade_kontakt(faelle[5].P, faelle[5].D, nullptr, nullptr, n, d);
    l.kontaktpunkt(c);
    expect_vector(c, 0, 0, 1);

    // Past the rim and rising (falling): the lower (upper) cap holds the
    // nearest point when the curve's slope where it crosses the separating
    // line passes the cap's slope at the rim, else the rim does.
    struct Wahl
    {
        const char* name;
        double P[3], D[3];
        bool kappe;
    };
    const Wahl wahl[] = {
        {"rising, rim", {2.2, 0.3, 1}, {1, 0, 2}, false},
        {"rising, lower cap", {2.05, 0.5, 1}, {1, 0, 1.2}, true},
        {"falling, upper cap", {2.05, 0.5, 1}, {1, 0, -1.2}, true},
        {"falling, rim", {3, 0, 1}, {-0.5, 0.2, 1}, false},
    };
    for (const Wahl& f : wahl) {
        l.abstand_gerade_kontakt(f.P, f.D, nullptr, nullptr, n, d);
        EXPECT_NEAR(d, linienminimum(ref, f.P, f.D), 1e-9) << f.name;
        l.kontaktpunkt(c);
        EXPECT_EQ(std::fabs(c[2] - 1) > 1e-6, f.kappe) << f.name;
    }

    // On a ball the line's chosen point (5, 0, 1) lies outside on the mid
    // plane, where there is no rim wedge: it measures to the rim all the same.
    Linse kugel(2, 2, 0);
    const double Pk[3] = {5, -1, 0}, Dk[3] = {0, 1, 1};
    EXPECT_TRUE(kugel.abstand_gerade_kontakt(Pk, Dk, nullptr, nullptr, n, d));
    EXPECT_NEAR(d, 4, 1e-12);
    expect_vector(n, 1, 0, 0);
    kugel.kontaktpunkt(c);
    expect_vector(c, 1, 0, 1);

    // A horizontal face under the mid-plane point: its normal is vertical,
    // so the side normal itself must point away from the axis.
    const double F[3] = {0, 0, 1}, aussen[3] = {1, 0, 0}, innen[3] = {-1, 0, 0};
    EXPECT_TRUE(l.abstand_gerade(faelle[2].P, faelle[2].D, aussen, F, n, d));
    EXPECT_FALSE(l.abstand_gerade(faelle[2].P, faelle[2].D, innen, F, n, d));
    // A face normal with a horizontal part (meridian frame): its horizontal
    // direction, turned towards N, must not point towards the axis.
    struct Quer
    {
        double N[3], F[3];
        bool urteil;
    };
    const Quer quer[] = {
        {{0, 0, 1}, {1, 0, 1}, true},
        {{0, -1, 0}, {1, 0, 1}, false},
        {{1, 0, 0}, {0, 1, 1}, true},
        {{0, -1, 0}, {0, 0, 1}, false},
    };
    for (const Quer& qu : quer)
        EXPECT_EQ(Linse::quertest_mitte(nullptr, qu.N, qu.F), qu.urteil);
}

TEST(ContactLens, RaysAndPlaneSections)
{
    const Linse l(2, 4, 0);
    double t[2] = {99, 99};
    const auto strahl = [&](const Linse& lin, double x, double y, double z, const double d[3]) {
        const double p[3] = {x, y, z};
        t[0] = t[1] = 99;
        return lin.schnitt_gerade(Punkt(p), d, t);
    };
    const double z[3] = {0, 0, 1};
    ASSERT_EQ(strahl(l, 0, 0, 5, z), 2);
    EXPECT_NEAR(t[0], 3, 1e-12);
    EXPECT_NEAR(t[1], 5, 1e-12);
    EXPECT_EQ(strahl(l, 5, 0, 5, z), 0);
    ASSERT_EQ(strahl(l, 2, 0, 5, z), 2);
    EXPECT_NEAR(t[0], 4, 1e-12);
    EXPECT_NEAR(t[1], 4, 1e-12);
    ASSERT_EQ(strahl(Linse(2, 2, 0), 1, 0, 5, z), 2);
    EXPECT_EQ(t[0], 4);
    EXPECT_EQ(t[1], 4);
    // Without a motion no parameter exists.
    const double null[3] = {0, 0, 0};
    EXPECT_THROW(strahl(l, 0, 0, 5, null), WerkzeugFehler);
    EXPECT_THROW(strahl(l, 2, 0, 1, null), WerkzeugFehler);

    double S[3];
    EXPECT_TRUE(l.schnitt_ebene(z, -1.5, S));
    expect_vector(S, 0, 0, 1.5);
    EXPECT_FALSE(l.schnitt_ebene(z, -3, S));
    const double x[3] = {1, 0, 0};
    EXPECT_TRUE(l.schnitt_ebene(x, -1, S));
    expect_vector(S, 1, 0, 1);
    EXPECT_FALSE(l.schnitt_ebene(x, -2.5, S));
}

TEST(ContactLens, EdgeSections)
{
    const Linse l(2, 4, 0);
    const double d[3] = {0, -1, 0}, n[3] = {0, 0, 1}, q[3] = {0, -1, 0}, S[3] = {0, 0, 1.5};
    // The section of the plane z = 1.5 is the disc of radius 1.5.
    const double A[3] = {-5, 3, 1.5}, B[3] = {5, 3, 1.5};
    const Kantenantwort r = kante(l, A, B, d, n, -1.5, q, S);
    EXPECT_NEAR(r.lambda_ein, -4.5, 1e-12);
    EXPECT_NEAR(r.lambda_aus, -1.5, 1e-12);
    EXPECT_NEAR(r.kante_ein, 0.5, 1e-12);
    EXPECT_NEAR(r.kante_aus, 0.5, 1e-12);

    // The contact point (0, 3, 1.5) lies before the edge's start: the entry
    // fails with its message, and with the entry fixed the exit alike.
    const double A2[3] = {1, 3, 1.5}, B2[3] = {5, 3, 1.5};
    testing::internal::CaptureStderr();
    EXPECT_THROW(kante(l, A2, B2, d, n, -1.5, q, S), WerkzeugFehler);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "lambda_ein passt nicht: -0.2500000000\n");
    testing::internal::CaptureStderr();
    Kantenantwort fest;
    const Kante k(A2, B2);
    EXPECT_THROW(l.schnitt_kante(k, d, n, -1.5, q, -skalar3(q, A2), fest.lambda_ein, 1, fest.kante_ein,
                                 fest.lambda_aus, 0, fest.kante_aus, 0, nullptr, 0, nullptr, S),
                 WerkzeugFehler);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "lambda_aus passt nicht: -0.2500000000\n");
    EXPECT_EQ(fest.lambda_ein, 99);
    EXPECT_EQ(fest.kante_ein, 99);
    EXPECT_EQ(fest.lambda_aus, 99);
    EXPECT_NEAR(fest.kante_aus, -0.25, 1e-12);

    // A vertical edge in the plane y = 0 moving along x: the rim points
    // (2, 0, 1) and (-2, 0, 1) are the extremes.
    const double Av[3] = {10, 0, 0}, Bv[3] = {10, 0, 2}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, Sv[3] = {0, 0, 1};
    const Kantenantwort v = kante(l, Av, Bv, x, y, 0, x, Sv);
    EXPECT_NEAR(v.lambda_ein, 8, 1e-12);
    EXPECT_NEAR(v.lambda_aus, 12, 1e-12);
    EXPECT_NEAR(v.kante_ein, 0.5, 1e-12);

    // Planes x = 2 that touch the rim at (2, 0, 1), or cut a sliver off it
    // within the section test's band: the rim point is the contact, not a
    // point of either ball's disc off the lens.
    for (const double x0 : {2.0, 2 - 1e-10}) {
        const double At[3] = {x0, 10, 0}, Bt[3] = {x0, 10, 2}, St[3] = {x0, 0, 1};
        double S9[3];
        EXPECT_TRUE(l.schnitt_ebene(x, -x0, S9));
        const Kantenantwort b = kante(l, At, Bt, y, x, -x0, y, St);
        EXPECT_NEAR(b.lambda_ein, 10, 1e-4) << x0;
        EXPECT_NEAR(b.lambda_aus, 10, 1e-4) << x0;
        EXPECT_NEAR(b.kante_ein, 0.5, 1e-9) << x0;
    }
}

struct Zufall
{
    double hoehe, durchmesser, z_unten;
    unsigned saat;
};

void PrintTo(const Zufall& z, std::ostream* os)
{
    *os << z.hoehe << " " << z.durchmesser << " " << z.z_unten;
}

class LinseRandom : public ::testing::TestWithParam<Zufall>
{
protected:
    void SetUp() override
    {
        const Zufall& z = GetParam();
        linse = std::make_unique<Linse>(z.hoehe, z.durchmesser, z.z_unten);
        pruefung = std::make_unique<rotref::Pruefung>(*linse, rotref::linse(z.hoehe, z.durchmesser, z.z_unten),
                                                      z.z_unten, z.z_unten + z.hoehe, z.durchmesser / 2, z.saat);
    }
    std::unique_ptr<Linse> linse;
    std::unique_ptr<rotref::Pruefung> pruefung;
    static constexpr int faelle = 10000;
};

TEST_P(LinseRandom, PointDistanceAndContact)
{
    const rotref::Fehlschlaege f = pruefung->punkte(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(LinseRandom, RayInterval)
{
    const rotref::Fehlschlaege f = pruefung->strahlen(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
    EXPECT_GT(pruefung->treffer, faelle / 20);
}

TEST_P(LinseRandom, PlaneSectionAndSupport)
{
    const rotref::Fehlschlaege f = pruefung->ebenenschnitte(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(LinseRandom, PlaneDistance)
{
    const rotref::Fehlschlaege f = pruefung->ebenenabstaende(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(LinseRandom, LineDistance)
{
    const rotref::Fehlschlaege f = pruefung->linien(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(LinseRandom, TriangleDistance)
{
    const rotref::Fehlschlaege f = pruefung->dreiecke(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(LinseRandom, EdgeSweep)
{
    const rotref::Fehlschlaege f = pruefung->kantenstrahlen(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
    EXPECT_GT(pruefung->treffer, faelle / 100);
}

// A lens, a ball, a flat lens, a near-ball whose rim wedge is thinner than
// the tolerance band, and a thin disc-like lens on caps of radius 40.
INSTANTIATE_TEST_SUITE_P(Shapes, LinseRandom,
                         ::testing::Values(Zufall{2, 4, 0, 41}, Zufall{2, 2, 0.5, 42}, Zufall{0.8, 3, -0.4, 43},
                                           Zufall{2, 2 + 1e-10, -1, 44}, Zufall{0.1, 4, 0, 45}));

} // namespace linse_pruefung
