/*
 * Drives GeodesicContourTracer and its helper records on small hand-checkable meshes. Most tracer
 * tests build a Tracing, which holds the mesh, the solver and the lists handed to the tracer by
 * address. They write samples, vertex data or tolerances straight into the exposed members, then
 * call a single step and compare its output with worked numbers. No distance propagation is run
 * first, so each step sees exactly the input the test stored. Several tests reuse one tracer or
 * mesh for consecutive calls, so the order of statements inside a test matters.
 */
#include "CamTestSupport.h"
#include "GeodesicFixtures.h"

#include "geodesic/DistInit.h"
#include "geodesic/GeodesicContourTracer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace contour_tracer_test {
using namespace geodesicfixtures;
using geodesic::ChainSegment;
using geodesic::ContainmentPosition;
using geodesic::EdgeCrossing;
using geodesic::EdgeExtraPoint;
using geodesic::GeodesicContourTracer;
using geodesic::IsoContour;
using geodesic::IsoContourFilter;
using geodesic::Point3;
using geodesic::Section;
using Sample = GeodesicContourTracer::SamplePointOnEdge;
using Chain = GeodesicContourTracer::VertexChain;

namespace {

// The number that stands for a value not reached. Fresh vertex records are expected to hold the
// same 1e308, and the tests use it both as a gap to fill and as a sample that must not take part
// in interpolation.
constexpr double kNone = 1e308;

// A tracer over its own mesh and solver; the mesh stays in place.
struct Tracing
{
    // The defaults give the one-field form with no offsets and a zero near-curve distance, so a
    // test names only what it varies. The tracer receives the addresses of the three lists while
    // they are still empty; tests fill them afterwards and the tracer reads the new content.
    explicit Tracing(Mesh m, bool twoFields = false, double offset = 0, double secondOffset = 0,
                     double nearCurveDistance = 0)
        : mesh(std::move(m)), geodesic(std::make_shared<Geodesic>(&mesh, 1.0, false, zero, zero)),
          tracer(mesh, 10.0, twoFields, 1.0, offset, secondOffset, geodesic, false, nearCurveDistance, &calculators,
                 &containment, &sources, 0, 0, false, 0, false, false, 0, 0, 0, 0)
    {
    }

    // The drive curve through the points, as a distance calculator.
    void AddDriveCurve(const std::vector<Point3>& points)
    {
        // The polyline must be complete before the calculator is built from it, and Init must run
        // before the first distance query. Pushing to the list is enough to make the curve known
        // to the tracer, which holds the list's address.
        cadcam::G3dPolyLine<double> line;
        for (const Point3& p : points)
            line.AddPoint(p);
        auto calculator = std::make_shared<cadcam::DistCalcPolyLineOpt>(line);
        calculator->Init();
        calculators.push_back(calculator);
    }

    // Turns an OpenMesh point into the Point3 used by the contour code, so that positions can be
    // subtracted and measured with GetLength.
    Point3 PointOf(OpenMesh::VertexHandle v) const
    {
        const auto& p = mesh.point(v);
        return {p[0], p[1], p[2]};
    }

