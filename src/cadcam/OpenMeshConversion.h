#pragma once

#include "OpenMeshAdapters/MeshTraits.h"
#include "cadcam/TMesh.h"

namespace cadcam {

// Appends the mesh's triangles to an OpenMesh mesh: exactly coinciding
// points become one vertex (numbered by first use), triangles that repeat a
// corner are skipped, and a face that would make the mesh non-manifold is
// added on vertices of its own. The TMesh is not changed.
void ConvertTMeshToOpenMesh(OpenMesh::TriMesh_ArrayKernelT<MyTraits>& out, const TMesh<double>& mesh);
void ConvertTMeshToOpenMesh(OpenMesh::TriMesh_ArrayKernelT<MeshTraits>& out, const TMesh<double>& mesh);

// Replaces the mesh's contents by the faces of the OpenMesh mesh that are
// not marked deleted, with merged points. Degenerate faces are dropped; a
// face with an infinite corner throws "infinite point" and leaves the mesh
// unchanged.
void ConvertOpenMeshToTMesh(const OpenMesh::TriMesh_ArrayKernelT<MeshTraits>& in, TMesh<double>& mesh);

// As above, with the faces in the order that the mesh's garbage collection
// would leave them: the same triangles, without compacting the mesh first.
void ConvertOpenMeshToTMeshInCollectedOrder(const OpenMesh::TriMesh_ArrayKernelT<MeshTraits>& in,
                                            TMesh<double>& mesh);

// True when the mesh has no boundary edge (a mesh without edges is closed).
bool IsMeshClosed(const TMesh<double>& mesh);

} // namespace cadcam
