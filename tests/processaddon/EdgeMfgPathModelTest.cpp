// Edge paths from clicked edges: the tangent walk, the join modes and the
// feature mode.
#include "ModelSupport.h"

#include "plugins/process/model/EdgeMfgPathModel.h"
#include "plugins/process/model/PathListModel.h"

#include "qmlgui/MouseHandler.h"
#include "task/EdgeMfgShape.h"
#include "task/FeatureShape.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

namespace {

using plugin::process::EdgeMfgPathModel;

// A box whose vertical edges at the named corners are rounded, so the top
// loop is smooth through them.
TopoDS_Shape roundedBox(const std::vector<gp_Pnt2d>& corners)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(40, 20, 10).Shape();
    BRepFilletAPI_MakeFillet fillet(box);
    // The explorer meets an edge once for each face that holds it, so twice in a box. The repeated
    // Add brings the same radius.
    for (TopExp_Explorer it(box, TopAbs_EDGE); it.More(); it.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
        const gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(edge));
        const gp_Pnt b = BRep_Tool::Pnt(TopExp::LastVertex(edge));
        // An edge is vertical if both ends share x and y: corner (40, 0) picks the edge from (40,
        // 0, 0) to (40, 0, 10). The comparison is exact, so a point that is not a corner of the
        // box rounds nothing.
        for (const gp_Pnt2d& c : corners)
            if (a.X() == b.X() && a.Y() == b.Y() && a.X() == c.X() && a.Y() == c.Y())
                fillet.Add(3, edge);
    }
    // Asking for the shape builds the fillets. The faces and edges must be looked up in this
    // result, not in the plain box.
    return fillet.Shape();
}

// Tests load a body, find edges on its faces and send clicks through the global mouse handler. A
// model must exist before the click, and any other model listening at that moment would receive it
// too.
class EdgeModel : public processtest::ModelTest
{
protected:
    void load(const TopoDS_Shape& shape)
    {
        body = shape;
        // The old part is destroyed before the new one is built; assignment alone would let the
        // two overlap. A fresh body id keeps a second load in the same test apart from the first.
        part.reset();
        bodyId = next();
        part = std::make_unique<geompick::TestPart>(next(), "Block", std::vector<std::pair<unsigned, TopoDS_Shape>>{{bodyId, shape}});
        scene.showSolid(bodyId);
        // This holds for bodies with a face at z = 10. The flat plates lie at z = 0, so their test
        // finds its own face index.
        top = unsigned(geompick::FindFace(body, [](const gp_Pnt& p) { return std::abs(p.Z() - 10) < 1e-6; }));
    }

    TopoDS_Face face(unsigned index) const
    {
        // The map counts from 1, and a face index used in a click has to follow this same
        // numbering.
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(body, TopAbs_FACE, faces);
        return TopoDS::Face(faces(int(index)));
    }

    // The straight top edge of the face through the point, as the face holds it.
    TopoDS_Edge topEdge(unsigned faceIndex, const gp_Pnt& through) const
    {
        // Searching the face and not the whole body returns the edge with its direction in that
        // face, which the tangent walk depends on.
        for (TopExp_Explorer it(face(faceIndex), TopAbs_EDGE); it.More(); it.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
            BRepAdaptor_Curve curve(edge);
            // The distance is to the endless line, not to the edge. Callers pass a point in the
            // middle of an edge, since a corner would lie on two lines and give whichever came
            // first.
            if (curve.GetType() == GeomAbs_Line && curve.Line().Distance(through) < 1e-6)
                return edge;
        }
        // The fatal form of this failure cannot be used in a function that returns a value, so the
        // test goes on with a null edge.
        ADD_FAILURE() << "no edge through the point";
        return {};
    }

    void click(unsigned faceIndex, const TopoDS_Edge& edge, int button = Qt::LeftButton)
    {
        // The click lands at the middle parameter, away from the vertices shared with neighbouring
        // edges. Tests read the list straight after, so they rely on the signal being handled at
        // once.
        BRepAdaptor_Curve curve(edge);
        emit vtl::gui::MouseHandler::Get()->faceEdgeClicked(bodyId, faceIndex, edge,
                                                             (curve.FirstParameter() + curve.LastParameter()) / 2,
                                                             button, 0);
    }

