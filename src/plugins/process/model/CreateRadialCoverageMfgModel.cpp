/*
 * Turns a picked base face into radial edges, shows them as preview wires and hands them on as
 * shapes and stored parameters. Signals from the side faces, the machining range and the drive
 * settings run clearRadialEdges, which empties the held edges; preview and createMfgShapes compute
 * them again when they find none. Whether Generate is enabled rests on the base face's name, the
 * guideline type and either the hole in the face or the picked side faces. Loading sends stored
 * values through the same click handler and setters that the page uses, so the order of its steps
 * matters.
 */
#include "plugins/process/model/CreateRadialCoverageMfgModel.h"

#include "plugins/process/model/CurveSettings.h"
#include "plugins/process/model/FaceLabel.h"
#include "plugins/process/model/PreviewScene.h"

#include "geometry/GeometryUtils.h"
#include "geometry/MfgVectors.h"
#include "geometry/RadialEdgeGenerator.h"
#include "layout/Body.h"
#include "physics/World.h"
#include "qmlgui/model/GeometryScene.h"
#include "qmlgui/model/SlotGuard.h"
#include "task/EdgeMfgShape.h"
#include "task/ProcessParams.h"

#include <BRepBuilderAPI_MakeWire.hxx>

#include <algorithm>

namespace plugin::process {

namespace {

constexpr const char* kRadialCoverageWho = "CreateRadialCoverageMfgModel";
using RadialStepoverType = vtl::gui::DriveSettingsModel::StepoverType;
using RadialMotionPattern = vtl::gui::DriveSettingsModel::MotionPattern;
using RadialGuidelineType = CreateRadialCoverageMfgModel::GuidelineType;

} // namespace

CreateRadialCoverageMfgModel::CreateRadialCoverageMfgModel()
    : sideFaces(new vtl::gui::FaceSelectionModel(this))
    , machiningRangeModel(new vtl::gui::MachiningRangeModel(this))
    , driveSettingsModel(new vtl::gui::DriveSettingsModel(this))
{
    // Set before the connections below, so choosing the default does not run clearRadialEdges
    // during construction.
    driveSettingsModel->setStepoverType(RadialStepoverType::Adaptive);
    const auto clear = [this] { clearRadialEdges(); };
    connect(sideFaces, &vtl::gui::FaceSelectionModel::faceChanged, this, clear);
    connect(machiningRangeModel, &vtl::gui::MachiningRangeModel::regenerateProcessCurve, this, clear);
    connect(driveSettingsModel, &vtl::gui::DriveSettingsModel::stepoverTypeChanged, this, clear);
    connect(driveSettingsModel, &vtl::gui::DriveSettingsModel::stepoverChanged, this, clear);
    connect(driveSettingsModel, &vtl::gui::DriveSettingsModel::motionPatternChanged, this, clear);
}

CreateRadialCoverageMfgModel::~CreateRadialCoverageMfgModel()
{
    // With these links cut, nothing the three models emit can run clearRadialEdges while the page
    // is being torn down.
    disconnect(sideFaces, nullptr, this, nullptr);
    disconnect(machiningRangeModel, nullptr, this, nullptr);
    disconnect(driveSettingsModel, nullptr, this, nullptr);
    // The highlight and the preview curves belong to shared scenes and would outlast this object
    // if they were not removed here.
    clearBaseFace();
}

// Swaps the pointer without deleting the previous model. The one made in the constructor stays a
// child of this object and is freed with it.
void CreateRadialCoverageMfgModel::setMachiningRangeModel(vtl::gui::MachiningRangeModel* model)
{
    if (model == machiningRangeModel)
        return;
    machiningRangeModel = model;
    emit machiningRangeModelChanged();
}

void CreateRadialCoverageMfgModel::setDriveSettingsModel(vtl::gui::DriveSettingsModel* model)
{
    if (model == driveSettingsModel)
        return;
    driveSettingsModel = model;
    emit driveSettingsModelChanged();
}

void CreateRadialCoverageMfgModel::writeReverseDirection(bool on)
{
    if (on == reverseDirection)
        return;
    reverseDirection = on;
    emit reverseDirectionChanged();
}

void CreateRadialCoverageMfgModel::writeReverseOrder(bool on)
{
    if (on == reverseOrder)
        return;
    reverseOrder = on;
    emit reverseOrderChanged();
}

void CreateRadialCoverageMfgModel::setGuidelineType(RadialGuidelineType type)
{
    // The page follows with clearRadialEdges, which tells Generate to look
    // again.
    guidelineType = type;
}

void CreateRadialCoverageMfgModel::baseFaceClicked(uint bodyId, uint faceIndex)
{
    const vtl::geometry::BodyFace clicked(bodyId, faceIndex);
    const auto& sides = sideFaces->getFaces();
    const bool isSide = std::any_of(sides.begin(), sides.end(), [&](const vtl::geometry::BodyFace& side) {
        return side.bodyId == bodyId && side.faceIndex == faceIndex;
    });
    // A second click on the base face unselects it; a side face cannot be
    // the base face.
    const bool drop = (clicked.bodyId == baseFace.bodyId && clicked.faceIndex == baseFace.faceIndex) || isSide;
    // drop has to be settled before this call, which resets baseFace to {0, 0}. With {7, 3} as the
    // base face, a click on {7, 3} just clears it, while a click on {7, 4} replaces it unless {7,
    // 4} is a side face.
    clearBaseFace();
    if (!drop) {
        TopoDS_Face picked;
        if (vtl::gui::LookupBodyFace(bodyId, faceIndex, picked, kRadialCoverageWho)) {
            baseFace = clicked;
            face = picked;
            // Looking for the hole once per pick lets isGenerateEnabled and generateHint answer
            // without any geometry work.
            faceHasHole = OccCall([&] { return vtl::geometry::GetMinInnerWire(face).has_value(); });
            // The name is filled in after the lookup and the hole test have both come through,
            // because isGenerateEnabled takes a non-empty name as a picked base face.
            baseFaceName = FaceLabel(bodyId, faceIndex);
            vtl::gui::GeometryScene::Get().selectBaseFace(bodyId, faceIndex);
            emit baseFaceNameChanged();
        }
    }
    PreviewScene::Get().removePreviewCurves();
    emit generateEnabledChanged();
}

void CreateRadialCoverageMfgModel::clearBaseFace()
{
    // The side faces keep their highlight.
    if (baseFaceValid())
        vtl::gui::GeometryScene::Get().clearSelectedFace(baseFace.bodyId, baseFace.faceIndex);
    PreviewScene::Get().removePreviewCurves();
    // The highlight call above needs the old ids, so they are reset after it.
    baseFace = {0, 0};
    face.Nullify();
    faceHasHole = false;
    baseFaceName.clear();
    emit baseFaceNameChanged();
    // The edges were computed on the face that is now gone, so they cannot be kept for the next
    // one.
    radialEdges.clear();
    previewWires.clear();
    emit radialEdgeCountChanged();
    emit generateEnabledChanged();
}

void CreateRadialCoverageMfgModel::clearRadialEdges()
{
    // computeRadialEdges takes the zigzag flag from getIsZigZag, not from the drive settings. A
    // changed motion pattern therefore reaches the generator through this line.
    setIsZigZag(driveSettingsModel->getMotionPattern() == RadialMotionPattern::ZigZag);
    radialEdges.clear();
    previewWires.clear();
    PreviewScene::Get().removePreviewCurves();
    emit radialEdgeCountChanged();
    emit generateEnabledChanged();
}

void CreateRadialCoverageMfgModel::computeRadialEdges()
{
    // Emptying the list first means that a failure further down leaves no stale edges, and the
    // next preview or createMfgShapes tries again.
    radialEdges.clear();
    emit radialEdgeCountChanged();
    if (!baseFaceValid())
        return;
    PreviewScene::Get().removePreviewCurves();
    // Stays empty for the inner boundary, even if side faces are still picked.
    std::vector<TopoDS_Face> sides;
    if (guidelineType == RadialGuidelineType::IntersectionEdges)
        for (const auto& side : sideFaces->getFaces())
            sides.push_back(vtl::layout::Body::GetBodyFace(side.bodyId, side.faceIndex));
    lastCountMode = driveSettingsModel->getStepoverType() == RadialStepoverType::Number;
    const vtl::geometry::RadialEdgeGenerator generator(face, guidelineType == RadialGuidelineType::InnerBoundary,
                                                       std::move(sides), reverseOrder, reverseDirection,
                                                       getIsZigZag(), machiningRangeModel->machiningRange,
                                                       lastCountMode, driveSettingsModel->getStepover());
    // OccCall turns an OpenCASCADE Standard_Failure into a std::runtime_error. The assignment
    // takes place only if the generator finishes, so a half-made result is never held.
    radialEdges = OccCall([&] {
        return lastCountMode ? generator.getNonAdaptiveRadialEdges() : generator.getAdaptiveRadialEdges();
    });
    emit radialEdgeCountChanged();
}

void CreateRadialCoverageMfgModel::preview()
{
    // A face the generator cannot cut is logged; the page stays usable.
    vtl::gui::Guarded(kRadialCoverageWho, "computing the radial edges", [&] {
        // Edges from an earlier call are reused, so a second preview with unchanged inputs just
        // rebuilds the wires.
        if (radialEdges.empty())
            computeRadialEdges();
        previewWires.clear();
        for (const TopoDS_Edge& edge : radialEdges)
            previewWires.push_back(BRepBuilderAPI_MakeWire(edge).Wire());
        // The pose is read anew for each preview, so the curves are placed by where the body is
        // now and not by where it was when the edges were computed.
        PreviewScene::Get().previewCurves(previewWires,
                                          vtl::rob::PoseTemplate<float>(vtl::physics::GetWorldPose(baseFace.bodyId)));
    });
}

bool CreateRadialCoverageMfgModel::isGenerateEnabled() const
{
    if (baseFaceName.isEmpty())
        return false;
    // Side faces play no part for this guideline; the hole found at the click decides alone.
    if (guidelineType == RadialGuidelineType::InnerBoundary)
        return faceHasHole;
    return sideFaces && sideFaces->hasFace();
}

QString CreateRadialCoverageMfgModel::generateHint() const
{
    if (baseFaceName.isEmpty())
        return tr("Pick a base face first.");
    if (guidelineType == RadialGuidelineType::InnerBoundary && !faceHasHole)
        return tr("%1 has no inner boundary: it has no hole.").arg(baseFaceName);
    if (isGenerateEnabled())
        return {};
    // Reached when a base face is picked and the guideline is the intersection edges, but no side
    // face has been chosen.
    return tr("Pick at least one side face first.");
}

std::vector<std::shared_ptr<vtl::task::MfgShape>> CreateRadialCoverageMfgModel::createMfgShapes()
{
    // There is no guard here as there is in preview, so a failed computation goes on to the
    // caller.
    if (radialEdges.empty())
        computeRadialEdges();
    std::vector<std::shared_ptr<vtl::task::MfgShape>> shapes;
    // One shape per edge, in the order of radialEdges; without edges the result is empty.
    for (const TopoDS_Edge& edge : radialEdges) {
        vtl::geometry::MfgVectors vectors;
        vectors.generate(edge, face, 4);
        shapes.push_back(std::make_shared<vtl::task::EdgeMfgShape>(vectors, baseFace.bodyId));
    }
    return shapes;
}

std::unique_ptr<vtl::task::ProcessParams> CreateRadialCoverageMfgModel::createProcessParams()
{
    auto params = std::make_unique<vtl::task::RadialCoverageParams>();
    params->face = baseFace;
    params->guidelineType = NameOf(guidelineType);
    // Side faces left over from an earlier guideline choice are not stored for an inner boundary,
    // just as computeRadialEdges ignores them.
    if (guidelineType == RadialGuidelineType::IntersectionEdges)
        params->sideFaces = sideFaces->getFaces();
    params->reverseDirection = reverseDirection;
    params->reverseOrder = reverseOrder;
    StoreCurveSettings(*params, *machiningRangeModel, *driveSettingsModel);
    return params;
}

void CreateRadialCoverageMfgModel::loadOperation()
{
    MfgModel::loadOperation();
    const auto element = processElement("process_radialcoverage");
    if (!element)
        throw std::runtime_error("the operation holds no \"process_radialcoverage\"");
    const vtl::task::RadialCoverageParams params(element);
    // Editing keeps the stored guideline and side faces: otherwise "Modify"
    // would silently turn an operation along side faces into one round the hole.
    const auto type = ValueNamed<RadialGuidelineType>(params.guidelineType, "guideline_type");
    // The guideline name has been converted by now, so an unknown one throws before the side faces
    // are touched.
    sideFaces->clear();
    if (type == RadialGuidelineType::IntersectionEdges)
        sideFaces->addFaces(params.sideFaces);
    setGuidelineType(type);
    // Going through the click handler brings the lookup, the hole test, the name and the highlight
    // with it. The side faces must be in place first, because a face among them is refused as the
    // base face.
    baseFaceClicked(params.face.bodyId, params.face.faceIndex);
    // Both flags are assigned before either signal goes out, so a slot on the first one already
    // sees the loaded pair.
    reverseDirection = params.reverseDirection;
    reverseOrder = params.reverseOrder;
    emit reverseDirectionChanged();
    emit reverseOrderChanged();
    emit generateEnabledChanged();
    LoadMachiningRange(params, *machiningRangeModel);
    // A stored name that names no enumerator fails here, at its own step.
    using Drive = vtl::gui::DriveSettingsModel;
    driveSettingsModel->setStepoverType(ValueNamed<Drive::StepoverType>(params.stepoverType, "stepover_type"));
    driveSettingsModel->setStepover(params.stepover);
    driveSettingsModel->setMotionPattern(ValueNamed<Drive::MotionPattern>(params.motionPattern, "motion_pattern"));
    // Called explicitly so that the zigzag flag matches the loaded motion pattern and no edges
    // remain from before, whether or not the setters above emitted a change.
    clearRadialEdges();
}

} // namespace plugin::process

#include "moc_CreateRadialCoverageMfgModel.cpp"
