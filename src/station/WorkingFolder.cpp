#include "station/WorkingFolder.h"

#include "common/AtomicFile.h"
#include "common/Format.h"

#include <stdexcept>

namespace fs = std::filesystem;

namespace vtl::station {

namespace {

constexpr std::string_view markerText =
    "This folder holds an open station of Korvelle, unpacked from its archive.\n"
    "It is deleted when the station is closed; the archive keeps the saved state.\n";

} // namespace

bool WorkingFolder::IsOurs(const fs::path& folder)
{
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(folder, error)))
        return false;
    return fs::is_regular_file(fs::symlink_status(folder / MarkerName, error));
}

void WorkingFolder::CheckReplaceable(const fs::path& folder, const fs::path& archive)
{
    std::error_code error;
    const auto status = fs::symlink_status(folder, error);
    if (!fs::exists(status) || IsOurs(folder))
        return;
    throw std::runtime_error(common::format(
        "The station {} needs the folder {}, which already exists and was not made by Korvelle. "
        "Move or rename that folder, then try again.",
        archive, folder));
}

void WorkingFolder::Remove(const fs::path& folder, const fs::path& archive)
{
    CheckReplaceable(folder, archive);
    fs::remove_all(folder);
}

void WorkingFolder::Make(const fs::path& folder)
{
    fs::create_directories(folder);
    Mark(folder);
}

void WorkingFolder::Mark(const fs::path& folder)
{
    common::writeFileAtomically(folder / MarkerName, markerText);
}

} // namespace vtl::station
