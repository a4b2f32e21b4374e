/*
 * Checks objects, containers and the wrist as views over document elements: type groups, parents,
 * attachments and child lists. Several setters write to the object and its element together, so
 * tests change a value through one and read it back through the other. A container keeps child ids
 * in memory and as "child" reference elements; the calls ending in WithSdf change the document as
 * well, the plain ones only memory. Queries that start from an id or resolve children need the
 * objects registered, which the container test does before it asks.
 */
#include "sdformat/SdfObject.h"

#include "sdformat/Element.h"
#include "sdformat/ElementTemplate.h"
#include "sdformat/WristInterface.h"

#include "sdformat/SdfTestObjects.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

// The task model is another library; the wrist only holds a pointer to it.
namespace vtl::task {
// An empty definition is enough to create an object whose address can be given to setTask.
class Task
{
};
} // namespace vtl::task

namespace sdf_object_test {
namespace {

using sdf::ObjectType;
using sdftest::TestContainer;
using sdftest::TestNode;
using ElementPtr = std::shared_ptr<sdf::Element>;

ElementPtr newStation()
{
    return sdf::SpawnRootElement()->append("station");
}

// Reads the references in document order, so a test can compare them with the list in memory,
// position by position.
std::vector<unsigned> childRefs(const sdf::Element& element)
{
    std::vector<unsigned> ids;
    for (const auto& child : element.children("child"))
        ids.push_back(child->asUInt());
    return ids;
}

TEST(SdfObject, AsTypeAcceptsTheMembersOfEachGroup)
{
    // Asking asType for head accepts the kinds whose enum values lie from first to last, both
    // included.
    struct Group
    {
        ObjectType head;
        unsigned first;
        unsigned last;
    };
    // Groups nest: 31 to 35 lies inside 30 to 36, so kind 33 answers to MoveInst and Instruction,
    // but 30 and 36 only to Instruction. The bounds are enum values, so renumbering ObjectType
    // means changing this table.
    const std::vector<Group> groups{
        {ObjectType::Mechanism, 8, 11},           {ObjectType::SmartComponent, 12, 29},
        {ObjectType::UserComponent, 13, 14},      {ObjectType::Sensor, 24, 26},
        {ObjectType::Instruction, 30, 36},        {ObjectType::MoveInst, 31, 35},
        {ObjectType::DataItem, 37, 43},           {ObjectType::Frame, 44, 47},
        {ObjectType::Operation, 51, 57},          {ObjectType::PathOperation, 52, 56},
        {ObjectType::ProcessSubOperation, 54, 55},
    };
    for (unsigned t = 0; t < 60; ++t) {
        // A null element will do here, because only the type is queried.
        const sdf::SdfObject object(nullptr, static_cast<ObjectType>(t));
        for (unsigned kind = 0; kind < 60; ++kind) {
            SCOPED_TRACE(std::to_string(t) + " as " + std::to_string(kind));
            // A kind that heads no group matches only itself. For a head, the range test below
            // replaces this equality.
            bool expected = t == kind;
            for (const Group& group : groups) {
                if (static_cast<unsigned>(group.head) == kind)
                    expected = t >= group.first && t <= group.last;
            }
            EXPECT_EQ(object.asType(static_cast<ObjectType>(kind)), expected);
            // isType ignores groups and stays an exact comparison.
            EXPECT_EQ(object.isType(static_cast<ObjectType>(kind)), t == kind);
        }
    }
    // Checks by name, independent of the numbers in the table: ActionInst is an instruction but
    // not a move.
    const sdf::SdfObject action(nullptr, ObjectType::ActionInst);
    EXPECT_TRUE(action.asType(ObjectType::Instruction));
    EXPECT_FALSE(action.asType(ObjectType::MoveInst));
    EXPECT_EQ(action.asType(ObjectType::ActionInst), action.isType(ObjectType::ActionInst));
    EXPECT_TRUE(sdf::SdfObject(nullptr, ObjectType::StationLogic).asType(ObjectType::Aggregation));
}

TEST(SdfObject, ReadsIdAndNameAndKeepsTheParentUnsetUntilGiven)
{
    const ElementPtr station = newStation();
    const ElementPtr frame = station->appendObject("frame", 9999, "F");
    TestNode node(frame, ObjectType::Frame);
    EXPECT_EQ(node.id, 9999u);
    EXPECT_EQ(node.getName(), "F");
    EXPECT_EQ(node.getDisplayString(), "F");
    EXPECT_FALSE(node.isObjParentSet());
    EXPECT_FALSE(node.isTopLevel());
    // While the parent is unset, asking for it throws, but the yes-or-no queries simply answer
    // false.
    EXPECT_THROW(node.getObjParentId(), std::logic_error);
    EXPECT_THROW(node.objectParent(), std::logic_error);
    EXPECT_FALSE(node.isChildOf(0));

    // The default parent counts as set: objectParent now returns nullptr where it threw before,
    // and the node is top level.
    node.setObjParentAsDefault();
    EXPECT_TRUE(node.isStandalone());
    EXPECT_TRUE(node.isTopLevel());
    EXPECT_EQ(node.objectParent(), nullptr);
    // The predicate accepts everything, so false means that no object was offered to it.
    EXPECT_FALSE(node.anyOfAncestor([](const sdf::SdfObject*) { return true; }, false));

    // 9999 is an ordinary id.
    TestNode child(station->appendObject("frame", 12, "G"), ObjectType::Frame);
    // Writes both the member and the "parent" element. Neither node is registered, so setting a
    // parent does not require that its id can be found.
    child.setObjParentWithSdf(9999);
    EXPECT_TRUE(child.isObjParentSet());
    EXPECT_EQ(child.getObjParentId(), 9999u);
    EXPECT_EQ(child.getElement()->asUInt("parent"), 9999u);

    node.setName("H");
    EXPECT_EQ(node.getName(), "H");
    EXPECT_EQ(frame->asString("name"), "H");
    // An element appended without id and name gives id 0, and a name set on such an object is not
    // kept.
    TestNode unnamed(station->append("frame"), ObjectType::Frame);
    EXPECT_EQ(unnamed.id, 0u);
    unnamed.setName("ignored");
    EXPECT_EQ(unnamed.getDisplayString(), "");

    node.setPose(vtl::rob::PoseTemplate<double>({1, 2, 3}, {1, 0, 0, 0}));
    EXPECT_EQ(frame->asPose("pose"), node.getPose());
}

TEST(SdfObject, AttachmentsAndLibraryOrigin)
{
    const ElementPtr station = newStation();
    sdf::SdfObject tool(station->appendObject("tool", 20, "T"), ObjectType::Tool);
    tool.addAttachment("a.step", "station://a.step");
    tool.addAttachment("b.step", "station://b.step");
    // The same file name may be attached twice with different locations; both entries stay, in the
    // order they were added.
    tool.addAttachment("a.step", "station://other/a.step");
    EXPECT_TRUE(tool.hasAttachment("a.step"));
    EXPECT_FALSE(tool.hasAttachment("c.step"));
    using Files = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(tool.attachments(), (Files{{"a.step", "station://a.step"},
                                         {"b.step", "station://b.step"},
                                         {"a.step", "station://other/a.step"}}));
    // Removal goes by name and takes out every entry with it, here the first and the third.
    tool.removeAttachment("a.step");
    EXPECT_EQ(tool.attachments(), (Files{{"b.step", "station://b.step"}}));

    EXPECT_FALSE(tool.isConnectedToLibrary());
    // The answer follows the element's document_type at the time of each call; nothing is
    // remembered from the earlier one.
    tool.getElement()->Set("document_type", std::string("UserLibrary"));
    EXPECT_TRUE(tool.isConnectedToLibrary());
    tool.getElement()->Set("document_type", std::string("Station"));
    EXPECT_FALSE(tool.isConnectedToLibrary());
}

TEST(SdfContainer, ChildrenAndTheirReferenceElements)
{
    sdftest::Registered registered;
    const ElementPtr station = newStation();
    const auto owned = std::make_unique<TestContainer>(station->appendObject("assembly", 900, "A"), ObjectType::Assembly);
    TestContainer* assembly = registered.add(owned.get());
    std::vector<std::unique_ptr<TestNode>> parts;
    for (unsigned id : {901u, 902u, 903u}) {
        parts.push_back(std::make_unique<TestNode>(station->appendObject("part", id, "P"), ObjectType::Part));
        // The link is made in both directions: the part learns its parent in memory, and the
        // assembly gets the child id and a reference element.
        registered.add(parts.back().get())->setObjParent(900);
        assembly->addObjChildWithSdf(id);
    }
    const ElementPtr element = assembly->getElement();
    EXPECT_EQ(assembly->getObjChildren(), (std::vector<unsigned>{901, 902, 903}));
    EXPECT_EQ(childRefs(*element), (std::vector<unsigned>{901, 902, 903}));
    // The index is the position in the parent's list, so it needs the parent id set above: 902 is
    // second and gives 1.
    EXPECT_EQ(parts[1]->getIndex(), 1u);
    EXPECT_TRUE(assembly->hasObjChild(902));
    EXPECT_TRUE(assembly->hasDescendant(903));
    // An object is not its own descendant.
    EXPECT_FALSE(assembly->isDescendantOf(900));
    EXPECT_EQ(assembly->getObjChildren(ObjectType::Part).size(), 3u);
    EXPECT_TRUE(assembly->getObjChildren(ObjectType::Mechanism).empty());
    EXPECT_EQ(assembly->getChildren()[2], parts[2].get());

    // 901, 902, 903 becomes 903, 901, 902. The references must move too, or the document would
    // keep a different order from memory.
    assembly->moveChild(903, 0);
    EXPECT_EQ(assembly->getObjChildren(), (std::vector<unsigned>{903, 901, 902}));
    EXPECT_EQ(childRefs(*element), (std::vector<unsigned>{903, 901, 902}));

    // 904 has no registered object; adding works on the id alone. The second argument is the
    // position, so it lands between 903 and 901.
    assembly->addObjChildWithSdf(904, 1);
    EXPECT_EQ(assembly->getObjChildren(), (std::vector<unsigned>{903, 904, 901, 902}));
    EXPECT_EQ(childRefs(*element), (std::vector<unsigned>{903, 904, 901, 902}));

    // The memory-only removal keeps the reference, so the document one still works.
    assembly->removeObjChild(904);
    assembly->removeObjChildWithSdf(904);
    EXPECT_EQ(childRefs(*element), (std::vector<unsigned>{903, 901, 902}));
    // The reference went with the call before, so a second removal throws. Moving an unknown child
    // throws too, and neither failure changes the list.
    EXPECT_THROW(assembly->removeObjChildWithSdf(904), std::logic_error);
    EXPECT_THROW(assembly->moveChild(905, 0), std::logic_error);
    EXPECT_EQ(assembly->getObjChildren(), (std::vector<unsigned>{903, 901, 902}));

    // The list is now 903, 901, 902, 901. getChildIndex gives the first match, 1, and
    // removeObjChild takes out both entries.
    assembly->addObjChild(901);
    EXPECT_EQ(assembly->getChildIndex(901), 1u);
    assembly->removeObjChild(901);
    EXPECT_EQ(assembly->getObjChildren(), (std::vector<unsigned>{903, 902}));
    EXPECT_THROW(assembly->getChildIndex(901), std::logic_error);

    const auto isPart902 = [](const sdf::SdfObject* object) { return object->id == 902; };
    EXPECT_TRUE(sdf::SdfObject::AnyOfDescendant(900, isPart902, false));
    EXPECT_TRUE(sdf::SdfObject::AnyOfAncestor(902, [](const sdf::SdfObject* o) { return o->id == 900; }, false));
    // The static queries answer false for id 0 and for an id that is not registered, where
    // SdfManager::Get would throw.
    EXPECT_FALSE(sdf::SdfObject::AnyOfAncestor(0, isPart902, true));
    EXPECT_FALSE(sdf::SdfObject::AnyOfDescendant(4000, isPart902, true));
    EXPECT_FALSE(sdf::SdfObject::IsConnectedToLibrary(4000));
}

TEST(WristInterface, HandsOutRobotAndTask)
{
    const ElementPtr wrist = newStation()->append("manipulator")->append("wrist");
    // The task starts as nullptr and can be replaced later; the robot is known only by its id, 42.
    sdf::WristInterface interface(wrist, nullptr, 42);
    EXPECT_TRUE(interface.isType(ObjectType::Wrist));
    // Wrist belongs to the Frame group, so code that looks for frames through asType accepts it.
    EXPECT_TRUE(interface.asType(ObjectType::Frame));
    EXPECT_EQ(interface.getRobotId(), 42u);
    EXPECT_EQ(interface.getTask(), nullptr);
    vtl::task::Task task;
    interface.setTask(&task);
    EXPECT_EQ(interface.getTask(), &task);
}

} // namespace
} // namespace sdf_object_test
