/*
 * Tests the tracing of level lines of a geodesic distance field on a triangle mesh, first as whole
 * traces and then step by step. Field propagates distances from source vertices and rescales them
 * to levels before a tracer is made from it. SamplingTest leaves the field unpropagated, so its
 * tests write the distances, windows, samples and ranges they need by hand. SaddleTest builds on
 * it with a sub-grid whose levels come from a formula. A tracer works on the caller's mesh and
 * keeps properties on it while it lives, so the mesh has to outlast the tracer.
 */
#include "CamTestSupport.h"
#include "GeodesicFixtures.h"

#include "cadcam/G3dPolyLine.h"
#include "geodesic/GeodesicContourTracer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace contour_trace_test {
using namespace geodesicfixtures;
using geodesic::EdgeExtraPoint;
using geodesic::FaceSubGrid;
using geodesic::GeodesicContourTracer;
using geodesic::IsoContour;
using geodesic::IsoCrossing;
using geodesic::IsoLevelWorkspace;
using geodesic::Point3;
using geodesic::Section;
using Sample = GeodesicContourTracer::SamplePointOnEdge;
using Chain = GeodesicContourTracer::VertexChain;
using PolyLines = GeodesicContourTracer::PolyLineList;

// A tracer adds properties to the mesh and they are gone once it is destroyed; a memberwise copy
// would hold the same handles and release them twice.
static_assert(!std::is_copy_constructible_v<GeodesicContourTracer> &&
              !std::is_copy_assignable_v<GeodesicContourTracer>);

namespace {

constexpr double kPi = 3.141592653589793;

// A flat ring between the radii r0 and r1, `rings` rows of `sides` quads.
Mesh Annulus(int sides, int rings, double r0, double r1)
{
    // Points go ring by ring from the inside out, so indices 0 to sides - 1 are the inner ring.
    // The tests below rely on this when they mark sources by index.
    std::vector<Mesh::Point> points;
    for (int j = 0; j <= rings; ++j)
        for (int i = 0; i < sides; ++i) {
            // The angle stops one step short of a full turn, so the seam has no doubled vertices.
            const double a = 2 * kPi * i / sides;
            const double r = r0 + (r1 - r0) * j / rings;
            points.push_back({r * std::cos(a), r * std::sin(a), 0});
        }
    return MakeMesh(points, RingFaces(sides, rings));
}

struct Settings
{
    // Tracer() overwrites stepover and offset with the values of the field, so setting these two
    // in a test has no effect; the other settings are passed on as given.
    double referenceLength = 1.0;
    bool twoFieldMode = false;
    double stepover = 1.0;
    double offset = 0;
    bool refineContours = false;
    double normalBlendRadius = 0.1;
    int containmentMode = 0;
    bool needMedialAxis = false;
    bool refineCrossings = false;
    double halfCurveEndDistance = 1e-3;
    double normalSmoothingRadius = 0;
    double pointReductionLength = 0;
};

// A mesh with a distance field from the marked source vertices, its vertex
// records turned into levels as the drive-curve code does before tracing.
struct Field
{
    Field(Mesh m, const std::vector<bool>& sources, double stepover_ = 1.0, double offset_ = 0)
        : mesh(std::move(m)), geodesic(std::make_shared<Geodesic>(&mesh, 1.0, false, zero, zero)),
          stepover(stepover_), offset(offset_)
    {
        // The order matters: sources are set on a cleared state, propagation spreads from them,
        // and the vertex distances can be read only after that.
        geodesic->ResetPropagation();
        geodesic->SetSourceVertices(sources);
        geodesic->Propagate(0);
        geodesic->ComputeVertexDistances();
        for (auto v : mesh.vertices()) {
            double& d = mesh.property(geodesic->vdata_, v).distance;
            // Distance becomes level: with stepover 0.5 and offset 0.25 a distance of 0.75 gives
            // (0.75 - 0.25) / 0.5 = 1. A negative or unreached distance becomes 1e308, the mark
            // for a missing value. A vertex nearer than the offset gets a negative level, not the
            // mark.
            d = d >= 0 && d < 1e308 - 1e-12 ? (d - offset) / stepover : 1e308;
        }
        // Traced points take their normals from the mesh, so these have to exist before a trace.
        mesh.update_normals();
    }

    // The tracer gets the addresses of this object's calculators, containment and sources, so the
    // field must outlive it. Each call makes a fresh tracer; a test that needs source chains fills
    // them before calling.
    std::unique_ptr<GeodesicContourTracer> Tracer(Settings s = {})
    {
        s.stepover = stepover;
        s.offset = offset;
        return std::make_unique<GeodesicContourTracer>(
            mesh, s.referenceLength, s.twoFieldMode, s.stepover, s.offset, 0.0, geodesic, s.refineContours, 0.0,
            &calculators, &containment, &sources, s.normalBlendRadius, 0.0, false, s.containmentMode,
            s.needMedialAxis, s.refineCrossings, s.halfCurveEndDistance, s.normalSmoothingRadius, 0.0,
            s.pointReductionLength);
    }

    // Members are initialised in the order declared here: zero and mesh must come before geodesic,
    // whose initialiser uses both.
    double zero = 0;
    Mesh mesh;
    std::shared_ptr<Geodesic> geodesic;
    double stepover;
    double offset;
    GeodesicContourTracer::DistanceCalculators calculators;
    std::vector<Chain> containment;
    std::vector<Chain> sources;
};

// The strip 4 wide and 3 high, cells of 0.25, its bottom row the source.
Field StripField(double stepover = 1.0, double offset = 0)
{
    Mesh mesh = StripMesh(16, 12, 0.25);
    // The mask is indexed by vertex index and has to be filled while the mesh is still here,
    // before it moves into the field.
    std::vector<bool> mask(mesh.n_vertices(), false);
    for (auto v : mesh.vertices())
        mask[std::size_t(v.idx())] = mesh.point(v)[1] == 0;
    // The geodesic holds the address of the mesh inside the field, so the field must not change
    // its place. Returning it as a temporary builds it directly in the caller's variable, without
    // a move.
    return Field(std::move(mesh), mask, stepover, offset);
}

// Every point's normal has unit length and is the plane's normal.
void ExpectFlatUnitNormals(const geodesic::ExtendedPolyLine& line)
{
    for (const auto& p : line.GetPoints()) {
        EXPECT_NEAR(p.GetNormal().GetLength(), 1, 1e-12);
        // The absolute value leaves the winding of the mesh open. Together with the unit length it
        // forces X and Y to be nearly zero.
        EXPECT_NEAR(std::abs(p.GetNormal().GetZ()), 1, 1e-12);
    }
}

std::vector<std::string> PropertyNames(const Mesh& mesh)
{
    std::vector<std::string> names;
    const auto collect = [&](auto begin, auto end, const char* kind) {
        // OpenMesh leaves a null slot where a property was removed, so the slots have to be tested
        // before a name is read. The prefix keeps equal names on different element kinds apart.
        for (auto it = begin; it != end; ++it)
            if (*it)
                names.push_back(std::string(kind) + (*it)->name());
    };
    collect(mesh.vprops_begin(), mesh.vprops_end(), "v:");
    collect(mesh.hprops_begin(), mesh.hprops_end(), "h:");
    collect(mesh.eprops_begin(), mesh.eprops_end(), "e:");
    collect(mesh.fprops_begin(), mesh.fprops_end(), "f:");
    collect(mesh.mprops_begin(), mesh.mprops_end(), "m:");
    return names;
}

std::vector<Sample> Regular(const std::vector<double>& values)
{
    return RegularSamples<Sample>(values);
}

} // namespace

