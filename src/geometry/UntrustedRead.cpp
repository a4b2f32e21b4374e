#include "geometry/UntrustedRead.h"

#include "geometry/SignalGuard.h"

#include <BinTools.hxx>
#include <Message_ProgressRange.hxx>
#include <TopoDS_Shape.hxx>

#include <cfenv>
#include <istream>

namespace vtl::geometry {

namespace {

constexpr int Traps = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// The thread's floating-point environment (trap mask, flags, rounding) as it
// was, back when the read ends, however it ends. A fault's jump out of the
// signal handler skips the kernel's restore, so this is what gives the
// thread its own environment back then too.
class TrapsOn
{
public:
    TrapsOn()
    {
        // Clears the flags and masks every trap: a flag left set would trap
        // at once on the x87 unit.
        std::feholdexcept(&before);
        ::feenableexcept(Traps);
    }
    ~TrapsOn() { std::fesetenv(&before); }

    TrapsOn(const TrapsOn&) = delete;
    TrapsOn& operator=(const TrapsOn&) = delete;

private:
    std::fenv_t before;
};

} // namespace

std::string runUntrustedRead(void (*read)(void*), void* context)
{
    const TrapsOn traps;
    const detail::SignalFault fault = detail::runSignalGuarded(read, context);
    return fault ? fault.describe() : std::string();
}

std::string readUntrustedShape(TopoDS_Shape& shape, std::istream& stream)
{
    return untrustedRead([&] { BinTools::Read(shape, stream, Message_ProgressRange()); });
}

} // namespace vtl::geometry
