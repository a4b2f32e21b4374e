/*
 * Exercises remeshing to a maximum edge length, the strip and segment helpers in cadcam, and two
 * preparation steps: choosing an offset precision and repairing flat triangles. The remesh tests
 * build a tiny indexed mesh, call RemeshByEdgeLength and judge the result by measured geometry
 * instead of by a fixed triangle list. Comparing the shared pointers tells whether the input
 * itself was handed back or a separate mesh was produced.
 */
#include "MeshFixtures.h"
#include "camcore/GeodesicMeshUtils.h"
#include "camcore/OffsetBasedParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>

namespace geodesic_mesh_utils_test {
namespace {

using namespace meshfixtures;
using camcore::GeodesicMeshUtils;

// A mesh without triangles gives 0. An edge shared by two triangles is measured twice, which does
// not change the maximum.
double LongestEdge(const Mesh& mesh)
{
    double longest = 0;
    for (std::size_t i = 0; i < mesh.GetTriangleCount(); ++i) {
        const auto c = Corners(mesh, i);
        longest = std::max({longest, (c[0] - c[1]).GetLength(), (c[1] - c[2]).GetLength(), (c[2] - c[0]).GetLength()});
    }
    return longest;
}

double TotalArea(const Mesh& mesh, double& minNormalZ)
{
    double area = 0;
    // 1 is the largest z a unit normal can have, so the first triangle can only lower it, and a
    // mesh without triangles leaves it at 1.
    minNormalZ = 1;
    for (std::size_t i = 0; i < mesh.GetTriangleCount(); ++i) {
        const auto c = Corners(mesh, i);
        const auto n = cadcam::Cross(c[1] - c[0], c[2] - c[0]);
        area += n.GetLength() / 2;
        // A piece facing +z gives 1 and a flipped one -1, so a single flipped piece shows in the
        // minimum even though its unsigned area still adds up.
        minNormalZ = std::min(minNormalZ, n.Normalized().GetZ());
    }
    return area;
}

TEST(GeodesicRemesh, ShortEdgesShareTheInputAndAnEdgeOfExactlyLIsKept)
{
    auto input = std::make_shared<Mesh>(MakeMesh({P3(0, 0, 0), P3(4, 0, 0), P3(0, 3, 0)}, {{0, 1, 2}}));
    std::shared_ptr<Mesh> output;
    GeodesicMeshUtils::RemeshByEdgeLength(5.0, input, output); // the hypotenuse is exactly 5
    EXPECT_EQ(output, input);

    // At this point output still points to the input mesh, so the call has to replace the pointer;
    // writing through it would alter the input.
    GeodesicMeshUtils::RemeshByEdgeLength(4.999, input, output);
    ASSERT_NE(output, input);
    EXPECT_GT(output->GetTriangleCount(), 1u);

    auto empty = std::make_shared<Mesh>();
    GeodesicMeshUtils::RemeshByEdgeLength(1.0, empty, output);
    EXPECT_EQ(output, empty);
}

TEST(GeodesicRemesh, RefusesALengthThatIsNotPositiveAndFinite)
{
    auto input = std::make_shared<Mesh>(MakeMesh({P3(0, 0, 0), P3(4, 0, 0), P3(0, 3, 0)}, {{0, 1, 2}}));
    std::shared_ptr<Mesh> output;
    // NaN needs its own case because it compares false with everything, so a plain "not above
    // zero" comparison would let it pass.
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_THROW(GeodesicMeshUtils::RemeshByEdgeLength(bad, input, output), std::invalid_argument) << bad;
    EXPECT_EQ(output, nullptr);
}

TEST(GeodesicRemesh, NoEdgeExceedsTheLengthAndTheSurfaceIsKept)
{
    // A sliver and a wide triangle, both counter-clockwise seen from +z.
    auto input = std::make_shared<Mesh>(MakeMesh({P3(0, 0, 0), P3(10, 0, 0), P3(3, 7, 0), P3(10, 0.4, 0),
                                                  P3(20, 0, 0)},
                                                 {{0, 1, 2}, {1, 4, 3}}));
    double inputZ = 0;
    const double inputArea = TotalArea(*input, inputZ);
    auto output = std::make_shared<Mesh>();
    const Mesh* target = output.get();
    // One output object serves all three lengths. The last is coarser than the one before, so
    // triangles left over from the 0.37 run would show up as extra area.
    for (double L : {0.9, 0.37, 2.5}) {
        GeodesicMeshUtils::RemeshByEdgeLength(L, input, output);
        EXPECT_EQ(output.get(), target); // the output object keeps its identity
        EXPECT_LE(LongestEdge(*output), L * (1 + 1e-9)) << L;
        double minZ = 0;
        // The areas are summed unsigned, so overlaps raise the total and gaps lower it. Here the
        // input has 35 + 2 = 37.
        EXPECT_NEAR(TotalArea(*output, minZ), inputArea, 1e-9 * inputArea) << L;
        EXPECT_GT(minZ, 0.999) << L; // every piece keeps the orientation
    }
}

TEST(GeodesicRemesh, TrianglesSharingAnEdgeGiveBitIdenticalPointsOnIt)
{
    // The shared edge runs from (0,0,0) to (7.3,2.9,1.1); the two triangles
    // walk it in opposite directions.
    const P3 a(0, 0, 0), b(7.3, 2.9, 1.1);
    auto input = std::make_shared<Mesh>(MakeMesh({a, b, P3(1, 5, 0), P3(5, -4, 2)}, {{0, 1, 2}, {1, 0, 3}}));
    std::shared_ptr<Mesh> output;
    GeodesicMeshUtils::RemeshByEdgeLength(0.7, input, output);
    ASSERT_NE(output, input);

    // Points on the shared edge, split by the triangle they came from.
    const double length = (b - a).GetLength();
    // The set compares coordinates exactly: a corner used by several triangles collapses into one
    // entry, while two points differing in the last bit stay separate.
    std::set<std::array<double, 3>> side[2];
    for (std::size_t i = 0; i < output->GetTriangleCount(); ++i) {
        const auto c = Corners(*output, i);
        const P3 centre = (c[0] + c[1] + c[2]) / 3.0;
        // The centroid lies strictly inside its triangle, so it is never on the shared edge. Side
        // 0 is the side of (1,5,0), the third corner of the first input triangle.
        const int s = cadcam::Dot(cadcam::Cross(b - a, centre - a), cadcam::Cross(b - a, P3(1, 5, 0) - a)) > 0 ? 0 : 1;
        for (const P3& p : c) {
            // Projects the corner onto the edge line; the corner counts as an edge point when it
            // lies within 1e-9 of its foot.
            const double t = cadcam::Dot(p - a, b - a) / (length * length);
            if ((a + (b - a) * t - p).GetLength() < 1e-9)
                side[s].insert({p.GetX(), p.GetY(), p.GetZ()});
        }
    }
    // The length is about 7.93, and 7.93 / 0.7 = 11.3 rounds up to 12 segments, hence 13 points
    // with both ends.
    EXPECT_EQ(side[0].size(), static_cast<std::size_t>(std::ceil(length / 0.7)) + 1);
    // Equality without a tolerance is the point here: interpolating from each triangle's own start
    // corner could round differently and open hairline cracks.
    EXPECT_EQ(side[0], side[1]);
}

TEST(GeodesicRemesh, ApexIsTheCornerWithTheMostSimilarEdgeCounts)
{
    using Builder = cadcam::TMeshBuilder<double>;
    // The arguments are the segment counts of AB, BC and CA. The two edges meeting at B have 3 and
    // 3, a difference of 0, so B wins.
    EXPECT_EQ(Builder::StripApex(3, 3, 1), 1); // B
    EXPECT_EQ(Builder::StripApex(2, 5, 3), 0); // A
    EXPECT_EQ(Builder::StripApex(1, 4, 4), 2); // C
    EXPECT_EQ(Builder::StripApex(2, 2, 2), 1); // a tie goes to B

    // A hair over the length is still one segment; the points run from a to b.
    EXPECT_EQ(cadcam::SegmentCountForLength(P3(0, 0, 0), P3(1 + 1e-13, 0, 0), 1.0), 1);
    EXPECT_EQ(cadcam::SegmentCountForLength(P3(0, 0, 0), P3(2.5, 0, 0), 1.0), 3);
    // Three segments need four points, both ends included. Starting at x = 3 makes the order
    // visible: the second point is 2, not 1.
    const auto points = cadcam::SubdivideSegment(P3(3, 0, 0), P3(0, 0, 0), 1.0);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1], P3(2, 0, 0));
    EXPECT_EQ(points[3], P3(0, 0, 0));
}

