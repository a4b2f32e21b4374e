/*
 * Reads each input as a .pcd file and checks the normals against the points.
 */
#include "PointCloudTarget.h"

#include "pointcloud/PCDReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::readPointCloud(data, size, ".pcd", [](const auto& path, auto& points) {
        vtl::pcd::PCDReader reader;
        std::vector<vtl::rob::Vec3Template<float>> normals;
        const bool read = reader.read(path, points, normals);
        // Normals may be absent after a good read; otherwise 100 points need exactly 100 normals.
        if (read && !normals.empty() && normals.size() != points.size())
            fuzz::violated("normals and points differ in number", path.string());
        return read;
    });
}
