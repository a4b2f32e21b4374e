// Disks, empty parts, assemblies and bodies moved into a new part, through
// the plug-in's named actions, with undo and redo.
#include "AddonFixture.h"

#include "plugins/modeling/command/StationObjectCommands.h"
#include "plugins/modeling/model/PartPrimitives.h"

#include "esys/ActionManager.h"
#include "layout/Assembly.h"
#include "layout/Body.h"
#include "layout/Part.h"
#include "physics/World.h"
#include "qmlgui/model/TreeModel.h"
#include "qmlgui/model/TreeSelectionModel.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>

#include <QItemSelectionModel>
#include <QQuaternion>
#include <QVector3D>

#include <utility>

namespace {

using namespace modelingtest;

// Gives the XML of one body. Its name and its file are both derived from the id, so bodies in the
// same station never share a file.
std::string brep(unsigned id)
{
    return "<body id=\"" + std::to_string(id) + "\"><name>Body_" + std::to_string(id) +
           "</name><geometry><file_type>brep</file_type><uri>station://data/Body_" + std::to_string(id) +
           ".brep</uri></geometry></body>";
}

// Opens a station where parts 600 and 610 have the same pose and part 620 another one. Bodies of
// the first two can therefore be joined in one new part, while a body of the third cannot go with
// them.
class StationObjectsTest : public AddonStationTest
{
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        open(
            "<part id=\"600\"><name>A</name><pose>100 0 0 1 0 0 0</pose>" + brep(601) + brep(602) + brep(603) +
            "</part><part id=\"610\"><name>B</name><pose>100 0 0 1 0 0 0</pose>" + brep(611) +
            "</part><part id=\"620\"><name>C</name><pose>0 50 0 1 0 0 0</pose>" + brep(621) + "</part>");
    }

    void TearDown() override
    {
        // The tree exists just in tests that called select(); the others never touched the global
        // pointer and have nothing to put back.
        if (tree) {
            hub.removeSelectionModelMap(tree.get());
            // The hub is a member of this fixture, so the global pointer must be set back before
            // the fixture goes, or it would dangle for the next test.
            vtl::gui::gTreeSelectionModel = previousHub;
        }
        StationTest::TearDown();
    }

    // The layout tree's selection as the user leaves it: rows of these ids,
    // in this order, all selected.
    void select(const std::vector<unsigned>& ids)
    {
        // An empty callback takes the place of the scene, so a selection in the hub has nothing to
        // highlight.
        hub.setSceneSelection([](const std::vector<unsigned>&) {});
        // Meant for one call per test: a second one would store this hub as the previous one, and
        // TearDown would then restore the wrong pointer.
        previousHub = std::exchange(vtl::gui::gTreeSelectionModel, &hub);
        tree = std::make_unique<vtl::gui::TreeModel>();
        rows = std::make_unique<QItemSelectionModel>(tree.get());
        hub.addSelectionModelMap(tree.get(), rows.get());
        hub.setSourceModel(tree.get());
        for (unsigned id : ids)
            tree->appendItem(tree->storage().root(), QString::number(id),
                             sdf::SdfManager::Exists<vtl::layout::Body>(id) ? vtl::gui::TreeItemType::Body
                                                                            : vtl::gui::TreeItemType::Part,
                             id);
        // The order of ids is handed on as the selection order, which decides the order of the
        // bodies in the new part.
        hub.setSelected(tree.get(), ids, QItemSelectionModel::ClearAndSelect);
    }

    // Members are destroyed from the last to the first: the selection model goes before the tree
    // it was built on, and the hub that knew both goes last.
    vtl::gui::TreeSelectionModel hub;
    vtl::gui::TreeSelectionModel* previousHub = nullptr;
    std::unique_ptr<vtl::gui::TreeModel> tree;
    std::unique_ptr<QItemSelectionModel> rows;