// ---------------------------------------------------------------------------
// Whole traces on propagated fields

TEST(ContourTrace, StripContoursLieAtTheirOffsetsInRequestOrder)
{
    // Stepover 0.5 and offset 0.25: level L lies at y = 0.25 + 0.5 L.
    Field field = StripField(0.5, 0.25);
    // The levels are unsorted on purpose of the order check: they lie at y = 2.2, 0.4 and 1.1, and
    // none of them falls on a mesh row, whose spacing is 0.25.
    const std::vector<double> levels{3.9, 0.3, 1.7};
    PolyLines out;
    field.Tracer()->Trace(levels, out);
    ASSERT_EQ(out.size(), levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i]);
        const auto& line = *out[i];
        ASSERT_GE(line.GetPointCount(), 2u);
        for (const auto& p : line.GetPoints()) {
            EXPECT_NEAR(p.GetTipPoint().GetY(), 0.25 + 0.5 * levels[i], 1e-6);
            // A point carries the requested level itself, not the distance in mesh units, and the
            // value is copied exactly rather than interpolated.
            EXPECT_EQ(p.GetGeodesicDistance(), levels[i]);
        }
        // The direction of an open line is not fixed, so the ends are sorted before they are
        // compared with the strip's borders at x = 0 and x = 4.
        const double x0 = line.Front().GetTipPoint().GetX();
        const double x1 = line.Back().GetTipPoint().GetX();
        EXPECT_NEAR(std::min(x0, x1), 0, 1e-9);
        EXPECT_NEAR(std::max(x0, x1), 4, 1e-9);
        ExpectFlatUnitNormals(line);
        EXPECT_FALSE(line.HoldsSkippedPoints());
    }
}

TEST(ContourTrace, AnnulusContoursAreClosedCirclesAtTheirOffsets)
{
    // Sources on the inner ring of radius 1: distance r - 1 up to the
    // polygon's sag.
    Mesh mesh = Annulus(64, 16, 1.0, 3.0);
    std::vector<bool> mask(mesh.n_vertices(), false);
    // The inner ring holds the first 64 vertices.
    for (int i = 0; i < 64; ++i)
        mask[std::size_t(i)] = true;
    Field field(std::move(mesh), mask, 2.0);
    Settings s;
    s.refineCrossings = true;
    s.normalBlendRadius = 0.05;
    // With stepover 2 the radii are 1 + 2 L: 2.2, 1.3 and 1.66, again out of order.
    const std::vector<double> levels{0.6, 0.15, 0.33};
    PolyLines out;
    field.Tracer(s)->Trace(levels, out);
    ASSERT_EQ(out.size(), levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i]);
        const auto& line = *out[i];
        ASSERT_GT(line.GetPointCount(), 40u);
        // A closed contour repeats its first point at the end.
        EXPECT_LE((line.Front().GetTipPoint() - line.Back().GetTipPoint()).GetLength(), 1e-9);
        // A 64-sided polygon of radius 1 sags by 1 - cos(pi / 64), about 0.0012, and one of radius
        // 3 by about 0.0036. The tolerance leaves room for both.
        for (const auto& p : line.GetPoints())
            EXPECT_NEAR(p.GetTipPoint().GetLength(), 1 + 2 * levels[i], 5e-3);
        ExpectFlatUnitNormals(line);
    }
}

TEST(ContourTrace, EdgeValuesInOneWalkMatchSingleQueries)
{
    Mesh mesh = Annulus(16, 4, 1.0, 3.0);
    std::vector<bool> mask(mesh.n_vertices(), false);
    // Three neighbouring sources on one side of the ring make the field uneven, so the edges see
    // distances arriving from different directions.
    mask[0] = mask[1] = mask[2] = true;
    Field field(std::move(mesh), mask, 2.0);
    const geodesic::GeodesicFieldCalculator calculator(&field.mesh, field.geodesic.get(), 2.0, 0.1, 0);
    for (auto e : field.mesh.edges()) {
        const double l = field.mesh.calc_edge_length(e);
        // Positions are lengths along the edge, not fractions, in ascending order. They include
        // one before the start, one past the end, both ends and a repeated middle, the places
        // where a single walk could slip out of step.
        const double at[] = {-1, 0, 0.25 * l, 0.5 * l, 0.5 * l, l, 2 * l};
        double values[7];
        calculator.ValuesOnEdge(e, at, 7, values);
        // The comparison is exact: a batch must give the very same doubles as single queries, so
        // callers can switch between the two without shifting a crossing.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(values[i], calculator.ValueOnEdge(e, at[i])) << e.idx() << " " << i;
    }
}

TEST(ContourTrace, TracerLeavesTheMeshWithItsFormerProperties)
{
    Field field = StripField();
    const auto before = PropertyNames(field.mesh);
    {
        // The inner scope ends the tracer's life before the final check. While it lives the mesh
        // has four more properties than before.
        auto tracer = field.Tracer();
        EXPECT_EQ(PropertyNames(field.mesh).size(), before.size() + 4);
        PolyLines out;
        tracer->Trace({0.5}, out);
    }
    // Names and their order must match, so a property left behind, or a wrong one removed, shows
    // up here.
    EXPECT_EQ(PropertyNames(field.mesh), before);
}

TEST(ContourTrace, SweepEdgeCases)
{
    Field field = StripField();
    PolyLines out;
    field.Tracer()->Trace({}, out);
    EXPECT_TRUE(out.empty());

    // Level 0 without an offset is the source itself.
    field.Tracer()->Trace({0.0}, out);
    ASSERT_EQ(out.size(), 1u);
    // The comparison is exact because level 0 is taken from the source edges themselves, not
    // interpolated between samples.
    for (const auto& p : out[0]->GetPoints())
        EXPECT_EQ(p.GetTipPoint().GetY(), 0);
    const double x0 = out[0]->Front().GetTipPoint().GetX();
    const double x1 = out[0]->Back().GetTipPoint().GetX();
    EXPECT_EQ(std::abs(x1 - x0), 4);

    // Levels keep the order asked; a level nothing crosses leaves nothing.
    out.clear();
    field.Tracer()->Trace({2, 7, 1}, out);
    // The strip ends at y = 3, so level 7 gets no entry, not even an empty one. After such a miss,
    // output index i no longer belongs to request index i.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(out[0]->Front().GetTipPoint().GetY(), 2, 1e-9);
    EXPECT_NEAR(out[1]->Front().GetTipPoint().GetY(), 1, 1e-9);
}

