/*
 * Turns curved layer surfaces into printed walls and infill. create() validates the input, offsets
 * the build body, traces where the offset meshes cut every layer, smooths those curves if there is
 * infill, and builds the slices before it touches the tool path. The stages talk through the
 * member meshes and curve lists, so they must run in that order. Entry i of wallCurves and
 * infillCurves belongs to layer i throughout, and a null wall entry means that the layer is
 * skipped.
 */
#include "camcore/TPCreatorLayeredAdditive.h"

#include "DistTool/DistToolMeshPoint.h"
#include "OpenMeshUtils/IsoLines.h"
#include "OpenMeshUtils/MeshDecimator.h"
#include "additive/SdfOffsetter.h"
#include "cadcam/PolyLineSmoother.h"
#include "cadcam/ToolPath.h"
#include "camcore/AdditiveInputs.h"
#include "camcore/GeoSet.h"
#include "camcore/GeodesicMeshUtils.h"
#include "meshtools/LookupTriMesh.h"
#include "meshtools/PolylineEndTrimmer.h"
#include "misc/RunTime.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <stdexcept>

namespace camcore {

namespace {

using LayeredPoints = std::vector<cadcam::Point3d>;

// The offset mesh is thinned in place with maxError as the limit; the body itself is only read.
std::shared_ptr<cadcam::TMesh<double>> OffsetAndDecimate(double offset, const cadcam::TMesh<double>& body,
                                                         double maxError)
{
    auto mesh = std::make_shared<cadcam::TMesh<double>>();
    OffsetMesh(offset, body, *mesh);
    OpenMeshUtils::MeshDecimator::DecimateMesh(*mesh, maxError, true);
    return mesh;
}

// Takes the normal that the distance query reports at the closest mesh point, so the point need
// not lie exactly on the mesh.
cadcam::Point3d UnitNormalAt(const distcalc::G3dIDistCalcMesh<double>& calc, const cadcam::Point3d& point)
{
    cadcam::Point3d nearest, normal;
    calc.CalcDistance(point, nearest, normal);
    return normal.Normalized();
}

// A one-point link to the first point, then the rest as a path of the given
// type; fewer than two points add nothing.
void AddPrintPath(cadcam::Slice& slice, const LayeredPoints& points, std::int32_t type, const distcalc::G3dIDistCalcMesh<double>& calc)
{
    if (points.size() < 2)
        return;
    auto link = std::make_shared<cadcam::Path>(cadcam::Path::Link);
    link->AddPoint(points.front(), UnitNormalAt(calc, points.front()));
    auto print = std::make_shared<cadcam::Path>(type);
    // Starts at 1 because the link already holds the first point; a two-point curve thus gives a
    // one-point link and a one-point print path.
    for (std::size_t k = 1; k < points.size(); ++k)
        print->AddPoint(points[k], UnitNormalAt(calc, points[k]));
    slice.AddPath(std::move(link));
    slice.AddPath(std::move(print));
}

} // namespace

void TPCreatorLayeredAdditive::create()
{
    const auto& infill = params.infill;
    // With a containment offset of 2 and a wall width of 0.8 the wall offset is 1.6 and the infill
    // offset 1.2. The infill needs its own check, as its offset is smaller by half a wall width.
    RequirePositive(params.containmentOffset - 0.5 * params.wallWidth,
                    "The wall offset (containment offset - half the wall width)");
    if (infill) {
        RequirePositive(params.containmentOffset - params.wallWidth,
                        "The infill offset (containment offset - wall width)");
        RequirePositive(infill->pathStepover, "The infill path stepover");
    }
    RequirePositive(params.tolerance, "The tolerance");
    RequireBuildBody(*geoSet);
    for (const auto& layer : geoSet->machiningMeshes)
        if (!layer)
            throw std::logic_error("a layer surface of the geometry set is missing");

    // Nothing of an earlier run carries over.
    wallOffsetMesh.reset();
    infillOffsetMesh.reset();
    wallCurves.clear();
    infillCurves.clear();

    OffsetBody();
    TraceLayerCurves();
    if (infill)
        SmoothLayerCurves();
    // Built in full first, so that a failure appends nothing.
    for (auto& slice : MakeSlices())
        toolPath->AddSlice(std::move(slice));
}

void TPCreatorLayeredAdditive::OffsetBody()
{
    const cadcam::TMesh<double>& body = RequireBuildBody(*geoSet);
    // A tenth of the tolerance, so that thinning uses up little of it: 0.05 allows an error of
    // 0.005.
    const double maxError = params.tolerance * 0.1;
    wallOffsetMesh = OffsetAndDecimate(params.containmentOffset - 0.5 * params.wallWidth, body, maxError);
    if (params.infill)
        infillOffsetMesh = OffsetAndDecimate(params.containmentOffset - params.wallWidth, body, maxError);
}

void TPCreatorLayeredAdditive::TraceLayerCurves()
{
    const auto& layers = geoSet->machiningMeshes;
    const bool withInfill = params.infill.has_value();
    // Sized up front because the parallel loop writes by index; growing the lists there would move
    // entries under other threads.
    wallCurves.assign(layers.size(), nullptr);
    infillCurves.assign(withInfill ? layers.size() : 0, nullptr);

    // One remesh length for all layers, taken from the wall mesh and not from the layer: a
    // diagonal of 200 gives 2.
    const double remeshLength = wallOffsetMesh->GetBoundingBox().GetDiagonal() / 100;
    meshtools::LookupTriMesh wallField;
    wallField.SetMesh(wallOffsetMesh, true, 0);
    meshtools::LookupTriMesh infillField;
    if (withInfill)
        infillField.SetMesh(infillOffsetMesh, true, 0);

    const double tolerance = params.tolerance;
    const auto count = static_cast<std::int64_t>(layers.size());
    std::exception_ptr failure;
    // Both fields are read-only here and each layer writes only its own
    // entries, so the layers need no lock.
#pragma omp parallel for num_threads(misc::GetNumberOfProcessors()) schedule(static)
    for (std::int64_t i = 0; i < count; ++i) {
        // An exception must not leave an OpenMP loop body, so the first one is kept and thrown
        // again after the loop; later ones are dropped, and the other layers still run.
        try {
            std::shared_ptr<cadcam::TMesh<double>> layer = layers[std::size_t(i)];
            std::shared_ptr<cadcam::TMesh<double>> remeshed;
            GeodesicMeshUtils::RemeshByEdgeLength(remeshLength, layer, remeshed);
            OpenMeshUtils::IsoLineList wall;
            OpenMeshUtils::GetIsoLines(remeshed, wallField, tolerance, 0, wall);
            // No curve, or several, leaves both entries of this layer null.
            if (wall.size() != 1)
                continue;
            if (withInfill) {
                OpenMeshUtils::IsoLineList boundary;
                OpenMeshUtils::GetIsoLines(remeshed, infillField, tolerance, 0, boundary);
                if (boundary.size() != 1)
                    continue;
                // Both curves are known to be single before either is stored, so with infill a
                // non-null wall entry implies a non-null boundary entry. MakeSlices dereferences
                // the boundary on that basis.
                infillCurves[std::size_t(i)] = boundary.front();
            }
            wallCurves[std::size_t(i)] = wall.front();
        } catch (...) {
#pragma omp critical(layered_additive_failure)
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

// Const covers only the lists: the curves they point to are changed in place. Call it only with
// infill set, since the stepover is read from there.
void TPCreatorLayeredAdditive::SmoothLayerCurves() const
{
    const double half = params.infill->pathStepover * 0.5;
    const cadcam::PolyLineSmoother smoother(true, half, half);
    for (const CurveList* list : {&wallCurves, &infillCurves})
        for (const auto& curve : *list)
            if (curve)
                smoother.SmoothPolyLine(*curve);
}

std::vector<std::shared_ptr<cadcam::Slice>> TPCreatorLayeredAdditive::MakeSlices() const
{
    const auto& layers = geoSet->machiningMeshes;
    const auto& fillCurves = geoSet->manufacturingCurves;
    // Layers beyond the last fill-curve list get no slice, not even a wall: 5 layers with 3 lists
    // give at most 3 slices.
    const std::size_t count = std::min(fillCurves.size(), layers.size());
    const meshtools::PolylineEndTrimmer cutter;
    std::vector<std::shared_ptr<cadcam::Slice>> slices;
    for (std::size_t i = 0; i < count; ++i) {
        if (!wallCurves[i])
            continue;
        auto slice = std::make_shared<cadcam::Slice>();
        // Normals come from the original layer surface, not from the remeshed copy used for
        // tracing.
        const auto calc = disttool::MakeDistCalcMesh(layers[i].get(), false, 100, 100, true);
        AddPrintPath(*slice, wallCurves[i]->GetPoints(), cadcam::Path::WallPrint, *calc);
        if (params.infill) {
            const bool chain = params.infill->chainSegments;
            const auto& boundary = *infillCurves[i];
            LayeredPoints merged;
            for (std::size_t j = 0; j < fillCurves[i].size(); ++j) {
                const auto& source = fillCurves[i][j];
                if (!source || source->GetPointCount() < 2)
                    continue;
                // Trimmed and turned on a copy: the caller's curves stay as
                // they are, so a second run gives the same paths.
                auto curve = std::make_shared<cadcam::G3dPolyLine<double>>(*source);
                const bool cutAtEnd = cutter.TrimEnd(true, boundary, curve, calc);
                const bool cutAtStart = cutter.TrimEnd(false, boundary, curve, calc);
                // Separate segments must have been cut at both ends, while for a chain one cut end
                // is enough. A curve that fails this, or is left with fewer than two points, is
                // dropped.
                if (curve->GetPointCount() < 2 || !(chain ? cutAtEnd || cutAtStart : cutAtEnd && cutAtStart))
                    continue;
                // The direction alternates by position in the source list, counting skipped curves
                // too: if curve 1 is dropped, curves 0 and 2 both run forward.
                if (j % 2 == 1)
                    curve->Reverse();
                if (!chain) {
                    AddPrintPath(*slice, curve->GetPoints(), cadcam::Path::InfillPrint, *calc);
                    continue;
                }
                // Joins the segments end to end, leaving out a point within 1e-12 of the one
                // before it; the limit is squared because Length2 is.
                for (const cadcam::Point3d& p : curve->GetPoints())
                    if (merged.empty() || (p - merged.back()).Length2() > 1e-24)
                        merged.push_back(p);
            }
            // The whole chain becomes one print path with a single link, so the gaps between
            // segments are printed as well.
            if (chain)
                AddPrintPath(*slice, merged, cadcam::Path::InfillPrint, *calc);
        }
        // A layer whose fill curves were all dropped still gives a slice with its wall.
        slices.push_back(std::move(slice));
    }
    return slices;
}

} // namespace camcore
