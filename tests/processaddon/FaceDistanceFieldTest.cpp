// The face distance field against the analytic distance from the boundary,
// its seeding and limits, and the level curves traced from it.
#include "plugins/process/model/ContourCurveBuilder.h"
#include "plugins/process/model/FaceDistanceField.h"
#include "processaddon/DistanceFieldFaces.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Tool.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace distancefield {

using plugin::process::ContourCurveBuilder;
using plugin::process::EikonalBase;
using plugin::process::FastMarching;
using plugin::process::FastSweeping;
using plugin::process::Grid;
using plugin::process::GridPoint;

using namespace korvelle::test::distancefield;

TopoDS_Face rectangle(double width, double height) { return Rectangle(width, height); }

// 100 x 50 with a hole of radius 10 about (50, 25).
TopoDS_Face holedPlate()
{
    BRepBuilderAPI_MakeFace plate(rectangle(100, 50));
    const TopoDS_Edge circle = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(50, 25, 0), gp::DZ()), 10));
    plate.Add(TopoDS::Wire(BRepBuilderAPI_MakeWire(circle).Wire().Reversed()));
    return plate.Face();
}

struct FieldCase
{
    std::string name;
    std::function<TopoDS_Face()> make;
    double tolerance;
    // The distance from the boundary at a parameter point inside the face.
    std::function<double(double, double)> distance;
    // The largest spatial length of one grid step, per h.
    double stretch;
};

const FieldCase Cases[] = {
    {"rectangle", [] { return rectangle(100, 50); }, 10, RectangleDistance, 1},
    {"B-spline rectangle", FlatBSpline, 10, RectangleDistance, 1},
    {"disc", [] { return Disc(25); }, 5, [](double u, double v) { return 25 - std::hypot(u, v); }, 1},
    {"cylinder",
     CylinderPatch,
     15,
     CylinderDistance,
     Radius},
};

template <typename Solver>
void expectAnalytic(const FieldCase& c)
{
    SCOPED_TRACE(c.name);
    const TopoDS_Face face = c.make();
    Solver solver(c.tolerance, face);
    solver.solve();
    const double h = solver.getH();
    const Grid<double>& grid = solver.getGrid();
    int inside = 0;
    double worst = 0;
    for (std::int32_t j = grid.jmin; j <= grid.jmax; ++j)
        for (std::int32_t i = grid.imin; i <= grid.imax; ++i) {
            const double d = c.distance(i * h, j * h);
            // Nodes further than a cell inside; the seeds are measured below.
            if (d <= 2 * h * c.stretch)
                continue;
            ++inside;
            ASSERT_LT(grid.at(i, j), EikonalBase::Unreached) << i << " " << j;
            worst = std::max(worst, std::abs(grid.at(i, j) - d));
        }
    EXPECT_GT(inside, 100);
    EXPECT_LE(worst, 2 * h * c.stretch);
}

TEST(FaceDistanceField, FastMarchingMatchesTheDistanceFromTheBoundary)
{
    for (const FieldCase& c : Cases)
        expectAnalytic<FastMarching>(c);
}

TEST(FaceDistanceField, FastSweepingMatchesTheDistanceFromTheBoundary)
{
    for (const FieldCase& c : Cases)
        expectAnalytic<FastSweeping>(c);
}

// The 100 x 50 rectangle as a bilinear B-spline of 4 x 2 patches, knots every
// 25: with a step of 1 whole grid lines lie on the knots.
TopoDS_Face patchedRectangle()
{
    TColgp_Array2OfPnt poles(1, 5, 1, 3);
    for (int k = 1; k <= 5; ++k)
        for (int l = 1; l <= 3; ++l)
            poles(k, l) = gp_Pnt(25.0 * (k - 1), 25.0 * (l - 1), 0);
    TColStd_Array1OfReal uKnots(1, 5), vKnots(1, 3);
    TColStd_Array1OfInteger uMults(1, 5), vMults(1, 3);
    for (int k = 1; k <= 5; ++k) {
        uKnots(k) = 25.0 * (k - 1);
        uMults(k) = k == 1 || k == 5 ? 2 : 1;
    }
    for (int k = 1; k <= 3; ++k) {
        vKnots(k) = 25.0 * (k - 1);
        vMults(k) = k == 2 ? 1 : 2;
    }
    return BRepBuilderAPI_MakeFace(new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, 1, 1), 0, 100, 0, 50,
                                   1e-7);
}

