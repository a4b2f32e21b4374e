/*
 * Checks how parts and assemblies come out of station elements: the children they list, the parent
 * and pose they read, and their entries in SdfManager. Create takes an element the test has
 * prepared, while Build makes and appends the element itself. Objects, elements and registry are
 * compared together, because a failed creation must leave no new ids behind and a deletion must
 * free the right ones.
 */
#include "LayoutTestSupport.h"

#include "layout/Assembly.h"
#include "layout/Body.h"
#include "layout/Part.h"

#include <stdexcept>

namespace layouttest {
namespace {

using vtl::layout::Assembly;
using vtl::layout::Body;
using vtl::layout::Part;
using vtl::rob::Pose;

class AssemblyPartTest : public StationTest
{
protected:
    // The element joins the station before any object is made from it, so a test can also let
    // Part::Create fail on it. Bodies are appended in the order of bodyIds.
    std::shared_ptr<sdf::Element> partElement(unsigned id, std::vector<unsigned> bodyIds)
    {
        auto element = station->appendObject("part", id, "Part_" + std::to_string(id));
        for (const unsigned bodyId : bodyIds)
            element->appendObject("body", bodyId, "Body_" + std::to_string(bodyId));
        return element;
    }
};

TEST_F(AssemblyPartTest, Part_HoldsItsBodiesInDocumentOrder)
{
    // The ids are out of numeric order on purpose of the check: a list sorted by id would give 402
    // first and fail.
    Part* part = own(Part::Create(partElement(401, {404, 402, 403})));
    ASSERT_EQ(part->getBodies().size(), 3u);
    EXPECT_EQ(part->getObjChildren(), (std::vector<unsigned>{404, 402, 403}));
    for (std::size_t i = 0; i < 3; ++i) {
        const Body* body = part->getBodies()[i];
        EXPECT_EQ(body->getId(), part->getObjChildren()[i]);
        EXPECT_EQ(sdf::SdfManager::Get<Body>(body->getId()), body);
        EXPECT_EQ(body->getObjParentId(), 401u);
        EXPECT_EQ(body->getVisParentId(), 401u);
    }
    Part* empty = own(Part::Create(partElement(405, {})));
    EXPECT_TRUE(empty->getBodies().empty());
}

TEST_F(AssemblyPartTest, MissingParentAndPose_ReadAsDefaultsAndAreWritten)
{
    for (const char* tag : {"part", "assembly"}) {
        SCOPED_TRACE(tag);
        auto element = station->append(tag);
        element->setId(std::string_view(tag) == "part" ? 411 : 412);
        ASSERT_FALSE(element->exists("parent"));
        element->remove("pose");
        // The cast gives both branches the common base type; Part* and Assembly* alone would not
        // fit one conditional expression.
        sdf::SdfContainer* object = std::string_view(tag) == "part"
                                        ? static_cast<sdf::SdfContainer*>(own(Part::Create(element)))
                                        : own(Assembly::Create(element));
        EXPECT_EQ(object->getObjParentId(), 0u);
        EXPECT_EQ(object->getVisParentId(), 0u);
        EXPECT_TRUE(object->getPose().isIdentity());
        // The element had no parent and its pose was removed, so these entries exist now because
        // Create wrote the defaults back.
        EXPECT_EQ(element->get("parent")->asUInt(), 0u);
        EXPECT_TRUE(element->get("pose")->asPose().isIdentity());
    }
}

TEST_F(AssemblyPartTest, Create_ReadsParentPoseAndChildReferences)
{
    // No object is made here for 7, 12 or 15: Create takes over the ids without needing the
    // objects they refer to.
    auto element = station->appendObject("assembly", 421, "Cell");
    element->Set("parent", 7u);
    element->Set("pose", makePose(1, 2, 3));
    element->add("child", 12u);
    element->add("child", 15u);
    Assembly* assembly = own(Assembly::Create(element));
    EXPECT_EQ(assembly->getObjChildren(), (std::vector<unsigned>{12, 15}));
    EXPECT_EQ(assembly->getObjParentId(), 7u);
    EXPECT_EQ(assembly->getVisParentId(), 7u);
    EXPECT_TRUE(assembly->getPose().isApprox(makePose(1, 2, 3)));
}

TEST_F(AssemblyPartTest, Build_AppendsARegisteredAssemblyAndLeavesNothingOnFailure)
{
    Assembly* assembly = own(Assembly::Build(431, "Fixture"));
    const auto& last = station->elements().back();
    EXPECT_EQ(last, assembly->getElement());
    EXPECT_EQ(last->label(), "assembly");
    EXPECT_EQ(last->getId(), 431u);
    EXPECT_EQ(last->asString("name"), "Fixture");
    EXPECT_TRUE(last->asPose("pose").isIdentity());
    EXPECT_EQ(assembly->getObjParentId(), 0u);
    EXPECT_EQ(sdf::SdfManager::Get<Assembly>(431), assembly);

    // Taken after the first Build, so an element left behind by the refused second one would show
    // as one more.
    const auto count = station->count();
    try {
        Assembly::Build(431, "Again");
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "object exists");
    }
    EXPECT_EQ(station->count(), count);
    EXPECT_EQ(sdf::SdfManager::Get<Assembly>(431), assembly);
}

TEST_F(AssemblyPartTest, Create_WithATakenBodyId_LeavesNothingRegistered)
{
    own(Part::Create(partElement(441, {442})));
    // Body 444 is free and stands before 442, which part 441 already holds. The failure on 442
    // must therefore also undo whatever was registered for 443 and 444.
    EXPECT_THROW(Part::Create(partElement(443, {444, 442})), std::logic_error);
    EXPECT_FALSE(sdf::SdfManager::Exists(443));
    EXPECT_FALSE(sdf::SdfManager::Exists(444));
    EXPECT_EQ(sdf::SdfManager::Get<Body>(442)->getObjParentId(), 441u);
    // Here the part's own id is the duplicate; it is refused even with no bodies.
    EXPECT_THROW(Part::Create(partElement(441, {})), std::logic_error);
}

TEST_F(AssemblyPartTest, Destruction_PartTakesItsBodiesAssemblyLeavesItsChildren)
{
    Part* part = Part::Create(partElement(451, {452, 453}));
    // Remove takes the id out of the registry but leaves the object alive, so the test deletes it
    // itself. The bodies are not removed by hand: their ids must go with the part.
    sdf::SdfManager::Remove(451);
    delete part;
    EXPECT_FALSE(sdf::SdfManager::Exists(452));
    EXPECT_FALSE(sdf::SdfManager::Exists(453));

    auto element = station->appendObject("assembly", 454, "Group");
    Part* member = own(Part::Create(partElement(455, {})));
    // The assembly refers to its member by id, and the member's element stands beside the
    // assembly's, not inside it. Deleting the assembly thus leaves part 455 registered.
    element->add("child", 455u);
    Assembly* assembly = Assembly::Create(element);
    sdf::SdfManager::Remove(454);
    delete assembly;
    EXPECT_EQ(sdf::SdfManager::Get<Part>(455), member);
}

TEST_F(AssemblyPartTest, AddBody_MovesTheBodyElementUnderThePart)
{
    Part* part = own(Part::Create(partElement(461, {462})));
    auto bodyElement = part->getElement()->appendObject("body", 463, "Body_463");
    // Takes the new element out of the part again, since addBody expects one without a parent. The
    // shared pointer keeps it alive meanwhile, and the body starts with parent 0.
    bodyElement->removeFromParent();
    Body* body = Body::Create(bodyElement, 0);
    part->addBody(body);
    EXPECT_EQ(bodyElement->parent(), part->getElement());
    EXPECT_EQ(part->getElement()->elements().back(), bodyElement);
    EXPECT_EQ(part->getBodies().back(), body);
    EXPECT_EQ(part->getObjChildren(), (std::vector<unsigned>{462, 463}));
    EXPECT_EQ(body->getObjParentId(), 461u);
    EXPECT_EQ(body->getVisParentId(), 461u);
    EXPECT_EQ(body->getFullName(), "Part_461 - Body_463");

    // A body that already belongs to an element is refused.
    EXPECT_THROW(part->addBody(part->getBodies().front()), std::logic_error);
    // The refusal leaves the list alone: two bodies, not three with the first one listed twice.
    EXPECT_EQ(part->getBodies().size(), 2u);
}

} // namespace
} // namespace layouttest
