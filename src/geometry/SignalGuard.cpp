#include "geometry/SignalGuard.h"

#include "common/Format.h"

#include <OSD_Exception_FLT_DIVIDE_BY_ZERO.hxx>
#include <OSD_Exception_FLT_INVALID_OPERATION.hxx>
#include <OSD_Exception_FLT_OVERFLOW.hxx>
#include <OSD_Exception_INT_DIVIDE_BY_ZERO.hxx>
#include <OSD_SIGBUS.hxx>
#include <OSD_SIGSEGV.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>

#include <atomic>
#include <cfenv>
#include <charconv>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstddef>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <stdexcept>
#include <string_view>
#include <ucontext.h>
#include <unistd.h>

// Used only in sanitizer builds; declarations alone cost the others nothing.
#include <cstdlib>
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#include <sys/mman.h>
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// (g++ 12 ships the runtime without this header.)
extern "C" {
int __sanitizer_get_ownership(const volatile void* p);
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*));
}
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVELLE_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KORVELLE_LEAK_CHECKED 1
#endif

namespace vtl::geometry::detail {

namespace {

constexpr int Signals[] = {SIGSEGV, SIGBUS, SIGFPE};
struct sigaction previous[std::size(Signals)];
std::once_flag installed;

// The threads inside a guarded call, found by the handler without locks,
// allocation or thread-local storage (which a module opened at run time may
// only allocate on first use).
struct Slot
{
    std::atomic<pid_t> thread{0};
    std::atomic<unsigned> count{0};
    std::atomic<int> signal{0};
    std::atomic<int> code{0};
    std::atomic<std::uintptr_t> address{0};
    unsigned depth = 0; // touched by the owning thread only
};
constexpr std::size_t SlotCount = 256;
Slot threadSlots[SlotCount];
std::atomic<unsigned long> faultsCaught{0};

Slot* slotOf(pid_t thread)
{
    for (Slot& slot : threadSlots)
        if (slot.thread.load(std::memory_order_acquire) == thread)
            return &slot;
    return nullptr;
}

#if defined(KORVELLE_LEAK_CHECKED)
// What a fault abandons is lost by design (see the header), and the leak
// check would report it at exit. Each guarded call notes the blocks its thread
// allocates; when the call faulted, those still alive when it returns are
// kept out of the report. A call that ends without a fault is checked like
// any other code.
class CallMemory
{
public:
    // A thread's nested calls share the outermost one's notes.
    bool begin()
    {
        if (active)
            return false;
        // The sanitizer's number for this thread, as it records who allocated
        // a block.
        void* probe = std::malloc(1);
        (void)__asan_get_alloc_stack(probe, nullptr, 0, &allocator);
        std::free(probe);
        used = 0;
        active = true;
        return true;
    }

    void end(bool faulted)
    {
        active = false;
        for (std::size_t i = 0; faulted && i < used; ++i) {
            void* block = reinterpret_cast<void*>(blocks[i]);
            // Freed since, or freed and handed to another thread: not the
            // call's any more. A block this thread holds now that was noted
            // during the call was allocated during it.
            int owner = -1;
            if (!__sanitizer_get_ownership(block))
                continue;
            (void)__asan_get_alloc_stack(block, nullptr, 0, &owner);
            if (owner == allocator)
                __lsan_ignore_object(block);
        }
        used = 0;
    }

    // On the owning thread, inside the allocator: no allocation here.
    void note(const volatile void* block)
    {
        if (!active || used == Capacity)
            return;
        if (!blocks) {
            void* memory = ::mmap(nullptr, Capacity * sizeof *blocks, PROT_READ | PROT_WRITE,
                                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (memory == MAP_FAILED)
                return;
            blocks = static_cast<std::uintptr_t*>(memory);
        }
        blocks[used++] = reinterpret_cast<std::uintptr_t>(block);
    }

private:
    // Beyond this a call's lost memory is reported.
    static constexpr std::size_t Capacity = std::size_t(1) << 22;
    std::uintptr_t* blocks = nullptr;
    std::size_t used = 0;
    int allocator = -1;
    bool active = false;
};
CallMemory callMemory[SlotCount];
std::atomic<int> notingCalls{0};

void noteAllocation(const volatile void* block, std::size_t)
{
    if (notingCalls.load(std::memory_order_relaxed) == 0)
        return;
    if (Slot* slot = slotOf(::gettid()))
        callMemory[slot - threadSlots].note(block);
}

void noteFree(const volatile void*) {}

class NotedCall
{
public:
    NotedCall() : memory(callMemory[slotOf(::gettid()) - threadSlots]), outermost(memory.begin())
    {
        if (outermost)
            notingCalls.fetch_add(1);
    }
    ~NotedCall()
    {
        if (!outermost)
            return;
        notingCalls.fetch_sub(1);
        memory.end(faulted);
    }

