// OpenMesh before OpenCASCADE, whose Handle macro breaks OpenMesh's headers.
#include "OpenMeshUtils/MeshDecimator.h"
#include "additive/SdfOffsetter.h"

#include "process/LayeredAdditiveMfgCreator.h"

#include "cadcam/ToolPath.h"
#include "camcore/CreatorGeometryUtils.h"
#include "camcore/GeoSet.h"
#include "camcore/TPCreator.h"
#include "camcore/TPCreatorFactory.h"
#include "common/Timer.h"
#include "geometry/Mesh.h"
#include "geometry/ModelingAlgorithms.h"
#include "layout/Body.h"
#include "physics/World.h"
#include "process/ConvertFaceToTMesh.h"
#include "rob/Pose.h"
#include "sdformat/SdfManager.h"
#include "task/MfgShape.h"
#include "visual/Scene.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Bnd_Box2d.hxx>
#include <BndLib_Add2dCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace vtl::process {

namespace {

using Mesh = cadcam::TMesh<double>;
using Polyline = cadcam::G3dPolyLine<double>;

// Runs body; OpenCASCADE errors leave as std::runtime_error.
template <typename Body>
auto Converted(const char* what, Body&& body)
{
    // Only OpenCASCADE failures are translated; standard exceptions thrown by the body, such as
    // std::invalid_argument, pass through with their type unchanged.
    try {
        return body();
    } catch (const Standard_Failure& failure) {
        throw std::runtime_error(std::string(what) + ": " + failure.GetMessageString());
    }
}

void RequirePositive(double value, const char* what)
{
    // The negated comparison also refuses NaN, for which value > 0 is false.
    if (!(value > 0) || !std::isfinite(value))
        throw std::invalid_argument(std::string(what) + " must be positive and finite, not " + std::to_string(value));
}

// ceil(range / step) as the curve count's 32-bit integer; refused when it
// does not fit.
std::int32_t CurveCount(double range, double step)
{
    // A range of 10 with a step of 3 gives 4. The limit stays one below the largest 32-bit value
    // because the callers loop up to and including the count, and their counter must still be able
    // to step past it.
    const double count = std::ceil(range / step);
    if (!(count >= 0) || count > double(std::numeric_limits<std::int32_t>::max() - 1))
        throw std::invalid_argument("the stepover gives " + std::to_string(count) + " infill curves");
    return static_cast<std::int32_t>(count);
}

vtl::layout::Body& RequireBody(std::uint32_t id)
{
    auto* body = sdf::SdfManager::Get<vtl::layout::Body>(id);
    if (!body)
        throw std::logic_error("object " + std::to_string(id) + " is no build body");
    // The shape has to be loaded before the callers ask for getShape().
    body->ensureShapeLoaded();
    return *body;
}

// The meshes of the faces in order, merged; faces without a triangulation
// are left out.
std::shared_ptr<Mesh> MergedFaceMeshes(const std::vector<TopoDS_Face>& faces)
{
    // The result is never null, only empty when no face has a mesh, so callers may dereference it
    // without a test.
    auto merged = std::make_shared<Mesh>();
    for (const TopoDS_Face& face : faces)
        if (const auto mesh = ConvertFaceToTMesh(face))
            camcore::MergeMesh(*merged, *mesh);
    return merged;
}

std::vector<TopoDS_Face> FacesOf(const TopoDS_Shape& shape)
{
    std::vector<TopoDS_Face> faces;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next())
        faces.push_back(TopoDS::Face(it.Current()));
    return faces;
}

TopoDS_Face FirstFace(const TopoDS_Shape& shape)
{
    // An offset may come back as a bare face or as a shape that contains faces; in the second case
    // just the first one found is used.
    if (shape.ShapeType() == TopAbs_FACE)
        return TopoDS::Face(shape);
    TopExp_Explorer it(shape, TopAbs_FACE);
    if (!it.More())
        throw std::runtime_error("the offset layer surface holds no face");
    return TopoDS::Face(it.Current());
}

