/*
 * Collects a target and a cutting body from the tree selection and subtracts the second from the
 * first. While an input is checked, selection changes are written into lhsBodyID or rhsBodyID;
 * subtract() then checks both ids and cuts in the target's own frame. Without kept sources it
 * takes the list from sourceObjects() and bundles those deletions with the new part in one macro.
 * subtract() does not call canDeleteSourceBodies(), so a caller that cares about anchored frames
 * has to ask first.
 */
#include "plugins/modeling/model/BooleanOperationModel.h"

#include "plugins/modeling/Messages.h"
#include "plugins/modeling/command/BodyCommands.h"
#include "plugins/modeling/model/StationObjectModels.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "geometry/BodyColorTool.h"
#include "geometry/GeometryUtils.h"
#include "geometry/Mesh.h"
#include "geometry/ShapeAlgorithms.h"
#include "layout/Body.h"
#include "layout/Link.h"
#include "physics/World.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/SdfManager.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>

#include <exception>
#include <memory>
#include <stdexcept>

namespace plugin::modeling {

namespace {

QString bodyName(unsigned id)
{
    if (id == 0 || !sdf::SdfManager::Exists(id))
        return {};
    return QString::fromStdString(sdf::SdfManager::Get(id)->getName());
}

unsigned parentOf(unsigned id)
{
    return id != 0 && sdf::SdfManager::Exists(id) ? sdf::SdfManager::Get(id)->getObjParentId() : 0;
}

bool onLink(unsigned id)
{
    return id != 0 && sdf::SdfManager::Exists<vtl::layout::Link>(id);
}

// The object is a mechanism's link or hangs somewhere below one (a part, or
// an assembly holding it): deleting it would take the link's content along.
bool onOrUnderLink(unsigned id)
{
    // Starts with the object itself and looks at 64 levels at most, so a cycle in the parent ids
    // cannot hang the loop. With part 9 in assembly 8 on link 5, the walk is 9, 8, 5 and ends with
    // true.
    for (int depth = 0; id != 0 && depth < 64; ++depth, id = parentOf(id)) {
        if (onLink(id))
            return true;
    }
    return false;
}

vtl::layout::Body* requireBody(unsigned id, const char* role)
{
    auto* body = id != 0 && sdf::SdfManager::Exists(id) ? sdf::SdfManager::Get<vtl::layout::Body>(id) : nullptr;
    if (!body)
        throw std::invalid_argument(std::string("the ") + role + " is no body");
    // Loaded before the null test, or a shape that is not in memory yet would be refused as
    // missing.
    body->ensureShapeLoaded();
    if (body->getShape().IsNull())
        throw std::invalid_argument(std::string("the ") + role + " has no B-rep shape");
    return body;
}

// A single selected body, or 0 when the selection names something else.
bool selectedBody(unsigned* id)
{
    auto* selection = vtl::gui::TreeSelectionModel::Get();
    // With nothing or several things selected the caller keeps its earlier body; a single selected
    // part, by contrast, returns true with 0 and so clears it.
    if (!selection || !selection->hasSingleSelection())
        return false;
    const unsigned selected = selection->getSelectedId();
    *id = sdf::SdfManager::Exists<vtl::layout::Body>(selected) ? selected : 0;
    return true;
}

}  // namespace

BooleanOperationModel::BooleanOperationModel(QObject* parent) : QObject(parent)
{
    // The single-shot connection sets the title on the first paneOpened only and then drops
    // itself.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &BooleanOperationModel::onOpenPane,
                Qt::SingleShotConnection);
}

QString BooleanOperationModel::getLhsName() const
{
    return bodyName(lhsBodyID);
}

QString BooleanOperationModel::getRhsName() const
{
    return bodyName(rhsBodyID);
}

void BooleanOperationModel::setLhsBodyId(unsigned id)
{
    if (lhsBodyID == id)
        return;
    // Stored before the signals go out, because getLhsName() derives the name from the id when a
    // listener reads it.
    lhsBodyID = id;
    emit lhsNameChanged();
    emit lhsBodyIDChanged();
}