    bool faulted = false;

    NotedCall(const NotedCall&) = delete;
    NotedCall& operator=(const NotedCall&) = delete;

private:
    CallMemory& memory;
    const bool outermost;
};
#endif

std::size_t indexOf(int signal)
{
    for (std::size_t i = 0; i < std::size(Signals); ++i)
        if (Signals[i] == signal)
            return i;
    return 0;
}

// A fault that is not ours goes where it would have gone without the guard.
void passOn(int signal, siginfo_t* info, void* context)
{
    const struct sigaction& before = previous[indexOf(signal)];
    const bool once = (before.sa_flags & SA_RESETHAND) != 0;
    if (!once && (before.sa_flags & SA_SIGINFO) && before.sa_sigaction) {
        before.sa_sigaction(signal, info, context);
        return;
    }
    if (!once && !(before.sa_flags & SA_SIGINFO) && before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(signal);
        return;
    }
    // The default action, or a handler that runs once expecting the default
    // back (the program's crash report): it takes the signal over for good,
    // since the process is ending. A fault then repeats on return and reaches
    // it; a signal that was sent is sent again.
    ::sigaction(signal, &before, nullptr);
    if (!info || info->si_code <= 0)
        ::raise(signal);
}

// The kernel starts a handler with every floating-point trap masked, and
// the jump below keeps that state. The code that OpenCASCADE's handler lets
// go on (a translator dropping one entity) must trap as before, or a second
// NaN bound in the same file would make it spin: the interrupted code's trap
// mask comes back, its flags cleared.
void keepTraps(void* context)
{
#if defined(__x86_64__)
    const auto* interrupted = static_cast<const ucontext_t*>(context);
    if (!interrupted || !interrupted->uc_mcontext.fpregs)
        return;
    constexpr unsigned Masks = 0x3f; // the six exceptions' mask bits of both units, shifted by 7 in MXCSR
    const unsigned trapping = ~(interrupted->uc_mcontext.fpregs->mxcsr >> 7) & Masks;
    std::feclearexcept(FE_ALL_EXCEPT);
    ::feenableexcept(static_cast<int>(trapping) & FE_ALL_EXCEPT);
#else
    (void)context;
#endif
}

void onFault(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    // Only faults the processor raised: a signal sent by kill is not the
    // guarded code's.
    Slot* slot = info && info->si_code > 0 ? slotOf(::gettid()) : nullptr;
    if (!slot) {
        passOn(signal, info, context);
        errno = savedErrno;
        return;
    }
    faultsCaught.fetch_add(1);
    if (slot->count.fetch_add(1) == 0) {
        slot->signal.store(signal);
        slot->code.store(info->si_code);
        slot->address.store(reinterpret_cast<std::uintptr_t>(info->si_addr));
    }
    // The jump below leaves the handler without the kernel restoring the
    // mask: the next fault on this thread must still reach the handler.
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    keepTraps(context);
    // OpenCASCADE's own jump to the innermost of its handlers on this thread,
    // which unlinks every handler above it and unlocks its mutexes; jumping
    // past them would leave them in its process-wide handler list.
    Handle(Standard_Failure) failure;
    if (signal == SIGSEGV)
        failure = OSD_SIGSEGV::NewInstance("invalid memory access while reading the file");
    else if (signal == SIGBUS)
        failure = OSD_SIGBUS::NewInstance("bus error while reading the file");
    else if (info->si_code == FPE_INTDIV)
        failure = OSD_Exception_INT_DIVIDE_BY_ZERO::NewInstance("integer division by zero while reading the file");
    else if (info->si_code == FPE_FLTDIV)
        failure = OSD_Exception_FLT_DIVIDE_BY_ZERO::NewInstance("division by zero while reading the file");
    else if (info->si_code == FPE_FLTOVF)
        failure = OSD_Exception_FLT_OVERFLOW::NewInstance("overflow while reading the file");
    else if (info->si_code == FPE_FLTINV)
        failure = OSD_Exception_FLT_INVALID_OPERATION::NewInstance("invalid operation while reading the file");
    else
        failure = OSD_Exception_INT_DIVIDE_BY_ZERO::NewInstance("arithmetic fault while reading the file");
    failure->Jump();
}

void install()
{
    struct sigaction action {};
    action.sa_sigaction = &onFault;
    sigemptyset(&action.sa_mask);
    // No SA_NODEFER: a fault inside the handler itself ends the process
    // rather than recursing.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (std::size_t i = 0; i < std::size(Signals); ++i)
        ::sigaction(Signals[i], &action, &previous[i]);
#if defined(KORVELLE_LEAK_CHECKED)
    __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteFree);
#endif
}

// An alternate signal stack for a thread that has none, so that a guarded
// call that overflows its stack still reaches the handler. Kept for the
// thread's life, taken back when it ends.
class AlternateStack
{
public:
    void ensure()
    {
        if (memory)
            return;
        stack_t current{};
        if (::sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE))
            return;
        memory = std::make_unique<char[]>(Size);
        stack_t mine{};
        mine.ss_sp = memory.get();
        mine.ss_size = Size;
        if (::sigaltstack(&mine, nullptr) != 0)
            memory.reset();
    }

