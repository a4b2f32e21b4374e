#pragma once

// Paths between two vertices along the curve in which a plane through both
// cuts the surface. Two walks leave the start in opposite directions, one
// triangle per turn, until one arrives; walks that leave the mesh go on
// along its boundary. Every crossed edge of the chosen walk is split, so
// computing a path changes the mesh.

#include "OpenMeshUtils/VertexPath.h"

#include <string>
#include <utility>
#include <vector>

namespace OpenMeshUtils::PathByPlane {

// The expected failures of a walk. Deliberately not a std::exception: only
// GetPathByPlane catches it, and nothing else should.
class PathByPlaneFailure
{
public:
    explicit PathByPlaneFailure(std::string message_) : message(std::move(message_)) {}
    const std::string& Message() const { return message; }

private:
    std::string message;
};

struct SlicingPlane
{
    OpenMesh::Vec3d point;
    OpenMesh::Vec3d normal;

    // A point on the plane counts as not positive.
    bool IsPositive(const OpenMesh::Vec3d& x) const { return OpenMesh::dot(x - point, normal) > 0; }
};

// Where a walk crossed an edge: halfedge is the crossed edge's side in the
// face entered next (a boundary halfedge when the walk left the mesh).
struct PlaneCrossing
{
    OpenMesh::Vec3d point;
    OpenMesh::HalfedgeHandle halfedge;
};

using CrossingPath = std::vector<PlaneCrossing>;

double CrossingPathLength(const CrossingPath& path);

// The path from a to b in the plane through both that contains direction,
// and its length. False, with the reason on stderr, when the walk fails;
// throws std::runtime_error "Cannot build slicing plane" when the chord is
// parallel to the direction.
template <class MeshT>
bool GetPathByPlane(OpenMesh::VertexHandle a, OpenMesh::VertexHandle b, const OpenMesh::Vec3d& direction, MeshT& mesh,
                    double tolerance, VertexPath& path, double& length);

template <class MeshT>
VertexPath FindPathByPlane(OpenMesh::VertexHandle start, OpenMesh::VertexHandle end, const SlicingPlane& plane,
                           MeshT& mesh, double tolerance);

// The vertex for a crossing: an end of the crossed edge closer than
// min(0.001 x edge length, tolerance), else a new vertex splitting the
// edge; invalid when the edge lies in the plane.
template <class MeshT>
OpenMesh::VertexHandle VertexAtCrossing(const PlaneCrossing& crossing, const SlicingPlane& plane, double tolerance,
                                        MeshT& mesh);

template <class MeshT>
VertexPath CrossingsToVertices(const CrossingPath& path, const SlicingPlane& plane, double tolerance, MeshT& mesh);

// Appends the crossing in the triangle the path enters next.
template <class MeshT>
void StepCrossingPath(const SlicingPlane& plane, CrossingPath& path, const MeshT& mesh);

} // namespace OpenMeshUtils::PathByPlane
