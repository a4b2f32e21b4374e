// One body cut out of another into a new part, with the target's place and
// colour, and the source objects deleted once each when they are not kept.
#include "AddonFixture.h"

#include "plugins/modeling/command/BodyCommands.h"
#include "plugins/modeling/model/BooleanOperationModel.h"
#include "plugins/modeling/model/PartPrimitives.h"

#include "esys/ActionManager.h"
#include "geometry/BodyColorTool.h"
#include "layout/Assembly.h"
#include "layout/Body.h"
#include "layout/Link.h"
#include "layout/Part.h"
#include "station/StationData.h"
#include "station/Uri.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

namespace {

using namespace modelingtest;
using plugin::modeling::BooleanOperationModel;
using vtl::geometry::BodyColorTool;
namespace prim = plugin::modeling::primitives;

// Builds the box first and then shifts it by (x, y, z), so the offset adds to wherever prim::Box
// places its result. The last argument of the transform asks for a copy, so the returned shape
// shares no geometry with the box it was made from.
TopoDS_Shape boxAt(double x, double y, double z, double dx, double dy, double dz)
{
    gp_Trsf move;
    move.SetTranslation(gp_Vec(x, y, z));
    return BRepBuilderAPI_Transform(prim::Box(dx, dy, dz), move, Standard_True).Shape();
}

// VolumeProperties integrates with unit density, so the mass it leaves in props is the volume
// itself: a box of 100 x 10 x 10 gives 10000.
double volume(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

// Gives each test a station holding one coloured part. The tests handle bodies by their ids, and
// go from a body to its part through getObjParentId.
class BooleanOperationTest : public AddonStationTest
{
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        open("");
        // What is kept is the id of the part's body. The pose differs from the origin, so a result
        // built without the target's place would show up in the pose check.
        target = part("Target", boxAt(0, 0, 0, 100, 10, 10), pose(10, 20, 30));
        // The colour is written before any cut is made, so a piece can carry it only if the
        // operation passes it on from the target.
        BodyColorTool::SetBodyColorInColorFile(vtl::UriToFilePath(body(target)->getColorUri()), "#FF8800");
    }

    // Creates the part through a pushed command, so every call adds one step to the undo stack;
    // tests that count steps read the count after their last call. The id returned is that of the
    // first body, not of the part.
    unsigned part(const char* name, const TopoDS_Shape& shape, const Pose& at)
    {
        auto* command = new plugin::modeling::CreatePartMultiBodyCommand(name, {shape}, at);
        const unsigned id = command->getBodyIds().front();
        vtl::CommandManager::inst()->pushInternal(command);
        return id;
    }

    static vtl::layout::Body* body(unsigned id) { return sdf::SdfManager::Get<vtl::layout::Body>(id); }

    // Takes a part id, unlike body() which takes a body id. The looked-up part is used at once, so
    // the id must belong to an existing part.
    static std::vector<vtl::layout::Body*> bodiesOf(unsigned partId)
    {
        return sdf::SdfManager::Get<vtl::layout::Part>(partId)->getBodies();
    }

    // Id of the target's body, valid once SetUp has run; 0 stands for no body until then.
    unsigned target = 0;
};

// The same target is cut three times, each time by a new cutter, which works only because a model
// left at its defaults keeps its source objects.
TEST_F(BooleanOperationTest, DisjointSplitAndSwallowingCutsGiveOneTwoAndNoBodies)
{
    struct Case {
        const char* name;
        TopoDS_Shape cutter;
        // Number of bodies the resulting part must have.
        std::size_t bodies;
    };
    // The cutting part stands at the target's place, so its box is given in
    // the target's coordinates.
    const Case cases[] = {
        {"disjoint", boxAt(500, 0, 0, 10, 10, 10), 1},
        {"split", boxAt(45, -10, -10, 10, 30, 30), 2},
        {"swallowed", boxAt(-10, -10, -10, 200, 30, 30), 0},
    };
    // The target fills x 0..100 and y, z 0..10. The disjoint box starts at x 500 and touches
    // nothing. The split box spans x 45..55 and y, z -10..20, leaving the pieces x 0..45 and x
    // 55..100. The swallowing box spans x -10..190 and y, z -10..20, so nothing is left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned cutter = part("Cutter", c.cutter, pose(10, 20, 30));
        BooleanOperationModel model;
        model.setLhsBodyId(target);
        model.setRhsBodyId(cutter);
        // The name shown is the body's own, not "Target", which belongs to its part.
        EXPECT_EQ(model.getLhsName(), QStringLiteral("Body_1"));
        // The result is the id of the new part, or 0 when the operation fails. A cut that leaves
        // nothing still succeeds and gives a part without bodies.
        const unsigned made = model.subtract();
        ASSERT_NE(made, 0u);
        auto* result = sdf::SdfManager::Get<vtl::layout::Part>(made);
        EXPECT_TRUE(result->getPose().isApprox(pose(10, 20, 30)));
        const auto bodies = bodiesOf(made);
        // Stops the test on a wrong count, since bodies[0] is read further down.
        ASSERT_EQ(bodies.size(), c.bodies);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            // Numbering starts at 1 within the new part: a split gives Body_1 and Body_2. In the
            // swallowed case the loop does not run at all.
            EXPECT_EQ(bodies[i]->getName(), "Body_" + std::to_string(i + 1));
            EXPECT_EQ(BodyColorTool::GetBodyColor(bodies[i]->getId()), "#FF8800");
        }
        if (c.bodies == 1) {
            // The shape has to be loaded before getShape is asked for it.
            bodies[0]->ensureShapeLoaded();
            // Only the disjoint case gets here, and a cutter that misses must leave the full
            // 10000; the split case would leave 9000.
            EXPECT_NEAR(volume(bodies[0]->getShape()), 100 * 10 * 10, 1e-6);
        }
    }
}

