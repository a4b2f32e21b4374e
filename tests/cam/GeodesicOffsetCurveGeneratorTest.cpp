#include "geodesic/GeodesicOffsetCurveGenerator.h"

#include "CamTestSupport.h"
#include "GeodesicFixtures.h"
#include "MeshFixtures.h"
#include "SnapSurfaces.h"
#include "camcore/GeodesicPathsParamInitializer.h"
#include "camcore/OffsetBasedParams.h"
#include "OpenMeshUtils/VertexPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

using geodesic::ExtendedPoint;
using geodesic::ExtendedPolyLine;
using geodesic::GeodesicCurveParams;
using geodesic::GeodesicOffsetCurveGenerator;
using P3 = cadcam::TPoint3d<double>;
using Generator = GeodesicOffsetCurveGenerator;

namespace {

constexpr int kCells = 40;

// Cuts spaced by the stepover 4 across a 40 by 40 grid of unit cells. The
// start margin keeps the levels off the rows of mesh edges.
GeodesicCurveParams GridParams()
{
    GeodesicCurveParams params;
    params.startMargin = 0.5;
    params.useMaxStepover = true;
    params.stepoverTypeZero = true;
    params.maxStepoverDistance = 4;
    params.stepoverDistances = {4};
    params.cutTolerance = 0.01;
    params.closingTolerance = 0.001;
    params.tenthCutTolerance2 = 0.001;
    return params;
}

// The drive path runs along the side y = 0.
Generator GridGenerator(const GeodesicCurveParams& params)
{
    std::vector<OpenMesh::VertexHandle> side;
    for (int i = 0; i <= kCells; ++i)
        side.push_back(OpenMesh::VertexHandle(i));
    Generator generator({}, params, {}, geodesicfixtures::StripMesh(kCells, kCells, 1.0), {}, {side}, false, 1,
                        params.maxStepoverDistance);
    generator.fineDistance = 0.5;
    return generator;
}

// A generator for the iso spacing alone: its mesh is never used.
Generator SpacingGenerator(const GeodesicCurveParams& params, double range)
{
    Generator generator({}, params, {}, db::GeodesicMesh(), {}, {}, false, 1, params.maxStepoverDistance);
    generator.distanceRange = range;
    generator.inverseRange = 1 / range;
    return generator;
}

std::shared_ptr<ExtendedPolyLine> Line(const std::vector<P3>& tips, const std::vector<P3>& normals = {})
{
    auto line = std::make_shared<ExtendedPolyLine>(3, false, false, false);
    for (std::size_t i = 0; i < tips.size(); ++i)
        line->PushBack(ExtendedPoint(tips[i], i < normals.size() ? normals[i] : P3(0, 0, 1), 0, false, false, false,
                                     false, false));
    return line;
}

// The square 40 by 40 in cells of the given size, bordered by its own
// containment loop, driven by an L through its middle: from (10, 10) up to
// (10, 30), then across to (30, 30).
struct CorneredDrive
{
    explicit CorneredDrive(double cell) : n(int(40 / cell)), mesh(geodesicfixtures::StripMesh(n, n, cell))
    {
        const auto V = [this](int i, int j) { return OpenMesh::VertexHandle(j * (n + 1) + i); };
        const int a = n / 4, b = 3 * n / 4;
        for (int j = a; j <= b; ++j)
            drive.push_back(V(a, j));
        for (int i = a + 1; i <= b; ++i)
            drive.push_back(V(i, b));
        border = geodesicfixtures::StripBoundary(n, n);
    }

    Generator MakeGenerator(const GeodesicCurveParams& params) const
    {
        Generator generator({}, params, {}, mesh, {border}, {drive}, false, 1, params.maxStepoverDistance);
        generator.fineDistance = 0.5;
        return generator;
    }

