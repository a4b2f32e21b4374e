/*
 * Keeps rows of iso curves in step with one picked face and the three settings models. A picked
 * face or a changed setting leads to updateIso, which empties the rows, generates them anew from
 * the face and settings, and draws them. The rows are the shared result: the preview samples them,
 * generating is enabled while there are some, and createMfgShapes turns them into shapes. Loading
 * an operation goes through the same face pick and setters as the user's input, so it needs no
 * separate way to build the curves.
 */
#include "plugins/process/model/SingleSurfaceIsoCurveMfgModel.h"

#include "plugins/process/model/CurveSettings.h"
#include "plugins/process/model/FaceLabel.h"
#include "plugins/process/model/PreviewScene.h"

#include "geometry/GeometryUtils.h"
#include "geometry/IsoparametricCurvesGenerator.h"
#include "geometry/MfgVectors.h"
#include "geometry/PointList.h"
#include "qmlgui/model/GeometryScene.h"
#include "qmlgui/model/SlotGuard.h"
#include "task/EdgeMfgShape.h"
#include "task/ProcessParams.h"

#include <BRep_Tool.hxx>
#include <Geom_Surface.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>

namespace plugin::process {

namespace {

using SingleIsoType = vtl::gui::IsoDirectionOrderModel::IsoType;
using IsoStepoverType = vtl::gui::DriveSettingsModel::StepoverType;
using IsoMotionPattern = vtl::gui::DriveSettingsModel::MotionPattern;

constexpr const char* kSingleSurfaceIsoWho = "SingleSurfaceIsoCurveMfgModel";

// Serves the direction and the order alike: the sign is split off here, while the U or V axis is
// asked of the direction alone.
bool isNegative(SingleIsoType type)
{
    return type == SingleIsoType::NegativeV || type == SingleIsoType::NegativeU;
}

} // namespace

SingleSurfaceIsoCurveMfgModel::SingleSurfaceIsoCurveMfgModel()
    : isoDirectionOrderModel(new vtl::gui::IsoDirectionOrderModel(this))
    , machiningRangeModel(new vtl::gui::MachiningRangeModel(this))
    , driveSettingsModel(new vtl::gui::DriveSettingsModel(this))
{
    using Drive = vtl::gui::DriveSettingsModel;
    // Each of these signals ends in a full regeneration, because every one of the settings feeds
    // the generator or the links drawn between the rows.
    connect(machiningRangeModel, &vtl::gui::MachiningRangeModel::regenerateProcessCurve, this,
            &SingleSurfaceIsoCurveMfgModel::updateIso);
    connect(driveSettingsModel, &Drive::stepoverTypeChanged, this, &SingleSurfaceIsoCurveMfgModel::updateIso);
    connect(driveSettingsModel, &Drive::stepoverChanged, this, &SingleSurfaceIsoCurveMfgModel::updateIso);
    connect(driveSettingsModel, &Drive::motionPatternChanged, this, &SingleSurfaceIsoCurveMfgModel::updateIso);
    connect(isoDirectionOrderModel, &vtl::gui::IsoDirectionOrderModel::paramsChanged, this,
            &SingleSurfaceIsoCurveMfgModel::updateIso);
}

// The indicator is deleted here because clear() only hides it, and returns early when no face is
// picked.
SingleSurfaceIsoCurveMfgModel::~SingleSurfaceIsoCurveMfgModel()
{
    vtl::gui::GeometryScene::Get().deleteUVIndicator();
    clear();
}

// The signal goes out even when the same model is assigned again; the two setters below do
// likewise.
void SingleSurfaceIsoCurveMfgModel::setIsoDirectionOrderModel(vtl::gui::IsoDirectionOrderModel* model)
{
    if (model != isoDirectionOrderModel)
        isoDirectionOrderModel = model;
    emit isoDirectionOrderModelChanged();
}

void SingleSurfaceIsoCurveMfgModel::setMachiningRangeModel(vtl::gui::MachiningRangeModel* model)
{
    if (model != machiningRangeModel)
        machiningRangeModel = model;
    emit machiningRangeModelChanged();
}

void SingleSurfaceIsoCurveMfgModel::setDriveSettingsModel(vtl::gui::DriveSettingsModel* model)
{
    if (model != driveSettingsModel)
        driveSettingsModel = model;
    emit driveSettingsModelChanged();
}

// The old face is cleared before the new one is looked up, so a pick that can't be resolved leaves
// no face rather than the previous one.
void SingleSurfaceIsoCurveMfgModel::faceClicked(uint newBodyId, uint newFaceIndex)
{
    if (newBodyId == bodyId && newFaceIndex == faceIndex)
        return;
    clear();
    vtl::gui::Guarded(kSingleSurfaceIsoWho, "picking a face", [&] {
        TopoDS_Face picked;
        if (!vtl::gui::LookupBodyFace(newBodyId, newFaceIndex, picked, kSingleSurfaceIsoWho))
            return;
        // The ids must be set before updateIso, which reads them from the members and does nothing
        // while either is 0.
        bodyId = newBodyId;
        faceIndex = newFaceIndex;
        auto& scene = vtl::gui::GeometryScene::Get();
        PreviewScene::Get().clearSelections();
        scene.selectBaseFace(bodyId, faceIndex);
        scene.showUVIndicator(scene.bodyFaceInWorld(bodyId, faceIndex));
        faceName = FaceLabel(bodyId, faceIndex);
        emit faceChanged();
        updateIso();
    });
}

// Id 0 stands for no face. Returning early here spares the scene calls and signals when there is
// nothing to drop; the settings models keep their values in either case.
void SingleSurfaceIsoCurveMfgModel::clear()
{
    if (bodyId == 0 && faceIndex == 0)
        return;
    auto& scene = vtl::gui::GeometryScene::Get();
    scene.clearSelectedFaces();
    PreviewScene::Get().removePreviewCurves();
    scene.hideUVIndicator();
    bodyId = 0;
    faceIndex = 0;
    faceName.clear();
    rows.clear();
    emit faceChanged();
    emit generateEnabledChanged();
}

// Generating is disabled first and enabled again only once there are new rows, so a failed or
// empty run leaves it disabled. The old curves are removed before the new ones are computed for
// the same reason: nothing stale stays on screen.
void SingleSurfaceIsoCurveMfgModel::updateIso()
{
    rows.clear();
    emit generateEnabledChanged();
    // Set before the check for a face, so the flag follows the motion pattern even with none
    // picked, and before regenerate(), which passes it to the generator.
    setIsZigZag(driveSettingsModel->getMotionPattern() == IsoMotionPattern::ZigZag);
    if (bodyId == 0 || faceIndex == 0)
        return;
    PreviewScene::Get().removePreviewCurves();
    vtl::gui::Guarded(kSingleSurfaceIsoWho, "generating the iso curves", [&] { regenerate(); });
    if (rows.empty())
        return;
    vtl::gui::Guarded(kSingleSurfaceIsoWho, "drawing the preview", [&] { preview(); });
    emit generateEnabledChanged();
}

void SingleSurfaceIsoCurveMfgModel::regenerate()
{
    if (!vtl::gui::LookupBodyFace(bodyId, faceIndex, face, kSingleSurfaceIsoWho))
        return;
    const double stepover = driveSettingsModel->getStepover();
    // A stepover sizes the generator's loop: what is not a finite number
    // gives no curves, as zero and negative ones do.
    if (!std::isfinite(stepover))
        return;
    const SingleIsoType direction = isoDirectionOrderModel->getDirection();
    const SingleIsoType order = isoDirectionOrderModel->getOrder();
    // The direction supplies both the axis and a sign, the order only a sign. The stepover goes in
    // as one value for either type, with the flag before it telling the generator whether the type
    // is Number.
    const vtl::geometry::IsoparametricCurvesGenerator generator(
        vtl::geometry::BodyFace(bodyId, faceIndex), face, vtl::gui::IsoDirectionOrderModel::IsU(direction),
        isNegative(direction), isNegative(order), machiningRangeModel->machiningRange,
        driveSettingsModel->getStepoverType() == IsoStepoverType::Number, stepover, getIsZigZag());
    // Filled locally and moved at the end: if the generator throws halfway, the member rows stay
    // empty instead of holding part of a result.
    Rows generated;
    generator.generate(generated);
    rows = std::move(generated);
}

// Builds one polyline for each curve piece and, for zigzag, a two-point link from the end of the
// last polyline to the start of the next row. Three rows of one piece each thus give five
// polylines, two of them links.
void SingleSurfaceIsoCurveMfgModel::preview()
{
    auto points = std::make_unique<vtl::geometry::PointList>();
    const bool links = driveSettingsModel->getMotionPattern() == IsoMotionPattern::ZigZag;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t piece = 0; piece < rows[row].size(); ++piece) {
            const vtl::geometry::IsoCurve& iso = rows[row][piece];
            auto sampled = vtl::geometry::GetParameterCurvePoints(iso.curve, iso.start, iso.end);
            if (sampled.empty())
                continue;
            // Only a row's first piece is linked, so gaps between pieces of the same row stay
            // open. The link has to be added before the move below, which empties the sampled
            // points.
            if (links && row > 0 && piece == 0 && !points->empty() && !points->back().empty())
                points->push_back({points->back().back(), sampled.front()});
            points->push_back(std::move(sampled));
        }
    }
    if (points->empty())
        return;
    const vtl::geometry::IsoCurve& first = rows.front().front();
    gp_Pnt at;
    gp_Vec tangent;
    // D1 yields the point and the first derivative at the start parameter; only the derivative is
    // used, for the arrow. It follows the curve's rising parameter, hence the reversal for
    // negative directions.
    first.curve.D1(first.start, at, tangent);
    if (isNegative(isoDirectionOrderModel->getDirection()))
        tangent.Reverse();
    PreviewScene::Get().addPreviewCurvesWithDirection(
        bodyId, std::move(points),
        vtl::rob::Vec3Template<float>(float(tangent.X()), float(tangent.Y()), float(tangent.Z())));
}

