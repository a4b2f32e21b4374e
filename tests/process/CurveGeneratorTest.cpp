/*
 * Checks how chains of edges and polylines become lists of robot targets: sampling, orientation,
 * entry and exit moves, and approach and retract moves. Small helpers build the shapes, and a
 * parameter bundle passes them to a new generator for each run, so a test can change one setting
 * and run again without leftovers. Most expectations are exact positions and move types worked out
 * by hand on straight lines and circles. For free-form edges, where no such numbers exist,
 * distances along the curve are measured independently with OpenCASCADE and compared with the
 * targets.
 */
#include "process/CurveMfgTargetPoseGenerator.h"

#include "task/EdgeMfgShape.h"
#include "task/MfgShape.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Ellipse.hxx>
#include <TopoDS.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using namespace vtl::process;
using vtl::geometry::MfgVector;
using vtl::geometry::MfgVectors;
using vtl::task::EdgeMfgShape;
using vtl::task::MfgShape;
using vtl::task::PolylineMfgShape;
using Shapes = std::vector<std::shared_ptr<MfgShape>>;
using Paths = std::vector<std::vector<TargetPose>>;

// Puts one edge into a chain with a +Z vector at each end of its parameter range. The caller must
// pass parameters that fit the edge's curve; with withVectors false the vector list stays empty
// for the caller to fill.
MfgVectors chain(const TopoDS_Edge& edge, double first, double last, bool withVectors = true)
{
    MfgVectors c;
    c.setEdge(edge);
    if (withVectors)
        c.vectors = {MfgVector(first, Dir(0, 0, 1), 0, 0), MfgVector(last, Dir(0, 0, 1), 0, 0)};
    return c;
}

MfgVectors line(double x0, double y0, double x1, double y1)
{
    const gp_Pnt a(x0, y0, 0), b(x1, y1, 0);
    // An edge made from two points is parametrised by length from the first, so its range is 0 to
    // their distance.
    return chain(BRepBuilderAPI_MakeEdge(a, b).Edge(), 0, a.Distance(b));
}

std::shared_ptr<MfgShape> edges(std::vector<MfgVectors> chains)
{
    return std::make_shared<EdgeMfgShape>(std::move(chains), 0u);
}

std::shared_ptr<MfgShape> circle(double radius)
{
    const TopoDS_Edge e = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), radius)).Edge();
    // The parameter of a circle is its angle, so the range is a full turn that starts and ends at
    // (radius, 0).
    return edges({chain(e, 0, 2 * M_PI)});
}

std::shared_ptr<MfgShape> polyline(MfgShape::PathType type, std::vector<cadcam::ExtPoint> points)
{
    return std::make_shared<PolylineMfgShape>(type, std::move(points), 0u);
}

// Bundles the three parameter sets a generator takes. Approach moves are switched off at the
// start, so that unless a test turns them on the paths hold just the targets on the shapes and
// their entry and exit moves.
struct Params
{
    PathGenParams path;
    EntryAndExitParams entryExit;
    ApproachRetractParams approach;
    Params() { approach.enabled = false; }
    Paths run(const Shapes& shapes, bool zigzag = false) const
    {
        return CurveMfgTargetPoseGenerator(path, entryExit, approach).project(shapes, zigzag);
    }
};

// Compares position and move type. In the expectations below, type 2 goes with a via pose on an
// arc, and type 1 marks the first pose of an approach.
void expectAt(const TargetPose& t, double x, double y, double z, int moveType)
{
    EXPECT_NEAR(t.pose.pos.x, x, 1e-6);
    EXPECT_NEAR(t.pose.pos.y, y, 1e-6);
    EXPECT_NEAR(t.pose.pos.z, z, 1e-6);
    EXPECT_EQ(t.moveType, moveType);
}

// Rounds to six decimals so that whole lists can be compared with == in spite of small
// floating-point errors.
std::vector<double> xs(const std::vector<TargetPose>& poses)
{
    std::vector<double> out;
    for (const auto& p : poses)
        out.push_back(std::round(p.pose.pos.x * 1e6) / 1e6);
    return out;
}

