// A body's shape file comes inside a station archive or a library, in
// OpenCASCADE's binary form, and is read as the program reads it: through the
// geometry library's guarded reader, which the program hands to the layout.
// The reader must build a shape, fail, or be stopped by the guard; never
// fault past it or spin.
#include "FuzzSupport.h"

#include "geometry/SignalGuard.h"
#include "geometry/UntrustedRead.h"
#include "station/ShapeFileCheck.h"

#include <Standard_Failure.hxx>
#include <TopoDS_Shape.hxx>

#include <sanitizer/lsan_interface.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void read(const std::string& bytes)
{
    std::istringstream stream(bytes);
    if (!vtl::station::checkShapeFile(stream).sound)
        return;
    TopoDS_Shape shape;
    try {
        (void)vtl::geometry::readUntrustedShape(shape, stream);
    } catch (const Standard_Failure&) {
    } catch (const std::exception&) {
        // A count read from the file can ask for more than there is memory.
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("KORVELLE_LOG_LEVEL", "off", 0);
    return 0;
}

// What a stopped read held is lost by design: each input is read first with
// leak tracking off, and read again with it on only when nothing stopped it,
// so that the reader's own leaks are still found.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const unsigned long faults = vtl::geometry::detail::guardedFaultCount();
    __lsan_disable();
    read(bytes);
    __lsan_enable();
    if (vtl::geometry::detail::guardedFaultCount() == faults)
        read(bytes);
    return 0;
}
