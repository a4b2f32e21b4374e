/*
 * Turns a picked face and the drive and range settings into iso-parametric lines, shows them as a
 * preview and builds a part from them. faceClicked stores the face and calls updateIso, which
 * recomputes the shared line set that the count, pieces and create all read. Changes to the
 * stepover or machining range lead to updateIso as well. A body id of 0 means that no face is
 * held, and clear returns to that state after a successful create, before another pick and on
 * destruction.
 */
#include "plugins/modeling/model/CreateIsoparametricCurvesModel.h"

#include "plugins/modeling/Messages.h"
#include "plugins/modeling/command/BodyCommands.h"
#include "plugins/modeling/model/StationObjectModels.h"

#include "common/AppLogger.h"
#include "esys/CommandManager.h"
#include "geometry/GeometryUtils.h"
#include "geometry/IsoCurve.h"
#include "geometry/IsoparametricCurvesGenerator.h"
#include "geometry/Mesh.h"
#include "geometry/PointList.h"
#include "layout/Body.h"
#include "physics/World.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "sdformat/SdfManager.h"
#include "visual/Scene.h"

#include <BRep_Tool.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <cmath>
#include <exception>
#include <string>
#include <vector>

namespace plugin::modeling {

// Defined here so that the header does not need the IsoCurve type. The destructor must therefore
// stay in this file, where the unique_ptr sees the complete struct.
struct CreateIsoparametricCurvesModel::Curves
{
    // The outer vector holds the lines and the inner one the pieces of each line, as one line may
    // consist of several.
    std::vector<std::vector<vtl::geometry::IsoCurve>> lines;
};

CreateIsoparametricCurvesModel::CreateIsoparametricCurvesModel(QObject* parent)
    : CurveSettingsModel(parent),
      curves(std::make_unique<Curves>())
{
    connect(machiningRangeModel, &vtl::gui::MachiningRangeModel::regenerateProcessCurve, this,
            &CreateIsoparametricCurvesModel::updateIso);
    connect(driveSettingsModel, &vtl::gui::DriveSettingsModel::stepoverTypeChanged, this,
            &CreateIsoparametricCurvesModel::updateIso);
    connect(driveSettingsModel, &vtl::gui::DriveSettingsModel::stepoverChanged, this,
            &CreateIsoparametricCurvesModel::updateIso);
    // The connection is dropped after its first delivery, so panes opened later do not reset the
    // title, selection mode and name on behalf of this model.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &CreateIsoparametricCurvesModel::onOpenPane,
                Qt::SingleShotConnection);
}

CreateIsoparametricCurvesModel::~CreateIsoparametricCurvesModel()
{
    // Has to run while the face ids are still set, since it uses them to unmark the face. The
    // indicator is only hidden there and is deleted below.
    clear();
    if (auto* scene = vtl::visual::Scene::Get())
        scene->deleteUVIndicatorVisual();
}

void CreateIsoparametricCurvesModel::onOpenPane(QVariantList)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr("Create Isoparametric Curves"));
    if (auto* tools = vtl::gui::GeometryToolsModel::Get())
        tools->setSelectMode(vtl::gui::GeometryToolsModel::SelectMode::Face);
    curveName = ProposedLayoutName(QStringLiteral("Isoparametric curves"));
    emit curveNameChanged();
}

void CreateIsoparametricCurvesModel::setCurveName(const QString& name)
{
    if (curveName == name)
        return;
    curveName = name;
    emit curveNameChanged();
}

void CreateIsoparametricCurvesModel::setDirection(IsoType value)
{
    if (direction == value)
        return;
    direction = value;
    emit directionChanged();
}

void CreateIsoparametricCurvesModel::setOrder(IsoType value)
{
    if (order == value)
        return;
    order = value;
    emit orderChanged();
}

unsigned CreateIsoparametricCurvesModel::getCurvesCount() const
{
    return unsigned(curves->lines.size());
}

