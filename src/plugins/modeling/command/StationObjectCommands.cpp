/*
 * Builds the undoable commands that add a disk part, an empty part or an assembly to the station,
 * or gather bodies in a new part. Constructors read the arguments and draw the new ids, so each
 * redo rebuilds the objects under the same ids and undo can find them by id. A redo that creates a
 * part appends its element to the station, makes the layout object from it, shows it in the scene
 * if there is one and then announces it through the broker. Parts and assemblies created here are
 * announced with parent 0, bodies with the id of their part.
 */
#include "plugins/modeling/command/StationObjectCommands.h"

#include "plugins/modeling/command/BodyFiles.h"
#include "plugins/modeling/command/SceneAccess.h"

#include "broker/SignalBroker.h"
#include "common/Format.h"
#include "geometry/Mesh.h"
#include "layout/Assembly.h"
#include "layout/Body.h"
#include "layout/LayoutApi.h"
#include "layout/Part.h"
#include "physics/World.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "rob/Pose.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/StationData.h"
#include "station/Uri.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <stdexcept>

namespace plugin::modeling {

namespace {

using StationObjectPose = vtl::rob::PoseTemplate<double>;

// The three commands end and start the same way with the object of that id.
void removeObject(unsigned id)
{
    // The visual goes while the object still exists, and the signal comes last, so listeners meet
    // a station that no longer holds the object.
    WithScene([&](vtl::visual::Scene& scene) { scene.removeVisual(id); });
    vtl::layout::Remove(id);
    vtl::broker::SignalBroker::layoutObjectRemoved(id, 0);
}

// Expects an element that already hangs in the station. If building the layout object throws, the
// element is taken out again, so no part element stays behind without its object, and the
// exception goes on to the caller.
vtl::layout::Part* createPartFrom(const std::shared_ptr<sdf::Element>& element)
{
    try {
        return vtl::layout::Part::Create(element);
    } catch (...) {
        element->removeFromParent();
        throw;
    }
}

// Announces after the visual is in place. The part should have its bodies by then, since they get
// no visual or signal of their own here.
void showPart(vtl::layout::Part* part)
{
    WithScene([&](vtl::visual::Scene& scene) { scene.addPart(part); });
    vtl::broker::SignalBroker::layoutObjectAdded(part->getId(), 0);
}

// Builds edge, wire and face in turn from one circle. Kernel failures leave as std::runtime_error,
// so callers need not know the kernel's exception type.
TopoDS_Face diskFace(const QVector3D& center, const QQuaternion& orientation, double radius)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative radii.
    if (!(radius > 0))
        throw std::invalid_argument("a disk needs a positive radius");
    // A quarter turn about x, for example, takes z from (0, 0, 1) to (0, -1, 0), so the disk then
    // lies in a plane of constant y, and its circle still starts towards +x.
    const QVector3D x = orientation.rotatedVector(QVector3D(1, 0, 0));
    const QVector3D z = orientation.rotatedVector(QVector3D(0, 0, 1));
    try {
        const gp_Pnt origin(center.x(), center.y(), center.z());
        const gp_Ax2 frame(origin, gp_Dir(z.x(), z.y(), z.z()), gp_Dir(x.x(), x.y(), x.z()));
        BRepBuilderAPI_MakeWire wire(BRepBuilderAPI_MakeEdge(gp_Circ(frame, radius)).Edge());
        if (!wire.IsDone())
            throw std::runtime_error("the disk's boundary cannot be built");
        // The plane shares origin and normal with the circle's frame, so the wire lies in it; the
        // last argument asks for the bounded region inside the wire.
        BRepBuilderAPI_MakeFace face(gp_Pln(origin, frame.Direction()), wire.Wire(), Standard_True);
        if (!face.IsDone())
            throw std::runtime_error("the disk's face cannot be built");
        return face.Face();
    } catch (const Standard_Failure& failure) {
        // The kernel may give no message, and a null pointer must not reach the string
        // concatenation.
        const char* message = failure.GetMessageString();
        throw std::runtime_error(std::string("cannot build the disk: ") + (message ? message : "kernel failure"));
    }
}

}  // namespace

// --- CreateDiskCommand ---

