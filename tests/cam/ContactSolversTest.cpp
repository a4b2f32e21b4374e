#include "cam/prof/Fehler.h"
#include "cam/prof/PolySolvers.h"

#include "PolynomialReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace prof;

namespace {

struct Fall
{
    std::vector<double> koeffizienten; // highest power first
    int anzahl;
    std::vector<double> wurzeln;
};

int loese(const std::vector<double>& k, double* x)
{
    switch (k.size()) {
    case 3: return quadsolve(k[0], k[1], k[2], x);
    case 4: return kubsolve(k[0], k[1], k[2], k[3], x);
    default: return quartsolve(k[0], k[1], k[2], k[3], k[4], x);
    }
}

// Coefficients, highest power first, of the monic polynomial with these roots.
std::vector<double> aus_wurzeln(const std::vector<double>& wurzeln)
{
    std::vector<double> k{1.0};
    for (double w : wurzeln) {
        k.push_back(0.0);
        for (std::size_t i = k.size() - 1; i > 0; --i)
            k[i] -= w * k[i - 1];
    }
    return k;
}

} // namespace

TEST(ContactSolvers, TableOfRoots)
{
    const Fall faelle[] = {
        {{0, 0, 0}, 3, {}}, // every x; nothing written
        {{0, 0, 1}, 0, {}},
        {{0, 2, -4}, 1, {2}},
        {{1, -2, 1}, 1, {1}},
        {{1, 0, 1}, 0, {}},
        {{1, -3, 2}, 2, {1, 2}},
        {{1, -6, 11, -6}, 3, {1, 2, 3}},
        {{1, 0, 0, 0}, 1, {0}},
        {{1, 0, -3, 2}, 2, {-2, 1}}, // the double root 1 once
        {{2, 0, 0, 16}, 1, {-2}},
        {{1, 0, -5, 0, 4}, 4, {-2, -1, 1, 2}},
        {{1, 0, 0, 0, 0}, 1, {0}},
        {{1, -10, 35, -50, 24}, 4, {1, 2, 3, 4}}, // symmetric about 2.5: biquadratic
        {{1, -11, 41, -61, 30}, 4, {1, 2, 3, 5}}, // through the resolvent
        {{1, 0, -5, 1e-13, 4}, 4, {-2, -1, 1, 2}}, // a linear term below 1e-12 counts as none
        {{1, 0, 0, 0, 1}, 0, {}},
        {{1, 0, -2, 0, 1}, 2, {-1, 1}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(::testing::PrintToString(f.koeffizienten));
        double x[4] = {99, 99, 99, 99};
        ASSERT_EQ(loese(f.koeffizienten, x), f.anzahl);
        for (std::size_t i = 0; i < f.wurzeln.size(); ++i)
            EXPECT_NEAR(x[i], f.wurzeln[i], 1e-12) << i;
        for (std::size_t i = f.wurzeln.size(); i < 4; ++i)
            EXPECT_EQ(x[i], 99) << "written beyond the count: " << i;
    }

    // Two nearly equal complex pairs: the resolvent's positive root lies
    // within rounding of a second root next to 0. (The resolvent is solved
    // in the root array, so its entries are not held to the count here.)
    double x[4];
    EXPECT_EQ(quartsolve(1, 3.4324221823672575e-09, 1.5417084090561781, 9.5107405475493756e-09, 0.59421620091215832, x),
              0);
}

TEST(ContactSolvers, ZeroLeadingCoefficientIsReportedAndThrown)
{
    double x[4];
    testing::internal::CaptureStderr();
    EXPECT_THROW(kubsolve(0, 1, 2, 3, x), MathFehler);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "kubsolve: a=0\n");
    testing::internal::CaptureStderr();
    EXPECT_THROW(quartsolve(0, 1, 2, 3, 4, x), MathFehler);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "quartsolve: a=0\n");
}

