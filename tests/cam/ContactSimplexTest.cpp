#include "cam/prof/Abstand.h"
#include "cam/prof/DreieckDaten.h"
#include "cam/prof/Fehler.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Kugel.h"
#include "cam/prof/Lage.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/VectorOps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <utility>

using namespace prof;

namespace {

Lage identitaet()
{
    Lage lage;
    const double ursprung[3] = {0, 0, 0}, achse[3] = {0, 0, 1};
    lage.aus_achse(ursprung, achse);
    return lage;
}

// A tool that answers what a test tells it to, to reach the states a
// consistent shape never gets into.
class Vorgabe : public Werkzeug
{
public:
    bool punkt_antwort = false;
    int zeichen = 0;
    bool gerade_antwort = true;

    bool abstand_punkt(const double*, const double* N1, int* S1, const double* N2, int* S2, double normale[3],
                       double& abstand) override
    {
        if (N1)
            *S1 = zeichen;
        if (N2)
            *S2 = -zeichen;
        normale[0] = normale[1] = normale[2] = 0;
        abstand = 1;
        return punkt_antwort;
    }
    bool abstand_gerade(const double*, const double*, const double*, const double*, double normale[3],
                        double& abstand) override
    {
        normale[0] = 1;
        normale[1] = normale[2] = 0;
        abstand = 0.5;
        return gerade_antwort;
    }
    double abstand_ebene(const double*, const double*, double*) override { return 0; }
    bool abstand_punkt_kontakt(const double* P, const double* N1, int* S1, const double* N2, int* S2,
                               double normale[3], double& abstand) override
    {
        return abstand_punkt(P, N1, S1, N2, S2, normale, abstand);
    }
    bool abstand_gerade_kontakt(const double* P, const double* D, const double* N, const double* F,
                                double normale[3], double& abstand) override
    {
        return abstand_gerade(P, D, N, F, normale, abstand);
    }
    double abstand_ebene_kontakt(const double*, const double*, double*) override { return 0; }
    double radius(double) const override { return 0; }
    int schnitt_gerade(const Punkt&, const double*, double*) const override { return 0; }
    bool schnitt_ebene(const double*, double, double*) const override { return false; }
    void extrempunkte(const double*, double, Extrempunkt&, Extrempunkt&) const override {}
    int seite(const double*, const double*, const double*, int) const override { return 0; }
    void schnitt_kante(const Kante&, const double*, const double*, double, const double*, double, double&, int,
                       double&, double&, int, double&, int, const double*, int, const double*,
                       const double*) const override
    {
    }
};

double abstand_zur_strecke(const double* C, const double* A, const double* B)
{
    double d[3], w[3];
    linkomb3(1, B, -1, A, d);
    linkomb3(1, C, -1, A, w);
    const double t = std::clamp(skalar3(w, d) / skalar3(d, d), 0.0, 1.0);
    double x[3];
    linkomb3(1, A, t, d, x);
    linkomb3(1, C, -1, x, w);
    return betrag3(w);
}

// Inside the prism over the triangle the plane is nearest, else an edge.
double abstand_zum_dreieck(const double* C, const double* A, const double* B, const double* D)
{
    const double* ecke[3] = {A, B, D};
    double e0[3], e1[3], n[3];
    linkomb3(1, B, -1, A, e0);
    linkomb3(1, D, -1, A, e1);
    kreuz3(e0, e1, n);
    normiere3(n);
    bool innen = true;
    for (int i = 0; i < 3; ++i) {
        double kante[3], zu_c[3], k[3];
        linkomb3(1, ecke[(i + 1) % 3], -1, ecke[i], kante);
        linkomb3(1, C, -1, ecke[i], zu_c);
        kreuz3(kante, zu_c, k);
        innen = innen && skalar3(k, n) >= 0;
    }
    double w[3];
    linkomb3(1, C, -1, A, w);
    if (innen)
        return std::fabs(skalar3(w, n));
    return std::min({abstand_zur_strecke(C, A, B), abstand_zur_strecke(C, B, D), abstand_zur_strecke(C, D, A)});
}

} // namespace

