// Section wires of picked faces by parallel planes: where the planes go, how
// the wires are trimmed, and the curve part they become.
#include "ModelingFixture.h"

#include "plugins/modeling/command/BodyCommands.h"
#include "plugins/modeling/model/CreateSectionCurveModel.h"
#include "plugins/modeling/model/PartPrimitives.h"

#include "layout/Part.h"
#include "broker/SignalBrokerPrivate.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_Plane.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>
#include <TopLoc_Location.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <TopoDS_Wire.hxx>

#include <numbers>
#include <utility>

namespace {

using namespace modelingtest;
using plugin::modeling::CreateSectionCurveModel;
using Stepover = vtl::gui::DriveSettingsModel::StepoverType;

// Adds the curve length of one edge after another. BRepTools_WireExplorer walks edges in the order
// they connect, so an edge that does not join the walk adds nothing to the sum.
double length(const TopoDS_Wire& wire)
{
    double total = 0;
    for (BRepTools_WireExplorer it(wire); it.More(); it.Next())
        total += GCPnts_AbscissaPoint::Length(BRepAdaptor_Curve(it.Current()));
    return total;
}

// Planes along Z every 10, 5 in from the bottom and the top, across two
// neighbouring sides of a box body.
void cutTwoSidesAlongZ(CreateSectionCurveModel& model, unsigned body)
{
    // The steps of 5 are insets from the two ends of the body's extent along Z. For a 35 high box
    // that leaves 5 to 30, so a spacing of 10 gives planes at 5, 15 and 25.
    model.setSectionDirection(CreateSectionCurveModel::Z);
    model.getMachiningRangeModel()->setStartStep(5);
    model.getMachiningRangeModel()->setEndStep(5);
    model.getDriveSettingsModel()->setStepoverType(Stepover::Constant);
    model.getDriveSettingsModel()->setStepover(10);
    // Face 1 goes in first, and face 3 is accepted because it shares an edge with it. The tests
    // expect a side that touches nothing already picked to be turned down.
    model.getFacesModel()->addFace(body, 1);
    model.getFacesModel()->addFace(body, 3);
}

// Records the code of each event reported through the broker while a test runs, so that a test can
// check which failure compute() announced.
class SectionCurvesTest : public StationTest
{
protected:
    void TearDown() override
    {
        // The lambda holds a plain pointer to this fixture and the connect call names no context
        // object, so Qt would not drop the connection with the fixture. It has to go before the
        // events vector does.
        QObject::disconnect(watch);
        StationTest::TearDown();
    }

    std::vector<std::string> events;
    // Declared after events, because members are built in order and the slot writes to that
    // vector. Of the four strings in the signal just the first, the code, is kept.
    QMetaObject::Connection watch = QObject::connect(
        vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::reportEvent,
        [this](std::string code, std::string, std::string, std::string) { events.push_back(code); });
};

TEST_F(SectionCurvesTest, PlanesFollowTheStepoverAndTheStepTrims)
{
    struct Case {
        const char* name;
        Stepover type;
        double stepover;
        bool percent;
        double start, end;
        std::vector<double> expected;
    };
    // The extent is 0 to 35 in each row. Constant 10 stops at 30 since 40 lies outside; Number 3
    // spreads three planes over both ends, 35 / 2 = 17.5 apart. Insets of 5 leave 5 to 30, so 25
    // is the last plane. A spacing of 0 or -1 never reaches the end and must yield an empty list,
    // not an endless loop.
    const Case cases[] = {
        {"constant 10", Stepover::Constant, 10, false, 0, 0, {0, 10, 20, 30}},
        {"number 3", Stepover::Number, 3, false, 0, 0, {0, 17.5, 35}},
        {"number 1 at half", Stepover::Number, 1, true, 0.5, 0.5, {17.5}},
        {"absolute steps", Stepover::Constant, 10, false, 5, 5, {5, 15, 25}},
        {"constant 0", Stepover::Constant, 0, false, 0, 0, {}},
        {"negative", Stepover::Constant, -1, false, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vtl::gui::MachiningRangeModel range;
        vtl::gui::DriveSettingsModel drive;
        // The two modes read their values differently. A percentage is a position along the
        // extent, so 0.5 and 0.5 meet at 17.5, while a plain step is a distance inwards from its
        // own end.
        range.setUsePercentageMode(c.percent);
        if (c.percent) {
            range.setStartStepPer(c.start);
            range.setEndStepPer(c.end);
        } else {
            range.setStartStep(c.start);
            range.setEndStep(c.end);
        }
        drive.setStepoverType(c.type);
        drive.setStepover(c.stepover);
        const auto positions = CreateSectionCurveModel::PlanePositions(0, 35, range, drive);
        // Must be an ASSERT: with more positions than expected values the loop below would read
        // past the end of c.expected.
        ASSERT_EQ(positions.size(), c.expected.size());
        for (std::size_t i = 0; i < positions.size(); ++i)
            EXPECT_NEAR(positions[i], c.expected[i], 1e-9) << i;
    }
}

// The wire is 100 long, made of edges of 40 and 60. Taking 10 off each end leaves X from 10 to 90,
// which still spans the joint at 40, so both edges are shortened and neither is dropped.
TEST_F(SectionCurvesTest, TrimmingKeepsTheMiddleOfAWireAcrossItsEdges)
{
    BRepBuilderAPI_MakeWire maker;
    maker.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(40, 0, 0)).Edge());
    maker.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(40, 0, 0), gp_Pnt(100, 0, 0)).Edge());
    const TopoDS_Wire wire = maker.Wire();
    const auto middle = CreateSectionCurveModel::TrimWire(wire, 10, 10);
    // Stops the test here on an empty optional, which the lines below dereference.
    ASSERT_TRUE(middle.has_value());
    EXPECT_NEAR(length(*middle), 80, 1e-6);
    BRepTools_WireExplorer first(*middle);
    BRepAdaptor_Curve curve(first.Current());
    // BRepAdaptor_Curve ignores the orientation of the edge, so either parameter end may be the
    // one at X = 10. Taking the smaller X makes the check independent of direction.
    EXPECT_NEAR(std::min(curve.Value(curve.FirstParameter()).X(), curve.Value(curve.LastParameter()).X()), 10, 1e-6);
    // 60 + 40 uses up the whole length of 100. The result is then an empty optional, not a wire of
    // zero length.
    EXPECT_FALSE(CreateSectionCurveModel::TrimWire(wire, 60, 40).has_value()) << "nothing left";
}

