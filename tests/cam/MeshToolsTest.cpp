#include "DistanceFixtures.h"
#include "MeshUtilsFixtures.h"

#include "DistTool/DistToolMeshPoint.h"
#include "OpenMeshUtils/DegenerateTriangles.h"
#include "meshtools/OpenMeshTriangleCleaner.h"
#include "meshtools/PolylineEndTrimmer.h"
#include "meshtools/SmoothedNormal.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using meshfixtures::P3;
using Polyline = cadcam::G3dPolyLine<double>;

// A calculator that answers every point with the nearest point and normal
// a function gives, and counts the queries.
class FakeCalculator : public distcalc::G3dIDistCalcMesh<double>
{
public:
    explicit FakeCalculator(std::function<P3(const P3&)> normalAt_) : normalAt(std::move(normalAt_)) {}

    void ReservedOperation1(const Point&, Point&, Point&) const override {}
    void ReservedOperation2(const Point&, Point&, Point&) const override {}
    double CalcDistance(const Point& p, Point& nearest, Point& normal) const override
    {
        queries.push_back(p);
        nearest = P3(p.GetX(), p.GetY(), 0);
        normal = normalAt(p);
        return std::fabs(p.GetZ());
    }
    double CalcDistance(const Point& p, Point& nearest) const override
    {
        Point normal;
        return CalcDistance(p, nearest, normal);
    }
    double CalcDistance(const Point& p) const override { return std::fabs(p.GetZ()); }
    double CalcSquaredDistance(const Point& p) const override { return p.GetZ() * p.GetZ(); }

    mutable std::vector<P3> queries;

private:
    std::function<P3(const P3&)> normalAt;
};

void ExpectNear(const P3& a, const P3& b, double tol = 1e-12)
{
    EXPECT_NEAR(a.GetX(), b.GetX(), tol);
    EXPECT_NEAR(a.GetY(), b.GetY(), tol);
    EXPECT_NEAR(a.GetZ(), b.GetZ(), tol);
}