    // Members are constructed in this order, whatever the initialiser list says. The solver reads
    // zero and the mesh address, and the tracer reads the mesh, the solver and the addresses of
    // the lists, so the tracer has to stay last. Destruction runs backwards, so the tracer goes
    // while the mesh and solver still exist.
    double zero = 0;
    Mesh mesh;
    std::shared_ptr<Geodesic> geodesic;
    GeodesicContourTracer::DistanceCalculators calculators;
    std::vector<Chain> containment;
    std::vector<Chain> sources;
    GeodesicContourTracer tracer;
};

// Spreads the values evenly along an edge: with eleven of them, value 0 sits at t = 0, value 2 at
// t = 0.2 and the last at t = 1.
std::vector<Sample> Regular(const std::vector<double>& values)
{
    return RegularSamples<Sample>(values);
}

// A field whose value equals its parameter, so a result shows directly which sample it came from.
std::vector<Sample> Linear()
{
    return Regular({0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0});
}

// The default face of -1 is OpenMesh's invalid handle, for tests in which the face plays no part.
Section MakeSection(const Point3& a, const Point3& b, int face = -1)
{
    Section s;
    s.Point1 = a;
    s.Point2 = b;
    s.Face = OpenMesh::FaceHandle(face);
    return s;
}

// Gives each point the contour's own level and one common face, as if the whole contour lay in a
// single triangle.
IsoContour MakeContour(double isoValue, const std::vector<Point3>& points, int face = -1)
{
    IsoContour contour;
    contour.IsoValue = isoValue;
    for (const Point3& p : points) {
        geodesic::IsoContourPoint point;
        point.position = p;
        point.value = isoValue;
        point.face = OpenMesh::FaceHandle(face);
        contour.points.push_back(point);
    }
    return contour;
}

// Drops values and faces, so that a whole contour can be compared by position in one expectation.
std::vector<Point3> Positions(const IsoContour& contour)
{
    std::vector<Point3> out;
    for (const auto& p : contour.points)
        out.push_back(p.position);
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
// Records and shared operations

TEST(DriveCurveRecords, IsNotEqualTreatsNanAsNotEqual)
{
    // Comparisons with NaN are false, so a plain "difference greater than tolerance" would report
    // NaN as equal; the 1e300 row shows that no large tolerance hides it either. The tolerance
    // itself still counts as equal: 1 and 1.5 with 0.5 are not different, and these numbers are
    // exact in binary.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double a, b, tol;
        bool expected;
    } cases[] = {{1, 1, 0, false}, {1, 1.5, 0.5, false}, {1, 1.5000001, 0.5, true}, {nan, 1, 1e300, true},
                 {1, nan, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.tol);
        EXPECT_EQ(geodesic::IsNotEqual(c.a, c.b, c.tol), c.expected);
    }
}

TEST(DriveCurveRecords, FreshVertexRecordsAreUnreachedAndInRegion)
{
    // With a solver, the records must be the ones the solver already registered on the mesh under
    // "vdata_", so that both work on the same data. The handle is looked up before DistInitT is
    // built to prove that it was there first.
    Mesh mesh = Diamond();
    auto solver = std::make_shared<Geodesic>(&mesh, 1.0, false, 0.0, 0.0);
    OpenMesh::VPropHandleT<VertexData> before;
    ASSERT_TRUE(mesh.get_property_handle(before, "vdata_"));
    mh::DistInitT<Mesh> init(mesh, solver);
    EXPECT_EQ(init.vertexDataHandle, before);

    // Without a solver there is nothing to share, so DistInitT has to add records of its own to a
    // mesh that has none. The ASSERT on the handle stops the test before an invalid handle is used
    // as an index.
    Mesh fresh = Diamond();
    mh::DistInitT<Mesh> own(fresh, nullptr);
    ASSERT_TRUE(own.vertexDataHandle.is_valid());
    for (auto v : fresh.vertices()) {
        const VertexData& d = fresh.property(own.vertexDataHandle, v);
        EXPECT_EQ(d.distance, 1e308);
        EXPECT_EQ(d.distance2, 1e308);
        EXPECT_TRUE(d.inside);
        EXPECT_FALSE(d.onCurve);
        EXPECT_FALSE(d.excluded);
    }
}

// Diamond: 0 (0, 0), 1 (3, 0), 2 (1.5, 2), 3 (1.5, -2). The cases run on
// one mesh, so marks and blocks left by a case are cleared by the next.
TEST(DriveCurveRecords, VerticesOutsideTheRegionAndTheBoxAreExcludedAndTheirEdgesBlocked)
{
    // An edge is blocked when both its ends are excluded. In the first case vertices 1, 2 and 3
    // are out, which blocks 1-2 and 3-1, while the edges at vertex 0 keep one free end. In the
    // third case 2 and 3 are out but share no edge, so nothing is blocked.
    Mesh mesh = Diamond();
    auto solver = std::make_shared<Geodesic>(&mesh, 1.0, false, 0.0, 0.0);
    mh::DistInitT<Mesh> init(mesh, solver);
    struct Case
    {
        Mesh::Point min, max;
        std::array<bool, 4> inside, excluded;
        std::vector<std::pair<int, int>> blocked;
    } cases[] = {
        {{-1, -1, 0}, {1, 1, 0}, {false, false, false, false}, {false, true, true, true}, {{1, 2}, {3, 1}}},
        {{-1, -1, 0}, {1, 1, 0}, {false, false, true, false}, {false, true, false, true}, {{3, 1}}},
        // On the box counts as inside it.
        {{0, 0, 0}, {3, 0, 0}, {false, false, false, false}, {false, false, true, true}, {}},
        {{5, 5, 5}, {6, 6, 6}, {true, true, true, true}, {false, false, false, false}, {}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        // The inside flags are the input and must be set before the call; a vertex is kept if it
        // is flagged inside or lies in the box. The last case has a box far from the mesh and
        // still excludes nothing, because all four flags are set.
        for (int v = 0; v < 4; ++v)
            mesh.property(init.vertexDataHandle, Mesh::VertexHandle(v)).inside = c.inside[std::size_t(v)];
        init.ExcludeOutsideBox(c.min, c.max);
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ(mesh.property(init.vertexDataHandle, Mesh::VertexHandle(v)).excluded,
                      c.excluded[std::size_t(v)])
                << v;
        // Goes over the whole mesh rather than the listed edges, so that a block left over from an
        // earlier case is noticed.
        for (auto e : mesh.edges()) {
            const bool blocked = std::any_of(c.blocked.begin(), c.blocked.end(), [&](const auto& ab) {
                return EdgeBetween(mesh, ab.first, ab.second) == e;
            });
            EXPECT_EQ(mesh.property(solver->ep_blocked_, e), blocked) << e.idx();
        }
    }
}

TEST(DriveCurveRecords, SplitAtMidpointOfABoundaryEdgeSplitsItsOneTriangle)
{
    Mesh mesh = Diamond();
    // Edge 1-2 belongs only to triangle 0-1-2, so the split turns two faces into three. The new
    // vertex gets the next index, 4, and lies halfway between (3, 0) and (1.5, 2), at (2.25, 1).
    const auto boundary = EdgeBetween(mesh, 1, 2);
    ASSERT_TRUE(mesh.is_boundary(boundary));
    geodesic::SplitEdgeAtMidpoint(boundary, mesh);
    EXPECT_EQ(mesh.n_faces(), 3u);
    EXPECT_EQ(mesh.n_vertices(), 5u);
    EXPECT_EQ(mesh.point(OpenMesh::VertexHandle(4)), Mesh::Point(2.25, 1, 0));

    // The middle edge has a triangle on both sides, so each is cut in two and the count goes from
    // three to five. The edge is looked up again by its end vertices after the first split changed
    // the mesh.
    geodesic::SplitEdgeAtMidpoint(EdgeBetween(mesh, 0, 1), mesh);
    EXPECT_EQ(mesh.n_faces(), 5u);
    EXPECT_EQ(mesh.point(OpenMesh::VertexHandle(5)), Mesh::Point(1.5, 0, 0));
}

TEST(DriveCurveRecords, DumpsWriteContoursToStandardOutput)
{
    // The expected text fixes the whole layout, including the face printed as a plain index and
    // the blank line that closes a contour.
    const IsoContour contour = MakeContour(0.5, {{1, 2, 3}, {1.5, 0, -2}}, 4);
    testing::internal::CaptureStdout();
    geodesic::DumpIsoContours({contour});
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "IsoContour (IsoValue: 0.5)\n  Point 0: (1, 2, 3) Face: 4\n  Point 1: (1.5, 0, -2) Face: 4\n\n");
}

TEST(ContourTracer, PropertiesComeAndGoWithTheTracer)
{
    // The solver is created before the first count, so any edge or face properties it registers
    // belong to the baseline and only the tracer's are measured.
    Mesh mesh = Grid(2);
    auto solver = std::make_shared<Geodesic>(&mesh, 1.0, false, 0.0, 0.0);
    // Live edge and face properties; removed ones leave empty slots.
    const auto count = [&] {
        return std::count_if(mesh.eprops_begin(), mesh.eprops_end(), [](auto* p) { return p != nullptr; }) +
               std::count_if(mesh.fprops_begin(), mesh.fprops_end(), [](auto* p) { return p != nullptr; });
    };
    // The count covers edge and face properties only: it must rise by four while the tracer lives
    // and fall back once the inner scope ends. A tracer that kept its properties would make the
    // mesh grow with each one built.
    const auto before = count();
    GeodesicContourTracer::DistanceCalculators none;
    // An empty chain gives no end points, a one-vertex chain its vertex twice.
    std::vector<Chain> sources{{}, {OpenMesh::VertexHandle(4)}, {OpenMesh::VertexHandle(0), OpenMesh::VertexHandle(8)}};
    {
        GeodesicContourTracer tracer(mesh, 1, false, 2, 0, 0, solver, false, 0, &none, nullptr, &sources, 0, 0, false,
                                     0, false, false, 0, 0, 0, 0);
        EXPECT_EQ(count(), before + 4);
        // The empty chain adds nothing, the chain {4} adds the grid centre (1, 1) twice, and {0,
        // 8} adds its first and last vertices, the opposite corners.
        const std::vector<Point3> ends{{1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {2, 2, 0}};
        EXPECT_EQ(tracer.curveEndPoints, ends);
        EXPECT_EQ(tracer.vertexDataProperty, solver->vdata_);
        EXPECT_NEAR(tracer.cosFourDegrees, std::cos(4 * M_PI / 180), 1e-15);
        EXPECT_NEAR(tracer.sinOneDegree, std::sin(M_PI / 180), 1e-15);
        EXPECT_NEAR(tracer.halfSqrtTwo, std::sqrt(0.5), 1e-15);
    }
    EXPECT_EQ(count(), before);
}

TEST(ContourTracer, IsoValueAtFieldEnd)
{
    // With one field and no offset, level 0 is the field's end. 5e-11 still counts as zero and
    // 1e-9 does not, so the tolerance lies between the two.
    Tracing plain(Diamond());
    EXPECT_TRUE(plain.tracer.IsIsoValueAtFieldEnd(5e-11));
    EXPECT_FALSE(plain.tracer.IsIsoValueAtFieldEnd(1e-9));
    // Level 1 is an end only of the two-field form.
    EXPECT_FALSE(plain.tracer.IsIsoValueAtFieldEnd(1));

    // A nonzero first offset means that level 0 is no longer where the field ends.
    Tracing shifted(Diamond(), false, 0.5);
    EXPECT_FALSE(shifted.tracer.IsIsoValueAtFieldEnd(0));

    // With two fields each end depends on its own offset: the first governs level 0 and the second
    // level 1. Here only the first is nonzero, so level 1 remains an end; the next tracer shows
    // the reverse, with 0.25 on the second.
    Tracing two(Diamond(), true, 0.5, 0);
    EXPECT_FALSE(two.tracer.IsIsoValueAtFieldEnd(0));
    EXPECT_TRUE(two.tracer.IsIsoValueAtFieldEnd(1));
    Tracing twoShifted(Diamond(), true, 0, 0.25);
    EXPECT_FALSE(twoShifted.tracer.IsIsoValueAtFieldEnd(1));
}

// ---------------------------------------------------------------------------
// Edge samples, crossings and containment positions

class EdgeSamplesTest : public ::testing::Test
{
protected:
    // gtest builds the fixture anew for each test, so stored samples do not carry over. The
    // tracing has to be declared before the handles, which are looked up in its mesh.
    Tracing t{Diamond()};
    OpenMesh::EdgeHandle edge = EdgeBetween(t.mesh, 0, 1);
    // Stored sample lists start at the to-vertex of this halfedge. Reading through h1 therefore
    // gives them in stored order, and reading through h0 gives them reversed.
    OpenMesh::HalfedgeHandle h0 = t.mesh.halfedge_handle(edge, 0);
    OpenMesh::HalfedgeHandle h1 = t.mesh.halfedge_handle(edge, 1);

    // Replaces the edge's whole list, bypassing whatever would normally fill it, so a test can
    // also store lists of an unexpected length.
    void Store(std::vector<Sample> samples) { t.mesh.property(t.tracer.edgeSamplesProperty, edge) = samples; }
};

TEST_F(EdgeSamplesTest, RegularSamplesGiveTheLargestAsExtra)
{
    // The value 0.9 appears at t = 0.2 and again at t = 0.4, which makes the choice between equal
    // maxima visible.
    Store(Regular({0.1, 0.2, 0.9, 0.3, 0.9, 0.2, 0.1, 0, 0, 0, 0}));
    std::optional<Sample> extra;
    const auto samples = t.tracer.GetEdgeSamples(h1, extra);
    EXPECT_EQ(samples.size(), 11u);
    ASSERT_TRUE(extra);
    // The first of equal maxima.
    EXPECT_DOUBLE_EQ(extra->t, 0.2);
    EXPECT_EQ(extra->value, 0.9);
    EXPECT_DOUBLE_EQ(samples.front().t, 0);

    // Read from the other side the list is reversed and the extra measured
    // from there.
    const auto reversed = t.tracer.GetEdgeSamples(h0, extra);
    // The samples keep their stored parameters, so the reversed list begins at t = 1, while the
    // extra becomes 1 - 0.2 = 0.8. Searching the reversed list would have met the other maximum
    // first and given 0.6, so the choice is made in stored order.
    EXPECT_DOUBLE_EQ(reversed.front().t, 1);
    EXPECT_DOUBLE_EQ(extra->t, 0.8);

    // A largest sample that was never reached is no extra.
    Store(Regular({0.1, 0.2, kNone, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}));
    // The optional still holds the result of the previous call, so this also checks that it is
    // emptied.
    t.tracer.GetEdgeSamples(h1, extra);
    EXPECT_FALSE(extra);
}

TEST_F(EdgeSamplesTest, StoredExtraSampleIsTakenOutOfTheList)
{
    // A Sample is written value first, then parameter: the inserted one has value 0.7 at t = 0.35,
    // between the regular samples at 0.3 and 0.4. Being off the regular spacing is what marks it
    // as the extra. Read through h0 its parameter is 1 - 0.35 = 0.65.
    std::vector<Sample> twelve = Linear();
    twelve.insert(twelve.begin() + 4, Sample{0.7, 0.35});
    Store(twelve);
    std::optional<Sample> extra;
    const auto samples = t.tracer.GetEdgeSamples(h0, extra);
    ASSERT_EQ(samples.size(), 11u);
    ASSERT_TRUE(extra);
    EXPECT_DOUBLE_EQ(extra->t, 0.65);
    EXPECT_EQ(extra->value, 0.7);
    EXPECT_DOUBLE_EQ(samples.front().t, 1.0);
    EXPECT_DOUBLE_EQ(samples.back().t, 0.0);

    // Twelve samples whose first eleven are regular keep all twelve.
    std::vector<Sample> trailing = Linear();
    trailing.push_back({0.5, 1.0});
    Store(trailing);
    EXPECT_EQ(t.tracer.GetEdgeSamples(h1, extra).size(), 12u);

    // The triangle form places the extra on the mesh.
    Store(twelve);
    std::vector<Sample> a, b, c;
    // Starts with two dummy entries, so the expected size of one proves that the output is cleared
    // before it is filled.
    std::vector<EdgeExtraPoint> extras{{}, {}};
    // The other two edges get an unreached value as their largest sample and so yield no extra.
    // What remains can only come from the edge of h0.
    const auto next = t.mesh.next_halfedge_handle(h0);
    for (auto e : {t.mesh.edge_handle(next), t.mesh.edge_handle(t.mesh.next_halfedge_handle(next))})
        t.mesh.property(t.tracer.edgeSamplesProperty, e) = Regular({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kNone});
    t.tracer.GetTriangleEdgeSamples(h0, next, t.mesh.next_halfedge_handle(next), a, b, c, extras);
    ASSERT_EQ(extras.size(), 1u);
    // Stored parameters start at the to-vertex of halfedge 0.
    const Point3 start = t.PointOf(t.mesh.to_vertex_handle(h0));
    const Point3 end = t.PointOf(t.mesh.from_vertex_handle(h0));
    // The distance is 0.35 of the edge from the to-vertex, the same place as 0.65 from the
    // from-vertex, so the reversal must be applied to both the parameter and the direction.
    EXPECT_NEAR((extras[0].position - (start + (end - start) * 0.35)).GetLength(), 0, 1e-15);
    EXPECT_EQ(extras[0].value, 0.7);
    EXPECT_EQ(a.size(), 11u);
}

TEST_F(EdgeSamplesTest, SampleCountsOutsideElevenToTwelveAreRefused)
{
    std::optional<Sample> extra;
    // Ten samples are one short and thirteen one too many. The two cases have different messages,
    // and the type is pinned as logic_error by a second call, since MessageOf looks only at the
    // text.
    std::vector<Sample> ten = Linear();
    ten.pop_back();
    Store(ten);
    EXPECT_EQ(MessageOf([&] { t.tracer.GetEdgeSamples(h0, extra); }), "DEFICIENT_EDGES_SAMPLING");
    EXPECT_THROW(t.tracer.GetEdgeSamples(h0, extra), std::logic_error);
    std::vector<Sample> thirteen = Linear();
    thirteen.push_back({0.5, 1});
    thirteen.push_back({0.5, 1});
    Store(thirteen);
    EXPECT_EQ(MessageOf([&] { t.tracer.GetEdgeSamples(h0, extra); }), "EXCESSIVE_EDGES_SAMPLING");

    // Without a stored extra the two-field form has no rule yet.
    Tracing two(Diamond(), true);
    // The edge and halfedge handles come from the fixture's mesh. They fit this one too because
    // both are built by Diamond and number their elements alike.
    two.mesh.property(two.tracer.edgeSamplesProperty, edge) = Linear();
    EXPECT_THROW(two.tracer.GetEdgeSamples(h0, extra), std::runtime_error);
    EXPECT_EQ(MessageOf([&] { two.tracer.GetEdgeSamples(h0, extra); }), "todo...");
}

TEST_F(EdgeSamplesTest, IsoCrossingsOnOneEdge)
{
    // The ends are passed in rather than taken from the edge, and a length of 10 makes x ten times
    // the parameter. For level 0.35 the bracket is 0.3 to 0.4 and the crossing halfway between, at
    // x = 3.5; on the falling field the same values sit at t = 0.7 and 0.6, giving 6.5.
    const Point3 p0{0, 0, 0};
    const Point3 p1{10, 0, 0};
    struct Case
    {
        const char* name;
        std::vector<double> values;
        double iso;
        std::vector<std::array<double, 3>> expected; // x, tLow, tHigh
    } cases[] = {
        {"interpolated", {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}, 0.35, {{3.5, 0.3, 0.4}}},
        {"falling", {1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0}, 0.35, {{6.5, 0.6, 0.7}}},
        {"run on the level", {0, 0.1, 0.2, 0.5, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1}, 0.5, {{3, 0.3, 0.3}, {4, 0.4, 0.4}}},
        {"one sample on the level", {0, 0.1, 0.2, 0.3, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1}, 0.5,
         {{4, 0.4, 0.4}, {4, 0.4, 0.4}}},
        {"unreached neighbour", {0, 0.1, 0.2, 0.3, 0.4, kNone, kNone, kNone, kNone, kNone, kNone}, 0.45, {}},
        {"last sample on the level", {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95}, 0.95,
         {{10, 1, 1}}},
    };
    // A sample exactly on the level gives a crossing of zero width, with tLow equal to tHigh. A
    // run on the level gives one crossing for each end, so a run of a single sample gives the same
    // crossing twice, while the last sample on its own gives one. Between 0.4 and an unreached
    // sample there is no crossing, although 0.45 lies between the two numbers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(Regular(c.values));
        const std::vector<EdgeCrossing> found = t.tracer.FindIsoCrossingsOnEdge(p0, p1, edge, c.iso);
        ASSERT_EQ(found.size(), c.expected.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_NEAR(found[i].point.GetX(), c.expected[i][0], 1e-12);
            EXPECT_DOUBLE_EQ(found[i].tLow, c.expected[i][1]);
            EXPECT_DOUBLE_EQ(found[i].tHigh, c.expected[i][2]);
            EXPECT_EQ(found[i].edge, edge);
        }
    }
}

TEST_F(EdgeSamplesTest, CrossingsAroundAVertexAndEqualValueSections)
{
    // Vertex 0 meets three edges; each gets a field rising linearly from
    // the vertex.
    for (auto e : t.mesh.ve_range(OpenMesh::VertexHandle(0))) {
        // The list starts at the to-vertex of halfedge 0. If that is vertex 0 the rising list
        // already fits; otherwise it must be stored falling, so that the field is zero at vertex 0
        // on each edge.
        std::vector<Sample> samples = Linear();
        if (t.mesh.to_vertex_handle(t.mesh.halfedge_handle(e, 0)) != OpenMesh::VertexHandle(0))
            samples = Regular({1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0});
        t.mesh.property(t.tracer.edgeSamplesProperty, e) = samples;
    }
    // The one entry present beforehand must be gone afterwards: three edges give exactly three
    // crossings.
    std::vector<EdgeCrossing> crossings(1);
    t.tracer.CollectCrossingsAroundVertex(0.25, OpenMesh::VertexHandle(0), crossings);
    ASSERT_EQ(crossings.size(), 3u);
    for (const EdgeCrossing& c : crossings) {
        const Point3 v0 = t.PointOf(OpenMesh::VertexHandle(0));
        const auto h = t.mesh.halfedge_handle(c.edge, 0);
        const double length = (t.PointOf(t.mesh.to_vertex_handle(h)) - t.PointOf(t.mesh.from_vertex_handle(h))).GetLength();
        // Level 0.25 lies a quarter of the way out from vertex 0, whatever the edge's length: 0.75
        // on the middle edge of length 3 and 0.625 on the two of length 2.5.
        EXPECT_NEAR((c.point - v0).GetLength(), 0.25 * length, 1e-12);
    }

    // A section over samples 3..5 of the middle edge, in the face of its
    // halfedge 0.
    const Section s = t.tracer.MakeEqualValueSegment(edge, Linear(), 3, 5);
    const Point3 a = t.PointOf(t.mesh.to_vertex_handle(h0));
    const Point3 b = t.PointOf(t.mesh.from_vertex_handle(h0));
    EXPECT_NEAR((s.Point1 - (a + (b - a) * 0.3)).GetLength(), 0, 1e-15);
    EXPECT_NEAR((s.Point2 - (a + (b - a) * 0.5)).GetLength(), 0, 1e-15);
    EXPECT_EQ(s.Face, t.mesh.face_handle(h0));
    EXPECT_FALSE(s.Separator);
    // A boundary edge takes the face on its other side.
    const auto boundary = EdgeBetween(t.mesh, 1, 2);
    EXPECT_EQ(t.tracer.MakeEqualValueSegment(boundary, Linear(), 0, 1).Face, OpenMesh::FaceHandle(0));
}

TEST_F(EdgeSamplesTest, EdgeOnContainmentLoops)
{
    using V = OpenMesh::VertexHandle;
    // The middle edge runs from vertex 0 to vertex 1 (length 3); it lies in
    // both loops, the later one wins.
    t.containment = {{V(2), V(0), V(1)}, {V(3), V(1), V(0), V(2)}, {V(2), V(3)}};
    // Start values that are not among the expected results, so an output left unwritten shows up.
    std::uint64_t loop = 9, segment = 9;
    double parameter = -1;
    t.tracer.LocateEdgeOnContainment(edge, {1.0, 0, 0}, loop, segment, parameter);
    EXPECT_EQ(loop, 1u);
    EXPECT_EQ(segment, 1u);
    // The parameter follows the loop's direction, not the edge's. Loop 1 passes from vertex 1 at x
    // = 3 to vertex 0, so x = 1 is 2 of 3 units along.
    EXPECT_DOUBLE_EQ(parameter, 2.0 / 3);

    // Leaves only the first loop, which runs from vertex 0 to vertex 1. The point at x = 5 would
    // give 5/3 and is clamped to 1; the edge is found by its vertices, so a point beyond its end
    // does not prevent the match.
    t.containment.pop_back();
    t.containment.pop_back();
    t.tracer.LocateEdgeOnContainment(edge, {5.0, 0, 0}, loop, segment, parameter);
    EXPECT_EQ(loop, 0u);
    EXPECT_EQ(segment, 1u);
    EXPECT_EQ(parameter, 1.0);

    // Neither vertex of the middle edge is in this loop, so the lookup has to throw rather than
    // return a nearest position.
    t.containment = {{V(2), V(3)}};
    EXPECT_EQ(MessageOf([&] { t.tracer.LocateEdgeOnContainment(edge, {}, loop, segment, parameter); }),
              "COULD_NOT_FIND_EDGE_HANDLE_ON_CONTAINMENT");
    EXPECT_THROW(t.tracer.LocateEdgeOnContainment(edge, {}, loop, segment, parameter), std::logic_error);
}

// ---------------------------------------------------------------------------
// Contour assembly and tests

TEST(ContourAssembly, SectionsWithinTheJoinToleranceJoin)
{
    Tracing t(Diamond());
    // The gap of 0.05 between the first two sections is below this tolerance, so they join; the
    // third starts 3 units away and opens a contour of its own. The joint becomes one point, taken
    // from the start of the later section: 1.05, not 1.
    t.tracer.joinTolerance = 0.1;
    std::vector<Section> sections{MakeSection({0, 0, 0}, {1, 0, 0}, 0), MakeSection({1.05, 0, 0}, {2, 0, 0}, 1),
                                  MakeSection({5, 0, 0}, {6, 0, 0}, 2)};
    std::vector<IsoContour> contours;
    t.tracer.AssembleIsoContours(0.5, sections, contours);
    ASSERT_EQ(contours.size(), 2u);
    EXPECT_EQ(Positions(contours[0]), (std::vector<Point3>{{0, 0, 0}, {1.05, 0, 0}, {2, 0, 0}}));
    EXPECT_EQ(contours[0].IsoValue, 0.5);
    EXPECT_FALSE(contours[0].merged);
    // An inner point carries the face of the section that starts there, not of the one that ends
    // there.
    EXPECT_EQ(contours[0].points[1].face, OpenMesh::FaceHandle(1));
    EXPECT_EQ(contours[0].points[1].value, 0.5);
    EXPECT_EQ(Positions(contours[1]), (std::vector<Point3>{{5, 0, 0}, {6, 0, 0}}));

    // A gap at the tolerance does not join.
    std::vector<Section> apart{MakeSection({0, 0, 0}, {1, 0, 0}), MakeSection({1.1, 0, 0}, {2, 0, 0})};
    contours.clear();
    t.tracer.AssembleIsoContours(0.5, apart, contours);
    EXPECT_EQ(contours.size(), 2u);
}

TEST(ContourAssembly, MiddleSeedIsOrderedFromTheBackwardEnd)
{
    Tracing t(Diamond());
    t.tracer.joinTolerance = 0.1;
    // The seed is the middle piece; its neighbours point the other way.
    std::vector<Section> sections{MakeSection({1, 0, 0}, {2, 0, 0}, 0), MakeSection({1, 0, 0}, {0, 0, 0}, 1),
                                  MakeSection({3, 0, 0}, {2, 0, 0}, 2)};
    std::vector<IsoContour> contours;
    // Both neighbours are found by their Point1 or Point2, whichever touches the open end, and are
    // turned round when they run against the contour. The turning is done in the caller's list,
    // which is why it is passed as a variable and inspected below.
    t.tracer.AssembleIsoContours(0.25, sections, contours);
    ASSERT_EQ(contours.size(), 1u);
    EXPECT_EQ(Positions(contours[0]), (std::vector<Point3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
    std::vector<int> faces;
    for (const auto& p : contours[0].points)
        faces.push_back(p.face.idx());
    // Each point has the face of the section leaving it: 1, then the seed's 0, then 2. No section
    // leaves the last point, so it repeats the face of the section that arrives.
    EXPECT_EQ(faces, (std::vector<int>{1, 0, 2, 2}));
    // The sections now all run along the contour.
    EXPECT_EQ(sections[1].Point1, Point3(0, 0, 0));
    EXPECT_EQ(sections[2].Point1, Point3(2, 0, 0));
}

TEST(ContourAssembly, PairsOfChainedEndPoints)
{
    const Mesh mesh = Diamond();
    struct Case
    {
        const char* name;
        std::vector<Point3> ends;
        std::vector<ChainSegment> segments;
        // Each pair holds indices into ends, with the end where the walk started first.
        std::vector<std::pair<std::size_t, std::size_t>> expected;
    } cases[] = {
        {"one chain", {{0, 0, 0}, {5, 5, 5}, {2, 0, 0}},
         {{{1, 0, 0}, {0, 0, 0}, false}, {{1, 0, 0}, {2, 0, 0}, true}},
         {{0, 2}}},
        {"flagged chain", {{0, 0, 0}, {2, 0, 0}}, {{{0, 0, 0}, {1, 0, 0}, true}, {{1, 0, 0}, {2, 0, 0}, true}}, {}},
        {"back to its start", {{0, 0, 0}, {5, 5, 5}},
         {{{0, 0, 0}, {1, 0, 0}, false}, {{1, 0, 0}, {0, 1, 0}, false}, {{0, 1, 0}, {0, 0, 0}, false}},
         {}},
        // The flagged chain marks both its ends visited, so the second chain
        // is walked only from end 2.
        {"visited ends", {{0, 0, 0}, {2, 0, 0}, {9, 0, 0}},
         {{{0, 0, 0}, {2, 0, 0}, true}, {{2, 0, 0}, {9, 0, 0}, false}},
         {{2, 1}}},
    };
    // The walk matches segments by either end: in the first case segment 0 is stored backwards and
    // end 0 still reaches end 2. One flagged segment there does not suppress the pair, while the
    // chain with both flagged gives none. A closed chain comes back to its own start and gives no
    // pair with itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::size_t, std::size_t>> pairs;
        GeodesicContourTracer::PairChainedEndPoints(mesh, c.ends, c.segments, pairs);
        EXPECT_EQ(pairs, c.expected);
    }
}

TEST(ContourTests, BlendCandidates)
{
    const Point3 p{0, 0, 0};
    const Point3 q{2, 0, 0};
    // Leaving p and q at right angles to each other: the reference is 90
    // degrees, so a turn past 110 degrees is refused.
    const Point3 s = Point3(1, 1, 0).Normalized();
    const Point3 u = Point3(-1, 1, 0).Normalized();
    // Places the candidate above the middle of p-q so that the path p-r-q turns by exactly the
    // given angle: it climbs at half the angle and descends at half the angle. 110.5 and 109.5
    // thus fall just either side of the 110 degree limit.
    const auto apex = [](double turnDegrees) { return Point3(1, std::tan(turnDegrees / 2 * M_PI / 180), 0); };
    struct Case
    {
        const char* name;
        Point3 r;
        double factor, gap, span;
        bool expected;
    } cases[] = {
        {"turn past the allowance", apex(110.5), 1, 0, 1, true},
        {"turn within the allowance", apex(109.5), 1, 0, 1, false},
        {"close to p at the exact factor", {0.01, -0.01, 0}, 0.5, 1, 2, true},
        {"close to p at another factor", {0.01, -0.01, 0}, 0.6, 1, 2, false},
        {"candidate on p", p, 0.5, 1, 2, false},
    };
    // The two rows close to p differ only in the factor: 0.5 refuses the candidate, 0.6 lets it
    // through. A candidate exactly on p is accepted even with the factor of 0.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GeodesicContourTracer::RejectsBlendPoint(p, q, c.r, s, u, c.factor, c.gap, c.span), c.expected);
    }
}

TEST(ContourTests, PositionsBetweenOthersOnALoop)
{
    const auto at = [](std::uint64_t segment, double t) { return ContainmentPosition{segment, t, 0}; };
    struct Case
    {
        ContainmentPosition p, q, r;
        bool expected;
    } cases[] = {
        {at(1, 0.5), at(2, 0), at(3, 0.2), true},   {at(1, 0.5), at(1, 0.4), at(3, 0.2), false},
        {at(1, 0.5), at(3, 0.2), at(3, 0.2), false}, {at(3, 0), at(4, 0), at(1, 0), true},
        {at(3, 0), at(0, 0.5), at(1, 0), true},      {at(3, 0), at(2, 0), at(1, 0), false},
        // p equal to r: everything else is between.
        {at(1, 0.5), at(2, 0), at(1, 0.5), true},   {at(1, 0.5), at(1, 0.5), at(1, 0.5), false},
    };
    // Positions are ordered by segment and then by parameter, and the loop is walked forward from
    // p to r. From segment 3 to segment 1 the walk wraps, so 4 and 0 lie between and 2 does not. A
    // position equal to r is not between.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.q.segment << " " << c.q.t);
        EXPECT_EQ(GeodesicContourTracer::IsBetween(c.p, c.q, c.r), c.expected);
    }
}