std::vector<vtl::rob::PosTemplate<float>> SinglePrecision(const Polyline& polyline)
{
    std::vector<vtl::rob::PosTemplate<float>> points;
    for (const auto& p : polyline.GetPoints())
        points.emplace_back(float(p.GetX()), float(p.GetY()), float(p.GetZ()));
    return points;
}

// The curve at pieces + 1 evenly spaced parameters from first to last; a
// point on its predecessor is not repeated.
std::shared_ptr<Polyline> Sampled(const Geom_Curve& curve, double first, double last, int pieces)
{
    auto polyline = std::make_shared<Polyline>();
    // The end parameter is included: 50 pieces over a length of 100 give points 2 apart, from 0 to
    // 100.
    for (int j = 0; j <= pieces; ++j) {
        const gp_Pnt p = curve.Value(first + j * (last - first) / pieces);
        polyline->AddPoint({p.X(), p.Y(), p.Z()});
    }
    return polyline;
}

// The existing curves of the list in single precision under the parent's
// visual; pointless ones (no points) left out when asked.
void DrawCurves(const std::vector<std::shared_ptr<Polyline>>& curves, bool skipEmpty, std::uint32_t parent)
{
    // Without a scene there is nothing to draw on, so path generation also works with no 3D view.
    auto* scene = vtl::visual::Scene::Get();
    if (!scene)
        return;
    std::vector<std::vector<vtl::rob::PosTemplate<float>>> lists;
    for (const auto& curve : curves)
        if (curve && !(skipEmpty && curve->GetPointCount() == 0))
            lists.push_back(SinglePrecision(*curve));
    scene->drawPolylines(lists, parent, false);
}

} // namespace

LayeredAdditiveParams LayeredAdditiveMfgCreator::prepareParams() const
{
    LayeredAdditiveParams params;
    params.containmentOffset = containmentOffset;
    params.layerThickness = layerThickness;
    params.wallWidth = wallWidth;
    // The infill settings stay unset for NoFill, so the stepover and chaining flag reach the
    // kernel only together with a pattern.
    if (infillPattern != additive::NoFill)
        params.infill = LayeredAdditiveParams::Infill{infillPattern, pathStepover, chainSegments};
    return params;
}

LayeredAdditiveMfgCreator::Path LayeredAdditiveMfgCreator::choosePath() const
{
    // Tested first because the surface adaptor below needs a real face.
    if (guideFace.IsNull())
        return Path::Plane;
    switch (BRepAdaptor_Surface(guideFace, true).GetType()) {
    case GeomAbs_Plane:
        return Path::Plane;
    case GeomAbs_Cylinder:
        return Path::Cylinder;
    default:
        return Path::None;
    }
}

void LayeredAdditiveMfgCreator::runChosenPath(Path path)
{
    if (path == Path::Plane) {
        generateToolpathForPlaneDriveSurface();
        return;
    }
    if (path != Path::Cylinder)
        return;
    // A failed cylinder run still shows the polylines its kernel creator holds, then passes the
    // error on. The creator is made only after the geometry is prepared, so it can be null here.
    try {
        generateToolpathForCylindricalDriveSurface();
    } catch (const std::exception&) {
        if (kernelCreator)
            drawPolylines(kernelCreator->GetPolyLines());
        throw;
    }
}

LayeredAdditiveMfgCreator::ShapeList LayeredAdditiveMfgCreator::generateMfgShapes()
{
    return Converted("Generating the layered paths failed", [&] {
        if (auto* scene = vtl::visual::Scene::Get())
            scene->removePolylines();
        const Path path = choosePath();
        // Leaving here matters: toolPath still holds the previous run's result, which
        // convertToolPath would otherwise turn into shapes again.
        if (path == Path::None)
            return ShapeList();
        runChosenPath(path);
        return convertToolPath();
    });
}

void LayeredAdditiveMfgCreator::preview()
{
    Converted("Previewing the layered paths failed", [&] {
        if (auto* scene = vtl::visual::Scene::Get())
            scene->removePolylines();
        const Path path = choosePath();
        if (path == Path::None)
            return;
        runChosenPath(path);
        drawToolPath();
    });
}

