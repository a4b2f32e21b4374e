#include "cam/prof/Fehler.h"
#include "cam/prof/Kante.h"
#include "cam/prof/Kreisscheibe.h"
#include "cam/prof/Kugel.h"
#include "cam/prof/Punkt.h"
#include "cam/prof/VectorOps.h"
#include "cam/prof/Werkzeugscheibe.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace prof;

namespace {

using V3 = std::array<double, 3>;

void ExpectVector(const double* actual, V3 expected)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << i;
}

} // namespace

TEST(ContactDisc, PointLineAndPlaneDistances)
{
    Kreisscheibe disc(3, 4);
    EXPECT_EQ(disc.umkreis(), 5);
    double n[3], d, contact[3];

    // Above the centre: straight down to the centre.
    const double above[3] = {0, 0, 6};
    EXPECT_TRUE(disc.abstand_punkt_kontakt(above, nullptr, nullptr, nullptr, nullptr, n, d));
    EXPECT_EQ(d, 2);
    ExpectVector(n, {0, 0, 1});
    disc.kontaktpunkt(contact);
    ExpectVector(contact, {0, 0, 4});
    // In the disc's plane beyond the rim: radially to the rim.
    const double beside[3] = {4, 0, 4};
    disc.abstand_punkt_kontakt(beside, nullptr, nullptr, nullptr, nullptr, n, d);
    EXPECT_EQ(d, 1);
    ExpectVector(n, {1, 0, 0});
    disc.kontaktpunkt(contact);
    ExpectVector(contact, {3, 0, 4});
    // On the disc: 0 and accepted whatever the edges say.
    const double on[3] = {1, 1, 4}, e1[3] = {1, 0, 0}, e2[3] = {0, 1, 0};
    int s1 = 7, s2 = 7;
    EXPECT_TRUE(disc.abstand_punkt(on, e1, &s1, e2, &s2, n, d));
    EXPECT_EQ(d, 0);

    struct LineRow
    {
        const char* name;
        V3 A, e;
        double distance;
        V3 direction;
    };
    const std::vector<LineRow> lines = {
        {"vertical through", {1, 0, 0}, {0, 0, 1}, 0, {0, 0, 0}},
        {"vertical beside", {5, 0, 0}, {0, 0, 1}, 2, {1, 0, 0}},
        {"horizontal over the axis", {-1, 0, 6}, {2, 0, 0}, 2, {0, 0, 1}},
        {"tilted through the disc", {0, 0, 0}, {1, 0, 8}, 0, {0, 0, 0}},
    };
    for (const LineRow& row : lines) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(disc.abstand_gerade_kontakt(row.A.data(), row.e.data(), nullptr, nullptr, n, d));
        EXPECT_NEAR(d, row.distance, 1e-12);
        ExpectVector(n, row.direction);
    }
    // Nearly horizontal and missing the disc: measured from the point
    // nearest the axis kept on the segment, here its start (4, 1, 4), at
    // sqrt(17) - 3 from the rim (unclamped it would lie over the disc).
    const double A[3] = {4, 1, 4}, e[3] = {1, 0, 5e-7};
    disc.abstand_gerade_kontakt(A, e, nullptr, nullptr, n, d);
    EXPECT_NEAR(d, std::sqrt(17.0) - 3, 1e-9);
    disc.abstand_gerade(A, e, nullptr, nullptr, n, d);
    EXPECT_NEAR(d, std::sqrt(17.0) - 3, 1e-9);

    // Planes: horizontal through the disc gives 0 and no direction; a
    // tilted one whose trace crosses the disc gives 0; one beyond the rim
    // its distance from the rim.
    const double Q[3] = {0, 0, 4}, up[3] = {0, 0, 1};
    EXPECT_EQ(disc.abstand_ebene(Q, up, n), 0);
    ExpectVector(n, {0, 0, 0});
    const double s = std::sqrt(0.5);
    const double tilted[3] = {s, 0, s}, Q2[3] = {2, 0, 4};
    EXPECT_EQ(disc.abstand_ebene(Q2, tilted, n), 0);
    const double wall[3] = {1, 0, 0}, Q3[3] = {5, 0, 0};
    EXPECT_NEAR(disc.abstand_ebene_kontakt(Q3, wall, n), 2, 1e-12);
    ExpectVector(n, {1, 0, 0});
    disc.kontaktpunkt(contact);
    ExpectVector(contact, {3, 0, 4});

    EXPECT_THROW(disc.radius(4), WerkzeugFehler);
}

