/*
 * Toggles one picked face and keeps the scene's highlight, the displayed name and the stored body
 * and face number in step. baseFaceClicked() goes through clearBaseFace() first, so the old
 * highlight is dealt with before a new face is tried. Standard exceptions from scene calls are
 * logged and swallowed by changeHighlight(), while a face that fails the checks is reported to the
 * user and leaves nothing picked.
 */
#include "plugins/modeling/model/CreateBorderCurveFromFaceModel.h"

#include "plugins/modeling/Messages.h"
#include "plugins/modeling/command/SceneAccess.h"

#include "common/AppLogger.h"
#include "layout/Body.h"
#include "sdformat/SdfManager.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <exception>
#include <stdexcept>
#include <string>

namespace plugin::modeling {

namespace {

// The highlight follows the face; a body deleted meanwhile has no visual to
// clear, which must not stop the model from letting go of the face.
template <typename Call>
void changeHighlight(const char* what, Call&& call)
{
    try {
        WithScene(call);
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().warn(std::string("border curve: ") + what + ": " + error.what());
    }
}

}  // namespace

// Defined here because building the edges vector needs the complete TopoDS_Edge, which the header
// only declares.
CreateBorderCurveFromFaceModel::CreateBorderCurveFromFaceModel(QObject* parent) : QObject(parent) {}

CreateBorderCurveFromFaceModel::~CreateBorderCurveFromFaceModel()
{
    // Takes the highlight out of the scene, which could otherwise outlast the model.
    clearBaseFace();
}

void CreateBorderCurveFromFaceModel::baseFaceClicked(uint bodyId, uint faceIndex)
{
    const vtl::geometry::BodyFace clicked(bodyId, faceIndex);
    // Compared before the clear, which empties baseFace. Clicking face 3 of body 12 twice picks
    // and then unpicks it; face 3 and then face 4 ends with 4.
    const bool same = clicked == baseFace;
    clearBaseFace();
    if (!same) {
        try {
            auto* body = sdf::SdfManager::ExistsAs<vtl::layout::Body>(bodyId)
                             ? sdf::SdfManager::Get<vtl::layout::Body>(bodyId)
                             : nullptr;
            if (!body || faceIndex == 0)
                throw std::invalid_argument(tr("no face of a body was picked").toStdString());
            // Throws for a face number the body does not have.
            (void)vtl::layout::Body::GetBodyFace(bodyId, faceIndex);
            const unsigned parent = body->getObjParentId();
            const QString parentName = sdf::SdfManager::Exists(parent)
                                           ? QString::fromStdString(sdf::SdfManager::Get(parent)->getName())
                                           : QString();
            // Assigned only after the lookups that may throw, so a refused face is never stored.
            // For face 3 under a parent named Base the name reads "Base - Face(3)"; without a
            // parent nothing stands before the dash.
            baseFace = clicked;
            baseFaceName = parentName + QStringLiteral(" - Face(") + QString::number(faceIndex) + QLatin1Char(')');
            changeHighlight("highlight", [&](vtl::visual::Scene& scene) { scene.selectBaseFace(bodyId, faceIndex); });
            emit baseFaceNameChanged();
        } catch (const std::exception& error) {
            ShowMessage(tr("Cannot use the face: %1").arg(QString::fromUtf8(error.what())));
        }
    }
    changeHighlight("preview", [](vtl::visual::Scene& scene) { scene.removePreviewCurves(); });
}

void CreateBorderCurveFromFaceModel::clearBaseFace()
{
    if (baseFace.isValid()) {
        // Must precede the reset of baseFace, whose ids name the face to clear.
        const vtl::geometry::BodyFace face = baseFace;
        changeHighlight("clear highlight",
                        [&](vtl::visual::Scene& scene) { scene.clearSelectedFace(face.bodyId, face.faceIndex); });
    }
    changeHighlight("preview", [](vtl::visual::Scene& scene) { scene.removePreviewCurves(); });
    baseFace = {};
    baseFaceName.clear();
    emit baseFaceNameChanged();
    edges.clear();
}

void CreateBorderCurveFromFaceModel::create(const QString&) {}

}  // namespace plugin::modeling

#include "moc_CreateBorderCurveFromFaceModel.cpp"
