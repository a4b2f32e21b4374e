#pragma once

#include <filesystem>

class TopoDS_Shape;

namespace plugin::modeling {

// Writes the shape as a binary B-rep file (with its triangulation, without
// normals) through a temporary file, creating the folder when needed.
void WriteBrepFile(const std::filesystem::path& file, const TopoDS_Shape& shape);
// Deletes a body file of the open station; a missing file is no error, a
// failure or a file outside the station folder is logged and reported as
// false.
bool RemoveBodyFile(const std::filesystem::path& file);

}  // namespace plugin::modeling
