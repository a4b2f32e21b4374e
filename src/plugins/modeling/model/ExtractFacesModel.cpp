/*
 * Copies faces of a part into a new part, either the picked ones or all the others. Both
 * extraction methods gather faces from the layout bodies into one shape and hand it to pushPart,
 * which meshes it and pushes a CreatePartCommand with the source part's world pose. They run
 * inside guardedExtraction, which turns an exception into a message and the id 0. The shared state
 * is the face selection, which supplies the picks and the part id.
 */
#include "plugins/modeling/model/ExtractFacesModel.h"

#include "plugins/modeling/Messages.h"
#include "plugins/modeling/command/CreatePartCommand.h"

#include "esys/CommandManager.h"
#include "geometry/Mesh.h"
#include "layout/Body.h"
#include "layout/Part.h"
#include "physics/World.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "sdformat/SdfManager.h"

#include <BRepBuilderAPI_Sewing.hxx>
#include <BRep_Builder.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>

#include <exception>
#include <set>
#include <stdexcept>

namespace plugin::modeling {

namespace {

// Meshes the shape and pushes it as a new part at the world pose of `partId`.
unsigned pushPart(const QString& name, unsigned partId, const TopoDS_Shape& shape)
{
    vtl::geometry::GenerateMesh(shape, 0, 0);
    const auto pose = vtl::physics::GetWorldPose(partId);
    // The pose is narrowed from double to float here. QQuaternion takes its scalar first, so q1 is
    // passed as the scalar part and the order of the four must stay.
    auto* command = new CreatePartCommand(
        name, QVector3D(float(pose.pos.x), float(pose.pos.y), float(pose.pos.z)),
        QQuaternion(float(pose.orient.q1), float(pose.orient.q2), float(pose.orient.q3), float(pose.orient.q4)), shape);
    // The id is read before the push, after which this code no longer touches the command.
    const unsigned id = command->getPartId();
    vtl::CommandManager::inst()->pushInternal(command);
    return id;
}

// Returns what `build` returns, or 0 after showing the reason; `what` completes the sentence
// "Cannot ...".
template <typename Build>
unsigned guardedExtraction(const char* what, Build build)
{
    try {
        return build();
    } catch (const Standard_Failure& failure) {
        const char* message = failure.GetMessageString();
        ShowMessage(ExtractFacesModel::tr("Cannot %1: %2").arg(QString::fromUtf8(what),
                                                              QString::fromUtf8(message ? message : "kernel failure")));
    } catch (const std::exception& error) {
        ShowMessage(ExtractFacesModel::tr("Cannot %1: %2").arg(QString::fromUtf8(what), QString::fromUtf8(error.what())));
    }
    return 0;
}

}  // namespace

ExtractFacesModel::ExtractFacesModel(QObject* parent) : QObject(parent)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(
            assistant, &vtl::gui::SignalAssistant::paneOpened, this,
            [](QVariantList) {
                if (auto* signals_ = vtl::gui::SignalAssistant::Get())
                    emit signals_->setActionDialogTitle(tr("Extract Faces"));
                if (auto* tools = vtl::gui::GeometryToolsModel::Get())
                    tools->setSelectMode(vtl::gui::GeometryToolsModel::SelectMode::Face);
            },
            Qt::SingleShotConnection);
    // hasSelectedFaces is computed from the selection, so its change signal has to be relayed for
    // bindings to read it again.
    connect(&faceSelection, &vtl::gui::FaceSelectionModel::faceChanged, this,
            &ExtractFacesModel::hasSelectedFacesChanged);
}

void ExtractFacesModel::setSewFaces(bool sew)
{
    if (sewFaces == sew)
        return;
    sewFaces = sew;
    emit sewFacesChanged();
}

unsigned ExtractFacesModel::extractFaces()
{
    if (!hasSelectedFaces())
        return 0;
    return guardedExtraction("extract the faces", [this] {
        std::vector<TopoDS_Face> faces;
        for (const auto& picked : faceSelection.getFaces())
            faces.push_back(vtl::layout::Body::GetBodyFace(picked.bodyId, picked.faceIndex));
        TopoDS_Shape result;
        if (sewFaces) {
            // Edges within the tolerance of 1e-6 are joined. The flags turn on sewing, the
            // analysis of degenerated shapes and the cutting of free edges, and leave non-manifold
            // processing off.
            BRepBuilderAPI_Sewing sewing(1e-6, Standard_True, Standard_True, Standard_True, Standard_False);
            for (const TopoDS_Face& face : faces)
                sewing.Add(face);
            sewing.Perform();
            result = sewing.SewedShape();
        }
        // Reached when sewing is off or gave no shape: the faces are then grouped unjoined, so the
        // picks still yield a part.
        if (result.IsNull()) {
            TopoDS_Compound compound;
            BRep_Builder builder;
            builder.MakeCompound(compound);
            for (const TopoDS_Face& face : faces)
                builder.Add(compound, face);
            result = compound;
        }
        return pushPart(QStringLiteral("ExtractedFaces"), faceSelection.getPartId(), result);
    });
}

unsigned ExtractFacesModel::extractRemainingFaces()
{
    const unsigned partId = faceSelection.getPartId();
    // The part may have been deleted since the faces were picked, so its id is checked before Get
    // is used on it.
    if (partId == 0 || !sdf::SdfManager::Exists<vtl::layout::Part>(partId))
        return 0;
    return guardedExtraction("extract the remaining faces", [&] {
        // The key pairs body and face because face indices repeat between bodies: picking face 2
        // of body 7 must not drop face 2 of body 8. With no picks the set is empty and every face
        // is copied.
        std::set<std::pair<unsigned, unsigned>> picked;
        for (const auto& face : faceSelection.getFaces())
            picked.emplace(face.bodyId, face.faceIndex);
        TopoDS_Compound compound;
        BRep_Builder builder;
        builder.MakeCompound(compound);
        for (vtl::layout::Body* body : sdf::SdfManager::Get<vtl::layout::Part>(partId)->getBodies()) {
            body->ensureShapeLoaded();
            const int count = body->getFaceMap().Extent();
            // Face indices start at 1, so a body with 6 faces is walked from 1 to 6. Picks are
            // compared with these numbers directly and must use the same numbering.
            for (int i = 1; i <= count; ++i) {
                if (!picked.contains({body->getId(), unsigned(i)}))
                    builder.Add(compound, body->getFace(i));
            }
        }
        return pushPart(QStringLiteral("RemainingFaces"), partId, compound);
    });
}

}  // namespace plugin::modeling

#include "moc_ExtractFacesModel.cpp"
