/*
 * Builds curves from picked geometry in two models, one projecting curves onto faces and one
 * offsetting a wire made of edges. Both compute afresh for each preview and each create, so the
 * result follows the current selection, and both show failures as a message. They differ in
 * coordinates: projected wires are already in world coordinates and go out with an identity pose,
 * while an offset wire stays in its body's coordinates and needs that body's world pose. Mixing
 * the two would misplace the result.
 */
#include "plugins/modeling/model/CreateProjectionCurveModel.h"

#include "plugins/modeling/Messages.h"
#include "plugins/modeling/command/BodyCommands.h"
#include "plugins/modeling/command/SceneAccess.h"

#include "geometry/GeometryUtils.h"
#include "geometry/Mesh.h"
#include "geometry/ModelingAlgorithms.h"
#include "physics/World.h"
#include "qmlgui/model/GeometryScene.h"

#include <BRepBuilderAPI_MakeWire.hxx>
#include <ShapeExtend_Status.hxx>
#include <ShapeFix_Wire.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>

#include <QDebug>

#include <cmath>
#include <cstdio>

namespace plugin::modeling {

namespace {

// The kernel's reason in words for the log; the user sees `what`.
QString KernelReason(const Standard_Failure& failure)
{
    // The kernel may give a null or an empty message; both are tested before the text is used, and
    // the exception's type name still reaches the log.
    const char* message = failure.GetMessageString();
    qWarning() << failure.DynamicType()->Name() << (message ? message : "");
    return message && *message ? QString::fromUtf8(message) : QObject::tr("the geometry kernel gave no reason");
}

}  // namespace

CreateProjectionCurveModel::CreateProjectionCurveModel(QObject* parent) : QObject(parent), curveList(false) {}

CreateProjectionCurveModel::~CreateProjectionCurveModel()
{
    // The preview is held by the scene, so it would outlive this object if it were not removed
    // here.
    WithScene([](vtl::visual::Scene& scene) { scene.removePreviewCurves(); });
}

// The result is all or nothing: one missing face or failed projection discards the wires of the
// curves before it. True does not promise a wire, since an empty selection also succeeds, so
// callers must allow for an empty list.
bool CreateProjectionCurveModel::compute()
{
    wires.clear();
    try {
        for (const auto& curve : curveList.getCurves()) {
            TopoDS_Shape shape = curve.shape;
            const auto pose = vtl::physics::GetWorldPose(curve.bodyId);
            // Curve shapes are stored relative to their body and the faces below are fetched in
            // world coordinates, so the curve is moved to match. Moved returns a new shape and
            // leaves the one in the list as it was.
            if (!pose.isIdentity())
                shape = shape.Moved(TopLoc_Location(vtl::geometry::PoseToTrsf(pose)));
            // One builder serves all faces for a curve, which is what joins its pieces across
            // neighbouring faces. With a builder per face, each curve would fall apart into one
            // wire per face.
            BRepBuilderAPI_MakeWire wire;
            for (const auto& picked : faces.getFaces()) {
                // The face is looked up by body and index on each run, because the body may have
                // changed since it was picked; a null face stops the whole computation.
                const TopoDS_Face face = vtl::gui::GeometryScene::Get().bodyFaceInWorld(picked.bodyId, picked.faceIndex);
                if (face.IsNull())
                    throw std::runtime_error(tr("face %1 of body %2 is no longer there")
                                                 .arg(picked.faceIndex)
                                                 .arg(picked.bodyId)
                                                 .toStdString());
                TopoDS_Shape projection;
                if (!vtl::geometry::GetModelingAlgorithms().normalProjection(face, shape, projection))
                    throw std::runtime_error(tr("the curve cannot be projected onto face %1").arg(picked.faceIndex).toStdString());
                // Only the direct children of the projection are visited, and those that are not
                // edges are passed over.
                for (TopoDS_Iterator it(projection); it.More(); it.Next())
                    if (it.Value().ShapeType() == TopAbs_EDGE)
                        wire.Add(TopoDS::Edge(it.Value()));
            }
            // A curve that left no edge on the picked faces leaves the builder not done. It is
            // skipped without a message, as asking for its wire would throw.
            if (wire.IsDone()) {
                vtl::geometry::GenerateMesh(wire.Wire(), 0, 0);
                wires.push_back(wire.Wire());
            }
        }
        return true;
    } catch (const Standard_Failure& failure) {
        ShowMessage(tr("Cannot project the curves: %1").arg(KernelReason(failure)));
    } catch (const std::exception& error) {
        qWarning() << "projection curves:" << error.what();
        ShowMessage(tr("Cannot project the curves: %1").arg(QString::fromUtf8(error.what())));
    }
    // Both handlers end up here. Wires finished before the failure are dropped, so projectedWires
    // never offers part of a failed run.
    wires.clear();
    return false;
}

void CreateProjectionCurveModel::preview()
{
    if (!compute() || wires.empty())
        return;
    // A copy, as later edits of the list must not reach the render task.
    const std::vector<TopoDS_Wire> shown = wires;
    // The identity pose is deliberate: compute has already applied the body's pose to the curves.
    WithScene([&](vtl::visual::Scene& scene) { scene.previewCurves(shown, vtl::rob::PoseTemplate<float>()); });
}

unsigned CreateProjectionCurveModel::create(const QString& name)
{
    if (!compute())
        return 0;
    return PushPartOfShapes(name, {wires.begin(), wires.end()}, vtl::rob::PoseTemplate<double>());
}

CreatePlanarWireOffsetModel::CreatePlanarWireOffsetModel(QObject* parent) : QObject(parent) {}

CreatePlanarWireOffsetModel::~CreatePlanarWireOffsetModel()
{
    clearPreview();
}

// Failure comes in two forms: a null wire when the edges do not join or the offset does not give
// exactly one wire, and an exception when the edges mix bodies. Callers must handle both.
TopoDS_Wire CreatePlanarWireOffsetModel::offsetWire(double offset)
{
    if (edges.edges.empty())
        return {};
    // Edge coordinates are relative to their body, so edges of two bodies cannot be joined
    // directly. The first entry sets the body: with bodies 4, 4 and 7 the third edge throws.
    // Callers take the pose from the same first entry.
    const unsigned body = edges.edges.front().bodyId;
    BRepBuilderAPI_MakeWire make;
    for (const auto& entry : edges.edges) {
        if (entry.bodyId != body)
            throw std::runtime_error(tr("edges are from different body").toStdString());
        make.Add(entry.edge);
    }
    if (!make.IsDone())
        return {};
    TopoDS_Wire wire = make.Wire();
    ShapeFix_Wire fix;
    fix.Load(wire);
    // FixReorder puts the edges in sequence from end to start. The repaired wire is taken only
    // when the status says that something was changed.
    if (fix.FixReorder() && fix.StatusReorder(ShapeExtend_DONE)) {
        wire = fix.Wire();
        std::fputs("wire fixed\n", stderr);
    }
    TopoDS_Shape result;
    if (!vtl::geometry::GetModelingAlgorithms().offsetWire(wire, offset, result))
        return {};
    // Several wires (an offset splitting the outline) cannot be shown as one.
    if (result.ShapeType() == TopAbs_WIRE)
        return TopoDS::Wire(result);
    // A result that is not itself a wire is still accepted if it contains exactly one. An offset
    // that splits the outline in two gives a count of 2 and so a null wire, as does a count of 0.
    TopoDS_Wire single;
    int count = 0;
    for (TopExp_Explorer it(result, TopAbs_WIRE); it.More(); it.Next(), ++count)
        single = TopoDS::Wire(it.Current());
    return count == 1 ? single : TopoDS_Wire();
}

void CreatePlanarWireOffsetModel::preview(double offset)
{
    try {
        const TopoDS_Wire wire = offsetWire(offset);
        if (wire.IsNull()) {
            // An empty selection stays silent in the preview, while create reports it.
            if (!edges.edges.empty())
                ShowMessage(tr("No offset to preview: the edges form no planar wire, or the offset %1 breaks it")
                                .arg(offset));
            return;
        }
        vtl::geometry::GenerateMesh(wire, 0, 0);
        // A wire that is not null proves that the edge list has a first entry, so front is valid
        // here.
        const auto pose = vtl::rob::PoseTemplate<float>(vtl::physics::GetWorldPose(edges.edges.front().bodyId));
        WithScene([&](vtl::visual::Scene& scene) { scene.previewWire(wire, pose); });
    } catch (const Standard_Failure& failure) {
        ShowMessage(tr("Cannot offset the wire: %1").arg(KernelReason(failure)));
    } catch (const std::exception& error) {
        qWarning() << "planar wire offset:" << error.what();
        ShowMessage(tr("Cannot offset the wire: %1").arg(QString::fromUtf8(error.what())));
    }
}

unsigned CreatePlanarWireOffsetModel::create(double offset, const QString& name)
{
    try {
        const TopoDS_Wire wire = offsetWire(offset);
        if (wire.IsNull()) {
            ShowMessage(tr("Cannot create %1: the edges form no planar wire, or the offset %2 breaks it")
                            .arg(name)
                            .arg(offset));
            return 0;
        }
        vtl::geometry::GenerateMesh(wire, 0, 0);
        const vtl::rob::PoseTemplate<double> pose = vtl::physics::GetWorldPose(edges.edges.front().bodyId);
        // The preview is removed before the part is pushed, so the two are not shown on top of
        // each other.
        clearPreview();
        return PushPartOfShapes(name, {wire}, pose);
    } catch (const Standard_Failure& failure) {
        ShowMessage(tr("Cannot offset the wire: %1").arg(KernelReason(failure)));
    } catch (const std::exception& error) {
        qWarning() << "planar wire offset:" << error.what();
        ShowMessage(tr("Cannot offset the wire: %1").arg(QString::fromUtf8(error.what())));
    }
    return 0;
}

void CreatePlanarWireOffsetModel::clearPreview()
{
    WithScene([](vtl::visual::Scene& scene) { scene.removePreviewCurves(); });
}

}  // namespace plugin::modeling

#include "moc_CreateProjectionCurveModel.cpp"
