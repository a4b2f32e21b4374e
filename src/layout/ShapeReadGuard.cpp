/*
 * Keeps two process-wide hooks as atomic function pointers, so one thread may fetch a hook while
 * another replaces it.
 */
#include "layout/ShapeReadGuard.h"

#include <BinTools.hxx>
#include <Message_ProgressRange.hxx>
#include <TopoDS_Shape.hxx>

#include <atomic>
#include <istream>

namespace vtl::layout {

namespace {

std::string readUnguarded(TopoDS_Shape& shape, std::istream& stream)
{
    BinTools::Read(shape, stream, Message_ProgressRange());
    return {};
}

// Read by the render thread and the GUI's models alike.
std::atomic<ShapeReader> reader{&readUnguarded};
// Unlike reader, this may hold null, so a caller has to test what libraryBodyCheck returns before
// calling it.
std::atomic<LibraryBodyCheck> libraryCheck{nullptr};

} // namespace

void setShapeReadGuard(ShapeReader guarded)
{
    // Null is swapped for the default here, which lets callers use shapeReadGuard's result
    // untested.
    reader.store(guarded ? guarded : &readUnguarded);
}

ShapeReader shapeReadGuard()
{
    return reader.load();
}

void setLibraryBodyCheck(LibraryBodyCheck check)
{
    libraryCheck.store(check);
}

LibraryBodyCheck libraryBodyCheck()
{
    return libraryCheck.load();
}

} // namespace vtl::layout
