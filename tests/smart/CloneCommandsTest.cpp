// Copies of parts and assemblies: new ids and names, poses, rewritten
// references, and geometry files of their own that undo takes away.
#include "CloneTestSupport.h"

#include "plugins/smart/command/CloneCommands.h"
#include "plugins/smart/component/Source.h"

#include "esys/ActionManager.h"
#include "physics/World.h"
#include "sdformat/SdfContainer.h"
#include "smartcomp/Property.h"

namespace {

using namespace smartaddontest;
using plugin::smart::CloneAssemblyCommand;
using plugin::smart::ClonePartCommand;

// The helpers look objects up by id on each call. Undo and redo remove and rebuild a copy, so an
// element fetched earlier may no longer be the live one.
class CloneTest : public CloneStation {
protected:
    std::shared_ptr<sdf::Element> elementOf(unsigned id) { return sdf::SdfManager::Get(id)->getElement(); }
    std::shared_ptr<sdf::Element> firstBody(unsigned id) { return elementOf(id)->get("body"); }
    vtl::CommandManager* commands = vtl::CommandManager::inst();
};

// A private mesh or colour file must live exactly as long as its copy: made by redo, removed by
// undo, made again by the next redo.
TEST_F(CloneTest, PartCopyHasFilesOfItsOwnThatUndoRemovesAndRedoMakesAgain)
{
    auto* box = meshPart("Box", turned(100, 20, 0, 30));
    const auto sourceBody = firstBody(box->getId());
    // The list holds the source id and then the parent id, where 0 means directly under the
    // station.
    auto* command = new ClonePartCommand(QVariantList{box->getId(), 0u});
    // The id is issued when the command is built, before anything is in the document, so it can be
    // read ahead of the push.
    const unsigned copy = command->copyId();
    commands->pushInternal(command);

    ASSERT_TRUE(sdf::SdfManager::ExistsAs<vtl::layout::Part>(copy));
    const auto element = elementOf(copy);
    EXPECT_EQ(element->Get<std::string>("name"), "Box_1");
    EXPECT_EQ(sdf::SdfManager::Get(copy)->getObjParentId(), 0u);
    expectSamePose(element->Get<Pose>("pose"), turned(100, 20, 0, 30), "parent 0 stores the world pose");
    const auto body = element->get("body");
    const unsigned bodyId = body->getId();
    EXPECT_NE(bodyId, sourceBody->getId());
    // The file is named after the new body's id, so copies do not overwrite each other's files or
    // the source's.
    EXPECT_EQ(body->get("geometry/uri", ""), "station://data/Body_" + std::to_string(bodyId) + ".stl");
    EXPECT_EQ(body->get("visual/color_uri", ""), "station://data/Body_" + std::to_string(bodyId) + ".xml");
    // Both paths are worked out now, because the element they come from is gone after the undo.
    const auto mesh = fileOf(body, "geometry/uri");
    const auto color = fileOf(body, "visual/color_uri");
    EXPECT_EQ(readText(mesh), "solid Box");
    EXPECT_EQ(readText(color), "<color>Box</color>");

    commands->undo();
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(copy));
    EXPECT_FALSE(std::filesystem::exists(mesh));
    EXPECT_FALSE(std::filesystem::exists(color));
    EXPECT_EQ(readText(fileOf(sourceBody, "geometry/uri")), "solid Box") << "the source keeps its files";
    commands->redo();
    EXPECT_TRUE(sdf::SdfManager::ExistsAs(copy));
    // Later steps in the history may name the copy or its body by id, so a redo must not issue new
    // ones.
    EXPECT_EQ(firstBody(copy)->getId(), bodyId) << "ids survive undo and redo";
    EXPECT_EQ(readText(mesh), "solid Box");
    EXPECT_EQ(readText(color), "<color>Box</color>");
}