    // The plane distance to the L.
    static double DistanceToDrive(const P3& p)
    {
        const auto segment = [&](double ax, double ay, double bx, double by) {
            const double dx = bx - ax, dy = by - ay;
            const double t = std::clamp(((p.GetX() - ax) * dx + (p.GetY() - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            return std::hypot(p.GetX() - ax - t * dx, p.GetY() - ay - t * dy);
        };
        return std::min(segment(10, 10, 10, 30), segment(10, 30, 30, 30));
    }

    int n;
    db::GeodesicMesh mesh;
    std::vector<OpenMesh::VertexHandle> drive;
    std::vector<OpenMesh::VertexHandle> border;
};

// A vertex of the kCells by kCells grid of unit cells.
OpenMesh::VertexHandle GridVertex(int i, int j)
{
    return OpenMesh::VertexHandle(j * (kCells + 1) + i);
}

// The square 20 by 20 in the corner of that grid, counter-clockwise and
// closed.
std::vector<OpenMesh::VertexHandle> CornerSquare()
{
    std::vector<OpenMesh::VertexHandle> loop;
    for (int i = 0; i < 20; ++i)
        loop.push_back(GridVertex(i, 0));
    for (int j = 0; j < 20; ++j)
        loop.push_back(GridVertex(20, j));
    for (int i = 20; i > 0; --i)
        loop.push_back(GridVertex(i, 20));
    for (int j = 20; j >= 0; --j)
        loop.push_back(GridVertex(0, j));
    return loop;
}

// A drive from x = 1 to 19 at the height y.
std::vector<OpenMesh::VertexHandle> DriveAt(int y)
{
    std::vector<OpenMesh::VertexHandle> drive;
    for (int i = 1; i < 20; ++i)
        drive.push_back(GridVertex(i, y));
    return drive;
}

} // namespace

TEST(GeodesicOffsetCurveGenerator, IsoSpacingFromTheDistanceRange)
{
    GeodesicCurveParams params;
    params.maxStepoverDistance = 1;
    params.cutTolerance = 0.01;

    // By stepover over ten stepovers: c = 11 over the shrunk end.
    params.useMaxStepover = true;
    Generator byStepover = SpacingGenerator(params, 10);
    byStepover.ComputeIsoSpacing();
    const double shrunk = 1 - 0.09 / 10;
    EXPECT_DOUBLE_EQ(byStepover.isoEnd, shrunk);
    EXPECT_EQ(byStepover.isoStep, shrunk / 11 - 1e-12);
    ASSERT_EQ(byStepover.isoValues.size(), 12u);
    EXPECT_EQ(byStepover.isoValues.front(), 0);
    EXPECT_NEAR(byStepover.isoValues.back(), 11 * byStepover.isoStep, 1e-15);

    // Four cuts: three steps, the end just past the last.
    params.useMaxStepover = false;
    params.numberOfCuts = 4;
    Generator four = SpacingGenerator(params, 10);
    four.ComputeIsoSpacing();
    const double step = shrunk / 11 - 1e-12;
    EXPECT_EQ(four.isoStep, step);
    EXPECT_EQ(four.isoEnd, 3 * step + 2e-12);
    ASSERT_EQ(four.isoValues.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(four.isoValues[i], double(i) * step, 1e-15);
    EXPECT_EQ(four.numberOfCuts, 4);
    // Four spacings, so that the ordering sees the cuts one step apart.
    EXPECT_NEAR(four.coveredWidth, 4 * step * 10, 1e-12);
    EXPECT_EQ(byStepover.coveredWidth, 0);

    // One cut: step 2, the only value 0.
    params.numberOfCuts = 1;
    Generator one = SpacingGenerator(params, 10);
    one.ComputeIsoSpacing();
    EXPECT_EQ(one.isoStep, 2);
    EXPECT_EQ(one.isoValues, std::vector<double>{0});
    EXPECT_EQ(one.coveredWidth, 1);

    // A farthest vertex on the boundary keeps the end off the boundary.
    params.useMaxStepover = true;
    params.stepoverTypeZero = true;
    Generator boundary = SpacingGenerator(params, 10);
    boundary.farthestOnBoundary = true;
    boundary.ComputeIsoSpacing();
    EXPECT_EQ(boundary.isoEnd, 0.999999999999);
    EXPECT_EQ(boundary.isoStep, 0.1);
}

TEST(GeodesicOffsetCurveGenerator, StepoversThatWouldSizeNoLoopAreRefused)
{
    GeodesicCurveParams params;
    params.useMaxStepover = true;
    for (double stepover : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), 1e-6}) {
        SCOPED_TRACE(stepover);
        params.maxStepoverDistance = stepover;
        Generator generator = SpacingGenerator(params, 10);
        EXPECT_EQ(MessageOf([&] { generator.ComputeIsoSpacing(); }), "GEODESIC_GEOMETRY_INPUT_FAIL");
        EXPECT_TRUE(generator.isoValues.empty());
    }
    GeodesicCurveParams grid = GridParams();
    grid.maxStepoverDistance = 0;
    Generator generator = GridGenerator(grid);
    std::vector<std::shared_ptr<ExtendedPolyLine>> out;
    EXPECT_EQ(MessageOf([&] { generator.Create(0, nullptr, out); }), "GEODESIC_GEOMETRY_INPUT_FAIL");
}

TEST(GeodesicOffsetCurveGenerator, TooShortCurvesAreNotKept)
{
    struct Case
    {
        std::vector<P3> tips;
        bool kept;
    };
    const std::vector<Case> cases = {
        {{P3(0, 0, 0)}, false},
        {{P3(0, 0, 0), P3(0.01, 0, 0)}, false},
        {{P3(0, 0, 0), P3(0.03, 0, 0)}, true},
        {{P3(0, 0, 0), P3(1, 0, 0), P3(0, 0.01, 0)}, false},
        {{P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0)}, true},
        {{P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 0.01, 0)}, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Generator::IsCurveKept(*Line(cases[i].tips), 0.02), cases[i].kept);
    }
}

