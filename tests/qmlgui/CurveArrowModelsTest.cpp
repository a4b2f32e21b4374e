// Curve bodies picked from the tree selection, and the arrows of a hovered edge.
#include "GeometryPickSupport.h"

#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/CurveListModel.h"
#include "qmlgui/model/EdgeArrowModel.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeModel.h"
#include "qmlgui/model/TreeStorage.h"
#include "qmlgui/model/TreeSelectionModel.h"

#include <QItemSelectionModel>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <utility>

namespace geompick {
namespace curve_arrow_models_test {
namespace {

using vtl::gui::CurveListModel;
using vtl::gui::EdgeArrowModel;
using vtl::gui::TreeItemType;
using vtl::gui::TreeSelectionModel;

constexpr unsigned PartId = 9200;
// The numbers come back as text in the expected row labels ("Body_9202") and in the recorded scene
// calls ("curve arrow+ 9202"), so changing an id here means changing those strings too.
constexpr unsigned CurveA = 9201, CurveB = 9202, CurveC = 9203, SolidId = 9204, LinkBodyId = 9205;

// A tree of bodies whose selection drives the shared selection hub.
class Curves : public ::testing::Test
{
protected:
    Curves()
    {
        previousHub = std::exchange(vtl::gui::gTreeSelectionModel, &hub);
        hub.setSceneSelection([](const std::vector<unsigned>&) {});
        for (unsigned id : {CurveA, CurveB, CurveC, SolidId})
            tree.appendItem(tree.storage().root(), QString::number(id), TreeItemType::Body, id);
        hub.addSelectionModelMap(&tree, &selection);
        hub.setSourceModel(&tree);
        scene.showCurve(CurveA, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge());
        scene.showCurve(CurveB, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(0, 1, 0)).Edge());
        scene.showCurve(CurveC, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 1)).Edge());
        scene.showSolid(SolidId);
    }
    ~Curves() override
    {
        // This body runs before the members are destroyed: the map entry goes while tree and
        // selection still exist, and the global pointer stops naming hub before hub itself is
        // gone.
        hub.removeSelectionModelMap(&tree);
        vtl::gui::gTreeSelectionModel = previousHub;
    }

    void select(std::initializer_list<unsigned> ids)
    {
        // The ids are gathered first and applied with one ClearAndSelect; using that flag id by id
        // would leave just the last one selected. The order of ids matters to the test on row
        // order.
        QItemSelection chosen;
        for (unsigned id : ids) {
            const QModelIndex index = tree.indexFromVisualId(id);
            chosen.select(index, index);
        }
        selection.select(chosen, QItemSelectionModel::ClearAndSelect);
    }

    RecordingScene scene;
    TestPart part{PartId, "Rail", {{CurveA, {}}, {CurveB, {}}, {CurveC, {}}, {SolidId, {}}}};
    TreeSelectionModel hub;
    TreeSelectionModel* previousHub = nullptr;
    vtl::gui::TreeModel tree;
    QItemSelectionModel selection{&tree};
};

TEST_F(Curves, ActiveListTakesCurveBodiesOfTheTreeSelectionOnce)
{
    CurveListModel model(true);
    select({CurveA});
    EXPECT_EQ(model.curveCount(), 0u) << "inactive";
    // CurveA is still selected at this point. The count of 0 after the part is selected below
    // shows that activation does not take up a selection made earlier.
    model.setActive(true);
    // A part row stands for itself, and a part has no curve of its own.
    tree.appendItem(tree.storage().root(), QStringLiteral("Rail"), TreeItemType::Part, PartId);
    select({PartId});
    EXPECT_EQ(model.curveCount(), 0u) << "the part's curve bodies are not taken through the part";
    // The solid is skipped, which leaves B, A and C in that order. Selecting A alone afterwards
    // neither adds a second A nor drops the other two, so the count stays at 3.
    select({CurveB, SolidId, CurveA, CurveC});
    select({CurveA});
    ASSERT_EQ(model.curveCount(), 3u);
    EXPECT_EQ(model.getCurves()[0].bodyId, CurveB);
    EXPECT_EQ(model.getCurves()[1].bodyId, CurveA);
    EXPECT_EQ(model.getCurves()[2].bodyId, CurveC);
    EXPECT_TRUE(model.getCurves()[1].shape.IsSame(scene.curves[CurveA]));
    EXPECT_EQ(model.data(model.index(0)).toString(), QStringLiteral("Rail - Body_9202"));
    EXPECT_FALSE(model.data(model.index(0), Qt::UserRole).isValid());
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"curve arrow+ 9202", "curve arrow+ 9201", "curve arrow+ 9203"}));

    // Owners rebuild stored lists with addCurves, which takes repeats too.
    model.addCurves(CurveA, true);
    // The solid is refused here as well: 3 rows plus the repeated A make 4, and the last recorded
    // call is still the arrow of A.
    model.addCurves(SolidId, false);
    EXPECT_EQ(model.curveCount(), 4u);
    EXPECT_TRUE(model.getCurves()[3].reversed);
    EXPECT_EQ(scene.calls.back(), "curve arrow+ reversed 9201");
}

