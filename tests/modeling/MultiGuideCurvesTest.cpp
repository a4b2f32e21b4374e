// Curves across guide curves (evenly sampled or spaced from a spine),
// projection curves and the planar wire offset.
#include "ModelingFixture.h"
#include "../qmlgui/GeometryPickSupport.h"

#include "plugins/modeling/command/BodyCommands.h"
#include "plugins/modeling/model/CreateMultiGuideCurveModel.h"
#include "plugins/modeling/model/CreateProjectionCurveModel.h"

#include "layout/Part.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_Plane.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax22d.hxx>
#include <gp_Pln.hxx>

#include <cmath>

namespace {

using namespace modelingtest;
using plugin::modeling::CreateMultiGuideCurveModel;
using plugin::modeling::CrossCurves;
using plugin::modeling::GuideCurve;
using plugin::modeling::SampleGuides;
using plugin::modeling::SpineGuides;

// The text of the runtime error the call raises; empty when it raises none.
template <typename Fn>
std::string Thrown(Fn&& fn)
{
    // Exceptions of other types pass through and fail the running test, so a changed exception
    // type is not mistaken for a message.
    try {
        fn();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

// The edge carries a 3D curve and no pcurve, which the refusal at the end of the spine test
// depends on. The points must differ, as OpenCASCADE makes no edge between coincident points.
TopoDS_Edge Line(const gp_Pnt& a, const gp_Pnt& b)
{
    return BRepBuilderAPI_MakeEdge(a, b).Edge();
}

// A line of the XY plane carried as a curve on that plane (guides and spines
// of the spine pattern meet on a common surface).
TopoDS_Edge OnPlane(const gp_Pnt2d& from, const gp_Dir2d& dir, double length)
{
    // Static, so edges from separate calls refer to one surface object. A plane made in each call
    // would give equal but distinct surfaces.
    static const opencascade::handle<Geom_Plane> plane = new Geom_Plane(gp_Pln(gp::XOY()));
    // The direction is a unit vector, so the line's parameter is a length: from (0, 0) along Y
    // with length 100 the edge ends at (0, 100, 0).
    TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(new Geom2d_Line(from, dir), plane, 0, length).Edge();
    // An edge made from a 2D curve and a surface has only a pcurve. This adds the 3D curve that
    // measuring and point evaluation need.
    BRepLib::BuildCurves3d(edge);
    return edge;
}

// The wire must be a single chain. A closed one gives the same vertex twice, so comparing both
// ends tells something only for open wires.
std::pair<gp_Pnt, gp_Pnt> Ends(const TopoDS_Wire& wire)
{
    TopoDS_Vertex first, last;
    TopExp::Vertices(wire, first, last);
    return {BRep_Tool::Pnt(first), BRep_Tool::Pnt(last)};
}

// A macro keeps the caller's line in the failure text, and the do/while shell lets it stand as the
// body of an unbraced loop. The point expression is evaluated once; the tolerance is a distance of
// 1e-4.
#define EXPECT_AT(p, x, y, z)                                                                                    \
    do {                                                                                                         \
        const gp_Pnt _p = (p);                                                                                   \
        EXPECT_LT(_p.Distance(gp_Pnt(x, y, z)), 1e-4)                                                            \
            << "(" << _p.X() << " " << _p.Y() << " " << _p.Z() << ")";                                          \
    } while (0)

TEST(MultiGuideSample, EvenPointsFromStartToEndOfEveryGuide)
{
    // The middle guide is two edges meeting at the third of five points.
    BRepBuilderAPI_MakeWire twoEdges(Line({10, 0, 0}, {10, 50, 0}), Line({10, 50, 0}, {10, 100, 0}));
    std::vector<GuideCurve> guides{{1, Line({0, 0, 0}, {0, 100, 0}), false},
                                   {2, twoEdges.Wire(), false},
                                   {3, Line({20, 0, 0}, {20, 100, 0}), false}};

    // Five points cut each 100 long guide into four steps of 25. The third falls at 50, exactly on
    // the joint of the two-edge guide, where a walk edge by edge could drop or double a point.
    const auto five = SampleGuides(guides, 5);
    ASSERT_EQ(five.size(), 3u);
    for (const auto& list : five) {
        ASSERT_EQ(list.size(), 5u);
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR(list[k].Y(), 25.0 * k, 1e-6);
    }
    // The lists hold one entry per guide, the wires one per point index: three lists of five
    // become five wires. Wire k runs through point k of each list in guide order, from x = 0 to x
    // = 20.
    const auto wires = CrossCurves(five);
    ASSERT_EQ(wires.size(), 5u);
    EXPECT_AT(Ends(wires.front()).first, 0, 0, 0);
    EXPECT_AT(Ends(wires.front()).second, 20, 0, 0);
    EXPECT_AT(Ends(wires.back()).first, 0, 100, 0);
    EXPECT_AT(Ends(wires.back()).second, 20, 100, 0);

    // A single point leaves no step to divide the length by; the guide's start is taken.
    const auto one = CrossCurves(SampleGuides(guides, 1));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_AT(Ends(one.front()).first, 0, 0, 0);
    EXPECT_AT(Ends(one.front()).second, 20, 0, 0);

    // Below one point per guide there is nothing to build.
    EXPECT_TRUE(SampleGuides(guides, 0).empty());
    EXPECT_TRUE(SampleGuides(guides, -3).empty());
    // No lists at all give no wires without an exception, unlike a single list, which is refused
    // in the next test.
    EXPECT_TRUE(CrossCurves(SampleGuides(guides, 0)).empty());

    guides[1].reversed = true;
    const auto reversed = SampleGuides(guides, 5);
    // Point 1 of the turned guide lies at 100 - 25 = 75. The flag acts on its own guide only, so
    // the first one still starts at 0.
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(reversed[1][k].Y(), 100 - 25.0 * k, 1e-6) << k;
    EXPECT_NEAR(reversed[0][0].Y(), 0, 1e-6);
}

TEST(MultiGuideCross, UnequalListsAndASingleGuideAreRefused)
{
    EXPECT_THROW(CrossCurves({{gp_Pnt(0, 0, 0), gp_Pnt(0, 1, 0)}, {gp_Pnt(1, 0, 0)}}), std::runtime_error);
    EXPECT_THROW(CrossCurves({{gp_Pnt(0, 0, 0)}}), std::runtime_error);
    // EXPECT_THROW does not show the message, so the call is repeated to read it. Without an
    // exception this block would pass silently; the check above covers that case.
    try {
        CrossCurves({{gp_Pnt(0, 0, 0), gp_Pnt(0, 1, 0)}, {gp_Pnt(1, 0, 0)}});
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "the guide curves gave different numbers of points");
    }
}

TEST(MultiGuideSpine, PointsSpacedAroundTheCrossing)
{
    std::vector<GuideCurve> guides;
    for (int i = 0; i < 3; ++i)
        guides.push_back({unsigned(i + 1), OnPlane(gp_Pnt2d(10.0 * i, 0), gp::DY2d(), 100), false});
    // The spine runs from x = -5 to x = 35 at y = 50 and so meets the guides at x = 0, 10 and 20,
    // each halfway along.
    const TopoDS_Edge spine = OnPlane(gp_Pnt2d(-5, 50), gp::DX2d(), 40);

    // Two points before the crossing, one after, 5 apart: 50 - 10, 50 - 5, 50 and 50 + 5, hence 2
    // + 1 + 1 = 4 points.
    const auto lists = SpineGuides(guides, spine, 2, 1, 5);
    ASSERT_EQ(lists.size(), 3u);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        ASSERT_EQ(lists[i].size(), 4u);
        const double expected[] = {40, 45, 50, 55};
        for (int k = 0; k < 4; ++k)
            EXPECT_AT(lists[i][k], 10.0 * i, expected[k], 0);
    }
    const auto wires = CrossCurves(lists);
    ASSERT_EQ(wires.size(), 4u);
    // The crossing itself has the index of the "before" count, here 2.
    EXPECT_AT(Ends(wires[2]).first, 0, 50, 0);

    // A reversed guide is walked the other way: its "before" lies above.
    guides[1].reversed = true;
    const auto turned = SpineGuides(guides, spine, 2, 1, 5);
    EXPECT_AT(turned[1][0], 10, 60, 0);
    EXPECT_AT(turned[1][3], 10, 45, 0);

    // A guide the spine misses is left out; a spine of several edges crosses nothing.
    guides.push_back({9, OnPlane(gp_Pnt2d(100, 0), gp::DY2d(), 100), false});
    // The fourth guide stands at x = 100, beyond the spine's end. Lists therefore cannot be
    // matched to guides by index once one is missed.
    EXPECT_EQ(SpineGuides(guides, spine, 2, 1, 5).size(), 3u);
    // This wire holds just one edge, the very one that crosses three guides when given bare: the
    // wire form alone makes the result empty.
    EXPECT_TRUE(SpineGuides(guides, BRepBuilderAPI_MakeWire(spine).Wire(), 2, 1, 5).empty());
    // A guide without a surface gives a reason instead.
    guides.push_back({10, Line({0, 0, 5}, {0, 100, 5}), false});
    // One unsuitable guide refuses the whole call, although three others do cross the spine.
    EXPECT_EQ(Thrown([&] { SpineGuides(guides, spine, 2, 1, 5); }), "The wire has no pcurve representation");
}

TEST(MultiGuideSpine, AClosedGuideWrapsAround)
{
    static const opencascade::handle<Geom_Plane> plane = new Geom_Plane(gp_Pln(gp::XOY()));
    TopoDS_Edge circle =
        BRepBuilderAPI_MakeEdge(new Geom2d_Circle(gp_Ax22d(gp_Pnt2d(0, 0), gp::DX2d(), gp::DY2d()), 10), plane).Edge();
    BRepLib::BuildCurves3d(circle);
    // The spine crosses the circle at (10, 0), angle 0, only.
    const TopoDS_Edge spine = OnPlane(gp_Pnt2d(5, 0), gp::DX2d(), 10);
    // The circle is 62.8 around, so a step of 50 either way stays within one turn, yet the step
    // back from angle 0 passes the seam.
    const auto lists = SpineGuides({{1, circle, false}}, spine, 1, 1, 50);
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].size(), 3u);
    EXPECT_AT(lists[0][1], 10, 0, 0);
    // An arc of 50 on radius 10 is 5 radians. Forward that is below 2 pi; backward, -5 becomes
    // about 1.28.
    const double after = 5.0, before = 2 * M_PI - 5.0;  // 50 mm on radius 10, wrapped
    EXPECT_AT(lists[0][2], 10 * std::cos(after), 10 * std::sin(after), 0);
    EXPECT_AT(lists[0][0], 10 * std::cos(before), 10 * std::sin(before), 0);
}

