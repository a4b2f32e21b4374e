// Picked edges: row texts, stored records, tangent chains, which bodies are
// taken, and the overlays and arrows the list asks the scene for.
#include "GeometryPickSupport.h"

#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/EdgeListModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <set>

namespace geompick {
namespace edge_list_model_test {
namespace {

using vtl::gui::EdgeData;
using vtl::gui::EdgeListModel;
using Mode = EdgeListModel::SelectionMode;

constexpr unsigned PartId = 9100;
constexpr unsigned BoxId = 9101;
constexpr unsigned RoundId = 9102;    // four vertical edges rounded
constexpr unsigned CurveId = 9103;
constexpr unsigned OneRoundId = 9104; // one vertical edge rounded
constexpr unsigned OtherId = 9105;

// The shapes are built once and handed out by reference. Edges are compared with IsSame, which
// asks for the same underlying shape, so a box made anew on each call would have equal geometry
// and still fail.
const TopoDS_Shape& box()
{
    static const TopoDS_Shape s = BRepPrimAPI_MakeBox(40, 20, 10).Shape();
    return s;
}
const TopoDS_Shape& rounded()
{
    static const TopoDS_Shape s = FilletedBox(40, 20, 10, 4);
    return s;
}
const TopoDS_Shape& oneRounded()
{
    static const TopoDS_Shape s = FilletedBox(40, 20, 10, 4, 1);
    return s;
}
const TopoDS_Edge& curve()
{
    static const TopoDS_Edge e = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(5, 5, 0)).Edge();
    return e;
}

// Finds the number by position, since the faces and their order depend on the shape; a fillet, for
// one, adds faces. The same goes for frontFace.
int topFace(const TopoDS_Shape& s)
{
    return FindFace(s, [](const gp_Pnt& c) { return std::abs(c.Z() - 10) < 1e-6; });
}
int frontFace(const TopoDS_Shape& s)
{
    return FindFace(s, [](const gp_Pnt& c) { return std::abs(c.Y()) < 1e-6; });
}
// The front line of the top face (y = 0, z = 10) as the face numbers it.
int frontTopEdge(const TopoDS_Face& face)
{
    // Both coordinates are tested because the function serves the top and the front face. On the
    // front face each edge has y = 0 and on the top face each has z = 10, so one condition alone
    // would not single out the shared line.
    return FindEdge(face, [](const gp_Pnt& m) { return std::abs(m.Y()) < 1e-6 && std::abs(m.Z() - 10) < 1e-6; });
}

class EdgeList : public ::testing::Test
{
protected:
    EdgeList()
    {
        for (unsigned id : {BoxId, RoundId, OneRoundId, OtherId})
            scene.showSolid(id);
        scene.showCurve(CurveId, curve());
    }

    // A click on edge `edge` of face `face` as the 3D view reports it.
    void click(EdgeListModel& model, unsigned body, int face, int edge)
    {
        const TopoDS_Face f = vtl::layout::Body::GetBodyFace(body, unsigned(face));
        // The clicked edge is set first, as onFaceEdgeClicked is told the body and the face but
        // not the edge, which has to come from the mouse handler. The slot is called directly, so
        // the model takes the click without being active.
        vtl::gui::MouseHandler::Get()->setClickedEdge(EdgeOf(f, edge), unsigned(edge));
        model.onFaceEdgeClicked(body, unsigned(face));
    }
    void clickCurve(EdgeListModel& model)
    {
        vtl::gui::MouseHandler::Get()->setClickedEdge(curve(), 0);
        model.onEdgeClicked(CurveId);
    }
    static std::set<unsigned> facesOf(const EdgeListModel& model)
    {
        std::set<unsigned> faces;
        for (const EdgeData& row : model.edges)
            faces.insert(row.faceIndex.value_or(0));
        return faces;
    }

