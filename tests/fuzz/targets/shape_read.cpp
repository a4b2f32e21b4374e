// A body's shape file comes inside a station archive or a library, in
// OpenCASCADE's binary form, and is read as the program reads it: through the
// geometry library's guarded reader, which the program hands to the layout.
// The reader must build a shape, fail, or be stopped by the guard; never
// fault past it or spin.
#include "FuzzSupport.h"
#include "GuardedInput.h"

#include "geometry/UntrustedRead.h"
#include "station/ShapeFileCheck.h"

#include <Standard_Failure.hxx>
#include <TopoDS_Shape.hxx>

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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzz::handleGuardedInput([&] { read(bytes); });
    return 0;
}
