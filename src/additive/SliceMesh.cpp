#include "additive/SliceMesh.h"

#include "OpenMeshUtils/SliceByParallelPlanes.h"
#include "cadcam/OpenMeshConversion.h"

#include <cmath>
#include <stdexcept>

bool HasNoEmptyPolylines(const LayerPolylines& slices)
{
    for (const auto& layer : slices)
        for (const auto& polyline : layer)
            if (polyline.IsEmpty())
                return false;
    return true;
}

void SliceMesh(const cadcam::TMesh<double>& mesh, double start, double step, std::uint64_t sliceCount, double tolerance,
               LayerPolylines& slices)
{
    if (!std::isfinite(start) || !std::isfinite(step) || !std::isfinite(tolerance))
        throw std::logic_error("slice heights and tolerance must be finite");
    OpenMeshUtils::TriMesh openMesh;
    cadcam::ConvertTMeshToOpenMesh(openMesh, mesh);

    std::vector<std::vector<cadcam::G3dPolyLine<double>>> chains(sliceCount);
    const cadcam::TPoint3d<double> normal(0, 0, step > 0 ? 1 : -1);
    for (std::uint64_t i = 0; i < sliceCount; ++i) {
        const double z = double(i) * step + start;
        std::vector<std::vector<cadcam::G3dPolyLine<double>>> planes;
        OpenMeshUtils::SliceByParallelPlanes(openMesh, normal, cadcam::TPoint3d<double>(0, 0, z), std::fabs(step), 1,
                                             std::fabs(tolerance) > 0, tolerance, true, planes);
        if (!planes.empty())
            chains[i].swap(planes.front());
    }

    slices.clear();
    slices.resize(chains.size());
    for (std::size_t i = 0; i < chains.size(); ++i) {
        slices[i].resize(chains[i].size());
        for (std::size_t c = 0; c < chains[i].size(); ++c)
            for (const auto& p : chains[i][c].GetPoints())
                slices[i][c].AddPoint(cadcam::TPoint2d<double>(p.GetX(), p.GetY()));
    }
    if (!HasNoEmptyPolylines(slices))
        throw std::logic_error("HasNoEmptyPolylines(slices)");
    if (slices.size() != sliceCount)
        throw std::logic_error("slices.size() == sliceCount");
}