// A part copy gives each station body a "visual" to hold its colour; the
// parts an assembly copy takes along stay as they are.
TEST_F(CloneTest, APartCopyGivesABodyWithoutColourItsVisualAnAssemblyCopyDoesNot)
{
    auto* bare = meshPart("Bare", {}, 0, false, false);
    ASSERT_FALSE(firstBody(bare->getId())->exists("visual"));
    auto* part = new ClonePartCommand(QVariantList{bare->getId(), 0u});
    const unsigned partCopy = part->copyId();
    // There is one pair, source file and target file, for each file to be copied. A body with a
    // mesh and a colour gives 2.
    EXPECT_EQ(part->filePairs().size(), 1u) << "a mesh and no colour";
    commands->pushInternal(part);
    EXPECT_TRUE(firstBody(partCopy)->exists("visual"));

    auto* holder = assembly("Holder");
    auto* held = meshPart("Held", {}, holder->getId(), false, false);
    auto* whole = new CloneAssemblyCommand(QVariantList{holder->getId()});
    const unsigned wholeCopy = whole->copyId();
    commands->pushInternal(whole);
    const auto children = sdf::SdfManager::Get<sdf::SdfContainer>(wholeCopy)->getObjChildren();
    ASSERT_EQ(children.size(), 1u);
    // Makes sure the child belongs to the copy; looking at the source part by mistake would pass
    // the last check without proving anything.
    ASSERT_NE(children.front(), held->getId());
    EXPECT_FALSE(firstBody(children.front())->exists("visual"));
}

TEST_F(CloneTest, PartCopyUnderAParentStoresTheRelativePoseAndSharesLibraryGeometry)
{
    // Moved and turned by 90, so a copy that stored the source's world pose unchanged would end up
    // somewhere else.
    auto* holder = assembly("Holder", turned(0, 500, 0, 90));
    auto* shared = meshPart("Shared", turned(10, 0, 0, 0), 0, true);
    auto* command = new ClonePartCommand(QVariantList{shared->getId(), holder->getId()});
    EXPECT_TRUE(command->filePairs().empty()) << "library geometry is shared, not copied";
    const unsigned copy = command->copyId();
    commands->pushInternal(command);
    const auto body = firstBody(copy);
    // Equal addresses mean that source and copy read the same file, so an undo must not delete it.
    EXPECT_EQ(body->get("geometry/uri", ""), firstBody(shared->getId())->get("geometry/uri", ""));
    EXPECT_EQ(body->get("visual/color_uri", ""), firstBody(shared->getId())->get("visual/color_uri", ""));
    EXPECT_EQ(sdf::SdfManager::Get(copy)->getObjParentId(), holder->getId());
    const auto children = sdf::SdfManager::Get<sdf::SdfContainer>(holder->getId())->getObjChildren();
    EXPECT_NE(std::find(children.begin(), children.end(), copy), children.end());
    // The first check is on the stored pose: holder's world pose times stored pose gives the
    // source's world pose. The second, below, is on where the copy really stands.
    expectSamePose(vtl::physics::GetWorldPose(holder->getId()) * elementOf(copy)->Get<Pose>("pose"),
                   vtl::physics::GetWorldPose(shared->getId()), "parent pose times stored pose is the source's");
    expectSamePose(vtl::physics::GetWorldPose(copy), vtl::physics::GetWorldPose(shared->getId()), "in place");

    // A mesh outside the station's folder is shared too: nothing is written there.
    auto* outside = meshPart("Outside");
    firstBody(outside->getId())->Set("geometry/uri", "file://" + (folder / "outside.stl").string());
    firstBody(outside->getId())->Set("visual/color_uri", std::string());
    // Building the command is enough to plan its files. It is never pushed, so the document stays
    // as it was.
    EXPECT_TRUE(ClonePartCommand(outside->getId(), 0).filePairs().empty());
}

