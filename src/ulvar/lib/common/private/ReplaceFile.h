#pragma once

#include <filesystem>
#include <string>

namespace ulvar {

// A file's next content is written to a temporary file beside it and renamed
// over it only when complete, so a failed write leaves the old file intact.

// A new, empty, uniquely named file (mode 0644) in the target's folder, on
// the same file system; an empty path when none can be made (errno says why).
std::filesystem::path temporaryBeside(const std::filesystem::path& target);

// Flushes the finished temporary to disk, then renames it over the target.
// Returns the reason of a failure, empty on success; the caller removes the
// temporary when it fails.
std::string replaceWith(const std::filesystem::path& temporary, const std::filesystem::path& target);

} // namespace ulvar
