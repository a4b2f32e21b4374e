/*
 * Turns the listed curves into edge shapes with manufacturing vectors relative to a reference
 * plane, which is a fixed world plane or a picked planar face. Changes to the list, the plane or
 * the picked face lead to refresh, which runs createMfgShapes under a guard; loadOperation calls
 * it unguarded. The plane's normal is found once in the world and then turned into the frame of
 * each curve's body. isGenerateEnabled is the common gate: without curves, or without a face where
 * one is needed, nothing is built.
 */
#include "plugins/process/model/CreateCurveMfgModel.h"

#include "plugins/process/model/EnumNames.h"
#include "plugins/process/model/FaceLabel.h"
#include "plugins/process/model/PreviewScene.h"

#include "geometry/MfgVectors.h"
#include "qmlgui/model/GeometryScene.h"
#include "qmlgui/model/SlotGuard.h"
#include "rob/Dir.h"
#include "task/EdgeMfgShape.h"
#include "task/ProcessParams.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <vector>

namespace plugin::process {

namespace {

constexpr const char* kCreateCurveWho = "CreateCurveMfgModel";
using CurveDir = vtl::rob::DirTemplate<double>;

bool isPlanar(const TopoDS_Face& face)
{
    return BRepAdaptor_Surface(face).GetType() == GeomAbs_Plane;
}

} // namespace

CreateCurveMfgModel::CreateCurveMfgModel()
{
    connect(&curveList, &vtl::gui::CurveListModel::curveCountChanged, this, &CreateCurveMfgModel::refresh);
    connect(&curveList, &vtl::gui::CurveListModel::curveReversed, this, &CreateCurveMfgModel::refresh);
}

CreateCurveMfgModel::~CreateCurveMfgModel()
{
    PreviewScene::Get().clearSelections();
}

void CreateCurveMfgModel::setReferencePlane(ReferencePlane plane)
{
    referencePlane = plane;
    refresh();
    emit generateEnabledChanged();
}

// The returned shapes are dropped here. createMfgShapes also emits generateEnabledChanged, and
// does so before any step that can fail.
void CreateCurveMfgModel::refresh()
{
    // Reached from QML and list signals: a failure is logged, never passed on to Qt.
    vtl::gui::Guarded(kCreateCurveWho, "building the curve paths", [&] { createMfgShapes(); });
}

QString CreateCurveMfgModel::getSelectedPlaneName() const
{
    return selectedFace.isValid() ? FaceLabel(selectedFace.bodyId, selectedFace.faceIndex) : QString();
}

void CreateCurveMfgModel::faceClicked(uint bodyId, uint faceIndex)
{
    const vtl::geometry::BodyFace clicked(bodyId, faceIndex);
    if (clicked == selectedFace)
        return;
    // A failed lookup, an exception and a curved face all end as false, and the earlier selection
    // then stays in place.
    const bool planar = vtl::gui::Guarded(kCreateCurveWho, "reading the clicked face", false, [&] {
        TopoDS_Face face;
        return vtl::gui::LookupBodyFace(bodyId, faceIndex, face, kCreateCurveWho) && isPlanar(face);
    });
    if (!planar)
        return;
    // Set before refresh, because createMfgShapes reads the normal from selectedFace.
    selectedFace = clicked;
    PreviewScene::Get().clearSelections();
    vtl::gui::GeometryScene::Get().selectBaseFace(bodyId, faceIndex);
    emit selectedPlaneChanged();
    refresh();
}

void CreateCurveMfgModel::clearSelectedPlane()
{
    // The reference plane setting stays as it is; if it is UserSelected, isGenerateEnabled is
    // false until another face is picked.
    selectedFace = {};
    PreviewScene::Get().clearSelections();
    emit selectedPlaneChanged();
    refresh();
}

bool CreateCurveMfgModel::isGenerateEnabled() const
{
    if (curveList.getCurves().empty())
        return false;
    return referencePlane != UserSelected || selectedFace.isValid();
}

std::vector<std::shared_ptr<vtl::task::MfgShape>> CreateCurveMfgModel::createMfgShapes()
{
    // Emitted ahead of the gate, so listeners also hear of a change that turns generation off.
    emit generateEnabledChanged();
    std::vector<std::shared_ptr<vtl::task::MfgShape>> shapes;
    if (!isGenerateEnabled())
        return shapes;
    auto& scene = vtl::gui::GeometryScene::Get();
    // All normals start as world directions. This one holds for any setting not handled below: YZ
    // takes the X axis and ZX the Y axis.
    CurveDir normal(0, 0, 1);
    if (referencePlane == YZ)
        normal = CurveDir(1, 0, 0);
    else if (referencePlane == ZX)
        normal = CurveDir(0, 1, 0);
    else if (referencePlane == UserSelected) {
        // Plane() throws for a surface that is not a plane. faceClicked admits only planar faces,
        // which is what this call relies on.
        const gp_Dir axis = BRepAdaptor_Surface(scene.bodyFaceInWorld(selectedFace.bodyId, selectedFace.faceIndex))
                                .Plane()
                                .Axis()
                                .Direction();
        normal = CurveDir(axis.X(), axis.Y(), axis.Z());
    }
    for (const auto& curve : curveList.getCurves()) {
        auto shape = std::make_shared<vtl::task::EdgeMfgShape>();
        shape->setAnchorId(curve.bodyId);
        // The vectors are computed in the curve object's frame.
        const vtl::rob::PoseTemplate<double> pose(scene.worldPose(curve.bodyId));
        // A direction needs only the rotation, not the position. For a body turned 90 degrees
        // about Z, the world normal (1, 0, 0) becomes (0, -1, 0) in its frame.
        const CurveDir local = pose.rotation().inverse() * normal;
        if (curve.shape.ShapeType() == TopAbs_EDGE) {
            // Orientation belongs to this copy of the edge, so reversing it leaves the curve in
            // the list unchanged.
            TopoDS_Edge edge = TopoDS::Edge(curve.shape);
            if (curve.reversed)
                edge.Reverse();
            vtl::geometry::MfgVectors vectors;
            vectors.generate(edge, local, 4);
            shape->addMfgVectors(vectors);
        } else if (curve.shape.ShapeType() == TopAbs_WIRE) {
            // The edges in the order the wire is travelled, which is not its
            // stored order; a reversed wire is travelled from its end, each
            // edge backwards.
            std::vector<TopoDS_Edge> edges;
            for (BRepTools_WireExplorer it(TopoDS::Wire(curve.shape)); it.More(); it.Next())
                edges.push_back(it.Current());
            if (curve.reversed) {
                std::reverse(edges.begin(), edges.end());
                for (TopoDS_Edge& edge : edges)
                    edge.Reverse();
            }
            // The vectors of all edges go into one shape in travel order, so a wire stays a single
            // path.
            for (const TopoDS_Edge& edge : edges) {
                vtl::geometry::MfgVectors vectors;
                vectors.generate(edge, local, 4);
                shape->addMfgVectors(vectors);
            }
        }
        // A curve that is neither edge nor wire gets a shape without vectors, so the shapes match
        // the curve list one to one.
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

std::unique_ptr<vtl::task::ProcessParams> CreateCurveMfgModel::createProcessParams()
{
    auto params = std::make_unique<vtl::task::CurveOperationParams>();
    for (const auto& curve : curveList.getCurves())
        params->curves.emplace_back(curve.bodyId, curve.reversed);
    params->referencePlane = NameOf(referencePlane);
    // A picked face can outlive a switch to a fixed plane, so it is stored only when the setting
    // uses it.
    if (referencePlane == UserSelected)
        params->face = selectedFace;
    return params;
}

void CreateCurveMfgModel::loadOperation()
{
    MfgModel::loadOperation();
    const auto element = processElement("process_curveoperation");
    if (!element)
        throw std::runtime_error("the operation holds no \"process_curveoperation\"");
    const vtl::task::CurveOperationParams params(element);
    const auto plane = ValueNamed<ReferencePlane>(params.referencePlane, "reference_plane");
    for (const auto& [id, reversed] : params.curves)
        curveList.addCurves(id, reversed);
    // Set before faceClicked, whose refresh already builds with the reference plane.
    referencePlane = plane;
    if (plane == UserSelected)
        faceClicked(params.face.bodyId, params.face.faceIndex);
    // Adding curves can trigger refresh while the previous plane is still set, so the paths are
    // built once more with everything loaded. Without the guard, a failure here reaches the
    // caller.
    createMfgShapes();
    emit referencePlaneChanged();
}

} // namespace plugin::process

#include "moc_CreateCurveMfgModel.cpp"
