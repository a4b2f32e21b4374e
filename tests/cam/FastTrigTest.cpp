/*
 * Tests the trigonometric functions at two levels of strictness, then the angle helpers. A table
 * of chosen inputs must give exactly the listed bits, which catches even a change that makes a
 * result more accurate. Random inputs must stay within three representable doubles of a long
 * double reference, counted by UlpError. The helpers are checked at the edges of their ranges and
 * with inputs that could trap a simple loop.
 */
#include "misc/FastTrig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

namespace {

constexpr double pi = 3.141592653589793;

// The call is stored as a function so that it runs inside the loop, under the trace that names it.
struct Exact
{
    const char* name;
    std::function<double()> f;
    double expected;
};

// How many doubles lie between the value and the correctly rounded result.
std::int64_t UlpError(double value, long double reference)
{
    // Maps doubles to integers in numeric order, so neighbouring values differ by 1. Negative
    // doubles have bit patterns that grow with their magnitude, so they are mirrored: -0.0 becomes
    // 0 like +0.0, and the next double below becomes -1.
    const auto ordered = [](double d) {
        std::int64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
    };
    const std::int64_t a = ordered(value), b = ordered(static_cast<double>(reference));
    return a > b ? a - b : b - a;
}

} // namespace

TEST(FastTrig, KnownValuesHoldBitForBit)
{
    // Some entries differ from the mathematical value on purpose. The double pi falls short of the
    // real one by about 1.22e-16, which is what Sin(pi) returns, and CosDeg(60) must end in that
    // last 1 instead of being 0.5.
    const Exact table[] = {
        {"Sin(0.5)", [] { return misc::Sin(0.5); }, 0.479425538604203},
        {"Cos(0.5)", [] { return misc::Cos(0.5); }, 0.8775825618903726},
        {"Tan(0.5)", [] { return misc::Tan(0.5); }, 0.5463024898437905},
        {"Sin(pi)", [] { return misc::Sin(pi); }, 1.2246467991473532e-16},
        {"Cos(pi)", [] { return misc::Cos(pi); }, -1},
        {"Sin(pi/2)", [] { return misc::Sin(pi / 2); }, 1},
        {"Cos(0)", [] { return misc::Cos(0); }, 1},
        {"Sin(0)", [] { return misc::Sin(0); }, 0},
        {"SinDeg(180)", [] { return misc::SinDeg(180); }, 0},
        {"SinDeg(-360)", [] { return misc::SinDeg(-360); }, 0},
        {"SinDeg(540)", [] { return misc::SinDeg(540); }, 3.6739403974420594e-16},
        {"CosDeg(90)", [] { return misc::CosDeg(90); }, 0},
        {"CosDeg(60)", [] { return misc::CosDeg(60); }, 0.5000000000000001},
        {"SinDeg(30)", [] { return misc::SinDeg(30); }, 0.49999999999999994},
    };
    for (const Exact& c : table) {
        SCOPED_TRACE(c.name);
        const double value = c.f();
        // Comparing bytes also tells -0.0 from 0.0, which == would not, so SinDeg(-360) has to
        // return a positive zero.
        EXPECT_EQ(std::memcmp(&value, &c.expected, sizeof value), 0) << value;
    }
    // Computed, not forced to zero: -450 degrees is outside the exact set.
    EXPECT_NE(misc::CosDeg(-450), 0.0);
    EXPECT_LT(std::fabs(misc::CosDeg(-450)), 1e-15);
}

TEST(FastTrig, StaysWithinThreeUlpOverTheWorkingRange)
{
    // The fixed seed repeats the same inputs on each run with a given standard library.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> wide(-1e5, 1e5), narrow(-10, 10);
    std::int64_t worstSin = 0, worstCos = 0, worstTan = 0;
    for (int i = 0; i < 200000; ++i) {
        // Odd rounds draw from the wide range and even ones from the narrow, so small angles get
        // half of the samples.
        const double x = i % 2 ? wide(random) : narrow(random);
        worstSin = std::max(worstSin, UlpError(misc::Sin(x), sinl(x)));
        worstCos = std::max(worstCos, UlpError(misc::Cos(x), cosl(x)));
        worstTan = std::max(worstTan, UlpError(misc::Tan(x), tanl(x)));
    }
    EXPECT_LE(worstSin, 3);
    EXPECT_LE(worstCos, 3);
    EXPECT_LE(worstTan, 3);
}

TEST(FastTrig, AngleHelpers)
{
    // The inputs lie 1e-7 outside the domain, where std::acos would return NaN. They must be
    // clamped even though they exceed the 1e-9 passed along.
    EXPECT_EQ(misc::SafeAcos(1.0000001, 1e-9), 0);
    EXPECT_EQ(misc::SafeAcos(-1.0000001, 1e-9), pi);
    EXPECT_DOUBLE_EQ(misc::SafeAcos(0.5, 1e-9), std::acos(0.5));

    const struct
    {
        // The range is open at -pi/2 and closed at pi/2, so -pi/2 moves up to pi/2. -7 needs two
        // steps of pi to reach about -0.717.
        double in, out;
    } angles[] = {{pi / 2, pi / 2}, {-pi / 2, pi / 2}, {3, 3 - pi}, {0.25, 0.25}, {-7, -7 + 2 * pi}};
    for (const auto& a : angles) {
        double angle = a.in;
        misc::NormalizeAngleToHalfPi(angle);
        EXPECT_DOUBLE_EQ(angle, a.out) << a.in;
    }
    // Ends at once instead of looping for ever.
    double infinite = INFINITY;
    misc::NormalizeAngleToHalfPi(infinite);
    EXPECT_TRUE(std::isnan(infinite));
    // At 1e300 neighbouring doubles lie much further apart than pi, so subtracting pi again and
    // again would never change the value.
    double huge = 1e300;
    misc::NormalizeAngleToHalfPi(huge);
    EXPECT_LE(std::fabs(huge), pi / 2 + 1e-12);

    EXPECT_EQ(misc::Atan2(1, 1), std::atan2(1.0, 1.0));
}
