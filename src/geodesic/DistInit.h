#pragma once

// The distance initialiser of the drive curves: it shares the solver's
// per-vertex record "vdata_", marks vertex chains in it and keeps the
// propagation to the neighbourhood of the curves.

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

    // Every vertex outside the region (`inside` clear) whose point lies
    // outside the box (some coordinate below boxMin's or above boxMax's) is
    // excluded; the other vertices are not. The solver then blocks every
    // edge between two excluded vertices. An empty box (minimum above
    // maximum) excludes every vertex outside the region.
    void ExcludeOutsideBox(const typename MeshT::Point& boxMin, const typename MeshT::Point& boxMax)
    {
        for (auto v : mesh->vertices()) {
            VertexData& data = mesh->property(vertexDataHandle, v);
            const auto& p = mesh->point(v);
            bool outside = false;
            for (int k = 0; k < 3; ++k)
                outside = outside || p[k] < boxMin[k] || p[k] > boxMax[k];
            data.excluded = !data.inside && outside;
        }
        if (solver)
            solver->UpdateBlockedEdges();
    }

    MeshT* mesh;
    std::shared_ptr<db::GeodesicT<MeshT>> solver;
    OpenMesh::VPropHandleT<VertexData> vertexDataHandle;
};

} // namespace mh
