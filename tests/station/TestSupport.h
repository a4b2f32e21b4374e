#pragma once

#include "support/Files.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace stationtest {

using korvelle::test::readFile;
using korvelle::test::ScopedEnv;
using korvelle::test::TempDir;
using korvelle::test::writeFile;

// Writes a zip archive with exactly these entries (name -> content), names
// taken as given, so that tests can build archives the system never would.
void writeRawZip(const std::filesystem::path& archive, const std::map<std::string, std::string>& entries);

} // namespace stationtest