    RecordingScene scene;
    TestPart part{PartId,
                  "Bracket",
                  {{BoxId, box()}, {RoundId, rounded()}, {CurveId, curve()}, {OneRoundId, oneRounded()},
                   {OtherId, box()}}};
};

TEST_F(EdgeList, RowsNameBodyFaceAndEdge_AndStoredRecordsRebuildThem)
{
    EdgeListModel model;
    const int top = topFace(box());
    const int edge = frontTopEdge(FaceOf(box(), top));
    click(model, BoxId, top, edge);
    clickCurve(model);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0), Qt::DisplayRole).toString(),
              QStringLiteral("Bracket - Body_9101 - face %1 - edge %2").arg(top).arg(edge));
    // A curve row has no face, so its text leaves that part out.
    EXPECT_EQ(model.data(model.index(1), Qt::DisplayRole).toString(), QStringLiteral("Bracket - Body_9103 - edge 0"));
    EXPECT_FALSE(model.data(model.index(0), Qt::UserRole).isValid());

    // A chain, stored as the owners store it and rebuilt in a fresh list.
    EdgeListModel chain;
    chain.setProperty("selectionMode", QVariant::fromValue(Mode::AutoExtend));
    const int roundTop = topFace(rounded());
    click(chain, RoundId, roundTop, frontTopEdge(FaceOf(rounded(), roundTop)));
    ASSERT_EQ(chain.size(), 8u);
    // One flag is turned so that the comparison below would notice a rebuild that lost or shifted
    // it.
    chain.reverseEdge(3);
    EdgeListModel rebuilt;
    rebuilt.setProperty("selectionMode", QVariant::fromValue(Mode::AutoExtend));
    // A missing face is passed as 0, the form in which addEdge takes the record of a curve further
    // down.
    for (const EdgeData& row : chain.edges)
        rebuilt.addEdge(row.bodyId, row.faceIndex.value_or(0), row.edgeIndex, row.reversed);
    ASSERT_EQ(rebuilt.size(), chain.size()) << "addEdge never extends";
    for (std::size_t i = 0; i < chain.edges.size(); ++i) {
        EXPECT_EQ(rebuilt.edges[i].faceIndex, chain.edges[i].faceIndex);
        EXPECT_EQ(rebuilt.edges[i].edgeIndex, chain.edges[i].edgeIndex);
        EXPECT_EQ(rebuilt.edges[i].reversed, chain.edges[i].reversed);
        EXPECT_TRUE(rebuilt.edges[i].edge.IsSame(chain.edges[i].edge)) << i;
    }

    // A curve record takes the body's first edge whatever its index says.
    rebuilt.clear();
    // Face 0 stands for a record without a face. The index 7 is not used to find the edge but
    // stays in the record, as the row text shows.
    rebuilt.addEdge(CurveId, 0, 7, true);
    ASSERT_EQ(rebuilt.size(), 1u);
    EXPECT_TRUE(rebuilt.edges[0].edge.IsSame(curve()));
    EXPECT_FALSE(rebuilt.edges[0].faceIndex);
    EXPECT_TRUE(rebuilt.edges[0].reversed);
    EXPECT_EQ(rebuilt.data(rebuilt.index(0)).toString(), QStringLiteral("Bracket - Body_9103 - edge 7"));
}

TEST_F(EdgeList, RecordsNamingNoFaceOrEdgeOfTheBodyAreSkipped)
{
    EdgeListModel model;
    const int top = topFace(box());
    // Edges and faces are numbered from 1. The top of the box has 4 edges and the box has 6 faces,
    // so edge 0, edge 5 and face 7 lie just outside, and edge 4, tried at the end, is the last one
    // accepted.
    const unsigned edges = unsigned(EdgeCount(FaceOf(box(), top)));
    scene.forget();
    for (auto [face, edge] : std::vector<std::pair<unsigned, unsigned>>{
             {unsigned(top), 0}, {unsigned(top), edges + 1}, {unsigned(FaceCount(box())) + 1, 1}, {999999, 1}}) {
        model.addEdge(BoxId, face, edge, false);
        EXPECT_EQ(model.size(), 0u) << face << " " << edge;
    }
    model.addEdge(9199, 1, 1, false);  // no body, no visual
    EXPECT_EQ(model.size(), 0u);
    // Skipped records must not reach the scene either, or an overlay would stay up with no row to
    // remove it.
    EXPECT_TRUE(scene.calls.empty());
    model.addEdge(BoxId, unsigned(top), edges, false);
    EXPECT_EQ(model.size(), 1u);
}

