/*
 * Raises real floating-point conditions from volatile operands and checks when they turn into
 * typed exceptions. The operation itself just runs; the exception comes from a later
 * CheckFloatExceptions call, and only for conditions that the current control value leaves
 * unmasked. The guard tests follow the control value and the raised flags through construction,
 * nesting, unwinding and destruction. Control value and flags belong to the thread, not to a test,
 * so each test has to leave everything masked and no flag raised for the next one.
 */
#include "CamTestSupport.h"
#include "misc/FloatException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

// Kept opaque so the compiler cannot fold the operations.
volatile double one = 1.0, zero = 0.0, minusOne = -1.0, huge = 1e308, tiny = 1e-308;

} // namespace

TEST(FloatExceptionGuard, TrappingExceptionsSurfaceAsTheirClasses)
{
    const misc::FloatExceptionGuard outer(true);
    // The last two operands are picked by range: 1e308 squared is far above the largest double,
    // about 1.8e308, and 1e-308 squared is below the smallest subnormal, about 4.9e-324.
    struct
    {
        const char* message;
        double (*operation)();
    } cases[] = {
        {"Division by zero", [] { return one / zero; }},
        {"Invalid operation", [] { return std::sqrt(minusOne); }},
        {"Numeric overflow", [] { return huge * huge; }},
        {"Numeric underflow", [] { return tiny * tiny; }},
    };
    for (const auto& c : cases) {
        // A new guard for each case nests inside outer, so enabling must also work where the
        // exceptions are already enabled.
        misc::FloatExceptionGuard guard(true);
        volatile double r = c.operation();
        (void)r;
        EXPECT_EQ(MessageOf([&] { guard.CheckFloatExceptions(); }), c.message);
        // The flags are cleared once reported.
        EXPECT_NO_THROW(guard.CheckFloatExceptions());
    }
    misc::FloatExceptionGuard guard(true);
    EXPECT_THROW(
        {
            volatile double r = one / zero;
            (void)r;
            misc::CheckFloatExceptions();
        },
        misc::fe_divide_by_zero);
    // Precision loss alone stays silent.
    volatile double third = one / 3.0;
    (void)third;
    EXPECT_NO_THROW(misc::CheckFloatExceptions());
}

TEST(FloatExceptionGuard, RestoresTheMaskAndEnvironmentAlsoOnUnwind)
{
    // The checks below compare against the full mask, so a control value left behind by earlier
    // code stops the test here.
    ASSERT_EQ(misc::GetFloatControl(), misc::FloatMaskAll);
    try {
        misc::FloatExceptionGuard guard(true);
        // 0x1E is binary 11110: an enabling guard clears bits 1 to 4 of the control value and does
        // not touch bit 0.
        EXPECT_EQ(misc::GetFloatControl(), misc::FloatMaskAll & ~0x1Eu);
        volatile double r = one / zero;
        (void)r;
        // This throws while guard is alive, so its destructor runs during unwinding, before the
        // handler body is entered.
        guard.CheckFloatExceptions();
        FAIL() << "no exception";
    } catch (const misc::fe_divide_by_zero& e) {
        EXPECT_STREQ(e.what(), "Division by zero");
    }
    EXPECT_EQ(misc::GetFloatControl(), misc::FloatMaskAll);
    // Outside the guard the same division is an infinity again.
    volatile double r = one / zero;
    EXPECT_TRUE(std::isinf(r));
    // The division above did raise its flag, but a masked condition must not be reported.
    EXPECT_NO_THROW(misc::CheckFloatExceptions());

    // A masking guard inside an enabled region masks everything and hands the
    // traps back afterwards.
    {
        misc::FloatExceptionGuard enabled(true);
        {
            misc::FloatExceptionGuard masked(false);
            EXPECT_TRUE(masked.IsActive());
            EXPECT_EQ(misc::GetFloatControl(), misc::FloatMaskAll);
            volatile double s = std::sqrt(minusOne);
            (void)s;
            EXPECT_NO_THROW(misc::CheckFloatExceptions());
        }
        EXPECT_EQ(misc::GetFloatControl(), misc::FloatMaskAll & ~0x1Eu);
        // The invalid operation happened under the masking guard; its flag must not show up once
        // the traps are back.
        EXPECT_NO_THROW(misc::CheckFloatExceptions());
    }
    EXPECT_EQ(misc::GetFloatControl(), misc::FloatMaskAll);
}

TEST(FloatExceptionGuard, InactiveGuardChangesNothing)
{
    misc::EnableFloatExceptions(misc::FloatMaskInvalid);
    misc::SetFloatControl(misc::FloatMaskAll);
    volatile double r = one / zero;
    (void)r;
    {
        misc::FloatExceptionGuard guard(false);
        EXPECT_FALSE(guard.IsActive());
    }
    // The raised flag is still there: the guard did not touch the environment.
    EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
    EXPECT_EQ(misc::GetFloatControl(), misc::FloatMaskAll);
    // No active guard restores the environment here, so the flag raised above is cleared by hand.
    std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(FloatExceptionGuard, EnableAndMaskByFunction)
{
    misc::EnableFloatExceptions(0x1E);
    volatile double r = std::sqrt(minusOne);
    (void)r;
    EXPECT_THROW(misc::CheckFloatExceptions(), misc::fe_invalid_operation);
    misc::SetFloatControl(misc::FloatMaskAll);
    r = std::sqrt(minusOne);
    // The second square root is just as invalid as the first; only the mask now keeps the check
    // silent.
    EXPECT_NO_THROW(misc::CheckFloatExceptions());
    std::feclearexcept(FE_ALL_EXCEPT);

    EXPECT_EQ(MessageOf([] { misc::FloatExceptionTranslator(0xC0000092); }), "Floating point stack exception");
    EXPECT_EQ(MessageOf([] { misc::FloatExceptionTranslator(0xC0000005); }), "Floating point Unknown exception");
}
