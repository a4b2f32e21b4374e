/*
 * Finds the shorter way between two vertices along a boundary loop. Two BoundaryWalks leave a in
 * opposite directions and step in turn until one meets b; the other then continues only while it
 * could still be as short. The path runs from a to b inclusive, and is empty when b is on another
 * loop or equals a.
 */
#include "OpenMeshUtils/ShortestPathOnMeshBoundary.h"

#include <stdexcept>

namespace OpenMeshUtils {

// Takes the first match if several boundary halfedges leave v, and throws if there is none.
template <class MeshT>
OpenMesh::HalfedgeHandle FindOutgoingBoundaryHalfedge(const MeshT& mesh, OpenMesh::VertexHandle v)
{
    for (auto h : mesh.voh_range(v))
        if (mesh.is_boundary(h))
            return h;
    throw std::runtime_error("Unable to find a next outgoing halfedge on the mesh boundary!");
}

namespace {

// One way around the loop: forward follows the boundary halfedges,
// backward goes against them.
template <class MeshT>
struct BoundaryWalk
{
    const MeshT& mesh;
    bool forward;
    OpenMesh::HalfedgeHandle h;
    VertexPath path;
    double length = 0;

    // h is the edge to be walked next, so path and length cover exactly the edges already passed.
    OpenMesh::VertexHandle Step()
    {
        const auto v = forward ? mesh.to_vertex_handle(h) : mesh.from_vertex_handle(h);
        path.push_back(v);
        length += mesh.calc_edge_length(h);
        h = forward ? mesh.next_halfedge_handle(h) : mesh.prev_halfedge_handle(h);
        return v;
    }
};

} // namespace

template <class MeshT>
VertexPath ShortestPathOnMeshBoundary(const MeshT& mesh, OpenMesh::VertexHandle a, OpenMesh::VertexHandle b)
{
    if (!mesh.is_boundary(a))
        throw std::runtime_error("a must be on the mesh boundary!");
    if (!mesh.is_boundary(b))
        throw std::runtime_error("b must be on the mesh boundary!");
    const auto outgoing = FindOutgoingBoundaryHalfedge(mesh, a);
    BoundaryWalk<MeshT> forward{mesh, true, outgoing, {a}};
    // The previous boundary halfedge ends at a, so walking against it leaves a the other way.
    BoundaryWalk<MeshT> backward{mesh, false, mesh.prev_halfedge_handle(outgoing), {a}};

    // Turns in alternation until one way meets b; a way that comes back to
    // a went around the whole loop without meeting b.
    BoundaryWalk<MeshT>* finished = nullptr;
    BoundaryWalk<MeshT>* other = nullptr;
    for (bool forwardTurn = true; finished == nullptr; forwardTurn = !forwardTurn) {
        BoundaryWalk<MeshT>& walk = forwardTurn ? forward : backward;
        const auto v = walk.Step();
        if (v == a)
            return {};
        if (v == b) {
            finished = &walk;
            other = forwardTurn ? &backward : &forward;
        }
    }
    // If one way took 5 and the other stands at 6, it stops short of b; being longer, its
    // unfinished path is never returned.
    while (other->path.back() != b && !(other->length > finished->length))
        if (other->Step() == a)
            throw std::runtime_error("Can't find the end vertex walking along the boundary!");
    // Equal lengths yield the backward path, which is complete because the loop above stops early
    // only when strictly longer.
    return backward.length > forward.length ? forward.path : backward.path;
}

// The templates are defined in a source file, so another mesh type needs its own instantiation
// here to link.
template VertexPath ShortestPathOnMeshBoundary(const OpenMesh::TriMesh_ArrayKernelT<MyTraits>&, OpenMesh::VertexHandle, OpenMesh::VertexHandle);
template OpenMesh::HalfedgeHandle FindOutgoingBoundaryHalfedge(const OpenMesh::TriMesh_ArrayKernelT<MyTraits>&, OpenMesh::VertexHandle);

} // namespace OpenMeshUtils
