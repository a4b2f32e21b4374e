#pragma once

#include "pointcloud/ReaderBase.h"

namespace vtl::pcd {

// Reads plain-text clouds: one "x y z" record per line, separated by runs of
// spaces, tabs, CRs or commas; an optional header line, "#" and "//" comment
// lines and a UTF-8 byte-order mark. A record that cannot be read is reported
// as event "70001" with its line number, and the read fails.
class TextReader : public ReaderBase
{
public:
    bool read(const std::filesystem::path &path, std::vector<vtl::rob::PosTemplate<float>> &points) override;

    // The line of the record of that index, as lineOfPoint gives it.
    static std::size_t lineOfRecord(const std::filesystem::path &path, std::size_t index);
};

} // namespace vtl::pcd
