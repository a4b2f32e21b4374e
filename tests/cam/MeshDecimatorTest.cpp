/*
 * Runs mesh decimation and region growing on generated grids, fans and roofs and checks which
 * vertices survive, how far removed ones lie from the result, and that the thread count does not
 * change the outcome. Most tests build a Mesh, decimate it in place and compare it with its source
 * through PointSet, DistanceToMesh or triangle counts. Where tuning arguments matter, a test
 * converts to TriMesh first and calls DecimateOpenMesh or RegionGrower itself. Segment leaves a
 * per-vertex property on the TriMesh that the region tests read afterwards.
 */
#include "DecimateClient.h"
#include "MeshUtilsFixtures.h"

#include "OpenMeshUtils/MeshDecimator.h"
#include "OpenMeshUtils/TriangleDistance.h"
#include "cadcam/OpenMeshConversion.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <set>

namespace mesh_decimator_test {
using namespace meshutilsfixtures;
using OpenMeshUtils::TriMesh;
namespace md = OpenMeshUtils::MeshDecimator;

namespace {

// Keys are the exact coordinates, so a vertex moved by a single rounding step is no longer found.
// Points at equal coordinates share one entry, so the set's size is not a vertex count.
std::set<std::array<double, 3>> PointSet(const Mesh& mesh)
{
    std::set<std::array<double, 3>> set;
    for (const auto& p : *mesh.GetPoints())
        set.insert({p.GetX(), p.GetY(), p.GetZ()});
    return set;
}

// Brute force over the triangles: a caller that loops over points pays points times triangles,
// which is why the meshes here stay small.
double DistanceToMesh(const P3& p, const Mesh& mesh)
{
    auto v = [](const P3& q) { return OpenMesh::Vec3d(q.GetX(), q.GetY(), q.GetZ()); };
    // With no triangles the start value survives and the function returns 1e154, which fails a
    // bound check instead of passing as distance zero.
    double best = 1e308;
    for (std::size_t i = 0; i < mesh.GetTriangleCount(); ++i)
        best = std::min(best, OpenMeshUtils::SquaredDistanceToTriangle(v(p), v(mesh.GetTrianglePoint0(i)),
                                                                       v(mesh.GetTrianglePoint1(i)),
                                                                       v(mesh.GetTrianglePoint2(i))));
    return std::sqrt(best);
}

// A fan of triangles around the centre (index 0) over the given rim.
Mesh Fan(const P3& centre, const std::vector<P3>& rim)
{
    std::vector<P3> points{centre};
    // The centre takes index 0, so rim point i ends up at index 1 + i.
    points.insert(points.end(), rim.begin(), rim.end());
    std::vector<std::array<std::uint32_t, 3>> corners;
    const auto n = static_cast<std::uint32_t>(rim.size());
    // The modulo closes the fan: with six rim points the last triangle, i = 5, is {0, 6, 1}.
    for (std::uint32_t i = 0; i < n; ++i)
        corners.push_back({0, 1 + i, 1 + (i + 1) % n});
    return meshfixtures::MakeMesh(points, corners);
}

// Points run counter-clockwise in the plane z = 0, with radius r0 at even and r1 at odd positions.
// Equal radii give a regular polygon; n = 10 with 1 and 0.3 gives a five-pointed star. An odd n
// with unequal radii would put two r0 points side by side where the rim closes.
std::vector<P3> Polygon(int n, double r0, double r1)
{
    std::vector<P3> rim;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n, r = i % 2 ? r1 : r0;
        rim.emplace_back(r * std::cos(a), r * std::sin(a), 0);
    }
    return rim;
}

} // namespace