void BooleanOperationModel::setRhsBodyId(unsigned id)
{
    if (rhsBodyID == id)
        return;
    rhsBodyID = id;
    emit rhsNameChanged();
    emit rhsBodyIDChanged();
}

void BooleanOperationModel::setKeepSourceBodies(bool keep)
{
    if (keepSourceBodies == keep)
        return;
    keepSourceBodies = keep;
    emit keepSourceBodiesChanged();
}

void BooleanOperationModel::onOpenPane()
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr("Boolean Operation:Subtract"));
}

void BooleanOperationModel::onLhsSelectionChanged()
{
    unsigned id = 0;
    if (selectedBody(&id))
        setLhsBodyId(id);
}

void BooleanOperationModel::onRhsSelectionChanged()
{
    unsigned id = 0;
    if (selectedBody(&id))
        setRhsBodyId(id);
}

namespace {

QMetaObject::Connection followSelection(bool checked, QMetaObject::Connection current, BooleanOperationModel* model,
                               void (BooleanOperationModel::*slot)())
{
    // The old connection goes first whatever is asked for, so checking an input twice leaves one
    // connection, not two. Disconnecting an empty handle does nothing.
    QObject::disconnect(current);
    auto* selection = vtl::gui::TreeSelectionModel::Get();
    if (!checked || !selection)
        return {};
    if (auto* tools = vtl::gui::GeometryToolsModel::Get())
        tools->setSelectMode(vtl::gui::GeometryToolsModel::SelectMode::Body);
    return QObject::connect(selection, &vtl::gui::TreeSelectionModel::selectionChanged, model, slot);
}

}  // namespace

void BooleanOperationModel::setLhsInputChecked(bool checked)
{
    lhsConnection = followSelection(checked, lhsConnection, this, &BooleanOperationModel::onLhsSelectionChanged);
}

void BooleanOperationModel::setRhsInputChecked(bool checked)
{
    rhsConnection = followSelection(checked, rhsConnection, this, &BooleanOperationModel::onRhsSelectionChanged);
}

std::vector<unsigned> BooleanOperationModel::sourceObjects() const
{
    const unsigned a = parentOf(lhsBodyID);
    const unsigned c = parentOf(a);
    const unsigned b = parentOf(rhsBodyID);
    // Deleting such a part would take the mechanism's link with it.
    if (onOrUnderLink(a) || onOrUnderLink(b))
        throw std::invalid_argument(
            tr("A body of a mechanism's part cannot be cut without keeping its part.").toStdString());
    // With target part 10 and the cutter's part 11 both in assembly 20 the result is {20}. Without
    // an assembly it is {10, 11}, or {10} when both bodies share part 10. Only the immediate
    // parent of the part is taken, not an outer assembly.
    std::vector<unsigned> objects{c != 0 ? c : a};
    // A part that goes with the first object must not be listed again: subtract() looks each id up
    // just before deleting it, and by then it would be gone.
    const bool goesAlong = b == objects.front() || (b != 0 && sdf::SdfManager::Get(b)->isDescendantOf(objects.front()));
    if (b != 0 && !goesAlong)
        objects.push_back(b);
    return objects;
}

bool BooleanOperationModel::canDeleteSourceBodies()
{
    auto* layout = vtl::gui::LayoutModel::Get();
    if (!layout)
        return true;
    const unsigned a = parentOf(lhsBodyID);
    const unsigned c = parentOf(a);
    const unsigned b = parentOf(rhsBodyID);
    using Type = vtl::gui::TreeItemType;
    const auto anchored = [&](unsigned id, Type type) {
        return id != 0 && (layout->hasAnchoredFrame(id, type) || layout->hasAnchoredWobj(id, type));
    };
    // Mirrors the choice in sourceObjects(): the assembly is asked about when there is one and the
    // target's part otherwise, since that is the object to be deleted. Id 0 counts as not
    // anchored.
    if (c != 0 ? anchored(c, Type::Assembly) : anchored(a, Type::Part))
        return false;
    return !anchored(b, Type::Part);
}

