#pragma once

#include "rob/Pos.h"
#include "rob/Vec3.h"

#include <filesystem>
#include <vector>

namespace vtl::pcd::backend {

using Points = std::vector<vtl::rob::PosTemplate<float>>;
using Normals = std::vector<vtl::rob::Vec3Template<float>>;

// The work done on PCL, in a module of its own ("libvtlpcdl_backend.so",
// beside this library) that is opened on first use: PCL brings some seventy
// shared objects (VTK among them) whose loading would otherwise be paid by
// every start of every program that links this library. Internal to the
// library.
struct Table {
    bool (*readPcd)(const std::filesystem::path &path, Points &points);
    bool (*readPcdWithNormals)(const std::filesystem::path &path, Points &points, Normals &normals);
    bool (*readPly)(const std::filesystem::path &path, Points &points);
    bool (*writePcd)(const std::filesystem::path &path, const Points &points, bool binary);
    bool (*writePcdWithNormals)(const std::filesystem::path &path, const Points &points, const Normals &normals,
                                bool binary);
    bool (*estimateNormals)(const Points &points, Normals &normals, int k);
};

// The module's functions, loading it on the first call. Throws
// std::runtime_error saying why when the module cannot be loaded.
__attribute__((visibility("hidden"))) const Table &table();

} // namespace vtl::pcd::backend

// The module's one entry point.
extern "C" const vtl::pcd::backend::Table *vtlpcdl_backend_table();
