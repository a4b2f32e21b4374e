#include "GeodesicFixtures.h"

#include "OpenMeshUtils/MeshSmooth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace geodesicfixtures;
using Smoother = mh::MeshSmoothT<Mesh>;
using Vec3 = OpenMesh::Vec3d;

namespace {

// The distance field record, every vertex reached and inside unless the
// predicate says otherwise.
template <class Outside>
OpenMesh::VPropHandleT<VertexData> AddField(Mesh& mesh, Outside outside)
{
    OpenMesh::VPropHandleT<VertexData> field;
    mesh.add_property(field, "vdata_");
    for (auto v : mesh.vertices())
        mesh.property(field, v).distance = outside(v) ? 1e308 : 1.0;
    return field;
}

OpenMesh::VPropHandleT<VertexData> AddField(Mesh& mesh)
{
    return AddField(mesh, [](OpenMesh::VertexHandle) { return false; });
}

// A grid whose points are moved by small uneven amounts, so that no two
// vertices lie at the same distance from a third, lifted onto a bump.
Mesh Bumpy(int n)
{
    Mesh mesh = Grid(n);
    for (auto v : mesh.vertices()) {
        auto p = mesh.point(v);
        const int i = int(p[0]), j = int(p[1]);
        p[0] += 0.01 * ((i * 7 + j * 3) % 5) + 0.001 * j;
        p[1] += 0.013 * ((i * 3 + j * 5) % 7) + 0.0007 * i;
        p[2] = 0.3 * std::sin(0.7 * p[0]) * std::cos(0.4 * p[1]);
        mesh.set_point(v, p);
    }
    return mesh;
}

Vec3 AreaNormal(const Mesh& mesh, OpenMesh::VertexHandle v)
{
    Vec3 n;
    mesh.calc_vertex_normal_correct(v, n);
    return n;
}

} // namespace

TEST(MeshSmooth, FlatMeshKeepsThePlaneNormal)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Mesh mesh = Grid(6);
        for (auto v : mesh.vertices()) {
            auto p = mesh.point(v);
            p[2] = 0.3 * p[0] + 0.2 * p[1];
            mesh.set_point(v, p);
        }
        AddField(mesh);
        Smoother(mesh, 2.5, mode).Run();
        const Vec3 plane = Vec3(-0.3, -0.2, 1).normalized();
        for (auto v : mesh.vertices())
            EXPECT_NEAR((mesh.normal(v) - plane).norm(), 0, 1e-12);
    }
}

TEST(MeshSmooth, ContributionsAreBoundedWhateverTheDistance)
{
    Mesh mesh = Bumpy(14);
    AddField(mesh);
    const std::size_t middle = 7 * 15 + 7;
    Smoother nearest(mesh, 1000, 0);
    nearest.Prepare();
    EXPECT_EQ(nearest.SmoothVertex(middle), 32u);
    Smoother ring(mesh, 1000, 1);
    ring.Prepare();
    EXPECT_EQ(ring.SmoothVertex(middle), 33u);
    // The second smoother found the first one's property.
    EXPECT_EQ(ring.smoothDataHandle, nearest.smoothDataHandle);
    OpenMesh::VPropHandleT<Smoother::VertexSmoothData> byName;
    ASSERT_TRUE(mesh.get_property_handle(byName, "vertexsmoothdata"));
    EXPECT_EQ(byName, nearest.smoothDataHandle);
}

