/*
 * Checks mesh records and the ways MeshManager fills them: from point lists, text, primitive
 * sizes, kernel faces and colour strings. It also covers the capacity rule of dynamic line buffers
 * and the vertices of the grid. Most tests build a mesh and compare its vertices, indices, normals
 * or box with worked values. For cones and spheres the geometry kernel meshes an equal shape,
 * whose nodes serve as the reference. Faces with a hand-made triangulation let AppendFace be tried
 * on invalid nodes and on each orientation.
 */
#include "visual/DynamicLines.h"
#include "visual/Grid.h"
#include "visual/Mesh.h"
#include "visual/MeshManager.h"

#include "common/AppLogger.h"
#include "support/Files.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <StdPrs_ToolTriangulatedShape.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace vtl::visual;
using Pos = vtl::rob::PosTemplate<float>;

TEST(MeshRecord, BoundsFollowEveryAddedVertex)
{
    Mesh mesh;
    EXPECT_TRUE(mesh.getName().empty());
    EXPECT_FALSE(mesh.hasNormal() || mesh.hasColor() || mesh.getBoundingBox().isValid());
    mesh.addVertex(0, 0, 0);
    mesh.addVertex(1, 1, 1);
    // The box is read here on purpose between two additions: a box worked out once and kept would
    // miss the vertex added next.
    EXPECT_EQ(mesh.getBoundingBox().max.x, 1);
    mesh.addVertex(5, -2, 0);
    EXPECT_EQ(mesh.getBoundingBox().max.x, 5) << "a vertex added after the first query still counts";
    EXPECT_EQ(mesh.getBoundingBox().min.y, -2);
    // Seven indices make two whole triangles; the odd seventh is not counted.
    for (int i = 0; i < 7; ++i)
        mesh.addIndex(0);
    EXPECT_EQ(mesh.getTriangleCount(), 2u);

    PaintMesh paint;
    // With three components given, the fourth is stored as 0, which means no coverage for paint.
    paint.addColor(0, 0, 1);
    EXPECT_TRUE(paint.hasColor());
    EXPECT_EQ(paint.color(0)[3], 0.0f);
}

