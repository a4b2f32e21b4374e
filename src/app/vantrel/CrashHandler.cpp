#include "app/vantrel/CrashHandler.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <execinfo.h>
#include <stdexcept>
#include <unistd.h>

namespace vtl {

namespace {

constexpr std::size_t StackSize = 64 * 1024;
constexpr int MaxFrames = 128;

std::atomic<bool> active{false};
// Set once a report has started: a second fault inside the report ends the
// program at once instead of reporting again.
volatile std::sig_atomic_t reporting = 0;

void put(const char* text)
{
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        left -= std::size_t(written);
    }
}

// Decimal and hexadecimal without the C library's formatting (which may
// allocate or take locks).
void putNumber(unsigned long value, unsigned base)
{
    char digits[32];
    int at = int(sizeof digits) - 1;
    digits[at] = '\0';
    do {
        const unsigned digit = unsigned(value % base);
        digits[--at] = char(digit < 10 ? '0' + digit : 'a' + digit - 10);
        value /= base;
    } while (value != 0 && at > 0);
    put(digits + at);
}

const char* nameOf(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGABRT: return "SIGABRT (aborted)";
    default: return "signal";
    }
}

void onFatalSignal(int signal, siginfo_t* info, void*)
{
    if (!reporting) {
        reporting = 1;
        const int savedErrno = errno;
        put("\nKorvelle crashed: ");
        put(nameOf(signal));
        put(" [");
        putNumber(unsigned(signal), 10);
        put("]");
        if (info && (signal == SIGSEGV || signal == SIGBUS)) {
            put(" at address 0x");
            putNumber(reinterpret_cast<unsigned long>(info->si_addr), 16);
        }
        put("\nStack trace (most recent call first):\n");
        void* frames[MaxFrames];
        const int count = ::backtrace(frames, MaxFrames);
        // Writes straight to the descriptor, without allocating.
        ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
        put("End of stack trace\n");
        errno = savedErrno;
    }
    // SA_RESETHAND put the default action back: the signal now ends the
    // program as it would have without the handler.
    ::raise(signal);
}

} // namespace

CrashHandler::CrashHandler() : stack(new char[StackSize])
{
    if (active.exchange(true))
        throw std::logic_error("a crash handler is installed already");
    // The first unwind loads the unwinder (and allocates): do it now.
    void* frames[2];
    ::backtrace(frames, 2);

    stack_t alternate{};
    alternate.ss_sp = stack.get();
    alternate.ss_size = StackSize;
    ::sigaltstack(&alternate, &previousStack);

    struct sigaction action {};
    action.sa_sigaction = &onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    for (std::size_t i = 0; i < std::size(Signals); ++i)
        ::sigaction(Signals[i], &action, &previous[i]);
    installed = true;
}

CrashHandler::~CrashHandler()
{
    if (!installed)
        return;
    for (std::size_t i = 0; i < std::size(Signals); ++i)
        ::sigaction(Signals[i], &previous[i], nullptr);
    // Only this handler's stack is taken back; one installed later stays.
    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == stack.get())
        ::sigaltstack(&previousStack, nullptr);
    active.store(false);
}

} // namespace vtl