// Picking the face already held does nothing, so its lines are not computed again. For another
// face the old one is released first, while its ids are still known.
void CreateIsoparametricCurvesModel::faceClicked(unsigned int body, unsigned int face)
{
    if (body == bodyId && face == faceIndex)
        return;
    clear();
    try {
        auto* picked = sdf::SdfManager::Exists(body) ? sdf::SdfManager::Get<vtl::layout::Body>(body) : nullptr;
        // Throwing sends a bad pick through the same path as a failing scene or body call: a
        // message is shown and no face is held.
        if (!picked || face == 0)
            throw std::invalid_argument("no face of a body was picked");
        bodyId = body;
        faceIndex = face;
        if (auto* scene = vtl::visual::Scene::Get()) {
            scene->selectBaseFace(bodyId, faceIndex);
            scene->showUVIndicatorVisual(vtl::visual::Scene::GetBodyFaceInWorld(bodyId, faceIndex));
        }
        const unsigned part = picked->getObjParentId();
        const QString partName = sdf::SdfManager::Exists(part) ? QString::fromStdString(sdf::SdfManager::Get(part)->getName())
                                                               : QString();
        // Face 3 of a part named Plate reads "Plate - Face(3)". The part name stays empty when the
        // parent object does not exist.
        faceName = partName + QStringLiteral(" - Face(") + QString::number(faceIndex) + QLatin1Char(')');
    } catch (const std::exception& error) {
        // With both ids back at 0, the updateIso call below stops early and computes nothing for
        // the refused face.
        bodyId = 0;
        faceIndex = 0;
        ShowMessage(tr("Cannot use the face: %1").arg(QString::fromUtf8(error.what())));
    }
    emit faceChanged();
    updateIso();
}

void CreateIsoparametricCurvesModel::updateIso()
{
    // The old lines go first and the change is announced, so each early return below leaves a
    // count of 0 and not lines of earlier settings.
    curves->lines.clear();
    emit curvesChanged();
    if (bodyId == 0 || faceIndex == 0)
        return;
    auto* scene = vtl::visual::Scene::Get();
    if (scene)
        scene->removePreviewCurves();
    try {
        const double stepover = driveSettingsModel->getStepover();
        // Tells the generator whether the stepover value is to be read as a number of lines.
        const bool count = driveSettingsModel->getStepoverType() == vtl::gui::DriveSettingsModel::StepoverType::Number;
        // A spacing that never advances gives no lines rather than no end.
        if (!(stepover > 1e-12) || !std::isfinite(stepover))
            return;
        const TopoDS_Face& face = vtl::layout::Body::GetBodyFace(bodyId, faceIndex);
        // The direction gives both the parameter and the sign, while only the sign of the order is
        // used. For example, NegativeU with order PositiveV gives alongU true, reverseDirection
        // true and reverseOrder false.
        const bool alongU = direction == PositiveU || direction == NegativeU;
        const bool reverseDirection = direction == NegativeU || direction == NegativeV;
        const bool reverseOrder = order == NegativeU || order == NegativeV;
        vtl::geometry::IsoparametricCurvesGenerator(vtl::geometry::BodyFace(bodyId, faceIndex), face, alongU,
                                                    reverseDirection, reverseOrder,
                                                    machiningRangeModel->machiningRange, count, stepover, false)
            .generate(curves->lines);
        // The preview below reads the first piece of the first line, so both levels must be
        // non-empty.
        if (curves->lines.empty() || curves->lines.front().empty())
            return;
        if (scene) {
            // Each piece is sampled over its own parameter range and added as a separate entry, so
            // the pieces of a line are not merged.
            auto* points = new vtl::geometry::PointList();
            for (const auto& line : curves->lines)
                for (const auto& piece : line)
                    points->push_back(vtl::geometry::GetParameterCurvePoints(piece.curve, piece.first, piece.last));
            const auto& first = curves->lines.front().front();
            gp_Pnt at;
            gp_Vec d1;
            // D1 yields the point and the tangent for rising parameter values. Reversed travel
            // runs against it, so a tangent of (0, 0, 2) is passed on as (0, 0, -2).
            first.curve.D1(first.first, at, d1);
            if (reverseDirection)
                d1.Reverse();
            scene->addPreviewCurvesWithDirection(bodyId, points,
                                                 vtl::rob::Vec3Template<float>(float(d1.X()), float(d1.Y()), float(d1.Z())));
        }
        // The first signal announced the emptied set; this one lets the count be read again now
        // that the lines are there.
        emit curvesChanged();
    } catch (const Standard_Failure& failure) {
        // A failure may come after some lines were already added. They are dropped so that create
        // cannot build a part from an incomplete set.
        curves->lines.clear();
        // A kernel failure may carry no text, in which case a fixed phrase takes its place.
        const char* message = failure.GetMessageString();
        ShowMessage(tr("Cannot compute the iso-parametric curves: %1").arg(QString::fromUtf8(message ? message : "kernel failure")));
        emit curvesChanged();
    } catch (const std::exception& error) {
        curves->lines.clear();
        ShowMessage(tr("Cannot compute the iso-parametric curves: %1").arg(QString::fromUtf8(error.what())));
        emit curvesChanged();
    }
}