TEST(MeshRecord, FlatMeshesAndTextMeshes)
{
    const std::vector<Pos> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Vertices come out in index order: vertex 0 is point 2, at (0, 1, 0), and the indices are
    // renumbered 0, 1, 2. Seen from +z the corners run clockwise, so the normal is -z.
    const auto flat = MeshManager::CreateMesh("tri", points, {2, 1, 0});
    ASSERT_EQ(flat->getVertexCount(), 3u);
    EXPECT_EQ(flat->getVertex(0).y, 1);
    EXPECT_EQ(flat->getIndices(), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(flat->getNormal(2), (std::array<float, 3>{0, 0, -1})) << "(p1 - p2) x (p0 - p1)";

    const auto a = MeshManager::CreateTextMesh("A", 1);
    const auto ab = MeshManager::CreateTextMesh("A\nB", 1);
    ASSERT_GT(a->getVertexCount(), 0u);
    EXPECT_NEAR(a->getBoundingBox().getExtent(1), 1.04, 0.05) << "capitals about one unit high";
    // Glyphs are appended in text order, so the vertex count of "A" alone is the index of the
    // first vertex of B.
    const Pos firstOfB = ab->getVertex(unsigned(a->getVertexCount()));
    EXPECT_LT(firstOfB.y, -0.3f) << "the line feed lowers the pen by 1.4";
    EXPECT_LT(firstOfB.x, 0.5f) << "and returns it to x = 0";
    // The indices of B must be shifted by the vertices of A; unshifted they would draw parts of
    // the A again.
    EXPECT_EQ(ab->getIndex(unsigned(a->getIndexCount())) >= a->getVertexCount(), true);
    // Neither the tab nor the two bytes above 127 adds a vertex, so only the A is counted.
    EXPECT_EQ(MeshManager::CreateTextMesh("A\t\xC3\xA4", 1)->getVertexCount(), a->getVertexCount());

    // After a glyph the pen stands at its rightmost x: the B of "AB" sits
    // that far right of a B alone.
    const auto b = MeshManager::CreateTextMesh("B", 1);
    const auto aThenB = MeshManager::CreateTextMesh("AB", 1);
    float leftOfB = 1e9f, leftOfBAfterA = 1e9f;
    for (unsigned i = 0; i < b->getVertexCount(); ++i) {
        // The same glyph yields the same vertices in the same order, so both minima run over
        // matching vertices and differ only by where the pen stood.
        leftOfB = std::min(leftOfB, b->getVertex(i).x);
        leftOfBAfterA = std::min(leftOfBAfterA, aThenB->getVertex(unsigned(a->getVertexCount()) + i).x);
    }
    EXPECT_NEAR(leftOfBAfterA - leftOfB, a->getBoundingBox().max.x, 1e-5f);
}

// The glyphs' metrics: capitals 1.03 to 1.05 high on the baseline, left
// bearings mostly 0.15 to 0.3 (about 0.07 for "j"), and a pen that moves on by
// each glyph's rightmost x, so the second of two equal glyphs lies that far
// right of the first.
TEST(MeshRecord, GlyphsStandOnTheBaselineAtTheirHeightsAndBearings)
{
    int bearingsInRange = 0;
    // Codes 33 to 126 are the 94 printable ASCII characters without the space, each of which must
    // have a shape of its own.
    for (char c = 33; c <= 126; ++c) {
        const auto glyph = MeshManager::CreateTextMesh(std::string(1, c), 1);
        ASSERT_GT(glyph->getVertexCount(), 0u) << c;
        const Box& box = glyph->getBoundingBox();
        if (c >= 'A' && c <= 'Z') {
            EXPECT_GE(box.max.y, 1.03f) << c;
            EXPECT_LE(box.max.y, 1.05f) << c;
            // J and Q are left out, so the check says nothing about how far they reach below the
            // baseline.
            if (c != 'J' && c != 'Q')
                EXPECT_NEAR(box.min.y, 0, 0.03) << c << " stands on the baseline (round ones overshoot it)";
        }
        bearingsInRange += box.min.x >= 0.15f && box.min.x <= 0.3f;
        const auto twice = MeshManager::CreateTextMesh(std::string(2, c), 1);
        // Skipping the first glyph's vertices lands on the copy of its vertex 0, so the difference
        // in x is exactly the pen's advance.
        const Pos& second = twice->getVertex(unsigned(glyph->getVertexCount()));
        EXPECT_NEAR(second.x - glyph->getVertex(0).x, box.max.x, 1e-5) << c << ": the pen moved by its rightmost x";
    }
    // More than half of the 94 glyphs, so at least 48, must have their left bearing in the range.
    EXPECT_GT(bearingsInRange, 94 / 2);
    EXPECT_NEAR(MeshManager::CreateTextMesh("j", 1)->getBoundingBox().min.x, 0.07, 0.02);
}

TEST(MeshRecord, PrimitiveSizes)
{
    const auto shaft = MeshManager::MakeCylinder("HandleShaft", 3, 200, 1, 16);
    EXPECT_EQ(shaft->getVertexCount(), 70u);
    EXPECT_EQ(shaft->getTriangleCount(), 66u);
    const auto sphere = MeshManager::MakeSphere("s", 1, 4, 8);
    // The arguments 4 and 8 give (4 + 1) x (8 + 1) = 45 vertices. The triangle count takes 9, not
    // 8, as its last factor: 2 x 4 x 9 = 72.
    EXPECT_EQ(sphere->getVertexCount(), 5u * 9u);
    EXPECT_EQ(sphere->getTriangleCount(), 2u * 4u * 9u);
}

// The arrow heads are the kernel's solid cone meshed within 0.25 and 20
// degrees, with the normals of the kernel's presentation tool: the same
// nodes, normals and triangles, face by face, wound outward.
TEST(MeshRecord, ConeIsTheKernelsConeAsTheKernelMeshesIt)
{
    for (const auto& [radius, height] : {std::pair{10.0f, 45.0f}, {20.0f, 200.0f}, {0.6f, 3.75f}}) {
        const auto cone = MeshManager::MakeCone("cone", radius, height);
        const TopoDS_Shape solid = BRepPrimAPI_MakeCone(radius, 0, height).Shape();
        // The constructor does the meshing and stores the result in the faces of the solid, so it
        // must run before any triangulation is read. The deflection of 0.25 is absolute, and the
        // angle is given in radians.
        BRepMesh_IncrementalMesh(solid, 0.25, false, 20 * M_PI / 180, false);
        // The map holds each face once and numbers them from 1. The order matters, because the
        // cone's vertices are compared one by one with the list built here.
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(solid, TopAbs_FACE, faces);
        std::vector<Pos> points;
        std::vector<gp_Dir> normals;
        std::vector<std::uint32_t> indices;
        for (int i = 1; i <= faces.Extent(); ++i) {
            const TopoDS_Face& face = TopoDS::Face(faces(i));
            TopLoc_Location location;
            const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
            ASSERT_FALSE(triangulation.IsNull());
            // This writes the normals into the triangulation; Normal(n) below has nothing to
            // return before it has run.
            StdPrs_ToolTriangulatedShape::ComputeNormals(face, triangulation);
            // Node numbers start at 1 in each face, while the mesh has one list counted from 0.
            // With 10 points already present, node 1 becomes index 1 + 10 - 1 = 10.
            const auto base = std::uint32_t(points.size());
            for (int n = 1; n <= triangulation->NbNodes(); ++n) {
                // Nodes are stored in the face's local frame, so its location has to be applied
                // before they can be compared.
                const gp_Pnt p = triangulation->Node(n).Transformed(location.Transformation());
                points.emplace_back(float(p.X()), float(p.Y()), float(p.Z()));
                const gp_Dir normal = triangulation->Normal(n).Transformed(location.Transformation());
                normals.push_back(face.Orientation() == TopAbs_REVERSED ? normal.Reversed() : normal);
            }
            for (int t = 1; t <= triangulation->NbTriangles(); ++t) {
                int a, b, c;
                triangulation->Triangle(t).Get(a, b, c);
                // Swapping two corners turns the winding, so (1, 2, 3) becomes (2, 1, 3). The
                // condition is wider than the one for normals above, which turn on reversed faces
                // only.
                if (face.Orientation() != TopAbs_FORWARD)
                    std::swap(a, b);
                for (int k : {a, b, c})
                    indices.push_back(std::uint32_t(k) + base - 1);
            }
        }
        ASSERT_EQ(cone->getVertexCount(), points.size()) << radius;
        ASSERT_EQ(cone->normals.size(), points.size());
        EXPECT_EQ(cone->getIndices(), indices) << radius;
        for (unsigned i = 0; i < points.size(); ++i) {
            // Both sides come from the same kernel doubles cut to float, so the positions must
            // agree exactly, while normals are allowed a small error.
            EXPECT_EQ(cone->getVertex(i).x, points[i].x);
            EXPECT_EQ(cone->getVertex(i).y, points[i].y);
            EXPECT_EQ(cone->getVertex(i).z, points[i].z);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(cone->getNormal(i)[k], normals[i].Coord(k + 1), 1e-6) << radius << " node " << i;
        }

        // Wound outward: the enclosed volume (divergence theorem) is the
        // cone's, give or take its facets.
        double volume = 0;
        for (std::size_t t = 0; t < cone->getTriangleCount(); ++t) {
            const Pos& a = cone->getVertex(cone->getIndex(unsigned(3 * t)));
            const Pos& b = cone->getVertex(cone->getIndex(unsigned(3 * t + 1)));
            const Pos& c = cone->getVertex(cone->getIndex(unsigned(3 * t + 2)));
            // Each triangle forms a tetrahedron with the origin whose signed volume is a . (b x c)
            // / 6. Over a closed surface wound outward these add up to the enclosed volume; wound
            // inward, the sum would be negative and miss the expected value.
            volume += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) -
                       double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
                       double(a.z) * (double(b.x) * c.y - double(b.y) * c.x)) / 6;
        }
        // For radius 10 and height 45 the exact volume is about 4712; the facets may take it off
        // by up to 5 percent.
        EXPECT_NEAR(volume, M_PI * radius * radius * height / 3, 0.05 * volume) << radius;
    }
}