// The metric of a B-spline face is the surface evaluator's to the last bit at
// every node, margin, bounds and knot lines included, on a bilinear patch and
// on curved patchworks of equal and of unequal degrees.
TEST(FaceDistanceField, TheMetricOfABSplineFaceIsTheEvaluatorsToTheLastBit)
{
    using namespace korvelle::test::distancefield;
    const struct
    {
        const char* name;
        TopoDS_Face face;
        double tolerance;
    } faces[] = {{"bilinear", FlatBSpline(), 10},
                 {"bilinear patches, grid lines on the knots", patchedRectangle(), 10},
                 {"curved bicubic", CurvedSpline(3, 3), 2.5},
                 {"curved, cubic along u and quadratic along v", CurvedSpline(3, 2), 2.5}};
    for (const auto& f : faces) {
        SCOPED_TRACE(f.name);
        FastSweeping field(f.tolerance, f.face);
        field.initAcceptedSet();
        const double h = field.getH();
        const auto& grid = field.getGrid();
        ASSERT_GT(grid.cells.size(), 1000u);
        if (f.tolerance == 10)
            ASSERT_EQ(h, 1);
        GeomAdaptor_Surface evaluator(BRep_Tool::Surface(f.face));
        std::size_t differing = 0;
        for (std::int32_t j = grid.jmin; j <= grid.jmax; ++j)
            for (std::int32_t i = grid.imin; i <= grid.imax; ++i) {
                gp_Pnt p;
                gp_Vec su, sv;
                evaluator.D1(i * h, j * h, p, su, sv);
                const auto m = field.axisMetric({i, j});
                ASSERT_TRUE(m.valid && !m.singular) << i << " " << j;
                if (m.E != su.Dot(su) || m.F != su.Dot(sv) || m.G != sv.Dot(sv))
                    ++differing;
            }
        EXPECT_EQ(differing, 0u);
    }
}

TEST(FaceDistanceField, SeedsTakeTheNearestEdgeZeroOnItAndANegativeValueOutside)
{
    // Bounds off the grid, so that a corner node lies nearer one edge.
    const TopoDS_Face face = rectangle(100.3, 50.7);
    FastMarching field(10, face);
    ASSERT_DOUBLE_EQ(field.getH(), 1);
    field.initAcceptedSet();
    EXPECT_NEAR(field.value(100, 50), 0.3, 1e-9) << "0.3 from one edge, 0.7 from the other";
    EXPECT_DOUBLE_EQ(field.value(0, 10), 0) << "on the boundary";
    EXPECT_NEAR(field.value(101, 20), -0.7, 1e-9);
    field.initTrialSet();
    field.propagate();
    // Beyond the seeds nothing is reached: the margin carries no distance.
    EXPECT_EQ(field.value(102, 20), EikonalBase::Unreached);
    EXPECT_EQ(field.value(field.getGrid().imin, field.getGrid().jmin), EikonalBase::Unreached);
    EXPECT_GT(field.skippedEntries(), 0u) << "outdated heap entries are dropped when they come up";
    EXPECT_EQ(field.trialCount(), 0u);
    EXPECT_NEAR(field.value(50, 25), 25, 2);
}

