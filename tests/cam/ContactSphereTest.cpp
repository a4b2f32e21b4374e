#include "cam/prof/Fehler.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Kugel.h"
#include "cam/prof/Punkt.h"

#include "ContactTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

using namespace prof;

TEST(ContactSphere, DimensionsAndBoundingRadius)
{
    const Kugel k(1, 0);
    EXPECT_EQ(k.z_mitte(), 1);
    EXPECT_EQ(k.z_oben(), 2);
    EXPECT_EQ(k.umkreis(), 2);
    EXPECT_EQ(Kugel(1, -1).umkreis(), 1);
    EXPECT_EQ(Kugel(1, -3).umkreis(), 3);
    EXPECT_THROW(Kugel(0.5e-9, 0), WerkzeugFehler);
    EXPECT_EQ(k.radius(0), 0);
    EXPECT_EQ(k.radius(2), 0);
    EXPECT_EQ(k.radius(1), 1);
    EXPECT_EQ(k.radius(2.5), 0);
}

TEST(ContactSphere, PointDistanceDirectionAndContact)
{
    Kugel k(1, 0);
    double normale[3] = {5, 5, 5}, abstand = 5;
    int s1 = 7, s2 = 7;
    const double n1[3] = {1, 0, 0}, n2[3] = {0, 1, 0};

    // At the centre: -r, the signs left as they were.
    const double mitte[3] = {0, 0, 1};
    EXPECT_TRUE(k.abstand_punkt(mitte, n1, &s1, n2, &s2, normale, abstand));
    EXPECT_EQ(abstand, -1);
    EXPECT_EQ(s1, 7);
    EXPECT_EQ(s2, 7);

    // Three above the centre: 2 away, straight up, touching the top.
    const double oben[3] = {0, 0, 4};
    EXPECT_TRUE(k.abstand_punkt_kontakt(oben, n1, &s1, n2, &s2, normale, abstand));
    EXPECT_DOUBLE_EQ(abstand, 2);
    expect_vector(normale, 0, 0, 1);
    EXPECT_EQ(s1, 0);
    EXPECT_EQ(s2, 0); // both edges across the direction: still the nearest point
    double kontakt[3];
    k.kontaktpunkt(kontakt);
    expect_vector(kontakt, 0, 0, 2);

    // A first edge running on along the direction: the edge gets nearer.
    const double hinauf[3] = {0, 0, 1};
    EXPECT_FALSE(k.abstand_punkt(oben, hinauf, &s1, nullptr, nullptr, normale, abstand));
    EXPECT_EQ(s1, 1);
    // Signs within 1e-8 count as across.
    const double fast_quer[3] = {1, 0, 0.5e-8};
    EXPECT_TRUE(k.abstand_punkt(oben, fast_quer, &s1, nullptr, nullptr, normale, abstand));
    EXPECT_EQ(s1, 0);

    // Inside: the contact point is the point itself.
    const double innen[3] = {0.2, 0, 1.3};
    k.abstand_punkt_kontakt(innen, nullptr, nullptr, nullptr, nullptr, normale, abstand);
    EXPECT_NEAR(abstand, std::sqrt(0.13) - 1, 1e-15);
    k.kontaktpunkt(kontakt);
    expect_vector(kontakt, 0.2, 0, 1.3, 0);
}