TEST(ContourTests, ContourOffAStretchOfTheContainment)
{
    cadcam::G3dPolyLine<double> line;
    for (double x : {0.0, 1.0, 2.0, 3.0})
        line.AddPoint({x, 0, 0});
    cadcam::DistCalcPolyLineOpt containment(line);
    containment.Init();
    // The stretch runs from x = 0.5 to x = 1.5 on a containment along the x axis. The contours are
    // parallel to it at y = 1, so each point projects onto its own x.
    const ContainmentPosition a{0, 0.5, 0};
    const ContainmentPosition b{1, 0.5, 0};
    using T = GeodesicContourTracer;
    EXPECT_FALSE(T::IsContourOffStretch(containment, MakeContour(0, {{0, 1, 0}, {1.2, 1, 0}, {5, 1, 0}}), a, b));
    EXPECT_TRUE(T::IsContourOffStretch(containment, MakeContour(0, {{1.2, 1, 0}, {2.5, 1, 0}, {1.3, 1, 0}}), a, b));
    EXPECT_FALSE(T::IsContourOffStretch(containment, MakeContour(0, {{1, 1, 0}, {1.4, 1, 0}}), a, b));
    EXPECT_TRUE(T::IsContourOffStretch(containment, MakeContour(0, {{2, 1, 0}, {2.4, 1, 0}}), a, b));
    // A single point counts as off the stretch, even though 1.2 projects onto it.
    EXPECT_TRUE(T::IsContourOffStretch(containment, MakeContour(0, {{1.2, 1, 0}}), a, b));
}