TEST(CurveTargets, StraightEdgeWithApproachAndRetract)
{
    Params p;
    Paths paths = p.run({edges({line(0, 0, 100, 0)})});
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_EQ(paths[0].size(), 2u);
    expectAt(paths[0][0], 0, 0, 0, 0);
    expectAt(paths[0][1], 100, 0, 0, 0);
    // Travel along +X with the vector along +Z needs no turn, so the quaternion is the identity,
    // with q1 as its scalar part.
    const auto& o = paths[0][0].pose.orient;
    EXPECT_NEAR(o.q1, 1, 1e-12);
    EXPECT_NEAR(std::abs(o.q2) + std::abs(o.q3) + std::abs(o.q4), 0, 1e-12);

    p.approach.enabled = true;
    paths = p.run({edges({line(0, 0, 100, 0)})});
    ASSERT_EQ(paths[0].size(), 8u);
    // The approach comes down over the start through heights 100, 50 and 5 to the contact point,
    // and the retract mirrors it over the end: 3 + 2 + 3 = 8 targets. Only the very first has move
    // type 1.
    const double expected[8][4] = {{0, 0, 100, 1}, {0, 0, 50, 0}, {0, 0, 5, 0},     {0, 0, 0, 0},
                                   {100, 0, 0, 0}, {100, 0, 5, 0}, {100, 0, 50, 0}, {100, 0, 100, 0}};
    for (int i = 0; i < 8; ++i)
        expectAt(paths[0][i], expected[i][0], expected[i][1], expected[i][2], int(expected[i][3]));
}

TEST(CurveTargets, ConstantSpacingCarriesItsRemainderIntoTheNextEdge)
{
    Params p;
    p.path.approximationType = ApproximationType::Constant;
    p.path.targetSpacing = 10;
    p.path.maxDistance = 3; // ignored: no subdivision after constant spacing
    const Paths paths = p.run({edges({line(0, 0, 25, 0), line(25, 0, 37, 0)})});
    // The first edge takes targets at 0, 10 and 20 and has 5 left over, so the next target lies 5
    // into the second edge, at 30. The joint at 25 gets none, and the chain's end at 37 is added
    // though only 7 further on.
    EXPECT_EQ(xs(paths.at(0)), (std::vector<double>{0, 10, 20, 30, 37}));
}

// Free-form edges whose speed varies along the parameter.
TopoDS_Edge ellipseArc()
{
    return BRepBuilderAPI_MakeEdge(new Geom_Ellipse(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0.2, 1)), 80, 20), 0.3, 5.0)
        .Edge();
}

TopoDS_Edge wavySpline()
{
    TColgp_Array1OfPnt points(1, 12);
    for (int i = 1; i <= 12; ++i) {
        const double x = 3.0 * (i - 1) * (i - 1); // uneven spacing: uneven speed
        points.SetValue(i, gp_Pnt(x, 30.0 * std::sin(x / 60.0), 10.0 * std::cos(x / 90.0)));
    }
    return BRepBuilderAPI_MakeEdge(GeomAPI_PointsToBSpline(points).Curve()).Edge();
}

TopoDS_Edge bezier()
{
    TColgp_Array1OfPnt poles(1, 5);
    poles.SetValue(1, gp_Pnt(0, 0, 0));
    poles.SetValue(2, gp_Pnt(10, 50, 0));
    poles.SetValue(3, gp_Pnt(60, -20, 5));
    poles.SetValue(4, gp_Pnt(90, 30, 0));
    poles.SetValue(5, gp_Pnt(100, 0, 0));
    return BRepBuilderAPI_MakeEdge(new Geom_BezierCurve(poles)).Edge();
}

// Reads the parameter range from the edge itself, which suits curves whose range isn't known
// beforehand, and places a different vector at each end for tests that blend between them.
MfgVectors wholeEdge(const TopoDS_Edge& edge, const Dir& startVector, const Dir& endVector)
{
    const BRepAdaptor_Curve c(edge);
    MfgVectors m = chain(edge, c.FirstParameter(), c.LastParameter(), false);
    m.vectors = {MfgVector(c.FirstParameter(), startVector, 0, 0), MfgVector(c.LastParameter(), endVector, 0, 0)};
    return m;
}

// Where a point lies along a chain of edges, in travel direction, measured
// by OpenCASCADE to 1e-12.
struct ChainMeasure
{
    std::vector<TopoDS_Edge> edges;

