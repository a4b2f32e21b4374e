/*
 * Drops parallel cuts onto the machining meshes with a revolved tool and writes them out as
 * offset-machining slices. A run fills a cut container, builds the tool axis control from settings
 * prepared in the constructor, passes the cuts through the tilt and collision steps, and last
 * copies the contours to the tool path. Cut building merges the meshes, drops and groups the scan
 * lines and turns the groups into contours. The height members are filled on the way and hold zero
 * until then.
 */
#include "cadcam/Tool.h"
#include "cadcam/ToolPath.h"
#include "camcore/GeoSet.h"
#include "camcore/ParallelCuts.h"
#include "camcore/ScanDropper.h"
#include "camcore/TPCreatorTriangleMeshBased.h"
#include "camcore/TPCuts.h"
#include "camcore/ToolAxisControl.h"
#include "camcore/ToolDropping.h"

#include <algorithm>
#include <stdexcept>

namespace camcore {

using Groups = std::vector<std::vector<cadcam::G3dPolyLine<double>>>;

// Types 2 and 3 trade places, so mapping twice gives the type back. BuildCuts gets here only once
// it has cuts to group, so a run without cuts does not check the corner type.
int MapCornerType(std::int32_t cornerType)
{
    switch (cornerType) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return 3;
    case 3:
        return 2;
    default:
        throw std::logic_error("Incorrect corner type!");
    }
}

void RemoveShortCuts(Groups& groups)
{
    for (auto& group : groups)
        std::erase_if(group, [](const cadcam::G3dPolyLine<double>& cut) { return cut.GetPointCount() < 2; });
    // Groups are tested second because the step above can empty them: a group holding a single
    // one-point cut loses that cut and then goes as well.
    std::erase_if(groups, [](const std::vector<cadcam::G3dPolyLine<double>>& group) { return group.empty(); });
}

TPCreatorParallelCutsTriangleBased::TPCreatorParallelCutsTriangleBased(std::shared_ptr<cadcam::Tool> tool,
                                                                       std::shared_ptr<GeoSet> geoSet,
                                                                       std::shared_ptr<cadcam::ToolPath> toolPath)
    : TPCreatorTriangleMeshBased(std::move(tool), std::move(geoSet), std::move(toolPath))
{
    settings.mode = 1;
    settings.secondInteger = 1;
    // This edits the record the settings point to, so the base class must have created it by now.
    ToolAxisControlParams& axis = *settings.params;
    axis.mode = 1;
    axis.subMode = 0;
    axis.sideTiltKind = 2;
    axis.firstValue = 10.0;
    axis.secondValue = 0;
    CollOperationsVector& operations = settings.collOperations;
    operations.mode = 0;
    operations.values = {0.2, 0, 0.5, 0.5, 2.0, 2.0, 1.0};
    // The index is checked, so construction throws unless the settings already hold at least one
    // collision operation.
    CollOperationParams& first = operations.operations.at(0);
    first.userGiven = true;
    first.flagsA = {true, true, true, false};
    first.integerA = 2;
    first.valuesA[2] = 0.01;
    first.flagsB = {true, true};
    // The operation's angle range, -45 to 45, kept as (maximum, minimum).
    first.valuesB[0] = 45.0;
    first.valuesB[1] = -45.0;
    first.integersB[2] = 9;
    first.flagsO = {true, true};
}

void TPCreatorParallelCutsTriangleBased::create()
{
    TPCuts cuts;
    CreateCuts(cuts);
    // The local pointer keeps the definer alive until create returns, past both uses of the
    // control below.
    const std::shared_ptr<SideTiltDefiner> definer = GetSideTiltDefiner();
    toolAxisControl = std::make_shared<ToolAxisControl>(BuildAxisControlRecord(), geoSet, toolRecord, *definer);
    Tilt(cuts, *toolAxisControl);
    CollCtrl(cuts, *toolAxisControl, false, true);
    WriteToToolPath(cuts);
}

void TPCreatorParallelCutsTriangleBased::WriteToToolPath(const TPCuts& cuts)
{
    // Without a tool path the run still does all its computing and only the output is dropped.
    if (!toolPath)
        return;
    // Passes are flattened: two passes of three slices give six slices in a row, with no mark
    // where the first pass ended.
    for (const ContourPass& pass : cuts.passes)
        for (const ContourSlice& contours : pass) {
            auto slice = std::make_shared<cadcam::Slice>();
            for (const auto& contour : contours) {
                auto path = std::make_shared<cadcam::Path>(cadcam::Path::OffsetMachining);
                for (const auto& point : contour->GetPoints())
                    path->AddPoint(point->GetToolPoint(), point->GetAxis());
                slice->AddPath(std::move(path));
            }
            toolPath->AddSlice(std::move(slice));
        }
}

