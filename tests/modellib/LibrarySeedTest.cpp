/*
 * Runs SeedLibrary over small shipped and user folder trees that are built afresh for each test,
 * and checks both the relative paths it returns and the file contents it leaves behind.
 */
#include "app/vantrel/LibrarySeed.h"

#include "common/AtomicFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using vtl::startup::SeedLibrary;

void write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class LibrarySeed : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The running test's name keeps the tests' folders apart, and removing the folder first
        // clears what an interrupted run left.
        root = vtl::common::GetPrivateTempDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        shipped = root / "shipped";
        user = root / "user";
        write(shipped / "robots/A.vtlib", "arm a");
        write(shipped / "robots/B.vtlib", "arm b");
        write(shipped / "tools/T.vtlib", "tool");
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root, shipped, user;
};

TEST_F(LibrarySeed, CopiesWhatIsMissingAndReplacesNothing)
{
    write(user / "robots/A.vtlib", "edited by the user");
    write(user / "robots/Own.vtlib", "user model");
    // Three files are shipped and A.vtlib is already there, so two paths come back, relative and
    // with forward slashes.
    EXPECT_EQ(SeedLibrary(shipped, user), (std::vector<std::string>{"robots/B.vtlib", "tools/T.vtlib"}));
    EXPECT_EQ(read(user / "robots/A.vtlib"), "edited by the user");
    EXPECT_EQ(read(user / "robots/B.vtlib"), "arm b");
    EXPECT_EQ(read(user / "tools/T.vtlib"), "tool");
    EXPECT_EQ(read(user / "robots/Own.vtlib"), "user model");
    // No temporary file is left behind, and a second start copies nothing.
    EXPECT_FALSE(fs::exists(user / "robots/B.vtlib.seeding"));
    EXPECT_TRUE(SeedLibrary(shipped, user).empty());
}

TEST_F(LibrarySeed, FailedCopyIsSkippedAndTheRestGoesOn)
{
    // A plain file where the tools folder belongs.
    write(user / "tools", "not a folder");
    // T.vtlib cannot be created below a plain file, so it is absent from the list while both
    // robots arrive.
    EXPECT_EQ(SeedLibrary(shipped, user), (std::vector<std::string>{"robots/A.vtlib", "robots/B.vtlib"}));
    EXPECT_EQ(read(user / "tools"), "not a folder");
    // A source folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(SeedLibrary(root / "missing", user).empty());
}

} // namespace
