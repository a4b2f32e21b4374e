/*
 * Verifies the built-in schema texts: that exactly the expected ones are registered, that they
 * follow the schema language, that their includes resolve and that their defaults can be read. A
 * table pairs the file names with the root element they describe and drives several tests. Two
 * functions call each other to replace includes by the included items; they pass along the chain
 * of texts now open, to detect cycles, and the set of texts reached. Checks of the language run on
 * the text as written, because expansion removes the includes, while checks of labels, defaults
 * and order run on the expanded tree.
 */
#include "sdformat/SchemaRegistry.h"
#include "sdformat/TypeManager.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace schema_registry_test {
namespace {

using sdf::SchemaRegistry;

// Every built-in text and the root element it describes ("" for the texts
// that only exist to be included).
const std::vector<std::pair<std::string, std::string>> expectedRoots = {
    {"approach_retract.sdf", "approach_retract"},
    {"argument.sdf", "argument"},
    {"assembly.sdf", "assembly"},
    {"attachment.sdf", "attachment"},
    {"body.sdf", "body"},
    {"bodyface.sdf", "bodyface"},
    {"bodyedge.sdf", "bodyedge"},
    {"collisionset.sdf", "collisionset"},
    {"connection.sdf", "connection"},
    {"controller.sdf", "controller"},
    {"dataitem.sdf", "dataitem"},
    {"device.sdf", "device"},
    {"drivesettings.sdf", "drive_settings"},
    {"entry_exit.sdf", "entry_exit"},
    {"frame.sdf", "frame"},
    {"feature_shape.sdf", "feature_shape"},
    {"geometry.sdf", "geometry"},
    {"instruction.sdf", "instruction"},
    {"isodirorder.sdf", "iso_direction_order"},
    {"joint.sdf", "joint"},
    {"link.sdf", "link"},
    {"machiningrange.sdf", "machining_range"},
    {"manipulator.sdf", "manipulator"},
    {"material.sdf", "material"},
    {"mechanicalunit.sdf", "mechanical_unit"},
    {"mechanicalunitgroup.sdf", "mechanical_unit_group"},
    {"mechanism.sdf", ""},
    {"mfg.sdf", "mfg"},
    {"object.sdf", ""},
    {"operation.sdf", "operation"},
    {"part.sdf", "part"},
    {"path.sdf", "path"},
    {"path_gen.sdf", "path_gen"},
    {"pointcloud.sdf", "pointcloud"},
    {"pose.sdf", "pose"},
    {"process_contouroffset.sdf", "process_contouroffset"},
    {"process_curveoffset.sdf", "process_curveoffset"},
    {"process_curveoperation.sdf", "process_curveoperation"},
    {"process_edgeoperation.sdf", "process_edgeoperation"},
    {"process_facecontouring.sdf", "process_facecontouring"},
    {"process_layeredadditive.sdf", "process_layeredadditive"},
    {"process_multifacessection.sdf", "process_multifacessection"},
    {"process_multipleiso.sdf", "process_multipleiso"},
    {"process_radialcoverage.sdf", "process_radialcoverage"},
    {"process_singleiso.sdf", "process_singleiso"},
    {"project.sdf", "project"},
    {"property.sdf", "property"},
    {"root.sdf", "sdf"},
    {"signal.sdf", "signal"},
    {"simulation.sdf", "simulation"},
    {"smartcomponent.sdf", "smart_component"},
    {"state.sdf", "state"},
    {"station.sdf", "station"},
    {"task.sdf", "task"},
    {"ulvar_task.sdf", "task"},
    {"tool.sdf", "tool"},
    {"vendor_data.sdf", "vendor_data"},
    {"viewpoint.sdf", "view_point"},
    {"visibility.sdf", "visibility"},
    {"visual.sdf", "visual"},
    {"wrist.sdf", "wrist"},
};

// The element nodes directly below the parent, in document order; text and other nodes are passed
// over.
std::vector<pugi::xml_node> items(const pugi::xml_node& parent)
{
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node child : parent.children())
        if (child.type() == pugi::node_element)
            found.push_back(child);
    return found;
}

// Replaces every include below node by the items of the text it names,
// remembering which texts were reached; a text that includes itself, directly
// or not, is an error.
void expandIncludes(pugi::xml_node node, std::vector<std::string>& chain, std::set<std::string>& reached);

