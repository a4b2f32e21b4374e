#include "CamTestSupport.h"
#include "GeodesicFixtures.h"

#include "cadcam/G3dPolyLine.h"
#include "geodesic/GeodesicContourTracer.h"
#include "geodesic/InsideMarker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace contour_joining_test {
using namespace geodesicfixtures;
using geodesic::ContainmentConnection;
using geodesic::ContainmentEnd;
using geodesic::GeodesicContourTracer;
using geodesic::IsoContour;
using geodesic::IsoContourPoint;
using geodesic::Point3;
using Chain = GeodesicContourTracer::VertexChain;

namespace {

constexpr double kPi = 3.141592653589793;

// A mesh with the distance field of the marked source vertices turned into
// levels (distance / stepover), containment chains with their distance
// calculators, and a tracer over it all.
struct JoinField
{
    JoinField(Mesh m, const std::vector<bool>& sources, double stepover_)
        : mesh(std::move(m)), geodesic(std::make_shared<Geodesic>(&mesh, 1.0, false, zero, zero)),
          stepover(stepover_)
    {
        geodesic->ResetPropagation();
        geodesic->SetSourceVertices(sources);
        geodesic->Propagate(0);
        geodesic->ComputeVertexDistances();
        for (auto v : mesh.vertices()) {
            double& d = mesh.property(geodesic->vdata_, v).distance;
            d = d < 1e308 - 1e-12 ? d / stepover : 1e308;
        }
        mesh.update_normals();
    }

    void AddContainment(const Chain& chain, bool withCalculator = true)
    {
        containment.push_back(chain);
        if (!withCalculator) {
            calculators.push_back(nullptr);
            return;
        }
        cadcam::G3dPolyLine<double> line;
        for (auto v : chain)
            line.AddPoint(PointOf(v));
        calculators.push_back(std::make_shared<cadcam::DistCalcPolyLineOpt>(line));
    }

    std::unique_ptr<GeodesicContourTracer> Tracer(double nearCurveDistance, double curveEndDistance = 0,
                                                  bool refine = false, double offset = 0)
    {
        return std::make_unique<GeodesicContourTracer>(
            mesh, 1.0, false, stepover, offset, 0.0, geodesic, refine, nearCurveDistance, &calculators,
            &containment, &sources, 0.1, curveEndDistance, false, 0, false, false, 1e-3, 0.0, 0.0, 0.0);
    }

    Point3 PointOf(OpenMesh::VertexHandle v) const
    {
        const auto& p = mesh.point(v);
        return {p[0], p[1], p[2]};
    }

    double zero = 0;
    Mesh mesh;
    std::shared_ptr<Geodesic> geodesic;
    double stepover;
    GeodesicContourTracer::DistanceCalculators calculators;
    std::vector<Chain> containment;
    std::vector<Chain> sources;
};

// Grid(8) with the field of its bottom row: the level of (x, y) is y.
JoinField GridField()
{
    Mesh mesh = Grid(8);
    std::vector<bool> mask(mesh.n_vertices(), false);
    for (auto v : mesh.vertices())
        mask[std::size_t(v.idx())] = mesh.point(v)[1] == 0;
    return JoinField(std::move(mesh), mask, 1.0);
}

OpenMesh::VertexHandle GridVertex(int i, int j)
{
    return OpenMesh::VertexHandle(j * 9 + i);
}

// A closed chain of 10 vertices: chain[k] = (k, 0) for k < 9, then
// chain[0] again. The joins only read the chain's vertices.
Chain BottomRowLoop()
{
    Chain chain;
    for (int k = 0; k < 9; ++k)
        chain.push_back(GridVertex(k, 0));
    chain.push_back(chain.front());
    return chain;
}

IsoContour ContourThrough(const std::vector<Point3>& points, double level, OpenMesh::FaceHandle face)
{
    IsoContour contour;
    contour.IsoValue = level;
    for (const Point3& p : points) {
        IsoContourPoint point;
        point.position = p;
        point.value = level;
        point.face = face;
        contour.points.push_back(point);
    }
    return contour;
}

ContainmentEnd End(std::size_t segment, double t, std::size_t contour, bool atFront)
{
    return {segment, t, contour, atFront};
}

// The ring of 32 sides and 8 rows from radius 1 to 3 with the field of its
// inner ring over stepover 2: the level of ring j is j / 8.
JoinField AnnulusField()
{
    std::vector<Mesh::Point> points;
    for (int j = 0; j <= 8; ++j)
        for (int i = 0; i < 32; ++i) {
            const double a = 2 * kPi * i / 32, r = 1 + 0.25 * j;
            points.push_back({r * std::cos(a), r * std::sin(a), 0});
        }
    std::vector<bool> mask(points.size(), false);
    for (int i = 0; i < 32; ++i)
        mask[std::size_t(i)] = true;
    return JoinField(MakeMesh(points, RingFaces(32, 8)), mask, 2.0);
}

OpenMesh::VertexHandle RingVertex(int i, int j)
{
    return OpenMesh::VertexHandle(j * 32 + i);
}

double Radius(const Point3& p)
{
    return std::hypot(p.GetX(), p.GetY());
}

} // namespace