    ~AlternateStack()
    {
        if (!memory)
            return;
        stack_t current{};
        if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == memory.get()) {
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            ::sigaltstack(&off, nullptr);
        }
    }

private:
    static constexpr std::size_t Size = 128 * 1024;
    std::unique_ptr<char[]> memory;
};

thread_local AlternateStack alternateStack;

// This thread's slot while a guarded call runs on it (nested calls share it).
class Registration
{
public:
    Registration()
    {
        const pid_t self = ::gettid();
        slot = slotOf(self);
        if (!slot) {
            for (Slot& candidate : threadSlots) {
                pid_t free = 0;
                if (candidate.thread.compare_exchange_strong(free, self, std::memory_order_acq_rel)) {
                    slot = &candidate;
                    break;
                }
            }
            if (!slot)
                throw std::runtime_error("too many files are being read at once");
            slot->count.store(0);
            slot->signal.store(0);
            slot->code.store(0);
            slot->address.store(0);
        }
        ++slot->depth;
        countBefore = slot->count.load();
    }

    ~Registration()
    {
        if (--slot->depth == 0)
            slot->thread.store(0, std::memory_order_release);
    }

    SignalFault fault() const
    {
        SignalFault result;
        result.count = slot->count.load() - countBefore;
        if (result.count != 0) {
            result.signal = slot->signal.load();
            result.code = slot->code.load();
            result.address = slot->address.load();
        }
        return result;
    }

    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    Slot* slot = nullptr;
    unsigned countBefore = 0;
};

} // namespace

std::string SignalFault::describe() const
{
    const char* name = "fault";
    if (signal == SIGSEGV)
        name = "invalid memory access (SIGSEGV)";
    else if (signal == SIGBUS)
        name = "bus error (SIGBUS)";
    else if (signal == SIGFPE)
        name = code == FPE_INTDIV   ? "integer division by zero (SIGFPE)"
               : code == FPE_FLTDIV ? "floating-point division by zero (SIGFPE)"
               : code == FPE_FLTOVF ? "floating-point overflow (SIGFPE)"
               : code == FPE_FLTINV ? "invalid floating-point operation (SIGFPE)"
                                    : "arithmetic fault (SIGFPE)";
    char hex[2 * sizeof address + 1];
    const auto end = std::to_chars(hex, hex + sizeof hex, address, 16).ptr;
    std::string text = common::format("{} at 0x{}", name, std::string_view(hex, std::size_t(end - hex)));
    if (count > 1)
        text += common::format(", {} faults in all", count);
    return text;
}

unsigned long guardedFaultCount()
{
    return faultsCaught.load();
}

SignalFault runSignalGuarded(void (*call)(void*), void* context)
{
    std::call_once(installed, install);
    alternateStack.ensure();
    const Registration registration;
#if defined(KORVELLE_LEAK_CHECKED)
    NotedCall noted;
#endif
    {
        // The outermost OpenCASCADE handler of the call: a fault that meets
        // none of the translator's own lands here and ends the call.
        Standard_ErrorHandler handler;
        if (setjmp(handler.Label())) {
            handler.Catches(STANDARD_TYPE(Standard_Failure));
        } else {
            try {
                call(context);
            } catch (...) {
                // What a fault left behind may fail in any way after it.
                if (!registration.fault())
                    throw;
            }
        }
    }
#if defined(KORVELLE_LEAK_CHECKED)
    noted.faulted = bool(registration.fault());
#endif
    return registration.fault();
}

} // namespace vtl::geometry::detail

// (This file is batched with others into one unit.)
#undef KORVELLE_LEAK_CHECKED
