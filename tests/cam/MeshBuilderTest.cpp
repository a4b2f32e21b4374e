#include "CamTestSupport.h"
#include "MeshFixtures.h"

#include "cadcam/PointCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace mesh_builder_test {
using namespace meshfixtures;
using Builder = cadcam::TMeshBuilder<double>;

namespace {

// The corner points of every triangle, so that meshes can be compared by
// geometry whatever their point numbering.
std::vector<std::array<P3, 3>> TriangleCorners(const Mesh& mesh)
{
    std::vector<std::array<P3, 3>> corners;
    for (std::size_t i = 0; i < mesh.GetTriangleCount(); ++i)
        corners.push_back(Corners(mesh, i));
    return corners;
}

} // namespace

TEST(TMeshBuilder, IgnoresDegenerateTrianglesAndRefusesInfiniteCorners)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Builder builder;
    builder.AddTriangle(P3(0, 0, 0), P3(1, 0, 0), P3(2, 0, 0));         // collinear
    builder.AddTriangle(P3(0, 0, 0), P3(0, 0, 0), P3(2, 1, 0));         // two equal corners
    builder.AddTriangle(P3(0, 0, 0), P3(0.5e-12, 0, 0), P3(2, 1, 0));   // equal within the tolerance
    builder.AddTriangle(P3(0, 0, 0), P3(0, 0, 0), P3(inf, 1, 0));       // equal corners are tested first
    EXPECT_EQ(builder.GetTriangleCount(), 0u);
    EXPECT_EQ(MessageOf([&] { builder.AddTriangle(P3(0, 0, 0), P3(1, 0, 0), P3(0, inf, 0)); }), "infinite point");
    EXPECT_THROW(builder.AddTriangle(P3(-inf, 0, 0), P3(1, 0, 0), P3(0, 1, 0)), std::runtime_error);
    EXPECT_EQ(builder.GetPoints()->size(), 0u);
    EXPECT_NO_THROW(builder.AddTriangle(P3(0, 0, 0), P3(1, 0, 0), P3(0, nan, 0)));
    builder.AddTriangle(P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0));
    EXPECT_EQ(builder.GetTriangleCount(), 2u);
    EXPECT_EQ(builder.GetTriangles()->back().GetNormal(), P3(0, 0, 1));
    EXPECT_EQ(builder.GetTriangles()->back().GetPointIndex(0), 3u);
}

TEST(AssignFromBuilder, MergesSharedCornersAndKeepsTheToleranceOfAnEmptyBuilder)
{
    const auto square = BuilderSquare(0, 1e-9);
    EXPECT_EQ(square->GetPointCount(), 4u);
    EXPECT_EQ(square->GetTolerance(), 1e-9);
    EXPECT_EQ(TriangleCorners(*square), (std::vector<std::array<P3, 3>>{{P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)},
                                                                         {P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0)}}));
    EXPECT_EQ(square->GetTriangleNormal(1), P3(0, 0, 1));

    Builder empty;
    empty.SetTolerance(0.5);
    square->AssignFromBuilder(empty);
    EXPECT_EQ(square->GetPointCount(), 0u);
    EXPECT_EQ(square->GetTriangleCount(), 0u);
    EXPECT_EQ(square->GetTolerance(), 1e-9);
}

// Points whose coordinates differ by less than the tolerance in x but not in
// y defeat a sort by the tolerance order; the result must still be sorted,
// free of neighbours within the tolerance and independent of input order.
TEST(AssignFromBuilder, ResultDoesNotDependOnTriangleOrder)
{
    // Soups of 1,200 and of 12,000 corners: the larger one is sorted by
    // passes over the first coordinate, then runs of equal first ones.
    for (const int count : {400, 4000}) {
        SCOPED_TRACE(count);
        std::vector<std::array<P3, 3>> triangles;
        std::mt19937 random(7);
        std::uniform_int_distribution<int> y(0, 5);
        for (int i = 0; i < count; ++i) {
            const double x = (i % 400) * 0.7e-12 + (i / 400) * 3.0;
            triangles.push_back({P3(x, y(random), 0), P3(x + 1, y(random), 0), P3(x, 10 + y(random), 1)});
        }
        auto build = [&](const std::vector<std::array<P3, 3>>& input) {
            Builder builder;
            for (const auto& t : input)
                builder.AddTriangle(t[0], t[1], t[2]);
            Mesh mesh;
            mesh.AssignFromBuilder(builder);
            return mesh;
        };
        const Mesh first = build(triangles);
        std::shuffle(triangles.begin(), triangles.end(), random);
        const Mesh second = build(triangles);
        EXPECT_EQ(*first.GetPoints(), *second.GetPoints());
        const auto& points = *first.GetPoints();
        for (std::size_t i = 1; i < points.size(); ++i) {
            EXPECT_TRUE(cadcam::IsPointLessExact(points[i - 1], points[i]));
            EXPECT_FALSE(cadcam::AreCoordinatesEqual(points[i - 1], points[i], 1e-12));
        }
        EXPECT_EQ(TriangleCorners(first).size(), std::size_t(count));
    }
}

