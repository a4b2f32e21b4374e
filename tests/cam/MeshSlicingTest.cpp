/*
 * Cuts meshes with stacks of parallel planes and checks the polylines found on each plane: how
 * many there are, whether they close, which way they turn and which points they hold. Entry i of
 * the result belongs to the plane i distances along the normal from the start point. A mesh can be
 * sliced as a TMesh, as a converted TriMesh or from prepared edges, and the later tests demand
 * identical points from these routes, in the same order.
 */
#include "MeshUtilsFixtures.h"

#include "OpenMeshUtils/MeshDecimator.h"
#include "OpenMeshUtils/SliceByParallelPlanes.h"
#include "additive/SdfOffsetter.h"
#include "cadcam/OpenMeshConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

namespace mesh_slicing_test {
using namespace meshutilsfixtures;
using OpenMeshUtils::TriMesh;
using Sections = std::vector<std::vector<cadcam::G3dPolyLine<double>>>;

namespace {

const P3 up(0, 0, 1);

// Returns the sections by value, so after an exception nothing can be seen of them. Tests that
// check for untouched output call the library with a list of their own.
Sections Slice(const Mesh& mesh, const P3& n, const P3& p, double s, std::uint32_t count, bool close = false,
               double tolerance = 0)
{
    Sections out;
    OpenMeshUtils::SliceTMeshByParallelPlanes(mesh, n, p, s, count, close, tolerance, true, out);
    return out;
}

// Twice the signed area of the polyline's shadow on the XY plane.
double SignedArea2(const cadcam::G3dPolyLine<double>& line)
{
    // The shoelace sum runs over consecutive points and adds no edge from the last back to the
    // first, so a loop has to repeat its start point at the end. The result is positive for a
    // counter-clockwise loop seen from above.
    double a = 0;
    const auto& p = line.GetPoints();
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        a += p[i].GetX() * p[i + 1].GetY() - p[i + 1].GetX() * p[i].GetY();
    return a;
}

// The side walls of the unit box without the wall at x = 0: a U-shaped band.
Mesh OpenBand()
{
    const Mesh box = Box(1, 1, 1);
    // Two triangles for each wall over the bottom edges 0-1, 1-2 and 2-3; the wall over 3-0 is
    // left out.
    std::vector<std::array<std::uint32_t, 3>> corners{{0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}};
    return meshfixtures::MakeMesh(*box.GetPoints(), corners);
}

} // namespace

TEST(SliceByParallelPlanes, AZeroPlaneDistanceIsRefusedWhereItMatters)
{
    const Mesh box = Box(1, 1, 1);
    const TriMesh mesh = OpenMeshUtils::ToOpenMesh(box);
    // Starts with a size that no call here would produce, so the refusal can be shown to leave the
    // list alone.
    Sections out(3);
    try {
        OpenMeshUtils::SliceByParallelPlanes(mesh, up, P3(0, 0, 0.5), 0, 2, false, 0, true, out);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        // The exact wording is compared, so changing the message breaks this test.
        EXPECT_STREQ(e.what(), "planeDist can't be 0");
    }
    EXPECT_EQ(out.size(), 3u); // untouched
    // With one plane or none the distance is never used, so this overload accepts zero.
    OpenMeshUtils::SliceByParallelPlanes(mesh, up, P3(0, 0, 0.5), 0, 1, false, 0, true, out);
    EXPECT_EQ(out.size(), 1u);
    OpenMeshUtils::SliceByParallelPlanes(mesh, up, P3(0, 0, 0.5), 0, 0, false, 0, true, out);
    EXPECT_TRUE(out.empty());
    // Slicing a TMesh is stricter: a zero distance is refused whatever the number of planes, even
    // for none.
    for (std::uint32_t count : {0u, 1u, 3u})
        EXPECT_THROW(Slice(box, up, P3(0, 0, 0.5), 0, count), std::logic_error);
    EXPECT_TRUE(Slice(box, up, P3(0, 0, 0.5), 1, 0).empty());
}

TEST(SliceByParallelPlanes, ANonFiniteDistanceOrPlaneIsRefusedBeforeSlicing)
{
    const Mesh box = Box(1, 1, 1);
    const TriMesh mesh = OpenMeshUtils::ToOpenMesh(box);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        P3 n, p;
        double distance;
        std::uint32_t count;
    } cases[] = {
        {"NaN distance", up, P3(0, 0, 0.5), nan, 3},
        {"NaN distance, one plane", up, P3(0, 0, 0.5), nan, 1},
        {"infinite distance", up, P3(0, 0, 0.5), -inf, 2},
        {"NaN normal", P3(0, nan, 1), P3(0, 0, 0.5), 0.25, 2},
        {"infinite point", up, P3(0, 0, inf), 0.25, 2},
    };
    // A NaN distance is refused even for a single plane, where zero would pass.
    // std::invalid_argument derives from std::logic_error, so expecting the derived type keeps
    // this refusal apart from the one for zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sections out(5);
        EXPECT_THROW(OpenMeshUtils::SliceByParallelPlanes(mesh, c.n, c.p, c.distance, c.count, false, 0, true, out),
                     std::invalid_argument);
        EXPECT_EQ(out.size(), 5u) << "untouched";
        EXPECT_THROW(Slice(box, c.n, c.p, c.distance, c.count), std::invalid_argument);
    }
}