    // Orders the two parameters first, because on a reversed edge the distance is measured from
    // the last parameter back to an earlier one and must still come out positive.
    static double length(const BRepAdaptor_Curve& c, double a, double b)
    {
        return GCPnts_AbscissaPoint::Length(c, std::min(a, b), std::max(a, b), 1e-12);
    }
    double total() const
    {
        double sum = 0;
        for (const auto& e : edges) {
            const BRepAdaptor_Curve c(e);
            sum += length(c, c.FirstParameter(), c.LastParameter());
        }
        return sum;
    }
    // Walks the edges in order, adding the full length of each one that doesn't hold the point,
    // and returns at the first that does. A point shared by two edges is found at the end of the
    // earlier one, which gives the same distance as the start of the later.
    double along(const Pos& p) const
    {
        double before = 0;
        for (const auto& e : edges) {
            const BRepAdaptor_Curve c(e);
            double f = 0, l = 0;
            const gp_Pnt point(p.x, p.y, p.z);
            // The curve comes back without regard to the edge's orientation, so f and l stay in
            // ascending order on a reversed edge too, and the travel direction has to be put in
            // separately below.
            const Handle(Geom_Curve) curve = BRep_Tool::Curve(e, f, l);
            // Projection finds inner points only: the ends are tried first.
            std::optional<double> u;
            if (curve->Value(f).Distance(point) < 1e-7)
                u = f;
            else if (curve->Value(l).Distance(point) < 1e-7)
                u = l;
            GeomAPI_ProjectPointOnCurve projection(point, curve, f, l);
            if (!u && projection.NbPoints() > 0 && projection.LowerDistance() < 1e-7)
                u = projection.LowerDistanceParameter();
            // On a reversed edge travel starts at l. For one of length 50, the point at f
            // therefore lies 50 along it and the point at l lies 0 along it.
            if (u)
                return before + length(c, e.Orientation() == TopAbs_REVERSED ? l : f, *u);
            before += length(c, c.FirstParameter(), c.LastParameter());
        }
        // Records the failure without stopping; the -1 can't match a distance along the chain, so
        // the caller's comparison fails as well.
        ADD_FAILURE() << "a target off the chain";
        return -1;
    }
};

