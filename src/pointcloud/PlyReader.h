#pragma once

#include "pointcloud/ReaderBase.h"

namespace vtl::pcd {

// Reads the vertices of PLY files; faces and other properties are ignored.
class PlyReader : public ReaderBase
{
public:
    bool read(const std::filesystem::path &path, std::vector<vtl::rob::PosTemplate<float>> &points) override;
};

} // namespace vtl::pcd