TEST(SliceByParallelPlanes, AClosedBoxGivesOneCounterClockwiseLoopPerPlane)
{
    // Planes at z = -0.5, 0.25, 1 and 1.75: below, through, at the top and above.
    const auto out = Slice(Box(2, 1, 1), up, P3(0, 0, -0.5), 0.75, 4);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_TRUE(out[0].empty());
    ASSERT_EQ(out[1].size(), 1u);
    const auto& loop = out[1][0];
    EXPECT_TRUE(loop.IsClosed());
    // The section is 2 by 1, and the helper returns twice the area.
    EXPECT_NEAR(SignedArea2(loop), 4.0, 1e-12);
    for (const auto& p : loop.GetPoints())
        EXPECT_DOUBLE_EQ(p.GetZ(), 0.25);
    EXPECT_TRUE(out[2].empty()); // the top vertices count only from below
    EXPECT_TRUE(out[3].empty());

    // Seen from below the same loop turns the other way.
    const auto down = Slice(Box(2, 1, 1), P3(0, 0, -1), P3(0, 0, 0.25), 1, 1);
    ASSERT_EQ(down[0].size(), 1u);
    EXPECT_NEAR(SignedArea2(down[0][0]), -4.0, 1e-12);
}

TEST(SliceByParallelPlanes, PlanesFarCloserThanTheMeshIsTallStillCutIt)
{
    // Each side edge spans billions of plane distances: two planes a hair
    // apart cut a tall box and a unit box alike, each all the way round.
    const struct {
        double height, distance;
    } cases[] = {{1000, 1e-7}, {1, 1e-10}};
    // In both cases the height is 1e10 plane distances. Counted from the start plane at half
    // height, an edge ends near plane -5e9 or 5e9, which no 32-bit integer holds; such a number
    // has to be limited to the requested planes before it is converted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        const auto out = Slice(Box(1, 1, c.height), up, P3(0, 0, c.height / 2), c.distance, 2);
        ASSERT_EQ(out.size(), 2u);
        for (const auto& plane : out) {
            ASSERT_EQ(plane.size(), 1u);
            EXPECT_TRUE(plane[0].IsClosed());
            EXPECT_NEAR(SignedArea2(plane[0]), 2.0, 1e-9);
        }
    }
}

