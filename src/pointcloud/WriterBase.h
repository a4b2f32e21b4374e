/*
 * Declares the interface for writing a point cloud to a path, with a flag on each call for binary
 * output.
 */
#pragma once

#include "rob/Pos.h"

#include <filesystem>
#include <vector>

namespace vtl::pcd {

// A point-cloud file writer; stateless.
class WriterBase
{
public:
    WriterBase() = default;
    WriterBase(const WriterBase &) = default;
    WriterBase &operator=(const WriterBase &) = default;
    // Virtual, so a derived writer can be deleted through a WriterBase pointer.
    virtual ~WriterBase();

    virtual bool write(const std::filesystem::path &path, const std::vector<vtl::rob::PosTemplate<float>> &points,
                       bool binary) = 0;
};

} // namespace vtl::pcd
