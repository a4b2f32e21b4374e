#include "MeshFixtures.h"

#include "cadcam/OpenMeshConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace open_mesh_conversion_test {
using namespace meshfixtures;
using GeodesicMesh = OpenMesh::TriMesh_ArrayKernelT<MyTraits>;
using UtilityMesh = OpenMesh::TriMesh_ArrayKernelT<MeshTraits>;

namespace {

template <typename Mesh, typename Handle>
bool HasProperty(Mesh& mesh, const std::string& name)
{
    Handle handle;
    return mesh.get_property_handle(handle, name);
}

template <typename Mesh>
P3 VertexPoint(const Mesh& mesh, int index)
{
    const auto& p = mesh.point(OpenMesh::VertexHandle(index));
    return P3(p[0], p[1], p[2]);
}

} // namespace

TEST(MeshTraits, FreshMeshesCarryTheirAttributes)
{
    GeodesicMesh geodesic;
    EXPECT_TRUE((HasProperty<GeodesicMesh, OpenMesh::VPropHandleT<OpenMesh::Vec3d>>(geodesic, "v:normals")));
    EXPECT_TRUE((HasProperty<GeodesicMesh, OpenMesh::VPropHandleT<OpenMesh::Vec2f>>(geodesic, "v:texcoords2D")));
    EXPECT_TRUE((HasProperty<GeodesicMesh, OpenMesh::FPropHandleT<OpenMesh::Vec3d>>(geodesic, "f:normals")));
    EXPECT_FALSE(geodesic.has_vertex_status());
    EXPECT_FALSE(geodesic.has_face_status());

    UtilityMesh utility;
    EXPECT_TRUE((HasProperty<UtilityMesh, OpenMesh::VPropHandleT<OpenMesh::Vec3d>>(utility, "v:points")));
    EXPECT_TRUE(utility.has_vertex_normals() && utility.has_face_normals());
    EXPECT_TRUE(utility.has_vertex_status() && utility.has_halfedge_status() && utility.has_edge_status()
                && utility.has_face_status());
    EXPECT_FALSE(utility.has_vertex_texcoords2D());
}

TEST(ConvertTMeshToOpenMesh, WeldsExactDuplicatesOnly)
{
    const Mesh separate = MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0)},
                                   {{0, 1, 2}, {3, 4, 5}});
    UtilityMesh joined;
    cadcam::ConvertTMeshToOpenMesh(joined, separate);
    EXPECT_EQ(joined.n_vertices(), 4u);
    EXPECT_EQ(joined.n_faces(), 2u);
    EXPECT_EQ(joined.n_edges(), 5u);
    EXPECT_EQ(separate.GetPointCount(), 6u); // the input is not changed

    const double offByOneBit = std::nextafter(1.0, 2.0);
    const Mesh apart = MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(offByOneBit, 0, 0), P3(1, 1, 0), P3(0, 1, 0)},
                                {{0, 1, 2}, {3, 4, 5}});
    GeodesicMesh loose;
    cadcam::ConvertTMeshToOpenMesh(loose, apart);
    EXPECT_EQ(loose.n_vertices(), 5u);
    EXPECT_EQ(loose.n_edges(), 6u);
}

TEST(ConvertTMeshToOpenMesh, NumbersVerticesByFirstUseAndSkipsRepeatedCorners)
{
    const Mesh mesh = MakeMesh({P3(7, 7, 7), P3(0, 1, 0), P3(0, 0, 0), P3(1, 0, 0), P3(5, 5, 5), P3(6, 5, 5)},
                               {{2, 3, 1}, {4, 5, 4}});
    UtilityMesh converted;
    cadcam::ConvertTMeshToOpenMesh(converted, mesh);
    EXPECT_EQ(converted.n_faces(), 1u);
    ASSERT_EQ(converted.n_vertices(), 5u); // the degenerate triangle's points stay isolated
    EXPECT_EQ(VertexPoint(converted, 0), P3(0, 0, 0));
    EXPECT_EQ(VertexPoint(converted, 2), P3(0, 1, 0));
    EXPECT_EQ(VertexPoint(converted, 3), P3(5, 5, 5));
    EXPECT_TRUE(converted.is_isolated(OpenMesh::VertexHandle(4)));

    // A second conversion appends behind the existing vertices.
    cadcam::ConvertTMeshToOpenMesh(converted, mesh);
    EXPECT_EQ(converted.n_vertices(), 10u);
    EXPECT_EQ(converted.n_faces(), 2u);
}