TEST_F(EdgeList, AutoExtendFollowsTangentEdgesForwardOnly)
{
    struct Case
    {
        const char* name;
        unsigned body;
        const TopoDS_Shape* shape;
        bool viaFront;  // picked through the front face instead of the top face
    };
    // The two loop cases pick the same line through different faces, and that decides where the
    // chain runs: on the top face throughout, or over the side faces one after another.
    for (const Case& c : {Case{"sharp box corner", BoxId, &box(), false},
                          Case{"closed tangent loop", RoundId, &rounded(), false},
                          Case{"loop seen from a side face", RoundId, &rounded(), true}}) {
        SCOPED_TRACE(c.name);
        EdgeListModel model;
        model.setProperty("selectionMode", QVariant::fromValue(Mode::AutoExtend));
        const int top = topFace(*c.shape);
        const int face = c.viaFront ? frontFace(*c.shape) : top;
        click(model, c.body, face, frontTopEdge(FaceOf(*c.shape, face)));
        // The edges of the box meet at 90 degrees, so nothing continues the clicked one.
        if (c.body == BoxId) {
            EXPECT_EQ(model.size(), 1u);
            continue;
        }
        // Four lines and four arcs, once round: the next one would be the clicked edge.
        EXPECT_EQ(model.size(), 8u);
        if (c.viaFront) {
            // The top face continues each edge tangentially too, but its normal
            // stands at right angles to the side faces'.
            EXPECT_EQ(facesOf(model).count(unsigned(top)), 0u);
            EXPECT_GT(facesOf(model).size(), 1u);
        } else {
            EXPECT_EQ(facesOf(model), std::set<unsigned>{unsigned(top)});
        }
        std::set<std::pair<unsigned, unsigned>> distinct;
        for (const EdgeData& row : model.edges) {
            EXPECT_FALSE(row.reversed);
            // Face and edge together identify a row. In the side-face case each face counts its
            // own edges, so the same edge number can turn up on several faces.
            distinct.insert({*row.faceIndex, row.edgeIndex});
        }
        EXPECT_EQ(distinct.size(), 8u);

        // A second click on a listed edge adds nothing and says nothing.
        QSignalSpy count(&model, &EdgeListModel::edgeCountChanged);
        scene.forget();
        click(model, c.body, face, frontTopEdge(FaceOf(*c.shape, face)));
        EXPECT_EQ(model.size(), 8u);
        EXPECT_EQ(count.count(), 0);
        EXPECT_TRUE(scene.calls.empty());
    }

    // One rounded corner: line, arc, line, then a sharp corner. Whichever top
    // edge is picked, the chain ends at a sharp corner.
    const int top = topFace(oneRounded());
    std::size_t longest = 0;
    for (int edge = 1; edge <= EdgeCount(FaceOf(oneRounded(), top)); ++edge) {
        EdgeListModel model;
        model.setProperty("selectionMode", QVariant::fromValue(Mode::AutoExtend));
        click(model, OneRoundId, top, edge);
        EXPECT_LE(model.size(), 3u) << edge;
        longest = std::max<std::size_t>(longest, model.size());
    }
    EXPECT_EQ(longest, 3u);

    // Fillets meet their lines exactly tangent: half a degree still closes the loop.
    EdgeListModel strict;
    strict.setProperty("selectionMode", QVariant::fromValue(Mode::AutoExtend));
    strict.setProperty("tangentAngle", 0.5);
    click(strict, RoundId, topFace(rounded()), frontTopEdge(FaceOf(rounded(), topFace(rounded()))));
    EXPECT_EQ(strict.size(), 8u);

    // Curve edges never extend.
    EdgeListModel curves;
    curves.setProperty("selectionMode", QVariant::fromValue(Mode::AutoExtend));
    clickCurve(curves);
    EXPECT_EQ(curves.size(), 1u);
}