TEST(DecimateMesh, AFlatGridKeepsItsBorderAndLosesItsInterior)
{
    // 50 points a side give 49 * 49 * 2 = 4802 triangles and a far border at 49 * 0.02 = 0.98, the
    // figures used below.
    Mesh grid = Grid(50, 0.02);
    const auto before = PointSet(grid);
    DecimateThroughClient(grid, 0.001); // through a library outside the kernel
    const auto after = PointSet(grid);
    EXPECT_LT(grid.GetTriangleCount(), 4802u / 4);
    for (const auto& p : before) {
        // The near border is exactly 0, but the far one is a computed product that may differ from
        // the literal 0.98 in its last bits, hence the tolerance.
        const bool border = p[0] == 0 || p[1] == 0 || std::fabs(p[0] - 0.98) < 1e-12 || std::fabs(p[1] - 0.98) < 1e-12;
        if (border)
            EXPECT_TRUE(after.count(p)) << p[0] << " " << p[1];
    }
    // Survivors must be input points bit for bit: decimation may drop vertices but not place new
    // ones.
    for (const auto& p : after)
        EXPECT_TRUE(before.count(p));
}

TEST(DecimateMesh, OnACurvedSurfaceNoVertexMovesAndRemovedOnesStayWithinTheBound)
{
    // Chains of collapses each within the bound would drift past it: the
    // error inherited from earlier collapses has to stop them.
    const double bound = 0.002;
    const Mesh original = Grid(40, 0.05, [](double x, double y) { return 0.3 * std::sin(2 * x) * std::cos(1.5 * y); });
    Mesh decimated(original);
    md::DecimateMesh<double>(decimated, bound, true);
    // Stops on an empty result, which would pass the upper limit below.
    ASSERT_GT(decimated.GetTriangleCount(), 0u);
    // The source has 39 * 39 * 2 = 3042 triangles, so integer division puts the limit at 2281.
    EXPECT_LT(decimated.GetTriangleCount(), original.GetTriangleCount() * 3 / 4);
    const auto kept = PointSet(decimated);
    const auto all = PointSet(original);
    for (const auto& p : kept)
        EXPECT_TRUE(all.count(p));
    double worst = 0;
    // Measured from the original vertices to the new surface. Kept vertices add zero, so the worst
    // value comes from the removed ones.
    for (const auto& p : *original.GetPoints())
        worst = std::max(worst, DistanceToMesh(p, decimated));
    EXPECT_LE(worst, bound);
}

TEST(DecimateMesh, OnlyTheGlobalPassLimitsTheCandidatesTried)
{
    const auto decimatedFaces = [](const Mesh& source, int maxTries) {
        TriMesh mesh = OpenMeshUtils::ToOpenMesh(source);
        // 1.04f widened to double keeps the float's rounding and so is not the double 1.04. The
        // region tests spell it the same way; writing a plain 1.04 would pass a slightly different
        // limit.
        md::DecimateOpenMesh(mesh, 0.001, true, true, static_cast<double>(1.04f), 10.0, 16, 100, 25000, 100, 150,
                             maxTries);
        // n_faces() counts stored faces, including those only marked as deleted, so these counts
        // rely on the decimator having collected its garbage before it returns.
        return mesh.n_faces();
    };
    // 64 vertices make no region: only the global pass runs, and with no
    // candidate to try nothing goes.
    const Mesh small = Grid(8, 0.1);
    EXPECT_EQ(decimatedFaces(small, 0), small.GetTriangleCount());
    EXPECT_LT(decimatedFaces(small, 5), small.GetTriangleCount());
    // The two slopes of a steep roof are two regions, whose own passes try
    // every candidate.
    const Mesh roof = Grid(20, 0.1, [](double x, double) { return 10 * std::fabs(x - 1); });
    // The roof has 19 * 19 * 2 = 722 triangles. With no tries left to the global pass, getting
    // below 361 has to come from the region passes.
    EXPECT_LT(decimatedFaces(roof, 0), roof.GetTriangleCount() / 2);
}

