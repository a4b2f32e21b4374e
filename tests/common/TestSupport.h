#pragma once

#include "support/Files.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vtl::common::test {

using korvelle::test::readFile;
using korvelle::test::ScopedEnv;
using korvelle::test::TempDir;
using korvelle::test::writeFile;

// Names in the folder, sorted; folders end in '/'; recursive.
std::vector<std::string> listTree(const std::filesystem::path& folder);
// The folder the whole test process uses as HOME and log folder.
const std::filesystem::path& processHome();

} // namespace vtl::common::test