void LayeredAdditiveMfgCreator::previewOffsetMesh()
{
    Converted("Previewing the offset build body failed", [&] {
        if (auto* scene = vtl::visual::Scene::Get())
            scene->removePolylines();
        // A fresh set makes the mesh added below the front one. With a guide face the preview
        // stops right after this, leaving the set empty, since only flat slicing works on the
        // lowered body.
        geoSet = std::make_shared<camcore::GeoSet>();
        if (!guideFace.IsNull())
            return;
        prepareContainmentSurfacesForPlaneSlicer();
        // A new mesh is made for each preview instead of refilling the old one, which a copy of
        // this creator may share.
        offsetMesh = std::make_shared<Mesh>();
        OffsetMesh(containmentOffset, *geoSet->containmentMeshes.front(), *offsetMesh);
        OpenMeshUtils::MeshDecimator::DecimateMesh(*offsetMesh, 0.001, true);
        // The scene reads the mesh when its task runs; this creator keeps it
        // until its next preview.
        if (auto* scene = vtl::visual::Scene::Get())
            scene->debugViewCamMesh(offsetMesh.get(), 0);
    });
}

// Slices the body in world coordinates after lowering it so that its lowest point is at 0, then
// lifts the finished path again. With the lowest point at 250, a path point at height 3 ends at
// 253. The containment mesh must be ready before the kernel creator runs, and lowestZ is known
// only once that mesh is built.
void LayeredAdditiveMfgCreator::generateToolpathForPlaneDriveSurface()
{
    const vtl::common::Timer timer("[additive] Total ");
    // Zero marks the path as world-based, so convertToolPath and drawingParent use 0 instead of
    // the build body's id.
    bodyRelative = 0;
    geoSet = std::make_shared<camcore::GeoSet>();
    toolPath = std::make_shared<cadcam::ToolPath>();
    prepareContainmentSurfacesForPlaneSlicer();
    const LayeredAdditiveParams params = prepareParams();
    kernelCreator = camcore::TPCreatorFactory::CreatePlaneLayer(params, geoSet, toolPath);
    kernelCreator->create();
    // Back to the build body's real height.
    for (const auto& slice : toolPath->GetSlices())
        for (const auto& path : slice->GetPaths())
            for (auto& point : path->GetPoints())
                point.position.SetZ(point.position.GetZ() + lowestZ);
}

// Adds the build body's mesh to the current geoSet, which the caller must have created. The points
// are moved to world coordinates first and lowered second, because the lowest height is known only
// after all of them have been moved. A body spanning 250 to 300 ends up spanning 0 to 50.
void LayeredAdditiveMfgCreator::prepareContainmentSurfacesForPlaneSlicer()
{
    if (buildBodyId == 0)
        throw std::logic_error("no selected build body");
    vtl::layout::Body& body = RequireBody(buildBodyId);
    const std::shared_ptr<Mesh> merged = MergedFaceMeshes(FacesOf(body.getShape()));
    const vtl::rob::PoseTemplate<double> pose = vtl::physics::GetWorldPose(buildBodyId);
    // Each run measures the body where it stands now.
    lowestZ = 1e308;
    // Only the points move; the normals stay the body's own, since the
    // kernel offsets the body from its corners. The merged mesh's box has
    // not been read yet, so it is measured from the moved points.
    Mesh::PointContainer& points = *merged->GetPoints();
    for (auto& p : points) {
        const auto world = pose * vtl::rob::PosTemplate<double>(p.GetX(), p.GetY(), p.GetZ());
        p = cadcam::TPoint3d<double>(world.x, world.y, world.z);
        lowestZ = std::min(lowestZ, world.z);
    }
    for (auto& p : points)
        p.SetZ(p.GetZ() - lowestZ);
    geoSet->containmentMeshes.push_back(merged);
}

