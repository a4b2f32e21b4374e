/*
 * Collects faces, curves and settings and runs one offset calculation of the kernel with them. The
 * setters only store values; calculateToolPaths turns the faces into meshes, picks the input types
 * from which curve lists are filled, and hands params, geoSet and toolPath to the creator. Faces,
 * curves and settings must therefore be in place before that call.
 */
#include "process/ContourOffsetBuilder.h"

#include "cadcam/ToolPath.h"
#include "camcore/GeoSet.h"
#include "camcore/TPCreator.h"
#include "camcore/TPCreatorFactory.h"
#include "process/ConvertFaceToTMesh.h"

namespace vtl::process {

ContourOffsetBuilder::ContourOffsetBuilder()
    : geoSet(std::make_shared<camcore::GeoSet>()), toolPath(std::make_shared<cadcam::ToolPath>())
{
}

void ContourOffsetBuilder::addMachiningFace(const TopoDS_Face& face)
{
    machiningFaces.push_back(face);
}

void ContourOffsetBuilder::setDriveCurves(CurveList curves)
{
    driveCurves = std::move(curves);
}

void ContourOffsetBuilder::setContainmentCurves(CurveList curves)
{
    containmentCurves = std::move(curves);
}

void ContourOffsetBuilder::setNumberOfCuts(int n)
{
    params.setGeodesicNumberOfCuts(n);
    params.setCuttingAreaType(2);
}

void ContourOffsetBuilder::setStepover(double stepover)
{
    params.setMaxStepoverDistance(stepover);
}

void ContourOffsetBuilder::setSmoothCorner(bool smooth)
{
    params.setRadiusFitFlg(smooth);
}

void ContourOffsetBuilder::setShouldUsePathByPlane(bool use)
{
    // The kernel hands this flag to the curve mapper as its path-by-plane
    // switch.
    params.locatorOptionFlg = use;
}

void ContourOffsetBuilder::calculateToolPaths()
{
    // A face without a triangulation gives an empty handle and is skipped, so no null mesh enters
    // the geometry set.
    for (const TopoDS_Face& face : machiningFaces)
        if (auto mesh = ConvertFaceToTMesh(face))
            geoSet->machiningMeshes.push_back(std::move(mesh));
    // Each run writes these five settings itself and so overrides what a caller put into the
    // public params for them.
    params.setMachiningDirectionsForMesh({cadcam::TPoint3d<double>(0, 0, 1)});
    params.setGeodesicOffsetDir(0);
    params.setOutputPatternFlg(true);
    params.setGeodesicStepover(0);
    params.setOffset2dContainmentMethod(0);
    // The input type has to match the curves handed over: type 3 goes with filled guide curves,
    // type 0 with none.
    if (driveCurves.empty()) {
        params.setGeodesicDriveInputType(0);
    } else {
        geoSet->guideCurves = driveCurves;
        params.setGeodesicDriveInputType(3);
    }
    if (containmentCurves.empty()) {
        params.setGeodesicContainmentType(0);
    } else {
        geoSet->containmentCurves = containmentCurves;
        params.setGeodesicContainmentType(1);
    }
    const std::unique_ptr<camcore::TPCreator> creator =
        camcore::TPCreatorFactory::CreateOffsetBased(params, geoSet, toolPath);
    creator->create();
}

} // namespace vtl::process