class CurvePartsTest : public StationTest
{
protected:
    unsigned curvePart(const TopoDS_Shape& shape, const Pose& at)
    {
        // The command gives out its body ids on construction, so they are read before it is handed
        // to the command manager and not touched again.
        auto* command = new plugin::modeling::CreatePartMultiBodyCommand("Curve", {shape}, at);
        const unsigned body = command->getBodyIds().front();
        vtl::CommandManager::inst()->pushInternal(command);
        scene.showCurve(body, shape);
        return body;
    }
    geompick::RecordingScene scene;
};

TEST_F(CurvePartsTest, GuidesOfOtherPartsAreTakenInTheFirstGuidesFrame)
{
    const TopoDS_Edge line = Line({0, 0, 0}, {0, 100, 0});
    // Both parts carry the same edge, so the 100 between the ends of the resulting wires can come
    // from the second part's pose only.
    const unsigned first = curvePart(line, pose(0, 0, 0));
    const unsigned second = curvePart(line, pose(100, 0, 0));
    CreateMultiGuideCurveModel model;
    model.getCurveListModel()->addCurves(first, false);
    model.getCurveListModel()->addCurves(second, false);
    model.setPattern(CreateMultiGuideCurveModel::Sample);
    // In the Sample pattern the stepover is the number of points per guide: 2 takes start and end,
    // giving wires at y = 0 and y = 100.
    model.setStepover(2);
    model.preview();
    ASSERT_EQ(model.resultWires().size(), 2u);
    EXPECT_AT(Ends(model.resultWires()[1]).first, 0, 100, 0);
    EXPECT_AT(Ends(model.resultWires()[1]).second, 100, 100, 0);

    const unsigned part = model.create("Across");
    ASSERT_NE(part, 0u);
    EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Part>(part)->getBodies().size(), 2u);

    // No points per guide, or spine neighbours without a spacing: refused, nothing made.
    model.setStepover(0);
    EXPECT_EQ(model.create("None"), 0u);
    // The refused call also drops the two wires of the earlier preview.
    EXPECT_TRUE(model.resultWires().empty());
    model.setPattern(CreateMultiGuideCurveModel::Spine);
    model.setSpineCurve(first);
    model.setLeftCount(2);
    EXPECT_EQ(model.create("None"), 0u);
}

