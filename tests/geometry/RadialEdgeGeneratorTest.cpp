/*
 * Builds simple solids, asks the generator for edges that run across a face from a guide, and
 * checks where they start, where they end and in what order they come. The guide is either the
 * common edge of the face with the given side faces or the boundary of a hole. Plain mode places
 * edges at a fixed spacing along the whole guide chain, while adaptive mode inserts edges where
 * neighbours lie too far apart and shortens those that crowd together. Positions are measured from
 * the start of a guide edge that the test finds for itself, so the checks don't depend on how the
 * solid's edges are numbered.
 */
#include "geometry/EdgeTools.h"
#include "geometry/GeometryUtils.h"
#include "geometry/RadialEdgeGenerator.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Poly_Polygon3D.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace radial_edge_generator_test {
namespace {

using namespace vtl::geometry;

struct Extent
{
    double xmin, ymin, zmin, xmax, ymax, zmax;
};

// The false keeps any stored mesh out of the box, so it comes from the exact geometry. Shape
// tolerances still widen it a little, which is why the values are compared through near().
Extent extentOf(const TopoDS_Shape& shape)
{
    Bnd_Box box;
    BRepBndLib::Add(shape, box, false);
    Extent e{};
    box.Get(e.xmin, e.ymin, e.zmin, e.xmax, e.ymax, e.zmax);
    return e;
}

bool near(double a, double b)
{
    return std::abs(a - b) < 1e-5;
}

// Returns the first match in exploration order, so the test must single out one face. It throws
// when nothing fits, so a badly built solid shows up as a fixture error and not as a wrong result
// of the generator.
TopoDS_Face faceWhere(const TopoDS_Shape& shape, const std::function<bool(const Extent&)>& test)
{
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        if (test(extentOf(it.Current())))
            return TopoDS::Face(it.Current());
    }
    throw std::logic_error("fixture face not found");
}

// A flat face across an axis has no extent along it, so its lower and upper bounds both equal the
// wanted value. Any letter other than x and y selects z.
TopoDS_Face planeAt(const TopoDS_Shape& shape, char axis, double value)
{
    return faceWhere(shape, [&](const Extent& e) {
        switch (axis) {
        case 'x': return near(e.xmin, value) && near(e.xmax, value);
        case 'y': return near(e.ymin, value) && near(e.ymax, value);
        default: return near(e.zmin, value) && near(e.zmax, value);
        }
    });
}

// A block whose top face (z = 10) is covered from its sides.
struct Block
{
    Block(double x, double y)
        : shape(BRepPrimAPI_MakeBox(x, y, 10.0).Shape())
        , top(planeAt(shape, 'z', 10.0))
    {
    }
    // The shape must be declared before the top face: members are initialised in declaration
    // order, and the top is looked up in the shape.
    TopoDS_Shape shape;
    TopoDS_Face top;
};

// A 40 x 40 plate centred on the z axis with a hole of radius 5; top face at z = 5.
TopoDS_Face ringFace()
{
    const TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-20, -20, 0), 40.0, 40.0, 5.0).Shape();
    // The cylinder runs from z = -1 to 6 and so sticks out of both sides of the 5-thick plate. The
    // cut then has no faces that coincide with those of the plate.
    const TopoDS_Shape hole = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -1), gp::DZ()), 5.0, 7.0).Shape();
    return planeAt(BRepAlgoAPI_Cut(plate, hole).Shape(), 'z', 5.0);
}

// Generator inputs with defaults for the common case: four evenly spaced edges, no trimming and no
// reversal. An empty pair of braces in a call to make() means exactly these.
struct Options
{
    bool innerBoundary = false;
    bool reverseOrder = false;
    bool reverseDirection = false;
    bool zigzag = false;
    MachiningRange range;
    bool stepoverIsCount = true;
    double stepover = 4.0;
};

RadialEdgeGenerator make(const TopoDS_Face& face, const std::vector<TopoDS_Face>& sides, const Options& o)
{
    return RadialEdgeGenerator(face, o.innerBoundary, sides, o.reverseOrder, o.reverseDirection, o.zigzag, o.range,
                               o.stepoverIsCount, o.stepover);
}