    // Returns the ids in the order the part lists its bodies, so comparisons with it check order
    // as well as content.
    static std::vector<unsigned> bodiesOf(unsigned part)
    {
        std::vector<unsigned> ids;
        for (const vtl::layout::Body* body : sdf::SdfManager::Get<vtl::layout::Part>(part)->getBodies())
            ids.push_back(body->getId());
        return ids;
    }
};

TEST_F(StationObjectsTest, DiskPartAndAssemblyKeepTheirIdsThroughUndoAndRedo)
{
    auto* actions = vtl::ActionManager::inst();
    auto* commands = vtl::CommandManager::inst();
    struct Case {
        const char* action;
        QVariantList args;
        const char* name;
    };
    const Case cases[] = {
        {"vtl.createDisk", {QStringLiteral("Disk"), QVariant::fromValue(QVector3D(10, 20, 30)),
                            QVariant::fromValue(QQuaternion()), 40.0}, "Disk"},
        {"vtl.createEmptyPart", {QStringLiteral("Empty")}, "Empty"},
        {"vtl.createAssembly", {QStringLiteral("Group")}, "Group"},
    };
    // NextId() looks at the next free id without using it up. The first round of the loop reads
    // the same value again, and the disk's part gets it.
    const unsigned disk = sdf::SdfManager::NextId();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // The object an action makes is expected to take the first free id, ahead of any body it
        // holds. That is how the test finds it, as invokeAction's result is not used.
        const unsigned id = sdf::SdfManager::NextId();
        actions->invokeAction(QString::fromLatin1(c.action), c.args);
        ASSERT_TRUE(sdf::SdfManager::Exists(id));
        EXPECT_EQ(sdf::SdfManager::Get(id)->getName(), c.name);
        // Undo has to remove the object and redo has to bring it back under the same id, because
        // later commands may refer to it by that id.
        commands->undo();
        EXPECT_FALSE(sdf::SdfManager::Exists(id));
        commands->redo();
        ASSERT_TRUE(sdf::SdfManager::Exists(id));
        EXPECT_EQ(sdf::SdfManager::Get(id)->getName(), c.name);
    }
    // The disk's body after the part; its file outlives the undo.
    ASSERT_EQ(bodiesOf(disk).size(), 1u);
    const unsigned body = bodiesOf(disk).front();
    // The ids run in the order of creation: the disk's part, its body at disk + 1, the empty part
    // at disk + 2 and the assembly at disk + 3.
    EXPECT_EQ(body, disk + 1);
    const auto file = dataFolder() / ("Body_" + std::to_string(body) + ".brep");
    // Three undos for three commands, last one first: the assembly, the empty part, then the disk.
    // The final check on disk + 3 is for the assembly.
    commands->undo();
    commands->undo();
    commands->undo();
    EXPECT_FALSE(sdf::SdfManager::Exists(disk));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(sdf::SdfManager::Exists(disk + 3));
}

TEST_F(StationObjectsTest, IdentityDiskLiesInTheXYPlaneFromPlusX)
{
    const unsigned part = sdf::SdfManager::NextId();
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.createDisk"),
                                             {QStringLiteral("Disk"), QVariant::fromValue(QVector3D(10, 20, 30)),
                                              QVariant::fromValue(QQuaternion()), 40.0});
    auto* body = sdf::SdfManager::Get<vtl::layout::Body>(part + 1);
    ASSERT_NE(body, nullptr);
    // Checked on the body's XML element, where a colour file would appear as a visual child.
    EXPECT_FALSE(body->getElement()->exists("visual")) << "a disk starts without colour file";
    // Has to come before getShape(), since the shape is loaded on demand.
    body->ensureShapeLoaded();
    TopExp_Explorer faces(body->getShape(), TopAbs_FACE);
    ASSERT_TRUE(faces.More());
    BRepAdaptor_Surface surface(TopoDS::Face(faces.Current()));
    ASSERT_EQ(surface.GetType(), GeomAbs_Plane);
    const gp_Pln plane = surface.Plane();
    // The normal may point up or down, so just its size along Z is checked.
    EXPECT_NEAR(std::abs(plane.Axis().Direction().Z()), 1, 1e-9);
    EXPECT_NEAR(plane.Location().Z(), 30, 1e-9);
    TopExp_Explorer vertex(body->getShape(), TopAbs_VERTEX);
    ASSERT_TRUE(vertex.More());
    const gp_Pnt start = BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current()));
    // The first vertex is where the circle starts. Centre 10 plus 40 gives 50, so the last
    // argument of the action is a radius, and the start lies on the +X side of the centre.
    EXPECT_NEAR(start.X(), 50, 1e-6);
    EXPECT_NEAR(start.Y(), 20, 1e-6);
    EXPECT_NEAR(start.Z(), 30, 1e-6);
}