// ---------------------------------------------------------------------------
// Refinement

TEST(ContourRefinement, StraightLevelsGetNoPoint)
{
    // Every middle of a straight iso line already has its level.
    JoinField field = GridField();
    const std::vector<Point3> straight{{0.5, 2.5, 0}, {1.5, 2.5, 0}, {2.5, 2.5, 0}, {3.5, 2.5, 0}};
    std::vector<std::vector<IsoContour>> levels{{ContourThrough(straight, 2.5, OpenMesh::FaceHandle())}};
    // Each point's face is the lower triangle of its cell in row 2.
    for (auto& point : levels[0][0].points)
        point.face = OpenMesh::FaceHandle(2 * 8 * 2 + 2 * int(point.position.GetX()));
    field.Tracer(0, 0, true)->RefineAllContours(levels);
    EXPECT_EQ(levels[0][0].points.size(), 4u);
}

TEST(ContourRefinement, CurvedLevelsGainPointsInsideTheirFaces)
{
    JoinField field = AnnulusField();
    auto tracer = field.Tracer(0, 0, true);
    std::vector<std::vector<IsoContour>> levels;
    tracer->SampleEdgesAndFaces();
    tracer->TraceIsoContours({0.3}, levels);
    ASSERT_EQ(levels.size(), 1u);
    ASSERT_EQ(levels[0].size(), 1u);
    const IsoContour before = levels[0][0];
    const std::size_t n = before.points.size();
    // The same points as a source-level contour (level 0, no offset) are
    // left alone.
    std::vector<std::vector<IsoContour>> source{{before}};
    source[0][0].IsoValue = 0;
    tracer->RefineAllContours(source);
    EXPECT_EQ(source[0][0].points.size(), n);

    tracer->RefineAllContours(levels);
    const IsoContour& after = levels[0][0];
    EXPECT_GT(after.points.size(), n);
    EXPECT_LE(after.points.size(), 2 * n - 1);
    // The level circle has the radius 1.6; the chords cut inside it and the
    // new points move out towards it, staying in the face of the segment.
    std::size_t k = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        ASSERT_EQ(after.points[k].position, before.points[i].position);
        ++k;
        if (after.points[k].position == before.points[i + 1].position)
            continue;
        const IsoContourPoint& added = after.points[k++];
        const Point3 middle = (before.points[i].position + before.points[i + 1].position) * 0.5;
        EXPECT_LT(std::abs(Radius(added.position) - 1.6), std::abs(Radius(middle) - 1.6));
        EXPECT_EQ(added.face, before.points[i].face);
        const auto f = added.face;
        const auto& mesh = field.mesh;
        auto fv = mesh.cfv_iter(f);
        const auto a = mesh.point(*fv++), b = mesh.point(*fv++), c = mesh.point(*fv);
        const OpenMesh::Vec3d p(added.position.GetX(), added.position.GetY(), added.position.GetZ());
        const double area = OpenMesh::cross(b - a, c - a)[2];
        for (const auto& [u, v] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
            EXPECT_GE(OpenMesh::cross(v - u, p - u)[2] * area, -1e-12);
    }
}