TEST(SmoothedNormal, SumsTheNormalsOfTheSamplesAround)
{
    const P3 up(0, 0, 1), centre(1, 2, 0.5);
    const struct
    {
        const char* name;
        P3 dir;
        std::size_t queries;
        double factor;
    } cases[] = {
        {"zero direction", P3(0, 0, 0), 1, 1},
        {"along the normal", P3(0, 0, 2), 3, 3},
        {"across the normal", P3(3, 0, 0), 9, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto calc = std::make_shared<FakeCalculator>([&](const P3&) { return up; });
        P3 nearest, normal;
        meshtools::GetNearestPointAndSmoothedNormal(0.1, centre, c.dir, calc, nearest, normal);
        EXPECT_EQ(calc->queries.size(), c.queries);
        ExpectNear(nearest, P3(1, 2, 0));
        ExpectNear(normal, up * c.factor);
    }
}

TEST(SmoothedNormal, SampleOrderAndZeroSampleNormals)
{
    std::vector<P3> samples;
    meshtools::GetSamplePointsAround(0.5, P3(2, 0, 0), P3(0, 0, 0), P3(0, 0, 1), samples);
    const P3 expected[] = {P3(0.5, 0, 0),   P3(-0.5, 0, 0), P3(0, -0.5, 0),  P3(0, 0.5, 0),
                           P3(0.5, -0.5, 0), P3(-0.5, 0.5, 0), P3(0.5, 0.5, 0), P3(-0.5, -0.5, 0)};
    ASSERT_EQ(samples.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i)
        ExpectNear(samples[i], expected[i]);

    // Samples on the +x side find no face: their zero normals are left out
    // instead of making the sum NaN.
    auto calc = std::make_shared<FakeCalculator>(
        [](const P3& p) { return p.GetX() > 1e-9 ? P3(0, 0, 0) : P3(0, 0, 4); });
    P3 nearest, normal;
    meshtools::GetNearestPointAndSmoothedNormal(0.5, P3(0, 0, 0), P3(1, 0, 0), calc, nearest, normal);
    // The centre's 4 plus five samples of 4 / sqrt(4).
    ExpectNear(normal, P3(0, 0, 4 + 5 * 2));
}

Polyline Line(std::initializer_list<P3> points)
{
    Polyline line;
    for (const P3& p : points)
        line.AddPoint(p);
    return line;
}

// The points (0,0,0) ... (10,0,0).
std::shared_ptr<Polyline> Cut()
{
    auto cut = std::make_shared<Polyline>();
    for (int i = 0; i <= 10; ++i)
        cut->AddPoint(P3(i, 0, 0));
    return cut;
}

TEST(PolylineEndTrimmer, TrimsOnlyWhereTheCutMeetsTheLimit)
{
    // A flat floor at z = 0 for the tangent-plane gap.
    const auto floorMesh = meshutilsfixtures::Translated(meshutilsfixtures::Grid(23, 1.0), P3(-5, -11, 0));
    const auto calc = disttool::MakeDistCalcMesh(&floorMesh, false, 4, 10, false);

    const struct
    {
        const char* name;
        bool atEnd;
        Polyline other;
        bool trimmed;
        std::vector<P3> expected; // when trimmed
    } cases[] = {
        {"crossing at the end", true, Line({P3(5.5, -5, 0), P3(5.5, 5, 0)}), true,
         {P3(0, 0, 0), P3(1, 0, 0), P3(2, 0, 0), P3(3, 0, 0), P3(4, 0, 0), P3(5, 0, 0), P3(5.5, 0, 0)}},
        {"crossing at the start", false, Line({P3(7.5, -5, 0), P3(7.5, 5, 0)}), true,
         {P3(7.5, 0, 0), P3(8, 0, 0), P3(9, 0, 0), P3(10, 0, 0)}},
        {"crossing at a point of the cut", true, Line({P3(5, -5, 0), P3(5, 5, 0)}), true,
         {P3(0, 0, 0), P3(1, 0, 0), P3(2, 0, 0), P3(3, 0, 0), P3(4, 0, 0), P3(5, 0, 0)}},
        {"end on the limit", true, Line({P3(10.2, -5, 0), P3(10.2, 5, 0)}), false, {}},
        {"parallel limit", true, Line({P3(0, 1, 0), P3(4, 1, 0), P3(10, 1, 0)}), false, {}},
        {"gap along the normal", true, Line({P3(5.5, -5, 0.3), P3(5.5, 5, 0.3)}), true,
         {P3(0, 0, 0), P3(1, 0, 0), P3(2, 0, 0), P3(3, 0, 0), P3(4, 0, 0), P3(5, 0, 0), P3(5.5, 0, 0)}},
        {"gap sideways", true, Line({P3(5.5, 0.2, -1), P3(5.5, 0.2, 1)}), false, {}},
    };
    const meshtools::PolylineEndTrimmer trimmer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cut = Cut();
        EXPECT_EQ(trimmer.TrimEnd(c.atEnd, c.other, cut, calc), c.trimmed);
        const std::vector<P3> expected = c.trimmed ? c.expected : Cut()->GetPoints();
        ASSERT_EQ(cut->GetPointCount(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            ExpectNear(cut->GetPoints()[i], expected[i]);
    }

    const auto single = std::make_shared<Polyline>(Line({P3(3, 0, 0)}));
    EXPECT_FALSE(trimmer.TrimEnd(true, Line({P3(0, -5, 0), P3(0, 5, 0)}), single, calc));
    EXPECT_EQ(single->GetPointCount(), 1u);
}

TEST(PolylineEndTrimmer, WalkStopsWhereTheCutMovesAwayAgain)
{
    // The cut approaches the limit near its end, leaves it, and crosses it
    // farther in; only the first approach counts, and it is too far.
    const Polyline other = Line({P3(0, 2, 0), P3(10, 2, 0)});
    auto cut = std::make_shared<Polyline>(
        Line({P3(0, 0, 0), P3(2, 3, 0), P3(4, 0, 0), P3(6, 0.5, 0), P3(8, 1.5, 0), P3(9, 1, 0)}));
    const auto before = cut->GetPoints();
    auto calc = std::make_shared<FakeCalculator>([](const P3&) { return P3(0, 0, 1); });
    EXPECT_FALSE(meshtools::PolylineEndTrimmer().TrimEnd(true, other, cut, calc));
    EXPECT_EQ(cut->GetPoints(), before);
}

// OpenMesh meshes for the cleaners.
using OpenMeshUtils::TriMesh;

TriMesh Build(const std::vector<P3>& points, const std::vector<std::array<int, 3>>& faces)
{
    TriMesh mesh;
    std::vector<TriMesh::VertexHandle> v;
    for (const P3& p : points)
        v.push_back(mesh.add_vertex(TriMesh::Point(p.GetX(), p.GetY(), p.GetZ())));
    for (const auto& f : faces)
        mesh.add_face(v[std::size_t(f[0])], v[std::size_t(f[1])], v[std::size_t(f[2])]);
    mesh.update_normals();
    return mesh;
}

// A unit square of two triangles with an ear on its bottom edge whose tip
// lies on that edge.
TriMesh SquareWithFlatEar()
{
    return Build({P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0), P3(0.5, 0, 0)},
                 {{0, 1, 2}, {0, 2, 3}, {1, 0, 4}});
}

// A square whose inner points P = (-1,0), C = (0,0), Q = (1,0) form a
// zero-area face with no border edge.
TriMesh InnerZeroAreaFace()
{
    return Build({P3(-2, -2, 0), P3(2, -2, 0), P3(2, 2, 0), P3(-2, 2, 0), P3(-1, 0, 0), P3(0, 0, 0), P3(1, 0, 0)},
                 {{5, 4, 0}, {6, 5, 1}, {5, 0, 1}, {4, 6, 2}, {4, 2, 3}, {4, 3, 0}, {6, 1, 2}, {4, 5, 6}});
}

// Two triangles over a flat one A M B whose only border edge is A B and
// whose tip M lies on it: its shortest edges are the inner ones.
TriMesh FlatFaceOnTheBorder()
{
    return Build({P3(0, 0, 0), P3(1, 0, 0), P3(0.5, 0, 0), P3(0.5, 1, 0)}, {{0, 2, 3}, {2, 1, 3}, {1, 2, 0}});
}

// A flat face A B C whose border edge A B (length 1) is its shortest edge;
// collapsing that edge would be allowed.
TriMesh FlatFaceWithShortBorderEdge()
{
    return Build({P3(0, 0, 0), P3(1, 0, 0), P3(3, 0, 0), P3(2, -1, 0), P3(1.5, 1, 0)},
                 {{0, 1, 2}, {2, 1, 3}, {0, 2, 4}});
}

// A needle X Y Z on the border edge X Y with angles of about 0, 90 and 90
// degrees: (2 area)^2 / base is 1e-8. Z is an inner vertex, so its short edge
// to Y may be collapsed.
TriMesh NeedleOnTheBorder()
{
    return Build({P3(0, 0, 0), P3(1, 0, 0), P3(1, 1e-4, 0), P3(2, -0.5, 0), P3(0.5, 1, 0)},
                 {{0, 1, 2}, {2, 1, 3}, {0, 2, 4}, {2, 3, 4}});
}

TEST(DegenerateTriangles, BorderSliversGoInnerOnesStay)
{
    const struct
    {
        const char* name;
        TriMesh mesh;
        std::uint64_t passes;
        std::size_t faces, vertices;
        double tolerance = 1e-12;
    } cases[] = {
        {"flat ear", SquareWithFlatEar(), 25, 2, 4},
        {"no passes", SquareWithFlatEar(), 0, 3, 5},
        {"inner zero-area face", InnerZeroAreaFace(), 25, 8, 7},
        {"flat face on the border: inner edge collapsed", FlatFaceOnTheBorder(), 25, 1, 3},
        {"flat face whose border edge is shortest and long", FlatFaceWithShortBorderEdge(), 25, 3, 5},
        {"needle below the tolerance", NeedleOnTheBorder(), 25, 2, 4, 1e-6},
        {"needle above the tolerance", NeedleOnTheBorder(), 25, 4, 5, 1e-12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TriMesh mesh = c.mesh;
        OpenMeshUtils::DeleteDegenerateTriangles(c.tolerance, mesh, c.passes);
        EXPECT_EQ(mesh.n_faces(), c.faces);
        EXPECT_EQ(mesh.n_vertices(), c.vertices);
    }

    // The collapse runs towards the border: the inner vertex lying on the
    // border edge goes, and the border's corners keep their places.
    TriMesh flat = FlatFaceOnTheBorder();
    OpenMeshUtils::DeleteDegenerateTriangles(1e-12, flat, 25);
    std::vector<TriMesh::Point> kept;
    for (const auto v : flat.vertices())
        kept.push_back(flat.point(v));
    std::sort(kept.begin(), kept.end(), [](const TriMesh::Point& a, const TriMesh::Point& b) {
        return std::lexicographical_compare(a.data(), a.data() + 3, b.data(), b.data() + 3);
    });
    const std::vector<TriMesh::Point> corners{{0, 0, 0}, {0.5, 1, 0}, {1, 0, 0}};
    EXPECT_EQ(kept, corners);
}

TEST(DegenerateTriangles, CollapseRemovesZeroAreaFaces)
{
    TriMesh mesh = InnerZeroAreaFace();
    meshtools::CollapseDegenerateTriangles(mesh);
    EXPECT_EQ(mesh.n_faces(), 6u);
    EXPECT_EQ(mesh.n_vertices(), 6u);
    for (const auto f : mesh.faces())
        EXPECT_GT(mesh.calc_face_area(f), 0.1);

    // Nothing to collapse: the mesh stays as it is.
    TriMesh square = Build({P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0)}, {{0, 1, 2}, {0, 2, 3}});
    meshtools::CollapseDegenerateTriangles(square);
    EXPECT_EQ(square.n_faces(), 2u);
    EXPECT_EQ(square.n_vertices(), 4u);
}

Polyline ClosedLoop(const std::vector<P3>& points)
{
    Polyline loop;
    for (const P3& p : points)
        loop.AddPoint(p);
    loop.AddPoint(points.front());
    return loop;
}

TEST(NarrowLoop, Table)
{
    const double d10 = 10 * 3.141592653589793 / 180;
    const P3 a(0, 0, 0), b(1, 0, 0);
    const Polyline triangle10 = ClosedLoop({a, P3(2, 0, 0), P3(2 * std::cos(d10), 2 * std::sin(d10), 0)});
    // Either side of the sliver bound of 16.6665 degrees, both far wider
    // than the width.
    const auto isosceles = [&](double degrees) {
        const double apex = degrees * 3.141592653589793 / 180;
        return ClosedLoop({a, P3(2, 0, 0), P3(2 * std::cos(apex), 2 * std::sin(apex), 0)});
    };
    const Polyline triangle15 = isosceles(15), triangle18 = isosceles(18);
    const Polyline equilateral = ClosedLoop({a, b, P3(0.5, std::sqrt(3.0) / 2, 0)});
    const Polyline rectangle = ClosedLoop({a, P3(2, 0, 0), P3(4, 0, 0), P3(6, 0, 0), P3(6, 0.5, 0),
                                           P3(4, 0.5, 0), P3(2, 0.5, 0), P3(0, 0.5, 0)});
    // The same rectangle started in the middle of a long side: the two
    // sides between its far corners wrap past point 0.
    const Polyline rectangleFromMiddle = ClosedLoop({P3(2, 0, 0), P3(4, 0, 0), P3(6, 0, 0), P3(6, 0.5, 0),
                                                     P3(4, 0.5, 0), P3(2, 0.5, 0), P3(0, 0.5, 0), P3(0, 0, 0)});
    Polyline three;
    three.AddPoint(a);
    three.AddPoint(b);
    three.AddPoint(a);
    Polyline coincident; // AddPoint would fold the copies into one
    coincident.AddPoint(a);
    for (int i = 0; i < 5; ++i)
        coincident.InsertPoint(a, 0);
    const struct
    {
        const char* name;
        const Polyline& loop;
        double width;
        bool narrow;
    } cases[] = {
        {"10 degree triangle, width 0.001", triangle10, 0.001, true},
        {"15 degree triangle, width 0.001", triangle15, 0.001, true},
        {"18 degree triangle, width 0.001", triangle18, 0.001, false},
        {"equilateral triangle, width 0.9", equilateral, 0.9, true},
        {"equilateral triangle, width 0.5", equilateral, 0.5, false},
        {"rectangle 0.5 wide, width 1", rectangle, 1, true},
        {"rectangle 0.5 wide, width 0.1", rectangle, 0.1, false},
        {"rectangle started mid-side, width 1", rectangleFromMiddle, 1, true},
        {"rectangle started mid-side, width 0.1", rectangleFromMiddle, 0.1, false},
        {"three points", three, 0.001, true},
        {"coincident points", coincident, 0.001, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(meshtools::IsNarrowLoop(c.width, c.loop), c.narrow);
    }
}

} // namespace