TEST(GeodesicOffsetCurveGenerator, DensifiesWhereTheNormalTurns)
{
    const double a = 25 * 3.141592653589793 / 180;
    const auto turning = [&] {
        return Line({P3(0, 0, 0), P3(1, 0, 0)}, {P3(0, 0, 1), P3(std::sin(a), 0, std::cos(a))});
    };
    GeodesicCurveParams params;
    params.maxStepoverDistance = 1;

    // 180 degrees: nothing changes, empty curves stay.
    Generator off = SpacingGenerator(params, 1);
    std::vector<std::shared_ptr<ExtendedPolyLine>> kept{turning(), std::make_shared<ExtendedPolyLine>()};
    off.DensifyByAngle(kept);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]->GetPointCount(), 2u);

    params.maxAngleChange = 10;
    Generator on = SpacingGenerator(params, 1);
    std::vector<std::shared_ptr<ExtendedPolyLine>> curves{turning(), std::make_shared<ExtendedPolyLine>()};
    on.DensifyByAngle(curves);
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_EQ(curves[0]->GetPointCount(), 5u);
    EXPECT_EQ(curves[0]->GetUserValue(), 3u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NEAR((*curves[0])[i].GetTipPoint().GetX(), 0.25 * double(i), 1e-12);
}

// Without the start margin every cut lies exactly on a row of mesh edges.
TEST(GeodesicOffsetCurveGenerator, FlatGridGivesCutsOneStepoverApartSnappedOntoTheMesh)
{
    for (const double margin : {0.5, 0.0}) {
        SCOPED_TRACE(margin);
        GeodesicCurveParams params = GridParams();
        params.startMargin = margin;
        Generator generator = GridGenerator(params);
        auto plane = std::make_shared<Plane>();
        std::vector<std::shared_ptr<ExtendedPolyLine>> cuts;
        generator.Create(0, plane, cuts);

        EXPECT_EQ(generator.distanceRange, kCells - margin);
        EXPECT_TRUE(generator.farthestOnBoundary);
        ASSERT_GE(cuts.size(), 9u);
        EXPECT_GT(plane->queries, 0);
        std::vector<double> levels;
        for (const auto& cut : cuts) {
            ASSERT_GE(cut->GetPointCount(), 2u);
            const double y = cut->Front().GetTipPoint().GetY();
            for (const ExtendedPoint& p : cut->GetPoints()) {
                EXPECT_NEAR(p.GetTipPoint().GetY(), y, 1e-6);
                EXPECT_EQ(p.GetTipPoint().GetZ(), 0);
                EXPECT_NEAR(p.GetNormal().GetLength(), 1, 1e-12);
                EXPECT_NEAR(std::abs(p.GetNormal().GetZ()), 1, 1e-12);
            }
            // Straight across, never doubling back.
            const double direction = cut->Back().GetTipPoint().GetX() - cut->Front().GetTipPoint().GetX();
            for (std::size_t i = 1; i < cut->GetPointCount(); ++i)
                EXPECT_GT(((*cut)[i].GetTipPoint().GetX() - (*cut)[i - 1].GetTipPoint().GetX()) * direction, 0) << i;
            const auto [lo, hi] = std::minmax({cut->Front().GetTipPoint().GetX(), cut->Back().GetTipPoint().GetX()});
            EXPECT_NEAR(lo, 0, 1e-6);
            EXPECT_NEAR(hi, kCells, 1e-6);
            levels.push_back(y);
        }
        // In machining order, each cut one stepover beyond the one before.
        for (std::size_t i = 1; i < levels.size(); ++i)
            EXPECT_NEAR(std::abs(levels[i] - levels[i - 1]), 4, 1e-6) << i;
    }
}