TEST(FaceDistanceField, AShortEdgeIsSeededFromItsTwoEnds)
{
    const TopoDS_Face face = rectangle(100, 0.5);
    FastSweeping field(10, face);
    ASSERT_DOUBLE_EQ(field.getH(), 1);
    int shortEdges = 0;
    for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
        const auto samples = field.edgeSamples(TopoDS::Edge(it.Current()));
        if (samples.front().Distance(samples.back()) < 0.9) {
            ++shortEdges;
            EXPECT_EQ(samples.size(), 2u);
        }
    }
    EXPECT_EQ(shortEdges, 2);
}

TEST(FaceDistanceField, TolerancesAndGridsThatCannotBeUsedAreRefused)
{
    const TopoDS_Face face = rectangle(100, 50);
    for (const double tolerance : {0.0, -1.0, std::nan(""), HUGE_VAL})
        EXPECT_THROW(FastMarching(tolerance, face), std::invalid_argument) << tolerance;
    // 10^13 nodes.
    FastMarching fine(1e-4, face);
    try {
        fine.initAcceptedSet();
        FAIL() << "no refusal";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("nodes"), std::string::npos) << e.what();
    }
}

TEST(FaceDistanceField, AHoleStaysUnreachedAndGetsNoContour)
{
    const TopoDS_Face face = holedPlate();
    for (int solver = 0; solver < 2; ++solver) {
        SCOPED_TRACE(solver == 0 ? "marching" : "sweeping");
        std::unique_ptr<EikonalBase> field;
        if (solver == 0) {
            auto marching = std::make_unique<FastMarching>(10, face);
            marching->solve();
            field = std::move(marching);
        } else {
            auto sweeping = std::make_unique<FastSweeping>(10, face);
            sweeping->solve();
            field = std::move(sweeping);
        }
        const double h = field->getH();
        EXPECT_EQ(field->value(50, 25), EikonalBase::Unreached) << "the hole's centre";
        // Inside the plate: the nearer of the outline and the hole.
        EXPECT_NEAR(field->value(20, 25), 20, 2 * h);
        EXPECT_NEAR(field->value(50, 40), 5, 2 * h);

        ContourCurveBuilder contours(3, h, field->getGrid(), face, 0);
        ASSERT_NO_THROW(contours.build());
        ASSERT_FALSE(contours.getCurves().empty());
        for (const auto& curve : contours.getCurves())
            for (const gp_Pnt2d& p : curve)
                EXPECT_GT(std::hypot(p.X() - 50, p.Y() - 25), 10) << p.X() << " " << p.Y();
    }
}

// The verdicts of the row scan over the outline's polygon alone, before the
// seeds replace some of them by the exact classifier's.
class OutlineScan : public FastSweeping
{
public:
    OutlineScan(double tolerance, const TopoDS_Face& face) : FastSweeping(tolerance, face)
    {
        initAcceptedSet();
        classifyNodes();
    }
    // "in", "out", or "near" for a node left to the exact classifier.
    std::string verdict(std::int32_t i, std::int32_t j) const
    {
        const unsigned char state = states.at(i, j);
        return state == Inside ? "in" : state == Outside ? "out" : "near";
    }
};

TopoDS_Face polygon(std::initializer_list<gp_Pnt> corners)
{
    BRepBuilderAPI_MakePolygon outline;
    for (const gp_Pnt& p : corners)
        outline.Add(p);
    outline.Close();
    return BRepBuilderAPI_MakeFace(gp_Pln(), outline.Wire());
}

