#pragma once

#include "pointcloud/ReaderBase.h"
#include "rob/Vec3.h"

namespace vtl::pcd {

// Reads PCD files (ascii, binary and binary_compressed).
class PCDReader : public ReaderBase
{
public:
    bool read(const std::filesystem::path &path, std::vector<vtl::rob::PosTemplate<float>> &points) override;

    // As above; normals is empty when the file has no "normal_x" field, and
    // otherwise exactly as long as points, values as stored.
    bool read(const std::filesystem::path &path, std::vector<vtl::rob::PosTemplate<float>> &points,
              std::vector<vtl::rob::Vec3Template<float>> &normals);
};

} // namespace vtl::pcd
