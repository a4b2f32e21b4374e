/*
 * Checks the functions that look up, create and remove single layout objects by id, and what each
 * call does to the registry of ids and to the station document. SetUp writes one tree of objects
 * as text and then has the layout built from it, so the tests can name objects by fixed ids.
 * Removal tests fetch the elements of the holders beforehand and read their references afterwards.
 * Several refused calls are followed by checks that registry and document kept their earlier
 * state.
 */
#include "LayoutFixture.h"

#include "layout/Assembly.h"
#include "layout/Body.h"
#include "layout/LayoutApi.h"
#include "layout/Link.h"
#include "layout/Manipulator.h"
#include "layout/Part.h"
#include "layout/Tool.h"

#include <set>
#include <stdexcept>

namespace layouttest {
namespace {

using vtl::layout::GetBodys;
using vtl::layout::Layout;
using vtl::layout::Part;

// Reads the ids from the document, in document order, and not from the object built on the
// element, so it also works once that object is gone.
std::vector<unsigned> childRefs(const std::shared_ptr<sdf::Element>& element)
{
    std::vector<unsigned> ids;
    for (const auto& child : element->children("child"))
        ids.push_back(child->asUInt());
    return ids;
}

class LayoutApiTest : public LayoutStationTest
{
protected:
    // A robot with a part on each link and, on the first link, an assembly
    // holding a part and a nested assembly with one more part; a free part,
    // a frame and a point cloud.
    void SetUp() override
    {
        LayoutStationTest::SetUp();
        // Parts, assemblies and links refer to each other twice: the held object names its parent
        // and the holder lists it as a child. Part 340 has parent 0 and is listed by nobody, which
        // makes it the free one.
        addXml("<part id=\"310\"><parent>301</parent><body id=\"3101\"/></part>"
               "<part id=\"311\"><parent>302</parent><body id=\"3111\"/><body id=\"3112\"/></part>"
               "<part id=\"321\"><parent>320</parent><body id=\"3211\"/></part>"
               "<part id=\"331\"><parent>330</parent><body id=\"3311\"/></part>"
               "<part id=\"340\"><parent>0</parent><body id=\"3401\"/></part>"
               "<assembly id=\"320\"><parent>301</parent><child>321</child><child>330</child></assembly>"
               "<assembly id=\"330\"><parent>320</parent><child>331</child></assembly>"
               "<manipulator id=\"300\"><name>Robot</name>"
               "<link id=\"301\"><child>310</child><child>320</child></link>"
               "<link id=\"302\"><child>311</child></link>" +
               jointXml(305, 1, 301, 302) +
               "<wrist id=\"306\"><parent>302</parent></wrist></manipulator>"
               "<frame id=\"350\"/><pointcloud id=\"360\"/>");
        // The first inst() call builds the objects from the document, so the text has to be
        // complete before it; the ids used below are registered only from here on.
        Layout::inst();
    }

    // The id must still be registered when this is called. The shared pointer keeps the element
    // readable after its object is removed.
    std::shared_ptr<sdf::Element> elementOf(unsigned id) { return sdf::SdfManager::Get(id)->getElement(); }
};

TEST_F(LayoutApiTest, GetBodys_CollectsTheBodiesBelowAnObject)
{
    // A body yields itself and a holder yields what lies below it at any depth. For 301 that is
    // 3101 through part 310, 3211 through assembly 320 and part 321, and 3311 through 320, 330 and
    // 331; robot 300 adds the two bodies of part 311.
    const std::vector<std::pair<unsigned, std::set<unsigned>>> cases = {
        {3101, {3101}},
        {311, {3111, 3112}},
        {320, {3211, 3311}},
        {301, {3101, 3211, 3311}},
        {300, {3101, 3111, 3112, 3211, 3311}},
        {350, {}},
        {360, {}},
    };
    for (const auto& [id, bodies] : cases) {
        SCOPED_TRACE(id);
        EXPECT_EQ(GetBodys(id), bodies);
    }
    // An unknown id throws, while a known object without bodies, such as frame 350, gives an empty
    // set.
    EXPECT_THROW(GetBodys(9999), std::out_of_range);
}

TEST_F(LayoutApiTest, RemoveManipulatorWithGeometry_RemovesChildrenBeforeTheirHolders)
{
    // Fetched before the removal, because these ids can no longer be looked up after it.
    const auto outer = elementOf(320);
    const auto inner = elementOf(330);
    const auto firstLink = elementOf(301);
    const auto secondLink = elementOf(302);

    vtl::layout::RemoveManipulatorWithGeometry(300);

    // Each holder was still registered when its children went, so it lost
    // their "child" references.
    EXPECT_TRUE(childRefs(outer).empty());
    EXPECT_TRUE(childRefs(inner).empty());
    EXPECT_TRUE(childRefs(firstLink).empty());
    EXPECT_TRUE(childRefs(secondLink).empty());
    // The sample covers each level of the robot: itself, links, joint 305, wrist 306, parts, both
    // assemblies and bodies, including one from the nested assembly.
    for (const unsigned id : {300u, 301u, 302u, 305u, 306u, 310u, 311u, 320u, 321u, 330u, 331u, 3101u, 3311u})
        EXPECT_FALSE(sdf::SdfManager::ExistsAs(id)) << id;
    // Part 340 hangs on no link, so it stays in the document and, as checked below, in the
    // layout's own list.
    EXPECT_EQ(objectIds("part"), (std::vector<unsigned>{340}));
    EXPECT_TRUE(objectIds("assembly").empty());
    EXPECT_TRUE(objectIds("manipulator").empty());
    EXPECT_EQ(idsOf(Layout::inst()->parts()), (std::vector<unsigned>{340}));
}

TEST_F(LayoutApiTest, RemoveManipulatorWithGeometry_RefusesOtherObjects)
{
    // Part 340 exists but is no manipulator, whereas 9999 is not known at all. Since
    // std::out_of_range derives from std::logic_error, the second expectation is the narrower one.
    EXPECT_THROW(vtl::layout::RemoveManipulatorWithGeometry(340), std::logic_error);
    EXPECT_THROW(vtl::layout::RemoveManipulatorWithGeometry(9999), std::out_of_range);
    EXPECT_TRUE(sdf::SdfManager::ExistsAs(340));
    // The five are 310, 311, 321, 331 and 340.
    EXPECT_EQ(objectIds("part").size(), 5u);
}

TEST_F(LayoutApiTest, Remove_TakesTheObjectOutOfItsParent)
{
    const auto outer = elementOf(320);
    vtl::layout::Remove(321);
    EXPECT_EQ(childRefs(outer), (std::vector<unsigned>{330}));
    // The built assembly keeps its own list of children, which has to lose 321 together with the
    // document entry; its sibling 330 stays in both.
    EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Assembly>(320)->getObjChildren(), (std::vector<unsigned>{330}));
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(321));
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(3211));

    // Without a parent only the object's own element leaves.
    const auto free = elementOf(340);
    // The pointers record which elements exist and in what order, the texts what they contain.
    // Together they reveal a replaced, moved or edited neighbour.
    std::vector<std::shared_ptr<sdf::Element>> others;
    std::vector<std::string> texts;
    for (const auto& child : station->elements()) {
        if (child != free) {
            others.push_back(child);
            texts.push_back(child->toXMLString());
        }
    }
    vtl::layout::Remove(340);
    EXPECT_EQ(station->elements(), others);
    for (std::size_t i = 0; i < others.size(); ++i)
        EXPECT_EQ(others[i]->toXMLString(), texts[i]);

    // Unknown ids and mechanism members change nothing.
    EXPECT_THROW(vtl::layout::Remove(9999), std::out_of_range);
    // A link, a joint and a wrist cannot be removed singly; they go with their whole robot, as in
    // the manipulator test above.
    for (const unsigned member : {301u, 305u, 306u}) {
        EXPECT_THROW(vtl::layout::Remove(member), std::logic_error) << member;
        EXPECT_TRUE(sdf::SdfManager::ExistsAs(member)) << member;
    }
}

