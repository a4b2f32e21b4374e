#include "cam/prof/Fehler.h"
#include "cam/prof/Werkzeug.h"
#include "cam/prof/Werkzeug_irreg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

using namespace prof;

TEST(ContactMeridian, FootPointOfAPointAtItsOwnFootHeight)
{
    // Seen from the line's nearest height b, the foot of (b, pr) is b itself.
    const double para[3] = {0.7, 2.0, 0.5};
    const double punkt[2] = {2.0, 3.0};
    double z = -1;
    EXPECT_DOUBLE_EQ(Werkzeug::profil_lotfusspunkt(punkt, para, z), 2.5);
    EXPECT_EQ(z, 2.0);
}

TEST(ContactMeridian, FootPointIsTheNearestCurvePoint)
{
    const double para[3] = {2.0, 1.0, 0.3};
    for (const auto& punkt : {std::array<double, 2>{3.0, 1.0}, {-2.0, 4.0}, {1.5, 0.1}, {0.0, 6.0}}) {
        double z;
        const double d = Werkzeug::profil_lotfusspunkt(punkt.data(), para, z);
        EXPECT_NEAR(Werkzeug::profil_lotfunktion(punkt.data(), para, z), 0, 1e-9);
        // No sampled curve point is nearer.
        for (double s = -10; s <= 10; s += 1e-3) {
            const double dz = s - punkt[0], dr = Werkzeug::profil_radius(para, s) - punkt[1];
            ASSERT_GE(std::sqrt(dz * dz + dr * dr), d - 1e-12) << punkt[0] << ", " << punkt[1] << " at " << s;
        }
    }
}

TEST(ContactMeridian, FootPointNearASharpVertexIsTheNearestOnItsSide)
{
    // Points above a sharply curved vertex (a line passing close to the
    // axis); for the first two the foot function falls and rises again
    // between the point and the bracket's far end, yet on the point's side
    // of b the curve has one foot.
    const double para[3] = {1.0, 0.0, 0.1};
    for (const auto& punkt : {std::array<double, 2>{0.05, 2.0}, {-0.02, 3.0}, {0.3, 1.5}, {-1.0, 4.0}}) {
        SCOPED_TRACE(::testing::Message() << punkt[0] << ", " << punkt[1]);
        double z;
        const double d = Werkzeug::profil_lotfusspunkt(punkt.data(), para, z);
        EXPECT_NEAR(Werkzeug::profil_lotfunktion(punkt.data(), para, z), 0, 1e-9);
        EXPECT_GT(z * punkt[0], 0);
        for (double s = 1e-4; s <= 10; s += 1e-4) {
            const double h = punkt[0] > 0 ? s : -s;
            const double dz = h - punkt[0], dr = Werkzeug::profil_radius(para, h) - punkt[1];
            ASSERT_GE(std::sqrt(dz * dz + dr * dr), d - 1e-12) << " at " << h;
        }
    }
}

TEST(ContactMeridian, FootSearchGivesTheCurveRadiusAtItsFoot)
{
    // The line queries classify the foot by the radius the search returns:
    // it must be the curve's own there, whichever search found the foot (a
    // start on the asymptote, a steep or a nearly flat curve, a point
    // beyond the axis).
    struct Fall
    {
        double para[3], punkt[2];
    };
    const Fall faelle[] = {
        {{2.0, 1.0, 0.3}, {3.0, 1.0}},  {{2.0, 1.0, 0.3}, {-2.0, 4.0}}, {{1e-6, 0.5, 2.0}, {3.0, 2.5}},
        {{1e8, -1.0, 1.5}, {0.5, 1.0}}, {{0.8, 0.0, 1.2}, {2.0, -0.5}}, {{5.0, 2.0, 0.0}, {-1.0, 3.0}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(::testing::Message() << f.para[0] << " " << f.para[1] << " " << f.para[2] << " / " << f.punkt[0]
                                          << " " << f.punkt[1]);
        double z, rho, z_abstand;
        Werkzeug::profil_lotfuss(f.punkt, Werkzeug::profilkurve(f.para), z, rho);
        EXPECT_NEAR(rho, Werkzeug::profil_radius(f.para, z), 1e-12 * std::max(1.0, rho));
        EXPECT_NEAR(Werkzeug::profil_lotfunktion(f.punkt, f.para, z), 0, 1e-9);
        const double d = Werkzeug::profil_lotfusspunkt(f.punkt, f.para, z_abstand);
        EXPECT_EQ(z_abstand, z);
        EXPECT_NEAR(d, std::hypot(z - f.punkt[0], rho - f.punkt[1]), 1e-12);
    }
}

TEST(ContactMeridian, FootPointSearchGivesUpWhereDoublesAreTooCoarse)
{
    // Near 1e12 the spacing of doubles exceeds the search's stopping width,
    // so it can never stop by converging: it must stop by its step bound.
    const double para[3] = {2.0, 1e12, 0.3};
    const double punkt[2] = {1e12 + 3.3, 7.1};
    double z;
    testing::internal::CaptureStderr();
    EXPECT_THROW(Werkzeug::profil_lotfusspunkt(punkt, para, z), WerkzeugFehler);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("profil_lotfusspunkt"), std::string::npos);
}

