/*
 * Reads, writes and changes the colour files of bodies and checks which colours come back when a
 * file is absent, incomplete or unreadable. The fixture creates a real station in a temporary
 * folder, because station URIs resolve against the open station. A test builds body elements with
 * a type and a colour URI, puts colour files into the station's data folder, and then calls
 * BodyColorTool by element, by id or by path. Calls by id and library URIs find their objects
 * through SdfManager, so those tests register elements first. Write tests also look at the files
 * themselves, to see that refused writes leave nothing behind.
 */
#include "geometry/BodyColorTool.h"

#include "common/AtomicFile.h"
#include "common/ZipManager.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "station/StationData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using vtl::ColorInfo;
using vtl::geometry::BodyColorTool;

// Builds the expected file text, tabs included, since one test compares it character by character
// with what the tool writes. Faces are a list, not a map, so that duplicates and a chosen order
// can be written; an empty index leaves the index element out.
std::string colorFile(std::vector<std::pair<std::string, std::string>> faces, std::string body = "#123456")
{
    std::string text = "<?xml version=\"1.0\"?>\n<root>\n\t<bodycolor>\n\t\t<color>" + body
                       + "</color>\n\t</bodycolor>\n";
    for (const auto& [index, color] : faces) {
        text += "\t<facecolor>\n";
        if (!index.empty())
            text += "\t\t<index>" + index + "</index>\n";
        text += "\t\t<color>" + color + "</color>\n\t</facecolor>\n";
    }
    return text + "</root>\n";
}

// Owns the registered objects and the temporary folder; both are gone after each test.
class BodyColorToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (vtl::common::GetPrivateTempDir() / "geometry-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, hence the writable string and its use as the
        // folder afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // The station has to exist before its element is fetched. Its files live in the folder
        // Cell beside Cell.x, and most tests write to data without creating it.
        vtl::station::Create(dir / "Cell.x");
        station = vtl::GetStationElem();
        data = dir / "Cell" / "data";
    }

    void TearDown() override
    {
        // Each object leaves the manager before it is deleted, so the manager does not keep a
        // dangling pointer or an id that a later test would find. This comes before the station
        // closes.
        for (auto* object : registered) {
            sdf::SdfManager::Remove(object->getId());
            delete object;
        }
        vtl::station::Close();
        // The error code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A body element with the given id (0: none), file type and colour URI (none when empty).
    std::shared_ptr<sdf::Element> body(unsigned id, const std::string& type = "brep", const std::string& colorUri = "")
    {
        // Each body gets a part of its own with id 900 + id, away from the body ids: body 12 sits
        // in part 912.
        auto element = station->appendObject("part", 900 + id, "Part")->append("body");
        if (id != 0)
            element->setId(id);
        element->Set("geometry/file_type", type);
        if (!colorUri.empty())
            element->Set("visual/color_uri", colorUri);
        return element;
    }

    // The fixture keeps the pointer, because TearDown deletes it.
    void registerObject(const std::shared_ptr<sdf::Element>& element)
    {
        registered.push_back(sdf::SdfManager::Add(new sdf::SdfObject(element, sdf::ObjectType::Body)));
    }

    static void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    fs::path dir;
    fs::path data;
    std::shared_ptr<sdf::Element> station;
    std::vector<sdf::SdfObject*> registered;
};

