#pragma once

#include <filesystem>

namespace vtl::layout {

// Paths from documents and URIs are outside input: the layout writes and
// deletes files only inside the open station's folder. Returns the path, or
// throws std::runtime_error when it lies elsewhere (links resolved) or no
// station folder is known.
std::filesystem::path requireInStationFolder(const std::filesystem::path& path);

} // namespace vtl::layout
