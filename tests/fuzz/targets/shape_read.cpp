// A body's shape file comes inside a station archive or a library, in
// OpenCASCADE's binary form, and is read as the layout library reads it: the
// reader must build a shape or fail, never fault or spin. The reader is
// OpenCASCADE's own, so this target watches for its faults rather than ours.
#include "FuzzSupport.h"

#include <BinTools.hxx>
#include <Message_ProgressRange.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Shape.hxx>

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    TopoDS_Shape shape;
    try {
        BinTools::Read(shape, stream, Message_ProgressRange());
    } catch (const Standard_Failure&) {
    } catch (const std::exception&) {
        // A count read from the file can ask for more than there is memory.
    }
    return 0;
}
