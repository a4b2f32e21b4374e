/*
 * Forwards point-cloud reading, writing and normal estimation to a table of functions in a
 * separately loaded module. Each public call fetches the table, which loads the module the first
 * time, and then calls one entry with its own arguments. A failed load reaches callers of the
 * readers and writers as an exception, whereas the normal estimator turns it into false.
 */
#include "pointcloud/NormalEstimator.h"
#include "pointcloud/PCDReader.h"
#include "pointcloud/PCDWriter.h"
#include "pointcloud/PclBackend.h"
#include "pointcloud/PclReader.h"
#include "pointcloud/PclWriter.h"
#include "pointcloud/PlyReader.h"
#include "pointcloud/ReaderBase.h"

#include "common/ModuleBeside.h"

#include <cstdio>
#include <exception>
#include <mutex>
#include <stdexcept>

namespace vtl::pcd {

namespace backend {

namespace {

const Table *load()
{
    using Entry = const Table *(*)();
    // The address of load lies in this library and so tells beside which file the module is to be
    // found.
    const auto entry = reinterpret_cast<Entry>(common::OpenModuleBeside(
        reinterpret_cast<const void *>(&load), "libvtlpcdl_backend.so", "vtlpcdl_backend_table",
        "Point-cloud files cannot be read or written"));
    const Table *found = entry();
    if (!found)
        throw std::runtime_error("Point-cloud files cannot be read or written: the point-cloud module has no functions");
    return found;
}

} // namespace

const Table &table()
{
    // A failed load is tried again on the next call.
    static std::mutex mutex;
    static const Table *loaded = nullptr;
    // Held during the load as well, so threads that arrive together wait for one load and share
    // its result. If load throws, loaded stays null and the lock is released.
    const std::lock_guard lock(mutex);
    if (!loaded)
        loaded = load();
    return *loaded;
}

} // namespace backend

bool NormalEstimator::estimate(const std::vector<vtl::rob::PosTemplate<float>> &points,
                               std::vector<vtl::rob::Vec3Template<float>> &normals, int k)
{
    const backend::Table *functions = nullptr;
    // Only fetching the table is guarded here; estimateNormals itself turns a std::exception into
    // false with empty normals.
    try {
        functions = &backend::table();
    } catch (const std::exception &error) {
        // The library has no log of its own; the reads and writes that come
        // with an estimate report the same fault to their callers.
        std::fprintf(stderr, "%s\n", error.what());
        normals.clear();
        return false;
    }
    return functions->estimateNormals(points, normals, k);
}

bool PclReader::read(const std::filesystem::path &path, std::vector<vtl::rob::PosTemplate<float>> &points)
{
    // The file check comes first, so a path that is no regular file gives false without loading
    // the module.
    return IsRegularFile(path) && backend::table().readPcd(path, points);
}

bool PclReader::read(const std::filesystem::path &path, std::vector<vtl::rob::PosTemplate<float>> &points,
                     std::vector<vtl::rob::Vec3Template<float>> &normals)
{
    // Cleared here because the backend, which also clears it, is not reached when the file check
    // fails.
    normals.clear();
    return IsRegularFile(path) && backend::table().readPcdWithNormals(path, points, normals);
}

bool PCDReader::read(const std::filesystem::path &path, std::vector<vtl::rob::PosTemplate<float>> &points)
{
    PclReader reader;
    return reader.read(path, points);
}

bool PCDReader::read(const std::filesystem::path &path, std::vector<vtl::rob::PosTemplate<float>> &points,
                     std::vector<vtl::rob::Vec3Template<float>> &normals)
{
    PclReader reader;
    return reader.read(path, points, normals);
}

bool PlyReader::read(const std::filesystem::path &path, std::vector<vtl::rob::PosTemplate<float>> &points)
{
    return IsRegularFile(path) && backend::table().readPly(path, points);
}

WriterBase::~WriterBase() = default;

bool PclWriter::write(const std::filesystem::path &path, const std::vector<vtl::rob::PosTemplate<float>> &points,
                      bool binary)
{
    // No file check as in the readers, since the target may not exist yet. Even an empty point
    // list loads the module, whose writePcd then returns false.
    return backend::table().writePcd(path, points, binary);
}

bool PclWriter::write(const std::filesystem::path &path, const std::vector<vtl::rob::PosTemplate<float>> &points,
                      const std::vector<vtl::rob::Vec3Template<float>> &normals, bool binary)
{
    // The counts are compared in the backend: 4 points with 3 normals are written as positions
    // only.
    return backend::table().writePcdWithNormals(path, points, normals, binary);
}

bool PCDWriter::write(const std::filesystem::path &path, const std::vector<vtl::rob::PosTemplate<float>> &points,
                      bool binary)
{
    PclWriter writer;
    return writer.write(path, points, binary);
}

bool PCDWriter::write(const std::filesystem::path &path, const std::vector<vtl::rob::PosTemplate<float>> &points,
                      const std::vector<vtl::rob::Vec3Template<float>> &normals, bool binary)
{
    PclWriter writer;
    return writer.write(path, points, normals, binary);
}

} // namespace vtl::pcd
