#pragma once

#include <filesystem>
#include <vector>

namespace modellib {

// Writes the fixture parts (a table, an angle plate and a V-block) as STEP
// files into the folder; returns their paths. The header carries a fixed
// time stamp, so every run gives the same bytes.
std::vector<std::filesystem::path> WriteFixtures(const std::filesystem::path& folder);

} // namespace modellib