TEST(ContactSolvers, PolisherStopsAtARootAndFailsOnAFlatDerivative)
{
    const double linear[2] = {-2, 1}; // x - 2
    EXPECT_EQ(poly_nullstelle(1, linear, 2.0, 5), 2.0);
    // p'' = 0: the correction factor stays 1, so one Newton step is exact.
    EXPECT_EQ(poly_nullstelle(1, linear, 7.0, 1), 2.0);
    const double kubisch[4] = {-6, 11, -6, 1}; // roots 1, 2, 3
    EXPECT_NEAR(poly_nullstelle(3, kubisch, 3.2, 10), 3.0, 1e-15);
    const double ohne_wurzel[3] = {1, 0, 1}; // x^2 + 1, p'(0) = 0
    EXPECT_THROW(poly_nullstelle(2, ohne_wurzel, 0.0, 5), MathFehler);

    // Each step's factor is 1/(1 - 2 P2 P/P1^2) and the stop |delta/x|, to the
    // last bit: the iterates after five steps from these starts.
    const double drei[4] = {-3, -1, 3, 1};    // roots -3, -1, 1
    const double zwei[4] = {-5, 9.5, -5.5, 1}; // roots 1, 2, 2.5
    EXPECT_EQ(poly_nullstelle(3, drei, 3.0, 5), 0.9888631786351034);
    EXPECT_EQ(poly_nullstelle(3, zwei, 4.5, 5), 2.000000000000008);
}

// Random real roots in [-10, 10], at least 0.1 apart.
TEST(ContactSolvers, RecoverSeparatedRandomRoots)
{
    std::mt19937_64 zufall(7);
    std::uniform_real_distribution<double> gleich(-10, 10);
    double schlechtester = 0;
    for (int grad : {3, 4}) {
        for (int n = 0; n < 10000; ++n) {
            std::vector<double> wurzeln;
            while (int(wurzeln.size()) < grad) {
                const double w = gleich(zufall);
                if (std::all_of(wurzeln.begin(), wurzeln.end(), [&](double v) { return std::fabs(v - w) >= 0.1; }))
                    wurzeln.push_back(w);
            }
            std::sort(wurzeln.begin(), wurzeln.end());
            double x[4];
            const int anzahl = loese(aus_wurzeln(wurzeln), x);
            ASSERT_EQ(anzahl, grad) << ::testing::PrintToString(wurzeln);
            for (int i = 0; i < grad; ++i) {
                schlechtester = std::max(schlechtester, std::fabs(x[i] - wurzeln[i]));
                ASSERT_NEAR(x[i], wurzeln[i], 1e-9) << ::testing::PrintToString(wurzeln);
            }
        }
    }
    RecordProperty("largest_error", ::testing::PrintToString(schlechtester));
}

// Random coefficients against Eigen's companion-matrix solver, wherever its
// real roots are clearly real and clearly apart.
TEST(ContactSolvers, AgreeWithEigenOnRandomCoefficients)
{
    std::mt19937_64 zufall(11);
    std::uniform_real_distribution<double> gleich(-10, 10);
    int verglichen = 0;
    for (int grad : {3, 4}) {
        for (int n = 0; n < 10000; ++n) {
            std::vector<double> k(grad + 1);
            for (double& c : k)
                c = gleich(zufall);
            // Kept off zero: with |a| below about 1e-3 a root of some 1e4
            // sits beside the others, and the shift by b/4a that the
            // quartic's method rests on costs the small roots about 1e-5.
            if (std::fabs(k[0]) < 0.01)
                k[0] = k[0] < 0 ? -0.01 : 0.01;
            std::vector<double> aufsteigend(grad + 1);
            for (int i = 0; i <= grad; ++i)
                aufsteigend[i] = k[grad - i];
            std::vector<double> reell;
            bool unklar = false;
            for (const auto& w : polyref::wurzeln(aufsteigend)) {
                if (std::fabs(w.imag()) <= 1e-9)
                    reell.push_back(w.real());
                else if (std::fabs(w.imag()) < 1e-3)
                    unklar = true; // a near double root: real or not is a matter of rounding
            }
            std::sort(reell.begin(), reell.end());
            for (std::size_t i = 1; i < reell.size(); ++i)
                unklar = unklar || reell[i] - reell[i - 1] < 0.01;
            if (unklar)
                continue;
            double x[4];
            const int anzahl = loese(k, x);
            ASSERT_EQ(anzahl, int(reell.size())) << ::testing::PrintToString(k);
            for (int i = 0; i < anzahl; ++i)
                ASSERT_NEAR(x[i], reell[i], 1e-6) << ::testing::PrintToString(k);
            ++verglichen;
        }
    }
    EXPECT_GT(verglichen, 19000);
}