// Where each edge starts, as the arc length of that point from the start of the guide it lies on.
std::vector<double> positionsOn(const std::vector<TopoDS_Edge>& edges, const TopoDS_Edge& guide)
{
    const gp_Pnt start = GetEdgeStartPoint(guide);
    std::vector<double> positions;
    // The straight distance equals the arc length because the guides passed in are straight.
    // Rounding to six decimals removes the geometric noise, so callers can compare whole vectors
    // with EXPECT_EQ.
    for (const TopoDS_Edge& e : edges)
        positions.push_back(std::round(GetEdgeStartPoint(e).Distance(start) * 1e6) / 1e6);
    return positions;
}

// Finds the guide on its own as the intersection of the two faces. One edge is required, since
// positions are counted from the start of a single edge.
TopoDS_Edge guideOf(const TopoDS_Face& face, const TopoDS_Face& side)
{
    const std::vector<TopoDS_Edge> edges = GetIntersectionEdges(face, side, false, false);
    if (edges.size() != 1)
        throw std::logic_error("fixture guide is not one edge");
    return edges.front();
}

TEST(RadialEdgeGenerator, CountModeOnSideFaceGuideSpacesEdgesEvenly)
{
    const Block block(30.0, 20.0);
    // The section edge's own direction decides nothing: either side face of the block works.
    for (const double y : {0.0, 20.0}) {
        SCOPED_TRACE(y);
        const TopoDS_Face side = planeAt(block.shape, 'y', y);
        // Four edges over a guide of 30 are 30 / 3 = 10 apart, with one on each end. They cross
        // the full depth of 20 to the opposite side, wherever the guide lies.
        const std::vector<TopoDS_Edge> edges = make(block.top, {side}, {}).getNonAdaptiveRadialEdges();
        ASSERT_EQ(edges.size(), 4u);
        EXPECT_EQ(positionsOn(edges, guideOf(block.top, side)), (std::vector<double>{0, 10, 20, 30}));
        for (const TopoDS_Edge& e : edges) {
            EXPECT_NEAR(GetEdgeStartPoint(e).Y(), y, 1e-6);
            EXPECT_NEAR(GetEdgeEndPoint(e).Y(), 20.0 - y, 1e-6);
            EXPECT_NEAR(GetEdgeLength(e), 20.0, 1e-6);
            // The edges must come out with a polygon already stored, so a caller can draw them
            // without meshing first.
            TopLoc_Location location;
            EXPECT_FALSE(BRep_Tool::Polygon3D(e, location).IsNull()) << "not meshed";
        }
    }
}

TEST(RadialEdgeGenerator, SingleOrNoEdgeForStepoverOneAndZero)
{
    const Block block(30.0, 20.0);
    const TopoDS_Face side = planeAt(block.shape, 'y', 0.0);
    Options one;
    one.stepover = 1.0;
    const std::vector<TopoDS_Edge> single = make(block.top, {side}, one).getNonAdaptiveRadialEdges();
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(positionsOn(single, guideOf(block.top, side)), std::vector<double>{0});

    Options zero;
    // Here the stepover is a distance, and a distance of zero would never advance along the guide.
    // Both modes must answer with an empty list.
    zero.stepoverIsCount = false;
    zero.stepover = 0.0;
    const RadialEdgeGenerator none = make(block.top, {side}, zero);
    EXPECT_TRUE(none.getNonAdaptiveRadialEdges().empty());
    EXPECT_TRUE(none.getAdaptiveRadialEdges().empty());
}

