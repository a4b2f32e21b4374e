// Picked faces: one part, strips of adjacent faces, tangent closures, shared
// edges and iso directions per body and face, and the highlights they ask for.
#include "GeometryPickSupport.h"

#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/FaceSelectionModel.h"

#include <Geom_Plane.hxx>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <set>

namespace geompick {
namespace face_selection_model_test {
namespace {

using vtl::gui::FaceSelectionModel;
using BodyFace = vtl::geometry::BodyFace;
using IsoType = FaceSelectionModel::IsoType;
using Mode = FaceSelectionModel::SelectionMode;

// BoxA and BoxB get the same shape under two ids, so one face number is valid on both; OtherBox
// alone belongs to the second part.
constexpr unsigned PartId = 9300, BoxA = 9301, BoxB = 9302, Tiny = 9303, Rounded = 9304, Steps = 9305,
                   LowStep = 9306;
constexpr unsigned OtherPart = 9310, OtherBox = 9311;

// Two boxes meet at x = 10, the left one 10 high and the right one rightHeight high. The fuse
// leaves their coplanar fronts at y = 0 as two faces, which share an edge 10 long.
TopoDS_Shape fusedSteps(double rightHeight)
{
    return BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(10, 10, 10).Shape(),
                            BRepPrimAPI_MakeBox(gp_Pnt(10, 0, 0), gp_Pnt(20, 10, rightHeight)).Shape())
        .Shape();
}

// Faces are looked up by their centre because their numbering depends on how the shape was built.
// The point must match the centre to within 1e-6.
int faceAt(unsigned body, double x, double y, double z)
{
    const TopoDS_Shape& s = sdf::SdfManager::Get<vtl::layout::Body>(body)->getShape();
    return FindFace(s, [&](const gp_Pnt& c) { return c.Distance(gp_Pnt(x, y, z)) < 1e-6; });
}

// The iso direction of a planar face that leads along +x in space.
IsoType towardsPlusX(unsigned body, int face)
{
    // The face must be planar, since the cast gives a null handle for any other surface, and one
    // of its two axes must run along x. An X direction of (-1, 0, 0), for example, gives
    // NegativeU.
    const auto plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(vtl::layout::Body::GetBodyFace(body, face)));
    const gp_Ax3 axes = plane->Position();
    if (std::abs(axes.XDirection().X()) > 0.5)
        return axes.XDirection().X() > 0 ? IsoType::PositiveU : IsoType::NegativeU;
    return axes.YDirection().X() > 0 ? IsoType::PositiveV : IsoType::NegativeV;
}

class Faces : public ::testing::Test
{
protected:
    Faces()
    {
        // The constructor body runs after the members are initialised, so the bodies of both parts
        // exist when they are shown.
        for (unsigned id : {BoxA, BoxB, Tiny, Rounded, Steps, LowStep, OtherBox})
            scene.showSolid(id);
    }
    static void setMode(FaceSelectionModel& model, Mode mode, IsoType direction = IsoType::None)
    {
        // Both values have to be set before a face is added, because the expansion happens during
        // that call.
        model.setProperty("selectionMode", QVariant::fromValue(mode));
        model.setProperty("extendDirection", QVariant::fromValue(direction));
    }
    static std::set<unsigned> indexes(const FaceSelectionModel& model)
    {
        // The body is dropped from the result, so the set is meaningful for a model whose faces
        // lie on one body.
        std::set<unsigned> out;
        for (const BodyFace& f : model.getFaces())
            out.insert(f.faceIndex);
        return out;
    }