TEST_F(BodyColorToolTest, GetColorInfo_ReadTable)
{
    // Face 3 appears twice, and the later entry #0000FF must win over #000003.
    write(data / "Twice.xml", colorFile({{"3", "#000003"}, {"5", "#000005"}, {"3", "#0000FF"}}));
    // The middle entry has no index, so reading ends there: face 1 is kept and face 4 is not
    // reached.
    write(data / "Gap.xml", colorFile({{"1", "#000001"}, {"", "#000002"}, {"4", "#000004"}}));
    write(data / "Alpha.xml", colorFile({{"2", "#11223344"}}, "#AABBCCDD"));
    write(data / "Junk.xml", "not xml");
    // A "visual/color_uri" that is there but empty names no file: no built-in colour.
    const auto emptyUri = [this](unsigned id, const std::string& type) {
        // body() skips an empty URI altogether, so the element is created here by touch.
        auto element = body(id, type);
        element->touch("visual/color_uri");
        return element;
    };
    // An empty expected body colour stands for a URI that is present but yields no colours. The
    // built-in colour per type applies when there is no URI at all.
    const struct
    {
        const char* name;
        std::shared_ptr<sdf::Element> body;
        std::string bodyColor;
        std::map<std::uint32_t, std::string> faces;
    } cases[] = {
        {"no body element", nullptr, "#ED1C24", {}},
        {"stl without colour file", body(1, "stl"), "#76AD97", {}},
        {"brep without colour file", body(2, "brep"), "#30DFF3", {}},
        {"step without colour file", body(3, "step"), "#EEEEEE", {}},
        {"other type without colour file", body(4, "obj"), "#EEEEEE", {}},
        {"duplicate index: the last one holds", body(5, "brep", "station://data/Twice.xml"), "#123456",
         {{3, "#0000FF"}, {5, "#000005"}}},
        {"a missing index stops reading", body(6, "brep", "station://data/Gap.xml"), "#123456", {{1, "#000001"}}},
        {"alpha digits kept", body(7, "brep", "station://data/Alpha.xml"), "#AABBCCDD", {{2, "#11223344"}}},
        {"missing file", body(8, "brep", "station://data/None.xml"), "", {}},
        {"unreadable file", body(9, "brep", "station://data/Junk.xml"), "", {}},
        {"brep with an empty colour uri", emptyUri(10, "brep"), "", {}},
        {"stl with an empty colour uri", emptyUri(11, "stl"), "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ColorInfo info = BodyColorTool::GetColorInfo(c.body);
        EXPECT_EQ(info.bodyColor, c.bodyColor);
        // Copied into an ordered map, so the comparison takes the same type as the table and a
        // failure prints in index order.
        const std::map<std::uint32_t, std::string> faces(info.faceColors.begin(), info.faceColors.end());
        EXPECT_EQ(faces, c.faces);
    }
    // The schema default type is "step".
    auto untyped = station->appendObject("part", 950, "Part")->append("body");
    EXPECT_EQ(BodyColorTool::GetBodyColor(untyped), "#EEEEEE");
}

TEST_F(BodyColorToolTest, IdForms_LookTheBodyUp)
{
    write(data / "Faces.xml", colorFile({{"2", "#000002"}}));
    auto element = body(11, "brep", "station://data/Faces.xml");
    registerObject(element);
    EXPECT_EQ(BodyColorTool::GetBodyColor(11u), "#123456");
    EXPECT_EQ(BodyColorTool::GetFaceColor(11, 2), "#000002");
    // The file has no entry for face 3, so the body colour answers for it.
    EXPECT_EQ(BodyColorTool::GetFaceColor(11, 3), "#123456");
    EXPECT_EQ(BodyColorTool::GetColorInfo(11u).faceColors.size(), 1u);
    // No object is registered under 4020, and the lookup reports that instead of giving a default
    // colour.
    EXPECT_THROW(BodyColorTool::GetColorInfo(4020u), std::out_of_range);
    EXPECT_THROW(BodyColorTool::ChangeFaceColorInColorFile(4020u, 1, "#000000"), std::out_of_range);
}

TEST_F(BodyColorToolTest, WriteAndChange_RoundTrip)
{
    auto element = body(12);
    // The element has no colour URI yet: the write derives the file name from id 12 and stores the
    // URI in the element.
    BodyColorTool::SetBodyColorAndFaceColorInColorFile(element, ColorInfo{"#111111", {{2, "#222222"}, {9, "#999999"}}});
    EXPECT_EQ(element->asString("visual/color_uri"), "station://data/Body_12.xml");
    EXPECT_EQ(BodyColorTool::GetColorFileUri(element), "station://data/Body_12.xml");
    ASSERT_TRUE(fs::exists(data / "Body_12.xml"));
    ColorInfo info = BodyColorTool::GetColorInfo(element);
    EXPECT_EQ(info.bodyColor, "#111111");
    EXPECT_EQ(info.faceColors, (std::unordered_map<std::uint32_t, std::string>{{2, "#222222"}, {9, "#999999"}}));

    // One entry replaced, one appended; the rest stays.
    BodyColorTool::ChangeFaceColorInColorFile(element, 9, "#000009");
    // Face 4 gets the same colour as the body and is still stored as an entry of its own.
    BodyColorTool::ChangeFaceColorInColorFile(element, 4, "#111111");
    info = BodyColorTool::GetColorInfo(element);
    EXPECT_EQ(info.bodyColor, "#111111");
    EXPECT_EQ(info.faceColors, (std::unordered_map<std::uint32_t, std::string>{
                                   {2, "#222222"}, {9, "#000009"}, {4, "#111111"}}));

    // Writing again replaces the whole file.
    BodyColorTool::SetBodyColorInColorFile(data / "Body_12.xml", "#333333");
    info = BodyColorTool::GetColorInfo(element);
    EXPECT_EQ(info.bodyColor, "#333333");
    EXPECT_TRUE(info.faceColors.empty());

    // The file is the indented form, with faces in index order.
    BodyColorTool::SetBodyColorAndFaceColorInColorFile(data / "Body_12.xml",
                                                       ColorInfo{"#010203", {{7, "#070707"}, {1, "#010101"}}});
    std::ifstream in(data / "Body_12.xml");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, colorFile({{"1", "#010101"}, {"7", "#070707"}}, "#010203"));
}

TEST_F(BodyColorToolTest, FailedWrite_IsReportedAndKeepsWhatWasThere)
{
    // A folder where the file should go: the new file cannot take its place.
    fs::create_directories(data / "Body_15.xml" / "keep");
    EXPECT_THROW(BodyColorTool::SetBodyColorInColorFile(data / "Body_15.xml", "#151515"), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(data / "Body_15.xml" / "keep"));
    // No temporary file is left beside it.
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(data))
        left.push_back(entry.path().filename());
    // Exactly one name is expected, which also relies on the data folder of a new station being
    // empty.
    EXPECT_EQ(left, std::vector<fs::path>{"Body_15.xml"});
}

