#include "additive/SliceMesh.h"

#include "OpenMeshUtils/SliceByParallelPlanes.h"
#include "cadcam/OpenMeshConversion.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <stdexcept>

bool HasNoEmptyPolylines(const LayerPolylines& slices)
{
    for (const auto& layer : slices)
        for (const auto& polyline : layer)
            if (polyline.IsEmpty())
                return false;
    return true;
}

namespace {

// The run's heights and the tolerance are finite (checked by the caller).
// Mesh: the OpenMesh mesh or the prepared edges.
template <typename Mesh>
void SliceRunOf(const Mesh& openMesh, const SliceRun& run, double tolerance, LayerPolylines& slices)
{
    const std::uint64_t sliceCount = run.sliceCount;
    std::vector<std::vector<cadcam::G3dPolyLine<double>>> chains(sliceCount);
    const cadcam::TPoint3d<double> normal(0, 0, run.step > 0 ? 1 : -1);
    const bool closeGaps = std::fabs(tolerance) > 0;
    // One pass over the edges serves all planes; planes that coincide (a
    // zero step) are cut one by one, as the multi-plane cut refuses them.
    if (sliceCount > 1 && std::fabs(run.step) > 1e-16 && sliceCount <= UINT32_MAX) {
        OpenMeshUtils::SliceByParallelPlanes(openMesh, normal, cadcam::TPoint3d<double>(0, 0, run.start),
                                             std::fabs(run.step), std::uint32_t(sliceCount), closeGaps, tolerance,
                                             true, chains);
    } else {
        for (std::uint64_t i = 0; i < sliceCount; ++i) {
            const double z = double(i) * run.step + run.start;
            std::vector<std::vector<cadcam::G3dPolyLine<double>>> planes;
            OpenMeshUtils::SliceByParallelPlanes(openMesh, normal, cadcam::TPoint3d<double>(0, 0, z),
                                                 std::fabs(run.step), 1, closeGaps, tolerance, true, planes);
            if (!planes.empty())
                chains[i].swap(planes.front());
        }
    }

    LayerPolylines own(chains.size());
    for (std::size_t i = 0; i < chains.size(); ++i) {
        own[i].resize(chains[i].size());
        for (std::size_t c = 0; c < chains[i].size(); ++c) {
            auto& polyline = own[i][c];
            for (const auto& p : chains[i][c].GetPoints())
                polyline.AddPoint(cadcam::TPoint2d<double>(p.GetX(), p.GetY()));
            // Dropping the z can bring the point before the closing one
            // within the point tolerance of the start; a closed chain stays
            // closed exactly.
            const auto& chain = chains[i][c];
            if (chain.GetPointCount() > 1 && chain.IsClosed() && polyline.GetPointCount() > 2
                && !polyline.IsClosed())
                *(polyline.end() - 1) = polyline[0];
        }
    }
    if (!HasNoEmptyPolylines(own))
        throw std::logic_error("HasNoEmptyPolylines(slices)");
    if (own.size() != sliceCount)
        throw std::logic_error("slices.size() == sliceCount");
    slices.insert(slices.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
}

} // namespace

void SliceMesh(const cadcam::TMesh<double>& mesh, double start, double step, std::uint64_t sliceCount, double tolerance,
               LayerPolylines& slices)
{
    LayerPolylines out;
    SliceMeshRuns(mesh, {SliceRun{start, step, sliceCount}}, tolerance, out);
    slices = std::move(out);
}

void SliceMeshRuns(const cadcam::TMesh<double>& mesh, const std::vector<SliceRun>& runs, double tolerance,
                   LayerPolylines& slices)
{
    for (const SliceRun& run : runs)
        if (!std::isfinite(run.start) || !std::isfinite(run.step) || !std::isfinite(tolerance))
            throw std::logic_error("slice heights and tolerance must be finite");
    LayerPolylines out;
    // The prepared edges give the conversion's sections without building
    // its halfedge mesh; a mesh they do not describe alike is converted.
    OpenMeshUtils::SliceEdges edges;
    if (OpenMeshUtils::PrepareSliceEdges(mesh, edges)) {
        for (const SliceRun& run : runs)
            SliceRunOf(edges, run, tolerance, out);
    } else {
        OpenMeshUtils::TriMesh openMesh;
        cadcam::ConvertTMeshToOpenMesh(openMesh, mesh);
        for (const SliceRun& run : runs)
            SliceRunOf(openMesh, run, tolerance, out);
    }
    slices = std::move(out);
}
