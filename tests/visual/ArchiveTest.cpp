#include "visual/VantrelResourceArchiveFactory.h"

#include "common/AtomicFile.h"
#include "common/ZipManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using vtl::visual::VantrelResourceArchive;
using vtl::visual::VantrelResourceArchiveFactory;

namespace {

// A package of the given entries, used as the resource package while it lives.
class Package
{
public:
    // The process id keeps test programs running side by side apart. Within one process the folder
    // name repeats, so leftovers are removed first and only one package may be alive at a time.
    explicit Package(const std::vector<std::string>& entries)
    {
        folder = vtl::common::GetPrivateTempDir() / ("archive-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        for (const auto& entry : entries) {
            std::filesystem::create_directories((folder / "content" / entry).parent_path());
            // The temporary stream closes at the end of the statement, so the data is on disk
            // before packing. The text includes the entry's name, which lets tests work out the
            // expected bytes.
            std::ofstream(folder / "content" / entry) << "data of " << entry;
        }
        // The zip sits beside the content folder, not inside it, so it cannot be packed into
        // itself.
        path = folder / "resource.zip";
        vtl::common::ZipManager::Pack(folder / "content", path);
        const char* old = std::getenv("KORVELLE_RESOURCES");
        previous = old ? old : "";
        ::setenv("KORVELLE_RESOURCES", path.c_str(), 1);
    }
    ~Package()
    {
        ::setenv("KORVELLE_RESOURCES", previous.c_str(), 1);
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    std::filesystem::path path;
    std::string previous;
};

} // namespace

TEST(ResourceArchive, FindMatchesFullUrisOfItsOwnFolderOnly)
{
    Package package({"mat/x.material", "material/a.material", "material/sub/b.material", "program/c.glsl"});
    VantrelResourceArchive archive("resource://material", "VantrelResource");
    // The star also crosses slashes, which is why the entry in sub is found.
    EXPECT_EQ(*archive.find("*.material"),
              (Ogre::StringVector{"resource://material/a.material", "resource://material/sub/b.material"}));
    EXPECT_TRUE(archive.find("a.material")->empty()) << "the pattern meets the whole URI";

    const auto infos = archive.findFileInfo("*a.material");
    ASSERT_EQ(infos->size(), 1u);
    EXPECT_EQ(infos->front().filename, "resource://material/a.material");
    // The size is that of the unpacked text: 8 characters for "data of " plus 19 for the entry
    // name, 27 in all.
    EXPECT_EQ(infos->front().uncompressedSize, std::string("data of material/a.material").size());

    VantrelResourceArchive mat("resource://mat", "VantrelResource");
    EXPECT_EQ(*mat.find("*.material"), (Ogre::StringVector{"resource://mat/x.material"})) << "\"mat\" is not \"material\"";
}

TEST(ResourceArchive, NamesResolveIntoTheArchiveAndOpenTheirBytes)
{
    Package package({"material/a.material", "program/c.glsl"});
    VantrelResourceArchive archive("resource://material", "VantrelResource");
    EXPECT_EQ(archive.resolve("a.material"), "resource://material/a.material");
    // A full URI is returned unchanged, even when it names another folder; only bare names are
    // placed under the archive's own.
    EXPECT_EQ(archive.resolve("resource://program/c.glsl"), "resource://program/c.glsl");
    EXPECT_TRUE(archive.exists("a.material"));
    EXPECT_TRUE(archive.exists("resource://program/c.glsl"));
    EXPECT_FALSE(archive.exists("c.glsl"));
    EXPECT_EQ(archive.open("a.material")->getAsString(), "data of material/a.material");
    EXPECT_TRUE(archive.list()->empty());
}

TEST(ResourceArchive, MissingPackageListsNothingAndWritableArchivesAreRefused)
{
    Package package({"material/a.material"});
    // Only the zip goes; the environment variable still names it, so the archive meets a path with
    // no file behind it.
    std::filesystem::remove(package.path);
    VantrelResourceArchive archive("resource://material", "VantrelResource");
    EXPECT_TRUE(archive.find("*")->empty());

    VantrelResourceArchiveFactory factory;
    EXPECT_EQ(factory.getType(), "VantrelResource");
    EXPECT_EQ(factory.createInstance("resource://material", false), nullptr);
    std::unique_ptr<Ogre::Archive> readOnly(factory.createInstance("resource://material", true));
    ASSERT_NE(readOnly, nullptr);
    EXPECT_THROW(VantrelResourceArchive("material", "VantrelResource"), std::logic_error);
}

TEST(ResourceArchive, CorruptEntryTableIsAnError)
{
    Package package({"material/a.material"});
    // Claim a file name far longer than what follows the entry's header.
    std::string bytes;
    {
        // The inner block closes the reader before the same file is rewritten.
        std::ifstream in(package.path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // This is the signature that starts an entry in a zip's central directory.
    const auto header = bytes.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(header, std::string::npos);
    // The name length is two bytes, low byte first, so ff 7f claims 32767 characters.
    bytes[header + 28] = '\xff';
    bytes[header + 29] = '\x7f';
    std::ofstream(package.path, std::ios::binary | std::ios::trunc) << bytes;

    VantrelResourceArchive archive("resource://material", "VantrelResource");
    try {
        // The error has to come from find: the archive is constructed outside the try block, so an
        // exception there would fail the test.
        archive.find("*.material");
        FAIL() << "a corrupt entry table was read";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Get current file info failed");
    }
}