void LayeredAdditiveMfgCreator::generateToolpathForCylindricalDriveSurface()
{
    // Checked before any member changes, so a refused setting leaves the previous geometry set and
    // tool path in place. The stepover matters only to the three patterns that build curves here.
    RequirePositive(layerThickness, "The layer thickness");
    if (infillPattern == additive::UIso || infillPattern == additive::VIso || infillPattern == additive::Alternating)
        RequirePositive(pathStepover, "The path stepover");
    bodyRelative = 1;
    geoSet = std::make_shared<camcore::GeoSet>();
    // The order is fixed by shared members: prepareMachiningSurfaces fills layerFaces and the u
    // and v limits, and prepareMfgCurves reads both. All three steps write into the geoSet created
    // just above.
    prepareContainmentSurfaces();
    prepareMachiningSurfaces();
    prepareMfgCurves();
    toolPath = std::make_shared<cadcam::ToolPath>();
    const LayeredAdditiveParams params = prepareParams();
    kernelCreator = camcore::TPCreatorFactory::CreateLayeredAdditive(params, geoSet, toolPath);
    kernelCreator->create();
}

void LayeredAdditiveMfgCreator::prepareContainmentSurfaces()
{
    std::vector<TopoDS_Face> faces;
    // Selected containment faces take precedence over the whole build body. With neither, an empty
    // mesh is added. No world pose is applied, unlike in the plane case.
    if (!containmentFaces.empty()) {
        for (const auto& face : containmentFaces)
            faces.push_back(vtl::layout::Body::GetBodyFace(face.bodyId, face.faceIndex));
    } else if (buildBodyId != 0) {
        faces = FacesOf(RequireBody(buildBodyId).getShape());
    }
    geoSet->containmentMeshes.push_back(MergedFaceMeshes(faces));
}

void LayeredAdditiveMfgCreator::prepareMachiningSurfaces()
{
    // This method is public and may run before any geometry set exists.
    if (!geoSet)
        geoSet = std::make_shared<camcore::GeoSet>();
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removePreviewFaces();
    // Collects the extent of the guide face in its surface's own parameters. On a cylinder, u is
    // the angle in radians and v the length along the axis.
    Bnd_Box2d box;
    for (TopExp_Explorer it(guideFace, TopAbs_EDGE); it.More(); it.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
        double first = 0, last = 0;
        // An edge without a parameter curve on this face adds nothing; if that holds for all
        // edges, the box stays void and the method throws.
        const Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, guideFace, first, last);
        if (curve.IsNull())
            continue;
        BndLib_Add2dCurve::Add(curve, first, last, BRep_Tool::Tolerance(edge), box);
    }
    if (box.IsVoid())
        throw std::runtime_error("Failed to construct the extended face.");
    box.Get(uMin, vMin, uMax, vMax);
    // Each range grows to 1.5 times its width about its middle, a quarter on either side: 0 to 4
    // becomes -1 to 5. The widened limits stay in the members, since the infill curves are laid
    // out over them.
    for (auto [low, high] : {std::pair<double*, double*>{&uMin, &uMax}, {&vMin, &vMax}}) {
        const double middle = (*low + *high) / 2, width = (*high - *low) * 1.5;
        *low = middle - width / 2;
        *high = middle + width / 2;
    }
    // Built on the guide face's surface without its trimming edges, so the layers cover the full
    // widened rectangle.
    BRepBuilderAPI_MakeFace makeFace(BRep_Tool::Surface(guideFace), uMin, uMax, vMin, vMax, 1e-7);
    if (!makeFace.IsDone())
        throw std::runtime_error("Failed to construct the extended face.");
    const TopoDS_Face extended = makeFace.Face();

    const std::uint64_t count = calculateLayerNumber();
    // Each run builds its own layers.
    layerFaces.clear();
    camcore::GeoSet::MeshList meshes;
    const vtl::geometry::ModelingAlgorithms& algorithms = vtl::geometry::GetModelingAlgorithms();
    // The bound is inclusive, so count + 1 surfaces are made, each in the middle of its layer. A
    // thickness of 2 puts them at 1, 3, 5 and so on from the guide face.
    for (std::uint64_t i = 0; i <= count; ++i) {
        TopoDS_Shape offset;
        if (!algorithms.offsetBySimple(extended, (double(i) + 0.5) * layerThickness, offset))
            throw std::runtime_error("layer surface " + std::to_string(i) + " could not be offset");
        const TopoDS_Face face = FirstFace(offset);
        // Triangulation has to come before the conversion, which reads the face's triangles and
        // gives null without them.
        vtl::geometry::GenerateMesh(face, 0.01, 10);
        layerFaces.push_back(face);
        auto mesh = ConvertFaceToTMesh(face);
        if (!mesh)
            throw std::runtime_error("layer surface " + std::to_string(i) + " has no triangulation");
        meshes.push_back(std::move(mesh));
    }
    // The meshes are stored only once every layer has succeeded, in the same order as layerFaces.
    geoSet->machiningMeshes = std::move(meshes);
}

