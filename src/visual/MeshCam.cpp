// The meshes the scene hands to the CAM kernel and takes back: paint layers
// resampled to a bounded edge length and simplified collision meshes.

#include "visual/MeshManager.h"
#include "visual/Visuals.h"
#include "visual/VisualType.h"

#include "cadcam/TMesh.h"
#include "camcore/GeodesicMeshUtils.h"
#include "common/AppLogger.h"
#include "OpenMeshUtils/MeshDecimator.h"

#include <algorithm>
#include <cmath>

namespace vtl::visual {

namespace {

double largestExtent(double dx, double dy, double dz)
{
    return std::max({dx, dy, dz});
}

} // namespace

// Copies points in their order, so the triangle indices stay valid unchanged. The loop takes whole
// triples only: 7 indices give two triangles and the last index is ignored.
cadcam::TMesh<double> MeshManager::toCadcamMesh(const Mesh& mesh)
{
    using CamMesh = cadcam::TMesh<double>;
    CamMesh::PointContainer points;
    points.reserve(mesh.getVertexCount());
    for (const auto& v : mesh.vertices)
        points.emplace_back(v.x, v.y, v.z);
    CamMesh::TriangleContainer triangles;
    const std::vector<std::uint32_t>& indices = mesh.getIndices();
    triangles.reserve(indices.size() / 3);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        triangles.emplace_back(indices[i], indices[i + 1], indices[i + 2], CamMesh::Normal(0, 0, 1));
    return CamMesh(points, triangles);
}

// One fiftieth of the extent, held between 2 and 10: an extent of 50 gives 2, 300 gives 6 and 1000
// gives 10. The lower bound limits the triangle count on small bodies, the upper one keeps paint
// detail on large ones.
double MeshManager::PaintEdgeLength(double extent)
{
    return std::clamp(extent / 50.0, 2.0, 10.0);
}

double MeshManager::SimplifyTolerance(double extent)
{
    return std::clamp(extent * 0.001, 0.02, 1.0);
}

std::unique_ptr<PaintMesh> MeshManager::createPaintMesh(const FacetVisual* visual) const
{
    // Stays null for a visual that is neither a mesh nor a solid, and for a mesh that is refused
    // below; both end in the one warning.
    std::unique_ptr<PaintMesh> paint;
    const std::string source = visual->getMeshName();
    if (visual->isType(VisualType::Mesh)) {
        // The visual holds its mesh whether it came from a file or is a shared primitive.
        paint = createPaintMeshFromMesh(static_cast<const MeshVisual*>(visual)->getMesh());
    } else if (visual->isType(VisualType::Solid)) {
        const auto* solid = static_cast<const SolidVisual*>(visual);
        // A temporary mesh without body colours. It may be null, which createPaintMeshFromMesh
        // accepts, and it can go afterwards because the paint layer has lists of its own.
        std::unique_ptr<Mesh> shape = getShapeMesh(solid->getShape(), solid->getFaceMap(), solid, nullptr);
        paint = createPaintMeshFromMesh(shape.get());
    }
    if (!paint)
        AppLogger::inst().warn("no paint layer for \"" + source + "\": the body gives no mesh to paint on");
    return paint;
}

// Needs vertices, normals and more than three indices, so a lone triangle is refused as well.
std::unique_ptr<PaintMesh> MeshManager::createPaintMeshFromMesh(const Mesh* mesh)
{
    // A body without a closed-enough triangle list cannot carry paint; the
    // caller leaves it unpainted rather than stop.
    if (!mesh || mesh->getVertexCount() == 0 || mesh->getIndexCount() <= 3 || !mesh->hasNormal())
        return nullptr;

    using CamMesh = cadcam::TMesh<double>;
    auto input = std::make_shared<CamMesh>(toCadcamMesh(*mesh));
    // Replaces the placeholder normals of toCadcamMesh before the mesh goes to the remesher.
    input->ComputeFaceNormals();

    const Box& box = mesh->getBoundingBox();
    const double extent =
        largestExtent(box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z);
    std::shared_ptr<CamMesh> output;
    camcore::GeodesicMeshUtils::RemeshByEdgeLength(PaintEdgeLength(extent), input, output);

    const auto& points = *output->GetPoints();
    const auto& triangles = *output->GetTriangles();
    // Sums the normals of the triangles around each point, each triangle counting the same
    // whatever its area. Normals (0, 0, 1) and (1, 0, 0) average to (0.5, 0, 0.5) and become about
    // (0.707, 0, 0.707) at unit length.
    std::vector<CamMesh::Normal> sums(points.size());
    std::vector<std::uint32_t> counts(points.size(), 0);
    for (const auto& t : triangles)
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t p = t.GetPointIndex(k);
            sums[p] += t.GetNormal();
            ++counts[p];
        }

