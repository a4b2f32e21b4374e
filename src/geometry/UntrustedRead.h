#pragma once

// OpenCASCADE's readers trust their input. A damaged file can make them
// fault, or spin for ever: a loop that steps towards a NaN bound never ends,
// and no fault is raised unless the processor traps on the NaN.

#include <iosfwd>
#include <memory>
#include <string>
#include <type_traits>

class TopoDS_Shape;

namespace vtl::geometry {

// Calls read(context) on this thread under the signal guard, with the
// floating-point traps for invalid operations, division by zero and overflow
// on for the call only. A fault (memory, bus or arithmetic, a trap included)
// stops the read: its description is returned for the log ("invalid
// floating-point operation (SIGFPE) at 0x..."), and whatever the read built
// is in doubt and must be thrown away. The empty text when the read ran to
// its end; an exception it throws without a fault passes through. The
// thread's trap mask and exception flags are restored either way.
std::string runUntrustedRead(void (*read)(void*), void* context);

template <typename Fn>
std::string untrustedRead(Fn&& fn)
{
    using Call = std::remove_reference_t<Fn>;
    return runUntrustedRead([](void* context) { (*static_cast<Call*>(context))(); },
                            const_cast<void*>(static_cast<const void*>(std::addressof(fn))));
}

// BinTools::Read(shape, stream) that way: a body's or an edge's shape file.
// OpenCASCADE's failures (Standard_Failure) pass through as they are.
std::string readUntrustedShape(TopoDS_Shape& shape, std::istream& stream);

} // namespace vtl::geometry