// Two faces share the edge x = 0 from (0, 0) to (0, 1); the second face's
// copies of its ends carry noise in x far below the tolerance. In the exact
// order the copies of one end lie apart, the other end's points between them.
TEST(AssignFromBuilder, NoisyCopiesOfASharedEdgeBecomeOnePointEach)
{
    Builder builder;
    builder.AddTriangle(P3(0, 0, 0), P3(0, 1, 0), P3(-1, 0.5, 0));
    builder.AddTriangle(P3(-2e-16, 1, 0), P3(1e-16, 0, 0), P3(1, 0.5, 0));
    Mesh mesh;
    mesh.AssignFromBuilder(builder);
    EXPECT_EQ(*mesh.GetPoints(), (std::vector<P3>{P3(-1, 0.5, 0), P3(-2e-16, 1, 0), P3(0, 0, 0), P3(1, 0.5, 0)}));
    // The two faces share both points of the edge.
    const auto& t = *mesh.GetTriangles();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].GetPointIndex(0), t[1].GetPointIndex(1));
    EXPECT_EQ(t[0].GetPointIndex(1), t[1].GetPointIndex(0));
}

TEST(PointComparisons, CompareAxisByAxisWithinTheTolerance)
{
    EXPECT_TRUE(cadcam::AreCoordinatesEqual(P3(0, 0, 0), P3(1e-12, -1e-12, 1e-12), 1e-12));
    EXPECT_FALSE(cadcam::AreCoordinatesEqual(P3(0, 0, 0), P3(0, 0, 2e-12), 1e-12));
    EXPECT_TRUE(cadcam::IsPointLess(P3(0, 5, 0), P3(1e-13, 6, 0), 1e-12));
    EXPECT_FALSE(cadcam::IsPointLess(P3(0, 5, 0), P3(1e-13, 5, 1e-13), 1e-12));
    EXPECT_TRUE(cadcam::IsPointLess(P3(0, 5, 0), P3(1, 0, 0), 1e-12));
    const P3 nan(std::nan(""), 0, 0);
    EXPECT_TRUE(cadcam::IsPointLessExact(P3(1e300, 0, 0), nan));
    EXPECT_FALSE(cadcam::IsPointLessExact(nan, nan));
    EXPECT_FALSE(cadcam::IsPointLessExact(P3(-0.0, 0, 0), P3(0, 0, 0)));
}

TEST(TMeshMerge, SquaresSharingAnEdgeShareTheirPoints)
{
    Mesh merged;
    const std::vector<std::shared_ptr<Mesh>> squares{BuilderSquare(0), BuilderSquare(1)};
    merged.Merge(squares.begin(), squares.end());
    EXPECT_EQ(merged.GetPointCount(), 6u);
    ASSERT_EQ(merged.GetTriangleCount(), 4u);
    std::vector<std::array<P3, 3>> expected = TriangleCorners(*squares[0]);
    for (const auto& t : TriangleCorners(*squares[1]))
        expected.push_back(t);
    // Triangles arrive in the order their sources run out of points.
    std::vector<std::array<P3, 3>> actual = TriangleCorners(merged);
    std::sort(actual.begin(), actual.end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), cadcam::IsPointLessExact<double>);
    });
    std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), cadcam::IsPointLessExact<double>);
    });
    EXPECT_EQ(actual, expected);
}