TEST_F(Curves, CurrentIndexFollowsSelectionAndRemovals)
{
    CurveListModel model;
    // The rows start as A, B, C, A. Removing row 0 leaves B, C, A with index 2 now on the second
    // A; removing row 2 leaves B, C and resets the index. Row 1 is then chosen and row 0 removed,
    // which leaves C alone, so index 1 no longer exists and becomes -1.
    for (unsigned id : {CurveA, CurveB, CurveC, CurveA})
        model.addCurves(id, false);
    QSignalSpy current(&model, &CurveListModel::currentIndexChanged);
    model.onItemSelected(2);
    EXPECT_EQ(model.getCurrentIndex(), 2);
    EXPECT_EQ(scene.calls.back(), "select 9203");
    model.removeCurve(0);  // an earlier row: the number stays and names the next row
    EXPECT_EQ(model.getCurrentIndex(), 2);
    model.removeCurve(2);  // the current row
    EXPECT_EQ(model.getCurrentIndex(), -1);
    model.onItemSelected(1);
    model.removeCurve(0);  // the current row was the last one: out of range now
    EXPECT_EQ(model.getCurrentIndex(), -1);
    model.onItemSelected(0);
    select({SolidId});  // any tree change, active or not
    EXPECT_EQ(model.getCurrentIndex(), -1);
    for (uint bad : {1u, 50u}) {  // rows out of range are ignored
        model.removeCurve(bad);
        model.reverseCurve(bad);
        model.onItemSelected(bad);
    }
    EXPECT_EQ(model.curveCount(), 1u);

    // Reversing draws the arrow even when directions are not shown.
    scene.forget();
    QSignalSpy reversed(&model, &CurveListModel::curveReversed);
    model.reverseCurve(0);
    EXPECT_EQ(reversed.count(), 1);
    // The old arrow is taken away before the new one is drawn. The removal is asked for even
    // though this model drew no arrow for the row before.
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"curve arrow- 9203", "curve arrow+ reversed 9203"}));
    // Dropping the earlier signals makes the check below cover the two clear() calls alone. Both
    // announce the row count, the second one on an empty list.
    current.clear();
    QSignalSpy count(&model, &CurveListModel::curveCountChanged);
    model.clear();
    model.clear();
    EXPECT_EQ(count.count(), 2);
    EXPECT_EQ(current.count(), 0) << "already -1";
}

TEST_F(Curves, ArrowsGoWithRowsOnlyWhenShown_AndOnDestruction)
{
    {
        CurveListModel model(true);
        model.addCurves(CurveA, false);
        model.addCurves(CurveB, false);
        model.setProperty("showDirection", false);  // leaves the arrows as they are
        model.setProperty("showDirection", true);
        model.removeCurve(0);
        // This is the last statement of the scope, so what is recorded afterwards comes from the
        // model's destructor: B's arrow first, then the clearing of the selection.
        scene.forget();
    }
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"curve arrow- 9202", "clear selected"}));
    scene.forget();
    {
        CurveListModel model(false);
        model.addCurves(CurveA, false);
        model.removeCurve(0);
        model.addCurves(CurveA, false);
        model.clear();
    }
    // With directions off, adding, removing and clearing rows leave no trace in the scene. The
    // single call is the one that destruction made above too.
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"clear selected"}));
}