TEST(ContactPose, AxisFrameRule)
{
    Lage lage;
    const double ursprung[3] = {1, 2, 3};
    double p[3];
    EXPECT_THROW(lage.nach_werkzeug(ursprung, p), TippunktFehler);
    EXPECT_THROW(lage.nach_welt(ursprung, p), TippunktFehler);
    EXPECT_THROW(lage.richtung_nach_werkzeug(ursprung, p), TippunktFehler);
    EXPECT_THROW(lage.richtung_nach_welt(ursprung, p), TippunktFehler);

    const double abwaerts[3] = {0, 0, -1};
    lage.aus_achse(ursprung, abwaerts);
    const double diagonal[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(lage.welt_nach_werkzeug_rotation[i], diagonal[i]) << i;
    lage.nach_werkzeug(ursprung, p);
    EXPECT_EQ(betrag3(p), 0);

    // A slanted axis becomes the tool's z; the frame is orthonormal and
    // world and tool transforms undo each other.
    double achse[3] = {1, -2, 0.5};
    normiere3(achse);
    lage.aus_achse(ursprung, achse);
    double z[3];
    lage.richtung_nach_werkzeug(achse, z);
    EXPECT_NEAR(z[0], 0, 1e-15);
    EXPECT_NEAR(z[1], 0, 1e-15);
    EXPECT_NEAR(z[2], 1, 1e-15);
    const double* R = lage.welt_nach_werkzeug_rotation;
    EXPECT_EQ(R[2], 0); // the tool's x axis is horizontal
    double x_kreuz_y[3];
    kreuz3(R, R + 3, x_kreuz_y);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(x_kreuz_y[i], R[6 + i], 1e-15);
    const double q[3] = {-4, 0.5, 7};
    double zurueck[3];
    lage.nach_werkzeug(q, p);
    lage.nach_welt(p, zurueck);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(zurueck[i], q[i], 1e-14);
}

TEST(ContactPoint, SurfaceAndInside)
{
    Kugel k(1, 0);
    const Lage lage = identitaet();
    double out[3];
    const double p_auf[3] = {1, 0, 1}, p_innen[3] = {0.5, 0, 1}, p_aussen[3] = {3, 0, 1};
    Punkt auf(p_auf);
    EXPECT_EQ(auf.abstand(lage, k, out), 0);
    EXPECT_EQ(betrag3(out), 0);
    EXPECT_EQ(auf.abstand_kontakt(lage, k, out), 0);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[2], 1);
    Punkt innen(p_innen);
    EXPECT_EQ(innen.abstand(lage, k, out), -0.5);
    EXPECT_EQ(betrag3(out), 0);
    Punkt aussen(p_aussen);
    EXPECT_EQ(aussen.abstand(lage, k, out), 2);
    EXPECT_EQ(out[0], 1);
    const double q[3] = {3, 4, 1};
    EXPECT_EQ(aussen.abstand_punkt(q), 4);
}

TEST(ContactEdge, HintFollowsTheNearestFeature)
{
    Kugel k(1, -1); // centre at the tool origin
    Lage lage;
    const double achse[3] = {0, 0, 1};
    const double A[3] = {0, 0, 0}, B[3] = {10, 0, 0};
    Kante kante(A, B);
    EXPECT_THROW(Kante(A, A), KantenFehler);
    double out[3];

    const double hinter_b[3] = {13, 0, 0};
    lage.aus_achse(hinter_b, achse);
    EXPECT_DOUBLE_EQ(kante.abstand(lage, k, out), 2);
    EXPECT_EQ(kante.hinweis, 1);
    const double vor_a[3] = {-4, 1, 0};
    lage.aus_achse(vor_a, achse);
    EXPECT_DOUBLE_EQ(kante.abstand_kontakt(lage, k, out), std::sqrt(17.0) - 1);
    EXPECT_EQ(kante.hinweis, 0);
    // Over the interior: the line's distance, the hint where it was.
    const double ueber[3] = {6, 0, 3};
    lage.aus_achse(ueber, achse);
    EXPECT_DOUBLE_EQ(kante.abstand(lage, k, out), 2);
    EXPECT_EQ(kante.hinweis, 0);
    EXPECT_NEAR(out[2], -1, 1e-15); // from the tool down to the edge

    const double Q[3] = {10 + 1e-8, 0, 1};
    EXPECT_NEAR(kante.abstand_punkt(Q), 1, 1e-12); // within 1e-9 in parameter: the line
    const double R[3] = {11, 0, 1};
    EXPECT_NEAR(kante.abstand_punkt(R), std::sqrt(2.0), 1e-15);
}

