// Points made on an edge at a curve length, and edge lengths measured.
#include "ModelingFixture.h"

#include "plugins/modeling/command/BodyCommands.h"
#include "plugins/modeling/model/PointModels.h"

#include "layout/Body.h"
#include "layout/Part.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>

namespace {

using namespace modelingtest;

// Runs the point-making and measuring models on one known edge. The setup creates a part with a
// straight edge 100 long at the pose (10, 20, 30), pushes it, and keeps the body id and the loaded
// edge that both tests pick. The edge runs along X, so the expected positions and lengths can be
// worked out by hand.
class PointModelsTest : public StationTest
{
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        std::vector<TopoDS_Shape> shapes;
        shapes.push_back(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(100, 0, 0)).Edge());
        auto* command = new plugin::modeling::CreatePartMultiBodyCommand("Rail", shapes, pose(10, 20, 30));
        body = command->getBodyIds().front();
        vtl::CommandManager::inst()->pushInternal(command);
        auto* b = sdf::SdfManager::Get<vtl::layout::Body>(body);
        // The shape has to be loaded before it is read, because the cast to an edge needs it.
        b->ensureShapeLoaded();
        edge = TopoDS::Edge(b->getShape());
    }

    unsigned body = 0;
    TopoDS_Edge edge;
};

TEST_F(PointModelsTest, APointAtDistanceZeroSitsOnTheStartOrWithEndToStartOnTheEnd)
{
    struct Case {
        bool reversed;
        double x;
    };
    for (const Case c : {Case{false, 10}, Case{true, 110}}) {
        SCOPED_TRACE(c.reversed);
        plugin::modeling::CreatePointModel model;
        model.pickEdge(body, edge);
        EXPECT_TRUE(model.isEdgeSelected());
        EXPECT_DOUBLE_EQ(model.getCurveLength(), 100);
        // With the direction reversed, distance 0 counts from the far end, so the point lands at x
        // = 10 + 100 = 110 instead of at the start, x = 10.
        model.setIsReversed(c.reversed);
        const unsigned part = model.createPoint(0);
        ASSERT_NE(part, 0u);
        auto* point = sdf::SdfManager::Get<vtl::layout::Part>(part);
        EXPECT_EQ(point->getName(), "Rail - Body_1 - edge - point");
        EXPECT_TRUE(point->getPose().isApprox(pose(c.x, 20, 30))) << point->getPose().pos.x;
    }
}

TEST_F(PointModelsTest, MeasuringAStraightEdgeShowsItsLength)
{
    plugin::modeling::MeasureModel model;
    model.pickEdge(body, edge);
    EXPECT_EQ(model.getCurveName(), QStringLiteral("Rail - Body_1 - edge"));
    EXPECT_EQ(model.getResults(), QStringLiteral("Length:        100 (mm)"));
}

} // namespace
