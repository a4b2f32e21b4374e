/*
 * Checks the conversion between the indexed triangle mesh and OpenMesh in both directions, and the
 * test for closed meshes. The conversion into OpenMesh must give, link for link, what adding the
 * faces one at a time gives, so AddedOneAtATime builds that reference and ExpectSameMesh compares
 * the two. The way back has to leave out deleted faces, and its variant in collected order must
 * match a garbage collection followed by a plain conversion.
 */
#include "MeshFixtures.h"

#include "cadcam/MergeCoincidentPoints.h"
#include "cadcam/OpenMeshConversion.h"

#include <OpenMesh/Core/IO/importer/ImporterT.hh>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace open_mesh_conversion_test {
using namespace meshfixtures;
using GeodesicMesh = OpenMesh::TriMesh_ArrayKernelT<MyTraits>;
using UtilityMesh = OpenMesh::TriMesh_ArrayKernelT<MeshTraits>;

namespace {

// The lookup goes by name and value type together, so a property of the right name with another
// type counts as absent.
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

// What the conversion gave before it linked the faces in one go: the
// merged mesh's faces added one at a time by the library's importer.
UtilityMesh AddedOneAtATime(const Mesh& mesh)
{
    // Merging changes the mesh in place, so it runs on a copy. Tolerance 0 joins points only when
    // they are exactly equal.
    Mesh copy(mesh);
    cadcam::MergeCoincidentPoints(copy, 0);
    UtilityMesh out;
    OpenMesh::IO::ImporterT<UtilityMesh> importer(out);
    for (const auto& p : *copy.GetPoints())
        importer.add_vertex(OpenMesh::Vec3d(p.GetX(), p.GetY(), p.GetZ()));
    OpenMesh::IO::BaseImporter::VHandles corners(3);
    for (const auto& t : *copy.GetTriangles()) {
        for (int k = 0; k < 3; ++k)
            corners[std::size_t(k)] = OpenMesh::VertexHandle(int(t.GetPointIndex(k)));
        // A face that repeats a corner is left out, but its points were added above and stay
        // behind as isolated vertices.
        if (corners[0] != corners[1] && corners[1] != corners[2] && corners[2] != corners[0])
            importer.add_face(corners);
    }
    return out;
}

// Every element's links, points and status bits.
void ExpectSameMesh(const UtilityMesh& a, const UtilityMesh& b, const std::string& name)
{
    // The loops below use handles of a to read b, so the counts must agree first. A failed
    // assertion leaves this helper only, and the caller goes on with its next mesh.
    ASSERT_EQ(a.n_vertices(), b.n_vertices()) << name;
    ASSERT_EQ(a.n_edges(), b.n_edges()) << name;
    ASSERT_EQ(a.n_faces(), b.n_faces()) << name;
    // Differences are summed up and reported once, so a badly linked mesh gives one failure
    // instead of thousands.
    int wrong = 0;
    // The all_ ranges also visit elements marked as deleted, which the plain ranges skip.
    for (auto v : a.all_vertices())
        wrong += a.point(v) != b.point(v) || a.halfedge_handle(v) != b.halfedge_handle(v)
                 || a.status(v).bits() != b.status(v).bits();
    for (auto h : a.all_halfedges())
        wrong += a.to_vertex_handle(h) != b.to_vertex_handle(h) || a.face_handle(h) != b.face_handle(h)
                 || a.next_halfedge_handle(h) != b.next_halfedge_handle(h)
                 || a.prev_halfedge_handle(h) != b.prev_halfedge_handle(h) || a.status(h).bits() != b.status(h).bits();
    for (auto e : a.all_edges())
        wrong += a.status(e).bits() != b.status(e).bits();
    for (auto f : a.all_faces())
        wrong += a.halfedge_handle(f) != b.halfedge_handle(f) || a.status(f).bits() != b.status(f).bits();
    EXPECT_EQ(wrong, 0) << name;
}

// The faces of a grid of n by m squares, closed into a torus when wrapped.
std::vector<std::array<std::uint32_t, 3>> GridFaces(std::uint32_t n, std::uint32_t m, bool wrap)
{
    // A wrapped grid needs n * m points, as its last column and row fall back on the first: 8 by 6
    // uses 48, and at(8, 0) is 0. An open one needs (n + 1) * (m + 1), so 6 by 5 uses 42. Callers
    // must supply at least that many points.
    const std::uint32_t columns = wrap ? n : n + 1;
    auto at = [&](std::uint32_t i, std::uint32_t j) { return (j % (wrap ? m : m + 1)) * columns + i % columns; };
    std::vector<std::array<std::uint32_t, 3>> faces;
    for (std::uint32_t j = 0; j < m; ++j)
        for (std::uint32_t i = 0; i < n; ++i) {
            // Both triangles turn the same way, so they run along their shared diagonal in
            // opposite directions, as neighbours in a manifold mesh must.
            faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            faces.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    return faces;
}

} // namespace

TEST(MeshTraits, FreshMeshesCarryTheirAttributes)
{
    GeodesicMesh geodesic;
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_TRUE((HasProperty<GeodesicMesh, OpenMesh::VPropHandleT<OpenMesh::Vec3d>>(geodesic, "v:normals")));
    EXPECT_TRUE((HasProperty<GeodesicMesh, OpenMesh::VPropHandleT<OpenMesh::Vec2f>>(geodesic, "v:texcoords2D")));
    EXPECT_TRUE((HasProperty<GeodesicMesh, OpenMesh::FPropHandleT<OpenMesh::Vec3d>>(geodesic, "f:normals")));
    // Without status bits the library cannot mark elements as deleted, so the tests that delete
    // faces use UtilityMesh.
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
    // Two triangles of a unit square, with the ends of the diagonal written twice. Welding takes
    // six points to four, and the shared diagonal leaves 3 + 3 - 1 = 5 edges.
    const Mesh separate = MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0)},
                                   {{0, 1, 2}, {3, 4, 5}});
    UtilityMesh joined;
    cadcam::ConvertTMeshToOpenMesh(joined, separate);
    EXPECT_EQ(joined.n_vertices(), 4u);
    EXPECT_EQ(joined.n_faces(), 2u);
    EXPECT_EQ(joined.n_edges(), 5u);
    EXPECT_EQ(separate.GetPointCount(), 6u); // the input is not changed

    // The next double above 1 keeps one end of the diagonal apart while the other still welds.
    // That gives five vertices, and no edge is shared, so all six remain.
    const double offByOneBit = std::nextafter(1.0, 2.0);
    const Mesh apart = MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(offByOneBit, 0, 0), P3(1, 1, 0), P3(0, 1, 0)},
                                {{0, 1, 2}, {3, 4, 5}});
    GeodesicMesh loose;
    cadcam::ConvertTMeshToOpenMesh(loose, apart);
    EXPECT_EQ(loose.n_vertices(), 5u);
    EXPECT_EQ(loose.n_edges(), 6u);
}

