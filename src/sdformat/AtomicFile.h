#pragma once

#include <filesystem>
#include <string_view>

namespace sdf {

// Writes content to a new file in target's folder and renames it over target
// only when everything was written, so a failure leaves the old file intact.
// std::runtime_error "write file failure" when the file cannot be created;
// the same text followed by the reason when writing it fails.
void writeFileAtomically(const std::filesystem::path& target, std::string_view content);

} // namespace sdf
