#include "cadcam/OpenMeshConversion.h"

#include "cadcam/MergeCoincidentPoints.h"
#include "cadcam/TMeshBuilder.h"

#include <OpenMesh/Core/IO/importer/ImporterT.hh>

namespace cadcam {

namespace {

template <typename Mesh>
void ConvertInto(Mesh& out, const TMesh<double>& mesh)
{
    TMesh<double> copy(mesh);
    MergeCoincidentPoints(copy, 0);
    OpenMesh::IO::ImporterT<Mesh> importer(out);
    const int base = static_cast<int>(out.n_vertices());
    // Room for a closed mesh's elements at once, so that no property array
    // is copied as it grows.
    const std::size_t triangleCount = copy.GetTriangleCount();
    out.reserve(out.n_vertices() + copy.GetPointCount(), out.n_edges() + triangleCount * 3 / 2 + 3,
                out.n_faces() + triangleCount);
    for (const auto& p : *copy.GetPoints())
        importer.add_vertex(OpenMesh::Vec3d(p.GetX(), p.GetY(), p.GetZ()));
    OpenMesh::IO::BaseImporter::VHandles corners(3);
    for (const auto& triangle : *copy.GetTriangles()) {
        const int a = static_cast<int>(triangle.GetPointIndex(0)) + base;
        const int b = static_cast<int>(triangle.GetPointIndex(1)) + base;
        const int c = static_cast<int>(triangle.GetPointIndex(2)) + base;
        if (a == b || b == c || c == a)
            continue;
        corners[0] = OpenMesh::VertexHandle(a);
        corners[1] = OpenMesh::VertexHandle(b);
        corners[2] = OpenMesh::VertexHandle(c);
        importer.add_face(corners);
    }
    importer.finish();
}

} // namespace

void ConvertTMeshToOpenMesh(OpenMesh::TriMesh_ArrayKernelT<MyTraits>& out, const TMesh<double>& mesh)
{
    ConvertInto(out, mesh);
}

void ConvertTMeshToOpenMesh(OpenMesh::TriMesh_ArrayKernelT<MeshTraits>& out, const TMesh<double>& mesh)
{
    ConvertInto(out, mesh);
}

namespace {

// The faces of the mesh in the given order (deleted ones are passed over).
template <typename Faces>
void ConvertFaces(const OpenMesh::TriMesh_ArrayKernelT<MeshTraits>& in, const Faces& faces, TMesh<double>& mesh)
{
    // The triangles the builder would keep, with the builder's normals, but
    // each vertex once, numbered in order of first use: the merge then sorts
    // and groups a sixth of the points and gives what the builder's three
    // points per triangle would (equal points are adjacent in its order, the
    // earliest used first).
    TMeshBuilder<double> builder;
    auto& points = *builder.GetPoints();
    auto& triangles = *builder.GetTriangles();
    constexpr std::uint32_t unused = ~std::uint32_t(0);
    std::vector<std::uint32_t> number(in.n_vertices(), unused);
    points.reserve(in.n_faces() / 2 + 2);
    triangles.reserve(in.n_faces());
    const bool hasStatus = in.has_face_status();
    for (const auto face : faces) {
        if (hasStatus && in.status(face).deleted())
            continue;
        TPoint3d<double> corners[3];
        int index[3];
        int k = 0;
        for (auto v = in.cfv_iter(face); v.is_valid() && k < 3; ++v, ++k) {
            const auto& p = in.point(*v);
            corners[k] = TPoint3d<double>(p[0], p[1], p[2]);
            index[k] = v->idx();
        }
        if (k != 3)
            continue;
        const TPoint3d<double> n = Cross(corners[2] - corners[1], corners[0] - corners[1]);
        if (n.IsZero() || !builder.IsValidTriangle(corners[0], corners[1], corners[2]))
            continue;
        std::uint32_t at[3];
        for (int c = 0; c < 3; ++c) {
            auto& slot = number[std::size_t(index[c])];
            if (slot == unused) {
                slot = static_cast<std::uint32_t>(points.size());
                points.push_back(corners[c]);
            }
            at[c] = slot;
        }
        triangles.emplace_back(at[0], at[1], at[2], n);
    }
    mesh.AssignFromBuilder(builder);
}

} // namespace

void ConvertOpenMeshToTMesh(const OpenMesh::TriMesh_ArrayKernelT<MeshTraits>& in, TMesh<double>& mesh)
{
    ConvertFaces(in, in.all_faces(), mesh);
}

void ConvertOpenMeshToTMeshInCollectedOrder(const OpenMesh::TriMesh_ArrayKernelT<MeshTraits>& in,
                                            TMesh<double>& mesh)
{
    if (!in.has_face_status()) {
        ConvertFaces(in, in.all_faces(), mesh);
        return;
    }
    // The collection fills each deleted face's place, first to last, with
    // the last face kept, and cuts the rest.
    std::vector<OpenMesh::FaceHandle> order;
    const int count = static_cast<int>(in.n_faces());
    order.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        order.emplace_back(i);
    if (count > 0) {
        int i0 = 0, i1 = count - 1;
        const auto deleted = [&](int i) { return in.status(order[std::size_t(i)]).deleted(); };
        while (true) {
            while (!deleted(i0) && i0 < i1)
                ++i0;
            while (deleted(i1) && i0 < i1)
                --i1;
            if (i0 >= i1)
                break;
            std::swap(order[std::size_t(i0)], order[std::size_t(i1)]);
        }
        order.resize(std::size_t(deleted(i0) ? i0 : i0 + 1));
    }
    ConvertFaces(in, order, mesh);
}

bool IsMeshClosed(const TMesh<double>& mesh)
{
    OpenMesh::TriMesh_ArrayKernelT<MyTraits> converted;
    ConvertTMeshToOpenMesh(converted, mesh);
    for (const auto edge : converted.edges())
        if (converted.is_boundary(converted.halfedge_handle(edge, 0))
            || converted.is_boundary(converted.halfedge_handle(edge, 1)))
            return false;
    return true;
}

} // namespace cadcam
