/*
 * Checks how schema XML becomes a tree of ElementTemplate descriptions and how elements are then
 * made from that tree. Some tests load a named schema through describe, while others parse inline
 * XML and hand its top node straight to the constructor, calling ExpandIncludes first where the
 * text has include tags. The later tests start from SpawnRootElement and look at the elements it
 * yields, using ElementAccess to reach the attribute objects and the description pointer.
 */
#include "sdformat/ElementTemplate.h"

#include "sdformat/ElementAccess.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <thread>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using sdf::ElementTemplate;

// The document is local and is destroyed on return, so a description has to own everything it read
// and must not keep pugixml nodes. An unknown file name leaves here as the std::out_of_range
// thrown by LoadSchema.
ElementTemplate describe(const std::string& fileName)
{
    pugi::xml_document document;
    sdf::LoadSchema(document, fileName);
    return ElementTemplate(document.child("element"));
}

// Labels keep the order of the description, so comparing the result also checks the order of the
// attributes.
std::vector<std::string> attributeLabels(const ElementTemplate& description)
{
    std::vector<std::string> labels;
    for (const auto& attribute : description.attributes())
        labels.push_back(attribute._label);
    return labels;
}

// Lists direct children only, in order and with repeats kept: a name described twice appears
// twice, as "parent" does for wrist.sdf.
std::vector<std::string> childNames(const ElementTemplate& description)
{
    std::vector<std::string> names;
    for (const auto& child : description.elements())
        names.push_back(child.name());
    return names;
}

// One row of the expected table. File and tag are separate because they can differ:
// mechanicalunit.sdf describes "mechanical_unit", and both task.sdf and ulvar_task.sdf describe
// "task".
struct Content
{
    const char* file;
    const char* tag;
    std::vector<std::string> attributes;
    std::vector<std::string> children;
};

