/*
 * Rounds or bevels the picked edges of one body. Both create() methods run through modifyBody and
 * differ only in the builder they ask for, the lambda that adds the edges, and their texts and
 * event code. modifyBody gets the shape from solidOf, builds, meshes, transfers the colours and
 * pushes a ModifyBodyCommand. A reason to give up travels as a Refused exception and ends in
 * modifyBody as a message, an event and a false result, so nothing is pushed unless the build
 * succeeded.
 */
#include "plugins/modeling/model/EdgeOperationModels.h"

#include "plugins/modeling/command/BodyCommands.h"
#include "plugins/modeling/Messages.h"
#include "plugins/modeling/model/Util.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "esys/CommandManager.h"
#include "geometry/BodyColorTool.h"
#include "geometry/Mesh.h"
#include "geometry/ModelingAlgorithms.h"
#include "layout/Body.h"
#include "qmlgui/SignalAssistant.h"
#include "sdformat/SdfManager.h"
#include "visual/Scene.h"
#include "visual/Visuals.h"

#include <BRepBuilderAPI_MakeShape.hxx>
#include <Message_ProgressRange.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Shape.hxx>

#include <exception>
#include <stdexcept>

namespace plugin::modeling {

namespace {

// Why an edge operation gives up, in the user's words: shown on the status
// line, logged, and the event code reported.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The solid shape of the body the first picked edge lies on.
TopoDS_Shape solidOf(const vtl::gui::EdgeListModel& list, unsigned* bodyId)
{
    // front() is undefined on an empty list, so this test has to come first.
    if (list.edges.empty())
        throw Refused("no edge is picked");
    *bodyId = list.edges.front().bodyId;
    auto* body = sdf::SdfManager::Exists(*bodyId) ? sdf::SdfManager::Get<vtl::layout::Body>(*bodyId) : nullptr;
    if (!body)
        throw Refused("the picked body is gone");
    // Only a body the 3D view shows as a solid is worked on. Its shape is read
    // from the layout body, which the body commands keep equal to the
    // visual's: the visual itself belongs to the render thread.
    if (auto* scene = vtl::visual::Scene::Get()) {
        // Without a scene this check is skipped and the layout body's shape alone decides.
        if (!scene->HasVisual(*bodyId) ||
            !dynamic_cast<const vtl::visual::SolidVisual*>(scene->GetVisual(*bodyId)))
            throw Refused("the 3D view does not show the picked body as a solid");
    }
    body->ensureShapeLoaded();
    const TopoDS_Shape shape = body->getShape();
    if (shape.IsNull())
        throw Refused("the picked body has no solid shape");
    // ShapeType() must not be called on a null shape, hence the test before it.
    const TopAbs_ShapeEnum type = shape.ShapeType();
    if (type == TopAbs_EDGE || type == TopAbs_WIRE || type == TopAbs_FACE)
        throw Refused("the picked body is not a solid");
    return shape;
}

using MakeBuilder = BRepBuilderAPI_MakeShape* (*)(const TopoDS_Shape&);

// What the user reads when an edge operation fails: "%1" takes the reason.
struct Refusal {
    QString failed;
    const char* kernel;  // the reason when the kernel builds nothing
};

// Builds, meshes, carries the colours over and pushes the body's new shape.
template <typename AddEdges>
bool modifyBody(const vtl::gui::EdgeListModel& list, const char* eventCode, const char* what, const Refusal& refusal,
                MakeBuilder vtl::geometry::ModelingAlgorithms::*make, AddEdges addEdges)
{
    try {
        unsigned bodyId = 0;
        const TopoDS_Shape shape = solidOf(list, &bodyId);
        TopoDS_Shape result;
        // Declared outside the inner try because the colour transfer still needs the builder after
        // the build.
        std::unique_ptr<BRepBuilderAPI_MakeShape> builder;
        try {
            const vtl::geometry::ModelingAlgorithms& algorithms = vtl::geometry::GetModelingAlgorithms();
            // `make` points to a data member that holds a function pointer: `.*make` reads the
            // pointer, the call returns a new builder, and the unique_ptr owns it from here on.
            builder.reset((algorithms.*make)(shape));
            // A Refused thrown by the lambda passes the Standard_Failure handler by and reaches
            // the outer one with its own reason intact.
            addEdges(algorithms, *builder, bodyId);
            builder->Build(Message_ProgressRange());
            // Shape() raises when the build is not done, so the state is tested first.
            if (!builder->IsDone()) {
                vtl::AppLogger::inst().warn(std::string("Create ") + what + ": the " + what + " cannot be built");
                throw Refused(refusal.kernel);
            }
            result = builder->Shape();
        } catch (const Standard_Failure& failure) {
            // The kernel's text may be null or empty. It goes to the log only; the user reads
            // refusal.kernel instead.
            const char* message = failure.GetMessageString();
            vtl::AppLogger::inst().warn(std::string("Create ") + what + ": the " + what + " cannot be built: " +
                                        (message && *message ? message : "kernel failure"));
            throw Refused(refusal.kernel);
        }
        // The triangulation is stored within the shape, so meshing before the push means the
        // command carries a shape that is already meshed.
        vtl::geometry::GenerateMesh(result, 0, 0);
        vtl::geometry::GenerateMeshForShapeEdges(result, 0, 0);
        const vtl::ColorInfo colors =
            TransferFaceColors(*builder, shape, result, vtl::geometry::BodyColorTool::GetColorInfo(bodyId));
        // The command gets both the new and the former shape, which lets the change be undone as
        // one step.
        vtl::CommandManager::inst()->pushInternal(new ModifyBodyCommand(bodyId, result, shape, colors));
        return true;
    } catch (const Refused& error) {
        // Refused is itself a std::exception, so its handler must stay ahead of the general one or
        // the user would lose the specific reason.
        ShowMessage(refusal.failed.arg(QString::fromUtf8(error.what())));
        vtl::broker::SignalBroker::reportEvent(eventCode, "", "", "");
        return false;
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().warn(std::string("Create ") + what + ": " + error.what());
        ShowMessage(refusal.failed.arg(QStringLiteral("the body could not be updated; the log tells why")));
        vtl::broker::SignalBroker::reportEvent(eventCode, "", "", "");
        return false;
    }
}

}  // namespace

// --- CreateFilletModel ---

CreateFilletModel::CreateFilletModel(QObject* parent) : QObject(parent), edgeList(false, true, true)
{
    // The connection is single-shot: the first pane opened after construction sets the title, and
    // later ones do not reach this object.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &CreateFilletModel::onOpenPane,
                Qt::SingleShotConnection);
}