// Rows become shapes and their pieces become links of one chain: three rows with the middle one
// split in two give three shapes with chains of 1, 2 and 1. The list is empty when there are no
// rows or the face can't be found any more.
std::vector<std::shared_ptr<vtl::task::MfgShape>> SingleSurfaceIsoCurveMfgModel::createMfgShapes()
{
    std::vector<std::shared_ptr<vtl::task::MfgShape>> shapes;
    if (rows.empty())
        return shapes;
    TopoDS_Face target;
    if (!vtl::gui::LookupBodyFace(bodyId, faceIndex, target, kSingleSurfaceIsoWho))
        return shapes;
    // The surface comes with the face's location applied, so the edges built on it lie where the
    // face does.
    const opencascade::handle<Geom_Surface> surface = BRep_Tool::Surface(target);
    for (const auto& row : rows) {
        std::vector<vtl::geometry::MfgVectors> chain;
        for (const vtl::geometry::IsoCurve& iso : row) {
            const TopoDS_Edge edge = vtl::geometry::CreateEdgeFromIsoCurve(iso.curve, surface, iso.start, iso.end);
            vtl::geometry::MfgVectors vectors;
            vectors.generate(edge, target, 4);
            chain.push_back(std::move(vectors));
        }
        shapes.push_back(std::make_shared<vtl::task::EdgeMfgShape>(std::move(chain), bodyId));
    }
    return shapes;
}

