/*
 * Checks how the standard folders and files are derived from environment variables, with each test
 * setting or clearing every variable its results depend on. A variable specific to the program
 * wins over the XDG one, which wins over the default below HOME.
 */
#include "common/Paths.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace vtl::common;
using namespace vtl::common::test;

TEST(PathsTest, DefaultsFollowHome)
{
    ScopedEnv home("HOME", "/home/tester");
    ScopedEnv library("KORVELLE_LIBRARY", std::nullopt);
    ScopedEnv resources("KORVELLE_RESOURCES", std::nullopt);
    // The test process sets this variable for all tests, so it must be cleared here for the
    // default to show.
    ScopedEnv logs("KORVELLE_LOG_DIR", std::nullopt);
    ScopedEnv state("XDG_STATE_HOME", std::nullopt);

    EXPECT_EQ(GetHomeDir(), fs::path("/home/tester"));
    EXPECT_EQ(GetConfigDir(), fs::path("/home/tester/.config/Stavrin"));
    EXPECT_EQ(GetLibraryPath(), fs::path("/home/tester/.local/share/korvelle/library"));
    EXPECT_EQ(GetLogDir(), fs::path("/home/tester/.local/state/korvelle/logs"));
    EXPECT_EQ(GetMainProgramPath().filename(), "vtlcommon_tests");
    EXPECT_EQ(GetMainProgramPath(), fs::read_symlink("/proc/self/exe"));
    // Without an override the archive is looked for beside the executable, independent of HOME and
    // the working folder.
    EXPECT_EQ(GetResourcePath(), GetMainProgramPath().parent_path() / "resource.zip");
}

TEST(PathsTest, EnvironmentOverridesDefaults)
{
    ScopedEnv home("HOME", "/home/tester");
    ScopedEnv library("KORVELLE_LIBRARY", "/data/library");
    ScopedEnv resources("KORVELLE_RESOURCES", "/data/res.zip");
    ScopedEnv logs("KORVELLE_LOG_DIR", std::nullopt);
    // Replaces the .local/state part alone; korvelle/logs is still appended, giving
    // /state/korvelle/logs.
    ScopedEnv state("XDG_STATE_HOME", "/state");

    EXPECT_EQ(GetLibraryPath(), fs::path("/data/library"));
    EXPECT_EQ(GetResourcePath(), fs::path("/data/res.zip"));
    EXPECT_EQ(GetLogDir(), fs::path("/state/korvelle/logs"));
    {
        // Names the log folder itself, so nothing is appended and XDG_STATE_HOME no longer counts.
        ScopedEnv logDir("KORVELLE_LOG_DIR", "/logs");
        EXPECT_EQ(GetLogDir(), fs::path("/logs"));
    }
    // An empty variable counts as unset.
    ScopedEnv emptyLibrary("KORVELLE_LIBRARY", "");
    EXPECT_EQ(GetLibraryPath(), fs::path("/home/tester/.local/share/korvelle/library"));
}