TEST(RadialEdgeGenerator, ClosedGuideDropsTheEdgeThatRepeatsTheFirst)
{
    Options o;
    o.innerBoundary = true;
    // On a closed rim, positions 0 and full length are the same point, so a count of four means
    // quarter turns and not thirds. The quarter points lie on the axes, where the plate's side is
    // 20 - 5 = 15 from the rim; along a diagonal the edges would be longer.
    const std::vector<TopoDS_Edge> edges = make(ringFace(), {}, o).getNonAdaptiveRadialEdges();
    ASSERT_EQ(edges.size(), 4u);
    std::vector<double> angles;
    for (const TopoDS_Edge& e : edges) {
        const gp_Pnt a = GetEdgeStartPoint(e);
        const gp_Pnt b = GetEdgeEndPoint(e);
        // From the hole outwards, to the plate's side.
        EXPECT_NEAR(std::hypot(a.X(), a.Y()), 5.0, 1e-6);
        EXPECT_NEAR(std::max(std::abs(b.X()), std::abs(b.Y())), 20.0, 1e-6);
        EXPECT_NEAR(GetEdgeLength(e), 15.0, 1e-6);
        angles.push_back(std::atan2(a.Y(), a.X()));
    }
    for (std::size_t i = 1; i < angles.size(); ++i) {
        // remainder() brings the difference into -pi to pi, so the jump of atan2 at pi does no
        // harm. The absolute value is taken because the sense of going round the hole is not
        // fixed.
        const double step = std::remainder(angles[i] - angles[i - 1], 2 * std::numbers::pi);
        EXPECT_NEAR(std::abs(step), std::numbers::pi / 2, 1e-6);
    }
}

// Two guide edges of 25 each: the front (y = 0) and the right side (x = 25) of a 25 x 25 top.
struct TwoGuides
{
    TwoGuides()
        : block(25.0, 25.0)
        , front(planeAt(block.shape, 'y', 0.0))
        , right(planeAt(block.shape, 'x', 25.0))
        , first(guideOf(block.top, front))
        , second(guideOf(block.top, right))
    {
    }

    // Positions on the first and on the second guide, in production order.
    std::pair<std::vector<double>, std::vector<double>> split(const std::vector<TopoDS_Edge>& edges) const
    {
        std::vector<TopoDS_Edge> onFirst, onSecond;
        for (const TopoDS_Edge& e : edges) {
            // The corner (25, 0) lies on both guides and is counted with the second. Sorting into
            // the two lists keeps the production order within each, so a wrong order still shows
            // in the positions.
            const gp_Pnt p = GetEdgeStartPoint(e);
            (near(p.Y(), 0.0) && !near(p.X(), 25.0) ? onFirst : onSecond).push_back(e);
        }
        return {positionsOn(onFirst, first), positionsOn(onSecond, second)};
    }

    // Declaration order matters here too: the side faces are looked up in the block, and the
    // guides are found from the block's top and those faces.
    Block block;
    TopoDS_Face front, right;
    TopoDS_Edge first, second;
};

TEST(RadialEdgeGenerator, PlainModeCarriesTheSpacingAcrossGuideEdges)
{
    const TwoGuides fixture;
    Options o;
    o.stepoverIsCount = false;
    o.stepover = 10.0;
    const std::vector<TopoDS_Edge> edges =
        make(fixture.block.top, {fixture.front, fixture.right}, o).getNonAdaptiveRadialEdges();
    ASSERT_EQ(edges.size(), 6u);
    const auto [onFirst, onSecond] = fixture.split(edges);
    // The last edge on the first guide is at 20, with 5 left over. The next step of 10 therefore
    // lands 5 along the second guide, and the chain of 50 holds six edges from 0 to 50. Starting
    // afresh on each guide would put an edge at the corner instead.
    EXPECT_EQ(onFirst, (std::vector<double>{0, 10, 20}));
    EXPECT_EQ(onSecond, (std::vector<double>{5, 15, 25}));
}

TEST(RadialEdgeGenerator, ZigzagAlternatesOverTheWholeRun)
{
    const TwoGuides fixture;
    Options o;
    o.stepoverIsCount = false;
    o.stepover = 10.0;
    o.zigzag = true;
    const std::vector<TopoDS_Edge> edges =
        make(fixture.block.top, {fixture.front, fixture.right}, o).getNonAdaptiveRadialEdges();
    ASSERT_EQ(edges.size(), 6u);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        SCOPED_TRACE(i);
        // Radial edges start on the guide (y = 0 or x = 25); every second one ends there.
        const gp_Pnt onGuide = i % 2 == 0 ? GetEdgeStartPoint(edges[i]) : GetEdgeEndPoint(edges[i]);
        EXPECT_TRUE(near(onGuide.Y(), 0.0) || near(onGuide.X(), 25.0));
    }
}