TEST(ContourTests, StretchesNearClearanceLines)
{
    Tracing t(Grid(4));
    using V = OpenMesh::VertexHandle;
    // The bottom row of the grid, x = 0..4.
    const Chain loop{V(0), V(1), V(2), V(3), V(4)};
    // The line starts 0.5 below the middle of edge 2-3, under the 0.6 limit. Its distance to edges
    // 1-2 and 3-4 is about 0.71, so 2-3 is the only near edge of the loop and each result below
    // depends on whether that edge is covered.
    t.tracer.clearanceLines = {{{2.5, -0.5, 0}, {2.5, -2, 0}}};
    t.tracer.clearanceDistance = 0.6;
    EXPECT_TRUE(t.tracer.EdgeNearClearanceLines(V(2), V(3)));
    EXPECT_FALSE(t.tracer.EdgeNearClearanceLines(V(0), V(1)));
    const auto at = [](std::uint64_t segment) { return ContainmentPosition{segment, 0.5, 0}; };
    // From inside segment 0 to inside segment 3 the whole edges 1-2 and
    // 2-3 lie between: 2-3 is near.
    EXPECT_TRUE(t.tracer.StretchNearClearanceLines(loop, at(0), at(3)));
    // The stretch ends halfway along edge 2-3. Only whole edges are tested, which leaves 1-2, so
    // the result is false.
    EXPECT_FALSE(t.tracer.StretchNearClearanceLines(loop, at(0), at(2)));
    // Both ends inside one segment: no whole edge between them.
    EXPECT_FALSE(t.tracer.StretchNearClearanceLines(loop, {2, 0.2, 0}, {2, 0.7, 0}));
    // Wrapping past the end: edges 3-4 and 0-1 only.
    EXPECT_FALSE(t.tracer.StretchNearClearanceLines(loop, at(2), at(1)));
    // Wraps as well, but edges 2-3 and 3-4 are now covered whole, and 2-3 is near.
    EXPECT_TRUE(t.tracer.StretchNearClearanceLines(loop, at(1), at(0)));
}