TEST(CurveTargets, ConstantSpacingIsExactAlongFreeFormEdges)
{
    const TopoDS_Edge spline = wavySpline();
    // Shares the spline's curve and flips only the orientation, so sampling has to start from the
    // curve's last parameter.
    const TopoDS_Edge reversedSpline = TopoDS::Edge(spline.Reversed());
    const struct
    {
        const char* name;
        std::vector<TopoDS_Edge> edges;
        double spacing;
    } cases[] = {
        {"ellipse", {ellipseArc()}, 0.29},
        {"bezier", {bezier()}, 0.5},
        {"reversed spline", {reversedSpline}, 0.41},
        {"spline then ellipse", {spline, ellipseArc()}, 7.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MfgVectors> chains;
        for (const auto& e : c.edges)
            chains.push_back(wholeEdge(e, Dir(0, 0, 1), Dir(0, 0, 1)));
        Params p;
        p.path.approximationType = ApproximationType::Constant;
        p.path.targetSpacing = c.spacing;
        const auto path = p.run({edges(chains)}).at(0);
        const ChainMeasure measure{c.edges};
        ASSERT_GE(path.size(), 3u);
        // Every target but the closing one sits a whole number of spacings
        // along the chain; the closing one is the chain's end, less than one
        // spacing further on.
        for (std::size_t k = 0; k + 1 < path.size(); ++k)
            ASSERT_NEAR(measure.along(path[k].pose.pos), k * c.spacing, 1e-9) << k;
        const double total = measure.total();
        EXPECT_NEAR(measure.along(path.back().pose.pos), total, 1e-9);
        // The last target before the closing one has index size - 2. With targets at 0, 10, 20, 30
        // and 37 that is 3, so the gap is 37 - 3 * 10 = 7. It must be above zero, or the end would
        // be there twice.
        const double lastGap = total - (path.size() - 2) * c.spacing;
        EXPECT_GT(lastGap, 1e-6);
        EXPECT_LE(lastGap, c.spacing + 1e-9);
    }
}

TEST(CurveTargets, ConstantVectorsBlendByArcLength)
{
    // The vector turns 60° about Y from start to end: at each target it has
    // turned by the share of the edge's length behind it.
    const TopoDS_Edge edge = ellipseArc();
    const Dir start(0, 0, 1), end(std::sin(M_PI / 3), 0, std::cos(M_PI / 3));
    Params p;
    p.path.approximationType = ApproximationType::Constant;
    p.path.targetSpacing = 1.7;
    const auto path = p.run({edges({wholeEdge(edge, start, end)})}).at(0);
    const ChainMeasure measure{{edge}};
    const double total = measure.total();
    ASSERT_GT(path.size(), 100u);
    for (std::size_t k = 0; k < path.size(); ++k) {
        // The pose's Z axis is the blended vector. Its angle from +Z about Y is atan2(x, z), which
        // runs from 0 at the start to 60° at the end; at half the arc length it must be 30°, even
        // though the ellipse's parameter isn't at its middle there.
        const Vec3 normal = path[k].pose.rotation() * Vec3(0, 0, 1);
        const double turned = std::atan2(normal.x, normal.z);
        EXPECT_NEAR(turned, M_PI / 3 * measure.along(path[k].pose.pos) / total, 1e-9) << k;
    }
}

TEST(CurveTargets, SharedEndPointIsNotRepeated)
{
    Params p;
    const Paths paths = p.run({edges({line(0, 0, 10, 0), line(10, 0, 30, 0)})});
    // Both edges hold the point at x = 10, yet the path has it once. A repeated target would be a
    // move of zero length.
    EXPECT_EQ(xs(paths.at(0)), (std::vector<double>{0, 10, 30}));
}

TEST(CurveTargets, CircularFullCircleAndMaxRadius)
{
    Params p;
    p.path.approximationType = ApproximationType::Circular;
    p.path.minDistance = 0.01;
    p.path.tolerance = 0.01;
    // A maximum distance that isn't above the minimum sets no limit, so the number of targets
    // depends on the arc fitting alone.
    p.path.maxDistance = 0;
    p.path.maxAngle = 0;
    Paths paths = p.run({circle(10)});
    const auto& full = paths.at(0);
    ASSERT_GE(full.size(), 3u);
    expectAt(full.front(), 10, 0, 0, 0);
    int arcs = 0;
    for (const auto& t : full) {
        arcs += t.moveType == 2;
        EXPECT_NEAR(std::hypot(t.pose.pos.x, t.pose.pos.y), 10, 1e-6);
        if (t.moveType == 2)
            EXPECT_NEAR(std::hypot(t.viaPose.pos.x, t.viaPose.pos.y), 10, 1e-6);
    }
    // One arc can't make a full circle, because its start and end would coincide and leave the
    // centre undetermined.
    EXPECT_GE(arcs, 2);
    expectAt(full.back(), 10, 0, 0, 2);

    // A radius equal to the limit already counts as too large: the circle of radius 10 is now
    // sampled with linear moves only.
    p.path.maxRadius = 10;
    paths = p.run({circle(10)});
    for (const auto& t : paths.at(0))
        EXPECT_EQ(t.moveType, 0);
}

TEST(CurveTargets, ClosedLoopOverlapRunsHalfPastTheStartBothWays)
{
    Params p;
    p.entryExit.enabled = true;
    p.entryExit.closedLoopOverlap = 10;
    p.path.maxAngle = 0; // no subdivision at the corners
    const auto square = [] {
        return edges({line(0, 0, 25, 0), line(25, 0, 25, 25), line(25, 25, 0, 25), line(0, 25, 0, 0)});
    };
    Paths paths = p.run({square()});
    const auto& loop = paths.at(0);
    // The overlap of 10 is split in two. The path begins 5 before the corner at (0, 0), on the
    // last side at (0, 5), and ends 5 past it on the first side at (5, 0). These two ends and the
    // five corner targets make seven.
    ASSERT_EQ(loop.size(), 7u);
    expectAt(loop.front(), 0, 5, 0, 0);
    expectAt(loop[1], 0, 0, 0, 0);
    expectAt(loop[5], 0, 0, 0, 0);
    expectAt(loop.back(), 5, 0, 0, 0);

    // An open path ignores the overlap.
    paths = p.run({edges({line(0, 0, 25, 0), line(25, 0, 25, 25)})});
    EXPECT_EQ(paths.at(0).size(), 3u);
}

TEST(CurveTargets, SubdivisionLimits)
{
    Params p;
    p.path.minDistance = 1;
    p.path.maxAngle = 0;
    p.path.maxDistance = 30;
    // A length of 100 with at most 30 per step needs four steps, and these are made equal, 25
    // each, instead of three of 30 and a rest of 10.
    EXPECT_EQ(xs(p.run({edges({line(0, 0, 100, 0)})}).at(0)), (std::vector<double>{0, 25, 50, 75, 100}));
    // Not above the minimum distance: no distance limit; the angle limit is 90 degrees.
    p.path.maxDistance = 1;
    EXPECT_EQ(xs(p.run({edges({line(0, 0, 100, 0)})}).at(0)), (std::vector<double>{0, 100}));
    // The direction turns by 135° at (10, 0), more than the limit of 90°, so the second edge is
    // split at its middle, (5, 5). The square's corners in the overlap test turn by exactly 90°
    // and are not split.
    const Paths turn = p.run({edges({line(0, 0, 10, 0), line(10, 0, 0, 10)})});
    ASSERT_EQ(turn.at(0).size(), 4u);
    expectAt(turn[0][2], 5, 5, 0, 0);
}

TEST(CurveTargets, PolylineActionsAndSinglePoints)
{
    Params p;
    const cadcam::ExtPoint a{0, 0, 0, 0, 0, 1}, b{10, 0, 0, 0, 0, 1}, c{10, 10, 0, 0, 0, 1};
    Paths paths = p.run({polyline(MfgShape::Link, {a, b}), polyline(MfgShape::Welding, {b, c})});
    ASSERT_EQ(paths.size(), 2u);
    // The link path begins with action 2 and has none at its end, while the welding path begins
    // with 1 and ends with 2.
    EXPECT_EQ(paths[0].front().actionBefore, 2);
    EXPECT_EQ(paths[1].front().actionBefore, 1);
    EXPECT_EQ(paths[1].back().actionAfter, 2);
    EXPECT_EQ(paths[0].back().actionAfter, 0);

    // A single point takes its travel from the next polyline; alone it keeps (1, 0, 0).
    p.path.movementAxis = Axis::X;
    paths = p.run({polyline(MfgShape::Plain, {a}), polyline(MfgShape::Plain, {c})});
    // With X as the movement axis, the rotated X axis shows the travel that was used: from (0, 0)
    // to (10, 10), hence equal parts of √0.5.
    const Vec3 towards = paths.at(0).at(0).pose.rotation() * Vec3(1, 0, 0);
    EXPECT_NEAR(towards.x, std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(towards.y, std::sqrt(0.5), 1e-9);
    paths = p.run({polyline(MfgShape::Plain, {c})});
    EXPECT_TRUE(paths.at(0).at(0).pose.rotation().isIdentity());
}

TEST(CurveTargets, SamplingErrors)
{
    Params p;
    // The message is checked as well as the type, so these cases catch the exception themselves;
    // FAIL() covers the case where nothing is thrown.
    try {
        p.run({polyline(MfgShape::Plain, {})});
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "mfg has no points");
    }
    try {
        // Two equal points give no direction of travel, and normalising their zero difference has
        // to raise an error instead of putting NaN into the poses.
        p.run({polyline(MfgShape::Plain, {{1, 1, 1, 0, 0, 1}, {1, 1, 1, 0, 0, 1}})});
        FAIL();
    } catch (const std::overflow_error& e) {
        EXPECT_STREQ(e.what(), "0-length vector cannot be normalized.");
    }
    MfgVectors bare = line(0, 0, 10, 0);
    bare.vectors.clear();
    try {
        p.run({edges({bare})});
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot find a vector on an empty edge");
    }
    EXPECT_TRUE(p.run({}).empty());
}

TEST(CurveTargets, SamplingValuesThatNeverFinishAreRefused)
{
    Params p;
    p.path.approximationType = ApproximationType::Constant;
    // A step of zero never advances and a negative one moves away from the end. NaN needs its own
    // care, since a test such as spacing <= 0 is false for it.
    for (const double spacing : {0.0, -1.0, std::nan("")}) {
        p.path.targetSpacing = spacing;
        EXPECT_THROW(p.run({edges({line(0, 0, 10, 0)})}), std::invalid_argument);
    }
    p.path.approximationType = ApproximationType::Circular;
    p.path.minDistance = 0;
    p.path.tolerance = 0;
    EXPECT_THROW(p.run({circle(5)}), std::invalid_argument);
}

// Gives the direction of the pose's X axis within the XY plane, from -180 to 180 degrees. It is
// meaningful only while that axis lies in the plane, as it does for vectors along Z.
double movementAngleDeg(const TargetPose& t)
{
    const Vec3 x = t.pose.rotation() * Vec3(1, 0, 0);
    return std::atan2(x.y, x.x) * 180 / M_PI;
}

TEST(CurveTargets, CircularFitsBiArcsOnFreeFormEdges)
{
    TColgp_Array1OfPnt points(1, 9);
    for (int i = 1; i <= 9; ++i)
        points.SetValue(i, gp_Pnt((i - 1) * 10.0, 8.0 * std::sin((i - 1) * 0.6), 0));
    const Handle(Geom_BSplineCurve) curve = GeomAPI_PointsToBSpline(points).Curve();
    Params p;
    p.path.approximationType = ApproximationType::Circular;
    p.path.minDistance = 0.1;
    p.path.tolerance = 0.01;
    p.path.maxAngle = 0;
    const Paths paths =
        p.run({edges({chain(BRepBuilderAPI_MakeEdge(curve).Edge(), curve->FirstParameter(), curve->LastParameter())})});
    int arcs = 0;
    for (const auto& t : paths.at(0)) {
        arcs += t.moveType == 2;
        GeomAPI_ProjectPointOnCurve onCurve(gp_Pnt(t.pose.pos.x, t.pose.pos.y, t.pose.pos.z), curve);
        // LowerDistance() throws when the projection found no point, so this has to be an ASSERT
        // that ends the test first.
        ASSERT_GT(onCurve.NbPoints(), 0);
        EXPECT_LT(onCurve.LowerDistance(), 0.02);
    }
    EXPECT_GT(arcs, 0);
    expectAt(paths[0].front(), 0, 0, 0, 0);
    EXPECT_NEAR(paths[0].back().pose.pos.x, 80, 1e-6);
}

TEST(CurveTargets, ReversedFreeFormEdgeRunsTheSameBiArcsBackwards)
{
    TColgp_Array1OfPnt points(1, 9);
    for (int i = 1; i <= 9; ++i)
        points.SetValue(i, gp_Pnt((i - 1) * 10.0, 8.0 * std::sin((i - 1) * 0.6), 0));
    const Handle(Geom_BSplineCurve) curve = GeomAPI_PointsToBSpline(points).Curve();
    const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(curve).Edge();
    Params p;
    p.path.approximationType = ApproximationType::Circular;
    p.path.minDistance = 0.1;
    p.path.tolerance = 0.01;
    p.path.maxAngle = 0;
    // Both runs pass the same ascending parameter range; the direction is carried by the edge's
    // orientation alone.
    auto run = [&](const TopoDS_Edge& e) {
        return p.run({edges({chain(e, curve->FirstParameter(), curve->LastParameter())})}).at(0);
    };
    const auto forward = run(edge);
    const auto backward = run(TopoDS::Edge(edge.Reversed()));
    ASSERT_EQ(backward.size(), forward.size());
    // The end points mirror; every move's via point lies between its ends
    // along x; the tool travels towards -x.
    for (std::size_t k = 0; k < forward.size(); ++k) {
        // Target k of the backward run is matched with target n - 1 - k of the forward run, so the
        // first backward target meets the last forward one.
        const Pos& a = forward[forward.size() - 1 - k].pose.pos;
        const Pos& b = backward[k].pose.pos;
        EXPECT_NEAR(a.distance(b), 0, 1e-6) << k;
        if (k == 0)
            continue;
        // The spline's x grows all the way from 0 to 80, so running it backwards must lower x at
        // each target. A via point outside the span of its move would send the arc round the wrong
        // side.
        EXPECT_LT(b.x, backward[k - 1].pose.pos.x) << k;
        if (backward[k].moveType == 2) {
            EXPECT_LT(backward[k].viaPose.pos.x, backward[k - 1].pose.pos.x) << k;
            EXPECT_GT(backward[k].viaPose.pos.x, b.x) << k;
        }
        EXPECT_LT((backward[k].pose.rotation() * Vec3(1, 0, 0)).x, 0) << k;
    }
    EXPECT_NEAR(backward.front().pose.pos.x, 80, 1e-6);
    EXPECT_NEAR(backward.back().pose.pos.distance(Pos(0, 0, 0)), 0, 1e-6);
}

TEST(CurveTargets, SphericalReferenceTurnsOverTheWholeOperation)
{
    Params p;
    p.path.sphericalInterpolation = true;
    p.path.zRotation = true;
    p.path.sphEndSpinAngle = 90;
    const Paths paths = p.run({polyline(MfgShape::Plain, {{0, 0, 0, 0, 0, 1}, {10, 0, 0, 0, 0, 1}, {20, 0, 0, 0, 0, 1}}),
                               polyline(MfgShape::Plain, {{0, 5, 0, 0, 0, 1}, {10, 5, 0, 0, 0, 1}})});
    // The 90° are shared over the five targets of both paths, in steps of 90 / 4 = 22.5. The
    // second path carries on at 67.5 instead of starting again at 0, and the steps go by target
    // count, not by distance.
    const double expected[] = {0, 22.5, 45, 67.5, 90};
    int k = 0;
    for (const auto& path : paths)
        for (const auto& t : path)
            EXPECT_NEAR(movementAngleDeg(t), expected[k++], 1e-9);
    EXPECT_EQ(k, 5);
}

TEST(CurveTargets, AlternatingFlipsAndZigzagSwapsTheBlend)
{
    Params p;
    p.path.linearInterpolation = true;
    p.path.endSpinAngle = 90;
    const Shapes two{edges({line(0, 0, 100, 0)}), edges({line(0, 5, 100, 5)})};
    Paths paths = p.run(two, true);
    EXPECT_NEAR(movementAngleDeg(paths[0].front()), 0, 1e-9);
    EXPECT_NEAR(movementAngleDeg(paths[0].back()), 90, 1e-9);
    EXPECT_NEAR(movementAngleDeg(paths[1].front()), 90, 1e-9); // blend runs from the end angles
    EXPECT_NEAR(movementAngleDeg(paths[1].back()), 0, 1e-9);
    p.path.alternating = true;
    // Zigzag is now off, so the second path blends from 0 again and the half turn at its start
    // comes from alternating alone. The angle may come out as 180 or -180, hence the absolute
    // value below.
    paths = p.run(two, false);
    EXPECT_NEAR(std::abs(movementAngleDeg(paths[1].front())), 180, 1e-9); // against the travel
    EXPECT_NEAR(movementAngleDeg(paths[0].front()), 0, 1e-9);
}

// Long paths are oriented while they are sampled unless a step needs the
// whole path first; both ways must give the same targets. A blend between
// equal angles forces the whole-path way without changing any pose.
// Equal start and end angles blend to the fixed angles, over long paths.
TEST(CurveTargets, EqualEndAnglesBlendToTheFixedAngles)
{
    for (const auto type : {ApproximationType::Linear, ApproximationType::Constant}) {
        Params p;
        p.path.approximationType = type;
        p.path.targetSpacing = 0.5;
        // These small values force dense sampling, which gives the more than 100 targets per path
        // that are required below.
        p.path.tolerance = p.path.minDistance = 0.01;
        p.path.alternating = true;
        p.path.workAngle = p.path.endWorkAngle = 10;
        p.path.spinAngle = p.path.endSpinAngle = -20;
        // The middle shape also changes its vector along the way, so the comparison covers a
        // changing tool direction as well as the constant one of the circles.
        const Shapes shapes{circle(40), edges({wholeEdge(wavySpline(), Dir(0, 0, 1), Dir(0.3, 0, 1))}), circle(20)};
        const Paths fixed = p.run(shapes, true);
        p.path.linearInterpolation = true;
        const Paths blended = p.run(shapes, true);
        ASSERT_EQ(fixed.size(), blended.size());
        for (std::size_t i = 0; i < blended.size(); ++i) {
            ASSERT_EQ(fixed[i].size(), blended[i].size());
            EXPECT_GT(blended[i].size(), 100u);
            for (std::size_t k = 0; k < blended[i].size(); ++k) {
                EXPECT_TRUE(fixed[i][k].pose.isApprox(blended[i][k].pose)) << i << " " << k;
                EXPECT_EQ(fixed[i][k].moveType, blended[i][k].moveType);
            }
        }
    }
}

TEST(EntryExit, TangentLinesExtendThePathBothWays)
{
    Params p;
    p.entryExit.entryEnabled = p.entryExit.exitEnabled = true;
    p.entryExit.entryLineLength = p.entryExit.exitLineLength = 10;
    p.path.alternating = true; // second path: movement axis against the travel
    const Paths paths = p.run({edges({line(0, 0, 100, 0)}), edges({line(0, 10, 100, 10)})});
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(paths[i].size(), 4u);
        expectAt(paths[i].front(), -10, 10 * i, 0, 0);
        expectAt(paths[i].back(), 110, 10 * i, 0, 0);
    }
    // The second path's movement axis points against the travel, yet its entry still starts at x =
    // -10: the lines follow the direction of travel, not the axis of the pose.
    EXPECT_NEAR((paths[1][1].pose.rotation() * Vec3(1, 0, 0)).x, -1, 1e-9);
}