// Loads one text and expands it in place, so the document ends up without includes. It throws on a
// cycle, an unknown name or broken XML. The name is taken off the chain only on a normal return,
// so start with a new chain after an error.
void loadExpanded(pugi::xml_document& document, const std::string& fileName, std::vector<std::string>& chain,
                  std::set<std::string>& reached)
{
    // The chain is searched, not the reached set, because including a text twice side by side is
    // allowed. If a includes b and b includes a, the chain is a, b when a comes up again, and that
    // is the cycle.
    if (std::find(chain.begin(), chain.end(), fileName) != chain.end())
        throw std::runtime_error("include cycle through " + fileName);
    // The starting text counts as reached too, which the test of the root text relies on.
    reached.insert(fileName);
    const std::string& text = SchemaRegistry::text("1.0", fileName);
    const pugi::xml_parse_result parsed = document.load_string(text.c_str());
    if (!parsed)
        throw std::runtime_error(fileName + ": " + parsed.description());
    // The name must be on the chain while its own includes are expanded and off it afterwards, or
    // a later sibling include of the same text would look like a cycle.
    chain.push_back(fileName);
    expandIncludes(document, chain, reached);
    chain.pop_back();
}

void expandIncludes(pugi::xml_node node, std::vector<std::string>& chain, std::set<std::string>& reached)
{
    for (pugi::xml_node child = node.first_child(); child;) {
        // Taken before the child may be removed, since a removed node can no longer lead to its
        // sibling.
        pugi::xml_node next = child.next_sibling();
        if (std::string_view(child.name()) == "include") {
            pugi::xml_document included;
            // The included text is already fully expanded when it returns, so the copied items
            // need no second pass.
            loadExpanded(included, child.attribute("filename").value(), chain, reached);
            // Inserting before the include puts the items in its place and in their own order.
            // They have to be copies, because the included document ends with this block.
            for (pugi::xml_node item : included.children())
                node.insert_copy_before(item, child);
            // Removed last, since it marks the place for the insertions above.
            node.remove_child(child);
        } else {
            // Includes can stand at any depth, so the other nodes are searched as well.
            expandIncludes(child, chain, reached);
        }
        child = next;
    }
}

// Splits at white space of any length; empty text gives no words.
std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> found;
    for (std::string word; in >> word;)
        found.push_back(word);
    return found;
}

// True when both texts are numbers from start to end and have equal values. "1" and "1.0" match;
// "1.5x" does not count as a number, because the parse stops before its end.
bool sameNumber(const std::string& a, const std::string& b)
{
    double x = 0, y = 0;
    const auto ra = std::from_chars(a.data(), a.data() + a.size(), x);
    const auto rb = std::from_chars(b.data(), b.data() + b.size(), y);
    return ra.ec == std::errc() && ra.ptr == a.data() + a.size() && rb.ec == std::errc()
           && rb.ptr == b.data() + b.size() && x == y;
}

// A default must be read completely by its type: printed back, it gives the
// same words (numbers compared by value), so no field was silently dropped.
void expectDefaultParses(const std::string& where, const std::string& type, const std::string& text)
{
    SCOPED_TRACE(where + " type '" + type + "' default '" + text + "'");
    const sdf::TypeManager& types = sdf::TypeManager::inst();
    // Leaves this function at once for an unknown type, as nothing below makes sense without a
    // known one.
    ASSERT_TRUE(types.contains(type));
    const std::any value = types.fromString(text, type);
    // The value read must belong to the very type that was named, checked by mapping it back to
    // its name.
    EXPECT_EQ(types.typeName(value.type()), type);
    const std::string printed = types.toString(value);
    if (type == "string") {
        // Strings must come back unchanged, spaces included; comparing words would hide a
        // difference there.
        EXPECT_EQ(printed, text);
    } else if (type == "bool") {
        // The accepted spellings are checked on the default itself, since printing a bool yields
        // one spelling and "true" might come back as "1".
        EXPECT_TRUE(text == "0" || text == "1" || text == "true" || text == "false");
    } else if (!text.empty()) {
        // An empty default of another type has no words to compare; for it, being read with the
        // right type is enough.
        const auto expected = words(text);
        const auto got = words(printed);
        // A dropped field shows up as a different number of words: three numbers printed back as
        // two stop here, before the loop could run past the shorter list.
        ASSERT_EQ(expected.size(), got.size()) << printed;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(expected[i] == got[i] || sameNumber(expected[i], got[i])) << expected[i] << " vs " << got[i];
    }
}

// The three accepted marks for how often an item may occur. A missing attribute reads as empty
// text and is therefore refused.
bool isFlag(std::string_view required)
{
    return required == "0" || required == "1" || required == "*";
}