// Uses two levels, an assembly within an assembly, so that new ids and parent references have to
// be carried down and not just set on the direct children.
TEST_F(CloneTest, AssemblyCopyRenumbersItsTreeAndRewritesReferences)
{
    auto* outer = assembly("Fixture", turned(0, 0, 100, 0));
    auto* plate = meshPart("Plate", turned(5, 0, 0, 0), outer->getId());
    auto* inner = assembly("Clamp", turned(0, 7, 0, 0), outer->getId());
    auto* jaw = meshPart("Jaw", {}, inner->getId());
    auto* command = new CloneAssemblyCommand(QVariantList{outer->getId()});
    const unsigned copy = command->copyId();
    EXPECT_EQ(command->filePairs().size(), 4u) << "a mesh and a colour for each of the two bodies";
    commands->pushInternal(command);

    const auto copyElement = elementOf(copy);
    // The top copy is named after its kind, "Assembly_1", while the parts and assemblies inside it
    // keep their source's name with a number added.
    EXPECT_EQ(copyElement->Get<std::string>("name"), "Assembly_1");
    const auto children = sdf::SdfManager::Get<sdf::SdfContainer>(copy)->getObjChildren();
    ASSERT_EQ(children.size(), 2u);
    // Children are copied in the source's order, so the plate comes first and the clamp second.
    const unsigned plateCopy = children[0];
    const unsigned innerCopy = children[1];
    EXPECT_GT(plateCopy, copy) << "inner copies after their holder";
    EXPECT_EQ(elementOf(plateCopy)->Get<std::string>("name"), "Plate_1");
    EXPECT_EQ(elementOf(innerCopy)->Get<std::string>("name"), "Clamp_1");
    EXPECT_EQ(sdf::SdfManager::Get(plateCopy)->getObjParentId(), copy);
    EXPECT_EQ(sdf::SdfManager::Get(innerCopy)->getObjParentId(), copy);
    const auto innerChildren = sdf::SdfManager::Get<sdf::SdfContainer>(innerCopy)->getObjChildren();
    ASSERT_EQ(innerChildren.size(), 1u);
    const unsigned jawCopy = innerChildren[0];
    EXPECT_NE(jawCopy, jaw->getId());
    EXPECT_EQ(elementOf(jawCopy)->Get<std::string>("name"), "Jaw_1");
    EXPECT_EQ(sdf::SdfManager::Get(jawCopy)->getObjParentId(), innerCopy);
    // The sources keep their own tree.
    EXPECT_EQ(sdf::SdfManager::Get<sdf::SdfContainer>(outer->getId())->getObjChildren(),
              (std::vector<unsigned>{plate->getId(), inner->getId()}));
    expectSamePose(vtl::physics::GetWorldPose(jawCopy), vtl::physics::GetWorldPose(jaw->getId()), "jaw in place");
    const auto jawMesh = fileOf(firstBody(jawCopy), "geometry/uri");
    EXPECT_EQ(readText(jawMesh), "solid Jaw");

    // A second copy takes the next names.
    auto* second = new CloneAssemblyCommand(QVariantList{outer->getId()});
    commands->pushInternal(second);
    EXPECT_EQ(elementOf(second->copyId())->Get<std::string>("name"), "Assembly_2");
    // Takes back the second copy only. The next undo then removes the first, and the redo after it
    // brings that one back.
    commands->undo();

    commands->undo();
    for (const unsigned id : {copy, plateCopy, innerCopy, jawCopy})
        EXPECT_FALSE(sdf::SdfManager::ExistsAs(id)) << id;
    EXPECT_FALSE(std::filesystem::exists(jawMesh));
    commands->redo();
    // The same four ids must return, since the tree's parent references were written with them.
    for (const unsigned id : {copy, plateCopy, innerCopy, jawCopy})
        EXPECT_TRUE(sdf::SdfManager::ExistsAs(id)) << id;
    EXPECT_EQ(readText(jawMesh), "solid Jaw");
}

