#include "CamTestSupport.h"
#include "CurvesOnMeshFixtures.h"

#include "OpenMeshUtils/MappedPointInsertion.h"

#include <gtest/gtest.h>

namespace mapped_point_insertion_test {
using namespace curvesfixtures;
using OpenMeshUtils::InsertMappedPoint;
using OpenMeshUtils::MappedPoint;

namespace {

// Two triangles over the edge 0-1 from (0,0,0) to (3,0,0); the other edges
// are boundary edges.
struct Diamond
{
    Mesh mesh = geodesicfixtures::Diamond();
    OpenMeshUtils::TrianglesSplitInfo splitInfo = OpenMeshUtils::MakeTrianglesSplitInfo(mesh);

    V Insert(double tolerance, F face, const P& p) { return InsertMappedPoint(tolerance, {face, p}, mesh, splitInfo); }
};

// Every face still faces up (+z), as in the unsplit diamond: nothing flipped.
bool AllFacesUp(const Mesh& mesh)
{
    for (auto f : mesh.faces()) {
        P c[3];
        int i = 0;
        for (auto v : mesh.fv_range(f))
            c[i++] = mesh.point(v);
        if (OpenMesh::cross(c[1] - c[0], c[2] - c[0])[2] <= 0)
            return false;
    }
    return true;
}

} // namespace

TEST(MappedPointInsertion, SnapsSplitsEdgesAndFaces)
{
    struct Case
    {
        const char* name;
        double tolerance;
        P point;
        int newVertices;
        int newFaces;
        P vertexAt;
        // Faces at the vertex: four after an interior edge split, two after
        // a boundary edge split, three after a face split.
        int facesAround;
    } cases[] = {
        {"corner within tolerance", 0.1, {0.05, 0.02, 0}, 0, 0, {0, 0, 0}, 2},
        {"interior edge", 0.1, {1.5, 0.05, 0}, 1, 2, {1.5, 0, 0}, 4},
        {"boundary edge", 0.1, {2.25, 1.02, 0}, 1, 1, {2.2404, 1.0128, 0}, 2},
        {"interior point", 0.1, {1.5, 0.7, 0}, 1, 2, {1.5, 0.7, 0}, 3},
        {"tolerance 0 does not snap to a corner", 0, {1e-6, 1e-7, 0}, 1, 2, {1e-6, 1e-7, 0}, 3},
        {"a corner exactly the tolerance away is not snapped", 0.5, {0.5, 0, 0}, 1, 2, {0.5, 0, 0}, 4},
        {"tolerance 0 splits an edge within 1e-12", 0, {1.5, 1e-13, 0}, 1, 2, {1.5, 0, 0}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Diamond d;
        const auto before = d.splitInfo;
        const auto v = d.Insert(c.tolerance, F(0), c.point);
        EXPECT_EQ(int(d.mesh.n_vertices()), 4 + c.newVertices);
        EXPECT_EQ(int(d.mesh.n_faces()), 2 + c.newFaces);
        EXPECT_NEAR((d.mesh.point(v) - c.vertexAt).norm(), 0, 1e-12);
        EXPECT_TRUE(AllFacesUp(d.mesh));
        int around = 0;
        for (auto f : d.mesh.vf_range(v))
            around += f.is_valid() ? 1 : 0;
        EXPECT_EQ(around, c.facesAround);
        if (c.newVertices == 0) {
            EXPECT_EQ(v, V(0));
            EXPECT_EQ(d.splitInfo, before);
            continue;
        }
        // The new faces are filed under the source face.
        for (auto f : d.mesh.vf_range(v))
            EXPECT_EQ(d.splitInfo[F(0)].count(f), 1u);
    }
}

TEST(MappedPointInsertion, EdgeSplitsFileFacesUnderBothSides)
{
    Diamond d;
    const auto v = d.Insert(0.1, F(0), {1.5, 0.05, 0});
    for (auto f : d.mesh.vf_range(v)) {
        EXPECT_EQ(d.splitInfo[F(0)].count(f), 1u);
        EXPECT_EQ(d.splitInfo[F(1)].count(f), 1u);
    }
    // A boundary edge files them under the missing face too.
    const auto w = d.Insert(0.1, F(0), {0.75, 1.0, 0});
    ASSERT_EQ(d.splitInfo.count(F()), 1u);
    for (auto f : d.mesh.vf_range(w))
        EXPECT_EQ(d.splitInfo[F()].count(f), 1u);
}

TEST(MappedPointInsertion, LaterPointsSearchTheSplitFaces)
{
    Diamond d;
    d.Insert(0.01, F(0), {1.5, 0.7, 0});
    // The second point lies in a face made by the first split, not in face 0.
    const auto v = d.Insert(0.01, F(0), {2.0, 0.3, 0});
    EXPECT_EQ(d.mesh.point(v), P(2.0, 0.3, 0));
    EXPECT_EQ(d.mesh.n_faces(), 6u);
    EXPECT_TRUE(AllFacesUp(d.mesh));
    // Inserting at an existing vertex's place snaps to it.
    EXPECT_EQ(d.Insert(0.01, F(0), {2.0, 0.3, 0}), v);
}

TEST(MappedPointInsertion, Failures)
{
    {
        Diamond d;
        EXPECT_EQ(MessageOf([&] { d.Insert(0.1, F(5), {1, 1, 0}); }), "Triangle handle must be in triangles split info");
    }
    // A face with two corners in one place.
    Mesh mesh = MakeMesh({{0, 0, 0}, {2, 0, 0}, {2, 0, 0}}, {{0, 1, 2}});
    auto splitInfo = OpenMeshUtils::MakeTrianglesSplitInfo(mesh);
    EXPECT_EQ(MessageOf([&] { InsertMappedPoint(0.1, MappedPoint{F(0), {1, 1, 0}}, mesh, splitInfo); }),
              "Invalid segment");
}
} // namespace mapped_point_insertion_test