TEST_F(CurvePartsTest, ProjectionUsesThePlacedCurveAndJoinsPiecesOfAdjacentFaces)
{
    // Two faces of one sheet meeting along x = 50.
    BRepBuilderAPI_Sewing sew;
    sew.Add(BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 50, 0, 100).Face());
    sew.Add(BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 50, 100, 0, 100).Face());
    sew.Perform();
    auto* sheet = new plugin::modeling::CreatePartMultiBodyCommand("Sheet", {sew.SewedShape()}, pose(0, 0, 0));
    const unsigned sheetBody = sheet->getBodyIds().front();
    vtl::CommandManager::inst()->pushInternal(sheet);
    scene.showSolid(sheetBody);

    // The curve lies off the sheet in its own coordinates and over it where placed.
    const unsigned curve = curvePart(Line({10, -100, 0}, {90, -100, 0}), pose(0, 150, 20));
    plugin::modeling::CreateProjectionCurveModel model;
    model.getCurveListModel()->addCurves(curve, false);
    model.getFacesModel()->addFace(sheetBody, 1);
    model.getFacesModel()->addFace(sheetBody, 2);
    ASSERT_EQ(model.getFacesModel()->getFaces().size(), 2u);
    model.preview();
    ASSERT_EQ(model.projectedWires().size(), 1u);
    // The wire's direction is not part of the rule tested, so the ends are put in order of x
    // first.
    auto [a, b] = Ends(model.projectedWires().front());
    if (a.X() > b.X())
        std::swap(a, b);
    EXPECT_AT(a, 10, 50, 0);
    EXPECT_AT(b, 90, 50, 0);
    // The line from 10 to 90 is split where the faces meet: one edge up to x = 50 and one beyond
    // it.
    int edges = 0;
    for (BRepTools_WireExplorer it(model.projectedWires().front()); it.More(); it.Next())
        ++edges;
    EXPECT_EQ(edges, 2);
}

