#pragma once

#include <iosfwd>
#include <string>

class TopoDS_Shape;

namespace vtl::layout {

// Reads one shape in OpenCASCADE's binary form from stream into shape. Returns
// the empty text, or, when the file made the reader fault and it was stopped,
// what stopped it (for the log); the shape is then in doubt. OpenCASCADE's
// own failures are thrown as they come.
using ShapeReader = std::string (*)(TopoDS_Shape& shape, std::istream& stream);

// The reader every body's shape file goes through. Until one is set (and
// after nullptr) BinTools::Read reads it unguarded. The program sets its
// guarded reader once, before a station can open; this library cannot guard
// the read itself, as the guard lives in the geometry library.
void setShapeReadGuard(ShapeReader reader);
ShapeReader shapeReadGuard();

// Judges a library body's shape file ("vtlib://" URI) before the body is
// first read: the empty text when it may be read, else why not (the body is
// then refused, see Body::SetRefusal). A library comes from whoever made it;
// the program sets the check that loads the body whole in a child process
// first. Until one is set (and after nullptr) library bodies are read as
// they come.
using LibraryBodyCheck = std::string (*)(const std::string& uri, const std::string& bodyName);
void setLibraryBodyCheck(LibraryBodyCheck check);
LibraryBodyCheck libraryBodyCheck();

} // namespace vtl::layout
