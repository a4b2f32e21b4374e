/*
 * Builds the halfedge mesh from a TMesh and offers small operations on its vertex positions.
 */
#include "OpenMeshUtils/OpenMeshUtils.h"

#include "cadcam/OpenMeshConversion.h"

#include <cmath>
#include <stdexcept>

namespace OpenMeshUtils {

TriMesh ToOpenMesh(const cadcam::TMesh<double>& mesh)
{
    if (mesh.GetTriangleCount() == 0)
        throw std::logic_error("The given mesh must have triangles!");
    TriMesh result;
    cadcam::ConvertTMeshToOpenMesh(result, mesh);
    return result;
}

cadcam::TPoint3d<double> GetVertexPoint(const TriMesh& mesh, OpenMesh::VertexHandle v)
{
    // The first test catches a default handle, whose index is -1.
    if (v.idx() < 0 || static_cast<std::size_t>(v.idx()) >= mesh.n_vertices())
        throw std::logic_error("Invalid vertex handle");
    return ToTPoint3d(mesh.point(v));
}

void ZeroTinyCoordinates(TriMesh& mesh)
{
    // The float nearest to 5e-19, widened to double. A coordinate of -0.0 passes the test below
    // too and becomes +0.0.
    constexpr double tiny = static_cast<double>(5e-19f);
    for (auto v : mesh.all_vertices()) {
        auto& p = mesh.point(v);
        for (int i = 0; i < 3; ++i)
            if (std::fabs(p[i]) <= tiny)
                p[i] = 0.0;
    }
}

} // namespace OpenMeshUtils