void TPCreatorParallelCutsTriangleBased::CreateCuts(TPCuts& cuts)
{
    const double diameter = cadcam::GetRevolvedToolDiameter(toolRecord.tool);
    MeshWithStockList meshWithStockToLeaves;
    if (geoSet) {
        // The source meshes enter the merge with zero stock; the stock to leave is attached to the
        // merged mesh alone.
        MeshWithStockList machining;
        for (const auto& mesh : geoSet->machiningMeshes)
            machining.push_back({mesh, 0, 0});
        if (!machining.empty())
            meshWithStockToLeaves.push_back(
                {GetMergedMesh(machining), parallelCutsParams.stockToLeave, parallelCutsParams.stockToLeave});
    }
    // The emptiness test must come first, as entry 0 exists only if something was merged. It also
    // covers a null geometry set, which BuildCuts would dereference.
    if (meshWithStockToLeaves.empty() || meshWithStockToLeaves[0].mesh->GetPointCount() == 0)
        return;
    const Groups groups = BuildCuts(meshWithStockToLeaves);
    PolyLinePass pass;
    // Length is tested again because RemoveShortCuts ran before grouping and finishing. A group
    // that loses all its cuts here still adds an empty slice, so slices and groups stay paired by
    // position.
    for (const auto& group : groups) {
        PolyLineSlice slice;
        for (const cadcam::G3dPolyLine<double>& cut : group)
            if (cut.GetPointCount() > 1)
                slice.push_back(cut);
        pass.push_back(std::move(slice));
    }
    if (pass.empty())
        return;
    PassesToContours({pass}, diameter * 0.5, parallelCutsParams.stockToLeave, parallelCutsParams.stockToLeave, 0,
                     cuts.passes);
}

Groups TPCreatorParallelCutsTriangleBased::BuildCuts(const MeshWithStockList& meshes)
{
    const confspace::Containment2d boundary(meshes, true);
    auto revTool = std::dynamic_pointer_cast<cadcam::RevolvedTool>(toolRecord.tool);
    if (!revTool)
        throw std::logic_error("not rev tool");
    confspace::NetProxy netProxy(meshes, revTool, parallelCutsParams.tolerance);

    // Start values beyond any real height, so the first initialized box replaces both. Start ends
    // as the lowest and end as the highest Z: boxes 0 to 5 and -2 to 3 give -2 and 5. If no box
    // counts, these extremes remain.
    startHeight = 1e308;
    endHeight = -1e308;
    for (const auto& mesh : geoSet->machiningMeshes) {
        if (!mesh)
            continue;
        const auto& box = mesh->GetBoundingBox();
        if (!box.IsInitialized())
            continue;
        startHeight = std::min(startHeight, box.GetMinZ());
        endHeight = std::max(endHeight, box.GetMaxZ());
    }
    minHeight = std::min(startHeight, endHeight);

    const double toRadians = 0.017453292519943295;
    const double cutAngle = parallelCutsParams.cutAngleDeg * toRadians;
    const auto containment = boundary.GetOffsetContainment(0, parallelCutsParams.tolerance);
    const auto areaBoundary = boundary.GetContainment();
    auto scanDropper = std::make_shared<confspace::ScanDropper>(
        netProxy.GetToolDroppingMachines(), revTool->GetToolDiameter(), 0.1, startHeight, false, endHeight,
        parallelCutsParams.tolerance, parallelCutsParams.scanDropperSetting);
    Groups ret;
    triax::CreateParallelCuts2d(ret, cutAngle, parallelCutsParams.stepover, parallelCutsParams.tolerance, containment,
                                areaBoundary, false, scanDropper, nullptr);
    // Done before grouping, so BuildScanGroups sees only cuts with at least two points and no
    // empty groups.
    RemoveShortCuts(ret);
    if (ret.empty())
        return {};
    const int groupingKind = parallelCutsParams.groupingMode == 3 ? 1 : parallelCutsParams.groupingMode == 4 ? 2 : 0;
    // The input is a copy because the same container receives the result. Note the order of the
    // last two arguments: grouping value 2 goes before value 1.
    confspace::BuildScanGroups(ret, Groups(ret), cutAngle, parallelCutsParams.groupingMode == 1,
                               MapCornerType(parallelCutsParams.cornerType), parallelCutsParams.stepover, groupingKind,
                               parallelCutsParams.groupingValue2, parallelCutsParams.groupingValue1);
    if (parallelCutsParams.extraGroupingOption)
        throw std::runtime_error("todo");
    Groups groups;
    confspace::BuildSingleScanGroups(groups, ret);
    Groups finished;
    confspace::FinalizeScanGroups(finished, groups, netProxy, parallelCutsParams.extraFinishingOption);
    return finished;
}

void TPCreatorParallelCutsTriangleBased::FinishCuts(TPCuts&) {}

} // namespace camcore
