/*
 * Computes curves running across a picked base face and previews them or creates them as the
 * bodies of one part. The edges are a cache filled on demand: preview and create go through
 * radialEdges, which runs generate when the cache is empty, and changes to the side faces,
 * machining range or stepover empty it again. A body id and face index of zero mean that no base
 * face is picked, and then nothing is generated. The edges are in the body's own coordinates, so
 * its world pose is added only on output.
 */
#include "plugins/modeling/model/CreateRadialCurvesModel.h"

#include "plugins/modeling/Messages.h"
#include "plugins/modeling/command/BodyCommands.h"
#include "plugins/modeling/model/StationObjectModels.h"

#include "esys/CommandManager.h"
#include "geometry/Mesh.h"
#include "geometry/RadialEdgeGenerator.h"
#include "layout/Body.h"
#include "physics/World.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "sdformat/SdfManager.h"
#include "visual/Scene.h"

#include <BRepBuilderAPI_MakeWire.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>
#include <exception>

namespace plugin::modeling {

namespace {

// The callback runs at once or, without a scene, not at all. State changes that must happen in
// either case therefore belong outside it.
template <typename Call>
void withRadialScene(Call&& call)
{
    if (auto* scene = vtl::visual::Scene::Get())
        call(*scene);
}

}  // namespace

// The radial edges are derived from baseFace, so whoever replaces the face must empty them too. An
// empty list stands both for not yet computed and for computed without result.
struct CreateRadialCurvesModel::Edges
{
    TopoDS_Face baseFace;
    std::vector<TopoDS_Edge> radial;
};

CreateRadialCurvesModel::CreateRadialCurvesModel(QObject* parent)
    : CurveSettingsModel(parent), sideFaces(new vtl::gui::FaceSelectionModel(this)), edges(std::make_unique<Edges>())
{
    // The type is set before the signals are connected, so this initial choice does not trigger
    // clearRadialEdges during construction.
    driveSettingsModel->setStepoverType(vtl::gui::DriveSettingsModel::StepoverType::Adaptive);
    // These four connections keep the cache honest. A further setting that affects the curves
    // needs the same treatment, or preview and create would go on using edges made with the old
    // value.
    connect(sideFaces, &vtl::gui::FaceSelectionModel::faceChanged, this, &CreateRadialCurvesModel::clearRadialEdges);
    connect(machiningRangeModel, &vtl::gui::MachiningRangeModel::regenerateProcessCurve, this,
            &CreateRadialCurvesModel::clearRadialEdges);
    connect(driveSettingsModel, &vtl::gui::DriveSettingsModel::stepoverTypeChanged, this,
            &CreateRadialCurvesModel::clearRadialEdges);
    connect(driveSettingsModel, &vtl::gui::DriveSettingsModel::stepoverChanged, this,
            &CreateRadialCurvesModel::clearRadialEdges);
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &CreateRadialCurvesModel::onOpenPane,
                Qt::SingleShotConnection);
}

CreateRadialCurvesModel::~CreateRadialCurvesModel()
{
    // The highlight and the preview belong to the scene and would stay visible after this object
    // is gone.
    clearBaseFace();
}

void CreateRadialCurvesModel::onOpenPane(QVariantList)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr("Create Radial Curves"));
    // Picking is switched to faces because baseFaceClicked needs a face index along with the body.
    if (auto* tools = vtl::gui::GeometryToolsModel::Get())
        tools->setSelectMode(vtl::gui::GeometryToolsModel::SelectMode::Face);
    curveName = ProposedLayoutName(QStringLiteral("Radial curves"));
    emit curveNameChanged();
}

void CreateRadialCurvesModel::setCurveName(const QString& name)
{
    // An unchanged name emits nothing, which keeps a two-way binding from looping.
    if (curveName == name)
        return;
    curveName = name;
    emit curveNameChanged();
}

unsigned CreateRadialCurvesModel::getRadialCurveCount() const
{
    return unsigned(edges->radial.size());
}

void CreateRadialCurvesModel::baseFaceClicked(unsigned int body, unsigned int face)
{
    // Both comparisons must be made before clearBaseFace, which sets bodyId and faceIndex to zero.
    // They make the click a toggle: with face 3 of body 12 as base, clicking it again only clears
    // it. Clicking a face already used as a side face also leaves no base face.
    const bool same = body == bodyId && face == faceIndex;
    bool side = false;
    for (const auto& picked : sideFaces->getFaces())
        side = side || (picked.bodyId == body && picked.faceIndex == face);
    clearBaseFace();
    if (!same && !side) {
        try {
            auto* picked = sdf::SdfManager::Exists(body) ? sdf::SdfManager::Get<vtl::layout::Body>(body) : nullptr;
            // Face index 0 is refused because zero marks the absence of a face throughout this
            // class.
            if (!picked || face == 0)
                throw std::invalid_argument("no face of a body was picked");
            // The lookup comes before the ids are stored, so if it throws they keep the zeros from
            // clearBaseFace and the model stays without a base face.
            edges->baseFace = vtl::layout::Body::GetBodyFace(body, face);
            bodyId = body;
            faceIndex = face;
            const unsigned part = picked->getObjParentId();
            // Face 3 of a part named Bracket reads "Bracket - Face(3)"; if the parent does not
            // exist, only the part after the name remains.
            baseFaceName = (sdf::SdfManager::Exists(part) ? QString::fromStdString(sdf::SdfManager::Get(part)->getName())
                                                          : QString()) +
                           QStringLiteral(" - Face(") + QString::number(face) + QLatin1Char(')');
            withRadialScene([&](vtl::visual::Scene& scene) { scene.selectBaseFace(bodyId, faceIndex); });
            emit baseFaceNameChanged();
        } catch (const std::exception& error) {
            ShowMessage(tr("Cannot use the face: %1").arg(QString::fromUtf8(error.what())));
        }
    }
    withRadialScene([](vtl::visual::Scene& scene) { scene.removePreviewCurves(); });
}