    // The scene is declared before the parts, so it is built first and destroyed last.
    RecordingScene scene;
    TestPart part{PartId,
                  "Bracket",
                  {{BoxA, BRepPrimAPI_MakeBox(10, 10, 10).Shape()},
                   {BoxB, BRepPrimAPI_MakeBox(10, 10, 10).Shape()},
                   {Tiny, BRepPrimAPI_MakeBox(0.2, 0.2, 0.2).Shape()},
                   {Rounded, FilletedBox(40, 20, 10, 4)},
                   {Steps, fusedSteps(20)},
                   {LowStep, fusedSteps(19)}}};
    TestPart other{OtherPart, "Fixture", {{OtherBox, BRepPrimAPI_MakeBox(10, 10, 10).Shape()}}};
};

TEST_F(Faces, OnePartOnly_RowsNameThePart_AndTheIndicatorFollowsEveryPick)
{
    FaceSelectionModel model(false, true);
    const int top = faceAt(BoxA, 5, 5, 10);
    model.addFace(BoxA, unsigned(top));
    model.addFace(OtherBox, 1);  // another part: ignored, but the indicator moves
    model.addFace(BoxA, unsigned(top));  // listed already
    model.addFace(BoxA, 0);
    model.addFace(BoxA, 99);  // a stored record naming no face: skipped
    ASSERT_EQ(model.faceCount(), 1u);
    EXPECT_EQ(model.getPartId(), PartId);
    EXPECT_EQ(model.data(model.index(0)).toString(), QStringLiteral("Bracket - Face(%1)").arg(top));
    EXPECT_FALSE(model.data(model.index(0), Qt::UserRole).isValid());
    // Three of the five picks show the indicator: both picks of the top and the one on the other
    // part. Numbers 0 and 99 name no face and do not move it.
    EXPECT_EQ(std::count(scene.calls.begin(), scene.calls.end(), "uv show"), 3);
    // The repeated pick of the top came after the one on the other part, so the indicator ends on
    // the top even though the list did not change.
    EXPECT_TRUE(scene.uvFace.IsSame(vtl::layout::Body::GetBodyFace(BoxA, unsigned(top))));
    EXPECT_EQ(model.faceIsoTypes[BodyFace(BoxA, unsigned(top))], IsoType::None);
    EXPECT_EQ(model.faceIsoTypes[BodyFace(BoxA, 2)], IsoType::PositiveV) << "a face not listed reads PositiveV";
}

TEST_F(Faces, ClicksCountWhileActive_WithTheLeftButton_AndReplaceInSingleSelection)
{
    FaceSelectionModel model;
    vtl::gui::MouseHandler* mouse = vtl::gui::MouseHandler::Get();
    // The model is not active yet, so this click must leave no trace. The two after activation
    // fail for other reasons: button 2 is not the left one, and body 0 is none.
    emit mouse->faceClicked(BoxA, 1, 1, 0);
    model.setActive(true);
    emit mouse->faceClicked(BoxA, 1, 2, 0);
    emit mouse->faceClicked(0, 1, 1, 0);
    EXPECT_EQ(model.faceCount(), 0u);
    emit mouse->faceClicked(BoxA, 1, 1, 0);
    emit mouse->faceClicked(BoxA, 2, 1, 0);
    EXPECT_EQ(model.faceCount(), 2u);
    // Single selection changes what the next click does: two listed faces give way to the one
    // clicked, here on the other body of the same part.
    model.setSingleSelection(true);
    emit mouse->faceClicked(BoxB, 3, 1, 0);
    ASSERT_EQ(model.faceCount(), 1u);
    EXPECT_EQ(model.getFace(), BodyFace(BoxB, 3));
}

TEST_F(Faces, AdjacentStrips)
{
    // None crosses the edge with the smallest mean v: on a box face that is
    // the neighbour on the side the plane's v axis points away from.
    {
        FaceSelectionModel model;
        setMode(model, Mode::ExpandToAdjacent);
        const int front = faceAt(BoxA, 5, 0, 5);
        model.addFace(BoxA, unsigned(front));
        ASSERT_EQ(model.faceCount(), 4u) << "round the box, back to the picked face";
        const auto plane =
            Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(vtl::layout::Body::GetBodyFace(BoxA, front)));
        const gp_Dir v = plane->Position().YDirection();
        const gp_Pnt centre(5, 0, 5);
        // The centres of the neighbours lie 5 away along an axis. If v were +z, the bottom centre
        // (5, 5, 0) would give an offset of (0, 5, -5) and a product of -5, the top +5, and the
        // remaining faces 0, so just one face passes.
        const int across = FindFace(sdf::SdfManager::Get<vtl::layout::Body>(BoxA)->getShape(), [&](const gp_Pnt& c) {
            return gp_Vec(centre, c).Dot(gp_Vec(v)) < -4.9;  // the neighbour five units down the v axis
        });
        EXPECT_EQ(model.getFaces()[1].faceIndex, unsigned(across));
        // Each face but the last records the way on; the last keeps None.
        for (std::size_t i = 1; i < 3; ++i)
            EXPECT_NE(model.faceIsoTypes[model.getFaces()[i]], IsoType::None) << i;
        EXPECT_EQ(model.faceIsoTypes[model.getFaces()[3]], IsoType::None);
        // A shared edge is stored under the later face of a pair, so the first face of the strip
        // has none.
        for (std::size_t i = 1; i < 4; ++i) {
            ASSERT_TRUE(model.containsCommonEdge(model.getFaces()[i])) << i;
            EXPECT_FALSE(model.getCommonEdge(model.getFaces()[i]).curve.IsNull());
        }
        EXPECT_FALSE(model.containsCommonEdge(model.getFaces()[0]));
    }
    // Faces smaller than 0.1 are never added.
    for (double minArea : {0.1, 0.01}) {
        // A face of the tiny box measures 0.2 by 0.2, or 0.04. With the limit at 0.1 its
        // neighbours are refused and just the picked face stays; at 0.01 the strip goes all the
        // way round.
        FaceSelectionModel model;
        model.minFaceArea = minArea;
        setMode(model, Mode::ExpandToAdjacent, IsoType::PositiveU);
        model.addFace(Tiny, 1);
        EXPECT_EQ(model.faceCount(), minArea == 0.1 ? 1u : 4u) << minArea;
    }
    // The face beside is twice as tall as the shared edge: covered for exactly
    // half its extent, it is refused; a little lower, it is taken.
    for (const auto& [body, taken] : std::vector<std::pair<unsigned, bool>>{{Steps, false}, {LowStep, true}}) {
        // The shared edge is 10 long: against a height of 20 it covers 0.5 and is refused, against
        // 19 about 0.526 and is taken.
        FaceSelectionModel model;
        const int front = faceAt(body, 5, 0, 5);
        setMode(model, Mode::ExpandToAdjacent, towardsPlusX(body, front));
        model.addFace(body, unsigned(front));
        // The centre of the taller face lies at half its height, 10 for a height of 20 and 9.5 for
        // 19.
        const int beside = faceAt(body, 15, 0, body == Steps ? 10 : 9.5);
        ASSERT_NE(beside, 0);
        ASSERT_GE(model.faceCount(), 1u);
        // The count is tested first so that the second entry is not read when the strip stopped at
        // the picked face.
        EXPECT_EQ(model.faceCount() > 1 && model.getFaces()[1].faceIndex == unsigned(beside), taken) << body;
        if (!taken)
            EXPECT_EQ(model.faceCount(), 1u);
    }
}

