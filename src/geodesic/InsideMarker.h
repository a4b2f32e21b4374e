#pragma once

// Restricts the region of a geodesic run to one side of a set of vertex
// chains: the chain vertices are marked as lying on a curve, the vertices
// just to the right of each chain leave the region, and "outside" then
// spreads face by face until chain vertices stop it.

#include "geodesic/GeodesicT.h"

#include <vector>

namespace geodesic {

class InsideMarker
{
public:
    using Mesh = db::GeodesicMesh;
    using Curve = std::vector<OpenMesh::VertexHandle>;

    // Uses the mesh's vertex record "vdata_", adding it when missing, so
    // that it marks what the solver on the same mesh reads.
    explicit InsideMarker(Mesh& mesh);

    // Closes the gaps of every curve in place (consecutive vertices that
    // are not neighbours get a shortest edge path between them; throws
    // std::logic_error "Finding shortest path failed" where there is none),
    // then marks it.
    void MarkCurves(std::vector<Curve>& curves);
    // Flags the curve's vertices and takes the vertex to the right of each
    // curve segment out of the region unless it lies on a curve itself.
    void MarkCurve(const Curve& curve);
    // Spreads "outside" over the mesh; when the curves enclosed nothing,
    // the whole mesh becomes the region.
    void Erode();

    Mesh* mesh;
    OpenMesh::VPropHandleT<VertexData> vertexDataHandle;
};

} // namespace geodesic