TEST(ContourTests, FilterRemovesContoursFarFromNeighbourLevelsInsideTheRegion)
{
    Tracing t(Grid(4));
    const double h = 0.5;
    std::vector<std::vector<IsoContour>> levels{
        {MakeContour(0.1, {{0, h, 0}, {4, h, 0}}, 0)},
        {MakeContour(0.2, {{0, 2 + h, 0}, {4, 2 + h, 0}}, 0)},
        // Longer than ten times the middle contour: not looked at.
        {MakeContour(0.3, {{0, 2.6, 0}, {50, 2.6, 0}}, 0)},
    };
    // The middle contour is 2 away from level 0.1, so it is separated at a distance of 1.5 and not
    // at 2.5. The contour of level 0.3 is only 0.1 away and would fail both, but its length of 50
    // exceeds ten times 4 and it is skipped.
    IsoContourFilter filter(t.mesh, t.tracer.vertexDataProperty, levels, 1.5);
    EXPECT_TRUE(filter.IsSeparatedFromNeighbourLevels(levels[1][0]));
    EXPECT_TRUE(filter(levels[1][0]));
    filter.separationDistance = 2.5;
    EXPECT_FALSE(filter.IsSeparatedFromNeighbourLevels(levels[1][0]));
    // No level of its value: always separated.
    EXPECT_TRUE(filter.IsSeparatedFromNeighbourLevels(MakeContour(0.7, {{0, 0, 0}, {0, 0, 0}})));

    // Back to the distance that passes, so that only the region check can change the result of the
    // combined call. The contour's points name face 0, and the flag on vertex 1 counts through
    // that face, not through the points' positions at y = 2.5.
    filter.separationDistance = 1.5;
    t.mesh.property(t.tracer.vertexDataProperty, OpenMesh::VertexHandle(1)).inside = false;
    EXPECT_FALSE(filter.IsInRegion(levels[1][0]));
    EXPECT_FALSE(filter(levels[1][0]));
}

