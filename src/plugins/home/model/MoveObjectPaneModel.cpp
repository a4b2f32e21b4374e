/*
 * Keeps a source object, its present parent and a chosen target in step with the station, and
 * pushes the command that reparents the source. The source arrives through the pane's opening
 * signal or the property; recomputeParent then derives the parent and makes it the first target,
 * and tree selections replace that target while input is checked. Broker signals about moves,
 * removals and renames refresh the same ids. A parent or target of 0 stands for the top level of
 * the station.
 */
#include "plugins/home/model/MoveObjectPaneModel.h"

#include "plugins/home/command/MoveObjectToParentCommand.h"
#include "plugins/home/model/MovementModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "esys/CommandManager.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/StationLogic.h"

namespace plugin::home {

namespace {

QString moveNameOf(uint id)
{
    return sdf::SdfManager::Exists(id) ? QString::fromStdString(sdf::SdfManager::Get(id)->getName()) : QString();
}

} // namespace

MoveObjectPaneModel::MoveObjectPaneModel(QObject* parent) : QObject(parent)
{
    using Broker = vtl::broker::SignalBrokerPrivate;
    auto* broker = Broker::inst();
    connect(broker, &Broker::librarySaved, this, &MoveObjectPaneModel::sourceMovableChanged);
    connect(broker, &Broker::libraryDisconnected, this, &MoveObjectPaneModel::sourceMovableChanged);
    // A move of some other object can also change whether the target may take the source, so that
    // signal goes out for every move.
    connect(broker, &Broker::layoutObjectMoved, this, [this](uint id, uint, uint) {
        if (id == m_sourceId)
            recomputeParent();
        emit targetAddableChanged();
    });
    connect(broker, &Broker::layoutObjectRemoved, this, [this](uint id, uint) {
        if (id == m_sourceId) {
            emit paneShouldClose();
        } else if (id == m_targetId) {
            // The target is gone but the source remains, so the choice falls back to the source's
            // present parent.
            m_targetId = m_parentId;
            emit targetIdChanged();
        }
    });
    connect(broker, &Broker::attachmentAdded, this, &MoveObjectPaneModel::targetAddableChanged);
    connect(broker, &Broker::attachmentDeleted, this, &MoveObjectPaneModel::targetAddableChanged);
    connect(broker, &Broker::itemRenamed, this, [this](uint id, const QString&) {
        if (id == m_sourceId)
            emit sourceNameChanged();
        if (id == m_targetId)
            emit targetNameChanged();
    });
    // Name and addability both depend on the target, so code that changes m_targetId needs to emit
    // targetIdChanged alone.
    connect(this, &MoveObjectPaneModel::targetIdChanged, this, &MoveObjectPaneModel::targetAddableChanged);
    connect(this, &MoveObjectPaneModel::targetIdChanged, this, &MoveObjectPaneModel::targetNameChanged);
    // Single shot: the first opening after construction supplies the source, and panes opened
    // later do not replace it.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &MoveObjectPaneModel::onOpenPane,
                Qt::SingleShotConnection);
}

MoveObjectPaneModel::~MoveObjectPaneModel()
{
    disconnect(m_selection);
}

void MoveObjectPaneModel::onOpenPane(const QVariantList& args)
{
    if (args.size() != 1) {
        vtl::AppLogger::inst().error("The move pane opens with one source id");
        return;
    }
    setSourceId(args[0].toUInt());
}

void MoveObjectPaneModel::setSourceId(uint id)
{
    // The id is stored before any signal goes out, because the getters that listeners call in
    // response read it.
    m_sourceId = id;
    emit sourceIdChanged();
    emit sourceNameChanged();
    recomputeParent();
    emit sourceMovableChanged();
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr("Move Source Object - ") + sourceName());
}

QString MoveObjectPaneModel::sourceName() const
{
    return m_sourceId == 0 ? QString() : moveNameOf(m_sourceId);
}

QString MoveObjectPaneModel::targetName() const
{
    // Ids 0 and 1 both read as the station; another id gives the object's name, or an empty text
    // once it no longer exists.
    return m_targetId == 0 || m_targetId == 1 ? QStringLiteral("Station") : moveNameOf(m_targetId);
}

bool MoveObjectPaneModel::sourceMovable() const
{
    return m_sourceId != 0 && MovementModel::isSourceMovable(m_sourceId);
}

bool MoveObjectPaneModel::targetAddable() const
{
    return MovementModel::isTargetAddable(m_sourceId, m_targetId);
}

void MoveObjectPaneModel::recomputeParent()
{
    if (m_sourceId == 0 || !sdf::SdfManager::Exists(m_sourceId))
        return;
    const sdf::SdfObject* source = sdf::SdfManager::Get(m_sourceId);
    // A body takes its parent from the object tree, other kinds from the "parent" entry of their
    // element, with 0 when there is none.
    if (source->isType(sdf::ObjectType::Body)) {
        m_parentId = source->getObjParentId();
    } else {
        const auto& element = source->getElement();
        m_parentId = element && element->exists("parent") ? element->asUInt("parent") : 0;
        auto* logic = vtl::smartcomp::StationLogic::inst();
        // A smart component directly under the station logic counts as top level: with a logic id
        // of 3, a stored parent of 3 becomes 0.
        if (source->isType(sdf::ObjectType::SmartComponent) && logic && m_parentId == logic->getId())
            m_parentId = 0;
    }
    emit parentIdChanged();
    // This drops a target the user had picked, so after the source has moved the pane starts again
    // from its new parent.
    m_targetId = m_parentId;
    emit targetIdChanged();
}

void MoveObjectPaneModel::setInputChecked(bool checked)
{
    // Disconnecting first keeps a second call with true from connecting twice, and makes false
    // stop the tracking.
    disconnect(m_selection);
    m_selection = {};
    if (auto* selection = checked ? vtl::gui::TreeSelectionModel::Get() : nullptr)
        m_selection = connect(selection, &vtl::gui::TreeSelectionModel::selectionChanged, this,
                              &MoveObjectPaneModel::onSelectionChanged);
}

void MoveObjectPaneModel::onSelectionChanged()
{
    auto* selection = vtl::gui::TreeSelectionModel::Get();
    if (!selection || selection->getSelectedIds().size() != 1)
        return;
    const uint target = selection->getSelectedIds().front();
    // The present parent is let through although isTargetAddable refuses a container that already
    // holds the source; the user can thus return to the starting choice. Other unsuitable picks
    // leave the last target in place.
    if (target != m_parentId && !MovementModel::isTargetAddable(m_sourceId, target))
        return;
    m_targetId = target;
    emit targetIdChanged();
}

bool MoveObjectPaneModel::move(bool keepPos) const
{
    // The command takes 0 for the top level, so the station's own id is translated. The ids here
    // stay as they are until the broker reports the move.
    const bool station = sdf::SdfManager::Exists(m_targetId) &&
                         sdf::SdfManager::Get(m_targetId)->isType(sdf::ObjectType::Station);
    try {
        vtl::CommandManager::inst()->pushInternal(
            new MoveObjectToParentCommand(m_sourceId, station ? 0 : m_targetId, keepPos));
        return true;
    } catch (const std::exception& refusal) {
        vtl::AppLogger::inst().warn(std::string("The object is not moved: ") + refusal.what());
        return false;
    }
}

} // namespace plugin::home

#include "moc_MoveObjectPaneModel.cpp"