    auto paint = std::make_unique<PaintMesh>(mesh->getName() + "_paint");
    paint->vertices.reserve(points.size());
    paint->normals.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& p = points[i];
        paint->addVertex(float(p.GetX()), float(p.GetY()), float(p.GetZ()));
        // A point that no triangle uses has nothing to average; a fixed normal avoids dividing by
        // zero and keeps one normal per vertex.
        if (counts[i] == 0) {
            paint->addNormal(0.0f, 0.0f, 1.0f);
        } else {
            CamMesh::Normal n = sums[i] / double(counts[i]);
            const double length = n.GetLength();
            // Opposite normals can cancel to length zero; the division is then skipped and the
            // zero vector is stored.
            if (length > 0)
                n /= length;
            paint->addNormal(float(n.GetX()), float(n.GetY()), float(n.GetZ()));
        }
        // This is PaintMesh's own addColor: it fills the paint colours with alpha 0 and leaves the
        // base class's colour list empty.
        paint->addColor(0.0f, 0.0f, 1.0f);
    }
    paint->indices.reserve(triangles.size() * 3);
    for (const auto& t : triangles)
        for (int k = 0; k < 3; ++k)
            paint->addIndex(t.GetPointIndex(k));
    return paint;
}

// Works on a converted copy, so the input mesh stays as it is. The output lists are written only
// after the last test that can return false.
bool MeshManager::simplifyMesh(const Mesh& mesh, std::vector<rob::PosTemplate<float>>& points,
                               std::vector<std::uint32_t>& indices)
{
    const std::size_t before = mesh.getTriangleCount();
    // Small meshes are left alone: a box of 12 triangles returns false here, before any
    // conversion.
    if (before < 64)
        return false;
    cadcam::TMesh<double> cam = toCadcamMesh(mesh);
    const auto& box = cam.GetBoundingBox();
    if (!box.IsInitialized())
        return false;
    const double extent = largestExtent(box.GetMaxX() - box.GetMinX(), box.GetMaxY() - box.GetMinY(),
                                        box.GetMaxZ() - box.GetMinZ());
    // Decimates cam in place; the counts and lists read below are those of the reduced mesh.
    OpenMeshUtils::MeshDecimator::DecimateMesh<double>(cam, SimplifyTolerance(extent), true);
    // Accepts at least four points and at least one triangle, and only a real reduction: 100
    // triangles that stay 100 count as a failure.
    if (cam.GetPointCount() <= 3 || cam.GetTriangleCount() == 0 || cam.GetTriangleCount() >= before)
        return false;

    points.clear();
    points.reserve(cam.GetPointCount());
    // The points keep the kernel's order, since the triangle indices copied below refer to it.
    for (auto it = cam.PointsBegin(); it != cam.PointsEnd(); ++it)
        points.emplace_back(float(it->GetX()), float(it->GetY()), float(it->GetZ()));
    indices.clear();
    indices.reserve(cam.GetTriangleCount() * 3);
    for (const auto& t : *cam.GetTriangles())
        for (int k = 0; k < 3; ++k)
            indices.push_back(t.GetPointIndex(k));
    return true;
}

} // namespace vtl::visual