TEST_F(EdgeList, BodyAcceptance)
{
    using Link = GeometryScene::VisualLink;
    struct Case
    {
        const char* name;
        std::vector<Link> chain;  // empty: no visual
        bool solidOnly;
        bool accepted;
    };
    // The chain is listed from the body upwards. A Link refuses the body whether it stands
    // directly above or higher up, unless a part between them is anchored (second field) or
    // attached (third field). A curve body is taken as long as the model does not ask for solids
    // only.
    const std::vector<Case> cases{
        {"no visual", {}, false, false},
        {"a solid", {{VisualType::Solid}, {VisualType::Part}, {VisualType::World}}, true, true},
        {"a curve body", {{VisualType::Curve}, {VisualType::Part}, {VisualType::World}}, false, true},
        {"a curve body, solids only", {{VisualType::Curve}, {VisualType::Part}, {VisualType::World}}, true, false},
        {"below a robot link", {{VisualType::Solid}, {VisualType::Link}, {VisualType::Manipulator}}, false, false},
        {"a link further up",
         {{VisualType::Solid}, {VisualType::Part}, {VisualType::Link}, {VisualType::Manipulator}},
         false,
         false},
        {"an anchored part between",
         {{VisualType::Solid}, {VisualType::Part, true}, {VisualType::Link}, {VisualType::Manipulator}},
         false,
         true},
        {"an attached part between",
         {{VisualType::Solid}, {VisualType::Part, false, true}, {VisualType::Link}, {VisualType::Manipulator}},
         false,
         true},
    };
    const int top = topFace(box());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.chain.empty())
            scene.chains.erase(BoxId);
        else
            scene.chains[BoxId] = c.chain;
        EdgeListModel model(false, false, c.solidOnly);
        click(model, BoxId, top, 1);
        EXPECT_EQ(model.size(), c.accepted ? 1u : 0u);
    }
    // The last case left BoxId below a robot link; this makes it a plain solid again for the
    // clicks that follow.
    scene.showSolid(BoxId);

    // One body for the model's whole life, whatever happens to the rows.
    EdgeListModel single(false, true, true);
    // The first accepted click binds the list to OtherId. From then on BoxId is turned away,
    // whether it comes as a click or as a stored record, while OtherId can still add rows after
    // clear().
    click(single, OtherId, top, 1);
    click(single, BoxId, top, 1);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single.edges[0].bodyId, OtherId);
    single.clear();
    click(single, BoxId, top, 2);
    single.addEdge(BoxId, unsigned(top), 2, false);
    EXPECT_EQ(single.size(), 0u) << "the lock survives clear()";
    click(single, OtherId, top, 2);
    EXPECT_EQ(single.size(), 1u);
}

TEST_F(EdgeList, ClicksOfTheViewCountOnlyWhileActive)
{
    EdgeListModel model;
    const int top = topFace(box());
    const TopoDS_Edge edge = EdgeOf(FaceOf(box(), top), 1);
    vtl::gui::MouseHandler* mouse = vtl::gui::MouseHandler::Get();
    // The clicked edge is stored before the signal goes out, in the same order as in click(), and
    // is replaced by the curve before the curve signal.
    mouse->setClickedEdge(edge, 1);
    emit mouse->faceEdgeClicked(BoxId, unsigned(top), edge, 0.0, 1, 0);
    EXPECT_EQ(model.size(), 0u);
    QSignalSpy active(&model, &EdgeListModel::activeChanged);
    model.setActive(true);
    model.setActive(true);
    EXPECT_EQ(active.count(), 1);
    emit mouse->faceEdgeClicked(BoxId, unsigned(top), edge, 0.0, 1, 0);
    mouse->setClickedEdge(curve(), 0);
    emit mouse->curveEdgeClicked(CurveId, curve(), 0.0, 1, 0);
    EXPECT_EQ(model.size(), 2u);
}

