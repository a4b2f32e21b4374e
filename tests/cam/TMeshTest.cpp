#include "CamTestSupport.h"
#include "MeshFixtures.h"

#include <gtest/gtest.h>

namespace t_mesh_test {
using namespace meshfixtures;

TEST(TMesh, AssignmentSharesTheVectorsAndCopyingDoesNot)
{
    Mesh mesh = MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)}, {{0, 1, 2}});
    Mesh shared;
    shared = mesh;
    const Mesh copy(mesh);
    mesh.GetPoint(0) = P3(5, 5, 5);
    EXPECT_EQ(shared.GetPoint(0), P3(5, 5, 5));
    EXPECT_EQ(copy.GetPoint(0), P3(0, 0, 0));
    EXPECT_EQ(shared.GetPoints(), mesh.GetPoints());
}

TEST(TMesh, BoundingBoxCountsOnlyUsedPointsAndFollowsEditsUntilFixed)
{
    Mesh pointsOnly = MakeMesh({P3(0, 0, 0), P3(1, 1, 1)}, {});
    EXPECT_FALSE(pointsOnly.GetBoundingBox().IsInitialized());

    Mesh mesh = MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(0, 2, 0), P3(9, 9, 9)}, {{0, 1, 2}});
    EXPECT_EQ(mesh.GetBoundingBox().GetMax(), P3(1, 2, 0));
    mesh.GetPoint(1) = P3(3, 0, 0);
    EXPECT_EQ(mesh.GetBoundingBox().GetMax(), P3(3, 2, 0));

    const auto fixed = cadcam::G3dBoundingBox<double>::FromPoints(P3(-1, -1, -1), P3(1, 1, 1));
    mesh.SetBoundingBox(fixed);
    mesh.GetPoint(1) = P3(7, 0, 0);
    EXPECT_EQ(mesh.GetBoundingBox().GetMax(), P3(1, 1, 1));
    mesh.Append(MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(0, 0, 4)}, {{0, 1, 2}}));
    EXPECT_EQ(mesh.GetBoundingBox().GetMax(), P3(7, 2, 4));
}

TEST(TMesh, AppendShiftsPointAndNormalIndicesAndKeepsMinusOne)
{
    Mesh mesh = MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)}, {{0, 1, 2}});
    mesh.GetNormals()->push_back(P3(0, 0, 1));
    mesh.GetNormals()->push_back(P3(0, 0, 1));

    Mesh other = MakeMesh({P3(0, 0, 1), P3(1, 0, 1), P3(0, 1, 1)}, {{2, 1, 0}});
    other.GetNormals()->push_back(P3(1, 0, 0));
    other.GetTriangle(0).SetNormalIndex(1, 0);
    other.GetTriangle(0).SetNormal(P3(0, 0, 42));

    mesh.Append(other);
    ASSERT_EQ(mesh.GetTriangleCount(), 2u);
    const auto& appended = mesh.GetTriangle(1);
    EXPECT_EQ(appended.GetPointIndex(0), 5u);
    EXPECT_EQ(appended.GetPointIndex(2), 3u);
    EXPECT_EQ(appended.GetNormalIndex(0), -1);
    EXPECT_EQ(appended.GetNormalIndex(1), 2);
    EXPECT_EQ(mesh.GetTriangleNormalRef(1, 1), P3(1, 0, 0));
    // The face normal is recomputed: (P2 - P1) x (P0 - P1), unnormalised.
    EXPECT_EQ(mesh.GetTriangleNormal(1), P3(0, 0, -1));
    EXPECT_EQ(mesh.GetPointCount(), 6u);
    EXPECT_EQ(mesh.GetNormalCount(), 3u);

    const std::size_t before = mesh.GetPointCount();
    Mesh noPoints;
    noPoints.GetTriangles()->push_back(Tri(0, 1, 2));
    mesh.Append(noPoints);
    EXPECT_EQ(mesh.GetPointCount(), before);
    EXPECT_EQ(mesh.GetTriangleCount(), 2u);
}

TEST(TMesh, AppendIntoAnEmptyMeshTakesTheToleranceAndRecomputesNormals)
{
    Mesh source = MakeMesh({P3(0, 0, 0), P3(2, 0, 0), P3(0, 3, 0)}, {{0, 1, 2}});
    source.GetTriangle(0).SetNormal(P3(0, 0, 1));
    source.SetTolerance(1e-6);
    Mesh empty;
    const auto ownPoints = empty.GetPoints();
    empty.Append(source);
    EXPECT_EQ(empty.GetPoints(), ownPoints); // contents copied into its own vectors
    EXPECT_EQ(empty.GetTolerance(), 1e-6);
    EXPECT_EQ(empty.GetTriangleNormal(0), P3(0, 0, 6));
    EXPECT_EQ(source.GetTriangleNormal(0), P3(0, 0, 1));
}