TEST(DecimateMesh, GivesOnSeveralThreadsWhatItGivesOnOne)
{
    // Large enough for several regions, each decimated on a thread of its
    // own while the next ones grow.
    const Mesh original = Grid(250, 0.04, [](double x, double y) { return 0.4 * std::sin(x) * std::cos(0.7 * y); });
    {
        // Checks the premise first: with fewer than two regions there would be no parallel work,
        // and equal results would prove nothing.
        TriMesh converted;
        cadcam::ConvertTMeshToOpenMesh(converted, original);
        md::RegionGrower grower(10.0, static_cast<double>(1.04f), 16, 100, 25000);
        std::vector<md::VertexList> regions;
        ASSERT_GE(grower.Segment(converted, regions), 2u);
    }
    // The OpenMP thread count outlives this test, so it is saved here and put back before the
    // first ASSERT that follows, which would leave the function on failure.
    const int threads = omp_get_max_threads();
    Mesh one(original), several(original);
    omp_set_num_threads(1);
    md::DecimateMesh<double>(one, 0.001, true);
    // Asks for at least four threads even where the default is lower, so that the second run does
    // not repeat the single-threaded one.
    omp_set_num_threads(std::max(threads, 4));
    md::DecimateMesh<double>(several, 0.001, true);
    omp_set_num_threads(threads);
    ASSERT_LT(one.GetTriangleCount(), original.GetTriangleCount());
    ASSERT_EQ(several.GetTriangleCount(), one.GetTriangleCount());
    ASSERT_EQ(several.GetPointCount(), one.GetPointCount());
    // Triangles are compared by position in the list and by exact corner coordinates in corner
    // order, so a mere reordering counts as a difference. Counting them gives one failure instead
    // of thousands.
    int differ = 0;
    for (std::size_t i = 0; i < one.GetTriangleCount(); ++i)
        differ += meshfixtures::Corners(several, i) != meshfixtures::Corners(one, i);
    EXPECT_EQ(differ, 0);
}

TEST(DecimateMesh, CollapsesThatTurnAFaceAreRefusedEvenAtZeroDistance)
{
    // Flat, so every distance is zero: the convex hexagon loses its centre,
    // while in the star every collapse of the centre folds or flattens a face.
    struct Case
    {
        std::vector<P3> rim;
        std::size_t faces;
    };
    // A collapse inside the mesh takes away the two faces on its edge: the hexagon goes from six
    // to four, while the star has to keep its ten.
    for (const auto& c : {Case{Polygon(6, 1, 1), 4}, Case{Polygon(10, 1, 0.3), 10}}) {
        Mesh fan = Fan(P3(0, 0, 0), c.rim);
        md::DecimateMesh<double>(fan, 0.01, true);
        EXPECT_EQ(fan.GetTriangleCount(), c.faces);
    }
}

TEST(DecimateMesh, AFaceMayTurnByLessThan53DegreesButNoMore)
{
    // The raised centre of a hexagon drops into the rim's plane: every face
    // left turns from its slope to flat. The bound is wide, so only the turn
    // decides; the cosine 0.6 lies between those of 50 and 56 degrees.
    const double apothem = std::cos(M_PI / 6);
    for (const auto& [degrees, faces] : {std::pair{50.0, 4u}, std::pair{56.0, 6u}}) {
        Mesh fan = Fan(P3(0, 0, apothem * std::tan(degrees * M_PI / 180)), Polygon(6, 1, 1));
        md::DecimateMesh<double>(fan, 10, true);
        EXPECT_EQ(fan.GetTriangleCount(), faces) << degrees;
    }
}

TEST(DecimateMesh, ABoundOfZeroActsAsTheSmallestBound)
{
    // The raised centre of a hexagon lies its height away from every new face.
    for (const auto& [height, faces] : {std::pair{5e-7, 4u}, std::pair{2e-6, 6u}}) {
        Mesh fan = Fan(P3(0, 0, height), Polygon(6, 1, 1));
        md::DecimateMesh<double>(fan, 0.0, true);
        EXPECT_EQ(fan.GetTriangleCount(), faces) << height;
    }
    // An empty mesh must come through without an error and stay empty.
    Mesh empty;
    md::DecimateMesh<double>(empty, 0.001, true);
    EXPECT_EQ(empty.GetTriangleCount(), 0u);
}

