#pragma once

// Vertex normal smoothing over a distance, inside the part of a mesh that a
// geodesic distance field covers. Positions never change; the smoothed unit
// normals replace the mesh's vertex normals.

#include "geodesic/GeodesicT.h"

#include <cstdint>

namespace mh {

template <class MeshT>
class MeshSmoothT
{
public:
    struct VertexSmoothData
    {
        OpenMesh::Vec3d normal{0, 0, 0};
        // Outside the smoothing region: keeps its normal and never
        // contributes to a neighbour.
        bool fixed = false;
        bool active = false;
    };

    // Mode 0: nearest-vertex scheme; any other: ring scheme with edge
    // crossings. Finds or adds the vertex property "vertexsmoothdata".
    MeshSmoothT(MeshT& mesh, double distance, int mode);

    // Throws std::logic_error, before changing anything, when the mesh
    // carries no distance field ("vdata_").
    void Run();
    void Prepare();
    void SmoothAll();
    // Returns how many contributions the vertex's smoothed normal got.
    std::uint64_t SmoothVertex(std::size_t index);
    void ApplyNormals();

    MeshT* mesh;
    OpenMesh::VPropHandleT<VertexSmoothData> smoothDataHandle;
    double distance;
    double distance2;
    double halfDistance;
    double epsilon = 1e-24;
    std::uint64_t maxVertices = 32;
    int mode;

private:
    OpenMesh::VPropHandleT<VertexData> DistanceField() const;
    std::uint64_t NearestVertexScheme(OpenMesh::VertexHandle v, OpenMesh::Vec3d& sum) const;
    std::uint64_t RingScheme(OpenMesh::VertexHandle v, OpenMesh::Vec3d& sum) const;
};

extern template class MeshSmoothT<db::GeodesicMesh>;

} // namespace mh