// Uses the diagonal of the body's bounding box as the reach, because a body touching the guide
// face cannot extend further from it than that. A diagonal of 100 and a thickness of 30 give 3
// full layers, so 4 is returned; an empty box gives 1.
std::uint64_t LayeredAdditiveMfgCreator::calculateLayerNumber() const
{
    RequirePositive(layerThickness, "The layer thickness");
    Bnd_Box box;
    BRepBndLib::Add(RequireBody(buildBodyId).getShape(), box);
    const double diagonal = box.IsVoid() ? 0 : std::sqrt(box.SquareExtent());
    const double layers = std::floor(diagonal / layerThickness);
    // Written as a negated comparison so that an infinite or NaN quotient is refused before the
    // cast to an integer.
    if (!(layers < double(std::numeric_limits<std::uint32_t>::max())))
        throw std::invalid_argument("the layer thickness gives " + std::to_string(layers) + " layers");
    return static_cast<std::uint64_t>(layers) + 1;
}

void LayeredAdditiveMfgCreator::prepareMfgCurves()
{
    if (!geoSet)
        geoSet = std::make_shared<camcore::GeoSet>();
    for (std::size_t i = 0; i < layerFaces.size(); ++i) {
        // The list is added before any test, so list i belongs to layer i even when it stays
        // empty.
        CurveList& list = geoSet->manufacturingCurves.emplace_back();
        TopLoc_Location location;
        Handle(Geom_Surface) surface = BRep_Tool::Surface(layerFaces[i], location);
        // An offset surface may have a simpler equivalent; for a cylinder that is another cylinder
        // with a changed radius. Without this step the cast below would fail and the layer would
        // get no curves.
        if (auto offset = Handle(Geom_OffsetSurface)::DownCast(surface); !offset.IsNull())
            if (Handle(Geom_Surface) equivalent = offset->Surface(); !equivalent.IsNull())
                surface = equivalent;
        const Handle(Geom_CylindricalSurface) cylinder = Handle(Geom_CylindricalSurface)::DownCast(surface);
        if (cylinder.IsNull())
            continue;
        // Alternating gives layers 0, 2, 4 lines along the axis and layers 1, 3, 5 arcs around it.
        // Other patterns leave the list empty.
        const bool odd = i % 2 == 1;
        if (infillPattern == additive::UIso || (infillPattern == additive::Alternating && !odd))
            createUIsoMfgs(*cylinder, list);
        else if (infillPattern == additive::VIso || (infillPattern == additive::Alternating && odd))
            createVIsoMfgs(*cylinder, list);
    }
}

// Lays straight lines along the cylinder axis. The stepover is a distance on the surface, so
// dividing by the radius turns it into an angle. Radius 50 and stepover 5 give 0.1 rad; a range of
// 1.05 rad then needs 11 steps, shrunk to about 0.095 rad to fill it evenly. Outer layers have a
// larger radius and so get more lines.
void LayeredAdditiveMfgCreator::createUIsoMfgs(const Geom_CylindricalSurface& cylinder, CurveList& list) const
{
    RequirePositive(pathStepover, "The path stepover");
    const double angle = pathStepover / cylinder.Radius();
    const std::int32_t count = CurveCount(uMax - uMin, angle);
    // An empty range gives a count of zero, and the test avoids dividing by it.
    const double step = count > 0 ? (uMax - uMin) / count : 0;
    for (std::int32_t k = 0; k <= count; ++k) {
        list.push_back(Sampled(*cylinder.UIso(uMin + step * (k + 0.5)), vMin, vMax, 50));
    }
}