TEST_F(Faces, TangentClosureAndSharedEdges)
{
    FaceSelectionModel tangent;
    // The direction is set to show that it goes to the picked face alone; the faces found through
    // tangency read None and store no shared edge.
    setMode(tangent, Mode::ExpandToTangent, IsoType::PositiveU);
    const int side = faceAt(Rounded, 20, 0, 5);
    tangent.addFace(Rounded, unsigned(side));
    EXPECT_EQ(tangent.faceCount(), 8u) << "four sides and four fillets, not top or bottom";
    EXPECT_EQ(tangent.faceIsoTypes[BodyFace(Rounded, unsigned(side))], IsoType::PositiveU);
    for (std::size_t i = 1; i < tangent.getFaces().size(); ++i) {
        EXPECT_EQ(tangent.faceIsoTypes[tangent.getFaces()[i]], IsoType::None);
        EXPECT_FALSE(tangent.containsCommonEdge(tangent.getFaces()[i]));
    }
    const int top = faceAt(Rounded, 20, 10, 10);
    EXPECT_EQ(indexes(tangent).count(unsigned(top)), 0u);

    // A face must touch the last one.
    FaceSelectionModel chain(true, false);
    // Front and back lie opposite each other and share no edge, while the lid borders the front.
    // The back is therefore refused and the lid accepted after it.
    const int front = faceAt(BoxA, 5, 0, 5), back = faceAt(BoxA, 5, 10, 5), lid = faceAt(BoxA, 5, 5, 10);
    chain.addFace(BoxA, unsigned(front));
    chain.addFace(BoxA, unsigned(back));
    EXPECT_EQ(chain.faceCount(), 1u);
    chain.addFace(BoxA, unsigned(lid));
    ASSERT_EQ(chain.faceCount(), 2u);
    EXPECT_TRUE(chain.containsCommonEdge(BodyFace(BoxA, unsigned(lid))));
    // The same face number on the other body has no entry, because the lookup uses the body as
    // well as the number.
    EXPECT_FALSE(chain.containsCommonEdge(BodyFace(BoxB, unsigned(lid))));
}

