#pragma once

#include <cfenv>
#include <cstdint>
#include <exception>
#include <string>

// Floating-point exceptions as C++ exceptions. The thread keeps a trap set
// in the form of an exception mask (a set bit silences its exception, as in
// the classic control word); the hardware never traps. Code that wants
// traps enables them, computes, and calls CheckFloatExceptions, which turns
// a raised status flag of a trapping exception into one of the classes
// below.
namespace misc {

constexpr std::uint32_t FloatMaskInexact = 0x1;
constexpr std::uint32_t FloatMaskUnderflow = 0x2;
constexpr std::uint32_t FloatMaskOverflow = 0x4;
constexpr std::uint32_t FloatMaskZeroDivide = 0x8;
constexpr std::uint32_t FloatMaskInvalid = 0x10;
constexpr std::uint32_t FloatMaskDenormal = 0x80000;
constexpr std::uint32_t FloatMaskAll = 0x8001F;

class float_exception : public std::exception
{
public:
    explicit float_exception(std::string message_) : message(std::move(message_)) {}
    const char* what() const noexcept override { return message.c_str(); }

private:
    std::string message;
};

#define MISC_FLOAT_EXCEPTION(name, text)                                                                    \
    class name : public float_exception                                                                     \
    {                                                                                                       \
    public:                                                                                                 \
        name() : float_exception(text) {}                                                                   \
    };
MISC_FLOAT_EXCEPTION(fe_denormal_operand, "Denormal operand")
MISC_FLOAT_EXCEPTION(fe_divide_by_zero, "Division by zero")
MISC_FLOAT_EXCEPTION(fe_inexact_result, "Inexact result")
MISC_FLOAT_EXCEPTION(fe_invalid_operation, "Invalid operation")
MISC_FLOAT_EXCEPTION(fe_overflow, "Numeric overflow")
MISC_FLOAT_EXCEPTION(fe_stack_check, "Floating point stack exception")
MISC_FLOAT_EXCEPTION(fe_underflow, "Numeric underflow")
MISC_FLOAT_EXCEPTION(fe_unknown, "Floating point Unknown exception")
#undef MISC_FLOAT_EXCEPTION

// Clears the status flags and throws the class of the exception code
// (0xC000008D denormal ... 0xC0000093 underflow; any other: fe_unknown).
[[noreturn]] void FloatExceptionTranslator(std::uint32_t code);

// The calling thread's exception mask (FloatMaskAll: nothing traps).
std::uint32_t GetFloatControl();

// Clears the status flags and makes the given exceptions trap; the others
// keep their state.
void EnableFloatExceptions(std::uint32_t bits);

// Clears the status flags, sets the exception mask to the given bits and
// resets the rounding mode to nearest.
void SetFloatControl(std::uint32_t bits);

// Throws for the first trapping exception whose status flag is raised, in
// the order invalid, divide by zero, overflow, underflow, inexact; clears
// the flags when it throws.
void CheckFloatExceptions();

// For one block: with enable true, invalid, divide-by-zero, overflow and
// underflow trap; with enable false, nothing traps (and the guard does
// nothing when nothing trapped before). The floating-point environment and
// the mask are restored when the block ends, also by an exception.
class FloatExceptionGuard
{
public:
    explicit FloatExceptionGuard(bool enable);
    ~FloatExceptionGuard();
    FloatExceptionGuard(const FloatExceptionGuard&) = delete;
    FloatExceptionGuard& operator=(const FloatExceptionGuard&) = delete;

    void CheckFloatExceptions() const { misc::CheckFloatExceptions(); }
    bool IsActive() const { return active; }

private:
    std::uint32_t savedControl = 0;
    std::fenv_t savedEnvironment{};
    bool active = false;
};

} // namespace misc
