/*
 * Runs the atomic write helpers against real files in a fresh temporary folder per test and checks
 * content, mode bits and the folder listing afterwards. A write may end in two ways: the target
 * holds the complete new bytes, or it keeps the old ones, with no temporary file left behind in
 * either case. The last test covers the neighbouring helpers that create private folders and
 * uniquely named files.
 */
#include "common/AtomicFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace vtl::common;
using namespace vtl::common::test;

namespace {

// Uses lstat, so a symlink reports its own mode and not that of its target. The mask 07777 drops
// the file type bits and keeps permissions plus setuid, setgid and sticky.
mode_t modeOf(const fs::path& path)
{
    struct stat info{};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

} // namespace

TEST(AtomicFileTest, WritesNewFilesAndReplacesOldOnes)
{
    TempDir dir;
    fs::path target = dir / "file.txt";
    writeFileAtomically(target, "first");
    EXPECT_EQ(readFile(target), "first");
    // The process umask can be read only by setting it, so it is set to 0 and put back at once.
    // With a mask of 022 a new file is expected to be 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(modeOf(target), 0666u & ~mask);

    ::chmod(target.c_str(), 0640);
    writeFileAtomically(target, [](std::ostream& out) { out << "second " << 2; });
    EXPECT_EQ(readFile(target), "second 2");
    EXPECT_EQ(modeOf(target), 0640u); // a replaced file keeps its mode

    writeFileAtomicallyViaPath(target, [&](const fs::path& temp) {
        // The temporary file has to sit in the target's own folder, because a rename replaces a
        // file atomically only within one file system.
        EXPECT_EQ(temp.parent_path(), target.parent_path());
        // The explicit length of 6 keeps the leading zero byte, at which a plain C string would
        // end.
        writeFile(temp, std::string("\0third", 6));
    });
    EXPECT_EQ(readFile(target), std::string("\0third", 6));
    EXPECT_EQ(listTree(dir.path()), std::vector<std::string>{"file.txt"});
}

TEST(AtomicFileTest, FailedWritesLeaveTheOldFileIntact)
{
    TempDir dir;
    fs::path target = dir / "file.txt";
    writeFile(target, "old");
    fs::create_directories(dir / "folder");

    struct Case {
        const char* label;
        std::function<void()> write;
    };
    const std::vector<Case> cases{
        {"writer throws", [&] {
             writeFileAtomically(target, [](std::ostream& out) {
                 out << "partial";
                 throw std::runtime_error("writer failed");
             });
         }},
        {"stream fails", [&] { writeFileAtomically(target, [](std::ostream& out) { out.setstate(std::ios::badbit); }); }},
        {"path writer throws", [&] {
             writeFileAtomicallyViaPath(target, [](const fs::path& temp) {
                 writeFile(temp, "partial");
                 throw std::runtime_error("writer failed");
             });
         }},
        {"target is a folder", [&] { writeFileAtomically(dir / "folder", "new"); }},
        {"folder is missing", [&] { writeFileAtomically(dir / "missing" / "file.txt", "new"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // In the stream case the callback returns normally with badbit set, so the exception must
        // come from a check of the stream after the callback.
        EXPECT_THROW(c.write(), std::runtime_error);
        EXPECT_EQ(readFile(target), "old");
        // The listing also proves that the absent parent folder was not created on the way.
        EXPECT_EQ(listTree(dir.path()), (std::vector<std::string>{"file.txt", "folder/"}));
    }
}

TEST(AtomicFileTest, UnwritableFolderFailsCleanly)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    fs::path target = dir / "ro" / "file.txt";
    writeFile(target, "old");
    // Without the write bit no temporary file can be created here, while the execute bit still
    // lets the old file be read.
    fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(writeFileAtomically(target, "new"), std::runtime_error);
    EXPECT_EQ(readFile(target), "old");
}

TEST(AtomicFileTest, UncommittedFileLeavesTargetUntouched)
{
    TempDir dir;
    fs::path target = dir / "file.txt";
    writeFile(target, "old");
    {
        // Leaving this block without commit() must discard the temporary file.
        AtomicFile file(target);
        ASSERT_TRUE(file.isPending());
        writeFile(file.tempPath(), "new");
    }
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(listTree(dir.path()), std::vector<std::string>{"file.txt"});

    AtomicFile file(target);
    writeFile(file.tempPath(), "new");
    file.commit();
    EXPECT_FALSE(file.isPending());
    EXPECT_EQ(readFile(target), "new");
    // A commit works once; a second call is a caller's mistake and so a logic_error, not a
    // runtime_error.
    EXPECT_THROW(file.commit(), std::logic_error);
}

TEST(AtomicFileTest, PrivateFoldersAndUniqueFiles)
{
    TempDir dir;
    fs::path folder = dir / "a" / "private";
    ensurePrivateDir(folder);
    EXPECT_EQ(modeOf(folder), 0700u);
    // Opens the folder to 0777, so the next call has to tighten a folder that already exists.
    fs::permissions(folder, fs::perms::all);
    ensurePrivateDir(folder);
    EXPECT_EQ(modeOf(folder), 0700u);

    fs::create_directory_symlink(folder, dir / "link");
    // The link is refused even though it leads to a folder that would pass by itself.
    EXPECT_THROW(ensurePrivateDir(dir / "link"), std::runtime_error);

    fs::path first = createUniqueFile(folder, "db-", ".sqlite");
    fs::path second = createUniqueFile(folder, "db-", ".sqlite");
    EXPECT_NE(first, second);
    EXPECT_EQ(first.extension(), ".sqlite");
    EXPECT_EQ(first.filename().string().rfind("db-", 0), 0u);
    EXPECT_EQ(modeOf(first), 0600u);

    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path().string());
    EXPECT_EQ(GetPrivateTempDir(), dir / "korvelle");
    EXPECT_EQ(modeOf(dir / "korvelle"), 0700u);
}