TEST_F(SectionCurvesTest, SidesOfABoxCutAlongZGiveOneWirePerPlaneAsACurvePart)
{
    auto* command = new plugin::modeling::CreatePartMultiBodyCommand(
        "Block", {plugin::modeling::primitives::Box(50, 50, 35)}, pose(0, 0, 100));
    // The command has already reserved its body ids when it is built, so the id can be read before
    // the command is pushed.
    const unsigned body = command->getBodyIds().front();
    vtl::CommandManager::inst()->pushInternal(command);

    CreateSectionCurveModel model;
    cutTwoSidesAlongZ(model, body);
    ASSERT_TRUE(model.compute());
    ASSERT_EQ(model.getSectionWires().size(), 3u) << "planes at 5, 15 and 25";
    // Each plane crosses two sides of 50, and the two pieces must come out joined as one wire of
    // 100.
    for (const TopoDS_Wire& wire : model.getSectionWires())
        EXPECT_NEAR(length(wire), 100, 1e-6) << "across two sides";

    // In this mode the cut values are positions along the wire, as with the steps: 0.1 and 0.9
    // keep the stretch from 10 to 90. The end value is not an amount taken off.
    model.getMachiningRangeModel()->setUsePercentageMode(true);
    model.getMachiningRangeModel()->setStartCutPer(0.1);
    model.getMachiningRangeModel()->setEndCutPer(0.9);
    // Computing again replaces the earlier three wires. The insets of 5 no longer count, so the
    // planes start at the bottom of the box.
    ASSERT_TRUE(model.compute());
    // Percentages hold for the steps too (0 and 1 by default): planes at 0, 10, 20, 30.
    ASSERT_EQ(model.getSectionWires().size(), 4u);
    for (const TopoDS_Wire& wire : model.getSectionWires())
        EXPECT_NEAR(length(wire), 80, 1e-6) << "10 to 90 of 100";

    const unsigned part = model.create(QStringLiteral("SectionCurve_1"));
    ASSERT_NE(part, 0u);
    auto* made = sdf::SdfManager::Get<vtl::layout::Part>(part);
    EXPECT_EQ(made->getName(), "SectionCurve_1");
    // Each section wire becomes a body of its own in the new part.
    EXPECT_EQ(made->getBodies().size(), 4u);
    // The curves are stored relative to the source part, so the new part takes over that part's
    // pose and the curves lie on the box in the world.
    EXPECT_TRUE(made->getPose().isApprox(pose(0, 0, 100)));

    // A spacing that never advances is refused: no curves.
    model.getDriveSettingsModel()->setStepover(0);
    // A refused compute() also drops the four wires of the run before, so that stale curves cannot
    // be turned into a part.
    EXPECT_FALSE(model.compute());
    EXPECT_TRUE(model.getSectionWires().empty());
}

