#pragma once

// The distance initialiser of the drive curves: it shares the solver's
// per-vertex record "vdata_" and marks vertex chains in it.

#include "geodesic/GeodesicT.h"

#include <memory>

namespace mh {

template <class MeshT>
class DistInitT
{
public:
    // Looks "vdata_" up by name and adds it only when the mesh has none, so
    // it is the record the solver on the same mesh reads.
    DistInitT(MeshT& mesh_, std::shared_ptr<db::GeodesicT<MeshT>> solver_)
        : mesh(&mesh_), solver(std::move(solver_))
    {
        if (!mesh->get_property_handle(vertexDataHandle, "vdata_"))
            mesh->add_property(vertexDataHandle, "vdata_");
    }

    MeshT* mesh;
    std::shared_ptr<db::GeodesicT<MeshT>> solver;
    OpenMesh::VPropHandleT<VertexData> vertexDataHandle;
};

} // namespace mh