TEST_F(LayoutApiTest, RemovingABody_TakesItOutOfItsPart)
{
    Part* part = sdf::SdfManager::Get<Part>(311);
    // One body leaves through RemoveAsChild and the other through Remove. Afterwards the part's
    // body list, its child list and its element must all be empty, so both ways have to update all
    // three.
    vtl::layout::RemoveAsChild(3112);
    vtl::layout::Remove(3111);
    EXPECT_TRUE(part->getBodies().empty());
    EXPECT_TRUE(part->getObjChildren().empty());
    EXPECT_FALSE(part->getElement()->exists("body"));
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(3111));
    // The part no longer holds the deleted bodies when it goes itself.
    vtl::layout::Remove(311);
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(311));
}

TEST_F(LayoutApiTest, Create_RecordsTheObjectWithItsParent)
{
    const auto inner = elementOf(330);
    auto nested = station->appendObject("part", 400, "Nested");
    // The parent is set on the element before CreatePart, which takes it from there and adds 400
    // behind 331 in the holder's references.
    nested->Set("parent", 330u);
    Part* part = vtl::layout::CreatePart(nested);
    EXPECT_EQ(childRefs(inner), (std::vector<unsigned>{331, 400}));
    EXPECT_EQ(part->getObjParentId(), 330u);

    // Taken before the assembly is appended. Once its element is out again the text must match,
    // which shows that creating an object without a parent writes nothing outside its own element.
    const std::string before = station->toXMLString();
    auto loose = station->appendObject("assembly", 401, "Loose");
    vtl::layout::CreateAssembly(loose);
    loose->removeFromParent();
    EXPECT_EQ(station->toXMLString(), before);
    // Put back so that the removal of 401 at the end finds the element in the station.
    station->append(loose);

    auto tool = station->appendObject("tool", 402, "Gun");
    EXPECT_EQ(vtl::layout::CreateTool(tool)->getId(), 402u);

    // A taken id fails before the parent is touched.
    auto duplicate = station->appendObject("part", 400, "Again");
    duplicate->Set("parent", 330u);
    EXPECT_THROW(vtl::layout::CreatePart(duplicate), std::logic_error);
    EXPECT_EQ(childRefs(inner), (std::vector<unsigned>{331, 400}));
    // Leaves a single element with id 400 in the document for the steps that follow.
    duplicate->removeFromParent();

    // So does a parent that is not registered, and the station is no object
    // to remove.
    auto orphan = station->appendObject("part", 403, "Orphan");
    orphan->Set("parent", 999u);
    // The body shows that the refusal covers the contents too: neither 403 nor 404 may stay
    // registered.
    orphan->appendObject("body", 404, "Lid");
    EXPECT_THROW(vtl::layout::CreatePart(orphan), std::out_of_range);
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(403));
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(404));
    orphan->removeFromParent();
    // Id 1 is the station itself. After the refusal it must still be the open station and still
    // hang in its document.
    EXPECT_THROW(vtl::layout::Remove(1), std::logic_error);
    EXPECT_EQ(vtl::GetStationElem(), station);
    EXPECT_TRUE(station->parent());

    for (const unsigned id : {400u, 401u, 402u})
        vtl::layout::Remove(id);
    // Removing 400 also withdraws its reference, so assembly 330 lists only 331, as it did at the
    // start.
    EXPECT_EQ(childRefs(inner), (std::vector<unsigned>{331}));
}

} // namespace
} // namespace layouttest