CreateDiskCommand::CreateDiskCommand(QObject* receiver)
    : vtl::ActionCommand(receiver),
      partName(args(0).toString()),
      center(args(1).value<QVector3D>()),
      orientation(args(2).value<QQuaternion>()),
      radius(args(3).toDouble())
{
    // Checked before any id is drawn. An argument that does not convert to a number reads as 0 and
    // is refused here too.
    if (!(radius > 0))
        throw std::invalid_argument("a disk needs a positive radius");
    partId = sdf::SdfManager::GenerateNextId();
    bodyId = sdf::SdfManager::GenerateNextId();
}

CreateDiskCommand::~CreateDiskCommand() = default;

void CreateDiskCommand::redo()
{
    // Shape, meshes and file are made before the station is touched, so a failure in any of them
    // leaves no half-built part.
    const TopoDS_Face face = diskFace(center, orientation.normalized(), radius);
    vtl::geometry::GenerateMesh(face, 0, 0);
    vtl::geometry::GenerateMeshForShapeEdges(face, 0, 0);
    const std::string uri = vtl::common::format("station://data/Body_{}.brep", bodyId);
    WriteBrepFile(vtl::UriToFilePath(uri), face);

    // The element tree is filled down to the geometry's uri before the part is made from it.
    auto element = vtl::GetStationElem()->appendObject("part", partId, partName.toStdString());
    auto body = element->appendObject("body", bodyId, vtl::common::format("Body_{}", bodyId));
    auto geometry = body->touch("geometry");
    geometry->Set("file_type", std::string("brep"));
    geometry->Set("uri", uri);
    showPart(createPartFrom(element));
}

void CreateDiskCommand::undo()
{
    removeObject(partId);
}

// --- CreateEmptyPartCommand ---

CreateEmptyPartCommand::CreateEmptyPartCommand(QObject* receiver)
    : vtl::ActionCommand(receiver), partName(args(0).toString())
{
    partId = sdf::SdfManager::GenerateNextId();
}

CreateEmptyPartCommand::~CreateEmptyPartCommand() = default;

void CreateEmptyPartCommand::redo()
{
    showPart(createPartFrom(vtl::GetStationElem()->appendObject("part", partId, partName.toStdString())));
}

void CreateEmptyPartCommand::undo()
{
    removeObject(partId);
}

// --- CreateAssemblyCommand ---

CreateAssemblyCommand::CreateAssemblyCommand(QObject* receiver)
    : vtl::ActionCommand(receiver), assemblyName(args(0).toString().toStdString())
{
    assemblyId = sdf::SdfManager::GenerateNextId();
}

CreateAssemblyCommand::~CreateAssemblyCommand() = default;

void CreateAssemblyCommand::redo()
{
    // Build gets the id drawn at construction, so undo and later redos address the same assembly.
    vtl::layout::Assembly* assembly = vtl::layout::Assembly::Build(assemblyId, assemblyName);
    WithScene([&](vtl::visual::Scene& scene) { scene.addAssembly(assembly); });
    vtl::broker::SignalBroker::layoutObjectAdded(assemblyId, 0);
}

void CreateAssemblyCommand::undo()
{
    removeObject(assemblyId);
}

// --- MoveBodiesToNewPartCommand ---

namespace {

// Moves the body into the part; ids that name no body or no part change nothing.
void moveBody(unsigned bodyId, unsigned partId)
{
    if (!sdf::SdfManager::Exists<vtl::layout::Body>(bodyId) || !sdf::SdfManager::Exists<vtl::layout::Part>(partId))
        return;
    auto* body = sdf::SdfManager::Get<vtl::layout::Body>(bodyId);
    auto* part = sdf::SdfManager::Get<vtl::layout::Part>(partId);
    body->removeFromParent();
    part->addBody(body);
}

}  // namespace

// Reads the tree selection once, at construction; later selection changes do not affect undo or
// redo. Without a selection model the list is empty and the command does nothing.
MoveBodiesToNewPartCommand::MoveBodiesToNewPartCommand(QObject* receiver) : vtl::ActionCommand(receiver)
{
    std::vector<unsigned> selected;
    if (auto* selection = vtl::gui::TreeSelectionModel::Get())
        selected = selection->getSelectedIds();
    collect(selected);
}

