/*
 * Turns the boundary wires of the picked faces into edge paths, filtered by enclosed area. A face
 * change refills the wires, and the three area setters then derive the levels, the band and the
 * previewed wires from them. Adding contours builds a shape for every wire, inside the band or
 * not, and puts them in travel order; updatePathList applies the band only when it fills the list.
 * The band can therefore move without the shapes being built again, but a change of direction
 * needs buildContours first.
 */
#include "plugins/process/model/FaceContouringMfgModel.h"

#include "plugins/process/model/PreviewScene.h"
#include "plugins/process/model/RegionOrder.h"

#include "common/AppLogger.h"
#include "geometry/EdgeTools.h"
#include "geometry/Mesh.h"
#include "geometry/MfgVectors.h"
#include "layout/Body.h"
#include "physics/World.h"
#include "qmlgui/model/SlotGuard.h"
#include "sdformat/Element.h"
#include "task/EdgeMfgShape.h"
#include "task/FeatureShapeBuilder.h"
#include "task/ProcessParams.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <algorithm>
#include <cmath>

namespace plugin::process {

namespace {

constexpr const char* kFaceContouringWho = "FaceContouringMfgModel";
// Serves both as the area of an open wire and as the missing upper limit, so open wires pass the
// band only while the upper level is 0.
constexpr double Largest = std::numeric_limits<double>::max();
// How far a wire's area may lie from its level's and still belong to it.
constexpr double AreaMargin = 1e-6;
// Start directions whose dot product exceeds this share a group.
constexpr double GroupDot = 0.5235987755982988;

} // namespace

FaceContouringMfgModel::FaceContouringMfgModel()
{
    connect(&faceSelection, &vtl::gui::FaceSelectionModel::faceChanged, this, &FaceContouringMfgModel::facesChanged);
    connect(&pathList, &PathListModel::pathCountChanged, this, &MfgModel::generateEnabledChanged);
}

// The connections are cut while the members still exist, so no signal from their destruction
// reaches a model that is half gone. The preview curves live in the shared scene and would outlast
// the page.
FaceContouringMfgModel::~FaceContouringMfgModel()
{
    disconnect(&faceSelection, nullptr, this, nullptr);
    disconnect(&pathList, nullptr, this, nullptr);
    PreviewScene::Get().removePreviewCurves();
}

// Measures a face built on the wire, which need not be planar. If no face can be built, the
// largest side of the bounding box stands in: a box of 10 x 4 x 2 gives max(40, 20, 8) = 40.
double FaceContouringMfgModel::WireArea(const TopoDS_Wire& wire)
{
    BRepBuilderAPI_MakeFace face(wire, false);
    if (face.IsDone()) {
        GProp_GProps props;
        BRepGProp::SurfaceProperties(face.Face(), props, false, false);
        return props.Mass();
    }
    Bnd_Box box;
    BRepBndLib::Add(wire, box, true);
    // A wire without extent has nothing to measure and ranks with the open wires.
    if (box.IsVoid())
        return Largest;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    const double dx = x1 - x0, dy = y1 - y0, dz = z1 - z0;
    return std::max({dx * dy, dx * dz, dy * dz});
}

void FaceContouringMfgModel::collectBoundaries(const TopoDS_Shape& shape)
{
    // Free bounds are the edges that only one face uses. In a sewn shell the seams between
    // neighbouring faces drop out, leaving the outer outline and the holes; a single face gives
    // all its own boundaries.
    ShapeAnalysis_FreeBounds bounds(shape, false, false, false);
    for (TopExp_Explorer it(bounds.GetClosedWires(), TopAbs_WIRE); it.More(); it.Next()) {
        const TopoDS_Wire wire = TopoDS::Wire(it.Current());
        FaceContour contour;
        contour.wire = wire;
        contour.area = WireArea(wire);
        wires.push_back(std::move(contour));
    }
    for (TopExp_Explorer it(bounds.GetOpenWires(), TopAbs_WIRE); it.More(); it.Next()) {
        FaceContour contour;
        contour.wire = TopoDS::Wire(it.Current());
        contour.area = Largest;
        wires.push_back(std::move(contour));
    }
}

// Everything derived from the old faces is emptied first, since the steps below only append. The
// path list is cleared only when no wire is found; otherwise its paths stay until the contours are
// added again.
void FaceContouringMfgModel::facesChanged()
{
    wires.clear();
    validWires.clear();
    areaLevels.clear();
    contours.clear();
    faceShapes.clear();
    PreviewScene::Get().removePreviewCurves();
    const bool collected = vtl::gui::Guarded(kFaceContouringWho, "collecting the boundary wires", false, [&] {
        const auto& faces = faceSelection.getFaces();
        if (faces.size() == 1) {
            const TopoDS_Face& face = vtl::layout::Body::GetBodyFace(faces[0].bodyId, faces[0].faceIndex);
            // A body's meshing gives its face edges no polygons of their own,
            // and the preview draws an edge by its polygon: meshed here as
            // the sewn faces' edges are.
            vtl::geometry::GenerateMeshForShapeEdges(face, 0, 0);
            faceShapes.push_back(face);
            collectBoundaries(face);
        } else if (faces.size() > 1) {
            // Sewing makes faces that meet within 1e-6 share one edge. Without it each face would
            // keep its whole outline, and the seams would come out as boundaries.
            BRepBuilderAPI_Sewing sewing(1e-6, true, true, true, false);
            for (const auto& picked : faces)
                sewing.Add(vtl::layout::Body::GetBodyFace(picked.bodyId, picked.faceIndex));
            sewing.Perform();
            const TopoDS_Shape sewn = sewing.SewedShape();
            if (sewn.IsNull())
                return false;
            // Remembers the faces reached through shells, so that the second walk, over the whole
            // sewn shape, picks up just the faces that joined none.
            TopTools_IndexedMapOfShape shellFaces;
            for (TopExp_Explorer shell(sewn, TopAbs_SHELL); shell.More(); shell.Next()) {
                for (TopExp_Explorer it(shell.Current(), TopAbs_FACE); it.More(); it.Next()) {
                    vtl::geometry::GenerateMeshForShapeEdges(it.Current(), 0, 0);
                    faceShapes.push_back(it.Current());
                    shellFaces.Add(it.Current());
                }
                collectBoundaries(shell.Current());
            }
            std::vector<TopoDS_Shape> loose;
            for (TopExp_Explorer it(sewn, TopAbs_FACE); it.More(); it.Next()) {
                if (shellFaces.Contains(it.Current()))
                    continue;
                vtl::geometry::GenerateMeshForShapeEdges(it.Current(), 0, 0);
                faceShapes.push_back(it.Current());
                loose.push_back(it.Current());
            }
            // Each face outside the shells is its own region and contributes its full boundary.
            for (const TopoDS_Shape& face : loose)
                collectBoundaries(face);
        }
        return true;
    });
    if (!collected)
        return;
    if (faceSelection.hasFace())
        for (FaceContour& wire : wires)
            wire.bodyId = faceSelection.getFaces().front().bodyId;
    if (wires.empty()) {
        pathList.clear();
        emit areaLowerChanged();
        emit validWireCountChanged();
        return;
    }
    // The held values go through their setters again to be applied to the new wires. The lower
    // area comes first because it builds the levels that the other two index. As contours is empty
    // at this point, none of these calls touches the path list.
    setAreaLower(areaLower);
    setAreaLevel(areaLevel);
    setAreaUpperLevel(areaUpperLevel);
}

void FaceContouringMfgModel::setAreaLower(double value)
{
    areaLower = value;
    areaLevels.clear();
    for (const FaceContour& wire : wires)
        if (wire.area >= value)
            areaLevels.push_back(wire.area);
    std::sort(areaLevels.begin(), areaLevels.end());
    // Equal holes come out of the area integration a few units of the last
    // place apart: within the band's margin they are one level.
    std::size_t kept = 0;
    // Packs the kept levels to the front; kept never passes k, so no unread value is overwritten.
    // Each area is compared with the last kept level, not with its neighbour, so close values
    // cannot chain: of 5, 5.0000005 and 5.0000012 the second is dropped, while the third, 1.2e-6
    // above 5, starts a new level.
    for (std::size_t k = 0; k < areaLevels.size(); ++k)
        if (kept == 0 || areaLevels[k] - areaLevels[kept - 1] > AreaMargin)
            areaLevels[kept++] = areaLevels[k];
    areaLevels.resize(kept);
    computeBand();
    // The contours cover all wires, so a new limit only needs the list filtered again.
    if (!contours.empty())
        updatePathList();
    emit areaLowerChanged();
}

// Moves the band and its preview; the listed paths follow at the next updatePathList. The same
// holds for setAreaUpperLevel.
void FaceContouringMfgModel::setAreaLevel(unsigned value)
{
    areaLevel = value;
    computeBand();
    refreshValidWires();
    emit areaLevelChanged();
}

void FaceContouringMfgModel::setAreaUpperLevel(unsigned value)
{
    areaUpperLevel = value;
    computeBand();
    refreshValidWires();
    emit areaUpperLevelChanged();
}

// areaLevel counts up from the smallest level and areaUpperLevel counts down from the largest.
// With levels 10, 40 and 90 and both set to 1, the bounds are 40 - 1e-6 and 40 + 1e-6, so just the
// wires of area 40 remain. A lower level of 3 is past the end and puts the bound above 90, which
// shuts out every wire.
void FaceContouringMfgModel::computeBand()
{
    const std::vector<double>& levels = areaLevels;
    const std::size_t n = levels.size();
    if (n == 0)
        lowerBound = 0.0;
    else if (areaLevel < n)
        lowerBound = levels[areaLevel] - AreaMargin;
    else
        lowerBound = levels[n - 1] + AreaMargin;
    // A minimum area above every wire leaves no level; it still keeps the
    // smaller wires out.
    lowerBound = std::max(lowerBound, areaLower);
    // Zero cuts nothing from the top, so open wires stay in. A count that uses up all the levels
    // sets a bound below any area and empties the band.
    if (areaUpperLevel == 0 || n == 0)
        upperBound = Largest;
    else if (areaUpperLevel >= n)
        upperBound = -Largest;
    else
        upperBound = levels[n - 1 - areaUpperLevel] + AreaMargin;
}

// The stored wires keep their original direction; reversal is applied to the copies made here. The
// count is announced even when the band is empty, whereas the preview is drawn only if there is
// something to show.
void FaceContouringMfgModel::refreshValidWires()
{
    validWires.clear();
    for (const FaceContour& wire : wires)
        if (inBand(wire.area))
            validWires.push_back(reversed ? TopoDS::Wire(wire.wire.Reversed()) : wire.wire);
    PreviewScene::Get().removePreviewCurves();
    emit validWireCountChanged();
    if (!validWires.empty())
        PreviewScene::Get().previewCurves(validWires, vtl::rob::PoseTemplate<float>(faceSelection.getPartPose()));
}

// Builds one path from a wire by pairing each edge with the picked faces that hold it, from which
// its vectors are made. Returns null when none of the edges belongs to a collected face, so
// callers must test the result.
std::shared_ptr<vtl::task::EdgeMfgShape> FaceContouringMfgModel::shapeOfWire(const TopoDS_Wire& wire) const
{
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    for (const TopoDS_Shape& face : faceShapes)
        TopExp::MapShapesAndAncestors(face, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    std::vector<vtl::geometry::MfgVectors> sets;
    // This explorer follows the wire from edge to connected edge, which gives the path its order;
    // a plain shape explorer would return the edges as stored.
    for (BRepTools_WireExplorer it(wire); it.More(); it.Next()) {
        // The lookup ignores orientation, so the edges of a reversed wire are still found. Index 0
        // means the edge is not in the map.
        const int index = edgeFaces.FindIndex(it.Current());
        if (index == 0)
            continue;
        std::vector<TopoDS_Face> faces;
        for (const TopoDS_Shape& face : edgeFaces(index))
            faces.push_back(TopoDS::Face(face));
        sets.emplace_back(it.Current(), faces);
    }
    if (sets.empty())
        return nullptr;
    auto shape = std::make_shared<vtl::task::EdgeMfgShape>(std::move(sets), faceSelection.getPartId());
    shape->setClosed(true);
    return shape;
}

// Works on all wires, not only those in the band, and collects them in made first because the
// travel order can be computed only when every start is known.
void FaceContouringMfgModel::buildContours()
{
    contours.clear();
    std::vector<FaceContour> made;
    for (const FaceContour& wire : wires) {
        FaceContour contour = wire;
        // Must come before the start point and the shape are taken, since both depend on the
        // direction of the wire.
        if (reversed)
            contour.wire.Reverse();
        BRepTools_WireExplorer first(contour.wire);
        if (first.More())
            contour.startPoint = vtl::geometry::GetEdgeStartPoint(first.Current());
        try {
            contour.shape = shapeOfWire(contour.wire);
        } catch (const std::exception& e) {
            // One edge without a normal leaves its wire out; the others still go.
            vtl::AppLogger::inst().warn(
                std::string(kFaceContouringWho) + ": a boundary wire gets no path: " + e.what());
        }
        // Without a shape or a vector at its start, the contour keeps the default direction (1, 0,
        // 0).
        if (contour.shape)
            if (const auto vector = contour.shape->tryGetMfgVector(contour.shape->getStart())) {
                const auto& d = vector->originDir;
                contour.startDirection = gp_Dir(d.x, d.y, d.z);
            }
        made.push_back(std::move(contour));
    }
    for (const std::size_t index : TravelOrder(made))
        contours.push_back(made[index]);
}

// The result holds indices into contours. Those without a shape are ordered along with the rest
// and drop out in updatePathList.
std::vector<std::size_t> FaceContouringMfgModel::TravelOrder(const std::vector<FaceContour>& contours)
{
    std::vector<PathStart> starts;
    for (const FaceContour& contour : contours)
        starts.push_back({contour.startPoint, gp_Vec(contour.startDirection)});
    return RegionTravelOrder(starts, GroupDot, std::nullopt, 1e-6, false);
}

void FaceContouringMfgModel::addFaceContours()
{
    buildContours();
    updatePathList();
}

void FaceContouringMfgModel::reversePathDirection()
{
    // The flag is flipped first because both the preview and the contours read it. The contours
    // are built here even if none had been added before, so this call can also fill the list.
    reversed = !reversed;
    refreshValidWires();
    buildContours();
    updatePathList();
}

// Rebuilds the list from the contours and the present band, replacing whatever the list held. The
// contours keep their shapes, so it can run again after each change of band or feature mode.
void FaceContouringMfgModel::updatePathList()
{
    PreviewScene::Get().removePreviewCurves();
    pathList.clear();
    std::vector<vtl::task::EdgeMfgShape> shapes;
    for (FaceContour& contour : contours) {
        if (!contour.shape || !inBand(contour.area))
            continue;
        // The shape survives from one call to the next, so a feature shape set earlier has to be
        // removed when the mode is off. If building one fails, the null fallback is set and the
        // path is still listed.
        if (featureOperation) {
            auto feature = vtl::gui::Guarded(kFaceContouringWho, "building a feature shape", std::shared_ptr<vtl::task::FeatureShape>(),
                                             [&] {
                                                 return vtl::task::FeatureShapeBuilder::Create(
                                                     contour.wire, contour.startDirection,
                                                     vtl::physics::GetWorldPose(contour.bodyId));
                                             });
            contour.shape->setFeatureShape(std::move(feature));
        } else {
            contour.shape->clearFeatureShape();
        }
        shapes.push_back(*contour.shape);
    }
    if (!shapes.empty())
        pathList.addMfgShapes(std::move(shapes));
}

// Throws if the operation lacks its own element; a missing multiple-operations flag just reads as
// false.
void FaceContouringMfgModel::loadOperation()
{
    MfgModel::loadOperation();
    multipleOperationEdit = false;
    if (operationElement)
        if (const auto pathGen = operationElement->get("path_gen"))
            if (const auto multiple = pathGen->get("create_multiple_operations"))
                multipleOperationEdit = multiple->asBool();
    emit isMultipleOperationEditChanged();
    const auto element = processElement("process_facecontouring");
    if (!element)
        throw std::runtime_error("the operation holds no \"process_facecontouring\"");
    const vtl::task::FaceContouringParams params(element);
    // The values go straight into the members, and facesChanged passes them through the setters
    // once the selection reports the faces. They must therefore be in place before addFaces, as
    // must the direction, which the preview uses.
    areaLower = params.areaLower;
    areaLevel = params.areaLowerLevel;
    areaUpperLevel = params.areaUpperLevel;
    reversed = params.reversePaths;
    setGenerateFeatureOperation(params.generateFeatureOperation);
    faceSelection.addFaces(params.faces);
    emit faceSelModelChanged();
    // Comes after the faces, because a face change that finds no wires clears the list and would
    // take the stored paths with it.
    pathList.setMfgShapes(params.mfgShapes);
    emit dataLoaded();
}

bool FaceContouringMfgModel::isGenerateEnabled() const { return pathList.pathCount() > 0; }

std::vector<std::shared_ptr<vtl::task::MfgShape>> FaceContouringMfgModel::createMfgShapes()
{
    return pathList.sharedCopies(featureOperation);
}

std::unique_ptr<vtl::task::ProcessParams> FaceContouringMfgModel::createProcessParams()
{
    // Paths alone are enough for isGenerateEnabled, but not here: without a picked face the result
    // is null.
    if (!faceSelection.hasFace())
        return nullptr;
    auto params = std::make_unique<vtl::task::FaceContouringParams>();
    params->faces = faceSelection.getFaces();
    // The paths are stored as listed, each in a fresh copy, and loadOperation restores them
    // without deriving them from the faces again.
    for (const auto& path : pathList.getMfgShapes())
        params->mfgShapes.push_back(std::make_shared<vtl::task::EdgeMfgShape>(path));
    params->areaLower = areaLower;
    params->areaLowerLevel = areaLevel;
    params->areaUpperLevel = areaUpperLevel;
    params->reversePaths = reversed;
    params->generateFeatureOperation = featureOperation;
    return params;
}

void FaceContouringMfgModel::setGenerateFeatureOperation(bool on)
{
    // Runs before the early return, so the list is given the mode even when the model already
    // holds it.
    pathList.setFeatureMode(on);
    if (on == featureOperation)
        return;
    featureOperation = on;
    // With contours present the listed paths are rebuilt to gain or lose their feature shapes;
    // without them the list keeps its paths.
    if (!contours.empty())
        updatePathList();
    emit generateFeatureOperationChanged();
}

} // namespace plugin::process

#include "moc_FaceContouringMfgModel.cpp"
