#pragma once

// The shorter of the two ways between two vertices of one boundary loop.

#include "OpenMeshUtils/VertexPath.h"

namespace OpenMeshUtils {

// The vertices from a to b (both included) along the shorter way around
// their boundary loop; the backward way (against the boundary halfedges)
// on a tie. Empty when b is not on a's loop or equals a. Throws
// std::runtime_error when a or b is not a boundary vertex.
template <class MeshT>
VertexPath ShortestPathOnMeshBoundary(const MeshT& mesh, OpenMesh::VertexHandle a, OpenMesh::VertexHandle b);

// The first outgoing boundary halfedge of v in circulation order; throws
// std::runtime_error when v has none.
template <class MeshT>
OpenMesh::HalfedgeHandle FindOutgoingBoundaryHalfedge(const MeshT& mesh, OpenMesh::VertexHandle v);

} // namespace OpenMeshUtils
