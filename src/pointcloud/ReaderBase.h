#pragma once

#include "rob/Pos.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace vtl::pcd {

// A point-cloud file reader. Readers keep no state: one object may serve any
// number of reads.
class ReaderBase
{
public:
    ReaderBase() = default;
    ReaderBase(const ReaderBase &) = default;
    ReaderBase(ReaderBase &&) = default;
    ReaderBase &operator=(const ReaderBase &) = default;
    ReaderBase &operator=(ReaderBase &&) = default;
    virtual ~ReaderBase();

    // True when the file was read; points then holds one entry per point of
    // the file, in file order.
    virtual bool read(const std::filesystem::path &path, std::vector<vtl::rob::PosTemplate<float>> &points) = 0;
};

// A reader chosen by the extension of path, compared case-insensitively:
// ".pcd" and ".ply" get their readers, anything else the text reader. The file
// is not opened here.
std::unique_ptr<ReaderBase> createReader(const std::filesystem::path &path);

// The readers read regular files only (links followed): a device such as
// /dev/zero has no end, and a FIFO holds its reader until someone writes.
bool IsRegularFile(const std::filesystem::path &path);

// The line (from 1) that holds the point of that index (from 0, in the order
// the reader createReader chooses gives them), for files whose points are
// text: text files and the ascii bodies of PCD and PLY files. 0 for a binary
// body, or when the file has no such point.
std::size_t lineOfPoint(const std::filesystem::path &path, std::size_t index);

} // namespace vtl::pcd
