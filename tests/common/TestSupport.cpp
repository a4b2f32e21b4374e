/*
 * Provides the folder listing used by the tests and gives the whole test process a temporary home.
 * The environment object registers itself with GoogleTest during static initialization, so
 * including this source in the program is enough. The folder is created on first use, by SetUp or
 * an earlier call of processHome().
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace vtl::common::test {

// Paths are relative to the folder and sorted, because directory iteration has no fixed order.
std::vector<std::string> listTree(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        auto name = entry.path().lexically_relative(folder).generic_string();
        // is_directory() follows links, so a link to a folder is excluded here and listed without
        // the slash.
        names.push_back(entry.is_directory() && !entry.is_symlink() ? name + "/" : name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// Points HOME and the log folder of the whole test process at a temporary
// folder, and clears the variables that would redirect the paths under test.
class ProcessEnvironment : public ::testing::Environment {
public:
    void SetUp() override { home(); }
    void TearDown() override { home_.reset(); }

    const fs::path& home()
    {
        if (!home_) {
            home_.emplace();
            ::setenv("HOME", home_->path().c_str(), 1);
            ::setenv("KORVELLE_LOG_DIR", (home_->path() / "logs").c_str(), 1);
            for (const char* name : {"KORVELLE_LIBRARY", "KORVELLE_RESOURCES", "KORVELLE_LOG_LEVEL", "XDG_STATE_HOME"})
                ::unsetenv(name);
        }
        return home_->path();
    }

private:
    std::optional<TempDir> home_;
};

ProcessEnvironment* environment()
{
    // GoogleTest owns the registered object and deletes it; the static makes sure it is registered
    // once.
    static auto* instance = static_cast<ProcessEnvironment*>(
        ::testing::AddGlobalTestEnvironment(new ProcessEnvironment));
    return instance;
}

// The comma expression calls environment() for its effect before main runs the tests and yields a
// bool to store.
[[maybe_unused]] const bool registered = (environment(), true);

} // namespace

const fs::path& processHome()
{
    return environment()->home();
}

} // namespace vtl::common::test
