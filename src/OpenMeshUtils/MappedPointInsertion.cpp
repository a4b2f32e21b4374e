/*
 * Inserts points into a triangle mesh whose faces may already have been split by earlier
 * insertions. A map from a face to the faces that took its place, made by MakeTrianglesSplitInfo
 * before the first insertion, lets InsertMappedPoint follow a recorded face to its present pieces.
 * It then picks the closest piece and either returns an existing vertex, splits an edge or splits
 * the face. Each split updates the map, so the same mesh and map must be passed on from one call
 * to the next.
 */
#include "OpenMeshUtils/MappedPointInsertion.h"

#include "OpenMeshUtils/TriangleTree.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace OpenMeshUtils {

namespace {

// The start face and every face reachable from it through the split info.
std::set<OpenMesh::FaceHandle> CollectSplitFaces(const TrianglesSplitInfo& splitInfo, OpenMesh::FaceHandle start)
{
    if (splitInfo.find(start) == splitInfo.end())
        throw std::logic_error("Parent face must be in triangles split info");
    std::set<OpenMesh::FaceHandle> faces{start};
    std::vector<OpenMesh::FaceHandle> pending{start};
    while (!pending.empty()) {
        const auto face = pending.back();
        pending.pop_back();
        const auto found = splitInfo.find(face);
        if (found == splitInfo.end())
            continue;
        // With 5 leading to {5, 9} and 9 to {9, 12}, starting at 5 collects 5, 9 and 12. Entries
        // contain their own key, so following only newly inserted faces is what ends the loop.
        for (auto member : found->second)
            if (faces.insert(member).second)
                pending.push_back(member);
    }
    return faces;
}

template <class MeshT>
OpenMesh::FaceHandle ClosestFace(const MeshT& mesh, const std::set<OpenMesh::FaceHandle>& candidates, const OpenMesh::Vec3d& p)
{
    if (candidates.size() == 1)
        return *candidates.begin();
    OpenMesh::FaceHandle best;
    double bestDistance = 0;
    for (auto face : candidates) {
        OpenMesh::Vec3d closest;
        if (!mh::RegTriangle<MeshT>(mesh, face).ClosestPoint(p, closest))
            continue;
        const double d = (closest - p).sqrnorm();
        if (!best.is_valid() || d < bestDistance) {
            best = face;
            bestDistance = d;
        }
    }
    if (!best.is_valid())
        throw std::logic_error("Failed to find closest face");
    return best;
}

template <class MeshT>
OpenMesh::Vec3d MappedFaceNormal(const MeshT& mesh, OpenMesh::FaceHandle face)
{
    OpenMesh::Vec3d p[3];
    int i = 0;
    for (auto v : mesh.fv_range(face)) {
        if (i == 3)
            break;
        p[i++] = mesh.point(v);
    }
    if ((p[2] - p[1]).norm() < 1e-12)
        throw std::logic_error("Cannot calculate normal of a degenerated triangle");
    // Left unnormalised, since CheckNormalsAcross needs only the sign of the dot product.
    return OpenMesh::cross(p[1] - p[0], p[2] - p[0]);
}

// The two triangles on either side of h must not face opposite ways.
template <class MeshT>
void CheckNormalsAcross(const MeshT& mesh, OpenMesh::HalfedgeHandle h)
{
    if (mesh.is_boundary(h))
        throw std::logic_error("Halfedge must not be the mesh boundary");
    const auto opposite = mesh.opposite_halfedge_handle(h);
    if (mesh.is_boundary(opposite))
        throw std::logic_error("Opposite must not be the mesh boundary");
    const OpenMesh::Vec3d n0 = MappedFaceNormal(mesh, mesh.face_handle(h));
    const OpenMesh::Vec3d n1 = MappedFaceNormal(mesh, mesh.face_handle(opposite));
    if (OpenMesh::dot(n0, n1) < 0)
        throw std::runtime_error("why normal opposite");
}

template <class MeshT>
std::set<OpenMesh::FaceHandle> FacesAround(const MeshT& mesh, OpenMesh::VertexHandle v)
{
    std::set<OpenMesh::FaceHandle> faces;
    for (auto face : mesh.vf_range(v))
        if (face.is_valid())
            faces.insert(face);
    return faces;
}

} // namespace

template <class MeshT>
TrianglesSplitInfo MakeTrianglesSplitInfo(const MeshT& mesh)
{
    TrianglesSplitInfo splitInfo;
    for (auto face : mesh.faces())
        splitInfo.emplace_hint(splitInfo.end(), face, std::set<OpenMesh::FaceHandle>{face});
    return splitInfo;
}