// ---------------------------------------------------------------------------
// Band near the drive curves and field repair

TEST(DriveCurveBand, GrowsOnlyFromTheRegionBorder)
{
    Tracing t(Grid(8), false, 0, 0, 0.6);
    // The region must be set before the band is marked, since the band starts at the border
    // between inside and outside vertices, here just past x = 4.
    for (auto v : t.mesh.vertices())
        t.mesh.property(t.tracer.vertexDataProperty, v).inside = t.mesh.point(v)[0] <= 4;
    // One curve beside the region's border, and one near each side of the
    // plate, inside and outside the region, that the band cannot reach.
    t.AddDriveCurve({{4.5, -1, 0}, {4.5, 9, 0}});
    t.AddDriveCurve({{0.2, -1, 0}, {0.2, 9, 0}});
    t.AddDriveCurve({{7.8, -1, 0}, {7.8, 9, 0}});
    // With a limit of 0.6 the curve at 4.5 makes the vertices at x = 4 and x = 5 near. Triangles
    // touching them fill the columns from 3 to 6. The curves at 0.2 and 7.8 make only the outer
    // vertex columns near, which no chain of near vertices links to the border.
    t.tracer.MarkDriveCurveBand();
    for (auto f : t.mesh.faces()) {
        const double x = t.mesh.calc_face_centroid(f)[0];
        SCOPED_TRACE(x);
        EXPECT_EQ(t.mesh.property(t.tracer.faceEvaluateProperty, f), x > 3 && x < 6);
    }
    // Face status is used only while marking and must be released again, so the mesh is left as it
    // was found.
    EXPECT_FALSE(t.mesh.has_face_status());
    EXPECT_TRUE(t.tracer.IsVertexNearDriveCurves(OpenMesh::VertexHandle(8)));
    EXPECT_FALSE(t.tracer.IsVertexNearDriveCurves(OpenMesh::VertexHandle(2)));
    EXPECT_NEAR(t.tracer.DistanceToDriveCurves({7, 3, 0}), 0.8, 1e-12);

    // Without drive curves every vertex counts as near and no face enters.
    t.calculators.clear();
    // The marks of the first call are still set here, so this call also has to clear them.
    t.tracer.MarkDriveCurveBand();
    for (auto f : t.mesh.faces())
        EXPECT_FALSE(t.mesh.property(t.tracer.faceEvaluateProperty, f));
    EXPECT_EQ(t.tracer.DistanceToDriveCurves({0, 0, 0}), 1e308);
    EXPECT_TRUE(t.tracer.IsVertexNearDriveCurves(OpenMesh::VertexHandle(2)));
}

