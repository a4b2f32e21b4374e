#pragma once

#include "cadcam/G3dPolyLine.h"
#include "camcore/OffsetBasedParams.h"

#include <TopoDS_Face.hxx>

#include <memory>
#include <vector>

namespace camcore {
struct GeoSet;
}
namespace cadcam {
class ToolPath;
}

namespace vtl::process {

// One contour-offset calculation of the CAM kernel over CAD faces: the
// faces become machining meshes, optional drive curves give the contours
// the offsets start from and optional containment curves bound them (the
// mesh boundary otherwise). A copy shares the geometry set and the tool
// path with its source.
class ContourOffsetBuilder
{
public:
    using CurveList = std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>;

    ContourOffsetBuilder();

    void addMachiningFace(const TopoDS_Face& face);
    void setDriveCurves(CurveList curves);
    void setContainmentCurves(CurveList curves);
    // Also lets the number of cuts limit the path.
    void setNumberOfCuts(int n);
    void setStepover(double stepover);
    void setSmoothCorner(bool smooth);
    void setShouldUsePathByPlane(bool use);

    // Appends the meshes of all faces (those with a triangulation) to the
    // geometry set and runs the offset-based creator into the tool path.
    // Kernel errors pass out unchanged; OpenCASCADE errors as
    // std::runtime_error.
    void calculateToolPaths();

    camcore::OffsetBasedParams params;
    std::shared_ptr<camcore::GeoSet> geoSet;
    std::shared_ptr<cadcam::ToolPath> toolPath;

private:
    std::vector<TopoDS_Face> machiningFaces;
    CurveList driveCurves;
    CurveList containmentCurves;
};

} // namespace vtl::process
