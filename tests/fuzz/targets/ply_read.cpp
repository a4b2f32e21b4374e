/*
 * Reads each input as a .ply file, with a new reader for each one.
 */
#include "PointCloudTarget.h"

#include "pointcloud/PlyReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::readPointCloud(data, size, ".ply", [](const auto& path, auto& points) {
        return vtl::pcd::PlyReader().read(path, points);
    });
}
