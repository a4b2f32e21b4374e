/*
 * Checks how station documents are read from text and files, and how they are written back. The
 * central test reads a fixture, edits it, writes it and reads it again, and demands the same bytes
 * from the second save. Other tests pin down error texts and exception categories, what the reader
 * fills in or leaves out, text encoding, and saves that replace a file or fail. Tests that touch
 * the disk share a base class that gives them a temporary folder; its listing also reveals files
 * left behind by a save.
 */
#include "sdformat/SDF.h"

#include "sdformat/Element.h"

#include "rob/Pose.h"
#include "rob/ToolData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sdf::SDF;

// The folder comes from a macro that must be defined when the tests are compiled. The fixture is
// only read; edited documents are saved to the temporary folder.
const fs::path fixture = fs::path(KORVELLE_TEST_DATA_DIR) / "sdformat" / "station.sdf";

// Reads in binary mode so that comparisons see the exact bytes. A file that cannot be opened gives
// an empty string.
std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, so the file is flushed and closed before the function returns and can
// be read right away. Existing content is replaced.
void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A private folder (mode 0700) removed at the end of the test.
class SdfFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer and not
        // the path itself.
        std::string pattern = (fs::temp_directory_path() / "vtlsdf-XXXXXX").string();
        // A fatal failure here keeps the test body from running without its folder.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<std::string> folderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order; sorting makes the list comparable with a fixed
        // one.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
};

// The child labels in document order, without values, so it also works for children that have
// none.
std::string tags(const sdf::Element& element)
{
    std::string text;
    for (const auto& child : element.elements())
        text += (text.empty() ? "" : " ") + child->label();
    return text;
}

TEST_F(SdfFiles, HandWrittenStationReadsEditsAndWritesBackIdentically)
{
    const auto document = SDF::ReadSdfFromFile(fixture);
    const auto root = document->Root();
    EXPECT_EQ(root->label(), "sdf");
    const auto station = root->get("station");
    ASSERT_TRUE(station);
    // The strict form would throw if the id were missing, so this proves that it was read from the
    // file.
    EXPECT_EQ(station->getId(true), 1u);
    // Entity references are decoded while reading: the tree holds a plain ampersand here and plain
    // angle brackets in the frame's name.
    EXPECT_EQ(station->asString("name"), "Cell & Co");
    EXPECT_EQ(station->asUInt("next_dataid"), 12u);
    EXPECT_EQ(station->asString("frame/name"), "Frame <1>");
    EXPECT_EQ(station->asPose("frame/pose"), vtl::rob::PoseTemplate<double>({1, 2, 3}, {1, 0, 0, 0}));
    EXPECT_EQ(station->asUInt("frame/anchor"), 7u);
    EXPECT_FALSE(station->asBool("part/detectable"));
    EXPECT_EQ(station->asDouble("vendor_data/entry/value"), 2.5);

    // Unknown children are left out, their siblings read; required children
    // missing from the file follow the children that were read.
    EXPECT_EQ(tags(*station->get("part")), "name uri detectable pose");
    // One note per item left out; the next check looks just for the child's name in it, not for
    // the whole wording.
    ASSERT_EQ(document->skipped().size(), 1u);
    EXPECT_NE(document->skipped()[0].find("colour"), std::string::npos);
    EXPECT_EQ(tags(*station),
              "name next_dataid vendor_data tool part frame last_viewpoint_pose visibility");
    // The fixture's station has no such child, so the pose added by the reader equals a default
    // pose.
    EXPECT_EQ(station->asPose("last_viewpoint_pose"), vtl::rob::PoseTemplate<double>());
    EXPECT_EQ(tags(*station->get("tool")), "tooldata name pose");
    EXPECT_EQ(tags(*station->get("tool/tooldata")), "name value");

    // An empty string text is the empty string, not the schema's default.
    EXPECT_EQ(station->asString("tool/tooldata/name"), "");
    int entries = 0;
    for (const auto& entry : station->get("vendor_data")->children("entry")) {
        // The counter is compared before it is raised, so the check applies to the second entry
        // alone.
        if (entries++ == 1) {
            EXPECT_EQ(entry->asString("value"), "");
        }
    }

    // Both kinds of quote and an ampersand, to send characters with special meaning through a save
    // and a new read.
    station->Set("frame/name", std::string("Frame 'B' & \"C\""));
    station->Set("next_dataid", 13u);
    station->touch("visibility")->Append("objectid", 5u);
    const fs::path first = folder / "first.sdf";
    document->Write(first);
    const std::string written = readText(first);
    // The 32 characters are the 19 of the root tag, a line break, four spaces and the eight of
    // "<station". They stop before the station's attributes.
    EXPECT_EQ(written.substr(0, 32), "<sdf version='1.0'>\n    <station");
    EXPECT_NE(written.find("<name>Frame 'B' &amp; \"C\"</name>"), std::string::npos);
    // The empty string must keep its type name and both tags, or the next read could not tell it
    // from a missing value.
    EXPECT_NE(written.find("<value type='string'></value>"), std::string::npos);

    const auto again = SDF::ReadSdfFromFile(first);
    EXPECT_EQ(again->Root()->asString("station/frame/name"), "Frame 'B' & \"C\"");
    EXPECT_EQ(again->Root()->asUInt("station/next_dataid"), 13u);
    const fs::path second = folder / "second.sdf";
    again->Write(second);
    // Reading and writing once more changes nothing: a saved file is a stable form. The next line
    // shows the same for reading from a string.
    EXPECT_EQ(readText(second), written);
    EXPECT_EQ(SDF::ReadSdfFromString(written)->Root()->toXMLString(""), written);
    // Nothing but the two saved files is in the folder, so saving leaves no temporary file.
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"first.sdf", "second.sdf"}));
}

