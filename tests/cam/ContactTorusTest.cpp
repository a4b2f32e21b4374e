#include "ShapeReferenceChecks.h"

#include "cam/prof/Fehler.h"
#include "cam/prof/HohlWerkzeug.h"
#include "cam/prof/Kante.h"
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
namespace torus_pruefung {

struct Kantenantwort
{
    double lambda_ein = 99, kante_ein = 99, lambda_aus = 99, kante_aus = 99;
};

// The edge A-B swept along d in the plane (n, h), q the in-plane normal of
// the edge and e its offset.
Kantenantwort kante(const Torus& t, const double A[3], const double B[3], const double d[3], const double n[3],
                    double h, const double q[3], int fest_ein = 0, const double* S = nullptr)
{
    const Kante k(A, B);
    const double e = -skalar3(q, A);
    Kantenantwort r;
    t.schnitt_kante(k, d, n, h, q, e, r.lambda_ein, fest_ein, r.kante_ein, r.lambda_aus, 0, r.kante_aus, 0, nullptr,
                    0, nullptr, S);
    return r;
}

// The least distance, measured from the core disc alone, between the
// solid and the edge's line moved back by lambda along d.
double linienabstand(const double A[3], const double B[3], const double d[3], double lambda)
{
    const double P[3] = {A[0] - lambda * d[0], A[1] - lambda * d[1], A[2] - lambda * d[2]};
    const double D[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    const auto f = [&](double t) {
        const double X[3] = {P[0] + t * D[0], P[1] + t * D[1], P[2] + t * D[2]};
        return rotref::torus_kernabstand(3, 1, 0, X);
    };
    double t;
    return rotref::Profil::minimum(f, -100, 100, t);
}

TEST(ContactTorus, ConstructionAndBounds)
{
    EXPECT_THROW(Torus(3, 1e-10, 0), WerkzeugFehler);
    EXPECT_NO_THROW(Torus(3, 1e-9, 0));
    EXPECT_NO_THROW(Torus(0, 1, 0));
    EXPECT_THROW(Torus(-1e-12, 1, 0), WerkzeugFehler);
    EXPECT_THROW(Torus(3, std::nan(""), 0), WerkzeugFehler);
    Torus t(3, 1, 0);
    EXPECT_NEAR(t.umkreis(), 1 + std::sqrt(10.0), 1e-12);
    EXPECT_NEAR(Torus(3, 1, -1).umkreis(), 4, 1e-12);
    EXPECT_EQ(t.felder().z_mitte, 1);
    EXPECT_EQ(t.felder().z_oben, 2);
    EXPECT_EQ(t.radius(0), 3);
    EXPECT_EQ(t.radius(1), 4);
    EXPECT_EQ(t.radius(2), 3);
    EXPECT_EQ(t.radius(2.000001), 0);

    const HohlWerkzeugTeilMacher macher;
    const auto teil = macher.aus_werkzeug(&t);
    EXPECT_EQ(teil->z_unten(), 0);
    EXPECT_EQ(teil->z_oben(), 2);
    EXPECT_EQ(teil->radius_unten(), 3);
    EXPECT_EQ(teil->radius_oben(), 3);
}

TEST(ContactTorus, PointDistancesAndContacts)
{
    Torus t(3, 1, 0);
    double n[3], d;
    int S1 = 7, S2 = 7;
    const double N[3] = {0, 0, 1};
    const double oben[3] = {0, 0, 5};
    // The normal runs along the only neighbour: not a nearest vertex.
    EXPECT_FALSE(t.abstand_punkt(oben, N, &S1, nullptr, nullptr, n, d));
    expect_vector(n, 0, 0, 1);
    EXPECT_EQ(d, 3);
    EXPECT_EQ(S1, 1);
    const double aussen[3] = {5, 0, 1};
    t.abstand_punkt(aussen, nullptr, nullptr, nullptr, nullptr, n, d);
    expect_vector(n, 1, 0, 0);
    EXPECT_EQ(d, 1);
    S1 = S2 = 7;
    const double mitte[3] = {0, 0, 1};
    EXPECT_TRUE(t.abstand_punkt(mitte, N, &S1, N, &S2, n, d));
    EXPECT_EQ(d, -1);
    EXPECT_EQ(S1, 7);
    EXPECT_EQ(S2, 7);

    double c[3];
    const double ueber[3] = {1, 0, 5};
    t.abstand_punkt_kontakt(ueber, nullptr, nullptr, nullptr, nullptr, n, d);
    t.kontaktpunkt(c);
    expect_vector(c, 1, 0, 2);
    const double im_rohr[3] = {3.5, 0, 1};
    t.abstand_punkt_kontakt(im_rohr, nullptr, nullptr, nullptr, nullptr, n, d);
    t.kontaktpunkt(c);
    expect_vector(c, 3.5, 0, 1);
    EXPECT_EQ(d, -0.5);
}

TEST(ContactTorus, LineDistancesAndContacts)
{
    Torus t(3, 1, 0);
    double n[3], d, c[3];
    const double P[3] = {5, 0, 0}, senkrecht[3] = {0, 0, 1};
    t.abstand_gerade(P, senkrecht, nullptr, nullptr, n, d);
    EXPECT_EQ(d, 1);
    expect_vector(n, 1, 0, 0);
    t.abstand_gerade_kontakt(P, senkrecht, nullptr, nullptr, n, d);
    t.kontaktpunkt(c);
    expect_vector(c, 4, 0, 1);

    // A horizontal line through the axis at height 4.
    const double Q[3] = {-1, 0, 4}, x[3] = {2, 0, 0};
    t.abstand_gerade(Q, x, nullptr, nullptr, n, d);
    expect_vector(n, 0, 0, 1);
    EXPECT_EQ(d, 2);
    t.abstand_gerade_kontakt(Q, x, nullptr, nullptr, n, d);
    t.kontaktpunkt(c);
    expect_vector(c, 0, 0, 2);
    // The axis crossing lies off the edge and both ends are beyond the discs.
    const double fern[3] = {5, 0, 4}, kurz[3] = {1, 0, 0};
    EXPECT_NO_THROW(t.abstand_gerade(fern, kurz, nullptr, nullptr, n, d));
    EXPECT_THROW(t.abstand_gerade_kontakt(fern, kurz, nullptr, nullptr, n, d), WerkzeugFehler);
    // One end over the disc: that end's foot on the disc.
    const double nah[3] = {2, 0, 4};
    t.abstand_gerade_kontakt(nah, kurz, nullptr, nullptr, n, d);
    t.kontaktpunkt(c);
    expect_vector(c, 2, 0, 2);

    // A nearly horizontal edge whose axis-nearest point lies beyond its
    // start is measured from that start; a steeper one as a whole line.
    const double R0[3] = {6, 1, 1}, flach[3] = {1, 0, 1e-7}, steil[3] = {1, 0, 0.5};
    t.abstand_gerade(R0, flach, nullptr, nullptr, n, d);
    EXPECT_NEAR(d, std::hypot(6.0, 1.0) - 4, 1e-12);
    t.abstand_gerade(R0, steil, nullptr, nullptr, n, d);
    const auto entlang = [&](double s) {
        const double X[3] = {R0[0] + s, R0[1], R0[2] + 0.5 * s};
        return rotref::torus_kernabstand(3, 1, 0, X);
    };
    double s;
    EXPECT_NEAR(d, rotref::Profil::minimum(entlang, -100, 100, s), 1e-9);
}

TEST(ContactTorus, PlanesSupportAndSide)
{
    Torus t(3, 1, 0);
    double richtung[3], c[3];
    const double Q5[3] = {0, 0, 5}, z[3] = {0, 0, 1};
    EXPECT_EQ(t.abstand_ebene(Q5, z, richtung), 3);
    expect_vector(richtung, 0, 0, 1);
    const double Q6[3] = {6, 0, 0}, x[3] = {1, 0, 0};
    EXPECT_EQ(t.abstand_ebene_kontakt(Q6, x, richtung), 2);
    expect_vector(richtung, 1, 0, 0);
    t.kontaktpunkt(c);
    expect_vector(c, 4, 0, 1);
    const double s = std::sqrt(0.5);
    const double schraeg[3] = {s, 0, s}, Qm[3] = {2, 0, 1};
    EXPECT_EQ(t.abstand_ebene(Qm, schraeg, richtung), -1);
    expect_vector(richtung, 0, 0, 0);

    Extrempunkt a{}, b{};
    for (const double dz : {1.0, -1.0}) {
        const double d[3] = {0, 0, dz};
        t.extrempunkte(d, 0, a, b);
        EXPECT_EQ(a.art, 2);
        EXPECT_EQ(a.punkt[2], 0);
        EXPECT_EQ(a.kreisradius, 3);
        EXPECT_EQ(b.punkt[2], 2);
    }
    t.extrempunkte(x, 0, a, b);
    expect_vector(a.punkt, 4, 0, 1);
    expect_vector(b.punkt, -4, 0, 1);

    const double X1[3] = {4, 0, 1}, y[3] = {0, 1, 0}, X2[3] = {0, 0, 2}, X3[3] = {0, 0, 0};
    EXPECT_EQ(t.seite(X1, y, y, 1), 0);
    EXPECT_EQ(t.seite(X2, z, z, 1), 1);
    EXPECT_EQ(t.seite(X3, z, z, 1), -1);
}

TEST(ContactTorus, RaysAndPlaneSections)
{
    Torus t(3, 1, 0);
    double tt[2] = {99, 99};
    const auto strahl = [&](double x, double y, double z, const double d[3]) {
        const double p[3] = {x, y, z};
        const Punkt pk(p);
        tt[0] = tt[1] = 99;
        return t.schnitt_gerade(pk, d, tt);
    };
    const double z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
    ASSERT_EQ(strahl(1, 0, 10, z), 2);
    EXPECT_NEAR(tt[0], 8, 1e-12);
    EXPECT_NEAR(tt[1], 10, 1e-12);
    ASSERT_EQ(strahl(3.5, 0, 10, z), 2);
    EXPECT_NEAR(tt[0], 9 - std::sqrt(0.75), 1e-12);
    EXPECT_NEAR(tt[1], 9 + std::sqrt(0.75), 1e-12);
    EXPECT_EQ(strahl(4.5, 0, 10, z), 0);
    ASSERT_EQ(strahl(-10, 0, 1, x), 2);
    EXPECT_NEAR(tt[0], -14, 1e-12);
    EXPECT_NEAR(tt[1], -6, 1e-12);
    EXPECT_EQ(strahl(-10, 0, 2.5, x), 0);
    // Oblique through a flat disc and the tube: entry on the disc at
    // (2, 0, 2), exit where the line leaves the tube.
    const double schraeg[3] = {-1, 0, 1};
    ASSERT_EQ(strahl(0, 0, 4, schraeg), 2);
    EXPECT_NEAR(tt[0], 2, 1e-9);
    const double aus[3] = {-tt[1], 0, 4 - tt[1]};
    EXPECT_NEAR(rotref::torus_kernabstand(3, 1, 0, aus), 0, 1e-9);
    // Without a motion no parameter exists.
    const double null[3] = {0, 0, 0};
    EXPECT_THROW(strahl(1, 0, 10, null), WerkzeugFehler);

    double S[3];
    EXPECT_TRUE(t.schnitt_ebene(z, -1.5, S));
    expect_vector(S, 0, 0, 1.5);
    EXPECT_FALSE(t.schnitt_ebene(z, -3, S));
    EXPECT_TRUE(t.schnitt_ebene(z, -(2 + 1e-10), S));
    EXPECT_TRUE(t.schnitt_ebene(x, -3.5, S));
    expect_vector(S, 3.5, 0, 1);
}

TEST(ContactTorus, RaysGrazingARimOrTouchingTheTube)
{
    struct Form
    {
        double R, r, z_unten;
    };
    const Form formen[] = {{3, 1, 0}, {1.2, 0.7, -0.4}, {0.4, 1.5, -2}, {20, 5, 0}};
    // The mantle's tangent at a rim is horizontal: rays tilted out of the
    // disc plane by little more than the horizontal bound, crossing it
    // within the rim's band, touch the rim at that crossing or run in.
    for (const Form& g : formen) {
        const Torus t(g.R, g.r, g.z_unten);
        const rotref::Profil ref = rotref::torus(g.R, g.r, g.z_unten);
        for (const bool oben : {false, true}) {
            const double z = oben ? t.felder().z_oben : t.felder().z_unten;
            for (const std::array<double, 2> richtung :
                 {std::array<double, 2>{0, 1}, {0.2, 1}, {-1, 1}, {1, 0}}) {
                for (const double neigung : {1.1e-9, 3e-9, 1e-8, 1e-6, -1.1e-9, -1e-8}) {
                    for (const double versatz : {0.9e-9, 0.5e-9, 0.0, -1e-15, -0.5e-9}) {
                        SCOPED_TRACE(testing::Message() << g.R << " " << oben << " " << richtung[0] << " "
                                                        << neigung << " " << versatz);
                        const double X[3] = {g.R + versatz, 0, z};
                        const double d[3] = {richtung[0], richtung[1], neigung};
                        double tt[2] = {99, 99};
                        testing::internal::CaptureStderr();
                        const int anzahl = t.schnitt_gerade(Punkt(X), d, tt);
                        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
                        ASSERT_EQ(anzahl, 2);
                        EXPECT_TRUE(tt[0] == 0 || tt[1] == 0);
                        for (const double s : tt) {
                            const double Y[3] = {X[0] - s * d[0], X[1] - s * d[1], X[2] - s * d[2]};
                            EXPECT_LE(std::fabs(ref.abstand(Y)), 1e-9);
                        }
                    }
                }
            }
        }
    }

    // Oblique rays touching the tube's equator, where the quartic's slope
    // vanishes at its double root: the root stands as solved.
    for (const Form& g : formen) {
        const Torus t(g.R, g.r, g.z_unten);
        const rotref::Profil ref = rotref::torus(g.R, g.r, g.z_unten);
        for (const double phi : {0.37, 1.48, 3.33, 4.81}) {
            for (const double steigung : {1.0, 0.3, -2.0, 1e-3}) {
                SCOPED_TRACE(testing::Message() << g.R << " " << phi << " " << steigung);
                const double c = std::cos(phi), s = std::sin(phi);
                const double X[3] = {(g.R + g.r) * c, (g.R + g.r) * s, t.felder().z_mitte};
                const double d[3] = {-s, c, steigung};
                double tt[2];
                int anzahl = 0;
                ASSERT_NO_THROW(anzahl = t.schnitt_gerade(Punkt(X), d, tt));
                for (int k = 0; k < anzahl; ++k) {
                    const double Y[3] = {X[0] - tt[k] * d[0], X[1] - tt[k] * d[1], X[2] - tt[k] * d[2]};
                    EXPECT_LE(std::fabs(ref.abstand(Y)), 1e-9);
                    EXPECT_LE(std::fabs(tt[k]), 1e-6);
                }
            }
        }
    }
}

TEST(ContactTorus, EdgeSweepHorizontalPlaneAndSteepEdges)
{
    Torus t(3, 1, 0);
    const double z[3] = {0, 0, 1}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    // Case H: the section circle of radius 3 + sqrt(0.75) whatever the edge.
    const double rho = 3 + std::sqrt(0.75);
    const double S[3] = {0, 0, 1.5};
    const double A[3] = {10, -1, 1.5}, B[3] = {10, 1, 1.5};
    const Kantenantwort h = kante(t, A, B, x, z, -1.5, x, 0, S);
    EXPECT_NEAR(h.lambda_ein, 10 - rho, 1e-12);
    EXPECT_NEAR(h.lambda_aus, 10 + rho, 1e-12);
    EXPECT_NEAR(h.kante_ein, 0.5, 1e-12);

    // Case G: a vertical edge in the plane y = 0 meets the tube at (4, 0, 1)
    // and (-4, 0, 1).
    const double Av[3] = {10, 0, 0}, Bv[3] = {10, 0, 2};
    const Kantenantwort g = kante(t, Av, Bv, x, y, 0, x);
    EXPECT_NEAR(g.lambda_ein, 6, 1e-9);
    EXPECT_NEAR(g.lambda_aus, 14, 1e-9);
    EXPECT_NEAR(g.kante_ein, 0.5, 1e-9);
    EXPECT_NEAR(g.kante_aus, 0.5, 1e-9);
    // A touching plane y = 4 meets the solid in (0, 4, 1) alone, and so does
    // one passing it within the section test's band.
    for (const double y0 : {4.0, 4 + 5e-10}) {
        const double At[3] = {10, y0, 0}, Bt[3] = {10, y0, 2};
        const Kantenantwort b = kante(t, At, Bt, x, y, -y0, x);
        EXPECT_NEAR(b.lambda_ein, 10, 1e-6) << y0;
        EXPECT_NEAR(b.lambda_aus, 10, 1e-6) << y0;
    }
    // An oblique edge: the moved line touches the solid at both parameters.
    const double s = std::sqrt(0.5);
    const double As[3] = {10, 1, 0}, Bs[3] = {10, 2, 1}, ns[3] = {0, s, -s}, qs[3] = {1, 0, 0};
    const Kantenantwort o = kante(t, As, Bs, x, ns, -s, qs);
    EXPECT_NEAR(linienabstand(As, Bs, x, o.lambda_ein), 0, 1e-8);
    EXPECT_NEAR(linienabstand(As, Bs, x, o.lambda_aus), 0, 1e-8);
    EXPECT_LT(o.lambda_ein, o.lambda_aus);
}

TEST(ContactTorus, EdgeSweepHorizontalEdgeInInclinedPlane)
{
    Torus t(3, 1, 0);
    // Planes x*sin(a) + z*cos(a) + h = 0 holding an edge along y, which
    // moves within the plane along q.
    struct Fall
    {
        const char* name;
        double a, su; // the tilt and the plane's crossing of z = 0
    };
    const Fall faelle[] = {
        {"both chords", 0.25 * M_PI, 2},   {"bottom chord, tube above", 0.25 * M_PI, -2},
        {"tube below, top chord", 0.25 * M_PI, 3.5}, {"tube on one side", 0.25 * M_PI, 5.2},
        {"tube on both sides", std::atan(0.1), 10},
    };
    for (const Fall& f : faelle) {
        const double n[3] = {std::sin(f.a), 0, std::cos(f.a)}, q[3] = {std::cos(f.a), 0, -std::sin(f.a)};
        const double h = -f.su * n[0];
        // The edge from (-0.5..0.5 along y) at the plane's crossing of z = 0
        // shifted far along q.
        const double A[3] = {f.su + 10 * q[0], -0.5, 10 * q[2]}, B[3] = {A[0], 0.5, A[2]};
        const Kantenantwort r = kante(t, A, B, q, n, h, q);
        EXPECT_NEAR(linienabstand(A, B, q, r.lambda_ein), 0, 1e-8) << f.name;
        EXPECT_NEAR(linienabstand(A, B, q, r.lambda_aus), 0, 1e-8) << f.name;
        EXPECT_LT(r.lambda_ein, r.lambda_aus) << f.name;
        EXPECT_NEAR(r.kante_ein, 0.5, 1e-9) << f.name;
    }
    // Both chords: the bottom chord's half length sqrt(5) is the play, in
    // units of the edge's length 1.
    const double n[3] = {std::sqrt(0.5), 0, std::sqrt(0.5)}, q[3] = {std::sqrt(0.5), 0, -std::sqrt(0.5)};
    const auto verschoben = [&](double y0) {
        const double A[3] = {2, y0, 0}, B[3] = {2, y0 + 1, 0};
        return kante(t, A, B, q, n, -2 * n[0], q);
    };
    EXPECT_NEAR(verschoben(-0.5 - std::sqrt(5.0) + 0.01).kante_ein, 0.5 + std::sqrt(5.0) - 0.01, 1e-9);
    EXPECT_THROW(verschoben(-0.5 - std::sqrt(5.0) - 0.6), WerkzeugFehler);
    // With the entry fixed only the exit is computed (top chord, play 3).
    const double A[3] = {2, 2, 0}, B[3] = {2, 3, 0};
    const Kantenantwort fest = kante(t, A, B, q, n, -2 * n[0], q, 1);
    EXPECT_EQ(fest.lambda_ein, 99);
    EXPECT_EQ(fest.kante_ein, 99);
    EXPECT_NEAR(fest.kante_aus, -2, 1e-9);
}

// Edges swept nearly horizontally: the swept plane is nearly horizontal, its
// trace in the meridian plane of its normal crosses the discs' planes far
// out, and the section's extreme points must still come out right.
TEST(ContactTorus, EdgeSweptInANearlyHorizontalPlane)
{
    Torus t(3, 1, 0);
    rotref::Pruefung pruefung(t, rotref::torus(3, 1, 0), 0, 2, 4, 0);
    // A horizontal edge through the tube's upper half, moved a little
    // upwards.
    for (const double vz : {2e-9, 1e-8, 1e-7, 1e-6}) {
        const double A[3] = {-10, -1, 1.5}, B[3] = {10, -1, 1.5}, v[3] = {0.3, 1, vz};
        EXPECT_EQ(pruefung.kantenstrahl(A, B, v), "") << vz;
    }
    // Edges rising to the top disc's height, swept horizontally: the plane
    // cuts just under the top disc, where the tube's normals are nearly
    // vertical, and is no touching plane.
    for (const std::array<double, 2> tiefe_anstieg :
         {std::array<double, 2>{1e-7, 1e-7}, {3e-8, 3e-8}, {1e-6, 3e-6}}) {
        const double A[3] = {-10, -1, 2 - tiefe_anstieg[0]}, B[3] = {10, -1, A[2] + tiefe_anstieg[1]};
        const double v[3] = {0.3, 1, 0};
        EXPECT_EQ(pruefung.kantenstrahl(A, B, v), "") << tiefe_anstieg[0];
    }
}

struct Zufall
{
    double R, r, z_unten;
    unsigned saat;
};

void PrintTo(const Zufall& z, std::ostream* os)
{
    *os << z.R << " " << z.r << " " << z.z_unten;
}

class TorusRandom : public ::testing::TestWithParam<Zufall>
{
protected:
    void SetUp() override
    {
        const Zufall& z = GetParam();
        torus = std::make_unique<Torus>(z.R, z.r, z.z_unten);
        pruefung = std::make_unique<rotref::Pruefung>(*torus, rotref::torus(z.R, z.r, z.z_unten), z.z_unten,
                                                      z.z_unten + 2 * z.r, z.R + z.r, z.saat);
    }
    std::unique_ptr<Torus> torus;
    std::unique_ptr<rotref::Pruefung> pruefung;
    static constexpr int faelle = 10000;
};

TEST_P(TorusRandom, ProfileAgreesWithCoreDiscDistance)
{
    const Zufall& z = GetParam();
    const rotref::Profil ref = rotref::torus(z.R, z.r, z.z_unten);
    std::mt19937 gen(z.saat);
    std::uniform_real_distribution<double> u(-1, 1);
    const double w = z.R + z.r + 1.5;
    for (int i = 0; i < 2000; ++i) {
        const double X[3] = {w * u(gen), w * u(gen), z.z_unten + z.r + (z.r + 1.5) * u(gen)};
        ASSERT_NEAR(ref.abstand(X), rotref::torus_kernabstand(z.R, z.r, z.z_unten, X), 1e-12);
        double n[3], d;
        torus->abstand_punkt(X, nullptr, nullptr, nullptr, nullptr, n, d);
        ASSERT_NEAR(d, rotref::torus_kernabstand(z.R, z.r, z.z_unten, X), 1e-12);
    }
}

TEST_P(TorusRandom, PointDistanceAndContact)
{
    const rotref::Fehlschlaege f = pruefung->punkte(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(TorusRandom, RayInterval)
{
    const rotref::Fehlschlaege f = pruefung->strahlen(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
    EXPECT_GT(pruefung->treffer, faelle / 20);
}

TEST_P(TorusRandom, PlaneSectionAndSupport)
{
    const rotref::Fehlschlaege f = pruefung->ebenenschnitte(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(TorusRandom, PlaneDistance)
{
    const rotref::Fehlschlaege f = pruefung->ebenenabstaende(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(TorusRandom, LineDistance)
{
    const rotref::Fehlschlaege f = pruefung->linien(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(TorusRandom, TriangleDistance)
{
    const rotref::Fehlschlaege f = pruefung->dreiecke(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
}

TEST_P(TorusRandom, EdgeSweep)
{
    const rotref::Fehlschlaege f = pruefung->kantenstrahlen(faelle);
    EXPECT_EQ(f.anzahl, 0) << f.erster;
    EXPECT_GT(pruefung->treffer, faelle / 100);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TorusRandom,
                         ::testing::Values(Zufall{3, 1, 0, 31}, Zufall{1.2, 0.7, -0.4, 32}, Zufall{0, 1, 0.5, 33},
                                           Zufall{0.4, 1.5, -2, 34}));

} // namespace torus_pruefung
