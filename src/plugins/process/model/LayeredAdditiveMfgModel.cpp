/*
 * Checks the settings of the layered additive page, hands them to a creator and runs its previews
 * or returns its manufacturing shapes. Previews and generation first pass checkInputs(), which
 * keeps the warning and the two validity flags, and then configureCreator(), which builds a new
 * creator from the current fields and throws on sizes it cannot use. Those exceptions are caught
 * at the entry points and reported to the user. The same fields are written to and read from the
 * operation's parameter record, where the infill pattern is held as a code rather than its
 * enumeration value.
 */
#include "plugins/process/model/LayeredAdditiveMfgModel.h"

#include "plugins/process/ReportFailure.h"

#include "broker/SignalBroker.h"
#include "layout/Body.h"
#include "process/LayeredAdditiveMfgCreator.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "task/MfgShape.h"
#include "task/ProcessParams.h"

#include <cmath>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

namespace plugin::process {

namespace {

// The pattern's place in the enumeration and its code, which skips 4.
constexpr std::int32_t Codes[] = {vtl::task::LayeredAdditiveParams::UIso, vtl::task::LayeredAdditiveParams::VIso,
                                  vtl::task::LayeredAdditiveParams::Alternating,
                                  vtl::task::LayeredAdditiveParams::FollowPeriphery,
                                  vtl::task::LayeredAdditiveParams::NoFill};

// Layer thickness and stepover size the creator's loops.
void requirePositive(double value, const char* what)
{
    // NaN <= 0 is false, so the second test alone would let NaN through; the finite test also
    // stops infinity.
    if (!std::isfinite(value) || value <= 0)
        throw std::invalid_argument(std::string("the ") + what + " must be a finite number above 0, not " +
                                    std::to_string(value));
}

} // namespace

LayeredAdditiveMfgModel::LayeredAdditiveMfgModel() = default;
LayeredAdditiveMfgModel::~LayeredAdditiveMfgModel() = default;

std::optional<std::int32_t> LayeredAdditiveMfgModel::InfillCode(int pattern)
{
    // Takes an int and tests both ends, because a value cast to the enumeration may lie beyond the
    // table. Example: 4 gives the code of NoFill, 5 gives nothing.
    if (pattern < 0 || pattern >= int(std::size(Codes)))
        return std::nullopt;
    return Codes[pattern];
}

std::optional<LayeredAdditiveMfgModel::InfillPattern> LayeredAdditiveMfgModel::PatternOfCode(std::int32_t code)
{
    for (int i = 0; i < int(std::size(Codes)); ++i)
        if (Codes[i] == code)
            return InfillPattern(i);
    return std::nullopt;
}

void LayeredAdditiveMfgModel::clearShownWarning(bool resetValidity)
{
    if (warningText.isEmpty())
        return;
    warningText.clear();
    emit warningTextChanged();
    // An edited wall width or offset makes the last verdict stale, so both flags go back to true
    // until the next checkInputs(). The infill pattern has no part in that verdict, so its setter
    // leaves the flags alone.
    if (resetValidity && (!wallWidthValid || !containmentOffsetValid)) {
        wallWidthValid = containmentOffsetValid = true;
        emit validityChanged();
    }
}

void LayeredAdditiveMfgModel::setContainmentOffset(double value)
{
    containmentOffset = value;
    clearShownWarning(true);
    emit containmentOffsetChanged();
}

void LayeredAdditiveMfgModel::setWallWidth(double value)
{
    wallWidth = value;
    clearShownWarning(true);
    emit wallWidthChanged();
}

void LayeredAdditiveMfgModel::setInfillPattern(InfillPattern value)
{
    infillPattern = value;
    clearShownWarning(false);
}

bool LayeredAdditiveMfgModel::checkInputs()
{
    // With the initial values, wall 0 and offset 0.1, only the wall fails, as 0.1 >= 0 + 0.1 -
    // 1e-9 holds. A wall of 0.5 needs an offset of 0.6; 0.59 is refused.
    const bool wallValid = wallWidth > 0;
    // The pane's spin boxes hold two decimals; in doubles 0.2 + 0.1 is
    // 0.30000000000000004, so an offset of 0.30 over a wall of 0.20 would
    // fail by a rounding error far below what a user can enter.
    constexpr double kRounding = 1e-9;
    const bool offsetValid = containmentOffset >= wallWidth + 0.1 - kRounding;
    // Compared before storing, so validityChanged goes out only when a flag really flips.
    if (wallValid != wallWidthValid || offsetValid != containmentOffsetValid) {
        wallWidthValid = wallValid;
        containmentOffsetValid = offsetValid;
        emit validityChanged();
    }
    if (wallValid && offsetValid) {
        clearShownWarning(false);
        return true;
    }
    warningText = tr("Wall Width must be greater than 0 and Body Containment Offset must be at least 0.1 greater "
                     "than Wall Width.");
    emit warningTextChanged();
    vtl::broker::SignalBroker::reportEvent("11001", "", "", "");
    return false;
}

void LayeredAdditiveMfgModel::configureCreator()
{
    // These throw before the old creator is replaced, so a refused size leaves the previous one in
    // place. Callers must run this inside a try block.
    requirePositive(layerThickness, "layer thickness");
    requirePositive(pathStepover, "path stepover");
    creator = std::make_unique<vtl::process::LayeredAdditiveMfgCreator>();
    creator->setBuildBodyId(buildBodyId);
    if (guideFaces.getFaceNumber() == 1) {
        const vtl::geometry::BodyFace face = guideFaces.getFace();
        creator->setGuideFace(vtl::layout::Body::GetBodyFace(face.bodyId, face.faceIndex));
    }
    creator->setContainmentFaces(containmentFaces.getFaces());
    creator->setLayerThickness(layerThickness);
    creator->setContainmentOffset(containmentOffset);
    creator->setPathStepover(pathStepover);
    creator->setWallWidth(wallWidth);
    if (const auto code = InfillCode(infillPattern))
        creator->setInfillPattern(additive::InfillPattern(*code));
    creator->setChainSegments(chainSegments);
}

template <typename Run>
void LayeredAdditiveMfgModel::runPreview(Run&& run)
{
    // With two or more guide faces there is no single one to follow, so the preview ends without a
    // message.
    if (!checkInputs() || guideFaces.getFaceNumber() >= 2)
        return;
    try {
        configureCreator();
        run(*creator);
    } catch (const std::exception& e) {
        std::cout << "Preview failed:" << e.what() << std::endl;
        ReportFailure(tr("The layered additive preview failed: %1").arg(QString::fromUtf8(e.what())));
    }
}

void LayeredAdditiveMfgModel::preview()
{
    runPreview([](vtl::process::LayeredAdditiveMfgCreator& target) { target.preview(); });
}

void LayeredAdditiveMfgModel::previewOffsetMesh()
{
    runPreview([](vtl::process::LayeredAdditiveMfgCreator& target) { target.previewOffsetMesh(); });
}

std::vector<std::shared_ptr<vtl::task::MfgShape>> LayeredAdditiveMfgModel::createMfgShapes()
{
    // An empty result here means that the warning is already shown; the catch below also returns
    // empty after reporting.
    if (!checkInputs())
        return {};
    try {
        configureCreator();
        return creator->generateMfgShapes();
    } catch (const std::exception& e) {
        std::cout << "Generate failed:" << e.what() << std::endl;
        ReportFailure(tr("The layered additive paths could not be generated: %1").arg(QString::fromUtf8(e.what())));
        return {};
    }
}

std::unique_ptr<vtl::task::ProcessParams> LayeredAdditiveMfgModel::createProcessParams()
{
    auto params = std::make_unique<vtl::task::LayeredAdditiveParams>();
    params->buildBodyId = buildBodyId;
    if (guideFaces.hasFace())
        params->guideFace = guideFaces.getFace();
    params->layerThickness = layerThickness;
    params->containmentOffset = containmentOffset;
    params->pathStepover = pathStepover;
    params->wallWidth = wallWidth;
    if (const auto code = InfillCode(infillPattern))
        params->infillPattern = *code;
    params->chainSegments = chainSegments;
    return params;
}

// The base call must come first, since processElement() reads the element it stores. A missing
// record throws before any setting of this page changes.
void LayeredAdditiveMfgModel::loadOperation()
{
    MfgModel::loadOperation();
    const auto element = processElement("process_layeredadditive");
    if (!element)
        throw std::runtime_error("the operation holds no \"process_layeredadditive\"");
    const vtl::task::LayeredAdditiveParams params(element);
    QString name;
    // Id 0 or a body that no longer exists leaves the name empty; the stored id is still set.
    if (params.buildBodyId != 0 && sdf::SdfManager::Exists(params.buildBodyId))
        name = QString::fromStdString(sdf::SdfManager::Get(params.buildBodyId)->getName());
    setBuildBody(params.buildBodyId, name);
    guideFaces.clear();
    // The face list takes only faces that name both a body and a face.
    if (params.guideFace.bodyId != 0 && params.guideFace.faceIndex != 0)
        guideFaces.addFace(params.guideFace.bodyId, params.guideFace.faceIndex);
    emit guideFaceModelChanged();
    // Assigned directly instead of through the setters, so each change signal is sent here by
    // hand.
    layerThickness = params.layerThickness;
    emit layerThicknessChanged();
    containmentOffset = params.containmentOffset;
    emit containmentOffsetChanged();
    pathStepover = params.pathStepover;
    emit pathStepoverChanged();
    wallWidth = params.wallWidth;
    emit wallWidthChanged();
    chainSegments = params.chainSegments;
    emit chainSegmentsChanged();
    // A code outside the table keeps the pattern held so far, and the signal makes the page read
    // it again.
    if (const auto pattern = PatternOfCode(params.infillPattern))
        infillPattern = *pattern;
    emit infillPatternChanged();
}

} // namespace plugin::process

#include "moc_LayeredAdditiveMfgModel.cpp"