    unsigned bodyId = 0;
    TopoDS_Shape body;
    // Owned by the fixture, so the part stays until the next load or the end of the test.
    std::unique_ptr<geompick::TestPart> part;
    unsigned top = 0;
};

TEST_F(EdgeModel, ClicksAddPathsByJoinModeInOneUndoStep)
{
    load(BRepPrimAPI_MakeBox(40, 20, 10).Shape());
    EdgeMfgPathModel model;
    model.setAutoSelectTangentEdge(false);
    auto* list = model.getPathListModel();
    const TopoDS_Edge front = topEdge(top, gp_Pnt(20, 0, 10));
    const TopoDS_Edge right = topEdge(top, gp_Pnt(40, 10, 10));

    click(top, front, Qt::RightButton);
    EXPECT_EQ(list->pathCount(), 0u) << "a right click adds nothing";
    EXPECT_FALSE(model.isGenerateEnabled());
    // The spy starts after the right click, so it counts changes from the left click on.
    QSignalSpy enabled(&model, &EdgeMfgPathModel::generateEnabledChanged);
    click(top, front);
    ASSERT_EQ(list->pathCount(), 1u);
    EXPECT_GE(enabled.count(), 1);
    EXPECT_TRUE(model.isGenerateEnabled());
    click(top, front);
    EXPECT_EQ(list->pathCount(), 1u) << "a point on a listed path adds nothing";

    model.setJoinMergeType(EdgeMfgPathModel::NoJoin);
    // The right edge meets the front one at (40, 0, 10), yet without joining it becomes a second
    // path.
    click(top, right);
    EXPECT_EQ(list->pathCount(), 2u);

    list->clear();
    model.setJoinMergeType(EdgeMfgPathModel::JoinAndMerge);
    click(top, front);
    // The count before the click is also the index of the step the click adds, which is how its
    // text is read below.
    const int before = list->undoStack().count();
    click(top, right);
    ASSERT_EQ(list->pathCount(), 1u);
    EXPECT_EQ(list->getMfgShapes()[0].getMfgVectors().size(), 2u);
    EXPECT_EQ(list->undoStack().count(), before + 1);
    EXPECT_EQ(list->undoStack().text(before), QStringLiteral("Merge Add Paths"));
    // One undo must bring back the single path with one edge. If replacing the old path and adding
    // the longer one were separate steps, the list would stop halfway.
    list->undoPathList();
    EXPECT_EQ(list->pathCount(), 1u);
    EXPECT_EQ(list->getMfgShapes()[0].getMfgVectors().size(), 1u);
}

TEST_F(EdgeModel, CombiningTriesTheListedPathsFromTheLast)
{
    load(BRepPrimAPI_MakeBox(40, 20, 10).Shape());
    EdgeMfgPathModel model;
    model.setAutoSelectTangentEdge(false);
    auto* list = model.getPathListModel();
    const TopoDS_Edge front = topEdge(top, gp_Pnt(20, 0, 10));
    const TopoDS_Edge right = topEdge(top, gp_Pnt(40, 10, 10));
    const TopoDS_Edge left = topEdge(top, gp_Pnt(0, 10, 10));
    const TopoDS_Edge back = topEdge(top, gp_Pnt(20, 20, 10));
    model.setJoinMergeType(EdgeMfgPathModel::NoJoin);
    // The order of the clicks fixes the indices: left is path 0 and right is path 1. The front
    // edge touches left at (0, 0, 10) and right at (40, 0, 10), so both could take it.
    click(top, left);
    click(top, right);
    ASSERT_EQ(list->pathCount(), 2u);
    // The front edge meets both; the last listed one takes it.
    model.setJoinMergeType(EdgeMfgPathModel::Join);
    click(top, front);
    ASSERT_EQ(list->pathCount(), 2u);
    EXPECT_EQ(list->getMfgShapes()[0].getMfgVectors().size(), 1u);
    EXPECT_EQ(list->getMfgShapes()[1].getMfgVectors().size(), 2u);
    // The right edge is still in the second path, so the join extended that path and did not
    // replace its content.
    EXPECT_TRUE(list->getMfgShapes()[1].getMfgVectorsIndex(right).has_value());
    EXPECT_EQ(list->undoStack().text(list->undoStack().count() - 1), QStringLiteral("Join Add Paths"));
    (void)back;
}

