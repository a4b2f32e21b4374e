/*
 * Reads each input as a .txt point list, with a new reader for each one.
 */
#include "PointCloudTarget.h"

#include "pointcloud/TextReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::readPointCloud(data, size, ".txt", [](const auto& path, auto& points) {
        return vtl::pcd::TextReader().read(path, points);
    });
}