// The schema language, on a text as written (includes not yet expanded).
void expectWellWritten(const pugi::xml_node& node, const std::string& path)
{
    for (const pugi::xml_node& item : items(node)) {
        const std::string kind = item.name();
        const std::string where = path + "/" + item.attribute("name").value();
        SCOPED_TRACE(where);
        // Descriptions hold plain text, with no elements inside.
        if (kind == "description") {
            EXPECT_TRUE(items(item).empty());
        } else if (kind == "include") {
            // Asking for the text throws when the name is not registered, so a misspelt include is
            // caught here, next to the item that contains it.
            EXPECT_NO_THROW(SchemaRegistry::text("1.0", item.attribute("filename").value()));
        } else if (kind == "attribute") {
            // Tests that the attribute is present, not that it has content: an empty default is
            // fine, a left-out one is not.
            for (const char* needed : {"name", "type", "default", "required"})
                EXPECT_TRUE(item.attribute(needed)) << needed;
            EXPECT_TRUE(isFlag(item.attribute("required").value()));
            // Open types are reserved for elements; an attribute must name a fixed type.
            EXPECT_STRNE(item.attribute("type").value(), "annotated");
            EXPECT_TRUE(items(item).size() <= 1);
        } else if (kind == "element") {
            EXPECT_TRUE(item.attribute("name"));
            EXPECT_TRUE(isFlag(item.attribute("required").value()));
            const std::string type = item.attribute("type").value();
            // An element without a type holds no value and an open one has no type to read a
            // default with. The others must state a default, even an empty one.
            if (!type.empty() && type != "annotated") {
                EXPECT_TRUE(item.attribute("default"));
            }
            expectWellWritten(item, where);
        } else {
            ADD_FAILURE() << "unknown item " << kind;
        }
    }
}

// After expansion: attribute labels are unique per element and every default
// reads with its declared type.
void expectExpandedConsistent(const pugi::xml_node& node, const std::string& path)
{
    // One set per element, since the same label may appear in different elements. Child names are
    // not checked for repeats, because an included description may bring in a name that is used
    // again.
    std::set<std::string> labels;
    for (const pugi::xml_node& item : items(node)) {
        const std::string kind = item.name();
        const std::string name = item.attribute("name").value();
        const std::string type = item.attribute("type").value();
        if (kind == "attribute") {
            // insert reports false in second when the label was already there.
            EXPECT_TRUE(labels.insert(name).second) << path << " repeats attribute " << name;
            expectDefaultParses(path + "@" + name, type, item.attribute("default").value());
        } else if (kind == "element") {
            if (!type.empty() && type != "annotated")
                expectDefaultParses(path + "/" + name, type, item.attribute("default").value());
            expectExpandedConsistent(item, path + "/" + name);
        } else {
            // Any include still present at this point would fail, so this also confirms that the
            // expansion was complete.
            EXPECT_EQ(kind, "description") << path;
        }
    }
}

TEST(SchemaRegistry, HoldsExactlyTheBuiltInTextsUnderVersionOne)
{
    EXPECT_EQ(SchemaRegistry::versions(), std::vector<std::string>{"1.0"});
    std::set<std::string> expected;
    for (const auto& entry : expectedRoots)
        expected.insert(entry.first);
    // The set would swallow a name listed twice in the table, so its size also proves that the 61
    // names differ.
    ASSERT_EQ(expected.size(), 61u);
    std::set<std::string> registered;
    for (const auto& entry : SchemaRegistry::files("1.0"))
        registered.insert(entry.first);
    // Comparing whole sets finds a missing text as well as an extra one.
    EXPECT_EQ(registered, expected);

    // Unknown files and unknown versions both throw rather than giving an empty text.
    EXPECT_THROW(SchemaRegistry::text("1.0", "missing.sdf"), std::out_of_range);
    EXPECT_THROW(SchemaRegistry::text("1.1", "root.sdf"), std::out_of_range);
    EXPECT_THROW(SchemaRegistry::files("2.0"), std::out_of_range);
}

TEST(SchemaRegistry, EveryTextIsWellFormedResolvesItsIncludesAndReadsItsDefaults)
{
    // File name and root name are separate facts and can differ: "drivesettings.sdf" describes
    // "drive_settings", and two texts describe a "task".
    for (const auto& [fileName, root] : expectedRoots) {
        SCOPED_TRACE(fileName);
        const std::string& text = SchemaRegistry::text("1.0", fileName);
        ASSERT_FALSE(text.empty());

        pugi::xml_document written;
        ASSERT_TRUE(written.load_string(text.c_str()));
        // Must see the text before expansion, while the include items are still there to be
        // checked.
        expectWellWritten(written, fileName);

        pugi::xml_document expanded;
        std::vector<std::string> chain;
        std::set<std::string> reached;
        // Fails here on a cycle, an unknown include or broken XML in an included text. The checks
        // below need the complete tree.
        ASSERT_NO_THROW(loadExpanded(expanded, fileName, chain, reached));
        const auto top = items(expanded);
        // An empty root name marks a text made for inclusion: it has several items at the top
        // instead of one element around them.
        if (root.empty()) {
            EXPECT_GT(top.size(), 1u);
            for (const pugi::xml_node& item : top)
                EXPECT_TRUE(std::string_view(item.name()) == "attribute" || std::string_view(item.name()) == "element");
        } else {
            ASSERT_EQ(top.size(), 1u);
            EXPECT_STREQ(top.front().name(), "element");
            EXPECT_EQ(top.front().attribute("name").value(), root);
        }
        // Starts at the document, so the attributes at the top of an include-only text are checked
        // for repeats too.
        expectExpandedConsistent(expanded, fileName);
    }
}