TEST_F(EdgeList, OverlaysArrowsAndTheirRemovalKeepTheirOrder)
{
    const int top = topFace(box());
    const TopoDS_Face face = FaceOf(box(), top);
    // EdgeKey gives the text under which the recording scene notes an edge, so the expected calls
    // can be put together without spelling it out.
    const std::string e1 = RecordingScene::EdgeKey(BoxId, EdgeOf(face, 1));
    const std::string e2 = RecordingScene::EdgeKey(BoxId, EdgeOf(face, 2));
    {
        // Directions are shown from the start here, so each click asks for an arrow as well as an
        // overlay.
        EdgeListModel model(true, false, false);
        QSignalSpy reversed(&model, &EdgeListModel::edgeReversed);
        QSignalSpy direction(&model, &EdgeListModel::showDirectionChanged);
        click(model, BoxId, top, 1);
        click(model, BoxId, top, 2);
        model.reverseEdge(1);
        // This redraws the arrow but sends no edgeReversed: the count of 2 further down comes from
        // the two reverseEdge calls. Row 0 becomes true here and is turned back to false by
        // reverseEdge(0), while row 1 stays reversed.
        model.setEdgeReversed(0, true);
        model.setShowDirection(true);  // unchanged: nothing
        model.setShowDirection(false);
        model.reverseEdge(0);  // no arrows shown: only the flag and the signal
        model.onItemSelected(1);
        for (uint bad : {2u, 100u}) {  // rows out of range change nothing
            model.reverseEdge(bad);
            // The error output is captured around removeEdge alone and fetched in the same round,
            // since a second capture cannot start while one is running.
            testing::internal::CaptureStderr();
            model.removeEdge(bad);
            EXPECT_NE(testing::internal::GetCapturedStderr().find("index < edges.size()"), std::string::npos)
                << "a removal of a row that is not there is logged";
            model.onItemSelected(bad);
            model.setEdgeReversed(bad, true);
        }
        EXPECT_EQ(reversed.count(), 2);
        EXPECT_EQ(direction.count(), 1);
        EXPECT_FALSE(model.edges[0].reversed);
        EXPECT_TRUE(model.edges[1].reversed);
        // No arrows are shown at this point, so the removal takes down just the overlay. Showing
        // directions again draws the one row left, with its reversed flag kept.
        model.removeEdge(0);
        model.setShowDirection(true);
        EXPECT_EQ(scene.calls, (std::vector<std::string>{
                                   "overlay+ " + e1, "arrow+ " + e1,  // overlay before its arrow
                                   "overlay+ " + e2, "arrow+ " + e2,
                                   "arrow- " + e2, "arrow+ reversed " + e2,  // reverseEdge(1)
                                   "arrow- " + e1, "arrow+ reversed " + e1,  // setEdgeReversed(0)
                                   "arrow- " + e1, "arrow- " + e2,           // showDirection off
                                   "overlay* " + e2,                         // onItemSelected(1)
                                   "overlay- " + e1,                         // removeEdge(0)
                                   "arrow+ reversed " + e2,                  // showDirection on
                               }));
        scene.forget();
        click(model, BoxId, top, 1);
        model.clear();
        QSignalSpy count(&model, &EdgeListModel::edgeCountChanged);
        model.clear();
        EXPECT_EQ(count.count(), 1) << "clear() on an empty list still announces it";
        click(model, BoxId, top, 1);
        // One row is left in the list here, and what is recorded from now on comes from the
        // destructor.
        scene.forget();
    }
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"overlay- " + e1, "clear selected"})) << "destruction";
}

} // namespace
} // namespace edge_list_model_test
} // namespace geompick