TEST(ContourTrace, RefusedRequests)
{
    Field field = StripField();
    PolyLines out;
    Settings s;
    // The refusal comes as an exception whose text is compared; constructing the tracer and
    // tracing both happen inside the lambda, so either may throw it.
    s.twoFieldMode = true;
    EXPECT_EQ(MessageOf([&] { field.Tracer(s)->Trace({0.5}, out); }), "todo...");

    // What later steps bring is refused, not skipped.
    struct Case
    {
        int containmentMode;
        bool needMedialAxis;
        double pointReductionLength;
        const char* message;
    };
    // Each case switches on one setting and leaves the others at their defaults, so the message
    // can be traced to that setting.
    for (const Case& c : {Case{2, false, 0, "todo..."}, Case{0, true, 0, "todo..."}, Case{0, false, 0.5, "todo"}}) {
        SCOPED_TRACE(c.containmentMode);
        Settings later;
        later.containmentMode = c.containmentMode;
        later.needMedialAxis = c.needMedialAxis;
        later.pointReductionLength = c.pointReductionLength;
        EXPECT_EQ(MessageOf([&] { field.Tracer(later)->Trace({0.5}, out); }), c.message);
    }

    // Level 0 without an offset is built from the source edges. With the list empty the trace
    // throws instead of returning nothing.
    field.geodesic->sourceEdges_.clear();
    EXPECT_EQ(MessageOf([&] { field.Tracer()->Trace({0.0}, out); }), "no drive edges");
}

TEST(ContourTrace, ContainmentModeFollowsTheMedialAxis)
{
    // A 4 x 2 rectangle bounded by its own boundary: its skeleton is the
    // centre segment from (1, 1) to (3, 1) and the four corner bisectors.
    const int nx = 16, ny = 8;
    const double h = 0.25;
    Mesh mesh = StripMesh(nx, ny, h);
    const Chain loop = StripBoundary(nx, ny);
    std::vector<bool> mask(mesh.n_vertices(), false);
    // Every boundary vertex is a source, so the distance grows inwards from all four sides and its
    // ridge is the skeleton.
    for (auto v : loop)
        mask[std::size_t(v.idx())] = true;
    Field field(std::move(mesh), mask);
    // This must happen before Tracer() is called, since the trace reads the chain through the
    // pointer handed over there.
    field.sources.push_back(loop);
    Settings s;
    s.containmentMode = 1;
    PolyLines out;
    field.Tracer(s)->Trace({0.5, 1.0}, out);
    ASSERT_FALSE(out.empty());

    using V3 = OpenMesh::Vec3d;
    const std::vector<std::pair<V3, V3>> bones{{{1, 1, 0}, {3, 1, 0}}, {{0, 0, 0}, {1, 1, 0}}, {{0, 2, 0}, {1, 1, 0}},
                                               {{4, 0, 0}, {3, 1, 0}}, {{4, 2, 0}, {3, 1, 0}}};
    // The helper returns a squared distance and writes the foot's parameter to t, which is not
    // needed here; the root is taken so that results compare with cell sizes.
    auto distanceToSkeleton = [&](const V3& p) {
        double best = 1e308;
        for (const auto& [a, b] : bones) {
            double t = 0;
            best = std::min(best, std::sqrt(geodesic::PointSegmentSquaredDistance(p, a, b, t)));
        }
        return best;
    };
    std::vector<std::pair<V3, V3>> traced;
    for (const auto& line : out) {
        // Starting afresh for each line keeps the end of one line from being joined to the start
        // of the next.
        std::optional<V3> previous;
        for (const auto& p : line->GetPoints()) {
            const V3 q(p.GetTipPoint().GetX(), p.GetTipPoint().GetY(), p.GetTipPoint().GetZ());
            EXPECT_LE(distanceToSkeleton(q), h) << q;
            // Points on the axis carry 0, whichever levels were requested.
            EXPECT_EQ(p.GetGeodesicDistance(), 0);
            // The first point of a line has no predecessor and is stored as a segment of zero
            // length, so even a line of one point counts as traced.
            traced.emplace_back(previous.value_or(q), q);
            previous = q;
        }
    }
    // The whole skeleton is covered: every point along it lies within two
    // cells of the traced lines (the corner faces, all of whose vertices are
    // on the boundary, carry no piece).
    for (const auto& [a, b] : bones)
        for (int k = 0; k <= 10; ++k) {
            // This is the reverse of the check above: there each traced point had to be near the
            // skeleton, here eleven points on each bone have to be near a trace. Without it a
            // single short piece would pass.
            const V3 p = a + (b - a) * (k / 10.0);
            double nearest = 1e308;
            for (const auto& [q0, q1] : traced) {
                double t = 0;
                nearest = std::min(nearest, std::sqrt(geodesic::PointSegmentSquaredDistance(p, q0, q1, t)));
            }
            EXPECT_LE(nearest, 2 * h) << p;
        }
}

TEST(ContourTrace, RefinedCrossingsLieOnTheExactLevel)
{
    // On a vertical edge of the strip the level is y; a crossing bracketed
    // by the whole edge and placed at its start moves onto y = level.
    Field field = StripField();
    auto tracer = field.Tracer();
    OpenMesh::EdgeHandle vertical;
    // Equal x at both ends rules out diagonals and horizontal edges; the lower end at y = 1 then
    // leaves the edge from (1, 1) to (1, 1.25), which holds y = 1.1 in its interior.
    for (auto e : field.mesh.edges()) {
        const auto h = field.mesh.halfedge_handle(e, 0);
        const auto a = field.mesh.point(field.mesh.from_vertex_handle(h));
        const auto b = field.mesh.point(field.mesh.to_vertex_handle(h));
        if (a[0] == 1 && b[0] == 1 && std::min(a[1], b[1]) == 1)
            vertical = e;
    }
    ASSERT_TRUE(vertical.is_valid());
    IsoCrossing crossing;
    crossing.edge = vertical;
    crossing.tLow = 0;
    crossing.tHigh = 1;
    std::vector<IsoCrossing> crossings{crossing};
    tracer->RefineCrossings(1.1, crossings);
    // On the exact level of the field, which the solver gives within 1e-6.
    const auto p0 = field.mesh.point(field.mesh.to_vertex_handle(field.mesh.halfedge_handle(vertical, 0)));
    const double s = (crossings[0].point - Point3(p0[0], p0[1], p0[2])).GetLength();
    // The refined point has to meet the field's own value within 1e-8; its place in space is held
    // to 1e-6, the accuracy of the field itself.
    EXPECT_NEAR(tracer->fieldCalculator.ValueOnEdge(vertical, s), 1.1, 1e-8);
    EXPECT_NEAR(crossings[0].point.GetY(), 1.1, 1e-6);
    EXPECT_EQ(crossings[0].point.GetX(), 1);
    // A zero bracket is left alone.
    crossings[0].point = {};
    // With both bracket ends at 0 there is nothing to search, so the point set to the origin must
    // come back unchanged.
    crossings[0].tHigh = 0;
    tracer->RefineCrossings(1.1, crossings);
    EXPECT_EQ(crossings[0].point, Point3());
}

