#pragma once

#include "pointcloud/WriterBase.h"
#include "rob/Vec3.h"

namespace vtl::pcd {

// The PCD writing behind PCDWriter; internal to the library.
class __attribute__((visibility("hidden"))) PclWriter : public WriterBase
{
public:
    bool write(const std::filesystem::path &path, const std::vector<vtl::rob::PosTemplate<float>> &points,
               bool binary) override;
    bool write(const std::filesystem::path &path, const std::vector<vtl::rob::PosTemplate<float>> &points,
               const std::vector<vtl::rob::Vec3Template<float>> &normals, bool binary);
};

} // namespace vtl::pcd