TEST(ContactDisc, SweepsSectionsAndSupport)
{
    const Kreisscheibe disc(3, 4);
    double t[2];
    // A vertical motion through the disc crosses it once.
    const double p[3] = {1, 1, 6}, down[3] = {0, 0, 1};
    ASSERT_EQ(disc.schnitt_gerade(Punkt(p), down, t), 2);
    EXPECT_EQ(t[0], 2);
    EXPECT_EQ(t[1], 2);
    // Parallel to the disc in its plane: the chord; off the plane: nothing.
    const double inPlane[3] = {-5, 0, 4}, along[3] = {-1, 0, 0};
    ASSERT_EQ(disc.schnitt_gerade(Punkt(inPlane), along, t), 2);
    EXPECT_NEAR(t[0], 2, 1e-12);
    EXPECT_NEAR(t[1], 8, 1e-12);
    const double offPlane[3] = {-5, 0, 5};
    EXPECT_EQ(disc.schnitt_gerade(Punkt(offPlane), along, t), 0);
    // No motion with the point on the rim: every parameter would touch.
    const double rim[3] = {3, 0, 4}, still[3] = {0, 0, 0};
    EXPECT_THROW(disc.schnitt_gerade(Punkt(rim), still, t), WerkzeugFehler);
    // No motion anywhere else: the point is either always on the disc or never, and no single
    // crossing exists, so the answer is no interval rather than a failure.
    for (const auto& still_point : {std::array<double, 3>{1, 0, 4}, std::array<double, 3>{5, 0, 4},
                                    std::array<double, 3>{3, 0, 6}}) {
        EXPECT_EQ(disc.schnitt_gerade(Punkt(still_point.data()), still, t), 0);
    }

    // A vertical plane through the axis cuts the disc through its centre.
    const double vertical[3] = {1, 0, 0};
    double S[3];
    ASSERT_TRUE(disc.schnitt_ebene(vertical, 0, S));
    ExpectVector(S, {0, 0, 4});
    EXPECT_FALSE(disc.schnitt_ebene(vertical, -3.5, S));

    Extrempunkt a, b;
    const double z[3] = {0, 0, 1};
    disc.extrempunkte(z, 0, a, b);
    EXPECT_EQ(a.art, 2);
    EXPECT_EQ(b.art, 2);
    EXPECT_EQ(a.kreisradius, 3);
    ExpectVector(a.punkt, {0, 0, 4});
    const double x[3] = {1, 0, 0};
    disc.extrempunkte(x, 0, a, b);
    EXPECT_EQ(a.art, 0);
    ExpectVector(a.punkt, {3, 0, 4});
    ExpectVector(b.punkt, {-3, 0, 4});
}

TEST(ContactDisc, EdgeAlongTheChordHasPlayOfHalfTheChord)
{
    // The edge runs along x at height 1 and moves straight down onto the
    // unit disc at height 0; the chord in the plane y = 0 is [-1, 1].
    const Kreisscheibe disc(1, 0);
    const double v[3] = {0, 0, 1}, U[3] = {0, 1, 0}, O[3] = {0, 0, 1};
    struct Row
    {
        double start; // edge from (start, 0, 1) to (start + 10, 0, 1)
        bool touches;
    };
    for (const Row& row : {Row{0.5, true}, Row{-0.5, true}, Row{1.5, false}}) {
        SCOPED_TRACE(row.start);
        const double A[3] = {row.start, 0, 1}, B[3] = {row.start + 10, 0, 1};
        const Kante edge(A, B);
        double ein = 0, aus = 0, kein = 0, kaus = 0;
        auto sweep = [&] {
            disc.schnitt_kante(edge, v, U, 0, O, -1, ein, 0, kein, aus, 0, kaus, 0, nullptr, 0, nullptr, nullptr);
        };
        if (row.touches) {
            sweep();
            EXPECT_EQ(ein, 1);
            EXPECT_EQ(aus, 1);
        } else {
            // The chord ends 0.5 short of the edge: a play of one edge
            // length would have let it pass.
            EXPECT_THROW(sweep(), WerkzeugFehler);
        }
    }
}

TEST(ContactSlice, DiscsWhereTheToolHasARadius)
{
    Kugel sphere(1, 0);
    const Werkzeugscheibe middle(&sphere, 0.5, 1.5);
    ASSERT_TRUE(middle.scheibe_unten());
    ASSERT_TRUE(middle.scheibe_oben());
    EXPECT_NEAR(middle.scheibe_unten()->scheibenradius(), std::sqrt(0.75), 1e-15);
    EXPECT_EQ(middle.scheibe_unten()->hoehe(), 0.5);
    EXPECT_NEAR(middle.scheibe_oben()->scheibenradius(), std::sqrt(0.75), 1e-15);
    EXPECT_EQ(middle.scheibe_oben()->hoehe(), 1.5);

    const Werkzeugscheibe whole(&sphere, 0, 2);
    EXPECT_FALSE(whole.scheibe_unten());
    EXPECT_FALSE(whole.scheibe_oben());
    const Werkzeugscheibe lowerHalf(&sphere, -1, 1);
    EXPECT_FALSE(lowerHalf.scheibe_unten());
    ASSERT_TRUE(lowerHalf.scheibe_oben());
    EXPECT_EQ(lowerHalf.scheibe_oben()->scheibenradius(), 1);
    EXPECT_EQ(lowerHalf.radius_oben(), 1);

    EXPECT_THROW(Werkzeugscheibe(&sphere, 1, 1), WerkzeugFehler);
    Kreisscheibe disc(1, 0);
    EXPECT_THROW(Werkzeugscheibe(&disc, 0, 1), WerkzeugFehler);
}
