#pragma once

// Polylines mapped onto a triangle mesh as connected vertex paths: each
// point is projected onto its nearest triangle and inserted as a vertex,
// and consecutive vertices are joined along the surface, preferably by a
// plane section through both, else by the shortest edge path.

#include "OpenMeshUtils/MappedPointInsertion.h"
#include "OpenMeshUtils/TriangleTree.h"
#include "OpenMeshUtils/VertexPath.h"

#include <memory>
#include <vector>

namespace OpenMeshUtils {

template <class MeshT>
class PolylineOnMeshMapper
{
public:
    using Polyline = std::vector<OpenMesh::Vec3d>;

    // Copies the mesh and builds the triangle tree over it; throws
    // std::logic_error "Mesh must not be empty" for a mesh without faces.
    PolylineOnMeshMapper(int maxDepth, const MeshT& mesh, double tolerance, bool usePathByPlane,
                         bool connectOpenEndsToBoundary);

    // Resets target to the unsplit mesh and returns one vertex path of
    // target per polyline that could be connected, in input order. With
    // strict, a failure to connect ends the run; otherwise that polyline is
    // left out. Insertion failures always end the run.
    std::vector<VertexPath> MapPolylines(bool strict, bool deleteLoops, const std::vector<Polyline>& polylines,
                                         MeshT& target, double mappingTolerance) const;

    std::vector<MappedPoint> ProjectPolyline(double mappingTolerance, const Polyline& polyline) const;
    std::vector<VertexPath> InsertPolylines(const std::vector<Polyline>& polylines, double mappingTolerance,
                                            MeshT& target) const;
    VertexPath ConnectVertices(const VertexPath& vertices, MeshT& target) const;
    VertexPath PathBetween(OpenMesh::VertexHandle a, OpenMesh::VertexHandle b, MeshT& target) const;
    bool GetPathByPlane(OpenMesh::VertexHandle a, OpenMesh::VertexHandle b, const OpenMesh::Vec3d& direction,
                        MeshT& target, VertexPath& path, double& length) const;

    double tolerance;
    bool usePathByPlane;
    // Not available: asking for it makes open polylines fail to connect.
    bool connectOpenEndsToBoundary;
    std::shared_ptr<MeshT> mesh;
    std::shared_ptr<mh::TriangleTree<MeshT>> tree;
};

} // namespace OpenMeshUtils