// Direction and order are stored by name, the form in which loadOperation reads them back.
std::unique_ptr<vtl::task::ProcessParams> SingleSurfaceIsoCurveMfgModel::createProcessParams()
{
    auto params = std::make_unique<vtl::task::SingleIsoParams>();
    params->face = vtl::geometry::BodyFace(bodyId, faceIndex);
    params->direction = NameOf(isoDirectionOrderModel->getDirection());
    params->order = NameOf(isoDirectionOrderModel->getOrder());
    StoreCurveSettings(*params, *machiningRangeModel, *driveSettingsModel);
    return params;
}

void SingleSurfaceIsoCurveMfgModel::loadOperation()
{
    MfgModel::loadOperation();
    const auto element = processElement("process_singleiso");
    if (!element)
        throw std::runtime_error("the operation holds no \"process_singleiso\"");
    const vtl::task::SingleIsoParams params(element);
    // Every name is checked before anything changes.
    const auto direction = ValueNamed<SingleIsoType>(params.direction, "direction");
    const auto order = ValueNamed<SingleIsoType>(params.order, "order");
    const StoredDrive names = CheckStoredDrive(params);

    // The face goes first, so that changes signalled by the setters below regenerate on the stored
    // face, not on the one picked before. If that face is already picked the call does nothing,
    // and the settings are still loaded.
    faceClicked(params.face.bodyId, params.face.faceIndex);
    isoDirectionOrderModel->setDirection(direction);
    isoDirectionOrderModel->setOrder(order);
    LoadCurveSettings(params, names, *machiningRangeModel, *driveSettingsModel);
}

} // namespace plugin::process

#include "moc_SingleSurfaceIsoCurveMfgModel.cpp"
