#pragma once

#include "OpenMeshUtils/OpenMeshUtils.h"

#include <cstdint>

namespace OpenMeshUtils {

// Repairs collapsed triangles at the mesh border: a triangle with one or
// two border edges whose angles at its first two corners are both within
// about a degree of 0 or 180, or whose (2 * area)^2 / base length is below
// tolerance, is deleted (two border edges, tip included) or loses its
// shortest edge by a collapse (one border edge). Inner triangles are never
// touched. Repeats passes until one changes nothing or passes are used up;
// garbage-collects the mesh when anything changed.
void DeleteDegenerateTriangles(const double& tolerance, TriMesh& mesh, const std::uint64_t& passes);

// One pass; the number of faces deleted plus edges collapsed.
std::uint64_t RemoveDegenerateBoundaryFaces(double cosMinAngle, double tolerance, TriMesh& mesh);

// Computes the face normal (length twice the area unless normalise is
// set), stores it in the mesh's face normals and in normal, and tells
// whether the angle at the face's second or first corner is clear of 0 and
// 180 degrees by the angle whose cosine is cosMinAngle.
bool CalcFaceNormalAndCheckAngles(OpenMesh::FaceHandle face, double cosMinAngle, bool normalise, TriMesh& mesh,
                                  OpenMesh::Vec3d& normal);

// The squared normal length over the length of the face's base edge (its
// border edge for one border edge, its inner edge for two).
double CalcBaseRatio(const TriMesh& mesh, OpenMesh::FaceHandle face, double squaredNormalLength,
                     int boundaryEdges);

} // namespace OpenMeshUtils
