#include "TestSupport.h"

#include "station/Library.h"
#include "station/Uri.h"

#include "common/ZipManager.h"
#include "sdformat/Element.h"
#include "sdformat/SDF.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfObject.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;
using stationtest::ScopedEnv;
using stationtest::TempDir;
using stationtest::writeFile;

namespace {

enum class Outcome { Path, Escapes, BadScheme };

struct UriCase {
    std::string uri;
    Outcome outcome;
    std::string expected; // the path ("{station}" and "{library}" replaced), or the scheme
};

class UriTest : public ::testing::Test {
protected:
    UriTest()
        : library(dir / "library"),
          station(dir / "D" / "Cell"),
          libraryEnv("KORVELLE_LIBRARY", library.string())
    {
        vtl::station::SetCurrentStationFolder(station);
    }

    TempDir dir;
    fs::path library;
    fs::path station;
    ScopedEnv libraryEnv;
};

TEST_F(UriTest, UriToFilePath_ResolvesEverySchemeAndRefusesEscapes)
{
    const std::vector<UriCase> cases = {
        {"/models/a.stp", Outcome::Path, "/models/a.stp"},
        {"models/a b.stp", Outcome::Path, "models/a b.stp"},
        {"file:///models/a.stp", Outcome::Path, "/models/a.stp"},
        // Files the user picked are taken as given, for reading.
        {"file://../shared/a.stp", Outcome::Path, "../shared/a.stp"},
        {"library://robots/r1.vtlib", Outcome::Path, "{library}/robots/r1.vtlib"},
        {"station://data/Body_7.xml", Outcome::Path, "{station}/data/Body_7.xml"},
        {"station://data/./sub/../Body_7.xml", Outcome::Path, "{station}/data/Body_7.xml"},
        {"station://", Outcome::Path, "{station}"},
        {"system://12/task_1.ubin", Outcome::Path, "{station}/system/12/task_1.ubin"},
        {"station://../../x", Outcome::Escapes, ""},
        {"station://data/../../x", Outcome::Escapes, ""},
        {"station://..", Outcome::Escapes, ""},
        {"station:///etc/passwd", Outcome::Escapes, ""},
        {"system://../station.sdf", Outcome::Escapes, ""},
        {"library://../../home/u/.ssh/id_rsa", Outcome::Escapes, ""},
        {"vtlib://15:meshes/link1.stl", Outcome::BadScheme, "vtlib"},
        {"resource://fonts/a.ttf", Outcome::BadScheme, "resource"},
        {"Station://data/x", Outcome::BadScheme, "Station"},
        {"http://example.com/x", Outcome::BadScheme, "http"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        switch (c.outcome) {
        case Outcome::Path: {
            std::string expected = c.expected;
            if (expected.starts_with("{station}"))
                expected.replace(0, 9, station.string());
            if (expected.starts_with("{library}"))
                expected.replace(0, 9, library.string());
            EXPECT_EQ(vtl::UriToFilePath(c.uri), fs::path(expected));
            break;
        }
        case Outcome::Escapes:
            EXPECT_THROW(vtl::UriToFilePath(c.uri), std::runtime_error);
            break;
        case Outcome::BadScheme:
            try {
                vtl::UriToFilePath(c.uri);
                ADD_FAILURE() << "no error";
            } catch (const std::logic_error& error) {
                EXPECT_EQ(std::string(error.what()), "uri prefix error: " + c.expected);
            }
            break;
        }
    }
}

TEST_F(UriTest, ParseLibraryObjectId_TakesUnsigned32BitIds)
{
    struct Case {
        std::string text;
        std::optional<unsigned> id; // nothing: the error below
        bool outOfRange;
    };
    const std::vector<Case> cases = {
        {"15", 15u, false},
        {"2147483648", 2147483648u, false},
        {"4294967294", 4294967294u, false},
        {"4294967295", 4294967295u, false},
        {" +7", 7u, false},
        {"12abc", 12u, false},
        {"4294967296", std::nullopt, true},
        {"99999999999", std::nullopt, true},
        {"", std::nullopt, false},
        {"abc", std::nullopt, false},
        // No object has a negative id: as unregistered as any other.
        {"-1", std::nullopt, true},
        {" -0", std::nullopt, true},
        {"-", std::nullopt, false},
        {"-x", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.id)
            EXPECT_EQ(vtl::station::ParseLibraryObjectId(c.text), *c.id);
        else if (c.outOfRange)
            EXPECT_THROW(vtl::station::ParseLibraryObjectId(c.text), std::out_of_range);
        else
            EXPECT_THROW(vtl::station::ParseLibraryObjectId(c.text), std::invalid_argument);
    }
}

TEST_F(UriTest, ReadFileFromUri_ReadsResourceEntries)
{
    writeFile(dir / "res" / "fonts" / "a.ttf", "font bytes");
    vtl::common::ZipManager::Pack(dir / "res", dir / "resource.zip");
    ScopedEnv resources("KORVELLE_RESOURCES", (dir / "resource.zip").string());

    const auto buffer = vtl::ReadFileFromURI("resource://fonts/a.ttf");
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->str(), "font bytes");
    EXPECT_THROW(vtl::ReadFileFromURI("resource://fonts/missing.ttf"), std::runtime_error);

    // Other schemes name no archive entry.
    const auto other = vtl::ReadFileFromURI("station://data/Body_7.xml");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->size(), 0u);
}