// The split cutter is used so that redo has two pieces to colour again, not just one.
TEST_F(BooleanOperationTest, TheTargetsColourSurvivesUndoAndRedo)
{
    const unsigned cutter = part("Cutter", boxAt(45, -10, -10, 10, 30, 30), pose(10, 20, 30));
    BooleanOperationModel model;
    model.setLhsBodyId(target);
    model.setRhsBodyId(cutter);
    const unsigned made = model.subtract();
    ASSERT_NE(made, 0u);
    auto* commands = vtl::CommandManager::inst();
    // One undo is enough to remove the new part, as the whole subtraction is a single step.
    commands->undo();
    EXPECT_FALSE(sdf::SdfManager::Exists(made));
    commands->redo();
    // The part is looked up again by the id it had before the undo, so redo must restore it under
    // that same id as well as restore the colour of its pieces.
    for (const vtl::layout::Body* piece : bodiesOf(made))
        EXPECT_EQ(BodyColorTool::GetBodyColor(piece->getId()), "#FF8800");
}

TEST_F(BooleanOperationTest, WithoutKeepingTheSourcesEachHolderIsDeletedOnce)
{
    // Type and id of each deletion asked for, in order. The handlers below only record and delete
    // nothing, so the sources stay in the station and the log shows exactly what was requested.
    std::vector<std::pair<int, unsigned>> deleted;
    auto* actions = vtl::ActionManager::inst();
    for (const auto type : {sdf::ObjectType::Part, sdf::ObjectType::Assembly})
        actions->registerObjectDeleteCommand(int(type), [&deleted, type](unsigned id) { deleted.emplace_back(int(type), id); });

    const unsigned targetPart = sdf::SdfManager::Get(target)->getObjParentId();
    const unsigned cutter = part("Cutter", boxAt(45, -10, -10, 10, 30, 30), pose(10, 20, 30));
    const unsigned cutterPart = sdf::SdfManager::Get(cutter)->getObjParentId();
    BooleanOperationModel model;
    model.setKeepSourceBodies(false);
    model.setLhsBodyId(target);
    model.setRhsBodyId(cutter);
    // With both parts standing free, each is its own holder, listed target first.
    EXPECT_EQ(model.sourceObjects(), (std::vector<unsigned>{targetPart, cutterPart}));

    // A target inside an assembly takes the assembly; a cutter inside it goes along.
    const unsigned group = sdf::SdfManager::GenerateNextId();
    vtl::layout::Assembly::Build(group, "Group");
    sdf::SdfManager::Get(targetPart)->setObjParent(group);
    EXPECT_EQ(model.sourceObjects(), (std::vector<unsigned>{group, cutterPart}));
    sdf::SdfManager::Get(cutterPart)->setObjParent(group);
    // Both sides now lead to the same assembly, which is listed once; listing it twice would
    // delete it twice.
    EXPECT_EQ(model.sourceObjects(), std::vector<unsigned>{group});

    // Read after the parts are made, because creating each of them pushed a step of its own.
    const int steps = vtl::CommandManager::inst()->count();
    const unsigned made = model.subtract();
    ASSERT_NE(made, 0u);
    // Only the assembly is asked for. Its two parts get no deletion of their own, although a
    // handler for parts is registered too.
    EXPECT_EQ(deleted, (std::vector<std::pair<int, unsigned>>{{int(sdf::ObjectType::Assembly), group}}));
    EXPECT_EQ(vtl::CommandManager::inst()->count(), steps + 1) << "one undo step";
}