TEST(RadialEdgeGenerator, ReverseOrderAndReverseDirection)
{
    const Block block(30.0, 20.0);
    const TopoDS_Face side = planeAt(block.shape, 'y', 0.0);
    const TopoDS_Edge guide = guideOf(block.top, side);
    const std::vector<double> forward = positionsOn(make(block.top, {side}, {}).getNonAdaptiveRadialEdges(), guide);

    Options reversedOrder;
    // Reversing the order changes the sequence along the guide and leaves the direction of each
    // edge alone. reverseDirection does the opposite: the edges then end on the guide.
    reversedOrder.reverseOrder = true;
    const std::vector<TopoDS_Edge> backwards = make(block.top, {side}, reversedOrder).getNonAdaptiveRadialEdges();
    std::vector<double> expected(forward.rbegin(), forward.rend());
    EXPECT_EQ(positionsOn(backwards, guide), expected);
    for (const TopoDS_Edge& e : backwards)
        EXPECT_NEAR(GetEdgeEndPoint(e).Y(), 20.0, 1e-6) << "same side of the guide";

    Options towardsGuide;
    towardsGuide.reverseDirection = true;
    const std::vector<TopoDS_Edge> inwards = make(block.top, {side}, towardsGuide).getNonAdaptiveRadialEdges();
    ASSERT_EQ(inwards.size(), 4u);
    for (const TopoDS_Edge& e : inwards) {
        EXPECT_NEAR(GetEdgeStartPoint(e).Y(), 20.0, 1e-6);
        EXPECT_NEAR(GetEdgeEndPoint(e).Y(), 0.0, 1e-6);
    }
}