TEST(SliceByParallelPlanes, APlaneThroughTheLowestVerticesRunsThroughThem)
{
    // A vertex on the plane goes with the side below it. At z = 0 the edges of the walls therefore
    // still cross from below to above and give a loop, while a plane at the top finds nothing
    // above it.
    const auto out = Slice(Box(1, 1, 1), up, P3(0, 0, 0), 1, 1);
    ASSERT_EQ(out[0].size(), 1u);
    const auto& loop = out[0][0];
    EXPECT_TRUE(loop.IsClosed());
    // The upright edges and the wall diagonals meet the plane at the same four corners. Dropping
    // the repeats leaves four points, and the start repeated at the end makes five.
    EXPECT_EQ(loop.GetPointCount(), 5u); // the four corners, duplicates dropped
    EXPECT_NEAR(SignedArea2(loop), 2.0, 1e-12);
}

TEST(SliceByParallelPlanes, AnOpenStripGivesOneOpenPolylinePerCrossing)
{
    const auto out = Slice(meshutilsfixtures::Grid(5, 1.0), P3(1, 0, 0), P3(1.5, 0, 0), 1, 2);
    ASSERT_EQ(out.size(), 2u);
    for (const auto& plane : out) {
        ASSERT_EQ(plane.size(), 1u);
        const auto& line = plane[0];
        EXPECT_FALSE(line.IsClosed());
        // From the border at one side to the border at the other.
        EXPECT_DOUBLE_EQ(std::fabs(line.GetEndPoint().GetY() - line.GetStartPoint().GetY()), 4.0);
        // The plane passes four cells: it cuts five edges along x and four diagonals, and these
        // nine crossings are the points.
        EXPECT_EQ(line.GetPointCount(), 9u);
    }
}

TEST(SliceByParallelPlanes, GapClosingJoinsOnlyGapsShorterThanTheTolerance)
{
    // Two strips along y with a gap of exactly 0.25 between them.
    const Mesh a = meshutilsfixtures::Grid(2, 1.0);
    Mesh b = meshutilsfixtures::Grid(2, 1.0);
    // Moves the second strip to y = 1.25 to 2.25, while the first ends at 1. These values are
    // exact in binary, so the gap is 0.25 without rounding.
    for (auto& p : *b.GetPoints())
        p = P3(p.GetX(), p.GetY() + 1.25, p.GetZ());
    Mesh both(a);
    both.Append(b);
    const P3 across(1, 0, 0), at(0.5, 0, 0);
    // A gap equal to the tolerance stays open: the comparison is strict.
    EXPECT_EQ(Slice(both, across, at, 1, 1, true, 0.25)[0].size(), 2u);
    const auto joined = Slice(both, across, at, 1, 1, true, 0.26)[0];
    ASSERT_EQ(joined.size(), 1u);
    // The two cuts of length 1 plus the bridged gap of 0.25.
    EXPECT_DOUBLE_EQ(joined[0].GetLength(), 2.25);

    // A U-shaped band closes over its open side; a straight strip whose ends
    // are nearer than the tolerance is never folded into a loop.
    const auto band = Slice(OpenBand(), up, P3(0, 0, 0.5), 1, 1, true, 1.5)[0];
    ASSERT_EQ(band.size(), 1u);
    EXPECT_TRUE(band[0].IsClosed());
    // Twice the unit square: the gap of length 1 is closed by a straight segment along the missing
    // wall.
    EXPECT_NEAR(SignedArea2(band[0]), 2.0, 1e-12);
    const auto open = Slice(OpenBand(), up, P3(0, 0, 0.5), 1, 1, false)[0];
    ASSERT_EQ(open.size(), 1u);
    EXPECT_FALSE(open[0].IsClosed());
    const auto strip = Slice(meshutilsfixtures::Grid(2, 1.0), across, at, 1, 1, true, 5.0)[0];
    ASSERT_EQ(strip.size(), 1u);
    EXPECT_FALSE(strip[0].IsClosed());
}

