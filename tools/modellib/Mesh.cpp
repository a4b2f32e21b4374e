/*
 * Turns solids into plain triangle lists and those into binary STL. Box and Cylinder build a solid
 * and pass it through Triangulate, which copies each face with its own vertices, so neighbouring
 * faces share none. Meshes are combined by append, which only collects triangles and does not
 * unite the solids. StlBytes derives the normals from the winding, so the vertex order set in
 * Triangulate decides which way a surface faces.
 */
#include "Mesh.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace modellib {

// `other` must not be this mesh itself, since the loops read it while these vectors grow.
void Mesh::append(const Mesh& other, const Vec& offset)
{
    // Taken before the new vertices go in: with 8 vertices present, the triangle (0, 1, 2) is
    // stored as (8, 9, 10).
    const auto first = static_cast<std::uint32_t>(vertices.size());
    for (const Vec& v : other.vertices)
        vertices.push_back({v[0] + offset[0], v[1] + offset[1], v[2] + offset[2]});
    for (const auto& t : other.triangles)
        triangles.push_back({t[0] + first, t[1] + first, t[2] + first});
}

Mesh Triangulate(const TopoDS_Shape& shape)
{
    // A deviation of at most 0.5 mm, as an absolute and not a relative value, and 0.35 radians
    // between neighbouring segments. The last argument keeps the meshing on one thread.
    BRepMesh_IncrementalMesh mesher(shape, 0.5, false, 0.35, false);
    if (!mesher.IsDone())
        throw std::runtime_error("cannot triangulate a library solid");
    Mesh mesh;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        const TopoDS_Face face = TopoDS::Face(it.Current());
        TopLoc_Location location;
        const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
        if (triangulation.IsNull())
            continue;
        // The nodes are stored in the face's own frame; without this transformation a moved face
        // would land in the wrong place.
        const gp_Trsf place = location.Transformation();
        const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
        for (Standard_Integer i = 1; i <= triangulation->NbNodes(); ++i) {
            const gp_Pnt p = triangulation->Node(i).Transformed(place);
            mesh.vertices.push_back({p.X(), p.Y(), p.Z()});
        }
        // The triangulation follows the underlying surface. On a reversed face, two corners are
        // swapped so that the triangle still faces outward.
        const bool reversed = face.Orientation() == TopAbs_REVERSED;
        for (Standard_Integer i = 1; i <= triangulation->NbTriangles(); ++i) {
            Standard_Integer a, b, c;
            triangulation->Triangle(i).Get(a, b, c);
            if (reversed)
                std::swap(b, c);
            // Open CASCADE counts nodes from 1, the mesh from 0.
            mesh.triangles.push_back({first + std::uint32_t(a - 1), first + std::uint32_t(b - 1),
                                      first + std::uint32_t(c - 1)});
        }
    }
    return mesh;
}

Mesh Box(const Vec& corner, const Vec& size, double fillet)
{
    TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(corner[0], corner[1], corner[2]), size[0], size[1], size[2]).Shape();
    // Zero or less means sharp edges. If the rounding does not succeed, the sharp box is used
    // instead.
    if (fillet > 0) {
        BRepFilletAPI_MakeFillet rounding(box);
        for (TopExp_Explorer it(box, TopAbs_EDGE); it.More(); it.Next())
            rounding.Add(fillet, TopoDS::Edge(it.Current()));
        rounding.Build();
        if (rounding.IsDone())
            box = rounding.Shape();
    }
    return Triangulate(box);
}

// The axis may have any length but zero, as gp_Dir normalises it; the height alone sets the extent
// from `base`.
Mesh Cylinder(const Vec& base, const Vec& axis, double radius, double height)
{
    const gp_Ax2 frame(gp_Pnt(base[0], base[1], base[2]), gp_Dir(axis[0], axis[1], axis[2]));
    return Triangulate(BRepPrimAPI_MakeCylinder(frame, radius, height).Shape());
}

namespace {

void putFloat(std::string& out, double value)
{
    const float f = static_cast<float>(value);
    char bytes[4];
    std::memcpy(bytes, &f, 4);
    out.append(bytes, 4);
}

// Lowest byte first, as STL requires: 258 becomes 02 01 00 00.
void putU32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

} // namespace

std::string StlBytes(const Mesh& mesh)
{
    // The header is exactly 80 bytes, padded with blanks; the text goes in without its closing
    // zero. With the count and 50 bytes per triangle, a mesh of 12 triangles takes 684 bytes.
    std::string out(80, ' ');
    const char header[] = "korvelle model library";
    std::memcpy(out.data(), header, sizeof header - 1);
    putU32(out, static_cast<std::uint32_t>(mesh.triangles.size()));
    for (const auto& t : mesh.triangles) {
        const Vec& a = mesh.vertices[t[0]];
        const Vec& b = mesh.vertices[t[1]];
        const Vec& c = mesh.vertices[t[2]];
        const Vec u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const Vec v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        Vec n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A triangle without area gets a zero normal and no division by zero.
        for (double& x : n)
            x = length > 0 ? x / length : 0;
        for (const Vec& p : {n, a, b, c})
            for (double x : p)
                putFloat(out, x);
        // The two attribute bytes that end each STL triangle.
        out.append(2, '\0');
    }
    return out;
}

} // namespace modellib