// A mesh's text for diagnostics: its vertex and triangle counts.
TEST(MeshRecord, TextFormCountsVerticesAndTriangles)
{
    Mesh mesh("four");
    for (int i = 0; i < 4; ++i)
        mesh.addVertex(float(i), 0, 0);
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        mesh.addIndex(i);
    std::ostringstream text;
    text << mesh;
    EXPECT_EQ(text.str(), "Vertex number: 4\nTriangle number: 2\n");
}

TEST(MeshRecord, ColourTexts)
{
    float rgb[3];
    // Each pair of hex digits is one channel divided by 255: FF is 255, A7 is 167 and 25 is 37.
    ASSERT_TRUE(MeshManager::ParseColor("#FFA725", rgb));
    EXPECT_FLOAT_EQ(rgb[0], 1.0f);
    EXPECT_FLOAT_EQ(rgb[1], 167.0f / 255);
    EXPECT_FLOAT_EQ(rgb[2], 37.0f / 255);
    // A fourth pair of digits is accepted, but the output has room for three channels only.
    EXPECT_TRUE(MeshManager::ParseColor("#FFA72580", rgb));
    // Among the rejected forms are a missing hash sign, five digits instead of six, letters beyond
    // F and a colour name.
    for (const char* bad : {"", "FFA725", "#FFA72", "#GGA725", "red"})
        EXPECT_FALSE(MeshManager::ParseColor(bad, rgb)) << bad;
}

