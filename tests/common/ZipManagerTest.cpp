/*
 * Checks ZipManager, ZipHandle and ZipReader against real archives on disk: packing, unpacking,
 * reading single entries, building an archive file by file, and refusing bad input. Two helpers
 * call minizip directly, one to write entries with names and modes of the test's choosing, one to
 * list an archive, so that the results do not rest on ZipManager alone. The failure cases look at
 * the disk as well as at the exception: no target may appear, and a file that was there before
 * must keep its content. Many tests start from the same small tree, which holds an empty file, an
 * empty folder and binary data.
 */
#include "common/ZipManager.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unzip.h>
#include <zip.h>

namespace fs = std::filesystem;
using namespace vtl::common;
using namespace vtl::common::test;

namespace {

// An entry written as {"name", "content"} leaves unixMode at 0; only the symbolic link case gives
// a third value.
struct RawEntry {
    std::string name;
    std::string content;
    unsigned long unixMode = 0; // 0: no Unix attributes
};

// Writes an archive exactly as given, bypassing ZipManager's checks.
void makeRawArchive(const fs::path& archive, const std::vector<RawEntry>& entries)
{
    zipFile zip = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
    // ASSERT_ macros return from the enclosing function, which must therefore be void. They end
    // only this helper: a calling test goes on, with the failure recorded.
    ASSERT_NE(zip, nullptr);
    for (const auto& entry : entries) {
        zip_fileinfo info{};
        // Seconds, minutes, hours, day, month, year, with months counted from 0: this is 1 January
        // 2020.
        info.tmz_date = {0, 0, 0, 1, 0, 2020};
        // The upper 16 bits of the external attributes hold the Unix mode. A link with mode
        // 0120777 (0xA1FF) becomes 0xA1FF0000; mode 0 leaves the field 0.
        info.external_fa = entry.unixMode << 16;
        // The high byte names the system that made the entry, 3 for Unix, and the low byte the zip
        // version, 30 for 3.0. Without the Unix mark a reader has no reason to take the upper
        // attribute bits as a file mode, so the link entry would look like a plain file.
        unsigned long madeBy = entry.unixMode ? (3ul << 8) | 30 : 20;
        // The name goes in unchanged, "../" and backslashes included. The negative window bits
        // select a bare deflate stream without the zlib header, as the zip format wants it.
        ASSERT_EQ(zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                          Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                          Z_DEFAULT_STRATEGY, nullptr, 0, madeBy, 0, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, entry.content.data(), static_cast<unsigned>(entry.content.size())),
                  ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    // Closing writes the central directory, the table by which readers find the entries; without
    // it the file is no usable archive.
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// Lists names in the order of the central directory. An archive that cannot be opened gives an
// empty list, so the comparison in the calling test fails instead of the helper.
std::vector<std::string> entryNames(const fs::path& archive)
{
    std::vector<std::string> names;
    unzFile file = unzOpen64(archive.c_str());
    if (!file)
        return names;
    // The loop ends at the end of the list and equally at an error, so a damaged table shows up as
    // a list that is too short.
    for (int status = unzGoToFirstFile(file); status == UNZ_OK; status = unzGoToNextFile(file)) {
        // minizip ends the name with a null only if it is shorter than the buffer, so names must
        // stay below 512 bytes.
        char name[512];
        unz_file_info64 info{};
        unzGetCurrentFileInfo64(file, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        names.emplace_back(name);
    }
    unzClose(file);
    return names;
}

// Gives the same bytes for the same size on each call, so a test can compute the expected content
// again instead of keeping it. The bytes look random and hardly compress, which keeps such entries
// far away from the limit on the packing ratio.
std::string binaryContent(std::size_t size)
{
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (auto& byte : bytes) {
        state = state * 1103515245u + 12345u;
        // Bits 16 to 23 are used because the lowest bits of such a generator repeat after a few
        // steps. The unsigned arithmetic above wraps around by definition.
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

class ZipManagerTest : public ::testing::Test {
protected:
    TempDir dir;

    // Lays out four files and four folders below tree: seven entries once packed, as tree itself
    // gets none.
    fs::path makeTree()
    {
        fs::path tree = dir / "tree";
        writeFile(tree / "station.sdf", "<station/>\n");
        writeFile(tree / "sub" / "model.bin", binaryContent(300000));
        // The length is given because the text starts with a null; without it the string would be
        // empty.
        writeFile(tree / "sub" / "deeper" / "zero.bin", std::string("\0\0\x01\xff", 4));
        writeFile(tree / "sub" / "empty.txt", "");
        // A folder without files survives packing only if folders get entries of their own.
        fs::create_directories(tree / "emptyFolder");
        return tree;
    }
};

} // namespace

// Packs the tree, checks the archive's table with minizip, unpacks it elsewhere and compares names
// and contents of both trees.
TEST_F(ZipManagerTest, PackUnpack_RoundTripsNestedTreeWithBinaryContent)
{
    fs::path tree = makeTree();
    // The folder out does not exist yet, so Pack has to make it.
    fs::path archive = dir / "out" / "station.zip";
    ZipManager::Pack(tree, archive);

    // Relative '/' names in sorted order, folders included.
    EXPECT_EQ(entryNames(archive),
              (std::vector<std::string>{"emptyFolder/", "station.sdf", "sub/", "sub/deeper/", "sub/deeper/zero.bin",
                                        "sub/empty.txt", "sub/model.bin"}));

    // The progress counts every entry once, from none to all.
    fs::path copy = dir / "copy";
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    ZipManager::Unpack(archive, copy,
                       [&progress](std::size_t done, std::size_t total) { progress.emplace_back(done, total); });
    // Seven entries give eight calls, from (0, 7) before the first entry to (7, 7) after the last.
    // The check is an ASSERT as the loop below relies on the list.
    ASSERT_EQ(progress.size(), 8u);
    for (std::size_t i = 0; i < progress.size(); ++i)
        EXPECT_EQ(progress[i], std::make_pair(i, std::size_t(7)));
    // listTree compares names only, but with empty folders included; the contents follow file by
    // file.
    EXPECT_EQ(listTree(copy), listTree(tree));
    for (const char* file : {"station.sdf", "sub/model.bin", "sub/deeper/zero.bin", "sub/empty.txt"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(readFile(copy / file), readFile(tree / file));
    }
    // Nothing but the archive is left beside it (no temporary files).
    EXPECT_EQ(listTree(dir / "out"), std::vector<std::string>{"station.zip"});
}

// The old file is no archive at all, so Pack must replace it rather than add to it.
TEST_F(ZipManagerTest, Pack_ReplacesArchiveAndKeepsItWhenFolderIsMissing)
{
    fs::path tree = makeTree();
    fs::path archive = dir / "a.zip";
    writeFile(archive, "old");
    ZipManager::Pack(tree, archive);
    EXPECT_TRUE(ZipManager::Exists(archive, "station.sdf"));

    // The bytes are kept to show that a Pack that fails leaves the archive exactly as it was,
    // neither emptied nor removed.
    std::string packed = readFile(archive);
    EXPECT_THROW(ZipManager::Pack(dir / "missing", archive), std::runtime_error);
    EXPECT_EQ(readFile(archive), packed);
}

TEST_F(ZipManagerTest, Pack_LeavesOutSkippedEntriesAndEverythingBelowSkippedFolders)
{
    fs::path tree = makeTree();
    writeFile(tree / ".marker", "x");
    fs::path archive = dir / "a.zip";
    // The filter sees a folder's name without the final '/': "sub/deeper" matches here, while the
    // archive would hold "sub/deeper/". It does not match zero.bin, which is missing below only
    // because its folder was skipped.
    ZipManager::Pack(tree, archive, [](std::string_view name) { return name == ".marker" || name == "sub/deeper"; });
    EXPECT_EQ(entryNames(archive), (std::vector<std::string>{"emptyFolder/", "station.sdf", "sub/", "sub/empty.txt",
                                                             "sub/model.bin"}));
}

TEST_F(ZipManagerTest, ReadAndExists_FindEntriesByName)
{
    fs::path tree = makeTree();
    fs::path archive = dir / "a.zip";
    ZipManager::Pack(tree, archive);

    ZipBuffer model = ZipManager::Read(archive, "sub/model.bin");
    EXPECT_EQ(model.size(), 300000u);
    EXPECT_EQ(model.str(), readFile(tree / "sub" / "model.bin"));
    // An empty entry is a valid result of size 0, not an error.
    EXPECT_EQ(ZipManager::Read(archive, "sub/empty.txt").size(), 0u);

    EXPECT_EQ(ZipManager::EntryNames(archive), entryNames(archive)) << "in the archive's own order";
    EXPECT_TRUE(ZipManager::Exists(archive, "sub/deeper/zero.bin"));
    // Names must match whole, with their path, and in the same case.
    EXPECT_FALSE(ZipManager::Exists(archive, "zero.bin"));
    EXPECT_FALSE(ZipManager::Exists(archive, "Station.sdf"));
    // A missing archive is a plain false for Exists, but an exception for Read below.
    EXPECT_FALSE(ZipManager::Exists(dir / "missing.zip", "station.sdf"));
    EXPECT_THROW(ZipManager::Read(archive, "nothing"), std::runtime_error);
    EXPECT_THROW(ZipManager::Read(dir / "missing.zip", "station.sdf"), std::runtime_error);

    // Without an archive name: the resource archive.
    ScopedEnv resources("KORVELLE_RESOURCES", archive.string());
    // This overload takes only the entry name and finds the archive through KORVELLE_RESOURCES,
    // which the object above sets for its scope.
    EXPECT_TRUE(ZipManager::Exists("sub/model.bin"));
    EXPECT_FALSE(ZipManager::Exists("sub/other.bin"));
}

TEST_F(ZipManagerTest, CopyToFileFromZip_WritesOneEntry)
{
    fs::path archive = dir / "a.zip";
    ZipManager::Pack(makeTree(), archive);
    // The folder made is missing at first and has to come from the copy.
    fs::path target = dir / "made" / "model.bin";
    ZipManager::CopyToFileFromZip(target, archive, "sub/model.bin");
    EXPECT_EQ(readFile(target), binaryContent(300000));

    writeFile(dir / "keep.bin", "keep");
    // The entry must be found before the target is opened for writing; otherwise keep.bin would
    // already be cut to nothing when the exception comes.
    EXPECT_THROW(ZipManager::CopyToFileFromZip(dir / "keep.bin", archive, "nothing"), std::runtime_error);
    EXPECT_EQ(readFile(dir / "keep.bin"), "keep");
}

// Entries get the bare file name, so in/deep/moved.bin becomes moved.bin, and two files of one
// name from different folders would collide.
TEST_F(ZipManagerTest, CreateZip_CopiesAndMovesFilesUnderTheirNames)
{
    writeFile(dir / "in" / "kept.txt", "kept");
    writeFile(dir / "in" / "deep" / "moved.bin", binaryContent(1000));
    fs::path archive = dir / "out" / "built.zip";

    ZipHandle handle = ZipManager::CreateZip(archive);
    ZipManager::CopyFileToZip(dir / "in" / "kept.txt", handle);
    ZipManager::MoveFileToZip(dir / "in" / "deep" / "moved.bin", handle);
    // Neither refusal spoils the handle: the archive closed later holds exactly the two files
    // added before.
    EXPECT_THROW(ZipManager::CopyFileToZip(dir / "in" / "kept.txt", handle), std::runtime_error); // same name
    EXPECT_THROW(ZipManager::CopyFileToZip(dir / "in" / "none.txt", handle), std::runtime_error);
    // Until closed, neither the archive appears nor the moved file goes.
    EXPECT_FALSE(fs::exists(archive));
    EXPECT_TRUE(fs::exists(dir / "in" / "deep" / "moved.bin"));
    // Closing is the moment of commitment: the archive appears under its name and only then are
    // moved files deleted, so data is never without a copy.
    ZipManager::CloseZip(handle);

    EXPECT_FALSE(handle.isOpen());
    EXPECT_EQ(entryNames(archive), (std::vector<std::string>{"kept.txt", "moved.bin"}));
    EXPECT_EQ(ZipManager::Read(archive, "moved.bin").str(), binaryContent(1000));
    EXPECT_EQ(ZipManager::Read(archive, "kept.txt").str(), "kept");
    EXPECT_TRUE(fs::exists(dir / "in" / "kept.txt"));
    EXPECT_FALSE(fs::exists(dir / "in" / "deep" / "moved.bin"));
    EXPECT_EQ(listTree(dir / "out"), std::vector<std::string>{"built.zip"});
}

TEST_F(ZipManagerTest, CreateZip_DroppedWithoutCloseLeavesOldArchiveAndSources)
{
    writeFile(dir / "moved.txt", "data");
    fs::path archive = dir / "out" / "built.zip";
    writeFile(archive, "old archive");
    {
        // The end of this block destroys the handle without CloseZip. That must count as giving
        // up: the source stays, the old archive stays, and no temporary file is left.
        ZipHandle handle = ZipManager::CreateZip(archive);
        ZipManager::MoveFileToZip(dir / "moved.txt", handle);
    }
    EXPECT_EQ(readFile(archive), "old archive");
    EXPECT_EQ(readFile(dir / "moved.txt"), "data");
    EXPECT_EQ(listTree(dir / "out"), std::vector<std::string>{"built.zip"});
}

TEST_F(ZipManagerTest, Unpack_RejectsEntriesThatEscapeTheTarget)
{
    const unsigned long link = S_IFLNK | 0777;
    // Each case pairs a label with one bad entry. "a/../../x" starts inside the target but climbs
    // two levels after going down one, so it ends one level above. The backslash form has the same
    // path but no '/', which a check on '/' alone would miss.
    const std::vector<std::pair<std::string, RawEntry>> cases{
        {"parent", {"../x", "evil"}},
        {"absolute", {"/abs", "evil"}},
        {"nested parent", {"a/../../x", "evil"}},
        {"backslash parent", {"a\\..\\..\\x", "evil"}},
        {"drive letter", {"C:/x", "evil"}},
        {"symbolic link", {"link", "/etc", link}},
    };
    for (const auto& [label, bad] : cases) {
        SCOPED_TRACE(label);
        // A folder of its own for each case keeps the leftovers of one from showing up in the
        // next.
        TempDir root;
        fs::path archive = root / "bad.zip";
        // A harmless entry first: the whole archive is refused before any write.
        makeRawArchive(archive, {{"ok.txt", "fine"}, bad});
        // The target lies two levels down so that "../x" would land in root/target, where the
        // listing below sees it.
        fs::path target = root / "target" / "inner";
        fs::create_directories(target);
        // EXPECT_THROW would accept any runtime_error; catching it here also shows that the entry
        // was refused for its path and not for some other failure.
        try {
            ZipManager::Unpack(archive, target);
            ADD_FAILURE() << "unpacked";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("Unsafe archive"), std::string::npos) << e.what();
        }
        EXPECT_EQ(listTree(root.path()), (std::vector<std::string>{"bad.zip", "target/", "target/inner/"}));
        // An absolute name would land outside root, where the listing cannot see it.
        EXPECT_FALSE(fs::exists("/abs"));
    }
}

// Each unpacked file costs the file system's time: an archive of more
// entries than a station holds is refused before anything is written; one at
// the cap unpacks whole.
TEST_F(ZipManagerTest, Unpack_RefusesMoreEntriesThanTheCap)
{
    TempDir root;
    std::vector<RawEntry> entries;
    // The <= makes one entry more than the cap: e/0 to e/20000 are 20001 entries.
    for (std::uint64_t i = 0; i <= ZipManager::maxUnpackEntries; ++i)
        entries.push_back({"e/" + std::to_string(i), ""});
    const fs::path over = root / "over.zip";
    makeRawArchive(over, entries);
    try {
        ZipManager::Unpack(over, root / "over");
        ADD_FAILURE() << "unpacked";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("holds 20001 entries, more than the 20000"), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(fs::exists(root / "over"));
    // Dropping the last one leaves exactly 20000, the largest number that is accepted.
    entries.pop_back();
    const fs::path at = root / "at.zip";
    makeRawArchive(at, entries);
    ZipManager::Unpack(at, root / "at");
    // The archive has no entry for the folder e itself, so Unpack has to make it for the files.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "at" / "e"), fs::directory_iterator()), 20000);
}

// Here the entry name is harmless and the link is already in the target, so a check of names alone
// cannot notice it.
TEST_F(ZipManagerTest, Unpack_DoesNotFollowLinksInTheTarget)
{
    fs::path outside = dir / "outside";
    fs::create_directories(outside);
    fs::path target = dir / "target";
    fs::create_directories(target);
    fs::create_directory_symlink(outside, target / "link");
    makeRawArchive(dir / "a.zip", {{"link/x", "evil"}});

    try {
        ZipManager::Unpack(dir / "a.zip", target);
        ADD_FAILURE() << "unpacked";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("is a symbolic link"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_empty(outside));
}

TEST_F(ZipManagerTest, Unpack_AcceptsDotComponentsAndReportsBadArchives)
{
    // "." components are dropped, so "./a/./b.txt" becomes a/b.txt, and a name ending in '/' makes
    // a folder.
    makeRawArchive(dir / "a.zip", {{"./a/./b.txt", "b"}, {"dir/", ""}});
    ZipManager::Unpack(dir / "a.zip", dir / "t");
    EXPECT_EQ(listTree(dir / "t"), (std::vector<std::string>{"a/", "a/b.txt", "dir/"}));

    writeFile(dir / "not.zip", "this is not an archive");
    EXPECT_THROW(ZipManager::Unpack(dir / "not.zip", dir / "t2"), std::runtime_error);
    EXPECT_THROW(ZipManager::Unpack(dir / "missing.zip", dir / "t3"), std::runtime_error);
    // An archive that cannot be opened must fail before the target folder is made.
    EXPECT_FALSE(fs::exists(dir / "t3"));
}

TEST_F(ZipManagerTest, ZipReader_ReadsEntriesInAnyOrderFromOneOpening)
{
    fs::path tree = makeTree();
    fs::path archive = dir / "a.zip";
    ZipManager::Pack(tree, archive);

    ZipReader reader(archive);
    EXPECT_TRUE(reader.contains("sub/deeper/zero.bin"));
    EXPECT_FALSE(reader.contains("zero.bin"));
    EXPECT_FALSE(reader.contains("Station.sdf"));
    // Back and forth through the table, and one entry twice.
    for (const char* entry : {"sub/model.bin", "station.sdf", "sub/deeper/zero.bin", "sub/model.bin"})
        EXPECT_EQ(reader.read(entry).str(), readFile(tree / entry)) << entry;
    // Reading must also work after the position has moved to other entries, here for one without
    // content.
    EXPECT_EQ(reader.read("sub/empty.txt").size(), 0u);
    EXPECT_THROW(reader.read("nothing"), std::runtime_error);
    EXPECT_EQ(reader.read("station.sdf").str(), "<station/>\n") << "a failed read leaves the reader usable";

    // The constructor itself opens the archive, so a bad file fails there and not at the first
    // read.
    EXPECT_THROW(ZipReader(dir / "missing.zip"), std::runtime_error);
    writeFile(dir / "not.zip", "plain text");
    EXPECT_THROW(ZipReader(dir / "not.zip"), std::runtime_error);
}

namespace {

// Rewrites the unpacked size that the local and central headers of every
// entry declare, as a hand-made archive can.
void declareUnpackedSize(const fs::path& archive, std::uint32_t size)
{
    std::string bytes = readFile(archive);
    // Writes the size as four bytes, lowest first: 0xf0000000 becomes 00 00 00 f0. The search goes
    // over the raw bytes of the whole file, so the entries' data must not contain the signature.
    const auto patch = [&](const std::string& signature, std::size_t offset) {
        for (auto at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4))
            for (int k = 0; k < 4; ++k)
                bytes[at + offset + k] = static_cast<char>((size >> (8 * k)) & 0xff);
    };
    // The unpacked size is at byte 22 of a local header and at byte 24 of a central one, which has
    // one more two-byte version field. Both are changed so that they agree; the packed size and
    // the data stay as they are.
    patch(std::string("PK\x03\x04", 4), 22);
    patch(std::string("PK\x01\x02", 4), 24);
    writeFile(archive, bytes);
}

// Returns the message so that a test can search it for a part. "no error" holds none of the texts
// searched for, so a call that does not throw fails the search as well.
std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST_F(ZipManagerTest, EntriesThatUnpackFarBeyondTheirPackedSizeAreRefused)
{
    // 24 MiB of zeros pack to about 24 kB: a small zip bomb.
    const fs::path bomb = dir / "bomb.zip";
    makeRawArchive(bomb, {{"ok.txt", "fine"},
                          {"small-zeros.bin", std::string(1 << 20, '\0')},
                          {"bomb.bin", std::string(24u << 20, '\0')}});
    // Guards the setup: 24 MiB must really have become a small file, or the refusals below would
    // prove nothing.
    ASSERT_LT(fs::file_size(bomb), 200000u);
    // 24 << 20 is 25165824. The text stops at "from " because the packed size after it depends on
    // the compressor.
    const std::string refused = "entry bomb.bin unpacks to 25165824 bytes from ";
    EXPECT_NE(errorOf([&] { ZipManager::Read(bomb, "bomb.bin"); }).find(refused), std::string::npos);
    EXPECT_NE(errorOf([&] { ZipManager::Read(bomb, "bomb.bin"); }).find("more than 200 times its packed size"),
              std::string::npos);
    EXPECT_NE(errorOf([&] { ZipManager::CopyToFileFromZip(dir / "copy.bin", bomb, "bomb.bin"); }).find(refused),
              std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "copy.bin"));
    // ok.txt comes first in the archive, yet it must not be written either: all entries are
    // checked before the first one is unpacked.
    EXPECT_NE(errorOf([&] { ZipManager::Unpack(bomb, dir / "target"); }).find(refused), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "target")) << "refused before anything is written";
    EXPECT_NE(errorOf([&] { ZipReader(bomb).read("bomb.bin"); }).find(refused), std::string::npos);
    // Entries within the caps still read, however well they pack.
    EXPECT_EQ(ZipManager::Read(bomb, "ok.txt").str(), "fine");
    // One MiB of zeros also shrinks to far less than a 200th, so the ratio alone does not refuse
    // an entry of this size.
    EXPECT_EQ(ZipManager::Read(bomb, "small-zeros.bin").size(), 1u << 20);

    const fs::path huge = dir / "huge.zip";
    makeRawArchive(huge, {{"huge.bin", binaryContent(1000)}});
    // 0xf0000000 is 4026531840, above the limit of 2 GiB but below 0xffffffff, which in a zip
    // header means that the size is kept in a zip64 field.
    declareUnpackedSize(huge, 0xf0000000u);
    const std::string limit = "entry huge.bin unpacks to 4026531840 bytes, more than the limit of 2147483648 bytes";
    EXPECT_NE(errorOf([&] { ZipManager::Read(huge, "huge.bin"); }).find(limit), std::string::npos)
        << "refused by its declared size, before any memory is reserved";
    EXPECT_NE(errorOf([&] { ZipManager::Unpack(huge, dir / "target"); }).find(limit), std::string::npos);
}