void CreateFilletModel::onOpenPane(QVariantList)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr("Create Fillet"));
}

void CreateFilletModel::setRadius(double value)
{
    // Writing the value already held emits nothing, which keeps a two-way binding from looping.
    if (radius == value)
        return;
    radius = value;
    emit radiusChanged();
}

bool CreateFilletModel::create()
{
    const Refusal refusal{tr("The fillet was not made: %1."), "these edges cannot be rounded with this radius"};
    return modifyBody(edgeList, "60003", "fillet", refusal, &vtl::geometry::ModelingAlgorithms::makeFillet,
                      [this](const vtl::geometry::ModelingAlgorithms& algorithms, BRepBuilderAPI_MakeShape& fillet,
                             unsigned) {
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // values.
        if (!(radius > 0))
            throw Refused("a fillet needs a positive radius");
        for (const vtl::gui::EdgeData& entry : edgeList.edges)
            algorithms.addFillet(fillet, radius, entry.edge);
    });
}

// --- CreateChamferModel ---

CreateChamferModel::CreateChamferModel(QObject* parent) : QObject(parent), edgeList(false, true, true) {}

void CreateChamferModel::setMode(Mode value)
{
    if (mode == value)
        return;
    mode = value;
    emit modeChanged();
}

void CreateChamferModel::setLength1(double value)
{
    if (length1 == value)
        return;
    length1 = value;
    emit length1Changed();
}

void CreateChamferModel::setLength2(double value)
{
    if (length2 == value)
        return;
    length2 = value;
    emit length2Changed();
}

bool CreateChamferModel::create()
{
    const Refusal refusal{tr("The chamfer was not made: %1."), "these edges cannot be bevelled with these sizes"};
    return modifyBody(edgeList, "60002", "chamfer", refusal, &vtl::geometry::ModelingAlgorithms::makeChamfer,
                      [this](const vtl::geometry::ModelingAlgorithms& algorithms, BRepBuilderAPI_MakeShape& chamfer,
                             unsigned bodyId) {
        // length1 counts in both modes; the second size is length2 in LengthLength and the angle
        // otherwise. With length1 = 1, length2 = 0 and an angle of pi/4, LengthAngle passes and
        // LengthLength is refused. NaN fails as well.
        if (!(length1 > 0) || !(mode == LengthLength ? length2 > 0 : angle > 0))
            throw Refused("a chamfer needs positive sizes");
        for (const vtl::gui::EdgeData& entry : edgeList.edges) {
            // The face index is dereferenced below. One edge without it stops the whole operation,
            // and the edges added so far go away with the builder.
            if (!entry.faceIndex)
                throw Refused("a chamfer's edge must be picked on a face");
            // An edge alone does not tell its two sides apart, so the face goes with it; this
            // matters when the sizes differ, such as 1 and 3.
            const TopoDS_Face& face = vtl::layout::Body::GetBodyFace(bodyId, *entry.faceIndex);
            if (mode == LengthLength)
                algorithms.addChamfer(chamfer, length1, length2, entry.edge, face);
            else
                algorithms.addChamferByAngle(chamfer, length1, angle, entry.edge, face);
        }
    });
}

}  // namespace plugin::modeling

#include "moc_EdgeOperationModels.cpp"