TEST(SDF, ReaderErrorsHaveTheirTextsAndCategories)
{
    // Logic stands for std::logic_error and Runtime for std::runtime_error. Neither derives from
    // the other, so the handler that catches the error tells its category.
    enum Category { Logic, Runtime };
    struct Case
    {
        const char* text;
        Category category;
        const char* message;
    };
    // Broken XML and a wrong version are logic errors; a well-formed document that does not fit
    // the schema is a runtime error. The version is compared as text, so "1.00" and "1.0 " are
    // refused although they look like the same number. The root has no parent, hence the empty
    // name in its message. An empty double is an error, unlike an empty string.
    const std::vector<Case> cases{
        {"", Logic, "read sdf string failed"},
        {"<sdf version='1.0'>", Logic, "read sdf string failed"},
        {"<other version='1.0'/>", Runtime, "ReadDoc error"},
        {"<sdf/>", Logic, "no version"},
        {"<sdf version='1.00'/>", Logic, "wrong version"},
        {"<sdf version='1.0 '/>", Logic, "wrong version"},
        {"<sdf version='2.0'/>", Logic, "wrong version"},
        {"<sdf version='1.0' extra='x'/>", Runtime, "invalid element 'sdf' of ''"},
        // found by fuzzing: the version was checked on the first and kept from the last
        {"<sdf version='1.0' version='0.0'/>", Runtime, "duplicate attribute 'version' in element 'sdf'"},
        {"<sdf version='1.0'><station id='1' id='2'/></sdf>", Runtime,
         "duplicate attribute 'id' in element 'station'"},
        {"<sdf version='1.0'><station>text<name>x</name></station></sdf>", Runtime,
         "element 'station' cannot have a value"},
        {"<sdf version='1.0'><station><frame colour='red'/></station></sdf>", Runtime,
         "invalid element 'frame' of 'station'"},
        {"<sdf version='1.0'><station><smart_component><connection/></smart_component></station></sdf>", Runtime,
         "required attribute 'id' not exist"},
        {"<sdf version='1.0'><station><vendor_data><entry><value type='double'/></entry></vendor_data></station></sdf>",
         Runtime, "invalid element 'value' of 'entry'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            SDF::ReadSdfFromString(c.text);
            // Reached only when nothing was thrown. An exception of another kind passes both
            // handlers and is reported by the test framework.
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& error) {
            EXPECT_EQ(c.category, Logic);
            EXPECT_STREQ(error.what(), c.message);
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(c.category, Runtime);
            EXPECT_STREQ(error.what(), c.message);
        }
    }

    // An empty path and a path that does not exist share the prefix but give different reasons
    // behind it.
    for (const fs::path& path : {fs::path(), fs::path("/no/such/station.sdf")}) {
        try {
            SDF::ReadSdfFromFile(path);
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& error) {
            EXPECT_TRUE(std::string_view(error.what()).starts_with("read sdf file failed: ")) << error.what();
            EXPECT_NE(std::string_view(error.what()).find(path.empty() ? "no file given" : "/no/such/station.sdf: no such file"),
                      std::string_view::npos) << error.what();
        }
    }
}