TEST_F(BodyColorToolTest, ChangeFaceColor_WithoutAFileKeepsTheShownColour)
{
    // Without a colour file an stl body shows #76AD97. The new file must carry that as its body
    // colour, or changing face 5 would recolour the other faces.
    auto element = body(13, "stl");
    BodyColorTool::ChangeFaceColorInColorFile(element, 5, "#050505");
    EXPECT_EQ(element->asString("visual/color_uri"), "station://data/Body_13.xml");
    const ColorInfo info = BodyColorTool::GetColorInfo(element);
    EXPECT_EQ(info.bodyColor, "#76AD97");
    EXPECT_EQ(info.faceColors, (std::unordered_map<std::uint32_t, std::string>{{5, "#050505"}}));

    // A file that does not parse is not overwritten.
    write(data / "Junk.xml", "not xml");
    // The change needs the existing content first; if that cannot be read, it throws before
    // writing.
    EXPECT_THROW(BodyColorTool::ChangeFaceColorInColorFile(body(14, "brep", "station://data/Junk.xml"), 1, "#000000"),
                 std::runtime_error);
    std::ifstream in(data / "Junk.xml");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not xml");
}

TEST_F(BodyColorToolTest, WritesOutsideTheStationFolder_AreRefused)
{
    // Lies inside the temporary folder, so it is cleaned up, but beside the station folder Cell.
    const fs::path outside = dir / "outside";
    fs::create_directories(outside);
    // A path through this link looks as if it were in data, while its target is not; comparing the
    // path text alone would let it through.
    fs::create_symlink(outside, data / "link");
    const ColorInfo info{"#FFFFFF", {}};
    const std::string fileUri = "file://" + (outside / "c.xml").string();
    // Each case reaches outside by another way. The path with .. goes up from data over Cell, so
    // it ends at b.xml in the temporary folder.
    const struct
    {
        const char* name;
        std::function<void()> write;
    } cases[] = {
        {"plain path", [&] { BodyColorTool::SetBodyColorInColorFile(outside / "a.xml", "#FFFFFF"); }},
        {"path with ..",
         [&] { BodyColorTool::SetBodyColorAndFaceColorInColorFile(data / ".." / ".." / "b.xml", info); }},
        {"file uri", [&] { BodyColorTool::SetBodyColorAndFaceColorInColorFile(body(21, "brep", fileUri), info); }},
        {"station uri leaving the folder",
         [&] { BodyColorTool::SetBodyColorAndFaceColorInColorFile(body(22, "brep", "station://../d.xml"), info); }},
        {"link to outside", [&] { BodyColorTool::SetBodyColorInColorFile(data / "link" / "e.xml", "#FFFFFF"); }},
        {"change through a file uri",
         [&] { BodyColorTool::ChangeFaceColorInColorFile(body(23, "brep", fileUri), 1, "#FFFFFF"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.write(), std::runtime_error);
    }
    // An exception is not enough: a file written before the throw would be found here, also one
    // that came through the link.
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_FALSE(fs::exists(dir / "b.xml"));

    // A library URI is read only: the scheme does not resolve to a file.
    EXPECT_THROW(BodyColorTool::SetBodyColorAndFaceColorInColorFile(body(24, "brep", "vtlib://1:Body.xml"), info),
                 std::logic_error);
}

TEST_F(BodyColorToolTest, GetColorFileUri_NeedsAnIdAndChangesNothingWithout)
{
    // Id 0 makes body() leave the id out, and the default file name cannot be formed without it.
    auto element = body(0);
    try {
        BodyColorTool::GetColorFileUri(element);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "element does not have 'id' attribute");
    }
    // The error must come before the URI element is created, or the body would look as if it had
    // an empty colour URI.
    EXPECT_FALSE(element->exists("visual/color_uri"));
    // A URI that is already set is returned as it is; id 31 does not turn it into Body_31.xml.
    EXPECT_EQ(BodyColorTool::GetColorFileUri(body(31, "brep", "station://data/Mine.xml")), "station://data/Mine.xml");
}

TEST_F(BodyColorToolTest, LibraryColourFile_IsReadFromTheArchive)
{
    // Only serves as the source for the archive entry, which takes its file name.
    write(data / "Body.xml", colorFile({{"1", "#0A0A0A"}}, "#ABCDEF"));
    const fs::path archive = dir / "Parts.vtlib";
    auto handle = vtl::common::ZipManager::CreateZip(archive);
    vtl::common::ZipManager::CopyFileToZip(data / "Body.xml", handle);
    vtl::common::ZipManager::CloseZip(handle);
    auto library = station->appendObject("part", 41, "Library");
    library->Set("uri", "file://" + archive.string());
    registerObject(library);

    const ColorInfo info = BodyColorTool::GetColorInfo(body(42, "brep", "vtlib://41:Body.xml"));
    EXPECT_EQ(info.bodyColor, "#ABCDEF");
    EXPECT_EQ(info.faceColors.at(1), "#0A0A0A");
}

} // namespace