void CreateRadialCurvesModel::generate()
{
    edges->radial.clear();
    // Listeners are told twice, first of the emptied list and at the end of the final count, so
    // they never keep an old number when the computation stops early or fails.
    emit radialEdgeCountChanged();
    if (bodyId == 0 || faceIndex == 0)
        return;
    withRadialScene([](vtl::visual::Scene& scene) { scene.removePreviewCurves(); });
    try {
        // One number has two meanings: a stepover of 8 is a count of curves when the type is
        // Number and a spacing for the other types.
        const double stepover = driveSettingsModel->getStepover();
        const bool count = driveSettingsModel->getStepoverType() == vtl::gui::DriveSettingsModel::StepoverType::Number;
        // A spacing that is not positive would refine without end; a count of
        // one or less is a single curve at the start of the guideline.
        if (!std::isfinite(stepover) || (!count && !(stepover > 0)))
            throw std::invalid_argument(tr("the spacing of the curves must be positive").toStdString());
        // Side faces matter only for the intersection guideline. For the other guideline types the
        // generator gets an empty list, even if side faces are still picked.
        std::vector<TopoDS_Face> sides;
        if (guidelineType == IntersectionEdges) {
            for (const auto& picked : sideFaces->getFaces())
                sides.push_back(vtl::layout::Body::GetBodyFace(picked.bodyId, picked.faceIndex));
        }
        const vtl::geometry::RadialEdgeGenerator generator(edges->baseFace, guidelineType == InnerBoundary, sides,
                                                           reverseOrder, reverseDirection, false,
                                                           machiningRangeModel->machiningRange, count, stepover);
        // The same flag that told the generator how to read the stepover selects the result, so
        // the two must stay in step.
        edges->radial = count ? generator.getNonAdaptiveRadialEdges() : generator.getAdaptiveRadialEdges();
    } catch (const Standard_Failure& failure) {
        edges->radial.clear();
        const char* message = failure.GetMessageString();
        ShowMessage(tr("Cannot compute the radial curves: %1").arg(QString::fromUtf8(message ? message : "kernel failure")));
    } catch (const std::exception& error) {
        edges->radial.clear();
        ShowMessage(tr("Cannot compute the radial curves: %1")
                        .arg(*error.what() ? QString::fromUtf8(error.what()) : tr("the kernel gave no reason")));
    }
    emit radialEdgeCountChanged();
}

const std::vector<TopoDS_Edge>& CreateRadialCurvesModel::radialEdges()
{
    // An empty result is not remembered, so after a failure the next call computes again and may
    // show the message again. The returned reference is to the cache itself and changes when the
    // cache is cleared.
    if (edges->radial.empty())
        generate();
    return edges->radial;
}

void CreateRadialCurvesModel::preview()
{
    const auto& radial = radialEdges();
    std::vector<TopoDS_Wire> wires;
    // Each edge becomes a wire of its own because the scene's preview takes wires; the curves are
    // not joined to one another.
    for (const TopoDS_Edge& edge : radial)
        wires.push_back(BRepBuilderAPI_MakeWire(edge).Wire());
    if (bodyId == 0)
        return;
    // The scene takes its own copy of the wires for the render thread.
    withRadialScene([&](vtl::visual::Scene& scene) {
        scene.previewCurves(wires, vtl::rob::PoseTemplate<float>(vtl::physics::GetWorldPose(bodyId)));
    });
}

unsigned CreateRadialCurvesModel::create(const QString& name)
{
    const auto& radial = radialEdges();
    // No message is needed here: generate has already shown the reason if it failed.
    if (radial.empty())
        return 0;
    try {
        std::vector<TopoDS_Shape> shapes;
        for (const TopoDS_Edge& edge : radial) {
            // Each edge is meshed and becomes a separate shape, in the order in which the curves
            // were generated.
            vtl::geometry::GenerateMesh(edge, 0, 0);
            shapes.push_back(edge);
        }
        auto* command = new CreatePartMultiBodyCommand(name, shapes, vtl::physics::GetWorldPose(bodyId));
        // The id is read before the command is handed over, so the pointer is not used after the
        // push.
        const unsigned id = command->getPartId();
        vtl::CommandManager::inst()->pushInternal(command);
        return id;
    } catch (const std::exception& error) {
        ShowMessage(tr("Cannot create %1: %2").arg(name, QString::fromUtf8(error.what())));
        return 0;
    }
}

void CreateRadialCurvesModel::clearBaseFace()
{
    // The scene comes first because it needs the old ids to remove the highlight. The signals come
    // last, when every field is reset, so a listener reading the model sees no leftover of the old
    // face.
    withRadialScene([&](vtl::visual::Scene& scene) {
        if (bodyId != 0 && faceIndex != 0)
            scene.clearSelectedFace(bodyId, faceIndex);
        scene.removePreviewCurves();
    });
    bodyId = 0;
    faceIndex = 0;
    baseFaceName.clear();
    edges->baseFace = TopoDS_Face();
    edges->radial.clear();
    emit baseFaceNameChanged();
    emit radialEdgeCountChanged();
}

// Unlike clearBaseFace, this keeps the picked face, so the next preview or create computes new
// edges from it with the changed settings.
void CreateRadialCurvesModel::clearRadialEdges()
{
    edges->radial.clear();
    withRadialScene([](vtl::visual::Scene& scene) { scene.removePreviewCurves(); });
    emit radialEdgeCountChanged();
}

}  // namespace plugin::modeling

#include "moc_CreateRadialCurvesModel.cpp"
