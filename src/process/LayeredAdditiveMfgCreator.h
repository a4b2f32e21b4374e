#pragma once

#include "additive/InfillPattern.h"
#include "camcore/LayeredAdditiveParams.h"
#include "cadcam/G3dPolyLine.h"
#include "cadcam/TMesh.h"
#include "geometry/BodyFace.h"

#include <TopoDS_Face.hxx>

#include <cstdint>
#include <memory>
#include <vector>

class Geom_CylindricalSurface;

namespace camcore {
struct GeoSet;
class TPCreator;
} // namespace camcore
namespace cadcam {
class ToolPath;
}
namespace vtl::task {
class MfgShape;
}


namespace vtl::process {

// Turns the settings of one layered additive operation into manufacturing
// shapes through the CAM kernel. Without a guide face, or with a planar one,
// the build body is sliced in flat layers in world coordinates; with a
// cylindrical guide face the layers are coaxial shells about it, in the
// build body's coordinates. A copy shares the kernel creator, geometry set,
// tool path and offset mesh with its source.
class LayeredAdditiveMfgCreator
{
public:
    using CurveList = std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>;
    using ShapeList = std::vector<std::shared_ptr<vtl::task::MfgShape>>;

    LayeredAdditiveMfgCreator() = default;

    void setBuildBodyId(std::uint32_t id) { buildBodyId = id; }
    void setGuideFace(const TopoDS_Face& face) { guideFace = face; }
    void setContainmentFaces(const std::vector<vtl::geometry::BodyFace>& faces) { containmentFaces = faces; }
    void setLayerThickness(double value) { layerThickness = value; }
    void setContainmentOffset(double value) { containmentOffset = value; }
    void setPathStepover(double value) { pathStepover = value; }
    void setWallWidth(double value) { wallWidth = value; }
    void setInfillPattern(additive::InfillPattern pattern) { infillPattern = pattern; }
    void setChainSegments(bool value) { chainSegments = value; }

    // One link shape (kind-3 segments) or welding shape (all others) per
    // non-empty segment of the tool path, in order; an empty list for a guide
    // face that is neither planar nor cylindrical. Throws std::logic_error
    // "no selected build body" for plane layers without a body, and
    // std::invalid_argument for cylinder layers whose layer thickness or
    // stepover is not positive and finite. OpenCASCADE errors leave as
    // std::runtime_error.
    ShapeList generateMfgShapes();
    // The tool path as generateMfgShapes computes it, drawn in the 3D view.
    void preview();
    // The kernel's offset of the lowered build body, shown where it was
    // computed (lowest point of the body at 0).
    void previewOffsetMesh();

    // The state of the last run.
    const std::shared_ptr<camcore::GeoSet>& getGeoSet() const { return geoSet; }
    const std::shared_ptr<cadcam::ToolPath>& getToolPath() const { return toolPath; }
    const std::shared_ptr<camcore::TPCreator>& getKernelCreator() const { return kernelCreator; }
    const std::shared_ptr<cadcam::TMesh<double>>& getOffsetMesh() const { return offsetMesh; }
    const std::vector<TopoDS_Face>& getLayerFaces() const { return layerFaces; }
    double getLowestZ() const { return lowestZ; }
    // u minimum, u maximum, v minimum, v maximum of the widened guide face.
    std::vector<double> getParameterBox() const { return {uMin, uMax, vMin, vMax}; }
    void setParameterBox(double u0, double u1, double v0, double v1)
    {
        uMin = u0;
        uMax = u1;
        vMin = v0;
        vMax = v1;
    }
    LayeredAdditiveParams prepareParams() const;

    // The cylinder path's pieces, open for their own checks.
    void prepareMachiningSurfaces();
    std::uint64_t calculateLayerNumber() const;
    void prepareMfgCurves();
    void createUIsoMfgs(const Geom_CylindricalSurface& cylinder, CurveList& list) const;
    void createVIsoMfgs(const Geom_CylindricalSurface& cylinder, CurveList& list) const;

private:
    enum class Path { Plane, Cylinder, None };
    Path choosePath() const;
    void runChosenPath(Path path);
    void generateToolpathForPlaneDriveSurface();
    void generateToolpathForCylindricalDriveSurface();
    void prepareContainmentSurfacesForPlaneSlicer();
    void prepareContainmentSurfaces();
    ShapeList convertToolPath() const;
    std::uint32_t drawingParent() const;

    void drawToolPath() const;
    void drawPolylines(const CurveList& polylines) const;
    void drawPolylines(const std::vector<CurveList>& lists) const;

    std::int32_t bodyRelative = 0;
    std::uint32_t buildBodyId = 0;
    TopoDS_Face guideFace;
    std::vector<vtl::geometry::BodyFace> containmentFaces;
    std::shared_ptr<camcore::TPCreator> kernelCreator;
    std::shared_ptr<camcore::GeoSet> geoSet;
    std::shared_ptr<cadcam::ToolPath> toolPath;
    double containmentOffset = 0;
    std::vector<TopoDS_Face> layerFaces;
    double layerThickness = 0;
    double pathStepover = 0.5;
    double wallWidth = 0;
    additive::InfillPattern infillPattern = additive::UIso;
    bool chainSegments = false;
    double uMin = 0, uMax = 0, vMin = 0, vMax = 0;
    double lowestZ = 1e308;
    std::shared_ptr<cadcam::TMesh<double>> offsetMesh;
};

} // namespace vtl::process