TEST(ContourRefinement, ClosedContoursContinueOverTheirSeam)
{
    JoinField field = GridField();
    auto tracer = field.Tracer(0);
    // A closed square 1, 2, 3, 4, 1 and the same points open.
    const std::vector<Point3> square{{2, 2, 0}, {4, 2, 0}, {4, 4, 0}, {2, 4, 0}, {2, 2, 0}};
    IsoContour closed = ContourThrough(square, 1, OpenMesh::FaceHandle(40));
    const auto p = [&](std::size_t i) {
        const Point3& q = closed.points[i].position;
        return OpenMesh::Vec3d(q.GetX(), q.GetY(), q.GetZ());
    };
    const OpenMesh::Vec3d n(0, 0, 1);
    OpenMesh::Vec3d dir0, dir1;
    // A square turns by 90 degrees at every corner: no neighbour lies
    // within 45 degrees of the segment.
    EXPECT_FALSE(tracer->PropagationDirections(closed, true, 0, p(0), p(1), (p(1) - p(0)).normalized(), n, dir0,
                                               dir1));

    // A 12-gon turns by 30 degrees: the first segment takes the point
    // before the repeated last one, the last segment the second point.
    std::vector<Point3> polygon;
    for (int k = 0; k <= 12; ++k)
        polygon.push_back({4 + 2 * std::cos(k * kPi / 6), 4 + 2 * std::sin(k * kPi / 6), 0});
    polygon.back() = polygon.front();
    closed = ContourThrough(polygon, 1, OpenMesh::FaceHandle(40));
    for (const std::size_t i : {std::size_t(0), std::size_t(11)}) {
        SCOPED_TRACE(i);
        const std::size_t prev = i == 0 ? 11 : i - 1;
        const std::size_t next = i == 11 ? 1 : i + 2;
        const OpenMesh::Vec3d r = (p(i + 1) - p(i)).normalized();
        ASSERT_TRUE(tracer->PropagationDirections(closed, true, i, p(i), p(i + 1), r, n, dir0, dir1));
        EXPECT_NEAR((dir0 - (p(i) - p(prev)).normalized()).norm(), 0, 1e-12);
        EXPECT_NEAR((dir1 - (p(i + 1) - p(next)).normalized()).norm(), 0, 1e-12);
        // Open, the end segments have no neighbour on one side.
        EXPECT_FALSE(tracer->PropagationDirections(closed, false, i, p(i), p(i + 1), r, n, dir0, dir1));
    }
}

// ---------------------------------------------------------------------------
// Joining along containments

TEST(ContainmentJoin, JoinsWalkTheChainAndMergeContours)
{
    JoinField field = GridField();
    const Chain chain = BottomRowLoop();
    auto tracer = field.Tracer(0.5);
    const auto face = OpenMesh::FaceHandle(0);
    const double level = 0.25;

    // Contour 0 ends on segment 7, contour 1 starts on segment 2.
    std::vector<IsoContour> contours{ContourThrough({{0, 5, 0}, {7.5, 0, 0}}, level, face),
                                     ContourThrough({{2.5, 0, 0}, {2, 5, 0}}, level, face)};
    std::vector<ContainmentConnection> pending;
    tracer->JoinAlongContainment(chain, level, {End(7, 0.5, 0, false), End(2, 0.5, 1, true)}, contours, pending);
    const std::vector<Point3> joined{{0, 5, 0}, {7.5, 0, 0}, {8, 0, 0}, {0, 0, 0},
                                     {1, 0, 0}, {2, 0, 0},   {2.5, 0, 0}, {2, 5, 0}};
    ASSERT_EQ(contours[0].points.size(), joined.size());
    for (std::size_t i = 0; i < joined.size(); ++i)
        EXPECT_EQ(contours[0].points[i].position, joined[i]) << i;
    EXPECT_EQ(contours[0].points[3].value, level);
    EXPECT_TRUE(contours[0].points[3].face.is_valid());
    EXPECT_FALSE(contours[0].merged);
    EXPECT_TRUE(contours[1].merged);

    // A contour joined with itself walks the chain and closes on its first
    // point; the connection's first end at the front turns it round.
    contours = {ContourThrough({{3.5, 0, 0}, {4, 3, 0}, {5.5, 0, 0}}, level, face)};
    tracer->JoinAlongContainment(chain, level, {End(3, 0.5, 0, true), End(5, 0.5, 0, false)}, contours, pending);
    const std::vector<Point3> closed{{5.5, 0, 0}, {4, 3, 0}, {3.5, 0, 0}, {4, 0, 0}, {5, 0, 0}, {5.5, 0, 0}};
    ASSERT_EQ(contours[0].points.size(), closed.size());
    for (std::size_t i = 0; i < closed.size(); ++i)
        EXPECT_EQ(contours[0].points[i].position, closed[i]) << i;
}