TEST(DecimateMesh, SampleModeAlsoKeepsRemovedVerticesWithinTheBound)
{
    const double bound = 0.002;
    const Mesh original = Grid(25, 0.05, [](double x, double y) { return 0.2 * std::sin(2 * x + y); });
    TriMesh mesh = OpenMeshUtils::ToOpenMesh(original);
    // The third argument is false here and true in the other direct call; it selects the mode
    // under test. The distance bound must hold in either mode.
    md::DecimateOpenMesh(mesh, bound, false, true, static_cast<double>(1.04f), 10.0, 16, 100, 25000, 100, 150, 5);
    Mesh decimated;
    cadcam::ConvertOpenMeshToTMesh(mesh, decimated);
    EXPECT_LT(decimated.GetTriangleCount(), original.GetTriangleCount());
    for (const auto& p : *original.GetPoints())
        EXPECT_LE(DistanceToMesh(p, decimated), bound);
    EXPECT_EQ(mesh.n_vertices(), decimated.GetPointCount()); // garbage collected
}

TEST(DecimateMesh, ItsCollapseTestAgreesWithTheMeshesOwn)
{
    // Open and closed meshes, each checked on every halfedge, then again
    // after each of a run of allowed collapses: that brings valences of
    // three, borders next to removed faces and deleted edges.
    const std::vector<std::pair<const char*, Mesh>> meshes{
        {"grid", Grid(5, 1.0)},
        {"box", Box(1, 2, 3)},
        {"fan", Fan(P3(0, 0, 1), Polygon(6, 1, 1))},
        {"tetrahedron", meshfixtures::Tetrahedron(true)},
    };
    // One scratch list serves every call and mesh, so the answer must not depend on what an
    // earlier call left in it.
    md::VertexList ring;
    for (const auto& [name, mesh] : meshes) {
        TriMesh open;
        cadcam::ConvertTMeshToOpenMesh(open, mesh);
        for (int round = 0; round < 12; ++round) {
            OpenMesh::HalfedgeHandle allowed;
            for (auto h : open.halfedges()) {
                const bool expected = open.is_collapse_ok(h);
                EXPECT_EQ(md::IsCollapseOk(open, h, ring), expected) << name << " round " << round << " halfedge "
                                                                   << h.idx();
                // Only remembers the first allowed halfedge. The collapse waits until the loop is
                // over, because it would change the connectivity being walked and compared.
                if (expected && !allowed.is_valid())
                    allowed = h;
            }
            if (!allowed.is_valid())
                break;
            // A collapse only marks elements as deleted. Without garbage collection the indices
            // stay as they are, and the next round meets the marked leftovers.
            open.collapse(allowed);
        }
    }
}