TEST_F(CurvePartsTest, RectangleOffsetIsOneClosedWireWithArcCorners)
{
    plugin::modeling::CreatePlanarWireOffsetModel model;
    const gp_Pnt corners[] = {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}};
    // Picked out of order: the wire is reordered before the offset.
    for (int i : {0, 2, 1, 3})
        model.getEdgeList()->edges.push_back({7, std::nullopt, Line(corners[i], corners[(i + 1) % 4])});
    double widest = 0;
    // Which sign points outward depends on the wire's orientation, so both are tried. Inward by 5
    // the 10 high rectangle shrinks to nothing and may give a null wire; outward its width is 20 +
    // 2 * 5 = 30.
    for (double offset : {5.0, -5.0}) {
        const TopoDS_Wire wire = model.offsetWire(offset);
        if (wire.IsNull())
            continue;
        EXPECT_TRUE(BRep_Tool::IsClosed(wire));
        Bnd_Box box;
        BRepBndLib::Add(wire, box);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        widest = std::max(widest, x1 - x0);
    }
    EXPECT_NEAR(widest, 30, 1e-3);

    // The edge touches a corner of the rectangle but carries body id 8 where the others carry 7,
    // and the ids decide.
    model.getEdgeList()->edges.push_back({8, std::nullopt, Line({0, 0, 0}, {0, -5, 0})});
    EXPECT_EQ(Thrown([&] { model.offsetWire(5); }), "edges are from different body");
}

}  // namespace