TEST(EntryExit, ArcRightAndLineAndArc)
{
    Params p;
    p.entryExit.entryEnabled = true;
    p.entryExit.entryMethod = EntryExitMethod::Arc;
    p.entryExit.entryArcRadius = 5;
    p.entryExit.entryArcAngle = 90;
    Paths paths = p.run({edges({line(0, 0, 100, 0)})});
    ASSERT_EQ(paths[0].size(), 3u);
    // The quarter arc lies to the right of the travel, round (0, -5), and meets the path at (0, 0)
    // along +X. Its via point is halfway, at 45°: (-s, -5 + s) with s = 5 * √0.5.
    expectAt(paths[0][0], -5, -5, 0, 0);
    expectAt(paths[0][1], 0, 0, 0, 2);
    const double s = 5 * std::sqrt(0.5);
    EXPECT_NEAR(paths[0][1].viaPose.pos.x, -s, 1e-9);
    EXPECT_NEAR(paths[0][1].viaPose.pos.y, -5 + s, 1e-9);

    p.entryExit.entryMethod = p.entryExit.exitMethod = EntryExitMethod::LineAndArc;
    p.entryExit.exitEnabled = true;
    p.entryExit.exitArcRadius = 5;
    p.entryExit.entryLineLength = p.entryExit.exitLineLength = 10;
    p.entryExit.entryHeightOffset = p.entryExit.exitHeightOffset = 7;
    paths = p.run({edges({line(0, 0, 100, 0)})});
    // Entry is arc, then line, and exit is line, then arc, so each adds two targets to the edge's
    // own two. The entry arc ends at (-10, 0), from where the line of 10 leads to the start.
    ASSERT_EQ(paths[0].size(), 6u);
    expectAt(paths[0][0], -15, -5, 0, 0);
    expectAt(paths[0][1], -10, 0, 0, 2);
    expectAt(paths[0][4], 110, 0, 0, 0);
    expectAt(paths[0][5], 115, -5, 0, 2);
    // With this method the height offsets of 7 leave the targets in the plane.
    for (const auto& t : paths[0])
        EXPECT_NEAR(t.pose.pos.z, 0, 1e-9);
}