// Goes through file trouble first and refused requests second. In each case the document and the
// undo history must come out either fully changed or not at all.
TEST_F(CloneTest, StaleCopyFileIsReplacedAndFaultsAreCaughtBeforeAnythingChanges)
{
    auto* box = meshPart("Box");
    auto* command = new ClonePartCommand(box->getId(), 0);
    ASSERT_EQ(command->filePairs().size(), 2u);
    // An earlier unsaved run issued the same body id and left its file.
    const auto stale = command->filePairs()[0].second;
    // The target path is known from the plan, so a file can be put there before the first redo.
    // The copy has to replace it, not fail or keep the old text.
    writeStationFile(stale.filename().string(), "stale");
    commands->pushInternal(command);
    EXPECT_EQ(readText(stale), "solid Box");
    // A copy file already gone does not stop the undo.
    std::filesystem::remove(stale);
    commands->undo();
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(command->copyId()));
    // The undo goes on past the missing mesh and still removes the colour file.
    EXPECT_FALSE(std::filesystem::exists(command->filePairs()[1].second));
    commands->redo();
    EXPECT_EQ(readText(stale), "solid Box");

    // A colour that went after the copy was planned: redo fails before the
    // document changes and leaves no mesh copy behind.
    auto* fading = meshPart("Fading");
    // A local command, run by hand and never pushed, so the exception reaches the test directly
    // and the history is not involved.
    ClonePartCommand failing(fading->getId(), 0);
    std::filesystem::remove(fileOf(firstBody(fading->getId()), "visual/color_uri"));
    EXPECT_THROW(failing.redo(), std::exception);
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(failing.copyId()));
    // The mesh is still there to be copied when the colour turns out to be missing, so whatever
    // was written by then has to be removed again.
    EXPECT_FALSE(std::filesystem::exists(failing.filePairs()[0].second)) << "no partial copy";
    for (const auto& element : vtl::GetStationElem()->children("part"))
        EXPECT_NE(element->getId(true), failing.copyId()) << "the copy is not in the document";

    // A missing mesh, an unknown source or parent, a wrong kind: nothing pushed.
    auto* lost = meshPart("Lost");
    std::filesystem::remove(fileOf(firstBody(lost->getId()), "geometry/uri"));
    // The position in the history is compared, not the document: a refused request must leave no
    // step behind.
    const int steps = commands->index();
    auto* actions = vtl::ActionManager::inst();
    actions->invokeAction(QStringLiteral("vtl.clonePart"), {lost->getId(), 0u});
    auto* bare = meshPart("Bare");
    firstBody(bare->getId())->Set("geometry/uri", std::string("Body_1.stl"));
    actions->invokeAction(QStringLiteral("vtl.clonePart"), {bare->getId(), 0u});
    actions->invokeAction(QStringLiteral("vtl.clonePart"), {987654u, 0u});
    actions->invokeAction(QStringLiteral("vtl.clonePart"), {box->getId(), 987654u});
    // The box is a part, so copying it as an assembly is refused. The call after it leaves out the
    // parent argument and is refused as well.
    actions->invokeAction(QStringLiteral("vtl.cloneAssembly"), {box->getId()});
    actions->invokeAction(QStringLiteral("vtl.clonePart"), {box->getId()});
    EXPECT_EQ(commands->index(), steps);

    // Through the action, as the panes reach it.
    auto* holder = assembly("Holder");
    meshPart("Inside", {}, holder->getId());
    actions->invokeAction(QStringLiteral("vtl.cloneAssembly"), {holder->getId()});
    EXPECT_EQ(commands->index(), steps + 1);
}

// Here the caller chooses the place: the copy ignores where the rack stands. The source's Copy
// property has to follow the command both ways.
TEST_F(CloneTest, AnAssemblyCopiedForASourceSitsAtParentTimesRelativeAndCopyFollowsUndo)
{
    auto* rack = assembly("Rack", turned(0, 0, 50, 0));
    meshPart("Shelf", turned(5, 0, 0, 0), rack->getId());
    auto* holder = assembly("Holder", turned(200, 0, 0, 90));
    auto* source = build<plugin::smart::Source>("Source", "Source_1");
    // Stands for a copy made earlier, so that the undo has a value other than 0 to restore.
    source->setCopy(777);
    const Pose relative = turned(100, 0, 0, 90);
    auto* command = new plugin::smart::CloneAssemblyBySourceCommand(rack->getId(), source->getId(),
                                                                    holder->getId(), relative);
    const unsigned copy = command->copyId();
    commands->pushInternal(command);
    EXPECT_EQ(source->copyId(), copy);
    EXPECT_EQ(source->getProperty(2)->value(), std::to_string(copy)) << "Copy";
    // The holder's world pose comes first, so the relative 100 is measured along the holder's
    // axes, which are turned by 90.
    expectSamePose(vtl::physics::GetWorldPose(copy), vtl::physics::GetWorldPose(holder->getId()) * relative,
                   "parent times relative");
    EXPECT_EQ(sdf::SdfManager::Get(copy)->getObjParentId(), holder->getId());
    commands->undo();
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(copy));
    // Undo brings back the earlier value in both places, the component's own id and the property
    // text, which must not drift apart.
    EXPECT_EQ(source->copyId(), 777u) << "the previous copy";
    EXPECT_EQ(source->getProperty(2)->value(), "777");
    commands->redo();
    EXPECT_EQ(source->copyId(), copy);
    expectSamePose(vtl::physics::GetWorldPose(copy), vtl::physics::GetWorldPose(holder->getId()) * relative,
                   "again after redo");
}

} // namespace