TEST(ConvertTMeshToOpenMesh, GivesTheMeshThatAddingItsFacesOneAtATimeGives)
{
    // The faces in shuffled order with their corners turned start fans
    // apart that later faces join; the soups over few points hold edges
    // used three times or twice the same way, and vertices closed before
    // their last face, which the importer gives vertices of their own.
    std::mt19937 random(7);
    auto shuffled = [&](std::vector<std::array<std::uint32_t, 3>> faces) {
        std::shuffle(faces.begin(), faces.end(), random);
        // Turning the corners changes which one comes first but keeps the face's orientation.
        for (auto& f : faces)
            std::rotate(f.begin(), f.begin() + random() % 3, f.end());
        return faces;
    };
    // The points must all differ, or the merge would weld vertices the faces treat as separate.
    // Point 8, for example, is (1, 1, 0.5). Their positions need not suit the torus, since it is
    // the links that matter.
    auto points = [](std::size_t count) {
        std::vector<P3> p;
        for (std::size_t i = 0; i < count; ++i)
            p.emplace_back(double(i % 7), double(i / 7), 0.25 * double(i % 3));
        return p;
    };
    std::vector<std::pair<std::string, Mesh>> cases;
    cases.emplace_back("torus", MakeMesh(points(48), GridFaces(8, 6, true)));
    cases.emplace_back("shuffled torus", MakeMesh(points(48), shuffled(GridFaces(8, 6, true))));
    cases.emplace_back("shuffled grid", MakeMesh(points(42), shuffled(GridFaces(6, 5, false))));
    // Enough faces for the edges to be paired on threads, with and without
    // a face repeated, which leaves the mesh to the importer.
    auto bigTorus = shuffled(GridFaces(120, 110, true));
    // 120 by 110 squares give 26400 faces.
    cases.emplace_back("big shuffled torus", MakeMesh(points(120 * 110), bigTorus));
    bigTorus.push_back(bigTorus[bigTorus.size() / 2]);
    cases.emplace_back("big torus with a face twice", MakeMesh(points(120 * 110), bigTorus));
    cases.emplace_back("tetrahedron", Tetrahedron(true));
    // The first two faces touch in point 0 alone, and the third fills the gap between them, so two
    // loose fans have to be linked into one.
    cases.emplace_back("bow tie", MakeMesh(points(5), {{0, 1, 2}, {0, 3, 4}, {0, 2, 3}}));
    // Three faces close the ring 1, 2, 3 around point 0, which leaves the fourth no gap to join
    // there.
    cases.emplace_back("closed fan then a face at its centre",
                       MakeMesh(points(6), {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}, {0, 4, 5}}));
    // The third face runs from 0 to 1 like the first, on a side of the edge that is already taken.
    cases.emplace_back("edge of three faces", MakeMesh(points(5), {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}));
    // Both faces run from 0 to 1, so their orientations disagree and they cannot share the edge.
    cases.emplace_back("edge twice the same way", MakeMesh(points(4), {{0, 1, 2}, {0, 1, 3}}));
    // Repeated points, welded first, and a face that repeats a corner.
    cases.emplace_back("welded", MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(1, 0, 0), P3(1, 1, 0),
                                           P3(0, 1, 0)},
                                          {{0, 1, 2}, {3, 4, 5}, {0, 3, 1}}));
    // From 4 up to 43 faces over nine points, so later soups crowd the same edges more. Corners
    // may repeat within a face, and such faces are skipped.
    for (int seed = 0; seed < 40; ++seed) {
        std::vector<std::array<std::uint32_t, 3>> faces;
        for (int f = 0; f < 4 + seed; ++f)
            faces.push_back({std::uint32_t(random() % 9), std::uint32_t(random() % 9), std::uint32_t(random() % 9)});
        cases.emplace_back("soup " + std::to_string(seed), MakeMesh(points(9), faces));
    }
    for (const auto& [name, mesh] : cases) {
        UtilityMesh converted;
        cadcam::ConvertTMeshToOpenMesh(converted, mesh);
        ExpectSameMesh(converted, AddedOneAtATime(mesh), name);
    }
}