TEST(ElementTemplate, ContentAfterInclusionMatchesTheSchemaTables)
{
    // Rows give direct children in order, after inclusion. The run "name", "parent", "child",
    // "user_file" is what including object.sdf yields, and it stands wherever the schema places
    // it: first in link.sdf, but after "vendor" and "document_type" in manipulator.sdf. A second
    // "parent", as in device.sdf or path.sdf, is a separate description and not a slip in the
    // table.
    const std::vector<Content> golden{
        {"root.sdf", "sdf", {"version"}, {"station"}},
        {"station.sdf", "station", {"id"}, {"name", "parent", "child", "user_file", "next_dataid", "last_viewpoint_pose", "vendor_data", "manipulator", "tool", "device", "controller", "part", "assembly", "pointcloud", "smart_component", "simulation", "attachment", "collisionset", "frame", "task", "operation", "view_point", "visibility"}},
        {"part.sdf", "part", {"id"}, {"name", "parent", "child", "user_file", "uri", "detectable", "pose", "body"}},
        {"assembly.sdf", "assembly", {"id"}, {"name", "parent", "child", "user_file", "uri", "detectable", "pose"}},
        {"pointcloud.sdf", "pointcloud", {"id"}, {"name", "parent", "child", "user_file", "pose", "geometry"}},
        {"body.sdf", "body", {"id"}, {"name", "parent", "child", "user_file", "geometry", "visual"}},
        {"link.sdf", "link", {"id"}, {"name", "parent", "child", "user_file", "detectable", "pose"}},
        {"joint.sdf", "joint", {"id"}, {"name", "parent", "child", "user_file", "type", "index", "axis", "pose", "active", "value"}},
        {"manipulator.sdf", "manipulator", {"id"}, {"vendor", "document_type", "name", "parent", "child", "user_file", "uri", "detectable", "pose", "link", "joint", "mechanism_poses", "dependency", "wrist", "kinematic_configuration"}},
        {"wrist.sdf", "wrist", {"id"}, {"name", "parent", "child", "user_file", "parent", "pose"}},
        {"device.sdf", "device", {"id"}, {"document_type", "name", "parent", "child", "user_file", "uri", "detectable", "pose", "link", "joint", "mechanism_poses", "dependency", "parent", "device_frame"}},
        {"tool.sdf", "tool", {"id"}, {"parent", "tooldata", "document_type", "name", "parent", "child", "user_file", "uri", "detectable", "pose", "link", "joint", "mechanism_poses", "dependency"}},
        {"controller.sdf", "controller", {"id"}, {"name", "parent", "child", "user_file", "task_frame", "manipulator", "mechanical_unit", "mechanical_unit_group", "task", "signal"}},
        {"mechanicalunit.sdf", "mechanical_unit", {"id"}, {"name", "parent", "child", "user_file", "type", "use_mechanism", "joint", "mounting_frame", "base_frame", "base_frame_moved_by", "activated"}},
        {"mechanicalunitgroup.sdf", "mechanical_unit_group", {"id"}, {"name", "parent", "child", "user_file", "robot_unit", "device_unit"}},
        {"ulvar_task.sdf", "task", {}, {"task_id", "entry", "uri", "compiled", "binary", "use_mechanical_unit_group"}},
        {"task.sdf", "task", {"id"}, {"name", "parent", "child", "user_file", "wrist_id", "controller_id", "dataitem", "path", "operation"}},
        {"dataitem.sdf", "dataitem", {"id"}, {"name", "parent", "child", "user_file", "is_builtin", "anchor", "oframeid", "value"}},
        {"path.sdf", "path", {"id"}, {"name", "parent", "child", "user_file", "parent", "instruction"}},
        {"instruction.sdf", "instruction", {"id"}, {"name", "parent", "child", "user_file", "argument", "source", "comment"}},
        {"argument.sdf", "argument", {"id"}, {"name", "parent", "child", "user_file", "value"}},
        {"operation.sdf", "operation", {"id"}, {"name", "parent", "child", "user_file", "type", "pathid", "feature_shape", "process_singleiso", "process_multifacessection", "process_multipleiso", "process_curveoffset", "process_edgeoperation", "process_radialcoverage", "process_curveoperation", "process_facecontouring", "process_contouroffset", "process_layeredadditive", "path_gen", "entry_exit", "approach_retract", "comment"}},
        {"mfg.sdf", "mfg", {}, {"pose", "anchor", "closed", "feature_shape", "mfgedge", "pathstart", "pathend"}},
        {"process_singleiso.sdf", "process_singleiso", {}, {"bodyface", "iso_direction_order", "machining_range", "drive_settings"}},
        {"process_multipleiso.sdf", "process_multipleiso", {}, {"bodyface", "iso_direction", "machining_range", "drive_settings"}},
        {"process_multifacessection.sdf", "process_multifacessection", {}, {"bodyface", "section_direction", "machining_range", "drive_settings"}},
        {"process_radialcoverage.sdf", "process_radialcoverage", {}, {"guideline_type", "bodyface", "sideface", "reverse_direction", "reverse_order", "machining_range", "drive_settings"}},
        {"process_curveoffset.sdf", "process_curveoffset", {}, {"base_curve_type", "bodyface", "startpoint", "endpoint", "extend", "spacing", "positive_curves", "negative_curves"}},
        {"process_curveoperation.sdf", "process_curveoperation", {}, {"reference_plane", "bodyface", "curve"}},
        {"process_edgeoperation.sdf", "process_edgeoperation", {}, {"generate_feature_operation", "mfg"}},
        {"process_facecontouring.sdf", "process_facecontouring", {}, {"bodyface", "area_lower", "area_lower_level", "area_upper_level", "reverse_paths", "generate_feature_operation", "mfg"}},
        {"process_contouroffset.sdf", "process_contouroffset", {}, {"bodyface", "bodyedge", "stepover", "offset_number"}},
        {"process_layeredadditive.sdf", "process_layeredadditive", {}, {"build_body_id", "guide_face", "containment_offset", "layer_thickness", "path_stepover", "infill_pattern", "wall_width", "chain_segments"}},
        {"smartcomponent.sdf", "smart_component", {"id"}, {"description", "name", "parent", "child", "user_file", "pose", "type", "property", "signal", "connection", "xy", "role_object", "uri", "document_type"}},
        {"property.sdf", "property", {"id"}, {"name", "parent", "child", "user_file", "description", "type", "value", "unit", "uivisible", "read_only"}},
        {"signal.sdf", "signal", {"id"}, {"name", "parent", "child", "user_file", "description", "type", "value", "auto_reset", "uivisible"}},
        {"connection.sdf", "connection", {"id"}, {"index", "source", "destination"}},
        {"simulation.sdf", "simulation", {}, {"scenario", "active_scenario_id", "state"}},
        {"state.sdf", "state", {"id"}, {"name", "parent", "child", "user_file", "auto_saved", "description", "timestamp", "smart_component", "controller", "object", "attachment", "mechanism"}},
    };
    for (const Content& expected : golden) {
        // The trace adds the file name to a failure, which the shared expectations below could not
        // otherwise tell apart.
        SCOPED_TRACE(expected.file);
        const ElementTemplate description = describe(expected.file);
        EXPECT_EQ(description.name(), expected.tag);
        EXPECT_EQ(attributeLabels(description), expected.attributes);
        // Vector equality covers length, order and repeats, so moving a child within a schema
        // fails here just as removing it does.
        EXPECT_EQ(childNames(description), expected.children);
    }
}