TEST(RegionGrower, AFlatGridIsOneRegionAndSmallMeshesHaveNone)
{
    // 20 * 20 = 400 vertices make one region, while 9 * 9 = 81 are too few for any.
    for (const auto& [n, regionCount] : {std::pair{20, 1u}, std::pair{9, 0u}}) {
        TriMesh mesh = OpenMeshUtils::ToOpenMesh(Grid(n, 0.1));
        md::RegionGrower grower(10.0, static_cast<double>(1.04f), 16, 100, 25000);
        std::vector<md::VertexList> regions;
        EXPECT_EQ(grower.Segment(mesh, regions), regionCount);
        ASSERT_EQ(regions.size(), regionCount);
        if (regionCount == 1) {
            EXPECT_EQ(regions[0].size(), 400u);
            EXPECT_EQ(regions[0].front(), OpenMesh::VertexHandle(0));
        }
        // The property holds the region's index in the list, so 0 for the whole grid; where no
        // region forms, the vertices keep the Unassigned mark.
        const int expected = regionCount == 1 ? 0 : md::RegionGrower::Unassigned;
        for (auto v : mesh.vertices())
            EXPECT_EQ(mesh.property(grower.RegionProperty(), v), expected);
        // remove_property() takes the handle by reference and invalidates it, so it is given a
        // named copy.
        auto region = grower.RegionProperty();
        mesh.remove_property(region);
    }
}
TEST(RegionGrower, OnlyFlatGroundGrowsPastTheSizeLimit)
{
    // 400 vertices over a divisor of 16 and no floor: at most 25 a region,
    // except where every height stays at zero.
    const auto bowl = [](double x, double y) { return 0.05 * (x * x + y * y); };
    for (const bool flat : {true, false}) {
        SCOPED_TRACE(flat ? "flat" : "bowl");
        TriMesh mesh = OpenMeshUtils::ToOpenMesh(flat ? Grid(20, 0.1) : Grid(20, 0.1, bowl));
        md::RegionGrower grower(10.0, static_cast<double>(1.04f), 16, 10, 0);
        std::vector<md::VertexList> regions;
        grower.Segment(mesh, regions);
        EXPECT_EQ(grower.MaxRegionSize(), 25u);
        ASSERT_FALSE(regions.empty());
        if (flat) {
            EXPECT_EQ(regions[0].size(), 400u);
        } else {
            // The limit does not cut a region off at exactly 25 vertices: the bowl's first region
            // runs past it, but must stay below a quarter of the mesh.
            EXPECT_GT(regions[0].size(), 25u);
            EXPECT_LT(regions[0].size(), 100u);
        }
        auto region = grower.RegionProperty();
        mesh.remove_property(region);
    }
}

TEST(RegionGrower, NormalTurnsAndHeightsBoundARegion)
{
    {
        SCOPED_TRACE("a steep roof: its ridge turns the normals by about 84 degrees");
        TriMesh mesh = OpenMeshUtils::ToOpenMesh(Grid(20, 0.1, [](double x, double) { return 10 * std::fabs(x - 1); }));
        md::RegionGrower grower(10.0, static_cast<double>(1.04f), 16, 10, 25000);
        std::vector<md::VertexList> regions;
        grower.Segment(mesh, regions);
        EXPECT_FALSE(regions.empty());
        for (const auto& region : regions) {
            // Vertices on the ridge, x = 1 within rounding, count for neither side. A region may
            // therefore touch the ridge, but not hold vertices of both slopes.
            bool left = false, right = false;
            for (auto v : region) {
                left = left || mesh.point(v)[0] < 1 - 1e-9;
                right = right || mesh.point(v)[0] > 1 + 1e-9;
            }
            EXPECT_FALSE(left && right);
        }
        auto region = grower.RegionProperty();
        mesh.remove_property(region);
    }
    {
        SCOPED_TRACE("a bowl: a height limit of 1e-3 splits it, 10 does not");
        const auto bowl = [](double x, double y) { return 0.05 * (x * x + y * y); };
        // The bowl's far corner is 0.05 * (1.9 * 1.9 + 1.9 * 1.9) = 0.361 high, so the limit of 10
        // is never reached and only 1e-3 can split it. The last argument, 25000, is far above the
        // 400 vertices and keeps the size limit out of play.
        for (const double height : {10.0, 1e-3}) {
            TriMesh mesh = OpenMeshUtils::ToOpenMesh(Grid(20, 0.1, bowl));
            md::RegionGrower grower(height, static_cast<double>(1.04f), 16, 10, 25000);
            std::vector<md::VertexList> regions;
            grower.Segment(mesh, regions);
            ASSERT_FALSE(regions.empty());
            if (height == 10.0)
                EXPECT_EQ(regions[0].size(), 400u);
            else
                EXPECT_LT(regions[0].size(), 400u);
            auto region = grower.RegionProperty();
            mesh.remove_property(region);
        }
    }
}

} // namespace mesh_decimator_test
