// Curves on a picked face: two-point lines (extended or not), iso curves and
// points that belong to the picked face only.
#include "ModelingFixture.h"

#include "plugins/modeling/command/BodyCommands.h"
#include "plugins/modeling/model/CurveOnSurfaceModel.h"

#include "layout/Part.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pln.hxx>

namespace {

using namespace modelingtest;
using OnFace = plugin::modeling::CurveOnSurfaceModel;

// Every test starts from a fresh part "Sheet" with one planar face at the origin, so the
// coordinates passed as picks can be compared directly with the ends of the built edge.
class CurveOnSurfaceTest : public StationTest
{
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        // U runs along X over 0..100, V along Y over 0..50.
        auto* command = new plugin::modeling::CreatePartMultiBodyCommand(
            "Sheet", {BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 100, 0, 50).Face()}, pose(0, 0, 0));
        // The body id exists as soon as the command is constructed, and it is read before the
        // command is handed to the stack.
        body = command->getBodyIds().front();
        vtl::CommandManager::inst()->pushInternal(command);
    }

    // The last argument of TopExp::Vertices takes the edge's orientation into account, so the pair
    // runs from start to end and the tests can check direction as well as position.
    static std::pair<gp_Pnt, gp_Pnt> ends(const TopoDS_Edge& edge)
    {
        TopoDS_Vertex a, b;
        TopExp::Vertices(edge, a, b, true);
        return {BRep_Tool::Pnt(a), BRep_Tool::Pnt(b)};
    }
    unsigned body = 0;
};

TEST_F(CurveOnSurfaceTest, TwoPointLineSpansTheFaceWhenExtended)
{
    OnFace model;
    model.setFace(body, 1);
    EXPECT_EQ(model.getFaceText(), QStringLiteral("Sheet - Face(1)"));
    // The last flag tells which end is set: true for the start point, false for the end point.
    model.setPoint(body, 1, 20, 25, 0, true);
    model.setPoint(body, 1, 40, 25, 0, false);
    EXPECT_EQ(model.getStartPointText(), QStringLiteral("(20, 25, 0)"));
    struct Case {
        bool extend;
        double from, to;
    };
    // Both cases use the same two picks on the line y = 25. Without extension the edge runs from x
    // = 20 to 40, with it over the whole U range from 0 to 100.
    for (const Case& c : {Case{false, 20, 40}, Case{true, 0, 100}}) {
        SCOPED_TRACE(c.extend);
        model.setExtendCurveToBoundary(c.extend);
        const auto [a, b] = ends(model.buildEdge());
        EXPECT_LT(a.Distance(gp_Pnt(c.from, 25, 0)), 1e-6);
        EXPECT_LT(b.Distance(gp_Pnt(c.to, 25, 0)), 1e-6);
    }
    const unsigned part = model.create("Across");
    // A part id of 0 means that nothing was created.
    ASSERT_NE(part, 0u);
    EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Part>(part)->getBodies().size(), 1u);
}

TEST_F(CurveOnSurfaceTest, IsoCurvesFollowUOrVThroughThePoint)
{
    OnFace model;
    model.setFace(body, 1);
    model.setPoint(body, 1, 30, 10, 0, true);
    model.setCurveType(OnFace::IsoCurve);
    // No direction has been set yet, so this covers the default, U: V stays at the point's 10
    // while X runs from 0 to 100.
    auto [a, b] = ends(model.buildEdge());
    EXPECT_LT(a.Distance(gp_Pnt(0, 10, 0)), 1e-6);
    EXPECT_LT(b.Distance(gp_Pnt(100, 10, 0)), 1e-6);
    // Now U stays at the point's 30 and Y runs over the face's 0 to 50.
    model.setIsoDirection("V");
    std::tie(a, b) = ends(model.buildEdge());
    EXPECT_LT(a.Distance(gp_Pnt(30, 0, 0)), 1e-6);
    EXPECT_LT(b.Distance(gp_Pnt(30, 50, 0)), 1e-6);
}

TEST_F(CurveOnSurfaceTest, PointsBelongToThePickedFace)
{
    OnFace model;
    model.setPoint(body, 1, 30, 10, 0, true);  // no face yet
    EXPECT_TRUE(model.getStartPointText().isEmpty());
    model.setFace(body, 1);
    model.setPoint(body, 2, 30, 10, 0, true);  // another face
    EXPECT_TRUE(model.getStartPointText().isEmpty());
    model.setPoint(body, 1, 30, 10, 0, true);
    model.setPoint(body, 1, 60, 10, 0, false);
    // The type switches back and forth keeping both points; a new face drops them.
    model.setCurveType(OnFace::IsoCurve);
    model.setCurveType(OnFace::TwoPoints);
    EXPECT_FALSE(model.getEndPointText().isEmpty());
    // Setting the very same face again also counts as a new face and clears both points.
    model.setFace(body, 1);
    EXPECT_TRUE(model.getStartPointText().isEmpty());
    EXPECT_TRUE(model.getEndPointText().isEmpty());
    // Without points buildEdge throws, while create reports the same state by returning 0.
    EXPECT_THROW(model.buildEdge(), std::runtime_error);
    EXPECT_EQ(model.create("Nothing"), 0u);
}

}  // namespace