// ---------------------------------------------------------------------------
// Edge samples, ridge samples, level ranges

struct SamplingTest : public ::testing::Test
{
    // No sources are set and nothing is propagated: the vertex distances and edge windows stay
    // empty until a test writes them. The null pointers stand for calculators and curves that
    // these steps do not use.
    SamplingTest()
    {
        geodesic->ResetPropagation();
        tracer = std::make_unique<GeodesicContourTracer>(mesh, 1.0, false, 1.0, 0.0, 0.0, geodesic, false, 0.0,
                                                         nullptr, nullptr, nullptr, 0.1, 0.0, false, 0, false,
                                                         false, 0.0, 0.0, 0.0, 0.0);
    }

    // A ridge on the edge at the fraction t with the distance d.
    void SetRidge(double t, double d)
    {
        // Two windows replace whatever the edge had. They meet at t * l, where both hold the
        // distance d, and that meeting point is the ridge.
        auto& list = mesh.property(geodesic->ep_windows_, edge);
        list.clear();
        const double l = mesh.calc_edge_length(edge);
        // Halfedge 1 starts at the to-vertex of halfedge 0, so window positions and sample
        // fractions run the same way: a ridge at 0.35 is expected at sample fraction 0.35.
        const auto h = mesh.halfedge_handle(edge, 1);
        list.push_back(Window(1, 0, 0, t * l, 0, d, 0, h));
        list.push_back(Window(2, 0, t * l, l, d, 0, 0, h));
    }

    double zero = 0;
    Mesh mesh = Diamond();
    std::shared_ptr<Geodesic> geodesic = std::make_shared<Geodesic>(&mesh, 1.0, false, zero, zero);
    OpenMesh::EdgeHandle edge = EdgeBetween(mesh, 0, 1);
    // Declared last and so destroyed first, while the mesh that carries its properties still
    // exists. The members above are likewise in the order in which they need each other.
    std::unique_ptr<GeodesicContourTracer> tracer;
};

TEST_F(SamplingTest, EdgeSamplesRunFromTheToVertexOfHalfedgeZero)
{
    const auto h0 = mesh.halfedge_handle(edge, 0);
    // Different values at the two ends reveal the direction: sample 0 must show the to-vertex's
    // 0.2 and sample 10 the from-vertex's 0.3.
    mesh.property(geodesic->vdata_, mesh.to_vertex_handle(h0)).distance = 0.2;
    mesh.property(geodesic->vdata_, mesh.from_vertex_handle(h0)).distance = 0.3;
    tracer->SampleEdge(edge.idx());
    const auto& samples = mesh.property(tracer->edgeSamplesProperty, edge);
    ASSERT_EQ(samples.size(), 11u);
    EXPECT_EQ(samples[0].value, 0.2);
    EXPECT_EQ(samples[10].value, 0.3);
    for (int k = 0; k <= 10; ++k)
        EXPECT_EQ(samples[std::size_t(k)].t, k / 10.0);
    // The unpropagated interior is missing and stays out of the range.
    EXPECT_EQ(samples[5].value, 1e308);
    // If the mark 1e308 were counted, the upper end would be 1e308 and the edge would seem to be
    // crossed by any level above 0.2.
    EXPECT_EQ(mesh.property(tracer->edgeLevelRangeProperty, edge), std::make_pair(0.2, 0.3));
}