template <class MeshT>
OpenMesh::VertexHandle InsertMappedPoint(double tolerance, const MappedPoint& mapped, MeshT& mesh,
                                         TrianglesSplitInfo& splitInfo)
{
    if (splitInfo.find(mapped.face) == splitInfo.end())
        throw std::logic_error("Triangle handle must be in triangles split info");
    const OpenMesh::Vec3d& p = mapped.point;
    const auto face = ClosestFace(mesh, CollectSplitFaces(splitInfo, mapped.face), p);

    // A point this near a corner reuses that vertex and leaves mesh and map unchanged; a split
    // would make a tiny edge.
    for (auto v : mesh.fv_range(face))
        if ((mesh.point(v) - p).norm() < tolerance)
            return v;

    const std::size_t faceCount = mesh.n_faces();
    const std::size_t vertexCount = mesh.n_vertices();

    OpenMesh::HalfedgeHandle nearestHalfedge;
    OpenMesh::Vec3d nearestPoint;
    double nearestDistance = 0;
    for (auto h : mesh.fh_range(face)) {
        const OpenMesh::Vec3d& a = mesh.point(mesh.from_vertex_handle(h));
        const OpenMesh::Vec3d& b = mesh.point(mesh.to_vertex_handle(h));
        // A zero-length edge would make the division for t zero by zero.
        if (a == b)
            throw std::logic_error("Invalid segment");
        const OpenMesh::Vec3d ab = b - a;
        // t is the position along the edge, limited to its ends: on the edge from (0,0) to (4,0),
        // the point (5,1) gives 20/16 = 1.25, cut to 1, so the end is nearest.
        const double t = std::clamp(OpenMesh::dot(p - a, ab) / OpenMesh::dot(ab, ab), 0.0, 1.0);
        const OpenMesh::Vec3d onSegment = a + ab * t;
        const double d = (onSegment - p).norm();
        if (!nearestHalfedge.is_valid() || d < nearestDistance) {
            nearestHalfedge = h;
            nearestPoint = onSegment;
            nearestDistance = d;
        }
    }
    if (!nearestHalfedge.is_valid())
        throw std::logic_error("Not a valid edge handle");

    OpenMesh::VertexHandle vertex;
    // A point on or near an edge splits that edge, as splitting the face would leave a sliver with
    // almost no area. The vertex goes to the nearest point on the edge rather than to p.
    if (nearestDistance <= tolerance + 1e-12) {
        const auto edge = mesh.edge_handle(nearestHalfedge);
        const auto h0 = mesh.halfedge_handle(edge, 0);
        const auto h1 = mesh.halfedge_handle(edge, 1);
        const auto face0 = mesh.face_handle(h0);
        const auto face1 = mesh.face_handle(h1);
        const bool boundary = !face0.is_valid() || !face1.is_valid();
        // A side may be a piece from an earlier split with no entry yet; it needs one so that
        // later searches reach its new halves. An existing entry is left as it is.
        for (auto side : {face0, face1})
            splitInfo.try_emplace(side, std::set<OpenMesh::FaceHandle>{side});
        // The halfedge after each face side: after the split, the one
        // following it is the new edge inside that side's former face.
        std::vector<OpenMesh::HalfedgeHandle> following;
        for (auto h : {h0, h1})
            if (!mesh.is_boundary(h))
                following.push_back(mesh.next_halfedge_handle(h));
        vertex = mesh.add_vertex(nearestPoint);
        mesh.split(edge, vertex);
        for (auto h : following)
            CheckNormalsAcross(mesh, mesh.next_halfedge_handle(h));
        const auto around = FacesAround(mesh, vertex);
        // The split also cuts the neighbour across the edge, so points mapped to either side must
        // find the new pieces. The sets may then hold faces from the other side as well;
        // ClosestFace sorts those out by distance.
        for (auto key : {mapped.face, face0, face1})
            splitInfo[key].insert(around.begin(), around.end());
        // A border edge turns one triangle into two, an inner edge two into four.
        if (boundary && mesh.n_faces() != faceCount + 1)
            throw std::runtime_error("Face count must be faces plus one");
        if (!boundary && mesh.n_faces() != faceCount + 2)
            throw std::runtime_error("Face count must be faces plus two");
    } else {
        // Away from the edges the vertex takes p itself, and the face becomes three, two more than
        // before.
        vertex = mesh.add_vertex(p);
        mesh.split(face, vertex);
        const auto around = FacesAround(mesh, vertex);
        splitInfo[mapped.face].insert(around.begin(), around.end());
        if (mesh.n_faces() != faceCount + 2)
            throw std::runtime_error("Face count must be faces plus two");
    }
    if (mesh.n_vertices() != vertexCount + 1)
        throw std::runtime_error("Vertices count must be vertices plus one");
    return vertex;
}

// The template bodies are in this source file, so a further mesh type needs its own instantiations
// here.
template TrianglesSplitInfo MakeTrianglesSplitInfo(const OpenMesh::TriMesh_ArrayKernelT<MyTraits>&);
template OpenMesh::VertexHandle InsertMappedPoint(double, const MappedPoint&, OpenMesh::TriMesh_ArrayKernelT<MyTraits>&, TrianglesSplitInfo&);

} // namespace OpenMeshUtils