TEST(RadialEdgeGenerator, CutRangeTrimsEveryRadialEdge)
{
    struct Case
    {
        const char* name;
        double depth; // the block's y extent: the radial edges' length
        MachiningRange range;
        double from, to; // y range left, from < to; from < 0 for none left
    };
    // Lengths come off the ends: 10 - 2 - 3 leaves y from 2 to 7, and on a block 4 deep the total
    // of 5 exceeds the edge, so it is dropped. Fractions scale with the edge: 0.25 x 20 = 5 and
    // 0.5 x 20 = 10.
    MachiningRange absolute;
    absolute.startCut = 2.0;
    absolute.endCut = 3.0;
    MachiningRange percent;
    percent.usePercentage = true;
    percent.startCutPer = 0.25;
    percent.endCutPer = 0.5;
    const Case cases[] = {
        {"absolute", 10.0, absolute, 2.0, 7.0},
        {"absolute, edge too short", 4.0, absolute, -1.0, -1.0},
        {"percent", 20.0, percent, 5.0, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Block block(30.0, c.depth);
        Options o;
        o.range = c.range;
        const std::vector<TopoDS_Edge> edges =
            make(block.top, {planeAt(block.shape, 'y', 0.0)}, o).getNonAdaptiveRadialEdges();
        if (c.from < 0) {
            EXPECT_TRUE(edges.empty());
            continue;
        }
        ASSERT_EQ(edges.size(), 4u);
        for (const TopoDS_Edge& e : edges) {
            EXPECT_NEAR(GetEdgeStartPoint(e).Y(), c.from, 1e-6);
            EXPECT_NEAR(GetEdgeEndPoint(e).Y(), c.to, 1e-6);
        }
    }
}

TEST(RadialEdgeGenerator, StepRangeCutsTheGuideChain)
{
    const TwoGuides fixture;
    Options o;
    o.stepoverIsCount = false;
    o.stepover = 10.0;
    // Removes the whole first guide edge and 2 of the second.
    o.range.startStep = 27.0;
    o.range.endStep = 1.0;
    const std::vector<TopoDS_Edge> edges =
        make(fixture.block.top, {fixture.front, fixture.right}, o).getNonAdaptiveRadialEdges();
    const auto [onFirst, onSecond] = fixture.split(edges);
    EXPECT_TRUE(onFirst.empty());
    EXPECT_EQ(onSecond, (std::vector<double>{2, 12, 22}));

    // The middle half of a closed loop: open, so its last edge stays.
    Options loop;
    loop.innerBoundary = true;
    loop.range.usePercentage = true;
    loop.range.startStepPer = 0.25;
    loop.range.endStepPer = 0.75;
    const std::vector<TopoDS_Edge> middle = make(ringFace(), {}, loop).getNonAdaptiveRadialEdges();
    // The count of four still means quarter turns of the loop, so the remaining half has room for
    // three edges. Being open, it has no repeated end point, and the last edge must not be dropped
    // as on a full rim.
    ASSERT_EQ(middle.size(), 3u);
    const gp_Pnt a = GetEdgeStartPoint(middle.front());
    const gp_Pnt b = GetEdgeStartPoint(middle.back());
    // The hole's radius is 5, so two opposite rim points are one diameter, 10, apart.
    EXPECT_NEAR(a.Distance(b), 10.0, 1e-6) << "a quarter and three quarters round lie opposite";
}

TEST(RadialEdgeGenerator, AdaptiveModeOnARectangle)
{
    const Block block(30.0, 20.0);
    const TopoDS_Face side = planeAt(block.shape, 'y', 0.0);
    const TopoDS_Edge guide = guideOf(block.top, side);
    struct Case
    {
        double spacing;
        std::vector<double> positions;
    };
    // Parallel radial edges: only the ends when they are close enough, else
    // halving along the guide until neighbours are within twice the spacing.
    const Case cases[] = {{40.0, {0, 30}}, {4.0, {0, 7.5, 15, 22.5, 30}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacing);
        Options o;
        o.stepoverIsCount = false;
        o.stepover = c.spacing;
        const std::vector<TopoDS_Edge> edges = make(block.top, {side}, o).getAdaptiveRadialEdges();
        EXPECT_EQ(positionsOn(edges, guide), c.positions);
        for (const TopoDS_Edge& e : edges)
            EXPECT_NEAR(GetEdgeLength(e), 20.0, 1e-6);
    }
}

// A round hole's rim is one closed edge: the radial edges still go all the
// way round it, each running straight out from the rim towards the plate's
// side (some shortened where they leave their neighbours).
TEST(RadialEdgeGenerator, AdaptiveModeOnASingleClosedEdgeGoesRoundTheHole)
{
    Options o;
    o.innerBoundary = true;
    o.stepoverIsCount = false;
    o.stepover = 3.0;
    // The guide's two ends are one point here, so looking at the ends alone would find no gap and
    // never insert an edge. Eight is a lower bound, because the exact number depends on how the
    // halving proceeds.
    const std::vector<TopoDS_Edge> edges = make(ringFace(), {}, o).getAdaptiveRadialEdges();
    ASSERT_GE(edges.size(), 8u);
    std::vector<double> rim;
    for (const TopoDS_Edge& e : edges) {
        const gp_Pnt start = GetEdgeStartPoint(e), end = GetEdgeEndPoint(e);
        const double angle = std::atan2(start.Y(), start.X());
        EXPECT_NEAR(std::atan2(end.Y(), end.X()), angle, 1e-6) << "straight out from the centre";
        EXPECT_NEAR(std::max(std::abs(end.X()), std::abs(end.Y())), 20.0, 1e-6) << "up to the plate's side";
        // Edges that were shortened start away from the rim and are left out, since the spacing
        // below is checked on the rim circle.
        if (std::abs(std::hypot(start.X(), start.Y()) - 5.0) < 1e-6)
            rim.push_back(angle);
    }
    // Those from the rim lie round it, none twice, none more than twice the
    // stepover from the next.
    ASSERT_GE(rim.size(), 4u);
    // Sorted by angle because the list order starts wherever the rim's edge begins. The last angle
    // is compared with the first one plus a full turn, so the gap across the atan2 jump is checked
    // as well.
    std::sort(rim.begin(), rim.end());
    for (std::size_t i = 0; i < rim.size(); ++i) {
        const double next = i + 1 < rim.size() ? rim[i + 1] : rim.front() + 2 * M_PI;
        EXPECT_GT(next - rim[i], 1e-6) << i;
        // 2 r sin(angle / 2) is the chord between two rim points, with r = 5. It must stay below
        // twice the stepover, 2 x 3 = 6.
        EXPECT_LT(2 * 5.0 * std::sin((next - rim[i]) / 2), 2 * o.stepover) << i;
    }
}

TEST(RadialEdgeGenerator, AdaptiveModeShortensDivergingNeighbours)
{
    // A 20 x 20 top face with a quarter-circle notch of radius 5 at the origin:
    // radial edges from the notch fan out.
    const TopoDS_Shape cutter =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -1), gp::DZ()), 5.0, 7.0).Shape();
    // The cylinder's axis stands on the block's corner, so a quarter of it cuts into the material.
    // The notch wall is then the face whose bounds end at 5 in both x and y.
    const TopoDS_Shape block = BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(20.0, 20.0, 5.0).Shape(), cutter).Shape();
    const TopoDS_Face top = planeAt(block, 'z', 5.0);
    const TopoDS_Face notch =
        faceWhere(block, [](const Extent& e) { return near(e.xmax, 5.0) && near(e.ymax, 5.0); });
    Options o;
    o.stepoverIsCount = false;
    o.stepover = 5.0;
    const std::vector<TopoDS_Edge> edges = make(top, {notch}, o).getAdaptiveRadialEdges();
    // The ends of the notch, and candidates inserted where the fan opens wider than twice the spacing.
    ASSERT_GE(edges.size(), 3u);
    // The angles along the notch lie between 0 and pi / 2, so -1 is below the first of them.
    double previousAngle = -1.0;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        SCOPED_TRACE(i);
        const gp_Pnt a = GetEdgeStartPoint(edges[i]);
        const gp_Pnt b = GetEdgeEndPoint(edges[i]);
        // The cross product of the two end points is zero when both lie on one line through the
        // notch's centre at the origin.
        EXPECT_NEAR(a.X() * b.Y() - a.Y() * b.X(), 0.0, 1e-6) << "radial";
        EXPECT_TRUE(near(b.X(), 20.0) || near(b.Y(), 20.0)) << "runs to the far side";
        const double angle = std::atan2(a.Y(), a.X());
        EXPECT_GT(angle, previousAngle) << "in order along the guide";
        previousAngle = angle;
        const double r = std::hypot(a.X(), a.Y());
        // The outermost edges keep their full length from the notch. Those between them begin
        // further out, because near the notch the fan is still narrower than the spacing.
        if (i == 0 || i + 1 == edges.size())
            EXPECT_NEAR(r, 5.0, 1e-6);
        else
            EXPECT_GT(r, 5.0 + 1.0) << "starts only where the gap to its neighbour exceeds the spacing";
    }
}

TEST(RadialEdgeGenerator, NoGuideGivesNoEdges)
{
    const Block block(30.0, 20.0);
    Options inner;
    inner.innerBoundary = true;
    // Capturing surrounds the constructor because the guide is looked up there. Asking for the
    // hole boundary of a face without holes stays silent, while side faces that share no edge with
    // the face print one message; either way the generator remains usable and returns no edges.
    testing::internal::CaptureStdout();
    const RadialEdgeGenerator withoutHole = make(block.top, {}, inner);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(withoutHole.getNonAdaptiveRadialEdges().empty());
    EXPECT_TRUE(withoutHole.getAdaptiveRadialEdges().empty());

    // The bottom face does not meet the top one.
    testing::internal::CaptureStdout();
    const RadialEdgeGenerator apart = make(block.top, {planeAt(block.shape, 'z', 0.0)}, {});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No common edge obtained\n");
    EXPECT_TRUE(apart.getNonAdaptiveRadialEdges().empty());
}

} // namespace
} // namespace radial_edge_generator_test