TEST(ContainmentJoin, PendingConnectionsFollowTheSurvivor)
{
    JoinField field = GridField();
    const Chain chain = BottomRowLoop();
    auto tracer = field.Tracer(0.5);
    const auto face = OpenMesh::FaceHandle(0);
    // Contour 0 runs from (1, 0) up and down to (3, 0), contour 1 from
    // (6, 0) to (4, 0), contour 2 up from (7.5, 0); the pending connections
    // name ends of all three.
    std::vector<IsoContour> contours{ContourThrough({{1, 0, 0}, {2, 2, 0}, {3, 0, 0}}, 0.5, face),
                                     ContourThrough({{6, 0, 0}, {5, 2, 0}, {4, 0, 0}}, 0.5, face),
                                     ContourThrough({{7.5, 0, 0}, {7.5, 3, 0}}, 0.5, face)};
    std::vector<ContainmentConnection> pending{{End(6, 0, 1, true), End(7, 0.5, 2, true)},
                                               {End(3, 0, 0, false), End(7, 0.5, 2, false)}};
    // Join contour 0's front (1, 0) to contour 1's back (4, 0): both are
    // turned round, and contour 1 is appended to contour 0.
    tracer->JoinAlongContainment(chain, 0.5, {End(1, 0, 0, true), End(4, 0, 1, false)}, contours, pending);
    EXPECT_TRUE(contours[1].merged);
    const std::vector<Point3> joined{{3, 0, 0}, {2, 2, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0},
                                     {4, 0, 0}, {4, 0, 0}, {5, 2, 0}, {6, 0, 0}};
    ASSERT_EQ(contours[0].points.size(), joined.size());
    for (std::size_t i = 0; i < joined.size(); ++i)
        EXPECT_EQ(contours[0].points[i].position, joined[i]) << i;
    const auto check = [&](const ContainmentEnd& end, std::size_t contour, bool atFront) {
        EXPECT_EQ(end.contourIndex, contour);
        EXPECT_EQ(end.atFront, atFront);
        // The flag tells where the end's point now is.
        const auto& points = contours[end.contourIndex].points;
        const Point3& p = end.atFront ? points.front().position : points.back().position;
        EXPECT_NEAR(p.GetX(), double(end.containmentSegmentIndex) + end.containmentSegmentTVal, 1e-12);
    };
    check(pending[0].first, 0, false);
    check(pending[0].second, 2, true);
    check(pending[1].first, 0, true);
    check(pending[1].second, 2, false);
}

TEST(ContainmentJoin, ConnectionsNeedTheChainToFollowTheLevel)
{
    // The chain runs up the column x = 2 and back down x = 3: its vertex
    // levels are their heights.
    JoinField field = GridField();
    Chain chain;
    for (int j = 0; j <= 8; ++j)
        chain.push_back(GridVertex(2, j));
    for (int j = 8; j >= 0; --j)
        chain.push_back(GridVertex(3, j));
    chain.push_back(chain.front());
    field.AddContainment(chain);
    struct Case
    {
        const char* name;
        double nearCurveDistance;
        ContainmentEnd a, b;
        bool follows;
    };
    const std::vector<Case> cases{
        {"vertices 3 and 4 within the band", 0.6, End(2, 0.5, 0, false), End(4, 0.5, 1, true), true},
        {"vertex 5 outside the band", 0.6, End(2, 0.5, 0, false), End(5, 0.5, 1, true), false},
        {"over the chain's start, vertices far off", 0.6, End(4, 0.5, 1, true), End(2, 0.5, 0, false), false},
        {"over the chain's start, a wide band", 10, End(4, 0.5, 1, true), End(2, 0.5, 0, false), true},
        // On one segment its edge is sampled at (0.5 - 0.25) of its length
        // from one end: at height 3.25 or 3.75.
        {"one segment, sample within the band", 0.3, End(3, 0.25, 0, false), End(3, 0.5, 1, true), true},
        {"one segment, sample outside the band", 0.2, End(3, 0.25, 0, false), End(3, 0.5, 1, true), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(field.Tracer(c.nearCurveDistance)->ConnectionFollowsLevel(chain, 3.5, c.a, c.b), c.follows);
    }
}

namespace {

// Grid(8) with a containment loop around the band between the rows 3 and
// 4 from x = 1 to 6, eastwards along row 3 and back along row 4; the level
// 3.5 runs through its middle. Segment 5 is its east side, 11 its west.
struct LoopField
{
    LoopField()
    {
        for (int i = 1; i <= 6; ++i)
            chain.push_back(GridVertex(i, 3));
        for (int i = 6; i >= 1; --i)
            chain.push_back(GridVertex(i, 4));
        chain.push_back(chain.front());
        field.AddContainment(chain);
    }

    JoinField field = GridField();
    Chain chain;
    const OpenMesh::FaceHandle face{0};
};

} // namespace

TEST(ContainmentJoin, EndsOnTheChainAreCollectedInChainOrder)
{
    LoopField loop;
    auto tracer = loop.field.Tracer(0.6);
    const std::vector<IsoContour> contours{
        ContourThrough({{0, 3.5, 0}, {1, 3.5, 0}}, 3.5, loop.face),
        ContourThrough({{6, 3.5, 0}, {3, 3.8, 0}, {1, 3.6, 0}}, 3.5, loop.face),
        ContourThrough({{6, 3.6, 0}, {7, 3.5, 0}}, 3.5, loop.face),
        // Closed, and far from the chain.
        ContourThrough({{2, 3.5, 0}, {3, 3.5, 0}, {2, 3.6, 0}, {2, 3.5, 0}}, 3.5, loop.face),
        ContourThrough({{0, 7, 0}, {7, 7, 0}}, 3.5, loop.face),
    };
    std::vector<ContainmentEnd> ends;
    tracer->CollectContainmentEnds(contours, 0, ends);
    struct Expected
    {
        std::size_t segment;
        double t;
        std::size_t contour;
        bool atFront;
    };
    const std::vector<Expected> expected{{5, 0.5, 1, true}, {5, 0.6, 2, true}, {11, 0.4, 1, false},
                                         {11, 0.5, 0, false}};
    ASSERT_EQ(ends.size(), expected.size());
    for (std::size_t i = 0; i < ends.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ends[i].containmentSegmentIndex, expected[i].segment);
        EXPECT_NEAR(ends[i].containmentSegmentTVal, expected[i].t, 1e-12);
        EXPECT_EQ(ends[i].contourIndex, expected[i].contour);
        EXPECT_EQ(ends[i].atFront, expected[i].atFront);
    }
    // Another containment index lists nothing.
    tracer->CollectContainmentEnds(contours, 1, ends);
    EXPECT_TRUE(ends.empty());
}

