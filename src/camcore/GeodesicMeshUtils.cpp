#include "camcore/GeodesicMeshUtils.h"

#include "OpenMeshUtils/DegenerateTriangles.h"
#include "OpenMeshUtils/OpenMeshUtils.h"
#include "cadcam/OpenMeshConversion.h"
#include "cadcam/TMeshBuilder.h"
#include "meshtools/OpenMeshTriangleCleaner.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

void CheckMaxLength(double maxLength)
{
    if (!(maxLength > 0) || !std::isfinite(maxLength))
        throw std::invalid_argument("The maximum edge length must be positive and finite");
}

} // namespace

namespace camcore {

namespace {

// True when a triangle with a zero stored normal was found that cannot get
// a proper one; fixes the others' normals on the way.
bool FixNormalsUntilDegenerate(cadcam::TMesh<double>& mesh)
{
    const std::size_t count = mesh.GetTriangleCount();
    for (std::size_t j = 0; j < count; ++j) {
        const auto n = mesh.GetTriangleNormal(j);
        if (std::fabs(n.Length2()) > 1e-12)
            continue;
        const auto& p0 = mesh.GetTrianglePointRef(j, 0);
        const auto& p1 = mesh.GetTrianglePointRef(j, 1);
        const auto& p2 = mesh.GetTrianglePointRef(j, 2);
        if (!GeodesicMeshUtils::IsLength2Zero((p0 - p1).Length2())
            && !GeodesicMeshUtils::IsLength2Zero((p1 - p2).Length2())
            && !GeodesicMeshUtils::IsLength2Zero((p0 - p2).Length2())) {
            // The same winding as the mesh's own face normals: (p2 - p1) x (p0 - p1).
            const auto c = Cross((p2 - p1).Normalized(), (p0 - p1).Normalized());
            if (!GeodesicMeshUtils::IsLength2Zero(c.Length2())) {
                mesh.SetTriangleNormal(j, c.Normalized());
                continue;
            }
        }
        return true;
    }
    return false;
}

void RepairWithOpenMesh(cadcam::TMesh<double>& mesh)
{
    OpenMeshUtils::TriMesh om;
    cadcam::ConvertTMeshToOpenMesh(om, mesh);
    om.request_face_normals();
    om.request_vertex_normals();
    om.update_face_normals();
    om.update_vertex_normals();
    om.update_normals();
    meshtools::CollapseDegenerateTriangles(om);
    OpenMeshUtils::DeleteDegenerateTriangles(1e-12, om, 25);
    cadcam::ConvertOpenMeshToTMesh(om, mesh);
}

} // namespace

bool GeodesicMeshUtils::IsLength2Zero(double length2)
{
    return std::fabs(length2) <= 1e-24;
}

void GeodesicMeshUtils::DeleteDegenerateTriangles(Mesh& mesh)
{
    bool degenerate = false;
    for (int iteration = 0; iteration < 3; ++iteration) {
        mesh.SnapSmallCoordinates(1e-12);
        degenerate = FixNormalsUntilDegenerate(mesh);
        if (!degenerate)
            return;
        RepairWithOpenMesh(mesh);
    }
    if (degenerate)
        throw std::runtime_error("INPUT_MESH_CONTAINS_DEFORMED_TRIANGLES_WITH_AREA_ZERO");
}

void GeodesicMeshUtils::UnconnectedSubmeshesCheck(double, std::shared_ptr<Mesh>&) {}

double GeodesicMeshUtils::CalculateOffsetPrecision(const OffsetBasedParams&, const Mesh& mesh, double offset,
                                                   double fallback)
{
    const double o = std::fabs(offset);
    const double meshBased = (mesh.GetBoundingBox().GetDiagonal() + 2 * o) * 0.0075;
    double lengthBased = o / 2;
    if (!(std::fabs(lengthBased) > 1e-16))
        lengthBased = std::max(lengthBased, fallback);
    return lengthBased < meshBased ? lengthBased : meshBased;
}

void GeodesicMeshUtils::RemeshByEdgeLength(double maxLength, std::shared_ptr<Mesh>& input,
                                           std::shared_ptr<Mesh>& output)
{
    CheckMaxLength(maxLength);
    const double limit = maxLength * maxLength;
    const std::size_t count = input->GetTriangleCount();
    for (std::size_t j = 0; j < count; ++j) {
        const auto& p0 = input->GetTrianglePointRef(j, 0);
        const auto& p1 = input->GetTrianglePointRef(j, 1);
        const auto& p2 = input->GetTrianglePointRef(j, 2);
        const double longest = std::max({(p0 - p1).Length2(), (p1 - p2).Length2(), (p0 - p2).Length2()});
        if (longest > limit) {
            cadcam::RemeshTMeshByEdgeLength(maxLength, *input, output);
            return;
        }
    }
    output = input;
}

} // namespace camcore

namespace cadcam {

void RemeshTMeshByEdgeLength(double maxLength, const TMesh<double>& input, std::shared_ptr<TMesh<double>>& output)
{
    CheckMaxLength(maxLength);
    TMeshBuilder<double> builder;
    const std::size_t count = input.GetTriangleCount();
    // About the square of the most pieces an edge needs per triangle; growing
    // vectors of this size would otherwise dominate the run time.
    std::size_t estimate = 0;
    for (std::size_t j = 0; j < count; ++j) {
        const auto& p0 = input.GetTrianglePointRef(j, 0);
        const auto& p1 = input.GetTrianglePointRef(j, 1);
        const auto& p2 = input.GetTrianglePointRef(j, 2);
        const auto n = static_cast<std::size_t>(std::max({SegmentCountForLength(p0, p1, maxLength),
                                                          SegmentCountForLength(p1, p2, maxLength),
                                                          SegmentCountForLength(p2, p0, maxLength)}));
        estimate += n * n + n;
    }
    builder.ReserveTriangles(estimate);
    for (std::size_t j = 0; j < count; ++j) {
        builder.AddTriangleWithMaxEdge(maxLength, input.GetTrianglePointRef(j, 0), input.GetTrianglePointRef(j, 1),
                                       input.GetTrianglePointRef(j, 2));
    }
    // An output that is the input object (as one left sharing it by an
    // earlier call without long edges is) gets a mesh of its own: assigning
    // into it would replace the caller's input mesh for every holder.
    if (!output || output.get() == &input)
        output = std::make_shared<TMesh<double>>(builder.GetPoints(), builder.GetTriangles());
    else
        *output = TMesh<double>(builder.GetPoints(), builder.GetTriangles()); // shares the new vectors
}

} // namespace cadcam
