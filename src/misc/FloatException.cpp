/*
 * Keeps a per-thread exception mask and compares it with the status flags of the C floating-point
 * environment when asked to. Nothing is thrown at the faulting operation itself: the flags gather
 * until CheckFloatExceptions runs. The guard saves mask and environment, changes them for a block
 * and puts both back.
 */
#include "misc/FloatException.h"

namespace misc {

namespace {

// A new thread starts with everything silenced; it does not inherit the mask of the thread that
// created it.
thread_local std::uint32_t controlWord = FloatMaskAll;

struct FlagCode
{
    std::uint32_t mask;
    int flag;
    std::uint32_t code;
};

// The order decides which class is thrown when several flags are up: an overflow usually raises
// inexact too and is reported as overflow.
constexpr FlagCode flagOrder[] = {{FloatMaskInvalid, FE_INVALID, 0xC0000090},
                                  {FloatMaskZeroDivide, FE_DIVBYZERO, 0xC000008E},
                                  {FloatMaskOverflow, FE_OVERFLOW, 0xC0000091},
                                  {FloatMaskUnderflow, FE_UNDERFLOW, 0xC0000093},
                                  {FloatMaskInexact, FE_INEXACT, 0xC000008F}};

} // namespace

void FloatExceptionTranslator(std::uint32_t code)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    switch (code) {
    case 0xC000008D: throw fe_denormal_operand();
    case 0xC000008E: throw fe_divide_by_zero();
    case 0xC000008F: throw fe_inexact_result();
    case 0xC0000090: throw fe_invalid_operation();
    case 0xC0000091: throw fe_overflow();
    case 0xC0000092: throw fe_stack_check();
    case 0xC0000093: throw fe_underflow();
    default: throw fe_unknown();
    }
}

std::uint32_t GetFloatControl()
{
    return controlWord;
}

void EnableFloatExceptions(std::uint32_t bits)
{
    // Flags left by earlier calculations would otherwise be reported as soon as their exception is
    // enabled.
    std::feclearexcept(FE_ALL_EXCEPT);
    controlWord &= ~(bits & FloatMaskAll);
}

void SetFloatControl(std::uint32_t bits)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    controlWord = (controlWord & ~FloatMaskAll) | (bits & FloatMaskAll);
    std::fesetround(FE_TONEAREST);
}

void CheckFloatExceptions()
{
    const int raised = std::fetestexcept(FE_ALL_EXCEPT);
    for (const FlagCode& f : flagOrder)
        if ((controlWord & f.mask) == 0 && (raised & f.flag) != 0)
            FloatExceptionTranslator(f.code);
}

FloatExceptionGuard::FloatExceptionGuard(bool enable)
{
    if (enable) {
        active = true;
        savedControl = controlWord;
        // The environment must be saved before the next call clears the flags, or the caller's
        // flags would be lost.
        std::fegetenv(&savedEnvironment);
        EnableFloatExceptions(FloatMaskInvalid | FloatMaskZeroDivide | FloatMaskOverflow | FloatMaskUnderflow);
        return;
    }
    if ((controlWord & FloatMaskAll) == FloatMaskAll)
        return;
    active = true;
    savedControl = controlWord;
    std::fegetenv(&savedEnvironment);
    SetFloatControl(FloatMaskAll);
}

FloatExceptionGuard::~FloatExceptionGuard()
{
    if (!active)
        return;
    // This drops the flags raised inside the block, so a check has to run before the guard ends.
    std::fesetenv(&savedEnvironment);
    controlWord = (controlWord & ~FloatMaskAll) | (savedControl & FloatMaskAll);
}

} // namespace misc