TEST_F(EdgeModel, TheTangentWalkFollowsSmoothEdgesForwardOnly)
{
    // Every vertical edge rounded: the top loop is one smooth closed chain.
    load(roundedBox({{0, 0}, {40, 0}, {40, 20}, {0, 20}}));
    const TopoDS_Edge front = topEdge(top, gp_Pnt(20, 0, 10));
    // Four lines and four arcs make 8 edges. The walk leaves out the one it starts from and ends
    // when it comes round again, hence 7.
    EXPECT_EQ(EdgeMfgPathModel::TangentContinuation(bodyId, top, front, EdgeMfgPathModel::TangentAngle).size(), 7u);
    EdgeMfgPathModel model;
    // Automatic selection keeps its default here, so one click yields the clicked edge plus the 7
    // found.
    click(top, front);
    ASSERT_EQ(model.getPathListModel()->pathCount(), 1u);
    const auto& loop = model.getPathListModel()->getMfgShapes()[0];
    EXPECT_EQ(loop.getMfgVectors().size(), 8u);
    EXPECT_TRUE(loop.isClosed());

    // Two rounded corners: an open chain of line, arc, line, arc, line.
    load(roundedBox({{40, 0}, {40, 20}}));
    // The right edge is the middle of the chain. Ahead lie an arc and a line up to the sharp
    // corner at x = 0; the arc and line behind it would make 4 if the walk also went back.
    const TopoDS_Edge right = topEdge(top, gp_Pnt(40, 10, 10));
    const auto after = EdgeMfgPathModel::TangentContinuation(bodyId, top, right, EdgeMfgPathModel::TangentAngle);
    ASSERT_EQ(after.size(), 2u) << "only the arc and the line after the clicked edge";
    // Results come in walking order, nearest first, each paired with the index of the face it lies
    // on.
    EXPECT_EQ(BRepAdaptor_Curve(after[0].second).GetType(), GeomAbs_Circle);
    EXPECT_EQ(after[0].first, top);
}

TEST_F(EdgeModel, FaceNormalsApartStopTheWalkWhereTangentsAgree)
{
    // Two plates side by side sharing an edge; their front edges are in line.
    // Shared vertices, so that the wires keep the very edges given.
    std::vector<TopoDS_Vertex> v;
    // Vertices 0 to 2 run along y = 0 and 3 to 5 along y = 5, both at x = 0, 10 and 20. Edge (1,
    // 4) is thus the common side, and both wires get that same edge object so that the plates are
    // truly connected.
    for (const gp_Pnt& p : {gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), gp_Pnt(20, 0, 0), gp_Pnt(0, 5, 0), gp_Pnt(10, 5, 0),
                            gp_Pnt(20, 5, 0)})
        v.push_back(BRepBuilderAPI_MakeVertex(p).Vertex());
    auto edge = [&](int a, int b) { return BRepBuilderAPI_MakeEdge(v[a], v[b]).Edge(); };
    const TopoDS_Edge shared = edge(1, 4);
    for (const bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "second plate turned over" : "both plates face up");
        TopoDS_Face a = BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakeWire(edge(0, 1), shared, edge(4, 3), edge(3, 0)).Wire(), true);
        TopoDS_Face b = BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakeWire(edge(1, 2), edge(2, 5), edge(5, 4), shared).Wire(), true);
        // Reversing turns the face normal over and leaves the geometry alone, so the front edges
        // stay in line and the normals are the sole reason to stop.
        if (flipped)
            b.Reverse();
        TopoDS_Compound plates;
        BRep_Builder builder;
        builder.MakeCompound(plates);
        builder.Add(plates, a);
        builder.Add(plates, b);
        load(plates);
        // The first plate spans x from 0 to 10 and the second from 10 to 20, so x below 10 selects
        // the first.
        const unsigned first = unsigned(geompick::FindFace(plates, [](const gp_Pnt& c) { return c.X() < 10; }));
        TopoDS_Edge front = topEdge(first, gp_Pnt(5, 0, 0));
        // Walk towards the shared edge whatever the plate's winding.
        if (BRep_Tool::Pnt(TopExp::LastVertex(front, true)).X() < 5)
            front.Reverse();
        const auto walk = EdgeMfgPathModel::TangentContinuation(bodyId, first, front, EdgeMfgPathModel::TangentAngle);
        // With equal normals the walk gains the second plate's front edge and ends at its corner
        // at x = 20.
        EXPECT_EQ(walk.size(), flipped ? 0u : 1u);
    }
}