TEST(ApproachRetract, BeginEndOnlyAndAxes)
{
    Params p;
    p.approach.enabled = true;
    p.approach.clearanceEnabled = p.approach.approachEnabled = false;
    const Shapes three{edges({line(0, 0, 10, 0)}), edges({line(0, 5, 10, 5)}), edges({line(0, 9, 10, 9)})};
    Paths paths = p.run(three);
    // With the two outer levels off, one pose at height 5 remains. The three paths count as one
    // operation: the first gets the approach, the last the retract, and the middle one neither.
    EXPECT_EQ(paths[0].size(), 3u);
    EXPECT_EQ(paths[1].size(), 2u);
    EXPECT_EQ(paths[2].size(), 3u);
    expectAt(paths[0][0], 0, 0, 5, 1); // the initial move type
    expectAt(paths[2][2], 10, 9, 5, 0);
    // Each path is now an operation of its own, with both approach and retract: 1 + 2 + 1 = 4
    // targets.
    p.path.createMultipleOperations = true;
    paths = p.run(three);
    for (const auto& path : paths)
        EXPECT_EQ(path.size(), 4u);
    // All three values offset along +Z, while the value 3 below offsets along -Y.
    for (const unsigned axis : {4u, 6u, 42u}) {
        p.approach.axis = axis;
        expectAt(p.run({edges({line(0, 0, 10, 0)})})[0][0], 0, 0, 5, 1);
    }
    p.approach.axis = 3;
    expectAt(p.run({edges({line(0, 0, 10, 0)})})[0][0], 0, -5, 0, 1);
}

} // namespace
