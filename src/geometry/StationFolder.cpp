/*
 * Lets a write path through only when it resolves to a place below the current station folder, and
 * throws std::runtime_error otherwise.
 */
#include "geometry/StationFolder.h"

#include "common/Format.h"
#include "station/Uri.h"

#include <stdexcept>

namespace fs = std::filesystem;

namespace vtl::geometry {

fs::path requireInStationFolder(const fs::path& path)
{
    const fs::path folder = station::GetCurrentStationFolder();
    if (folder.empty())
        throw std::runtime_error(common::format("no station folder to write {} into", path));
    const fs::path base = fs::weakly_canonical(fs::absolute(folder));
    const fs::path target = fs::weakly_canonical(fs::absolute(path));
    // With base /s/a, the target /s/a/m.stp gives m.stp and passes; /s/b gives ../b and the folder
    // itself gives ".", so both are refused.
    const fs::path relative = target.lexically_relative(base);
    if (relative.empty() || relative == "." || *relative.begin() == "..")
        throw std::runtime_error(common::format("{} lies outside the station folder {}", path, folder));
    return path;
}

} // namespace vtl::geometry