// Evaluates each stored curve at the two ends of its piece. A line without pieces still gets an
// empty entry, so an index into the result matches the index of the line.
std::vector<std::vector<CreateIsoparametricCurvesModel::Piece>> CreateIsoparametricCurvesModel::pieces() const
{
    std::vector<std::vector<Piece>> result;
    for (const auto& line : curves->lines) {
        auto& out = result.emplace_back();
        for (const auto& piece : line) {
            const gp_Pnt a = piece.curve.Value(piece.first);
            const gp_Pnt b = piece.curve.Value(piece.last);
            out.push_back({{a.X(), a.Y(), a.Z()}, {b.X(), b.Y(), b.Z()}});
        }
    }
    return result;
}

// Uses the lines of the last updateIso call as they are and computes none itself. If anything
// throws, the face and the lines stay in place, so the call can be repeated without a new pick.
unsigned CreateIsoparametricCurvesModel::create(const QString& name)
{
    try {
        if (bodyId == 0)
            throw std::logic_error("pick a face first");
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(vtl::layout::Body::GetBodyFace(bodyId, faceIndex));
        std::vector<TopoDS_Shape> shapes;
        for (const auto& line : curves->lines) {
            for (const auto& piece : line) {
                // The edge is built on the surface of the face and limited to the range of the
                // piece, so trimming by the machining range carries over into the part.
                const TopoDS_Edge edge = vtl::geometry::CreateEdgeFromIsoCurve(piece.curve, surface, piece.first, piece.last);
                vtl::geometry::GenerateMesh(edge, 0, 0);
                shapes.push_back(edge);
            }
        }
        // The edges are in the frame of the body, so its world pose goes along to place the new
        // part over the original face.
        auto* command = new CreatePartMultiBodyCommand(name, shapes, vtl::physics::GetWorldPose(bodyId));
        // Read before the command is handed to the manager, so that the pointer is not used
        // afterwards.
        const unsigned id = command->getPartId();
        vtl::CommandManager::inst()->pushInternal(command);
        clear();
        return id;
    } catch (const Standard_Failure& failure) {
        const char* message = failure.GetMessageString();
        ShowMessage(tr("Cannot create %1: %2").arg(name, QString::fromUtf8(message ? message : "kernel failure")));
    } catch (const std::exception& error) {
        ShowMessage(tr("Cannot create %1: %2").arg(name, QString::fromUtf8(error.what())));
    }
    return 0;
}

void CreateIsoparametricCurvesModel::clear()
{
    // With no face held there is nothing to release, so repeated calls send no signals.
    if (bodyId == 0 && faceIndex == 0)
        return;
    if (auto* scene = vtl::visual::Scene::Get()) {
        // A body deleted meanwhile has no visual to unmark, which must not
        // keep the model (or its destructor) from letting go of the face.
        try {
            scene->clearSelectedFace(bodyId, faceIndex);
        } catch (const std::exception& error) {
            vtl::AppLogger::inst().warn(std::string("isoparametric curves: unmark the face: ") + error.what());
        }
        scene->removePreviewCurves();
        scene->hideUVIndicatorVisual();
    }
    // The ids are reset only after the scene calls above, which need them to find the marked face.
    bodyId = 0;
    faceIndex = 0;
    faceName.clear();
    curves->lines.clear();
    emit faceChanged();
    emit curvesChanged();
}

}  // namespace plugin::modeling

#include "moc_CreateIsoparametricCurvesModel.cpp"