TEST(ContactEdge, ContradictoryToolAnswersAreRefused)
{
    const Lage lage = identitaet();
    const double A[3] = {0, 0, 0}, B[3] = {1, 0, 0};
    Kante kante(A, B);
    kante.hinweis = 1;
    Vorgabe werkzeug;
    double out[3] = {9, 9, 9};

    // Neither end nearest, yet their signs do not bracket the interior.
    testing::internal::CaptureStderr();
    EXPECT_THROW(kante.abstand(lage, werkzeug, out), KantenFehler);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Location 2\n");
    EXPECT_EQ(kante.hinweis, 1);
    EXPECT_EQ(betrag3(out), 0);

    // Bracketed, but the tool rejects the line.
    werkzeug.zeichen = 1;
    werkzeug.gerade_antwort = false;
    testing::internal::CaptureStderr();
    EXPECT_THROW(kante.abstand(lage, werkzeug, out), KantenFehler);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Location 1\n");
    testing::internal::CaptureStderr();
    EXPECT_THROW(kante.abstand_kontakt(lage, werkzeug, out), KantenFehler);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    werkzeug.gerade_antwort = true;
    EXPECT_EQ(kante.abstand(lage, werkzeug, out), 0.5);
    EXPECT_EQ(out[0], 1);
}

TEST(ContactEdge, SweepIntervals)
{
    // Unit sphere at the origin; the edge moves by -t*v, v = (1, 0, 0), so
    // the sphere meets the plane x = 5 between t = 4 and t = 6.
    Kugel k(1, -1);
    const Lage lage = identitaet();
    const double v[3] = {1, 0, 0};
    double t[2];

    // Along the sweep: A's ray [4, 6] stretched by |D|/|v| = 2.
    for (const auto& [a, b] : {std::pair{5.0, 7.0}, std::pair{7.0, 5.0}}) {
        Kante kante(std::array{a, 0.0, 0.0}.data(), std::array{b, 0.0, 0.0}.data());
        t[0] = t[1] = 0;
        ASSERT_EQ(kante.schnitt_strahl(lage, k, v, t), 2);
        EXPECT_DOUBLE_EQ(t[0], 4);
        EXPECT_DOUBLE_EQ(t[1], 8);
    }

    // Across the middle of a long edge: the interior decides.
    const double A[3] = {5, -10, 0}, B[3] = {5, 10, 0};
    Kante quer(A, B);
    ASSERT_EQ(quer.schnitt_strahl(lage, k, v, t), 2);
    EXPECT_DOUBLE_EQ(t[0], 4);
    EXPECT_DOUBLE_EQ(t[1], 6);

    // An edge whose ends enter and leave: the sphere passes its end A.
    const double A2[3] = {5, 0.5, 0}, B2[3] = {5, 10, 0};
    Kante ende(A2, B2);
    ASSERT_EQ(ende.schnitt_strahl(lage, k, v, t), 2);
    EXPECT_NEAR(t[0], 5 - std::sqrt(0.75), 1e-12);
    EXPECT_NEAR(t[1], 5 + std::sqrt(0.75), 1e-12);

    // Its plane misses the sphere; and an edge beside the path.
    const double A3[3] = {5, -10, 5}, B3[3] = {5, 10, 5};
    EXPECT_EQ(Kante(A3, B3).schnitt_strahl(lage, k, v, t), 0);
    const double A4[3] = {5, 2, 0}, B4[3] = {5, 10, 0};
    EXPECT_EQ(Kante(A4, B4).schnitt_strahl(lage, k, v, t), 0);

    Punkt p(std::array{5.0, 0.0, 0.0}.data());
    ASSERT_EQ(p.schnitt_strahl(lage, k, v, t), 2);
    EXPECT_DOUBLE_EQ(t[0], 4);
}

