/*
 * Checks how CreateMechanismElem turns a parsed library template into an element ready for the
 * station. The templates are written as XML with small fixed ids, and the tests compare the result
 * with ids counted from NextId(), which they read just before the call. The call edits the
 * template in place, so each import parses a fresh one. Besides renumbering, the tests cover which
 * library uri and document type the element ends up with, and the errors raised for templates that
 * contradict themselves.
 */
#include "MechanismTestSupport.h"

#include "layout/MechanismElem.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace layouttest {
namespace {

using vtl::layout::CreateMechanismElem;

using MechanismElemTest = StationTest;

std::string bodyXml(unsigned id, bool withColour)
{
    std::string xml = "<body id=\"" + std::to_string(id) + "\"><geometry><file_type>brep</file_type><uri>vtlib://3:Body_" +
                      std::to_string(id) + ".brep</uri></geometry>";
    if (withColour)
        xml += "<visual><color_uri>vtlib://3:Body_" + std::to_string(id) + ".xml</color_uri></visual>";
    return xml + "</body>";
}

// Two links, one joint, a part on each link, a dependency and two tool data.
std::string toolTemplate(const std::string& head = "<document_type>UserLibrary</document_type>")
{
    // The tool's parent 5 names nothing in the template, so a test can see it being reset to 0.
    // The default head is replaced when a test needs another document type or uri.
    return "<tool id=\"3\"><name>Template</name><parent>5</parent>" + head + linkXml(10, "<child>20</child>") +
           linkXml(11, "<child>21</child>") + jointXml(12, 1, 10, 11) +
           "<dependency id=\"13\"><joint>1</joint></dependency>"
           "<tooldata id=\"14\"></tooldata><tooldata id=\"15\"></tooldata></tool>"
           "<part id=\"20\"><parent>10</parent>" + bodyXml(30, true) + "</part>"
           "<part id=\"21\"><parent>11</parent>" + bodyXml(31, false) + bodyXml(32, false) + "</part>";
}

TEST_F(MechanismElemTest, ToolTemplate_IsRenumberedWithItsReferencesRewritten)
{
    const auto tmpl = parseStation(toolTemplate());
    // Reading NextId() does not use the id up, so the tool itself must receive exactly m.
    const unsigned m = sdf::SdfManager::NextId();
    const auto tool = CreateMechanismElem("Gun", "tool", dir / "lib" / "Gun.vtlib", tmpl, makePose(1, 2, 3));
    // The returned element is the template's own tool element, not a copy, which is why the parts
    // can be read from tmpl afterwards.
    ASSERT_EQ(tool, tmpl->get("tool"));

    EXPECT_EQ(tool->getId(), m);
    EXPECT_EQ(tool->asString("name"), "Gun");
    EXPECT_TRUE(tool->asPose("pose").isApprox(makePose(1, 2, 3)));
    EXPECT_EQ(tool->asUInt("parent"), 0u);
    EXPECT_EQ(tool->asString("uri"), "file://" + (dir / "lib" / "Gun.vtlib").string());

    std::vector<std::shared_ptr<sdf::Element>> links, parts, tooldata;
    for (const auto& e : tool->children("link"))
        links.push_back(e);
    for (const auto& e : tmpl->children("part"))
        parts.push_back(e);
    for (const auto& e : tool->children("tooldata"))
        tooldata.push_back(e);
    ASSERT_EQ(links.size(), 2u);
    ASSERT_EQ(parts.size(), 2u);
    ASSERT_EQ(tooldata.size(), 2u);
    const auto joint = tool->get("joint");
    // A missing body makes at() throw, which fails the test instead of reading past the end.
    const auto body = [&](std::size_t part, std::size_t index) {
        std::vector<std::shared_ptr<sdf::Element>> bodies;
        for (const auto& e : parts[part]->children("body"))
            bodies.push_back(e);
        return bodies.at(index);
    };

    // Ids in the order the elements are renumbered.
    EXPECT_EQ(links[0]->getId(), m + 1);
    EXPECT_EQ(links[1]->getId(), m + 2);
    EXPECT_EQ(joint->getId(), m + 3);
    EXPECT_EQ(parts[0]->getId(), m + 4);
    EXPECT_EQ(body(0, 0)->getId(), m + 5);
    EXPECT_EQ(parts[1]->getId(), m + 6);
    EXPECT_EQ(body(1, 0)->getId(), m + 7);
    EXPECT_EQ(body(1, 1)->getId(), m + 8);
    EXPECT_EQ(tool->get("dependency")->getId(), m + 9);
    EXPECT_EQ(tooldata[0]->getId(), m + 10);
    EXPECT_EQ(tooldata[1]->getId(), m + 11);
    // Twelve objects take m to m + 11, so no id is skipped or left over.
    EXPECT_EQ(sdf::SdfManager::NextId(), m + 12);

    // References follow their objects.
    EXPECT_EQ(joint->asUInt("parent"), m + 1);
    EXPECT_EQ(joint->asUInt("child"), m + 2);
    EXPECT_EQ(links[0]->asUInt("child"), m + 4);
    EXPECT_EQ(links[1]->asUInt("child"), m + 6);
    EXPECT_EQ(parts[0]->asUInt("parent"), m + 1);
    EXPECT_EQ(parts[1]->asUInt("parent"), m + 2);
    // Joint indices are no ids.
    EXPECT_EQ(tool->get("dependency")->asUInt("joint"), 1u);

    const std::string owner = "vtlib://" + std::to_string(m) + ":";
    EXPECT_EQ(body(0, 0)->asString("geometry/uri"), owner + "Body_30.brep");
    EXPECT_EQ(body(0, 0)->asString("visual/color_uri"), owner + "Body_30.xml");
    EXPECT_EQ(body(1, 1)->asString("geometry/uri"), owner + "Body_32.brep");
    // A body without a colour uri must not be given one by the rewriting.
    EXPECT_FALSE(body(1, 0)->exists("visual/color_uri"));
}

// Points the model library folder somewhere else for one test.
class LibraryFolder
{
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not survive a change to the environment.
    explicit LibraryFolder(const std::filesystem::path& folder)
    {
        if (const char* old = std::getenv("KORVELLE_LIBRARY"))
            previous = old;
        ::setenv("KORVELLE_LIBRARY", folder.c_str(), 1);
    }
    // Runs however the test ends, so later tests in the same process see the former environment
    // again. A variable that was not set before is removed, not left empty.
    ~LibraryFolder()
    {
        if (previous)
            ::setenv("KORVELLE_LIBRARY", previous->c_str(), 1);
        else
            ::unsetenv("KORVELLE_LIBRARY");
    }

private:
    // Empty when the variable was not set, which is different from being set to an empty text.
    std::optional<std::string> previous;
};

TEST_F(MechanismElemTest, LibraryDocumentTypes)
{
    const LibraryFolder libraryFolder(dir / "lib");
    // The test writes no file at this path; the cases turn on where the uris lead.
    const auto library = dir / "lib" / "Gun.vtlib";
    const std::string ownUri = "file://" + library.string();
    struct Case {
        const char* name;
        std::string type;
        std::string uri;
        std::string expectedType;
        std::string expectedUri;
    };
    const Case cases[] = {
        {"user library", "UserLibrary", "file:///old/Gun.vtlib", "UserLibrary", ownUri},
        {"system library, same file", "SystemLibrary", ownUri, "SystemLibrary", ownUri},
        {"system library, same file unnormalised", "SystemLibrary",
         "file://" + (dir / "lib" / "." / "Gun.vtlib").string(), "SystemLibrary",
         "file://" + (dir / "lib" / "." / "Gun.vtlib").string()},
        {"system library, other file", "SystemLibrary", "file:///elsewhere/Gun.vtlib", "UserLibrary", ownUri},
        {"system library in the library folder", "SystemLibrary", "library://Gun.vtlib", "SystemLibrary",
         "library://Gun.vtlib"},
        {"station object", "", "station://data/Gun", "", "station://data/Gun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tmpl = parseStation(
            toolTemplate("<document_type>" + c.type + "</document_type><uri>" + c.uri + "</uri>"));
        const auto tool = CreateMechanismElem("Gun", "tool", library, tmpl, makePose(0, 0, 0));
        EXPECT_EQ(tool->asString("document_type"), c.expectedType);
        EXPECT_EQ(tool->asString("uri"), c.expectedUri);
    }
    // A system library's uri that cannot be resolved fails the import with the resolver's error.
    const auto import = [&](const std::string& uri) {
        const auto tmpl = parseStation(
            toolTemplate("<document_type>SystemLibrary</document_type><uri>" + uri + "</uri>"));
        CreateMechanismElem("Gun", "tool", library, tmpl, makePose(0, 0, 0));
    };
    // With the library folder at dir/lib, this path would lead back to the very same file, yet the
    // step through the parent folder is refused.
    EXPECT_THROW(import("library://../lib/Gun.vtlib"), std::runtime_error);
    // Caught by hand because the message matters too. ADD_FAILURE covers the case where the import
    // returns without throwing.
    try {
        import("ftp://host/Gun.vtlib");
        ADD_FAILURE() << "imported";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "uri prefix error: ftp");
    }
}

