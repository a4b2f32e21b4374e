#pragma once

#include <filesystem>
#include <functional>

namespace vtl::station {

// Writes the archive's entries into the station's working folder. Load and
// Recover call it where they would unpack, with the folder already claimed
// and the document not yet read, so that a caller may do that work on
// another thread and wait for it; what it throws fails the open.
using Unpacker = std::function<void(const std::filesystem::path& archive, const std::filesystem::path& folder)>;

// As Load and Recover in station/Manager.h, unpacking through `unpack`.
void Load(const std::filesystem::path& file, const Unpacker& unpack);
void Recover(const std::filesystem::path& file, const Unpacker& unpack);

} // namespace vtl::station