TEST_F(EdgeModel, FeatureModeEmptiesTheListAndKeepsFeaturelessPathsOnlyInTheRecord)
{
    load(BRepPrimAPI_MakeBox(40, 20, 10).Shape());
    EdgeMfgPathModel model;
    model.setAutoSelectTangentEdge(false);
    auto* list = model.getPathListModel();
    click(top, topEdge(top, gp_Pnt(20, 0, 10)));
    ASSERT_EQ(list->pathCount(), 1u);
    QSignalSpy flag(&model, &EdgeMfgPathModel::generateFeatureOperationChanged);
    // The flag is already false, so no change is signalled, but the listed path goes all the same.
    model.setGenerateFeatureOperation(false);
    EXPECT_EQ(list->pathCount(), 0u) << "every call clears the list";
    EXPECT_EQ(flag.count(), 0);
    model.setGenerateFeatureOperation(true);
    EXPECT_EQ(flag.count(), 1);
    EXPECT_TRUE(model.getGenerateFeatureOperation());

    // One straight edge is no feature: listed, recorded, not generated.
    click(top, topEdge(top, gp_Pnt(20, 0, 10)));
    ASSERT_EQ(list->pathCount(), 1u);
    EXPECT_FALSE(list->getMfgShapes()[0].hasFeatureShape());
    EXPECT_TRUE(model.createMfgShapes().empty());
    auto params = model.createProcessParams();
    // The cast pointer is a view into params and is valid only as long as that lives.
    auto* record = dynamic_cast<vtl::task::EdgeOperationParams*>(params.get());
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->generateFeatureOperation);
    // The record keeps the path that generation leaves out, so saving does not lose it.
    EXPECT_EQ(record->mfgShapes.size(), 1u);
}

TEST_F(EdgeModel, LoadingAppliesTheStoredFlagAndPaths)
{
    // Declared first so that it is destroyed last, after the models that work with the stored
    // operation.
    const processtest::StationFolder folder;
    load(BRepPrimAPI_MakeBox(40, 20, 10).Shape());
    vtl::task::EdgeOperationParams record;
    {
        EdgeMfgPathModel source;
        source.setAutoSelectTangentEdge(false);
        click(top, topEdge(top, gp_Pnt(20, 0, 10)));
        // The left edge meets the front one at (0, 0, 10), and the default join mode makes one
        // path of the two clicks.
        click(top, topEdge(top, gp_Pnt(0, 10, 10)));
        auto params = source.createProcessParams();
        record = *dynamic_cast<vtl::task::EdgeOperationParams*>(params.get());
    }
    const unsigned id = store(&record);
    EdgeMfgPathModel model;
    // The spy must be in place before the operation id is set, since that call does the loading.
    QSignalSpy loaded(&model, &EdgeMfgPathModel::dataLoaded);
    model.setOperationId(id, true);
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(model.getPathListModel()->pathCount(), 1u);
    // The stored feature flag is false, so the path is generated although it has no feature.
    EXPECT_EQ(model.createMfgShapes().size(), 1u);
    // Loaded paths are the starting state, not an edit, so there is nothing to undo.
    EXPECT_FALSE(model.getPathListModel()->canUndoPathList());
}

} // namespace