TEST(ContactMeridian, AxisDistanceAndLineIntersections)
{
    const double kegel[3] = {1.0, 0.0, 0.0}; // rho(z) = |z|
    double z;
    // From (2, 0) the nearest point of r = |z| is (1, 1).
    EXPECT_NEAR(Werkzeug::profil_abstand(kegel, 2.0, z), std::sqrt(2.0), 1e-15);
    EXPECT_EQ(z, 1.0);

    double h[2] = {99, 99};
    ASSERT_EQ(Werkzeug::profil_gerade_schnitt(kegel, 0.0, 1.0, h), 2);
    EXPECT_DOUBLE_EQ(h[0], -1);
    EXPECT_DOUBLE_EQ(h[1], 1);
    // r = 2z - 1 meets |z| at 1/3 (where r < 0: dropped) and at 1.
    h[0] = h[1] = 99;
    ASSERT_EQ(Werkzeug::profil_gerade_schnitt(kegel, 2.0, -1.0, h), 1);
    EXPECT_DOUBLE_EQ(h[0], 1);
    EXPECT_EQ(h[1], 99);
    // r = z + 0 against r = |z|: no equation left.
    EXPECT_THROW(Werkzeug::profil_gerade_schnitt(kegel, 1.0, 0.0, h), WerkzeugFehler);
    // h = B/(2A) and D = h^2 - C/A, to the last bit.
    const double gerade[3] = {3, 0, 0};
    ASSERT_EQ(Werkzeug::profil_gerade_schnitt(gerade, 0.0, 5.0, h), 2);
    EXPECT_EQ(h[0], -2.886751345948129);
    EXPECT_EQ(h[1], 2.886751345948129);
    // A nearly linear equation (|A| <= 1e-9) gives its single root.
    const double fast[3] = {1.0 + 0.5e-9, 0.0, 1.0};
    ASSERT_EQ(Werkzeug::profil_gerade_schnitt(fast, 1.0, 2.0, h), 1);
    EXPECT_NEAR(h[0], -0.75, 1e-6);
}

namespace {

using Keiltest = bool (*)(double, const double*, const double*, int*, const double*, int*);

struct KeilFall
{
    const char* name;
    Keiltest test;
    double m;
    bool mit1, mit2;
    double E1[3], E2[3];
    bool ergebnis;
    int S1, S2; // expected signs; 7 where not written
};

} // namespace