// A file's errors name the file, the line and the reason after the system's text.
TEST_F(SdfFiles, FileErrorsNameTheFileLineAndReason)
{
    // The flag plays the part of the category in the string tests, but the messages here are
    // compared with the file's path in them.
    struct Case
    {
        const char* text;
        bool runtime;
        std::string expected; // after "<file>"
    };
    const std::vector<Case> cases{
        {"<sdf version='1.0'>\n<station>\n<name>x</nam>\n</station></sdf>", false, ": line 3: Start-end tags mismatch"},
        {"<other version='1.0'/>", true, ": no <sdf> element"},
        {"<sdf version='1.0'>\n<station>\n<frame colour='red'/>\n</station></sdf>", true,
         ": line 3: invalid element 'frame' of 'station'"},
    };
    // One file serves all cases, since writing replaces its content.
    const fs::path file = folder / "station.sdf";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeText(file, c.text);
        // A missing root element has its own prefix and no line number; the other two cases share
        // the general one.
        const std::string prefix = c.expected == ": no <sdf> element" ? "ReadDoc error: " : "read sdf file failed: ";
        try {
            SDF::ReadSdfFromFile(file);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_TRUE(c.runtime);
            EXPECT_EQ(error.what(), prefix + file.string() + c.expected);
        } catch (const std::logic_error& error) {
            EXPECT_FALSE(c.runtime);
            EXPECT_EQ(error.what(), prefix + file.string() + c.expected);
        }
    }
}