// Rows through the outline's vertices: where a vertex ends one edge and
// starts the next (a circle's seam too), the count must neither drop nor
// double the crossing, and at a vertex or a flat stretch where the outline
// turns back the row must not change sides.
TEST(FaceDistanceField, RowsThroughTheOutlinesVerticesClassifyNodesOnTheRightSide)
{
    struct Node
    {
        std::int32_t i, j;
        const char* verdict;
    };
    struct Outline
    {
        const char* name;
        std::function<TopoDS_Face()> make;
        // h = 0.05 for the disc, 1 for the others.
        double tolerance;
        std::vector<Node> nodes;
    };
    const Outline outlines[] = {
        // The circle starts and ends at (25, 0), on row 0.
        {"disc",
         [] { return Disc(25); },
         0.5,
         {{502, 0, "out"}, {-502, 0, "out"}, {498, 0, "in"}, {0, 0, "in"}, {502, 1, "out"}, {502, -1, "out"}}},
        // Vertices on rows 0 (edges above and below) and 5 and -5 (extremes).
        {"square on a corner",
         [] { return polygon({{5, 0, 0}, {0, 5, 0}, {-5, 0, 0}, {0, -5, 0}}); },
         10,
         {{6, 0, "out"}, {7, 0, "out"}, {-6, 0, "out"}, {3, 0, "in"}, {-3, 0, "in"}, {2, 5, "out"}, {-2, 5, "out"},
          {2, -5, "out"}, {-2, -5, "out"}}},
        // A flat edge on row 3, its neighbours one below and one above it.
        {"step",
         [] { return polygon({{0, 0, 0}, {10, 0, 0}, {10, 3, 0}, {6, 3, 0}, {6, 6, 0}, {0, 6, 0}}); },
         10,
         {{11, 3, "out"}, {12, 3, "out"}, {-1, 3, "out"}, {4, 3, "in"}, {8, 2, "in"}, {8, 4, "out"}}},
        // A flat edge on row 3, both its neighbours above it.
        {"notch",
         [] { return polygon({{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {7, 6, 0}, {7, 3, 0}, {3, 3, 0}, {3, 6, 0}, {0, 6, 0}}); },
         10,
         {{1, 3, "in"}, {9, 3, "in"}, {-1, 3, "out"}, {11, 3, "out"}, {12, 3, "out"}, {5, 4, "out"}, {5, 2, "in"}}},
        // A spike up to row 2 from below and a V down to row 5 from above.
        {"spike and V",
         [] { return polygon({{0, 0, 0}, {5, 2, 0}, {10, 0, 0}, {10, 8, 0}, {5, 5, 0}, {0, 8, 0}}); },
         10,
         {{2, 2, "in"}, {8, 2, "in"}, {5, 1, "out"}, {11, 2, "out"}, {2, 5, "in"}, {8, 5, "in"}, {5, 6, "out"},
          {11, 5, "out"}, {12, 5, "out"}}},
    };
    for (const Outline& outline : outlines) {
        SCOPED_TRACE(outline.name);
        const TopoDS_Face face = outline.make();
        const OutlineScan scan(outline.tolerance, face);
        for (const Node& node : outline.nodes)
            EXPECT_EQ(scan.verdict(node.i, node.j), node.verdict) << node.i << " " << node.j;
    }
}

// The sweep as its steps read: a first-in-first-out queue, each node's
// candidate the smaller of the two public stencil updates, one node at a
// time. The solver's own sweep, which solves both stencils at once, must give
// this field to the last bit.
class StepwiseSweep : public FastSweeping
{
public:
    using FastSweeping::FastSweeping;
    void solveStepwise()
    {
        initAcceptedSet();
        Grid<bool> locks(grid.imin, grid.jmin, grid.imax, grid.jmax, false);
        std::deque<GridPoint> queue;
        const auto offer = [&](const GridPoint& m, double below) {
            if (locks.contains(m.uidx, m.vidx) && !locks.at(m.uidx, m.vidx) && grid.at(m.uidx, m.vidx) > below &&
                !isOut(m)) {
                queue.push_back(m);
                locks.at(m.uidx, m.vidx) = 1;
            }
        };
        const GridPoint steps[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const GridPoint& node : seeds)
            locks.at(node.uidx, node.vidx) = 1;
        for (const GridPoint& node : seeds)
            for (const GridPoint& by : steps)
                offer({node.uidx + by.uidx, node.vidx + by.vidx}, -HUGE_VAL);
        while (!queue.empty()) {
            const GridPoint node = queue.front();
            queue.pop_front();
            locks.at(node.uidx, node.vidx) = 0;
            const double t = std::min(axisUpdate(node), diagonalUpdate(node));
            double& current = grid.at(node.uidx, node.vidx);
            if (t >= current)
                continue;
            current = t;
            for (const GridPoint& by : steps)
                offer({node.uidx + by.uidx, node.vidx + by.vidx}, t);
        }
    }
};

// A bicubic patch whose parameter lines bend and shear, so that the metric,
// its cross term and the side each stencil takes change from node to node.
TopoDS_Face curvedPatch()
{
    TColgp_Array2OfPnt poles(1, 4, 1, 4);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            poles(i, j) = gp_Pnt(10 * (i - 1) + 4 * (j - 1), 8 * (j - 1) + 0.8 * (i - 1) * (i - 1),
                                 (i + j) % 2 ? 6 : -3);
    TColStd_Array1OfReal uKnots(1, 2), vKnots(1, 2);
    uKnots(1) = vKnots(1) = 0;
    uKnots(2) = 30;
    vKnots(2) = 24;
    TColStd_Array1OfInteger multiplicities(1, 2);
    multiplicities.Init(4);
    return BRepBuilderAPI_MakeFace(new Geom_BSplineSurface(poles, uKnots, vKnots, multiplicities, multiplicities, 3, 3),
                                   0, 30, 0, 24, 1e-7);
}

TEST(FaceDistanceField, TheSweepGivesTheFieldOfItsStepsToTheLastBit)
{
    const struct
    {
        const char* name;
        std::function<TopoDS_Face()> make;
        double tolerance;
    } faces[] = {
        {"curved patch", curvedPatch, 2},
        {"cylinder", CylinderPatch, 20},
        {"holed plate", holedPlate, 10},
    };
    for (const auto& c : faces) {
        SCOPED_TRACE(c.name);
        const TopoDS_Face face = c.make();
        FastSweeping sweep(c.tolerance, face);
        sweep.solve();
        StepwiseSweep stepwise(c.tolerance, face);
        stepwise.solveStepwise();
        const Grid<double>& fast = sweep.getGrid();
        const Grid<double>& reference = stepwise.getGrid();
        ASSERT_EQ(fast.cells.size(), reference.cells.size());
        EXPECT_GT(fast.cells.size(), 2000u);
        std::size_t reached = 0, differing = 0;
        for (std::size_t k = 0; k < fast.cells.size(); ++k) {
            reached += reference.cells[k] < EikonalBase::Unreached;
            // Bit for bit: == would let 0 and -0 pass.
            differing += std::memcmp(&fast.cells[k], &reference.cells[k], sizeof(double)) != 0;
        }
        EXPECT_GT(reached, fast.cells.size() / 2);
        EXPECT_EQ(differing, 0u);
    }
}

// The per-node cache that the sweep reads, however it was filled (on a
// polynomial B-spline a row's run of nodes at once, nodes the sweep never
// visits included), against the node's own metric records.
class MetricCache : public FastSweeping
{
public:
    using FastSweeping::FastSweeping;
    // Filled records, and those of them that differ from the node's
    // records in any bit.
    std::pair<std::size_t, std::size_t> compare() const
    {
        std::size_t filled = 0, differing = 0;
        const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
        for (std::int32_t j = metrics.jmin; j <= metrics.jmax; ++j)
            for (std::int32_t i = metrics.imin; i <= metrics.imax; ++i) {
                const auto& cached = metrics.at(i, j);
                if (!cached.filled())
                    continue;
                ++filled;
                const auto axis = axisMetric({i, j}), diagonal = diagonalMetric({i, j});
                if (axis.singular) {
                    differing += !cached.singular();
                    continue;
                }
                const double E = axis.E, F = axis.F, G = axis.G;
                const double expected[10] = {axis.c1, axis.c2, axis.c3, h * std::sqrt(E), h * std::sqrt(G),
                                             diagonal.c1, diagonal.c2, diagonal.c3, h * std::sqrt(E + 2 * F + G),
                                             h * std::sqrt(E - 2 * F + G)};
                const auto a = cached.stencil(false), d = cached.stencil(true);
                const double got[10] = {a.c1, a.c2, a.c3, a.lengthA, a.lengthB,
                                        d.c1, d.c2, d.c3, d.lengthA, d.lengthB};
                bool equal = !cached.singular();
                for (int k = 0; k < 10; ++k)
                    equal = equal && same(got[k], expected[k]);
                differing += !equal;
            }
        return {filled, differing};
    }
};

TEST(FaceDistanceField, TheSweepsCachedMetricIsTheNodesRecordsToTheLastBit)
{
    const struct
    {
        const char* name;
        TopoDS_Face face;
        double tolerance;
    } faces[] = {{"curved patch", curvedPatch(), 2},
                 {"curved, cubic along u and quadratic along v", CurvedSpline(3, 2), 2.5},
                 {"bilinear patches, grid lines on the knots", patchedRectangle(), 10}};
    for (const auto& f : faces) {
        SCOPED_TRACE(f.name);
        MetricCache field(f.tolerance, f.face);
        field.solve();
        const auto [filled, differing] = field.compare();
        EXPECT_GT(filled, field.getGrid().cells.size() / 2);
        EXPECT_EQ(differing, 0u);
    }
}

// A million-node table is mapped on its own, trimmed to huge-page bounds:
// every cell, the last one too, must be there, in copies as well.
TEST(FaceDistanceField, ATableOfMegabytesHoldsItsFillToTheLastCell)
{
    Grid<double> table(-2, -2, 1297, 1197, 0.25);
    ASSERT_GT(table.cells.size() * sizeof(double), std::size_t(8) << 20);
    EXPECT_EQ(table.at(-2, -2), 0.25);
    EXPECT_EQ(table.at(1297, 1197), 0.25);
    EXPECT_EQ(std::count(table.cells.begin(), table.cells.end(), 0.25), std::ptrdiff_t(table.cells.size()));
    table.at(1297, 1197) = 3;
    const Grid<double> copy = table;
    EXPECT_EQ(copy.at(1297, 1197), 3);
    Grid<double> moved = std::move(table);
    moved.at(-2, -2) = 4;
    EXPECT_EQ(moved.at(-2, -2) + moved.at(1297, 1197), 7);

    // A fill of zeros is not written: the memory must come zeroed, from the
    // heap (where a table just freed left other values) as from a mapping.
    for (const std::int32_t last : {40, 1297}) {
        SCOPED_TRACE(last);
        std::unique_ptr<Grid<double>> before = std::make_unique<Grid<double>>(0, 0, last, last, 0.25);
        before.reset();
        const Grid<double> zeros(0, 0, last, last, 0.0);
        EXPECT_EQ(std::count(zeros.cells.begin(), zeros.cells.end(), 0.0), std::ptrdiff_t(zeros.cells.size()));
    }
}

TEST(ContourCurveBuilder, TheRectangleGivesClosedInsetsAtEachStep)
{
    const TopoDS_Face face = rectangle(100, 50);
    FastMarching field(10, face);
    field.solve();
    const double h = field.getH();
    ContourCurveBuilder contours(10, h, field.getGrid(), face, 0);
    contours.build();
    ASSERT_EQ(contours.getCurveLevels(), (std::vector<double>{10, 20}));
    for (std::size_t k = 0; k < contours.getCurves().size(); ++k) {
        const auto& curve = contours.getCurves()[k];
        const double level = contours.getCurveLevels()[k];
        SCOPED_TRACE(level);
        ASSERT_GT(curve.size(), 3u);
        EXPECT_FALSE(ContourCurveBuilder::Same(curve.front(), curve.back())) << "the repeated end is dropped";
        for (const gp_Pnt2d& p : curve)
            EXPECT_NEAR(RectangleDistance(p.X(), p.Y()), level, 2 * h);
        for (std::size_t n = 1; n < curve.size(); ++n)
            EXPECT_FALSE(ContourCurveBuilder::Same(curve[n - 1], curve[n]));
        double first = 0, last = 0;
        const auto onFace = Handle(Geom2d_BSplineCurve)::DownCast(
            BRep_Tool::CurveOnSurface(contours.getEdges()[k], face, first, last));
        ASSERT_FALSE(onFace.IsNull());
        EXPECT_TRUE(onFace->IsPeriodic());
    }
}

// A grid of zeros over nodes 0..n-1 in both directions with a few set.
Grid<double> peakGrid(int n, std::initializer_list<std::pair<GridPoint, double>> values)
{
    Grid<double> grid(0, 0, n - 1, n - 1, 0.0);
    for (const auto& [node, value] : values)
        grid.at(node.uidx, node.vidx) = value;
    return grid;
}

TEST(ContourCurveBuilder, MarchingSquaresCases)
{
    const TopoDS_Face face = rectangle(10, 10);
    {
        SCOPED_TRACE("a saddle starts no curve");
        const Grid<double> saddle = peakGrid(2, {{{0, 0}, 1}, {{1, 1}, 1}});
        ContourCurveBuilder builder(0.5, 1, saddle, face, 0);
        EXPECT_EQ(builder.cellCode(0, 0, 0.5), 5);
        EXPECT_FALSE(builder.findStartCell(0.5).has_value());
        EXPECT_THROW(builder.startEdges({0, 0}, 0.5), std::logic_error);
    }
    {
        SCOPED_TRACE("a peak crossed in four cells is a closed curve of four points");
        const Grid<double> peak = peakGrid(5, {{{2, 2}, 2}});
        ContourCurveBuilder builder(1, 1, peak, face, 0);
        builder.build();
        ASSERT_EQ(builder.getCurves().size(), 1u);
        EXPECT_EQ(builder.getCurves()[0].size(), 4u);
        EXPECT_EQ(builder.getEdges().size(), 1u);
    }
    {
        SCOPED_TRACE("a corner on the level is passed once");
        const Grid<double> touch = peakGrid(4, {{{1, 1}, 1}});
        ContourCurveBuilder builder(1, 1, touch, face, 0);
        const auto start = builder.findStartCell(1);
        ASSERT_TRUE(start.has_value());
        const auto points = builder.traceContour(*start, 1);
        EXPECT_EQ(points.size(), 1u);
        EXPECT_TRUE(builder.getEdges().empty());
    }
    {
        SCOPED_TRACE("three points make no edge");
        const Grid<double> any = peakGrid(2, {});
        ContourCurveBuilder builder(1, 1, any, face, 0);
        builder.buildEdge({{0, 0}, {1, 0}, {1, 1}});
        EXPECT_TRUE(builder.getEdges().empty());
    }
    // An open curve that runs into the grid's border or into an unreached
    // node ends the build; the curves drawn before it stay.
    for (const bool border : {true, false}) {
        SCOPED_TRACE(border ? "an open curve runs into the border" : "an open curve runs into an unreached node");
        Grid<double> grid = peakGrid(8, {{{2, 2}, 2}, {{5, 4}, 2}, {{5, 5}, 2}, {{5, 6}, 2}, {{5, 7}, 2}});
        if (!border)
            grid.at(5, 7) = EikonalBase::Unreached;
        ContourCurveBuilder builder(1, 1, grid, face, 0);
        try {
            builder.build();
            ADD_FAILURE() << "the build went on";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "why the next cell is outside cell");
        }
        EXPECT_EQ(builder.getEdges().size(), 1u) << "the closed curve round (2, 2) stays";
    }
    EXPECT_THROW(ContourCurveBuilder(0, 1, peakGrid(2, {}), face, 0), std::invalid_argument);
}

} // namespace distancefield