// A given number of cuts at a constant stepover: that many cuts, ordered
// from the drive side one stepover apart.
TEST(GeodesicOffsetCurveGenerator, ANumberOfCutsGivesThatManyCutsOneStepoverApart)
{
    GeodesicCurveParams params = GridParams();
    params.useMaxStepover = false;
    params.numberOfCuts = 3;
    Generator generator = GridGenerator(params);
    std::vector<std::shared_ptr<ExtendedPolyLine>> cuts;
    generator.Create(0, std::make_shared<Plane>(), cuts);
    EXPECT_NEAR(generator.coveredWidth, 12, 1e-9);
    ASSERT_EQ(cuts.size(), 3u);
    std::vector<double> levels;
    for (const auto& cut : cuts)
        levels.push_back(cut->Front().GetTipPoint().GetY());
    std::sort(levels.begin(), levels.end());
    for (std::size_t i = 1; i < levels.size(); ++i)
        EXPECT_NEAR(levels[i] - levels[i - 1], 4, 1e-6) << i;
}

TEST(GeodesicOffsetCurveGenerator, FailuresOfTheRun)
{
    std::vector<std::shared_ptr<ExtendedPolyLine>> out;
    GeodesicCurveParams margin = GridParams();
    margin.startMargin = 100;
    Generator beyond = GridGenerator(margin);
    EXPECT_EQ(MessageOf([&] { beyond.Create(0, nullptr, out); }), "maxD < 0");

    GeodesicCurveParams spiral = GridParams();
    spiral.spiralActive = true;
    spiral.spiralMode = 1;
    Generator spiralling = GridGenerator(spiral);
    out.clear();
    EXPECT_EQ(MessageOf([&] { spiralling.Create(0, nullptr, out); }), "todo...");
}