TEST(ContactTriangle, FeatureWalkAndHints)
{
    Kugel k(1, -1);
    Lage lage;
    const double achse[3] = {0, 0, 1};
    const double A[3] = {0, 0, 0}, B[3] = {10, 0, 0}, C[3] = {0, 10, 0};
    DreieckDaten dreieck(A, B, C);
    const double B_dazwischen[3] = {5, 1e-11, 0};
    EXPECT_THROW(DreieckDaten(A, B_dazwischen, B), DreiecksFehler);
    double out[3];

    // Over the face: the plane answers and both hints stay as they were.
    dreieck.ecken_hinweis = 2;
    dreieck.kanten_hinweis = 1;
    const double ueber[3] = {2, 3, 4};
    lage.aus_achse(ueber, achse);
    EXPECT_DOUBLE_EQ(dreieck_abstand(lage, k, dreieck, out, &dreieck.ecken_hinweis, &dreieck.kanten_hinweis), 3);
    EXPECT_EQ(dreieck.ecken_hinweis, 2);
    EXPECT_EQ(dreieck.kanten_hinweis, 1);
    EXPECT_DOUBLE_EQ(out[2], -1);

    // Beyond corner B: the corner answers and becomes the hint.
    const double hinter_b[3] = {13, -4, 0};
    lage.aus_achse(hinter_b, achse);
    EXPECT_DOUBLE_EQ(dreieck_abstand(lage, k, dreieck, out, &dreieck.ecken_hinweis, &dreieck.kanten_hinweis), 4);
    EXPECT_EQ(dreieck.ecken_hinweis, 1);

    // Beside edge 1 (B to C): the edge answers, contact towards it.
    const double neben[3] = {6, 6, 0};
    lage.aus_achse(neben, achse);
    EXPECT_NEAR(dreieck_abstand_kontakt(lage, k, dreieck, out, &dreieck.ecken_hinweis, &dreieck.kanten_hinweis),
                std::sqrt(2.0) - 1, 1e-14);
    EXPECT_EQ(dreieck.kanten_hinweis, 1);
    EXPECT_NEAR(out[0], 6 - std::sqrt(0.5), 1e-14);
    EXPECT_NEAR(out[1], 6 - std::sqrt(0.5), 1e-14);
}

