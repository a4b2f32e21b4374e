/*
 * Checks the conversion of an indexed mesh to an OpenMesh one, and the helpers that then read
 * points, zero tiny coordinates and split faces into components. Each test builds its own small
 * mesh, so no state passes between them. Several tests mark elements deleted without collecting
 * garbage: indices then stay valid, and the tests pin down which helpers still see the marked
 * elements and which skip them.
 */
#include "MeshUtilsFixtures.h"

#include "OpenMeshUtils/ConnectedComponents.h"
#include "OpenMeshUtils/OpenMeshUtils.h"
#include "cadcam/OpenMeshConversion.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace mesh_utils_test {
using namespace meshutilsfixtures;
using OpenMeshUtils::TriMesh;

TEST(OpenMeshUtils, ToOpenMeshRefusesAMeshWithoutTriangles)
{
    const Mesh onlyPoints({P3(0, 0, 0), P3(1, 0, 0)}, {});
    try {
        OpenMeshUtils::ToOpenMesh(onlyPoints);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "The given mesh must have triangles!");
    }
    // Six sides of two triangles each survive the conversion.
    EXPECT_EQ(OpenMeshUtils::ToOpenMesh(Box(1, 1, 1)).n_faces(), 12u);
}

TEST(OpenMeshUtils, ADetachedNonManifoldFaceCarriesFixedBitsAndIsAComponentOfItsOwn)
{
    // Three triangles on the edge (0,0,0)-(1,0,0).
    const Mesh fan = meshfixtures::MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(0, -1, 0), P3(0.5, 0, 1)},
                                            {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}});
    // An OpenMesh edge has two halfedges and so takes at most two faces. The third triangle on the
    // edge is therefore attached to vertex copies.
    TriMesh mesh = OpenMeshUtils::ToOpenMesh(fan);
    const OpenMesh::FaceHandle third(2);
    ASSERT_TRUE(mesh.status(third).fixed_nonmanifold());
    for (auto v : mesh.fv_range(third)) {
        EXPECT_TRUE(mesh.status(v).fixed_nonmanifold());
        // The input has five points, indices 0 to 4, so an index of 5 or more proves a copy.
        EXPECT_GE(v.idx(), 5);
    }
    for (auto e : mesh.fe_range(third))
        EXPECT_TRUE(mesh.status(e).fixed_nonmanifold());
    EXPECT_FALSE(mesh.status(OpenMesh::VertexHandle(0)).fixed_nonmanifold());

    const auto components = OpenMeshUtils::GetConnectedComponents(mesh);
    ASSERT_EQ(components.size(), 2u);
    // The first two triangles share the edge 0-1 and stay together.
    EXPECT_EQ(components[0].size(), 2u);
    EXPECT_EQ(components[1], std::vector<OpenMesh::FaceHandle>{third});
}

TEST(OpenMeshUtils, GetVertexPointChecksTheIndexButNotDeletion)
{
    TriMesh mesh = OpenMeshUtils::ToOpenMesh(Box(1, 2, 3));
    const int n = static_cast<int>(mesh.n_vertices());
    // Both sides of the valid range 0 to n - 1.
    for (int bad : {-1, n})
        EXPECT_THROW(
            {
                try {
                    OpenMeshUtils::GetVertexPoint(mesh, OpenMesh::VertexHandle(bad));
                } catch (const std::logic_error& e) {
                    EXPECT_STREQ(e.what(), "Invalid vertex handle");
                    // Rethrown so that the outer EXPECT_THROW still sees the exception after its
                    // text was compared.
                    throw;
                }
            },
            std::logic_error);
    const OpenMesh::VertexHandle last(n - 1);
    const P3 before = OpenMeshUtils::GetVertexPoint(mesh, last);
    // This only marks the vertex; its slot and point remain until garbage collection, so the
    // handle stays in range.
    mesh.delete_vertex(last);
    EXPECT_EQ(OpenMeshUtils::GetVertexPoint(mesh, last), before);
    EXPECT_EQ(OpenMeshUtils::ToTPoint3d(OpenMesh::Vec3d(1, -2, 3)), P3(1, -2, 3));
}

