#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vtl::station {

// A station's working folder is made by this library beside the archive and
// carries a marker file, so that a folder of the same name that the user made
// is never taken for it (and never deleted). The marker is written before
// anything else goes in and removed after everything else is gone, so a
// folder left half-made or half-removed is still recognised as ours.
//
// An open station also holds a lock file in its folder naming the host and
// process that opened it: a second program refuses to open the same station
// while that process lives. Neither file is packed into the archive.
class WorkingFolder {
public:
    static constexpr std::string_view MarkerName = ".korvelle-station";
    static constexpr std::string_view LockName = ".korvelle-lock";
    // Files of objects removed in this session wait here for an undo. Only
    // the session knows what they belong to, so they are never packed.
    static constexpr std::string_view SessionFolderName = ".kept";

    // The process named by a lock file.
    struct Owner {
        std::string host;
        long pid = 0;
    };

    // Whether folder is a real folder (not a link) that holds the marker.
    static bool IsOurs(const std::filesystem::path& folder);

    // Throws std::runtime_error when something other than a working folder of
    // ours exists at folder, or when another living process holds its lock,
    // before anything is changed.
    static void CheckReplaceable(const std::filesystem::path& folder, const std::filesystem::path& archive);

    // Makes folder ours and empty for the station archive: creates and marks
    // it when missing, takes its lock (exclusively; a lock whose process is
    // gone is taken over) and removes everything else in it. Throws
    // std::runtime_error (as CheckReplaceable) when it may not.
    static void Claim(const std::filesystem::path& folder, const std::filesystem::path& archive);

    // Removes folder when it is ours: its content, then its lock, then the
    // marker, then the folder. Nothing when it does not exist or another
    // living process holds its lock. When the
    // content cannot be removed the lock is still given up and the marker
    // stays; the error propagates.
    static void Remove(const std::filesystem::path& folder);

    // The lock's owner, when folder holds a readable lock.
    static std::optional<Owner> LockOwner(const std::filesystem::path& folder);

    // Whether an archive entry name is the marker or the lock (left out when packing).
    static bool IsPrivateEntry(std::string_view name) { return name == MarkerName || name == LockName; }
    // Whether an entry of the working folder stays out of the archive.
    static bool IsLeftOutOfArchive(std::string_view name)
    {
        return IsPrivateEntry(name) || name == SessionFolderName;
    }
};

} // namespace vtl::station