// A body whose solid came placed inside a compound keeps that placement on
// every face: the neighbouring side is still taken and the wires run across both.
TEST_F(SectionCurvesTest, SidesOfAPlacedBoxAreTakenTogether)
{
    // Here the height of 100 sits in the shape's own location while the part stays at the origin.
    // Planes are placed in the body's coordinates, so the location shifts them: the box reaches
    // from 100 to 135, less 5 at each end.
    gp_Trsf up;
    up.SetTranslation(gp_Vec(0, 0, 100));
    auto* command = new plugin::modeling::CreatePartMultiBodyCommand(
        "Block", {plugin::modeling::primitives::Box(50, 50, 35).Moved(TopLoc_Location(up))}, pose(0, 0, 0));
    const unsigned body = command->getBodyIds().front();
    vtl::CommandManager::inst()->pushInternal(command);

    CreateSectionCurveModel model;
    cutTwoSidesAlongZ(model, body);
    ASSERT_EQ(model.getFacesModel()->getFaceNumber(), 2u) << "the neighbouring side is taken";
    EXPECT_TRUE(model.getFacesModel()->containsCommonEdge(vtl::geometry::BodyFace(body, 3)));
    ASSERT_TRUE(model.compute());
    ASSERT_EQ(model.getSectionWires().size(), 3u) << "planes at 105, 115 and 125";
    for (const TopoDS_Wire& wire : model.getSectionWires())
        EXPECT_NEAR(length(wire), 100, 1e-6) << "across two sides";
    // The face opposite the last one shares no edge with it and is refused.
    model.getFacesModel()->addFace(body, 4);
    // The refusal is silent: the list keeps its two faces and nothing is thrown.
    EXPECT_EQ(model.getFacesModel()->getFaceNumber(), 2u);
}

// A face with a hole: a plane through the hole cuts it in two pieces that
// no wire joins.
TEST_F(SectionCurvesTest, PiecesOfAPlaneThatDoNotJoinReportTheirEventAndGiveNoWires)
{
    BRepBuilderAPI_MakeFace square(gp_Pln(gp::XOY()), -50, 50, -50, 50);
    const TopoDS_Wire hole = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(gp::XOY(), 20)).Edge()).Wire();
    // An inner wire has to run against the outer one for the face to leave out the disc inside it,
    // hence the reversed circle.
    square.Add(TopoDS::Wire(hole.Reversed()));
    auto* command = new plugin::modeling::CreatePartMultiBodyCommand("Flange", {square.Face()}, pose(0, 0, 0));
    const unsigned body = command->getBodyIds().front();
    vtl::CommandManager::inst()->pushInternal(command);
    // Counted after the push, so that the flange's own command is included and the last check sees
    // just what create() adds.
    const int steps = vtl::CommandManager::inst()->count();

    CreateSectionCurveModel model;
    model.setSectionDirection(CreateSectionCurveModel::X);
    model.getDriveSettingsModel()->setStepoverType(Stepover::Constant);
    model.getDriveSettingsModel()->setStepover(10);
    model.getFacesModel()->addFace(body, 1);
    ASSERT_EQ(model.getFacesModel()->getFaceNumber(), 1u);
    // At x = 0, for example, the cut falls into y from -50 to -20 and from 20 to 50. One such
    // plane fails the whole run, even though planes beside the hole cut the face in one piece.
    EXPECT_FALSE(model.compute());
    EXPECT_TRUE(model.getSectionWires().empty());
    // A spacing of 10 puts several planes through a hole 40 wide, yet a single report is expected.
    // The comparison also fails on any other event since the fixture was set up.
    EXPECT_EQ(events, std::vector<std::string>{"60001"});
    // With no wires create() answers 0 and leaves the command stack alone.
    EXPECT_EQ(model.create(QStringLiteral("SectionCurve_1")), 0u);
    EXPECT_EQ(vtl::CommandManager::inst()->count(), steps);
}

// Wires on one plane: the later one turns round only past a right angle.
TEST_F(SectionCurvesTest, ALaterWireIsReversedOnlyWhenItTurnsMoreThanARightAngle)
{
    const Handle(Geom_Surface) plane = new Geom_Plane(gp::XOY());
    const auto wireAlong = [&](double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        // std::cos(pi / 2) is about 6e-17 and not 0, which would put the limiting case a hair to
        // one side. The exact direction tests the right angle itself.
        const gp_Dir2d direction = degrees == 90 ? gp_Dir2d(0, 1) : gp_Dir2d(std::cos(a), std::sin(a));
        TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(new Geom2d_Line(gp_Pnt2d(0, 5), direction), plane, 0, 10).Edge();
        // An edge made from a 2D line on a surface has no 3D curve of its own until this call
        // builds it.
        BRepLib::BuildCurves3d(edge);
        return BRepBuilderAPI_MakeWire(edge).Wire();
    };
    const TopoDS_Wire first = wireAlong(0);
    for (const auto& [degrees, reversed] : {std::pair{45.0, false}, std::pair{90.0, false}, std::pair{91.0, true},
                                            std::pair{180.0, true}}) {
        TopoDS_Wire later = wireAlong(degrees);
        // AlignToPrevious changes the wire in place, so its orientation has to be noted
        // beforehand.
        const TopAbs_Orientation before = later.Orientation();
        CreateSectionCurveModel::AlignToPrevious(first, later);
        EXPECT_EQ(later.Orientation() != before, reversed) << degrees;
    }
    // Edges on another surface are left as they are.
    TopoDS_Wire elsewhere = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(-10, 0, 0)).Edge()).Wire();
    // This wire runs along -X, opposite to the first one, and would be turned round if direction
    // alone decided. Built from two points, its edge carries no curve on the shared plane.
    const TopAbs_Orientation before = elsewhere.Orientation();
    CreateSectionCurveModel::AlignToPrevious(first, elsewhere);
    EXPECT_EQ(elsewhere.Orientation(), before);
}

} // namespace
