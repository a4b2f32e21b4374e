// The border face-picking models: picking and unpicking a base face, the
// border-around-surface model following the tree selection only while its
// pane is open, and creating that leaves the station alone.
#include "ModelingFixture.h"

#include "plugins/modeling/command/BodyCommands.h"
#include "plugins/modeling/model/CreateBorderAroundSurfaceModel.h"
#include "plugins/modeling/model/CreateBorderCurveFromFaceModel.h"

#include "qmlgui/model/TreeModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "qmlgui/model/TreeStorage.h"

#include <BRepPrimAPI_MakeBox.hxx>

#include <QItemSelectionModel>
#include <QSignalSpy>

#include <utility>

namespace {

using namespace modelingtest;
using plugin::modeling::CreateBorderAroundSurfaceModel;
using plugin::modeling::CreateBorderCurveFromFaceModel;
using vtl::geometry::BodyFace;

// Every test starts with one box, whose six faces are numbered 1 to 6; the tests use 2 and 6 as
// good faces and 7 as one that does not exist.
class BorderModelsTest : public StationTest
{
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        std::vector<TopoDS_Shape> shapes{BRepPrimAPI_MakeBox(100, 50, 20).Shape()};
        auto* command = new plugin::modeling::CreatePartMultiBodyCommand("Block", shapes, pose(0, 0, 0));
        part = command->getPartId();
        body = command->getBodyIds().front();
        vtl::CommandManager::inst()->pushInternal(command);
    }

    // What creating could change: objects, drawn ids and the undo stack.
    struct Footprint {
        int objects = 0;
        unsigned nextId = 0;
        int commands = 0;
        // The defaulted comparison takes in every field, so a field added later is compared
        // without further work.
        bool operator==(const Footprint&) const = default;
    };
    // Takes a snapshot without changing anything itself; two snapshots with nothing in between
    // must be equal.
    static Footprint footprint()
    {
        Footprint print;
        sdf::SdfManager::ForEach<sdf::SdfObject>([&](unsigned, sdf::SdfObject*) { ++print.objects; });
        // The next id is only looked at, not drawn. It reveals an object that was made and thrown
        // away again, which the object count would miss.
        print.nextId = sdf::SdfManager::NextId();
        print.commands = vtl::CommandManager::inst()->count();
        return print;
    }

    unsigned part = 0;
    unsigned body = 0;
};

// One slot holds the picked face: a different face overwrites it, and the same face again empties
// it.
TEST_F(BorderModelsTest, ClickingAFacePicksItAndASecondClickUnpicksIt)
{
    CreateBorderCurveFromFaceModel model;
    QSignalSpy named(&model, &CreateBorderCurveFromFaceModel::baseFaceNameChanged);
    model.baseFaceClicked(body, 2);
    EXPECT_EQ(model.getBaseFaceName(), QStringLiteral("Block - Face(2)"));
    EXPECT_EQ(model.getBaseFace(), BodyFace(body, 2));
    // Another face replaces the first.
    model.baseFaceClicked(body, 6);
    EXPECT_EQ(model.getBaseFaceName(), QStringLiteral("Block - Face(6)"));
    EXPECT_EQ(model.getBaseFace(), BodyFace(body, 6));
    model.baseFaceClicked(body, 6);
    EXPECT_TRUE(model.getBaseFaceName().isEmpty());
    EXPECT_FALSE(model.getBaseFace().isValid());
    // Three clicks changed the name: pick, replace, unpick. More signals are allowed, so a
    // replacement may also announce the cleared name in between.
    EXPECT_GE(named.count(), 3);
    // Clearing twice is harmless.
    model.clearBaseFace();
    EXPECT_FALSE(model.getBaseFace().isValid());
}

