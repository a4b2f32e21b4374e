#pragma once

// Used only inside the library's sources, around OpenCASCADE code that reads
// a user's file. OpenCASCADE's translators trust their input: a damaged
// entity can make them follow a null handle, which would end the process.

#include <cstdint>
#include <string>
#include <utility>

namespace vtl::geometry::detail {

// The faults (memory, bus, arithmetic) that a guarded call ran into on its
// own thread; count 0 when there were none.
struct SignalFault
{
    unsigned count = 0;
    int signal = 0; // the first one's
    int code = 0;   // its si_code: which arithmetic fault, for one
    std::uintptr_t address = 0;

    explicit operator bool() const { return count != 0; }
    // "invalid memory access (SIGSEGV) at 0x8", "invalid floating-point
    // operation (SIGFPE) at 0x7f12...", for the log
    std::string describe() const;
};

// Calls call(context). A fault it runs into on this thread becomes an
// OpenCASCADE failure raised where it happened: OpenCASCADE's own error
// handling (the translators drop the entity they were transferring) or this
// guard catches it, and the work goes on or ends early. Either way it left
// its results in doubt, so whoever sees a fault returned must throw them
// away. Memory of the abandoned frames is lost; OpenCASCADE's own mutexes
// release themselves when it jumps, and nothing of ours may hold a lock
// inside. C++ exceptions pass through unchanged when no fault happened.
// Faults anywhere else (other threads, outside a guarded call) go on to the
// handler that was installed before, as if there were no guard.
SignalFault runSignalGuarded(void (*call)(void*), void* context);

// Faults that guarded calls have run into in this process so far.
unsigned long guardedFaultCount();

template <typename Fn>
SignalFault signalGuarded(Fn&& fn)
{
    auto body = [&fn] { std::forward<Fn>(fn)(); };
    return runSignalGuarded([](void* context) { (*static_cast<decltype(body)*>(context))(); }, &body);
}

} // namespace vtl::geometry::detail