namespace {

// The mesh with its triangles in another order (reversed, or shuffled with
// the seed), each starting at another corner: the conversion numbers the
// edges otherwise, and joins a vertex's fan from pieces in another order.
Mesh Reordered(const Mesh& mesh, unsigned seed = 0)
{
    std::vector<P3> points(mesh.GetPoints()->begin(), mesh.GetPoints()->end());
    std::vector<std::array<std::uint32_t, 3>> corners;
    // Counts down with an unsigned index: the test comes before the decrement, so the body sees
    // the last index down to 0 and the loop ends without wrapping into it.
    for (std::size_t i = mesh.GetTriangleCount(); i-- > 0;) {
        const auto& t = mesh.GetTriangle(i);
        // Turning the corners cyclically keeps the side a triangle faces. Triangle 4, for example,
        // gets r = 1 and starts at its second corner.
        const int r = int(i % 3);
        corners.push_back({t.GetPointIndex(r), t.GetPointIndex((r + 1) % 3), t.GetPointIndex((r + 2) % 3)});
    }
    if (seed != 0) {
        // A fixed seed repeats the same order on each run with one standard library; std::shuffle
        // may order differently in another.
        std::mt19937 random(seed);
        std::shuffle(corners.begin(), corners.end(), random);
    }
    return meshfixtures::MakeMesh(points, corners);
}

} // namespace

TEST(SliceByParallelPlanes, PreparedEdgesAreTheConversionsEdgesAndCutAlike)
{
    Mesh strips = meshutilsfixtures::Grid(2, 1.0);
    Mesh apart = meshutilsfixtures::Grid(2, 1.0);
    for (auto& p : *apart.GetPoints())
        p = P3(p.GetX(), p.GetY() + 1.25, p.GetZ());
    strips.Append(apart);
    const Mesh wavy = meshutilsfixtures::Grid(7, 0.5, [](double x, double y) { return std::sin(x) * std::cos(y); });
    // As the plane-layer creator slices it: offset, then decimated.
    Mesh offset;
    OffsetMesh(0.3, Box(2, 1, 1), offset);
    OpenMeshUtils::MeshDecimator::DecimateMesh(offset, 0.05, false);
    // Covers closed, open, curved and separate surfaces. The reordered copies have the same shape
    // but other edge numbers, so agreement cannot come from one lucky triangle order.
    std::vector<Mesh> meshes{Box(2, 1, 1), Reordered(Box(2, 1, 1)), OpenBand(), wavy, Reordered(wavy), strips, offset};
    for (unsigned seed = 1; seed <= 4; ++seed) {
        meshes.push_back(Reordered(wavy, seed));
        meshes.push_back(Reordered(offset, seed));
    }
    for (std::size_t m = 0; m < meshes.size(); ++m) {
        SCOPED_TRACE(m);
        OpenMeshUtils::SliceEdges edges;
        // These meshes convert without splitting a vertex, so preparing them must succeed; the
        // comparisons below need its edges.
        ASSERT_TRUE(OpenMeshUtils::PrepareSliceEdges(meshes[m], edges));
        TriMesh converted;
        cadcam::ConvertTMeshToOpenMesh(converted, meshes[m]);
        ASSERT_EQ(edges.points.size(), converted.n_vertices());
        ASSERT_EQ(edges.from.size(), converted.n_edges());
        for (const auto e : converted.edges()) {
            const std::size_t k = std::size_t(e.idx());
            // Edge k runs the way of its halfedge 0: it starts where halfedge 1 points and ends
            // where halfedge 0 points.
            EXPECT_EQ(edges.from[k], converted.to_vertex_handle(converted.halfedge_handle(e, 1)).idx());
            EXPECT_EQ(edges.to[k], converted.to_vertex_handle(converted.halfedge_handle(e, 0)).idx());
            for (int side = 0; side < 2; ++side) {
                const auto h = converted.halfedge_handle(e, side);
                // Each edge has two slots, one per side: side 1 of edge 3 is slot 7. The slot
                // names the other two edges of the triangle on that side, in walking order, and
                // next is -1 where the side is a border.
                const std::size_t at = 2 * k + std::size_t(side);
                if (!converted.face_handle(h).is_valid()) {
                    EXPECT_EQ(edges.next[at], -1);
                    continue;
                }
                const auto n1 = converted.next_halfedge_handle(h);
                EXPECT_EQ(edges.next[at], converted.edge_handle(n1).idx());
                EXPECT_EQ(edges.nextNext[at], converted.edge_handle(converted.next_halfedge_handle(n1)).idx());
            }
        }
        // Points are compared exactly and in order, so both routes must also start and direct
        // their polylines alike. The last normal is not of unit length, and the 40 planes cover 39
        // * 0.15 = 5.85.
        for (const P3& n : {P3(0, 0, 1), P3(1, 0, 0), P3(0.3, -1, 0.2)}) {
            Sections prepared, viaOpenMesh;
            OpenMeshUtils::SliceByParallelPlanes(edges, n, P3(-0.1, -0.2, 0.05), 0.15, 40, true, 0.3, true, prepared);
            OpenMeshUtils::SliceByParallelPlanes(converted, n, P3(-0.1, -0.2, 0.05), 0.15, 40, true, 0.3, true,
                                                 viaOpenMesh);
            ASSERT_EQ(prepared.size(), viaOpenMesh.size());
            for (std::size_t k = 0; k < prepared.size(); ++k) {
                ASSERT_EQ(prepared[k].size(), viaOpenMesh[k].size()) << k;
                for (std::size_t c = 0; c < prepared[k].size(); ++c)
                    EXPECT_EQ(prepared[k][c].GetPoints(), viaOpenMesh[k][c].GetPoints()) << k;
            }
        }
    }
}

