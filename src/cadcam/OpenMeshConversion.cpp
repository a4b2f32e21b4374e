#include "cadcam/OpenMeshConversion.h"

#include "cadcam/MergeCoincidentPoints.h"
#include "cadcam/TMeshBuilder.h"

#include <OpenMesh/Core/IO/importer/ImporterT.hh>
#include <omp.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace cadcam {

namespace {

// The connectivity that adding the triangles one at a time with the mesh's
// add_face leaves, built in one go: each edge's two halfedges are paired
// beforehand, where add_face searches around a vertex at every corner. The
// linking below follows add_face's own rules for a triangle, step for step,
// so the halfedges, their links and every vertex's outgoing halfedge come
// out as add_face leaves them. A mesh that add_face would refuse a face of
// (an edge used more than twice or twice the same way, a vertex whose faces
// cannot be joined into one fan) is left as it was, for add_face itself.
template <typename Mesh>
class TriangleLinker
{
    using HalfedgeHandle = OpenMesh::HalfedgeHandle;
    using VertexHandle = OpenMesh::VertexHandle;

public:
    // corners: three vertex numbers per triangle, none repeated in one; the
    // mesh: without elements.
    TriangleLinker(Mesh& mesh_, const std::vector<int>& corners_) : mesh(mesh_), corners(corners_) {}

    bool Build(const std::vector<OpenMesh::Vec3d>& points)
    {
        const int vertexCount = static_cast<int>(points.size());
        if (!PairSlots(vertexCount))
            return false;
        mesh.resize(points.size(), std::size_t(edgeCount), corners.size() / 3);
        for (std::size_t v = 0; v < points.size(); ++v)
            mesh.set_point(VertexHandle(int(v)), points[v]);
        for (std::size_t s = 0; s < corners.size(); ++s)
            if (isNew[s]) {
                const HalfedgeHandle h(halfedgeOf[s]);
                mesh.set_vertex_handle(h, VertexHandle(To(s)));
                mesh.set_vertex_handle(mesh.opposite_halfedge_handle(h), VertexHandle(From(s)));
            }
        if (Link())
            return true;
        mesh.clean();
        return false;
    }

private:
    static std::size_t NextSlot(std::size_t s) { return s % 3 == 2 ? s - 2 : s + 1; }
    int From(std::size_t s) const { return corners[s]; }
    int To(std::size_t s) const { return corners[NextSlot(s)]; }

    // Per corner slot (the edge from its corner to the next), its halfedge,
    // with the edges numbered as add_face creates them: at the first face
    // that has them, in corner order.
    bool PairSlots(int vertexCount)
    {
        const std::size_t slots = corners.size();
        // The slots grouped by the lower vertex of their edge, in slot order.
        std::vector<int> start(std::size_t(vertexCount) + 1, 0);
        for (std::size_t s = 0; s < slots; ++s)
            ++start[std::size_t(std::min(From(s), To(s))) + 1];
        for (std::size_t v = 0; v < std::size_t(vertexCount); ++v)
            start[v + 1] += start[v];
        std::vector<int> grouped(slots);
        for (std::size_t s = 0; s < slots; ++s)
            grouped[std::size_t(start[std::size_t(std::min(From(s), To(s)))]++)] = int(s);
        // Each group's end is now the next one's start.
        // Per slot, the slot of the other face on its edge (none on a border).
        // The groups share no slot, so they are paired on all threads.
        halfedgeOf.assign(slots, -1);
        bool paired = true;
        const bool parallel = slots >= 60000 && !omp_in_parallel();
#pragma omp parallel for schedule(dynamic, 4096) reduction(&& : paired) if (parallel)
        for (std::int64_t vi = 0; vi < std::int64_t(vertexCount); ++vi) {
            const auto v = std::size_t(vi);
            const int begin = v == 0 ? 0 : start[v - 1], end = start[v];
            for (int i = begin; i < end && paired; ++i) {
                const auto a = std::size_t(grouped[std::size_t(i)]);
                const int upper = From(a) + To(a) - int(v);
                for (int j = i + 1; j < end; ++j) {
                    const auto b = std::size_t(grouped[std::size_t(j)]);
                    if (From(b) + To(b) - int(v) != upper)
                        continue;
                    if (From(b) == From(a) || halfedgeOf[a] != -1 || halfedgeOf[b] != -1) {
                        paired = false;
                        break;
                    }
                    halfedgeOf[a] = int(b);
                    halfedgeOf[b] = int(a);
                }
            }
        }
        // Idle threads would spin on the processors the linking needs.
        if (parallel)
            omp_pause_resource_all(omp_pause_soft);
        if (!paired)
            return false;
        // A slot's partner comes before it or after; the earlier of the two
        // makes the edge.
        isNew.assign(slots, 0);
        for (std::size_t s = 0; s < slots; ++s) {
            const int other = halfedgeOf[s];
            if (other == -1 || std::size_t(other) > s) {
                halfedgeOf[s] = 2 * edgeCount++;
                isNew[s] = 1;
            } else {
                halfedgeOf[s] = halfedgeOf[std::size_t(other)] ^ 1;
            }
        }
        return true;
    }

