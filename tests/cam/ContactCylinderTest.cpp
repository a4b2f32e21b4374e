/*
 * Checks the flat and the high cylinder tool, first on fixed shapes with expected numbers written
 * into the tests, then on many cases per shape against a reference profile. Small helpers wrap the
 * queries with output pointers and return the verdict, the normal and the signed distance as one
 * value; negative distances are depths inside the tool. The tool object keeps the last contact, so
 * kontaktpunkt has to follow directly on the query it belongs to. The parameterised fixture at the
 * end builds one tool and one checker per test from the same dimensions and seed.
 */
#include "ShapeReferenceChecks.h"

#include "cam/prof/Dreieck.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/HohlWerkzeug.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Lage.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/VectorOps.h"
#include "cam/prof/Zylinder.h"

#include "ContactTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <string>

using namespace prof;

// Named, so that a batch with the other shapes' tests keeps the helpers apart.
namespace zylinder_pruefung {

// The class follows the flag and not the proportions, so a height that does not suit the class
// reaches its constructor and is refused there.
std::unique_ptr<Zylinder> mache(bool hoch, double hoehe, double radius, double z_unten)
{
    if (hoch)
        return std::make_unique<Zylinder_hoch>(hoehe, radius, z_unten);
    return std::make_unique<Zylinder_flach>(hoehe, radius, z_unten);
}

// Acceptance means that construction finished without a WerkzeugFehler. Another exception type is
// not caught here and fails the calling test instead of counting as a refusal.
bool nimmt_an(bool hoch, double hoehe, double radius)
{
    try {
        mache(hoch, hoehe, radius, 0);
        return true;
    } catch (const WerkzeugFehler&) {
        return false;
    }
}

// Answer of one point query. The two signs are in-out values from the test's point of view, since
// some queries must leave them as they were.
struct Punktergebnis
{
    bool urteil;
    double normale[3];
    double abstand;
    // 7 is no possible sign, so a value still at 7 after the query shows that it was not written.
    int S1 = 7, S2 = 7;
};

// Runs the plain point query. The neighbour vectors may be null, while the sign addresses are
// passed in either case.
Punktergebnis punkt(Werkzeug& w, double x, double y, double z, const double* N1 = nullptr,
                    const double* N2 = nullptr)
{
    Punktergebnis e;
    const double P[3] = {x, y, z};
    e.urteil = w.abstand_punkt(P, N1, &e.S1, N2, &e.S2, e.normale, e.abstand);
    return e;
}

struct Linienergebnis
{
    bool urteil;
    double normale[3];
    double abstand;
};

// With kontakt set the query goes through the contact variant, which prepares a later kontaktpunkt
// and can refuse a contact by throwing. P is the edge's start and D its full vector, so the edge
// covers the parameters 0 to 1.
Linienergebnis linie(Werkzeug& w, const double P[3], const double D[3], const double* N = nullptr,
                     const double* F = nullptr, bool kontakt = false)
{
    Linienergebnis e{};
    e.urteil = kontakt ? w.abstand_gerade_kontakt(P, D, N, F, e.normale, e.abstand)
                       : w.abstand_gerade(P, D, N, F, e.normale, e.abstand);
    return e;
}

TEST(ContactCylinder, ConstructionChecksHeightsAndBounds)
{
    struct Fall
    {
        double hoehe, radius;
        bool flach, hoch;
    };
    // The classes split at hoehe = 2*radius, with equality on the flat side: 2 with radius 1 is
    // flat, 2.000001 is high. The lower limit of 1e-9 is inclusive for the height, and a radius of
    // 0.99e-9 is refused by both. NaN compares false with everything, so a check that merely looks
    // for values too small would let it through.
    const Fall faelle[] = {
        {2, 1, true, false}, {2.000001, 1, false, true}, {1e-10, 1, false, false},
        {1e-9, 1, true, false}, {1, 0.99e-9, false, false}, {NAN, 1, false, false},
    };
    for (const Fall& f : faelle) {
        // The loop runs the same two expectations for six rows; the trace names the height of the
        // failing one.
        SCOPED_TRACE(f.hoehe);
        EXPECT_EQ(nimmt_an(false, f.hoehe, f.radius), f.flach);
        EXPECT_EQ(nimmt_an(true, f.hoehe, f.radius), f.hoch);
    }
    // At the limit hoehe = 2*radius the medial axis shrinks to a point: the inner radius is 1 -
    // 2/2 = 0, and both ends of the axis segment fall on z = 1.
    const Zylinder_flach grenze(2, 1, 0);
    const ZylinderFelder& g = grenze.felder();
    EXPECT_EQ(g.r_innen, 0);
    EXPECT_EQ(g.z_achse_unten, 1);
    EXPECT_EQ(g.z_mitte, 1);
    EXPECT_EQ(g.z_achse_oben, 1);
    EXPECT_FALSE(grenze.hoch());

    const Zylinder_hoch h(10, 1, 0);
    // Read as r = a*z + b, the pairs are the 45 degree lines from the rims to the axis. The lower
    // gives r = 1 at z = 0 and r = 0 at z = 1; the upper gives 10 - 9 = 1 at the top rim and 0 at
    // z = 9.
    EXPECT_EQ(h.felder().trenn_unten[0], -1);
    EXPECT_EQ(h.felder().trenn_unten[1], 1);
    EXPECT_EQ(h.felder().trenn_oben[0], 1);
    EXPECT_EQ(h.felder().trenn_oben[1], -9);
    EXPECT_TRUE(h.hoch());

    // The radius is measured from the origin and not from the tool's centre. With z from -0.5 to
    // 0.5 the farthest rim is at sqrt(4 + 0.25); with z from -3 to -2 it is the bottom rim at
    // sqrt(4 + 9).
    EXPECT_NEAR(Zylinder_flach(1, 2, -0.5).umkreis(), std::sqrt(4.25), 1e-12);
    EXPECT_NEAR(Zylinder_flach(1, 2, -3).umkreis(), std::sqrt(13.0), 1e-12);
    // Both end heights belong to the cylinder; just above the top the radius drops to 0.
    EXPECT_EQ(h.radius(0), 1);
    EXPECT_EQ(h.radius(10), 1);
    EXPECT_EQ(h.radius(10.000001), 0);
}

TEST(ContactCylinder, PointsOnTheMedialAxisAndOutside)
{
    Zylinder_flach f(2, 3, 0);
    Zylinder_hoch h(10, 1, 0);
    const double N[3] = {-1, 0, 0};

    // The central segment: depth hoehe/2, no normal, the signs left alone.
    const Punktergebnis mitte = punkt(f, 0.5, 0, 1, N, N);
    EXPECT_TRUE(mitte.urteil);
    EXPECT_EQ(mitte.abstand, -1);
    expect_vector(mitte.normale, 0, 0, 0);
    EXPECT_EQ(mitte.S1, 7);
    EXPECT_EQ(mitte.S2, 7);
    const double P[3] = {0.5, 0, 1};
    double n[3], d;
    f.abstand_punkt_kontakt(P, nullptr, nullptr, nullptr, nullptr, n, d);
    double c[3];
    // For a point inside, the contact is the point itself and not its projection onto the surface.
    // For the outside point further down it is the nearest surface point.
    f.kontaktpunkt(c);
    expect_vector(c, 0.5, 0, 1);

    // The axis segment of a high one: depth R.
    const Punktergebnis achse = punkt(h, 0, 0, 5, N, N);
    EXPECT_TRUE(achse.urteil);
    EXPECT_EQ(achse.abstand, -1);
    expect_vector(achse.normale, 0, 0, 0);
    EXPECT_EQ(achse.S1, 7);

    // On the lower separating line the rim's wedge test decides.
    const double E1[3] = {0.3, -1, 0.2}, E2[3] = {-0.5, 0.4, 1};
    // Here the mantle and the bottom disc are equally near, 3 - 2.5 = 0.5 and 0.5 - 0 = 0.5. No
    // single normal exists, so it is reported as zero and the verdict needs another test than the
    // usual product with the normal.
    const Punktergebnis trenn = punkt(f, 2.5, 0, 0.5, E1, E2);
    EXPECT_NEAR(trenn.abstand, -0.5, 1e-12);
    expect_vector(trenn.normale, 0, 0, 0);
    int s1 = 0, s2 = 0;
    // The point lies in the xz plane: its meridian frame swaps x and y.
    const double e1[3] = {-1, 0.3, 0.2}, e2[3] = {0.4, -0.5, 1};
    const double Pl[3] = {0, 2.5, 0.5};
    // The expected verdict and signs come from the wedge test itself, called with local
    // coordinates. This checks that the query picks the right rim and turns the vectors correctly,
    // not the wedge test's own rules.
    EXPECT_EQ(trenn.urteil, Werkzeug_irreg::keiltest_unterer_rand(0, Pl, e1, &s1, e2, &s2));
    EXPECT_EQ(trenn.S1, s1);
    EXPECT_EQ(trenn.S2, s2);

    // Just outside the mantle still counts as on it; never a positive depth.
    const Punktergebnis rand = punkt(f, 3 + 0.5e-9, 0, 1);
    EXPECT_EQ(rand.abstand, 0);
    expect_vector(rand.normale, 1, 0, 0);

    // Above the top on the axis, and beyond the top rim.
    const Punktergebnis oben = punkt(f, 0, 0, 3);
    EXPECT_EQ(oben.abstand, 1);
    expect_vector(oben.normale, 0, 0, 1);
    // The rim point (0, 3, 2) is 4 away radially and 3 axially, which gives the distance 5 and the
    // normal (0, 0.8, 0.6).
    const Punktergebnis jenseits = punkt(f, 0, 7, 5);
    EXPECT_NEAR(jenseits.abstand, 5, 1e-12);
    expect_vector(jenseits.normale, 0, 0.8, 0.6);
    const double Q[3] = {0, 7, 5};
    f.abstand_punkt_kontakt(Q, nullptr, nullptr, nullptr, nullptr, n, d);
    f.kontaktpunkt(c);
    expect_vector(c, 0, 3, 2);
    // A neighbour along the normal is not a valid nearest vertex.
    const double weg[3] = {0, 1, 0};
    // The product with the normal is 0.8, so the sign becomes 1 and the vertex is refused: the
    // neighbour leads further away from the tool's surface.
    const Punktergebnis nachbar = punkt(f, 0, 7, 5, weg);
    EXPECT_EQ(nachbar.S1, 1);
    EXPECT_FALSE(nachbar.urteil);
}

TEST(ContactCylinder, PlaneDistances)
{
    Zylinder_flach f(2, 3, 0);
    Zylinder_hoch h(10, 1, 0);
    double r[3];
    const double waagrecht[3] = {0, 0, 1};
    // The direction goes into the shared r and the contact into the tool. The next call overwrites
    // both, so they have to be checked before it.
    const auto ebene = [&](Werkzeug& w, double x, double y, double z, const double n[3]) {
        const double Q[3] = {x, y, z};
        return w.abstand_ebene_kontakt(Q, n, r);
    };
    EXPECT_EQ(ebene(f, 7, 1, 1, waagrecht), -1);
    EXPECT_EQ(ebene(h, 0, 0, 5, waagrecht), -1);
    // The depth is capped at the radius for heights from 1 to 9: z = 8.5 is 1.5 below the top, yet
    // the mantle is 1 away. At z = 0.5 the bottom disc is nearer and gives -0.5.
    EXPECT_EQ(ebene(h, 0, 0, 8.5, waagrecht), -1);
    EXPECT_EQ(ebene(h, 0, 0, 0.5, waagrecht), -0.5);
    EXPECT_EQ(ebene(h, 0, 0, 12, waagrecht), 2);
    expect_vector(r, 0, 0, 1);

    // Parallel to the axis: the radial direction only beyond the mantle.
    const double aussen[3] = {-1, 0, 0};
    // Outside, r points from the tool to the plane, against the normal passed in. At x = 2.5 the
    // plane cuts the tool, and r is the passed normal unchanged.
    EXPECT_NEAR(ebene(f, 5, 0, 0, aussen), 2, 1e-12);
    expect_vector(r, 1, 0, 0);
    EXPECT_NEAR(ebene(f, 2.5, 0, 0, aussen), -0.5, 1e-12);
    expect_vector(r, -1, 0, 0);
    double c[3];
    f.kontaktpunkt(c);
    expect_vector(c, 2.5, 0, 1);

    // Beside the bottom rim, from either side of the plane's normal.
    const double s = std::sqrt(0.5);
    for (const double vz : {1.0, -1.0}) {
        const double n[3] = {vz * s, 0, -vz * s};
        // Both normals describe the plane x - z = 4. The rim point (3, 0, 0) misses it by 1, which
        // is s after normalising, and r points away from the tool in both passes.
        EXPECT_NEAR(ebene(f, 4, 0, 0, n), s, 1e-12);
        expect_vector(r, s, 0, -s);
        f.kontaktpunkt(c);
        expect_vector(c, 3, 0, 0);
    }
    // A tilted plane through the high one's axis segment.
    const double schraeg[3] = {s, 0, s};
    EXPECT_EQ(ebene(h, 0, 0, 5, schraeg), -1);
    h.kontaktpunkt(c);
    expect_vector(c, 0, 0, 5, 1e-12);
}

TEST(ContactCylinder, LineExamples)
{
    Zylinder_flach f(2, 3, 0);
    Zylinder_hoch h(10, 1, 0);
    const double Z[3] = {0, 0, 1};
    double c[3];

    const double P5[3] = {5, 0, 0};
    // The line runs parallel to the axis, so a whole stretch of it is equally near; the contact is
    // put at half height, z = 1.
    Linienergebnis e = linie(f, P5, Z, nullptr, nullptr, true);
    EXPECT_EQ(e.abstand, 2);
    expect_vector(e.normale, 1, 0, 0);
    EXPECT_TRUE(e.urteil);
    f.kontaktpunkt(c);
    expect_vector(c, 3, 0, 1);

    const double N[3] = {-1, 0, 0};
    const double F[3] = {0, 1, 0};
    const double P1[3] = {1, 0, 0};
    // Radius 1 lies within the inner radius 3 - 1 = 2, so the discs limit the depth and not the
    // mantle. The normal is zero and the edge is accepted despite the given N.
    e = linie(f, P1, Z, N, F, true);
    EXPECT_EQ(e.abstand, -1);
    expect_vector(e.normale, 0, 0, 0);
    EXPECT_TRUE(e.urteil);
    f.kontaktpunkt(c);
    expect_vector(c, 1, 0, 1);

    // The radial side test is exact; the point evaluation's keeps 1e-8.
    const double P25[3] = {2.5, 0, 0};
    e = linie(f, P25, Z, N, F);
    EXPECT_EQ(e.abstand, -0.5);
    expect_vector(e.normale, 1, 0, 0);
    EXPECT_FALSE(e.urteil);
    const double fast[3] = {-1e-12, 1, 0};
    EXPECT_FALSE(linie(f, P25, Z, fast, F).urteil);
    double n[3], d;
    const double C[3] = {2.9, 0, 1};
    // The normal at C is (1, 0, 0), so the product is just the x component: -1e-8 still passes,
    // -2e-8 does not.
    const double knapp[3] = {-1e-8, 1, 0};
    const double zu_weit[3] = {-2e-8, 1, 0};
    EXPECT_TRUE(f.abstand_geradenpunkt(C, knapp, F, n, d));
    EXPECT_FALSE(f.abstand_geradenpunkt(C, zu_weit, F, n, d));

    const double Pa[3] = {0.5, 0, 0};
    EXPECT_EQ(linie(h, Pa, Z).abstand, -0.5);
    const double O[3] = {0, 0, 0};
    EXPECT_EQ(linie(h, O, Z).abstand, -1);

    const double Ph[3] = {-5, 0, 1}, Dh[3] = {10, 0, 0};
    e = linie(f, Ph, Dh);
    EXPECT_EQ(e.abstand, -1);
    expect_vector(e.normale, 0, 0, 0);
    const double Po[3] = {-5, 0, 4};
    // The stretch above the top disc has the same distance 2 throughout. The contact is taken
    // where the line passes the axis, not at an end of that stretch.
    e = linie(f, Po, Dh, nullptr, nullptr, true);
    EXPECT_EQ(e.abstand, 2);
    expect_vector(e.normale, 0, 0, 1);
    f.kontaktpunkt(c);
    expect_vector(c, 0, 0, 2);

    // Through the axis, passing outside the bottom rim.
    const double Pr[3] = {0, 0, -1}, Dr[3] = {1, 0, 0.1};
    e = linie(f, Pr, Dr, nullptr, nullptr, true);
    // At x = 3 the line is at z = -0.7, so the rim is 0.7 / sqrt(1.01) = 7 / sqrt(101) away from
    // it.
    EXPECT_NEAR(e.abstand, 7 / std::sqrt(101.0), 1e-6);
    expect_vector(e.normale, 0.099504, 0, -0.995037, 1e-6);
    f.kontaktpunkt(c);
    expect_vector(c, 3, 0, 0, 1e-6);

    const double Pt[3] = {0, 0, 3}, Dt[3] = {1, 0.5, 2};
    EXPECT_EQ(linie(h, Pt, Dt).abstand, -1);
    const double Pu[3] = {0, 0, -0.5}, Du[3] = {1, 0, 1};
    double N2[3] = {0, 0, 1};
    // On z = x - 0.5 the distance to the bottom grows while the one to the mantle shrinks. They
    // meet where x - 0.5 = 1 - x, at x = 0.75, with depth 0.25 and no single normal.
    e = linie(h, Pu, Du, N2, F, true);
    EXPECT_NEAR(e.abstand, -0.25, 1e-12);
    expect_vector(e.normale, 0, 0, 0);
    h.kontaktpunkt(c);
    expect_vector(c, 0.75, 0, 0.25, 1e-12);

    // A hyperbola crossing the lower separating line; quertest2 decides.
    const double Pq[3] = {-4, 0.5, 0.2}, Dq[3] = {8, 0, 0.5};
    const double Nq[3] = {0, 0.6, -0.8}, Fq[3] = {0.2, 0.9, 0.1};
    e = linie(f, Pq, Dq, Nq, Fq, true);
    EXPECT_NEAR(e.abstand, -0.596906, 1e-6);
    expect_vector(e.normale, 0, 0, 0);
    f.kontaktpunkt(c);
    expect_vector(c, 2.350502, 0.5, 0.596906, 1e-6);
    double M[9];
    const double rho = std::hypot(c[0], c[1]);
    // The rows are the tangential, radial and axial directions at the contact. M turns the contact
    // to (0, rho, z), the frame in which quertest2 expects the two vectors.
    const double zeilen[9] = {c[1] / rho, -c[0] / rho, 0, c[0] / rho, c[1] / rho, 0, 0, 0, 1};
    std::copy(zeilen, zeilen + 9, M);
    double Nl[3], Fl[3];
    matvec3(M, Nq, Nl);
    matvec3(M, Fq, Fl);
    EXPECT_EQ(e.urteil, Werkzeug_irreg::quertest2(nullptr, Nl, Fl));

    // The waist on the central segment: slot 2 exits deep, slot 5 refuses
    // a contact at the parameter 4, off the edge.
    const double Pw[3] = {-8, 0.5, -3}, Dw[3] = {2, 0, 1};
    EXPECT_EQ(linie(f, Pw, Dw).abstand, -1);
    f.kontaktpunkt(c);
    // Holds the contact from before the refused call. The refusal must come before the tool stores
    // anything, or a caller that catches the error would read a contact that was never granted.
    const std::array<double, 3> vorher = {c[0], c[1], c[2]};
    EXPECT_THROW(linie(f, Pw, Dw, nullptr, nullptr, true), WerkzeugFehler);
    f.kontaktpunkt(c);
    EXPECT_EQ(c[0], vorher[0]);
    EXPECT_EQ(c[2], vorher[2]);

    // A nearly horizontal edge closest to the axis beyond its end.
    const double Pe[3] = {-6, 1, 4}, De[3] = {2, 0, 0};
    // The edge ends at (-4, 1, 4), so the distance is taken from that end: sqrt(17) - 3 radially
    // and 2 axially. The unbounded line would pass over the top disc at distance 2.
    EXPECT_NEAR(linie(f, Pe, De).abstand, std::hypot(std::hypot(4.0, 1.0) - 3, 2.0), 1e-12);
}

// A nearly horizontal edge whose deepest point lies on the upper
// separating line: found from the profile's height alone, the point slid
// along the edge into the mantle's region, took the mantle's normal and
// accepted the edge although the face falls away below it.
TEST(ContactCylinder, TriangleBelowANearlyHorizontalEdge)
{
    Zylinder_flach f(2, 1, 0.5);
    const double A[3] = {0.26952716116201536, -0.078851797563144865, 2.2111087590558816};
    const double B[3] = {-0.054890280015305937, -1.1796300445817867, 2.2110527012117003};
    const double C[3] = {0.23357169682302337, -0.52888357458555357, 1.7444949644039665};
    Dreieck dreieck(A, B, C);
    double n[3], d;
    // The edge is about 0.289 deep, but the corner C at radius 0.578 is about 0.422 deep.
    // Accepting the edge would therefore end the triangle query with too small a depth.
    EXPECT_FALSE(f.abstand_gerade(dreieck.ecken[0], dreieck.kanten[0], dreieck.kanten_normalen[0], dreieck.normale,
                                  n, d));
    const rotref::Profil ref = rotref::zylinder(2, 1, 0.5);
    double t;
    EXPECT_NEAR(d, ref.linie_min(A, dreieck.kanten[0], -10, 10, t), 1e-9);
    expect_vector(n, 0, 0, 0);
    Lage lage;
    const double ursprung[3] = {0, 0, 0}, achse[3] = {0, 0, 1};
    // Origin and z axis keep the tool in its own coordinates, so the reference can use the same
    // corners.
    lage.aus_achse(ursprung, achse);
    double r[3];
    EXPECT_NEAR(dreieck.abstand(lage, f, r), ref.dreieck_min(A, B, C), 1e-9);
}

// The parameters belong to the tool's motion: X - t*d lies on the surface, so the tool shifted by
// t*d touches X. They count in lengths of d and may be negative. For x = -5 and d = (1, 0, 0) with
// radius 3 they are -8 and -2.
int strahl(const Werkzeug& w, double x, double y, double z, double dx, double dy, double dz, double t[2])
{
    const double X[3] = {x, y, z};
    const double d[3] = {dx, dy, dz};
    return w.schnitt_gerade(Punkt(X), d, t);
}

TEST(ContactCylinder, RaysAndPlaneSections)
{
    Zylinder_hoch h(10, 1, 0);
    Zylinder_flach f(2, 3, 0);
    double t[2];
    ASSERT_EQ(strahl(h, 0, 0, 5, 0, 0, 1, t), 2);
    EXPECT_EQ(t[0], -5);
    EXPECT_EQ(t[1], 5);
    EXPECT_EQ(strahl(h, 2, 0, 5, 0, 0, 1, t), 0);
    EXPECT_THROW(strahl(h, 0.5, 0, 5, 0, 0, 0, t), WerkzeugFehler);
    // A short horizontal motion is a motion, not a vertical one.
    ASSERT_EQ(strahl(f, 0, 0, 1, 1e-5, 0, 0, t), 2);
    // 3 / 1e-5 = 3e5; the parameter grows as the direction gets shorter, hence the wider
    // tolerance.
    EXPECT_NEAR(t[0], -3e5, 1e-3);
    EXPECT_NEAR(t[1], 3e5, 1e-3);
    // A steep motion keeps its drift: from radius 2.9 it leaves through
    // the mantle before it reaches the bottom disc.
    ASSERT_EQ(strahl(f, 2.9, 0, 1, -5e-5, 0, 1e-5, t), 2);
    // The point runs along x = 2.9 + 5e-5*t and z = 1 - 1e-5*t. It meets the mantle at t = 2000
    // and the top disc at t = -1e5, where x is -2.1 and thus within the radius.
    EXPECT_NEAR(t[0], -1e5, 1e-6);
    EXPECT_NEAR(t[1], 2000, 1e-6);
    // Above the top moving horizontally: no crossing; at the top: the mantle's.
    EXPECT_EQ(strahl(f, -5, 0, 2.5, 1, 0, 0, t), 0);
    ASSERT_EQ(strahl(f, -5, 0, 2, 1, 0, 0, t), 2);
    EXPECT_NEAR(t[0], -8, 1e-12);
    EXPECT_NEAR(t[1], -2, 1e-12);
    // Through the top disc and out of the mantle, in ascending order.
    ASSERT_EQ(strahl(f, 0, 0, 3, -1, 0, -1, t), 2);
    EXPECT_NEAR(t[0], -3, 1e-12);
    EXPECT_NEAR(t[1], -1, 1e-12);

    // The same through the vertex query.
    Lage lage;
    const double ursprung[3] = {0, 0, 0}, achse[3] = {0, 0, 1};
    lage.aus_achse(ursprung, achse);
    const double X[3] = {0, 0, 5}, d[3] = {0, 0, 1};
    Punkt p(X);
    ASSERT_EQ(p.schnitt_strahl(lage, h, d, t), 2);
    EXPECT_EQ(t[0], -5);

    // Horizontal planes: accepted up to 1e-9*hoehe beyond a disc.
    const double n[3] = {0, 0, 1};
    double S[3] = {9, 9, 9};
    // The plane is n*x + offset = 0, so the offset -5 means z = 5.
    EXPECT_TRUE(h.schnitt_ebene(n, -5, S));
    expect_vector(S, 0, 0, 5);
    EXPECT_TRUE(h.schnitt_ebene(n, -(10 + 0.5e-9 * 10), S));
    // Marks S again, since the accepted call before has written it; a refused plane has to leave
    // it alone.
    S[0] = 9;
    EXPECT_FALSE(h.schnitt_ebene(n, -(10 + 2e-9 * 10), S));
    EXPECT_EQ(S[0], 9);
    const double senkrecht[3] = {1, 0, 0};
    EXPECT_TRUE(f.schnitt_ebene(senkrecht, -2.9, S));
    expect_vector(S, 2.9, 0, 1);
    EXPECT_FALSE(f.schnitt_ebene(senkrecht, -3.1, S));

    // Support and side.
    Extrempunkt a{}, b{};
    // For a vertical direction whole discs are extreme, reported as art 2 with a radius. The lower
    // disc comes first for both signs, so a is not the far side along v here, unlike in the two
    // cases below.
    for (const double vz : {1.0, -1.0}) {
        const double v[3] = {0, 0, vz};
        f.extrempunkte(v, 0, a, b);
        EXPECT_EQ(a.art, 2);
        EXPECT_EQ(a.punkt[2], 0);
        EXPECT_EQ(b.punkt[2], 2);
        EXPECT_EQ(b.kreisradius, 3);
    }
    const double quer[3] = {0, 2, 0};
    f.extrempunkte(quer, 0, a, b);
    // Across the axis a whole mantle line is extreme, given by its two ends; for an oblique
    // direction it is a single rim point, art 0.
    ASSERT_EQ(a.art, 1);
    expect_vector(a.punkt, 0, 3, 0);
    expect_vector(a.punkt2, 0, 3, 2);
    expect_vector(b.punkt, 0, -3, 0);
    const double schraeg[3] = {1, 0, -1};
    f.extrempunkte(schraeg, 0, a, b);
    ASSERT_EQ(a.art, 0);
    expect_vector(a.punkt, 3, 0, 0);
    expect_vector(b.punkt, -3, 0, 2);
    const double rand[3] = {3, 0, 2};
    const double raus[3] = {1, 0, 0}, rein[3] = {-1, 0, -1}, tangente[3] = {0, 1, 0};
    EXPECT_EQ(f.seite(rand, raus, raus, 1), 1);
    EXPECT_EQ(f.seite(rand, rein, raus, 1), -1);
    EXPECT_EQ(f.seite(rand, tangente, raus, 1), 0);
    const double mantel[3] = {0, 3, 1};
    // At (0, 3, 1) the outward direction is y. The vectors swap their roles against the rim point:
    // raus is tangential here and tangente points out.
    EXPECT_EQ(f.seite(mantel, raus, raus, 1), 0);
    EXPECT_EQ(f.seite(mantel, tangente, raus, 1), 1);
}

// The start value 99 shows which results the sweep has left untouched.
struct Kantenantwort
{
    double lambda_ein = 99, kante_ein = 99, lambda_aus = 99, kante_aus = 99;
};

TEST(ContactCylinder, EdgeSweepContacts)
{
    Zylinder_flach f(2, 3, 0);
    // A vertical edge moving along x in the plane y = 0: the rectangle's
    // vertical sides touch it anywhere along their height, so its contact
    // parameter may lie up to hoehe/2 (a length) beyond the edge.
    const double n[3] = {0, 1, 0}, q[3] = {1, 0, 0}, d[3] = {1, 0, 0};
    // The edge stands at x = 10, so with radius 3 the moving tool meets it at 7 and leaves it at
    // 13. A set fest flag marks that side as settled: its results stay as they were and its
    // contact is not checked.
    const auto senkrecht = [&](double z_a, double laenge, int fest_ein, int fest_aus) {
        const double A[3] = {10, 0, z_a}, B[3] = {10, 0, z_a + laenge};
        const Kante k(A, B);
        Kantenantwort r;
        f.schnitt_kante(k, d, n, 0, q, -10, r.lambda_ein, fest_ein, r.kante_ein, r.lambda_aus, fest_aus, r.kante_aus,
                        0, nullptr, 0, nullptr, nullptr);
        return r;
    };
    const Kantenantwort kurz = senkrecht(1.95, 0.1, 0, 0);
    EXPECT_NEAR(kurz.lambda_ein, 7, 1e-12);
    EXPECT_NEAR(kurz.lambda_aus, 13, 1e-12);
    // The contact is put at half height, z = 1, which gives (1 - 1.95) / 0.1 = -9.5. That is 0.95
    // below the edge's start and within the allowance of 1; starting at 2.05 it would be 1.05 and
    // is refused.
    EXPECT_NEAR(kurz.kante_ein, -9.5, 1e-9);
    EXPECT_NEAR(kurz.kante_aus, -9.5, 1e-9);
    EXPECT_THROW(senkrecht(2.05, 0.1, 0, 0), WerkzeugFehler);
    const Kantenantwort fest = senkrecht(2.05, 0.1, 1, 1);
    EXPECT_EQ(fest.lambda_ein, 99);
    EXPECT_EQ(fest.kante_ein, 99);
    EXPECT_EQ(fest.lambda_aus, 99);
    EXPECT_EQ(fest.kante_aus, 99);

    // An inclined plane whose ellipse reaches below z_unten and above
    // z_oben: the contacts move to the discs' chords, which run parallel to
    // the edge, so the chords' half-lengths are the allowance.
    const double s = std::sqrt(0.5);
    const double ns[3] = {0, -s, s}, qs[3] = {0, s, s}, ds[3] = {0, 1, 1};
    // The plane is z = 1 + y, and the edge runs along x at y = 0, z = 1. The tool meets it with
    // its discs after a shift of 1 either way, at y = -1 and y = 1.
    const auto schraeg = [&](double x_a) {
        const double A[3] = {x_a, 0, 1}, B[3] = {x_a + 1, 0, 1};
        const Kante k(A, B);
        Kantenantwort r;
        f.schnitt_kante(k, ds, ns, -s, qs, -s, r.lambda_ein, 0, r.kante_ein, r.lambda_aus, 0, r.kante_aus, 0, nullptr,
                        0, nullptr, nullptr);
        return r;
    };
    const Kantenantwort mitte = schraeg(0);
    EXPECT_NEAR(mitte.lambda_ein, -1, 1e-12);
    EXPECT_NEAR(mitte.lambda_aus, 1, 1e-12); // 3 at the unclipped ellipse point
    EXPECT_NEAR(mitte.kante_ein, 0, 1e-12);
    EXPECT_NEAR(mitte.kante_aus, 0, 1e-12);
    // The chords have half-length sqrt(9 - 1) = 2.83 and their middle at x = 0. An edge starting
    // at 2.5 is still within that, one starting at 3 is not.
    EXPECT_NEAR(schraeg(2.5).kante_ein, -2.5, 1e-12);
    EXPECT_THROW(schraeg(3), WerkzeugFehler);
}

TEST(ContactCylinder, HollowToolPart)
{
    const HohlWerkzeugTeilMacher macher;
    Zylinder_flach f(1, 2, -0.5);
    Zylinder_hoch h(6, 1.5, 0.25);
    // The part must take over heights and radii unchanged, whichever of the two classes it is made
    // from.
    const auto tf = macher.aus_werkzeug(&f);
    EXPECT_EQ(tf->z_unten(), -0.5);
    EXPECT_EQ(tf->z_oben(), 0.5);
    EXPECT_EQ(tf->radius_unten(), 2);
    EXPECT_EQ(tf->radius_oben(), 2);
    const auto th = macher.aus_werkzeug(&h);
    EXPECT_EQ(th->z_oben(), 6.25);
    EXPECT_EQ(th->radius_unten(), 1.5);
    Zylinder_flach innen(1, 1.5, -0.5);
    Zylinder_flach zu_weit(1, 2.5, -0.5);
    // The inner tool has to fit into the outer one: radius 1.5 goes into 2, radius 2.5 does not.
    EXPECT_NO_THROW(HohlWerkzeug(&f, &innen));
    EXPECT_THROW(HohlWerkzeug(&f, &zu_weit), HohlWerkzeugFehler);
}

// One shape for the random tests. The fixed seed makes a failing run repeatable.
struct Zufall
{
    bool hoch;
    double hoehe, radius, z_unten;
    unsigned saat;
};

// GoogleTest finds this by its name and argument type and uses it in failure messages; without it
// the parameter would be shown as raw bytes.
void PrintTo(const Zufall& z, std::ostream* os)
{
    *os << (z.hoch ? "hoch " : "flach ") << z.hoehe << " " << z.radius << " " << z.z_unten;
}

class CylinderRandom : public ::testing::TestWithParam<Zufall>
{
protected:
    void SetUp() override
    {
        const Zufall& z = GetParam();
        // Has to come first, because the checker below is built from the dereferenced tool.
        zylinder = mache(z.hoch, z.hoehe, z.radius, z.z_unten);
        pruefung = std::make_unique<rotref::Pruefung>(*zylinder, rotref::zylinder(z.hoehe, z.radius, z.z_unten),
                                                      z.z_unten, z.z_unten + z.hoehe, z.radius, z.saat);
    }
    // Declared before the checker and so destroyed after it, which keeps the tool alive as long as
    // the checker exists.
    std::unique_ptr<Zylinder> zylinder;
    std::unique_ptr<rotref::Pruefung> pruefung;
    static constexpr int faelle = 10000;
};

TEST_P(CylinderRandom, PointDistanceAndContact)
{
    const rotref::Fehlschlaege f = pruefung->punkte(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(CylinderRandom, RayInterval)
{
    const rotref::Fehlschlaege f = pruefung->strahlen(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
    // Guards against an empty success: with hardly a ray meeting the tool the comparison would
    // pass without testing much. More than 500 of 10000 must hit; the edge sweep below asks for
    // more than 100.
    EXPECT_GT(pruefung->treffer, faelle / 20);
}

TEST_P(CylinderRandom, PlaneSectionAndSupport)
{
    const rotref::Fehlschlaege f = pruefung->ebenenschnitte(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(CylinderRandom, PlaneDistance)
{
    const rotref::Fehlschlaege f = pruefung->ebenenabstaende(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(CylinderRandom, PlaneDistanceThroughTriangle)
{
    const rotref::Fehlschlaege f = pruefung->ebenen_dreiecke(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(CylinderRandom, LineDistance)
{
    const rotref::Fehlschlaege f = pruefung->linien(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(CylinderRandom, TriangleDistance)
{
    const rotref::Fehlschlaege f = pruefung->dreiecke(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(CylinderRandom, EdgeSweep)
{
    const rotref::Fehlschlaege f = pruefung->kantenstrahlen(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
    EXPECT_GT(pruefung->treffer, faelle / 100);
}

// Test names must be unique, and two of the shapes are flat, so the index is appended: flach0,
// hoch1, flach2.
std::string klassenname(const ::testing::TestParamInfo<Zufall>& i)
{
    return (i.param.hoch ? "hoch" : "flach") + std::to_string(i.index);
}

// The flag has to match the proportions, or construction throws in SetUp. 1.5 is below 2*1.2, 4 is
// above 2*0.8, and the last shape sits exactly on the limit 2 = 2*1, where the inner radius is
// zero.
INSTANTIATE_TEST_SUITE_P(Classes, CylinderRandom,
                         ::testing::Values(Zufall{false, 1.5, 1.2, -0.3, 21}, Zufall{true, 4, 0.8, 0.2, 22},
                                           Zufall{false, 2, 1, 0.5, 23}),
                         klassenname);

} // namespace zylinder_pruefung