MoveBodiesToNewPartCommand::MoveBodiesToNewPartCommand(const std::vector<unsigned>& selectedIds)
{
    collect(selectedIds);
}

// Fills bodyIds and oldParentIds in step: entry i of one belongs to entry i of the other, which
// undo relies on. A refusal throws before the new part's id is drawn.
void MoveBodiesToNewPartCommand::collect(const std::vector<unsigned>& selectedIds)
{
    StationObjectPose firstPose;
    for (unsigned id : selectedIds) {
        if (!sdf::SdfManager::Exists<vtl::layout::Body>(id))
            continue;
        const unsigned parent = sdf::SdfManager::Get(id)->getObjParentId();
        // The new part stands where the first body's part stands: bodies of
        // parts elsewhere would jump in the world.
        const StationObjectPose parentPose = vtl::physics::GetWorldPose(parent);
        // An empty list marks the first body, not the first selected id, as other objects may
        // precede it. With the first part at x = 100, a second body's part at x = 100 passes and
        // one at x = 200 is refused.
        if (bodyIds.empty())
            firstPose = parentPose;
        else if (!parentPose.isApprox(firstPose))
            throw std::invalid_argument("The selected bodies belong to parts at different places: move bodies of "
                                        "parts at one place only.");
        bodyIds.push_back(id);
        oldParentIds.push_back(parent);
    }
    newPartId = sdf::SdfManager::GenerateNextId();
    newPartName = vtl::common::format("New Part {}", newPartId);
    newPartPose = firstPose;
}

MoveBodiesToNewPartCommand::~MoveBodiesToNewPartCommand() = default;

void MoveBodiesToNewPartCommand::redo()
{
    if (bodyIds.empty())
        return;
    // Listeners hear of the removals while the bodies still hang on their old parts.
    for (std::size_t i = 0; i < bodyIds.size(); ++i)
        vtl::broker::SignalBroker::layoutObjectRemoved(bodyIds[i], oldParentIds[i]);
    auto element = vtl::GetStationElem()->appendObject("part", newPartId, newPartName);
    // Set before the part is built, so the part starts at the common place of the old ones and the
    // bodies keep their local poses.
    element->Set("pose", newPartPose);
    vtl::layout::Part* part = createPartFrom(element);
    // The bodies' old visuals must go before showPart adds the new part with the bodies in it.
    WithScene([&](vtl::visual::Scene& scene) {
        for (unsigned id : bodyIds)
            scene.removeVisual(id);
    });
    for (unsigned id : bodyIds)
        moveBody(id, newPartId);
    // One signal for the new part stands for its bodies as well; they are not announced one by
    // one.
    showPart(part);
}

void MoveBodiesToNewPartCommand::undo()
{
    if (bodyIds.empty())
        return;
    // Undo clears the new part's visual first, then gives each body back to its old part and shows
    // it there.
    WithScene([&](vtl::visual::Scene& scene) { scene.removeVisual(newPartId); });
    for (std::size_t i = 0; i < bodyIds.size(); ++i) {
        moveBody(bodyIds[i], oldParentIds[i]);
        if (sdf::SdfManager::Exists<vtl::layout::Body>(bodyIds[i]) &&
            sdf::SdfManager::Exists<vtl::layout::Part>(oldParentIds[i])) {
            auto* part = sdf::SdfManager::Get<vtl::layout::Part>(oldParentIds[i]);
            auto* body = sdf::SdfManager::Get<vtl::layout::Body>(bodyIds[i]);
            WithScene([&](vtl::visual::Scene& scene) { scene.addBody(part, body); });
        }
    }
    // The new part is removed only after the bodies have left it, so they do not go with it.
    vtl::layout::Remove(newPartId);
    vtl::broker::SignalBroker::layoutObjectRemoved(newPartId, 0);
    // Sent last, when the bodies are back and the new part is gone.
    for (std::size_t i = 0; i < bodyIds.size(); ++i)
        vtl::broker::SignalBroker::layoutObjectAdded(bodyIds[i], oldParentIds[i]);
}

}  // namespace plugin::modeling