TEST(ConvertTMeshToOpenMesh, ANonManifoldFaceGetsVerticesOfItsOwn)
{
    const Mesh fan = MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(0, -1, 0), P3(0.5, 0, 1)},
                              {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}});
    UtilityMesh converted;
    cadcam::ConvertTMeshToOpenMesh(converted, fan);
    EXPECT_EQ(converted.n_faces(), 3u);
    EXPECT_EQ(converted.n_vertices(), 8u);
    EXPECT_TRUE(converted.status(OpenMesh::FaceHandle(2)).fixed_nonmanifold());
    EXPECT_FALSE(cadcam::IsMeshClosed(fan));
}

TEST(ConvertOpenMeshToTMesh, RoundTripSkipsDeletedFacesAndMergesPoints)
{
    UtilityMesh converted;
    cadcam::ConvertTMeshToOpenMesh(converted, Tetrahedron(true));
    Mesh back;
    cadcam::ConvertOpenMeshToTMesh(converted, back);
    EXPECT_EQ(back.GetPointCount(), 4u);
    EXPECT_EQ(back.GetTriangleCount(), 4u);
    EXPECT_TRUE(cadcam::IsMeshClosed(back));

    converted.delete_face(OpenMesh::FaceHandle(0), false);
    cadcam::ConvertOpenMeshToTMesh(converted, back);
    EXPECT_EQ(back.GetTriangleCount(), 3u);
    // Corners keep the face's order: the first face of the tetrahedron was
    // (0, 2, 1); the second (0, 1, 3) survives with its orientation.
    bool found = false;
    for (std::size_t i = 0; i < back.GetTriangleCount(); ++i) {
        const auto c = Corners(back, i);
        const std::array<P3, 3> expected{P3(0, 0, 0), P3(1, 0, 0), P3(0, 0, 1)};
        for (int r = 0; r < 3; ++r)
            found |= c[r] == expected[0] && c[(r + 1) % 3] == expected[1] && c[(r + 2) % 3] == expected[2];
    }
    EXPECT_TRUE(found);
}

TEST(ConvertOpenMeshToTMesh, InCollectedOrderGivesWhatTheCollectionThenTheConversionGive)
{
    // A grid of 4 by 4 squares with faces deleted at the front, in the
    // middle and at the end: the collection moves the last faces into the
    // holes, so the order differs from the faces kept in place.
    std::vector<P3> points;
    for (int j = 0; j <= 4; ++j)
        for (int i = 0; i <= 4; ++i)
            points.emplace_back(i, j, 0.1 * i * j);
    std::vector<std::array<std::uint32_t, 3>> corners;
    for (std::uint32_t j = 0; j < 4; ++j)
        for (std::uint32_t i = 0; i < 4; ++i) {
            const std::uint32_t a = j * 5 + i;
            corners.push_back({a, a + 1, a + 6});
            corners.push_back({a, a + 6, a + 5});
        }
    UtilityMesh decimated;
    cadcam::ConvertTMeshToOpenMesh(decimated, MakeMesh(points, corners));
    for (int f : {0, 1, 9, 14, 15, 30})
        decimated.delete_face(OpenMesh::FaceHandle(f), true);
    UtilityMesh collected = decimated;
    collected.garbage_collection();
    Mesh expected, direct;
    cadcam::ConvertOpenMeshToTMesh(collected, expected);
    cadcam::ConvertOpenMeshToTMeshInCollectedOrder(decimated, direct);
    ASSERT_EQ(direct.GetTriangleCount(), expected.GetTriangleCount());
    ASSERT_EQ(direct.GetPointCount(), expected.GetPointCount());
    for (std::size_t i = 0; i < expected.GetTriangleCount(); ++i)
        EXPECT_EQ(Corners(direct, i), Corners(expected, i)) << "triangle " << i;
}

TEST(IsMeshClosed, TetrahedronIsClosedASingleTriangleIsNot)
{
    EXPECT_TRUE(cadcam::IsMeshClosed(Tetrahedron(true)));
    EXPECT_FALSE(cadcam::IsMeshClosed(MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)}, {{0, 1, 2}})));
    EXPECT_TRUE(cadcam::IsMeshClosed(Mesh()));
}
} // namespace open_mesh_conversion_test