    bool BorderVertex(VertexHandle v) const
    {
        const HalfedgeHandle h = mesh.halfedge_handle(v);
        return !h.is_valid() || mesh.is_boundary(h);
    }
    // The vertex's first border halfedge going out, clockwise from its own.
    void AdjustOutgoing(VertexHandle v)
    {
        const HalfedgeHandle first = mesh.halfedge_handle(v);
        if (!first.is_valid())
            return;
        HalfedgeHandle h = first;
        do {
            if (mesh.is_boundary(h)) {
                mesh.set_halfedge_handle(v, h);
                return;
            }
            h = mesh.cw_rotated_halfedge_handle(h);
        } while (h != first);
    }

    bool Link()
    {
        struct EdgeData
        {
            HalfedgeHandle halfedge;
            bool isNew;
            bool needsAdjust;
        };
        std::pair<HalfedgeHandle, HalfedgeHandle> cache[18];
        const std::size_t faceCount = corners.size() / 3;
        for (std::size_t f = 0; f < faceCount; ++f) {
            VertexHandle v[3];
            EdgeData e[3];
            for (std::size_t i = 0; i < 3; ++i) {
                const std::size_t s = 3 * f + i;
                v[i] = VertexHandle(corners[s]);
                if (!BorderVertex(v[i]))
                    return false;
                e[i] = {isNew[s] ? HalfedgeHandle() : HalfedgeHandle(halfedgeOf[s]), isNew[s] != 0, false};
                if (!e[i].isNew && !mesh.is_boundary(e[i].halfedge))
                    return false;
            }
            std::size_t cached = 0;
            for (std::size_t i = 0, ii = 1; i < 3; ++i, ++ii, ii %= 3) {
                if (e[i].isNew || e[ii].isNew)
                    continue;
                const HalfedgeHandle innerPrev = e[i].halfedge, innerNext = e[ii].halfedge;
                if (mesh.next_halfedge_handle(innerPrev) == innerNext)
                    continue;
                // Another fan lies between the two edges: it is moved into a
                // free gap of the vertex's border.
                HalfedgeHandle boundaryPrev = mesh.opposite_halfedge_handle(innerNext);
                do
                    boundaryPrev = mesh.opposite_halfedge_handle(mesh.next_halfedge_handle(boundaryPrev));
                while (!mesh.is_boundary(boundaryPrev));
                const HalfedgeHandle boundaryNext = mesh.next_halfedge_handle(boundaryPrev);
                if (boundaryPrev == innerPrev)
                    return false;
                cache[cached++] = {boundaryPrev, mesh.next_halfedge_handle(innerPrev)};
                cache[cached++] = {mesh.prev_halfedge_handle(innerNext), boundaryNext};
                cache[cached++] = {innerPrev, innerNext};
            }
            for (std::size_t i = 0; i < 3; ++i)
                if (e[i].isNew)
                    e[i].halfedge = HalfedgeHandle(halfedgeOf[3 * f + i]);
            const OpenMesh::FaceHandle face{int(f)};
            mesh.set_halfedge_handle(face, e[2].halfedge);
            for (std::size_t i = 0, ii = 1; i < 3; ++i, ++ii, ii %= 3) {
                const VertexHandle vh = v[ii];
                const HalfedgeHandle innerPrev = e[i].halfedge, innerNext = e[ii].halfedge;
                const int id = (e[i].isNew ? 1 : 0) | (e[ii].isNew ? 2 : 0);
                if (id != 0) {
                    const HalfedgeHandle outerPrev = mesh.opposite_halfedge_handle(innerNext);
                    const HalfedgeHandle outerNext = mesh.opposite_halfedge_handle(innerPrev);
                    switch (id) {
                    case 1:
                        cache[cached++] = {mesh.prev_halfedge_handle(innerNext), outerNext};
                        mesh.set_halfedge_handle(vh, outerNext);
                        break;
                    case 2: {
                        const HalfedgeHandle boundaryNext = mesh.next_halfedge_handle(innerPrev);
                        cache[cached++] = {outerPrev, boundaryNext};
                        mesh.set_halfedge_handle(vh, boundaryNext);
                        break;
                    }
                    default:
                        if (!mesh.halfedge_handle(vh).is_valid()) {
                            mesh.set_halfedge_handle(vh, outerNext);
                            cache[cached++] = {outerPrev, outerNext};
                        } else {
                            const HalfedgeHandle boundaryNext = mesh.halfedge_handle(vh);
                            cache[cached++] = {mesh.prev_halfedge_handle(boundaryNext), outerNext};
                            cache[cached++] = {outerPrev, boundaryNext};
                        }
                        break;
                    }
                    cache[cached++] = {innerPrev, innerNext};
                } else {
                    e[ii].needsAdjust = mesh.halfedge_handle(vh) == innerNext;
                }
                mesh.set_face_handle(e[i].halfedge, face);
            }
            for (std::size_t i = 0; i < cached; ++i)
                mesh.set_next_halfedge_handle(cache[i].first, cache[i].second);
            for (std::size_t i = 0; i < 3; ++i)
                if (e[i].needsAdjust)
                    AdjustOutgoing(v[i]);
        }
        return true;
    }