TEST(ConvertTMeshToOpenMesh, NumbersVerticesByFirstUseAndSkipsRepeatedCorners)
{
    // No triangle uses point 0, so it is dropped. The rest are numbered as the corners name them,
    // 2, 3, 1, 4, 5, which makes point 2 vertex 0 and point 1 vertex 2.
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
    // The third face uses edge 0 to 1 in the direction the first has taken, so it gets copies of
    // its three corners: 5 + 3 = 8 vertices.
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

    // Deleting only marks the face, which keeps its place until a garbage collection, so the
    // conversion has to look at the status bits. With false, vertices left without faces are kept.
    converted.delete_face(OpenMesh::FaceHandle(0), false);
    // The target still holds four triangles from the first conversion. A count of 3 shows that
    // they are replaced, not added to.
    cadcam::ConvertOpenMeshToTMesh(converted, back);
    EXPECT_EQ(back.GetTriangleCount(), 3u);
    // Corners keep the face's order: the first face of the tetrahedron was
    // (0, 2, 1); the second (0, 1, 3) survives with its orientation.
    bool found = false;
    for (std::size_t i = 0; i < back.GetTriangleCount(); ++i) {
        const auto c = Corners(back, i);
        const std::array<P3, 3> expected{P3(0, 0, 0), P3(1, 0, 0), P3(0, 0, 1)};
        // The three rotations allow any starting corner, while a face turned the other way matches
        // none of them.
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
    // Faces 0 and 1 are the whole corner square, and true also deletes vertex 0, which no other
    // face uses. Face 30 goes while 31 stays, so 31 is the first to move into a hole, at position
    // 0.
    for (int f : {0, 1, 9, 14, 15, 30})
        decimated.delete_face(OpenMesh::FaceHandle(f), true);
    // The copy is collected and decimated is not, because the direct conversion must work out the
    // collected order from the deletion marks alone.
    UtilityMesh collected = decimated;
    collected.garbage_collection();
    Mesh expected, direct;
    cadcam::ConvertOpenMeshToTMesh(collected, expected);
    cadcam::ConvertOpenMeshToTMeshInCollectedOrder(decimated, direct);
    ASSERT_EQ(direct.GetTriangleCount(), expected.GetTriangleCount());
    ASSERT_EQ(direct.GetPointCount(), expected.GetPointCount());
    // Triangles are compared position by position, so the order counts, but by their corner
    // points, so the numbering of the points does not.
    for (std::size_t i = 0; i < expected.GetTriangleCount(); ++i)
        EXPECT_EQ(Corners(direct, i), Corners(expected, i)) << "triangle " << i;
}

TEST(IsMeshClosed, TetrahedronIsClosedASingleTriangleIsNot)
{
    EXPECT_TRUE(cadcam::IsMeshClosed(Tetrahedron(true)));
    EXPECT_FALSE(cadcam::IsMeshClosed(MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)}, {{0, 1, 2}})));
    // An empty mesh has no open edge and so counts as closed. Callers that need a solid must check
    // for triangles themselves.
    EXPECT_TRUE(cadcam::IsMeshClosed(Mesh()));
}
} // namespace open_mesh_conversion_test