TEST(GeodesicMeshPreparation, OffsetPrecisionTakesTheSmallerOfMeshAndOffsetShares)
{
    const camcore::OffsetBasedParams params;
    const Mesh mesh = MakeMesh({P3(0, 0, 0), P3(30, 0, 0), P3(0, 40, 0)}, {{0, 1, 2}}); // diagonal 50
    const double d = 50 * 0.0075;
    EXPECT_DOUBLE_EQ(GeodesicMeshUtils::CalculateOffsetPrecision(params, mesh, 0, 0.1), 0.1);
    EXPECT_DOUBLE_EQ(GeodesicMeshUtils::CalculateOffsetPrecision(params, mesh, 0, 5), d);
    // Half the absolute offset, 0.4 / 2 = 0.2, is below the mesh share and wins. A zero offset
    // sets no such cap, or the two results above would be 0.
    EXPECT_DOUBLE_EQ(GeodesicMeshUtils::CalculateOffsetPrecision(params, mesh, -0.4, 5), 0.2);
    // The offset widens the diagonal on both sides, 50 + 2 * 10 = 70, giving 0.525; half the
    // offset, 5, is no limit here.
    EXPECT_DOUBLE_EQ(GeodesicMeshUtils::CalculateOffsetPrecision(params, mesh, 10, 5), (50 + 20) * 0.0075);
}