// A sphere against random points, edges and triangles in random poses: the
// kernel's distance is the centre's distance to the simplex minus the
// radius, and an outside contact point lies on the sphere.
TEST(ContactSphere, MatchesBruteForceNearestDistance)
{
    std::mt19937_64 zufall(3);
    std::uniform_real_distribution<double> gleich(-1, 1);
    const auto vektor = [&](double s, double* v) {
        for (int i = 0; i < 3; ++i)
            v[i] = s * gleich(zufall);
    };
    double schlechtester = 0;
    for (int n = 0; n < 10000; ++n) {
        Kugel k(0.2 + 1.8 * std::fabs(gleich(zufall)), 2 * gleich(zufall));
        double ecken[3][3], achse[3], ursprung[3];
        for (auto& e : ecken)
            vektor(3, e);
        double e0[3], e1[3], flaeche[3];
        linkomb3(1, ecken[1], -1, ecken[0], e0);
        linkomb3(1, ecken[2], -1, ecken[0], e1);
        kreuz3(e0, e1, flaeche);
        if (betrag3(flaeche) < 1e-3 || betrag3(e0) < 1e-3)
            continue;
        Punkt punkt(ecken[0]);
        Kante kante(ecken[0], ecken[1]);
        DreieckDaten dreieck(ecken[0], ecken[1], ecken[2]);
        // A few poses per simplex, so that the hints start warm.
        for (int pose = 0; pose < 3; ++pose) {
            do
                vektor(1, achse);
            while (betrag3(achse) < 0.1);
            normiere3(achse);
            vektor(2, ursprung);
            Lage lage;
            lage.aus_achse(ursprung, achse);
            const double mitte_werkzeug[3] = {0, 0, k.z_mitte()};
            double mitte[3];
            lage.nach_welt(mitte_werkzeug, mitte);

            const double r = k.kugelradius();
            const double erwartet[3] = {punkt.abstand_punkt(mitte) - r,
                                        abstand_zur_strecke(mitte, ecken[0], ecken[1]) - r,
                                        abstand_zum_dreieck(mitte, ecken[0], ecken[1], ecken[2]) - r};
            double kontakt[3][3];
            const double erhalten[3] = {
                punkt.abstand_kontakt(lage, k, kontakt[0]),
                kante.abstand_kontakt(lage, k, kontakt[1]),
                dreieck_abstand_kontakt(lage, k, dreieck, kontakt[2], &dreieck.ecken_hinweis,
                                        &dreieck.kanten_hinweis)};
            for (int art = 0; art < 3; ++art) {
                SCOPED_TRACE(art);
                schlechtester = std::max(schlechtester, std::fabs(erhalten[art] - erwartet[art]));
                ASSERT_NEAR(erhalten[art], erwartet[art], 1e-9) << n;
                if (erhalten[art] > 1e-9) {
                    double w[3];
                    linkomb3(1, kontakt[art], -1, mitte, w);
                    ASSERT_NEAR(betrag3(w), r, 1e-9) << n;
                }
            }
            // The plain form gives the same distance.
            double richtung[3];
            ASSERT_NEAR(dreieck_abstand(lage, k, dreieck, richtung, &dreieck.ecken_hinweis, &dreieck.kanten_hinweis),
                        erwartet[2], 1e-9);
        }
    }
    RecordProperty("largest_error", ::testing::PrintToString(schlechtester));
}

// Random edges swept past a sphere: the interval's ends are where the
// moving edge touches the sphere, and a miss means it never comes within r.
TEST(ContactEdge, SweepMatchesTheTouchingParameters)
{
    std::mt19937_64 zufall(17);
    std::uniform_real_distribution<double> gleich(-1, 1);
    Kugel k(1, -1); // centre at the tool origin
    const Lage lage = identitaet();
    const double mitte[3] = {0, 0, 0};
    int getroffen = 0;
    for (int n = 0; n < 10000; ++n) {
        double A[3], B[3], v[3];
        for (int i = 0; i < 3; ++i) {
            A[i] = 3 * gleich(zufall);
            B[i] = 3 * gleich(zufall);
            v[i] = gleich(zufall);
        }
        if (betrag3(v) < 0.1)
            continue;
        // The edge at parameter t, moved by -t*v, as seen from the centre.
        const auto lueck = [&](double t) {
            double a[3], b[3];
            linkomb3(1, A, -t, v, a);
            linkomb3(1, B, -t, v, b);
            return abstand_zur_strecke(mitte, a, b) - 1;
        };
        Kante kante(A, B);
        double t[2] = {0, 0};
        const int ergebnis = kante.schnitt_strahl(lage, k, v, t);
        if (ergebnis == 2) {
            ++getroffen;
            ASSERT_LE(t[0], t[1] + 1e-12) << n;
            ASSERT_NEAR(lueck(t[0]), 0, 1e-9) << n;
            ASSERT_NEAR(lueck(t[1]), 0, 1e-9) << n;
            ASSERT_LE(lueck((t[0] + t[1]) / 2), 1e-9) << n;
        } else {
            ASSERT_EQ(ergebnis, 0);
            // The gap is convex in t: its minimum by golden-section search.
            double lo = -100, hi = 100;
            for (int i = 0; i < 200; ++i) {
                const double m1 = lo + (hi - lo) * 0.382, m2 = lo + (hi - lo) * 0.618;
                if (lueck(m1) < lueck(m2))
                    hi = m2;
                else
                    lo = m1;
            }
            ASSERT_GT(lueck((lo + hi) / 2), -1e-9) << n;
        }
    }
    EXPECT_GT(getroffen, 1000);
}