    Mesh& mesh;
    const std::vector<int>& corners;
    int edgeCount = 0;
    std::vector<int> halfedgeOf;
    std::vector<unsigned char> isNew;
};

template <typename Mesh>
void ConvertInto(Mesh& out, const TMesh<double>& mesh)
{
    std::vector<TPoint3d<double>> merged;
    std::vector<std::uint32_t> mergedCorners;
    MergedCorners(mesh, 0, merged, mergedCorners);
    const int base = static_cast<int>(out.n_vertices());
    std::vector<int> corners;
    corners.reserve(mergedCorners.size());
    for (std::size_t i = 0; i < mergedCorners.size(); i += 3) {
        const int a = static_cast<int>(mergedCorners[i]);
        const int b = static_cast<int>(mergedCorners[i + 1]);
        const int c = static_cast<int>(mergedCorners[i + 2]);
        if (a == b || b == c || c == a)
            continue;
        corners.insert(corners.end(), {a, b, c});
    }
    mergedCorners = {};
    if (base == 0 && out.n_edges() == 0 && out.n_faces() == 0) {
        std::vector<OpenMesh::Vec3d> points;
        points.reserve(merged.size());
        for (const auto& p : merged)
            points.emplace_back(p.GetX(), p.GetY(), p.GetZ());
        if (TriangleLinker<Mesh>(out, corners).Build(points))
            return;
    }
    OpenMesh::IO::ImporterT<Mesh> importer(out);
    // Room for a closed mesh's elements at once, so that no property array
    // is copied as it grows.
    const std::size_t triangleCount = corners.size() / 3;
    out.reserve(out.n_vertices() + merged.size(), out.n_edges() + triangleCount * 3 / 2 + 3,
                out.n_faces() + triangleCount);
    for (const auto& p : merged)
        importer.add_vertex(OpenMesh::Vec3d(p.GetX(), p.GetY(), p.GetZ()));
    OpenMesh::IO::BaseImporter::VHandles vertices(3);
    for (std::size_t i = 0; i < corners.size(); i += 3) {
        for (std::size_t k = 0; k < 3; ++k)
            vertices[k] = OpenMesh::VertexHandle(corners[i + k] + base);
        importer.add_face(vertices);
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