// Two bodies of one part number their faces alike: their entries stay apart.
TEST_F(Faces, RemoveAndReverseKeepTheEntriesOfEachBody)
{
    FaceSelectionModel model;
    model.setProperty("extendDirection", QVariant::fromValue(IsoType::PositiveU));
    const unsigned lid = unsigned(faceAt(BoxA, 5, 5, 10)), front = unsigned(faceAt(BoxA, 5, 0, 5));
    model.addFace(BoxA, lid);
    model.addFace(BoxA, front);
    model.addFace(BoxB, lid);
    // Three entries for two different face numbers show that the lid of BoxA and the lid of BoxB
    // are kept apart.
    ASSERT_EQ(model.faceIsoTypes.size(), 3u);

    QSignalSpy direction(&model, &FaceSelectionModel::extendDirectionChanged);
    // Reversing turns the order round, flips each direction and stores the shared edges anew. The
    // edge between lid and front was held by the front and now belongs to the lid, which comes
    // second of the two.
    model.reverse();
    EXPECT_EQ(model.getFaces(), (std::vector<BodyFace>{{BoxB, lid}, {BoxA, front}, {BoxA, lid}}));
    for (const auto& [face, type] : model.faceIsoTypes)
        EXPECT_EQ(type, IsoType::NegativeU);
    EXPECT_EQ(model.getExtendDir(), IsoType::NegativeU);
    EXPECT_EQ(direction.count(), 1);
    EXPECT_TRUE(model.containsCommonEdge({BoxA, lid})) << "rebuilt pair by pair";
    EXPECT_FALSE(model.containsCommonEdge({BoxA, front})) << "no edge shared across bodies";
    EXPECT_FALSE(model.containsCommonEdge({BoxB, lid}));

    model.removeFace(0);
    EXPECT_EQ(model.faceIsoTypes.count({BoxB, lid}), 0u);
    EXPECT_EQ(model.faceIsoTypes.count({BoxA, lid}), 1u) << "the other body's face of that number stays";
    model.removeFace(0);  // the face before the lid: the lid's shared edge goes with it
    EXPECT_FALSE(model.containsCommonEdge({BoxA, lid}));
    model.removeFace(5);  // out of range: ignored
    ASSERT_EQ(model.faceCount(), 1u);
    // The spy still holds the signal of the first reversal and is emptied so that the next count
    // covers the second one alone.
    direction.clear();
    model.reverse();
    EXPECT_EQ(direction.count(), 0) << "one face: nothing to reverse";
    // Removing the last face also releases the part, so the part id goes back to 0.
    model.removeFace(0);
    EXPECT_EQ(model.getPartId(), 0u);
}

TEST_F(Faces, HighlightsAndTheIndicatorInOrder)
{
    // The scene records a highlight as its kind followed by body and face number, and these two
    // strings are the parts that repeat below.
    const std::string a1 = std::to_string(BoxA) + ":1", a2 = std::to_string(BoxA) + ":2";
    {
        // The inner scope ends the model's life before the test ends, so the calls made by its
        // destructor can be checked after the brace.
        FaceSelectionModel model(false, true);
        model.addFace(BoxA, 1);
        model.addFace(BoxA, 2);
        model.onItemSelected(1);
        model.onItemSelected(7);  // out of range: ignored
        model.clearSelection();
        model.removeFace(0);
        model.addFaces({{BoxA, 1}, {BoxA, 77}});  // the record naming no face is skipped
        EXPECT_EQ(model.faceCount(), 2u);
        // The whole record is compared as one list, so the order counts too: the old highlights
        // are cleared before the new ones are drawn, and a chosen row shows as "side" where the
        // others show as "base".
        EXPECT_EQ(scene.calls, (std::vector<std::string>{
                                   "uv show", "clear faces", "base " + a1,                          // addFace 1
                                   "uv show", "clear faces", "base " + a1, "base " + a2,            // addFace 2
                                   "clear faces", "base " + a1, "side " + a2, "uv show",            // row 1 chosen
                                   "clear faces", "base " + a1, "base " + a2, "uv hide",            // clearSelection
                                   "clear faces", "base " + a2, "uv hide",                          // removeFace
                                   "clear faces", "base " + a2, "base " + a1,                       // addFaces
                               }));
        scene.forget();
        model.clear();
        EXPECT_EQ(model.getPartId(), 0u);
        model.addFace(BoxA, 1);
        // A face is listed again and the record emptied right before the brace, so what follows
        // comes from the destructor of a model that is not empty.
        scene.forget();
    }
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"uv delete", "clear faces", "uv hide"})) << "destruction";
}

} // namespace
} // namespace face_selection_model_test
} // namespace geompick
