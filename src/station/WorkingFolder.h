#pragma once

#include <filesystem>
#include <string_view>

namespace vtl::station {

// A station's working folder is made by this library beside the archive and
// carries a marker file, so that a folder of the same name that the user made
// is never taken for it (and never deleted). The marker is not packed into
// the archive.
class WorkingFolder {
public:
    static constexpr std::string_view MarkerName = ".korvelle-station";

    // Whether folder is a real folder (not a link) that holds the marker.
    static bool IsOurs(const std::filesystem::path& folder);

    // Throws std::runtime_error when something other than a working folder of
    // ours exists at folder, before anything is changed.
    static void CheckReplaceable(const std::filesystem::path& folder, const std::filesystem::path& archive);

    // Removes folder with its content when it is ours; nothing when it does
    // not exist. Throws std::runtime_error (as CheckReplaceable) otherwise.
    static void Remove(const std::filesystem::path& folder, const std::filesystem::path& archive);

    // Creates folder (with missing parents) and marks it as ours.
    static void Make(const std::filesystem::path& folder);

    // Marks an existing folder, such as one just unpacked, as ours.
    static void Mark(const std::filesystem::path& folder);

    // Whether an archive entry name is the marker (left out when packing).
    static bool IsMarkerEntry(std::string_view name) { return name == MarkerName; }
};

} // namespace vtl::station