TEST(SliceByParallelPlanes, MeshesWhoseConversionSplitsVerticesAreNotPrepared)
{
    // A face given twice (a directed edge used twice), two triangles that
    // meet only at a vertex, three faces on one edge: where the conversion
    // may split vertices, the mesh is cut through it, with its sections.
    const std::vector<P3> points{P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(-1, 0, 1), P3(0, -1, 1), P3(0.5, 0.5, 1)};
    const std::vector<std::vector<std::array<std::uint32_t, 3>>> cases{
        {{0, 1, 2}, {0, 1, 2}}, {{0, 1, 2}, {0, 3, 4}}, {{0, 1, 2}, {1, 0, 4}, {0, 1, 5}}};
    for (std::size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        const Mesh mesh = meshfixtures::MakeMesh(points, cases[c]);
        OpenMeshUtils::SliceEdges edges;
        // A refusal returns false and leaves no edges behind, so a half-filled table cannot be
        // sliced by mistake.
        EXPECT_FALSE(OpenMeshUtils::PrepareSliceEdges(mesh, edges));
        EXPECT_TRUE(edges.from.empty());
        TriMesh converted;
        cadcam::ConvertTMeshToOpenMesh(converted, mesh);
        Sections viaOpenMesh;
        OpenMeshUtils::SliceByParallelPlanes(converted, P3(1, 0.2, 0), P3(0.25, 0, 0), 1, 1, false, 0, true,
                                             viaOpenMesh);
        const Sections out = Slice(mesh, P3(1, 0.2, 0), P3(0.25, 0, 0), 1, 1);
        ASSERT_EQ(out.size(), 1u);
        ASSERT_EQ(out[0].size(), viaOpenMesh[0].size());
        // Makes sure the plane does cut the mesh; otherwise two empty results would agree and the
        // comparison would mean nothing.
        EXPECT_FALSE(out[0].empty());
        for (std::size_t k = 0; k < out[0].size(); ++k)
            EXPECT_EQ(out[0][k].GetPoints(), viaOpenMesh[0][k].GetPoints());
    }
}
} // namespace mesh_slicing_test