TEST(GeodesicOffsetCurveGenerator, CutsAroundAnIslandAreRoundedAtTheirCorners)
{
    // The island: the cells 14..25 in both directions are missing.
    GeodesicCurveParams params = GridParams();
    params.radiusFit = true;
    params.smoothCornerRadius = 1;
    params.maxAngleChange = 10;
    std::vector<OpenMesh::VertexHandle> side;
    for (int i = 0; i <= kCells; ++i)
        side.push_back(OpenMesh::VertexHandle(i));
    const auto island = [](int i, int j) { return i >= 14 && i < 26 && j >= 14 && j < 26; };
    Generator generator({}, params, {}, geodesicfixtures::GridWithout(kCells, island), {}, {side}, false, 1, 4);
    generator.fineDistance = 0.5;
    std::vector<std::shared_ptr<ExtendedPolyLine>> cuts;
    generator.Create(0, std::make_shared<Plane>(), cuts);

    ASSERT_GE(cuts.size(), 10u);
    std::size_t splinePoints = 0;
    for (const auto& cut : cuts)
        for (const ExtendedPoint& p : cut->GetPoints()) {
            const P3& q = p.GetTipPoint();
            ASSERT_TRUE(std::isfinite(q.GetX()) && std::isfinite(q.GetY()));
            EXPECT_EQ(q.GetZ(), 0);
            EXPECT_NEAR(p.GetNormal().GetLength(), 1, 1e-12);
            EXPECT_FALSE(q.GetX() > 14.01 && q.GetX() < 25.99 && q.GetY() > 14.01 && q.GetY() < 25.99);
            splinePoints += p.IsMarked() ? 1 : 0;
        }
    EXPECT_GT(splinePoints, 0u);
}

// The creator's settings already hold the containment tolerance: the cut
// tolerance once with an output pattern, else twice, plus the guide's own.
TEST(GeodesicOffsetCurveGenerator, TheTracerGetsTheContainmentToleranceOfTheSettingsOnce)
{
    const camcore::OffsetBasedParams offsetParams; // cut tolerance 0.01, the guide's own 0
    const auto plate = std::make_shared<cadcam::TMesh<double>>(
        meshfixtures::MakeMesh({P3(0, 0, 0), P3(60, 0, 0), P3(0, 80, 0)}, {{0, 1, 2}}));
    for (const auto& [pattern, expected] : {std::pair{true, 0.01}, std::pair{false, 0.02}}) {
        SCOPED_TRACE(pattern);
        GeodesicCurveParams params;
        camcore::GeodesicPathsParamInitializer(offsetParams)
            .Initialize(plate, 2, pattern, true, false, false, P3(0, 0, 0), P3(0, 0, 1), 0, 0, params);
        const Generator generator({}, params, {}, db::GeodesicMesh(), {}, {}, false, 1, 1);
        EXPECT_DOUBLE_EQ(generator.ContainmentTolerance(), expected);
    }
}

// Finishing alone: keep-all set (no corner processing), no radius fit, no
// densification. The points are snapped to within the snap tolerance, a
// segment longer than the cut tolerance is refined where its middle lies
// farther than the snap tolerance off the surface, and only a point farther
// than the cut tolerance from it is refused.
TEST(GeodesicOffsetCurveGenerator, SnappingTakesTheSnapToleranceTheCutToleranceAndTheFineDistance)
{
    GeodesicCurveParams params;
    params.maxStepoverDistance = 1;
    params.cutTolerance = 0.01;
    params.tenthCutTolerance2 = 0.001;
    Generator generator({}, params, {}, db::GeodesicMesh(), {}, {}, true, 1, 1);
    generator.fineDistance = 0.5;
    auto cylinder = std::make_shared<Cylinder>();

    // A chord of 0.4 on the radius 10 lies 0.002 below the surface in its
    // middle: shorter than the fine distance, farther off than the snap
    // tolerance, nearer than the cut tolerance. Its halves lie 0.0005 off.
    const double a = 2 * std::asin(0.02);
    const auto arc = [&](double radius) {
        return Line({P3(radius, 0, 0), P3(radius * std::cos(a), radius * std::sin(a), 0)},
                    {P3(1, 0, 0), P3(std::cos(a), std::sin(a), 0)});
    };
    std::vector<std::shared_ptr<ExtendedPolyLine>> curves{arc(10)};
    generator.Finish(nullptr, cylinder, curves);
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_EQ(curves[0]->GetPointCount(), 3u);
    for (const ExtendedPoint& p : curves[0]->GetPoints())
        EXPECT_NEAR(std::hypot(p.GetTipPoint().GetX(), p.GetTipPoint().GetY()), 10, 1e-9);

    // 0.005 off the surface is snapped; 0.0101 off is refused.
    curves = {arc(10.005)};
    generator.Finish(nullptr, cylinder, curves);
    EXPECT_NEAR(curves[0]->Front().GetTipPoint().GetX(), 10, 1e-9);
    curves = {arc(10.0101)};
    EXPECT_EQ(MessageOf([&] { generator.Finish(nullptr, cylinder, curves); }),
              "GeodesicPointToMeshSnapper: Snap point to mesh failed, snap distance is larger than cutting "
              "tolerance!");
}