// Lays arcs around the axis, one per height. Here v is already a length, so the stepover applies
// directly and is not adjusted to the range: a range of 12 with stepover 5 gives a count of 3 and
// arcs at 2.5, 7.5, 12.5 and 17.5 above vMin.
void LayeredAdditiveMfgCreator::createVIsoMfgs(const Geom_CylindricalSurface& cylinder, CurveList& list) const
{
    RequirePositive(pathStepover, "The path stepover");
    const std::int32_t count = CurveCount(vMax - vMin, pathStepover);
    for (std::int32_t k = 0; k <= count; ++k) {
        list.push_back(Sampled(*cylinder.VIso(vMin + pathStepover * (k + 0.5)), uMin, uMax, 40));
    }
}

LayeredAdditiveMfgCreator::ShapeList LayeredAdditiveMfgCreator::convertToolPath() const
{
    ShapeList shapes;
    if (!toolPath)
        return shapes;
    // Cylinder paths are in the body's coordinates and are tied to its id, plane paths are in
    // world coordinates and get 0. The drawing follows the same rule in drawingParent.
    const unsigned anchor = bodyRelative == 1 ? buildBodyId : 0;
    for (const auto& slice : toolPath->GetSlices())
        for (const auto& path : slice->GetPaths()) {
            if (path->GetPoints().empty())
                continue;
            std::vector<cadcam::ExtPoint> points;
            points.reserve(path->GetPoints().size());
            // The direction travels with each position, both in the coordinates the kernel used.
            for (const auto& p : path->GetPoints())
                points.push_back({p.position.GetX(), p.position.GetY(), p.position.GetZ(), p.direction.GetX(),
                                  p.direction.GetY(), p.direction.GetZ()});
            const auto kind = path->GetType() == cadcam::Path::Link ? vtl::task::MfgShape::Link
                                                                     : vtl::task::MfgShape::Welding;
            shapes.push_back(std::make_shared<vtl::task::PolylineMfgShape>(kind, std::move(points), anchor));
        }
    return shapes;
}

std::uint32_t LayeredAdditiveMfgCreator::drawingParent() const
{
    return bodyRelative == 1 ? buildBodyId : 0;
}

void LayeredAdditiveMfgCreator::drawToolPath() const
{
    auto* scene = vtl::visual::Scene::Get();
    if (!scene || !toolPath)
        return;
    // Empty paths are skipped as in convertToolPath, so the preview shows the same segments that
    // become shapes.
    std::vector<std::vector<vtl::rob::PosTemplate<float>>> lists;
    for (const auto& slice : toolPath->GetSlices())
        for (const auto& path : slice->GetPaths()) {
            if (path->GetPoints().empty())
                continue;
            auto& points = lists.emplace_back();
            for (const auto& p : path->GetPoints())
                points.emplace_back(float(p.position.GetX()), float(p.position.GetY()), float(p.position.GetZ()));
        }
    scene->drawPolylines(lists, drawingParent(), false);
}

void LayeredAdditiveMfgCreator::drawPolylines(const CurveList& polylines) const
{
    DrawCurves(polylines, false, drawingParent());
}

void LayeredAdditiveMfgCreator::drawPolylines(const std::vector<CurveList>& lists) const
{
    // Flattens the per-layer lists into one drawing call. Curves without points are dropped here,
    // and the parent is the build body whichever path ran last.
    CurveList all;
    for (const auto& list : lists)
        all.insert(all.end(), list.begin(), list.end());
    DrawCurves(all, true, buildBodyId);
}

} // namespace vtl::process
