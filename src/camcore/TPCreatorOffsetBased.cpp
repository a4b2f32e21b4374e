/*
 * Computes offset cuts over a surface and appends them to the tool path as one slice. create()
 * runs a fixed pipeline: merge and repair the meshes, refine them to the stepover, gather
 * containment and guide curves, map these onto the working mesh, then let the path engine fill the
 * area. A local holder carries the current mesh, the previous one and the working mesh from step
 * to step, while members keep flags, timings and the curve box. Two output options end the run
 * early, before any slice is made.
 */
#include "camcore/TPCreatorOffsetBased.h"

#include "DistTool/DistToolMeshPoint.h"
#include "OpenMeshUtils/MeshDecimator.h"
#include "OpenMeshUtils/TriangleTree.h"
#include "cadcam/MeshOrientationFixer.h"
#include "cadcam/OpenMeshConversion.h"
#include "cadcam/ToolPath.h"
#include "camcore/CreatorGeometryUtils.h"
#include "camcore/CurveUtilities.h"
#include "camcore/GeoSet.h"
#include "camcore/GeodesicCurveCreator.h"
#include "camcore/GeodesicCurveInitializer.h"
#include "camcore/GeodesicMeshUtils.h"
#include "camcore/GeodesicPaths.h"
#include "camcore/GeodesicPathsParamInitializer.h"
#include "camcore/GeodesicSmartProjection.h"
#include "camcore/MeshDistCalcHolder.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace camcore {

namespace {

using OffsetWorkingMesh = OpenMesh::TriMesh_ArrayKernelT<MyTraits>;
using OffsetPaths = std::vector<OpenMeshUtils::VertexPath>;
using Clock = std::chrono::steady_clock;

// Seconds since from; from moves on to now.
double Lap(Clock::time_point& from)
{
    // Reading the clock once for both the result and the new start leaves no gap between
    // consecutive stages.
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - from).count();
    from = now;
    return seconds;
}

// An empty list gives null, but a list of only null entries gives an empty mesh, so a null result
// means just that no mesh was listed.
std::shared_ptr<Mesh> MergeMeshList(const MeshList& meshes)
{
    if (meshes.empty())
        return nullptr;
    auto merged = std::make_shared<Mesh>();
    for (const auto& mesh : meshes)
        if (mesh)
            MergeMesh(*merged, *mesh);
    return merged;
}

} // namespace

// The flag is read from the params_ argument, which is a reference to the caller's record and is
// not moved from.
TPCreatorOffsetBased::TPCreatorOffsetBased(const OffsetBasedParams& params_, std::shared_ptr<GeoSet> geoSet_,
                                           std::shared_ptr<cadcam::ToolPath> toolPath_)
    : TPCreatorWithParams(params_, std::move(geoSet_), std::move(toolPath_)),
      stepoverFlag(params_.getGeodesicStepover() == 0)
{
}