// A library object as the layout registers one: a view over an element whose
// "uri" names the library archive.
class LibraryObject {
public:
    LibraryObject(unsigned id, const std::string& archiveUri)
        : document(sdf::SDF::SpawnFromRootTemplate())
    {
        auto part = document->Root()->touch("station")->appendObject("part", id, "Robot");
        part->Set("uri", archiveUri);
        object = std::make_unique<sdf::SdfObject>(part, sdf::ObjectType::Part);
        sdf::SdfManager::Add(object.get());
    }
    ~LibraryObject() { sdf::SdfManager::Remove(object->getId()); }

private:
    std::shared_ptr<sdf::SDF> document;
    std::unique_ptr<sdf::SdfObject> object;
};

TEST_F(UriTest, ReadFileFromUri_ReadsEntriesOfLibraryObjectsWithIdsAbove2To31)
{
    writeFile(dir / "lib" / "meshes" / "link1.stl", "solid link1");
    vtl::common::ZipManager::Pack(dir / "lib", library / "robots" / "r1.vtlib");

    const unsigned high = 3000000001u;
    LibraryObject robot(high, "library://robots/r1.vtlib");
    LibraryObject escaping(high + 1, "library://../outside.vtlib");

    const auto buffer = vtl::ReadFileFromURI("vtlib://3000000001:meshes/link1.stl");
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->str(), "solid link1");

    EXPECT_THROW(vtl::ReadFileFromURI("vtlib://3000000001:meshes/missing.stl"), std::runtime_error);
    EXPECT_THROW(vtl::ReadFileFromURI("vtlib://3000000009:meshes/link1.stl"), std::out_of_range);
    EXPECT_THROW(vtl::ReadFileFromURI("vtlib://4294967296:meshes/link1.stl"), std::out_of_range);
    EXPECT_THROW(vtl::ReadFileFromURI("vtlib://robot:meshes/link1.stl"), std::invalid_argument);
    EXPECT_THROW(vtl::ReadFileFromURI("vtlib://3000000002:meshes/link1.stl"), std::runtime_error);
}

TEST_F(UriTest, ReadTemplateFromLib_ReadsTheKindsDocument)
{
    const fs::path content = dir / "content";
    writeFile(content / "manipulator.sdf",
              "<?xml version='1.0'?>\n<sdf version=\"1.0\"><station>"
              "<manipulator id=\"5\"><name>R1</name></manipulator></station></sdf>\n");
    writeFile(content / "tool.sdf", "<sdf version=\"1.0\"/>");
    writeFile(content / "broken.sdf", "<sdf version=\"1.0\"><station>");
    writeFile(content / "empty.sdf", "");
    const fs::path archive = dir / "models.vtlib";
    vtl::common::ZipManager::Pack(content, archive);

    const auto station = vtl::ReadTemplateFromLib(archive, "manipulator");
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->label(), "station");
    const auto robot = station->get("manipulator");
    ASSERT_NE(robot, nullptr);
    EXPECT_EQ(robot->getId(), 5u);
    EXPECT_EQ(robot->Get<std::string>("name"), "R1");

    // A document without a station gets one from the schema.
    const auto created = vtl::ReadTemplateFromLib(archive, "tool");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->label(), "station");

    for (const char* name : {"broken", "empty"}) {
        SCOPED_TRACE(name);
        try {
            vtl::ReadTemplateFromLib(archive, name);
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "read sdf string failed");
        }
    }
    EXPECT_THROW(vtl::ReadTemplateFromLib(archive, "device"), std::runtime_error);
}

} // namespace