TEST_F(MechanismElemTest, DeviceTemplate_FramesFollowTheirLinks)
{
    // Parent 99 is not in the template and must become 0, while the frame's parent link 8 must
    // follow the link to m + 1.
    const auto tmpl = parseStation(
        "<device id=\"7\"><parent>99</parent>" + linkXml(8) +
        "<device_frame id=\"9\"><parent_link>8</parent_link><mounting>true</mounting></device_frame></device>");
    const unsigned m = sdf::SdfManager::NextId();
    const auto device = CreateMechanismElem("Track", "device", dir / "Track.vtlib", tmpl, makePose(0, 0, 0));
    EXPECT_EQ(device->getId(), m);
    EXPECT_EQ(device->asUInt("parent"), 0u);
    EXPECT_EQ(device->get("link")->getId(), m + 1);
    EXPECT_EQ(device->get("device_frame")->getId(), m + 2);
    EXPECT_EQ(device->get("device_frame")->asUInt("parent_link"), m + 1);
}

TEST_F(MechanismElemTest, BrokenTemplates_AreReported)
{
    struct Case {
        const char* name;
        std::string xml;
        // A plain function pointer is enough, since the lambdas capture nothing. It judges type,
        // message or both, as the case needs.
        bool (*expected)(const std::exception&);
    };
    const Case cases[] = {
        {"link without id", "<tool id=\"3\"><link><name>L</name></link></tool>",
         [](const std::exception& e) { return std::string(e.what()) == "element does not have 'id' attribute"; }},
        // A missing object is named with what names it, in the library's words.
        {"child outside the template", "<tool id=\"3\">" + linkXml(10, "<child>77</child>") + "</tool>",
         [](const std::exception& e) {
             // Only the end of the message is compared, because its start contains the path of the
             // temporary folder, which changes from run to run.
             return dynamic_cast<const std::out_of_range*>(&e) &&
                    std::string(e.what()).ends_with(
                        "T.vtlib is broken: the link 'Link_10' names the child 77, which the library does not define");
         }},
        {"joint naming a missing link",
         "<tool id=\"3\">" + linkXml(10) + linkXml(11) + jointXml(20, 1, 10, 11) + jointXml(21, 2, 11, 15) +
             "</tool>",
         [](const std::exception& e) {
             return dynamic_cast<const std::out_of_range*>(&e) &&
                    std::string(e.what()).ends_with(
                        "the joint 'Joint_21' names the child link 15, which the library does not define");
         }},
        {"coupling naming a missing joint",
         "<tool id=\"3\">" + linkXml(10) + linkXml(11) + jointXml(20, 1, 10, 11) +
             "<dependency id=\"21\"><joint>1</joint><use_factor>true</use_factor><lead_joint>4</lead_joint>"
             "<factor>1</factor></dependency></tool>",
         [](const std::exception& e) {
             // The lead joint is given by index, not by id: the mechanism has only joint 1, so 4
             // matches nothing.
             return std::string(e.what()).ends_with(
                 "T.vtlib is broken: the coupling of joint 1 names joint 4, which the mechanism 'T' does not have");
         }},
        {"part without parent", "<tool id=\"3\">" + linkXml(10) + "</tool><part id=\"20\"></part>",
         [](const std::exception& e) {
             // The part has neither name nor parent, and the message shows the missing parent as
             // 0.
             return dynamic_cast<const std::out_of_range*>(&e) &&
                    std::string(e.what()).ends_with("the part '' names the parent 0, which the library does not define");
         }},
        {"body uri without entry",
         "<tool id=\"3\">" + linkXml(10) +
             "</tool><part id=\"20\"><parent>10</parent><body id=\"30\"><geometry><uri>Body.brep</uri>"
             "</geometry></body></part>",
         [](const std::exception& e) { return dynamic_cast<const std::runtime_error*>(&e) != nullptr; }},
        {"joints in a loop",
         "<tool id=\"3\">" + linkXml(10) + linkXml(11) + linkXml(12) + jointXml(20, 1, 10, 11) +
             jointXml(21, 2, 11, 12) + jointXml(22, 3, 12, 11) + "</tool>",
         [](const std::exception& e) {
             const std::string what = e.what();
             // Joints 2 and 3 lead from link 11 to 12 and back to 11. The text in the brackets is
             // left open, and only what surrounds it is checked.
             return what.starts_with("the joints of mechanism 'T' (") && what.ends_with(") form a loop");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            CreateMechanismElem("T", "tool", dir / "T.vtlib", parseStation(c.xml), makePose(0, 0, 0));
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& error) {
            // The actual message is printed on a mismatch, as the predicate's result alone would
            // not show what was thrown.
            EXPECT_TRUE(c.expected(error)) << error.what();
        }
    }
}

} // namespace
} // namespace layouttest
