#pragma once

// Turning a point projected onto a face of the unsplit mesh into a vertex
// of the working mesh, by reusing a corner or splitting an edge or a face.

#include "OpenMeshAdapters/MeshTraits.h"

#include <map>
#include <set>

namespace OpenMeshUtils {

// A polyline point projected onto a face (its source face) of the unsplit
// mesh.
struct MappedPoint
{
    OpenMesh::FaceHandle face;
    OpenMesh::Vec3d point;
};

// Which faces each face of the unsplit mesh has become, directly or through
// faces it shares an edge split with. Starts with every face mapped to
// itself; only grows.
using TrianglesSplitInfo = std::map<OpenMesh::FaceHandle, std::set<OpenMesh::FaceHandle>>;

template <class MeshT>
TrianglesSplitInfo MakeTrianglesSplitInfo(const MeshT& mesh);

// The vertex that stands for the point: a corner of the nearest face that
// lies closer than the tolerance, or a new vertex on the nearest edge
// (within tolerance + 1e-12 of it) or inside the face. Failures leave the
// mesh as far as it got.
template <class MeshT>
OpenMesh::VertexHandle InsertMappedPoint(double tolerance, const MappedPoint& point, MeshT& mesh,
                                         TrianglesSplitInfo& splitInfo);

} // namespace OpenMeshUtils