TEST(ElementTemplate, ReadsFlagsTypesAndDefaults)
{
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(
        <element name="top" required="1">
          <description>ignored</description>
          <attribute name="id" type="unsigned int" default="7" required="0"/>
          <element name="typed" type="double" default="2.5" required="true"/>
          <element name="free" type="annotated" required="Yes"/>
          <element name="many" required="*"/>
          <element name="off" type="int" default="1" required="0"/>
          <other name="ignored" required="1"/>
        </element>)"));
    // The text has no include tags, so the parsed tree goes straight to the constructor.
    const ElementTemplate description(document.child("element"));
    EXPECT_TRUE(description);
    EXPECT_TRUE(description.required());
    // "top" declares no type, so it carries no value; an empty value label is how that shows.
    EXPECT_TRUE(description.value()._label.empty());
    // This has to be an ASSERT, since the next line indexes the list and would read past its end
    // if it were empty.
    ASSERT_EQ(description.attributes().size(), 1u);
    // The default has already been converted from the text "7" to the declared type, so the cast
    // must name unsigned exactly.
    EXPECT_EQ(std::any_cast<unsigned>(description.attributes()[0]._default), 7u);
    // Only nested element tags become children: "description" and "other" are skipped, and "id"
    // goes to the attribute list.
    EXPECT_EQ(childNames(description), (std::vector<std::string>{"typed", "free", "many", "off"}));

    const ElementTemplate& typed = description.findElement("typed");
    // The texts "1", "true" and "Yes" count as required while "0" and "*" do not. That agrees with
    // pugixml's as_bool, which looks at the first character for 1, t, T, y or Y.
    EXPECT_TRUE(typed.required());
    EXPECT_EQ(typed.value()._label, "typed");
    EXPECT_EQ(typed.value()._type, "double");
    // The value takes its label and its required flag from the element that declares it, so the
    // two flags agree for "typed" and again for "off" below.
    EXPECT_TRUE(typed.value()._required);
    EXPECT_EQ(std::any_cast<double>(typed.value()._default), 2.5);

    // "annotated" sets a flag instead of describing a value. That is why "free" may leave out the
    // default which other typed elements must give.
    const ElementTemplate& annotated = description.findElement("free");
    EXPECT_TRUE(annotated.annotated());
    EXPECT_TRUE(annotated.required());
    EXPECT_TRUE(annotated.value()._label.empty());

    EXPECT_FALSE(description.findElement("many").required());
    EXPECT_FALSE(description.findElement("off").required());
    EXPECT_FALSE(description.findElement("off").value()._required);
    // A default-built description converts to false, which sets it apart from one read from a
    // schema.
    EXPECT_FALSE(ElementTemplate());
}