TEST_F(StationObjectsTest, BodiesMoveInSelectionOrderKeepingTheirWorldPlace)
{
    auto* commands = vtl::CommandManager::inst();
    const unsigned newPart = sdf::SdfManager::NextId();
    // The part is ignored; only bodies move. The action reads the tree's
    // selection, whatever its caller passes.
    select({603, 600, 611, 601});
    // Makes sure the hub itself kept the order and the part among the ids; otherwise a wrong
    // result further down could not be blamed on the action.
    ASSERT_EQ(hub.getSelectedIds(), (std::vector<unsigned>{603, 600, 611, 601}));
    // Body 602 is passed but not selected. It must stay behind in part 600, which shows that the
    // argument has no effect.
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.moveBodiesToNewPart"),
                                             {QVariant(QVariantList{602u})});
    ASSERT_TRUE(sdf::SdfManager::Exists<vtl::layout::Part>(newPart));
    auto* part = sdf::SdfManager::Get<vtl::layout::Part>(newPart);
    EXPECT_EQ(part->getName(), "New Part " + std::to_string(newPart));
    // The selection was 603, 600, 611, 601. Part 600 drops out and the rest keep their order,
    // although they come from two parts.
    EXPECT_EQ(bodiesOf(newPart), (std::vector<unsigned>{603, 611, 601}));
    // The source parts share this pose. Giving it to the new part lets the bodies keep their local
    // coordinates and still stay where they were.
    EXPECT_TRUE(vtl::physics::GetWorldPose(newPart).isApprox(pose(100, 0, 0)));
    EXPECT_EQ(bodiesOf(600), std::vector<unsigned>{602});
    // A part that loses its last body is not deleted; it stays in the station empty.
    EXPECT_TRUE(bodiesOf(610).empty());

    // One undo takes back the whole move: the new part goes and each body returns to the part it
    // came from.
    commands->undo();
    EXPECT_FALSE(sdf::SdfManager::Exists(newPart));
    EXPECT_EQ(sdf::SdfManager::Get(603)->getObjParentId(), 600u);
    EXPECT_EQ(sdf::SdfManager::Get(611)->getObjParentId(), 610u);
    EXPECT_EQ(bodiesOf(610), std::vector<unsigned>{611});
    commands->redo();
    EXPECT_EQ(bodiesOf(newPart), (std::vector<unsigned>{603, 611, 601}));
}

TEST_F(StationObjectsTest, BodiesOfPartsAtOtherPlacesAreRefused)
{
    const int before = vtl::CommandManager::inst()->count();
    // Body 601 hangs on a part at X = 100 and body 621 on one at Y = 50, so no single pose suits
    // both. The constructor throws before there is a command to push.
    EXPECT_THROW(plugin::modeling::MoveBodiesToNewPartCommand({601, 621}), std::invalid_argument);
    select({601, 621});
    // Through the action the same choice must not let the exception out, nor leave a command on
    // the stack.
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.moveBodiesToNewPart"));
    EXPECT_EQ(vtl::CommandManager::inst()->count(), before);
    EXPECT_EQ(sdf::SdfManager::Get(601)->getObjParentId(), 600u);
    EXPECT_EQ(sdf::SdfManager::Get(621)->getObjParentId(), 620u);
}

} // namespace
