#pragma once

#include "OpenMeshAdapters/MeshTraits.h"
#include "cadcam/TMesh.h"
#include "cadcam/TPoint3d.h"

namespace OpenMeshUtils {

// The halfedge mesh of the mesh utilities (status on every element).
using TriMesh = OpenMesh::TriMesh_ArrayKernelT<MeshTraits>;

// A fresh mesh holding the TMesh's triangles (exact welding, see
// cadcam::ConvertTMeshToOpenMesh); throws std::logic_error "The given mesh
// must have triangles!" for a mesh without triangles.
TriMesh ToOpenMesh(const cadcam::TMesh<double>& mesh);

// The position of a vertex; deleted vertices count. Throws
// std::logic_error "Invalid vertex handle" for an index outside the mesh.
cadcam::TPoint3d<double> GetVertexPoint(const TriMesh& mesh, OpenMesh::VertexHandle v);

inline cadcam::TPoint3d<double> ToTPoint3d(const OpenMesh::Vec3d& v)
{
    return {v[0], v[1], v[2]};
}

// Sets every coordinate of magnitude at most 5e-19 (as a float) to exactly
// 0, deleted vertices included, so that boundary walks do not trip over
// signed zeros and denormal-sized noise.
void ZeroTinyCoordinates(TriMesh& mesh);

} // namespace OpenMeshUtils