TEST(MeshSmooth, ShortDistanceWeighsEdgeCrossingsByHalf)
{
    Mesh mesh = Bumpy(4);
    AddField(mesh);
    const double d = 0.2;
    const OpenMesh::VertexHandle v(2 * 5 + 2);

    Smoother nearest(mesh, d, 0);
    nearest.Prepare();
    EXPECT_EQ(nearest.SmoothVertex(std::size_t(v.idx())), 1u);
    EXPECT_NEAR((mesh.property(nearest.smoothDataHandle, v).normal - AreaNormal(mesh, v)).norm(), 0, 1e-15);

    // The ring scheme adds, at half weight, the normal interpolated where
    // each edge leaves the sphere of radius d/2.
    Smoother ring(mesh, d, 1);
    ring.Prepare();
    Vec3 expected = AreaNormal(mesh, v);
    int edges = 0;
    for (auto n : mesh.vv_range(v)) {
        const double length = (mesh.point(n) - mesh.point(v)).norm();
        const Vec3 at = (d / 2) * AreaNormal(mesh, n) + (length - d / 2) * AreaNormal(mesh, v);
        expected += 0.5 * at.normalized();
        ++edges;
    }
    EXPECT_EQ(ring.SmoothVertex(std::size_t(v.idx())), 1u + edges);
    EXPECT_NEAR((mesh.property(ring.smoothDataHandle, v).normal - expected.normalized()).norm(), 0, 1e-12);
}

TEST(MeshSmooth, OfEquallyDistantNeighboursOnlyTheFirstContributesInModeZero)
{
    // A bowl over a regular grid: the four axial neighbours of its lowest
    // vertex lie at exactly one distance from it, the diagonal ones beyond d.
    Mesh mesh = Grid(6);
    for (auto v : mesh.vertices()) {
        auto p = mesh.point(v);
        p[2] = 0.2 * ((p[0] - 3) * (p[0] - 3) + (p[1] - 3) * (p[1] - 3));
        mesh.set_point(v, p);
    }
    AddField(mesh);
    const OpenMesh::VertexHandle bottom(3 * 7 + 3);
    const double d = 1.2;
    Smoother smoother(mesh, d, 0);
    smoother.Prepare();
    EXPECT_EQ(smoother.SmoothVertex(std::size_t(bottom.idx())), 2u);

    const double weight = 1 - std::sqrt(1.04 / (d * d));
    const Vec3 own = AreaNormal(mesh, bottom).normalized();
    const Vec3 got = mesh.property(smoother.smoothDataHandle, bottom).normal;
    Vec3 all = own;
    int matches = 0;
    for (auto n : mesh.vv_range(bottom)) {
        const Vec3 offset = mesh.point(n) - mesh.point(bottom);
        if (std::abs(offset[0]) + std::abs(offset[1]) != 1)
            continue;
        const Vec3 normal = AreaNormal(mesh, n).normalized();
        all += weight * normal;
        if ((got - (own + weight * normal).normalized()).norm() < 1e-12)
            ++matches;
    }
    EXPECT_EQ(matches, 1);
    // The four together would tilt it otherwise.
    EXPECT_GT((got - all.normalized()).norm(), 1e-3);
}

TEST(MeshSmooth, OnlyTheBorderOutsideTheFieldIsSmoothed)
{
    Mesh mesh = Bumpy(6);
    // The field covers x < 2.5: the column at x = 3 shares faces with it,
    // the column at x = 5 does not.
    AddField(mesh, [&](OpenMesh::VertexHandle v) { return mesh.point(v)[0] > 2.5; });
    const OpenMesh::VertexHandle border(3 * 7 + 3);
    const OpenMesh::VertexHandle far(3 * 7 + 5);
    const Vec3 borderBefore = AreaNormal(mesh, border);
    const Vec3 farBefore = AreaNormal(mesh, far);
    Smoother(mesh, 1.5, 0).Run();
    EXPECT_NEAR((mesh.normal(far) - farBefore).norm(), 0, 1e-15);
    EXPECT_GT((mesh.normal(border) - borderBefore).norm(), 1e-3);
    EXPECT_NEAR(mesh.normal(border).norm(), 1, 1e-12);
}

TEST(MeshSmooth, MeshWithoutDistanceFieldIsRefusedUnchanged)
{
    Mesh mesh = Bumpy(3);
    for (auto v : mesh.vertices())
        mesh.set_normal(v, Vec3(0, 0, 1));
    Smoother smoother(mesh, 1.0, 0);
    EXPECT_THROW(smoother.Run(), std::logic_error);
    for (auto v : mesh.vertices())
        EXPECT_EQ(mesh.normal(v), Vec3(0, 0, 1));
}