TEST(ContactSphere, LineAndPlaneDistances)
{
    Kugel k(1, -1); // centre at the origin
    double normale[3], abstand, kontakt[3];
    const double P[3] = {-5, 3, 0}, D[3] = {2, 0, 0};
    // The foot point may lie beyond the given segment: the line is unbounded.
    EXPECT_TRUE(k.abstand_gerade_kontakt(P, D, nullptr, nullptr, normale, abstand));
    EXPECT_DOUBLE_EQ(abstand, 2);
    expect_vector(normale, 0, 1, 0);
    k.kontaktpunkt(kontakt);
    expect_vector(kontakt, 0, 1, 0);
    // The side normal decides whether the edge itself is nearest.
    const double nach_aussen[3] = {0, 1, 0}, nach_innen[3] = {0, -1, 0};
    EXPECT_TRUE(k.abstand_gerade(P, D, nach_aussen, nullptr, normale, abstand));
    EXPECT_FALSE(k.abstand_gerade(P, D, nach_innen, nullptr, normale, abstand));
    // A line through the sphere: the contact point is the line's foot point.
    const double Q[3] = {-5, 0.5, 0};
    k.abstand_gerade_kontakt(Q, D, nullptr, nullptr, normale, abstand);
    EXPECT_DOUBLE_EQ(abstand, -0.5);
    k.kontaktpunkt(kontakt);
    expect_vector(kontakt, 0, 0.5, 0);

    // Centre on the plane: -r, direction -N, contact at the centre.
    const double ebene[3] = {3, 4, 0}, N[3] = {0, 0, 1};
    EXPECT_EQ(k.abstand_ebene_kontakt(ebene, N, normale), -1);
    expect_vector(normale, 0, 0, -1);
    k.kontaktpunkt(kontakt);
    expect_vector(kontakt, 0, 0, 0);
    // A plane below: the direction points down to it, contact at the bottom.
    const double unten[3] = {0, 0, -3};
    EXPECT_EQ(k.abstand_ebene_kontakt(unten, N, normale), 2);
    expect_vector(normale, 0, 0, -1);
    k.kontaktpunkt(kontakt);
    expect_vector(kontakt, 0, 0, -1);
}

TEST(ContactSphere, PathsPlanesAndSides)
{
    const Kugel k(1, 0);
    double t[2] = {9, 9};
    const double hoch[3] = {0, 0, 1};
    const double daneben[3] = {3, 0, 5};
    EXPECT_EQ(k.schnitt_gerade(Punkt(daneben), hoch, t), 0);
    EXPECT_EQ(t[0], 9);
    const double streifend[3] = {1, 0, 5};
    ASSERT_EQ(k.schnitt_gerade(Punkt(streifend), hoch, t), 2);
    EXPECT_EQ(t[0], 4);
    EXPECT_EQ(t[1], 4);
    const double mittig[3] = {0, 0, 5};
    ASSERT_EQ(k.schnitt_gerade(Punkt(mittig), hoch, t), 2);
    EXPECT_EQ(t[0], 3);
    EXPECT_EQ(t[1], 5);
    const double still[3] = {0, 0, 0}, auf_der_kugel[3] = {0, 0, 2};
    EXPECT_THROW(k.schnitt_gerade(Punkt(auf_der_kugel), still, t), WerkzeugFehler);
    // Without a motion a point off the sphere has no crossing parameter.
    const double innen[3] = {0, 0, 1.5}, aussen[3] = {0, 0, 3};
    EXPECT_EQ(k.schnitt_gerade(Punkt(innen), still, t), 0);
    EXPECT_EQ(k.schnitt_gerade(Punkt(aussen), still, t), 0);

    // A plane r + 0.5e-9 above the centre still cuts, at the centre's foot.
    double S[3];
    EXPECT_TRUE(k.schnitt_ebene(hoch, -(2 + 0.5e-9), S));
    expect_vector(S, 0, 0, 2 + 0.5e-9);
    EXPECT_FALSE(k.schnitt_ebene(hoch, -(2 + 2e-9), S));

    Extrempunkt plus{}, minus{};
    const double schraeg[3] = {0.6, 0, 0.8};
    k.extrempunkte(schraeg, 0, plus, minus);
    EXPECT_EQ(plus.art, 0);
    expect_vector(plus.punkt, 0.6, 0, 1.8);
    expect_vector(minus.punkt, -0.6, 0, 0.2);

    const double X[3] = {1, 0, 1};
    const double knapp[3] = {0.5e-8, 1, 0}, deutlich[3] = {2e-8, 1, 0};
    EXPECT_EQ(k.seite(X, knapp, hoch, 1), 0);
    EXPECT_EQ(k.seite(X, deutlich, hoch, 1), 1);
}