// Keep-all leaves the curve corner processing out, not the corner smoothing.
TEST(GeodesicOffsetCurveGenerator, KeepAllStillRoundsTheCornersWithRadiusFit)
{
    GeodesicCurveParams params;
    params.maxStepoverDistance = 1;
    params.radiusFit = true;
    params.smoothCornerRadius = 1;
    Generator generator({}, params, {}, db::GeodesicMesh(), {}, {}, true, 1, 1);
    generator.fineDistance = 0.5;
    std::vector<std::shared_ptr<ExtendedPolyLine>> curves{Line({P3(0, 0, 0), P3(5, 0, 0), P3(5, 5, 0)})};
    generator.Finish(nullptr, nullptr, curves);
    ASSERT_EQ(curves.size(), 1u);
    // The corner at (5, 0, 0) gives way to ten marked spline samples.
    ASSERT_EQ(curves[0]->GetPointCount(), 12u);
    std::size_t marked = 0;
    for (const ExtendedPoint& p : curves[0]->GetPoints()) {
        EXPECT_FALSE(p.GetTipPoint() == P3(5, 0, 0));
        marked += p.IsMarked() ? 1 : 0;
    }
    EXPECT_EQ(marked, 10u);
}

// Cells far longer than the stepover: the field bends round the corner of
// the drive inside single edges, and only splitting those edges keeps each
// cut at one distance from the drive.
TEST(GeodesicOffsetCurveGenerator, CoarseMeshesAreRefinedWhereTheFieldBends)
{
    for (const double cell : {5.0, 10.0}) {
        SCOPED_TRACE(cell);
        const CorneredDrive square(cell);
        Generator generator = square.MakeGenerator(GridParams());
        std::vector<std::shared_ptr<ExtendedPolyLine>> cuts;
        generator.Create(0, std::make_shared<Plane>(), cuts);
        ASSERT_GE(cuts.size(), 8u);
        for (std::size_t i = 0; i < cuts.size(); ++i) {
            double lo = 1e308, hi = 0;
            for (const ExtendedPoint& p : cuts[i]->GetPoints()) {
                const double d = CorneredDrive::DistanceToDrive(p.GetTipPoint());
                lo = std::min(lo, d);
                hi = std::max(hi, d);
            }
            EXPECT_LT(hi - lo, 0.1) << "cut " << i;
        }
    }
}

// The refinement splits border edges too; the tracer finds the containment
// edge of a cut's end from two consecutive vertices of the containment, so
// the split vertices have to join the containment path.
TEST(GeodesicOffsetCurveGenerator, ContainmentPathsFollowTheSplitEdges)
{
    const CorneredDrive square(10);
    Generator generator = square.MakeGenerator(GridParams());
    std::vector<std::shared_ptr<ExtendedPolyLine>> cuts;
    generator.Create(0, std::make_shared<Plane>(), cuts);
    ASSERT_EQ(generator.GetContainmentPaths().size(), 1u);
    const auto& path = generator.GetContainmentPaths().front();
    EXPECT_GT(path.size(), square.border.size());
    EXPECT_TRUE(OpenMeshUtils::IsConnectedVertexPath(generator.GetMesh(), path));
    EXPECT_EQ(path.front(), path.back());
}

