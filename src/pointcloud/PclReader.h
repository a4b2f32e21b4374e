#pragma once

#include "pointcloud/ReaderBase.h"
#include "rob/Vec3.h"

namespace vtl::pcd {

// The PCD reading behind PCDReader; internal to the library.
class __attribute__((visibility("hidden"))) PclReader : public ReaderBase
{
public:
    bool read(const std::filesystem::path &path, std::vector<vtl::rob::PosTemplate<float>> &points) override;
    bool read(const std::filesystem::path &path, std::vector<vtl::rob::PosTemplate<float>> &points,
              std::vector<vtl::rob::Vec3Template<float>> &normals);
};

} // namespace vtl::pcd