TEST(TMeshMerge, CoincidentPointsTakeTheCoordinatesOfTheLowestSource)
{
    auto first = BuilderSquare(0);
    auto second = BuilderSquare(1);
    second->GetPoint(0) = P3(1 + 0.5e-12, 0, 0); // (1, 0, 0), slightly off
    Mesh merged = *first;
    merged.Merge(&second, &second + 1);
    EXPECT_EQ(merged.GetPointCount(), 6u);
    EXPECT_EQ(std::count(merged.PointsBegin(), merged.PointsEnd(), P3(1, 0, 0)), 1);
}

// The faces of the noisy shared edge above, each a mesh of its own.
TEST(TMeshMerge, NoisyCopiesOfASharedEdgeBecomeOnePointEach)
{
    const auto face = [](const P3& a, const P3& b, const P3& c) {
        Builder builder;
        builder.AddTriangle(a, b, c);
        auto mesh = std::make_shared<Mesh>();
        mesh->AssignFromBuilder(builder);
        return mesh;
    };
    const std::vector<std::shared_ptr<Mesh>> faces{face(P3(0, 0, 0), P3(0, 1, 0), P3(-1, 0.5, 0)),
                                                   face(P3(-2e-16, 1, 0), P3(1e-16, 0, 0), P3(1, 0.5, 0))};
    Mesh merged;
    merged.Merge(faces.begin(), faces.end());
    // The joined points take the first face's coordinates.
    std::vector<P3> points = *merged.GetPoints();
    std::sort(points.begin(), points.end(), cadcam::IsPointLessExact<double>);
    EXPECT_EQ(points, (std::vector<P3>{P3(-1, 0.5, 0), P3(0, 0, 0), P3(0, 1, 0), P3(1, 0.5, 0)}));
    std::vector<std::array<P3, 3>> corners = TriangleCorners(merged);
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a[2].GetX() < b[2].GetX(); });
    EXPECT_EQ(corners, (std::vector<std::array<P3, 3>>{{P3(0, 0, 0), P3(0, 1, 0), P3(-1, 0.5, 0)},
                                                       {P3(0, 1, 0), P3(0, 0, 0), P3(1, 0.5, 0)}}));
}

TEST(TMeshMerge, ToleranceMismatchThrowsBeforeAnyChange)
{
    auto mesh = BuilderSquare(0);
    const auto pointsBefore = *mesh->GetPoints();
    const auto trianglesBefore = TriangleCorners(*mesh);
    const std::vector<std::shared_ptr<Mesh>> far{BuilderSquare(1, 1e-12 + 1e-11)};
    EXPECT_EQ(MessageOf([&] { mesh->Merge(far.begin(), far.end()); }),
              "Could not merge two meshes with different point coordinates precision");
    EXPECT_EQ(*mesh->GetPoints(), pointsBefore);
    EXPECT_EQ(TriangleCorners(*mesh), trianglesBefore);

    const std::vector<std::shared_ptr<Mesh>> near{BuilderSquare(1, 1e-12 + 1e-13)};
    mesh->Merge(near.begin(), near.end());
    EXPECT_EQ(mesh->GetPointCount(), 6u);
}

TEST(TMeshMerge, EmptyRangeKeepsTheMeshAndMarksTheBoxStale)
{
    auto mesh = BuilderSquare(0);
    mesh->SetBoundingBox({});
    const auto before = TriangleCorners(*mesh);
    const std::vector<std::shared_ptr<Mesh>> none;
    mesh->Merge(none.begin(), none.end());
    EXPECT_EQ(TriangleCorners(*mesh), before);
    EXPECT_EQ(mesh->GetPointCount(), 4u);
    EXPECT_TRUE(mesh->GetBoundingBox().IsInitialized());
}

TEST(TMeshMerge, AMeshMergedWithItselfKeepsItsPointsAndDoublesItsTriangles)
{
    auto mesh = BuilderSquare(0);
    Mesh sharing;
    sharing = *mesh;
    const std::vector<std::shared_ptr<Mesh>> self{mesh};
    sharing.Merge(self.begin(), self.end());
    EXPECT_EQ(sharing.GetPointCount(), 4u);
    EXPECT_EQ(sharing.GetTriangleCount(), 4u);
    EXPECT_EQ(mesh->GetTriangleCount(), 4u); // the vectors are shared
}
} // namespace mesh_builder_test
