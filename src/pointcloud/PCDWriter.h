#pragma once

#include "pointcloud/WriterBase.h"
#include "rob/Vec3.h"

namespace vtl::pcd {

// Writes binary PCD files (version 0.7). The file is written beside its target
// under a temporary name and renamed over it only when complete, so a failed
// write leaves an existing file untouched.
//
// Results: false for an empty point list or a false binary flag (only the
// binary encoding is written; nothing is touched then) and when the PCD
// library reports a failure. A file that cannot be created, mapped or renamed
// raises std::runtime_error.
class PCDWriter : public WriterBase
{
public:
    bool write(const std::filesystem::path &path, const std::vector<vtl::rob::PosTemplate<float>> &points,
               bool binary) override;

    // With one normal per point the file carries the fields x y z normal_x
    // normal_y normal_z curvature; with any other count of normals only x y z.
    bool write(const std::filesystem::path &path, const std::vector<vtl::rob::PosTemplate<float>> &points,
               const std::vector<vtl::rob::Vec3Template<float>> &normals, bool binary);
};

} // namespace vtl::pcd
