#pragma once

// The station data files that geometry imports and deletes write, keep and
// remove. Every path is checked to lie inside the open station's folder.

#include <filesystem>
#include <string>

class TopoDS_Shape;

namespace plugin::home {

// Binary B-rep (format 4, with triangulation, without normals), replacing
// the file through a temporary one.
void WriteShapeFile(const std::filesystem::path& file, const TopoDS_Shape& shape);
void WriteStationFile(const std::filesystem::path& file, const std::string& bytes);
// The whole file; std::runtime_error naming it when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& file);
// A missing file is no error; a failure is logged.
void RemoveStationFile(const std::filesystem::path& file);

} // namespace plugin::home