TEST(ContactWedge, Rows)
{
    const KeilFall faelle[] = {
        {"upper rim, flat E1", Werkzeug_irreg::keiltest_oberer_rand, 1, true, false, {0, 5, 0.5e-9}, {}, true, 0, 7},
        {"upper rim, E1 rising under the slope", Werkzeug_irreg::keiltest_oberer_rand, 1, true, false,
         {0, 0.5, 1}, {}, false, 1, 7},
        {"upper rim, E1 falling", Werkzeug_irreg::keiltest_oberer_rand, 1, true, false, {0, 0.5, -1}, {}, true, -1, 7},
        {"upper rim, E2 falling", Werkzeug_irreg::keiltest_oberer_rand, 1, false, true, {}, {0, 0.5, -1}, false, 7, -1},
        {"upper rim, both, mix below the rim", Werkzeug_irreg::keiltest_oberer_rand, 1, true, true, {0, 2, 1},
         {0, 1, 3}, false, 0, 1},
        {"upper rim, both, mix on the rim", Werkzeug_irreg::keiltest_oberer_rand, 1, true, true, {0, 2, 1},
         {0, 2, 1}, true, 0, 0},
        {"lower rim, E1 rising", Werkzeug_irreg::keiltest_unterer_rand, 1, true, false, {0, 0.5, 1}, {}, true, -1, 7},
        {"lower rim, E1 falling", Werkzeug_irreg::keiltest_unterer_rand, 1, true, false, {0, 0.5, -1}, {}, false, 1, 7},
        {"right flank, steep falling E1", Werkzeug_irreg::keiltest_mantel_rechts, -1, true, false, {0.3, 0.4, -1}, {},
         true, -1, 7},
        {"right flank, E2 rising under the slope", Werkzeug_irreg::keiltest_mantel_rechts, -1, false, true, {}, {0.3, 0.4, 1}, true, 7,
         1},
        {"left flank, steep rising E1", Werkzeug_irreg::keiltest_mantel_links, 1, true, false, {0.3, 0.4, 1}, {}, true,
         -1, 7},
        {"left flank, steep falling E2", Werkzeug_irreg::keiltest_mantel_links, 1, false, true, {}, {0.3, 0.4, -1},
         true, 7, 1},
        {"left flank, neither", Werkzeug_irreg::keiltest_mantel_links, 1, false, false, {}, {}, true, 7, 7},
    };
    for (const KeilFall& f : faelle) {
        SCOPED_TRACE(f.name);
        int s1 = 7, s2 = 7;
        EXPECT_EQ(f.test(f.m, nullptr, f.mit1 ? f.E1 : nullptr, &s1, f.mit2 ? f.E2 : nullptr, &s2), f.ergebnis);
        EXPECT_EQ(s1, f.S1);
        EXPECT_EQ(s2, f.S2);
    }
}

TEST(ContactWedge, SideAndMeridianTests)
{
    const double radial[3] = {1, 0, 0}, aussen[3] = {0, 1, 0}, innen[3] = {0, -1, 0}, achse[3] = {0, 0, 1};
    EXPECT_TRUE(Werkzeug_irreg::quertest(nullptr, aussen, radial));
    EXPECT_FALSE(Werkzeug_irreg::quertest(nullptr, innen, radial));
    EXPECT_FALSE(Werkzeug_irreg::quertest2(nullptr, innen, radial));
    EXPECT_TRUE(Werkzeug_irreg::quertest(nullptr, innen, achse)); // horizontal plane: no direction to judge

    // k = w x (0, 1, 0) = (0, 0, 1), turned against u to point down.
    const double u[3] = {0, 0, -1}, w[3] = {1, 0, 0}, entlang_y[3] = {0, 1, 0};
    EXPECT_FALSE(Werkzeug_irreg::meridiantest_positiv(0.5, nullptr, entlang_y, u, w));
    EXPECT_TRUE(Werkzeug_irreg::meridiantest_positiv(-0.5, nullptr, entlang_y, u, w));
    EXPECT_FALSE(Werkzeug_irreg::meridiantest_negativ(-0.5, nullptr, entlang_y, u, w));
    EXPECT_TRUE(Werkzeug_irreg::meridiantest_negativ(0.5, nullptr, entlang_y, u, w));
    // Along x the vectors are first turned into the meridian: w = (0, 1, 0)
    // becomes (-1, 0, 0), which gives the same k as above.
    const double entlang_x[3] = {1, 0, 0};
    EXPECT_FALSE(Werkzeug_irreg::meridiantest_positiv(0.5, nullptr, entlang_x, u, entlang_y));
    EXPECT_TRUE(Werkzeug_irreg::meridiantest_positiv(0.5, nullptr, entlang_y, u, entlang_y));
}