namespace {

using korvelle::test::occurrences;

// A square face carrying the triangulation of these nodes and triangles
// (numbered from 1), every normal +z.
TopoDS_Face triangulatedFace(const std::vector<gp_Pnt>& nodes, const std::vector<std::array<int, 3>>& triangles)
{
    // The plane only gives the face a surface to exist on; the nodes attached below need not lie
    // on it or within its 10 x 10 bounds.
    TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(gp::Origin(), gp::DZ()), 0, 10, 0, 10).Face();
    Handle(Poly_Triangulation) triangulation =
        new Poly_Triangulation(int(nodes.size()), int(triangles.size()), Standard_False);
    // The array of normals must exist before SetNormal can write to it.
    triangulation->AddNormals();
    for (int n = 1; n <= int(nodes.size()); ++n) {
        // The kernel counts nodes from 1 and the vector from 0, hence the shift by one; triangles
        // are handled the same way below.
        triangulation->SetNode(n, nodes[std::size_t(n - 1)]);
        triangulation->SetNormal(n, gp_Dir(0, 0, 1));
    }
    for (int t = 1; t <= int(triangles.size()); ++t) {
        const auto& [a, b, c] = triangles[std::size_t(t - 1)];
        triangulation->SetTriangle(t, Poly_Triangle(a, b, c));
    }
    BRep_Builder().UpdateFace(face, triangulation);
    return face;
}

} // namespace

// A node that is no finite float position stays in the vertex list as the
// origin, but no triangle reaches it: no spike to the origin is drawn.
TEST(ShapeMesh, TrianglesOnInvalidNodesAreDroppedAndReported)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Node 5 has a NaN coordinate. Node 6 is finite as a double, but 1e39 is beyond the largest
    // float of about 3.4e38. Three of the five triangles use one of these two nodes, which leaves
    // the first two.
    const TopoDS_Face face = triangulatedFace(
        {gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), gp_Pnt(10, 10, 0), gp_Pnt(0, 10, 0), gp_Pnt(nan, 5, 0),
         gp_Pnt(5, 1e39, 0)},
        {{1, 2, 3}, {1, 3, 4}, {3, 4, 5}, {5, 1, 2}, {2, 3, 6}});
    vtl::AppLogger& log = vtl::AppLogger::inst();
    const std::string warning = "Face 7 of 'Block' has 2 invalid (NaN/Inf) nodes, its triangles are dropped";
    // The log file may already hold this warning, so only the increase is checked; with no log
    // file the check is left out.
    const std::size_t before = log.file().empty() ? 0 : occurrences(log.file(), warning);

    Mesh mesh("faces");
    // With one vertex already present, the face's nodes take the indices 1 to 6, and the invalid
    // ones land on 5 and 6.
    mesh.addVertex(1, 1, 1); // a face before this one
    // The result counts all six nodes, the invalid ones included, because they keep their places
    // and so the numbering of the others.
    EXPECT_EQ(MeshManager::AppendFace(mesh, face, nullptr, 7, "Block"), 6u);
    ASSERT_EQ(mesh.getVertexCount(), 7u);
    EXPECT_EQ(mesh.getIndices(), (std::vector<std::uint32_t>{1, 2, 3, 1, 3, 4}));
    for (const unsigned invalid : {5u, 6u}) {
        const auto& v = mesh.getVertex(invalid);
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_EQ(v.z, 0.0f);
    }
    if (!log.file().empty())
        EXPECT_EQ(occurrences(log.file(), warning), before + 1);
}