TEST(SDF, ReadingFillsAndSkipsAsTheSchemaSays)
{
    // The literal is cut in two because a raw string takes escapes literally: the carriage return
    // and line feed must come from an ordinary literal between the parts. The parser turns the
    // pair into one line feed, so the value is read as "a\nb".
    const auto document = SDF::ReadSdfFromString(std::string(R"(<sdf version="1.0">
        <station>
          <robot><name>unknown</name></robot>
          <name>  </name>
          <next_dataid type="string">12</next_dataid>
          <vendor_data>
            <entry><name>bad</name><value type="complex">1</value></entry>
            <entry><name>open</name><value type="annotated">1</value></entry>
            <entry><name>crlf</name><value type="string">a)") + "\r\n" + R"(b</value></entry>
          </vendor_data>
          <collisionset><nearmiss/></collisionset>
        </station>
      </sdf>)");
    const auto station = document->Root()->get("station");
    ASSERT_TRUE(station);
    EXPECT_EQ(tags(*station), "name next_dataid vendor_data collisionset last_viewpoint_pose visibility");
    // The robot and the two values with the types "complex" and "annotated" make three.
    EXPECT_EQ(document->skipped().size(), 3u);

    // White space only is empty text; an empty string is read as empty.
    EXPECT_EQ(station->asString("name"), "");
    // An element with neither text nor end tag is read as an empty string too.
    EXPECT_EQ(station->asString("collisionset/nearmiss"), "");
    // Only open (annotated) values take their type from the document.
    EXPECT_EQ(station->asUInt("next_dataid"), 12u);
    // The type given in the text was ignored in favour of the described one, and it is not written
    // back.
    EXPECT_EQ(station->get("next_dataid")->toXMLString(""), "<next_dataid>12</next_dataid>\n");

    // A value of an unknown type is left out and the required value re-added
    // without one.
    std::vector<std::string> values;
    for (const auto& entry : station->get("vendor_data")->children("entry"))
        values.push_back(entry->get("value")->toXMLString(""));
    // "annotated" is the schema's word for an open value and no value type itself, so it is
    // refused just like "complex". Both entries then hold a value element without content.
    EXPECT_EQ(values, (std::vector<std::string>{"<value/>\n", "<value/>\n", "<value type='string'>a\nb</value>\n"}));

    // Required children are added with their own required children.
    EXPECT_EQ(tags(*station->get("collisionset")), "nearmiss active groupa groupb");
    // This child was missing from the text, so true is its default.
    EXPECT_TRUE(station->asBool("collisionset/active"));
}

// Earlier versions wrote a "generated" record on generated moves. Instructions
// know no such child: such a station still reads, the record is left out and
// the next save no longer carries it.
TEST(SDF, AMoveRecordOfEarlierVersionsIsLeftOutAndTheStationStillReads)
{
    const auto document = SDF::ReadSdfFromString(R"(<sdf version='1.0'>
        <station>
          <task id='5'><path id='6'>
            <instruction id='7'><source>process generated</source><generated>yes</generated><comment>c</comment></instruction>
          </path></task>
        </station>
      </sdf>)");
    const auto instruction = document->Root()->get("station/task/path/instruction");
    ASSERT_TRUE(instruction);
    // The siblings before and after the dropped record are both read, so skipping does not end the
    // reading of the instruction.
    EXPECT_EQ(instruction->asString("source"), "process generated");
    EXPECT_EQ(instruction->asString("comment"), "c");
    ASSERT_EQ(document->skipped().size(), 1u);
    EXPECT_NE(document->skipped()[0].find("<generated> in <instruction>"), std::string::npos) << document->skipped()[0];
    // The closing bracket in the pattern matters: the source text also contains the word
    // "generated", but there it is followed by the start of an end tag.
    EXPECT_EQ(document->Root()->toXMLString("").find("generated>"), std::string::npos);
}

TEST_F(SdfFiles, FilesAreReadWithTheirEncoding)
{
    const std::u16string text = u"<sdf version='1.0'><station><name>Zelle \u00c4</name></station></sdf>";
    // The two bytes FF FE mark UTF-16 with the low byte first. The explicit length states exactly
    // how many bytes to take.
    std::string bytes("\xff\xfe", 2);
    // Writes the low byte of each unit before the high one, to match the mark: U+00C4 becomes C4
    // 00. The read must return it as UTF-8, which is C3 84.
    for (const char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xff));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    writeText(folder / "utf16.sdf", bytes);
    EXPECT_EQ(SDF::ReadSdfFromFile(folder / "utf16.sdf")->Root()->asString("station/name"), "Zelle \xc3\x84");
}

TEST_F(SdfFiles, WritingIsAtomic)
{
    // A document without a station, since the root does not require one; it is written as a single
    // self-closing tag.
    const auto document = SDF::SpawnFromRootTemplate();
    const fs::path target = folder / "station.sdf";
    // Old content makes sure that the save replaces an existing file rather than adding to it.
    writeText(target, "old");
    document->Write(target);
    EXPECT_EQ(readText(target), "<sdf version='1.0'/>\n");

    try {
        // The parent folder does not exist and is not created by the save, as the final listing
        // confirms.
        document->Write(folder / "missing" / "station.sdf");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "write file failure");
    }

    // A failed replacement leaves what was there and no temporary file.
    const fs::path occupied = folder / "occupied";
    // A folder with content stands where the file should go, so the replacement must fail at a
    // target that exists.
    fs::create_directory(occupied);
    writeText(occupied / "keep", "kept");
    EXPECT_THROW(document->Write(occupied), std::runtime_error);
    EXPECT_EQ(readText(occupied / "keep"), "kept");
    // Neither failed save left a file behind, and the earlier good one is still in place.
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"occupied", "station.sdf"}));
}

} // namespace
