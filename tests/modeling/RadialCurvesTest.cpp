// Radial curves across a face with a circular hole: how many, where they
// start, and which way they run.
#include "ModelingFixture.h"

#include "plugins/modeling/command/BodyCommands.h"
#include "plugins/modeling/model/CreateRadialCurvesModel.h"

#include "layout/Part.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

namespace radial_curves_test {
namespace {

using namespace modelingtest;
using Model = plugin::modeling::CreateRadialCurvesModel;
using Stepover = vtl::gui::DriveSettingsModel::StepoverType;

// Builds one flat part whose only face has a hole centred on the origin, then drives the curve
// model against it as its pane would: settings first, then a click on the face, then a read of the
// edges. Because the hole is centred on the z axis, the distance of a curve's end from that axis
// tells whether the end lies on the hole. The tests share the body id that SetUp stores, while
// each builds its own model.
class RadialCurvesTest : public StationTest
{
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        // A 200 mm square around the origin with a hole of radius 10.
        BRepBuilderAPI_MakeFace square(gp_Pln(gp::XOY()), -100, 100, -100, 100);
        const TopoDS_Wire hole = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(gp::XOY(), 10)).Edge()).Wire();
        // The wire is reversed because an inner boundary must run against the outer one to cut a
        // hole out of the face.
        square.Add(TopoDS::Wire(hole.Reversed()));
        std::vector<TopoDS_Shape> shapes{square.Face()};
        auto* command = new plugin::modeling::CreatePartMultiBodyCommand("Flange", shapes, pose(0, 0, 0));
        // The id is read before the command is handed over, so nothing here touches the pointer
        // afterwards.
        body = command->getBodyIds().front();
        vtl::CommandManager::inst()->pushInternal(command);
    }

    static double radiusAt(const TopoDS_Edge& edge, bool end)
    {
        BRepAdaptor_Curve curve(edge);
        const bool forward = edge.Orientation() != TopAbs_REVERSED;
        // The adaptor's parameters ignore the edge's orientation, so a reversed edge starts at its
        // last parameter. With end false and a reversed edge, false == false picks LastParameter.
        const gp_Pnt p = curve.Value((end == forward) ? curve.LastParameter() : curve.FirstParameter());
        return std::hypot(p.X(), p.Y());
    }

    unsigned body = 0;
};

TEST_F(RadialCurvesTest, FourCurvesAroundAHoleStartOnItOrWithReverseDirectionEndOnIt)
{
    for (const bool reverse : {false, true}) {
        SCOPED_TRACE(reverse);
        // A fresh model for each pass: a second click on the same face would unpick it.
        Model model;
        model.getDriveSettingsModel()->setStepoverType(Stepover::Number);
        model.getDriveSettingsModel()->setStepover(4);
        model.setReverseDirection(reverse);
        model.baseFaceClicked(body, 1);
        EXPECT_EQ(model.getBaseFaceName(), QStringLiteral("Flange - Face(1)"));
        const auto& edges = model.radialEdges();
        ASSERT_EQ(edges.size(), 4u);
        // The flag doubles as the choice of end: false measures the start of each curve, true its
        // end.
        for (const TopoDS_Edge& edge : edges)
            EXPECT_NEAR(radiusAt(edge, reverse), 10, 1e-3) << "on the hole";
        const unsigned part = model.create(QStringLiteral("Radial curves_1"));
        ASSERT_NE(part, 0u);
        EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Part>(part)->getBodies().size(), 4u);
    }
}

TEST_F(RadialCurvesTest, ASecondClickUnpicksTheFaceAndChangedSettingsEmptyTheCache)
{
    Model model;
    model.getDriveSettingsModel()->setStepoverType(Stepover::Number);
    model.getDriveSettingsModel()->setStepover(4);
    model.baseFaceClicked(body, 1);
    // Fills the cache, without which the zero count below would prove nothing.
    ASSERT_EQ(model.radialEdges().size(), 4u);
    model.getDriveSettingsModel()->setStepover(6);
    // The count must be read before radialEdges(), which computes the curves again.
    EXPECT_EQ(model.getRadialCurveCount(), 0u) << "recomputed on the next use";
    EXPECT_EQ(model.radialEdges().size(), 6u);
    model.baseFaceClicked(body, 1);
    EXPECT_TRUE(model.getBaseFaceName().isEmpty());
    EXPECT_TRUE(model.radialEdges().empty());
}

TEST_F(RadialCurvesTest, ACountOfOneOrLessGivesOneCurveAtTheStartOfTheHole)
{
    for (const double count : {1.0, 0.0}) {
        SCOPED_TRACE(count);
        Model model;
        model.getDriveSettingsModel()->setStepoverType(Stepover::Number);
        model.getDriveSettingsModel()->setStepover(count);
        model.baseFaceClicked(body, 1);
        const auto& edges = model.radialEdges();
        // Stops the test before front() could be called on an empty list.
        ASSERT_EQ(edges.size(), 1u);
        EXPECT_NEAR(radiusAt(edges.front(), false), 10, 1e-3) << "on the hole";
        EXPECT_NE(model.create(QStringLiteral("Radial curves_1")), 0u);
    }
}

} // namespace
} // namespace radial_curves_test