// Every face that is not forward is wound the other way; only a reversed one
// turns its normals too.
TEST(ShapeMesh, OrientationDecidesWindingAndNormals)
{
    const struct
    {
        TopAbs_Orientation orientation;
        std::vector<std::uint32_t> indices;
        float normalZ;
    } cases[] = {
        {TopAbs_FORWARD, {0, 1, 2}, 1},
        {TopAbs_REVERSED, {1, 0, 2}, -1},
        {TopAbs_INTERNAL, {1, 0, 2}, 1},
        {TopAbs_EXTERNAL, {1, 0, 2}, 1},
    };
    for (const auto& c : cases) {
        TopoDS_Face face = triangulatedFace({gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), gp_Pnt(0, 10, 0)}, {{1, 2, 3}});
        // Orientation is a flag on the face and leaves the stored triangulation as it is, so the
        // turning seen below is the work of AppendFace.
        face.Orientation(c.orientation);
        Mesh mesh;
        MeshManager::AppendFace(mesh, face, nullptr);
        EXPECT_EQ(mesh.getIndices(), c.indices) << c.orientation;
        EXPECT_EQ(mesh.getNormal(0)[2], c.normalZ) << c.orientation;
    }
}

// A body's missing normals are its surface's at the nodes, as the kernel's
// triangulated-shape tool computes them, not the mean of the triangles
// around a node: a curved body shades smoothly, without a seam.
TEST(ShapeMesh, MissingNormalsAreTheSurfacesAtTheNodes)
{
    // Two equal spheres are meshed separately because ComputeNormals stores its result in the
    // triangulation. On a shared sphere AppendFace would find normals ready, and the case of
    // missing ones would go untested.
    auto meshedSphere = [] {
        const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(10).Shape();
        BRepMesh_IncrementalMesh(sphere, 0.25, false, 20 * M_PI / 180, false);
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(sphere, TopAbs_FACE, faces);
        return std::pair{sphere, faces};
    };
    const auto [shape, faces] = meshedSphere();
    const auto [reference, referenceFaces] = meshedSphere();
    ASSERT_EQ(faces.Extent(), referenceFaces.Extent());
    std::vector<gp_Dir> expected;
    for (int i = 1; i <= referenceFaces.Extent(); ++i) {
        const TopoDS_Face& face = TopoDS::Face(referenceFaces(i));
        TopLoc_Location location;
        const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
        ASSERT_FALSE(triangulation.IsNull());
        // Confirms the premise of the test: meshing alone leaves the faces without normals.
        ASSERT_FALSE(triangulation->HasNormals());
        StdPrs_ToolTriangulatedShape::ComputeNormals(face, triangulation);
        for (int n = 1; n <= triangulation->NbNodes(); ++n)
            expected.push_back(face.Orientation() == TopAbs_REVERSED ? triangulation->Normal(n).Reversed()
                                                                     : triangulation->Normal(n));
    }
    Mesh mesh;
    // Faces are appended in the order used for the reference, so vertex i of the mesh corresponds
    // to expected[i].
    for (int i = 1; i <= faces.Extent(); ++i)
        MeshManager::AppendFace(mesh, TopoDS::Face(faces(i)), nullptr);
    ASSERT_EQ(mesh.normals.size(), expected.size());
    for (unsigned i = 0; i < expected.size(); ++i)
        for (int k = 0; k < 3; ++k)
            ASSERT_NEAR(mesh.getNormal(i)[k], expected[i].Coord(k + 1), 1e-6) << "node " << i;
}

TEST(DynamicLines, CapacitiesArePowersOfTwoThatShrinkByHalves)
{
    std::uint64_t capacity = 0;
    std::vector<std::uint64_t> seen;
    // Each result is the next call's current capacity. 9 raises 8 to 16, a second 9 keeps 16, and
    // 3 halves 16 to 8 and then to 4, the smallest power of two that still holds it.
    for (std::uint64_t count : {2, 3, 5, 9, 9, 3}) {
        capacity = DynamicRenderable::NextCapacity(capacity, count);
        seen.push_back(capacity);
    }
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{2, 4, 8, 16, 16, 4}));
}

TEST(Grid, DefaultGridHas84VerticesSpanningTenThousandEachWay)
{
    // 20 cells need 21 lines in each of two directions, with two ends a line: 2 x 21 x 2 = 84. 20
    // cells of 1000 reach 10000 to either side of the centre.
    const auto vertices = Grid::LineVertices(20, 1000, 0);
    ASSERT_EQ(vertices.size(), 84u);
    EXPECT_EQ(vertices.front().x, 10000);
    EXPECT_EQ(vertices.front().y, -10000);
    EXPECT_EQ(vertices.back().x, 10000);
    EXPECT_EQ(vertices.back().y, -10000);
}