// Only the project text stands apart: every other one is reached from root.sdf.
TEST(SchemaRegistry, RootReachesEveryTextButTheProject)
{
    pugi::xml_document document;
    std::vector<std::string> chain;
    std::set<std::string> reached;
    loadExpanded(document, "root.sdf", chain, reached);
    // root.sdf stays in the expected set, because loading records the starting text as reached.
    // The equality also proves that the project text is not reached.
    std::set<std::string> expected;
    for (const auto& entry : expectedRoots)
        if (entry.first != "project.sdf")
            expected.insert(entry.first);
    EXPECT_EQ(reached, expected);
}

// Expected names for one text, joined by single spaces in document order. The required children
// are a selection of the children, given separately.
struct Content
{
    std::string fileName;
    std::string attributes;
    std::string children;
    std::string requiredChildren;
};

// Joins the names of the nodes of one kind, keeping order and repeats, both of which the test
// compares. With requiredOnly, just the mark "1" counts; "0" and "*" are left out.
std::string join(const std::vector<pugi::xml_node>& nodes, std::string_view kind, bool requiredOnly = false)
{
    std::string names;
    for (const pugi::xml_node& node : nodes) {
        if (node.name() != kind)
            continue;
        if (requiredOnly && std::string_view(node.attribute("required").value()) != "1")
            continue;
        names += (names.empty() ? "" : " ") + std::string(node.attribute("name").value());
    }
    return names;
}

// Attributes and children after inclusion, in order, where a child name comes
// twice and the order decides which description governs.
TEST(SchemaRegistry, IncludesKeepTheOrderOfItems)
{
    // The wrist shows why order matters: it has "parent" twice, first from the included items and
    // again on its own, and one of the two is required. In the tool and the device "parent" also
    // comes twice, but neither is required.
    const std::vector<Content> contents = {
        {"root.sdf", "version", "station", ""},
        {"station.sdf", "id",
         "name parent child user_file next_dataid last_viewpoint_pose vendor_data manipulator tool device "
         "controller part assembly pointcloud smart_component simulation attachment collisionset frame task "
         "operation view_point visibility",
         "last_viewpoint_pose visibility"},
        {"wrist.sdf", "id", "name parent child user_file parent pose", "parent pose"},
        {"tool.sdf", "id",
         "parent tooldata document_type name parent child user_file uri detectable pose link joint "
         "mechanism_poses dependency",
         "pose"},
        {"device.sdf", "id",
         "document_type name parent child user_file uri detectable pose link joint mechanism_poses dependency "
         "parent device_frame",
         "pose"},
        {"path.sdf", "id", "name parent child user_file parent instruction", "parent"},
        {"ulvar_task.sdf", "", "task_id entry uri compiled binary use_mechanical_unit_group", "task_id entry compiled"},
        {"connection.sdf", "id", "index source destination", "source destination"},
    };
    for (const Content& content : contents) {
        SCOPED_TRACE(content.fileName);
        pugi::xml_document document;
        std::vector<std::string> chain;
        std::set<std::string> reached;
        loadExpanded(document, content.fileName, chain, reached);
        // These texts describe a single element, so the first node of the document is that element
        // and its items are what is compared.
        const auto inside = items(document.first_child());
        EXPECT_EQ(join(inside, "attribute"), content.attributes);
        EXPECT_EQ(join(inside, "element"), content.children);
        EXPECT_EQ(join(inside, "element", true), content.requiredChildren);
    }

    // The device frame carries the object items and a pose inside it.
    pugi::xml_document device;
    std::vector<std::string> chain;
    std::set<std::string> reached;
    loadExpanded(device, "device.sdf", chain, reached);
    // Found by the value of its name attribute, since the child descriptions share the tag
    // "element".
    const auto frame = device.first_child().find_child_by_attribute("element", "name", "device_frame");
    ASSERT_TRUE(frame);
    EXPECT_EQ(join(items(frame), "attribute"), "id");
    // The included items also expand inside a nested element, and its own three children follow
    // them.
    EXPECT_EQ(join(items(frame), "element"), "name parent child user_file parent_link mounting pose");
}

} // namespace
} // namespace schema_registry_test
