#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vtl::startup {

// Puts the model library the program ships (`shipped`, the "library" folder
// beside it) into the user's library folder: every file the user's folder
// lacks is copied through a temporary file renamed into place; files already
// there, changed or not, are never replaced. Each copy is logged; a copy that
// fails is logged and skipped. Returns the names copied, relative and
// '/'-separated, in sorted order. A missing shipped folder copies nothing.
std::vector<std::string> SeedLibrary(const std::filesystem::path& shipped, const std::filesystem::path& library);

} // namespace vtl::startup