TEST(ContainmentJoin, MakeConnectionsPairsNeighbouringEnds)
{
    LoopField loop;
    // Contour 0 ends on the west side, contour 1 starts on the east side.
    const std::vector<IsoContour> contours{ContourThrough({{0, 3.5, 0}, {1, 3.5, 0}}, 3.5, loop.face),
                                           ContourThrough({{6, 3.5, 0}, {8, 3.5, 0}}, 3.5, loop.face)};
    const ContainmentEnd east = End(5, 0.5, 1, true), west = End(11, 0.5, 0, false);
    std::vector<ContainmentConnection> connections;

    // Both ways round the loop follow the level.
    loop.field.Tracer(0.6)->MakeConnections({east, west}, 0, 3.5, contours, connections);
    ASSERT_EQ(connections.size(), 2u);
    EXPECT_EQ(connections[0].first.contourIndex, 1u);
    EXPECT_EQ(connections[0].second.contourIndex, 0u);
    EXPECT_EQ(connections[1].first.contourIndex, 0u);

    // A source curve ending near row 4 blocks the way along it.
    loop.field.sources.push_back({GridVertex(4, 5), GridVertex(3, 4)});
    loop.field.Tracer(0.6, 0.2)->MakeConnections({east, west}, 0, 3.5, contours, connections);
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_EQ(connections[0].first.contourIndex, 0u);
    loop.field.sources.clear();

    // One end, or no distance calculator: nothing.
    loop.field.Tracer(0.6)->MakeConnections({east}, 0, 3.5, contours, connections);
    EXPECT_TRUE(connections.empty());
    loop.field.calculators[0] = nullptr;
    loop.field.Tracer(0.6)->MakeConnections({east, west}, 0, 3.5, contours, connections);
    EXPECT_TRUE(connections.empty());
}