// A region in one corner of a larger mesh: the propagation stays out of
// what lies beyond the region and outside the box of the curves, and the
// cuts in the region come out as they do with a box round the whole mesh.
TEST(GeodesicOffsetCurveGenerator, VerticesBeyondTheRegionAndTheCurveBoxAreLeftOut)
{
    const auto region = CornerSquare();
    const auto drive = DriveAt(1);

    const auto run = [&](const P3& lo, const P3& hi, db::GeodesicMesh& mesh) {
        GeodesicCurveParams params = GridParams();
        params.curveBox = cadcam::G3dBoundingBox<double>::FromPoints(lo, hi);
        Generator generator({}, params, {}, geodesicfixtures::StripMesh(kCells, kCells, 1.0), {region}, {drive},
                            false, 1, params.maxStepoverDistance);
        generator.fineDistance = 0.5;
        std::vector<std::shared_ptr<ExtendedPolyLine>> cuts;
        generator.Create(0, std::make_shared<Plane>(), cuts);
        mesh = generator.GetMesh();
        return cuts;
    };
    db::GeodesicMesh whole, boxed;
    const auto all = run(P3(-1, -1, -1), P3(41, 41, 1), whole);
    const auto cuts = run(P3(-2, -2, 0), P3(22, 22, 0), boxed);

    OpenMesh::VPropHandleT<VertexData> data;
    ASSERT_TRUE(boxed.get_property_handle(data, "vdata_"));
    const VertexData& far = boxed.property(data, GridVertex(30, 30));
    EXPECT_FALSE(far.inside);
    EXPECT_TRUE(far.excluded);
    EXPECT_EQ(far.distance, 1e308);
    const VertexData& near = boxed.property(data, GridVertex(21, 10));
    EXPECT_FALSE(near.inside);
    EXPECT_FALSE(near.excluded);
    EXPECT_LT(near.distance, 1e308);
    for (auto v : boxed.vertices())
        if (boxed.property(data, v).inside) {
            EXPECT_FALSE(boxed.property(data, v).excluded) << v.idx();
            EXPECT_LT(boxed.property(data, v).distance, 1e308) << v.idx();
        }

    ASSERT_GE(cuts.size(), 3u);
    ASSERT_EQ(cuts.size(), all.size());
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        ASSERT_EQ(cuts[i]->GetPointCount(), all[i]->GetPointCount()) << i;
        for (std::size_t k = 0; k < cuts[i]->GetPointCount(); ++k) {
            const P3& p = (*cuts[i])[k].GetTipPoint();
            EXPECT_NEAR((p - (*all[i])[k].GetTipPoint()).GetLength(), 0, 1e-9) << i << " " << k;
            EXPECT_TRUE(p.GetX() > -1e-6 && p.GetX() < 20 + 1e-6 && p.GetY() > -1e-6 && p.GetY() < 20 + 1e-6);
        }
    }
}

// Without a box of the curves nothing is left out: a drive outside the
// region would otherwise be cut off from it.
TEST(GeodesicOffsetCurveGenerator, WithoutACurveBoxNoVertexIsLeftOut)
{
    const GeodesicCurveParams params = GridParams();
    ASSERT_FALSE(params.curveBox.IsInitialized());
    Generator generator({}, params, {}, geodesicfixtures::StripMesh(kCells, kCells, 1.0), {CornerSquare()},
                        {DriveAt(25)}, false, 1, params.maxStepoverDistance);
    generator.fineDistance = 0.5;
    std::vector<std::shared_ptr<ExtendedPolyLine>> cuts;
    generator.Create(0, std::make_shared<Plane>(), cuts);
    EXPECT_GE(cuts.size(), 3u);
    OpenMesh::VPropHandleT<VertexData> data;
    ASSERT_TRUE(generator.GetMesh().get_property_handle(data, "vdata_"));
    for (auto v : generator.GetMesh().vertices())
        EXPECT_FALSE(generator.GetMesh().property(data, v).excluded) << v.idx();
}