TEST(DriveCurveBand, FillUnreachedValues)
{
    // A strip of three triangles: vertex 0 touches only vertices 1 and 3.
    Mesh mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0.5, 1, 0}, {1.5, 1, 0}}, {{0, 1, 3}, {1, 4, 3}, {1, 2, 4}});
    OpenMesh::VPropHandleT<double> values;
    mesh.add_property(values);
    for (auto v : mesh.vertices())
        mesh.property(values, v) = kNone;
    // With no reached vertex there is nothing to average: the call reports false and leaves the
    // values as they were.
    EXPECT_FALSE(GeodesicContourTracer::FillUnreachedValues(mesh, values));
    for (auto v : mesh.vertices())
        EXPECT_EQ(mesh.property(values, v), kNone);

    mesh.property(values, OpenMesh::VertexHandle(2)) = 6;
    mesh.property(values, OpenMesh::VertexHandle(4)) = 3;
    // Only reached neighbours enter an average; a single 1e308 among them would swamp the rest. In
    // the first sweep vertex 0 comes too early, because 1 and 3 are still empty. Vertex 1 then
    // gets (6 + 3) / 2, and vertex 3 gets (4.5 + 3) / 2 from vertices 1 and 4.
    EXPECT_TRUE(GeodesicContourTracer::FillUnreachedValues(mesh, values));
    const auto value = [&](int i) { return mesh.property(values, OpenMesh::VertexHandle(i)); };
    // Vertex 1 averages 6 and 3; vertex 3 already sees it in the same sweep;
    // vertex 0 follows in the next.
    EXPECT_DOUBLE_EQ(value(1), 4.5);
    EXPECT_DOUBLE_EQ(value(3), 3.75);
    EXPECT_DOUBLE_EQ(value(0), (4.5 + 3.75) / 2);
}