TEST(ElementTemplate, SchemaErrorsHaveTheirTexts)
{
    struct Case
    {
        const char* xml;
        const char* message;
    };
    // Each text breaks a single rule and meets the others, so the expected message does not depend
    // on the order of the checks. The third needs a default only because it has a type; the second
    // has no type and fails on "required" alone. The last shows that a nested attribute reports
    // its fault with the same "Element" wording.
    const std::vector<Case> cases{
        {R"(<element required="1"/>)", "Element is missing the 'name' attribute"},
        {R"(<element name="a"/>)", "Element is missing the 'required' attribute"},
        {R"(<element name="a" required="1" type="int"/>)", "Element is missing the 'default' attribute"},
        {R"(<element name="a" required="1"><attribute name="x" type="int" required="1"/></element>)",
         "Element is missing the 'default' attribute"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(c.xml));
        try {
            ElementTemplate description(document.child("element"));
            // Reached only if the constructor accepted the text. Without this line a missing
            // exception would let the case pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }

    pugi::xml_document unknownType;
    ASSERT_TRUE(unknownType.load_string(R"(<element name="a" required="1" type="complex" default="1"/>)"));
    // This case stays out of the table because std::out_of_range is a std::logic_error, which the
    // runtime_error handler above would not catch. The default is given so that the type is the
    // only fault.
    EXPECT_THROW(ElementTemplate(unknownType.child("element")), std::out_of_range);

    pugi::xml_document repeated;
    ASSERT_TRUE(repeated.load_string(R"(<element name="a" required="1">
        <attribute name="x" type="int" default="1" required="1"/>
        <attribute name="x" type="int" default="2" required="1"/></element>)"));
    // Attribute labels must be unique within an element, unlike child names, which may repeat.
    EXPECT_THROW(ElementTemplate(repeated.child("element")), std::runtime_error);

    pugi::xml_document document;
    EXPECT_THROW(sdf::LoadSchema(document, "missing.sdf"), std::out_of_range);
    try {
        describe("station.sdf").findElement("robot");
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
        // The text matters here: an unknown schema name in describe would throw std::out_of_range,
        // which this handler also catches, and only the message tells the two apart.
        EXPECT_STREQ(error.what(), "element 'station' does not have 'robot' child element");
    }
}

TEST(ElementTemplate, IncludesInsertEveryTopLevelItemInPlace)
{
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<element name="thing" required="1">
        <element name="first" type="int" default="0" required="0"/>
        <include filename="object.sdf"/>
        <element name="inner" required="0"><include filename="pose.sdf"/></element>
        <element name="last" type="int" default="0" required="0"/></element>)"));
    // Expansion edits the document in place, so it has to run before the constructor reads the
    // tree.
    sdf::ExpandIncludes(document);
    const ElementTemplate description(document.child("element"));
    // "thing" declares no attribute itself; "id" comes from object.sdf and lands on the element
    // that holds the include.
    EXPECT_EQ(attributeLabels(description), (std::vector<std::string>{"id"}));
    // The four included children sit between "first" and "inner", where the include tag stood.
    // Appending them at the end would put them after "last".
    EXPECT_EQ(childNames(description),
              (std::vector<std::string>{"first", "name", "parent", "child", "user_file", "inner", "last"}));
    // An include nested in a child is expanded too, and its content goes to that child, not to
    // "thing".
    EXPECT_EQ(childNames(description.findElement("inner")), (std::vector<std::string>{"pose"}));
    // An included item brings its whole subtree along, not just its own tag.
    EXPECT_EQ(childNames(description.findElement("user_file")), (std::vector<std::string>{"file_name", "uri"}));
}

TEST(ElementTemplate, TwoDescriptionsOfOneNameBuildTheChildOnceFromTheFirst)
{
    const ElementTemplate wrist = describe("wrist.sdf");
    const std::vector<std::string> names = childNames(wrist);
    // The description keeps both entries; they come together only when an element is made, which
    // the loop below checks.
    EXPECT_EQ(std::count(names.begin(), names.end(), "parent"), 2);

    // The later, required description makes the child; the first one shapes it.
    auto station = sdf::SpawnRootElement()->append("station");
    // Both chains end in an element whose schema lists "parent" twice, wrist.sdf and path.sdf, so
    // the rule is checked on two separate schemas.
    for (const auto& made : {station->append("manipulator")->append("wrist"), station->append("task")->append("path")}) {
        SCOPED_TRACE(made->label());
        int parents = 0;
        for (const auto& child : made->children("parent")) {
            EXPECT_EQ(child->getStringFromValue(), "0");
            ++parents;
        }
        // Zero would mean that the required description was dropped because its name was already
        // taken, and two that each description made a child of its own.
        EXPECT_EQ(parents, 1);
    }
}

TEST(ElementTemplate, RootSpawnsTheSdfElementWithAnUnsetVersion)
{
    const auto root = sdf::SpawnRootElement();
    EXPECT_EQ(root->label(), "sdf");
    // The root schema describes a "station" child, but spawning makes none; callers append it, as
    // the previous test does.
    EXPECT_EQ(root->count(), 0u);
    const auto version = sdf::ElementAccess::attribute(*root, "version");
    // An ASSERT, because the lines below dereference the pointer.
    ASSERT_TRUE(version);
    EXPECT_EQ(version->asString(), "1.0");
    // The version reads "1.0" from its default, so a readable value does not mean that one was
    // given.
    EXPECT_FALSE(version->isSet());
    EXPECT_TRUE(version->isRequired());
}

TEST(ElementTemplate, ThreadsSharingTheFirstUseGetOneRootDescription)
{
    constexpr int threads = 8;
    // All slots exist before the threads start. Each thread writes only its own slot and the
    // vector never grows, so the writes need no lock.
    std::vector<std::shared_ptr<sdf::Element>> roots(threads);
    std::vector<std::thread> workers;
    // The index is captured by value because the loop changes t while earlier threads may still be
    // running; by reference, several could write to the same slot.
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&roots, t] {
            // An exception that leaves a thread function calls std::terminate and would end the
            // whole test program, so a failure is turned into an empty slot.
            try {
                roots[t] = sdf::SpawnRootElement();
            } catch (...) {
                // Left empty; the check below reports it.
            }
        });
    // Joining makes the threads' writes visible here, and destroying a std::thread that is still
    // joinable would terminate the program.
    for (auto& worker : workers)
        worker.join();
    for (const auto& root : roots) {
        // The first pass checks roots[0] itself, so the dereference of it below is covered for all
        // later passes.
        ASSERT_TRUE(root);
        // Addresses are compared, not contents: two equal descriptions built by racing threads
        // would fail.
        EXPECT_EQ(sdf::ElementAccess::description(*root), sdf::ElementAccess::description(*roots[0]));
    }
    // Null pointers compare equal, so without this check eight roots lacking a description would
    // pass the loop.
    EXPECT_NE(sdf::ElementAccess::description(*roots[0]), nullptr);
}

} // namespace