TEST(OpenMeshUtils, ZeroTinyCoordinatesUsesTheFloatBound)
{
    TriMesh mesh;
    // The float nearest 5e-19, widened, differs from the double 5e-19, so the test must build the
    // bound the same way to hit it exactly.
    const double bound = static_cast<double>(5e-19f);
    const auto a = mesh.add_vertex({-1e-18, -4e-19, bound});
    // The bound itself becomes zero, with either sign, while the next double above it is kept.
    const auto b = mesh.add_vertex({std::nextafter(bound, 1.0), 2.0, -bound});
    mesh.delete_vertex(b);
    OpenMeshUtils::ZeroTinyCoordinates(mesh);
    EXPECT_EQ(mesh.point(a), OpenMesh::Vec3d(-1e-18, 0, 0));
    EXPECT_EQ(mesh.point(b), OpenMesh::Vec3d(std::nextafter(bound, 1.0), 2.0, 0)); // deleted ones too
}

TEST(GetConnectedComponents, SplitsAtSharedVerticesAndSkipsDeletedFaces)
{
    // Two triangles touching at one corner, and a closed box.
    TriMesh bow = OpenMeshUtils::ToOpenMesh(meshfixtures::MakeMesh(
        {P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(2, 1, 0), P3(2, 2, 0)}, {{0, 1, 2}, {2, 3, 4}}));
    // The triangles share point 2 but no edge, which is not enough to join them.
    auto components = OpenMeshUtils::GetConnectedComponents(bow);
    ASSERT_EQ(components.size(), 2u);
    EXPECT_EQ(components[0].size(), 1u);
    EXPECT_EQ(components[1].size(), 1u);

    TriMesh box = OpenMeshUtils::ToOpenMesh(Box(1, 1, 1));
    components = OpenMeshUtils::GetConnectedComponents(box);
    ASSERT_EQ(components.size(), 1u);
    EXPECT_EQ(components[0].size(), 12u);
    EXPECT_EQ(components[0].front(), OpenMesh::FaceHandle(0));
    // Breadth first: the number of edge steps from the first face never
    // falls along the list.
    std::vector<int> steps(box.n_faces(), 1000);
    steps[0] = 0;
    // Lowers the counts until a whole pass changes nothing, which leaves the shortest step counts
    // whatever the face order. Face 0 starts at 0, so its neighbours drop from 1000 to 1, theirs
    // to 2 at most.
    for (bool lowered = true; lowered;) {
        lowered = false;
        for (auto f : box.faces())
            for (auto g : box.ff_range(f))
                if (steps[std::size_t(f.idx())] + 1 < steps[std::size_t(g.idx())]) {
                    steps[std::size_t(g.idx())] = steps[std::size_t(f.idx())] + 1;
                    lowered = true;
                }
    }
    for (std::size_t i = 1; i < components[0].size(); ++i)
        EXPECT_LE(steps[std::size_t(components[0][i - 1].idx())], steps[std::size_t(components[0][i].idx())]) << i;

    // The face is marked deleted but keeps its index; the other eleven still connect around the
    // hole.
    box.delete_face(OpenMesh::FaceHandle(0), false);
    components = OpenMeshUtils::GetConnectedComponents(box);
    ASSERT_EQ(components.size(), 1u);
    EXPECT_EQ(components[0].size(), 11u);
    for (auto f : components[0])
        EXPECT_NE(f, OpenMesh::FaceHandle(0));
    OpenMesh::FPropHandleT<bool> visited;
    // The lookup by name must fail, so no property of that name stays on the mesh after the calls.
    EXPECT_FALSE(box.get_property_handle(visited, "visited_prop"));

    TriMesh empty;
    EXPECT_TRUE(OpenMeshUtils::GetConnectedComponents(empty).empty());
}
} // namespace mesh_utils_test
