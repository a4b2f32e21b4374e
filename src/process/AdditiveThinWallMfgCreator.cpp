/*
 * Previews the middle surface of a thin wall from its two side faces. preview drives the static
 * helpers in turn: it compares the areas, measures the gap between the faces, offsets the larger
 * face by half of it, then meshes the result and passes it to the scene. The helpers work on their
 * arguments alone and share no state.
 */
#include "process/AdditiveThinWallMfgCreator.h"

#include "broker/SignalBroker.h"
#include "geometry/Mesh.h"
#include "geometry/ModelingAlgorithms.h"
#include "task/MfgShape.h"
#include "visual/Scene.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <BRepLProp_SLProps.hxx>
#include <GProp_GProps.hxx>
#include <IntCurvesFace_Intersector.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <gp_Lin.hxx>

#include <stdexcept>
#include <string>

namespace vtl::process {

AdditiveThinWallMfgCreator::AdditiveThinWallMfgCreator(const TopoDS_Face& bottomGuideFace_,
                                                       const std::array<TopoDS_Face, 2>& sideGuideFaces_,
                                                       double layerThickness_, bool alternateLayerDirections_,
                                                       unsigned int bodyId_)
    : bottomGuideFace(bottomGuideFace_), sideGuideFaces(sideGuideFaces_), layerThickness(layerThickness_),
      alternateLayerDirections(alternateLayerDirections_), bodyId(bodyId_)
{
}

double AdditiveThinWallMfgCreator::faceArea(const TopoDS_Face& face)
{
    GProp_GProps properties;
    BRepGProp::SurfaceProperties(face, properties, false, false);
    // No density is applied, so the mass of a surface is its area.
    return properties.Mass();
}

double AdditiveThinWallMfgCreator::evaluateThickness(const TopoDS_Face& first, const TopoDS_Face& second)
{
    // The true flag restricts the parameter ranges to the face's own bounds; an untrimmed plane
    // would have no finite middle.
    const BRepAdaptor_Surface surface(first, true);
    const double u = (surface.FirstUParameter() + surface.LastUParameter()) / 2;
    const double v = (surface.FirstVParameter() + surface.LastVParameter()) / 2;
    BRepLProp_SLProps properties(surface, u, v, 1, 1e-7);
    const gp_Pnt point = properties.Value();
    // Throws a Standard_Failure where the surface has no defined normal, which preview translates.
    const gp_Dir normal = properties.Normal();
    IntCurvesFace_Intersector intersector(second, 1e-7, true, true);
    // Both sides of the first face count.
    intersector.Perform(gp_Lin(point, normal), -2e100, 2e100);
    // A line that misses the second face gives thickness 0, which faceOffset then turns into an
    // offset of zero.
    if (!intersector.IsDone() || intersector.NbPnt() < 1)
        return 0;
    return point.Distance(intersector.Pnt(1));
}

TopoDS_Face AdditiveThinWallMfgCreator::faceOffset(TopoDS_Face face, double thickness)
{
    TopoDS_Shape offset;
    // The minus sign moves the face against its normal: a thickness of 4 gives an offset of -2.
    if (vtl::geometry::GetModelingAlgorithms().offsetBySimple(face, -thickness / 2, offset))
        return TopoDS::Face(offset);
    vtl::broker::SignalBroker::reportEvent("60002", "", "", "");
    return face;
}

void AdditiveThinWallMfgCreator::preview()
{
    auto* scene = vtl::visual::Scene::Get();
    // The scene may be null; the geometry is still computed then, so errors surface even when
    // nothing can be shown.
    if (scene)
        scene->removePolylines();
    try {
        const double a0 = faceArea(sideGuideFaces[0]);
        const double a1 = faceArea(sideGuideFaces[1]);
        // Equal areas select side face 1.
        const TopoDS_Face& larger = a0 > a1 ? sideGuideFaces[0] : sideGuideFaces[1];
        const TopoDS_Face mid = faceOffset(larger, evaluateThickness(sideGuideFaces[0], sideGuideFaces[1]));
        vtl::geometry::GenerateMesh(mid, 0, 0);
        if (scene)
            scene->previewFace(mid, bodyId);
    } catch (const Standard_Failure& failure) {
        // Only OpenCASCADE failures are translated; other exceptions pass through unchanged. The
        // polylines removed above are not restored.
        throw std::runtime_error(std::string("Previewing the thin wall failed: ") + failure.GetMessageString());
    }
}

std::vector<std::shared_ptr<vtl::task::MfgShape>> AdditiveThinWallMfgCreator::generateMfgShapes()
{
    return {};
}

} // namespace vtl::process