TEST(ContactSphere, EdgeCrossingChecksTheTouchingPoints)
{
    // Unit sphere at the origin moving along +x; an edge along y at x = 5
    // in the plane z = 0. The section circle touches its line at y = 0
    // after a translation of 4 (entry) and 6 (exit).
    const Kugel k(1, -1);
    const double d[3] = {1, 0, 0}, n[3] = {0, 0, 1}, q[3] = {1, 0, 0};
    const auto kreuze = [&](double y0, int fest_ein, double& t_ein, double& mu_ein, double& t_aus, double& mu_aus) {
        const double A[3] = {5, y0, 0}, B[3] = {5, y0 + 0.5, 0};
        const Kante kante(A, B);
        k.schnitt_kante(kante, d, n, 0, q, -5, t_ein, fest_ein, mu_ein, t_aus, 0, mu_aus, 0, nullptr, 0, nullptr,
                        nullptr);
    };
    double t_ein = -1, mu_ein = -1, t_aus = -1, mu_aus = -1;
    kreuze(-0.25, 0, t_ein, mu_ein, t_aus, mu_aus);
    EXPECT_DOUBLE_EQ(t_ein, 4);
    EXPECT_DOUBLE_EQ(t_aus, 6);
    EXPECT_DOUBLE_EQ(mu_ein, 0.5);
    EXPECT_DOUBLE_EQ(mu_aus, 0.5);

    // An exit just inside the band is taken; beyond it, reported and refused.
    t_aus = -1;
    kreuze(-0.5 * 1.0000000005, 1, t_ein, mu_ein, t_aus, mu_aus);
    EXPECT_DOUBLE_EQ(t_aus, 6);
    t_aus = -1;
    testing::internal::CaptureStderr();
    EXPECT_THROW(kreuze(-0.5 * 1.000000002, 1, t_ein, mu_ein, t_aus, mu_aus), WerkzeugFehler);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "lambda_aus passt nicht: 1.0000000020\n");
    EXPECT_NEAR(mu_aus, 1.000000002, 1e-15);
    EXPECT_EQ(t_aus, -1);

    // The edge beside the path: the entry is refused before the exit is looked at.
    t_ein = t_aus = mu_aus = -1;
    testing::internal::CaptureStderr();
    EXPECT_THROW(kreuze(3, 0, t_ein, mu_ein, t_aus, mu_aus), WerkzeugFehler);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "lambda_ein passt nicht: -6.0000000000\n");
    EXPECT_EQ(t_ein, -1);
    EXPECT_EQ(mu_aus, -1);

    // Both already known: nothing is written and nothing can fail.
    const double A[3] = {5, 3, 0}, B[3] = {5, 3.5, 0};
    const Kante kante(A, B);
    t_ein = mu_ein = t_aus = mu_aus = -1;
    k.schnitt_kante(kante, d, n, 0, q, -5, t_ein, 1, mu_ein, t_aus, 1, mu_aus, 0, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(t_ein, -1);
    EXPECT_EQ(mu_ein, -1);
    EXPECT_EQ(t_aus, -1);
    EXPECT_EQ(mu_aus, -1);
}

TEST(ContactSphere, DiagnosticsKeepTheDecimalPointInAnyLocale)
{
    const char* vorher = std::setlocale(LC_NUMERIC, nullptr);
    const std::string alt = vorher ? vorher : "C";
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the comma locale de_DE.UTF-8 is missing (scripts/install-deps.sh generates it)";
    const Kugel k(1, -1);
    const double d[3] = {1, 0, 0}, n[3] = {0, 0, 1}, q[3] = {1, 0, 0};
    const double A[3] = {5, 3, 0}, B[3] = {5, 3.5, 0};
    const Kante kante(A, B);
    double t_ein, mu_ein, t_aus, mu_aus;
    testing::internal::CaptureStderr();
    EXPECT_THROW(k.schnitt_kante(kante, d, n, 0, q, -5, t_ein, 0, mu_ein, t_aus, 0, mu_aus, 0, nullptr, 0, nullptr,
                                 nullptr),
                 WerkzeugFehler);
    const std::string meldung = testing::internal::GetCapturedStderr();
    std::setlocale(LC_NUMERIC, alt.c_str());
    EXPECT_EQ(meldung, "lambda_ein passt nicht: -6.0000000000\n");
}