TEST(ContainmentJoin, ContoursAlongTheChainAreSnappedOntoIt)
{
    // The contour runs from the east side to the west side close under row
    // 4; it becomes the chain path, in its own direction.
    for (const bool eastFirst : {true, false}) {
        SCOPED_TRACE(eastFirst);
        LoopField loop;
        auto tracer = loop.field.Tracer(0.6);
        std::vector<Point3> points{{6, 3.5, 0}, {4.5, 3.8, 0}, {2.5, 3.8, 0}, {1, 3.5, 0}};
        if (!eastFirst)
            points = std::vector<Point3>(points.rbegin(), points.rend());
        std::vector<IsoContour> contours{ContourThrough(points, 3.5, loop.face)};
        std::vector<ContainmentEnd> ends;
        tracer->CollectContainmentEnds(contours, 0, ends);
        ASSERT_EQ(ends.size(), 2u);
        tracer->SnapContoursToContainment(loop.chain, *loop.field.calculators[0], 3.5, ends, contours);
        std::vector<Point3> path{{6, 3.5, 0}};
        for (int i = 6; i >= 1; --i)
            path.push_back({double(i), 4, 0});
        path.push_back({1, 3.5, 0});
        if (!eastFirst)
            path = std::vector<Point3>(path.rbegin(), path.rend());
        ASSERT_EQ(contours[0].points.size(), path.size());
        for (std::size_t i = 0; i < path.size(); ++i) {
            EXPECT_NEAR((contours[0].points[i].position - path[i]).GetLength(), 0, 1e-12) << i;
            EXPECT_EQ(contours[0].points[i].value, 3.5);
            EXPECT_TRUE(contours[0].points[i].face.is_valid());
        }
    }

    // A point farther than nearCurveDistance keeps the contour as it is.
    LoopField loop;
    auto tracer = loop.field.Tracer(0.6);
    std::vector<IsoContour> contours{
        ContourThrough({{6, 3.5, 0}, {4.5, 3.8, 0}, {3.5, 5, 0}, {1, 3.5, 0}}, 3.5, loop.face)};
    std::vector<ContainmentEnd> ends;
    tracer->CollectContainmentEnds(contours, 0, ends);
    tracer->SnapContoursToContainment(loop.chain, *loop.field.calculators[0], 3.5, ends, contours);
    EXPECT_EQ(contours[0].points.size(), 4u);
}

TEST(ContainmentJoin, ATracedLevelCutByAnIslandClosesAlongIt)
{
    // An island in the ring: rings 2 to 6 between the spokes 15 and 17,
    // taken out of the region by the inside marker. The level 0.475
    // (radius 1.95) crosses it, so the trace gives one open contour from
    // spoke 17 round the ring to spoke 15; the island's outer side (ring 6,
    // level 0.75) lies within nearCurveDistance 0.6 (0.3 in levels) of it.
    JoinField field = AnnulusField();
    std::vector<Chain> curves{{RingVertex(15, 2), RingVertex(15, 6), RingVertex(17, 6), RingVertex(17, 2),
                               RingVertex(15, 2)}};
    geodesic::InsideMarker marker(field.mesh);
    marker.MarkCurves(curves);
    marker.Erode();
    ASSERT_FALSE(field.mesh.property(field.geodesic->vdata_, RingVertex(16, 4)).inside);
    ASSERT_TRUE(field.mesh.property(field.geodesic->vdata_, RingVertex(0, 4)).inside);
    field.AddContainment(curves[0]);

    auto tracer = field.Tracer(0.6);
    std::vector<std::vector<IsoContour>> levels;
    tracer->SampleEdgesAndFaces();
    tracer->MarkDriveCurveBand();
    tracer->TraceIsoContours({0.475}, levels);
    tracer->RemoveIsolatedContours(levels);
    ASSERT_EQ(levels.size(), 1u);
    ASSERT_EQ(levels[0].size(), 1u);
    const std::size_t traced = levels[0][0].points.size();
    EXPECT_GT((levels[0][0].points.front().position - levels[0][0].points.back().position).GetLength(), 0.5);

    tracer->ConnectAlongContainments(levels);
    ASSERT_EQ(levels[0].size(), 1u);
    const IsoContour& joined = levels[0][0];
    EXPECT_EQ(joined.points.front().position, joined.points.back().position);
    // The island's outer side: seven chain vertices up one spoke, along
    // ring 6 and down the other, then the first point again.
    EXPECT_EQ(joined.points.size(), traced + 8);
    double outermost = 0;
    for (const IsoContourPoint& p : joined.points)
        outermost = std::max(outermost, Radius(p.position));
    EXPECT_NEAR(outermost, 2.5, 1e-12);

    // The whole trace writes that one closed polyline.
    JoinField again = AnnulusField();
    geodesic::InsideMarker(again.mesh).MarkCurves(curves);
    geodesic::InsideMarker(again.mesh).Erode();
    again.AddContainment(curves[0]);
    GeodesicContourTracer::PolyLineList out;
    again.Tracer(0.6)->Trace({0.475}, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->Front().GetTipPoint(), out[0]->Back().GetTipPoint());
}
} // namespace contour_joining_test