TEST_F(BooleanOperationTest, APartUnderAMechanismsLinkIsRefusedOnEitherSideAtAnyDepth)
{
    const unsigned targetPart = sdf::SdfManager::Get(target)->getObjParentId();
    const unsigned cutter = part("Cutter", boxAt(45, -10, -10, 10, 30, 30), pose(10, 20, 30));
    const unsigned cutterPart = sdf::SdfManager::Get(cutter)->getObjParentId();
    BooleanOperationModel model;
    model.setKeepSourceBodies(false);
    model.setLhsBodyId(target);
    model.setRhsBodyId(cutter);

    // A part stands in for the mechanism object.
    const unsigned mechanism = sdf::SdfManager::Get(part("Mechanism", boxAt(0, 0, 0, 1, 1, 1), pose(0, 0, 0)))
                                   ->getObjParentId();
    auto element = vtl::GetStationElem()
                       ->appendObject("device", sdf::SdfManager::GenerateNextId(), "Device_1")
                       ->appendObject("link", sdf::SdfManager::GenerateNextId(), "Link_1");
    auto* link = vtl::layout::Link::Create(element, sdf::SdfManager::Get<sdf::SdfContainer>(mechanism));
    const unsigned group = sdf::SdfManager::GenerateNextId();
    vtl::layout::Assembly::Build(group, "Group");
    // The assembly hangs on the link, so a part put into it is two levels below the link, and a
    // part put on the link directly is one level below.
    sdf::SdfManager::Get(group)->setObjParent(link->getId());

    // For the length of one case, held is moved under holder.
    struct Case {
        const char* what;
        unsigned held;
        unsigned holder;
    } const cases[] = {
        {"the target's part on the link", targetPart, link->getId()},
        {"the target's part in an assembly on the link", targetPart, group},
        {"the cutter's part on the link", cutterPart, link->getId()},
        {"the cutter's part in an assembly on the link", cutterPart, group},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old parent is put back at the end of each pass. Otherwise a part left under the link
        // would make the later cases refuse for the wrong reason.
        const unsigned before = sdf::SdfManager::Get(c.held)->getObjParentId();
        sdf::SdfManager::Get(c.held)->setObjParent(c.holder);
        EXPECT_THROW(model.sourceObjects(), std::invalid_argument);
        const int steps = vtl::CommandManager::inst()->count();
        // sourceObjects throws, while subtract reports the same refusal by returning 0 and must
        // leave the undo stack as it was.
        EXPECT_EQ(model.subtract(), 0u);
        EXPECT_EQ(vtl::CommandManager::inst()->count(), steps);
        sdf::SdfManager::Get(c.held)->setObjParent(before);
    }
    // With every parent restored the same model accepts both bodies again, so the refusals came
    // from the link alone.
    EXPECT_NO_THROW(model.sourceObjects());
    // The assembly leaves the link first, then the link leaves the manager, and only then is it
    // freed, so nothing still refers to it when it goes.
    sdf::SdfManager::Get(group)->setObjParentAsDefault();
    sdf::SdfManager::Remove(link->getId());
    delete link;
}

TEST_F(BooleanOperationTest, AFailedDeletionTakesBackNothingButItsOwnStep)
{
    // Deleting the target's part fails: no step is left, and the one before it stays.
    vtl::ActionManager::inst()->registerObjectDeleteCommand(int(sdf::ObjectType::Part), [](unsigned) {
        throw std::runtime_error("in use");
    });
    // This creation is the step just before the subtraction, the one a rollback that undoes too
    // much would take back.
    const unsigned cutter = part("Cutter", boxAt(45, -10, -10, 10, 30, 30), pose(10, 20, 30));
    BooleanOperationModel model;
    model.setKeepSourceBodies(false);
    model.setLhsBodyId(target);
    model.setRhsBodyId(cutter);
    auto* commands = vtl::CommandManager::inst();
    const int steps = commands->count();
    // The count alone is not enough: a step that is undone but still on the stack moves the index
    // and leaves the count unchanged.
    const int index = commands->index();
    // The exception thrown by the deletion handler does not reach the caller; it ends as the
    // result 0.
    EXPECT_EQ(model.subtract(), 0u);
    EXPECT_EQ(commands->count(), steps);
    EXPECT_EQ(commands->index(), index);
    EXPECT_TRUE(sdf::SdfManager::Exists(cutter)) << "the cutter's creation is not undone";
}

TEST_F(BooleanOperationTest, BothBodiesInOnePartDeleteItOnce)
{
    auto* command = new plugin::modeling::CreatePartMultiBodyCommand(
        "Pair", {boxAt(0, 0, 0, 100, 10, 10), boxAt(45, -10, -10, 10, 30, 30)}, pose(0, 0, 0));
    const std::vector<unsigned> ids = command->getBodyIds();
    vtl::CommandManager::inst()->pushInternal(command);
    BooleanOperationModel model;
    model.setKeepSourceBodies(false);
    model.setLhsBodyId(ids[0]);
    model.setRhsBodyId(ids[1]);
    // The two bodies have one holder between them, so the list has one entry. Only the list is
    // checked here; no subtraction is run.
    EXPECT_EQ(model.sourceObjects(), std::vector<unsigned>{command->getPartId()});
}

} // namespace
