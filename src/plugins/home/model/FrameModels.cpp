/*
 * Connects the frame panes to undoable commands. CreateFrameModel turns the input of three panes
 * into a world pose, and its push() makes that relative to the chosen anchor and hands a command
 * to the command manager. FrameToFrameModel moves an object by the displacement between two
 * selected frames. Both learn which pane they serve from the paneOpened signal, and their work
 * runs inside RunReported, so bad input can simply be thrown.
 */
#include "plugins/home/model/FrameModels.h"

#include "plugins/home/command/FrameCommands.h"
#include "plugins/home/command/PoseCommands.h"
#include "plugins/home/model/FrameGeometry.h"
#include "plugins/home/model/MoveFailure.h"

#include "esys/CommandManager.h"
#include "physics/World.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/SdfManager.h"

#include <stdexcept>

namespace plugin::home {

namespace {

// Does nothing when there is no geometry tools model.
void setSnapMode(vtl::gui::GeometrySnapModel::GeometrySnapMode mode)
{
    if (auto* tools = vtl::gui::GeometryToolsModel::Get())
        tools->setSnapMode(mode);
}

} // namespace

// --- CreateFrameModel ---

CreateFrameModel::CreateFrameModel(QObject* parent) : QObject(parent)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get()) {
        // Single shot: the model answers the first pane opened after its creation and ignores
        // later ones, which belong to other models. The same holds for closing.
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &CreateFrameModel::onOpenPane,
                Qt::SingleShotConnection);
        connect(assistant, &vtl::gui::SignalAssistant::paneClosed, this, &CreateFrameModel::onClosePane,
                Qt::SingleShotConnection);
    }
}

void CreateFrameModel::onOpenPane(QVariantList args)
{
    RunReported(tr("Create Frame"), [&] {
        if (args.size() != 1)
            throw std::logic_error("the frame pane takes exactly its pane type");
        QString title;
        // A value outside the enumeration reaches the default branch. An argument that is not a
        // number converts to 0 and so opens the plain frame pane.
        switch (PaneType(args.front().toInt())) {
        case PaneType::CreateFrame:
            title = tr("Create Frame");
            break;
        case PaneType::CreateFrameFromPoints:
            title = tr("Create Frame From Points");
            break;
        case PaneType::CreateFrameCirclePoints:
            title = tr("Create Frame From Circle Points");
            // Circle points are picked on edges, so this pane alone switches snapping on;
            // onClosePane() switches it off again.
            setSnapMode(vtl::gui::GeometrySnapModel::Edge);
            break;
        default:
            throw std::logic_error("Unknown pane type.");
        }
        if (auto* assistant = vtl::gui::SignalAssistant::Get())
            emit assistant->setActionDialogTitle(title);
    });
}

void CreateFrameModel::onClosePane()
{
    // Done for every pane type, as resetting is harmless where snapping was not changed by the
    // pane.
    setSnapMode(vtl::gui::GeometrySnapModel::None);
}

unsigned CreateFrameModel::push(const QString& name, const Pose& worldPose)
{
    Pose pose = worldPose;
    const unsigned anchorId = m_anchor.anchorId();
    // With an anchor the command takes the pose in the anchor's own coordinates. For an unrotated
    // anchor at x = 2 and a frame wanted at x = 5, that is x = 3.
    if (anchorId != 0)
        pose = vtl::physics::GetWorldPose(anchorId).inverse() * worldPose;
    auto* command = new CreateFrameCommand(name, pose, anchorId);
    // The id is read before the command is handed over; the pointer is not used after the push.
    const unsigned id = command->frameId();
    vtl::CommandManager::inst()->pushInternal(command);
    return id;
}

uint CreateFrameModel::createFrame(QString name, QVector3D pos, QQuaternion rot)
{
    // Stays 0 if the work below throws before push() returns, which is how the caller learns that
    // no frame was made.
    unsigned id = 0;
    RunReported(tr("Create Frame"), [&] {
        // The orientation takes the quaternion with its scalar part first.
        const Pose pose(vtl::rob::PosTemplate<double>(pos.x(), pos.y(), pos.z()),
                        vtl::rob::OrientTemplate<double>(rot.scalar(), rot.x(), rot.y(), rot.z()));
        id = push(name, pose);
    });
    return id;
}

uint CreateFrameModel::createFrameFromPoints(QString name, int mode, QVector3D p1,
                                             QVector3D p2, QVector3D p3)
{
    unsigned id = 0;
    RunReported(tr("Create Frame"), [&] { id = push(name, FramePoseFromPoints(vtl::gui::FrameUtil::Mode(mode), p1, p2, p3)); });
    return id;
}

uint CreateFrameModel::createFrameFromCirclePoints(QString name, QVector3D p1, QVector3D p2, QVector3D p3)
{
    unsigned id = 0;
    RunReported(tr("Create Frame"), [&] { id = push(name, FramePoseFromCirclePoints(p1, p2, p3)); });
    return id;
}

bool CreateFrameModel::arePointsValid(QVector3D p1, QVector3D p2, QVector3D p3) const
{
    return AreFramePoints(p1, p2, p3);
}

// --- FrameToFrameModel ---

FrameToFrameModel::FrameToFrameModel(QObject* parent) : QObject(parent)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &FrameToFrameModel::onOpenPane,
                Qt::SingleShotConnection);
}

void FrameToFrameModel::onOpenPane(QVariantList args)
{
    RunReported(tr("Place Object from Frame to Frame"), [&] {
        if (args.size() != 1)
            throw std::logic_error("the frame to frame pane takes exactly the object id");
        // An argument that is not a number gives 0, which apply() treats as no object.
        m_objectId = args.front().toUInt();
        if (auto* assistant = vtl::gui::SignalAssistant::Get())
            emit assistant->setActionDialogTitle(tr("Place Object from Frame to Frame"));
    });
}

void FrameToFrameModel::apply()
{
    // An incomplete selection is not an error: nothing moves and nothing is reported.
    if (!m_from.hasFrame() || !m_to.hasFrame() || m_objectId == 0)
        return;
    RunReported(tr("Place Object from Frame to Frame"), [&] {
        // The displacement is expressed in world coordinates, so it multiplies the object's pose
        // from the left. With unrotated frames at x = 1 and x = 4 it is a shift of 3, taking an
        // object at x = 2 to x = 5. The object keeps its place relative to the frame it is carried
        // with.
        const auto displacement = m_to.getFrameWorldPose() * m_from.getFrameWorldPose().inverse();
        const auto world = vtl::physics::GetWorldPose(m_objectId);
        changeObjectPose(m_objectId, world, displacement * world, true);
    });
}

} // namespace plugin::home

#include "moc_FrameModels.cpp"