class Arrows : public ::testing::Test
{
protected:
    Arrows()
    {
        scene.showSolid(SolidId);
        scene.chains[LinkBodyId] = {{VisualType::Solid}, {VisualType::Link}, {VisualType::Manipulator}};
        // The body stands at (100, 0, 0) turned a quarter about z.
        scene.poses[SolidId] = vtl::rob::PoseTemplate<float>(
            vtl::rob::PosTemplate<float>(100, 0, 0),
            vtl::rob::OrientTemplate<float>(std::sqrt(0.5f), 0, 0, std::sqrt(0.5f)));
    }
    // Sends the mouse handler's own signal, so the model is reached through its connection. The
    // edge number counts within the given face, not within the body.
    void hover(unsigned body, int face, int edge)
    {
        const TopoDS_Face f = vtl::layout::Body::GetBodyFace(body, unsigned(face));
        emit vtl::gui::MouseHandler::Get()->faceEdgeHovered(body, unsigned(face), EdgeOf(f, edge), 0.0);
    }

    RecordingScene scene;
    TestPart part{PartId, "Block", {{SolidId, BRepPrimAPI_MakeBox(10, 10, 10).Shape()},
                                    {LinkBodyId, BRepPrimAPI_MakeBox(10, 10, 10).Shape()}}};
};

TEST_F(Arrows, OneBuildPerEdge_LinksKeepTheOldArrows_DisablingClearsThem)
{
    const TopoDS_Shape box = sdf::SdfManager::Get<vtl::layout::Body>(SolidId)->getShape();
    const int top = FindFace(box, [](const gp_Pnt& c) { return std::abs(c.Z() - 10) < 1e-6; });
    const int front = FindFace(box, [](const gp_Pnt& c) { return std::abs(c.Y()) < 1e-6; });
    // One geometric edge has a number in each face that borders it. Both are looked up, since
    // hover needs the edge as the hovered face counts it.
    const int shared = FindEdge(FaceOf(box, front), [](const gp_Pnt& m) { return std::abs(m.Z() - 10) < 1e-6; });
    const int sharedOnTop = FindEdge(FaceOf(box, top), [](const gp_Pnt& m) { return std::abs(m.Y()) < 1e-6; });

    EdgeArrowModel model;
    hover(SolidId, top, 1);
    EXPECT_TRUE(scene.arrows.empty()) << "disabled";
    QSignalSpy enabled(&model, &EdgeArrowModel::enabledChanged);
    model.setEnabled(true);
    model.setEnabled(true);
    EXPECT_EQ(enabled.count(), 1);

    hover(SolidId, top, sharedOnTop);
    // One arrow along the edge and a normal at each of its two ends.
    ASSERT_EQ(scene.arrows.size(), 3u);
    const auto edgeArrow = scene.arrows.at(model.edgeArrow().id());
    EXPECT_EQ(edgeArrow.parent, SolidId) << "in the body's own coordinates";
    EXPECT_EQ(edgeArrow.colour, "#3A73B5");
    // The edge may run either way, hence the absolute value. In the body it lies along x; in the
    // world the turned body has it along y.
    EXPECT_NEAR(std::abs(edgeArrow.direction.x), 1.0f, 1e-5f) << "along the front top edge";
    EXPECT_NEAR(edgeArrow.position.z, 10.0f, 1e-5f);
    for (const auto& handle : model.normalArrows()) {
        const auto& arrow = scene.arrows.at(handle.id());
        EXPECT_EQ(arrow.parent, 0u) << "in the world";
        // The top face's normal, turned with the body, stays +z; the end
        // points are placed in the world.
        EXPECT_NEAR(arrow.direction.z, 1.0f, 1e-5f);
        EXPECT_NEAR(arrow.position.z, 10.0f, 1e-4f);
        // The edge has y = 0 in the body, which gives x = 100 - 0 = 100 in the world. Positions
        // left in body coordinates would have x between 0 and 10 and fail here.
        EXPECT_GT(arrow.position.x, 89.0f);
        EXPECT_LT(arrow.position.x, 101.0f);
    }

    // The same edge of the same face again: nothing is built.
    std::size_t builds = scene.calls.size();
    hover(SolidId, top, sharedOnTop);
    EXPECT_EQ(scene.calls.size(), builds);
    // The same edge from the face beside it: rebuilt, the old arrows removed.
    hover(SolidId, front, shared);
    // Three removals and three new arrows make the 6 calls.
    EXPECT_EQ(scene.calls.size(), builds + 6);
    EXPECT_EQ(scene.arrows.size(), 3u);
    for (const auto& handle : model.normalArrows()) {
        // The front face (y = 0) points to -y; turned a quarter about z that is +x.
        EXPECT_NEAR(scene.arrows.at(handle.id()).direction.x, 1.0f, 1e-5f);
    }

    // A robot link's body leaves the arrows of the last edge in place.
    const std::vector<std::string> before = scene.calls;
    hover(LinkBodyId, top, 1);
    emit vtl::gui::MouseHandler::Get()->faceEdgeHovered(9299, 1, TopoDS_Edge(), 0.0);  // no visual: nothing
    EXPECT_EQ(scene.calls, before);
    EXPECT_EQ(scene.arrows.size(), 3u);

    model.setEnabled(false);
    EXPECT_TRUE(scene.arrows.empty());
    model.setEnabled(true);
    // This is the edge for which arrows were last built. If disabling kept it as the last key, the
    // hover would count as a repeat and build nothing.
    hover(SolidId, front, shared);
    EXPECT_EQ(scene.arrows.size(), 3u) << "the key was reset";
    emit vtl::gui::MouseHandler::Get()->nothingHovered();
    EXPECT_TRUE(scene.arrows.empty());
    emit vtl::gui::MouseHandler::Get()->nothingHovered();
    hover(SolidId, top, 2);
}