TEST(TMesh, AppendingAMeshToItselfDoublesIt)
{
    Mesh mesh = MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)}, {{0, 1, 2}});
    mesh.Append(mesh);
    EXPECT_EQ(mesh.GetPointCount(), 6u);
    EXPECT_EQ(mesh.GetTriangle(1).GetPointIndex(2), 5u);
}

TEST(TMesh, AccessErrorsAndNormalChecks)
{
    Mesh mesh = MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)}, {{0, 1, 2}});
    EXPECT_EQ(MessageOf([&] { mesh.GetPoint(3); }), "index out of range");
    EXPECT_EQ(MessageOf([&] { mesh.GetTrianglePoint(1, 0); }), "");
    EXPECT_EQ(MessageOf([&] { mesh.GetTrianglePoint(0, 3); }), "");
    EXPECT_EQ(MessageOf([&] { mesh.GetTriangleNormalRef(1, 0); }), "Triangle index out of bounds");
    EXPECT_EQ(MessageOf([&] { mesh.GetTriangleNormalRef(0, 3); }), "Normal index out of bounds");
    EXPECT_EQ(MessageOf([&] { mesh.SetTriangleNormal(0, P3(0, 0, 1e-9)); }), "Triangle invalid normal. ");
    EXPECT_EQ(MessageOf([&] { mesh.SetTriangleNormal(2, P3(0, 0, 1)); }), "Triangle index out of bounds");
    mesh.SetTriangleNormal(0, P3(0, 0, 1e-7));
    EXPECT_EQ(mesh.GetTriangleNormal(0), P3(0, 0, 1e-7));

    Triangle triangle = Tri(0, 1, 2);
    EXPECT_EQ(MessageOf([&] { triangle.GetPointIndex(3); }), "");
    EXPECT_EQ(MessageOf([&] { triangle.GetNormalIndex(-1); }), "Normal index out of bounds");
    EXPECT_EQ(MessageOf([&] { triangle.SetPointIndex(3, 0); }), "index out of range");
    EXPECT_EQ(MessageOf([&] { triangle.SetNormalIndex(3, 0); }), "index out of range");

    mesh.SetTolerance(1e-3);
    mesh.Clear();
    EXPECT_EQ(mesh.GetPointCount(), 0u);
    EXPECT_EQ(mesh.GetTolerance(), 1e-3);
}

TEST(TMesh, SnapSmallCoordinatesZeroesUpToTheBound)
{
    Mesh mesh = MakeMesh({P3(1e-9, -1e-9, 2e-9), P3(1, 0, 0), P3(0, 1, 0)}, {{0, 1, 2}});
    mesh.SnapSmallCoordinates(1e-9);
    EXPECT_EQ(mesh.GetPoint(0), P3(0, 0, 2e-9));
}

TEST(TMesh, VisitorReachesTheMeshEntry)
{
    struct Counter : cadcam::G3dObjectVisitor<double>
    {
        int meshes = 0, constMeshes = 0, curves = 0;
        void Visit(Mesh&) override { ++meshes; }
        void Visit(const Mesh&) override { ++constMeshes; }
        void Visit(cadcam::G3dGeometry<double>&) override { ++curves; }
        void Visit(const cadcam::G3dGeometry<double>&) override { ++curves; }
    } counter;
    Mesh mesh;
    cadcam::G3dObject<double>& object = mesh;
    object.Accept(counter);
    static_cast<const cadcam::G3dObject<double>&>(object).Accept(counter);
    EXPECT_EQ(counter.meshes, 1);
    EXPECT_EQ(counter.constMeshes, 1);
    EXPECT_EQ(counter.curves, 0);
}

TEST(TMesh, MovingTakesTheVectorsAndLeavesAnEmptyMesh)
{
    Mesh mesh = MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)}, {{0, 1, 2}});
    const auto points = mesh.GetPoints();
    Mesh moved(std::move(mesh));
    EXPECT_EQ(moved.GetPoints(), points);
    EXPECT_EQ(mesh.GetPointCount(), 0u);
    EXPECT_NE(mesh.GetPoints(), points);
    EXPECT_FALSE(mesh.GetBoundingBox().IsInitialized());
}
} // namespace t_mesh_test