TEST_F(BorderModelsTest, AClickThatNamesNoFaceOfABodyPicksNothing)
{
    struct Case {
        const char* what;
        // A key, not always an id, since the real ids are known only at run time: 0 stands for the
        // fixture's part, 1 for its body, and another value is used as the id itself.
        unsigned body;
        unsigned face;
    };
    const Case cases[] = {
        {"no body", 987654, 1},
        {"the part, not a body", 0, 1},
        {"face number 0", 1, 0},
        {"a face the box does not have", 1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreateBorderCurveFromFaceModel model;
        // A good face is picked first, so an empty result proves that the bad click released it
        // and not just that nothing was ever picked.
        model.baseFaceClicked(body, 1);
        // For example, {1, 7} becomes the box's body with face 7, and {0, 1} becomes the part's id
        // with face 1.
        const unsigned clickedBody = c.body == 0 ? part : c.body == 1 ? body : c.body;
        model.baseFaceClicked(clickedBody, c.face);
        // The earlier face is let go, the bad one is not taken.
        EXPECT_FALSE(model.getBaseFace().isValid());
        EXPECT_TRUE(model.getBaseFaceName().isEmpty());
    }
}

TEST_F(BorderModelsTest, CreatingLeavesTheStationUnchangedAndPushesNothing)
{
    const Footprint before = footprint();
    {
        // The inner block destroys the model before the second snapshot, so its destruction is
        // covered too.
        CreateBorderCurveFromFaceModel model;
        model.baseFaceClicked(body, 1);
        model.create(QStringLiteral("BorderCurve_1"));
        // Creating does not use up the pick; the face is still held afterwards.
        EXPECT_EQ(model.getBaseFace(), BodyFace(body, 1));
    }
    // This model is a shared instance that outlives the test, so the pane is closed again before
    // leaving.
    auto& around = CreateBorderAroundSurfaceModel::Get();
    around.paneOpened();
    around.create();
    around.paneClosed();
    EXPECT_EQ(footprint(), before);
}

TEST_F(BorderModelsTest, TheBorderAroundSurfaceModelFollowsTheSelectionOnlyWhileItsPaneIsOpen)
{
    vtl::gui::TreeSelectionModel hub;
    // Selections are not passed on to a 3D scene here; the callback does nothing.
    hub.setSceneSelection([](const std::vector<unsigned>&) {});
    // The global pointer now refers to a local object, so the old value must be restored before
    // the test returns.
    auto* previousHub = std::exchange(vtl::gui::gTreeSelectionModel, &hub);
    vtl::gui::TreeModel tree;
    QItemSelectionModel selection(&tree);
    hub.addSelectionModelMap(&tree, &selection);
    hub.setSourceModel(&tree);
    tree.appendItem(tree.storage().root(), QStringLiteral("Block"), vtl::gui::TreeItemType::Part, part);
    tree.appendItem(tree.storage().root(), QStringLiteral("Body"), vtl::gui::TreeItemType::Body, body);
    // Clearing first makes each call start from an empty selection, so the count seen afterwards
    // is that of the given ids alone.
    auto select = [&](const std::vector<unsigned>& ids) {
        hub.clearSelection();
        hub.setSelected(&tree, ids, QItemSelectionModel::ClearAndSelect);
    };

    auto& model = CreateBorderAroundSurfaceModel::Get();
    EXPECT_EQ(&model, &CreateBorderAroundSurfaceModel::Get());
    QSignalSpy text(&model, &CreateBorderAroundSurfaceModel::selectedTextChanged);
    model.paneOpened();
    // Opened twice without closing: still one listener, closed by one close.
    model.paneOpened();
    // Each opening announces the text once, even when the pane was already open.
    EXPECT_EQ(text.count(), 2);
    EXPECT_TRUE(model.getSelectedText().isEmpty());
    EXPECT_EQ(model.getSelectedId(), 0u);
    select({part, body});
    EXPECT_EQ(model.getSeenSelectionCount(), 2);
    select({body});
    EXPECT_EQ(model.getSeenSelectionCount(), 1);
    // A single close must end the listening although there were two openings; a second listener
    // left behind would move the count in the check below.
    model.paneClosed();
    select({part, body});
    EXPECT_EQ(model.getSeenSelectionCount(), 1) << "closed: the selection is no longer read";
    EXPECT_TRUE(model.getSelectedText().isEmpty()) << "the selection never names the surface";

    // The hub is told to forget the tree while the tree and its selection still exist, as both are
    // destroyed before the hub.
    hub.removeSelectionModelMap(&tree);
    vtl::gui::gTreeSelectionModel = previousHub;
}

}  // namespace