unsigned BooleanOperationModel::subtract()
{
    try {
        const vtl::layout::Body* target = requireBody(lhsBodyID, "target body");
        const vtl::layout::Body* cutter = requireBody(rhsBodyID, "cutting body");
        // Worked out before anything is cut or changed, so a body on a mechanism's link is refused
        // with the layout untouched.
        const std::vector<unsigned> sources = keepSourceBodies ? std::vector<unsigned>{} : sourceObjects();
        const auto targetPose = vtl::physics::GetWorldPose(lhsBodyID);
        const auto cutterPose = vtl::physics::GetWorldPose(rhsBodyID);
        const std::string color = vtl::geometry::BodyColorTool::GetBodyColor(lhsBodyID);

        std::vector<TopoDS_Shape> pieces;
        try {
            // Brings the cutter into the target's frame: with the target at x = 100 and the cutter
            // at x = 130, both unrotated, it moves by 30. The pieces come out in the target's
            // coordinates, which is why the new part is given targetPose. Standard_True copies the
            // geometry, so the cutting body's own shape is left alone.
            const TopoDS_Shape moved =
                BRepBuilderAPI_Transform(cutter->getShape(),
                                         vtl::geometry::PoseToTrsf(targetPose.inverse() * cutterPose), Standard_True)
                    .Shape();
            TopoDS_Shape cut;
            if (!vtl::geometry::GetShapeAlgorithms().cut(target->getShape(), moved, cut)) {
                vtl::AppLogger::inst().warn("Boolean subtraction: the cut failed");
                vtl::broker::SignalBroker::reportEvent("60002", "", "", "");
                return 0;
            }
            // Takes the direct children of the result, not its faces or edges: a bar cut through
            // the middle gives two pieces, hence two bodies.
            for (TopoDS_Iterator piece(cut); piece.More(); piece.Next())
                pieces.push_back(piece.Value());
        } catch (const Standard_Failure& failure) {
            // Kernel failures end here as a log entry and an event, like a cut that returns false,
            // and not as a message to the user. The text may be null, and a std::string must not
            // be built from that.
            const char* message = failure.GetMessageString();
            vtl::AppLogger::inst().warn(std::string("Boolean subtraction: ") + (message ? message : "kernel failure"));
            vtl::broker::SignalBroker::reportEvent("60002", "", "", "");
            return 0;
        }
        for (const TopoDS_Shape& piece : pieces) {
            vtl::geometry::GenerateMesh(piece, 0, 0);
            vtl::geometry::GenerateMeshForShapeEdges(piece, 0, 0);
        }
        // The command writes the target's colour, so undo and redo keep it.
        auto command = std::make_unique<CreatePartMultiBodyCommand>(ProposedLayoutName(QStringLiteral("Part")), pieces,
                                                                    targetPose, color.empty() ? "#30DFF3" : color);
        // Read while the pointer still owns the command, which release() gives up. Until then a
        // failed deletion frees the command on the way out.
        const unsigned partId = command->getPartId();
        auto* commands = vtl::CommandManager::inst();
        if (sources.empty()) {
            commands->pushInternal(command.release());
            return partId;
        }
        // Compared after the macro is closed: from 4, one completed deletion leaves the index at 5
        // and undo returns to 4, while a refused first deletion leaves 4 and must not trigger
        // undo.
        const int indexBefore = commands->index();
        commands->beginMacro();
        try {
            auto* actions = vtl::ActionManager::inst();
            for (unsigned id : sources) {
                if (!actions->invokeDeleteObjectCommand(int(sdf::SdfManager::Get(id)->getType()), id))
                    throw std::runtime_error("object " + std::to_string(id) + " cannot be deleted");
            }
            commands->pushInternal(command.release());
        } catch (...) {
            commands->endMacro();
            // Only the deletions made before the failure are taken back: a
            // macro that pushed nothing left no step, and the one before
            // belongs to the user.
            if (commands->index() != indexBefore)
                commands->undo();
            throw;
        }
        commands->endMacro();
        return partId;
    } catch (const std::exception& error) {
        ShowMessage(tr("Cannot subtract: %1").arg(QString::fromUtf8(error.what())));
        return 0;
    }
}

}  // namespace plugin::modeling

#include "moc_BooleanOperationModel.cpp"