TEST_F(SamplingTest, RidgeSamples)
{
    const double l = mesh.calc_edge_length(edge);
    const auto h0 = mesh.halfedge_handle(edge, 0);
    std::vector<Sample> samples = Regular({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // A ridge at 0.35 falls between the samples at 0.3 and 0.4 and becomes a new sample at index
    // 4. Its value 4.5 lies above both neighbours, a peak that the regular samples miss.
    SetRidge(0.35, 4.5);
    tracer->InsertRidgeSample(edge, h0, l, samples);
    ASSERT_EQ(samples.size(), 12u);
    EXPECT_EQ(samples[4].value, 4.5);
    EXPECT_NEAR(samples[4].t, 0.35, 1e-15);
    EXPECT_EQ(samples[5].t, 0.4);

    samples = Regular({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // Only 5e-7 away from the sample at 0.3, the ridge replaces that sample, position and value
    // both, instead of adding a nearly coincident one.
    SetRidge(0.3 + 5e-7, 3.5);
    tracer->InsertRidgeSample(edge, h0, l, samples);
    ASSERT_EQ(samples.size(), 11u);
    EXPECT_EQ(samples[3].value, 3.5);
    EXPECT_NEAR(samples[3].t, 0.3 + 5e-7, 1e-15);

    samples = Regular({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // At 1e-7 from the end the ridge is dropped: the sample of the vertex keeps its own value,
    // which other edges at that vertex share.
    SetRidge(1e-7, 3.5);
    tracer->InsertRidgeSample(edge, h0, l, samples);
    EXPECT_EQ(samples.size(), 11u);
    EXPECT_EQ(samples[0].value, 0);
}

TEST_F(SamplingTest, FaceRangesCoverTheValidEdgeRanges)
{
    const auto face = mesh.face_handle(mesh.halfedge_handle(edge, 0));
    // The third range is the mark for an edge without valid samples and must not enter the union.
    const std::pair<double, double> ranges[] = {{0.2, 0.3}, {0.25, 0.4}, {1e308, 1e308}};
    int k = 0;
    for (auto e : mesh.fe_range(face))
        mesh.property(tracer->edgeLevelRangeProperty, e) = ranges[k++];
    tracer->ComputeFaceLevelRange(face.idx());
    // The union of 0.2 to 0.3 and 0.25 to 0.4 is 0.2 to 0.4, widened by 1e-10 at both ends so that
    // a level equal to an extreme still falls inside.
    EXPECT_EQ(mesh.property(tracer->faceLevelRangeProperty, face), std::make_pair(0.2 - 1e-10, 0.4 + 1e-10));
    for (auto e : mesh.fe_range(face))
        mesh.property(tracer->edgeLevelRangeProperty, e) = {1e308, 1e308};
    tracer->ComputeFaceLevelRange(face.idx());
    // With no valid edge the mark is kept as it is, without widening.
    EXPECT_EQ(mesh.property(tracer->faceLevelRangeProperty, face), std::make_pair(1e308, 1e308));
}

// ---------------------------------------------------------------------------
// Sections of one level

TEST_F(SamplingTest, SectionsAlongEdgesAndTheFilter)
{
    IsoLevelWorkspace workspace(mesh);
    // Type 2 takes an edge out of the evaluation; type 0 for the middle edge leaves it as the one
    // candidate.
    workspace.edgeTypes.assign(mesh.n_edges(), 2);
    workspace.edgeTypes[std::size_t(edge.idx())] = 0;
    // Samples 3, 4 and 5 equal the level, and so does sample 7 on its own. Two neighbouring
    // samples at the level are needed to span a piece of the edge.
    mesh.property(tracer->edgeSamplesProperty, edge) = Regular({0, 0.1, 0.2, 0.5, 0.5, 0.5, 0.6, 0.5, 0.8, 0.9, 1});
    std::vector<Section> sections;
    std::vector<bool> isIsoEdge(mesh.n_edges(), false);
    tracer->AddIsoEdgeSections(workspace, 0.5, sections, isIsoEdge);
    // The run 0.3-0.5 gives one section; the lone 0.5 at 0.7 none.
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_TRUE(isIsoEdge[std::size_t(edge.idx())]);
    const auto h0 = mesh.halfedge_handle(edge, 0);
    // The middle edge lies on the x axis, so its y and z can be written as zero.
    const Point3 p0 = geodesic::Point3(mesh.point(mesh.to_vertex_handle(h0))[0], 0, 0);
    const Point3 p1 = geodesic::Point3(mesh.point(mesh.from_vertex_handle(h0))[0], 0, 0);
    // Fraction 0.3 from p0 is p0 * 0.7 + p1 * 0.3; the run ends at 0.5, halfway along.
    EXPECT_NEAR((sections[0].Point1 - (p0 * 0.7 + p1 * 0.3)).GetLength(), 0, 1e-15);
    EXPECT_NEAR((sections[0].Point2 - (p0 * 0.5 + p1 * 0.5)).GetLength(), 0, 1e-15);
    EXPECT_EQ(sections[0].Face, mesh.face_handle(h0));

    sections.clear();
    Section tiny;
    // A section of length 5e-11 is dropped and one of 2e-10 is kept, so the shortest length
    // accepted lies between the two.
    tiny.Point2 = {5e-11, 0, 0};
    tracer->AddSectionFiltered(workspace, tiny, sections);
    EXPECT_TRUE(sections.empty());
    tiny.Point2 = {2e-10, 0, 0};
    tracer->AddSectionFiltered(workspace, tiny, sections);
    EXPECT_EQ(sections.size(), 1u);
    // Near a curve only sections along a containment curve stay: there is
    // none here.
    workspace.faceFlag = true;
    tracer->AddSectionFiltered(workspace, tiny, sections);
    EXPECT_EQ(sections.size(), 1u);

    sections.clear();
    // The same source edge listed twice must give one section, or the level-0 line would hold a
    // doubled piece.
    geodesic->sourceEdges_ = {edge, edge};
    tracer->AddDriveEdgeSections(sections);
    ASSERT_EQ(sections.size(), 1u);
    // This section starts at the from-vertex of halfedge 0, opposite to the sections along iso
    // edges above, which start from the to-vertex side.
    EXPECT_EQ(sections[0].Point1, geodesic::Point3(mesh.point(mesh.from_vertex_handle(h0))[0], 0, 0));
}

TEST_F(SamplingTest, FaceAndEdgeEvaluationTypes)
{
    IsoLevelWorkspace workspace(mesh);
    for (auto f : mesh.faces())
        mesh.property(tracer->faceLevelRangeProperty, f) = {0.2, 0.4};
    for (auto e : mesh.edges())
        mesh.property(tracer->edgeLevelRangeProperty, e) = {0.2, 0.4};
    const auto f0 = mesh.face_handle(mesh.halfedge_handle(edge, 0));
    // The level 0.5 lies outside the face's range of 0.2 to 0.4, which gives type 2: nothing to
    // evaluate.
    EXPECT_EQ(tracer->FaceEvaluationType(f0, 0.5), 2);
    EXPECT_EQ(tracer->FaceEvaluationType(f0, 0.3), 0);
    // Vertex 2 lies only in the face of halfedge 0's side or the other.
    const auto lone = *std::find_if(mesh.fv_range(f0).begin(), mesh.fv_range(f0).end(), [&](auto v) {
        return v.idx() >= 2;
    });
    // This vertex belongs to f0 alone, so marking it as outside changes f0 and leaves the other
    // face at type 0.
    mesh.property(geodesic->vdata_, lone).inside = false;
    EXPECT_EQ(tracer->FaceEvaluationType(f0, 0.3), 2);
    // The flag outranks the outside vertex: the face goes from type 2 to type 1.
    mesh.property(tracer->faceEvaluateProperty, f0) = true;
    EXPECT_EQ(tracer->FaceEvaluationType(f0, 0.3), 1);

    // The faces now have types 1 and 0, so the minimum taken for the middle edge can be told from
    // the value of either face.
    tracer->PrepareLevel(workspace, 0.3);
    // The middle edge takes the smaller type of its faces; a boundary edge
    // that of its only face.
    EXPECT_EQ(workspace.edgeTypes[std::size_t(edge.idx())], 0);
    for (auto e : mesh.fe_range(f0))
        if (e != edge)
            EXPECT_EQ(workspace.edgeTypes[std::size_t(e.idx())], 1);
}

TEST_F(SamplingTest, TwoCrossingsOnAnIsoEdgeGiveNoFaceSection)
{
    IsoLevelWorkspace workspace(mesh);
    const auto face = mesh.face_handle(mesh.halfedge_handle(edge, 0));
    IsoCrossing a, b;
    // Both crossings lie on the same edge, one at the origin by default and one at (1, 0, 0).
    a.edge = b.edge = edge;
    b.point = {1, 0, 0};
    std::vector<IsoCrossing> crossings{a, b};
    std::vector<bool> isIsoEdge(mesh.n_edges(), false);
    std::vector<Section> sections;
    // An edge marked as iso gets its section from AddIsoEdgeSections. Joining the two crossings
    // here as well would produce it a second time.
    isIsoEdge[std::size_t(edge.idx())] = true;
    tracer->AddFaceSections(workspace, isIsoEdge, face, 0.5, crossings, sections);
    EXPECT_TRUE(sections.empty());
    // With the mark removed the same two crossings are joined, which shows that the mark alone
    // held the section back.
    isIsoEdge[std::size_t(edge.idx())] = false;
    tracer->AddFaceSections(workspace, isIsoEdge, face, 0.5, crossings, sections);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].Point2, Point3(1, 0, 0));
    EXPECT_EQ(sections[0].Face, face);
}

TEST_F(SamplingTest, IsolatedContoursOutsideTheRegionGo)
{
    // The lower face (0,0), (1.5,-2), (3,0) leaves the region.
    mesh.property(geodesic->vdata_, OpenMesh::VertexHandle(3)).inside = false;
    // Each point is given with the index of its face: 0 is the upper face inside the region, 1 the
    // lower face outside it.
    const auto contour = [](double value, std::vector<std::pair<Point3, int>> points) {
        IsoContour c;
        c.IsoValue = value;
        for (const auto& [p, face] : points) {
            geodesic::IsoContourPoint point;
            point.position = p;
            point.face = OpenMesh::FaceHandle(face);
            c.points.push_back(point);
        }
        return c;
    };
    GeodesicContourTracer::Levels levels{
        {contour(0.1, {{{1.5, -1.5, 0}, 1}, {{1.6, -1.5, 0}, 1}})},
        // One point in the region keeps a contour; its last point does not.
        {contour(0.2, {{{1.5, 1, 0}, 0}, {{1.5, -1, 0}, 1}}), contour(0.2, {{{2, -0.5, 0}, 1}, {{2, 0.4, 0}, 0}})},
        {}};
    tracer->RemoveIsolatedContours(levels);
    // The first level loses its single contour, the second keeps one of two and the third was
    // empty. Levels left without contours are removed, so indices shift and level two is now at 0.
    ASSERT_EQ(levels.size(), 1u);
    ASSERT_EQ(levels[0].size(), 1u);
    EXPECT_EQ(levels[0][0].points[0].position, Point3(1.5, 1, 0));

    // Outside, but near a contour of the next level: it stays.
    levels = {{contour(0.1, {{{1.5, -1.5, 0}, 1}, {{1.6, -1.5, 0}, 1}})},
              {contour(0.2, {{{1.5, -1.45, 0}, 1}, {{1.6, -1.45, 0}, 1}})}};
    // The two contours are 0.05 apart and both lie outside the region. Each is kept because of the
    // other, so neither level goes.
    tracer->RemoveIsolatedContours(levels);
    EXPECT_EQ(levels.size(), 2u);
}

// ---------------------------------------------------------------------------
// Face sub-grid

TEST(FaceSubGridTest, TemplateGridIndicesAndFaces)
{
    double zero = 0;
    Mesh mesh = Diamond();
    auto g = std::make_shared<Geodesic>(&mesh, 1.0, false, zero, zero);
    GeodesicContourTracer tracer(mesh, 1.0, false, 1.0, 0.0, 0.0, g, false, 0.0, nullptr, nullptr, nullptr, 0.1,
                                 0.0, false, 0, false, false, 0.0, 0.0, 0.0, 0.0);
    // Eleven rows of 11, 10, ..., 1 vertices make 66, and ten subdivisions per side give 10 * 10 =
    // 100 triangles.
    EXPECT_EQ(tracer.templateGrid.n_vertices(), 66u);
    EXPECT_EQ(tracer.templateGrid.n_faces(), 100u);
    // Rows are stored one after another and shrink by one vertex each. Row 2 starts after 11 + 10
    // = 21 vertices, so (2, 3) is 24, and (10, 0) is the last vertex.
    EXPECT_EQ(GeodesicContourTracer::TemplateGridIndex(10, 0), 65);
    EXPECT_EQ(GeodesicContourTracer::TemplateGridIndex(1, 0), 11);
    EXPECT_EQ(GeodesicContourTracer::TemplateGridIndex(2, 3), 24);
    // The first face is (0,0), (0,1), (1,0); the second row's first face
    // (1,0), (0,1), (1,1) comes after the ten of row 0.
    std::vector<int> first, eleventh;
    for (auto v : tracer.templateGrid.fv_range(OpenMesh::FaceHandle(0)))
        first.push_back(v.idx());
    for (auto v : tracer.templateGrid.fv_range(OpenMesh::FaceHandle(10)))
        eleventh.push_back(v.idx());
    // The vertex a face circulator starts from is not what is tested here, so the indices are
    // sorted before comparison.
    std::sort(first.begin(), first.end());
    std::sort(eleventh.begin(), eleventh.end());
    EXPECT_EQ(first, (std::vector<int>{0, 1, 11}));
    EXPECT_EQ(eleventh, (std::vector<int>{1, 11, 12}));
}

// The upper face of the diamond, (0,0), (3,0), (1.5,2), with a saddle of
// the level at (1.5, 2/3) on its sub-grid: the level 1.2 cuts off the
// corners (0,0) and (3,0), so it crosses the bottom edge twice and each
// side once.
struct SaddleTest : public SamplingTest
{
    // At the corners (0,0) and (3,0) the value is 2.25 - 0.44, about 1.81, and at (1.5,2) about
    // -1.78. On the bottom edge 1.2 is reached where (x - 1.5)^2 = 1.644, at x of about 0.218 and
    // 2.782.
    static double Level(const OpenMesh::Vec3d& p)
    {
        return (p[0] - 1.5) * (p[0] - 1.5) - (p[1] - 2 / 3.0) * (p[1] - 2 / 3.0);
    }

    SaddleTest()
    {
        // The corners are read off the face's own halfedges, so grid row 0 runs along the first
        // halfedge from a to b, and the rows climb towards c.
        const auto h0 = mesh.halfedge_handle(face);
        const auto a = mesh.point(mesh.from_vertex_handle(h0));
        const auto b = mesh.point(mesh.to_vertex_handle(h0));
        const auto c = mesh.point(mesh.to_vertex_handle(mesh.next_halfedge_handle(h0)));
        FaceSubGrid& sub = workspace.faceSubGrids[face];
        // The template is copied so that the level property and the moved points affect this
        // face's grid alone.
        sub.grid = tracer->templateGrid;
        sub.grid.add_property(sub.levelProp);
        for (int r = 0; r <= 10; ++r)
            for (int col = 0; col <= 10 - r; ++col) {
                const OpenMesh::VertexHandle v{GeodesicContourTracer::TemplateGridIndex(r, col)};
                // The column steps towards b and the row towards c, each by a tenth; the loop
                // bound col <= 10 - r keeps the point within the triangle. Row 10, column 0 lands
                // exactly on c.
                const auto p = a + (b - a) * (col / 10.0) + (c - a) * (r / 10.0);
                sub.grid.set_point(v, p);
                sub.grid.property(sub.levelProp, v) = Level(p);
            }
    }

    // The crossing of the level with the edge between the vertices inside
    // the edge parameters [lo, hi], bracketed by the raster samples.
    IsoCrossing CrossingOn(int from, int to, double lo, double hi)
    {
        // The edge may be stored under either order of its vertices, so both are tried.
        auto e = EdgeBetween(mesh, from, to);
        if (!e.is_valid())
            e = EdgeBetween(mesh, to, from);
        const auto h0 = mesh.halfedge_handle(e, 0);
        const auto p0 = mesh.point(mesh.to_vertex_handle(h0));
        const auto p1 = mesh.point(mesh.from_vertex_handle(h0));
        const auto at = [&](double t) { return Level(p0 * (1 - t) + p1 * t) - level; };
        // Bisection needs to know on which side of the root the level is lower. The range has to
        // hold exactly one crossing: the bottom edge has two, which is why its callers split it at
        // 0.5.
        const bool rising = at(hi) > at(lo);
        // Two hundred halvings go far beyond the precision of a double, so lo and hi end up as
        // close as they can get.
        for (int i = 0; i < 200; ++i) {
            const double mid = (lo + hi) / 2;
            ((at(mid) < 0) == rising ? lo : hi) = mid;
        }
        const double t = (lo + hi) / 2;
        IsoCrossing crossing;
        const auto p = p0 * (1 - t) + p1 * t;
        crossing.point = {p[0], p[1], p[2]};
        crossing.edge = e;
        // The bracket is the tenth of the edge around the crossing. A crossing at t = 0.0725 gets
        // the bracket 0 to 0.1, as if found between two of the eleven edge samples.
        crossing.tLow = std::floor(t * 10) / 10;
        crossing.tHigh = crossing.tLow + 0.1;
        return crossing;
    }

    const double level = 1.2;
    // The face and the workspace have initialisers here, so both are ready when the constructor's
    // body fills the sub-grid. The tracer comes from the base class, which is built earlier still.
    OpenMesh::FaceHandle face{0};
    IsoLevelWorkspace workspace{mesh};
};

TEST_F(SaddleTest, FourCrossingsPairAlongTheGridWalk)
{
    // The indices matter below: 0 and 2 lie on the bottom edge, 1 on the side from (3,0) to the
    // apex and 3 on the side from (0,0) to the apex.
    std::vector<IsoCrossing> crossings{CrossingOn(0, 1, 0, 0.5), CrossingOn(1, 2, 0, 1), CrossingOn(0, 1, 0.5, 1),
                                       CrossingOn(0, 2, 0, 1)};
    std::vector<Section> sections;
    const std::vector<bool> isIsoEdge(mesh.n_edges(), false);
    tracer->AddFaceSections(workspace, isIsoEdge, face, level, crossings, sections);
    // One section per cut-off corner, between the mesh crossings.
    ASSERT_EQ(sections.size(), 2u);
    std::set<std::pair<int, int>> pairs;
    for (const Section& s : sections) {
        // Points are matched by exact equality, so a section that ends at a grid point instead of
        // the mesh crossing gives -1 and fails the pairing.
        const auto index = [&](const Point3& p) {
            for (std::size_t i = 0; i < crossings.size(); ++i)
                if (crossings[i].point == p)
                    return int(i);
            return -1;
        };
        // Sorting the two indices makes the direction of a section irrelevant. The references
        // returned by minmax are copied into the set before their temporaries end.
        pairs.insert(std::minmax(index(s.Point1), index(s.Point2)));
        EXPECT_EQ(s.Face, face);
    }
    const std::set<std::pair<int, int>> expected{{0, 3}, {1, 2}};
    // Which bottom crossing is nearer (0,0) depends on the direction of halfedge 0. If it is
    // crossing 0, it pairs with 3 on the side at that corner; otherwise it pairs with 1.
    if (crossings[0].point.GetX() < 1.5)
        EXPECT_EQ(pairs, expected);
    else
        EXPECT_EQ(pairs, (std::set<std::pair<int, int>>{{0, 1}, {2, 3}}));
    // The grid's passing-point properties are gone again.
    const auto& grid = workspace.faceSubGrids[face].grid;
    // Slots of removed properties remain as null pointers, so the count is of those still in use,
    // compared with the untouched template.
    EXPECT_EQ(std::count_if(grid.eprops_begin(), grid.eprops_end(), [](auto* p) { return p != nullptr; }),
              std::count_if(tracer->templateGrid.eprops_begin(), tracer->templateGrid.eprops_end(),
                            [](auto* p) { return p != nullptr; }));
}

TEST_F(SaddleTest, MatchingFallsBackToTheNearestBoundaryPoint)
{
    std::vector<IsoCrossing> crossings{CrossingOn(0, 1, 0, 0.5), CrossingOn(0, 2, 0, 1), CrossingOn(1, 2, 0, 1)};
    // A bracket that holds no passing point of the grid.
    crossings[1].tLow = crossings[1].tHigh = 1;
    FaceSubGrid& sub = workspace.faceSubGrids[face];
    GeodesicContourTracer::EdgePassingProperty edgeProp;
    GeodesicContourTracer::VertexPassingProperty vertexProp;
    // Both properties have to be on the grid before the passing points are marked, and matching
    // then reads them.
    sub.grid.add_property(edgeProp);
    sub.grid.add_property(vertexProp);
    GeodesicContourTracer::MarkPassingPoints(level, sub, edgeProp, vertexProp);
    std::vector<Point3> matched;
    tracer->MatchGridBoundaryPoints(sub.grid, edgeProp, vertexProp, crossings, matched);
    ASSERT_EQ(matched.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_LT((matched[i] - crossings[i].point).GetLength(), 0.05) << i;

    // Nothing passes at all: the crossings cannot be placed.
    GeodesicContourTracer::MarkPassingPoints(100, sub, edgeProp, vertexProp);
    // Clearing the edge entries makes sure that no passing point from the earlier marking at 1.2
    // is left to be found as the nearest one.
    for (auto e : sub.grid.edges())
        sub.grid.property(edgeProp, e).reset();
    EXPECT_EQ(MessageOf([&] { tracer->MatchGridBoundaryPoints(sub.grid, edgeProp, vertexProp, crossings, matched); }),
              "COULD_NOT_FIND_INTERSECTION_POINT_EVALUATING_FACE");
}

TEST_F(SaddleTest, GridStepsAlongALevelEdgeAreTakenOnce)
{
    // Two neighbouring grid vertices exactly at the level, shared by two
    // triangles: one step; three at the level in one triangle: no step.
    FaceSubGrid& sub = workspace.faceSubGrids[face];
    for (auto v : sub.grid.vertices())
        sub.grid.property(sub.levelProp, v) = 0;
    // Row 3 starts at 30, so these are vertices 33 and 34, neighbours in the interior of the grid.
    // Their common edge borders two triangles, and each of them would report the step without a
    // check for repeats.
    const int a = GeodesicContourTracer::TemplateGridIndex(3, 3);
    const int b = GeodesicContourTracer::TemplateGridIndex(3, 4);
    sub.grid.property(sub.levelProp, OpenMesh::VertexHandle(a)) = 1;
    sub.grid.property(sub.levelProp, OpenMesh::VertexHandle(b)) = 1;
    GeodesicContourTracer::EdgePassingProperty edgeProp;
    GeodesicContourTracer::VertexPassingProperty vertexProp;
    sub.grid.add_property(edgeProp);
    sub.grid.add_property(vertexProp);
    GeodesicContourTracer::MarkPassingPoints(1, sub, edgeProp, vertexProp);
    std::vector<geodesic::GridStep> steps;
    GeodesicContourTracer::CollectGridSteps(sub.grid, edgeProp, vertexProp, steps);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_FALSE(steps[0].alongBoundaryEdge);

    // Now each vertex is a passing point, so each triangle has three of them and no pair to
    // prefer; such a triangle is flat at the level and gives no step.
    for (auto v : sub.grid.vertices())
        sub.grid.property(vertexProp, v) = std::make_shared<OpenMesh::Vec3d>(sub.grid.point(v));
    steps.clear();
    GeodesicContourTracer::CollectGridSteps(sub.grid, edgeProp, vertexProp, steps);
    EXPECT_TRUE(steps.empty());
}

// ---------------------------------------------------------------------------
// Extra points in the sub-grid

TEST_F(SaddleTest, ExtraPointsBecomeGridVertices)
{
    // The test splits edges, so it works on a copy. The property handle is an index and remains
    // valid for the copied grid.
    Mesh grid = workspace.faceSubGrids[face].grid;
    const auto levelProp = workspace.faceSubGrids[face].levelProp;
    const auto h0 = mesh.halfedge_handle(face);
    const auto a = mesh.point(mesh.from_vertex_handle(h0));
    const auto b = mesh.point(mesh.to_vertex_handle(h0));
    // These points lie on row 0 of the grid, the edge from a to b, whose vertices sit at each
    // tenth.
    const auto at = [&](double t) {
        const auto p = a + (b - a) * t;
        return Point3(p[0], p[1], p[2]);
    };
    const std::size_t vertices = grid.n_vertices();
    const std::size_t faces = grid.n_faces();

    // A raster vertex of the boundary adds nothing.
    GeodesicContourTracer::InsertGridBoundaryPoint({at(0.3), 7}, levelProp, grid);
    EXPECT_EQ(grid.n_vertices(), vertices);

    // Two coincident points: one vertex in the middle of a boundary grid
    // edge, carrying the point's level; the line between them splits
    // nothing.
    tracer->AddExtraGridPoints(face, {{at(0.35), 7}, {at(0.35), 7}}, levelProp, grid);
    // The fraction 0.35 is halfway between the vertices at 0.3 and 0.4. The first point splits
    // that edge, and the second finds the new vertex and adds nothing.
    ASSERT_EQ(grid.n_vertices(), vertices + 1);
    const OpenMesh::VertexHandle added{int(vertices)};
    EXPECT_EQ(grid.property(levelProp, added), 7);
    EXPECT_TRUE(grid.is_boundary(added));
    // Its neighbours are the two ends of the split edge and the opposite corner. A boundary edge
    // has one triangle, which becomes two, hence one more face.
    EXPECT_EQ(grid.valence(added), 3u);
    EXPECT_EQ(grid.n_faces(), faces + 1);

    // The point (1.5, 0.5) lies inside the face, away from the grid's border, so no boundary edge
    // can take it and the call throws.
    EXPECT_EQ(MessageOf([&] {
                  GeodesicContourTracer::InsertGridBoundaryPoint({{1.5, 0.5, 0}, 7}, levelProp, grid);
              }),
              "COULD_NOT_FIND_INTERSECTION_POINT_ON_GRID_BOUNDARY");
}

// ---------------------------------------------------------------------------
// Output

TEST(ContourOutput, PolylinesFromContours)
{
    // A roof: two faces folded along the edge from (0,0,0) to (2,0,0).
    Mesh mesh = MakeMesh({{0, 0, 0}, {2, 0, 0}, {1, 1, 1}, {1, -1, 1}}, {{0, 1, 2}, {0, 3, 1}});
    // The expected normals below are read from the mesh, so they have to be computed before the
    // first contour is converted.
    mesh.update_normals();
    double zero = 0;
    auto g = std::make_shared<Geodesic>(&mesh, 1.0, false, zero, zero);
    GeodesicContourTracer tracer(mesh, 1.0, false, 1.0, 0.0, 0.0, g, false, 0.0, nullptr, nullptr, nullptr, 0.1,
                                 0.0, false, 0, false, false, 1e-3, 0.0, 0.0, 0.0);
    const auto f0 = OpenMesh::FaceHandle(0);
    // Each test point is assigned to face 0, even where it lies on the fold or a vertex, so the
    // normal has to be found from the position and not from the face alone.
    const auto point = [&](double x, double y, double z) {
        geodesic::IsoContourPoint p;
        p.position = {x, y, z};
        p.face = f0;
        p.value = 0.5;
        return p;
    };
    // The list is shared by the whole test and each call appends to it, so the expected size grows
    // by one per contour; an empty contour adds nothing.
    PolyLines out;
    tracer.AppendExtendedPolyLine(IsoContour{}, out);
    EXPECT_TRUE(out.empty());

    IsoContour one;
    one.points = {point(1, 0.5, 0.5)};
    tracer.AppendExtendedPolyLine(one, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->GetPointCount(), 1u);
    EXPECT_NEAR(out[0]->Front().GetNormal().GetLength(), 1, 1e-12);

    // Points within referenceLength * 1e-4 of the last one kept collapse.
    IsoContour close;
    // The limit is 1.0 * 1e-4, and the second point is 0.9e-4 from the first, so it is dropped.
    // The points at 0.5 and 1.5 remain.
    close.points = {point(0.5, 0, 0), point(0.5 + 0.9e-4, 0, 0), point(1.5, 0, 0)};
    tracer.AppendExtendedPolyLine(close, out);
    ASSERT_EQ(out.size(), 2u);
    ASSERT_EQ(out[1]->GetPointCount(), 2u);
    EXPECT_EQ(out[1]->Back().GetTipPoint().GetX(), 1.5);

    // On a vertex: that vertex's normal; on the fold, between the two.
    IsoContour onVertex;
    // The first point is vertex 2 itself; the second is the middle of the fold, halfway between
    // vertices 0 and 1.
    onVertex.points = {point(1, 1, 1), point(1, 0, 0)};
    tracer.AppendExtendedPolyLine(onVertex, out);
    ASSERT_EQ(out.size(), 3u);
    const auto n2 = mesh.normal(OpenMesh::VertexHandle(2));
    const Point3 expected(n2[0], n2[1], n2[2]);
    EXPECT_NEAR((out[2]->Front().GetNormal() - expected).GetLength(), 0, 1e-12);
    const auto n0 = mesh.normal(OpenMesh::VertexHandle(0));
    // Both ends of the fold touch the same two faces, and the roof is symmetric, so their normals
    // agree and the one of vertex 0 also serves for the middle.
    EXPECT_NEAR((out[2]->Back().GetNormal() - Point3(n0[0], n0[1], n0[2])).GetLength(), 0, 1e-12);

    // A closed contour with a skipped end point gets it on both ends.
    IsoContour closed;
    closed.points = {point(0.5, 0, 0), point(1.5, 0, 0), point(1, 0.5, 0.5), point(0.5, 0, 0)};
    // The flag is set on the closing point alone. Start and end are the same place, so the front
    // must report it as well.
    closed.points.back().flag2 = true;
    tracer.AppendExtendedPolyLine(closed, out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_TRUE(out[3]->Front().IsSkipped());
    EXPECT_TRUE(out[3]->Back().IsSkipped());
    EXPECT_TRUE(out[3]->HoldsSkippedPoints());

    cadcam::G3dPolyLine<double> plain;
    tracer.ToG3dPolyLine(plain, closed);
    // The plain polyline keeps the closing point, which repeats the first, so four points go in
    // and four come out.
    EXPECT_EQ(plain.GetPointCount(), 4u);
}
} // namespace contour_trace_test
