/*
 * Shows an object's world pose relative to a chosen reference frame and moves its local origin to
 * the pose typed there. Opening the pane supplies the object id; a change of the frame or of the
 * object's world pose then refreshes the editor. Both directions use the same m_referencePose: its
 * inverse when showing, the pose itself when applying.
 */
#include "plugins/home/model/SetLocalOriginModel.h"

#include "plugins/home/command/SetLocalOriginCommand.h"
#include "plugins/home/model/MoveFailure.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "esys/CommandManager.h"
#include "physics/World.h"
#include "qmlgui/MouseHandler.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/LayoutModel.h"
#include "sdformat/SdfManager.h"

namespace plugin::home {

SetLocalOriginModel::SetLocalOriginModel(QObject* parent) : QObject(parent)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &SetLocalOriginModel::onOpenPane,
                Qt::SingleShotConnection);
    connect(&m_referenceFrameModel, &vtl::gui::SelectReferenceFrameModel::referenceFrameChanged, this,
            &SetLocalOriginModel::onReferenceFrameChanged);
    using Broker = vtl::broker::SignalBrokerPrivate;
    connect(Broker::inst(), &Broker::layoutObjectRemoved, this, [this](uint id, uint) {
        if (m_objectId != 0 && id == m_objectId)
            emit paneShouldClose();
    });
    connect(Broker::inst(), &Broker::preRemoveSC, this, [this](uint scId, uint) {
        auto* layout = vtl::gui::LayoutModel::Get();
        if (m_objectId != 0 && (scId == m_objectId || (layout && layout->scHasChild(scId, m_objectId))))
            emit paneShouldClose();
    });
}

// Counterpart of onOpenPane, which turns snapping on in the shared mouse handler; without this it
// would stay on after the pane is gone.
SetLocalOriginModel::~SetLocalOriginModel()
{
    if (auto* mouse = vtl::gui::MouseHandler::Get())
        mouse->setIsSnapping(false);
}

void SetLocalOriginModel::showWorldPose()
{
    if (m_objectId == 0 || !sdf::SdfManager::Exists(m_objectId))
        return;
    // World pose into frame coordinates. With unrotated poses, a frame at x = 100 and an object at
    // x = 150, the editor shows x = 50.
    m_poseEditorModel.setPanePose(m_referencePose.inverse() * vtl::physics::GetWorldPose(m_objectId));
}

void SetLocalOriginModel::onOpenPane(const QVariantList& args)
{
    if (args.size() != 1) {
        vtl::AppLogger::inst().error("The local-origin pane opens with one object id");
        return;
    }
    m_objectId = args[0].toUInt();
    emit objectIdChanged(m_objectId);
    // Connected only once the id is known, and filtered by it, as the broker reports pose changes
    // by object id.
    m_worldPose = connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::worldPoseChanged,
                          this, [this](uint id) {
                              if (id == m_objectId)
                                  showWorldPose();
                          });
    showWorldPose();
    if (auto* mouse = vtl::gui::MouseHandler::Get())
        mouse->setIsSnapping(true);
    const QString name = sdf::SdfManager::Exists(m_objectId)
                             ? QString::fromStdString(sdf::SdfManager::Get(m_objectId)->getName())
                             : QString();
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr("Set Local Origin - ") + name);
}

// Does nothing before an object is bound, since the frame's pose is asked for with the object's
// id. The new reference pose must be stored before showWorldPose runs, because that method
// computes with it.
void SetLocalOriginModel::onReferenceFrameChanged()
{
    if (m_objectId == 0)
        return;
    RunReported(tr("Reference frame"), [&] {
        m_referencePose = m_referenceFrameModel.getReferenceFramePose(m_objectId);
        m_poseEditorModel.setReferencePose(m_referencePose);
        showWorldPose();
    });
}

bool SetLocalOriginModel::setLocalOrigin(const QVector3D& pos, const QQuaternion& rot)
{
    // The quaternion is handed over scalar first, then x, y and z.
    const vtl::rob::PoseTemplate<double> typed(
        vtl::rob::PosTemplate<double>(pos.x(), pos.y(), pos.z()),
        vtl::rob::OrientTemplate<double>(rot.scalar(), rot.x(), rot.y(), rot.z()));
    try {
        // Reverses the conversion of showWorldPose: with that frame at x = 100, a typed x of 70
        // puts the origin at world x = 170.
        vtl::CommandManager::inst()->pushInternal(new SetLocalOriginCommand(m_objectId, m_referencePose * typed));
        return true;
    } catch (const std::exception& failure) {
        vtl::AppLogger::inst().error(std::string("The local origin is not moved: ") + failure.what());
        return false;
    }
}

} // namespace plugin::home

#include "moc_SetLocalOriginModel.cpp"