TEST_F(Arrows, AReversedFaceFlipsTheNormals_AndDestructionRemovesThem)
{
    const TopoDS_Shape box = sdf::SdfManager::Get<vtl::layout::Body>(SolidId)->getShape();
    const int top = FindFace(box, [](const gp_Pnt& c) { return std::abs(c.Z() - 10) < 1e-6; });
    // The same face, turned round, as a body of its own.
    const TopoDS_Shape flipped = FaceOf(box, top).Reversed();
    // The body now consists of this one face, which is why it is hovered as face 1. The showSolid
    // call then replaces the robot link chain set by the fixture, under which the hover would
    // leave the old arrows in place.
    sdf::SdfManager::Get<vtl::layout::Body>(LinkBodyId)->setShape(flipped);
    scene.showSolid(LinkBodyId);
    scene.poses.erase(SolidId);
    {
        EdgeArrowModel model;
        model.setEnabled(true);
        hover(SolidId, top, 1);
        const float upright = scene.arrows.at(model.normalArrows()[0].id()).direction.z;
        hover(LinkBodyId, 1, 1);
        const float turned = scene.arrows.at(model.normalArrows()[0].id()).direction.z;
        EXPECT_NEAR(upright, 1.0f, 1e-5f);
        EXPECT_NEAR(turned, -1.0f, 1e-5f);
        EXPECT_EQ(scene.arrows.size(), 3u);
    }
    EXPECT_TRUE(scene.arrows.empty());
}

TEST(TempArrow, MovesOwnershipAndRemovesItsArrowOnce)
{
    RecordingScene scene;
    vtl::gui::TempArrow a(0, {}, {0, 0, 1}, "#000000");
    const unsigned id = a.id();
    ASSERT_NE(id, 0u);
    vtl::gui::TempArrow b(std::move(a));
    EXPECT_TRUE(a.empty());
    vtl::gui::TempArrow c;
    c = std::move(b);
    EXPECT_EQ(c.id(), id);
    c.reset();
    c.reset();
    // Two moves and two resets leave one creation and one removal: a move passes the arrow on
    // without drawing it again, and resetting an empty handle asks for nothing.
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"temp+ " + std::to_string(id), "temp- " + std::to_string(id)}));
}

} // namespace
} // namespace curve_arrow_models_test
} // namespace geompick