TEST(DriveCurveBand, SegmentsAlongTheBand)
{
    Tracing t(Diamond(), false, 0, 0, 1.0);
    // The drive curve lies on the x axis, so a point's y is its distance to it. The band reaches
    // 1.0, and along a segment that distance may change by at most half the length.
    t.tracer.maxDistanceSlope = 0.5;
    t.AddDriveCurve({{0, 0, 0}, {10, 0, 0}});
    struct Case
    {
        const char* name;
        Point3 a, b;
        bool expected;
    } cases[] = {
        {"parallel inside", {0, 0.5, 0}, {2, 0.6, 0}, true},
        {"too steep", {0, 0.1, 0}, {1, 0.9, 0}, false},
        {"one end outside", {0, 0.5, 0}, {2, 1.0, 0}, false},
        {"not longer than the tolerance", {0, 0.5, 0}, {1e-10, 0.5, 0}, false},
    };
    // The first segment changes by 0.1 over about 2 units; the second by 0.8 over about 1.28, a
    // slope near 0.62. The third is flat enough, but its end lies exactly on the limit of 1.0,
    // which is already outside. The last is inside and parallel, and fails only by its length of
    // 1e-10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(t.tracer.IsSegmentAlongBand(c.a, c.b), c.expected);
    }
}

TEST(DriveCurveBand, CrossingSpanAgainstTheNeighbouringEdges)
{
    // The middle edge has length 3; the lines of the other four edges of
    // its two triangles pass 1.2 from its midpoint.
    Tracing t(Diamond());
    const auto edge = EdgeBetween(t.mesh, 0, 1);
    // The bracket from 0.5 to 0.85 spans 0.35 of a length of 3, or 1.05, which is less than 1.2.
    // Lowering tLow to 0.1 makes it 2.25, which is longer.
    EdgeCrossing crossing{{1.5, 0, 0}, edge, 0.5, 0.85};
    double nearest = -1;
    EXPECT_FALSE(t.tracer.IsCrossingSpanLonger(crossing, nearest));
    EXPECT_NEAR(nearest, 1.2, 1e-12);
    crossing.tLow = 0.1;
    EXPECT_TRUE(t.tracer.IsCrossingSpanLonger(crossing, nearest));

    // A crossing on a sample has no span and leaves the output alone.
    nearest = -1;
    // Equal parameters mean a zero-width bracket, so the call returns before measuring the
    // neighbouring edges. A caller must not read the distance in that case.
    crossing.tHigh = crossing.tLow;
    EXPECT_FALSE(t.tracer.IsCrossingSpanLonger(crossing, nearest));
    EXPECT_EQ(nearest, -1);
}
} // namespace contour_tracer_test