TEST(GeodesicMeshPreparation, DegenerateTrianglesAreRepaired)
{
    // A zero stored normal on a proper triangle is recomputed in place.
    std::vector<Triangle> triangles{Triangle(0, 1, 2, P3(0, 0, 0))};
    Mesh proper(std::vector<P3>{P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 1e-13)}, triangles);
    GeodesicMeshUtils::DeleteDegenerateTriangles(proper);
    ASSERT_EQ(proper.GetTriangleCount(), 1u);
    EXPECT_EQ(proper.GetTriangleNormal(0), P3(0, 0, 1));
    EXPECT_EQ(proper.GetPoint(2).GetZ(), 0.0); // tiny coordinates are snapped

    // A flat triangle between two proper ones is removed.
    std::vector<Triangle> withSliver{Tri(0, 1, 2), Triangle(1, 3, 2, P3(0, 0, 0)), Tri(3, 4, 2)};
    // Point 3 is the midpoint of the edge from point 1 to point 2, so the middle triangle has no
    // area.
    Mesh mesh(std::vector<P3>{P3(0, 0, 0), P3(2, 0, 0), P3(1, 1, 0), P3(1.5, 0.5, 0), P3(3, 1, 0)}, withSliver);
    GeodesicMeshUtils::DeleteDegenerateTriangles(mesh);
    EXPECT_GE(mesh.GetTriangleCount(), 1u);
    // The squared limit 1e-12 means a normal longer than 1e-6. The surviving count is only bounded
    // from below, so this loop carries the check.
    for (std::size_t i = 0; i < mesh.GetTriangleCount(); ++i)
        EXPECT_GT(mesh.GetTriangleNormal(i).Length2(), 1e-12);

    Mesh none;
    EXPECT_NO_THROW(GeodesicMeshUtils::DeleteDegenerateTriangles(none));
}

} // namespace
} // namespace geodesic_mesh_utils_test
