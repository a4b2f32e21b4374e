#pragma once

// Vertex paths: lists of vertex handles of one mesh in which consecutive
// vertices should share an edge. Distances are Euclidean distances between
// vertex points.

#include "OpenMeshAdapters/MeshTraits.h"

#include <vector>

namespace OpenMeshUtils {

using VertexPath = std::vector<OpenMesh::VertexHandle>;

// The shortest path from start to target along mesh edges, start first;
// empty when the target cannot be reached.
template <class MeshT>
VertexPath ShortestVertexPath(const MeshT& mesh, OpenMesh::VertexHandle start, OpenMesh::VertexHandle target);

// Fills every gap between distinct consecutive vertices that share no edge
// with the inner vertices of the shortest path between them; throws
// std::logic_error "Finding shortest path failed" when there is none.
template <class MeshT>
void ConnectVertexPath(const MeshT& mesh, VertexPath& path);

// True when every consecutive pair shares an edge (a vertex is not
// adjacent to itself); true for fewer than two vertices.
template <class MeshT>
bool IsConnectedVertexPath(const MeshT& mesh, const VertexPath& path);

template <class MeshT>
bool AreAdjacent(const MeshT& mesh, OpenMesh::VertexHandle a, OpenMesh::VertexHandle b);

template <class MeshT>
double VertexPathLength(const MeshT& mesh, const VertexPath& path);
// From index first to index last; both must lie on the path.
template <class MeshT>
double VertexPathLength(const MeshT& mesh, const VertexPath& path, std::size_t first, std::size_t last);

// Cuts loops out of the path: a loop shorter than the rest is removed,
// otherwise only the loop is kept. Position 0 never starts a loop, so a
// closed path stays closed. Throws when the path is empty or ends up with
// fewer than half of its vertices.
template <class MeshT>
void DeleteLoops(const MeshT& mesh, VertexPath& path);

} // namespace OpenMeshUtils