void TPCreatorOffsetBased::create()
{
    if (params.getOffset2dContainmentMethod() != 0)
        throw std::logic_error("UNSUPPORTED_2D_OFFSET_CONTAINMENT_METHOD");
    const double stepover = params.getMaxStepoverDistance();
    // The finite test is needed as well: NaN fails every comparison, so "<= 0" alone would let it
    // through.
    if (!std::isfinite(stepover) || stepover <= 0)
        throw std::logic_error("INVALID_MAX_STEPOVER_DISTANCE");
    if (params.getMachiningDirectionsForMesh().empty())
        throw std::logic_error("NO_MACHINING_DIRECTION");

    // Cleared only after the parameter checks, so a rejected call keeps the timings and box of the
    // run before. A run that ends early leaves the later stages at their initial value.
    stageSeconds = {};
    curveBox = cadcam::G3dBoundingBox<double>();
    auto lap = Clock::now();

    // 1. Set-up.
    toolAxisDirection = cadcam::TPoint3d<double>(0, 0, 1);
    secondDirection = cadcam::TPoint3d<double>(0, 0, 1);
    toolDirection = params.getMachiningDirectionsForMesh().front();
    startPosition = params.getStartPosition();
    offsetDirectionFlag = params.getGeodesicOffsetDir() == 0;
    multiPartInputs[0] = false;

    // 2. One input mesh without degenerate triangles.
    std::shared_ptr<Mesh> input = MergeMeshList(geoSet->machiningMeshes);
    if (!input)
        throw std::runtime_error("");
    GeodesicMeshUtils::DeleteDegenerateTriangles(*input);
    stageSeconds.merge = Lap(lap);

    // 3. Precision and the mesh holder.
    MeshDistCalcHolder meshesAndDistanceCalcs;
    offsetValue = 0;
    // The path settings derive their own precision from the same box.
    GeodesicMeshUtils::CalculateOffsetPrecision(params, *input, 0, stepover);
    refine = true;
    // Both slots start with the same mesh; the repair step then replaces only the main one, so the
    // second still holds the unrepaired input until refinement.
    meshesAndDistanceCalcs.SetSecondMesh(input);
    meshesAndDistanceCalcs.SetMesh(input);

    // 4. Consistent normals, part by part, merged back into one mesh.
    bool turned = false;
    MeshList parts;
    // The last argument is one degree in radians.
    cadcam::SplitIntoOrientedComponents(turned, parts, *meshesAndDistanceCalcs.mesh, false, 1, false, M_PI / 180);
    normalsFixed = turned;
    // Any one condition suffices: a surface that splits into three components counts as multi-part
    // even when multiPartValue is 0.
    multiPart = multiPartInputs[1] || std::abs(multiPartValue) > 1e-16 || parts.size() > 1;
    auto repaired = std::make_shared<Mesh>();
    for (const auto& part : parts)
        MergeMesh(*repaired, *part);
    meshesAndDistanceCalcs.SetMesh(repaired);
    stageSeconds.repair = Lap(lap);

    // 5. Refinement to the stepover.
    curveFlags[0] = false;
    std::shared_ptr<Mesh> refined;
    GeodesicMeshUtils::RemeshByEdgeLength(stepover, meshesAndDistanceCalcs.mesh, refined);
    // The remesher may hand back the mesh it was given; comparing the pointers avoids a needless
    // merge in that case.
    if (refined != meshesAndDistanceCalcs.mesh) {
        // The subdivision gives every triangle points of its own; joined,
        // the decimation below sees one surface rather than loose borders.
        auto joined = std::make_shared<Mesh>();
        MergeMesh(*joined, *refined);
        refined = joined;
    }
    // The order matters: the repaired mesh must move to the second slot before the refined one
    // takes the main slot, or both would hold the refined mesh.
    meshesAndDistanceCalcs.SetSecondMesh(meshesAndDistanceCalcs.mesh);
    meshesAndDistanceCalcs.SetMesh(refined);
    // Emptied first so that the conversion starts without old elements. The vertex paths found in
    // step 7 are read against this mesh later, so it must not be rebuilt after that.
    meshesAndDistanceCalcs.workingMesh.clean();
    meshesAndDistanceCalcs.workingMesh.garbage_collection();
    cadcam::ConvertTMeshToOpenMesh(meshesAndDistanceCalcs.workingMesh, *refined);
    stageSeconds.remesh = Lap(lap);

    // 6. Input curves.
    CurveList containment, guides;
    {
        const GeodesicCurveCreator curveCreator(&params, geoSet, toolDirection, refine, curveFlags[0], offsetValue);
        bool valid = false;
        curveCreator.GatherInputCurves(meshesAndDistanceCalcs, valid, curveFlags[2], containment, guides);
    }
    // Without curves of their own the mesh boundary bounds the cuts, and
    // with drive input 0 (guides from the containment) drives them too.
    CurveList boundaryContainment;
    CollectBoundaryCurves(params, *geoSet, boundaryContainment, guides);
    // The guides get copies, while the containment below takes the boundary curves themselves, so
    // the two lists do not hold the same pointers.
    if (curveFlags[2])
        for (const auto& curve : GeodesicCurveCreator::CopyCurves(boundaryContainment))
            guides.push_back(curve);
    containment.insert(containment.end(), boundaryContainment.begin(), boundaryContainment.end());

    // 7. Start curves on the mesh.
    GeodesicPathsParams geodesicPathsParams;
    GeodesicPathsParamInitializer paramInitalizer(params);
    paramInitalizer.Initialize(meshesAndDistanceCalcs.mesh, offsetValue, refine, spareFlag1, stepoverFlag, spareFlag1,
                               startPosition, toolAxisDirection, offsetValue, 0, geodesicPathsParams);
    CurveList emptyPolylines;
    GeodesicSmartProjection geodesicSmartProjection(meshesAndDistanceCalcs, offsetValue, params.getCutTolerance(),
                                                    stepover, cadcam::TPoint3d<double>(0, 0, 1), &emptyPolylines);
    std::shared_ptr<GeoSet> initialiserGeoSet = geoSet;
    GeodesicCurveInitializer gci(params, &initialiserGeoSet, &geodesicSmartProjection, offsetDirectionFlag, 0, refine,
                                 false, false, initialiserFlag, false, offsetValue, curveFlags[1], laterFlags[1]);
    // Reordering comes before copying, so guideCopies has the same order as the guides given to
    // Run. The engine later receives these copies along with the mapped guide paths.
    gci.PutNearestGuideCurveFirst(geodesicPathsParams, guides);
    guideCopies = GeodesicCurveCreator::CopyCurves(guides);
    OffsetPaths containmentPaths, guidePaths;
    gci.Run(containment, guides, geodesicPathsParams, meshesAndDistanceCalcs, containmentPaths, guidePaths);
    stageSeconds.initializer = Lap(lap);

    // 8. Output.
    if (params.outputSnappedGuideCurvesFlg)
        return;
    if (params.outputMappedGuideCurvesFlg) {
        CurveList pattern;
        OpenMeshUtils::VertexPathsToPolyLines(meshesAndDistanceCalcs.workingMesh, guidePaths, pattern);
        // The geometry set is shared with the caller, who finds the mapped guides there in place
        // of any earlier pattern curves; no slice is added.
        geoSet->patternCurves = std::move(pattern);
        return;
    }
    const int mappingMode = 0;
    // The engine works inside the box of the mapped curves, grown to the
    // mesh's extent across the containment; the settings go to it by copy.
    const Mesh secondMeshCopy = *meshesAndDistanceCalcs.secondMesh;
    // Must come before the engine is built: this call grows the box inside the settings, and the
    // engine is constructed from them.
    ExtendBoxByCurves(secondMeshCopy, meshesAndDistanceCalcs.workingMesh, containmentPaths, guidePaths, mappingMode,
                      offsetValue, 0, geodesicPathsParams);
    curveBox = geodesicPathsParams.curveBox;
    const GeodesicPaths geodesicPaths(geodesicPathsParams, guidePaths, containmentPaths,
                                      meshesAndDistanceCalcs.workingMesh, guideCopies, refine, initialiserFlag,
                                      stepover);
    // Thins the main mesh for the distance calculator made next, so it has to precede that call.
    // The engine was given the working mesh, a separate structure that keeps its full refinement.
    // A cut tolerance of 0.01 allows an error of 0.001.
    OpenMeshUtils::MeshDecimator::DecimateMesh<double>(*meshesAndDistanceCalcs.mesh, 0.1 * params.getCutTolerance(),
                                                       true);
    const auto calculator = disttool::MakeDistCalcMesh(meshesAndDistanceCalcs.mesh.get(), false, 100, 100, true);
    std::vector<std::shared_ptr<geodesic::ExtendedPolyLine>> paths;
    // With skipPaths set the list stays empty, yet a slice without paths is still appended below.
    if (!skipPaths)
        geodesicPaths.Compute(toolDirection, calculator, paths);
    stageSeconds.paths = Lap(lap);

    // 9. One slice; nothing was written before this point.
    auto slice = std::make_shared<cadcam::Slice>();
    for (const auto& path : paths) {
        if (!path || path->GetPointCount() == 0)
            continue;
        auto out = std::make_shared<cadcam::Path>(cadcam::Path::OffsetMachining);
        for (std::size_t i = 0; i < path->GetPointCount(); ++i) {
            // Only the tip point and the normal go into the tool path; anything else the engine
            // stored with a point ends here.
            const auto& point = (*path)[i];
            out->AddPoint(point.GetTipPoint(), point.GetNormal());
        }
        slice->AddPath(std::move(out));
    }
    toolPath->AddSlice(std::move(slice));
}

} // namespace camcore
